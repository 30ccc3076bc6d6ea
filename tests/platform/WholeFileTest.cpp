#include "platform/files/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <sys/stat.h>

namespace {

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
    auto pending = std::async(std::launch::async,
        [=] { return start ? WholeFile::readStart(path, bound) : WholeFile::read(path, bound); });
    if (pending.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "reading " << path.toStdString() << " blocked";
        std::_Exit(1); // the blocked thread cannot be joined
    }
    return pending.get();
}

} // namespace

TEST(WholeFileRead, KindsOfFiles)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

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
        if (!r.ok()) {
            EXPECT_TRUE(WholeFile::describe(r, QStringLiteral("The file"), c.path)
                            .contains(QDir::toNativeSeparators(c.path)));
        }
        EXPECT_FALSE(r.cut);

        // readStart checks the same, but reads a file over the bound as far as the bound.
        const WholeFile::ReadResult start = readWithin(c.path, c.bound, true);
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
    EXPECT_EQ(WholeFile::decodeText("\xEF\xBB\xBFJos\xC3\xA9"), QStringLiteral("Jos\u00E9"));
    EXPECT_EQ(WholeFile::decodeText("Jos\xE9"), QStringLiteral("Jos\u00E9"));
}
