#pragma once

#include <QString>
#include <QVariant>

namespace zerv {

// Per-user settings store: INI files under the application key "ZERV", window positions under
// "HalvernApp". Every read takes a default.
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
    static void sync();
};

} // namespace zerv
