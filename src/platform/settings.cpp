#include "platform/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace zerv {

namespace {

QString &overrideFolder()
{
    static QString folder;
    return folder;
}

QSettings makeStore(const QString &application)
{
    if (!overrideFolder().isEmpty())
        return QSettings(QDir(overrideFolder()).filePath(application + ".ini"), QSettings::IniFormat);
    return QSettings(QSettings::IniFormat, QSettings::UserScope, application, application);
}

QString groupKey(const QString &section, const QString &key)
{
    return section + '/' + key;
}

} // namespace

QString Settings::value(const QString &section, const QString &key, const QString &defaultValue)
{
    QSettings s = makeStore("ZERV");
    return s.value(groupKey(section, key), defaultValue).toString();
}

void Settings::setValue(const QString &section, const QString &key, const QVariant &value)
{
    QSettings s = makeStore("ZERV");
    s.setValue(groupKey(section, key), value.toString());
}

void Settings::remove(const QString &section, const QString &key)
{
    QSettings s = makeStore("ZERV");
    s.remove(groupKey(section, key));
}

QString Settings::applicationValue(const QString &application, const QString &section, const QString &key,
                                   const QString &defaultValue)
{
    QSettings s = makeStore(application);
    return s.value(groupKey(section, key), defaultValue).toString();
}

QString Settings::positionValue(const QString &tag, const QString &defaultValue)
{
    QSettings s = makeStore("HalvernApp");
    return s.value(groupKey("FormPosition", tag), defaultValue).toString();
}

void Settings::setPositionValue(const QString &tag, const QString &value)
{
    QSettings s = makeStore("HalvernApp");
    s.setValue(groupKey("FormPosition", tag), value);
}

void Settings::useFolder(const QString &folder)
{
    overrideFolder() = folder;
}

QString Settings::folder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    return QFileInfo(makeStore("ZERV").fileName()).absolutePath();
}

void Settings::sync() {}

} // namespace zerv
