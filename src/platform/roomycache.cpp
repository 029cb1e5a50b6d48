#include "platform/roomycache.h"

#include "platform/database.h"
#include "platform/freedmemory.h"

#include <QFileInfo>

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include <algorithm>

namespace zerv {

RoomyCache::RoomyCache(Database &db)
    : m_db(db)
{
    const qint64 fileKiB = QFileInfo(db.path()).size() / 1024;
    const qint64 kib = std::min(fileKiB + fileKiB / 8, kRoomyCacheMiB * 1024);
    if (db.isReadOnly() || kib <= kUsualCacheKiB)
        return;
    try {
        db.exec(QString("PRAGMA cache_size=-%1").arg(kib));
        m_grown = true;
        // The journals of single statements stay in memory too, rather than in files written page
        // by page. Outside a transaction only: the change drops temporary tables.
        if (db.transactionDepth() == 0) {
            db.exec("PRAGMA temp_store=MEMORY");
            m_inMemory = true;
        }
    } catch (const DbError &) {
    }
}

namespace {

qint64 cachedKiB(Database &db)
{
    int used = 0;
    int highest = 0;
    sqlite3_db_status(db.sql().getHandle(), SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0);
    return used / 1024;
}

} // namespace

RoomyCache::~RoomyCache()
{
    // A transaction that took no more than the usual cache leaves the connection as any other
    // does, its pages at hand for the next one: the memory is what the program always holds.
    const bool tookRoom = m_grown && cachedKiB(m_db) > kUsualCacheKiB;
    try {
        if (m_grown)
            m_db.exec(QString("PRAGMA cache_size=-%1").arg(kUsualCacheKiB));
        if (m_inMemory && m_db.transactionDepth() == 0)
            m_db.exec("PRAGMA temp_store=DEFAULT");
    } catch (...) {
    }
    // The pages the transaction took are freed as the cache shrinks; kept by the heap, the program
    // would go on holding what the save held at its height.
    if (tookRoom)
        giveBackFreedMemory(&m_db);
}

} // namespace zerv
