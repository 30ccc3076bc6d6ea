#include "platform/profile/IniFile.h"

#include "platform/files/Scratch.h"
#include "platform/files/WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Settings files hold a few hundred lines; a bound keeps a wrong file picked by the user (a
// settings file of an older version, a meet file) from filling memory.
constexpr qint64 MaxFileBytes = 8 * 1024 * 1024;
constexpr qsizetype MaxCachedFiles = 16;

struct Stamp
{
    bool exists = false;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    quint64 inode = 0;
    bool operator==(const Stamp &) const = default;
};

Stamp stampOf(const QString &path)
{
    Stamp s;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        s.exists = true;
        s.size = st.st_size;
        s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        s.inode = st.st_ino;
    }
    return s;
}

QString normalName(const QString &name)
{
    return name.trimmed().toCaseFolded();
}

// One parsed file: its lines as they stand (rewritten on a put) and an index of the first
// occurrence of every section and key.
struct Parsed
{
    Stamp stamp;
    // Only the first MaxFileBytes were read: the file is read as far as that, never written.
    bool cut = false;
    QStringList lines;
    QString lineEnd = QStringLiteral("\n");
    bool endsWithNewline = true;
    // section -> key -> value, first occurrences only
    QHash<QString, QHash<QString, QString>> values;
};

bool sectionName(const QString &line, QString *name)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    *name = t.mid(1, close - 1);
    return true;
}

void index(Parsed &p)
{
    p.values.clear();
    QSet<QString> seenSections;
    QHash<QString, QString> *current = nullptr;
    for (const QString &line : std::as_const(p.lines)) {
        QString name;
        if (sectionName(line, &name)) {
            const QString norm = normalName(name);
            // A repeated section is ignored: the first one is the one read and written.
            if (seenSections.contains(norm)) {
                current = nullptr;
            } else {
                seenSections.insert(norm);
                current = &p.values[norm];
            }
            continue;
        }
        if (!current)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = normalName(line.left(eq));
        if (!current->contains(key))
            current->insert(key, line.mid(eq + 1).trimmed());
    }
}

void parse(Parsed &p, const QByteArray &bytes)
{
    // Settings files of the older version were written in the Windows code page 1252.
    const QString text = WholeFile::decodeText(bytes);
    p.lineEnd
        = text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    p.endsWithNewline = text.isEmpty() || text.endsWith(QLatin1Char('\n'));
    p.lines = text.split(QLatin1Char('\n'));
    if (p.lines.size() > 0 && p.lines.last().isEmpty() && text.endsWith(QLatin1Char('\n')))
        p.lines.removeLast();
    for (QString &line : p.lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    if (text.isEmpty())
        p.lines.clear();
    index(p);
}

struct Cache
{
    QMutex mutex;
    QHash<QString, Parsed> files;
};

Cache &cache()
{
    static Cache c;
    return c;
}

// Keyed by the path as given: two spellings of one file get two entries, and each notices the
// other's writes through the changed stamp.
QString cacheKey(const QString &path)
{
    return path;
}

// The parsed file, reloaded when its stamp changed, or always when `fresh` (a write under the
// file's lock: another program's write may have left the same size, time and reused inode
// number). Call with the cache mutex held.
const Parsed &load(const QString &path, bool fresh = false)
{
    Cache &c = cache();
    const QString key = cacheKey(path);
    const Stamp now = stampOf(path);
    auto it = c.files.find(key);
    if (!fresh && it != c.files.end() && it->stamp == now)
        return *it;

    Parsed p;
    p.stamp = now;
    if (now.exists) {
        // Checked again on the open file: one swapped for a named pipe or a device after the
        // stat above is refused instead of blocking the program.
        const WholeFile::ReadResult read = WholeFile::readStart(path, MaxFileBytes);
        if (read.ok()) {
            QByteArray bytes = read.bytes;
            p.cut = read.cut;
            if (p.cut)
                bytes.truncate(bytes.lastIndexOf('\n') + 1); // no half line
            parse(p, bytes);
            // The file may have changed between stat and read; stamp what was read so the
            // next read checks again.
            const Stamp after = stampOf(path);
            if (!(after == now))
                p.stamp = Stamp {};
        } else {
            // Unreadable: read as missing, but never cache it as current.
            p.stamp = Stamp { true, -1, -1, 0 };
        }
    }
    // The program keeps a handful of settings files; files read once (meet files, settings of
    // the older version) must not pile up for the life of the process.
    if (it == c.files.end() && c.files.size() >= MaxCachedFiles)
        c.files.clear();
    return *c.files.insert(key, p);
}

// Every program writing a settings file holds this lock from reading the file to renaming its
// new version into place, so that two programs changing keys at one time both keep theirs.
// Readers need no lock: they see the old file or the new one, whole.
//
// The lock is an advisory lock (flock) on a file beside the settings file: the settings file
// itself is replaced by each write, so a lock on it would not be seen by the next writer. The
// lock dies with its process. The holder removes the lock file before letting go, so none is
// left in the folder; a writer that was waiting on the removed file finds that the name no
// longer leads to the file it locked, and starts again on a new one.
class WriteLock
{
public:
    explicit WriteLock(const QString &path)
    {
        const QFileInfo info(path);
        m_path = QFile::encodeName(
            info.dir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".lock")));
        // Another program holds it for the few milliseconds of one write, and may take it again
        // at once for its next one (a dialog saving its settings one by one); one that keeps it
        // far longer is stuck, and this write gives up instead of hanging the program.
        for (int waited = 0; waited < MaxWaits; ++waited) {
            if (m_fd < 0) {
                m_fd = ::open(m_path.constData(),
                    O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
                if (m_fd < 0) {
                    m_reason = QString::fromLocal8Bit(std::strerror(errno));
                    return;
                }
            }
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
                struct stat locked = {};
                struct stat named = {};
                if (::fstat(m_fd, &locked) == 0 && ::lstat(m_path.constData(), &named) == 0
                    && locked.st_dev == named.st_dev && locked.st_ino == named.st_ino)
                    return;
                ::close(m_fd); // removed by the holder it waited on: start again
                m_fd = -1;
                continue;
            }
            // A file system without these locks (some network shares): written unlocked, as
            // every program writing there must.
            if (errno != EWOULDBLOCK && errno != EINTR)
                return;
            ::usleep(WaitMicroseconds);
        }
        m_reason = QStringLiteral("another program keeps the file locked.");
        release();
    }
    ~WriteLock()
    {
        if (m_fd >= 0)
            ::unlink(m_path.constData());
        release();
    }
    WriteLock(const WriteLock &) = delete;
    WriteLock &operator=(const WriteLock &) = delete;

    bool held() const { return m_fd >= 0; }
    QString reason() const { return m_reason; }

private:
    static constexpr int WaitMicroseconds = 2000;
    static constexpr int MaxWaits = 15000; // thirty seconds

    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    QByteArray m_path;
    int m_fd = -1;
    QString m_reason;
};

QString strip(QString text, const QString &extra)
{
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    text.remove(QChar(u'\0'));
    for (const QChar ch : extra)
        text.remove(ch);
    return text;
}

} // namespace

namespace IniFile {

namespace {
ReadWatcher &readWatcher()
{
    static ReadWatcher watcher;
    return watcher;
}
} // namespace

ReadWatcher watchReads(ReadWatcher watcher)
{
    return std::exchange(readWatcher(), std::move(watcher));
}

QString read(
    const QString &path, const QString &section, const QString &key, const QString &fallback)
{
    if (readWatcher())
        readWatcher()(path, section, key);
    QMutexLocker lock(&cache().mutex);
    const Parsed &p = load(path);
    const auto s = p.values.constFind(normalName(section));
    if (s == p.values.cend())
        return fallback;
    const auto k = s->constFind(normalName(key));
    return k == s->cend() ? fallback : *k;
}

bool write(const QString &path, const QString &sectionIn, const QString &keyIn,
    const QString &valueIn, QString *error)
{
    return write(path, sectionIn, { { keyIn, valueIn } }, error);
}

bool write(const QString &path, const QString &sectionIn,
    const QList<std::pair<QString, QString>> &values, QString *error)
{
    const QString section = strip(sectionIn, QStringLiteral("]")).trimmed();
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("The settings file %1 could not be written: %2")
                         .arg(QDir::toNativeSeparators(path), why);
        return false;
    };
    QList<std::pair<QString, QString>> entries;
    for (const auto &[keyIn, valueIn] : values) {
        // A key line starting with "[" would read back as a section line.
        const QString key = strip(keyIn, QStringLiteral("=[")).trimmed();
        if (key.isEmpty())
            return fail(QStringLiteral("the setting has no name."));
        entries.append({ key, strip(valueIn, QString()) });
    }

    // Another program's write is waited for before this process's cache is taken, so readers
    // here are not held up by that wait.
    const WriteLock fileLock(path);
    if (!fileLock.held())
        return fail(fileLock.reason());
    QMutexLocker lock(&cache().mutex);
    Parsed p = load(path, true); // a copy: the cache changes only once the file is written
    if (p.stamp.exists && p.stamp.size < 0)
        return fail(QStringLiteral("the file cannot be read."));
    if (p.cut)
        return fail(QStringLiteral("the file is too large to be a settings file."));

    const QString normSection = normalName(section);
    for (const auto &[key, value] : std::as_const(entries)) {
        // Find the first section of that name and the first key of that name within it.
        const QString normKey = normalName(key);
        qsizetype sectionLine = -1;
        qsizetype keyLine = -1;
        qsizetype lastContent = -1; // last non-blank line of the section
        for (qsizetype i = 0; i < p.lines.size(); ++i) {
            QString name;
            if (sectionName(p.lines[i], &name)) {
                if (sectionLine >= 0)
                    break;
                if (normalName(name) == normSection) {
                    sectionLine = i;
                    lastContent = i;
                }
                continue;
            }
            if (sectionLine < 0)
                continue;
            if (!p.lines[i].trimmed().isEmpty())
                lastContent = i;
            const qsizetype eq = p.lines[i].indexOf(QLatin1Char('='));
            if (eq >= 0 && normalName(p.lines[i].left(eq)) == normKey) {
                keyLine = i;
                break;
            }
        }
        const QString entry = key + QLatin1Char('=') + value;
        if (keyLine >= 0) {
            p.lines[keyLine] = entry;
        } else if (sectionLine >= 0) {
            p.lines.insert(lastContent + 1, entry);
        } else {
            if (!p.lines.isEmpty() && !p.lines.last().trimmed().isEmpty())
                p.lines.append(QString());
            p.lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
            p.lines.append(entry);
        }
    }

    // The atomic rename below would replace even a read-only file, and root may write any
    // file; a file marked read-only (no owner write bit) is meant to stay as it is.
    const QFileInfo info(path);
    if (info.exists() && (!info.isWritable() || !info.permission(QFile::WriteOwner)))
        return fail(QStringLiteral("the file is read-only."));

    QString why;
    if (!WholeFile::write(path, (p.lines.join(p.lineEnd) + p.lineEnd).toUtf8(), &why))
        return fail(why);

    index(p);
    p.stamp = stampOf(path);
    cache().files.insert(cacheKey(path), p);
    return true;
}

void clearCache()
{
    QMutexLocker lock(&cache().mutex);
    cache().files.clear();
}

struct KeptCopy::Copy
{
    explicit Copy(const QByteArray &folder)
        : file(folder)
    { }
    Scratch::File file;
};

KeptCopy::KeptCopy(const QString &path)
    : m_path(path)
{
    const QFileInfo info(path);
    m_existed = info.exists();
    if (!m_existed) {
        m_valid = true;
        return;
    }
    const WholeFile::ReadResult read = WholeFile::read(path, MaxFileBytes);
    if (!read.ok()) {
        m_error = read.reason.isEmpty() ? QStringLiteral("the file cannot be read.") : read.reason;
        return;
    }
    m_copy = std::make_unique<Copy>(QFile::encodeName(info.absolutePath()));
    Scratch::File &file = m_copy->file;
    if (!file.isValid()) {
        m_error = QString::fromLocal8Bit(std::strerror(file.error()));
        return;
    }
    const QByteArray &bytes = read.bytes;
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(file.fd(), bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_error = QString::fromLocal8Bit(std::strerror(n < 0 ? errno : ENOSPC));
            return;
        }
        done += n;
    }
    if (::fsync(file.fd()) != 0 || file.closeForWriting() != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_valid = true;
}

KeptCopy::~KeptCopy() = default;

bool KeptCopy::putBack()
{
    if (!m_valid)
        return false;
    const WriteLock fileLock(m_path);
    QMutexLocker lock(&cache().mutex);
    cache().files.remove(cacheKey(m_path));
    const QByteArray target = QFile::encodeName(m_path);
    const bool done = m_existed ? ::rename(m_copy->file.path().constData(), target.constData()) == 0
                                : (::unlink(target.constData()) == 0 || errno == ENOENT);
    if (!done) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (m_copy)
        m_copy->file.release();
    m_valid = false;
    return true;
}

} // namespace IniFile
