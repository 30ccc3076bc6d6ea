// A meet whose event numbers are not its keys: every printout that names an event must print
// the number a person reads on the psych sheet, never the key that joins the tables.

#include "Scenario.h"

#include "entries/RESULTS.h"
#include "foundation/VbText.h"
#include "meet/Meet.h"
#include "platform/printer/Printers.h"
#include "print/Labels.h"
#include "print/clsPrinters.h"
#include "print/printPage.h"
#include "printouts/LabelPrint.h"
#include "printouts/Reminders.h"
#include "printouts/ResultsByTeam.h"
#include "printouts/TimeLineCalc.h"
#include "reports/OverEntries.h"
#include "reports/clsEntries.h"
#include "scoring/Scoring.h"
#include "seeding/CombinedSheets.h"
#include "seeding/SeedCardPrinter.h"
#include "support/MeetFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace Scenario;

namespace {

// Keys 1 to 6 numbered as a meet file numbers them when it skips numbers: the individual
// events 1 to 5 (event 5 with prelims and finals) and the relay, key 6.
const std::map<int, QString> Numbers { { 1, QStringLiteral("1") }, { 2, QStringLiteral("2") },
    { 3, QStringLiteral("7") }, { 4, QStringLiteral("8") }, { 5, QStringLiteral("13") },
    { 6, QStringLiteral("14") } };

// Fixture that builds a meet whose event numbers differ from its keys, swims it, puts every event
// in one session and routes all printing to a recording printer, so each printout's text can be
// read back.
class EventNumbersOnPaper : public ::testing::Test
{
protected:
    // The steps run in order: the settings point at the new meet file before lanes and final heats
    // are set, and the keys are checked before any renumbering.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Numbers.sqlite"));
        db = MeetFixture::createMeet(path);
        SetupData setup;
        ASSERT_TRUE(setup.setDataPath(path));
        ASSERT_TRUE(SetupData().setLanes(6));
        ASSERT_TRUE(SetupData().setFinalheats(1));
        MeetFixture::Options options;
        options.clubs = 2;
        options.swimmers = 24;
        options.events = 6;
        options.relayEvents = 1;
        options.finalsEvery = 5;
        options.individualEntries = 60;
        options.relayEntries = 2;
        options.scratchPercent = 0;
        meet = MeetFixture::build(*db, options);
        // The Numbers map is keyed by these keys, so if the fixture gave other keys the UPDATEs
        // below would match no rows; event 5 is the finals event most cases print.
        ASSERT_EQ(meet.eventKeys, (QList<int> { 1, 2, 3, 4, 5, 6 }));
        ASSERT_EQ(meet.finalsEventKeys, (QList<int> { 5 }));
        // After this loop key 3 reads as "7" and key 5 as "13", so a printout that printed the key
        // would show "3" or "5" instead.
        for (const auto &[key, number] : Numbers)
            db->exec(QStringLiteral("UPDATE Events SET EventNumber = ? WHERE EventKey = ?"),
                { number, key });
        MeetFixture::swim(*db, meet, 1);
        // One session holds all six events; its row id feeds the reminder label and lane map
        // cases.
        db->exec(QStringLiteral("INSERT INTO Sessions (SessionName, RaceTypeKey) VALUES (?, 1)"),
            { QStringLiteral("Saturday") });
        session = int(db->lastInsertRowId());
        for (int key : meet.eventKeys)
            db->exec(QStringLiteral("INSERT INTO EvSessions (EventKey, SessionKey) VALUES (?, ?)"),
                { key, session });
        // The age groups the printouts by age group list the swimmers in.
        for (const char *name : { "agegrps.dat", "relagegrps.dat" }) {
            // The age group files go in the temporary folder beside the meet file, with two
            // ranges, 0 to 10 and 11 to 99, in CRLF lines.
            QFile groups(dir.filePath(QLatin1String(name)));
            ASSERT_TRUE(groups.open(QIODevice::WriteOnly));
            groups.write("0,10\r\n11,99\r\n");
        }

        // The recorder is moved into the list Printers keeps, so paper is a non-owning pointer;
        // TearDown resets Printers, and index 0 picks the recorder.
        auto recorder = std::make_unique<RecordingPrinter>();
        paper = recorder.get();
        std::vector<std::unique_ptr<PrinterSurface>> list;
        list.push_back(std::move(recorder));
        Printers::install(std::move(list), 0);
    }
    void TearDown() override { Printers::reset(); }

    // Each printed line: the texts drawn at one height of one page, joined by "|".
    QStringList printedLines() const
    {
        // The texts are keyed by height in a std::map, so rows come out top to bottom within each
        // page, and pages come out in the order they were recorded. Empty texts are skipped, so a
        // blank cell adds no extra bar.
        QStringList out;
        for (const RecordingPrinter::Page &page : paper->allPages()) {
            std::map<double, QStringList> rows;
            for (const RecordingPrinter::Text &t : page.texts) {
                if (!t.text.isEmpty())
                    rows[t.y] << t.text;
            }
            for (const auto &[y, texts] : rows)
                out << texts.join(QLatin1Char('|'));
        }
        return out;
    }

    // The temporary folder owns the meet file and the age group files, and all of them are removed
    // with it.
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    MeetFixture::Contents meet;
    int session = 0;
    RecordingPrinter *paper = nullptr;
};

// A printed line holds `shown` with the events' numbers in place of each %n; no line holds it
// with their keys in Str form (which, for keys 3 to 6, is not their number).
TEST_F(EventNumbersOnPaper, EveryPrintoutNamesAnEventByItsNumber)
{
    // These objects are shared by every case, and cases change the database (163, 170). The cases
    // therefore run in array order, and each one sees the changes made by the ones before it.
    RESULTS results;
    results.setDB(*db);
    results.openTable();
    Seeding seeding;
    seeding.setDB(*db);
    Scoring scoring;
    scoring.setDB(*db);
    Events events;
    events.setDB(*db);
    events.openTable();

    struct Case
    {
        const char *printout;
        // byNumber fills each %n with a blank plus the number; byKey fills it with Str(key). For
        // example, "Event %1 -- " with key 5 becomes "Event  13 -- ".
        QString shown; // %1, %2 ... stand for the events below, each with its leading blank
        QList<int> keys;
        // Cases that print through their own objects ignore the clsPrinters they are given.
        std::function<void(clsPrinters &)> print;
    };
    const Case cases[] = {
        { "heat sheet", "Event %1 -- ", { 5 },
            [&](clsPrinters &p) { seeding.printSeeding(5, p); } },
        { "timer sheets", "Lane  1 -- Event %1 -- ", { 5 },
            [&](clsPrinters &p) { seeding.printTimers(5, Seeding::TimerRound::FirstSwims, p); } },
        { "finals timer sheets", "Lane  1 -- Final %1 -- ", { 5 },
            [&](clsPrinters &p) { seeding.printTimers(5, Seeding::TimerRound::Finals, p); } },
        { "combined heat sheet", "Event:%1 - ", { 5 },
            [&](clsPrinters &p) {
                printPage page;
                // Events 4 and 5 are printed together, but only event 5's heading is checked, as
                // "Event: 13 - ".
                CombinedSheets::printHeatSheet(*db, seeding, page, p, { 4, 5 }, { 4, 5 });
            } },
        { "combined timer sheets", "Combined Event %1, %2,  -- ", { 4, 5 },
            [&](clsPrinters &p) {
                // With keys 4 and 5 the expected text is "Combined Event  8,  13,  -- ".
                CombinedSheets::printTimerSheets(*db, seeding, p, { 4, 5 });
            } },
        { "seed cards", "Event:%1 ", { 5 },
            [&](clsPrinters &) { SeedCardPrinter(*db).print({ 5 }, false, false, 0, 0); } },
        { "prelim results by age", "Event:%1 --", { 5 },
            [&](clsPrinters &) { scoring.printPrelimResults(5, 1, false, true); } },
        { "final results", "Final Results - Event: %1 ", { 5 },
            [&](clsPrinters &) { scoring.printFinalResults(5, 1, false); } },
        { "swim-off results", "Event:%1 --", { 5 },
            [&](clsPrinters &) { scoring.printSwimoff(5, 1); } },
        { "preseeded program", "Event%1 - ", { 5 },
            [&](clsPrinters &p) { results.printPreseeded(p, { 5 }, "", "", 1, false); } },
        { "preseeded program, an event not seeded", "Event%1 - ", { 4 },
            [&](clsPrinters &p) {
                // Event 4's seats are deleted so the preseeded program prints an event that is not
                // seeded; the deletion stays for every later case.
                db->exec("DELETE FROM Seeding WHERE ResultKey IN (SELECT Results.ResultKey FROM "
                         "Results INNER JOIN Entry ON Entry.Entrykey = Results.Entrykey WHERE "
                         "Entry.EventKey = 4)");
                results.printPreseeded(p, { 4 }, "", "", 1, false);
            } },
        { "finals program of heats swum at finals", "Final%1 - ", { 3 },
            [&](clsPrinters &p) {
                // HeatsAtNight stays set, so the next case, a timed finals program for event 3,
                // also runs with it.
                db->exec("UPDATE Events SET HeatsAtNight = 1 WHERE EventKey = 3");
                results.printFinalsProgram(p, { 3 }, "", "", 1);
            } },
        { "finals program from timed finals", "Final%1 - ", { 3 },
            [&](clsPrinters &p) { results.printTfFinalsProgram(p, { 3 }, "", "", 1); } },
        { "finals program of prelims and finals", "Final%1 - ", { 5 },
            [&](clsPrinters &p) { results.printFinalsProgram(p, { 5 }, "", "", 1); } },
        { "semifinal program", "SemiFinal%1 - ", { 5 },
            [&](clsPrinters &p) {
                seeding.getSemiEvent(5);
                results.printSemisProgram(p, { 5 }, "", "", 1);
            } },
        { "printed results", "Event%1 - ", { 5 },
            [&](clsPrinters &p) { results.printResults(p, { 5 }, "", "", 1, false); } },
        { "printed results by age", "Event%1 - ", { 3 },
            [&](clsPrinters &p) { results.printResultsByAge(p, { 3 }, "", "", 1, false); } },
        { "results by team", "%1. ", { 5 },
            [&](clsPrinters &p) {
                ResultsByTeam::print(*db, p, { QStringLiteral("C001"), QStringLiteral("C002") });
            } },
        { "award labels", "Event%1: ", { 3 },
            [&](clsPrinters &) {
                LabelPrint labels;
                labels.setDB(*db);
                labels.printLabelsAllHeats(3);
            } },
        { "reminder labels", "|%1 ", { 5 },
            [&](clsPrinters &) {
                // The labels print through their own Labels object, not through the clsPrinters
                // argument.
                Labels labels;
                Reminders::printReminderLabels(*db, labels, session);
            } },
        { "lane map", "|%1 ", { 5 },
            [&](clsPrinters &p) { Reminders::printLaneMap(*db, p, session, "Saturday"); } },
        { "time line from an event list", "|%1|", { 5 },
            [&](clsPrinters &p) {
                // The event list is built from key 5 and passed to compute with an empty last
                // argument.
                const QList<TimeLineCalc::Event> list = TimeLineCalc::listEvents(events, { 5 });
                TimeLineCalc::print(
                    p, events, "Saturday", TimeLineCalc::compute(*db, results, list, {}));
            } },
        { "over-entered swimmers", "%1 ", { 5 },
            [&](clsPrinters &p) { OverEntries::print(p, OverEntries::findInMeet(*db, 1)); } },
        { "meet events list", "|%1 F|", { 5 },
            [&](clsPrinters &p) {
                // This local Meet shadows the fixture's meet only inside this lambda; the club
                // entry cases below still read the fixture's clubKeys.
                Meet meet;
                meet.setDB(*db);
                meet.openTable();
                Events list;
                list.setDB(*db);
                list.setPrinter(p);
                list.printEvents(meet);
            } },
        { "club entry report, event columns", "|%1|%2|%3|", { 1, 3, 5 },
            [&](clsPrinters &p) {
                clsEntries report;
                report.setDB(*db);
                // Only the first club is printed; its event columns should read as cells "| 1| 7|
                // 13|" for keys 1, 3 and 5.
                report.printEntry(p, meet.clubKeys.first(), 0, QString());
            } },
        { "club entry report, relays", "%1. ", { 6 },
            [&](clsPrinters &p) {
                clsEntries report;
                report.setDB(*db);
                // Both clubs are printed, so the relay line for key 6 appears whichever club
                // entered it.
                for (int club : meet.clubKeys)
                    report.printEntry(p, club, 0, QString());
            } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.printout);
        // The recorder is cleared between cases, so each case's check sees only its own pages.
        paper->clear();
        {
            // The pages are read only after this block ends and the clsPrinters is destroyed.
            clsPrinters printer;
            c.print(printer);
        }
        QString byNumber = c.shown;
        QString byKey = c.shown;
        // Each arg call fills the lowest remaining %n. For keys 4 and 5, the first call fills %1
        // with " 8" and the second fills %2 with " 13".
        for (int key : c.keys) {
            byNumber = byNumber.arg(QLatin1Char(' ') + Numbers.at(key));
            byKey = byKey.arg(Str(key));
        }
        // Every line between bars, so a pattern can hold to the start or the end of a line.
        const QString lines
            = QLatin1Char('|') + printedLines().join(QStringLiteral("|\n|")) + QLatin1Char('|');
        EXPECT_TRUE(lines.contains(byNumber)) << byNumber << "\n" << lines;
        // Keys 1 and 2 print the same as their numbers, so this check can only catch a printed key
        // when a case's keys include 3, 4, 5 or 6.
        EXPECT_FALSE(lines.contains(byKey)) << byKey;
    }
}

} // namespace
