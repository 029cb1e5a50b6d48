#pragma once

#include "maintenance/modelexport.h"
#include "model/schema.h"

#include <QStringList>

namespace zerv {

// The export of the open model's changes as a script for the sqlite3 shell, with the shell's own
// settings: the statements the export runs (the model's tables, its copies, the indexes after the
// rows) in one transaction, the file neither journalled nor synced. The floor the export is
// measured against, once its file is synced.
inline QString exportFloorScript()
{
    QStringList script{"PRAGMA journal_mode=off;", "PRAGMA synchronous=off;"};
    const QStringList copies = ModelExport::copyStatements(false);
    for (const QString &sql : copies) {
        if (sql.startsWith("ATTACH"))
            script << sql + ';';
    }
    script << "BEGIN;";
    for (const TableDef &table : modelSchema().tables)
        script << table.createTableSql() + ';';
    for (const QString &sql : copies) {
        if (!sql.startsWith("ATTACH"))
            script << sql + ';';
    }
    for (const TableDef &table : modelSchema().tables) {
        for (const IndexDef &index : table.indexes)
            script << table.createIndexSql(index) + ';';
    }
    script << "COMMIT;";
    return script.join('\n') + '\n';
}

} // namespace zerv
