/*
 * Builds the ORDER BY list from the columns of the handle's current index, each quoted as an
 * identifier, with the row id last.
 */
#include "platform/walkorder.h"

#include "platform/recordhandle.h"

#include <QStringList>

namespace zerv {

QString walkOrder(const RecordHandle &handle)
{
    QStringList terms;
    const TableDef *table = handle.table();
    if (const IndexDef *index = table ? table->index(handle.index()) : nullptr) {
        for (const QString &column : index->columns) {
            const FieldDef *field = table->field(column);
            const QString quoted = '"' + column + '"';
            terms << (field && field->isText() ? quoted + " COLLATE NOCASE" : quoted);
        }
    }
    // Settles ties between equal fields, and orders alone without an index.
    terms << "_rowid_";
    return terms.join(", ");
}

} // namespace zerv
