/*
 * Reads events, swims, points plans and setup values from the meet database into Facts. It then
 * recomputes, for one grouping Type, every swim's place and group, each entry's points, and team
 * and swimmer totals as an Expected value. compute walks events in key order and splits each round
 * into groups with groupOf. Each group is ordered with inPlaceOrder, numbered with number, and
 * scored with scoreGroup or by heat-by-heat turns; the points are then rolled into totals.
 * ageGroupPlaces ranks a sex and age subset of one round on its own, reusing the same ordering and
 * numbering helpers.
 */
#include "PlacesReference.h"

#include "foundation/SetupData.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <QSet>

#include <algorithm>
#include <functional>
#include <map>

namespace PlacesReference {

namespace {

// Results at or above this value count as having no time: they take no place, cannot fall into a
// third group, and are skipped in totals.
constexpr float NoTime = 10000.0f;

// Every plan's list of the type, by plan.
QHash<int, QList<float>> pointsLists(Database &db, int scoreType)
{
    QHash<int, QList<float>> out;
    // Rows come in ScoringKey order, so index n of a plan's list holds the points of the (n+1)th
    // scoring turn. A plan with no rows is absent and later looks up as an empty list.
    auto q = db.prepareFresh(QStringLiteral("SELECT ScoreNameKey, Points FROM Scoring WHERE "
                                            "ScoreType = ? ORDER BY ScoringKey"));
    q->bindAll({ scoreType });
    while (q->step())
        out[q->intValue(0)] << float(q->doubleValue(1));
    return out;
}

// Whether a is ahead of b: by result, a diver's score from the highest down.
bool ahead(const Swim &a, const Swim &b, bool diving)
{
    // Equal results fall back to resultKey so the order is total and repeatable. number and share
    // still treat equal results as tied through their own tie test.
    if (a.result != b.result)
        return diving ? a.result > b.result : a.result < b.result;
    return a.resultKey < b.resultKey;
}

// A group in place order: the swims that take a place (ordered by `before`), then the others.
QList<const Swim *> inPlaceOrder(
    QList<const Swim *> swims, const std::function<bool(const Swim &, const Swim &)> &before)
{
    // Placers sort ahead of every non-placer, and number and share rely on this: no placer follows
    // a non-placer. Non-placers keep resultKey order. The list is taken by value, so the caller's
    // list is unchanged.
    std::sort(swims.begin(), swims.end(), [&](const Swim *a, const Swim *b) {
        const bool ta = takesPlace(*a);
        if (ta != takesPlace(*b))
            return ta;
        if (!ta)
            return a->resultKey < b->resultKey;
        return before(*a, *b);
    });
    return swims;
}

// Places from `first` on over the swims that take one; `tied` says whether a swim shares the
// place of the one before it.
void number(const QList<const Swim *> &order, int first,
    const std::function<bool(const Swim &, const Swim &)> &tied, QHash<int, int> &place)
{
    // next counts placers from first, and runPlace is the place of the current tie run. For
    // results 50, 51, 51, 52 with first 1 this gives places 1, 2, 2, 4. Non-placers are written as
    // 0 and do not advance next.
    int next = first;
    int runPlace = 0;
    const Swim *previous = nullptr;
    for (const Swim *s : order) {
        if (!takesPlace(*s)) {
            place[s->resultKey] = 0;
            continue;
        }
        // The tie test compares with the last placer, so a run of ties keeps the place of its
        // first member.
        if (!previous || !tied(*previous, *s))
            runPlace = next;
        place[s->resultKey] = runPlace;
        ++next;
        previous = s;
    }
}

// Swims that tie share the sum of their points.
void share(const QList<const Swim *> &order,
    const std::function<bool(const Swim &, const Swim &)> &tied, QHash<int, float> &points)
{
    // A run starts at i and extends while following placers tie with order[i]; a non-placer always
    // forms a run of one and is left unchanged. For a two-way tie holding 10 and 8 points, both
    // receive 9.
    for (qsizetype i = 0; i < order.size();) {
        qsizetype j = i + 1;
        if (takesPlace(*order[i])) {
            while (j < order.size() && takesPlace(*order[j]) && tied(*order[i], *order[j]))
                ++j;
        }
        if (j - i > 1) {
            float sum = 0;
            for (qsizetype k = i; k < j; ++k)
                sum += points.value(order[k]->resultKey);
            for (qsizetype k = i; k < j; ++k)
                points[order[k]->resultKey] = sum / float(j - i);
        }
        i = j;
    }
}

// Points by turn with the team maximum, then shared ties.
void scoreGroup(const QList<const Swim *> &order, const QList<float> &list, int teamMax,
    const std::function<bool(const Swim &, const Swim &)> &tied, QHash<int, float> &points)
{
    // Every team in the group, placer or not, is keyed here. So oneTeam is true only when the
    // whole group comes from one team, and then the team maximum is ignored.
    QHash<QString, int> teams;
    for (const Swim *s : order)
        teams[s->team] = 0;
    const bool oneTeam = teams.size() == 1;
    // A team maximum of 0 is replaced by a cap of 5000.
    const int most = teamMax == 0 ? 5000 : teamMax;
    qsizetype turn = 0;
    for (const Swim *s : order) {
        points[s->resultKey] = 0;
        if (!takesPlace(*s))
            continue;
        // A swim over its team's cap scores 0 and uses up no turn, so the next placer takes those
        // points. With teamMax 2, team A at places 1 to 3 and team B fourth, A's third swim scores
        // 0 and B scores list[2]. Placers past the end of the list score 0.
        const int count = ++teams[s->team];
        if (turn < list.size() && (count <= most || oneTeam))
            points[s->resultKey] = list.at(turn++);
    }
    // Sharing runs after the cap, so a capped swim's 0 is averaged into any tie it belongs to.
    share(order, tied, points);
}

bool sameResult(const Swim &a, const Swim &b)
{
    return a.result == b.result;
}

// Used where places run heat by heat, so equal results in different heats are not tied.
bool sameHeatAndResult(const Swim &a, const Swim &b)
{
    return a.heat == b.heat && a.result == b.result;
}

// Extra groups need their cuts: Two needs a positive slowCut and Three needs both cuts positive,
// otherwise the event stays one group.
int groupCount(Level level, const Event &e)
{
    switch (level) {
    case Level::Single:
        return 1;
    case Level::Two:
        return e.slowCut > 0 ? 2 : 1;
    case Level::Three:
        return e.slowCut > 0 && e.fastCut > 0 ? 3 : 1;
    }
    return 1;
}

// The group a swim falls in at the level's cuts, -1 for none.
int groupOf(const Swim &s, const Event &e, int count, bool byResults)
{
    if (count == 1)
        return 0;
    // Cuts are compared with the result when grouping by results, otherwise with the seed time.
    const float value = byResults ? s.result : s.seed;
    // With two groups, a value under slowCut is group 0 and anything else, including no time, is
    // group 1.
    if (count == 2)
        return value < e.slowCut ? 0 : 1;
    if (value < e.fastCut)
        return 0;
    // The slow cut is inclusive for seed times but exclusive for results. With fastCut 30 and
    // slowCut 40, a seed of 40 lands in group 1, while a result of 40 lands in group 2.
    if (byResults ? value < e.slowCut : value <= e.slowCut)
        return 1;
    // Only the third group can drop a swim: -1 is returned when the result is at or over NoTime,
    // even when grouping by seed.
    return s.result < NoTime ? 2 : -1;
}

} // namespace

QString Type::text() const
{
    // Indexed by the integer value of level, so this order must match Level's.
    static const char *const levels[] = { "Single", "TwoLevel", "ThreeLevel" };
    QString out = QString::fromLatin1(levels[int(level)]);
    if (level != Level::Single) {
        out += byResults ? QStringLiteral(" by result times") : QStringLiteral(" by seed times");
        const int count = level == Level::Two ? 2 : 3;
        // Only the first two or three stored names are shown, raw and untrimmed, such as "TwoLevel
        // by seed times, groups Fast/Slow". If they join to an empty string, the text says so
        // instead.
        out += names.mid(0, count).join(QString()).isEmpty()
            ? QStringLiteral(", group names empty")
            : QStringLiteral(", groups ") + names.mid(0, count).join(QLatin1Char('/'));
    }
    return out;
}

QStringList groupNames(const Type &type)
{
    // Single yields an empty list, so its rounds carry no group names.
    QStringList defaults;
    if (type.level == Level::Two)
        defaults = { QStringLiteral("Fast group"), QStringLiteral("Slow group") };
    else if (type.level == Level::Three)
        defaults = { QStringLiteral("Fast group"), QStringLiteral("Middle group"),
            QStringLiteral("Slow group") };
    QStringList out;
    for (qsizetype i = 0; i < defaults.size(); ++i) {
        // value() gives an empty string past the end of names, so missing or blank names fall back
        // to the defaults.
        const QString stored = type.names.value(i).trimmed();
        out << (stored.isEmpty() ? defaults.at(i) : stored);
    }
    return out;
}

bool takesPlace(const Swim &s)
{
    // Disqualified swims, results of zero or less, and results at or over NoTime take no place.
    return !s.dq && s.result != 20000.0f && s.result > 0 && s.result < NoTime;
}

Facts Facts::read(Database &db)
{
    Facts f;
    {
        // Events are read in EventKey order, and eventKeys keeps that order for compute to walk.
        // IFNULL turns missing flags, cuts and ages into 0.
        auto q = db.prepareFresh(QStringLiteral(
            "SELECT EventKey, EventNumber, Sex, strokeKey, IFNULL(Final, 0), "
            "IFNULL(Scoring, 0), IFNULL(TimeTrial, 0), IFNULL(FastCut, 0), IFNULL(SlowCut, 0), "
            "IFNULL(ScoreNameKey, 0), IFNULL(Minage, 0), IFNULL(Maxage, 0) "
            "FROM Events ORDER BY EventKey"));
        while (q->step()) {
            Event e;
            e.key = q->intValue(0);
            e.number = q->textValue(1).trimmed();
            e.sex = q->textValue(2);
            e.stroke = q->intValue(3);
            e.final = q->intValue(4) != 0;
            e.scoring = q->intValue(5) != 0;
            e.timeTrial = q->intValue(6) != 0;
            e.fastCut = float(q->doubleValue(7));
            e.slowCut = float(q->doubleValue(8));
            // A plan key of 0 or NULL falls back to plan 1.
            e.plan = q->intValue(9) == 0 ? 1 : q->intValue(9);
            e.minAge = q->intValue(10);
            e.maxAge = q->intValue(11);
            f.events.insert(e.key, e);
            f.eventKeys << e.key;
        }
    }
    // Each result joins at most one seeding row, the one with the lowest SeedKey, so a result
    // seeded more than once still yields one Swim. Unseeded results get heat and lane 0 and seated
    // false, and swimmers without a team get an empty team code.
    auto q = db.prepareFresh(QStringLiteral(
        "SELECT Results.ResultKey, Entry.Entrykey, Entry.SwimmerKey, Entry.EventKey, "
        "Results.raceType, Results.Result, Entry.SeedTime, IFNULL(Results.DQ, 0), "
        "IFNULL(Results.Scratch, 0), IFNULL(Entry.Unofficial, 0), IFNULL(Swimmer.Attached, 0), "
        "IFNULL(Swimmer.RelayTeam, 0), IFNULL(Seeding.Heat, 0), IFNULL(Seeding.Lane, 0), "
        "IFNULL(Teams.TeamCode, ''), Swimmer.Sex, Seeding.SeedKey IS NOT NULL, "
        "IFNULL(Swimmer.AgeClass, 0) FROM Results "
        "JOIN Entry ON Entry.Entrykey = Results.Entrykey "
        "JOIN Swimmer ON Swimmer.SwimmerKey = Entry.SwimmerKey "
        "LEFT JOIN Teams ON Teams.TeamKey = Swimmer.TeamKey "
        "LEFT JOIN Seeding ON Seeding.SeedKey = (SELECT MIN(SeedKey) FROM Seeding s "
        "WHERE s.ResultKey = Results.ResultKey)"));
    while (q->step()) {
        Swim s;
        s.resultKey = q->intValue(0);
        s.entryKey = q->intValue(1);
        s.swimmerKey = q->intValue(2);
        s.eventKey = q->intValue(3);
        s.raceType = q->intValue(4);
        s.result = float(q->doubleValue(5));
        s.seed = float(q->doubleValue(6));
        s.dq = q->intValue(7) != 0;
        s.scratch = q->intValue(8) != 0;
        s.unofficial = q->intValue(9) != 0;
        s.attached = q->intValue(10) != 0;
        s.relayTeam = q->intValue(11) != 0;
        s.heat = q->intValue(12);
        s.lane = q->intValue(13);
        s.team = q->textValue(14);
        s.sex = q->textValue(15);
        s.seated = q->intValue(16) != 0;
        s.age = q->intValue(17);
        // add keeps the swim table and the per-round lookup in step.
        f.add(s);
    }
    // Lane count and team maximums are taken from SetupData. Points plans are read by score type:
    // 1 for individual events, 2 for relays.
    const SetupData setup;
    f.lanes = setup.getLanes();
    f.maxInd = setup.getMaxIndScore();
    f.maxRelay = setup.getMaxRelayScore();
    f.individualPoints = pointsLists(db, 1);
    f.relayPoints = pointsLists(db, 2);
    return f;
}

void Facts::add(const Swim &swim)
{
    // Keyed by resultKey, so a second swim with the same key replaces the first. Likewise, a
    // second result of the same swimmer in the same round replaces the first in the lookup.
    swims.insert(swim.resultKey, swim);
    m_byRound[{ swim.eventKey, swim.raceType }].insert(swim.swimmerKey, swim.resultKey);
}

int Facts::resultKey(int eventKey, int raceType, int swimmerKey) const
{
    // Returns 0 when the round or the swimmer has no result.
    return m_byRound.value({ eventKey, raceType }).value(swimmerKey);
}

const Round &Expected::round(int eventKey, int raceType) const
{
    // A missing round returns this shared empty Round, so callers need no existence check.
    // References into rounds stay valid only while rounds is unchanged.
    static const Round none;
    const auto it = rounds.constFind({ eventKey, raceType });
    return it == rounds.cend() ? none : *it;
}

QString Expected::groupName(int resultKey, const Facts &facts) const
{
    const Swim &s = facts.swims[resultKey];
    const Round &r = round(s.eventKey, s.raceType);
    // An ungrouped swim looks up index -1, and a single-group round has no names; both give an
    // empty string.
    return r.names.value(group.value(resultKey, -1));
}

Expected compute(const Facts &facts, const Type &type)
{
    Expected out;
    out.type = type;
    for (const Swim &s : facts.swims) {
        // Every swim starts unplaced and ungrouped and every entry starts at zero points, so swims
        // filtered out below keep these values.
        out.place[s.resultKey] = 0;
        out.group[s.resultKey] = -1;
        out.points[s.entryKey] = 0;
    }
    // Keyed by resultKey; points only move to out.points, keyed by entryKey, at the end.
    QHash<int, float> swimPoints;
    const QStringList names = groupNames(type);

    // Every swim of the event of the race type that the filter keeps; the first swims are
    // those of race type 1 or 2, whichever the event's finals flag names.
    const auto swimsOf
        = [&](int eventKey, int raceType, const std::function<bool(const Swim &)> &keep) {
              QList<const Swim *> list;
              for (const Swim &s : facts.swims) {
                  // Race types 1 and 2 are collected together, whichever of them is asked for.
                  const bool ofRound
                      = raceType <= 2 ? s.raceType == 1 || s.raceType == 2 : s.raceType == raceType;
                  if (s.eventKey == eventKey && ofRound && keep(s))
                      list << &s;
              }
              // facts.swims is a hash with no useful order, so sorting by resultKey makes ties and
              // grouping repeatable. The pointers point into facts.swims, which compute never
              // changes.
              std::sort(list.begin(), list.end(),
                  [](const Swim *a, const Swim *b) { return a->resultKey < b->resultKey; });
              return list;
          };
    // One round placed as a single group, no points.
    const auto oneGroup
        = [&](const Event &e, int raceType, const std::function<bool(const Swim &)> &keep) {
              const QList<const Swim *> order = inPlaceOrder(swimsOf(e.key, raceType, keep),
                  [&](const Swim &a, const Swim &b) { return ahead(a, b, e.diving()); });
              number(order, 1, sameResult, out.place);
              Round r { e.key, raceType, {}, {} };
              QList<int> keys;
              for (const Swim *s : order) {
                  keys << s->resultKey;
                  out.group[s->resultKey] = 0;
              }
              r.groups.push_back(keys);
              out.rounds.insert({ e.key, raceType }, r);
          };

    for (const int eventKey : facts.eventKeys) {
        const Event &e = facts.events[eventKey];
        // A plan missing from the table gives an empty list, so every swim of the event scores 0.
        const QList<float> list
            = (e.relay() ? facts.relayPoints : facts.individualPoints).value(e.plan);
        const int teamMax = e.relay() ? facts.maxRelay : facts.maxInd;
        const int count = groupCount(type.level, e);
        const auto byResult = [&](const Swim &a, const Swim &b) { return ahead(a, b, e.diving()); };

        // The first swims: in the groups of the level, each placed by result; a timed final's
        // groups score (as one group only when it counts for the team scores), the prelims of an
        // event with finals do not.
        {
            // An event with finals collects its prelims here; an event without finals collects its
            // timed final.
            const int raceType = e.final ? 2 : 1;
            // Group names are recorded only when there is more than one group.
            Round r { e.key, raceType, count > 1 ? names.mid(0, count) : QStringList(), {} };
            std::vector<QList<const Swim *>> groups;
            groups.resize(std::size_t(count));
            for (const Swim *s : swimsOf(
                     e.key, raceType, [](const Swim &s) { return !s.scratch && !s.unofficial; })) {
                // Swims that groupOf drops stay ungrouped with place 0.
                const int g = groupOf(*s, e, count, type.byResults);
                if (g >= 0)
                    groups[std::size_t(g)] << s;
            }
            for (std::size_t g = 0; g < groups.size(); ++g) {
                const QList<const Swim *> order = inPlaceOrder(groups[g], byResult);
                number(order, 1, sameResult, out.place);
                // Prelims never score. A timed final scores each group when split, and scores as a
                // single group only when the event counts for scoring.
                if (!e.final && (count > 1 || e.scoring))
                    scoreGroup(order, list, teamMax, sameResult, swimPoints);
                QList<int> keys;
                for (const Swim *s : order) {
                    keys << s->resultKey;
                    out.group[s->resultKey] = int(g);
                }
                r.groups.push_back(keys);
            }
            out.rounds.insert({ e.key, raceType }, r);
        }

        // The finals: the swimmers of the final heats (lanes 1 to 10 of heats above 0).
        if (e.final) {
            Round r { e.key, 3, count > 1 ? names.mid(0, count) : QStringList(), {} };
            const QList<const Swim *> seated = swimsOf(
                e.key, 3, [](const Swim &s) { return s.heat > 0 && s.lane >= 1 && s.lane <= 10; });
            QList<const Swim *> finalists;
            for (const Swim *s : seated) {
                // Unofficial swims are dropped only when the final is split into groups; a single
                // final keeps them in its place order.
                if (!s->scratch && (count == 1 || !s->unofficial))
                    finalists << s;
            }
            if (count == 1 && !e.diving()) {
                // Heat by heat from the top final heat down, each from its first place: the
                // seats of a final heat are the lanes it was seeded into, whoever is left in it.
                const Facts::FinalsSeeded record = facts.finalsSeeded.value(e.key);
                int highest = 0;
                for (const Swim *s : seated)
                    highest = std::max(highest, s->heat);
                // The heat count is the larger of the seeded record and the highest heat actually
                // used, so heats known to either source are walked.
                const int top = std::max(record.heats, highest);
                // A record without a positive lane count falls back to the meet's lanes.
                const int seededLanes = record.lanes > 0 ? record.lanes : facts.lanes;
                // A heat's seats: the lanes seeded, or the lanes of its own that hold a swim
                // taking a place where they are more (a swimmer in a spare lane).
                QHash<int, QSet<int>> lanesTaken;
                for (const Swim *s : finalists) {
                    if (takesPlace(*s))
                        lanesTaken[s->heat].insert(s->lane);
                }
                QList<int> keys;
                int first = 1;
                for (int heat = top; heat >= 1; --heat) {
                    QList<const Swim *> inHeat;
                    for (const Swim *s : finalists) {
                        if (s->heat == heat)
                            inHeat << s;
                    }
                    const QList<const Swim *> order = inPlaceOrder(inHeat, byResult);
                    // Seats are at least the seeded lanes, even when fewer placers finished.
                    const int seats = std::max(seededLanes, int(lanesTaken.value(heat).size()));
                    // Places in this heat start at first, and the next heat begins after this
                    // heat's seats, not its swimmers. With 8 seeded lanes and 6 placers in the top
                    // heat, that heat takes places 1 to 6 and the next heat starts at 9.
                    number(order, first, sameResult, out.place);
                    // Points follow the place turn at list index turn - 1. The team maximum is not
                    // applied here, and turns past the list score 0.
                    int turn = first;
                    for (const Swim *s : order) {
                        swimPoints[s->resultKey] = 0;
                        if (!takesPlace(*s))
                            continue;
                        if (turn >= 1 && turn <= list.size())
                            swimPoints[s->resultKey] = list.at(turn - 1);
                        ++turn;
                    }
                    share(order, sameResult, swimPoints);
                    for (const Swim *s : order) {
                        keys << s->resultKey;
                        out.group[s->resultKey] = 0;
                    }
                    // An empty heat still advances first by its seats.
                    first += seats;
                }
                r.groups.push_back(keys);
            } else {
                std::vector<QList<const Swim *>> groups;
                groups.resize(std::size_t(count));
                for (const Swim *s : finalists) {
                    const int g = groupOf(*s, e, count, type.byResults);
                    if (g >= 0)
                        groups[std::size_t(g)] << s;
                }
                for (std::size_t g = 0; g < groups.size(); ++g) {
                    QList<const Swim *> order;
                    // Diving groups rank on score alone, across heats.
                    if (e.diving()) {
                        order = inPlaceOrder(groups[g], byResult);
                        number(order, 1, sameResult, out.place);
                        scoreGroup(order, list, teamMax, sameResult, swimPoints);
                    } else {
                        // Other split finals place the top heat first, so each swim of a higher
                        // heat ranks ahead of each swim of a lower one. Places run on from 1
                        // through the heats, and a tie needs both the same heat and the same
                        // result.
                        order = inPlaceOrder(groups[g], [](const Swim &a, const Swim &b) {
                            if (a.heat != b.heat)
                                return a.heat > b.heat;
                            return ahead(a, b, false);
                        });
                        number(order, 1, sameHeatAndResult, out.place);
                        scoreGroup(order, list, teamMax, sameHeatAndResult, swimPoints);
                    }
                    QList<int> keys;
                    for (const Swim *s : order) {
                        keys << s->resultKey;
                        out.group[s->resultKey] = int(g);
                    }
                    r.groups.push_back(keys);
                }
            }
            out.rounds.insert({ e.key, 3 }, r);
        }

        // Swim-offs and semifinals: their own results, one group, no points.
        oneGroup(e, 4, [](const Swim &s) { return !s.scratch && !s.unofficial; });
        // A semifinal swim must also hold a seat.
        oneGroup(e, 6, [](const Swim &s) {
            return !s.scratch && !s.unofficial && s.heat > 0 && s.lane >= 1 && s.lane <= 10;
        });
    }

    // An entry holds the points of its timed final or final.
    for (const Swim &s : facts.swims) {
        // Only the timed final (race type 1), or for events with finals the final (race type 3),
        // carries points, and only when the swim was grouped.
        const Event &e = facts.events[s.eventKey];
        if (s.raceType == (e.final ? 3 : 1) && out.group.value(s.resultKey) >= 0)
            out.points[s.entryKey] = swimPoints.value(s.resultKey);
    }

    // Totals: each entry once, by its timed final or final swum.
    QSet<int> counted;
    for (const Swim &s : facts.swims) {
        const Event &e = facts.events[s.eventKey];
        const float points = out.points.value(s.entryKey);
        // A swim adds to totals at most once per entry. It must be from race type 1 or 3, have a
        // real time, not be scratched or unofficial, and have positive points. Its event must be
        // scoring and not a time trial.
        if (points <= 0 || counted.contains(s.entryKey) || (s.raceType != 1 && s.raceType != 3)
            || !(s.result > 0 && s.result < NoTime) || s.scratch || s.unofficial || !e.scoring
            || e.timeTrial)
            continue;
        counted.insert(s.entryKey);
        // Per-age totals are keyed by the event's age range.
        const QPair<int, int> ages(e.minAge, e.maxAge);
        if (s.attached) {
            // Team points go to index 2 for every event, and also to index 0 for F or index 1 for
            // M events; other sex values reach only index 2. Each amount goes both to the overall
            // totals and to the event's age range.
            for (QMap<QString, float> *totals :
                { out.teamTotals, out.teamTotalsOfAges[ages].data() }) {
                totals[2][s.team] += points;
                if (e.sex == QLatin1String("F"))
                    totals[0][s.team] += points;
                else if (e.sex == QLatin1String("M"))
                    totals[1][s.team] += points;
            }
        }
        // Swimmer totals take only events with a stroke key up to 5 and skip relay-team swimmers.
        if (e.stroke <= 5 && !s.relayTeam) {
            out.swimmerTotals[s.swimmerKey] += points;
            out.swimmerTotalsOfAges[ages][s.swimmerKey] += points;
        }
    }
    return out;
}

QHash<int, int> ageGroupPlaces(const Facts &facts, int eventKey, int raceType, const QString &sex,
    int minAge, int maxAge)
{
    const bool diving = facts.events.value(eventKey).diving();
    const bool final = raceType == 3;
    QList<const Swim *> ranked;
    QHash<int, int> out;
    // Only the exact race type is taken here, unlike compute, which merges race types 1 and 2. Age
    // bounds are inclusive, and the swim must have a seeding row.
    for (const Swim &s : facts.swims) {
        if (s.eventKey != eventKey || s.raceType != raceType || s.scratch || !s.seated
            || s.sex != sex || s.age < minAge || s.age > maxAge)
            continue;
        if (final && (s.heat <= 0 || s.lane > 10))
            continue;
        // Every kept swim appears in the result with place 0; only official placers are then
        // ranked over it.
        out[s.resultKey] = 0;
        if (!s.unofficial && takesPlace(s))
            ranked << &s;
    }
    // Prelims, timed finals and diving rank as one list.
    if (!final || diving) {
        const QList<const Swim *> order = inPlaceOrder(
            ranked, [diving](const Swim &a, const Swim &b) { return ahead(a, b, diving); });
        number(order, 1, sameResult, out);
        return out;
    }
    std::map<int, QList<const Swim *>, std::greater<int>> byHeat; // the top heat first
    for (const Swim *s : std::as_const(ranked))
        byHeat[s->heat] << s;
    int first = 1;
    for (const auto &[heat, swims] : byHeat) {
        const QList<const Swim *> order = inPlaceOrder(
            swims, [](const Swim &a, const Swim &b) { return ahead(a, b, false); });
        number(order, first, sameResult, out);
        // Each heat starts after the placers of higher heats in this subset, not after seats as in
        // compute. With 3 placers in the top heat, that heat takes places 1 to 3 and the next heat
        // starts at 4.
        first += int(order.size());
    }
    return out;
}

} // namespace PlacesReference
