#pragma once

#include <QHash>
#include <QPair>

#include <memory>

class Database;
class Scoring;

// The place a results list shows for a swim: the place the placing stored, or, where none is
// stored (an event never placed: times typed in the Swimmers tab, a meet of an older version,
// a results file without places), the place that the placing of the swim's round would store
// (Scoring::placesToStore). The placing runs in memory, once per event and round, only when a
// list first meets a swim that can take a place and holds none; nothing is written. Valid while
// the database lives; the results are read as they stand when first asked for.
class PlacesShown
{
public:
    explicit PlacesShown(Database &db);
    ~PlacesShown();

    // 0 for a swim that cannot take a place (disqualified by its flag or its code, without a
    // time, not swum yet), whatever is stored; else `stored` when above 0, else the place the
    // placing would store. raceType is the swim's (1 or 2 the first swims, 3 a final, 4 a
    // swim-off).
    int place(int eventKey, int raceType, int resultKey, int stored, float result, bool dq);
    // Forgets the places worked out: the next list reads the results as they stand then.
    void forget() { m_places.clear(); }

private:
    Database &m_db;
    std::unique_ptr<Scoring> m_scoring;
    // By event key and round (first swims as race type 1): places by result key.
    QHash<QPair<int, int>, QHash<int, int>> m_places;
};
