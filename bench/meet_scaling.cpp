// Runs the bulk commands on the championship meet at its own size and at four times its size
// (four times the clubs, swimmers, events and entries; the same entries per event), and prints
// each command's time at both sizes and its growth: the build, seeding every event (as the
// seed dialog does), the heat sheets of every event to the PDF printer, placing and scoring
// the whole meet once swum (the score window's "Rescore entire meet"), the web site (entry and
// result runs), and importing every club's entry file into an empty meet with the same events.
// Every bulk path should grow linearly: at 4x no command may take more than about 4.4 times
// its 1x time. Last line: "ratio: X" = (4x time) / (4 x 1x time) of build and seeding
// together; the target is 1.1 or less.

#include "BareTables.h"
#include "SdiBench.h"
#include "foundation/SetupData.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/paths/AppPaths.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printers.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "print/clsPrinters.h"
#include "printouts/WebExport.h"
#include "scoring/Scoring.h"
#include "seeding/Seeding.h"
#include "support/MeetFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSet>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The commands measured, in the order they run on one meet.
enum Command { Build, Seed, Print, Place, Web, Import, Commands };
const char *const CommandNames[Commands]
    = { "build", "seeding", "printing", "placing", "web export", "entries import" };

struct Times
{
    double ms[Commands];
    double buildAndSeed() const { return ms[Build] + ms[Seed]; }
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

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "%s failed\n", what);
    std::exit(1);
}

// Builds, seeds, prints, swims, places, exports and imports one meet of the given size in a
// folder of its own, which is removed afterwards.
Times run(const QString &folder, int factor, int round)
{
    QTemporaryDir dir(QStringLiteral("%1/%2x-%3-XXXXXX").arg(folder).arg(factor).arg(round));
    const QString path = dir.filePath(QStringLiteral("meet.sqlite"));
    AppPaths::setCurrentFolder(dir.path());
    Times t {};
    QElapsedTimer timer;
    auto db = MeetFixture::createMeet(path);
    timer.start();
    const MeetFixture::Contents meet = MeetFixture::build(*db, scaled(factor));
    t.ms[Build] = timer.nsecsElapsed() / 1e6;

    const QSet<int> finals(meet.finalsEventKeys.begin(), meet.finalsEventKeys.end());
    Seeding seeding;
    seeding.setDB(*db);
    timer.restart();
    {
        // One transaction, each event reseeded in a savepoint, as the seed dialog seeds a session.
        Transaction tx(*db);
        for (int event : meet.eventKeys) {
            const bool circle = finals.contains(event);
            seeding.reseedEvent(event, { .circle = circle });
        }
        tx.commit();
    }
    t.ms[Seed] = timer.nsecsElapsed() / 1e6;

    // One PDF file per heat sheet, as the program writes them.
    {
        std::vector<std::unique_ptr<PrinterSurface>> list;
        list.push_back(std::make_unique<PdfPrinter>());
        Printers::install(std::move(list), 0);
        timer.restart();
        {
            clsPrinters printer;
            for (int event : meet.eventKeys)
                seeding.printSeeding(event, printer);
        }
        t.ms[Print] = timer.nsecsElapsed() / 1e6;
        Printers::reset();
        QDir(dir.filePath(QStringLiteral("printouts"))).removeRecursively();
    }

    MeetFixture::swim(*db, meet, 2);
    Scoring scoring;
    scoring.setDB(*db);
    scoring.putIndividualScores({ 20, 17, 16, 15, 14, 13, 12, 11, 9, 7, 6, 5, 4, 3, 2, 1 }, 1);
    scoring.putRelayScores({ 40, 34, 32, 30, 28, 26, 24, 22 }, 1);
    timer.restart();
    {
        Transaction tx(*db);
        for (int event : meet.eventKeys)
            scoring.doScoring(event, true);
        tx.commit();
    }
    t.ms[Place] = timer.nsecsElapsed() / 1e6;

    {
        ScriptedPrompter prompter;
        WebExport web;
        web.setDB(*db);
        WebExport::Options options;
        options.meetDir = dir.filePath(QStringLiteral("site"));
        options.subDir = QStringLiteral("meet");
        web.setOptions(options);
        timer.restart();
        if (!web.makeEntryPages(prompter) || !web.makeResultPages(prompter))
            fail("a web run");
        t.ms[Web] = timer.nsecsElapsed() / 1e6;
        QDir(options.meetDir).removeRecursively();
    }

    {
        SDIFile writer;
        writer.setDB(*db);
        writer.setSwimOrg(1);
        QStringList files;
        if (!SdiBench::writeClubEntryFiles(writer, meet.clubKeys, dir, &files))
            fail("writing the club entry files");
        auto target = MeetFixture::createMeet(dir.filePath(QStringLiteral("target.sqlite")));
        BareTables::copyEvents(db->handle(), target->handle());
        SDIFile reader;
        reader.setDB(*target);
        timer.restart();
        // As "Import all files" reads them: the entry files in one command.
        const QList<SDIFile::FileRead> kept = reader.readEntryFiles(files, {}, {});
        if (kept.size() != files.size())
            fail("an entries import");
        t.ms[Import] = timer.nsecsElapsed() / 1e6;
    }

    if (round == 0) {
        std::printf("%dx: %d clubs, %d swimmers, %d events, %d + %d entries\n", factor,
            int(meet.clubKeys.size()), int(meet.swimmerKeys.size()), int(meet.eventKeys.size()),
            meet.individualEntries, meet.relayEntries);
        std::fflush(stdout);
    }
    AppPaths::setCurrentFolder({});
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    // The program's own start-up setting (src/app/main.cpp), as in bench_print_sheets.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);

    QTemporaryDir home;
    qputenv("POOLWICK_HOME", home.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    SetupData setup;
    setup.setLanes(8);
    setup.setLaneOrder(Seeding::defaultSeedOrder(8));
    setup.putScoreLevel(QStringLiteral("Single"));
    setup.setFinalheats(2);
    setup.setMaxIndScore(4);

    // Alternating rounds, the fastest of each size counting: the machine's other work then
    // disturbs the comparison least.
    QTemporaryDir dir;
    Times one, four;
    std::fill(std::begin(one.ms), std::end(one.ms), 1e300);
    std::fill(std::begin(four.ms), std::end(four.ms), 1e300);
    for (int round = 0; round < 3; ++round) {
        const Times a = run(dir.path(), 1, round);
        const Times b = run(dir.path(), 4, round);
        for (int c = 0; c < Commands; ++c) {
            one.ms[c] = std::min(one.ms[c], a.ms[c]);
            four.ms[c] = std::min(four.ms[c], b.ms[c]);
        }
    }
    for (int c = 0; c < Commands; ++c) {
        std::printf("%-15s 1x %8.1f ms, 4x %8.1f ms (%.2f times)\n",
            (QByteArray(CommandNames[c]) + ':').constData(), one.ms[c], four.ms[c],
            four.ms[c] / one.ms[c]);
    }
    std::printf("build and seeding: 1x %.1f ms, 4x %.1f ms (%.2f times; linear is 4)\n",
        one.buildAndSeed(), four.buildAndSeed(), four.buildAndSeed() / one.buildAndSeed());
    std::printf("ratio: %.2f\n", four.buildAndSeed() / (4.0 * one.buildAndSeed()));
    return 0;
}
