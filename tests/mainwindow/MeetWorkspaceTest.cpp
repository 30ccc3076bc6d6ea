#include "mainwindow/MeetWorkspace.h"

#include "foundation/SetupData.h"
#include "meet/RelayNames.h"
#include "platform/db/Database.h"
#include "platform/files/Scratch.h"
#include "platform/paths/AppPaths.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printers.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "print/clsPrinters.h"
#include "support/ChildAtWork.h"
#include "support/MeetFixture.h"
#include "support/OtherProgram.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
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

// A program writing the meet folder's settings file, caught in the middle of the write: the
// new text is half in the temporary file that would be renamed over rivo6.ini. It holds that
// file as every settings write does, until kill() ends it as a user or a crash would.
class SettingsWriter
{
public:
    explicit SettingsWriter(const QString &folder)
        : m_child([&folder](const ChildAtWork::Hold &hold) {
            Scratch::File file(QFile::encodeName(folder));
            const QByteArray half("[Meet]\nLanes=8\n[Seed");
            if (file.isValid() && ::write(file.fd(), half.constData(), size_t(half.size())) > 0)
                hold(file.path());
        })
    { }

    bool ready() const { return !file().isEmpty(); }
    QString file() const { return QFile::decodeName(m_child.report()); }
    void kill() { m_child.kill(); }

private:
    ChildAtWork m_child;
};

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

// A program killed while it wrote the meet folder's settings file leaves its temporary file
// there. Opening a meet in that folder sweeps it, however the meet is opened (at start and from
// File > Open alike, or once a new or imported meet is built), and leaves the file of a write
// that another running program is making now.
TEST_F(MeetWorkspaceTest, OpeningAMeetSweepsWhatAKilledSettingsWriteLeft)
{
    const QString spring = meetPath("Spring.sqlite");
    ASSERT_TRUE(create(spring, "Spring Open"));
    workspace.close();
    int built = 0;
    const struct
    {
        const char *how;
        std::function<bool()> open;
    } ways[] = {
        { "opened",
            [&] {
                workspace.open(spring);
                return workspace.isOpen();
            } },
        { "built",
            [&] { return create(meetPath(QStringLiteral("New%1.sqlite").arg(++built)), "New"); } },
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        SettingsWriter writer(dir.path());
        ASSERT_TRUE(writer.ready());
        ASSERT_TRUE(way.open());
        EXPECT_TRUE(QFile::exists(writer.file())) << "a write still in progress is left alone";
        writer.kill();
        EXPECT_TRUE(QFile::exists(writer.file()));
        ASSERT_TRUE(way.open());
        EXPECT_FALSE(QFile::exists(writer.file()));
        workspace.close();
    }
}

// A program killed while it wrote a printout ("PDF file") leaves its temporary file among the
// meet's printouts. Opening the meet sweeps it, and so does the next printout written there;
// the file of a printout being written now, by this program or another running one, stays.
TEST_F(MeetWorkspaceTest, APrintoutKilledWhileWrittenIsSweptAtOpenAndAtTheNextPrintout)
{
    const QString spring = meetPath("Spring.sqlite");
    ASSERT_TRUE(create(spring, "Spring Open"));
    workspace.close();
    const QString printouts = QDir(dir.path()).filePath(QStringLiteral("printouts"));
    ASSERT_TRUE(QDir().mkpath(printouts));
    const auto restore = qScopeGuard([folder = AppPaths::currentFolder()] {
        Printers::reset();
        AppPaths::setCurrentFolder(folder);
    });
    const auto temporary = [&] {
        return QDir(printouts).entryList(
            { QString::fromLatin1(Scratch::NamePrefix) + u'*' }, QDir::Files | QDir::Hidden);
    };
    for (const bool byPrintout : { false, true }) {
        SCOPED_TRACE(byPrintout ? "the next printout" : "the meet opened");
        // The temporary file of a PDF being written, held as a writing program holds it.
        SettingsWriter writer(printouts);
        ASSERT_TRUE(writer.ready());
        const auto sweep = [&] {
            if (!byPrintout) {
                workspace.open(spring);
                ASSERT_TRUE(workspace.isOpen());
                workspace.close();
                return;
            }
            AppPaths::setCurrentFolder(dir.path());
            std::vector<std::unique_ptr<PrinterSurface>> list;
            list.push_back(std::make_unique<PdfPrinter>());
            Printers::install(std::move(list));
            clsPrinters pr;
            pr.lPrintcr(QStringLiteral("Heat 1"));
            // This printout's own file, being written, and the other program's.
            EXPECT_EQ(temporary().size(), QFile::exists(writer.file()) ? 2 : 1);
            pr.endDoc();
            Printers::reset();
        };
        sweep();
        EXPECT_TRUE(QFile::exists(writer.file())) << "a write still in progress is left alone";
        writer.kill();
        sweep();
        EXPECT_EQ(temporary(), QStringList());
    }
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

// Two results desks on one meet overwrite each other's saved times. A meet another program has
// open is refused, to open and to replace, and the meet open here stays open; the other
// program's work goes on. Its lock goes with it however it ends, killed included.
TEST_F(MeetWorkspaceTest, AMeetOpenInAnotherProgramIsRefused)
{
    const QString mine = meetPath("Mine.sqlite");
    const QString theirs = meetPath("Theirs.sqlite");
    ASSERT_TRUE(create(theirs, "Theirs"));
    ASSERT_TRUE(create(mine, "Mine"));
    const QString inUse = QDir::toNativeSeparators(theirs)
        + " is open in another Poolwick window; close it there first.";

    for (const bool killed : { false, true }) {
        SCOPED_TRACE(killed ? "the other program is killed" : "the other program closes");
        OtherProgram other(theirs);
        ASSERT_TRUE(other.ready());
        const QByteArray before = fileBytes(theirs);

        try {
            workspace.open(theirs);
            ADD_FAILURE() << "opened";
        } catch (const DbError &e) {
            EXPECT_EQ(e.code(), DbError::MeetInUse);
            EXPECT_EQ(e.message(), inUse);
        }
        EXPECT_EQ(workspace.path(), mine);
        EXPECT_EQ(workspace.context()->meet.Meetname(), "Mine");

        prompter.messages.clear();
        EXPECT_FALSE(create(theirs, "Replacement"));
        ASSERT_EQ(prompter.messages.size(), 1u) << "refused before the question";
        EXPECT_EQ(prompter.messages[0].text, inUse);
        EXPECT_EQ(fileBytes(theirs), before);
        EXPECT_EQ(workspace.path(), mine);

        if (killed) {
            other.kill();
        } else {
            EXPECT_EQ(other.finish(), 0) << "the other program's save is kept";
        }
        workspace.open(theirs);
        EXPECT_EQ(workspace.path(), theirs);
        EXPECT_EQ(workspace.context()->meet.Meetname(), killed ? "Theirs" : "Written by the first");
        // Back as it was for the next round.
        workspace.database()->exec("UPDATE Meet SET MeetName = 'Theirs'");
        workspace.open(mine);
    }
}

// Opening the meet that is open here again is no conflict; a second workspace in this program
// is another window, and is refused.
TEST_F(MeetWorkspaceTest, TheOpenMeetOpensAgainHereButNotInASecondWindow)
{
    const QString path = meetPath("Club.sqlite");
    ASSERT_TRUE(create(path, "Club"));
    EXPECT_NO_THROW(workspace.open(path));
    EXPECT_NO_THROW(workspace.open(path));
    EXPECT_EQ(workspace.context()->meet.Meetname(), "Club");

    MeetWorkspace second(prompter, forms);
    try {
        second.open(path);
        ADD_FAILURE() << "opened twice";
    } catch (const DbError &e) {
        EXPECT_EQ(e.code(), DbError::MeetInUse);
    }
    EXPECT_FALSE(second.isOpen());
    workspace.close();
    EXPECT_NO_THROW(second.open(path));
}

namespace {

// The rows SQLite stepped through in full scans of RelayNames while `read` ran.
int legScanSteps(Database &db, const std::function<void()> &read)
{
    int steps = 0;
    auto finished = [](unsigned, void *total, void *statement, void *) {
        auto *stmt = static_cast<sqlite3_stmt *>(statement);
        if (std::strstr(sqlite3_sql(stmt), "RelayNames"))
            *static_cast<int *>(total)
                += sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
        return 0;
    };
    sqlite3_trace_v2(db.handle(), SQLITE_TRACE_PROFILE, finished, &steps);
    read();
    sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);
    return steps;
}

} // namespace

// The legs of a relay swim are read by its result key for every relay line of a printout or a
// web page; without an index on RelayNames.ResultKey each read walks every leg of the meet. A
// meet made before the index gets it, the same as a new meet's, when opened; its rows stay as
// they were.
TEST_F(MeetWorkspaceTest, AnOlderMeetGetsTheRelayLegIndexWhenOpened)
{
    const QString path = meetPath("Older.sqlite");
    QString newMeetIndex;
    QList<QVariantList> legsBefore;
    int relaySwim = 0;
    const char *const legRows = "SELECT relayNameKey, ResultKey, swimmerKey, \"Order\" FROM "
                                "RelayNames ORDER BY relayNameKey";
    auto rows = [](Database &db, const char *sql) {
        QList<QVariantList> all;
        Statement &q = db.prepare(QString::fromLatin1(sql));
        while (q.step())
            all.append({ q.value(0), q.value(1), q.value(2), q.value(3) });
        q.reset();
        return all;
    };
    const QString indexSql = QStringLiteral(
        "SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'RelayNames'");
    {
        auto db = MeetFixture::createMeet(path);
        const MeetFixture::Contents meet = MeetFixture::build(*db, MeetFixture::Options {});
        MeetFixture::swim(*db, meet);
        newMeetIndex = db->scalar(indexSql).toString();
        db->execScript(QStringLiteral("DROP INDEX RelayNames_ResultKey;"));
        db->schemaChanged();
        legsBefore = rows(*db, legRows);
        relaySwim = db->scalar(QStringLiteral("SELECT MAX(ResultKey) FROM RelayNames")).toInt();
        // The fixture shows the fault: without the index a read of one swim's legs walks them
        // all.
        RelayNames legs;
        legs.setDB(*db);
        EXPECT_GT(legScanSteps(*db, [&] { legs.getRelayNameAges(relaySwim); }), 0);
    }
    ASSERT_TRUE(newMeetIndex.contains(QStringLiteral("RelayNames_ResultKey")))
        << newMeetIndex.toStdString();
    ASSERT_GT(legsBefore.size(), 8);

    workspace.open(path);
    Database &db = *workspace.database();
    EXPECT_EQ(db.scalar(indexSql).toString().toStdString(), newMeetIndex.toStdString());
    EXPECT_EQ(rows(db, legRows), legsBefore);
    RelayNames legs;
    legs.setDB(db);
    QStringList names;
    EXPECT_EQ(legScanSteps(db,
                  [&] {
                      names = legs.getRelayNameAges(relaySwim);
                      legs.getRelayNames(relaySwim);
                      legs.getShortRelayNames(relaySwim);
                      legs.getRelayNameRecord(relaySwim);
                  }),
        0);
    EXPECT_EQ(names.size(), 4);
}

// A meet file moved away, deleted, or replaced by another file while open: a write would land
// in a file the path no longer names, reported saved and found nowhere. Every write is refused
// with a message that says to open the meet again, a multi-row command before it begins.
TEST_F(MeetWorkspaceTest, AMeetFileMovedWhileOpenTakesNoWrites)
{
    struct Case
    {
        const char *what;
        void (*move)(const QString &path, const QString &aside);
        // Where the file the meet was opened on can be found afterwards, if anywhere.
        bool asideHoldsIt;
    };
    const Case cases[] = {
        { "renamed", [](const QString &path, const QString &aside) { QFile::rename(path, aside); },
            true },
        { "deleted", [](const QString &path, const QString &) { QFile::remove(path); }, false },
        { "replaced by a copy",
            [](const QString &path, const QString &aside) {
                QFile::copy(path, aside);
                ::rename(QFile::encodeName(aside).constData(), QFile::encodeName(path).constData());
            },
            false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = meetPath(QStringLiteral("%1.sqlite").arg(c.what));
        const QString aside = meetPath(QStringLiteral("%1 aside.sqlite").arg(c.what));
        ASSERT_TRUE(create(path, "Before"));
        c.move(path, aside);
        const QString moved = "The meet file " + QDir::toNativeSeparators(path)
            + " was moved or deleted while it was open; nothing was changed. Open the meet "
              "again to go on.";

        Database &db = *workspace.database();
        try {
            Transaction tx(db);
            ADD_FAILURE() << "a transaction began";
        } catch (const DbError &e) {
            EXPECT_EQ(e.code(), DbError::MeetFileMoved);
            EXPECT_EQ(e.message(), moved);
        }
        try {
            db.exec("UPDATE Meet SET MeetName = 'After'");
            ADD_FAILURE() << "written";
        } catch (const DbError &e) {
            EXPECT_EQ(e.code(), DbError::MeetFileMoved);
            EXPECT_TRUE(e.message().endsWith(moved)) << e.what();
        }
        EXPECT_EQ(db.scalar("SELECT MeetName FROM Meet").toString(), "Before")
            << "the refused write is not kept by the connection either";
        workspace.close();
        if (QFile::exists(path)) {
            EXPECT_EQ(meetName(path), "Before");
        }
        if (c.asideHoldsIt) {
            EXPECT_EQ(meetName(aside), "Before");
        }
    }
}

namespace {

// A program killed right after it saved: the change is in the meet's write-ahead log only.
void leaveChangeInLog(const QString &path, const QString &name)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        try {
            auto db = Database::open(path);
            db->exec("UPDATE Meet SET MeetName = ?", { name });
            // Killed with the connection open: closing it would fold the log into the file.
            ::raise(SIGKILL);
        } catch (const std::exception &e) {
            std::cerr << "the killed program failed: " << e.what() << std::endl;
        }
        ::_exit(2);
    }
    ::waitpid(pid, nullptr, 0);
}

// The file's immutable flag (root on a file system that keeps it): nothing may rename over it.
class Immutable
{
public:
    explicit Immutable(const QString &path)
        : m_path(path)
    {
        m_set = set(true);
    }
    ~Immutable()
    {
        if (m_set)
            set(false);
    }
    bool isSet() const { return m_set; }

private:
    bool set(bool on)
    {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    QString m_path;
    bool m_set = false;
};

} // namespace

// Replacing a meet whose last changes are in its write-ahead log only: until the new meet has
// taken the name, the old one stays whole with those changes, whether the build fails or the
// old file cannot be replaced; once replaced, nothing of the old log reaches the new meet.
TEST_F(MeetWorkspaceTest, ReplacingAMeetKeepsWhatItsLogHoldsUntilTheNewOneIsInPlace)
{
    enum class Ends { BuildFails, OldFileStays, Replaced };
    const struct
    {
        const char *what;
        Ends ends;
    } cases[] = {
        { "the build fails", Ends::BuildFails },
        { "the old file cannot be replaced", Ends::OldFileStays },
        { "the meet is replaced", Ends::Replaced },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = meetPath(QStringLiteral("%1.sqlite").arg(c.what));
        ASSERT_TRUE(create(target, "Old"));
        workspace.close();
        leaveChangeInLog(target, "Logged");
        ASSERT_GT(QFileInfo(target + "-wal").size(), 0);

        std::unique_ptr<Immutable> immutable;
        if (c.ends == Ends::OldFileStays) {
            immutable = std::make_unique<Immutable>(target);
            if (!immutable->isSet()) {
                std::cout << "[  SKIPPED ] " << c.what << ": no immutable flag here\n";
                continue;
            }
        }
        prompter.answers = { Prompter::Yes };
        const bool created = workspace.createMeetDatabase(target, [&](Meet &meet) {
            newMeetRow(meet, QStringLiteral("New"));
            if (c.ends == Ends::BuildFails)
                throw std::runtime_error("the build failed");
        });
        immutable.reset();
        EXPECT_EQ(created, c.ends == Ends::Replaced);
        workspace.close();
        auto db = Database::open(target);
        EXPECT_EQ(db->scalar("PRAGMA quick_check").toString(), "ok");
        EXPECT_EQ(db->scalar("SELECT MeetName FROM Meet").toString(),
            c.ends == Ends::Replaced ? "New" : "Logged");
    }
}
