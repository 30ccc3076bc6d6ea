#include "platform/files/Scratch.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Scratch {

namespace {

QByteArray newName(const QByteArray &folder)
{
    QByteArray path = folder;
    if (!path.endsWith('/'))
        path += '/';
    const quint64 random = QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFFFull;
    return path + NamePrefix + QByteArray::number(random, 16).rightJustified(12, '0');
}

// Locks what `fd` names, made a moment ago under a new name. False (and fd closed) when a
// sweep got to it first: it took the lock, or already removed it; the caller picks another
// name. A file system without these locks (some network shares) keeps the file unlocked: a
// sweep cannot lock it there either, so it is never taken for abandoned.
bool lockNew(int fd)
{
    struct stat st = {};
    const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (!taken && ::fstat(fd, &st) == 0 && st.st_nlink > 0)
        return true;
    ::close(fd);
    return false;
}

constexpr int Attempts = 100;

} // namespace

File::File(const QByteArray &folder)
{
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const QByteArray path = newName(folder);
        const int fd
            = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            m_error = errno;
            return;
        }
        if (!lockNew(fd))
            continue;
        // A second descriptor of the same open file keeps the lock after the writing one is
        // closed: the close is checked before the rename, and the file must stay held until
        // it has its final name.
        m_lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (m_lock < 0) {
            m_error = errno;
            ::close(fd);
            ::unlink(path.constData());
            return;
        }
        m_fd = fd;
        m_path = path;
        return;
    }
    m_error = EEXIST;
}

File::~File()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_path.isEmpty())
        ::unlink(m_path.constData());
    if (m_lock >= 0)
        ::close(m_lock);
}

int File::closeForWriting()
{
    const int fd = m_fd;
    m_fd = -1;
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR)
        return errno;
    return 0;
}

Folder::Folder(const QString &parent)
{
    const QByteArray folder = QFile::encodeName(parent.isEmpty() ? QStringLiteral(".") : parent);
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const QByteArray path = newName(folder);
        // Private: a backup's copy of the meet may lie in a folder every user can read.
        if (::mkdir(path.constData(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            m_error = errno;
            return;
        }
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            m_error = errno;
            ::rmdir(path.constData());
            return;
        }
        if (!lockNew(fd))
            continue;
        m_lock = fd;
        m_path = QFile::decodeName(path);
        return;
    }
    m_error = EEXIST;
}

Folder::~Folder()
{
    if (m_lock < 0)
        return;
    QDir(m_path).removeRecursively();
    ::close(m_lock);
}

QString Folder::filePath(const QString &name) const
{
    return QDir(m_path).filePath(name);
}

void sweep(const QString &folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({ QString::fromLatin1(NamePrefix) + u'*' },
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        // Never through a link, and never waiting on a pipe that took the name.
        const int fd
            = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat held = {};
        struct stat named = {};
        // Held by a running program when the lock is refused. Once it is ours, the name must
        // still be that file's: one renamed to its final name after it was opened here is
        // no longer temporary.
        const bool abandoned = ::fstat(fd, &held) == 0
            && (S_ISREG(held.st_mode) || S_ISDIR(held.st_mode)) && held.st_uid == ::geteuid()
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.constData(), &named) == 0
            && named.st_dev == held.st_dev && named.st_ino == held.st_ino;
        if (abandoned) {
            if (S_ISDIR(held.st_mode))
                QDir(QFile::decodeName(path)).removeRecursively();
            else
                ::unlink(path.constData());
        }
        ::close(fd);
    }
}

} // namespace Scratch
