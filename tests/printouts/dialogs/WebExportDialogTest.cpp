#include "../PrintoutsDb.h"

#include "platform/prompts/ScriptedPrompter.h"
#include "printouts/dialogs/webexport.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class WebExportDialog : public PrintoutsDb
{
protected:
    template<class T>
    static T *child(QWidget &dialog, const char *name)
    {
        T *w = dialog.findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    ScriptedPrompter prompter;
};

// The dialog starts from the settings, a cancelled colour dialog keeps the colour, and a run
// writes the pages into the folder typed, saves the colours and closes the dialog.
TEST_F(WebExportDialog, RunFromTheDialog)
{
    addEvent();
    SetupData().setBackColor(255);
    webexport dialog(*db, prompter);
    EXPECT_EQ(child<QLineEdit>(dialog, "txwebdir")->text(), "webdir");
    EXPECT_EQ(dialog.windowTitle(), "Export to Webpage");

    int asked = 0;
    dialog.setColourChooser([&](const QColor &current) -> std::optional<QColor> {
        ++asked;
        EXPECT_EQ(current, QColor(255, 0, 0));
        return std::nullopt;
    });
    child<QPushButton>(dialog, "Colored")->click();
    dialog.setColourChooser(
        [](const QColor &) -> std::optional<QColor> { return QColor(0, 0, 255); });
    child<QPushButton>(dialog, "Foregnd")->click();
    EXPECT_EQ(asked, 1);

    // Browse takes the chosen file's folder as it is spelled.
    QDir(dir.path()).mkpath("Web Site");
    prompter.fileNames.push_back(dir.filePath("Web Site/any.txt"));
    child<QPushButton>(dialog, "Browse")->click();
    EXPECT_EQ(child<QLineEdit>(dialog, "txmeetdir")->text(), dir.filePath("Web Site") + "/");
    child<QLineEdit>(dialog, "txwebdir")->setText("Summer");

    dialog.show();
    child<QPushButton>(dialog, "Psych")->click();
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("Web Site/Summer/FSET.HTM")));
    EXPECT_TRUE(child<QLabel>(dialog, "creating")
                    ->text()
                    .startsWith("Creating entry sheet web pages in: "));
    SetupData setup;
    EXPECT_EQ(setup.getBackColor(), 255);
    EXPECT_EQ(setup.getForeColor(), 0xFF0000);
    EXPECT_EQ(setup.getWebDir(), "Summer");
}

} // namespace
