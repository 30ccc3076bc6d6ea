/*
 * Checks the RESULTS helper on its own. addRecord must write a new swim row with the given race
 * type, entry, prelim seed and course, with zero time, backup and place and both flags clear.
 * setColumns must write the printer column list into the meet settings. setDB must create the
 * record and comment tables when they are missing.
 */
#include "support/TestMeetDb.h"

#include "entries/Entry.h"
#include "entries/RESULTS.h"
#include "entries/Swimmers.h"
#include "entries/team.h"
#include "foundation/SetupData.h"

namespace {

class ResultsTableTest : public TestMeetDb
{
};

TEST_F(ResultsTableTest, LaterSwimStartsWithoutATime)
{
    RESULTS results;
    results.setDB(db());
    // Arguments are race type 3, entry 7, prelim seed 61.25 and course 2, as the checks below read
    // them back.
    const int key = results.addRecord(3, 7, 61.25f, 2);
    Recordset row = Recordset::openQuery(db(),
        QStringLiteral("SELECT * FROM Results WHERE "
                       "ResultKey = ?"),
        { key });
    ASSERT_FALSE(row.eof());
    EXPECT_EQ(row.getInt(QStringLiteral("Entrykey")), 7);
    EXPECT_EQ(row.getInt(QStringLiteral("raceType")), 3);
    EXPECT_EQ(row.getInt(QStringLiteral("CourseKey")), 2);
    EXPECT_FLOAT_EQ(row.getSingle(QStringLiteral("PrelimSeed")), 61.25f);
    EXPECT_EQ(row.getSingle(QStringLiteral("Result")), 0.0f);
    EXPECT_EQ(row.getSingle(QStringLiteral("Backup")), 0.0f);
    EXPECT_EQ(row.getInt(QStringLiteral("Place")), 0);
    EXPECT_FALSE(row.getBool(QStringLiteral("DQ")));
    EXPECT_FALSE(row.getBool(QStringLiteral("Scratch")));
    // An entry key past 16 bits passes through whole.
    const int big = results.addRecord(6, 70000, 60.0f, 1);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT Entrykey FROM Results WHERE ResultKey = ?"), { big })
            .toInt(),
        70000);
}

TEST_F(ResultsTableTest, ColumnChoiceIsWrittenToTheMeetSettings)
{
    SetupData settings;
    // Reads Printer/ColumnList from the settings, or an empty string if no value is there.
    auto columnList = [&settings] {
        return settings.getProfile(
            QStringLiteral("Printer"), QStringLiteral("ColumnList"), QString());
    };
    RESULTS results;
    // `two` holds the list written by merely constructing a RESULTS. setColumns(0) and
    // setColumns(2) write it again, and only setColumns(1) writes the other list.
    const QString two = columnList();
    EXPECT_EQ(two, QStringLiteral("1,  5,  25,  28,  35,  43"));
    const struct
    {
        int columns;
        const char *expected;
    } cases[] = { { 1, "5,  12,  32,  37,  46,  56" }, { 0, "1,  5,  25,  28,  35,  43" },
        { 1, "5,  12,  32,  37,  46,  56" }, { 2, "1,  5,  25,  28,  35,  43" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.columns);
        results.setColumns(c.columns);
        EXPECT_EQ(columnList(), QString::fromLatin1(c.expected));
    }
    results.setColumns(1);
    // A new object writes the two-column list again.
    RESULTS another;
    EXPECT_EQ(columnList(), two);
}

TEST_F(ResultsTableTest, SetDBBringsTheRecordAndCommentTables)
{
    for (const char *table : { "Records", "RecordNames", "Comments", "CommentLabel" })
        db().execScript(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QString::fromLatin1(table)));
    db().schemaChanged();
    RESULTS results;
    results.setDB(db());
    for (const char *table : { "Records", "RecordNames", "Comments", "CommentLabel" }) {
        SCOPED_TRACE(table);
        EXPECT_TRUE(db().tableExists(QString::fromLatin1(table)));
    }
}

} // namespace
