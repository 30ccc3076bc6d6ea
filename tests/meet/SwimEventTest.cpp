#include "meet/SwimEvent.h"

#include "meet/TextMeasure.h"
#include "platform/db/Database.h"
#include "support/MeetFixture.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A fresh meet database with every table the program makes; rows are written directly.
// Every key is the row number plus a base: with a base of 40,000 every key of the meet lies
// beyond the 16-bit range, where a key held in a short would wrap negative.
class SwimmerTables
{
public:
    explicit SwimmerTables(int keyBase)
        : m_base(keyBase)
    {
        m_db = MeetFixture::createMeet(m_dir.filePath(QStringLiteral("meet.sqlite")));
    }

    Database &db() { return *m_db; }

    int addClub(const QString &code)
    {
        return insert(QStringLiteral("INSERT INTO Teams (TeamKey, TeamCode) VALUES (?, ?)"),
            m_teams, { code });
    }
    int addSwimmer(const QString &first, const QString &last, int club)
    {
        return insert(QStringLiteral("INSERT INTO Swimmer (SwimmerKey, Frname, Lname, TeamKey) "
                                     "VALUES (?, ?, ?, ?)"),
            m_swimmers, { first, last, club });
    }
    int addEvent(int strokeKey = 1)
    {
        return insert(QStringLiteral("INSERT INTO Events (EventKey, strokeKey) VALUES (?, ?)"),
            m_events, { strokeKey });
    }
    int addEntry(int swimmer, int event, float seedTime, bool unofficial = false)
    {
        return insert(QStringLiteral("INSERT INTO Entry (Entrykey, SwimmerKey, EventKey, "
                                     "SeedTime, Points, Unofficial) VALUES (?, ?, ?, ?, 0, ?)"),
            m_entries, { swimmer, event, seedTime, unofficial ? -1 : 0 });
    }
    struct Swim
    {
        int raceType = 2;
        float result = 10000;
        int heat = 0;
        int lane = 0;
        bool dq = false;
        bool scratch = false;
        float backup = 0;
    };
    // A Results row and its Seeding row; returns the ResultKey.
    int addSwim(int entry, const Swim &swim)
    {
        const int key = insert(
            QStringLiteral("INSERT INTO Results (ResultKey, Entrykey, Result, Backup, Place, "
                           "DQ, Scratch, raceType) VALUES (?, ?, ?, ?, 0, ?, ?, ?)"),
            m_results,
            { entry, swim.result, swim.backup, swim.dq ? -1 : 0, swim.scratch ? -1 : 0,
                swim.raceType });
        insert(QStringLiteral(
                   "INSERT INTO Seeding (SeedKey, ResultKey, Heat, Lane) VALUES (?, ?, ?, ?)"),
            m_seeds, { key, swim.heat, swim.lane });
        return key;
    }
    // One swimmer of a new club entered in the event with a first swim.
    int addFirstSwim(
        int event, const QString &first, const QString &last, float seed, int heat, int lane)
    {
        const int swimmer = addSwimmer(first, last, addClub(last.left(3).toUpper()));
        return addSwim(addEntry(swimmer, event, seed), { 2, 10000, heat, lane });
    }
    void combine(int group, const QList<int> &events)
    {
        for (int event : events)
            insert(QStringLiteral("INSERT INTO Combined (combKey, GroupNumber, eventKey) "
                                  "VALUES (?, ?, ?)"),
                m_combined, { group, event });
    }

    int heatOf(int resultKey)
    {
        return m_db
            ->scalar(QStringLiteral("SELECT Heat FROM Seeding WHERE ResultKey = ?"), { resultKey })
            .toInt();
    }
    int laneOf(int resultKey)
    {
        return m_db
            ->scalar(QStringLiteral("SELECT Lane FROM Seeding WHERE ResultKey = ?"), { resultKey })
            .toInt();
    }

private:
    int insert(const QString &sql, int &count, QVariantList values)
    {
        const int key = m_base + ++count;
        values.prepend(key);
        m_db->exec(sql, values);
        return key;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
    int m_base;
    int m_teams = 0, m_swimmers = 0, m_events = 0, m_entries = 0, m_results = 0, m_seeds = 0,
        m_combined = 0;
};

// The main window's walk: one getEvString line per step until the end.
QStringList listing(SwimEvent &cursor)
{
    QStringList lines;
    for (int guard = 0; !cursor.eof() && guard < 1000; ++guard) {
        lines.append(cursor.getEvString());
        cursor.moveNext();
    }
    return lines;
}

} // namespace

// Every case runs on keys from 1 up and on keys above 40,000.
class SwimEventTest : public ::testing::TestWithParam<int>
{
protected:
    SwimEventTest()
        : t(GetParam())
    {
        cursor.setDB(t.db());
        cursor.setMeasure(&measure);
    }

    SwimmerTables t;
    // 100 twips a character: a start of line under 15 characters gets two tabs.
    FixedWidthTextMeasure measure { 100 };
    SwimEvent cursor;
};

INSTANTIATE_TEST_SUITE_P(KeyRanges, SwimEventTest, ::testing::Values(0, 40000));

TEST_P(SwimEventTest, PrelimSeedingListsUnseededFirstThenEachHeatAfterAnEmptyLine)
{
    const int event = t.addEvent();
    t.addFirstSwim(event, "Ann", "Ash", 105.32f, 0, 0);
    t.addFirstSwim(event, "Bob", "Bay", 10000, 0, 0);
    t.addFirstSwim(event, "Cy", "Cole", 59.99f, 1, 3);
    const int dee = t.addFirstSwim(event, "Dee", "Dunn", 101.5f, 1, 4);
    t.addFirstSwim(event, "Bartholomew", "Cunningham", 57, 2, 5);
    t.addFirstSwim(event, "Eve", "Eng", 58, 2, 4);
    // Left out: a scratched first swim, a final, and a swimmer of another event.
    const int scratched = t.addSwimmer("Sam", "Scr", t.addClub("SSS"));
    t.addSwim(t.addEntry(scratched, event, 50), { 2, 10000, 2, 2, false, true });
    const int finalist = t.addSwimmer("Fay", "Fin", t.addClub("FFF"));
    t.addSwim(t.addEntry(finalist, event, 50), { 3, 10000, 1, 1 });
    t.addFirstSwim(t.addEvent(), "Oz", "Other", 55, 1, 1);

    cursor.getEvent(event, SwimEvent::ESeeding);

    EXPECT_EQ(cursor.getCount(), 6);
    EXPECT_EQ(cursor.getEventNumber(), event);
    const QStringList expected {
        "",
        " 0 0 Ann Ash\t\tASH\t1:05.32",
        " 0 0 Bob Bay\t\tBAY\tNT",
        "",
        " 1 3 Cy Cole\t\tCOL\t59.99",
        " 1 4 Dee Dunn\t\tDUN\t1:01.50",
        "",
        " 2 4 Eve Eng\t\tENG\t58.00",
        " 2 5 Bartholomew Cunningham\tCUN\t57.00",
    };
    EXPECT_EQ(listing(cursor), expected);
    // Past the last row the heat model reads heat and lane 0.
    EXPECT_TRUE(cursor.eof());
    EXPECT_EQ(cursor.getHeat(), 0);
    EXPECT_EQ(cursor.getLane(), 0);

    cursor.moveFirst();
    cursor.moveNext();
    cursor.moveNext();
    cursor.moveNext();
    EXPECT_EQ(cursor.getResultKey(), dee);
    EXPECT_EQ(cursor.getName(), "Dee Dunn");
    EXPECT_EQ(cursor.getHeat(), 1);
    EXPECT_EQ(cursor.getLane(), 4);
}

TEST_P(SwimEventTest, FinalSeedingShowsTheFirstSwimTimeButGivesTheFinalsResult)
{
    const int event = t.addEvent();
    struct Finalist
    {
        const char *first;
        const char *last;
        float prelim;
        int heat;
        int lane;
        float final;
    };
    const std::vector<Finalist> finalists {
        { "Ann", "Ash", 59.5f, 1, 4, 58.1f },
        { "Bob", "Bay", 100.25f, 1, 5, 0 },
        { "Cy", "Cole", 58.7f, 2, 4, 57.9f },
    };
    std::vector<int> finalKeys;
    std::vector<int> prelimKeys;
    for (const Finalist &f : finalists) {
        const int swimmer = t.addSwimmer(f.first, f.last, t.addClub(QString(f.last).toUpper()));
        const int entry = t.addEntry(swimmer, event, 60);
        prelimKeys.push_back(t.addSwim(entry, { 2, f.prelim, 3, 3 }));
        finalKeys.push_back(t.addSwim(entry, { 3, f.final, f.heat, f.lane, false, false, 58.2f }));
    }
    // A scratched finalist and a finalist not yet seeded (heat 0) are left out.
    const int out = t.addEntry(t.addSwimmer("Sam", "Scr", t.addClub("SCR")), event, 60);
    t.addSwim(out, { 2, 59, 3, 5 });
    t.addSwim(out, { 3, 10000, 2, 5, false, true });
    const int unseeded = t.addEntry(t.addSwimmer("Una", "Uns", t.addClub("UNS")), event, 60);
    t.addSwim(unseeded, { 2, 59, 3, 6 });
    t.addSwim(unseeded, { 3, 10000, 0, 0 });

    cursor.getEvent(event, SwimEvent::FSeeding);

    EXPECT_EQ(cursor.getCount(), 3);
    EXPECT_EQ(cursor.getTime(), 58.1f);
    EXPECT_EQ(cursor.getBackup(), 58.2f);
    EXPECT_EQ(cursor.getResultKey(), finalKeys[0]);
    const QStringList expected {
        " 1 4 Ann Ash\t\tASH\t59.50",
        " 1 5 Bob Bay\t\tBAY\t1:00.25",
        "",
        " 2 4 Cy Cole\t\tCOLE\t58.70",
    };
    EXPECT_EQ(listing(cursor), expected);

    // A heat inserted in the finals moves the finals' seeding; the prelim heats stay.
    cursor.insertHeat(2);
    EXPECT_EQ(t.heatOf(finalKeys[0]), 1);
    EXPECT_EQ(t.heatOf(finalKeys[2]), 3);
    for (int prelim : prelimKeys)
        EXPECT_EQ(t.heatOf(prelim), 3);
}

TEST_P(SwimEventTest, RankingListsOfEntriesResultsAndFinals)
{
    const int event = t.addEvent();
    auto swimmer = [&](const char *first, const char *last) {
        return t.addSwimmer(first, last, t.addClub(QString(last).toUpper()));
    };
    // First swims: a plain one, a scratched one, a disqualified one with a time, and one
    // without a time.
    const int ann = t.addEntry(swimmer("Ann", "Ash"), event, 102);
    t.addSwim(ann, { 2, 59.1f, 1, 4 });
    const int bob = t.addEntry(swimmer("Bob", "Bay"), event, 58);
    t.addSwim(bob, { 2, 10000, 1, 5, false, true });
    const int cy = t.addEntry(swimmer("Cy", "Cole"), event, 59);
    t.addSwim(cy, { 2, 57.5f, 1, 3, true });
    const int dee = t.addEntry(swimmer("Dee", "Dunn"), event, 10000);
    t.addSwim(dee, { 2, 58.3f, 1, 6 });
    // Finals: heat 2 is the fastest heat; a disqualified swim ranks after the others of its
    // heat, and places run on from heat to heat.
    t.addSwim(ann, { 3, 57.2f, 2, 4 });
    t.addSwim(cy, { 3, 56.9f, 2, 5, true });
    t.addSwim(dee, { 3, 57.8f, 1, 4 });

    struct Case
    {
        SwimEvent::Mode mode;
        QStringList lines;
    };
    const std::vector<Case> cases {
        { SwimEvent::EPrelim,
            { " 1 Bob Bay\t\tBAY\t58.00", " 2 Cy Cole\t\tCOLE\t59.00", " 3 Ann Ash\t\tASH\t1:02.00",
                " 4 Dee Dunn\t\tDUNN\tNT" } },
        { SwimEvent::EResults, { " 1 Dee Dunn\t\tDUNN\t58.30", " 2 Ann Ash\t\tASH\t59.10" } },
        { SwimEvent::EFinals,
            { " 1 Ann Ash\t\tASH\t57.20", " 2 Cy Cole\t\tCOLE\t DQ", "",
                " 3 Dee Dunn\t\tDUNN\t57.80" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        cursor.getEvent(event, c.mode);
        EXPECT_EQ(cursor.getCount(), c.mode == SwimEvent::EFinals ? 3 : c.lines.size());
        EXPECT_EQ(listing(cursor), c.lines);
    }
}

TEST_P(SwimEventTest, SwimOffAndSemifinalCursorsHoldTheirOwnRaceAndShowNoLines)
{
    const int event = t.addEvent();
    const int entry = t.addEntry(t.addSwimmer("Ann", "Ash", t.addClub("ASH")), event, 60);
    t.addSwim(entry, { 2, 59, 1, 4 });
    const int swimOff = t.addSwim(entry, { 4, 58, 1, 3 });
    const int semi = t.addSwim(entry, { 6, 58.5f, 2, 5 });

    cursor.getEvent(event, SwimEvent::ESwimOff);
    EXPECT_EQ(cursor.getCount(), 1);
    EXPECT_EQ(cursor.getResultKey(), swimOff);
    EXPECT_EQ(listing(cursor), QStringList { "" });

    cursor.getEvent(event, SwimEvent::ESemis);
    EXPECT_EQ(cursor.getCount(), 1);
    EXPECT_EQ(cursor.getResultKey(), semi);
    EXPECT_EQ(cursor.getHeat(), 2);
    EXPECT_EQ(listing(cursor), QStringList { "" });
}

TEST_P(SwimEventTest, EventWithoutSwimmersIsEmpty)
{
    const int event = t.addEvent();
    for (SwimEvent::Mode mode : { SwimEvent::EPrelim, SwimEvent::EResults, SwimEvent::ESeeding,
             SwimEvent::EFinals, SwimEvent::FSeeding, SwimEvent::ESwimOff, SwimEvent::ESemis }) {
        SCOPED_TRACE(mode);
        cursor.getEvent(event, mode);
        EXPECT_TRUE(cursor.eof());
        EXPECT_EQ(cursor.getCount(), 0);
        EXPECT_EQ(cursor.getEventNumber(), 0);
        EXPECT_EQ(cursor.getHeat(), 0);
        EXPECT_EQ(cursor.getEvString(), "");
        cursor.insertHeat(1);
        cursor.deleteHeat(1);
    }
}

TEST_P(SwimEventTest, InsertingAndDeletingHeatsRenumbersTheSeedingRows)
{
    struct Case
    {
        const char *name;
        bool insert;
        int heat;
        std::vector<int> before; // heat of each swim; lanes are 1, 2, ...
        std::vector<int> after;
    };
    const std::vector<Case> cases {
        { "insert 2 into heats 1, 2, 3", true, 2, { 1, 1, 2, 2, 3 }, { 1, 1, 3, 3, 4 } },
        { "insert keeps the unseeded swims", true, 1, { 0, 0, 1, 2 }, { 0, 0, 2, 3 } },
        { "insert of a heat no swim has", true, 4, { 1, 2, 3 }, { 1, 2, 3 } },
        { "delete 2 of heats 1, 2, 3", false, 2, { 1, 2, 2, 3 }, { 1, 0, 0, 2 } },
        { "delete the last heat", false, 3, { 1, 2, 3, 3 }, { 1, 2, 0, 0 } },
        { "delete an empty heat 2 before heats 3 and 4", false, 2, { 1, 3, 4 }, { 1, 2, 3 } },
        { "delete with unseeded swims", false, 1, { 0, 1, 2 }, { 0, 0, 1 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int event = t.addEvent();
        std::vector<int> swims;
        for (size_t i = 0; i < c.before.size(); ++i)
            swims.push_back(t.addFirstSwim(
                event, "Swim", QString("Mer%1").arg(i), 60, c.before[i], int(i) + 1));
        cursor.getEvent(event, SwimEvent::ESeeding);
        if (c.insert)
            cursor.insertHeat(c.heat);
        else
            cursor.deleteHeat(c.heat);
        for (size_t i = 0; i < swims.size(); ++i) {
            EXPECT_EQ(t.heatOf(swims[i]), c.after[i]) << "swim " << i;
            EXPECT_EQ(t.laneOf(swims[i]), int(i) + 1) << "swim " << i;
        }
    }
}

// The results tab keeps its cursor open while the heats it shows are saved; a swimmer moved
// from heat 3 to heat 2 by then must be renumbered from the heat the database holds, not
// from the one read when the cursor was opened.
TEST_P(SwimEventTest, RenumberingGoesByTheHeatsSavedSinceTheCursorWasOpened)
{
    struct Case
    {
        const char *name;
        bool insert;
        std::vector<int> after; // swims of heats 1, 2, 3, the last moved to heat 2
    };
    const std::vector<Case> cases {
        { "insert heat 2", true, { 1, 3, 3 } },
        { "delete heat 2", false, { 1, 0, 0 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int event = t.addEvent();
        const std::vector<int> swims { t.addFirstSwim(event, "Ann", "Ash", 60, 1, 4),
            t.addFirstSwim(event, "Bob", "Bay", 60, 2, 4),
            t.addFirstSwim(event, "Cy", "Cole", 60, 3, 4) };
        cursor.getEvent(event, SwimEvent::ESeeding);
        t.db().exec(QStringLiteral("UPDATE Seeding SET Heat = 2, Lane = 5 WHERE ResultKey = ?"),
            { swims[2] });
        if (c.insert)
            cursor.insertHeat(2);
        else
            cursor.deleteHeat(2);
        for (size_t i = 0; i < swims.size(); ++i)
            EXPECT_EQ(t.heatOf(swims[i]), c.after[i]) << "swim " << i;
    }
}

TEST_P(SwimEventTest, CombinedEventsAreListedAndRenumberedTogether)
{
    const int boys = t.addEvent();
    const int girls = t.addEvent();
    const int alone = t.addEvent();
    t.combine(1, { boys, girls });
    const int a = t.addFirstSwim(boys, "Al", "Ames", 100, 1, 3);
    const int b = t.addFirstSwim(girls, "Bea", "Bose", 101, 1, 4);
    const int c = t.addFirstSwim(boys, "Cal", "Cory", 59, 2, 4);
    const int other = t.addFirstSwim(alone, "Dot", "Dale", 58, 2, 5);

    cursor.getEvent(girls, SwimEvent::ESeeding);
    EXPECT_EQ(cursor.getCount(), 3);
    EXPECT_EQ(listing(cursor),
        (QStringList { " 1 3 Al Ames\t\tAME\t1:00.00", " 1 4 Bea Bose\t\tBOS\t1:01.00", "",
            " 2 4 Cal Cory\t\tCOR\t59.00" }));

    cursor.insertHeat(1);
    EXPECT_EQ(t.heatOf(a), 2);
    EXPECT_EQ(t.heatOf(b), 2);
    EXPECT_EQ(t.heatOf(c), 3);
    EXPECT_EQ(t.heatOf(other), 2);

    // An event in no group lists only its own swimmers.
    cursor.getEvent(alone, SwimEvent::ESeeding);
    EXPECT_EQ(cursor.getCount(), 1);
}

TEST(SwimEventMeasure, ShortNamesGetASecondTabSoClubCodesLineUp)
{
    SwimmerTables t(0);
    struct Case
    {
        const char *first;
        const char *last;
        const char *line;
    };
    // " 1 " and the name: two tabs while that start is under 1410 twips (14 characters of
    // 100 twips), one from there on.
    const std::vector<Case> cases {
        { "Jo", "Smithers", " 1 Jo Smithers\t\tSMI\t1:00.00" },
        { "Jo", "Smithersby", " 1 Jo Smithersby\tSMI\t1:00.00" },
    };
    FixedWidthTextMeasure measure(100);
    SwimEvent cursor;
    cursor.setDB(t.db());
    cursor.setMeasure(&measure);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const int single = t.addEvent();
        t.addEntry(t.addSwimmer(c.first, c.last, t.addClub("SMI")), single, 100);
        cursor.getEvent(single, SwimEvent::EPrelim);
        EXPECT_EQ(cursor.getEvString(), c.line);
    }
}

// A meet built by the program's own classes, every key sequence moved above 40,000: each
// cursor finds every swim the tables hold for the event, by the keys the tables hold.
TEST(SwimEventMeet, EveryEventOfAMeetWithKeysAbove40000)
{
    QTemporaryDir dir;
    auto db = MeetFixture::createMeet(dir.filePath(QStringLiteral("meet.sqlite")));
    MeetFixture::Options options;
    options.keysAbove = 40000;
    const MeetFixture::Contents meet = MeetFixture::build(*db, options);
    ASSERT_FALSE(meet.eventKeys.isEmpty());

    FixedWidthTextMeasure measure;
    SwimEvent cursor;
    cursor.setDB(*db);
    cursor.setMeasure(&measure);
    for (int event : meet.eventKeys) {
        SCOPED_TRACE(event);
        ASSERT_GT(event, 40000);
        const int entries
            = db->scalar(QStringLiteral("SELECT COUNT(*) FROM Entry WHERE EventKey = ?"), { event })
                  .toInt();
        const int swims
            = db->scalar(QStringLiteral("SELECT COUNT(*) FROM Results INNER JOIN Entry "
                                        "ON Results.Entrykey = Entry.Entrykey "
                                        "WHERE Entry.EventKey = ? AND Results.Scratch = 0 "
                                        "AND Results.raceType IN (1, 2)"),
                    { event })
                  .toInt();

        cursor.getEvent(event, SwimEvent::EPrelim);
        EXPECT_EQ(cursor.getCount(), entries);

        cursor.getEvent(event, SwimEvent::ESeeding);
        EXPECT_EQ(cursor.getCount(), swims);
        int rows = 0;
        for (; !cursor.eof(); cursor.moveNext(), ++rows) {
            EXPECT_EQ(cursor.getEventNumber(), event);
            EXPECT_GT(cursor.getSwimmerKey(), 40000);
            EXPECT_GT(cursor.getResultKey(), 40000);
            EXPECT_EQ(db->scalar(QStringLiteral("SELECT Entry.SwimmerKey FROM Results "
                                                "INNER JOIN Entry ON Results.Entrykey = "
                                                "Entry.Entrykey WHERE Results.ResultKey = ?"),
                            { cursor.getResultKey() })
                          .toInt(),
                cursor.getSwimmerKey());
        }
        EXPECT_EQ(rows, swims);
    }
}

// In the program the lines are measured in the desktop's dialog font, scaled to the font the
// layout was made for: a short name still gets two tabs and a long one a single tab, in a
// small font and in a large one alike.
TEST(SwimEventMeasure, DialogFontMeasureKeepsTheTwoTabRule)
{
    SwimmerTables t(0);
    const int event = t.addEvent();
    t.addEntry(t.addSwimmer("Jo", "Li", t.addClub("AAA")), event, 100);
    t.addEntry(t.addSwimmer("Maximiliana", "Worthington-Smythe", t.addClub("BBB")), event, 101);
    for (int pointSize : { 0, 7, 20 }) {
        SCOPED_TRACE(pointSize);
        QFont font;
        if (pointSize > 0)
            font.setPointSize(pointSize);
        const FontTextMeasure measure(font);
        SwimEvent cursor;
        cursor.setDB(t.db());
        // Size 0: the cursor's own measure, the application's font.
        if (pointSize > 0)
            cursor.setMeasure(&measure);
        cursor.getEvent(event, SwimEvent::EPrelim);
        EXPECT_EQ(cursor.getEvString(), " 1 Jo Li\t\tAAA\t1:00.00");
        cursor.moveNext();
        EXPECT_EQ(cursor.getEvString(), " 2 Maximiliana Worthington-Smythe\tBBB\t1:01.00");
    }
}

// Diving scores, seed scores included, are points: the highest ranks first, a dive without a
// score after the scored ones, and the list shows points, not a time.
TEST(SwimEventDiving, DivingResultsRankFromTheHighestScoreDown)
{
    SwimmerTables t(0);
    FixedWidthTextMeasure measure;
    SwimEvent cursor;
    cursor.setDB(t.db());
    cursor.setMeasure(&measure);
    const int diving = t.addEvent(8);
    struct Diver
    {
        const char *first;
        const char *last;
        float prelim;
        float final;
    };
    // Seed scores are points too: Bob has none.
    for (const Diver &d : { Diver { "Ann", "Ash", 245.5f, 250 }, Diver { "Bob", "Bay", 10000, 0 },
             Diver { "Cy", "Cole", 300.25f, 199.9f } }) {
        const int entry = t.addEntry(t.addSwimmer(d.first, d.last, t.addClub("DIV")), diving,
            d.prelim < 10000 ? d.prelim : 0);
        t.addSwim(entry, { 2, d.prelim, 1, 1 });
        t.addSwim(entry, { 3, d.final, 1, 2 });
    }

    cursor.getEvent(diving, SwimEvent::EPrelim);
    EXPECT_EQ(listing(cursor),
        (QStringList {
            " 1 Cy Cole\t\tDIV\t300.25", " 2 Ann Ash\t\tDIV\t245.50", " 3 Bob Bay\t\tDIV\tNT" }));

    cursor.getEvent(diving, SwimEvent::EResults);
    EXPECT_EQ(listing(cursor),
        (QStringList {
            " 1 Cy Cole\t\tDIV\t300.25", " 2 Ann Ash\t\tDIV\t245.50", " 3 Bob Bay\t\tDIV\tNT" }));
    cursor.getEvent(diving, SwimEvent::EFinals);
    EXPECT_EQ(listing(cursor),
        (QStringList {
            " 1 Ann Ash\t\tDIV\t250.00", " 2 Cy Cole\t\tDIV\t199.90", " 3 Bob Bay\t\tDIV\tNT" }));
}
