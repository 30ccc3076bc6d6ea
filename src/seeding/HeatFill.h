#pragma once

#include <QList>
#include <QString>

// Heat and lane of one swim. Heat 0 and lane 0: entered, not seeded. A heat of 0 or below
// with a lane: left outside a heat limit.
struct HeatLane
{
    int heat = 0;
    int lane = 0;
    bool operator==(const HeatLane &other) const = default;
};

// The heat and lane fill, free of any database: it works on a list of swims in seed order
// (index 0 fastest) and a lane order (element 0 is the lane of a heat's fastest swimmer).
// Seeding applies it to the tmpSeed rows and to callers' row sets.
namespace HeatFill {

// Counts of one fill: N rows, F full heats, R swimmers of the short heat, H heats needed.
struct Counts
{
    int rows = 0;
    int fullHeats = 0;
    int rest = 0;
    int heats = 0;
};

// " 3, 4, 2, 5, 1, 6" for 6 lanes: the middle lane, then one above and one below it in turn.
// Every number carries the leading blank of number text. One lane gives " 1"; none gives "".
QString defaultSeedOrder(int lanes);

bool isOdd(int x);

// Reads a lane-order text the way the settings hold it: the first `lanes` tokens separated by
// ","; a token's value is its leading number (Val, blanks skipped), 0 when it has none or
// is missing.
QList<int> parseLaneOrder(const QString &text, int lanes);

// True when the order lists every lane 1..lanes exactly once. Anything else would seat
// swimmers in lane 0 or two swimmers in one lane.
bool isCompleteLaneOrder(const QList<int> &order, int lanes);

// The lane order to seed with: the parsed text when complete, else the default order for the
// lane count. `usedDefault` (may be null) tells the caller to say so.
QList<int> laneOrderFor(const QString &text, int lanes, bool *usedDefault = nullptr);

Counts countsFor(int rows, int lanes);

// Straight fill: fastest lanes-full into the last heat, down to heat 1; a slowest heat of one
// or two swimmers is made up to three (with three lanes or more). `fastestFirst` numbers the
// heats the other way. A `heatLimit` below the heats needed keeps the fastest swimmers in
// heats limit..1 and puts the rest at heats 0, -1, ... (no make-up, and the reversal only
// turns the heats within the limit); a limit at or above the heats needed changes nothing.
Counts straight(
    QList<HeatLane> &rows, const QList<int> &laneOrder, bool fastestFirst, int heatLimit);

// Circle seeding for prelims: a straight fill, then the fastest swimmers spread over the top
// three heats (two when there are only two), and heat 1 made up again when the circle left it
// with one or two swimmers.
Counts circle(QList<HeatLane> &rows, const QList<int> &laneOrder);

} // namespace HeatFill
