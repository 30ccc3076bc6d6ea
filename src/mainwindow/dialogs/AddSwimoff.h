#pragma once

#include <QDialog>
#include <QHash>
#include <QList>

#include <functional>

class Database;
class Prompter;
class QListWidget;
class QPushButton;

// "Add swimoff swimmer": picks swimmers of an event's first swims (neither scratched nor
// disqualified, fastest first) for a swim-off. "Create swimoff" gives each picked swimmer, in
// pick order, a Results row of race type 4 (PrelimSeed its first-swim result, Result and
// Backup 0) and a Seeding row in heat 1 at the next lane of the meet's lane order, all in one
// transaction; fewer than two picks create nothing. A swimmer is picked at most once, and no
// more swimmers than the meet has lanes.
//
// isChanged() turns true with the first pick, even when the dialog is then cancelled. Database
// errors are shown through the prompter with nothing written.
class AddSwimoff : public QDialog
{
    Q_OBJECT
public:
    // The database and prompter must outlive the dialog.
    AddSwimoff(Database &db, Prompter &prompter, QWidget *parent = nullptr);

    // The event and the meet's lane count; fills the swimmer list.
    void setEvent(int eventKey, int lanes);
    bool isChanged() const { return m_changed; }
    // Deletes the event's swim-off results with their Seeding and Splits rows, in one
    // transaction. Works without the dialog being shown; errors reach the caller.
    void clearEvent();

    // The buttons' actions, also for tests.
    void pick();
    void deleteKid();
    void createSwimoff();

private:
    struct FirstSwim
    {
        int entryKey = 0;
        float result = 0;
        int course = 0;
    };
    bool isPicked(int swimmerKey) const;
    void guarded(const std::function<void()> &body);

    Database &m_db;
    Prompter &m_prompter;
    int m_eventKey = 0;
    int m_lanes = 0;
    QHash<int, FirstSwim> m_rows;
    QList<int> m_picked;
    bool m_changed = false;
    QListWidget *m_swList = nullptr;
    QListWidget *m_lsPicked = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_create = nullptr;
    QPushButton *m_delete = nullptr;
};
