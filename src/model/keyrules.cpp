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
        QStringLiteral("SELECT recstate FROM \"%1\" WHERE %2 AND _rowid_ <> ?3").arg(table, trimmedKeyCondition(field)),
        trimmedKeyParams(key) << exceptRow);
    if (rows.isEmpty())
        return {};
    for (const QVariantList &row : rows) {
        if (!isDeletedMark(row.at(0)))
            return key + QStringLiteral(" already exists in your model!");
    }
    return key + QStringLiteral(" already exists in your model as a deleted record!");
}

QString trimmedKeyCondition(const QString &field)
{
    // Its rows are those that begin with the key (then only blanks may follow, and a blank sorts
    // before "!") and those that begin with a blank; the trim picks them.
    const QString f = QLatin1Char('"') + field + QLatin1Char('"');
    return QStringLiteral("((%1 >= ?1 COLLATE NOCASE AND %1 < ?2 COLLATE NOCASE) OR (%1 >= ' ' COLLATE NOCASE AND "
                          "%1 < '!' COLLATE NOCASE)) AND trim(%1) = ?1 COLLATE NOCASE")
        .arg(f);
}

QVariantList trimmedKeyParams(const QString &trimmedKey)
{
    return {trimmedKey, trimmedKey + QLatin1Char('!')};
}

} // namespace zerv
