#pragma once

#include "meet/Events.h"
#include "meet/Sessions.h"

#include <QDialog>

class Database;
class Prompter;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

// "Set meet sessions": names the meet's sessions (prelims and timed finals, or finals) and
// puts events into them. Every action is written at once; closing undoes nothing. A name is
// cut to the 25 characters a session name holds, in the list as in the table; a rename is
// written at the "Edit" click, for the selected session. Errors are shown through the
// prompter.
class SetSessions : public QDialog
{
    Q_OBJECT
public:
    // The database and the prompter must outlive the dialog.
    SetSessions(Database &db, Prompter &prompter, QWidget *parent = nullptr);
    ~SetSessions() override;

private:
    void fillSessions();
    void fillEvents();
    void sessionChosen(QListWidgetItem *item);
    void addSession();
    void copyIn();
    void clearEvents();
    void clearSessions();
    void editSession();
    QListWidgetItem *selectedSession() const;
    template<class F>
    void guarded(F &&work);

    Prompter &m_prompter;
    Sessions m_sessions;
    Events m_events;
    QListWidget *m_lsEvents;
    QListWidget *m_lsEventsInSession;
    QListWidget *m_lsSessions;
    QLineEdit *m_txSessionName;
    QRadioButton *m_opPrelims;
    QRadioButton *m_opFinals;
    QPushButton *m_clearEvents;
};
