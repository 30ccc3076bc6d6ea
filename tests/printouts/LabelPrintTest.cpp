#include "PrintoutsDb.h"

#include "meet/RelayNames.h"
#include "printouts/LabelPrint.h"

namespace {

class AwardLabels : public PrintoutsDb
{
protected:
    void SetUp() override
    {
        PrintoutsDb::SetUp();
        club = addTeam(QStringLiteral("CLB"));
    }

    // A timed-final swim in the heat; returns its result key.
    int swim(int event, const QString &last, float result, int heat = 1, bool dq = false,
        bool scratch = false, int raceType = 1)
    {
        const int swimmer = addSwimmer(QStringLiteral("Ann"), last, club);
        return addSwim(
            addEntry(swimmer, event, 30).entryKey, raceType, result, heat, ++lane, dq, scratch);
    }

    // The first word of each label's first line: the place.
    QStringList places() const
    {
        QStringList out;
        for (const QStringList &label : labels())
            out << label.value(0).section(QLatin1Char(' '), 0, 0);
        return out;
    }

    void printHeat(int event, int heat)
    {
        LabelPrint print;
        print.setDB(*db);
        print.printLabelsByHeat(event, heat, false);
    }

    int club = 0;
    int lane = 0;
};

} // namespace

TEST_F(AwardLabels, IndividualLabelLines)
{
    const int event = addEvent();
    swim(event, QStringLiteral("Lee"), 30.1f, 3);
    printHeat(event, 3);
    ASSERT_EQ(labels().size(), 1);
    EXPECT_EQ(labels()[0],
        (QStringList { "1  Ann Lee  30.10", "CLB -- Heat 3", "Event 1: " + headingOf(event),
            "Summer Open 06/12/2026" }));
    // The label job is over: the next report goes to the page printer.
    EXPECT_EQ(Printers::current(), paper);
}

// Ties share the place of the first of them; the next swimmer takes the row count. Equal
// results come in key order.
TEST_F(AwardLabels, PlacesAndTies)
{
    struct Case
    {
        QList<float> results;
        QStringList places;
    };
    const Case cases[] = {
        { { 30.1f, 30.1f, 30.1f, 31.0f }, { "1", "1", "1", "4" } },
        { { 29.5f, 30.1f, 30.1f }, { "1", "2", "2" } },
        { { 31.0f, 29.5f, 30.1f }, { "1", "2", "3" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.places.join(QLatin1Char(',')).toStdString());
        labeller->clear();
        const int event = addEvent();
        for (float r : c.results)
            swim(event, QStringLiteral("R%1").arg(r), r);
        printHeat(event, 1);
        EXPECT_EQ(places(), c.places);
    }
}

// Disqualified, scratched and untimed swims get no label and take no place; an event swum as
// prelims and finals gets none at all.
TEST_F(AwardLabels, OnlyFinishedTimedFinalSwims)
{
    const int event = addEvent();
    swim(event, QStringLiteral("Dq"), 29.0f, 1, true);
    swim(event, QStringLiteral("Scr"), 29.1f, 1, false, true);
    swim(event, QStringLiteral("Nt"), 10000);
    swim(event, QStringLiteral("Code"), 20000);
    swim(event, QStringLiteral("Fast"), 30.0f);
    swim(event, QStringLiteral("Slow"), 31.0f);
    printHeat(event, 1);
    ASSERT_EQ(labels().size(), 2);
    EXPECT_EQ(labels()[0][0], QStringLiteral("1  Ann Fast  30.00"));
    EXPECT_EQ(labels()[1][0], QStringLiteral("2  Ann Slow  31.00"));

    labeller->clear();
    const int prelims = addEvent(1, true);
    swim(prelims, QStringLiteral("P"), 30.0f, 1, false, false, 2);
    printHeat(prelims, 1);
    EXPECT_TRUE(labels().isEmpty());
}

// Four labels a relay, one per leg; a fourth leg not recorded leaves its label at three lines.
// Relays are never tied.
TEST_F(AwardLabels, RelayLabels)
{
    const int event = addEvent(6);
    const int first = swim(event, QStringLiteral("A"), 120.5f);
    swim(event, QStringLiteral("B"), 120.5f);
    RelayNames legs;
    legs.setDB(*db);
    for (int leg = 1; leg <= 3; ++leg)
        legs.addRelayKid(first, addSwimmer(QStringLiteral("Kid"), QString::number(leg), club), leg);
    printHeat(event, 1);
    ASSERT_EQ(labels().size(), 8);
    const QString eventLine = QStringLiteral("Event 1: ") + headingOf(event);
    EXPECT_EQ(labels()[0],
        (QStringList { "1  Ann A  1:20.50 ", eventLine, "Summer Open 06/12/2026", "Kid 1" }));
    EXPECT_EQ(labels()[2].value(3), QStringLiteral("Kid 3"));
    EXPECT_EQ(labels()[3].size(), 3);
    EXPECT_EQ(labels()[4][0], QStringLiteral("2  Ann B  1:20.50 "));
}

// All heats: heats 1 and 3 in one job, places from 1 in each; nothing finished, no job.
TEST_F(AwardLabels, AllHeatsIsOneJob)
{
    const int event = addEvent();
    swim(event, QStringLiteral("H1a"), 31.0f, 1);
    swim(event, QStringLiteral("H1b"), 30.0f, 1);
    swim(event, QStringLiteral("H2"), 10000, 2);
    swim(event, QStringLiteral("H3"), 31.0f, 3);
    {
        LabelPrint print;
        print.setDB(*db);
        print.printLabelsAllHeats(event);
    }
    EXPECT_EQ(labeller->documents().size(), 1u);
    EXPECT_EQ(places(), (QStringList { "1", "2", "1" }));
    EXPECT_EQ(labels()[2][1], QStringLiteral("CLB -- Heat 3"));

    labeller->clear();
    const int none = addEvent();
    swim(none, QStringLiteral("X"), 10000, 1);
    LabelPrint print;
    print.setDB(*db);
    print.printLabelsAllHeats(none);
    EXPECT_TRUE(labeller->documents().empty());
}

// Diving ranks the highest score first and shows points.
TEST_F(AwardLabels, DivingHighestScoreFirst)
{
    const int event = addEvent(8);
    swim(event, QStringLiteral("Low"), 180.5f);
    swim(event, QStringLiteral("High"), 245.25f);
    printHeat(event, 1);
    ASSERT_EQ(labels().size(), 2);
    EXPECT_EQ(labels()[0][0], QStringLiteral("1  Ann High  245.25"));
    EXPECT_EQ(labels()[1][0], QStringLiteral("2  Ann Low  180.50"));
}

// Club labels in code order, case ignored; address lines are kept when their fields are empty.
TEST_F(PrintoutsDb, ClubNameAndAddressLabels)
{
    addTeam(QStringLiteral("b2"));
    const int a = addTeam(QStringLiteral("A1"));
    addTeam(QStringLiteral("B1"));
    db->exec(QStringLiteral("UPDATE Teams SET Contact = '', Address = '1 Pool Rd', "
                            "Mailtown = 'Bath', MailState = 'ME', Zip = '04530' "
                            "WHERE TeamKey = ?"),
        { a });
    {
        LabelPrint print;
        print.setDB(*db);
        print.printTeamNames();
    }
    EXPECT_EQ(labels(),
        (QList<QStringList> {
            { "A1", "A1 Swim Club" }, { "B1", "B1 Swim Club" }, { "b2", "b2 Swim Club" } }));
    EXPECT_EQ(Printers::current(), paper);

    labeller->clear();
    LabelPrint print;
    print.setDB(*db);
    print.printTeamAddresses();
    // An empty line is not drawn but keeps its place: the address stays on lines 3 and 4.
    ASSERT_EQ(labeller->documents().size(), 1u);
    const auto &pages = labeller->documents()[0].pages;
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].strings(), (QStringList { "A1 Swim Club", "1 Pool Rd ", "Bath, ME 04530" }));
    EXPECT_EQ(pages[1].strings(), (QStringList { "B1 Swim Club", " ", ",  " }));
    const auto &t = pages[0].texts;
    ASSERT_EQ(t.size(), 3u);
    EXPECT_NEAR(t[1].y - t[0].y, 2 * (t[2].y - t[1].y), 1);
}
