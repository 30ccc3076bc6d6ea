// A championship meet whose every key lies above 40,000: past the 16-bit range that event and
// result keys once travelled in. Every event is seeded, results and a final are stored, and the
// query family, the per-event cursor, the heat sheet and the scoreboard file must each hand back
// the keys of the rows they stand for.

#include "Scenario.h"

#include "entries/RESULTS.h"
#include "foundation/VbText.h"
#include "meet/SwimEvent.h"
#include "platform/printer/Printers.h"
#include "print/clsPrinters.h"
#include "support/MeetFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

using namespace Scenario;

namespace {

constexpr int KeysAbove = 40000;
constexpr int Lanes = 8;

// The rows a swim joins, read straight from the tables.
struct SwimRow
{
    int entryKey = 0;
    int swimmerKey = 0;
    int teamKey = 0;
    int eventKey = 0;
    int raceType = 0;
    QList<int> seedKeys;
};

QMap<int, SwimRow> swimsOf(Database &db, int eventKey)
{
    QMap<int, SwimRow> out;
    auto stmt = db.prepareFresh(QStringLiteral(
        "SELECT Results.ResultKey, Entry.Entrykey, Swimmer.SwimmerKey, Swimmer.TeamKey, "
        "Entry.EventKey, Results.raceType, Seeding.SeedKey "
        "FROM ((Results INNER JOIN Entry ON Entry.Entrykey = Results.Entrykey) "
        "INNER JOIN Swimmer ON Swimmer.SwimmerKey = Entry.SwimmerKey) "
        "LEFT JOIN Seeding ON Seeding.ResultKey = Results.ResultKey "
        "WHERE Entry.EventKey = ? ORDER BY Results.ResultKey, Seeding.SeedKey"));
    stmt->bindAll({ eventKey });
    while (stmt->step()) {
        SwimRow &row = out[stmt->intValue(0)];
        row.entryKey = stmt->intValue(1);
        row.swimmerKey = stmt->intValue(2);
        row.teamKey = stmt->intValue(3);
        row.eventKey = stmt->intValue(4);
        row.raceType = stmt->intValue(5);
        if (!stmt->isNull(6))
            row.seedKeys << stmt->intValue(6);
    }
    return out;
}

// Walks a query of the family: every key it carries must be above the 16-bit range and name
// the rows the swim really joins. Returns the result keys in the query's order.
QList<int> walkChecked(Recordset rs, const QMap<int, SwimRow> &swims, const char *query)
{
    SCOPED_TRACE(query);
    QList<int> keys;
    for (; !rs.eof(); rs.moveNext()) {
        const int resultKey = rs.getInt(QStringLiteral("ResultKey"));
        keys << resultKey;
        EXPECT_GT(resultKey, KeysAbove);
        const auto swim = swims.find(resultKey);
        if (swim == swims.end()) {
            ADD_FAILURE() << "result key " << resultKey << " is no swim of the event";
            continue;
        }
        EXPECT_EQ(rs.getInt(QStringLiteral("Entrykey")), swim->entryKey) << resultKey;
        EXPECT_EQ(rs.getInt(QStringLiteral("SwimmerKey")), swim->swimmerKey) << resultKey;
        EXPECT_EQ(rs.getInt(QStringLiteral("TeamKey")), swim->teamKey) << resultKey;
        if (rs.hasField(QStringLiteral("EventKey"))) {
            EXPECT_EQ(rs.getInt(QStringLiteral("EventKey")), swim->eventKey) << resultKey;
        }
        if (rs.hasField(QStringLiteral("SeedKey"))) {
            EXPECT_EQ(QList<int> { rs.getInt(QStringLiteral("SeedKey")) }, swim->seedKeys)
                << resultKey;
        }
    }
    return keys;
}

QSet<int> asSet(const QList<int> &keys)
{
    return QSet<int>(keys.begin(), keys.end());
}

class ChampionshipKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Championship.sqlite"));
        db = MeetFixture::createMeet(path);
        // The meet's settings (lanes, scoreboard folder) live beside it.
        SetupData setup;
        ASSERT_TRUE(setup.setDataPath(path));
        ASSERT_TRUE(SetupData().setLanes(Lanes));
        MeetFixture::Options options = MeetFixture::championship();
        options.keysAbove = KeysAbove;
        meet = MeetFixture::build(*db, options);

        auto recorder = std::make_unique<RecordingPrinter>();
        paper = recorder.get();
        std::vector<std::unique_ptr<PrinterSurface>> list;
        list.push_back(std::move(recorder));
        Printers::install(std::move(list), 0);
    }
    void TearDown() override { Printers::reset(); }

    QSet<int> firstSwims(int eventKey, const QString &condition = QString())
    {
        return asSet(intColumn(*db,
            QStringLiteral("SELECT Results.ResultKey FROM Results INNER JOIN Entry ON "
                           "Entry.Entrykey = Results.Entrykey INNER JOIN Swimmer ON "
                           "Swimmer.SwimmerKey = Entry.SwimmerKey WHERE Entry.EventKey = ? AND "
                           "Results.raceType IN (1, 2) ")
                + condition,
            { eventKey }));
    }

    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    MeetFixture::Contents meet;
    RecordingPrinter *paper = nullptr;
};

} // namespace

TEST_F(ChampionshipKeys, EveryKeyRoundTripsThroughSeedingQueriesCursorsAndFiles)
{
    ASSERT_FALSE(meet.eventKeys.isEmpty());
    for (const QList<int> *keys : { &meet.clubKeys, &meet.swimmerKeys, &meet.eventKeys,
             &meet.resultKeys, &meet.relayTeamKeys }) {
        ASSERT_FALSE(keys->isEmpty());
        ASSERT_GT(*std::min_element(keys->begin(), keys->end()), KeysAbove);
    }

    Seeding seeding;
    seeding.setDB(*db);
    Events events;
    events.setDB(*db);
    events.openTable();
    for (int event : meet.eventKeys)
        seedLikeTheSeedCommand(seeding, events, event);
    for (int event : meet.eventKeys)
        EXPECT_EQ(seatingFaults(*db, event, Lanes), QStringList()) << event;
    ASSERT_GT(count(*db, QStringLiteral("SELECT MIN(SeedKey) FROM Seeding")), KeysAbove);

    // A timed final, a prelim event with finals, a relay, the diving event and the last event.
    ASSERT_FALSE(meet.finalsEventKeys.isEmpty());
    ASSERT_FALSE(meet.relayEventKeys.isEmpty());
    ASSERT_FALSE(meet.divingEventKeys.isEmpty());
    const int finalsEvent = meet.finalsEventKeys.first();
    const QList<int> chosen = { meet.eventKeys.first(), finalsEvent, meet.relayEventKeys.first(),
        meet.divingEventKeys.first(), meet.eventKeys.last() };

    // Times typed in for every seeded first swim of the chosen events, as the results entry
    // stores them.
    for (int event : chosen) {
        db->exec(
            QStringLiteral("UPDATE Results SET Result = 25 + (ResultKey % 50) * 1.5, Backup = 0 "
                           "WHERE raceType IN (1, 2) AND Scratch = 0 AND Entrykey IN "
                           "(SELECT Entrykey FROM Entry WHERE EventKey = ?)"),
            { event });
    }

    RESULTS results;
    results.setDB(*db);
    for (int event : chosen) {
        SCOPED_TRACE(event);
        const QMap<int, SwimRow> swims = swimsOf(*db, event);
        const QSet<int> unscratched = firstSwims(event, QStringLiteral("AND Results.Scratch = 0"));
        ASSERT_FALSE(unscratched.isEmpty());

        EXPECT_EQ(
            asSet(walkChecked(results.getEntryOrder(event), swims, "getEntryOrder")), unscratched);
        EXPECT_EQ(asSet(walkChecked(results.seededPrelimRows(event), swims, "seededPrelimRows")),
            firstSwims(event, QStringLiteral("AND Results.Scratch = 0 AND Entry.SeedCourse = 1")));
        EXPECT_EQ(asSet(walkChecked(results.getBonusEntries(event), swims, "getBonusEntries")),
            firstSwims(event, QStringLiteral("AND Entry.Bonus <> 0")));
        EXPECT_EQ(asSet(walkChecked(results.getPrelimTF(event), swims, "getPrelimTF"))
                + asSet(walkChecked(
                    results.getNonConformPrelimTF(event), swims, "getNonConformPrelimTF")),
            firstSwims(event,
                QStringLiteral("AND Entry.Bonus = 0 AND NOT (Results.Scratch <> 0 "
                               "AND Entry.SeedCourse = 1)")));
        EXPECT_EQ(asSet(walkChecked(results.getPrelimResults(event), swims, "getPrelimResults")),
            unscratched);
        if (event != finalsEvent) {
            EXPECT_EQ(
                asSet(walkChecked(results.getResults(event), swims, "getResults")), unscratched);
        }

        // The per-event cursor in its seeding, entry and result modes.
        SwimEvent cursor;
        cursor.setDB(*db);
        const EventSeating seating = seatingOf(*db, event);
        // Mode 0 lists entries (scratched ones too) and carries no result key.
        QSet<int> enteredSwimmers;
        for (const SwimRow &swim : swims)
            enteredSwimmers << swim.swimmerKey;
        for (int mode : { SwimEvent::ESeeding(), SwimEvent::EPrelim(), SwimEvent::EResults() }) {
            SCOPED_TRACE(mode);
            cursor.getEvent(event, mode);
            QSet<int> walked;
            QSet<int> swimmers;
            for (; !cursor.eof(); cursor.moveNext()) {
                EXPECT_EQ(cursor.getEventNumber(), event);
                swimmers << cursor.getSwimmerKey();
                if (mode == SwimEvent::EPrelim())
                    continue;
                const int resultKey = cursor.getResultKey();
                walked << resultKey;
                ASSERT_TRUE(swims.contains(resultKey)) << resultKey;
                EXPECT_EQ(cursor.getSwimmerKey(), swims.value(resultKey).swimmerKey);
                if (mode == SwimEvent::ESeeding()) {
                    ASSERT_EQ(seating.value(resultKey).size(), 1) << resultKey;
                    EXPECT_EQ(cursor.getHeat(), seating.value(resultKey).first().heat);
                    EXPECT_EQ(cursor.getLane(), seating.value(resultKey).first().lane);
                }
            }
            if (mode == SwimEvent::EPrelim()) {
                EXPECT_EQ(swimmers, enteredSwimmers);
            } else {
                EXPECT_EQ(walked, unscratched);
            }
        }

        // The heat sheet names the event by its key.
        paper->clear();
        clsPrinters printer;
        seeding.printSeeding(event, printer);
        const QStringList texts = printedTexts(*paper);
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_TRUE(texts.first().startsWith(QStringLiteral("Event ") + Str(event) + " -- "))
            << texts.first();

        // The scoreboard file carries the whole key in its name and its first line.
        const QString file = dir.filePath(Seeding::scoreboardFileName(event));
        EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("E%1.scb").arg(event));
        ASSERT_TRUE(seeding.writeSeedFile(event, file));
        const QList<QByteArray> lines = scoreboardLines(file);
        EXPECT_TRUE(lines.first().startsWith(QByteArray::number(event) + ' '));
        EXPECT_EQ(lines.size(), expectedScoreboardLines(*db, event));
    }

    // A final of the eight fastest prelim swims, with rows and seeding made as the finals
    // seeding makes them: new result keys past the 16-bit range, found again by every query of
    // the finals.
    QList<int> finalKeys;
    {
        Recordset prelims = results.getPrelimResults(finalsEvent);
        const QMap<int, SwimRow> swims = swimsOf(*db, finalsEvent);
        for (int lane = 1; lane <= Lanes && !prelims.eof(); ++lane, prelims.moveNext()) {
            const int entryKey = swims.value(prelims.getInt(QStringLiteral("ResultKey"))).entryKey;
            const int finalKey
                = results.addRecord(3, entryKey, prelims.getSingle(QStringLiteral("Result")), 1);
            ASSERT_GT(finalKey, KeysAbove);
            seeding.addSeed(finalKey, 1, lane);
            finalKeys << finalKey;
        }
    }
    ASSERT_EQ(finalKeys.size(), Lanes);
    const QMap<int, SwimRow> swims = swimsOf(*db, finalsEvent);
    EXPECT_EQ(asSet(walkChecked(results.getFinalsSeeding(finalsEvent), swims, "getFinalsSeeding")),
        asSet(finalKeys));
    EXPECT_EQ(asSet(walkChecked(
                  results.getResultsAndPrelims(finalsEvent), swims, "getResultsAndPrelims")),
        asSet(finalKeys));
    {
        SwimEvent cursor;
        cursor.setDB(*db);
        cursor.getEvent(finalsEvent, SwimEvent::FSeeding());
        QList<int> walked;
        for (; !cursor.eof(); cursor.moveNext()) {
            walked << cursor.getResultKey();
            EXPECT_EQ(cursor.getHeat(), 1);
            EXPECT_EQ(cursor.getLane(), finalKeys.indexOf(cursor.getResultKey()) + 1);
        }
        EXPECT_EQ(asSet(walked), asSet(finalKeys));
    }
    db->exec(QStringLiteral("UPDATE Results SET Result = 24 + ResultKey % 7 WHERE raceType = 3"));
    EXPECT_EQ(
        asSet(walkChecked(results.getSwimmersInFinals(finalsEvent), swims, "getSwimmersInFinals")),
        asSet(finalKeys));
    Recordset finals = results.getFinalsAndPrelims(finalsEvent);
    EXPECT_EQ(asSet(walkChecked(finals, swims, "getFinalsAndPrelims")), asSet(finalKeys));
    for (finals.moveFirst(); !finals.eof(); finals.moveNext()) {
        const int prelimKey = finals.getInt(QStringLiteral("Prelims.ResultKey"));
        EXPECT_GT(prelimKey, KeysAbove);
        EXPECT_EQ(swims.value(prelimKey).entryKey, finals.getInt(QStringLiteral("Entrykey")));
        EXPECT_EQ(swims.value(prelimKey).raceType, 2);
    }
}
