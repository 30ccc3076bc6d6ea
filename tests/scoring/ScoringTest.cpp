/*
 * Checks Scoring against a new meet database that MeetFixture creates in a temporary folder for
 * each test. Covers the default plan, storing and reading each plan's individual and relay points
 * lists, reading the lists from an ini file, and the upgrade step that gives older lists to plan
 * 1.
 */
#include "scoring/Scoring.h"

#include "platform/db/Database.h"
#include "support/MeetFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class ScoringTest : public ::testing::Test
{
protected:
    // Each test gets its own folder and database, so no test sees rows written by another.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = MeetFixture::createMeet(dir.filePath(QStringLiteral("meet.sqlite")));
        scoring.setDB(*db);
    }
    // Runs a query that returns one value and reads it as an int, for the COUNT(*) checks.
    int count(const QString &sql) { return db->scalar(sql).toInt(); }

    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    Scoring scoring;
};

// A new meet has exactly one plan, "Default" with key 1, two score types in key order, and no
// points for either type.
TEST_F(ScoringTest, NewMeetHasTheDefaultPlanWithoutPoints)
{
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ScoreName FROM ScoreNames WHERE ScoreNameKey = 1"))
                  .toString(),
        QStringLiteral("Default"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ScoreNames")), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(ScoreTypeName) FROM "
                                        "(SELECT ScoreTypeName FROM ScoresType ORDER BY "
                                        "ScoresTypeKey)"))
                  .toString(),
        QStringLiteral("Individual,Relay"));
    EXPECT_TRUE(scoring.getIndividualScores(1).isEmpty());
    EXPECT_TRUE(scoring.getRelayScores(1).isEmpty());
}

TEST_F(ScoringTest, PutAndGetListsOfAPlan)
{
    scoring.putIndividualScores({ 20.0f, 17.0f, 16.0f }, 1);
    scoring.putRelayScores({ 40.0f, 34.5f }, 1);
    // Plan keys are handed out in sequence after the Default plan, and a name with quotes and an
    // apostrophe is still accepted.
    const int second = scoring.AddScoreName(QStringLiteral("Dual"));
    EXPECT_EQ(second, 2);
    EXPECT_EQ(scoring.AddScoreName(QStringLiteral("O'Neil \"B\" plan")), 3);
    scoring.putIndividualScores({ 5.0f, 3.0f, 1.0f }, second);

    EXPECT_EQ(scoring.getIndividualScores(1), (QList<float> { 20.0f, 17.0f, 16.0f }));
    EXPECT_EQ(scoring.getRelayScores(1), (QList<float> { 40.0f, 34.5f }));
    EXPECT_EQ(scoring.getIndividualScores(second), (QList<float> { 5.0f, 3.0f, 1.0f }));
    EXPECT_TRUE(scoring.getRelayScores(second).isEmpty());
    // Each value is stored as its own row with Place numbered from 1 in list order.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(Place) FROM (SELECT Place FROM "
                                        "Scoring WHERE ScoreType = 1 AND ScoreNameKey = 1 ORDER "
                                        "BY ScoringKey)"))
                  .toString(),
        QStringLiteral("1,2,3"));

    // Replacing a list keeps the plan's other list and the other plans.
    scoring.putIndividualScores({ 9.0f }, 1);
    EXPECT_EQ(scoring.getIndividualScores(1), QList<float> { 9.0f });
    // An empty list clears that plan's individual points and leaves its relay list alone.
    scoring.putIndividualScores({}, 1);
    EXPECT_TRUE(scoring.getIndividualScores(1).isEmpty());
    EXPECT_EQ(scoring.getRelayScores(1), (QList<float> { 40.0f, 34.5f }));
    EXPECT_EQ(scoring.getIndividualScores(second).size(), 3);
}

TEST_F(ScoringTest, ImportOfTheOlderVersionsLists)
{
    // Each case pairs the Scores and RelayScores text with the lists expected for plan 1. The
    // second case shows that an empty item ends the list, so the 6 after it is lost. The third
    // shows that a leading space is accepted and a non-number reads as 0. An empty RelayScores
    // gives no relay list.
    const struct
    {
        const char *scores, *relays;
        QList<float> individual, relay;
    } cases[] = {
        { "9,7,6,5,4,3,2,1", "18,14", { 9, 7, 6, 5, 4, 3, 2, 1 }, { 18, 14 } },
        { "10,8,,6", "", { 10, 8 }, {} },
        { " 6.5,x,3", "4", { 6.5f, 0, 3 }, { 4 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.scores);
        // The table is emptied before each case, so the lists checked come only from this import.
        db->exec(QStringLiteral("DELETE FROM Scoring"));
        QFile ini(dir.filePath(QStringLiteral("Rivo5.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(
            QByteArray("[Score]\r\nScores=") + c.scores + "\r\nRelayScores=" + c.relays + "\r\n");
        ini.close();
        scoring.import(dir.path());
        EXPECT_EQ(scoring.getIndividualScores(1), c.individual);
        EXPECT_EQ(scoring.getRelayScores(1), c.relay);
    }
    // A value longer than 79 characters loses its end.
    db->exec(QStringLiteral("DELETE FROM Scoring"));
    QStringList many;
    for (int i = 0; i < 40; ++i)
        many << QStringLiteral("10");
    QFile ini(dir.filePath(QStringLiteral("Rivo5.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Forty "10"s joined by commas make 119 characters. Only the first 79 are read, which is 26
    // times "10," plus a lone "1", giving 27 values.
    ini.write("[Score]\r\nScores=" + many.join(u',').toLatin1() + "\r\n");
    ini.close();
    scoring.import(dir.path());
    EXPECT_EQ(scoring.getIndividualScores(1).size(), 27); // 79 characters: 26 times "10," and a "1"

    // A points value past a float's range (it would be stored as infinity) refuses the
    // import whole.
    db->exec(QStringLiteral("DELETE FROM Scoring"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[Score]\r\nScores=10,8,6\r\nRelayScores=20," + QByteArray(40, '9') + "\r\n");
    ini.close();
    EXPECT_THROW(scoring.import(dir.path()), std::runtime_error);
    // The Scores list 10,8,6 was valid, yet nothing at all is stored.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Scoring")).toInt(), 0);

    // No file: nothing added.
    QFile::remove(dir.filePath(QStringLiteral("Rivo5.ini")));
    // import returns the number of values it added, 0 when no file is found.
    EXPECT_EQ(scoring.import(dir.path()), 0);

    // A data folder copied from the older version's system may name it in capitals.
    QFile upper(dir.filePath(QStringLiteral("RIVO5.INI")));
    ASSERT_TRUE(upper.open(QIODevice::WriteOnly));
    upper.write("[Score]\r\nScores=3,2\r\n");
    upper.close();
    db->exec(QStringLiteral("DELETE FROM Scoring"));
    EXPECT_EQ(scoring.import(dir.path()), 2);
    EXPECT_EQ(scoring.getIndividualScores(1), (QList<float> { 3, 2 }));
}

// An older meet's lists were written before plans existed; after the upgrade they are plan 1's,
// so the meet keeps scoring. The step can run again without harm.
TEST_F(ScoringTest, Update657KeepsOlderListsAsPlanOne)
{
    // Dropping the plans table and the plan column makes the database look like an older meet.
    // schemaChanged is then called so the Database picks up the new shape before the insert.
    db->execScript(QStringLiteral("DROP TABLE ScoreNames; ALTER TABLE Scoring DROP COLUMN "
                                  "ScoreNameKey;"));
    db->schemaChanged();
    db->exec(QStringLiteral("INSERT INTO Scoring (Place, ScoreType, Points) VALUES (1, 1, 7), "
                            "(2, 1, 5), (1, 2, 14)"));
    scoring.update657();
    // The second call checks that the step can run again: the lists are not duplicated and no
    // second plan appears.
    scoring.update657();
    EXPECT_EQ(scoring.getIndividualScores(1), (QList<float> { 7.0f, 5.0f }));
    EXPECT_EQ(scoring.getRelayScores(1), QList<float> { 14.0f });
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ScoreNames")), 1);
    // The next plan still gets key 2, so the step left exactly one plan row behind.
    EXPECT_EQ(scoring.AddScoreName(QStringLiteral("Second")), 2);
}

} // namespace
