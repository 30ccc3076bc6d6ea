/*
 * Gives tests a folder whose writes can be made to fail. Run as root, it mounts a 4 MiB tmpfs, and
 * fill() writes a filler file until the space runs out; otherwise fill() lowers the process's file
 * size limit. release() undoes whichever was done, and m_filled keeps fill and release from acting
 * twice.
 */
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

const QString FillerName = QStringLiteral("filler");

} // namespace

FullDisk::FullDisk()
{
    if (!m_dir.isValid())
        return;
    m_path = m_dir.filePath(QStringLiteral("disk"));
    QDir().mkpath(m_path);
    // Only root tries the mount; a failed mount leaves the folder ordinary, and the size limit is
    // used instead.
    m_mounted = ::geteuid() == 0
        && ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", 0, "size=4m,mode=0755")
            == 0;
}

FullDisk::~FullDisk()
{
    release();
    if (m_mounted)
        ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
}

QString FullDisk::filePath(const QString &name) const
{
    return QDir(m_path).filePath(name);
}

void FullDisk::fill(qint64 room)
{
    if (m_filled)
        return;
    m_filled = true;
    if (m_mounted) {
        const int fd = ::open(QFile::encodeName(filePath(FillerName)).constData(),
            O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        const QByteArray chunk(4096, 'f');
        off_t written = 0;
        for (;;) {
            const ssize_t n = ::write(fd, chunk.constData(), size_t(chunk.size()));
            // ENOSPC or any other error ends the loop; only an interrupted write is retried.
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            written += n;
        }
        // The pages cut off the filler's end are free again.
        if (room > 0 && ::ftruncate(fd, std::max<off_t>(0, written - off_t(room))) != 0)
            std::perror("FullDisk: no room was left");
        ::close(fd);
        return;
    }
    ::getrlimit(RLIMIT_FSIZE, &m_savedLimit);
    // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG instead of ending the process.
    m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = m_savedLimit;
    none.rlim_cur = rlim_t(room);
    ::setrlimit(RLIMIT_FSIZE, &none);
}

void FullDisk::release()
{
    if (!m_filled)
        return;
    m_filled = false;
    if (m_mounted) {
        QFile::remove(filePath(FillerName));
        return;
    }
    ::setrlimit(RLIMIT_FSIZE, &m_savedLimit);
    std::signal(SIGXFSZ, m_savedHandler);
}
