#pragma once

#include "meet/clsSession.h"
#include "platform/db/Recordset.h"

#include <QList>
#include <QString>

class Database;
class Profile;

// The meet's sessions (table Sessions) and the links between sessions and events (table
// EvSessions). Listing follows one pattern everywhere: openTable, then while hasMoreElements
// read SessionName and sessionKey and call nextSession; sessions come in key order.
//
// The object also keeps, in memory, one clsSession per add call; only the two building
// operations read that list, which fill EvSessions for a meet made from a meet file.
class Sessions
{
public:
    // Session kinds (the race type of the row): 1 prelims and timed finals, 3 finals.
    void setDB(Database &db);
    void createTable(Database &db);
    void openTable();
    // Adds a session row (name kept as given, cut to 25 characters) and lists it; returns
    // its key and leaves the cursor on it.
    int add(const QString &name, int lastEvent, const QString &sex, int raceType);
    // The session "All" (sex "N", race type 1) that a results import adds: it links every
    // event of the meet by its key, and its last event is the number of events. One
    // transaction. Returns the session's key.
    int addSessionAll();
    QString SessionName() const;
    int sessionKey() const;
    void nextSession();
    bool hasMoreElements() const;
    void moveFirst();
    void closeRec();
    // Renames the session with that key; needs the cursor opened before. An unknown key
    // changes nothing.
    void ChangeSessionName(int key, const QString &name);
    // "" for an unknown key.
    QString getSessionName(int key);
    // Kind 1 (racetype::TimedFinal) deletes the sessions of kinds 1 and 2, any other kind the
    // finals sessions (3), together with the event links of the deleted sessions, in one
    // transaction.
    void ClearSessions(int kind);
    void clearEventsInSession(int sessionKey);
    // Links the event to the session; a link already present is not added again.
    void addEventToSession(int eventKey, int sessionKey);
    // Reads the sessions of the program's own INI-form meet file (section Meet, key
    // Numsessions; sections "Session n" with Name, Sex, LastEvent), adds them and links the
    // events. A session count or last event above 32767 (the keys a meet file can number)
    // counts as 32767.
    void buildSessionTable_Rv6(Profile &meetFile);
    // Links the events to the sessions listed by add (no Sessions row is written).
    void buildSessionTable();

    const QList<clsSession> &listedSessions() const { return m_listed; }

private:
    Database &db() const;
    void linkListedSessions();

    Database *m_db = nullptr;
    Recordset m_rs;
    bool m_open = false;
    QList<clsSession> m_listed;
};
