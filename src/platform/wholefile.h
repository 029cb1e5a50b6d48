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

    // Holds the lock on a file that is there already. False when it cannot be opened or another
    // holds it (error() says why).
    bool take(const QString &path);

    // True when a WriteLock, of this process or another, holds the file. A file that is there but
    // may not be opened to ask (another user's) counts as held.
    static bool isHeldOn(const QString &path);

private:
    int m_fd = -1;
    int m_errno = 0;
    QString m_error;
};

// A note in the user's settings folder that names a private file while it is written, so that the
// next start can take away what a killed write left, and only what this user's own notes name. It
// is written before the file is made: a kill between leaves a note naming no file, never a file that
// nothing names. It goes with the object, once the file has its name or is gone.
class WriteNote
{
public:
    explicit WriteNote(const QString &folder);
    ~WriteNote();
    WriteNote(const WriteNote &) = delete;
    WriteNote &operator=(const WriteNote &) = delete;

    // Names the file in a note of its own; the note that named another file before goes. False
    // when no note could be written.
    bool name(const QString &file);
    // Adds to the note the file that the complete file it names is being copied over, and which
    // file that is (identity: "device:inode"): until the note goes, the next start finishes that
    // copy while the target is what the copy left. On the disk, with its name, when it answers true.
    bool alsoNames(const QString &target, const QByteArray &identity);
    void remove();
    bool isNamed() const { return !m_note.isEmpty(); }
    // Leaves the note for the next start.
    void keep() { m_note.clear(); }
    // Makes and locks the first of nextPath()'s files that is not there yet, each named here before
    // it is made. Its path; empty when a file cannot be made for another reason than that one is
    // there (lock.error() says why).
    QString makeLocked(WriteLock &lock, const std::function<QString()> &nextPath);

private:
    QString m_folder;
    QString m_note;
};

// A file written for the user appears under its name only when it is complete. The content is
// written under a private name beside it ("." + name + ".writing" + process id + "-" + number, the
// name cut short where the whole would be too long), locked while it is written and noted in the
// settings folder; commit() moves it into place over the old file, which keeps its owner and
// permissions, and a link stays a link to the file it names. A write that fails or is killed leaves
// the old file as it was, and the next start of the program removes what a killed write left
// (removeLeftovers).
// Where a move would break what the old file is, the complete private file is copied over it in
// place instead: a file of several names (hard links), another user's file whose owner this user
// may not give the new one, and a file this user may write in a folder where he may make none (the
// private file is then made in the temporary folder). Until that copy is on the disk, the private
// file stays with a note naming both: the next start finishes a copy that a kill cut short.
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
    // The file that is written: the one a link names.
    QString target() const { return m_target; }
    QString privatePath() const { return m_private; }
    QString error() const { return m_error; }

    // Puts the written file into place. False when it is empty or cannot be put there: the old file
    // then stands as it was and error() says why; only a copy in place that failed part-way leaves
    // the complete file and its note for the next start to finish.
    bool commit();
    // The same for a file that takes a name nobody has: false when a file has the name by now
    // (nameTaken()), which stays as it is.
    bool commitAsNew();
    bool nameTaken() const { return m_nameTaken; }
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
    bool make(const QString &folder);
    bool copyInPlace();
    bool putInPlace(bool replace);
    void discard();

    QString m_target;
    QString m_private;
    QString m_error;
    WriteNote m_note;
    WriteLock m_lock;
    bool m_hasOld = false;
    unsigned m_oldMode = 0;
    bool m_inPlace = false;
    bool m_committed = false;
    bool m_nameTaken = false;
};

// One kind of private file, for the clean-up of what killed writes left.
struct PrivateFiles
{
    // The folder of the notes that name them while they are written.
    QString notesFolder;
    // Whether a file name is one of this kind's own; a note naming any other file goes alone.
    std::function<bool(const QString &fileName)> isOwnName;
    // Whether a running copy still writes the file (by default: it holds the file's WriteLock).
    std::function<bool(const QString &path)> isWritten;
    // The files beside it, named by these endings, that go with it.
    QStringList companions;
    // Where not empty, only its files are taken; a note naming a file elsewhere stays for the
    // clean-up of that folder.
    QString folder;
};

// Takes away the private files of that kind that killed writes of this user left, as his notes
// name them, and their notes; a file a running copy still writes stays, and so does every file no
// note names. Where a killed write was copying a complete private file over the file it replaces,
// the copy is finished first, and the private file goes only once the other is whole; a file that
// another write has taken over since stays as that write left it.
void removeLeftovers(const PrivateFiles &kind);

// The file a write to path lands in: the one its links name, to the end, whether it is there or not.
// A link is followed only where the system would let an open follow it: in a sticky folder anyone
// may write, only a link of this user's or of the folder's owner. Empty where a link on the way is
// not followed; refusedLink then names it.
QString linkedFile(const QString &path, QString *refusedLink = nullptr);

// Makes a rename or a removal in the folder last on the disk; false when it could not.
bool syncFolder(const QString &folder);

// Runs print on the printer; when the printer writes a PDF file, the file is written whole: as a
// WholeFile, put into place once print has succeeded. False when print fails or the file cannot
// be written; why then says so for a file (print says why for its own failures).
bool printWhole(QPrinter &printer, const std::function<bool()> &print, QString *why = nullptr);

} // namespace zerv
