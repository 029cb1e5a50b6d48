#pragma once

// The reading part of the organisation chart's floors: one indexed read per row of the tables the
// drawing reads.

#include "model/modelsession.h"
#include "platform/database.h"

#include <SQLiteCpp/Statement.h>

#include <QStringList>

inline const QStringList kDrawnTables{"departments",   "tblorganisationstructure",
                                      "internalcomms", "stakeholder",
                                      "committee",     "deptcommittee",
                                      "diagramnotes"};

// One indexed read per row of the tables.
inline void readEveryRow(const QStringList &tables)
{
    zerv::Database &db = *zerv::session().dbModel;
    for (const QString &table : tables) {
        const QList<QVariantList> keys = db.rows(QString("SELECT _rowid_ FROM \"%1\"").arg(table));
        SQLite::Statement &read = db.prepare(QString("SELECT * FROM \"%1\" WHERE _rowid_ = ?").arg(table));
        for (const QVariantList &key : keys) {
            read.reset();
            read.bind(1, static_cast<int64_t>(key.at(0).toLongLong()));
            read.executeStep();
        }
    }
}
