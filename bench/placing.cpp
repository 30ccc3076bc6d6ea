// Times the placing of one event as Save times does it when the results print is cancelled:
// Scoring::doScoring(event, true) at level Single, the event placed and scored in a
// transaction of its own. Every event of the championship meet (swum by MeetFixture::swim,
// finals in two final heats) is placed that way in turn, twice: the first placing, which
// writes the points of the entries that score and the places of the swims that take one,
// and the same placing of the unchanged meet again, which writes nothing.
//
// The baseline does the same work bare through sqlite3 prepared statements on a copy of the
// meet as it was before the first placing, on a connection with the program's pragmas
// (WAL, synchronous=FULL, cache_size, temp_store, busy timeout): per event the event's row
// read, then one BEGIN IMMEDIATE, the program's reads (the points list, and the event's
// swims in one walk that also gives the points and places the event holds), an UPDATE of
// exactly the rows the program changed (their values taken from the placed meet), COMMIT.
// Both report the rows they wrote, which must agree, and must leave the same points and
// places. The meet records the type of places it is placed at (as its first placing does), and
// the baseline reads that record with every event, as the program does.
// Last line: "ratio: X" (the first placing of every event / bare); the target is under 1 s
// for the placing and a ratio within 2.

#include "foundation/SetupData.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "scoring/Scoring.h"
#include "support/MeetFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include "BarePlacingRows.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char *what, sqlite3 *db)
{
    std::fprintf(stderr, "%s failed: %s\n", what, db ? sqlite3_errmsg(db) : "");
    std::exit(1);
}

sqlite3_stmt *prepare(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        fail(sql, db);
    return stmt;
}

void exec(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(sql, db);
}

void step(sqlite3 *db, sqlite3_stmt *stmt)
{
    if (sqlite3_step(stmt) != SQLITE_DONE)
        fail("an update", db);
    sqlite3_reset(stmt);
}

// What the program left in the meet after its first placing: the values the baseline writes.
struct Placed
{
    QHash<int, double> points; // by entry
    QHash<int, int> places; // by swim
};

Placed readPlaced(sqlite3 *db)
{
    Placed p;
    sqlite3_stmt *q = prepare(db, "SELECT Entrykey, Points FROM Entry");
    while (sqlite3_step(q) == SQLITE_ROW)
        p.points.insert(sqlite3_column_int(q, 0), sqlite3_column_double(q, 1));
    sqlite3_finalize(q);
    q = prepare(db, "SELECT ResultKey, Place FROM Results");
    while (sqlite3_step(q) == SQLITE_ROW)
        p.places.insert(sqlite3_column_int(q, 0), sqlite3_column_int(q, 1));
    sqlite3_finalize(q);
    return p;
}

// The bare connection, opened and set up as Database::open sets up the program's.
sqlite3 *openBare(const QString &path)
{
    sqlite3 *raw = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &raw,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK)
        fail("opening the bare copy", raw);
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 5000);
    exec(raw,
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA cache_size=-65536; "
        "PRAGMA temp_store=MEMORY;");
    return raw;
}

// Every event placed bare, each in its own transaction, writing the values of `placed` where
// they differ from what the meet holds; an empty `placed` writes nothing (the warm pass).
qint64 placeBare(sqlite3 *raw, const QList<int> &events, const Placed *placed)
{
    const char *rows = BarePlacing::Rows;
    char sql[4096];
    const char *firstSwims
        = "Results.Scratch = 0 AND Results.raceType IN (1, 2) AND Entry.Unofficial = 0";
    std::snprintf(
        sql, sizeof sql, rows, firstSwims, firstSwims, "Seeding.Heat > 0 AND Seeding.Lane > 0");
    sqlite3_stmt *first = prepare(raw, sql);
    std::snprintf(sql, sizeof sql, rows, "Results.raceType = 3", "Results.raceType = 3",
        "Seeding.Heat > 0 AND Seeding.Lane <= 10");
    sqlite3_stmt *finals = prepare(raw, sql);
    const char *divingFinals = "Results.Scratch = 0 AND Results.raceType = 3";
    std::snprintf(sql, sizeof sql, rows, divingFinals, divingFinals, "Seeding.SeedKey IS NOT NULL");
    sqlite3_stmt *divingFinal = prepare(raw, sql);
    sqlite3_stmt *event = prepare(raw,
        "SELECT StrokeKey, Final, ScoreNameKey, FastCut, SlowCut, Scoring, HeatsAtNight FROM "
        "Events WHERE EventKey = ?");
    sqlite3_stmt *list = prepare(raw,
        "SELECT Points FROM Scoring WHERE ScoreType = ? AND ScoreNameKey = ? ORDER BY "
        "ScoringKey");
    sqlite3_stmt *points = prepare(raw, "UPDATE Entry SET Points = ? WHERE Entrykey = ?");
    sqlite3_stmt *place = prepare(raw, "UPDATE Results SET Place = ? WHERE ResultKey = ?");
    sqlite3_stmt *madeAt = prepare(raw, "SELECT Level, Basis FROM PlacesMadeAt");

    QElapsedTimer clock;
    clock.start();
    QHash<int, double> entries;
    QHash<int, int> swims;
    QHash<int, double> heldPoints;
    QHash<int, int> heldPlaces;
    for (int ev : events) {
        sqlite3_bind_int(event, 1, ev);
        if (sqlite3_step(event) != SQLITE_ROW)
            fail("reading an event", raw);
        const int stroke = sqlite3_column_int(event, 0);
        const bool final = sqlite3_column_int(event, 1) != 0;
        const int plan = sqlite3_column_int(event, 2) == 0 ? 1 : sqlite3_column_int(event, 2);
        sqlite3_reset(event);
        exec(raw, "BEGIN IMMEDIATE");
        sqlite3_bind_int(list, 1, stroke == 6 || stroke == 7 ? 2 : 1);
        sqlite3_bind_int(list, 2, plan);
        while (sqlite3_step(list) == SQLITE_ROW)
            sqlite3_column_double(list, 0);
        sqlite3_reset(list);

        // The swims with what they hold now; the entries and swims that are not among them
        // but hold points or a place.
        entries.clear();
        swims.clear();
        heldPoints.clear();
        heldPlaces.clear();
        sqlite3_stmt *q = !final ? first : stroke == 8 ? divingFinal : finals;
        sqlite3_bind_int(q, 1, ev);
        sqlite3_bind_int(q, 2, final ? 3 : 1);
        sqlite3_bind_int(q, 3, final ? 3 : 2);
        while (sqlite3_step(q) == SQLITE_ROW) {
            if (sqlite3_column_int(q, 16) != 0)
                heldPoints.insert(sqlite3_column_int(q, 1), sqlite3_column_double(q, 15));
            if (sqlite3_column_int(q, 18) != 0)
                heldPlaces.insert(sqlite3_column_int(q, 0), sqlite3_column_int(q, 17));
            if (sqlite3_column_int(q, 19) == 0)
                continue;
            for (int c = 0; c < 16; ++c)
                sqlite3_column_value(q, c);
            swims.insert(sqlite3_column_int(q, 0), 0);
            entries.insert(sqlite3_column_int(q, 1), 0.0);
        }
        sqlite3_reset(q);
        entries.insert(heldPoints);
        swims.insert(heldPlaces);

        if (placed) {
            for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
                const double value = placed->points.value(it.key());
                if (value != it.value()) {
                    sqlite3_bind_double(points, 1, value);
                    sqlite3_bind_int(points, 2, it.key());
                    step(raw, points);
                }
            }
            for (auto it = swims.cbegin(); it != swims.cend(); ++it) {
                const int value = placed->places.value(it.key());
                if (value != it.value()) {
                    sqlite3_bind_int(place, 1, value);
                    sqlite3_bind_int(place, 2, it.key());
                    step(raw, place);
                }
            }
        }
        // The type of places the meet records, compared with the meet's.
        while (sqlite3_step(madeAt) == SQLITE_ROW)
            sqlite3_column_text(madeAt, 0);
        sqlite3_reset(madeAt);
        exec(raw, "COMMIT");
    }
    const qint64 elapsed = clock.nsecsElapsed();
    for (sqlite3_stmt *s : { first, finals, divingFinal, event, list, points, place, madeAt })
        sqlite3_finalize(s);
    return elapsed;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("POOLWICK_HOME", dir.path().toLocal8Bit());
    const QString path = dir.filePath(QStringLiteral("meet.sqlite"));
    const QString barePath = dir.filePath(QStringLiteral("bare.sqlite"));
    SetupData setup;
    setup.putScoreLevel(QStringLiteral("Single"));
    setup.setFinalheats(2);
    setup.setLanes(8);
    setup.setMaxIndScore(4);
    MeetFixture::Contents meet;
    {
        auto db = MeetFixture::createMeet(path);
        meet = MeetFixture::build(*db, MeetFixture::championship());
        MeetFixture::swim(*db, meet, 2);
        Scoring plans;
        plans.setDB(*db);
        plans.putIndividualScores({ 20, 17, 16, 15, 14, 13, 12, 11, 9, 7, 6, 5, 4, 3, 2, 1 }, 1);
        plans.putRelayScores({ 40, 34, 32, 30, 28, 26, 24, 22 }, 1);
        // The settings the meet's places are made at (its type of places, team maximums), as
        // its first placing records them: the settings set above.
        Transaction tx(*db);
        plans.recordPlaceType(Scoring::meetPlaceType());
        tx.commit();
    }
    // The connection is closed, its log folded into the file: the copy is the whole meet.
    if (QFile::exists(path + QStringLiteral("-wal")) || !QFile::copy(path, barePath))
        fail("copying the meet", nullptr);

    auto db = Database::open(path);
    Scoring scoring;
    scoring.setDB(*db);
    QElapsedTimer clock;
    const int before = sqlite3_total_changes(db->handle());
    clock.start();
    for (int ev : meet.eventKeys)
        scoring.doScoring(ev, true);
    const qint64 firstPass = clock.nsecsElapsed();
    const int firstWrites = sqlite3_total_changes(db->handle()) - before;
    clock.restart();
    for (int ev : meet.eventKeys)
        scoring.doScoring(ev, true);
    const qint64 warmPass = clock.nsecsElapsed();
    const int warmWrites = sqlite3_total_changes(db->handle()) - before - firstWrites;
    const Placed placed = readPlaced(db->handle());
    db.reset();

    sqlite3 *raw = openBare(barePath);
    const int bareBefore = sqlite3_total_changes(raw);
    const qint64 bare = placeBare(raw, meet.eventKeys, &placed);
    const int bareWrites = sqlite3_total_changes(raw) - bareBefore;
    const qint64 bareWarm = placeBare(raw, meet.eventKeys, nullptr);
    const Placed barePlaced = readPlaced(raw);
    if (barePlaced.points != placed.points || barePlaced.places != placed.places)
        fail("the bare placing (its points or places differ)", raw);
    sqlite3_close(raw);
    if (bareWrites != firstWrites) {
        std::fprintf(
            stderr, "the bare placing wrote %d rows, the program %d\n", bareWrites, firstWrites);
        return 1;
    }

    std::printf("events placed: %lld\n", static_cast<long long>(meet.eventKeys.size()));
    std::printf("Scoring::doScoring, first placing of every event: %.1f ms, %d rows written\n",
        double(firstPass) / 1e6, firstWrites);
    std::printf("bare sqlite3, same reads and writes: %.1f ms, %d rows written\n",
        double(bare) / 1e6, bareWrites);
    std::printf("placing an unchanged meet again: %.1f ms, %d rows written (bare reads: %.1f "
                "ms, ratio %.2f)\n",
        double(warmPass) / 1e6, warmWrites, double(bareWarm) / 1e6,
        double(warmPass) / double(bareWarm));
    std::printf("ratio: %.2f\n", double(firstPass) / double(bare));
    return warmWrites == 0 ? 0 : 1;
}
