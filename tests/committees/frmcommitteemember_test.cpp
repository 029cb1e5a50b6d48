/*
 * Drives the committee membership window on a model database and compares its two lists, and the
 * committeemember rows behind them, with what is expected. A test gives the window its committee
 * through SetData and fills the lists by load or by placing the window in a Workspace. It then
 * hands list items to addSelected and removeSelected, which change rows at once, with no separate
 * save step. Lists and rows are flattened to text first, so one comparison covers content, order
 * and state together.
 */
#include "committeefixture.h"

#include "committees/frmcommitteemember.h"
#include "platform/database.h"
#include "support/testsupport.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>

using namespace zerv;
using namespace zerv::test;

namespace {

struct MemberSelectionTest : CommitteeFixture
{
    // Pairs the shown name with the member id kept under Qt::UserRole, because two people are both
    // shown as Wood Carol and only the id tells them apart.
    QStringList texts(QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text() + '/' + list->item(i)->data(Qt::UserRole).toString();
        return out;
    }
    // Looks people up by id, and gives nullptr when nobody in the list has it.
    QListWidgetItem *itemOf(QListWidget *list, const QString &memberId)
    {
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->data(Qt::UserRole).toString() == memberId)
                return list->item(i);
        }
        return nullptr;
    }
    QString states()
    {
        QStringList out;
        for (const QVariantList &r : db().rows("SELECT committee_title, memberid, recstate FROM committeemember "
                                               "ORDER BY _rowid_"))
            out << r.at(0).toString() + ' ' + r.at(1).toString() + ' ' + r.at(2).toString();
        return out.join(", ");
    }
};

TEST_F(MemberSelectionTest, OpeningAndClosingChangeNothing)
{
    // Compared only after the window has been destroyed, so a write made on closing would be
    // caught as well.
    const QString before = states();
    {
        frmCommitteeMember w(QStringLiteral("&Quit"));
        w.SetData("  Board ");
        w.load();
        EXPECT_EQ(w.txtCommitteeTitle->text(), "Board");
        EXPECT_TRUE(w.txtCommitteeTitle->isReadOnly());
        EXPECT_EQ(w.cmdQuit->text(), "&Quit");
        QStringList available = texts(w.lisAvailable);
        available.sort(); // the two Carol Woods sort alike
        EXPECT_EQ(available, QStringList({"Jones Bob/A2", "Smith Ann/A1", "Wood Carol/C1", "Wood Carol/C2"}));
        EXPECT_EQ(texts(w.lisMembers), QStringList({"Jones Bob/A2", "Smith Ann/A1"}));
        w.cmdQuit->click();
    }
    EXPECT_EQ(states(), before);
    EXPECT_TRUE(audit().isEmpty());
}

TEST_F(MemberSelectionTest, AddsRevivesAndRemovesTheRightPeople)
{
    frmCommitteeMember w;
    w.SetData("Safety");
    w.load();
    EXPECT_TRUE(texts(w.lisMembers).isEmpty());
    // Ann's membership was marked deleted: it comes back.
    w.addSelected(itemOf(w.lisAvailable, "A1"));
    EXPECT_EQ(membership("Safety", "A1", "recstate").toString(), "E");
    // One of the two Carol Woods joins; the other stays off.
    w.addSelected(itemOf(w.lisAvailable, "C2"));
    EXPECT_EQ(membership("Safety", "C2", "recstate").toString(), "A");
    EXPECT_FALSE(membership("Safety", "C1", "recstate").isValid());
    EXPECT_EQ(texts(w.lisMembers), QStringList({"Smith Ann/A1", "Wood Carol/C2"}));
    // Adding takes a person off this list, though load puts present members on it too, as Board
    // shows above.
    EXPECT_EQ(texts(w.lisAvailable), QStringList({"Jones Bob/A2", "Wood Carol/C1"}));
    // Taking Ann off ends her membership.
    w.removeSelected(itemOf(w.lisMembers, "A1"));
    EXPECT_EQ(membership("Safety", "A1", "recstate").toString(), "D");
    EXPECT_EQ(membership("Safety", "C2", "recstate").toString(), "A");
    EXPECT_EQ(texts(w.lisMembers), QStringList({"Wood Carol/C2"}));
    // Reviving and adding look the same here: Ann's return, stored as "E", is logged as Add just
    // like Carol's new "A".
    EXPECT_EQ(audit(), QStringList({"Add Safety A1", "Add Safety C2", "FlagDel Safety A1"}));
}

// Another copy's change shows when the window comes back to the front; a person whose membership
// another copy took away, still listed here, can be made a member again.
TEST_F(MemberSelectionTest, AMembershipAnotherCopyRemovedIsNoLongerListed)
{
    frmCommitteeMember w;
    w.SetData("Board");
    // load is not called in this test: placing the window in the Workspace has to fill the lists,
    // and bringBack has to refresh them.
    Workspace workspace(&w);
    ASSERT_EQ(texts(w.lisMembers), QStringList({"Jones Bob/A2", "Smith Ann/A1"}));
    {
        Database other(db().path(), Database::OpenMode::ReadWrite);
        other.exec("UPDATE committeemember SET recstate = 'D' WHERE committee_title = 'Board' AND memberid = 'A1'");
    }
    // Ann still listed: a double click on her among the available people makes her a member again.
    w.addSelected(itemOf(w.lisAvailable, "A1"));
    EXPECT_EQ(membership("Board", "A1", "recstate").toString(), "E");
    EXPECT_EQ(texts(w.lisMembers), QStringList({"Jones Bob/A2", "Smith Ann/A1"}));
    {
        Database other(db().path(), Database::OpenMode::ReadWrite);
        other.exec("UPDATE committeemember SET recstate = 'D' WHERE committee_title = 'Board' AND memberid = 'A2'");
    }
    workspace.bringBack();
    EXPECT_EQ(texts(w.lisMembers), QStringList({"Smith Ann/A1"}));
}

TEST_F(MemberSelectionTest, WithoutPeopleOrTitleNothingIsWritten)
{
    db().exec("DELETE FROM member");
    const QString before = states();
    frmCommitteeMember w;
    w.SetData("Board");
    w.load();
    // The note is a list item without a member id, hence the bare slash, and choosing it must not
    // add or remove anybody.
    EXPECT_EQ(texts(w.lisAvailable), QStringList({"No Members on file!/"}));
    EXPECT_EQ(texts(w.lisMembers), QStringList({"No Members on file!/"}));
    w.addSelected(w.lisAvailable->item(0));
    w.removeSelected(w.lisMembers->item(0));
    EXPECT_EQ(states(), before);

    // Opened from the chart with no committee selected.
    OpenModelFixture::add("member", {{"memberid", "Z1"}, {"forename", "Zoe"}, {"surname", "Young"}, {"recstate", "."}});
    frmCommitteeMember none;
    none.SetData("");
    none.load();
    // Zoe is a real member, so it is the empty title alone that has to stop the write.
    none.addSelected(itemOf(none.lisAvailable, "Z1"));
    EXPECT_EQ(states(), before);
}

} // namespace
