#include "mainwindow/ui/ReportsCommands.h"

#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MeetContext.h"
#include "mainwindow/MeetWorkspace.h"
#include "print/clsPrinters.h"
#include "reports/dialogs/printScratchSheets.h"

void registerReportsCommands(CommandRegistry &registry)
{
    registry.attach(
        QStringLiteral("mnuScratchSheets"),
        [](CommandEnvironment &env) {
            MeetContext &meet = *env.workspace.context();
            clsPrinters printer(&meet.forms());
            printScratchSheets dialog(
                meet.database(), printer, env.prompter, env.window.dialogParent());
            dialog.exec();
        },
        CommandRegistry::Needs::OpenMeet);
}
