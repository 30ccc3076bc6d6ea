// Runs the bulk commands on the championship meet at its own size and at four and eight times
// its size (four or eight times the clubs, swimmers, events and entries; the same entries per
// event), and prints each command's time at every size and its growth. The program paths
// timed, one line each:
//   build          - MeetFixture::build, the meet made through the program's own classes;
//   seeding        - the seed dialog's "Seed/Print" of an entire session (seeder::seedIt),
//                    the whole meet taken as one session: one transaction, Seeding::
//                    reseedEvent of every event in a savepoint of its own (circle seeding for
//                    events with finals, straight fill otherwise) and the seed order read back
//                    for the grid; the event's row and status line, whose cost is that of the
//                    session's list, are left out;
//   printing       - Seeding::printSeeding of every event to the PDF printer, one file per
//                    heat sheet;
//   placing        - the score window's "Rescore entire meet": Scoring::rescoreEvents, every
//                    round of every event of the swum meet placed in one transaction (no
//                    savepoint per event);
//   web export     - WebExport::makeEntryPages and makeResultPages (entry and result runs);
//   entries import - "Import all files": SDIFile::readEntryFiles of every club's entry file
//                    into an empty meet with the same events, in one command; its growth is
//                    also printed against the bare walk's (target 1.1 or less at 4x and 8x).
// Every bulk path should grow linearly: no command may take more than about 4.4 times its 1x
// time at 4x, nor 8.8 times at 8x. For scale, one more line times bare SQLite alone reading the
// same meet's rows the way the commands reach them: every event's swims through the Entry index
// on EventKey, each with its Results, Swimmer, Teams and Seeding rows (the walk seeding, placing
// and the web export make per event), on the meet's own connection right after seeding. Its
// growth is what the memory hierarchy alone gives a per-event walk at that size. Last line: "ratio:
// X" = (4x time) / (4 x 1x time) of build and seeding together; the target is 1.1 or less.

#include "BareTables.h"
#include "SdiBench.h"
#include "SeedDialogBench.h"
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

#include <sqlite3.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {

// The commands measured, in the order they run on one meet.
enum Command { Build, Seed, Print, Place, Web, Import, Walk, Commands };
const char *const CommandNames[Commands]
    = { "build", "seeding", "printing", "placing", "web export", "entries import", "bare walk" };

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

// Every event's swims with their rows, event by event through the Entry index on EventKey.
const char *const BareWalkSql
    = "SELECT Entry.SeedTime, Swimmer.Lname, Teams.TeamCode, Results.Result, Seeding.Heat "
      "FROM Events CROSS JOIN Entry ON Entry.EventKey = Events.EventKey "
      "INNER JOIN Results ON Results.Entrykey = Entry.Entrykey "
      "INNER JOIN Swimmer ON Swimmer.SwimmerKey = Entry.SwimmerKey "
      "INNER JOIN Teams ON Teams.TeamKey = Swimmer.TeamKey "
      "LEFT JOIN Seeding ON Seeding.ResultKey = Results.ResultKey";

// The bare walk's time: the fastest of three, every value read.
double bareWalk(sqlite3 *db)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, BareWalkSql, -1, &stmt, nullptr) != SQLITE_OK)
        fail("preparing the bare walk");
    double best = 1e300;
    QElapsedTimer timer;
    for (int pass = 0; pass < 3; ++pass) {
        timer.start();
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < 5; ++c)
                (void)sqlite3_column_value(stmt, c);
            (void)sqlite3_column_text(stmt, 1);
        }
        sqlite3_reset(stmt);
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    sqlite3_finalize(stmt);
    return best;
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

    // As the seed dialog seeds a session, the whole meet taken as one session: one
    // transaction, each event reseeded in a savepoint of its own and its seed order read back
    // for the grid. (Seeded session after session, each session's commit writes every page
    // its events touched: with the Seeding rows and their ResultKey index in the order the
    // entries came, that is most of both, so that shape grows faster than the meet.)
    const QSet<int> finals(meet.finalsEventKeys.begin(), meet.finalsEventKeys.end());
    Seeding seeding;
    seeding.setDB(*db);
    timer.restart();
    {
        Transaction tx(*db);
        for (int event : meet.eventKeys) {
            seeding.reseedEvent(event, { .circle = finals.contains(event) });
            SeedDialogBench::readGrid(*db);
        }
        tx.commit();
    }
    t.ms[Seed] = timer.nsecsElapsed() / 1e6;
    t.ms[Walk] = bareWalk(db->handle());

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
    scoring.rescoreEvents(meet.eventKeys);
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
    const int factors[] = { 1, 4, 8 };
    constexpr int Sizes = int(std::size(factors));
    Times best[Sizes];
    for (Times &t : best)
        std::fill(std::begin(t.ms), std::end(t.ms), 1e300);
    for (int round = 0; round < 3; ++round) {
        for (int size = 0; size < Sizes; ++size) {
            const Times t = run(dir.path(), factors[size], round);
            for (int c = 0; c < Commands; ++c)
                best[size].ms[c] = std::min(best[size].ms[c], t.ms[c]);
        }
    }
    const Times &one = best[0], &four = best[1], &eight = best[2];
    for (int c = 0; c < Commands; ++c) {
        std::printf("%-15s 1x %8.1f ms, 4x %8.1f ms (%.2f times), 8x %8.1f ms (%.2f times)\n",
            (QByteArray(CommandNames[c]) + ':').constData(), one.ms[c], four.ms[c],
            four.ms[c] / one.ms[c], eight.ms[c], eight.ms[c] / one.ms[c]);
    }
    // An entries import reads each club's rows, not the whole meet's, per file: it should grow
    // no faster than the bare walk of the same rows.
    const auto growth = [&](const Times &at, Command c) { return at.ms[c] / one.ms[c]; };
    std::printf("entries import against the bare walk: 4x %.2f, 8x %.2f (target 1.1 or less)\n",
        growth(four, Import) / growth(four, Walk), growth(eight, Import) / growth(eight, Walk));
    std::printf("build and seeding: 1x %.1f ms, 4x %.1f ms (%.2f times; linear is 4), 8x %.1f ms "
                "(%.2f times; linear is 8)\n",
        one.buildAndSeed(), four.buildAndSeed(), four.buildAndSeed() / one.buildAndSeed(),
        eight.buildAndSeed(), eight.buildAndSeed() / one.buildAndSeed());
    std::printf("ratio: %.2f\n", four.buildAndSeed() / (4.0 * one.buildAndSeed()));
    return 0;
}
