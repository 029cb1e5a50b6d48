#pragma once

#include <QString>

namespace zerv {

// The row a key finds where several rows hold it: the first live row in row-key order, else the
// first marked deleted ("D"). A row without a record state counts as live.
namespace foundrow {

// SQL: whether a row is marked deleted; as an ORDER BY term before the row key, it puts the row
// the key finds first.
inline constexpr char kMarkedDeleted[] = "(recstate IS NOT NULL AND trim(recstate) = 'D')";
// The same of the table named `table` in the statement (an alias).
QString markedDeleted(const QString &table);

// SQL: the ORDER BY terms that put the row the key finds first, of the table named `table` in the
// statement where one is given ("ORDER BY " + liveFirst() + " LIMIT 1").
QString liveFirst(const QString &table = QString());

// SQL: the row key of the row the key finds among those `condition` picks in `table` (its
// parameters numbered, as it is used twice): two index probes rather than a sort per call.
QString rowIdSql(const QString &table, const QString &condition);

// Whether a row met after the one kept (in row-key order) is the one the key finds instead.
inline bool replaces(bool keptDeleted, bool laterDeleted)
{
    return keptDeleted && !laterDeleted;
}
// The same of rows met in any order.
inline bool replaces(bool keptDeleted, qint64 keptRow, bool otherDeleted, qint64 otherRow)
{
    return keptDeleted != otherDeleted ? keptDeleted : otherRow < keptRow;
}

} // namespace foundrow

} // namespace zerv
