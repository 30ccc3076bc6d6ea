/*
 * Keeps groups of events in the Combined table and builds the SQL that lists the seeded swims of
 * an event or of its whole group. isCombined and getGroup each replace the one shared cursor m_rs,
 * and getGroupNumber reads whatever row that cursor is on, so the group number must be read right
 * after isCombined. Every query needs setDB or createTable first; otherwise db() throws.
 */
#include "meet/Combined.h"

#include "foundation/Indexer.h"
#include "foundation/VbText.h"
#include "platform/db/Database.h"

namespace {
// Inner joins, so only results that have an entry, swimmer, team and seeding row are listed.
const char *const Joins
    = "FROM ((Swimmer INNER JOIN (Results INNER JOIN Entry ON Results.Entrykey = Entry.Entrykey) "
      "ON Swimmer.SwimmerKey = Entry.SwimmerKey) INNER JOIN Teams ON Swimmer.TeamKey = "
      "Teams.TeamKey) INNER JOIN Seeding ON Results.ResultKey = Seeding.ResultKey ";
// First swims only (timed finals or prelims), scratched swims left out.
const char *const FirstSwims
    = "WHERE (((Results.Scratch) = 0) AND ((Results.RaceType) = 1 OR (Results.RaceType) = 2) AND ";
} // namespace

Database &Combined::db() const
{
    if (!m_db)
        throw DbError(DbError::NoDatabase, QStringLiteral("Combined: no meet database"));
    return *m_db;
}

void Combined::setDB(Database &database)
{
    m_db = &database;
    // Drops any cursor read from the previous database.
    m_rs.close();
}

void Combined::createTable(Database &database)
{
    // Also makes this the object's database for later calls.
    setDB(database);
    Indexer ix;
    ix.makeTable(database, QStringLiteral("Combined"));
    ix.createKey(QStringLiteral("combKey"));
    ix.makeIndex(QStringLiteral("combKey"), true);
    ix.createInteger(QStringLiteral("GroupNumber"));
    ix.createInteger(QStringLiteral("eventKey"));
    ix.addTable();
}

bool Combined::isCombined(int eventKey)
{
    m_rs = Recordset::openQuery(db(),
        QStringLiteral("SELECT * FROM Combined WHERE eventKey = ? "
                       "ORDER BY combKey"),
        { eventKey });
    // The cursor stays open on the event's rows for getGroupNumber.
    return m_rs.recordCount() > 0;
}

int Combined::getGroupNumber() const
{
    // Also 0 after getGroup, whose loop leaves the cursor past its last row.
    if (!m_rs.isOpen() || m_rs.eof() || m_rs.bof())
        return 0;
    return m_rs.getInt(QStringLiteral("GroupNumber"));
}

QList<int> Combined::getGroup(int groupNumber)
{
    m_rs = Recordset::openQuery(db(),
        QStringLiteral("SELECT * FROM Combined WHERE GroupNumber = ? "
                       "ORDER BY combKey"),
        { groupNumber });
    m_group.clear();
    for (; !m_rs.eof(); m_rs.moveNext())
        m_group.append(m_rs.getInt(QStringLiteral("eventKey")));
    return m_group;
}

void Combined::deleteGroup(int eventKey)
{
    if (!isCombined(eventKey))
        return;
    const int group = getGroupNumber();
    // The cursor is closed before the rows it was read from are deleted.
    m_rs.close();
    db().exec(QStringLiteral("DELETE FROM Combined WHERE GroupNumber = ?"), { group });
}

void Combined::addCombinedEvents(const QList<int> &eventKeys)
{
    Database &database = db();
    Transaction tx(database);
    // Old groups are dissolved before the highest number is read, so a freed number can be used
    // again: with groups 1 and 2, regrouping the events of group 2 deletes it, and the new group
    // is numbered 2 again.
    for (int key : eventKeys)
        deleteGroup(key);
    const QVariant highest
        = database.scalar(QStringLiteral("SELECT MAX(GroupNumber) FROM Combined"));
    // An empty table gives a NULL maximum and so group 1.
    const int group = highest.isNull() ? 1 : highest.toInt() + 1;
    Statement &insert = database.prepare(
        QStringLiteral("INSERT INTO Combined (GroupNumber, eventKey) VALUES (?, ?)"));
    for (int key : eventKeys)
        insert.run({ group, key });
    tx.commit();
}

QString Combined::groupCondition(const QList<int> &eventKeys)
{
    QString text;
    for (int i = 0; i < eventKeys.size(); ++i) {
        if (i > 0)
            text += QStringLiteral(" or ");
        text += QStringLiteral("(Entry.eventKey=") + Str(eventKeys[i]) + QStringLiteral(")");
    }
    // The trailing parenthesis closes one opened earlier in the query getQuery builds; an empty
    // list gives just ")".
    return text + QStringLiteral(")");
}

QString Combined::getQuery(int eventKey)
{
    if (isCombined(eventKey)) {
        // getGroupNumber is read from isCombined's cursor before getGroup replaces that cursor.
        const QList<int> keys = getGroup(getGroupNumber());
        // The group query also selects Swimmer.Swimmerkey, which the single-event query does not.
        return QStringLiteral(
                   "SELECT Swimmer.Frname, Swimmer.Swimmerkey, Results.DQ, Swimmer.Lname, "
                   "Entry.eventkey, Results.Result, Results.Backup, Entry.Points, "
                   "Entry.seedtime,Entry.Unofficial, Teams.TeamCode, Results.Scratch, "
                   "Results.ResultKey, Seeding.Heat, Seeding.Lane ")
            + QString::fromLatin1(Joins) + QString::fromLatin1(FirstSwims) + QStringLiteral("(")
            + groupCondition(keys) + QStringLiteral(") ORDER BY Seeding.Heat, Seeding.Lane;");
    }
    return QStringLiteral("SELECT Swimmer.Frname, Results.DQ, Swimmer.Lname, Entry.eventkey, "
                          "Results.Result, Results.Backup, Entry.Points, "
                          "Entry.seedtime,Entry.Unofficial, Teams.TeamCode, Results.Scratch, "
                          "Results.ResultKey, Seeding.Heat, Seeding.Lane ")
        + QString::fromLatin1(Joins) + QString::fromLatin1(FirstSwims)
        + QStringLiteral("((Entry.EventKey) = ") + Str(eventKey)
        + QStringLiteral(")) ORDER BY Seeding.Heat, Seeding.Lane;");
}
