// Times the program's path of "Print all team entries" for the championship meet:
// clsEntries::printEntry for every club, landscape, to the built-in "PDF file" printer, one
// file per club as the program writes them. Its baseline does the same work bare: the queries
// the program ran for the reports, caught from the connection and run again on it
// (SqlReplay), and the recorded texts and lines drawn straight onto a QPdfWriter. Best of
// three rounds each, alternating. Last line: "ratio: X" (program / baseline).

#include "SqlReplay.h"
#include "StraightPdf.h"
#include "platform/db/Database.h"
#include "platform/paths/AppPaths.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/PrinterFonts.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "print/clsPrinters.h"
#include "reports/clsEntries.h"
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
#include <QTemporaryDir>

#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using Documents = std::vector<RecordingPrinter::Document>;

void printAll(Database &db, const QList<int> &clubs)
{
    clsPrinters printer;
    clsEntries report;
    for (int club : clubs) {
        report.setDB(db);
        report.setLandscape();
        report.setSwimmerFee(5.0f);
        report.printEntry(printer, club, 0, {});
    }
}

// The reports as recorded, and, from a second run (as the timed ones run), their queries.
Documents record(Database &db, const QList<int> &clubs, std::vector<std::string> *queries)
{
    auto owned = std::make_unique<RecordingPrinter>();
    RecordingPrinter *recorder = owned.get();
    std::vector<std::unique_ptr<PrinterSurface>> list;
    list.push_back(std::move(owned));
    Printers::install(std::move(list), 0);
    printAll(db, clubs);
    Documents documents = recorder->documents();
    {
        SqlReplay::Capture capture(db.handle());
        printAll(db, clubs);
        *queries = capture.queries();
    }
    Printers::reset();
    return documents;
}

double throughThePdfPrinter(Database &db, const QList<int> &clubs)
{
    std::vector<std::unique_ptr<PrinterSurface>> list;
    list.push_back(std::make_unique<PdfPrinter>());
    Printers::install(std::move(list), 0);
    QElapsedTimer timer;
    timer.start();
    printAll(db, clubs);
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
    // Every event in one of two sessions, so every section prints.
    db->exec(QStringLiteral("INSERT INTO Sessions (SessionName, RaceTypeKey) VALUES ('Day 1', 1)"));
    db->exec(QStringLiteral("INSERT INTO Sessions (SessionName, RaceTypeKey) VALUES ('Day 2', 1)"));
    db->exec(QStringLiteral("INSERT INTO EvSessions (EventKey, SessionKey) SELECT EventKey, "
                            "1 + (EventKey % 2) FROM Events"));
    AppPaths::setCurrentFolder(dir.path());

    std::vector<std::string> queries;
    const Documents docs = record(*db, meet.clubKeys, &queries);
    SqlReplay::Replay reads(db->handle(), queries);
    size_t pages = 0;
    for (const auto &d : docs)
        pages += d.pages.size();

    double program = 1e300, bare = 1e300;
    for (int round = 0; round < 3; ++round) {
        program = std::min(program, throughThePdfPrinter(*db, meet.clubKeys));
        bare = std::min(bare,
            reads.run()
                + straight(docs, dir.filePath(QStringLiteral("bare")), QPageLayout::Landscape));
        QDir(dir.filePath(QStringLiteral("printouts"))).removeRecursively();
        QDir(dir.filePath(QStringLiteral("bare"))).removeRecursively();
    }
    AppPaths::setCurrentFolder({});

    std::printf("championship meet: %d clubs, %zu files, %zu pages\n", int(meet.clubKeys.size()),
        docs.size(), pages);
    std::printf("all team entries to PDF: %.1f ms (its %zu queries bare and straight on "
                "QPdfWriter %.1f ms)\n",
        program, reads.queries(), bare);
    std::printf("ratio: %.2f\n", program / bare);
    return 0;
}
