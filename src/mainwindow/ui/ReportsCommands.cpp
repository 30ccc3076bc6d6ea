/*
 * Attaches the Print > Clubs and Print > Reports menu rows to their actions, each registered as
 * needing an open meet. The club rows call the open meet's teams object directly, passing the
 * window's printer where they print. The dialog rows share one template that builds the dialog
 * over the workspace database and runs it modally. The meet manager and relay swimmer reports each
 * make a fresh Reports object, bind it to the database and printer, and print at once.
 */
#include "mainwindow/ui/ReportsCommands.h"

#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MeetWorkspace.h"
#include "print/clsPrinters.h"
#include "reports/Reports.h"
#include "reports/dialogs/Jobs.h"
#include "reports/dialogs/OverEntered.h"
#include "reports/dialogs/SurchargeReport.h"
#include "reports/dialogs/printScratchSheets.h"

#include <memory>

namespace {

// The workspace database is dereferenced without a test, which holds only because every caller is
// attached with Needs::OpenMeet.
template<class Dialog>
void showDialog(CommandEnvironment &env)
{
    Dialog dialog(
        *env.workspace.database(), env.window.printer(), env.prompter, env.window.dialogParent());
    dialog.exec();
}

} // namespace

void registerReportsCommands(CommandRegistry &registry)
{
    const auto needsMeet = CommandRegistry::Needs::OpenMeet;
    registry.attach(
        QStringLiteral("mnuprintClubs"),
        [](CommandEnvironment &env) {
            env.workspace.context()->teams.printClubs(env.window.printer());
        },
        needsMeet);
    registry.attach(
        QStringLiteral("mnuclubClip"),
        [](CommandEnvironment &env) { env.workspace.context()->teams.ClubsToClipboard(); },
        needsMeet);
    registry.attach(
        QStringLiteral("mnuPhoneList"),
        [](CommandEnvironment &env) {
            env.workspace.context()->teams.printPhoneList(env.window.printer());
        },
        needsMeet);
    registry.attach(
        QStringLiteral("mnuOveretd"),
        [](CommandEnvironment &env) { showDialog<OverEntered>(env); }, needsMeet);
    registry.attach(
        QStringLiteral("mnuJobs"),
        [](CommandEnvironment &env) { showDialog<Jobs>(env); }, needsMeet);
    registry.attach(
        QStringLiteral("mnuScratchSheets"),
        [](CommandEnvironment &env) { showDialog<printScratchSheets>(env); },
        needsMeet);
    registry.attach(
        QStringLiteral("mnuSurcharge"),
        [](CommandEnvironment &env) { showDialog<SurchargeReport>(env); }, needsMeet);
    registry.attach(
        QStringLiteral("mnuMeetMgr"),
        [](CommandEnvironment &env) {
            // A new Reports object is made for each run, so no report state carries over between
            // menu picks.
            Reports reports;
            reports.setDB(*env.workspace.database(), env.window.printer());
            reports.printMeetManagerReport();
        },
        needsMeet);
    registry.attach(
        QStringLiteral("mnuSwmrRelays"),
        [](CommandEnvironment &env) {
            Reports reports;
            reports.setDB(*env.workspace.database(), env.window.printer());
            reports.printRelaySwimmers();
        },
        needsMeet);
}
