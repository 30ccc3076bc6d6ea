#include "foundation/Profile.h"
#include "platform/profile/IniFile.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each test works on a file of its own in a fresh folder, so that files written by other
// tests (and the per-process cache) cannot leak into it.
class ProfileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("test.ini"));
        profile.setFilename(path);
    }

    QByteArray fileBytes() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void writeFileBytes(const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QTemporaryDir dir;
    QString path;
    Profile profile;
};

} // namespace

TEST_F(ProfileTest, MissingFileAndKeyGiveTheDefaultTrimmedAndCut)
{
    EXPECT_EQ(profile.getProfile("Meet", "Lanes", "  6  "), QStringLiteral("6"));
    const QString longDefault(100, QLatin1Char('d'));
    EXPECT_EQ(profile.getProfile("Meet", "Lanes", longDefault), QString(79, QLatin1Char('d')));
    EXPECT_FALSE(QFile::exists(path)); // reading never makes the file
}

TEST_F(ProfileTest, ValuesComeBackTrimmedAndCutAt79)
{
    const QString hundred = QString(60, QLatin1Char('a')) + QString(40, QLatin1Char('b'));
    ASSERT_TRUE(profile.putProfile("Meet", "Long", hundred));
    EXPECT_EQ(profile.getProfile("Meet", "Long", {}), hundred.left(79));

    ASSERT_TRUE(profile.putProfile("Meet", "Padded", "   spaced out   "));
    EXPECT_EQ(profile.getProfile("Meet", "Padded", {}), QStringLiteral("spaced out"));

    // Blanks inside a cut value: the cut comes first, then the trim.
    const QString blanksAt79 = QString(77, QLatin1Char('x')) + QStringLiteral("   tail");
    ASSERT_TRUE(profile.putProfile("Meet", "Cut", blanksAt79));
    EXPECT_EQ(profile.getProfile("Meet", "Cut", {}), QString(77, QLatin1Char('x')));
}

TEST_F(ProfileTest, NamesMatchWithoutCaseOrBlanks)
{
    ASSERT_TRUE(profile.putProfile("Meet", "webdir", "pages"));
    EXPECT_EQ(profile.getProfile("MEET", "WebDir", "x"), QStringLiteral("pages"));
    EXPECT_EQ(profile.getProfile(" meet ", " WEBDIR ", "x"), QStringLiteral("pages"));
    // Writing under another spelling replaces the one key, never adds a second.
    ASSERT_TRUE(profile.putProfile("MEET", "WebDir", "other"));
    EXPECT_EQ(fileBytes().count("=other"), 1);
    EXPECT_EQ(
        QString::fromUtf8(fileBytes()).count(QStringLiteral("ebdir"), Qt::CaseInsensitive), 1);
}

TEST_F(ProfileTest, WritesKeepOtherSectionsAndKeys)
{
    ASSERT_TRUE(profile.putProfile("A", "one", "1"));
    ASSERT_TRUE(profile.putProfile("B", "two", "2"));
    ASSERT_TRUE(profile.putProfile("A", "three", "3"));
    ASSERT_TRUE(profile.putProfile("A", "one", "uno"));
    EXPECT_EQ(profile.getProfile("A", "one", {}), QStringLiteral("uno"));
    EXPECT_EQ(profile.getProfile("A", "three", {}), QStringLiteral("3"));
    EXPECT_EQ(profile.getProfile("B", "two", {}), QStringLiteral("2"));
    // A key of one section is not a key of another.
    EXPECT_EQ(profile.getProfile("B", "one", "none"), QStringLiteral("none"));
    EXPECT_EQ(fileBytes(), QByteArray("[A]\none=uno\nthree=3\n\n[B]\ntwo=2\n"));
}

TEST_F(ProfileTest, LineBreaksInAValueCannotMakeAnotherKeyOrSection)
{
    ASSERT_TRUE(profile.putProfile("Meet", "Lanes", " 6"));
    struct Case
    {
        const char *name;
        QString value;
    };
    const Case cases[] = {
        { "LF", QStringLiteral("Main St\nLanes=10") },
        { "CR", QStringLiteral("Main St\rLanes=10") },
        { "CRLF section", QStringLiteral("Main St\r\n[Timing]\r\nSystem=OMEGA") },
        { "NUL", QStringLiteral("Main St") + QChar(u'\0') + QStringLiteral("\nLanes=10") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(profile.putProfile("Meet", "Add1", c.value));
        EXPECT_EQ(profile.getProfile("Meet", "Lanes", {}), QStringLiteral("6"));
        EXPECT_EQ(profile.getProfile("Timing", "System", "NONE"), QStringLiteral("NONE"));
        EXPECT_TRUE(profile.getProfile("Meet", "Add1", {}).startsWith(QStringLiteral("Main St")));
    }
    // Nor can a key or a section name.
    ASSERT_TRUE(profile.putProfile("Meet]\n[Timing", "System", "X"));
    ASSERT_TRUE(profile.putProfile("Meet", "Lanes=9\nCopies", "2"));
    EXPECT_EQ(profile.getProfile("Timing", "System", "NONE"), QStringLiteral("NONE"));
    EXPECT_EQ(profile.getProfile("Meet", "Lanes", {}), QStringLiteral("6"));
    EXPECT_EQ(profile.getProfile("Meet", "Copies", "1"), QStringLiteral("1"));
    // A key line starting with "[" would read back as a section line and hide the real
    // section of that name further down.
    ASSERT_TRUE(profile.putProfile("Scoring", "Level", "TwoLevel"));
    ASSERT_TRUE(profile.putProfile("Meet", "[Scoring]", "X"));
    EXPECT_EQ(profile.getProfile("Scoring", "Level", {}), QStringLiteral("TwoLevel"));
}

TEST_F(ProfileTest, FailedWritesAreReportedAndLeaveTheFileAlone)
{
    Profile noFolder;
    noFolder.setFilename(dir.filePath(QStringLiteral("missing/sub/test.ini")));
    QString error;
    EXPECT_FALSE(noFolder.putProfile("Meet", "Lanes", " 6", &error));
    EXPECT_FALSE(error.isEmpty());

    Profile onAFolder;
    onAFolder.setFilename(dir.path());
    EXPECT_FALSE(onAFolder.putProfile("Meet", "Lanes", " 6"));

    ASSERT_TRUE(profile.putProfile("Meet", "Lanes", " 6"));
    const QByteArray before = fileBytes();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    EXPECT_FALSE(profile.putProfile("Meet", "Lanes", " 8"));
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(profile.getProfile("Meet", "Lanes", {}), QStringLiteral("6"));
    ::chmod(QFile::encodeName(path).constData(), 0644);
}

TEST_F(ProfileTest, ChangesMadeBehindTheCacheAreSeen)
{
    ASSERT_TRUE(profile.putProfile("Meet", "Lanes", " 6"));
    EXPECT_EQ(profile.getProfile("Meet", "Lanes", {}), QStringLiteral("6"));
    // Another program rewrites the file (a different size, so the cache must notice).
    writeFileBytes("[Meet]\r\nLanes= 10\r\nHeader=Spring Open\r\n");
    EXPECT_EQ(profile.getProfile("Meet", "Lanes", {}), QStringLiteral("10"));
    EXPECT_EQ(profile.getProfile("meet", "header", {}), QStringLiteral("Spring Open"));
    // A write keeps the file's own line ends.
    ASSERT_TRUE(profile.putProfile("Meet", "Copies", " 2"));
    EXPECT_EQ(
        fileBytes(), QByteArray("[Meet]\r\nLanes= 10\r\nHeader=Spring Open\r\nCopies= 2\r\n"));
    QFile::remove(path);
    EXPECT_EQ(profile.getProfile("Meet", "Lanes", "gone"), QStringLiteral("gone"));
}

TEST_F(ProfileTest, TwoProfilesOnOneFileSeeEachOthersWrites)
{
    Profile other;
    other.setFilename(path);
    ASSERT_TRUE(profile.putProfile("Meet", "Header", "first"));
    EXPECT_EQ(other.getProfile("Meet", "Header", {}), QStringLiteral("first"));
    ASSERT_TRUE(other.putProfile("Meet", "Header", "second"));
    EXPECT_EQ(profile.getProfile("Meet", "Header", {}), QStringLiteral("second"));
}

TEST_F(ProfileTest, ReadsFilesOfOtherProgramsAndKeepsUtf8)
{
    // First of a repeated section and key wins; lines without "=" are ignored; a value may
    // hold "=" and "[".
    writeFileBytes("\xEF\xBB\xBF; note\n[Meet]\nLanes=8\nLanes=9\njunk line\nHeader=a=b [c]\n"
                   "[Meet]\nCopies=3\n");
    EXPECT_EQ(profile.getProfile("Meet", "Lanes", {}), QStringLiteral("8"));
    EXPECT_EQ(profile.getProfile("Meet", "Header", {}), QStringLiteral("a=b [c]"));
    EXPECT_EQ(profile.getProfile("Meet", "Copies", "1"), QStringLiteral("1"));

    ASSERT_TRUE(profile.putProfile("Meet", "Town", QStringLiteral("Zürich")));
    EXPECT_TRUE(fileBytes().contains("Town=Z\xC3\xBCrich"));
    EXPECT_EQ(profile.getProfile("Meet", "Town", {}), QStringLiteral("Zürich"));

    // Bytes of the older version's code page are not lost to replacement characters.
    writeFileBytes("[Meet]\nTown=M\xFCnchen\nRecord1=\x93Pool\x94 \x80\n");
    EXPECT_EQ(profile.getProfile("Meet", "Town", {}), QStringLiteral("München"));
    EXPECT_EQ(profile.getProfile("Meet", "Record1", {}), QStringLiteral("“Pool” €"));
}

TEST_F(ProfileTest, AnOversizedFileIsReadInPartAndNeverWritten)
{
    // A file picked by mistake: read no further than a bound, and never rewritten (that
    // would cut off what was not read).
    QByteArray bytes("[Meet]\nLanes= 8\n");
    const QByteArray filler = "Note=" + QByteArray(200, 'x') + "\n";
    while (bytes.size() < 9 * 1024 * 1024)
        bytes += filler;
    bytes += "Copies= 3\n";
    writeFileBytes(bytes);
    EXPECT_EQ(profile.getProfile("Meet", "Lanes", {}), QStringLiteral("8"));
    EXPECT_EQ(profile.getProfile("Meet", "Copies", "1"), QStringLiteral("1"));
    QString error;
    EXPECT_FALSE(profile.putProfile("Meet", "Lanes", " 6", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(fileBytes(), bytes);
}

// A settings file written on a full disk keeps every byte it had, the write says it failed,
// and the value read back is the old one.
TEST(ProfileOnAFullDisk, TheWriteFailsAndTheFileKeepsItsBytes)
{
    FullDisk disk;
    ASSERT_TRUE(disk.isValid());
    Profile settings;
    settings.setFilename(disk.filePath(QStringLiteral("rivo6.ini")));
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(settings.putProfile("Meet", "Key" + QString::number(i), " a value"));
    QFile file(settings.filename());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    ASSERT_GT(before.size(), 1000);

    SCOPED_TRACE(disk.kind());
    disk.fill();
    const QStringList names = QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden);
    QString error;
    const bool written = settings.putProfile("Meet", "Key5", " another value", &error);
    const QStringList namesAfter = QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden);
    disk.release();

    EXPECT_FALSE(written);
    EXPECT_TRUE(error.startsWith(QStringLiteral("The settings file "))) << error.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(settings.getProfile("Meet", "Key5", {}), QStringLiteral("a value"));
    EXPECT_EQ(namesAfter, names);
}

// Two programs writing keys of one settings file at the same time lose none of them, and
// leave no lock file behind.
TEST_F(ProfileTest, WritesOfTwoProgramsAtOnceAreAllKept)
{
    constexpr int KeysEach = 150;
    const char *programs[] = { "A", "B" };
    QList<pid_t> children;
    for (const char *program : programs) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Profile mine;
            mine.setFilename(path);
            bool all = true;
            for (int i = 0; i < KeysEach; ++i)
                all = mine.putProfile("Meet", program + QString::number(i), QString::number(i))
                    && all;
            ::_exit(all ? 0 : 1);
        }
        children << pid;
    }
    for (const pid_t pid : children) {
        int status = -1;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    IniFile::clearCache();
    QStringList lost;
    for (const char *program : programs) {
        for (int i = 0; i < KeysEach; ++i) {
            const QString key = program + QString::number(i);
            if (profile.getProfile("Meet", key, {}) != QString::number(i))
                lost << key;
        }
    }
    EXPECT_TRUE(lost.isEmpty()) << lost.size() << " lost, first " << lost.value(0).toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("test.ini") });
}

TEST(Profile, BareNameLivesInTheProgramDataFolder)
{
    Profile p;
    p.setFilename(QStringLiteral("natra4.ini"));
    EXPECT_EQ(QFileInfo(p.filename()).absolutePath(),
        QFileInfo(QString::fromLocal8Bit(qgetenv("POOLWICK_HOME"))).absoluteFilePath());
}
