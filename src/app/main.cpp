#include "mainwindow/ui/QtForms.h"
#include "mainwindow/ui/Rivo6.h"
#include "platform/files/Scratch.h"
#include "platform/paths/AppPaths.h"
#include "platform/printer/ui/SystemPrinter.h"
#include "platform/prompts/ui/QtPrompter.h"
#include "print/dialogs/Printerdata.h"

#include <QApplication>
#include <QDir>

#include <malloc.h>

int main(int argc, char **argv)
{
    // The PDF writer makes and frees its buffers for every page; with glibc's default
    // thresholds each such buffer is mapped from the system and handed back again, which cost
    // printouts to the PDF printer up to two fifths of their time. Freed memory is kept for
    // reuse instead, up to these sizes.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Poolwick"));

    // What a run that was killed left behind: a zip backup's copy of a meet, a file half made.
    Scratch::sweep(QDir::tempPath());
    Scratch::sweep(AppPaths::programDataDir());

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
