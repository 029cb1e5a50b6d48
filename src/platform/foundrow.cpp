#include "platform/foundrow.h"

namespace zerv::foundrow {

QString rowIdSql(const QString &table, const QString &condition)
{
    return QStringLiteral("coalesce((SELECT min(_rowid_) FROM \"%1\" WHERE %2 AND NOT %3), "
                          "(SELECT min(_rowid_) FROM \"%1\" WHERE %2))")
        .arg(table, condition, QLatin1String(kMarkedDeleted));
}

} // namespace zerv::foundrow
