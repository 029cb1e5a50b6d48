/*
 * Lays a SQLite file system (VFS) over the default one, passing calls on to it while charging file
 * growth to a shared allowance. The constructor sets the allowance and makes the layer the
 * default, so connections opened afterwards go through it; the destructor lifts the limit and
 * restores the real default. The allowance is one plain global for every file, so only one
 * FullDisk should live at a time.
 */
#include "support/fulldisk.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <limits>

namespace zerv::test {

namespace {

// Doubles as the mark for "do not count": while g_room equals it, growth and freed space leave it
// unchanged.
constexpr sqlite3_int64 kUnlimited = std::numeric_limits<sqlite3_int64>::max();

sqlite3_vfs *g_real = nullptr;
sqlite3_int64 g_room = kUnlimited;

// The layer's file: the real file's own state follows it in the same allocation.
struct LayerFile
{
    // Must stay the first member: SQLite knows the file by this address, and layer() casts it back
    // to the whole.
    sqlite3_file base;
    bool deleteOnClose;
    sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

LayerFile *layer(sqlite3_file *f)
{
    return reinterpret_cast<LayerFile *>(f);
}

// A size that cannot be read counts as 0, so a write to such a file is charged up to its end
// offset.
sqlite3_int64 sizeOf(sqlite3_file *real)
{
    sqlite3_int64 size = 0;
    return real->pMethods->xFileSize(real, &size) == SQLITE_OK ? size : 0;
}

// Adding to the unlimited mark would overflow it and lose its meaning, so it is left alone.
void giveBack(sqlite3_int64 bytes)
{
    if (g_room != kUnlimited)
        g_room += bytes;
}

// A delete-on-close file vanishes here without a call to xDelete, so its space is given back now,
// measured while it is still open.
int xClose(sqlite3_file *f)
{
    sqlite3_file *real = layer(f)->real();
    if (layer(f)->deleteOnClose)
        giveBack(sizeOf(real));
    return real->pMethods->xClose(real);
}
int xRead(sqlite3_file *f, void *buf, int amount, sqlite3_int64 offset)
{
    return layer(f)->real()->pMethods->xRead(layer(f)->real(), buf, amount, offset);
}
// Only growth past the present end is charged: on a 4096-byte file, 4096 bytes at offset 0 cost
// nothing, at offset 4096 they cost 4096. A write that does not fit is refused whole, before the
// real file is touched.
int xWrite(sqlite3_file *f, const void *buf, int amount, sqlite3_int64 offset)
{
    sqlite3_file *real = layer(f)->real();
    const sqlite3_int64 grows = offset + amount - sizeOf(real);
    if (grows > 0 && g_room != kUnlimited) {
        if (grows > g_room)
            return SQLITE_FULL;
        g_room -= grows;
    }
    return real->pMethods->xWrite(real, buf, amount, offset);
}
// The old size is taken first, as it is gone after the cut; space is credited only when the cut
// succeeded.
int xTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    sqlite3_file *real = layer(f)->real();
    const sqlite3_int64 before = sizeOf(real);
    const int rc = real->pMethods->xTruncate(real, size);
    if (rc == SQLITE_OK && size < before)
        giveBack(before - size);
    return rc;
}
int xSync(sqlite3_file *f, int flags)
{
    return layer(f)->real()->pMethods->xSync(layer(f)->real(), flags);
}
int xFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return layer(f)->real()->pMethods->xFileSize(layer(f)->real(), size);
}
int xLock(sqlite3_file *f, int level)
{
    return layer(f)->real()->pMethods->xLock(layer(f)->real(), level);
}
int xUnlock(sqlite3_file *f, int level)
{
    return layer(f)->real()->pMethods->xUnlock(layer(f)->real(), level);
}
int xCheckReservedLock(sqlite3_file *f, int *out)
{
    return layer(f)->real()->pMethods->xCheckReservedLock(layer(f)->real(), out);
}
int xFileControl(sqlite3_file *f, int op, void *arg)
{
    return layer(f)->real()->pMethods->xFileControl(layer(f)->real(), op, arg);
}
int xSectorSize(sqlite3_file *f)
{
    return layer(f)->real()->pMethods->xSectorSize(layer(f)->real());
}
int xDeviceCharacteristics(sqlite3_file *f)
{
    return layer(f)->real()->pMethods->xDeviceCharacteristics(layer(f)->real());
}
int xShmMap(sqlite3_file *f, int page, int size, int extend, void volatile **out)
{
    return layer(f)->real()->pMethods->xShmMap(layer(f)->real(), page, size, extend, out);
}
int xShmLock(sqlite3_file *f, int offset, int n, int flags)
{
    return layer(f)->real()->pMethods->xShmLock(layer(f)->real(), offset, n, flags);
}
void xShmBarrier(sqlite3_file *f)
{
    layer(f)->real()->pMethods->xShmBarrier(layer(f)->real());
}
int xShmUnmap(sqlite3_file *f, int deleteFlag)
{
    return layer(f)->real()->pMethods->xShmUnmap(layer(f)->real(), deleteFlag);
}

// Memory mapping would write past the layer: offered as not available.
const sqlite3_io_methods kMethods = {
    2,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    nullptr,
    nullptr,
};

// SQLite closes a file whenever its pMethods is set, even after a failed open. The layer therefore
// starts with null and sets its own table only if the real file set one, so closing reaches the
// real file exactly when it must.
int xOpen(sqlite3_vfs *, const char *name, sqlite3_file *f, int flags, int *outFlags)
{
    LayerFile *file = layer(f);
    file->base.pMethods = nullptr;
    file->deleteOnClose = (flags & SQLITE_OPEN_DELETEONCLOSE) != 0;
    const int rc = g_real->xOpen(g_real, name, file->real(), flags, outFlags);
    if (file->real()->pMethods)
        file->base.pMethods = &kMethods;
    return rc;
}
// The size is taken before the delete, and credited only if the file was there and is now gone.
int xDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    struct stat st = {};
    const bool had = ::stat(name, &st) == 0;
    const int rc = g_real->xDelete(g_real, name, syncDir);
    if (rc == SQLITE_OK && had)
        giveBack(st.st_size);
    return rc;
}
int xAccess(sqlite3_vfs *, const char *name, int flags, int *out)
{
    return g_real->xAccess(g_real, name, flags, out);
}
int xFullPathname(sqlite3_vfs *, const char *name, int size, char *out)
{
    return g_real->xFullPathname(g_real, name, size, out);
}
void *xDlOpen(sqlite3_vfs *, const char *name)
{
    return g_real->xDlOpen(g_real, name);
}
void xDlError(sqlite3_vfs *, int size, char *out)
{
    g_real->xDlError(g_real, size, out);
}
void (*xDlSym(sqlite3_vfs *, void *handle, const char *symbol))(void)
{
    return g_real->xDlSym(g_real, handle, symbol);
}
void xDlClose(sqlite3_vfs *, void *handle)
{
    g_real->xDlClose(g_real, handle);
}
int xRandomness(sqlite3_vfs *, int size, char *out)
{
    return g_real->xRandomness(g_real, size, out);
}
int xSleep(sqlite3_vfs *, int micro)
{
    return g_real->xSleep(g_real, micro);
}
int xCurrentTime(sqlite3_vfs *, double *out)
{
    return g_real->xCurrentTime(g_real, out);
}
int xGetLastError(sqlite3_vfs *, int size, char *out)
{
    return g_real->xGetLastError ? g_real->xGetLastError(g_real, size, out) : 0;
}
int xCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *out)
{
    return g_real->xCurrentTimeInt64(g_real, out);
}

sqlite3_vfs &layerVfs()
{
    static sqlite3_vfs vfs = [] {
        // Looked up before the layer is registered; afterwards the default could be the layer
        // itself, and its calls would never end.
        g_real = sqlite3_vfs_find(nullptr);
        sqlite3_vfs v = {};
        v.iVersion = 2;
        // SQLite allocates this many bytes per file, so it must cover the layer's part and the
        // real file's state behind it.
        v.szOsFile = int(sizeof(LayerFile)) + g_real->szOsFile;
        v.mxPathname = g_real->mxPathname;
        v.zName = "fulldisk";
        v.xOpen = xOpen;
        v.xDelete = xDelete;
        v.xAccess = xAccess;
        v.xFullPathname = xFullPathname;
        v.xDlOpen = xDlOpen;
        v.xDlError = xDlError;
        v.xDlSym = xDlSym;
        v.xDlClose = xDlClose;
        v.xRandomness = xRandomness;
        v.xSleep = xSleep;
        v.xCurrentTime = xCurrentTime;
        v.xGetLastError = xGetLastError;
        v.xCurrentTimeInt64 = xCurrentTimeInt64;
        return v;
    }();
    return vfs;
}

} // namespace

// layerVfs() comes first because it fills g_real, which the callbacks need. The 1 makes the layer
// the default for connections that name no VFS.
FullDisk::FullDisk(qint64 room)
{
    sqlite3_vfs &vfs = layerVfs();
    g_room = room;
    sqlite3_vfs_register(&vfs, 1);
}

// The layer stays registered and its static object lives on, since connections opened through it
// still use its methods.
FullDisk::~FullDisk()
{
    g_room = kUnlimited;
    sqlite3_vfs_register(g_real, 1);
}

} // namespace zerv::test
