#include "mainwindow/ui/InterchangeCommands.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainMenuTree.h"
#include "mainwindow/MeetContext.h"
#include "mainwindow/MeetWorkspace.h"
#include "mainwindow/WindowTestSupport.h"
#include "meet/Events.h"
#include "platform/db/Database.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "support/MeetFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Window = QuietWindow;

QByteArray record(std::initializer_list<std::pair<int, QByteArray>> fields)
{
    QByteArray out(160, ' ');
    for (const auto &[first, bytes] : fields)
        out.replace(first - 1, bytes.size(), bytes);
    return out + "\r\n";
}

// One club and one swimmer's 100 free with its result.
bool writeResultsFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
        && file.write(record({ { 1, "A0" } }) + record({ { 1, "C1" }, { 12, "PCSSC" } })
               + record({ { 1, "D0" }, { 12, "Harper, Ann" }, { 66, "F" }, { 67, "F" },
                   { 68, " 100" }, { 72, "1" }, { 77, "UN12" }, { 89, "1:10.00" },
                   { 116, "1:05.32" }, { 124, "Y" } })
               + record({ { 1, "Z0" } }))
        > 0;
}

} // namespace

// The interchange commands in the registry, with a workspace and a window that does nothing;
// the meet is opened by each test when it needs one.
class InterchangeCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        declareMainWindowCommands(registry);
        registerInterchangeCommands(registry);
    }

    QTemporaryDir dir;
    ScriptedPrompter prompter;
    ScriptedForms forms;
    MeetWorkspace workspace { prompter, forms };
    Window window;
    CommandEnvironment env { prompter, workspace, window };
    CommandRegistry registry;
};

// The Entries menu's two entries run through the registry on the open meet and refill the
// club list after a file was read; without a meet they say so and read nothing.
TEST_F(InterchangeCommandsTest, EntriesMenuImports)
{
    EXPECT_TRUE(registry.isEnabled(*registry.find("mnuImportSDI")));
    EXPECT_TRUE(registry.isEnabled(*registry.find("mnuImportAll")));

    const QString clubFile = QDir(dir.path()).filePath("club.cl2");
    {
        QFile file(clubFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(record({ { 1, "A0" } }) + record({ { 1, "C1" }, { 12, "PCSSC" } })
            + record({ { 1, "Z0" } }));
    }

    prompter.fileNames.push_back(clubFile);
    registry.run("mnuImportSDI", env);
    EXPECT_EQ(prompter.fileNames.size(), 1u); // no meet: nothing asked
    ASSERT_EQ(prompter.messages.size(), 1u);

    MeetFixture::createMeet(dir.filePath("meet.sqlite"));
    workspace.open(dir.filePath("meet.sqlite"));
    ASSERT_TRUE(workspace.isOpen());
    registry.run("mnuImportSDI", env);
    EXPECT_EQ(window.teamListFills, 1);
    EXPECT_EQ(workspace.database()->scalar("SELECT TeamCode FROM Teams").toString(), "SSC");

    prompter.fileNames.push_back(clubFile);
    registry.run("mnuImportAll", env);
    EXPECT_EQ(window.teamListFills, 2);
    EXPECT_EQ(workspace.database()->scalar("SELECT COUNT(*) FROM Teams").toInt(), 1);
    // The file read, what it added (its club is there from the import before), and what the
    // command did.
    EXPECT_TRUE(prompter.statusTexts.contains("club.cl2"));
    EXPECT_TRUE(
        prompter.statusTexts.contains("club.cl2: 0 clubs and 0 swimmers added, 0 entries made."));
    EXPECT_EQ(
        prompter.status2, "1 of 1 files imported: 0 clubs and 0 swimmers added, 0 entries made.");
    workspace.close();
}

// "SDI Result file" reads the file and adds the session "All" of every event, by the events'
// own keys, also when the dialog is cancelled; "SDI Results to use as entries" adds none.
TEST_F(InterchangeCommandsTest, ResultsImportsAndTheSessionAll)
{
    for (const char *name : { "mnuImport", "mnuImportSDIResults", "mnuImportSDIResultAsEntry",
             "mnuUssver", "mnuExpresults" })
        EXPECT_TRUE(registry.isEnabled(*registry.find(name))) << name;

    MeetFixture::createMeet(dir.filePath("meet.sqlite"));
    workspace.open(dir.filePath("meet.sqlite"));
    ASSERT_TRUE(workspace.isOpen());
    Database &db = *workspace.database();
    {
        // Keys 2 and 5: a meet whose events were deleted and added again.
        Events events;
        events.setDB(db);
        events.openTable();
        for (int distance : { 50, 100, 200, 400, 500 }) {
            events.AddNew();
            events.setEventNumber(QString::number(distance));
            events.setSex("F");
            events.setDistance(distance);
            events.setStrokeKey(1);
            events.setMaxage(12);
            events.update();
        }
        db.exec("DELETE FROM Events WHERE EventKey IN (1, 3, 4)");
    }

    prompter.fileNames.push_back({});
    registry.run("mnuImportSDIResults", env);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Sessions WHERE SessionName = 'All'").toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT group_concat(EventKey) FROM (SELECT EventKey FROM EvSessions "
                        "ORDER BY EventKey)")
                  .toString(),
        "2,5");

    const QString results = QDir(dir.path()).filePath("results.sd3");
    ASSERT_TRUE(writeResultsFile(results));
    prompter.fileNames.push_back(results);
    registry.run("mnuImportSDIResultAsEntry", env);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Sessions").toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT SeedTime FROM Entry").toDouble(), double(105.32f));
    EXPECT_TRUE(prompter.messages.empty());

    prompter.fileNames.push_back(results);
    registry.run("mnuImportSDIResults", env);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Sessions WHERE SessionName = 'All'").toInt(), 2);
    // The result replaced the entry the import as entries made.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Entry").toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT Result FROM Results").toDouble(), double(105.32f));
    workspace.close();
}

// A results import that fails half-way says the meet is as it was, and it is: the session
// "All" the command adds belongs to the import and goes with it.
TEST_F(InterchangeCommandsTest, AFailedResultsImportAddsNoSessionAll)
{
    MeetFixture::createMeet(dir.filePath("meet.sqlite"));
    workspace.open(dir.filePath("meet.sqlite"));
    ASSERT_TRUE(workspace.isOpen());
    Database &db = *workspace.database();
    db.exec("CREATE TRIGGER fail BEFORE INSERT ON Results BEGIN SELECT RAISE(ABORT, 'no room'); "
            "END");

    const QString results = QDir(dir.path()).filePath("results.sd3");
    ASSERT_TRUE(writeResultsFile(results));
    prompter.fileNames.push_back(results);
    registry.run("mnuImportSDIResults", env);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains("the meet is as it was"))
        << prompter.messages[0].text.toStdString();
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Sessions").toInt(), 0);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM EvSessions").toInt(), 0);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Events").toInt(), 0);
    workspace.close();
}

// A results file read into the open meet says, after what it added, which events it placed
// again: both go to one panel, where the second would hide the first. The file gives Ann 9th
// place: the round holds the meet's place as soon as the file is in, and keeps it when the file
// is read again over it.
TEST_F(InterchangeCommandsTest, AResultsFileSaysWhatItPlacedAgain)
{
    MeetFixture::createMeet(dir.filePath("meet.sqlite"));
    workspace.open(dir.filePath("meet.sqlite"));
    ASSERT_TRUE(workspace.isOpen());
    Database &db = *workspace.database();
    const QString results = QDir(dir.path()).filePath("results.sd3");
    QFile file(results);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(record({ { 1, "A0" } }) + record({ { 1, "C1" }, { 12, "PCSSC" } })
        + record({ { 1, "D0" }, { 12, "Harper, Ann" }, { 66, "F" }, { 67, "F" }, { 68, " 100" },
            { 72, "1" }, { 77, "UN12" }, { 89, "1:10.00" }, { 116, "1:05.32" }, { 124, "Y" },
            { 129, " 1 4" }, { 133, "  9" } })
        + record({ { 1, "Z0" } }));
    file.close();
    for (int reading = 1; reading <= 2; ++reading) {
        SCOPED_TRACE(reading);
        prompter.fileNames.push_back(results);
        registry.run("mnuImportSDIResults", env);
        const QString number = db.scalar("SELECT EventNumber FROM Events").toString().trimmed();
        EXPECT_TRUE(prompter.status2.startsWith("results.sd3: ")) << prompter.status2.toStdString();
        // Two sentences, each ended once: "... made. Event 1 placed again."
        EXPECT_TRUE(prompter.status2.endsWith(". Event " + number + " placed again."))
            << prompter.status2.toStdString();
        EXPECT_FALSE(prompter.status2.contains(".;")) << prompter.status2.toStdString();
        EXPECT_EQ(db.scalar("SELECT Place FROM Results").toInt(), 1);
    }
    workspace.close();
}
