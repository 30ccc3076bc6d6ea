// Placing and scoring of one event, and the team totals: the operations of Scoring that
// turn results into the entries' points.

#include "scoring/Scoring.h"

#include "foundation/SetupData.h"
#include "foundation/racetype.h"
#include "foundation/stroke.h"
#include "foundation/times.h"
#include "meet/Events.h"
#include "meet/FinalSeats.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/prompts/Prompter.h"
#include "scoring/KeptPlaces.h"

#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr float NoTime = 10000.0f;
constexpr int UnlimitedTeamSwims = 5000;
constexpr int DivingStroke = 8;

// A row set is read in one walk over the event's entries, each with every Results row it has,
// so that each Entry and Results row is visited once per placing: the walk gives the swims
// of the set (the rows for which the last column is 1: the swim's condition holds, and where
// the set joins Seeding, a Seeding row of the swim meets the seat condition; the swim has a
// Swimmer and Teams row) and, from every other row too, what the event holds before the
// placing writes: the entries' points that are not 0 and the places of the swims of the race
// types placed (bound as ?2 and ?3). A swim outside the set costs no Seeding, Swimmer or Teams
// lookup: the key it would look up is NULL. The conditions are fixed texts of this file; the event
// key is always bound.
const char *const RowFields
    = "SELECT Results.ResultKey, Entry.Entrykey, Swimmer.Frname, Swimmer.Lname, "
      "Teams.TeamCode, Teams.TeamShort, Swimmer.AgeClass, Swimmer.Attached, Results.Result, "
      "Entry.SeedTime, Results.DQ, Results.Scratch, Results.raceType, %1, Entry.Points, "
      "Entry.Points IS NOT 0, Results.Place, "
      "Results.raceType BETWEEN ?2 AND ?3 AND Results.Place <> 0, Teams.TeamKey IS NOT NULL "
      "FROM Entry LEFT JOIN Results ON Results.Entrykey = Entry.Entrykey %2"
      "LEFT JOIN Swimmer ON Swimmer.SwimmerKey = CASE WHEN %3 THEN Entry.SwimmerKey END "
      "LEFT JOIN Teams ON Teams.TeamKey = Swimmer.TeamKey "
      "WHERE Entry.EventKey = ?1 ORDER BY Results.ResultKey";

// The first swims that a level places: neither scratched nor exhibition swims.
const char *const FirstSwims
    = "Results.Scratch = 0 AND Results.raceType IN (1, 2) AND Entry.Unofficial = 0";
// The final swims that the two and three levels place, on the same terms.
const char *const FinalSwims
    = "Results.Scratch = 0 AND Results.raceType = 3 AND Entry.Unofficial = 0";

// Whether a final swim takes a place in its heat: a scratched finalist does not, whatever
// its result.
bool placedInFinal(const Scoring::PlaceRow &row)
{
    return !row.scratch && Scoring::takesPlace(row, false);
}

// Final heats: fastest heat first; within a heat the placed rows by time, then the others:
// disqualified and coded rows, the rows not yet swum (result 0), the scratched rows.
void sortFinalHeats(Scoring::PlaceGroup &rows)
{
    std::stable_sort(
        rows.begin(), rows.end(), [](const Scoring::PlaceRow &a, const Scoring::PlaceRow &b) {
            if (a.heat != b.heat)
                return a.heat > b.heat;
            const bool aPlaced = placedInFinal(a);
            if (aPlaced != placedInFinal(b))
                return aPlaced;
            if (a.scratch != b.scratch)
                return !a.scratch;
            const bool aUnswum = a.result <= 0.0f;
            const bool bUnswum = b.result <= 0.0f;
            if (aUnswum != bUnswum)
                return !aUnswum;
            return a.result < b.result;
        });
}

// The transaction of one event's placing: its own (a savepoint when the caller has one
// open), or none when the event is one of many that rescoreEvents places in its transaction.
class PlacingTransaction
{
public:
    PlacingTransaction(Database &db, bool own)
    {
        if (own)
            m_tx.emplace(db);
    }
    void commit()
    {
        if (m_tx)
            m_tx->commit();
    }

private:
    std::optional<Transaction> m_tx;
};

} // namespace

// A diver's score sits in the result field, so one rule serves both: 0 is a swim not swum
// or a dive not scored.
bool Scoring::takesPlace(const PlaceRow &row, bool /*diving*/)
{
    return times::takesPlace(row.result, row.dq);
}

void Scoring::sortPlaceOrder(PlaceGroup &rows, bool diving, bool byHeat)
{
    std::stable_sort(
        rows.begin(), rows.end(), [diving, byHeat](const PlaceRow &a, const PlaceRow &b) {
            const bool aPlaced = takesPlace(a, diving);
            if (aPlaced != takesPlace(b, diving))
                return aPlaced;
            if (byHeat && a.heat != b.heat)
                return a.heat > b.heat;
            if (a.result != b.result)
                return diving ? a.result > b.result : a.result < b.result;
            return false;
        });
}

bool Scoring::sameRank(const PlaceRow &a, const PlaceRow &b)
{
    return a.result == b.result;
}

void Scoring::numberPlaces(PlaceGroup &rows, bool diving)
{
    numberPlaces(rows.begin(), rows.end(), 1, diving);
}

void Scoring::numberPlaces(
    PlaceGroup::iterator first, PlaceGroup::iterator last, int firstPlace, bool diving)
{
    int next = firstPlace;
    int runPlace = 0;
    const PlaceRow *previous = nullptr;
    for (auto r = first; r != last; ++r) {
        r->place = 0;
        if (r->scratch || !takesPlace(*r, diving))
            continue;
        if (!previous || !sameRank(*r, *previous))
            runPlace = next;
        r->place = runPlace;
        ++next;
        previous = &*r;
    }
}

void Scoring::numberAgeGroup(PlaceGroup &rows, bool diving, bool byFinalHeat)
{
    const auto others
        = std::stable_partition(rows.begin(), rows.end(), [diving](const PlaceRow &r) {
              return !r.unofficial && !r.scratch && takesPlace(r, diving);
          });
    std::stable_sort(
        rows.begin(), others, [diving, byFinalHeat](const PlaceRow &a, const PlaceRow &b) {
            if (byFinalHeat && a.heat != b.heat)
                return a.heat > b.heat;
            return diving ? a.result > b.result : a.result < b.result;
        });
    if (!byFinalHeat) {
        numberPlaces(rows.begin(), others, 1, diving);
    } else {
        int first = 1;
        for (auto heatStart = rows.begin(); heatStart != others;) {
            const int heat = heatStart->heat;
            const auto heatEnd = std::find_if(
                heatStart, others, [heat](const PlaceRow &r) { return r.heat != heat; });
            numberPlaces(heatStart, heatEnd, first, diving);
            first += int(heatEnd - heatStart);
            heatStart = heatEnd;
        }
    }
    for (auto r = others; r != rows.end(); ++r)
        r->place = 0;
}

const QString &Scoring::ageGroupSwims()
{
    static const QString condition = QStringLiteral(
        "Results.Scratch = 0 AND Results.raceType = ? AND (Results.raceType <> 3 "
        "OR (Seeding.Heat > 0 AND Seeding.Lane <= 10))");
    return condition;
}

int Scoring::ageGroupRound(bool finals)
{
    return finals ? racetype::Final : racetype::TimedFinal;
}

void Scoring::storePlaces(Database &db, int eventKey, const std::vector<PlaceGroup> &groups,
    int firstRaceType, int lastRaceType)
{
    // The swims that hold a place now: usually those of the last placing, so this reads few
    // rows and lets a placing that changes nothing write nothing.
    QHash<int, int> held;
    Statement &q = db.prepare(QStringLiteral(
        "SELECT Results.ResultKey, Results.Place FROM Results "
        "INNER JOIN Entry ON Entry.Entrykey = Results.Entrykey "
        "WHERE Entry.EventKey = ? AND Results.raceType BETWEEN ? AND ? AND Results.Place <> 0"));
    q.bindAll({ eventKey, firstRaceType, lastRaceType });
    while (q.step())
        held.insert(q.intValue(0), q.intValue(1));
    q.reset();
    storePlaces(db, groups, std::move(held));
}

void Scoring::storePlaces(Database &db, const std::vector<PlaceGroup> &groups, QHash<int, int> held)
{
    Statement &update
        = db.prepare(QStringLiteral("UPDATE Results SET Place = ? WHERE ResultKey = ?"));
    for (const PlaceGroup &g : groups) {
        for (const PlaceRow &r : g) {
            if (held.take(r.resultKey) != r.place)
                update.run({ r.place, r.resultKey });
        }
    }
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        update.run({ 0, it.key() });
}

Scoring::EventInfo Scoring::readEvent(int eventKey)
{
    EventInfo info;
    info.eventKey = eventKey;
    Statement &q = db().prepare(
        QStringLiteral("SELECT StrokeKey, Final, ScoreNameKey, FastCut, SlowCut, Scoring, "
                       "HeatsAtNight FROM Events WHERE EventKey = ?"));
    q.bind(1, eventKey);
    if (q.step()) {
        info.strokeKey = q.intValue(0);
        info.final = q.intValue(1) != 0;
        info.plan = q.isNull(2) || q.intValue(2) == 0 ? 1 : q.intValue(2);
        info.fastCut = float(q.doubleValue(3));
        info.slowCut = float(q.doubleValue(4));
        info.scoring = q.intValue(5) != 0;
        info.finalHeats = q.intValue(6);
    }
    q.reset();
    info.relay = info.strokeKey == 6 || info.strokeKey == 7;
    info.diving = info.strokeKey == DivingStroke;
    return info;
}

void Scoring::setCurrentEvent(int eventKey)
{
    m_event = readEvent(eventKey);
}

void Scoring::tellOfPlanWithoutPoints(int eventKey)
{
    if (!m_prompter || !m_db)
        return;
    // Told once per meet and plan for the program's run, whichever Scoring object places:
    // the results tab, the place-and-score window and the meet score window each have one.
    static QSet<QString> told;
    const EventInfo event = readEvent(eventKey);
    const QString key = db().path() + QLatin1Char('|') + QString::number(event.plan);
    if (told.contains(key))
        return;
    auto givesPoints = [](const QList<float> &list) {
        return std::any_of(list.cbegin(), list.cend(), [](float points) { return points > 0; });
    };
    const bool individual = givesPoints(getIndividualScores(event.plan));
    const bool relay = givesPoints(getRelayScores(event.plan));
    if (event.relay ? relay : individual)
        return;
    told.insert(key);
    QString name = db().scalar(QStringLiteral("SELECT ScoreName FROM ScoreNames WHERE "
                                              "ScoreNameKey = ?"),
                           { event.plan })
                       .toString()
                       .trimmed();
    if (name.isEmpty())
        name = QString::number(event.plan);
    QLatin1String kinds("individual or relay");
    if (individual)
        kinds = QLatin1String("relay");
    else if (relay)
        kinds = QLatin1String("individual");
    m_prompter->message(QStringLiteral("The score plan \"%1\" gives no points to any place in %2 "
                                       "events, so every swimmer of them scores 0. Set the "
                                       "points under Setup, Meet parameters, Scoring (the "
                                       "buttons Default USS, Default NCAA and Default HS fill "
                                       "in a list).")
                            .arg(name, kinds),
        Prompter::OkOnly | Prompter::Information, QStringLiteral("Score plan"));
}

Scoring::PlaceGroup Scoring::loadRows(const QString &swims, const QString &seats, int firstRaceType,
    int lastRaceType, StoredValues &stored)
{
    const bool joinSeeding = !seats.isEmpty();
    const QString sql = QString::fromLatin1(RowFields).arg(
        joinSeeding ? QStringLiteral("Seeding.Heat, Seeding.Lane") : QStringLiteral("0, 0"),
        joinSeeding ? QStringLiteral("LEFT JOIN Seeding ON Seeding.ResultKey = CASE WHEN %1 "
                                     "THEN Results.ResultKey END ")
                          .arg(swims)
                    : QString(),
        joinSeeding ? QStringLiteral("%1 AND %2").arg(swims, seats) : swims);
    Statement &q = db().prepare(sql);
    q.bindAll({ m_event.eventKey, firstRaceType, lastRaceType });
    stored.points.clear();
    stored.places.clear();
    PlaceGroup rows;
    while (q.step()) {
        if (q.intValue(16) != 0) {
            stored.points.insert(q.intValue(1),
                q.isNull(15) ? std::nullopt : std::optional<double>(q.doubleValue(15)));
        }
        if (q.intValue(18) != 0)
            stored.places.insert(q.intValue(0), q.intValue(17));
        if (q.intValue(19) == 0)
            continue;
        PlaceRow r;
        r.resultKey = q.intValue(0);
        r.entryKey = q.intValue(1);
        // Places need no names: placesToStore reads none.
        if (!m_computeOnly) {
            r.frname = q.textValue(2);
            r.lname = q.textValue(3);
            r.teamCode = q.textValue(4);
            r.teamShort = q.textValue(5);
        }
        r.ageClass = q.intValue(6);
        r.attached = q.intValue(7) != 0;
        r.result = float(q.doubleValue(8));
        r.seedTime = float(q.doubleValue(9));
        r.dq = q.intValue(10) != 0;
        r.scratch = q.intValue(11) != 0;
        r.raceType = q.intValue(12);
        r.heat = q.intValue(13);
        r.lane = q.intValue(14);
        r.points = float(q.doubleValue(15));
        rows.push_back(std::move(r));
    }
    q.reset();
    return rows;
}

void Scoring::storePoints(
    Database &db, int eventKey, const std::vector<PlaceGroup> &groups, bool clearOthers)
{
    // What the event's entries hold now, but for the many at 0 (an empty value for NULL):
    // compared with the new points, so a placing that changes nothing writes nothing.
    QHash<int, std::optional<double>> held;
    Statement &q = db.prepare(QStringLiteral(
        "SELECT Entrykey, Points FROM Entry WHERE EventKey = ? AND Points IS NOT 0"));
    q.bind(1, eventKey);
    while (q.step()) {
        held.insert(
            q.intValue(0), q.isNull(1) ? std::nullopt : std::optional<double>(q.doubleValue(1)));
    }
    q.reset();
    storePoints(db, groups, clearOthers, std::move(held));
}

void Scoring::storePoints(Database &db, const std::vector<PlaceGroup> &groups, bool clearOthers,
    QHash<int, std::optional<double>> held)
{
    // An entry with more than one row (a prelim and a timed final) ends with its last row's
    // points, as when every row was written in turn.
    QHash<int, float> points;
    for (const PlaceGroup &g : groups) {
        for (const PlaceRow &r : g)
            points.insert(r.entryKey, r.points);
    }
    Statement &update
        = db.prepare(QStringLiteral("UPDATE Entry SET Points = ? WHERE Entrykey = ?"));
    for (const PlaceGroup &g : groups) {
        for (const PlaceRow &r : g) {
            const auto it = points.constFind(r.entryKey);
            if (it == points.cend())
                continue; // written at its first row already
            const double value = double(it.value());
            points.erase(it);
            const auto was = held.constFind(r.entryKey);
            const bool same = was == held.cend() ? value == 0.0 : was.value() == value;
            if (was != held.cend())
                held.erase(was);
            if (!same)
                update.run({ value, r.entryKey });
        }
    }
    if (!clearOthers)
        return;
    for (auto it = held.cbegin(); it != held.cend(); ++it) {
        if (it.value())
            update.run({ 0.0, it.key() });
    }
}

void Scoring::writePoints(StoredValues &stored, bool clearOthers)
{
    if (!m_noWrites)
        storePoints(db(), m_groups, clearOthers, std::move(stored.points));
}

void Scoring::writePlaces(StoredValues &stored)
{
    if (m_noWrites)
        return;
    storePlaces(db(), m_groups, std::move(stored.places));
    // A placing of many rounds records the type once, when they are all placed.
    if (!m_placingMany)
        keepPlaceTypeRecord();
}

void Scoring::keepPlaceTypeRecord()
{
    const PlaceType type = meetPlaceType();
    const std::optional<PlaceType> madeAt = recordedPlaceType(&type);
    if (madeAt && madeAt->samePlaces(type))
        return;
    if (!madeAt) {
        recordPlaceType(type);
        return;
    }
    // The meet's other rounds hold the places of the type recorded (a change of type cut short,
    // the settings changed by a folder-mate, a meet that could not be placed as it opened):
    // recording the type now would leave them so for good. The whole meet is placed at its
    // type in this transaction instead, which records it; what this placing computed stays
    // the open groups, as its caller reads them.
    const EventInfo event = m_event;
    const std::vector<PlaceGroup> groups = m_groups;
    const QList<float> list = m_list;
    placeStoredRounds({}, false);
    m_event = event;
    m_groups = groups;
    m_list = list;
}

void Scoring::loadPointsList(int eventKey)
{
    if (m_event.eventKey != eventKey)
        m_event = readEvent(eventKey);
    // Places do not follow from points: placesToStore works out none.
    if (m_computeOnly) {
        m_list.clear();
        return;
    }
    // After "Zero all points" every placing earns nothing until the meet is rescored, which the
    // status bar says at each placing while it stands: points that stay 0 are no fault of the
    // results.
    if (pointsZeroed()) {
        m_list.clear();
        if (m_prompter)
            m_prompter->status(pointsZeroedText());
        return;
    }
    m_list = m_event.relay ? getRelayScores(m_event.plan) : getIndividualScores(m_event.plan);
}

void Scoring::resetTeamCounts()
{
    m_teamCounts.clear();
}

int Scoring::countTeamSwim(const QString &teamCode)
{
    if (m_teamMax <= 0)
        return 0;
    return ++m_teamCounts[teamCode];
}

// Rows [first, end) are in place order; a run of equal results shares the sum of its points. A
// disqualified row, and a row holding a code of 10000 or more, never opens a run.
void Scoring::shareTies(PlaceGroup &rows, std::size_t first, std::size_t end)
{
    std::size_t i = first;
    while (i < end) {
        std::size_t j = i + 1;
        float sum = rows[i].points;
        if (!rows[i].dq && rows[i].result < NoTime) {
            while (j < end && !rows[j].dq && sameRank(rows[j], rows[i])) {
                sum += rows[j].points;
                ++j;
            }
        }
        const std::size_t n = j - i;
        if (n > 1) {
            const float share = sum / float(n);
            for (std::size_t k = i; k < j; ++k)
                rows[k].points = share;
        }
        i = j;
    }
}

void Scoring::scoreRec(PlaceGroup &rows, const QList<float> &list, int eventKey, bool doScore)
{
    scoreInOrder(rows, list, eventKey, doScore);
    shareTies(rows, 0, rows.size());
}

void Scoring::scoreInOrder(PlaceGroup &rows, const QList<float> &list, int eventKey, bool doScore)
{
    if (m_event.eventKey != eventKey)
        m_event = readEvent(eventKey);
    if (m_computeOnly)
        doScore = false;
    resetTeamCounts();
    const PlaceType settings = meetPlaceType();
    m_teamMax = m_event.relay ? settings.maxRelay : settings.maxInd;
    if (m_teamMax == 0)
        m_teamMax = UnlimitedTeamSwims;

    for (PlaceRow &r : rows)
        r.points = 0.0f;
    if (!doScore)
        return;

    for (const PlaceRow &r : rows)
        countTeamSwim(r.teamCode);
    const qsizetype teams = m_teamCounts.size();

    resetTeamCounts();
    qsizetype place = 1;
    for (PlaceRow &r : rows) {
        if (!takesPlace(r, m_event.diving))
            continue;
        const int count = countTeamSwim(r.teamCode);
        if (place <= list.size() && (count <= m_teamMax || teams == 1)) {
            r.points = list.at(place - 1);
            ++place;
        }
    }
}

void Scoring::placeByFinals(PlaceGroup &rows)
{
    int next = 1;
    for (std::size_t start = 0; start < rows.size();) {
        std::size_t end = start + 1;
        while (end < rows.size() && rows[end].heat == rows[start].heat)
            ++end;
        shareTies(rows, start, end);
        const auto first = rows.begin() + std::ptrdiff_t(start);
        const auto last = rows.begin() + std::ptrdiff_t(end);
        numberPlaces(first, last, next, false);
        next += int(std::count_if(first, last, [](const PlaceRow &r) { return r.place > 0; }));
        start = end;
    }
}

int Scoring::levelGroupCount(const QString &level, float fastCut, float slowCut)
{
    if (level == QLatin1String("Single"))
        return 1;
    if (level == QLatin1String("TwoLevel"))
        return slowCut > 0 ? 2 : 1;
    if (level == QLatin1String("ThreeLevel"))
        return slowCut > 0 && fastCut > 0 ? 3 : 1;
    return 0;
}

void Scoring::writePlacing(const Writes &writes, StoredValues &stored)
{
    if (writes.points)
        writePoints(stored, writes.clearOthers);
    writePlaces(stored);
}

Scoring::Writes Scoring::computeFirstSwims(bool doScore, StoredValues &stored)
{
    PlaceGroup rows = loadRows(QLatin1String(FirstSwims),
        QStringLiteral("Seeding.Heat > 0 AND Seeding.Lane > 0"), racetype::TimedFinal,
        racetype::Prelim, stored);
    sortPlaceOrder(rows, m_event.diving);
    loadPointsList(m_event.eventKey);
    scoreRec(rows, m_list, m_event.eventKey, doScore);
    numberPlaces(rows, m_event.diving);
    m_groups.clear();
    m_groups.push_back(std::move(rows));
    // The prelims of an event with finals (placed here only without points) leave the
    // entries' points alone: an entry holds one value for both rounds, the final's once the
    // final is placed. Without points a timed final's entries are set to 0.
    return { !m_event.final, doScore };
}

Scoring::Writes Scoring::computeLevelGroups(
    int groupCount, bool doScore, Basis basis, StoredValues &stored)
{
    // An event with finals is scored by its final swims, each group from first place; its
    // prelims are placed in the same groups without points, which stay the final's. A
    // timed final's groups always score.
    const bool finals = doScore && m_event.final;
    const PlaceGroup rows = finals
        ? loadRows(QLatin1String(FinalSwims),
            QStringLiteral("Seeding.Heat > 0 AND Seeding.Lane BETWEEN 1 AND 10"), racetype::Final,
            racetype::Final, stored)
        : loadRows(
            QLatin1String(FirstSwims), QString(), racetype::TimedFinal, racetype::Prelim, stored);
    const bool score = finals || !m_event.final;
    std::vector<PlaceGroup> groups(static_cast<std::size_t>(groupCount));
    // A result exactly at a cut goes to the slower group, at every cut of both levels. A seed
    // time at the fast cut goes to the middle group, at the slow cut too.
    for (const PlaceRow &r : rows) {
        const float value = basis == Basis::Seed ? r.seedTime : r.result;
        if (groupCount == 2) {
            groups[value < m_event.slowCut ? 0 : 1].push_back(r);
        } else if (value < m_event.fastCut) {
            groups[0].push_back(r);
        } else if (basis == Basis::Seed ? value <= m_event.slowCut : value < m_event.slowCut) {
            groups[1].push_back(r);
        } else if (r.result < NoTime) {
            groups[2].push_back(r);
        }
    }
    loadPointsList(m_event.eventKey);
    m_groups = std::move(groups);
    // The finals keep their order within each group: a faster final's swims ahead of a slower
    // final's, whatever the times, as the final heats place them at the single level.
    const bool byFinals = finals && !m_event.diving;
    for (PlaceGroup &g : m_groups) {
        sortPlaceOrder(g, m_event.diving, byFinals);
        if (byFinals) {
            scoreInOrder(g, m_list, m_event.eventKey, score);
            placeByFinals(g);
        } else {
            scoreRec(g, m_list, m_event.eventKey, score);
            numberPlaces(g, m_event.diving);
        }
    }
    return { score, true };
}

Scoring::Writes Scoring::computeAtLevel(
    int groupCount, bool doScore, Basis basis, StoredValues &stored)
{
    if (groupCount > 1)
        return computeLevelGroups(groupCount, doScore, basis, stored);
    if (doScore && m_event.final)
        return computeFinalHeats(stored);
    return computeFirstSwims(doScore, stored);
}

void Scoring::placeAtLevel(int groupCount, bool doScore, Basis basis, bool points)
{
    // The rows are read in the transaction that writes what they earn.
    PlacingTransaction tx(db(), !m_placingMany);
    StoredValues stored;
    Writes writes = computeAtLevel(groupCount, doScore, basis, stored);
    writes.points = writes.points && points;
    writePlacing(writes, stored);
    tx.commit();
}

void Scoring::placeSingleLevel(bool doScore)
{
    placeAtLevel(1, doScore, Basis::Seed);
}

// The level groups take one round of the event: a final or swim-off of the same entry would
// otherwise take a second place and overwrite the entry's points.
void Scoring::placeTwoLevels(bool doScore, Basis basis)
{
    placeAtLevel(levelGroupCount(QStringLiteral("TwoLevel"), m_event.fastCut, m_event.slowCut),
        doScore, basis);
}

void Scoring::placeThreeLevels(bool doScore, Basis basis)
{
    placeAtLevel(levelGroupCount(QStringLiteral("ThreeLevel"), m_event.fastCut, m_event.slowCut),
        doScore, basis);
}

Scoring::LevelGroups Scoring::levelGroupsOf(int eventKey, bool finals)
{
    LevelGroups out;
    setCurrentEvent(eventKey);
    if (levelGroupCount(meetPlaceType().level, m_event.fastCut, m_event.slowCut) < 2)
        return out;
    const SetupData setup;
    const std::vector<PlaceGroup> groups
        = placesToStore(eventKey, finals && m_event.final ? racetype::Final : racetype::TimedFinal);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        out.names << setup.scoreGroupTitle(int(g) + 1, int(groups.size()));
        QList<int> keys;
        for (const PlaceRow &r : groups[g])
            keys << r.resultKey;
        out.resultKeys.push_back(std::move(keys));
    }
    return out;
}

int Scoring::highestSeededFinalHeat(const PlaceGroup &rows) const
{
    int highest = 0;
    for (const PlaceRow &r : rows)
        highest = std::max(highest, r.heat);
    return highest;
}

void Scoring::placeFinalHeats()
{
    placeFinalHeats(true);
}

void Scoring::placeFinalHeats(bool points)
{
    PlacingTransaction tx(db(), !m_placingMany);
    StoredValues stored;
    Writes writes = computeFinalHeats(stored);
    writes.points = writes.points && points;
    writePlacing(writes, stored);
    tx.commit();
}

Scoring::Writes Scoring::computeFinalHeats(StoredValues &stored)
{
    loadPointsList(m_event.eventKey);
    if (m_event.diving) {
        // The divers of the final heats; the alternates seeded past lane 10 dove no final.
        PlaceGroup rows = loadRows(QStringLiteral("Results.Scratch = 0 AND Results.raceType = 3"),
            QStringLiteral("Seeding.Heat > 0 AND Seeding.Lane <= 10"), racetype::Final,
            racetype::Final, stored);
        sortPlaceOrder(rows, true);
        scoreRec(rows, m_list, m_event.eventKey, true);
        numberPlaces(rows, true);
        m_groups.clear();
        m_groups.push_back(std::move(rows));
        return { true, true };
    }
    PlaceGroup rows = loadRows(QStringLiteral("Results.raceType = 3"),
        QStringLiteral("Seeding.Heat > 0 AND Seeding.Lane <= 10"), racetype::Final, racetype::Final,
        stored);
    sortFinalHeats(rows);
    const PlaceType settings = meetPlaceType();
    // A final heat holds as many places as it was seeded with lanes, and the finals were
    // numbered from the number of final heats seeded down: the seats recorded when they were
    // seeded, whatever is deleted, scratched or disqualified afterwards and whatever the lane
    // count or the setting have become since. Finals without that record (seeded before it was
    // kept, typed by hand, read from a file) count the pool's lanes, as they were numbered
    // when the lanes were the seats; the lanes are recorded with the places, so a change of
    // them places these finals again. A seat is a lane: a heat is given more seats only where
    // more of its own lanes hold swims that take a place (a swimmer in a spare lane), never for
    // a scratched finalist or for a second swim typed into her lane; the heats below it then
    // start after its seats, and no other heat moves. Nor are the finals given fewer heats
    // than the highest one seated.
    const std::optional<FinalSeats::Seats> recorded = FinalSeats::of(db(), m_event.eventKey);
    QHash<int, QSet<int>> placedLanesOfHeat;
    for (const PlaceRow &r : rows) {
        if (placedInFinal(r))
            placedLanesOfHeat[r.heat].insert(r.lane);
    }
    const int lanes = recorded ? recorded->lanes : settings.lanes;
    const auto seatsOf
        = [&](int heat) { return std::max(lanes, int(placedLanesOfHeat.value(heat).size())); };
    const int setting = settings.finalHeats;
    // Without a record the finals were numbered from the setting's value down when they were
    // seeded; when the setting has changed since, the seeded heats decide, so the fastest final
    // keeps places 1 to Lanes and no final drops out.
    int finalHeats = setting;
    const int seeded = std::max(highestSeededFinalHeat(rows), recorded ? recorded->heats : 0);
    if (seeded > 0 && seeded != setting) {
        finalHeats = seeded;
        if (m_prompter)
            m_prompter->status(QStringLiteral("The finals were seeded in %1 final heats; the "
                                              "FinalHeats setting (%2) differs. Places follow "
                                              "the seeded heats.")
                                   .arg(seeded)
                                   .arg(setting));
    }

    // Each heat numbers its placed rows from its first place on, the place after the seats of
    // every faster heat (heat F-1 from the top heat's seats + 1, ...); equal results share the
    // place of the first of them, as the finals printout shows them. Points go by position, and
    // shareFinalHeatTies shares them between equal results.
    QHash<int, int> firstPlaceOfHeat;
    for (int heat = finalHeats, next = 1; heat >= 1; --heat) {
        firstPlaceOfHeat.insert(heat, next);
        next += seatsOf(heat);
    }
    for (auto heatStart = rows.begin(); heatStart != rows.end();) {
        const int heat = heatStart->heat;
        const auto heatEnd = std::find_if(
            heatStart, rows.end(), [heat](const PlaceRow &r) { return r.heat != heat; });
        const int firstPlace = firstPlaceOfHeat.value(heat, lanes * (finalHeats - heat) + 1);
        numberPlaces(heatStart, heatEnd, firstPlace, false);
        qsizetype next = firstPlace;
        for (auto r = heatStart; r != heatEnd; ++r) {
            r->points = 0.0f;
            if (r->place == 0)
                continue;
            if (next >= 1 && next <= m_list.size())
                r->points = m_list.at(next - 1);
            ++next;
        }
        heatStart = heatEnd;
    }
    m_groups.clear();
    m_groups.push_back(std::move(rows));
    m_event.finalHeats = finalHeats;
    shareFinalHeatTies(m_event.eventKey);
    return { true, true };
}

void Scoring::shareFinalHeatTies(int eventKey)
{
    if (m_groups.empty() || m_event.eventKey != eventKey)
        return;
    PlaceGroup &rows = m_groups.front();
    // Within each heat, the rows that are not scratched share, in place order; rows of
    // different heats never do.
    std::size_t i = 0;
    while (i < rows.size()) {
        std::size_t end = i;
        while (end < rows.size() && rows[end].heat == rows[i].heat)
            ++end;
        PlaceGroup heatRows;
        for (std::size_t k = i; k < end; ++k) {
            if (!rows[k].scratch)
                heatRows.push_back(rows[k]);
        }
        shareTies(heatRows, 0, heatRows.size());
        std::size_t h = 0;
        for (std::size_t k = i; k < end; ++k) {
            if (!rows[k].scratch)
                rows[k].points = heatRows[h++].points;
        }
        i = end;
    }
}

namespace {

// The settings every placing reads, in the order of the record's columns (table PlacesMadeAt,
// one column per setting, named as its key). meetPlaceType reads them, recordPlaceType writes
// them, placesMadeAt reads them back and samePlaces compares them, each by this one list: a
// setting a placing comes to read is recorded and compared once it is added here. Each reads
// through SetupData's own getter, so the record holds what the placing uses (a missing key's
// default included).
struct PlacingInput
{
    const char *section;
    const char *key; // the setting's key, and the record's column
    bool text; // a TEXT column, else INTEGER
    bool groupsOnly; // counts only where the level places in groups (the basis)
    const char *events; // a condition on Events: the events whose placing reads it
    QVariant (*read)(const SetupData &);
    QVariant (*get)(const Scoring::PlaceType &);
    void (*set)(Scoring::PlaceType &, const QVariant &);
};

const PlacingInput PlacingInputs[] = {
    { "Scoring", "Level", true, false, "1",
        [](const SetupData &s) { return QVariant(s.getScoreLevel()); },
        [](const Scoring::PlaceType &t) { return QVariant(t.level); },
        [](Scoring::PlaceType &t, const QVariant &v) { t.level = v.toString(); } },
    { "Scoring", "Basis", true, true, "1",
        [](const SetupData &s) {
            return QVariant(Scoring::basisText(Scoring::basisOf(s.getScoreBase())));
        },
        [](const Scoring::PlaceType &t) { return QVariant(Scoring::basisText(t.basis)); },
        [](Scoring::PlaceType &t, const QVariant &v) {
            t.basis = Scoring::basisOf(v.toString());
        } },
    { "Scoring", "MaxInd", false, false, "NOT IFNULL(StrokeKey IN (6, 7), 0)",
        [](const SetupData &s) { return QVariant(s.getMaxIndScore()); },
        [](const Scoring::PlaceType &t) { return QVariant(t.maxInd); },
        [](Scoring::PlaceType &t, const QVariant &v) { t.maxInd = v.toInt(); } },
    { "Scoring", "MaxRelay", false, false, "StrokeKey IN (6, 7)",
        [](const SetupData &s) { return QVariant(s.getMaxRelayScore()); },
        [](const Scoring::PlaceType &t) { return QVariant(t.maxRelay); },
        [](Scoring::PlaceType &t, const QVariant &v) { t.maxRelay = v.toInt(); } },
    { "Meet", "Lanes", false, false, "Final <> 0",
        [](const SetupData &s) { return QVariant(s.getLanes()); },
        [](const Scoring::PlaceType &t) { return QVariant(t.lanes); },
        [](Scoring::PlaceType &t, const QVariant &v) { t.lanes = v.toInt(); } },
    { "Meet", "FinalHeats", false, false, "Final <> 0",
        [](const SetupData &s) { return QVariant(s.Finalheats()); },
        [](const Scoring::PlaceType &t) { return QVariant(t.finalHeats); },
        [](Scoring::PlaceType &t, const QVariant &v) { t.finalHeats = v.toInt(); } },
};

const QString RecordTable = QStringLiteral("PlacesMadeAt");
const QString ZeroedColumn = QStringLiteral("PointsZeroed");

// The record's columns. Meets placed before a setting was recorded hold a record without its
// column (the first ones: Level and Basis alone); it is added as the record is next written.
QSet<QString> recordColumns(Database &db)
{
    QSet<QString> out;
    Statement &q = db.prepare(QStringLiteral("SELECT name FROM pragma_table_info('PlacesMadeAt')"));
    while (q.step())
        out.insert(q.textValue(0).toLower());
    q.reset();
    return out;
}

void keepRecordTable(Database &db)
{
    QStringList columns;
    for (const PlacingInput &in : PlacingInputs)
        columns << QStringLiteral("%1 %2").arg(
            QLatin1String(in.key), in.text ? QStringLiteral("TEXT") : QStringLiteral("INTEGER"));
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS PlacesMadeAt (%1, %2 INTEGER NOT NULL "
                           "DEFAULT 0)")
                .arg(columns.join(QStringLiteral(", ")), ZeroedColumn));
    const QSet<QString> present = recordColumns(db);
    for (const PlacingInput &in : PlacingInputs) {
        if (!present.contains(QString::fromLatin1(in.key).toLower()))
            db.exec(QStringLiteral("ALTER TABLE PlacesMadeAt ADD COLUMN %1 %2")
                        .arg(QLatin1String(in.key),
                            in.text ? QStringLiteral("TEXT") : QStringLiteral("INTEGER")));
    }
    if (!present.contains(ZeroedColumn.toLower()))
        db.exec(QStringLiteral("ALTER TABLE PlacesMadeAt ADD COLUMN %1 INTEGER NOT NULL DEFAULT 0")
                    .arg(ZeroedColumn));
}

} // namespace

Scoring::PlaceType Scoring::meetPlaceType()
{
    const SetupData setup;
    PlaceType type;
    for (const PlacingInput &in : PlacingInputs)
        in.set(type, in.read(setup));
    return type;
}

QList<Scoring::PlacingSetting> Scoring::placingSettings()
{
    QList<PlacingSetting> out;
    for (const PlacingInput &in : PlacingInputs)
        out.append({ QLatin1String(in.section), QLatin1String(in.key) });
    return out;
}

bool Scoring::putPlaceType(SetupData &setup, const PlaceType &type)
{
    for (const PlacingInput &in : PlacingInputs) {
        if (!setup.putProfile(
                QLatin1String(in.section), QLatin1String(in.key), in.get(type).toString()))
            return false;
    }
    return true;
}

void Scoring::placingSettingsChanged(const PlaceType &before, const PlaceType &after)
{
    if (!KeptPlaces::keeps(db()))
        return;
    // Only the settings that changed are recorded anew: where the record holds another type
    // than `before` (a change cut short), the events placed at the commit record the settings
    // and place the whole meet at them (keepPlaceTypeRecord).
    PlaceType made = placesMadeAt().value_or(before);
    QStringList reading;
    for (const PlacingInput &in : PlacingInputs) {
        if (in.get(before) == in.get(after))
            continue;
        in.set(made, in.get(after));
        reading << QStringLiteral("(%1)").arg(QLatin1String(in.events));
    }
    if (reading.isEmpty())
        return;
    recordPlaceType(made);
    Statement &events
        = db().prepare(QStringLiteral("SELECT EventKey FROM Events WHERE %1 ORDER BY EventKey")
                           .arg(reading.join(QStringLiteral(" OR "))));
    QList<int> keys;
    while (events.step())
        keys << events.intValue(0);
    events.reset();
    for (int key : std::as_const(keys))
        KeptPlaces::inputChanged(db(), key);
}

QString Scoring::basisText(Basis basis)
{
    return basis == Basis::Results ? QStringLiteral("Results") : QStringLiteral("Seed");
}

Scoring::Basis Scoring::basisOf(const QString &text)
{
    return text == QLatin1String("Results") ? Basis::Results : Basis::Seed;
}

std::optional<Scoring::PlaceType> Scoring::placesMadeAt()
{
    return recordedPlaceType(nullptr);
}

std::optional<Scoring::PlaceType> Scoring::recordedPlaceType(const PlaceType *settings)
{
    if (!db().tableExists(RecordTable))
        return std::nullopt;
    const QSet<QString> present = recordColumns(db());
    QStringList columns;
    for (const PlacingInput &in : PlacingInputs)
        columns << (present.contains(QString::fromLatin1(in.key).toLower())
                ? QLatin1String(in.key)
                : QLatin1String("NULL"));
    Statement &q = db().prepare(
        QStringLiteral("SELECT %1 FROM PlacesMadeAt").arg(columns.join(QStringLiteral(", "))));
    std::optional<PlaceType> out;
    if (q.step()) {
        // A setting not recorded is the one the settings hold.
        PlaceType type = settings ? *settings : PlaceType();
        bool missing = false;
        for (int i = 0; i < int(std::size(PlacingInputs)); ++i)
            missing = missing || q.isNull(i);
        if (missing && !settings)
            type = meetPlaceType();
        for (int i = 0; i < int(std::size(PlacingInputs)); ++i) {
            if (!q.isNull(i)) {
                const PlacingInput &in = PlacingInputs[i];
                in.set(type, in.text ? QVariant(q.textValue(i)) : QVariant(q.intValue(i)));
            }
        }
        out = type;
    }
    q.reset();
    return out;
}

void Scoring::recordPlaceType(const PlaceType &type)
{
    keepRecordTable(db());
    QStringList assignments;
    QStringList columns;
    QVariantList values;
    for (const PlacingInput &in : PlacingInputs) {
        assignments << QStringLiteral("%1 = ?").arg(QLatin1String(in.key));
        columns << QLatin1String(in.key);
        values << in.get(type);
    }
    if (db().exec(QStringLiteral("UPDATE PlacesMadeAt SET %1")
                      .arg(assignments.join(QStringLiteral(", "))),
            values)
        == 0)
        db().exec(
            QStringLiteral("INSERT INTO PlacesMadeAt (%1) VALUES (%2)")
                .arg(columns.join(QStringLiteral(", ")),
                    QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
            values);
}

namespace {

// Whether the meet's record holds every setting of placing.
bool recordWhole(Database &db)
{
    if (!db.tableExists(RecordTable))
        return false;
    const QSet<QString> present = recordColumns(db);
    QStringList whole;
    for (const PlacingInput &in : PlacingInputs) {
        if (!present.contains(QString::fromLatin1(in.key).toLower()))
            return false;
        whole << QStringLiteral("%1 IS NOT NULL").arg(QLatin1String(in.key));
    }
    return present.contains(ZeroedColumn.toLower())
        && db.scalar(QStringLiteral("SELECT COUNT(*) FROM PlacesMadeAt WHERE %1")
                         .arg(whole.join(QStringLiteral(" AND "))))
               .toInt()
        != 0;
}

} // namespace

void Scoring::recordPlacesMadeAt()
{
    if (recordWhole(db()))
        return;
    Transaction tx(db());
    recordPlaceType(placesMadeAt().value_or(meetPlaceType()));
    tx.commit();
}

bool Scoring::pointsZeroed()
{
    if (!db().tableExists(RecordTable) || !recordColumns(db()).contains(ZeroedColumn.toLower()))
        return false;
    return db().scalar(QStringLiteral("SELECT IFNULL(MAX(PointsZeroed), 0) FROM PlacesMadeAt"))
               .toInt()
        != 0;
}

void Scoring::setPointsZeroed(bool zeroed)
{
    if (!zeroed && !pointsZeroed())
        return;
    // A meet without a record takes its places as made at its settings.
    if (!placesMadeAt())
        recordPlaceType(meetPlaceType());
    keepRecordTable(db());
    db().exec(QStringLiteral("UPDATE PlacesMadeAt SET PointsZeroed = ?"), { zeroed ? 1 : 0 });
}

QString Scoring::pointsZeroedText()
{
    return QStringLiteral("All points are zeroed (Zero all points): no points are stored until "
                          "Rescore entire meet in Score meet");
}

bool Scoring::placeAtMeetType(const std::function<void(int, int)> &progress)
{
    const PlaceType settings = meetPlaceType();
    const std::optional<PlaceType> madeAt = recordedPlaceType(&settings);
    // A record made before some setting was recorded does not say what that setting was when
    // the places were made (it may have changed since, as the lanes in the meet set-up): the
    // stored rounds are placed again at the settings, once, which records them all.
    if (madeAt && (!madeAt->samePlaces(settings) || !recordWhole(db()))) {
        placeStoredRoundsAgain(progress);
        return true;
    }
    return false;
}

bool Scoring::PlaceType::samePlaces(const PlaceType &other) const
{
    const bool groups = level == QLatin1String("TwoLevel") || level == QLatin1String("ThreeLevel");
    for (const PlacingInput &in : PlacingInputs) {
        if (in.groupsOnly && !groups)
            continue;
        if (in.get(*this) != in.get(other))
            return false;
    }
    return true;
}

void Scoring::doScoring(int eventKey, bool doScore)
{
    const PlaceType type = meetPlaceType();
    const QString &level = type.level;
    setCurrentEvent(eventKey);
    if ((level == QLatin1String("Single") && doScore) || level == QLatin1String("TwoLevel")
        || level == QLatin1String("ThreeLevel"))
        tellOfPlanWithoutPoints(eventKey);
    // Each level reads and writes the event in one transaction of its own. Wrapped in
    // another one here it would be a savepoint, which keeps a copy of every page it changes.
    // doScore tells the prelims of an event with finals (placed without points) from its
    // finals at every level.
    const int groups = levelGroupCount(level, m_event.fastCut, m_event.slowCut);
    if (groups > 0) {
        placeAtLevel(groups, doScore, type.basis);
    } else {
        // A level that places nothing (two flights) stores the round as placeRound does: the
        // single level's places, and the points that go with them.
        placeCurrentRound(doScore && m_event.final ? racetype::Final : racetype::TimedFinal);
    }
}

void Scoring::placeCurrentRound(int raceType)
{
    const PlaceType type = meetPlaceType();
    // A level that places nothing (two flights) prints the single level's places: the stored
    // places and points are the single level's, so the team scores go with the places shown.
    const int groups = std::max(1, levelGroupCount(type.level, m_event.fastCut, m_event.slowCut));
    if (raceType == racetype::Final) {
        if (groups > 1)
            placeAtLevel(groups, true, type.basis);
        else
            placeFinalHeats(true);
    } else if (raceType == racetype::SwimOff) {
        PlacingTransaction tx(db(), !m_placingMany);
        StoredValues stored;
        m_groups.clear();
        m_groups.push_back(placeSwimOff(stored));
        writePlaces(stored);
        tx.commit();
    } else if (raceType == racetype::TimedFinal || raceType == racetype::Prelim) {
        // As their results printout places them: a timed final that does not count for the
        // team scores earns nothing as one group.
        if (groups > 1)
            placeAtLevel(groups, false, type.basis);
        else
            placeAtLevel(1, m_event.scoring && !m_event.final, Basis::Seed);
    }
}

void Scoring::placeRound(int eventKey, int raceType)
{
    setCurrentEvent(eventKey);
    placeCurrentRound(raceType);
}

void Scoring::rescoreEvents(const QList<int> &eventKeys)
{
    Transaction tx(db());
    // A savepoint per event would copy every page the event changes, to no end: a failure
    // leaves the whole command undone all the same. The command stores, whatever the window
    // that runs it showed before.
    m_placingMany = true;
    const bool noWrites = std::exchange(m_noWrites, false);
    const auto done = qScopeGuard([this, noWrites] {
        m_placingMany = false;
        m_noWrites = noWrites;
    });
    if (pointsZeroed()) {
        // Scored again whole, the meet's points are the placing's again; a part of it would
        // leave its other events zeroed beside points.
        const QSet<int> given(eventKeys.cbegin(), eventKeys.cend());
        bool every = true;
        Statement &events = db().prepare(QStringLiteral("SELECT EventKey FROM Events"));
        while (every && events.step())
            every = given.contains(events.intValue(0));
        events.reset();
        if (every)
            setPointsZeroed(false);
    }
    Statement &swimOffs = db().prepare(
        QStringLiteral("SELECT EXISTS (SELECT 1 FROM Entry INNER JOIN Results ON "
                       "Results.Entrykey = Entry.Entrykey WHERE Entry.EventKey = ? AND "
                       "Results.raceType = ?)"));
    for (int key : eventKeys) {
        setCurrentEvent(key);
        // The prelims first: they leave the entries' points, which the finals then set.
        placeCurrentRound(racetype::TimedFinal);
        if (m_event.final)
            placeCurrentRound(racetype::Final);
        swimOffs.bindAll({ key, racetype::SwimOff });
        const bool swimOff = swimOffs.step() && swimOffs.intValue(0) != 0;
        swimOffs.reset();
        if (swimOff)
            placeCurrentRound(racetype::SwimOff);
    }
    m_placingMany = false;
    keepPlaceTypeRecord();
    tx.commit();
}

Scoring::PlacedRounds Scoring::placedRounds(int eventKey)
{
    return KeptPlaces::placedRounds(db(), eventKey);
}

void Scoring::placeRoundsAgain(int eventKey, const PlacedRounds &rounds)
{
    if (rounds.firstSwims)
        placeRound(eventKey, racetype::TimedFinal);
    if (rounds.finals)
        placeRound(eventKey, racetype::Final);
    if (rounds.swimOff)
        placeRound(eventKey, racetype::SwimOff);
}

int Scoring::placeStoredRoundsAgain(const std::function<void(int, int)> &progress)
{
    return placeStoredRounds(progress, true);
}

int Scoring::placeStoredRounds(const std::function<void(int, int)> &progress, bool tell)
{
    // The rounds that hold what an earlier type of places gave them.
    struct Round
    {
        int eventKey;
        int raceType;
    };
    std::vector<Round> rounds;
    QList<int> events;
    Statement &q = db().prepare(QStringLiteral("SELECT EventKey FROM Events ORDER BY EventKey"));
    while (q.step())
        events << q.intValue(0);
    q.reset();
    for (int key : std::as_const(events)) {
        const PlacedRounds placed = placedRounds(key);
        if (placed.firstSwims)
            rounds.push_back({ key, racetype::TimedFinal });
        if (placed.finals)
            rounds.push_back({ key, racetype::Final });
    }
    // Before the transaction: a box in the middle of it would hold the meet locked.
    int told = 0;
    for (const Round &r : rounds) {
        if (tell && r.eventKey != told)
            tellOfPlanWithoutPoints(r.eventKey);
        told = r.eventKey;
    }
    Transaction tx(db());
    m_placingMany = true;
    const bool noWrites = std::exchange(m_noWrites, false);
    const auto done = qScopeGuard([this, noWrites] {
        m_placingMany = false;
        m_noWrites = noWrites;
    });
    const int total = int(rounds.size());
    for (int i = 0; i < total; ++i) {
        placeRound(rounds[std::size_t(i)].eventKey, rounds[std::size_t(i)].raceType);
        if (progress)
            progress(i + 1, total);
    }
    recordPlaceType(meetPlaceType());
    tx.commit();
    return total;
}

QList<ScoreKid> Scoring::TeamScore(int minAge, int maxAge, int lastEventKey)
{
    const bool allAges = minAge == 0 && maxAge == 100;
    QString sql = QStringLiteral(
        "SELECT Teams.TeamCode, Teams.TeamShort, Entry.Points FROM Events "
        "INNER JOIN Entry ON Entry.EventKey = Events.EventKey "
        "INNER JOIN Swimmer ON Swimmer.SwimmerKey = Entry.SwimmerKey "
        "INNER JOIN Results ON Results.Entrykey = Entry.Entrykey "
        "INNER JOIN Teams ON Teams.TeamKey = Swimmer.TeamKey "
        "WHERE Events.EventKey <= ? AND Entry.Points > 0 AND Results.raceType IN (1, 3) "
        "AND Results.Result < 10000 AND Results.Scratch = 0 AND Events.Scoring <> 0 "
        "AND Entry.Unofficial = 0 AND Events.TimeTrial = 0 AND Swimmer.Attached <> 0 ");
    if (!allAges)
        sql += QStringLiteral("AND Events.Minage = ? AND Events.Maxage = ? ");
    // Codes that differ only in letter case are separate teams: ordering by the exact code
    // after the case-blind one keeps each team's rows together.
    sql += QStringLiteral(
        "ORDER BY Teams.TeamCode, Teams.TeamCode COLLATE BINARY, Results.ResultKey");
    Statement &q = db().prepare(sql);
    q.bind(1, lastEventKey);
    if (!allAges) {
        q.bind(2, minAge);
        q.bind(3, maxAge);
    }
    QList<ScoreKid> lines;
    while (q.step()) {
        const QString code = q.textValue(0);
        if (lines.isEmpty() || lines.last().team() != code) {
            ScoreKid line;
            line.setTeam(code);
            const QString shortName = q.textValue(1);
            line.setShortName(shortName.isEmpty() ? code : shortName);
            lines << line;
        }
        lines.last().addSum(float(q.doubleValue(2)));
    }
    q.reset();

    // The exchange sort: equal sums are never swapped with each other directly, so ties end
    // in the order this procedure gives (5, 5, 9 in code order ranks the 9, the second 5,
    // then the first).
    for (qsizetype p = 0; p < lines.size(); ++p) {
        for (qsizetype r = p; r < lines.size(); ++r) {
            if (lines.at(p).sum() < lines.at(r).sum())
                lines.swapItemsAt(p, r);
        }
    }
    m_teamScore = lines;
    return lines;
}
