#include "foundation/SetupData.h"
#include "interchange/QtPrinting.h"
#include "interchange/SDIFile.h"
#include "interchange/SdiTestMeet.h"
#include "interchange/SdiText.h"
#include "meet/Meet.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "scoring/KeptPlaces.h"
#include "scoring/Scoring.h"

#include <QDir>

namespace {

// An individual result as the federation lays it out; empty fields stay blank.
struct D0
{
    QByteArray name = "Harper, Ann";
    QByteArray sex = "F";
    QByteArray distance = "100";
    QByteArray stroke = "1";
    QByteArray number = "";
    QByteArray ages = "UN12";
    QByteArray seed = "1:10.00";
    QByteArray prelim = "";
    QByteArray prelimCourse = "";
    QByteArray final = "";
    QByteArray finalCourse = "Y";
    QByteArray prelimHeat = "", prelimLane = "";
    QByteArray finalHeat = "", finalLane = "";
    QByteArray prelimPlace = "", finalPlace = "";
    QByteArray points = "";
};

QByteArray d0(const D0 &d)
{
    return columns({ { 1, "D0" }, { 3, "1" }, { 12, d.name }, { 56, "03072014" }, { 64, "11" },
        { 66, d.sex }, { 67, d.sex }, { 68, d.distance }, { 72, d.stroke }, { 73, d.number },
        { 77, d.ages }, { 89, d.seed }, { 97, "Y" }, { 98, d.prelim }, { 106, d.prelimCourse },
        { 116, d.final }, { 124, d.finalCourse }, { 125, d.prelimHeat }, { 127, d.prelimLane },
        { 129, d.finalHeat }, { 131, d.finalLane }, { 133, d.prelimPlace }, { 136, d.finalPlace },
        { 139, d.points } });
}

QByteArray e0(const QByteArray &letter, const QByteArray &sex, const QByteArray &final,
    const QByteArray &prelim = "", const QByteArray &distance = "200")
{
    return columns({ { 1, "E0" }, { 3, "1" }, { 12, letter }, { 13, "PCSSC" }, { 21, sex },
        { 22, distance }, { 26, "6" }, { 31, "UN12" }, { 46, "2:10.00" }, { 54, "Y" },
        { 55, prelim }, { 63, "Y" }, { 73, final } });
}

QByteArray f0(const QByteArray &name, const QByteArray &id, const QByteArray &prelimLeg = "",
    const QByteArray &finalLeg = "")
{
    return columns({ { 1, "F0" }, { 3, "1" }, { 16, "PCSSC" }, { 23, name }, { 74, "11" },
        { 76, "F" }, { 77, prelimLeg }, { 79, finalLeg }, { 93, id } });
}

// A G0 of `count` splits of `distance` holding the given ones (up to ten) from column 64.
QByteArray g0(int count, const QList<QByteArray> &times, const QByteArray &code = "F",
    const QByteArray &distance = "  50")
{
    QByteArray record = columns({ { 1, "G0" }, { 3, "1" }, { 16, "Harper, Ann" },
        { 57, QByteArray::number(count).rightJustified(2, ' ') }, { 59, distance }, { 63, "C" },
        { 144, code } });
    for (int i = 0; i < times.size(); ++i)
        record.replace(63 + 8 * i, times.at(i).size(), times.at(i));
    return record;
}

const QByteArray A0 = columns({ { 1, "A0" }, { 3, "1" }, { 4, "Ver. 3.0" }, { 12, "02" },
    { 44, "Other Maker" }, { 74, "Jane Contact" } });
const QByteArray B1 = columns({ { 1, "B1" }, { 3, "1" }, { 12, "Summer Open" },
    { 42, "1 Pool Road" }, { 64, "Suite 2" }, { 86, "Bay Town" }, { 106, "CA" }, { 108, "94000" },
    { 118, "USA" }, { 121, "1" }, { 122, "07102026" }, { 130, "07122026" }, { 150, "L" } });
const QByteArray C1 = columns(
    { { 1, "C1" }, { 3, "1" }, { 12, "PCSSC" }, { 18, "Sea Swim Club" }, { 48, "Sea SC" } });
const QByteArray Z0 = columns({ { 1, "Z0" }, { 3, "1" }, { 12, "02" } });

QByteArray file(const QList<QByteArray> &records, const QByteArray &end = "\r\n")
{
    QByteArray out;
    for (const QByteArray &record : records)
        out += record + end;
    return out;
}

} // namespace

class SdiResultsImportTest : public SdiTestMeet
{
protected:
    SdiImportResult import(const QByteArray &bytes, bool asEntries = false)
    {
        const QString path = QDir(folder()).filePath("results.sd3");
        EXPECT_TRUE(writeBytes(path, bytes));
        return m_sdi.importResults(path, asEntries);
    }

    // Every swim of the meet, one line each, in key order: swimmer, event, race type, time,
    // flags, place, heat and lane, and the entry's seed and points.
    QStringList swims()
    {
        QStringList out;
        Statement &rows = db().prepare(
            "SELECT Swimmer.Lname, Entry.EventKey, Results.raceType, printf('%.2f', "
            "Results.Result), Results.DQ, Results.Scratch, Results.Place, Seeding.Heat, "
            "Seeding.Lane, printf('%.2f', Entry.SeedTime), printf('%.2f', Entry.Points) FROM "
            "Results INNER JOIN Entry ON Results.Entrykey = "
            "Entry.Entrykey INNER JOIN Swimmer ON Entry.SwimmerKey = Swimmer.SwimmerKey LEFT "
            "JOIN Seeding ON Seeding.ResultKey = Results.ResultKey ORDER BY Results.ResultKey");
        while (rows.step()) {
            QStringList f;
            for (int c = 0; c < 11; ++c)
                f << (rows.isNull(c) ? QStringLiteral("-") : rows.textValue(c));
            out << f.join(' ');
        }
        return out;
    }

    QString snapshot()
    {
        return rowCounts({ "Events", "Teams", "Swimmer", "Entry", "Results", "Seeding", "Splits",
            "RelayNames" });
    }
};

// One D0 each into a fresh meet with one event (100 free, girls 12 and under), stored as the
// case says; the swims it gives, as swims() lists them.
TEST_F(SdiResultsImportTest, SwimsOfAnIndividualResult)
{
    struct Case
    {
        const char *what;
        bool eventFinals;
        int strokeKey;
        D0 record;
        QStringList swims;
        bool finalsAfter;
    };
    D0 both;
    both.prelim = "29.50";
    both.final = "28.90";
    both.prelimHeat = "2";
    both.prelimLane = "4";
    both.finalHeat = "1";
    both.finalLane = "3";
    both.finalPlace = "2";
    both.points = "16";
    D0 finalAlone;
    finalAlone.final = "1:05.32";
    finalAlone.finalHeat = "3";
    finalAlone.finalLane = "5";
    finalAlone.prelimPlace = "4";
    finalAlone.finalPlace = "7";
    D0 dq;
    dq.prelim = "DQ";
    D0 scratched;
    scratched.prelim = "SCR";
    D0 diving;
    diving.stroke = "H";
    diving.seed = "281.35"; // points: no time of 2:81.35
    diving.final = "245.50";
    const Case cases[] = {
        { "prelim and final in a timed final", false, 1, both,
            { "Harper 1 2 29.50 0 0 0 2 4 110.00 16.00",
                "Harper 1 3 28.90 0 0 2 1 3 110.00 16.00" },
            true },
        { "a final alone", false, 1, finalAlone, { "Harper 1 1 105.32 0 0 4 3 5 110.00 0.00" },
            false },
        { "DQ", true, 1, dq, { "Harper 1 2 20000.00 -1 0 0 0 0 110.00 0.00" }, true },
        { "SCR", false, 1, scratched, { "Harper 1 1 30000.00 0 -1 0 0 0 110.00 0.00" }, false },
        { "diving", false, 8, diving, { "Harper 1 1 245.50 0 0 0 0 0 281.35 0.00" }, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db().exec("DELETE FROM Events");
        db().exec("DELETE FROM sqlite_sequence WHERE name = 'Events'");
        for (const char *table : { "Swimmer", "Entry", "Results", "Seeding" })
            db().exec(QStringLiteral("DELETE FROM %1").arg(table));
        addEvent(c.strokeKey, c.eventFinals, "F", false, 100, 12);
        D0 record = c.record;
        record.number = "1";
        const SdiImportResult result
            = import(file({ A0, C1, d0(record), Z0 }, c.eventFinals ? "\n" : "\r"));
        EXPECT_TRUE(result.imported) << result.refused.toStdString();
        EXPECT_EQ(swims(), c.swims);
        EXPECT_EQ(count("SELECT Final FROM Events WHERE EventKey = 1") != 0, c.finalsAfter);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Events"), 1);
    }
}

TEST_F(SdiResultsImportTest, AsEntriesTheTimesSwumAreTheSeeds)
{
    const int free = addEvent(1, true, "F", false, 100, 12);
    const int relay = addEvent(6, true, "F", false, 200, 12);
    D0 record;
    record.final = "1:05.32";
    record.prelim = "1:06.00";
    record.finalHeat = "1";
    record.finalLane = "4";
    const SdiImportResult result
        = import(file({ A0, C1, d0(record), g0(2, { "30.00", "1:05.32" }),
                     e0("A", "F", "2:01.50", "2:03.00"), f0("Hill, Amy", "AMYHILL"), Z0 }),
            true);
    ASSERT_TRUE(result.imported) << result.refused.toStdString();
    EXPECT_EQ(swims(),
        QStringList({ QString("Harper %1 2 10000.00 0 0 0 0 0 105.32 0.00").arg(free),
            QString("A %1 2 10000.00 0 0 0 0 0 201.50 0.00").arg(relay) }));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Splits"), 0);
}

TEST_F(SdiResultsImportTest, SplitsOfOneSwim)
{
    addEvent(1, false, "F", false, 100, 12);
    D0 record;
    record.number = "1";
    record.final = "5:30.00";
    QList<QByteArray> ten;
    for (int i = 1; i <= 10; ++i)
        ten << QByteArray::number(30 + i) + ".00";
    auto splitsStored = [&] {
        QStringList out;
        Statement &rows = db().prepare(
            "SELECT Sequence, CAST(Time AS INTEGER) FROM Splits ORDER BY ResultKey, Sequence");
        while (rows.step())
            out << rows.textValue(0) + ':' + rows.textValue(1);
        return out;
    };

    // Eleven splits: ten in the first G0, the eleventh in the one that continues it.
    ASSERT_TRUE(
        import(file({ A0, C1, d0(record), g0(11, ten), g0(11, { "41.00" }), Z0 })).imported);
    QStringList expected;
    for (int i = 1; i <= 11; ++i)
        expected << QString("%1:%2").arg(i).arg(30 + i);
    EXPECT_EQ(splitsStored(), expected);

    // A G0 counting 12 followed by a D0: ten splits, and the D0 is still read.
    db().exec("DELETE FROM Splits");
    D0 next = record;
    next.name = "Hill, Amy";
    ASSERT_TRUE(import(file({ A0, C1, d0(record), g0(12, ten), d0(next), Z0 })).imported);
    EXPECT_EQ(splitsStored().size(), 10);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer WHERE Lname = 'Hill'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Entry"), 2);
}

TEST_F(SdiResultsImportTest, RelayLegsAndAMissingEvent)
{
    // No event at all: the E0's is added, its "X" stored as "N".
    const SdiImportResult result = import(file(
        { A0, C1, e0("A", "X", "2:01.50"), f0("Hill, Amy", "AMYHILL"), f0("Hope, Bea", "BEAHOPE"),
            f0("Hall, Cat", "CATHALL"), f0("Holt, Dee", "DEEHOLT"), Z0 }));
    ASSERT_TRUE(result.imported) << result.refused.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Events WHERE Sex = 'N' AND Distance = 200 AND "
                    "strokeKey = 6 AND Final = 0"),
        1);
    Statement &legs = db().prepare("SELECT Swimmer.Lname, RelayNames.\"Order\" FROM RelayNames "
                                   "INNER JOIN Swimmer ON Swimmer.SwimmerKey = "
                                   "RelayNames.swimmerKey ORDER BY RelayNames.\"Order\"");
    QStringList got;
    while (legs.step())
        got << legs.textValue(0) + legs.textValue(1);
    EXPECT_EQ(got, QStringList({ "Hill1", "Hope2", "Hall3", "Holt4" }));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer WHERE RelayTeam <> 0 AND Lname = 'A'"), 1);
}

TEST_F(SdiResultsImportTest, TheMeetRecordNamesTheMeet)
{
    ASSERT_TRUE(import(file({ A0, B1, C1, Z0 })).imported);
    Meet meet;
    meet.setDB(db());
    meet.openTable();
    EXPECT_EQ(meet.Meetname(), "Summer Open");
    EXPECT_EQ(meet.meetDate(), QDate(2026, 7, 10));
    EXPECT_EQ(meet.endDate(), QDate(2026, 7, 12));
    EXPECT_EQ(meet.coursekey(), 2);
    SetupData settings;
    EXPECT_EQ(settings.getAdd1(), "1 Pool Road");
    EXPECT_EQ(settings.getAdd2(), "Suite 2");
    EXPECT_EQ(settings.getTown(), "Bay Town");
    EXPECT_EQ(settings.getState(), "CA");
    EXPECT_EQ(settings.getZip(), "94000");
    EXPECT_EQ(settings.getCountry(), "USA");
}

// A result sees what the results before it in the same file did: a swimmer's second result in
// an event is written over the first (a swimmer the file added as well as one the meet had), an
// event one result made prelims and finals has finals for the next, and an event the file added
// is a timed final.
TEST_F(SdiResultsImportTest, LaterResultsOfAFileSeeTheEarlierOnes)
{
    addEvent(1, false, "F", false, 100, 12);
    D0 hope;
    hope.name = "Hope, Bea";
    hope.final = "31.00";
    ASSERT_TRUE(import(file({ A0, C1, d0(hope), Z0 })).imported);
    ASSERT_EQ(swims(), QStringList({ "Hope 1 1 31.00 0 0 0 0 0 110.00 0.00" }));

    D0 harper;
    harper.prelim = "29.50";
    harper.final = "28.90";
    D0 hill;
    hill.name = "Hill, Amy";
    hill.final = "30.00";
    hope.final = "31.50";
    D0 harperAgain;
    harperAgain.final = "27.00";
    D0 hillLonger = hill;
    hillLonger.distance = "200";
    hillLonger.final = "2:20.00";
    const QByteArray bytes
        = file({ A0, C1, d0(harper), d0(hill), d0(hope), d0(harperAgain), d0(hillLonger), Z0 });
    // Hope's swim the meet held is written over: it keeps its key.
    const QStringList expected = { "Hope 1 2 31.50 0 0 0 0 0 110.00 0.00",
        "Harper 1 2 27.00 0 0 0 0 0 110.00 0.00", "Harper 1 3 27.00 0 0 0 0 0 110.00 0.00",
        "Hill 1 2 30.00 0 0 0 0 0 110.00 0.00", "Hill 1 3 30.00 0 0 0 0 0 110.00 0.00",
        "Hope 1 3 31.50 0 0 0 0 0 110.00 0.00", "Hill 2 1 220.00 0 0 0 0 0 110.00 0.00" };
    for (int reading = 1; reading <= 2; ++reading) {
        SCOPED_TRACE(reading);
        const SdiImportResult result = import(bytes);
        ASSERT_TRUE(result.imported) << result.refused.toStdString();
        EXPECT_EQ(swims(), expected);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Entry"), 4);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer"), 3);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Seeding"), 7);
        EXPECT_NE(count("SELECT Final FROM Events WHERE EventKey = 1"), 0);
        EXPECT_EQ(count("SELECT Final FROM Events WHERE EventKey = 2"), 0);
    }
}

// Swimmers, clubs, entries and their swims, splits and legs are matched, not added again.
TEST_F(SdiResultsImportTest, TwiceIsOnce)
{
    addEvent(1, true, "F", false, 100, 12);
    D0 record;
    record.number = "1";
    record.prelim = "1:06.00";
    record.final = "1:05.32";
    const QByteArray bytes = file({ A0, B1, C1, d0(record), g0(2, { "31.00", "1:06.00" }, "P"),
        g0(2, { "30.50", "1:05.32" }, "F"), e0("A", "F", "2:01.50", "2:03.00"),
        f0("Hill, Amy", "AMYHILL", "1", "1"), f0("Hope, Bea", "BEAHOPE", "2", "2"), Z0 });
    ASSERT_TRUE(import(bytes).imported);
    const QString once = snapshot();
    const QStringList swimsOnce = swims();
    ASSERT_TRUE(import(bytes).imported);
    EXPECT_EQ(snapshot(), once);
    EXPECT_EQ(swims().size(), swimsOnce.size());
    EXPECT_EQ(once, "2 1 4 2 4 4 4 4 ");
}

// A failure of the database in the middle of a file takes back everything of it, the events
// it added included, and leaves the settings file alone.
TEST_F(SdiResultsImportTest, AFailureLeavesTheMeetAsItWas)
{
    D0 good;
    good.final = "1:01.00";
    D0 failing;
    failing.name = "Hill, Amy";
    failing.final = "59.50";
    db().exec("CREATE TRIGGER fail BEFORE INSERT ON Results WHEN NEW.Result = 59.5 "
              "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    SetupData().setTown("Before");
    const QString before = snapshot();
    const SdiImportResult result = import(file({ A0, B1, C1, d0(good), d0(failing), Z0 }));
    EXPECT_FALSE(result.imported);
    EXPECT_TRUE(result.refused.contains("the meet is as it was")) << result.refused.toStdString();
    EXPECT_TRUE(result.refused.contains("line 5")) << result.refused.toStdString();
    EXPECT_FALSE(result.refused.contains("disk full")) << "the engine's text is not shown";
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(SetupData().getTown(), "Before");
}

TEST_F(SdiResultsImportTest, RandomAndCutFilesNeverBreakTheImport)
{
    addEvent(1, true, "F", false, 100, 12);
    D0 record;
    record.prelim = "1:06.00";
    record.final = "1:05.32";
    const QByteArray good = file({ A0, B1, C1, d0(record), g0(12, { "31.00" }),
        e0("A", "X", "2:01.50", "2:03.00"), f0("Hill, Amy", "AMYHILL", "1", "1"), Z0 });
    quint32 seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        QByteArray bytes = good.left(int(next() % (good.size() + 1)));
        for (int k = 0; k < 20 && !bytes.isEmpty(); ++k)
            bytes[int(next() % bytes.size())] = char(next() & 0xff);
        const SdiImportResult result = import(bytes);
        EXPECT_TRUE(result.imported || !result.refused.isEmpty());
    }
}

// Places go to the swims they belong to, from the columns each program writes them in.
TEST_F(SdiResultsImportTest, PlacesOfEveryKindOfSwim)
{
    struct Case
    {
        const char *what;
        bool eventFinals;
        QByteArray record;
        QStringList swims; // raceType:place, heat/lane
    };
    auto relay = [](const QByteArray &prelim, const QByteArray &final,
                     std::initializer_list<std::pair<int, QByteArray>> placed) {
        QByteArray record = e0("A", "F", final, prelim);
        for (const auto &[first, bytes] : placed)
            record.replace(first - 1, bytes.size(), bytes);
        return record;
    };
    D0 timedPrelimColumn;
    timedPrelimColumn.final = "1:05.00";
    timedPrelimColumn.prelimPlace = "3";
    D0 timedFinalColumn = timedPrelimColumn;
    timedFinalColumn.prelimPlace = "0";
    timedFinalColumn.finalPlace = "5";
    D0 withFinals;
    withFinals.prelim = "1:06.00";
    withFinals.final = "1:05.00";
    withFinals.prelimPlace = "9";
    withFinals.finalPlace = "2";
    const Case cases[] = {
        { "timed final, prelim place", false, d0(timedPrelimColumn), { "1:3 0/0" } },
        { "timed final, finals place only", false, d0(timedFinalColumn), { "1:5 0/0" } },
        { "prelims and final", true, d0(withFinals), { "2:9 0/0", "3:2 0/0" } },
        { "timed-final relay", false,
            relay("", "2:01.50", { { 86, "3 6 " }, { 93, "4  " }, { 96, "14" } }), { "1:4 3/6" } },
        { "relay with a final", true,
            relay("2:03.00", "2:01.50",
                { { 82, "2 5 1 4 " }, { 90, "7  " }, { 93, "1  " }, { 96, "20" } }),
            { "2:7 2/5", "3:1 1/4" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *table : { "Events", "Swimmer", "Entry", "Results", "Seeding" })
            db().exec(QStringLiteral("DELETE FROM %1").arg(table));
        addEvent(1, c.eventFinals, "F", false, 100, 12);
        addEvent(6, c.eventFinals, "F", false, 200, 12);
        ASSERT_TRUE(import(file({ A0, C1, c.record, Z0 })).imported);
        QStringList got;
        Statement &rows = db().prepare(
            "SELECT Results.raceType || ':' || Results.Place || ' ' || Seeding.Heat || '/' || "
            "Seeding.Lane FROM Results LEFT JOIN Seeding ON Seeding.ResultKey = "
            "Results.ResultKey ORDER BY Results.ResultKey");
        while (rows.step())
            got << rows.textValue(0);
        EXPECT_EQ(got, c.swims);
        if (c.record.startsWith("E0")) {
            EXPECT_EQ(count("SELECT Points FROM Entry"), c.eventFinals ? 20 : 14);
        }
    }
}

// A G0 slot left blank adds no split: the writer's blank for a touch-pad time, and the slots a
// relay leg's G0 leaves blank.
TEST_F(SdiResultsImportTest, BlankSplitSlotsStoreNothing)
{
    addEvent(1, false, "F", false, 100, 12);
    addEvent(6, false, "F", false, 200, 12);
    D0 record;
    record.final = "1:05.00";
    auto leg = [](int slot, const QByteArray &time) {
        QByteArray record = g0(4, {}, "F");
        record.replace(63 + 8 * (slot - 1), time.size(), time);
        return record;
    };
    ASSERT_TRUE(import(file({ A0, C1, d0(record), g0(3, { "31.00", "", "1:05.00" }),
                           e0("A", "F", "2:01.50"), f0("Hill, Amy", "AMYHILL"), leg(1, "30.10"),
                           f0("Hope, Bea", "BEAHOPE"), leg(2, "1:00.20"), Z0 }))
                    .imported);
    Statement &rows = db().prepare("SELECT group_concat(printf('%.2f', Time), ' ') FROM Splits "
                                   "GROUP BY ResultKey ORDER BY ResultKey");
    QStringList got;
    while (rows.step())
        got << rows.textValue(0);
    EXPECT_EQ(got, QStringList({ "31.00 105.00", "30.10 100.20" }));
}

// A G0 slot holds the split at that many split distances: a blank slot stores nothing, and the
// splits after it keep their own slot as their sequence number. A relay leg's G0 holds its
// leg's share of the relay's slots (the leg of the first swim for "P", of the final for "F").
TEST_F(SdiResultsImportTest, SplitsKeepTheirSlots)
{
    D0 swim;
    swim.final = "1:05.00";
    const QByteArray relay = e0("A", "F", "2:01.50");
    const QByteArray relayWithFinal = e0("A", "F", "2:01.50", "2:03.00");
    auto leg = [](int order, const QByteArray &prelimLeg = "", const QByteArray &finalLeg = "") {
        const QByteArray name = "Leg, Kid" + QByteArray::number(order);
        return f0(name, "KID" + QByteArray::number(order), prelimLeg, finalLeg);
    };
    QList<QByteArray> nine(9);
    nine[0] = "15.00";
    nine[8] = "55.00";
    const struct
    {
        const char *what;
        QList<QByteArray> records;
        QStringList stored; // race type: sequence:time ...
    } cases[] = {
        { "swim, first blank", { d0(swim), g0(4, { "", "31.00", "46.00", "1:01.00" }) },
            { "1: 2:31.00 3:46.00 4:101.00" } },
        { "swim, middle blank", { d0(swim), g0(4, { "15.00", "31.00", "", "1:01.00" }) },
            { "1: 1:15.00 2:31.00 4:101.00" } },
        { "swim, last blank", { d0(swim), g0(4, { "15.00", "31.00", "46.00", "" }) },
            { "1: 1:15.00 2:31.00 3:46.00" } },
        { "swim, eleven slots, the tenth blank", { d0(swim), g0(11, nine), g0(11, { "1:05.00" }) },
            { "1: 1:15.00 9:55.00 11:105.00" } },
        { "relay of 8, middle blank",
            { relay, leg(1), g0(2, { "14.00", "28.00" }, "P"), leg(2),
                g0(2, { "42.00", "56.00" }, "P"), leg(3), g0(2, { "", "1:24.00" }, "P"), leg(4),
                g0(2, { "1:38.00", "1:50.00" }, "P") },
            { "1: 1:14.00 2:28.00 3:42.00 4:56.00 6:124.00 7:138.00 8:150.00" } },
        { "relay of 8, last blank",
            { relay, leg(1), g0(2, { "14.00", "28.00" }, "P"), leg(2),
                g0(2, { "42.00", "56.00" }, "P"), leg(3), g0(2, { "1:10.00", "1:24.00" }, "P"),
                leg(4), g0(2, { "1:38.00", "" }, "P") },
            { "1: 1:14.00 2:28.00 3:42.00 4:56.00 5:110.00 6:124.00 7:138.00" } },
        { "relay of 4, the first leg without splits",
            { relay, leg(1), leg(2), g0(1, { "56.00" }, "P"), leg(3), g0(1, { "1:24.00" }, "P"),
                leg(4), g0(1, { "1:50.00" }, "P") },
            { "1: 2:56.00 3:124.00 4:150.00" } },
        { "relay with a final, a leg swum second in it",
            { relayWithFinal, leg(1, "1", "2"), g0(2, { "1:00.00", "" }, "F", "25") },
            { "3: 3:100.00" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *table :
            { "Events", "Swimmer", "Entry", "Results", "Seeding", "Splits", "RelayNames" })
            db().exec(QStringLiteral("DELETE FROM %1").arg(table));
        db().exec("DELETE FROM sqlite_sequence WHERE name = 'Events'");
        addEvent(1, false, "F", false, 100, 12);
        addEvent(6, false, "F", false, 200, 12);
        ASSERT_TRUE(
            import(file(QList<QByteArray> { A0, C1 } + c.records + QList<QByteArray> { Z0 }))
                .imported);
        Statement &rows = db().prepare(
            "SELECT Results.raceType || ':', group_concat(Splits.Sequence || ':' || "
            "printf('%.2f', Splits.Time), ' ') FROM (SELECT * FROM Splits ORDER BY Sequence) "
            "Splits INNER JOIN Results ON Results.ResultKey = Splits.ResultKey GROUP BY "
            "Splits.ResultKey ORDER BY Splits.ResultKey");
        QStringList got;
        while (rows.step())
            got << rows.textValue(0) + ' ' + rows.textValue(1);
        EXPECT_EQ(got, c.stored);
    }
}

// A relay with a final read back from either layout this program has written: the older, whose
// legs are the first swim's in both swims, with the first swim's splits a stride of slots to
// each leg (three here, as it wrote a 400 by 50s with a short split stored after the eighth);
// and the present one, where the final has its own legs (one who swam only the final) and
// splits, each leg's from the first slot of its own G0, and a relay without legs carries its
// splits after its E0. A leg order "A" is an alternate, the leg after the first four.
TEST_F(SdiResultsImportTest, RelayFinalsReadBackFromEitherLayout)
{
    const QByteArray relay = e0("A", "F", "4:06.00", "4:08.00");
    auto leg = [](const QByteArray &name, const QByteArray &prelimLeg, const QByteArray &finalLeg) {
        return f0(name + ", Kid", name.toUpper(), prelimLeg, finalLeg);
    };
    const struct
    {
        const char *what;
        QList<QByteArray> records;
        QStringList stored; // per swim: race type, legs, sequence:time of each split
    } cases[] = {
        { "older layout",
            { relay, leg("LegOne", "1", "1"), g0(3, { "30.00", "1:00.00", "1:30.00" }, "P"),
                leg("LegTwo", "2", "2"), g0(3, { "2:00.00", "2:30.00", "3:00.00" }, "P"),
                leg("LegThree", "3", "3"), g0(3, { "3:30.00", "4:00.00", "" }, "P"),
                leg("LegFour", "4", "4") },
            { "2 LegOne,LegTwo,LegThree,LegFour 1:30.00 2:100.00 3:130.00 4:200.00 5:230.00 "
              "6:300.00 7:330.00 8:400.00",
                "3 LegOne,LegTwo,LegThree,LegFour " } },
        { "present layout",
            { relay, leg("LegOne", "1", "2"), g0(2, { "30.00", "1:00.00" }, "P"),
                g0(2, { "1:31.00", "" }, "F"), leg("LegTwo", "2", "1"),
                g0(2, { "1:32.00", "2:03.00" }, "P"), g0(2, { "29.50", "1:00.00" }, "F"),
                leg("LegThree", "3", "3"), g0(2, { "2:34.00", "3:05.00" }, "P"),
                g0(2, { "2:32.00", "3:03.00" }, "F"), leg("LegFour", "4", "0"),
                g0(2, { "3:36.00", "4:08.00" }, "P"), leg("LegFive", "0", "4"),
                g0(2, { "3:34.00", "4:06.00" }, "F"), e0("B", "F", "4:10.00", "4:12.00"),
                g0(2, { "31.00", "1:02.00" }, "P"), g0(2, { "30.00", "1:00.00" }, "F") },
            { "2 LegOne,LegTwo,LegThree,LegFour 1:30.00 2:100.00 3:132.00 4:203.00 5:234.00 "
              "6:305.00 7:336.00 8:408.00",
                "3 LegTwo,LegOne,LegThree,LegFive 1:29.50 2:100.00 3:131.00 5:232.00 6:303.00 "
                "7:334.00 8:406.00",
                "2  1:31.00 2:102.00", "3  1:30.00 2:100.00" } },
        { "an alternate in both swims, as this program writes a fifth leg",
            { relay, leg("LegOne", "1", "1"), leg("LegTwo", "2", "2"), leg("LegThree", "3", "3"),
                leg("LegFour", "4", "4"), leg("LegFive", "A", "A") },
            { "2 LegOne,LegTwo,LegThree,LegFour,LegFive ",
                "3 LegOne,LegTwo,LegThree,LegFour,LegFive " } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *table :
            { "Events", "Swimmer", "Entry", "Results", "Seeding", "Splits", "RelayNames" })
            db().exec(QStringLiteral("DELETE FROM %1").arg(table));
        ASSERT_TRUE(
            import(file(QList<QByteArray> { A0, C1 } + c.records + QList<QByteArray> { Z0 }))
                .imported);
        Statement &rows = db().prepare(
            "SELECT Results.raceType, (SELECT group_concat(Lname, ',') FROM (SELECT Swimmer.Lname "
            "FROM RelayNames INNER JOIN Swimmer ON Swimmer.SwimmerKey = RelayNames.swimmerKey "
            "WHERE RelayNames.ResultKey = Results.ResultKey ORDER BY RelayNames.\"Order\")), "
            "(SELECT group_concat(split, ' ') FROM (SELECT Sequence || ':' || printf('%.2f', "
            "Time) AS split FROM Splits WHERE Splits.ResultKey = Results.ResultKey ORDER BY "
            "Sequence)) FROM Results ORDER BY Results.ResultKey");
        QStringList got;
        while (rows.step())
            got << rows.textValue(0) + ' ' + rows.textValue(1) + ' ' + rows.textValue(2);
        EXPECT_EQ(got, c.stored);
    }
}

// A final swum in another course than its prelim keeps its own course, that of its course
// column (D0 124, E0 81), individual and relay alike; a course column left blank is the other
// swim's.
TEST_F(SdiResultsImportTest, AFinalSwumInAnotherCourseKeepsItsCourse)
{
    auto relay = [](const QByteArray &prelimCourse, const QByteArray &finalCourse) {
        QByteArray record = e0("A", "F", "2:06.00", "2:08.00");
        record.replace(62, 1, prelimCourse.isEmpty() ? " " : prelimCourse);
        record.replace(80, 1, finalCourse.isEmpty() ? " " : finalCourse);
        return record;
    };
    auto individual = [](const QByteArray &prelimCourse, const QByteArray &finalCourse) {
        D0 d;
        d.number = "1";
        d.prelim = "1:09.00";
        d.final = "1:08.00";
        d.prelimCourse = prelimCourse;
        d.finalCourse = finalCourse;
        return d0(d);
    };
    const struct
    {
        const char *what;
        QByteArray prelimCourse, finalCourse;
        QStringList courses; // race type:course of each swim
    } cases[] = {
        { "prelim in yards, final long course", "Y", "L", { "2:1", "3:2" } },
        { "prelim long course, final short course", "L", "S", { "2:2", "3:3" } },
        { "one course", "S", "S", { "2:3", "3:3" } },
        { "the final's course blank", "L", "", { "2:2", "3:2" } },
        { "the prelim's course blank", "", "S", { "2:3", "3:3" } },
    };
    for (const bool relays : { false, true }) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(relays ? "relay, " : "individual, ") + c.what);
            for (const char *table : { "Events", "Swimmer", "Entry", "Results", "Seeding" })
                db().exec(QStringLiteral("DELETE FROM %1").arg(table));
            db().exec("DELETE FROM sqlite_sequence WHERE name = 'Events'");
            addEvent(relays ? 6 : 1, true, "F", false, relays ? 200 : 100, 12);
            const QByteArray record = relays ? relay(c.prelimCourse, c.finalCourse)
                                             : individual(c.prelimCourse, c.finalCourse);
            ASSERT_TRUE(import(file({ A0, C1, record, Z0 })).imported);
            QStringList courses;
            Statement &rows = db().prepare(
                "SELECT raceType || ':' || CourseKey FROM Results ORDER BY raceType, ResultKey");
            while (rows.step())
                courses << rows.textValue(0);
            rows.reset();
            EXPECT_EQ(courses, c.courses);
        }
    }
}

// Each leg's G0 holds the leg's own splits from its first slot; its count column says the leg's
// number of splits in this program's files, the whole swim's in other programs'. A leg's block
// of the relay's slots is a quarter of the distance in the G0's split distance, whatever the
// count says: the 200 by 50s of another program once stored its legs' splits at 1, 5, 9, 13.
// An 800 whose count (16) passes a G0's ten slots ends each leg's splits at its next record,
// the final's G0 after the prelim's included. The entries import reads the same files' legs
// and no splits.
TEST_F(SdiResultsImportTest, RelayLegSplitsTakeTheirBlockInEitherLayout)
{
    // A relay of four legs, each F0 followed by its G0 records (given per leg).
    auto relay = [](const QByteArray &distance, const QByteArray &finalTime,
                     const QList<QList<QByteArray>> &legG0s) {
        QList<QByteArray> records { e0("A", "F", "2:01.50", finalTime, distance) };
        const QByteArray order = finalTime.isEmpty() ? "" : "1";
        for (int k = 0; k < legG0s.size(); ++k) {
            const QByteArray n = QByteArray::number(k + 1);
            records << f0("Leg, Kid" + n, "KID" + n, finalTime.isEmpty() ? "" : n,
                finalTime.isEmpty() ? "" : n)
                    << legG0s.at(k);
        }
        return records;
    };
    // Splits of 30 seconds a split distance from `first` on.
    auto times = [](int first, int count) {
        QList<QByteArray> out;
        for (int i = 0; i < count; ++i)
            out << Sdi::timeText(float(30 * (first + i) / 60 * 100 + 30 * (first + i) % 60))
                       .toLatin1();
        return out;
    };
    auto stored = [](int count) {
        QStringList out;
        for (int i = 1; i <= count; ++i)
            out << QString::number(i) + ':'
                    + QString::number(30 * i / 60 * 100 + 30 * i % 60, 'f', 2);
        return out.join(' ');
    };
    const struct
    {
        const char *what;
        int distance;
        QList<QByteArray> records;
        QStringList splits; // per swim: sequence:time ...
    } cases[] = {
        { "another program's 200 by 50s", 200,
            relay("200", "",
                { { g0(4, times(1, 1)) }, { g0(4, times(2, 1)) }, { g0(4, times(3, 1)) },
                    { g0(4, times(4, 1)) } }),
            { stored(4) } },
        { "another program's 400 by 50s", 400,
            relay("400", "",
                { { g0(8, times(1, 2)) }, { g0(8, times(3, 2)) }, { g0(8, times(5, 2)) },
                    { g0(8, times(7, 2)) } }),
            { stored(8) } },
        { "another program's 800 by 50s with a final", 800,
            relay("800", "8:00.00",
                { { g0(16, times(1, 4), "P"), g0(16, times(1, 4), "F") },
                    { g0(16, times(5, 4), "P"), g0(16, times(5, 4), "F") },
                    { g0(16, times(9, 4), "P"), g0(16, times(9, 4), "F") },
                    { g0(16, times(13, 4), "P"), g0(16, times(13, 4), "F") } }),
            { stored(16), stored(16) } },
        { "this program's 200 by 50s", 200,
            relay("200", "",
                { { g0(1, times(1, 1), "P") }, { g0(1, times(2, 1), "P") },
                    { g0(1, times(3, 1), "P") }, { g0(1, times(4, 1), "P") } }),
            { stored(4) } },
        { "this program's 200 by 25s", 200,
            relay("200", "",
                { { g0(2, times(1, 2), "P", "25") }, { g0(2, times(3, 2), "P", "25") },
                    { g0(2, times(5, 2), "P", "25") }, { g0(2, times(7, 2), "P", "25") } }),
            { stored(8) } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (bool results : { true, false }) {
            SCOPED_TRACE(results ? "results import" : "entries import");
            for (const char *table :
                { "Events", "Swimmer", "Entry", "Results", "Seeding", "Splits", "RelayNames" })
                db().exec(QStringLiteral("DELETE FROM %1").arg(table));
            addEvent(6, false, "F", false, c.distance, 12);
            const QByteArray bytes
                = file(QList<QByteArray> { A0, C1 } + c.records + QList<QByteArray> { Z0 });
            const QString path = QDir(folder()).filePath("relay.sd3");
            ASSERT_TRUE(writeBytes(path, bytes));
            ASSERT_TRUE(results ? m_sdi.importResults(path, false).imported
                                : m_sdi.readteamsd3(path).imported);
            Statement &rows
                = db().prepare("SELECT (SELECT group_concat(split, ' ') FROM (SELECT Sequence || "
                               "':' || printf('%.2f', Time) AS split FROM Splits WHERE "
                               "Splits.ResultKey = Results.ResultKey ORDER BY Sequence)), (SELECT "
                               "COUNT(*) FROM RelayNames WHERE RelayNames.ResultKey = "
                               "Results.ResultKey) FROM Results ORDER BY Results.ResultKey");
            QStringList splits;
            while (rows.step()) {
                EXPECT_EQ(rows.intValue(1), 4) << "legs";
                splits << rows.textValue(0);
            }
            EXPECT_EQ(splits, results ? c.splits : QStringList { QString() });
        }
    }
}

// Girls' and boys' relays of one club are two teams; a results file read into a meet that
// holds its events by number adds none, and a number the meet lacks never falls into another
// event of the same kind.
TEST_F(SdiResultsImportTest, RelayTeamsBySexAndEventsByNumber)
{
    const int girls = addEvent(6, false, "F", false, 200, 12);
    const int boys = addEvent(6, false, "M", false, 200, 12);
    db().exec("UPDATE Events SET EventNumber = CASE EventKey WHEN ? THEN '7' WHEN ? THEN '8' END",
        { girls, boys });
    auto numbered = [](QByteArray record, const QByteArray &number) {
        record.replace(26, number.size(), number);
        return record;
    };
    ASSERT_TRUE(import(
        file({ A0, C1, numbered(e0("A", "F", "2:01.50"), "7"),
            numbered(e0("A", "M", "2:00.50"), "8"), numbered(e0("B", "F", "2:02.50"), "9"), Z0 }))
                    .imported);
    EXPECT_EQ(db().scalar("SELECT group_concat(Swimmer.Lname || Swimmer.Sex || ':' || "
                          "Events.EventNumber, ',') FROM Entry INNER JOIN Swimmer ON "
                          "Swimmer.SwimmerKey = Entry.SwimmerKey INNER JOIN Events ON "
                          "Events.EventKey = Entry.EventKey ORDER BY Entry.Entrykey")
                  .toString(),
        "AF:7,AM:8,BF:9");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Events"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer WHERE RelayTeam <> 0"), 3);

    // A mixed relay another program wrote with the D0's "X" is the mixed team "N", as the
    // entries import reads it: the same file twice keeps one team.
    const QByteArray mixed = numbered(e0("A", "X", "1:59.00"), "10");
    for (int pass = 0; pass < 2; ++pass)
        ASSERT_TRUE(import(file({ A0, C1, mixed, Z0 })).imported);
    EXPECT_EQ(db().scalar("SELECT group_concat(Sex) FROM Swimmer WHERE RelayTeam <> 0 AND "
                          "Lname = 'A' AND Sex NOT IN ('F', 'M')")
                  .toString(),
        "N");
}

// Whether an event has finals is read from all of its results in the file: a result before the
// first one that carries finals gets the swims it would get after it, its prelim seeded in the
// prelim heat and lane. Every order of the results gives the same swims.
TEST_F(SdiResultsImportTest, TheOrderOfTheResultsDoesNotChangeTheirSwims)
{
    D0 hope;
    hope.name = "Hope, Bea";
    hope.number = "1";
    hope.final = "31.00";
    hope.prelimHeat = "1";
    hope.prelimLane = "2";
    hope.finalHeat = "1";
    hope.finalLane = "5";
    D0 harper;
    harper.number = "1";
    harper.prelim = "29.50";
    harper.final = "28.90";
    harper.prelimHeat = "2";
    harper.prelimLane = "4";
    harper.finalHeat = "1";
    harper.finalLane = "4";
    const QByteArray relayFinalOnly = e0("A", "F", "2:01.50");
    const QByteArray relayBoth = e0("B", "F", "2:00.00", "2:02.00");
    const QList<QList<QByteArray>> orders = {
        { d0(hope), d0(harper), relayFinalOnly, relayBoth },
        { d0(harper), d0(hope), relayBoth, relayFinalOnly },
    };
    QStringList first;
    for (const QList<QByteArray> &order : orders) {
        SCOPED_TRACE(first.isEmpty() ? "final alone first" : "finals first");
        for (const char *table : { "Events", "Swimmer", "Entry", "Results", "Seeding" })
            db().exec(QStringLiteral("DELETE FROM %1").arg(table));
        db().exec("DELETE FROM sqlite_sequence WHERE name = 'Events'");
        addEvent(1, false, "F", false, 100, 12);
        addEvent(6, false, "F", false, 200, 12);
        ASSERT_TRUE(
            import(file(QList<QByteArray> { A0, C1 } + order + QList<QByteArray> { Z0 })).imported);
        QStringList got = swims();
        got.sort();
        EXPECT_EQ(count("SELECT COUNT(*) FROM Events WHERE Final <> 0"), 2);
        EXPECT_TRUE(got.contains("Hope 1 2 31.00 0 0 0 1 2 110.00 0.00"))
            << got.join('\n').toStdString();
        EXPECT_TRUE(got.contains("Hope 1 3 31.00 0 0 0 1 5 110.00 0.00"));
        if (first.isEmpty())
            first = got;
        else
            EXPECT_EQ(got, first);
    }
}

// "SDI Results to use as entries": each entry is seeded with the swimmer's best time swum in
// the file (the faster of prelim and final; codes are no time), marked neither DQ nor
// scratched, without place or points.
TEST_F(SdiResultsImportTest, AsEntriesTheSeedIsTheBestTimeSwum)
{
    const int free = addEvent(1, false, "F", false, 100, 12);
    struct Case
    {
        const char *what;
        QList<std::pair<QByteArray, QByteArray>> swims; // prelim, final of each D0
        QString seed;
    };
    const Case cases[] = {
        { "finals time", { { "1:06.00", "1:05.32" } }, "105.32" },
        { "prelim faster than the final", { { "1:04.50", "1:05.32" } }, "104.50" },
        { "finals DQ: the prelim", { { "1:06.00", "DQ" } }, "106.00" },
        { "prelim alone", { { "1:06.00", "" } }, "106.00" },
        { "disqualified", { { "DQ", "" } }, "10000.00" },
        { "scratched", { { "", "SCR" } }, "10000.00" },
        { "no time", { { "", "NT" } }, "10000.00" },
        { "nothing swum", { { "", "" } }, "10000.00" },
        { "two results: the better", { { "", "1:04.00" }, { "", "1:07.00" } }, "104.00" },
        { "two results: a time after a DQ", { { "", "DQ" }, { "", "1:07.00" } }, "107.00" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *table : { "Swimmer", "Entry", "Results", "Seeding" })
            db().exec(QStringLiteral("DELETE FROM %1").arg(table));
        QList<QByteArray> records { A0, C1 };
        for (const auto &[prelim, final] : c.swims) {
            D0 record;
            record.prelim = prelim;
            record.final = final;
            record.prelimPlace = "3";
            record.finalPlace = "2";
            record.points = "9";
            records << d0(record);
        }
        records << Z0;
        ASSERT_TRUE(import(file(records), true).imported);
        EXPECT_EQ(swims(),
            QStringList(
                { QString("Harper %1 1 10000.00 0 0 0 0 0 %2 0.00").arg(free).arg(c.seed) }));
    }
    EXPECT_EQ(count("SELECT Final FROM Events"), 0);

    // The better of two times keeps the course it was swum in, whichever comes first.
    D0 metres;
    metres.final = "1:04.00";
    metres.finalCourse = "L";
    D0 yards;
    yards.final = "1:07.00";
    yards.finalCourse = "Y";
    for (const bool metresFirst : { true, false }) {
        SCOPED_TRACE(metresFirst ? "metres first" : "yards first");
        for (const char *table : { "Swimmer", "Entry", "Results", "Seeding" })
            db().exec(QStringLiteral("DELETE FROM %1").arg(table));
        const QByteArray first = d0(metresFirst ? metres : yards);
        const QByteArray second = d0(metresFirst ? yards : metres);
        ASSERT_TRUE(import(file({ A0, C1, first, second, Z0 }), true).imported);
        EXPECT_EQ(db().scalar("SELECT printf('%.2f', SeedTime) || ' ' || SeedCourse FROM Entry")
                      .toString(),
            "104.00 2");
    }

    // A relay's faster swim, and a diver's higher score, whichever of its two swims it was.
    const int relay = addEvent(6, false, "F", false, 200, 12);
    const int dive = addEvent(8, false, "F", false, 1, 12);
    auto diver = [](const QByteArray &prelim, const QByteArray &final) {
        D0 record;
        record.stroke = "H";
        record.distance = "1";
        record.prelim = prelim;
        record.final = final;
        return d0(record);
    };
    const struct
    {
        const char *what;
        QByteArray record;
        int event;
        QString seed;
    } others[] = {
        { "relay, prelim faster", e0("A", "F", "2:03.00", "2:01.50"), relay, "201.50" },
        { "relay, final faster", e0("A", "F", "2:01.00", "2:01.50"), relay, "201.00" },
        { "diver, prelim higher", diver("262.70", "245.50"), dive, "262.70" },
        { "diver, final higher", diver("245.50", "262.70"), dive, "262.70" },
        { "diver, final scored alone", diver("", "245.50"), dive, "245.50" },
    };
    for (const auto &c : others) {
        SCOPED_TRACE(c.what);
        for (const char *table : { "Swimmer", "Entry", "Results", "Seeding" })
            db().exec(QStringLiteral("DELETE FROM %1").arg(table));
        ASSERT_TRUE(import(file({ A0, C1, c.record, Z0 }), true).imported);
        EXPECT_EQ(db().scalar("SELECT group_concat(EventKey || ' ' || printf('%.2f', SeedTime)) "
                              "FROM Entry")
                      .toString(),
            QString("%1 %2").arg(c.event).arg(c.seed));
    }
}

// As entries the open meet stays as it is: its name, dates, course and address, its events'
// kinds, and its events, which the files' results find by number, sex, distance, stroke and
// ages. Two files add one missing event once.
TEST_F(SdiResultsImportTest, AsEntriesTheOpenMeetKeepsItsRecordAndEvents)
{
    addEvent(1, false, "F", false, 100, 12);
    db().exec("UPDATE Meet SET MeetName = 'Home Meet', MeetDate = '2026-06-14 00:00:00', "
              "MeetEndDate = '2026-06-15 00:00:00', CourseKey = 1");
    ASSERT_TRUE(SetupData().setAdd1("Home Road"));
    const QString meetRow = "SELECT MeetName || '/' || MeetDate || '/' || MeetEndDate || '/' "
                            "|| CourseKey FROM Meet";
    const QString meetBefore = db().scalar(meetRow).toString();
    ASSERT_TRUE(meetBefore.startsWith("Home Meet/")) << meetBefore.toStdString();
    D0 known;
    known.number = "1";
    known.prelim = "1:06.00";
    known.final = "1:05.32";
    D0 missing;
    missing.number = "7";
    missing.distance = "200";
    missing.final = "2:30.00";
    for (const QByteArray &name : { QByteArray("Harper, Ann"), QByteArray("Hill, Amy") }) {
        SCOPED_TRACE(name.constData());
        known.name = missing.name = name;
        ASSERT_TRUE(import(file({ A0, B1, C1, d0(known), d0(missing), Z0 }), true).imported);
    }
    EXPECT_EQ(db().scalar(meetRow).toString(), meetBefore);
    EXPECT_EQ(SetupData().getAdd1(), "Home Road");
    EXPECT_EQ(db().scalar("SELECT group_concat(EventNumber || ':' || Final, ',') FROM "
                          "(SELECT * FROM Events ORDER BY EventKey)")
                  .toString(),
        "1:0,7:0");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Entry"), 4);
}

// A swimmer or relay before the file's first club is refused, as the entries import refuses
// it; the meet is left as it was.
TEST_F(SdiResultsImportTest, ASwimmerOrRelayBeforeTheFirstClubIsRefused)
{
    D0 record;
    record.final = "1:05.32";
    const QString before = snapshot();
    const QList<std::pair<const char *, QByteArray>> cases = {
        { "swimmer", file({ A0, B1, d0(record), C1, Z0 }) },
        { "relay", file({ A0, B1, e0("A", "F", "2:01.50"), C1, d0(record), Z0 }) },
    };
    for (const auto &[what, bytes] : cases) {
        SCOPED_TRACE(what);
        const SdiImportResult result = import(bytes);
        EXPECT_FALSE(result.imported);
        EXPECT_TRUE(result.refused.contains("before the file's first club record"))
            << result.refused.toStdString();
        EXPECT_TRUE(result.refused.contains("line 3")) << result.refused.toStdString();
        EXPECT_EQ(snapshot(), before);
    }
}

// The results import counts what it did as the entries import does.
TEST_F(SdiResultsImportTest, TheImportCountsWhatItDid)
{
    D0 harper;
    harper.final = "1:05.32";
    D0 hill = harper;
    hill.name = "Hill, Amy";
    const SdiImportResult result = import(file(
        { A0, C1, d0(harper), d0(hill), e0("A", "F", "2:01.50"), f0("Hope, Bea", "BEAHOPE"), Z0 }));
    ASSERT_TRUE(result.imported);
    EXPECT_EQ(result.summary(), "1 club and 3 swimmers added, 3 entries made.");
}

// A leg's ID finds the swimmer that holds it when the leg is read, though the file gave that
// swimmer its ID after the import began looking legs up. The legs of the second relay give
// no name (no comma), which contradicts nothing: their IDs alone speak, and an ID nobody holds
// adds a leg.
TEST_F(SdiResultsImportTest, ALegIsFoundByTheIdItsSwimmerHoldsThen)
{
    ASSERT_TRUE(
        import(file({ A0, C1, e0("A", "F", "2:01.50"), f0("Hill, Amy", ""), Z0 })).imported);
    ASSERT_EQ(count("SELECT COUNT(*) FROM Swimmer WHERE Lname = 'Hill' AND ID = ''"), 1);
    const int amy = count("SELECT SwimmerKey FROM Swimmer WHERE Lname = 'Hill'");

    D0 hill;
    hill.name = "Hill, Amy";
    hill.final = "30.00";
    const QByteArray d3 = columns({ { 1, "D3" }, { 3, "AMYNEW" } });
    // The first relay's leg has the IDs looked up before the D3 gives Amy hers.
    const SdiImportResult result
        = import(file({ A0, C1, e0("A", "F", "2:01.50"), f0("Hope, Bea", "BEAHOPE"), d0(hill), d3,
            e0("B", "F", "2:02.50"), f0("Zed Other", "AMYOLD"), f0("Yan Another", "amynew"), Z0 }));
    ASSERT_TRUE(result.imported) << result.refused.toStdString();
    EXPECT_EQ(
        count("SELECT ID = 'AMYNEW' FROM Swimmer WHERE SwimmerKey = " + QString::number(amy)), 1);
    Statement &legs = db().prepare(
        "SELECT Swimmer.Lname, RelayNames.\"Order\" FROM RelayNames INNER JOIN Swimmer ON "
        "Swimmer.SwimmerKey = RelayNames.swimmerKey INNER JOIN Results ON Results.ResultKey = "
        "RelayNames.ResultKey INNER JOIN Entry ON Entry.Entrykey = Results.Entrykey INNER JOIN "
        "Swimmer Team ON Team.SwimmerKey = Entry.SwimmerKey WHERE Team.Lname = 'B' "
        "ORDER BY RelayNames.\"Order\"");
    QStringList got;
    while (legs.step())
        got << legs.textValue(0) + legs.textValue(1);
    EXPECT_EQ(got, QStringList({ "1", "Hill2" }));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer WHERE Lname = '' AND ID = 'AMYOLD'"), 1);
}

// A relay a file lists twice keeps the legs of its last listing only, in a meet that had
// relay legs before.
TEST_F(SdiResultsImportTest, ARelayListedTwiceKeepsItsLastLegs)
{
    ASSERT_TRUE(
        import(file({ A0, C1, e0("C", "F", "2:05.50"), f0("Holt, Dee", "DEEHOLT"), Z0 })).imported);
    const SdiImportResult result
        = import(file({ A0, C1, e0("A", "F", "2:01.50"), f0("Hill, Amy", "AMYHILL"),
            f0("Hope, Bea", "BEAHOPE"), e0("A", "F", "2:00.50"), f0("Hall, Cat", "CATHALL"), Z0 }));
    ASSERT_TRUE(result.imported) << result.refused.toStdString();
    Statement &legs = db().prepare("SELECT Swimmer.Lname FROM RelayNames INNER JOIN Swimmer ON "
                                   "Swimmer.SwimmerKey = RelayNames.swimmerKey ORDER BY "
                                   "RelayNames.relayNameKey");
    QStringList got;
    while (legs.step())
        got << legs.textValue(0);
    EXPECT_EQ(got, QStringList({ "Holt", "Hall" }));
}

// Two E0 records of one club, letter and mixed relay that give other heats, lanes or times, or
// legs of the one and the other sex, are two teams (a girls' and a boys' "A"), each of the sex all
// its legs give: in a fresh meet both swims come back with all their legs, a second reading adds
// nothing, and the club's entry file read afterwards keeps both entries. A relay listed twice
// (same heat, lane and time) is one team with the legs of its last listing, also where both
// teams of the letter are each listed twice (the second listing of the boys' team is not taken
// for a third), and a girls' relay listed twice is one team whatever its listings give.
TEST_F(SdiResultsImportTest, TwoTeamsOfALetterInOneRelayBothComeBack)
{
    struct Swim
    {
        QByteArray lane, time, seed;
        QByteArray legs; // the sex of each leg (F0 76), "-" for none given
    };
    const struct
    {
        const char *what;
        QByteArray sex; // of the relay (E0 21)
        QList<Swim> swims;
        const char *teams; // letter, sex, time (as stored) and legs of each team in key order
    } cases[] = {
        { "girls' A and boys' A in one mixed relay", "N",
            { { "3", "2:03.30", "2:05.00", "FFFF" }, { "4", "2:01.00", "2:02.00", "MMMM" } },
            "AF 203.30 4,AM 201.00 4" },
        { "the boys' A first, the relay written X", "X",
            { { "4", "2:01.00", "2:02.00", "MMMM" }, { "3", "2:03.30", "2:05.00", "FFFF" } },
            "AM 201.00 4,AF 203.30 4" },
        { "two swims of legs of both sexes", "N",
            { { "3", "2:03.30", "2:05.00", "FMFM" }, { "4", "2:01.00", "2:02.00", "MFMF" } },
            "AN 203.30 4,AN 201.00 4" },
        { "two swims of legs without a sex", "N",
            { { "3", "2:03.30", "2:05.00", "--" }, { "4", "2:01.00", "2:02.00", "---" } },
            "AN 203.30 2,AN 201.00 3" },
        { "girls' A and boys' A each listed twice", "N",
            { { "3", "2:03.30", "2:05.00", "FFFF" }, { "3", "2:03.30", "2:05.00", "FFFF" },
                { "4", "2:01.00", "2:02.00", "MMMM" }, { "4", "2:01.00", "2:02.00", "MMMM" } },
            "AF 203.30 4,AM 201.00 4" },
        { "one swim listed twice", "N",
            { { "3", "2:03.30", "2:05.00", "FFFF" }, { "3", "2:03.30", "2:05.00", "FF" } },
            "AN 203.30 2" },
        { "a girls' relay listed twice", "F",
            { { "3", "2:03.30", "2:05.00", "FFFF" }, { "4", "2:01.00", "2:02.00", "FF" } },
            "AF 201.00 2" },
    };
    const QByteArray endOfEntries = columns({ { 1, "Z0" }, { 3, "1" }, { 12, "01" } });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *table :
            { "Events", "Teams", "Swimmer", "Entry", "Results", "Seeding", "RelayNames" })
            db().exec(QString("DELETE FROM %1").arg(table));
        addEvent(6, false, c.sex == "X" ? "N" : c.sex, false, 200, 12);
        // The results file, and the club's entry file as this program writes it (seed times
        // and legs, no heats, lanes or times).
        QList<QByteArray> swum { A0, C1 }, entered { A0, C1 };
        for (qsizetype i = 0; i < c.swims.size(); ++i) {
            const Swim &swim = c.swims.at(i);
            QByteArray relay = columns({ { 1, "E0" }, { 3, "1" }, { 12, "A" }, { 13, "PCSSC" },
                { 21, c.sex }, { 22, "200" }, { 26, "6" }, { 31, "UN12" }, { 46, swim.seed },
                { 54, "Y" } });
            entered << relay;
            relay.replace(72, swim.time.size(), swim.time);
            relay.replace(80, 1, "Y");
            relay.replace(85, 4, " 1 " + swim.lane);
            swum << relay;
            for (qsizetype leg = 0; leg < swim.legs.size(); ++leg) {
                const QByteArray sex = swim.legs.mid(leg, 1) == "-" ? " " : swim.legs.mid(leg, 1);
                const QByteArray f0 = columns({ { 1, "F0" }, { 3, "1" }, { 16, "PCSSC" },
                    { 23, "Leg" + QByteArray::number(10 * i + leg) + ", Kid" }, { 74, "11" },
                    { 76, sex } });
                swum << f0;
                entered << f0;
            }
        }
        swum << Z0;
        entered << endOfEntries;
        const auto teams = [this] {
            return db()
                .scalar("SELECT group_concat(team, ',') FROM (SELECT Swimmer.Lname || "
                        "Swimmer.Sex || ' ' || printf('%.2f', Results.Result) || ' ' || (SELECT "
                        "COUNT(*) FROM RelayNames WHERE RelayNames.ResultKey = Results.ResultKey) "
                        "AS team FROM Swimmer INNER JOIN Entry ON Entry.SwimmerKey = "
                        "Swimmer.SwimmerKey INNER JOIN Results ON Results.Entrykey = "
                        "Entry.Entrykey WHERE Swimmer.RelayTeam <> 0 ORDER BY Swimmer.SwimmerKey)")
                .toString();
        };
        for (int reading = 1; reading <= 2; ++reading) {
            SCOPED_TRACE(reading);
            ASSERT_TRUE(import(file(swum)).imported);
            EXPECT_EQ(teams(), QString(c.teams));
        }
        const QString path = QDir(folder()).filePath("club.sd3");
        ASSERT_TRUE(writeBytes(path, file(entered)));
        ASSERT_TRUE(m_sdi.readteamsd3(path).imported);
        EXPECT_EQ(teams(), QString(c.teams));
        EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer WHERE RelayTeam <> 0"),
            int(QString(c.teams).count(',') + 1));
    }
}

// Twins born the same day, Jacob A and Jackson A Miller, get one ID from the program's rule; a
// results file names each by his own names, and each keeps his own swim and relay leg, read
// once and read again.
TEST_F(SdiResultsImportTest, TwinsWithOneIdStayTwoSwimmers)
{
    addEvent(1, false, "M", false, 100, 12);
    addEvent(6, false, "M", false, 200, 12);
    const QByteArray id = "030714JACAMILL";
    QList<QByteArray> records { A0, B1, C1 };
    for (const auto &[first, time] :
        { std::pair { "Jacob", "1:01.00" }, std::pair { "Jackson", "1:02.00" } }) {
        D0 twin;
        twin.name = QByteArray("Miller, ") + first + " A";
        twin.sex = "M";
        twin.final = time;
        records << d0(twin) << columns({ { 1, "D3" }, { 3, id }, { 17, first } });
    }
    records << e0("A", "M", "4:00.00") << f0("Miller, Jacob", id) << f0("Miller, Jackson", id)
            << Z0;
    const QByteArray bytes = file(records);
    for (int reading = 1; reading <= 2; ++reading) {
        SCOPED_TRACE(reading);
        ASSERT_TRUE(import(bytes).imported);
        EXPECT_EQ(db().scalar("SELECT group_concat(Frname || '/' || ID || '/' || printf('%.2f', "
                              "Result), ',') FROM (SELECT * FROM Swimmer INNER JOIN Entry ON "
                              "Entry.SwimmerKey = Swimmer.SwimmerKey INNER JOIN Results ON "
                              "Results.Entrykey = Entry.Entrykey WHERE RelayTeam = 0 ORDER BY "
                              "Swimmer.SwimmerKey)")
                      .toString(),
            "Jacob/030714JACAMILL/101.00,Jackson/030714JACAMILL/102.00");
        EXPECT_EQ(db().scalar("SELECT group_concat(Swimmer.Frname || ':' || RelayNames.\"Order\", "
                              "',') FROM RelayNames INNER JOIN Swimmer ON RelayNames.SwimmerKey = "
                              "Swimmer.SwimmerKey")
                      .toString(),
            "Jacob:1,Jackson:2");
    }
}

// A results file read over rounds the meet has placed leaves their places and points the
// meet's, placed by its own rules; where the meet never placed a round the file's places stand,
// but a swim without a time holds neither place nor points. The file's places and points are
// another program's (or another level's): Bea first with 6 points, Ann third. Its times leave
// every swim as the first reading stored it, so on the second reading no changed row names the
// event: only the import can.
TEST_F(SdiResultsImportTest, PlacedRoundsKeepTheMeetsPlaces)
{
    SetupData setup;
    ASSERT_TRUE(setup.setDataPath(QDir(folder()).filePath("meet.sqlite")));
    ASSERT_TRUE(setup.putScoring({ { "Level", "Single" } }));
    struct Swim
    {
        QByteArray name, time, place, points;
    };
    const Swim file1[] = {
        { "Adams, Ann", "29.00", "3", "5" }, { "Bell, Bea", "30.00", "1", "6" },
        { "Cole, Cat", "31.00", "2", "7" },
        { "Dunn, Dee", "NT", "4", "4" }, // no time: the place and points are dropped
    };
    QList<QByteArray> records { A0, C1 };
    int lane = 0;
    for (const Swim &s : file1) {
        D0 d;
        d.name = s.name;
        d.number = "1";
        d.final = s.time;
        d.finalHeat = "1";
        d.finalLane = QByteArray::number(++lane);
        d.prelimPlace = s.place;
        d.points = s.points;
        records << d0(d);
    }
    records << Z0;
    const QByteArray bytes = file(records);
    auto stored = [this] {
        QStringList out;
        Statement &q = db().prepare(
            "SELECT Swimmer.Lname, Results.Place, Entry.Points FROM Results INNER JOIN Entry ON "
            "Entry.Entrykey = Results.Entrykey INNER JOIN Swimmer ON Swimmer.SwimmerKey = "
            "Entry.SwimmerKey ORDER BY Swimmer.Lname");
        while (q.step())
            out << QStringLiteral("%1 %2 %3")
                       .arg(q.textValue(0))
                       .arg(q.intValue(1))
                       .arg(q.doubleValue(2));
        q.reset();
        return out.join(", ").toStdString();
    };
    const int event = addEvent(1, false, "F", false, 100, 12);
    Scoring scoring;
    scoring.setDB(db());
    scoring.putIndividualScores({ 20, 17, 16, 15 }, 1);

    // A fresh meet: the file's places, none for the swim without a time.
    ASSERT_TRUE(import(bytes).imported);
    EXPECT_EQ(stored(), "Adams 3 5, Bell 1 6, Cole 2 7, Dunn 0 0");

    // The meet places the round (Save times), then reads the file again, and again: the places
    // are the meet's, and the status bar says the event was placed again.
    const KeptPlaces kept(db(), &m_prompter);
    scoring.doScoring(event, true);
    const std::string placed = "Adams 1 20, Bell 2 17, Cole 3 16, Dunn 0 0";
    ASSERT_EQ(stored(), placed);
    for (int reading = 1; reading <= 2; ++reading) {
        SCOPED_TRACE(reading);
        m_prompter.statusTexts.clear();
        ASSERT_TRUE(import(bytes).imported);
        EXPECT_EQ(stored(), placed);
        EXPECT_TRUE(m_prompter.statusTexts.contains("Event 1 placed again"))
            << m_prompter.statusTexts.join(" | ").toStdString();
    }
}

// The same for an event with finals, both rounds placed by the meet: whatever the file says of
// places and points (here another program's, and points for a prelim alone), reading it again
// leaves every prelim and final place and every entry's points as the meet's own placing stored
// them. Bea's final has no time and Dee swam no final.
TEST_F(SdiResultsImportTest, PlacedPrelimsAndFinalsKeepTheMeetsPlaces)
{
    SetupData setup;
    ASSERT_TRUE(setup.setDataPath(QDir(folder()).filePath("meet.sqlite")));
    ASSERT_TRUE(setup.putScoring({ { "Level", "Single" } }));
    struct Swim
    {
        QByteArray name, prelim, final, prelimPlace, finalPlace, points;
    };
    const Swim swims[] = {
        { "Adams, Ann", "30.00", "29.00", "4", "2", "3" },
        { "Bell, Bea", "31.00", "NT", "1", "1", "9" },
        { "Cole, Cat", "32.00", "28.50", "2", "3", "1" },
        { "Dunn, Dee", "33.00", "", "3", "", "7" },
    };
    QList<QByteArray> records { A0, C1 };
    int lane = 0;
    for (const Swim &s : swims) {
        D0 d;
        d.name = s.name;
        d.number = "1";
        d.prelim = s.prelim;
        d.prelimCourse = "Y";
        d.final = s.final;
        d.prelimHeat = "1";
        d.prelimLane = QByteArray::number(++lane);
        if (!s.final.isEmpty()) {
            d.finalHeat = "1";
            d.finalLane = QByteArray::number(lane);
        }
        d.prelimPlace = s.prelimPlace;
        d.finalPlace = s.finalPlace;
        d.points = s.points;
        records << d0(d);
    }
    records << Z0;
    const QByteArray bytes = file(records);
    auto stored = [this] {
        QStringList out;
        Statement &q = db().prepare(
            "SELECT Swimmer.Lname, Results.raceType, Results.Place, Entry.Points FROM Results "
            "INNER JOIN Entry ON Entry.Entrykey = Results.Entrykey INNER JOIN Swimmer ON "
            "Swimmer.SwimmerKey = Entry.SwimmerKey ORDER BY Swimmer.Lname, Results.raceType");
        while (q.step())
            out << QStringLiteral("%1 %2:%3 %4")
                       .arg(q.textValue(0))
                       .arg(q.intValue(1))
                       .arg(q.intValue(2))
                       .arg(q.doubleValue(3));
        q.reset();
        return out.join(", ").toStdString();
    };
    const int event = addEvent(1, true, "F", false, 100, 12);
    Scoring scoring;
    scoring.setDB(db());
    scoring.putIndividualScores({ 20, 17, 16, 15 }, 1);

    // Fresh: the file's places and points, none for a swim without a time (Bea's final, and so
    // her points) or for an entry without a final (Dee's points).
    ASSERT_TRUE(import(bytes).imported);
    EXPECT_EQ(stored(),
        "Adams 2:4 3, Adams 3:2 3, Bell 2:1 0, Bell 3:0 0, Cole 2:2 1, Cole 3:3 1, Dunn 2:3 0");

    const KeptPlaces kept(db(), &m_prompter);
    scoring.placeRound(event, 1);
    scoring.doScoring(event, true);
    const std::string placed = stored();
    ASSERT_EQ(placed,
        "Adams 2:1 17, Adams 3:2 17, Bell 2:2 0, Bell 3:0 0, Cole 2:3 20, Cole 3:1 20, Dunn 2:4 0");
    for (int reading = 1; reading <= 2; ++reading) {
        SCOPED_TRACE(reading);
        ASSERT_TRUE(import(bytes).imported);
        EXPECT_EQ(stored(), placed);
    }
}
