/*
 * Wires the Results tab's menu commands, the About box and the tab's own two buttons. The simple
 * commands bind a ResultsTab member through a pointer-to-member and reach the tab through the
 * getter each time they fire, since the tab may be made after registration. The dialog commands
 * read the current race, heat and lane from the main window and run a dialog. Only when that
 * dialog reports a change do they write the heat back and then refresh the grid or lock the tab's
 * lists. Every command but About requires an open meet.
 */
#include "mainwindow/ui/ResultsCommands.h"

#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MeetContext.h"
#include "mainwindow/MeetWorkspace.h"
#include "mainwindow/RaceResults.h"
#include "mainwindow/dialogs/About.h"
#include "mainwindow/dialogs/AddAnySwimmer.h"
#include "mainwindow/dialogs/AddSwimmer.h"
#include "mainwindow/dialogs/AddSwimoff.h"
#include "mainwindow/dialogs/EditSplits.h"
#include "mainwindow/dialogs/MoveSwimmers.h"
#include "mainwindow/dialogs/SetRelayNames.h"
#include "mainwindow/dialogs/correctTime.h"
#include "mainwindow/ui/ResultsTab.h"

#include "platform/prompts/Prompter.h"

#include "foundation/SetupData.h"

#include <QAction>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

void registerResultsCommands(CommandRegistry &registry, std::function<ResultsTab &()> tab)
{
    // The inner lambda copies tab and the member pointer, so each command calls tab() when it
    // fires rather than at registration; registry is used by reference only while this function
    // runs.
    auto attach = [&](const char *name, void (ResultsTab::*command)()) {
        registry.attach(
            QLatin1String(name), [tab, command](CommandEnvironment &) { (tab().*command)(); },
            CommandRegistry::Needs::OpenMeet);
    };
    // The Print menu's event results and the Results menu row both print through the same member.
    attach("mnuPrEvent", &ResultsTab::printEventResults);
    attach("mnuPrResults", &ResultsTab::printEventResults);
    attach("mnuLblHeat", &ResultsTab::printLabelsForHeat);
    attach("mnuInserHeat", &ResultsTab::insertHeat);
    attach("mnuDeleteheat", &ResultsTab::deleteHeat);
    attach("mnuSplitUp", &ResultsTab::splitHeat);

    registry.attach(
        QStringLiteral("mnuEditSplits"),
        [tab](CommandEnvironment &env) {
            // A grid with no selected row gives lane 0, so max raises it to lane 1.
            EditSplits dialog(env.workspace.context()->database(), env.window,
                std::max(1, tab().selectedLane()), env.prompter, env.window.dialogParent());
            dialog.exec();
        },
        CommandRegistry::Needs::OpenMeet);

    registry.attach(
        QStringLiteral("mnuMoveSwimmers"),
        [tab](CommandEnvironment &env) {
            RaceResults *race = env.window.GetRace();
            const int heatNumber = env.window.getHeat();
            // A window with no race, or a heat number the race does not hold, leaves nothing to
            // move.
            const HeatList *heat = race ? race->getHeat(heatNumber) : nullptr;
            if (!heat)
                return;
            MoveSwimmers dialog(env.window.dialogParent());
            dialog.setHeat(*heat);
            dialog.exec();
            if (!dialog.isChanged())
                return;
            // The edited copy replaces the heat in the race. heatsChanged then locks the event
            // lists, so the move is saved, or asked about, before another event loads.
            race->putHeat(dialog.getHeat(), heatNumber);
            tab().heatsChanged();
        },
        CommandRegistry::Needs::OpenMeet);

    registry.attach(
        QStringLiteral("mnuAddSwimmer"),
        [tab](CommandEnvironment &env) {
            RaceResults *race = env.window.GetRace();
            if (!race)
                return;
            const int heat = env.window.getHeat();
            int lane = tab().selectedLane();
            bool replace = false;
            // A lane with no result key has no swimmer to replace, so the lane comes from the
            // window's getLane instead of the selected row.
            if (race->getResultKey(lane) <= 0) {
                lane = env.window.getLane();
            } else {
                const HeatList *list = race->getHeat(heat);
                const QString name = list ? list->at(lane - 1).Name() : QString();
                // "No" keeps the lane's swimmer, and nobody is placed beside it.
                if (env.prompter.message(
                        QStringLiteral("Do you want to replace: ") + name + QStringLiteral(" ?"),
                        Prompter::YesNo, QStringLiteral("Delete swimmer in this lane?"))
                    != Prompter::Yes)
                    return;
                replace = true;
            }
            // Zero means there was neither a filled selected lane nor a lane from the window, so
            // no dialog opens.
            if (lane <= 0)
                return;
            AddSwimmer dialog(
                env.workspace.context()->database(), env.prompter, env.window.dialogParent());
            dialog.setEvent(env.window.currentEventKey(), tab().finalsView(), lane, heat, race,
                tab().semisView());
            dialog.exec();
            if (!dialog.isChanged())
                return;
            // The old swimmer is changed only after the dialog added its replacement: it is set to
            // heat 0 and lane 0 and marked scratched, and saveResults then writes both changes.
            if (replace) {
                if (HeatList *list = race->getHeat(heat)) {
                    KidRace &old = (*list)[lane - 1];
                    old.setHeat(0);
                    old.setLane(0);
                    old.setSCRATCH(true);
                }
            }
            env.window.saveResults();
            env.window.refreshGrid();
        },
        CommandRegistry::Needs::OpenMeet);

    registry.attach(
        QStringLiteral("mnuAddNewSwim"),
        [tab](CommandEnvironment &env) {
            RaceResults *race = env.window.GetRace();
            if (!race || race->eventKey() <= 0)
                return;
            MeetContext *meet = env.workspace.context();
            Events &events = meet->events;
            // setEventKey loads the event, so the minage, maxage and sex read on the next line
            // describe the race's event.
            events.setEventKey(race->eventKey());
            auto *dialog = new AddAnySwimmer(meet->database(), race->eventKey(), events.minage(),
                events.maxage(), events.sex(), env.window, env.prompter, env.window.dialogParent());
            // The dialog is modeless and deletes itself on close, and the tab keeps it so that a
            // meet change closes it too.
            dialog->setWindowFlag(Qt::Window);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            tab().keepWhileMeetOpen(dialog);
            dialog->show();
        },
        CommandRegistry::Needs::OpenMeet);

    registry.attach(
        QStringLiteral("mnuSwimoff"),
        [tab](CommandEnvironment &env) {
            // Both actions are found by object name under the dialog parent; if either is missing,
            // only the visibility update is skipped.
            QWidget *window = env.window.dialogParent();
            auto *mode
                = window ? window->findChild<QAction *>(QStringLiteral("mnuSwimoff")) : nullptr;
            auto *add
                = window ? window->findChild<QAction *>(QStringLiteral("mnuAddSwimoff")) : nullptr;
            tab().swimoffModeChanged();
            // After the tab's question, whose Cancel sets the mark back.
            if (add && mode)
                add->setVisible(mode->isChecked());
        },
        CommandRegistry::Needs::OpenMeet);

    registry.attach(
        QStringLiteral("mnuAddSwimoff"),
        [](CommandEnvironment &env) {
            AddSwimoff dialog(
                env.workspace.context()->database(), env.prompter, env.window.dialogParent());
            dialog.setEvent(env.window.currentEventKey(), SetupData().getLanes());
            dialog.exec();
            if (!dialog.isChanged())
                return;
            env.window.saveResults();
            env.window.refreshGrid();
        },
        CommandRegistry::Needs::OpenMeet);

    registry.attach(
        QStringLiteral("mnuClearSwimoff"),
        [](CommandEnvironment &env) {
            AddSwimoff dialog(
                env.workspace.context()->database(), env.prompter, env.window.dialogParent());
            dialog.setEvent(env.window.currentEventKey(), SetupData().getLanes());
            // The dialog is built only to clear the event's swim-off: clearEvent runs right after
            // setEvent, and the dialog is never shown.
            dialog.clearEvent();
        },
        CommandRegistry::Needs::OpenMeet);

    // Registered without Needs, so About opens even with no meet.
    registry.attach(QStringLiteral("mnuAbout"), [](CommandEnvironment &env) {
        About dialog(env.window.dialogParent());
        dialog.exec();
    });
}

// Enables the two buttons the tab builds disabled and connects them with the tab as context, so
// the connections end when the tab is destroyed; the lambdas hold the other arguments by
// reference.
void connectResultsButtons(
    ResultsTab &tab, MainWindowHost &window, MeetWorkspace &workspace, Prompter &prompter)
{
    QPushButton *correct = tab.correctButton();
    correct->setEnabled(true);
    QObject::connect(correct, &QPushButton::clicked, &tab, [&tab, &window] {
        // With no row chosen the grid's first row is the selected one.
        correctTime dialog(window, std::max(1, tab.selectedLane()), window.dialogParent());
        dialog.exec();
    });

    QPushButton *relNames = tab.relNamesButton();
    relNames->setEnabled(true);
    QObject::connect(relNames, &QPushButton::clicked, &tab, [&tab, &window, &workspace, &prompter] {
        // A button click does not pass through the registry's open-meet check, so a missing meet
        // is tested here.
        MeetContext *meet = workspace.context();
        if (!meet)
            return;
        SetRelayNames dialog(meet->database(), prompter, window.dialogParent());
        dialog.setEvent(window.currentEventKey(), tab.relayNamesMode());
        dialog.exec();
    });
}
