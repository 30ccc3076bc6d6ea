// Whole-meet totals, the score pages and the on-demand placing of the place-and-score window.

#include "PlacingFixture.h"

#include "foundation/AgeGroup.h"
#include "scoring/EventPlacing.h"
#include "scoring/ScorePages.h"
#include "scoring/ScoreTotals.h"

namespace {

class ScoreTotalsTest : public PlacingFixture
{
protected:
    void SetUp() override
    {
        PlacingFixture::SetUp();
        totals.setDB(*db);
    }
    // An entry that holds `pts` points, with one swim of the given race type.
    int scored(int eventKey, const QString &team, float pts, const QString &sex = "F",
        int raceType = 1, bool attached = true, float result = 60.0f)
    {
        Swim s;
        s.team = team;
        s.result = result;
        s.raceType = raceType;
        s.attached = attached;
        const int entry = swim(eventKey, s);
        db->exec("UPDATE Entry SET Points = ? WHERE Entrykey = ?", { pts, entry });
        db->exec("UPDATE Swimmer SET Sex = ? WHERE SwimmerKey = (SELECT SwimmerKey FROM Entry "
                 "WHERE Entrykey = ?)",
            { sex, entry });
        return entry;
    }
    int event(const QString &sex, int stroke = 1, int minAge = 0, int maxAge = 100)
    {
        const int key = addEvent(stroke);
        db->exec("UPDATE Events SET Sex = ?, Minage = ?, Maxage = ? WHERE EventKey = ?",
            { sex, minAge, maxAge, key });
        return key;
    }
    static QStringList sums(const QList<ScoreKid> &lines)
    {
        QStringList out;
        for (const ScoreKid &k : lines)
            out << (k.team().isEmpty() ? k.Lname() : k.team()) + "=" + QString::number(k.sum());
        return out;
    }
    ScoreTotals::Filter all(int limit = 1000) { return { limit, true, 0, 0 }; }

    ScoreTotals totals;
};

// One rule for every output: team totals per sex of the events (combined takes all), swims of
// unattached swimmers for individuals only, relays and diving for teams only, an entry's
// points once even with two counting swims.
TEST_F(ScoreTotalsTest, CountingRuleForTeamsAndSwimmers)
{
    const int girls = event("F");
    const int boys = event("M");
    const int mixed = event("N");
    const int relay = event("F", 6);
    const int diving = event("F", 8);
    scored(girls, "AAA", 20);
    scored(boys, "AAA", 17, "M");
    scored(mixed, "BBB", 16);
    scored(relay, "BBB", 40);
    scored(diving, "AAA", 5);
    scored(girls, "BBB", 11, "F", 1, false); // unattached
    const int twice = scored(girls, "CCC", 15);
    Swim final;
    final.result = 59.0f;
    final.raceType = 3;
    addSwim(twice, final);
    scored(girls, "CCC", 9, "F", 2); // a prelim swim never counts
    scored(girls, "CCC", 8, "F", 1, true, 0.0f); // not swum
    scored(girls, "CCC", 7, "F", 1, true, 10000.0f); // no time

    EXPECT_EQ(
        sums(totals.ScoreTeamSex("F", all())), (QStringList { "BBB=40", "AAA=25", "CCC=15" }));
    EXPECT_EQ(sums(totals.ScoreTeamSex("M", all())), (QStringList { "AAA=17" }));
    EXPECT_EQ(
        sums(totals.ScoreTeamSex("N", all())), (QStringList { "BBB=56", "AAA=42", "CCC=15" }));
    // Individuals: no relay, no diving; the unattached swimmer counts; 15 once.
    QStringList swimmers;
    for (const ScoreKid &k : totals.ScoreIndivSex("F", all()))
        swimmers << k.Lname() + "=" + QString::number(k.sum());
    EXPECT_EQ(swimmers, (QStringList { "S1=20", "S3=16", "S7=15", "S6=11" }));
}

TEST_F(ScoreTotalsTest, LimitIsByKeyAndAgeGroupsAreTheEventsOwn)
{
    const int first = event("F", 1, 9, 10);
    const int second = event("F", 1, 11, 12);
    scored(first, "AAA", 20);
    scored(second, "AAA", 17);
    EXPECT_EQ(sums(totals.ScoreTeamSex("N", all(first))), (QStringList { "AAA=20" }));
    EXPECT_EQ(sums(totals.ScoreTeamSex("N", { 1000, false, 11, 12 })), (QStringList { "AAA=17" }));
    EXPECT_TRUE(totals.ScoreTeamSex("N", { 1000, false, 9, 12 }).isEmpty());
}

TEST_F(ScoreTotalsTest, EqualTotalsSharePlaces)
{
    QList<ScoreKid> lines;
    for (float sum : { 25.0f, 20.0f, 30.0f, 25.0f }) {
        ScoreKid k;
        k.setSum(sum);
        lines << k;
    }
    ScoreTotals::putInOrder(lines);
    EXPECT_EQ(lines.first().sum(), 30.0f);
    EXPECT_EQ(ScoreTotals::places(lines), (QList<int> { 1, 2, 2, 4 }));
}

// Points shared three ways add up to totals that print alike and differ in their last bit:
// 49/3 + 25/3 and 20 + 14/3 both print 24.66667, and share a place on the page as on screen.
TEST_F(ScoreTotalsTest, TotalsThatPrintAlikeShareAPlace)
{
    const int first = event("F");
    const int second = event("F");
    scored(first, "AAA", 30);
    const int ann = scored(first, "AAA", 49.0f / 3.0f);
    const int bea = scored(first, "BBB", 20);
    const auto secondSwim = [&](int entry, float points) {
        const int swimmer
            = db->scalar("SELECT SwimmerKey FROM Entry WHERE Entrykey = ?", { entry }).toInt();
        const int more = scored(second, "CCC", points);
        db->exec("UPDATE Entry SET SwimmerKey = ? WHERE Entrykey = ?", { swimmer, more });
    };
    secondSwim(ann, 25.0f / 3.0f);
    secondSwim(bea, 14.0f / 3.0f);
    const QList<ScoreKid> lines = totals.ScoreIndivSex("F", all());
    ASSERT_EQ(lines.size(), 3);
    EXPECT_NE(lines.at(1).sum(), lines.at(2).sum()) << "the fixture needs totals a bit apart";
    EXPECT_EQ(ScoreTotals::places(lines), (QList<int> { 1, 2, 2 }));
    ScorePages::Head head;
    head.limit = 1000;
    AgeGroup ages;
    ages.setMinage(0);
    ages.setMaxage(100);
    const QString page = QString::fromLatin1(ScorePages::writeIndivPage(totals, head, { ages }));
    EXPECT_EQ(page.count(QStringLiteral("\n 2 Ann ")), 2) << page.toStdString();
}

TEST_F(ScoreTotalsTest, HexColWritesRedGreenBlue)
{
    const struct
    {
        qint64 colour;
        const char *text;
    } cases[] = { { 16777215, "#FFFFFF" }, { 255, "#FF0000" }, { 0, "#000000" },
        { 0x00FF0000, "#0000FF" }, { 0x7F123456, "#563412" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.colour);
        EXPECT_EQ(ScorePages::HexCol(c.colour), QLatin1String(c.text));
    }
}

QStringList pageLines(const QByteArray &bytes)
{
    EXPECT_FALSE(bytes.contains("\n\n"));
    QStringList lines = QString::fromLatin1(bytes).split("\r\n");
    EXPECT_EQ(lines.last(), "");
    lines.removeLast();
    return lines;
}

TEST_F(ScoreTotalsTest, TeamPageForAllAgesIsOneTableOfThreeCells)
{
    const int e = event("F");
    scored(e, "AAA", 30);
    db->exec("UPDATE Teams SET TeamName = 'Aqua A<B' WHERE TeamCode = 'AAA'");
    ScorePages::Head head;
    head.limit = e;
    head.meetName = QString::fromUtf8("Caf\xC3\xA9 <Open> & Co");
    head.meetDate = QDate(2026, 6, 14);
    const QByteArray bytes = ScorePages::writeTeamPage(totals, head, true, {});
    const QStringList lines = pageLines(bytes);
    EXPECT_EQ(lines.mid(0, 8),
        (QStringList { "<html><Title>Team Scoring</title>", "<body bgcolor=\"#FFFFFF\">",
            "<Center>", "<Font color=\"#000000\">", "<H1>Team Scores for all Events</h1>",
            QString::fromLatin1("<h2>Caf\xE9 &lt;Open&gt; &amp; Co</h2>"),
            "<h3>Sunday, June 14, 2026</h3>", "</font></center>" }));
    EXPECT_EQ(lines.count("<b>All Ages</b><br>"), 3);
    EXPECT_EQ(lines.count("<table><tr>"), 1);
    EXPECT_TRUE(lines.contains(" 1 AAA  30 Aqua A&lt;B"));
    // The boys' cell is empty.
    const qsizetype boys = lines.indexOf("<b>Boys</b><br>");
    EXPECT_EQ(lines.mid(boys + 1, 2), (QStringList { "<pre>", "</pre>" }));
    EXPECT_EQ(lines.last(), "</tr></table>");
    EXPECT_TRUE(bytes.contains("Caf\xE9"));
}

TEST_F(ScoreTotalsTest, IndividualPageUpToAnEventStartsAtTheTextColour)
{
    const int e = event("F", 1, 9, 10);
    const int entry = scored(e, "AAA", 20);
    db->exec("UPDATE Swimmer SET Frname = ?, Lname = 'O''Brien' WHERE SwimmerKey = (SELECT "
             "SwimmerKey FROM Entry WHERE Entrykey = ?)",
        { "<script>x</script> &", entry });
    AgeGroup group;
    group.setMinage(9);
    group.setMaxage(10);
    ScorePages::Head head;
    head.scope = ScorePages::Head::Scope::UpToEvent;
    head.limit = e;
    head.limitNumber = QStringLiteral("13");
    head.backColour = 255;
    const QStringList lines = pageLines(ScorePages::writeIndivPage(totals, head, { group }));
    EXPECT_EQ(lines.first(), "<Font color=\"#000000\">");
    EXPECT_EQ(lines.at(1), QString("<h1>Individual Scoring through Event:  13</h1>"));
    EXPECT_TRUE(lines.contains(" 1 &lt;script&gt;x&lt;/script&gt; &amp; O&#39;Brien 12 AAA 20"));
    EXPECT_EQ(lines.last(), "</body></html>");
    EXPECT_EQ(lines.count("<b> 9- 10</b><br>"), 2);
}

// ---- Place and score event -----------------------------------------------------------------

class EventPlacingTest : public PlacingFixture
{
protected:
    void SetUp() override
    {
        PlacingFixture::SetUp();
        placing.setDB(*db, scoring);
    }
    EventPlacing placing;
};

// An event with finals places its final swims only: the prelim and a swim-off of the same
// entries would otherwise take a second place and overwrite the entry's points.
TEST_F(EventPlacingTest, FinalsEventPlacesTheFinalSwimsOnly)
{
    const int e = addEvent(1, true);
    std::vector<int> entries;
    for (float prelim : { 61.0f, 62.0f, 63.0f }) {
        Swim s;
        s.team = "AAA";
        s.result = prelim;
        s.raceType = 2;
        entries.push_back(swim(e, s));
    }
    Swim f;
    f.raceType = 3;
    f.heat = 1;
    f.result = 60.0f;
    addSwim(entries[2], f, 1);
    f.result = 60.5f;
    addSwim(entries[0], f, 2);
    Swim swimoff;
    swimoff.raceType = 4;
    swimoff.result = 50.0f;
    addSwim(entries[1], swimoff, 3);
    const auto groups = placing.placeSingle(e);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].size(), 2u);
    EXPECT_EQ(pointsOf(entries), (std::vector<float> { 17, 0, 20 }));
}

TEST_F(EventPlacingTest, ResultTimeGroupsPutEverySwimInOneGroup)
{
    const int e = addEvent(1, false, 50.0f, 70.0f);
    std::vector<int> entries;
    for (float result : { 45.0f, 50.0f, 60.0f, 70.0f, 80.0f }) {
        Swim s;
        s.team = "AAA";
        s.result = result;
        entries.push_back(swim(e, s));
    }
    const auto two = placing.placeTwoLevel(e, EventPlacing::Basis::Results);
    EXPECT_EQ(two[0].size() + two[1].size(), 5u);
    EXPECT_EQ(two[1].size(), 2u); // 70 and 80: from the slow cut on
    // A result at either cut is in the slower group: 45; 50 and 60; 70 and 80.
    const auto three = placing.placeThreeLevel(e, EventPlacing::Basis::Results);
    EXPECT_EQ(three[0].size(), 1u);
    EXPECT_EQ(three[1].size(), 2u);
    EXPECT_EQ(three[2].size(), 2u);
    EXPECT_EQ(pointsOf(entries), (std::vector<float> { 20, 20, 17, 20, 17 }));
}

// At three levels the slow group holds only swims with a time, by seed or by result; a
// no-time swim left out loses the points an earlier placing gave it, and in the groups that
// hold it a code earns nothing.
TEST_F(EventPlacingTest, NoTimeSwimsEarnNothingAtThreeLevels)
{
    for (const auto basis : { EventPlacing::Basis::Seed, EventPlacing::Basis::Results }) {
        SCOPED_TRACE(basis == EventPlacing::Basis::Seed ? "seed times" : "result times");
        const int e = addEvent(1, false, 50.0f, 70.0f);
        const int slow = swim(e, { "AAA", 75.0f, false, 1, 1, 80.0f });
        const int slowNoTime = swim(e, { "BBB", NT, false, 1, 1, 90.0f });
        const int fast = swim(e, { "CCC", 45.0f, false, 1, 1, 45.0f });
        const int fastScratchCode = swim(e, { "DDD", 30000.0f, false, 1, 1, 40.0f });
        db->exec(QStringLiteral("UPDATE Entry SET Points = 9"));
        const auto groups = placing.placeThreeLevel(e, basis);
        ASSERT_EQ(groups.size(), 3u);
        EXPECT_EQ(groups[2].size(), 1u);
        EXPECT_EQ(pointsOf({ slow, slowNoTime, fast, fastScratchCode }),
            (std::vector<float> { 20, 0, 20, 0 }));
    }
}

TEST_F(EventPlacingTest, DivingHighestFirstUnscoredLast)
{
    const int e = addEvent(8);
    std::vector<int> entries;
    for (float score : { 0.0f, 150.5f, 210.0f, 10000.0f }) {
        Swim s;
        s.team = "AAA";
        s.result = score;
        entries.push_back(swim(e, s));
    }
    const auto groups = placing.placeSingle(e);
    ASSERT_EQ(groups[0].size(), 4u);
    EXPECT_EQ(groups[0][0].result, 210.0f);
    EXPECT_EQ(groups[0][1].result, 150.5f);
    EXPECT_EQ(pointsOf(entries), (std::vector<float> { 0, 17, 20, 0 }));
    EXPECT_EQ(EventPlacing::resultText(150.5f, true), "150.50");
}

TEST_F(EventPlacingTest, AwardLabels)
{
    auto row = [](const char *name, float result, bool dq = false) {
        Scoring::PlaceRow r;
        r.frname = "Ann";
        r.lname = name;
        r.teamCode = "AAA";
        r.result = result;
        r.dq = dq;
        return r;
    };
    EventPlacing::LabelEvent event { "5", "Girls 10&U 50 Y Free", "Summer Meet 06/14/2026", false,
        false };
    // The rows as a placing leaves them, numbered.
    auto numbered = [](Scoring::PlaceGroup rows) {
        Scoring::numberPlaces(rows, false);
        return rows;
    };
    const Scoring::PlaceGroup tied = numbered(
        { row("A", 30.0f), row("B", 31.0f), row("C", 31.0f), row("D", 31.0f), row("E", 32.0f) });
    QStringList places;
    for (const QStringList &label : EventPlacing::awardLabels(tied, event, 10, "Fast", {}))
        places << label.first().section(' ', 0, 0);
    EXPECT_EQ(places, (QStringList { "1", "2", "2", "2", "5" }));
    const auto first = EventPlacing::awardLabels(tied, event, 10, "Fast", {}).first();
    EXPECT_EQ(first,
        (QStringList { "1  Ann A  30.00", "AAA -- Fast", "Event 5: Girls 10&U 50 Y Free",
            "Summer Meet 06/14/2026" }));

    // Three labels with a tie for third at the fourth row: no fourth label; a DQ uses none.
    const Scoring::PlaceGroup dqFirst = numbered({ row("X", 29.0f, true), row("A", 30.0f),
        row("B", 31.0f), row("C", 32.0f), row("D", 32.0f) });
    const auto three = EventPlacing::awardLabels(dqFirst, event, 3, "", {});
    ASSERT_EQ(three.size(), 3);
    EXPECT_TRUE(three.last().first().startsWith("3  Ann C"));

    // Swims without a time take no label.
    const Scoring::PlaceGroup codes
        = numbered({ row("A", 30.0f), row("N", 10000.0f), row("S", 30000.0f) });
    EXPECT_EQ(EventPlacing::awardLabels(codes, event, 10, "", {}).size(), 1);

    // A relay: four labels, the legs named as far as there are names.
    event.relay = true;
    const auto relay
        = EventPlacing::awardLabels(numbered({ row("Relay", 120.0f) }), event, 1, "", [](int) {
              return QStringList { "Ann One", "Bea Two" };
          });
    ASSERT_EQ(relay.size(), 4);
    EXPECT_EQ(relay[1].size(), 4);
    EXPECT_EQ(relay[1].last(), "Bea Two");
    EXPECT_EQ(relay[2].size(), 3);
    EXPECT_EQ(relay[3].size(), 3);
}

} // namespace
