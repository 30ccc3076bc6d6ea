#include "mainwindow/MeetWorkspace.h"

#include "foundation/SetupData.h"
#include "platform/db/Database.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void newMeetRow(Meet &meet, const QString &name)
{
    meet.CreateMeet();
    meet.setMeetname(name);
    meet.setMeetDate(QDate(2026, 6, 14));
    meet.setEndDate(QDate(2026, 6, 15));
    meet.setLocation(QStringLiteral("Lakeside"));
    meet.setCoursekey(2);
    meet.setSanction(QStringLiteral("S-1"));
    meet.update();
}

QString meetName(const QString &path)
{
    auto db = Database::open(path);
    Recordset rs = Recordset::openTable(*db, QStringLiteral("Meet"));
    return rs.eof() ? QString() : rs.getText(QStringLiteral("MeetName"));
}

class MeetWorkspaceTest : public ::testing::Test
{
protected:
    QString meetPath(const QString &name) const { return QDir(dir.path()).filePath(name); }
    bool create(const QString &path, const QString &name)
    {
        return workspace.createMeetDatabase(path, [&](Meet &meet) { newMeetRow(meet, name); });
    }
    // The files of the meets folder, less the journal files of the meet that is open and the
    // meet settings file: a failed or finished build must leave no temporary file behind.
    QStringList folderEntries() const
    {
        QStringList entries;
        const QStringList all
            = QDir(dir.path())
                  .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &name : all) {
            if (!name.endsWith("-wal") && !name.endsWith("-shm") && name != "rivo6.ini")
                entries << name;
        }
        return entries;
    }

    QTemporaryDir dir;
    ScriptedPrompter prompter;
    ScriptedForms forms;
    MeetWorkspace workspace { prompter, forms };
};

} // namespace

// Later code relies on the creation order (a new meet is laid out the same way every time),
// and sqlite_master keeps the tables in the order they were made.
TEST_F(MeetWorkspaceTest, NewMeetHasEveryTableInCreationOrderAndBecomesTheOpenMeet)
{
    const QString path = meetPath("Spring.sqlite");
    ASSERT_TRUE(create(path, "Spring Open"));
    EXPECT_EQ(workspace.path(), path);
    ASSERT_NE(workspace.context(), nullptr);
    EXPECT_EQ(workspace.context()->meet.Meetname(), "Spring Open");
    EXPECT_EQ(folderEntries(), QStringList { "Spring.sqlite" });

    auto db = Database::open(path);
    QStringList tables;
    auto &names = db->prepare(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
    while (names.step())
        tables << names.textValue(0);
    const QStringList expected = { "Swimmer", "Entry", "Teams", "Results", "Splits", "Seeding",
        "RelayNames", "Strokes", "Course", "Events", "Sessions", "EvSessions", "Scoring",
        "ScoresType", "ScoreNames", "Meet", "MeetType", "Combined" };
    qsizetype at = 0;
    for (const QString &table : expected) {
        const qsizetype found = tables.indexOf(table, at);
        EXPECT_GE(found, at) << table.toStdString() << " missing or out of order in "
                             << tables.join(' ').toStdString();
        if (found >= at)
            at = found + 1;
    }

    Recordset meet = Recordset::openTable(*db, QStringLiteral("Meet"));
    ASSERT_FALSE(meet.eof());
    EXPECT_FLOAT_EQ(meet.getSingle("Version"), 6.6f);
    EXPECT_EQ(meet.getText("MeetLocation"), "Lakeside");
    EXPECT_EQ(meet.getInt("CourseKey"), 2);
    EXPECT_EQ(meet.getText("Sanction"), "S-1");
    EXPECT_EQ(meet.getDate("MeetDate").date(), QDate(2026, 6, 14));
    meet.moveNext();
    EXPECT_TRUE(meet.eof()) << "a new meet holds exactly one meet row";
}

TEST_F(MeetWorkspaceTest, ReplacingAMeetAsksFirstAndNoChangesNothing)
{
    const QString old = meetPath("Old.sqlite");
    const QString target = meetPath("Target.sqlite");
    ASSERT_TRUE(create(target, "Target meet"));
    ASSERT_TRUE(create(old, "Old meet"));
    const QByteArray before = fileBytes(target);

    prompter.answers = { Prompter::No };
    EXPECT_FALSE(create(target, "Replacement"));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains("Target.sqlite"));
    EXPECT_EQ(prompter.messages[0].style & 7, int(Prompter::YesNo));
    EXPECT_EQ(fileBytes(target), before);
    EXPECT_EQ(workspace.path(), old) << "the open meet stays open";

    prompter.answers = { Prompter::Yes };
    EXPECT_TRUE(create(target, "Replacement"));
    EXPECT_EQ(meetName(target), "Replacement");
}

// Replacing the meet that is open: its connection must be gone before the new file takes the
// name, or the new file would inherit the old one's journal.
TEST_F(MeetWorkspaceTest, ReplacingTheOpenMeetGivesACleanNewMeet)
{
    const QString path = meetPath("Club.sqlite");
    ASSERT_TRUE(create(path, "First"));
    prompter.answers = { Prompter::Yes };
    ASSERT_TRUE(create(path, "Second"));
    EXPECT_EQ(workspace.context()->meet.Meetname(), "Second");
    workspace.close();
    EXPECT_EQ(meetName(path), "Second");
    EXPECT_EQ(folderEntries(), QStringList { "Club.sqlite" });
}

TEST_F(MeetWorkspaceTest, AFailedBuildLeavesTheOldFileAndTheOpenMeet)
{
    const QString open = meetPath("Open.sqlite");
    const QString target = meetPath("Target.sqlite");
    ASSERT_TRUE(create(target, "Target meet"));
    ASSERT_TRUE(create(open, "Open meet"));
    const QByteArray before = fileBytes(target);

    prompter.answers = { Prompter::Yes };
    prompter.messages.clear();
    const bool created = workspace.createMeetDatabase(target, [](Meet &meet) {
        meet.CreateMeet();
        throw DbError(5, QStringLiteral("disk I/O error"));
    });
    EXPECT_FALSE(created);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_TRUE(prompter.messages[1].text.contains("disk I/O error"));
    EXPECT_EQ(fileBytes(target), before);
    EXPECT_EQ(workspace.path(), open);
    EXPECT_EQ(workspace.context()->meet.Meetname(), "Open meet");
    EXPECT_EQ(folderEntries(), (QStringList { "Open.sqlite", "Target.sqlite" }));
    EXPECT_EQ(prompter.busyDepth, 0);
}

// The new meet is written through SQLite's write-ahead log, which closing the connection
// normally folds into the file. When that fold does not happen (here another connection keeps
// the file open, as a full disk would make it fail), the file alone lacks every table; it must
// not be renamed over the meet it replaces as it stands.
TEST_F(MeetWorkspaceTest, TheNewMeetIsCompleteInItsFileBeforeItTakesTheName)
{
    const QString target = meetPath("Target.sqlite");
    ASSERT_TRUE(create(target, "Old meet"));
    prompter.answers = { Prompter::Yes };

    std::unique_ptr<Database> bystander;
    const bool created = workspace.createMeetDatabase(target, [&](Meet &meet) {
        newMeetRow(meet, QStringLiteral("New meet"));
        const QStringList building
            = QDir(dir.path())
                  .entryList({ QStringLiteral(".Target.*.building") }, QDir::Files | QDir::Hidden);
        ASSERT_EQ(building.size(), 1);
        bystander = Database::open(meetPath(building.first()));
    });
    bystander.reset();
    EXPECT_TRUE(created) << (prompter.messages.empty()
            ? std::string()
            : prompter.messages.back().text.toStdString());
    workspace.close();
    EXPECT_EQ(meetName(target), "New meet");
}

TEST_F(MeetWorkspaceTest, AMissingFolderIsReported)
{
    const QString missing = meetPath("gone/Meet.sqlite");
    EXPECT_FALSE(create(missing, "Meet"));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains("does not exist"));
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(MeetWorkspaceTest, AFolderWithoutWriteAccessIsReported)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    QDir(dir.path()).mkdir("locked");
    QFile::setPermissions(meetPath("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(create(meetPath("locked/Meet.sqlite"), "Meet"));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains("write"));
    EXPECT_FALSE(QFile::exists(meetPath("locked/Meet.sqlite")));
    QFile::setPermissions(meetPath("locked"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(MeetWorkspacePaths, TheDatabaseOfAChosenFile)
{
    struct Case
    {
        const char *chosen;
        const char *database;
    };
    const Case cases[] = {
        { "/m/Spring.sqlite", "/m/Spring.sqlite" },
        { "/m/St. Mary's.sqlite", "/m/St. Mary's.sqlite" },
        { "/m/Spring.2024.SQLITE", "/m/Spring.2024.sqlite" },
        { "/m/Spring", "/m/Spring.sqlite" },
        { "/m/old.mdb", "/m/old.sqlite" },
        { "/m/meet.rv6", "/m/meet.sqlite" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chosen);
        EXPECT_EQ(MeetWorkspace::meetDatabasePath(c.chosen), QString(c.database));
    }
}

// Each model object fixes its meet settings file when it is made. RESULTS writes its column
// list there when made, so after opening meet B that list must be in B's folder: written
// into A's, every setting of the open meet would be read from the wrong meet.
TEST_F(MeetWorkspaceTest, OpeningRecordsTheMeetBeforeItsModelObjectsAreMade)
{
    QDir(dir.path()).mkdir("a");
    QDir(dir.path()).mkdir("b");
    const QString a = meetPath("a/A.sqlite");
    const QString b = meetPath("b/B.sqlite");
    ASSERT_TRUE(create(a, "A"));
    ASSERT_TRUE(create(b, "B"));
    QFile::remove(meetPath("b/rivo6.ini"));

    workspace.open(a);
    workspace.open(b);
    EXPECT_EQ(SetupData().getDataPath(), b);
    EXPECT_TRUE(fileBytes(meetPath("b/rivo6.ini")).contains("ColumnList"));
    // Files named without a folder (printouts, ages.dat) follow the meet, whoever opened it.
    EXPECT_EQ(AppPaths::currentFolder(), QDir::cleanPath(meetPath("b")));

    // A database that cannot be opened leaves the record as it was.
    EXPECT_THROW(workspace.open(meetPath("a/missing.sqlite")), DbError);
    EXPECT_EQ(SetupData().getDataPath(), b);
    EXPECT_EQ(workspace.path(), b);
    EXPECT_EQ(AppPaths::currentFolder(), QDir::cleanPath(meetPath("b")));
}

// A meet that cannot be recorded as the open one would run on the settings of the meet
// recorded before (its lanes, lane order, timing console) and the next start would reopen
// that other meet; it is refused instead. A folder in place of the program-wide settings
// file makes every write of that file fail, even for root.
TEST_F(MeetWorkspaceTest, AMeetThatCannotBeRecordedIsNotOpened)
{
    const QString a = meetPath("A.sqlite");
    const QString b = meetPath("B.sqlite");
    ASSERT_TRUE(create(b, "B"));
    ASSERT_TRUE(create(a, "A"));
    ASSERT_EQ(workspace.path(), a);

    const QString programFile
        = QDir(AppPaths::programDataDir()).filePath(SetupData::ProgramFileName);
    const QByteArray recorded = fileBytes(programFile);
    ASSERT_TRUE(QFile::remove(programFile));
    ASSERT_TRUE(QDir().mkdir(programFile));
    EXPECT_THROW(workspace.open(b), std::exception);
    EXPECT_EQ(workspace.path(), a) << "the meet open before stays open";
    EXPECT_EQ(workspace.context()->meet.Meetname(), "A");

    QDir(programFile).removeRecursively();
    QFile file(programFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(recorded);
}

// A build killed half-way (a crash, a power cut) leaves its hidden files in the meets folder;
// the next build of that meet clears them instead of letting them pile up.
TEST_F(MeetWorkspaceTest, LeftoversOfAnInterruptedBuildAreCleared)
{
    const QString a = meetPath("A.sqlite");
    for (const char *name : { ".A.0badf00d.building", ".A.0badf00d.building-wal" }) {
        QFile file(meetPath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("left by a build that never finished");
    }
    QFile other(meetPath(".B.0badf00d.building"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    ASSERT_TRUE(create(a, "A"));
    EXPECT_FALSE(QFile::exists(meetPath(".A.0badf00d.building")));
    EXPECT_FALSE(QFile::exists(meetPath(".A.0badf00d.building-wal")));
    EXPECT_TRUE(QFile::exists(meetPath(".B.0badf00d.building")))
        << "another meet's build is left alone";

    // Meet names are the user's own text: brackets and question marks are plain characters.
    for (const char *name : { ".Heat [B].0badf00d.building", ".Fast1.0badf00d.building" }) {
        QFile file(meetPath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(create(meetPath("Heat [B].sqlite"), "Heat B"));
    ASSERT_TRUE(create(meetPath("Fast?.sqlite"), "Fast"));
    EXPECT_FALSE(QFile::exists(meetPath(".Heat [B].0badf00d.building")));
    EXPECT_TRUE(QFile::exists(meetPath(".Fast1.0badf00d.building")))
        << "another meet's build is left alone";
}

// Opening a meet hands the database to every object of the meet context, the combined-events
// table too (it used to be made with the meet and then never handed the database).
TEST_F(MeetWorkspaceTest, OpeningHandsEveryTableOfTheContextTheDatabase)
{
    const QString path = meetPath("Spring.sqlite");
    ASSERT_TRUE(create(path, "Spring Open"));
    workspace.open(path);
    MeetContext &meet = *workspace.context();
    EXPECT_EQ(&meet.database(), workspace.database());
    EXPECT_NO_THROW(EXPECT_FALSE(meet.combined.isCombined(1)));
    EXPECT_NO_THROW(meet.events.openTable());
    EXPECT_NO_THROW(meet.sessions.openTable());
}

// Three files a user may pick by mistake: each is turned away with one message naming it,
// before anything is written, and the meet open before stays open.
TEST_F(MeetWorkspaceTest, AFileThatIsNoWholeMeetDatabaseIsRefusedUnchanged)
{
    const QString good = meetPath("Good.sqlite");
    const QString cut = meetPath("Cut.sqlite");
    ASSERT_TRUE(create(cut, "Cut"));
    ASSERT_TRUE(create(good, "Good"));
    {
        // The meet's pages beyond the first half are gone, as after a copy broken off.
        QFile file(cut);
        ASSERT_TRUE(file.resize(file.size() / 2));
    }
    const QString foreign = meetPath("Notes.sqlite");
    const QString noEvents = meetPath("NoEvents.sqlite");
    {
        auto db = Database::create(foreign);
        db->execScript("CREATE TABLE Notes (Id INTEGER PRIMARY KEY, Text TEXT);"
                       "INSERT INTO Notes (Text) VALUES ('shopping');");
    }
    {
        auto db = Database::create(noEvents);
        db->execScript("CREATE TABLE Meet (MeetKey INTEGER PRIMARY KEY, MeetName TEXT);"
                       "INSERT INTO Meet (MeetName) VALUES ('Half');");
    }

    for (const QString &path : { cut, foreign, noEvents }) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray before = fileBytes(path);
        ASSERT_FALSE(before.isEmpty());
        try {
            workspace.open(path);
            ADD_FAILURE() << "opened";
        } catch (const DbError &e) {
            EXPECT_EQ(e.code(), DbError::NotADatabase);
            EXPECT_EQ(e.message(),
                QDir::toNativeSeparators(path)
                    + " is not a Poolwick meet database, or it is damaged; it was left "
                      "unchanged.");
        }
        EXPECT_EQ(fileBytes(path), before);
        EXPECT_EQ(workspace.path(), good);
        EXPECT_EQ(workspace.context()->meet.Meetname(), "Good");
        EXPECT_EQ(SetupData().getDataPath(), good);
    }
}
