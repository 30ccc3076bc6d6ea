#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class Database;
class Prompter;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class SetupData;
class team;

// "Add team to meet": adds a club (found again, not doubled, when its code and LSC are there
// already), edits the data of the club picked in the list, and deletes a club with all its
// swimmers, relay teams and their entries, after asking. Each change is one transaction.
// The LSC is typed or picked from the lines of "lsclist.dat".
class AddTeam : public QDialog
{
    Q_OBJECT
public:
    // The database and the prompter must outlive the dialog.
    AddTeam(Database &db, Prompter &prompter, QWidget *parent = nullptr);
    ~AddTeam() override;

    // The code, as typed, of the last club added through the dialog ("" when none).
    QString getNewTeam() const { return m_newTeam; }
    // The key of that club (0 when none), so the caller picks it whatever the case typed.
    int newTeamKey() const { return m_newTeamKey; }

private:
    void loadTeamCodes();
    void teamPicked(int row);
    void addTeam();
    void saveChanges();
    void clear();
    void deleteTeam();
    // Address, contact and team town of the current club, from the boxes.
    void writeDetails();

    Database &m_db;
    Prompter &m_prompter;
    std::unique_ptr<team> m_team;
    std::unique_ptr<SetupData> m_setup;
    QString m_newTeam;
    int m_newTeamKey = 0;
    int m_pickedKey = 0; // the club picked in the list since it was last filled; 0 none

    QComboBox *m_lsc = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_short = nullptr;
    QLineEdit *m_contact = nullptr;
    QLineEdit *m_coach = nullptr;
    QLineEdit *m_add1 = nullptr;
    QLineEdit *m_add2 = nullptr;
    QLineEdit *m_town = nullptr;
    QLineEdit *m_state = nullptr;
    QLineEdit *m_zip = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_fax = nullptr;
    QLineEdit *m_teamTown = nullptr;
    QLineEdit *m_teamState = nullptr;
    QLineEdit *m_email = nullptr;
    QListWidget *m_teams = nullptr;
    QPushButton *m_save = nullptr;
};
