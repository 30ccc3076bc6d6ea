// "Print all team entries" for the championship meet: the whole-meet entry report of every
// club, landscape, to the built-in "PDF file" printer, one file per club as the program writes
// them. Against it: the same rows read bare through the sqlite3 C API (each club's swimmers,
// first swims and entries) plus the recorded texts and lines drawn straight onto a QPdfWriter.
// Last line: "ratio: X" (program / bare).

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

Documents record(Database &db, const QList<int> &clubs)
{
    auto owned = std::make_unique<RecordingPrinter>();
    RecordingPrinter *recorder = owned.get();
    std::vector<std::unique_ptr<PrinterSurface>> list;
    list.push_back(std::move(owned));
    Printers::install(std::move(list), 0);
    printAll(db, clubs);
    Documents documents = recorder->documents();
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

// The rows the report stands on, read with nothing in between.
double bareRows(const QString &path, const QList<int> &clubs)
{
    sqlite3 *handle = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    const char *sql[] = {
        "SELECT SwimmerKey, Frname, Lname, ID, Sex, AgeClass, Attached, RelayOnly FROM Swimmer "
        "WHERE TeamKey = ?1 ORDER BY SwimmerKey",
        "SELECT Entry.SwimmerKey, Entry.EventKey, Entry.SeedTime, Entry.SeedCourse, Entry.Bonus, "
        "Results.Scratch FROM ((Events INNER JOIN (Swimmer INNER JOIN Entry ON "
        "Swimmer.SwimmerKey = Entry.SwimmerKey) ON Events.EventKey = Entry.EventKey) INNER JOIN "
        "Results ON Entry.Entrykey = Results.Entrykey) INNER JOIN Teams ON Swimmer.TeamKey = "
        "Teams.TeamKey WHERE Swimmer.TeamKey = ?1 AND (Results.raceType = 1 OR "
        "Results.raceType = 2) ORDER BY Entry.SwimmerKey, Entry.EventKey, Results.ResultKey",
        "SELECT Entry.SwimmerKey, Entry.EventKey FROM (Entry INNER JOIN Swimmer ON "
        "Entry.SwimmerKey = Swimmer.SwimmerKey) INNER JOIN Events ON Entry.EventKey = "
        "Events.EventKey WHERE Swimmer.TeamKey = ?1 ORDER BY Entry.Entrykey",
        "SELECT * FROM Events",
    };
    QElapsedTimer timer;
    timer.start();
    qint64 sum = 0;
    for (int club : clubs) {
        for (const char *text : sql) {
            sqlite3_stmt *stmt = nullptr;
            sqlite3_prepare_v2(handle, text, -1, &stmt, nullptr);
            sqlite3_bind_int(stmt, 1, club);
            while (sqlite3_step(stmt) == SQLITE_ROW)
                sum += sqlite3_column_int(stmt, 0);
            sqlite3_finalize(stmt);
        }
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    sqlite3_close(handle);
    return sum >= 0 ? ms : ms + 1;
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

    const Documents docs = record(*db, meet.clubKeys);
    size_t pages = 0;
    for (const auto &d : docs)
        pages += d.pages.size();

    double program = 1e300, bare = 1e300;
    for (int round = 0; round < 3; ++round) {
        program = std::min(program, throughThePdfPrinter(*db, meet.clubKeys));
        const double rows = bareRows(path, meet.clubKeys);
        bare = std::min(bare,
            rows + straight(docs, dir.filePath(QStringLiteral("bare")), QPageLayout::Landscape));
        QDir(dir.filePath(QStringLiteral("printouts"))).removeRecursively();
        QDir(dir.filePath(QStringLiteral("bare"))).removeRecursively();
    }
    AppPaths::setCurrentFolder({});

    std::printf("championship meet: %d clubs, %zu files, %zu pages\n", int(meet.clubKeys.size()),
        docs.size(), pages);
    std::printf("all team entries to PDF: %.1f ms (bare rows + straight on QPdfWriter %.1f ms)\n",
        program, bare);
    std::printf("ratio: %.2f\n", program / bare);
    return 0;
}
