#pragma once

#include <QString>

namespace zerv {

// The logon name of the user running the program.
QString GetWindowsUserName();
// The computer's name.
QString GetMachineName();
// The folder of the executable.
QString programFolder();
void setProgramFolder(const QString &folder); // tests

} // namespace zerv
