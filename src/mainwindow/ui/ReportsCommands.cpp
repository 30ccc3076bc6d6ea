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

// The printer wrapper the reports print through, made when first needed (it reads its
// settings when made).
struct ReportsState
{
    std::unique_ptr<clsPrinters> printer;

    clsPrinters &printerWrapper()
    {
        if (!printer)
            printer = std::make_unique<clsPrinters>();
        return *printer;
    }
};

template<class Dialog>
void showDialog(ReportsState &state, CommandEnvironment &env)
{
    Dialog dialog(
        *env.workspace.database(), state.printerWrapper(), env.prompter, env.window.dialogParent());
    dialog.exec();
}

} // namespace

void registerReportsCommands(CommandRegistry &registry)
{
    auto state = std::make_shared<ReportsState>();
    const auto needsMeet = CommandRegistry::Needs::OpenMeet;
    registry.attach(
        QStringLiteral("mnuprintClubs"),
        [state](CommandEnvironment &env) {
            env.workspace.context()->teams.printClubs(state->printerWrapper());
        },
        needsMeet);
    registry.attach(
        QStringLiteral("mnuclubClip"),
        [](CommandEnvironment &env) { env.workspace.context()->teams.ClubsToClipboard(); },
        needsMeet);
    registry.attach(
        QStringLiteral("mnuPhoneList"),
        [state](CommandEnvironment &env) {
            env.workspace.context()->teams.printPhoneList(state->printerWrapper());
        },
        needsMeet);
    registry.attach(
        QStringLiteral("mnuOveretd"),
        [state](CommandEnvironment &env) { showDialog<OverEntered>(*state, env); }, needsMeet);
    registry.attach(
        QStringLiteral("mnuJobs"),
        [state](CommandEnvironment &env) { showDialog<Jobs>(*state, env); }, needsMeet);
    registry.attach(
        QStringLiteral("mnuScratchSheets"),
        [state](CommandEnvironment &env) { showDialog<printScratchSheets>(*state, env); },
        needsMeet);
    registry.attach(
        QStringLiteral("mnuSurcharge"),
        [state](CommandEnvironment &env) { showDialog<SurchargeReport>(*state, env); }, needsMeet);
    registry.attach(
        QStringLiteral("mnuMeetMgr"),
        [state](CommandEnvironment &env) {
            Reports reports;
            reports.setDB(*env.workspace.database(), state->printerWrapper());
            reports.printMeetManagerReport();
        },
        needsMeet);
    registry.attach(
        QStringLiteral("mnuSwmrRelays"),
        [state](CommandEnvironment &env) {
            Reports reports;
            reports.setDB(*env.workspace.database(), state->printerWrapper());
            reports.printRelaySwimmers();
        },
        needsMeet);
}
