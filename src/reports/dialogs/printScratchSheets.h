#pragma once

#include "reports/clsEntries.h"

#include <QDialog>

class Database;
class Prompter;
class clsPrinters;
class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// "Print scratch sheets": for one session, the scratch sheets of one club or of every club
// (the club entry report of the session with a message on top), or the session's check-in
// sheet (one line per swimmer entered, with a blank to tick, the club and each event's key
// and seed time). Writes nothing to the meet.
class printScratchSheets : public QDialog
{
    Q_OBJECT
public:
    // The meet, the printer wrapper and the prompter must outlive the dialog.
    printScratchSheets(
        Database &db, clsPrinters &printer, Prompter &prompter, QWidget *parent = nullptr);

private:
    void load();
    void print();
    void printCheckinSheet();
    int chosenSession() const; // 0 when none is chosen

    Database &m_db;
    clsPrinters &m_printer;
    Prompter &m_prompter;
    clsEntries m_entries;

    QListWidget *lsSessions;
    QListWidget *lsTeams;
    QPlainTextEdit *txMessage;
    QCheckBox *ckPrintAll;
    QCheckBox *ckCheckin;
    QCheckBox *ckByteam;
    QPushButton *Printit;
    QPushButton *Closit;
};
