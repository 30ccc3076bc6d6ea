/*
 * Attaches nine seeding commands, each needing an open meet and each showing a modal dialog on the
 * open meet's database that lives only for its exec() call. Four dialogs take just the database,
 * prompter and parent, through showDialog. The three later-round commands share seedFinals with a
 * round and a program printer. Dual and combined seeding also get the window's printer.
 */
#include "mainwindow/ui/SeedingCommands.h"

#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MeetContext.h"
#include "mainwindow/MeetWorkspace.h"
#include "seeding/dialogs/CombineHeats.h"
#include "seeding/dialogs/DualSeed.h"
#include "seeding/dialogs/EventScratch.h"
#include "seeding/dialogs/Scratcher.h"
#include "seeding/dialogs/SeedCards.h"
#include "seeding/dialogs/seedFinals.h"
#include "seeding/dialogs/seeder.h"

namespace {
// Dialog must take the database, the prompter and the parent window; a new dialog is made on every
// run of the command.
template<typename Dialog>
CommandRegistry::Handler showDialog()
{
    return [](CommandEnvironment &env) {
        Dialog dialog(env.workspace.context()->database(), env.prompter, env.window.dialogParent());
        dialog.exec();
    };
}

// The finals and semifinals seeding dialogs print the round's program through the meet's
// results object, on the window's printer wrapper, from page 1.
CommandRegistry::Handler showLaterRound(Seeding::LaterRound round)
{
    return [round](CommandEnvironment &env) {
        MeetContext &meet = *env.workspace.context();
        clsPrinters &printer = env.window.printer();
        // Captures the meet and printer by reference, so it is valid only while the dialog's
        // exec() runs within this handler.
        auto printProgram = [&meet, &printer, round](int eventKey, const QString &header) {
            // Only Semifinals prints the semis program; Finals and FinalsFromSemis both print the
            // finals program, for the one event given.
            if (round == Seeding::LaterRound::Semifinals)
                meet.results.printSemisProgram(printer, { eventKey }, header, QString(), 1);
            else
                meet.results.printFinalsProgram(printer, { eventKey }, header, QString(), 1);
        };
        seedFinals dialog(
            round, meet.database(), env.prompter, printer, printProgram, env.window.dialogParent());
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
    // The three later rounds differ only in the round value passed to seedFinals and to the
    // program printer.
    registry.attach(QStringLiteral("mnuSeedFinals"), showLaterRound(Seeding::LaterRound::Finals),
        CommandRegistry::Needs::OpenMeet);
    registry.attach(QStringLiteral("mnuSdSemis"), showLaterRound(Seeding::LaterRound::Semifinals),
        CommandRegistry::Needs::OpenMeet);
    registry.attach(QStringLiteral("mnuFinalFromSemi"),
        showLaterRound(Seeding::LaterRound::FinalsFromSemis), CommandRegistry::Needs::OpenMeet);
    registry.attach(
        QStringLiteral("mnuSeedDual"),
        [](CommandEnvironment &env) {
            DualSeed dialog(env.workspace.context()->database(), env.prompter, env.window.printer(),
                env.window.dialogParent());
            dialog.exec();
        },
        CommandRegistry::Needs::OpenMeet);
    registry.attach(
        QStringLiteral("mnuSeedCombined"),
        [](CommandEnvironment &env) {
            CombineHeats dialog(env.workspace.context()->database(), env.prompter,
                env.window.printer(), env.window.dialogParent());
            dialog.exec();
        },
        CommandRegistry::Needs::OpenMeet);
}
