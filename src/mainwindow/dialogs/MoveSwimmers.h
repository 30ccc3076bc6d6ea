#pragma once

#include "mainwindow/KidRace.h"

#include <QDialog>

class QListWidget;
class QToolButton;

// "Move Swimmers in Heat": reorders the lanes of one heat. Every lane of the heat is listed,
// empty ones included, however many lanes the pool has. The arrows swap the selected line
// with its neighbour; "Save" renumbers the lanes 1, 2, ... in the order shown and marks the
// dialog changed. The caller puts getHeat() back into the heats in memory; the lanes reach
// the Seeding rows at the next save.
class MoveSwimmers : public QDialog
{
    Q_OBJECT
public:
    explicit MoveSwimmers(QWidget *parent = nullptr);

    void setHeat(const HeatList &heat);
    const HeatList &getHeat() const { return m_heat; }
    bool isChanged() const { return m_changed; }

    void moveUp();
    void moveDown();
    void save();

private:
    void showList();
    void swapWith(int offset);

    HeatList m_heat;
    HeatList m_working;
    bool m_changed = false;
    QListWidget *m_swList = nullptr;
    QWidget *m_upDown = nullptr;
};
