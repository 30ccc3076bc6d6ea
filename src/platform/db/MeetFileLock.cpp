#include "platform/db/MeetFileLock.h"

#include "platform/db/DbError.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// SQLite locks the 512 bytes from 1 GiB on (its pending, reserved and shared bytes) and never
// stores a page there; this byte lies past them on the same page.
constexpr off_t LockByte = 0x40000000 + 1024;

bool sameFile(const struct stat &a, unsigned long long device, unsigned long long inode)
{
    return static_cast<unsigned long long>(a.st_dev) == device
        && static_cast<unsigned long long>(a.st_ino) == inode;
}

} // namespace

MeetFileLock::MeetFileLock(int fd, const QString &path)
    : m_fd(fd)
    , m_path(path)
{
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        m_device = static_cast<unsigned long long>(st.st_dev);
        m_inode = static_cast<unsigned long long>(st.st_ino);
    }
}

MeetFileLock::~MeetFileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock
}

std::unique_ptr<MeetFileLock> MeetFileLock::take(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // A device is never opened (opening one can act on it); non-blocking, so a file swapped
    // for a named pipe in between never holds us up.
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return nullptr;
    const int fd = ::open(name.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return nullptr;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<MeetFileLock> claim(new MeetFileLock(fd, path));
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = LockByte;
    lock.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return claim;
    if (errno == EAGAIN || errno == EACCES)
        throw DbError(DbError::MeetInUse,
            QStringLiteral("%1 is open in another Poolwick window; close it there first.")
                .arg(QDir::toNativeSeparators(path)));
    // No locks on this file system (ENOLCK, EINVAL): the meet is used without one, as it
    // always was there; its identity is still watched.
    return claim;
}

bool MeetFileLock::stillAtPath() const
{
    return isFile(m_path);
}

bool MeetFileLock::isFile(const QString &path) const
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && sameFile(st, m_device, m_inode);
}
