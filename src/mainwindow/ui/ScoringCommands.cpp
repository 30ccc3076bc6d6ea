/*
 * Attaches five Score and Web commands, each needing an open meet. Score event, score classes and
 * web pages are modal dialogs that live only for their exec() call. Score meet and award labels
 * are modeless windows kept in file-level slots by showModeless: a window is reused while the same
 * meet database is open and replaced once another one is, and each window gets a stillOpen check
 * of its own meet.
 */
#include "mainwindow/ui/ScoringCommands.h"

#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MeetContext.h"
#include "mainwindow/MeetWorkspace.h"
#include "printouts/LabelPrint.h"
#include "printouts/dialogs/webexport.h"
#include "scoring/dialogs/EditScoreClasses.h"
#include "scoring/dialogs/ScoreEvent.h"
#include "scoring/dialogs/ScoreWholemeet.h"

#include <QPointer>

namespace {

// Dereferences the workspace context without a check; every handler here is attached with
// Needs::OpenMeet.
MeetContext &meetOf(CommandEnvironment &env)
{
    return *env.workspace.context();
}

// Whether the meet a modeless window was opened for is still the open one.
std::function<bool()> stillOpen(CommandEnvironment &env)
{
    // The check compares Database pointers: the window's meet counts as open only while the
    // workspace still holds that same Database object.
    MeetWorkspace *workspace = &env.workspace;
    Database *db = &meetOf(env).database();
    return [workspace, db] { return workspace->database() == db; };
}

std::function<void(int)> labelsAllHeats(Database &db)
{
    // Captures db by reference, so the database must outlive the returned function; each call
    // prints with a fresh LabelPrint.
    return [&db](int eventKey) {
        LabelPrint print;
        print.setDB(db);
        print.printLabelsAllHeats(eventKey);
    };
}

// The modeless windows, one of each; a window of a meet that is no longer open is replaced.
struct Modeless
{
    QPointer<QDialog> window;
    Database *db = nullptr;
};

template<class Make>
void showModeless(Modeless &slot, CommandEnvironment &env, Make make)
{
    Database *db = &meetOf(env).database();
    // A window of another meet is closed and deleted here, which nulls the QPointer so that a new
    // window is made below.
    if (slot.window && slot.db != db) {
        slot.window->close();
        delete slot.window;
    }
    if (!slot.window) {
        QDialog *window = make();
        // Closing the window deletes it and the QPointer then reads null, so the next command
        // makes a new one.
        window->setAttribute(Qt::WA_DeleteOnClose);
        slot.window = window;
        slot.db = db;
    }
    slot.window->show();
    slot.window->raise();
    slot.window->activateWindow();
}

Modeless scoreMeetWindow;
Modeless awardLabelsWindow;

} // namespace

void registerScoringCommands(CommandRegistry &registry)
{
    using Needs = CommandRegistry::Needs;
    registry.attach(
        QStringLiteral("mnuScoreit"),
        [](CommandEnvironment &env) {
            Database &db = meetOf(env).database();
            // The stillOpen function is empty: this modal window is gone when exec() returns.
            ScoreEvent window(db, env.window.printer(), env.prompter, labelsAllHeats(db), {},
                env.window.dialogParent());
            window.exec();
        },
        Needs::OpenMeet);
    registry.attach(
        QStringLiteral("mnuAwardlabels"),
        [](CommandEnvironment &env) {
            // The maker runs inside showModeless, while env is still live, and only when the slot
            // holds no window.
            showModeless(awardLabelsWindow, env, [&env] {
                Database &db = meetOf(env).database();
                auto *window = new ScoreEvent(db, env.window.printer(), env.prompter,
                    labelsAllHeats(db), stillOpen(env), env.window.dialogParent());
                window->makeLabelsDefault();
                return window;
            });
        },
        Needs::OpenMeet);
    registry.attach(
        QStringLiteral("mnuScoreMeet"),
        [](CommandEnvironment &env) {
            showModeless(scoreMeetWindow, env, [&env] {
                auto *window = new ScoreWholemeet(meetOf(env).database(), env.window.printer(),
                    env.prompter, stillOpen(env), env.window.dialogParent());
                // Asked only while the meet it was opened for is the open one (stillOpen).
                MeetWorkspace *workspace = &env.workspace;
                // The callback reads the workspace's context when it is called, not the context of
                // the moment the window was made.
                window->placeFirst([workspace] { workspace->context()->placeAtMeetType(); });
                return window;
            });
        },
        Needs::OpenMeet);
    registry.attach(
        QStringLiteral("mnuScoreClass"),
        [](CommandEnvironment &env) {
            EditScoreClasses dialog(
                meetOf(env).database(), env.prompter, env.window.dialogParent());
            dialog.exec();
        },
        Needs::OpenMeet);
    registry.attach(
        QStringLiteral("mnuWebpages"),
        [](CommandEnvironment &env) {
            webexport dialog(meetOf(env).database(), env.prompter, env.window.dialogParent());
            dialog.exec();
        },
        Needs::OpenMeet);
}
