/*
 * Tests the Swimmer record class together with Swimmers and Entry; SetUp makes one club, and add()
 * creates a girl aged 12 in it with the given names, birthday, ID and relay flag. The tests cover
 * fBirthday's date string for interchange files, taken from the stored birthday or, for the zero
 * date, from a dated ID read against the meet year set by setMeetYear. They also cover the record
 * getters and setTeamKey, the entry, session and relay queries, deleteEvents removing every row
 * tied to the swimmer, and getFinal for the results export. Each test points swimmer at a key with
 * setSwimmerKey before reading from it.
 */
#include "support/TestMeetDb.h"

#include "entries/Entry.h"
#include "entries/RESULTS.h"
#include "entries/Swimmer.h"
#include "entries/Swimmers.h"
#include "entries/team.h"
#include "foundation/racetype.h"
#include "meet/Meet.h"
#include "meet/Sessions.h"

namespace {

const QDate NoBirthday(1899, 12, 30);

class SwimmerTest : public TestMeetDb
{
protected:
    void SetUp() override
    {
        TestMeetDb::SetUp();
        team clubs;
        clubs.setDB(db());
        club = clubs.AddTeam(QStringLiteral("AAA"), QStringLiteral("Alpha"), {}, {});
        swimmers.setDB(db());
        swimmer.setDB(db());
        entries.setDB(db());
    }
    int add(const QString &first, const QString &last, const QDate &birthday, const QString &id,
        bool relay = false)
    {
        QString sex = QStringLiteral("F");
        return swimmers.AddSwimmer(first, QStringLiteral("Q"), last, QString(), 12, birthday, sex,
            id, club, { .attached = true, .relayTeam = relay });
    }
    void setMeetYear(int year)
    {
        // Sets the date of every Meet row to June 1 of `year`; the century that fBirthday chooses
        // for an ID is read against this date.
        db().exec(QStringLiteral("UPDATE Meet SET MeetDate = ?"), { QDate(year, 6, 1) });
    }

    Swimmers swimmers;
    Swimmer swimmer;
    Entry entries;
    int club = 0;
};

// The meet of the fixture is in 2026. A two-digit year of an ID is the latest year that is
// not after the meet's year: born 2021 stays 2021 (not 1921). The swimmers are "Kid1", ...
TEST_F(SwimmerTest, BirthdayForInterchangeFiles)
{
    // The output is MMDDYYYY. A real stored birthday wins over the ID. Worked years: "21" with
    // meet 2026 gives 2021, "27" gives 1927 because 2027 is after 2026, and "20" with meet 2005
    // gives 1920. An impossible date such as 02/30 gives "12301899".
    const struct
    {
        QDate birthday;
        const char *id;
        int meetYear;
        const char *expected;
    } cases[] = {
        { QDate(1995, 3, 15), "999999XXXX", 2026, "03151995" },
        { NoBirthday, "031595KIDQ", 2026, "03151995" },
        { NoBirthday, "031505KIDQ", 2026, "03152005" },
        { NoBirthday, "031521KIDQ", 2026, "03152021" },
        { NoBirthday, "031520KIDQ", 2005, "03151920" },
        { NoBirthday, "031526KIDQ", 2026, "03152026" },
        { NoBirthday, "031527KIDQ", 2026, "03151927" },
        { NoBirthday, "023095KIDQ", 2026, "12301899" },
        // Only an ID of the dated form holds a birth date: six digits, then the first three
        // letters of the first name ("Kid...").
        { NoBirthday, "1A0295KIDQ", 2026, "12301899" },
        { NoBirthday, "031595ABCD", 2026, "12301899" },
        { NoBirthday, "03159512AB34CD", 2026, "12301899" },
        { NoBirthday, "031595kidq", 2026, "03151995" },
        { NoBirthday, "03159", 2026, "12301899" },
        { NoBirthday, "", 2026, "12301899" },
        // A swimmer added without any birthday holds the zero date, so the ID still gives one.
        { QDate(), "031595KIDQ", 2026, "03151995" },
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 %2").arg(QString::fromLatin1(c.id)).arg(c.meetYear).toStdString());
        setMeetYear(c.meetYear);
        // First names run Kid1, Kid2 and so on, so their first three letters match the "KID" of
        // each dated ID, in any letter case.
        const int key = add(QStringLiteral("Kid%1").arg(++n), QStringLiteral("Test"), c.birthday,
            QString::fromLatin1(c.id));
        swimmer.setSwimmerKey(key);
        EXPECT_EQ(swimmer.fBirthday(), QString::fromLatin1(c.expected));
    }
}

// Only the zero date a swimmer is stored with falls back to the ID; a Birthday with no value
// at all (older or imported meets hold NULL) gave the ID's date or "12301899" for nothing.
TEST_F(SwimmerTest, BirthdayOfAStoredRowForInterchangeFiles)
{
    setMeetYear(2026);
    const struct
    {
        QVariant stored; // written straight to the Birthday column
        const char *id;
        const char *expected;
    } cases[] = {
        { QVariant(), "031595ROWQ", "" },
        { QVariant(), "", "" },
        { QStringLiteral("1899-12-30 00:00:00"), "031595ROWQ", "03151995" },
        { QStringLiteral("1899-12-30 00:00:00"), "", "12301899" },
        { QStringLiteral("1901-01-01 00:00:00"), "031595ROWQ", "01011901" },
        { QStringLiteral("1900-12-31 00:00:00"), "031595ROWQ", "03151995" },
        { QStringLiteral("1899-12-30 00:00:00"), "133295ROWQ", "12301899" },
        { QStringLiteral("1899-12-30 00:00:00"), "023095ROWQ", "12301899" },
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2")
                         .arg(c.stored.isNull() ? QStringLiteral("NULL") : c.stored.toString(),
                             QString::fromLatin1(c.id))
                         .toStdString());
        // The swimmer is added with an ordinary birthday, and the raw value of the case, NULL
        // included, is then written straight to the column.
        const int key = add(QStringLiteral("Row%1").arg(++n), QStringLiteral("Test"),
            QDate(2000, 1, 1), QString::fromLatin1(c.id));
        db().exec(QStringLiteral("UPDATE Swimmer SET Birthday = ? WHERE SwimmerKey = ?"),
            { c.stored, key });
        swimmer.setSwimmerKey(key);
        // Per these rows, NULL gives an empty string, 1901-01-01 is kept as stored, and 1900-12-31
        // falls back to the ID like the zero date.
        EXPECT_EQ(swimmer.fBirthday(), QString::fromLatin1(c.expected));
    }
}

TEST_F(SwimmerTest, RecordFields)
{
    QString sex = QStringLiteral("F");
    // Added unattached, aged 11, with a lowercase ID that getID reads back in upper case.
    const int key = swimmers.AddSwimmer(QStringLiteral("Bea"), QStringLiteral("K"),
        QStringLiteral("Lo"), QString(), 11, QDate(2010, 1, 2), sex, QStringLiteral("abc123"), club,
        { .attached = false });
    swimmer.setSwimmerKey(key);
    EXPECT_EQ(swimmer.legalName(), QStringLiteral("Bea"));
    EXPECT_EQ(swimmer.getID(), QStringLiteral("ABC123"));
    EXPECT_EQ(swimmer.getAge(), 11);
    EXPECT_FALSE(swimmer.isAttached());
    EXPECT_EQ(swimmer.getInitial(), QStringLiteral("K"));

    team clubs;
    clubs.setDB(db());
    const int other = clubs.AddTeam(QStringLiteral("BBB"), {}, {}, {});
    // setTeamKey writes the new club straight into the swimmer's row.
    swimmer.setTeamKey(other);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT TeamKey FROM Swimmer WHERE SwimmerKey = ?"), { key })
            .toInt(),
        other);
}

TEST_F(SwimmerTest, EntriesSessionEntriesAndRelayFlag)
{
    const int e1 = addEvent(1);
    const int e2 = addEvent(2, true);
    const int e3 = addEvent(3);
    const int relayEvent = addEvent(6);
    const int kid = add(QStringLiteral("Ann"), QStringLiteral("Lee"), NoBirthday, {});
    const int relay = add(QStringLiteral("Alpha"), QStringLiteral("A"), NoBirthday, {}, true);
    entries.AddSwimmer(kid, e3, 1, 70.0f, 0, 0);
    entries.AddSwimmer(kid, e1, 1, 60.0f, 0, 0);
    const int scratched = entries.AddSwimmer(kid, e2, 1, 80.0f, 0, 0);
    // The e2 swim is marked scratched, yet getEntries still lists e2; the entries come back as e1,
    // e2, e3 even though e3 was added first.
    db().exec(QStringLiteral("UPDATE Results SET Scratch = -1 WHERE ResultKey = ?"), { scratched });
    entries.AddSwimmer(relay, relayEvent, 1, 200.0f, 0, 0);

    swimmer.setSwimmerKey(kid);
    auto eventsOf = [](Recordset rs) {
        QList<int> keys;
        for (; !rs.eof(); rs.moveNext())
            keys << rs.getInt(QStringLiteral("EventKey"));
        return keys;
    };
    EXPECT_EQ(eventsOf(swimmer.getEntries()), (QList<int> { e1, e2, e3 }));
    // Handed out again from its first row.
    EXPECT_EQ(eventsOf(swimmer.getEntries()), (QList<int> { e1, e2, e3 }));
    EXPECT_FALSE(swimmer.isRelay());

    Sessions sessions;
    sessions.setDB(db());
    db().exec(QStringLiteral("INSERT INTO Sessions (SessionName) VALUES ('Morning')"));
    const int session = int(db().lastInsertRowId());
    // The session holds e3 and e2, but the kid's session entries give only e3, leaving out the
    // scratched e2.
    for (int e : { e3, e2 })
        db().exec(QStringLiteral("INSERT INTO EvSessions (SessionKey, EventKey) VALUES (?, ?)"),
            { session, e });
    EXPECT_EQ(eventsOf(swimmer.getSessionEntries(session)), QList<int> { e3 });

    swimmer.setSwimmerKey(relay);
    EXPECT_EQ(eventsOf(swimmer.getEntries()), QList<int> { relayEvent });
    EXPECT_TRUE(swimmer.isRelay());
}

TEST_F(SwimmerTest, DeleteEventsLeavesNothingOfTheSwimmer)
{
    const int e1 = addEvent(1, true);
    const int kid = add(QStringLiteral("Ann"), QStringLiteral("Lee"), NoBirthday, {});
    const int other = add(QStringLiteral("Bo"), QStringLiteral("Ray"), NoBirthday, {});
    const int prelim = entries.AddSwimmer(kid, e1, 1, 60.0f, 0, 0);
    const int entryKey = entries.lastEntryKey();
    RESULTS results;
    results.setDB(db());
    // A final with its own seeding and a split on the prelim give deleteEvents rows in Results,
    // Seeding and Splits to clear. The other swimmer's entry is the single row that must survive.
    const int final = results.addRecord(racetype::Final, entryKey, 59.0f, 1);
    db().exec(
        QStringLiteral("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, 1, 4)"), { final });
    db().exec(QStringLiteral("INSERT INTO Splits (ResultKey, Time, Sequence) VALUES (?, 30, 1)"),
        { prelim });
    entries.AddSwimmer(other, e1, 1, 61.0f, 0, 0);

    swimmer.setSwimmerKey(kid);
    swimmer.deleteEvents();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Entry WHERE SwimmerKey = ?"), { kid }), 0);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM Results WHERE Entrykey = ?"), { entryKey }), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Seeding WHERE ResultKey IN (?, ?)"),
                  { prelim, final }),
        0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Splits")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Entry")), 1);
    // The key is set again before reading, and the swimmer must then have no entries left.
    swimmer.setSwimmerKey(kid);
    EXPECT_TRUE(swimmer.getEntries().eof());
}

// The results export reads a swimmer's finals in an event: race type 3 only, with its seeding
// (a final not yet seeded has no place in the export), for the swimmer asked for, whoever the
// current swimmer is.
TEST_F(SwimmerTest, FinalsOfASwimmerInAnEvent)
{
    const int event = addEvent(1, true);
    const int kid = add(QStringLiteral("Ann"), QStringLiteral("Lee"), NoBirthday, {});
    const int other = add(QStringLiteral("Bo"), QStringLiteral("Ray"), NoBirthday, {});
    RESULTS results;
    results.setDB(db());
    QList<int> finals;
    for (int who : { kid, other }) {
        entries.AddSwimmer(who, event, 1, 60.0f, 0, 0);
        const int final = results.addRecord(racetype::Final, entries.lastEntryKey(), 59.0f, 1);
        db().exec(QStringLiteral("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, 1, ?)"),
            { final, who == kid ? 4 : 5 });
        finals << final;
    }
    // A swim-off of the same entry is no final.
    results.addRecord(racetype::SwimOff, entries.lastEntryKey(), 59.0f, 1);
    db().exec(QStringLiteral("UPDATE Results SET Place = 2 WHERE ResultKey = ?"), { finals[0] });

    // The current swimmer is the other one, yet getFinal(kid, ...) must still return the kid's
    // final, with place, team code and first name.
    swimmer.setSwimmerKey(other);
    Recordset rs = swimmer.getFinal(kid, event);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.getInt(QStringLiteral("ResultKey")), finals[0]);
    EXPECT_EQ(rs.getInt(QStringLiteral("Place")), 2);
    EXPECT_EQ(rs.getText(QStringLiteral("TeamCode")), QStringLiteral("AAA"));
    EXPECT_EQ(rs.getText(QStringLiteral("Frname")), QStringLiteral("Ann"));
    rs.moveNext();
    EXPECT_TRUE(rs.eof());

    EXPECT_EQ(swimmer.getFinal(other, event).getInt(QStringLiteral("ResultKey")), finals[1]);
    // Once its seeding row is removed, the other swimmer's final drops out of getFinal, and a new
    // event with no entries gives nothing either.
    db().exec(QStringLiteral("DELETE FROM Seeding WHERE ResultKey = ?"), { finals[1] });
    EXPECT_TRUE(swimmer.getFinal(other, event).eof());
    EXPECT_TRUE(swimmer.getFinal(kid, addEvent()).eof());
}

} // namespace
