#include "meet/Sessions.h"

#include "foundation/Indexer.h"
#include "foundation/Profile.h"
#include "foundation/VbText.h"
#include "foundation/racetype.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/text/Characters.h"

#include <QSet>

namespace {
constexpr int NameSize = 25;
// A meet file numbers its sessions and events as 16-bit keys. A count or last event beyond
// that is damage; taken as it stands it would write sessions or links for hours (and run
// the event key past the int range).
constexpr int MaxFileNumber = 32767;
} // namespace

Database &Sessions::db() const
{
    if (!m_db)
        throw DbError(DbError::NoDatabase, QStringLiteral("Sessions: no meet database"));
    return *m_db;
}

void Sessions::setDB(Database &database)
{
    m_db = &database;
    m_rs.close();
    m_open = false;
}

void Sessions::createTable(Database &database)
{
    setDB(database);
    Indexer ix;
    ix.makeTable(database, QStringLiteral("Sessions"));
    ix.createKey(QStringLiteral("SessionKey"));
    ix.createText(QStringLiteral("SessionName"), NameSize);
    ix.createInteger(QStringLiteral("RaceTypeKey"));
    ix.makeIndex(QStringLiteral("RaceTypeKey"), false);
    ix.makeIndex(QStringLiteral("SessionKey"), true);
    ix.addTable();

    Indexer links;
    links.makeTable(database, QStringLiteral("EvSessions"));
    links.createKey(QStringLiteral("EvSessionKey"));
    links.createInteger(QStringLiteral("EventKey"));
    links.createInteger(QStringLiteral("SessionKey"));
    links.makeIndex(QStringLiteral("EvSessionKey"), true);
    links.makeIndex(QStringLiteral("SessionKey"), false);
    links.addTable();
}

void Sessions::openTable()
{
    if (!m_open) {
        m_rs = Recordset::openTable(db(), QStringLiteral("Sessions"));
        m_open = true;
    }
    if (m_rs.recordCount() > 0)
        m_rs.moveFirst();
}

int Sessions::add(const QString &name, int lastEvent, const QString &sex, int raceType)
{
    clsSession listed;
    listed.makeEvent(name, lastEvent, sex, raceType);
    m_listed.append(listed);
    openTable();
    m_rs.addNew();
    m_rs.setValue(QStringLiteral("SessionName"), Characters::left(name, NameSize));
    m_rs.setValue(QStringLiteral("RaceTypeKey"), raceType);
    m_rs.update();
    m_rs.moveToLastModified();
    return m_rs.getInt(QStringLiteral("SessionKey"));
}

int Sessions::addSessionAll()
{
    Database &database = db();
    QList<int> keys;
    Statement &events
        = database.prepare(QStringLiteral("SELECT EventKey FROM Events ORDER BY EventKey"));
    while (events.step())
        keys << events.intValue(0);
    events.reset();
    Transaction tx(database);
    openTable();
    const int sessionKey = add(QStringLiteral("All"), int(keys.size()), QStringLiteral("N"), 1);
    // Events are linked by their own keys: a meet whose events were deleted and added again
    // has keys that do not run 1 to N.
    for (int key : keys)
        addEventToSession(key, sessionKey);
    tx.commit();
    return sessionKey;
}

QString Sessions::SessionName() const
{
    return m_rs.getText(QStringLiteral("SessionName"));
}

int Sessions::sessionKey() const
{
    return m_rs.getInt(QStringLiteral("SessionKey"));
}

void Sessions::nextSession()
{
    m_rs.moveNext();
}

bool Sessions::hasMoreElements() const
{
    return m_open && m_rs.isOpen() && !m_rs.eof() && !m_rs.bof();
}

void Sessions::moveFirst()
{
    if (m_open && m_rs.recordCount() > 0)
        m_rs.moveFirst();
}

void Sessions::closeRec()
{
    m_rs.close();
    m_open = false;
}

void Sessions::ChangeSessionName(int key, const QString &name)
{
    if (!m_open)
        openTable();
    m_rs.setIndex(QStringLiteral("SessionKey"));
    if (m_rs.seek(key) && !m_rs.noMatch()) {
        m_rs.edit();
        m_rs.setValue(QStringLiteral("SessionName"), Characters::left(name, NameSize));
        m_rs.update();
    }
}

QString Sessions::getSessionName(int key)
{
    openTable();
    m_rs.setIndex(QStringLiteral("SessionKey"));
    if (!m_rs.seek(key) || m_rs.noMatch())
        return QString();
    return m_rs.getText(QStringLiteral("SessionName"));
}

void Sessions::ClearSessions(int kind)
{
    // Prelim sessions are cleared with the timed-final ones. The links of the deleted
    // sessions go with them: left behind, they would attach their events to a later session
    // that is given a freed key, or show those events twice.
    const bool firstSwims = kind == racetype::TimedFinal;
    const QVariantList kinds = firstSwims ? QVariantList { racetype::TimedFinal, racetype::Prelim }
                                          : QVariantList { racetype::Final };
    const QString condition = firstSwims ? QStringLiteral("RaceTypeKey = ? OR RaceTypeKey = ?")
                                         : QStringLiteral("RaceTypeKey = ?");
    Database &database = db();
    closeRec();
    Transaction tx(database);
    database.exec(QStringLiteral("DELETE FROM EvSessions WHERE SessionKey IN "
                                 "(SELECT SessionKey FROM Sessions WHERE ")
            + condition + QStringLiteral(")"),
        kinds);
    database.exec(QStringLiteral("DELETE FROM Sessions WHERE ") + condition, kinds);
    tx.commit();
}

void Sessions::clearEventsInSession(int sessionKey)
{
    db().exec(QStringLiteral("DELETE FROM EvSessions WHERE SessionKey = ?"), { sessionKey });
}

void Sessions::addEventToSession(int eventKey, int sessionKey)
{
    Database &database = db();
    const QVariant present = database.scalar(
        QStringLiteral("SELECT EvSessionKey FROM EvSessions WHERE EventKey = ? AND SessionKey = ?"),
        { eventKey, sessionKey });
    if (!present.isNull())
        return;
    database.exec(QStringLiteral("INSERT INTO EvSessions (EventKey, SessionKey) VALUES (?, ?)"),
        { eventKey, sessionKey });
}

void Sessions::buildSessionTable_Rv6(Profile &meetFile)
{
    Database &database = db();
    Transaction tx(database);
    openTable();
    const int count = qMin(ValInt(meetFile.getProfile(QStringLiteral("Meet"),
                               QStringLiteral("Numsessions"), QStringLiteral("1"))),
        MaxFileNumber);
    for (int n = 1; n <= count; ++n) {
        const QString section = QStringLiteral("Session") + Str(n);
        const QString name = meetFile.getProfile(section, QStringLiteral("Name"), section);
        const QString sex
            = meetFile.getProfile(section, QStringLiteral("Sex"), QStringLiteral("N"));
        const int lastEvent = ValInt(
            meetFile.getProfile(section, QStringLiteral("LastEvent"), QStringLiteral("1")));
        add(name, lastEvent, sex, racetype::TimedFinal);
    }
    linkListedSessions();
    tx.commit();
}

void Sessions::buildSessionTable()
{
    Database &database = db();
    Transaction tx(database);
    openTable();
    linkListedSessions();
    tx.commit();
}

// Session p of the list takes the events after the previous session's last event up to its
// own. Positions stand for session keys and the running number for event keys: the meet-file
// readers fill a new database, whose sessions and events are numbered 1, 2, 3 ... in file
// order.
void Sessions::linkListedSessions()
{
    Database &database = db();
    Statement &insert = database.prepare(
        QStringLiteral("INSERT INTO EvSessions (EventKey, SessionKey) VALUES (?, ?)"));
    int eventKey = 1;
    for (int p = 1; p <= m_listed.size(); ++p) {
        const int last = qMin(m_listed[p - 1].lastEvent(), MaxFileNumber);
        if (eventKey > last)
            continue;
        // Read once per session, so that a long session is linked in linear time; a link
        // present already is not written twice.
        QSet<int> present;
        Statement &linked = database.prepare(
            QStringLiteral("SELECT EventKey FROM EvSessions WHERE SessionKey = ?"));
        linked.bind(1, p);
        while (linked.step())
            present.insert(linked.intValue(0));
        linked.reset();
        for (; eventKey <= last; ++eventKey) {
            if (!present.contains(eventKey))
                insert.run({ eventKey, p });
        }
    }
}
