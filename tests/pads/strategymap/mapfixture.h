#pragma once

#include "pads/padshared.h"
#include "pads/strategymap/strategymapdrawing.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramlink.h"
#include "platform/diagram/diagramsymbol.h"
#include "support/modelfixture.h"

#include <QWidget>

#include <memory>

namespace zerv::test {

// A small model for the map:
//   KPIs Margin (Economic), Sales (Effective), Cost (the Evolve perspective's title), Old (Economic,
//   marked "D"), Odd ("No Quadrant"); links Margin -> Sales, Old, Odd, Gone (no KPI), Lost ("D" link);
//   Cost -> Margin.
//   Departments Finance (internal), Acme (supplier), Dead ("D"); Margin on the card of all three.
//   Process Cut with Acme as supplier, Finance in dept_process; objective Grow.
struct MapFixture : OpenModelFixture
{
    void SetUp() override
    {
        OpenModelFixture::SetUp();
        if (count("SELECT count(*) FROM zervquads") == 0) {
            const char *rows[][2] = {{"Economic", "Economic"}, {"Effective", "Effective"}, {"Efficient", "Efficient"},
                                     {"Evolve", "Evolve"},     {"Spare 1", "Spare 1"},     {"Spare 2", "Spare 2"}};
            for (const auto &r : rows)
                add("zervquads", {{"tnname", r[0]}, {"quadrant_name", r[1]}});
        }
        db().exec("UPDATE zervquads SET quadrant_name = 'Growth and Learning' WHERE tnname = 'Evolve'");
        kpi("Margin", "Economic");
        kpi("Sales", "Effective");
        kpi("Cost", "Growth and Learning");
        kpi("Old", "Economic", "D");
        kpi("Odd", "No Quadrant");
        for (const char *child : {"Sales", "Old", "Odd", "Gone"})
            add("kpi_link", {{"parent_kpi", "Margin"}, {"child_kpi", child}, {"recstate", "."}});
        add("kpi_link", {{"parent_kpi", "Margin"}, {"child_kpi", "Lost"}, {"recstate", "D"}});
        add("kpi_link", {{"parent_kpi", "Cost"}, {"child_kpi", "Margin"}, {"recstate", "."}});
        dept("Finance", "Internal Dept");
        dept("Acme", " Supplier ");
        dept("Dead", "Internal Dept", "D");
        for (const char *d : {"Finance", "Acme", "Dead"})
            add("zerv", {{"Name", "Margin"}, {"dept_title", d}, {"quadrant", "Economic"}, {"recstate", "."}});
        add("process", {{"process_name", "Cut"},
                        {"parent_process", "Make"},
                        {"dept_title", "Finance"},
                        {"objective_name", "."},
                        {"recstate", "."}});
        add("processsupplier", {{"process_name", "Cut"},
                                {"parent_process", "Make"},
                                {"supplier", "Acme"},
                                {"dept_title", "Finance"},
                                {"recstate", "."}});
        add("dept_process",
            {{"dept_title", "Finance"}, {"process_name", "Cut"}, {"parent_process", "Make"}, {"recstate", "."}});
        add("objectives", {{"objective_name", "Grow"}, {"recstate", "."}});
    }

    void kpi(const QString &name, const QString &quadrant, const QString &state = ".")
    {
        add("kpis", {{"Name", name}, {"quadrant", quadrant}, {"recstate", state}});
    }
    void dept(const QString &title, const QString &layer, const QString &state = ".")
    {
        add("departments", {{"dept_title", title}, {"layer_desc", layer}, {"recstate", state}});
    }
    QString state(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params).toString(); }
};

// The fixture's model with a map: a control and the drawing's state on a plain window.
struct MapDrawingFixture : MapFixture
{
    void SetUp() override
    {
        MapFixture::SetUp();
        window = std::make_unique<QWidget>();
        control = new DiagramControl(window.get());
        drawing = std::make_unique<StrategyMapDrawing>(control, window.get());
        StrategyMapDrawing::globals() = {};
    }
    void TearDown() override
    {
        StrategyMapDrawing::setPicker({});
        drawing.reset();
        window.reset();
        MapFixture::TearDown();
    }

    DiagramSymbol *symbol(const QString &className, const QString &text, qint32 id, int left, int top)
    {
        return addPadSymbol(control, className, text, text, id, top, left, 80, 40);
    }
    DiagramLink *link(DiagramSymbol *from, DiagramSymbol *to)
    {
        DiagramLinkDef def;
        def.className = "Generic Relation";
        def.source.symbol = from;
        def.destination.symbol = to;
        return control->addLink(def);
    }
    // Makes the symbol the map's current one, as a link menu opening does, and runs a generator.
    void generate(DiagramSymbol *main, MapGenerator g)
    {
        StrategyMapDrawing::globals().strKPIPadTitle = main->text();
        drawing->generate(g);
    }
    // "text class left,top" of every symbol but the first n, in insertion order.
    QStringList placed(int skip = 1)
    {
        QStringList out;
        const auto all = control->symbols();
        for (int i = skip; i < all.size(); ++i)
            out << QString("%1 %2 %3,%4").arg(all[i]->text(), all[i]->className()).arg(all[i]->left()).arg(all[i]->top());
        return out;
    }
    QStringList linkLines()
    {
        QStringList out;
        for (DiagramLink *l : control->links())
            out << l->source()->text() + ">" + l->destination()->text();
        return out;
    }

    std::unique_ptr<QWidget> window;
    DiagramControl *control = nullptr;
    std::unique_ptr<StrategyMapDrawing> drawing;
};

} // namespace zerv::test
