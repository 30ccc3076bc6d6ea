// The rows of finals and semifinals: which target rows are made, kept, refreshed and seated
// when a later round is built from the earlier one, and that nothing is left behind.

#include "SeedingDb.h"

#include "foundation/racetype.h"
#include "meet/FinalSeats.h"
#include "platform/db/DbError.h"

#include <QFile>

#include <functional>

namespace {

// One way of building a later round from an earlier one. The qualifiers get rows of sourceType,
// and build runs the Seeding call that makes or refreshes the rows of targetType for an event key.
struct Round
{
    const char *name;
    int sourceType; // the earlier round's race type the test gives its swimmers
    // Race type of the rows that the build makes, keeps or deletes, and whose seats the test
    // checks.
    int targetType;
    std::function<void(Seeding &, int)> build;
};

// The table test runs every entry, so each of the three Seeding calls must follow the same rules
// for keeping, replacing and deleting target rows.
const Round Rounds[] = {
    { "finals from prelims", racetype::Prelim, racetype::Final,
        [](Seeding &s, int e) { s.getFinalEvent(e); } },
    { "semifinals from prelims", racetype::Prelim, racetype::Semifinal,
        [](Seeding &s, int e) { s.getSemiEvent(e); } },
    { "finals from semifinals", racetype::Semifinal, racetype::Final,
        [](Seeding &s, int e) { s.getFinalEventFromSemis(e); } },
};

} // namespace

// Helpers that write Results and Entry rows straight through db and read them back, so the tests
// can set up any mix of earlier-round and target rows and then inspect what a build left.
class LaterRoundsTest : public SeedingDb
{
protected:
    // A Results row of another round for an existing entry.
    int addSwim(int entryKey, int raceType, const QVariant &result, bool scratch = false,
        bool dq = false, float prelimSeed = 0)
    {
        // Backup is always 0 and CourseKey always 1. PrelimSeed is set by the caller, so a marker
        // such as 99 shows whether a build refreshed it from the earlier round.
        db->exec(QStringLiteral("INSERT INTO Results (Entrykey, Result, Backup, Scratch, DQ, "
                                "CourseKey, raceType, PrelimSeed) VALUES (?, ?, 0, ?, ?, 1, ?, ?)"),
            { entryKey, result, scratch, dq, raceType, prelimSeed });
        // The ResultKey of the new Results row.
        return int(db->lastInsertRowId());
    }

    // An entry whose earlier round is the given race type with the given result.
    Swim addQualifier(
        int eventKey, int sourceType, const QVariant &result, bool scratch = false, bool dq = false)
    {
        // One club is made on first use and shared by every qualifier, with 0 meaning none has
        // been made yet.
        if (clubKey == 0)
            clubKey = addTeam(QStringLiteral("CLB"));
        // The pre-increment numbers qualifiers from 1, giving Q1, Q2 and so on, which the
        // seed-file test searches for.
        const int swimmer
            = addSwimmer(QStringLiteral("Ann"), QStringLiteral("Q%1").arg(++swimmers), clubKey);
        db->exec(QStringLiteral("INSERT INTO Entry (SwimmerKey, EventKey, SeedTime, SeedCourse) "
                                "VALUES (?, ?, 30, 1)"),
            { swimmer, eventKey });
        Swim s;
        s.entryKey = int(db->lastInsertRowId());
        // The Swim keeps both the entry key and the key of its earlier-round row.
        s.resultKey = addSwim(s.entryKey, sourceType, result, scratch, dq);
        return s;
    }

    // Lists the entry's rows of one race type in key order, so size checks and the first element
    // do not depend on storage order. The statement is reset after stepping so that the next call
    // starts it again.
    QList<int> targetRows(int entryKey, int raceType)
    {
        QList<int> keys;
        auto &stmt = db->prepare(QStringLiteral("SELECT ResultKey FROM Results WHERE Entrykey = ? "
                                                "AND raceType = ? ORDER BY ResultKey"));
        stmt.bind(1, entryKey);
        stmt.bind(2, raceType);
        while (stmt.step())
            keys.append(stmt.intValue(0));
        stmt.reset();
        return keys;
    }

    // The column name is pasted into the SQL text because names cannot be bound. Callers pass only
    // literal column names.
    QVariant field(int resultKey, const char *name)
    {
        return db->scalar(
            QStringLiteral("SELECT %1 FROM Results WHERE ResultKey = ?").arg(QLatin1String(name)),
            { resultKey });
    }

    // Counts seat, split and relay-leg rows whose ResultKey no longer exists in Results. A count
    // of 0 means that every deleted target row took its dependent rows with it.
    int orphans()
    {
        int n = 0;
        for (const char *table : { "Seeding", "Splits", "RelayNames" })
            n += db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ResultKey NOT IN "
                                           "(SELECT ResultKey FROM Results)")
                                .arg(QLatin1String(table)))
                     .toInt();
        return n;
    }
};

// Each row of the before/after table, for each of the three operations.
TEST_F(LaterRoundsTest, TargetRowsBeforeAndAfter)
{
    // Each round reopens meet 1 and adds its own event before building its rows.
    for (const Round &round : Rounds) {
        SCOPED_TRACE(round.name);
        openMeet(1);
        const int event = addEvent(true);
        const int T = round.targetType;
        // An unswum target row (Result 0) with a marker PrelimSeed, a seat and a split. It is
        // expected to be replaced by a row with a new key, its seat cleared to heat 0 and lane 0,
        // and its split removed.
        const Swim unswum = addQualifier(event, round.sourceType, 25.0);
        const int unswumTarget = addSwim(unswum.entryKey, T, 0, false, false, 99);
        seeding->addSeed(unswumTarget, 2, 4);
        db->exec(
            QStringLiteral("INSERT INTO Splits (ResultKey, Time, Sequence) VALUES (?, 12.5, 1)"),
            { unswumTarget });

        // A swum target row. It must keep its key and Result, while its PrelimSeed is refreshed
        // from the earlier round (26) and its seat is reset to heat 0 and lane 0.
        const Swim swum = addQualifier(event, round.sourceType, 26.0);
        const int swumTarget = addSwim(swum.entryKey, T, 24.5, false, false, 99);
        seeding->addSeed(swumTarget, 2, 5);

        // A scratched target row. It must be kept as it is, with its seat at heat 1 and lane 3,
        // and only its PrelimSeed refreshed.
        const Swim scratched = addQualifier(event, round.sourceType, 27.0);
        const int scratchedTarget = addSwim(scratched.entryKey, T, 0, true, false, 99);
        seeding->addSeed(scratchedTarget, 1, 3);

        // An unswum target row of a swimmer who no longer qualifies (DQ in the earlier round).
        const Swim dq = addQualifier(event, round.sourceType, 23.0, false, true);
        const int dqTarget = addSwim(dq.entryKey, T, 0);
        seeding->addSeed(dqTarget, 2, 3);
        // A DQ swimmer whose target row was swum keeps it, its PrelimSeed refreshed.
        const Swim dqSwum = addQualifier(event, round.sourceType, 31.0, false, true);
        const int dqSwumTarget = addSwim(dqSwum.entryKey, T, 30.0, false, false, 99);
        // Scratched in the earlier round, so no target row may be made for this entry.
        const Swim scratchedSource = addQualifier(event, round.sourceType, 22.0, true);
        // Has no target row yet, so the build must create one, with its own seat row.
        const Swim fresh = addQualifier(event, round.sourceType, 28.0);

        // Runs the round's build once, after all of the situations above are in place.
        round.build(*seeding, event);

        // Exactly one row again, with a key different from the old unswum row's, so the row was
        // deleted and made again rather than updated.
        const QList<int> again = targetRows(unswum.entryKey, T);
        ASSERT_EQ(again.size(), 1);
        EXPECT_NE(again[0], unswumTarget);
        EXPECT_FLOAT_EQ(field(again[0], "PrelimSeed").toFloat(), 25.0f);
        EXPECT_EQ(field(again[0], "Result").toFloat(), 0.0f);
        EXPECT_EQ(seatOf(again[0]).count, 1);
        EXPECT_EQ(seatOf(again[0]).heat, 0);
        EXPECT_EQ(seatOf(again[0]).lane, 0);

        EXPECT_EQ(targetRows(swum.entryKey, T), QList<int> { swumTarget });
        EXPECT_FLOAT_EQ(field(swumTarget, "Result").toFloat(), 24.5f);
        EXPECT_FLOAT_EQ(field(swumTarget, "PrelimSeed").toFloat(), 26.0f);
        EXPECT_EQ(seatOf(swumTarget).count, 1);
        EXPECT_EQ(seatOf(swumTarget).heat, 0);
        EXPECT_EQ(seatOf(swumTarget).lane, 0);

        EXPECT_EQ(targetRows(scratched.entryKey, T), QList<int> { scratchedTarget });
        EXPECT_TRUE(field(scratchedTarget, "Scratch").toBool());
        EXPECT_FLOAT_EQ(field(scratchedTarget, "PrelimSeed").toFloat(), 27.0f);
        EXPECT_EQ(seatOf(scratchedTarget).heat, 1);
        EXPECT_EQ(seatOf(scratchedTarget).lane, 3);

        // The unswum row of the disqualified qualifier is deleted, and no new row replaces it.
        EXPECT_TRUE(targetRows(dq.entryKey, T).isEmpty());
        EXPECT_EQ(targetRows(dqSwum.entryKey, T), QList<int> { dqSwumTarget });
        EXPECT_FLOAT_EQ(field(dqSwumTarget, "PrelimSeed").toFloat(), 31.0f);
        EXPECT_TRUE(targetRows(scratchedSource.entryKey, T).isEmpty());

        const QList<int> made = targetRows(fresh.entryKey, T);
        ASSERT_EQ(made.size(), 1);
        EXPECT_FLOAT_EQ(field(made[0], "PrelimSeed").toFloat(), 28.0f);
        EXPECT_EQ(field(made[0], "CourseKey").toInt(), 1);
        EXPECT_EQ(seatOf(made[0]).count, 1);

        // The earlier round is never touched, and nothing is left that belongs to no swim.
        EXPECT_EQ(targetRows(unswum.entryKey, round.sourceType), QList<int> { unswum.resultKey });
        EXPECT_EQ(orphans(), 0);
    }
}

// Two builds in a row. The second one replaces the still-unswum row of A with yet another key, but
// keeps B's row, which was scratched in between (-1 reads as true), together with its single seat
// row.
TEST_F(LaterRoundsTest, TwoCallsInARowMakeNewKeysAndKeepARowScratchedBetween)
{
    const int event = addEvent(true);
    const Swim a = addQualifier(event, racetype::Prelim, 25.0);
    const Swim b = addQualifier(event, racetype::Prelim, 26.0);
    seeding->getFinalEvent(event);
    const int firstA = targetRows(a.entryKey, racetype::Final).value(0);
    const int firstB = targetRows(b.entryKey, racetype::Final).value(0);
    db->exec(QStringLiteral("UPDATE Results SET Scratch = -1 WHERE ResultKey = ?"), { firstB });

    seeding->getFinalEvent(event);
    const QList<int> secondA = targetRows(a.entryKey, racetype::Final);
    ASSERT_EQ(secondA.size(), 1);
    EXPECT_NE(secondA[0], firstA);
    EXPECT_EQ(targetRows(b.entryKey, racetype::Final), QList<int> { firstB });
    EXPECT_TRUE(field(firstB, "Scratch").toBool());
    EXPECT_EQ(seatOf(firstB).count, 1);
    EXPECT_EQ(orphans(), 0);
}

TEST_F(LaterRoundsTest, UnswumAndNoTimeSourcesStillGetATargetRow)
{
    const int event = addEvent(true);
    const Swim notSwum = addQualifier(event, racetype::Prelim, 0);
    const Swim noTime = addQualifier(event, racetype::Prelim, 10000);
    const Swim noValue = addQualifier(event, racetype::Prelim, QVariant());
    // The earlier results 0, 10000 and NULL all still qualify. 0 and 10000 are copied into
    // PrelimSeed as they are, and NULL becomes 0.
    seeding->getFinalEvent(event);
    for (const auto &[swim, seed] :
        { std::pair { notSwum, 0.0f }, { noTime, 10000.0f }, { noValue, 0.0f } }) {
        const QList<int> rows = targetRows(swim.entryKey, racetype::Final);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_FLOAT_EQ(field(rows[0], "PrelimSeed").toFloat(), seed);
    }
    // A target row whose Result holds no value is not taken for unswum.
    const int target = targetRows(noTime.entryKey, racetype::Final)[0];
    db->exec(QStringLiteral("UPDATE Results SET Result = NULL WHERE ResultKey = ?"), { target });
    // Had the NULL row been taken for unswum, this build would have replaced it with a new key.
    seeding->getFinalEvent(event);
    EXPECT_EQ(targetRows(noTime.entryKey, racetype::Final), QList<int> { target });
}

// TeamKey 999 names no existing team. The expected behaviour is that such swimmers still get a new
// target row but their swum rows are not refreshed, unlike the swum row in the table test, whose
// PrelimSeed and seat do change.
TEST_F(LaterRoundsTest, SwimmerWithoutAClubRowGetsARowButNoRefresh)
{
    const int event = addEvent(true);
    const Swim orphan = addQualifier(event, racetype::Prelim, 25.0);
    db->exec(QStringLiteral("UPDATE Swimmer SET TeamKey = 999 WHERE SwimmerKey = "
                            "(SELECT SwimmerKey FROM Entry WHERE Entrykey = ?)"),
        { orphan.entryKey });
    // A swum final row of a clubless swimmer keeps its seat and PrelimSeed.
    const Swim swum = addQualifier(event, racetype::Prelim, 26.0);
    db->exec(QStringLiteral("UPDATE Swimmer SET TeamKey = 999 WHERE SwimmerKey = "
                            "(SELECT SwimmerKey FROM Entry WHERE Entrykey = ?)"),
        { swum.entryKey });
    // Swum (Result 24), with marker PrelimSeed 99 and a seat at heat 2, lane 4, all of which must
    // survive the build.
    const int swumTarget = addSwim(swum.entryKey, racetype::Final, 24.0, false, false, 99);
    seeding->addSeed(swumTarget, 2, 4);

    seeding->getFinalEvent(event);
    const QList<int> rows = targetRows(orphan.entryKey, racetype::Final);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_FLOAT_EQ(field(rows[0], "PrelimSeed").toFloat(), 25.0f);
    EXPECT_EQ(seatOf(rows[0]).count, 1);
    EXPECT_FLOAT_EQ(field(swumTarget, "PrelimSeed").toFloat(), 99.0f);
    EXPECT_EQ(seatOf(swumTarget).heat, 2);
    EXPECT_EQ(seatOf(swumTarget).lane, 4);
}

// Four relay legs sit on each of two final rows. After the rebuild, the kept team's legs must
// follow its new key, and the disqualified team's row must go together with its legs.
TEST_F(LaterRoundsTest, RelayLegsFollowTheSwimmerAndNoOrphanRemains)
{
    const int event = addEvent(true);
    const Swim stays = addQualifier(event, racetype::Prelim, 25.0);
    const Swim leaves = addQualifier(event, racetype::Prelim, 26.0);
    seeding->getFinalEvent(event);
    const int staysFinal = targetRows(stays.entryKey, racetype::Final)[0];
    const int leavesFinal = targetRows(leaves.entryKey, racetype::Final)[0];
    for (int leg = 1; leg <= 4; ++leg) {
        // Order is quoted because it is an SQL keyword. The swimmer keys 101 to 104 and 201 to 204
        // only keep each team's legs apart.
        db->exec(QStringLiteral("INSERT INTO RelayNames (ResultKey, swimmerKey, \"Order\") "
                                "VALUES (?, ?, ?)"),
            { staysFinal, 100 + leg, leg });
        db->exec(QStringLiteral("INSERT INTO RelayNames (ResultKey, swimmerKey, \"Order\") "
                                "VALUES (?, ?, ?)"),
            { leavesFinal, 200 + leg, leg });
    }
    // The second team is disqualified in the prelims before the final is seeded again.
    db->exec(
        QStringLiteral("UPDATE Results SET DQ = -1 WHERE ResultKey = ?"), { leaves.resultKey });

    seeding->getFinalEvent(event);
    const QList<int> now = targetRows(stays.entryKey, racetype::Final);
    ASSERT_EQ(now.size(), 1);
    EXPECT_NE(now[0], staysFinal);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM RelayNames WHERE ResultKey = ?"),
                    { now[0] })
                  .toInt(),
        4);
    EXPECT_TRUE(targetRows(leaves.entryKey, racetype::Final).isEmpty());
    EXPECT_EQ(orphans(), 0);
    // Only the kept team's four legs remain in the table, so they were moved to the new key rather
    // than copied.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM RelayNames")).toInt(), 4);
}

// An entry with key 40000 makes the next insert take a key above it, past the 16-bit signed range,
// and the build must still make a valid row with a seat for it.
TEST_F(LaterRoundsTest, EntryKeysPast32767)
{
    const int event = addEvent(true);
    db->exec(QStringLiteral("INSERT INTO Entry (Entrykey, SwimmerKey, EventKey, SeedTime) "
                            "VALUES (40000, 0, ?, 30)"),
        { event });
    const Swim high = addQualifier(event, racetype::Prelim, 25.0);
    ASSERT_GT(high.entryKey, 32767);
    seeding->getFinalEvent(event);
    const QList<int> rows = targetRows(high.entryKey, racetype::Final);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_GT(rows[0], 0);
    EXPECT_EQ(seatOf(rows[0]).count, 1);
}

// Placing a later round ("Seed/Print"): positions, alternates, the rows left out.
class LaterRoundPlacementTest : public LaterRoundsTest
{
protected:
    // Every placement test runs with 8 lanes and the default lane order, which the expected lanes
    // below are based on.
    void SetUp() override
    {
        LaterRoundsTest::SetUp();
        SetupData setup;
        setup.setLanes(8);
        setup.setLaneOrder(QString()); // the default order 4,5,3,6,2,7,1,8
    }

    // n prelim swimmers of the event, the i-th (0-based) with the i-th best time.
    QList<Swim> prelims(int event, int n, float first = 25.0f, float step = 0.5f)
    {
        // Times rise from first by step, so index 0 is the best. A negative step gives falling
        // scores, as the diving tests use.
        QList<Swim> swims;
        for (int i = 0; i < n; ++i)
            swims.append(addQualifier(event, racetype::Prelim, first + step * i));
        return swims;
    }

    Seat roundSeat(const Swim &swim, int raceType)
    {
        const QList<int> rows = targetRows(swim.entryKey, raceType);
        // The seat of the entry's first row of that race type, or a default Seat when the entry
        // has none.
        return rows.isEmpty() ? Seat {} : seatOf(rows[0]);
    }

    void expectSeat(const Seat &seat, int heat, int lane)
    {
        // count 1 means exactly one seat row exists for the row.
        EXPECT_EQ(seat.count, 1);
        EXPECT_EQ(seat.heat, heat);
        EXPECT_EQ(seat.lane, lane);
    }
};

TEST_F(LaterRoundPlacementTest, FinalsFillTheTopHeatFirstThenAlternates)
{
    const int event = addEvent(true);
    const QList<Swim> swims = prelims(event, 22);
    // 22 swimmers and 2 heats: ranks 1 to 8 fill heat 2 in the lane order and ranks 9 to 16 fill
    // heat 1. Ranks 17 to 21 become alternates in heat 2, lanes 11 to 15, and rank 22 stays at
    // heat 0, lane 0.
    seeding->seedLaterRound(event, Seeding::LaterRound::Finals, 2);

    const int order[] = { 4, 5, 3, 6, 2, 7, 1, 8 };
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        expectSeat(roundSeat(swims[i], racetype::Final), i < 8 ? 2 : 1, order[i % 8]);
    }
    for (int i = 16; i < 21; ++i) {
        SCOPED_TRACE(i);
        expectSeat(roundSeat(swims[i], racetype::Final), 2, 11 + (i - 16));
    }
    expectSeat(roundSeat(swims[21], racetype::Final), 0, 0);

    const QString file = dir.filePath(QStringLiteral("E.scb"));
    // The seed file holds only the swimmers placed in real lanes, so the alternates and the
    // unplaced 22nd must be absent.
    ASSERT_TRUE(seeding->writeLaterRoundSeedFile(event, Seeding::LaterRound::Finals, file));
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(in.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Q1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Q16")));
    for (int i = 17; i <= 22; ++i)
        EXPECT_FALSE(text.contains(QStringLiteral("Q%1").arg(i))) << i;

    // The grid's rows: the alternates show as placed, the 22nd at heat 0.
    Recordset grid = seeding->laterRoundSeeding(event, Seeding::LaterRound::Finals);
    // The grid still has one row per final row, including the alternates and the unplaced swimmer.
    EXPECT_EQ(grid.recordCount(), 22);
}

// The finals keep the seats they were seeded into (heats and the pool's lanes then), which
// their placing counts from; seeding them again at another lane count records that one. A
// semifinal records none.
TEST_F(LaterRoundPlacementTest, TheSeatsOfTheFinalsAreRecorded)
{
    const int event = addEvent(true);
    prelims(event, 9);
    seeding->seedLaterRound(event, Seeding::LaterRound::Semifinals, 2);
    // Semifinal seeding records no final seats. Finals then record their heats and lane count,
    // first 2 and 8, and after the pool changes to 6 lanes, 3 and 6.
    EXPECT_EQ(FinalSeats::of(*db, event), std::nullopt);
    seeding->seedLaterRound(event, Seeding::LaterRound::Finals, 2);
    EXPECT_EQ(FinalSeats::of(*db, event), (FinalSeats::Seats { 2, 8 }));
    SetupData().setLanes(6);
    seeding->seedLaterRound(event, Seeding::LaterRound::FinalsFromSemis, 3);
    EXPECT_EQ(FinalSeats::of(*db, event), (FinalSeats::Seats { 3, 6 }));
    // Another event's finals are their own.
    EXPECT_EQ(FinalSeats::of(*db, event + 1), std::nullopt);
}

TEST_F(LaterRoundPlacementTest, SemifinalsGoByCircle)
{
    const int event = addEvent(true);
    const QList<Swim> swims = prelims(event, 5);
    seeding->seedLaterRound(event, Seeding::LaterRound::Semifinals, 2);
    // Five swimmers in two heats by circle: ranks alternate between heat 2 and heat 1, and each
    // heat fills the lane order 4, 5, 3 in turn.
    expectSeat(roundSeat(swims[0], racetype::Semifinal), 2, 4);
    expectSeat(roundSeat(swims[1], racetype::Semifinal), 1, 4);
    expectSeat(roundSeat(swims[2], racetype::Semifinal), 2, 5);
    expectSeat(roundSeat(swims[3], racetype::Semifinal), 1, 5);
    expectSeat(roundSeat(swims[4], racetype::Semifinal), 2, 3);
    // Nothing of a final is made by the semifinal seeding.
    EXPECT_TRUE(targetRows(swims[0].entryKey, racetype::Final).isEmpty());
}

TEST_F(LaterRoundPlacementTest, NoHeatsLeavesFiveAlternatesAtHeatZero)
{
    const int event = addEvent(true);
    const QList<Swim> swims = prelims(event, 7);
    // With 0 heats nobody gets a real lane. The five best become alternates in lanes 11 to 15, and
    // the rest stay at heat 0, lane 0.
    seeding->seedLaterRound(event, Seeding::LaterRound::Finals, 0);
    for (int i = 0; i < 5; ++i)
        expectSeat(roundSeat(swims[i], racetype::Final), 0, 11 + i);
    expectSeat(roundSeat(swims[5], racetype::Final), 0, 0);
    expectSeat(roundSeat(swims[6], racetype::Final), 0, 0);
}

TEST_F(LaterRoundPlacementTest, ScratchedAndPrelimDqRowsGetNoLane)
{
    const int event = addEvent(true);
    const QList<Swim> swims = prelims(event, 3);
    // The fastest swam the final already, then was found DQ in the prelims.
    const int swumFinal = addSwim(swims[0].entryKey, racetype::Final, 24.0, false, false, 25.0);
    seeding->addSeed(swumFinal, 1, 4);
    db->exec(
        QStringLiteral("UPDATE Results SET DQ = -1 WHERE ResultKey = ?"), { swims[0].resultKey });
    // The second was scratched from the final.
    seeding->getFinalEvent(event);
    const int second = targetRows(swims[1].entryKey, racetype::Final)[0];
    db->exec(QStringLiteral("UPDATE Results SET Scratch = -1 WHERE ResultKey = ?"), { second });

    // The swum final of the prelim-disqualified swimmer is expected to be marked scratched and
    // unseated, not deleted. The scratched second swimmer is unseated too, and only the third
    // takes heat 1, lane 4.
    seeding->seedLaterRound(event, Seeding::LaterRound::Finals, 1);
    EXPECT_TRUE(field(swumFinal, "Scratch").toBool());
    expectSeat(seatOf(swumFinal), 0, 0);
    expectSeat(seatOf(second), 0, 0);
    expectSeat(roundSeat(swims[2], racetype::Final), 1, 4);

    // The grid lists the unscratched first.
    Recordset grid = seeding->laterRoundSeeding(event, Seeding::LaterRound::Finals);
    ASSERT_FALSE(grid.eof());
    EXPECT_EQ(grid.getInt(QStringLiteral("Entrykey")), swims[2].entryKey);
}

TEST_F(LaterRoundPlacementTest, FinalsFromSemisTakeTheSemifinalTimes)
{
    const int event = addEvent(true);
    QList<Swim> swims;
    // Prelim order 0,1,2; the semifinals reverse it.
    for (int i = 0; i < 3; ++i) {
        swims.append(addQualifier(event, racetype::Prelim, 25.0 + i));
        // Semifinal times of 30, 29 and 28 reverse the prelim order, so swims[2] is the fastest
        // when the final is seeded from the semifinals.
        addSwim(swims[i].entryKey, racetype::Semifinal, 30.0 - i);
    }
    seeding->seedLaterRound(event, Seeding::LaterRound::FinalsFromSemis, 1);
    expectSeat(roundSeat(swims[2], racetype::Final), 1, 4);
    expectSeat(roundSeat(swims[1], racetype::Final), 1, 5);
    expectSeat(roundSeat(swims[0], racetype::Final), 1, 3);
}

TEST_F(LaterRoundPlacementTest, DivingPutsTheHighestScoreInTheTopHeat)
{
    const int event = addEvent(true);
    // Stroke 8 is the stroke this test treats as diving, where a higher number ranks better.
    db->exec(QStringLiteral("UPDATE Events SET strokeKey = 8 WHERE EventKey = ?"), { event });
    const QList<Swim> dives = prelims(event, 9, 200.0f, -10.0f); // 200, 190, ... 120
    seeding->seedLaterRound(event, Seeding::LaterRound::Finals, 2);
    // Scores from 200 down to 120: the eight highest fill heat 2 (200 in lane 4, 130 in lane 8),
    // and 120 alone takes heat 1, lane 4.
    expectSeat(roundSeat(dives[0], racetype::Final), 2, 4);
    expectSeat(roundSeat(dives[7], racetype::Final), 2, 8);
    expectSeat(roundSeat(dives[8], racetype::Final), 1, 4);
    Recordset grid = seeding->laterRoundSeeding(event, Seeding::LaterRound::Finals);
    EXPECT_EQ(grid.getInt(QStringLiteral("Entrykey")), dives[0].entryKey);
}

// Two swimmers tied for the last place of a final of eight swam it off: the swim-off's result,
// not the order their rows were made in, puts one in the final (lane 8, the last of the lane
// order) and the other first alternate (lane 11). A second swim-off after a tied one decides;
// a disqualified swim-off loses; a swim-off not swum yet leaves them as stored; in a diving
// final the higher score wins.
TEST_F(LaterRoundPlacementTest, ASwimoffDecidesTheLastFinalPlace)
{
    struct SwimOff
    {
        // A result of 0 stands for a swim-off not swum yet.
        float result;
        bool dq = false;
    };
    // In the second-swim-off case the first swim-offs tie at 34.50, and the later 34.30 beats
    // 34.40. In the not-swum case both results are 0, so the stored order stands and the earlier
    // swimmer stays in the final.
    const struct
    {
        const char *name;
        std::vector<SwimOff> madeFirst; // the swim-offs of the swimmer whose rows came first
        std::vector<SwimOff> madeSecond;
        bool secondInTheFinal;
        bool diving = false;
    } cases[] = {
        { "the later swimmer wins", { { 34.90f } }, { { 34.10f } }, true },
        { "the earlier swimmer wins", { { 34.10f } }, { { 34.90f } }, false },
        { "a second swim-off after a tie", { { 34.50f }, { 34.40f } }, { { 34.50f }, { 34.30f } },
            true },
        { "a disqualified swim-off loses", { { 34.00f, true } }, { { 34.90f } }, true },
        { "not swum yet", { { 0 } }, { { 0 } }, false },
        { "a dive-off", { { 250.0f } }, { { 260.0f } }, true, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int event = addEvent(true);
        if (c.diving)
            db->exec(
                QStringLiteral("UPDATE Events SET strokeKey = 8 WHERE EventKey = ?"), { event });
        // Seven clear finalists, then the two tied for the eighth place.
        const QList<Swim> ahead
            = c.diving ? prelims(event, 7, 300.0f, -5.0f) : prelims(event, 7, 30.0f, 0.25f);
        // Both tied swimmers get the same prelim result, and their swim-off rows carry it as
        // PrelimSeed.
        const float tie = c.diving ? 200.0f : 33.00f;
        const Swim first = addQualifier(event, racetype::Prelim, tie);
        const Swim second = addQualifier(event, racetype::Prelim, tie);
        for (const auto &[swim, swimOffs] :
            { std::pair { first, c.madeFirst }, std::pair { second, c.madeSecond } }) {
            for (const SwimOff &o : swimOffs)
                addSwim(swim.entryKey, racetype::SwimOff, o.result, false, o.dq, tie);
        }
        seeding->seedLaterRound(event, Seeding::LaterRound::Finals, 1);
        // The seventh finalist takes the seventh lane of the order (1). The eighth place takes
        // lane 8 and the first alternate takes lane 11.
        expectSeat(roundSeat(ahead[6], racetype::Final), 1, 1);
        expectSeat(roundSeat(c.secondInTheFinal ? second : first, racetype::Final), 1, 8);
        expectSeat(roundSeat(c.secondInTheFinal ? first : second, racetype::Final), 1, 11);
    }
}

TEST_F(LaterRoundPlacementTest, AFailureLeavesTheRoundAsItWas)
{
    const int event = addEvent(true);
    const QList<Swim> swims = prelims(event, 3);
    seeding->seedLaterRound(event, Seeding::LaterRound::Finals, 1);
    const int before = targetRows(swims[0].entryKey, racetype::Final)[0];
    // The trigger makes any update of a seat row fail, so the second seeding fails partway
    // through.
    db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Seeding "
                            "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    // The failure must surface as DbError, and the final row and its seat at heat 1, lane 4 must
    // be exactly as the first seeding left them.
    EXPECT_THROW(seeding->seedLaterRound(event, Seeding::LaterRound::Finals, 1), DbError);
    EXPECT_EQ(targetRows(swims[0].entryKey, racetype::Final), QList<int> { before });
    expectSeat(seatOf(before), 1, 4);
}
