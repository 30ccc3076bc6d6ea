#include "SeedingDb.h"

#include "meet/Meet.h"
#include "platform/db/DbError.h"
#include "seeding/tmpSeed.h"

#include <QMap>

#include <tuple>

namespace {

QStringList lastNames(Recordset rows)
{
    QStringList names;
    for (; !rows.eof(); rows.moveNext())
        names << rows.getText(QStringLiteral("Lname"));
    return names;
}

} // namespace

// The seed order: the meet's course first, then the other two in the meet's order, by seed
// time within a course (no conversion between courses), and every bonus entry last.
TEST_F(SeedingDb, SeedOrderByCourseAndBonus)
{
    struct Case
    {
        int meetCourse;
        QStringList expected;
    };
    // Entries: name, seed time, seed course, bonus.
    struct Row
    {
        const char *name;
        float time;
        int course;
        bool bonus;
    };
    const Row rows[] = {
        { "Yd30", 30.0f, 1, false },
        { "YdNT", 10000.0f, 1, false },
        { "Lc25", 25.0f, 2, false },
        { "Sc27", 27.0f, 3, false },
        { "Yd28Bonus", 28.0f, 1, true },
        { "Lc20Bonus", 20.0f, 2, true },
        { "Yd29", 29.0f, 1, false },
        { "Sc0", 0.0f, 3, false },
    };
    const Case cases[] = {
        { 1, { "Yd29", "Yd30", "YdNT", "Lc25", "Sc0", "Sc27", "Yd28Bonus", "Lc20Bonus" } },
        { 2, { "Lc25", "Sc0", "Sc27", "Yd29", "Yd30", "YdNT", "Lc20Bonus", "Yd28Bonus" } },
        { 3, { "Sc0", "Sc27", "Lc25", "Yd29", "Yd30", "YdNT", "Lc20Bonus", "Yd28Bonus" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.meetCourse);
        openMeet(c.meetCourse);
        const int club = addTeam(QStringLiteral("AAA"));
        const int event = addEvent();
        for (const Row &r : rows)
            addEntry(addSwimmer(QStringLiteral("X"), QString::fromLatin1(r.name), club), event,
                r.time, r.course, r.bonus);
        EXPECT_EQ(lastNames(seeding->getEvent(event, {})), c.expected);
    }
}

// The meet's course is read at every seeding: one Seeding object kept across changes of the
// meet's set-up (as the seed dialog keeps its own) follows each change, whether the change
// comes through another Meet object or straight into the row; and a meet without its row is
// refused, leaving the seeding as it was.
TEST_F(SeedingDb, EverySeedingReadsTheMeetsCourseAfresh)
{
    const int event = addEvent();
    for (const auto &[name, time, course] : { std::tuple("Yd30", 30.0f, 1),
             std::tuple("Lc25", 25.0f, 2), std::tuple("Sc27", 27.0f, 3) })
        addEntry(addSwimmer(QStringLiteral("X"), QString::fromLatin1(name),
                     addTeam(QStringLiteral("AAA"))),
            event, time, course);
    struct Case
    {
        int meetCourse;
        bool throughMeet;
        QStringList expected;
    };
    const Case cases[] = {
        { 2, true, { "Lc25", "Sc27", "Yd30" } },
        { 3, false, { "Sc27", "Lc25", "Yd30" } },
        { 1, true, { "Yd30", "Lc25", "Sc27" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.meetCourse);
        if (c.throughMeet) {
            Meet meet;
            meet.setDB(*db);
            meet.openTable();
            meet.setCoursekey(c.meetCourse);
        } else {
            db->exec(QStringLiteral("UPDATE Meet SET CourseKey = ?"), { c.meetCourse });
        }
        EXPECT_EQ(lastNames(seeding->showSeedOrder(event)), c.expected);
        seeding->seedEvent(event, {});
        EXPECT_EQ(lastNames(seeding->getEvent(event, {})), c.expected);
    }

    const QVariant seatsBefore
        = db->scalar(QStringLiteral("SELECT group_concat(SeedKey || '/' || Heat || '/' || Lane) "
                                    "FROM Seeding"));
    db->exec(QStringLiteral("DELETE FROM Meet"));
    EXPECT_THROW(seeding->seedEvent(event, {}), DbError);
    EXPECT_THROW(seeding->getEvent(event, {}), DbError);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(SeedKey || '/' || Heat || '/' || "
                                        "Lane) FROM Seeding")),
        seatsBefore);
}

// The yards example: A (yards 30.00), B (yards NT), C (LCM 25.00), D (yards 28.00, bonus)
// seed as A, B, C, D; 4 swimmers in 6 lanes swim in one heat, lanes 3, 4, 2, 5.
TEST_F(SeedingDb, YardsMeetExampleSeatsTheSeedOrder)
{
    const int event = addEvent();
    const Swim a = addSwimmerEntry(event, 30.0f, 1);
    const Swim b = addSwimmerEntry(event, 10000.0f, 1);
    const Swim c = addSwimmerEntry(event, 25.0f, 2);
    const Swim d = addSwimmerEntry(event, 28.0f, 1, true);
    seeding->getEvent(event, {});
    int expectedLane[] = { 3, 4, 2, 5 };
    int i = 0;
    for (const Swim &s : { a, b, c, d }) {
        SCOPED_TRACE(i);
        const Seat seat = seatOf(s.resultKey);
        EXPECT_EQ(seat.count, 1);
        EXPECT_EQ(seat.heat, 1);
        EXPECT_EQ(seat.lane, expectedLane[i++]);
    }
}

// Starting afresh: scratched swims lose their row and get none, every unscratched first swim
// gets one new row at heat 0 (nothing placed yet); the following getEvent places them all.
TEST_F(SeedingDb, SeedEventThenGetEventSeatsEveryUnscratchedSwimOnce)
{
    const int event = addEvent();
    QList<Swim> swims;
    for (int i = 0; i < 14; ++i)
        swims << addSwimmerEntry(event, 30.0f + i);
    const Swim scratched = addSwimmerEntry(event, 25.0f, 1, false, true);
    seeding->getEvent(event, {});
    QMap<int, int> oldSeedKeys;
    for (const Swim &s : swims)
        oldSeedKeys[s.resultKey] = db->scalar(QStringLiteral("SELECT SeedKey FROM Seeding WHERE "
                                                             "ResultKey = ?"),
                                         { s.resultKey })
                                       .toInt();

    seeding->seedEvent(event, {});
    EXPECT_EQ(seatOf(scratched.resultKey).count, 0);
    for (const Swim &s : swims) {
        const Seat seat = seatOf(s.resultKey);
        EXPECT_EQ(seat.count, 1);
        EXPECT_EQ(seat.heat, 0);
        EXPECT_EQ(seat.lane, 0);
    }

    Recordset order = seeding->getEvent(event, {});
    EXPECT_EQ(order.recordCount(), 14);
    QSet<QPair<int, int>> seats;
    for (const Swim &s : swims) {
        const Seat seat = seatOf(s.resultKey);
        EXPECT_EQ(seat.count, 1);
        EXPECT_GT(seat.heat, 0);
        EXPECT_GE(seat.lane, 1);
        EXPECT_LE(seat.lane, 6);
        seats.insert({ seat.heat, seat.lane });
        EXPECT_NE(db->scalar(QStringLiteral("SELECT SeedKey FROM Seeding WHERE ResultKey = ?"),
                        { s.resultKey })
                      .toInt(),
            oldSeedKeys.value(s.resultKey));
    }
    EXPECT_EQ(seats.size(), 14);
    // 14 swimmers: heat 3 holds the six fastest.
    EXPECT_EQ(seatOf(swims.first().resultKey).heat, 3);
    EXPECT_EQ(seatOf(swims.first().resultKey).lane, 3);
    EXPECT_EQ(seatOf(scratched.resultKey).count, 0);
}

// Swims without a Seeding row get one from the first getEvent (nothing placed); the second
// call places them. A scratched swim keeps the row it had, untouched.
TEST_F(SeedingDb, FirstGetEventMakesMissingRowsAndTheSecondPlacesThem)
{
    const int event = addEvent();
    const int club = addTeam(QStringLiteral("AAA"));
    QList<Swim> swims;
    for (int i = 0; i < 4; ++i)
        swims << addEntry(addSwimmer("A", QStringLiteral("N%1").arg(i), club), event, 30.0f + i, 1,
            false, false, 1, false);
    const Swim scratched = addEntry(addSwimmer("A", "Scr", club), event, 20.0f, 1, false, true);
    db->exec(QStringLiteral("UPDATE Seeding SET Heat = 7, Lane = 2 WHERE ResultKey = ?"),
        { scratched.resultKey });

    EXPECT_EQ(seeding->getEvent(event, {}).recordCount(), 0);
    for (const Swim &s : swims) {
        const Seat seat = seatOf(s.resultKey);
        EXPECT_EQ(seat.count, 1);
        EXPECT_EQ(seat.heat, 0);
    }
    EXPECT_EQ(seeding->getEvent(event, {}).recordCount(), 4);
    for (const Swim &s : swims)
        EXPECT_EQ(seatOf(s.resultKey).heat, 1);
    const Seat kept = seatOf(scratched.resultKey);
    EXPECT_EQ(kept.heat, 7);
    EXPECT_EQ(kept.lane, 2);
}

// A swim that lost its Seeding row while the others of the event have theirs gets one row
// and a seat in the same seeding; it never gets a second row.
TEST_F(SeedingDb, SwimMissingItsRowAmongSeededOnesIsSeatedAtOnce)
{
    const int event = addEvent();
    QList<Swim> swims;
    for (int i = 0; i < 5; ++i)
        swims << addSwimmerEntry(event, 30.0f + i);
    db->exec(QStringLiteral("DELETE FROM Seeding WHERE ResultKey = ?"), { swims[2].resultKey });
    seeding->getEvent(event, {});
    seeding->getEvent(event, {});
    for (const Swim &s : swims) {
        const Seat seat = seatOf(s.resultKey);
        EXPECT_EQ(seat.count, 1);
        EXPECT_EQ(seat.heat, 1);
    }
}

// A swim with a second Seeding row (older meets could get one when a seeding found nothing to
// order) is seated once: the extra row goes, instead of the swimmer taking two lanes and being
// listed twice on the heat sheet.
TEST_F(SeedingDb, SwimWithTwoSeedingRowsIsSeatedOnce)
{
    const int event = addEvent();
    QList<Swim> swims;
    for (int i = 0; i < 5; ++i)
        swims << addSwimmerEntry(event, 30.0f + i);
    seeding->addSeed(swims[1].resultKey, 0, 0);
    seeding->getEvent(event, {});
    QSet<QPair<int, int>> seats;
    for (const Swim &s : swims) {
        const Seat seat = seatOf(s.resultKey);
        EXPECT_EQ(seat.count, 1);
        EXPECT_EQ(seat.heat, 1);
        seats.insert({ seat.heat, seat.lane });
    }
    EXPECT_EQ(seats.size(), 5);
    Recordset listed = seeding->getRecord(event);
    int rows = 0;
    for (; !listed.eof(); listed.moveNext())
        ++rows;
    EXPECT_EQ(rows, 5);
}

// Not ordered: a swimmer whose club row is missing (no row is made for it either), and an
// entry whose seed course is not 1, 2 or 3 (it stays where it was).
TEST_F(SeedingDb, SwimsOutsideTheSeedOrderAreLeftAlone)
{
    const int event = addEvent();
    const Swim a = addSwimmerEntry(event, 30.0f);
    const Swim noClub
        = addEntry(addSwimmer("No", "Club", 999), event, 20.0f, 1, false, false, 1, false);
    const Swim oddCourse = addSwimmerEntry(event, 25.0f, 4);
    seeding->seedEvent(event, {});
    seeding->getEvent(event, {});
    EXPECT_EQ(seatOf(a.resultKey).heat, 1);
    EXPECT_EQ(seatOf(noClub.resultKey).count, 0);
    const Seat odd = seatOf(oddCourse.resultKey);
    EXPECT_EQ(odd.count, 1);
    EXPECT_EQ(odd.heat, 0);
    EXPECT_EQ(odd.lane, 0);
}

// Equal seed times go by entry key, so reseeding the same entries gives the same heats.
TEST_F(SeedingDb, EqualSeedTimesSeedTheSameWayEveryTime)
{
    const int event = addEvent();
    QList<Swim> swims;
    for (int i = 0; i < 9; ++i)
        swims << addSwimmerEntry(event, 30.0f);
    // Seeding rows made in another order than the entries.
    db->exec(QStringLiteral("DELETE FROM Seeding"));
    for (int i = swims.size() - 1; i >= 0; --i)
        seeding->addSeed(swims[i].resultKey, 0, 0);

    const Recordset first = seeding->getEvent(event, {});
    QStringList order = lastNames(first);
    QStringList byEntry;
    for (int i = 1; i <= 9; ++i)
        byEntry << QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(order, byEntry);

    QList<QPair<int, int>> seats;
    for (const Swim &s : swims)
        seats << qMakePair(seatOf(s.resultKey).heat, seatOf(s.resultKey).lane);
    seeding->seedEvent(event, {});
    seeding->getEvent(event, {});
    for (int i = 0; i < swims.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seatOf(swims[i].resultKey).heat, seats[i].first);
        EXPECT_EQ(seatOf(swims[i].resultKey).lane, seats[i].second);
    }
}

// A lane order that lists only four of six lanes would put the fifth and sixth swimmer of a
// heat in lane 0; the default order is used instead and the status text says so.
TEST_F(SeedingDb, IncompleteLaneOrderSeedsWithTheDefaultOrder)
{
    SetupData().setLaneOrder(QStringLiteral("3,4,2,5"));
    const int event = addEvent();
    QList<Swim> swims;
    for (int i = 0; i < 12; ++i)
        swims << addSwimmerEntry(event, 30.0f + i);
    seeding->getEvent(event, {});
    QSet<QPair<int, int>> seats;
    for (const Swim &s : swims) {
        const Seat seat = seatOf(s.resultKey);
        EXPECT_GE(seat.lane, 1);
        EXPECT_LE(seat.lane, 6);
        seats.insert({ seat.heat, seat.lane });
    }
    EXPECT_EQ(seats.size(), 12);
    EXPECT_EQ(seatOf(swims[4].resultKey).lane, 1);
    EXPECT_EQ(seatOf(swims[5].resultKey).lane, 6);
    EXPECT_FALSE(seeding->laneOrderNote().isEmpty());
    ASSERT_FALSE(prompter.statusTexts.isEmpty());
    EXPECT_TRUE(prompter.statusTexts.last().contains(QStringLiteral("3,4,2,5")));

    // The settings text is quoted as it stands.
    SetupData().setLaneOrder(QStringLiteral("3,%1"));
    seeding->getEvent(event, {});
    EXPECT_TRUE(seeding->laneOrderNote().startsWith(
        QStringLiteral("The lane order \"3,%1\" does not list every lane from 1 to 6 once")))
        << seeding->laneOrderNote().toStdString();

    SetupData().setLaneOrder(QStringLiteral("3,4,2,5,1,6"));
    seeding->getEvent(event, {});
    EXPECT_TRUE(seeding->laneOrderNote().isEmpty());
}

// A heat limit leaves the slowest outside: heat 0 or below in Seeding, marked Scratch in the
// seed-order rows only; the swimmer's Results row is not scratched.
TEST_F(SeedingDb, HeatLimitMarksTheRowsLeftOutside)
{
    const int event = addEvent();
    QList<Swim> swims;
    for (int i = 0; i < 15; ++i)
        swims << addSwimmerEntry(event, 30.0f + i);
    Recordset order = seeding->getEvent(event, { .fastestFirst = true, .heatLimit = 2 });
    int outside = 0;
    for (; !order.eof(); order.moveNext()) {
        const bool out = order.getInt(QStringLiteral("Heat")) <= 0;
        EXPECT_EQ(order.getBool(QStringLiteral("Scratch")), out);
        outside += out ? 1 : 0;
    }
    EXPECT_EQ(outside, 3);
    EXPECT_EQ(seatOf(swims.first().resultKey).heat, 1); // fastest heat first
    EXPECT_EQ(seatOf(swims[6].resultKey).heat, 2);
    EXPECT_EQ(seatOf(swims.last().resultKey).heat, 0);
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT COUNT(*) FROM Results WHERE Scratch <> 0")).toInt(), 0);
}

// Prelims of an event with finals are circle seeded by the dialog; the circle flag is what
// selects it here.
TEST_F(SeedingDb, CircleSeedingSpreadsTheFastestOverTheTopHeats)
{
    const int event = addEvent(true);
    QList<Swim> swims;
    for (int i = 0; i < 13; ++i)
        swims << addSwimmerEntry(event, 30.0f + i);
    seeding->getEvent(event, { .circle = true });
    const int heats[] = { 3, 2, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1, 3 };
    for (int i = 0; i < 13; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seatOf(swims[i].resultKey).heat, heats[i]);
    }
}

// Seeding is all or nothing: a failure part-way leaves the previous seeding, also when the
// event's rows were being deleted and made anew.
TEST_F(SeedingDb, FailedSeedingLeavesThePreviousSeeding)
{
    const int event = addEvent();
    QList<Swim> swims;
    for (int i = 0; i < 10; ++i)
        swims << addSwimmerEntry(event, 30.0f + i);
    seeding->getEvent(event, {});
    auto snapshot = [&] {
        QStringList rows;
        auto &stmt = db->prepare(
            QStringLiteral("SELECT SeedKey, ResultKey, Heat, Lane FROM Seeding ORDER BY SeedKey"));
        while (stmt.step())
            rows << QStringLiteral("%1/%2/%3/%4")
                        .arg(stmt.intValue(0))
                        .arg(stmt.intValue(1))
                        .arg(stmt.intValue(2))
                        .arg(stmt.intValue(3));
        stmt.reset();
        return rows;
    };
    const QStringList before = snapshot();

    // The engine refuses the last write of the reseeding (the slowest swimmer's new seat, heat 2
    // lane 5 with the fastest heat first), when nine seats are already written, and any new
    // Seeding row.
    db->execScript(QStringLiteral(
        "CREATE TRIGGER refuse_seat BEFORE UPDATE ON Seeding WHEN NEW.Heat = 2 AND NEW.Lane = 5 "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END;"
        "CREATE TRIGGER refuse_row BEFORE INSERT ON Seeding "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    EXPECT_THROW(seeding->getEvent(event, { .fastestFirst = true }), DbError);
    EXPECT_EQ(snapshot(), before);
    EXPECT_THROW(seeding->seedEvent(event, {}), DbError);
    EXPECT_EQ(snapshot(), before);
}

// deleteSeeding takes the rows of every race type of the event, and of no other event.
TEST_F(SeedingDb, DeleteSeedingTakesEveryRoundOfTheEvent)
{
    const int event = addEvent(true);
    const int other = addEvent();
    const Swim prelim = addSwimmerEntry(event, 30.0f);
    const Swim kept = addSwimmerEntry(other, 30.0f);
    for (int raceType : { 3, 4, 6 }) {
        db->exec(QStringLiteral("INSERT INTO Results (Entrykey, Result, Backup, Scratch, DQ, "
                                "CourseKey, raceType) VALUES (?, 0, 0, 0, 0, 1, ?)"),
            { prelim.entryKey, raceType });
        seeding->addSeed(int(db->lastInsertRowId()), 1, 4);
    }
    seeding->openTable();
    seeding->deleteSeeding(event);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Seeding")).toInt(), 1);
    EXPECT_EQ(seatOf(kept.resultKey).count, 1);
}

TEST_F(SeedingDb, GetSeedFindsTheSwimsRow)
{
    const int event = addEvent();
    const Swim a = addSwimmerEntry(event, 30.0f);
    seeding->getEvent(event, {});
    seeding->openTable();
    Recordset row = seeding->getSeed(a.resultKey);
    ASSERT_FALSE(row.noMatch());
    EXPECT_EQ(row.getInt(QStringLiteral("Lane")), 3);
    EXPECT_TRUE(seeding->getSeed(a.resultKey + 100).noMatch());
}

// Keys past 16 bits seed like any other.
TEST_F(SeedingDb, KeysAbove32767)
{
    MeetFixture::raiseKeys(*db, 70000);
    const int event = addEvent();
    QList<Swim> swims;
    for (int i = 0; i < 7; ++i)
        swims << addSwimmerEntry(event, 30.0f + i);
    ASSERT_GT(db->scalar(QStringLiteral("SELECT MIN(SeedKey) FROM Seeding")).toInt(), 32767);
    seeding->getEvent(event, {});
    EXPECT_EQ(seatOf(swims.first().resultKey).heat, 2);
    EXPECT_EQ(seatOf(swims.last().resultKey).heat, 1);
}

// The seed-order rows carry the key of their Seeding row: heats and lanes changed in them go
// back to the right swims, also with seed keys past 16 bits.
TEST_F(SeedingDb, SeedOrderRowsCopyBackToTheirSwims)
{
    MeetFixture::raiseKeys(*db, 40000);
    tmpSeed working;
    working.init(*db);
    const int event = addEvent();
    QList<Swim> swims;
    for (int i = 0; i < 3; ++i)
        swims << addSwimmerEntry(event, 30.0f + i);
    seeding->getEvent(event, {});

    Recordset rows = working.getSeeding();
    ASSERT_EQ(rows.absolutePosition(), 0);
    for (int heat = 7; !rows.eof(); rows.moveNext(), ++heat) {
        rows.edit();
        rows.setValue(QStringLiteral("Heat"), heat);
        rows.setValue(QStringLiteral("Lane"), 10 - heat);
        rows.update();
    }
    rows.close();
    working.copyTempSeeding();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Seat seat = seatOf(swims[i].resultKey);
        EXPECT_EQ(seat.count, 1);
        EXPECT_EQ(seat.heat, 7 + i);
        EXPECT_EQ(seat.lane, 3 - i);
    }
}

// The working table is emptied by setDB when it exists and made when it does not.
TEST_F(SeedingDb, SetDbEmptiesOrMakesTheWorkingTable)
{
    const int event = addEvent();
    addSwimmerEntry(event, 30.0f);
    seeding->getEvent(event, {});
    ASSERT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM tmpSeed")).toInt(), 1);
    Seeding second;
    second.setDB(*db);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM tmpSeed")).toInt(), 0);

    db->exec(QStringLiteral("DROP TABLE tmpSeed"));
    db->schemaChanged();
    second.setDB(*db);
    EXPECT_TRUE(db->tableExists(QStringLiteral("tmpSeed")));
}

// The straight fill of a caller's rows (the combined events dialog's query) writes Heat and
// Lane through a clone; the caller's cursor stays where it was.
TEST_F(SeedingDb, StraightSeedRecordFillsTheCallersRows)
{
    const int event = addEvent();
    QList<Swim> swims;
    for (int i = 0; i < 7; ++i)
        swims << addSwimmerEntry(event, 30.0f + i);
    Recordset rows = Recordset::openQuery(*db,
        QStringLiteral("SELECT Seeding.SeedKey, Seeding.Heat, Seeding.Lane, Entry.SeedTime "
                       "FROM (Entry INNER JOIN Results ON Entry.Entrykey = Results.Entrykey) "
                       "INNER JOIN Seeding ON Results.ResultKey = Seeding.ResultKey "
                       "WHERE Entry.EventKey = ? ORDER BY Entry.SeedTime"),
        { event });
    rows.moveNext();
    seeding->straight_seedRecord(rows, false);
    EXPECT_EQ(rows.absolutePosition(), 1);
    const QPair<int, int> expected[]
        = { { 2, 3 }, { 2, 4 }, { 2, 2 }, { 2, 5 }, { 1, 3 }, { 1, 4 }, { 1, 2 } };
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seatOf(swims[i].resultKey).heat, expected[i].first);
        EXPECT_EQ(seatOf(swims[i].resultKey).lane, expected[i].second);
    }
}
