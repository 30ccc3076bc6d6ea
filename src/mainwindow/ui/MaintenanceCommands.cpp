#include "mainwindow/ui/MaintenanceCommands.h"

#include "entries/MeetMaintenance.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MeetWorkspace.h"
#include "platform/paths/AppPaths.h"
#include "print/clsPrinters.h"

#include <QFileInfo>
#include <QUrl>

void registerMaintenanceCommands(CommandRegistry &registry)
{
    using Needs = CommandRegistry::Needs;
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
    registry.attach(QStringLiteral("mnuSetPrinter"),
        [](CommandEnvironment &env) { env.window.printer().setFonts(); });
    registry.attach(QStringLiteral("mnuBrowseHelp"), [](CommandEnvironment &env) {
        const QString page = AppPaths::shippedFile(QStringLiteral("Help/index.htm"));
        if (QFileInfo(page).isFile())
            env.window.openUrl(QUrl::fromLocalFile(page));
    });
}
