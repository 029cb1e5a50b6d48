/*
 * Holds one program-wide LockWait pointer, null until installed; installing another replaces it
 * without deleting it.
 */
#include "platform/lockwait.h"

namespace zerv {

namespace {

LockWait *&current()
{
    static LockWait *wait = nullptr;
    return wait;
}

} // namespace

LockWait *LockWait::installed()
{
    return current();
}

void LockWait::install(LockWait *wait)
{
    current() = wait;
}

} // namespace zerv
