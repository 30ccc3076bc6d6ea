#include "mainwindow/ui/Rivo6.h"
#include "print/dialogs/Printerdata.h"
#include "platform/printer/ui/SystemPrinter.h"
#include "platform/prompts/ui/QtPrompter.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Poolwick"));

    // Outlives the window: the window and every model object it makes hold it.
    QtPrompter prompter;
    registerSystemPrinters(&prompter);
    // Lets the print engine open the printer and font dialog when a printout asks for fonts.
    Printerdata::install();

    Rivo6 window(prompter);
    prompter.setParentWidget(&window);
    prompter.setStatusHandler([&window](const QString &text, int panel) {
        if (panel == 2)
            window.setStatus2(text);
        else
            window.setStatus1(text);
    });
    window.show();
    return app.exec();
}
