#pragma once

#include <QDialog>

#include <functional>

class Database;
class Prompter;
class QListWidget;
class QPushButton;
class RaceResults;

// "Add swimmer to event": places an entry of the shown event at a lane of the shown heat.
// Listed are the entries of the round in view: first swims with a seed time above 0 (NT
// included), or in the Finals and Semifinals views the alternates the seeding left beyond
// lane 10, in the order of their earlier result.
//
// "Add" gives the chosen swimmer's row of the round the target heat and lane and takes its
// scratch away, making its Seeding row first when a first swim has none, all in one
// transaction; the heats in memory follow (RaceResults::changeHeat) and isChanged() turns
// true. A swimmer without a row of the round changes nothing. Database errors are shown
// through the prompter with nothing written.
class AddSwimmer : public QDialog
{
    Q_OBJECT
public:
    // The database, prompter and heats must outlive the dialog.
    AddSwimmer(Database &db, Prompter &prompter, QWidget *parent = nullptr);

    // The event, the view (semifinals wins over finals), the target lane and heat, and the
    // heats in memory. Fills the list.
    void setEvent(int eventKey, bool finals, int lane, int heat, RaceResults *race, bool semis);
    bool isChanged() const { return m_changed; }

    // Places the swimmer of the list's current row ("Add").
    void add();

private:
    void guarded(const std::function<void()> &body);

    Database &m_db;
    Prompter &m_prompter;
    int m_eventKey = 0;
    bool m_finals = false;
    bool m_semis = false;
    int m_lane = 0;
    int m_heat = 0;
    RaceResults *m_race = nullptr;
    bool m_changed = false;
    QListWidget *m_list = nullptr;
    QPushButton *m_add = nullptr;
};
