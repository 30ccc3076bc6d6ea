/*
 * Checks the scoring code's results printouts by sending every print job to a recording printer,
 * then reading back the drawn texts, their positions, and the places and points stored in the
 * database. ResultPrintoutsTest installs a new RecordingPrinter as the only printer in SetUp and
 * resets the printer list in TearDown, so each test reads only its own output. Its helpers search
 * the recorded pages (texts, lineOf) or query and change the fixture's database (place, firstSwim,
 * setHeats). Each test builds an event with addEvent and swim or addSwim, calls one Scoring print
 * method, and then checks layout and stored results. PrelimOnPdf installs a PdfPrinter instead and
 * reads the written file back through the external pdftotext tool.
 */
#include "PlacingFixture.h"

#include "foundation/AgeGroupList.h"
#include "foundation/times.h"
#include "meet/RelayNames.h"
#include "meet/splits.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "print/clsPrinters.h"

#include "platform/paths/AppPaths.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/prompts/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <functional>
#include <tuple>

namespace {

// The result printouts read through the recording printer: what each line holds and where.
class ResultPrintoutsTest : public PlacingFixture
{
protected:
    void SetUp() override
    {
        PlacingFixture::SetUp();
        // Ownership of the recorder passes to the Printers list. paper keeps only a raw pointer,
        // which is valid until TearDown's reset destroys the list.
        auto recorder = std::make_unique<RecordingPrinter>();
        paper = recorder.get();
        std::vector<std::unique_ptr<PrinterSurface>> list;
        list.push_back(std::move(recorder));
        Printers::install(std::move(list), 0);
    }
    void TearDown() override { Printers::reset(); }

    // Joins the strings of every recorded page in page order, so count and indexOf work across
    // page breaks as one sequence.
    QStringList texts() const
    {
        QStringList out;
        for (const RecordingPrinter::Page &page : paper->allPages())
            out << page.strings();
        return out;
    }
    // The texts drawn on the same line as the first text equal to `first`, left to right.
    QStringList lineOf(const QString &first, int skip = 0) const
    {
        // skip-- runs only on a match, so skip counts matches to pass over. With skip 1, the first
        // match lowers it to 0 and is skipped, and the second match is used. The line is every
        // text on that page with exactly the same y. If nothing matches, the result is an empty
        // list.
        for (const RecordingPrinter::Page &page : paper->allPages()) {
            for (const RecordingPrinter::Text &t : page.texts) {
                if (t.text != first || skip-- > 0)
                    continue;
                QStringList line;
                for (const RecordingPrinter::Text &u : page.texts) {
                    if (u.y == t.y)
                        line << u.text;
                }
                return line;
            }
        }
        return {};
    }
    // QVariant turns a NULL or missing row into 0, the same value an unplaced swim stores.
    int place(int resultKey)
    {
        return db
            ->scalar(QStringLiteral("SELECT Place FROM Results WHERE ResultKey = ?"), { resultKey })
            .toInt();
    }
    // An entry gains more Results rows through addSwim (finals, swim-offs, semis). The lowest key
    // is the row inserted first by swim().
    int firstSwim(int entry)
    {
        return db
            ->scalar(
                QStringLiteral("SELECT MIN(ResultKey) FROM Results WHERE Entrykey = ?"), { entry })
            .toInt();
    }
    // HeatsAtNight is the per-event heat count that PossibleSwimoffNeedsMoreThanOneFinalHeat
    // varies.
    void setHeats(int ev, int heats)
    {
        db->exec(
            QStringLiteral("UPDATE Events SET HeatsAtNight = ? WHERE EventKey = ?"), { heats, ev });
    }

    RecordingPrinter *paper = nullptr;
};

// The times encode minutes and seconds as printed: 100 prints as 1:00.00. Z's 98 is the fastest
// time, but its DQ flag must keep it off the places.
TEST_F(ResultPrintoutsTest, PrelimPlacesTiesAndDq)
{
    const int ev = addEvent();
    std::vector<int> entries;
    for (float t : { 100.0f, 101.0f, 102.0f, 102.0f, 102.0f, 103.0f })
        entries.push_back(swim(ev, { QStringLiteral("T%1").arg(entries.size()), t }));
    const int dq = swim(ev, { "Z", 98, true });
    scoring.printPrelimResults(ev, 1, false, false);

    // Three swims tie at 102. The first prints "3 ", the other two print "Tie ", which is why the
    // count below is 2.
    EXPECT_EQ(lineOf(QStringLiteral("3 ")).first(), QStringLiteral("3 "));
    EXPECT_EQ(texts().count(QStringLiteral("Tie ")), 2);
    EXPECT_EQ((std::vector<int> { place(firstSwim(entries[2])), place(firstSwim(entries[3])),
                  place(firstSwim(entries[4])) }),
        (std::vector<int> { 3, 3, 3 }));
    // The three-way tie uses places 3, 4 and 5, so the 103 swim is sixth, not fourth.
    EXPECT_EQ(place(firstSwim(entries[5])), 6);
    // The DQ is listed last, without a place (0 stored), and shows "DQ" in the time column.
    EXPECT_EQ(place(firstSwim(dq)), 0);
    const QStringList dqLine = lineOf(QStringLiteral("Z"));
    EXPECT_TRUE(dqLine.contains(QStringLiteral("DQ")));
    EXPECT_EQ(dqLine.size(), 3); // name, team, DQ: no place, record mark or points
    EXPECT_FALSE(texts().contains(QStringLiteral("7 ")));
    // The DQ text must line up in the time column with the winner's 1:00.00.
    const RecordingPrinter::Page page = paper->allPages().front();
    EXPECT_EQ(page.find(QStringLiteral("DQ"))->x, page.find(QStringLiteral("1:00.00"))->x);
    // The points of the shared places print with Str.
    EXPECT_EQ(texts().count(QStringLiteral(" 15")), 3);
    // The whole printout is one print job.
    EXPECT_EQ(paper->documents().size(), 1u);
}

// The seventh swim (Lanes 6) tied with the sixth is flagged with two final heats, not with
// one. A swim-off decides only who swims the final: the two still share place 6.
TEST_F(ResultPrintoutsTest, PossibleSwimoffNeedsMoreThanOneFinalHeat)
{
    // Each pair is (heats, swumOff). Only the heat count decides the flag, so a recorded swim-off
    // with two heats still prints it.
    for (const auto &[heats, swumOff] :
        { std::pair { 2, false }, std::pair { 1, false }, std::pair { 2, true } }) {
        SCOPED_TRACE(heats);
        SCOPED_TRACE(swumOff);
        paper->clear();
        const int ev = addEvent(1, true);
        setHeats(ev, heats);
        // Five clear swims take places 1 to 5, and the two 65.0 swims then tie for 6.
        for (float t : { 60.0f, 61.0f, 62.0f, 63.0f, 64.0f })
            swim(ev, { "A", t, false, 2 });
        for (float swimOff : { 30.5f, 30.2f })
            swim(ev, { "A", 65.0f, false, 2, 1, 0, false, false, true, swumOff ? swimOff : 0 });
        scoring.printPrelimResults(ev, 1, false, false);
        const bool flagged = heats == 2;
        EXPECT_EQ(texts().count(QStringLiteral("Possible swimoff")), flagged ? 1 : 0);
        if (flagged) {
            EXPECT_TRUE(
                lineOf(QStringLiteral("Tie ")).contains(QStringLiteral("Possible swimoff")));
        }
        // The tied pair share 6, so no seventh place may appear.
        EXPECT_FALSE(texts().contains(QStringLiteral("7 ")));
        // Prelims of a finals event print no points.
        EXPECT_EQ(texts().count(QStringLiteral(" 20")), 0);
    }
}

TEST_F(ResultPrintoutsTest, SplitsAndRelayLegs)
{
    // One result gets nine splits stored as 100, 200 … 900. They print as 1:00.00 to 9:00.00.
    splits sp;
    sp.setDB(*db);
    const int ev = addEvent(6);
    const int entry = swim(ev, { "A", 1000 });
    const int result = firstSwim(entry);
    for (int i = 1; i <= 9; ++i)
        sp.addSplit(result, 100.0f * float(i), i);
    RelayNames legs;
    legs.setDB(*db);
    // Each leg is a new Swimmer row with age 12 on team 1. It prints as "Leg L<n> 12", and
    // lastInsertRowId links it to the result as leg n.
    for (int leg = 1; leg <= 3; ++leg) {
        db->exec(QStringLiteral("INSERT INTO Swimmer (Frname, Lname, AgeClass, TeamKey) VALUES "
                                "('Leg', ?, 12, 1)"),
            { QStringLiteral("L%1").arg(leg) });
        legs.addRelayKid(result, int(db->lastInsertRowId()), leg);
    }
    const int second = swim(ev, { "B", 1010 });
    scoring.printPrelimResults(ev, 1, true, false);

    // Splits print four to a line: splits 1–4, 5–8, then 9 alone. The ninth wraps back to the
    // first split's x.
    EXPECT_EQ(lineOf(QStringLiteral(" 1:00.00")).size(), 4);
    EXPECT_EQ(lineOf(QStringLiteral(" 5:00.00")).size(), 4);
    EXPECT_EQ(lineOf(QStringLiteral(" 9:00.00")), (QStringList { " 9:00.00" }));
    const RecordingPrinter::Page page = paper->allPages().front();
    EXPECT_EQ(page.find(QStringLiteral(" 1:00.00"))->x, page.find(QStringLiteral(" 9:00.00"))->x);
    // Legs two to a line; the third leg's line is ended, so the next row starts a line.
    EXPECT_EQ(lineOf(QStringLiteral("Leg L3 12")), (QStringList { "Leg L3 12" }));
    EXPECT_EQ(lineOf(QStringLiteral("2 ")).first(), QStringLiteral("2 "));
    // The second-place row must start below the third leg's line and not share it.
    EXPECT_GT(page.find(QStringLiteral("2 "))->y, page.find(QStringLiteral("Leg L3 12"))->y);
    EXPECT_EQ(place(firstSwim(second)), 2);
}

TEST_F(ResultPrintoutsTest, TwoFlightsPrintsHeadingsOfEachCopyInOneJob)
{
    // Under TwoFlights, the heading is drawn twice, yet the output must stay one job on one page,
    // with no place printed.
    SetupData().putScoreLevel(QStringLiteral("TwoFlights"));
    const int ev = addEvent();
    swim(ev, { "A", 60 });
    scoring.printPrelimResults(ev, 2, false, false);
    ASSERT_EQ(paper->documents().size(), 1u);
    EXPECT_EQ(texts().count(QStringLiteral("Preliminary/Timed Final Results")), 2);
    EXPECT_FALSE(texts().contains(QStringLiteral("1 ")));
    EXPECT_EQ(paper->allPages().size(), 1u);
}

// Two flights place nothing of their own, yet a round holds the places of the single level
// once any command placed it (Rescore entire meet, Save and Close, a placing at another
// level), and every list prints them: Save times, with its printout or without, leaves them
// and the points that go with them following the results saved.
TEST_F(ResultPrintoutsTest, TwoFlightsKeepTheStoredPlacesOfTheResultsSaved)
{
    // Each case gives a different way of saving times after the correction. finals switches the
    // event and the swims' race type from 1 to 3.
    const struct
    {
        const char *name;
        bool finals;
        std::function<void(Scoring &, int ev)> saveTimes;
    } cases[] = {
        { "Save times, printing cancelled", false,
            [](Scoring &s, int ev) { s.doScoring(ev, true); } },
        { "Save times and the results printout", false,
            [](Scoring &s, int ev) { s.printPrelimResults(ev, 1, false, false); } },
        { "Save times of the finals, printing cancelled", true,
            [](Scoring &s, int ev) { s.doScoring(ev, true); } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The level goes back to Single for each case, so the doScoring just below stores A first
        // and B second before TwoFlights takes over.
        SetupData().putScoreLevel(QStringLiteral("Single"));
        const int ev = addEvent(1, c.finals);
        const int raceType = c.finals ? 3 : 1;
        const int a = swim(ev, { "A", 60, false, raceType });
        const int b = swim(ev, { "B", 61, false, raceType });
        scoring.doScoring(ev, true);
        ASSERT_EQ(place(firstSwim(b)), 2);
        SetupData().putScoreLevel(QStringLiteral("TwoFlights"));
        // B's time corrected to the faster one, saved again.
        db->exec(
            QStringLiteral("UPDATE Results SET Result = 59 WHERE ResultKey = ?"), { firstSwim(b) });
        // After B's 59 is saved, places swap and points follow them: A 17 (second), B 20 (first),
        // read in the order a, b.
        c.saveTimes(scoring, ev);
        EXPECT_EQ(place(firstSwim(b)), 1);
        EXPECT_EQ(place(firstSwim(a)), 2);
        EXPECT_EQ(pointsOf({ a, b }), (std::vector<float> { 17, 20 }));
    }
}

TEST_F(ResultPrintoutsTest, ByAgeListsGirlsThenBoysAndChangesNothing)
{
    // The age-group file goes in the data root, or in the POOLWICK_HOME folder when no root is
    // set. It holds two groups, 0–12 and 13–14, and is removed right after printing.
    QString folder = SetupData().getDataRootPath();
    if (folder.isEmpty())
        folder = qEnvironmentVariable("POOLWICK_HOME");
    QFile ages(QDir(folder).filePath(QStringLiteral("agegrps.dat")));
    ASSERT_TRUE(ages.open(QIODevice::WriteOnly));
    ages.write("0,12\n13,14\n");
    ages.close();
    const int ev = addEvent();
    const int girl = swim(ev, { "A", 61 });
    const int boy = swim(ev, { "B", 60 });
    // The boy's 60 is faster than the girl's 61, so listing the girl first shows the order goes by
    // sex, not time.
    db->exec(QStringLiteral("UPDATE Swimmer SET Sex = 'M' WHERE SwimmerKey = (SELECT SwimmerKey "
                            "FROM Entry WHERE Entrykey = ?)"),
        { boy });
    // These values are preset so that unchanged points 4 and place 9 prove the by-age printout
    // (last argument true) writes nothing back.
    db->exec(QStringLiteral("UPDATE Entry SET Points = 4"));
    db->exec(QStringLiteral("UPDATE Results SET Place = 9"));
    scoring.printPrelimResults(ev, 1, false, true);
    ages.remove();

    const QStringList all = texts();
    EXPECT_LT(all.indexOf(QStringLiteral("Ann S1  12")), all.indexOf(QStringLiteral("Ann S2  12")));
    // The 0–12 heading prints once for girls and once for boys.
    EXPECT_EQ(all.count(QStringLiteral(" 0 -  12")), 2);
    EXPECT_EQ(pointsOf({ girl, boy }), (std::vector<float> { 4, 4 }));
    EXPECT_EQ(place(firstSwim(girl)), 9);
}

TEST_F(ResultPrintoutsTest, FinalsByHeatWithNamesAndScratch)
{
    // Heat 2 is named A Final and heat 1 B Final. Each finalist gets a prelim swim (type 2, 70)
    // and a final swim (type 3) in that heat, in lanes 1–8 in turn.
    SetupData setup;
    setup.setFinalheats(2);
    setup.setFinalHeatName(2, QStringLiteral("A Final"));
    setup.setFinalHeatName(1, QStringLiteral("B Final"));
    const int ev = addEvent(1, true);
    int lane = 0;
    auto final = [&](int heat, float result, bool scratch = false) {
        const int entry = swim(ev, { "A", 70, false, 2 });
        addSwim(entry, { "A", result, false, 3, heat, 0, scratch }, lane++ % 8 + 1);
        return entry;
    };
    for (float t : { 50.0f, 51.0f, 52.0f, 53.0f, 54.0f })
        final(2, t);
    // The scratched final is the fastest time in heat 1. Its 40.00 must not print.
    final(1, 40.0f, true);
    for (float t : { 55.0f, 56.0f, 57.0f, 58.0f, 59.0f })
        final(1, t);
    scoring.printFinalResults(ev, 2, false);

    ASSERT_EQ(paper->documents().size(), 1u);
    const QStringList all = texts();
    EXPECT_EQ(all.count(QStringLiteral("A Final")), 2);
    // A Final's five swims number 1–5. B Final's number from 7 to 11, with no 6 and no 12.
    EXPECT_LT(all.indexOf(QStringLiteral("A Final")), all.indexOf(QStringLiteral("5 ")));
    EXPECT_LT(all.indexOf(QStringLiteral("B Final")), all.indexOf(QStringLiteral("7 ")));
    EXPECT_FALSE(all.contains(QStringLiteral("6 ")));
    EXPECT_TRUE(all.contains(QStringLiteral("11 ")));
    EXPECT_FALSE(all.contains(QStringLiteral("12 ")));
    EXPECT_FALSE(all.contains(QStringLiteral("40.00")));
    // The event title prints once for each heat.
    EXPECT_EQ(all.filter(QStringLiteral("Final Results - Event:  %1 ").arg(ev)).size(), 2);
}

// A diving final is one list, the highest score first. The two alternates seeded past lane
// 10 dove no final: after Save times they hold NT, and they are neither printed nor placed.
TEST_F(ResultPrintoutsTest, DivingFinalHighestFirst)
{
    SetupData().setFinalheats(1);
    const int ev = addEvent(8, true);
    // The 0.0 score stands for a finalist who has not dived yet. It must print as the one NT line.
    for (float score : { 210.5f, 305.25f, 0.0f }) {
        const int entry = swim(ev, { "A", 100, false, 2 });
        addSwim(entry, { "A", score, false, 3 });
    }
    // Team B's two finals sit in lanes 11 and 12 with 10000. Neither B nor its score may show.
    for (int lane : { 11, 12 }) {
        const int entry = swim(ev, { "B", 90, false, 2 });
        addSwim(entry, { "B", 10000, false, 3 }, lane);
    }
    scoring.printFinalResults(ev, 1, false);
    const QStringList all = texts();
    EXPECT_LT(all.indexOf(QStringLiteral("305.25")), all.indexOf(QStringLiteral("210.50")));
    // On the first-place line, the fourth text is the score.
    EXPECT_EQ(lineOf(QStringLiteral("1 ")).at(3), QStringLiteral("305.25"));
    // The finalist without a score yet is the one NT line.
    EXPECT_EQ(all.count(QStringLiteral("NT")), 1) << all.join('|').toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("B"))) << all.join('|').toStdString();
    // Only the three finalists are listed, as Ann S lines.
    EXPECT_EQ(all.filter(QStringLiteral("Ann S")).size(), 3);
}

// A diving event's record stands under its heading in points on every results printout.
TEST_F(ResultPrintoutsTest, DivingRecordPrintsAsPoints)
{
    SetupData().setFinalheats(1);
    const int ev = addEvent(8, true);
    addSwim(swim(ev, { "A", 100, false, 2 }), { "A", 250.0f, false, 3 });
    // The record row takes the key of the RecordNames row just inserted. Its 281.35 must print as
    // points, as stored, and not as a time.
    db->exec(QStringLiteral("INSERT INTO RecordNames (RName) VALUES ('Pool')"));
    db->exec(QStringLiteral("INSERT INTO Records (RNameKey, EventKey, Holder, RecordTime) "
                            "VALUES (?, ?, 'Old Diver', ?)"),
        { db->lastInsertRowId(), ev, 281.35f });
    const struct
    {
        const char *printout;
        std::function<void()> print;
    } printouts[] = {
        { "prelim results", [&] { scoring.printPrelimResults(ev, 1, false, false); } },
        { "final results", [&] { scoring.printFinalResults(ev, 1, false); } },
    };
    for (const auto &printout : printouts) {
        SCOPED_TRACE(printout.printout);
        // The recorder is cleared between printouts, so each one must print the record on its own.
        paper->clear();
        printout.print();
        EXPECT_TRUE(texts().contains(QStringLiteral("*Pool: Old Diver 281.35")));
    }
}

TEST_F(ResultPrintoutsTest, SwimoffStoresItsPlacesAndPrintsSplits)
{
    const int ev = addEvent(1, true);
    const int a = swim(ev, { "A", 60, false, 2 });
    const int b = swim(ev, { "B", 60, false, 2 });
    // Both entries tied at 60 in the prelim and tie again at 59.5 in the swim-off (race type 4).
    // Both therefore store place 1 and print "Tie ".
    const int offA = addSwim(a, { "A", 59.5f, false, 4 });
    const int offB = addSwim(b, { "B", 59.5f, false, 4 });
    splits sp;
    sp.setDB(*db);
    // Only A's swim-off gets a split. It must show as " 29.00".
    sp.addSplit(offA, 29.0f, 1);
    db->exec(QStringLiteral("UPDATE Entry SET Points = 2"));
    scoring.printSwimoff(ev, 1);
    const QStringList all = texts();
    EXPECT_TRUE(all.contains(QStringLiteral("Results of Swimoff")));
    EXPECT_TRUE(all.contains(QStringLiteral("Tie ")));
    EXPECT_TRUE(all.contains(QStringLiteral(" 29.00")));
    EXPECT_EQ(place(offA), 1);
    EXPECT_EQ(place(offB), 1);
    // Points preset to 2 stay 2: the swim-off stores places but does not rescore points.
    EXPECT_EQ(pointsOf({ a, b }), (std::vector<float> { 2, 2 }));
}

// The semifinals print as the prelims do, numbered by place, and score nothing: no points or
// places are written. An alternate seeded past lane 10 swam in no heat and is not listed.
TEST_F(ResultPrintoutsTest, SemifinalsPrintWithoutScoring)
{
    const int ev = addEvent(1, true);
    struct Semi
    {
        const char *team;
        float time;
        int lane;
    };
    std::vector<int> semis;
    for (const Semi &s : { Semi { "B", 60.0f, 1 }, Semi { "A", 58.5f, 2 }, Semi { "C", 59.0f, 3 },
             Semi { "D", 0.0f, 11 } }) {
        // Each entry gets a prelim one second slower (type 2) and a semifinal swim (type 6) with
        // the listed time. D's semi is 0.0 in lane 11.
        const int entry = swim(ev, { s.team, s.time + 1, false, 2 }, s.lane);
        semis.push_back(addSwim(entry, { s.team, s.time, false, 6 }, s.lane));
    }
    db->exec(QStringLiteral("UPDATE Entry SET Points = 2"));
    scoring.printSemiResults(ev, 1, false);

    const QStringList all = texts();
    EXPECT_TRUE(all.contains(QStringLiteral("Semifinal Results")));
    // Printed order follows the semifinal times: A 58.50, C 59.00, B 60.00.
    for (const auto &[placeText, team, time] :
        { std::tuple { "1 ", "A", "58.50" }, { "2 ", "C", "59.00" }, { "3 ", "B", "60.00" } }) {
        SCOPED_TRACE(placeText);
        const QStringList line = lineOf(QLatin1String(placeText));
        EXPECT_TRUE(line.contains(QLatin1String(team)) && line.contains(QLatin1String(time)))
            << line.join('|').toStdString();
    }
    EXPECT_FALSE(all.contains(QStringLiteral("D")));
    // Semifinal rows keep place 0, and every Entry keeps the preset 2 points.
    for (int key : semis)
        EXPECT_EQ(place(key), 0);
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT COUNT(*) FROM Entry WHERE Points <> 2")).toInt(), 0);
    EXPECT_EQ(paper->documents().size(), 1u);
}

// A swim whose result is a code, that is disqualified or not swum yet, takes no place and earns
// nothing at every level, in final heats, in diving and in relays: it prints without a place,
// after the placed swims, with its code, and the swim behind it takes second place. The places
// printed are the places stored.
TEST_F(ResultPrintoutsTest, CodesAndDqTakeNoPlace)
{
    struct Arrangement
    {
        const char *name;
        // Defaults give a single-level, freestyle-stroke prelim with no cuts. Each arrangement
        // overrides only the leading fields.
        const char *level = "Single";
        int stroke = 1;
        bool final = false;
        float fastCut = 0;
        float slowCut = 0;
    };
    const Arrangement arrangements[] = {
        { "single level" },
        { "two levels", "TwoLevel", 1, false, 0, 200 },
        { "three levels", "ThreeLevel", 1, false, 40, 200 },
        { "final heats", "Single", 1, true },
        { "diving", "Single", 8 },
        { "diving final", "Single", 8, true },
        { "relay", "Single", 6 },
    };
    // NS typed in is turned into a stored number by times. That value must print as SCR.
    times typed;
    typed.setText(QStringLiteral("NS"));
    const struct
    {
        const char *name;
        float result;
        bool dq;
        const char *shown;
    } codes[] = {
        { "no time", NT, false, "NT" },
        { "disqualified code", 20000, false, "DQ" },
        { "scratched code", 30000, false, "SCR" },
        { "typed NS", typed.getSingle(), false, "SCR" },
        { "disqualified with a fast time", 30, true, "DQ" },
        { "not swum yet", 0, false, "NT" },
    };
    // Matches a place text such as "2 " or a tie mark "Tie" with or without the space, so a coded
    // line must hold none of these.
    const QRegularExpression placeText(QStringLiteral("^(\\d+ |Tie ?)$"));
    for (const Arrangement &a : arrangements) {
        for (const auto &code : codes) {
            SCOPED_TRACE(std::string(a.name) + ", " + code.name);
            paper->clear();
            SetupData setup;
            setup.putScoreLevel(QLatin1String(a.level));
            setup.setFinalheats(1);
            const int ev = addEvent(a.stroke, a.final, a.fastCut, a.slowCut);
            const int raceType = a.final ? 3 : 1;
            const bool diving = a.stroke == 8;
            // XX sits between the winner and the third swim in lanes 1–3. Diving scores are
            // high-is-better (300 and 200), while swim times are low-is-better (50 and 60).
            const int first
                = swim(ev, { "AA", diving ? 300.0f : 50.0f, false, raceType, 1, 100 }, 1);
            const int coded = swim(ev, { "XX", code.result, code.dq, raceType, 1, 100 }, 2);
            const int third
                = swim(ev, { "CC", diving ? 200.0f : 60.0f, false, raceType, 1, 100 }, 3);
            if (a.final)
                scoring.printFinalResults(ev, 1, false);
            else
                scoring.printPrelimResults(ev, 1, false, false);

            // Relays (stroke 6) expect double points: 40 and 34 instead of 20 and 17. The coded
            // swim expects 0 in every case.
            const float top = a.stroke == 6 ? 40 : 20;
            const float second = a.stroke == 6 ? 34 : 17;
            EXPECT_EQ(pointsOf({ first, coded, third }), (std::vector<float> { top, 0, second }));
            const QStringList line = lineOf(QStringLiteral("XX"));
            EXPECT_TRUE(line.filter(placeText).isEmpty()) << line.join('|').toStdString();
            EXPECT_TRUE(line.contains(QLatin1String(code.shown))) << line.join('|').toStdString();
            // The swim behind the coded one must be "2 ", so the code takes up no place.
            EXPECT_EQ(lineOf(QStringLiteral("CC")).value(0), QStringLiteral("2 "));
            const QStringList all = texts();
            EXPECT_GT(all.indexOf(QStringLiteral("XX")), all.indexOf(QStringLiteral("CC")));
            EXPECT_EQ((std::vector<int> { place(firstSwim(first)), place(firstSwim(coded)),
                          place(firstSwim(third)) }),
                (std::vector<int> { 1, 0, 2 }));
        }
    }
}

// A bare PlacingFixture: no recording printer is installed, so the test installs its own
// PdfPrinter.
class PrelimOnPdf : public PlacingFixture
{
};

TEST_F(PrelimOnPdf, PrelimResultsReadBackFromThePdf)
{
    // The current folder is pointed at the fixture's dir, where the PDF is written, and is cleared
    // again below.
    AppPaths::setCurrentFolder(dir.path());
    ScriptedPrompter prompter;
    auto owned = std::make_unique<PdfPrinter>(&prompter);
    PdfPrinter *pdf = owned.get();
    std::vector<std::unique_ptr<PrinterSurface>> list;
    list.push_back(std::move(owned));
    Printers::install(std::move(list), 0);
    const int ev = addEvent();
    swim(ev, { "A", 105.32f });
    swim(ev, { "B", 106.0f });
    {
        Scoring printing;
        printing.setDB(*db);
        printing.printPrelimResults(ev, 1, false, false);
    }
    const QString file = pdf->lastFile();
    // The printer list and folder are reset before the ASSERT, because a failing ASSERT returns
    // early and would leave them set.
    Printers::reset();
    AppPaths::setCurrentFolder({});
    ASSERT_FALSE(file.isEmpty());
    QProcess text;
    // With -layout, pdftotext keeps columns on lines, and "-" sends the text to standard output.
    // The wait allows up to 30 seconds.
    text.start(
        QStringLiteral("pdftotext"), { QStringLiteral("-layout"), file, QStringLiteral("-") });
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString pdfText = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(pdfText.contains(QStringLiteral("Preliminary/Timed Final Results")))
        << pdfText.toStdString();
    EXPECT_TRUE(pdfText.contains(QStringLiteral("1:05.32")));
    EXPECT_TRUE(pdfText.contains(QStringLiteral("Ann S2 12")));
}

} // namespace
