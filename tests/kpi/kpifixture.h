#pragma once

#include "support/modelfixture.h"

namespace zerv::test {

// A small KPI model. Perspectives: "Financial" (key word Economic), Efficient, Effective, Evolve,
// "Spare 1", "Blue Sky" (Spare 2).
//   KPIs: Margin (Financial), Yield (Efficient), Returns (no perspective), Pad KPI (only what a pad
//   writes), Old Measure ("D"), Drift (Null recstate), "." and a row without a name.
//   Links: Margin -> Yield, Null -> Yield, Ghost -> YIELD (letter case ends the walk), Returns ->
//   Yield (after it), Yield -> Returns, Yield -> Old Measure, Yield -> Drift.
//   Process links of Margin: Quote (Grow), Ship ("D"), Invoice (Grow), Null, Greenacre (a
//   customer), Pack (Null recstate); of Yield: Plan ("?").
//   Scorecards of Margin: Sales, Finance, Old Stores ("D"), Null, Nowhere; Pad KPI on Sales ("D").
//   Process measure: Yield. No resource scorecards.
struct KpiFixture : OpenModelFixture
{
    void SetUp() override
    {
        OpenModelFixture::SetUp();
        const char *quads[][2] = {{"Financial", "Economic"}, {"Efficient", "Efficient"}, {"Effective", "Effective"},
                                  {"Evolve", "Evolve"},      {"Spare 1", "Spare 1"},     {"Blue Sky", "Spare 2"}};
        for (const auto &q : quads)
            add("zervquads", {{"quadrant_name", q[0]}, {"tnname", q[1]}, {"bitmappath", "."}});
        margin = add("kpis", {{"Name", "Margin"},
                              {"quadrant", "Financial"},
                              {"dept_title", "Sales"},
                              {"aim", "Earn"},
                              {"series", "Monthly"},
                              {"currentstatus", "Mean"},
                              {"recstate", "."}});
        yield = add("kpis", {{"Name", "Yield"}, {"quadrant", "Efficient"}, {"recstate", "A"}});
        returns = add("kpis", {{"Name", "Returns"}, {"recstate", "E"}});
        pad = add("kpis", {{"Name", "Pad KPI"},
                           {"dept_title", "Sales"},
                           {"quadrant", "Evolve"},
                           {"kpi_parent", "?"},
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
        for (const char *dest :
             std::initializer_list<const char *>{"Quote", "Ship", "Invoice", nullptr, "Greenacre", "Pack"})
            add("process_relations",
                {{"source_entity", "Margin"}, {"dest_entity", dest ? QVariant(dest) : QVariant()}, {"recstate", "."}});
        add("process_relations", {{"source_entity", "Yield"}, {"dest_entity", "Plan"}, {"recstate", "."}});
        add("process_relations", {{"source_entity", "Quote"}, {"dest_entity", "Margin"}, {"recstate", "."}});
        add("process", {{"process_name", "Quote"}, {"objective_name", "Grow"}, {"recstate", "A"}});
        add("process", {{"process_name", "Ship"}, {"objective_name", "Cut"}, {"recstate", "D"}});
        add("process", {{"process_name", "Invoice"}, {"objective_name", "Grow"}, {"recstate", "."}});
        add("process", {{"process_name", "Pack"}, {"objective_name", "Tidy"}});
        add("process", {{"process_name", "Plan"}, {"objective_name", "?"}, {"recstate", "."}});
        for (const char *dept :
             std::initializer_list<const char *>{"Sales", "Finance", "Old Stores", nullptr, "Nowhere"})
            add("zerv", {{"Name", "Margin"}, {"dept_title", dept ? QVariant(dept) : QVariant()}, {"recstate", "."}});
        add("zerv", {{"Name", "Pad KPI"}, {"dept_title", "Sales"}, {"recstate", "D"}});
        add("departments", {{"dept_title", "Sales"}, {"recstate", "."}});
        add("departments", {{"dept_title", "Finance"}, {"recstate", "A"}});
        add("departments", {{"dept_title", "Old Stores"}, {"recstate", "D"}});
        add("process_kpi", {{"process_name", "Plan"}, {"Name", "Yield"}, {"recstate", "."}});
    }
    void link(const QString &parent, const QString &child)
    {
        add("kpi_link", {{"parent_kpi", parent}, {"child_kpi", child}, {"recstate", "."}});
    }
    QVariant kpiValue(qint64 row, const QString &column)
    {
        return db().scalar("SELECT \"" + column + "\" FROM kpis WHERE _rowid_ = ?", {row});
    }

    qint64 margin = 0, yield = 0, returns = 0, pad = 0, old = 0;
};

} // namespace zerv::test
