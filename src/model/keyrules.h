#pragma once

#include <QString>
#include <QVariant>

namespace zerv {

// The widest key a record may have: the link fields that repeat it hold 200 characters.
inline constexpr int kKeyWidth = 200;

// "?", "." and names of blanks only stand for an empty entry (the tidy-up removes rows keyed so):
// they are never a record's key.
bool isPlaceholderKey(const QString &name);

// Why name cannot be a record's key (a placeholder, or longer than kKeyWidth characters up to
// its last non-blank, as links that keep leading blanks store it); empty when it can.
QString keyRefusal(const QString &name);

// Another record of table holding key in field (compared trimmed, in any case), live or marked
// deleted: the message that refuses the key, or empty (also while no model is open). Table and
// field are the program's own names, never typed ones.
QString heldKeyRefusal(const QString &table, const QString &field, const QString &key, qint64 exceptRow);

// The SQL condition that field holds a key trimmed, in any letter case (trim(field) = key COLLATE
// NOCASE), written so that the field's index finds the rows rather than a walk over the table. It
// takes two parameters, ?1 and ?2: trimmedKeyParams(key).
QString trimmedKeyCondition(const QString &field);
QVariantList trimmedKeyParams(const QString &trimmedKey);

} // namespace zerv
