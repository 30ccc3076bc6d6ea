#include "mainwindow/ui/Rivo6.h"

#include "entries/RESULTS.h"
#include "foundation/SetupData.h"
#include "mainwindow/MeetContext.h"
#include "mainwindow/WindowTestSupport.h"
#include "platform/db/Database.h"
#include "platform/files/Scratch.h"
#include "platform/paths/AppPaths.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "print/clsPrinters.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "support/MeetFixture.h"
#include "support/ZipListing.h"

#include <QAction>
#include <QScopeGuard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Texts as text in a failure's message.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void putFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList listTexts(Rivo6 &window, const char *name)
{
    QStringList texts;
    auto *list = window.findChild<QListWidget *>(QLatin1String(name));
    for (int i = 0; list && i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// The window on a meet of clubs, swimmers and events, opened as a user opens it; the meet's
// folder holds its settings file.
class BackupCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        forgetMeetToReopen();

        meetPath = folder.filePath(QStringLiteral("Spring Open.sqlite"));
        {
            auto db = MeetFixture::createMeet(meetPath);
            MeetFixture::build(*db, MeetFixture::Options());
        }
        window = std::make_unique<Rivo6>(prompter, forms);
        window->openMeetDatabase(meetPath);
        ASSERT_EQ(window->workspace().path(), meetPath);
        settingsPath = folder.filePath(QString::fromLatin1(SetupData::MeetFileName));
        ASSERT_TRUE(SetupData().putProfile("Meet", "Lanes", " 8"));
        ASSERT_TRUE(QFileInfo::exists(settingsPath));
        lists = currentLists();
        ASSERT_FALSE(lists.first().isEmpty());
    }

    QList<QStringList> currentLists()
    {
        QList<QStringList> all;
        for (const char *name : { "lsEvents", "lsSessions", "lsTeams", "lsResEvents" })
            all << listTexts(*window, name);
        return all;
    }

    Database &db() { return *window->workspace().database(); }

    void backUp(const QString &target)
    {
        prompter.fileNames.push_back(target);
        window->findChild<QAction *>(QStringLiteral("mnuMakZip"))->trigger();
    }

    // The meet is still the open one, can be written, and the lists show what they showed.
    void expectMeetStillOpen()
    {
        EXPECT_EQ(window->workspace().path(), meetPath);
        ASSERT_NE(window->workspace().context(), nullptr);
        EXPECT_NO_THROW(db().exec(QStringLiteral("UPDATE Teams SET TeamName = TeamName")));
        EXPECT_EQ(currentLists(), lists);
        EXPECT_EQ(prompter.busyDepth, 0);
    }

    QTemporaryDir meets;
    QDir folder { meets.path() };
    QString meetPath;
    QString settingsPath;
    ScriptedPrompter prompter;
    ScriptedForms forms;
    std::unique_ptr<Rivo6> window;
    QList<QStringList> lists;
};

} // namespace

// The archive holds the meet as it is at the moment of the backup, a row still in the
// write-ahead log included, under the database's own name, and the settings file beside it;
// a meet without a settings file is archived as its database alone.
TEST_F(BackupCommandsTest, ArchiveHoldsTheMeetAsCommittedAndItsSettings)
{
    for (bool withSettings : { true, false }) {
        SCOPED_TRACE(withSettings ? "with settings file" : "without settings file");
        if (!withSettings) {
            ASSERT_TRUE(QFile::remove(settingsPath));
        }
        const QString teamCode = withSettings ? QStringLiteral("ZIPA") : QStringLiteral("ZIPB");
        db().exec(QStringLiteral("INSERT INTO Teams (TeamCode, TeamName) VALUES (?, ?)"),
            { teamCode, QStringLiteral("Backup Swim Club") });
        ASSERT_EQ(db().scalar(QStringLiteral("PRAGMA journal_mode")).toString(), "wal");
        ASSERT_GT(QFileInfo(meetPath + QStringLiteral("-wal")).size(), 0);

        const QString target = folder.filePath(QStringLiteral("Spring Open.zip"));
        prompter.maxBusyDepth = 0;
        backUp(target);
        EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().text.toStdString();
        // The status bar says where the archive is, what it holds and how the meet is opened
        // from it: the program restores nothing itself.
        EXPECT_EQ(prompter.status1,
            "Zip backup saved as " + target + "; it holds Spring Open.sqlite"
                + (withSettings ? " and rivo6.ini" : "")
                + ". To use it again, unzip it into a new, empty folder and open the .sqlite "
                  "file there with File > Open meet database.");
        EXPECT_EQ(prompter.initialPaths.last(), target);
        EXPECT_EQ(prompter.filters.last(), "Zip files (*.zip)");
        EXPECT_GE(prompter.maxBusyDepth, 1);

        const ZipListing listing = ZipListing::read(target);
        ASSERT_TRUE(listing.error.isEmpty()) << listing.error.toStdString();
        QStringList names { "Spring Open.sqlite" };
        if (withSettings)
            names << "rivo6.ini";
        EXPECT_EQ(listing.names(), names);
        if (withSettings) {
            EXPECT_EQ(listing.bytes("rivo6.ini"), fileBytes(settingsPath));
        }

        QTemporaryDir restored;
        const QString copy = restored.filePath(QStringLiteral("Spring Open.sqlite"));
        putFile(copy, listing.bytes("Spring Open.sqlite"));
        {
            auto copied = Database::open(copy);
            EXPECT_TRUE(MeetContext::isMeetDatabase(*copied));
            EXPECT_EQ(copied->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
            EXPECT_EQ(copied
                          ->scalar(QStringLiteral("SELECT TeamName FROM Teams WHERE TeamCode "
                                                  "= ?"),
                              { teamCode })
                          .toString(),
                "Backup Swim Club");
            EXPECT_EQ(copied->scalar(QStringLiteral("SELECT COUNT(*) FROM Entry")),
                db().scalar(QStringLiteral("SELECT COUNT(*) FROM Entry")));
        }
        expectMeetStillOpen();
        // Nothing of the work is left beside the meet.
        QStringList expected { "Spring Open.sqlite", "Spring Open.sqlite-shm",
            "Spring Open.sqlite-wal", "Spring Open.zip" };
        if (withSettings)
            expected << "rivo6.ini";
        expected.sort(Qt::CaseInsensitive);
        EXPECT_EQ(
            folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), expected);
    }
}

// A cancelled chooser changes nothing. A target that is a file of the meet itself is refused
// before anything is written; a write that fails says why with libzip's code and text and
// leaves an archive already there as it was. The meet stays open and listed in every case.
TEST_F(BackupCommandsTest, CancelRefusalsAndFailuresChangeNothing)
{
    const QString oldArchive = folder.filePath(QStringLiteral("old.zip"));
    putFile(oldArchive, "an older backup");
    ASSERT_TRUE(folder.mkdir(QStringLiteral("taken.zip")));
    ASSERT_TRUE(folder.mkdir(QStringLiteral("sub")));
    const QString refused = QStringLiteral(" is a file of the open meet. A backup cannot be "
                                           "written over it; choose another name for the "
                                           "backup.");

    struct Case
    {
        const char *what;
        QString target;
        QString message; // "" none; ending in "…" a beginning only
        bool settingsUnreadable = false;
    } cases[] = {
        { "cancelled chooser", QString(), QString() },
        { "the meet database", meetPath, meetPath + refused },
        { "the meet's write-ahead log", meetPath + "-wal", meetPath + "-wal" + refused },
        { "the settings file by another way", folder.filePath("sub/../rivo6.ini"),
            folder.filePath("sub/../rivo6.ini") + refused },
        { "a folder that does not exist", folder.filePath("gone/Spring Open.zip"),
            "Zip error:  12 Failure to create temporary file: No such file or directory" },
        { "a folder named like the target", folder.filePath("taken.zip"),
            "Zip error:  2 Renaming temporary file failed: Is a directory" },
        { "an old archive, with a settings file that cannot be read", oldArchive,
            "Zip error:  11 Can't open file…", true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.settingsUnreadable) {
            ASSERT_TRUE(QFile::remove(settingsPath));
            ASSERT_TRUE(folder.mkdir(QStringLiteral("rivo6.ini")));
        }
        const QByteArray meetBytes = fileBytes(meetPath);
        const QByteArray logBytes = fileBytes(meetPath + "-wal");
        const QByteArray settingsBytes = fileBytes(settingsPath);
        const QStringList before
            = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        prompter.messages.clear();
        prompter.status1.clear();

        backUp(c.target);
        EXPECT_TRUE(prompter.status1.isEmpty()) << "nothing written, nothing named";
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompter.messages.empty());
        } else {
            ASSERT_EQ(prompter.messages.size(), 1u);
            const QString shown = prompter.messages[0].text;
            if (c.message.endsWith(QChar(0x2026))) {
                EXPECT_TRUE(shown.startsWith(c.message.chopped(1))) << shown.toStdString();
            } else {
                EXPECT_EQ(shown, c.message);
            }
        }
        EXPECT_EQ(fileBytes(meetPath), meetBytes);
        EXPECT_EQ(fileBytes(meetPath + "-wal"), logBytes);
        EXPECT_EQ(fileBytes(settingsPath), settingsBytes);
        EXPECT_EQ(fileBytes(oldArchive), QByteArray("an older backup"));
        EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        EXPECT_TRUE(QDir(folder.filePath("taken.zip")).isEmpty());
        expectMeetStillOpen();
    }
}

// A backup killed part way leaves a copy of the meet in the temporary folder and a part of an
// archive beside the target, held by nobody; the next backup removes both before it starts.
TEST_F(BackupCommandsTest, TheNextBackupRemovesWhatAKilledOneLeft)
{
    const QString prefix = QString::fromLatin1(Scratch::NamePrefix);
    const QString staleCopy = QDir(QDir::tempPath()).filePath(prefix + "backuptestcopy");
    ASSERT_TRUE(QDir().mkpath(staleCopy));
    putFile(QDir(staleCopy).filePath("Spring Open.sqlite"), "a copy of the meet");
    const QString stalePart = folder.filePath(prefix + "backuptestzip");
    ASSERT_TRUE(QDir().mkpath(stalePart));
    putFile(QDir(stalePart).filePath("Spring Open.zip.Ab12Cd"), "a part of an archive");

    const QString target = folder.filePath(QStringLiteral("Spring Open.zip"));
    backUp(target);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_FALSE(QFileInfo::exists(staleCopy));
    EXPECT_FALSE(QFileInfo::exists(stalePart));
    const ZipListing listing = ZipListing::read(target);
    EXPECT_TRUE(listing.error.isEmpty()) << listing.error.toStdString();
    EXPECT_TRUE(folder.entryList({ prefix + "*" }, QDir::AllEntries | QDir::Hidden).isEmpty());
    expectMeetStillOpen();
}

// The meet's folder holds, besides its settings, the age group lists of its lists by age group
// and the events editor's list of age groups, all of which its commands read. The archive
// holds each as it is; the meet unzipped into a new folder (each entry a bare name) and opened
// there prints its results by age group line for line as the original did: every group,
// every swim and every relay team of each event.
TEST_F(BackupCommandsTest, ARestoredMeetPrintsByAgeGroupAsTheOriginal)
{
    auto recorder = std::make_unique<RecordingPrinter>();
    RecordingPrinter *paper = recorder.get();
    std::vector<std::unique_ptr<PrinterSurface>> printers;
    printers.push_back(std::move(recorder));
    Printers::install(std::move(printers), 0);
    const auto resetPrinters = qScopeGuard([] { Printers::reset(); });

    const QList<std::pair<QString, QByteArray>> beside {
        { "agegrps.dat", "0,10\r\n11,12\r\n13,14\r\n15,99\r\n" },
        { "relagegrps.dat", "0,12\r\n13,99\r\n" },
        { "ages.dat", " 9 ,  10 \r\n 11 ,  12 \r\n" },
    };
    for (const auto &[name, bytes] : beside)
        putFile(folder.filePath(name), bytes);

    const auto printByAge = [&] {
        paper->clear();
        QList<int> keys;
        const int events = db().scalar(QStringLiteral("SELECT MAX(EventKey) FROM Events")).toInt();
        for (int key = 1; key <= events; ++key)
            keys << key;
        RESULTS results;
        results.setDB(db());
        clsPrinters printer;
        results.printResultsByAge(printer, keys, QString(), QString(), 1, false);
        QStringList texts;
        for (const RecordingPrinter::Page &page : paper->allPages())
            texts << page.strings();
        return texts;
    };
    const QStringList original = printByAge();
    // Every relay team that swam is listed under a group of the relay list.
    const int teamsSwum = db().scalar(QStringLiteral(
                                          "SELECT COUNT(*) FROM Results JOIN Entry ON "
                                          "Entry.Entrykey = Results.Entrykey JOIN Swimmer ON "
                                          "Swimmer.SwimmerKey = Entry.SwimmerKey JOIN Seeding ON "
                                          "Seeding.ResultKey = Results.ResultKey WHERE "
                                          "Swimmer.RelayTeam <> 0 AND Results.raceType = 1 "
                                          "AND Results.Scratch = 0"))
                              .toInt();
    ASSERT_GT(teamsSwum, 0);
    static const QRegularExpression team(QStringLiteral("^Club \\d+ [A-Z]$"));
    EXPECT_EQ(original.filter(team).size(), teamsSwum);
    EXPECT_TRUE(original.contains(QStringLiteral(" 12&U")));
    EXPECT_TRUE(original.contains(QStringLiteral(" 11- 12")));

    const QString target = folder.filePath(QStringLiteral("Spring Open.zip"));
    backUp(target);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(prompter.status1,
        "Zip backup saved as " + target
            + "; it holds Spring Open.sqlite, rivo6.ini, agegrps.dat, relagegrps.dat and "
              "ages.dat. To use it again, unzip it into a new, empty folder and open the "
              ".sqlite file there with File > Open meet database.");
    const ZipListing listing = ZipListing::read(target);
    ASSERT_TRUE(listing.error.isEmpty()) << listing.error.toStdString();
    EXPECT_EQ(listing.names(),
        (QStringList { "Spring Open.sqlite", "rivo6.ini", "agegrps.dat", "relagegrps.dat",
            "ages.dat" }));
    EXPECT_EQ(listing.bytes("rivo6.ini"), fileBytes(settingsPath));
    for (const auto &[name, bytes] : beside)
        EXPECT_EQ(listing.bytes(name), bytes) << name.toStdString();

    // Unzipped as the user guide says: into a new folder, each entry under its own name.
    ASSERT_TRUE(folder.mkdir(QStringLiteral("restored")));
    const QDir restored(folder.filePath(QStringLiteral("restored")));
    for (const auto &[name, bytes] : listing.entries) {
        ASSERT_EQ(QFileInfo(name).fileName(), name) << "an entry in a folder";
        ASSERT_NE(name, QStringLiteral(".."));
        putFile(restored.filePath(name), bytes);
    }
    const QString copy = restored.filePath(QStringLiteral("Spring Open.sqlite"));
    window->openMeetDatabase(copy);
    ASSERT_EQ(window->workspace().path(), copy);
    EXPECT_EQ(printByAge(), original);
}
