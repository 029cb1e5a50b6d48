#pragma once

#include "pads/orgchart/orgchartdrawing.h"
#include "platform/diagram/diagramcontrol.h"
#include "support/modelfixture.h"

#include <QTreeWidget>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace zerv::test {

// An organisation on a new model, with a program folder of its own (no module files unless a test
// makes them):
//   Head (placed) - Sales, Works (placed internal departments) - Sales North (sub-branch)
//   Timber Co (supplier of Works), Growth (purpose), Old Stores (marked "D")
//   stakeholder Shareholders -> Head; committee Board -> Head, Works; informal Sales <-> Works;
//   one text note of the organisation chart and one of another diagram.
struct OrgFixture : OpenModelFixture
{
    // The organisation of the comment above.
    void addOrganisation()
    {
        placed("Head", "ORGANISATIONAL HEAD", "ORGANISATIONAL HEAD", 400, 40);
        placed("Sales", "Head", "Internal Dept", 200, 300);
        placed("Works", "Head", "Internal Dept", 600, 300);
        placed("Sales North", "Sales", "Internal Sub Branch", 200, 500);
        placed("Timber Co", "Works", "Supplier", 800, 500);
        placed("Growth", "Head", "Purpose", 400, 700);
        add("departments", {{"dept_title", "Old Stores"},
                            {"Parent", "Head"},
                            {"layer_desc", "Internal Dept"},
                            {"recstate", "D"},
                            {"intent_loc_x", 900},
                            {"intent_loc_y", 40}});
        link("Head", "Sales");
        link("Head", "Works");
        link("Head", "Old Stores");
        link("Sales", "Sales North");
        link("Timber Co", "Works");
        link("Growth", "Head");
        link("Shareholders", "Head");
        add("stakeholder", {{"stakeholder_name", "Shareholders"},
                            {"coord_x", 40},
                            {"coord_y", 40},
                            {"intWidth", 120},
                            {"intHeight", 40},
                            {"recstate", "."}});
        add("committee", {{"committee_title", "Board"}, {"coord_x", 700}, {"coord_y", 40}, {"recstate", "."}});
        add("deptcommittee", {{"committee_title", "Board"}, {"dept_title", "Head"}, {"recstate", "."}});
        add("deptcommittee", {{"committee_title", "Board"}, {"dept_title", "Works"}, {"recstate", "."}});
        add("internalcomms", {{"source_entity", "Sales"}, {"dest_entity", "Works"}, {"recstate", "."}});
        add("internalcomms", {{"source_entity", "Works"}, {"dest_entity", "Sales"}, {"recstate", "."}});
        add("diagramnotes", {{"diagram", "Organisation"},
                             {"Notes", "Works open at eight"},
                             {"coordx", 40},
                             {"coordy", 900},
                             {"TextWidth", 200},
                             {"TextHeight", 40}});
        add("diagramnotes", {{"diagram", "Global"}, {"Notes", "A process note"}});
    }

    // A live department at its stored place, with no stored size.
    qint64 placed(const QString &title, const QString &parent, const QString &layer, int x, int y)
    {
        return add("departments", {{"dept_title", title},
                                   {"Parent", parent},
                                   {"layer_desc", layer},
                                   {"recstate", "."},
                                   {"intent_loc_x", x},
                                   {"intent_loc_y", y},
                                   {"intentwide", QVariant()},
                                   {"intentheight", QVariant()}});
    }
    // A live department without a stored place or size.
    qint64 unplaced(const QString &title, const QString &parent, const QString &layer)
    {
        return add("departments", {{"dept_title", title},
                                   {"Parent", parent},
                                   {"layer_desc", layer},
                                   {"recstate", "."},
                                   {"intent_loc_x", QVariant()},
                                   {"intent_loc_y", QVariant()},
                                   {"intentwide", QVariant()},
                                   {"intentheight", QVariant()}});
    }
    void link(const QString &upper, const QString &lower, const QString &state = ".")
    {
        add("tblorganisationstructure", {{"source_entity", upper}, {"dest_entity", lower}, {"recstate", state}});
    }
    void makeLibrary(const QString &name) { program.addFile(name); }
    // The pad starts from the default switches, not a previous test's.
    static void forgetLayerSwitches()
    {
        for (const char *key : {"ShowStakeholders", "ShowInternalComms", "ShowGrid", "ShowSubDept", "ShowPurpose",
                                "ShowCommittee", "ShowIT", "Text", "UseBitMaps"})
            Settings::remove("Data", key);
    }
    static OrgLayers allLayers() { return OrgLayers::every(); }

    // Symbols and links of the chart by class ("Org Head" -> 2), title and key included.
    QMap<QString, int> symbolClasses() const
    {
        QMap<QString, int> out;
        for (DiagramSymbol *s : control.symbols())
            ++out[s->className()];
        return out;
    }
    QMap<QString, int> linkClasses() const
    {
        QMap<QString, int> out;
        for (DiagramLink *l : control.links())
            ++out[l->className()];
        return out;
    }
    DiagramSymbol *symbol(const QString &text) const
    {
        for (DiagramSymbol *s : control.symbols()) {
            if (s->text() == text && s->userId() < DiagramTitleKeyUserId)
                return s;
        }
        return nullptr;
    }
    // "source>destination" of every link of the class, in the control's order.
    QStringList linkEnds(const QString &className) const
    {
        QStringList out;
        for (DiagramLink *l : control.links()) {
            if (l->className() == className)
                out << l->source()->text() + ">" + l->destination()->text();
        }
        return out;
    }
    QStringList treeTexts() const
    {
        QStringList out;
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            out << tree.topLevelItem(i)->text(0);
        return out;
    }
    QStringList modelDump() { return dumpModel(db()); }

    TestProgramFolder program{folder.path()};
    DiagramControl control;
    QTreeWidget tree;
    OrgChartDrawing drawing{&control, &tree};
};

} // namespace zerv::test
