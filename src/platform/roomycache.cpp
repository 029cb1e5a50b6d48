#include "platform/roomycache.h"

#include "platform/database.h"

#include <QFileInfo>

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
    } catch (const DbError &) {
    }
}

RoomyCache::~RoomyCache()
{
    if (!m_grown)
        return;
    try {
        m_db.exec(QString("PRAGMA cache_size=-%1").arg(kUsualCacheKiB));
    } catch (...) {
    }
}

} // namespace zerv
