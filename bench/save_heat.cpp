// Times the program's path of saving the results tab's event after one heat's times have been
// typed into the largest event of the swum championship meet, every lane of that heat with
// four splits: RaceResults::saveAllTimes (the round's swims read, then every lane of every heat
// to Results, Seeding and Entry, the typed heat's splits to Splits, in one transaction). Its
// baseline runs the same statements bare through sqlite3 prepared statements in one BEGIN
// IMMEDIATE transaction, on a connection opened as the program opens a meet (Database::open,
// its pragmas). Best of seven rounds each. Prints the time of each; last line: "ratio: X".

#include "foundation/SetupData.h"
#include "mainwindow/RaceResults.h"
#include "meet/SwimEvent.h"
#include "platform/db/Database.h"
#include "platform/paths/AppPaths.h"
#include "support/MeetFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Lane
{
    int resultKey;
    int heat;
    int lane;
    float time;
    float backup;
    bool dq;
    bool scratch;
    bool unofficial;
    std::vector<float> splits;
};

// The typed heat's times differ from round to round, so every commit writes its pages.
void typeHeat(RaceResults &race, int heat, float offset)
{
    race.setHeat(heat);
    const HeatList *lanes = race.getHeat(heat);
    for (int lane = 1; lane <= int(lanes->size()); ++lane) {
        const float time = 60.0f + float(lane) + offset;
        race.SaveTimes(
            lane, time, time + 0.01f, { time / 4, time / 2, time * 3 / 4 - 0.01f, time });
    }
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("POOLWICK_HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("championship.sqlite"));
    auto db = MeetFixture::createMeet(path);
    const MeetFixture::Contents meet = MeetFixture::build(*db, MeetFixture::championship());
    MeetFixture::swim(*db, meet);
    AppPaths::setCurrentFolder(dir.path());
    SetupData setup;
    setup.setLanes(8);
    setup.setTotalLanes(8);

    // The event with the most seeded first swims.
    int largest = 0;
    int most = 0;
    for (int event : meet.eventKeys) {
        const int swims = db->scalar(QStringLiteral("SELECT COUNT(*) FROM Results INNER JOIN Entry "
                                                    "ON Results.Entrykey = Entry.Entrykey WHERE "
                                                    "Entry.EventKey = ? AND Results.raceType IN "
                                                    "(1, 2) AND Results.Scratch = 0"),
                                { event })
                              .toInt();
        if (swims > most) {
            most = swims;
            largest = event;
        }
    }

    SwimEvent cursor;
    cursor.setDB(*db);
    cursor.getEvent(largest, SwimEvent::ESeeding);
    RaceResults race;
    race.setDB(*db);
    race.clear();
    race.setSwmrEvents(cursor);
    const int heat = std::max(1, race.maxHeats() / 2);

    double model = 1e300;
    for (int round = 0; round < 7; ++round) {
        typeHeat(race, heat, 0.01f * float(round));
        QElapsedTimer clock;
        clock.start();
        race.saveAllTimes(false, false);
        model = std::min(model, clock.nsecsElapsed() / 1e6);
    }

    // The same lanes, as plain values.
    std::vector<Lane> lanes;
    for (int h = 1; h <= race.maxHeats(); ++h) {
        for (const KidRace &kid : *race.getHeat(h)) {
            if (kid.resultKey() <= 0)
                continue;
            lanes.push_back({ kid.resultKey(), kid.heat(), kid.lane(), kid.Time(), kid.BACKUP(),
                kid.DQ(), kid.SCRATCH(), kid.Unoff(),
                std::vector<float>(kid.splits().begin(), kid.splits().end()) });
        }
    }
    db.reset();

    // The program's connection settings; the statements below go to it bare.
    auto connection = Database::open(path);
    sqlite3 *raw = connection->handle();
    sqlite3_stmt *round = nullptr, *result = nullptr, *seeding = nullptr, *entry = nullptr,
                 *drop = nullptr, *add = nullptr;
    // The swims of the round, which the save reads first to know the lanes it may write.
    sqlite3_prepare_v2(raw,
        "SELECT Results.ResultKey FROM ((Swimmer INNER JOIN (Results INNER JOIN Entry "
        "ON Results.Entrykey = Entry.Entrykey) ON Swimmer.SwimmerKey = Entry.SwimmerKey) "
        "INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey) "
        "INNER JOIN Seeding ON Results.ResultKey = Seeding.ResultKey "
        "WHERE Results.Scratch = 0 AND (Results.raceType = ? OR Results.raceType = ?) "
        "AND Entry.EventKey = ?",
        -1, &round, nullptr);
    sqlite3_prepare_v2(raw,
        "UPDATE Results SET Result = ?, Backup = ?, DQ = ?, Scratch = ? WHERE ResultKey = ?", -1,
        &result, nullptr);
    sqlite3_prepare_v2(raw,
        "UPDATE Seeding SET Heat = ?, Lane = ? WHERE SeedKey = "
        "(SELECT MIN(SeedKey) FROM Seeding WHERE ResultKey = ?)",
        -1, &seeding, nullptr);
    sqlite3_prepare_v2(raw,
        "UPDATE Entry SET Unofficial = ? WHERE Entrykey = "
        "(SELECT Entrykey FROM Results WHERE ResultKey = ?)",
        -1, &entry, nullptr);
    sqlite3_prepare_v2(raw, "DELETE FROM Splits WHERE ResultKey = ?", -1, &drop, nullptr);
    sqlite3_prepare_v2(
        raw, "INSERT INTO Splits (ResultKey, Time, Sequence) VALUES (?, ?, ?)", -1, &add, nullptr);
    auto run = [](sqlite3_stmt *stmt) {
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    };
    double bare = 1e300;
    int roundSwims = 0;
    for (int pass = 0; pass < 7; ++pass) {
        QElapsedTimer clock;
        clock.start();
        sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_int(round, 1, 1);
        sqlite3_bind_int(round, 2, 2);
        sqlite3_bind_int(round, 3, largest);
        roundSwims = 0;
        while (sqlite3_step(round) == SQLITE_ROW)
            roundSwims += sqlite3_column_int(round, 0) > 0;
        sqlite3_reset(round);
        for (const Lane &l : lanes) {
            const float time = l.time + (l.splits.empty() ? 0.0f : 0.02f * float(pass + 1));
            sqlite3_bind_double(result, 1, time);
            sqlite3_bind_double(result, 2, l.backup);
            sqlite3_bind_int(result, 3, l.dq ? -1 : 0);
            sqlite3_bind_int(result, 4, l.scratch ? -1 : 0);
            sqlite3_bind_int(result, 5, l.resultKey);
            run(result);
            sqlite3_bind_int(seeding, 1, l.heat);
            sqlite3_bind_int(seeding, 2, l.lane);
            sqlite3_bind_int(seeding, 3, l.resultKey);
            run(seeding);
            sqlite3_bind_int(entry, 1, l.unofficial ? -1 : 0);
            sqlite3_bind_int(entry, 2, l.resultKey);
            run(entry);
            if (!l.splits.empty()) {
                sqlite3_bind_int(drop, 1, l.resultKey);
                run(drop);
                int sequence = 0;
                for (float split : l.splits) {
                    sqlite3_bind_int(add, 1, l.resultKey);
                    sqlite3_bind_double(add, 2, split);
                    sqlite3_bind_int(add, 3, ++sequence);
                    run(add);
                }
            }
        }
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        bare = std::min(bare, clock.nsecsElapsed() / 1e6);
    }
    for (sqlite3_stmt *stmt : { round, result, seeding, entry, drop, add })
        sqlite3_finalize(stmt);
    connection.reset();
    AppPaths::setCurrentFolder({});

    std::printf("largest event: %d swims in %d heats (%d read as the round); heat %d typed "
                "with splits\n",
        most, race.maxHeats(), roundSwims, heat);
    std::printf("RaceResults::saveAllTimes: %.2f ms (target under 10 ms)\n", model);
    std::printf("bare sqlite3, same updates, one transaction: %.2f ms\n", bare);
    std::printf("ratio: %.2f\n", model / bare);
    return 0;
}
