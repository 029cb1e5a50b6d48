#include "platform/freedmemory.h"

#include "platform/database.h"

#include <QCoreApplication>
#include <QTimer>

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zerv {

void keepFreedMemory()
{
#if defined(__GLIBC__)
    // Blocks up to 32 MB (the most glibc takes) come from the heap, and the heap is cut back
    // only once 64 MB of it lie free.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

static void trimHeap()
{
#if defined(__GLIBC__)
    // Also the free pages inside the heap, which a block still in use above them pins.
    malloc_trim(0);
#endif
}

void releaseCachedPages(Database &connection)
{
    sqlite3_db_release_memory(connection.sql().getHandle());
}

void giveBackFreedMemory(Database *connection)
{
    if (connection)
        releaseCachedPages(*connection);
    if (!QCoreApplication::instance()) {
        trimHeap();
        return;
    }
    static bool pending = false;
    if (pending)
        return;
    pending = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        pending = false;
        trimHeap();
    });
}

} // namespace zerv
