#pragma once

// What the interchange benchmarks share: the championship meet's files written the way the
// program writes them, and the bare-insert baseline of the rows an import left.

#include "interchange/SDIFile.h"
#include "platform/db/Database.h"
#include "support/MeetFixture.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <initializer_list>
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

// One club entry file per club, as the entry desk writes them; false (said on stderr) when a
// file could not be written.
inline bool writeClubEntryFiles(
    SDIFile &writer, const QList<int> &clubs, const QTemporaryDir &dir, QStringList *files)
{
    for (int club : clubs) {
        *files << writer.createFile(dir.filePath(QStringLiteral("club%1").arg(club)));
        writer.writeHeader(
            QStringLiteral("Contact"), QStringLiteral("555-1212"), false, {}, {}, {}, {}, {}, {});
        writer.writeTeamHeader(club, {});
        writer.writeTeamEntry(club);
        if (!writer.writeEndSDI(false)) {
            std::fprintf(stderr, "write failed: %s\n", qPrintable(writer.lastError()));
            return false;
        }
    }
    return true;
}

// The results file of every club, with 50-metre cumulative splits; false (said on stderr)
// when it could not be written.
inline bool writeResultsFile(
    SDIFile &writer, const QList<int> &clubs, const QTemporaryDir &dir, QString *file)
{
    writer.setPrelimCourse(1);
    writer.setFinalCourse(1);
    writer.setSplitDist(50, QStringLiteral("C"));
    *file = writer.createFile(dir.filePath(QStringLiteral("results")));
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

// The baseline: the rows of `tables` that the import left in `imported`, inserted into a new
// meet holding the source's events (made as the program makes a meet, so with its pragmas)
// with bare prepared statements in one transaction, begun as the program begins its own
// (BEGIN IMMEDIATE). Prints the row count and the time, and returns the time in milliseconds.
inline double bareInsertMs(Database &source, Database &imported, const QTemporaryDir &dir,
    std::initializer_list<const char *> tables)
{
    using namespace BareTables;
    std::vector<TableRows> rows;
    for (const char *t : tables)
        rows.push_back(readTable(imported.handle(), t));
    auto bare = MeetFixture::createMeet(dir.filePath(QStringLiteral("bare.sqlite")));
    copyEvents(source.handle(), bare->handle());
    sqlite3 *raw = bare->handle();
    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    size_t count = 0;
    for (const auto &t : rows) {
        insertTable(raw, t);
        count += t.rows.size();
    }
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    const double ms = timer.nsecsElapsed() / 1e6;
    std::printf("same %zu rows through bare prepared statements: %.1f ms\n", count, ms);
    return ms;
}

} // namespace SdiBench
