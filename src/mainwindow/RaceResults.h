#pragma once

#include "foundation/DTimes.h"
#include "mainwindow/KidRace.h"
#include "meet/Combined.h"
#include "meet/Events.h"

#include <QStringList>
#include <QVariant>

class Database;
class SwimEvent;

// The heats of the one swim of one event that the results tab works on (prelims or timed
// finals, finals, semifinals or the swim-off), held in memory between a load and a save. The
// main window owns one for its whole life; the timing window and the results dialogs reach it
// through the window's operations.
//
// Loading (setSwmrEvents) reads the cursor's rows once: every heat from 1 to the highest
// heat gets exactly TotalLanes lanes, empty where no row is. A row whose lane is above
// TotalLanes (finals alternates), below 1, or a second row for a lane already filled is
// neither shown nor saved.
//
// Lane operations act on the current heat only; a lane or row outside it, or no current heat
// at all, changes nothing and the getters give NT (10000) or 0.
//
// Nothing reaches the database until a save. A save (saveAllTimes, saveSemiFinalTimes,
// saveRound) writes every lane of every heat to its Results, Seeding, Entry and Splits rows
// in one transaction on prepared statements: on failure nothing of it is written and the
// DbError reaches the caller. A lane whose swim is no longer in the round (scratched, moved to
// another race type since the load) is passed over; when a time had been put on it, its
// swimmer is named in notSaved().
//
// A final, semifinal or swim-off row that was never saved holds Result 0 and Backup 0, as
// RESULTS::addRecord makes it and the rebuild of later rounds relies on. The entry shows such
// a lane as NT, and a save writes NT (10000) for every swimmer of the round without a time,
// so after a save no row of the round holds 0.
class RaceResults
{
public:
    // Which rows a save writes to: the first swims (race type 1 or 2; for a combined group
    // those of every event of the group), the finals, the swim-off or the semifinals.
    enum class Round { FirstSwims, Finals, SwimOff, Semifinals };
    // What writeData made of a typed text. NoSwimmer: a result or backup typed on a row that
    // holds no swim; it would be saved nowhere, so it is not taken.
    enum class Written { Ignored, Stored, Refused, NoSwimmer };

    RaceResults();
    ~RaceResults();
    RaceResults(const RaceResults &) = delete;
    RaceResults &operator=(const RaceResults &) = delete;

    void setDB(Database &db);
    // New empty heat list; current heat 1.
    void clear();
    void setHeat(int heat);
    int currentHeat() const { return m_currentHeat; }
    // Loads the heats from the cursor, opened on the event in a seeding mode (rows by heat,
    // then lane). Reads Lanes and TotalLanes from the meet settings. The cursor is kept for
    // insertHeat and deleteHeat; it must outlive this object's use of it.
    void setSwmrEvents(SwimEvent &cursor);

    // Lanes and TotalLanes from the open meet's settings, read anew by every load and by
    // setDB; the window calls it when the meet's set-up may have changed them. The heats held
    // keep their lanes: the grid shows TotalLanes rows of them.
    void readLaneCounts();
    int eventKey() const { return m_eventKey; }
    int lanes() const { return m_lanes; }
    int totalLanes() const { return m_totalLanes; }

    // The grid: the text or number of column 0 to 8 on row 0 .. TotalLanes - 1 of the current
    // heat ("" for every column when there is no current heat, no value beyond its list).
    QVariant cellValue(int row, int column);
    // A result (column 3) or backup (column 6) typed on a row: stored when the row holds a
    // swim and the time object takes the text; otherwise the lane stays as it was. Other
    // columns are ignored.
    Written writeData(int row, int column, const QString &text);
    // What the user is told when writeData refuses a text: a time's message, or for a diving
    // event what a score may be.
    QString typedRefusal() const { return m_times.typedRefusal(); }
    void setDQ(int row, bool state);
    void setScratch(int row, bool state);
    void setUnoff(int row, bool state);

    // A console race's values, or a corrected time, on a lane (1-based) of the current heat
    // that holds a swim. A split of 0 is one the console did not give: the save keeps the
    // split stored at its place (and every stored one when none is given).
    void SaveTimes(int lane, float time, float backup, const QList<float> &splits);
    void saveNewTime(int lane, float time, float backup);
    // Every lane of the swimmer gets the heat and lane; they take effect at the next save.
    void changeHeat(int swimmerKey, int heat, int lane);

    void saveSemiFinalTimes();
    // True unless a saved swimmer has no time and is neither disqualified nor scratched, nor
    // had "NT" typed for the lane (lanesWithoutTime).
    bool saveAllTimes(bool finals, bool swimOff);
    // The save of one round; the semifinals count as complete.
    bool saveRound(Round round);
    // The lanes of the last save whose swimmer has no time that the user meant: a lane left
    // empty, not typed "NT" and neither disqualified nor scratched. By heat, then lane, as
    // saved.
    struct Lane
    {
        int heat = 0;
        int lane = 0;
    };
    const QList<Lane> &lanesWithoutTime() const { return m_withoutTime; }
    // Swimmers ("Name (club)") of lanes with a time entered since the load whose swim the
    // last save could not find in the round.
    const QStringList &notSaved() const { return m_notSaved; }

    float getTime(int lane) const;
    int getResultKey(int lane) const;
    float getBackup(int lane) const;

    int nextHeat();
    int prevHeat();
    int maxHeats() const { return m_maxHeats; }
    // The lowest heat that holds a swim (a final seeded from the fastest heat down leaves its
    // first heats empty when it has fewer finalists); 0 when none does, as for a round the
    // event has not got.
    int firstHeatWithSwims() const;
    // The heat's own list (not a copy); null when there is no such heat.
    HeatList *getHeat(int heat);
    void putHeat(const HeatList &list, int heat);
    // Splits a heat of exactly Lanes lanes into two; the new number of heats, or 0 when the
    // heat was not split.
    int splitHeat(int heat);

    // Writes the heats held in memory to the round's rows, then moves (insertHeat) or unseeds
    // (deleteHeat) the current heat's stored rows, all in one transaction. The caller loads
    // the event again afterwards: memory no longer matches the stored heats.
    void insertHeat(Round round);
    void deleteHeat(Round round);

private:
    Database &db() const;
    HeatList *current();
    const HeatList *current() const;
    KidRace *laneAt(int lane);
    const KidRace *laneAt(int lane) const;
    bool saveRows(Round round);
    QList<int> roundResultKeys(Round round);

    Database *m_db = nullptr;
    Events m_events;
    Combined m_combined;
    SwimEvent *m_cursor = nullptr;
    QList<HeatList> m_heats;
    int m_currentHeat = 1;
    int m_maxHeats = 0;
    int m_eventKey = 0;
    int m_lanes = 0;
    int m_totalLanes = 0;
    DTimes m_times;
    QStringList m_notSaved;
    QList<Lane> m_withoutTime;
    // The first heat a split renumbered since the load; 0 for none. The save records it.
    int m_splitFrom = 0;
};
