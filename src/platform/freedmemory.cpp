#include "platform/freedmemory.h"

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

} // namespace zerv
