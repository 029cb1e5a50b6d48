#include "platform/settings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>

#include <map>
#include <memory>

namespace zerv {

namespace {

// Another copy of the program (or the user) may change a file while this one runs: a store reads
// its file again when it has changed, at most this often, so that a value read thousands of times
// in one action costs no file access each time.
constexpr qint64 kResyncMs = 1000;

struct Store
{
    std::unique_ptr<QSettings> settings;
    QElapsedTimer synced;
};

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
        s.synced.start();
    } else if (s.synced.hasExpired(kResyncMs)) {
        s.settings->sync();
        s.synced.start();
    }
    return *s.settings;
}

// Writes a change to the file at once, as a store made for the one call did.
void written(const QString &application)
{
    Store &s = stores().byApplication[application];
    s.settings->sync();
    s.synced.start();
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

void Settings::sync()
{
    Stores &all = stores();
    QMutexLocker lock(&all.mutex);
    for (auto &entry : all.byApplication) {
        if (entry.second.settings) {
            entry.second.settings->sync();
            entry.second.synced.start();
        }
    }
}

} // namespace zerv
