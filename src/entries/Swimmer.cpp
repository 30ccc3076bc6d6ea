/*
 * Holds one swimmer of the meet database and the queries about that swimmer. setDB must come
 * first, since db() throws until it has run; setDB also drops any key, cached row and entry cursor
 * left from before. setSwimmerKey reads the swimmer's row once into a cached Row, and the
 * accessors answer from that copy. getEntries caches a cursor of the first swims and reuses it
 * until setSwimmerKey, getSessionEntries or closeRec clears its flag; getFinal keeps its own
 * cursor apart from it. fBirthday turns the stored birthday, or a date carried in the ID, into
 * MMddyyyy text.
 */
#include "entries/Swimmer.h"

#include "entries/Entry.h"
#include "foundation/USSID.h"
#include "foundation/VbText.h"
#include "meet/Events.h"
#include "platform/db/Database.h"

namespace {

// A birthday before this date stands for none (a swimmer stored without one holds the zero
// date, 30 December 1899).
const QDate FirstBirthday(1901, 1, 1);
// idYear takes a meet date on or before this one as no meet date.
const QDate ZeroDate(1899, 12, 30);

QString mmddyyyy(const QDate &date)
{
    return date.toString(QStringLiteral("MMddyyyy"));
}

// Accepts a date, a date-time, or text whose first ten characters are an ISO date, so "2021-05-03
// 00:00:00" gives 3 May 2021; a null or unparsable value gives an invalid date.
QDate toDate(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString text = value.toString();
    QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    return d;
}

} // namespace

Swimmer::Swimmer() = default;
Swimmer::~Swimmer() = default;

Database &Swimmer::db() const
{
    if (!m_db)
        throw DbError(DbError::NoDatabase, QStringLiteral("The swimmer has no meet database."));
    return *m_db;
}

// Gives the swimmer its own events companion, which getEntries asks whether the first entry's
// event is a relay.
void Swimmer::setDB(Database &db)
{
    m_db = &db;
    m_events = std::make_unique<Events>();
    m_events->setDB(db);
    m_events->openTable();
    m_tableOpen = false;
    m_key = 0;
    m_found = false;
    m_entries = Recordset();
    m_entriesOpen = m_entriesAreFirstSwims = false;
}

// Only sets the flag; no cursor is opened here.
void Swimmer::openTable()
{
    m_tableOpen = true;
}

void Swimmer::setSwimmerKey(int swimmerKey)
{
    openTable();
    m_key = swimmerKey;
    m_entriesAreFirstSwims = false;
    // The row is cleared first, so an unknown key leaves m_found false and every accessor returns
    // empty text, 0 or false.
    m_row = Row();
    Statement &q = db().prepare(QStringLiteral(
        "SELECT Frname, Lname, LegalName, Sex, Initial, ID, Birthday, AgeClass, Attached, "
        "RelayOnly FROM Swimmer WHERE SwimmerKey = ?"));
    q.bindAll({ swimmerKey });
    m_found = q.step();
    if (m_found) {
        m_row.frname = q.textValue(0);
        m_row.lname = q.textValue(1);
        m_row.legalName = q.textValue(2);
        m_row.sex = q.textValue(3);
        m_row.initial = q.textValue(4);
        m_row.id = q.textValue(5);
        m_row.birthday = toDate(q.value(6));
        m_row.ageClass = q.intValue(7);
        m_row.attached = q.intValue(8) != 0;
        m_row.relayOnly = q.intValue(9) != 0;
    }
    // Resetting the prepared statement lets the next call bind and step it again.
    q.reset();
}

bool Swimmer::isAttached() const
{
    return m_row.attached;
}

QString Swimmer::legalName() const
{
    // Falls back to the first name when no legal name is stored.
    return m_row.legalName.isEmpty() ? m_row.frname : m_row.legalName;
}

QString Swimmer::Nickname() const
{
    return m_row.frname;
}

QString Swimmer::LastName() const
{
    return m_row.lname;
}

QString Swimmer::getID() const
{
    return m_row.id.toUpper();
}

int Swimmer::getAge() const
{
    return m_row.ageClass;
}

bool Swimmer::relayOnly() const
{
    return m_row.relayOnly;
}

QString Swimmer::sex() const
{
    return m_row.sex;
}

QString Swimmer::getInitial() const
{
    return m_row.initial;
}

void Swimmer::setTeamKey(int clubKey)
{
    // Writes to the database at once for the current key; the cached row holds no team, so nothing
    // else changes.
    db().exec(
        QStringLiteral("UPDATE Swimmer SET TeamKey = ? WHERE SwimmerKey = ?"), { clubKey, m_key });
}

QString Swimmer::fBirthday() const
{
    return fBirthday(
        m_row.birthday, m_row.id, m_row.legalName, m_row.frname, [this] { return idYear(db()); });
}

// Static, so callers with bare field values can use it too; yearLimit is called only when an ID
// date is actually built.
QString Swimmer::fBirthday(const QDate &birthday, const QString &id, const QString &legalName,
    const QString &firstName, const std::function<int()> &yearLimit)
{
    // A Birthday that holds no date at all (an older or imported meet's NULL) has nothing to
    // give; only the zero date a swimmer is stored with stands for "take it from the ID".
    if (!birthday.isValid())
        return {};
    // Any real birthday from 1901 on is used as stored.
    if (birthday >= FirstBirthday)
        return mmddyyyy(birthday);
    if (!USSID::isDated(id, legalName, firstName))
        return mmddyyyy(birthday);
    // The ID starts with a date as MMDDYY: "050312" gives month 5, day 3 and year digits 12.
    const int month = ValInt(id.mid(0, 2));
    const int day = ValInt(id.mid(2, 2));
    const int yy = ValInt(id.mid(4, 2));
    // The ID holds a two-digit year: take the latest year that is not after the meet's year,
    // so a swimmer born in 2021 stays born in 2021 and one born in 1995 in 1995.
    int year = 2000 + yy;
    // With a limit of 2024, yy 21 gives 2021, which is kept, while yy 95 gives 2095, which is
    // after 2024 and so becomes 1995.
    if (year > yearLimit())
        year = 1900 + yy;
    const QDate fromId(year, month, day);
    // A date the ID digits cannot form, such as month 13, falls back to the stored date, which
    // here is before 1901.
    return fromId.isValid() ? mmddyyyy(fromId) : mmddyyyy(birthday);
}

int Swimmer::idYear(Database &db)
{
    const QDate md = toDate(db.scalar(QStringLiteral("SELECT MeetDate FROM Meet LIMIT 1")));
    // With no usable meet date, the current year is the limit.
    return md.isValid() && md > ZeroDate ? md.year() : QDate::currentDate().year();
}

// Clearing the flag makes the next getEntries query again rather than reuse a closed cursor.
void Swimmer::closeRec()
{
    if (m_entries.isOpen())
        m_entries.close();
    m_entries = Recordset();
    m_entriesOpen = false;
    m_entriesAreFirstSwims = false;
}

// Only race types 1 and 2 (the first swims) are selected. The query runs only when the flag is
// clear; later calls just move back to the first row. m_relay follows the event of the first row
// and is left as it was when the swimmer has no entries.
Recordset Swimmer::getEntries()
{
    if (!m_entriesAreFirstSwims) {
        m_entries = Recordset::openQuery(db(),
            QStringLiteral(
                "SELECT Swimmer.SwimmerKey, Swimmer.Frname, Swimmer.LegalName, Swimmer.Lname, "
                "Swimmer.AgeClass, Swimmer.RelayOnly, Swimmer.Sex, Swimmer.Attached, "
                "Events.EventNumber, Events.strokeKey, Events.Distance, Entry.EventKey, "
                "Entry.SeedTime, Entry.SeedCourse, Entry.Bonus, Entry.Points, Results.Result, "
                "Results.ResultKey, Results.DQ, Results.Scratch, Results.raceType, "
                "Results.Place, Teams.TeamCode, Entry.Entrykey, Teams.TeamKey "
                "FROM ((Events INNER JOIN (Swimmer INNER JOIN Entry ON Swimmer.SwimmerKey = "
                "Entry.SwimmerKey) ON Events.EventKey = Entry.EventKey) INNER JOIN Results ON "
                "Entry.Entrykey = Results.Entrykey) INNER JOIN Teams ON Swimmer.TeamKey = "
                "Teams.TeamKey "
                "WHERE Swimmer.SwimmerKey = ? AND (Results.raceType = 1 OR Results.raceType = 2) "
                "ORDER BY Entry.EventKey, Results.ResultKey"),
            { m_key });
        m_entriesAreFirstSwims = true;
        if (!m_entries.eof()) {
            m_entries.moveFirst();
            m_relay = m_events->isRelay(m_entries.getInt(QStringLiteral("EventKey")));
        }
    }
    if (m_entries.recordCount() > 0)
        m_entries.moveFirst();
    m_entriesOpen = true;
    return m_entries;
}

Recordset Swimmer::getSessionEntries(int sessionKey)
{
    // Replaces the cached cursor with the unscratched first swims of one session, so the flag is
    // cleared and the next getEntries queries again.
    m_entries = Recordset::openQuery(db(),
        QStringLiteral(
            "SELECT Swimmer.SwimmerKey, Swimmer.Frname, Swimmer.Lname, Entry.EventKey, "
            "Entry.SeedTime, Entry.SeedCourse, Entry.Bonus, Results.Scratch, "
            "EvSessions.SessionKey, Entry.Entrykey, Results.ResultKey "
            "FROM (((Swimmer INNER JOIN Entry ON Swimmer.SwimmerKey = Entry.SwimmerKey) "
            "INNER JOIN Results ON Entry.Entrykey = Results.Entrykey) INNER JOIN Events ON "
            "Entry.EventKey = Events.EventKey) INNER JOIN EvSessions ON Events.EventKey = "
            "EvSessions.EventKey "
            "WHERE Swimmer.SwimmerKey = ? AND Results.Scratch = 0 AND EvSessions.SessionKey = ? "
            "AND (Results.raceType = 1 OR Results.raceType = 2) "
            "ORDER BY Entry.EventKey, Results.ResultKey"),
        { m_key, sessionKey });
    m_entriesOpen = true;
    m_entriesAreFirstSwims = false;
    return m_entries;
}

void Swimmer::deleteEvents()
{
    // Every entry of the swimmer goes, with every swim and what hangs on it, so nothing is
    // left that belongs to no swimmer once the caller deletes the swimmer row.
    QList<int> keys;
    {
        // The keys are read in full before the transaction opens, so the delete does not run while
        // this statement is still reading Entry.
        Statement &q
            = db().prepare(QStringLiteral("SELECT Entrykey FROM Entry WHERE SwimmerKey = ?"));
        q.bindAll({ m_key });
        while (q.step())
            keys << q.intValue(0);
        q.reset();
    }
    Transaction tx(db());
    Entry::deleteEntriesWithSwims(db(), keys);
    tx.commit();
    // The rows under the cached cursor are gone, so it is dropped.
    closeRec();
}

// Uses the key passed in rather than the current one. The inner join with Seeding means only a
// final swim (race type 3) that has a seeding row is returned.
Recordset Swimmer::getFinal(int swimmerKey, int eventKey)
{
    m_final = Recordset::openQuery(db(),
        QStringLiteral(
            "SELECT Swimmer.SwimmerKey, Swimmer.Frname, Swimmer.Lname, Swimmer.LegalName, "
            "Swimmer.Sex, Swimmer.Initial, Swimmer.Birthday, Swimmer.ID, Teams.TeamCode, "
            "Entry.EventKey, Teams.LSC, Results.ResultKey, Results.Result, Results.DQ, "
            "Results.Scratch, Results.CourseKey, Results.Place, Results.raceType, "
            "Entry.Entrykey, Teams.TeamKey, Seeding.SeedKey "
            "FROM (Swimmer INNER JOIN ((Results INNER JOIN Seeding ON Results.ResultKey = "
            "Seeding.ResultKey) INNER JOIN Entry ON Results.Entrykey = Entry.Entrykey) ON "
            "Swimmer.SwimmerKey = Entry.SwimmerKey) INNER JOIN Teams ON Swimmer.TeamKey = "
            "Teams.TeamKey "
            "WHERE Swimmer.SwimmerKey = ? AND Entry.EventKey = ? AND Results.raceType = 3 "
            "ORDER BY Results.ResultKey"),
        { swimmerKey, eventKey });
    return m_final;
}
