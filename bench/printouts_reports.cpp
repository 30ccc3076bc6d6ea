// Times the program's path of printing the time line (TimeLineCalc), results by team
// (ResultsByTeam), award labels (LabelPrint::printLabelsAllHeats of every event), club labels
// (LabelPrint::printTeamAddresses), reminder labels and the lane map (Reminders) of the
// championship meet (every event in one session, every swim seeded and timed) to recording
// printers, each report as the program makes it. Its baseline reads the same rows bare: the
// queries the reports ran, caught from the connection and run again on it (SqlReplay). Best
// of three rounds each, alternating; each report's best time is printed. Last line:
// "ratio: X" (reports / bare reads).

#include "entries/RESULTS.h"
#include "foundation/SetupData.h"
#include "meet/Events.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "print/Labels.h"
#include "print/clsPrinters.h"
#include "printouts/LabelPrint.h"
#include "printouts/Reminders.h"
#include "printouts/ResultsByTeam.h"
#include "printouts/TimeLineCalc.h"
#include "support/MeetFixture.h"

#include "SqlReplay.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace { } // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("POOLWICK_HOME", home.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QTemporaryDir dir;
    auto db = MeetFixture::createMeet(dir.filePath(QStringLiteral("championship.sqlite")));
    const MeetFixture::Contents meet = MeetFixture::build(*db, MeetFixture::championship());
    SetupData().setLanes(8);
    // Every first swim seeded eight to a heat by seed time and timed at its seed time.
    db->exec(QStringLiteral(
        "UPDATE Seeding SET Heat = (SELECT (n - 1) / 8 + 1 FROM (SELECT Results.ResultKey AS rk, "
        "ROW_NUMBER() OVER (PARTITION BY Entry.EventKey ORDER BY Entry.SeedTime, "
        "Results.ResultKey) AS n FROM Results JOIN Entry ON Entry.Entrykey = Results.Entrykey) "
        "WHERE rk = Seeding.ResultKey), Lane = (SELECT (n - 1) % 8 + 1 FROM (SELECT "
        "Results.ResultKey AS rk, ROW_NUMBER() OVER (PARTITION BY Entry.EventKey ORDER BY "
        "Entry.SeedTime, Results.ResultKey) AS n FROM Results JOIN Entry ON Entry.Entrykey = "
        "Results.Entrykey) WHERE rk = Seeding.ResultKey)"));
    db->exec(QStringLiteral("UPDATE Results SET Result = (SELECT CASE WHEN SeedTime < 10000 "
                            "THEN SeedTime ELSE 59.99 END FROM Entry WHERE Entry.Entrykey = "
                            "Results.Entrykey) WHERE raceType IN (1, 2)"));
    db->exec(QStringLiteral("INSERT INTO Sessions (SessionName, RaceTypeKey) VALUES ('All', 1)"));
    const int session = int(db->lastInsertRowId());
    for (int e : meet.eventKeys)
        db->exec(QStringLiteral("INSERT INTO EvSessions (EventKey, SessionKey) VALUES (?, ?)"),
            { e, session });
    QStringList codes;
    for (int i = 0; i < meet.clubKeys.size(); ++i)
        codes << db->scalar(QStringLiteral("SELECT TeamCode FROM Teams WHERE TeamKey = ?"),
                       { meet.clubKeys[i] })
                     .toString();

    auto paper = std::make_unique<RecordingPrinter>(QStringLiteral("Office"));
    auto labeller = std::make_unique<RecordingPrinter>(QStringLiteral("Labeller"));
    std::vector<std::unique_ptr<PrinterSurface>> list;
    list.push_back(std::move(paper));
    list.push_back(std::move(labeller));
    Printers::install(std::move(list), 0);
    SetupData().putProfile("Labels", "Printername", "Labeller");

    using Report = std::function<void()>;
    const std::vector<std::pair<const char *, Report>> reports = {
        { "time line",
            [&] {
                RESULTS results;
                results.setDB(*db);
                Events events;
                events.setDB(*db);
                events.openTable();
                QList<TimeLineCalc::Event> list;
                for (int e : meet.eventKeys)
                    list.append({ e, QString::number(e) });
                clsPrinters printer;
                TimeLineCalc::print(printer, events, QStringLiteral("All"),
                    TimeLineCalc::compute(*db, results, list, {}));
            } },
        { "results by team",
            [&] {
                clsPrinters printer;
                ResultsByTeam::print(*db, printer, codes);
            } },
        { "award labels",
            [&] {
                for (int e : meet.eventKeys) {
                    LabelPrint print;
                    print.setDB(*db);
                    print.printLabelsAllHeats(e);
                }
            } },
        { "club labels",
            [&] {
                LabelPrint print;
                print.setDB(*db);
                print.printTeamAddresses();
            } },
        { "reminder labels",
            [&] {
                Labels labels;
                Reminders::printReminderLabels(*db, labels, session);
            } },
        { "lane map",
            [&] {
                clsPrinters printer;
                Reminders::printLaneMap(*db, printer, session, QStringLiteral("All"));
            } },
    };

    // A first run of every report, then a second one whose queries are caught: as the timed
    // runs make them.
    for (const auto &report : reports)
        report.second();
    std::vector<std::string> queries;
    {
        SqlReplay::Capture capture(db->handle());
        for (const auto &report : reports)
            report.second();
        queries = capture.queries();
    }
    SqlReplay::Replay reads(db->handle(), queries);

    std::vector<double> best(reports.size(), 1e300);
    double total = 1e300, bare = 1e300;
    QElapsedTimer timer;
    for (int round = 0; round < 3; ++round) {
        double sum = 0;
        for (size_t r = 0; r < reports.size(); ++r) {
            timer.start();
            reports[r].second();
            const double ms = timer.nsecsElapsed() / 1e6;
            best[r] = std::min(best[r], ms);
            sum += ms;
        }
        total = std::min(total, sum);
        bare = std::min(bare, reads.run());
    }
    for (size_t r = 0; r < reports.size(); ++r)
        std::printf("%-22s %8.1f ms\n", reports[r].first, best[r]);
    std::printf("%-22s %8.1f ms (%zu queries, %ld rows)\n", "bare reads", bare, reads.queries(),
        reads.rows());
    std::printf("%-22s %8.1f ms\n", "reports", total);
    std::printf("ratio: %.2f\n", total / bare);
    return 0;
}
