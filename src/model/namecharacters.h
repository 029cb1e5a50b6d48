#pragma once

#include <QString>

namespace zerv {

// Writes "," as " - " and "&" as " and " in a name before it is saved; changes the argument and returns it.
QString ReplaceSpecialChars(QString &text);

} // namespace zerv
