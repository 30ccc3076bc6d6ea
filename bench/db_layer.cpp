// Times the program's path of adding rows through the database layer's table cursor
// (Recordset::openTable, addNew / setValue / update, in one Transaction), as the program's
// classes add rows one by one: 100,000 rows of a Results-like table. Its baseline adds the
// same rows through a bare sqlite3 prepared-insert loop in one BEGIN IMMEDIATE transaction, on
// a connection opened as the program opens a meet (Database::open, its pragmas). Each side
// writes a fresh file with the same schema; best of three runs each, alternating. Prints both
// rates; last line: "ratio: X", layer time over bare time.

#include "foundation/Indexer.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int kRows = 100000;

void makeResults(Database &db)
{
    Indexer ix;
    ix.makeTable(db, QStringLiteral("Results"));
    ix.createKey(QStringLiteral("ResultKey"));
    ix.createLong(QStringLiteral("Entrykey"));
    ix.createLong(QStringLiteral("SwimmerKey"));
    ix.createInteger(QStringLiteral("EventKey"));
    ix.createInteger(QStringLiteral("RaceType"));
    ix.createSingle(QStringLiteral("Time"));
    ix.createSingle(QStringLiteral("SeedTime"));
    ix.createInteger(QStringLiteral("Place"));
    ix.createSingle(QStringLiteral("Points"));
    ix.createText(QStringLiteral("TeamCode"), 8);
    ix.createText(QStringLiteral("Course"), 1);
    ix.createBoolean(QStringLiteral("Exhibition"));
    ix.makeIndex(QStringLiteral("ResultKey"), true);
    ix.makeIndex(QStringLiteral("EventKey"), false);
    ix.makeIndex(QStringLiteral("SwimmerKey"), false);
    ix.addTable();
}

struct Row
{
    int entry, swimmer, event, race, place;
    float time, seed, points;
    QString team;
    bool exhibition;
};

Row rowFor(int i)
{
    return { i + 1, i / 5 + 1, i % 120 + 1, 1 + i % 2, i % 8 + 1, 60.0f + float(i % 5000) / 100.0f,
        61.0f + float(i % 4000) / 100.0f, float(i % 9), QStringLiteral("CLUB%1").arg(i % 300),
        i % 17 == 0 };
}

double viaLayer(const QString &path)
{
    auto db = Database::create(path);
    makeResults(*db);
    std::vector<Row> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i)
        rows.push_back(rowFor(i));
    QElapsedTimer timer;
    timer.start();
    {
        Transaction tx(*db);
        auto rs = Recordset::openTable(*db, QStringLiteral("Results"));
        for (const Row &r : rows) {
            rs.addNew();
            rs.setValue(QStringLiteral("Entrykey"), r.entry);
            rs.setValue(QStringLiteral("SwimmerKey"), r.swimmer);
            rs.setValue(QStringLiteral("EventKey"), r.event);
            rs.setValue(QStringLiteral("RaceType"), r.race);
            rs.setValue(QStringLiteral("Time"), r.time);
            rs.setValue(QStringLiteral("SeedTime"), r.seed);
            rs.setValue(QStringLiteral("Place"), r.place);
            rs.setValue(QStringLiteral("Points"), r.points);
            rs.setValue(QStringLiteral("TeamCode"), r.team);
            rs.setValue(QStringLiteral("Course"), QStringLiteral("Y"));
            rs.setValue(QStringLiteral("Exhibition"), r.exhibition);
            rs.update();
        }
        tx.commit();
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

void check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

double viaBareSqlite(const QString &path)
{
    {
        auto db = Database::create(path); // the same schema, made the same way
        makeResults(*db);
    }
    std::vector<Row> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i)
        rows.push_back(rowFor(i));
    // The program's connection settings; the statements below go to it bare.
    auto connection = Database::open(path);
    sqlite3 *db = connection->handle();
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt *stmt = nullptr;
    check(sqlite3_prepare_v2(db,
              "INSERT INTO Results (Entrykey, SwimmerKey, EventKey, RaceType, "
              "Time, SeedTime, Place, Points, TeamCode, Course, Exhibition) "
              "VALUES (?,?,?,?,?,?,?,?,?,?,?)",
              -1, &stmt, nullptr),
        db);
    check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
    for (const Row &r : rows) {
        sqlite3_bind_int(stmt, 1, r.entry);
        sqlite3_bind_int(stmt, 2, r.swimmer);
        sqlite3_bind_int(stmt, 3, r.event);
        sqlite3_bind_int(stmt, 4, r.race);
        sqlite3_bind_double(stmt, 5, double(r.time));
        sqlite3_bind_double(stmt, 6, double(r.seed));
        sqlite3_bind_int(stmt, 7, r.place);
        sqlite3_bind_double(stmt, 8, double(r.points));
        sqlite3_bind_text16(stmt, 9, r.team.utf16(), int(r.team.size() * 2), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 10, "Y", 1, SQLITE_STATIC);
        sqlite3_bind_int(stmt, 11, r.exhibition ? -1 : 0);
        check(sqlite3_step(stmt), db);
        sqlite3_reset(stmt);
    }
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_finalize(stmt);
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // Best of three runs each, alternating, so a cold cache favours neither side.
    double layer = 1e9;
    double bare = 1e9;
    for (int run = 0; run < 3; ++run) {
        bare
            = std::min(bare, viaBareSqlite(dir.filePath(QStringLiteral("bare%1.sqlite").arg(run))));
        layer = std::min(layer, viaLayer(dir.filePath(QStringLiteral("layer%1.sqlite").arg(run))));
    }
    std::printf("rows: %d\n", kRows);
    std::printf("bare sqlite3: %.3f s, %.0f rows/s\n", bare, kRows / bare);
    std::printf("layer cursor: %.3f s, %.0f rows/s\n", layer, kRows / layer);
    std::printf("ratio: %.2f\n", layer / bare);
    return 0;
}
