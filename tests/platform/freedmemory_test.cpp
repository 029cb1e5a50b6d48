#include "platform/freedmemory.h"
#include "platform/database.h"
#include "platform/roomycache.h"
#include "support/testsupport.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace zerv;

namespace {

int cachedBytes(Database &db)
{
    int used = 0;
    int highest = 0;
    sqlite3_db_status(db.sql().getHandle(), SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0);
    return used;
}

} // namespace

// A finished action's reads leave their pages in the connection's cache; given back, the cache
// holds none of them, and the connection reads on as before.
TEST(FreedMemory, TheConnectionGivesBackThePagesItCached)
{
    test::TestFolder folder;
    Database db(folder.filePath("t.mdb"), Database::OpenMode::Create);
    db.exec("CREATE TABLE t (name TEXT)");
    db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
            "INSERT INTO t SELECT printf('%0500d', i) FROM n");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM t WHERE name LIKE '%7'").toInt(), 200);
    const int cached = cachedBytes(db);
    EXPECT_GT(cached, 1000 * 1024);

    giveBackFreedMemory(&db);
    EXPECT_LT(cachedBytes(db), cached / 10);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM t WHERE name LIKE '%7'").toInt(), 200);
}

// A transaction that grew the cache over most of the file leaves none of those pages held once
// it is over: the program goes back to what it held before it.
TEST(FreedMemory, ARoomyCacheGivesBackItsPagesAtItsEnd)
{
    test::TestFolder folder;
    Database db(folder.filePath("t.mdb"), Database::OpenMode::Create);
    db.exec("CREATE TABLE t (name TEXT)");
    db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
            "INSERT INTO t SELECT printf('%01000d', i) FROM n");
    int cached = 0;
    {
        RoomyCache roomy(db);
        Database::Transaction transaction(db);
        db.exec("UPDATE t SET name = name || 'x'");
        transaction.commit();
        cached = cachedBytes(db);
        EXPECT_GT(cached, int(kUsualCacheKiB) * 1024);
    }
    EXPECT_LT(cachedBytes(db), cached / 10);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM t WHERE name LIKE '%7x'").toInt(), 4000);
}

// A transaction that needed no more room than the usual cache keeps the pages it read, as any
// other transaction does: the next one finds them at hand, and the program holds no more than usual.
TEST(FreedMemory, ARoomyCacheThatTookNoRoomKeepsItsPages)
{
    test::TestFolder folder;
    Database db(folder.filePath("t.mdb"), Database::OpenMode::Create);
    db.exec("CREATE TABLE t (name TEXT)");
    db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
            "INSERT INTO t SELECT printf('%01000d', i) FROM n");
    giveBackFreedMemory(&db);
    int cached = 0;
    {
        RoomyCache roomy(db);
        Database::Transaction transaction(db);
        EXPECT_EQ(db.scalar("SELECT count(*) FROM t WHERE rowid <= 2000 AND name LIKE '%7'").toInt(), 200);
        db.exec("UPDATE t SET name = name || 'x' WHERE rowid <= 100");
        transaction.commit();
        cached = cachedBytes(db);
        EXPECT_GT(cached, 1000 * 1024);
        EXPECT_LT(cached, int(kUsualCacheKiB) * 1024);
    }
    EXPECT_EQ(cachedBytes(db), cached);
}
