/*
 * Drives the KPI support window and the KPI detail windows as a user would, through their boxes,
 * buttons, tabs and keys, then checks both what they show and what the tables hold. The first
 * fixture seeds techniques and series, registers the KPI commands and windows, and loads one
 * support window; the second builds on it and owns the detail windows a test opens. Answers to
 * questions are set on msgs before the call that asks, and messages are cleared where a later
 * check must see just the newest ones. Rows changed by SQL need a reload or a move to their tab
 * before the window can show them.
 */
#include "forms/controls.h"
#include "forms/messageseam.h"
#include "forms/popupmenus.h"
#include "forms/windowregistry.h"
#include "kpi/frmind.h"
#include "kpi/frmindsupp.h"
#include "kpi/kpidetailwindows.h"
#include "kpi/kpiregistration.h"
#include "kpifixture.h"
#include "model/modelsession.h"
#include "model/selection.h"
#include "platform/database.h"
#include "platform/grid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace zerv;
using namespace zerv::test;

namespace {

// Starts a test with techniques Poll and Survey, series Monthly and Weekly, and a support window
// already loaded on its first tab, Perspectives. The window is loaded last so that its first read
// finds the seeded rows.
struct SupportWindowTest : KpiFixture
{
    void SetUp() override
    {
        KpiFixture::SetUp();
        poll = add("techniques", {{"technique", "Poll"}, {"Desc", "Asked"}});
        add("techniques", {{"technique", "Survey"}, {"Desc", ""}});
        add("series", {{"series_name", "Monthly"}, {"recstate", "."}});
        add("series", {{"series_name", "Weekly"}, {"series_desc", "Each week"}, {"recstate", "."}});
        // Two KPIs carry the technique so that renames and deletes have something to follow. Old
        // Measure is stored with recstate "D", which lets a test see whether marked rows are
        // reached too.
        db().exec("UPDATE kpis SET technique = 'Poll' WHERE Name IN ('Margin', 'Old Measure')");
        // The registry is shared by the whole process, so it is emptied before the KPI commands
        // and windows are registered again for this test.
        WindowRegistry::reset();
        RegisterKpiCommands();
        RegisterKpiWindows();
        w = new frmIndSupp;
        w->load();
    }
    void TearDown() override
    {
        // The window goes first, while the registry and the base fixture it was built on are still
        // up; the rest is undone in the reverse order of SetUp.
        delete w;
        WindowRegistry::reset();
        KpiFixture::TearDown();
    }
    // Asks isHidden() and not isVisible(), because the support window is not put on screen here
    // and isVisible() would be false for its children. A name that finds no button gives false as
    // well.
    bool visible(const char *name)
    {
        auto *b = w->findChild<QAbstractButton *>(name);
        return b && !b->isHidden();
    }
    // Reads data rows from 0 up; the heading is not among them, as it is addressed apart through
    // Grid::HeadingRow.
    static QStringList column(const Grid *grid, int col = 0)
    {
        QStringList out;
        for (int r = 0; r < grid->rows(); ++r)
            out << grid->cellText(r, col);
        return out;
    }
    // Gives the first column of each row as text, with Null as "<null>" so that it can be told
    // from an empty string. In SQL, joining with || turns the whole result Null when one part is
    // Null, so queries on such columns wrap them in ifnull.
    QStringList values(const QString &sql)
    {
        QStringList out;
        for (const QVariantList &r : db().rows(sql))
            out << (r.at(0).isNull() ? QString("<null>") : r.at(0).toString());
        return out;
    }

    // Owned by the fixture and deleted in TearDown; a test must not delete it.
    frmIndSupp *w = nullptr;
    qint64 poll = 0;
};

TEST_F(SupportWindowTest, ARetitledSpareComesIntoTheKpiWindowsList)
{
    // An objective under the spare title shows later that the rename is carried into objectives
    // and not just into the perspective row.
    add("objectives", {{"objective_name", "Reach"}, {"quadrant", "Spare 1"}, {"recstate", "."}});
    // Opened before the rename, so its combo box is already filled and finding "Growth" there
    // later proves that the save refreshes a window that is already open.
    auto *kpiWindow = qobject_cast<frmInd *>(WindowRegistry::openWindow("frmInd"));
    ASSERT_TRUE(kpiWindow);
    EXPECT_EQ(kpiWindow->cmbfrmIndQuadrant->findText("Growth"), -1);

    EXPECT_EQ(w->txtQuadrantName->text(), "Financial");
    EXPECT_FALSE(visible("cmdAdd"));
    EXPECT_FALSE(visible("cmdDelete"));
    // Financial is the first perspective, so four moves reach the fifth.
    for (int i = 0; i < 4; ++i)
        w->moveNext();
    ASSERT_EQ(w->txtQuadrantName->text(), "Spare 1");
    ASSERT_TRUE(w->editEntry());
    EXPECT_FALSE(w->txtQuadrantName->isReadOnly());
    EXPECT_EQ(lengthLimit(w->txtQuadrantName), 10);
    w->txtQuadrantName->setText("Growth");
    ASSERT_TRUE(w->saveEntry());
    EXPECT_EQ(w->mode(), frmIndSupp::Mode::Browse);
    EXPECT_EQ(w->txtQuadrantName->text(), "Growth");
    EXPECT_EQ(values("SELECT quadrant FROM objectives"), QStringList({"Growth"}));
    EXPECT_NE(kpiWindow->cmbfrmIndQuadrant->findText("Growth"), -1);

    // A title in use is refused and the edit stays.
    ASSERT_TRUE(w->editEntry());
    w->txtQuadrantName->setText("EVOLVE");
    msgs.clear();
    EXPECT_FALSE(w->saveEntry());
    EXPECT_EQ(msgs.lastText(), "A record already exists for entered data!");
    EXPECT_EQ(w->mode(), frmIndSupp::Mode::Edit);
    EXPECT_EQ(w->txtQuadrantName->text(), "EVOLVE");
    w->cancelEntry();
    EXPECT_EQ(w->txtQuadrantName->text(), "Growth");
}

// "Shareholders" has twelve letters: the first ten go in, and the last two, "r" and "s", are each
// refused with a message, which makes the two messages counted below.
TEST_F(SupportWindowTest, APerspectiveTitleBeyondTenCharactersIsToldAndCut)
{
    ASSERT_TRUE(w->editEntry());
    w->txtQuadrantName->selectAll();
    QTest::keyClicks(w->txtQuadrantName, "Shareholders");
    EXPECT_EQ(w->txtQuadrantName->text(), "Shareholde");
    EXPECT_EQ(msgs.titledTexts().filter("Perspective titles can be a maximum of 10 characters!").size(), 2)
        << "once for each key past the tenth";
    // A paste beyond the limit too; within it, and the Delete key, nothing is said.
    msgs.clear();
    // The pasted text loses its leading blanks before it is cut. Cutting first would leave "
    // Stakehol", while the expected result is the ten letters "Stakeholde".
    QGuiApplication::clipboard()->setText("  Stakeholder Value ");
    w->txtQuadrantName->selectAll();
    QTest::keySequence(w->txtQuadrantName, QKeySequence::Paste);
    EXPECT_EQ(w->txtQuadrantName->text(), "Stakeholde");
    EXPECT_EQ(msgs.lastText(), "Perspective titles can be a maximum of 10 characters!");
    msgs.clear();
    // Delete at the start leaves nine characters, "takeholde", and typing "s" makes ten again.
    // This pins the edge of the rule: reaching the limit is silent, passing it is not.
    QTest::keyClick(w->txtQuadrantName, Qt::Key_Home);
    QTest::keyClick(w->txtQuadrantName, Qt::Key_Delete);
    QTest::keyClicks(w->txtQuadrantName, "s");
    EXPECT_EQ(w->txtQuadrantName->text(), "stakeholde");
    EXPECT_TRUE(msgs.seen().isEmpty());
    ASSERT_TRUE(w->saveEntry());
    EXPECT_EQ(w->txtQuadrantName->text(), "stakeholde");
}

TEST_F(SupportWindowTest, PerspectivesRefuseAddDeleteAndLocate)
{
    // The right to edit is changed after SetUp has loaded the window, so a second load is needed
    // before the buttons are checked.
    session().setEditAllowed(false);
    w->load();
    EXPECT_FALSE(visible("cmdEdit"));
    EXPECT_FALSE(w->addEntry());
    EXPECT_FALSE(w->deleteEntry());
    w->locateEntry();
    // Compares the full list, so each of the three refusals must give exactly one message, in the
    // order of the calls.
    EXPECT_EQ(msgs.titledTexts(), QStringList({"The Travonel: You cannot add perspective records!",
                                               "The Travonel: You cannot delete perspective records",
                                               "The Travonel: There is no Locate facility for Perspectives!"}));
    // A read-only user is not offered Edit after the refusals.
    EXPECT_FALSE(visible("cmdEdit"));
    EXPECT_FALSE(w->editEntry());
    w->showTab(frmIndSupp::TechniquesTab);
    for (const char *name : {"cmdAdd", "cmdEdit", "cmdDelete"})
        EXPECT_FALSE(visible(name)) << name;
    // Hiding the buttons is not enough: the methods themselves must refuse, since other code can
    // call them directly. The count below shows that nothing was written or removed.
    EXPECT_FALSE(w->addEntry());
    EXPECT_FALSE(w->deleteEntry());
    EXPECT_EQ(values("SELECT count(*) FROM techniques"), QStringList({"2"}));
}

TEST_F(SupportWindowTest, PerspectiveListsFollowThePages)
{
    w->showPage(1);
    EXPECT_EQ(w->currentPage(), 1);
    EXPECT_EQ(column(w->grdKPI), QStringList({"Margin"}));
    EXPECT_EQ(column(w->grdKPI, 1), QStringList({"Financial"}));
    QStringList popped;
    QMenu menu;
    menu.setObjectName("mnuKPIS");
    // The finder and the popup handler stand in for the real menu, which would otherwise open and
    // wait for the user. Both lambdas hold references to locals of this test, so they must be
    // taken out again before it ends.
    setMainMenuFinder([&](const QString &) { return &menu; });
    // Records the selected KPI at the moment the menu is shown, which proves that the click sets
    // the selection before the menu opens and not after.
    setPopupHandler([&](QMenu *shown, QWidget *) { popped << shown->objectName() + ' ' + selection().strSelectedKPI; });
    emit w->grdKPI->gridClick(0, 0);
    // A click on the heading must open no menu, so the list still has one entry after both clicks.
    emit w->grdKPI->gridClick(Grid::HeadingRow, 0);
    EXPECT_EQ(popped, QStringList({"mnuKPIS Margin"}));
    setPopupHandler({});
    setMainMenuFinder({});
    // Add and Edit turn back to the details page without a question.
    ASSERT_TRUE(w->editEntry());
    EXPECT_EQ(w->currentPage(), 0);
    EXPECT_TRUE(msgs.seen().isEmpty());
}

TEST_F(SupportWindowTest, TechniquesAddEditAndDeleteShowingTheRowSaved)
{
    w->showTab(frmIndSupp::TechniquesTab);
    EXPECT_EQ(w->txtTechnique->text(), "Poll");
    EXPECT_EQ(w->txtTechniqueDesc->text(), "Asked");
    // Leaves the details page on purpose, so that the check for page 0 shows that starting an add
    // turns back to it.
    w->showPage(2);
    ASSERT_TRUE(w->addEntry());
    EXPECT_EQ(w->currentPage(), 0);
    EXPECT_EQ(w->txtTechnique->text(), "?");
    // The blanks round the title are trimmed by the save, which is why "Audit" is expected below.
    // By title it comes before Poll and Survey, so a window that jumped to the last row would show
    // Survey instead.
    w->txtTechnique->setText("  Audit ");
    ASSERT_TRUE(w->saveEntry());
    // The row saved is shown, not the last one by title.
    EXPECT_EQ(w->txtTechnique->text(), "Audit");
    EXPECT_EQ(w->txtTechniqueDesc->text(), "No Description!");

    // A duplicate is refused; the add stays with the typed text.
    ASSERT_TRUE(w->addEntry());
    // Differs from the stored "Survey" by case alone, so this also pins that titles are compared
    // without regard to case.
    w->txtTechnique->setText("survey");
    msgs.clear();
    EXPECT_FALSE(w->saveEntry());
    EXPECT_EQ(msgs.lastText(), "A record already exists for entered data!");
    EXPECT_EQ(w->mode(), frmIndSupp::Mode::Add);
    w->cancelEntry();

    // The rows run by title, now Audit, Poll, Survey, so one step from the first reaches Poll.
    w->moveFirst();
    w->moveNext();
    ASSERT_EQ(w->txtTechnique->text(), "Poll");
    ASSERT_TRUE(w->editEntry());
    w->txtTechnique->setText("Polling");
    ASSERT_TRUE(w->saveEntry());
    EXPECT_EQ(w->txtTechnique->text(), "Polling");
    // Ordering by _rowid_ shows that the rename changed the row in place: "Polling" still stands
    // first, where "Poll" was, and no row was added.
    EXPECT_EQ(values("SELECT technique FROM techniques ORDER BY _rowid_"), QStringList({"Polling", "Survey", "Audit"}));
    // The KPIs that named the technique name it by its new title.
    EXPECT_EQ(kpiValue(margin, "technique").toString(), "Polling");

    // Delete asks; No keeps everything.
    msgs.clear();
    msgs.answer(AnswerNo);
    EXPECT_FALSE(w->deleteEntry());
    EXPECT_EQ(msgs.lastText(), "Are you sure you want to delete displayed data?");
    EXPECT_EQ(values("SELECT count(*) FROM techniques"), QStringList({"3"}));
    // Yes blanks the KPIs of the stored title, whatever the box holds.
    db().exec("UPDATE kpis SET technique = 'Polling' WHERE Name IN ('Margin', 'Old Measure')");
    msgs.answer(AnswerYes);
    EXPECT_TRUE(w->deleteEntry());
    EXPECT_EQ(values("SELECT technique FROM techniques ORDER BY _rowid_"), QStringList({"Survey", "Audit"}));
    EXPECT_EQ(kpiValue(margin, "technique").toString(), "?");
    EXPECT_EQ(kpiValue(old, "technique").toString(), "?");
    EXPECT_EQ(w->txtTechnique->text(), "Audit");
}

// A save writes what the user changed: the picture path the window shows for "." and the placeholder
// shown for an empty description stay as stored, on every tab.
TEST_F(SupportWindowTest, ASaveLeavesTheFieldsTheUserDidNotTouch)
{
    db().exec("UPDATE zervquads SET bitmappath = '.', quadrant_desc = NULL");
    db().exec("UPDATE techniques SET \"Desc\" = NULL WHERE technique = 'Survey'");
    w->cancelEntry(); // shows the rows as they now stand
    ASSERT_TRUE(w->editEntry());
    EXPECT_NE(w->bitmapPath(), ".");
    w->txtQuadrantName->setText("Money");
    ASSERT_TRUE(w->saveEntry());
    // Writing back what the window shows would change the second or third part: the path box holds
    // something other than ".", and a Null description is shown as a placeholder text.
    EXPECT_EQ(values("SELECT quadrant_name || '|' || bitmappath || '|' || ifnull(quadrant_desc, '<null>') "
                     "FROM zervquads ORDER BY _rowid_ LIMIT 1"),
              QStringList({"Money|.|<null>"}));

    w->showTab(frmIndSupp::TechniquesTab);
    w->moveLast();
    ASSERT_EQ(w->txtTechnique->text(), "Survey");
    // This is the text shown for a stored Null. It is not the "No Description!" that a new
    // technique gets when saved without a description, which really is written to the row.
    ASSERT_EQ(w->txtTechniqueDesc->text(), "No descriptive notes held");
    ASSERT_TRUE(w->editEntry());
    w->txtTechnique->setText("Surveys");
    ASSERT_TRUE(w->saveEntry());
    EXPECT_EQ(values(
                  "SELECT technique || '|' || ifnull(\"Desc\", '<null>') FROM techniques WHERE technique LIKE 'Surv%'"),
              QStringList({"Surveys|<null>"}));
    // A description typed over the placeholder is saved.
    ASSERT_TRUE(w->editEntry());
    w->txtTechniqueDesc->setText("Asked by post");
    ASSERT_TRUE(w->saveEntry());
    EXPECT_EQ(values("SELECT \"Desc\" FROM techniques WHERE technique = 'Surveys'"), QStringList({"Asked by post"}));
}

TEST_F(SupportWindowTest, LeavingAnEditForAnotherTabOrPageAsks)
{
    w->showTab(frmIndSupp::PeriodsTab);
    ASSERT_EQ(w->txtSeriesName->text(), "Monthly");
    ASSERT_TRUE(w->editEntry());
    w->txtSeriesName->setText("Monthly Run");
    // No: the edit goes, nothing is written.
    msgs.answer(AnswerNo);
    // Changes the tab widget itself, as a click would, where other steps call showTab(). The
    // question must come up on this way too, and after No the move still goes ahead.
    w->tabfrmIndSupp->setCurrentIndex(frmIndSupp::TechniquesTab);
    EXPECT_EQ(msgs.lastText(), "Do you want to save amended data?");
    EXPECT_EQ(w->currentTab(), frmIndSupp::TechniquesTab);
    EXPECT_EQ(w->mode(), frmIndSupp::Mode::Browse);
    EXPECT_EQ(values("SELECT series_name FROM series ORDER BY _rowid_"), QStringList({"Monthly", "Weekly"}));

    // Coming back to the window keeps what was typed.
    {
        // The inner block ends the workspace before the test goes on. Bringing the window back
        // must not reload the row over an open edit, or "Typed" would turn back into the stored
        // title.
        Workspace workspace(w);
        w->showTab(frmIndSupp::PeriodsTab);
        ASSERT_TRUE(w->editEntry());
        w->txtSeriesName->setText("Typed");
        workspace.bringBack();
        EXPECT_EQ(w->txtSeriesName->text(), "Typed");
        w->cancelEntry();
    }

    // Yes: saved first, with the edited record state.
    w->showTab(frmIndSupp::PeriodsTab);
    ASSERT_TRUE(w->editEntry());
    w->txtSeriesName->setText("Monthly Run");
    msgs.answer(AnswerYes);
    EXPECT_TRUE(w->showPage(1));
    EXPECT_EQ(w->currentPage(), 1);
    EXPECT_EQ(values("SELECT series_name || '|' || recstate FROM series ORDER BY _rowid_"),
              QStringList({"Monthly Run|E", "Weekly|."}));
    // The second page repeats the title in a box of its own, so it has to be filled after the save
    // to show the new one.
    EXPECT_EQ(w->txtSeriesName2->text(), "Monthly Run");

    // A save that is refused keeps the user where they are.
    w->showPage(0);
    ASSERT_TRUE(w->editEntry());
    // Clashes with the stored "Weekly" in all but case. The user answers Yes, the save is refused,
    // and showTab() reports false with the tab and the edit left as they were.
    w->txtSeriesName->setText("weekly");
    msgs.answer(AnswerYes);
    EXPECT_FALSE(w->showTab(frmIndSupp::PerspectivesTab));
    EXPECT_EQ(w->currentTab(), frmIndSupp::PeriodsTab);
    EXPECT_EQ(w->mode(), frmIndSupp::Mode::Edit);
}

TEST_F(SupportWindowTest, DeletingTheLastPeriodLeavesOnlyAdd)
{
    // Removed before the tab is opened, so the window finds Monthly as the one period left and the
    // delete below empties the table.
    db().exec("DELETE FROM series WHERE series_name = 'Weekly'");
    w->showTab(frmIndSupp::PeriodsTab);
    msgs.setDefaultAnswer(AnswerYes);
    ASSERT_TRUE(w->deleteEntry());
    // KPIs of a deleted period get "?" in place of its title, the same mark the empty window
    // shows.
    EXPECT_EQ(kpiValue(margin, "series").toString(), "?");
    EXPECT_EQ(w->txtSeriesName->text(), "?");
    EXPECT_TRUE(visible("cmdAdd"));
    // With no row there is nothing to edit, delete, step through or look for, so Add alone is
    // still offered.
    for (const char *name : {"cmdEdit", "cmdDelete", "cmdNext", "cmdTop", "cmdLocate"})
        EXPECT_FALSE(visible(name)) << name;
    ASSERT_TRUE(w->addEntry());
    w->txtSeriesName->setText("Daily");
    ASSERT_TRUE(w->saveEntry());
    // Saving an add fills the missing description with a stored text and marks the row "A"; a
    // saved edit marks it "E" instead.
    EXPECT_EQ(values("SELECT series_name || '|' || series_desc || '|' || recstate FROM series"),
              QStringList({"Daily|No Description!|A"}));
}

// Detail windows -------------------------------------------------------------------------------

struct DetailWindowTest : SupportWindowTest
{
    // Builds a window by its form name, sets its record, and loads it in that order, as the load
    // reads what was set. Gives null when the form yields another class. Leaving out the second
    // key passes the KPI name twice; an empty string is not a Null QString, so "" is passed on as
    // given. The result belongs to the opened list, so callers must not delete it.
    template<typename W>
    W *open(const QString &form, const QString &kpi, const QString &second = {})
    {
        auto *window = qobject_cast<W *>(WindowRegistry::newWindow(form));
        if (!window)
            return nullptr;
        window->setRecord(kpi, second.isNull() ? kpi : second);
        window->load();
        opened.emplace_back(window);
        return window;
    }
    // Owns the detail windows until TearDown. They are cleared there by hand because the members
    // of a fixture are destroyed after TearDown has run, when the registry and database are
    // already put away.
    std::vector<std::unique_ptr<QWidget>> opened;
    void TearDown() override
    {
        opened.clear();
        SupportWindowTest::TearDown();
    }
};

TEST_F(DetailWindowTest, TheMenuItemsOpenTheirWindows)
{
    for (const char *item :
         {"mnuIndSupp", "mnuKPIDesc", "mnuKPIMethod", "mnuKPIValidation", "mnuKPIObjectives", "mnuScoreGuide"})
        EXPECT_EQ(WindowRegistry::menuCoverage(item), WindowRegistry::Coverage::Window) << item;
    for (const char *form : {"frmKPIDataStatus", "frmKPITitleShow", "frmKPIScoreGuide"})
        EXPECT_TRUE(WindowRegistry::isRegistered(form)) << form;
    selection().strSelectedKPI = "Margin";
    WindowRegistry::runMenuCommand("mnuKPIDesc");
    // Run twice on purpose: each call must open a window of its own and not bring the first one
    // back, hence the two guides expected below.
    WindowRegistry::runMenuCommand("mnuKPIDesc");
    QList<KpiScoreGuide *> guides;
    // The command hands back no window, so the guides are picked out of the application's
    // top-level widgets by class.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *g = qobject_cast<KpiScoreGuide *>(top))
            guides << g;
    }
    ASSERT_EQ(guides.size(), 2);
    for (KpiScoreGuide *g : guides) {
        // The same class serves this form and frmKPIScoreGuide, so the object name tells them
        // apart, and this form leaves the weighting out.
        EXPECT_EQ(g->objectName(), "frmKPITitleShow");
        EXPECT_EQ(g->windowTitle(), "Travonel, KPI Details:- ");
        EXPECT_EQ(g->txtKPITitle->text(), "Margin");
        EXPECT_FALSE(g->showsWeighting());
        g->close();
    }
}

// Each window saves to the KPI it was opened for, whatever the title box holds.
TEST_F(DetailWindowTest, DetailWindowsSaveToTheirOwnKpi)
{
    auto *method = open<frmKPIMethod>("frmKPIMethod", "Margin");
    ASSERT_TRUE(method);
    EXPECT_EQ(method->windowTitle(), "Travonel, KPI Method of Calculation:- ");
    EXPECT_EQ(method->cboSeries->currentText(), "Monthly");
    EXPECT_EQ(method->txtKPIMethod->text(), " "); // Null formula
    EXPECT_TRUE(method->txtKPITitle->isReadOnly());
    // Puts the name of another existing KPI in the title box. A save that went by the box would
    // change Yield, so the checks below look at both rows.
    method->txtKPITitle->setText("Yield");
    ASSERT_TRUE(method->editView());
    method->txtKPIExpressedAs->setText("Percent");
    method->cboTechnique->setCurrentText("Survey");
    ASSERT_TRUE(method->saveView());
    EXPECT_EQ(kpiValue(margin, "expressed_as").toString(), "Percent");
    EXPECT_EQ(kpiValue(margin, "technique").toString(), "Survey");
    EXPECT_TRUE(kpiValue(margin, "Formula").isNull()); // the placeholder is not written
    EXPECT_TRUE(kpiValue(yield, "expressed_as").isNull());
    EXPECT_EQ(kpiValue(margin, "recstate").toString(), "E");

    auto *risk = open<frmKPIValidation>("frmKPIValidation", "Yield");
    ASSERT_TRUE(risk);
    // Stands for a stored Null, and the save without changes must leave the Null in place.
    EXPECT_EQ(risk->txtKPIBadnessCheck->text(), "Not Held");
    ASSERT_TRUE(risk->editView());
    // The KPI list is locked while an edit is open, so the record cannot be switched under the
    // typed text, and comes back after the save.
    EXPECT_FALSE(risk->cboKPIList->isEnabled());
    ASSERT_TRUE(risk->saveView());
    EXPECT_TRUE(kpiValue(yield, "badness_check").isNull());
    EXPECT_TRUE(risk->cboKPIList->isEnabled());

    // A KPI no row has is added under the window's name; one marked "D" is refused.
    auto *fresh = open<frmKPIValidation>("frmKPIValidation", "Fresh Measure");
    // A KPI without a row shows "?", unlike the "Not Held" of an existing row whose column is
    // Null.
    EXPECT_EQ(fresh->txtKPIBadnessCheck->text(), "?");
    ASSERT_TRUE(fresh->editView());
    fresh->txtKPIBadnessCheck->setText("  Could slip ");
    fresh->txtKPITitle->setText("Typed Over");
    ASSERT_TRUE(fresh->saveView());
    EXPECT_EQ(values("SELECT badness_check || '|' || recstate FROM kpis WHERE Name = 'Fresh Measure'"),
              QStringList({"Could slip|A"}));
    EXPECT_EQ(values("SELECT count(*) FROM kpis WHERE Name = 'Typed Over'"), QStringList({"0"}));
    // The row exists after the first save, so the second must update it. "1E" joins the count and
    // the state: one row, now marked as edited and no longer as added.
    ASSERT_TRUE(fresh->editView());
    ASSERT_TRUE(fresh->saveView());
    EXPECT_EQ(values("SELECT count(*) || recstate FROM kpis WHERE Name = 'Fresh Measure'"), QStringList({"1E"}));

    // Old Measure is the KPI marked "D". The refused save leaves the edit open with its text, and
    // the target's column, Average, stays Null.
    auto *gone = open<KpiScoreGuide>("frmKPIScoreGuide", "Old Measure");
    ASSERT_TRUE(gone->editView());
    gone->txtKPITarget->setText("12");
    msgs.clear();
    EXPECT_FALSE(gone->saveView());
    EXPECT_EQ(msgs.lastText(), "This KPI is marked as deleted. Restore it before you change it.");
    EXPECT_TRUE(gone->isEditing());
    EXPECT_EQ(kpiValue(old, "recstate").toString(), "D");
    EXPECT_TRUE(kpiValue(old, "Average").isNull());
}

TEST_F(DetailWindowTest, ScoreGuideShowsAndSavesTheWeighting)
{
    db().exec("UPDATE zerv SET weighting = 0 WHERE dept_title = 'Finance'");
    db().exec("UPDATE zerv SET weighting = 2.5 WHERE dept_title = 'Nowhere'");
    struct Case
    {
        const char *department;
        double shown;
    };
    // A stored weighting of 0 must show as 0 and not fall back to the 1 that "Unknown" gets. The
    // third argument is the department here, not a second KPI name.
    for (const Case &c : {Case{"Unknown", 1}, Case{"Sales", 0}, Case{"Finance", 0}, Case{"Nowhere", 2.5}}) {
        auto *guide = open<KpiScoreGuide>("frmKPIScoreGuide", "Margin", c.department);
        ASSERT_TRUE(guide->showsWeighting());
        EXPECT_EQ(guide->pvnWeighting->value(), c.shown) << c.department;
    }
    auto *guide = open<KpiScoreGuide>("frmKPIScoreGuide", "Margin", "Finance");
    EXPECT_EQ(guide->txtKPIQuadrant->text(), "Financial");
    EXPECT_EQ(guide->txtKPIDesc->text(), "Earn");
    ASSERT_TRUE(guide->editView());
    EXPECT_FALSE(guide->txtKPIQuadrant->isEnabled());
    // The upper tolerance is trimmed and then cut to ten, giving "1234567890". The target below
    // keeps its leading blank, which takes one of the ten places, so " 12345678901" is stored as "
    // 123456789".
    guide->txtKPIUpper->setText("  12345678901234 ");
    guide->txtKPITarget->setText(" 12345678901");
    guide->chkPeople->setChecked(true);
    ASSERT_TRUE(guide->saveView());
    EXPECT_EQ(kpiValue(margin, "upper_tolerance").toString(), "1234567890");
    EXPECT_EQ(kpiValue(margin, "Average").toString(), " 123456789");
    EXPECT_TRUE(kpiValue(margin, "lower_tolerance").isNull()); // "0" shown for Null stays Null
    EXPECT_TRUE(kpiValue(margin, "people").toBool());
    EXPECT_EQ(values("SELECT weighting FROM zerv WHERE dept_title = 'Finance'"), QStringList({"0"}));

    auto *elsewhere = open<KpiScoreGuide>("frmKPIScoreGuide", "Margin", "Unknown");
    ASSERT_TRUE(elsewhere->editView());
    msgs.clear();
    // The save still reports success when the department's scorecard is missing; the user learns
    // of it by the message alone.
    ASSERT_TRUE(elsewhere->saveView());
    EXPECT_EQ(msgs.lastText(), "Please save scorecard details before trying to amend KPI data!");
}

TEST_F(DetailWindowTest, ScoreGuideFiguresStopAtTheTenCharactersASaveKeeps)
{
    auto *guide = open<KpiScoreGuide>("frmKPIScoreGuide", "Margin");
    // The window is put on screen and waited for, since the helper below sets the focus and sends
    // real key presses.
    guide->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(guide));
    ASSERT_TRUE(guide->editView());
    // What a box takes and what is stored are held apart, because they can differ. For the upper
    // tolerance the two leading blanks stay in the box, ten digits follow, and the save trims the
    // blanks. A decimal point does take a place: "1.234567891" has eleven characters and loses its
    // last.
    const struct
    {
        QLineEdit *box;
        const char *column;
        const char *typed;
        const char *kept; // what the box takes
        const char *stored;
    } cases[] = {
        {guide->txtKPIUpper, "upper_tolerance", "  123456789012", "  1234567890", "1234567890"}, // blanks take no room
        {guide->txtKPILower, "lower_tolerance", "98765432109", "9876543210", "9876543210"},
        {guide->txtAnticipatedMinimum, "anticipatedminimum", "1.234567891", "1.23456789", "1.23456789"},
        {guide->txtAnticipatedMaximum, "anticipatedmaximum", "99999999999", "9999999999", "9999999999"},
        {guide->txtKPITarget, "Average", " 12345678901", " 123456789", " 123456789"}, // stored as typed
    };
    // Clears the box and fills it by keys and not by setText(), so that the text passes through
    // the box's own key handling, where the limit is checked.
    const auto type = [](QLineEdit *box, const char *text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    };
    for (const auto &c : cases) {
        type(c.box, c.typed);
        EXPECT_EQ(c.box->text(), c.kept) << c.column;
    }
    ASSERT_TRUE(guide->saveView());
    // Checked in a second loop because one save writes all five figures; reading them while typing
    // would find the old values.
    for (const auto &c : cases)
        EXPECT_EQ(kpiValue(margin, c.column).toString(), c.stored) << c.column;

    // A KPI still to be added keeps its target whole.
    auto *fresh = open<KpiScoreGuide>("frmKPIScoreGuide", "Fresh Measure");
    fresh->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fresh));
    ASSERT_TRUE(fresh->editView());
    // Twelve digits, two more than the same box takes for Margin, which has a row: the limit
    // depends on the record the window was opened for.
    type(fresh->txtKPITarget, "123456789012");
    EXPECT_EQ(fresh->txtKPITarget->text(), "123456789012");
    ASSERT_TRUE(fresh->saveView());
    EXPECT_EQ(values("SELECT Average FROM kpis WHERE Name = 'Fresh Measure'"), QStringList({"123456789012"}));
}

TEST_F(DetailWindowTest, DataStatusEditsTheRowItFindsAndSupportedObjectivesList)
{
    // The stored keys differ in case from those given to SetData(), which also have blanks round
    // two of them. The row must be found all the same, as "Kept" shows.
    add("process_kpi", {{"dept_title", "sales"},
                        {"parent_process", "ORDER"},
                        {"Name", "margin"},
                        {"remarks", "Kept"},
                        {"collect_deliver", true},
                        {"recstate", "."}});
    // Made without the open() helper, since this window is found by department, process and KPI
    // through SetData(). It is still put in the opened list so that TearDown frees it.
    auto *status = qobject_cast<frmKPIDataStatus *>(WindowRegistry::newWindow("frmKPIDataStatus"));
    ASSERT_TRUE(status);
    opened.emplace_back(status);
    status->SetData("Sales", " Order ", " Margin ");
    status->load();
    EXPECT_EQ(status->windowTitle(), "Travonel, KPI Details");
    EXPECT_EQ(status->txtKPIDesc->text(), "Kept");
    EXPECT_EQ(status->cboCollectDeliver->currentText(), "Data Delivery Point");
    ASSERT_TRUE(status->editView());
    EXPECT_FALSE(status->cmdPrint->isHidden());
    EXPECT_FALSE(status->cmdSave->isHidden());
    // Blank remarks are replaced by the placeholder text, and here that text is really stored,
    // unlike the placeholders for Null in the method and validation windows.
    status->txtKPIDesc->setText(" ");
    status->cboCollectDeliver->setCurrentText("Data Collection Point");
    ASSERT_TRUE(status->saveView());
    EXPECT_EQ(status->txtKPIDesc->text(), "No Supporting comments on record!");
    EXPECT_EQ(values(
                  "SELECT remarks || '|' || collect_deliver || '|' || recstate FROM process_kpi WHERE Name = 'margin'"),
              QStringList({"No Supporting comments on record!|0|E"}));
    // The count tells an update from an insert: a save that failed to match the row would have
    // left one more.
    EXPECT_EQ(values("SELECT count(*) FROM process_kpi"), QStringList({"2"}));

    // Two departments hold the same objective, and the list has a line for each link, so "Grow" is
    // expected twice and is not merged.
    add("dept_objective", {{"dept_title", "Sales"}, {"objective_name", "Grow"}, {"recstate", "."}});
    add("dept_objective", {{"dept_title", "Finance"}, {"objective_name", "Grow"}, {"recstate", "."}});
    add("objectives", {{"objective_name", "Grow"}, {"recstate", "A"}});
    auto *objectives = open<frmKPIObj>("frmKPIObj", "Margin");
    EXPECT_EQ(objectives->windowTitle(), "Travonel, KPI Objective Information:- ");
    EXPECT_EQ(column(objectives->grdObjective), QStringList({"Grow", "Grow"}));
    EXPECT_EQ(objectives->findChild<QAbstractButton *>("cmdEdit"), nullptr);
    // An empty KPI name is a valid way to open the window: it gets a general title and an empty
    // list.
    auto *none = open<frmKPIObj>("frmKPIObj", "");
    EXPECT_EQ(none->windowTitle(), "Travonel, KPI Objectives");
    EXPECT_EQ(none->grdObjective->rows(), 0);
}

} // namespace
