#pragma once

#include <QString>

namespace zerv {

// Tells the copies of the program that hold one model file apart from the one that wants it
// alone. Every copy holds a shared lock on a lock file beside the model ("zerv_x.ldb" for
// "zerv_x.mdb") while the model is open; compaction needs the exclusive lock. The locks are
// open-file-description locks, so two connections in one process count as two holders, and they
// vanish with the process however it ends. The last holder removes the lock file.
//
// A model reached through a symbolic link, or by another spelling of its path, is one file: every
// lock and every question goes by the file's canonical path, so its lock file is the one beside
// the real file. A model reached by another name of the file itself (a second hard link, a bind
// mount) is one file too: each holder also locks a byte of the model file, far past the bytes the
// database engine locks, in the same mode as the lock file, so the hold is on the file whatever it
// is called.
class ModelFileLock
{
public:
    enum class Mode { Shared, Exclusive };
    // Why the last acquire() failed: another holder keeps the lock out (a copy that holds the
    // model alone, for a shared lock), or there is no lock to ask (the lock file cannot be made or
    // opened, or its folder takes no locks).
    enum class Refusal { None, Held, NoLockFile };

    ModelFileLock() = default;
    ~ModelFileLock();
    ModelFileLock(const ModelFileLock &) = delete;
    ModelFileLock &operator=(const ModelFileLock &) = delete;
    ModelFileLock(ModelFileLock &&other) noexcept;
    ModelFileLock &operator=(ModelFileLock &&other) noexcept;

    // The canonical path of the model file (its absolute path while it does not exist).
    static QString canonicalModelFile(const QString &modelPath);
    // The lock file beside the canonical model file.
    static QString lockFilePath(const QString &modelPath);

    // Never waits: false when the lock cannot be had now; refusal() says why. Whoever waits for
    // it asks again now and then.
    bool acquire(const QString &modelPath, Mode mode);
    Refusal refusal() const { return m_refusal; }
    void release();
    bool isHeld() const { return m_fd >= 0; }
    Mode mode() const { return m_mode; }

    // True when any holder has the model open; a lock held through another ModelFileLock of this
    // process counts too.
    static bool heldByOthers(const QString &modelPath);
    // True when a holder other than this lock has the model open (another copy of the program,
    // or another lock of this process); false when this lock is not held.
    bool othersHold() const;
    // Makes this holder's shared lock exclusive, for work that replaces the whole file under the
    // copies that have it open: succeeds only while no other holder has the model open, and
    // copies opening it meanwhile wait as for a compaction. shareAgain() ends it.
    bool holdAlone();
    void shareAgain();

private:
    bool lockBoth(short type);

    int m_fd = -1;
    int m_modelFd = -1; // the model file itself; none while there is no file
    Mode m_mode = Mode::Shared;
    bool m_madeAlone = false;
    Refusal m_refusal = Refusal::None;
    QString m_lockPath;
};

} // namespace zerv
