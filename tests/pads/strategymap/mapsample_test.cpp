// The cause-and-effect map on the sample model, as a user walks it from the main window's menu.

#include "customers/frmcustviews.h"
#include "forms/controls.h"
#include "pads/strategymap/frmbuildorgfromkpis.h"
#include "pads/strategymap/frmkpilink.h"
#include "pads/strategymap/frmprocesssupplier.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramlink.h"
#include "platform/diagram/diagramsymbol.h"
#include "resources/frmresourcetask.h"
#include "support/modelrows.h"
#include "support/samplewindowfixture.h"

#include <QCheckBox>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace zerv::test {

namespace {

const QString kMargin = QStringLiteral("Gross Margin on Furniture Sales");
const QString kCut = QStringLiteral("Cut and Machine Timber");

struct MapSampleTest : SampleWindowFixture
{
    void TearDown() override
    {
        StrategyMapDrawing::setPicker({});
        SampleWindowFixture::TearDown();
    }
    DiagramSymbol *place(const QString &className, int left, int top)
    {
        DiagramSymbolDef def;
        def.className = className;
        def.left = left;
        def.top = top;
        def.width = 80;
        def.height = 40;
        DiagramSymbol *s = map->map()->addSymbol(def);
        rightClick(s);
        return s;
    }
    void rightClick(DiagramSymbol *s)
    {
        map->map()->deselectAll();
        s->setSelected(true);
        map->drawing().EntityClick(DiagramRightButton);
    }
    void show(DiagramSymbol *s, MapGenerator generator)
    {
        StrategyMapDrawing::globals().strKPIPadTitle = s->text();
        map->drawing().generate(generator);
    }
    // Shift and a drag from one symbol onto the other draw a link.
    void drawLink(DiagramSymbol *source, DiagramSymbol *destination)
    {
        DiagramControl *c = map->map();
        c->deselectAll();
        c->bringIntoView(destination);
        QCoreApplication::processEvents();
        QWidget *viewport = c->view()->viewport();
        const QPoint from = c->view()->mapFromScene(QRectF(source->bounds()).center());
        const QPoint to = c->view()->mapFromScene(QRectF(destination->bounds()).center());
        QTest::mousePress(viewport, Qt::LeftButton, Qt::ShiftModifier, from);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(viewport, from + (to - from) * i / 4);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::ShiftModifier, to);
    }
    DiagramLink *linkBetween(const QString &from, const QString &to)
    {
        for (DiagramLink *l : map->map()->links()) {
            if (l->source()->text() == from && l->destination()->text() == to)
                return l;
        }
        return nullptr;
    }
    void clickLink(DiagramLink *l)
    {
        map->map()->deselectAll();
        l->setSelected(true);
        map->drawing().RelationClick(DiagramRightButton);
    }
    QString model(const QString &sql) { return session().dbModel->scalar(sql).toString(); }
    // Every row of the table, one text per row, to see what a save changed.
    QStringList rows(const QString &table)
    {
        QStringList out;
        for (const QVariantList &row : session().dbModel->rows("SELECT * FROM " + table + " ORDER BY zrowid")) {
            QStringList cells;
            for (const QVariant &cell : row)
                cells << cell.toString();
            out << '|' + cells.join('|') + '|';
        }
        return out;
    }
    // The table against its rows before a save: the one row holding `mark` now also holds `written`
    // (empty: anything), every other row is as it was, and no row came or went.
    void expectOnlyRowChanged(const QString &table, const QStringList &before, const QString &mark,
                              const QString &written)
    {
        const QStringList after = rows(table);
        ASSERT_EQ(after.size(), before.size()) << qPrintable(table);
        for (int i = 0; i < before.size(); ++i) {
            if (!before.at(i).contains(mark)) {
                EXPECT_EQ(after.at(i), before.at(i)) << qPrintable(table);
            } else if (!written.isEmpty()) {
                EXPECT_TRUE(after.at(i).contains(written)) << qPrintable(after.at(i));
            }
        }
    }

    frmBuildOrgFromKPIs *map = nullptr;
};

} // namespace

TEST_F(MapSampleTest, NameShowLinkSaveAndDeleteOnTheSampleModel)
{
    StrategyMapDrawing::setPicker(
        [](const QString &kind, const QString &) { return kind == QLatin1String("kpis") ? kMargin : kCut; });
    WindowRegistry::runMenuCommand("mnuStategyMaps");
    map = child<frmBuildOrgFromKPIs>();
    ASSERT_TRUE(map);

    DiagramSymbol *margin = place("KPI Economic", 800, 400);
    EXPECT_EQ(margin->text(), kMargin);
    EXPECT_TRUE(map->map()->symbolExists("KPI Relatioship Diagram for " + kMargin));

    show(margin, MapGenerator::ChildKpis);
    show(margin, MapGenerator::IndicatorDepts);
    for (const char *drawn : {"Debtor Days", "Timber Yield per Cubic Metre", "Sample and Sons",
                              "Finance and Administration", "Sales and Marketing"})
        EXPECT_TRUE(map->map()->symbolExists(drawn)) << drawn;
    // Every symbol the generators drew, the title and key too, shows its text whole.
    for (const DiagramSymbol *s : map->map()->symbols())
        EXPECT_TRUE(s->textFitsShape()) << qPrintable(s->className() + ' ' + s->text());

    DiagramLink *toDebtorDays = linkBetween(kMargin, "Debtor Days");
    ASSERT_TRUE(toDebtorDays);
    clickLink(toDebtorDays);
    EXPECT_TRUE(window->findChild<frmKPILink *>());

    DiagramSymbol *cut = place("Process", 800, 1400);
    EXPECT_EQ(cut->text(), kCut);
    show(cut, MapGenerator::ProcessSuppliers);
    DiagramLink *supplier = linkBetween("Oakwood Timber Merchants", kCut);
    ASSERT_TRUE(supplier);
    clickLink(supplier);
    EXPECT_TRUE(window->findChild<frmProcessSupplier *>());

    // A KPI-to-department link of the user's own, saved.
    DiagramSymbol *production = map->map()->addSymbol({.className = "Generic Rectangle",
                                                       .text = "Production",
                                                       .userName = "Production",
                                                       .left = 1600,
                                                       .top = 400,
                                                       .width = 80,
                                                       .height = 40});
    DiagramLinkDef def;
    def.className = "Generic Relation";
    def.source.symbol = margin;
    def.destination.symbol = production;
    map->map()->addLink(def);
    map->saveMap();
    EXPECT_EQ(model("SELECT recstate FROM zerv WHERE Name = '" + kMargin + "' AND dept_title = 'Production'"), "A");
    EXPECT_EQ(audited("Add", kMargin + " Production"), 1);

    // With the option ticked a deleted link marks its row.
    map->box("chkDeletePermission")->setChecked(true);
    map->map()->removeLink(linkBetween(kMargin, "Debtor Days"), DiagramNotify::Events);
    EXPECT_EQ(model("SELECT recstate FROM kpi_link WHERE parent_kpi = '" + kMargin + "' AND child_kpi = 'Debtor Days'"),
              "D");
}

// A KPI and an objective from the add menu, each where nothing stood, joined by the user's own
// drag: the save keeps no such link, says so, and leaves it on the map; the map's own link into an
// objective (from "Show My Processes") is not reported. Quit then asks about the unsaved link.
TEST_F(MapSampleTest, AHandDrawnLinkTheModelDoesNotKeepIsReported)
{
    const QString objective = QStringLiteral("Reduce Timber Waste");
    StrategyMapDrawing::setPicker(
        [&](const QString &kind, const QString &) { return kind == QLatin1String("kpis") ? kMargin : objective; });
    WindowRegistry::runMenuCommand("mnuStategyMaps");
    map = child<frmBuildOrgFromKPIs>();
    ASSERT_TRUE(map);
    DiagramControl *c = map->map();
    menus->action("mnuStrategyAddEconomic")->trigger();
    DiagramSymbol *kpi = c->symbols().last();
    rightClick(kpi);
    menus->action("mnuStrategyObjective")->trigger();
    DiagramSymbol *goal = c->symbols().last();
    rightClick(goal);
    ASSERT_EQ(kpi->text(), kMargin);
    ASSERT_EQ(goal->text(), objective);
    EXPECT_FALSE(kpi->bounds().intersects(goal->bounds()));
    show(goal, MapGenerator::ObjectiveProcesses);
    const int generated = c->linkCount();

    drawLink(kpi, goal);
    ASSERT_TRUE(linkBetween(kMargin, objective));
    ASSERT_EQ(c->linkCount(), generated + 1);

    msgs.clear();
    QTest::mouseClick(map->button("cmdfrmIndOrgSave"), Qt::LeftButton);
    ASSERT_EQ(msgs.seen().size(), 1);
    EXPECT_EQ(msgs.lastText(), "The link from " + kMargin + " to " + objective
                                   + " was not saved: the model keeps no link drawn into an objective.");
    EXPECT_TRUE(linkBetween(kMargin, objective)) << "the link stays on the map";
    EXPECT_FALSE(map->hasUnsavedChanges());

    // A move is a change: Quit asks.
    QWidget *viewport = c->view()->viewport();
    const QPoint to = c->view()->mapFromScene(QRectF(goal->bounds()).center());
    QTest::mousePress(viewport, Qt::LeftButton, {}, to);
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(viewport, to + QPoint(10 * i, 10 * i));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to + QPoint(40, 40));
    EXPECT_TRUE(map->hasUnsavedChanges());
    msgs.clear();
    msgs.answer(AnswerCancel);
    QTest::mouseClick(map->button("cmdfrmIndOrgQuit"), Qt::LeftButton);
    EXPECT_EQ(msgs.lastText(), "Do you want to save the changes to the map?");
    EXPECT_EQ(child<frmBuildOrgFromKPIs>(), map);
}

// The map opens with its drawing near its own width (9765 twips of the window's 11400) beside a
// narrow options column, whose captions wrap and show whole.
TEST_F(MapSampleTest, TheDrawingOpensAtItsOwnWidthBesideTheOptions)
{
    WindowRegistry::runMenuCommand("mnuStategyMaps");
    map = child<frmBuildOrgFromKPIs>();
    ASSERT_TRUE(map);
    QCoreApplication::processEvents();
    EXPECT_GE(map->map()->width(), 9765 / 15 * 9 / 10);
    for (const char *name : {"chkGridLines", "chkObjectives", "chkProcessdept", "chkClearRels", "chkDeletePermission"}) {
        QCheckBox *box = map->box(QString::fromLatin1(name));
        ASSERT_TRUE(box) << name;
        EXPECT_GE(box->width(), box->minimumSizeHint().width()) << name;
        EXPECT_GE(box->height(), box->heightForWidth(box->width())) << name;
        EXPECT_GE(box->mapTo(map, QPoint()).x(), map->map()->mapTo(map, QPoint()).x() + map->map()->width()) << name;
    }
    // The caption stays the box's own text, and a click on it ticks the box.
    QCheckBox *dept = map->box("chkProcessdept");
    EXPECT_EQ(dept->text(), "Departments take ownership of linked  processes");
    QTest::mouseClick(dept, Qt::LeftButton, {}, QPoint(dept->width() - 4, dept->height() - 4));
    EXPECT_TRUE(dept->isChecked());
    dept->setChecked(false);
}

// The map's two link windows that take three keys, opened by the map's own link click: each shows
// the link it was opened on, and its Save writes that link's row and no other.
TEST_F(MapSampleTest, ResourceAndCustomerLinksOpenTheirOwnRowAndSaveOnlyIt)
{
    QString picked;
    StrategyMapDrawing::setPicker([&picked](const QString &, const QString &) { return picked; });
    WindowRegistry::runMenuCommand("mnuStategyMaps");
    map = child<frmBuildOrgFromKPIs>();
    ASSERT_TRUE(map);
    const QString top = QStringLiteral("Make and Deliver Garden Furniture");

    picked = kCut;
    DiagramSymbol *cut = place("Process", 800, 1400);
    show(cut, MapGenerator::ProcessResources);
    DiagramLink *router = linkBetween("CNC Router", kCut);
    ASSERT_TRUE(router);
    const QStringList tasks = rows("process_resource");
    const QStringList resources = rows("resources");
    clickLink(router);
    auto *task = child<frmResourceTask>();
    ASSERT_TRUE(task);
    EXPECT_EQ(task->keys().topProcess, top);
    EXPECT_EQ(task->keys().process, kCut);
    EXPECT_EQ(task->keys().resource, "CNC Router");
    EXPECT_EQ(task->txtResTitle->text(), "CNC Router");
    EXPECT_EQ(task->txtMasterProcess->text(), top);
    EXPECT_EQ(task->txtProcess->text(), kCut);
    EXPECT_EQ(task->txtResourceTask->text(), "Cuts the curved and repeated parts.");
    ASSERT_TRUE(task->editView());
    task->txtSLA->setText("Booked a day ahead.");
    ASSERT_TRUE(task->saveView());
    expectOnlyRowChanged("process_resource", tasks, "|CNC Router|", "|Booked a day ahead.|");
    // The save marks its own resource edited, as every task save does; no other resource changes.
    expectOnlyRowChanged("resources", resources, "|CNC Router|", {});

    picked = "Take Customer Order";
    DiagramSymbol *order = place("Process", 800, 2400);
    show(order, MapGenerator::ProcessCustomers);
    DiagramLink *greenacre = linkBetween("Greenacre Garden Centres", "Take Customer Order");
    ASSERT_TRUE(greenacre);
    const QStringList links = rows("process_customer");
    clickLink(greenacre);
    auto *status = child<frmCustStatus>();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->topProcess(), top);
    EXPECT_EQ(status->processName(), "Take Customer Order");
    EXPECT_EQ(status->txtProcess->text(), "Take Customer Order");
    EXPECT_EQ(status->txtServiceDelivered->text(), "Weekly order schedule confirmed by e-mail.");
    ASSERT_TRUE(status->editView());
    status->txtServiceDelivered->setText("Orders confirmed by telephone.");
    ASSERT_TRUE(status->saveView());
    expectOnlyRowChanged("process_customer", links, "|Take Customer Order|Greenacre Garden Centres|",
                         "|Orders confirmed by telephone.|");
}

// Each record of the sample placed on the map with every "Show My" command of its pop-up menu run,
// then saved twice: no row is added or deleted and no key changes. The only messages are the links
// the model cannot hold (a process drawn into its department, say), which leave the drawing.
// Two users: the map shows a KPI's child KPIs and a department's children; another copy then
// removes one child KPI, renames one child department and marks the link row to another child KPI
// deleted. The user saves: the three are reported by their drawn names; no KPI or department is
// added again, no link row is added or revived, and no link to what is gone is written.
TEST_F(MapSampleTest, WhatAnotherUserChangedSinceTheDrawingIsReportedNotWritten)
{
    StrategyMapDrawing::setPicker([](const QString &kind, const QString &) {
        return kind == QLatin1String("kpis") ? kMargin : QStringLiteral("Production");
    });
    WindowRegistry::runMenuCommand("mnuStategyMaps");
    map = child<frmBuildOrgFromKPIs>();
    ASSERT_TRUE(map);
    DiagramSymbol *margin = place("KPI Economic", 800, 400);
    ASSERT_EQ(margin->text(), kMargin);
    show(margin, MapGenerator::ChildKpis);
    DiagramSymbol *production = place("Generic Rectangle", 2400, 1600);
    ASSERT_EQ(production->text(), "Production");
    show(production, MapGenerator::DeptChildren);
    const QString yield = "Timber Yield per Cubic Metre";
    for (const QString &drawn : {QString("Debtor Days"), yield, QString("Workshop Joinery")})
        ASSERT_TRUE(map->map()->symbolExists(drawn)) << qPrintable(drawn);
    Database &db = *session().dbModel;
    {
        Database other(db.path(), Database::OpenMode::ReadWrite);
        ASSERT_EQ(other.exec("DELETE FROM kpis WHERE Name = 'Debtor Days'"), 1);
        ASSERT_EQ(other.exec("UPDATE departments SET dept_title = 'Joinery' WHERE dept_title = 'Workshop Joinery'"), 1);
        ASSERT_EQ(other.exec("UPDATE kpi_link SET recstate = 'D' WHERE parent_kpi = ? AND child_kpi = ?",
                             {kMargin, yield}),
                  1);
    }
    const QStringList kpiLinks = rows("kpi_link");
    const QStringList structure = rows("tblorganisationstructure");
    msgs.clear();
    QTest::mouseClick(map->button("cmdfrmIndOrgSave"), Qt::LeftButton);
    EXPECT_EQ(msgs.titledTexts(),
              QStringList{"The Travonel: Another user has renamed or removed Debtor Days, Workshop Joinery, the link "
                          "from "
                          + kMargin + " to " + yield + " since the map was drawn: not saved."});
    EXPECT_EQ(model("SELECT count(*) FROM kpis WHERE Name = 'Debtor Days'"), "0");
    EXPECT_EQ(model("SELECT count(*) FROM departments WHERE dept_title = 'Workshop Joinery'"), "0");
    EXPECT_EQ(rows("kpi_link"), kpiLinks) << "no link row added or revived";
    EXPECT_EQ(rows("tblorganisationstructure"), structure);
}

// Two users: this user draws Gross Margin and Debtor Days by hand with the link between them and
// saves. Another copy then marks that link's row deleted: the next save tells and leaves it so.
// Another copy then removes Debtor Days: the next save tells and adds no KPI again.
TEST_F(MapSampleTest, WhatASaveWroteIsCheckedAgainstAnotherUserAtTheNextSave)
{
    QStringList picks = {kMargin, QStringLiteral("Debtor Days")};
    StrategyMapDrawing::setPicker([&](const QString &, const QString &) { return picks.takeFirst(); });
    WindowRegistry::runMenuCommand("mnuStategyMaps");
    map = child<frmBuildOrgFromKPIs>();
    ASSERT_TRUE(map);
    DiagramSymbol *margin = place("KPI Economic", 400, 400);
    DiagramSymbol *debtors = place("KPI Efficient", 400, 800);
    ASSERT_EQ(margin->text(), kMargin);
    ASSERT_EQ(debtors->text(), "Debtor Days");
    drawLink(margin, debtors);
    ASSERT_TRUE(linkBetween(kMargin, "Debtor Days"));
    Database &db = *session().dbModel;
    const QString linkRow = "SELECT recstate FROM kpi_link WHERE parent_kpi = '" + kMargin
                            + "' AND child_kpi = 'Debtor Days'";
    const auto save = [&] {
        msgs.clear();
        QTest::mouseClick(map->button("cmdfrmIndOrgSave"), Qt::LeftButton);
        return msgs.titledTexts();
    };
    EXPECT_EQ(save(), QStringList());
    ASSERT_EQ(model(linkRow), ".");

    const int audits = db.scalar("SELECT count(*) FROM tblAuditTrail").toInt();
    {
        Database other(db.path(), Database::OpenMode::ReadWrite);
        ASSERT_EQ(other.exec("UPDATE kpi_link SET recstate = 'D' WHERE parent_kpi = ? AND child_kpi = 'Debtor Days'",
                             {kMargin}),
                  1);
    }
    EXPECT_EQ(save(), QStringList{"The Travonel: Another user has renamed or removed the link from " + kMargin
                                  + " to Debtor Days since the map was drawn: not saved."});
    EXPECT_EQ(model(linkRow), "D");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM tblAuditTrail").toInt(), audits) << "no Add written";

    {
        Database other(db.path(), Database::OpenMode::ReadWrite);
        ASSERT_EQ(other.exec("DELETE FROM kpis WHERE Name = 'Debtor Days'"), 1);
    }
    EXPECT_EQ(save(), QStringList{"The Travonel: Another user has renamed or removed Debtor Days since the map was "
                                  "drawn: not saved."});
    EXPECT_EQ(model("SELECT count(*) FROM kpis WHERE Name = 'Debtor Days'"), "0");
    EXPECT_EQ(model(linkRow), "D");
}

// Two users, and the rows a map writer finds or adds beside the drawn ones: the objective of a
// process placed with "Processes are Objectives" ticked, the sub-processes an objective's link or
// a department's ownership writes to. This user saves; another copy then marks one of those rows
// deleted or removes it; the next save tells by name and leaves it so. One live when the map drew
// the process counts as one the save wrote: another copy's change before the first save is kept.
TEST_F(MapSampleTest, TheRowsASaveWroteBesideTheDrawnOnesAreCheckedAgainstAnotherUser)
{
    const QString top = QStringLiteral("Make and Deliver Garden Furniture");
    const QString inspect = QStringLiteral("Inspect and Pack");
    const QString objectiveRow = "SELECT group_concat(recstate) FROM objectives WHERE objective_name = '" + kCut + "'";
    const QString inspectRow = "SELECT recstate FROM process WHERE process_name = '" + inspect + "'";
    enum Drawn { ProcessPlaced, ProcessDrawnFromItsDepartment, ObjectiveLinked, DepartmentLinked };
    const struct
    {
        const char *name;
        Drawn drawn;
        const char *box; // the check box ticked
        QString otherCopy;
        QString row; // what the other copy changed, as it stands after the save
        QString after;
        QString told;
    } cases[] = {
        {"the process's objective marked deleted", ProcessPlaced, "chkObjectives",
         "UPDATE objectives SET recstate = 'D' WHERE objective_name = '" + kCut + "'", objectiveRow, "D",
         "the objective " + kCut},
        {"the process's objective removed", ProcessPlaced, "chkObjectives",
         "DELETE FROM objectives WHERE objective_name = '" + kCut + "'", objectiveRow, "", "the objective " + kCut},
        {"the objective of a process drawn from the model, marked deleted before the first save",
         ProcessDrawnFromItsDepartment, "chkObjectives",
         "UPDATE objectives SET recstate = 'D' WHERE objective_name = '" + kCut + "'", objectiveRow, "D",
         "the objective " + kCut},
        {"a sub-process the objective's link wrote to, marked deleted", ObjectiveLinked, nullptr,
         "UPDATE process SET recstate = 'D' WHERE process_name = '" + inspect + "'", inspectRow, "D",
         "the process " + inspect},
        {"a sub-process the department took over, marked deleted", DepartmentLinked, "chkProcessdept",
         "UPDATE process SET recstate = 'D' WHERE process_name = '" + inspect + "'", inspectRow, "D",
         "the process " + inspect},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList picks;
        StrategyMapDrawing::setPicker([&](const QString &, const QString &) { return picks.takeFirst(); });
        WindowRegistry::runMenuCommand("mnuStategyMaps");
        map = child<frmBuildOrgFromKPIs>();
        ASSERT_TRUE(map);
        if (c.box)
            QTest::mouseClick(map->findChild<QCheckBox *>(c.box), Qt::LeftButton);
        Database &db = *session().dbModel;
        db.exec("DELETE FROM objectives WHERE objective_name = ?", {kCut});
        const auto otherCopy = [&](const QString &sql) {
            Database other(db.path(), Database::OpenMode::ReadWrite);
            ASSERT_GE(other.exec(sql), 1) << qPrintable(sql);
        };
        const auto save = [&] {
            msgs.clear();
            QTest::mouseClick(map->button("cmdfrmIndOrgSave"), Qt::LeftButton);
            return msgs.titledTexts();
        };
        switch (c.drawn) {
        case ProcessPlaced:
            picks = {kCut};
            ASSERT_EQ(place("Process", 400, 400)->text(), kCut);
            break;
        case ProcessDrawnFromItsDepartment: {
            otherCopy("INSERT INTO objectives (objective_name, recstate) VALUES ('" + kCut + "', '.')");
            picks = {QStringLiteral("Workshop Joinery")};
            DiagramSymbol *joinery = place("Generic Rectangle", 400, 400);
            show(joinery, MapGenerator::DeptProcesses);
            ASSERT_TRUE(map->map()->symbolExists(kCut));
            break;
        }
        case ObjectiveLinked:
        case DepartmentLinked: {
            picks = {c.drawn == ObjectiveLinked ? QStringLiteral("Reduce Timber Waste") : QStringLiteral("Production"),
                     top};
            DiagramSymbol *from = place(c.drawn == ObjectiveLinked ? "Objective" : "Generic Rectangle", 400, 400);
            DiagramSymbol *process = place("Process", 400, 800);
            drawLink(from, process);
            ASSERT_TRUE(linkBetween(from->text(), top));
            break;
        }
        }
        if (c.drawn != ProcessDrawnFromItsDepartment) {
            EXPECT_EQ(save(), QStringList());
            otherCopy(c.otherCopy);
        } else {
            otherCopy(c.otherCopy);
        }
        // (A process drawn into its department also brings the link the model cannot hold.)
        const QStringList told{"The Travonel: Another user has renamed or removed " + c.told
                               + " since the map was drawn: not saved."};
        EXPECT_TRUE(save().endsWith(told.first()));
        EXPECT_EQ(model(c.row), c.after);
        EXPECT_EQ(save(), told) << "left so at every save";
        EXPECT_EQ(model(c.row), c.after);
        msgs.setDefaultAnswer(AnswerNo); // the drawing is not saved again on the way out
        area->closeAllSubWindows();
        msgs.setDefaultAnswer(AnswerOk);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        otherCopy(QStringLiteral("UPDATE process SET recstate = '.' WHERE process_name = '") + inspect + "'");
    }
}

TEST_F(MapSampleTest, UnchangedSavesOfEveryRecordsLinksAddAndDeleteNothing)
{
    struct Kind
    {
        const char *records; // title and symbol class of each live record
        const char *menu;
        QStringList items;
    };
    const Kind kinds[] = {
        {"SELECT dept_title, iif(layer_desc = 'Supplier', 'Supplier', 'Generic Rectangle') FROM departments",
         "mnuStrategyDepartmentLinks",
         {"mnuStrategyLinks", "mnuStrategyDeptObjectiveLinks", "mnuStrategyDeptProcess", "mnuStrategyDeptIndicators"}},
        // The sample's perspectives are titled by their key words.
        {"SELECT Name, 'KPI ' || quadrant FROM kpis",
         "mnuStrategyKPILinks",
         {"mnuStrategyIndicatorDeptLinks", "mnuStrategyIndicatorProcessLinks", "mnuStrategyIndicatorResourceLinks",
          "mnuStrategyIndicatorToIndicatorLinks"}},
        {"SELECT objective_name, 'Objective' FROM objectives",
         "mnuStrategyObjectiveLinks",
         {"mnuStrategyObjectiveDept", "mnuStrategyObjectiveProcesses"}},
        {"SELECT DISTINCT process_name, 'Process' FROM process",
         "mnuStrategyProcessLinks",
         {"mnuStrategyProcessResources", "mnuStrategyProcessCustomers", "mnuStrategyProcessPerformanceMeasures",
          "mnuStrategyProcessSuppliers", "mnuStrategyProcessorganisationLinks"}},
        {"SELECT customer, 'Customer' FROM customer", "mnuStrategyCustomerLinks", {"mnuStrategyCustomerProcesses"}},
        {"SELECT res_desc, 'Resource' FROM resources",
         "mnuStrategyResourceLinks",
         {"mnuStrategyResourceIndicators", "mnuStrategyReourceProcesses"}},
    };
    Database &db = *session().dbModel;
    const QStringList before = rowsAndKeys(db);
    QString picked;
    StrategyMapDrawing::setPicker([&picked](const QString &, const QString &) { return picked; });
    WindowRegistry::runMenuCommand("mnuStategyMaps");
    map = child<frmBuildOrgFromKPIs>();
    ASSERT_TRUE(map);
    for (const Kind &kind : kinds) {
        const QList<QVariantList> records = db.rows(QString(kind.records) + " WHERE recstate <> 'D' ORDER BY 1");
        ASSERT_FALSE(records.isEmpty()) << kind.records;
        int drawnOfKind = 0;
        for (const QVariantList &r : records) {
            picked = r.at(0).toString();
            SCOPED_TRACE((r.at(1).toString() + ": " + picked).toStdString());
            map->clearMap();
            DiagramSymbol *main = place(r.at(1).toString(), 2400, 1600);
            ASSERT_EQ(main->text(), picked);
            // Each item from the pop-up menu a right double click on the symbol opens.
            for (const QString &item : kind.items) {
                setPopupHandler([this, &kind, item](QMenu *menu, QWidget *) {
                    EXPECT_EQ(menu->objectName(), kind.menu);
                    menus->action(item)->trigger();
                });
                map->map()->deselectAll();
                main->setSelected(true);
                map->drawing().EntityClick(DiagramRightDoubleClick);
            }
            setPopupHandler({});
            const int drawn = map->map()->linkCount();
            drawnOfKind += drawn;
            int reported = 0;
            for (int save = 0; save < 2; ++save) {
                msgs.clear();
                QTest::mouseClick(map->button("cmdfrmIndOrgSave"), Qt::LeftButton);
                for (const SeenMessage &m : msgs.seen()) {
                    EXPECT_TRUE(m.text.startsWith("The link from ") && m.text.contains(picked)
                                && m.text.endsWith(" is currently not supported and will be deleted!"))
                        << m.text.toStdString();
                }
                reported += msgs.seen().size();
                EXPECT_EQ(dumpChanges(before, rowsAndKeys(db)), QStringList());
                EXPECT_EQ(map->map()->linkCount(), drawn - reported);
            }
        }
        EXPECT_GT(drawnOfKind, 0) << kind.menu;
    }
}

} // namespace zerv::test
