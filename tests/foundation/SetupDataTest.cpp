/*
 * Tests SetupData, which keeps meet settings in a rivo6.ini beside the meet database and
 * program-wide keys in files under the program data folder. Before each test the fixture clears
 * those program-wide files and records a fresh database path in a temporary folder, so a SetupData
 * built later resolves its per-meet file there. Tests control what is read by writing the per-meet
 * file with writeMeetIni, or call setters and inspect the raw text with meetIniBytes. Later tests
 * move the data path, record an open meet, or remove the folder, to check which file an object
 * uses and how a failed write is reported.
 */
#include "foundation/SetupData.h"
#include "platform/paths/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The program-wide file is shared by the whole test program (one $POOLWICK_HOME); each test
// starts without it and with a meet folder of its own, so the data path of an earlier test
// cannot decide which per-meet file a test reads.
class SetupDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without a valid temporary folder every meet path below would be meaningless, so the test
        // stops here.
        ASSERT_TRUE(meetDir.isValid());
        // Clears anything an earlier test left, so the defaults read in this test come only from
        // this test's own writes.
        removeProgramFiles();
        // The two dots in the name let DataPathAndThePerMeetFile check that the recorded file name
        // keeps each of them.
        meetPath = meetDir.filePath(QStringLiteral("Spring.2024.sqlite"));
        // Recording the path through a throwaway object writes it program-wide; SetupData objects
        // made later pick their per-meet file from it.
        ASSERT_TRUE(SetupData().setDataPath(meetPath));
    }
    // Runs even after a failed assertion, so the shared program-wide files do not carry one test's
    // data path into the next.
    void TearDown() override { removeProgramFiles(); }

    // The rivo6.ini in the program data folder is the per-meet fallback used when no data path is
    // recorded, so it is cleared along with the two program-wide files.
    static void removeProgramFiles()
    {
        const QDir home(AppPaths::programDataDir());
        for (const char *name : { "Natra6.ini", "natra4.ini", "rivo6.ini" })
            QFile::remove(home.filePath(QString::fromLatin1(name)));
    }

    // The per-meet file sits beside the database and is named rivo6.ini whatever the database is
    // called.
    QString meetIni() const { return meetDir.filePath(QStringLiteral("rivo6.ini")); }

    // Truncate lets each loop case in the table tests start from exactly the given bytes. A failed
    // ASSERT here returns only from this helper, not from the calling test.
    void writeMeetIni(const QByteArray &bytes)
    {
        QFile f(meetIni());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // A missing or unreadable file reads as empty, so a file that was never created also passes an
    // isEmpty check.
    QByteArray meetIniBytes() const
    {
        QFile f(meetIni());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Removed with its contents when the fixture is destroyed, which happens after TearDown.
    QTemporaryDir meetDir;
    QString meetPath;
};

} // namespace

// An empty per-meet file must yield each getter's built-in default. The scoreboard default comes
// from the recorded data path: here the meet folder plus a trailing slash.
TEST_F(SetupDataTest, EmptyMeetFileGivesEveryDefault)
{
    writeMeetIni("");
    SetupData s;
    EXPECT_EQ(s.getLanes(), 6);
    EXPECT_EQ(s.getLaneOrder(), QStringLiteral("3,4,2,5,1,6"));
    EXPECT_EQ(s.getMaxLane(), 6);
    EXPECT_EQ(s.getTotalLanes(), 6);
    EXPECT_EQ(s.getHeader(), QString());
    EXPECT_EQ(s.getSubHeader(), QString());
    EXPECT_EQ(s.DefLSC(), QString());
    EXPECT_EQ(s.SplashPrice(), 0.0f);
    EXPECT_EQ(s.RelayPrice(), 0.0f);
    EXPECT_EQ(s.swimmerprice(), 0.0f);
    EXPECT_EQ(s.Finalheats(), 0);
    EXPECT_EQ(s.getFinalHeatName(1), QString());
    EXPECT_EQ(s.getCopies(), 1);
    EXPECT_EQ(s.getHomeTeam(), QString());
    EXPECT_TRUE(s.isHomeOdd());
    EXPECT_FLOAT_EQ(s.getSurcharge(), 0.25f);
    EXPECT_FLOAT_EQ(s.getRelaySurcharge(), 0.25f);
    EXPECT_EQ(s.getMaxPerSession(), 3);
    EXPECT_EQ(s.getMaxPerMeet(), 6);
    EXPECT_TRUE(s.getSwimup());
    EXPECT_EQ(s.getPhone(), QStringLiteral("000-000-0000"));
    EXPECT_EQ(s.getContact(), QStringLiteral("the coach"));
    EXPECT_EQ(s.getAdd1() + s.getAdd2() + s.getTown() + s.getState() + s.getZip() + s.getCountry()
            + s.getSanction(),
        QString());
    EXPECT_EQ(s.getScoreboardPath(), meetDir.path() + QLatin1Char('/'));
    EXPECT_EQ(s.getSemiHeats(), 2);
    EXPECT_TRUE(s.getNoTimeError());
    EXPECT_EQ(s.getSwimOrgType(), 1);
    EXPECT_EQ(s.getDefSex(), QStringLiteral("M"));
    EXPECT_FALSE(s.getByAgeGroup());
    EXPECT_FALSE(s.getSplits());
    EXPECT_FLOAT_EQ(s.nameColumnWidth(), 1.5f);
    EXPECT_FLOAT_EQ(s.leftMargin(), 0.5f);
    EXPECT_EQ(s.getLabelColumns(), 2);
    EXPECT_EQ(s.getLabelCount(), 1);
    EXPECT_EQ(s.getXoff(), 0.0f);
    EXPECT_EQ(s.getYoff(), 0.0f);
    EXPECT_EQ(s.getTimingSystem(), QStringLiteral("NONE"));
    EXPECT_EQ(s.getTimingPort(1), 1);
    EXPECT_EQ(s.getTimingPort(2), 2);
    EXPECT_EQ(s.getTiming(), QStringLiteral("USS"));
    EXPECT_EQ(s.getScoreLevel(), QStringLiteral("Single"));
    EXPECT_EQ(s.getScoreGroupName(1), QString());
    EXPECT_EQ(s.getScoreBase(), QStringLiteral("Seed"));
    EXPECT_EQ(s.getScoreHeats(), 1);
    EXPECT_EQ(s.getMaxIndScore(), 0);
    EXPECT_EQ(s.getMaxRelayScore(), 0);
    EXPECT_EQ(s.getBackColor(), 16777215);
    EXPECT_EQ(s.getForeColor(), 0);
    EXPECT_EQ(s.getWebImage(), QString());
    // Reading wrote nothing.
    EXPECT_TRUE(meetIniBytes().isEmpty());
}

// Each setter writes through to the per-meet file at once, so the raw text can be checked right
// after the calls. Numbers get a leading blank and no leading zero (0.25 becomes " .25"), and
// booleans become TRUE or FALSE.
TEST_F(SetupDataTest, ValuesAreStoredInTheirForms)
{
    SetupData s;
    ASSERT_TRUE(s.setLanes(8));
    ASSERT_TRUE(s.setSplashPrice(0.25f));
    ASSERT_TRUE(s.setRelayPrice(105.32f));
    ASSERT_TRUE(s.setHomeOdd(false));
    ASSERT_TRUE(s.setSwimup(true));
    ASSERT_TRUE(s.setFinalHeatName(2, QStringLiteral("Consolation")));
    ASSERT_TRUE(s.putScoreGroupName(2, QStringLiteral("B final")));
    ASSERT_TRUE(s.setTimingPort(1, 3));
    ASSERT_TRUE(s.setColumnList({ 1, 5, 25, 28, 35, 43 }));
    // 255 + 256 * 128 = 255 + 32768 = 33023, the number expected in the file and from the getter.
    ASSERT_TRUE(s.setBackColor(255 + 256 * 128));
    const QString text = QString::fromUtf8(meetIniBytes());
    // Checked as substrings, so section headers and key order in the file are left free.
    for (const char *line : { "Lanes= 8", "SplashPrice= .25", "RelayPrice= 105.32", "HomeOdd=FALSE",
             "AllowSwimup=TRUE", "FinalHeat2=Consolation", "Group 2=B final", "1= 3",
             "ColumnList= 1,  5,  25,  28,  35,  43", "Backcolor= 33023" }) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(text.contains(QLatin1String(line)));
    }
    EXPECT_EQ(s.getLanes(), 8);
    EXPECT_FLOAT_EQ(s.RelayPrice(), 105.32f);
    EXPECT_FALSE(s.isHomeOdd());
    EXPECT_EQ(s.getFinalHeatName(2), QStringLiteral("Consolation"));
    EXPECT_EQ(s.getScoreGroupName(2), QStringLiteral("B final"));
    EXPECT_EQ(s.getTimingPort(1), 3);
    EXPECT_EQ(s.getBackColor(), 33023);
}

// Two reading rules. Lanes takes the leading number, rounded half to even (6.5 gives 6, 7.5 gives
// 8). HomeOdd is true only for TRUE, so True or true reads false. MaxPerSession and the label
// count fall back to their defaults unless the whole text is a number.
TEST_F(SetupDataTest, StoredTextsReadByTheirRules)
{
    struct Case
    {
        const char *file;
        int lanes;
        bool homeOdd;
        int maxPerSession;
        int labelCount;
    };
    const Case cases[] = {
        { "[Meet]\nLanes=6.6\n", 7, true, 3, 1 },
        { "[Meet]\nLanes=6.5\n", 6, true, 3, 1 }, // half to even
        { "[Meet]\nLanes=7.5\nHomeOdd=True\n", 8, false, 3, 1 },
        { "[Meet]\nLanes=abc\nHomeOdd=true\n", 0, false, 3, 1 }, // lenient: no number is 0
        { "[Meet]\nLanes=8 lanes\nHomeOdd=TRUE\n", 8, true, 3, 1 },
        { "[Meet]\nMaxPerSession= 4.5\n[Labels]\nNumber= 2\n", 6, true, 4, 2 },
        // Strict settings holding no number fall back to their defaults.
        { "[Meet]\nMaxPerSession=4 events\n[Labels]\nNumber=two\n", 6, true, 3, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        writeMeetIni(c.file);
        SetupData s;
        EXPECT_EQ(s.getLanes(), c.lanes);
        EXPECT_EQ(s.isHomeOdd(), c.homeOdd);
        EXPECT_EQ(s.getMaxPerSession(), c.maxPerSession);
        EXPECT_EQ(s.getLabelCount(), c.labelCount);
    }
}

// Lane order defaults to 3,4,2,5,1,6 for six lanes and to 4,5,3,6,2,7,1,8 for the other counts
// here. Max lane never drops below Lanes but grows with the order, which is read only up to its
// first empty item. Total lanes is the larger of Lanes and TotalLanes.
TEST_F(SetupDataTest, DerivedLaneGetters)
{
    struct Case
    {
        const char *file;
        const char *laneOrder;
        int maxLane;
        int totalLanes;
    };
    const Case cases[] = {
        { "[Meet]\nLanes= 8\n", "4,5,3,6,2,7,1,8", 8, 8 },
        { "[Meet]\nLanes= 10\n", "4,5,3,6,2,7,1,8", 10, 10 },
        { "[Meet]\nLanes= 4\n", "4,5,3,6,2,7,1,8", 8, 4 },
        { "[Meet]\nLanes= 6\nLaneOrder=3,4,2,5,1,6,7,8\n", "3,4,2,5,1,6,7,8", 8, 6 },
        { "[Meet]\nLanes= 6\nLaneOrder=3,4,,8\n", "3,4,,8", 6, 6 }, // stops at the empty item
        { "[Meet]\nLanes= 6\nTotalLanes= 4\n", "3,4,2,5,1,6", 6, 6 },
        { "[Meet]\nLanes= 6\nTotalLanes= 10\n", "3,4,2,5,1,6", 6, 10 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        writeMeetIni(c.file);
        SetupData s;
        EXPECT_EQ(s.getLaneOrder(), QString::fromLatin1(c.laneOrder));
        EXPECT_EQ(s.getMaxLane(), c.maxLane);
        EXPECT_EQ(s.getTotalLanes(), c.totalLanes);
    }
}

// Label columns come from the stored Type: 5161 reads as 2 and the other stored values shown read
// as 3. Setting 2 stores 5161, while setting 4 stores 5160 and so reads back as 3.
TEST_F(SetupDataTest, LabelsAndTimingRules)
{
    SetupData s;
    struct LabelCase
    {
        const char *stored;
        int columns;
    };
    for (const LabelCase &c :
        { LabelCase { "5161", 2 }, LabelCase { "5160", 3 }, LabelCase { "42", 3 } }) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(s.putProfile("Labels", "Type", QString::fromLatin1(c.stored)));
        EXPECT_EQ(s.getLabelColumns(), c.columns);
    }
    ASSERT_TRUE(s.setLabelColumns(2));
    EXPECT_TRUE(meetIniBytes().contains("Type=5161"));
    EXPECT_EQ(s.getLabelColumns(), 2);
    ASSERT_TRUE(s.setLabelColumns(4));
    EXPECT_TRUE(meetIniBytes().contains("Type=5160"));
    EXPECT_EQ(s.getLabelColumns(), 3);

    struct SystemCase
    {
        const char *given;
        const char *stored;
    };
    // A name among the accepted systems is stored upper-cased; an unknown name or empty text is
    // stored as NONE.
    for (const SystemCase &c : { SystemCase { "omega", "OMEGA" },
             SystemCase { "Colorado", "COLORADO" }, SystemCase { "IST", "IST" },
             SystemCase { "Hytek", "NONE" }, SystemCase { "", "NONE" } }) {
        SCOPED_TRACE(c.given);
        ASSERT_TRUE(s.setTimingSystem(QString::fromLatin1(c.given)));
        EXPECT_EQ(s.getTimingSystem(), QString::fromLatin1(c.stored));
    }

    ASSERT_TRUE(s.setTimingPort(2, 4));
    // Each ignored call below returns true but leaves the file byte for byte unchanged: system 1
    // with port 5, system 3, and port 0.
    const QByteArray before = meetIniBytes();
    for (auto [system, port] : { std::pair { 1, 5 }, std::pair { 3, 2 }, std::pair { 1, 0 } }) {
        EXPECT_TRUE(s.setTimingPort(system, port));
        EXPECT_EQ(meetIniBytes(), before) << system << "," << port;
    }
    // System 2 keeps the 4 set before the loop and system 1 keeps its default 1, because no
    // ignored call reached the file.
    EXPECT_EQ(s.getTimingPort(2), 4);
    EXPECT_EQ(s.getTimingPort(1), 1);
}

TEST_F(SetupDataTest, DataPathAndThePerMeetFile)
{
    SetupData s;
    EXPECT_EQ(s.getDataPath(), meetPath);
    // The data root is the database folder with a trailing slash, and the per-meet file is
    // rivo6.ini in that folder.
    EXPECT_EQ(s.getDataRootPath(), meetDir.path() + QLatin1Char('/'));
    EXPECT_EQ(s.meetFile(), meetIni());

    // The file name keeps all its dots.
    Profile program;
    // Reading the program-wide file directly shows how setDataPath splits the path: the folder
    // with a trailing slash under Path, and the full file name under File.
    program.setFilename(QStringLiteral("Natra6.ini"));
    EXPECT_EQ(program.getProfile("Database", "Path", {}), meetDir.path() + QLatin1Char('/'));
    EXPECT_EQ(program.getProfile("Database", "File", {}), QStringLiteral("Spring.2024.sqlite"));

    // An object made before the data path moves keeps the old per-meet file; one made after
    // reads the new one; the object that moved it follows.
    ASSERT_TRUE(s.setLanes(8));
    // Made before the move, so it keeps resolving to the first meet's file, which holds Lanes 8.
    SetupData before;
    QTemporaryDir other;
    SetupData mover;
    // Once the call returns, mover uses the new folder's file, where no Lanes is stored, so it
    // reads the default 6.
    ASSERT_TRUE(mover.setDataPath(other.filePath(QStringLiteral("Fall.sqlite"))));
    EXPECT_EQ(mover.meetFile(), other.filePath(QStringLiteral("rivo6.ini")));
    EXPECT_EQ(mover.getLanes(), 6);
    ASSERT_TRUE(mover.setLanes(10));
    // A new object reads the recorded path and sees the 10 that mover wrote.
    SetupData after;
    EXPECT_EQ(after.getLanes(), 10);
    EXPECT_EQ(before.getLanes(), 8);
    EXPECT_EQ(before.meetFile(), meetIni());
    // The scoreboard default follows the recorded data path, whatever file the object uses.
    EXPECT_EQ(before.getScoreboardPath(), other.path() + QLatin1Char('/'));
}

// Two programs of one user share the program-wide file, whose data path names the meet one of
// them opened last: the settings of the meet a program has open stay that meet's.
TEST_F(SetupDataTest, TheOpenMeetKeepsItsSettingsWhateverAnotherProgramRecords)
{
    // The open meet is held by the class rather than by any object. The guard clears it even if an
    // assertion fails, so later tests do not inherit an open meet.
    SetupData::setOpenMeet(meetPath);
    const auto closed = qScopeGuard([] { SetupData::setOpenMeet({}); });
    ASSERT_TRUE(SetupData().setLanes(8));
    QTemporaryDir other;
    Profile program;
    program.setFilename(QStringLiteral("Natra6.ini"));
    // Another program recording a different meet is simulated by writing the program-wide keys
    // directly.
    ASSERT_TRUE(program.putProfile("Database", "Path", other.path() + QLatin1Char('/')));
    ASSERT_TRUE(program.putProfile("Database", "File", QStringLiteral("Fall.sqlite")));
    // Built after that record, yet the open meet still decides its file, its lanes and its data
    // path.
    SetupData after;
    EXPECT_EQ(after.meetFile(), meetIni());
    EXPECT_EQ(after.getLanes(), 8);
    EXPECT_EQ(after.getDataPath(), meetPath);
    // With no meet open, the recorded one's.
    SetupData::setOpenMeet({});
    // Once no meet is open, the recorded Fall path decides, even though no settings exist in that
    // folder yet.
    EXPECT_EQ(SetupData().meetFile(), other.filePath(QStringLiteral("rivo6.ini")));
}

TEST_F(SetupDataTest, LongPathsAreNeverCut)
{
    // Folders on this platform easily pass 79 characters; a cut data path would open another
    // meet and put its settings into a folder that does not exist.
    QString folder = meetDir.path();
    // Each appended segment adds 25 characters, so the folder ends well past 79 characters.
    while (folder.size() < 120)
        folder += QStringLiteral("/Spring Invitational 2026");
    // The folders must exist because the setters below write a per-meet file inside them.
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString database = folder + QStringLiteral("/Long Course Championship.2026.sqlite");
    SetupData s;
    ASSERT_TRUE(s.setDataPath(database));
    SetupData after;
    EXPECT_EQ(after.getDataPath(), database);
    EXPECT_EQ(after.getDataRootPath(), folder + QLatin1Char('/'));
    EXPECT_EQ(after.meetFile(), folder + QStringLiteral("/rivo6.ini"));
    EXPECT_EQ(after.getScoreboardPath(), folder + QLatin1Char('/'));
    ASSERT_TRUE(after.setScoreboardPath(folder + QStringLiteral("/scoreboard/")));
    EXPECT_EQ(after.getScoreboardPath(), folder + QStringLiteral("/scoreboard/"));
    ASSERT_TRUE(after.setWebImage(folder + QStringLiteral("/logo.png")));
    EXPECT_EQ(after.getWebImage(), folder + QStringLiteral("/logo.png"));
    ASSERT_TRUE(after.setWebDir(folder + QStringLiteral("/web")));
    EXPECT_EQ(after.getWebDir(), folder + QStringLiteral("/web"));
    // A text setting still keeps to its 79 characters.
    ASSERT_TRUE(after.putHeader(folder));
    // The header is cut to its first 79 characters and then trimmed, so a cut that lands just
    // after a blank leaves no trailing blank.
    EXPECT_EQ(after.getHeader(), folder.left(79).trimmed());
}

TEST_F(SetupDataTest, NoDataPathRecorded)
{
    // SetUp recorded a data path; removing the program files again erases that record, so this
    // object starts with none.
    removeProgramFiles();
    SetupData s;
    EXPECT_EQ(s.getDataPath(), QString());
    EXPECT_EQ(s.getDataRootPath(), QString());
    EXPECT_EQ(s.getScoreboardPath(), QString());
    // Settings still land somewhere that can be written: the program data folder.
    EXPECT_EQ(s.meetFile(), QDir(AppPaths::programDataDir()).filePath(QStringLiteral("rivo6.ini")));
    EXPECT_TRUE(s.setLanes(5));
    // A fresh object reading 5 shows the value reached the fallback file and was not only held by
    // s.
    EXPECT_EQ(SetupData().getLanes(), 5);
}

// The web folder lives in the program-wide file and is shared by every object. The meets path
// comes from natra4.ini, and a trailing slash is added when the stored path has none.
TEST_F(SetupDataTest, ProgramWideAndSharedKeys)
{
    SetupData s;
    EXPECT_EQ(s.getWebDir(), QStringLiteral("webdir"));
    // The meets folder ends in the separator, so a file name or pattern appended to it
    // lands inside the folder.
    EXPECT_EQ(s.getMeetsPath(), AppPaths::defaultMeetsDir() + QLatin1Char('/'));
    EXPECT_EQ(s.getMeetsPath() + QStringLiteral("*.sqlite"),
        QDir(AppPaths::defaultMeetsDir()).filePath(QStringLiteral("*.sqlite")));
    ASSERT_TRUE(s.setWebDir(QStringLiteral("site")));
    EXPECT_EQ(SetupData().getWebDir(), QStringLiteral("site"));
    Profile shared;
    shared.setFilename(QStringLiteral("natra4.ini"));
    // The path already ends in a slash and comes back unchanged; the next one gains a slash.
    ASSERT_TRUE(shared.putProfile("Meets", "Path", "/srv/meets/"));
    EXPECT_EQ(s.getMeetsPath(), QStringLiteral("/srv/meets/"));
    ASSERT_TRUE(shared.putProfile("Meets", "Path", "/srv/club meets"));
    EXPECT_EQ(s.getMeetsPath(), QStringLiteral("/srv/club meets/"));
}

// A line break inside a stored value must not create new sections or keys. After the town is
// stored, the timing system and the lane count still read their defaults.
TEST_F(SetupDataTest, AnAddressWithALineBreakCannotAddAKey)
{
    SetupData s;
    ASSERT_TRUE(s.setTown(QStringLiteral("Springfield\r\n[Timing]\r\nSystem=OMEGA\nLanes=10")));
    EXPECT_EQ(s.getTimingSystem(), QStringLiteral("NONE"));
    EXPECT_EQ(s.getLanes(), 6);
    // Only the start is checked, so what the stored value keeps of the breaks is left open.
    EXPECT_TRUE(s.getTown().startsWith(QStringLiteral("Springfield")));
}

// When the folder is removed, the write fails: the setter returns false and lastError holds text.
// The getter still gives the default, so no value is kept from the failed write.
TEST_F(SetupDataTest, FailedWriteIsReported)
{
    SetupData s;
    // The meet folder disappears under the program (a removed stick, say).
    ASSERT_TRUE(meetDir.remove());
    EXPECT_FALSE(s.setLanes(8));
    EXPECT_FALSE(s.lastError().isEmpty());
    EXPECT_EQ(s.getLanes(), 6);
}
