#pragma once

#include "foundation/SetupData.h"
#include "meet/Meet.h"

#include <QDialog>

class Database;
class Prompter;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class SDIFile;
class clsPrinters;

// "Export Results SD3 File": the meet's results of the chosen clubs written as one
// interchange results file through the main window's SDIFile. The contact, address and
// other meet settings are filled from the meet settings and saved back after every export,
// also a cancelled one; the LSC, organisation, meet type, courses, split settings and the
// "Allow NTs" choice are not saved. The dialog stays open after an export; the clubs written
// lose their choice. A failed export is shown and leaves no file.
class ExportResults : public QDialog
{
    Q_OBJECT
public:
    // All four must outlive the dialog.
    ExportResults(Database &db, SDIFile &sdi, clsPrinters &printer, Prompter &prompter,
        QWidget *parent = nullptr);

    // The code of the meet type at that place of cbMeetType (0-based; -1 none): the federation's
    // codes, "1" to "9" for the first nine, "0" time trials, "A" international, "B" open,
    // "C" league; "0" when none is chosen.
    static QString meetTypeCode(int index);
    // The file the export proposes for the chosen club codes ("" none or all): the meet
    // database's name with ".sd3", or for one club "<CODE>Result.sd3", in the meet's folder.
    static QString proposedName(const QString &databasePath, const QStringList &clubCodes);

private:
    void fillTeams();
    void exportAll();
    void doExport();
    bool saveSettings();

    Database &m_db;
    SDIFile &m_sdi;
    clsPrinters &m_printer;
    Prompter &m_prompter;
    Meet m_meet;
    SetupData m_settings;

    QLineEdit *txContact;
    QLineEdit *txPhone;
    QLineEdit *txHost;
    QComboBox *cbLSC;
    QLineEdit *txMeetname;
    QLineEdit *txSanction;
    QLineEdit *txAdd1;
    QLineEdit *txAdd2;
    QLineEdit *txStartdate;
    QLineEdit *txEnddate;
    QLineEdit *txTown;
    QLineEdit *txState;
    QLineEdit *txZip;
    QLineEdit *txCountry;
    QComboBox *cbMeetType;
    QLineEdit *txSplitdist;
    QRadioButton *opCum;
    QRadioButton *opInterval;
    QComboBox *cbSwimOrg;
    QListWidget *lsTeams;
    QCheckBox *Exportall;
    QLabel *status;
    QCheckBox *ckAllowNts;
    QButtonGroup *prelimcourse;
    QButtonGroup *finalcourse;
    QPushButton *Export;
    QPushButton *Closit;
};

// "Export USS verification file": every swimmer of the meet written into a verification file
// (organisation code 1) under the contact name and phone typed.
class ExporUSSVer : public QDialog
{
    Q_OBJECT
public:
    // All three must outlive the dialog.
    ExporUSSVer(Database &db, SDIFile &sdi, Prompter &prompter, QWidget *parent = nullptr);

private:
    void write();

    SDIFile &m_sdi;
    Prompter &m_prompter;
    Meet m_meet;

    QLineEdit *txContactname;
    QLineEdit *txPhone;
    QPushButton *writeFile;
    QPushButton *Cancel;
};
