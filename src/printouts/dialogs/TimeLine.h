#pragma once

#include "entries/RESULTS.h"
#include "meet/Events.h"
#include "meet/Sessions.h"
#include "printouts/TimeLineCalc.h"

#include <QDialog>

class Database;
class Prompter;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class clsPrinters;

// "Compute time line": estimates the duration of a session's events, or of a list of event
// keys read from a file, and the clock after each; prints the lines. Reads only.
class TimeLine : public QDialog
{
    Q_OBJECT
public:
    // The meet database, the printer wrapper and the prompter must outlive the dialog.
    TimeLine(Database &db, clsPrinters &printer, Prompter &prompter, QWidget *parent = nullptr);

private:
    void loadSessions();
    void readEventList();
    void compute();
    void print();

    Database &m_db;
    clsPrinters &m_printer;
    Prompter &m_prompter;
    Sessions m_sessions;
    Events m_events;
    RESULTS m_results;
    QList<double> m_eventList;
    QList<TimeLineCalc::Row> m_rows;

    QListWidget *lsSessions;
    QLineEdit *txStart;
    QLineEdit *txHeatTime;
    QLineEdit *txEventTime;
    QCheckBox *ckFile;
    QRadioButton *opPrelims;
    QRadioButton *opFinals;
    QPushButton *Compute;
    QListWidget *lsTimes;
    QPushButton *Printit;
    QPushButton *Close;
};
