/*
 * Attaches the File menu's maintenance commands, the printer setup and the help browser to the
 * registry. The maintenance commands hand the open meet's database to MeetMaintenance. The printer
 * command works on the window's printer wrapper. The help command opens the shipped help page
 * through the window, and falls back to a message.
 */
#include "mainwindow/ui/MaintenanceCommands.h"

#include "entries/MeetMaintenance.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MeetWorkspace.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompts/Prompter.h"
#include "print/clsPrinters.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

void registerMaintenanceCommands(CommandRegistry &registry)
{
    using Needs = CommandRegistry::Needs;
    // Only the mixed-case conversion gets the prompter; the two points commands get the database
    // alone.
    registry.attach(
        QStringLiteral("mnuMixed"),
        [](CommandEnvironment &env) {
            MeetMaintenance::convertNamesToMixedCase(*env.workspace.database(), env.prompter);
        },
        Needs::OpenMeet);
    registry.attach(
        QStringLiteral("mnuZP"),
        [](CommandEnvironment &env) { MeetMaintenance::zeroAllPoints(*env.workspace.database()); },
        Needs::OpenMeet);
    registry.attach(
        QStringLiteral("mnuZSCP"),
        [](CommandEnvironment &env) {
            MeetMaintenance::zeroScratchedPoints(*env.workspace.database());
        },
        Needs::OpenMeet);
    // The printer setup and the help command are attached without a Needs value, unlike the meet
    // commands above.
    registry.attach(QStringLiteral("mnuSetPrinter"),
        [](CommandEnvironment &env) { env.window.printer().setFonts(); });
    registry.attach(QStringLiteral("mnuBrowseHelp"), [](CommandEnvironment &env) {
        const QString page = AppPaths::shippedFile(QStringLiteral("Help/index.htm"));
        if (!QFileInfo(page).isFile())
            return;
        // Without a desktop's launcher or a browser nothing would show; the user is given the
        // guide's file to open by other means.
        if (!env.window.openUrl(QUrl::fromLocalFile(page)))
            env.prompter.message(QStringLiteral("No web browser could be started to show the "
                                                "help. The user guide is the file\n%1\n"
                                                "Open it in a web browser.")
                                     .arg(QDir::toNativeSeparators(page)),
                Prompter::OkOnly | Prompter::Exclamation);
    });
}
