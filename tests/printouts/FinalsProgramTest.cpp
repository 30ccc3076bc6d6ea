#include "ProgramsFixture.h"

#include "foundation/SetupData.h"

namespace {

class FinalsProgram : public ProgramsFixture
{
protected:
    // A swimmer of the prelims (seed, prelim time) seeded into a final heat and lane, from the
    // prelims or, with a semifinal time, from the semifinals; the final holds the time that
    // seeded it as seeding leaves it (PrelimSeed), or none, as a results file leaves it.
    void finalist(int event, const QString &name, float seed, float prelim, int heat, int lane,
        float semi = 0, bool seeded = true)
    {
        const int r = enter(swimmer(QStringLiteral("Fin"), name), event, seed, 1, 1, prelim);
        if (semi > 0)
            addSwim(entryOf(r), 6, semi, 1, lane);
        const int final = addSwim(entryOf(r), 3, 0, heat, lane);
        if (seeded)
            db->exec(QStringLiteral("UPDATE Results SET PrelimSeed = ? WHERE ResultKey = ?"),
                { semi > 0 ? semi : prelim, final });
    }
};

QString heading(const QString &text)
{
    return QStringLiteral("# @0 ") + text;
}

} // namespace

// Final heats under their names (lane, name, age, club code, seed, prelim time), rows past lane
// 10 never among them; the first two alternates numbered 1 and 2; a single alternate alone.
// The heading carries the event number after "Final" and a blank.
TEST_F(FinalsProgram, FinalHeatsAndAlternates)
{
    SetupData setup;
    setup.setFinalHeatName(1, QStringLiteral("Consolation"));
    setup.setFinalHeatName(2, QStringLiteral("Championship"));
    const int event = addEvent(1, true, QStringLiteral("4B"));
    finalist(event, QStringLiteral("A"), 30, 29, 2, 4);
    finalist(event, QStringLiteral("B"), 31, 30, 2, 5);
    finalist(event, QStringLiteral("C"), 32, 31, 1, 4);
    finalist(event, QStringLiteral("D"), 33, 32, 2, 11);
    finalist(event, QStringLiteral("E"), 34, 33, 2, 12);
    const QString line = QStringLiteral("@1 %1 @5 Fin %2 @25 12 @28 ABC @35 %3.00 @43 %4.00");
    const QStringList heats { heading(QStringLiteral("Final 4B - ") + headingOf(event)),
        QStringLiteral("# @0 Consolation"), line.arg(Str(4), QStringLiteral("C")).arg(32).arg(31),
        QStringLiteral("# @0 Championship"), line.arg(Str(4), QStringLiteral("A")).arg(30).arg(29),
        line.arg(Str(5), QStringLiteral("B")).arg(31).arg(30), QStringLiteral("# @0 Alternates") };
    results.printFinalsProgram(*printer, { event }, {}, {}, 1);
    EXPECT_EQ(lines(),
        QStringList(heats) << line.arg(Str(1), QStringLiteral("D")).arg(33).arg(32)
                           << line.arg(Str(2), QStringLiteral("E")).arg(34).arg(33));

    db->exec(QStringLiteral("DELETE FROM Seeding WHERE Lane = 12"));
    paper->clear();
    results.printFinalsProgram(*printer, { event }, {}, {}, 1);
    EXPECT_EQ(lines(), QStringList(heats) << line.arg(Str(1), QStringLiteral("D")).arg(33).arg(32));
}

// A final seeded from the semifinals shows the semifinal times that seeded it, not the
// prelim times, for the finalists and the alternates alike.
TEST_F(FinalsProgram, AFinalFromSemifinalsShowsTheSemifinalTimes)
{
    SetupData().setFinalHeatName(1, QStringLiteral("Final"));
    const int event = addEvent(1, true, QStringLiteral("5"));
    finalist(event, QStringLiteral("A"), 30, 29, 1, 4, 28.5f);
    finalist(event, QStringLiteral("B"), 31, 28, 1, 5, 28.75f);
    finalist(event, QStringLiteral("C"), 32, 31, 1, 11, 29.5f);
    const QString line = QStringLiteral("@1 %1 @5 Fin %2 @25 12 @28 ABC @35 %3.00 @43 %4");
    results.printFinalsProgram(*printer, { event }, {}, {}, 1);
    EXPECT_EQ(lines(),
        (QStringList { heading(QStringLiteral("Final 5 - ") + headingOf(event)),
            QStringLiteral("# @0 Final"),
            line.arg(Str(4), QStringLiteral("A")).arg(30).arg("28.50"),
            line.arg(Str(5), QStringLiteral("B")).arg(31).arg("28.75"),
            QStringLiteral("# @0 Alternates"),
            line.arg(Str(1), QStringLiteral("C")).arg(32).arg("29.50") }));
}

// Finals that came from a results file hold no seeding time: each line shows the earlier
// round's result instead of NT, the prelim time, or the semifinal time for a final seeded
// from semifinals; a stored seeding time still wins over both.
TEST_F(FinalsProgram, AFinalWithoutAStoredSeedingTimeShowsTheEarlierRound)
{
    SetupData().setFinalHeatName(1, QStringLiteral("Final"));
    const QString line = QStringLiteral("@1 %1 @5 Fin %2 @25 12 @28 ABC @35 %3.00 @43 %4");
    const struct
    {
        const char *name;
        float semiA, semiB;
        const char *shownA, *shownB;
    } cases[] = {
        { "from prelims", 0, 0, "29.00", "31.00" },
        { "from semifinals", 28.5f, 30.25f, "28.50", "30.25" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int event = addEvent(1, true, QStringLiteral("7"));
        finalist(event, QStringLiteral("A"), 30, 29, 1, 4, c.semiA, false);
        finalist(event, QStringLiteral("B"), 32, 31, 1, 11, c.semiB, false);
        finalist(event, QStringLiteral("C"), 33, 27, 1, 5, 0, true);
        paper->clear();
        results.printFinalsProgram(*printer, { event }, {}, {}, 1);
        EXPECT_EQ(lines(),
            (QStringList { heading(QStringLiteral("Final 7 - ") + headingOf(event)),
                QStringLiteral("# @0 Final"),
                line.arg(Str(4), QStringLiteral("A")).arg(30).arg(c.shownA),
                line.arg(Str(5), QStringLiteral("C")).arg(33).arg("27.00"),
                QStringLiteral("# @0 Alternates"),
                line.arg(Str(1), QStringLiteral("B")).arg(32).arg(c.shownB) }));
    }
}

// A timed final of heats 1 to 6 with 2 heats swum at finals: heats 5 and 6 with lane, name,
// age, club and seed, then every result so far numbered from 1. An event with 0 heats at
// finals, or one without seeded swims, does not stop the printout.
TEST_F(FinalsProgram, TimedFinalHeatsSwumAtFinals)
{
    const int none = addEvent();
    const int unseeded = addEvent();
    setFinalHeats(unseeded, 2);
    const int event = addEvent();
    setFinalHeats(event, 2);
    for (int heat = 1; heat <= 6; ++heat)
        enter(swimmer(QStringLiteral("Tf"), QStringLiteral("H%1").arg(heat)), event, 50 - heat,
            heat, 2, heat <= 4 ? 40 + heat : 10000);
    results.printFinalsProgram(*printer, { none, unseeded, event }, {}, {}, 1);
    EXPECT_EQ(lines(),
        (QStringList { heading(QStringLiteral("Final 2 - ") + headingOf(unseeded)),
            QStringLiteral("@2 Heats swum at finals"),
            heading(QStringLiteral("Final 3 - ") + headingOf(event)),
            QStringLiteral("@2 Heats swum at finals"), QStringLiteral("@2 Heat 5"),
            QStringLiteral("@1  2 @5 Tf H5 @25 12 @28 ABC @35 45.00"), QStringLiteral("@2 Heat 6"),
            QStringLiteral("@1  2 @5 Tf H6 @25 12 @28 ABC @35 44.00"),
            QStringLiteral("@2 Results of previous heats"),
            QStringLiteral("@1  1 @5 Tf H1 @25 12 @28 ABC @35 49.00 @43 41.00"),
            QStringLiteral("@1  2 @5 Tf H2 @25 12 @28 ABC @35 48.00 @43 42.00"),
            QStringLiteral("@1  3 @5 Tf H3 @25 12 @28 ABC @35 47.00 @43 43.00"),
            QStringLiteral("@1  4 @5 Tf H4 @25 12 @28 ABC @35 46.00 @43 44.00") }));
}

// Finals from timed finals with [Meet] FinalHeats 2 on heats 1 to 5: heats 4 and 5 under names
// 1 and 2 with a line for the timers, then the two lowest seeds of heat 3 (equal seeds by
// key). With FinalHeats 0, or no seeded swims, the event shows its heading at most and the
// next event still prints.
TEST_F(FinalsProgram, FinalsFromTimedFinals)
{
    SetupData setup;
    setup.setFinalHeatName(1, QStringLiteral("Heat B"));
    setup.setFinalHeatName(2, QStringLiteral("Heat A"));
    const int empty = addEvent();
    const int event = addEvent();
    for (int heat = 1; heat <= 5; ++heat) {
        const float seeds[3] = { 40.0f - heat, heat == 3 ? 36.0f : 41.0f, 36.0f };
        for (int lane = 1; lane <= 3; ++lane)
            enter(swimmer(QStringLiteral("S%1").arg(heat), QStringLiteral("L%1").arg(lane)), event,
                seeds[lane - 1], heat, lane);
    }
    const QString timer = QStringLiteral("@1 %1 @5 S%2 L%3 @25 12 @28 ABC @35 %4 @42 ________");
    setup.setFinalheats(2);
    results.printTfFinalsProgram(*printer, { empty, event }, {}, {}, 1);
    EXPECT_EQ(lines(),
        (QStringList { heading(QStringLiteral("Final 2 - ") + headingOf(event)),
            QStringLiteral("# @0 Heat B"), timer.arg(Str(1)).arg(4).arg(1).arg("36.00"),
            timer.arg(Str(2)).arg(4).arg(2).arg("41.00"),
            timer.arg(Str(3)).arg(4).arg(3).arg("36.00"), QStringLiteral("# @0 Heat A"),
            timer.arg(Str(1)).arg(5).arg(1).arg("35.00"),
            timer.arg(Str(2)).arg(5).arg(2).arg("41.00"),
            timer.arg(Str(3)).arg(5).arg(3).arg("36.00"), QStringLiteral("# @0 Alternates"),
            timer.arg(Str(1)).arg(3).arg(2).arg("36.00"),
            timer.arg(Str(2)).arg(3).arg(3).arg("36.00") }));

    setup.setFinalheats(0);
    paper->clear();
    results.printTfFinalsProgram(*printer, { event, empty }, {}, {}, 1);
    EXPECT_EQ(lines(), (QStringList { heading(QStringLiteral("Final 2 - ") + headingOf(event)) }));
}

// The semifinal program: heats under "Heat n", headed by the event's number, not its key.
TEST_F(FinalsProgram, SemifinalHeadingUsesTheNumber)
{
    addEvent();
    const int event = addEvent(1, true, QStringLiteral("9"));
    const int r
        = enter(swimmer(QStringLiteral("Sam"), QStringLiteral("Semi")), event, 30, 1, 1, 29);
    addSwim(entryOf(r), 6, 0, 1, 3);
    results.printSemisProgram(*printer, { event }, {}, {}, 1);
    EXPECT_EQ(lines(),
        (QStringList { heading(QStringLiteral("SemiFinal 9 - ") + headingOf(event)),
            QStringLiteral("# @0 Heat 1"),
            QStringLiteral("@1  3 @5 Sam Semi @25 12 @28 ABC @35 30.00 @43 29.00") }));
}
