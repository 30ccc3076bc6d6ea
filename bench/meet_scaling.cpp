// Builds the championship meet and seeds every event (as the seed dialog does), at its own size
// and at four times its size (four times the clubs, swimmers, events and entries; the same
// entries per event), and prints each phase's time. Every bulk path should grow linearly: at 4x
// no phase may take more than 4.5 times its 1x time. Last line: "ratio: X" = (4x time) /
// (4 x 1x time) of build and seeding together; the target is 1.1 or less.

#include "foundation/SetupData.h"
#include "platform/db/Database.h"
#include "seeding/Seeding.h"
#include "support/MeetFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

struct Times
{
    double build = 0;
    double seed = 0;
    double total() const { return build + seed; }
};

MeetFixture::Options scaled(int factor)
{
    MeetFixture::Options o = MeetFixture::championship();
    o.clubs *= factor;
    o.swimmers *= factor;
    o.events *= factor;
    o.relayEvents *= factor;
    o.divingEvents *= factor;
    o.individualEntries *= factor;
    o.relayEntries *= factor;
    return o;
}

Times run(const QString &folder, int factor, int round)
{
    const QString path = QStringLiteral("%1/meet-%2x-%3.sqlite").arg(folder).arg(factor).arg(round);
    Times t;
    QElapsedTimer timer;
    auto db = MeetFixture::createMeet(path);
    timer.start();
    const MeetFixture::Contents meet = MeetFixture::build(*db, scaled(factor));
    t.build = timer.nsecsElapsed() / 1e6;

    const QSet<int> finals(meet.finalsEventKeys.begin(), meet.finalsEventKeys.end());
    Seeding seeding;
    seeding.setDB(*db);
    timer.restart();
    for (int event : meet.eventKeys) {
        const bool circle = finals.contains(event);
        seeding.seedEvent(event, { .circle = circle });
        seeding.getEvent(event, { .circle = circle });
    }
    t.seed = timer.nsecsElapsed() / 1e6;
    if (round == 0) {
        std::printf("%dx: %d clubs, %d swimmers, %d events, %d + %d entries\n", factor,
            int(meet.clubKeys.size()), int(meet.swimmerKeys.size()), int(meet.eventKeys.size()),
            meet.individualEntries, meet.relayEntries);
    }
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("POOLWICK_HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    SetupData setup;
    setup.setLanes(8);
    setup.setLaneOrder(Seeding::defaultSeedOrder(8));

    // Alternating rounds, the fastest of each size counting: the machine's other work then
    // disturbs the comparison least.
    QTemporaryDir dir;
    Times one { 1e300, 1e300 }, four { 1e300, 1e300 };
    for (int round = 0; round < 3; ++round) {
        const Times a = run(dir.path(), 1, round);
        const Times b = run(dir.path(), 4, round);
        one = { std::min(one.build, a.build), std::min(one.seed, a.seed) };
        four = { std::min(four.build, b.build), std::min(four.seed, b.seed) };
    }
    std::printf("build: 1x %.1f ms, 4x %.1f ms (%.2f times)\n", one.build, four.build,
        four.build / one.build);
    std::printf(
        "seed:  1x %.1f ms, 4x %.1f ms (%.2f times)\n", one.seed, four.seed, four.seed / one.seed);
    std::printf("both:  1x %.1f ms, 4x %.1f ms (%.2f times; linear is 4)\n", one.total(),
        four.total(), four.total() / one.total());
    std::printf("ratio: %.2f\n", four.total() / (4.0 * one.total()));
    return 0;
}
