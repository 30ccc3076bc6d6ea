/*
 * Attaches the commands on the open meet's events, sessions, records and comments. Each one
 * reaches the meet through meetOf and builds its dialog or helper object over the meet's database
 * for that run only. The events and sessions dialogs are closed and destroyed before the window's
 * event lists are refilled. The print commands use the meet's own events object.
 */
#include "mainwindow/ui/MeetEventsCommands.h"

#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MeetContext.h"
#include "mainwindow/MeetWorkspace.h"
#include "meet/Comments.h"
#include "meet/dialogs/EditMeetEvents.h"
#include "meet/dialogs/SetSessions.h"
#include "meet/records.h"
#include "platform/prompts/Prompter.h"

namespace {

// The open meet's context; the registry runs these commands only with a meet open.
MeetContext &meetOf(CommandEnvironment &env)
{
    return *env.workspace.context();
}

// Builds a records object over the meet's forms and database, then calls the given member,
// editRecNames or editRecs, through the member pointer.
void editRecords(CommandEnvironment &env, void (records::*edit)())
{
    MeetContext &meet = meetOf(env);
    records meetRecords(&meet.forms());
    meetRecords.setDB(meet.database());
    (meetRecords.*edit)();
}

} // namespace

void registerMeetEventsCommands(CommandRegistry &registry)
{
    using Needs = CommandRegistry::Needs;
    registry.attach(
        QStringLiteral("mnuAddEvents"),
        [](CommandEnvironment &env) {
            {
                EditMeetEvents dialog(
                    meetOf(env).database(), env.prompter, env.window.dialogParent());
                dialog.exec();
            }
            // Events added, deleted or renumbered show in the window's lists at once.
            env.window.fillEventLists();
        },
        Needs::OpenMeet);
    registry.attach(
        QStringLiteral("mnuDefSession"),
        [](CommandEnvironment &env) {
            {
                // As with the events dialog, the block ends the dialog before the lists are
                // refilled, so they show the sessions as saved.
                SetSessions dialog(meetOf(env).database(), env.prompter, env.window.dialogParent());
                dialog.exec();
            }
            env.window.fillEventLists();
        },
        Needs::OpenMeet);
    registry.attach(
        QStringLiteral("mnuRecordNames"),
        [](CommandEnvironment &env) { editRecords(env, &records::editRecNames); }, Needs::OpenMeet);
    registry.attach(
        QStringLiteral("mnuMeetRecords"),
        [](CommandEnvironment &env) { editRecords(env, &records::editRecs); }, Needs::OpenMeet);
    registry.attach(
        QStringLiteral("mnuRecDat"),
        [](CommandEnvironment &env) {
            const QString path = env.prompter.openFileName(
                QStringLiteral("QVR Records.dat file"), QStringLiteral("Records (*.dat)"));
            if (path.isEmpty())
                return;
            // Given the database only now: it makes the records tables an older meet lacks,
            // which a cancelled choice must not.
            records meetRecords;
            meetRecords.setDB(meetOf(env).database());
            // The busy pointer shows only during the import itself, after the file has been
            // chosen.
            BusyPointer busy(env.prompter);
            meetRecords.import(path, env.prompter);
        },
        Needs::OpenMeet);
    registry.attach(
        QStringLiteral("mnuComments"),
        [](CommandEnvironment &env) {
            MeetContext &meet = meetOf(env);
            // The comments object is made over the meet's forms and database for this run only.
            Comments comments(&meet.forms());
            comments.setDB(meet.database());
            comments.editCommts();
        },
        Needs::OpenMeet);
    registry.attach(
        QStringLiteral("mnupaper"),
        [](CommandEnvironment &env) {
            MeetContext &meet = meetOf(env);
            // The window's printer is given to the events object on every run, just before it
            // prints.
            meet.events.setPrinter(env.window.printer());
            meet.events.printEvents(meet.meet);
        },
        Needs::OpenMeet);
    registry.attach(
        QStringLiteral("mnuclip"),
        [](CommandEnvironment &env) { meetOf(env).events.toClipBoard(); }, Needs::OpenMeet);
}
