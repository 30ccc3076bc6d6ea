// Times the program's path of "Reprint existing seeding" of the seed dialog for every event of
// the seeded championship meet: Seeding::printSeedSheets, one copy of each event's sheet as one
// print job to the built-in "PDF file" printer, on one printer wrapper and page layout as the
// dialog keeps them. Its baseline does the same work bare: the queries the program ran for the
// sheets, caught from the connection and run again on it (SqlReplay), and the texts and lines
// of the same sheets (recorded from the same printouts) drawn straight on a QPdfWriter, one
// file per job. Best of three rounds each, alternating. Last line: "ratio: X" (program /
// baseline).

#include "SqlReplay.h"
#include "StraightPdf.h"
#include "foundation/SetupData.h"
#include "platform/db/Database.h"
#include "platform/paths/AppPaths.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "print/clsPrinters.h"
#include "print/printPage.h"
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

namespace {

void reprintAll(Seeding &seeding, const QList<int> &events)
{
    clsPrinters printer;
    printPage page;
    for (int event : events)
        seeding.printSeedSheets(page, printer, event, 1);
}

} // namespace

int main(int argc, char **argv)
{
    // As the program starts (src/app/main.cpp): the PDF writer's page buffers stay mapped.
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
    for (int event : meet.eventKeys)
        seeding.reseedEvent(event, { .circle = finals.contains(event) });
    AppPaths::setCurrentFolder(dir.path());

    std::vector<RecordingPrinter::Document> documents;
    {
        auto owned = std::make_unique<RecordingPrinter>();
        RecordingPrinter *recorder = owned.get();
        std::vector<std::unique_ptr<PrinterSurface>> list;
        list.push_back(std::move(owned));
        Printers::install(std::move(list), 0);
        reprintAll(seeding, meet.eventKeys);
        documents = recorder->documents();
        Printers::reset();
    }
    size_t pages = 0;
    for (const auto &d : documents)
        pages += d.pages.size();
    // The queries of a reprint as the timed ones run them (after a first run).
    std::vector<std::string> queries;
    {
        std::vector<std::unique_ptr<PrinterSurface>> list;
        list.push_back(std::make_unique<RecordingPrinter>());
        Printers::install(std::move(list), 0);
        SqlReplay::Capture capture(db->handle());
        reprintAll(seeding, meet.eventKeys);
        queries = capture.queries();
        Printers::reset();
    }
    SqlReplay::Replay reads(db->handle(), queries);

    double program = 1e300, bare = 1e300;
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<PrinterSurface>> list;
        list.push_back(std::make_unique<PdfPrinter>());
        Printers::install(std::move(list), 0);
        QElapsedTimer clock;
        clock.start();
        reprintAll(seeding, meet.eventKeys);
        program = std::min(program, clock.nsecsElapsed() / 1e6);
        Printers::reset();
        bare = std::min(
            bare, reads.run() + straight(documents, dir.filePath(QStringLiteral("bare"))));
        QDir(dir.filePath(QStringLiteral("printouts"))).removeRecursively();
        QDir(dir.filePath(QStringLiteral("bare"))).removeRecursively();
    }
    AppPaths::setCurrentFolder({});

    std::printf("championship meet: %d events reprinted, %zu files, %zu pages\n",
        int(meet.eventKeys.size()), documents.size(), pages);
    std::printf("reprint to PDF: %.1f ms (target under 3 s); its %zu queries (%ld rows) bare "
                "and straight on QPdfWriter %.1f ms\n",
        program, reads.queries(), reads.rows(), bare);
    std::printf("ratio: %.2f\n", program / bare);
    return 0;
}
