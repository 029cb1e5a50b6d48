#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace zerv {

// Starts another copy of this program on a model file: the program in the program folder, given
// the path as its one argument (never through a shell), not waited for. False when the file does
// not exist or the program could not be started.
bool StartSecondCopy(const QString &modelPath);

// The program a second copy runs.
QString programPath();

// Tests: every start goes to the starter instead; an empty function restores the real start.
using ProgramStarter = std::function<bool(const QString &program, const QStringList &arguments)>;
void setProgramStarter(ProgramStarter starter);

} // namespace zerv
