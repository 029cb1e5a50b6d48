#include "platform/modelfilelock.h"

#include <QFile>
#include <QFileInfo>

#include <utility>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zerv {

namespace {

// The byte of the model file a holder locks: far past the database engine's lock bytes (from
// 1 GiB in) and apart from the byte a WriteLock marks, so that none of them meet.
constexpr off_t kHoldByte = 0x7ffe0000;
constexpr off_t kEngineLocks = 0x40000000;
constexpr off_t kEngineLockBytes = 512;

bool setRange(int fd, short type, off_t start, off_t length, bool wait)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    fl.l_pid = 0; // required for open-file-description locks
    int rc;
    do {
        rc = fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

bool setLock(int fd, short type, bool wait)
{
    return setRange(fd, type, 0, 0, wait);
}

bool setHold(int fd, short type)
{
    return setRange(fd, type, kHoldByte, 1, false);
}

// Whether a lock that another description (or the engine of any process) holds over the range
// keeps out a write lock; the description's own locks do not count.
bool lockedByOthers(int fd, off_t start, off_t length)
{
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    fl.l_pid = 0;
    return fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}

// Closing any descriptor of a file drops the locks the database engine of this process holds on it
// (they belong to the process, not to a descriptor). A descriptor of a model file is therefore
// closed only while no engine holds a lock on the file, and kept until a later close finds it so.
void closeModelFile(int fd)
{
    static std::vector<int> kept;
    setHold(fd, F_UNLCK);
    kept.push_back(fd);
    for (auto it = kept.begin(); it != kept.end();) {
        if (lockedByOthers(*it, kEngineLocks, kEngineLockBytes)) {
            ++it;
            continue;
        }
        ::close(*it);
        it = kept.erase(it);
    }
}

// The model file opened to lock its byte: for reading and writing where it may be, else for
// reading where a shared lock will do. -1 with errno ENOENT when there is no file yet.
int openModelFile(const QString &modelPath, bool readOnlyWillDo)
{
    const QByteArray file = QFile::encodeName(ModelFileLock::canonicalModelFile(modelPath));
    int fd = ::open(file.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT && readOnlyWillDo)
        fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
    return fd;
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
    m_modelFd = std::exchange(other.m_modelFd, -1);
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
        break;
    }
    // The same hold on the file itself, whatever name another copy opened it by.
    const int modelFd = openModelFile(modelPath, mode == Mode::Shared);
    if (modelFd < 0 && errno == ENOENT)
        return true;
    if (modelFd < 0 || !setHold(modelFd, mode == Mode::Shared ? F_RDLCK : F_WRLCK)) {
        const bool busy = modelFd >= 0 && (errno == EAGAIN || errno == EACCES);
        if (modelFd >= 0)
            closeModelFile(modelFd);
        release();
        m_refusal = busy ? Refusal::Held : Refusal::NoLockFile;
        return false;
    }
    m_modelFd = modelFd;
    return true;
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
    if (m_modelFd >= 0)
        closeModelFile(m_modelFd);
    m_modelFd = -1;
    m_madeAlone = false;
}

bool ModelFileLock::heldByOthers(const QString &modelPath)
{
    bool held = false;
    const QString lockPath = lockFilePath(modelPath);
    if (QFileInfo::exists(lockPath)) {
        const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            held = lockedByOthers(fd, 0, 0);
            ::close(fd);
        }
    }
    if (!held) {
        const int fd = ::open(QFile::encodeName(canonicalModelFile(modelPath)).constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            held = lockedByOthers(fd, kHoldByte, 1);
            closeModelFile(fd);
        }
    }
    return held;
}

bool ModelFileLock::othersHold() const
{
    if (m_fd < 0)
        return false;
    // Asked through this lock's own file descriptions, the locks it holds itself do not count.
    return lockedByOthers(m_fd, 0, 0) || (m_modelFd >= 0 && lockedByOthers(m_modelFd, kHoldByte, 1));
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
    if (m_modelFd >= 0 && !setHold(m_modelFd, F_WRLCK)) {
        setLock(m_fd, F_RDLCK, false);
        return false;
    }
    m_mode = Mode::Exclusive;
    m_madeAlone = true;
    return true;
}

void ModelFileLock::shareAgain()
{
    if (m_fd < 0 || !m_madeAlone)
        return;
    setLock(m_fd, F_RDLCK, false);
    if (m_modelFd >= 0)
        setHold(m_modelFd, F_RDLCK);
    m_mode = Mode::Shared;
    m_madeAlone = false;
}

} // namespace zerv
