#pragma once

#include <QString>

#include <functional>

namespace zerv {

// How an open waits while another copy of the program holds the model alone (a roll back, a
// compaction), or another program keeps its file busy: the program installs a window that says
// why, asks for the lock now and then and lets the user open the model read-only or give up. With
// none installed an open does not wait: a model held alone opens read-only, a busy one not at all,
// and the user is told why.
class LockWait
{
public:
    enum class Outcome { LockHad, ReadOnly, Cancelled };

    virtual ~LockWait() = default;
    // Says why (text) and calls tryLock now and then until it answers true (LockHad) or the user
    // chooses to open the model read-only (where readOnlyOffered: it can be read now) or not at all.
    virtual Outcome wait(const QString &title, const QString &text, const std::function<bool()> &tryLock,
                         bool readOnlyOffered)
        = 0;

    // The installed wait, or nullptr.
    static LockWait *installed();
    // nullptr takes it away. Does not take ownership.
    static void install(LockWait *wait);
};

} // namespace zerv
