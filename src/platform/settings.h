#pragma once

#include <QString>
#include <QVariant>

#include <functional>

namespace zerv {

// Per-user settings store: INI files under the application key "ZERV", window positions under
// "HalvernApp". Every read takes a default. One store per file serves the whole program: a value
// written is read back at once, a change is written to the file at once, and a change another copy
// of the program makes to the file is read within a second.
class Settings
{
public:
    static QString value(const QString &section, const QString &key, const QString &defaultValue = {});
    static void setValue(const QString &section, const QString &key, const QVariant &value);
    static void remove(const QString &section, const QString &key);
    // A value another application keeps in the store (read only).
    static QString applicationValue(const QString &application, const QString &section, const QString &key,
                                    const QString &defaultValue = {});

    static QString positionValue(const QString &tag, const QString &defaultValue = {});
    static void setPositionValue(const QString &tag, const QString &value);

    // Points the store at a private folder (tests) and forgets every cached value.
    static void useFolder(const QString &folder);
    static QString folder();
    // Writes pending changes and reads every file again now if it has changed.
    static void sync();

    // The lock file beside a settings file that no program holds is a dead program's: removed, so
    // that it never holds a start, unless it was made a moment ago. Answers whether it was removed.
    // Called before a file is read or written.
    static bool removeDeadLock(const QString &settingsFile);
    // The clock the stores read, in milliseconds since the epoch (tests give one of their own; none:
    // the system's).
    static void setClock(std::function<qint64()> clock);

    // Takes away the temporary files ("ZERV.ini.XXXXXX") that a write of a store killed before it
    // was done left beside its file, while no running copy is writing that store.
    static void removeLeftovers();
};

} // namespace zerv
