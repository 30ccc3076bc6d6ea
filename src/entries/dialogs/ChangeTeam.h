#pragma once

#include <QDialog>

#include <memory>

class Database;
class Prompter;
class QListWidget;
class QPushButton;
class Swimmer;
class team;

// "Select new team to move swimmer to": moves one swimmer or relay team, with its entries and
// results as they are, to the club picked in the list.
class ChangeTeam : public QDialog
{
    Q_OBJECT
public:
    // The database and the prompter must outlive the dialog. swimmerText is the swimmer's
    // line of the desk's swimmer list.
    ChangeTeam(Database &db, Prompter &prompter, int swimmerKey, const QString &swimmerText,
        QWidget *parent = nullptr);
    ~ChangeTeam() override;

private:
    void change();

    Database &m_db;
    Prompter &m_prompter;
    std::unique_ptr<team> m_team;
    std::unique_ptr<Swimmer> m_swimmer;
    QListWidget *m_teams = nullptr;
    QPushButton *m_change = nullptr;
};
