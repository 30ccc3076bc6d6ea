// The championship meet's whole round trip through interchange files: swims the meet, writes
// its 60 club entry files and its results file, then imports the entry files into an empty
// meet with the same events and the results file over them, as a meet that receives the
// clubs' entries and later another meet's results does. The same Teams, Swimmer, Entry,
// Results, Seeding, Splits and RelayNames rows the imports leave are then inserted into
// another such meet with bare prepared statements in one transaction. Last line: "ratio: X"
// (writing and importing / bare inserts).

#include "interchange/SDIFile.h"
#include "platform/db/Database.h"
#include "platform/paths/AppPaths.h"
#include "support/MeetFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <vector>

#include "BareTables.h"

using namespace BareTables;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("POOLWICK_HOME", dir.path().toUtf8());
    AppPaths::setCurrentFolder(dir.path());

    auto source = MeetFixture::createMeet(dir.filePath(QStringLiteral("source.sqlite")));
    const MeetFixture::Contents meet = MeetFixture::build(*source, MeetFixture::championship());
    MeetFixture::swim(*source, meet);
    // Four splits for every swim with a time that has none yet.
    source->exec(QStringLiteral(
        "INSERT INTO Splits (ResultKey, Time, Sequence) SELECT r.ResultKey, r.Result * s.n / 4, "
        "s.n FROM Results r, (SELECT 1 AS n UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL "
        "SELECT 4) s WHERE r.Result > 11 AND r.Result < 10000 AND NOT EXISTS (SELECT 1 FROM "
        "Splits x WHERE x.ResultKey = r.ResultKey)"));

    QElapsedTimer timer;
    timer.start();
    SDIFile writer;
    writer.setDB(*source);
    writer.setSwimOrg(1);
    QStringList entryFiles;
    for (int club : meet.clubKeys) {
        entryFiles << writer.createFile(dir.filePath(QStringLiteral("club%1").arg(club)));
        writer.writeHeader(
            QStringLiteral("Contact"), QStringLiteral("555-1212"), false, {}, {}, {}, {}, {}, {});
        writer.writeTeamHeader(club, {});
        writer.writeTeamEntry(club);
        if (!writer.writeEndSDI(false)) {
            std::fprintf(stderr, "write failed: %s\n", qPrintable(writer.lastError()));
            return 1;
        }
    }
    writer.setPrelimCourse(1);
    writer.setFinalCourse(1);
    writer.setSplitDist(50, QStringLiteral("C"));
    const QString resultsFile = writer.createFile(dir.filePath(QStringLiteral("results")));
    writer.writeHeader(QStringLiteral("Contact"), QStringLiteral("555-1212"), true,
        QStringLiteral("1"), {}, {}, {}, {}, {});
    for (int club : meet.clubKeys) {
        writer.writeTeamHeader(club, {});
        writer.writeTeamResults(club);
    }
    if (!writer.writeEndSDI(true)) {
        std::fprintf(stderr, "write failed: %s\n", qPrintable(writer.lastError()));
        return 1;
    }
    const double writeMs = timer.nsecsElapsed() / 1e6;
    std::printf("%d club entry files and the results file written in %.1f ms\n",
        int(entryFiles.size()), writeMs);

    auto target = MeetFixture::createMeet(dir.filePath(QStringLiteral("target.sqlite")));
    copyEvents(source->handle(), target->handle());
    SDIFile reader;
    reader.setDB(*target);
    timer.restart();
    for (const QString &path : entryFiles) {
        const SdiImportResult result = reader.readteamsd3(path);
        if (!result.imported) {
            std::fprintf(stderr, "import failed: %s\n", qPrintable(result.refused));
            return 1;
        }
    }
    const double entriesMs = timer.nsecsElapsed() / 1e6;
    timer.restart();
    const SdiImportResult result = reader.importResults(resultsFile, false);
    if (!result.imported) {
        std::fprintf(stderr, "import failed: %s\n", qPrintable(result.refused));
        return 1;
    }
    const double resultsMs = timer.nsecsElapsed() / 1e6;
    std::printf("entry files imported in %.1f ms, the results file over them in %.1f ms\n",
        entriesMs, resultsMs);
    const double roundTripMs = writeMs + entriesMs + resultsMs;
    std::printf("round trip: %.1f ms (target: under 2000 ms)\n", roundTripMs);

    std::vector<TableRows> tables;
    for (const char *t :
        { "Teams", "Swimmer", "Entry", "Results", "Seeding", "Splits", "RelayNames" })
        tables.push_back(readTable(target->handle(), t));
    auto bare = MeetFixture::createMeet(dir.filePath(QStringLiteral("bare.sqlite")));
    copyEvents(source->handle(), bare->handle());
    sqlite3 *raw = bare->handle();
    timer.restart();
    sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
    size_t rows = 0;
    for (const auto &t : tables) {
        insertTable(raw, t);
        rows += t.rows.size();
    }
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    const double bareMs = timer.nsecsElapsed() / 1e6;
    std::printf("same %zu rows through bare prepared statements: %.1f ms\n", rows, bareMs);
    std::printf("ratio: %.2f\n", roundTripMs / bareMs);
    return 0;
}
