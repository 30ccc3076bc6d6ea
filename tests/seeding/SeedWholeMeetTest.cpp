#include "foundation/SetupData.h"
#include "platform/db/Database.h"
#include "seeding/Seeding.h"
#include "support/MeetFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// A whole meet as the program makes it (clubs, relay teams, bonus, NT and scratched entries,
// other courses, events with finals), every event seeded as the seed dialog does: afresh, then
// placed. Afterwards every unscratched first swim sits in exactly one heat and lane of the
// pool, no two swims of an event share one, and scratched swims have no Seeding row. Run with
// keys past 16 bits as well.
TEST(SeedWholeMeet, EveryUnscratchedFirstSwimHasOneSeat)
{
    for (int keysAbove : { 0, 40000 }) {
        SCOPED_TRACE(keysAbove);
        QTemporaryDir dir;
        auto db = MeetFixture::createMeet(dir.filePath(QStringLiteral("meet.sqlite")));
        MeetFixture::Options options;
        options.keysAbove = keysAbove;
        const MeetFixture::Contents meet = MeetFixture::build(*db, options);
        SetupData setup;
        setup.setLanes(6);
        setup.setLaneOrder(QStringLiteral("3,4,2,5,1,6"));

        Seeding seeding;
        seeding.setDB(*db);
        for (int event : meet.eventKeys) {
            const bool circle = meet.finalsEventKeys.contains(event);
            seeding.seedEvent(event, { .circle = circle });
            seeding.getEvent(event, { .circle = circle });
        }

        const QString firstSwims
            = QStringLiteral("FROM Results INNER JOIN Entry ON Entry.Entrykey = Results.Entrykey "
                             "WHERE (Results.raceType = 1 OR Results.raceType = 2) ");
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) ") + firstSwims
                        + QStringLiteral("AND Results.Scratch = 0 AND (SELECT COUNT(*) FROM "
                                         "Seeding WHERE Seeding.ResultKey = Results.ResultKey "
                                         "AND Seeding.Heat > 0 AND Seeding.Lane BETWEEN 1 "
                                         "AND 6) <> 1"))
                      .toInt(),
            0);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) ") + firstSwims
                        + QStringLiteral("AND Results.Scratch <> 0 AND EXISTS (SELECT 1 FROM "
                                         "Seeding WHERE Seeding.ResultKey = "
                                         "Results.ResultKey)"))
                      .toInt(),
            0);
        EXPECT_EQ(db->scalar(QStringLiteral(
                                 "SELECT COUNT(*) FROM (SELECT Entry.EventKey, Seeding.Heat, "
                                 "Seeding.Lane FROM (Results INNER JOIN Entry ON Entry.Entrykey "
                                 "= Results.Entrykey) INNER JOIN Seeding ON Seeding.ResultKey = "
                                 "Results.ResultKey GROUP BY Entry.EventKey, Seeding.Heat, "
                                 "Seeding.Lane HAVING COUNT(*) > 1)"))
                      .toInt(),
            0);
        EXPECT_GT(
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM Seeding WHERE Heat > 0")).toInt(), 0);
    }
}
