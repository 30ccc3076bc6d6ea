// A championship meet whose every key lies above 40,000: past the 16-bit range that event and
// result keys once travelled in. Every event is seeded, results and a final are stored, and the
// query family, the per-event cursor and the scoreboard file must each hand back the keys of the
// rows they stand for, and the heat sheet must still find its event.

#include "Scenario.h"

#include "entries/Entry.h"
#include "entries/RESULTS.h"
#include "foundation/VbText.h"
#include "foundation/racetype.h"
#include "meet/Sessions.h"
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
        for (SwimEvent::Mode mode :
            { SwimEvent::ESeeding, SwimEvent::EPrelim, SwimEvent::EResults }) {
            SCOPED_TRACE(mode);
            cursor.getEvent(event, mode);
            QSet<int> walked;
            QSet<int> swimmers;
            for (; !cursor.eof(); cursor.moveNext()) {
                EXPECT_EQ(cursor.getEventNumber(), event);
                swimmers << cursor.getSwimmerKey();
                if (mode == SwimEvent::EPrelim)
                    continue;
                const int resultKey = cursor.getResultKey();
                walked << resultKey;
                ASSERT_TRUE(swims.contains(resultKey)) << resultKey;
                EXPECT_EQ(cursor.getSwimmerKey(), swims.value(resultKey).swimmerKey);
                if (mode == SwimEvent::ESeeding) {
                    ASSERT_EQ(seating.value(resultKey).size(), 1) << resultKey;
                    EXPECT_EQ(cursor.getHeat(), seating.value(resultKey).first().heat);
                    EXPECT_EQ(cursor.getLane(), seating.value(resultKey).first().lane);
                }
            }
            if (mode == SwimEvent::EPrelim) {
                EXPECT_EQ(swimmers, enteredSwimmers);
            } else {
                EXPECT_EQ(walked, unscratched);
            }
        }

        // The heat sheet names the event by its number, whatever its key.
        paper->clear();
        clsPrinters printer;
        seeding.printSeeding(event, printer);
        const QStringList texts = printedTexts(*paper);
        ASSERT_FALSE(texts.isEmpty());
        const QString number
            = db->scalar("SELECT EventNumber FROM Events WHERE EventKey = ?", { event }).toString();
        EXPECT_TRUE(texts.first().startsWith(QStringLiteral("Event  ") + number + " -- "))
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
            const int finalKey = results.addRecord(
                racetype::Final, entryKey, prelims.getSingle(QStringLiteral("Result")), 1);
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
        cursor.getEvent(finalsEvent, SwimEvent::FSeeding);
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

namespace {

// "Frname Lname" of each swim, keyed by result key.
QMap<int, QString> namesOf(Database &db, int eventKey)
{
    QMap<int, QString> out;
    auto stmt = db.prepareFresh(QStringLiteral(
        "SELECT Results.ResultKey, Swimmer.Frname || ' ' || Swimmer.Lname FROM (Results "
        "INNER JOIN Entry ON Entry.Entrykey = Results.Entrykey) INNER JOIN Swimmer ON "
        "Swimmer.SwimmerKey = Entry.SwimmerKey WHERE Entry.EventKey = ?"));
    stmt->bindAll({ eventKey });
    while (stmt->step())
        out.insert(stmt->intValue(0), stmt->textValue(1));
    return out;
}

// Texts drawn outside the printable area (11440 x 15040 twips on the recording printer).
QStringList offThePage(const RecordingPrinter::Page &page)
{
    QStringList out;
    for (const RecordingPrinter::Text &t : page.texts) {
        if (!t.text.isEmpty()
            && (t.x < 0 || t.y < 0 || t.x + t.width > 11440.0 + 0.5 || t.y > 15040.0))
            out << QStringLiteral("%1 at %2,%3").arg(t.text).arg(t.x).arg(t.y);
    }
    return out;
}

} // namespace

// The heat sheet and the timer sheets of every event of the championship, long events running
// over several pages and columns: each swimmer seeded in the event is printed once on the heat
// sheet, and on the timer sheet page of his or her lane with the heat; nothing is drawn off the
// page.
TEST_F(ChampionshipKeys, EverySheetOfEveryEventListsItsSwimmersOnThePage)
{
    // An open 50 free for every girl of the meet: a heat sheet of many pages.
    {
        Events open;
        open.setDB(*db);
        open.openTable();
        open.AddNew();
        open.setEventNumber(QStringLiteral("200"));
        open.setStrokeKey(1);
        open.setDistance(50);
        open.setMinage(0);
        open.setMaxage(99);
        open.setSex(QStringLiteral("F"));
        open.setSeedCourseKey(1);
        open.setFinal(false);
        open.setScoring(true);
        open.setTimeTrial(false);
        open.update();
        const int openEvent = open.eventkey();
        meet.eventKeys << openEvent;
        Entry entries;
        entries.setDB(*db);
        Transaction tx(*db);
        const QList<int> girls = intColumn(*db,
            QStringLiteral("SELECT SwimmerKey FROM Swimmer WHERE Sex = 'F' AND "
                           "RelayTeam = 0 ORDER BY SwimmerKey"));
        for (int i = 0; i < girls.size(); ++i) {
            entries.AddSwimmer(girls.at(i), openEvent, 1 + i % 3,
                i % 17 == 0 ? 10000.0f : MeetFixture::packTime(26.0 + (i * 37 % 500) / 50.0), 0, 0);
        }
        tx.commit();
    }

    Seeding seeding;
    seeding.setDB(*db);
    Events events;
    events.setDB(*db);
    events.openTable();
    int longest = 0;
    size_t mostPages = 0;
    for (int event : meet.eventKeys) {
        SCOPED_TRACE(event);
        seedLikeTheSeedCommand(seeding, events, event);
        const QString number
            = db->scalar("SELECT EventNumber FROM Events WHERE EventKey = ?", { event }).toString();
        const EventSeating seating = seatingOf(*db, event);
        const QMap<int, QString> names = namesOf(*db, event);
        longest = std::max(longest, int(seating.size()));

        paper->clear();
        clsPrinters printer;
        seeding.printSeeding(event, printer);
        ASSERT_EQ(paper->documents().size(), 1u);
        mostPages = std::max(mostPages, paper->documents().front().pages.size());
        QMap<QString, int> printed;
        for (const RecordingPrinter::Page &page : paper->documents().front().pages) {
            EXPECT_EQ(offThePage(page), QStringList());
            for (const RecordingPrinter::Text &t : page.texts)
                ++printed[t.text];
        }
        QMap<QString, int> expected;
        for (auto it = seating.begin(); it != seating.end(); ++it)
            ++expected[names.value(it.key())];
        for (auto it = expected.begin(); it != expected.end(); ++it)
            EXPECT_EQ(printed.value(it.key()), it.value()) << it.key();

        // Timer sheets: each lane starts a page with its title, and a long event runs on over
        // more pages; a swimmer with a seed time above 0 is on the pages of his or her lane,
        // as "heat name".
        paper->clear();
        seeding.printTimers(event, Seeding::TimerRound::FirstSwims, printer);
        ASSERT_EQ(paper->documents().size(), 1u);
        QList<QMap<QString, int>> lanes; // texts of each lane's pages, in page order
        for (const RecordingPrinter::Page &page : paper->documents().front().pages) {
            EXPECT_EQ(offThePage(page), QStringList());
            const QString title = QStringLiteral("Lane ") + Str(int(lanes.size()) + 1)
                + QStringLiteral(" -- Event  ") + number + QStringLiteral(" -- ");
            if (!page.texts.empty()
                && page.texts.end()
                    != std::find_if(page.texts.begin(), page.texts.end(),
                        [&](const RecordingPrinter::Text &t) { return t.text.startsWith(title); }))
                lanes.append(QMap<QString, int>());
            ASSERT_FALSE(lanes.isEmpty()) << "a timer sheet page before the first lane's title";
            for (const RecordingPrinter::Text &t : page.texts)
                ++lanes.last()[t.text];
        }
        ASSERT_EQ(lanes.size(), Lanes);
        QMap<int, float> seedTimes;
        {
            auto stmt = db->prepareFresh(
                QStringLiteral("SELECT Results.ResultKey, Entry.SeedTime FROM Results INNER JOIN "
                               "Entry ON Entry.Entrykey = Results.Entrykey WHERE "
                               "Entry.EventKey = ?"));
            stmt->bindAll({ event });
            while (stmt->step())
                seedTimes.insert(stmt->intValue(0), float(stmt->doubleValue(1)));
        }
        for (int lane = 1; lane <= Lanes; ++lane) {
            SCOPED_TRACE(lane);
            QMap<QString, int> wanted;
            for (auto it = seating.begin(); it != seating.end(); ++it) {
                const Seat seat = it->first();
                if (seat.lane == lane && seedTimes.value(it.key()) > 0)
                    ++wanted[Str(seat.heat) + QLatin1Char(' ') + names.value(it.key())];
            }
            for (auto it = wanted.begin(); it != wanted.end(); ++it)
                EXPECT_EQ(lanes.at(lane - 1).value(it.key()), it.value()) << it.key();
        }
    }
    EXPECT_GT(longest, 500);
    EXPECT_GT(mostPages, 4);
}

// The seed dialog's way to the events: sessions listed from their table, the events of the
// chosen session from Events.getSession, every one seeded ("Entire session"). With session
// and event keys past 40,000 each list holds exactly the events linked to its session.
TEST_F(ChampionshipKeys, EntireSessionsFromTheSessionListsSeedEveryEvent)
{
    Sessions sessions;
    sessions.setDB(*db);
    const int half = int(meet.eventKeys.size()) / 2;
    QMap<int, QSet<int>> linked;
    for (const QString &name :
        { QStringLiteral("Saturday morning"), QStringLiteral("Saturday afternoon") }) {
        const int session = sessions.add(name, 0, QString(), 1);
        ASSERT_GT(session, KeysAbove);
        const QList<int> part
            = linked.isEmpty() ? meet.eventKeys.mid(0, half) : meet.eventKeys.mid(half);
        for (int event : part) {
            sessions.addEventToSession(event, session);
            linked[session] << event;
        }
    }

    // The dialog's lists.
    Sessions listed;
    listed.setDB(*db);
    listed.openTable();
    QList<int> sessionKeys;
    for (; listed.hasMoreElements(); listed.nextSession())
        sessionKeys << listed.sessionKey();
    ASSERT_EQ(asSet(sessionKeys), QSet<int>(linked.keyBegin(), linked.keyEnd()));

    Seeding seeding;
    seeding.setDB(*db);
    Events events;
    events.setDB(*db);
    for (int session : sessionKeys) {
        SCOPED_TRACE(session);
        events.openTable();
        events.getSession(session, racetype::TimedFinal);
        QList<int> eventList;
        for (; !events.eof(); events.moveNext()) {
            eventList << events.eventkey();
            EXPECT_FALSE(events.getShortEventString().isEmpty());
        }
        EXPECT_EQ(asSet(eventList), linked.value(session));
        EXPECT_EQ(eventList.size(), linked.value(session).size()) << "an event listed twice";
        for (int event : eventList) {
            seedLikeTheSeedCommand(seeding, events, event);
            EXPECT_EQ(seatingFaults(*db, event, Lanes), QStringList()) << event;
        }
    }
}
