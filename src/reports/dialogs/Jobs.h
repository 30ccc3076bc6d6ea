#pragma once

#include "entries/Swimmers.h"
#include "meet/Sessions.h"

#include <QDialog>
#include <QList>

class Database;
class Prompter;
class QAction;
class QListWidget;
class QPushButton;
class QRadioButton;
class clsPrinters;

// "Print swimmers and event counts per session": prints the swimmers and swims of each club
// in the chosen session, or in the events of an event-list file read through File > "Read in
// event list file" (the session then only names the report). The list lasts while the dialog
// is open; a cancelled or unreadable choice keeps it.
class Jobs : public QDialog
{
    Q_OBJECT
public:
    // All four must outlive the dialog.
    Jobs(Database &db, clsPrinters &printer, Prompter &prompter, QWidget *parent = nullptr);

    const QList<double> &eventList() const { return m_eventList; }

private:
    void readEventList();
    void printReport();

    clsPrinters &m_printer;
    Prompter &m_prompter;
    Sessions m_sessions;
    Swimmers m_swimmers;
    QList<double> m_eventList;

    QListWidget *lsSessions;
    QRadioButton *opTF;
    QRadioButton *opFinals;
    QPushButton *Printit;
    QPushButton *Closit;
    QAction *mnuEvFile;
};
