#include "foundation/course.h"
#include "foundation/racetype.h"
#include "foundation/stroke.h"

#include <gtest/gtest.h>

TEST(stroke, KeyFromText)
{
    struct Case
    {
        const char *text;
        int key;
    };
    const Case cases[] = {
        { "Free Relay", 6 },
        { "free relay", 6 },
        { "Freestyle Relay", 1 },
        { "Relay", 6 },
        { "Medley Relay", 7 },
        { "Medley", 7 },
        { "Butterfly", 4 },
        { "Fly", 4 },
        { "Breaststroke", 3 },
        { "Backstroke", 2 },
        { "Individual Medley", 1 },
        { "IM", 5 },
        { "Diving", 8 },
        { "", 1 },
        { "Free", 1 },
        { "x", 1 },
    };
    stroke s;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(s.getStrokeKey(QString::fromLatin1(c.text)), c.key);
    }
}

TEST(stroke, NamesAndRelays)
{
    stroke s;
    EXPECT_EQ(s.getStrokeName(7), QStringLiteral("Medley Relay"));
    EXPECT_EQ(s.getCanadianStrokeName(3), QStringLiteral("Breast/Brasse"));
    EXPECT_EQ(s.getStrokeName(0), QString());
    EXPECT_EQ(s.getStrokeName(9), QString());
    EXPECT_EQ(s.getCanadianStrokeName(9), QString());
    for (int key = 0; key <= 9; ++key)
        EXPECT_EQ(s.isRelay(key), key == 6 || key == 7) << key;
    // Every name reads back to its own key.
    for (int key = 1; key <= 8; ++key)
        EXPECT_EQ(s.getStrokeKey(s.getStrokeName(key)), key) << key;
}

TEST(stroke, EventCodesGiveStrokeAndDistance)
{
    struct Case
    {
        int code;
        const char *course;
        int stroke;
        int distance;
    };
    const Case cases[] = {
        { 1, "YDS", 1, 25 },
        { 4, "LCM", 1, 200 },
        { 5, "YDS", 1, 500 },
        { 5, "LCM", 1, 400 },
        { 6, "YDS", 1, 1000 },
        { 6, "SCM", 1, 800 },
        { 7, "YDS", 1, 1650 },
        { 7, "yds", 1, 1500 },
        { 8, "YDS", 2, 25 },
        { 11, "YDS", 2, 200 },
        { 12, "YDS", 3, 25 },
        { 15, "YDS", 3, 200 },
        { 16, "YDS", 4, 25 },
        { 19, "YDS", 4, 200 },
        { 20, "YDS", 5, 100 },
        { 22, "LCM", 5, 400 },
        { 23, "YDS", 0, -1 },
        { 0, "YDS", 0, -1 },
    };
    stroke s;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        int distance = -1;
        EXPECT_EQ(s.getStrokeDist(c.code, distance, QString::fromLatin1(c.course)), c.stroke);
        EXPECT_EQ(distance, c.distance);
    }
}

TEST(course, TextsAndKeys)
{
    course c;
    EXPECT_EQ(c.getCourseString(1), QStringLiteral("YDS"));
    EXPECT_EQ(c.getCourseString(3), QStringLiteral("SCM"));
    EXPECT_EQ(c.getShortCourseString(2), QStringLiteral("L"));
    for (int bad : { 0, 4, -1 }) {
        EXPECT_TRUE(c.getCourseString(bad).isEmpty()) << bad;
        EXPECT_TRUE(c.getShortCourseString(bad).isEmpty()) << bad;
    }
    struct Case
    {
        const char *text;
        int key;
    };
    const Case cases[] = { { "YDS", 1 }, { "Y", 1 }, { "1", 1 }, { "LCM", 2 }, { "L", 2 },
        { "2", 2 }, { "SCM", 3 }, { "S", 3 }, { "3", 3 }, { "scm", 1 }, { " SCM", 1 }, { "lcm", 1 },
        { "", 1 } };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(c.getKey(QString::fromLatin1(k.text)), k.key);
    }
}

TEST(racetype, NoRaceTypeFive)
{
    racetype r;
    EXPECT_EQ((std::vector<int> { r.tf(), r.prelim(), r.FIN(), r.SWMOFF(), r.SemiFinal() }),
        (std::vector<int> { 1, 2, 3, 4, 6 }));
}
