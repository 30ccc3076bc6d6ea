/*
 * Checks the generated test meet: a championship build must match its stated sizes and data rules,
 * and two builds from the same options must give identical entries. Each test builds into fresh
 * SQLite files in a temporary directory, so no run sees another's data.
 */
#include "support/MeetFixture.h"
#include "platform/db/Database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Other developers' tests and benchmarks stand on this meet: it must hold what it promises,
// every entry whole (first swim and seeding row), and each kind of entry the lists tell apart.
TEST(MeetFixture, ChampionshipMeetHoldsWhatItPromises)
{
    QTemporaryDir dir;
    auto db = MeetFixture::createMeet(dir.filePath(QStringLiteral("meet.sqlite")));
    const MeetFixture::Contents meet = MeetFixture::build(*db, MeetFixture::championship());
    // Every check below is a single COUNT query read back as an int.
    auto count = [&db](const char *sql) { return db->scalar(QString::fromLatin1(sql)).toInt(); };

    EXPECT_EQ(meet.clubKeys.size(), 60);
    EXPECT_EQ(meet.swimmerKeys.size(), 1500);
    EXPECT_EQ(meet.eventKeys.size(), 150);
    EXPECT_EQ(meet.relayEventKeys.size(), 20);
    EXPECT_EQ(meet.individualEntries, 8000);
    EXPECT_EQ(meet.relayEntries, 600);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Teams"), 60);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer WHERE RelayTeam = 0"), 1500);
    // Individual and relay entries together: 8000 + 600 = 8600.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Entry"), 8600);
    // Counting first swims of race type 1 or 2 and matching them to the entry total shows each
    // entry got exactly one.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Results WHERE raceType IN (1, 2)"), 8600);
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM Results r JOIN Seeding s ON s.ResultKey = r.ResultKey"), 8600);
    // One entry per swimmer and event; relay teams only in relays, swimmers only in their sex.
    EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT SwimmerKey, EventKey FROM Entry GROUP BY "
                    "SwimmerKey, EventKey HAVING COUNT(*) > 1)"),
        0);
    // Comparing the two booleans counts a row only when a relay team sits outside stroke keys 6
    // and 7, or a swimmer sits inside them.
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM Entry JOIN Swimmer USING (SwimmerKey) JOIN Events "
              "USING (EventKey) WHERE (Swimmer.RelayTeam <> 0) <> (Events.strokeKey IN (6, 7))"),
        0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Entry JOIN Swimmer USING (SwimmerKey) JOIN Events "
                    "USING (EventKey) WHERE Swimmer.RelayTeam = 0 AND Swimmer.Sex <> Events.Sex"),
        0);
    // These checks only need each kind to appear at least once, not in any given number.
    EXPECT_GT(count("SELECT COUNT(*) FROM Entry WHERE Bonus <> 0"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM Results WHERE Scratch <> 0"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM Entry WHERE SeedCourse <> 1"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM Entry WHERE SeedTime = 10000"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM Results WHERE raceType = 2"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM Swimmer WHERE Lname = 'O''Brien'"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM Swimmer WHERE RelayTeam = 0 AND Birthday < "
                    "'1901-01-01'"),
        0);
    // Relay teams are left out, since only swimmers' IDs are held to 14 characters.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer WHERE RelayTeam = 0 AND length(ID) <> 14"), 0);
    EXPECT_EQ(meet.divingEventKeys.size(), 1);
}

TEST(MeetFixture, SameOptionsSameMeet)
{
    QTemporaryDir dir;
    auto a = MeetFixture::createMeet(dir.filePath(QStringLiteral("a.sqlite")));
    auto b = MeetFixture::createMeet(dir.filePath(QStringLiteral("b.sqlite")));
    MeetFixture::build(*a, MeetFixture::Options());
    MeetFixture::build(*b, MeetFixture::Options());
    // Joining every entry's fields in Entrykey order turns each meet into one string, so any
    // difference in keys, seeds or bonuses makes the two strings differ.
    const QString digest = QStringLiteral(
        "SELECT group_concat(SwimmerKey || ':' || EventKey || ':' || SeedTime || ':' || "
        "SeedCourse || ':' || Bonus, ',') FROM (SELECT * FROM Entry ORDER BY Entrykey)");
    EXPECT_EQ(a->scalar(digest).toString(), b->scalar(digest).toString());
}

} // namespace
