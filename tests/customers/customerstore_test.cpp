/*
 * Calls the customer and analysis group stores directly, with no window, and checks the rows and
 * audit entries they leave. Links hold the customer's title rather than its row id, so a rename
 * has to reach them, and many counts rest on the fixture's four customers and Acme's four process
 * links. The re-add check reports a customer title already held as a ReAddResult, while refused
 * renames, a read-only model and groups that cannot be added throw DbError. The analysis group
 * tests start without groups and add their own.
 */
#include "customerfixture.h"

#include "customers/analysisgroupstore.h"
#include "model/schema.h"
#include "platform/recordhandle.h"
#include "platform/texttools.h"

#include <QSettings>

using namespace zerv;
using namespace zerv::test;

namespace {

using CustomerStoreTest = CustomerFixture;

// One row of the table below: what stands in the box for a column, under which layout, and what is
// to be stored. An invalid QVariant as the stored value means no value.
struct MappingCase
{
    const char *column;
    QString box;
    CustomerLayout layout;
    QVariant stored;
};

TEST_F(CustomerStoreTest, BoxesAreStoredByTheirColumnsRules)
{
    const QString long80 = QString(80, 'x');
    // The title is trimmed before it is cut: two blanks and 80 letters give 70 letters. The
    // address is cut as typed, so a blank and 80 letters give the blank and 29 letters. The layout
    // matters as well: address_1 keeps 30 characters in Register and 50 in AddressBlock, postcode
    // 15 and 10, and an empty Contact gets a different text in each. Description keeps its outer
    // blanks unless nothing else was typed.
    const QList<MappingCase> cases = {
        {"customer", "  Acme  ", CustomerLayout::Register, "Acme"},
        {"customer", "  " + long80, CustomerLayout::Register, QString(70, 'x')},
        {"customer", "   ", CustomerLayout::Register, "?"},
        {"Contact", "", CustomerLayout::Register, "?"},
        {"Contact", "", CustomerLayout::AddressBlock, "No Customer Title Held!"},
        {"Description", " notes ", CustomerLayout::Register, " notes "},
        {"Description", " ", CustomerLayout::Register, "No descriptive notes on record!"},
        {"address_1", " " + long80, CustomerLayout::Register, (" " + long80).left(30)},
        {"address_1", long80, CustomerLayout::AddressBlock, long80.left(50)},
        {"address_3", "", CustomerLayout::Register, "?"},
        {"postcode", "AB12 3CD EFGH IJKL", CustomerLayout::Register, "AB12 3CD EFGH I"},
        {"postcode", "AB12 3CD EFGH", CustomerLayout::AddressBlock, "AB12 3CD E"},
        {"telno", long80, CustomerLayout::Register, long80.left(30)},
        {"URL", "", CustomerLayout::Register, "?"},
        // No status chosen stores none, never the text the box showed for it.
        {"Status", "", CustomerLayout::Register, QVariant()},
        {"Status", " . ", CustomerLayout::Register, QVariant()},
        {"Status", "Select", CustomerLayout::Register, QVariant()},
        {"Status", "No Status On File!", CustomerLayout::Register, QVariant()},
        {"Status", "No Status on File", CustomerLayout::Register, QVariant()},
        {"Status", "Not Held", CustomerLayout::Register, QVariant()},
        {"Status", " ACTIVE ", CustomerLayout::Register, "ACTIVE"},
        {"Status", "A STATUS LONGER THAN TWENTY", CustomerLayout::Register, "A STATUS LONGER THAN"},
    };
    for (const MappingCase &c : cases)
        EXPECT_EQ(CustomerStore::storedValue(c.column, c.box, c.layout), c.stored)
            << c.column << " " << c.box.toStdString();
}

TEST_F(CustomerStoreTest, AddStoresTheNewCustomerWithItsValues)
{
    const AddOutcome added
        = CustomerStore::addCustomer("  Crane  ",
                                     {{"Contact", "Carl"}, {"telno", ""}, {"Status", "ACTIVE"}, {"Description", ""}},
                                     "Form");
    ASSERT_EQ(added.check, ReAddResult::Free);
    EXPECT_EQ(field("customer", added.rowId, "customer"), "Crane");
    EXPECT_EQ(field("customer", added.rowId, "Contact"), "Carl");
    EXPECT_EQ(field("customer", added.rowId, "telno"), "?");
    EXPECT_EQ(field("customer", added.rowId, "Description"), "No descriptive notes on record!");
    EXPECT_EQ(field("customer", added.rowId, "recstate"), "A");
    EXPECT_EQ(audit(), QStringList{"Add Crane"});
}

TEST_F(CustomerStoreTest, AddRefusesALiveTitleAndRestoresADeletedOneOnlyWhenAsked)
{
    EXPECT_EQ(CustomerStore::addCustomer("acme", {}, "Form").check, ReAddResult::InUse);
    EXPECT_EQ(msgs.lastText(), "acme already exists in your model as \"Acme\"!");

    msgs.answer(AnswerNo);
    EXPECT_EQ(CustomerStore::addCustomer("Gone Ltd", {{"Contact", "X"}}, "Form").check, ReAddResult::KeptDeleted);
    EXPECT_EQ(field("customer", gone, "recstate"), "D");

    msgs.answer(AnswerYes);
    const AddOutcome restored = CustomerStore::addCustomer("Gone Ltd", {{"Contact", "X"}}, "Form");
    EXPECT_EQ(restored.check, ReAddResult::Restored);
    EXPECT_EQ(restored.rowId, gone);
    // This way back leaves "A", whereas restoreCustomer leaves ".".
    EXPECT_EQ(field("customer", gone, "recstate"), "A");
    EXPECT_FALSE(field("customer", gone, "Contact").isValid()); // the typed values are not written
    EXPECT_EQ(count("SELECT count(*) FROM customer"), 4);
}

TEST_F(CustomerStoreTest, APastedLongTitleIsCutBeforeTheRenameSoTheLinksNameTheCustomer)
{
    // 79 characters: trimming leaves 75 and the width of the title leaves 70. The links have to
    // get those same 70 letters, since a link given the uncut title would match no customer.
    const QString pasted = "  " + QString(75, 'N') + "  ";
    CustomerStore::saveCustomer(acme, pasted, {{"Contact", "Ann"}}, "Form");
    const QString stored(70, 'N');
    EXPECT_EQ(field("customer", acme, "customer"), stored);
    EXPECT_EQ(field("customer", acme, "recstate"), "E");
    // All four links move, including the one marked "D"; left under the old title it would belong
    // to nobody.
    EXPECT_EQ(count("SELECT count(*) FROM process_customer WHERE customer = ?", {stored}), 4);
    EXPECT_EQ(count("SELECT count(*) FROM process_relations WHERE source_entity = ?", {stored}), 1);
    EXPECT_EQ(audit(), QStringList{"Edit " + stored});
}

TEST_F(CustomerStoreTest, ARenameToATitleAnotherCustomerHoldsIsRefused)
{
    // The first differs from Bolt only in case, the second belongs to a deleted customer; a
    // deleted row still holds its title. Contact is checked too because the whole save has to be
    // dropped, not the rename alone.
    for (const QString &taken : {QString("BOLT"), QString("Gone Ltd")}) {
        EXPECT_THROW(CustomerStore::saveCustomer(acme, taken, {{"Contact", "Zed"}}, "Form"), DbError);
        EXPECT_EQ(field("customer", acme, "customer"), "Acme");
        EXPECT_EQ(field("customer", acme, "Contact"), "Ann");
    }
    EXPECT_THROW(CustomerStore::saveCustomer(gone, "Gone Ltd", {}, "Form"), DbError); // marked deleted
    EXPECT_TRUE(audit().isEmpty());
}

TEST_F(CustomerStoreTest, DeleteMarksTheCustomerRowAloneAndRestoreRecallsOnlyLinksMarkedDeleted)
{
    CustomerStore::markDeleted(acme, "Form");
    EXPECT_EQ(field("customer", acme, "recstate"), "D");
    // The one "D" link was marked so by the fixture; deleting Acme adds none, so its other three
    // links stay as they were.
    EXPECT_EQ(count("SELECT count(*) FROM process_customer WHERE customer = 'Acme' AND recstate = 'D'"), 1);

    EXPECT_TRUE(CustomerStore::restoreCustomer(gone, "Form"));
    EXPECT_EQ(field("customer", gone, "recstate"), ".");
    // The link marked "D" goes back to "." and the one in state "A" keeps it, so a restore touches
    // only what was deleted.
    EXPECT_EQ(count("SELECT count(*) FROM process_customer WHERE customer = 'Gone Ltd' AND recstate = '.'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM process_customer WHERE customer = 'Gone Ltd' AND recstate = 'A'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM dept_customer WHERE customer = 'Gone Ltd' AND recstate = '.'"), 1);
    EXPECT_EQ(audit(), (QStringList{"FlagDel Acme", "Restore Gone Ltd"}));
}

TEST_F(CustomerStoreTest, NothingIsWrittenWhileTheModelIsReadOnly)
{
    session().setEditAllowed(false);
    EXPECT_THROW(CustomerStore::addCustomer("Crane", {}, "Form"), DbError);
    EXPECT_THROW(CustomerStore::saveLink("Make", "Cut", "Acme", "Sales", "a", "b", "X"), DbError);
    EXPECT_THROW(CustomerStore::addStatus("x", "y"), DbError);
    EXPECT_EQ(count("SELECT count(*) FROM customer"), 4);
}

TEST_F(CustomerStoreTest, OwnCustomerSavesRenameTheWindowsCustomerOrComeBackThroughTheReAddCheck)
{
    AddOutcome saved = CustomerStore::saveOwnCustomer(acme, "Acme Two", {{"address_1", "High St"}}, "Address");
    EXPECT_EQ(saved.rowId, acme);
    EXPECT_EQ(field("customer", acme, "customer"), "Acme Two");
    EXPECT_EQ(field("customer", acme, "address_1"), "High St");
    EXPECT_EQ(count("SELECT count(*) FROM process_customer WHERE customer = 'Acme Two'"), 4);
    EXPECT_EQ(count("SELECT count(*) FROM customer"), 4);

    EXPECT_THROW(CustomerStore::saveOwnCustomer(acme, "Bolt", {}, "Address"), DbError);

    // With the row gone, saveOwnCustomer turns into an add. The title then goes through the same
    // check as in addCustomer: Acme Two is taken, Bolt is free again and gets a row in state "A".
    db().exec("DELETE FROM customer WHERE _rowid_ = ?", {bolt});
    saved = CustomerStore::saveOwnCustomer(bolt, "Acme Two", {}, "Address");
    EXPECT_EQ(saved.check, ReAddResult::InUse);
    saved = CustomerStore::saveOwnCustomer(bolt, "Bolt", {{"address_1", "Low St"}}, "Address");
    EXPECT_EQ(saved.check, ReAddResult::Free);
    EXPECT_EQ(field("customer", saved.rowId, "recstate"), "A");
    EXPECT_EQ(audit(), (QStringList{"Edit Acme Two", "Add Bolt"}));
}

TEST_F(CustomerStoreTest, ServingProcessesListEveryLinkWithItsStartDate)
{
    const QList<ServingProcess> lines = CustomerStore::servingProcesses(" Acme ");
    ASSERT_EQ(lines.size(), 4);
    // Today stands in wherever no start date is found: Sell has none, the third link names no
    // parent, and Lost has no process row.
    const QDate today = QDate::currentDate();
    EXPECT_EQ(lines[0].parentProcess, "Make");
    EXPECT_EQ(lines[0].startDate, QDate(2025, 3, 1));
    EXPECT_EQ(lines[1].parentProcess, "Sell"); // a link marked "D" is listed too
    EXPECT_EQ(lines[1].startDate, today);
    EXPECT_TRUE(lines[2].parentProcess.isNull());
    EXPECT_EQ(lines[2].startDate, today);
    EXPECT_EQ(lines[3].parentProcess, "Lost");
    EXPECT_EQ(lines[3].startDate, today);
    EXPECT_TRUE(CustomerStore::servingProcesses("Nobody").isEmpty());
}

TEST_F(CustomerStoreTest, ServedProcessesNameEachLiveProcessOnce)
{
    // The same process under another top process, in another letter case, fills in the texts the
    // first link left empty; a link without a process name names none.
    const qint64 again = link("Other", " cut ", "Acme", "A");
    db().exec("UPDATE process_customer SET service_delivered = 'Chairs', cost_of_losing = 'Much' WHERE _rowid_ = ?",
              {again});
    link("Make", "?", "Acme", ".");
    const QList<ServedProcess> served = CustomerStore::servedProcesses(" acme ");
    QStringList names;
    for (const ServedProcess &p : served)
        names << p.process;
    // A process keeps the place and spelling of its first link, so " cut " from the later link
    // adds no entry.
    EXPECT_EQ(names, (QStringList{"Cut", "Pack", "Lost"})); // "Quote" is marked deleted
    EXPECT_EQ(served.first().serviceDelivered, "Chairs");
    EXPECT_EQ(served.first().costOfLosing, "Much");
    EXPECT_TRUE(CustomerStore::servedProcesses("Nobody").isEmpty());

    // Every customer's read at once lists for each customer what its own read lists.
    link("Cut", "Pack", " ACME  ", "E");
    // Acme Ltd begins with the same word, so a match on the start of a title would show up as
    // extra rows.
    link("Cut", "Plane", "Acme Ltd", "A");
    const auto listed = [](const QList<ServedProcess> &rows) {
        QStringList out;
        for (const ServedProcess &p : rows)
            out << p.process + "|" + p.serviceDelivered.toString() + "|" + p.costOfLosing.toString();
        return out;
    };
    // Keyed by the trimmed title with case folded, so a caller has to look up
    // noCaseKey(trimSpaces(title)); the title as typed may find nothing.
    const QHash<QString, QList<ServedProcess>> all = CustomerStore::servedProcessesByCustomer();
    for (const QString customer : {"Acme", " acme ", "ACME", "Acme Ltd", "Nobody"})
        EXPECT_EQ(listed(all.value(noCaseKey(trimSpaces(customer)))), listed(CustomerStore::servedProcesses(customer)))
            << qPrintable(customer);
    // Guards against both reads being wrongly empty, which the comparison above would accept. The
    // added Pack link repeats a process already listed, so three remain: Cut, Pack and Lost.
    EXPECT_EQ(listed(all.value("acme")).size(), 3);
}

TEST_F(CustomerStoreTest, ALinkSaveWritesTheLinkAndTheStatusOfItsOwnCustomerOnly)
{
    CustomerStore::saveLink("Make", "Cut", "Acme", "Sales", "  chairs ", "", "  dormant customer for years ");
    // An existing link turns to "E". Blanks round the text are dropped, and an empty text is
    // stored as it is rather than as a "?".
    EXPECT_EQ(count("SELECT count(*) FROM process_customer WHERE service_delivered = 'chairs' AND "
                    "cost_of_losing = '' AND recstate = 'E'"),
              1);
    // Trimmed first, then cut to 20 characters; the other order would have kept only the "f" of
    // "for".
    EXPECT_EQ(field("customer", acme, "Status"), "dormant customer for");

    // No customer is called Nobody: the link is added in state "A" all the same, and the status
    // has no row to go to.
    CustomerStore::saveLink("Make", "Paint", "Nobody", "Works", "a", "b", "LOST");
    EXPECT_EQ(count("SELECT count(*) FROM process_customer WHERE process_name = 'Paint' AND dept_title = 'Works' "
                    "AND recstate = 'A'"),
              1);
    EXPECT_EQ(count("SELECT count(*) FROM customer WHERE Status = 'LOST'"), 0);
    // Link saves write no audit entry, even when they change a customer's status.
    EXPECT_TRUE(audit().isEmpty());
}

TEST_F(CustomerStoreTest, TheStatusListOffersLiveWordsInOrder)
{
    StatusList list = CustomerStore::statusList();
    EXPECT_EQ(list.items, QStringList{"ACTIVE"});
    EXPECT_EQ(list.text, "Select");
    EXPECT_EQ(session().rsCustomerStatus.value("Status"), "."); // the first row in "status" order

    db().exec("DELETE FROM tblCustomerStatus");
    list = CustomerStore::statusList();
    // Both notes are among the texts storedValue turns into no status, so neither can end up in a
    // customer's row.
    EXPECT_EQ(list.items, QStringList{"No Status on File"});
    EXPECT_EQ(list.text, "No Status On File!");
}

TEST_F(CustomerStoreTest, TheCustomersOfAStatusLeaveOutDeletedPlaceholderAndStatelessRows)
{
    add("customer", {{"customer", "."}, {"Status", "ACTIVE"}, {"recstate", "."}});
    EXPECT_EQ(CustomerStore::customersWithStatus(" ACTIVE "), (QStringList{"Acme", "Bolt"}));
    EXPECT_EQ(CustomerStore::customerTitles(), (QStringList{"Acme", "Bolt"}));
}

TEST_F(CustomerStoreTest, StatusWordsAreCutTrimmedAndUpperCased)
{
    const qint64 row = CustomerStore::addStatus("  very long status word here", "  desc ");
    // Here the cut to 20 comes first, and two of those 20 are leading blanks, so 18 characters
    // remain. A customer's own Status is trimmed before the cut.
    EXPECT_EQ(field("tblCustomerStatus", row, "Status"), "VERY LONG STATUS W");
    EXPECT_EQ(field("tblCustomerStatus", row, "Desc"), "desc");
    EXPECT_EQ(field("tblCustomerStatus", row, "recstate"), "A");
    CustomerStore::updateStatus(row, "gold", "best");
    EXPECT_EQ(field("tblCustomerStatus", row, "Status"), "GOLD");
    CustomerStore::deleteStatus(row);
    // A status word's row is really removed, while a customer is only marked "D".
    EXPECT_EQ(count("SELECT count(*) FROM tblCustomerStatus WHERE _rowid_ = ?", {row}), 0);
}

// Analysis groups --------------------------------------------------------------------------------

using AnalysisGroupStoreTest = OpenModelFixture;

TEST_F(AnalysisGroupStoreTest, ANewGroupGetsTheNextFreeKeyAndItsSubGroups)
{
    add("analysisgroup", {{"AnalysisGroup", "One"}, {"analysiskey", "1"}, {"recstate", "."}});
    add("analysisgroup", {{"AnalysisGroup", "Two"}, {"analysiskey", "2"}, {"recstate", "D"}});
    add("analysisgroup", {{"AnalysisGroup", "Four"}, {"analysiskey", "4"}, {"recstate", "."}});
    // Keys 1, 2 and 4 are taken. Key 2 counts although its group is marked deleted, so the gap at
    // 3 comes first.
    EXPECT_EQ(AnalysisGroupStore::nextFreeKey(), QString("3"));

    AnalysisGroupEdit edit;
    edit.title = "  Leadership ";
    edit.type = "ENABLER";
    edit.description = "Lead";
    edit.scoreOffset = 0.15;
    const qint64 row = AnalysisGroupStore::addGroup(edit);
    EXPECT_EQ(db().scalar("SELECT scoreoffset FROM analysisgroup WHERE _rowid_ = ?", {row}).toDouble(), 0.15);
    QStringList titles;
    // Sub-groups carry their parent's key, so this query returns the group and its five
    // sub-groups. Their titles add the key and a letter to the trimmed group title, as in
    // "Leadership 3a".
    for (const QVariantList &r : db().rows("SELECT AnalysisGroup, analysiskey, analysisgroupparent, recstate FROM "
                                           "analysisgroup WHERE analysiskey = '3' ORDER BY _rowid_"))
        titles << r.at(0).toString() + "|" + r.at(2).toString() + "|" + r.at(3).toString();
    EXPECT_EQ(titles,
              (QStringList{"Leadership||A", "Leadership 3a|Leadership|A", "Leadership 3b|Leadership|A",
                           "Leadership 3c|Leadership|A", "Leadership 3d|Leadership|A", "Leadership 3e|Leadership|A"}));

    // ENABLER in capitals gave five letters above; written in lower case it gets two, like RESULT
    // and "?".
    for (const QString &type : {QString("RESULT"), QString("enabler"), QString("?")})
        EXPECT_EQ(AnalysisGroupStore::subGroupLetters(type), (QStringList{"a", "b"}));
    EXPECT_THROW(AnalysisGroupStore::addGroup(edit), DbError); // the title is held now
    edit.title = "?";
    EXPECT_THROW(AnalysisGroupStore::addGroup(edit), DbError);
}

TEST_F(AnalysisGroupStoreTest, NoGroupIsAddedOnceEveryKeyIsTaken)
{
    for (int key = 1; key <= 998; ++key)
        add("analysisgroup", {{"AnalysisGroup", QString("G%1").arg(key)}, {"analysiskey", QString::number(key)}});
    // The last key is free until it is taken.
    EXPECT_EQ(AnalysisGroupStore::nextFreeKey(), QString("999"));
    add("analysisgroup", {{"AnalysisGroup", "G999"}, {"analysiskey", "999"}});
    // 999 is the last key, so the search then ends without a value and addGroup throws instead of
    // storing a group without one.
    EXPECT_FALSE(AnalysisGroupStore::nextFreeKey());
    AnalysisGroupEdit edit;
    edit.title = "More";
    EXPECT_THROW(AnalysisGroupStore::addGroup(edit), DbError);
}

TEST_F(AnalysisGroupStoreTest, ASubGroupEditChangesTheSubGroupAlone)
{
    AnalysisGroupEdit edit;
    edit.title = "Results";
    edit.type = "RESULT";
    edit.description = "Group";
    const qint64 group = AnalysisGroupStore::addGroup(edit);
    const qint64 sub = db().scalar("SELECT _rowid_ FROM analysisgroup WHERE AnalysisGroup = 'Results 1b'").toLongLong();
    edit.description = "Only b";
    edit.key = "1";
    edit.weight = 2.6;
    edit.scoreOffset = 0.25;
    // The edit still holds the group's title, so it is the row id that names the sub-group to
    // change. The group's description and its state "A" have to survive.
    AnalysisGroupStore::saveGroup(sub, edit);
    EXPECT_EQ(db().scalar("SELECT groupdesc FROM analysisgroup WHERE _rowid_ = ?", {sub}), "Only b");
    EXPECT_EQ(db().scalar("SELECT Weight FROM analysisgroup WHERE _rowid_ = ?", {sub}).toInt(), 3);
    EXPECT_EQ(db().scalar("SELECT recstate FROM analysisgroup WHERE _rowid_ = ?", {sub}), "E");
    EXPECT_EQ(db().scalar("SELECT groupdesc FROM analysisgroup WHERE _rowid_ = ?", {group}), "Group");
    EXPECT_EQ(db().scalar("SELECT recstate FROM analysisgroup WHERE _rowid_ = ?", {group}), "A");
}

TEST_F(AnalysisGroupStoreTest, QuestionsComeFromTheReviewDatabaseInTheSettings)
{
    EXPECT_EQ(AnalysisGroupStore::reviewDatabasePath(), QString());
    const QString review = folder.filePath("review.mdb");
    {
        Database bank(review, Database::OpenMode::Create);
        for (const TableDef &t : reviewBankSchema().tables) {
            bank.exec(t.createTableSql());
            for (const IndexDef &i : t.indexes)
                bank.exec(t.createIndexSql(i));
        }
        // The group name is matched without regard to a trailing blank but with regard to case:
        // 'Leadership ' counts, 'leadership' does not, which leaves questions 2 and 5.
        bank.exec("INSERT INTO tblQuestionBank (efqmgroup, q_no, question) VALUES ('Leadership', 2, 'Who leads?'), "
                  "('Other', 1, 'Other?'), ('Leadership ', 5, 'How?'), ('leadership', 7, 'Case?')");
    }
    // The temporary QSettings writes its file when it is destroyed at the end of this statement,
    // in time for the store to read the path.
    QSettings(QDir(Settings::folder()).filePath("Kestrune.ini"), QSettings::IniFormat).setValue("Data/datapath", review);
    EXPECT_EQ(AnalysisGroupStore::reviewDatabasePath(), review);
    const auto questions = AnalysisGroupStore::questions(review, "Leadership");
    ASSERT_TRUE(questions);
    ASSERT_EQ(questions->size(), 2);
    EXPECT_EQ((*questions)[0].question, "Who leads?");
    EXPECT_EQ((*questions)[1].number.toInt(), 5);
    // A missing file gives no result at all, which a caller can tell from an empty list.
    EXPECT_FALSE(AnalysisGroupStore::questions(folder.filePath("none.mdb"), "Leadership"));
}

} // namespace
