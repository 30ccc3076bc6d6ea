#include "mainwindow/ui/MaintenanceCommands.h"
#include "mainwindow/ui/MeetEventsCommands.h"

#include "foundation/racetype.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainMenuTree.h"
#include "mainwindow/MeetWorkspace.h"
#include "mainwindow/WindowTestSupport.h"
#include "meet/Comments.h"
#include "meet/Events.h"
#include "platform/db/Database.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "print/clsPrinters.h"
#include "support/MeetFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Window : public QuietWindow
{
public:
    explicit Window(Forms &forms)
        : m_forms(forms)
    { }

protected:
    Forms *printerForms() override { return &m_forms; }

private:
    Forms &m_forms;
};

void putFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class MaintenanceCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        declareMainWindowCommands(registry);
        registerMaintenanceCommands(registry);
        registerMeetEventsCommands(registry);
    }
    void TearDown() override { workspace.close(); }

    Database &openMeet()
    {
        MeetFixture::createMeet(dir.filePath("meet.sqlite"));
        workspace.open(dir.filePath("meet.sqlite"));
        EXPECT_TRUE(workspace.isOpen());
        return *workspace.database();
    }

    QTemporaryDir dir;
    ScriptedPrompter prompter;
    ScriptedForms forms;
    MeetWorkspace workspace { prompter, forms };
    Window window { forms };
    CommandEnvironment env { prompter, workspace, window };
    CommandRegistry registry;
};

} // namespace

// "Printer" opens the printer and font dialog on the window's one wrapper, the one every
// printout is handed, with or without a meet; "Comments" opens the comments form on the open
// meet's database, and what the form stores is the meet's.
TEST_F(MaintenanceCommandsTest, PrinterAndCommentsOpenTheirForms)
{
    clsPrinters *fontsOn = nullptr;
    forms.onPrinterFonts = [&](clsPrinters &printer) { fontsOn = &printer; };
    EXPECT_TRUE(registry.run("mnuSetPrinter", env));
    EXPECT_EQ(fontsOn, &window.printer());

    Database &db = openMeet();
    Events events;
    events.setDB(db);
    events.openTable();
    events.AddNew();
    events.setEventNumber("1");
    events.setSex("F");
    events.setMaxage(99);
    events.setDistance(50);
    events.setStrokeKey(1);
    events.update();
    const int eventKey = events.eventkey();
    forms.onEditComments = [&](Comments &comments) {
        EXPECT_EQ(comments.database(), &db);
        comments.getComment(eventKey);
        comments.setComment("Bring a towel");
    };
    EXPECT_TRUE(registry.run("mnuComments", env));
    EXPECT_EQ(forms.shown, (QStringList { "Set Fonts for Printers", "Edit comments" }));
    EXPECT_EQ(db.scalar("SELECT Comment FROM Comments WHERE EventKey = ?", { eventKey }).toString(),
        "Bring a towel");
    EXPECT_TRUE(prompter.messages.empty());
}

// "QVR Records.dat file" replaces the meet's records by those of the chosen file (names from
// the older settings file beside it) under the busy pointer; a file it refuses says why and
// leaves the records as they were.
TEST_F(MaintenanceCommandsTest, RecordsFileReplacesTheRecords)
{
    Database &db = openMeet();
    putFile(dir.filePath("rivo5.ini"), "[Meet]\nRecord1=Pool\nRecord2=Meet\n");
    putFile(dir.filePath("records.dat"), "28.5 Jane Doe\n29.1 Ann Lee\n\n\n105.32 Kim Park\n");
    putFile(dir.filePath("bad.dat"), "Jones 29.1\n");

    prompter.fileNames.push_back(dir.filePath("records.dat"));
    EXPECT_TRUE(registry.run("mnuRecDat", env));
    EXPECT_EQ(prompter.filters, QStringList { "Records (*.dat)" });
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(prompter.maxBusyDepth, 1);
    EXPECT_EQ(prompter.busyDepth, 0);
    const QString records = "SELECT group_concat(EventKey || ' ' || Holder, ', ') FROM (SELECT "
                            "* FROM Records ORDER BY EventKey, RNameKey)";
    EXPECT_EQ(db.scalar(records).toString(), "1 Jane Doe, 1 Ann Lee, 2 Kim Park");

    prompter.fileNames.push_back(dir.filePath("bad.dat"));
    EXPECT_TRUE(registry.run("mnuRecDat", env));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains("unchanged"));
    EXPECT_EQ(db.scalar(records).toString(), "1 Jane Doe, 1 Ann Lee, 2 Kim Park");
    EXPECT_EQ(prompter.busyDepth, 0);
}

// The maintenance commands on the open meet: names in capitals become mixed case (relay teams
// too) with both status texts; "Zero points for scratched swimmers" zeroes an entry whose
// prelim is scratched though its final is not, and "Zero all points" leaves an entry that was
// never swum alone. None asks anything or refills a list.
TEST_F(MaintenanceCommandsTest, NamesAndPoints)
{
    Database &db = openMeet();
    db.exec("INSERT INTO Teams (TeamCode, TeamName) VALUES ('SEA', 'Seattle')");
    db.exec("INSERT INTO Swimmer (Frname, Lname, Sex, TeamKey, RelayTeam) VALUES "
            "('ANN', 'MCDONALD', 'F', 1, 0), ('SEATTLE', 'A', 'F', 1, -1)");
    db.exec("INSERT INTO Entry (SwimmerKey, EventKey, Points) VALUES (1, 1, 7), (1, 2, 5), "
            "(2, 3, 3)");
    db.exec("INSERT INTO Results (Entrykey, raceType, Scratch) VALUES (?, ?, ?), (?, ?, ?)",
        { 1, racetype::Prelim, true, 1, racetype::Final, false });
    db.exec("INSERT INTO Results (Entrykey, raceType, Scratch) VALUES (?, ?, ?)",
        { 2, racetype::TimedFinal, false });
    auto points = [&] {
        return db
            .scalar("SELECT group_concat(Points, ' ') FROM (SELECT Points FROM Entry ORDER "
                    "BY Entrykey)")
            .toString();
    };

    EXPECT_TRUE(registry.run("mnuMixed", env));
    EXPECT_EQ(
        db.scalar("SELECT group_concat(Frname || ' ' || Lname, ', ') FROM Swimmer").toString(),
        "Ann McDonald, Seattle A");
    EXPECT_EQ(prompter.statusTexts, (QStringList { "Converting names", "Done converting" }));
    EXPECT_EQ(prompter.maxBusyDepth, 1);

    EXPECT_TRUE(registry.run("mnuZSCP", env));
    EXPECT_EQ(points(), "0.0 5.0 3.0");
    EXPECT_TRUE(registry.run("mnuZP", env));
    EXPECT_EQ(points(), "0.0 0.0 3.0");

    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(window.eventListFills + window.teamListFills, 0);
}
