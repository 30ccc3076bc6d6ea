#pragma once

#include "meet/Events.h"
#include "meet/Sessions.h"
#include "print/printPage.h"
#include "seeding/Seeding.h"

#include <QDialog>

#include <functional>

class Database;
class Prompter;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTableView;
class QStandardItemModel;
class clsPrinters;

// "Combine heats": the first swims of the events picked into the group list are seeded as one
// set of heats, as one pool ("Combined") or girls and boys apart with their heats interleaved
// ("Alternating sexes"); the group is recorded in table Combined. Each seeding is one
// transaction. The grid shows the group's seeding; "Print seeding" prints the combined heat
// sheet (copies, each its own job) and the combined timer sheets on the window's printer.
class CombineHeats : public QDialog
{
    Q_OBJECT
public:
    CombineHeats(Database &db, Prompter &prompter, clsPrinters &printer, QWidget *parent = nullptr);
    ~CombineHeats() override;

    // The event keys of the group list, in the order picked (an event picked twice stands
    // twice).
    QList<int> groupKeys() const;

private:
    void sessionChosen();
    void pickEvents();
    void seedIt();
    void printIt();
    void showCombinedSeeding();
    void guarded(const std::function<void()> &body);

    Database &m_db;
    Prompter &m_prompter;
    clsPrinters &m_printer;
    Seeding m_seeding;
    Events m_events;
    Sessions m_sessions;
    printPage m_page;
    QString m_scoreboardFolder;
    // The group of the last seeding shown; empty before any.
    QList<int> m_shownGroup;

    QListWidget *m_lsSessions = nullptr;
    QListWidget *m_lsEvents = nullptr;
    QListWidget *m_lsSeeds = nullptr;
    QRadioButton *m_opCombined = nullptr;
    QRadioButton *m_opAlterSex = nullptr;
    QCheckBox *m_fastSlow = nullptr;
    QLineEdit *m_txCopies = nullptr;
    QCheckBox *m_ckTimers = nullptr;
    QCheckBox *m_ckScoreBoard = nullptr;
    QTableView *m_grid = nullptr;
    QStandardItemModel *m_model = nullptr;
    QLabel *m_lbStatus = nullptr;
};
