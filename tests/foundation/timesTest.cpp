#include "foundation/times.h"
#include "foundation/DTimes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

TEST(times, TextFormsOfValuesAndCodes)
{
    struct Case
    {
        float value;
        const char *formatted;
        const char *minFormatted;
        const char *wFormatted8;
        const char *wMinFormatted8;
    };
    const Case cases[] = {
        { 0.0f, "NT", "NT", "NT", "      NT" }, { 10000.0f, "NT", "NT", "NT", "      NT" },
        { 20000.0f, "DQ", "DQ", "      DQ", "      DQ" },
        { 30000.0f, "SCR", "SCR", "     SCR", "     SCR" },
        { 0.45f, ".45", "", "     .45", "        " }, { 5.3f, "5.30", "5", "    5.30", "       5" },
        { 59.99f, "59.99", "59", "   59.99", "      59" },
        { 105.32f, "1:05.32", "1:05", " 1:05.32", "    1:05" },
        { 1000.5f, "10:00.50", "10:00", "10:00.50", "   10:00" },
        { 5959.99f, "59:59.99", "59:59", "59:59.99", "   59:59" },
        { 6203.45f, "1:02:03.45", "1:02:03", "1:02:03.45", " 1:02:03" },
        { 15000.0f, "2:30:00.00", "2:30:00", "2:30:00.00", " 2:30:00" }, // between codes: a time
        // Hundredths round to the nearest on the stored binary value, an exact half up.
        { 0.125f, ".13", "", "     .13", "        " },
        { 100.625f, "1:00.63", "1:00", " 1:00.63", "    1:00" },
        { 1.005f, "1.00", "1", "    1.00", "       1" }, // stored a hair below 1.005
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.formatted);
        times t;
        t.setSingle(c.value);
        EXPECT_EQ(t.getFormatted(), QString::fromLatin1(c.formatted));
        EXPECT_EQ(t.getMinFormatted(), QString::fromLatin1(c.minFormatted));
        EXPECT_EQ(t.getWFormatted(8), QString::fromLatin1(c.wFormatted8));
        EXPECT_EQ(t.getWMinFormatted(8), QString::fromLatin1(c.wMinFormatted8));
        // A width smaller than the text never cuts it.
        EXPECT_EQ(t.getWFormatted(2).trimmed(), QString::fromLatin1(c.formatted));
    }
}

TEST(times, SetTextAcceptsAndStores)
{
    struct Case
    {
        const char *text;
        bool accepted;
        float stored;
    };
    const Case cases[] = {
        { "1:05.32", true, 105.32f },
        { "1:5.32", true, 105.32f },
        { "105.32", true, 105.32f },
        { "59.99", true, 59.99f },
        { "159.99", true, 159.99f },
        { "1:59.99", true, 159.99f },
        { "65.3", false, 10000.0f },
        { "75", false, 10000.0f },
        { "175", false, 10000.0f },
        { "1:60", false, 160.0f },
        { "1:75", false, 175.0f },
        { "dq", true, 20000.0f },
        { "D.Q.", true, 20000.0f },
        { "n.t.", true, 10000.0f },
        { "NT", true, 10000.0f },
        { "ns", true, 30000.0f },
        { "N.S.", true, 30000.0f },
        { "S", true, 30000.0f },
        { "Scratch", true, 30000.0f },
        { "Slow", true, 30000.0f },
        { "", true, 0.0f },
        { "  1:05.32  ", true, 105.32f },
        { "2.5:10", true, 210.0f }, // minutes round half to even
        // The hours form getFormatted prints from 60 minutes on reads back as it was printed.
        { "1:02:03.45", true, 6203.45f },
        { "1:00:00", true, 6000.0f },
        { "1:39:59.99", true, 9959.99f },
        { "1:60:00", false, 12000.0f },
        { "1:02:60", false, 6260.0f },
        { "400:00", false, 40000.0f }, // past 327 minutes: no 16-bit overflow
        // 100 minutes and more cannot be held as a time: they would read as no time, DQ or
        // scratched.
        { "99:59.99", true, 9959.99f },
        { "100:00", false, 10000.0f },
        { "200:00", false, 20000.0f },
        { "2:00:00", false, 12000.0f },
        { "15000", false, 10000.0f },
        { "20000", false, 10000.0f },
        // No time is below zero: a stray minus would put the swim first in the results.
        { "-5", false, 10000.0f },
        { "-1:05.32", false, -94.68f },
        { "1:-5", false, 95.0f },
        { "1:-5:00", false, 5500.0f },
        { "-0:30", true, 30.0f },
        // Too large for the float: refused, never stored as infinity.
        { "1000000000000000000000000000000000000000", false, 10000.0f },
        { "1:1000000000000000000000000000000000000000", false, 10000.0f },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        times t;
        t.setSingle(1.0f);
        EXPECT_EQ(t.setText(QString::fromLatin1(c.text)), c.accepted);
        EXPECT_FLOAT_EQ(t.getSingle(), c.stored);
    }
    // Digits past the range of a double: refused as well, never taken as 0.
    times t;
    EXPECT_FALSE(t.setText(QString(400, QLatin1Char('9'))));
    EXPECT_EQ(t.getSingle(), 10000.0f);
}

// A typed time is read whole or refused: every form setText takes for good input is taken with
// the same value, and a text that only starts with a time ("2:6x.1" would seed a swimmer at
// 2:06.00) is refused with the value left as it was.
TEST(times, TypedTextIsReadWholeOrRefused)
{
    constexpr float before = 1.0f;
    struct Case
    {
        const char *text;
        bool accepted;
        float stored;
    };
    const Case cases[] = {
        { "1:05.32", true, 105.32f },
        { "1:5.32", true, 105.32f },
        { "105.32", true, 105.32f },
        { "59.99", true, 59.99f },
        { "  1:05.32\t", true, 105.32f },
        { "1:02:03.45", true, 6203.45f },
        { "1:00:00", true, 6000.0f },
        { "", true, 0.0f },
        { "nt", true, 10000.0f },
        { "N.T.", true, 10000.0f },
        { "DQ", true, 20000.0f },
        { "d.q.", true, 20000.0f },
        { "NS", true, 30000.0f },
        { "n.s.", true, 30000.0f },
        { "SCR", true, 30000.0f },
        { "Slow", true, 30000.0f },
        // Not wholly a time.
        { "2:6x.1", false, before },
        { "1:2:3", false, before },
        { "1:2:03", false, before },
        { "61.5.2", false, before },
        { "abc", false, before },
        { "1:05.32x", false, before },
        { "1 05.32", false, before },
        { "1:", false, before },
        { ":30", false, before },
        { "N T", false, before },
        { "2.5:10", false, before }, // minutes with a point
        // Whole, but refused as setText refuses them: seconds of 60 or more, 100 minutes and
        // more, below zero.
        { "99:99.99", false, before },
        { "1:75", false, before },
        { "65.3", false, before },
        { "10532", false, before },
        { "-5", false, before },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        times t;
        t.setSingle(before);
        EXPECT_EQ(t.setTypedText(QString::fromLatin1(c.text)), c.accepted);
        EXPECT_FLOAT_EQ(t.getSingle(), c.stored);
    }

    // Diving points are typed as a number, wholly; other strokes read times.
    DTimes d;
    d.setStrokeKey(8);
    const Case diving[] = {
        { "245.5", true, 245.5f },
        { " 75 ", true, 75.0f },
        { "", true, 0.0f },
        { "2x5.5", false, before },
        { "dq", false, before },
        { "2:45.50", false, before },
    };
    for (const Case &c : diving) {
        SCOPED_TRACE(c.text);
        d.setSingle(before);
        EXPECT_EQ(d.setTypedText(QString::fromLatin1(c.text)), c.accepted);
        EXPECT_FLOAT_EQ(d.getSingle(), c.stored);
    }
    d.setStrokeKey(1);
    d.setSingle(before);
    EXPECT_FALSE(d.setTypedText(QStringLiteral("2:6x.1")));
    EXPECT_TRUE(d.setTypedText(QStringLiteral("2:45.50")));
    EXPECT_FLOAT_EQ(d.getSingle(), 245.5f);
}

// The edges of reading typed text: a cut typed as a time, minutes with a point (setText would
// round them), a time that shows as no time, and in a diving cell what is no score: below 0,
// the codes, a score that rounds to no score. A refusal keeps the value and tells why.
TEST(times, TypedTextAtTheEdges)
{
    constexpr float before = 1.0f;
    struct Case
    {
        int strokeKey; // 8 is diving
        const char *text;
        bool accepted;
        float stored;
    };
    const Case cases[] = {
        // Times.
        { 1, "1:00.60", true, 100.6f }, { 1, "1.5:30.00", false, before },
        { 1, "2.5:00.00", false, before }, { 1, "1.0:00:00", false, before },
        { 1, "0.003", false, before }, { 1, "0:00.004", false, before }, { 1, "0.01", true, 0.01f },
        { 1, "0", true, 0.0f },
        // Diving scores.
        { 8, "-12", false, before }, { 8, "10000", false, before }, { 8, "20000", false, before },
        { 8, "30000", false, before }, { 8, "9999.996", false, before },
        { 8, "0.003", false, before }, { 8, "9999.99", true, 9999.99f },
        { 8, "7.125", true, 7.13f }, // kept to two decimals
        { 8, "-0", true, 0.0f },
        { 8, "n.t.", true, 10000.0f }, // as a cell without a score shows it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.strokeKey) + " " + c.text);
        DTimes t;
        t.setStrokeKey(c.strokeKey);
        t.setSingle(before);
        EXPECT_EQ(t.setTypedText(QString::fromLatin1(c.text)), c.accepted);
        EXPECT_FLOAT_EQ(t.getSingle(), c.stored);
        EXPECT_EQ(t.typedRefusal(),
            c.strokeKey == 8
                ? QStringLiteral("A diving score is a number of points from 0 to 9999.99")
                : QStringLiteral("Illegal time"));
    }
}

TEST(times, RefusalDoesNotStickToTheNextText)
{
    times t;
    EXPECT_FALSE(t.setText(QStringLiteral("75")));
    EXPECT_TRUE(t.setText(QStringLiteral("45.1")));
    EXPECT_FLOAT_EQ(t.getSingle(), 45.1f);
}

TEST(times, DqFlagOverwritesTheValueForGood)
{
    times t;
    t.setSingle(105.32f);
    t.setDQ(true);
    EXPECT_EQ(t.getWMinFormatted(4), QStringLiteral("  DQ"));
    EXPECT_FLOAT_EQ(t.getSingle(), 20000.0f);
    t.setDQ(false);
    EXPECT_EQ(t.getFormatted(), QStringLiteral("DQ"));
    // setText leaves the flag alone: while set, any new value turns into DQ when shown.
    t.setDQ(true);
    EXPECT_TRUE(t.setText(QStringLiteral("1:00.00")));
    EXPECT_EQ(t.getFormatted(), QStringLiteral("DQ"));
}

TEST(times, SecondsConversionsAndSums)
{
    times t;
    EXPECT_FLOAT_EQ(t.getSeconds(105.32f), 65.32f);
    EXPECT_FLOAT_EQ(t.getSeconds(6203.45f), 3723.45f);
    EXPECT_FLOAT_EQ(t.getMinutes(65.32f), 105.32f);
    t.setSeconds(125.5f);
    EXPECT_FLOAT_EQ(t.getSingle(), 205.5f);

    t.setSingle(105.32f);
    t.addSingle(30.5f);
    EXPECT_FLOAT_EQ(t.getSingle(), 135.82f);
    t.addSingle(t.NT());
    EXPECT_FLOAT_EQ(t.getSingle(), 135.82f);

    // Four relay legs summed from 0 land on the right hundredth.
    t.setSingle(0);
    for (float leg : { 59.99f, 100.01f, 58.37f, 101.63f })
        t.addSingle(leg);
    EXPECT_EQ(t.getFormatted(), QStringLiteral("4:00.00"));
}

TEST(times, SumsOnAWholeMinuteNeverReadSixtySeconds)
{
    // These legs add up in float seconds to a hair below the minute.
    struct Case
    {
        float first;
        float second;
        const char *total;
    };
    const Case cases[] = {
        { 12.24f, 147.76f, "2:00.00" },
        { 15.88f, 144.12f, "2:00.00" },
        { 24.07f, 135.93f, "2:00.00" },
        { 31.35f, 128.65f, "2:00.00" },
        { 59.99f, 100.01f, "2:00.00" },
        { 12.24f, 147.77f, "2:00.01" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.total);
        times t;
        t.setSingle(0);
        t.addSingle(c.first);
        t.addSingle(c.second);
        EXPECT_EQ(t.getFormatted(), QString::fromLatin1(c.total));
    }
    times t;
    t.setSeconds(59.996f);
    EXPECT_EQ(t.getFormatted(), QStringLiteral("1:00.00"));
}

TEST(times, SecondsThatRoundToSixtyCarryIntoTheMinute)
{
    // Values a hair below a whole minute (a timing console's thousandths, a refused "0:59.999"
    // that is stored all the same) must never print a 60 in the seconds.
    struct Case
    {
        float value;
        const char *formatted;
    };
    const Case cases[] = {
        { 59.9951f, "1:00.00" },
        { 59.999f, "1:00.00" },
        { 159.99999f, "2:00.00" },
        { 5959.9995f, "1:00:00.00" },
        { 159.994f, "1:59.99" },
        { 160.0f, "1:60.00" }, // a refused "1:60" is shown as it was stored
        // Packed values a hair below a whole hundred, never "1:100.00".
        { std::nextafter(200.0f, 0.0f), "2:00.00" },
        { std::nextafter(6000.0f, 0.0f), "1:00:00.00" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.formatted);
        times t;
        t.setSingle(c.value);
        EXPECT_EQ(t.getFormatted(), QString::fromLatin1(c.formatted));
    }
}

TEST(times, NegativeTimesReadAsTheTimeWithAMinus)
{
    // A difference of two times (a time dropped, say) is negative; it must read as the time
    // with a minus in front, and its seconds must convert back and forth unchanged.
    struct Case
    {
        float value;
        const char *formatted;
    };
    const Case cases[] = {
        { -0.45f, "-.45" },
        { -5.3f, "-5.30" },
        { -105.32f, "-1:05.32" },
        { -6203.45f, "-1:02:03.45" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.formatted);
        times t;
        t.setSingle(c.value);
        EXPECT_EQ(t.getFormatted(), QString::fromLatin1(c.formatted));
        EXPECT_FLOAT_EQ(t.getMinutes(t.getSeconds(c.value)), c.value);
    }
    times t;
    t.setSeconds(-3.5f);
    EXPECT_EQ(t.getFormatted(), QStringLiteral("-3.50"));
    t.setSingle(105.32f);
    t.addSingle(-130.5f);
    EXPECT_EQ(t.getFormatted(), QStringLiteral("-25.18"));
}

TEST(times, ValuesNoTimeCanShowNeverPrintGarbage)
{
    // Reached through a file whose time field is dozens of digits (read as infinity) or a
    // damaged database.
    times t;
    t.setSingle(std::numeric_limits<float>::infinity());
    EXPECT_EQ(t.getFormatted(), QStringLiteral("NT"));
    t.setSingle(-std::numeric_limits<float>::infinity());
    EXPECT_EQ(t.getFormatted(), QStringLiteral("NT"));
    t.setSingle(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(t.getFormatted(), QStringLiteral("NT"));
    // Too large for hundredths to survive, but still a time with no minus inside it.
    t.setSingle(3e38f);
    EXPECT_TRUE(t.getFormatted().endsWith(QLatin1String(":00.00"))) << qPrintable(t.getFormatted());
}

TEST(DTimes, DivingShowsAndTakesPoints)
{
    // Held through the interface, as result code holds it.
    std::unique_ptr<times> t = std::make_unique<DTimes>();
    auto *d = static_cast<DTimes *>(t.get());

    struct Case
    {
        float value;
        const char *diving;
        const char *swim;
    };
    const Case cases[] = {
        { 245.5f, "245.50", "2:45.50" },
        { 0.5f, ".50", ".50" },
        { 1234.5f, "1234.50", "12:34.50" },
        { 20000.0f, "DQ", "DQ" },
        { 30000.0f, "SCR", "SCR" },
        { 0.0f, "NT", "NT" },
        { 10000.0f, "NT", "NT" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.diving);
        t->setSingle(c.value);
        d->setStrokeKey(8);
        EXPECT_EQ(t->getFormatted(), QString::fromLatin1(c.diving));
        d->setStrokeKey(1);
        EXPECT_EQ(t->getFormatted(), QString::fromLatin1(c.swim));
    }

    d->setStrokeKey(8);
    t->setSingle(245.5f);
    // The width and minute forms stay time forms, also for diving.
    EXPECT_EQ(t->getWFormatted(9), QStringLiteral("  2:45.50"));
    EXPECT_EQ(t->getMinFormatted(), QStringLiteral("2:45"));

    EXPECT_TRUE(t->setText(QStringLiteral("245.5")));
    EXPECT_FLOAT_EQ(t->getSingle(), 245.5f);
    EXPECT_TRUE(t->setText(QStringLiteral("75"))); // no seconds rule for points
    EXPECT_FLOAT_EQ(t->getSingle(), 75.0f);
    EXPECT_TRUE(t->setText(QStringLiteral("dq"))); // no code words either
    EXPECT_FLOAT_EQ(t->getSingle(), 0.0f);
    // Points past the range of the float are refused as a time is, never stored as infinity
    // (which would rank first in a diving list).
    EXPECT_FALSE(t->setText(QString(40, QLatin1Char('9'))));
    EXPECT_FLOAT_EQ(t->getSingle(), 10000.0f);

    d->setStrokeKey(2);
    EXPECT_FALSE(t->setText(QStringLiteral("75")));
    EXPECT_FLOAT_EQ(t->getSingle(), 10000.0f);
}

TEST(DTimes, StartsAsAPlainTime)
{
    DTimes d;
    EXPECT_TRUE(d.setText(QStringLiteral("1:05.32")));
    EXPECT_EQ(d.getFormatted(), QStringLiteral("1:05.32"));
}
