/*
 * Tests Events, the cursor over a meet's Events table. The tests cover the headings and sex and
 * age wordings built from the current row, walking by table order, key and session, queries such
 * as sex lists, age groups and time trials, the score plan, and the update657 upgrade of older
 * tables. addEventRow adds one row per call with AddNew and update and returns its key with the
 * cursor left on it, which the age checks rely on. The fixture points m_events at the test
 * database and opens the table before each test.
 */
#include "support/TestMeetDb.h"

#include "foundation/AgeGroup.h"
#include "meet/Events.h"
#include "meet/Sessions.h"
#include "meet/clsEvent.h"

namespace {

// course defaults to 1 and final to false. number is stored as the text given, so " 5" keeps its
// blank.
struct EventDef
{
    QString number;
    QString sex;
    int minage;
    int maxage;
    int distance;
    int strokeKey;
    int course = 1;
    bool final = false;
};

// eventkey is read after update, so the new row's key is returned and the cursor stays on that
// row.
int addEventRow(Events &events, const EventDef &def)
{
    events.AddNew();
    events.setEventNumber(def.number);
    events.setSex(def.sex);
    events.setMinage(def.minage);
    events.setMaxage(def.maxage);
    events.setDistance(def.distance);
    events.setStrokeKey(def.strokeKey);
    events.setSeedCourseKey(def.course);
    events.setFinal(def.final);
    events.update();
    return events.eventkey();
}

} // namespace

class EventsTest : public TestMeetDb
{
protected:
    void SetUp() override
    {
        TestMeetDb::SetUp();
        m_events.setDB(db());
        m_events.openTable();
    }

    Events m_events;
};

// The headings every list and printout shows, byte for byte, for the event the events
// editor stores as number 5: girls 9-10 50 yards freestyle.
TEST_F(EventsTest, HeadingsOfAGirls910FiftyFree)
{
    // Number " 5" is given with the blank that Str puts on an editor-made number, and it reappears
    // in every numbered heading.
    const int key = addEventRow(m_events, { " 5", "F", 9, 10, 50, 1 });
    const QString age = QStringLiteral("  9- 10 ");

    m_events.setEventKey(key);
    // Before any getEventString the kept sex wording is empty.
    EXPECT_EQ(m_events.getEventName(), QStringLiteral("  50 Y Free"));

    // The tabbed form (1) shows number, sex word, age and distance without a course letter. The
    // untabbed form (0) drops the number and adds "Y".
    EXPECT_EQ(m_events.getEventString(1), QStringLiteral(" 5 Girls\t") + age + "\t 50 Free");
    EXPECT_EQ(m_events.getEventString(0), QStringLiteral("Girls ") + age + " 50 Y Free");
    // The short form uses the sex code F in place of the word.
    EXPECT_EQ(m_events.getShortEventString(), QStringLiteral(" 5 F\t") + age + "\t 50 Free");
    EXPECT_EQ(m_events.geteventstringNoTabs(), QStringLiteral("F ") + age + " 50 Free");
    // After the getEventString calls the kept sex word is "Girls", so getEventName now carries it.
    EXPECT_EQ(m_events.getEventName(), QStringLiteral("Girls  50 Y Free"));
    EXPECT_EQ(m_events.getEventLabel(), QStringLiteral(" 5"));
    // The SDI code puts minimum and maximum age as two digits each: 9 and 10 give "0910".
    EXPECT_EQ(m_events.SdiAgeString(), QStringLiteral("0910"));
}

TEST_F(EventsTest, SexAndAgeWordings)
{
    const struct
    {
        EventDef def;
        const char *sexWord;
        const char *shortSex;
        const char *age;
        const char *sdi;
    } cases[] = {
        { { "1", "F", 0, 10, 50, 1 }, "Girls", "Girls", "  10&U ", "UN10" },
        { { "2", "M", 9, 10, 50, 1 }, "Boys", "Boys", "  9- 10 ", "0910" },
        { { "3", "F", 15, 18, 50, 1 }, "Womens", "Women", "  15- 18 ", "1518" },
        { { "4", "F", 15, 17, 50, 1 }, "Girls", "Girls", "  15- 17 ", "1517" },
        { { "5", "M", 13, 99, 50, 1 }, "Mens", "Men", "  13/O ", "13OV" },
        { { "6", "F", 0, 99, 50, 1 }, "Womens", "Women", " Senior ", "UNOV" },
        { { "7", "N", 11, 12, 50, 1 }, "Mixed", "Mixed", "  11- 12 ", "1112" },
        { { "8", "M", 8, 8, 50, 1 }, "Boys", "Boys", " 8 yr old ", "0808" },
        { { "9", "N", 19, 99, 50, 1 }, "Mixed", "Mixed", "  19/O ", "19OV" },
        // The sex codes are compared exactly: a lower-case f reads as boys or men.
        { { "10", "f", 0, 10, 50, 1 }, "Boys", "Boys", "  10&U ", "UN10" },
        { { "11", "f", 0, 99, 50, 1 }, "Mens", "Men", " Senior ", "UNOV" },
        // Open, varsity and JV keep a four-character code.
        { { "12", "M", 0, 120, 50, 1 }, "Mens", "Men", " Open ", "UNOV" },
        { { "13", "F", 0, 100, 50, 1 }, "Womens", "Women", " Varsity ", "UNOV" },
    };
    // Rows are added in case order and then walked in that same order, so each case is checked on
    // its own row.
    for (const auto &c : cases)
        addEventRow(m_events, c.def);
    m_events.moveFirst();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.def.number.toStdString());
        ASSERT_FALSE(m_events.eof());
        EXPECT_EQ(m_events.AgeString(), QString::fromLatin1(c.age));
        EXPECT_EQ(m_events.SexString(), QString::fromLatin1(c.sexWord));
        EXPECT_EQ(m_events.shortSexString(), QString::fromLatin1(c.shortSex));
        EXPECT_EQ(m_events.SdiAgeString(), QString::fromLatin1(c.sdi));
        // Every case, including UN and OV codes, gives exactly four characters.
        EXPECT_EQ(m_events.SdiAgeString().size(), 4);
        m_events.moveNext();
    }
}

TEST_F(EventsTest, DivingShowsMetresOnlyInTheUntabbedHeading)
{
    // Distance 1, stroke 8, course 1: the untabbed heading shows "1 M", while getEventName still
    // shows "1 Y".
    const int key = addEventRow(m_events, { "4", "M", 13, 99, 1, 8, 1 });
    m_events.setEventKey(key);
    EXPECT_EQ(m_events.getEventString(0), QStringLiteral("Mens   13/O  1 M Diving"));
    EXPECT_EQ(m_events.getEventName(), QStringLiteral("Mens  1 Y Diving"));
    EXPECT_TRUE(m_events.isDiving());
}

TEST_F(EventsTest, UnknownCourseStrokeAndNumberLeaveEmptyPieces)
{
    // Empty sex reads as "Boys". Stroke 0, course 0 and an empty number leave blank pieces, yet
    // every tab and space separator stays.
    const int key = addEventRow(m_events, { "", "", 0, 10, 100, 0, 0 });
    m_events.setEventKey(key);
    EXPECT_EQ(m_events.getEventString(1), QStringLiteral(" Boys\t  10&U \t 100 "));
    EXPECT_EQ(m_events.getEventString(0), QStringLiteral("Boys   10&U  100  "));
}

TEST_F(EventsTest, ClsEventTakesTheRowAndItsOwnWordings)
{
    // Number "27" is stored, but clsEvent's EventNumber gives the key. Its SexString is the short
    // "Men", and stroke 5 reads "IM".
    const int key = addEventRow(m_events, { "27", "M", 13, 99, 200, 5 });
    m_events.setEventKey(key);
    clsEvent event;
    event.setEvent(m_events);
    EXPECT_EQ(event.EventNumber(), key);
    EXPECT_TRUE(event.isOver());
    EXPECT_FALSE(event.isSenior());
    EXPECT_EQ(event.SexString(), QStringLiteral("Men"));
    EXPECT_EQ(event.AgeString(), QStringLiteral("  13/O "));
    EXPECT_EQ(event.stroke(), QStringLiteral("IM"));
    EXPECT_FALSE(event.final());
}

TEST_F(EventsTest, WalksInTableOrderByKeyAndBySession)
{
    QList<int> keys;
    for (int i = 1; i <= 6; ++i)
        keys << addEventRow(
            m_events, { QString::number(i), i % 2 ? "F" : "M", 9, 10, 50 * i, 1, 1, i % 3 == 0 });
    // Table order.
    QList<int> walked;
    for (m_events.moveFirst(); !m_events.eof(); m_events.moveNext())
        walked << m_events.eventkey();
    EXPECT_EQ(walked, keys);
    // maxevents gives the highest key, here the sixth event's.
    EXPECT_EQ(m_events.maxevents(), keys.last());

    // By key, then on in key order.
    m_events.setEventKey(keys[3]);
    EXPECT_EQ(m_events.Distance(), 200);
    m_events.moveNext();
    EXPECT_EQ(m_events.eventkey(), keys[4]);

    // A session of five events, two of them with finals (events 3 and 6).
    Sessions sessions;
    sessions.setDB(db());
    const int session = sessions.add(QStringLiteral("Saturday AM"), 0, QStringLiteral("N"), 1);
    // Events go into the session out of key order, and keys[4] is left out. The walk below still
    // comes back in key order.
    for (int i : { 5, 0, 2, 3, 1 })
        sessions.addEventToSession(keys[i], session);

    m_events.openTable();
    m_events.getSession(session, 1);
    EXPECT_EQ(m_events.eventCount(), 5);
    EXPECT_EQ(m_events.eventkey(), keys[0]); // on the first of them
    QList<int> inSession;
    for (; !m_events.eof(); m_events.moveNext()) {
        inSession << m_events.eventkey();
        EXPECT_EQ(m_events.getSessionKey(), session);
    }
    EXPECT_EQ(inSession, (QList<int> { keys[0], keys[1], keys[2], keys[3], keys[5] }));

    // Key lookups inside the session use the session cursor.
    m_events.getSession(session, 1);
    // Inside the session, keys[4] is not found, even though it is in the table.
    EXPECT_FALSE(m_events.getEvent(keys[3]).noMatch());
    EXPECT_TRUE(m_events.getEvent(keys[4]).noMatch());

    // A finals session lists only the events with finals.
    m_events.getSession(session, 3);
    // Of the five session events, only keys[2] and keys[5] have finals.
    EXPECT_EQ(m_events.eventCount(), 2);

    // Session 0 is the whole table again, positioned by the index.
    m_events.getSession(0, 1);
    EXPECT_FALSE(m_events.getEvent(keys[4]).noMatch());
    // With session 0, getEvent finds keys[4] again and puts the cursor on it.
    EXPECT_EQ(m_events.eventkey(), keys[4]);

    // An empty session is at its end at once.
    const int empty = sessions.add(QStringLiteral("Empty"), 0, QStringLiteral("N"), 1);
    m_events.getSession(empty, 1);
    EXPECT_TRUE(m_events.eof());
    EXPECT_EQ(m_events.eventCount(), 0);
}

TEST_F(EventsTest, EmptyTableAndUnknownKeys)
{
    // On an empty table every query gives its empty value: eof, key 0, no match, not a relay, no
    // final, no age groups and no sexes.
    EXPECT_TRUE(m_events.eof());
    EXPECT_EQ(m_events.maxevents(), 0);
    EXPECT_TRUE(m_events.getEvent(3).noMatch());
    EXPECT_FALSE(m_events.isRelay(3));
    EXPECT_FALSE(m_events.final());
    EXPECT_EQ(m_events.strokeKey(), 0);
    EXPECT_EQ(m_events.countAgeGroups(), 0);
    EXPECT_TRUE(m_events.getSexList().isEmpty());

    // The first event added to an empty table is found by maxevents afterwards.
    const int key = addEventRow(m_events, { "1", "F", 0, 10, 25, 1 });
    EXPECT_EQ(m_events.maxevents(), key);
}

// An object handed another meet (a dialog kept open while the main window opens a new meet
// database) must not keep the highest key of the meet before.
TEST_F(EventsTest, HighestKeyFollowsTheMeetHandedOver)
{
    addEvent();
    addEvent();
    EXPECT_EQ(m_events.maxevents(), 2);
    QTemporaryDir other;
    auto empty = MeetFixture::createMeet(other.filePath("empty.sqlite"));
    m_events.setDB(*empty);
    // After setDB to the other meet and openTable, maxevents reads the empty meet and gives 0, not
    // the 2 from before.
    m_events.openTable();
    EXPECT_EQ(m_events.maxevents(), 0);
}

TEST_F(EventsTest, QueriesAndTestsOnEvents)
{
    const int girls910 = addEventRow(m_events, { "1", "F", 9, 10, 50, 2 });
    const int girls10u = addEventRow(m_events, { "2", "F", 0, 10, 25, 1 });
    const int relay = addEventRow(m_events, { "3", "M", 11, 12, 200, 7 });
    addEventRow(m_events, { "4", "N", 13, 99, 100, 1 });
    addEventRow(m_events, { "5", "F", 9, 10, 100, 1 });

    // Each sex appears once, in the order F, M, N.
    EXPECT_EQ(m_events.getSexList(), (QStringList { "F", "M", "N" }));
    // The five events hold the age groups 9-10, 0-10, 11-12 and 13-99; the second 9-10 adds none.
    // Group 1 is 0-10 and group 4 is 13-99.
    ASSERT_EQ(m_events.countAgeGroups(), 4);
    EXPECT_EQ(m_events.getAgeGroup(1).maxage(), 10); // 0-10 first
    EXPECT_EQ(m_events.getAgeGroup(4).minage(), 13);

    // Only the highest age selects: 9-10 and 10 & under come together, by stroke, distance.
    Recordset list = m_events.getEventList(10, QStringLiteral("F"));
    QList<int> listed;
    for (; !list.eof(); list.moveNext())
        listed << list.getInt("EventKey");
    EXPECT_EQ(listed.size(), 3);
    EXPECT_EQ(listed.first(), girls10u);
    EXPECT_EQ(listed.last(), girls910);

    m_events.setEventKey(girls910);
    // Stroke 7 makes an event a relay, and isRelay looks it up by key.
    EXPECT_TRUE(m_events.isRelay(relay));
    EXPECT_FALSE(m_events.isRelay(girls10u));
    EXPECT_EQ(m_events.eventkey(), girls910); // isRelay leaves the cursor where it was

    m_events.setEventKey(relay);
    // setFinalUpdate marks the current row, the relay, as having a final.
    m_events.setFinalUpdate();
    EXPECT_TRUE(m_events.final());

    const struct
    {
        int min, max;
        bool over, senior;
    } ageCases[] = { { 13, 99, true, false }, { 0, 99, false, true }, { 9, 10, false, false } };
    // Each added row becomes current, so isOver and isSenior read it: 13-99 is over only, 0-99 is
    // senior only, and 9-10 is neither.
    for (const auto &c : ageCases) {
        SCOPED_TRACE(c.min);
        addEventRow(m_events, { "x", "F", c.min, c.max, 50, 1 });
        EXPECT_EQ(m_events.isOver(), c.over);
        EXPECT_EQ(m_events.isSenior(), c.senior);
    }
}

TEST_F(EventsTest, ScorePlanOfEventsAddedWithAndWithoutAPlan)
{
    const int plain = addEventRow(m_events, { "1", "F", 9, 10, 50, 1 });
    m_events.setEventKey(plain);
    // An event added without a plan reads score class 1 until ScoreNameKey is written.
    EXPECT_EQ(m_events.getScoreClass(), 1);
    m_events.Edit();
    m_events.cursor().setValue("ScoreNameKey", 3);
    m_events.update();
    EXPECT_EQ(m_events.getScoreClass(), 3);
}

// An Events table of an older meet: without HeatsAtNight and ScoreNameKey.
TEST(EventsUpgrade, Update657AddsTheFieldsAndPlanOne)
{
    QTemporaryDir dir;
    auto db = Database::create(dir.filePath("old.sqlite"));
    // The old table lacks HeatsAtNight and ScoreNameKey and holds two rows to be upgraded.
    db->execScript("CREATE TABLE Events (EventKey INTEGER PRIMARY KEY AUTOINCREMENT, "
                   "EventNumber VARCHAR(8) COLLATE NOCASE DEFAULT '', strokeKey SMALLINT "
                   "DEFAULT 0, Distance SMALLINT DEFAULT 0, Minage SMALLINT DEFAULT 0, Maxage "
                   "SMALLINT DEFAULT 0, Sex VARCHAR(1) COLLATE NOCASE DEFAULT '', SeedCourseKey "
                   "SMALLINT DEFAULT 0, SlowCut FLOAT DEFAULT 0, FastCut FLOAT DEFAULT 0, Final "
                   "BOOLEAN NOT NULL DEFAULT 0, Price FLOAT DEFAULT 0, TimeTrial BOOLEAN NOT NULL "
                   "DEFAULT 0, Scoring BOOLEAN NOT NULL DEFAULT 0);"
                   "INSERT INTO Events (EventNumber, Distance) VALUES ('1', 50), ('2', 100);");
    Events events;
    events.setDB(*db);
    events.update657();
    EXPECT_TRUE(db->fieldExists("Events", "HeatsAtNight"));
    // The upgrade sets plan 1 on both existing rows.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Events WHERE ScoreNameKey = 1").toInt(), 2);
    events.moveFirst();
    EXPECT_EQ(events.Finalheats(), 0);
    // Running it again (an upgrade that stopped half way) is harmless.
    events.update657();
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Events").toInt(), 2);
}

// Time trials only, by sex, highest age, stroke and distance, with the stroke's name.
TEST_F(EventsTest, TimeTrialListInItsOrder)
{
    const int boys200 = addEvent(1, false, "M", true, 200, 12);
    const int girlsBack = addEvent(2, false, "F", true, 50, 12);
    addEvent(1, false, "F", false, 50, 12); // not a time trial
    const int girlsFree = addEvent(1, false, "F", true, 100, 12);
    const int girls10 = addEvent(2, false, "F", true, 25, 10);
    Recordset list = m_events.getTimeTrialList();
    QList<int> keys;
    QStringList strokes;
    for (; !list.eof(); list.moveNext()) {
        keys << list.getInt("EventKey");
        strokes << list.getText("strokeName");
    }
    // Sex comes first, then highest age: girls up to 10 precede girls up to 12 whatever their
    // stroke. Within the same age Free precedes Back, and the boys come last.
    EXPECT_EQ(keys, (QList<int> { girls10, girlsFree, girlsBack, boys200 }));
    EXPECT_EQ(strokes, (QStringList { "Back", "Free", "Back", "Free" }));
}
