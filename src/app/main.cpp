#include "mainwindow/ui/QtForms.h"
#include "mainwindow/ui/Rivo6.h"
#include "platform/printer/ui/SystemPrinter.h"
#include "platform/prompts/ui/QtPrompter.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Poolwick"));

    // Outlive the window: the window and every meet context it makes hold them.
    QtPrompter prompter;
    QtForms forms;
    registerSystemPrinters(&prompter);

    Rivo6 window(prompter, forms);
    prompter.setParentWidget(&window);
    forms.setParentWidget(&window);
    prompter.setStatusHandler([&window](const QString &text, int panel) {
        if (panel == 2)
            window.setStatus2(text);
        else
            window.setStatus1(text);
    });
    window.show();
    return app.exec();
}
