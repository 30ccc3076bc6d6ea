// Times the program's path of the results family of queries: every query of RESULTS for every
// event of the championship meet, each call opening its cursor (Recordset::openQuery, with the
// event's row read as RESULTS reads it) and walking it to the end reading a field by name, as
// the printouts do; then the same SQL with the same values bare through sqlite3 on the same
// connection, so with the program's pragmas (each text prepared once, bound, every row stepped,
// every column read). Each call and each bare statement is timed on its own. Finals events get
// their prelims swum and a final seeded first, so the finals queries have rows. Five rounds
// each, alternating, the fastest counting. Last line: "ratio: X" (RESULTS / bare); the target
// is 1.5 or less, for the total and for each query (its own ratio is printed on its line).

#include "entries/RESULTS.h"
#include "foundation/racetype.h"
#include "platform/db/Database.h"
#include "support/MeetFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Prelim results for every first swim, heats of eight, and a final of the fastest 16 (two
// heats) with two alternates in lanes 11 and 12, for the events with finals.
void swimTheMeet(Database &db, const MeetFixture::Contents &meet)
{
    Transaction tx(db);
    db.exec(QStringLiteral("UPDATE Results SET Result = CASE WHEN (ResultKey % 17) = 0 THEN 10000 "
                           "ELSE (SELECT SeedTime FROM Entry WHERE Entry.Entrykey = "
                           "Results.Entrykey) * 1.01 END, DQ = CASE WHEN (ResultKey % 23) = 0 "
                           "THEN -1 ELSE 0 END"));
    db.exec(
        QStringLiteral("UPDATE Seeding SET Heat = 1 + (SeedKey / 8) % 6, Lane = 1 + SeedKey % 8"));
    RESULTS results;
    results.setDB(db);
    for (int ev : meet.finalsEventKeys) {
        Statement &q = db.prepare(QStringLiteral(
            "SELECT Results.Entrykey, Results.Result FROM Entry JOIN Results ON Entry.Entrykey = "
            "Results.Entrykey WHERE Entry.EventKey = ? AND Results.Result < 10000 AND "
            "Results.Scratch = 0 AND Results.DQ = 0 ORDER BY Results.Result LIMIT 18"));
        q.bindAll({ ev });
        std::vector<std::pair<int, float>> fastest;
        while (q.step())
            fastest.emplace_back(q.intValue(0), float(q.doubleValue(1)));
        q.reset();
        for (size_t i = 0; i < fastest.size(); ++i) {
            const int rk
                = results.addRecord(racetype::Final, fastest[i].first, fastest[i].second, 1);
            const int heat = i < 16 ? 2 - int(i / 8) : 2;
            const int lane = i < 16 ? 1 + int(i % 8) : 11 + int(i - 16);
            db.exec(QStringLiteral("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, ?, ?)"),
                { rk, heat, lane });
            db.exec(QStringLiteral("UPDATE Results SET Result = ? WHERE ResultKey = ?"),
                { fastest[i].second * 0.99f, rk });
        }
    }
    tx.commit();
}

struct Captured
{
    QString sql;
    QVariantList values;
    int query; // index into the family; -1 for the rule-book order
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("POOLWICK_HOME", dir.path().toUtf8());

    auto db = MeetFixture::createMeet(dir.filePath(QStringLiteral("meet.sqlite")));
    const MeetFixture::Contents meet = MeetFixture::build(*db, MeetFixture::championship());
    swimTheMeet(*db, meet);

    RESULTS results;
    results.setDB(*db);
    const std::vector<std::pair<const char *, std::function<Recordset(int)>>> family = {
        { "getEntryOrder", [&](int e) { return results.getEntryOrder(e); } },
        { "getPrelimTF", [&](int e) { return results.getPrelimTF(e); } },
        { "getNonConformPrelimTF", [&](int e) { return results.getNonConformPrelimTF(e); } },
        { "getBonusEntries", [&](int e) { return results.getBonusEntries(e); } },
        { "seededPrelimRows", [&](int e) { return results.seededPrelimRows(e); } },
        { "getPrelimResults", [&](int e) { return results.getPrelimResults(e); } },
        { "getResults", [&](int e) { return results.getResults(e); } },
        { "getFinalsAndPrelims", [&](int e) { return results.getFinalsAndPrelims(e); } },
        { "getSwimmersInFinals", [&](int e) { return results.getSwimmersInFinals(e); } },
        { "getResultsAndPrelims", [&](int e) { return results.getResultsAndPrelims(e); } },
        { "getSemisAndPrelims", [&](int e) { return results.getSemisAndPrelims(e); } },
        { "getFinalsSeeding", [&](int e) { return results.getFinalsSeeding(e); } },
        { "getSemiSeeding", [&](int e) { return results.getSemiSeeding(e); } },
    };

    // Each side runs five rounds, alternating, and its fastest round counts: the machine's
    // other work then disturbs the comparison least.
    std::vector<Captured> captured;
    std::vector<double> perQuery(family.size(), 1e30);
    std::vector<double> barePerQuery(family.size(), 1e30);
    long rowsRead = 0;
    long bareRows = 0;
    long layerRows = 0;
    double checksum = 0;
    double classesMs = 1e30, bareMs = 1e30, layerMs = 1e30;
    QList<int> order;
    sqlite3 *raw = db->handle();
    std::map<QString, sqlite3_stmt *> prepared;
    QElapsedTimer timer;
    QElapsedTimer one;
    for (int round = 0; round < 5; ++round) {
        // Through RESULTS: open every cursor and walk it, reading one field per row.
        captured.clear();
        rowsRead = 0;
        timer.start();
        for (size_t q = 0; q < family.size(); ++q) {
            // Each call timed on its own, as the bare side times each statement: the capture
            // of its SQL for the bare side stays out of the time.
            double ms = 0;
            for (int ev : meet.eventKeys) {
                one.start();
                {
                    Recordset rs = family[q].second(ev);
                    for (; !rs.eof(); rs.moveNext())
                        rowsRead += rs.getInt(QStringLiteral("ResultKey")) > 0;
                }
                ms += one.nsecsElapsed() / 1e6;
                captured.push_back({ results.lastQuerySql(), results.lastQueryValues(), int(q) });
            }
            perQuery[q] = std::min(perQuery[q], ms);
        }
        order = results.getRulebookOrder(false);
        captured.push_back({ results.lastQuerySql(), results.lastQueryValues(), -1 });
        classesMs = std::min(classesMs, timer.nsecsElapsed() / 1e6);

        // The same SQL bare: prepare once per text, bind, step every row, read every column.
        bareRows = 0;
        checksum = 0;
        timer.restart();
        std::vector<double> bareRound(family.size(), 0);
        for (const Captured &c : captured) {
            one.start();
            sqlite3_stmt *&stmt = prepared[c.sql];
            if (!stmt)
                sqlite3_prepare_v2(raw, c.sql.toUtf8().constData(), -1, &stmt, nullptr);
            sqlite3_reset(stmt);
            for (int i = 0; i < c.values.size(); ++i)
                sqlite3_bind_int64(stmt, i + 1, c.values.at(i).toLongLong());
            const int n = sqlite3_column_count(stmt);
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                ++bareRows;
                for (int col = 0; col < n; ++col) {
                    switch (sqlite3_column_type(stmt, col)) {
                    case SQLITE_INTEGER:
                        checksum += double(sqlite3_column_int64(stmt, col));
                        break;
                    case SQLITE_FLOAT:
                        checksum += sqlite3_column_double(stmt, col);
                        break;
                    case SQLITE_TEXT:
                        checksum += sqlite3_column_bytes(stmt, col);
                        break;
                    default:
                        break;
                    }
                }
            }
            if (c.query >= 0)
                bareRound[c.query] += one.nsecsElapsed() / 1e6;
        }
        bareMs = std::min(bareMs, timer.nsecsElapsed() / 1e6);
        for (size_t q = 0; q < family.size(); ++q)
            barePerQuery[q] = std::min(barePerQuery[q], bareRound[q]);

        // The same SQL through the database layer's query cursor alone: what RESULTS adds on
        // top of it is the reading of the event and the meet's course.
        layerRows = 0;
        timer.restart();
        for (const Captured &c : captured) {
            Recordset rs = Recordset::openQuery(*db, c.sql, c.values);
            for (; !rs.eof(); rs.moveNext())
                ++layerRows;
        }
        layerMs = std::min(layerMs, timer.nsecsElapsed() / 1e6);
    }
    for (auto &[sql, stmt] : prepared)
        sqlite3_finalize(stmt);

    double worst = 0;
    for (size_t q = 0; q < family.size(); ++q) {
        const double ratio = perQuery[q] / barePerQuery[q];
        worst = std::max(worst, ratio);
        std::printf("%-24s %8.1f ms for %d events, bare %7.1f ms, ratio %.2f\n", family[q].first,
            perQuery[q], int(meet.eventKeys.size()), barePerQuery[q], ratio);
    }
    std::printf("highest ratio of one query: %.2f (goal 1.5 each)\n", worst);
    std::printf("RESULTS: %zu queries, %ld rows, %.1f ms (rule-book order: %d events)\n",
        captured.size(), rowsRead, classesMs, int(order.size()));
    std::printf("bare sqlite3: %ld rows, %.1f ms (checksum %.0f)\n", bareRows, bareMs, checksum);
    std::printf("database layer's query cursor alone: %ld rows, %.1f ms\n", layerRows, layerMs);
    std::printf("ratio: %.2f\n", classesMs / bareMs);
    return 0;
}
