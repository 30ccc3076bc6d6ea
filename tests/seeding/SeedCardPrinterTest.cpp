#include "SeedingDb.h"

#include "meet/Events.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "platform/profile/IniFile.h"
#include "seeding/SeedCardPrinter.h"

#include <QFile>

namespace {

class SeedCards : public SeedingDb
{
protected:
    void SetUp() override
    {
        SeedingDb::SetUp();
        QFile::remove(SetupData().meetFile());
        IniFile::clearCache();
        auto recorder = std::make_unique<RecordingPrinter>();
        labeller = recorder.get();
        std::vector<std::unique_ptr<PrinterSurface>> list;
        list.push_back(std::move(recorder));
        Printers::install(std::move(list), 0);
    }
    void TearDown() override { Printers::reset(); }

    QString headingOf(int eventKey)
    {
        Events events;
        events.setDB(*db);
        events.setEventKey(eventKey);
        return events.getEventString(0);
    }

    void seat(int resultKey, int heat, int lane)
    {
        db->exec(QStringLiteral("UPDATE Seeding SET Heat = ?, Lane = ? WHERE ResultKey = ?"),
            { heat, lane, resultKey });
    }

    // Every text drawn, page by page, over every document.
    QStringList texts() const
    {
        QStringList out;
        for (const auto &page : labeller->allPages())
            out << page.strings();
        return out;
    }

    RecordingPrinter *labeller = nullptr;
};

constexpr double kInch = 1440.0;

} // namespace

TEST_F(SeedCards, CardLinesAndOffsets)
{
    SeedCardPrinter::Row row;
    row.eventNumber = QStringLiteral("7");
    row.frname = QStringLiteral("Ann");
    row.lname = QStringLiteral("Zed");
    row.teamCode = QStringLiteral("CLB");
    row.heat = 3;
    row.lane = 4;
    row.seedTime = 105.32f;
    EXPECT_EQ(SeedCardPrinter::cardLines(row, QStringLiteral("Girls 11-12 50 Y Free"), false),
        (QStringList { QStringLiteral("Ann Zed    1:05.32"),
            QStringLiteral("Event: 7 Girls 11-12 50 Y Free"), QStringLiteral("CLB") }));
    row.seedTime = 10000;
    const QStringList preseeded = SeedCardPrinter::cardLines(row, QStringLiteral("H"), true);
    ASSERT_EQ(preseeded.size(), 4);
    EXPECT_EQ(preseeded[0], QStringLiteral("      Heat: 3  Lane: 4"));
    EXPECT_EQ(preseeded[1], QStringLiteral("Ann Zed    NT"));

    struct Case
    {
        const char *text;
        double inches;
    };
    const Case cases[]
        = { { "abc", 0 }, { "", 0 }, { "0.1", 0.3937 }, { "0.25cm", 0.9843 }, { "-0.1", -0.3937 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NEAR(
            SeedCardPrinter::offsetTwips(QString::fromLatin1(c.text)) / kInch, c.inches, 0.001);
    }
}

// Unseeded cards go by seed time and include a swim not yet seeded; preseeded cards go by heat
// and lane and leave it out; a scratched swim gets no card.
TEST_F(SeedCards, LabelCardsBySeedTimeAndByHeatAndLane)
{
    const int event = addEvent();
    const Swim a = addSwimmerEntry(event, 120); // S01
    const Swim b = addSwimmerEntry(event, 110); // S02
    addSwimmerEntry(event, 100); // S03, never seeded
    const Swim d = addSwimmerEntry(event, 90, 1, false, true); // S04, scratched
    seat(a.resultKey, 1, 3);
    seat(b.resultKey, 1, 2);
    seat(d.resultKey, 1, 4);
    const QString heading = headingOf(event);

    SeedCardPrinter cards(*db);
    cards.print({ event }, false, false, 0, 0);
    QStringList got = texts();
    QStringList expected {
        QStringLiteral("Ann S03    1:00.00"),
        QStringLiteral("Event: 1 ") + heading,
        QStringLiteral("CLB"),
        QStringLiteral("Ann S02    1:10.00"),
        QStringLiteral("Event: 1 ") + heading,
        QStringLiteral("CLB"),
        QStringLiteral("Ann S01    1:20.00"),
        QStringLiteral("Event: 1 ") + heading,
        QStringLiteral("CLB"),
    };
    EXPECT_EQ(got, expected);

    labeller->clear();
    cards.print({ event }, true, false, 0, 0);
    got = texts();
    ASSERT_EQ(got.size(), 8);
    EXPECT_EQ(got[0], QStringLiteral("      Heat: 1  Lane: 2"));
    EXPECT_EQ(got[1], QStringLiteral("Ann S02    1:10.00"));
    EXPECT_EQ(got[4], QStringLiteral("      Heat: 1  Lane: 3"));
    EXPECT_EQ(got[5], QStringLiteral("Ann S01    1:20.00"));
}

// A diving event's seed is points on every card, never a time ("2:60.00").
TEST_F(SeedCards, DivingSeedsArePoints)
{
    const int event = addEvent();
    db->exec(QStringLiteral("UPDATE Events SET strokeKey = 8 WHERE EventKey = ?"), { event });
    seat(addSwimmerEntry(event, 260).resultKey, 1, 3);
    seat(addSwimmerEntry(event, 245.5f).resultKey, 1, 4);
    const struct
    {
        bool preseeded;
        bool canadian;
        const char *first;
        const char *second;
    } styles[] = {
        { false, false, "Ann S02    245.50", "Ann S01    260.00" },
        { true, false, "Ann S01    260.00", "Ann S02    245.50" },
        { true, true, "260.00", "245.50" },
    };
    for (const auto &style : styles) {
        SCOPED_TRACE(std::to_string(style.preseeded) + std::to_string(style.canadian));
        labeller->clear();
        SeedCardPrinter(*db).print({ event }, style.preseeded, style.canadian, 0, 0);
        const QStringList got = texts();
        const qsizetype first = got.indexOf(QLatin1String(style.first));
        EXPECT_GE(first, 0);
        EXPECT_GT(got.indexOf(QLatin1String(style.second)), first);
    }
}

// An event with finals: a finalist gets an unseeded card for the prelim and one for the final.
TEST_F(SeedCards, FinalistGetsACardForEachSwim)
{
    const int event = addEvent(true);
    const int club = addTeam(QStringLiteral("FIN"));
    const int kid = addSwimmer(QStringLiteral("Fay"), QStringLiteral("Final"), club);
    const Swim prelim = addEntry(kid, event, 100);
    db->exec(QStringLiteral("INSERT INTO Results (Entrykey, Result, Backup, Scratch, DQ, "
                            "CourseKey, raceType) VALUES (?, 10000, 10000, 0, 0, 1, 3)"),
        { prelim.entryKey });
    seeding->addSeed(int(db->lastInsertRowId()), 1, 3);

    SeedCardPrinter cards(*db);
    cards.print({ event }, false, false, 0, 0);
    EXPECT_EQ(texts().count(QStringLiteral("Fay Final    1:00.00")), 2);
    labeller->clear();
    cards.print({ event }, true, false, 0, 0);
    EXPECT_EQ(texts().count(QStringLiteral("Fay Final    1:00.00")), 1);
}

// Canadian cards: only seeded swims, three 3.5-inch slots a page on Letter (seven cards fill
// two pages and the first slot of a third), one a page at the top on other paper; the
// offsets move every field; the slot counter goes on into the next event's own print job.
TEST_F(SeedCards, CanadianCardsOnTheirSlots)
{
    const int event = addEvent();
    QList<Swim> swims;
    for (int n = 0; n < 7; ++n) {
        swims << addSwimmerEntry(event, 100 + n);
        seat(swims.last().resultKey, 1 + n / 6, 1 + n % 6);
    }
    addSwimmerEntry(event, 99); // unseeded: no Canadian card in either style

    for (bool preseeded : { false, true }) {
        SCOPED_TRACE(preseeded);
        labeller->clear();
        const float xOff = SeedCardPrinter::offsetTwips(QStringLiteral("0.1"));
        SeedCardPrinter(*db).print({ event }, preseeded, true, xOff, 0);
        ASSERT_EQ(labeller->documents().size(), 1u);
        const auto &pages = labeller->documents()[0].pages;
        ASSERT_EQ(pages.size(), 3u);
        EXPECT_EQ(pages[2].texts.size(), preseeded ? 10u : 8u);
        const auto *name = pages[1].find(QStringLiteral("Ann S05"));
        ASSERT_NE(name, nullptr);
        EXPECT_NEAR(name->x, 0.5 * kInch + xOff, 1);
        EXPECT_NEAR(name->y, (3.5 + 0.875) * kInch, 1);
        const auto *stroke = pages[0].find(QStringLiteral("Free/Libre"));
        ASSERT_NE(stroke, nullptr);
        EXPECT_NEAR(stroke->x, 2.0 * kInch + 0.3937 * kInch, 1);
        EXPECT_NEAR(stroke->y, 0.5 * kInch, 1);
        EXPECT_NE(pages[0].find(QStringLiteral(" 1 ")), nullptr); // event key
        EXPECT_NE(pages[0].find(QStringLiteral(" 50 ")), nullptr); // distance
        EXPECT_NE(pages[0].find(QStringLiteral("YDS")), nullptr);
        EXPECT_NE(pages[0].find(QStringLiteral(" 12 ")), nullptr); // age class
        EXPECT_NE(pages[0].find(QStringLiteral("1:00.00")), nullptr);
        for (const auto &page : pages)
            EXPECT_EQ(page.find(QStringLiteral("Ann S08")), nullptr);
        const auto *heat = pages[2].find(QStringLiteral(" 2 "));
        if (preseeded) {
            ASSERT_NE(heat, nullptr);
            EXPECT_NEAR(heat->y, 3.1 * kInch, 1);
        }
    }

    // Other paper: one card a page, at the top.
    labeller->clear();
    labeller->setPaperSize(5);
    SeedCardPrinter(*db).print({ event }, false, true, 0, 0);
    ASSERT_EQ(labeller->documents().size(), 1u);
    const auto &pages = labeller->documents()[0].pages;
    ASSERT_EQ(pages.size(), 7u);
    for (const auto &page : pages) {
        ASSERT_FALSE(page.texts.empty());
        EXPECT_NEAR(page.texts.front().y, 0.5 * kInch, 1);
    }

    // Two events: the second starts its own job in the slot after the first's last card.
    labeller->clear();
    labeller->setPaperSize(9);
    const int second = addEvent();
    const Swim next = addSwimmerEntry(second, 100);
    seat(next.resultKey, 1, 3);
    SeedCardPrinter(*db).print({ event, second }, false, true, 0, 0);
    ASSERT_EQ(labeller->documents().size(), 2u);
    const auto &job = labeller->documents()[1].pages;
    ASSERT_EQ(job.size(), 1u);
    const auto *card = job[0].find(QStringLiteral("Ann S09"));
    ASSERT_NE(card, nullptr);
    EXPECT_NEAR(card->y, (3.5 + 0.875) * kInch, 1);

    // A Y offset that would put the third slot's lines below the page: that card takes the top
    // of the next page, and no line is lost off the paper.
    labeller->clear();
    labeller->setPaperSize(1);
    const float yOff = SeedCardPrinter::offsetTwips(QStringLiteral("0.3")); // 1.18 inches
    SeedCardPrinter(*db).print({ event }, true, true, 0, yOff);
    ASSERT_EQ(labeller->documents().size(), 1u);
    const auto &low = labeller->documents()[0].pages;
    ASSERT_EQ(low.size(), 4u);
    const double lineHeight = labeller->textHeight(QStringLiteral("X"));
    for (const auto &page : low) {
        for (const auto &t : page.texts)
            EXPECT_LE(t.y + lineHeight, labeller->pageHeight()) << t.text.toStdString();
    }
    const auto *third = low[1].find(QStringLiteral("Ann S03"));
    ASSERT_NE(third, nullptr);
    EXPECT_NEAR(third->y, 0.875 * kInch + yOff, 1);
}
