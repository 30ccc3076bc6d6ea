/*
 * Tests the fixed lookup classes for strokes, courses and race types, and the reference tables
 * that stroke, course and MeetType create in a new meet database. The lookups map text to keys,
 * and the tests include unknown or oddly cased text that falls back to key 1. ReferenceTables
 * gives each test its own database in a temporary folder and reads a table back as key and name
 * pairs, which are compared with numbered name lists.
 */
#include "foundation/MeetType.h"
#include "foundation/course.h"
#include "foundation/racetype.h"
#include "foundation/stroke.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Case is ignored for free relay, Relay alone gives 6 and Medley alone gives 7. Freestyle Relay
// and Individual Medley fall to key 1, like unknown or empty text.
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
    // Among keys 0 to 9, only 6 and 7 count as relays.
    for (int key = 0; key <= 9; ++key)
        EXPECT_EQ(s.isRelay(key), key == 6 || key == 7) << key;
    // Every name reads back to its own key.
    for (int key = 1; key <= 8; ++key)
        EXPECT_EQ(s.getStrokeKey(s.getStrokeName(key)), key) << key;
}

// Codes run in blocks: 1 to 7 free, 8 to 11 back, 12 to 15 breast, 16 to 19 fly and 20 to 22 IM.
// Each block starts at 25, or 100 for IM, and doubles. Codes 5 to 7 give yard distances only for
// exactly YDS, so lower-case yds gets the metre ones. An unknown code returns 0 and leaves the
// distance at -1.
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

// Courses 1 to 3 have texts and any other key gives empty text. getKey accepts the full name, its
// first letter or the digit, matched exactly, so lower case or a leading blank falls back to 1.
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
    EXPECT_EQ((std::vector<int> { racetype::TimedFinal, racetype::Prelim, racetype::Final,
                  racetype::SwimOff, racetype::Semifinal }),
        (std::vector<int> { 1, 2, 3, 4, 6 }));
}

namespace {
// A fresh meet database per test, in a folder of its own.
class ReferenceTables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Creates a new, empty meet database; each test calls createTable on it itself.
        db = Database::create(dir.filePath(QStringLiteral("meet.sqlite")));
    }

    // key -> name of every row, in key order.
    std::vector<std::pair<int, QString>> rows(
        const QString &table, const QString &keyField, const QString &nameField)
    {
        std::vector<std::pair<int, QString>> out;
        Recordset rs = Recordset::openTable(*db, table);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out.emplace_back(rs.getInt(keyField), rs.getText(nameField));
        return out;
    }

    QTemporaryDir dir;
    std::unique_ptr<Database> db;
};

// Pairs names with keys counted from 1, for tables whose keys start at 1 and have no gaps.
std::vector<std::pair<int, QString>> numbered(std::initializer_list<const char *> names)
{
    std::vector<std::pair<int, QString>> out;
    int key = 0;
    for (const char *n : names)
        out.emplace_back(++key, QString::fromLatin1(n));
    return out;
}
} // namespace

// All three tables are created in one database, then each is compared row for row with its
// expected names in key order.
TEST_F(ReferenceTables, NewMeetDatabaseHoldsTheFixedRows)
{
    stroke s;
    s.createTable(*db);
    course c;
    c.createTable(*db);
    MeetType m;
    m.createTable(*db);

    EXPECT_EQ(rows("Strokes", "strokeKey", "strokeName"),
        numbered(
            { "Free", "Back", "Breast", "Fly", "IM", "Free Relay", "Medley Relay", "Diving" }));
    // The table row of key 1 reads "YD" while getCourseString gives "YDS".
    EXPECT_EQ(rows("Course", "CourseKey", "CourseName"), numbered({ "YD", "LCM", "SCM" }));
    EXPECT_EQ(rows("MeetType", "MeetTypeKey", "MeetTypeName"),
        numbered({ "AgeGroup", "Senior", "Varsity", "Junior Varsity", "Masters", "Special Olympics",
            "Open" }));
    // Every key of the table names the stroke of the same key.
    for (const auto &[key, name] : rows("Strokes", "strokeKey", "strokeName"))
        EXPECT_EQ(s.getStrokeName(key), name);
}

// A second createTable throws DbError instead of adding rows, so the table still holds exactly its
// eight rows.
TEST_F(ReferenceTables, CreatingTwiceFailsAndLeavesTheRowsAlone)
{
    stroke s;
    s.createTable(*db);
    EXPECT_THROW(s.createTable(*db), DbError);
    EXPECT_EQ(rows("Strokes", "strokeKey", "strokeName").size(), 8u);
}
