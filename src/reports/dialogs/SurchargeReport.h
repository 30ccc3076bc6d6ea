#pragma once

#include "foundation/SetupData.h"
#include "meet/Meet.h"

#include <QDialog>

class Database;
class Prompter;
class QCheckBox;
class QLineEdit;
class QPushButton;
class clsPrinters;

// "Surcharge report": the director types the prices, multipliers, home club, sanction number
// and referee; "Print report" stores the prices, multipliers and home club in the meet
// settings (a failed write is shown), prints the statement and closes. "Cancel" stores
// nothing.
class SurchargeReport : public QDialog
{
    Q_OBJECT
public:
    // All four must outlive the dialog.
    SurchargeReport(
        Database &db, clsPrinters &printer, Prompter &prompter, QWidget *parent = nullptr);

private:
    void printReport();
    bool saveSettings();

    Database &m_db;
    clsPrinters &m_printer;
    Prompter &m_prompter;
    Meet m_meet;
    SetupData m_settings;

    QLineEdit *txHomeTeam;
    QLineEdit *txSanction;
    QCheckBox *ckHometeam;
    QCheckBox *ckRelays;
    QLineEdit *txEvprice;
    QLineEdit *txEvtSurchg;
    QLineEdit *txRelayprice;
    QLineEdit *txRlySurChg;
    QLineEdit *txSwimmerFee;
    QLineEdit *txSwimrFeeSurchg;
    QCheckBox *ckNoevents;
    QLineEdit *txReferee;
    QPushButton *Printit;
    QPushButton *Cancel;
};
