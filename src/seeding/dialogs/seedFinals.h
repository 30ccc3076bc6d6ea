#pragma once

#include "foundation/SetupData.h"
#include "meet/Events.h"
#include "meet/Sessions.h"
#include "seeding/Seeding.h"

#include <QDialog>

#include <functional>

class Database;
class LaterRoundModel;
class Prompter;
class QCheckBox;
class QLabel;
class QListWidget;
class QTableView;
class clsPrinters;

// "Seed Finals", "Seed Semifinals" and "Seed finals from semifinals": one dialog seeds a later
// round of the chosen event from its earlier round. The grid shows the round's rows (first
// name, last name, club, earlier result locked; Scr, Ht and Ln editable and written at once
// to the swim's Results and Seeding rows; lanes 11..15 shown "Alt").
//
// "Seed/Print" places the round in one transaction (Seeding::seedLaterRound), then, as the
// check boxes ask, prints the round's program, writes the scoreboard seed file and prints the
// timer sheets. The program belongs to the printouts, which this dialog cannot reach: the
// caller hands in how to print it.
class seedFinals : public QDialog
{
    Q_OBJECT
public:
    // Prints the round's program of one event on the printer: the event key and the header.
    using ProgramPrinter = std::function<void(int eventKey, const QString &header)>;

    seedFinals(Seeding::LaterRound round, Database &db, Prompter &prompter, clsPrinters &printer,
        ProgramPrinter printProgram, QWidget *parent = nullptr);
    ~seedFinals() override;

    int currentEvent() const { return m_eventKey; }

private:
    void sessionChosen();
    void eventChosen();
    void seedIt();
    void scoreboardFile();
    void saveScoreboardFile(int eventKey);
    QString scoreboardPath(int eventKey) const;
    void guarded(const std::function<void()> &body);

    Seeding::LaterRound m_round;
    Database &m_db;
    Prompter &m_prompter;
    clsPrinters &m_printer;
    ProgramPrinter m_printProgram;
    Seeding m_seeding;
    Events m_events;
    Sessions m_sessions;
    SetupData m_setup;
    QString m_scoreboardFolder;
    int m_eventKey = 0;
    LaterRoundModel *m_model = nullptr;

    QListWidget *m_lsSessions = nullptr;
    QListWidget *m_lsEvents = nullptr;
    QTableView *m_seedGrid = nullptr;
    QLabel *m_lbStatus = nullptr;
    QCheckBox *m_ckPrintsheets = nullptr;
    QCheckBox *m_ckTimerSheets = nullptr;
    QCheckBox *m_ckScoreFiles = nullptr;
};
