#include "support/TestMeetDb.h"

#include "meet/Combined.h"

#include <set>

class CombinedTest : public TestMeetDb
{
protected:
    void SetUp() override
    {
        TestMeetDb::SetUp();
        m_combined.setDB(db());
    }

    Combined m_combined;
};

TEST_F(CombinedTest, RegroupingAnEventDissolvesItsOldGroup)
{
    EXPECT_FALSE(m_combined.isCombined(3));
    EXPECT_EQ(m_combined.getGroupNumber(), 0);

    m_combined.addCombinedEvents({ 3, 7 });
    ASSERT_TRUE(m_combined.isCombined(7));
    EXPECT_EQ(m_combined.getGroupNumber(), 1);
    m_combined.addCombinedEvents({ 10, 11 });

    m_combined.addCombinedEvents({ 3, 5 });
    EXPECT_FALSE(m_combined.isCombined(7)); // the old group went as a whole
    ASSERT_TRUE(m_combined.isCombined(5));
    // Numbers are never reused below the highest: 1 is free, yet the new group is 3.
    const int group = m_combined.getGroupNumber();
    EXPECT_EQ(group, 3);
    EXPECT_EQ(m_combined.getGroup(group), (QList<int> { 3, 5 }));

    m_combined.deleteGroup(7); // in no group: nothing changes
    EXPECT_EQ(count("SELECT COUNT(*) FROM Combined"), 4);
    m_combined.deleteGroup(5);
    EXPECT_FALSE(m_combined.isCombined(3));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Combined"), 2);
}

// Seeded first swims of events 3, 5 and 6, with the swims the query must leave out. The
// query is run, so what is checked is the rows it gives.
TEST_F(CombinedTest, QueryCoversExactlyTheGroupsFirstSwims)
{
    Database &d = db();
    d.exec("INSERT INTO Teams (TeamCode) VALUES ('AAA')");
    const int team = int(d.lastInsertRowId());
    struct Swim
    {
        int event;
        int raceType;
        bool scratch;
        int heat;
        int lane;
        bool expectedInGroup;
    };
    const Swim swims[] = {
        { 3, 1, false, 1, 4, true },
        { 5, 2, false, 1, 5, true },
        { 5, 2, false, 2, 3, true },
        { 3, 1, true, 1, 3, false },
        { 5, 3, false, 1, 4, false },
        { 3, 4, false, 1, 2, false },
        { 5, 6, false, 1, 1, false },
        { 6, 1, false, 1, 6, false },
    };
    QList<int> expectedKeys;
    for (const Swim &swim : swims) {
        d.exec("INSERT INTO Swimmer (Frname, Lname, TeamKey) VALUES ('A', 'B', ?)", { team });
        const int swimmer = int(d.lastInsertRowId());
        d.exec("INSERT INTO Entry (SwimmerKey, EventKey) VALUES (?, ?)", { swimmer, swim.event });
        const int entry = int(d.lastInsertRowId());
        d.exec("INSERT INTO Results (Entrykey, raceType, Scratch) VALUES (?, ?, ?)",
            { entry, swim.raceType, swim.scratch });
        const int result = int(d.lastInsertRowId());
        d.exec("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, ?, ?)",
            { result, swim.heat, swim.lane });
        if (swim.expectedInGroup)
            expectedKeys << result;
    }

    m_combined.addCombinedEvents({ 3, 5 });
    Recordset group = Recordset::openQuery(d, m_combined.getQuery(5));
    QList<int> keys;
    for (; !group.eof(); group.moveNext())
        keys << group.getInt("ResultKey");
    // Heat and lane order: heat 1 lanes 4 and 5, then heat 2.
    EXPECT_EQ(keys, expectedKeys);

    // Event 6 alone: its one first swim.
    Recordset single = Recordset::openQuery(d, m_combined.getQuery(6));
    ASSERT_FALSE(single.eof());
    EXPECT_EQ(single.getInt("eventkey"), 6);
    single.moveNext();
    EXPECT_TRUE(single.eof());
}
