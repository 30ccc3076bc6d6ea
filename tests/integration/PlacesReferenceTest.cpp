// The reference placing of the places check, on the cases its rules are written from, worked
// by hand: the check is only as good as its reference.

#include "PlacesReference.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <vector>

namespace {

namespace PR = PlacesReference;

// One swimmer's row of a case: her name, used only in the expected text, her club code, her final
// heat (a higher heat is a faster final), her result and her seed. She becomes a PR::Swim whose
// result, entry and swimmer keys are all her index plus 1.
struct Swim
{
    const char *name;
    const char *team;
    int heat;
    float result;
    float seed;
    bool dq = false;
    // A lane is given only where a case needs a swim in a lane past the pool's seats, such as lane
    // 5 in a 4-lane pool.
    int lane = 0; // 0: lanes 1 to 4 in turn
};

// One worked case: a single event, key 1, placed under the type that level and byResults make. The
// cuts and maxInd go into the event and the facts, and the expected text is written out by hand
// from the rules.
struct Case
{
    const char *what;
    PR::Level level;
    bool byResults;
    bool final;
    float fastCut;
    float slowCut;
    int maxInd;
    std::vector<Swim> swims;
    // The points are printed through double(), so a shared 37 shows as "18.5" and a whole 20 as
    // "20".
    const char *expected; // each swim in turn: name, place (0 none), points
    // Copied into Event::scoring; false only in the two cases of a timed final that does not
    // count.
    bool counts = true; // whether the event counts for the team scores
    // Stroke 8 makes the event a diving one (Event::diving), placed from the highest score down.
    int stroke = 1;
    // Plan 1 is the eight-item list the loop sets, 20 down to 11.
    int plan = 1; // plan 2 gives 10, 5, 3
    // The record of the finals' seeding (the pool's lanes then, the highest final heat); the
    // lanes of the settings are 8 where one is given, 4 where none is.
    int seededLanes = 0;
    // Used only with seededLanes above 0. It then becomes event 1's Facts::finalsSeeded record.
    int seededHeats = 0;
};

} // namespace

// Each case builds Facts with one event and its swims and computes Expected. It then compares each
// swim's place and points, in the case's own order, with the case's text.
TEST(PlacesReference, WorkedCases)
{
    // Worked example, the tie case: A and B share place 1 in heat 2 and split items 1 and 2, (20 +
    // 17) / 2 = 18.5 each. C is 3 (16). E, at 32.0 in heat 2, is 4 (15) ahead of D, at 31.0 in
    // heat 1. D is 5 (14) because, with no seeding record and 4 lanes in the settings, the slower
    // heat starts at 4 + 1.
    const Case cases[] = {
        { "two levels: in each group a faster final's swimmers ahead of a slower one's (Bea, "
          "59.00 in the slower final, behind Fay, 59.40 in the faster)",
            PR::Level::Two, false, true, 0, 60, 0,
            { { "Ann", "A", 2, 58.0f, 57 }, { "Fay", "B", 2, 59.4f, 58 },
                { "Cat", "A", 2, 60.5f, 61 }, { "Bea", "B", 1, 59.0f, 59 },
                { "Dee", "A", 1, 61.0f, 62 } },
            "Ann 1 20, Fay 2 17, Cat 1 20, Bea 3 16, Dee 2 17" },
        { "single level: final heats from the top one down, a disqualified finalist without a "
          "number, the next heat from Lanes + 1",
            PR::Level::Single, false, true, 0, 0, 0,
            { { "A", "A", 2, 30.0f, 30 }, { "B", "A", 2, 30.5f, 30 }, { "C", "B", 2, 31.0f, 30 },
                { "D", "B", 2, 30.2f, 30, true }, { "E", "A", 1, 29.0f, 30 },
                { "F", "B", 1, 32.0f, 30 } },
            "A 1 20, B 2 17, C 3 16, D 0 0, E 5 14, F 6 13" },
        { "equal times in one final heat tie, in two heats they do not", PR::Level::Single, false,
            true, 0, 0, 0,
            { { "A", "A", 2, 30.0f, 30 }, { "B", "B", 2, 30.0f, 30 }, { "C", "A", 2, 31.0f, 30 },
                { "D", "B", 1, 31.0f, 30 }, { "E", "A", 2, 32.0f, 30 } },
            "A 1 18.5, B 1 18.5, C 3 16, D 5 14, E 4 15" },
        { "ties share a place and their points; the next swim counts on", PR::Level::Single, false,
            false, 0, 0, 0,
            { { "A", "A", 1, 30.0f, 30 }, { "B", "B", 1, 30.5f, 30 }, { "C", "C", 1, 30.5f, 30 },
                { "D", "A", 1, 31.0f, 30 } },
            "A 1 20, B 2 16.5, C 2 16.5, D 4 15" },
        { "a team over its maximum passes its turn for points, not its place", PR::Level::Single,
            false, false, 0, 0, 2,
            { { "A1", "A", 1, 29.0f, 30 }, { "A2", "A", 1, 30.0f, 30 }, { "A3", "A", 1, 31.0f, 30 },
                { "B1", "B", 1, 32.0f, 30 } },
            "A1 1 20, A2 2 17, A3 3 0, B1 4 16" },
        { "the only team of a group has no maximum", PR::Level::Single, false, false, 0, 0, 2,
            { { "A1", "A", 1, 29.0f, 30 }, { "A2", "A", 1, 30.0f, 30 },
                { "A3", "A", 1, 31.0f, 30 } },
            "A1 1 20, A2 2 17, A3 3 16" },
        { "a swim over its team's maximum that ties a scoring swim shares its points",
            PR::Level::Single, false, false, 0, 0, 1,
            { { "A1", "A", 1, 29.0f, 30 }, { "A2", "A", 1, 30.0f, 30 },
                { "B1", "B", 1, 30.0f, 30 } },
            "A1 1 20, A2 2 8.5, B1 2 8.5" },
        { "no place for a disqualified swim, one without a time, \"DQ\" typed, one not swum",
            PR::Level::Single, false, false, 0, 0, 0,
            { { "A", "A", 1, 30.0f, 30 }, { "B", "A", 1, 29.0f, 30, true },
                { "C", "B", 1, 20000, 30 }, { "D", "B", 1, 10000, 30 }, { "E", "B", 1, 0, 30 },
                { "F", "B", 1, 31.0f, 30 } },
            "A 1 20, B 0 0, C 0 0, D 0 0, E 0 0, F 2 17" },
        { "three levels by result times: the groups of the results; a slow swim without a time "
          "in none",
            PR::Level::Three, true, false, 30, 32, 0,
            { { "A", "A", 1, 29.5f, 33 }, { "B", "A", 1, 31.0f, 29 },
                { "C", "B", 1, 31.5f, 29, true }, { "D", "B", 1, 33.0f, 31 },
                { "E", "B", 1, 10000, 35 } },
            "A 1 20, B 1 20, C 0 0, D 1 20, E 0 0" },
        { "three levels by seed times: the fast cut opens the middle group, the slow cut closes it",
            PR::Level::Three, false, false, 30, 32, 0,
            { { "A", "A", 1, 31.0f, 29.9f }, { "B", "A", 1, 30.0f, 30 }, { "C", "B", 1, 29.0f, 32 },
                { "D", "B", 1, 28.0f, 32.1f } },
            "A 1 20, B 2 17, C 1 20, D 1 20" },
        { "an event without the cuts of its level is placed as one group", PR::Level::Two, false,
            false, 0, 0, 0, { { "A", "A", 1, 31.0f, 29 }, { "B", "B", 1, 30.0f, 40 } },
            "A 2 17, B 1 20" },
        { "a timed final that does not count for the team scores earns nothing as one group",
            PR::Level::Single, false, false, 0, 0, 0,
            { { "A", "A", 1, 31.0f, 29 }, { "B", "B", 1, 30.0f, 40 } }, "A 2 0, B 1 0", false },
        { "its groups at two levels score all the same", PR::Level::Two, false, false, 0, 35, 0,
            { { "A", "A", 1, 31.0f, 29 }, { "B", "B", 1, 30.0f, 40 } }, "A 1 20, B 1 20", false },
        { "two levels by result times: a result exactly at the slow cut is in the slow group",
            PR::Level::Two, true, false, 0, 30, 0,
            { { "A", "A", 1, 29.9f, 35 }, { "B", "B", 1, 30.0f, 20 }, { "C", "A", 1, 30.5f, 20 } },
            "A 1 20, B 1 20, C 2 17" },
        { "three levels by result times: a result exactly at either cut is in the slower group",
            PR::Level::Three, true, false, 30, 32, 0,
            { { "A", "A", 1, 29.9f, 35 }, { "B", "B", 1, 30.0f, 20 }, { "C", "A", 1, 31.0f, 20 },
                { "D", "B", 1, 32.0f, 20 }, { "E", "A", 1, 33.0f, 20 } },
            "A 1 20, B 1 20, C 2 17, D 1 20, E 2 17" },
        { "a team whose swims are all disqualified counts among the teams: the maximum applies",
            PR::Level::Single, false, false, 0, 0, 1,
            { { "A1", "A", 1, 29.0f, 30 }, { "A2", "A", 1, 30.0f, 30 },
                { "B1", "B", 1, 28.0f, 30, true } },
            "A1 1 20, A2 2 0, B1 0 0" },
        { "a diving final dived in two heats is one list by score, the highest first",
            PR::Level::Single, false, true, 0, 0, 0,
            { { "A", "A", 2, 300.0f, 0 }, { "B", "B", 2, 250.0f, 0 }, { "C", "C", 1, 280.0f, 0 },
                { "D", "D", 1, 200.0f, 0 } },
            "A 1 20, B 3 16, C 2 17, D 4 15", true, 8 },
        { "an event of another score plan takes that plan's list", PR::Level::Single, false, false,
            0, 0, 0, { { "A", "A", 1, 29.0f, 30 }, { "B", "B", 1, 30.0f, 30 } }, "A 1 10, B 2 5",
            true, 1, 2 },
        { "a faster final of two finalists in a 6-lane pool: the slower final is placed from 7",
            PR::Level::Single, false, true, 0, 0, 0,
            { { "A", "A", 2, 30.0f, 30 }, { "B", "B", 2, 30.5f, 30 }, { "C", "A", 1, 29.0f, 30 },
                { "D", "B", 1, 31.0f, 30 } },
            "A 1 20, B 2 17, C 7 12, D 8 11", true, 1, 1, 6, 2 },
        { "a finalist deleted from each of two final heats of 4: the slower final still starts "
          "at 5, after the seats the faster one was seeded into",
            PR::Level::Single, false, true, 0, 0, 0,
            { { "A", "A", 2, 30.0f, 30 }, { "B", "B", 2, 30.5f, 30 }, { "C", "A", 2, 31.0f, 30 },
                { "D", "B", 1, 29.0f, 30 }, { "E", "A", 1, 32.0f, 30 } },
            "A 1 20, B 2 17, C 3 16, D 5 14, E 6 13", true, 1, 1, 4, 2 },
        { "three final heats of 3 seeded, the top one emptied: the others keep their seats",
            PR::Level::Single, false, true, 0, 0, 0,
            { { "A", "A", 2, 30.0f, 30 }, { "B", "B", 1, 29.0f, 30 } }, "A 4 15, B 7 12", true, 1,
            1, 3, 3 },
        // A heat's own swimmers in more lanes than the seats move the heats below it, never
        // the heat itself.
        { "a fifth swimmer in a spare lane of the slower final of a 4-lane pool: that final "
          "still starts at 5",
            PR::Level::Single, false, true, 0, 0, 0,
            { { "A", "A", 2, 30.0f, 30 }, { "B", "B", 2, 30.5f, 30 }, { "C", "A", 2, 31.0f, 30 },
                { "D", "B", 2, 31.5f, 30 }, { "E", "A", 1, 29.0f, 30 }, { "F", "B", 1, 32.0f, 30 },
                { "G", "A", 1, 33.0f, 30 }, { "H", "B", 1, 34.0f, 30 },
                { "I", "A", 1, 35.0f, 30, false, 5 } },
            "A 1 20, B 2 17, C 3 16, D 4 15, E 5 14, F 6 13, G 7 12, H 8 11, I 9 0" },
        { "three finals of 2 seeded, a third swimmer in a spare lane of the middle one: the "
          "slowest starts after her",
            PR::Level::Single, false, true, 0, 0, 0,
            { { "A", "A", 3, 30.0f, 30, false, 1 }, { "B", "B", 3, 30.5f, 30, false, 2 },
                { "C", "A", 2, 31.0f, 30, false, 1 }, { "D", "B", 2, 31.5f, 30, false, 2 },
                { "E", "A", 2, 32.0f, 30, false, 3 }, { "F", "B", 1, 29.0f, 30, false, 1 } },
            "A 1 20, B 2 17, C 3 16, D 4 15, E 5 14, F 6 13", true, 1, 1, 2, 3 },
    };
    for (const Case &c : cases) {
        // Names the failing case in the message.
        SCOPED_TRACE(c.what);
        PR::Facts facts;
        // Where a case gives a seeding record, the settings say 8 lanes so that only the record
        // can give its numbers. In the 6-lane case C starts at 7 from the record; 8 lanes from the
        // settings would start her at 9.
        facts.lanes = c.seededLanes > 0 ? 8 : 4;
        // The record is keyed by the event's key, 1.
        if (c.seededLanes > 0)
            facts.finalsSeeded.insert(1, { c.seededLanes, c.seededHeats });
        facts.maxInd = c.maxInd;
        facts.individualPoints[1] = { 20, 17, 16, 15, 14, 13, 12, 11 };
        // The list the plan-2 case reads; its B takes item 2, 5.
        facts.individualPoints[2] = { 10, 5, 3 };
        PR::Event e;
        e.key = 1;
        e.stroke = c.stroke;
        e.plan = c.plan;
        e.final = c.final;
        e.scoring = c.counts;
        e.fastCut = c.fastCut;
        e.slowCut = c.slowCut;
        facts.events.insert(1, e);
        facts.eventKeys = { 1 };
        // The keys of each swim are i + 1, the same number the expected text's lookups use below.
        for (int i = 0; i < int(c.swims.size()); ++i) {
            PR::Swim s;
            s.resultKey = s.entryKey = s.swimmerKey = i + 1;
            s.eventKey = 1;
            // A final's swims are race type 3 and all others timed finals (1). There are no prelim
            // rows, so a final is placed from its own swims alone.
            s.raceType = c.final ? 3 : 1;
            s.heat = c.swims[std::size_t(i)].heat;
            // Default lanes run 1, 2, 3, 4, 1, ...: the fifth swim (i = 4) is in lane 1.
            s.lane = c.swims[std::size_t(i)].lane > 0 ? c.swims[std::size_t(i)].lane : 1 + i % 4;
            s.result = c.swims[std::size_t(i)].result;
            s.seed = c.swims[std::size_t(i)].seed;
            s.dq = c.swims[std::size_t(i)].dq;
            s.team = QLatin1String(c.swims[std::size_t(i)].team);
            facts.add(s);
        }
        // The names are left empty, so the default group names apply; this test checks only places
        // and points.
        PR::Type type;
        type.level = c.level;
        type.byResults = c.byResults;
        const PR::Expected expected = PR::compute(facts, type);
        QStringList shown;
        // A swim missing from place or points reads as 0, the same as a swim without a place.
        for (int i = 0; i < int(c.swims.size()); ++i)
            shown << QStringLiteral("%1 %2 %3")
                         .arg(QLatin1String(c.swims[std::size_t(i)].name))
                         .arg(expected.place.value(i + 1))
                         .arg(double(expected.points.value(i + 1)));
        // Compared as std::string, so a failure prints both whole lines.
        EXPECT_EQ(shown.join(QStringLiteral(", ")).toStdString(), std::string(c.expected));
    }
}
