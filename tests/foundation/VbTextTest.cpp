#include "foundation/VbText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(VbText, StrWritesTheLeadingBlankForm)
{
    struct Case
    {
        QString got;
        const char *expected;
    };
    const Case cases[] = {
        { Str(3), " 3" },
        { Str(0), " 0" },
        { Str(-7), "-7" },
        { Str(qint64(5000000000LL)), " 5000000000" },
        { Str(0.25f), " .25" },
        { Str(-0.25f), "-.25" },
        { Str(105.32f), " 105.32" }, // never the double expansion of the float
        { Str(17.666667f), " 17.66667" }, // at most 7 significant digits
        { Str(6.0f), " 6" },
        { Str(1.5f), " 1.5" },
        { Str(-12.5f), "-12.5" },
        { Str(0.25), " .25" },
        { Str(1.0 / 3.0), " .333333333333333" },
        { Str(1e20f), " 100000000000000000000" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.got, QString::fromLatin1(c.expected));
    }
}

TEST(VbText, SmallNumbersReadBackThroughVal)
{
    // Settings store numbers with Str and read them back with Val, which takes no exponent: a
    // tiny offset written "1E-05" came back as 1.
    struct Case
    {
        QString got;
        const char *expected;
    };
    const Case cases[] = {
        { Str(1e-5f), " .00001" },
        { Str(-2.5e-6), "-.0000025" },
        { Str(1.490116e-08f), " .00000001490116" },
        { Str(0.0001f), " .0001" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.got, QString::fromLatin1(c.expected));
    }
    for (const float v : { 1e-5f, -3.3e-7f, 1.490116e-08f, 7.0e-20f }) {
        SCOPED_TRACE(v);
        EXPECT_EQ(float(Val(Str(v))), v);
    }
}

TEST(VbText, LargeNumbersReadBackThroughVal)
{
    // A margin, price or surcharge of ten million was written "1E+07" and came back as 1.
    struct Case
    {
        QString got;
        const char *expected;
    };
    const Case cases[] = {
        { Str(9999999.0f), " 9999999" },
        { Str(10000000.0f), " 10000000" },
        { Str(-10000000.0f), "-10000000" },
        { Str(1.5e9f), " 1500000000" },
        // Seven significant digits of the float, then zeros: no digits the float does not hold.
        { Str(123456789012.0f), " 123456800000" },
        { Str(123456789012.0), " 123456789012" },
        { Str(1.5e9), " 1500000000" },
        { Str(1e15), " 1000000000000000" },
        { Str(-2.5e17), "-250000000000000000" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.got, QString::fromLatin1(c.expected));
        EXPECT_FALSE(c.got.contains(QLatin1Char('E')));
    }
    // Val(Str(x)) gives x back to the precision Str writes: 7 significant digits of a float
    // (half a unit of the 7th digit), 15 of a double.
    for (const double x : { 0.0, 0.25, -3.0, 9999999.0, 10000000.0, 1.5e9, 123456789012.0,
             -123456789012.0, 3.0e38 }) {
        SCOPED_TRACE(x);
        const float f = float(x);
        EXPECT_NEAR(Val(Str(f)), double(f), std::fabs(double(f)) * 5e-7);
        EXPECT_NEAR(Val(Str(x)), x, std::fabs(x) * 5e-15);
    }
}

TEST(VbText, ValReadsTheLeadingNumber)
{
    struct Case
    {
        const char *text;
        double expected;
    };
    const Case cases[] = {
        { "", 0 },
        { "abc", 0 },
        { "  12", 12 },
        { "12abc", 12 },
        { "-3.5", -3.5 },
        { "+4", 4 },
        { ".25", 0.25 },
        { "1.2.3", 1.2 },
        { " 6", 6 },
        { "3,4,2", 3 },
        { "-", 0 },
        { ".", 0 },
        { "1:05.32", 1 },
        { "7 8", 7 },
        { "1e5", 1 },
        { "  -.5x", -0.5 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(Val(QString::fromLatin1(c.text)), c.expected);
    }
    // Past the range of a double the number is still a number, never 0.
    const QString huge(400, QLatin1Char('9'));
    EXPECT_EQ(Val(huge), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Val(QLatin1Char('-') + huge), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(ValInt(huge), std::numeric_limits<int>::max());
    EXPECT_EQ(Val(QStringLiteral("0.") + QString(400, QLatin1Char('0')) + QLatin1Char('1')), 0);
}

TEST(VbText, WholeNumbersRoundHalfToEven)
{
    struct Case
    {
        const char *text;
        int expected;
    };
    const Case cases[] = { { "6.5", 6 }, { "7.5", 8 }, { "6.6", 7 }, { "-2.5", -2 }, { "-3.5", -4 },
        { "0.5", 0 }, { "1.5", 2 }, { "x", 0 }, { "99999999999", 2147483647 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ValInt(QString::fromLatin1(c.text)), c.expected);
    }
}

TEST(VbText, StrictNumberNeedsTheWholeText)
{
    double v = -1;
    EXPECT_TRUE(strictNumber(QStringLiteral(" 3 "), &v));
    EXPECT_EQ(v, 3);
    EXPECT_TRUE(strictNumber(QStringLiteral("2.5"), &v));
    EXPECT_EQ(v, 2.5);
    for (const char *bad : { "", "3x", "x3", "inf", "nan", "0x10", "1 2" }) {
        SCOPED_TRACE(bad);
        v = -1;
        EXPECT_FALSE(strictNumber(QString::fromLatin1(bad), &v));
        EXPECT_EQ(v, -1);
    }
}
