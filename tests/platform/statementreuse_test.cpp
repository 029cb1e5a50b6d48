/*
 * Checks on a real database file that a failed statement can run again, and how read scopes and
 * transactions nest. Depth shows what is open on one connection; a second connection shows what
 * was committed.
 */
#include "platform/database.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

using namespace zerv;

TEST(DatabaseStatements, AFailedStatementRunsAgainOnceTheCauseIsGone)
{
    test::TestFolder folder;
    Database db(folder.filePath("t.mdb"), Database::OpenMode::Create);
    db.exec("CREATE TABLE t (name TEXT)");
    db.exec("INSERT INTO t VALUES ('a')");
    // The trigger makes the update fail while it runs, not when it is prepared, so the same SQL
    // text can succeed later.
    db.exec("CREATE TRIGGER refuse BEFORE UPDATE ON t BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(db.exec("UPDATE t SET name = ?", {"b"}), DbError);
    db.exec("DROP TRIGGER refuse");
    EXPECT_EQ(db.exec("UPDATE t SET name = ?", {"b"}), 1);
    EXPECT_EQ(db.scalar("SELECT name FROM t"), "b");
}

// A drawing's reads share one read transaction; one begun inside it is its savepoint, and inside a
// transaction the scope adds nothing.
TEST(DatabaseStatements, AReadScopeHoldsOneTransactionAndAddsNothingInsideOne)
{
    test::TestFolder folder;
    const QString path = folder.filePath("t.mdb");
    Database db(path, Database::OpenMode::Create);
    db.exec("CREATE TABLE t (name TEXT)");
    db.exec("INSERT INTO t VALUES ('a')");
    {
        Database::ReadScope reading(db);
        EXPECT_EQ(db.transactionDepth(), 1);
        EXPECT_EQ(db.scalar("SELECT count(*) FROM t").toInt(), 1);
        Database::Transaction t(db);
        db.exec("INSERT INTO t VALUES ('b')");
        t.commit();
    }
    EXPECT_EQ(db.transactionDepth(), 0);
    // A connection of its own sees only committed rows: 2 proves that b was kept when the scope
    // ended.
    Database other(path, Database::OpenMode::ReadWrite);
    EXPECT_EQ(other.scalar("SELECT count(*) FROM t").toInt(), 2);

    {
        Database::Transaction t(db);
        {
            Database::ReadScope reading(db);
            EXPECT_EQ(db.transactionDepth(), 1);
        }
        // The scope's end must leave the outer transaction open. Had it closed it, this insert
        // would stand alone, the rollback could not undo it and the count would be 3.
        db.exec("INSERT INTO t VALUES ('c')");
        t.rollback();
    }
    EXPECT_EQ(db.transactionDepth(), 0);
    EXPECT_EQ(other.scalar("SELECT count(*) FROM t").toInt(), 2);
}
