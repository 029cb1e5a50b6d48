/*
 * Opens a model with a department and a Top Process in the session, and gives tests short calls to
 * add rows, draw them and read the result back. The row helpers write to the model, drawing turns
 * rows into symbols and links on control, and the readers flatten control or a query into lists
 * that one comparison can check. Rows have to be added before a draw to appear in it, and the
 * start symbols are placed before the elements.
 */
#pragma once

#include "model/modelsession.h"
#include "pads/processmodel/processmodeldrawing.h"
#include "platform/diagram/diagramcontrol.h"
#include "support/modelfixture.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

namespace zerv::test {

// A department's model of a Top Process on a new model, with a program folder of its own (no
// module files unless a test makes them). "Works" models "Build" whose children are Cut (owned by
// Works) and Paint (owned by Finishing).
struct ProcessPadFixture : OpenModelFixture
{
    void SetUp() override
    {
        OpenModelFixture::SetUp();
        // Removes stored pad switches, so that a value left by an earlier run cannot change what
        // is drawn.
        for (const char *key : {"IndOn", "StakeholderOn", "ResourceOn", "CustomerOn", "SupplierOn", "TextOn", "DocsOn",
                                "ITOn", "UseBitMaps"})
            Settings::remove("Process", key);
        // These two must agree with the defaults of placed and relation, which write rows for
        // Works and Build.
        session().strCurrentDept = "Works";
        session().strParentProcess = "Build";
    }

    qint64 process(const QString &name, const QString &parent, const QString &dept, const QVariant &state = ".",
                   const QVariant &decomposed = 0)
    {
        return add("process", {{"process_name", name},
                               {"parent_process", parent},
                               {"dept_title", dept},
                               {"recstate", state},
                               {"decomposed", decomposed}});
    }
    // Left out, the coordinates are stored as null, which is not the same as a place at 0,0.
    qint64 placed(const QString &name, const QVariant &x = QVariant(), const QVariant &y = QVariant(),
                  const QString &dept = "Works", const QString &state = ".")
    {
        return add("dept_process", {{"dept_title", dept},
                                    {"parent_process", "Build"},
                                    {"process_name", name},
                                    {"coord_x", x},
                                    {"coord_y", y},
                                    {"recstate", state}});
    }
    qint64 relation(const QString &source, const QString &dest, const QVariant &strand = QVariant(),
                    const QString &state = ".", const QString &top = "Build")
    {
        // The department is Works whichever Top Process is passed.
        return add("process_relations", {{"parent_process", top},
                                         {"dept_title", "Works"},
                                         {"source_entity", source},
                                         {"dest_entity", dest},
                                         {"strandcolour", strand},
                                         {"recstate", state}});
    }
    void addPerspectives()
    {
        for (const char *key : {"Economic", "Effective", "Efficient", "Evolve", "Spare 1", "Spare 2"})
            add("zervquads", {{"tnname", key}, {"quadrant_name", QString(key) + " View"}});
    }
    // The start symbols as the pad places them.
    void startSymbols()
    {
        drawing.addDepartmentBox("Works");
        drawing.PlaceTopProcess("Build");
    }

    QMap<QString, int> symbolClasses() const
    {
        // The index operator starts a new class at 0 before it is counted, so a class that is not
        // on the pad has no entry at all.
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
    // Gives the first symbol with exactly this text, or null when there is none. Where several
    // symbols share a text, walk control.symbols() instead.
    DiagramSymbol *symbol(const QString &text) const
    {
        for (DiagramSymbol *s : control.symbols()) {
            if (s->text() == text)
                return s;
        }
        return nullptr;
    }
    // "class text left,top WxH" of every symbol below the start symbols.
    QStringList drawn() const
    {
        QStringList out;
        for (DiagramSymbol *s : control.symbols()) {
            if (s->className() == "Generic Rectangle" || s->className() == "Top Process")
                continue;
            // Class and text are filled in together; the four numbers then take the places left,
            // in order.
            out << QString("%1 %2 %3,%4 %5x%6")
                       .arg(s->className(), s->text())
                       .arg(s->left())
                       .arg(s->top())
                       .arg(s->width())
                       .arg(s->height());
        }
        return out;
    }
    QStringList linkEnds() const
    {
        QStringList out;
        // Reads the text of both ends, so the links must be attached at both.
        for (DiagramLink *l : control.links())
            out << l->className() + " " + l->source()->text() + ">" + l->destination()->text();
        return out;
    }
    QStringList modelDump() { return dumpModel(db()); }
    // The query's rows, each "cell|cell".
    QStringList rows(const QString &sql)
    {
        QStringList out;
        for (const QVariantList &r : db().rows(sql)) {
            QStringList cells;
            // A null cell becomes an empty string, so the cells "a" and null read "a|". Queries
            // that have to tell the two apart use IFNULL.
            for (const QVariant &v : r)
                cells << v.toString();
            out << cells.join('|');
        }
        return out;
    }

    TestProgramFolder program{folder.path()};
    // Members are built from top to bottom and destroyed in reverse. drawing is given the
    // addresses of control and tree, so it has to stay below them.
    DiagramControl control;
    QTreeWidget tree;
    ProcessModelDrawing drawing{&control, &tree};
};

} // namespace zerv::test
