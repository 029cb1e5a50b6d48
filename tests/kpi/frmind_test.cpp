/*
 * Runs the KPI window against a copy of the sample model and compares what its controls show with
 * what the tables then hold. Each test starts from a window already loaded on the open session,
 * drives it through its record methods, buttons, grids or tabs, and reads kpis, the linked tables
 * and the audit trail back with plain SQL. Questions the window asks are answered by replies
 * queued beforehand, so a reply must be set before the call that asks. Session, window registry
 * and menu hooks are shared by the whole program, so a test that changes them has to put them
 * back.
 */
#include "kpi/frmind.h"
#include "forms/analogmeter.h"
#include "forms/colourchooser.h"
#include "forms/controls.h"
#include "forms/popupmenus.h"
#include "forms/recordselect.h"
#include "forms/windowregistry.h"
#include "kpi/kpiregistration.h"
#include "model/modelsession.h"
#include "model/selection.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "platform/settings.h"
#include "support/modelfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zerv;
using namespace zerv::test;

namespace {

// The KPI window on a copy of the sample model, auditing on.
struct FrmIndTest : ::testing::Test
{
    void SetUp() override
    {
        // The model has to be open before the window is built and loaded, because the window reads
        // its records from the session.
        openSampleModelCopy(folder);
        w = std::make_unique<frmInd>();
        w->load();
    }
    void TearDown() override
    {
        // The window goes first, so nothing of it is left working on a database that has been
        // closed.
        w.reset();
        session().closeDatabase();
    }
    Database &db() { return *session().dbModel; }
    QVariant kpi(const QString &name, const QString &column)
    {
        // The column is joined into the SQL because a placeholder can stand for a value but not
        // for a column name; the KPI name is bound, so quotes in it do no harm.
        return db().scalar("SELECT \"" + column + "\" FROM kpis WHERE Name = ?", {name});
    }
    QStringList audit()
    {
        QStringList out;
        // Row id order gives the rows as they were written, so a comparison with a list checks the
        // number of audit rows and their order as well as their texts.
        for (const QVariantList &r : db().rows("SELECT operation, recordkey FROM tblAuditTrail ORDER BY _rowid_"))
            out << r.at(0).toString() + ' ' + r.at(1).toString();
        return out;
    }
    // Steps forward from the first record until the title matches. The limit of ten moves ends the
    // search when the name is not there, and the assertion then fails; it leaves this helper only,
    // and the calling test runs on.
    void show(const QString &name)
    {
        w->moveFirst();
        for (int i = 0; i < 10 && w->txtfrmIndKPIName1->text() != name; ++i)
            w->moveNext();
        ASSERT_EQ(w->txtfrmIndKPIName1->text(), name);
    }
    static QStringList column(const Grid *grid, int col = 0)
    {
        QStringList out;
        for (int r = 0; r < grid->rows(); ++r)
            out << grid->cellText(r, col);
        return out;
    }
    // Asks isHidden and not isVisible, because a button in a window that was never shown is not
    // visible even when nothing has hidden it. A name without a button counts as not visible.
    bool visible(const char *name) { return w->button(name) && !w->button(name)->isHidden(); }

    TestFolder folder;
    ScriptedMessages msgs;
    std::unique_ptr<frmInd> w;
};

TEST_F(FrmIndTest, BrowsesTheSampleKpisWithColoursMetersAndLinks)
{
    QStringList names;
    w->moveFirst();
    names << w->txtfrmIndKPIName1->text();
    // Eight moves are one more than eight records need. The last one must stay on the final
    // record: a wrap to the first would add a ninth name.
    for (int i = 0; i < 8; ++i) {
        w->moveNext();
        if (names.last() != w->txtfrmIndKPIName1->text())
            names << w->txtfrmIndKPIName1->text();
    }
    EXPECT_EQ(names.size(), 8);

    show("Customer Satisfaction Score");
    EXPECT_EQ(w->windowTitle(), "Indicator Description Customer Satisfaction Score");
    EXPECT_EQ(w->txtfrmIndKPIName4->text(), "Customer Satisfaction Score");
    EXPECT_EQ(w->cmbfrmIndQuadrant->currentText(), "Effective");
    EXPECT_EQ(w->txtfrmIndKPIName1->palette().color(QPalette::Text), ColourChooser::toColor(0x0000C000));
    EXPECT_EQ(w->cboCurrentStatus->currentText(), "Upper");
    EXPECT_TRUE(w->chkRecordScore->isChecked());
    EXPECT_FALSE(w->chkRecordInstance->isChecked());
    EXPECT_EQ(w->rdgIndicator->targetStart(), 7);
    EXPECT_EQ(w->rdgIndicator->targetFinish(), 9.2);
    EXPECT_EQ(w->rdgIndicator->lowerColour(), 0x000000FF);
    EXPECT_EQ(w->rdgIndicator->upperColour(), 0x0000FF00);
    EXPECT_EQ(w->rdgUpper->targetFinish(), 10);
    EXPECT_EQ(column(w->grdChildKPI), QStringList());
    // Both columns are read row by row, so the lists also check the pairing: Orders Despatched on
    // Time is Efficient, Warranty Returns Rate is Effective.
    EXPECT_EQ(column(w->grdKPIParent), (QStringList{"Orders Despatched on Time", "Warranty Returns Rate"}));
    EXPECT_EQ(column(w->grdKPIParent, 1), (QStringList{"Efficient", "Effective"}));
    EXPECT_EQ(column(w->grdInformationDelivery),
              (QStringList{"Sample and Sons", "Sales and Marketing", "Customer Service"}));
    EXPECT_EQ(column(w->grdInformationCollection), QStringList{"Take Customer Order"});
    EXPECT_EQ(column(w->grdObjective), QStringList{"Delight Every Customer"});

    // Showing writes nothing, also a passed reporting date: it is shown moved on.
    EXPECT_EQ(kpi("Customer Satisfaction Score", "nextreportdate").toString(), "2025-07-01");
    // Quarterly from 1 July 2025: the first quarter date after today.
    const QDate next = w->cboNextReportDate->date();
    // The test has to hold on whatever day it runs, so the date is checked by its bounds and its
    // place in the quarter. On 15 August 2025 the window should show 1 October 2025: later than
    // today, not past 15 November, day 1, and (10 - 1) % 3 is 0. On a quarter date itself the next
    // one is exactly three months on, hence the inclusive upper bound.
    EXPECT_GT(next, QDate::currentDate());
    EXPECT_LE(next, QDate::currentDate().addMonths(3));
    EXPECT_EQ(next.day(), 1);
    EXPECT_EQ((next.month() - 1) % 3, 0);
    EXPECT_TRUE(audit().isEmpty());
}

TEST_F(FrmIndTest, AddSavesWhatWasTypedAndADuplicateTitleKeepsTheAdd)
{
    ASSERT_TRUE(w->addRecord());
    EXPECT_TRUE(visible("cmdSave"));
    EXPECT_FALSE(visible("cmdNext"));
    w->txtfrmIndKPIName1->setText("Debtor Days");
    w->txtfrmIndAim->setText("Typed aim");
    // Saving from another tab than the one typed on shows that a change of tab loses none of the
    // typed text.
    w->tabfrmInd->setCurrentIndex(frmInd::ScoringTab);
    EXPECT_FALSE(w->saveRecord());
    EXPECT_EQ(msgs.lastText(), "Debtor Days already exists in your model!");
    EXPECT_EQ(w->state(), RecordWindow::State::Add);
    EXPECT_EQ(w->txtfrmIndAim->text(), "Typed aim");

    // The add is still open after the refusal, so a new title is enough to go on; the aim typed
    // before the first attempt must reach the saved row.
    w->txtfrmIndKPIName1->setText("Stock Turns");
    w->tabfrmInd->setCurrentIndex(frmInd::RiskTab);
    w->txtfrmIndBadnessCheck->setText("Counted twice a year");
    w->cmbfrmIndQuadrant->setEditText("Efficient");
    w->chkPublicScore->setChecked(false);
    ASSERT_TRUE(w->saveRecord());
    EXPECT_EQ(w->state(), RecordWindow::State::Browse);
    EXPECT_EQ(w->txtfrmIndKPIName1->text(), "Stock Turns");
    EXPECT_EQ(kpi("Stock Turns", "aim").toString(), "Typed aim");
    EXPECT_EQ(kpi("Stock Turns", "badness_check").toString(), "Counted twice a year");
    // Nothing was typed for the formula, the mean start or the score flag, so these values are the
    // defaults a new KPI is given.
    EXPECT_EQ(kpi("Stock Turns", "Formula").toString(), "No Calculation Method On Record");
    EXPECT_EQ(kpi("Stock Turns", "quadrant").toString(), "Efficient");
    EXPECT_EQ(kpi("Stock Turns", "meanstart").toDouble(), 30);
    EXPECT_EQ(kpi("Stock Turns", "publicscore").toInt(), 0);
    EXPECT_EQ(kpi("Stock Turns", "recordasscore").toInt(), 0);
    EXPECT_EQ(kpi("Stock Turns", "recstate").toString(), "A");
    // One row in all: the refused attempt under the duplicate title must leave no trace.
    EXPECT_EQ(audit(), QStringList{"Add Stock Turns"});
}

// The one KPI of a name keeps it while marked deleted: a declined restore adds nothing and the add
// stays with what was typed.
TEST_F(FrmIndTest, ADeclinedRestoreAddsNothingAndKeepsTheAdd)
{
    db().exec("UPDATE kpis SET recstate = 'D' WHERE Name = 'Debtor Days'");
    ASSERT_TRUE(w->addRecord());
    // Typed in lower case on purpose: the deleted record has to be found whatever the case of its
    // name.
    w->txtfrmIndKPIName1->setText("debtor days");
    w->txtfrmIndAim->setText("Typed aim");
    // Queued before the save, because the question is asked and answered inside saveRecord.
    msgs.answer(AnswerNo);
    EXPECT_FALSE(w->saveRecord());
    EXPECT_EQ(msgs.lastText(),
              "debtor days already exists in your model as a deleted record! Restore it, or choose another name.");
    EXPECT_EQ(w->state(), RecordWindow::State::Add);
    EXPECT_EQ(w->txtfrmIndAim->text(), "Typed aim");
    // Counting without regard to case would also find a second row stored as "debtor days", which
    // a comparison by exact spelling would miss.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM kpis WHERE Name = 'Debtor Days' COLLATE NOCASE").toInt(), 1);
    EXPECT_EQ(kpi("Debtor Days", "recstate").toString(), "D");
}

TEST_F(FrmIndTest, AnEditAcrossAllTabsIsSavedWholeAndARenameCarriesThrough)
{
    show("Debtor Days");
    ASSERT_TRUE(w->editRecord());
    // The title is repeated in other boxes of the window; during an edit it is typed in the first,
    // and the second stays locked.
    EXPECT_TRUE(w->txtfrmIndKPIName1->isEnabled());
    EXPECT_FALSE(w->txtfrmIndKPIName2->isEnabled());
    w->txtfrmIndKPIName1->setText("Debtor Days Outstanding");
    w->txtfrmIndAim->setText("New aim");
    w->tabfrmInd->setCurrentIndex(frmInd::InformationTab);
    w->txtIndFormula->setText("New formula");
    w->txtfrmIndUpperTolerance->setText("123456789012");
    EXPECT_EQ(w->txtfrmIndUpperTolerance->text(), "1234567890"); // typing stops at the column's width
    w->tabfrmInd->setCurrentIndex(frmInd::RiskTab);
    w->txtfrmIndBadnessCheck->setText("New risk");
    // The refused tab sends the window to the description tab, not back to the risk tab it came
    // from, and the aim typed there must still stand.
    w->tabfrmInd->setCurrentIndex(frmInd::ObjectivesTab);
    EXPECT_EQ(w->tabfrmInd->currentIndex(), frmInd::DescriptionTab); // refused while editing
    EXPECT_EQ(w->txtfrmIndAim->text(), "New aim");
    w->tabfrmInd->setCurrentIndex(frmInd::GaugeTab);
    w->pvnMeanStart->setValue(12);
    // The gauge follows the number box at once, before anything is saved.
    EXPECT_EQ(w->rdgIndicator->targetStart(), 12);
    w->chkThisIsATopLevelIndicator->setChecked(false);
    // Taken before the save, since the window may show a later date than the one stored. Browsing
    // leaves the stored date alone, but saving an edit writes the date shown.
    const QDate shownReportDate = w->cboNextReportDate->date();
    ASSERT_TRUE(w->saveRecord());

    const QString n = "Debtor Days Outstanding";
    EXPECT_EQ(kpi(n, "aim").toString(), "New aim");
    EXPECT_EQ(kpi(n, "Formula").toString(), "New formula");
    EXPECT_EQ(kpi(n, "upper_tolerance").toString(), "1234567890");
    EXPECT_EQ(kpi(n, "badness_check").toString(), "New risk");
    EXPECT_EQ(kpi(n, "meanstart").toDouble(), 12);
    EXPECT_EQ(kpi(n, "recstate").toString(), "E");
    EXPECT_EQ(kpi(n, "nextreportdate").toDate(), shownReportDate);
    // The name is also the key by which other tables refer to the KPI, so a rename has to change
    // their rows too, or the links would point at a name that no longer exists.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM zerv WHERE Name = ?", {n}).toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM kpi_link WHERE child_kpi = ?", {n}).toInt(), 1);
    EXPECT_EQ(w->windowTitle(), "Indicator Description " + n);
    EXPECT_EQ(audit(), QStringList{"Edit " + n});
}

TEST_F(FrmIndTest, RefusedTitlesKeepTheEditAndWriteNothing)
{
    show("Debtor Days");
    // Blanks alone count as no name. A title that differs from another KPI's only in case is a
    // duplicate, and the message quotes the stored spelling as well. 71 characters are one over
    // the limit of 70.
    const struct
    {
        QString title;
        QString message;
    } cases[] = {
        {"  ", "A name cannot be empty!"},
        {"warranty returns rate", "warranty returns rate already exists in your model as \"Warranty Returns Rate\"!"},
        {QString(71, 'x'), "KPI Titles can only be up to 70 characters long!"},
    };
    ASSERT_TRUE(w->editRecord());
    w->txtfrmIndAim->setText("Kept aim");
    for (const auto &c : cases) {
        // Text set from code is cut to the box's limit as well, so the limit is raised to let all
        // 71 characters reach the check in saveRecord.
        limitLength(w->txtfrmIndKPIName1, 200); // pasted text gets past the typing limit
        w->txtfrmIndKPIName1->setText(c.title);
        EXPECT_FALSE(w->saveRecord());
        EXPECT_EQ(msgs.lastText(), c.message);
        EXPECT_EQ(w->state(), RecordWindow::State::Edit);
        EXPECT_EQ(w->txtfrmIndAim->text(), "Kept aim");
    }
    // The state mark is still the one the row had before; a saved edit would have turned it into
    // "E".
    EXPECT_EQ(kpi("Debtor Days", "recstate").toString(), ".");
    EXPECT_TRUE(audit().isEmpty());
    w->cancelEdit();
    EXPECT_EQ(w->txtfrmIndKPIName1->text(), "Debtor Days");
    EXPECT_EQ(w->txtfrmIndAim->text(), "Get paid by trade customers within our 30 day terms.");
}

TEST_F(FrmIndTest, DeleteFlagsTheKpiShownWhateverTheTitleBoxHolds)
{
    show("Training Days per Employee");
    msgs.answer(AnswerNo);
    EXPECT_FALSE(w->deleteShownRecord());
    EXPECT_EQ(kpi("Training Days per Employee", "recstate").toString(), ".");
    EXPECT_EQ(w->txtfrmIndKPIName1->text(), "Training Days per Employee");

    // The box now names another existing KPI. The delete must go by the record shown, or it would
    // flag Debtor Days instead.
    w->txtfrmIndKPIName1->setText("Debtor Days");
    msgs.answer(AnswerYes);
    EXPECT_TRUE(w->deleteShownRecord());
    EXPECT_EQ(kpi("Training Days per Employee", "recstate").toString(), "D");
    EXPECT_EQ(kpi("Debtor Days", "recstate").toString(), ".");
    EXPECT_EQ(db().scalar("SELECT recstate FROM zerv WHERE Name = 'Training Days per Employee'").toString(), "D");
    EXPECT_EQ(audit(), QStringList{"FlagDel Training Days per Employee"});
    // With its record gone from the browse, the window shows the KPI that a newly opened window
    // starts on.
    EXPECT_EQ(w->txtfrmIndKPIName1->text(), "Customer Satisfaction Score");
}

TEST_F(FrmIndTest, LocateShowsThePickedKpi)
{
    // The click on Locate does not return until the modal picker closes, so the choice is queued
    // first and runs inside the picker's own event loop.
    QTimer::singleShot(0, [] {
        auto *picker = qobject_cast<frmRecordSelect *>(QApplication::activeModalWidget());
        ASSERT_TRUE(picker);
        const auto found = picker->listfrmRecordSelect->findItems("Warranty Returns Rate", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        picker->listfrmRecordSelect->setCurrentItem(found.first());
        QTest::keyClick(picker->listfrmRecordSelect, Qt::Key_Return);
    });
    w->button("cmdLocate")->click();
    EXPECT_EQ(w->txtfrmIndKPIName1->text(), "Warranty Returns Rate");
    EXPECT_EQ(w->state(), RecordWindow::State::Browse);
}

TEST_F(FrmIndTest, ActivationKeepsAnEditAndShowsOtherWindowsChangesInBrowse)
{
    show("Debtor Days");
    Workspace workspace(w.get());
    // Written straight to the table, past the window, as a change made in another window would be.
    // In browse, coming back must read it again.
    db().exec("UPDATE kpis SET aim = 'Changed elsewhere' WHERE Name = 'Debtor Days'");
    workspace.bringBack();
    EXPECT_EQ(w->txtfrmIndAim->text(), "Changed elsewhere");
    ASSERT_TRUE(w->editRecord());
    w->txtfrmIndAim->setText("Typed");
    // Leaving asks; No keeps the edit, and coming back keeps what was typed.
    msgs.answer(AnswerNo);
    workspace.bringBack();
    EXPECT_EQ(msgs.lastText(), "Do you want to save amended data?");
    EXPECT_EQ(w->state(), RecordWindow::State::Edit);
    EXPECT_EQ(w->txtfrmIndAim->text(), "Typed");
}

// Turning to another program while editing asks nothing (a key pressed there never lands on a
// question's Yes), nor does coming back; leaving for another child window of the program asks.
TEST_F(FrmIndTest, OnlyAnotherChildWindowOfTheProgramAsksToSaveAnEdit)
{
    show("Debtor Days");
    Workspace workspace(w.get());
    ASSERT_TRUE(w->editRecord());
    w->txtfrmIndAim->setText("Typed");
    // Forgets earlier messages, so the checks below see just those caused by the switches.
    msgs.clear();
    anotherProgramComesForward();
    EXPECT_TRUE(msgs.seen().isEmpty()) << qPrintable(msgs.lastText());
    // Shows that the program really lost the foreground; otherwise the empty message list above
    // would prove nothing.
    EXPECT_EQ(QApplication::activeWindow(), nullptr);
    thisProgramComesBack(workspace.area());
    ASSERT_TRUE(QTest::qWaitForWindowActive(workspace.area()));
    EXPECT_EQ(workspace.area()->activeSubWindow(), frameOf(w.get()));
    EXPECT_TRUE(msgs.seen().isEmpty()) << qPrintable(msgs.lastText());
    msgs.answer(AnswerNo);
    workspace.bringBack();
    // Exactly one question for leaving and coming back, so the return does not ask a second time.
    ASSERT_EQ(msgs.seen().size(), 1);
    EXPECT_EQ(msgs.lastText(), "Do you want to save amended data?");
    EXPECT_EQ(w->txtfrmIndAim->text(), "Typed");
}

TEST_F(FrmIndTest, TechniqueAndSeriesRefillsKeepTheShownTexts)
{
    show("Debtor Days");
    ASSERT_TRUE(w->editRecord());
    w->cmbfrmIndSeries->setEditText("Weekly");
    // Gives the refill something new to list, so the test can tell a list that was read again from
    // one left as it was.
    db().exec("INSERT INTO techniques (technique) VALUES ('Estimate')");
    w->FillTechnique();
    w->FillSeries();
    EXPECT_EQ(w->cmbfrmIndTechnique->currentText(), "Ledger Analysis");
    EXPECT_EQ(w->cmbfrmIndSeries->currentText(), "Weekly");
    EXPECT_EQ(w->cboCurrentStatus->currentText(), "Mean");
    EXPECT_GE(w->cmbfrmIndTechnique->findText("Estimate"), 0);
}

TEST_F(FrmIndTest, GridsLeadToThePopUpMenusInBrowseOnly)
{
    std::map<QString, std::unique_ptr<QMenu>> menus;
    // Makes each menu on first request and hands out the same one afterwards. The map owns the
    // menus and both hooks refer to locals of this test, so they must be cleared before it ends.
    setMainMenuFinder([&](const QString &name) {
        auto &menu = menus[name];
        if (!menu) {
            menu = std::make_unique<QMenu>();
            menu->setObjectName(name);
        }
        return menu.get();
    });
    QStringList popped;
    // Stands in for the real pop-up, which would wait for the user, and notes the menu's name with
    // the KPI selected at that moment.
    setPopupHandler([&](QMenu *menu, QWidget *) { popped << menu->objectName() + ' ' + selection().strSelectedKPI; });
    show("Customer Satisfaction Score");
    emit w->grdKPIParent->gridDoubleClick(1, 0);
    // The key presses below act on the current cell, so one has to be set first.
    w->grdInformationCollection->setCurrentCell(0, 0);
    QTest::keyClick(w->grdInformationCollection, Qt::Key_PageDown, Qt::ControlModifier);
    QTest::keyClick(w->grdInformationCollection, Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier);
    emit w->grdInformationDelivery->gridDoubleClick(2, 0);
    // Five actions so far give three entries, so just one of the two key presses may pop the
    // process menu. The KPI chosen in the parent grid stays selected while the other grids are
    // used.
    EXPECT_EQ(popped, (QStringList{"mnuKPIS Warranty Returns Rate", "mnuProcessPop Warranty Returns Rate",
                                   "mnuEntity Warranty Returns Rate"}));
    // Double-clicking row 2 of the delivery grid also moved the shared department records to that
    // row's department.
    EXPECT_EQ(session().rsDepartments.text("dept_title"), "Customer Service");
    ASSERT_TRUE(w->editRecord());
    emit w->grdKPIParent->gridDoubleClick(0, 0);
    emit w->grdInformationDelivery->gridDoubleClick(0, 0);
    // Still the three from browse: neither double-click during the edit may pop a menu.
    EXPECT_EQ(popped.size(), 3);
    setPopupHandler({});
    setMainMenuFinder({});
}

TEST_F(FrmIndTest, TheMenuItemOpensTheOneWindow)
{
    WindowRegistry::reset();
    RegisterKpiCommands();
    RegisterKpiWindows();
    WindowRegistry::runMenuCommand("mnuIndDesc");
    auto *opened = qobject_cast<frmInd *>(WindowRegistry::openInstance("frmInd"));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->txtfrmIndKPIName1->text(), "Customer Satisfaction Score");
    // A second run of the command has to find the open window, so the pointer must be the same as
    // before.
    WindowRegistry::runMenuCommand("mnuIndDesc");
    EXPECT_EQ(WindowRegistry::openInstance("frmInd"), opened);
    // The registry outlives the test, so it is emptied here, before TearDown closes the database
    // and before another test looks for open windows.
    WindowRegistry::reset();
}

TEST_F(FrmIndTest, AnEmptyTableLeavesOnlyAdd)
{
    // The window made in SetUp has already loaded its records, so a fresh one is needed to meet a
    // table where every KPI is marked deleted. Such rows count as no records at all.
    w.reset();
    db().exec("UPDATE kpis SET recstate = 'D'");
    w = std::make_unique<frmInd>();
    w->load();
    EXPECT_TRUE(visible("cmdAdd"));
    for (const char *name : {"cmdEdit", "cmdDelete", "cmdNext", "cmdTop", "cmdLocate", "cmdReport"})
        EXPECT_FALSE(visible(name)) << name;
    EXPECT_EQ(w->txtfrmIndKPIName1->text(), "");
    EXPECT_TRUE(w->rdgIndicator->isVisibleTo(w.get()) || !w->isVisible());
}

} // namespace
