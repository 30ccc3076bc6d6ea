#include "PrintoutsDb.h"

#include "print/clsPrinters.h"
#include "printouts/ResultsByTeam.h"

namespace {

class ResultsByTeamTest : public PrintoutsDb
{
protected:
    // A first swim (race type 1 or 2) and, when finalResult >= 0, the final of the entry.
    void swim(int swimmer, int event, float seed, float result, int raceType,
        float finalResult = -1, int place = 0, int finalPlace = 0, bool dq = false,
        bool scratch = false)
    {
        const int entry = addEntry(swimmer, event, seed).entryKey;
        addSwim(entry, raceType, result, 1, 1, dq, scratch, place);
        if (finalResult >= 0)
            addSwim(entry, 3, finalResult, 1, 2, false, false, finalPlace);
    }

    const RecordingPrinter::Text *at(const RecordingPrinter::Page &page, const QString &text)
    {
        const RecordingPrinter::Text *t = page.find(text);
        EXPECT_TRUE(t) << text.toStdString();
        return t;
    }
};

} // namespace

// Prelim and final, timed final, unswum final, NT seed, DQ prelim, a final disqualified
// without a time and one with "DQ" typed as its time, an alternate of the final and a swimmer left
// at heat 0 of it (their prelim places: they swam no final); relays, diving, scratched and untimed
// swims left out. The place is the one the placing stored for the swim that counts; a swim that
// holds none shows the place the placing would store (Bea's timed final, second of its swims by
// time), and one that takes none shows none. The code holds a quote, which reaches the query
// bound.
TEST_F(ResultsByTeamTest, SwimsOfAClubInTheirColumns)
{
    const int club = addTeam(QStringLiteral("O'K"));
    const int other = addTeam(QStringLiteral("ZZ"));
    const int finals = addEvent(1, true); // key 1
    const int timed = addEvent(2); // key 2
    const int relay = addEvent(6);
    const int diving = addEvent(8);
    const int ann = addSwimmer(QStringLiteral("Ann"), QStringLiteral("Able"), club);
    const int bea = addSwimmer(QStringLiteral("Bea"), QStringLiteral("Bell"), club);
    const int cy = addSwimmer(QStringLiteral("Cy"), QStringLiteral("Cole"), club);
    const int team = addSwimmer(QStringLiteral("O'K"), QStringLiteral("Relay A"), club);
    const int zed = addSwimmer(QStringLiteral("Zed"), QStringLiteral("Zane"), other, 14);
    swim(ann, finals, 30.0f, 29.5f, 2, 28.9f, 5, 2);
    swim(ann, timed, 30.5f, 31.0f, 1, -1, 4);
    swim(bea, finals, 30.0f, 30.2f, 2, 0.0f, 9, 0); // in the final, not yet swum
    swim(bea, timed, 10000, 33.0f, 1); // NT seed: any time is a best
    swim(cy, finals, 30.0f, 29.0f, 2, -1, 0, 0, true); // disqualified with a time
    swim(cy, timed, 30.0f, 10000, 1); // no time yet
    swim(cy, diving, 200.0f, 150.0f, 1);
    swim(cy, timed + 0, 30.0f, 28.0f, 1, -1, 0, 0, false, true); // scratched
    const int dot = addSwimmer(QStringLiteral("Dot"), QStringLiteral("Dale"), club);
    const int alternate = addEntry(dot, finals, 30.0f).entryKey;
    addSwim(alternate, 2, 31.0f, 1, 3, false, false, 9);
    addSwim(alternate, 3, 0.0f, 1, 11); // lane 11 of the final: an alternate
    const int eve = addSwimmer(QStringLiteral("Eve"), QStringLiteral("Eady"), club);
    const int left = addEntry(eve, finals, 30.0f).entryKey;
    addSwim(left, 2, 32.0f, 1, 4, false, false, 10);
    addSwim(left, 3, 0.0f, 0, 0); // not in the final
    swim(team, relay, 120.0f, 119.0f, 1);
    swim(zed, timed, 40.0f, 41.0f, 1, -1, 1);
    const int fay = addSwimmer(QStringLiteral("Fay"), QStringLiteral("Fox"), club);
    const int disqualified = addEntry(fay, finals, 30.0f).entryKey;
    addSwim(disqualified, 2, 29.8f, 1, 5, false, false, 3);
    addSwim(disqualified, 3, 10000, 1, 6, true);
    const int gus = addSwimmer(QStringLiteral("Gus"), QStringLiteral("Gray"), club);
    const int typedDq = addEntry(gus, finals, 30.0f).entryKey;
    addSwim(typedDq, 2, 29.9f, 1, 6, false, false, 4);
    addSwim(typedDq, 3, 20000, 1, 7); // "DQ" typed as the final's time

    clsPrinters printer;
    ResultsByTeam::print(*db, printer, { QStringLiteral("O'K"), QStringLiteral("ZZ") });
    ASSERT_EQ(paper->documents().size(), 1u);
    const auto &pages = paper->documents()[0].pages;
    ASSERT_EQ(pages.size(), 2u); // a club a page; no blank page after the last
    const QString h1 = QStringLiteral(" 1. ") + headingOf(finals);
    const QString h2 = QStringLiteral(" 2. ") + headingOf(timed);
    EXPECT_EQ(textsOf(pages[0]),
        (QStringList { "Results for O'K", "Summer Open 06/12/2026", "Prelim/TF", "Final", "Seed",
            "Place", "Ann Able 12", h1, "29.50", "28.90", "(30.00)", " 2", "*Best*", h2, "31.00",
            "(30.50)", " 4", "Bea Bell 12", h1, "30.20", "(30.00)", h2, "33.00", "(NT)", " 2",
            "*Best*", "Cy Cole 12", h1, "DQ", "(30.00)", "Dot Dale 12", h1, "31.00", "(30.00)",
            " 9", "Eve Eady 12", h1, "32.00", "(30.00)", " 10", "Fay Fox 12", h1, "29.80", "DQ",
            "(30.00)", "*Best*", "Gus Gray 12", h1, "29.90", "DQ", "(30.00)", "*Best*" }));
    EXPECT_EQ(textsOf(pages[1]),
        (QStringList { "Results for ZZ", "Summer Open 06/12/2026", "Prelim/TF", "Final", "Seed",
            "Place", "Zed Zane 14", h2, "41.00", "(40.00)", " 1" }));

    // Columns: the results under their headings, the mark at tab 70.
    const auto &page = pages[0];
    const auto *event = at(page, h1);
    const auto *place = at(page, QStringLiteral("Place"));
    ASSERT_TRUE(event && place);
    EXPECT_DOUBLE_EQ(
        at(page, QStringLiteral("29.50"))->x, at(page, QStringLiteral("Prelim/TF"))->x);
    EXPECT_DOUBLE_EQ(at(page, QStringLiteral("28.90"))->x, at(page, QStringLiteral("Final"))->x);
    EXPECT_DOUBLE_EQ(at(page, QStringLiteral("(30.00)"))->x, at(page, QStringLiteral("Seed"))->x);
    EXPECT_DOUBLE_EQ(at(page, QStringLiteral(" 2"))->x, place->x);
    EXPECT_NEAR((at(page, QStringLiteral("*Best*"))->x - event->x) / (place->x - event->x),
        70.0 / 65.0, 0.01);

    // Only the very first swimmer has no blank line before the name: the second club's first
    // swimmer stands a line lower under its headings than the first club's.
    const double firstGap = at(page, QStringLiteral("Ann Able 12"))->y - place->y;
    const double secondGap
        = at(pages[1], QStringLiteral("Zed Zane 14"))->y - at(pages[1], QStringLiteral("Place"))->y;
    EXPECT_GT(secondGap, firstGap + 50);
}

// A chosen club without a listed swim still gets its heading; no club chosen, no page.
TEST_F(ResultsByTeamTest, ClubWithoutSwimsAndNoClub)
{
    addTeam(QStringLiteral("EMPTY"));
    clsPrinters printer;
    ResultsByTeam::print(*db, printer, { QStringLiteral("EMPTY") });
    ASSERT_EQ(paper->documents().size(), 1u);
    EXPECT_EQ(
        textsOf(paper->documents()[0].pages.at(0)).value(0), QStringLiteral("Results for EMPTY"));

    paper->clear();
    ResultsByTeam::print(*db, printer, {});
    for (const auto &doc : paper->documents())
        EXPECT_TRUE(doc.pages.empty());
}
