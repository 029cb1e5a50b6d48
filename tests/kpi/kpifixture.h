#pragma once

#include "model/modelfactory.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/settings.h"
#include "support/testsupport.h"

#include <QVariantMap>

#include <gtest/gtest.h>

namespace zerv::test {

// A small KPI model opened as the program's session, private settings (auditing on) and scripted
// message boxes. Perspectives: "Financial" (key word Economic), Efficient, Effective, Evolve,
// "Spare 1", "Blue Sky" (Spare 2).
//   KPIs: Margin (Financial), Yield (Efficient), Returns (no perspective), Pad KPI (only what a pad
//   writes), Old Measure ("D"), Drift (Null recstate), "." and a row without a name.
//   Links: Margin -> Yield, Null -> Yield, Ghost -> YIELD (letter case ends the walk), Returns ->
//   Yield (after it), Yield -> Returns, Yield -> Old Measure, Yield -> Drift.
//   Process links of Margin: Quote (Grow), Ship ("D"), Invoice (Grow), Null, Greenacre (a
//   customer), Pack (Null recstate); of Yield: Plan ("?").
//   Scorecards of Margin: Sales, Finance, Old Stores ("D"), Null, Nowhere; Pad KPI on Sales ("D").
//   Process measure: Yield. No resource scorecards.
struct KpiFixture : ::testing::Test
{
    void SetUp() override
    {
        Settings::setValue("Data", "UseAudit", "True");
        path = folder.filePath("zerv_K.mdb");
        ModelFactory::createModel(path);
        session().openDatabase(path);
        session().setEditAllowed(true);
        const char *quads[][2] = {{"Financial", "Economic"}, {"Efficient", "Efficient"}, {"Effective", "Effective"},
                                  {"Evolve", "Evolve"},      {"Spare 1", "Spare 1"},     {"Blue Sky", "Spare 2"}};
        for (const auto &q : quads)
            add("zervquads", {{"quadrant_name", q[0]}, {"tnname", q[1]}, {"bitmappath", "."}});
        margin = add("kpis", {{"Name", "Margin"}, {"quadrant", "Financial"}, {"dept_title", "Sales"}, {"aim", "Earn"},
                              {"series", "Monthly"}, {"currentstatus", "Mean"}, {"recstate", "."}});
        yield = add("kpis", {{"Name", "Yield"}, {"quadrant", "Efficient"}, {"recstate", "A"}});
        returns = add("kpis", {{"Name", "Returns"}, {"recstate", "E"}});
        pad = add("kpis", {{"Name", "Pad KPI"}, {"dept_title", "Sales"}, {"quadrant", "Evolve"}, {"kpi_parent", "?"},
                           {"recstate", "A"}});
        old = add("kpis", {{"Name", "Old Measure"}, {"quadrant", "Evolve"}, {"recstate", "D"}});
        add("kpis", {{"Name", "Drift"}, {"quadrant", "Evolve"}});
        add("kpis", {{"Name", "."}, {"recstate", "."}});
        add("kpis", {{"quadrant", "Evolve"}, {"recstate", "."}});
        link("Margin", "Yield");
        add("kpi_link", {{"child_kpi", "Yield"}, {"recstate", "."}});
        link("Ghost", "YIELD");
        link("Returns", "Yield");
        link("Yield", "Returns");
        link("Yield", "Old Measure");
        link("Yield", "Drift");
        for (const char *dest : std::initializer_list<const char *>{"Quote", "Ship", "Invoice", nullptr, "Greenacre", "Pack"})
            add("process_relations", {{"source_entity", "Margin"}, {"dest_entity", dest ? QVariant(dest) : QVariant()},
                                      {"recstate", "."}});
        add("process_relations", {{"source_entity", "Yield"}, {"dest_entity", "Plan"}, {"recstate", "."}});
        add("process_relations", {{"source_entity", "Quote"}, {"dest_entity", "Margin"}, {"recstate", "."}});
        add("process", {{"process_name", "Quote"}, {"objective_name", "Grow"}, {"recstate", "A"}});
        add("process", {{"process_name", "Ship"}, {"objective_name", "Cut"}, {"recstate", "D"}});
        add("process", {{"process_name", "Invoice"}, {"objective_name", "Grow"}, {"recstate", "."}});
        add("process", {{"process_name", "Pack"}, {"objective_name", "Tidy"}});
        add("process", {{"process_name", "Plan"}, {"objective_name", "?"}, {"recstate", "."}});
        for (const char *dept : std::initializer_list<const char *>{"Sales", "Finance", "Old Stores", nullptr, "Nowhere"})
            add("zerv", {{"Name", "Margin"}, {"dept_title", dept ? QVariant(dept) : QVariant()}, {"recstate", "."}});
        add("zerv", {{"Name", "Pad KPI"}, {"dept_title", "Sales"}, {"recstate", "D"}});
        add("departments", {{"dept_title", "Sales"}, {"recstate", "."}});
        add("departments", {{"dept_title", "Finance"}, {"recstate", "A"}});
        add("departments", {{"dept_title", "Old Stores"}, {"recstate", "D"}});
        add("process_kpi", {{"process_name", "Plan"}, {"Name", "Yield"}, {"recstate", "."}});
    }
    void TearDown() override
    {
        session().closeDatabase();
        session().setEditAllowed(true);
    }

    Database &db() { return *session().dbModel; }
    qint64 add(const QString &table, const QVariantMap &values)
    {
        QStringList names, marks;
        QVariantList params;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            names << '"' + it.key() + '"';
            marks << "?";
            params << it.value();
        }
        db().exec("INSERT INTO \"" + table + "\" (" + names.join(',') + ") VALUES (" + marks.join(',') + ")", params);
        return db().scalar("SELECT last_insert_rowid()").toLongLong();
    }
    void link(const QString &parent, const QString &child)
    {
        add("kpi_link", {{"parent_kpi", parent}, {"child_kpi", child}, {"recstate", "."}});
    }
    QVariant kpiValue(qint64 row, const QString &column)
    {
        return db().scalar("SELECT \"" + column + "\" FROM kpis WHERE _rowid_ = ?", {row});
    }
    int count(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params).toInt(); }
    // The audit rows: "operation recordkey".
    QStringList audit()
    {
        QStringList out;
        for (const QVariantList &r : db().rows("SELECT operation, recordkey FROM tblAuditTrail ORDER BY _rowid_"))
            out << r.at(0).toString() + ' ' + r.at(1).toString();
        return out;
    }

    TestFolder folder;
    ScriptedMessages msgs;
    QString path;
    qint64 margin = 0, yield = 0, returns = 0, pad = 0, old = 0;
};

} // namespace zerv::test
