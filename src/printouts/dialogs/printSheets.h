#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class Database;
class Events;
class Prompter;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class RESULTS;
class clsPrinters;

// "Print Heat Sheets and Finals": the meet's programs and result lists for a set of events at
// once. The user picks a session and its events (or reads event keys from a list file), edits
// the two heading lines and the first page number, picks a printout type and presses Print;
// the printout is one of RESULTS. The dialog reads the meet only; it writes the two heading
// lines to the meet settings and, for "Press results to file", the file the user names.
// Pages go to the window's printer wrapper. Each printout starts on its own first page; the
// page box shows the page the last one ended on, for a printout to number on from there.
class printSheets : public QDialog
{
    Q_OBJECT
public:
    // The meet database, the printer wrapper and the prompter must outlive the dialog.
    printSheets(Database &db, clsPrinters &printer, Prompter &prompter, QWidget *parent = nullptr);
    ~printSheets() override;

    // What Print does first, every time it is pressed: the meet placed at its settings, as every
    // command of the main window is (MeetContext::placeAtMeetType), so that a window left open
    // prints the places and points of the settings as they are then, not as they were when it
    // opened. A failure it throws stops the print and is shown. Unset, nothing is done first.
    void placeFirst(std::function<void()> place) { m_placeFirst = std::move(place); }

    // Event-key list files are a few lines; a larger file is refused before it is read.
    static constexpr qint64 MaxListFileSize = 1024 * 1024;
    // The file name proposed for the press results: the meet name reduced to one component of
    // a file name (a name from a set-up file may hold "/" or ".."), then ".txt".
    static QString proposedFileName(const QString &meetName);

private:
    void load();
    void listSession(int sessionKey);
    void readListFile();
    void choosePrintout();
    void print();
    QList<int> selectedEvents() const;
    QRadioButton *chosenPrintout() const;
    void addEventEntry(int eventKey);
    void showPageNumber();

    Database &m_db;
    clsPrinters &m_printer;
    Prompter &m_prompter;
    std::unique_ptr<RESULTS> m_results;
    std::unique_ptr<Events> m_events;
    std::function<void()> m_placeFirst;
    QList<int> m_listFileKeys;
    // What filled the event list ("the session \"Morning\"", "the event list \"a.txt\""); ""
    // while nothing has.
    QString m_listedFrom;

    QLabel *lb1;
    QLineEdit *txHeader;
    QLabel *Label1;
    QLineEdit *txSubhead;
    QListWidget *lsSessions;
    QListWidget *lsEvents;
    QRadioButton *opHeatsheets;
    QRadioButton *opPreseeded;
    QRadioButton *opFinalsProgram;
    QRadioButton *opFinalResults;
    QRadioButton *tfFinalsProg;
    QRadioButton *opPress;
    QRadioButton *opPressFile;
    QCheckBox *ckTwoCols;
    QCheckBox *ckRelaynames;
    QCheckBox *ckbyAge;
    QCheckBox *ckRulebook;
    QCheckBox *ckAllSplits;
    QCheckBox *printAll;
    QPushButton *btFile;
    QPushButton *Printit;
    QPushButton *Cancel;
    QLabel *Label2;
    QLineEdit *txPageNum;
};
