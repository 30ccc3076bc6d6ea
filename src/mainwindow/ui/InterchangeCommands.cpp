#include "mainwindow/ui/InterchangeCommands.h"

#include "interchange/SDIFile.h"
#include "interchange/dialogs/SdiCommands.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MeetWorkspace.h"
#include "print/clsPrinters.h"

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
    auto state = std::make_shared<InterchangeState>();
    registry.attach(
        QStringLiteral("mnuImportSDI"),
        [state](CommandEnvironment &env) {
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
}
