#pragma once

#include "foundation/SetupData.h"
#include "meet/Sessions.h"
#include "reports/OvSwimr.h"

#include <QDialog>
#include <QList>

class Database;
class Prompter;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class clsPrinters;

// "Check for overentered swimmers": lists the swimmers entered in more individual events
// than the limit of the chosen session or of the meet, and prints them. Every "Find" stores
// both limits in the meet settings; the dialog never writes to the database.
class OverEntered : public QDialog
{
    Q_OBJECT
public:
    // All four must outlive the dialog.
    OverEntered(Database &db, clsPrinters &printer, Prompter &prompter, QWidget *parent = nullptr);

    const QList<OvSwimr> &found() const { return m_found; }

private:
    void findOverEntered();
    void printReport();

    Database &m_db;
    clsPrinters &m_printer;
    Prompter &m_prompter;
    Sessions m_sessions;
    SetupData m_settings;
    int m_sessionKey = 0;
    bool m_haveSession = false;
    QList<OvSwimr> m_found;

    QLineEdit *txPersession;
    QLineEdit *txPerMeet;
    QListWidget *lsSessions;
    QRadioButton *ckSession;
    QRadioButton *ckMeet;
    QListWidget *lsSwimmers;
    QPushButton *Findit;
    QPushButton *Printit;
    QPushButton *Closit;
};
