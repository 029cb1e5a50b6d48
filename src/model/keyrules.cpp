#include "model/keyrules.h"

#include "model/modelsession.h"
#include "model/recordstate.h"
#include "platform/database.h"
#include "platform/texttools.h"

namespace zerv {

bool isPlaceholderKey(const QString &name)
{
    const QString key = trimSpaces(name);
    return key.isEmpty() || key == QLatin1String("?") || key == QLatin1String(".");
}

QString keyRefusal(const QString &name)
{
    const QString key = trimSpaces(name);
    if (key.isEmpty())
        return QStringLiteral("A name cannot be empty!");
    if (isPlaceholderKey(key))
        return QStringLiteral("\"%1\" stands for an empty entry and cannot be used as a name!").arg(key);
    // Some links keep the name as typed, blanks in front included.
    qsizetype end = name.size();
    while (end > 0 && name.at(end - 1) == u' ')
        --end;
    if (characterCount(name.left(end)) > kKeyWidth)
        return QStringLiteral("A name cannot be longer than %1 characters!").arg(kKeyWidth);
    return {};
}

QString heldKeyRefusal(const QString &table, const QString &field, const QString &key, qint64 exceptRow)
{
    if (!session().isOpen())
        return {};
    const QList<QVariantList> rows = session().database().rows(
        QStringLiteral("SELECT recstate FROM \"%1\" WHERE trim(\"%2\") = ? COLLATE NOCASE AND _rowid_ <> ?")
            .arg(table, field),
        {key, exceptRow});
    if (rows.isEmpty())
        return {};
    for (const QVariantList &row : rows) {
        if (!isDeletedMark(row.at(0)))
            return key + QStringLiteral(" already exists in your model!");
    }
    return key + QStringLiteral(" already exists in your model as a deleted record!");
}

} // namespace zerv
