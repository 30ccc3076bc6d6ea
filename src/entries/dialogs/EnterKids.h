#pragma once

#include "entries/EntryDesk.h"

#include <QDialog>

#include <memory>

class Database;
class Entry;
class EntryDeskOutput;
class EntryGridModel;
class Meet;
class Prompter;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableView;
class SetupData;
class Swimmers;
class clsPrinters;
class team;

// "Enter kids in meet", the entry desk: picks or creates a club, adds and edits its swimmers
// and relay teams, enters each in events with seed times (by double-clicking an eligible event
// or by typing the event's number and a time), prints the clubs' entry reports and writes a club's
// entries file.
//
// Input problems go to the desk's status bar with a beep; questions and failures go through
// the prompter. Every slot is a command boundary: a database failure is shown, never thrown
// into the event loop, and a command that writes several rows (deleting a swimmer with its
// entries, entering an event) does so in one transaction.
//
// The entry report and the entries file belong to layers above the entries; the desk reaches
// them through the EntryDeskOutput its caller gives it.
class EnterKids : public QDialog
{
    Q_OBJECT
public:
    // Everything given must outlive the desk. The printer is the main window's one printer
    // wrapper, handed on to the entry report and the entries file.
    EnterKids(Database &db, clsPrinters &printer, Prompter &prompter, EntryDeskOutput &output,
        QWidget *parent = nullptr);
    ~EnterKids() override;

    // The current swimmer (0 when none is picked).
    int swimmerKey() const { return m_swimmerKey; }
    // Says on the desk's own status bar which events a change made at the desk placed again
    // ("Event 7 placed again"); the main window's status bar is behind the desk.
    void showPlacedAgain(const QString &text);
    EntryGridModel *gridModel() const { return m_gridModel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    QWidget *buildSwimmerSide();
    QWidget *buildEventsSide();
    void buildMenus();
    void connectControls();

    void showStatus(const QString &text);
    // The entry just stored, in the status bar (no beep).
    void showEntered(int eventKey);
    void loadTeams();
    void loadKids(int clubKey);
    void clearKid();
    void showKid(int swimmerKey);
    void loadGrid(int swimmerKey);
    void listEligibleEvents();
    void pickKid(int swimmerKey);

    void teamPicked();
    void kidPicked();
    void addNew();
    void addKid();
    void addRelayTeam();
    void saveKid();
    void deleteKid();
    void changeTeam();
    void newTeam();
    void modeChanged();
    void calcAgeToggled();
    void birthdayLeft();
    void firstNameLeft();
    void calcId();
    void allowSwimUpChoices();
    void allowClicked();
    void requireClicked();

    // Shows that the swimmer is entered in the event already; true when so.
    bool alreadyEntered(int eventKey);
    void enterFromList();
    void enterByNumber();
    void deleteEvent();
    void clearRelayOnly();
    void printTeamEntry();
    void printAllTeamEntries();
    void saveTeamFile();

    bool relayMode() const;
    QString sexLetter() const;
    int ageValue() const;
    // The date the birthday box holds; invalid when it holds none.
    QDate birthdayTyped() const;
    int pickedClubKey() const;

    Database &m_db;
    clsPrinters &m_printer;
    Prompter &m_prompter;
    EntryDeskOutput &m_output;
    std::unique_ptr<team> m_team;
    std::unique_ptr<Meet> m_meet;
    std::unique_ptr<Swimmers> m_swimmers;
    std::unique_ptr<Entry> m_entry;
    std::unique_ptr<SetupData> m_setup;
    EntryDesk::DeskEvents m_events;

    int m_clubKey = 0;
    int m_swimmerKey = 0;
    bool m_error = false;
    // The sex buttons were set for the swimmer shown or being typed (clicked, or shown from
    // her row); they keep the last swimmer's choice after "New kid".
    bool m_sexSet = false;
    // What the last change placed again, until an entry's own status line says it too.
    QString m_placedAgain;

    QListWidget *m_lsTeams = nullptr;
    QListWidget *m_lsKids = nullptr;
    QRadioButton *m_opIndiv = nullptr;
    QRadioButton *m_opRelay = nullptr;
    QLineEdit *m_nickname = nullptr;
    QLineEdit *m_init = nullptr;
    QLineEdit *m_lastName = nullptr;
    QLineEdit *m_legalName = nullptr;
    QLineEdit *m_age = nullptr;
    QLineEdit *m_birthday = nullptr;
    QLineEdit *m_id = nullptr;
    QLabel *m_lastNameLabel = nullptr;
    QLabel *m_legalNameLabel = nullptr;
    QLabel *m_ageLabel = nullptr;
    QLabel *m_birthdayLabel = nullptr;
    QLabel *m_idLabel = nullptr;
    QRadioButton *m_female = nullptr;
    QRadioButton *m_male = nullptr;
    QCheckBox *m_attached = nullptr;
    QCheckBox *m_relayOnly = nullptr;
    QPushButton *m_addNew = nullptr;
    QPushButton *m_saveChanges = nullptr;
    QPushButton *m_newKid = nullptr;
    QPushButton *m_deleteSwimmer = nullptr;
    QPushButton *m_changeTeam = nullptr;
    QPushButton *m_newTeam = nullptr;
    QCheckBox *m_calcAge = nullptr;
    QCheckBox *m_assumeLegal = nullptr;
    QPushButton *m_calcUss = nullptr;
    QGroupBox *m_swimUp = nullptr;
    QCheckBox *m_allow = nullptr;
    QCheckBox *m_require = nullptr;
    QComboBox *m_swimOrg = nullptr;
    QStatusBar *m_status = nullptr;
    QPushButton *m_close = nullptr;

    QLineEdit *m_evnum = nullptr;
    QLineEdit *m_time = nullptr;
    QPushButton *m_enterTime = nullptr;
    QTableView *m_grid = nullptr;
    EntryGridModel *m_gridModel = nullptr;
    QPushButton *m_deleteEvent = nullptr;
    QListWidget *m_lsEvents = nullptr;
    QPushButton *m_showEvents = nullptr;

    QAction *m_allowUss = nullptr;
};
