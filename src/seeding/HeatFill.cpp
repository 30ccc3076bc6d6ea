#include "seeding/HeatFill.h"

#include "foundation/VbText.h"

#include <QSet>

namespace HeatFill {

namespace {

QString numberText(int n)
{
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

// Heat 1 takes the three slowest swimmers: the slowest in the third lane of the order, the
// next in the second, the third slowest in the first. Needs three lanes.
void makeUpSlowestHeat(QList<HeatLane> &rows, const QList<int> &laneOrder)
{
    const int n = int(rows.size());
    for (int back = 0; back < 3 && back < n; ++back)
        rows[n - 1 - back] = HeatLane { 1, laneOrder.at(2 - back) };
}

void circleTopHeats(QList<HeatLane> &rows, const QList<int> &laneOrder, int topHeats)
{
    if (rows.isEmpty())
        return;
    const int top = rows.first().heat;
    int index = 0;
    for (int position = 0; position < laneOrder.size(); ++position) {
        for (int i = 0; i < topHeats && index < rows.size(); ++i)
            rows[index++] = HeatLane { top - i, laneOrder.at(position) };
    }
}

} // namespace

QString defaultSeedOrder(int lanes)
{
    if (lanes < 1)
        return {};
    const int middle = lanes / 2 + (isOdd(lanes) ? 1 : 0);
    QStringList parts { numberText(middle) };
    int offset = 1;
    for (int i = 1; i < lanes; ++i) {
        parts << numberText(middle + offset);
        offset = offset > 0 ? -offset : 1 - offset;
    }
    return parts.join(QLatin1Char(','));
}

bool isOdd(int x)
{
    return x % 2 != 0;
}

QList<int> parseLaneOrder(const QString &text, int lanes)
{
    const QStringList tokens = text.split(QLatin1Char(','));
    QList<int> order;
    order.reserve(qMax(lanes, 0));
    for (int i = 0; i < lanes; ++i)
        order << (i < tokens.size() ? ValInt(tokens.at(i)) : 0);
    return order;
}

bool isCompleteLaneOrder(const QList<int> &order, int lanes)
{
    if (lanes < 1 || order.size() != lanes)
        return false;
    QSet<int> seen;
    for (int lane : order) {
        if (lane < 1 || lane > lanes || seen.contains(lane))
            return false;
        seen.insert(lane);
    }
    return true;
}

QList<int> laneOrderFor(const QString &text, int lanes, bool *usedDefault)
{
    QList<int> order = parseLaneOrder(text, lanes);
    const bool complete = isCompleteLaneOrder(order, lanes);
    if (usedDefault)
        *usedDefault = !complete;
    if (!complete)
        order = parseLaneOrder(defaultSeedOrder(lanes), lanes);
    return order;
}

Counts countsFor(int rows, int lanes)
{
    Counts c;
    c.rows = rows;
    if (lanes < 1)
        return c;
    c.fullHeats = rows / lanes;
    c.rest = rows % lanes;
    c.heats = c.fullHeats + (c.rest > 0 ? 1 : 0);
    return c;
}

Counts straight(
    QList<HeatLane> &rows, const QList<int> &laneOrder, bool fastestFirst, int heatLimit)
{
    const int lanes = int(laneOrder.size());
    const Counts c = countsFor(int(rows.size()), lanes);
    if (c.rows == 0 || lanes < 1)
        return c;

    // A limit at or above the heats needed would only leave empty heats below the filled ones.
    const bool limited = heatLimit > 0 && heatLimit < c.heats;
    const int firstHeat = limited ? heatLimit : c.heats;

    int position = 0;
    int heat = firstHeat;
    for (HeatLane &row : rows) {
        row = HeatLane { heat, laneOrder.at(position) };
        if (++position == lanes) {
            position = 0;
            --heat;
        }
    }

    // Within a limit every heat is full; the short heat lies outside it and is not swum.
    if (!limited && lanes >= 3 && c.rest > 0 && c.rest < 3 && c.heats > 1)
        makeUpSlowestHeat(rows, laneOrder);

    if (fastestFirst) {
        for (HeatLane &row : rows) {
            if (row.heat >= 1)
                row.heat = firstHeat - row.heat + 1;
        }
    }
    return c;
}

Counts circle(QList<HeatLane> &rows, const QList<int> &laneOrder)
{
    const Counts c = straight(rows, laneOrder, false, 0);
    if (c.heats < 2)
        return c;
    circleTopHeats(rows, laneOrder, c.heats > 2 ? 3 : 2);

    // Heat 1 is made up again when the circle left it one or two swimmers. In pools of up to
    // five lanes the circle itself can put swimmers into heat 1 ahead of the three slowest;
    // making up then would seat two swimmers in one lane, so heat 1 stays as the circle left
    // it.
    const qsizetype n = rows.size();
    int inHeatOne = 0;
    bool onlySlowestInHeatOne = true;
    for (qsizetype i = 0; i < n; ++i) {
        if (rows.at(i).heat == 1) {
            ++inHeatOne;
            if (i < n - 3)
                onlySlowestInHeatOne = false;
        }
    }
    if (laneOrder.size() >= 3 && (inHeatOne == 1 || inHeatOne == 2) && onlySlowestInHeatOne)
        makeUpSlowestHeat(rows, laneOrder);
    return c;
}

} // namespace HeatFill
