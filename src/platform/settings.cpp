#include "platform/settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include <functional>
#include <map>
#include <memory>

#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zerv {

namespace {

// Another copy of the program (or the user) may change a file while this one runs: a store reads
// its file again when it has changed, at most this often, so that a value read thousands of times
// in one action costs no file access each time.
constexpr qint64 kResyncMs = 1000;
// A copy takes its hold of a lock file just after it makes the file: one younger than this is left.
constexpr qint64 kFreshLockMs = 200;

std::function<qint64()> &givenClock()
{
    static std::function<qint64()> clock;
    return clock;
}

// Milliseconds since the epoch, as the file system dates files.
qint64 now()
{
    return givenClock() ? givenClock()() : QDateTime::currentMSecsSinceEpoch();
}

struct Store
{
    std::unique_ptr<QSettings> settings;
    qint64 syncedAt = 0;

    void synced() { syncedAt = now(); }
    bool resyncDue() const
    {
        const qint64 at = now();
        return at - syncedAt > kResyncMs || at < syncedAt;
    }
};

// QSettings writes a file under the lock "<file>.lock", which its holder keeps flock()ed from the
// moment it has made it. A program killed at the wrong moment leaves the file behind, empty or
// naming a process that is gone (or whose number another has taken), and QSettings counts it stale
// only after 30 s: a lock file nobody holds is a dead program's and goes before the store is read
// or written.
qint64 ageMs(const struct stat &file)
{
    return now() - (qint64(file.st_mtim.tv_sec) * 1000 + file.st_mtim.tv_nsec / 1000000);
}

} // namespace

bool Settings::removeDeadLock(const QString &settingsFile)
{
    bool removed = false;
    const QByteArray lockPath = QFile::encodeName(settingsFile + QStringLiteral(".lock"));
    const int fd = ::open(lockPath.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        struct stat byFd = {};
        struct stat byPath = {};
        // Still the file the path names: a copy that took the lock meanwhile made a new one. A
        // copy takes its hold just after it makes the file: one made this very moment is left.
        if (fstat(fd, &byFd) == 0 && stat(lockPath.constData(), &byPath) == 0 && byFd.st_dev == byPath.st_dev
            && byFd.st_ino == byPath.st_ino && ageMs(byFd) >= kFreshLockMs)
            removed = ::unlink(lockPath.constData()) == 0;
    }
    ::close(fd);
    return removed;
}

void Settings::setClock(std::function<qint64()> clock)
{
    givenClock() = std::move(clock);
}

namespace {

void syncStore(Store &s)
{
    Settings::removeDeadLock(s.settings->fileName());
    s.settings->sync();
    s.synced();
}

// One long-lived store per settings file, shared by every reader and writer of the program.
struct Stores
{
    QMutex mutex;
    QString folder;
    std::map<QString, Store> byApplication;
};

// Kept to the end of the process: every change is written at once, so nothing is left to write at
// exit, and no store outlives the settings machinery it uses.
Stores &stores()
{
    static Stores *all = new Stores;
    return *all;
}

// The application's store, made on first use and brought in step with its file when due.
// The caller holds the mutex.
QSettings &store(const QString &application)
{
    Stores &all = stores();
    Store &s = all.byApplication[application];
    if (!s.settings) {
        if (!all.folder.isEmpty())
            s.settings = std::make_unique<QSettings>(QDir(all.folder).filePath(application + ".ini"),
                                                     QSettings::IniFormat);
        else
            s.settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, application,
                                                     application);
        Settings::removeDeadLock(s.settings->fileName());
        s.synced();
    } else if (s.resyncDue()) {
        syncStore(s);
    }
    return *s.settings;
}

// Writes a change to the file at once, as a store made for the one call did.
void written(const QString &application)
{
    syncStore(stores().byApplication[application]);
}

QString groupKey(const QString &section, const QString &key)
{
    return section + '/' + key;
}

QString read(const QString &application, const QString &key, const QString &defaultValue)
{
    QMutexLocker lock(&stores().mutex);
    return store(application).value(key, defaultValue).toString();
}

void write(const QString &application, const QString &key, const QVariant &value)
{
    QMutexLocker lock(&stores().mutex);
    store(application).setValue(key, value);
    written(application);
}

} // namespace

QString Settings::value(const QString &section, const QString &key, const QString &defaultValue)
{
    return read(QStringLiteral("ZERV"), groupKey(section, key), defaultValue);
}

void Settings::setValue(const QString &section, const QString &key, const QVariant &value)
{
    write(QStringLiteral("ZERV"), groupKey(section, key), value.toString());
}

void Settings::remove(const QString &section, const QString &key)
{
    QMutexLocker lock(&stores().mutex);
    store(QStringLiteral("ZERV")).remove(groupKey(section, key));
    written(QStringLiteral("ZERV"));
}

QString Settings::applicationValue(const QString &application, const QString &section, const QString &key,
                                   const QString &defaultValue)
{
    return read(application, groupKey(section, key), defaultValue);
}

QString Settings::positionValue(const QString &tag, const QString &defaultValue)
{
    return read(QStringLiteral("HalvernApp"), groupKey(QStringLiteral("FormPosition"), tag), defaultValue);
}

void Settings::setPositionValue(const QString &tag, const QString &value)
{
    write(QStringLiteral("HalvernApp"), groupKey(QStringLiteral("FormPosition"), tag), value);
}

void Settings::useFolder(const QString &folder)
{
    Stores &all = stores();
    QMutexLocker lock(&all.mutex);
    // The stores of the old folder write what they hold and go.
    all.byApplication.clear();
    all.folder = folder;
}

QString Settings::folder()
{
    Stores &all = stores();
    QMutexLocker lock(&all.mutex);
    if (!all.folder.isEmpty())
        return all.folder;
    return QFileInfo(store(QStringLiteral("ZERV")).fileName()).absolutePath();
}

void Settings::removeLeftovers()
{
    Stores &all = stores();
    QMutexLocker lock(&all.mutex);
    for (const QString &application : {QStringLiteral("ZERV"), QStringLiteral("HalvernApp")}) {
        const QFileInfo file(store(application).fileName());
        removeDeadLock(file.absoluteFilePath());
        // Held while the files go: no copy begins a write meanwhile, and one writing now holds it.
        QLockFile writing(file.absoluteFilePath() + QStringLiteral(".lock"));
        if (!writing.tryLock(0))
            continue;
        // The name the store's writer gives its temporary file: the file's own and six letters or digits.
        const QRegularExpression temporary(QLatin1Char('^') + QRegularExpression::escape(file.fileName())
                                           + QStringLiteral("\\.[A-Za-z0-9]{6}$"));
        for (const QString &name : file.dir().entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (temporary.match(name).hasMatch())
                QFile::remove(file.dir().filePath(name));
        }
    }
}

void Settings::sync()
{
    Stores &all = stores();
    QMutexLocker lock(&all.mutex);
    for (auto &entry : all.byApplication) {
        if (entry.second.settings)
            syncStore(entry.second);
    }
}

} // namespace zerv
