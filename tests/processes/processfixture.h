/*
 * Opens a model, seeds it with rows that process tests share, and reads the outcome back. SetUp
 * runs before each test and keeps the row ids, so a test can address a row by id even after
 * renaming it. A test then calls a store function and looks at one field through processValue, or
 * compares a dump taken before with one taken after to show that nothing was written.
 */
#pragma once

#include "support/modelfixture.h"

#include <QDate>

namespace zerv::test {

// A small process tree: "Despatch" (480 minutes) with the sub-processes "Packing" (60) and
// "Loading" (marked "D"), the top process "Invoicing", and an objective named like "Despatch".
struct ProcessFixture : OpenModelFixture
{
    void SetUp() override
    {
        OpenModelFixture::SetUp();
        despatch = add("process", {{"process_name", "Despatch"},
                                   {"parent_process", "Despatch"},
                                   {"dept_title", "Sales"},
                                   {"originaltime", 480},
                                   {"recstate", "."},
                                   {"StartDate", "2024-01-10"},
                                   {"enddate", "2024-02-10"}});
        packing = add("process", {{"process_name", "Packing"},
                                  {"parent_process", "Despatch"},
                                  {"originaltime", 60},
                                  {"recstate", "."}});
        loading = add("process", {{"process_name", "Loading"},
                                  {"parent_process", "Despatch"},
                                  {"originaltime", 30},
                                  {"recstate", "D"}});
        invoicing = add("process", {{"process_name", "Invoicing"}, {"recstate", "A"}});
        objective = add("objectives", {{"objective_name", "Despatch"}, {"recstate", "."}});
        // Emptied last, so the audit rows a test finds come from the calls it makes and not from
        // the seeding.
        db().exec("DELETE FROM tblAuditTrail");
    }

    QVariant processValue(qint64 row, const QString &field)
    {
        // A column name cannot be a bound parameter, so field goes into the SQL text and must name
        // a real column.
        return db().scalar(QString("SELECT \"%1\" FROM process WHERE _rowid_ = ?").arg(field), {row});
    }
    // Every row of the tables a save may touch, as text.
    QString dump()
    {
        QString text;
        for (const char *table : {"process", "objectives", "tblAuditTrail", "tblProcessDefectList"}) {
            // Ordering by _rowid_ makes equal tables give equal text. NULL and empty text look the
            // same in it.
            for (const QVariantList &row : db().rows(QString("SELECT * FROM \"%1\" ORDER BY _rowid_").arg(table))) {
                for (const QVariant &v : row)
                    text += v.toString() + '|';
                text += '\n';
            }
        }
        return text;
    }

    qint64 despatch = 0;
    qint64 packing = 0;
    qint64 loading = 0;
    qint64 invoicing = 0;
    qint64 objective = 0;
};

} // namespace zerv::test
