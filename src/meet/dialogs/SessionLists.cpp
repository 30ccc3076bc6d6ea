#include "meet/dialogs/SessionLists.h"

#include "foundation/racetype.h"
#include "meet/Events.h"
#include "meet/Sessions.h"

#include <QListWidget>

namespace SessionLists {

void fillSessions(Sessions &sessions, QListWidget *list)
{
    sessions.openTable();
    while (sessions.hasMoreElements()) {
        auto *item = new QListWidgetItem(sessions.SessionName(), list);
        item->setData(Qt::UserRole, sessions.sessionKey());
        sessions.nextSession();
    }
}

void fillEvents(Events &events, int sessionKey, QListWidget *list)
{
    list->clear();
    // A timed-final session puts no condition on the kind of event: every event of it.
    events.getSession(sessionKey, racetype::TimedFinal);
    while (!events.eof()) {
        auto *item = new QListWidgetItem(events.getShortEventString(), list);
        item->setData(Qt::UserRole, events.eventkey());
        events.moveNext();
    }
}

} // namespace SessionLists
