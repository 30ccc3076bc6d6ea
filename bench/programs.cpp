// Prints the psych sheets, the preseeded program, the finals program, the event results and
// the press results of every event of the swum championship meet to the built-in "PDF file"
// printer, each as one print job, and prints the time of each. Its bare baseline: the same
// queries (captured from RESULTS) run through sqlite3 alone, plus the texts recorded from the
// same printout drawn straight on a QPdfWriter.
// Last line: "ratio: X" of the slowest printout against its baseline.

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

struct Captured
{
    QString sql;
    QVariantList values;
};

Documents record(const Print &print)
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

double bareQueries(sqlite3 *raw, const std::vector<Captured> &captured)
{
    std::map<QString, sqlite3_stmt *> prepared;
    QElapsedTimer timer;
    timer.start();
    double checksum = 0;
    for (const Captured &c : captured) {
        sqlite3_stmt *&stmt = prepared[c.sql];
        if (!stmt)
            sqlite3_prepare_v2(raw, c.sql.toUtf8().constData(), -1, &stmt, nullptr);
        sqlite3_reset(stmt);
        for (int i = 0; i < c.values.size(); ++i)
            sqlite3_bind_int64(stmt, i + 1, c.values.at(i).toLongLong());
        const int n = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int col = 0; col < n; ++col) {
                if (sqlite3_column_type(stmt, col) == SQLITE_TEXT)
                    checksum += sqlite3_column_bytes(stmt, col);
                else
                    checksum += sqlite3_column_double(stmt, col);
            }
        }
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    for (auto &entry : prepared)
        sqlite3_finalize(entry.second);
    if (checksum < 0)
        std::printf("%f\n", checksum);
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
        std::vector<std::function<Recordset(int)>> queries;
    };
    const std::vector<Kind> kinds = {
        { "psych sheets",
            [&](clsPrinters &p) { results.printHeatSheets(p, events, head, {}, 1, true); },
            { [&](int e) { return results.getPrelimTF(e); },
                [&](int e) { return results.getNonConformPrelimTF(e); },
                [&](int e) { return results.getBonusEntries(e); } } },
        { "preseeded program",
            [&](clsPrinters &p) { results.printPreseeded(p, events, head, {}, 1, true); },
            { [&](int e) { return results.seededPrelimRows(e); } } },
        { "finals program",
            [&](clsPrinters &p) { results.printFinalsProgram(p, events, head, {}, 1); },
            { [&](int e) { return results.getResultsAndPrelims(e); },
                [&](int e) { return results.seededPrelimRows(e); },
                [&](int e) { return results.getPrelimResults(e); } } },
        { "results", [&](clsPrinters &p) { results.printResults(p, events, head, {}, 1, true); },
            { [&](int e) { return results.getResults(e); },
                [&](int e) { return results.getPrelimResults(e); } } },
        { "press results", [&](clsPrinters &p) { results.printPressResults(p, events, head, {}); },
            { [&](int e) { return results.getResults(e); } } },
    };

    sqlite3 *raw = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);

    std::printf("championship meet: %d events\n", int(events.size()));
    double worstRatio = 0;
    double worstMs = 0;
    for (const Kind &kind : kinds) {
        const Documents docs = record(kind.print);
        std::vector<Captured> captured;
        for (int e : events)
            for (const auto &query : kind.queries) {
                query(e).close();
                captured.push_back({ results.lastQuerySql(), results.lastQueryValues() });
            }
        size_t pages = 0;
        for (const auto &d : docs)
            pages += d.pages.size();
        double program = 1e300, bare = 1e300;
        for (int round = 0; round < 3; ++round) {
            program = std::min(program, throughThePdfPrinter(kind.print));
            bare = std::min(bare,
                bareQueries(raw, captured) + straight(docs, dir.filePath(QStringLiteral("bare"))));
            QDir(dir.filePath(QStringLiteral("printouts"))).removeRecursively();
            QDir(dir.filePath(QStringLiteral("bare"))).removeRecursively();
        }
        std::printf("%-18s to PDF: %8.1f ms, %zu pages (bare %.1f ms, %.2f)\n", kind.name, program,
            pages, bare, program / bare);
        if (program > worstMs) {
            worstMs = program;
            worstRatio = program / bare;
        }
    }
    sqlite3_close(raw);
    AppPaths::setCurrentFolder({});
    std::printf("ratio: %.2f\n", worstRatio);
    return 0;
}
