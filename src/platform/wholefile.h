#pragma once

#include <QString>

#include <functional>

class QPrinter;

namespace zerv {

// A lock that marks a file as being written by a running copy of the program. create() makes the
// file anew (never over an existing one) and holds an exclusive lock on it while the object lives;
// the lock goes with the process however it ends, so a file whose lock is free is one that nobody
// is writing any more. The lock is an open-file-description lock of its own kind: it does not
// disturb the database engine's locks on the same file, as long as the file is closed here only
// after the engine has closed it.
class WriteLock
{
public:
    WriteLock() = default;
    ~WriteLock();
    WriteLock(const WriteLock &) = delete;
    WriteLock &operator=(const WriteLock &) = delete;

    // False when the file exists already or cannot be made; error() then says why.
    bool create(const QString &path);
    void release();
    bool isHeld() const { return m_fd >= 0; }
    int descriptor() const { return m_fd; }
    QString error() const { return m_error; }
    // The system's error number of the last failed create (EEXIST: the file exists).
    int errorNumber() const { return m_errno; }

    // True when a WriteLock, of this process or another, holds the file.
    static bool isHeldOn(const QString &path);

private:
    int m_fd = -1;
    int m_errno = 0;
    QString m_error;
};

// A file written for the user appears under its name only when it is complete. The content is
// written under a private name beside it ("." + name + ".writing" + process id + "-" + number),
// locked while it is written and noted in the settings folder; commit() moves it into place over
// the old file. A write that fails or is killed leaves the old file as it was, and the next start of
// the program removes what a killed write left (removeLeftovers).
class WholeFile
{
public:
    explicit WholeFile(const QString &target);
    // A file not committed goes.
    ~WholeFile();
    WholeFile(const WholeFile &) = delete;
    WholeFile &operator=(const WholeFile &) = delete;

    // Whether the private file could be made; error() says why not.
    bool isOpen() const { return m_lock.isHeld(); }
    QString target() const { return m_target; }
    QString privatePath() const { return m_private; }
    QString error() const { return m_error; }

    // Moves the written file into place. False when it is empty or cannot be moved: the old file
    // then stands as it was and error() says why.
    bool commit();
    // Whether the disk the file is written to has no room left.
    bool diskIsFull() const;

    // Whether a file name is one WholeFile writes under.
    static bool isPrivateName(const QString &fileName);
    // Removes the private files that killed writes left, as the notes name them; a file a running
    // copy is still writing stays.
    static void removeLeftovers();
    // The folder of the notes.
    static QString notesFolder();

private:
    void discard();

    QString m_target;
    QString m_private;
    QString m_note;
    QString m_error;
    WriteLock m_lock;
    bool m_committed = false;
};

// Runs print on the printer; when the printer writes a PDF file, the file is written whole: under a
// private name, moved into place once print has succeeded. False when print fails or the file cannot
// be written; why then says so for a file (print says why for its own failures).
bool printWhole(QPrinter &printer, const std::function<bool()> &print, QString *why = nullptr);

} // namespace zerv
