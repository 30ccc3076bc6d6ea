/*
 * Checks how HeatFill seats ranked swimmers into heats and lanes, and how it reads and checks lane
 * orders. Each fill test sizes a HeatLane list to the swimmer count and passes it to
 * HeatFill::straight or HeatFill::circle, which write a heat and lane into every entry in rank
 * order (index 0 is the fastest). The results are compared with rows built by expectedFill, or
 * checked against rules over a sweep of pool sizes. Lane orders come from defaultSeedOrder,
 * parseLaneOrder or laneOrderFor, and isCompleteLaneOrder judges the result.
 */
#include "seeding/HeatFill.h"

#include <QSet>
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>

namespace {

// Within a heat, the k-th fastest swimmer takes lane SixLanes[k-1]. For example, the fastest of a
// heat swims in lane 3 and the sixth fastest in lane 6.
const QList<int> SixLanes { 3, 4, 2, 5, 1, 6 };

// One heat of an expected fill: its swimmers (1 fastest) and their lanes, in the same order.
struct HeatOf
{
    // Heat number as the fill writes it. The fastest swimmers get the highest number unless the
    // fastest heat goes first, and swims beyond a heat limit get 0 or negative numbers.
    int heat;
    // One-based ranks (1 is the fastest), each paired with the lane at the same index of the lanes
    // list.
    QList<int> swimmers;
    QList<int> lanes;
};

// Builds the expected rows indexed by rank minus one. Every rank from 1 to swimmers must appear in
// some HeatOf, or its entry keeps a default-constructed HeatLane, and each HeatOf needs as many
// lanes as swimmers.
QList<HeatLane> expectedFill(int swimmers, std::initializer_list<HeatOf> heats)
{
    // Sized up front so that each rank can be written by index in any order the heats list them.
    QList<HeatLane> rows(swimmers);
    for (const HeatOf &h : heats) {
        for (qsizetype i = 0; i < h.swimmers.size(); ++i)
            rows[h.swimmers.at(i) - 1] = HeatLane { h.heat, h.lanes.at(i) };
    }
    return rows;
}

// Turns rows into text such as "1:h3/l3 2:h3/l4", giving the rank, heat and lane of each swim, so
// that a failed comparison shows the whole fill.
QString describe(const QList<HeatLane> &rows)
{
    QStringList parts;
    for (qsizetype i = 0; i < rows.size(); ++i)
        parts << QStringLiteral("%1:h%2/l%3").arg(i + 1).arg(rows[i].heat).arg(rows[i].lane);
    return parts.join(QLatin1Char(' '));
}

// Picks the call to make: Circle uses HeatFill::circle, while the other two use
// HeatFill::straight, with FastestFirst setting its fastest-first flag.
enum class Mode { Straight, FastestFirst, Circle };

struct FillCase
{
    const char *name;
    int swimmers;
    Mode mode;
    // 0 means no limit. Circle cases ignore this value because circle takes no limit.
    int heatLimit;
    QList<HeatLane> expected;
};

} // namespace

// The worked fills with 6 lanes and the order 3,4,2,5,1,6, swimmer 1 fastest.
TEST(HeatFill, WorkedFillsWithSixLanes)
{
    // The make-up rule is visible in these cases. With 13 swimmers the plain split would be 6, 6
    // and 1, but the expected heats are 6, 4 and 3, because the heat before the last gives up
    // swimmers until the last heat has three. With 14 swimmers, 6, 6 and 2 becomes 6, 5 and 3.
    // With 12 swimmers both heats are full and nothing moves. Under a limit of 2, heats count down
    // past 1 into 0 and -1 for the swims outside the limit.
    const std::vector<FillCase> cases = {
        { "13 straight", 13, Mode::Straight, 0,
            expectedFill(13,
                { { 3, { 1, 2, 3, 4, 5, 6 }, { 3, 4, 2, 5, 1, 6 } },
                    { 2, { 7, 8, 9, 10 }, { 3, 4, 2, 5 } }, { 1, { 11, 12, 13 }, { 3, 4, 2 } } }) },
        { "13 fastest heat first", 13, Mode::FastestFirst, 0,
            expectedFill(13,
                { { 1, { 1, 2, 3, 4, 5, 6 }, { 3, 4, 2, 5, 1, 6 } },
                    { 2, { 7, 8, 9, 10 }, { 3, 4, 2, 5 } }, { 3, { 11, 12, 13 }, { 3, 4, 2 } } }) },
        { "14 straight", 14, Mode::Straight, 0,
            expectedFill(14,
                { { 3, { 1, 2, 3, 4, 5, 6 }, { 3, 4, 2, 5, 1, 6 } },
                    { 2, { 7, 8, 9, 10, 11 }, { 3, 4, 2, 5, 1 } },
                    { 1, { 12, 13, 14 }, { 3, 4, 2 } } }) },
        { "12 straight, no make-up", 12, Mode::Straight, 0,
            expectedFill(12,
                { { 2, { 1, 2, 3, 4, 5, 6 }, { 3, 4, 2, 5, 1, 6 } },
                    { 1, { 7, 8, 9, 10, 11, 12 }, { 3, 4, 2, 5, 1, 6 } } }) },
        { "5 straight", 5, Mode::Straight, 0,
            expectedFill(5, { { 1, { 1, 2, 3, 4, 5 }, { 3, 4, 2, 5, 1 } } }) },
        { "5 circle changes nothing", 5, Mode::Circle, 0,
            expectedFill(5, { { 1, { 1, 2, 3, 4, 5 }, { 3, 4, 2, 5, 1 } } }) },
        { "13 circle over three heats", 13, Mode::Circle, 0,
            expectedFill(13,
                { { 3, { 1, 4, 7, 10, 13 }, { 3, 4, 2, 5, 1 } },
                    { 2, { 2, 5, 8, 11 }, { 3, 4, 2, 5 } },
                    { 1, { 3, 6, 9, 12 }, { 3, 4, 2, 5 } } }) },
        // Swimmer 18, circled into heat 2, goes back to heat 1 when heat 1 is made up again.
        { "20 circle", 20, Mode::Circle, 0,
            expectedFill(20,
                { { 4, { 1, 4, 7, 10, 13, 16 }, { 3, 4, 2, 5, 1, 6 } },
                    { 3, { 2, 5, 8, 11, 14, 17 }, { 3, 4, 2, 5, 1, 6 } },
                    { 2, { 3, 6, 9, 12, 15 }, { 3, 4, 2, 5, 1 } },
                    { 1, { 18, 19, 20 }, { 3, 4, 2 } } }) },
        { "8 circle over two heats", 8, Mode::Circle, 0,
            expectedFill(8,
                { { 2, { 1, 3, 5, 7 }, { 3, 4, 2, 5 } }, { 1, { 2, 4, 6, 8 }, { 3, 4, 2, 5 } } }) },
        { "7 circle over two heats", 7, Mode::Circle, 0,
            expectedFill(
                7, { { 2, { 1, 3, 5, 7 }, { 3, 4, 2, 5 } }, { 1, { 2, 4, 6 }, { 3, 4, 2 } } }) },
        { "18 with heat limit 2", 18, Mode::Straight, 2,
            expectedFill(18,
                { { 2, { 1, 2, 3, 4, 5, 6 }, { 3, 4, 2, 5, 1, 6 } },
                    { 1, { 7, 8, 9, 10, 11, 12 }, { 3, 4, 2, 5, 1, 6 } },
                    { 0, { 13, 14, 15, 16, 17, 18 }, { 3, 4, 2, 5, 1, 6 } } }) },
        { "21 with heat limit 2", 21, Mode::Straight, 2,
            expectedFill(21,
                { { 2, { 1, 2, 3, 4, 5, 6 }, { 3, 4, 2, 5, 1, 6 } },
                    { 1, { 7, 8, 9, 10, 11, 12 }, { 3, 4, 2, 5, 1, 6 } },
                    { 0, { 13, 14, 15, 16, 17, 18 }, { 3, 4, 2, 5, 1, 6 } },
                    { -1, { 19, 20, 21 }, { 3, 4, 2 } } }) },
        // Settled: with fastest heat first, only the heats within the limit turn round.
        { "21 with heat limit 2, fastest first", 21, Mode::FastestFirst, 2,
            expectedFill(21,
                { { 1, { 1, 2, 3, 4, 5, 6 }, { 3, 4, 2, 5, 1, 6 } },
                    { 2, { 7, 8, 9, 10, 11, 12 }, { 3, 4, 2, 5, 1, 6 } },
                    { 0, { 13, 14, 15, 16, 17, 18 }, { 3, 4, 2, 5, 1, 6 } },
                    { -1, { 19, 20, 21 }, { 3, 4, 2 } } }) },
        // Settled: a short heat outside the limit is not made up (it would take lanes of
        // swimmers inside the limit).
        { "13 with heat limit 2", 13, Mode::Straight, 2,
            expectedFill(13,
                { { 2, { 1, 2, 3, 4, 5, 6 }, { 3, 4, 2, 5, 1, 6 } },
                    { 1, { 7, 8, 9, 10, 11, 12 }, { 3, 4, 2, 5, 1, 6 } }, { 0, { 13 }, { 3 } } }) },
        // Settled: a limit above the heats needed leaves no empty heats under the filled ones.
        { "13 with heat limit 5", 13, Mode::Straight, 5,
            expectedFill(13,
                { { 3, { 1, 2, 3, 4, 5, 6 }, { 3, 4, 2, 5, 1, 6 } },
                    { 2, { 7, 8, 9, 10 }, { 3, 4, 2, 5 } }, { 1, { 11, 12, 13 }, { 3, 4, 2 } } }) },
        { "13 with heat limit 5, fastest first", 13, Mode::FastestFirst, 5,
            expectedFill(13,
                { { 1, { 1, 2, 3, 4, 5, 6 }, { 3, 4, 2, 5, 1, 6 } },
                    { 2, { 7, 8, 9, 10 }, { 3, 4, 2, 5 } }, { 3, { 11, 12, 13 }, { 3, 4, 2 } } }) },
        { "none", 0, Mode::Straight, 0, {} },
    };

    // Each case fills a fresh list, so no seat from an earlier case can carry over into a later
    // one.
    for (const FillCase &c : cases) {
        SCOPED_TRACE(c.name);
        QList<HeatLane> rows(c.swimmers);
        if (c.mode == Mode::Circle)
            HeatFill::circle(rows, SixLanes);
        else
            HeatFill::straight(rows, SixLanes, c.mode == Mode::FastestFirst, c.heatLimit);
        EXPECT_EQ(rows, c.expected) << describe(rows).toStdString();
    }
}

// 24 swimmers in 8 lanes make exactly three full heats. The fastest swimmer takes the first lane
// of the order (4) in heat 3, and the slowest takes its last lane (8) in heat 1.
TEST(HeatFill, EightLanesDefaultOrderPutsTheFastestInTheMiddleOfTheLastHeat)
{
    const QList<int> order = HeatFill::laneOrderFor(QStringLiteral("4,5,3,6,2,7,1,8"), 8);
    QList<HeatLane> rows(24);
    const HeatFill::Counts c = HeatFill::straight(rows, order, false, 0);
    EXPECT_EQ(c.heats, 3);
    EXPECT_EQ(rows.first(), (HeatLane { 3, 4 }));
    EXPECT_EQ(rows.last(), (HeatLane { 1, 8 }));
}

// Whatever the lanes, swimmers, limit and mode: no two swims share a heat and a lane, every
// lane is a real lane, the swims within the limit are the fastest ones and sit in heats
// 1..limit (or 1..H), and those outside it have heat 0 or below.
TEST(HeatFill, EveryFillSeatsEachSwimInItsOwnHeatAndLane)
{
    // The sweep covers pools of 1 to 10 lanes. Swimmer counts run up to four full heats plus
    // three, so that every remainder and the make-up of a short heat are reached. Limits run from
    // none up to 5, with all three modes.
    for (int lanes = 1; lanes <= 10; ++lanes) {
        const QList<int> order = HeatFill::parseLaneOrder(HeatFill::defaultSeedOrder(lanes), lanes);
        for (int n = 0; n <= 4 * lanes + 3; ++n) {
            for (int limit = 0; limit <= 5; ++limit) {
                for (Mode mode : { Mode::Straight, Mode::FastestFirst, Mode::Circle }) {
                    SCOPED_TRACE(QStringLiteral("lanes %1, swimmers %2, limit %3, mode %4")
                                     .arg(lanes)
                                     .arg(n)
                                     .arg(limit)
                                     .arg(int(mode))
                                     .toStdString());
                    QList<HeatLane> rows(n);
                    const HeatFill::Counts c = mode == Mode::Circle
                        ? HeatFill::circle(rows, order)
                        : HeatFill::straight(rows, order, mode == Mode::FastestFirst, limit);
                    // Without a limit (and always in circle), every used heat counts as inside.
                    // Otherwise a limit larger than the heats used is cut down to the heats used.
                    // For example, 13 swimmers with limit 5 fill only 3 heats.
                    const int effectiveLimit
                        = mode == Mode::Circle || limit == 0 ? c.heats : qMin(limit, c.heats);
                    // Pairs are collected across all rows, including those at heat 0 or below, so
                    // swims outside the limit must not share a seat either.
                    QSet<QPair<int, int>> seats;
                    bool outside = false;
                    // Rows come in rank order. Once one swim is outside the limit, every slower
                    // swim must also be outside, so a later positive heat means the wrong swimmers
                    // were seated inside.
                    for (const HeatLane &hl : std::as_const(rows)) {
                        ASSERT_GE(hl.lane, 1) << describe(rows).toStdString();
                        ASSERT_LE(hl.lane, lanes);
                        ASSERT_FALSE(seats.contains({ hl.heat, hl.lane }))
                            << describe(rows).toStdString();
                        seats.insert({ hl.heat, hl.lane });
                        if (hl.heat <= 0) {
                            outside = true;
                        } else {
                            ASSERT_FALSE(outside) << "a slower swim inside the limit: "
                                                  << describe(rows).toStdString();
                            ASSERT_LE(hl.heat, effectiveLimit);
                        }
                    }
                    // With no limit, every swim must land in a real heat numbered 1 or more.
                    if (mode == Mode::Circle || limit == 0) {
                        EXPECT_FALSE(outside);
                    }
                }
            }
        }
    }
}

// With fewer than three lanes there is no making up of a short heat.
TEST(HeatFill, TwoLanesLeaveTheShortHeatAsItIs)
{
    // With 2 lanes, 5 swimmers split 2, 2 and 1, and the single swimmer in heat 1 stays alone
    // because make-up needs at least three lanes.
    QList<HeatLane> rows(5);
    HeatFill::straight(rows, { 1, 2 }, false, 0);
    EXPECT_EQ(rows, (QList<HeatLane> { { 3, 1 }, { 3, 2 }, { 2, 1 }, { 2, 2 }, { 1, 1 } }));
}

TEST(HeatFill, DefaultSeedOrderAndOddTest)
{
    // The default order starts at lane (lanes + 1) / 2 in integer division and then alternates one
    // lane right and one lane left. For example, 7 lanes start at 4 and go 5, 3, 6, 2, 7, 1. The
    // text has a leading space and ", " separators.
    const std::map<int, QString> expected = {
        { 2, " 1, 2" },
        { 3, " 2, 3, 1" },
        { 4, " 2, 3, 1, 4" },
        { 5, " 3, 4, 2, 5, 1" },
        { 6, " 3, 4, 2, 5, 1, 6" },
        { 7, " 4, 5, 3, 6, 2, 7, 1" },
        { 8, " 4, 5, 3, 6, 2, 7, 1, 8" },
        { 9, " 5, 6, 4, 7, 3, 8, 2, 9, 1" },
        { 10, " 5, 6, 4, 7, 3, 8, 2, 9, 1, 10" },
    };
    for (const auto &[lanes, text] : expected) {
        SCOPED_TRACE(lanes);
        EXPECT_EQ(HeatFill::defaultSeedOrder(lanes), text);
        // Parsing the default text must give back a complete order for its own lane count.
        EXPECT_TRUE(HeatFill::isCompleteLaneOrder(HeatFill::parseLaneOrder(text, lanes), lanes));
    }
    EXPECT_TRUE(HeatFill::isOdd(7));
    // Negative odd numbers must count as odd, where a C++ remainder of -1 rather than 1 comes into
    // play.
    EXPECT_TRUE(HeatFill::isOdd(-3));
    EXPECT_FALSE(HeatFill::isOdd(8));
    EXPECT_FALSE(HeatFill::isOdd(0));
}

// A lane order that leaves lanes out, repeats one or names a lane the pool lacks would seat
// swimmers in lane 0 (lost to the results entry and the scoreboard) or two in one lane.
TEST(HeatFill, UnusableLaneOrdersFallBackToTheDefault)
{
    struct Case
    {
        const char *text;
        int lanes;
        bool usable;
    };
    // The bad orders are, in turn: too few lanes, a repeated lane, a lane past the pool, an empty
    // text, and an 8-lane order on a 10-lane pool, which leaves lanes 9 and 10 out. The last case
    // expects an order with entries beyond the pool's six lanes to stay usable.
    const Case cases[] = {
        { "3,4,2,5,1,6", 6, true },
        { " 3, 4, 2, 5, 1, 6", 6, true },
        { "3,4,2,5", 6, false },
        { "3,4,2,5,1,1", 6, false },
        { "3,4,2,5,1,7", 6, false },
        { "", 6, false },
        { "4,5,3,6,2,7,1,8", 10, false },
        { "3,4,2,5,1,6,7,8", 6, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        bool usedDefault = false;
        // usedDefault reports whether the text was rejected in favour of the default order.
        const QList<int> order = HeatFill::laneOrderFor(c.text, c.lanes, &usedDefault);
        EXPECT_EQ(usedDefault, !c.usable);
        // Whether it is parsed or a fallback, the returned order must name every lane of the pool
        // exactly once.
        EXPECT_TRUE(HeatFill::isCompleteLaneOrder(order, c.lanes));
        if (!c.usable) {
            EXPECT_EQ(
                order, HeatFill::parseLaneOrder(HeatFill::defaultSeedOrder(c.lanes), c.lanes));
        }
    }
}
