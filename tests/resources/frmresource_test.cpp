/*
 * Drives frmResource and the windows it opens (tasking, print chooser, score card) on a freshly
 * written sample model, and checks the screen, the tables, the messages and the audit trail. A
 * test brings up a resource with show(), makes the tab it needs current, then acts through
 * methods, buttons, keys or grid signals. Rows are often changed behind the window by SQL, so the
 * window has to move or be rebuilt before it shows them. Tests that open other windows call
 * RegisterResourceCommands first, find the window among the top-level widgets and delete it
 * themselves. Menu and module calls are caught by recorders in place of the real ones.
 */
#include "resourcefixture.h"

#include "forms/controls.h"
#include "forms/popupmenus.h"
#include "forms/windowregistry.h"
#include "model/samplemodel.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramsymbol.h"
#include "platform/grid.h"
#include "processes/processstore.h"
#include "resources/frmresource.h"
#include "resources/frmresourceprint.h"
#include "resources/frmresourcescorecard.h"
#include "resources/frmresourcetask.h"
#include "resources/resourceregistration.h"
#include "resources/resourcestore.h"
#include "support/modulesfake.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

using namespace zerv;
using namespace zerv::test;

namespace {

// Finds the first top-level widget that is a T, or null. The caller has to delete what it gets: a
// window left open would be found by a later call and spoil the checks that none was opened.
template<typename T>
T *openedWindow()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<T *>(top))
            return found;
    return nullptr;
}

// The window on the sample model.
struct FrmResourceTest : OpenModelFixture
{
    void SetUp() override
    {
        OpenModelFixture::SetUp();
        // The session leaves the base fixture's database before the sample file is written and
        // opened, and the window is loaded last so that it reads the sample.
        session().closeDatabase();
        path = folder.filePath("sample.mdb");
        writeSampleModel(path);
        session().openDatabase(path);
        // Adding and editing depend on this right; the tests of a read-only model take it away
        // again.
        session().setEditAllowed(true);
        w = std::make_unique<frmResource>();
        w->load();
    }
    void TearDown() override
    {
        // The window goes first, while the session it reads from is still open.
        w.reset();
        OpenModelFixture::TearDown();
    }
    // Walks from the first record to the one titled so. The 100 steps bound the walk, so a missing
    // title ends in a failed check and not in an endless loop. The ASSERT leaves this helper only,
    // not the calling test.
    void show(const QString &title)
    {
        w->moveFirst();
        for (int i = 0; i < 100 && w->txtResResDesc->text() != title; ++i)
            w->moveNext();
        ASSERT_EQ(w->txtResResDesc->text(), title);
    }
    // Compares with the record's column and not with the title box, because a null title has to be
    // told from an empty one: both turn into an empty string as text.
    bool shownIs(const QVariant &title)
    {
        const QVariant shown = w->shownRecord().value("res_desc");
        return title.isNull() ? shown.isNull() : !shown.isNull() && shown.toString() == title.toString();
    }
    // Gives the column from the top row down, so an index found in the result is also the grid's
    // row. A text that is not there gives -1, hence the ASSERT_GE after such searches.
    QStringList column(Grid *grid, int col)
    {
        QStringList out;
        for (int r = 0; r < grid->rows(); ++r)
            out << grid->item(r, col)->text();
        return out;
    }

    // Held by pointer so that a test can drop the loaded window, change the tables and load a new
    // one.
    std::unique_ptr<frmResource> w;
};

TEST_F(FrmResourceTest, ShowsTheSampleResourcesWithTheirLists)
{
    show("Master Joiner");
    EXPECT_TRUE(w->windowTitle().startsWith("Resource Profile: Master Joiner"));
    w->tabfrmDeptSupp->setCurrentIndex(frmResource::Tasks);
    EXPECT_TRUE(column(w->grdResourceTaskList, 2).contains("Cut and Machine Timber"));
    w->tabfrmDeptSupp->setCurrentIndex(frmResource::Personnel);
    EXPECT_TRUE(column(w->grdKP, 1).contains("Hartley"));
    w->tabfrmDeptSupp->setCurrentIndex(frmResource::Departments);
    EXPECT_TRUE(column(w->grdDepartments, 0).contains("Workshop Joinery"));
    // The KPI list is checked on another resource, a material that has the KPI in the sample.
    show("FSC Oak Boards");
    w->tabfrmDeptSupp->setCurrentIndex(frmResource::Kpis);
    EXPECT_TRUE(column(w->grdResourceIndicator, 0).contains("Timber Yield per Cubic Metre"));
}

// Tab on the costs tab goes down the costs, then down the availability beside them.
TEST_F(FrmResourceTest, TabGoesDownTheCostsThenTheAvailability)
{
    show("Master Joiner");
    ASSERT_TRUE(w->editRecord());
    w->tabfrmDeptSupp->setCurrentIndex(frmResource::Costs);
    w->show();
    w->activateWindow();
    // Qt reports a focus widget only for an active window, so the test cannot go on before this
    // one is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->curValueEach->setFocus();
    QStringList reached;
    for (int i = 0; i < 7; ++i) {
        QWidget *from = QApplication::focusWidget();
        ASSERT_TRUE(from);
        QTest::keyClick(from, Qt::Key_Tab);
        QWidget *at = QApplication::focusWidget();
        // The focus may sit on an unnamed part inside a control, so the nearest named ancestor
        // stands for it.
        while (at && at->objectName().isEmpty())
            at = at->parentWidget();
        reached << (at ? at->objectName() : QString());
    }
    EXPECT_EQ(reached, QStringList({"curResidualValue", "curDepreciation", "pvnServiceLife", "curCapitation",
                                    "curMaintenance", "pvnDaysPerWeek", "PVNWeeksPerYear"}));
}

// The figures of the sample's tasks add up on screen: the resource's task list costs the allocated
// time as the tasking window costs it for one resource, at the unrounded cost per minute, rounded
// once; the tasking window's total is the count times the single cost it shows; the cycle cost of
// the top process is the sum of those totals.
TEST_F(FrmResourceTest, TaskFiguresAddUpAsShown)
{
    // 4,800 minutes of the Furniture Designer at 0.347826... a minute (0.3478 shown).
    show("Furniture Designer");
    w->tabfrmDeptSupp->setCurrentIndex(frmResource::Costs);
    EXPECT_EQ(w->PVminute->text(), "£0.3478");
    w->tabfrmDeptSupp->setCurrentIndex(frmResource::Tasks);
    // The £0.3478 on screen would give 4,800 x 0.3478 = £1,669.44; the unrounded cost per minute
    // gives £1,669.57.
    EXPECT_EQ(column(w->grdResourceTaskList, 7), QStringList{"£1,669.57"});
    EXPECT_EQ(w->pvcWorkLoad->value(), 1669.57);

    // 7 minutes of 3 CNC Routers at 0.0582 a minute (6,700 a year over 115,200 minutes).
    const QString top = "Make and Deliver Garden Furniture";
    const QString process = "Cut and Machine Timber";
    db().exec("UPDATE process_resource SET AllocatedTime = 7, numberthisprocess = 3 WHERE res_desc = 'CNC Router'");
    frmResourceTask task;
    // The keys choose the task, as top process, process and resource, so they are set before load.
    task.setKeys({top, process, "CNC Router"});
    task.load();
    // 6,700 / 115,200 x 7 is about 0.4071, rounded to 0.41 for one router; the total then
    // multiplies the rounded figure, 3 x 0.41 = 1.23.
    EXPECT_DOUBLE_EQ(task.pvcEmploymentCost->value(), 0.41);
    EXPECT_DOUBLE_EQ(task.PVCTotalResourceCost->value(), 1.23); // not the 1.22 of 3 x 0.4071

    // Two Master Joiners for 960 minutes each; that task and the routers' left alone on the model.
    frmResourceTask joiners;
    joiners.setKeys({top, process, "Master Joiner"});
    joiners.load();
    EXPECT_DOUBLE_EQ(joiners.pvcEmploymentCost->value(), 295.65);
    EXPECT_DOUBLE_EQ(joiners.PVCTotalResourceCost->value(), 591.30);
    // The other tasks are flagged deleted so that just two totals are left to add: 591.30 + 1.23 =
    // 592.53.
    db().exec("UPDATE process_resource SET recstate = 'D' WHERE NOT (process_name = ? AND res_desc IN "
              "('Master Joiner', 'CNC Router'))",
              {process});
    EXPECT_EQ(ProcessStore::cycleCost(top), 592.53);
    // The joiners' list costs their time as the tasking window does for one of them.
    show("Master Joiner");
    w->tabfrmDeptSupp->setCurrentIndex(frmResource::Tasks);
    const int row = int(column(w->grdResourceTaskList, 2).indexOf(process));
    ASSERT_GE(row, 0);
    // The list shows the cost of one joiner, not the 591.30 of both.
    EXPECT_EQ(w->grdResourceTaskList->item(row, 7)->text(), "£295.65");
}

// 2 hours at 23.4375 an hour (45,000 a year over 115,200 minutes) cost 46.875: one rounding gives
// the tasking window and the task list the same 46.88, however the cost per minute is rounded in
// the file; a task saved in the tasking window shows in the list at once.
TEST_F(FrmResourceTest, ATaskCostsTheSameInTheTaskListAndShowsThereWhenSaved)
{
    RegisterResourceCommands();
    // Money is stored times 10,000, so 450000000 is 45,000 and 3906 is 0.3906. Worked from that
    // rounded cost, 120 minutes would come to 46.872 and show as 46.87, so the expected 46.88
    // proves that the unrounded cost is used.
    db().exec("UPDATE resources SET maintenance = 0, usagecapitation = 450000000, availabletime = 115200, "
              "costperminute = 3906 WHERE res_desc = 'CNC Router'");
    // The task starts without a time, which the list shows as 0 hours, so the 2 checked at the end
    // can only come from the save.
    db().exec("UPDATE process_resource SET AllocatedTime = NULL, numberthisprocess = 1 WHERE res_desc = 'CNC Router' "
              "AND process_name = 'Cut and Machine Timber'");
    show("CNC Router");
    w->tabfrmDeptSupp->setCurrentIndex(frmResource::Tasks);
    const int row = int(column(w->grdResourceTaskList, 2).indexOf("Cut and Machine Timber"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(w->grdResourceTaskList->item(row, 5)->text(), "0");
    emit w->grdResourceTaskList->gridClick(row, 2);
    std::unique_ptr<frmResourceTask> task(openedWindow<frmResourceTask>());
    ASSERT_NE(task, nullptr);
    task->findChild<QAbstractButton *>("cmdEdit")->click();
    // Selecting the whole text makes the typed 2 replace it, and Tab then takes the focus out of
    // the box as a user would before saving.
    QTest::keyClick(task->pvnBalanceHours, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(task->pvnBalanceHours, "2");
    QTest::keyClick(task->pvnBalanceHours, Qt::Key_Tab);
    task->findChild<QAbstractButton *>("cmdSave")->click();
    // 45,000 / 115,200 x 120 = 46.875, rounded once to 46.88.
    EXPECT_EQ(task->pvcEmploymentCost->text(), "£46.88");
    EXPECT_EQ(db().scalar("SELECT processresourcecost FROM process_resource WHERE res_desc = 'CNC Router' "
                          "AND process_name = 'Cut and Machine Timber'")
                  .toLongLong(),
              468800);
    // Neither a move nor a change of tab comes before this, so the save itself has to refresh the
    // open list.
    EXPECT_EQ(w->grdResourceTaskList->item(row, 5)->text(), "2");
    EXPECT_EQ(w->grdResourceTaskList->item(row, 7)->text(), "£46.88");
}

TEST_F(FrmResourceTest, ListClicksPopUpTheDepartmentAndKpiMenus)
{
    QMenu entity, kpis;
    entity.setObjectName("mnuEntity");
    kpis.setObjectName("mnuKPIS");
    // The finder hands out the two local menus by name, and the handler notes the name of the menu
    // it is given. Both refer to locals and are emptied at the end of the test.
    setMainMenuFinder([&](const QString &name) {
        return name == "mnuEntity" ? &entity : name == "mnuKPIS" ? &kpis : nullptr;
    });
    QStringList popped;
    setPopupHandler([&popped](QMenu *m, QWidget *) { popped << m->objectName(); });
    show("Master Joiner");
    w->tabfrmDeptSupp->setCurrentIndex(frmResource::Departments);
    emit w->grdDepartments->gridClick(0, 0);
    // The click moves the session's department recordset to the clicked row, which the menu's
    // commands can then work on.
    EXPECT_EQ(session().rsDepartments.text("dept_title"), w->grdDepartments->item(0, 0)->text());
    show("FSC Oak Boards");
    w->tabfrmDeptSupp->setCurrentIndex(frmResource::Kpis);
    emit w->grdResourceIndicator->gridClick(0, 1);
    EXPECT_EQ(popped, (QStringList{"mnuEntity", "mnuKPIS"}));
    setPopupHandler({});
    setMainMenuFinder({});
}

TEST_F(FrmResourceTest, AddsEditsRenamesAndDeletes)
{
    const int before = count("SELECT count(*) FROM resources");
    ASSERT_TRUE(w->addRecord());
    w->txtResResDesc->setText("Spindle Moulder");
    // 45.5 weeks x 4.5 days x 7.25 hours = 1,484.4375 hours a year, the divisor of the cost per
    // hour checked below.
    w->PVNWeeksPerYear->setValue(45.5);
    w->pvnDaysPerWeek->setValue(4.5);
    w->pvnHoursPerDay->setValue(7.25);
    w->curMaintenance->setValue(100000);
    w->curCapitation->setValue(0);
    ASSERT_TRUE(w->saveRecord());
    EXPECT_EQ(count("SELECT count(*) FROM resources"), before + 1);
    // 100,000 / 1,484.4375 = 67.366, kept as 67.37. The capitation is 0 and adds nothing.
    EXPECT_DOUBLE_EQ(ResourceStore::readResource(ResourceStore::findResource("Spindle Moulder"))
                         ->value("costperhour")
                         .toDouble(),
                     67.37);
    EXPECT_EQ(w->txtResResDesc->text(), "Spindle Moulder");
    EXPECT_EQ(w->state(), RecordWindow::State::Browse);

    // Rename the shown resource: its links follow.
    show("Master Joiner");
    ASSERT_TRUE(w->editRecord());
    w->txtResResDesc->setText("Lead Joiner");
    ASSERT_TRUE(w->saveRecord());
    EXPECT_EQ(count("SELECT count(*) FROM process_resource WHERE res_desc = 'Master Joiner'"), 0);
    EXPECT_GT(count("SELECT count(*) FROM process_resource WHERE res_desc = 'Lead Joiner'"), 0);
    EXPECT_GT(count("SELECT count(*) FROM member WHERE res_desc = 'Lead Joiner'"), 0);

    // Delete purges the resource shown, not the title typed over it.
    w->txtResResDesc->setText("FSC Oak Boards");
    msgs.answer(AnswerYes);
    // The row is gone from the table afterwards, although the audit trail calls the step FlagDel.
    ASSERT_TRUE(w->deleteShownRecord());
    EXPECT_EQ(count("SELECT count(*) FROM resources WHERE res_desc = 'Lead Joiner'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM resources WHERE res_desc = 'FSC Oak Boards'"), 1);
    // The edit is logged under the new title, not under the one it replaced.
    const QStringList trail = audit();
    EXPECT_TRUE(trail.contains("Add Spindle Moulder"));
    EXPECT_TRUE(trail.contains("Edit Lead Joiner"));
    EXPECT_TRUE(trail.contains("FlagDel Lead Joiner"));
}

// The straight-line depreciation of the figures typed is worked out whenever it can be (a residual
// value of 0, a fractional life); where it cannot, the figure the user types is shown and stored.
TEST_F(FrmResourceTest, TheDepreciationIsWorkedOutWheneverItCanBeAndTypedWhereItCannot)
{
    // Each case holds the three figures typed, then the depreciation expected in the box and in
    // the table. The first three are (value - residual) / life: 10,000 / 5 = 2,000, 9,000 / 2.5 =
    // 3,600 and 9,000 / 0.4 = 22,500. The last two keep the 25,000 typed.
    const struct
    {
        const char *value, *residual, *life;
        const char *shown;
        double stored;
    } cases[] = {
        {"10,000", "0", "5", "£2,000.00", 2000},
        {"10,000", "1,000", "2.5", "£3,600.00", 3600},
        {"10,000", "1,000", "0.4", "£22,500.00", 22500},
        {"250,000", "250,000", "0", "£25,000.00", 25000}, // nothing to lose over no life
        {"0", "1,000", "5", "£25,000.00", 25000},         // no value each
    };
    // Types over the whole content of a box with real key events, so that the window's own
    // handling of typing and of leaving a box runs, which a plain setText could pass by.
    const auto type = [](QWidget *box, const char *text) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::fromUtf8(text));
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.value) + " " + c.residual + " " + c.life);
        // Puts the row back to one start for each case: 5,000 each, 1,000 residual, 4 years. Its
        // own depreciation would be 1,000, which no case expects, so a figure left from the start
        // would show up as a failure.
        db().exec("UPDATE resources SET valueeach = 50000000, residualvalue = 10000000, servicelife = 4, "
                  "depreciation = 0 WHERE res_desc = 'Master Joiner'");
        // Going to another resource and back makes the window read the row just changed by SQL.
        show("FSC Oak Boards");
        show("Master Joiner");
        w->button("cmdEdit")->click();
        ASSERT_TRUE(w->isEditing());
        w->tabfrmDeptSupp->setCurrentIndex(frmResource::Costs);
        type(w->curValueEach, c.value);
        type(w->curResidualValue, c.residual);
        type(w->pvnServiceLife, c.life);
        // Typed in every case: where the depreciation can be worked out, this figure has to give
        // way to it.
        type(w->curDepreciation, "25000");
        w->button("cmdSave")->click();
        EXPECT_FALSE(w->isEditing());
        EXPECT_EQ(w->curDepreciation->text(), c.shown);
        // The column holds the amount times 10,000.
        EXPECT_DOUBLE_EQ(db().scalar("SELECT depreciation FROM resources WHERE res_desc = 'Master Joiner'").toDouble()
                             / 10000,
                         c.stored);
    }
}

// In Arabic the task list shows its figures and dates in the digits the window's boxes show.
TEST_F(FrmResourceTest, TheTaskListShowsTheDigitsOfTheBoxesBesideIt)
{
    // A user of that locale: the program and its windows write figures in it.
    const QLocale arabic(QLocale::Arabic, QLocale::SaudiArabia);
    // Set before show() fills the boxes and the list, so that both are written in this locale.
    QLocale::setDefault(arabic);
    w->setLocale(arabic);
    show("CNC Router");
    w->tabfrmDeptSupp->setCurrentIndex(frmResource::Tasks);
    Grid *grid = w->grdResourceTaskList;
    // Without rows the loops below would check nothing and pass.
    ASSERT_GT(grid->rows(), 0);
    static const QRegularExpression western(QStringLiteral("[0-9]"));
    // The range holds the ten Arabic-Indic digits.
    static const QRegularExpression arabicDigit(QStringLiteral("[\u0660-\u0669]"));
    // The box is checked first, since the list is meant to match it.
    EXPECT_TRUE(w->pvnWorkLoad->text().contains(arabicDigit)) << w->pvnWorkLoad->text().toStdString();
    for (int r = 0; r < grid->rows(); ++r) {
        for (int c = 3; c <= 7; ++c) { // the effective date, days, hours, minutes and cost
            const QString shown = grid->shownText(r, c);
            EXPECT_FALSE(shown.contains(western)) << grid->heading(c).toStdString() << ": " << shown.toStdString();
            EXPECT_TRUE(shown.contains(arabicDigit)) << grid->heading(c).toStdString() << ": " << shown.toStdString();
        }
    }
    // The default locale is shared by the whole process and would reach the tests that run after
    // this one.
    QLocale::setDefault(QLocale::system());
}

TEST_F(FrmResourceTest, DeleteAnsweredNoKeepsTheResource)
{
    show("Master Joiner");
    // The question comes up inside deleteShownRecord, so its answer has to be waiting.
    msgs.answer(AnswerNo);
    EXPECT_FALSE(w->deleteShownRecord());
    EXPECT_EQ(count("SELECT count(*) FROM resources WHERE res_desc = 'Master Joiner'"), 1);
}

TEST_F(FrmResourceTest, RefusedAddsStayInAddModeWithTheTypedValues)
{
    const int before = count("SELECT count(*) FROM resources");
    // The first title is held already in another case; the other two are marks that are refused as
    // titles.
    for (const char *title : {"master joiner", "?", "."}) {
        // addRecord runs only on the first pass: a refused save leaves the window editing, and the
        // later passes type into the same add.
        ASSERT_TRUE(w->isEditing() || w->addRecord());
        w->txtResResDesc->setText(title);
        w->txtQualifications->setText("Typed");
        EXPECT_FALSE(w->saveRecord()) << title;
        EXPECT_EQ(w->state(), RecordWindow::State::Add) << title;
        EXPECT_EQ(w->txtQualifications->text(), "Typed");
    }
    EXPECT_EQ(count("SELECT count(*) FROM resources"), before);
    w->cancelEdit();
    EXPECT_EQ(w->state(), RecordWindow::State::Browse);
}

TEST_F(FrmResourceTest, ReadOnlyModelOffersNoAdd)
{
    session().setEditAllowed(false);
    EXPECT_FALSE(w->addRecord());
    EXPECT_FALSE(w->editRecord());
}

TEST_F(FrmResourceTest, CtrlHOpensTheResourceWindow)
{
    RegisterResourceCommands();
    // The registry builds the window from its name, and the caller deletes what it gets.
    QWidget *window = WindowRegistry::newWindow("frmResource");
    ASSERT_NE(window, nullptr);
    EXPECT_NE(qobject_cast<frmResource *>(window), nullptr);
    delete window;
}

TEST_F(FrmResourceTest, ReportOpensTheChooserForTheResourceShown)
{
    RegisterResourceCommands();
    show("Master Joiner");
    msgs.clear();
    w->button("cmdReport")->click();
    frmResourcePrint *chooser = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<frmResourcePrint *>(top))
            chooser = found;
    ASSERT_NE(chooser, nullptr);
    // The chooser is handed the title of the resource shown.
    EXPECT_EQ(chooser->txtDeptTitle1->text(), "Master Joiner");
    EXPECT_TRUE(msgs.seen().isEmpty());
    delete chooser;
}

TEST_F(FrmResourceTest, ModuleButtonsSayTheirModuleIsNotInstalled)
{
    // button() gives null for a button the window does not have, so the two below are checked for
    // null before they are clicked.
    EXPECT_EQ(w->button("cmdDashboard"), nullptr); // no soft measures library
    show("Master Joiner");
    msgs.clear();
    for (const char *name : {"cmdDocument", "cmdImage"}) {
        ASSERT_NE(w->button(name), nullptr) << name;
        w->button(name)->click();
    }
    EXPECT_EQ(msgs.titledTexts(), QStringList({"The Travonel: The document library module is not installed.",
                                               "The Travonel: The image library module is not installed."}));
}

TEST_F(FrmResourceTest, ScoreCardOnlyForAMeasurableResource)
{
    RegisterResourceCommands();
    show("Master Joiner");
    msgs.clear();
    // Changing the box without an edit or a save is enough to change the outcome: the button goes
    // by the box on screen.
    w->chkIsRawMaterial->setChecked(false);
    w->button("cmdZerv")->click();
    EXPECT_EQ(msgs.lastText(), "This resource is not flagged as measureable!");
    msgs.clear();
    w->chkIsRawMaterial->setChecked(true);
    w->button("cmdZerv")->click();
    EXPECT_NE(msgs.lastText(), "This resource is not flagged as measureable!");
    std::unique_ptr<frmResourceScoreCard> card(openedWindow<frmResourceScoreCard>());
    ASSERT_NE(card, nullptr);
    card->load();
    EXPECT_EQ(card->windowTitle(), "Travonel, Resource Scorecard Master Joiner");
}

} // namespace

namespace {

TEST_F(FrmResourceTest, CancelWritesItsAuditRow)
{
    show("Master Joiner");
    ASSERT_TRUE(w->editRecord());
    w->txtResResDesc->setText("Typed Over");
    w->button("cmdCancel")->click();
    EXPECT_EQ(w->txtResResDesc->text(), "Master Joiner");
    // One row is written, under the title typed when Cancel was pressed, while the box goes back
    // to the stored title.
    EXPECT_EQ(audit(), QStringList{"OpCancel Typed Over"});
}

TEST_F(FrmResourceTest, TaskGridOpensTheTaskOrSaysItIsMissing)
{
    RegisterResourceCommands();
    show("Master Joiner");
    w->tabfrmDeptSupp->setCurrentIndex(frmResource::Tasks);
    const int row = int(column(w->grdResourceTaskList, 2).indexOf("Cut and Machine Timber"));
    ASSERT_GE(row, 0);
    msgs.clear();
    emit w->grdResourceTaskList->gridClick(row, 2);
    std::unique_ptr<frmResourceTask> task(openedWindow<frmResourceTask>());
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->keys().process, "Cut and Machine Timber");
    EXPECT_EQ(task->keys().resource, "Master Joiner");
    EXPECT_EQ(task->txtResTitle->text(), "Master Joiner");
    // The allocated time is split over three boxes, any of which may be 0, so their sum is
    // checked.
    EXPECT_GT(task->pvnBalanceDays->value() + task->pvnBalanceHours->value() + task->pvnBalanceMinutes->value(), 0);
    EXPECT_GT(task->PVCTotalResourceCost->value(), 0);
    EXPECT_TRUE(msgs.seen().isEmpty());
    // This window has to be gone before the second click, or the check for null below would find
    // it.
    task.reset();

    // The task is moved to another process behind the window. The list still shows the old row, so
    // the click asks for a task that no longer exists.
    db().exec("UPDATE process_resource SET process_name = 'Elsewhere' WHERE process_name = 'Cut and Machine Timber' "
              "AND res_desc = 'Master Joiner'");
    emit w->grdResourceTaskList->gridClick(row, 2);
    EXPECT_EQ(openedWindow<frmResourceTask>(), nullptr);
    EXPECT_EQ(msgs.lastText(), "No data matches search criteria!");
}

// "Effective Date" runs the time planning module for the task's date, only when its library is in
// the program folder; the module the program cannot create ends the click quietly.
TEST_F(FrmResourceTest, EffectiveDateRunsTheTimePlanningModuleOnlyWhenInstalled)
{
    RecordingModules modules;
    modules.installed = {ModuleId::TimePlanning};
    TestProgramFolder program(folder.filePath("program"));
    show("Master Joiner");
    w->tabfrmDeptSupp->setCurrentIndex(frmResource::Tasks);
    ASSERT_GT(w->grdResourceTaskList->rows(), 0);
    // Taken from the list itself, since the module has to be given the date of the clicked row.
    const QString date = w->grdResourceTaskList->cell(0, 3).toString();
    msgs.clear();
    emit w->grdResourceTaskList->gridClick(0, 3);
    // The module could be created here, but without its library in the program folder it is not
    // even tried.
    EXPECT_TRUE(modules.calls.isEmpty());
    program.addFile("halvernTNTime.dll");
    emit w->grdResourceTaskList->gridClick(0, 3);
    // The order matters to the check: the date and the kind are set before the chart is shown.
    ASSERT_EQ(modules.calls.size(), 4);
    EXPECT_EQ(modules.calls.at(1), "time planning.SubjectDate=" + date);
    EXPECT_EQ(modules.calls.at(2), "time planning.SubjectKind=Process");
    EXPECT_EQ(modules.calls.at(3), "time planning.ShowChart");
    // The library file is still there but the module can no longer be created; unlike the document
    // and image buttons, this click gives no message.
    modules.installed.clear();
    emit w->grdResourceTaskList->gridClick(0, 3);
    EXPECT_TRUE(msgs.seen().isEmpty());
}

// While adding or editing the title is typed on the Description tab only.
TEST_F(FrmResourceTest, TitleBoxIsDisabledOnTheCostsAndCatalogueTabsWhileEditing)
{
    show("Master Joiner");
    ASSERT_TRUE(w->editRecord());
    // Tab 0 comes last, so the box has to be enabled again after being disabled and not merely be
    // left alone.
    for (int tab : {1, 2, 0}) {
        w->tabfrmDeptSupp->setCurrentIndex(tab);
        EXPECT_EQ(w->txtResResDesc->isEnabled(), tab == 0) << tab;
    }
    w->tabfrmDeptSupp->setCurrentIndex(2);
    // Cancel is pressed on tab 2, where the box is disabled: leaving the edit has to enable it
    // without a change of tab.
    w->cancelEdit();
    EXPECT_TRUE(w->txtResResDesc->isEnabled());
}

TEST_F(FrmResourceTest, CtrlPageDownOnTheDepartmentsPopsUpTheirMenu)
{
    QMenu entity;
    entity.setObjectName("mnuEntity");
    setMainMenuFinder([&](const QString &name) { return name == "mnuEntity" ? &entity : nullptr; });
    int popped = 0;
    setPopupHandler([&popped](QMenu *, QWidget *) { ++popped; });
    show("Master Joiner");
    w->tabfrmDeptSupp->setCurrentIndex(frmResource::Departments);
    w->grdDepartments->setCurrentCell(0, 0);
    // Ctrl has to be the only modifier: Page Down alone and with Shift and Ctrl both leave the
    // menu closed.
    emit w->grdDepartments->gridKeyPress(Qt::Key_PageDown, Qt::NoModifier);
    emit w->grdDepartments->gridKeyPress(Qt::Key_PageDown, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(popped, 0);
    emit w->grdDepartments->gridKeyPress(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(popped, 1);
    setPopupHandler({});
    setMainMenuFinder({});
}

TEST_F(FrmResourceTest, ReportRefusesAnUntitledResource)
{
    RegisterResourceCommands();
    const struct
    {
        QVariant title;
        const char *message;
    } cases[] = {
        {QVariant(), "The selected resource is not properly described, please enter a Resource Title"},
        {QString(" ? "), "The selected resource is not properly described!"},
    };
    for (const auto &c : cases) {
        // The first pass turns Master Joiner's title into null, so the second can no longer find
        // the row by name; the other two conditions pick it up again.
        db().exec("UPDATE resources SET res_desc = ? WHERE res_desc = 'Master Joiner' OR res_desc IS NULL "
                  "OR trim(res_desc) = '?'",
                  {c.title});
        w->moveFirst();
        // show() compares the text in the title box, which cannot tell a null title, so the walk
        // is repeated here on the record itself.
        for (int i = 0; i < 100 && !(shownIs(c.title)); ++i)
            w->moveNext();
        ASSERT_TRUE(shownIs(c.title));
        msgs.clear();
        w->button("cmdReport")->click();
        EXPECT_EQ(msgs.lastText(), c.message);
        // A refusal stops before the chooser is built, so none may be among the open windows.
        EXPECT_EQ(openedWindow<frmResourcePrint>(), nullptr);
    }
}

TEST_F(FrmResourceTest, ScoreCardDrawsTheSavedKpisAndSavesAPick)
{
    RegisterResourceCommands();
    // A further KPI measured on a process the resource works in.
    db().exec("INSERT INTO process_kpi (process_name, Name) SELECT process_name, (SELECT Name FROM kpis "
              "WHERE Name <> 'Timber Yield per Cubic Metre' AND recstate <> 'D' AND quadrant IS NOT NULL LIMIT 1) "
              "FROM process_resource WHERE res_desc = 'FSC Oak Boards' AND process_name IS NOT NULL LIMIT 1");
    show("FSC Oak Boards");
    // The score card is refused for a resource without this flag.
    ASSERT_TRUE(w->chkIsRawMaterial->isChecked());
    w->button("cmdZerv")->click();
    std::unique_ptr<frmResourceScoreCard> card(openedWindow<frmResourceScoreCard>());
    ASSERT_NE(card, nullptr);
    card->load();
    EXPECT_EQ(card->windowTitle(), "Travonel, Resource Scorecard FSC Oak Boards");
    EXPECT_FALSE(card->cboResource->isEnabled());
    QStringList texts;
    for (DiagramSymbol *s : card->idoResourceCard->symbols())
        texts << s->text();
    EXPECT_TRUE(texts.contains("Timber Yield per Cubic Metre"));
    EXPECT_TRUE(texts.contains("Score Card for FSC Oak Boards"));
    EXPECT_TRUE(texts.contains("Diagram Key"));

    // A KPI picked from a list goes onto the card and, saved, comes back on reopening.
    Grid *list = card->grdIndicatorByProcess->rows() > 0 ? card->grdIndicatorByProcess : card->grdIndicatorByDept;
    ASSERT_GT(list->rows(), 0);
    int row = 0;
    // Skips a KPI whose text is already on the card, since finding it after the reopening would
    // prove nothing.
    while (row < list->rows() && texts.contains(list->item(row, 0)->text()))
        ++row;
    ASSERT_LT(row, list->rows());
    const QString picked = list->item(row, 0)->text();
    const int before = list->rows();
    card->pickRow(list, row);
    // A picked KPI leaves its list, so it cannot be picked from there twice.
    EXPECT_EQ(list->rows(), before - 1);
    card->saveCard();
    EXPECT_EQ(count("SELECT count(*) FROM tblResourceCard WHERE Name = ? AND res_desc = 'FSC Oak Boards' "
                    "AND recstate = 'A'",
                    {picked}),
              1);
    // The first card is deleted and another built, so the symbol found below can only come from
    // the saved row.
    card.reset();
    frmResourceScoreCard again;
    again.setRecord("FSC Oak Boards");
    again.load();
    DiagramSymbol *symbol = nullptr;
    for (DiagramSymbol *s : again.idoResourceCard->symbols())
        if (s->text() == picked)
            symbol = s;
    ASSERT_NE(symbol, nullptr);
    // Deleted on the card: its row is marked deleted.
    again.idoResourceCard->deselectAll();
    // The symbol to be removed is the only one selected.
    symbol->setSelected(true);
    again.idoResourceCard->removeSymbol(symbol, DiagramNotify::Events);
    // The row stays in the table and changes from 'A' to 'D' at the removal, without a call to
    // saveCard.
    EXPECT_EQ(count("SELECT count(*) FROM tblResourceCard WHERE Name = ? AND res_desc = 'FSC Oak Boards' "
                    "AND recstate = 'D'",
                    {picked}),
              1);
}

} // namespace

namespace {

// Which record buttons each state offers (visible to the window).
QStringList offered(frmResource &w)
{
    QStringList out;
    // The names stand in a fixed order, so the result can be compared as a list whatever the
    // layout of the buttons.
    for (const char *name :
         {"cmdAdd", "cmdEdit", "cmdSave", "cmdCancel", "cmdDelete", "cmdTop", "cmdPrevious", "cmdNext", "cmdBottom",
          "cmdLocate", "cmdQuit", "cmdZerv", "cmdDocument", "cmdImage", "cmdReport"}) {
        // isVisibleTo asks whether the button would be visible if the window were shown; isVisible
        // would be false throughout, as these windows are never shown.
        QAbstractButton *b = w.button(name);
        if (b && b->isVisibleTo(&w) && b->isEnabled())
            out << name;
    }
    return out;
}

TEST_F(FrmResourceTest, AModelWithoutLiveResourcesOffersOnlyAdd)
{
    // Browsing offers the record commands, the moves and the tools.
    show("Master Joiner");
    EXPECT_EQ(offered(*w),
              (QStringList{"cmdAdd", "cmdEdit", "cmdDelete", "cmdTop", "cmdPrevious", "cmdNext", "cmdBottom",
                           "cmdLocate", "cmdQuit", "cmdZerv", "cmdDocument", "cmdImage", "cmdReport"}));
    // No live resource: Add (on a model that may be changed) and Quit.
    db().exec("UPDATE resources SET recstate = 'D'");
    for (bool writable : {true, false}) {
        session().setEditAllowed(writable);
        // Built anew on each pass, after the rows were flagged and the right was set, so that the
        // offer is the one made at load.
        frmResource empty;
        empty.load();
        EXPECT_EQ(offered(empty), (writable ? QStringList{"cmdAdd", "cmdQuit"} : QStringList{"cmdQuit"})) << writable;
    }
    // Cancelling an add to it leaves the same.
    session().setEditAllowed(true);
    frmResource empty;
    empty.load();
    // An add puts the window in another state, from which Cancel has to return to the two buttons
    // and not to the full browsing set.
    ASSERT_TRUE(empty.addRecord());
    empty.cancelEdit();
    EXPECT_EQ(offered(empty), (QStringList{"cmdAdd", "cmdQuit"}));
}

TEST_F(FrmResourceTest, StaffListOpensThePersonWithTheRightToSeeThem)
{
    RecordingModules modules;
    modules.installed = {ModuleId::KeyPersonnel};
    show("Master Joiner");
    w->tabfrmDeptSupp->setCurrentIndex(frmResource::Personnel);
    ASSERT_GT(w->grdKP->rows(), 0);
    // Forename and surname stand in columns 0 and 1 of the same row, and the module is given both.
    w->grdKP->setCurrentCell(0, 0);
    const QString forename = w->grdKP->item(0, 0)->text();
    const QString surname = w->grdKP->item(0, 1)->text();
    msgs.clear();
    emit w->grdKP->gridClick(0, 1);
    EXPECT_TRUE(modules.calls.contains("key personnel.Forename=" + forename));
    EXPECT_TRUE(modules.calls.contains("key personnel.Surname=" + surname));
    // The names have to be set before the record is shown, so this call comes last.
    EXPECT_EQ(modules.calls.last(), "key personnel.ShowPersonnelRecord");
    EXPECT_TRUE(msgs.seen().isEmpty());

    // Without the right: the refusal, and the module is not asked.
    Settings::setValue("Data", "SeePersonnel", "False");
    modules.calls.clear();
    emit w->grdKP->gridClick(0, 0);
    EXPECT_EQ(msgs.lastText(), "You do not have permission to view personnel records!");
    EXPECT_TRUE(modules.calls.isEmpty());
    // With the plan right the record opens again; a missing module says so.
    Settings::setValue("Data", "EditPlan", "True");
    // With the module gone, its message takes the place of the refusal, which shows that the check
    // of the rights was passed.
    modules.installed.clear();
    msgs.clear();
    emit w->grdKP->gridClick(0, 0);
    EXPECT_EQ(msgs.titledTexts(), QStringList{"The Travonel: The key personnel module is not installed."});
}

TEST_F(FrmResourceTest, RecordButtonsCarryTheirTips)
{
    // The tip is compared character for character, with its line breaks.
    EXPECT_EQ(w->button("cmdEdit")->toolTip(), "To edit the current resuorce record left click here\r\n\r\n");
    EXPECT_EQ(w->button("cmdLocate")->toolTip(), "Left click to search the resource list");
    EXPECT_TRUE(w->button("cmdReport")->toolTip().isEmpty());
    // With this setting at "true" a new window gives its buttons no tips. They are settled when
    // the window is built, as this one is never loaded.
    Settings::setValue("Data", "UseToolTips", "true");
    frmResource untipped;
    EXPECT_TRUE(untipped.button("cmdQuit")->toolTip().isEmpty());
}

TEST_F(FrmResourceTest, LeavingTheTitleOfADeletedResourceOffersToRestoreIt)
{
    db().exec("UPDATE resources SET recstate = 'D' WHERE res_desc = 'Master Joiner'");
    // Types a title and sends the box a focus-out event directly, so the window need not be shown
    // or hold the focus.
    const auto leaveTitle = [this](const char *typed) {
        w->txtResResDesc->setText(typed);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w->txtResResDesc, &out);
    };
    // The question quotes the title as typed but trimmed: the stored title has capitals, and the
    // first one typed has spaces round it.
    const QString question = "A record already exists for master joiner but it has been deleted! Do you want to "
                             "restore it?";
    // No: the add goes on with what was typed.
    ASSERT_TRUE(w->addRecord());
    msgs.answer(AnswerNo);
    leaveTitle(" master joiner ");
    EXPECT_EQ(msgs.lastText(), question);
    EXPECT_EQ(w->state(), RecordWindow::State::Add);
    // After No the row is still flagged deleted.
    EXPECT_EQ(count("SELECT count(*) FROM resources WHERE res_desc = 'Master Joiner' AND recstate = 'D'"), 1);
    // A live title or one never held asks nothing.
    msgs.clear();
    leaveTitle("FSC Oak Boards");
    leaveTitle("Band Saw");
    EXPECT_TRUE(msgs.seen().isEmpty());
    // Yes: restored, shown, browsing, without an audit row.
    msgs.answer(AnswerYes);
    // The typed title differs in case from the stored one; the restored record shows it as stored.
    leaveTitle("master joiner");
    EXPECT_EQ(w->state(), RecordWindow::State::Browse);
    EXPECT_EQ(w->txtResResDesc->text(), "Master Joiner");
    EXPECT_EQ(count("SELECT count(*) FROM resources WHERE res_desc = 'Master Joiner' AND recstate = 'A'"), 1);
    EXPECT_TRUE(audit().isEmpty());
    EXPECT_TRUE(w->tabfrmDeptSupp->isTabEnabled(frmResource::Tasks));
}

// A list the model cannot give while the window loads is reported with the engine's error number;
// the window still opens.
TEST_F(FrmResourceTest, ALoadThatFailsSaysSoWithTheErrorNumber)
{
    w.reset();
    // The table is dropped between two windows, so the new one meets the failure during its load.
    db().exec("DROP TABLE res_type");
    msgs.clear();
    w = std::make_unique<frmResource>();
    w->load();
    // One failed list gives one message, not one for each control that wanted the data.
    ASSERT_EQ(msgs.seen().size(), 1);
    EXPECT_EQ(msgs.seen().first().title, "The Travonel");
    EXPECT_EQ(msgs.lastText(), "There was an unexpected error, please report this fault quoting error code 1!");
    EXPECT_EQ(msgs.seen().first().icon, MessageIcon::Information);
    EXPECT_TRUE(w->isLoaded());
}

} // namespace
