/*
 * Registers the Print menu's printout commands with the command registry, each needing an open
 * meet. Most of them build a printout dialog from the open meet's database, the window's printer,
 * the prompter and the dialog parent, then run it modally through one template. The
 * programs-and-results window also gets a hook that places the meet at its meet type before each
 * print. The team label commands show no dialog and print straight through a LabelPrint bound to
 * the meet database, with a flag choosing names or addresses.
 */
#include "mainwindow/ui/PrintoutsCommands.h"

#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MeetContext.h"
#include "mainwindow/MeetWorkspace.h"
#include "print/clsPrinters.h"
#include "printouts/LabelPrint.h"
#include "printouts/dialogs/PrintReminders.h"
#include "printouts/dialogs/TimeLine.h"
#include "printouts/dialogs/printResByTeam.h"
#include "printouts/dialogs/printSheets.h"

namespace {

// The open meet's context; the registry runs these commands only with a meet open.
MeetContext &meetOf(CommandEnvironment &env)
{
    return *env.workspace.context();
}

// Any dialog whose constructor takes the database, printer, prompter and parent in that order fits
// here, and it lives only for the modal exec.
template<class Dialog>
void showPrintout(CommandEnvironment &env)
{
    Dialog dialog(
        meetOf(env).database(), env.window.printer(), env.prompter, env.window.dialogParent());
    dialog.exec();
}

// "Programs and results": a window that stays open between its prints, each placing the meet at
// its settings first, as a command does.
void programsAndResults(CommandEnvironment &env)
{
    MeetContext &meet = meetOf(env);
    printSheets dialog(
        meet.database(), env.window.printer(), env.prompter, env.window.dialogParent());
    // The hook holds meet by reference, which stays valid because the dialog is destroyed before
    // this function returns.
    dialog.placeFirst([&meet] { meet.placeAtMeetType(); });
    dialog.exec();
}

void teamLabels(CommandEnvironment &env, bool addresses)
{
    LabelPrint print;
    print.setDB(meetOf(env).database());
    if (addresses)
        print.printTeamAddresses();
    else
        print.printTeamNames();
}

} // namespace

void registerPrintoutsCommands(CommandRegistry &registry)
{
    using Needs = CommandRegistry::Needs;
    registry.attach(QStringLiteral("mnuPrintheat"), programsAndResults, Needs::OpenMeet);
    registry.attach(QStringLiteral("mnuTimelint"), showPrintout<TimeLine>, Needs::OpenMeet);
    registry.attach(QStringLiteral("mnuresbyteam"), showPrintout<printResByTeam>, Needs::OpenMeet);
    // Both reminder menu rows open the same PrintReminders dialog.
    registry.attach(
        QStringLiteral("mnuReminderlabels"), showPrintout<PrintReminders>, Needs::OpenMeet);
    registry.attach(QStringLiteral("mnuReminders"), showPrintout<PrintReminders>, Needs::OpenMeet);
    registry.attach(
        QStringLiteral("mnuLblTeams"), [](CommandEnvironment &env) { teamLabels(env, false); },
        Needs::OpenMeet);
    registry.attach(
        QStringLiteral("mnuAddress"), [](CommandEnvironment &env) { teamLabels(env, true); },
        Needs::OpenMeet);
}
