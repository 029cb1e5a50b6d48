#include "platform/wholefile.h"

#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>

#include <cerrno>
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

// The note's number within this process.
int nextNumber()
{
    static int n = 0;
    return ++n;
}

bool writeNote(const QString &note, const QString &privatePath)
{
    QFile file(note);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    return file.write(privatePath.toUtf8()) >= 0 && file.flush();
}

} // namespace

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

void WriteLock::release()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
}

bool WriteLock::isHeldOn(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock fl = markLock(F_RDLCK);
    const bool held = fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

WholeFile::WholeFile(const QString &target)
    : m_target(target)
{
    QFileInfo info(target);
    // A link stays a link: what it points to is replaced.
    if (info.isSymLink() && info.exists())
        info = QFileInfo(info.canonicalFilePath());
    if (target.isEmpty() || info.isDir()) {
        m_error = QStringLiteral("\"%1\" is no file to write to.").arg(QDir::toNativeSeparators(target));
        return;
    }
    m_target = info.absoluteFilePath();
    const QDir dir = info.absoluteDir();
    const QString stem = QLatin1Char('.') + info.fileName() + QStringLiteral(".writing") + QString::number(getpid());
    for (;;) {
        m_private = dir.filePath(stem + QLatin1Char('-') + QString::number(nextNumber()));
        if (m_lock.create(m_private))
            break;
        if (m_lock.errorNumber() != EEXIST) {
            m_error = notWritten(m_target, m_lock.error());
            m_private.clear();
            return;
        }
    }
    // The new file takes the old one's permissions.
    struct stat old = {};
    if (::stat(QFile::encodeName(m_target).constData(), &old) == 0)
        ::fchmod(m_lock.descriptor(), old.st_mode & 07777);
    // Noted, so that the next start finds it if this process is killed before it is done.
    const QDir notes(notesFolder());
    if (notes.exists() || QDir().mkpath(notes.path())) {
        for (int tries = 0; tries < 100 && m_note.isEmpty(); ++tries) {
            const QString note = notes.filePath(QStringLiteral("%1-%2").arg(getpid()).arg(nextNumber()));
            if (writeNote(note, m_private))
                m_note = note;
        }
    }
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
    if (!m_note.isEmpty())
        QFile::remove(m_note);
    m_note.clear();
    m_lock.release();
}

bool WholeFile::commit()
{
    if (!isOpen())
        return false;
    struct stat written = {};
    if (::fstat(m_lock.descriptor(), &written) != 0 || written.st_size <= 0) {
        m_error = notWritten(m_target, QStringLiteral("nothing was written to it"));
        return false;
    }
    // On the disk before it takes the name, so that the name never stands for less than the whole.
    if (::fsync(m_lock.descriptor()) != 0) {
        m_error = notWritten(m_target, systemError());
        return false;
    }
    if (std::rename(QFile::encodeName(m_private).constData(), QFile::encodeName(m_target).constData()) != 0) {
        m_error = notWritten(m_target, systemError());
        return false;
    }
    m_committed = true;
    if (!m_note.isEmpty())
        QFile::remove(m_note);
    m_note.clear();
    m_lock.release();
    return true;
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
    const QDir notes(notesFolder());
    if (!notes.exists())
        return;
    for (const QFileInfo &entry : notes.entryInfoList(QDir::Files)) {
        QFile note(entry.absoluteFilePath());
        if (!note.open(QIODevice::ReadOnly))
            continue;
        const QString written = QString::fromUtf8(note.readAll());
        note.close();
        const QFileInfo file(written);
        // Only a file of the private kind that nobody writes any more; a note naming anything else
        // only goes itself.
        if (isPrivateName(file.fileName()) && file.exists()) {
            if (WriteLock::isHeldOn(written))
                continue;
            QFile::remove(written);
        }
        QFile::remove(entry.absoluteFilePath());
    }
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
    const bool whole = opened && (written.size() == 0 // told as such by commit
                                  || (written.size() >= 7 && written.seek(written.size() - 7)
                                      && written.read(7).contains("%%EOF")));
    written.close();
    if (!whole) {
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
