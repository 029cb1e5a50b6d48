/*
 * Drives the committee window on the sample model, mostly through its buttons, and compares what
 * its controls show with what the tables hold. Each test starts with the window just opened from
 * the menu, browsing its first committee. Add and Delete depend on the open tab: on the first they
 * act on the committee, on a grid tab they open the selection of members or start a state in which
 * a double click removes a row. Questions are answered from msgs, queued beforehand. A test that
 * puts something else in place of msgs has to install it again.
 */
#include "committees/frmcommittee.h"
#include "committees/frmcommitteemember.h"
#include "forms/recordselect.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "support/samplewindowfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace zerv;
using namespace zerv::test;

namespace {

// The first committee shown, with four members and one department in the sample; the counts below
// rest on that.
const QString kBoard = QStringLiteral("Board of Directors");
// The next one, with five members and three departments.
const QString kSafety = QStringLiteral("Health and Safety Committee");

// The committee window opened from Organisation, Committees on the sample model.
struct FrmCommitteeTest : SampleWindowFixture
{
    // The base set-up has to come first, as it provides the menus used here. A failed assertion in
    // SetUp keeps the test body from running, so the tests can use w without checking it.
    void SetUp() override
    {
        SampleWindowFixture::SetUp();
        menus->action("mnuCommittees")->trigger();
        w = child<frmCommittee>();
        ASSERT_NE(w, nullptr);
    }
    // The texts of one column from the top row down, without the heading, so that a comparison
    // checks the order of the rows as well.
    QStringList column(Grid *grid, int col)
    {
        QStringList out;
        for (int r = 0; r < grid->rows(); ++r)
            out << grid->cellText(r, col);
        return out;
    }
    // Reads through the session's own connection to the model.
    QVariant scalar(const QString &sql, const QVariantList &params = {})
    {
        return session().dbModel->scalar(sql, params);
    }
    // True only if the button can really be seen: Qt reports a button as not visible while a
    // parent is hidden.
    bool shown(const char *name) { return w->button(QString::fromLatin1(name))->isVisible(); }
    // Qt ignores a click on a disabled button, but does not check whether the button is visible.
    void click(const char *name) { w->button(QString::fromLatin1(name))->click(); }

    // Not owned here. The window sits in a frame of the main window's area, and a test that closes
    // it must look up the new one.
    frmCommittee *w = nullptr;
};

TEST_F(FrmCommitteeTest, BrowsesTheCommitteesWithTheirMembersAndDepartments)
{
    EXPECT_EQ(window->statusPanelText(3), "Current Table:  Committees ");
    EXPECT_EQ(w->txtCommitteeTitle->text(), kBoard);
    EXPECT_EQ(w->windowTitle(), "Committee Record " + kBoard);
    EXPECT_TRUE(w->chkIsMainBoard->isChecked());
    // The surnames are all alike in the sample, so it is the appointments below that show the
    // order of the rows.
    EXPECT_EQ(column(w->grdCommitteeMember, frmCommittee::ColSurname),
              QStringList({"Sample", "Sample", "Sample", "Sample"}));
    EXPECT_EQ(column(w->grdCommitteeMember, frmCommittee::ColAppointment),
              QStringList({"Chair", "Secretary", "Director", "Director"}));
    EXPECT_EQ(w->grdCommitteeMember->cellText(0, frmCommittee::ColDate), "3 April 2023");
    EXPECT_EQ(column(w->grdCommitteeDept, 0), QStringList({"Sample and Sons"}));
    EXPECT_FALSE(shown("cmdRestore"));

    click("cmdNext");
    EXPECT_EQ(w->txtCommitteeTitle->text(), kSafety);
    // The members tab repeats the title in a box of its own, which has to follow the record too.
    EXPECT_EQ(w->txtCommitteeTitleTab1->text(), kSafety);
    EXPECT_FALSE(w->chkIsMainBoard->isChecked());
    EXPECT_EQ(w->grdCommitteeMember->rows(), 5);
    // Before any sorting, the departments stand in neither rising nor falling order, so each of
    // the two double clicks below makes a visible change.
    EXPECT_EQ(column(w->grdCommitteeDept, 0), QStringList({"Production", "Human Resources", "Workshop Joinery"}));
    // Heading double clicks turn the departments' order round and back.
    w->deptDoubleClicked(Grid::HeadingRow, 0);
    EXPECT_EQ(column(w->grdCommitteeDept, 0), QStringList({"Human Resources", "Production", "Workshop Joinery"}));
    w->deptDoubleClicked(Grid::HeadingRow, 0);
    EXPECT_EQ(column(w->grdCommitteeDept, 0), QStringList({"Workshop Joinery", "Production", "Human Resources"}));
    click("cmdTop");
    EXPECT_EQ(w->txtCommitteeTitle->text(), kBoard);
}

TEST_F(FrmCommitteeTest, AddsACommitteeAndRefusesAHeldTitle)
{
    click("cmdAdd");
    ASSERT_EQ(w->state(), RecordWindow::State::Add);
    // The new committee has no row yet to which members could belong.
    EXPECT_FALSE(w->tabCommittee->isTabEnabled(frmCommittee::MembersTab));
    w->txtCommitteeTitle->setText("board of directors");
    click("cmdSave");
    // The title is matched without regard to case, and the message shows both spellings because
    // they differ.
    EXPECT_EQ(msgs.lastText(), "board of directors already exists in your model as \"Board of Directors\"!");
    EXPECT_EQ(w->state(), RecordWindow::State::Add);
    // The refused text stays in the box, so the user can correct it and save again, as happens
    // next.
    EXPECT_EQ(w->txtCommitteeTitle->text(), "board of directors");

    w->txtCommitteeTitle->setText("Works Council");
    w->txtRemit->setText("Talks with staff");
    click("cmdSave");
    EXPECT_EQ(w->state(), RecordWindow::State::Browse);
    EXPECT_EQ(w->txtCommitteeTitle->text(), "Works Council");
    // Checks four fields in one text: "A", then 1000 "/" 1000, then the remit.
    EXPECT_EQ(scalar("SELECT recstate || coord_x || '/' || coord_y || committee_remit FROM committee WHERE "
                     "committee_title = 'Works Council'")
                  .toString(),
              "A1000/1000Talks with staff");
    EXPECT_EQ(audited("Add", "Works Council"), 1);
}

// A committee marked deleted and added again under its title: the restore question is asked with
// the model unlocked, so another copy saves while it is open. Its answer is weighed against the
// model as it is once answered: restored as asked; one the other copy restored itself meanwhile is
// told as held (the window stays adding, with what was typed); one it removed meanwhile is added.
TEST_F(FrmCommitteeTest, TheRestoreQuestionIsAskedWithTheModelUnlocked)
{
    // The questions go to another receiver in each case. The guard gives them back to msgs however
    // the test ends, also when an assertion leaves it early; being declared first, it runs after
    // the objects of the loop are gone.
    const auto restore = qScopeGuard([this] { MessageSeam::install(&msgs); });
    // Joins the states of all rows with this title, so a second row would show as a longer text
    // such as "A,.", and no row as an empty one.
    const QString state = "SELECT group_concat(recstate) FROM committee WHERE committee_title = ?";
    const struct
    {
        const char *name;
        QString meanwhile; // the other copy's save while the question is open
        // What the query above gives for the safety committee once the save is over.
        QString after;
        // Add where the title was refused, Browse where the committee was restored or added.
        RecordWindow::State windowAfter;
    } cases[] = {
        {"nothing else changed",
         "UPDATE committee SET committee_remit = 'theirs' WHERE committee_title = '" + kBoard + "'", "A",
         RecordWindow::State::Browse},
        {"restored by the other copy", "UPDATE committee SET recstate = 'E' WHERE committee_title = '" + kSafety + "'",
         "E", RecordWindow::State::Add},
        {"removed by the other copy", "DELETE FROM committee WHERE committee_title = '" + kSafety + "'", "A",
         RecordWindow::State::Browse},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The delete question further down is answered from msgs, not from the receiver of the
        // case before.
        MessageSeam::install(&msgs);
        // A case that restored or added the committee left it as "A". That row goes, and a fresh
        // one marked "." takes its place just below; one left as "E" is not deleted and is used as
        // it is.
        session().dbModel->exec("DELETE FROM committee WHERE committee_title = ? AND recstate = 'A'", {kSafety});
        if (scalar("SELECT count(*) FROM committee WHERE committee_title = ?", {kSafety}).toInt() == 0)
            session().dbModel->exec("INSERT INTO committee (committee_title, recstate) VALUES (?, '.')", {kSafety});
        click("cmdTop");
        // Goes by title and not by a fixed number of steps, as the row may have been replaced
        // since the window last read it.
        while (w->txtCommitteeTitle->text() != kSafety)
            click("cmdNext");
        // Each case needs the committee marked "D" first, or the add would be refused without the
        // question.
        msgs.answer(AnswerYes);
        click("cmdDelete");
        ASSERT_EQ(scalar(state, {kSafety}).toString(), "D");

        OtherCopyWritesWhileAsked asked(session().dbModel->path(), c.meanwhile);
        // Yes in all cases, so the outcomes differ only by what the other copy saved.
        asked.answer(AnswerYes);
        click("cmdAdd");
        // Selects whatever stands in the box, so that the typed title replaces it.
        QTest::keyClick(w->txtCommitteeTitle, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w->txtCommitteeTitle, kSafety);
        click("cmdSave");
        // value(0) gives an empty entry if nothing was asked, which fails the comparison instead
        // of reading past the end of the list.
        EXPECT_EQ(asked.seen().value(0).text, kSafety
                                                  + " already exists but has previously been deleted, do you want "
                                                    "to restore it?");
        // Exactly one question was asked, and the other copy's save went through while it was
        // open.
        EXPECT_EQ(asked.written, QList<bool>{true});
        EXPECT_EQ(asked.lockedHere, QList<bool>{false});
        EXPECT_EQ(scalar(state, {kSafety}).toString(), c.after);
        EXPECT_EQ(w->state(), c.windowAfter);
        // The title was refused, so the window is still adding. Cancelling leaves that state, as
        // the next case begins by browsing.
        if (c.windowAfter == RecordWindow::State::Add) {
            EXPECT_EQ(asked.lastText(), kSafety + " already exists in your model!");
            EXPECT_EQ(w->txtCommitteeTitle->text(), kSafety);
            w->cancelEdit();
        }
    }
}

// A refused rename keeps the window editing, so a second title can be saved without pressing Edit
// again.
TEST_F(FrmCommitteeTest, RenameCarriesMembersAndLinksAndRefusesAHeldTitle)
{
    click("cmdEdit");
    w->txtCommitteeTitle->setText(kSafety);
    click("cmdSave");
    EXPECT_EQ(msgs.lastText(), kSafety + " already exists in your model!");
    EXPECT_EQ(w->state(), RecordWindow::State::Edit);
    // Had the rename gone through, the Board's four members would have joined these and made nine.
    EXPECT_EQ(scalar("SELECT count(*) FROM committeemember WHERE committee_title = ?", {kSafety}).toInt(), 5);

    w->txtCommitteeTitle->setText("Main Board");
    click("cmdSave");
    EXPECT_EQ(w->state(), RecordWindow::State::Browse);
    EXPECT_EQ(w->windowTitle(), "Committee Record Main Board");
    EXPECT_EQ(scalar("SELECT count(*) FROM committeemember WHERE committee_title = 'Main Board'").toInt(), 4);
    EXPECT_EQ(scalar("SELECT count(*) FROM deptcommittee WHERE committee_title = 'Main Board'").toInt(), 1);
    // The grid still lists all four, so the window reads them by the new title.
    EXPECT_EQ(w->grdCommitteeMember->rows(), 4);
    EXPECT_EQ(audited("Edit", "Main Board"), 1);
}

// Follows one committee through No and Yes to the delete question, and then through No and Yes to
// the restore question.
TEST_F(FrmCommitteeTest, DeleteAsksFirstThenRestoreBringsItBack)
{
    // With deleted records seen, the window can still show the committee after it is marked, which
    // the restore below depends on.
    Settings::setValue("Data", "SeeDeletedRecords", "True");
    msgs.answer(AnswerNo);
    click("cmdDelete");
    EXPECT_EQ(msgs.lastText(), "Are you sure you want to delete " + kBoard + "?");
    // After No the row is as it was.
    EXPECT_EQ(scalar("SELECT recstate FROM committee WHERE committee_title = ?", {kBoard}).toString(), ".");

    msgs.answer(AnswerYes);
    click("cmdDelete");
    EXPECT_EQ(scalar("SELECT recstate FROM committee WHERE committee_title = ?", {kBoard}).toString(), "D");
    // The committee alone is marked.
    EXPECT_EQ(scalar("SELECT count(*) FROM committeemember WHERE recstate = 'D'").toInt(), 0);
    EXPECT_EQ(audited("FlagDel", kBoard), 1);

    // Goes back to the committee just deleted, which the setting above keeps among the records.
    click("cmdTop");
    ASSERT_EQ(w->txtCommitteeTitle->text(), kBoard);
    EXPECT_EQ(w->windowTitle(), "Committee Record " + kBoard + " This record is deleted!");
    EXPECT_TRUE(shown("cmdRestore"));
    EXPECT_TRUE(w->shpDelete->property("deleted").toBool());
    // A deleted record cannot be edited until it is restored.
    EXPECT_FALSE(w->editRecord());

    msgs.answer(AnswerNo);
    click("cmdRestore");
    EXPECT_EQ(audited("Restore", kBoard), 0);
    msgs.answer(AnswerYes);
    click("cmdRestore");
    EXPECT_EQ(scalar("SELECT recstate FROM committee WHERE committee_title = ?", {kBoard}).toString(), ".");
    EXPECT_EQ(audited("Restore", kBoard), 1);
    EXPECT_FALSE(shown("cmdRestore"));
    EXPECT_EQ(w->windowTitle(), "Committee Record " + kBoard);
}

TEST_F(FrmCommitteeTest, GridDeleteStatesLastForTheWindowUntilCancel)
{
    click("cmdNext"); // the safety committee
    w->tabCommittee->setCurrentIndex(frmCommittee::MembersTab);
    click("cmdDelete");
    // On a grid tab Delete asks nothing about the committee; it only changes what a double click
    // on a row does.
    ASSERT_TRUE(w->isInGridDeleteState());
    EXPECT_FALSE(shown("cmdSave"));
    EXPECT_TRUE(shown("cmdCancel"));
    // The state is the window's: on the departments tab a double click removes a link there, and
    // a department link goes without a question.
    w->tabCommittee->setCurrentIndex(frmCommittee::DepartmentsTab);
    EXPECT_TRUE(w->isInGridDeleteState());
    EXPECT_TRUE(shown("cmdCancel"));
    int popups = 0;
    // Counts the pop-up menus, which shows whether a double click removed a row or opened a menu.
    setPopupHandler([&popups](QMenu *, QWidget *) { ++popups; });
    // The number of questions so far; finding it unchanged after the double click shows that the
    // link went without one.
    const int asked = int(msgs.seen().size());
    w->deptDoubleClicked(0, 0);
    EXPECT_EQ(popups, 0);
    EXPECT_EQ(int(msgs.seen().size()), asked);
    // Production is the first row of the grid, and it is now the only link marked "D".
    EXPECT_EQ(scalar("SELECT dept_title FROM deptcommittee WHERE recstate = 'D'").toString(), "Production");
    EXPECT_EQ(w->grdCommitteeDept->rows(), 2);
    click("cmdCancel");
    EXPECT_FALSE(w->isInGridDeleteState());
    w->deptDoubleClicked(0, 0);
    EXPECT_EQ(popups, 1); // browse again: the department's pop-up

    // A member after the question.
    w->tabCommittee->setCurrentIndex(frmCommittee::MembersTab);
    click("cmdDelete");
    // Read before the removal, since afterwards row 0 is another member.
    const QString id = w->grdCommitteeMember->cellText(0, frmCommittee::ColMemberId);
    msgs.answer(AnswerNo);
    w->memberDoubleClicked(0, 0);
    EXPECT_EQ(msgs.lastText(), "Are you sure you want to delete the selected data?");
    // After No all five members are still listed.
    EXPECT_EQ(w->grdCommitteeMember->rows(), 5);
    msgs.answer(AnswerYes);
    w->memberDoubleClicked(0, 0);
    EXPECT_EQ(w->grdCommitteeMember->rows(), 4);
    EXPECT_EQ(scalar("SELECT recstate FROM committeemember WHERE committee_title = ? AND memberid = ?", {kSafety, id})
                  .toString(),
              "D");
    // The heading row removes nothing.
    w->memberDoubleClicked(Grid::HeadingRow, 0);
    // HeadingRow stands for the heading and not for a member, so even in the delete state it
    // leaves the four rows alone.
    EXPECT_EQ(w->grdCommitteeMember->rows(), 4);
}

// A failure while a grid row is removed is told in the committee window's own words for that grid.
TEST_F(FrmCommitteeTest, GridFailuresAreToldInTheirOwnWords)
{
    click("cmdNext"); // the safety committee
    // Each row pairs a grid with the table behind it and the message expected when that table
    // cannot be written.
    const struct
    {
        int tab;
        Grid *grid;
        const char *table;
        const char *text;
    } cases[] = {
        {frmCommittee::MembersTab, w->grdCommitteeMember, "committeemember",
         "There has been an unexpected error, please report this problem to Halvern Software on +44 (0)1632 960777!"},
        {frmCommittee::DepartmentsTab, w->grdCommitteeDept, "deptcommittee",
         "There was an unexpected error building Committee screen, please report this fault to Halvern Software on "
         "+44 (0)1632 960777!"},
    };
    // Only the member grid asks before it removes a row; a default answer serves both cases.
    msgs.setDefaultAnswer(AnswerYes);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        w->tabCommittee->setCurrentIndex(c.tab);
        click("cmdDelete");
        ASSERT_TRUE(w->isInGridDeleteState());
        // Lets pending layout and paint events run, so that the cell's place used for the click
        // below is up to date.
        QCoreApplication::processEvents();
        const QString table = QString::fromLatin1(c.table);
        {
            // Another copy takes the table away under the window.
            Database other(session().modelFilePath(), Database::OpenMode::ReadWrite);
            // The window's grid still shows its rows, but the statement that marks one now finds
            // no table and fails. The other connection closes at the end of the block, before the
            // click.
            other.exec("ALTER TABLE " + table + " RENAME TO away");
        }
        // Removes earlier messages, so lastText can only come from this double click.
        msgs.clear();
        // Sent as a mouse event to the middle of the first cell, so it takes the same way through
        // the grid as a user's double click.
        QTest::mouseDClick(c.grid->viewport(), Qt::LeftButton, {},
                           c.grid->visualRect(c.grid->model()->index(0, 0)).center());
        EXPECT_EQ(msgs.lastText(), QString::fromLatin1(c.text));
        {
            // The table has to come back before the next case, which renames its own table to the
            // same name.
            Database other(session().modelFilePath(), Database::OpenMode::ReadWrite);
            other.exec("ALTER TABLE away RENAME TO " + table);
        }
        // Ends the delete state, which would otherwise last into the next case.
        click("cmdCancel");
    }
}

TEST_F(FrmCommitteeTest, LocateShowsThePickedCommittee)
{
    // Queued before the click, because the picker is modal and the click on Locate does not return
    // until it closes. The timer fires inside the picker's own event loop and works it from there.
    QTimer::singleShot(0, [] {
        auto *picker = qobject_cast<frmRecordSelect *>(QApplication::activeModalWidget());
        ASSERT_TRUE(picker);
        const auto found = picker->listfrmRecordSelect->findItems(kSafety, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        picker->listfrmRecordSelect->setCurrentItem(found.first());
        // Return accepts the current entry and closes the picker.
        QTest::keyClick(picker->listfrmRecordSelect, Qt::Key_Return);
    });
    click("cmdLocate");
    EXPECT_EQ(w->txtCommitteeTitle->text(), kSafety);
    EXPECT_EQ(w->grdCommitteeMember->rows(), 5);
}

TEST_F(FrmCommitteeTest, DepartmentRowPopsUpTheDepartmentMenu)
{
    QString popped;
    // Takes the name of the menu that would open, so the test can tell which one it was.
    setPopupHandler([&popped](QMenu *menu, QWidget *) { popped = menu->objectName(); });
    click("cmdNext");
    w->tabCommittee->setCurrentIndex(frmCommittee::DepartmentsTab);
    // Row 1 is the second department, Human Resources.
    w->deptDoubleClicked(1, 0);
    EXPECT_EQ(popped, "mnuEntity");
    // The session's current department must be that of the row, and not the first one in the grid.
    EXPECT_EQ(session().strCurrentDept, "Human Resources");
}

TEST_F(FrmCommitteeTest, MembersAddedInTheSelectionShowOnReturnToTheCommittee)
{
    // The main window is the active window throughout: only the child windows take turns.
    window->activateWindow();
    // Activation happens some time after the request, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The organisation chart opened before the committees: the area would bring it back when the
    // selection closes.
    w->parentWidget()->close();
    // Lets the closing finish before the window is opened again.
    QApplication::processEvents();
    menus->action("mnuHeirarchy")->trigger();
    menus->action("mnuCommittees")->trigger();
    // The pointer from SetUp belongs to the window just closed.
    w = child<frmCommittee>();
    ASSERT_NE(w, nullptr);
    auto *committeeFrame = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    ASSERT_NE(committeeFrame, nullptr);
    // Puts the committee in front, so that it is the window the selection is opened from.
    area->setActiveSubWindow(committeeFrame);
    w->tabCommittee->setCurrentIndex(frmCommittee::MembersTab);
    const int members = w->grdCommitteeMember->rows();
    // With the members tab open, Add brings up the selection of people and not a new committee.
    click("cmdAdd");
    auto *selection = child<frmCommitteeMember>();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(area->activeSubWindow()->widget(), selection);
    ASSERT_GT(selection->lisAvailable->count(), 0);
    QListWidgetItem *person = nullptr;
    // Takes the first person whose text is not among the members yet. The available list can hold
    // people who are members already, and adding one of those would not change the count.
    for (int i = 0; i < selection->lisAvailable->count() && !person; ++i) {
        if (selection->lisMembers->findItems(selection->lisAvailable->item(i)->text(), Qt::MatchExactly).isEmpty())
            person = selection->lisAvailable->item(i);
    }
    ASSERT_NE(person, nullptr);
    // A person's text begins with the surname, so the part before the first blank is what the
    // grid's surname column should show.
    const QString surname = person->text().section(' ', 0, 0);
    // Emits the list's own signal, which does what a double click on that person would.
    emit selection->lisAvailable->itemDoubleClicked(person);
    selection->cmdQuit->click();
    // The frames change places through events, which have to run before the active one is checked.
    QApplication::processEvents();
    // Back on the committee it was opened from, its members tab lists the new member.
    EXPECT_EQ(area->activeSubWindow(), committeeFrame);
    EXPECT_EQ(w->tabCommittee->currentIndex(), frmCommittee::MembersTab);
    // Nobody pressed a button to refresh the grid: coming back to the window is enough to list the
    // new member.
    EXPECT_EQ(w->grdCommitteeMember->rows(), members + 1);
    EXPECT_TRUE(column(w->grdCommitteeMember, frmCommittee::ColSurname).contains(surname));
}

} // namespace

// A committee just added and deleted at once: the window moves to the first live committee and
// offers no Restore there; shown again (deleted records seen), it is marked as deleted, and Restore
// asks before it restores.
TEST_F(FrmCommitteeTest, ACommitteeDeletedAfterItsAddLeavesForTheFirstLiveOne)
{
    w->activateWindow();
    click("cmdAdd");
    // The typed title is to replace whatever the box holds.
    w->txtCommitteeTitle->selectAll();
    QTest::keyClicks(w->txtCommitteeTitle, "Audit Two");
    click("cmdSave");
    ASSERT_EQ(w->txtCommitteeTitle->text(), "Audit Two");
    // The real question, answered by a click on Yes: its closing brings the window to the front again.
    MessageSeam::install(nullptr);
    // Gathers the text of the note, which also proves that the inner handler ran at all.
    QStringList told;
    // Two boxes follow one another, so the handler for the second is set from within the first.
    // The click on Yes ends the question, but the window's code goes on only after this handler
    // returns, so the inner one is ready before the note appears.
    whenABoxShows([&told, this](QMessageBox *box) {
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        whenABoxShows([&told, this](QMessageBox *box) {
            // Behind the note, nothing of the deleted committee is left to act on.
            told << box->text();
            // Checked while the note is still open: the window must have moved on before it tells
            // the user, not after.
            EXPECT_NE(w->txtCommitteeTitle->text(), "Audit Two");
            EXPECT_FALSE(w->windowTitle().contains("Audit Two")) << qPrintable(w->windowTitle());
            EXPECT_FALSE(shown("cmdRestore"));
            // Closes the note; until then the click on Delete below does not return.
            box->button(QMessageBox::Ok)->click();
        });
    });
    // Runs through both boxes and comes back when the second is closed.
    QTest::mouseClick(w->button("cmdDelete"), Qt::LeftButton);
    // From here on questions are answered from msgs again, and no real box opens.
    MessageSeam::install(&msgs);
    QCoreApplication::processEvents();
    // Exactly one note, told because the window has moved to the first live committee.
    EXPECT_EQ(told, QStringList{"At the first record in the selected table"});
    EXPECT_EQ(scalar("SELECT recstate FROM committee WHERE committee_title = 'Audit Two'").toString(), "D");
    EXPECT_EQ(w->txtCommitteeTitle->text(), kBoard);
    EXPECT_EQ(w->windowTitle(), "Committee Record " + kBoard);
    EXPECT_FALSE(shown("cmdRestore"));
    EXPECT_FALSE(w->shpDelete->property("deleted").toBool());

    Settings::setValue("Data", "SeeDeletedRecords", "True");
    // With deleted records seen, Audit Two is among the records again and stands before the Board.
    click("cmdTop");
    ASSERT_EQ(w->txtCommitteeTitle->text(), "Audit Two");
    EXPECT_EQ(w->windowTitle(), "Committee Record Audit Two This record is deleted!");
    EXPECT_TRUE(shown("cmdRestore"));
    EXPECT_TRUE(w->shpDelete->property("deleted").toBool());
    // Taken before the click, to show below that Restore asks exactly one question.
    const qsizetype asked = msgs.seen().size();
    msgs.answer(AnswerYes);
    click("cmdRestore");
    EXPECT_EQ(msgs.seen().size(), asked + 1);
    // The restore leaves ".", not the "A" the committee had after its add.
    EXPECT_EQ(scalar("SELECT recstate FROM committee WHERE committee_title = 'Audit Two'").toString(), ".");
    EXPECT_EQ(w->txtCommitteeTitle->text(), "Audit Two");
    EXPECT_FALSE(shown("cmdRestore"));
}
