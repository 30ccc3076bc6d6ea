/*
 * Tests the entry desk. The pure rules (federation id, age on a date, export file name) run as
 * tables of cases. Against a test meet database, the tests check the event list the desk loads
 * once: its headings, the events eligible under each filter mode, the cut checks and lookup by
 * shown number. They also check the per-swimmer entry grid model, which shows entries and writes
 * edits straight to the database. The fixture makes events and swimmers through the ordinary
 * cursors, so each test sees rows as the program itself stores them.
 */
#include "entries/EntryDesk.h"
#include "entries/Entry.h"
#include "entries/EntryGridModel.h"
#include "entries/Swimmers.h"
#include "entries/team.h"
#include "foundation/VbText.h"
#include "meet/Events.h"
#include "support/TestMeetDb.h"

#include <QColor>
#include <QFont>

using EntryDesk::DeskEvents;

namespace {

// One event for the fixture to make. The defaults give the event the desk lists as "Girls 9- 10 50
// Y Free" with no cuts, and each case overrides only what it needs through designated
// initialisers.
struct EventSpec
{
    QString sex = QStringLiteral("F");
    int minage = 9;
    int maxage = 10;
    int stroke = 1;
    int distance = 50;
    int course = 1;
    float slowcut = 0;
    float fastcut = 0;
    const char *number = nullptr; // the number shown; none: the key, as a meet built by hand
};

class EntryDeskTest : public TestMeetDb
{
protected:
    // Adds an event through the Events cursor and returns its key. The shown number is then
    // written by SQL: spec.number when given, else the key as text. So a default event shows its
    // key, while a numbered one can differ from it.
    int event(const EventSpec &spec)
    {
        Events events;
        events.setDB(db());
        events.openTable();
        events.AddNew();
        events.setStrokeKey(spec.stroke);
        events.setDistance(spec.distance);
        events.setMinage(spec.minage);
        events.setMaxage(spec.maxage);
        events.setSex(spec.sex);
        events.setSeedCourseKey(spec.course);
        events.setSlowcut(spec.slowcut);
        events.setFastcut(spec.fastcut);
        events.update();
        const int key = events.eventkey();
        db().exec(QStringLiteral("UPDATE Events SET EventNumber = ? WHERE EventKey = ?"),
            { spec.number ? QString::fromLatin1(spec.number) : Str(key), key });
        return key;
    }
    // Adds a swimmer named first Smith with sex F. The first call creates club ABC and keeps its
    // key in m_club, so every swimmer of a test shares that one club.
    int swimmer(const QString &first = QStringLiteral("Ann"))
    {
        if (m_club == 0) {
            team clubs;
            clubs.setDB(db());
            m_club = clubs.AddTeam(QStringLiteral("ABC"), QStringLiteral("Abc Swim"), {}, {});
        }
        Swimmers swimmers;
        swimmers.setDB(db());
        QString sex = QStringLiteral("F");
        return swimmers.AddSwimmer(first, {}, QStringLiteral("Smith"), first, 10, QDate(), sex, {},
            m_club, { true, false });
    }
    // Loads the desk's events afresh and keeps only the keys of those eligible under filter, in
    // the order eligible gives them, so that cases compare plain key lists.
    QList<int> listed(const DeskEvents::Filter &filter)
    {
        DeskEvents events;
        events.load(db());
        QList<int> keys;
        for (const DeskEvents::Listed &item : events.eligible(db(), filter))
            keys << item.key;
        return keys;
    }
    // Key of the club made by the first swimmer call; 0 until then.
    int m_club = 0;
};

} // namespace

// Each case gives legal name, initial, last name and birthday, with the id and problems expected.
// The first case shows the layout: 7 March 1990 gives 030790, then three letters of the legal name
// padded with * (AL*), then the initial or * (*), then four letters of the last name with the
// apostrophe dropped (OBRI). Blank parts give an empty id and one problem each, in the order legal
// name, last name, birthday.
TEST(EntryDeskRules, FederationIdFromLegalNameInitialLastNameAndBirthday)
{
    using P = EntryDesk::IdProblem;
    const struct
    {
        const char *legal, *initial, *last;
        QDate birthday;
        const char *id;
        QList<P> problems;
    } cases[] = {
        { "Al", "", "O'Brien", QDate(1990, 3, 7), "030790AL**OBRI", {} },
        { "Elizabeth", "M", "Li", QDate(2001, 11, 23), "112301ELIMLI**", {} },
        { "mary", " ", "McDonald", QDate(2012, 1, 2), "010212MAR*MCDO", {} },
        // An apostrophe within four letters of a name no longer than four stays.
        { "Bo", "J", "O'Li", QDate(2000, 5, 6), "050600BO*JO'LI", {} },
        { "", "A", "Smith", QDate(2000, 1, 1), "", { P::NoLegalName } },
        { "Ann", "A", " ", QDate(2000, 1, 1), "", { P::NoLastName } },
        { " ", "", "", QDate(), "", { P::NoLegalName, P::NoLastName, P::NoBirthday } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.last);
        QList<P> problems;
        EXPECT_EQ(EntryDesk::swimmerId(QString::fromUtf8(c.legal), QString::fromUtf8(c.initial),
                      QString::fromUtf8(c.last), c.birthday, &problems),
            QString::fromUtf8(c.id));
        EXPECT_EQ(problems, c.problems);
    }
}

TEST(EntryDeskRules, AgeOnTheMeetDateAndTheExportName)
{
    const QDate birthday(2000, 6, 15);
    EXPECT_EQ(EntryDesk::ageOn(birthday, QDate(2010, 6, 14)), 9);
    EXPECT_EQ(EntryDesk::ageOn(birthday, QDate(2010, 6, 15)), 10);
    EXPECT_EQ(EntryDesk::ageOn(birthday, QDate(2010, 12, 31)), 10);
    EXPECT_EQ(EntryDesk::ageOn(QDate(2011, 1, 1), QDate(2010, 6, 15)), -1);

    EXPECT_EQ(EntryDesk::exportFileName("NY", "ABC"), "NYABC.sd3");
    EXPECT_EQ(EntryDesk::exportFileName(" NY ", "A/B:C*?"), "NYABC.sd3");
    EXPECT_EQ(EntryDesk::exportFileName("", "..\\x<y>|\"z"), "..xyz.sd3");
}

// The headings are built from the events read once; they must read as the events cursor's
// own heading of each event does, for every wording branch.
TEST_F(EntryDeskTest, HeadingsReadAsTheEventCursorsHeading)
{
    // One spec per wording branch: each sex code, ranges from 0, up to 99 and 109, a single age of
    // 18, and several strokes, distances and courses.
    const EventSpec specs[] = {
        { .sex = "F", .minage = 9, .maxage = 10 },
        { .sex = "M", .minage = 0, .maxage = 8, .stroke = 2, .distance = 25, .course = 2 },
        { .sex = "N", .minage = 11, .maxage = 12, .stroke = 6, .distance = 200, .course = 3 },
        { .sex = "F", .minage = 0, .maxage = 99, .stroke = 5, .distance = 400 },
        { .sex = "M", .minage = 15, .maxage = 109, .stroke = 4, .distance = 100 },
        { .sex = "F", .minage = 18, .maxage = 18, .stroke = 8, .distance = 1 },
    };
    DeskEvents loaded;
    QList<int> keys;
    for (const EventSpec &spec : specs)
        keys << event(spec);
    loaded.load(db());
    Events events;
    events.setDB(db());
    // Each heading built from the list loaded once must equal the cursor's getEventString(0) for
    // the same key. Looking up a key past the last one made gives nullptr.
    for (const int key : std::as_const(keys)) {
        SCOPED_TRACE(key);
        events.setEventKey(key);
        ASSERT_NE(loaded.find(key), nullptr);
        EXPECT_EQ(DeskEvents::heading(*loaded.find(key)), events.getEventString(0));
    }
    EXPECT_EQ(loaded.find(keys.last() + 1), nullptr);
}

// A 10-year-old girl, entered in one event, in every mode of the list.
TEST_F(EntryDeskTest, EligibleEventsOfEachMode)
{
    // Events around a girl of 10: hers in other strokes, the other sexes, the groups below and
    // above, and relays. boys9, mixed11 and boysRelay11 appear in no expected list, so every mode
    // must leave them out.
    const int free9 = event({});
    const int back9 = event({ .stroke = 2 });
    const int boys9 = event({ .sex = "M" });
    const int mixed9 = event({ .sex = "N" });
    const int girls11 = event({ .minage = 11, .maxage = 12 });
    const int girls8 = event({ .minage = 0, .maxage = 8 });
    const int relay9 = event({ .stroke = 6, .distance = 200 });
    const int boysRelay11 = event({ .sex = "M", .minage = 11, .maxage = 12, .stroke = 7 });
    const int mixed11 = event({ .sex = "N", .minage = 11, .maxage = 12 });
    const int girls13 = event({ .minage = 13, .maxage = 14, .stroke = 3 });
    const int mixedRelay = event({ .sex = "N", .minage = 11, .maxage = 12, .stroke = 6 });

    // girl is the base filter. Her entry in back9 keeps that event out of every individual case,
    // although it matches her age and sex.
    DeskEvents::Filter girl;
    girl.age = 10;
    girl.sex = QStringLiteral("F");
    girl.entered = { back9 };

    const struct
    {
        const char *mode;
        bool relay, allow, require;
        int age;
        QList<int> keys;
    } cases[] = {
        { "individual", false, false, false, 10, { free9, mixed9 } },
        { "allow", false, true, false, 10, { free9, girls11, girls13 } },
        { "require", false, false, true, 10, { girls11, girls13 } },
        { "require wins over allow", false, true, true, 10, { girls11, girls13 } },
        // Older than every group of the meet: no group is hers, none above it.
        { "require, no group reaches", false, false, true, 15, {} },
        // A girls' team swims the girls' and the mixed relays of any age, not the boys'.
        { "relay: the relays of her sex", true, false, false, 10, { relay9, mixedRelay } },
        { "individual, another age", false, false, false, 8, { girls8 } },
    };
    // Each case copies girl and changes only the mode flags and the age.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        DeskEvents::Filter filter = girl;
        filter.relayMode = c.relay;
        filter.allow = c.allow;
        filter.require = c.require;
        filter.age = c.age;
        EXPECT_EQ(listed(filter), c.keys);
    }
    (void)boys9;
    (void)mixed11;
    (void)boysRelay11;

    // The listed text of the first eligible event is its shown number followed by its heading
    // words.
    DeskEvents events;
    events.load(db());
    const QList<DeskEvents::Listed> list = events.eligible(db(), girl);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].text, Str(free9) + " Girls   9- 10  50 Y Free");
}

TEST_F(EntryDeskTest, CutsMarkTheSeedTimesOutsideThem)
{
    // Per the cases, a seed slower than the slow cut or faster than the fast cut is outside, and
    // one equal to the fast cut is inside. 10000, which the grid shows as NT, is outside only
    // under a slow cut. A key the desk does not know is never outside.
    const int slow = event({ .slowcut = 40.0f });
    const int fast = event({ .fastcut = 30.0f });
    const int both = event({ .slowcut = 40.0f, .fastcut = 30.0f });
    const int none = event({});
    DeskEvents events;
    events.load(db());
    const struct
    {
        int key;
        float seed;
        bool outside;
    } cases[] = { { slow, 45.0f, true }, { slow, 39.99f, false }, { slow, 10000.0f, true },
        { fast, 25.0f, true }, { fast, 30.0f, false }, { fast, 10000.0f, false },
        { both, 35.0f, false }, { none, 10000.0f, false }, { none + 1, 45.0f, false } };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.seed);
        EXPECT_EQ(events.outsideCuts(c.key, c.seed), c.outside);
    }
}

// The grid of one swimmer: first swims only, by event key, with its columns shown and edited
// as the desk shows them, and every edit in the database at once.
TEST_F(EntryDeskTest, EntryGridShowsAndWritesTheSwimmersFirstSwims)
{
    // The event named later is made first and so gets the smaller key. Row 0 of the grid is
    // therefore later and row 1 first, the reverse of the entry order below.
    const int later = event({ .slowcut = 40.0f });
    const int first = event({ .stroke = 4, .distance = 100 });
    const int kid = swimmer();
    const int other = swimmer(QStringLiteral("Bea"));
    Entry entry;
    entry.setDB(db());
    // The entries of kid give the Course column "lcm" for 2 and "yds" for 1, and the Time column
    // 1:05.32 for 105.32 and NT for 10000. Bea's entry in first checks that the grid keeps to one
    // swimmer.
    entry.AddSwimmer(kid, first, 2, 105.32f, 0, 0);
    entry.AddSwimmer(kid, later, 1, 10000.0f, 0, 0);
    entry.AddSwimmer(other, first, 1, 99.0f, 0, 0);
    // A later swim of the first entry (a final) is no row of the grid.
    db().exec("INSERT INTO Results (Entrykey, raceType, Result) SELECT Entrykey, 3, 0 "
              "FROM Entry WHERE SwimmerKey = ? AND EventKey = ?",
        { kid, first });
    // Keys are stored in the order made; the grid orders by event key.
    ASSERT_LT(later, first);

    DeskEvents events;
    events.load(db());
    EntryGridModel grid(db(), kid, events);
    ASSERT_EQ(grid.rowCount(), 2);
    ASSERT_EQ(grid.columnCount(), 8);
    QStringList captions;
    for (int c = 0; c < 8; ++c)
        captions << grid.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(captions,
        QStringList({ "Ev", "Dist", "Stroke", "Time", "Course", "Bonues", "Scr", "err" }));
    EXPECT_EQ(grid.eventKeys(), QList<int>({ later, first }));
    auto shown
        = [&grid](int row, int column) { return grid.data(grid.index(row, column)).toString(); };
    EXPECT_EQ(shown(0, EntryGridModel::Time), "NT");
    EXPECT_EQ(shown(1, EntryGridModel::Time), "1:05.32");
    EXPECT_EQ(shown(0, EntryGridModel::Course), "yds");
    EXPECT_EQ(shown(1, EntryGridModel::Course), "lcm");
    EXPECT_EQ(shown(1, EntryGridModel::StrokeCol), "Fly");
    EXPECT_EQ(grid.data(grid.index(1, EntryGridModel::Bonus), Qt::CheckStateRole), Qt::Unchecked);

    // "err": blank until the grid is marked loaded; "?" for NT under a slow cut.
    EXPECT_EQ(shown(0, EntryGridModel::Err), " ");
    grid.setLoaded(true);
    EXPECT_EQ(shown(0, EntryGridModel::Err), "?");
    EXPECT_EQ(shown(1, EntryGridModel::Err), " ");
    EXPECT_EQ(grid.data(grid.index(0, EntryGridModel::Err), Qt::ForegroundRole).value<QColor>(),
        QColor(255, 0, 0));
    EXPECT_TRUE(grid.data(grid.index(0, EntryGridModel::Err), Qt::FontRole).value<QFont>().bold());

    // Ev, Dist, Stroke and err are read-only, while Scr is a checkbox.
    for (const int column : { EntryGridModel::Ev, EntryGridModel::Dist, EntryGridModel::StrokeCol,
             EntryGridModel::Err })
        EXPECT_FALSE(grid.flags(grid.index(0, column)) & Qt::ItemIsEditable) << column;
    EXPECT_TRUE(grid.flags(grid.index(0, EntryGridModel::Scr)) & Qt::ItemIsUserCheckable);

    const auto stored = [this, kid](const char *sql, int eventKey) {
        return db().scalar(QString::fromLatin1(sql), { kid, eventKey });
    };
    // Each accepted edit is written to the Entry row at once: 1:05.5 is stored as 105.5 seconds.
    // NT is accepted and shown back, and 75.5 is refused.
    EXPECT_TRUE(grid.setData(grid.index(1, EntryGridModel::Time), "1:05.5"));
    EXPECT_FLOAT_EQ(
        stored("SELECT SeedTime FROM Entry WHERE SwimmerKey = ? AND EventKey = ?", first).toFloat(),
        105.5f);
    EXPECT_TRUE(grid.setData(grid.index(1, EntryGridModel::Time), "NT"));
    EXPECT_EQ(shown(1, EntryGridModel::Time), "NT");
    EXPECT_FALSE(grid.setData(grid.index(1, EntryGridModel::Time), "75.5"));
    // SCM is accepted and stored as 3. An unknown course such as miles is refused and stores
    // nothing.
    EXPECT_TRUE(grid.setData(grid.index(1, EntryGridModel::Course), "SCM"));
    EXPECT_EQ(
        stored("SELECT SeedCourse FROM Entry WHERE SwimmerKey = ? AND EventKey = ?", first).toInt(),
        3);
    EXPECT_FALSE(grid.setData(grid.index(1, EntryGridModel::Course), "miles"));
    EXPECT_TRUE(
        grid.setData(grid.index(1, EntryGridModel::Bonus), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(grid.setData(grid.index(1, EntryGridModel::Scr), Qt::Checked, Qt::CheckStateRole));
    EXPECT_NE(
        stored("SELECT Bonus FROM Entry WHERE SwimmerKey = ? AND EventKey = ?", first).toInt(), 0);
    // Only the first swim is scratched; the final and the other swimmer's entry are not.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Results WHERE Scratch <> 0"), 1);
    // The row with raceType 1 is the scratched one, and the grid reads its check back from it.
    EXPECT_NE(stored("SELECT Results.Scratch FROM Results INNER JOIN Entry ON "
                     "Results.Entrykey = Entry.Entrykey WHERE Entry.SwimmerKey = ? AND "
                     "Entry.EventKey = ? AND Results.raceType = 1",
                  first)
                  .toInt(),
        0);
    EXPECT_EQ(grid.data(grid.index(1, EntryGridModel::Scr), Qt::CheckStateRole), Qt::Checked);
}

// In a meet read from a file the events are numbered apart from their keys; the desk takes
// and shows the number the meet shows.
TEST_F(EntryDeskTest, EventsAreFoundByTheNumberTheMeetShows)
{
    // Numbers include a letter suffix, a leading space and one number shared by two events. Event
    // 18 gets key 1, so typing "1" or "2" must not match keys. Typed text is trimmed, leading
    // zeros and letter case are ignored, and a shared number returns both events in key order.
    const int e18 = event({ .number = "18" });
    const int e14 = event({ .number = "14" });
    const int e3a = event({ .number = "3A" });
    const int e7 = event({ .number = " 7" });
    const int nine1 = event({ .number = "9" });
    const int nine2 = event({ .number = "9" });
    ASSERT_EQ(e18, 1);
    DeskEvents events;
    events.load(db());
    const struct
    {
        const char *typed;
        QList<int> keys;
    } cases[] = {
        { "14", { e14 } },
        { " 14 ", { e14 } },
        { "014", { e14 } },
        { "3a", { e3a } },
        { "7", { e7 } },
        { "9", { nine1, nine2 } },
        { "1", {} }, // the key of event 18, which no event is numbered
        { "2", {} },
        { "", {} },
        { "x", {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(events.findByNumber(QString::fromLatin1(c.typed)), c.keys);
    }

    const int kid = swimmer();
    Entry entry;
    entry.setDB(db());
    // The seeds cover each time format: 221.3 shows as 2:21.30, 10000 as NT, 59.99 with no minutes
    // and 1059.99 as 10:59.99. Ev shows the stored " 7" as 7.
    const float seeds[] = { 221.3f, 10000.0f, 59.99f, 1059.99f };
    const int keys[] = { e18, e14, e3a, e7 };
    for (int i = 0; i < 4; ++i)
        entry.AddSwimmer(kid, keys[i], 1, seeds[i], 0, 0);
    EntryGridModel grid(db(), kid, events);
    ASSERT_EQ(grid.rowCount(), 4);
    const struct
    {
        const char *number;
        const char *time;
    } rows[] = { { "18", "2:21.30" }, { "14", "NT" }, { "3A", "59.99" }, { "7", "10:59.99" } };
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(grid.data(grid.index(row, EntryGridModel::Ev)).toString(), rows[row].number);
        EXPECT_EQ(grid.data(grid.index(row, EntryGridModel::Time)).toString(), rows[row].time);
        EXPECT_EQ(grid.eventKey(row), keys[row]);
    }
}
