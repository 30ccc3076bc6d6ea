#include "PlacingFixture.h"
#include "meet/FinalSeats.h"

#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "platform/profile/IniFile.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "scoring/EventPlacing.h"
#include "scoring/KeptPlaces.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>

#include <sqlite3.h>

#include <functional>
#include <map>

namespace {

// The ways an event is placed: Scoring::doScoring with and without points, and the place and
// score window at one and at two levels.
enum class Way { DoScoring, PrelimsWithoutScore, PlaceAndScoreWindow, WindowTwoLevels };

// One way of placing, with the score level, the kind of event and the cuts it places under.
struct WayCase
{
    const char *name;
    const char *level;
    int stroke;
    bool final;
    Way way = Way::DoScoring;
    float fastCut = 0;
    float slowCut = 0;
};

const WayCase EveryWay[] = {
    { "single level", "Single", 1, false },
    { "two levels", "TwoLevel", 1, false, Way::DoScoring, 0, 200 },
    { "three levels", "ThreeLevel", 1, false, Way::DoScoring, 40, 200 },
    { "final heats", "Single", 1, true },
    { "prelims of an event with finals", "Single", 1, true, Way::PrelimsWithoutScore },
    { "diving", "Single", 8, false },
    { "diving final", "Single", 8, true },
    { "relay", "Single", 6, false },
    { "relay final", "Single", 6, true },
    { "place and score window", "TwoFlights", 1, false, Way::PlaceAndScoreWindow },
    { "place and score window, finals", "TwoFlights", 1, true, Way::PlaceAndScoreWindow },
    { "place and score window, two levels", "TwoFlights", 1, false, Way::WindowTwoLevels, 0, 200 },
};

class PlacingTest : public PlacingFixture
{
protected:
    void placeBy(Way way, int eventKey, EventPlacing &window)
    {
        switch (way) {
        case Way::DoScoring:
            scoring.doScoring(eventKey, true);
            break;
        case Way::PrelimsWithoutScore:
            scoring.doScoring(eventKey, false);
            break;
        case Way::PlaceAndScoreWindow:
            window.placeSingle(eventKey);
            break;
        case Way::WindowTwoLevels:
            window.placeTwoLevel(eventKey, EventPlacing::Basis::Seed);
            break;
        }
    }
};

// The worked cases of one event placed at the single level (list 20, 17, ... 11).
TEST_F(PlacingTest, SingleLevelCases)
{
    struct Case
    {
        const char *name;
        std::vector<Swim> swims;
        std::vector<float> expected;
        int maxInd = 0;
        const char *level = "Single";
        bool doScore = true;
    };
    const std::vector<Case> cases = {
        { "eight swims score the list in time order",
            { { "A", 60 }, { "B", 61 }, { "C", 62 }, { "A", 63 }, { "B", 64 }, { "C", 65 },
                { "A", 66 }, { "B", 67 } },
            { 20, 17, 16, 15, 14, 13, 12, 11 } },
        { "team maximum passes the third swim of A",
            { { "A", 60 }, { "A", 61 }, { "A", 62 }, { "B", 63 } }, { 20, 17, 0, 16 }, 2 },
        { "one team only: no maximum", { { "A", 60 }, { "A", 61 }, { "A", 62 } }, { 20, 17, 16 },
            2 },
        { "a team with only DQ swims counts for the maximum",
            { { "A", 60 }, { "A", 61 }, { "A", 62 }, { "B", 59, true } }, { 20, 17, 0, 0 }, 2 },
        { "tie for second shares", { { "A", 60 }, { "B", 61 }, { "C", 61 }, { "A", 62 } },
            { 20, 16.5f, 16.5f, 15 } },
        { "three-way tie at places 6 to 8",
            { { "A", 60 }, { "B", 61 }, { "C", 62 }, { "A", 63 }, { "B", 64 }, { "C", 65 },
                { "A", 65 }, { "B", 65 } },
            { 20, 17, 16, 15, 14, 12, 12, 12 } },
        { "a swim over the maximum tied with a scorer shares half",
            { { "A", 60 }, { "A", 61 }, { "B", 61 } }, { 20, 8.5f, 8.5f }, 1 },
        { "fastest swim DQ: the next earns first place",
            { { "A", 59, true }, { "B", 60 }, { "C", 61 } }, { 0, 20, 17 } },
        { "NT swims take no place and do not share",
            { { "A", 60 }, { "B", NT }, { "C", NT }, { "D", 61 } }, { 20, 0, 0, 17 } },
        { "a swim not swum yet (0) takes no place", { { "A", 0 }, { "B", 60 }, { "C", 61 } },
            { 0, 20, 17 } },
        { "a DQ with the last scorer's time shares nothing",
            { { "A", 60 }, { "B", 61 }, { "C", 61, true } }, { 20, 17, 0 } },
        { "doScore false gives nobody points", { { "A", 60 }, { "B", 61 } }, { 0, 0 }, 0, "Single",
            false },
        { "codes that differ in letter case are two teams",
            { { "ABC", 60 }, { "abc", 61 }, { "ABC", 62 } }, { 20, 17, 0 }, 1 },
        { "a negative maximum scores nobody", { { "A", 60 }, { "B", 61 } }, { 0, 0 }, -1 },
        { "exhibition, scratched and unseeded swims are left out",
            { { "A", 60, false, 1, 1, 0, false, true }, { "B", 61, false, 1, 1, 0, true },
                { "C", 62, false, 1, 0 }, { "D", 63 } },
            { 0, 0, 0, 20 } },
        { "a swim-off leaves the tie for second shared",
            { { "A", 60 }, { "B", 61, false, 1, 1, 0, false, false, true, 30.5f },
                { "C", 61, false, 1, 1, 0, false, false, true, 30.2f }, { "D", 62 } },
            { 20, 16.5f, 16.5f, 15 } },
        { "a disqualified swim-off leaves the tie too",
            { { "A", 60 }, { "B", 61, false, 1, 1, 0, false, false, true, 30.0f, true },
                { "C", 61, false, 1, 1, 0, false, false, true, 30.5f } },
            { 20, 16.5f, 16.5f } },
        { "a swim-off without times leaves the tie",
            { { "A", 60 }, { "B", 61, false, 1, 1, 0, false, false, true, NT },
                { "C", 61, false, 1, 1, 0, false, false, true, NT } },
            { 20, 16.5f, 16.5f } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetupData setup;
        setup.setMaxIndScore(c.maxInd);
        setup.putScoreLevel(QString::fromLatin1(c.level));
        const int ev = addEvent();
        std::vector<int> entries;
        for (const Swim &s : c.swims)
            entries.push_back(swim(ev, s));
        scoring.doScoring(ev, c.doScore);
        EXPECT_EQ(pointsOf(entries), c.expected);
    }
}

// Every way of placing stores the place it gives each swim in Results.Place and clears the
// place of every swim of the same round that it leaves unplaced: each swim holds a stale
// place 9 before. The places are those the printouts show: a disqualified swim, one not swum
// yet, a scratched swim and an alternate (final lane 11) take none and use up no number. Two
// swims tied for second share it, though a swim-off was swum between them. The slower final heat
// (heat 1 of two, six lanes) places from 7 on, after the lanes of the faster one, though that one
// has a disqualified swim; a diving final is one list.
TEST_F(PlacingTest, PlacesAreStoredAndClearedAtEveryLevel)
{
    EventPlacing window;
    window.setDB(*db, scoring);
    SetupData().setFinalheats(2);
    for (const WayCase &c : EveryWay) {
        SCOPED_TRACE(c.name);
        SetupData().putScoreLevel(QLatin1String(c.level));
        const int ev = addEvent(c.stroke, c.final, c.fastCut, c.slowCut);
        const bool diving = c.stroke == 8;
        const bool finals = c.final && c.way != Way::PrelimsWithoutScore;
        const int raceType = finals ? 3 : (c.final ? 2 : 1);
        // A diver's score ranks the other way round.
        auto result = [diving](float time) { return diving && time > 0 ? 400 - time : time; };
        struct Row
        {
            const char *name;
            Swim swim;
            int lane;
            int firstSwims;
            int finalHeats;
            int divingFinal;
        };
        auto tied = [&](const char *team, float swimOff) {
            return Swim { team, result(55), false, raceType, 2, 100, false, false, true,
                result(swimOff) };
        };
        std::vector<Row> rows = {
            { "swim-off loser", tied("G", 31), 1, 2, 2, 2 },
            { "second", tied("B", 30), 2, 2, 2, 2 },
            { "disqualified", { "C", result(45), true, raceType, 2, 100 }, 3, 0, 0, 0 },
            { "not swum", { "D", 0, false, raceType, 2, 100 }, 4, 0, 0, 0 },
            { "winner", { "A", result(50), false, raceType, 2, 100 }, 5, 1, 1, 1 },
            { "scratched", { "E", result(50), false, raceType, 2, 100, true }, 6, 0, 0, 0 },
            { "slower final's winner", { "H", result(60), false, raceType, 1, 100 }, 1, 4, 7, 4 },
        };
        if (finals)
            rows.push_back({ "alternate", { "F", 0, false, raceType, 2, 100 }, 11, 0, 0, 0 });
        std::vector<int> swims;
        for (const Row &r : rows) {
            swim(ev, r.swim, r.lane);
            swims.push_back(lastResult);
        }
        db->exec(QStringLiteral("UPDATE Results SET Place = 9 WHERE Entrykey IN (SELECT Entrykey "
                                "FROM Entry WHERE EventKey = ?) AND raceType <> 4"),
            { ev });
        placeBy(c.way, ev, window);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(rows[i].name);
            const Row &r = rows[i];
            EXPECT_EQ(db->scalar(QStringLiteral("SELECT Place FROM Results WHERE ResultKey = ?"),
                            { swims[i] })
                          .toInt(),
                !finals ? r.firstSwims : (diving ? r.divingFinal : r.finalHeats));
        }
    }
}

// Every way of placing writes only the entries' points and the swims' places that change
// (each change is one row): placing an unchanged event again writes no row at all, and
// after a time changes only the rows it moves are written, leaving the event as a placing
// from cleared points and places leaves it. Before the first placing a disqualified and a
// scratched swim hold stale points and places.
TEST_F(PlacingTest, PlacingWritesOnlyWhatChanges)
{
    EventPlacing window;
    window.setDB(*db, scoring);
    SetupData().setFinalheats(1);
    for (const WayCase &c : EveryWay) {
        SCOPED_TRACE(c.name);
        SetupData().putScoreLevel(QLatin1String(c.level));
        // Recorded as the type the meet's places are made at, as a change of type in the
        // place-and-score window records it: the placings below write the event's rows alone.
        scoring.recordPlaceType(Scoring::meetPlaceType());
        const int ev = addEvent(c.stroke, c.final, c.fastCut, c.slowCut);
        const bool diving = c.stroke == 8;
        const int raceType = c.final && c.way != Way::PrelimsWithoutScore ? 3 : (c.final ? 2 : 1);
        // A diver's score ranks the other way round.
        auto result = [diving](float time) { return diving && time > 0 ? 400 - time : time; };
        // Each swim, and whether it holds stale points and a stale place.
        const std::vector<std::pair<Swim, bool>> swims = {
            { { "A", result(50), false, raceType, 1, 100 }, false },
            { { "B", result(55), false, raceType, 1, 100 }, false },
            { { "C", result(55), false, raceType, 1, 100 }, false },
            { { "D", result(45), true, raceType, 1, 100 }, true },
            { { "E", 0, false, raceType, 1, 100 }, false },
            { { "F", result(40), false, raceType, 1, 100, true }, true },
            { { "G", result(65), false, raceType, 1, 100 }, false },
        };
        int lane = 0;
        int tied = 0;
        for (const auto &[s, stale] : swims) {
            const int entry = swim(ev, s, ++lane);
            if (stale) {
                db->exec(
                    QStringLiteral("UPDATE Entry SET Points = 9 WHERE Entrykey = ?"), { entry });
                db->exec(QStringLiteral("UPDATE Results SET Place = 9 WHERE ResultKey = ?"),
                    { lastResult });
            }
            if (s.team == QLatin1String("C"))
                tied = lastResult;
        }

        // The event's points by entry ({0, key}) and places by swim ({1, key}).
        using State = std::map<std::pair<int, int>, double>;
        auto state = [&] {
            State out;
            Statement &q = db->prepare(QStringLiteral(
                "SELECT Entry.Entrykey, Entry.Points, Results.ResultKey, Results.Place "
                "FROM Entry INNER JOIN Results ON Results.Entrykey = Entry.Entrykey "
                "WHERE Entry.EventKey = ?"));
            q.bind(1, ev);
            while (q.step()) {
                out[{ 0, q.intValue(0) }] = q.doubleValue(1);
                out[{ 1, q.intValue(2) }] = q.intValue(3);
            }
            q.reset();
            return out;
        };
        auto changedRows = [](const State &before, const State &after) {
            int n = 0;
            for (const auto &[key, value] : after)
                n += before.at(key) != value ? 1 : 0;
            return n;
        };
        // Places the event; returns the rows written and checks that each was a change.
        auto place = [&] {
            const State before = state();
            const int changes = sqlite3_total_changes(db->handle());
            placeBy(c.way, ev, window);
            const int written = sqlite3_total_changes(db->handle()) - changes;
            EXPECT_EQ(written, changedRows(before, state()));
            return written;
        };

        EXPECT_GT(place(), 0);
        EXPECT_EQ(place(), 0) << "an unchanged event placed again";

        // The tie of B and C is broken: C drops one place.
        db->exec(QStringLiteral("UPDATE Results SET Result = ? WHERE ResultKey = ?"),
            { result(56), tied });
        const int written = place();
        EXPECT_GT(written, 0);
        EXPECT_LE(written, 3) << "only B's and C's rows move";
        const State placed = state();
        // The prelims of an event with finals leave every entry's points alone (the final's).
        if (c.way != Way::PrelimsWithoutScore)
            db->exec(QStringLiteral("UPDATE Entry SET Points = 0 WHERE EventKey = ?"), { ev });
        db->exec(QStringLiteral("UPDATE Results SET Place = 0 WHERE Entrykey IN (SELECT Entrykey "
                                "FROM Entry WHERE EventKey = ?)"),
            { ev });
        place();
        EXPECT_EQ(state(), placed) << "the same as a placing from cleared points and places";
    }
}

// Two flights (or a level text the program does not know) places nothing of its own: its lists
// print the single level's places, and the points stored go with them, whatever an earlier
// type of places left.
TEST_F(PlacingTest, LevelsThatPlaceNothingStoreTheSingleLevelsPoints)
{
    for (const char *level : { "TwoFlights", "SINGLE", "Whatever" }) {
        SCOPED_TRACE(level);
        SetupData().putScoreLevel(QString::fromLatin1(level));
        const int ev = addEvent();
        const int a = swim(ev, { "A", 60 });
        const int b = swim(ev, { "B", 59 });
        db->exec(QStringLiteral("UPDATE Entry SET Points = 7 WHERE Entrykey = ?"), { a });
        scoring.doScoring(ev, true);
        EXPECT_EQ(pointsOf({ a, b }), (std::vector<float> { 17, 20 }));
        scoring.placeRound(ev, 1);
        EXPECT_EQ(pointsOf({ a, b }), (std::vector<float> { 17, 20 }));
    }
}

TEST_F(PlacingTest, TwoLevelsSplitAtTheSlowCut)
{
    SetupData().putScoreLevel(QStringLiteral("TwoLevel"));
    const int ev = addEvent(1, false, 0, 110.00f);
    const int fastWinner = swim(ev, { "A", 70, false, 1, 1, 109.99f });
    const int fastSecond = swim(ev, { "B", 71, false, 1, 1, 100.0f });
    const int slowWinner = swim(ev, { "C", 72, false, 1, 1, 110.00f });
    const int slowSecond = swim(ev, { "D", 73, false, 1, 1, NT });
    scoring.doScoring(ev, true);
    EXPECT_EQ(pointsOf({ fastWinner, fastSecond, slowWinner, slowSecond }),
        (std::vector<float> { 20, 17, 20, 17 }));
    ASSERT_EQ(scoring.openGroups().size(), 2u);
    EXPECT_EQ(scoring.openGroups()[0].size(), 2u);
}

// Placing by result times, a result exactly at a cut is in the slower group, at the slow cut of
// two levels and at both cuts of three, whichever command places the event.
TEST_F(PlacingTest, AResultAtACutIsInTheSlowerGroup)
{
    EventPlacing window;
    window.setDB(*db, scoring);
    SetupData().putScoreBase(QStringLiteral("Results"));
    const auto restore = qScopeGuard([] {
        SetupData().putScoreBase(QStringLiteral("Seed"));
        SetupData().putScoreLevel(QStringLiteral("Single"));
    });
    const struct
    {
        const char *level;
        float fastCut;
        float slowCut;
        std::vector<std::pair<float, std::size_t>> resultAndGroup;
    } cases[] = {
        { "TwoLevel", 0, 30, { { 29.99f, 0 }, { 30.0f, 1 }, { 30.01f, 1 } } },
        { "ThreeLevel", 30, 32,
            { { 29.99f, 0 }, { 30.0f, 1 }, { 31.0f, 1 }, { 32.0f, 2 }, { 32.01f, 2 } } },
    };
    for (const auto &c : cases) {
        for (const bool inWindow : { false, true }) {
            SCOPED_TRACE(std::string(c.level) + (inWindow ? ", place-and-score window" : ""));
            SetupData().putScoreLevel(QLatin1String(c.level));
            const int ev = addEvent(1, false, c.fastCut, c.slowCut);
            std::vector<int> entries;
            for (const auto &[result, group] : c.resultAndGroup)
                entries.push_back(swim(ev, { "A", result, false, 1, 1, 40.0f }));
            if (!inWindow)
                scoring.doScoring(ev, true);
            else if (c.fastCut > 0)
                window.placeThreeLevel(ev, EventPlacing::Basis::Results);
            else
                window.placeTwoLevel(ev, EventPlacing::Basis::Results);
            std::vector<std::size_t> groups;
            for (const int entry : entries) {
                std::size_t found = 99;
                for (std::size_t g = 0; g < scoring.openGroups().size(); ++g)
                    for (const Scoring::PlaceRow &r : scoring.openGroups()[g])
                        if (r.entryKey == entry)
                            found = g;
                groups.push_back(found);
            }
            std::vector<std::size_t> expected;
            for (const auto &[result, group] : c.resultAndGroup)
                expected.push_back(group);
            EXPECT_EQ(groups, expected);
        }
    }
}

TEST_F(PlacingTest, ThreeLevelsAndFirstSwimsOnly)
{
    SetupData().putScoreLevel(QStringLiteral("ThreeLevel"));
    const int ev = addEvent(1, false, 100.00f, 120.00f);
    const int fast = swim(ev, { "A", 70, false, 1, 1, 99.99f });
    const int middle = swim(ev, { "B", 75, false, 1, 1, 100.00f });
    const int middle2 = swim(ev, { "C", 74, false, 2, 1, 120.00f });
    const int slow = swim(ev, { "D", 80, false, 1, 1, 130 });
    const int slowNoTime = swim(ev, { "E", NT, false, 1, 1, 125 });
    // A final of the fast entry, faster than its first swim: it must not take a place too.
    addSwim(fast, { "A", 50, false, 3, 1 });
    // A swim-off of the middle entry, faster than the other middle swim.
    addSwim(middle, { "B", 60, false, 4, 1 });
    scoring.doScoring(ev, true);
    EXPECT_EQ(pointsOf({ fast, middle, middle2, slow, slowNoTime }),
        (std::vector<float> { 20, 17, 20, 20, 0 }));
}

// The place and score window splits at the cuts by seed time as Save times does, seeds on a
// cut included (one exactly at the fast cut is in the middle group), and stores the same
// places and points; without the level's cuts both place one group.
TEST_F(PlacingTest, TheWindowPlacesTheLevelsAsSaveTimesDoes)
{
    EventPlacing window;
    window.setDB(*db, scoring);
    const struct
    {
        const char *level;
        float fastCut;
        float slowCut;
        std::function<void(int eventKey)> placeInWindow;
        bool counts = true; // whether the event counts for the team scores
    } cases[] = {
        { "TwoLevel", 0, 110,
            [&](int ev) { window.placeTwoLevel(ev, EventPlacing::Basis::Seed); } },
        { "ThreeLevel", 100, 120,
            [&](int ev) { window.placeThreeLevel(ev, EventPlacing::Basis::Seed); } },
        { "ThreeLevel", 0, 120,
            [&](int ev) { window.placeThreeLevel(ev, EventPlacing::Basis::Seed); } },
        // A timed final that does not count for the team scores earns nothing as one group,
        // and its groups score at two levels, whichever command places it.
        { "Single", 0, 0, [&](int ev) { window.placeSingle(ev); }, false },
        { "TwoLevel", 0, 110, [&](int ev) { window.placeTwoLevel(ev, EventPlacing::Basis::Seed); },
            false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + std::to_string(c.fastCut)
            + (c.counts ? "" : ", not counting"));
        SetupData().putScoreLevel(QLatin1String(c.level));
        const int ev = addEvent(1, false, c.fastCut, c.slowCut, c.counts);
        std::vector<int> entries;
        for (const auto &[seed, time] : { std::pair { 99.99f, 75.0f }, { 100.0f, 70.0f },
                 { 110.0f, 71.0f }, { 120.0f, 72.0f }, { 130.0f, 73.0f } })
            entries.push_back(swim(ev, { "A", time, false, 1, 1, seed }));
        auto stored = [&] {
            std::vector<float> out = pointsOf(entries);
            for (int e : entries)
                out.push_back(
                    float(db->scalar(QStringLiteral("SELECT Place FROM Results WHERE Entrykey = ?"),
                                { e })
                              .toInt()));
            return out;
        };
        // As Save times places a timed final: scored when it counts.
        scoring.doScoring(ev, c.counts);
        const std::vector<float> bySaveTimes = stored();
        db->exec(QStringLiteral("UPDATE Results SET Place = 99"));
        db->exec(QStringLiteral("UPDATE Entry SET Points = 99"));
        c.placeInWindow(ev);
        EXPECT_EQ(stored(), bySaveTimes);
    }
}

// At two and three levels a group of final swims keeps its finals in order: every swim of the
// faster final (heat 2) places ahead of every swim of the slower one, then by time, and equal
// results tie only within one final. A diving final is one list by score. Save times stores
// the places and points, and the lists show the same places (placesToStore).
TEST_F(PlacingTest, AGroupOfFinalsKeepsItsFinalsInOrder)
{
    struct Final
    {
        int heat;
        float result;
        bool dq = false;
    };
    struct Case
    {
        const char *name;
        const char *level;
        int stroke;
        std::vector<Final> swims;
        std::vector<int> places;
        std::vector<float> points;
    };
    const Case cases[] = {
        { "a faster time in the slower final", "TwoLevel", 1,
            { { 2, 59.40f }, { 2, 58.00f }, { 1, 59.00f }, { 1, 61.00f } }, { 2, 1, 3, 4 },
            { 17, 20, 16, 15 } },
        { "three levels", "ThreeLevel", 1, { { 1, 58.00f }, { 2, 59.40f } }, { 2, 1 }, { 17, 20 } },
        { "equal times in two finals do not tie", "TwoLevel", 1, { { 2, 60 }, { 1, 60 } }, { 1, 2 },
            { 20, 17 } },
        { "equal times in one final tie", "TwoLevel", 1, { { 2, 60 }, { 2, 60 }, { 1, 59 } },
            { 1, 1, 3 }, { 18.5f, 18.5f, 16 } },
        { "a disqualified swim of the faster final", "TwoLevel", 1,
            { { 2, 58, true }, { 2, 60 }, { 1, 59 } }, { 0, 1, 2 }, { 0, 20, 17 } },
        { "a diving final by score alone", "TwoLevel", 8, { { 2, 250 }, { 1, 300 } }, { 2, 1 },
            { 17, 20 } },
    };
    SetupData setup;
    setup.setLanes(4);
    setup.setFinalheats(2);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setup.putScoreLevel(QLatin1String(c.level));
        // Every swim seeded in the first group.
        const int ev = addEvent(c.stroke, true, 100, 200);
        std::vector<int> entries;
        std::vector<int> finals;
        int lane = 0;
        for (const Final &f : c.swims) {
            ++lane;
            entries.push_back(swim(ev, { "A", 60, false, 2, 1, 50 }, lane));
            finals.push_back(addSwim(entries.back(), { "A", f.result, f.dq, 3, f.heat, 50 }, lane));
        }
        auto storedPlaces = [&] {
            std::vector<int> out;
            for (int key : finals)
                out.push_back(
                    db->scalar(
                          QStringLiteral("SELECT Place FROM Results WHERE ResultKey = ?"), { key })
                        .toInt());
            return out;
        };
        std::map<int, int> computed;
        for (const Scoring::PlaceGroup &g : scoring.placesToStore(ev, 3))
            for (const Scoring::PlaceRow &r : g)
                computed[r.resultKey] = r.place;
        std::vector<int> shown;
        for (int key : finals)
            shown.push_back(computed[key]);
        EXPECT_EQ(shown, c.places) << "the lists, never placed";
        scoring.doScoring(ev, true);
        EXPECT_EQ(storedPlaces(), c.places);
        EXPECT_EQ(pointsOf(entries), c.points);
    }
}

TEST_F(PlacingTest, DivingRanksUnscoredDiversLast)
{
    SetupData().putScoreLevel(QStringLiteral("TwoLevel"));
    const int ev = addEvent(8, false, 0, 0);
    const int unscored = swim(ev, { "A", 0 });
    const int noScore = swim(ev, { "B", NT });
    const int low = swim(ev, { "C", 210.5f });
    const int high = swim(ev, { "D", 305.25f });
    scoring.doScoring(ev, true);
    EXPECT_EQ(pointsOf({ unscored, noScore, low, high }), (std::vector<float> { 0, 0, 17, 20 }));

    SetupData().putScoreLevel(QStringLiteral("Single"));
    scoring.doScoring(ev, true);
    EXPECT_EQ(pointsOf({ unscored, noScore, low, high }), (std::vector<float> { 0, 0, 17, 20 }));
}

// Final heats are placed by heat: heat F holds places 1..Lanes whatever the times.
TEST_F(PlacingTest, FinalHeatCases)
{
    struct FinalSwim
    {
        int heat;
        float result;
        bool scratch = false;
        bool dq = false;
    };
    struct Case
    {
        const char *name;
        int lanes;
        int finalHeats;
        std::vector<FinalSwim> swims;
        std::vector<float> expected;
        int stroke = 1;
        std::vector<int> places = {}; // stored in the final swims; not checked when empty
        // The seats the finals seeding recorded; none for finals seeded before they were.
        std::optional<FinalSeats::Seats> seeded = std::nullopt;
    };
    std::vector<FinalSwim> sixteen;
    std::vector<float> sixteenPoints;
    for (int i = 0; i < 16; ++i) {
        sixteen.push_back({ i < 8 ? 2 : 1, 50.0f + float(i) });
        sixteenPoints.push_back(float(16 - i));
    }
    std::vector<FinalSwim> scratched = sixteen;
    scratched[2].scratch = true;
    std::vector<float> scratchedPoints = sixteenPoints;
    // Heat 2 keeps 1, 2, then 4..8 move up one place; the scratch comes last in its heat.
    scratchedPoints = { 16, 15, 0, 14, 13, 12, 11, 10, 8, 7, 6, 5, 4, 3, 2, 1 };

    const std::vector<Case> cases = {
        { "two heats of eight", 8, 2, sixteen, sixteenPoints },
        { "a scratch in heat 2 moves nobody in heat 1", 8, 2, scratched, scratchedPoints, 1,
            { 1, 2, 0, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16 } },
        { "heats of five and six with six lanes", 6, 2,
            { { 2, 50 }, { 2, 51 }, { 2, 52 }, { 2, 53 }, { 2, 54 }, { 1, 49 }, { 1, 55 },
                { 1, 56 }, { 1, 57 }, { 1, 58 }, { 1, 59 } },
            { 16, 15, 14, 13, 12, 10, 9, 8, 7, 6, 5 }, 1, { 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12 } },
        { "FinalHeats set to 1 after seeding two heats", 8, 1, sixteen, sixteenPoints },
        // Seeded in two finals of four lanes: the slower final holds places 5 to 8 whatever the
        // lane count has become since.
        { "lanes raised from 4 to 6 after seeding two heats of four", 6, 2,
            { { 2, 50 }, { 2, 51 }, { 2, 52 }, { 2, 53 }, { 1, 54 }, { 1, 55 }, { 1, 55 },
                { 1, 56 } },
            { 16, 15, 14, 13, 12, 10.5f, 10.5f, 9 }, 1, { 1, 2, 3, 4, 5, 6, 6, 8 },
            FinalSeats::Seats { 2, 4 } },
        // Without a record of the seats (finals seeded before it was kept, typed by hand, read
        // from a file) the pool's lanes are the seats, whoever is left in them.
        { "no record: a faster final of two in a six-lane pool", 6, 2,
            { { 2, 50 }, { 2, 51 }, { 1, 52 }, { 1, 53 } }, { 16, 15, 10, 9 }, 1, { 1, 2, 7, 8 } },
        { "no record: a finalist gone from each full final of a six-lane pool", 6, 2,
            { { 2, 50 }, { 2, 51 }, { 2, 52 }, { 2, 53 }, { 2, 54 }, { 1, 55 }, { 1, 56 },
                { 1, 57 }, { 1, 58 }, { 1, 59 } },
            { 16, 15, 14, 13, 12, 10, 9, 8, 7, 6 }, 1, { 1, 2, 3, 4, 5, 7, 8, 9, 10, 11 } },
        { "an unswum final earns nothing", 8, 1, { { 1, 0 }, { 1, 51 }, { 1, 52 } }, { 0, 16, 15 },
            1, { 0, 1, 2 } },
        { "a tie within a heat shares, across heats not", 2, 2, { { 2, 50 }, { 2, 50 }, { 1, 50 } },
            { 15.5f, 15.5f, 14 }, 1, { 1, 1, 3 } },
        { "a DQ takes no place and earns nothing", 8, 1, { { 1, 49, false, true }, { 1, 51 } },
            { 0, 16 }, 1, { 0, 1 } },
        { "a relay final takes the relay list", 8, 1, { { 1, 50 }, { 1, 51 } }, { 40, 34 }, 6,
            { 1, 2 } },
        // The seats recorded at seeding hold whatever is deleted, scratched or disqualified
        // afterwards, and whatever the lane count has become.
        { "two finals of four seeded, one finalist deleted from each", 6, 2,
            { { 2, 50 }, { 2, 51 }, { 2, 52 }, { 1, 53 }, { 1, 54 }, { 1, 55 } },
            { 16, 15, 14, 12, 11, 10 }, 1, { 1, 2, 3, 5, 6, 7 }, FinalSeats::Seats { 2, 4 } },
        { "two finalists left in each final of a six-lane pool", 8, 2,
            { { 2, 50 }, { 2, 51 }, { 1, 49 }, { 1, 53 } }, { 16, 15, 10, 9 }, 1, { 1, 2, 7, 8 },
            FinalSeats::Seats { 2, 6 } },
        { "the faster final deleted whole", 6, 2, { { 1, 53 }, { 1, 54 }, { 1, 55 } },
            { 12, 11, 10 }, 1, { 5, 6, 7 }, FinalSeats::Seats { 2, 4 } },
        { "seeded in three finals, the setting lowered since", 4, 2,
            { { 3, 50 }, { 2, 51 }, { 1, 52 } }, { 16, 12, 8 }, 1, { 1, 5, 9 },
            FinalSeats::Seats { 3, 4 } },
        // A heat holding more swims than the seats recorded (swimmers added by hand) overlaps
        // no other.
        { "a swim added past the seats recorded", 6, 2,
            { { 2, 50 }, { 2, 51 }, { 2, 52 }, { 1, 53 } }, { 16, 15, 14, 13 }, 1, { 1, 2, 3, 4 },
            FinalSeats::Seats { 2, 2 } },
        // Seats are counted heat by heat: a swimmer in a spare lane (lane 7 of a six-lane pool,
        // lane 5 of four) moves the slower heats after her own, never her own heat.
        { "no record: a 13th swimmer in lane 7 of the slower final of a six-lane pool", 6, 2,
            { { 2, 50 }, { 2, 51 }, { 2, 52 }, { 2, 53 }, { 2, 54 }, { 2, 55 }, { 1, 56 },
                { 1, 57 }, { 1, 58 }, { 1, 59 }, { 1, 60 }, { 1, 61 }, { 1, 62 } },
            { 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4 }, 1,
            { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 } },
        { "a fifth swimmer in a spare lane of the middle of three finals of four", 4, 3,
            { { 3, 50 }, { 3, 51 }, { 3, 52 }, { 3, 53 }, { 2, 54 }, { 2, 55 }, { 2, 56 },
                { 2, 57 }, { 2, 58 }, { 1, 59 }, { 1, 60 } },
            { 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6 }, 1, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 },
            FinalSeats::Seats { 3, 4 } },
    };
    scoring.putIndividualScores({ 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1 }, 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetupData setup;
        setup.setLanes(c.lanes);
        setup.setFinalheats(c.finalHeats);
        const int ev = addEvent(c.stroke, true);
        if (c.seeded)
            FinalSeats::record(*db, ev, *c.seeded);
        std::vector<int> entries;
        std::vector<int> finals;
        int lane = 0;
        for (const FinalSwim &s : c.swims) {
            const int entry = swim(ev, { "A", 60, false, 2, 1, 60 });
            Swim final { "A", s.result, s.dq, 3, s.heat, 60, s.scratch };
            finals.push_back(addSwim(entry, final, lane % 8 + 1));
            ++lane;
            entries.push_back(entry);
        }
        scoring.doScoring(ev, true);
        EXPECT_EQ(pointsOf(entries), c.expected);
        if (!c.places.empty()) {
            std::vector<int> places;
            for (int result : finals)
                places.push_back(
                    db->scalar(QStringLiteral("SELECT Place FROM Results WHERE ResultKey = ?"),
                          { result })
                        .toInt());
            EXPECT_EQ(places, c.places);
        }
    }
}

// An entry that a new placing leaves out (scratched since it scored, moved out of the final
// heats) loses the points the earlier placing gave it; the others are placed without it.
TEST_F(PlacingTest, RescoringClearsWhatThePlacingLeavesOut)
{
    struct Case
    {
        const char *name;
        const char *level;
        int stroke;
        bool final;
        const char *change; // applied to the second swim after the first placing
    };
    const Case cases[] = {
        { "scratched, single level", "Single", 1, false, "UPDATE Results SET Scratch = -1" },
        { "scratched, two levels", "TwoLevel", 1, false, "UPDATE Results SET Scratch = -1" },
        { "scratched, three levels", "ThreeLevel", 1, false, "UPDATE Results SET Scratch = -1" },
        { "scratched diver", "Single", 8, false, "UPDATE Results SET Scratch = -1" },
        { "scratched relay", "Single", 6, false, "UPDATE Results SET Scratch = -1" },
        { "moved to an alternate lane", "Single", 1, true,
            "UPDATE Seeding SET Lane = 11 WHERE ResultKey = (SELECT ResultKey FROM Results)" },
        { "scratched diving final", "Single", 8, true, "UPDATE Results SET Scratch = -1" },
    };
    SetupData().setFinalheats(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetupData().putScoreLevel(QLatin1String(c.level));
        const int ev = addEvent(c.stroke, c.final, 0, 200);
        const int raceType = c.final ? 3 : 1;
        const bool diving = c.stroke == 8;
        const int first = swim(ev, { "A", diving ? 300.0f : 50.0f, false, raceType, 1, 100 }, 1);
        const int second = swim(ev, { "B", diving ? 250.0f : 55.0f, false, raceType, 1, 100 }, 2);
        const int third = swim(ev, { "C", diving ? 200.0f : 60.0f, false, raceType, 1, 100 }, 3);
        scoring.doScoring(ev, true);
        const float top = c.stroke == 6 ? 40 : 20;
        const float next = c.stroke == 6 ? 34 : 17;
        ASSERT_EQ(points(second), next);

        // The change reaches only the second swim's rows.
        QString change = QString::fromLatin1(c.change);
        change.replace(QStringLiteral("FROM Results)"),
            QStringLiteral("FROM Results WHERE Entrykey = %1)").arg(second));
        if (!change.contains(QStringLiteral("WHERE")))
            change += QStringLiteral(" WHERE Entrykey = %1").arg(second);
        db->exec(change);
        scoring.doScoring(ev, true);
        EXPECT_EQ(pointsOf({ first, second, third }), (std::vector<float> { top, 0, next }));
    }
}

TEST_F(PlacingTest, DivingFinalIsOneListWithTheTeamMaximum)
{
    SetupData setup;
    setup.setMaxIndScore(2);
    setup.setFinalheats(2);
    const int ev = addEvent(8, true);
    const std::vector<std::pair<QString, float>> divers
        = { { "A", 300 }, { "A", 290 }, { "A", 280 }, { "B", 270 }, { "B", 0 } };
    std::vector<int> entries;
    int heat = 2;
    for (const auto &[team, score] : divers) {
        const int entry = swim(ev, { team, 100, false, 2, 1 });
        addSwim(entry, { team, score, false, 3, heat });
        heat = 3 - heat;
        entries.push_back(entry);
    }
    scoring.doScoring(ev, true);
    EXPECT_EQ(pointsOf(entries), (std::vector<float> { 20, 17, 0, 16, 0 }));
}

// The prelims of an event with finals earn no points, and placing them again after the final
// was placed (a corrected prelim time saved without printing, the prelim results printed
// again) keeps the points the final gave: they live on the entry both rounds share. The prelim
// places follow the corrected time all the same. Printing a swim-off places no prelims.
TEST_F(PlacingTest, PrelimsPlacedAfterTheFinalKeepItsPoints)
{
    std::vector<std::unique_ptr<PrinterSurface>> paper;
    paper.push_back(std::make_unique<RecordingPrinter>());
    Printers::install(std::move(paper), 0);
    const auto uninstall = qScopeGuard([] { Printers::reset(); });
    SetupData().setFinalheats(1);
    const struct
    {
        const char *name;
        std::function<void(int eventKey)> placePrelims;
        const char *level = "Single";
        bool placesPrelims = true;
    } ways[] = {
        { "Save times without printing", [&](int ev) { scoring.doScoring(ev, false); } },
        { "Print event results in the Prelims view",
            [&](int ev) { scoring.printPrelimResults(ev, 1, false, false); } },
        { "Save times without printing, two levels", [&](int ev) { scoring.doScoring(ev, false); },
            "TwoLevel" },
        { "Print event results in the Prelims view, three levels",
            [&](int ev) { scoring.printPrelimResults(ev, 1, false, false); }, "ThreeLevel" },
        { "swim-off printout", [&](int ev) { scoring.printSwimoff(ev, 1); }, "Single", false },
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        SetupData().putScoreLevel(QLatin1String(way.level));
        // Every swim in the first group.
        const int ev = addEvent(1, true, 100, 200);
        const int a = swim(ev, { "A", 60, false, 2 });
        const int aPrelim = lastResult;
        const int b = swim(ev, { "B", 61, false, 2 });
        const int bPrelim = lastResult;
        scoring.doScoring(ev, false);
        // The final, B ahead of A.
        addSwim(a, { "A", 59, false, 3, 1 }, 5);
        addSwim(b, { "B", 58, false, 3, 1 }, 4);
        scoring.doScoring(ev, true);
        ASSERT_EQ(pointsOf({ a, b }), (std::vector<float> { 17, 20 }));

        db->exec(QStringLiteral("UPDATE Results SET Result = 62 WHERE ResultKey = ?"), { aPrelim });
        way.placePrelims(ev);
        EXPECT_EQ(pointsOf({ a, b }), (std::vector<float> { 17, 20 }));
        EXPECT_EQ(
            db->scalar(QStringLiteral("SELECT Place FROM Results WHERE ResultKey = ?"), { bPrelim })
                .toInt(),
            way.placesPrelims ? 1 : 2);
    }
}

// Chan and Ly tie for first in a timed final at 26.50 and swim it off, Ly winning (26.20 to
// 26.40). The swim-off decides who would swim a final, and nothing else: whichever command
// places the event, the two hold place 1 and share the points of places 1 and 2, and the
// next swim holds place 3.
TEST_F(PlacingTest, ASwimOffLeavesTheTieOfTheFirstSwims)
{
    std::vector<std::unique_ptr<PrinterSurface>> surfaces;
    auto recorder = std::make_unique<RecordingPrinter>();
    RecordingPrinter *paper = recorder.get();
    surfaces.push_back(std::move(recorder));
    Printers::install(std::move(surfaces), 0);
    const auto uninstall = qScopeGuard([] { Printers::reset(); });
    EventPlacing window;
    window.setDB(*db, scoring);
    const struct
    {
        const char *name;
        std::function<void(int eventKey)> place;
        const char *level = "Single";
    } commands[] = {
        { "Save times, printing cancelled", [&](int ev) { scoring.doScoring(ev, true); } },
        { "Save times, the results printed",
            [&](int ev) { scoring.printPrelimResults(ev, 1, false, false); } },
        { "the swim-off printed after the results",
            [&](int ev) {
                scoring.printPrelimResults(ev, 1, false, false);
                scoring.printSwimoff(ev, 1);
            } },
        { "Rescore entire meet", [&](int ev) { scoring.rescoreEvents({ ev }); } },
        { "Place and score", [&](int ev) { window.placeSingle(ev); } },
        { "two levels", [&](int ev) { scoring.doScoring(ev, true); }, "TwoLevel" },
    };
    for (const auto &command : commands) {
        SCOPED_TRACE(command.name);
        SetupData().putScoreLevel(QLatin1String(command.level));
        paper->clear();
        const int ev = addEvent(1, false, 0, 200);
        const int chan = swim(ev, { "CHN", 26.50f, false, 1, 1, 0, false, false, true, 26.40f });
        const int chanSwim = lastResult;
        const int ly = swim(ev, { "LY", 26.50f, false, 1, 1, 0, false, false, true, 26.20f });
        const int lySwim = lastResult;
        const int next = swim(ev, { "NXT", 27.00f });
        const int nextSwim = lastResult;
        command.place(ev);
        std::vector<int> places;
        for (int key : { chanSwim, lySwim, nextSwim })
            places.push_back(
                db->scalar(QStringLiteral("SELECT Place FROM Results WHERE ResultKey = ?"), { key })
                    .toInt());
        EXPECT_EQ(places, (std::vector<int> { 1, 1, 3 }));
        EXPECT_EQ(pointsOf({ chan, ly, next }), (std::vector<float> { 18.5f, 18.5f, 16 }));
        if (!paper->allPages().empty()) {
            const QStringList texts = paper->allPages().front().strings();
            EXPECT_EQ(texts.count(QStringLiteral("1 ")), 1);
            EXPECT_EQ(texts.count(QStringLiteral("Tie ")), 1);
        }
    }
}

// A placing stopped by the database halfway leaves every entry's points as they were.
TEST_F(PlacingTest, FailureHalfwayChangesNoPoints)
{
    const int ev = addEvent();
    std::vector<int> entries;
    for (int i = 0; i < 6; ++i)
        entries.push_back(swim(ev, { QStringLiteral("T%1").arg(i), 60.0f + float(i) }));
    db->exec(QStringLiteral("UPDATE Entry SET Points = 3"));
    db->exec(QStringLiteral("CREATE TRIGGER stop BEFORE UPDATE OF Points ON Entry WHEN "
                            "NEW.Entrykey = %1 BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                 .arg(entries[4]));
    EXPECT_THROW(scoring.doScoring(ev, true), DbError);
    EXPECT_EQ(pointsOf(entries), (std::vector<float>(6, 3.0f)));
}

// Every setting a placing reads is recorded with the places it makes and compared with the
// settings on open and before every command (placeAtMeetType): the keys of the meet's settings
// file that the placings read, watched as they read them, are each one of placingSettings, the
// record holds each of those as the settings do, and each changed alone in the settings file
// makes the meet be placed again. A setting a placing comes to read fails here until it is
// recorded with the places. The meet holds every kind of round: a timed final with cuts, finals
// in two heats without a record of their seats, a relay, a diving final and a swim-off; each is
// placed by every placing at every type of places.
TEST_F(PlacingTest, EverySettingAPlacingReadsIsRecordedWithThePlaces)
{
    const int timedFinal = addEvent(1, false, 60, 65);
    const int final = addEvent(1, true, 60, 65);
    const int relay = addEvent(6, false, 60, 65);
    const int diving = addEvent(8, true);
    SetupData().setFinalheats(2);
    for (int i = 0; i < 8; ++i) {
        const QString team = QStringLiteral("T%1").arg(i % 3);
        const float time = 58.0f + float(i);
        swim(timedFinal,
            { team, time, false, 1, 1, time, false, false, true, i == 1 ? 70.0f : 0.0f }, i + 1);
        const int entry = swim(final, { team, time + 1, false, 2, 1, time }, i + 1);
        addSwim(entry, { team, time, false, 3, 2 - i / 4, time }, i % 4 + 1);
        swim(relay, { team, time + 2, false, 1, 1, time }, i + 1);
        const int dive = swim(diving, { team, 200 + float(i), false, 2, 1 }, i + 1);
        addSwim(dive, { team, 300 - float(i), false, 3, 1 + i / 4 }, i % 4 + 1);
    }
    const QList<int> events { timedFinal, final, relay, diving };
    const QString file = QFileInfo(SetupData().meetFile()).absoluteFilePath();
    QSet<QString> read;
    const IniFile::ReadWatcher before
        = IniFile::watchReads([&](const QString &path, const QString &section, const QString &key) {
              if (QFileInfo(path).absoluteFilePath() == file)
                  read.insert(
                      section.trimmed().toLower() + QLatin1Char('/') + key.trimmed().toLower());
          });
    const auto stopWatching = qScopeGuard([&] { IniFile::watchReads(before); });
    for (const char *level : { "Single", "TwoLevel", "ThreeLevel", "TwoFlights" }) {
        for (const char *basis : { "Seed", "Results" }) {
            ASSERT_TRUE(SetupData().putScoring({ { QStringLiteral("Level"), QLatin1String(level) },
                { QStringLiteral("Basis"), QLatin1String(basis) } }));
            for (int ev : events) {
                scoring.doScoring(ev, false);
                scoring.doScoring(ev, true);
                for (int raceType : { 1, 3, 4 }) {
                    scoring.placeRound(ev, raceType);
                    scoring.placesToStore(ev, raceType);
                }
            }
            scoring.rescoreEvents(events);
            scoring.placeStoredRoundsAgain();
            scoring.placeAtMeetType();
        }
    }
    IniFile::watchReads(before);
    QSet<QString> recorded;
    for (const Scoring::PlacingSetting &setting : Scoring::placingSettings())
        recorded.insert(setting.section.toLower() + QLatin1Char('/') + setting.key.toLower());
    EXPECT_FALSE(read.isEmpty()) << "no read of the settings was seen";
    QStringList unrecorded = (read - recorded).values();
    unrecorded.sort();
    EXPECT_EQ(unrecorded.join(QStringLiteral(", ")).toStdString(), "")
        << "read by a placing, not recorded with its places";

    // The record holds each setting as the settings do, a column of its own.
    QSet<QString> columns;
    auto q = db->prepareFresh(QStringLiteral("SELECT name FROM pragma_table_info('PlacesMadeAt')"));
    while (q->step())
        columns.insert(q->textValue(0).toLower());
    for (const Scoring::PlacingSetting &setting : Scoring::placingSettings())
        EXPECT_TRUE(columns.contains(setting.key.toLower())) << setting.key.toStdString();
    ASSERT_TRUE(scoring.placesMadeAt().has_value());
    EXPECT_TRUE(scoring.placesMadeAt()->samePlaces(Scoring::meetPlaceType()));

    // Each changed alone in the settings file, as another program writes it: the meet's places
    // are no longer those of its settings, and are placed again. The basis counts at two levels.
    ASSERT_TRUE(SetupData().putScoring({ { QStringLiteral("Level"), QStringLiteral("TwoLevel") },
        { QStringLiteral("Basis"), QStringLiteral("Seed") } }));
    scoring.rescoreEvents(events);
    for (const Scoring::PlacingSetting &setting : Scoring::placingSettings()) {
        SCOPED_TRACE(setting.key.toStdString());
        SetupData setup;
        const QString was = setup.getProfile(setting.section, setting.key, QString());
        QString changed = QString::number(was.toInt() + 1);
        if (setting.key == QLatin1String("Level"))
            changed = QStringLiteral("ThreeLevel");
        else if (setting.key == QLatin1String("Basis"))
            changed = QStringLiteral("Results");
        ASSERT_TRUE(setup.putProfile(setting.section, setting.key, changed));
        EXPECT_TRUE(scoring.placeAtMeetType()) << "changed to " << changed.toStdString();
        EXPECT_FALSE(scoring.placeAtMeetType()) << "placed again, still not the settings'";
        ASSERT_TRUE(setup.putProfile(setting.section, setting.key, was));
        scoring.placeAtMeetType();
    }
}

// "Rescore entire meet" places every event as doScoring does, and a failure in a later event
// leaves the earlier ones as they were too.
TEST_F(PlacingTest, RescoringTheMeetIsAllOrNothing)
{
    SetupData().setFinalheats(1);
    const int timedFinal = addEvent();
    const int final = addEvent(1, true);
    const int diving = addEvent(8);
    std::vector<int> entries;
    for (int i = 0; i < 4; ++i) {
        const QString team = QStringLiteral("T%1").arg(i % 2);
        entries.push_back(swim(timedFinal, { team, 60.0f + float(i) }, i + 1));
        entries.push_back(swim(final, { team, 70.0f - float(i), false, 3, 1, 100 }, i + 1));
        entries.push_back(swim(diving, { team, 200.0f + float(i) }, i + 1));
    }
    const QList<int> events { timedFinal, final, diving };
    for (int ev : events)
        scoring.doScoring(ev, true);
    const std::vector<float> placed = pointsOf(entries);
    db->exec(QStringLiteral("UPDATE Entry SET Points = 3"));
    db->exec(QStringLiteral("CREATE TRIGGER stop BEFORE UPDATE OF Points ON Entry WHEN "
                            "NEW.Entrykey = %1 BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                 .arg(entries.back()));
    EXPECT_THROW(scoring.rescoreEvents(events), DbError);
    EXPECT_EQ(pointsOf(entries), std::vector<float>(entries.size(), 3.0f));
    db->exec(QStringLiteral("DROP TRIGGER stop"));
    scoring.rescoreEvents(events);
    EXPECT_EQ(pointsOf(entries), placed);
}

// A plan without points is told of once per meet and plan, by whichever placing that awards
// points meets it first, and never by one that awards none; a plan with points says nothing.
TEST_F(PlacingTest, APlanWithoutPointsIsToldOnce)
{
    ScriptedPrompter prompter;
    scoring.setPrompter(&prompter);
    scoring.putIndividualScores({}, 1);
    scoring.putRelayScores({}, 1);
    const int dual = scoring.AddScoreName(QStringLiteral("Dual"));
    scoring.putIndividualScores({ 5, 3, 1 }, dual);
    const int solo = addEvent();
    const int relay = addEvent(6);
    const int dualFree = addEvent();
    const int dualRelay = addEvent(7);
    db->exec(QStringLiteral("UPDATE Events SET ScoreNameKey = ? WHERE EventKey IN (?, ?)"),
        { dual, dualFree, dualRelay });
    for (int ev : { solo, relay, dualFree, dualRelay })
        swim(ev, { "A", 60 });

    Scoring another; // the meet score window's own
    another.setDB(*db);
    another.setPrompter(&prompter);
    EventPlacing window;
    window.setDB(*db, another);
    const struct
    {
        const char *what;
        std::function<void()> place;
        const char *told; // the kinds of events named; empty: nothing said
    } steps[] = {
        { "prelims without score", [&] { scoring.doScoring(solo, false); }, "" },
        { "first event scored", [&] { scoring.doScoring(solo, true); }, "individual or relay" },
        { "relay of the same plan", [&] { scoring.doScoring(relay, true); }, "" },
        { "another Scoring object", [&] { another.doScoring(solo, true); }, "" },
        { "place-and-score window", [&] { window.placeSingle(solo); }, "" },
        { "plan with individual points", [&] { scoring.doScoring(dualFree, true); }, "" },
        { "its relay list is empty", [&] { window.placeSingle(dualRelay); }, "relay" },
        { "and told once", [&] { scoring.doScoring(dualRelay, true); }, "" },
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        prompter.messages.clear();
        step.place();
        if (*step.told == 0) {
            EXPECT_TRUE(prompter.messages.empty());
            continue;
        }
        ASSERT_EQ(prompter.messages.size(), 1u);
        const QString plan = QLatin1String(step.told) == QLatin1String("relay")
            ? QStringLiteral("Dual")
            : QStringLiteral("Default");
        EXPECT_EQ(prompter.messages[0].text,
            QStringLiteral("The score plan \"%1\" gives no points to any place in %2 events, so "
                           "every swimmer of them scores 0. Set the points under Setup, Meet "
                           "parameters, Scoring (the buttons Default USS, Default NCAA and "
                           "Default HS fill in a list).")
                .arg(plan, QLatin1String(step.told)));
        EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Score plan"));
    }

    // Another meet is told of its own plan.
    auto other = MeetFixture::createMeet(dir.filePath(QStringLiteral("other.sqlite")));
    Scoring otherScoring;
    otherScoring.setDB(*other);
    otherScoring.setPrompter(&prompter);
    other->exec(QStringLiteral("INSERT INTO Events (EventNumber, strokeKey, Distance, Minage, "
                               "Maxage, Sex, Final, Scoring) VALUES ('1', 1, 100, 0, 100, 'F', 0, "
                               "-1)"));
    prompter.messages.clear();
    otherScoring.doScoring(int(other->lastInsertRowId()), true);
    EXPECT_EQ(prompter.messages.size(), 1u);
}

TEST_F(PlacingTest, TeamTotals)
{
    const int ev = addEvent();
    const int noScore = addEvent(1, false, 0, 0, false);
    const int trial = addEvent(1, false, 0, 0, true, true);
    const int finals = addEvent(1, true);
    teamKey(QStringLiteral("A"), QStringLiteral("Alpha"));
    teamKey(QStringLiteral("C"), QStringLiteral("Gamma"));
    auto give = [&](int entry, float p) {
        db->exec(QStringLiteral("UPDATE Entry SET Points = ? WHERE Entrykey = ?"), { p, entry });
    };
    give(swim(ev, { "A", 60 }), 5);
    give(swim(ev, { "B", 61 }), 3);
    give(swim(ev, { "C", 62 }), 4);
    give(swim(ev, { "C", 63 }), 5);
    give(swim(ev, { "B", 64, false, 1, 1, 0, false, false, false }), 50); // unattached
    give(swim(ev, { "B", 65, false, 1, 1, 0, false, true }), 50); // exhibition
    give(swim(ev, { "B", 66, false, 1, 1, 0, true }), 50); // scratched
    give(swim(ev, { "B", NT }), 50); // no time
    give(swim(noScore, { "B", 60 }), 50);
    give(swim(trial, { "B", 60 }), 50);
    const int finalist = swim(finals, { "B", 60, false, 2 });
    addSwim(finalist, { "B", 59, false, 3 });
    give(finalist, 2); // counts once, through the final swim
    const int finalNoTime = swim(finals, { "B", 60, false, 2 });
    addSwim(finalNoTime, { "B", NT, false, 3 });
    give(finalNoTime, 50);
    give(swim(ev, { "abc", 60 }), 1);

    const QList<ScoreKid> all = scoring.TeamScore(0, 100, finals);
    QStringList lines;
    for (const ScoreKid &k : all)
        lines << QStringLiteral("%1/%2/%3").arg(k.team(), k.shortName()).arg(k.sum());
    EXPECT_EQ(lines, (QStringList { "C/Gamma/9", "B/B/5", "A/Alpha/5", "abc/abc/1" }));
    // The last event key leaves out the finals event.
    lines.clear();
    for (const ScoreKid &k : scoring.TeamScore(0, 100, trial))
        lines << QStringLiteral("%1/%2").arg(k.team()).arg(k.sum());
    EXPECT_EQ(lines, (QStringList { "C/9", "A/5", "B/3", "abc/1" }));
    EXPECT_TRUE(scoring.TeamScore(0, 100, 0).isEmpty());
}

// The status bar names the events a change placed again, while the list is short; a change
// that places a championship again (a points list) is told by its count.
TEST(KeptPlacesStatus, ALongListIsToldByItsCount)
{
    QStringList championship;
    for (int n = 1; n <= 180; ++n)
        championship << QString::number(n);
    const struct
    {
        QStringList numbers;
        const char *told;
    } cases[] = {
        { { "7" }, "Event 7 placed again" },
        { { "1", "2", "12A" }, "Events 1, 2, 12A placed again" },
        { championship.mid(0, 12), "Events 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 placed again" },
        { championship.mid(0, 13), "13 events placed again" },
        { championship, "180 events placed again" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(KeptPlaces::statusText(c.numbers), QLatin1String(c.told));
}

} // namespace
