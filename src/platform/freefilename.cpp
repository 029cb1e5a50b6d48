/*
 * Finds or claims an unused file name by counting up from the name itself.
 */
#include "platform/freefilename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zerv {

QString numberedFileName(const QString &name, int n)
{
    if (n < 2)
        return name;
    const QFileInfo info(name);
    // Only the last extension is split off: report.pdf becomes report_2.pdf, and archive.tar.gz
    // becomes archive.tar_2.gz.
    const QString suffix = info.suffix().isEmpty() ? QString() : "." + info.suffix();
    const QString stem = name.left(name.size() - suffix.size());
    return QString("%1_%2%3").arg(stem).arg(n).arg(suffix);
}

QString freeFileName(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    for (int n = 1;; ++n) {
        const QString candidate = numberedFileName(name, n);
        if (!QFileInfo::exists(dir.filePath(candidate)))
            return candidate;
    }
}

QString renameToFreeName(const QString &file, const QString &folder, const QString &name)
{
    const QDir dir(folder);
    for (int n = 1;; ++n) {
        const QString target = dir.filePath(numberedFileName(name, n));
        if (QFileInfo::exists(target))
            continue;
        // QFile::rename refuses an existing target, so a name taken since the test is passed over.
        if (QFile::rename(file, target))
            return target;
        // The rename failed though the target still does not exist, so the name was not the
        // obstacle; trying further numbers could go on without end.
        if (!QFileInfo::exists(target))
            return {};
    }
}

} // namespace zerv
