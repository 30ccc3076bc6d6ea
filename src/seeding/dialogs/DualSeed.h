#pragma once

#include "foundation/SetupData.h"
#include "meet/Events.h"
#include "meet/Sessions.h"
#include "seeding/Seeding.h"

#include <QDialog>

#include <functional>

class Database;
class DualSeedModel;
class Prompter;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableView;
class clsPrinters;

// "Dual meet seeding": seeds one event of a dual meet, the home club in the lanes of one
// parity and every other club in the other (DualSeeding), merges short later heats, and prints
// the event's heat sheet and timer sheets on the window's printer wrapper. The grid shows the
// event's seeded swims; a click on "Scr" or "Unof" flips the swim's Results.Scratch or its
// entry's Unofficial at once.
class DualSeed : public QDialog
{
    Q_OBJECT
public:
    DualSeed(Database &db, Prompter &prompter, clsPrinters &printer, QWidget *parent = nullptr);
    ~DualSeed() override;

    int currentEvent() const { return m_eventKey; }

private:
    void sessionChosen();
    void eventChosen();
    void seedIt();
    void combineIt();
    void printIt();
    void printTimers();
    void showSeeding();
    QList<int> laneOrder(int lanes) const;
    void guarded(const std::function<void()> &body);

    Database &m_db;
    Prompter &m_prompter;
    clsPrinters &m_printer;
    Seeding m_seeding;
    Events m_events;
    Sessions m_sessions;
    SetupData m_setup;
    int m_eventKey = 0;
    DualSeedModel *m_model = nullptr;

    QListWidget *m_lsSessions = nullptr;
    QListWidget *m_lsEvents = nullptr;
    QLabel *m_lbStatus = nullptr;
    QTableView *m_seedGrid = nullptr;
    QLineEdit *m_txHometeam = nullptr;
    QRadioButton *m_opOdd = nullptr;
    QRadioButton *m_opEven = nullptr;
    QPushButton *m_seedit = nullptr;
};
