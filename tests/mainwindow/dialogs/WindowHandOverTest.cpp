#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainMenuTree.h"
#include "mainwindow/MeetWorkspace.h"
#include "mainwindow/WindowTestSupport.h"
#include "mainwindow/ui/PrintoutsCommands.h"
#include "mainwindow/ui/ScoringCommands.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "support/MeetFixture.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using Window = QuietWindow;

// The visible top-level dialog of that class, or null.
QDialog *shownWindow(const char *className)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->inherits(className))
            return qobject_cast<QDialog *>(widget);
    }
    return nullptr;
}

} // namespace

// How the menu entries show their windows: "Reminder labels" and "Lane maps" the same dialog,
// modal; "Score event" the event-scoring dialog modal; "Award labels" that dialog modeless,
// with "Print labels" as its default button; "Score meet" modeless.
TEST(WindowHandOverTest, ModalAndModelessWindowsAsTheMenusShowThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<std::unique_ptr<PrinterSurface>> list;
    list.push_back(std::make_unique<RecordingPrinter>());
    Printers::install(std::move(list), 0);

    ScriptedPrompter prompter;
    ScriptedForms forms;
    MeetWorkspace workspace(prompter, forms);
    Window window;
    CommandEnvironment env { prompter, workspace, window };
    CommandRegistry registry;
    declareMainWindowCommands(registry);
    registerPrintoutsCommands(registry);
    registerScoringCommands(registry);
    MeetFixture::createMeet(dir.filePath("meet.sqlite"));
    workspace.open(dir.filePath("meet.sqlite"));
    ASSERT_TRUE(workspace.isOpen());

    // Runs the command and says which dialog it held modal ("" for none); a modal one is
    // closed at once, so a command that should not block cannot hang the test either.
    auto modalOf = [&](const char *command) {
        QString modal;
        QTimer::singleShot(0, [&modal] {
            if (QWidget *shown = QApplication::activeModalWidget()) {
                modal = QString::fromLatin1(shown->metaObject()->className());
                shown->close();
            }
        });
        EXPECT_TRUE(registry.run(command, env)) << command;
        QApplication::processEvents();
        return modal;
    };

    EXPECT_EQ(modalOf("mnuReminderlabels"), "PrintReminders");
    EXPECT_EQ(modalOf("mnuReminders"), "PrintReminders");
    EXPECT_EQ(modalOf("mnuScoreit"), "ScoreEvent");

    EXPECT_EQ(modalOf("mnuAwardlabels"), "");
    QDialog *labels = shownWindow("ScoreEvent");
    ASSERT_NE(labels, nullptr);
    EXPECT_FALSE(labels->isModal());
    auto *printLabels = labels->findChild<QPushButton *>("Print_labels");
    ASSERT_NE(printLabels, nullptr);
    EXPECT_TRUE(printLabels->isDefault());

    EXPECT_EQ(modalOf("mnuScoreMeet"), "");
    QDialog *scoreMeet = shownWindow("ScoreWholemeet");
    ASSERT_NE(scoreMeet, nullptr);
    EXPECT_FALSE(scoreMeet->isModal());

    EXPECT_TRUE(prompter.messages.empty());
    labels->close();
    scoreMeet->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    workspace.close();
    Printers::reset();
}
