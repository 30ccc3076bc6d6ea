#pragma once

#include <QListWidget>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

// Clicks entry `row` of a list as the user does, with the given keys held.
inline void clickListRow(QListWidget *list, int row, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    QListWidgetItem *item = list->item(row);
    list->scrollToItem(item);
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, keys, list->visualItemRect(item).center());
}

// The rows selected, in order.
inline QList<int> selectedListRows(const QListWidget *list)
{
    QList<int> rows;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected())
            rows << i;
    }
    return rows;
}

// A list of several choices selects as desktop lists do: a click chooses one entry alone,
// Shift+click the range from it, Ctrl+click adds or takes away one. The list needs four
// entries or more.
inline void expectDesktopSelection(QListWidget *list)
{
    ASSERT_GE(list->count(), 4) << list->objectName().toStdString();
    SCOPED_TRACE(list->objectName().toStdString());
    // Entries have places to click only once the window is laid out.
    list->window()->show();
    QCoreApplication::processEvents();
    clickListRow(list, 0);
    clickListRow(list, 2, Qt::ShiftModifier);
    EXPECT_EQ(selectedListRows(list), (QList<int> { 0, 1, 2 }));
    clickListRow(list, 1, Qt::ControlModifier);
    clickListRow(list, 3, Qt::ControlModifier);
    EXPECT_EQ(selectedListRows(list), (QList<int> { 0, 2, 3 }));
    clickListRow(list, 1);
    EXPECT_EQ(selectedListRows(list), QList<int> { 1 });
}
