#pragma once

#include "foundation/SetupData.h"
#include "meet/Events.h"
#include "meet/Sessions.h"
#include "print/printPage.h"
#include "seeding/Seeding.h"

#include <QDialog>

#include <functional>
#include <memory>

class Database;
class Prompter;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableView;
class SeedOrderModel;
class clsPrinters;

// "Seed prelims and timed finals": seeds the first swims of a session's events, prints their
// heat sheets and timer sheets and writes their scoreboard seed files. The grid shows the seed
// order of the event last clicked or seeded with heat, lane and the "Scr" mark; flipping the
// mark changes that working row only (tmpSeed), never the swimmer's result.
//
// A click on an event only shows its seed order with the heats and lanes stored now; only
// "Seed/Print" places swims. Each event is seeded in one transaction that also takes it out
// of its combined group, and committed before its sheet prints; a failure leaves the event as
// it was, and "Entire session" stops there, naming the event.
//
// The dialog prints on a printer wrapper and page layout of its own, made when first needed
// and kept while it is open, so heat sheet page numbers run on from one job to the next.
class seeder : public QDialog
{
    Q_OBJECT
public:
    seeder(Database &db, Prompter &prompter, QWidget *parent = nullptr);
    ~seeder() override;

    // The current event: the one last clicked or seeded; 0 before any.
    int currentEvent() const { return m_currentEvent; }
    // The heat sheet of the event on the dialog's wrapper, ending with a page flush so every
    // copy and every event starts on a new page; the caller ends the job.
    void printSeeding(int eventKey);
    clsPrinters &printer();

private:
    void sessionChosen();
    void eventChosen();
    void seedIt();
    void reprintIt();
    void deleteSeeding();
    void scoreboardFile();
    void copiesUp();
    void copiesDown();
    void showEvent(int eventKey);
    void seedOneEvent(int eventKey);
    void saveScoreboardFile(int eventKey);
    // Where the event's scoreboard seed file goes: the scoreboard folder, else the meet's.
    QString scoreboardPath(int eventKey) const;
    void printTimerSheets(int eventKey);
    void printCopies(int eventKey);
    Seeding::SeedOptions options();
    void guarded(const std::function<void()> &body);

    Database &m_db;
    Prompter &m_prompter;
    Seeding m_seeding;
    Events m_events;
    Sessions m_sessions;
    SetupData m_setup;
    QString m_scoreboardFolder;
    int m_currentEvent = 0;
    std::unique_ptr<clsPrinters> m_printer;
    std::unique_ptr<printPage> m_page;
    SeedOrderModel *m_model = nullptr;

    QListWidget *m_lsSessions = nullptr;
    QListWidget *m_lsEvents = nullptr;
    QRadioButton *m_opSession = nullptr;
    QRadioButton *m_opEvent = nullptr;
    QCheckBox *m_ftoslow = nullptr;
    QCheckBox *m_ckLimit = nullptr;
    QLineEdit *m_txLimit = nullptr;
    QCheckBox *m_ckSeeding = nullptr;
    QLineEdit *m_txCopies = nullptr;
    QCheckBox *m_ckTimerSheets = nullptr;
    QCheckBox *m_ckTwoPerpage = nullptr;
    QCheckBox *m_ckScoreBoard = nullptr;
    QTableView *m_seedGrid = nullptr;
    QLabel *m_lbStatus = nullptr;
};
