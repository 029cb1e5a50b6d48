#pragma once

#include <QtGlobal>

namespace zerv {

class Database;

// The page cache every connection keeps: enough for everyday transactions.
constexpr qint64 kUsualCacheKiB = 32768;
// The most a RoomyCache lets one connection take.
constexpr qint64 kRoomyCacheMiB = 1024;

// For one transaction that changes a large part of the file (a save that renames thousands of
// records), begun inside the scope: the connection's page cache may grow to hold the whole file,
// up to kRoomyCacheMiB, so that changed pages are not spilled to the file and written again before
// the commit, and statement journals are kept in memory. Pages are taken only as they are read;
// the usual cache, and the memory, come back at the scope's end, once the cache has taken more than
// the usual; a transaction that did not keeps its pages cached, as on any connection.
class RoomyCache
{
public:
    explicit RoomyCache(Database &db);
    ~RoomyCache();
    RoomyCache(const RoomyCache &) = delete;
    RoomyCache &operator=(const RoomyCache &) = delete;

private:
    Database &m_db;
    bool m_grown = false;
    bool m_inMemory = false;
};

} // namespace zerv
