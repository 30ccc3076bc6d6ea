#pragma once

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QStyle>
#include <QWidget>

#include <algorithm>

// Widens a list so that its longest entry shows whole, with room kept for a vertical scroll
// bar; call it after filling the list. The window holding it grows with it when needed, and
// the list never becomes narrower than `least`.
inline void fitListWidth(QAbstractItemView *list, int least = 0)
{
    const int content = list->sizeHintForColumn(0);
    const int chrome = 2 * list->frameWidth()
        + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) + 8;
    list->setMinimumWidth(std::max(least, content + chrome));
}

// Keeps a small window wide enough for its whole caption in the title bar: the caption's
// width and room for the icon and the title bar's buttons. Call it once the window's layout
// is built; the layout's own minimum height stays in force.
inline void fitTitleWidth(QWidget *window)
{
    const int buttons
        = 5 * std::max(16, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
    const int title = window->fontMetrics().horizontalAdvance(window->windowTitle()) + buttons;
    window->setMinimumWidth(std::max(window->minimumSizeHint().width(), title));
}
