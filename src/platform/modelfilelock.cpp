#include "platform/modelfilelock.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zerv {

namespace {

bool setLock(int fd, short type, bool wait)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    fl.l_pid = 0; // required for open-file-description locks
    int rc;
    do {
        rc = fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

// The lock file still is the file the path names: the last holder may have removed it meanwhile.
bool stillLinked(int fd, const QString &path)
{
    struct stat byFd = {};
    struct stat byPath = {};
    if (fstat(fd, &byFd) != 0 || stat(QFile::encodeName(path).constData(), &byPath) != 0)
        return false;
    return byFd.st_dev == byPath.st_dev && byFd.st_ino == byPath.st_ino;
}

} // namespace

ModelFileLock::~ModelFileLock()
{
    release();
}

ModelFileLock::ModelFileLock(ModelFileLock &&other) noexcept
{
    *this = std::move(other);
}

ModelFileLock &ModelFileLock::operator=(ModelFileLock &&other) noexcept
{
    if (this == &other)
        return *this;
    release();
    m_fd = std::exchange(other.m_fd, -1);
    m_mode = other.m_mode;
    m_madeAlone = std::exchange(other.m_madeAlone, false);
    m_refusal = std::exchange(other.m_refusal, Refusal::None);
    m_lockPath = std::move(other.m_lockPath);
    return *this;
}

QString ModelFileLock::canonicalModelFile(const QString &modelPath)
{
    const QFileInfo info(modelPath);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QString ModelFileLock::lockFilePath(const QString &path)
{
    const QString modelPath = canonicalModelFile(path);
    if (modelPath.endsWith(".mdb", Qt::CaseInsensitive))
        return modelPath.left(modelPath.size() - 3) + "ldb";
    return modelPath + ".ldb";
}

bool ModelFileLock::acquire(const QString &modelPath, Mode mode)
{
    release();
    m_refusal = Refusal::None;
    const QString lockPath = lockFilePath(modelPath);
    const QByteArray encoded = QFile::encodeName(lockPath);
    for (;;) {
        int fd = ::open(encoded.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0 && mode == Mode::Shared)
            fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            m_refusal = Refusal::NoLockFile;
            return false;
        }
        const short type = mode == Mode::Shared ? F_RDLCK : F_WRLCK;
        if (!setLock(fd, type, false)) {
            const bool busy = errno == EAGAIN || errno == EACCES;
            ::close(fd);
            m_refusal = busy ? Refusal::Held : Refusal::NoLockFile;
            return false;
        }
        if (!stillLinked(fd, lockPath)) {
            ::close(fd);
            continue;
        }
        m_fd = fd;
        m_mode = mode;
        m_lockPath = lockPath;
        return true;
    }
}

void ModelFileLock::release()
{
    if (m_fd < 0)
        return;
    // The last holder takes the lock file away; an exclusive lock proves nobody else holds it.
    if (m_mode == Mode::Exclusive || setLock(m_fd, F_WRLCK, false)) {
        if (stillLinked(m_fd, m_lockPath))
            ::unlink(QFile::encodeName(m_lockPath).constData());
    }
    ::close(m_fd);
    m_fd = -1;
    m_madeAlone = false;
}

bool ModelFileLock::heldByOthers(const QString &modelPath)
{
    const QString lockPath = lockFilePath(modelPath);
    if (!QFileInfo::exists(lockPath))
        return false;
    const QByteArray encoded = QFile::encodeName(lockPath);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_pid = 0;
    const bool held = fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

bool ModelFileLock::othersHold() const
{
    if (m_fd < 0)
        return false;
    // Asked through this lock's own file description, the locks it holds itself do not count.
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_pid = 0;
    return fcntl(m_fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}

bool ModelFileLock::holdAlone()
{
    if (m_fd < 0)
        return false;
    if (m_mode == Mode::Exclusive)
        return true;
    // Converting the lock this description holds fails while any other description holds one.
    if (!setLock(m_fd, F_WRLCK, false))
        return false;
    m_mode = Mode::Exclusive;
    m_madeAlone = true;
    return true;
}

void ModelFileLock::shareAgain()
{
    if (m_fd < 0 || !m_madeAlone)
        return;
    setLock(m_fd, F_RDLCK, false);
    m_mode = Mode::Shared;
    m_madeAlone = false;
}

} // namespace zerv
