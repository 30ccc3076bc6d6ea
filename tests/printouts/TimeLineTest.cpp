#include "PrintoutsDb.h"

#include "entries/RESULTS.h"
#include "print/clsPrinters.h"
#include "printouts/TimeLineCalc.h"

namespace {

class TimeLine : public PrintoutsDb
{
protected:
    void SetUp() override
    {
        PrintoutsDb::SetUp();
        club = addTeam(QStringLiteral("CLB"));
        results.setDB(*db);
    }

    // An event whose first swims have these seed times (30.00 packed as 30).
    int eventWithSeeds(const QList<float> &seeds)
    {
        const int event = addEvent();
        for (float seed : seeds) {
            const int swimmer
                = addSwimmer(QStringLiteral("Ann"), QStringLiteral("S%1").arg(++swimmers), club);
            addSwim(addEntry(swimmer, event, seed).entryKey, 1, 10000);
        }
        return event;
    }

    QList<TimeLineCalc::Row> run(const QList<int> &keys, const TimeLineCalc::Options &options)
    {
        QList<TimeLineCalc::Event> events;
        for (int k : keys)
            events.append({ k, QStringLiteral(" %1").arg(k) });
        return TimeLineCalc::compute(*db, results, events, options);
    }

    RESULTS results;
    int club = 0;
    int swimmers = 0;
    const QList<float> eight { 30, 31, 32, 33, 34, 35, 36, 10000 };
};

} // namespace

// Six lanes: heat 1 takes the slowest seed in it (35.00), heat 2 the 36.00 beside an NT;
// 35 + 30 + 36 + 30 seconds, then the event break: elapsed 2:41, clock 8:02:41.
TEST_F(TimeLine, WorkedEventGivesHeatsDurationAndClock)
{
    const int event = eventWithSeeds(eight);
    const QList<TimeLineCalc::Row> rows = run({ event }, {});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].line(), QStringLiteral(" 1\t 2      2:11\t     2:41   8:02:41"));
    EXPECT_EQ(rows[0].heats, QStringLiteral(" 2"));
    EXPECT_EQ(rows[0].duration, QStringLiteral("    2:11"));
    EXPECT_EQ(rows[0].elapsed, QStringLiteral("     2:41"));
    EXPECT_EQ(rows[0].clock, QStringLiteral("   8:02:41"));
}

// The breaks, the start and the lanes as typed, against the same eight entries.
TEST_F(TimeLine, BreaksStartAndLanes)
{
    const int event = eventWithSeeds(eight);
    struct Case
    {
        const char *start;
        const char *heatBreak;
        const char *eventBreak;
        int lanes;
        const char *duration;
        const char *clock;
    };
    const Case cases[] = {
        { "8:00", "90", "30", 6, "1:11", "8:01:41" }, // 90 is no time: no heat break
        { "8:00", "1:30", "30", 6, "4:11", "8:04:41" },
        { "8:00", "130", "30", 6, "4:11", "8:04:41" }, { "8.30", "30", "30", 6, "2:11", "8:32:41" },
        { "8", "30", "30", 6, "2:11", "2:41" }, // midnight: under an hour in minutes
        { "13.45", "30", "30", 6, "2:11", "13:47:41" },
        { "8:00", "30", "30", 0, "2:11", "8:02:41" }, // no lanes counts as six and ends
        { "8:00", "30", "30", -3, "2:11", "8:02:41" },
        { "8:00", "30", "30", 8, "1:06", "8:01:36" }, // one heat of 36.00
        { "24:10", "30", "59:50", 6, "2:11", "25:12:01" }, // past midnight keeps counting
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start + std::string(" ") + c.heatBreak + " " + std::to_string(c.lanes));
        TimeLineCalc::Options options;
        options.start = QString::fromLatin1(c.start);
        options.heatBreak = QString::fromLatin1(c.heatBreak);
        options.eventBreak = QString::fromLatin1(c.eventBreak);
        options.lanes = c.lanes;
        const QList<TimeLineCalc::Row> rows = run({ event }, options);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].duration.trimmed(), QString::fromLatin1(c.duration));
        EXPECT_EQ(rows[0].clock.trimmed(), QString::fromLatin1(c.clock));
    }
}

// An event without seed times takes a second a heat; an event without entries and a key
// that names no event take no time but the event break still counts.
TEST_F(TimeLine, NoTimesNoEntriesAndNoEvent)
{
    const int noTimes = eventWithSeeds({ 10000, 10000, 10000, 10000, 10000, 10000, 10000 });
    const int empty = addEvent();
    const QList<TimeLineCalc::Row> rows = run({ noTimes, empty, 0, 999 }, {});
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].heats, QStringLiteral(" 2"));
    EXPECT_EQ(rows[0].duration.trimmed(), QStringLiteral("1:02")); // 1 + 30 + 1 + 30
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].heats, QStringLiteral(" 0"));
        EXPECT_EQ(rows[i].duration.trimmed(), QStringLiteral("NT"));
    }
    EXPECT_EQ(rows[3].elapsed.trimmed(), QStringLiteral("3:02")); // 1:32 + 3 x 30
    EXPECT_EQ(rows[3].clock.trimmed(), QStringLiteral("8:03:02"));
}

// Finals before any final time is saved: each heat takes only the heat break.
TEST_F(TimeLine, FinalsBeforeAnyTime)
{
    const int event = addEvent(1, true);
    for (int i = 0; i < 8; ++i) {
        const int swimmer = addSwimmer(QStringLiteral("Ann"), QStringLiteral("F%1").arg(i), club);
        const Swim swim = addEntry(swimmer, event, 30 + i);
        addSwim(swim.entryKey, 2, 29 + i);
        addSwim(swim.entryKey, 3, 0, i < 4 ? 1 : 2, i % 4 + 1);
    }
    TimeLineCalc::Options options;
    options.finals = true;
    const QList<TimeLineCalc::Row> rows = run({ event }, options);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].heats, QStringLiteral(" 2"));
    EXPECT_EQ(rows[0].duration.trimmed(), QStringLiteral("1:00"));
}

// A list read from a file computes in file order, duplicates kept, labelled by the key.
TEST_F(TimeLine, EventListInFileOrder)
{
    const int e1 = eventWithSeeds({ 30 });
    const int e2 = eventWithSeeds({ 30, 31 });
    const int e3 = eventWithSeeds({ 40 });
    Events events;
    events.setDB(*db);
    events.openTable();
    const QList<TimeLineCalc::Event> list = TimeLineCalc::listEvents(events, { 3, 1, 2, 2.4, 0 });
    ASSERT_EQ(list.size(), 5);
    EXPECT_EQ(list[0].key, e3);
    EXPECT_EQ(list[1].key, e1);
    EXPECT_EQ(list[2].key, e2);
    EXPECT_EQ(list[3].key, e2);
    EXPECT_EQ(list[4].key, 0);
    const QList<TimeLineCalc::Row> rows = TimeLineCalc::compute(*db, results, list, {});
    QStringList labels;
    for (const auto &r : rows)
        labels << r.label + r.duration.trimmed();
    EXPECT_EQ(labels,
        (QStringList { " 3"
                       "1:10",
            " 1"
            "1:00",
            " 2"
            "1:01",
            " 2"
            "1:01",
            " 0"
            "NT" }));
}

// In a session whose event numbers differ from the keys, the queries use the key and the
// line shows the number; a finals session lists only the events with finals.
TEST_F(TimeLine, SessionEventsByKeyShownByNumber)
{
    addEvent(1, false, QStringLiteral("101")); // key 1, not in the session
    const int withFinals = addEvent(1, true, QStringLiteral("7"));
    const int other = addEvent(1, false, QStringLiteral("1"));
    for (int i = 0; i < 7; ++i) {
        const int s = addSwimmer(QStringLiteral("Ann"), QStringLiteral("T%1").arg(i), club);
        addSwim(addEntry(s, other, 40).entryKey, 1, 10000);
    }
    const int session = addSession(QStringLiteral("Saturday"), { withFinals, other });
    Events events;
    events.setDB(*db);
    events.openTable();
    const QList<TimeLineCalc::Event> all = TimeLineCalc::sessionEvents(events, session, false);
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].key, withFinals);
    EXPECT_EQ(all[0].label, QStringLiteral(" 7"));
    EXPECT_EQ(all[1].key, other);
    EXPECT_EQ(all[1].label, QStringLiteral(" 1"));
    const QList<TimeLineCalc::Row> rows = TimeLineCalc::compute(*db, results, all, {});
    EXPECT_EQ(rows[1].line().left(6), QStringLiteral(" 1\t 2 "));
    EXPECT_EQ(rows[0].heats, QStringLiteral(" 0"));

    const QList<TimeLineCalc::Event> finals = TimeLineCalc::sessionEvents(events, session, true);
    ASSERT_EQ(finals.size(), 1);
    EXPECT_EQ(finals[0].key, withFinals);
}

// The printout: heading with the session, then each line with the event's heading at tab 5
// (none for a key that names no event) and the times at tabs 40 to 65, as one job.
TEST_F(TimeLine, PrintsHeadingAndColumns)
{
    const int event = eventWithSeeds(eight);
    const QList<TimeLineCalc::Row> rows = run({ event, 0 }, {});
    clsPrinters printer;
    Events events;
    events.setDB(*db);
    TimeLineCalc::print(printer, events, QStringLiteral("Saturday"), rows);
    ASSERT_EQ(paper->documents().size(), 1u);
    const auto &page = paper->documents()[0].pages.at(0);
    EXPECT_EQ(textsOf(page),
        (QStringList { "Estimated time line for: Saturday", " 1", headingOf(event), " 2",
            "    2:11", "     2:41", "   8:02:41", " 0", " 0", "      NT", "     3:11",
            "   8:03:11" }));
    const auto *label = page.find(QStringLiteral(" 1"));
    const auto *heats = page.find(QStringLiteral(" 2"));
    const auto *clock = page.find(QStringLiteral("   8:02:41"));
    ASSERT_TRUE(label && heats && clock);
    EXPECT_NEAR((clock->x - heats->x) / (heats->x - label->x), 25.0 / 40.0, 0.01);
}
