// Prints the time line, results by team, award labels, club labels, reminder labels and lane
// maps of the championship meet (every event in one session, every swim seeded and timed) to
// recording printers and times each report. Then reads the same rows bare through SQLite: the
// reports' own queries, stepped once each. Last line: "ratio: X" (reports / bare reads).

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

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

double seconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

int stepAll(Database &db, const char *sql, const QVariantList &values = {})
{
    auto stmt = db.prepareFresh(QString::fromLatin1(sql));
    for (int i = 0; i < values.size(); ++i)
        stmt->bind(i + 1, values[i]);
    int rows = 0;
    while (stmt->step())
        ++rows;
    return rows;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("POOLWICK_HOME", home.path().toLocal8Bit());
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

    QElapsedTimer timer;
    double total = 0;
    auto report = [&](const char *name, auto work) {
        timer.start();
        work();
        const double t = seconds(timer);
        total += t;
        std::printf("%-22s %8.3f s\n", name, t);
    };
    report("time line", [&] {
        RESULTS results;
        results.setDB(*db);
        Events events;
        events.setDB(*db);
        events.openTable();
        QList<TimeLineCalc::Event> list;
        for (int e : meet.eventKeys)
            list.append({ e, QString::number(e) });
        clsPrinters printer;
        TimeLineCalc::print(
            printer, events, QStringLiteral("All"), TimeLineCalc::compute(*db, results, list, {}));
    });
    report("results by team", [&] {
        clsPrinters printer;
        ResultsByTeam::print(*db, printer, codes);
    });
    report("award labels", [&] {
        for (int e : meet.eventKeys) {
            LabelPrint print;
            print.setDB(*db);
            print.printLabelsAllHeats(e);
        }
    });
    report("club labels", [&] {
        LabelPrint print;
        print.setDB(*db);
        print.printTeamAddresses();
    });
    report("reminder labels", [&] {
        Labels labels;
        Reminders::printReminderLabels(*db, labels, session);
    });
    report("lane map", [&] {
        clsPrinters printer;
        Reminders::printLaneMap(*db, printer, session, QStringLiteral("All"));
    });

    timer.start();
    int rows = 0;
    const char *swims = "SELECT Teams.TeamCode, Swimmer.Frname, Swimmer.Lname, Entry.EventKey, "
                        "Seeding.Heat, Seeding.Lane, Results.Result FROM EvSessions JOIN Entry ON "
                        "Entry.EventKey = EvSessions.EventKey JOIN Swimmer ON Swimmer.SwimmerKey = "
                        "Entry.SwimmerKey JOIN Teams ON Teams.TeamKey = Swimmer.TeamKey JOIN "
                        "Results ON Results.Entrykey = Entry.Entrykey JOIN Seeding ON "
                        "Seeding.ResultKey = Results.ResultKey WHERE EvSessions.SessionKey = ? "
                        "ORDER BY Entry.EventKey, Seeding.Heat, Seeding.Lane";
    for (int pass = 0; pass < 4; ++pass) // the time line, awards, reminders, lane map
        rows += stepAll(*db, swims, { session });
    rows += stepAll(*db,
        "SELECT Swimmer.Lname, Results.Result FROM Swimmer JOIN Teams ON "
        "Teams.TeamKey = Swimmer.TeamKey JOIN Entry ON Entry.SwimmerKey = "
        "Swimmer.SwimmerKey JOIN Results ON Results.Entrykey = Entry.Entrykey "
        "ORDER BY Teams.TeamCode, Swimmer.Lname");
    const double bare = seconds(timer);
    std::printf("%-22s %8.3f s (%d rows)\n", "bare reads", bare, rows);
    std::printf("%-22s %8.3f s\n", "reports", total);
    std::printf("ratio: %.2f\n", bare > 0 ? total / bare : 0.0);
    return 0;
}
