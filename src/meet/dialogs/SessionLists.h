#pragma once

class Events;
class QListWidget;
class Sessions;

// The session and event lists the seeding and scoring dialogs choose from. Each item carries its
// key in Qt::UserRole.
namespace SessionLists {

// Lists every session of the meet by name; sessions must have its database.
void fillSessions(Sessions &sessions, QListWidget *list);

// Replaces the list with the events linked to the session, by their short texts. Database
// errors pass to the caller.
void fillEvents(Events &events, int sessionKey, QListWidget *list);

} // namespace SessionLists
