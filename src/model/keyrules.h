#pragma once

#include <QString>

namespace zerv {

// The widest key a record may have: the link fields that repeat it hold 200 characters.
inline constexpr int kKeyWidth = 200;

// "?", "." and names of blanks only stand for an empty entry (the tidy-up removes rows keyed so):
// they are never a record's key.
bool isPlaceholderKey(const QString &name);

// Why name cannot be a record's key (a placeholder, or longer than kKeyWidth characters up to
// its last non-blank, as links that keep leading blanks store it); empty when it can.
QString keyRefusal(const QString &name);

} // namespace zerv
