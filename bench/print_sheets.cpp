// Times the program's path of printing the heat sheet (Seeding::printSeeding) and the timer
// sheets (Seeding::printTimers, first swims) of every event of the seeded championship meet to
// the built-in "PDF file" printer, one file per print job as the program writes them, and
// prints the time of each kind. Its baseline does the same work bare: the queries the program
// ran for the sheets, caught from the connection and run again on it (SqlReplay), and the same
// texts and lines (recorded from the same printouts) drawn straight on a QPdfWriter, again one
// file per job, with every font resolved once. Best of three rounds each, alternating. Last
// line: "ratio: X" (program / baseline).

#include "SqlReplay.h"
#include "StraightPdf.h"
#include "foundation/SetupData.h"
#include "platform/db/Database.h"
#include "platform/paths/AppPaths.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/PrinterFonts.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "print/clsPrinters.h"
#include "seeding/Seeding.h"
#include "support/MeetFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using Documents = std::vector<RecordingPrinter::Document>;

struct Sheets
{
    double heat = 0;
    double timer = 0;
    double total() const { return heat + timer; }
};

template<typename Print>
Documents record(const QList<int> &events, Print print)
{
    auto owned = std::make_unique<RecordingPrinter>();
    RecordingPrinter *recorder = owned.get();
    std::vector<std::unique_ptr<PrinterSurface>> list;
    list.push_back(std::move(owned));
    Printers::install(std::move(list), 0);
    {
        clsPrinters printer;
        for (int event : events)
            print(event, printer);
    }
    Documents documents = recorder->documents();
    Printers::reset();
    return documents;
}

// The queries of one kind of sheet for every event, as a run after the first makes them.
template<typename Print>
std::vector<std::string> queriesOf(sqlite3 *db, const QList<int> &events, Print print)
{
    std::vector<std::unique_ptr<PrinterSurface>> list;
    list.push_back(std::make_unique<RecordingPrinter>());
    Printers::install(std::move(list), 0);
    std::vector<std::string> queries;
    {
        SqlReplay::Capture capture(db);
        clsPrinters printer;
        for (int event : events)
            print(event, printer);
        queries = capture.queries();
    }
    Printers::reset();
    return queries;
}

template<typename Print>
double throughThePdfPrinter(const QList<int> &events, Print print)
{
    std::vector<std::unique_ptr<PrinterSurface>> list;
    list.push_back(std::make_unique<PdfPrinter>());
    Printers::install(std::move(list), 0);
    QElapsedTimer timer;
    timer.start();
    {
        clsPrinters printer;
        for (int event : events)
            print(event, printer);
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    Printers::reset();
    return ms;
}

size_t pageCount(const Documents &documents)
{
    size_t pages = 0;
    for (const auto &d : documents)
        pages += d.pages.size();
    return pages;
}

} // namespace

int main(int argc, char **argv)
{
    // The program's own start-up setting (src/app/main.cpp): the PDF writer's page buffers are
    // made and freed for every page; without it glibc hands them back to the system and maps
    // them again each time.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);

    QTemporaryDir home;
    qputenv("POOLWICK_HOME", home.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QTemporaryDir dir;
    auto db = MeetFixture::createMeet(dir.filePath(QStringLiteral("championship.sqlite")));
    const MeetFixture::Contents meet = MeetFixture::build(*db, MeetFixture::championship());
    SetupData setup;
    setup.setLanes(8);
    setup.setLaneOrder(Seeding::defaultSeedOrder(8));
    const QSet<int> finals(meet.finalsEventKeys.begin(), meet.finalsEventKeys.end());
    Seeding seeding;
    seeding.setDB(*db);
    for (int event : meet.eventKeys) {
        const bool circle = finals.contains(event);
        seeding.seedEvent(event, { .circle = circle });
        seeding.getEvent(event, { .circle = circle });
    }
    AppPaths::setCurrentFolder(dir.path());

    auto heat = [&](int event, clsPrinters &printer) { seeding.printSeeding(event, printer); };
    auto timers = [&](int event, clsPrinters &printer) {
        seeding.printTimers(event, Seeding::TimerRound::FirstSwims, printer);
    };
    const Documents heatDocs = record(meet.eventKeys, heat);
    const Documents timerDocs = record(meet.eventKeys, timers);
    SqlReplay::Replay heatReads(db->handle(), queriesOf(db->handle(), meet.eventKeys, heat));
    SqlReplay::Replay timerReads(db->handle(), queriesOf(db->handle(), meet.eventKeys, timers));

    // Alternating rounds, the fastest of each counting.
    Sheets program { 1e300, 1e300 }, bare { 1e300, 1e300 };
    for (int round = 0; round < 3; ++round) {
        program.heat = std::min(program.heat, throughThePdfPrinter(meet.eventKeys, heat));
        program.timer = std::min(program.timer, throughThePdfPrinter(meet.eventKeys, timers));
        bare.heat = std::min(
            bare.heat, heatReads.run() + straight(heatDocs, dir.filePath(QStringLiteral("bare"))));
        bare.timer = std::min(bare.timer,
            timerReads.run() + straight(timerDocs, dir.filePath(QStringLiteral("bare"))));
        QDir(dir.filePath(QStringLiteral("printouts"))).removeRecursively();
        QDir(dir.filePath(QStringLiteral("bare"))).removeRecursively();
    }
    AppPaths::setCurrentFolder({});

    std::printf("championship meet: %d events; heat sheets %zu files, %zu pages; timer sheets "
                "%zu files, %zu pages\n",
        int(meet.eventKeys.size()), heatDocs.size(), pageCount(heatDocs), timerDocs.size(),
        pageCount(timerDocs));
    std::printf("heat sheets to PDF:  %.1f ms (%zu queries bare and straight on QPdfWriter "
                "%.1f ms, %.2f)\n",
        program.heat, heatReads.queries(), bare.heat, program.heat / bare.heat);
    std::printf("timer sheets to PDF: %.1f ms (%zu queries bare and straight on QPdfWriter "
                "%.1f ms, %.2f)\n",
        program.timer, timerReads.queries(), bare.timer, program.timer / bare.timer);
    std::printf("ratio: %.2f\n", program.total() / bare.total());
    return 0;
}
