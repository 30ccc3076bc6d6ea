#include "reports/ReportsDb.h"

#include "entries/Swimmers.h"
#include "entries/team.h"
#include "foundation/EventListFile.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

namespace {

class ClubCounts : public ReportsDb
{
protected:
    void SetUp() override
    {
        ReportsDb::SetUp();
        swimmers.setDB(*db);
    }
    // Club code, swimmers, swims of every tally.
    static QStringList tallies(const QList<clubswims> &list)
    {
        QStringList out;
        for (const clubswims &c : list)
            out << c.getClub() + Str(c.getSwimCount()) + Str(c.getEventCount());
        return out;
    }

    Swimmers swimmers;
};

} // namespace

// A swimmer's three first swims are one swimmer and three swims; scratched, relay and diving
// swims are not counted, a swimmer whose only swim is scratched not at all; finals count only
// when seeded into a heat, semifinals never; an event of another session does not count.
TEST_F(ClubCounts, SessionCountsFirstSwimsOrSeededFinals)
{
    const int abc = addTeam(QStringLiteral("ABC"));
    const int xyz = addTeam(QStringLiteral("XYZ"));
    const int free = addEvent(1), back = addEvent(2), im = addEvent(5);
    const int relay = addEvent(6), diving = addEvent(8), other = addEvent(1);
    const int session = addSession(QStringLiteral("Friday"), { free, back, im, relay, diving });
    addSession(QStringLiteral("Saturday"), { other });

    const int ann = addSwimmer(abc);
    addEntry(ann, free);
    addEntry(ann, back, 2);
    const int annIm = addEntry(ann, im, 2);
    addEntry(ann, other);
    const int bea = addSwimmer(abc, QStringLiteral("Bell"), QStringLiteral("Bea"));
    addEntry(bea, free, 1, true);
    addEntry(bea, diving);
    const int relayTeam = addSwimmer(abc, QStringLiteral("A"), QString(), 0, true);
    addEntry(relayTeam, relay);
    const int cy = addSwimmer(xyz, QStringLiteral("Cole"), QStringLiteral("Cy"));
    const int cyFree = addEntry(cy, free, 2);
    const int cyBack = addEntry(cy, back, 2);

    EXPECT_EQ(
        tallies(swimmers.sessionTallies(session, true)), (QStringList { "ABC 1 3", "XYZ 1 2" }));

    addSwim(cyFree, 3, false, 0, 2); // seeded final
    addSwim(cyBack, 3, false, 0, 0); // final not seeded into a heat
    addSwim(annIm, 6, false, 0, 1); // semifinal
    addSwim(annIm, 3, true, 0, 1); // scratched final
    EXPECT_EQ(tallies(swimmers.sessionTallies(session, false)), (QStringList { "XYZ 1 1" }));
}

// The printout: title, session name, an empty line, one line per club with the counts at
// tabs 10 and 20, and the two totals, which equal the sums of the club lines.
TEST_F(ClubCounts, PrintsClubLinesAndTotals)
{
    const int abc = addTeam(QStringLiteral("ABC"));
    const int xyz = addTeam(QStringLiteral("XYZ"));
    const int free = addEvent(1), back = addEvent(2);
    const int session = addSession(QStringLiteral("Friday"), { free, back });
    for (int i = 0; i < 3; ++i) {
        const int s = addSwimmer(i < 2 ? abc : xyz, QStringLiteral("S%1").arg(i));
        addEntry(s, free);
        if (i != 1)
            addEntry(s, back);
    }
    clsPrinters printer;
    swimmers.countSwimmers(QStringLiteral("Friday"), session, printer, true);
    ASSERT_EQ(paper->documents().size(), 1u);
    EXPECT_EQ(lineTexts(*paper),
        (QStringList { "Total Swimmers and swims", "Friday", "ABC| 2| 3", "XYZ| 1| 2",
            "Total swimmers:  3", "Total swims:  5" }));
    const auto lines = printedLines(*paper);
    const double margin = lines[3][0].x;
    EXPECT_NEAR(lines[3][1].x - margin, tabOf(10), 1);
    EXPECT_NEAR(lines[3][2].x - margin, tabOf(20), 1);
}

// Nothing counted: the title, the session name, an empty line and both totals " 0".
TEST_F(ClubCounts, NothingCountedPrintsZeroTotals)
{
    const int session = addSession(QStringLiteral("Empty"), {});
    clsPrinters printer;
    swimmers.countSwimmers(QStringLiteral("Empty"), session, printer, true);
    EXPECT_EQ(lineTexts(*paper),
        (QStringList {
            "Total Swimmers and swims", "Empty", "Total swimmers:  0", "Total swims:  0" }));
}

// A listed event counts when it is linked to any session, each swim once however many
// sessions it is linked to; a listed event linked to none, and numbers that name no event,
// count nothing.
TEST_F(ClubCounts, ListCountsEachSwimOnce)
{
    const int abc = addTeam(QStringLiteral("ABC"));
    const int twoSessions = addEvent(1), unlinked = addEvent(2), unlisted = addEvent(3);
    addSession(QStringLiteral("Prelims"), { twoSessions, unlisted });
    addSession(QStringLiteral("Finals"), { twoSessions });
    const int ann = addSwimmer(abc);
    addEntry(ann, twoSessions, 2);
    addEntry(ann, unlinked);
    addEntry(ann, unlisted);
    const QList<double> list { double(twoSessions), double(unlinked), double(twoSessions), 0,
        twoSessions + 0.5, -1 };
    EXPECT_EQ(tallies(swimmers.listTallies(list, true)), (QStringList { "ABC 1 1" }));
    EXPECT_TRUE(swimmers.listTallies({}, true).isEmpty());
}

// A club code holding a quote is counted like any other.
TEST_F(ClubCounts, QuoteInAClubCode)
{
    const int ok = addTeam(QStringLiteral("O'K"));
    const int free = addEvent(1);
    const int session = addSession(QStringLiteral("Friday"), { free });
    addEntry(addSwimmer(ok), free);
    EXPECT_EQ(tallies(swimmers.sessionTallies(session, true)), (QStringList { "O'K 1 1" }));
}

TEST(EventListFileTest, LinesGiveTheirLeadingNumber)
{
    const struct
    {
        const char *line;
        double value;
    } cases[] = { { "12", 12 }, { "", 0 }, { "x7", 0 }, { "1 2", 12 }, { "1e2", 100 },
        { " 3\t", 3 }, { "-4", -4 }, { "2.5x", 2.5 }, { ".5", 0.5 }, { "1e", 1 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(EventListFile::lineValue(QString::fromLatin1(c.line)), c.value);
    }
}

TEST(EventListFileTest, UnreadableFileKeepsTheList)
{
    QTemporaryDir dir;
    QList<double> list { 5 };
    QString error;
    EXPECT_FALSE(EventListFile::read(dir.path(), &list, &error)); // a folder
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(EventListFile::read(dir.filePath("missing.txt"), &list, &error));
    QFile big(dir.filePath("big.txt"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(EventListFile::maxBytes + 1, '1'));
    big.close();
    EXPECT_FALSE(EventListFile::read(big.fileName(), &list, &error));
    EXPECT_EQ(list, (QList<double> { 5 }));
    QFile good(dir.filePath("good.txt"));
    ASSERT_TRUE(good.open(QIODevice::WriteOnly));
    good.write("\xEF\xBB\xBF"
               "12\r\n\r\nx7\r3\n");
    good.close();
    EXPECT_TRUE(EventListFile::read(good.fileName(), &list, &error));
    EXPECT_EQ(list, (QList<double> { 12, 0, 0, 3 }));
}

// Clubs come in code order, case ignored; the clipboard holds code, Tab, name, Tab,
// "town, state" and CR LF per club, ", " alone without town and state.
TEST_F(ClubCounts, ClubListsInCodeOrder)
{
    addTeam(QStringLiteral("b2"), QStringLiteral("Bees"), QStringLiteral("Bath"),
        QStringLiteral("ME"), QStringLiteral("555-0101"));
    addTeam(
        QStringLiteral("A1"), QStringLiteral("Aces"), QStringLiteral("Town"), QStringLiteral("ST"));
    addTeam(QStringLiteral("a3"), QStringLiteral("Ants"), QString(), QString());
    team clubs;
    clubs.setDB(*db);
    EXPECT_EQ(clubs.clubListText(),
        QStringLiteral("A1\tAces\tTown, ST\r\na3\tAnts\t, \r\nb2\tBees\tBath, ME\r\n"));
    clubs.ClubsToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), clubs.clubListText());

    clsPrinters printer;
    clubs.printClubs(printer);
    clubs.printPhoneList(printer);
    ASSERT_EQ(paper->documents().size(), 2u);
    const auto lines = printedLines(*paper);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(joined(lines[0]), "Participating Clubs");
    EXPECT_EQ(joined(lines[1]), "A1|Aces|Town, ST");
    EXPECT_EQ(joined(lines[2]), "a3|Ants|, ");
    EXPECT_EQ(joined(lines[3]), "b2|Bees|Bath, ME");
    const double margin = lines[1][0].x;
    EXPECT_NEAR(lines[1][1].x - margin, tabOf(10), 1);
    EXPECT_NEAR(lines[1][2].x - margin, tabOf(40), 1);
    // Phone list: no phone prints nothing at 40 and the town at 55.
    EXPECT_EQ(joined(lines[4]), "Participating Clubs");
    EXPECT_EQ(joined(lines[5]), "A1|Aces|Town, ST");
    EXPECT_EQ(lines[5].back().text, "Town, ST");
    EXPECT_NEAR(lines[5].back().x - margin, tabOf(55), 1);
    EXPECT_EQ(joined(lines[7]), "b2|Bees|555-0101|Bath, ME");
    EXPECT_NEAR(lines[7][2].x - margin, tabOf(40), 1);
}

// A long name is not cut: it runs on past tab 40; a meet without clubs lists only the title
// and puts an empty text on the clipboard.
TEST_F(ClubCounts, LongNamesRunOnAndNoClubs)
{
    team clubs;
    clubs.setDB(*db);
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    clubs.ClubsToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
    clsPrinters printer;
    clubs.printClubs(printer);
    EXPECT_EQ(lineTexts(*paper), (QStringList { "Participating Clubs" }));

    const QString name = QStringLiteral("Wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww");
    addTeam(QStringLiteral("LNG"), name, QStringLiteral("Town"), QStringLiteral("ST"));
    paper->clear();
    clubs.printClubs(printer);
    const auto lines = printedLines(*paper);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1][1].text, name);
    EXPECT_GT(lines[1][1].x + paper->allPages()[0].find(name)->width, lines[1][2].x);
}
