#include "support/TestMeetDb.h"

#include "entries/Entry.h"
#include "entries/RESULTS.h"
#include "entries/Swimmers.h"
#include "entries/team.h"
#include "foundation/racetype.h"

#include <functional>

namespace {

const QDate NoBirthday(1899, 12, 30);

class EntryTest : public TestMeetDb
{
protected:
    void SetUp() override
    {
        TestMeetDb::SetUp();
        team clubs;
        clubs.setDB(db());
        const int club = clubs.AddTeam(QStringLiteral("AAA"), QStringLiteral("Alpha"), {}, {});
        Swimmers swimmers;
        swimmers.setDB(db());
        QString sex = QStringLiteral("F");
        kid = swimmers.AddSwimmer(QStringLiteral("Ann"), {}, QStringLiteral("Lee"), {}, 12,
            NoBirthday, sex, {}, club, { .attached = true });
        entries.setDB(db());
    }
    QVariant resultField(int resultKey, const char *field)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM Results WHERE ResultKey = ?")
                               .arg(QString::fromLatin1(field)),
            { resultKey });
    }
    // Rows that belong to the entry: its Results rows and what hangs on them.
    int rowsOfEntry(int entryKey)
    {
        int n
            = count(QStringLiteral("SELECT COUNT(*) FROM Entry WHERE Entrykey = ?"), { entryKey });
        n += count(QStringLiteral("SELECT COUNT(*) FROM Results WHERE Entrykey = ?"), { entryKey });
        for (const char *table : { "Seeding", "Splits", "RelayNames" })
            n += count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ResultKey NOT IN "
                                      "(SELECT ResultKey FROM Results)")
                           .arg(QString::fromLatin1(table)));
        return n;
    }

    Entry entries;
    int kid = 0;
};

TEST_F(EntryTest, FirstSwimHasTheRaceTypeOfTheEventAndASeedingRow)
{
    const struct
    {
        bool finals;
        int raceType;
    } cases[] = { { true, 2 }, { false, 1 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.finals ? "finals" : "timed final");
        const int event = addEvent(1, c.finals);
        const int resultKey = entries.AddSwimmer(kid, event, 2, 65.32f, 0, 0);
        EXPECT_EQ(resultField(resultKey, "raceType").toInt(), c.raceType);
        EXPECT_EQ(resultField(resultKey, "Result").toFloat(), 10000.0f);
        EXPECT_EQ(resultField(resultKey, "Backup").toFloat(), 10000.0f);
        EXPECT_EQ(resultField(resultKey, "Scratch").toInt(), 0);
        EXPECT_EQ(resultField(resultKey, "DQ").toInt(), 0);
        EXPECT_EQ(resultField(resultKey, "CourseKey").toInt(), 2);
        // The result key belongs to the new entry.
        const int entryKey = resultField(resultKey, "Entrykey").toInt();
        EXPECT_EQ(entryKey, entries.lastEntryKey());
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT EventKey FROM Entry WHERE Entrykey = ?"),
                          { entryKey })
                      .toInt(),
            event);
        EXPECT_FLOAT_EQ(db().scalar(QStringLiteral("SELECT SeedTime FROM Entry WHERE Entrykey = ?"),
                                { entryKey })
                            .toFloat(),
            65.32f);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Seeding WHERE ResultKey = ? "
                                       "AND Heat = 0 AND Lane = 0"),
                      { resultKey }),
            1);
    }
    // The "Add unentered swimmer" dialog gives a heat and lane.
    const int seeded = entries.AddSwimmer(kid, addEvent(), 1, 70.0f, 3, 5);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Seeding WHERE ResultKey = ? AND Heat = 3 "
                                   "AND Lane = 5"),
                  { seeded }),
        1);
}

// Inside one transaction (a bulk load) the first swims' race type is read once per event. A
// change to the event in between, written by a statement or through a cursor, taken back by a
// savepoint rollback, or its deletion, must still give the entries after it the race type the
// event has then.
TEST_F(EntryTest, RaceTypeFollowsTheEventWithinOneTransaction)
{
    const int event = addEvent(1, false);
    auto setFinal = [&](bool final) {
        db().exec(
            QStringLiteral("UPDATE Events SET Final = ? WHERE EventKey = ?"), { final, event });
    };
    const struct
    {
        const char *what;
        std::function<void()> change;
        int raceType;
    } steps[] = {
        { "as added", [] {}, racetype::TimedFinal },
        { "Final set by a statement", [&] { setFinal(true); }, racetype::Prelim },
        { "nothing changed", [] {}, racetype::Prelim },
        { "Final cleared through a cursor",
            [&] {
                Recordset rs = Recordset::openTable(db(), QStringLiteral("Events"));
                rs.edit();
                rs.setValue(QStringLiteral("Final"), false);
                rs.update();
            },
            racetype::TimedFinal },
        { "Final set in a savepoint that is taken back",
            [&] {
                Transaction inner(db());
                setFinal(true);
                EXPECT_EQ(
                    resultField(entries.AddSwimmer(kid, event, 1, 60.0f, 0, 0), "raceType").toInt(),
                    racetype::Prelim);
            },
            racetype::TimedFinal },
        { "Final set again", [&] { setFinal(true); }, racetype::Prelim },
        { "the event deleted",
            [&] { db().exec(QStringLiteral("DELETE FROM Events WHERE EventKey = ?"), { event }); },
            racetype::TimedFinal },
    };
    Transaction tx(db());
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(resultField(entries.AddSwimmer(kid, event, 1, 60.0f, 0, 0), "raceType").toInt(),
            step.raceType);
    }
    EXPECT_EQ(resultField(entries.AddSwimmer(kid, 0, 1, 60.0f, 0, 0), "raceType").toInt(), 0);
    tx.commit();
}

// All or nothing: when the seeding row cannot be written, neither the entry nor its first
// swim stays behind.
TEST_F(EntryTest, AddSwimmerWritesNothingWhenAPartFails)
{
    const int event = addEvent();
    db().execScript(QStringLiteral("CREATE TRIGGER noSeed BEFORE INSERT ON Seeding "
                                   "BEGIN SELECT RAISE(ABORT, 'no seeding'); END"));
    EXPECT_THROW(entries.AddSwimmer(kid, event, 1, 60.0f, 0, 0), DbError);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Entry")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Results")), 0);
}

// Inside a caller's transaction (an import of a club's file) a failed entry must not leave its
// entry row or first swim behind when the caller goes on and commits the rest.
TEST_F(EntryTest, FailedEntryInsideACallersTransactionLeavesNothing)
{
    const int event = addEvent();
    const struct
    {
        const char *table;
    } failing[] = { { "Seeding" }, { "Results" } };
    for (const auto &f : failing) {
        SCOPED_TRACE(f.table);
        db().exec(QStringLiteral("DELETE FROM Entry"));
        db().exec(QStringLiteral("DELETE FROM Results"));
        db().execScript(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 WHEN "
                                       "(SELECT COUNT(*) FROM Entry) > 1 BEGIN "
                                       "SELECT RAISE(ABORT, 'refused'); END")
                            .arg(QString::fromLatin1(f.table)));
        {
            Transaction tx(db());
            const int kept = entries.AddSwimmer(kid, event, 1, 60.0f, 0, 0);
            EXPECT_THROW(entries.AddSwimmer(kid, event, 1, 61.0f, 0, 0), DbError);
            tx.commit();
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Entry")), 1);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Results")), 1);
            EXPECT_EQ(
                count(QStringLiteral("SELECT COUNT(*) FROM Seeding WHERE ResultKey = ?"), { kept }),
                1);
        }
        db().execScript(QStringLiteral("DROP TRIGGER refuse"));
    }
}

// Deleting an entry removes every swim of it (prelim, final, swim-off) with their Seeding,
// Splits and relay legs, so no row is left that belongs to nothing; the other entry of the
// event stays whole.
TEST_F(EntryTest, DeleteRemovesEverySwimAndWhatHangsOnIt)
{
    const int event = addEvent(6, true);
    const int prelim = entries.AddSwimmer(kid, event, 1, 120.0f, 0, 0);
    const int entryKey = entries.lastEntryKey();
    const int keep = entries.AddSwimmer(kid, addEvent(), 1, 60.0f, 0, 0);
    RESULTS results;
    results.setDB(db());
    for (int race : { 3, 4 }) {
        const int later = results.addRecord(race, entryKey, 119.0f, 1);
        db().exec(QStringLiteral("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, 1, 4)"),
            { later });
        db().exec(
            QStringLiteral("INSERT INTO Splits (ResultKey, Time, Sequence) VALUES (?, 30, 1)"),
            { later });
        db().exec(QStringLiteral("INSERT INTO RelayNames (ResultKey, SwimmerKey, \"Order\") "
                                 "VALUES (?, ?, 1)"),
            { later, kid });
    }
    db().exec(QStringLiteral("INSERT INTO Splits (ResultKey, Time, Sequence) VALUES (?, 30, 1)"),
        { prelim });

    entries.deleteEntry(kid, event);
    EXPECT_EQ(rowsOfEntry(entryKey), 0);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM Seeding WHERE ResultKey = ?"), { keep }), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Results")), 1);

    // No entry of that swimmer and event any more: nothing happens.
    entries.deleteEntry(kid, event);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Entry")), 1);
}

TEST_F(EntryTest, DeleteTakesTheEntryWithTheLowerSeedTime)
{
    const int event = addEvent();
    entries.AddSwimmer(kid, event, 1, 70.0f, 0, 0);
    const int slower = entries.lastEntryKey();
    entries.AddSwimmer(kid, event, 1, 60.0f, 0, 0);
    entries.deleteEntry(kid, event);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Entrykey FROM Entry")).toInt(), slower);
}

TEST_F(EntryTest, MissingUnofficialIsAddedOnce)
{
    db().execScript(QStringLiteral("ALTER TABLE Entry DROP COLUMN Unofficial"));
    db().schemaChanged();
    ASSERT_FALSE(db().fieldExists(QStringLiteral("Entry"), QStringLiteral("Unofficial")));
    Entry older;
    older.setDB(db());
    EXPECT_TRUE(db().fieldExists(QStringLiteral("Entry"), QStringLiteral("Unofficial")));
    // The upgrade step that follows finds it there and leaves the table alone.
    older.update653();
    older.closeRecs();
    older.closeRecs();
    EXPECT_TRUE(db().fieldExists(QStringLiteral("Entry"), QStringLiteral("Unofficial")));
}

} // namespace
