#include "mainwindow/ui/QtForms.h"

#include "meet/Comments.h"
#include "meet/records.h"
#include "platform/db/Database.h"
#include "print/clsPrinters.h"
#include "support/MeetFixture.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs open (which shows a modal form), looks at the form once it is up and closes it. A
// form that never comes up leaves seen empty; one that does is always closed, so nothing
// waits on it.
QString runForm(const std::function<void()> &open, const char *control)
{
    QString seen;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (dialog->findChild<QWidget *>(QLatin1String(control)))
            seen = dialog->windowTitle();
        dialog->reject();
    });
    open();
    return seen;
}

} // namespace

// The program's forms show the real dialogs: what model code asks for through Forms is the
// dialog a user sees, with the controls it names.
TEST(QtFormsTest, ModelCodeOpensTheRealDialogs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto db = MeetFixture::createMeet(dir.filePath("meet.sqlite"));
    QWidget window;
    QtForms forms(&window);

    Comments comments(&forms);
    comments.setDB(*db);
    EXPECT_EQ(runForm([&] { comments.editCommts(); }, "txCommentLabel"), "Edit comments");

    records meetRecords(&forms);
    meetRecords.setDB(*db);
    EXPECT_EQ(runForm([&] { meetRecords.editRecNames(); }, "ngrid"), "Edit record names");
    EXPECT_EQ(runForm([&] { meetRecords.editRecs(); }, "timeGrid"), "Edit meet records");

    clsPrinters printer(&forms);
    EXPECT_EQ(runForm([&] { printer.setFonts(); }, "tbprinters"), "Set Fonts for Printers");
}
