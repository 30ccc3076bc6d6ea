#pragma once

#include <QDialog>

class Database;
class Prompter;
class QCheckBox;
class QListWidget;
class QPushButton;
class clsPrinters;

// "Print results by team": the clubs by code, several chosen at once; "Print" prints the
// chosen clubs' individual results, one club a page, as one print job. Reads only.
class printResByTeam : public QDialog
{
    Q_OBJECT
public:
    // The meet database, the printer wrapper and the prompter must outlive the dialog.
    printResByTeam(
        Database &db, clsPrinters &printer, Prompter &prompter, QWidget *parent = nullptr);

private:
    void print();

    Database &m_db;
    clsPrinters &m_printer;
    Prompter &m_prompter;

    QListWidget *lsTeams;
    QCheckBox *ckAllTeams;
    QPushButton *Printit;
    QPushButton *Closit;
};
