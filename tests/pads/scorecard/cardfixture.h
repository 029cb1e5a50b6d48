#pragma once

#include "support/modelfixture.h"

namespace zerv::test {

// A small model for the score cards:
//   perspectives with titles ("Money" for Economic, "Growth" for Evolve, the rest their key words);
//   KPIs Margin (Money), Sales (Effective), Old (Economic, marked "D");
//   departments Finance, Sales Office (internal), Head (the organisation head), Acme (supplier),
//   Dead (internal, "D");
//   Finance's card: Margin at 120, 240; Sales without a place; Old; Lost (no KPI); Gone (row "D").
struct CardFixture : OpenModelFixture
{
    void SetUp() override
    {
        OpenModelFixture::SetUp();
        db().exec("DELETE FROM zervquads");
        const char *rows[][2] = {{"Economic", "Money"}, {"Effective", "Effective"}, {"Efficient", "Efficient"},
                                 {"Evolve", "Growth"},  {"Spare 1", "Spare 1"},     {"Spare 2", "Spare 2"}};
        for (const auto &r : rows)
            add("zervquads", {{"tnname", r[0]}, {"quadrant_name", r[1]}});
        kpi("Margin", "Money");
        kpi("Sales", "Effective");
        kpi("Old", "Economic", "D");
        kpi("Gone", "Economic");
        dept("Finance", "Internal Dept");
        dept("Sales Office", "Internal Dept");
        dept("Head", "ORGANISATIONAL HEAD");
        dept("Acme", "Supplier");
        dept("Dead", "Internal Dept", "D");
        card("Margin", "Finance", "Economic", 120, 240);
        card("Sales", "Finance", "Effective", QVariant(), QVariant());
        card("Old", "Finance", "Economic", 200, 200);
        card("Lost", "Finance", "Economic", 300, 300);
        card("Gone", "Finance", "Economic", 400, 400, "D");
    }

    void kpi(const QString &name, const QString &quadrant, const QString &state = ".")
    {
        add("kpis", {{"Name", name}, {"quadrant", quadrant}, {"recstate", state}});
    }
    void dept(const QString &title, const QString &layer, const QString &state = ".")
    {
        add("departments", {{"dept_title", title}, {"layer_desc", layer}, {"recstate", state}});
    }
    void card(const QString &kpi, const QString &dept, const QString &quadrant, const QVariant &top,
              const QVariant &left, const QString &state = ".")
    {
        add("zerv", {{"Name", kpi},
                     {"dept_title", dept},
                     {"quadrant", quadrant},
                     {"coordx", top},
                     {"coordy", left},
                     {"recstate", state}});
    }
    void structure(const QString &parent, const QString &child)
    {
        add("tblorganisationstructure", {{"source_entity", parent}, {"dest_entity", child}, {"recstate", "."}});
    }
    // "Name dept quadrant top left state" of every zerv row, in row order.
    QStringList cards()
    {
        QStringList out;
        for (const QVariantList &r :
             db().rows("SELECT Name, dept_title, quadrant, coordx, coordy, recstate FROM zerv ORDER BY rowid")) {
            QStringList parts;
            for (const QVariant &v : r)
                parts << (v.isNull() ? QStringLiteral("-") : v.toString());
            out << parts.join('|');
        }
        return out;
    }
};

} // namespace zerv::test
