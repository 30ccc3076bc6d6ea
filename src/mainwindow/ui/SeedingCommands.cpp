#include "mainwindow/ui/SeedingCommands.h"

#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MeetContext.h"
#include "mainwindow/MeetWorkspace.h"
#include "seeding/dialogs/EventScratch.h"
#include "seeding/dialogs/Scratcher.h"
#include "seeding/dialogs/SeedCards.h"
#include "seeding/dialogs/seeder.h"

namespace {
template<typename Dialog>
CommandRegistry::Handler showDialog()
{
    return [](CommandEnvironment &env) {
        Dialog dialog(env.workspace.context()->database(), env.prompter, env.window.dialogParent());
        dialog.exec();
    };
}
} // namespace

void registerSeedingCommands(CommandRegistry &registry)
{
    registry.attach(
        QStringLiteral("mnuByevent"), showDialog<EventScratch>(), CommandRegistry::Needs::OpenMeet);
    registry.attach(
        QStringLiteral("mnuscratch"), showDialog<Scratcher>(), CommandRegistry::Needs::OpenMeet);
    registry.attach(
        QStringLiteral("mnuSeedCards"), showDialog<SeedCards>(), CommandRegistry::Needs::OpenMeet);
    registry.attach(
        QStringLiteral("mnuSeedPrelims"), showDialog<seeder>(), CommandRegistry::Needs::OpenMeet);
}
