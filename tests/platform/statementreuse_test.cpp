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
    db.exec("CREATE TRIGGER refuse BEFORE UPDATE ON t BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(db.exec("UPDATE t SET name = ?", {"b"}), DbError);
    db.exec("DROP TRIGGER refuse");
    EXPECT_EQ(db.exec("UPDATE t SET name = ?", {"b"}), 1);
    EXPECT_EQ(db.scalar("SELECT name FROM t"), "b");
}
