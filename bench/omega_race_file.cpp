// Walks an Omega race file of 10,000 races of four records each with the Omega driver: finds
// the last race by event and heat, steps forward through every race and back again. The bare
// work it stands on is one read of the whole file and one pass over its records. Last line:
// "ratio: X" (driver walk / bare pass).

#include "timing/OmegaRecord.h"
#include "timing/OmegaTimer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    constexpr int Races = 10000;
    QByteArray bytes;
    for (int race = 1; race <= Races; ++race) {
        for (int split = 1; split <= 4; ++split) {
            OmegaRecord record;
            record.event = race % 400 + 1;
            record.heat = race / 400 + 1;
            record.raceNumber = race;
            record.split = split == 4 ? -1 : split;
            record.arrival = split == 4 ? -1 : 0;
            record.times[1] = float(race % 100) + split;
            bytes += record.encode();
        }
    }
    QFile file(dir.filePath(QStringLiteral("timer.dat")));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return 1;
    file.close();

    QElapsedTimer timer;
    timer.start();
    OmegaTimer driver(dir.path());
    const bool found = driver.GetRace(Races % 400 + 1, Races / 400 + 1);
    int steps = 0;
    for (int i = 1; i < Races; ++i, ++steps)
        driver.GetNextRace();
    driver.readSplits();
    for (int i = 1; i < Races; ++i, ++steps)
        driver.GetPreviousRace();
    const double walkMs = timer.nsecsElapsed() / 1e6;
    std::printf("found %d, %d steps, ended on record %d, in %.1f ms\n", int(found), steps,
        driver.getRaceNumber(), walkMs);

    timer.restart();
    QFile bare(dir.filePath(QStringLiteral("timer.dat")));
    if (!bare.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray all = bare.readAll();
    int finishes = 0;
    for (qsizetype at = 0; at + OmegaRecord::Size <= all.size(); at += OmegaRecord::Size)
        finishes += OmegaRecord::decode(all.mid(at, OmegaRecord::Size)).isFinish() ? 1 : 0;
    const double bareMs = timer.nsecsElapsed() / 1e6;
    std::printf("bare pass over %d finish records in %.1f ms\n", finishes, bareMs);
    std::printf("ratio: %.2f\n", walkMs / bareMs);
    return 0;
}
