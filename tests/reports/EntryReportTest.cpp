#include "EntryReportsDb.h"

#include "foundation/VbText.h"
#include "meet/Events.h"
#include "print/clsPrinters.h"
#include "reports/clsEntries.h"
#include "reports/printEvent.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class EntryReport : public EntryReportsDb
{
protected:
    void SetUp() override
    {
        EntryReportsDb::SetUp();
        report.setDB(*db);
    }
    clsEntries report;
    clsPrinters printer;
};

} // namespace

TEST(EntryFeeMoney, DollarsWithoutLeadingZeros)
{
    const struct
    {
        double amount;
        const char *text;
    } cases[] = { { 0, "$.00" }, { 0.5, "$.50" }, { 12.5, "$12.50" }, { 1234.5, "$1234.50" },
        { 10, "$10.00" }, { 0.004, "$.00" }, { 99.999, "$100.00" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(clsEntries::money(c.amount), QString::fromLatin1(c.text));
    }
}

// Two 11-12 girls with entries of 50, 100 and 1650 (one over 500), a swimmer fee of 5.00
// and a price of 4.00: the row counts one distance event, two swimmers, two other events.
TEST_F(EntryReport, FeeRowOfAnAgeGroup)
{
    const int club = addClub(QStringLiteral("HSC"));
    const int e50 = addEvent({ .distance = 50, .price = 4 });
    const int e100 = addEvent({ .distance = 100, .price = 4 });
    const int e1650 = addEvent({ .distance = 1650, .price = 4 });
    const int ann = addSwimmer(club, {});
    const int bea = addSwimmer(club, { .first = QStringLiteral("Bea") });
    enter(ann, e50);
    enter(ann, e1650);
    enter(bea, e100);
    report.setSwimmerFee(5.0f);
    const QList<clsEntries::FeeRow> rows = report.feeRows(club);
    ASSERT_EQ(rows.size(), 3); // the age group, then women's and men's relays
    EXPECT_EQ(rows[0].label, QStringLiteral(" 11- 12 Girls"));
    EXPECT_EQ(rows[0].distance, 1);
    EXPECT_EQ(rows[0].swimmers, 2);
    EXPECT_EQ(rows[0].events, 2);
    EXPECT_EQ(rows[0].swimmerFeeCents, 1000);
    EXPECT_EQ(rows[0].entryFeeCents, 1200);
    EXPECT_EQ(rows[1].label, QStringLiteral("Women's Relays"));
    EXPECT_EQ(rows[1].events, 0);
    EXPECT_EQ(rows[2].label, QStringLiteral("Men's Relays"));

    report.printEntry(printer, club, 0, {});
    const QStringList girls = lineOf(QStringLiteral(" 11- 12 Girls"));
    EXPECT_EQ(girls, QStringList({ " 11- 12 Girls", " 1", " 2", " 2", "$10.00", "$12.00" }));
    EXPECT_EQ(
        lineOf(QStringLiteral("Women's Relays")), QStringList({ "Women's Relays", " 0", "$.00" }));
    EXPECT_EQ(lineOf(QStringLiteral("Total Fees")), QStringList({ "Total Fees", "$22.00" }));
}

// What the rows bill: a diving entry as the individual entry it is, in its age group, a
// scratched entry charged, a swimmer in 11-12 and an open event charged the fee once (counted
// in both), a mixed event's entries in a row of their own, relays alone in the relay rows,
// mixed relays in "Mixed Relays", and a total that is the sum of what the rows show.
TEST_F(EntryReport, FeeRowsBillEveryEntryOnce)
{
    const int club = addClub(QStringLiteral("HSC"));
    const int free = addEvent({ .price = 2.5f });
    const int open = addEvent({ .minage = 0, .maxage = 99, .price = 3 });
    const int mixed = addEvent({ .sex = QStringLiteral("N"), .price = 1 });
    const int diving = addEvent({ .stroke = 8, .price = 7 });
    const int relay = addEvent({ .stroke = 6, .price = 10 });
    const int mixedRelay = addEvent({ .sex = QStringLiteral("N"), .stroke = 7, .price = 12 });
    const int ann = addSwimmer(club, {});
    const int team = addSwimmer(
        club, { .first = QStringLiteral("HSC"), .last = QStringLiteral("A"), .relayTeam = true });
    enter(ann, free, { .scratch = true });
    enter(ann, open);
    enter(ann, mixed);
    enter(ann, diving);
    enter(team, relay);
    enter(team, mixedRelay);
    report.setSwimmerFee(5.0f);
    const QList<clsEntries::FeeRow> rows = report.feeRows(club);
    QStringList labels;
    qint64 sum = 0;
    for (const clsEntries::FeeRow &r : rows) {
        labels << r.label;
        sum += r.swimmerFeeCents + r.entryFeeCents;
    }
    EXPECT_EQ(labels,
        QStringList({ " 11- 12 Girls", " 11- 12 Swimmers", "Senior Women", "Women's Relays",
            "Men's Relays", "Mixed Relays" }));
    EXPECT_EQ(rows[0].events, 2); // diving, and the scratched entry still counts
    EXPECT_EQ(rows[0].entryFeeCents, 250 + 700);
    EXPECT_EQ(rows[0].swimmers, 1);
    EXPECT_EQ(rows[0].swimmerFeeCents, 500);
    EXPECT_EQ(rows[1].swimmers, 1);
    EXPECT_EQ(rows[1].swimmerFeeCents, 0); // charged in the row above
    EXPECT_EQ(rows[1].entryFeeCents, 100);
    EXPECT_EQ(rows[2].swimmers, 1);
    EXPECT_EQ(rows[2].swimmerFeeCents, 0);
    EXPECT_EQ(rows[3].events, 1); // the free relay alone
    EXPECT_EQ(rows[3].entryFeeCents, 1000);
    EXPECT_EQ(rows[5].entryFeeCents, 1200);
    EXPECT_EQ(sum, 500 + 950 + 100 + 300 + 1000 + 1200);

    report.printEntry(printer, club, 0, {});
    EXPECT_EQ(lineOf(QStringLiteral("Total Fees")), QStringList({ "Total Fees", "$40.50" }));
}

// The fee table's column titles stand apart in any page font, the figures of each column
// under its title: "Distance evts" is wider than the ten letters its column was given.
TEST_F(EntryReport, FeeTableTitlesStandApartAboveTheirFigures)
{
    const int club = addClub(QStringLiteral("HSC"));
    const int e1650 = addEvent({ .distance = 1650, .price = 4 });
    enter(addSwimmer(club, {}), e1650);
    report.setSwimmerFee(5.0f);
    const QStringList titles { "Distance evts", "Swmrs", "Events", "Swmr fees", "Total fees" };
    for (const char *font : { "Arial", "Courier New" }) {
        SCOPED_TRACE(font);
        paper->clear();
        printer.letPageFont({ QLatin1String(font), 10, false, false });
        report.printEntry(printer, club, 0, {});
        const RecordingPrinter::Page &page = paper->documents().front().pages.back();
        std::vector<const RecordingPrinter::Text *> shown;
        for (const QString &title : titles) {
            shown.push_back(page.find(title));
            ASSERT_NE(shown.back(), nullptr) << title;
        }
        for (std::size_t i = 1; i < shown.size(); ++i)
            EXPECT_GT(shown[i]->x, shown[i - 1]->x + shown[i - 1]->width) << titles[int(i)];
        // The age group's row: distance events, swimmers, other events, swimmer and entry fees.
        const RecordingPrinter::Text *label = page.find(QStringLiteral(" 11- 12 Girls"));
        ASSERT_NE(label, nullptr);
        std::vector<double> figures;
        for (const RecordingPrinter::Text &t : page.texts)
            if (std::abs(t.y - label->y) < 1 && t.x > label->x)
                figures.push_back(t.x);
        std::sort(figures.begin(), figures.end());
        ASSERT_EQ(figures.size(), shown.size());
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_NEAR(figures[i], shown[i]->x, 1) << titles[int(i)];
    }
}

// The header, the cells and the rows of a whole-meet report.
TEST_F(EntryReport, WholeMeetReport)
{
    const int club = addClub(QStringLiteral("HSC"));
    const int back = addEvent({ .stroke = 2 });
    const int free = addEvent({ .stroke = 1 });
    const int boys = addEvent({ .sex = QStringLiteral("M"), .minage = 0, .maxage = 10 });
    const int relay = addEvent({ .stroke = 6, .price = 10 });
    addSession(QStringLiteral("Saturday"), { back, free, boys, relay });
    link(relay, addSession(QStringLiteral("Sunday"), {}));
    const int ann = addSwimmer(
        club, { .first = QStringLiteral("Ann"), .last = QStringLiteral("Zeller"), .id = "ann01" });
    const int cat = addSwimmer(club,
        { .first = QStringLiteral("Cat"), .last = QStringLiteral("Adams"), .attached = false });
    const int tom = addSwimmer(
        club, { .first = QStringLiteral("Tom"), .sex = QStringLiteral("M"), .age = 9 });
    addSwimmer(club,
        { .first = QStringLiteral("Rita"),
            .last = QStringLiteral("Relay"),
            .relayOnly = true,
            .id = QStringLiteral("RITA1") });
    const int team = addSwimmer(
        club, { .first = QStringLiteral("HSC"), .last = QStringLiteral("A"), .relayTeam = true });
    enter(ann, back, { .time = 105.32f, .course = 2, .bonus = true });
    enter(ann, free, { .time = 31.5f, .scratch = true });
    enter(cat, free, { .time = 30.0f });
    enter(tom, boys, { .time = 45.0f });
    enter(team, relay, { .time = 201.0f });
    report.setLandscape();
    report.printEntry(printer, club, 0, QStringLiteral("never printed"));

    ASSERT_EQ(paper->documents().size(), 1u);
    EXPECT_EQ(paper->documents()[0].pages.front().orientation, 2);
    const QStringList all = texts();
    EXPECT_EQ(all.mid(0, 5),
        QStringList({ "Harbor Swim Club - HSC", "1 Dock St, Suite 2", "Portland, ME 04101",
            "207-555-0100", "Entries in Summer Open 06-12-2026 Lakeside Pool" }));
    EXPECT_FALSE(all.contains(QStringLiteral("never printed")));
    // Sections: girls 11-12 before boys 10&U; rows sorted by last name.
    const qsizetype girls = all.indexOf(QStringLiteral("  11- 12  Girls"));
    const qsizetype boysAt = all.indexOf(QStringLiteral("  10&U  Boys"));
    ASSERT_GE(girls, 0);
    EXPECT_GT(boysAt, girls);
    EXPECT_LT(
        all.indexOf(QStringLiteral("Cat Adams UN")), all.indexOf(QStringLiteral("Ann Zeller")));
    // LCM seed in a yards meet with a bonus; the scratched entry leaves its cell empty.
    EXPECT_EQ(
        lineOf(QStringLiteral("Ann Zeller")), QStringList({ "Ann Zeller", " 12", " 1:05.32LB" }));
    EXPECT_EQ(lineOf(QStringLiteral("ANN01")), QStringList({ "ANN01" }));
    EXPECT_EQ(
        lineOf(QStringLiteral("Cat Adams UN")), QStringList({ "Cat Adams UN", " 12", " 30.00" }));
    // The relay-only 12-year-old: an empty row and a line under "Relay Only Swimmers".
    EXPECT_EQ(lineOf(QStringLiteral("Rita Relay")), QStringList({ "Rita Relay", " 12" }));
    const qsizetype relayOnly = all.indexOf(QStringLiteral("Relay Only Swimmers"));
    ASSERT_GE(relayOnly, 0);
    EXPECT_EQ(all.mid(relayOnly + 1, 2), QStringList({ "RITA1", "Rita Relay  12 F RITA1" }));
    // The relay linked to two sessions prints once.
    const QString relayLine = Str(relay) + QStringLiteral(". ");
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                  [&](const QString &t) { return t.startsWith(relayLine); }),
        1);
    // The heading block of the girls' section: keys, distances, strokes.
    EXPECT_EQ(all.mid(girls + 1, 6),
        QStringList({ Str(back), Str(free), " 100", " 100", "Back", "Free" }));
    EXPECT_LT(all.indexOf(QStringLiteral("Total Swims and Fees")),
        all.indexOf(QStringLiteral("Total Fees")));
}

// A bonus and an other-course entry widen the column ("BL"), a scratched bonus entry too; 500
// takes the short sample and 501 the long one; the cut lines show only when a column has a
// cut, "NT" in the others.
TEST_F(EntryReport, ColumnsAndHeadings)
{
    const int club = addClub(QStringLiteral("HSC"));
    const int e500 = addEvent({ .distance = 500, .slowCut = 330.0f });
    const int e501 = addEvent({ .distance = 501 });
    const int ann = addSwimmer(club, {});
    enter(ann, e500, { .time = 300.0f, .course = 3, .bonus = true, .scratch = true });
    enter(ann, e501, { .time = 600.0f });
    addSession(QStringLiteral("Day"), { e500, e501 });
    printEvent column;
    {
        Events events;
        events.setDB(*db);
        events.setEventKey(e500);
        column.setEvent(events, printer);
    }
    EXPECT_EQ(column.sample(), QStringLiteral(" 9:99.99 "));
    column.setBonus(true);
    column.setXCourse(true);
    EXPECT_EQ(column.sample(), QStringLiteral(" 9:99.99 BL"));
    EXPECT_EQ(column.width(), printer.textWidth(QStringLiteral(" 9:99.99 BL")));

    report.printEntry(printer, club, 0, {});
    const QStringList all = texts();
    const qsizetype at = all.indexOf(QStringLiteral("Free"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(all.mid(at, 4), QStringList({ "Free", "Free", " 3:30.00", " NT" }));
    // The closing bars of the two cells on Ann's line: the first column is as wide as its
    // marked sample, the second as its long sample.
    const RecordingPrinter::Page &page = paper->documents()[0].pages.front();
    const RecordingPrinter::Text *key500 = page.find(Str(e500));
    const RecordingPrinter::Text *key501 = page.find(Str(e501));
    ASSERT_TRUE(key500 && key501);
    printer.setPageFont();
    EXPECT_NEAR(key501->x - key500->x, printer.textWidth(QStringLiteral(" 9:99.99 BL")) + 5, 2.0);
}

// Varsity, JV and open groups get the senior and "and over" events of their sex; diving is
// a column and relays are not; an event numbered apart from its key is headed by its number;
// a diving cut is headed as points.
TEST_F(EntryReport, ColumnsOfTheOlderGroups)
{
    const int club = addClub(QStringLiteral("HSC"));
    const int varsity = addEvent({ .minage = 0, .maxage = 100 });
    const int senior = addEvent({ .minage = 0, .maxage = 99, .number = QStringLiteral("7A") });
    const int over = addEvent({ .minage = 15, .maxage = 99, .stroke = 8, .slowCut = 250.0f });
    addEvent({ .minage = 0, .maxage = 100, .stroke = 6 });
    addEvent({ .sex = QStringLiteral("M"), .minage = 0, .maxage = 99 });
    const int ann = addSwimmer(club, { .age = 17 });
    enter(ann, varsity, { .time = 100.0f });
    enter(ann, senior, { .time = 101.0f });
    addSession(QStringLiteral("Day"), { varsity, senior, over });
    report.printEntry(printer, club, 0, {});
    const QStringList all = texts();
    const qsizetype heading = all.indexOf(QStringLiteral(" Varsity  Women"));
    ASSERT_GE(heading, 0);
    EXPECT_EQ(all.mid(heading + 1, 3), QStringList({ Str(varsity), " 7A", Str(over) }));
    const qsizetype cuts = all.indexOf(QStringLiteral(" 250.00"), heading);
    ASSERT_GT(cuts, heading);
    EXPECT_EQ(all.mid(cuts - 2, 3), QStringList({ " NT", " NT", " 250.00" }));
    const qsizetype row = all.indexOf(QStringLiteral("Ann Harper"), heading);
    ASSERT_GT(row, heading);
    EXPECT_EQ(all.mid(row + 1, 3), QStringList({ " 17", " 1:00.00", " 1:01.00" }));
}

// A club without entries: the header and the fee table only; a club key that names no club
// prints nothing; three clubs are three jobs, each from page 1.
TEST_F(EntryReport, JobsPerClub)
{
    const int event = addEvent({});
    addSession(QStringLiteral("Day"), { event });
    const int empty = addClub(QStringLiteral("EMP"));
    report.printEntry(printer, empty, 0, {});
    ASSERT_EQ(paper->documents().size(), 1u);
    EXPECT_EQ(texts(),
        QStringList({ "Harbor Swim Club - EMP", "1 Dock St, Suite 2", "Portland, ME 04101",
            "207-555-0100", "Entries in Summer Open 06-12-2026 Lakeside Pool",
            "Total Swims and Fees", "Distance evts", "Swmrs", "Events", "Swmr fees", "Total fees",
            "Women's Relays", " 0", "$.00", "Men's Relays", " 0", "$.00", "Total Fees", "$.00" }));
    report.printEntry(printer, 9999, 0, {});
    EXPECT_EQ(paper->documents().size(), 1u);

    paper->clear();
    QList<int> clubs;
    for (const char *code : { "A", "B", "C" }) {
        const int c = addClub(QString::fromLatin1(code));
        clubs << c;
        for (int i = 0; i < 30; ++i)
            enter(addSwimmer(c, { .last = QStringLiteral("K%1").arg(i, 2, 10, QChar('0')) }), event,
                { .time = 60.0f + i });
    }
    for (int c : clubs)
        report.printEntry(printer, c, 0, {});
    ASSERT_EQ(paper->documents().size(), 3u);
    for (const RecordingPrinter::Document &doc : paper->documents()) {
        ASSERT_GE(doc.pages.size(), 2u);
        EXPECT_EQ(doc.pages[0].find(QStringLiteral("Page 1")), nullptr);
        EXPECT_NE(doc.pages[1].find(QStringLiteral("Page 2")), nullptr);
        // The column headings stand again on the new page before its first row.
        const QStringList second = doc.pages[1].strings();
        EXPECT_TRUE(second.contains(Str(event)));
    }
}

// A scratch sheet: portrait, the session line, the message between two rules split at CR,
// LF and CR LF, only the session's events, and no fee table.
TEST_F(EntryReport, ScratchSheet)
{
    const int club = addClub(QStringLiteral("HSC"));
    const int fri = addEvent({ .distance = 50 });
    const int sat = addEvent({ .distance = 200 });
    const int session = addSession(QStringLiteral("Friday PM"), { fri });
    addSession(QStringLiteral("Saturday"), { sat });
    const int ann = addSwimmer(club, {});
    enter(ann, fri, { .time = 30.0f });
    enter(ann, sat, { .time = 150.0f });
    report.setLandscape(); // not called by the dialog, but must not leak into a new object
    clsEntries sheet;
    sheet.setDB(*db);
    sheet.printEntry(
        printer, club, session, QStringLiteral("Scratch by 5 pm\r\nDesk A\rDesk B\nEnd\r\n"));
    ASSERT_EQ(paper->documents().size(), 1u);
    const RecordingPrinter::Page &page = paper->documents()[0].pages.front();
    EXPECT_EQ(page.orientation, 1);
    const QStringList all = texts();
    EXPECT_EQ(all.mid(0, 6),
        QStringList({ "Harbor Swim Club - HSC", "Scratch sheet for Friday PM", "Scratch by 5 pm",
            "Desk A", "Desk B", "End" }));
    const RecordingPrinter::Text *first = page.find(QStringLiteral("Scratch by 5 pm"));
    const RecordingPrinter::Text *last = page.find(QStringLiteral("End"));
    int rulesAbove = 0, rulesBelow = 0;
    for (const RecordingPrinter::Line &l : page.lines) {
        if (l.y1 != l.y2 || l.x2 - l.x1 < 5000)
            continue;
        rulesAbove += l.y1 < first->y;
        rulesBelow += l.y1 > last->y && l.y1 < last->y + 600;
    }
    EXPECT_EQ(rulesAbove, 1);
    EXPECT_GE(rulesBelow, 1);
    EXPECT_TRUE(all.contains(Str(fri)));
    EXPECT_FALSE(all.contains(Str(sat)));
    EXPECT_FALSE(all.contains(QStringLiteral("Total Swims and Fees")));
    EXPECT_FALSE(all.join(QString()).contains(QLatin1Char('\n')));
}

// A name as wide as the name column prints the first name alone, the last name below.
TEST_F(EntryReport, WideNameOnTwoLines)
{
    const int club = addClub(QStringLiteral("HSC"));
    const int event = addEvent({});
    addSession(QStringLiteral("Day"), { event });
    const int kid = addSwimmer(club,
        { .first = QStringLiteral("Maximiliana"), .last = QStringLiteral("Oppenheimer-Wolfe") });
    enter(kid, event, { .time = 110.0f });
    report.printEntry(printer, club, 0, {});
    const RecordingPrinter::Page &page = paper->documents()[0].pages.front();
    const RecordingPrinter::Text *first = page.find(QStringLiteral("Maximiliana"));
    const RecordingPrinter::Text *last = page.find(QStringLiteral("Oppenheimer-Wolfe"));
    ASSERT_TRUE(first && last);
    EXPECT_GT(last->y, first->y);
    EXPECT_EQ(first->x, last->x);
    EXPECT_EQ(lineOf(QStringLiteral("Oppenheimer-Wolfe")),
        QStringList({ "Oppenheimer-Wolfe", " 12", " 1:10.00" }));
}

// The section gate: an entry (scratched too) in an event of the sex (case ignored) and max age
// that is linked to a session, to the given one when not 0.
TEST_F(EntryReport, SectionGate)
{
    const int club = addClub(QStringLiteral("HSC"));
    const int other = addClub(QStringLiteral("OTH"));
    const int linked = addEvent({ .sex = QStringLiteral("f") });
    const int unlinked = addEvent({ .maxage = 14 });
    const int day1 = addSession(QStringLiteral("Day 1"), { linked });
    const int day2 = addSession(QStringLiteral("Day 2"), {});
    enter(addSwimmer(club, {}), linked, { .scratch = true });
    enter(addSwimmer(club, {}), unlinked);
    const struct
    {
        int maxAge;
        const char *sex;
        int session;
        int club;
        bool expected;
    } cases[] = { { 12, "F", 0, club, true }, { 12, "F", day1, club, true },
        { 12, "F", day2, club, false }, { 12, "M", 0, club, false }, { 12, "F", 0, other, false },
        { 14, "F", 0, club, false } };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxAge << c.sex << c.session << c.club);
        EXPECT_EQ(
            report.IsAnyInAgeSex(c.maxAge, QLatin1String(c.sex), c.session, c.club), c.expected);
    }
}
