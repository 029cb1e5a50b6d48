/*
 * Launches the program's own executable, detached, on an existing model file, or passes the same
 * path and arguments to a replacement starter.
 */
#include "platform/secondcopy.h"

#include "platform/systeminfo.h"

#include <QDir>
#include <QProcess>

namespace zerv {

namespace {

ProgramStarter &installedStarter()
{
    // Empty until setProgramStarter() fills it; StartSecondCopy() tests for that to choose the
    // real start.
    static ProgramStarter starter;
    return starter;
}

} // namespace

QString programPath()
{
#ifdef Q_OS_WIN
    return QDir(programFolder()).filePath(QStringLiteral("zerv.exe"));
#else
    return QDir(programFolder()).filePath(QStringLiteral("zerv"));
#endif
}

bool StartSecondCopy(const QString &modelPath)
{
    if (!FileExists(modelPath))
        return false;
    const QStringList arguments{modelPath};
    if (installedStarter())
        return installedStarter()(programPath(), arguments);
    return QProcess::startDetached(programPath(), arguments);
}

void setProgramStarter(ProgramStarter starter)
{
    installedStarter() = std::move(starter);
}

} // namespace zerv
