/*
 * Runs one set of tests over eight checks that decide whether a name may be added again to a model
 * table. Each CheckCase pairs a check with the handle, table and field where its effect shows, and
 * the fixture opens a new model for every test. A test plants rows with a chosen recstate, queues
 * the user's answer, calls the check, then compares the result, the messages and the stored row.
 * The answer has to be queued before the check runs, because the check asks its question during
 * the call.
 */
#include "model/readdchecks.h"
#include "model/modelfactory.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zerv;

namespace {

// The handle is a pointer to member, so the table of cases can be built before any model is open
// and is resolved against the session later. The flag announcesLive tells whether the check itself
// shows a message when the name belongs to a live row.
struct CheckCase
{
    const char *name;
    std::function<ReAddResult(const QString &)> check;
    RecordHandle ModelHandles::*handle;
    const char *table;
    const char *field;
    bool announcesLive;
};

// GoogleTest finds this through the namespace of CheckCase and uses it to print the parameter;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const CheckCase &c, std::ostream *os)
{
    *os << c.name;
}

QList<CheckCase> checkCases()
{
    return {
        {"Department", CheckNewDepartment, &ModelHandles::rsDepartments, "departments", "dept_title", false},
        {"ISIT", CheckNewISIT, &ModelHandles::rsISIT, "tblISIT", "Title", false},
        {"Stakeholder", CheckNewStakeholder, &ModelHandles::rsStakeholder, "stakeholder", "stakeholder_name", true},
        {"Process", CheckNewProcess, &ModelHandles::rsProcess, "process", "process_name", false},
        {"Committee", CheckNewCommittee, &ModelHandles::rsCommittee, "committee", "committee_title", true},
        {"Customer", CheckNewCustomer, &ModelHandles::rsCustomer, "customer", "customer", true},
        {"KPI", CheckNewKPI, &ModelHandles::rsKPIs, "kpis", "Name", true},
        {"Resource", CheckNewResource, &ModelHandles::rsResources, "resources", "res_desc", true},
    };
}

class ReAddChecks : public ::testing::TestWithParam<CheckCase>
{
protected:
    void SetUp() override
    {
        ModelFactory::createModel(folder.filePath("zerv_T.mdb"));
        session().openDatabase(folder.filePath("zerv_T.mdb"));
        session().setEditAllowed(true);
    }
    void TearDown() override
    {
        session().closeDatabase();
        // The session outlives the test, so editing is switched back on for the next one after the
        // read-only test has turned it off.
        session().setEditAllowed(true);
    }

    Database &db() { return *session().dbModel; }
    // The call and member operators bind tighter than .*, so this applies the case's member
    // pointer to the session.
    RecordHandle &handle() { return session().*GetParam().handle; }

    qint64 add(const QString &name, const QVariant &recstate)
    {
        // Table and field names cannot be bound as SQL parameters and are put into the text; the
        // name and state are bound, so quotes and ampersands in a name need no escaping.
        db().exec(QString("INSERT INTO \"%1\" (\"%2\", recstate) VALUES (?, ?)").arg(GetParam().table, GetParam().field),
                  {name, recstate});
        return db().scalar("SELECT last_insert_rowid()").toLongLong();
    }
    QString stateOf(qint64 row)
    {
        return db()
            .scalar(QString("SELECT recstate FROM \"%1\" WHERE _rowid_ = ?").arg(GetParam().table), {row})
            .toString();
    }

    test::TestFolder folder;
    test::ScriptedMessages msgs;
};

const QString kQuestion = "Drills & \"Bits\", Ltd already exists but has previously been deleted, do you want to "
                          "restore it?";

TEST_P(ReAddChecks, EmptyTableOrUnknownNameIsFree)
{
    EXPECT_EQ(GetParam().check("Drills"), ReAddResult::Free);
    add("Other", ".");
    EXPECT_EQ(GetParam().check("Drills"), ReAddResult::Free);
    EXPECT_TRUE(msgs.seen().isEmpty());
}

TEST_P(ReAddChecks, LiveRowInAnyStateButDeletedIsRefused)
{
    // The last value is stored as NULL. Unlike "D", each of these states counts as live, even a
    // blank or a missing one.
    for (const QVariant &state : {QVariant("A"), QVariant("E"), QVariant("."), QVariant(" "), QVariant()}) {
        // Without emptying the table, the row of the previous pass would match the name too and
        // the row id below would be ambiguous.
        db().exec(QString("DELETE FROM \"%1\"").arg(GetParam().table));
        msgs.clear();
        add("Other", ".");
        const qint64 row = add("Drills & \"Bits\", Ltd", state);
        // Blanks around the name and letter case do not matter for the match. The message quotes
        // the typed name trimmed, then the title as stored.
        EXPECT_EQ(GetParam().check("  drills & \"bits\", LTD "), ReAddResult::InUse);
        EXPECT_EQ(handle().rowId(), row);
        if (GetParam().announcesLive) {
            ASSERT_EQ(msgs.seen().size(), 1);
            EXPECT_EQ(msgs.seen().first().title, "The Travonel");
            EXPECT_EQ(msgs.lastText(),
                      "drills & \"bits\", LTD already exists in your model as \"Drills & \"Bits\", Ltd\"!");
        } else {
            EXPECT_TRUE(msgs.seen().isEmpty());
        }
    }
}

TEST_P(ReAddChecks, DeletedRowIsRestoredOnYesWithItsLinksStillMarked)
{
    const qint64 row = add("Drills & \"Bits\", Ltd", "D");
    // A link that was marked deleted along with the record; restoring the record must not revive
    // it.
    db().exec("INSERT INTO process_relations (source_entity, recstate) VALUES (?, 'D')", {"Drills & \"Bits\", Ltd"});
    const auto fields = [&] {
        return db().rows(QString("SELECT * FROM \"%1\" WHERE _rowid_ = ?").arg(GetParam().table), {row});
    };
    const auto before = fields();
    msgs.answer(AnswerYes);
    EXPECT_EQ(GetParam().check(" Drills & \"Bits\", Ltd "), ReAddResult::Restored);
    ASSERT_EQ(msgs.seen().size(), 1);
    EXPECT_EQ(msgs.seen().first().title, "The Travonel");
    EXPECT_EQ(msgs.seen().first().buttons, MessageButtons::YesNo);
    EXPECT_EQ(msgs.lastText(), kQuestion);
    EXPECT_EQ(stateOf(row), "A");
    EXPECT_EQ(handle().rowId(), row);
    // Only recstate changed.
    const int state = db().columns(GetParam().table).indexOf("recstate");
    auto after = fields();
    // The position in columns() is also the position in SELECT *. Putting the old mark back lets
    // one comparison cover all the other fields of the row.
    after[0][state] = before[0][state];
    EXPECT_EQ(after, before);
    EXPECT_EQ(db().scalar("SELECT recstate FROM process_relations"), "D");
}

TEST_P(ReAddChecks, DeletedRowStaysMarkedWhenTheUserDeclines)
{
    const qint64 row = add("Drills & \"Bits\", Ltd", "D");
    msgs.answer(AnswerNo);
    const ReAddResult result = GetParam().check("Drills & \"Bits\", Ltd");
    EXPECT_EQ(result, ReAddResult::KeptDeleted);
    EXPECT_FALSE(mayAdd(result)); // the name stays the deleted record's: nothing is added
    EXPECT_EQ(msgs.lastText(), kQuestion);
    EXPECT_EQ(stateOf(row), "D"); // the department's too: its links are still marked with it
}

TEST_P(ReAddChecks, PlaceholdersAndOverlongNamesAreNoKey)
{
    const int rows = db().scalar(QString("SELECT count(*) FROM \"%1\"").arg(GetParam().table)).toInt();
    // The last name has 201 characters, one more than the longest accepted; 200 characters pass as
    // Free below.
    for (const QString &name : {QString("?"), QString(" . "), QString("  "), QString(201, 'x')}) {
        msgs.clear();
        const ReAddResult result = GetParam().check(name);
        EXPECT_EQ(result, ReAddResult::Failed) << name.toStdString();
        EXPECT_FALSE(mayAdd(result));
        ASSERT_EQ(msgs.seen().size(), 1) << name.toStdString();
        EXPECT_EQ(msgs.seen().first().buttons, MessageButtons::Ok);
    }
    EXPECT_EQ(db().scalar(QString("SELECT count(*) FROM \"%1\"").arg(GetParam().table)).toInt(), rows);
    msgs.clear();
    EXPECT_EQ(GetParam().check(QString(200, 'x')), ReAddResult::Free);
    EXPECT_TRUE(msgs.seen().isEmpty());
}

TEST_P(ReAddChecks, LiveNamesakeOfADeletedRowIsTheRecord)
{
    // The deleted row goes in first, so a lookup that stopped at the first match would find it and
    // offer a restore instead of reporting the live one.
    add("Drills", "D");
    const qint64 live = add("Drills", "A");
    EXPECT_EQ(GetParam().check("Drills"), ReAddResult::InUse);
    EXPECT_EQ(handle().rowId(), live);
    for (const auto &m : msgs.seen())
        EXPECT_NE(m.buttons, MessageButtons::YesNo);
}

TEST_P(ReAddChecks, ReadOnlyModelOffersNoRestore)
{
    const qint64 row = add("Drills", "D");
    session().setEditAllowed(false);
    const ReAddResult result = GetParam().check("Drills");
    EXPECT_EQ(result, ReAddResult::Failed);
    EXPECT_FALSE(mayAdd(result));
    // No question may appear: the answer could not be carried out while editing is off, so the
    // check gives up before asking.
    EXPECT_TRUE(msgs.seen().isEmpty());
    EXPECT_EQ(stateOf(row), "D");
}

TEST_P(ReAddChecks, FailedRestoreIsReportedAndLeavesTheMark)
{
    const qint64 row = add("Drills", "D");
    // The trigger aborts any UPDATE on this table, which makes the restore fail after the user has
    // agreed to it.
    db().exec(QString("CREATE TRIGGER injected BEFORE UPDATE ON \"%1\" BEGIN SELECT RAISE(ABORT, 'locked'); END")
                  .arg(GetParam().table));
    msgs.answer(AnswerYes);
    EXPECT_EQ(GetParam().check("Drills"), ReAddResult::Failed);
    // The first message is the restore question, the second the report of the failure, told apart
    // by its title.
    ASSERT_EQ(msgs.seen().size(), 2);
    EXPECT_EQ(msgs.seen().last().title, "Travonel");
    EXPECT_EQ(stateOf(row), "D");
}

// The case name becomes part of the test name, so it must be unique and hold only characters
// GoogleTest allows there.
INSTANTIATE_TEST_SUITE_P(Each, ReAddChecks, ::testing::ValuesIn(checkCases()),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
