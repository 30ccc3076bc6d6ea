// Writes the web site of the swum championship meet: the entry run ("Make psych sheet") and
// the result run in rulebook order, each page built in memory and written whole. The bare
// baseline runs the same row queries per event through sqlite3 prepared statements and writes
// the same bytes per file with one plain write. Last line: "ratio: X" (both runs / bare); the
// target is under 2 s for both runs and a ratio within 2.

#include "foundation/SetupData.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/files/WholeFile.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "printouts/WebExport.h"
#include "scoring/Scoring.h"
#include "support/MeetFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <map>

namespace {

const char *const Rows
    = "SELECT Swimmer.Frname, Swimmer.Lname, Swimmer.AgeClass, Swimmer.Attached, "
      "Teams.TeamCode, Teams.TeamShort, Teams.LSC, Entry.SeedTime, Entry.SeedCourse, "
      "Entry.Bonus, Results.DQ, Results.Result, Results.ResultKey, %s "
      "FROM ((Swimmer INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey) "
      "INNER JOIN Entry ON Swimmer.SwimmerKey = Entry.SwimmerKey) "
      "INNER JOIN Results ON Entry.Entrykey = Results.Entrykey %s";

sqlite3_stmt *prepare(sqlite3 *db, const char *extra, const char *rest)
{
    char sql[4096];
    std::snprintf(sql, sizeof sql, Rows, extra, rest);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    return stmt;
}

int drain(sqlite3_stmt *stmt)
{
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            sqlite3_column_value(stmt, c);
        ++rows;
    }
    sqlite3_reset(stmt);
    return rows;
}

} // namespace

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
    }

    auto db = Database::open(path);
    ScriptedPrompter prompter;
    WebExport web;
    web.setDB(*db);
    WebExport::Options options;
    options.meetDir = dir.filePath(QStringLiteral("site"));
    options.subDir = QStringLiteral("meet");
    web.setOptions(options);
    QElapsedTimer clock;
    clock.start();
    const bool entries = web.makeEntryPages(prompter);
    const qint64 entryRun = clock.nsecsElapsed();
    clock.restart();
    const bool results = web.makeResultPages(prompter);
    const qint64 resultRun = clock.nsecsElapsed();
    clock.restart();
    qsizetype built = 0;
    for (int ev : meet.eventKeys)
        built += web.entryPage(ev).size() + web.resultPage(ev).size();
    const qint64 buildOnly = clock.nsecsElapsed();
    if (!entries || !results) {
        std::printf("a run failed\n");
        return 1;
    }
    // "Rescore entire meet" of the score window: every event by key in one transaction.
    Scoring scoring;
    scoring.setDB(*db);
    clock.restart();
    {
        Transaction tx(*db);
        for (int ev : meet.eventKeys)
            scoring.doScoring(ev, true);
        tx.commit();
    }
    const qint64 rescore = clock.nsecsElapsed();
    db.reset();

    // The bytes of every page, to write again plainly.
    const QString folder = WebExport::webFolder(options.meetDir, options.subDir);
    std::map<QString, QByteArray> pages;
    for (const QString &name : QDir(folder).entryList(QDir::Files)) {
        QFile f(QDir(folder).filePath(name));
        f.open(QIODevice::ReadOnly);
        pages[name] = f.readAll();
    }
    const QString bareFolder = dir.filePath(QStringLiteral("bare"));
    QDir().mkpath(bareFolder);

    sqlite3 *raw = nullptr;
    sqlite3_open(path.toUtf8().constData(), &raw);
    sqlite3_stmt *conforming = prepare(raw, "0, 0",
        "WHERE Entry.EventKey = ? AND Entry.SeedCourse = 1 AND Results.Scratch = 0 "
        "AND Entry.Bonus = 0 AND (Results.raceType = 1 OR Results.raceType = 2) "
        "ORDER BY Entry.SeedTime, Results.ResultKey");
    sqlite3_stmt *other = prepare(raw, "0, 0",
        "WHERE Entry.SeedCourse <> 1 AND Entry.EventKey = ? AND (Results.raceType = 1 OR "
        "Results.raceType = 2) AND Entry.Bonus = 0 ORDER BY Entry.SeedTime, Entry.SeedCourse, "
        "Results.ResultKey");
    sqlite3_stmt *bonus = prepare(raw, "0, 0",
        "WHERE Entry.EventKey = ? AND (Results.raceType = 1 OR Results.raceType = 2) "
        "AND Entry.Bonus <> 0 ORDER BY Entry.SeedTime, Entry.SeedCourse, Entry.Bonus DESC, "
        "Results.ResultKey");
    sqlite3_stmt *finals = prepare(raw, "Prelims.Result + 0, Seeding.Heat",
        "INNER JOIN Seeding ON Results.ResultKey = Seeding.ResultKey "
        "INNER JOIN Results AS Prelims ON Prelims.Entrykey = Entry.Entrykey "
        "WHERE Results.Result < 10000 AND Seeding.Heat > 0 AND Seeding.Lane <= 10 "
        "AND Results.raceType = 3 AND Entry.EventKey = ? AND Prelims.raceType = 2 "
        "AND Results.Scratch = 0 ORDER BY Seeding.Heat DESC, Results.DQ DESC, "
        "Results.Result = 0, Results.Result, Results.ResultKey, Prelims.ResultKey");
    sqlite3_stmt *prelims = prepare(raw, "0, 0",
        "INNER JOIN Seeding ON Results.ResultKey = Seeding.ResultKey "
        "WHERE Results.Result < 10000 AND Results.raceType = ? AND Entry.EventKey = ? "
        "AND Results.Scratch = 0 AND Seeding.Heat > 0 AND Seeding.Lane > 0 "
        "ORDER BY Results.DQ DESC, Results.Result, Results.ResultKey");
    sqlite3_stmt *legs = nullptr;
    sqlite3_prepare_v2(raw,
        "SELECT Swimmer.Frname, Swimmer.Lname, Swimmer.AgeClass FROM RelayNames INNER JOIN "
        "Swimmer ON RelayNames.swimmerKey = Swimmer.SwimmerKey WHERE RelayNames.ResultKey = ? "
        "ORDER BY RelayNames.\"Order\", RelayNames.relayNameKey",
        -1, &legs, nullptr);
    QSet<int> finalsEvents(meet.finalsEventKeys.begin(), meet.finalsEventKeys.end());
    QSet<int> relayEvents(meet.relayEventKeys.begin(), meet.relayEventKeys.end());

    clock.restart();
    int rows = 0;
    for (int ev : meet.eventKeys) {
        for (sqlite3_stmt *q : { conforming, other, bonus }) {
            sqlite3_bind_int(q, 1, ev);
            rows += drain(q);
        }
        if (finalsEvents.contains(ev)) {
            sqlite3_bind_int(finals, 1, ev);
            rows += drain(finals);
        }
        sqlite3_bind_int(prelims, 1, finalsEvents.contains(ev) ? 2 : 1);
        sqlite3_bind_int(prelims, 2, ev);
        if (relayEvents.contains(ev)) {
            while (sqlite3_step(prelims) == SQLITE_ROW) {
                sqlite3_bind_int(legs, 1, sqlite3_column_int(prelims, 12));
                drain(legs);
                ++rows;
            }
            sqlite3_reset(prelims);
        } else {
            rows += drain(prelims);
        }
    }
    for (const auto &[name, bytes] : pages) {
        QFile f(QDir(bareFolder).filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
    }
    const qint64 bare = clock.nsecsElapsed();
    // What the durable whole-file write (temporary file, data synced, rename) of the same
    // bytes costs on its own: the part of a run that no query work can save.
    const QString durableFolder = dir.filePath(QStringLiteral("durable"));
    QDir().mkpath(durableFolder);
    clock.restart();
    for (const auto &[name, bytes] : pages)
        WholeFile::write(QDir(durableFolder).filePath(name), bytes, nullptr);
    const qint64 durable = clock.nsecsElapsed();
    for (sqlite3_stmt *q : { conforming, other, bonus, finals, prelims, legs })
        sqlite3_finalize(q);
    sqlite3_close(raw);

    std::printf("events: %lld, pages and indexes: %zu, rows read bare: %d\n",
        static_cast<long long>(meet.eventKeys.size()), pages.size(), rows);
    std::printf("entry run: %.1f ms\n", double(entryRun) / 1e6);
    std::printf("result run (rulebook order): %.1f ms\n", double(resultRun) / 1e6);
    std::printf("the pages built without writing: %.1f ms (%lld bytes)\n", double(buildOnly) / 1e6,
        static_cast<long long>(built));
    std::printf("both runs: %.1f ms\n", double(entryRun + resultRun) / 1e6);
    std::printf("bare sqlite3 queries and plain writes: %.1f ms\n", double(bare) / 1e6);
    std::printf("WholeFile::write of the same bytes alone: %.1f ms\n", double(durable) / 1e6);
    std::printf("rescore of the whole meet (not in the ratio): %.1f ms\n", double(rescore) / 1e6);
    std::printf("ratio: %.2f\n", double(entryRun + resultRun) / double(bare));
    return 0;
}
