#pragma once

// What the interchange benchmarks share: the championship meet's files written and imported
// the way the program's commands do it, and their bare baselines on connections with the
// program's settings (Database::open/create set WAL, synchronous=FULL, a 64 MiB cache and
// temp_store=MEMORY, and the bare work runs on such a connection):
//  - writing: the rows each file is made of read with bare prepared statements (the same
//    statements per club as the writer), then the very bytes the writer made written as
//    durably as it writes them (a temporary file beside the target, fsync, rename, fsync of
//    the folder);
//  - importing: the row changes an import made (rows added, changed and removed) applied to a
//    meet holding what the target held before it, with bare prepared statements in the
//    import's transaction shape (one transaction; "Import all files" a savepoint per file).

#include "interchange/SDIFile.h"
#include "meet/Sessions.h"
#include "platform/db/Database.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "support/MeetFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <initializer_list>
#include <map>
#include <unistd.h>
#include <vector>

#include "BareTables.h"

namespace SdiBench {

// Four splits for every swim with a time that has none yet, so results files carry G0s.
inline void addSplits(Database &db)
{
    db.exec(QStringLiteral(
        "INSERT INTO Splits (ResultKey, Time, Sequence) SELECT r.ResultKey, r.Result * s.n / 4, "
        "s.n FROM Results r, (SELECT 1 AS n UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL "
        "SELECT 4) s WHERE r.Result > 11 AND r.Result < 10000 AND NOT EXISTS (SELECT 1 FROM "
        "Splits x WHERE x.ResultKey = r.ResultKey)"));
}

// ---- The program's paths --------------------------------------------------------------------

// One club's entry file at `path` (listed in `files`), written by `writer` after createFile:
// writeHeader (entries), writeTeamHeader, writeTeamEntry, writeEndSDI. False (said on stderr)
// when it could not be written.
inline bool writeClubEntryFile(SDIFile &writer, int club, const QString &path, QStringList *files)
{
    *files << writer.createFile(path);
    writer.writeHeader(
        QStringLiteral("Contact"), QStringLiteral("555-1212"), false, {}, {}, {}, {}, {}, {});
    writer.writeTeamHeader(club, {});
    writer.writeTeamEntry(club);
    if (!writer.writeEndSDI(false)) {
        std::fprintf(stderr, "write failed: %s\n", qPrintable(writer.lastError()));
        return false;
    }
    return true;
}

// Every club's entry file in `folder`, each written as the entry desk's "Save team as SDI
// file" writes one: a fresh SDIFile, setDB, setSwimOrg, createFile, writeHeader (entries),
// writeTeamHeader, writeTeamEntry, writeEndSDI. False (said on stderr) when a file could not
// be written.
inline bool writeClubEntryFiles(
    Database &db, const QList<int> &clubs, const QString &folder, QStringList *files)
{
    for (int club : clubs) {
        SDIFile writer;
        writer.setDB(db);
        writer.setSwimOrg(1);
        if (!writeClubEntryFile(
                writer, club, QDir(folder).filePath(QStringLiteral("club%1").arg(club)), files))
            return false;
    }
    return true;
}

// The club entry files alone, all written by one writer into the folder, for a benchmark that
// imports them and does not time their writing (bench_meet_scaling).
inline bool writeClubEntryFiles(
    SDIFile &writer, const QList<int> &clubs, const QTemporaryDir &dir, QStringList *files)
{
    for (int club : clubs) {
        if (!writeClubEntryFile(
                writer, club, dir.filePath(QStringLiteral("club%1").arg(club)), files))
            return false;
    }
    return true;
}

// The results file of every club, as the export dialog writes it (setDB, the dialog's
// settings, createFile, writeHeader, writeTeamHeader and writeTeamResults per club,
// writeEndSDI), with 50-yard cumulative splits. False (said on stderr) when it could not be
// written.
inline bool writeResultsFile(
    SDIFile &writer, Database &db, const QList<int> &clubs, const QString &path, QString *file)
{
    writer.setDB(db);
    writer.setAllowNTs(false);
    writer.setPrelimCourse(1);
    writer.setFinalCourse(1);
    writer.setSwimOrg(1);
    writer.setSplitDist(50, QStringLiteral("C"));
    *file = writer.createFile(path);
    writer.writeHeader(QStringLiteral("Contact"), QStringLiteral("555-1212"), true,
        QStringLiteral("1"), {}, {}, {}, {}, {});
    for (int club : clubs) {
        writer.writeTeamHeader(club, {});
        writer.writeTeamResults(club);
    }
    if (!writer.writeEndSDI(true)) {
        std::fprintf(stderr, "write failed: %s\n", qPrintable(writer.lastError()));
        return false;
    }
    return true;
}

// "Import all files" on the folder of the file chosen: setDB, the prompter, then every entry
// file of the folder in one command (one transaction, a savepoint per file), each file's name
// and then its summary shown in status panel 2. False (said on stderr) when a file was not
// kept.
inline bool importAllFiles(
    SDIFile &reader, Database &db, ScriptedPrompter &prompter, const QString &folder, int expected)
{
    reader.setDB(db);
    reader.setPrompter(&prompter);
    const QList<SDIFile::FileRead> kept = reader.readEntryFiles(
        SDIFile::entryFilesIn(folder),
        [&](const QString &path) { prompter.status(QFileInfo(path).fileName(), 2); },
        [&](const QString &path, const SdiImportResult &result) {
            if (result.imported)
                prompter.status(
                    QFileInfo(path).fileName() + QLatin1Char(' ') + result.summary(), 2);
            else
                std::fprintf(
                    stderr, "%s not imported: %s\n", qPrintable(path), qPrintable(result.refused));
        });
    return kept.size() == expected;
}

// "Import results file": setDB, the prompter, then the file in one transaction, which also
// adds the session "All" of every event (as the command does for results kept as results).
// False (said on stderr) when it was not imported.
inline bool importResultsFile(
    SDIFile &reader, Database &db, ScriptedPrompter &prompter, const QString &path)
{
    reader.setDB(db);
    reader.setPrompter(&prompter);
    const SdiImportResult result = reader.importResults(path, false, [&db] {
        Sessions sessions;
        sessions.setDB(db);
        sessions.addSessionAll();
    });
    if (!result.imported)
        std::fprintf(stderr, "import failed: %s\n", qPrintable(result.refused));
    return result.imported;
}

// ---- Baseline of the writing ----------------------------------------------------------------

namespace Bare {

// The rows of a club's swims reached through their entries and swimmers.
inline const char *const ClubSwims
    = "FROM (Results INNER JOIN Entry ON Results.Entrykey = Entry.Entrykey) INNER JOIN Swimmer "
      "ON Entry.SwimmerKey = Swimmer.SwimmerKey WHERE Swimmer.TeamKey = ?1";

// What a file reads of each of its clubs, as the writer reads it: the club's row, its first
// swims with swimmer and event, the legs of its relays, and for a results file the seeding
// rows, final swims and splits of its swims. (The meet's row is read once per file.)
inline std::vector<std::string> clubStatements(bool results)
{
    const std::string swims = ClubSwims;
    std::vector<std::string> sql = {
        "SELECT * FROM Teams WHERE TeamKey = ?1",
        "SELECT Swimmer.SwimmerKey, Swimmer.Frname, Swimmer.Lname, Swimmer.LegalName, "
        "Swimmer.Initial, Swimmer.Sex, Swimmer.ID, Swimmer.Birthday, Swimmer.AgeClass, "
        "Swimmer.Attached, Events.Sex, Events.Distance, Events.strokeKey, Events.EventNumber, "
        "Events.Minage, Events.Maxage, Events.Final, Entry.EventKey, Entry.SeedTime, "
        "Entry.SeedCourse, Entry.Points, Results.ResultKey, Results.Result, Results.DQ, "
        "Results.Scratch, Results.Place FROM ((Events INNER JOIN (Swimmer INNER JOIN Entry ON "
        "Swimmer.SwimmerKey = Entry.SwimmerKey) ON Events.EventKey = Entry.EventKey) INNER JOIN "
        "Results ON Entry.Entrykey = Results.Entrykey) INNER JOIN Teams ON Swimmer.TeamKey = "
        "Teams.TeamKey WHERE Swimmer.TeamKey = ?1 AND (Results.raceType = 1 OR "
        "Results.raceType = 2) ORDER BY IFNULL(Swimmer.RelayTeam, 0) <> 0, Swimmer.SwimmerKey, "
        "Entry.EventKey, Results.ResultKey",
        "SELECT RelayNames.ResultKey, Swimmer.Frname, Swimmer.Lname, Swimmer.ID, Swimmer.Sex, "
        "Swimmer.Birthday, Swimmer.AgeClass, Swimmer.LegalName FROM RelayNames INNER JOIN "
        "Swimmer ON RelayNames.swimmerKey = Swimmer.SwimmerKey WHERE RelayNames.ResultKey IN "
        "(SELECT Results.ResultKey "
            + swims
            + ") ORDER BY RelayNames.ResultKey, RelayNames.\"Order\", "
              "RelayNames.relayNameKey",
    };
    if (results) {
        sql.push_back("SELECT Seeding.ResultKey, Seeding.Heat, Seeding.Lane FROM Seeding WHERE "
                      "Seeding.ResultKey IN (SELECT Results.ResultKey "
            + swims + ") ORDER BY Seeding.ResultKey, Seeding.rowid");
        sql.push_back("SELECT Entry.SwimmerKey, Entry.EventKey, Results.ResultKey, "
                      "Results.Result, Results.DQ, Results.Place "
            + swims
            + " AND Results.raceType = 3 ORDER BY Entry.SwimmerKey, Entry.EventKey, "
              "Results.ResultKey");
        sql.push_back("SELECT Splits.ResultKey, Splits.Sequence, Splits.Time FROM Splits WHERE "
                      "Splits.ResultKey IN (SELECT Results.ResultKey "
            + swims + ") ORDER BY Splits.ResultKey, Splits.Sequence, Splits.SplitKey");
    }
    return sql;
}

// Steps through the rows of a prepared statement bound to the club, reading every column.
inline size_t readAll(sqlite3_stmt *stmt, int club)
{
    sqlite3_reset(stmt);
    sqlite3_bind_int(stmt, 1, club);
    size_t bytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                bytes += size_t(sqlite3_column_int64(stmt, c) != 0);
                break;
            case SQLITE_FLOAT:
                bytes += size_t(sqlite3_column_double(stmt, c) != 0);
                break;
            case SQLITE_TEXT:
                bytes += size_t(sqlite3_column_bytes(stmt, c));
                break;
            default:
                break;
            }
        }
    }
    return bytes;
}

// The bytes put into place as WholeFile::write does: a new file beside the target, written,
// synced and closed, renamed over the target, and the folder synced.
inline bool writeDurably(const QString &path, const QByteArray &bytes)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const QByteArray temporary = target + ".bare";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.constData(), target.constData()) == 0;
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return ok;
}

} // namespace Bare

// The bare work of writing files of clubs: for each file, the statements its clubs are read
// with (prepared once, on the program's own connection to the meet) stepped through, and the
// file's bytes (as the writer wrote them) written as durably. `clubsOf` gives each file's
// clubs. Prints nothing; returns the time in milliseconds.
inline double bareWriteMs(
    Database &db, const QStringList &files, const std::vector<QList<int>> &clubsOf, bool results)
{
    std::vector<QByteArray> bytes;
    for (const QString &file : files) {
        QFile f(file);
        bytes.push_back(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    sqlite3 *raw = db.handle();
    QElapsedTimer timer;
    timer.start();
    std::vector<sqlite3_stmt *> statements;
    for (const std::string &sql : Bare::clubStatements(results)) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(raw, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "prepare failed: %s\n", sqlite3_errmsg(raw));
        statements.push_back(stmt);
    }
    sqlite3_stmt *meet = nullptr;
    sqlite3_prepare_v2(raw, "SELECT * FROM Meet", -1, &meet, nullptr);
    size_t read = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        read += Bare::readAll(meet, 0);
        for (int club : clubsOf[size_t(i)]) {
            for (sqlite3_stmt *stmt : statements)
                read += Bare::readAll(stmt, club);
        }
        if (!Bare::writeDurably(files.at(i), bytes[size_t(i)]))
            std::fprintf(stderr, "bare write of %s failed\n", qPrintable(files.at(i)));
    }
    for (sqlite3_stmt *stmt : statements)
        sqlite3_finalize(stmt);
    sqlite3_finalize(meet);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (read == 0)
        std::fprintf(stderr, "the bare statements read nothing\n");
    return ms;
}

// ---- Baseline of the imports ----------------------------------------------------------------

// The tables an import changes.
inline const std::initializer_list<const char *> ImportTables = { "Meet", "Events", "Teams",
    "Swimmer", "Entry", "Results", "Seeding", "Splits", "RelayNames", "Sessions", "EvSessions" };

// Rows of a table by rowid.
struct KeyedRows
{
    std::string name;
    std::vector<std::string> columns;
    std::map<sqlite3_int64, std::vector<BareTables::Value>> rows;
    bool keyIsRowid = true; // an INTEGER PRIMARY KEY column holds the rowid
};

using Snapshot = std::vector<KeyedRows>;

inline Snapshot snapshot(Database &db)
{
    Snapshot out;
    for (const char *table : ImportTables) {
        sqlite3_stmt *stmt = nullptr;
        const std::string sql = std::string("SELECT rowid, * FROM \"") + table + "\"";
        sqlite3_prepare_v2(db.handle(), sql.c_str(), -1, &stmt, nullptr);
        KeyedRows t { table, {}, {} };
        const int n = sqlite3_column_count(stmt);
        for (int c = 1; c < n; ++c)
            t.columns.emplace_back(sqlite3_column_name(stmt, c));
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<BareTables::Value> row(size_t(n - 1));
            for (int c = 1; c < n; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER:
                    row[size_t(c - 1)] = sqlite3_column_int64(stmt, c);
                    break;
                case SQLITE_FLOAT:
                    row[size_t(c - 1)] = sqlite3_column_double(stmt, c);
                    break;
                case SQLITE_TEXT:
                    row[size_t(c - 1)]
                        = std::string(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)));
                    break;
                default:
                    break;
                }
            }
            t.rows.emplace(sqlite3_column_int64(stmt, 0), std::move(row));
        }
        sqlite3_finalize(stmt);
        const std::string keys = std::string("SELECT COUNT(*) = 1 AND MAX(upper(type) = "
                                             "'INTEGER') FROM pragma_table_info('")
            + table + "') WHERE pk > 0";
        sqlite3_prepare_v2(db.handle(), keys.c_str(), -1, &stmt, nullptr);
        t.keyIsRowid = sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) != 0;
        sqlite3_finalize(stmt);
        out.push_back(std::move(t));
    }
    return out;
}

// Which file's savepoint a row of the entries import belongs to: the club of the row (each
// entry file is one club's), through the row's swimmer; 0 for the tables outside the clubs.
inline std::map<std::pair<std::string, sqlite3_int64>, sqlite3_int64> clubOfRows(Database &db)
{
    const char *const viaResult
        = "(SELECT s.TeamKey FROM Results r JOIN Entry e ON e.Entrykey = r.Entrykey JOIN Swimmer "
          "s ON s.SwimmerKey = e.SwimmerKey WHERE r.ResultKey = t.ResultKey)";
    const std::vector<std::pair<std::string, std::string>> clubs = {
        { "Teams", "t.TeamKey" },
        { "Swimmer", "t.TeamKey" },
        { "Entry", "(SELECT s.TeamKey FROM Swimmer s WHERE s.SwimmerKey = t.SwimmerKey)" },
        { "Results",
            "(SELECT s.TeamKey FROM Entry e JOIN Swimmer s ON s.SwimmerKey = e.SwimmerKey "
            "WHERE e.Entrykey = t.Entrykey)" },
        { "Seeding", viaResult },
        { "Splits", viaResult },
        { "RelayNames", viaResult },
    };
    std::map<std::pair<std::string, sqlite3_int64>, sqlite3_int64> out;
    for (const auto &[table, club] : clubs) {
        sqlite3_stmt *stmt = nullptr;
        const std::string sql = "SELECT t.rowid, " + club + " FROM \"" + table + "\" t";
        sqlite3_prepare_v2(db.handle(), sql.c_str(), -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            out[{ table, sqlite3_column_int64(stmt, 0) }] = sqlite3_column_int64(stmt, 1);
        sqlite3_finalize(stmt);
    }
    return out;
}

namespace Bare {

inline void bind(sqlite3_stmt *stmt, int index, const BareTables::Value &value)
{
    if (auto v = std::get_if<sqlite3_int64>(&value))
        sqlite3_bind_int64(stmt, index, *v);
    else if (auto d = std::get_if<double>(&value))
        sqlite3_bind_double(stmt, index, *d);
    else if (auto s = std::get_if<std::string>(&value))
        sqlite3_bind_text(stmt, index, s->c_str(), int(s->size()), SQLITE_TRANSIENT);
    else
        sqlite3_bind_null(stmt, index);
}

// One change of a row: an insert (all columns), an update (the columns that changed) or a
// delete.
struct Change
{
    const KeyedRows *table = nullptr;
    sqlite3_int64 rowid = 0;
    const std::vector<BareTables::Value> *row = nullptr; // null: a delete
    std::vector<size_t> changed; // empty with a row: an insert
};

// Prepared statements by their SQL, kept for one run.
struct Statements
{
    sqlite3 *db = nullptr;
    std::map<std::string, sqlite3_stmt *> bySql;
    ~Statements()
    {
        for (auto &[sql, stmt] : bySql)
            sqlite3_finalize(stmt);
    }
    sqlite3_stmt *get(const std::string &sql)
    {
        auto &stmt = bySql[sql];
        if (!stmt && sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "prepare failed: %s\n", sqlite3_errmsg(db));
        sqlite3_reset(stmt);
        return stmt;
    }
};

inline void apply(Statements &statements, const Change &c)
{
    const KeyedRows &t = *c.table;
    std::string sql;
    sqlite3_stmt *stmt = nullptr;
    if (!c.row) {
        stmt = statements.get("DELETE FROM \"" + t.name + "\" WHERE rowid = ?");
        sqlite3_bind_int64(stmt, 1, c.rowid);
    } else if (c.changed.empty()) {
        // A table without a key column of its own keeps the rowid its rows had.
        std::string marks = t.keyIsRowid ? "" : "?";
        sql = "INSERT INTO \"" + t.name + "\" (" + (t.keyIsRowid ? "" : "rowid");
        for (size_t i = 0; i < t.columns.size(); ++i) {
            sql += (i || !t.keyIsRowid ? ", \"" : "\"") + t.columns[i] + "\"";
            marks += i || !t.keyIsRowid ? ", ?" : "?";
        }
        stmt = statements.get(sql + ") VALUES (" + marks + ")");
        const int first = t.keyIsRowid ? 1 : 2;
        if (!t.keyIsRowid)
            sqlite3_bind_int64(stmt, 1, c.rowid);
        for (size_t i = 0; i < c.row->size(); ++i)
            bind(stmt, int(i) + first, (*c.row)[i]);
    } else {
        sql = "UPDATE \"" + t.name + "\" SET ";
        for (size_t i = 0; i < c.changed.size(); ++i)
            sql += (i ? ", \"" : "\"") + t.columns[c.changed[i]] + "\" = ?";
        stmt = statements.get(sql + " WHERE rowid = ?");
        for (size_t i = 0; i < c.changed.size(); ++i)
            bind(stmt, int(i) + 1, (*c.row)[c.changed[i]]);
        sqlite3_bind_int64(stmt, int(c.changed.size()) + 1, c.rowid);
    }
    if (sqlite3_step(stmt) != SQLITE_DONE)
        std::fprintf(stderr, "bare change of %s failed: %s\n", t.name.c_str(),
            sqlite3_errmsg(statements.db));
}

} // namespace Bare

// The baseline of an import: a new meet made to hold `before` (untimed), then the changes from
// `before` to `after` applied to it with bare prepared statements in one transaction (BEGIN
// IMMEDIATE ... COMMIT, as Transaction begins one); with `groups`, the changes of each group
// (a file of "Import all files") in a savepoint of their own, groups in rising order. Prints
// the number of changes and the time, and returns the time in milliseconds.
inline double bareImportMs(const Snapshot &before, const Snapshot &after, const QString &path,
    const std::map<std::pair<std::string, sqlite3_int64>, sqlite3_int64> *groups = nullptr)
{
    auto bare = MeetFixture::createMeet(path);
    sqlite3 *raw = bare->handle();
    {
        Bare::Statements prepare { raw, {} };
        sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_exec(raw, "DELETE FROM Meet", nullptr, nullptr, nullptr);
        for (const KeyedRows &t : before) {
            for (const auto &[rowid, row] : t.rows)
                Bare::apply(prepare, { &t, rowid, &row, {} });
        }
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    }

    std::map<sqlite3_int64, std::vector<Bare::Change>> byGroup;
    size_t count = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        const KeyedRows &was = before[i];
        const KeyedRows &now = after[i];
        auto groupOf = [&](sqlite3_int64 rowid) -> sqlite3_int64 {
            if (!groups)
                return 0;
            const auto it = groups->find({ now.name, rowid });
            return it == groups->end() ? 0 : it->second;
        };
        for (const auto &[rowid, row] : now.rows) {
            const auto old = was.rows.find(rowid);
            Bare::Change c { &now, rowid, &row, {} };
            if (old != was.rows.end()) {
                for (size_t col = 0; col < row.size(); ++col) {
                    if (!(row[col] == old->second[col]))
                        c.changed.push_back(col);
                }
                if (c.changed.empty())
                    continue;
            }
            byGroup[groupOf(rowid)].push_back(c);
            ++count;
        }
        for (const auto &[rowid, row] : was.rows) {
            if (!now.rows.count(rowid)) {
                byGroup[groupOf(rowid)].push_back({ &was, rowid, nullptr, {} });
                ++count;
            }
        }
    }

    Bare::Statements statements { raw, {} };
    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const auto &[group, changes] : byGroup) {
        const bool savepoint = groups && group != 0;
        if (savepoint)
            sqlite3_exec(raw, "SAVEPOINT bare", nullptr, nullptr, nullptr);
        for (const Bare::Change &c : changes)
            Bare::apply(statements, c);
        if (savepoint)
            sqlite3_exec(raw, "RELEASE bare", nullptr, nullptr, nullptr);
    }
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    const double ms = timer.nsecsElapsed() / 1e6;
    std::printf("  bare: %zu row changes in %.1f ms\n", count, ms);
    return ms;
}

} // namespace SdiBench
