// Times the program's path of building the championship meet (60 clubs, 1,500 swimmers, 150
// events, 8,000 individual and 600 relay entries) through its classes: MeetFixture::build,
// which adds every club (team::AddTeam, setAddress), event (Events::AddNew, update), swimmer
// (Swimmers::AddSwimmer) and entry with its first swim and seeding row (Entry::AddSwimmer) in
// one Transaction, as the entry desk adds them one by one. Its baseline inserts the same rows
// into an empty meet made the same way (the program's pragmas) with bare prepared statements,
// table by table, in one BEGIN IMMEDIATE transaction. Best of five rounds each, alternating.
// Last line: "ratio: X" (classes / bare); the target is 1.5 or less.

#include "platform/db/Database.h"
#include "support/MeetFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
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

    // Each side builds five fresh meets, alternating, and its fastest round counts: the
    // machine's other work then disturbs the comparison least.
    constexpr int Rounds = 5;
    double classesMs = 1e300;
    double bareMs = 1e300;
    MeetFixture::Contents meet;
    std::vector<TableRows> tables;
    size_t rows = 0;
    QElapsedTimer timer;
    for (int round = 0; round < Rounds; ++round) {
        auto db
            = MeetFixture::createMeet(dir.filePath(QStringLiteral("classes%1.sqlite").arg(round)));
        timer.start();
        meet = MeetFixture::build(*db, MeetFixture::championship());
        classesMs = std::min(classesMs, timer.nsecsElapsed() / 1e6);
        if (tables.empty()) {
            for (const char *t : { "Teams", "Events", "Swimmer", "Entry", "Results", "Seeding" })
                tables.push_back(readTable(db->handle(), t));
        }
        db.reset();

        auto bare
            = MeetFixture::createMeet(dir.filePath(QStringLiteral("bare%1.sqlite").arg(round)));
        sqlite3 *raw = bare->handle();
        timer.restart();
        sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        rows = 0;
        for (const auto &t : tables) {
            insertTable(raw, t);
            rows += t.rows.size();
        }
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        bareMs = std::min(bareMs, timer.nsecsElapsed() / 1e6);
    }
    std::printf("championship through the classes: %d clubs, %d swimmers, %d events, %d + %d "
                "entries in %.1f ms (best of %d)\n",
        int(meet.clubKeys.size()), int(meet.swimmerKeys.size()), int(meet.eventKeys.size()),
        meet.individualEntries, meet.relayEntries, classesMs, Rounds);
    std::printf("same %zu rows through bare prepared statements: %.1f ms\n", rows, bareMs);
    std::printf("target: classes under 2000 ms: %s\n", classesMs < 2000 ? "met" : "MISSED");
    std::printf("ratio: %.2f\n", classesMs / bareMs);
    return 0;
}
