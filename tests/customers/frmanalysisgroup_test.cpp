/*
 * Drives the analysis group window, the customer status window and the command registration, then
 * reads back table rows, window titles, audit entries and message boxes. The msgs object plays
 * both sides of a dialogue: a test sets its answer before the call that asks, and looks up what
 * was shown after it. The analysis group tests start from two seeded rows, one live and one
 * flagged deleted, while the status tests build on the customer fixture's rows. Some tests open
 * the model a second time, as another copy of the program would, to provoke conflicts.
 */
#include "customerfixture.h"

#include "customers/customerregistration.h"
#include "customers/frmanalysisgroup.h"
#include "customers/frmcustomer.h"
#include "customers/frmcustomerstatus.h"
#include "forms/controls.h"
#include "forms/popupmenus.h"
#include "forms/windowregistry.h"
#include "model/schema.h"
#include "model/selection.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "platform/modelfilelock.h"

#include <algorithm>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTabWidget>
#include <QTest>

#include <functional>

using namespace zerv;
using namespace zerv::test;

namespace {

struct FrmAnalysisGroupTest : OpenModelFixture
{
    // The base opens the model first, because the rows below are written into it. Both rows must
    // exist before the window is built, so that load() finds them, and the messages are cleared
    // last so that a test sees just its own.
    void SetUp() override
    {
        OpenModelFixture::SetUp();
        msgs.setDefaultAnswer(AnswerYes);
        // Weight and scoreoffset are stored as Null on purpose: the first test expects the window
        // to show 1 and 0.15 for them.
        one = add("analysisgroup", {{"AnalysisGroup", "Customer Results"},
                                    {"analysiskey", "1"},
                                    {"analysisgrouptype", "RESULT"},
                                    {"groupdesc", "What customers think"},
                                    {"Weight", QVariant()},
                                    {"scoreoffset", QVariant()},
                                    {"recstate", "."}});
        // This deleted row still occupies key 2, which is why a group added by a test is stored
        // under key 3 and not 2.
        add("analysisgroup", {{"AnalysisGroup", "Old"}, {"analysiskey", "2"}, {"recstate", "D"}});
        w = std::make_unique<frmAnalysisGroup>();
        w->load();
        msgs.clear();
    }
    void TearDown() override
    {
        // The window is destroyed before the base teardown, so it does not outlive the fixture it
        // was loaded under.
        w.reset();
        OpenModelFixture::TearDown();
    }
    // Returns the titles held under one analysis key in row order. A group and its sub-groups
    // share a key, so a comparison with this list also checks that the group was written ahead of
    // them.
    QStringList rows(const QString &key)
    {
        QStringList out;
        for (const QVariantList &r :
             db().rows("SELECT AnalysisGroup FROM analysisgroup WHERE analysiskey = ? ORDER BY _rowid_", {key}))
            out << r.at(0).toString();
        return out;
    }

    // Row id of the seeded "Customer Results", used to read its state after a delete.
    qint64 one = 0;
    std::unique_ptr<frmAnalysisGroup> w;
};

// Saving an ENABLER group writes six rows: the group itself and five more named from title, key
// and a letter, so "Leadership" under key 3 gives "Leadership 3a" to "Leadership 3e".
TEST_F(FrmAnalysisGroupTest, ANewEnablerGroupIsStoredWithItsFiveSubGroups)
{
    EXPECT_EQ(w->windowTitle(), "Analysis Group Record 1");
    EXPECT_DOUBLE_EQ(w->pvnWeight->value(), 1);
    EXPECT_DOUBLE_EQ(w->pvnScoreOffset->value(), 0.15);
    ASSERT_TRUE(w->addRecord());
    EXPECT_EQ(w->cboAnalysisGroupParent->currentText(), ".");
    EXPECT_FALSE(w->cboAnalysisGroupParent->isEnabled());
    w->txtAnalysisGroup->setText("Leadership");
    // The typed key is not kept. Keys 1 and 2 are held, so the group is stored under 3 and the box
    // shows 3 after the save.
    w->txtAnalysisKey->setText("77");
    w->cboAnalysisGroupType->setEditText("ENABLER");
    // The same number as the displayed default, yet for the group itself it must reach the table
    // rather than stay Null.
    w->pvnScoreOffset->setValue(0.15);
    ASSERT_TRUE(w->saveRecord());
    EXPECT_EQ(rows("3"), (QStringList{"Leadership", "Leadership 3a", "Leadership 3b", "Leadership 3c", "Leadership 3d",
                                      "Leadership 3e"}));
    EXPECT_DOUBLE_EQ(db().scalar("SELECT scoreoffset FROM analysisgroup WHERE AnalysisGroup = 'Leadership'").toDouble(),
                     0.15);
    EXPECT_EQ(w->txtAnalysisKey->text(), "3");
    EXPECT_EQ(w->windowTitle(), "Analysis Group Record 3");
}

TEST_F(FrmAnalysisGroupTest, SubGroupsHoldNoWeightOrOffsetOfTheirOwnAndShowOneAndFifteenHundredths)
{
    ASSERT_TRUE(w->addRecord());
    w->txtAnalysisGroup->setText("Leadership");
    w->cboAnalysisGroupType->setEditText("ENABLER");
    // A weight other than the default 1, so that a value copied down to the sub-groups would show
    // up in the checks below.
    w->pvnWeight->setValue(4);
    ASSERT_TRUE(w->saveRecord());
    ASSERT_EQ(rows("3").size(), 6);
    EXPECT_EQ(count("SELECT count(*) FROM analysisgroup WHERE analysisgroupparent = 'Leadership' "
                    "AND Weight IS NULL AND scoreoffset IS NULL"),
              5);
    EXPECT_EQ(db().scalar("SELECT Weight FROM analysisgroup WHERE AnalysisGroup = 'Leadership'").toInt(), 4);
    // The step limit makes a missing sub-group end in the assertion below instead of an endless
    // loop.
    for (int i = 0; i < 10 && w->txtAnalysisGroup->text() != "Leadership 3c"; ++i)
        w->moveNext();
    ASSERT_EQ(w->txtAnalysisGroup->text(), "Leadership 3c");
    EXPECT_DOUBLE_EQ(w->pvnWeight->value(), 1);
    EXPECT_DOUBLE_EQ(w->pvnScoreOffset->value(), 0.15);
}

// The title check ignores outer blanks and case: " customer results " matches "Customer Results".
// A hit returns true, drops the add and shows the held record. The message quotes the trimmed
// typed text, while the box ends up with the stored spelling.
TEST_F(FrmAnalysisGroupTest, LeavingTheTitleBoxWithAHeldTitleShowsThatGroup)
{
    ASSERT_TRUE(w->addRecord());
    w->txtAnalysisGroup->setText(" customer results ");
    EXPECT_TRUE(w->checkTitleTaken());
    EXPECT_EQ(msgs.lastText(), "A record already exists for customer results!");
    EXPECT_EQ(w->state(), RecordWindow::State::Browse);
    EXPECT_EQ(w->txtAnalysisGroup->text(), "Customer Results");

    // A second add can start at once because the title hit has already put the window back in
    // Browse state.
    ASSERT_TRUE(w->addRecord());
    w->txtAnalysisKey->setText("1");
    EXPECT_TRUE(w->checkKeyTaken());
    EXPECT_EQ(msgs.lastText(),
              "A record already exists for analysis key 1!  The associated group is:- Customer Results.");
    // Neither abandoned add may leave a row behind, so the two seeded rows are still the total.
    EXPECT_EQ(count("SELECT count(*) FROM analysisgroup"), 2);
}

// A sub-group can be edited on its own: its title is locked, and a new description is written to
// its row without touching the group it belongs to.
TEST_F(FrmAnalysisGroupTest, EditingASubGroupLeavesItsGroupAlone)
{
    ASSERT_TRUE(w->addRecord());
    w->txtAnalysisGroup->setText("Results");
    w->cboAnalysisGroupType->setEditText("RESULT");
    w->txtAnalysisGroupDescription->setText("Group");
    ASSERT_TRUE(w->saveRecord());
    for (int i = 0; i < 10 && w->txtAnalysisGroup->text() != "Results 3b"; ++i)
        w->moveNext();
    ASSERT_EQ(w->txtAnalysisGroup->text(), "Results 3b");
    ASSERT_TRUE(w->editRecord());
    EXPECT_TRUE(w->txtAnalysisGroup->isReadOnly());
    w->txtAnalysisGroupDescription->setText("Only b");
    ASSERT_TRUE(w->saveRecord());
    EXPECT_EQ(db().scalar("SELECT groupdesc FROM analysisgroup WHERE AnalysisGroup = 'Results 3b'"), "Only b");
    EXPECT_EQ(db().scalar("SELECT groupdesc FROM analysisgroup WHERE AnalysisGroup = 'Results'"), "Group");
}

// A refused delete must change neither the row nor the audit trail. An accepted one sets recstate
// to D, keeps the row, and writes a single audit entry.
TEST_F(FrmAnalysisGroupTest, DeleteAsksOnceAndAuditsOnlyWhatWasDone)
{
    msgs.answer(AnswerNo);
    w->deleteShownRecord();
    EXPECT_EQ(db().scalar("SELECT recstate FROM analysisgroup WHERE _rowid_ = ?", {one}), ".");
    EXPECT_TRUE(audit().isEmpty());

    // Without this clear the question from the refused run would still be in the list, and the
    // count below would find two instead of one.
    msgs.clear();
    msgs.answer(AnswerYes);
    w->deleteShownRecord();
    EXPECT_EQ(db().scalar("SELECT recstate FROM analysisgroup WHERE _rowid_ = ?", {one}), "D");
    EXPECT_EQ(msgs.titledTexts().first(), "Corvane: Are you sure you want to delete Customer Results?");
    EXPECT_EQ(std::count_if(msgs.seen().cbegin(), msgs.seen().cend(),
                            [](const SeenMessage &m) { return m.text.startsWith("Are you sure"); }),
              1);
    EXPECT_EQ(audit(), QStringList{"FlagDel Customer Results"});
}

// Restoring asks through the recall itself. After a No and then a Yes the trail holds one entry,
// so the refused attempt was not recorded.
TEST_F(FrmAnalysisGroupTest, RestoreLetsTheRecallAskAndAuditsOnlyAYes)
{
    // With this setting on, moveNext() stops at the deleted "Old" instead of passing over it.
    Settings::setValue("Data", "SeeDeletedRecords", "True");
    w->moveNext();
    ASSERT_EQ(w->txtAnalysisGroup->text(), "Old");
    EXPECT_EQ(w->windowTitle(), "Anal;ysis Group Record 2 This record is deleted!");
    msgs.answer(AnswerNo);
    EXPECT_FALSE(w->restoreGroup());
    EXPECT_TRUE(audit().isEmpty());
    msgs.answer(AnswerYes);
    EXPECT_TRUE(w->restoreGroup());
    EXPECT_EQ(audit(), QStringList{"Restore Old"});
    EXPECT_EQ(w->windowTitle(), "Analysis Group Record 2");
}

// Opening the questions page without a configured path gives a message. Once the path is set, the
// grid lists the bank's questions whose group is the title shown.
TEST_F(FrmAnalysisGroupTest, QuestionsComeFromTheReviewFileOrTheUserIsTold)
{
    w->tabAnalysisGroup->setCurrentIndex(frmAnalysisGroup::QuestionsTab);
    EXPECT_EQ(msgs.lastText(), "Sorry, you do not have a Kestrune database configured, please contact your plan "
                               "manager for advice!");
    const QString review = folder.filePath("review.mdb");
    {
        // The inner block closes this connection before the window opens the same file.
        Database bank(review, Database::OpenMode::Create);
        const TableDef &t = *reviewBankSchema().table("tblQuestionBank");
        bank.exec(t.createTableSql());
        bank.exec("INSERT INTO tblQuestionBank (efqmgroup, q_no, question) VALUES ('Customer Results', 4, 'Asked?')");
    }
    // The temporary settings object writes its file when it is destroyed at the end of this
    // statement, so the path is on disk before the grid is filled.
    QSettings(QDir(Settings::folder()).filePath("Kestrune.ini"), QSettings::IniFormat).setValue("Data/datapath", review);
    // Called directly because the questions page is already the current one, and setting the same
    // index again would send no change signal.
    w->FillQuestionGrid();
    ASSERT_EQ(w->grdAnalysisGroup->rows(), 1);
    EXPECT_EQ(w->grdAnalysisGroup->cellText(0, 1), "Asked?");
    // A click picks the question; no menu pops up.
    bool popped = false;
    setPopupHandler([&](QMenu *, QWidget *) { popped = true; });
    emit w->grdAnalysisGroup->gridClick(0, 0);
    // The handler holds a reference to a local variable, so it is taken out before the test ends.
    setPopupHandler({});
    EXPECT_FALSE(popped);
    // The click hands on the question's number from q_no, 4, as text, not the row index 0.
    EXPECT_EQ(selection().strSelectedRecord, "4");
}

// The warning does not block the add: addRecord() still returns true while another holder has the
// file.
TEST_F(FrmAnalysisGroupTest, AddWarnsOnlyWhenAnotherCopyHoldsTheModel)
{
    ASSERT_TRUE(w->addRecord());
    EXPECT_TRUE(msgs.seen().isEmpty());
    // Leaves the add state, so that the second addRecord() starts from the same point as the
    // first.
    w->cancelEdit();
    // A shared lock on the model file plays the part of a second running copy. It is held until
    // the test ends.
    ModelFileLock other;
    ASSERT_TRUE(other.acquire(path, ModelFileLock::Mode::Shared));
    ASSERT_TRUE(w->addRecord());
    EXPECT_EQ(msgs.titledTexts().last(), "Corvaner: Someone else is using the current report file, please make sure "
                                         "you are the only user at the moment!");
}

// The status look-up ------------------------------------------------------------------------------

using FrmCustomerStatusTest = CustomerFixture;

TEST_F(FrmCustomerStatusTest, AWordIsAddedAndListsTheLiveCustomersThatBearIt)
{
    frmCustomerStatus w;
    w.load();
    EXPECT_EQ(w.txtStatus2->text(), "."); // the first row in "status" order
    w.moveNext();
    ASSERT_EQ(w.txtStatus2->text(), "ACTIVE");
    // Acme and Bolt both bear ACTIVE in the fixture, hence two rows.
    EXPECT_EQ(w.grdStatus->rows(), 2);
    EXPECT_EQ(w.grdStatus->cellText(0, 0), "Acme");
    ASSERT_TRUE(w.addRecord());
    // The second page is closed while a new word is being typed and opens again after the save.
    EXPECT_FALSE(w.tabStatus->isTabEnabled(1));
    // The word is trimmed and put in capitals, "  gold " becoming GOLD, whereas the description is
    // trimmed but keeps its case.
    w.txtStatus2->setText("  gold ");
    w.txtDesc->setText(" Best ");
    ASSERT_TRUE(w.saveRecord());
    EXPECT_TRUE(w.tabStatus->isTabEnabled(1));
    EXPECT_EQ(count(
                  "SELECT count(*) FROM tblCustomerStatus WHERE Status = 'GOLD' AND Desc = 'Best' AND recstate = 'A'"),
              1);
    EXPECT_TRUE(audit().isEmpty());

    // Once editing is disallowed, addRecord() must refuse by returning false.
    session().setEditAllowed(false);
    EXPECT_FALSE(w.addRecord());
}

TEST_F(FrmCustomerStatusTest, AClickOnACustomerPopsUpTheCustomerMenuOnIt)
{
    frmCustomerStatus w;
    w.load();
    w.moveNext();
    QString popped;
    // The customer is read at the moment the menu pops up, which proves that the shared record was
    // moved to the clicked row beforehand.
    setPopupHandler([&](QMenu *, QWidget *) { popped = session().rsCustomer.text("customer"); });
    setMainMenuFinder([](const QString &) {
        // Static, so the pointer handed back stays valid after the lambda has returned.
        static QMenu menu;
        return &menu;
    });
    emit w.grdStatus->gridClick(1, 0);
    setPopupHandler({});
    setMainMenuFinder({});
    EXPECT_EQ(popped, "Bolt");
}

// What fails is told in the window's own words, in a warning box of its own title; another copy's
// change is said as such, and nothing of it is overwritten.
TEST_F(FrmCustomerStatusTest, FailuresAreToldInTheWindowsOwnWords)
{
    // A case is a name for the trace, the steps to perform, the start of the expected message and
    // the description the table must hold afterwards. A null description means the ACTIVE row must
    // be gone.
    const struct
    {
        const char *command;
        std::function<void(frmCustomerStatus &)> act;
        const char *text;
        const char *storedDesc; // ACTIVE's description afterwards
    } cases[] = {
        {"add a word already held",
         [](frmCustomerStatus &w) {
             QTest::mouseClick(w.button("cmdAdd"), Qt::LeftButton);
             // Typed in small letters, yet it collides with the stored ACTIVE.
             w.txtStatus2->setText("active");
             QTest::mouseClick(w.button("cmdSave"), Qt::LeftButton);
         },
         "There was an error adding Process Status!  If fault persists please contact your Help Desk!", "Buying"},
        {"save over another copy's change",
         [](frmCustomerStatus &w) {
             // Edit is pressed before the other connection writes, so the window holds an older
             // picture of the record when it saves.
             QTest::mouseClick(w.button("cmdEdit"), Qt::LeftButton);
             Database other(session().modelFilePath(), Database::OpenMode::ReadWrite);
             other.exec("UPDATE tblCustomerStatus SET Desc = 'Theirs' WHERE Status = 'ACTIVE'");
             w.txtDesc->setText("Mine");
             QTest::mouseClick(w.button("cmdSave"), Qt::LeftButton);
         },
         "This record has been changed by another user since it was shown, so nothing was saved.", "Theirs"},
        {"delete what another copy removed",
         [](frmCustomerStatus &w) {
             Database other(session().modelFilePath(), Database::OpenMode::ReadWrite);
             // The row vanishes while the window still shows it, so the delete finds nothing to
             // mark.
             other.exec("DELETE FROM tblCustomerStatus WHERE Status = 'ACTIVE'");
             QTest::mouseClick(w.button("cmdDelete"), Qt::LeftButton);
         },
         "There was an error deleting displayed Appointment Grade!  If fault persists please contact your Help Desk!",
         nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        // The cases change or remove the ACTIVE row, so it is put back before the next window is
        // opened.
        db().exec("DELETE FROM tblCustomerStatus WHERE Status = 'ACTIVE'");
        add("tblCustomerStatus", {{"Status", "ACTIVE"}, {"Desc", "Buying"}, {"recstate", "."}});
        frmCustomerStatus w;
        w.show();
        QTest::mouseClick(w.button("cmdNext"), Qt::LeftButton);
        ASSERT_EQ(w.txtStatus2->text(), "ACTIVE");
        msgs.setDefaultAnswer(AnswerYes);
        msgs.clear();
        c.act(w);
        ASSERT_FALSE(msgs.seen().isEmpty());
        // The last message is the one that counts, since a question may come before the failure.
        const SeenMessage &told = msgs.seen().last();
        EXPECT_EQ(told.title, "DELMOR 32 Bit");
        EXPECT_EQ(told.icon, MessageIcon::Warning);
        EXPECT_TRUE(told.text.startsWith(QString::fromLatin1(c.text))) << told.text.toStdString();
        EXPECT_EQ(db().scalar("SELECT Desc FROM tblCustomerStatus WHERE Status = 'ACTIVE'"),
                  c.storedDesc ? QVariant(QString::fromLatin1(c.storedDesc)) : QVariant());
    }
}

// Registration ----------------------------------------------------------------------------------

TEST(CustomerRegistration, EveryCustomerMenuItemOpensAWindow)
{
    WindowRegistry::reset();
    RegisterCustomerCommands();
    for (const char *form : {"frmCustomer", "frmCustShow", "frmCustDescription", "frmCustStatus",
                             "frmCustomerCatalogue", "frmCustomerPrint", "frmCustomerStatus", "frmAnalysisGroup"})
        EXPECT_TRUE(WindowRegistry::isRegistered(form)) << form;
    for (const char *item : {"mnuCustomer", "mnuAnalysisGroup", "mnuCustomerCatalogue", "mnuCustAddress", "mnuCustDesc"})
        EXPECT_EQ(WindowRegistry::menuCoverage(item), WindowRegistry::Coverage::Window) << item;
    WindowRegistry::reset();
}

} // namespace
