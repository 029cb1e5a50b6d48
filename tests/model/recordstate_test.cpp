/*
 * Checks the functions that rewrite the recstate marks of a model, the audit trail writer and the
 * replacement of special characters in names. The first three tests open a new model in the shared
 * session, plant rows by SQL and read the result back by SQL. Both resets depend on the session's
 * edit permission, and the audit trail depends on a setting.
 */
#include "support/sessionfixture.h"

#include "model/audittrail.h"
#include "model/namecharacters.h"
#include "model/recordstate.h"

using namespace zerv;
using zerv::test::SessionTest;

TEST_F(SessionTest, ResetRecordStatesMarksEveryRowUnchangedButTheDeleted)
{
    const QString path = newModel("zerv_Flags.mdb", QString());
    session().openDatabase(path);
    Database &db = *session().dbModel;
    db.exec("INSERT INTO departments (dept_title, recstate) VALUES ('Sales', 'E'), ('Old', 'D'), ('New', NULL)");
    db.exec("INSERT INTO tblPhotoAlbum (LinkedTo, recstate) VALUES ('Sales', 'A')");
    db.exec("INSERT INTO internalcomms (source_entity, recstate) VALUES ('Sales', 'A')"); // not one of the 25
    // Read-only: nothing is reset.
    session().setEditAllowed(false);
    EXPECT_FALSE(ResetRecordStates());
    // group_concat skips NULL, so coalesce shows the unmarked row as "-": the rows read E, D and
    // NULL, giving "ED-".
    EXPECT_EQ(
        db.scalar(
              "SELECT group_concat(coalesce(recstate, '-'), '') FROM (SELECT recstate FROM departments ORDER BY rowid)")
            .toString(),
        "ED-");
    session().setEditAllowed(true);

    // A row marked deleted stays marked: a reset never revives it.
    EXPECT_TRUE(ResetRecordStates());
    // Without coalesce a row still NULL would drop out and shorten the text, so ".D." also proves
    // that the unmarked row was given its mark.
    EXPECT_EQ(db.scalar("SELECT group_concat(recstate, '') FROM (SELECT recstate FROM departments ORDER BY rowid)")
                  .toString(),
              ".D.");
    EXPECT_EQ(db.scalar("SELECT recstate FROM tblPhotoAlbum").toString(), ".");
    EXPECT_EQ(db.scalar("SELECT recstate FROM internalcomms").toString(), "A");
    EXPECT_EQ(session().rsDepartments.index(), "title");

    // All or nothing: a table that cannot be reset leaves every mark as it was.
    db.exec("UPDATE departments SET recstate = 'E'");
    db.exec("ALTER TABLE analysisgroup RENAME TO analysisgroup_gone");
    db.exec("CREATE TABLE analysisgroup (title TEXT)");
    db.exec("INSERT INTO analysisgroup VALUES ('x')");
    EXPECT_FALSE(ResetRecordStates());
    EXPECT_EQ(db.scalar("SELECT group_concat(recstate, '') FROM departments").toString(), "EEE");
}

TEST_F(SessionTest, ResetModelEditFlagsAsksFirstAndTouchesOnlyE)
{
    const QString path = newModel("zerv_Edit.mdb", QString());
    session().openDatabase(path);
    Database &db = *session().dbModel;
    // Blanks around the mark are ignored but letter case counts: 'E' and ' E ' become "A", while
    // 'e' and 'D' stay.
    db.exec("INSERT INTO kpis (Name, recstate) VALUES ('a', 'E'), ('b', ' E '), ('c', 'e'), ('d', 'D')");
    db.exec("INSERT INTO customer (customer, recstate) VALUES ('x', 'E')");
    test::ScriptedMessages msgs;

    session().setEditAllowed(false);
    ResetModelEditFlags();
    EXPECT_TRUE(msgs.seen().isEmpty());

    session().setEditAllowed(true);
    msgs.answer(AnswerYes);
    ResetModelEditFlags();
    ASSERT_EQ(msgs.seen().size(), 1);
    EXPECT_EQ(msgs.seen().at(0).buttons, MessageButtons::YesNo);
    EXPECT_EQ(db.scalar("SELECT group_concat(recstate, '|') FROM (SELECT recstate FROM kpis ORDER BY rowid)").toString(),
              "A|A|e|D");
    // An E in the customer table survives, so this reset does not reach every table that has a
    // recstate.
    EXPECT_EQ(db.scalar("SELECT recstate FROM customer").toString(), "E");
}

TEST_F(SessionTest, AuditTrailWritesOnlyWhenSwitchedOnAndCutsTexts)
{
    const QString path = newModel("zerv_Audit.mdb");
    WriteAuditTrail("Form", "Type", "Key", "Edit"); // no model open: nothing, no failure
    session().openDatabase(path);
    // The setting is compared exactly: neither "TRUE" nor "true" switches the trail on, only
    // "True" does below.
    for (const char *value : std::initializer_list<const char *>{"TRUE", "true", nullptr}) {
        if (value)
            Settings::setValue("Data", "UseAudit", value);
        WriteAuditTrail("Form", "Type", "Key", "Edit");
    }
    EXPECT_EQ(session().dbModel->scalar("SELECT count(*) FROM tblAuditTrail").toInt(), 0);

    Settings::setValue("Data", "UseAudit", "True");
    // The form text is 5 blanks and 195 letters and is stored trimmed, with length 195. The key of
    // 250 letters is cut to 200.
    WriteAuditTrail(QString(5, ' ') + QString(195, 'f'), "KPIs", QString(250, 'k'), "");
    const QVariantList row
        = session()
              .dbModel
              ->rows("SELECT length(Form), amendmenttype, length(recordkey), operation, UserName, dateofmodifcation "
                     "FROM tblAuditTrail")
              .value(0);
    EXPECT_EQ(row.value(0).toInt(), 195);
    EXPECT_EQ(row.value(1).toString(), "KPIs");
    EXPECT_EQ(row.value(2).toInt(), 200);
    EXPECT_EQ(row.value(3).toString(), "");
    EXPECT_EQ(row.value(4).toString(), GetWindowsUserName().trimmed());
    EXPECT_FALSE(row.value(5).toString().isEmpty());
}

// ReplaceSpecialChars changes its argument and returns the same text, so both are compared.
TEST(SpecialChars, CommasAndAmpersandsBecomeWords)
{
    // Blanks already present are kept beside those of the replacement: "R & D" gets two on each
    // side of "and", "R&D" just one.
    const QList<std::pair<QString, QString>> cases = {
        {"Sales", "Sales"}, {"Sales, North", "Sales -  North"}, {"R & D", "R  and  D"},
        {"R&D", "R and D"}, {" a,b&c ", " a - b and c "},
    };
    for (const auto &[in, out] : cases) {
        QString text = in;
        EXPECT_EQ(ReplaceSpecialChars(text), out);
        EXPECT_EQ(text, out);
        EXPECT_EQ(ReplaceSpecialChars(text), out); // a second run changes nothing
    }
}
