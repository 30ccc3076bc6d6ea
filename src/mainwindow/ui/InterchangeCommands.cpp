/*
 * Attaches the import and export commands of the interchange dialogs to the main window's
 * registry. The SDI commands share one SDIFile kept in an InterchangeState, which each lambda
 * holds through a shared pointer. Imports refill the window's lists after they run. The older-meet
 * import builds a new meet from the chosen file and fills it before it opens.
 */
#include "mainwindow/ui/InterchangeCommands.h"

#include "foundation/SetupData.h"
#include "interchange/OlderMeet.h"
#include "interchange/SDIFile.h"
#include "interchange/dialogs/ExportResults.h"
#include "interchange/dialogs/SdiCommands.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MeetContext.h"
#include "mainwindow/MeetWorkspace.h"
#include "platform/db/Database.h"
#include "platform/prompts/Prompter.h"
#include "print/clsPrinters.h"

#include <QFileInfo>

#include <memory>

namespace {

// What the commands keep between runs: the main window's one SDIFile.
struct InterchangeState
{
    SDIFile sdi;
};

} // namespace

void registerInterchangeCommands(CommandRegistry &registry)
{
    // Each lambda that captures `state` keeps it alive, so the one SDIFile lasts as long as the
    // registry keeps those lambdas.
    auto state = std::make_shared<InterchangeState>();
    registry.attach(
        QStringLiteral("mnuImportSDI"),
        [state](CommandEnvironment &env) {
            // The club list is refilled only when the import reports success.
            if (SdiCommands::importEntryFile(state->sdi, *env.workspace.database(),
                    &env.window.printer(), env.prompter,
                    SdiCommands::importErrorDialog(env.window.dialogParent())))
                env.window.fillTeamList();
        },
        CommandRegistry::Needs::OpenMeet);
    registry.attach(
        QStringLiteral("mnuImportAll"),
        [state](CommandEnvironment &env) {
            if (SdiCommands::importAllFiles(state->sdi, *env.workspace.database(),
                    &env.window.printer(), env.prompter,
                    SdiCommands::importErrorDialog(env.window.dialogParent())))
                env.window.fillTeamList();
        },
        CommandRegistry::Needs::OpenMeet);
    registry.attach(
        QStringLiteral("mnuImportSDIResults"),
        [state](CommandEnvironment &env) {
            // The results import passes false and, when a meet context exists, its kept places.
            // The as-entries import below passes true and no kept places. Both refill the event
            // and club lists whatever the outcome.
            SdiCommands::importResultsFile(state->sdi, *env.workspace.database(),
                &env.window.printer(), env.prompter, false,
                env.workspace.context() ? env.workspace.context()->keptPlaces.get() : nullptr,
                SdiCommands::importErrorDialog(env.window.dialogParent()));
            env.window.fillEventLists();
            env.window.fillTeamList();
        },
        CommandRegistry::Needs::OpenMeet);
    registry.attach(
        QStringLiteral("mnuImportSDIResultAsEntry"),
        [state](CommandEnvironment &env) {
            SdiCommands::importResultsFile(state->sdi, *env.workspace.database(),
                &env.window.printer(), env.prompter, true, nullptr,
                SdiCommands::importErrorDialog(env.window.dialogParent()));
            env.window.fillEventLists();
            env.window.fillTeamList();
        },
        CommandRegistry::Needs::OpenMeet);
    // This command is attached without a Needs value, unlike the others, and does not capture the
    // shared SDIFile.
    registry.attach(QStringLiteral("mnuImport"), [](CommandEnvironment &env) {
        const QString chosen = env.prompter.openFileName(QStringLiteral("QVR Natra57 Meet results"),
            QStringLiteral("Rivo 5 files (*.rv6)"), SetupData().getMeetsPath());
        if (chosen.isEmpty())
            return;
        Prompter &prompter = env.prompter;
        // The score lists are imported from the same folder as the chosen file.
        const QString folder = QFileInfo(chosen).absolutePath();
        // The older data and score lists go into the new meet while it is being built, so a
        // refused file leaves no new meet and the meet open before stays open.
        env.window.createMeetFromFile(chosen, [&prompter, folder](Meet &meet) {
            // The busy pointer lasts for the older meet's import and the scoring import.
            BusyPointer busy(prompter);
            OlderMeet older(&prompter);
            older.importMeet(meet);
            Scoring scoring;
            scoring.setDB(*meet.database());
            scoring.import(folder);
            prompter.status({}, 2);
        });
    });
    registry.attach(
        QStringLiteral("mnuUssver"),
        [state](CommandEnvironment &env) {
            Database &db = *env.workspace.database();
            // The shared SDIFile is bound to this meet's database and the window's printer before
            // the dialog uses it.
            state->sdi.setDB(db, &env.window.printer());
            ExporUSSVer dialog(db, state->sdi, env.prompter, env.window.dialogParent());
            dialog.exec();
        },
        CommandRegistry::Needs::OpenMeet);
    registry.attach(
        QStringLiteral("mnuExpresults"),
        [state](CommandEnvironment &env) {
            ExportResults dialog(*env.workspace.database(), state->sdi, env.window.printer(),
                env.prompter, env.window.dialogParent());
            dialog.exec();
        },
        CommandRegistry::Needs::OpenMeet);
}
