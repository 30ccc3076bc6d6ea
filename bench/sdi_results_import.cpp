// Swims the championship meet (a result for every swim, four splits per swim, relay legs),
// writes its results as one interchange results file, then imports that file into an empty
// meet with the same events, and inserts the same Teams, Swimmer, Entry, Results, Seeding,
// Splits and RelayNames rows into another such meet with bare prepared statements in one
// transaction. Last line: "ratio: X" (import / bare inserts).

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
    writer.setPrelimCourse(1);
    writer.setFinalCourse(1);
    writer.setSplitDist(50, QStringLiteral("C"));
    const QString file = writer.createFile(dir.filePath(QStringLiteral("results")));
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
    std::printf("results file written in %.1f ms\n", timer.nsecsElapsed() / 1e6);

    auto target = MeetFixture::createMeet(dir.filePath(QStringLiteral("target.sqlite")));
    copyEvents(source->handle(), target->handle());
    SDIFile reader;
    reader.setDB(*target);
    timer.restart();
    const SdiImportResult result = reader.importResults(file, false);
    if (!result.imported) {
        std::fprintf(stderr, "import failed: %s\n", qPrintable(result.refused));
        return 1;
    }
    const double importMs = timer.nsecsElapsed() / 1e6;
    std::printf("imported in %.1f ms\n", importMs);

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
    std::printf("target: import within 2x of the bare inserts\n");
    std::printf("ratio: %.2f\n", importMs / bareMs);
    return 0;
}
