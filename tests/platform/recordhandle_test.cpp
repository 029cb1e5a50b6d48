/*
 * Exercises a cursor-like record handle against a real database file, and the connection
 * underneath it. The shared fixture parses a small schema, builds its table and indexes from the
 * parsed definition, stores six rows and puts a handle on them; tests then choose an index, move
 * or seek, and read or write fields of the current row. Writes go through addNew or edit, then
 * setValue, then update, and several tests change the same rows behind the handle, by plain SQL or
 * a second connection, to see what it notices. The plain Database tests make their own folder and
 * file and cover nested transactions, refused files and the column list.
 */
#include "platform/recordhandle.h"
#include "model/schema.h"
#include "platform/database.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QDate>

#include <functional>

using namespace zerv;

namespace {

// The columns cover the kinds whose stored form matters below: text, currency, yes/no and date.
// The index parent_title has two columns, so that seeks on a full key and on its leading column
// alone can both be tried.
const char kSchema[] = R"(
table departments rsDepartments
field dept_title text(200)
field Parent text(200)
field budget currency
field active yesno
field opened date
field recstate text(1)
index title dept_title
index parent_title Parent,dept_title
index budget budget
)";

// Expected results in the tests rest on these rows and their row keys: 1 Sales, 2 admin, 3 Zeta, 4
// ADMIN, 5 Buying, 6 the null title. Changing the rows or their order changes nearly every
// expected list and count.
struct HandleFixture : ::testing::Test
{
    void SetUp() override
    {
        schema = parseSchema(kSchema);
        db = std::make_unique<Database>(folder.filePath("m.mdb"), Database::OpenMode::Create);
        const TableDef &t = schema.tables.first();
        db->exec(t.createTableSql());
        for (const IndexDef &i : t.indexes)
            db->exec(t.createIndexSql(i));
        // Insertion order matters: equal keys keep it.
        const QList<QStringList> rows = {{"Sales", "Head"},
                                         {"admin", "Head"},
                                         {"Zeta", "Sales"},
                                         {"ADMIN", "Sales"},
                                         {"Buying", "Head"}};
        for (const QStringList &r : rows)
            db->exec("INSERT INTO departments (dept_title, Parent, recstate) VALUES (?, ?, 'A')", {r[0], r[1]});
        // The null title sorts before every text in an index. This row also has no recstate,
        // unlike the five before it.
        db->exec("INSERT INTO departments (dept_title, Parent) VALUES (NULL, 'Head')");
        // The handle is given the address of the definition inside schema, so schema must be
        // filled before this line and must not be replaced while rs is in use.
        rs = RecordHandle(db.get(), &schema.tables.first());
    }

    // Collects the titles from one end to the other in the order of the current index, and leaves
    // the handle past the end it ran to, without a current row. A null title is written as <null>
    // so that it can't pass for an empty one.
    QStringList walk(bool forward = true)
    {
        QStringList seen;
        forward ? rs.moveFirst() : rs.moveLast();
        while (!(forward ? rs.eof() : rs.bof())) {
            const QVariant v = rs.value("dept_title");
            seen.append(v.isValid() ? v.toString() : "<null>");
            forward ? rs.moveNext() : rs.movePrevious();
        }
        return seen;
    }

    // Members are destroyed in reverse order, so the handle goes before the connection and the
    // schema it was given pointers to.
    test::TestFolder folder;
    SchemaDef schema;
    std::unique_ptr<Database> db;
    RecordHandle rs;
};

} // namespace

TEST_F(HandleFixture, WalksInIndexOrderIgnoringCaseWithEqualKeysInInsertionOrder)
{
    // No index is set yet, so the rows come in the order of their row keys.
    EXPECT_EQ(walk(), QStringList({"Sales", "admin", "Zeta", "ADMIN", "Buying", "<null>"}));
    rs.setIndex("title");
    EXPECT_EQ(walk(), QStringList({"<null>", "admin", "ADMIN", "Buying", "Sales", "Zeta"}));
    EXPECT_EQ(walk(false), QStringList({"Zeta", "Sales", "Buying", "ADMIN", "admin", "<null>"}));
    rs.setIndex("parent_title");
    // Parent decides first: the four rows under Head come in title order (null, admin, Buying,
    // Sales), then the two under Sales (ADMIN, Zeta).
    EXPECT_EQ(walk(), QStringList({"<null>", "admin", "Buying", "Sales", "ADMIN", "Zeta"}));
}

TEST_F(HandleFixture, SeekComparisonsFindTheRightRow)
{
    rs.setIndex("title");
    struct Case
    {
        const char *op;
        const char *key;
        const char *expected;
    };
    // In title order the rows are null, admin, ADMIN, Buying, Sales, Zeta. The key need not be
    // stored: from C upwards the first title is Sales, and the last one not beyond Zz is Zeta.
    const Case cases[] = {
        {"=", "ADMIN", "admin"},                            // letter case ignored, first of the equal keys
        {">=", "admin", "admin"}, {">", "admin", "Buying"}, // past both equal keys
        {"<=", "admin", "ADMIN"},                           // the last of the equal keys
        {"<", "Buying", "ADMIN"}, {">=", "C", "Sales"},     {"<=", "Zz", "Zeta"},
    };
    for (const Case &c : cases) {
        rs.seek(c.op, QString(c.key));
        // A failed seek keeps the row of the case before, so the title is only worth comparing
        // once a match is certain.
        ASSERT_FALSE(rs.noMatch()) << c.op << c.key;
        EXPECT_EQ(rs.text("dept_title"), c.expected) << c.op << " " << c.key;
    }
}

TEST_F(HandleFixture, FailedSeekKeepsTheCurrentRow)
{
    rs.setIndex("title");
    rs.seek("=", QString("Sales"));
    // No title equals Zzz or sorts after it, so both seeks fail, and the handle has to stay on
    // Sales each time.
    for (const char *op : {"=", ">"}) {
        rs.seek(op, QString("Zzz"));
        EXPECT_TRUE(rs.noMatch());
        EXPECT_EQ(rs.text("dept_title"), "Sales");
    }
    rs.seek("<", QVariant()); // nothing sorts before a null
    EXPECT_TRUE(rs.noMatch());
}

TEST_F(HandleFixture, SeeksOnTwoKeyColumnsAndOnAPrefix)
{
    rs.setIndex("parent_title");
    // Both columns must match, ignoring case. Row 2, admin, has the title but stands under Head,
    // so the match is row 4, ADMIN under Sales.
    rs.seek("=", QVariantList{"sales", "admin"});
    ASSERT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.text("dept_title"), "ADMIN");
    // A key of one value compares the first column only and gives the first row of that group,
    // which is ADMIN since it sorts before Zeta.
    rs.seek("=", QVariantList{"Sales"});
    EXPECT_EQ(rs.text("dept_title"), "ADMIN");
    // Head with Sales is the last entry of the Head group, so the next key lies in the group of
    // the following parent.
    rs.seek(">", QVariantList{"Head", "Sales"});
    EXPECT_EQ(rs.text("dept_title"), "ADMIN");
    // More values than the index has columns is an error, not a failed match.
    EXPECT_THROW(rs.seek("=", QVariantList{"a", "b", "c"}), DbError);
}

TEST_F(HandleFixture, PrimaryKeyIndexRunsAndSeeksByRowKey)
{
    // The schema text declares no index of this name; the handle accepts it all the same and runs
    // by row key.
    rs.setIndex("PrimaryKey");
    EXPECT_EQ(walk(), QStringList({"Sales", "admin", "Zeta", "ADMIN", "Buying", "<null>"}));
    rs.seek("=", 3);
    EXPECT_EQ(rs.text("dept_title"), "Zeta");
    rs.seek(">", 3);
    EXPECT_EQ(rs.text("dept_title"), "ADMIN");
}

TEST_F(HandleFixture, EndsAndEmptyTable)
{
    rs.setIndex("title");
    rs.moveLast();
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    // With rows in the table only one end is true at a time. Both are true together only when the
    // table is empty, as checked further down.
    EXPECT_FALSE(rs.bof());
    EXPECT_THROW(rs.value("dept_title"), DbError);
    // One step past the last row is allowed and gives eof; a second step from there throws.
    EXPECT_THROW(rs.moveNext(), DbError);
    rs.movePrevious(); // from the end back onto the last row
    EXPECT_EQ(rs.text("dept_title"), "Zeta");
    rs.moveFirst();
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());

    db->exec("DELETE FROM departments");
    rs.moveFirst();
    EXPECT_TRUE(rs.bof());
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.recordCount(), 0);
}

TEST_F(HandleFixture, AddNewLeavesTheHandleWhereItStoodAndUpdateWritesFields)
{
    rs.setIndex("title");
    rs.seek("=", QString("Buying"));
    rs.addNew();
    rs.setValue("dept_title", "Audit");
    rs.setValue("budget", 1234.5678);
    rs.setValue("active", true);
    rs.setValue("opened", QDate(1999, 12, 31));
    rs.update();
    // Adding doesn't move the handle: it still stands on Buying, and the new row has to be sought
    // or reached through lastModified.
    EXPECT_EQ(rs.text("dept_title"), "Buying");
    EXPECT_EQ(rs.recordCount(), 7);
    rs.seek("=", QString("Audit"));
    ASSERT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.rowId(), rs.lastModified());
    EXPECT_DOUBLE_EQ(rs.value("budget").toDouble(), 1234.5678);
    // A yes/no field stores true as -1, so comparing the stored value with 1 would miss it.
    EXPECT_EQ(rs.value("active").toInt(), -1);
    EXPECT_EQ(rs.value("opened").toDate(), QDate(1999, 12, 31));
    EXPECT_EQ(rs.text("recstate"), "A");        // a new row is an added row
    EXPECT_FALSE(rs.value("Parent").isValid()); // a null field
    // Currency is stored as a whole number of ten-thousandths: 1234.5678 becomes 12345678. The
    // handle scales it back on reading, while plain SQL sees the stored integer.
    EXPECT_EQ(db->scalar("SELECT budget FROM departments WHERE dept_title='Audit'").toLongLong(), 12345678);

    rs.edit();
    rs.setValue("dept_title", "Audit & Risk");
    rs.update();
    // Unlike addNew, an edit leaves the handle on the row it wrote, even though the row's index
    // key has changed.
    EXPECT_EQ(rs.text("dept_title"), "Audit & Risk");
    rs.moveNext();
    EXPECT_EQ(rs.text("dept_title"), "Buying"); // walks on from the row's new key
}

TEST_F(HandleFixture, DeleteLeavesNoCurrentRowUntilAMove)
{
    rs.setIndex("title");
    rs.seek("=", QString("Buying"));
    rs.deleteCurrent();
    EXPECT_THROW(rs.value("dept_title"), DbError);
    // The deleted row's place in the index is remembered, so the move goes on from Buying to Sales
    // rather than starting over.
    rs.moveNext();
    EXPECT_EQ(rs.text("dept_title"), "Sales");
    EXPECT_EQ(rs.recordCount(), 5);
}

TEST_F(HandleFixture, WrongUseIsAClearError)
{
    EXPECT_THROW(rs.setIndex("nosuch"), DbError);
    EXPECT_THROW(rs.value("nosuch"), DbError);
    EXPECT_THROW(rs.setValue("dept_title", "x"), DbError); // no AddNew or Edit
    rs.addNew();
    // A value that doesn't fit the field's type is refused when it is set, before update is
    // reached.
    EXPECT_THROW(rs.setValue("budget", "lots"), DbError);
    // A handle without a table definition can be constructed and asked whether it is open; moving
    // it throws.
    RecordHandle missing(db.get(), nullptr);
    EXPECT_FALSE(missing.isOpen());
    EXPECT_THROW(missing.moveFirst(), DbError);
}

TEST_F(HandleFixture, AChangeByAnotherConnectionMakesUpdateFailWithoutOverwriting)
{
    rs.setIndex("title");
    rs.seek("=", QString("Zeta"));
    rs.edit();
    rs.setValue("Parent", "Mine");

    // The second connection writes between edit and update, so the row in the file no longer
    // matches what the handle read.
    Database other(db->path(), Database::OpenMode::ReadWrite);
    other.exec("UPDATE departments SET Parent='Theirs' WHERE dept_title='Zeta'");

    try {
        rs.update();
        FAIL() << "update should have failed";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Conflict);
    }
    EXPECT_EQ(db->scalar("SELECT Parent FROM departments WHERE dept_title='Zeta'").toString(), "Theirs");

    // A row deleted by the other copy cannot be edited either.
    rs.seek("=", QString("Sales"));
    // The seek found the row while it still existed; edit has to notice that it has since gone.
    other.exec("DELETE FROM departments WHERE dept_title='Sales'");
    EXPECT_THROW(rs.edit(), DbError);
}

TEST_F(HandleFixture, SeesChangesMadeThroughOtherStatementsOnTheSameConnection)
{
    rs.setIndex("title");
    rs.moveFirst();
    rs.moveNext(); // reads ahead
    // The handle stands on admin, row 2, with ADMIN, row 4, next in order. Rows fetched early must
    // not be served stale: the new Parent has to show, and the next move has to skip the deleted
    // row and reach Buying.
    db->exec("DELETE FROM departments WHERE dept_title='ADMIN'");
    db->exec("UPDATE departments SET Parent='Moved' WHERE dept_title='admin'");
    EXPECT_EQ(rs.text("Parent"), "Moved");
    rs.moveNext();
    EXPECT_EQ(rs.text("dept_title"), "Buying");
}

TEST(Database, TransactionsNestAndRollBack)
{
    test::TestFolder folder;
    Database db(folder.filePath("t.mdb"), Database::OpenMode::Create);
    db.exec("CREATE TABLE t (v INTEGER)");
    {
        // A transaction that goes out of scope without commit is rolled back. The inner one takes
        // only its own insert with it, so 1 and 3 remain when the outer one commits.
        Database::Transaction outer(db);
        db.exec("INSERT INTO t VALUES (1)");
        {
            Database::Transaction inner(db);
            db.exec("INSERT INTO t VALUES (2)");
        } // rolled back
        db.exec("INSERT INTO t VALUES (3)");
        outer.commit();
    }
    EXPECT_EQ(db.scalar("SELECT group_concat(v) FROM t").toString(), "1,3");
    {
        Database::Transaction t(db);
        db.exec("INSERT INTO t VALUES (4)");
    }
    EXPECT_EQ(db.scalar("SELECT count(*) FROM t").toInt(), 2);
    // The depth must return to zero after a rollback as after a commit, or a later transaction
    // would be taken for a nested one.
    EXPECT_EQ(db.transactionDepth(), 0);
}

TEST(Database, RefusesAFileThatIsNotADatabase)
{
    test::TestFolder folder;
    QFile f(folder.filePath("junk.mdb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A full 4096 bytes of the letter x hold no database header, so the file is refused for its
    // content and not for being empty.
    f.write(QByteArray(4096, 'x'));
    f.close();
    try {
        Database db(f.fileName(), Database::OpenMode::ReadWrite);
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::NotADatabase);
    }
    // ReadWrite opens an existing file only; a missing one is an error, and Create is the mode
    // that makes one.
    EXPECT_THROW(Database(folder.filePath("missing.mdb"), Database::OpenMode::ReadWrite), DbError);
    EXPECT_EQ(QFileInfo(f.fileName()).size(), 4096);
}

TEST_F(HandleFixture, AnEqualSeekPrefersARowNotMarkedWhenAsked)
{
    db->exec("INSERT INTO departments (dept_title, Parent, recstate) VALUES ('Stores', 'Head', 'D')");
    db->exec("INSERT INTO departments (dept_title, Parent, recstate) VALUES ('stores', 'Head', 'A')");
    // Taken straight after the second insert, so it is the key of the row marked A. The two titles
    // differ only in case and are equal in the index, where the row marked D comes first because
    // it was inserted first.
    const qint64 live = db->scalar("SELECT last_insert_rowid()").toLongLong();
    rs.setIndex("title");
    rs.seek("=", "Stores");
    EXPECT_EQ(rs.text("recstate"), "D"); // by default: the first in index order
    // The preference affects only which of several equal rows an = seek picks.
    rs.preferRowsNotMarked("recstate", "D");
    rs.seek("=", "Stores");
    EXPECT_EQ(rs.rowId(), live);
    // The order of the index itself is unchanged: the marked row still comes first.
    rs.seek(">=", "Stores");
    EXPECT_EQ(rs.text("recstate"), "D");
    rs.moveNext();
    EXPECT_EQ(rs.rowId(), live);
}

// After reads through a handle, also one that failed, another connection takes the write lock at
// once: no statement keeps its read lock between user actions.
TEST_F(HandleFixture, ReadsLeaveNoLockBehind)
{
    rs.setIndex("title");
    rs.moveFirst();
    rs.moveNext();
    rs.seek("=", "Sales");
    rs.moveLast();
    EXPECT_THROW(db->scalar("SELECT no_such_column FROM departments"), DbError);
    const int before = Database::busyTimeout();
    // The zero timeout is in force while the second connection opens, so that a lock in its way
    // makes it fail at once instead of being waited out.
    Database::setBusyTimeout(0);
    Database other(folder.filePath("m.mdb"), Database::OpenMode::ReadWrite);
    Database::setBusyTimeout(before);
    EXPECT_NO_THROW(other.exec("BEGIN EXCLUSIVE"));
    other.exec("ROLLBACK");
    // A save that meets the busy file says so in plain words.
    rs.edit();
    rs.setValue("Parent", "Elsewhere");
    // The lock is taken after edit has read the row, so update is the only step that meets it.
    other.exec("BEGIN EXCLUSIVE");
    try {
        rs.update();
        ADD_FAILURE() << "saved through an exclusive lock";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Busy);
        EXPECT_TRUE(e.message().contains("busy")) << e.message().toStdString();
    }
    other.exec("ROLLBACK");
}

// A handle stands on its table's first row from the open on, though it reads nothing before its
// first use; whatever is asked first answers as if it had read the row at the open.
TEST_F(HandleFixture, AFreshHandleAnswersFromItsFirstRowWhateverIsAskedFirst)
{
    const TableDef *table = &schema.tables.first();
    const QList<std::pair<const char *, std::function<QString(RecordHandle &)>>> firstUses = {
        {"value", [](RecordHandle &h) { return h.text("dept_title"); }},
        {"moveNext",
         [](RecordHandle &h) {
             h.moveNext();
             return h.text("dept_title");
         }},
        {"setIndex keeps the row",
         [](RecordHandle &h) {
             h.setIndex("title");
             return h.text("dept_title");
         }},
        {"setIndex then moveNext",
         [](RecordHandle &h) {
             h.setIndex("title");
             h.moveNext();
             return h.text("dept_title");
         }},
        {"edit",
         [](RecordHandle &h) {
             h.edit();
             h.setValue("Parent", "Top");
             h.update();
             return h.text("Parent");
         }},
        {"ends",
         [](RecordHandle &h) {
             return QString("%1%2%3").arg(int(h.bof())).arg(int(h.eof())).arg(int(h.hasCurrentRow()));
         }},
    };
    // Matched to firstUses by position. From Sales, moveNext gives admin in row order but Zeta
    // once the title index is set. The last entry, 001, means neither bof nor eof, and a current
    // row.
    const QStringList expected = {"Sales", "admin", "Sales", "Zeta", "Top", "001"};
    for (int i = 0; i < firstUses.size(); ++i) {
        // A new handle for each entry, since any earlier use would already have loaded the first
        // row.
        RecordHandle fresh(db.get(), table);
        EXPECT_EQ(firstUses.at(i).second(fresh), expected.at(i)) << firstUses.at(i).first;
    }
    // The edit made without a prior move must have written the first row and no other.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM departments WHERE Parent = 'Top'").toInt(), 1);

    // A row preference given before the first use is kept.
    db->exec("INSERT INTO departments (dept_title, Parent, recstate) VALUES ('Stores', 'Head', 'D')");
    db->exec("INSERT INTO departments (dept_title, Parent, recstate) VALUES ('stores', 'Head', 'A')");
    RecordHandle preferring(db.get(), table);
    preferring.preferRowsNotMarked("recstate", "D");
    preferring.setIndex("title");
    preferring.seek("=", "Stores");
    EXPECT_EQ(preferring.text("recstate"), "A");

    // A table the file lacks leaves the handle closed, whenever it is first asked.
    SchemaDef other = parseSchema("table absent rsAbsent\nfield name text(10)\n");
    RecordHandle absent(db.get(), &other.tables.first());
    EXPECT_FALSE(absent.isOpen());
    EXPECT_THROW(absent.moveFirst(), DbError);
}

// Columns read once stand until the schema changes for good: a column another connection adds is
// seen, one added in a transaction that is rolled back is not.
TEST(Database, ColumnsFollowCommittedSchemaChangesOnly)
{
    test::TestFolder folder;
    const QString path = folder.filePath("c.mdb");
    Database db(path, Database::OpenMode::Create);
    db.exec("CREATE TABLE t (a INTEGER)");
    EXPECT_EQ(db.columns("t"), QStringList({"a"}));
    {
        Database other(path, Database::OpenMode::ReadWrite);
        other.exec("ALTER TABLE t ADD COLUMN b TEXT");
    }
    // The other connection's column is picked up without reopening, and the table name is matched
    // ignoring case.
    EXPECT_EQ(db.columns("T"), QStringList({"a", "b"}));
    {
        Database::Transaction t(db);
        db.exec("ALTER TABLE t ADD COLUMN c TEXT");
        // Inside the transaction its own new column is visible, but this list must not outlive the
        // rollback.
        EXPECT_EQ(db.columns("t"), QStringList({"a", "b", "c"}));
    } // rolled back
    EXPECT_EQ(db.columns("t"), QStringList({"a", "b"}));
    // A further change after the rollback shows that c has not lingered: d follows b directly.
    db.exec("ALTER TABLE t ADD COLUMN d TEXT");
    EXPECT_EQ(db.columns("t"), QStringList({"a", "b", "d"}));
    EXPECT_TRUE(db.columns("missing").isEmpty());
}
