#include "support/sessionfixture.h"

#include "model/tidyup.h"

#include <QFile>

using namespace zerv;
using zerv::test::SessionTest;

namespace {

class TidyUpTest : public SessionTest
{
protected:
    void openNewModel(const QString &name = "zerv_Tidy.mdb")
    {
        m_path = newModel(name, QString());
        session().openDatabase(m_path);
    }
    Database &db() { return *session().dbModel; }
    QStringList column(const QString &sql)
    {
        QStringList values;
        for (const QVariantList &row : db().rows(sql))
            values.append(row.value(0).isValid() ? row.value(0).toString() : QString("<null>"));
        return values;
    }

    QString m_path;
};

struct PlaceholderCase
{
    const char *table;
    const char *keyField;
    QVariantList keys;
    const char *flag;
    QStringList remaining; // sorted
};

} // namespace

TEST_F(TidyUpTest, PlaceholderRowsGoWhileTheTableKeepsItsMinimum)
{
    const QVariant null;
    const QList<PlaceholderCase> cases = {
        // departments keep at least two rows; their steps need three to start
        {"departments", "dept_title", {".", "Sales"}, "True", {".", "Sales"}},
        {"departments", "dept_title", {".", "Sales", "Buying"}, "True", {"Buying", "Sales"}},
        {"departments", "dept_title", {".", ".", "?", "Sales"}, "True", {"?", "Sales"}},
        {"departments", "dept_title", {null, "Sales", "Buying"}, "True", {"Buying", "Sales"}},
        {"departments", "dept_title", {null, "Sales"}, "True", {"<null>", "Sales"}},
        // the other tables keep at least one row
        {"process", "process_name", {"."}, "True", {"."}},
        {"process", "process_name", {".", "."}, "True", {"."}},
        {"process", "process_name", {".", "?"}, "True", {"?"}},
        {"process", "process_name", {" . ", "Make"}, "True", {" . ", "Make"}}, // the seek wants the bare "."
        {"process", "process_name", {". ", "Make"}, "True", {". ", "Make"}},
        // from the bare "." on, rows go in index order while their trimmed key is the placeholder
        {"process", "process_name", {". ", ".", "Make"}, "True", {"Make"}},
        {"process", "process_name", {".", ".\t", ". ", "Make"}, "True", {".\t", ". ", "Make"}},
        // index order, not the order rows were added, decides which placeholder stays
        {"process", "process_name", {". ", "."}, "True", {". "}},
        {"departments", "dept_title", {".  ", ". ", ".", "Sales"}, "True", {".  ", "Sales"}},
        // only an empty (Null) title goes without a minimum; an empty text is a title
        {"departments", "dept_title", {null, null, ".", "Sales"}, "True", {".", "Sales"}},
        {"departments", "dept_title", {"", "Sales", "Buying"}, "True", {"", "Buying", "Sales"}},
        {"objectives", "objective_name", {"?", "Grow"}, "True", {"Grow"}},
        {"kpis", "Name", {".", "Sales volume"}, "True", {"Sales volume"}},
        {"zerv", "Name", {"?", "Sales volume"}, "True", {"Sales volume"}},
        {"committee", "committee_title", {".", "Board"}, "True", {"Board"}},
        // resources sweep "?" before "."
        {"resources", "res_desc", {"?", "."}, "True", {"."}},
        // customers lose only "."
        {"customer", "customer", {"?", "?", "Acme"}, "True", {"?", "?", "Acme"}},
        {"customer", "customer", {".", "Acme"}, "True", {"Acme"}},
        // only the exact flag "True" removes placeholders
        {"departments", "dept_title", {".", "Sales", "Buying"}, "TRUE", {".", "Buying", "Sales"}},
        {"kpis", "Name", {".", "x"}, " True", {".", "x"}},
    };
    int n = 0;
    for (const PlaceholderCase &c : cases) {
        openNewModel(QString("zerv_Case%1.mdb").arg(++n));
        for (const QVariant &key : c.keys)
            db().exec(QString("INSERT INTO \"%1\" (\"%2\") VALUES (?)").arg(c.table, c.keyField), {key});
        TidyUpModel(c.flag, QDate(2024, 3, 15));
        QStringList remaining = column(QString("SELECT \"%1\" FROM \"%2\"").arg(c.keyField, c.table));
        remaining.sort();
        EXPECT_EQ(remaining, c.remaining) << "case " << n << ": " << c.table;
        session().closeDatabase();
    }
}

TEST_F(TidyUpTest, BrokenOrganisationLinksGoAlways)
{
    openNewModel();
    const QVariant null;
    const QList<std::pair<QVariant, QVariant>> links = {
        {".", "A"},
        {"A", " . "},
        {"ORGANISATIONAL HEAD", "B"},
        {"B", " ORGANISATIONAL HEAD"},
        {"B", "organisational head"},
        {"A", "B"},
        {null, "C"},
    };
    for (const auto &[source, dest] : links)
        db().exec("INSERT INTO tblorganisationstructure (source_entity, dest_entity) VALUES (?, ?)", {source, dest});
    TidyUpModel("TRUE", QDate(2024, 3, 15));
    EXPECT_EQ(column("SELECT coalesce(source_entity, '<null>') || '>' || dest_entity FROM tblorganisationstructure "
                     "ORDER BY rowid"),
              (QStringList{"B>organisational head", "A>B", "<null>>C"}));
}

TEST_F(TidyUpTest, MemberIdentifiersAreRebuiltOnlyWhereTheyChange)
{
    openNewModel();
    db().exec("INSERT INTO departments (dept_title, docprefix) VALUES ('Finance', 'FIN'), ('Sales', ' SAL '), "
              "('Loose', NULL)");
    const QVariant null;
    const QList<QVariantList> members = {
        // rec_id, dept_title, memberid, recstate
        {1, "Finance", "FIN/2", "A"},                          // swaps identifiers with member 2
        {2, "finance", "FIN/1", "A"}, {3, "Sales", null, "A"}, // no identifier yet: no committee row to follow
        {4, "Finance", "FIN/4", "."},                          // already right: not written
        {5, "Finance", "X", "D"},                              // marked deleted
        {6, "Loose", "KEEP", "A"},                             // department without a prefix
        {7, "Nowhere", "KEEP", "A"},                           // no such department
        {8, "Finance", "KEEP", null},                          // no record state
    };
    for (const QVariantList &m : members)
        db().exec("INSERT INTO member (rec_id, dept_title, memberid, recstate) VALUES (?, ?, ?, ?)", m);
    db().exec("INSERT INTO committeemember (committee_title, memberid, recstate) VALUES "
              "('Board', 'FIN/2', '.'), ('Board', ' FIN/1', '.'), ('Audit', 'OTHER', '.'), ('Audit', 'FIN/4', '.')");

    TidyUpModel("True", QDate(2024, 3, 15));

    EXPECT_EQ(column("SELECT memberid || ':' || coalesce(recstate, '<null>') FROM member ORDER BY rec_id"),
              (QStringList{"FIN/1:E", "FIN/2:E", "SAL/3:E", "FIN/4:.", "X:D", "KEEP:A", "KEEP:A", "KEEP:<null>"}));
    EXPECT_EQ(column(
                  "SELECT committee_title || ':' || memberid || ':' || recstate FROM committeemember ORDER BY rowid"),
              (QStringList{"Board:FIN/1:E", "Board:FIN/2:E", "Audit:OTHER:.", "Audit:FIN/4:."}));

    // A second run finds nothing to change.
    db().exec("UPDATE member SET recstate = '.' WHERE recstate = 'E'");
    db().exec("UPDATE committeemember SET recstate = '.'");
    TidyUpModel("True", QDate(2024, 3, 15));
    EXPECT_EQ(db().scalar("SELECT count(*) FROM member WHERE recstate = 'E'").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM committeemember WHERE recstate = 'E'").toInt(), 0);
}

// The department is the one the title seek finds: letter case ignored, blanks not, a live row
// before one marked deleted, then the first added; and the first member of an old identifier
// carries its committee rows.
TEST_F(TidyUpTest, MemberIdentifiersFollowTheDepartmentTheSeekFinds)
{
    openNewModel();
    db().exec("INSERT INTO departments (dept_title, docprefix, recstate) VALUES ('Sales', 'OLD', 'D'), "
              "('SALES', 'NEW', 'A'), ('Buying', 'B1', '.'), ('buying', 'B2', '.'), ('Stores', '', 'A'), "
              "('Padded ', 'PAD', 'A'), ('Held', 'H', ' D '), ('TWIN', 'TW', 'D'), ('Twin', NULL, 'A')");
    const QList<QVariantList> members = {
        // rec_id, dept_title, memberid, recstate
        {1, "sales", " M1 ", "A"},  {2, "Buying", "SAME", "A"}, // first of the old identifier
        {3, "SALES", "SAME", "A"},  {4, "Sales ", "KEEP", "A"}, // no department of that title
        {5, "Padded", "KEEP", "A"}, {6, "Stores", "M6", "A"},   // an empty prefix is a prefix
        {7, "Buying", "M7", "d"},                               // only "D" marks a member deleted
        {8, "Buying", "M8", " D"},  {9, "Buying", "B1/9", " "}, // already right
        {10, "held", "M10", "A"},  // a department marked deleted is found when it is the only one
        {11, "twin", "KEEP", "A"}, // the live department, without a prefix
    };
    for (const QVariantList &m : members)
        db().exec("INSERT INTO member (rec_id, dept_title, memberid, recstate) VALUES (?, ?, ?, ?)", m);
    db().exec("INSERT INTO committeemember (committee_title, memberid, recstate) VALUES "
              "('Board', 'SAME', '.'), ('Audit', ' SAME ', '.'), ('Board', 'M1', '.'), ('Board', 'm7', '.')");

    TidyUpModel("True", QDate(2024, 3, 15));

    EXPECT_EQ(column("SELECT rec_id || ':' || memberid || ':' || recstate FROM member ORDER BY rec_id"),
              (QStringList{"1:NEW/1:E", "2:B1/2:E", "3:NEW/3:E", "4:KEEP:A", "5:KEEP:A", "6:/6:E", "7:B1/7:E",
                           "8:B1/8:E", "9:B1/9: ", "10:H/10:E", "11:KEEP:A"}));
    EXPECT_EQ(column("SELECT committee_title || ':' || memberid || ':' || recstate FROM committeemember "
                     "ORDER BY rowid"),
              (QStringList{"Board:B1/2:E", "Audit:B1/2:E", "Board:NEW/1:E", "Board:m7:."}));
}

TEST_F(TidyUpTest, MissingDefaultRowsAreAddedOnce)
{
    openNewModel();
    TidyUpModel("True", QDate(2024, 3, 15));
    TidyUpModel("True", QDate(2024, 3, 15));
    EXPECT_EQ(column("SELECT Status FROM tblProcessStatus ORDER BY rowid"), (QStringList{"VA", "NVA", "NNVA"}));
    EXPECT_EQ(db().scalar("SELECT count(*) FROM sysconf").toInt(), 1);

    openNewModel("zerv_HasStatus.mdb");
    db().exec("INSERT INTO tblProcessStatus (Status) VALUES ('Own')");
    TidyUpModel("True", QDate(2024, 3, 15));
    EXPECT_EQ(column("SELECT Status FROM tblProcessStatus"), QStringList{"Own"});
}

TEST_F(TidyUpTest, AFailingStepLeavesTheOthersToRun)
{
    openNewModel();
    db().exec("DROP TABLE member");
    session().closeDatabase();
    session().openDatabase(m_path);
    db().exec("INSERT INTO tblorganisationstructure (source_entity, dest_entity) VALUES ('.', 'A')");
    TidyUpModel("True", QDate(2024, 3, 15));
    EXPECT_EQ(db().scalar("SELECT count(*) FROM tblorganisationstructure").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM sysconf").toInt(), 1);
}

TEST_F(TidyUpTest, TheMonthEndQuestionComesOnTheLastDayWhileEditingIsAllowed)
{
    openNewModel();
    db().exec(
        "INSERT INTO departments (dept_title, recstate) VALUES ('Sales', 'E'), ('Buying', ' E'), ('Stores', 'e')");
    test::ScriptedMessages msgs;
    for (const QDate &day : {QDate(2024, 2, 28), QDate(2024, 3, 1), QDate(2023, 4, 29)})
        TidyUpModel("True", day);
    EXPECT_TRUE(msgs.seen().isEmpty());

    session().setEditAllowed(false);
    TidyUpModel("True", QDate(2024, 2, 29));
    EXPECT_TRUE(msgs.seen().isEmpty());

    session().setEditAllowed(true);
    msgs.answer(AnswerNo);
    TidyUpModel("True", QDate(2023, 2, 28));
    ASSERT_EQ(msgs.seen().size(), 1);
    EXPECT_EQ(msgs.seen().at(0).title, "The Travonel");
    EXPECT_EQ(msgs.seen().at(0).text, "Do you want to reset the model edit flags?");
    EXPECT_EQ(db().scalar("SELECT count(*) FROM departments WHERE recstate = 'A'").toInt(), 0);

    msgs.answer(AnswerYes);
    TidyUpModel("True", QDate(2024, 12, 31));
    EXPECT_EQ(column("SELECT recstate FROM departments ORDER BY rowid"), (QStringList{"A", "A", "e"}));
}

TEST_F(TidyUpTest, WithoutAnOpenModelNothingHappens)
{
    // A model with placeholder and edited rows, named but not open, on a month's last day.
    m_path = newModel("zerv_Closed.mdb", QString());
    {
        Database file(m_path, Database::OpenMode::ReadWrite);
        file.exec("INSERT INTO departments (dept_title, recstate) VALUES ('.', 'E'), ('?', 'E'), ('Sales', 'E')");
    }
    session().strModelPath = m_path;
    const auto bytes = [this] {
        QFile f(m_path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    test::ScriptedMessages msgs;
    msgs.setDefaultAnswer(AnswerYes);
    EXPECT_NO_THROW(TidyUpModel("True", QDate(2024, 2, 29)));
    EXPECT_TRUE(msgs.seen().isEmpty());
    EXPECT_FALSE(session().isOpen());
    EXPECT_EQ(bytes(), before);
}
