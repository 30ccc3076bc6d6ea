/*
 * Tests the entry desk's commands and outputs against a meet built in a temporary folder: writing
 * a club's entries file, printing team entries, opening the Enter Kids desk through the command
 * registry, where "placed again" messages appear, and carrying relay legs into another meet
 * through an entries file. The fixture builds the meet with MeetFixture, adds club ABC of NY,
 * moves the first built club's swimmers to it, and installs a recording printer. Tests that open a
 * MeetWorkspace first drop the fixture's own connection and then open the same file in the
 * workspace. Commands are reached only through a CommandRegistry filled by
 * declareMainWindowCommands and then a register function.
 */
#include "mainwindow/ui/EntryCommands.h"

#include "entries/Entry.h"
#include "entries/EntryDeskOutput.h"
#include "entries/Swimmers.h"
#include "entries/dialogs/EnterKids.h"
#include "entries/team.h"
#include "foundation/SetupData.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainMenuTree.h"
#include "mainwindow/MeetContext.h"
#include "mainwindow/MeetWorkspace.h"
#include "mainwindow/WindowTestSupport.h"
#include "mainwindow/ui/InterchangeCommands.h"
#include "meet/Events.h"
#include "meet/RelayNames.h"
#include "platform/db/Database.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "print/clsPrinters.h"
#include "support/MeetFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using Window = QuietWindow;

// Splits on LF alone, so each record keeps its trailing CR. The piece after the final newline is
// empty and is dropped. A file that cannot be opened gives an empty list, which the callers' size
// checks then reject.
QList<QByteArray> fileRecords(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A built meet with a club NY/ABC among its clubs, two recording printers installed.
class EntryCommandsTest : public ::testing::Test
{
protected:
    // The order matters: the meet is created, then filled with 3 clubs and 12 swimmers, then ABC
    // is added. The UPDATE gives ABC every swimmer of the first built club, so ABC has swimmers to
    // write and print.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        path = m_dir.filePath("meet.sqlite");
        m_db = MeetFixture::createMeet(path);
        MeetFixture::Options options;
        options.clubs = 3;
        options.swimmers = 12;
        meet = MeetFixture::build(*m_db, options);
        team clubs;
        clubs.setDB(*m_db);
        club = clubs.AddTeam("ABC", "Abc Aquatics", "Abc", "NY");
        m_db->exec("UPDATE Swimmer SET TeamKey = ? WHERE TeamKey = ?", { club, meet.clubKeys[0] });
        // A raw pointer is kept before ownership moves into the list handed to Printers::install,
        // so tests can read back what was printed.
        auto paper = std::make_unique<RecordingPrinter>();
        recorder = paper.get();
        std::vector<std::unique_ptr<PrinterSurface>> list;
        list.push_back(std::move(paper));
        Printers::install(std::move(list), 0);
    }
    // Printers are reset after each test, so the next test starts from its own install.
    void TearDown() override { Printers::reset(); }

    QTemporaryDir m_dir;
    QString path;
    std::unique_ptr<Database> m_db;
    MeetFixture::Contents meet;
    int club = 0;
    RecordingPrinter *recorder = nullptr;
    ScriptedPrompter prompter;
};

} // namespace

// The club's entries file goes through the interchange writer: an entries file from its first
// record to its last, put into place whole; a file that cannot be written is reported and
// leaves nothing behind.
TEST_F(EntryCommandsTest, TeamFileIsAnEntriesFileWrittenWholeOrNotAtAll)
{
    const std::unique_ptr<EntryDeskOutput> output = makeEntryDeskOutput(prompter);
    clsPrinters printer;
    EntryDeskOutput::TeamFile file;
    file.path = m_dir.filePath("NYABC.sd3");
    file.clubKey = club;
    file.contact = "Jane Roe";
    file.phone = "555-0100";
    file.defaultLsc = "OH";
    QString error;
    ASSERT_TRUE(output->writeTeamFile(*m_db, printer, file, &error)) << error.toStdString();
    EXPECT_EQ(prompter.status1, "Entry file saved as " + file.path);
    const QList<QByteArray> lines = fileRecords(file.path);
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(lines.first().startsWith("A01"));
    // Zero-based mid(11, 2) is the two-character field at columns 12–13. It must read "01" in both
    // the first and the last record.
    EXPECT_EQ(lines.first().mid(11, 2), "01");
    EXPECT_TRUE(lines.first().contains("Jane Roe"));
    EXPECT_TRUE(lines.last().startsWith("Z0"));
    EXPECT_EQ(lines.last().mid(11, 2), "01");
    bool clubRecord = false;
    int entries = 0;
    for (const QByteArray &line : lines) {
        // 161 bytes is 160 characters plus the CR that fileRecords leaves on each line.
        EXPECT_EQ(line.size(), 161) << line.constData(); // 160 characters and CR
        if (line.startsWith("C1"))
            clubRecord = line.mid(11, 5) == "NYABC";
        if (line.startsWith("D0") || line.startsWith("E0"))
            ++entries;
    }
    EXPECT_TRUE(clubRecord);
    EXPECT_GT(entries, 0);

    // A folder that does not exist makes the write fail. status1 is cleared first, so an empty
    // status proves no "saved" message was posted.
    file.path = m_dir.filePath("no such folder/NYABC.sd3");
    prompter.status1.clear();
    EXPECT_FALSE(output->writeTeamFile(*m_db, printer, file, &error));
    EXPECT_TRUE(prompter.status1.isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(file.path));
    // Neither a temporary file nor a hidden partial .sd3 may be left in the folder after the
    // failure.
    EXPECT_TRUE(QDir(m_dir.path()).entryList({ "*.tmp*", ".*sd3*" }, QDir::Files).isEmpty());
}

TEST_F(EntryCommandsTest, TeamEntryIsOneReportOnTheWindowsPrinter)
{
    const std::unique_ptr<EntryDeskOutput> output = makeEntryDeskOutput(prompter);
    clsPrinters printer;
    // One report for ABC and one for a fixture club must give exactly two recorded documents, the
    // first naming ABC's full name.
    output->printTeamEntry(*m_db, printer, club);
    output->printTeamEntry(*m_db, printer, meet.clubKeys[1]);
    ASSERT_EQ(recorder->documents().size(), 2u);
    EXPECT_TRUE(recorder->documents()[0].pages.at(0).strings().join(' ').contains("Abc Aquatics"));
    // Landscape is the reports' own: the printer is upright again for the printouts after.
    for (const RecordingPrinter::Document &doc : recorder->documents())
        EXPECT_EQ(doc.pages.at(0).orientation, 2);
    EXPECT_FALSE(printer.isLandscape());
    // A busyDepth of zero means every busy state raised while printing was lowered again.
    EXPECT_EQ(prompter.busyDepth, 0);
}

// The menu entry and its toolbar button open the desk on the open meet and refill the
// window's club list when it closes.
TEST_F(EntryCommandsTest, EnterKidsOpensTheDeskAndRefillsTheClubList)
{
    ScriptedForms forms;
    MeetWorkspace workspace(prompter, forms);
    Window window;
    CommandEnvironment env { prompter, workspace, window };
    CommandRegistry registry;
    declareMainWindowCommands(registry);
    registerEntryCommands(registry);
    // Both commands are enabled before any meet is open; opening the desk still needs the meet
    // opened below.
    EXPECT_TRUE(registry.isEnabled(*registry.find("mnuEnterKids")));
    EXPECT_TRUE(registry.isEnabled(*registry.find("btEntries")));

    // The fixture's connection is released before the workspace opens the same file.
    m_db.reset();
    workspace.open(path);
    ASSERT_TRUE(workspace.isOpen());
    int desks = 0;
    // The lambda is queued before each run, so it fires while the command is running, finds the
    // visible desk and closes it. Counting desks proves each command showed one.
    auto closeDesk = [&desks] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *desk = qobject_cast<EnterKids *>(w); desk && desk->isVisible()) {
                ++desks;
                desk->findChild<QPushButton *>("Closit")->click();
            }
        }
    };
    QTimer::singleShot(0, closeDesk);
    EXPECT_TRUE(registry.run("mnuEnterKids", env));
    QTimer::singleShot(0, closeDesk);
    EXPECT_TRUE(registry.run("btEntries", env));
    EXPECT_EQ(desks, 2);
    // One club-list refill per closed desk: two runs give two fills.
    EXPECT_EQ(window.teamListFills, 2);
    EXPECT_TRUE(prompter.messages.empty());
    workspace.close();
}

// What a change made while the desk is open places again is said on the desk's own status bar,
// which the user sees, not on the main window's behind it; once the desk is closed the main
// window says it again.
TEST_F(EntryCommandsTest, EventsPlacedAgainAtTheDeskAreSaidOnTheDesk)
{
    MeetFixture::swim(*m_db, meet);
    ScriptedForms forms;
    MeetWorkspace workspace(prompter, forms);
    Window window;
    CommandEnvironment env { prompter, workspace, window };
    CommandRegistry registry;
    declareMainWindowCommands(registry);
    registerEntryCommands(registry);
    m_db.reset();
    workspace.open(path);
    ASSERT_TRUE(workspace.isOpen());
    Database &db = *workspace.database();
    const int event = meet.eventKeys.first();
    // Scoring the first event places its round, which the next line confirms. Changing an input of
    // that round later makes it be placed again.
    workspace.context()->scoring.doScoring(event, true);
    ASSERT_TRUE(workspace.context()->scoring.placedRounds(event).any());
    // The expected text uses the event number trimmed of padding, for example "Event 1 placed
    // again".
    const QString said
        = QStringLiteral("Event %1 placed again")
              .arg(db.scalar("SELECT EventNumber FROM Events WHERE EventKey = ?", { event })
                       .toString()
                       .trimmed());
    // A seed time changed as the desk's grid changes it: an input of the placed round.
    auto changeASeed = [&db, event] {
        // Only the entry with the lowest Entrykey in the event is changed, and its seed time gains
        // one second.
        db.exec("UPDATE Entry SET SeedTime = SeedTime + 1 WHERE Entrykey = (SELECT MIN(Entrykey) "
                "FROM Entry WHERE EventKey = ?)",
            { event });
    };
    QString deskStatus;
    // Runs while the desk is visible: it changes a seed, reads the desk's own status bar, and then
    // closes the desk.
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *desk = qobject_cast<EnterKids *>(w); desk && desk->isVisible()) {
                changeASeed();
                deskStatus = desk->findChild<QStatusBar *>("status")->currentMessage();
                desk->findChild<QPushButton *>("Closit")->click();
            }
        }
    });
    // Cleared so that any earlier message on the main window's status cannot satisfy the checks
    // below.
    prompter.statusTexts.clear();
    EXPECT_TRUE(registry.run("mnuEnterKids", env));
    EXPECT_EQ(deskStatus.toStdString(), said.toStdString());
    EXPECT_FALSE(prompter.statusTexts.contains(said));
    // With the desk closed, the same kind of change must now be announced through the prompter,
    // that is, on the main window.
    changeASeed();
    EXPECT_TRUE(prompter.statusTexts.contains(said));
    workspace.close();
}

// Walked as a user: the club's entries file saved at the desk, then read into another meet of
// the same events with "Import entry file", puts the four named legs of its relay back into
// the relay, in their order, each the swimmer the file gives with its own D0 and D3 (here the
// relay team was added before its swimmers), a leg without an entry of its own from its ID.
TEST_F(EntryCommandsTest, AClubFileBringsItsRelayLegsIntoAnotherMeet)
{
    Events events;
    events.setDB(*m_db);
    events.openTable();
    auto addEvent = [&events](const QString &number, int distance, int strokeKey) {
        events.AddNew();
        events.setEventNumber(number);
        events.setSex("F");
        events.setMinage(0);
        events.setMaxage(12);
        events.setDistance(distance);
        events.setStrokeKey(strokeKey);
        events.setSeedCourseKey(1);
        events.update();
        return events.eventkey();
    };
    // Event 90 is the relay (200, stroke key 6). Event 91 is a 50 with stroke key 1 that three of
    // the legs enter on their own.
    const int relayEvent = addEvent("90", 200, 6);
    const int freeEvent = addEvent("91", 50, 1);
    Swimmers swimmers;
    swimmers.setDB(*m_db);
    QString sex = "F";
    // The relay "team" is a swimmer row with last name "Z" and the relayTeam flag set. Its legs
    // are looked up by that name.
    const int relayTeam = swimmers.AddSwimmer("Abc", "", "Z", "", 0, QDate(1899, 12, 30), sex, "",
        club, { .attached = true, .relayTeam = true });
    struct Leg
    {
        const char *first, *legal, *last, *id;
        int age;
        QDate birthday;
        bool entered;
    };
    // Each leg tests a case. Bob's legal name differs from his first name, Cara has no ID, and Dee
    // has no entry of her own, so her leg must be matched from the ID alone.
    const Leg legs[] = {
        { "Bob", "Robert", "Harte", "A1B2C3ROB*HART", 11, QDate(2015, 2, 3), true },
        { "Cara", "Cara", "Ives", "", 12, QDate(2014, 5, 6), true },
        { "Dee", "Dee", "Holt", "030714DEE*HOLT", 12, QDate(2014, 3, 7), false },
        { "Ann", "Ann", "Hart", "081013ANN*HART", 12, QDate(2013, 8, 10), true },
    };
    Entry entries;
    entries.setDB(*m_db);
    // The relay entry is made before any leg swimmer exists, as the test's heading describes.
    const int relay = entries.AddSwimmer(relayTeam, relayEvent, 1, 150.0f, 0, 0);
    RelayNames relayNames;
    relayNames.setDB(*m_db);
    int order = 0;
    for (const Leg &leg : legs) {
        QString legSex = "F";
        const int kid = swimmers.AddSwimmer(leg.first, "", leg.last, leg.legal, leg.age,
            leg.birthday, legSex, leg.id, club, { .attached = true, .relayTeam = false });
        if (leg.entered)
            entries.AddSwimmer(kid, freeEvent, 1, 35.0f, 0, 0);
        // ++order numbers the legs 1 to 4 in array order, and legsOf reads them back in that
        // order.
        relayNames.addRelayKid(relay, kid, ++order);
    }

    const std::unique_ptr<EntryDeskOutput> output = makeEntryDeskOutput(prompter);
    clsPrinters printer;
    EntryDeskOutput::TeamFile file;
    file.path = m_dir.filePath("NYABC.sd3");
    file.clubKey = club;
    QString error;
    ASSERT_TRUE(output->writeTeamFile(*m_db, printer, file, &error)) << error.toStdString();

    // The other meet gets every Events row with all its columns copied by name, so its events,
    // keys included, match those the file was written from.
    const QString otherMeet = m_dir.filePath("other.sqlite");
    {
        auto other = MeetFixture::createMeet(otherMeet);
        Statement &rows = m_db->prepare("SELECT * FROM Events ORDER BY EventKey");
        while (rows.step()) {
            QStringList names, marks;
            QVariantList values;
            for (int c = 0; c < rows.columnCount(); ++c) {
                names << '"' + rows.columnName(c) + '"';
                marks << "?";
                values << rows.value(c);
            }
            other->exec(
                "INSERT INTO Events (" + names.join(',') + ") VALUES (" + marks.join(',') + ")",
                values);
        }
    }
    ScriptedForms forms;
    MeetWorkspace workspace(prompter, forms);
    Window window;
    CommandEnvironment env { prompter, workspace, window };
    CommandRegistry registry;
    declareMainWindowCommands(registry);
    registerInterchangeCommands(registry);
    workspace.open(otherMeet);
    ASSERT_TRUE(workspace.isOpen());
    // The queued name answers the file prompt that the import command raises.
    prompter.fileNames.push_back(file.path);
    registry.run("mnuImportSDI", env);
    EXPECT_TRUE(prompter.messages.empty());

    // The legs of relay "Z" as each meet holds them: name, legal name, age, sex, birthday, ID.
    auto legsOf = [](Database &db) {
        // Joins each leg's name, legal name, last name, age class with sex, birthday date and ID,
        // in RelayNames order, for relay team "Z". Comparing the whole string checks every field
        // and the order at once.
        return db
            .scalar("SELECT group_concat(leg, '; ') FROM (SELECT kid.Frname || ' ' || "
                    "kid.LegalName || ' ' || kid.Lname || ' ' || kid.AgeClass || kid.Sex || ' ' "
                    "|| substr(kid.Birthday, 1, 10) || ' ' || kid.ID AS leg FROM RelayNames "
                    "INNER JOIN Swimmer kid ON kid.SwimmerKey = RelayNames.swimmerKey INNER "
                    "JOIN Results ON Results.ResultKey = RelayNames.ResultKey INNER JOIN Entry "
                    "ON Entry.Entrykey = Results.Entrykey INNER JOIN Swimmer team ON "
                    "team.SwimmerKey = Entry.SwimmerKey WHERE team.RelayTeam <> 0 AND team.Lname "
                    "= 'Z' ORDER BY RelayNames.\"Order\")")
            .toString();
    };
    const QString given = legsOf(*m_db);
    EXPECT_EQ(given,
        "Bob Robert Harte 11F 2015-02-03 A1B2C3ROB*HART; Cara Cara Ives 12F 2014-05-06 ; Dee Dee "
        "Holt 12F 2014-03-07 030714DEE*HOLT; Ann Ann Hart 12F 2013-08-10 081013ANN*HART");
    EXPECT_EQ(legsOf(*workspace.database()).toStdString(), given.toStdString());
    // Each leg is one swimmer of the club.
    EXPECT_EQ(workspace.database()
                  ->scalar("SELECT COUNT(*) FROM Swimmer WHERE Lname IN ('Harte', 'Ives', "
                           "'Holt', 'Hart')")
                  .toInt(),
        4);
    workspace.close();
}
