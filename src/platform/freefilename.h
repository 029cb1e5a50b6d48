#pragma once

#include <QString>

namespace zerv {

// The name itself when no file of that name exists in the folder, else the first free one of
// name_2, name_3 ... (before the extension).
QString freeFileName(const QString &folder, const QString &name);
// The n-th of those names: the name itself for 1, name_2 for 2 ...
QString numberedFileName(const QString &name, int n);

// Gives the file the name in the folder, or the first free one of name_2, name_3 ..., without ever
// replacing a file (one made meanwhile under a name is passed over). Returns the new path; empty
// when the file could not be renamed at all.
QString renameToFreeName(const QString &file, const QString &folder, const QString &name);

} // namespace zerv
