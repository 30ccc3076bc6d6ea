// Places and scores every event of the championship meet (swum by MeetFixture::swim, finals
// in two final heats) through Scoring::doScoring, one transaction per event as the program
// does, then the same reads and writes bare through sqlite3 prepared statements with the same
// synchronous setting: per event one BEGIN, the event's rows read, one UPDATE of the entry's
// points and one of the swim's place per row (changed values, as a first placing writes
// both), COMMIT. Last line: "ratio: X" (the first placing of
// every event / bare); the target is under 1 s for the placing and a ratio within 2.

#include "foundation/SetupData.h"
#include "platform/db/Database.h"
#include "scoring/Scoring.h"
#include "support/MeetFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("POOLWICK_HOME", dir.path().toLocal8Bit());
    const QString path = dir.filePath(QStringLiteral("meet.sqlite"));
    MeetFixture::Contents meet;
    {
        auto db = MeetFixture::createMeet(path);
        meet = MeetFixture::build(*db, MeetFixture::championship());
        MeetFixture::swim(*db, meet, 2);
        Scoring plans;
        plans.setDB(*db);
        plans.putIndividualScores({ 20, 17, 16, 15, 14, 13, 12, 11, 9, 7, 6, 5, 4, 3, 2, 1 }, 1);
        plans.putRelayScores({ 40, 34, 32, 30, 28, 26, 24, 22 }, 1);
    }
    SetupData setup;
    setup.putScoreLevel(QStringLiteral("Single"));
    setup.setFinalheats(2);
    setup.setLanes(8);
    setup.setMaxIndScore(4);

    auto db = Database::open(path);
    Scoring scoring;
    scoring.setDB(*db);
    QElapsedTimer clock;
    clock.start();
    for (int ev : meet.eventKeys)
        scoring.doScoring(ev, true);
    const qint64 firstPass = clock.nsecsElapsed();
    // A second pass writes the same points again: the engine finds no page changed.
    clock.restart();
    for (int ev : meet.eventKeys)
        scoring.doScoring(ev, true);
    const qint64 model = clock.nsecsElapsed();
    std::printf("first pass after opening: %.1f ms\n", double(firstPass) / 1e6);
    db.reset();

    sqlite3 *raw = nullptr;
    sqlite3_open(path.toUtf8().constData(), &raw);
    sqlite3_exec(
        raw, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    sqlite3_stmt *first = nullptr;
    sqlite3_stmt *finals = nullptr;
    sqlite3_stmt *update = nullptr;
    sqlite3_stmt *place = nullptr;
    const char *rows
        = "SELECT Results.ResultKey, Entry.Entrykey, Swimmer.Frname, Swimmer.Lname, "
          "Teams.TeamCode, Teams.TeamShort, Swimmer.AgeClass, Swimmer.Attached, Results.Result, "
          "Entry.SeedTime, Results.DQ, Results.Scratch, Results.raceType, Seeding.Heat, "
          "Seeding.Lane, Entry.Points, Results.Place FROM Results INNER JOIN Entry ON Entry.Entrykey = "
          "Results.Entrykey INNER JOIN Swimmer ON Swimmer.SwimmerKey = Entry.SwimmerKey "
          "INNER JOIN Teams ON Teams.TeamKey = Swimmer.TeamKey INNER JOIN Seeding ON "
          "Seeding.ResultKey = Results.ResultKey WHERE Entry.EventKey = ? AND %s "
          "ORDER BY Results.ResultKey";
    char sql[2048];
    std::snprintf(sql, sizeof sql, rows,
        "Results.Scratch = 0 AND Results.raceType IN (1, 2) AND Entry.Unofficial = 0 AND "
        "Seeding.Heat > 0 AND Seeding.Lane > 0");
    sqlite3_prepare_v2(raw, sql, -1, &first, nullptr);
    std::snprintf(
        sql, sizeof sql, rows, "Seeding.Heat > 0 AND Seeding.Lane <= 10 AND Results.raceType = 3");
    sqlite3_prepare_v2(raw, sql, -1, &finals, nullptr);
    sqlite3_prepare_v2(raw, "UPDATE Entry SET Points = ? WHERE Entrykey = ?", -1, &update, nullptr);
    sqlite3_prepare_v2(
        raw, "UPDATE Results SET Place = ? WHERE ResultKey = ?", -1, &place, nullptr);
    QSet<int> finalsEvents(meet.finalsEventKeys.begin(), meet.finalsEventKeys.end());
    clock.restart();
    for (int ev : meet.eventKeys) {
        sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *q = finalsEvents.contains(ev) ? finals : first;
        sqlite3_bind_int(q, 1, ev);
        while (sqlite3_step(q) == SQLITE_ROW) {
            const int entry = sqlite3_column_int(q, 1);
            for (int c = 0; c < 17; ++c)
                sqlite3_column_value(q, c);
            // A changed value, so every commit writes and syncs its pages as a first placing
            // does.
            sqlite3_bind_double(update, 1, sqlite3_column_double(q, 15) + 1.0);
            sqlite3_bind_int(update, 2, entry);
            sqlite3_step(update);
            sqlite3_reset(update);
            sqlite3_bind_int(place, 1, sqlite3_column_int(q, 16) + 1);
            sqlite3_bind_int(place, 2, sqlite3_column_int(q, 0));
            sqlite3_step(place);
            sqlite3_reset(place);
        }
        sqlite3_reset(q);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    }
    const qint64 bare = clock.nsecsElapsed();
    sqlite3_finalize(first);
    sqlite3_finalize(finals);
    sqlite3_finalize(update);
    sqlite3_finalize(place);
    sqlite3_close(raw);

    std::printf("events placed: %lld\n", static_cast<long long>(meet.eventKeys.size()));
    std::printf("Scoring::doScoring, every event: %.1f ms\n", double(model) / 1e6);
    std::printf("bare sqlite3, same reads and writes: %.1f ms\n", double(bare) / 1e6);
    std::printf("ratio of the warm pass: %.2f\n", double(model) / double(bare));
    std::printf("ratio: %.2f\n", double(firstPass) / double(bare));
    return 0;
}
