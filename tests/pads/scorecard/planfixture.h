#pragma once

#include "cardfixture.h"

namespace zerv::test {

// The score card model (cardfixture.h) with KPI links and processes for the information plan:
//   Margin's children: Sales; Old (marked "D": a placeholder); Lost (missing: left out); Gone by
//   a link row marked "D";
//   Sales's parents: Margin; Nobody (missing: a placeholder); Old (marked "D": left out);
//   Margin's sponsor Finance (colours 255 and 65280); Sales without a sponsor;
//   Margin on the cards of Finance, Dead ("D" department), Nowhere (missing) and Sales Office
//   by a row taken off;
//   Margin leads to Make (twice), Ship ("D"), Lost Process (missing) and Pack by a row marked "D".
struct PlanFixture : CardFixture
{
    void SetUp() override
    {
        CardFixture::SetUp();
        link("Margin", "Sales");
        link("Margin", "Old");
        link("Margin", "Lost");
        link("Margin", "Gone", "D");
        link("Nobody", "Sales");
        link("Old", "Sales");
        db().exec("UPDATE kpis SET dept_title = 'Finance' WHERE Name = 'Margin'");
        db().exec("UPDATE departments SET forecolour = 255, backcolour = 65280 WHERE dept_title = 'Finance'");
        card("Margin", "Dead", "Economic", 1, 1);
        card("Margin", "Nowhere", "Economic", 1, 1);
        card("Margin", "Sales Office", "Economic", 1, 1, "D");
        add("process", {{"process_name", "Make"}, {"recstate", "."}});
        add("process", {{"process_name", "Ship"}, {"recstate", "D"}});
        add("process", {{"process_name", "Pack"}, {"recstate", "."}});
        for (const char *p : {"Make", "Ship", "Lost Process", "Make"})
            relation("Margin", p);
        relation("Margin", "Pack", "D");
    }

    void link(const QString &parent, const QString &child, const QString &state = ".")
    {
        add("kpi_link", {{"parent_kpi", parent}, {"child_kpi", child}, {"recstate", state}});
    }
    void relation(const QString &source, const QString &dest, const QString &state = ".")
    {
        add("process_relations", {{"source_entity", source}, {"dest_entity", dest}, {"recstate", state}});
    }
    // "parent>child state" of every link row, in row order.
    QStringList links()
    {
        QStringList out;
        for (const QVariantList &r : db().rows("SELECT parent_kpi, child_kpi, recstate FROM kpi_link ORDER BY rowid"))
            out << r.at(0).toString() + '>' + r.at(1).toString() + ' ' + r.at(2).toString();
        return out;
    }
};

} // namespace zerv::test
