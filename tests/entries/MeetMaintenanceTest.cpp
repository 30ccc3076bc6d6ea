#include "support/TestMeetDb.h"

#include "entries/MeetMaintenance.h"
#include "entries/team.h"
#include "foundation/racetype.h"
#include "platform/prompts/ScriptedPrompter.h"

#include <vector>

namespace {

class MeetMaintenanceTest : public TestMeetDb
{
protected:
    void SetUp() override
    {
        TestMeetDb::SetUp();
        team clubs;
        clubs.setDB(db());
        club = clubs.AddTeam(QStringLiteral("SEA"), QStringLiteral("Seattle"), {}, {});
    }

    // Written as they were typed, past the capitalisation the entry desk applies to new names
    // (older data and meets typed before had none).
    int addSwimmer(const QString &first, const QString &last, bool relayTeam = false)
    {
        db().exec(QStringLiteral("INSERT INTO Swimmer (Frname, Lname, Sex, TeamKey, RelayTeam) "
                                 "VALUES (?, ?, 'F', ?, ?)"),
            { first, last, club, relayTeam });
        return int(db().lastInsertRowId());
    }

    QString names(int swimmerKey)
    {
        return db()
            .scalar(QStringLiteral("SELECT Frname || '|' || Lname FROM Swimmer WHERE "
                                   "SwimmerKey = ?"),
                { swimmerKey })
            .toString();
    }

    // An entry with the given points and one Results row per (race type, scratched) pair.
    int addEntry(int swimmerKey, float points, const std::vector<std::pair<int, bool>> &swims)
    {
        db().exec(
            QStringLiteral("INSERT INTO Entry (SwimmerKey, EventKey, Points) VALUES (?, ?, ?)"),
            { swimmerKey, eventKey, points });
        const int entryKey = int(db().lastInsertRowId());
        for (const auto &[raceType, scratched] : swims)
            db().exec(QStringLiteral(
                          "INSERT INTO Results (Entrykey, raceType, Scratch) VALUES (?, ?, ?)"),
                { entryKey, raceType, scratched });
        return entryKey;
    }

    float points(int entryKey)
    {
        return db()
            .scalar(QStringLiteral("SELECT Points FROM Entry WHERE Entrykey = ?"), { entryKey })
            .toFloat();
    }

    int club = 0;
    int eventKey = 0;
};

} // namespace

// Names typed in capitals are put in mixed case, relay teams' included; names already in
// mixed case are the user's spelling and stay.
TEST_F(MeetMaintenanceTest, NamesInCapitalsBecomeMixedCase)
{
    const struct
    {
        const char *first;
        const char *last;
        bool relayTeam;
        const char *expected;
    } cases[] = {
        { "ANN", "MCDONALD", false, "Ann|McDonald" },
        { "PAT", "O'NEIL", false, "Pat|O'Neil" },
        { "MARY ANN", "SMITH-JONES", false, "Mary ann|Smith-Jones" },
        { "Lee", "MacKay", false, "Lee|MacKay" },
        { "JO", "van der berg", false, "Jo|van der berg" },
        { "NORTH SHORE", "A", true, "North shore|A" },
        { "", "HARPER", false, "|Harper" },
    };
    QList<int> keys;
    for (const auto &c : cases)
        keys << addSwimmer(QString::fromUtf8(c.first), QString::fromUtf8(c.last), c.relayTeam);

    ScriptedPrompter prompter;
    EXPECT_EQ(MeetMaintenance::convertNamesToMixedCase(db(), prompter), 6);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].expected);
        EXPECT_EQ(names(keys[int(i)]), QString::fromUtf8(cases[i].expected));
    }
    EXPECT_EQ(prompter.statusTexts, (QStringList { "Converting names", "Done converting" }));
    EXPECT_EQ(prompter.status2, "Done converting");
    EXPECT_EQ(prompter.maxBusyDepth, 1);
    EXPECT_EQ(prompter.busyDepth, 0);

    // A second run finds nothing left to change.
    EXPECT_EQ(MeetMaintenance::convertNamesToMixedCase(db(), prompter), 0);
}

// The points of an entry go to 0 when it has a Results row (a scratched one for the second
// command): a scratched prelim counts even when the entry's final is not scratched, and an
// entry that was never swum keeps its points.
TEST_F(MeetMaintenanceTest, ZeroPointsOverEntriesWithResultsRows)
{
    eventKey = addEvent(1, true);
    const int swimmer = addSwimmer(QStringLiteral("Ann"), QStringLiteral("Harper"));
    const struct
    {
        const char *what;
        std::vector<std::pair<int, bool>> swims;
        float afterScratchedOnly;
        float afterAll;
    } cases[] = {
        { "prelim scratched, final not", { { racetype::Prelim, true }, { racetype::Final, false } },
            0, 0 },
        { "final scratched", { { racetype::Prelim, false }, { racetype::Final, true } }, 0, 0 },
        { "swum, nothing scratched", { { racetype::Prelim, false }, { racetype::Final, false } }, 9,
            0 },
        { "timed final swum", { { racetype::TimedFinal, false } }, 9, 0 },
        { "no Results row", {}, 9, 9 },
    };
    QList<int> entries;
    for (const auto &c : cases)
        entries << addEntry(swimmer, 9, c.swims);

    MeetMaintenance::zeroScratchedPoints(db());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(points(entries[int(i)]), cases[i].afterScratchedOnly);
    }
    MeetMaintenance::zeroAllPoints(db());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(points(entries[int(i)]), cases[i].afterAll);
    }
}
