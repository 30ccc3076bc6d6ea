#include "mainwindow/dialogs/MoveSwimmers.h"
#include "mainwindow/dialogs/About.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A heat of twelve lanes (more than ten: every lane must be listed), swimmers in lanes 1 to
// 5 and 12, the rest empty.
HeatList twelveLanes()
{
    HeatList heat;
    for (int lane = 1; lane <= 12; ++lane) {
        KidRace kid;
        kid.setLane(lane);
        kid.setHeat(2);
        if (lane <= 5 || lane == 12) {
            kid.setName(QStringLiteral("Swimmer %1").arg(lane));
            kid.setResultKey(100 + lane);
        }
        heat << kid;
    }
    return heat;
}

QStringList lines(MoveSwimmers &dialog)
{
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("swList"));
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Clicks the line (which enables the arrows); -1 leaves no line selected.
void select(MoveSwimmers &dialog, int row)
{
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("swList"));
    list->setCurrentRow(row);
    if (row >= 0)
        emit list->itemClicked(list->item(row));
}

} // namespace

// Line 3 moved up twice stands first; "Save" gives it lane 1 and the two it passed lanes 2
// and 3, every other lane keeping its own.
TEST(MoveSwimmersTest, MovingUpTwiceAndSavingRenumbersTheLanes)
{
    MoveSwimmers dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Move Swimmers in Heat"));
    dialog.setHeat(twelveLanes());
    QStringList shown = lines(dialog);
    ASSERT_EQ(shown.size(), 12);
    EXPECT_EQ(shown[0], QStringLiteral(" 1 Swimmer 1"));
    EXPECT_EQ(shown[5], QStringLiteral(" 6"));
    EXPECT_EQ(shown[11], QStringLiteral(" 12 Swimmer 12"));

    select(dialog, 2);
    dialog.findChild<QToolButton *>(QStringLiteral("up"))->click();
    select(dialog, 1);
    dialog.moveUp();
    EXPECT_EQ(
        lines(dialog).mid(0, 3), (QStringList { " 1 Swimmer 3", " 2 Swimmer 1", " 3 Swimmer 2" }));
    EXPECT_FALSE(dialog.isChanged());
    dialog.findChild<QPushButton *>(QStringLiteral("Save"))->click();
    ASSERT_TRUE(dialog.isChanged());
    const HeatList &saved = dialog.getHeat();
    ASSERT_EQ(saved.size(), 12);
    const QList<int> keys = { 103, 101, 102, 104, 105, 0, 0, 0, 0, 0, 0, 112 };
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(saved[i].resultKey(), keys[i]);
        EXPECT_EQ(saved[i].lane(), i + 1);
    }
}

// The arrows do nothing at the ends nor with no line selected; "Cancel" changes nothing.
TEST(MoveSwimmersTest, ArrowsAtTheEndsAndCancel)
{
    MoveSwimmers dialog;
    dialog.setHeat(twelveLanes());
    const QStringList before = lines(dialog);
    select(dialog, 0);
    dialog.moveUp();
    EXPECT_EQ(lines(dialog), before);
    select(dialog, 11);
    dialog.moveDown();
    EXPECT_EQ(lines(dialog), before);
    select(dialog, -1);
    dialog.moveDown();
    EXPECT_EQ(lines(dialog), before);
    select(dialog, 4);
    dialog.moveDown();
    dialog.findChild<QPushButton *>(QStringLiteral("Cancel"))->click();
    EXPECT_FALSE(dialog.isChanged());
    EXPECT_EQ(dialog.getHeat()[4].resultKey(), 105);
}

TEST(AboutTest, ShowsTheVersionAndClosesOnEscape)
{
    About about;
    about.show();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About QVR Poolwick 6.6"));
    EXPECT_EQ(about.findChild<QLabel *>(QStringLiteral("Label1"))->text(),
        QStringLiteral("QVR Poolwick 6.6.23 "));
    ASSERT_NE(about.findChild<QPushButton *>(QStringLiteral("Close")), nullptr);
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
}
