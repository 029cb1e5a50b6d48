/*
 * Answers small questions about files, dates, the user, the machine and the program's folder,
 * asking Qt or the POSIX calls afresh each time. The one piece of state is the folder override,
 * which programFolder() prefers while it is not empty.
 */
#include "platform/systeminfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace zerv {

namespace {
QString &programFolderOverride()
{
    static QString folder;
    return folder;
}
} // namespace

bool FileExists(const QString &path)
{
    if (path.isEmpty() || QFileInfo(path).isDir())
        return false;
    // Opening the file tests the right to read it as well as its presence; the handle closes on
    // return.
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

QDate MonthLastDay(int month, int year)
{
    // Day 0 of the next month, as the original computed it; month 12 rolls into the next year.
    return QDate(year, 1, 1).addMonths(month).addDays(-1);
}

QString GetWindowsUserName()
{
    const QString fromEnv = qEnvironmentVariable("USER");
    if (!fromEnv.isEmpty())
        return fromEnv;
    if (const passwd *pw = getpwuid(getuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString();
}

QString GetMachineName()
{
    // The zeroed array and the size less one keep a closing zero even when a long name is cut.
    char name[256] = {};
    if (gethostname(name, sizeof(name) - 1) != 0)
        return QString();
    return QString::fromLocal8Bit(name);
}

QString programFolder()
{
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString &folder)
{
    programFolderOverride() = folder;
}

} // namespace zerv
