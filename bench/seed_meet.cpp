// Seeds every event of the championship meet the way the seed dialog does (start afresh, then
// place: circle seeding for events with finals, straight fill for timed finals) and compares
// it with the bare SQLite work the same seeding needs: the same deletes, inserts, reads and
// updates through sqlite3 prepared statements, with the same fill in between.

#include "foundation/SetupData.h"
#include "platform/db/Database.h"
#include "seeding/HeatFill.h"
#include "seeding/Seeding.h"
#include "support/MeetFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

const char *const SwimJoin
    = " FROM (((Swimmer INNER JOIN Entry ON Swimmer.SwimmerKey = Entry.SwimmerKey)"
      " INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey)"
      " INNER JOIN Results ON Entry.Entrykey = Results.Entrykey)";

struct Bare
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *begin = nullptr, *commit = nullptr, *deleteSeeding = nullptr, *clearTmp = nullptr,
                 *addMissing = nullptr, *addCourse = nullptr, *readOrder = nullptr,
                 *writeTmp = nullptr, *writeSeed = nullptr, *cursorKeys = nullptr;

    sqlite3_stmt *prepare(const QByteArray &sql)
    {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n%s\n", sqlite3_errmsg(db), sql.constData());
            std::exit(1);
        }
        return stmt;
    }

    explicit Bare(const QString &path)
    {
        sqlite3_open(path.toUtf8().constData(), &db);
        // The program's connection settings, so both sides pay the same for a commit.
        sqlite3_exec(
            db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        begin = prepare("BEGIN");
        commit = prepare("COMMIT");
        deleteSeeding = prepare(
            "DELETE FROM Seeding WHERE SeedKey IN (SELECT Seeding.SeedKey FROM (Entry INNER JOIN "
            "Results ON Entry.Entrykey = Results.Entrykey) INNER JOIN Seeding ON "
            "Results.ResultKey = Seeding.ResultKey WHERE Entry.EventKey = ?1 AND "
            "(Results.raceType = 1 OR Results.raceType = 2))");
        clearTmp = prepare("DELETE FROM tmpSeed");
        addMissing = prepare(
            QByteArray("INSERT INTO Seeding (ResultKey, Heat, Lane) SELECT Results.ResultKey, 0, 0")
            + SwimJoin
            + " WHERE Entry.EventKey = ?1 AND Results.Scratch = 0 AND (Results.raceType = 1 OR "
              "Results.raceType = 2) AND NOT EXISTS (SELECT 1 FROM Seeding WHERE "
              "Seeding.ResultKey = Results.ResultKey) ORDER BY Entry.SeedTime, Entry.Bonus DESC, "
              "Entry.Entrykey");
        addCourse = prepare(
            QByteArray("INSERT INTO tmpSeed (EventKey, Frname, Lname, AgeClass, TeamCode, "
                       "seedTime, SeedCourse, Bonus, Scratch, raceType, Heat, Lane, SeedKey) "
                       "SELECT Entry.EventKey, Swimmer.Frname, Swimmer.Lname, Swimmer.AgeClass, "
                       "Teams.TeamCode, Entry.SeedTime, Entry.SeedCourse, Entry.Bonus, "
                       "Results.Scratch, Results.raceType, Seeding.Heat, Seeding.Lane, "
                       "Seeding.SeedKey")
            + SwimJoin
            + " INNER JOIN Seeding ON Results.ResultKey = Seeding.ResultKey WHERE Entry.EventKey "
              "= ?1 AND Entry.SeedCourse IN (?2, ?3, ?4) AND Results.Scratch = 0 AND "
              "(Results.raceType = 1 OR Results.raceType = 2) ORDER BY (CASE WHEN Entry.Bonus "
              "<> 0 THEN 1 ELSE 0 END), (CASE Entry.SeedCourse WHEN ?2 THEN 0 WHEN ?3 THEN 1 "
              "ELSE 2 END), Entry.SeedTime, Entry.Entrykey");
        readOrder = prepare("SELECT rowid, SeedKey FROM tmpSeed ORDER BY rowid");
        writeTmp
            = prepare("UPDATE tmpSeed SET Heat = ?1, Lane = ?2, Scratch = ?3 WHERE rowid = ?4");
        writeSeed = prepare("UPDATE Seeding SET Heat = ?1, Lane = ?2 WHERE SeedKey = ?3");
        cursorKeys = prepare("SELECT rowid FROM tmpSeed ORDER BY rowid");
    }
    ~Bare()
    {
        for (sqlite3_stmt *s : { begin, commit, deleteSeeding, clearTmp, addMissing, addCourse,
                 readOrder, writeTmp, writeSeed, cursorKeys })
            sqlite3_finalize(s);
        sqlite3_close(db);
    }

    static void run(sqlite3_stmt *s)
    {
        while (sqlite3_step(s) == SQLITE_ROW) { }
        sqlite3_reset(s);
    }

    int order(int eventKey)
    {
        sqlite3_stmt *s = clearTmp;
        run(s);
        sqlite3_bind_int(addCourse, 1, eventKey);
        for (int course : { 1, 2, 3 })
            sqlite3_bind_int(addCourse, 1 + course, course);
        run(addCourse);
        return sqlite3_changes(db);
    }

    // One event as the dialog seeds it: afresh, then placed.
    void seed(int eventKey, bool circle, const QList<int> &laneOrder)
    {
        // Start afresh.
        run(begin);
        sqlite3_bind_int(deleteSeeding, 1, eventKey);
        run(deleteSeeding);
        const int none = order(eventKey);
        sqlite3_bind_int(addMissing, 1, eventKey);
        run(addMissing);
        (void)none;
        run(commit);
        run(cursorKeys);

        // Place.
        run(begin);
        order(eventKey);
        sqlite3_bind_int(addMissing, 1, eventKey);
        run(addMissing);
        QList<qint64> rowIds;
        QList<int> seedKeys;
        while (sqlite3_step(readOrder) == SQLITE_ROW) {
            rowIds << sqlite3_column_int64(readOrder, 0);
            seedKeys << sqlite3_column_int(readOrder, 1);
        }
        sqlite3_reset(readOrder);
        QList<HeatLane> fill(rowIds.size());
        if (circle)
            HeatFill::circle(fill, laneOrder);
        else
            HeatFill::straight(fill, laneOrder, false, 0);
        for (qsizetype i = 0; i < fill.size(); ++i) {
            sqlite3_bind_int(writeTmp, 1, fill[i].heat);
            sqlite3_bind_int(writeTmp, 2, fill[i].lane);
            sqlite3_bind_int(writeTmp, 3, fill[i].heat <= 0 ? -1 : 0);
            sqlite3_bind_int64(writeTmp, 4, rowIds[i]);
            run(writeTmp);
            sqlite3_bind_int(writeSeed, 1, fill[i].heat);
            sqlite3_bind_int(writeSeed, 2, fill[i].lane);
            sqlite3_bind_int(writeSeed, 3, seedKeys[i]);
            run(writeSeed);
        }
        run(commit);
        run(cursorKeys);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("POOLWICK_HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("championship.sqlite"));
    QList<int> events;
    QSet<int> finals;
    int entries = 0;
    {
        auto db = MeetFixture::createMeet(path);
        const MeetFixture::Contents meet = MeetFixture::build(*db, MeetFixture::championship());
        events = meet.eventKeys;
        finals = QSet<int>(meet.finalsEventKeys.begin(), meet.finalsEventKeys.end());
        entries = meet.individualEntries + meet.relayEntries;
    }
    SetupData setup;
    setup.setLanes(8);
    setup.setLaneOrder(Seeding::defaultSeedOrder(8));
    const QList<int> laneOrder = HeatFill::laneOrderFor(setup.getLaneOrder(), 8);

    auto db = Database::open(path);
    Seeding seeding;
    seeding.setDB(*db);
    Bare bare(path);

    auto seedAll = [&] {
        QElapsedTimer t;
        t.start();
        for (int event : std::as_const(events)) {
            const bool circle = finals.contains(event);
            seeding.seedEvent(event, { .circle = circle });
            seeding.getEvent(event, { .circle = circle });
        }
        return t.nsecsElapsed() / 1e6;
    };
    auto bareAll = [&] {
        QElapsedTimer t;
        t.start();
        for (int event : std::as_const(events))
            bare.seed(event, finals.contains(event), laneOrder);
        return t.nsecsElapsed() / 1e6;
    };

    // Warm both paths (statement caches, page cache), then take the best of five rounds each.
    seedAll();
    bareAll();
    double program = 1e300, baseline = 1e300;
    for (int round = 0; round < 5; ++round) {
        program = std::min(program, seedAll());
        baseline = std::min(baseline, bareAll());
    }

    const int seated
        = db->scalar(QStringLiteral("SELECT COUNT(*) FROM Seeding WHERE Heat > 0")).toInt();
    std::printf("championship meet: %lld events, %d entries, %d swims seated\n",
        static_cast<long long>(events.size()), entries, seated);
    std::printf("Seeding (seedEvent + getEvent, every event): %.1f ms\n", program);
    std::printf("bare sqlite3, same statements:                %.1f ms\n", baseline);
    std::printf("ratio: %.2f\n", program / baseline);
    return 0;
}
