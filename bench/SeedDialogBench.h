#pragma once

// The seed dialog's "Seed/Print" of an entire session (seeder::seedIt), for the benchmarks that
// time seeding: the meet is cut into sessions as a meet's set-up makes them, the dialog lists a
// session's events (SessionLists::fillEvents), and the command seeds them in one transaction,
// each event as seeder::seedOneEvent does: the event found in the session's rows with its status
// line, Seeding::reseedEvent in a savepoint of its own, and the seed order read back for the
// grid (the dialog's model).

#include "foundation/racetype.h"
#include "meet/Events.h"
#include "meet/Sessions.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "seeding/Seeding.h"

#include <QList>
#include <QString>

#include <algorithm>

namespace SeedDialogBench {

// A championship session's events: the 150 events of the championship meet make ten sessions,
// a meet of eight times its size eighty.
constexpr int EventsPerSession = 15;

// The seed grid's read of the seed order.
inline const char *const GridSql = "SELECT rowid, Frname, Lname, TeamCode, seedTime, Heat, Lane, "
                                   "Scratch FROM tmpSeed ORDER BY rowid";

// The seed grid's rows read back, every value as the dialog's model keeps it.
inline void readGrid(Database &db)
{
    Statement &grid = db.prepare(QString::fromLatin1(GridSql));
    while (grid.step()) {
        for (int c = 0; c < 8; ++c)
            (void)grid.value(c);
    }
    grid.reset();
}

// Sessions of prelims and timed finals, each of EventsPerSession consecutive events; returns
// their keys. Not timed.
inline QList<int> makeSessions(Database &db, const QList<int> &eventKeys)
{
    Sessions sessions;
    sessions.setDB(db);
    Transaction tx(db);
    QList<int> keys;
    for (qsizetype first = 0; first < eventKeys.size(); first += EventsPerSession) {
        const qsizetype last = std::min(first + EventsPerSession, eventKeys.size()) - 1;
        const int key = sessions.add(QStringLiteral("Session %1").arg(keys.size() + 1),
            eventKeys.at(last), QString(), racetype::TimedFinal);
        for (qsizetype i = first; i <= last; ++i)
            sessions.addEventToSession(eventKeys.at(i), key);
        keys << key;
    }
    tx.commit();
    return keys;
}

// The session's events as the dialog lists them, leaving `events` on the session's rows as the
// dialog keeps it. Not timed: the list is made when the session is chosen.
inline QList<int> listSession(Events &events, int sessionKey)
{
    events.getSession(sessionKey, racetype::TimedFinal);
    QList<int> keys;
    while (!events.eof()) {
        keys << events.eventkey();
        events.moveNext();
    }
    return keys;
}

// "Seed/Print" of the listed session: one transaction, a savepoint per event.
inline void seedSession(Database &db, Events &events, Seeding &seeding, const QList<int> &eventKeys)
{
    Transaction tx(db);
    for (int eventKey : eventKeys) {
        events.getEvent(eventKey);
        const QString status = events.geteventstringNoTabs();
        seeding.reseedEvent(eventKey, { .circle = events.final() });
        readGrid(db);
    }
    tx.commit();
}

} // namespace SeedDialogBench
