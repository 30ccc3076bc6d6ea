#pragma once

#include <QAbstractTableModel>

class Prompter;
class RaceResults;

// The results grid's data source: the current heat of the heat model, TotalLanes rows and the
// columns "Ln", "Name", "Club", "Result", "DQ", "Scr", "Backup", a warning column without a
// caption, "Unof". Results and backups are typed (columns 3 and 6); the flags of columns 4, 5
// and 8 are toggled (toggle). A typed text that is not a time, or a time typed on a lane with
// no swimmer, leaves the lane as it was and says why in the status bar, with a beep.
class ResultGrid : public QAbstractTableModel
{
    Q_OBJECT
public:
    ResultGrid(RaceResults &results, Prompter &prompter, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    // Flips the flag of column 4 (DQ), 5 (Scr) or 8 (Unof) on the row; false (nothing done)
    // for any other column.
    bool toggle(int row, int column);
    // The grid reads every row again.
    void refresh();

signals:
    // A time, backup or flag of the heats in memory was changed through the grid.
    void edited();
    // The grid put this text on the status bar: why a typed text was not taken on the heat
    // shown.
    void said(const QString &text);

private:
    // A typed text not taken: said on the status bar, with a beep.
    void say(const QString &text);

    RaceResults &m_results;
    Prompter &m_prompter;
};
