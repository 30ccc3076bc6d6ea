#include "reports/ReportsDb.h"

#include "reports/OverEntries.h"
#include "reports/Reports.h"
#include "reports/Surcharge.h"

#include "foundation/Dates.h"
#include "meet/Meet.h"
#include "platform/paths/AppPaths.h"
#include "platform/printer/PdfPrinter.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

class ManagementReports : public ReportsDb
{
protected:
    static QString counts(const Reports::ClubCounts &c)
    {
        return c.club + Str(c.swimmers) + Str(c.allSwims) + Str(c.unscratchedSwims) + Str(c.overCut)
            + Str(c.relays) + Str(c.unscratchedRelays);
    }
};

} // namespace

// Per club: swimmers, all swims (scratched too), unscratched swims, swims over a slow cut
// (a cut of 0 never; a result of 10000 over any cut), relays, unscratched relays. A dive is
// an individual swim and a swimmer who only dives a swimmer, as the surcharge counts them. A
// club without entries is listed with zeros; a code with a quote is counted.
TEST_F(ManagementReports, ManagerReportCountsPerClub)
{
    const int ok = addTeam(QStringLiteral("O'K"));
    addTeam(QStringLiteral("NIL"));
    const int cut = addEvent(1, {}, 30.0f), noCut = addEvent(2), relay = addEvent(6);
    const int diving = addEvent(8);
    const int ann = addSwimmer(ok);
    addEntry(ann, cut, 1, true, 30000); // scratched: all swims and over cut
    addEntry(ann, noCut, 2, false, 10000);
    const int bea = addSwimmer(ok, QStringLiteral("Bell"));
    addEntry(bea, cut, 1, false, 29.5f);
    const int cy = addSwimmer(ok, QStringLiteral("Cole"));
    addEntry(cy, cut, 1, false, 10000); // no time yet: over the cut
    addEntry(cy, diving, 1, false, 200);
    addEntry(addSwimmer(ok, QStringLiteral("Dove")), diving, 1, false, 180);
    const int team = addSwimmer(ok, QStringLiteral("A"), QString(), 0, true);
    addEntry(team, relay, 1, true);

    Reports reports;
    clsPrinters printer;
    reports.setDB(*db, printer);
    const QList<Reports::ClubCounts> rows = reports.managerRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(counts(rows[0]), "NIL 0 0 0 0 0 0");
    EXPECT_EQ(counts(rows[1]), "O'K 4 6 5 2 1 0");
    const Surcharge::Counts billed = Surcharge::count(*db, QStringLiteral("NIL"));
    EXPECT_EQ(billed.otherIndividual, rows[1].allSwims);
    EXPECT_EQ(billed.otherRelay, rows[1].relays);
    EXPECT_EQ(billed.otherSwimmers, rows[1].swimmers);
}

// The printout: title block with the meet's name, date and stored location, the heads, the
// club lines and a totals line equal to the column sums.
TEST_F(ManagementReports, ManagerReportPrintout)
{
    db->exec(QStringLiteral("UPDATE Meet SET MeetName = 'Summer Open', MeetLocation = 'Pool'"));
    const int a = addTeam(QStringLiteral("AAA")), b = addTeam(QStringLiteral("BBB"));
    const int free = addEvent(1), relay = addEvent(7);
    addEntry(addSwimmer(a), free);
    addEntry(addSwimmer(b), free);
    addEntry(addSwimmer(b, QStringLiteral("Bell")), free, 1, true);
    addEntry(addSwimmer(b, QStringLiteral("B"), QString(), 0, true), relay);

    Reports reports;
    clsPrinters printer;
    reports.setDB(*db, printer);
    reports.printMeetManagerReport();
    ASSERT_EQ(paper->documents().size(), 1u);
    Meet meet;
    meet.setDB(*db);
    EXPECT_EQ(lineTexts(*paper),
        (QStringList { "Meet Managers Report", "Summer Open", Dates::shortDate(meet.meetDate()),
            "Pool", "Swmrs|All Swims|UnscrSwims|Over cut|Relays|Unscr Relays",
            "AAA| 1| 1| 1| 0| 0| 0", "BBB| 2| 2| 1| 0| 1| 1", " 3| 3| 2| 0| 1| 1" }));
    const auto lines = printedLines(*paper);
    const double margin = lines[5][0].x;
    const int tabs[] = { 8, 18, 28, 38, 48, 58 };
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(lines[5][i + 1].x - margin, tabOf(tabs[i]), 1) << i;
    EXPECT_NEAR(lines[4][2].x - margin, tabOf(26), 1); // "UnscrSwims" head
}

// One row per leg under the leg swimmer's own club: a swimmer on two relays prints two rows
// under one empty line, prelim and final legs print twice, event numbers sort as text.
TEST_F(ManagementReports, RelaySwimmers)
{
    const int abc = addTeam(QStringLiteral("ABC")), xyz = addTeam(QStringLiteral("XYZ"));
    const int nine = addEvent(6, QStringLiteral("9"), 0, 200);
    const int ten = addEvent(7, QStringLiteral("10"), 0, 400);
    const int ann = addSwimmer(abc), cy = addSwimmer(xyz, QStringLiteral("Cole"), "Cy");
    const int relayA = addSwimmer(abc, QStringLiteral("A"), QString(), 0, true);
    const int e9 = addEntry(relayA, nine, 2);
    const int prelim = resultOf(e9);
    const int final = addSwim(e9, 3);
    const int e10 = addEntry(relayA, ten);
    addLeg(prelim, ann, 1);
    addLeg(final, ann, 1);
    addLeg(resultOf(e10), ann, 2);
    addLeg(resultOf(e10), cy, 3); // a leg of another club's swimmer

    Reports reports;
    clsPrinters printer;
    reports.setDB(*db, printer);
    reports.printRelaySwimmers();
    ASSERT_EQ(paper->documents().size(), 1u);
    EXPECT_EQ(lineTexts(*paper),
        (QStringList { "Swimmers Entered in Relays", "ABC", "Harper, Ann|10| 400|Medley Relay",
            "Harper, Ann|9| 200|Free Relay", "Harper, Ann|9| 200|Free Relay", "XYZ",
            "Cole, Cy|10| 400|Medley Relay" }));
    const auto lines = printedLines(*paper);
    const double margin = lines[2][0].x;
    EXPECT_NEAR(lines[2][1].x - margin, tabOf(25), 1);
    EXPECT_NEAR(lines[2][2].x - margin, tabOf(29), 1);
    EXPECT_NEAR(lines[2][3].x - margin, tabOf(34), 1);
}

TEST(SurchargeMoney, Patterns)
{
    const struct
    {
        float amount;
        const char *text;
    } cases[] = { { 0, "$.00" }, { 12.5f, "$12.50" }, { 1234.5f, "$1234.50" }, { 0.125f, "$.13" },
        { 1.005f, "$1.01" }, { 7.5f, "$7.50" }, { 99999.99f, "$99999.99" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Surcharge::money(c.amount), QString::fromLatin1(c.text));
    }
}

// The worked statement: both home boxes unticked, the home surcharges $.00 and the total
// only the other clubs' surcharges and the swimmer fees.
TEST(SurchargeStatement, WorkedExample)
{
    Surcharge::Input in;
    in.eventPrice = 3;
    in.eventMultiplier = 0.25f;
    in.relayPrice = 10;
    in.relayMultiplier = 0.25f;
    in.swimmerFee = 1;
    in.homeCode = QStringLiteral("ABC");
    Surcharge::Counts c;
    c.homeIndividual = 4;
    c.homeRelay = 1;
    c.otherIndividual = 10;
    c.otherRelay = 2;
    c.homeSwimmers = 2;
    c.otherSwimmers = 5;
    const Surcharge::Statement s = Surcharge::statement(in, c);
    QStringList at65, at30;
    for (const Surcharge::Line &line : s.lines) {
        at30 << line.at30;
        at65 << line.at65;
    }
    EXPECT_EQ(at30, (QStringList { " 4", " 1", " 10", " 2", " .25", " .25", " 2", " 5" }));
    EXPECT_EQ(at65, (QStringList { "$.00", "$.00", "$7.50", "$5.00", "", "", "$2.00", "$5.00" }));
    EXPECT_EQ(s.lines[0].at50, "$12.00");
    EXPECT_EQ(Surcharge::money(s.total), "$19.50");

    in.payHomeEvents = in.payHomeRelays = true;
    const Surcharge::Statement paid = Surcharge::statement(in, c);
    EXPECT_EQ(paid.lines[0].at65, "$3.00");
    EXPECT_EQ(paid.lines[1].at65, "$2.50");
    EXPECT_EQ(Surcharge::money(paid.total), "$25.00");
}

// Swimmers without events: the fee times the count, rounded half to even, printed as a whole
// number and added as printed; with an empty home code both lines show and add 0.
TEST(SurchargeStatement, SwimmersWithoutEvents)
{
    const struct
    {
        float fee;
        int rows;
        const char *count;
        const char *charged;
    } cases[] = { { 1.0f, 3, " 3", " 3" }, { 0.5f, 5, " 5", " 2" }, { 0.5f, 7, " 7", " 4" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rows);
        Surcharge::Input in;
        in.swimmerFee = c.fee;
        in.homeCode = QStringLiteral("ABC");
        in.countNoEvents = true;
        Surcharge::Counts counts;
        counts.homeRows = c.rows;
        const Surcharge::Statement s = Surcharge::statement(in, counts);
        ASSERT_EQ(s.lines.size(), 10);
        EXPECT_EQ(s.lines[8].label, "Total home swimmers w/o events");
        EXPECT_EQ(s.lines[8].at30, c.count);
        EXPECT_EQ(s.lines[8].at65, c.charged);
        EXPECT_EQ(s.total, float(QString::fromLatin1(c.charged).toInt()));
    }
    Surcharge::Input noHome;
    noHome.swimmerFee = 1;
    noHome.countNoEvents = true;
    Surcharge::Counts counts;
    counts.homeSwimmers = 2;
    counts.otherSwimmers = 3;
    const Surcharge::Statement s = Surcharge::statement(noHome, counts);
    EXPECT_EQ(s.lines[8].at30, " 0");
    EXPECT_EQ(s.lines[9].at65, " 0");
    EXPECT_EQ(s.total, 5.0f);
    noHome.countNoEvents = false;
    EXPECT_EQ(Surcharge::statement(noHome, counts).lines.size(), 8);
}

// Counting: home by the exact code; a diving entry is an individual entry, billed at the
// event price; a relay team is a Swimmer row (HT) but never a swimmer (HS); a swimmer counts
// when any first swim is individual, in whatever order the entries were made; scratched
// entries count.
TEST_F(ManagementReports, SurchargeCounts)
{
    const int abc = addTeam(QStringLiteral("ABC")), xyz = addTeam(QStringLiteral("XYZ"));
    const int free = addEvent(1), relay = addEvent(6), diving = addEvent(8);
    const int ann = addSwimmer(abc);
    addEntry(ann, relay); // made first, but Ann swims an individual event too
    addEntry(ann, free, 1, true);
    addSwimmer(abc, QStringLiteral("Idle")); // no entries: a row, not a swimmer
    addEntry(addSwimmer(abc, QStringLiteral("A"), QString(), 0, true), relay);
    const int cy = addSwimmer(xyz, QStringLiteral("Cole"));
    addEntry(cy, free);
    addEntry(cy, free, 3); // a final is not a first swim
    addEntry(addSwimmer(xyz, QStringLiteral("Dove")), diving); // a diver alone is a swimmer

    const Surcharge::Counts c = Surcharge::count(*db, QStringLiteral("ABC"));
    EXPECT_EQ(c.homeIndividual, 1);
    EXPECT_EQ(c.homeRelay, 2);
    EXPECT_EQ(c.otherIndividual, 2);
    EXPECT_EQ(c.otherRelay, 0);
    EXPECT_EQ(c.homeSwimmers, 1);
    EXPECT_EQ(c.otherSwimmers, 2);
    EXPECT_EQ(c.homeRows, 3);
    EXPECT_EQ(c.otherRows, 2);

    const Surcharge::Counts lower = Surcharge::count(*db, QStringLiteral("abc"));
    EXPECT_EQ(lower.homeIndividual, 0); // compared exactly: every entry is another club's
    const Surcharge::Counts none = Surcharge::count(*db, QString());
    EXPECT_EQ(none.homeRows + none.otherRows, 0);
}

// An empty meet prints " 0" counts and "TOTAL SURCHARGE DUE" $.00 at tab 65.
TEST_F(ManagementReports, SurchargeEmptyMeetPrintout)
{
    Surcharge::Input in;
    in.sanction = QStringLiteral("S-1");
    in.referee = QStringLiteral("Ref");
    const Surcharge::Statement s = Surcharge::statement(in, Surcharge::count(*db, QString()));
    clsPrinters printer;
    Meet meet;
    meet.setDB(*db);
    SetupData settings;
    Surcharge::print(printer, meet, settings, in, s);
    ASSERT_EQ(paper->documents().size(), 1u);
    const QStringList texts = lineTexts(*paper);
    EXPECT_TRUE(texts.contains("Surcharge report"));
    EXPECT_TRUE(texts.contains("Sanction number: S-1"));
    EXPECT_TRUE(texts.contains("Referee name: Ref"));
    EXPECT_TRUE(texts.contains("Total other team individual events| 0|$.00|$.00"));
    EXPECT_EQ(texts.last(), "TOTAL SURCHARGE DUE|$.00");
    const auto lines = printedLines(*paper);
    const double margin = lines.back()[0].x;
    EXPECT_NEAR(lines.back()[1].x - margin, tabOf(65), 1);
}

// A count equal to the limit is not listed, one more is; relays, scratched entries and
// finals are not counted, diving is; the session check counts only linked events; two
// swimmers of one name stay apart.
TEST_F(ManagementReports, OverEnteredSwimmers)
{
    const int abc = addTeam(QStringLiteral("ABC"), QStringLiteral("Aces"));
    const int e1 = addEvent(1), e2 = addEvent(2), e3 = addEvent(3), relay = addEvent(6);
    const int dive = addEvent(8), late = addEvent(4);
    const int session = addSession(QStringLiteral("Friday"), { e1, e2, e3, relay, dive });
    const int ann = addSwimmer(abc);
    for (int e : { e1, e2, e3 })
        addEntry(ann, e);
    addEntry(ann, relay);
    addEntry(ann, late, 1, true);
    addSwim(addEntry(ann, late, 2), 3);
    const int twin = addSwimmer(abc); // another Ann Harper
    addEntry(twin, e1);
    addEntry(twin, dive);
    addEntry(twin, late);

    EXPECT_TRUE(OverEntries::findInSession(*db, session, 3).isEmpty());
    QList<OvSwimr> over = OverEntries::findInSession(*db, session, 2);
    ASSERT_EQ(over.size(), 1);
    EXPECT_EQ(over[0].getEvents(), (QList<int> { e1, e2, e3 }));
    EXPECT_EQ(OverEntries::listLine(over[0]), "Harper, Ann\tABC\t 3");

    over = OverEntries::findInMeet(*db, 2);
    ASSERT_EQ(over.size(), 2);
    EXPECT_EQ(over[0].count(), 4); // e1, e2, e3 and the late prelim
    EXPECT_EQ(over[1].getEvents(), (QList<int> { e1, dive, late }));

    clsPrinters printer;
    OverEntries::print(printer, over);
    const QStringList texts = lineTexts(*paper);
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], "Overentered Swimmers");
    EXPECT_EQ(texts[1],
        "Harper, Ann 12|ABC| 4|[" + Str(e1) + " " + Str(e2) + " " + Str(e3) + " " + Str(late)
            + " ]");
}

// Nothing found: the title and an empty line.
TEST_F(ManagementReports, OverEnteredNothingFound)
{
    clsPrinters printer;
    OverEntries::print(printer, OverEntries::findInMeet(*db, 6));
    EXPECT_EQ(lineTexts(*paper), (QStringList { "Overentered Swimmers" }));
    EXPECT_EQ(paper->documents().size(), 1u);
}

// The manager's report on the built-in PDF printer: one PDF beside the meet whose text holds
// the title, the heads, a club line and the totals.
TEST_F(ManagementReports, ManagerReportAsPdf)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext not installed";
    AppPaths::setCurrentFolder(dir.path());
    auto pdf = std::make_unique<PdfPrinter>(nullptr);
    PdfPrinter *printerPdf = pdf.get();
    std::vector<std::unique_ptr<PrinterSurface>> list;
    list.push_back(std::move(pdf));
    Printers::install(std::move(list));

    db->exec(QStringLiteral("UPDATE Meet SET MeetName = 'Summer Open', MeetLocation = 'Lakeside'"));
    const int a = addTeam(QStringLiteral("AAA"));
    const int free = addEvent(1);
    addEntry(addSwimmer(a), free);
    addEntry(addSwimmer(a, QStringLiteral("Bell")), free, 1, true);
    Reports reports;
    clsPrinters printer;
    reports.setDB(*db, printer);
    reports.printMeetManagerReport();
    AppPaths::setCurrentFolder({});

    const QString file = printerPdf->lastFile();
    ASSERT_FALSE(file.isEmpty());
    QProcess tool;
    tool.start(
        QStringLiteral("pdftotext"), { QStringLiteral("-layout"), file, QStringLiteral("-") });
    ASSERT_TRUE(tool.waitForFinished(30000));
    const QString text = QString::fromUtf8(tool.readAllStandardOutput());
    for (const char *expected :
        { "Meet Managers Report", "Summer Open", "Lakeside", "Swmrs", "Unscr Relays" }) {
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected;
    }
    static const QRegularExpression club(QStringLiteral("AAA\\s+2\\s+2\\s+1\\s+0\\s+0\\s+0"));
    EXPECT_TRUE(club.match(text).hasMatch()) << text.toStdString();
}
