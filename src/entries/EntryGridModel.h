#pragma once

#include "platform/db/BoundTableModel.h"

#include <QList>

namespace EntryDesk {
class DeskEvents;
}

// The entry desk's grid of one swimmer's entries: one row per first swim (race type 1 or 2)
// of each entry, in event key order, bound to the meet database. Columns "Ev" (the event's
// number as the meet shows it), "Dist" and "Stroke" are read-only; "Time" shows the seed time
// as a time ("2:21.30", "NT"), in a diving event as points ("281.35"), and takes what the seed
// time box takes; "Course" the course by name ("yds", "lcm", "scm"), "Bonues"
// and "Scr" are check boxes (Entry.Bonus, the first swim's Results.Scratch); "err" is
// computed, red and bold: "?" when the seed time breaks a cut of the event. Edits go at once
// to Entry and to the row's Results row.
//
// The events (not owned) must outlive the model; they are the ones loaded for the swimmer
// shown, so drawing a row runs no query.
class EntryGridModel : public BoundTableModel
{
public:
    enum Col { Ev, Dist, StrokeCol, Time, Course, Bonus, Scr, Err };

    EntryGridModel(Database &db, int swimmerKey, const EntryDesk::DeskEvents &events,
        QObject *parent = nullptr);

    // While the grid is not loaded (after an entry by number, until the swimmer is shown
    // again) the "err" column shows blanks.
    void setLoaded(bool loaded);
    int eventKey(int row) const;
    QList<int> eventKeys() const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    // The stroke of the row's event, by which its seed is shown and read.
    int strokeKey(int row) const;

    const EntryDesk::DeskEvents &m_events;
    bool m_loaded = false;
};
