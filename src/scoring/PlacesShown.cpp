// The places the placing would store, for the lists of an event that holds none.

#include "scoring/PlacesShown.h"

#include "foundation/racetype.h"
#include "foundation/times.h"
#include "scoring/Scoring.h"

#include <QScopeGuard>

std::vector<Scoring::PlaceGroup> Scoring::placesToStore(int eventKey, int raceType)
{
    setCurrentEvent(eventKey);
    // The placing itself, run to its end but for its writes: no transaction of its own (the
    // rows are only read), nothing told to the meet director.
    Prompter *const prompter = m_prompter;
    const bool many = m_placingMany;
    const bool noWrites = m_noWrites;
    m_prompter = nullptr;
    m_placingMany = true;
    m_computeOnly = true;
    m_noWrites = true;
    const auto restore = qScopeGuard([&] {
        m_prompter = prompter;
        m_placingMany = many;
        m_computeOnly = false;
        m_noWrites = noWrites;
    });
    m_groups.clear();
    placeCurrentRound(raceType);
    return m_groups;
}

PlacesShown::PlacesShown(Database &db)
    : m_db(db)
{ }

PlacesShown::~PlacesShown() = default;

int PlacesShown::place(int eventKey, int raceType, int resultKey, int stored, float result, bool dq)
{
    // A swim that cannot take a place shows none, whatever an earlier placing left stored (a
    // time corrected to "DQ" after the event was placed).
    if (!times::takesPlace(result, dq))
        return 0;
    if (stored > 0)
        return stored;
    const int round = raceType == racetype::Prelim ? racetype::TimedFinal : raceType;
    const QPair<int, int> key(eventKey, round);
    auto it = m_places.find(key);
    if (it == m_places.end()) {
        if (!m_scoring) {
            m_scoring = std::make_unique<Scoring>();
            m_scoring->setDB(m_db);
        }
        QHash<int, int> places;
        for (const Scoring::PlaceGroup &group : m_scoring->placesToStore(eventKey, round)) {
            for (const Scoring::PlaceRow &r : group)
                places.insert(r.resultKey, r.place);
        }
        it = m_places.insert(key, places);
    }
    return it->value(resultKey);
}
