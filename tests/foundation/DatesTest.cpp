#include "foundation/Dates.h"
#include "foundation/USSID.h"

#include <gtest/gtest.h>

TEST(Dates, NumbersOfTheOlderDataFiles)
{
    struct Case
    {
        float number;
        QDate expected;
    };
    const Case cases[] = {
        { 950615.0f, QDate(1995, 6, 15) },
        { 120301.0f, QDate(2012, 3, 1) },
        { 301231.0f, QDate(1930, 12, 31) },
        { 291231.0f, QDate(2029, 12, 31) },
        { 951315.0f, QDate(1980, 1, 1) },
        { 950230.0f, QDate(1980, 1, 1) },
        { 0.0f, QDate(1980, 1, 1) },
        { -5.0f, QDate(1980, 1, 1) },
        { 615.0f, QDate(2000, 6, 15) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        Dates d;
        d.setSDate(c.number);
        EXPECT_EQ(d.getDate(), c.expected);
    }
}

TEST(Dates, InterchangeTexts)
{
    Dates d;
    EXPECT_EQ(d.getDate(), QDate(1899, 12, 30));
    d.setSDIDate(QStringLiteral("06152005"));
    EXPECT_EQ(d.getDate(), QDate(2005, 6, 15));
    // The end date of a meet read on the same object: blank or short leaves the start date.
    // A sign is no digit: "-005" is no year before Christ, "-6" no month.
    for (const char *unchanged :
        { "        ", "0615200", "13012005", "02302005", "ab152005", "0615-005", "-6152005" }) {
        SCOPED_TRACE(unchanged);
        d.setSDIDate(QString::fromLatin1(unchanged));
        EXPECT_EQ(d.getDate(), QDate(2005, 6, 15));
    }
    d.setSDIDate(QStringLiteral("0616xx2006"));
    EXPECT_EQ(d.getDate(), QDate(2006, 6, 16));
    // A two-digit year in the four places reads by the century window, never as year 5.
    d.setSDIDate(QStringLiteral("0615  05"));
    EXPECT_EQ(d.getDate(), QDate(2005, 6, 15));
    d.setSDIDate(QStringLiteral("06150098"));
    EXPECT_EQ(d.getDate(), QDate(1998, 6, 15));
}

TEST(USSID, BirthdayAndAgeOnTheMeetDate)
{
    struct Case
    {
        const char *id;
        QDate meet;
        QDate birthday;
        int age;
    };
    const Case cases[] = {
        { "061595JOHSMI", QDate(2005, 6, 15), QDate(1995, 6, 15), 10 },
        { "061595JOHSMI", QDate(2005, 6, 14), QDate(1995, 6, 15), 9 },
        { "061595JOHSMI", QDate(2005, 8, 1), QDate(1995, 6, 15), 10 },
        { "061595JOHSMI", QDate(2005, 5, 31), QDate(1995, 6, 15), 9 },
        { "010129ABCDEF", QDate(2005, 6, 15), QDate(2029, 1, 1), -24 },
        { "010130ABCDEF", QDate(2005, 6, 15), QDate(1930, 1, 1), 75 },
        { "022904XXXXXX", QDate(2005, 2, 28), QDate(2004, 2, 29), 0 },
        { "022904XXXXXX", QDate(2005, 3, 1), QDate(2004, 2, 29), 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        USSID u;
        EXPECT_TRUE(u.init(QString::fromLatin1(c.id), c.meet));
        EXPECT_EQ(u.getBirthday(), c.birthday);
        EXPECT_EQ(u.getAge(), c.age);
    }
}

TEST(USSID, IdWithoutABirthDate)
{
    for (const char *id :
        { "", "1315", "133195ABC", "ABCDEFGHIJ", "0615 5XYZ", "0615-5XYZ", "+61595XYZ" }) {
        SCOPED_TRACE(id);
        USSID u;
        EXPECT_FALSE(u.init(QString::fromLatin1(id), QDate(2005, 6, 15)));
        EXPECT_EQ(u.getBirthday(), QDate(1899, 12, 30));
        EXPECT_EQ(u.getAge(), 0);
    }
}

// Only the old dated IDs hold a birth date; the newer IDs of 14 letters and digits may begin
// with six digits that happen to make a date.
TEST(USSID, DatedFormNeedsTheFirstName)
{
    struct Case
    {
        const char *id;
        const char *legal;
        const char *first;
        bool dated;
    };
    const Case cases[] = {
        { "061595JOHASMIT", "John", "Johnny", true },
        { "061595JOHASMIT", "", "john", true }, // case ignored
        { "061595BOBASMIT", "Robert", "Bob", true }, // the stored first name will do
        { "061595AL*ASMIT", "Al", "", true },
        { "061595AL ASMIT", "Al", "", true },
        { "061595ALXASMIT", "Al", "", false },
        { "061595JO", "Jo", "", true }, // a trailing blank is not stored
        { "061595JOHASMIT", "Jim", "Jake", false },
        { "06159512AB34CD", "John", "", false }, // the newer form
        { "133195JOHASMIT", "John", "", false }, // no such date
        { "023095JOHASMIT", "John", "", false },
        { "0615-5JOHASMIT", "John", "", false },
        { "06159", "", "", false },
        { "061595***ASMIT", "", "", false }, // no name to hold
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(USSID::isDated(QString::fromLatin1(c.id), QString::fromLatin1(c.legal),
                      QString::fromLatin1(c.first)),
            c.dated);
    }
}

TEST(Dates, TypedDatesMonthFirstAndIsoForms)
{
    struct Case
    {
        const char *text;
        QDate date;
    };
    const Case cases[] = {
        { "06-14-2026", QDate(2026, 6, 14) },
        { "6/4/2026", QDate(2026, 6, 4) },
        { " 12.31.1999 ", QDate(1999, 12, 31) },
        { "1-2-29", QDate(2029, 1, 2) },
        { "1-2-30", QDate(1930, 1, 2) },
        { "2026-06-14", QDate(2026, 6, 14) },
        { "02-29-2025", QDate() },
        { "14-06-2026", QDate() },
        { "", QDate() },
        { "today", QDate() },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Dates::parseDate(c.text), c.date);
        // The short form the program writes reads back as the same day.
        if (c.date.isValid()) {
            EXPECT_EQ(Dates::parseDate(Dates::shortDate(c.date)), c.date);
        }
    }
    EXPECT_EQ(Dates::shortDate(QDate(2026, 6, 4)), "06/04/2026");
}
