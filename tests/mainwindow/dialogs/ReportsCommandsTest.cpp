/*
 * Runs the report and club commands through a CommandRegistry, first with no meet open and then on
 * a scratch meet holding one club. A RecordingPrinter is the only installed printer, so each
 * report's print job is counted as a document.
 */
#include "mainwindow/ui/ReportsCommands.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainMenuTree.h"
#include "mainwindow/MeetWorkspace.h"
#include "mainwindow/WindowTestSupport.h"
#include "platform/db/Database.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "support/MeetFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Window = QuietWindow;

} // namespace

// The printed reports and the club clipboard run through the registry on the open meet, each
// report one print job; without a meet they say so and print nothing.
TEST(ReportsCommandsTest, ClubsAndReportsMenus)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto recorder = std::make_unique<RecordingPrinter>();
    RecordingPrinter *paper = recorder.get();
    std::vector<std::unique_ptr<PrinterSurface>> list;
    list.push_back(std::move(recorder));
    Printers::install(std::move(list), 0);

    ScriptedPrompter prompter;
    ScriptedForms forms;
    MeetWorkspace workspace(prompter, forms);
    Window window;
    CommandEnvironment env { prompter, workspace, window };
    CommandRegistry registry;
    declareMainWindowCommands(registry);
    registerReportsCommands(registry);

    // With no meet open the command gives one message and prints nothing; that message is the one
    // still counted later.
    registry.run("mnuMeetMgr", env);
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(paper->documents().empty());

    MeetFixture::createMeet(dir.filePath("meet.sqlite"));
    workspace.open(dir.filePath("meet.sqlite"));
    ASSERT_TRUE(workspace.isOpen());
    workspace.database()->exec(
        "INSERT INTO Teams (TeamCode, TeamName, TeamTown, TeamState) VALUES ('ABC', 'Aces', "
        "'Town', 'ST')");
    // Each of the four reports adds exactly one document, giving the count of 4 checked next.
    for (const char *name : { "mnuprintClubs", "mnuPhoneList", "mnuMeetMgr", "mnuSwmrRelays" })
        EXPECT_TRUE(registry.run(name, env)) << name;
    EXPECT_EQ(paper->documents().size(), 4u);
    registry.run("mnuclubClip", env);
    // The club line is tab-separated, with town and state joined by ", " and ended by CRLF.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "ABC\tAces\tTown, ST\r\n");
    // Still one message: nothing run on the open meet added another.
    EXPECT_EQ(prompter.messages.size(), 1u);
    for (const char *name : { "mnuOveretd", "mnuJobs", "mnuSurcharge" })
        EXPECT_TRUE(registry.isEnabled(*registry.find(name))) << name;
    workspace.close();
    Printers::reset();
}
