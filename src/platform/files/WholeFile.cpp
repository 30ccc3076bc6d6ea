#include "platform/files/WholeFile.h"

#include "platform/files/Scratch.h"
#include "platform/text/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WholeFile {

namespace {

QString systemReason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// Syncs the folder's entry for a file renamed into it, so that after a power cut the name
// holds the new file. Best effort: the new bytes are in place whatever this finds.
void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool replace(const QString &path, const QByteArray &bytes, bool sync, QString *error)
{
    auto fail = [&](int reason) {
        if (error)
            *error = systemReason(reason);
        return false;
    };
    QByteArray target = QFile::encodeName(path);
    if (target.isEmpty())
        return fail(ENOENT);
    // A link is written through: the file it names gets the bytes and the link stays. One
    // look at the name tells a link from the file it replaces (whose permissions it keeps).
    struct stat old = {};
    bool replaced = ::lstat(target.constData(), &old) == 0;
    if (replaced && S_ISLNK(old.st_mode)) {
        const QString resolved = QFileInfo(path).canonicalFilePath();
        if (!resolved.isEmpty())
            target = QFile::encodeName(resolved);
        replaced = ::stat(target.constData(), &old) == 0;
    }

    // Beside the target, so that the rename stays on one file system.
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : target.left(qMax<qsizetype>(slash, 1));
    Scratch::File temporary(folder);
    if (!temporary.isValid())
        return fail(temporary.error());

    // A file that is replaced keeps its permissions; they are changed only when the new file
    // was not made with them (changing them is a write to the disk's journal of its own).
    struct stat made = {};
    if (replaced && S_ISREG(old.st_mode)
        && (::fstat(temporary.fd(), &made) != 0 || (made.st_mode & 07777) != (old.st_mode & 07777)))
        ::fchmod(temporary.fd(), old.st_mode & 07777);

    int err = 0;
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0 && !err) {
        const ssize_t n = ::write(temporary.fd(), data, size_t(left));
        if (n < 0) {
            if (errno != EINTR)
                err = errno;
        } else if (n == 0) {
            err = EIO; // a regular file that takes no byte would loop forever
        } else {
            data += n;
            left -= n;
        }
    }
    if (!err && sync && ::fsync(temporary.fd()) != 0)
        err = errno;
    if (const int closing = temporary.closeForWriting(); closing && !err)
        err = closing;
    if (!err && ::rename(temporary.path().constData(), target.constData()) != 0)
        err = errno;
    if (err)
        return fail(err); // the temporary file goes with `temporary`
    temporary.release();
    if (sync)
        syncFolder(folder);
    return true;
}

} // namespace

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    return replace(path, bytes, true, error);
}

bool writeUnsynced(const QString &path, const QByteArray &bytes, QString *error)
{
    return replace(path, bytes, false, error);
}

namespace {

ReadResult failed(ReadStatus status, int err = 0)
{
    ReadResult r;
    r.status = status;
    if (err)
        r.reason = systemReason(err);
    return r;
}

// A regular file open for reading, closed when this goes. Opening never blocks; anything
// that is not a regular file leaves fd at -1 and the reason in failure.
struct RegularFile
{
    explicit RegularFile(const QString &path);
    ~RegularFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;

    int fd = -1;
    struct stat st = {};
    ReadResult failure;
};

RegularFile::RegularFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty()) {
        failure = failed(ReadStatus::Missing);
        return;
    }

    // O_NONBLOCK: opening a named pipe with no writer must not wait for one. The kind of file
    // is checked on the open descriptor, so a file swapped after the check is never read.
    const int opened = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (opened < 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR)
            failure = failed(ReadStatus::Missing);
        else if (err == ENXIO || err == ENODEV || err == EISDIR)
            failure = failed(ReadStatus::NotAFile);
        else
            failure = failed(ReadStatus::Unreadable, err);
        return;
    }
    if (::fstat(opened, &st) != 0) {
        failure = failed(ReadStatus::Unreadable, errno);
        ::close(opened);
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        failure = failed(ReadStatus::NotAFile);
        ::close(opened);
        return;
    }
    fd = opened;
}

// One read(2), tried again when a signal interrupts it; -1 with errno set on failure.
ssize_t readSome(int fd, char *data, qint64 size)
{
    for (;;) {
        const ssize_t n = ::read(fd, data, size_t(size));
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

ReadResult readBounded(const QString &path, qint64 maxBytes, bool cutAtBound)
{
    const RegularFile file(path);
    if (file.fd < 0)
        return file.failure;
    const int fd = file.fd;
    const struct stat &st = file.st;

    if (maxBytes < 0)
        maxBytes = 0;
    if (st.st_size > maxBytes && !cutAtBound)
        return failed(ReadStatus::TooLarge);

    ReadResult r;
    r.bytes.resize(qsizetype(qMin<qint64>(st.st_size, maxBytes + 1)));
    qint64 got = 0;
    const qint64 limit = maxBytes + 1;
    for (;;) {
        if (got == r.bytes.size()) {
            if (got >= limit)
                break;
            // The file grew since fstat: read on, up to one byte past the bound.
            r.bytes.resize(qsizetype(qMin<qint64>(limit, got + 65536)));
        }
        const ssize_t n = readSome(fd, r.bytes.data() + got, r.bytes.size() - got);
        if (n < 0)
            return failed(ReadStatus::Unreadable, errno);
        if (n == 0)
            break;
        got += n;
    }
    r.bytes.truncate(qsizetype(got));
    if (got > maxBytes) {
        if (!cutAtBound)
            return failed(ReadStatus::TooLarge);
        r.bytes.truncate(qsizetype(maxBytes));
        r.cut = true;
    }
    r.status = ReadStatus::Ok;
    return r;
}

} // namespace

ReadResult read(const QString &path, qint64 maxBytes)
{
    return readBounded(path, maxBytes, false);
}

ReadResult readStart(const QString &path, qint64 maxBytes)
{
    return readBounded(path, maxBytes, true);
}

QString describe(const ReadResult &result, const QString &what, const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    switch (result.status) {
    case ReadStatus::Ok:
        return {};
    case ReadStatus::Missing:
        return QStringLiteral("%1 %2 was not found.").arg(what, shown);
    case ReadStatus::NotAFile:
        return QStringLiteral("%1 %2 is not a regular file (a folder, a pipe or a device) and "
                              "was not read.")
            .arg(what, shown);
    case ReadStatus::TooLarge:
        return QStringLiteral("%1 %2 is too large and was not read.").arg(what, shown);
    case ReadStatus::Unreadable:
        return QStringLiteral("%1 %2 could not be read: %3").arg(what, shown, result.reason);
    }
    return {};
}

QString decodeText(const QByteArray &bytes)
{
    return CodePage::decodeOutsideText(bytes);
}

} // namespace WholeFile
