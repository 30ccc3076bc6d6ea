/*
 * Tests WholeFile's bounded reads, its text decoding and its whole-file writes on a POSIX system.
 * Reads go through readWithin, which runs them on their own thread so that a read that blocks,
 * such as one on a pipe with no writer, ends the run instead of hanging it. The write tests loop
 * over both write and writeUnsynced through one table of function pointers. They check the target
 * after success and after forced failures: a file-size limit that cuts a write short, a folder or
 * a missing folder as the target, and a full disk. Each one also compares folder listings to show
 * that no temporary file is left behind.
 */
#include "platform/files/WholeFile.h"

#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <future>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Only a failed open is reported; the result of the write is not checked. The QFile closes when it
// goes out of scope, so the bytes are in the file before the caller uses the path.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// A read that never comes back fails the test instead of hanging the suite.
WholeFile::ReadResult readWithin(const QString &path, qint64 bound, bool start = false)
{
    // The lambda captures by value, so it holds its own copies of path, bound and start and does
    // not depend on this frame while its thread runs.
    auto pending = std::async(std::launch::async,
        [=] { return start ? WholeFile::readStart(path, bound) : WholeFile::read(path, bound); });
    if (pending.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "reading " << path.toStdString() << " blocked";
        // Returning here would destroy the future, and a std::async future's destructor waits for
        // its thread.
        std::_Exit(1); // the blocked thread cannot be joined
    }
    return pending.get();
}

} // namespace

TEST(WholeFileRead, KindsOfFiles)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    // The pipe has no writer, so a read that opened it and waited for data would block; the case
    // expects NotAFile within readWithin's limit.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    // One read case: the path, the bound passed to read, and the status and bytes it must return.
    struct Case
    {
        const char *what;
        QString path;
        qint64 bound;
        WholeFile::ReadStatus status;
        QByteArray bytes;
    } cases[] = {
        { "small file", writeFile(dir, QStringLiteral("a.txt"), "abc\r\n"), 10,
            WholeFile::ReadStatus::Ok, "abc\r\n" },
        { "exactly the bound", writeFile(dir, QStringLiteral("b.txt"), "12345"), 5,
            WholeFile::ReadStatus::Ok, "12345" },
        { "one byte over", writeFile(dir, QStringLiteral("c.txt"), "123456"), 5,
            WholeFile::ReadStatus::TooLarge, {} },
        { "empty file", writeFile(dir, QStringLiteral("d.txt"), {}), 5, WholeFile::ReadStatus::Ok,
            {} },
        { "missing", dir.filePath(QStringLiteral("none.txt")), 5, WholeFile::ReadStatus::Missing,
            {} },
        { "folder", dir.path(), 5, WholeFile::ReadStatus::NotAFile, {} },
        { "named pipe", fifo, 5, WholeFile::ReadStatus::NotAFile, {} },
        { "device", QStringLiteral("/dev/zero"), 5, WholeFile::ReadStatus::NotAFile, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const WholeFile::ReadResult r = readWithin(c.path, c.bound);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.bytes, c.bytes);
        // Every failure's message must name the path in native separators, so a user can tell
        // which file failed.
        if (!r.ok()) {
            EXPECT_TRUE(WholeFile::describe(r, QStringLiteral("The file"), c.path)
                            .contains(QDir::toNativeSeparators(c.path)));
        }
        // The plain read never sets cut, even for TooLarge.
        EXPECT_FALSE(r.cut);

        // readStart checks the same, but reads a file over the bound as far as the bound.
        const WholeFile::ReadResult start = readWithin(c.path, c.bound, true);
        // Only the "one byte over" case lands here: "123456" against a bound of 5 gives Ok, cut
        // set and the first five bytes "12345".
        if (c.status == WholeFile::ReadStatus::TooLarge) {
            EXPECT_TRUE(start.ok());
            EXPECT_TRUE(start.cut);
            EXPECT_EQ(start.bytes, QByteArray("12345"));
        } else {
            EXPECT_EQ(start.status, c.status);
            EXPECT_EQ(start.bytes, c.bytes);
            EXPECT_FALSE(start.cut);
        }
    }
}

TEST(WholeFileRead, DecodesUtf8ElseWindows1252)
{
    // The same é arrives once as UTF-8 after a byte-order mark, which is dropped, and once as a
    // single byte that is not valid UTF-8 and so is taken as Windows-1252.
    EXPECT_EQ(WholeFile::decodeText("\xEF\xBB\xBFJos\xC3\xA9"), QStringLiteral("Jos\u00E9"));
    EXPECT_EQ(WholeFile::decodeText("Jos\xE9"), QStringLiteral("Jos\u00E9"));
}

namespace {

using WriteFunction = bool (*)(const QString &, const QByteArray &, QString *);

// Pairs a writer with a name for SCOPED_TRACE, so a failure shows which writer broke.
struct Writer
{
    const char *name;
    WriteFunction write;
};

const Writer writers[] = {
    { "write", &WholeFile::write },
    { "writeUnsynced", &WholeFile::writeUnsynced },
};

// A file that cannot be opened yields a marker unequal to any expected content, including the
// empty one.
QByteArray contents(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "(unreadable)";
    return f.readAll();
}

// Hidden entries are listed so that a temporary file whose name starts with a dot still shows up
// in the comparisons.
QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Files may be no larger than `bytes` while this lives; a write past it fails with EFBIG
// instead of killing the process.
struct FileSizeLimit
{
    // Only the soft limit is lowered, which needs no privilege. The hard limit is kept, so the
    // destructor may raise the soft limit back.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved);
        previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }
    // A copy would restore the limit and the handler a second time from stale values.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    rlimit saved = {};
    void (*previous)(int) = nullptr;
};

} // namespace

TEST(WholeFileWrite, MakesAndReplacesWholeFiles)
{
    for (const Writer &w : writers) {
        SCOPED_TRACE(w.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.htm"));
        QString error;
        ASSERT_TRUE(w.write(path, "first\r\n", &error)) << error.toStdString();
        EXPECT_EQ(contents(path), QByteArray("first\r\n"));

        // Replacing a longer file leaves nothing of it, and keeps its permissions.
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        // Writing 200000 bytes and then "short" shows that no tail of the longer file survives, as
        // it would if the file were overwritten without being truncated.
        const QByteArray big(200000, 'x');
        ASSERT_TRUE(w.write(path, big, &error)) << error.toStdString();
        EXPECT_EQ(contents(path), big);
        ASSERT_TRUE(w.write(path, "short", &error)) << error.toStdString();
        EXPECT_EQ(contents(path), QByteArray("short"));
        struct stat st = {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        // The 0600 set above must survive the replacement rather than fall back to the mode of a
        // newly made file.
        EXPECT_EQ(st.st_mode & 07777, mode_t(0600));
        // An empty write must leave an empty file, not a missing one.
        ASSERT_TRUE(w.write(path, {}, &error)) << error.toStdString();
        EXPECT_EQ(contents(path), QByteArray());

        // A leftover temporary file would appear here next to page.htm.
        EXPECT_EQ(namesIn(dir.path()), QStringList { QStringLiteral("page.htm") });
    }
}

// A link is written through: the file it names gets the bytes and keeps its permissions, and
// the link stays a link. A link that names nothing is replaced by the file.
TEST(WholeFileWrite, WritesThroughALink)
{
    for (const Writer &w : writers) {
        SCOPED_TRACE(w.name);
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("real")));
        const QString real = writeFile(dir, QStringLiteral("real/page.htm"), "old");
        ASSERT_TRUE(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner));
        const QString link = dir.filePath(QStringLiteral("page.htm"));
        ASSERT_TRUE(QFile::link(real, link));
        QString error;
        ASSERT_TRUE(w.write(link, "new", &error)) << error.toStdString();
        EXPECT_EQ(contents(real), QByteArray("new"));
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        struct stat st = {};
        ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode_t(0600));
        // Nothing was made next to the real file either.
        EXPECT_EQ(namesIn(dir.filePath(QStringLiteral("real"))),
            QStringList { QStringLiteral("page.htm") });

        // The link points at nothing.htm, which does not exist, so the write must make a regular
        // file where the link was.
        const QString dangling = dir.filePath(QStringLiteral("gone.htm"));
        ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nothing.htm")), dangling));
        ASSERT_TRUE(w.write(dangling, "made", &error)) << error.toStdString();
        EXPECT_FALSE(QFileInfo(dangling).isSymLink());
        EXPECT_EQ(contents(dangling), QByteArray("made"));
    }
}

TEST(WholeFileWrite, FailureLeavesTheOldFileAndNoTemporaryFile)
{
    for (const Writer &w : writers) {
        SCOPED_TRACE(w.name);
        QTemporaryDir dir;
        const QString old = dir.filePath(QStringLiteral("page.htm"));
        // A null error pointer is accepted.
        ASSERT_TRUE(w.write(old, "old page", nullptr));
        const QString folderTarget = dir.filePath(QStringLiteral("folder"));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        writeFile(dir, QStringLiteral("folder/inside.txt"), "kept");
        const QStringList before = namesIn(dir.path());

        QString error;
        {
            SCOPED_TRACE("the disk refuses the bytes half way");
            // With a limit of 4096 bytes, a 20000-byte write fails part way with EFBIG. The braces
            // restore the limit before the later writes.
            const FileSizeLimit limit(4096);
            EXPECT_FALSE(w.write(old, QByteArray(20000, 'n'), &error));
        }
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(contents(old), QByteArray("old page"));

        error.clear();
        // These traces stack in one scope, so a later failure shows all the traces above it.
        SCOPED_TRACE("the target is a folder");
        EXPECT_FALSE(w.write(folderTarget, "page", &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(contents(dir.filePath(QStringLiteral("folder/inside.txt"))), QByteArray("kept"));

        error.clear();
        SCOPED_TRACE("the folder is missing");
        EXPECT_FALSE(w.write(dir.filePath(QStringLiteral("none/page.htm")), "page", &error));
        EXPECT_FALSE(error.isEmpty());

        // The folder holds exactly what it held before all three failures.
        EXPECT_EQ(namesIn(dir.path()), before);
        EXPECT_EQ(namesIn(folderTarget), QStringList { QStringLiteral("inside.txt") });
    }
}

// On a full disk the new bytes never reach the target: the call fails with the system's
// reason and the old file keeps every byte. A small file is the case that matters: its bytes
// fit a write buffer, so a writer that does not check the flush at the close reports success
// over an emptied file.
TEST(WholeFileWrite, AFullDiskLeavesTheOldFileByteForByte)
{
    FullDisk disk;
    ASSERT_TRUE(disk.isValid());
    QByteArray settings;
    // Numbered keys are added until the text reaches at least 3000 bytes, small enough to fit in a
    // write buffer.
    for (int i = 0; settings.size() < 3000; ++i)
        settings += "[Meet]\r\nKey" + QByteArray::number(i) + "= value\r\n";

    struct Case
    {
        const char *what;
        QByteArray old; // "" : no file yet
        QByteArray bytes;
    } cases[] = {
        { "a small file over a small one", settings, settings + "[Web]\r\nDir=webdir\r\n" },
        { "a large file over a small one", settings, QByteArray(300000, 'x') },
        { "a small file where there was none", {}, settings },
    };
    for (const Writer &w : writers) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(w.name) + ", " + c.what + ", " + disk.kind());
            const QString path = disk.filePath(QStringLiteral("rivo6.ini"));
            // Clears the file left by the previous case, so each case starts from its own old
            // content or from none.
            QFile::remove(path);
            if (!c.old.isEmpty()) {
                ASSERT_TRUE(w.write(path, c.old, nullptr));
            }
            disk.fill();
            const QStringList before = namesIn(disk.path());
            QString error;
            const bool written = w.write(path, c.bytes, &error);
            // Listed before release, so a temporary file that is still there at the moment of
            // failure is seen.
            const QStringList after = namesIn(disk.path());
            // Freeing the space before the checks lets the next case's setup write succeed even if
            // a check here fails.
            disk.release();
            EXPECT_FALSE(written);
            EXPECT_FALSE(error.isEmpty());
            if (c.old.isEmpty()) {
                EXPECT_FALSE(QFile::exists(path));
            } else {
                EXPECT_EQ(contents(path), c.old);
            }
            EXPECT_EQ(after, before);
        }
    }
}
