/*
 * Builds the SQL that picks one row among several with the same key, live rows before deleted
 * ones.
 */
#include "platform/foundrow.h"

namespace zerv::foundrow {

QString markedDeleted(const QString &table)
{
    if (table.isEmpty())
        return QLatin1String(kMarkedDeleted);
    return QStringLiteral("(%1.recstate IS NOT NULL AND trim(%1.recstate) = 'D')").arg(table);
}

QString liveFirst(const QString &table)
{
    // The mark is 0 for live rows and 1 for deleted ones, so live ones sort first.
    return QStringLiteral("%1, %2_rowid_").arg(markedDeleted(table), table.isEmpty() ? QString() : table + '.');
}

QString rowIdSql(const QString &table, const QString &condition)
{
    return QStringLiteral("coalesce((SELECT min(_rowid_) FROM \"%1\" WHERE %2 AND NOT %3), "
                          "(SELECT min(_rowid_) FROM \"%1\" WHERE %2))")
        .arg(table, condition, QLatin1String(kMarkedDeleted));
}

} // namespace zerv::foundrow
