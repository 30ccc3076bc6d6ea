#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class Database;
class Scoring;

// The rows of the Swimmers tab's grid for one swimmer, and the writes of its edited times:
// the seed time goes to the entry, the result to the first swim's Results row, the final to
// the finals swim's Results row, each by that row's own key. A write into an event that a
// placing has placed is followed by placing it again (placeAgain), so its stored places and
// points follow the times as they are now.
namespace SwimmerTimes {

// Which events the grid lists: every entered event, those with a first swim, or those with
// both a first swim and a finals swim.
enum class Show { SeedTimes = 0, ResultTimes = 1, FinalsTimes = 2 };

struct Row
{
    QString eventNumber;
    int distance = 0;
    QString strokeName;
    int entryKey = 0;
    float seedTime = 0;
    int resultKey = 0; // 0 when the view has no result
    float result = 0;
    int finalKey = 0; // 0 when the view has no final
    float final = 0;
    int strokeKey = 0; // the event's; 8 is diving, whose times are scores
    int eventKey = 0;
};

QList<Row> rows(Database &db, int swimmerKey, Show show);

// The "Seed" column's text: the codes 10000, 20000 and 30000 as "NT", "DQ" and "Scratch",
// any other value as stored.
QString seedText(float seedTime);

void writeSeedTime(Database &db, int entryKey, float seedTime);
void writeResult(Database &db, int resultKey, float result);

// What the placings have left in an event: whether its first swims (a timed final or the
// prelims) and its finals hold places, or, for the round whose placing scores (the timed
// final, or the finals of an event with finals), points. A round never placed holds neither;
// the lists show the places its placing would store.
struct Placed
{
    bool firstSwims = false;
    bool finals = false;
    bool any() const { return firstSwims || finals; }
};
Placed placed(Database &db, int eventKey);

// Places each round of `placed` again at the meet's type of places, through the one placing of
// a round (Scoring::placeRound) that Rescore entire meet, the results printouts and every list
// go by, so that a seed, result or final time written into a placed event leaves its stored
// places and points as that placing gives them for the times as they are now (a time typed
// for a swim without one, "DQ" typed for a placed swim), at every level: at two flights, too,
// where Save times places nothing, the round holds the places the lists show. Runs in the
// caller's transaction, which should hold the write; the caller tells of a score plan without
// points (Scoring::tellOfPlanWithoutPoints) before it opens it.
void placeAgain(Scoring &scoring, int eventKey, const Placed &placed);

} // namespace SwimmerTimes
