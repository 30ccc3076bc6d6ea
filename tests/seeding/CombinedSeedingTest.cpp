// Combined groups: one pool, alternating sexes, the group recorded, the scoreboard files.

#include "SeedingDb.h"

#include <QDir>
#include <QFile>

namespace {

// Fixture for combined and alternating-sex seeding. Every swimmer joins one club, which is created
// on first use.
class CombinedSeedingTest : public SeedingDb
{
protected:
    // Sets the swimmer's sex and also writes the course onto the Results row, so the seeding sees
    // the course the entry was given.
    Swim swimmer(int event, const char *name, const char *sex, float seed, int course = 1)
    {
        if (clubKey == 0)
            clubKey = addTeam(QStringLiteral("CLB"));
        const int key = addSwimmer(QStringLiteral("Kid"), QString::fromLatin1(name), clubKey);
        db->exec(QStringLiteral("UPDATE Swimmer SET Sex = ? WHERE SwimmerKey = ?"),
            { QString::fromLatin1(sex), key });
        Swim s = addEntry(key, event, seed, course);
        db->exec(QStringLiteral("UPDATE Results SET CourseKey = ? WHERE ResultKey = ?"),
            { course, s.resultKey });
        return s;
    }

    // Counts the distinct group numbers in Combined, so a test can check that seeding again
    // replaced the old group.
    int groups()
    {
        return db->scalar(QStringLiteral("SELECT COUNT(DISTINCT GroupNumber) FROM Combined"))
            .toInt();
    }
};

} // namespace

TEST_F(CombinedSeedingTest, OnePoolYardsBeforeMetres)
{
    // The metres times are faster, but the yards swims still rank ahead of them.
    const int e1 = addEvent(), e2 = addEvent();
    QList<Swim> metres, yards;
    for (int i = 0; i < 5; ++i)
        metres << swimmer(e1, "M", "F", 20.0f + i, 2); // faster times, but metres
    for (int i = 0; i < 4; ++i)
        yards << swimmer(e2, "Y", "F", 30.0f + i, 1);
    EXPECT_FALSE(seeding->seedCombined({ e1 }, false)); // one pick: nothing
    EXPECT_EQ(seatOf(yards[0].resultKey).heat, 0);

    ASSERT_TRUE(seeding->seedCombined({ e1, e2 }, false));
    // Nine swims fill two heats of six lanes.
    EXPECT_EQ(seeding->lastCounts().heats, 2);
    // The fastest in the top heat, in lane order 3,4,2,5,1,6: yards first.
    EXPECT_EQ(seatOf(yards[0].resultKey).heat, 2);
    EXPECT_EQ(seatOf(yards[0].resultKey).lane, 3);
    EXPECT_EQ(seatOf(yards[3].resultKey).heat, 2);
    EXPECT_EQ(seatOf(metres[0].resultKey).heat, 2);
    // The slowest metres swim ends up in heat 1.
    EXPECT_EQ(seatOf(metres[4].resultKey).heat, 1);
    EXPECT_EQ(groups(), 1);
    // The combined record set holds all nine swims of both picks.
    EXPECT_EQ(seeding->combinedSeeding({ e1, e2 }).recordCount(), 9);
}

TEST_F(CombinedSeedingTest, InterleavedHeats)
{
    // Girls' heats count a and boys' heats count b. With 3 girls' heats and 2 boys' heats, the
    // girls take heats 1, 3, 5 and the boys 2, 4. Once the shorter side runs out, the heats left
    // over go in order to the longer side, for example 1 and 3 give girls 1 and boys 2, 3, 4.
    const struct
    {
        int a, b;
        QList<int> girls, boys;
    } cases[] = {
        { 3, 2, { 1, 3, 5 }, { 2, 4 } },
        { 1, 3, { 1 }, { 2, 3, 4 } },
        { 2, 2, { 1, 3 }, { 2, 4 } },
        { 2, 0, { 1, 2 }, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "," << c.b);
        for (int h = 1; h <= c.a; ++h)
            EXPECT_EQ(Seeding::interleavedHeat(h, true, c.a, c.b), c.girls[h - 1]);
        for (int h = 1; h <= c.b; ++h)
            EXPECT_EQ(Seeding::interleavedHeat(h, false, c.a, c.b), c.boys[h - 1]);
    }
}

TEST_F(CombinedSeedingTest, AlternatingSexesAndASwimOfNeither)
{
    const int girlsEvent = addEvent(), boysEvent = addEvent();
    QList<Swim> girls, boys;
    for (int i = 0; i < 13; ++i) // 3 heats of 6 lanes
        girls << swimmer(girlsEvent, "G", "F", 30.0f + i);
    for (int i = 0; i < 8; ++i) // 2 heats
        boys << swimmer(boysEvent, "B", "M", 30.0f + i);
    // Two swims of neither sex, seated before: one keeps its place, one is now in the way.
    const Swim keeps = swimmer(boysEvent, "Keeps", "N", 40);
    db->exec(QStringLiteral("UPDATE Seeding SET Heat = 9, Lane = 2 WHERE ResultKey = ?"),
        { keeps.resultKey });
    const Swim inTheWay = swimmer(boysEvent, "InTheWay", "N", 41);
    db->exec(QStringLiteral("UPDATE Seeding SET Heat = 5, Lane = 3 WHERE ResultKey = ?"),
        { inTheWay.resultKey });

    // Returns the names of the earlier-seated swims that had to be moved out of a lane the new
    // seeding needs.
    const QStringList moved = seeding->seedAlternatingSexes({ girlsEvent, boysEvent }, false);
    EXPECT_EQ(moved, QStringList { QStringLiteral("Kid InTheWay") });
    // Not fastest first: the fastest girls in heat 5, the fastest boys in heat 4.
    EXPECT_EQ(seatOf(girls[0].resultKey).heat, 5);
    EXPECT_EQ(seatOf(girls[0].resultKey).lane, 3);
    EXPECT_EQ(seatOf(boys[0].resultKey).heat, 4);
    EXPECT_EQ(seatOf(girls[12].resultKey).heat, 1);
    EXPECT_EQ(seatOf(boys[7].resultKey).heat, 2);
    // The swim at heat 9 lane 2 clashes with nothing and stays. The swim at heat 5 lane 3 sits
    // where the fastest girl goes, so it is unseated to heat 0 lane 0.
    EXPECT_EQ(seatOf(keeps.resultKey).heat, 9);
    EXPECT_EQ(seatOf(keeps.resultKey).lane, 2);
    EXPECT_EQ(seatOf(inTheWay.resultKey).heat, 0);
    EXPECT_EQ(seatOf(inTheWay.resultKey).lane, 0);
    // No two swims share a lane.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT Heat, Lane FROM Seeding "
                                        "WHERE Heat > 0 GROUP BY Heat, Lane HAVING COUNT(*) > 1)"))
                  .toInt(),
        0);
    // A new group replaces the old one.
    seeding->seedAlternatingSexes({ girlsEvent }, false);
    EXPECT_EQ(groups(), 1);
    // Girls alone fill three heats, so the fastest girl is now in heat 3.
    EXPECT_EQ(seatOf(girls[0].resultKey).heat, 3);
}

TEST_F(CombinedSeedingTest, OneScoreboardFilePerPickHoldingTheWholeGroup)
{
    // Two events are inserted with set keys 7 and 1234. Their numbers are '7' and '8', so the file
    // names show whether they come from the key.
    db->exec(QStringLiteral("INSERT INTO Events (EventKey, EventNumber, Sex, Minage, Maxage, "
                            "Distance, strokeKey, SeedCourseKey, Final, Scoring) VALUES "
                            "(7, '7', 'F', 0, 99, 50, 1, 1, 0, -1), "
                            "(1234, '8', 'M', 0, 99, 50, 1, 1, 0, -1)"));
    swimmer(7, "Seven", "F", 30);
    swimmer(1234, "Twelve", "M", 31);
    ASSERT_TRUE(seeding->seedCombined({ 7, 1234, 7 }, false)); // 7 picked twice
    // The repeated pick of event 7 is counted once, which leaves two records.
    EXPECT_EQ(seeding->combinedSeeding({ 7, 1234, 7 }).recordCount(), 2);
    const QString folder = dir.filePath(QStringLiteral("scb"));
    QDir().mkpath(folder);
    ASSERT_TRUE(seeding->writeCombinedSeedFiles({ 7, 1234, 7 }, folder));
    // The files are named after the event key, padded to at least three digits: event 1234 is
    // named by its key, not its number '8'.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
        (QStringList { QStringLiteral("E007.scb"), QStringLiteral("E1234.scb") }));
    // The status bar names the file written last (for the second pick of event 7).
    EXPECT_EQ(prompter.status1, "Scoreboard file saved as " + QDir(folder).filePath("E007.scb"));
    // Each pick's file holds the whole group, so both swimmers appear in both files.
    for (const char *name : { "E007.scb", "E1234.scb" }) {
        QFile file(QDir(folder).filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        EXPECT_TRUE(text.contains("Seven")) << name;
        EXPECT_TRUE(text.contains("Twelve")) << name;
    }
}
