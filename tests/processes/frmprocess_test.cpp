/*
 * Drives the process description window over the sample model as a user would, browsing, adding,
 * editing, deleting and changing tabs, then reads the tables to see what was stored. Window and
 * tests share the session's database, so a change made by SQL shows once the window reads its
 * record again. Some tests bring in another window or a second database connection, to check what
 * is shown on return and what a save refuses. Messages are recorded in msgs, where a reply must be
 * set before the action that asks for it.
 */
#include "processes/frmprocess.h"
#include "forms/money.h"
#include "forms/windowregistry.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "processes/frmdefectentry.h"
#include "processes/processstore.h"
#include "support/modulesfake.h"
#include "support/samplewindowfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace zerv;
using namespace zerv::test;

namespace {

const QString kTop = "Make and Deliver Garden Furniture";

// A point of the grid's viewport below its last row.
QPoint belowRows(Grid *grid)
{
    // With no rows, last is -1 and a fixed height of 5 is used, as there is no row to measure.
    // Otherwise the point lies 5 pixels under the last row: a row at 40 that is 20 high gives 65.
    const int last = grid->rows() - 1;
    const int y = last < 0 ? 5 : grid->rowViewportPosition(last) + grid->rowHeight(last) + 5;
    return QPoint(5, y);
}

struct ProcessWindowTest : SampleWindowFixture
{
    Database &db() { return *session().dbModel; }
    frmProcess *menuWindow()
    {
        WindowRegistry::runMenuCommand("mnuProcessDesc");
        // The command returns nothing, so the window is fetched by its registered name. The result
        // is null when no such window is open, which is why tests assert on it first.
        return qobject_cast<frmProcess *>(WindowRegistry::openInstance("frmProcess"));
    }
    QString name(frmProcess *w) { return w->txtProcessNames.first()->text(); }
    QVariant field(const QString &process, const QString &column)
    {
        // The column name cannot be a bound parameter and is put into the text; the process name
        // is bound, so it may hold quotes.
        return db().scalar("SELECT \"" + column + "\" FROM process WHERE process_name = ?", {process});
    }
    // Counts exact matches, case included: "raise invoice" gives 0 even while "Raise Invoice" is
    // on file. The tests for refused names rely on this.
    int processes(const QString &name)
    {
        return db().scalar("SELECT count(*) FROM process WHERE process_name = ?", {name}).toInt();
    }
    void goTo(frmProcess *w, const QString &process)
    {
        w->moveFirst();
        // The limit of 30 steps ends the walk when the process is not among the records, and the
        // assertion below then fails. That assertion leaves only this helper, so the calling test
        // goes on.
        for (int i = 0; i < 30 && name(w) != process; ++i)
            w->moveNext();
        ASSERT_EQ(name(w), process);
    }
    static void type(QDoubleSpinBox *box, const QString &text)
    {
        // Sends key events instead of calling setValue, so the box takes the same path as a user's
        // typing. The selection makes the text replace the old figure.
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    static void typeText(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    static void clickTab(frmProcess *w, int index)
    {
        // Clicks the tab itself, so the change of tab comes from the mouse and not from a call to
        // setCurrentIndex.
        QTabBar *tabs = w->tabProcess->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        ASSERT_EQ(w->tabProcess->currentIndex(), index);
    }
    static QStringList gridColumn(Grid *grid, int column)
    {
        QStringList out;
        for (int r = 0; r < grid->rows(); ++r)
            out << grid->cellText(r, column);
        return out;
    }
    // Hashes the whole model file as it lies on disk, so a write to any table shows, not just one
    // to the process table.
    QByteArray fileHash()
    {
        QFile file(session().modelFilePath());
        file.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }
};

TEST_F(ProcessWindowTest, MenuOpensTheFirstProcessAndNavigationStepsOverDeletedRows)
{
    // In name order this process stands second, between the two that the test steps across, so
    // moveNext has to pass over it.
    db().exec("UPDATE process SET recstate = 'D' WHERE process_name = 'Assemble and Finish Furniture'");
    frmProcess *w = menuWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(name(w), "Approve Design for Production");
    EXPECT_EQ(w->txtProcessName->text(), "Approve Design for Production");
    EXPECT_EQ(w->txtProcessNames.at(7)->text(), "Approve Design for Production");
    EXPECT_EQ(w->windowTitle(), "Process Description Approve Design for Production");
    EXPECT_EQ(w->cboDeptTitle->currentText(), "Design and Development");
    EXPECT_EQ(w->cboParent->currentText(), "Design New Product Range");
    // 180 minutes of its own; its parent's 19200 in the model's 8-hour days.
    EXPECT_EQ(w->PVNHours->value(), 3);
    // 19200 minutes are 320 hours, and 320 / 8 gives 40 whole days with no hours over.
    EXPECT_EQ(w->PVNParentDays->value(), 40);
    EXPECT_EQ(w->PVNParentHours->value(), 0);
    w->moveNext();
    EXPECT_EQ(name(w), "Chase Overdue Payments");
    w->movePrevious();
    EXPECT_EQ(name(w), "Approve Design for Production");
    w->moveLast();
    EXPECT_EQ(name(w), "Take Customer Order");
    EXPECT_EQ(w->cboProcessLevel->count(), 4);
    EXPECT_EQ(w->cboParent->findText("Assemble and Finish Furniture"), -1) << "a deleted process is no parent";
}

// Report is offered whatever is installed: without the process report module it says so; with it
// the module gets the model and the process shown.
TEST_F(ProcessWindowTest, ReportSaysWhenItsModuleIsMissing)
{
    frmProcess *w = menuWindow();
    ASSERT_TRUE(w);
    msgs.clear();
    w->button("cmdReport")->click();
    EXPECT_EQ(msgs.titledTexts(), QStringList({"The Travonel: The process report module is not installed."}));

    // The fake is handed to nothing: constructing it puts it in place of the installed modules for
    // the rest of the test.
    RecordingModules modules;
    modules.installed = {ModuleId::ProcessReport};
    msgs.clear();
    w->button("cmdReport")->click();
    EXPECT_TRUE(msgs.seen().isEmpty());
    // The calls are recorded in order, and the process name has to reach the module before it is
    // told to show its reports.
    EXPECT_EQ(modules.calls.value(1), "process report.ProcessName=" + w->txtProcessName->text());
    EXPECT_EQ(modules.calls.value(2), "process report.ShowProcessReports");
}

TEST_F(ProcessWindowTest, AddSavesANewProcessAndRefusesAPlaceholderOrAHeldName)
{
    frmProcess *w = menuWindow();
    // Counted before the refused save, to show that a refusal leaves no audit row behind.
    const int auditRows = db().scalar("SELECT count(*) FROM tblAuditTrail").toInt();
    ASSERT_TRUE(w->addRecord());
    EXPECT_EQ(w->tabProcess->currentIndex(), frmProcess::Description);
    EXPECT_EQ(name(w), "?");
    msgs.clear();
    // The name box still holds the "?" that the add put there, which counts as no name.
    EXPECT_FALSE(w->saveRecord());
    EXPECT_EQ(w->state(), RecordWindow::State::Add);
    EXPECT_EQ(msgs.lastText(), "Please enter a name for the process!");
    EXPECT_EQ(db().scalar("SELECT count(*) FROM tblAuditTrail").toInt(), auditRows);

    // Leaving the name box on a live process's name says so and keeps the add.
    w->txtProcessNames.first()->setText("raise invoice");
    QFocusEvent out(QEvent::FocusOut);
    // sendEvent delivers the event before it returns, so the message is already recorded on the
    // next lines and no real change of focus is needed.
    QApplication::sendEvent(w->txtProcessNames.first(), &out);
    EXPECT_EQ(w->state(), RecordWindow::State::Add);
    // The name is compared without regard to case, and the message gives both the typed and the
    // stored spelling.
    EXPECT_EQ(msgs.lastText(), "raise invoice already exists in your model as \"Raise Invoice\"!");
    EXPECT_FALSE(w->saveRecord());
    EXPECT_EQ(processes("raise invoice"), 0);

    w->txtProcessNames.first()->setText("Varnish, Stain & Seal");
    w->cboParent->setEditText(kTop);
    w->txtNotes->setText("Three coats");
    w->PVNHours->setValue(2);
    const QString shownDept = w->cboDeptTitle->currentText();
    ASSERT_TRUE(w->saveRecord());
    // Saving rewrites the name: the comma becomes " - " and the ampersand " and ". The blanks
    // already beside them stay, hence the double spaces. Later lookups must use this form, not the
    // typed one.
    const QString saved = "Varnish -  Stain  and  Seal";
    EXPECT_EQ(processes(saved), 1);
    EXPECT_EQ(field(saved, "recstate").toString(), "A");
    EXPECT_EQ(field(saved, "parent_process").toString(), kTop);
    EXPECT_EQ(field(saved, "Notes").toString(), "Three coats");
    // The box takes hours and the column holds minutes: 2 * 60 = 120.
    EXPECT_EQ(field(saved, "originaltime").toDouble(), 120.0);
    EXPECT_EQ(field(saved, "dept_title").toString(), shownDept);
    EXPECT_TRUE(field(saved, "processyield").isNull()) << "nothing achieved, no yield";
    EXPECT_EQ(name(w), saved);
    // One saved add leaves two audit rows, filed under the rewritten name.
    EXPECT_EQ(audited("Add", saved), 2);
    EXPECT_NE(w->cboParent->findText(saved), -1) << "a new process is offered as a parent at once";
}

TEST_F(ProcessWindowTest, EditRenamesWithEveryChildTableAndCancelKeepsTheStoredValues)
{
    // These rows hold the process name in two other tables, once as parent_process and once as
    // Source, so that the rename has something to carry over in each.
    db().exec("INSERT INTO tblSwimLane (parent_process, dept_title) VALUES (?, 'Production')", {kTop});
    db().exec("INSERT INTO tblProcessInTransitInventory (parent_process, Source, Dest) VALUES (?, ?, 'Store')",
              {kTop, kTop});
    frmProcess *w = menuWindow();
    for (int i = 0; i < 20 && name(w) != kTop; ++i)
        w->moveNext();
    ASSERT_EQ(name(w), kTop);

    // Counted before the rename: the same number must then stand under the new name, and none
    // under the old one.
    const int children = db().scalar("SELECT count(*) FROM process WHERE parent_process = ?", {kTop}).toInt();
    ASSERT_TRUE(w->editRecord());
    w->txtNotes->setText("typed, then cancelled");
    w->cancelEdit();
    EXPECT_NE(w->txtNotes->toPlainText(), "typed, then cancelled");

    ASSERT_TRUE(w->editRecord());
    // The grid tabs give way to a text tab when chosen while editing.
    w->tabProcess->setCurrentIndex(frmProcess::DefectPerf);
    EXPECT_EQ(w->tabProcess->currentIndex(), frmProcess::Impact);
    w->tabProcess->setCurrentIndex(frmProcess::HRTasks);
    EXPECT_EQ(w->tabProcess->currentIndex(), frmProcess::Impact);
    w->txtProcessNames.first()->setText("Make Garden Furniture");
    ASSERT_TRUE(w->saveRecord());
    EXPECT_EQ(name(w), "Make Garden Furniture");
    EXPECT_EQ(processes(kTop), 0);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM process WHERE parent_process = 'Make Garden Furniture'").toInt(),
              children);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM process WHERE parent_process = ?", {kTop}).toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT parent_process FROM tblSwimLane WHERE dept_title = 'Production'"),
              "Make Garden Furniture");
    EXPECT_EQ(db().scalar("SELECT Source FROM tblProcessInTransitInventory WHERE Dest = 'Store'"),
              "Make Garden Furniture");
    EXPECT_EQ(db().scalar("SELECT count(*) FROM process_relations WHERE parent_process = ?", {kTop}).toInt(), 0);
    // recstate tells the kind of the last save: "E" after an edit, where an add leaves "A". Rows
    // marked "D" are the deleted ones that browsing passes over.
    EXPECT_EQ(field("Make Garden Furniture", "recstate").toString(), "E");
    EXPECT_EQ(audited("Edit", "Make Garden Furniture"), 2);

    // A rename onto another process's name is refused and the edit stays open.
    msgs.clear();
    ASSERT_TRUE(w->editRecord());
    w->txtProcessNames.first()->setText("Raise Invoice");
    EXPECT_FALSE(w->saveRecord());
    EXPECT_EQ(msgs.lastText(), "Raise Invoice already exists in your model!");
    EXPECT_EQ(w->state(), RecordWindow::State::Edit);
    // The refused save left the edit open, so it is cancelled here, and the name box returns to
    // the stored name.
    w->cancelEdit();
    EXPECT_EQ(name(w), "Make Garden Furniture");
}

// Edit on the defect tab stays there: the two production rates are typed there and saved to their
// own fields. Defects added and changed in the defect windows show on the process window as soon as
// it comes back to the front (the window above it closed, the user's choice), and the measures
// stored are those shown. Another copy's change since the record was shown is refused.
TEST_F(ProcessWindowTest, DefectsEnteredInTheDefectWindowsShowOnReturnAndSaveStoresTheirMeasures)
{
    // Child windows become active only in an active main window.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    frmProcess *w = menuWindow();
    ASSERT_TRUE(w);
    goTo(w, kTop);
    clickTab(w, frmProcess::DefectPerf);
    ASSERT_EQ(w->grdDefects->rows(), 0);
    // Kept to show that a save made from the defect tab leaves this text field as it was.
    const QVariant drivers = field(kTop, "drivers");
    QTest::mouseClick(w->button("cmdEdit"), Qt::LeftButton);
    ASSERT_EQ(w->state(), RecordWindow::State::Edit);
    EXPECT_EQ(w->tabProcess->currentIndex(), frmProcess::DefectPerf);
    EXPECT_TRUE(w->pvnProcessYield->isReadOnly()) << "a worked-out figure is not typed";
    type(w->pvnachievedProductionRate, "10000");
    // This box is stored in productexitrate, whatever its name suggests; the save further down is
    // checked against that column.
    type(w->pvnNoOfTimesInSeries, "12500");
    EXPECT_EQ(w->txtDrivers->toPlainText(), drivers.toString());

    // Two defects through the add window; closing it brings the process window back to the front.
    QTest::mouseDClick(w->grdDefects->viewport(), Qt::LeftButton, {}, belowRows(w->grdDefects));
    auto *add = child<frmAddDefect>();
    ASSERT_TRUE(add);
    ASSERT_EQ(area->activeSubWindow()->widget(), add);
    for (const auto &[title, score] : {std::pair{"Splinters", "20"}, std::pair{"Warp", "17"}}) {
        // Add is clicked for each defect, because a save ends the entry but leaves the window open
        // for the next one.
        QTest::mouseClick(add->cmdAdd, Qt::LeftButton);
        typeText(add->txtDefectTitle, title);
        type(add->pvnActualDefects, score);
        QTest::mouseClick(add->cmdSave, Qt::LeftButton);
    }
    QTest::mouseClick(add->cmdQuit, Qt::LeftButton);
    // Lets the closing and the change of active window finish before the test asks which window is
    // in front.
    QCoreApplication::processEvents();
    ASSERT_EQ(area->activeSubWindow(), frameOf(w));
    EXPECT_EQ(w->state(), RecordWindow::State::Edit);
    EXPECT_EQ(gridColumn(w->grdDefects, 0), (QStringList{"Splinters", "Warp"}));
    // The rate shown is the sum of the listed scores, 20 + 17.
    EXPECT_EQ(w->pvnDefectRate->value(), 37);
    EXPECT_EQ(w->pvnachievedProductionRate->value(), 10000) << "the typed rate stays";

    // The edit window changes Warp to 7 and stays open: the process window shows the change at
    // once, and again when brought forward.
    QTest::mouseDClick(w->grdDefects->viewport(), Qt::LeftButton, {},
                       w->grdDefects->visualItemRect(w->grdDefects->item(1, 0)).center());
    auto *edit = child<frmEditDefect>();
    ASSERT_TRUE(edit);
    QTest::mouseClick(edit->cmdAdd, Qt::LeftButton);
    type(edit->pvnActualDefects, "7");
    QTest::mouseClick(edit->cmdSave, Qt::LeftButton);
    // Checked first, since a refused save would leave the entry open and the figures below would
    // then mean nothing.
    ASSERT_FALSE(edit->isEntering()) << msgs.lastText().toStdString();
    EXPECT_EQ(area->activeSubWindow()->widget(), edit);
    // Row 1 is Warp and column 2 its actual score, which was 17 before.
    EXPECT_EQ(w->grdDefects->cellText(1, 2), "7") << "shown while the edit window is in front";
    bringForward(frameOf(w));
    ASSERT_EQ(area->activeSubWindow(), frameOf(w));
    EXPECT_EQ(w->grdDefects->cellText(1, 2), "7");
    // With 20 + 7 = 27 defects in 10000 units, 0.27 percent fail and 99.73 is left.
    EXPECT_EQ(w->pvnProcessYield->text(), "99.73");

    QTest::mouseClick(w->button("cmdSave"), Qt::LeftButton);
    ASSERT_EQ(w->state(), RecordWindow::State::Browse) << msgs.lastText().toStdString();
    EXPECT_EQ(field(kTop, "achievedProductionRate").toDouble(), 10000);
    EXPECT_EQ(field(kTop, "productexitrate").toDouble(), 12500);
    EXPECT_EQ(field(kTop, "drivers"), drivers);
    // 27 defects in 10,000 units over two opportunities, stored as shown.
    EXPECT_EQ(w->tabProcess->currentIndex(), frmProcess::DefectPerf);
    EXPECT_EQ(w->pvnProcessYield->text(), "99.73");
    EXPECT_DOUBLE_EQ(field(kTop, "processyield").toDouble(), 99.73);
    // The remaining measures follow from these 27: 27 / 10000 is 0.0027 a unit, 27 / (10000 * 2)
    // is 0.00135 for each opportunity, and a million times that is 1350.
    EXPECT_DOUBLE_EQ(field(kTop, "processdefectrate").toDouble(), 27);
    EXPECT_DOUBLE_EQ(field(kTop, "defectspermillion").toDouble(), 1350);
    EXPECT_EQ(w->pvnDefectsPerUnit->text(), "0.0027");
    EXPECT_EQ(w->pvnDPO->text(), "0.00135");
    EXPECT_EQ(w->pvnSigMaScore->text(), "4.375");
    // The achieved rate as a percentage of the exit rate: 10000 / 12500 is 80.
    EXPECT_EQ(w->pvnUsedCapacity->value(), 80);

    QTest::mouseClick(w->button("cmdEdit"), Qt::LeftButton);
    type(w->pvnachievedProductionRate, "5000");
    {
        // The inner block ends the second connection before the save. The window read 10000, the
        // user typed 5000 and the file now holds 7000, so the save is refused and both later
        // figures stay where they are.
        Database other(session().modelFilePath(), Database::OpenMode::ReadWrite);
        other.exec("UPDATE process SET achievedProductionRate = 7000 WHERE process_name = ?", {kTop});
    }
    msgs.clear();
    QTest::mouseClick(w->button("cmdSave"), Qt::LeftButton);
    EXPECT_EQ(w->state(), RecordWindow::State::Edit);
    EXPECT_TRUE(msgs.lastText().contains("changed by another user")) << msgs.lastText().toStdString();
    EXPECT_EQ(w->pvnachievedProductionRate->value(), 5000);
    EXPECT_EQ(field(kTop, "achievedProductionRate").toDouble(), 7000);
    EXPECT_EQ(field(kTop, "drivers"), drivers);
    w->cancelEdit();
}

// Back on the window in browse mode it shows its own process again, wherever another window moved
// the shared handle, and what another window changed in it; an edit in progress keeps what was typed.
TEST_F(ProcessWindowTest, ComingBackToTheFrontShowsItsOwnProcessAgainButLeavesAnEdit)
{
    // Child windows become active only in an active main window.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    frmProcess *w = menuWindow();
    ASSERT_TRUE(w);
    goTo(w, kTop);
    // A bare widget is enough: it only has to take the front place from the process window and
    // give it back.
    auto *other = new QWidget;
    QMdiSubWindow *otherFrame = area->addSubWindow(other);
    otherFrame->setAttribute(Qt::WA_DeleteOnClose);
    otherFrame->show();
    area->setActiveSubWindow(otherFrame);
    // The handle now stands on another record. On its return the window has to find its own
    // process again instead of showing whatever the handle points at.
    session().rsProcess.moveLast();
    db().exec("UPDATE process SET drivers = 'Changed elsewhere' WHERE process_name = ?", {kTop});
    bringForward(frameOf(w));
    EXPECT_EQ(name(w), kTop);
    EXPECT_EQ(w->txtDrivers->toPlainText(), "Changed elsewhere");

    QTest::mouseClick(w->button("cmdEdit"), Qt::LeftButton);
    w->txtDrivers->setPlainText("Typed");
    // Closing the other window brings the process window to the front without a click. Reading the
    // record again at that moment would put the stored text over the typed one.
    area->setActiveSubWindow(otherFrame);
    otherFrame->close();
    ASSERT_EQ(area->activeSubWindow(), frameOf(w));
    EXPECT_EQ(w->state(), RecordWindow::State::Edit);
    EXPECT_EQ(w->txtDrivers->toPlainText(), "Typed");
    w->cancelEdit();
}

// The tab lists what the cycle cost counts: a task marked deleted is in neither.
TEST_F(ProcessWindowTest, TheHRTasksTabLeavesOutTasksMarkedDeleted)
{
    // Marked before the window opens, so the grid and the cycle cost both start from the changed
    // tasks.
    db().exec("UPDATE process_resource SET recstate = 'D' WHERE res_desc = 'Sales Adviser'");
    frmProcess *w = menuWindow();
    ASSERT_TRUE(w);
    goTo(w, kTop);
    w->tabProcess->setCurrentIndex(frmProcess::HRTasks);
    QStringList resources;
    double total = 0;
    for (int r = 0; r < w->grdResource->rows(); ++r) {
        resources << w->grdResource->cellText(r, 0);
        // The cell is money as text, so the currency symbol is cut off by its own length and the
        // rest is read by the locale, which also accepts its group separators.
        total += QLocale().toDouble(w->grdResource->cellText(r, 3).mid(currencySymbol().size()));
    }
    EXPECT_FALSE(resources.contains("Sales Adviser"));
    EXPECT_TRUE(resources.contains("Master Joiner"));
    // Without this, a total of 0 beside a cost of 0 would pass the comparison below.
    EXPECT_GT(total, 0);
    EXPECT_NEAR(total, w->PVCCycleCost->value(), 0.005);
}

TEST_F(ProcessWindowTest, DeletePurgesTheProcessShown)
{
    frmProcess *w = menuWindow();
    w->moveNext();
    const QString shown = name(w);
    ASSERT_EQ(shown, "Assemble and Finish Furniture");
    // Whatever the name box holds, the process shown goes.
    w->txtProcessNames.first()->setText("Raise Invoice");
    msgs.answer(AnswerYes);
    ASSERT_TRUE(w->deleteShownRecord());
    // The row is gone altogether and not just marked deleted, although the audit operation is
    // called FlagDel.
    EXPECT_EQ(processes(shown), 0);
    EXPECT_EQ(processes("Raise Invoice"), 1);
    EXPECT_EQ(audited("FlagDel", shown), 1);
    EXPECT_TRUE(msgs.titledTexts().contains("The Travonel: The selected Process has been deleted"))
        << qPrintable(msgs.titledTexts().join('\n'));
    // The window moves to the process before the deleted one, here the first in name order.
    EXPECT_EQ(name(w), "Approve Design for Production");
}

TEST_F(ProcessWindowTest, BrowsingEveryTabLeavesTheModelFileUnchanged)
{
    // Gives the first process a defect, so that the defect tab has measures to work out. They are
    // shown while browsing, but must not be stored.
    db().exec("INSERT INTO tblProcessDefectList (process_name, defecttitle, defectscore) VALUES (?, 'Warped', 2)",
              {"Approve Design for Production"});
    frmProcess *w = menuWindow();
    ASSERT_TRUE(w);
    QApplication::processEvents();
    // Taken once the window is open and its pending events are handled, so that only the browsing
    // itself is measured.
    const QByteArray before = fileHash();
    for (int i = 0; i < w->tabProcess->count(); ++i)
        w->tabProcess->setCurrentIndex(i);
    w->tabProcess->setCurrentIndex(frmProcess::DefectPerf);
    EXPECT_EQ(w->grdDefects->rows(), 1);
    EXPECT_EQ(w->pvnDefectRate->value(), 2);
    w->moveNext();
    w->moveLast();
    w->moveFirst();
    // Gives work still queued its chance to run, so that a late write would show in the second
    // hash.
    QApplication::processEvents();
    EXPECT_EQ(fileHash(), before);
    EXPECT_TRUE(msgs.titledTexts().join('\n').contains("Process Audit library"))
        << "the review tab says the module is missing";
}

TEST_F(ProcessWindowTest, TheMissingAuditModuleIsToldOncePerVisitToTheReviewTabNeverOnActivation)
{
    // Child windows become active only in an active main window.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    frmProcess *w = menuWindow();
    ASSERT_TRUE(w);
    // Counts the notices since the last clear. It is a running total, so a second visit is
    // expected to give 2.
    const auto told = [this] { return int(msgs.titledTexts().filter("Process Audit library").size()); };
    msgs.clear();
    w->tabProcess->setCurrentIndex(frmProcess::Review);
    EXPECT_EQ(told(), 1);
    // Coming back to the window shows the record again: nothing more is told, nor on a move while
    // the tab stays open.
    auto *other = area->addSubWindow(new QWidget);
    other->show();
    for (int i = 0; i < 3; ++i) {
        area->setActiveSubWindow(other);
        bringForward(frameOf(w));
        ASSERT_EQ(area->activeSubWindow(), frameOf(w));
    }
    w->moveNext();
    w->movePrevious();
    EXPECT_EQ(told(), 1);
    EXPECT_EQ(w->tabProcess->currentIndex(), frmProcess::Review);
    // Another tab gets through; coming back is a new visit.
    w->tabProcess->setCurrentIndex(frmProcess::Description);
    EXPECT_EQ(w->tabProcess->currentIndex(), frmProcess::Description);
    w->tabProcess->setCurrentIndex(frmProcess::Review);
    EXPECT_EQ(told(), 2);
}

TEST_F(ProcessWindowTest, AddStartsEveryListOnItsPlaceholderAndAuditsUnderTheNewRecordsCaption)
{
    frmProcess *w = menuWindow();
    ASSERT_TRUE(w);
    // Makes sure the caption names a process first, so that the check on it after the add proves a
    // change.
    ASSERT_NE(w->windowTitle(), "Travonel, Process Descriptions");
    ASSERT_TRUE(w->addRecord());
    for (QComboBox *box : {w->cboDeptTitle, w->cboProcessType, w->cboProcessLevel, w->cboParent, w->cboObjectives,
                           w->cboSeries, w->cboStatus, w->cboInventoryRefreshPeriod})
        EXPECT_EQ(box->currentText(), "?") << qPrintable(box->objectName());
    EXPECT_EQ(w->windowTitle(), "Travonel, Process Descriptions") << "no longer the process shown before";
    // Twice: clearing again does not move a list onto its first entry either.
    w->cancelEdit();
    ASSERT_TRUE(w->addRecord());
    EXPECT_EQ(w->cboDeptTitle->currentText(), "?");
    // Looks at the selected entry as well as the text shown: the current index must be the one
    // where "?" is found.
    EXPECT_EQ(w->cboDeptTitle->findText("?"), w->cboDeptTitle->currentIndex());

    w->txtProcessNames.first()->setText("Sand Table Tops");
    ASSERT_TRUE(w->saveRecord());
    // A list left alone is stored as the literal "?", neither empty nor NULL.
    for (const char *column : {"dept_title", "parent_process", "objective_name"})
        EXPECT_EQ(field("Sand Table Tops", column).toString(), "?") << column;
    // Each audit row stores a window caption in Form. During the add the caption named no process,
    // so it has to be set for the new record before the rows are written.
    const QList<QVariantList> forms = db().rows("SELECT Form FROM tblAuditTrail WHERE recordkey = 'Sand Table Tops' "
                                                "AND operation = 'Add'");
    ASSERT_EQ(forms.size(), 2);
    for (const QVariantList &form : forms)
        EXPECT_EQ(form.at(0).toString(), "Process Description Sand Table Tops");
    EXPECT_EQ(w->windowTitle(), "Process Description Sand Table Tops");
}

// The cycle cost is worked out for a process whose model holds tasks (the top process of a model);
// a process that uses no resource shows the cost it holds. A store delivery shows its value and
// its total under their own headings.
TEST_F(ProcessWindowTest, CycleCostAndStoreDeliveriesOfTheSample)
{
    db().exec("INSERT INTO tblStore (storetitle) VALUES ('Timber Store')");
    db().exec("INSERT INTO process_relations (source_entity, dest_entity, parent_process, recstate) "
              "VALUES ('Timber Store', 'Cut and Machine Timber', ?, '.')",
              {kTop});
    // Money columns hold ten-thousandths: 50000 is 5.00, and the cyclecost of 123400 set below is
    // 12.34.
    db().exec("UPDATE resources SET valueeach = 50000 WHERE res_desc = 'FSC Oak Boards'"); // 5.00
    // The delivery has 10 good items, none in repair and 90 scrapped, so that a value and a total
    // taken from different quantities can be told apart.
    db().exec("INSERT INTO tblProcessInTransitInventory (parent_process, Source, Dest, res_desc, goodinventory, "
              "inrepairinventory, baddinventory) VALUES (?, 'Timber Store', 'Cut and Machine Timber', "
              "'FSC Oak Boards', 10, 0, 90)",
              {kTop});
    db().exec("UPDATE process SET cyclecost = 123400 WHERE process_name = 'Manage Customer Accounts'");
    frmProcess *w = menuWindow();
    ASSERT_TRUE(w);
    const struct
    {
        QString process;
        double cycleCost;
    } cases[] = {
        {"Approve Design for Production", 0},                   // no model of its own
        {"Cut and Machine Timber", 0},                          // its tasks count in its top process's cycle
        {"Design New Product Range", 1669.57}, {kTop, 1484.68}, // the ten tasks of its model
        {"Manage Customer Accounts", 12.34},                    // a model without tasks: its stored cost
    };
    for (const auto &c : cases) {
        w->moveFirst();
        for (int i = 0; i < 20 && name(w) != c.process; ++i)
            w->moveNext();
        ASSERT_EQ(name(w), c.process);
        EXPECT_DOUBLE_EQ(w->PVCCycleCost->value(), c.cycleCost) << c.process.toStdString();
        // The delivery goes to this process, so its store grid is looked at in this case only.
        if (c.process == "Cut and Machine Timber") {
            w->tabProcess->setCurrentIndex(frmProcess::Inventory);
            ASSERT_EQ(w->grdInventoryStore->rows(), 1);
            EXPECT_EQ(w->grdInventoryStore->heading(4), "Line Value");
            // 10 good items at 5.00 each; counting the scrap as well would give 500.00.
            EXPECT_EQ(w->grdInventoryStore->cellText(0, 4), "£50.00"); // the 10 good items, not the scrap
            EXPECT_EQ(w->grdInventoryStore->heading(9), "Line Total");
            // The total is a number of items, 10 + 0 + 90, and carries no currency symbol.
            EXPECT_EQ(w->grdInventoryStore->cellText(0, 9), "100");
            // Returns to the tab the window opened on, so that the later cases are browsed from
            // there.
            w->tabProcess->setCurrentIndex(frmProcess::Description);
        }
    }
}

} // namespace

TEST_F(ProcessWindowTest, DefectGridOpensTheDefectOfARowAndAddsOneBelowTheRows)
{
    frmProcess *w = menuWindow();
    w->tabProcess->setCurrentIndex(2); // "Defect Perf"
    const QString process = name(w);
    w->grdDefects->clearRows();
    // The row is put straight into the grid and has no record in tblProcessDefectList, so the
    // double click has only the row to go by.
    w->grdDefects->addRow({"Scratched top", 1, 0});
    QTest::mouseDClick(w->grdDefects->viewport(), Qt::LeftButton, {}, belowRows(w->grdDefects));
    QTest::mouseDClick(w->grdDefects->viewport(), Qt::LeftButton, {},
                       w->grdDefects->visualItemRect(w->grdDefects->item(0, 0)).center());
    QStringList opened;
    // The sub-windows come in the order they were created, which is why the add window, opened by
    // the first double click, is expected first.
    for (QMdiSubWindow *sub : area->subWindowList()) {
        // The cast to the shared base class finds both defect windows and passes over the process
        // window.
        if (auto *d = qobject_cast<DefectEntryWindow *>(sub->widget()))
            opened << d->objectName() + " " + d->processName();
    }
    EXPECT_EQ(opened, (QStringList{"frmAddDefect " + process, "frmEditDefect " + process}));
}

TEST_F(ProcessWindowTest, EmptyTableShowsNotHeldAndAProcessWithoutSeriesSaysSo)
{
    // A process without a reporting series: "No Time Series!", and Save keeps its exit period.
    frmProcess *w = menuWindow();
    const QString process = name(w);
    db().exec("UPDATE process SET series = NULL, productexitrateperiod = 'Weekly' WHERE process_name = ?", {process});
    // Moving to the first record makes the window read it again; the SQL change alone does not
    // reach the boxes.
    w->moveFirst();
    EXPECT_EQ(w->cboSeries->currentText(), "No Time Series!");
    ASSERT_TRUE(w->editRecord());
    ASSERT_TRUE(w->saveRecord());
    // "No Time Series!" is a notice and not a period. Saved as it is shown, it would replace the
    // stored Weekly.
    EXPECT_EQ(field(process, "productexitrateperiod"), "Weekly");
    w->close();
    // A closed window is deleted later, through a posted event. Handling that event now gets rid
    // of it, so the menu command below opens a new window on the emptied table.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    db().exec("DELETE FROM process");
    w = menuWindow();
    // The first eight name boxes say that no process is held; the one at index 8 is checked apart
    // because it shows something else.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(w->txtProcessNames.at(i)->text(), "Not Held") << i + 1;
    EXPECT_NE(w->txtProcessNames.at(8)->text(), "Not Held");
}

// "No Series!" in the exit period is the period of none, saved as the "." the file holds for it,
// on an add as on an edit.
TEST_F(ProcessWindowTest, AnExitPeriodOfNoSeriesIsSavedAsNone)
{
    frmProcess *w = menuWindow();
    ASSERT_TRUE(w->addRecord());
    w->txtProcessNames.first()->setText("Sand Table Tops");
    // Unlike the "No Time Series!" notice, which leaves the stored period alone, this text is a
    // choice the user can make and is written to the record.
    w->cboSeries->setEditText("No Series!");
    ASSERT_TRUE(w->saveRecord());
    EXPECT_EQ(field("Sand Table Tops", "productexitrateperiod").toString(), ".");

    w->moveFirst();
    const QString process = name(w);
    // Starts from a real series and period, so that the "." found after the save can only come
    // from the edit.
    db().exec("UPDATE process SET series = 'Weekly', productexitrateperiod = 'Weekly' WHERE process_name = ?",
              {process});
    w->moveFirst();
    ASSERT_EQ(w->cboSeries->currentText(), "Weekly");
    ASSERT_TRUE(w->editRecord());
    w->cboSeries->setEditText("No Series!");
    ASSERT_TRUE(w->saveRecord());
    EXPECT_EQ(field(process, "productexitrateperiod").toString(), ".");
    // After the save the stored "." is shown as "No Series!" again, so the choice reads the same
    // in both directions.
    EXPECT_EQ(w->cboSeries->currentText(), "No Series!");
}
