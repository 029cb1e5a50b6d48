#include "platform/wholefile.h"

#include "platform/pdftextlayer.h"

#include "platform/progresstick.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>

#include <algorithm>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace zerv {

namespace {

// The one byte the lock covers: far past the bytes the database engine locks (about 1 GiB in),
// so that the two never meet, and past any file this program writes.
constexpr off_t kMarkByte = 0x7fff0000;

struct flock markLock(short type)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = kMarkByte;
    fl.l_len = 1;
    fl.l_pid = 0; // required for open-file-description locks
    return fl;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString notWritten(const QString &path, const QString &reason)
{
    return QStringLiteral("the file \"%1\" could not be written: %2.").arg(QDir::toNativeSeparators(path), reason);
}

// The note's and the private file's number within this process.
int nextNumber()
{
    static int n = 0;
    return ++n;
}

// The private name of a file: "." + name + ".writing" + process id + "-" + number, the name cut
// short where the whole would be longer than a file name may be.
QString privateName(const QString &fileName, int number)
{
    const QString tail = QStringLiteral(".writing%1-%2").arg(getpid()).arg(number);
    QString name = fileName;
    while (name.size() > 1 && QFile::encodeName(QLatin1Char('.') + name + tail).size() > NAME_MAX)
        name.chop(name.size() > 1 && name.at(name.size() - 1).isLowSurrogate() ? 2 : 1);
    return QLatin1Char('.') + name + tail;
}

bool mayWrite(const QString &path)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

// Makes sure the disk holds room for the file to grow to size before it is touched: reserved where
// the file system can; where it cannot, its free space must hold what the file grows by and the
// blocks the file system keeps for a larger file. False (errno ENOSPC) when there is too little.
bool roomFor(int fd, off_t size)
{
    if (size <= 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0)
        return true;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
    struct stat now = {};
    struct statvfs disk = {};
    if (::fstat(fd, &now) != 0 || ::fstatvfs(fd, &disk) != 0)
        return true;
    const qint64 grows = qint64(size) - qint64(now.st_blocks) * 512;
    if (grows <= 0)
        return true;
    const quint64 needed = quint64(grows) + quint64(grows) / 256 + 4 * quint64(disk.f_frsize);
    if (quint64(disk.f_bavail) * disk.f_frsize >= needed)
        return true;
    errno = ENOSPC;
    return false;
}

bool writeAll(int fd, const char *data, qint64 size, off_t at)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(size), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
        at += n;
    }
    return true;
}

// Copies the file open on from over the target open on to, in place, so that the target stays what
// it is (its names, owner and permissions), and makes the copy last on the disk. The target is
// emptied first: wherever a cut comes, it holds the beginning of the new content and nothing else,
// so that the next start can tell it is what the copy left. touched says whether the target was
// written to: not where the disk lacks the room, so that the old content stays whole.
bool copyOver(int from, int to, bool *touched)
{
    *touched = false;
    struct stat written = {};
    if (::fstat(from, &written) != 0 || !roomFor(to, written.st_size))
        return false;
    *touched = true;
    bool done = ::ftruncate(to, 0) == 0 && roomFor(to, written.st_size);
    QByteArray block(1 << 16, Qt::Uninitialized);
    for (off_t at = 0; done && at < written.st_size;) {
        const ssize_t n = ::pread(from, block.data(), size_t(block.size()), at);
        if (n < 0 && errno == EINTR)
            continue;
        done = n > 0 && writeAll(to, block.constData(), n, at);
        at += n;
        ProgressTick::tick();
    }
    return done && ::ftruncate(to, written.st_size) == 0 && ::fsync(to) == 0;
}

// Which file a descriptor or path stands for, whatever its name: "device:inode".
QByteArray identityOf(const struct stat &st)
{
    return QByteArray::number(quint64(st.st_dev)) + ':' + QByteArray::number(quint64(st.st_ino));
}

// What a note names: the private file, and the file it is being copied over (with that file's
// identity) where it says so. A note cut short while the second name was added names the private
// file alone: the copy over the other had not begun.
struct Noted
{
    QString file;
    QString target;
    QByteArray identity;
};

Noted readNote(const QByteArray &content)
{
    const qsizetype cut = content.indexOf('\0');
    Noted noted{QString::fromUtf8(cut < 0 ? content : content.left(cut)), {}, {}};
    if (cut >= 0 && content.endsWith('\0') && content.count('\0') == 3) {
        const qsizetype second = content.indexOf('\0', cut + 1);
        noted.target = QString::fromUtf8(content.mid(cut + 1, second - cut - 1));
        noted.identity = content.mid(second + 1, content.size() - second - 2);
    }
    return noted;
}

// Whether the target open on to is exactly what a copy of the file open on from that was cut short
// left: the file the note names (not one put in its place since), holding no more than the new
// content and, byte for byte, its beginning. A block the system had not yet put on the disk when
// the power went reads as zeros. Anything else another user has written since.
bool leftByCopy(int from, int to, const QByteArray &identity)
{
    struct stat target = {}, written = {};
    if (::fstat(to, &target) != 0 || ::fstat(from, &written) != 0 || identityOf(target) != identity
        || target.st_size > written.st_size)
        return false;
    constexpr qsizetype kBlock = 4096;
    QByteArray ours(kBlock, Qt::Uninitialized);
    QByteArray theirs(kBlock, Qt::Uninitialized);
    for (off_t at = 0; at < target.st_size; at += kBlock) {
        const size_t want = size_t(std::min<off_t>(kBlock, target.st_size - at));
        if (::pread(from, ours.data(), want, at) != ssize_t(want)
            || ::pread(to, theirs.data(), want, at) != ssize_t(want))
            return false;
        if (std::memcmp(ours.constData(), theirs.constData(), want) != 0
            && theirs.left(qsizetype(want)).count('\0') != qsizetype(want))
            return false;
    }
    return true;
}

// Finishes the copy of a complete private file over the file it replaces, holding the private
// file's lock meanwhile. A target that another write has taken over since, or that the copy never
// reached, is left as it stands. False while the private file is still needed.
bool finishCopy(const Noted &noted)
{
    WriteLock lock;
    if (!lock.take(noted.file))
        return false;
    const int to = ::open(QFile::encodeName(noted.target).constData(), O_RDWR | O_CLOEXEC);
    if (to < 0)
        return errno == ENOENT; // gone since: nothing is left to finish
    bool touched = false;
    const bool done = !leftByCopy(lock.descriptor(), to, noted.identity) || copyOver(lock.descriptor(), to, &touched);
    ::close(to);
    return done;
}

// Whether two paths name one file (hard links and symbolic links alike).
bool sameFile(const QString &one, const QString &other)
{
    struct stat a = {}, b = {};
    return ::stat(QFile::encodeName(one).constData(), &a) == 0 && ::stat(QFile::encodeName(other).constData(), &b) == 0
           && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Hands each note of the folder, with what it names, to take; the note goes when take answers true.
void takeNotes(const QString &notesFolder, const std::function<bool(const Noted &noted)> &take)
{
    const QDir notes(notesFolder);
    for (const QFileInfo &entry : notes.entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile note(entry.absoluteFilePath());
        if (!note.open(QIODevice::ReadOnly))
            continue;
        const Noted noted = readNote(note.readAll());
        note.close();
        if (take(noted))
            QFile::remove(entry.absoluteFilePath());
    }
}

// A write that has put the whole of its file in place makes out of date every copy over that file
// that a kill cut short: the next start must not finish one over the newer content.
void dropCopiesOver(const QString &notesFolder, const QString &target)
{
    takeNotes(notesFolder, [&target](const Noted &noted) {
        if (noted.target.isEmpty() || !sameFile(noted.target, target))
            return false;
        if (QFileInfo::exists(noted.file)) {
            WriteLock lock;
            if (!lock.take(noted.file))
                return false; // a running copy still writes it
            ::unlink(QFile::encodeName(noted.file).constData());
        }
        return true;
    });
}

} // namespace

namespace {

// Whether the system lets an open follow the link in that folder where it guards shared folders
// (protected_symlinks): in a sticky folder anyone may write, only a link of this user's or of the
// folder's owner, so that nobody can send another user's writes where he chose by planting one.
bool mayFollow(const struct stat &link, const QString &folder)
{
    struct stat dir = {};
    if (link.st_uid == geteuid() || ::stat(QFile::encodeName(folder).constData(), &dir) != 0)
        return true;
    return (dir.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH) || dir.st_uid == link.st_uid;
}

// The first symbolic link on the way to path, in its folders or at its end, that mayFollow refuses;
// empty when there is none.
QString refusedLinkOn(const QString &path)
{
    QStringList ahead = QFileInfo(path).absoluteFilePath().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString at = QStringLiteral("/");
    for (int links = 0; !ahead.isEmpty();) {
        const QString part = ahead.takeFirst();
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            at = QFileInfo(at).path();
            continue;
        }
        const QString next = at == QLatin1String("/") ? at + part : at + QLatin1Char('/') + part;
        struct stat st = {};
        if (::lstat(QFile::encodeName(next).constData(), &st) != 0)
            return {}; // nothing more is there to follow
        if (!S_ISLNK(st.st_mode)) {
            at = next;
            continue;
        }
        if (!mayFollow(st, at))
            return next;
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(QFile::encodeName(next).constData(), buffer, sizeof buffer);
        if (n < 0 || n >= ssize_t(sizeof buffer) || ++links > 40)
            return {};
        const QString linked = QFile::decodeName(QByteArray(buffer, int(n)));
        if (linked.startsWith(QLatin1Char('/')))
            at = QStringLiteral("/");
        ahead = linked.split(QLatin1Char('/'), Qt::SkipEmptyParts) + ahead;
    }
    return {};
}

} // namespace

QString linkedFile(const QString &path, QString *refusedLink)
{
    QString file = QFileInfo(path).absoluteFilePath();
    if (const QString refused = refusedLinkOn(file); !refused.isEmpty()) {
        if (refusedLink)
            *refusedLink = refused;
        return {};
    }
    for (int hops = 0; hops < 40; ++hops) {
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(QFile::encodeName(file).constData(), buffer, sizeof buffer);
        if (n < 0 || n >= ssize_t(sizeof buffer))
            break;
        const QString linked = QFile::decodeName(QByteArray(buffer, int(n)));
        file = QFileInfo(QFileInfo(file).absoluteDir(), linked).absoluteFilePath();
    }
    return file;
}

WriteLock::~WriteLock()
{
    release();
}

bool WriteLock::create(const QString &path)
{
    release();
    m_error.clear();
    m_errno = 0;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        m_errno = errno;
        m_error = systemError();
        return false;
    }
    struct flock fl = markLock(F_WRLCK);
    int rc;
    do {
        rc = fcntl(fd, F_OFD_SETLK, &fl);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        m_errno = errno;
        m_error = systemError();
        ::close(fd);
        ::unlink(QFile::encodeName(path).constData());
        return false;
    }
    m_fd = fd;
    return true;
}

bool WriteLock::take(const QString &path)
{
    release();
    m_error.clear();
    m_errno = 0;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    struct flock fl = markLock(F_WRLCK);
    if (fd < 0 || fcntl(fd, F_OFD_SETLK, &fl) != 0) {
        m_errno = errno;
        m_error = systemError();
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void WriteLock::release()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
}

bool WriteLock::isHeldOn(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // Either kind of access will do to ask.
    int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT)
        fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno != ENOENT;
    struct flock fl = markLock(F_RDLCK);
    const bool held = fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

WriteNote::WriteNote(const QString &folder)
    : m_folder(folder)
{
}

WriteNote::~WriteNote()
{
    remove();
}

bool WriteNote::name(const QString &file)
{
    remove();
    const QDir notes(m_folder);
    if (!notes.exists() && !QDir().mkpath(notes.path()))
        return false;
    for (int tries = 0; tries < 100; ++tries) {
        const QString note = notes.filePath(QStringLiteral("%1-%2").arg(getpid()).arg(nextNumber()));
        QFile out(note);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        // Handed to the system before the file is made: a kill cannot lose it.
        if (out.write(file.toUtf8()) < 0 || !out.flush()) {
            out.close();
            QFile::remove(note);
            return false;
        }
        m_note = note;
        return true;
    }
    return false;
}

bool WriteNote::alsoNames(const QString &target, const QByteArray &identity)
{
    if (m_note.isEmpty())
        return false;
    const int fd = ::open(QFile::encodeName(m_note).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Ended as it began: a note cut short in this write names the private file alone.
    const QByteArray more = QByteArray(1, '\0') + target.toUtf8() + QByteArray(1, '\0') + identity
                            + QByteArray(1, '\0');
    const bool written = ::write(fd, more.constData(), size_t(more.size())) == more.size() && ::fsync(fd) == 0;
    ::close(fd);
    // The note's name is on the disk too, before the target is touched.
    return written && syncFolder(m_folder);
}

void WriteNote::remove()
{
    if (!m_note.isEmpty())
        QFile::remove(m_note);
    m_note.clear();
}

QString WriteNote::makeLocked(WriteLock &lock, const std::function<QString()> &nextPath)
{
    for (;;) {
        const QString candidate = nextPath();
        // Noted before it is made, so that a kill between leaves nothing that no start removes.
        name(candidate);
        if (lock.create(candidate))
            return candidate;
        remove();
        if (lock.errorNumber() != EEXIST)
            return {};
    }
}

void removeLeftovers(const PrivateFiles &kind)
{
    if (!QDir(kind.notesFolder).exists())
        return;
    const auto isWritten = kind.isWritten ? kind.isWritten : std::function<bool(const QString &)>(WriteLock::isHeldOn);
    takeNotes(kind.notesFolder, [&](const Noted &noted) {
        const QFileInfo file(noted.file);
        if (!kind.isOwnName(file.fileName()))
            return true; // a note naming another kind of file goes alone
        if (!kind.folder.isEmpty() && file.absolutePath() != QDir(kind.folder).absolutePath())
            return false;
        if (file.exists() && isWritten(noted.file))
            return false;
        // The file it was being copied over is whole before the complete copy goes.
        if (!noted.target.isEmpty() && file.exists() && !finishCopy(noted))
            return false;
        for (const QString &companion : kind.companions)
            QFile::remove(noted.file + companion);
        QFile::remove(noted.file);
        return true;
    });
}

bool syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

WholeFile::WholeFile(const QString &target)
    : m_note(notesFolder())
{
    QString refusedLink;
    m_target = target.isEmpty() ? QString() : linkedFile(target, &refusedLink);
    if (!refusedLink.isEmpty()) {
        m_target = target;
        m_error = notWritten(target, QStringLiteral("\"%1\" is a link another user made in a folder anyone may "
                                                    "write, and such a link is not followed")
                                         .arg(QDir::toNativeSeparators(refusedLink)));
        return;
    }
    const QFileInfo info(m_target);
    if (target.isEmpty() || info.isDir()) {
        m_target = target;
        m_error = QStringLiteral("\"%1\" is no file to write to.").arg(QDir::toNativeSeparators(target));
        return;
    }
    struct stat old = {};
    m_hasOld = ::stat(QFile::encodeName(m_target).constData(), &old) == 0;
    // A file the user may not write is not written over, as a plain write would not.
    if (m_hasOld && !mayWrite(m_target)) {
        m_error = notWritten(m_target, systemError());
        return;
    }
    m_oldMode = old.st_mode & 07777;
    // A move would give the file's other names the old content.
    m_inPlace = m_hasOld && old.st_nlink > 1;
    if (!make(info.absolutePath())) {
        const int why = m_lock.errorNumber();
        const QString reason = m_lock.error();
        // A file the user may write in a folder where he may make none is written over in place.
        if (!m_hasOld || (why != EACCES && why != EPERM) || !make(QDir::tempPath())) {
            m_error = notWritten(m_target, reason);
            return;
        }
        m_inPlace = true;
    }
    const int fd = m_lock.descriptor();
    struct stat made = {};
    if (m_hasOld && !m_inPlace && ::fstat(fd, &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid)
        && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Another user's file keeps its owner: the user may not give it to him, so it is written over.
        m_inPlace = true;
    }
    // Never readable by more than the old file while it is written; the writer itself may read and
    // write it.
    if (m_inPlace)
        ::fchmod(fd, S_IRUSR | S_IWUSR);
    else if (m_hasOld)
        ::fchmod(fd, m_oldMode | S_IRUSR | S_IWUSR);
}

bool WholeFile::make(const QString &folder)
{
    const QDir dir(folder);
    const QString fileName = QFileInfo(m_target).fileName();
    m_private = m_note.makeLocked(m_lock, [&] { return dir.filePath(privateName(fileName, nextNumber())); });
    return !m_private.isEmpty();
}

WholeFile::~WholeFile()
{
    if (!m_committed)
        discard();
}

void WholeFile::discard()
{
    if (!m_private.isEmpty() && m_lock.isHeld())
        ::unlink(QFile::encodeName(m_private).constData());
    m_note.remove();
    m_lock.release();
}

bool WholeFile::copyInPlace()
{
    const int to = ::open(QFile::encodeName(m_target).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    struct stat target = {};
    if (to < 0 || ::fstat(to, &target) != 0) {
        m_error = notWritten(m_target, systemError());
        if (to >= 0)
            ::close(to);
        return false;
    }
    // Until the target is whole on the disk, the complete private file stays with a note naming
    // both: the next start finishes a copy that a kill cut short. (A write no note could name, in a
    // settings folder the user may not write, goes on as it began.)
    if (m_note.isNamed() && !m_note.alsoNames(m_target, identityOf(target))) {
        ::close(to);
        m_error = notWritten(m_target, QStringLiteral("its note in \"%1\" could not be written")
                                           .arg(QDir::toNativeSeparators(notesFolder())));
        return false;
    }
    bool touched = false;
    const bool copied = copyOver(m_lock.descriptor(), to, &touched);
    const int error = errno;
    ::close(to);
    if (!copied) {
        m_error = notWritten(m_target, QString::fromLocal8Bit(std::strerror(error)));
        if (touched) {
            // Neither the old content stands nor the new: the next start finishes the copy.
            m_note.keep();
            m_lock.release();
            m_committed = true;
        }
        return false;
    }
    ::unlink(QFile::encodeName(m_private).constData());
    return true;
}

bool WholeFile::putInPlace(bool replace)
{
    if (!isOpen())
        return false;
    m_nameTaken = false;
    if (!replace && m_hasOld) {
        m_nameTaken = true;
        m_error = notWritten(m_target, QString::fromLocal8Bit(std::strerror(EEXIST)));
        return false;
    }
    const int fd = m_lock.descriptor();
    struct stat written = {};
    if (::fstat(fd, &written) != 0 || written.st_size <= 0) {
        m_error = notWritten(m_target, QStringLiteral("nothing was written to it"));
        return false;
    }
    // On the disk before it takes the name, so that the name never stands for less than the whole.
    if (::fsync(fd) != 0) {
        m_error = notWritten(m_target, systemError());
        return false;
    }
    if (m_inPlace) {
        if (!copyInPlace())
            return false;
    } else {
        if (m_hasOld)
            ::fchmod(fd, m_oldMode);
        const QByteArray from = QFile::encodeName(m_private);
        const QByteArray to = QFile::encodeName(m_target);
        int moved = replace ? std::rename(from.constData(), to.constData())
                            : ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        // A file system that cannot rename without replacing: a new name fails where one stands.
        if (moved != 0 && !replace && (errno == EINVAL || errno == ENOSYS)) {
            moved = ::link(from.constData(), to.constData());
            if (moved == 0)
                ::unlink(from.constData());
        }
        if (moved != 0) {
            m_nameTaken = !replace && errno == EEXIST;
            m_error = notWritten(m_target, systemError());
            return false;
        }
        syncFolder(QFileInfo(m_target).absolutePath());
    }
    m_committed = true;
    m_note.remove();
    m_lock.release();
    dropCopiesOver(notesFolder(), m_target);
    return true;
}

bool WholeFile::commit()
{
    return putInPlace(true);
}

bool WholeFile::commitAsNew()
{
    return putInPlace(false);
}

bool WholeFile::diskIsFull() const
{
    struct statvfs disk = {};
    // What a write that failed for want of room leaves: less than a buffer's worth.
    return isOpen() && ::fstatvfs(m_lock.descriptor(), &disk) == 0
           && quint64(disk.f_bavail) * disk.f_frsize < 64 * 1024;
}

bool WholeFile::isPrivateName(const QString &fileName)
{
    static const QRegularExpression name(QStringLiteral(R"(^\..+\.writing\d+-\d+$)"));
    return name.match(fileName).hasMatch();
}

QString WholeFile::notesFolder()
{
    return QDir(Settings::folder()).filePath(QStringLiteral("unfinished"));
}

void WholeFile::removeLeftovers()
{
    zerv::removeLeftovers(PrivateFiles{notesFolder(), isPrivateName, {}, {}, {}});
}

bool printWhole(QPrinter &printer, const std::function<bool()> &print, QString *why)
{
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty())
        return print();
    const QString target = printer.outputFileName();
    WholeFile file(target);
    if (!file.isOpen()) {
        if (why)
            *why = file.error();
        return false;
    }
    printer.setOutputFileName(file.privatePath());
    const bool printed = print();
    printer.setOutputFileName(target);
    const QString full = QStringLiteral("the file \"%1\" could not be written: the disk is full.")
                             .arg(QDir::toNativeSeparators(target));
    if (!printed) {
        if (why && file.diskIsFull())
            *why = full;
        return false;
    }
    // The printer says nothing of a write that failed; a PDF file cut short lacks its last line.
    QFile written(file.privatePath());
    const bool opened = written.open(QIODevice::ReadOnly);
    const bool whole = opened
                       && (written.size() == 0 // told as such by commit
                           || (written.size() >= 7 && written.seek(written.size() - 7)
                               && written.read(7).contains("%%EOF")));
    written.close();
    // What the PDF writer names wrongly is named as typed before the file is the user's.
    if (!whole || !mendPdfTextLayer(file.privatePath())) {
        if (why)
            *why = file.diskIsFull() ? full
                                     : QStringLiteral("the file \"%1\" could not be written whole.")
                                           .arg(QDir::toNativeSeparators(target));
        return false;
    }
    if (!file.commit()) {
        if (why)
            *why = file.error();
        return false;
    }
    return true;
}

} // namespace zerv
