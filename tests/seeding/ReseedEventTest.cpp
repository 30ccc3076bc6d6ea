#include "seeding/SeedingDb.h"

#include "platform/db/Statement.h"

#include <sqlite3.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// An event seeded once and placed in a combined group, then seeded again alone (as the seed
// dialog's "Seed/Print" does) while the engine refuses, or the process dies, after its seeding
// was started afresh and before it was placed.
class ReseedEventTest : public SeedingDb
{
protected:
    void SetUp() override
    {
        SeedingDb::SetUp();
        event = addEvent();
        partner = addEvent();
        for (float seed : { 61.0f, 62.0f, 60.0f, 63.0f, 64.0f, 65.0f, 66.0f })
            swims << addSwimmerEntry(event, seed);
        addSwimmerEntry(partner, 70);
        seeding->getEvent(event, { .fastestFirst = true });
        db->exec(QStringLiteral("INSERT INTO Combined (GroupNumber, eventKey) VALUES (4, ?), "
                                "(4, ?)"),
            { event, partner });
        before = seating();
    }

    // Every swim's Seeding rows, as (SeedKey, heat, lane).
    QList<QList<int>> seating()
    {
        QList<QList<int>> rows;
        Statement &st = db->prepare(
            QStringLiteral("SELECT SeedKey, Heat, Lane FROM Seeding ORDER BY ResultKey, SeedKey"));
        while (st.step())
            rows << QList<int> { st.intValue(0), st.intValue(1), st.intValue(2) };
        st.reset();
        return rows;
    }
    int groupRows() { return db->scalar(QStringLiteral("SELECT COUNT(*) FROM Combined")).toInt(); }

    int event = 0;
    int partner = 0;
    QList<Swim> swims;
    QList<QList<int>> before;
};

void dieNow(sqlite3_context *, int, sqlite3_value **)
{
    raise(SIGKILL);
}

} // namespace

TEST_F(ReseedEventTest, SeedsAfreshAloneInOneStep)
{
    seeding->reseedEvent(event, { .fastestFirst = false });
    EXPECT_EQ(groupRows(), 0);
    EXPECT_NE(seating(), before);
    EXPECT_EQ(seatOf(swims[2].resultKey).count, 1);
    EXPECT_EQ(seatOf(swims[2].resultKey).heat, 2) << "the fastest, in the last heat";
}

TEST_F(ReseedEventTest, AnEngineErrorAfterTheFreshStartLeavesEverythingAsItWas)
{
    db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON tmpSeed BEGIN "
                            "SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(seeding->reseedEvent(event, {}), DbError);
    EXPECT_EQ(seating(), before);
    EXPECT_EQ(groupRows(), 2);
}

// The reseed's working table of the first swims belongs to the connection, not to the meet
// file, and a rollback that takes it away does not keep the next reseed from seeding.
TEST_F(ReseedEventTest, TheMeetFileGainsNoTableAndARefusedReseedDoesNotStopTheNext)
{
    const QString tablesSql = QStringLiteral(
        "SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master ORDER BY name)");
    const QString tables = db->scalar(tablesSql).toString();
    db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON tmpSeed BEGIN "
                            "SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(seeding->reseedEvent(event, {}), DbError);
    db->exec(QStringLiteral("DROP TRIGGER refuse"));
    EXPECT_EQ(seating(), before);

    for (int round = 0; round < 2; ++round) {
        seeding->reseedEvent(event, { .fastestFirst = false });
        EXPECT_EQ(seatOf(swims[2].resultKey).count, 1);
        EXPECT_EQ(seatOf(swims[2].resultKey).heat, 2) << "the fastest, in the last heat";
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM tmpSeed")).toInt(), 7);
    }
    EXPECT_EQ(db->scalar(tablesSql).toString(), tables);
}

TEST_F(ReseedEventTest, AProcessKilledAfterTheFreshStartLeavesEverythingAsItWas)
{
    const QString path = db->path();
    seeding.reset();
    db.reset();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            auto own = Database::open(path);
            // Dies at the first placing write, after the event's seeding was deleted and
            // started afresh inside the operation.
            sqlite3_create_function(
                own->handle(), "dieNow", 0, SQLITE_UTF8, nullptr, dieNow, nullptr, nullptr);
            own->exec(QStringLiteral("CREATE TEMP TRIGGER die BEFORE UPDATE ON main.tmpSeed "
                                     "BEGIN SELECT dieNow(); END"));
            Seeding own_seeding;
            own_seeding.setDB(*own);
            own_seeding.reseedEvent(event, {});
        } catch (...) { }
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    db = Database::open(path);
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
    EXPECT_EQ(seating(), before);
    EXPECT_EQ(groupRows(), 2);
}
