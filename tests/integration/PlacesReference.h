#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class Database;

// The places and points a meet's swims earn, worked out from the rules of placing alone: the
// places check compares every placing command, list, page, label, score page and file with it.
// It reads the meet's rows with plain queries and never calls the program's placing.
//
// The rules, for a type of places (level, basis, group names):
// - A round is the first swims (timed finals, or the prelims of an event with finals: race
//   type 1 or 2 either way), the finals, a swim-off or a semifinal. A swim takes a place when it is
//   not disqualified (by its flag or by "DQ" typed as its time) and holds a time (or a diver's
//   score) above 0 and below the no-time code. Equal results share the place of the first of them
//   (1, 2, 2, 4); a swim that takes no place shows none and uses up no number.
// - Scratched and exhibition swims are in no round's groups. The first swims and the finals are
//   split at the two and three levels into groups by the entry's seed time, or with "Based on
//   result times" by the swim's own result: two levels, fast below the slow cut; three levels,
//   fast below the fast cut, middle from the fast cut up to the slow cut, slow from there with
//   a result below the no-time code (a slow swim without one is in no group). A result exactly
//   at a cut is in the slower group, at every cut; a seed time at the fast cut in the middle
//   group, at the slow cut in the middle group too. An event without the cuts its level needs
//   is placed as one group, as at the single level.
// - Each group is placed from first place. In a final every swimmer of a faster final heat
//   places ahead of every swimmer of a slower one, then by time; swims of two final heats never
//   tie. At the single level the final heats are numbered from the top one down (F, the
//   highest final heat seeded, or seated where that is higher), each from the place after the
//   seats of the faster heats: a heat's seats are L, the pool's lanes when the finals were
//   seeded, whatever is deleted, scratched or disqualified since, both F and L from the record
//   of the seeding as it was made (Facts::finalsSeeded), never from the swims left, and L the
//   lanes the settings hold now for finals seeded without a record; more seats only where more
//   of the heat's own lanes hold a swim that takes a place (a swimmer in a spare lane). A
//   faster final of two finalists in a 6-lane pool still places the slower one from 7; a 7th
//   swimmer in the slower one leaves it at 7. A diving final is one list by score.
// - Points: item n of the list of the event's score plan (its relay list for relays; plan 1
//   where the event names none, none where the plan has no list) for the n-th swim that takes
//   a place, a team over its maximum ([Scoring] MaxInd or MaxRelay, 0 for none) passing its
//   turn unless it is the only team of the group (the teams counted with their disqualified
//   swims); swims that tie share the sum of their items. The
//   final heats of a swimming event at the single level take the items of their places and no
//   team maximum. A timed final that does not count for the team scores earns none when placed
//   as one group. Prelims, swim-offs and semifinals earn none; an entry holds the points of its
//   timed final or final, 0 where it has none placed.
// - Team totals add the points of official entries of attached swimmers in scoring events that
//   are no time trials, once per entry with a timed final or final swum; a swimmer's total adds
//   those of her individual swims (no relays, no diving) whether attached or not.
// - The lists by age group take the timed-final swims of one sex and age range (unscratched,
//   with a seat row) and number within the range the official ones that take a place, by
//   result (a diver's score from the highest down), equal results sharing a number.
namespace PlacesReference {

enum class Level { Single, Two, Three };

struct Type
{
    Level level = Level::Single;
    bool byResults = false;
    QStringList names; // [Scoring] Group 1 to 3 as stored; empty ones get the default names
    QString text() const;
};

// The names each group of a level prints under: the stored ones, and where one is empty the
// place-and-score window's own ("Fast group", "Middle group", "Slow group").
QStringList groupNames(const Type &type);

struct Swim
{
    int resultKey = 0;
    int entryKey = 0;
    int swimmerKey = 0;
    int eventKey = 0;
    int raceType = 0;
    float result = 0;
    float seed = 0;
    bool dq = false;
    bool scratch = false;
    bool unofficial = false;
    bool attached = true;
    bool relayTeam = false;
    bool seated = false; // has a Seeding row
    int age = 0; // the swimmer's AgeClass
    int heat = 0;
    int lane = 0;
    QString team; // the club's code
    QString sex; // the swimmer's
};

struct Event
{
    int key = 0;
    QString number;
    QString sex;
    int stroke = 0;
    bool final = false;
    bool scoring = true;
    bool timeTrial = false;
    float fastCut = 0;
    float slowCut = 0;
    int plan = 1; // the score plan
    int minAge = 0;
    int maxAge = 0;
    bool relay() const { return stroke == 6 || stroke == 7; }
    bool diving() const { return stroke == 8; }
};

// What placing reads of a meet: its events, swims and settings.
struct Facts
{
    QList<int> eventKeys; // in key order
    QHash<int, Event> events;
    QHash<int, Swim> swims; // by result key
    int lanes = 6;
    int maxInd = 0;
    int maxRelay = 0;
    QHash<int, QList<float>> individualPoints; // by score plan
    QHash<int, QList<float>> relayPoints;
    // How an event's finals were seeded, by event key: the pool's lanes then and the highest
    // final heat. Filled by whoever seeded them (the generator's record, a fixture's own), never
    // read from the meet; an event without a record takes the lanes of the settings and its
    // highest final heat.
    struct FinalsSeeded
    {
        int lanes = 0;
        int heats = 0;
    };
    QHash<int, FinalsSeeded> finalsSeeded;

    static Facts read(Database &db);
    void add(const Swim &swim);
    // The swim of a round of an event by its swimmer; 0 when there is none.
    int resultKey(int eventKey, int raceType, int swimmerKey) const;

private:
    QHash<QPair<int, int>, QHash<int, int>> m_byRound; // (event, race type) -> swimmer -> swim
};

bool takesPlace(const Swim &s);

// One round of one event as placed: its groups in place order (the swims that take a place by
// place, then the others), each group's name (none at the single level).
struct Round
{
    int eventKey = 0;
    int raceType = 0;
    QStringList names;
    std::vector<QList<int>> groups;
};

struct Expected
{
    Type type;
    QHash<int, int> place; // every swim: its place, 0 for none
    QHash<int, int> group; // every swim: its group in its round, -1 for none
    QHash<int, float> points; // every entry
    QHash<QPair<int, int>, Round> rounds; // by (event, race type)
    QMap<QString, float> teamTotals[3]; // by club code: girls' events, boys' events, all
    QHash<int, float> swimmerTotals; // individual swimming events, by swimmer
    // The same totals over the events of one age range (Events.Minage, Maxage).
    QHash<QPair<int, int>, std::array<QMap<QString, float>, 3>> teamTotalsOfAges;
    QHash<QPair<int, int>, QHash<int, float>> swimmerTotalsOfAges;

    const Round &round(int eventKey, int raceType) const;
    // The round of the swim, the name of its group ("" at the single level or in no group).
    QString groupName(int resultKey, const Facts &facts) const;
};

// The race types of an event's rounds: 1 (timed final) or 2 (prelims), 3 finals, 4 swim-offs,
// 6 semifinals.
Expected compute(const Facts &facts, const Type &type);

// The swims a list by age group shows of one round of an event (race type 1 timed finals,
// 2 prelims, 3 the final) for one sex and age range, in no order, each with its number within
// the range (0 for none). Of a swimming final only the swims seated in a final heat (lane 10
// at most) are shown, the top final heat's first, each heat numbered on from the one above.
QHash<int, int> ageGroupPlaces(const Facts &facts, int eventKey, int raceType, const QString &sex,
    int minAge, int maxAge);

} // namespace PlacesReference
