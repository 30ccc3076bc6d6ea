/*
 * Tests the model behind the results tab by building a fresh meet file for each case and writing
 * its Teams, Swimmer, Entry, Results and Seeding rows directly. A SwimEvent cursor then reads one
 * event, and RaceResults takes the event's heats from that cursor. The tests then read grid cells,
 * type or set times and flags, and save them back to the database. The fixture's database, cursor
 * and RaceResults are shared by every helper. Rows must be written and lane counts set before
 * load(), because load() reads what the database and settings hold at that moment.
 */
#include "mainwindow/RaceResults.h"

#include "foundation/SetupData.h"
#include "foundation/racetype.h"
#include "meet/SwimEvent.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "seeding/Seeding.h"
#include "support/MeetFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A meet whose rows are written one by one, with exactly the heats, lanes, times and race
// types a case needs; the heats are loaded through the main window's cursor, as the results
// tab loads them.
class RaceResultsTest : public ::testing::Test
{
protected:
    // Every case starts on its own meet with ordinary keys; a case that needs large keys reopens
    // one.
    void SetUp() override { openMeet(0); }

    // Releases results and cursor before db, since both were bound to *db through setDB. Each call
    // opens a new file because ++meets advances the name (m1.sqlite, then m2.sqlite), so a
    // reopened meet never reuses the earlier file.
    void openMeet(int keysAbove)
    {
        results.reset();
        cursor.reset();
        db.reset();
        const QString path = dir.filePath(QStringLiteral("m%1.sqlite").arg(++meets));
        db = MeetFixture::createMeet(path);
        // The lane counts are settings of the open meet's folder.
        SetupData().setDataPath(path);
        // With keysAbove 40000, the rows inserted afterwards get keys above 40000, as
        // KeysAboveSixteenBits asserts.
        if (keysAbove > 0)
            MeetFixture::raiseKeys(*db, keysAbove);
        // Eight lanes seeded in an eight-lane pool is the default; cases that need a wider pool
        // call setLanes again before loading.
        setLanes(8, 8);
        db->exec(QStringLiteral("INSERT INTO Teams (TeamCode, TeamName) VALUES ('AAA', 'A')"));
        // Every swimmer added by addSwim joins this one team, whose code AAA appears in
        // notSaved().
        teamKey = int(db->lastInsertRowId());
        cursor = std::make_unique<SwimEvent>();
        cursor->setDB(*db);
        results = std::make_unique<RaceResults>();
        results->setDB(*db);
    }

    // The settings are written for the current data path, so they take effect only on the next
    // load(), as SplittingAHeatOfEightLanes shows.
    static void setLanes(int lanes, int totalLanes)
    {
        SetupData setup;
        setup.setLanes(lanes);
        setup.setTotalLanes(totalLanes);
    }

    // Final is written as -1 for an event with finals and 0 otherwise, the same -1 convention the
    // tests use for Scratch. All other event fields are fixed, so events differ only by key.
    int addEvent(bool finals = false)
    {
        db->exec(QStringLiteral("INSERT INTO Events (EventNumber, Sex, Minage, Maxage, Distance, "
                                "strokeKey, Final, Scoring) VALUES ('1', 'F', 0, 99, 100, 1, ?, "
                                "-1)"),
            { finals ? -1 : 0 });
        return int(db->lastInsertRowId());
    }

    // Keys of the three rows that one addSwim writes, kept so a case can check the stored rows
    // after a save.
    struct Swim
    {
        int swimmerKey = 0;
        int entryKey = 0;
        int resultKey = 0;
    };

    // A swimmer, the entry and its swim of the race type in heat and lane.
    Swim addSwim(int eventKey, int heat, int lane, float result = 0, int raceType = 1,
        const QString &name = QString())
    {
        Swim s;
        // Without a name, the last name records the seat: heat 1, lane 9 gives H1L9, which the
        // grid shows as "Kim H1L9".
        const QString last = name.isEmpty() ? QStringLiteral("H%1L%2").arg(heat).arg(lane) : name;
        db->exec(QStringLiteral("INSERT INTO Swimmer (Frname, Lname, Sex, TeamKey) VALUES "
                                "('Kim', ?, 'F', ?)"),
            { last, teamKey });
        s.swimmerKey = int(db->lastInsertRowId());
        db->exec(QStringLiteral("INSERT INTO Entry (SwimmerKey, EventKey, SeedTime, SeedCourse) "
                                "VALUES (?, ?, 100, 1)"),
            { s.swimmerKey, eventKey });
        s.entryKey = int(db->lastInsertRowId());
        // The entry's first swim; later rounds of the same entry are added with addRound.
        s.resultKey = addRound(s, raceType, heat, lane, result);
        return s;
    }

    // Writes one Results row and its Seeding row for an existing entry, so one entry can hold
    // several rounds, for example a first swim and a final. Backup, Scratch and DQ start at 0, and
    // Result defaults to 0.
    int addRound(const Swim &s, int raceType, int heat, int lane, float result = 0)
    {
        db->exec(QStringLiteral("INSERT INTO Results (Entrykey, Result, Backup, Scratch, DQ, "
                                "CourseKey, raceType) VALUES (?, ?, 0, 0, 0, 1, ?)"),
            { s.entryKey, result, raceType });
        const int key = int(db->lastInsertRowId());
        db->exec(QStringLiteral("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, ?, ?)"),
            { key, heat, lane });
        return key;
    }

    // The same RaceResults is reloaded several times within one case, so it is cleared before it
    // receives the cursor's freshly read heats.
    void load(int eventKey, SwimEvent::Mode mode = SwimEvent::ESeeding)
    {
        cursor->getEvent(eventKey, mode);
        results->clear();
        results->setSwmrEvents(*cursor);
    }

    // Runs a query with one bound key and returns its single value, used to read stored rows after
    // a save.
    QVariant stored(const char *sql, int key) { return db->scalar(QLatin1String(sql), { key }); }
    float resultOf(int key)
    {
        return stored("SELECT Result FROM Results WHERE ResultKey = ?", key).toFloat();
    }

    // The temporary folder holds every meet file opened in the case.
    QTemporaryDir dir;
    int meets = 0;
    int teamKey = 0;
    std::unique_ptr<Database> db;
    std::unique_ptr<SwimEvent> cursor;
    std::unique_ptr<RaceResults> results;
};

} // namespace

// Sets up a pool of ten lanes seeded on eight. Heat 2 has no swims, heat 3 has two swims in lane
// 1, and there are swims in lane 11 and heat 0. Each heat present is expected to hold ten lanes,
// and the extra swims are expected to vanish.
TEST_F(RaceResultsTest, LoadingGivesEveryHeatItsLanesAndDropsWhatHasNoLane)
{
    setLanes(8, 10);
    const int event = addEvent();
    addSwim(event, 1, 3);
    const Swim lane9 = addSwim(event, 1, 9);
    addSwim(event, 1, 10);
    addSwim(event, 3, 1);
    const Swim second = addSwim(event, 3, 1, 0, 1, QStringLiteral("Twice"));
    addSwim(event, 3, 4);
    addSwim(event, 3, 11, 0, 1, QStringLiteral("Alternate"));
    addSwim(event, 0, 0, 0, 1, QStringLiteral("Unseeded"));
    load(event);

    // The count follows the highest heat number, 3; the empty heat 2 in between is still present.
    EXPECT_EQ(results->maxHeats(), 3);
    for (int heat = 1; heat <= 3; ++heat) {
        SCOPED_TRACE(heat);
        ASSERT_NE(results->getHeat(heat), nullptr);
        EXPECT_EQ(results->getHeat(heat)->size(), 10);
    }
    EXPECT_EQ(results->getHeat(4), nullptr);
    for (const KidRace &kid : *results->getHeat(2))
        EXPECT_EQ(kid.resultKey(), 0);
    // Rows 8 and 9 of a ten-lane pool seeded on eight lanes show lanes 9 and 10.
    EXPECT_EQ(results->cellValue(8, 1).toString(), QStringLiteral("Kim H1L9"));
    EXPECT_EQ(results->cellValue(9, 1).toString(), QStringLiteral("Kim H1L10"));
    // Column 0 gives the lane number, which is the row plus one, while getResultKey below takes a
    // lane: lane 9 is row 8.
    EXPECT_EQ(results->cellValue(8, 0).toInt(), 9);
    EXPECT_EQ(results->getResultKey(9), lane9.resultKey);

    // setHeat selects the heat whose lanes cellValue reads.
    results->setHeat(3);
    EXPECT_EQ(results->cellValue(0, 1).toString(), QStringLiteral("Kim H3L1"));
    EXPECT_EQ(results->cellValue(3, 1).toString(), QStringLiteral("Kim H3L4"));
    QStringList names;
    for (const HeatList &heat :
        { *results->getHeat(1), *results->getHeat(2), *results->getHeat(3) }) {
        for (const KidRace &kid : heat)
            names << kid.Name();
    }
    EXPECT_FALSE(names.contains(QStringLiteral("Kim Twice")));
    EXPECT_FALSE(names.contains(QStringLiteral("Kim Alternate")));
    EXPECT_FALSE(names.contains(QStringLiteral("Kim Unseeded")));

    // The row that was not loaded is not saved either: its heat and lane stay.
    results->saveAllTimes(false, false);
    EXPECT_EQ(
        stored("SELECT Result FROM Results WHERE ResultKey = ?", second.resultKey).toFloat(), 0.0f);
}

// Columns 3 to 7 show the result, DQ, scratch, backup and a warning. Scratch outranks DQ in the
// result text. A backup 0.32 away from the time gets "?", while one 0.10 away does not. A backup
// of 10000 shows as NT.
TEST_F(RaceResultsTest, CellsShowTimesFlagsAndTheBackupWarning)
{
    const int event = addEvent();
    for (int lane = 1; lane <= 7; ++lane)
        addSwim(event, 1, lane);
    load(event);
    // Edits a copy of heat 1 and hands it back through putHeat, so the grid shows the edited
    // lanes.
    HeatList heat = *results->getHeat(1);
    heat[1].setDQ(true);
    heat[1].setSCRATCH(true);
    heat[2].setDQ(true);
    heat[3].setTime(105.32f);
    heat[3].setBACKUP(105.00f);
    heat[4].setTime(105.32f);
    heat[4].setBACKUP(105.10f);
    heat[5].setTime(105.32f);
    heat[5].setBACKUP(10000);
    heat[6].setTime(105.32f);
    results->putHeat(heat, 1);

    struct Case
    {
        int row;
        const char *result;
        const char *dq;
        const char *scr;
        const char *backup;
        const char *warn;
    } cases[] = {
        { 0, "NT", " ", " ", "NT", " " }, { 1, "Scratch", "X", "X", "NT", " " },
        { 2, "DQ", "X", " ", "NT", " " }, { 3, "1:05.32", " ", " ", "1:05.00", "?" },
        { 4, "1:05.32", " ", " ", "1:05.10", " " }, { 5, "1:05.32", " ", " ", "NT", " " },
        { 6, "1:05.32", " ", " ", "NT", " " }, { 7, "", " ", " ", "NT", " " }, // an empty lane
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(results->cellValue(c.row, 3).toString(), QLatin1String(c.result));
        EXPECT_EQ(results->cellValue(c.row, 4).toString(), QLatin1String(c.dq));
        EXPECT_EQ(results->cellValue(c.row, 5).toString(), QLatin1String(c.scr));
        EXPECT_EQ(results->cellValue(c.row, 6).toString(), QLatin1String(c.backup));
        EXPECT_EQ(results->cellValue(c.row, 7).toString(), QLatin1String(c.warn));
    }
}

// writeData and setUnoff address rows, while SaveTimes and getResultKey address lanes. Lane 2 is
// row 1, so each call here touches swimmer b, and setDQ(0) in heat 2 touches c.
TEST_F(RaceResultsTest, SavingWritesEveryLaneAndNoTimeAsTenThousand)
{
    const int event = addEvent();
    const Swim a = addSwim(event, 1, 1);
    const Swim b = addSwim(event, 1, 2);
    const Swim c = addSwim(event, 2, 1);
    load(event);

    EXPECT_EQ(results->cellValue(0, 3).toString(), QStringLiteral("NT"));
    EXPECT_EQ(results->writeData(1, 3, QStringLiteral("1:01.50")), RaceResults::Written::Stored);
    results->setUnoff(1, true);
    results->SaveTimes(2, 61.5f, 61.4f, { 30.1f, 61.5f });
    results->setHeat(2);
    results->setDQ(0, true);
    // The save reports false because a has neither a time nor a flag, yet it still writes every
    // lane.
    EXPECT_FALSE(results->saveAllTimes(false, false)) << "lane 1 of heat 1 has no time";
    // A lane left without a time is stored as 10000, the same value that displays as NT.
    EXPECT_EQ(resultOf(a.resultKey), 10000.0f);
    EXPECT_EQ(resultOf(b.resultKey), 61.5f);
    EXPECT_EQ(
        stored("SELECT Backup FROM Results WHERE ResultKey = ?", b.resultKey).toFloat(), 61.4f);
    // Row 1 of heat 1 is b's lane.
    EXPECT_TRUE(stored("SELECT Unofficial FROM Entry WHERE Entrykey = ?", b.entryKey).toBool());
    EXPECT_FALSE(stored("SELECT Unofficial FROM Entry WHERE Entrykey = ?", a.entryKey).toBool());
    EXPECT_TRUE(stored("SELECT DQ FROM Results WHERE ResultKey = ?", c.resultKey).toBool());
    EXPECT_EQ(stored("SELECT COUNT(*) FROM Splits WHERE ResultKey = ?", b.resultKey).toInt(), 2);

    // Once every swimmer without a time is disqualified or scratched, the save is complete.
    results->setHeat(1);
    // Scratching a, the only lane without a time, lets the save report success.
    results->setScratch(0, true);
    EXPECT_TRUE(results->saveAllTimes(false, false));
}

// Only lane 1 has a swimmer. Lane 2 is within the eight lanes but empty, and lanes 0, 9 and 50 lie
// outside the heat. Writes to any of them must leave the heat unchanged.
TEST_F(RaceResultsTest, LaneOperationsOutsideTheHeatChangeNothing)
{
    const int event = addEvent();
    addSwim(event, 1, 1, 70);
    load(event);
    const HeatList before = *results->getHeat(1);
    for (int lane : { 0, 2, 9, 50 }) {
        SCOPED_TRACE(lane);
        results->SaveTimes(lane, 61, 61, { 30 });
        results->saveNewTime(lane, 61, 61);
        EXPECT_EQ(results->getResultKey(lane), 0);
        // For lanes outside 1 to 8, the getters answer 10000 rather than reading a lane.
        if (lane == 0 || lane > 8) {
            EXPECT_EQ(results->getTime(lane), 10000.0f);
            EXPECT_EQ(results->getBackup(lane), 10000.0f);
        }
    }
    for (int i = 0; i < before.size(); ++i) {
        EXPECT_EQ(results->getHeat(1)->at(i).Time(), before.at(i).Time());
        EXPECT_TRUE(results->getHeat(1)->at(i).splits().isEmpty());
    }
    // The event has only heat 1, so heat 2 has no lanes: the time written there is not kept and
    // the grid shows nothing.
    results->setHeat(2);
    results->saveNewTime(1, 61, 61);
    EXPECT_EQ(results->getTime(1), 10000.0f);
    EXPECT_EQ(results->cellValue(0, 1).toString(), QString());
}

// With no heats, maxHeats is 0, nextHeat gives 1 and prevHeat gives 0. The grid has only
// TotalLanes rows, 0 to 7, so row 8 is invalid.
TEST_F(RaceResultsTest, HeatsStepRoundAndAnEventWithoutHeatsStaysEmpty)
{
    const int empty = addEvent();
    load(empty);
    EXPECT_EQ(results->maxHeats(), 0);
    EXPECT_EQ(results->nextHeat(), 1);
    EXPECT_EQ(results->prevHeat(), 0);
    EXPECT_EQ(results->cellValue(0, 1).toString(), QString());
    EXPECT_FALSE(results->cellValue(8, 1).isValid()) << "beyond TotalLanes";

    const int event = addEvent();
    addSwim(event, 1, 1);
    addSwim(event, 3, 1);
    // Heats 1 and 3 give three heats, and stepping wraps at both ends: from 3, nextHeat goes to 1,
    // and from 1, prevHeat goes to 3.
    load(event);
    EXPECT_EQ(results->nextHeat(), 2);
    EXPECT_EQ(results->nextHeat(), 3);
    EXPECT_EQ(results->nextHeat(), 1);
    EXPECT_EQ(results->prevHeat(), 3);
}

// Splitting the full heat 1 returns 3 here. It makes a new heat 1 of five entries: three empty
// ones, then the old lanes 1 and 8 in lanes 4 and 5. The rest becomes heat 2 with its first and
// last lanes empty, and the old heat 2 becomes heat 3.
TEST_F(RaceResultsTest, SplittingAHeatOfEightLanes)
{
    const int event = addEvent();
    for (int lane = 1; lane <= 8; ++lane)
        addSwim(event, 1, lane);
    addSwim(event, 2, 4);
    load(event);

    EXPECT_EQ(results->splitHeat(1), 3);
    const HeatList &added = *results->getHeat(1);
    ASSERT_EQ(added.size(), 5);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(added.at(i).resultKey(), 0);
    EXPECT_EQ(added.at(3).Name(), QStringLiteral("Kim H1L1"));
    EXPECT_EQ(added.at(3).lane(), 4);
    EXPECT_EQ(added.at(3).heat(), 1);
    EXPECT_EQ(added.at(4).Name(), QStringLiteral("Kim H1L8"));
    EXPECT_EQ(added.at(4).lane(), 5);
    // The grid shows the new heat with every lane numbered, also the three after its list.
    ASSERT_EQ(results->currentHeat(), 1);
    // All eight rows are numbered by the grid, but only rows 3 and 4 carry a name.
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(results->cellValue(row, 0).toInt(), row + 1) << row;
        EXPECT_TRUE(results->cellValue(row, 1).toString().isEmpty() == (row != 3 && row != 4))
            << row;
    }
    const HeatList &old = *results->getHeat(2);
    ASSERT_EQ(old.size(), 8);
    EXPECT_EQ(old.at(0).resultKey(), 0);
    EXPECT_EQ(old.at(7).resultKey(), 0);
    EXPECT_EQ(old.at(1).heat(), 2);
    EXPECT_EQ(results->getHeat(3)->at(3).heat(), 3);

    // A heat of another length than Lanes is not split.
    EXPECT_EQ(results->splitHeat(1), 0);
    setLanes(8, 10);
    load(event);
    EXPECT_EQ(results->splitHeat(1), 0);
    EXPECT_EQ(results->maxHeats(), 2);

    // Saved, the split heats hold the new numbers.
    setLanes(8, 8);
    load(event);
    results->splitHeat(1);
    // Writing the split back to the database makes the three heats survive a reload.
    results->saveAllTimes(false, false);
    load(event);
    EXPECT_EQ(results->maxHeats(), 3);
    EXPECT_EQ(results->getHeat(1)->at(3).Name(), QStringLiteral("Kim H1L1"));
}

// The girls' event has finals and is combined with the boys' event in group 1. Loading the girls'
// event therefore puts both swimmers in heat 1: the girl in lane 1 and the boy in lane 2.
TEST_F(RaceResultsTest, ACombinedGroupSavesEveryEventAndLaterRoundsOnlyTheirOwn)
{
    const int girls = addEvent(true);
    const int boys = addEvent();
    const Swim g = addSwim(girls, 1, 1);
    const Swim b = addSwim(boys, 1, 2);
    const int gFinal = addRound(g, racetype::Final, 1, 4);
    db->exec(QStringLiteral("INSERT INTO Combined (GroupNumber, eventKey) VALUES (1, ?), (1, ?)"),
        { girls, boys });
    load(girls);
    ASSERT_EQ(results->getResultKey(2), b.resultKey);
    results->saveNewTime(1, 31.0f, 0);
    results->saveNewTime(2, 32.0f, 0);
    EXPECT_TRUE(results->saveAllTimes(false, false));
    EXPECT_EQ(resultOf(g.resultKey), 31.0f);
    EXPECT_EQ(resultOf(b.resultKey), 32.0f);

    // The final of the girls' event holds 0 until its round is saved; then NT.
    load(girls, SwimEvent::FSeeding);
    // Under FSeeding, the girl's final sits in heat 1, lane 4, which is row 3. It shows NT while
    // its stored Result is still 0.
    EXPECT_EQ(results->cellValue(3, 3).toString(), QStringLiteral("NT"));
    EXPECT_EQ(resultOf(gFinal), 0.0f);
    // Saving with true as the first argument, after the FSeeding load, writes the final as 10000
    // and leaves her first swim at 31.
    EXPECT_FALSE(results->saveAllTimes(true, false));
    EXPECT_EQ(resultOf(gFinal), 10000.0f);
    EXPECT_EQ(resultOf(g.resultKey), 31.0f);

    // Seeding the first swims again leaves the final's row as saved.
    Seeding seeding;
    seeding.setDB(*db);
    seeding.seedEvent(girls, {});
    seeding.getEvent(girls, {});
    EXPECT_EQ(resultOf(gFinal), 10000.0f);
}

// Times are stored as minutes times 100 plus seconds: "1:02.10" becomes 102.10. A refused text
// leaves the previous time, 59.3, in place. "DQ" stores 20000 as the time.
TEST_F(RaceResultsTest, TypedTextsAndSwimsThatLeftTheRound)
{
    const int event = addEvent();
    const Swim a = addSwim(event, 1, 1, 70);
    const Swim b = addSwim(event, 1, 2, 71);
    addSwim(event, 1, 3, 72);
    load(event);

    struct Case
    {
        const char *text;
        RaceResults::Written written;
        float time;
    } cases[] = {
        { "59.3", RaceResults::Written::Stored, 59.3f },
        { "1:75", RaceResults::Written::Refused, 59.3f },
        { "65.3", RaceResults::Written::Refused, 59.3f },
        { "DQ", RaceResults::Written::Stored, 20000.0f },
        { "1:02.10", RaceResults::Written::Stored, 102.10f },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(results->writeData(0, 3, QLatin1String(c.text)), c.written);
        EXPECT_FLOAT_EQ(results->getTime(1), c.time);
    }
    // The name column does not accept typed text.
    EXPECT_EQ(results->writeData(0, 1, QStringLiteral("Renamed")), RaceResults::Written::Ignored);

    // b is scratched after the load; its typed time cannot be saved and is named.
    results->writeData(1, 3, QStringLiteral("1:00.00"));
    // b is scratched in the database after the load. The save then leaves b's stored 71 untouched
    // and lists b by name and team code.
    db->exec(
        QStringLiteral("UPDATE Results SET Scratch = -1 WHERE ResultKey = ?"), { b.resultKey });
    results->saveAllTimes(false, false);
    EXPECT_EQ(resultOf(a.resultKey), 102.10f);
    EXPECT_EQ(resultOf(b.resultKey), 71.0f);
    EXPECT_EQ(results->notSaved(), QStringList { QStringLiteral("Kim H1L2 (AAA)") });
}

// With heat 2 current, insertHeat first stores b's in-memory time of 59. It then moves b from heat
// 2 to heat 3 in the database, and a reload sees three heats.
TEST_F(RaceResultsTest, InsertingAHeatSavesMemoryAndRenumbersInOneGo)
{
    const int event = addEvent();
    const Swim a = addSwim(event, 1, 1);
    const Swim b = addSwim(event, 2, 1);
    load(event);
    results->setHeat(2);
    results->saveNewTime(1, 59.0f, 0);
    results->insertHeat(RaceResults::Round::FirstSwims);
    EXPECT_EQ(stored("SELECT Heat FROM Seeding WHERE ResultKey = ?", b.resultKey).toInt(), 3);
    EXPECT_EQ(resultOf(b.resultKey), 59.0f);
    load(event);
    EXPECT_EQ(results->maxHeats(), 3);
    // A save after the reload keeps the new heat numbers.
    results->saveAllTimes(false, false);
    EXPECT_EQ(stored("SELECT Heat FROM Seeding WHERE ResultKey = ?", b.resultKey).toInt(), 3);

    results->setHeat(2);
    // Deleting the empty heat 2 moves b back to heat 2 and leaves a in heat 1.
    results->deleteHeat(RaceResults::Round::FirstSwims);
    EXPECT_EQ(stored("SELECT Heat FROM Seeding WHERE ResultKey = ?", b.resultKey).toInt(), 2);
    EXPECT_EQ(stored("SELECT Heat FROM Seeding WHERE ResultKey = ?", a.resultKey).toInt(), 1);
}

// The trigger makes the update of b's row abort. The save throws DbError, and a's row keeps 70, so
// both lanes' updates are undone together.
TEST_F(RaceResultsTest, AFailedSaveLeavesTheEventAsItWas)
{
    const int event = addEvent();
    const Swim a = addSwim(event, 1, 1, 70);
    const Swim b = addSwim(event, 1, 2, 71);
    load(event);
    results->saveNewTime(1, 60.0f, 0);
    results->saveNewTime(2, 61.0f, 0);
    // The second lane's update fails inside the save.
    db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Results WHEN "
                            "NEW.ResultKey = %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                 .arg(b.resultKey));
    EXPECT_THROW(results->saveAllTimes(false, false), DbError);
    EXPECT_EQ(resultOf(a.resultKey), 70.0f);
    EXPECT_EQ(resultOf(b.resultKey), 71.0f);
}

// Keys above 40000 exceed the signed 16-bit maximum of 32767. The result key, the swimmer key in
// changeHeat and the saved lane must all survive such keys.
TEST_F(RaceResultsTest, KeysAboveSixteenBits)
{
    openMeet(40000);
    const int event = addEvent();
    const Swim a = addSwim(event, 1, 1);
    ASSERT_GT(a.resultKey, 40000);
    load(event);
    EXPECT_EQ(results->getResultKey(1), a.resultKey);
    results->saveNewTime(1, 58.0f, 0);
    // Moves swimmer a to lane 6 of heat 1, and the save stores that lane in Seeding.
    results->changeHeat(a.swimmerKey, 1, 6);
    EXPECT_TRUE(results->saveAllTimes(false, false));
    EXPECT_EQ(resultOf(a.resultKey), 58.0f);
    EXPECT_EQ(stored("SELECT Lane FROM Seeding WHERE ResultKey = ?", a.resultKey).toInt(), 6);
}
