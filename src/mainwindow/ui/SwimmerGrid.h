#pragma once

#include "mainwindow/SwimmerTimes.h"

#include <QAbstractTableModel>
#include <QMap>

#include <functional>

class Database;
class MeetContext;
class Prompter;

// The Swimmers tab's grid of one swimmer's events: "#", "Dist", "Stroke", "Seed", "Result",
// "Final". With editing on, the three times are yellow and take typed times; a row's edited
// cells are written, each to its own table row, when the grid leaves the row (or is
// refilled), in one transaction, whose commit places the event again where it was placed
// (the open meet's KeptPlaces). Typed text the results grid would refuse leaves the cell as it
// was and says why. The main window writes what is pending (an edit still open included) on
// Lock, a change of tab, club or sex, before every command over the meet, and before the meet
// is closed or the program ends.
class SwimmerGrid : public QAbstractTableModel
{
    Q_OBJECT
public:
    // openMeet gives the open meet, nullptr when none is open; rows of a meet that is no
    // longer the open one are never written.
    SwimmerGrid(
        Prompter &prompter, std::function<MeetContext *()> openMeet, QObject *parent = nullptr);

    // Writes what is pending, then shows the swimmer's rows (no database: no rows).
    void fill(Database *db, int swimmerKey, SwimmerTimes::Show show);
    void setEditing(bool on);
    bool editing() const { return m_editing; }
    // Writes the edited cells of the row, if any. False when they could not be written (the
    // user is told): they stay pending.
    bool writeRow(int row);
    bool writeAll();
    // Drops the rows, what is pending and the database, writing nothing (the meet has gone).
    void forget();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    bool hasField(int row, int column) const;

    Prompter &m_prompter;
    std::function<MeetContext *()> m_openMeet;
    quint64 m_meet = 0; // connectionId of the meet the rows are of; 0 for none
    SwimmerTimes::Show m_show = SwimmerTimes::Show::SeedTimes;
    QList<SwimmerTimes::Row> m_rows;
    QMap<int, QMap<int, float>> m_pending; // row -> column -> value typed
    bool m_editing = false;
};
