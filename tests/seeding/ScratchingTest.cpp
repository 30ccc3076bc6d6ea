/*
 * Tests the Scratching queries and writes against the seeding test database: which first swims a
 * session's grid lists for one swimmer, setting scratch flags one at a time or for a whole grid,
 * which club swimmers a session lists under the sex and relay filters, and the order of an event's
 * entries. The fixture builds sessions by inserting a Sessions row and linking events through
 * EvSessions. It reads the Scratch flag straight from Results, so each check does not depend on
 * Scratching's own readers.
 */
#include "SeedingDb.h"

#include "seeding/Scratching.h"

namespace {

class ScratchingTest : public SeedingDb
{
protected:
    // Inserts the session with race type 1, then links each given event. An empty list gives a
    // session with no events, which the first test expects to list no swims.
    int addSession(const QString &name, const QList<int> &eventKeys)
    {
        db->exec(QStringLiteral("INSERT INTO Sessions (SessionName, RaceTypeKey) VALUES (?, 1)"),
            { name });
        // Read at once, because each EvSessions insert that follows replaces the last inserted row
        // id.
        const int key = int(db->lastInsertRowId());
        for (int eventKey : eventKeys) {
            db->exec(QStringLiteral("INSERT INTO EvSessions (EventKey, SessionKey) VALUES (?, ?)"),
                { eventKey, key });
        }
        return key;
    }

    // Any nonzero Scratch value counts as scratched.
    bool scratched(int resultKey)
    {
        return db->scalar(QStringLiteral("SELECT Scratch FROM Results WHERE ResultKey = ?"),
                     { resultKey })
                   .toInt()
            != 0;
    }

    void setSwimmer(int swimmerKey, const QString &sex, bool relay)
    {
        db->exec(QStringLiteral("UPDATE Swimmer SET Sex = ?, RelayTeam = ? WHERE SwimmerKey = ?"),
            { sex, relay, swimmerKey });
    }

    // Keeps the query's order, so comparing lists checks the sorting as well as the membership.
    static QStringList names(const QList<Scratching::Kid> &kids)
    {
        QStringList out;
        for (const auto &kid : kids)
            out << kid.display;
        return out;
    }
};

} // namespace

// The grid lists the swimmer's first swims in the events linked to the session only: a
// session of events 1-10 and 21-30 leaves out events 11-20, which lie between its lowest and
// highest key but belong to another session.
TEST_F(ScratchingTest, SwimmerSwimsAreThoseOfTheSessionsEvents)
{
    const int club = addTeam(QStringLiteral("CLB"));
    const int kid = addSwimmer(QStringLiteral("Ann"), QStringLiteral("Zed"), club);
    QList<int> first, second;
    QList<int> swims;
    // Events 1-10 and 21-30 go to the first session and 11-20 to the second; event n gets seed
    // time 100 + n, so the first row's seed is 101.
    for (int n = 1; n <= 30; ++n) {
        const int event = addEvent();
        ((n <= 10 || n > 20) ? first : second) << event;
        swims << addEntry(kid, event, 100.0f + n).resultKey;
    }
    // A finals swim is no first swim.
    addEntry(kid, first.front(), 0, 1, false, false, 3, false);
    const int session = addSession(QStringLiteral("Morning"), first);
    addSession(QStringLiteral("Evening"), second);

    const QList<Scratching::SwimRow> rows = Scratching::swimmerSwims(*db, session, kid);
    // Only the first session's 20 events; the extra finals entry on its first event adds no row.
    ASSERT_EQ(rows.size(), 20);
    QList<int> events;
    for (const auto &row : rows)
        events << row.eventKey;
    EXPECT_EQ(events, first);
    EXPECT_EQ(rows[0].resultKey, swims[0]);
    EXPECT_EQ(rows[0].distance, 50);
    EXPECT_EQ(rows[0].strokeName, QStringLiteral("Free"));
    EXPECT_FLOAT_EQ(rows[0].seedTime, 101.0f);

    const int empty = addSession(QStringLiteral("Empty"), {});
    EXPECT_TRUE(Scratching::swimmerSwims(*db, empty, kid).isEmpty());
}

// "Scratch all" sets and clears every swim of the grid, swims scratched one by one before
// included, and touches no other swim; with no rows it changes nothing.
TEST_F(ScratchingTest, ScratchAllSetsAndClearsTheGridsSwims)
{
    const int club = addTeam(QStringLiteral("CLB"));
    const int kid = addSwimmer(QStringLiteral("Ann"), QStringLiteral("Zed"), club);
    const int other = addSwimmer(QStringLiteral("Bea"), QStringLiteral("Young"), club);
    const int e1 = addEvent(), e2 = addEvent(), e3 = addEvent();
    const int s1 = addEntry(kid, e1, 100).resultKey;
    const int s2 = addEntry(kid, e2, 100).resultKey;
    const int outside = addEntry(kid, e3, 100).resultKey;
    const int otherSwim = addEntry(other, e1, 100).resultKey;
    const int session = addSession(QStringLiteral("Morning"), { e1, e2 });

    // One swim is scratched beforehand, so scratch all must also hold and later clear a swim that
    // was already set.
    Scratching::setScratch(*db, s1, true);
    EXPECT_TRUE(scratched(s1));

    QList<int> keys;
    for (const auto &row : Scratching::swimmerSwims(*db, session, kid))
        keys << row.resultKey;
    // The grid gives the session's swims in event order and leaves out the swim in e3.
    ASSERT_EQ(keys, (QList<int> { s1, s2 }));
    Scratching::setScratchAll(*db, keys, true);
    EXPECT_TRUE(scratched(s1));
    EXPECT_TRUE(scratched(s2));
    Scratching::setScratchAll(*db, keys, false);
    EXPECT_FALSE(scratched(s1));
    EXPECT_FALSE(scratched(s2));
    EXPECT_FALSE(scratched(outside));
    EXPECT_FALSE(scratched(otherSwim));

    // An empty key list must change nothing and must leave no transaction open.
    Scratching::setScratchAll(*db, {}, true);
    EXPECT_FALSE(db->inTransaction());
}

// The swimmer list: each swimmer with a swim in the session once, by last name; the sex
// filter, relay teams apart from swimmers; a club code holding quotes is no matter.
TEST_F(ScratchingTest, ClubSwimmersOfTheSession)
{
    // A club code with a single and a double quote, which the query must handle as a value.
    const QString code = QStringLiteral("O'K\"C");
    const int club = addTeam(code);
    const int otherClub = addTeam(QStringLiteral("OTH"));
    const int e1 = addEvent(), e2 = addEvent(), e3 = addEvent();
    const int session = addSession(QStringLiteral("Morning"), { e1, e2 });

    const int zed = addSwimmer(QStringLiteral("Ann"), QStringLiteral("Zed"), club);
    addEntry(zed, e1, 100);
    addEntry(zed, e2, 100);
    const int adams = addSwimmer(QStringLiteral("Bob"), QStringLiteral("Adams"), club);
    setSwimmer(adams, QStringLiteral("M"), false);
    addEntry(adams, e2, 100);
    const int outside = addSwimmer(QStringLiteral("Cy"), QStringLiteral("Brown"), club);
    addEntry(outside, e3, 100);
    const int relay = addSwimmer(QStringLiteral("A"), QStringLiteral("Club relay"), club);
    setSwimmer(relay, QStringLiteral("F"), true);
    addEntry(relay, e1, 200);
    const int stranger = addSwimmer(QStringLiteral("Di"), QStringLiteral("Able"), otherClub);
    addEntry(stranger, e1, 100);

    struct Case
    {
        const char *sex;
        bool relay;
        QStringList expected;
    };
    // "N" lists both sexes. Zed keeps the fixture's default sex and appears under "F", Adams was
    // set to "M", and the relay team shows only when relay is asked for.
    const Case cases[] = {
        { "N", false, { QStringLiteral("Adams, Bob"), QStringLiteral("Zed, Ann") } },
        { "F", false, { QStringLiteral("Zed, Ann") } },
        { "M", false, { QStringLiteral("Adams, Bob") } },
        { "N", true, { QStringLiteral("Club relay, A") } },
        { "M", true, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.sex) + (c.relay ? " relay" : " individual"));
        EXPECT_EQ(names(Scratching::clubSwimmers(
                      *db, session, club, QString::fromLatin1(c.sex), c.relay)),
            c.expected);
    }
    const auto kids = Scratching::clubSwimmers(*db, session, club, QStringLiteral("N"), false);
    // Zed has two swims in the session but is listed once, and Adams comes first by last name.
    ASSERT_EQ(kids.size(), 2);
    EXPECT_EQ(kids[0].swimmerKey, adams);
}

// By event: seed time 0 is not listed, NT is; a scratched swim is listed at the end.
TEST_F(ScratchingTest, EventEntriesWithSeedTimes)
{
    const int event = addEvent();
    const Swim slow = addSwimmerEntry(event, 130);
    const Swim fast = addSwimmerEntry(event, 110);
    // A seed time of 0 is left out of the list, while 10000 (NT) is listed after every timed swim.
    addSwimmerEntry(event, 0);
    const Swim noTime = addSwimmerEntry(event, 10000);
    const Swim middle = addSwimmerEntry(event, 120);

    auto order = [&] {
        QList<int> keys;
        for (const auto &row : Scratching::eventEntries(*db, event))
            keys << row.resultKey;
        return keys;
    };
    EXPECT_EQ(order(),
        (QList<int> { fast.resultKey, middle.resultKey, slow.resultKey, noTime.resultKey }));

    // Scratching the fastest swim moves it behind the NT swim, to the end of the list.
    Scratching::setScratch(*db, fast.resultKey, true);
    EXPECT_EQ(order(),
        (QList<int> { middle.resultKey, slow.resultKey, noTime.resultKey, fast.resultKey }));
    const auto rows = Scratching::eventEntries(*db, event);
    EXPECT_TRUE(rows.last().scratch);
    // The club code and first name come from the fixture's default swimmer entry.
    EXPECT_EQ(rows.last().teamCode, QStringLiteral("CLB"));
    EXPECT_EQ(rows.last().frname, QStringLiteral("Ann"));
}
