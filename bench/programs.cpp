// Times the program's path of printing the psych sheets (RESULTS::printHeatSheets), the
// preseeded program, the finals program, the event results and the press results of every
// event of the swum championship meet to the built-in "PDF file" printer, each as one print
// job, and prints the time of each. Its baseline does the same work bare: the queries the
// program ran for the printout, caught from the connection and run again on it (SqlReplay),
// and the texts recorded from the same printout drawn straight on a QPdfWriter. Best of three
// rounds each, alternating. Last line: "ratio: X" of the slowest printout against its baseline.

#include "SqlReplay.h"
#include "StraightPdf.h"
#include "entries/RESULTS.h"
#include "foundation/SetupData.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/paths/AppPaths.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "print/clsPrinters.h"
#include "support/MeetFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

using Documents = std::vector<RecordingPrinter::Document>;
using Print = std::function<void(clsPrinters &)>;

// The printout as recorded, and, from a second run (as the timed ones run), its queries.
Documents record(const Print &print, sqlite3 *db, std::vector<std::string> *queries)
{
    auto owned = std::make_unique<RecordingPrinter>();
    RecordingPrinter *recorder = owned.get();
    std::vector<std::unique_ptr<PrinterSurface>> list;
    list.push_back(std::move(owned));
    Printers::install(std::move(list), 0);
    {
        clsPrinters printer;
        print(printer);
    }
    Documents documents = recorder->documents();
    {
        SqlReplay::Capture capture(db);
        clsPrinters printer;
        print(printer);
        *queries = capture.queries();
    }
    Printers::reset();
    return documents;
}

double throughThePdfPrinter(const Print &print)
{
    std::vector<std::unique_ptr<PrinterSurface>> list;
    list.push_back(std::make_unique<PdfPrinter>());
    Printers::install(std::move(list), 0);
    QElapsedTimer timer;
    timer.start();
    {
        clsPrinters printer;
        print(printer);
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    Printers::reset();
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);

    QTemporaryDir home;
    qputenv("POOLWICK_HOME", home.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("championship.sqlite"));
    auto db = MeetFixture::createMeet(path);
    const MeetFixture::Contents meet = MeetFixture::build(*db, MeetFixture::championship());
    SetupData setup;
    setup.setLanes(8);
    MeetFixture::swim(*db, meet);
    for (int event : meet.eventKeys)
        if (!meet.finalsEventKeys.contains(event) && event % 5 == 0)
            db->exec(
                QStringLiteral("UPDATE Events SET HeatsAtNight = 2 WHERE EventKey = ?"), { event });
    AppPaths::setCurrentFolder(dir.path());

    RESULTS results;
    results.setDB(*db);
    results.setColumns(2);
    const QList<int> &events = meet.eventKeys;
    const QString head = QStringLiteral("Championship");

    struct Kind
    {
        const char *name;
        Print print;
    };
    const std::vector<Kind> kinds = {
        { "psych sheets",
            [&](clsPrinters &p) { results.printHeatSheets(p, events, head, {}, 1, true); } },
        { "preseeded program",
            [&](clsPrinters &p) { results.printPreseeded(p, events, head, {}, 1, true); } },
        { "finals program",
            [&](clsPrinters &p) { results.printFinalsProgram(p, events, head, {}, 1); } },
        { "results", [&](clsPrinters &p) { results.printResults(p, events, head, {}, 1, true); } },
        { "press results",
            [&](clsPrinters &p) { results.printPressResults(p, events, head, {}); } },
    };

    std::printf("championship meet: %d events\n", int(events.size()));
    double worstRatio = 0;
    double worstMs = 0;
    for (const Kind &kind : kinds) {
        std::vector<std::string> queries;
        const Documents docs = record(kind.print, db->handle(), &queries);
        SqlReplay::Replay reads(db->handle(), queries);
        size_t pages = 0;
        for (const auto &d : docs)
            pages += d.pages.size();
        double program = 1e300, bare = 1e300;
        for (int round = 0; round < 3; ++round) {
            program = std::min(program, throughThePdfPrinter(kind.print));
            bare = std::min(
                bare, reads.run() + straight(docs, dir.filePath(QStringLiteral("bare"))));
            QDir(dir.filePath(QStringLiteral("printouts"))).removeRecursively();
            QDir(dir.filePath(QStringLiteral("bare"))).removeRecursively();
        }
        std::printf("%-18s to PDF: %8.1f ms, %zu pages (%zu queries bare and straight on "
                    "QPdfWriter %.1f ms, %.2f)\n",
            kind.name, program, pages, reads.queries(), bare, program / bare);
        if (program > worstMs) {
            worstMs = program;
            worstRatio = program / bare;
        }
    }
    AppPaths::setCurrentFolder({});
    std::printf("ratio: %.2f\n", worstRatio);
    return 0;
}
