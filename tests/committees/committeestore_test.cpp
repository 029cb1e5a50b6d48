/*
 * Runs the committee store on the rows the fixture seeds and reads the tables back with SQL to see
 * what each call did. Answers to questions are queued in msgs, so they have to be queued before
 * the call that asks. The tests read three traces of a call: the rows, the messages shown and the
 * last audit line. In recstate, "A" follows an add, "E" an edit, "D" a deletion mark and "." a
 * restore; a deletion leaves the row in the table, still holding its title.
 */
#include "committeefixture.h"

#include "committees/committeestore.h"

using namespace zerv;
using namespace zerv::test;

namespace {

using StoreTest = CommitteeFixture;

// Handed to the writing calls as their last argument. It has the form of the window's own title:
// "Committee Record " and then the committee's title.
const QString kForm = QStringLiteral("Committee Record Board");

// Titles are trimmed and matched without regard to case, and a title held by a deleted committee
// leads to a question instead of a second row.
TEST_F(StoreTest, AddChecksTheTitle)
{
    const struct
    {
        const char *title;
        // Queued for the restore question; empty where the title settles the matter without one.
        QList<int> answers;
        ReAddResult check;
        // The fixture seeds three, so only the free title brings the count to 4.
        int committees; // rows afterwards
        // Restoring through an add leaves "A", while restoreCommittee leaves ".".
        const char *oldBoardState;
    } cases[] = {
        {"  Works Council ", {}, ReAddResult::Free, 4, "D"},
        {"board", {}, ReAddResult::InUse, 3, "D"},
        {"Old Board", {AnswerNo}, ReAddResult::KeptDeleted, 3, "D"},
        {"Old Board", {AnswerYes}, ReAddResult::Restored, 3, "A"},
    };
    // The last seeded row: whatever a case adds lies above it and can be deleted without touching
    // the fixture's committees.
    const int lastRow = count("SELECT max(rowid) FROM committee");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // Drops the messages of the case before, so that lastText below speaks for this one.
        msgs.clear();
        for (int a : c.answers)
            msgs.answer(a);
        // Each case starts from the fixture's rows (the add asks with no transaction open).
        db().exec("DELETE FROM committee WHERE rowid > ?", {lastRow});
        // Puts back the mark that a restoring case takes off, which keeps the cases independent of
        // their order.
        db().exec("UPDATE committee SET recstate = 'D' WHERE rowid = ?", {oldBoard});
        const AddOutcome added = CommitteeStore::addCommittee(c.title,
                                                              {{"committee_remit", "Talks"}, {"ismainboard", true}},
                                                              kForm);
        EXPECT_EQ(added.check, c.check);
        EXPECT_EQ(count("SELECT count(*) FROM committee"), c.committees);
        EXPECT_EQ(committeeField(oldBoard, "recstate").toString(), c.oldBoardState);
        // The position 1000, 1000 is the store's own: the caller passed only a remit and the flag.
        if (c.check == ReAddResult::Free) {
            EXPECT_EQ(committeeField(added.rowId, "committee_title").toString(), "Works Council");
            EXPECT_EQ(committeeField(added.rowId, "recstate").toString(), "A");
            EXPECT_EQ(committeeField(added.rowId, "coord_x").toInt(), 1000);
            EXPECT_EQ(committeeField(added.rowId, "coord_y").toInt(), 1000);
            EXPECT_EQ(committeeField(added.rowId, "committee_remit").toString(), "Talks");
            // The fixture writes a set flag as -1, so the test asks for any value but 0.
            EXPECT_NE(committeeField(added.rowId, "ismainboard").toInt(), 0);
            EXPECT_EQ(audit().last(), "Add Works Council");
        }
        // The message quotes the title as typed and then as held, because the two differ in case.
        if (c.check == ReAddResult::InUse) {
            EXPECT_EQ(msgs.lastText(), "board already exists in your model as \"Board\"!");
        }
        if (c.check == ReAddResult::KeptDeleted || c.check == ReAddResult::Restored) {
            EXPECT_TRUE(msgs.lastText().contains("previously been deleted"));
        }
    }
    // A title of blanks trims to nothing and is refused by an exception, not by a ReAddResult.
    EXPECT_THROW(CommitteeStore::addCommittee("   ", {}, kForm), DbError);
}

// Members and links refer to their committee by its title, so a rename has to change all three
// tables or they would lose their committee.
TEST_F(StoreTest, RenameCarriesTheTitleIntoMembersAndLinks)
{
    CommitteeStore::saveCommittee(board, "Main Board", {{"committee_remit", "Steers"}}, kForm);
    EXPECT_EQ(committeeField(board, "committee_title").toString(), "Main Board");
    EXPECT_EQ(committeeField(board, "committee_remit").toString(), "Steers");
    EXPECT_EQ(committeeField(board, "recstate").toString(), "E");
    // A1, A2 and X9: a member id that names no person is carried along too.
    EXPECT_EQ(count("SELECT count(*) FROM committeemember WHERE committee_title = 'Main Board'"), 3);
    // Works, Office and also Stores, whose link is marked "D": deleted links follow the rename.
    EXPECT_EQ(count("SELECT count(*) FROM deptcommittee WHERE committee_title = 'Main Board'"), 3);
    EXPECT_EQ(count("SELECT count(*) FROM committeemember WHERE committee_title = 'Board'"), 0);
    // The other committees keep theirs.
    EXPECT_EQ(count("SELECT count(*) FROM deptcommittee WHERE committee_title = 'Old Board'"), 1);
    EXPECT_EQ(audit().last(), "Edit Main Board");

    // A title longer than a key is cut to 200 before the rename.
    const QString longTitle = QString(205, 'x');
    // 205 letters go in and 200 are stored. The members must get the same cut title, or they would
    // no longer match their committee.
    CommitteeStore::saveCommittee(board, longTitle, {}, kForm);
    EXPECT_EQ(committeeField(board, "committee_title").toString(), QString(200, 'x'));
    EXPECT_EQ(count("SELECT count(*) FROM committeemember WHERE committee_title = ?", {QString(200, 'x')}), 3);
}

// The title, the other fields and the cascade are saved as one: if a part is refused, none of it
// stays.
TEST_F(StoreTest, RenameToAHeldTitleOrAFailedStepChangesNothing)
{
    // Looks at the remit as well as the title, since both go in with the same call and a half-done
    // save would show in one of them.
    const auto unchanged = [this] {
        EXPECT_EQ(committeeField(board, "committee_title").toString(), "Board");
        EXPECT_EQ(committeeField(board, "committee_remit").toString(), "Runs it");
        EXPECT_EQ(count("SELECT count(*) FROM committeemember WHERE committee_title = 'Board'"), 3);
        EXPECT_EQ(count("SELECT count(*) FROM deptcommittee WHERE committee_title = 'Board'"), 3);
        // Had Board been merged into Safety, this would count 4: its own one and Board's three.
        EXPECT_EQ(count("SELECT count(*) FROM committeemember WHERE committee_title = 'Safety'"), 1);
    };
    // "safety " differs from the held title in case and by a trailing blank, and "Old Board" is
    // held by a deleted committee; both still count as taken.
    for (const char *held : {"Safety", "safety ", "Old Board"}) {
        SCOPED_TRACE(held);
        EXPECT_THROW(CommitteeStore::saveCommittee(board, held, {{"committee_remit", "Merged"}}, kForm), DbError);
        unchanged();
    }
    // A step of the cascade fails: the model is as it was.
    db().exec("CREATE TRIGGER nomembers BEFORE UPDATE ON committeemember BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // The new title is free this time, so the refusal comes from the trigger when the members are
    // to be renamed.
    EXPECT_THROW(CommitteeStore::saveCommittee(board, "Main Board", {{"committee_remit", "Merged"}}, kForm), DbError);
    unchanged();
    // A save that failed leaves no audit line either.
    EXPECT_FALSE(audit().contains("Edit Main Board"));
}

TEST_F(StoreTest, FlagAndRestore)
{
    CommitteeStore::flagCommitteeDeleted(board, kForm);
    EXPECT_EQ(committeeField(board, "recstate").toString(), "D");
    // The committee alone is marked.
    EXPECT_EQ(count("SELECT count(*) FROM committeemember WHERE committee_title = 'Board' AND recstate = 'D'"), 0);
    EXPECT_EQ(audit().last(), "FlagDel Board");
    // A committee marked "D" takes no edits, even under its own unchanged title.
    EXPECT_THROW(CommitteeStore::saveCommittee(board, "Board", {{"committee_remit", "x"}}, kForm), DbError);

    msgs.answer(AnswerNo);
    // Declining is a result and not an error: the mark and the audit stay as they were.
    EXPECT_EQ(CommitteeStore::restoreCommittee(board, kForm), CascadeResult::Declined);
    EXPECT_EQ(committeeField(board, "recstate").toString(), "D");
    EXPECT_EQ(audit().last(), "FlagDel Board");

    msgs.answer(AnswerYes);
    EXPECT_EQ(CommitteeStore::restoreCommittee(board, kForm), CascadeResult::Done);
    EXPECT_EQ(msgs.seen().last().text, "Are you sure you want to restore Board ");
    EXPECT_EQ(committeeField(board, "recstate").toString(), ".");
    // The restore reaches further than the deletion did. All three links end as ".", including
    // Stores, which was marked "D" before the committee was.
    EXPECT_EQ(count("SELECT count(*) FROM deptcommittee WHERE committee_title = 'Board' AND recstate = '.'"), 3);
    EXPECT_EQ(audit().last(), "Restore Board");
}

// With editing not allowed, the writing calls throw and the rows stay as seeded.
TEST_F(StoreTest, ReadOnlyModelIsNotWritten)
{
    session().setEditAllowed(false);
    EXPECT_THROW(CommitteeStore::addCommittee("New", {}, kForm), DbError);
    EXPECT_THROW(CommitteeStore::saveCommittee(board, "Board", {{"committee_remit", "x"}}, kForm), DbError);
    EXPECT_THROW(CommitteeStore::saveRemit("Board", "x", false, kForm), DbError);
    EXPECT_THROW(CommitteeStore::addMember("Board", "C1", kForm), DbError);
    EXPECT_EQ(committeeField(board, "committee_remit").toString(), "Runs it");
    EXPECT_EQ(count("SELECT count(*) FROM committee"), 3);
}

TEST_F(StoreTest, ListsMembersDepartmentsAndRoles)
{
    const QList<CommitteeMemberRow> rows = CommitteeStore::members("Board");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).surname, "Smith");
    EXPECT_EQ(rows.at(0).appointment.toString(), "Chair");
    EXPECT_EQ(rows.at(1).forename, "Bob");
    EXPECT_TRUE(rows.at(1).appointmentDate.isNull());
    EXPECT_EQ(rows.at(2).memberId, "X9");
    // X9 has no person, so title, forename and surname each read "N/K", which joined gives
    // "N/KN/KN/K".
    EXPECT_EQ(rows.at(2).title + rows.at(2).forename + rows.at(2).surname, "N/KN/KN/K");
    // Its only membership is marked "D", and such rows are not listed.
    EXPECT_TRUE(CommitteeStore::members("Safety").isEmpty());
    EXPECT_EQ(CommitteeStore::departments("Board"), QStringList({"Works", "Office"}));
    // Four roles are seeded; "." and the empty one are dropped and the other two come back sorted.
    EXPECT_EQ(CommitteeStore::roles(), QStringList({"Chair", "Secretary"}));
}

// A field left as nullopt keeps what is stored, so each row passes only what was changed.
TEST_F(StoreTest, MemberGridSaveMarksEachListedRowAndKeepsEmptyDates)
{
    const QDate set(2025, 5, 6);
    CommitteeStore::saveMembers("Board",
                                {{"A1", std::nullopt, std::nullopt},
                                 {"A2", QString("Secretary"), std::nullopt},
                                 {"X9", std::nullopt, QVariant(set)}},
                                kForm);
    // A1 is marked "E" too, though neither of its fields was given: being listed is enough.
    for (const char *id : {"A1", "A2", "X9"})
        EXPECT_EQ(membership("Board", id, "recstate").toString(), "E") << id;
    EXPECT_EQ(membership("Board", "A1", "appointment").toString(), "Chair");
    EXPECT_EQ(membership("Board", "A2", "appointment").toString(), "Secretary");
    // The missing date must stay Null and not be filled in by the save.
    EXPECT_TRUE(membership("Board", "A2", "appointmentdate").isNull());
    EXPECT_TRUE(membership("Board", "A2", "appointmentdate").isNull());
    // Compares only the start, as the stored text may go on with a time.
    EXPECT_TRUE(membership("Board", "X9", "appointmentdate").toString().startsWith("2025-05-06"));
    // 3 for Board and 1 each for Safety and Old Board: the save updates rows and adds none.
    EXPECT_EQ(count("SELECT count(*) FROM committeemember"), 5);
    EXPECT_EQ(audit().last(), "Edit Board");
}

TEST_F(StoreTest, MemberSelectionAddsRevivesAndRemovesByMemberId)
{
    QStringList available;
    for (const CommitteePerson &p : CommitteeStore::availablePeople())
        available << p.memberId + ' ' + p.text();
    // Sorted by surname, with the deleted D1 left out. The two Carol Woods have the same text, so
    // only the member id tells them apart.
    EXPECT_EQ(available, QStringList({"A2 Jones Bob", "A1 Smith Ann", "C1 Wood Carol", "C2 Wood Carol"}));
    QStringList listed;
    for (const CommitteePerson &p : CommitteeStore::memberPeople("Board"))
        listed << p.memberId;
    EXPECT_EQ(listed, QStringList({"A2", "A1"})); // X9 names no one
    // Listing writes nothing.
    EXPECT_EQ(count("SELECT count(*) FROM committeemember WHERE recstate <> '.'"), 2);

    // A live member stays as they are.
    EXPECT_FALSE(CommitteeStore::addMember("Board", "A1", kForm));
    EXPECT_EQ(membership("Board", "A1", "recstate").toString(), ".");
    // One of two people of one name joins; the other does not.
    EXPECT_TRUE(CommitteeStore::addMember("Board", "C2", kForm));
    // A new membership starts as "A" and gets an appointment date at once, unlike the grid save,
    // which leaves an empty date empty.
    EXPECT_EQ(membership("Board", "C2", "recstate").toString(), "A");
    EXPECT_FALSE(membership("Board", "C2", "appointmentdate").isNull());
    // No row at all gives an invalid value, which is not the same as a Null field in a row.
    EXPECT_FALSE(membership("Board", "C1", "recstate").isValid());
    // A membership marked "D" comes back.
    EXPECT_TRUE(CommitteeStore::addMember("Safety", "A1", kForm));
    // "E" and not "A", because the old row is used again; the count of 1 below shows that no
    // second one was added.
    EXPECT_EQ(membership("Safety", "A1", "recstate").toString(), "E");
    EXPECT_EQ(count("SELECT count(*) FROM committeemember WHERE committee_title = 'Safety'"), 1);
    // Removal marks it "D".
    EXPECT_TRUE(CommitteeStore::removeMember("Board", "A1", kForm));
    EXPECT_EQ(membership("Board", "A1", "recstate").toString(), "D");
    // The membership is already marked, so nothing is done and the result is false.
    EXPECT_FALSE(CommitteeStore::removeMember("Board", "A1", kForm));
    EXPECT_EQ(audit().last(), "FlagDel Board A1");

    EXPECT_TRUE(CommitteeStore::removeDepartmentLink("Board", "Office", kForm));
    EXPECT_EQ(CommitteeStore::departments("Board"), QStringList({"Works"}));
    // Stores was marked "D" from the start, so there is no link left to remove.
    EXPECT_FALSE(CommitteeStore::removeDepartmentLink("Board", "Stores", kForm));
}

TEST_F(StoreTest, RemitAndDescriptionSaveToTheirKey)
{
    // The committee is found by its title, and its row id is the result.
    EXPECT_EQ(CommitteeStore::saveRemit("Board", "New remit", false, kForm), board);
    EXPECT_EQ(committeeField(board, "committee_remit").toString(), "New remit");
    // Unlike the text, the flag is written on every call here: false replaces the seeded -1.
    EXPECT_EQ(committeeField(board, "ismainboard").toInt(), 0);
    EXPECT_EQ(committeeField(board, "recstate").toString(), "E");
    // A text left unset (an untouched placeholder) keeps the stored one.
    CommitteeStore::saveRemit("Board", std::nullopt, true, kForm);
    EXPECT_EQ(committeeField(board, "committee_remit").toString(), "New remit");
    EXPECT_NE(committeeField(board, "ismainboard").toInt(), 0);

    // Colours left unset keep theirs; a Null colour stays Null.
    db().exec("UPDATE committee SET backcolour = NULL WHERE _rowid_ = ?", {board});
    // The fixture seeded forecolour with 128; backcolour was set to Null just above.
    CommitteeStore::saveDescription("Board", "Desc", std::nullopt, std::nullopt, kForm);
    EXPECT_EQ(committeeField(board, "forecolour").toInt(), 128);
    EXPECT_TRUE(committeeField(board, "backcolour").isNull());
    CommitteeStore::saveDescription("Board", "Desc", 0x00112233, 0x00FFFFFF, kForm);
    EXPECT_EQ(committeeField(board, "forecolour").toLongLong(), 0x00112233);
    EXPECT_EQ(committeeField(board, "backcolour").toLongLong(), 0x00FFFFFF);

    // A key not in the table is added; an empty one never.
    const qint64 added = CommitteeStore::saveRemit("Works Council", "Talks", true, kForm);
    EXPECT_EQ(committeeField(added, "recstate").toString(), "A");
    EXPECT_EQ(committeeField(added, "committee_remit").toString(), "Talks");
    EXPECT_THROW(CommitteeStore::saveRemit("  ", "x", false, kForm), DbError);
    // Three seeded and Works Council: the blank key added nothing.
    EXPECT_EQ(count("SELECT count(*) FROM committee"), 4);
    // A deleted committee is offered for restoring first.
    msgs.answer(AnswerNo);
    // Answering No ends the save with an exception, as there is no committee left to write to.
    EXPECT_THROW(CommitteeStore::saveRemit("Old Board", "x", false, kForm), DbError);
    EXPECT_EQ(committeeField(oldBoard, "recstate").toString(), "D");
}

} // namespace
