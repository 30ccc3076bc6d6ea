// "Select stored meet" through its controls, and through the program's forms.
#include "timing/dialogs/SelectStored.h"

#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

TEST(SelectStoredTest, SelectGivesTheChosenNameOrCurrfile)
{
    const struct
    {
        const char *name;
        int row; // -1: nothing selected
        const char *button;
        int result;
        const char *chosen;
    } cases[] = {
        { "second name", 1, "selectit", QDialog::Accepted, "MEET0002" },
        { "nothing selected", -1, "selectit", QDialog::Accepted, "CURRFILE" },
        { "cancelled", 0, "Cancel", QDialog::Rejected, "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SelectStored dialog({ "MEET0001", "MEET0002" });
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select stored meet"));
        auto *list = dialog.findChild<QListWidget *>("List1");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count(), 2);
        auto *button = dialog.findChild<QPushButton *>(c.button);
        ASSERT_NE(button, nullptr);
        // exec blocks until the dialog closes, so the row choice and the click are queued with
        // zero delay to run inside its event loop.
        QTimer::singleShot(0, &dialog, [&] {
            if (c.row >= 0)
                list->setCurrentRow(c.row);
            else
                list->clearSelection();
            button->click();
        });
        // The button decides the result: selectit accepts and Cancel rejects.
        EXPECT_EQ(dialog.exec(), c.result);
        // getSelected is read after exec returns: row 1 gives MEET0002, no selection falls back to
        // CURRFILE, and Cancel leaves it empty.
        EXPECT_EQ(dialog.getSelected(), QString::fromLatin1(c.chosen));
    }
    // The captions do not depend on any case, so they are checked once on a dialog with an empty
    // list, which still builds both buttons.
    SelectStored dialog({});
    EXPECT_EQ(dialog.findChild<QPushButton *>("selectit")->text(), QStringLiteral("Select"));
    EXPECT_EQ(dialog.findChild<QPushButton *>("Cancel")->text(), QStringLiteral("Cancel"));
}
