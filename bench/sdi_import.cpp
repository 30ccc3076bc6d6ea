// Writes the championship meet's 60 club entry files, then imports them into an empty meet
// with the same events, and inserts the same Teams, Swimmer, Entry, Results and Seeding rows
// into another such meet with bare prepared statements in one transaction. Last line:
// "ratio: X" (import / bare inserts).

#include "interchange/SDIFile.h"
#include "platform/db/Database.h"
#include "platform/paths/AppPaths.h"
#include "support/MeetFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <variant>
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

    QElapsedTimer timer;
    timer.start();
    SDIFile writer;
    writer.setDB(*source);
    writer.setSwimOrg(1);
    QStringList files;
    for (int club : meet.clubKeys) {
        files << writer.createFile(dir.filePath(QStringLiteral("club%1").arg(club)));
        writer.writeHeader(
            QStringLiteral("Contact"), QStringLiteral("555-1212"), false, {}, {}, {}, {}, {}, {});
        writer.writeTeamHeader(club, {});
        writer.writeTeamEntry(club);
        if (!writer.writeEndSDI(false)) {
            std::fprintf(stderr, "write failed: %s\n", qPrintable(writer.lastError()));
            return 1;
        }
    }
    const double writeMs = timer.nsecsElapsed() / 1e6;
    std::printf("%d club entry files written in %.1f ms\n", int(files.size()), writeMs);

    auto target = MeetFixture::createMeet(dir.filePath(QStringLiteral("target.sqlite")));
    copyEvents(source->handle(), target->handle());
    SDIFile reader;
    reader.setDB(*target);
    timer.restart();
    for (const QString &path : files) {
        const SdiImportResult result = reader.readteamsd3(path);
        if (!result.imported) {
            std::fprintf(stderr, "import failed: %s\n", qPrintable(result.refused));
            return 1;
        }
    }
    const double importMs = timer.nsecsElapsed() / 1e6;
    std::printf("imported in %.1f ms\n", importMs);

    std::vector<TableRows> tables;
    for (const char *t : { "Teams", "Swimmer", "Entry", "Results", "Seeding" })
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
