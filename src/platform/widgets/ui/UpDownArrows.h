#pragma once

#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

// A pair of arrow buttons, "up" stacked tight over "down", in a box named "UpDown1": the
// windows' way to step a number (copies, the heat shown) up and down. The caller connects them.
struct UpDownArrows
{
    QWidget *box = nullptr;
    QToolButton *up = nullptr;
    QToolButton *down = nullptr;
};

inline UpDownArrows makeUpDownArrows(QWidget *parent)
{
    UpDownArrows arrows;
    arrows.box = new QWidget(parent);
    arrows.box->setObjectName(QStringLiteral("UpDown1"));
    auto *layout = new QVBoxLayout(arrows.box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    arrows.up = new QToolButton(arrows.box);
    arrows.up->setObjectName(QStringLiteral("up"));
    arrows.up->setArrowType(Qt::UpArrow);
    arrows.down = new QToolButton(arrows.box);
    arrows.down->setObjectName(QStringLiteral("down"));
    arrows.down->setArrowType(Qt::DownArrow);
    layout->addWidget(arrows.up);
    layout->addWidget(arrows.down);
    return arrows;
}
