/*
 * Drives a RecordWindow subclass over a small committee table and checks both what the user sees
 * and what reaches the database. WindowFixture opens a model, inserts four rows and hands out a
 * loaded window; the tests then press its buttons or call its methods and compare the boxes, the
 * state, the scripted messages in msgs and the stored columns. The window works through the
 * session's rsCommittee handle, which other code can move, while field() reads a row by its title,
 * whatever the handle points at. An answer to a question has to be scripted before the action that
 * asks it.
 */
#include "support/modelfixture.h"

#include "forms/controls.h"
#include "forms/recordwindow.h"
#include "forms/showmessage.h"
#include "model/audittrail.h"
#include "platform/texttools.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

using namespace zerv;

namespace {

// A committee window as a later subsystem would write it: controls, bindings, buttons, checks.
class frmTestCommittee : public RecordWindow
{
public:
    // Needs an open model, because the base class is given the session's own rsCommittee handle
    // and not one private to this window.
    explicit frmTestCommittee(QWidget *parent = nullptr)
        : RecordWindow(session().rsCommittee, "frmTestCommittee", parent)
    {
        setWindowTitle("Committees");
        setIndexName("committee_title");
        auto *form = new QFormLayout;
        form->addRow("Title", txtTitle = new QLineEdit);
        form->addRow("Remit", txtRemit = new MemoBox);
        form->addRow(chkMainBoard = new QCheckBox("Main Board"));
        form->addRow("Left", pvnLeft = new NumberBox(-100000, 100000, 0));
        // The "?" is what the box holds in Add state and over an empty table; 200 becomes the
        // length limit of the box.
        bindField(txtTitle, "committee_title", "No Title on file", "?", 200);
        // A NULL remit is shown as this text. Adding a record with the box empty stores the text,
        // while an edit that leaves it untouched keeps the column NULL.
        bindField(txtRemit, "committee_remit", "No remit held!", "No remit held!");
        bindField(chkMainBoard, "ismainboard");
        bindField(pvnLeft, "coord_x");
        // Created on the window itself, so adding the form makes the window the parent of the
        // boxes made above without one. The raw pointers below are valid as long as the window is.
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addLayout(createButtonRow({"cmdAdd", "cmdEdit", "cmdSave", "cmdCancel", "cmdDelete", "cmdTop",
                                           "cmdPrevious", "cmdNext", "cmdBottom", "cmdQuit"}));
    }

    QLineEdit *txtTitle;
    MemoBox *txtRemit;
    QCheckBox *chkMainBoard;
    NumberBox *pvnLeft;
    QStringList steps; // the window's own load steps, in order

protected:
    // Runs before the boxes are filled: on a first load the title is still empty, so the step
    // reads "before " with nothing behind it.
    void beforeLoad() override { steps << "before " + txtTitle->text(); }
    void afterLoad() override { steps << "after " + txtTitle->text(); }
    // Returning false refuses the save: nothing is written, and the window stays in Add or Edit
    // with the typed text in place.
    bool validateRecord(bool) override
    {
        const QString title = trimSpaces(txtTitle->text());
        // A new record starts with "?" in the title, so an untouched box is not empty and has to
        // be tested for as well.
        if (title.isEmpty() || title == "?") {
            ShowInfo("Please enter a committee title!", this);
            return false;
        }
        // The comparison ignores case and leaves out the record being edited: with Board shown,
        // "FINANCE" is taken but "BOARD" is free.
        if (keyTakenByOther("committee_title", title)) {
            ShowInfo("A committee of that title already exists!", this);
            return false;
        }
        return true;
    }
    // The title is trimmed here again because the box may still hold the typed spaces; "  Risk  "
    // has to be logged under the key "Risk".
    void afterWrite(bool adding, qint64) override
    {
        WriteAuditTrail(windowTitle(), "Committee", trimSpaces(txtTitle->text()), adding ? "Add" : "Edit");
    }
};

struct WindowFixture : test::OpenModelFixture
{
    void SetUp() override
    {
        // The base class has to open the model first, since the inserts below go through db().
        OpenModelFixture::SetUp();
        // State "D" marks a deleted row, so only Board and Finance are live. In title order they
        // lie between the deleted Audit and Zoning, which puts a deleted row beyond each end.
        // Finance has a NULL remit.
        const QList<QVariantList> rows = {
            {"Board", "Runs it", -1, "."},
            {"Audit", "Checks", 0, "D"},
            {"Finance", QVariant(), 0, "E"},
            {"Zoning", "Plans", 0, "D"},
        };
        for (const QVariantList &r : rows)
            db().exec("INSERT INTO committee (committee_title, committee_remit, ismainboard, recstate) "
                      "VALUES (?, ?, ?, ?)",
                      r);
    }

    // Loads the window without showing it, so the tests built on this can't rely on anything being
    // visible on screen.
    std::unique_ptr<frmTestCommittee> open()
    {
        auto w = std::make_unique<frmTestCommittee>();
        w->load();
        return w;
    }
    // The column name is joined into the statement because a name can't be bound as a parameter;
    // the title is bound. A NULL column comes back as an invalid QVariant.
    QVariant field(const QString &title, const QString &column)
    {
        return db().scalar("SELECT " + column + " FROM committee WHERE committee_title = ?", {title});
    }
    // Asks for isHidden() and not isVisible(): in a window that was not shown every child is
    // invisible, but only a button hidden explicitly counts as hidden.
    static bool offered(RecordWindow &w, const char *name) { return !w.button(name)->isHidden(); }
    // A programmatic click also works on a hidden button as long as it is enabled, so a test can
    // press a button that is not on offer.
    static void click(RecordWindow &w, const char *name) { w.button(name)->click(); }
};

} // namespace

TEST_F(WindowFixture, OpensOnTheFirstLiveRecordInBrowseMode)
{
    auto w = open();
    EXPECT_EQ(w->txtTitle->text(), "Board");
    EXPECT_EQ(w->txtRemit->text(), "Runs it");
    EXPECT_TRUE(w->chkMainBoard->isChecked());
    // Opening shows the first record without the note that Top gives.
    EXPECT_TRUE(msgs.seen().isEmpty());
    EXPECT_EQ(w->state(), RecordWindow::State::Browse);
    EXPECT_TRUE(offered(*w, "cmdAdd") && offered(*w, "cmdEdit") && offered(*w, "cmdQuit"));
    EXPECT_FALSE(offered(*w, "cmdSave") || offered(*w, "cmdCancel"));
    // At the first live record there is nothing to go back to, although the deleted Audit sorts
    // before it.
    EXPECT_FALSE(offered(*w, "cmdTop") || offered(*w, "cmdPrevious"));
    EXPECT_TRUE(offered(*w, "cmdNext") && offered(*w, "cmdBottom"));
    EXPECT_EQ(lengthLimit(w->txtTitle), 200);
}

TEST_F(WindowFixture, NavigatesOverDeletedRows)
{
    auto w = open();
    click(*w, "cmdNext");
    EXPECT_EQ(w->txtTitle->text(), "Finance");
    EXPECT_EQ(w->txtRemit->text(), "No remit held!");
    msgs.clear();
    // A second Next has only the deleted Zoning ahead, so the window stays on Finance and says so.
    click(*w, "cmdNext");
    EXPECT_EQ(w->txtTitle->text(), "Finance");
    EXPECT_EQ(msgs.lastText(), "At the last record in the selected table");
    click(*w, "cmdTop");
    EXPECT_EQ(w->txtTitle->text(), "Board");
    click(*w, "cmdBottom");
    EXPECT_EQ(w->txtTitle->text(), "Finance");
    click(*w, "cmdPrevious");
    EXPECT_EQ(w->txtTitle->text(), "Board");

    // The setting is changed while the window is open and takes effect from the next move.
    Settings::setValue("Data", "SeeDeletedRecords", "True");
    // From Board this goes to Finance and not to Audit, although Audit was inserted between them:
    // moves follow the title order.
    click(*w, "cmdNext");
    EXPECT_EQ(w->txtTitle->text(), "Finance");
    click(*w, "cmdBottom");
    EXPECT_EQ(w->txtTitle->text(), "Zoning");
}

TEST_F(WindowFixture, AddAndSaveANewRecord)
{
    Settings::setValue("Data", "UseAudit", "True");
    auto w = open();
    click(*w, "cmdAdd");
    EXPECT_EQ(w->state(), RecordWindow::State::Add);
    EXPECT_EQ(w->txtTitle->text(), "?");
    EXPECT_TRUE(offered(*w, "cmdSave") && offered(*w, "cmdCancel") && offered(*w, "cmdQuit"));
    EXPECT_FALSE(offered(*w, "cmdAdd") || offered(*w, "cmdNext") || offered(*w, "cmdDelete"));

    click(*w, "cmdSave"); // still "?": refused, the window stays in add state
    EXPECT_EQ(msgs.lastText(), "Please enter a committee title!");
    EXPECT_EQ(w->state(), RecordWindow::State::Add);

    // The spaces around the title are dropped on saving, so the row is found as "Risk" and the box
    // shows it that way afterwards.
    w->txtTitle->setText("  Risk  ");
    w->txtRemit->setText("");
    click(*w, "cmdSave");
    EXPECT_EQ(w->state(), RecordWindow::State::Browse);
    EXPECT_EQ(field("Risk", "recstate"), "A");
    EXPECT_EQ(field("Risk", "committee_remit"), "No remit held!"); // empty box: its stored placeholder
    EXPECT_EQ(w->txtTitle->text(), "Risk");
    // After the save the session's handle stands on the new row, the same one the window shows.
    EXPECT_EQ(session().rsCommittee.rowId(), w->shownRowId());
    EXPECT_EQ(db().scalar("SELECT count(*) FROM tblAuditTrail WHERE recordkey = 'Risk' AND operation = 'Add'").toInt(),
              1);
    EXPECT_TRUE(offered(*w, "cmdEdit"));
}

TEST_F(WindowFixture, EditSavesTheShownRecordWhereverTheHandleWent)
{
    auto w = open();
    click(*w, "cmdEdit");
    EXPECT_EQ(w->state(), RecordWindow::State::Edit);
    w->txtRemit->setText("Runs everything");
    w->chkMainBoard->setChecked(false);
    w->pvnLeft->setValue(-250);
    // The save has to go to the row the window shows, not to the one the handle points at. Board
    // must change and Zoning must keep its remit.
    session().rsCommittee.moveLast(); // another window moves the shared handle
    click(*w, "cmdSave");
    EXPECT_EQ(w->state(), RecordWindow::State::Browse);
    EXPECT_EQ(field("Board", "committee_remit"), "Runs everything");
    EXPECT_EQ(field("Board", "ismainboard").toInt(), 0);
    EXPECT_EQ(field("Board", "coord_x").toInt(), -250);
    EXPECT_EQ(field("Board", "recstate"), "E");
    EXPECT_EQ(field("Zoning", "committee_remit"), "Plans");
}

TEST_F(WindowFixture, RenameToATitleInUseIsRefused)
{
    auto w = open();
    click(*w, "cmdEdit");
    w->txtTitle->setText("FINANCE");
    click(*w, "cmdSave");
    EXPECT_EQ(msgs.lastText(), "A committee of that title already exists!");
    EXPECT_EQ(w->state(), RecordWindow::State::Edit);
    // A refused save leaves the typed title in the box for the user to correct.
    EXPECT_EQ(w->txtTitle->text(), "FINANCE");
    w->txtTitle->setText("BOARD"); // its own title in other letters is no clash
    click(*w, "cmdSave");
    EXPECT_EQ(w->state(), RecordWindow::State::Browse);
    EXPECT_EQ(field("BOARD", "committee_remit"), "Runs it");
}

TEST_F(WindowFixture, CancelShowsTheRecordAgain)
{
    auto w = open();
    click(*w, "cmdEdit");
    w->txtTitle->setText("Typed over");
    click(*w, "cmdCancel");
    EXPECT_EQ(w->state(), RecordWindow::State::Browse);
    EXPECT_EQ(w->txtTitle->text(), "Board");
    // The state is still "." and not "E", which shows that neither Edit nor Cancel wrote to the
    // row.
    EXPECT_EQ(field("Board", "recstate"), ".");
    // Cancelling an Add goes back to the record shown before it.
    click(*w, "cmdAdd");
    click(*w, "cmdCancel");
    EXPECT_EQ(w->txtTitle->text(), "Board");
}

TEST_F(WindowFixture, UntouchedPlaceholderStaysNull)
{
    auto w = open();
    click(*w, "cmdNext");
    // Makes sure the box shows the placeholder for NULL before the save, or the check below would
    // prove nothing.
    ASSERT_EQ(w->txtRemit->text(), "No remit held!");
    click(*w, "cmdEdit");
    click(*w, "cmdSave");
    EXPECT_FALSE(field("Finance", "committee_remit").isValid());
    // The row is still found, so the invalid value above means a NULL remit and not a missing
    // record.
    EXPECT_EQ(field("Finance", "recstate"), "E");
}

TEST_F(WindowFixture, LeavingWhileEditingAsksToSave)
{
    auto w = open();
    w->editRecord();
    w->txtRemit->setText("Dropped");
    msgs.clear();
    // Scripted before the move, because the question is asked and answered inside moveNext().
    msgs.answer(AnswerNo);
    w->moveNext();
    ASSERT_FALSE(msgs.seen().isEmpty());
    EXPECT_EQ(msgs.seen().first().text, "Do you want to save amended data?");
    // No drops the typed remit but does not stop the move.
    EXPECT_EQ(w->txtTitle->text(), "Finance");
    EXPECT_EQ(field("Board", "committee_remit"), "Runs it");

    w->editRecord();
    w->txtRemit->setText("Kept");
    // Yes saves to Finance, the record being left, before the window goes on to Board.
    msgs.answer(AnswerYes);
    w->moveFirst();
    EXPECT_EQ(field("Finance", "committee_remit"), "Kept");
    EXPECT_EQ(w->txtTitle->text(), "Board");

    // Closing while editing asks too; No closes without saving and stores the position.
    w->editRecord();
    w->txtRemit->setText("Never saved");
    msgs.answer(AnswerNo);
    EXPECT_TRUE(w->close());
    EXPECT_EQ(field("Board", "committee_remit"), "Runs it");
    EXPECT_FALSE(Settings::positionValue("frmTestCommittee").isEmpty());
}

TEST_F(WindowFixture, AnotherUsersChangeIsNotOverwritten)
{
    auto w = open();
    w->editRecord();
    w->txtRemit->setText("Mine");
    {
        // A second connection to the same database file plays the other user. The block closes it
        // before the window tries to save.
        Database other(folder.filePath("zerv_T.mdb"), Database::OpenMode::ReadWrite);
        other.exec("UPDATE committee SET committee_remit = 'Theirs' WHERE committee_title = 'Board'");
    }
    EXPECT_FALSE(w->saveRecord());
    EXPECT_TRUE(msgs.lastText().contains("changed by another user"));
    // The refusal keeps the window in Edit with the user's own text; only the cancel below reads
    // the row again and shows the other user's remit.
    EXPECT_EQ(w->state(), RecordWindow::State::Edit);
    EXPECT_EQ(w->txtRemit->text(), "Mine");
    EXPECT_EQ(field("Board", "committee_remit"), "Theirs");
    w->cancelEdit();
    EXPECT_EQ(w->txtRemit->text(), "Theirs");
}

// Cancel after a save refused on a record another copy removed: behind the note that the window
// is at its first record, nothing of the removed record is left.
TEST_F(WindowFixture, ACancelOverARemovedRecordLeavesNothingOfItBehindTheNote)
{
    auto w = open();
    click(*w, "cmdNext");
    ASSERT_EQ(w->txtTitle->text(), "Finance");
    w->editRecord();
    w->txtRemit->setText("Mine");
    {
        Database other(folder.filePath("zerv_T.mdb"), Database::OpenMode::ReadWrite);
        other.exec("DELETE FROM committee WHERE committee_title = 'Finance'");
    }
    EXPECT_FALSE(w->saveRecord());
    // Notes what the boxes hold at the moment each message appears, then passes the message on to
    // the scripted answers. Checking after cancelEdit() would show only the final contents, not
    // what stood behind the note.
    struct Behind : MessageSeam
    {
        test::ScriptedMessages *next = nullptr;
        frmTestCommittee *window = nullptr;
        QStringList shown;
        int show(QWidget *parent, const QString &title, const QString &text, MessageButtons buttons,
                 MessageIcon icon) override
        {
            shown << text + " | " + window->txtTitle->text() + " | " + window->txtRemit->text();
            return next->show(parent, title, text, buttons, icon);
        }
    } behind;
    // Both pointers have to be set before the install, as show() uses them without a check.
    behind.next = &msgs;
    behind.window = w.get();
    MessageSeam::install(&behind);
    w->cancelEdit();
    // Puts the scripted messages back before behind, a local object, goes out of scope.
    MessageSeam::install(&msgs);
    for (const QString &s : behind.shown) {
        EXPECT_FALSE(s.contains("Finance")) << qPrintable(s);
        EXPECT_FALSE(s.contains("Mine")) << qPrintable(s);
    }
    EXPECT_EQ(w->txtTitle->text(), "Board");
}

TEST_F(WindowFixture, DeleteMarksTheRecordAndShowsTheFirstLiveOne)
{
    auto w = open();
    click(*w, "cmdNext");
    msgs.answer(AnswerNo);
    click(*w, "cmdDelete");
    EXPECT_EQ(field("Finance", "recstate"), "E");
    msgs.answer(AnswerYes);
    click(*w, "cmdDelete");
    // The question is the last message but one, because another message follows once the record is
    // deleted.
    EXPECT_EQ(msgs.seen().at(msgs.seen().size() - 2).text, "Are you sure you want to delete displayed data?");
    // Deleting only marks the row; it stays in the table and can still be shown, as the steps
    // below do.
    EXPECT_EQ(field("Finance", "recstate"), "D");
    EXPECT_EQ(w->txtTitle->text(), "Board");
    // A record marked deleted and shown on request is not edited.
    Settings::setValue("Data", "SeeDeletedRecords", "True");
    w->moveNext();
    ASSERT_EQ(w->txtTitle->text(), "Finance");
    EXPECT_FALSE(w->editRecord());
}

TEST_F(WindowFixture, ReadOnlyModelOffersNoChanges)
{
    session().setEditAllowed(false);
    auto w = open();
    // Hiding the buttons is not enough: the methods called directly below must refuse as well.
    EXPECT_FALSE(offered(*w, "cmdAdd") || offered(*w, "cmdEdit") || offered(*w, "cmdDelete"));
    EXPECT_FALSE(w->addRecord());
    EXPECT_FALSE(w->editRecord());
    EXPECT_FALSE(w->deleteShownRecord());
    EXPECT_EQ(w->state(), RecordWindow::State::Browse);
}

TEST_F(WindowFixture, EmptyTableClearsTheWindow)
{
    db().exec("DELETE FROM committee");
    msgs.clear();
    auto w = open();
    // With no record to show, the title falls back to the "?" of a new one, and no message
    // appears. Editing is refused, but adding still works.
    EXPECT_EQ(w->txtTitle->text(), "?");
    EXPECT_FALSE(w->hasShownRecord());
    EXPECT_TRUE(msgs.seen().isEmpty());
    EXPECT_FALSE(w->editRecord());
    w->addRecord();
    w->txtTitle->setText("First");
    EXPECT_TRUE(w->saveRecord());
    EXPECT_EQ(w->txtTitle->text(), "First");
}

// Whoever opens a window, its first show loads it, once: a window loaded before the show, or shown
// again, keeps the record it shows.
TEST_F(WindowFixture, TheFirstShowLoadsTheWindowOnce)
{
    // Runs once with load() called before the show and once with the show doing the loading; both
    // must give the same two steps.
    for (bool loadFirst : {false, true}) {
        SCOPED_TRACE(loadFirst);
        frmTestCommittee w;
        if (loadFirst)
            w.load();
        else
            EXPECT_FALSE(w.isLoaded());
        w.show();
        EXPECT_TRUE(w.isLoaded());
        EXPECT_EQ(w.txtTitle->text(), "Board");
        EXPECT_EQ(w.steps, QStringList({"before ", "after Board"}));
        // Moves off the first record, so that a second load would be noticed by the title going
        // back to Board.
        click(w, "cmdNext");
        w.hide();
        w.show();
        w.load();
        EXPECT_EQ(w.txtTitle->text(), "Finance");
        EXPECT_EQ(w.steps.size(), 2);
    }
    // Top still says where it stands.
    msgs.clear();
    auto w = open();
    click(*w, "cmdNext");
    click(*w, "cmdTop");
    EXPECT_EQ(msgs.lastText(), "At the first record in the selected table");
}

TEST_F(WindowFixture, LivesInTheMdiAreaAndRestoresItsPosition)
{
    // Stored in twips, 15 to the pixel: 1500 / 15 = 100 and 750 / 15 = 50.
    Settings::setPositionValue("frmTestCommittee", "1500,750,6000,4000");
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    auto *w = new frmTestCommittee;
    QMdiSubWindow *sub = w->openIn(&area);
    EXPECT_EQ(sub->pos(), QPoint(100, 50));
    EXPECT_EQ(w->txtTitle->text(), "Board");
    click(*w, "cmdQuit");
    // The child window may be gone already or only hidden. The list is tested first so that sub is
    // not used once the area holds no windows.
    EXPECT_TRUE(area.subWindowList().isEmpty() || !sub->isVisible());
}
