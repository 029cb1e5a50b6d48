#pragma once

#include <QDate>
#include <QString>

namespace zerv {

// True for a file that can be opened for reading; false for a folder, an empty path or a missing file.
bool FileExists(const QString &path);
// The last day of the month of that year.
QDate MonthLastDay(int month, int year);
// The logon name of the user running the program.
QString GetWindowsUserName();
// The computer's name.
QString GetMachineName();
// The folder of the executable.
QString programFolder();
void setProgramFolder(const QString &folder); // tests

} // namespace zerv
