// Times the program's path of the web page dialog's two runs on the swum championship meet:
// WebExport::makeEntryPages ("Make psych sheet") and WebExport::makeResultPages (rule-book
// order), on the meet opened as the program opens it (Database::open, with its pragmas). Each
// run reads the meet and its events, builds every event's page in memory and writes it whole
// (WholeFile::writeUnsynced: a temporary file renamed over the page), then its index pages.
//
// The bare baseline does the same work with nothing in between, on a connection opened the
// same way: per run the meet row and the events, the same SQL per event as the program runs
// it (prepared once, bound, every row stepped and every column read; the entry lists and a
// relay event's legs with one query each per event; the meet holds no places, so the result
// pages read each event's swims as the placing does, to show the places it would store), the rows
// of the index pages, and the same bytes per page written whole the bare way (a new file beside the
// page, one write, renamed into place). Each round makes the site in a new folder on both sides.
// Five rounds each, alternating, the fastest counting. Last line: "ratio: X" (both runs / bare);
// the target is 1.5 or less, and both runs under 2 s.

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
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include "BarePlacingRows.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

const char *const Rows
    = "SELECT Swimmer.Frname, Swimmer.Lname, Swimmer.AgeClass, Swimmer.Attached, "
      "Teams.TeamCode, Teams.TeamShort, Teams.LSC, Entry.SeedTime, Entry.SeedCourse, "
      "Entry.Bonus, Results.DQ, Results.Result, Results.ResultKey, %s "
      "FROM ((Swimmer INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey) "
      "INNER JOIN Entry ON Swimmer.SwimmerKey = Entry.SwimmerKey) "
      "INNER JOIN Results ON Entry.Entrykey = Results.Entrykey %s";

sqlite3_stmt *prepare(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "prepare failed: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    return stmt;
}

sqlite3_stmt *prepareRows(sqlite3 *db, const char *extra, const char *rest)
{
    char sql[4096];
    std::snprintf(sql, sizeof sql, Rows, extra, rest);
    return prepare(db, sql);
}

// The swims of an event as the placing reads them: a list shows the places the placing would
// store where none is stored, and this meet is swum without a placing.
sqlite3_stmt *preparePlacing(sqlite3 *db, const char *swims, const char *seats)
{
    char sql[4096];
    std::snprintf(sql, sizeof sql, BarePlacing::Rows, swims, swims, seats);
    return prepare(db, sql);
}

// Every column of every row read as the type it is stored in; the statement is reset.
int drain(sqlite3_stmt *stmt, double *checksum)
{
    int rows = 0;
    const int n = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                *checksum += double(sqlite3_column_int64(stmt, c));
                break;
            case SQLITE_FLOAT:
                *checksum += sqlite3_column_double(stmt, c);
                break;
            case SQLITE_TEXT:
                *checksum += sqlite3_column_bytes(stmt, c);
                break;
            default:
                break;
            }
        }
        ++rows;
    }
    sqlite3_reset(stmt);
    return rows;
}

// A page written whole the bare way: a new file beside it, one write, renamed over it.
void writeWhole(const QByteArray &path, const QByteArray &bytes)
{
    const QByteArray temporary = path + ".new";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size()
        || ::close(fd) != 0 || ::rename(temporary.constData(), path.constData()) != 0) {
        std::fprintf(stderr, "writing %s failed\n", path.constData());
        std::exit(1);
    }
}

struct Page
{
    QString name;
    QByteArray bytes;
};

// The bare work of both runs.
class Bare
{
public:
    Bare(Database &db, const MeetFixture::Contents &meet)
        : m_meet(meet)
        , m_finals(meet.finalsEventKeys.begin(), meet.finalsEventKeys.end())
        , m_relays(meet.relayEventKeys.begin(), meet.relayEventKeys.end())
        , m_diving(meet.divingEventKeys.begin(), meet.divingEventKeys.end())
    {
        sqlite3 *raw = db.handle();
        m_course = int(db.scalar(QStringLiteral("SELECT CourseKey FROM Meet")).toInt());
        m_meetRow = prepare(raw, "SELECT * FROM Meet");
        m_events = prepare(raw, "SELECT * FROM Events ORDER BY EventKey");
        // Each list in its two orders: seed times up, or a diving event's scores down.
        for (int diving = 0; diving < 2; ++diving) {
            const std::string seed = diving ? "CASE WHEN Entry.SeedTime > 0 AND Entry.SeedTime "
                                              "< 10000 THEN -Entry.SeedTime ELSE Entry.SeedTime END"
                                            : "Entry.SeedTime";
            m_entries[diving] = prepareRows(raw, "0, 0",
                ("WHERE Entry.EventKey = ?1 AND (Results.raceType = 1 OR Results.raceType = 2) "
                 "AND ((Entry.Bonus = 0 AND Entry.SeedCourse = ?2 AND Results.Scratch = 0) OR "
                 "(Entry.Bonus = 0 AND Entry.SeedCourse <> ?2) OR Entry.Bonus <> 0) "
                 "ORDER BY CASE WHEN Entry.Bonus <> 0 THEN 2 WHEN Entry.SeedCourse <> ?2 THEN 1 "
                 "ELSE 0 END, "
                    + seed + ", Entry.SeedCourse, Entry.Bonus DESC, Results.ResultKey")
                    .c_str());
            m_prelims[diving] = prepareRows(raw, "0, 0",
                (std::string("INNER JOIN Seeding ON Results.ResultKey = Seeding.ResultKey "
                             "WHERE Results.Result < 10000 AND Results.raceType = ? AND "
                             "Entry.EventKey = ? AND Results.Scratch = 0 AND Seeding.Heat > 0 "
                             "AND Seeding.Lane > 0 ORDER BY Results.DQ DESC, ")
                    + (diving ? "Results.Result DESC" : "Results.Result") + ", Results.ResultKey")
                    .c_str());
        }
        m_sessions = prepare(raw, "SELECT * FROM Sessions");
        m_finalsRows = prepareRows(raw, "Prelims.Result + 0, Seeding.Heat",
            "INNER JOIN Seeding ON Results.ResultKey = Seeding.ResultKey "
            "INNER JOIN Results AS Prelims ON Prelims.Entrykey = Entry.Entrykey "
            "WHERE Results.Result < 10000 AND Seeding.Heat > 0 AND Seeding.Lane <= 10 "
            "AND Results.raceType = 3 AND Entry.EventKey = ? AND Prelims.raceType = 2 "
            "AND Results.Scratch = 0 ORDER BY Seeding.Heat DESC, Results.DQ DESC, "
            "Results.Result = 0, Results.Result, Results.ResultKey, Prelims.ResultKey");
        m_legs = prepare(raw,
            "SELECT RelayNames.ResultKey, Swimmer.Frname, Swimmer.Lname, Swimmer.AgeClass "
            "FROM ((Entry INNER JOIN Results ON Results.Entrykey = Entry.Entrykey) "
            "INNER JOIN RelayNames ON RelayNames.ResultKey = Results.ResultKey) "
            "INNER JOIN Swimmer ON RelayNames.swimmerKey = Swimmer.SwimmerKey "
            "WHERE Entry.EventKey = ? "
            "ORDER BY RelayNames.ResultKey, RelayNames.\"Order\", RelayNames.relayNameKey");
        m_placingFirstSwims = preparePlacing(raw,
            "Results.Scratch = 0 AND Results.raceType IN (1, 2) AND Entry.Unofficial = 0",
            "Seeding.Heat > 0 AND Seeding.Lane > 0");
        m_placingFinals = preparePlacing(
            raw, "Results.raceType = 3", "Seeding.Heat > 0 AND Seeding.Lane <= 10");
        m_ageGroups = prepare(raw,
            "SELECT Events.Minage, Events.Maxage FROM Events GROUP BY Events.Minage, "
            "Events.Maxage ORDER BY Events.Minage, Events.Maxage");
    }

    ~Bare()
    {
        for (sqlite3_stmt *q :
            { m_meetRow, m_events, m_sessions, m_finalsRows, m_legs, m_ageGroups, m_entries[0],
                m_prelims[0], m_entries[1], m_prelims[1], m_placingFirstSwims, m_placingFinals })
            sqlite3_finalize(q);
    }

    // The rows of the entry run.
    int entryRows()
    {
        int rows = drain(m_meetRow, &m_checksum) + drain(m_events, &m_checksum);
        for (int ev : m_meet.eventKeys) {
            sqlite3_stmt *entries = m_entries[m_diving.contains(ev) ? 1 : 0];
            sqlite3_bind_int(entries, 1, ev);
            sqlite3_bind_int(entries, 2, m_course);
            rows += drain(entries, &m_checksum);
        }
        return rows + drain(m_sessions, &m_checksum);
    }

    // The rows of the result run.
    int resultRows()
    {
        int rows = drain(m_meetRow, &m_checksum) + drain(m_events, &m_checksum);
        for (int ev : m_meet.eventKeys) {
            if (m_finals.contains(ev)) {
                sqlite3_bind_int(m_finalsRows, 1, ev);
                rows += drain(m_finalsRows, &m_checksum);
                rows += placingRows(m_placingFinals, ev, 3, 3);
            }
            sqlite3_stmt *prelims = m_prelims[m_diving.contains(ev) ? 1 : 0];
            sqlite3_bind_int(prelims, 1, m_finals.contains(ev) ? 2 : 1);
            sqlite3_bind_int(prelims, 2, ev);
            rows += drain(prelims, &m_checksum);
            rows += placingRows(m_placingFirstSwims, ev, 1, 2);
            if (m_relays.contains(ev)) {
                sqlite3_bind_int(m_legs, 1, ev);
                rows += drain(m_legs, &m_checksum);
            }
        }
        return rows + drain(m_ageGroups, &m_checksum);
    }

    double checksum() const { return m_checksum; }

private:
    int placingRows(sqlite3_stmt *stmt, int eventKey, int firstRaceType, int lastRaceType)
    {
        sqlite3_bind_int(stmt, 1, eventKey);
        sqlite3_bind_int(stmt, 2, firstRaceType);
        sqlite3_bind_int(stmt, 3, lastRaceType);
        return drain(stmt, &m_checksum);
    }

    const MeetFixture::Contents &m_meet;
    QSet<int> m_finals;
    QSet<int> m_relays;
    QSet<int> m_diving;
    int m_course = 1;
    double m_checksum = 0;
    sqlite3_stmt *m_meetRow, *m_events, *m_sessions, *m_finalsRows, *m_legs, *m_ageGroups;
    sqlite3_stmt *m_entries[2], *m_prelims[2];
    sqlite3_stmt *m_placingFirstSwims, *m_placingFinals;
};

// The pages a run wrote, to be written again bare.
std::vector<Page> pagesOf(const QString &folder, const QStringList &names)
{
    std::vector<Page> pages;
    for (const QString &name : names) {
        QFile f(QDir(folder).filePath(name));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "no page %s\n", qPrintable(name));
            std::exit(1);
        }
        pages.push_back({ name, f.readAll() });
    }
    return pages;
}

// The paths of the pages in `folder`, made before the clock runs.
std::vector<QByteArray> pathsIn(const QString &folder, const std::vector<Page> &pages)
{
    QDir().mkpath(folder);
    std::vector<QByteArray> paths;
    for (const Page &p : pages)
        paths.push_back(QFile::encodeName(QDir(folder).filePath(p.name)));
    return paths;
}

double ms(qint64 ns)
{
    return double(ns) / 1e6;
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
    options.subDir = QStringLiteral("meet");

    auto bareDb = Database::open(path);
    Bare bare(*bareDb, meet);
    std::vector<Page> entryPages, resultPages;

    constexpr int Rounds = 5;
    qint64 entryRun = 0, resultRun = 0, programBest = 0;
    qint64 bareEntryRows = 0, bareResultRows = 0, bareEntryWrites = 0, bareResultWrites = 0,
           bareBest = 0;
    int rowsRead = 0;
    QElapsedTimer clock;
    for (int round = 0; round < Rounds; ++round) {
        // Each round makes the site anew in a folder of its own, on both sides: pages written
        // over the pages of a round before would leave the file system with thousands of
        // files deleted a moment ago, whose inodes it then steps over at every new file.
        options.meetDir = dir.filePath(QStringLiteral("site%1").arg(round));
        web.setOptions(options);
        const QString folder = WebExport::webFolder(options.meetDir, options.subDir);
        clock.start();
        const bool entries = web.makeEntryPages(prompter);
        const qint64 entryNs = clock.nsecsElapsed();
        clock.restart();
        const bool results = web.makeResultPages(prompter);
        const qint64 resultNs = clock.nsecsElapsed();
        if (!entries || !results) {
            std::printf("a run failed\n");
            return 1;
        }
        if (round == 0 || entryNs + resultNs < programBest) {
            entryRun = entryNs;
            resultRun = resultNs;
            programBest = entryNs + resultNs;
        }
        if (round == 0) {
            // The files of each run, as it wrote them (its index pages by their names).
            QStringList entryNames, resultNames;
            for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
                if (name.startsWith(QLatin1String("event")) || name == QLatin1String("FINDEX.HTM")
                    || name == QLatin1String("INDEX.HTM") || name == QLatin1String("FSET.HTM"))
                    entryNames << name;
                else
                    resultNames << name;
            }
            entryPages = pagesOf(folder, entryNames);
            resultPages = pagesOf(folder, resultNames);
        }

        const QString bareFolder = dir.filePath(QStringLiteral("bare%1").arg(round));
        const std::vector<QByteArray> entryPaths = pathsIn(bareFolder, entryPages);
        const std::vector<QByteArray> resultPaths = pathsIn(bareFolder, resultPages);
        clock.restart();
        rowsRead = bare.entryRows();
        const qint64 entryRowsNs = clock.nsecsElapsed();
        clock.restart();
        for (size_t i = 0; i < entryPages.size(); ++i)
            writeWhole(entryPaths[i], entryPages[i].bytes);
        const qint64 entryWritesNs = clock.nsecsElapsed();
        clock.restart();
        rowsRead += bare.resultRows();
        const qint64 resultRowsNs = clock.nsecsElapsed();
        clock.restart();
        for (size_t i = 0; i < resultPages.size(); ++i)
            writeWhole(resultPaths[i], resultPages[i].bytes);
        const qint64 resultWritesNs = clock.nsecsElapsed();
        const qint64 bareNs = entryRowsNs + entryWritesNs + resultRowsNs + resultWritesNs;
        if (round == 0 || bareNs < bareBest) {
            bareBest = bareNs;
            bareEntryRows = entryRowsNs;
            bareEntryWrites = entryWritesNs;
            bareResultRows = resultRowsNs;
            bareResultWrites = resultWritesNs;
        }
    }

    // Not in the ratio: the pages built without writing them, and the durable whole-file write
    // (temporary file, data synced, rename) of the same bytes, which no run pays.
    clock.restart();
    qsizetype built = 0;
    for (int ev : meet.eventKeys)
        built += web.entryPage(ev).size() + web.resultPage(ev).size();
    const qint64 buildOnly = clock.nsecsElapsed();
    const QString durableFolder = dir.filePath(QStringLiteral("durable"));
    QDir().mkpath(durableFolder);
    clock.restart();
    for (const auto *pages : { &entryPages, &resultPages })
        for (const Page &p : *pages)
            WholeFile::write(QDir(durableFolder).filePath(p.name), p.bytes, nullptr);
    const qint64 durable = clock.nsecsElapsed();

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

    std::printf("events: %lld, pages and indexes: %zu, rows read bare: %d (checksum %.0f)\n",
        static_cast<long long>(meet.eventKeys.size()), entryPages.size() + resultPages.size(),
        rowsRead, bare.checksum());
    std::printf("entry run: %.1f ms (bare: rows %.1f ms, writes %.1f ms)\n", ms(entryRun),
        ms(bareEntryRows), ms(bareEntryWrites));
    std::printf("result run (rule-book order): %.1f ms (bare: rows %.1f ms, writes %.1f ms)\n",
        ms(resultRun), ms(bareResultRows), ms(bareResultWrites));
    std::printf("the pages built without writing (not in the ratio): %.1f ms (%lld bytes)\n",
        ms(buildOnly), static_cast<long long>(built));
    std::printf(
        "WholeFile::write, synced, of the same bytes (not in the ratio): %.1f ms\n", ms(durable));
    std::printf("rescore of the whole meet (not in the ratio): %.1f ms\n", ms(rescore));
    std::printf(
        "both runs: %.1f ms (best of %d); bare %.1f ms\n", ms(programBest), Rounds, ms(bareBest));
    std::printf("ratio: %.2f\n", double(programBest) / double(bareBest));
    return 0;
}
