/*
 * Runs the meet-events commands through a CommandRegistry on a scratch meet, with a
 * RecordingPrinter as the only installed printer so the event list's print job can be read back.
 * The registry gets the main window's declared commands and then the meet-events ones. Prompts and
 * forms are scripted, and the one real modal dialog is closed by a timer queued before the command
 * that shows it.
 */
#include "mainwindow/ui/MeetEventsCommands.h"

#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainMenuTree.h"
#include "mainwindow/MeetWorkspace.h"
#include "mainwindow/WindowTestSupport.h"
#include "meet/Events.h"
#include "meet/RecordNames.h"
#include "meet/dialogs/SetSessions.h"
#include "platform/db/Database.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "support/MeetFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using Window = QuietWindow;

} // namespace

// The event list goes to the window's printer wrapper and to the clipboard; the records
// commands open their forms on the open meet; "Define sessions" refills the window's lists
// when its dialog closes.
TEST(MeetEventsCommandsTest, EventListRecordsAndSessions)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto recorder = std::make_unique<RecordingPrinter>();
    RecordingPrinter *paper = recorder.get();
    std::vector<std::unique_ptr<PrinterSurface>> list;
    list.push_back(std::move(recorder));
    // Printers are installed globally, so the reset at the end must run or later tests would print
    // to this recorder.
    Printers::install(std::move(list), 0);

    ScriptedPrompter prompter;
    ScriptedForms forms;
    MeetWorkspace workspace(prompter, forms);
    Window window;
    // The environment holds references to the prompter, workspace and window, so all three must
    // outlive every registry.run below.
    CommandEnvironment env { prompter, workspace, window };
    CommandRegistry registry;
    declareMainWindowCommands(registry);
    registerMeetEventsCommands(registry);

    MeetFixture::createMeet(dir.filePath("meet.sqlite"));
    workspace.open(dir.filePath("meet.sqlite"));
    ASSERT_TRUE(workspace.isOpen());
    {
        Events events;
        events.setDB(*workspace.database());
        events.openTable();
        events.AddNew();
        // The leading space is kept in the list text, which is why the page and clipboard checks
        // look for " 1 F".
        events.setEventNumber(" 1"); // as the events editor numbers its first event
        events.setSex("F");
        events.setMinage(0);
        events.setMaxage(99);
        events.setDistance(50);
        events.setStrokeKey(1);
        events.setSeedCourseKey(1);
        events.update();
        RecordNames names;
        names.setDB(*workspace.database());
        // One record name, so the record names form can be checked to count exactly one row in the
        // open meet.
        names.addName("Meet");
    }

    EXPECT_TRUE(registry.run("mnupaper", env));
    ASSERT_EQ(paper->documents().size(), 1u);
    EXPECT_NE(paper->documents()[0].pages.at(0).find(" 1 F"), nullptr);
    EXPECT_TRUE(registry.run("mnuclip", env));
    // The clipboard line is tab-separated, with a trailing tab after the last field.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), " 1 F\tSenior\t 50 Y\tFree\tNT\tNT\t");

    int namesSeen = 0;
    forms.onEditRecordNames = [&](Database &db) {
        EXPECT_EQ(&db, workspace.database());
        namesSeen = db.scalar("SELECT COUNT(*) FROM RecordNames").toInt();
    };
    EXPECT_TRUE(registry.run("mnuRecordNames", env));
    EXPECT_TRUE(registry.run("mnuMeetRecords", env));
    EXPECT_EQ(forms.shown, (QStringList { "Edit record names", "Edit meet records" }));
    EXPECT_EQ(namesSeen, 1);

    // A zero timer fires inside the dialog's own event loop once the command shows it modally;
    // accepting it lets registry.run return.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<SetSessions *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->accept();
    });
    EXPECT_TRUE(registry.run("mnuDefSession", env));
    // The accepted dialog refills the window's event lists exactly once.
    EXPECT_EQ(window.eventListFills, 1);
    EXPECT_TRUE(prompter.messages.empty());
    workspace.close();
    Printers::reset();
}
