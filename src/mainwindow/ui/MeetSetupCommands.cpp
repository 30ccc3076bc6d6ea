/*
 * Attaches the meet setup commands: the meet setup dialog, event prices and the points-to-TF
 * editor. The setup command gives the dialog hooks that switch Omega timing on and off through the
 * window. While the dialog is open, it catches any text the meet's kept places report about events
 * placed again. After an accepted dialog it tells the window what may have changed, and only then
 * shows the caught text on the status bar.
 */
#include "mainwindow/ui/MeetSetupCommands.h"

#include "entries/dialogs/SetupMeet.h"
#include "foundation/SetupData.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MeetContext.h"
#include "mainwindow/MeetWorkspace.h"
#include "meet/dialogs/EditPtoTF.h"
#include "meet/dialogs/EventPrices.h"
#include "platform/prompts/Prompter.h"

#include <QScopeGuard>

void registerMeetSetupCommands(CommandRegistry &registry)
{
    using Needs = CommandRegistry::Needs;
    registry.attach(
        QStringLiteral("mnuSetMeet"),
        [](CommandEnvironment &env) {
            MainWindowHost &window = env.window;
            // Through these hooks the dialog turns the window's Omega timing on and off without
            // seeing the window.
            OmegaHooks omega { [&window] { window.TurnOnOmega(); },
                [&window] { window.stopOmega(); } };
            // The timing system is read before the dialog runs, so a change made there can be
            // detected afterwards.
            const QString system = SetupData().getTimingSystem();
            SetupMeet dialog(
                *env.workspace.database(), env.prompter, std::move(omega), window.dialogParent());
            // A points list or a team maximum changed places the meet again; that is said once
            // the window shows the meet as set up, which clears what was said before.
            KeptPlaces *kept
                = env.workspace.context() ? env.workspace.context()->keptPlaces.get() : nullptr;
            QString placedAgain;
            if (kept)
                kept->tellTo([&placedAgain](const QString &text) { placedAgain = text; });
            // The guard detaches the callback only if exec throws; on a normal return it is
            // dismissed, and the callback is detached directly.
            auto tellAsBefore = qScopeGuard([kept] {
                if (kept)
                    kept->tellTo({});
            });
            const bool accepted = dialog.exec() == QDialog::Accepted;
            tellAsBefore.dismiss();
            if (kept)
                kept->tellTo({});
            // The name and lane count are always refreshed after an accept, but the timing system
            // only when it differs from the one read before.
            if (accepted) {
                window.meetNameChanged();
                window.laneCountChanged();
                if (SetupData().getTimingSystem() != system)
                    window.timingSystemChanged();
            }
            if (!placedAgain.isEmpty())
                env.prompter.status(placedAgain);
        },
        Needs::OpenMeet);
    registry.attach(
        QStringLiteral("mnuEventPrice"),
        [](CommandEnvironment &env) {
            // Event prices and the points-to-TF editor change only the database and need no
            // refresh of the window afterwards.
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
