/*
 * Exercises the RESULTS query methods against a small meet built in the test database. SetUp adds
 * one club; enter() creates a swimmer, an entry and its first swim with seed, heat, lane, result
 * and the bonus, scratch and DQ flags; later() adds a further swim for that entry, seeds it into a
 * heat and lane, and writes its result. entryOf links each first swim to its entry, so enter()
 * must run before later() is called on its key. Each test reads back the ResultKeys a query gives
 * through keysOf and compares them with one exact list, which checks the order as well as the
 * membership. A last test builds a meet whose keys start above 40,000 through MeetFixture and
 * checks that the queries and the swimmer and entry helpers keep those keys whole.
 */
#include "support/TestMeetDb.h"

#include "entries/Entry.h"
#include "entries/RESULTS.h"
#include "entries/Swimmer.h"
#include "entries/Swimmers.h"
#include "entries/team.h"
#include "seeding/Seeding.h"

#include <functional>

namespace {

// Birthday given to every swimmer these tests add; the swimmer tests treat this date as the zero
// date that means no birthday.
const QDate NoBirthday(1899, 12, 30);

// Reads one integer column, ResultKey unless another field is named, from every row left in the
// cursor, keeping row order. An empty cursor gives an empty list.
QList<int> keysOf(Recordset rs, const char *field = "ResultKey")
{
    QList<int> keys;
    for (; !rs.eof(); rs.moveNext())
        keys << rs.getInt(QString::fromLatin1(field));
    return keys;
}

// One event with prelims and finals in a yards meet, with the seven kinds of entry every
// list must tell apart, seeded and swum; plus a timed-final event with a swim-off and a
// diving event. Each query must give exactly these rows in this order.
class ResultsQueriesTest : public TestMeetDb
{
protected:
    void SetUp() override
    {
        // The base fixture runs first so that db() is ready before the club and the helper objects
        // are pointed at it.
        TestMeetDb::SetUp();
        team clubs;
        clubs.setDB(db());
        // Key of the club that every swimmer made by kid() belongs to.
        club = clubs.AddTeam(QStringLiteral("AAA"), QStringLiteral("Alpha"), {}, {});
        swimmers.setDB(db());
        entries.setDB(db());
        results.setDB(db());
        seeding.setDB(db());
    }
    // Adds a new girl aged 12 with last name `last` to the fixture's club and returns her
    // SwimmerKey. Each call makes a fresh swimmer, so no two entries in a test share one.
    int kid(const QString &last)
    {
        QString sex = QStringLiteral("F");
        return swimmers.AddSwimmer(QStringLiteral("Kid"), {}, last, {}, 12, NoBirthday, sex, {},
            club, { .attached = true });
    }
    // An entry with its first swim seeded and swum.
    int enter(int event, const QString &name, float seed, int course, int heat, int lane,
        float result, bool bonus = false, bool scratch = false, bool dq = false)
    {
        // AddSwimmer returns the ResultKey of the entry's first swim, and lastEntryKey() gives the
        // Entry row it made. Storing the pair in entryOf is what lets later() attach further swims
        // to this entry.
        const int rk = entries.AddSwimmer(kid(name), event, course, seed, heat, lane);
        entryOf[rk] = entries.lastEntryKey();
        // Bonus, and then the swim's Result, Scratch and DQ, are written with plain SQL after the
        // entry exists, because the AddSwimmer call takes none of them.
        db().exec(QStringLiteral("UPDATE Entry SET Bonus = ? WHERE Entrykey = ?"),
            { bonus, entries.lastEntryKey() });
        db().exec(QStringLiteral("UPDATE Results SET Result = ?, Scratch = ?, DQ = ? "
                                 "WHERE ResultKey = ?"),
            { result, scratch, dq, rk });
        return rk;
    }
    // A later swim of the entry of first swim `first`.
    int later(int first, int race, int heat, int lane, float result, bool scratch = false)
    {
        // The later swim's prelim seed is the first swim's stored result, read back from the
        // table; for example, later(normal, 3, ...) seeds the final with normal's 61.0.
        const float prelim
            = db().scalar(
                      QStringLiteral("SELECT Result FROM Results WHERE ResultKey = ?"), { first })
                  .toFloat();
        // addRecord takes race type, entry key, prelim seed and course, in the order
        // ResultsTableTest reads them back. The new row starts with a Result of 0, so a later swim
        // given 0.0, like fAlternate, stays unswum.
        const int rk = results.addRecord(race, entryOf.value(first), prelim, 1);
        // The heat and lane go into Seeding before the result is written.
        seeding.addSeed(rk, heat, lane);
        db().exec(QStringLiteral("UPDATE Results SET Result = ?, Scratch = ? WHERE ResultKey = ?"),
            { result, scratch, rk });
        return rk;
    }

    Swimmers swimmers;
    Entry entries;
    RESULTS results;
    Seeding seeding;
    // Maps a first swim's ResultKey to its EntryKey and is filled only by enter(). For a key
    // enter() never returned, value() gives 0.
    QHash<int, int> entryOf;
    int club = 0;
};

TEST_F(ResultsQueriesTest, EveryQueryGivesItsRowsInItsOrder)
{
    const int ev = addEvent(1, true);
    // The seven entries cover a plain swim, a scratch, a bonus entry, an entry seeded in course 2,
    // a DQ, an entry with the no-time code as both seed and result, and one swum in heat 2.
    const int normal = enter(ev, QStringLiteral("Normal"), 60.0f, 1, 1, 3, 61.0f);
    const int scratched
        = enter(ev, QStringLiteral("Scratched"), 58.0f, 1, 1, 4, 10000.0f, false, true);
    const int bonus = enter(ev, QStringLiteral("Bonus"), 62.0f, 1, 1, 5, 63.0f, true);
    const int other = enter(ev, QStringLiteral("Other"), 55.0f, 2, 1, 2, 59.0f);
    const int dq = enter(ev, QStringLiteral("Dq"), 64.0f, 1, 1, 6, 60.0f, false, false, true);
    const int nt = enter(ev, QStringLiteral("Nt"), 10000.0f, 1, 1, 1, 10000.0f);
    const int alternate = enter(ev, QStringLiteral("Alternate"), 65.0f, 1, 2, 3, 64.0f);
    // Race 3 swims are added for normal, bonus, other and alternate, and a race 6 swim only for
    // normal. fBonus is scratched, and fAlternate keeps its zero result in lane 11.
    const int fNormal = later(normal, 3, 1, 4, 60.5f);
    const int fBonus = later(bonus, 3, 1, 5, 62.8f, true); // scratched from the final
    const int fOther = later(other, 3, 1, 3, 58.9f);
    const int fAlternate = later(alternate, 3, 1, 11, 0.0f);
    const int sNormal = later(normal, 6, 1, 4, 60.7f);

    // By these expectations, the prelim lists drop the scratched entry, getPrelimTF also drops the
    // bonus and course-2 entries, and getPrelimResults drops the no-time entry and puts the DQ
    // last. getResults and the finals lists leave out both the scratched fBonus and the unswum
    // fAlternate. getResultsAndPrelims keeps fAlternate, and getFinalsSeeding lists every final
    // swim, ending with the scratched one.
    const struct
    {
        const char *query;
        std::function<Recordset()> open;
        QList<int> expected;
    } cases[] = {
        { "getEntryOrder", [&] { return results.getEntryOrder(ev); },
            { other, normal, bonus, dq, alternate, nt } },
        { "getPrelimTF", [&] { return results.getPrelimTF(ev); }, { normal, dq, alternate, nt } },
        { "getNonConformPrelimTF", [&] { return results.getNonConformPrelimTF(ev); }, { other } },
        { "getBonusEntries", [&] { return results.getBonusEntries(ev); }, { bonus } },
        { "seededPrelimRows", [&] { return results.seededPrelimRows(ev); },
            { nt, normal, bonus, dq, alternate } },
        { "getPrelimResults", [&] { return results.getPrelimResults(ev); },
            { other, normal, bonus, alternate, dq } },
        { "getResults", [&] { return results.getResults(ev); }, { fOther, fNormal } },
        { "getFinalsAndPrelims", [&] { return results.getFinalsAndPrelims(ev); },
            { fOther, fNormal } },
        { "getSwimmersInFinals", [&] { return results.getSwimmersInFinals(ev); },
            { fOther, fNormal } },
        { "getResultsAndPrelims", [&] { return results.getResultsAndPrelims(ev); },
            { fOther, fNormal, fAlternate } },
        { "getSemisAndPrelims", [&] { return results.getSemisAndPrelims(ev); }, { sNormal } },
        { "getFinalsSeeding", [&] { return results.getFinalsSeeding(ev); },
            { fOther, fNormal, fAlternate, fBonus } },
        { "getSemiSeeding", [&] { return results.getSemiSeeding(ev); }, { sNormal } },
    };
    for (const auto &c : cases) {
        // The trace labels each failure with the query's name, so a failure in one case still
        // shows which list went wrong.
        SCOPED_TRACE(c.query);
        EXPECT_EQ(keysOf(c.open()), c.expected);
    }
    (void)scratched;

    // The earlier swim rides along under its own name.
    Recordset finals = results.getFinalsAndPrelims(ev);
    // The first row is the course-2 swimmer's final. Its joined prelim columns come under the
    // "Prelims." prefix, with 59.0, while the bare Result is the final's 58.9.
    ASSERT_FALSE(finals.eof());
    EXPECT_EQ(finals.getInt(QStringLiteral("Prelims.ResultKey")), other);
    EXPECT_FLOAT_EQ(finals.getSingle(QStringLiteral("Prelims.Result")), 59.0f);
    EXPECT_FLOAT_EQ(finals.getSingle(QStringLiteral("Result")), 58.9f);
    Recordset program = results.getResultsAndPrelims(ev);
    ASSERT_FALSE(program.eof());
    // In getResultsAndPrelims the bare Result is the earlier swim's 59.0, not the final's 58.9.
    EXPECT_FLOAT_EQ(program.getSingle(QStringLiteral("Result")), 59.0f);
    EXPECT_EQ(program.getInt(QStringLiteral("Lane")), 3);
}

TEST_F(ResultsQueriesTest, TimedFinalAndDivingEvents)
{
    // Timed-final event: B has the no-time result, C is DQ'd and E is scratched.
    const int tf = addEvent(1, false);
    const int a = enter(tf, QStringLiteral("A"), 30.0f, 1, 1, 3, 31.0f);
    const int b = enter(tf, QStringLiteral("B"), 29.0f, 1, 1, 4, 10000.0f);
    const int c = enter(tf, QStringLiteral("C"), 31.0f, 1, 1, 5, 30.5f, false, false, true);
    enter(tf, QStringLiteral("E"), 28.0f, 1, 1, 6, 29.0f, false, true);
    // Race 4 swim for A's entry, listed first in the results ahead of A's own 31.0.
    const int swimOff = later(a, 4, 1, 4, 30.9f);
    // Without finals the results list every unscratched swim, swim-offs and NT included.
    EXPECT_EQ(keysOf(results.getResults(tf)), (QList<int> { swimOff, a, b, c }));
    // The prelim results keep only the swims with a result, and the DQ'd C at 30.5 comes after A
    // at 31.0.
    EXPECT_EQ(keysOf(results.getPrelimResults(tf)), (QList<int> { a, c }));

    const int diving = addEvent(8, false);
    const int x = enter(diving, QStringLiteral("X"), 250.0f, 1, 1, 3, 310.0f);
    const int y = enter(diving, QStringLiteral("Y"), 300.0f, 1, 1, 4, 320.0f);
    const int z = enter(diving, QStringLiteral("Z"), 280.0f, 1, 1, 5, 290.0f);
    // Listed by seed from the highest: Y 300, Z 280, X 250. The results below run by score
    // instead: Y 320, X 310, Z 290.
    EXPECT_EQ(keysOf(results.getPrelimTF(diving)), (QList<int> { y, z, x }));
    EXPECT_EQ(keysOf(results.getResults(diving)), (QList<int> { y, x, z }));
    EXPECT_EQ(keysOf(results.getPrelimResults(diving)), (QList<int> { y, x, z }));
    // The entry order never reverses for diving.
    EXPECT_EQ(keysOf(results.getEntryOrder(diving)), (QList<int> { x, z, y }));
}

// A diving final or semifinal is listed as it is placed: the highest prelim score first.
TEST_F(ResultsQueriesTest, DivingRoundSeedingListsTheHighestPrelimScoreFirst)
{
    const int diving = addEvent(8, true);
    const int low = enter(diving, QStringLiteral("L"), 250.0f, 1, 1, 3, 280.0f);
    const int high = enter(diving, QStringLiteral("H"), 300.0f, 1, 1, 4, 320.0f);
    // The round swims all carry a zero result, so only the prelim scores (H 320, L 280) can order
    // them.
    const int lowFinal = later(low, 3, 1, 3, 0);
    const int highFinal = later(high, 3, 1, 4, 0);
    const int lowSemi = later(low, 6, 1, 3, 0);
    const int highSemi = later(high, 6, 1, 4, 0);
    EXPECT_EQ(keysOf(results.getFinalsSeeding(diving)), (QList<int> { highFinal, lowFinal }));
    EXPECT_EQ(keysOf(results.getSemiSeeding(diving)), (QList<int> { highSemi, lowSemi }));
}

// A diving list runs from the highest score down; a diver without a seed score or a result
// (the no-time code) comes after every scored diver, not before them as a plain descending
// order of the code would put them.
TEST_F(ResultsQueriesTest, DiversWithoutAScoreComeLast)
{
    const int diving = addEvent(8, false);
    // N has the no-time code as both seed and result.
    const int noScore = enter(diving, QStringLiteral("N"), 10000.0f, 1, 1, 2, 10000.0f);
    const int low = enter(diving, QStringLiteral("L"), 250.0f, 1, 1, 3, 280.0f);
    const int high = enter(diving, QStringLiteral("H"), 300.0f, 1, 1, 4, 320.0f);
    EXPECT_EQ(keysOf(results.getPrelimTF(diving)), (QList<int> { high, low, noScore }));
    EXPECT_EQ(keysOf(results.getResults(diving)), (QList<int> { high, low, noScore }));
    // The prelim results drop N, who has no score.
    EXPECT_EQ(keysOf(results.getPrelimResults(diving)), (QList<int> { high, low }));
}

// A diving psych sheet is one list of seed scores from the highest down: the divers seeded in
// another course and the bonus divers, printed after the others, run the same way.
TEST_F(ResultsQueriesTest, EveryPartOfADivingPsychSheetRunsFromTheHighestSeed)
{
    const int diving = addEvent(8, false);
    // Entries in course 2 and bonus entries are left unseeded (heat 0, lane 0) and unswum; only
    // the seed orders them.
    const int otherLow = enter(diving, QStringLiteral("Ol"), 250.0f, 2, 0, 0, 10000.0f);
    const int otherNone = enter(diving, QStringLiteral("On"), 10000.0f, 2, 0, 0, 10000.0f);
    const int otherHigh = enter(diving, QStringLiteral("Oh"), 300.0f, 2, 0, 0, 10000.0f);
    const int bonusLow = enter(diving, QStringLiteral("Bl"), 250.0f, 1, 0, 0, 10000.0f, true);
    const int bonusNone = enter(diving, QStringLiteral("Bn"), 10000.0f, 1, 0, 0, 10000.0f, true);
    const int bonusHigh = enter(diving, QStringLiteral("Bh"), 300.0f, 1, 0, 0, 10000.0f, true);
    EXPECT_EQ(keysOf(results.getNonConformPrelimTF(diving)),
        (QList<int> { otherHigh, otherLow, otherNone }));
    EXPECT_EQ(
        keysOf(results.getBonusEntries(diving)), (QList<int> { bonusHigh, bonusLow, bonusNone }));
}

// The results of a diving final, as printed, run from the highest score down like every
// other diving list.
TEST_F(ResultsQueriesTest, DivingFinalResultsRunFromTheHighestScore)
{
    const int diving = addEvent(8, true);
    const int lowPrelim = enter(diving, QStringLiteral("L"), 250.0f, 1, 1, 3, 260.0f);
    const int highPrelim = enter(diving, QStringLiteral("H"), 300.0f, 1, 1, 4, 310.0f);
    const int low = later(lowPrelim, 3, 1, 3, 270.0f);
    const int high = later(highPrelim, 3, 1, 4, 320.0f);
    // A third diver whose final result stays 0.0. By the expected lists, it comes after both
    // scored finals.
    const int noShow
        = later(enter(diving, QStringLiteral("N"), 200.0f, 1, 1, 5, 240.0f), 3, 1, 5, 0.0f);
    EXPECT_EQ(keysOf(results.getFinalsAndPrelims(diving)), (QList<int> { high, low, noShow }));
    EXPECT_EQ(keysOf(results.getResults(diving)), (QList<int> { high, low, noShow }));
}

// What the seven-entry event does not reach: the psych sheet's lists by course, bonus and
// scratch, and a final seeded from a timed-final swim, which has no prelim to pair with.
TEST_F(ResultsQueriesTest, PsychSheetListsAndAFinalWithoutPrelim)
{
    const int ev = addEvent(1, false);
    // Unlike the prelim lists, the course-2 list still shows this entry even though it is
    // scratched.
    const int otherScratched
        = enter(ev, QStringLiteral("Os"), 50.0f, 2, 0, 0, 10000.0f, false, true);
    const int bonusOther = enter(ev, QStringLiteral("Bo"), 51.0f, 3, 0, 0, 10000.0f, true);
    const int bonusScratched
        = enter(ev, QStringLiteral("Bs"), 52.0f, 1, 0, 0, 10000.0f, true, true);
    const int plain = enter(ev, QStringLiteral("Pl"), 53.0f, 1, 1, 4, 52.5f);
    EXPECT_EQ(keysOf(results.getNonConformPrelimTF(ev)), QList<int> { otherScratched });
    // The bonus list keeps the scratched bonus entry. The entry order below keeps only the
    // unscratched bonus entry from course 3, beside the plain entry.
    EXPECT_EQ(keysOf(results.getBonusEntries(ev)), (QList<int> { bonusOther, bonusScratched }));
    EXPECT_EQ(keysOf(results.getPrelimTF(ev)), QList<int> { plain });
    EXPECT_EQ(keysOf(results.getEntryOrder(ev)), (QList<int> { bonusOther, plain }));

    const int final = later(plain, 3, 1, 4, 52.0f);
    EXPECT_TRUE(results.getFinalsAndPrelims(ev).eof());
    // The other two finals lists still show the final seeded from a timed-final swim.
    EXPECT_EQ(keysOf(results.getSwimmersInFinals(ev)), QList<int> { final });
    EXPECT_EQ(keysOf(results.getResultsAndPrelims(ev)), QList<int> { final });
}

// Where Results is joined twice, a flag written through the cursor belongs to the later swim
// the row stands for; the earlier swim's row stays as it was, and its fields, which the row
// only shows beside the later swim's, cannot be written through it.
TEST_F(ResultsQueriesTest, WritingThroughAQueryWithTwoSwimsChangesTheLaterSwim)
{
    const int ev = addEvent(1, true);
    const int prelim = enter(ev, QStringLiteral("Normal"), 60.0f, 1, 1, 3, 61.0f);
    const int final = later(prelim, 3, 1, 4, 60.5f);
    // Reads any named Results column of one swim as a bool; `time` below reads its Result.
    auto flag = [&](const char *field, int resultKey) {
        return db()
            .scalar(QStringLiteral("SELECT %1 FROM Results WHERE ResultKey = ?")
                        .arg(QString::fromLatin1(field)),
                { resultKey })
            .toBool();
    };
    auto time = [&](int resultKey) {
        return db()
            .scalar(QStringLiteral("SELECT Result FROM Results WHERE ResultKey = ?"), { resultKey })
            .toFloat();
    };
    // Each case names the flag written through the cursor and a field that belongs to the earlier
    // swim. For getResultsAndPrelims that field is the bare Result, which holds the prelim's time.
    const struct
    {
        const char *query;
        std::function<Recordset()> open;
        const char *field;
        const char *earlierField;
    } cases[] = {
        { "getFinalsAndPrelims", [&] { return results.getFinalsAndPrelims(ev); }, "DQ",
            "Prelims.Result" },
        { "getResultsAndPrelims", [&] { return results.getResultsAndPrelims(ev); }, "Scratch",
            "Result" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query);
        // Clears DQ and Scratch on every row so that each case starts from the same state and the
        // flag checks see only this case's write.
        db().exec(QStringLiteral("UPDATE Results SET DQ = 0, Scratch = 0"));
        Recordset rs = c.open();
        ASSERT_FALSE(rs.eof());
        rs.edit();
        rs.setValue(QString::fromLatin1(c.field), true);
        rs.update();
        EXPECT_TRUE(flag(c.field, final));
        EXPECT_FALSE(flag(c.field, prelim));

        db().exec(QStringLiteral("UPDATE Results SET DQ = 0, Scratch = 0"));
        Recordset again = c.open();
        ASSERT_FALSE(again.eof());
        again.edit();
        // Writing the earlier swim's field must raise DbError. cancelUpdate then drops the pending
        // edit, and both stored times are checked to be unchanged.
        EXPECT_THROW(
            {
                again.setValue(QString::fromLatin1(c.earlierField), 1.0f);
                again.update();
            },
            DbError);
        again.cancelUpdate();
        EXPECT_FLOAT_EQ(time(prelim), 61.0f);
        EXPECT_FLOAT_EQ(time(final), 60.5f);
    }
}

TEST_F(ResultsQueriesTest, RulebookOrder)
{
    const int boys = addEvent(1, false, QStringLiteral("M"), false, 50, 12);
    const int girlsDive = addEvent(8, false, QStringLiteral("F"), false, 1, 12);
    const int girls100 = addEvent(1, false, QStringLiteral("F"), false, 100, 12);
    const int girls50 = addEvent(1, false, QStringLiteral("F"), false, 50, 12);
    const int mixed = addEvent(6, false, QStringLiteral("N"), false, 200, 10);
    const int young = addEvent(2, false, QStringLiteral("F"), false, 50, 10);
    const int trial = addEvent(1, false, QStringLiteral("F"), true, 50, 10);
    // The call with false leaves out the single event created with the fourth argument true and
    // gives the rest in a fixed order that differs from the order they were added; the call with
    // true gives only that event.
    EXPECT_EQ(results.getRulebookOrder(false),
        (QList<int> { young, girls50, girls100, girlsDive, boys, mixed }));
    EXPECT_EQ(results.getRulebookOrder(true), QList<int> { trial });
}

TEST_F(ResultsQueriesTest, EmptyEventGivesEmptyCursors)
{
    // An event with no entries gives a cursor that is already at eof for each of these queries.
    const int ev = addEvent(1, true);
    EXPECT_TRUE(results.getEntryOrder(ev).eof());
    EXPECT_TRUE(results.getResults(ev).eof());
    EXPECT_TRUE(results.getFinalsSeeding(ev).eof());
}

// Keys past 16 bits: a meet whose key sequences start above 40,000 loads and queries with
// every key intact.
TEST(ResultsQueriesBigKeys, KeysAbove40000)
{
    // The meet file lives in a temporary directory that lasts for the whole test.
    QTemporaryDir dir;
    auto db = MeetFixture::createMeet(dir.filePath(QStringLiteral("big.sqlite")));
    MeetFixture::Options options;
    // Every key sequence of the built meet starts above 40,000. Some events get finals and one is
    // a diving event, so several race types are present.
    options.keysAbove = 40000;
    options.finalsEvery = 2;
    options.divingEvents = 1;
    const MeetFixture::Contents meet = MeetFixture::build(*db, options);
    ASSERT_FALSE(meet.eventKeys.isEmpty());
    for (const QList<int> *keys : { &meet.clubKeys, &meet.swimmerKeys, &meet.eventKeys,
             &meet.relayTeamKeys, &meet.resultKeys }) {
        ASSERT_FALSE(keys->isEmpty());
        // Each of the five key lists must be non-empty, and its smallest key must be above 40,000.
        EXPECT_GT(*std::min_element(keys->begin(), keys->end()), 40000);
    }

    RESULTS results;
    results.setDB(*db);
    int listed = 0;
    for (int ev : meet.eventKeys) {
        SCOPED_TRACE(ev);
        const QList<int> rows = keysOf(results.getEntryOrder(ev));
        // The entry order must give as many rows as there are unscratched Results rows joined to
        // an entry of this event.
        const int expected = db->scalar(QStringLiteral("SELECT COUNT(*) FROM Entry JOIN Results ON "
                                                       "Entry.Entrykey = Results.Entrykey WHERE "
                                                       "EventKey = ? AND Scratch = 0"),
                                   { ev })
                                 .toInt();
        EXPECT_EQ(rows.size(), expected);
        for (int key : rows)
            EXPECT_GT(key, 40000);
        // Reads EventKey instead of ResultKey through keysOf's field argument, checking that every
        // prelim row belongs to the event asked for.
        for (int key : keysOf(results.getPrelimTF(ev), "EventKey"))
            EXPECT_EQ(key, ev);
        listed += rows.size();
    }
    EXPECT_GT(listed, 0);

    team clubs;
    clubs.setDB(*db);
    EXPECT_EQ(clubs.getTeamKey(QStringLiteral("c001")), meet.clubKeys.first());
    Swimmer swimmer;
    swimmer.setDB(*db);
    swimmer.setSwimmerKey(meet.swimmerKeys.last());
    Swimmers swimmers;
    swimmers.setDB(*db);
    // findSwimmer is given the swimmer's nickname, last name and stored TeamKey, and must return
    // the same big SwimmerKey.
    EXPECT_EQ(swimmers.findSwimmer(swimmer.Nickname(), swimmer.LastName(),
                  db->scalar(QStringLiteral("SELECT TeamKey FROM Swimmer WHERE "
                                            "SwimmerKey = ?"),
                        { meet.swimmerKeys.last() })
                      .toInt()),
        meet.swimmerKeys.last());
    EXPECT_FALSE(swimmer.getEntries().eof());

    // Deleting an entry with big keys leaves nothing behind.
    Entry entries;
    entries.setDB(*db);
    // Takes the event of the swimmer's first entry. After deleteEntry, no Seeding row may still
    // point at a Results row that was removed.
    Recordset first = swimmer.getEntries();
    const int event = first.getInt(QStringLiteral("EventKey"));
    entries.deleteEntry(meet.swimmerKeys.last(), event);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Seeding WHERE ResultKey NOT IN "
                                        "(SELECT ResultKey FROM Results)"))
                  .toInt(),
        0);
}

} // namespace
