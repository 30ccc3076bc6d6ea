#include "seeding/ScoreboardFile.h"
#include "seeding/Seeding.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using ScoreboardFile::Row;

namespace {

QByteArray lines(const QList<QByteArray> &each)
{
    QByteArray out;
    for (const QByteArray &line : each)
        out += line + "\r\n";
    return out;
}

QList<QByteArray> emptyLines(int n)
{
    return QList<QByteArray>(n);
}

} // namespace

TEST(ScoreboardFile, FileNames)
{
    EXPECT_EQ(Seeding::scoreboardFileName(7), "E007.scb");
    EXPECT_EQ(Seeding::scoreboardFileName(42), "E042.scb");
    EXPECT_EQ(Seeding::scoreboardFileName(999), "E999.scb");
    EXPECT_EQ(Seeding::scoreboardFileName(1234), "E1234.scb");
}

TEST(ScoreboardFile, Names)
{
    struct Case
    {
        const char *first;
        const char *last;
        const char *name;
    };
    const Case cases[] = {
        { "Ann", "Lee", "Lee, Ann" },
        { "  Ann ", " Lee  ", "Lee, Ann" },
        // 16 + 2 + 7 = 25 characters: the initial, a blank and the last name (18).
        { "Patrick", "Vanderbrookhaven", "P Vanderbrookhaven" },
        // Exactly 20 stays whole.
        { "Joanna", "Abcdefghijkl", "Abcdefghijkl, Joanna" },
        // A last name of 25 characters is cut to its first 18.
        { "Bo", "Abcdefghijklmnopqrstuvwxy", "B Abcdefghijklmnopqr" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.last);
        EXPECT_EQ(ScoreboardFile::scoreboardName(c.first, c.last), QString::fromUtf8(c.name));
    }
}

// Two heats with swimmers and an empty heat between them, a 6-lane pool (lanes 7-10 still get
// their lines), a name cut to the initial form and one with a character outside ASCII; the
// file stops at the last swimmer. Rows that cannot take a slot are passed over.
TEST(ScoreboardFile, GoldenBytes)
{
    const QList<Row> rows = {
        { "Zed", "Unseeded", "XX", 0, 0 }, // not seeded
        { "Out", "Side", "XX", -1, 3 }, // outside a heat limit
        { "Ann", "Lee", "AAC", 1, 2 },
        { "Patrick", "Vanderbrookhaven", "BBSC", 1, 5 },
        { "Dup", "Licate", "XX", 1, 5 }, // second row for a slot already written
        { "Alt", "Ernate", "XX", 1, 11 }, // no lane 11 on the board
        { QString::fromUtf8("Amélie"), "Roy", "CSC", 3, 1 },
        { "Max", "Fast", "DD ", 3, 4 },
    };
    QList<QByteArray> expected = { "7 Girls 10 & Under 50 Y Free" };
    expected << ""
             << "Lee, Ann              AAC"
             << ""
             << ""
             << "P Vanderbrookhaven    BBSC";
    expected << emptyLines(5); // heat 1 lanes 6-10
    expected << emptyLines(10); // heat 2
    expected << QByteArray("Roy, Am\xE9lie           CSC") << ""
             << ""
             << "Fast, Max             DD ";
    const QByteArray bytes = ScoreboardFile::build(7, "Girls 10 & Under 50 Y Free", rows);
    EXPECT_EQ(bytes, lines(expected));
    EXPECT_TRUE(bytes.endsWith("DD \r\n"));
    EXPECT_EQ(bytes.count('\n'), 1 + 10 + 10 + 4);
}

TEST(ScoreboardFile, EmptyEventWritesOnlyLineOne)
{
    EXPECT_EQ(ScoreboardFile::build(1234, "Boys Open 100 L Back", {}),
        QByteArray("1234 Boys Open 100 L Back\r\n"));
}

TEST(ScoreboardFile, Windows1252Bytes)
{
    EXPECT_EQ(ScoreboardFile::toWindows1252(QString::fromUtf8("é€Ÿ")), QByteArray("\xE9\x80\x9F"));
    EXPECT_EQ(ScoreboardFile::toWindows1252(QString::fromUtf8("Ł\tX\r\n")), QByteArray("? X  "));
    EXPECT_EQ(ScoreboardFile::toWindows1252(QString::fromUtf8("🏊")), QByteArray("?"));
    // The code page passes the C1 controls through as bytes; the board has no glyph for them.
    EXPECT_EQ(ScoreboardFile::toWindows1252(QString(QChar(0x81)) + QChar(0x9D)), QByteArray("??"));
}

// A character outside the Basic Multilingual Plane is one character on the board (one "?"):
// it counts once towards the 20 of a name, is never cut in half, and the club still starts in
// column 23.
TEST(ScoreboardFile, CharactersBeyondSixteenBitsCountOnce)
{
    const QString swim = QString::fromUtf8("\xF0\x9F\x8F\x8A");
    EXPECT_EQ(ScoreboardFile::scoreboardName("Joann" + swim, "Abcdefghijkl"),
        "Abcdefghijkl, Joann" + swim);
    EXPECT_EQ(ScoreboardFile::scoreboardName(swim + "x", "Abcdefghijklmnopqrstuvwxy"),
        swim + " Abcdefghijklmnopqr");

    const QByteArray bytes
        = ScoreboardFile::build(3, "Mixed 50 Y Free", { { "Ann" + swim, "Lee", "CSC", 1, 1 } });
    EXPECT_EQ(bytes, lines({ "3 Mixed 50 Y Free", "Lee, Ann?             CSC" }));
}

// A file that cannot be written leaves what was there before, whole.
TEST(ScoreboardFile, FailedWriteLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("E001.scb");
    QString error;
    ASSERT_TRUE(ScoreboardFile::write(path, "old\r\n", &error)) << error.toStdString();

    // A folder that does not exist.
    EXPECT_FALSE(ScoreboardFile::write(dir.filePath("missing/E001.scb"), "new\r\n", &error));
    EXPECT_FALSE(error.isEmpty());

    // A folder that cannot be written: the temporary file cannot be made beside the target.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (!QFileInfo(dir.path()).isWritable()) {
        error.clear();
        EXPECT_FALSE(ScoreboardFile::write(path, "new\r\n", &error));
        EXPECT_FALSE(error.isEmpty());
    }
    QFile::setPermissions(
        dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { "E001.scb" });

    // A full disk.
    FullDisk disk;
    ASSERT_TRUE(disk.isValid());
    SCOPED_TRACE(disk.kind());
    const QString onDisk = disk.filePath("E001.scb");
    ASSERT_TRUE(ScoreboardFile::write(onDisk, "old\r\n", &error)) << error.toStdString();
    error.clear();
    EXPECT_FALSE(
        disk.whileFull([&] { return ScoreboardFile::write(onDisk, "new\r\n", &error); }));
    EXPECT_FALSE(error.isEmpty());
    QFile full(onDisk);
    ASSERT_TRUE(full.open(QIODevice::ReadOnly));
    EXPECT_EQ(full.readAll(), QByteArray("old\r\n"));
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "E001.scb" });
}
