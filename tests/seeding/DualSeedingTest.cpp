// Dual meet seeding: the sides by lane parity and the merging of short later heats.

#include "SeedingDb.h"

#include "seeding/DualSeeding.h"
#include "seeding/HeatFill.h"

namespace {

// Turns a lane-order text such as "3,4,2,5,1,6" into a list of lanes through HeatFill.
QList<int> order(const char *text, int lanes)
{
    return HeatFill::laneOrderFor(QString::fromLatin1(text), lanes);
}

// Fixture for dual-meet seeding: a home team, a visiting team and one event.
class DualSeedingTest : public SeedingDb
{
protected:
    // These keys are filled in by SetUp, and tests that call openMeet and then SetUp get fresh
    // keys for the new meet.
    int home = 0, visitors = 0, event = 0;

    void SetUp() override
    {
        SeedingDb::SetUp();
        home = addTeam(QStringLiteral("HOME"));
        visitors = addTeam(QStringLiteral("AWAY"));
        event = addEvent();
    }

    // Every entry made by this helper goes to the fixture's single event.
    Swim swimmer(int teamKey, const QString &name, float seed)
    {
        return addEntry(addSwimmer(QStringLiteral("Kid"), name, teamKey), event, seed);
    }
};

} // namespace

// The result is the 1-based position in the lane order of the next lane with the asked parity
// after a given position, or lanes + 1 when none is left. In 3,4,2,5,1,6 the odd lanes sit at
// positions 1, 4 and 5, so from 4 the next is 5 and from 5 it is 7.
TEST_F(DualSeedingTest, NextLaneOfParity)
{
    const QList<int> o = order("3,4,2,5,1,6", 6);
    EXPECT_EQ(DualSeeding::nextLaneOfParity(o, 6, 0, true), 1);
    EXPECT_EQ(DualSeeding::nextLaneOfParity(o, 6, 1, true), 4);
    EXPECT_EQ(DualSeeding::nextLaneOfParity(o, 6, 4, true), 5);
    EXPECT_EQ(DualSeeding::nextLaneOfParity(o, 6, 5, true), 7);
    EXPECT_EQ(DualSeeding::nextLaneOfParity(o, 6, 0, false), 2);
    EXPECT_EQ(DualSeeding::nextLaneOfParity(o, 6, 3, false), 6);
}

// The worked example, for "Odd" and for "Even", with the home code typed in lower case.
TEST_F(DualSeedingTest, SidesFillTheirParityFromHeatOne)
{
    const Swim h[] = { swimmer(home, "H1", 25), swimmer(home, "H2", 26), swimmer(home, "H3", 27),
        swimmer(home, "H4", 28) };
    const Swim v[] = { swimmer(visitors, "V1", 25.5f), swimmer(visitors, "V2", 26.5f) };
    const struct
    {
        bool odd;
        int home[4][2];
        int visitors[2][2];
    } cases[] = {
        { true, { { 1, 3 }, { 1, 5 }, { 1, 1 }, { 2, 3 } }, { { 1, 4 }, { 1, 2 } } },
        { false, { { 1, 4 }, { 1, 2 }, { 1, 6 }, { 2, 4 } }, { { 1, 3 }, { 1, 5 } } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.odd ? "Odd" : "Even");
        // The home code is matched after trimming and without regard to case. An empty return
        // means the seeding was done.
        EXPECT_EQ(DualSeeding::seed(
                      *db, event, QStringLiteral(" home "), c.odd, 6, order("3,4,2,5,1,6", 6)),
            QString());
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(seatOf(h[i].resultKey).heat, c.home[i][0]) << i;
            EXPECT_EQ(seatOf(h[i].resultKey).lane, c.home[i][1]) << i;
        }
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(seatOf(v[i].resultKey).heat, c.visitors[i][0]) << i;
            EXPECT_EQ(seatOf(v[i].resultKey).lane, c.visitors[i][1]) << i;
        }
    }
    // Then "Combine later heats" (counts 5, 1): one heat by seed time in the lane order.
    DualSeeding::seed(*db, event, QStringLiteral("HOME"), true, 6, order("3,4,2,5,1,6", 6));
    DualSeeding::combineLaterHeats(*db, event, 6, order("3,4,2,5,1,6", 6));
    // Sorted by seed the six swims are 25, 25.5, 26, 26.5, 27 and 28, and they take lanes 3, 4, 2,
    // 5, 1, 6 in that order.
    const Swim bySeed[] = { h[0], v[0], h[1], v[1], h[2], h[3] };
    const int lanes[] = { 3, 4, 2, 5, 1, 6 };
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(seatOf(bySeed[i].resultKey).heat, 1) << i;
        EXPECT_EQ(seatOf(bySeed[i].resultKey).lane, lanes[i]) << i;
    }
}

TEST_F(DualSeedingTest, LaneOrdersAndPools)
{
    const struct
    {
        const char *order;
        int lanes;
        int homeLanes[5];
        int otherLanes[5];
    } cases[] = {
        { "3,5,4,2,1,6", 6, { 3, 5, 1 }, { 4, 2, 6 } },
        { "5,6,4,7,3,8,2,9,1,10", 10, { 5, 7, 3, 9, 1 }, { 6, 4, 8, 2, 10 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.order);
        // A new meet and a fresh SetUp give each lane order its own teams and event.
        openMeet(1);
        SetUp();
        const int perSide = c.lanes / 2;
        QList<Swim> homes, others;
        for (int i = 0; i <= perSide; ++i) { // one more than a heat holds
            homes << swimmer(home, QStringLiteral("H%1").arg(i), 25.0f + i);
            others << swimmer(visitors, QStringLiteral("V%1").arg(i), 25.5f + i);
        }
        ASSERT_EQ(DualSeeding::seed(
                      *db, event, QStringLiteral("HOME"), true, c.lanes, order(c.order, c.lanes)),
            QString());
        for (int i = 0; i < perSide; ++i) {
            EXPECT_EQ(seatOf(homes[i].resultKey).heat, 1);
            EXPECT_EQ(seatOf(homes[i].resultKey).lane, c.homeLanes[i]) << i;
            EXPECT_EQ(seatOf(others[i].resultKey).lane, c.otherLanes[i]) << i;
        }
        // The swim of each side that does not fit opens heat 2, with home again in the first home
        // lane of the order.
        EXPECT_EQ(seatOf(homes[perSide].resultKey).heat, 2);
        EXPECT_EQ(seatOf(homes[perSide].resultKey).lane, c.homeLanes[0]);
        EXPECT_EQ(seatOf(others[perSide].resultKey).heat, 2);
    }
}

TEST_F(DualSeedingTest, ApostropheCodeAndUnseededSwimAndEmptyClubCode)
{
    // A team code containing an apostrophe, typed in lower case, must still match.
    const int quote = addTeam(QStringLiteral("O'N"));
    const int blank = addTeam(QString());
    const Swim h = swimmer(quote, "H", 25);
    const Swim unseeded = addEntry(addSwimmer(QStringLiteral("Kid"), QStringLiteral("U"), quote),
        event, 26, 1, false, false, 1, false);
    const Swim b = swimmer(blank, "B", 25);
    ASSERT_EQ(
        DualSeeding::seed(*db, event, QStringLiteral("o'n"), true, 6, order("3,4,2,5,1,6", 6)),
        QString());
    EXPECT_EQ(seatOf(h.resultKey).lane, 3);
    EXPECT_EQ(seatOf(unseeded.resultKey).count, 1);
    // The unseeded home entry takes the next odd lane after H's lane 3, which is 5.
    EXPECT_EQ(seatOf(unseeded.resultKey).lane, 5);
    // The swimmer from the club with an empty code is treated as a visitor and gets the even lane
    // 4.
    EXPECT_EQ(seatOf(b.resultKey).lane, 4);
}

TEST_F(DualSeedingTest, ASideWithoutALaneOfItsParityIsRefused)
{
    const Swim h = swimmer(home, "H", 25);
    const Swim v = swimmer(visitors, "V", 26);
    // With only lane 1 there is no even lane for the visitors, so the whole seeding is refused and
    // both swims stay without a lane.
    const QString refusal
        = DualSeeding::seed(*db, event, QStringLiteral("HOME"), true, 1, order("1", 1));
    EXPECT_FALSE(refusal.isEmpty());
    EXPECT_EQ(seatOf(h.resultKey).lane, 0);
    EXPECT_EQ(seatOf(v.resultKey).lane, 0);
}

// Counts taken once before the pass.
TEST_F(DualSeedingTest, CombineLaterHeats)
{
    const struct
    {
        QList<int> counts;
        QList<int> after; // swims per heat afterwards, heats 1..n
    } cases[] = {
        { { 6, 2, 3, 4, 2 }, { 6, 5, 0, 6, 0 } },
        { { 6, 2, 3, 1 }, { 6, 5, 1, 0 } },
        { { 6, 6, 3 }, { 6, 6, 3 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<int>(c.counts.begin(), c.counts.end())));
        openMeet(1);
        SetUp();
        // Seeds fall by 0.5 for each swim, so each later heat is faster than the one before.
        float seed = 40;
        const QList<int> o = order("3,4,2,5,1,6", 6);
        QList<int> lastHeatKeys;
        for (int heat = 1; heat <= c.counts.size(); ++heat)
            for (int i = 0; i < c.counts[heat - 1]; ++i) {
                const Swim s = swimmer(home, QStringLiteral("S"), seed -= 0.5f);
                db->exec(
                    QStringLiteral("UPDATE Seeding SET Heat = ?, Lane = ? WHERE ResultKey = ?"),
                    { heat, o[i], s.resultKey });
                // The swims of the last heat are recorded so the test can follow where they were
                // moved.
                if (heat == c.counts.size())
                    lastHeatKeys << s.resultKey;
            }
        DualSeeding::combineLaterHeats(*db, event, 6, o);
        for (int heat = 1; heat <= c.after.size(); ++heat)
            EXPECT_EQ(
                db->scalar(QStringLiteral("SELECT COUNT(*) FROM Seeding WHERE Heat = ?"), { heat })
                    .toInt(),
                c.after[heat - 1])
                << heat;
        if (c.counts == QList<int> { 6, 2, 3, 1 }) {
            EXPECT_EQ(seatOf(lastHeatKeys[0]).lane, 3); // the one of heat 4, now heat 3 lane 3
        }
    }
}
