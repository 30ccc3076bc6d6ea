#include "mainwindow/ui/MeetSetupCommands.h"

#include "entries/dialogs/SetupMeet.h"
#include "foundation/SetupData.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MeetWorkspace.h"
#include "meet/dialogs/EditPtoTF.h"
#include "meet/dialogs/EventPrices.h"

void registerMeetSetupCommands(CommandRegistry &registry)
{
    using Needs = CommandRegistry::Needs;
    registry.attach(
        QStringLiteral("mnuSetMeet"),
        [](CommandEnvironment &env) {
            MainWindowHost &window = env.window;
            OmegaHooks omega { [&window] { window.TurnOnOmega(); },
                [&window] { window.stopOmega(); } };
            const QString system = SetupData().getTimingSystem();
            SetupMeet dialog(
                *env.workspace.database(), env.prompter, std::move(omega), window.dialogParent());
            if (dialog.exec() == QDialog::Accepted) {
                window.meetNameChanged();
                window.laneCountChanged();
                if (SetupData().getTimingSystem() != system)
                    window.timingSystemChanged();
            }
        },
        Needs::OpenMeet);
    registry.attach(
        QStringLiteral("mnuEventPrice"),
        [](CommandEnvironment &env) {
            EventPrices dialog(*env.workspace.database(), env.prompter, env.window.dialogParent());
            dialog.exec();
        },
        Needs::OpenMeet);
    registry.attach(
        QStringLiteral("mnuChgevents"),
        [](CommandEnvironment &env) {
            EditPtoTF dialog(*env.workspace.database(), env.prompter, env.window.dialogParent());
            dialog.exec();
        },
        Needs::OpenMeet);
}
