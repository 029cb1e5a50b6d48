/*
 * Exercises the department record window from browsing and editing to deleting, mail and access
 * keys, and compares what it shows with what the tables hold. The shared fixture loads one window
 * over the test departments; a test walks to its record, calls editRecord, types, and ends with
 * saveRecord or cancelEdit. A derived fixture places the same window in a main window with menus,
 * to see which of them takes an Alt key. The last test uses its own copy of the sample model and
 * follows a rename through the tables that refer to a department by title.
 */
#include "deptfixture.h"

#include "forms/controls.h"
#include "model/samplemodel.h"
#include "organisation/frmdept.h"
#include "platform/grid.h"

#include "platform/shell.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <QUrlQuery>

using namespace zerv;
using namespace zerv::test;

namespace {

struct FrmDeptTest : DeptFixture
{
    void SetUp() override
    {
        // The base fixture comes first, because load needs the open database.
        DeptFixture::SetUp();
        w = std::make_unique<frmDept>();
        w->load();
    }
    void TearDown() override
    {
        // The window goes before the base fixture takes down what it was loaded from.
        w.reset();
        DeptFixture::TearDown();
    }
    // Moves the window to the department by Next from the first one.
    void showDept(const QString &title)
    {
        // Starting from the first record makes the walk independent of where the window was. It
        // also leaves the first-record note in the messages, so tests that count messages clear
        // them afterwards.
        w->moveFirst();
        // Ten steps are more than the test departments need; a title that is not there ends in the
        // failed check below and not in an endless loop.
        for (int i = 0; i < 10 && w->txtDeptTitle->text() != title; ++i)
            w->moveNext();
        // A fatal check leaves only this helper, so the calling test still runs on after a
        // failure.
        ASSERT_EQ(w->txtDeptTitle->text(), title);
    }
    // A button that doesn't exist counts as not visible. isHidden is used because the window
    // itself need not be on screen.
    bool visible(const char *name) { return w->button(name) && !w->button(name)->isHidden(); }

    std::unique_ptr<frmDept> w;
};

TEST_F(FrmDeptTest, BrowsesInTitleOrderOverLiveDepartments)
{
    EXPECT_EQ(w->txtDeptTitle->text(), "Aardvark");
    EXPECT_EQ(w->windowTitle(), "Department Record: Aardvark");
    // A department with Null columns shows their placeholders.
    EXPECT_EQ(w->txtfrmDeptShowMission->text(), "No Mission Statement held!");
    EXPECT_EQ(w->cboOrgLayer->currentText(), "No department type");
    EXPECT_EQ(w->txtContact->text(), "N/A");

    QStringList seen;
    // Four departments follow the first, so the fifth step checks that Next at the end stays on
    // Timber Co. The table has six rows, of which browsing shows five.
    for (int i = 0; i < 5; ++i) {
        w->moveNext();
        seen << w->txtDeptTitle->text();
    }
    EXPECT_EQ(seen, (QStringList{"Head", "Sales", "Sales North", "Timber Co", "Timber Co"}));
    // The session follows the record shown, including after the step that could not move.
    EXPECT_EQ(session().strCurrentDept, "Timber Co");
    // Two steps back from Timber Co pass Sales North and reach Sales.
    w->movePrevious();
    w->movePrevious();
    EXPECT_EQ(w->txtDeptTitle->text(), "Sales");
    EXPECT_EQ(w->txtContact->text(), "Ann Smith");
    EXPECT_EQ(w->pvnStrength->value(), 40);
    EXPECT_EQ(w->grdReportsTo->rows(), 2);
    EXPECT_EQ(w->grdReporttedTo->cellText(0, 0), "Sales North");
    // Without the costing module the costing tab is off and its grid empty.
    EXPECT_FALSE(w->tabDept->isTabEnabled(frmDept::kCostingTab));
    EXPECT_EQ(w->grdabc->rows(), 0);
}

TEST_F(FrmDeptTest, ADoubleClickOnAReportingLineShowsThatDepartment)
{
    showDept("Sales");
    // The grid's signal is sent directly, which spares the test from working out where the cell is
    // drawn.
    emit w->grdReportsTo->gridDoubleClick(0, 0);
    EXPECT_EQ(w->txtDeptTitle->text(), "Head");
    w->editRecord();
    // Sales is the first line below Head, so without the edit this double-click would move the
    // window there.
    emit w->grdReporttedTo->gridDoubleClick(0, 0);
    EXPECT_EQ(w->txtDeptTitle->text(), "Head"); // not while editing
    w->cancelEdit();
}

TEST_F(FrmDeptTest, SaveWithRenameAndTypeChange)
{
    showDept("Sales");
    ASSERT_TRUE(w->editRecord());
    // editRecord keeps the title as it was before typing, so the old name is still known once the
    // box holds the new one.
    EXPECT_EQ(w->strOldDeptTitle, "Sales");
    // The save rewrites the punctuation: "&" becomes " and " and "," becomes " - ", so the box and
    // the table both end with "Sales and Marketing - North".
    w->txtDeptTitle->setText("Sales&Marketing,North");
    w->txtContact->setText("Bob Brown");
    w->cboOrgLayer->setCurrentText("Supplier");
    ASSERT_TRUE(w->saveRecord());

    EXPECT_FALSE(w->isEditing());
    EXPECT_EQ(w->txtDeptTitle->text(), "Sales and Marketing - North");
    EXPECT_EQ(deptValue(sales, "dept_title").toString(), "Sales and Marketing - North");
    EXPECT_EQ(deptValue(sales, "Contact").toString(), "Bob Brown");
    EXPECT_EQ(deptValue(sales, "layer_desc").toString(), "Supplier");
    // The child department names its parent by title, so the rename has to reach its row too.
    EXPECT_EQ(deptValue(north, "Parent").toString(), "Sales and Marketing - North");
    EXPECT_EQ(count("SELECT count(*) FROM member WHERE dept_title = 'Sales and Marketing - North'"), 1);
    // The type change turned the links in which the department was the child.
    EXPECT_EQ(links(), (QList<QVariantList>{{"Sales and Marketing - North", "Head"},
                                            {"Sales and Marketing - North", "Sales North"},
                                            {"Sales and Marketing - North", "Timber Co"}}));
    // One save leaves two audit entries, as it changed both the title and the record.
    EXPECT_EQ(audit().size(), 2);
}

TEST_F(FrmDeptTest, RefusedTitlesKeepTheOldTitleAndTheEdit)
{
    showDept("Sales");
    ASSERT_TRUE(w->editRecord());
    w->txtContact->setText("Bob Brown");
    // Apart from the empty title these are names in use or lookalikes: a no-break space and a tab,
    // a zero-width space, a right-to-left mark, and a difference in capitals only.
    for (const QString &title : {QString("  "), QString("Timber Co"), QString("Timber\u00A0Co\t"),
                                 QString("Head\u200B"), QString("\u202ENorth"), QString("HEAD")}) {
        msgs.clear();
        w->txtDeptTitle->setText(title);
        EXPECT_FALSE(w->saveRecord()) << title.toStdString();
        ASSERT_EQ(msgs.seen().size(), 1);
        EXPECT_TRUE(w->isEditing());
        // The old title is back before the next one is tried, while the contact typed before the
        // loop stays in its box.
        EXPECT_EQ(w->txtDeptTitle->text(), "Sales");
    }
    // The message quotes the stored spelling, so that a clash in capitals alone can be understood.
    EXPECT_EQ(msgs.lastText(), "HEAD already exists in your model as \"Head\"!");
    // A refused title holds back the whole save and not just the rename.
    EXPECT_EQ(deptValue(sales, "Contact").toString(), "Ann Smith");
    // The rest of the edit can still be saved under the old title.
    ASSERT_TRUE(w->saveRecord());
    EXPECT_EQ(deptValue(sales, "Contact").toString(), "Bob Brown");
    EXPECT_EQ(deptValue(sales, "dept_title").toString(), "Sales");
}

TEST_F(FrmDeptTest, AFailedSaveIsReportedAndKeepsTheEdit)
{
    showDept("Sales");
    ASSERT_TRUE(w->editRecord());
    // Two changes in one save: the rename also touches other tables, so it shows whether a failure
    // later in the save undoes everything.
    w->txtDeptTitle->setText("Selling");
    w->txtContact->setText("Bob Brown");
    // Another change of the field the save writes, after the window showed the record.
    db().exec("UPDATE departments SET Contact = 'Carol Green' WHERE _rowid_ = ?", {sales});
    msgs.clear();
    // The window showed Ann Smith but the row now holds Carol Green, so the save fails and does
    // not overwrite the newer value.
    EXPECT_FALSE(w->saveRecord());
    ASSERT_EQ(msgs.seen().size(), 1);
    EXPECT_TRUE(msgs.lastText().startsWith("The department could not be saved: "));
    EXPECT_TRUE(w->isEditing());
    // Unlike a refused title, a failed save leaves the typed title in the box.
    EXPECT_EQ(w->txtDeptTitle->text(), "Selling");
    EXPECT_EQ(deptValue(sales, "dept_title").toString(), "Sales"); // the rename was undone with it
    EXPECT_EQ(deptValue(sales, "Contact").toString(), "Carol Green");
    EXPECT_EQ(count("SELECT count(*) FROM member WHERE dept_title = 'Sales'"), 1);
    // No audit entry may remain for a change that was undone.
    EXPECT_TRUE(audit().isEmpty());
}

TEST_F(FrmDeptTest, UntouchedPlaceholdersKeepTheirNulls)
{
    ASSERT_EQ(w->txtDeptTitle->text(), "Aardvark");
    ASSERT_TRUE(w->editRecord());
    // Only this box is changed. The others still show texts such as "N/A" for nulls, and writing
    // those back would turn them into real values.
    w->txtDeptDesc->setText("Digs");
    ASSERT_TRUE(w->saveRecord());
    EXPECT_EQ(deptValue(aardvark, "dept_desc").toString(), "Digs");
    EXPECT_TRUE(deptValue(aardvark, "objective_id").isNull());
    EXPECT_TRUE(deptValue(aardvark, "layer_desc").isNull());
    EXPECT_TRUE(deptValue(aardvark, "Contact").isNull());
    EXPECT_EQ(deptValue(aardvark, "recstate").toString(), "E");
}

TEST_F(FrmDeptTest, DeleteRemovesTheDepartmentShownAfterItsQuestion)
{
    showDept("Sales");
    w->txtDeptTitle->setText("Timber Co"); // typed over: not what is deleted
    msgs.clear();
    msgs.answer(AnswerNo);
    w->deleteDepartment();
    // Six rows as before: the answer No keeps the record, yet the window goes back to the first
    // department.
    EXPECT_EQ(count("SELECT count(*) FROM departments"), 6);
    EXPECT_EQ(w->txtDeptTitle->text(), "Aardvark");
    EXPECT_EQ(msgs.seen().at(0).text, "Are you sure you want to delete Sales ");

    // The window returned to Aardvark after the No, so Sales has to be found again.
    showDept("Sales");
    w->txtDeptTitle->setText("Timber Co");
    msgs.clear();
    msgs.answer(AnswerYes);
    w->deleteDepartment();
    // The row is really removed and not just marked as deleted.
    EXPECT_EQ(count("SELECT count(*) FROM departments WHERE dept_title = 'Sales'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM departments WHERE dept_title = 'Timber Co'"), 1);
    // Sales was one end of every link in the test data, so its removal empties the table.
    EXPECT_EQ(count("SELECT count(*) FROM tblorganisationstructure"), 0);
    EXPECT_TRUE(audit().contains("FinalDel Sales"));
    EXPECT_EQ(w->txtDeptTitle->text(), "Aardvark");
    EXPECT_TRUE(visible("cmdEdit"));
}

TEST_F(FrmDeptTest, ReadOnlyModelOffersNoEditOrDelete)
{
    // Set before the second window is made; the fixture's own window was loaded while editing was
    // still allowed.
    session().setEditAllowed(false);
    frmDept readOnly;
    readOnly.load();
    EXPECT_TRUE(readOnly.button("cmdEdit")->isHidden());
    EXPECT_TRUE(readOnly.button("cmdDelete")->isHidden());
    EXPECT_FALSE(readOnly.editRecord());
}

// Shared by the checks that the note stays away and the one that it appears, so that both look for
// the same text.
const QString kFirstNote = "At the first record in the selected table";

TEST_F(FrmDeptTest, OpeningAndReturningShowTheFirstDepartmentWithoutANote)
{
    // SetUp opened the window: the first department by title, no note, browse buttons and the
    // demonstration button.
    EXPECT_EQ(w->txtDeptTitle->text(), "Aardvark");
    EXPECT_TRUE(msgs.seen().isEmpty());
    for (const char *name : {"cmdTop", "cmdPrevious", "cmdNext", "cmdBottom", "cmdEdit", "cmdViewMovie"})
        EXPECT_TRUE(visible(name)) << name;
    // Delete answered No: the purge's question and its answer, then the first department again.
    showDept("Sales");
    // Walking to Sales used moveFirst, whose note would otherwise be counted here.
    msgs.clear();
    msgs.answer(AnswerNo);
    ASSERT_TRUE(w->deleteShownRecord());
    ASSERT_EQ(msgs.seen().size(), 2);
    // The window is back at the first record, but the second message must not be the note that Top
    // gives.
    EXPECT_NE(msgs.seen().at(1).text, kFirstNote);
    EXPECT_EQ(w->txtDeptTitle->text(), "Aardvark");
    // Top is still announced.
    msgs.clear();
    w->moveFirst();
    EXPECT_EQ(msgs.lastText(), kFirstNote);
}

TEST_F(FrmDeptTest, BottomLeavesAllFourNavigationButtons)
{
    w->moveLast();
    EXPECT_EQ(w->txtDeptTitle->text(), "Timber Co");
    for (const char *name : {"cmdTop", "cmdPrevious", "cmdNext", "cmdBottom"})
        EXPECT_TRUE(visible(name)) << name;
    // The demonstration button was there on opening, and is gone once the window has moved to the
    // last record.
    EXPECT_FALSE(visible("cmdViewMovie"));
}

TEST_F(FrmDeptTest, BoxesTakeTypingOnlyWhileEditing)
{
    showDept("Sales");
    QTest::keyClicks(w->txtContact, "x");
    QTest::keyClicks(w->txtDeptDesc, "y");
    EXPECT_EQ(w->txtContact->text(), "Ann Smith");
    // The placeholder is text in the box like any other, so it too must be closed to typing.
    EXPECT_EQ(w->txtDeptDesc->text(), "No description held!");
    EXPECT_TRUE(w->txtDeptTitle->isReadOnly() && w->txtDeptDesc->isReadOnly() && w->pvnStrength->isReadOnly());
    ASSERT_TRUE(w->editRecord());
    w->txtContact->setFocus();
    // Puts the cursor at the end with nothing selected; a selection would be replaced by the typed
    // letter.
    w->txtContact->end(false);
    QTest::keyClicks(w->txtContact, "e");
    EXPECT_EQ(w->txtContact->text(), "Ann Smithe");
    EXPECT_FALSE(w->txtDeptTitle->isReadOnly() || w->txtDeptDesc->isReadOnly() || w->pvnStrength->isReadOnly());
    w->cancelEdit();
    EXPECT_TRUE(w->txtContact->isReadOnly());
    // Cancelling brings back the stored text and not only the read-only state.
    EXPECT_EQ(w->txtContact->text(), "Ann Smith");
    // The bound address boxes stop typing at their column's width.
    EXPECT_EQ(lengthLimit(w->txtContact), 50);
    EXPECT_EQ(lengthLimit(w->txtPostCode), 40);
}

// An emoji typed as the last character a box holds shows and saves whole; one more is refused.
TEST_F(FrmDeptTest, AnEmojiTypedAtTheWidthIsStoredWhole)
{
    // One character, but two UTF-16 units in a QString, so a limit counted in units could cut it
    // in half.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    showDept("Sales");
    ASSERT_TRUE(w->editRecord());
    w->txtContact->setFocus();
    // Selected so that the typing replaces the old name and the count starts from nothing.
    w->txtContact->selectAll();
    QTest::keyClicks(w->txtContact, QString(49, 'a'));
    // The contact holds 50 characters: after 49 letters the first emoji fits, making 51 units, and
    // the second is refused.
    for (int i = 0; i < 2; ++i)
        QTest::sendKeyEvent(QTest::Click, w->txtContact, Qt::Key_unknown, emoji, Qt::NoModifier);
    EXPECT_EQ(w->txtContact->text(), QString(49, 'a') + emoji);
    ASSERT_TRUE(w->saveRecord());
    // Takes characters 48 to the end: two letters of 61 each and the four bytes of the whole
    // emoji. Half a character would give other bytes.
    EXPECT_EQ(db().scalar("SELECT hex(substr(Contact, 48)) FROM departments WHERE _rowid_ = ?", {sales}).toString(),
              "6161F09F9880");
}

TEST_F(FrmDeptTest, MailComposesToTheAddressWithoutSubjectOrText)
{
    // The blanks round the address must not reach the mail link.
    db().exec("UPDATE departments SET e_mail = ' sales@example.com ' WHERE _rowid_ = ?", {sales});
    OpenedUrls shell;
    const QList<QUrl> &opened = shell.urls;
    showDept("Sales");
    w->button("cmdEMail")->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().scheme(), "mailto");
    EXPECT_EQ(opened.first().path(), "sales@example.com");
    EXPECT_FALSE(opened.first().hasQuery());
}

// The window inside a main window whose menu bar has "&Tools" (Alt+T) and "&Data" (Alt+D).
struct DeptInMainWindow : FrmDeptTest
{
    void SetUp() override
    {
        FrmDeptTest::SetUp();
        tools = main.menuBar()->addMenu("&Tools");
        tools->addAction("Options");
        data = main.menuBar()->addMenu("&Data");
        data->addAction("Refresh");
        auto *area = new QMdiArea;
        main.setCentralWidget(area);
        main.resize(1200, 900);
        // This puts the window inside a subwindow that becomes its parent, although the fixture's
        // unique_ptr still owns it.
        area->addSubWindow(w.get());
        main.show();
        main.activateWindow();
        // Access keys and focus work only in the active window, so the test can't start earlier.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    }
    void TearDown() override
    {
        // Takes the window out of its subwindow again; otherwise the main window would delete it
        // as a child and the unique_ptr a second time.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            sub->setWidget(nullptr);
        w->setParent(nullptr);
        FrmDeptTest::TearDown();
    }
    void altKey(QWidget *box, Qt::Key key)
    {
        // The key goes to a text box, so it can also be seen whether the letter is typed there.
        box->setFocus();
        QTest::keyClick(box, key, Qt::AltModifier);
    }

    QMainWindow main;
    QMenu *tools = nullptr;
    QMenu *data = nullptr;
};

TEST_F(DeptInMainWindow, AccessKeysOfTheFocusedWindowWinOverTheMenus)
{
    showDept("Sales");
    altKey(w->txtContact, Qt::Key_T); // Top, not the Tools menu
    EXPECT_EQ(w->txtDeptTitle->text(), "Aardvark");
    EXPECT_FALSE(tools->isVisible());
    // B goes to the last record, and P below goes one back from it.
    altKey(w->txtContact, Qt::Key_B);
    EXPECT_EQ(w->txtDeptTitle->text(), "Timber Co");
    altKey(w->txtContact, Qt::Key_P);
    EXPECT_EQ(w->txtDeptTitle->text(), "Sales North");
    // While editing Delete and Top are hidden: their keys take nothing and type nothing.
    ASSERT_TRUE(w->editRecord());
    // D is also the key of the Data menu and N that of Next. Neither may delete, move to another
    // record or put a letter into the contact.
    altKey(w->txtContact, Qt::Key_D);
    altKey(w->txtContact, Qt::Key_N);
    EXPECT_EQ(w->txtContact->text(), "N/A");
    EXPECT_EQ(w->txtDeptTitle->text(), "Sales North");
    EXPECT_EQ(count("SELECT count(*) FROM departments"), 6);
    EXPECT_TRUE(w->isEditing());
    w->cancelEdit();
}

TEST(FrmDeptSample, RenameOnTheSampleModelReachesEveryReferringTable)
{
    TestFolder folder;
    ScriptedMessages msgs;
    const QString path = folder.filePath("zerv_Sample.mdb");
    // Works on a copy, because the rename changes the file.
    ASSERT_TRUE(QFile::copy(test::sampleModelPath(), path));
    // A copied file takes over the permissions of its source, which may be read-only.
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    session().openDatabase(path);
    session().setEditAllowed(true);
    Database &db = *session().dbModel;
    const QString old = "Sales and Marketing";
    // Adds up the rows that name the title over eleven columns. A link with the title at both ends
    // counts twice, and blanks round a stored title are ignored.
    const auto holders = [&db](const QString &title) {
        int n = 0;
        for (const char *link : {"member.dept_title", "dept_process.dept_title", "process.dept_title", "kpis.dept_title",
                                 "dept_objective.dept_title", "dept_resource.dept_title", "departments.Parent",
                                 "tblorganisationstructure.source_entity", "tblorganisationstructure.dest_entity",
                                 "internalcomms.source_entity", "internalcomms.dest_entity"}) {
            // Table and column names can't be bound as parameters, so they are placed in the text,
            // while the title is bound.
            const QStringList parts = QString(link).split('.');
            n += db.scalar(QString("SELECT count(*) FROM %1 WHERE trim(%2) = ?").arg(parts[0], parts[1]), {title})
                     .toInt();
        }
        return n;
    };
    const int before = holders(old);
    // Guards the comparison at the end, which would prove little if hardly any row named the
    // department.
    ASSERT_GT(before, 5);
    {
        // The inner block destroys the window before the database is closed.
        frmDept w;
        w.load();
        // The sample model has its own set of departments, hence the longer walk, again with a
        // limit.
        for (int i = 0; i < 40 && w.txtDeptTitle->text() != old; ++i)
            w.moveNext();
        ASSERT_EQ(w.txtDeptTitle->text(), old);
        ASSERT_TRUE(w.editRecord());
        w.txtDeptTitle->setText("Sales and Promotion");
        ASSERT_TRUE(w.saveRecord());
        EXPECT_EQ(w.txtDeptTitle->text(), "Sales and Promotion");
    }
    EXPECT_EQ(holders(old), 0);
    // The same total as before: no reference was lost on the way, and none still has the old
    // title.
    EXPECT_EQ(holders("Sales and Promotion"), before);
    session().closeDatabase();
}

} // namespace
