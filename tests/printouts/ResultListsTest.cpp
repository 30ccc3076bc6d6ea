#include "ProgramsFixture.h"
#include "TieCases.h"

#include "foundation/SetupData.h"
#include "meet/splits.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

namespace {

class ResultLists : public ProgramsFixture
{
protected:
    void addSplits(int resultKey, int count)
    {
        splits s;
        s.setDB(*db);
        s.openTable();
        for (int i = 1; i <= count; ++i)
            s.addSplit(resultKey, float(10 * i), i);
    }
    void setDq(int resultKey)
    {
        db->exec(QStringLiteral("UPDATE Results SET DQ = -1 WHERE ResultKey = ?"), { resultKey });
    }
    // The places a placing stored, by swim.
    void place(const std::vector<std::pair<int, int>> &places)
    {
        for (const auto &[resultKey, place] : places)
            db->exec(QStringLiteral("UPDATE Results SET Place = ? WHERE ResultKey = ?"),
                { place, resultKey });
    }
};

QString heading(const QString &text)
{
    return QStringLiteral("# @0 ") + text;
}

} // namespace

// Each swim shows the place the placing stored: a shared place as "Tie"; the record mark of a
// time faster than the record; one split prints nothing, six print four and two; a swim
// without a time and a disqualified swim hold no place and come last without one, the
// disqualified one with "DQ" at 35 and no splits.
TEST_F(ResultLists, TimedFinalPlacesMarksAndSplits)
{
    const int event = addEvent();
    addRecord(event, QStringLiteral("Pool"), QStringLiteral("Rec Holder"), 105.5f);
    const int a
        = enter(swimmer(QStringLiteral("Ann"), QStringLiteral("A")), event, 0, 1, 1, 105.32f);
    const int b = enter(
        swimmer(QStringLiteral("Bea"), QStringLiteral("B"), 12, false), event, 0, 1, 2, 105.32f);
    const int c = enter(swimmer(QStringLiteral("Cai"), QStringLiteral("C")), event, 0, 1, 3, 106);
    enter(swimmer(QStringLiteral("Eve"), QStringLiteral("E")), event, 0, 1, 5, 10000);
    const int d = enter(swimmer(QStringLiteral("Dee"), QStringLiteral("D")), event, 0, 1, 4, 100);
    setDq(d);
    place({ { a, 1 }, { b, 1 }, { c, 3 } });
    addSplits(a, 6);
    addSplits(b, 1);
    addSplits(d, 6);
    results.printResults(*printer, { event }, {}, {}, 1, true);
    EXPECT_EQ(lines(),
        (QStringList { heading(QStringLiteral("Event 1 - ") + headingOf(event)),
            QStringLiteral("@3 *Pool: Rec Holder 1:05.50"),
            QStringLiteral("@1  1 @4 * @5 Ann A @24 12 @27 ABC @35 1:05.32"),
            QStringLiteral("@4 10.00 @13 20.00 @22 30.00 @31 40.00"),
            QStringLiteral("@4 50.00 @13 60.00"),
            QStringLiteral("@1 Tie @4 * @5 Bea B @24 12 @27 unABC @35 1:05.32"),
            QStringLiteral("@1  3 @4   @5 Cai C @24 12 @27 ABC @35 1:06.00"),
            QStringLiteral("@4   @5 Eve E @24 12 @27 ABC @35 NT"),
            QStringLiteral("@4 * @5 Dee D @24 12 @27 ABC @35 DQ") }));
}

// Prelims and finals: the higher final heat first, each final with the place the placing
// stored (the lower heat's after the lanes of the higher one); a disqualified finalist, with
// or without a time or with "DQ" typed as its time, shows no place, the prelim time at 35 and "DQ"
// at 44; a final not swum yet is listed after the placed swims of its heat, without a place; then
// "Prelims" with their own places.
TEST_F(ResultLists, FinalsThenPrelims)
{
    const int event = addEvent(1, true);
    struct Swim
    {
        const char *name;
        float prelim;
        int heat;
        float final;
        bool dq;
        int prelimPlace;
        int finalPlace;
    };
    for (const Swim &s :
        { Swim { "A", 30, 2, 29, false, 1, 1 }, Swim { "B", 31, 2, 30, true, 2, 0 },
            Swim { "C", 32, 1, 28, false, 3, 7 }, Swim { "D", 33, 2, 0, false, 4, 0 },
            Swim { "E", 34, 2, 10000, true, 5, 0 }, Swim { "G", 35, 2, 20000, false, 6, 0 } }) {
        const int r = enter(
            swimmer(QStringLiteral("Fin"), QString::fromLatin1(s.name)), event, 0, 1, 1, s.prelim);
        const int f = addSwim(entryOf(r), 3, s.final, s.heat, 4);
        if (s.dq)
            setDq(f);
        place({ { r, s.prelimPlace }, { f, s.finalPlace } });
    }
    results.printResults(*printer, { event }, {}, {}, 1, false);
    EXPECT_EQ(lines(),
        (QStringList { heading(QStringLiteral("Event 1 - ") + headingOf(event)),
            QStringLiteral("@1  1 @4   @5 Fin A @24 12 @27 ABC @35 30.00 @43 29.00"),
            QStringLiteral("@4   @5 Fin D @24 12 @27 ABC @35 33.00 @43 NT"),
            QStringLiteral("@4   @5 Fin G @24 12 @27 ABC @35 35.00 @44 DQ"),
            QStringLiteral("@4   @5 Fin B @24 12 @27 ABC @35 31.00 @44 DQ"),
            QStringLiteral("@4   @5 Fin E @24 12 @27 ABC @35 34.00 @44 DQ"),
            QStringLiteral("@1  7 @4   @5 Fin C @24 12 @27 ABC @35 32.00 @43 28.00"),
            QStringLiteral("@0 Prelims"),
            QStringLiteral("@1  1 @4   @5 Fin A @24 12 @27 ABC @35 30.00"),
            QStringLiteral("@1  2 @4   @5 Fin B @24 12 @27 ABC @35 31.00"),
            QStringLiteral("@1  3 @4   @5 Fin C @24 12 @27 ABC @35 32.00"),
            QStringLiteral("@1  4 @4   @5 Fin D @24 12 @27 ABC @35 33.00"),
            QStringLiteral("@1  5 @4   @5 Fin E @24 12 @27 ABC @35 34.00"),
            QStringLiteral("@1  6 @4   @5 Fin G @24 12 @27 ABC @35 35.00") }));
}

// A tie broken by a swim-off: the event's own results list each swimmer once with the place
// the placing stored, the swim-off's winner first; a swim not swum yet after them without a
// place; the swim-off swims follow under "Swimoff" with the swim-off's places.
TEST_F(ResultLists, SwimoffIsListedAsTheSwimoff)
{
    const int event = addEvent();
    const int chan
        = enter(swimmer(QStringLiteral("Mei"), QStringLiteral("Chan")), event, 0, 1, 1, 26.50f);
    const int ly
        = enter(swimmer(QStringLiteral("Kim"), QStringLiteral("Ly")), event, 0, 1, 2, 26.50f);
    enter(swimmer(QStringLiteral("Una"), QStringLiteral("Swum")), event, 0, 1, 3, 0);
    const int third
        = enter(swimmer(QStringLiteral("Rae"), QStringLiteral("Third")), event, 0, 1, 4, 27.00f);
    const int lyOff = addSwim(entryOf(ly), 4, 26.20f, 1, 4);
    const int chanOff = addSwim(entryOf(chan), 4, 26.40f, 1, 5);
    place({ { ly, 1 }, { chan, 2 }, { third, 3 }, { lyOff, 1 }, { chanOff, 2 } });
    results.printResults(*printer, { event }, {}, {}, 1, false);
    EXPECT_EQ(lines(),
        (QStringList { heading(QStringLiteral("Event 1 - ") + headingOf(event)),
            QStringLiteral("@1  1 @4   @5 Kim Ly @24 12 @27 ABC @35 26.50"),
            QStringLiteral("@1  2 @4   @5 Mei Chan @24 12 @27 ABC @35 26.50"),
            QStringLiteral("@1  3 @4   @5 Rae Third @24 12 @27 ABC @35 27.00"),
            QStringLiteral("@4   @5 Una Swum @24 12 @27 ABC @35 NT"), QStringLiteral("@0 Swimoff"),
            QStringLiteral("@1  1 @4   @5 Kim Ly @24 12 @27 ABC @35 26.20"),
            QStringLiteral("@1  2 @4   @5 Mei Chan @24 12 @27 ABC @35 26.40") }));
}

// A relay's legs follow every relay line, whatever the flags; three legs print the third.
TEST_F(ResultLists, RelayLegsAlwaysPrint)
{
    const int event = addEvent(6);
    const int r = enter(swimmer(QStringLiteral("ABC"), QStringLiteral("A")), event, 0, 1, 1, 200);
    place({ { r, 1 } });
    addLegs(r,
        { swimmer(QStringLiteral("Ann"), QStringLiteral("L"), 12),
            swimmer(QStringLiteral("Bea"), QStringLiteral("L"), 11),
            swimmer(QStringLiteral("Cai"), QStringLiteral("L"), 10) });
    results.printResults(*printer, { event }, {}, {}, 1, false);
    EXPECT_EQ(lines(),
        (QStringList { heading(QStringLiteral("Event 1 - ") + headingOf(event)),
            QStringLiteral("@1  1 @4   @5 ABC A @27 ABC @35 2:00.00"),
            QStringLiteral("@6 Ann L 12,  Bea L 11,"), QStringLiteral("@6 Cai L 10") }));
}

// By age group: the girls' block before the boys' under the same group text, numbered from 1
// in each (a disqualified swim without a number); a line marked "DQ" leaves the next line's time
// as it is, in this printout and the next.
TEST_F(ResultLists, ByAgeGirlsFirstAndDqForItsLineOnly)
{
    QString folder = SetupData().getDataRootPath();
    if (folder.isEmpty())
        folder = qEnvironmentVariable("POOLWICK_HOME");
    QFile ages(QDir(folder).filePath(QStringLiteral("agegrps.dat")));
    ASSERT_TRUE(ages.open(QIODevice::WriteOnly));
    ages.write("0,10\n11,12\n");
    ages.close();
    const int event = addEvent();
    const int boy
        = enter(swimmer(QStringLiteral("Bo"), QStringLiteral("Boy"), 10, true, QStringLiteral("M")),
            event, 0, 1, 1, 31);
    const int dq
        = enter(swimmer(QStringLiteral("Di"), QStringLiteral("Girl"), 9), event, 0, 1, 2, 29);
    setDq(dq);
    const int ev
        = enter(swimmer(QStringLiteral("Ev"), QStringLiteral("Girl"), 10), event, 0, 1, 3, 32);
    const int fay
        = enter(swimmer(QStringLiteral("Fay"), QStringLiteral("Older"), 12), event, 0, 1, 4, 33);
    place({ { boy, 1 }, { ev, 2 }, { fay, 3 } });
    results.printResultsByAge(*printer, { event }, {}, {}, 1, false);
    results.printResults(*printer, { event }, {}, {}, 1, false);
    ages.remove();
    const QString title = heading(QStringLiteral("Event 1 - ") + headingOf(event));
    EXPECT_EQ(lines(),
        (QStringList { title, QStringLiteral("@2  10&U"),
            QStringLiteral("@1  1 @5 Ev Girl @25 10 @28 ABC @35 32.00"),
            QStringLiteral("@5 Di Girl @25 9 @28 ABC @35 DQ"), QStringLiteral("@2  11- 12"),
            QStringLiteral("@1  1 @5 Fay Older @25 12 @28 ABC @35 33.00"),
            QStringLiteral("@2  10&U"), QStringLiteral("@1  1 @5 Bo Boy @25 10 @28 ABC @35 31.00"),
            title, QStringLiteral("@1  1 @4   @5 Bo Boy @24 10 @27 ABC @35 31.00"),
            QStringLiteral("@1  2 @4   @5 Ev Girl @24 10 @27 ABC @35 32.00"),
            QStringLiteral("@1  3 @4   @5 Fay Older @24 12 @27 ABC @35 33.00"),
            QStringLiteral("@4   @5 Di Girl @24 9 @27 ABC @35 DQ") }));
}

// A line shows "Tie" only where both its place and its result are those of the line before.
TEST_F(ResultLists, TieOnlyForTheSamePlaceAndResult)
{
    static const QRegularExpression placeColumn(QStringLiteral("^@1 +(\\S+) @4"));
    for (const TieCases::Case &c : TieCases::cases()) {
        SCOPED_TRACE(c.name);
        paper->clear();
        const int event = addEvent();
        int lane = 0;
        for (const TieCases::Swim &s : c.swims) {
            ++lane;
            place({ { enter(swimmer(QStringLiteral("Lane"), Str(lane).trimmed()), event, 0, 1, lane,
                          s.result),
                s.place } });
        }
        results.printResults(*printer, { event }, {}, {}, 1, false);
        QStringList places;
        for (const QString &line : lines()) {
            const QRegularExpressionMatch m = placeColumn.match(line);
            if (m.hasMatch())
                places << m.captured(1);
        }
        EXPECT_EQ(places, c.places);
    }
}

// By age group a number for each swim that takes a place, in place order, within the group: a
// tie shares one ("Tie" on the later line); a disqualified swim (by its flag or "DQ" typed), one
// without a time, one not swum yet and an exhibition swim follow without a number. A diver's
// score ranks from the highest down.
TEST_F(ResultLists, ByAgeNumbersOnlyTheSwimsThatPlace)
{
    QString folder = SetupData().getDataRootPath();
    if (folder.isEmpty())
        folder = qEnvironmentVariable("POOLWICK_HOME");
    QFile ages(QDir(folder).filePath(QStringLiteral("agegrps.dat")));
    ASSERT_TRUE(ages.open(QIODevice::WriteOnly));
    ages.write("0,12\n");
    ages.close();
    const auto removeAges = qScopeGuard([&] { ages.remove(); });
    struct Swim
    {
        const char *name;
        float result;
        bool dq = false;
        bool exhibition = false;
    };
    const struct
    {
        const char *what;
        int stroke;
        std::vector<Swim> swims; // in lane order
        QStringList expected; // number (or "-") and name, line by line
    } cases[] = {
        { "a tie shares one number; no number for a swim not swum yet, without a time or "
          "disqualified",
            1,
            { { "Unswum", 0 }, { "Third", 31 }, { "TieA", 30 }, { "TieB", 30 }, { "NoTime", 10000 },
                { "Flagged", 29, true }, { "Typed", 20000 }, { "First", 28 } },
            { "1 First", "2 TieA", "Tie TieB", "4 Third", "- Unswum", "- NoTime", "- Typed",
                "- Flagged" } },
        { "an exhibition swim takes no number", 1,
            { { "Guest", 27, false, true }, { "Own", 29 }, { "Next", 30 } },
            { "1 Own", "2 Next", "- Guest" } },
        { "divers from the highest score", 8,
            { { "Low", 150 }, { "High", 310.5f }, { "Mid", 260 } },
            { "1 High", "2 Mid", "3 Low" } },
    };
    static const QRegularExpression line(QStringLiteral("^(?:@1 +(\\S+) )?@5 (\\S+) "));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        paper->clear();
        const int event = addEvent(c.stroke);
        int lane = 0;
        for (const Swim &sw : c.swims) {
            const int r = enter(swimmer(QString::fromLatin1(sw.name), QStringLiteral("Age")), event,
                0, 1, ++lane, sw.result);
            if (sw.dq)
                setDq(r);
            if (sw.exhibition)
                db->exec(QStringLiteral("UPDATE Entry SET Unofficial = -1 WHERE Entrykey = ?"),
                    { entryOf(r) });
        }
        results.printResultsByAge(*printer, { event }, {}, {}, 1, false);
        QStringList shown;
        for (const QString &text : lines()) {
            const QRegularExpressionMatch m = line.match(text);
            if (m.hasMatch())
                shown << (m.captured(1).isEmpty() ? QStringLiteral("-") : m.captured(1)) + u' '
                        + m.captured(2);
        }
        EXPECT_EQ(shown, c.expected);
    }
}

// A diving final dived in two heats is one list by score: the results list prints its places in
// place order, not heat by heat, and the press results list each of the first places, whether
// the places are stored or worked out for a final never placed.
TEST_F(ResultLists, ADivingFinalOfTwoHeatsListsItsPlacesInOrder)
{
    const int event = addEvent(8, true);
    setFinalHeats(event, 2);
    struct Diver
    {
        const char *name;
        int heat;
        float score;
        int place;
    };
    const Diver divers[] = { { "Ann", 2, 300, 1 }, { "Bea", 2, 250, 3 }, { "Cat", 1, 280, 2 },
        { "Dee", 1, 200, 4 } };
    std::vector<std::pair<int, int>> stored;
    int lane = 0;
    for (const Diver &d : divers) {
        const int prelim = enter(
            swimmer(QString::fromLatin1(d.name), QStringLiteral("Div")), event, 0, 1, ++lane, 200);
        stored.emplace_back(addSwim(entryOf(prelim), 3, d.score, d.heat, lane), d.place);
    }
    static const QRegularExpression finalLine(
        QStringLiteral("^@1 +(\\d+) @4 .*@5 (\\S+) Div .*@43 "));
    static const QRegularExpression pressItem(QStringLiteral("(\\d+)\\. (\\S+) Div,"));
    for (const bool placed : { true, false }) {
        SCOPED_TRACE(placed ? "places stored" : "never placed");
        paper->clear();
        place(placed ? stored : std::vector<std::pair<int, int>> {});
        if (!placed)
            db->exec(QStringLiteral("UPDATE Results SET Place = 0"));
        results.printResults(*printer, { event }, {}, {}, 1, false);
        QStringList finals;
        for (const QString &text : lines()) {
            const QRegularExpressionMatch m = finalLine.match(text);
            if (m.hasMatch())
                finals << m.captured(1) + u' ' + m.captured(2);
        }
        EXPECT_EQ(finals, (QStringList { "1 Ann", "2 Cat", "3 Bea", "4 Dee" }));
        QStringList press;
        for (const QRegularExpressionMatch &m :
            pressItem.globalMatch(results.pressResultLines({ event }, {}, {}).value(4)))
            press << m.captured(1) + u' ' + m.captured(2);
        EXPECT_EQ(press, (QStringList { "1 Ann", "2 Cat", "3 Bea", "4 Dee" }));
    }
}

// "Prelims" heads the prelims only where there are some: an event with finals and no results
// lists nothing; one whose finals are not swum yet lists its prelims under its heading.
TEST_F(ResultLists, PrelimsOnlyWhereThereAreSome)
{
    const int empty = addEvent(1, true);
    const int prelimsOnly = addEvent(1, true);
    const int r
        = enter(swimmer(QStringLiteral("Pre"), QStringLiteral("Lim")), prelimsOnly, 0, 1, 1, 30);
    place({ { r, 1 } });
    results.printResults(*printer, { empty, prelimsOnly }, {}, {}, 1, false);
    EXPECT_EQ(lines(),
        (QStringList { heading(QStringLiteral("Event 2 - ") + headingOf(prelimsOnly)),
            QStringLiteral("@0 Prelims"),
            QStringLiteral("@1  1 @4   @5 Pre Lim @24 12 @27 ABC @35 30.00") }));
}
