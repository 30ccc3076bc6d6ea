#pragma once

#include <QDialog>

#include <memory>

class Database;
class Labels;
class Prompter;
class QListWidget;
class QPushButton;
class QRadioButton;
class clsPrinters;

// "Print reminders": for the chosen session, swimmer reminder labels on the label printer, or
// the lane map of the session or of one club on the page printer. Stays open for more
// printouts. Reads only.
class PrintReminders : public QDialog
{
    Q_OBJECT
public:
    // The meet database, the printer wrapper and the prompter must outlive the dialog.
    PrintReminders(
        Database &db, clsPrinters &printer, Prompter &prompter, QWidget *parent = nullptr);
    ~PrintReminders() override;

private:
    void print();

    Database &m_db;
    clsPrinters &m_printer;
    Prompter &m_prompter;
    std::unique_ptr<Labels> m_labels; // made at the first reminder labels, then kept

    QListWidget *lsSessions;
    QListWidget *lsTeams;
    QRadioButton *opRlabels;
    QRadioButton *opLanemap;
    QRadioButton *opLaneMapByTeam;
    QPushButton *printit;
    QPushButton *Closit;
};
