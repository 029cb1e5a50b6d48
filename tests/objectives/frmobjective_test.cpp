/*
 * Drives the objective window, and with it the CSF, process and key-date windows, over a copy of
 * the sample model, and checks both what the controls show and what the database holds afterwards.
 * A test opens its window through the registry, queues the message-box answers ahead of the call
 * that will ask, acts, and reads the result back with field(), audited() or a query of its own.
 * Steps within a test build on the rows and the edit state left by the steps before them, so their
 * order matters. Modal windows are answered by timers set before the key that opens them.
 */
#include "objectives/frmobjective.h"
#include "app/frmzervmdi.h"
#include "app/menus.h"
#include "forms/popupmenus.h"
#include "forms/spellingdialog.h"
#include "forms/windowregistry.h"
#include "model/modelsession.h"
#include "model/selection.h"
#include "objectives/frmobjectivecsf.h"
#include "objectives/objectivestore.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "platform/recordhandle.h"
#include "platform/settings.h"
#include "processes/frmprocess.h"
#include "processes/frmprocesskeydates.h"
#include "support/samplewindowfixture.h"
#include "support/undermouse.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zerv;
using namespace zerv::test;

namespace {

// A copy of the sample model behind the main window with its menus.
struct ObjectiveWindowTest : SampleWindowFixture
{
    // Dereferences the session's model, so it can be called only while a model is open.
    Database &db() { return *session().dbModel; }
    // Goes through the menu command and then asks the registry for its open instance, so a second
    // call gives the same window and not a new one. The cast turns a missing window, or one of
    // another class, into null.
    frmObjective *menuWindow()
    {
        WindowRegistry::runMenuCommand("mnuObjectives");
        return qobject_cast<frmObjective *>(WindowRegistry::openInstance("frmObjective"));
    }
    // Makes a further window beside the menu's one and gives it its record before it is shown. A
    // key of "?" starts a new objective, and dept then names the department that the save offers
    // to link it to.
    frmObjective *openedFor(const QString &key, const QString &dept = {})
    {
        auto *w = qobject_cast<frmObjective *>(WindowRegistry::newWindow("frmObjective"));
        w->setRecord(key, dept);
        WindowRegistry::showWindow(w);
        return w;
    }
    // isVisibleTo(w) tells whether the button would show if the window did, so the answer does not
    // depend on the window being on screen. A name that has no button counts as not visible.
    bool visible(frmObjective *w, const char *name) { return w->button(name) && w->button(name)->isVisibleTo(w); }
    // The column is joined into the SQL because a placeholder can bind only a value; the
    // objective's name is bound. Tests read an invalid QVariant as a column without a value, which
    // is not the same as an empty string.
    QVariant field(const QString &name, const QString &column)
    {
        return db().scalar("SELECT \"" + column + "\" FROM objectives WHERE objective_name = ?", {name});
    }
};

// Checks that every linked list is filled for the first objective, then steps on by one record.
// The second objective's empty process grid shows that the lists follow the record shown and keep
// nothing from the one before.
TEST_F(ObjectiveWindowTest, MenuWindowShowsTheFirstObjectiveWithItsPages)
{
    frmObjective *w = menuWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->txtObjectiveName->text(), "Delight Every Customer");
    EXPECT_EQ(w->txtObjectiveNameCopies.at(3)->text(), "Delight Every Customer");
    EXPECT_EQ(w->grdDept->rows(), 4);
    EXPECT_EQ(w->grdProcess->rows(), 4);
    EXPECT_EQ(w->grdSecondaryProcess->rows(), 4);
    EXPECT_EQ(w->grdCSF->rows(), 2);
    EXPECT_GT(w->grdKPI->rows(), 0);
    EXPECT_FALSE(w->tabObjective->isTabEnabled(frmObjective::Risks)) << "no risk register module";
    EXPECT_FALSE(w->isNarrow());
    EXPECT_TRUE(visible(w, "cmdNext"));
    w->moveNext();
    EXPECT_EQ(w->txtObjectiveName->text(), "Develop Our People");
    EXPECT_EQ(w->grdProcess->rows(), 0);
    // The menu again brings the same window to the front.
    WindowRegistry::runMenuCommand("mnuObjectives");
    EXPECT_EQ(WindowRegistry::openInstance("frmObjective"), w);
}

// Follows one objective through its record states: "A" after the add, "E" after a saved edit, "D"
// after the confirmed delete. The two refused deletes come in between, where the state has to stay
// "E".
TEST_F(ObjectiveWindowTest, AddEditCancelAndDelete)
{
    frmObjective *w = menuWindow();
    ASSERT_TRUE(w->addRecord());
    EXPECT_EQ(w->tabObjective->currentIndex(), frmObjective::Description);
    EXPECT_FALSE(w->cboObjectiveStartDate->hasDate());
    w->txtObjectiveName->setText("  Open a Second Yard ");
    w->txtObjectiveDesc->setText("A yard in the north");
    // Has to be queued before saveRecord(), because the question comes up during the save.
    msgs.answer(AnswerNo); // no process of its name
    ASSERT_TRUE(w->saveRecord());
    // The box was given two blanks in front and one behind. The save trims them and shows the
    // trimmed name, which is also the key for the lookups that follow.
    EXPECT_EQ(w->txtObjectiveName->text(), "Open a Second Yard");
    EXPECT_EQ(field("Open a Second Yard", "recstate"), "A");
    EXPECT_EQ(field("Open a Second Yard", "descriptionn"), "A yard in the north");
    EXPECT_FALSE(field("Open a Second Yard", "plannedstart").isValid()) << "an untouched date stays empty";
    EXPECT_FALSE(field("Open a Second Yard", "Target").isValid()) << "the cleared window's ? is no value";
    // Two "Objective" rows and the "Process" row of a process not on file, answered No or not.
    EXPECT_EQ(audited("Add", "Open a Second Yard"), 3);

    // Edit, then Cancel: the stored row shows again.
    ASSERT_TRUE(w->editRecord());
    w->txtObjectiveDesc->setText("changed");
    w->cancelEdit();
    EXPECT_EQ(w->txtObjectiveDesc->text(), "A yard in the north");
    ASSERT_TRUE(w->editRecord());
    w->txtTarget->setText("Two yards");
    ASSERT_TRUE(w->saveRecord());
    EXPECT_EQ(field("Open a Second Yard", "Target"), "Two yards");
    EXPECT_EQ(field("Open a Second Yard", "recstate"), "E");
    // The edit passes through the same date box, so this makes sure that saving it did not turn
    // the empty date into a real one.
    EXPECT_FALSE(field("Open a Second Yard", "plannedstart").isValid());

    // Delete asks the window's question, then the cascade's naming the objective: No to either
    // keeps it and writes nothing; Yes to both marks it with one audit row.
    msgs.answer(AnswerNo);
    EXPECT_FALSE(w->deleteShownRecord());
    EXPECT_EQ(field("Open a Second Yard", "recstate"), "E");
    // Drops the texts of the round before, so that lastText() and the positions 0 and 1 read
    // further down belong to the current round of questions.
    msgs.clear();
    msgs.answer(AnswerYes);
    msgs.answer(AnswerNo);
    EXPECT_FALSE(w->deleteShownRecord());
    EXPECT_EQ(msgs.lastText(), "Are you sure you want to delete Open a Second Yard?");
    EXPECT_EQ(field("Open a Second Yard", "recstate"), "E");
    // The first question was answered Yes in this round, so a count of zero shows that nothing is
    // logged before the second answer.
    EXPECT_EQ(audited("FlagDel", "Open a Second Yard"), 0);
    msgs.clear();
    msgs.answer(AnswerYes);
    msgs.answer(AnswerYes);
    EXPECT_TRUE(w->deleteShownRecord());
    // Ends the test here if fewer than two messages came, as at(0) and at(1) would then be out of
    // range.
    ASSERT_GE(msgs.seen().size(), 2); // then the note of the first record shown
    EXPECT_EQ(msgs.seen().at(0).text, "Are you sure you want to delete displayed data?");
    EXPECT_EQ(msgs.seen().at(1).text, "Are you sure you want to delete Open a Second Yard?");
    EXPECT_EQ(field("Open a Second Yard", "recstate"), "D");
    EXPECT_EQ(audited("FlagDel", "Open a Second Yard"), 1);
    // The window does not stay on the deleted objective but goes back to the first one.
    EXPECT_EQ(w->txtObjectiveName->text(), "Delight Every Customer");
}

// dept_objective and process refer to an objective by its name, so a rename has to reach their
// rows too. The first name tried belongs to another objective; the refusal leaves the edit open,
// which is why the second name is saved without another editRecord().
TEST_F(ObjectiveWindowTest, RenameCarriesThroughAndAHeldNameIsRefused)
{
    frmObjective *w = menuWindow();
    ASSERT_TRUE(w->editRecord());
    w->txtObjectiveName->setText("Develop Our People");
    EXPECT_FALSE(w->saveRecord());
    EXPECT_EQ(msgs.lastText(), "Develop Our People already exists in your model!");
    EXPECT_TRUE(w->isEditing()) << "the typed text stays";
    w->txtObjectiveName->setText("Delight Every Client");
    ASSERT_TRUE(w->saveRecord());
    // The first test counts four departments and four processes for this objective. Four of each
    // under the new name show that the links went along with it.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM dept_objective WHERE objective_name = 'Delight Every Client'"), 4);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM process WHERE objective_name = 'Delight Every Client'"), 4);
    // The name held by the window has to follow the rename as well, not just the box and the
    // tables.
    EXPECT_EQ(w->strObjectiveName, "Delight Every Client");
    // A placeholder refused: nothing is saved, the window stays in edit.
    ASSERT_TRUE(w->editRecord());
    // Blanks around the question mark do not make it a name: " ? " is refused like a bare
    // placeholder.
    w->txtObjectiveName->setText(" ? ");
    EXPECT_FALSE(w->saveRecord());
    EXPECT_EQ(msgs.lastText(), "You MUST enter an objective name!");
}

// Works with clicks and single keys, so the box itself decides how much of the typed text it
// takes. Of "OBJ-01" it takes five characters, "OBJ-0"; of the same code behind two blanks it
// takes seven, the blanks and the same five. The save then stores "OBJ-0" in both cases.
TEST_F(ObjectiveWindowTest, TheIdBoxStopsAtItsFieldsWidthAndSaveStoresWhatItShows)
{
    auto *w = qobject_cast<frmObjective *>(openFromMenu("mnuObjectives"));
    ASSERT_TRUE(w);
    // The clicks below go to positions in the window, so it must be large enough to hold the
    // controls, and exposed, before the first of them.
    window->resize(1400, 1000);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Translates the control's centre into the coordinates of its top window, since the helper
    // clicks at a place in a window and not on a widget.
    const auto click = [&](QWidget *control) {
        clickInWindow(control->window(), control->mapTo(control->window(), control->rect().center()));
    };
    // Read once before the loop as the key for field(); the loop changes the id and leaves the
    // name alone.
    const QString name = w->txtObjectiveName->text();
    // Kept and stored text are separate members because they differ in the second case, where the
    // blanks are in the box until the save removes them.
    const struct
    {
        const char *typed;
        const char *kept; // what the box takes
        const char *stored;
    } cases[] = {
        {"OBJ-01", "OBJ-0", "OBJ-0"}, {"  OBJ-01", "  OBJ-0", "OBJ-0"}, // blanks around the code take no room from it
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        click(w->button("cmdEdit"));
        ASSERT_TRUE(w->isEditing());
        click(w->txtObjectiveID);
        // Selects the id that is already in the box, so that the typed keys replace it. Without
        // this the second case would type into a box still filled with "OBJ-0" from the first.
        QTest::keyClick(w->txtObjectiveID, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w->txtObjectiveID, QString::fromUtf8(c.typed));
        EXPECT_EQ(w->txtObjectiveID->text(), QString::fromUtf8(c.kept));
        click(w->button("cmdSave"));
        EXPECT_FALSE(w->isEditing());
        EXPECT_EQ(field(name, "objectiveid"), QString::fromUtf8(c.stored));
        // After the save the box shows the stored text, so in the second case the two blanks are
        // gone from it too.
        EXPECT_EQ(w->txtObjectiveID->text(), QString::fromUtf8(c.stored));
    }
}

// A window given a key is narrow and has no button for stepping to other objectives. One given "?"
// is in the Add state from the start and offers Save, but neither Cancel nor Add.
TEST_F(ObjectiveWindowTest, NarrowAndNewObjectiveWindows)
{
    frmObjective *narrow = openedFor("Reduce Timber Waste");
    EXPECT_TRUE(narrow->isNarrow());
    EXPECT_EQ(narrow->txtObjectiveName->text(), "Reduce Timber Waste");
    EXPECT_FALSE(visible(narrow, "cmdNext"));
    EXPECT_TRUE(visible(narrow, "cmdPrint"));
    EXPECT_TRUE(visible(narrow, "cmdQuit"));

    frmObjective *fresh = openedFor("?", "Sales");
    EXPECT_EQ(fresh->state(), RecordWindow::State::Add);
    EXPECT_TRUE(visible(fresh, "cmdSave"));
    EXPECT_FALSE(visible(fresh, "cmdCancel"));
    EXPECT_FALSE(visible(fresh, "cmdAdd"));
    fresh->txtObjectiveName->setText("Win Trade Shows");
    // The save asks about the process first and the department second, so the answers are queued
    // in that order. The other way round, the link checked below would not be made.
    msgs.answer(AnswerNo);  // process
    msgs.answer(AnswerYes); // department link
    ASSERT_TRUE(fresh->saveRecord());
    // The question shows both names in capitals, while the link row holds them as they were
    // written.
    EXPECT_EQ(msgs.lastText(), "Do you want to add WIN TRADE SHOWS to the objective list of SALES?");
    EXPECT_EQ(db().scalar("SELECT recstate FROM dept_objective WHERE dept_title = 'Sales' "
                          "AND objective_name = 'Win Trade Shows'"),
              "A");
}

// The windows share one record handle, so a save that wrote to wherever the handle stands could
// put a's text into another row. While a is in edit, b moves the handle to the first and then to
// the last row; a's save must still reach its own row and leave the one b was opened on alone.
TEST_F(ObjectiveWindowTest, TwoWindowsOnOneHandleEachSaveTheirOwn)
{
    // Child windows become active only in an active main window.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    frmObjective *a = menuWindow();
    frmObjective *b = openedFor("Reduce Timber Waste");
    ASSERT_EQ(a->txtObjectiveName->text(), "Delight Every Customer");
    ASSERT_TRUE(a->editRecord());
    a->txtObjectiveDesc->setText("Every customer, every time");
    // The other window moves the shared handle meanwhile.
    b->moveFirst();
    b->moveLast();
    ASSERT_TRUE(a->saveRecord());
    EXPECT_EQ(field("Delight Every Customer", "descriptionn"), "Every customer, every time");
    EXPECT_NE(field("Reduce Timber Waste", "descriptionn"), "Every customer, every time");
    // Activation does not end an edit in progress.
    ASSERT_TRUE(a->editRecord());
    a->txtObjectiveDesc->setText("typed");
    // Going to b and back activates a in the middle of its edit. A reload at that moment would
    // replace "typed" with the stored description.
    area->setActiveSubWindow(frameOf(b));
    bringForward(frameOf(a));
    EXPECT_EQ(area->activeSubWindow(), frameOf(a));
    EXPECT_TRUE(a->isEditing());
    EXPECT_EQ(a->txtObjectiveDesc->text(), "typed");
}

TEST_F(ObjectiveWindowTest, TabsStayOnTheEditablePagesWhileEditingAndGridsPopUpTheMenus)
{
    frmObjective *w = menuWindow();
    QStringList popped;
    // Notes the name of each menu in place of showing it, as a menu that waits for a choice would
    // hold up the test.
    setPopupHandler([&](QMenu *menu, QWidget *) { popped << menu->objectName(); });
    w->tabObjective->setCurrentIndex(frmObjective::KPIs);
    ASSERT_GT(w->grdKPI->rows(), 0);
    w->kpiMenu(0);
    // The two menus leave their choice in different places: the KPI in selection(), the department
    // in the session.
    EXPECT_EQ(selection().strSelectedKPI, w->grdKPI->cellText(0, 0));
    w->departmentMenu(0);
    EXPECT_EQ(session().strCurrentDept, w->grdDept->cellText(0, 0));
    EXPECT_EQ(popped, (QStringList{"mnuKPIS", "mnuEntity"}));
    // Withdrawing a department's adoption marks its link.
    const QString dept = w->grdDept->cellText(0, 0);
    // The department's name was read before this point because the withdrawn row leaves the grid,
    // after which row 0 is another department. The link itself stays in its table with the state
    // "D", and the grid goes from four rows to three.
    msgs.answer(AnswerYes);
    w->withdrawDepartment(0);
    EXPECT_EQ(db().scalar("SELECT recstate FROM dept_objective WHERE dept_title = ? AND objective_name = ?",
                          {dept, "Delight Every Customer"}),
              "D");
    EXPECT_EQ(w->grdDept->rows(), 3);
    ASSERT_TRUE(w->editRecord());
    // The edit was started on the KPI page. The window moves to the CSF page by itself, and the
    // attempt to go on to the process page is undone.
    EXPECT_EQ(w->tabObjective->currentIndex(), frmObjective::CSFs);
    w->tabObjective->setCurrentIndex(frmObjective::Processes);
    EXPECT_EQ(w->tabObjective->currentIndex(), frmObjective::CSFs);
    // A process row opens its key dates.
    w->cancelEdit();
    // The log still holds the question of the withdrawal, which would spoil the check that opening
    // the key dates asks nothing.
    msgs.clear();
    // Called with false, this returns with the key dates left open as a child window. The
    // Ctrl+Page Down test covers the modal way.
    w->keyDates(w->grdProcess, 0, false);
    EXPECT_TRUE(msgs.seen().isEmpty());
    EXPECT_NE(child<frmProcessKeyDates>(), nullptr);
}

// F7 checks the spelling while adding and while editing, never while browsing: on the objective
// window's description, action plan and CSF texts (not its target), on every text of the CSF window
// and on the process window's seven texts.
TEST_F(ObjectiveWindowTest, F7ChecksWhileAddingAndEditingButNotTheTarget)
{
    // Tells whether F7 in the given box brought up the spelling dialog. The misspelt word gives
    // the checker something to stop at, and setPlainText() works on a read-only box too, so the
    // text is there in every phase. The timer is set before the key because a modal dialog runs
    // its own event loop and keyClick() returns only once it is closed.
    const auto checks = [](QPlainTextEdit *box) {
        box->setPlainText("Goods recieved");
        bool asked = false;
        QTimer::singleShot(0, [&asked] {
            if (auto *dialog = qobject_cast<SpellingDialog *>(QApplication::activeModalWidget())) {
                asked = true;
                dialog->reject();
            }
        });
        QTest::keyClick(box, Qt::Key_F7);
        // If no dialog opened, the timer is still waiting here with a reference to asked. It has
        // to run before the lambda returns and that variable is gone.
        QCoreApplication::processEvents();
        return asked;
    };
    enum Phase { Browse, Adding, Editing };
    // Lets one loop serve three windows that enter their states in different ways. F7 has to work
    // in the checked boxes outside Browse, and in the unchecked ones in no phase at all.
    struct Window
    {
        QString name;
        std::function<void(Phase)> enter;
        QList<QPlainTextEdit *> checked;
        QList<QPlainTextEdit *> unchecked;
    };

    frmObjective *objective = menuWindow();
    auto *csf = qobject_cast<frmObjectiveCSF *>(WindowRegistry::newWindow("frmObjectiveCSF"));
    // A CSF is found by its objective and its title together. The title comes from the objective
    // window's grid, so that window has to be opened first.
    csf->setRecord("Delight Every Customer", objective->grdCSF->cellText(0, 0));
    WindowRegistry::showWindow(csf);
    WindowRegistry::runMenuCommand("mnuProcessDesc");
    auto *process = qobject_cast<frmProcess *>(WindowRegistry::openInstance("frmProcess"));
    ASSERT_TRUE(objective && csf && process);

    // Builds the enter function for a window derived from RecordWindow. cancelEdit() runs first,
    // so each phase starts from browsing whatever came before, and Browse needs nothing more. The
    // inner lambda copies w, because the parameter no longer exists when the function is called.
    const auto recordWindow = [](RecordWindow *w) {
        return [w](Phase phase) {
            w->cancelEdit();
            if (phase == Adding)
                w->addRecord();
            else if (phase == Editing)
                w->editRecord();
        };
    };
    const QList<Window> windows = {
        {"objective",
         recordWindow(objective),
         {objective->txtObjectiveDesc, objective->txtActionPlan, objective->txtCSF},
         {objective->txtTarget}},
        {"CSF",
         [csf](Phase phase) {
             // This window has its own method names for cancel, add and edit, so it cannot use
             // recordWindow(); the steps are the same.
             csf->cancelCSF();
             if (phase == Adding)
                 csf->addCSF();
             else if (phase == Editing)
                 csf->editCSF();
         },
         {csf->txtCSFNotes, csf->txtFinancialImpact, csf->txtEfficientImpact, csf->txtEffectiveImpact,
          csf->txtEvolveImpact},
         {}},
        {"process",
         recordWindow(process),
         {process->txtNotes, process->txtDrivers, process->txtCostOfDoing, process->txtCostOfNotDoing,
          process->txtControls, process->txtInputs, process->txtOutputs},
         {}},
    };
    // Inside this loop, window means the table entry and hides the fixture's main window of the
    // same name.
    for (const Window &window : windows) {
        for (Phase phase : {Browse, Adding, Editing}) {
            window.enter(phase);
            // The expected result follows from the phase: false for Browse, true for Adding and
            // Editing.
            for (QPlainTextEdit *box : window.checked)
                EXPECT_EQ(checks(box), phase != Browse)
                    << qPrintable(window.name) << " " << qPrintable(box->objectName()) << " phase " << phase;
            for (QPlainTextEdit *box : window.unchecked)
                EXPECT_FALSE(checks(box)) << qPrintable(window.name) << " " << qPrintable(box->objectName());
        }
        // Ends the last edit, so that this window holds no open edit while the next one is tried.
        window.enter(Browse);
    }
}

// A double-click below the CSF rows, or in an empty CSF grid, opens the CSF window for a new CSF of
// the objective shown; Ctrl+Page Down on a process holds the window up with its key dates.
TEST_F(ObjectiveWindowTest, EmptyCsfSpaceAddsACsfAndCtrlPageDownShowsKeyDatesModally)
{
    frmObjective *w = menuWindow();
    w->tabObjective->setCurrentIndex(frmObjective::CSFs);
    // Describes each open CSF window by its held title and its state number, so that one string
    // shows both that it is for a new CSF and that it is adding. Comparing the whole list also
    // catches a window too many.
    const auto newCsfWindows = [this] {
        QStringList held;
        for (QMdiSubWindow *sub : area->subWindowList()) {
            if (auto *csf = qobject_cast<frmObjectiveCSF *>(sub->widget()))
                held << csf->heldTitle() + " " + QString::number(int(csf->state()));
        }
        return held;
    };
    const QString add = "? " + QString::number(int(frmObjectiveCSF::State::Add));
    ASSERT_EQ(w->grdCSF->rows(), 2);
    // Five pixels below the lower edge of row 1, the last of the two rows. The check after it
    // makes sure that the point still lies inside the viewport; otherwise the click would prove
    // nothing about empty space.
    const QPoint below(5, w->grdCSF->rowViewportPosition(1) + w->grdCSF->rowHeight(1) + 5);
    ASSERT_LT(below.y(), w->grdCSF->viewport()->height());
    QTest::mouseDClick(w->grdCSF->viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(newCsfWindows(), QStringList{add});
    // Without rows the whole viewport is empty space, so any point in it will do. The second
    // double-click opens another window and does not reuse the first.
    w->grdCSF->clearRows();
    QTest::mouseDClick(w->grdCSF->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(newCsfWindows(), (QStringList{add, add}));

    QString modal;
    // Queued before the key press, because the modal window keeps keyClick() from returning until
    // something closes it. If no modal window comes up, the name stays empty and the comparison
    // fails.
    QTimer::singleShot(0, [&modal] {
        if (QWidget *m = QApplication::activeModalWidget()) {
            modal = m->objectName();
            m->close();
        }
    });
    w->tabObjective->setCurrentIndex(frmObjective::Processes);
    // Gives the key a current process row to work on.
    w->grdProcess->setCurrentCell(0, 0);
    QTest::keyClick(w->grdProcess, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(modal, "frmProcessKeyDates");
    EXPECT_EQ(child<frmProcessKeyDates>(), nullptr); // not left behind as a child window
}

// A new model's seeded objective has no title: a CSF added while an objective is being added
// would go to it, so none is added; the store refuses one for such an objective too.
TEST_F(ObjectiveWindowTest, NoCsfIsAddedToAnObjectiveWithoutATitle)
{
    // The row has to be there before the window opens, which then shows it first. The assertion on
    // its missing name makes sure that the rest of the test runs on this row.
    db().exec("INSERT INTO objectives (objective_name) VALUES (NULL)");
    // Counted before the first attempt, so that the comparison at the end catches a row written by
    // the window as well as one written by the store.
    const int before = int(db().scalar("SELECT count(*) FROM objectivecsf").toLongLong());
    frmObjective *w = menuWindow();
    ASSERT_TRUE(w->shownRecord().value("objective_name").isNull());
    w->button("cmdAdd")->click();
    ASSERT_TRUE(w->isEditing());
    w->tabObjective->setCurrentIndex(frmObjective::CSFs);
    msgs.clear();
    // The same double-click opens a CSF window when the objective has a title; here the refusal
    // has to come in its place.
    QTest::mouseDClick(w->grdCSF->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    // Takes the expected text from the store, so window and store have to give the same refusal.
    // The line after it rules out that the two agree merely because both are empty.
    EXPECT_EQ(msgs.lastText(), ObjectiveStore::csfObjectiveRefusal(QString()));
    EXPECT_FALSE(ObjectiveStore::csfObjectiveRefusal(QString()).isEmpty());
    for (QMdiSubWindow *sub : area->subWindowList())
        EXPECT_EQ(qobject_cast<frmObjectiveCSF *>(sub->widget()), nullptr);

    // Empty, blank and "?" all count as no title, and addCsf() has to throw for each of them.
    for (const char *objective : {"", " ", "?"}) {
        CsfValues values;
        values.title = "Fast Delivery";
        EXPECT_THROW(ObjectiveStore::addCsf(objective, values), DbError) << objective;
    }
    EXPECT_EQ(db().scalar("SELECT count(*) FROM objectivecsf").toLongLong(), before);
}

// The session's permission is taken away before the window opens, and each of the three ways into
// a change then has to report false.
TEST_F(ObjectiveWindowTest, ReadOnlyModelOffersNoWrites)
{
    session().setEditAllowed(false);
    frmObjective *w = menuWindow();
    EXPECT_FALSE(w->addRecord());
    EXPECT_FALSE(w->editRecord());
    EXPECT_FALSE(w->deleteShownRecord());
}

} // namespace

// The Report button on a list page: a print that fails says so once and is never called a cancel;
// one that works prints the list.
TEST_F(ObjectiveWindowTest, AListThatFailsToPrintSaysSoAndIsNotCalledCancelled)
{
    // Prints the same list twice, first to a path in a folder that does not exist and then to one
    // that can be written, so a failure of the first can be put down to the path.
    frmObjective *w = menuWindow();
    w->window()->resize(1600, 1000); // the whole window in sight
    QApplication::processEvents();
    QTabBar *tabs = w->tabObjective->tabBar();
    // tabRect() is given in the tab bar's own coordinates and has to be mapped to the window
    // before the click.
    clickInWindow(w->window(), tabs->mapTo(w->window(), tabs->tabRect(frmObjective::KPIs).center()));
    ASSERT_EQ(w->tabObjective->currentIndex(), int(frmObjective::KPIs));
    ASSERT_GT(w->grdKPI->rows(), 0);
    QAbstractButton *report = w->button("cmdPrint");
    const auto clickReport = [&] { clickInWindow(w->window(), report->mapTo(w->window(), report->rect().center())); };

    // Opening a file for writing creates the file but not its folder, so this path cannot be
    // written.
    const QString nowhere = folder.filePath("no such folder/kpis.pdf");
    Grid::setOutputFile(nowhere);
    msgs.clear();
    clickReport();
    // Comparing the complete list shows that exactly one message came, with no second one about a
    // cancel. The path is converted because the message gives it with the platform's own
    // separators.
    EXPECT_EQ(msgs.titledTexts(),
              QStringList({"The Travonel: Nothing was printed: the file \"" + QDir::toNativeSeparators(nowhere)
                           + "\" could not be written: No such file or directory."}));

    const QString pdf = folder.filePath("kpis.pdf");
    Grid::setOutputFile(pdf);
    msgs.clear();
    clickReport();
    // The output file belongs to the Grid class and not to one grid, so it would stay set for
    // later tests in the same run.
    Grid::setOutputFile({});
    EXPECT_TRUE(msgs.seen().isEmpty());
    // QFileInfo gives a size of 0 for a missing file, so this fails for a file never written as
    // well as for an empty one.
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}
