#pragma once

#include <QDialog>

class BoundTableModel;
class Database;
class Prompter;
class QListWidget;
class QTableView;

// "Enter Final Heats and Score types": every event of table Events in table order with its
// number of final heats ("NiteHeats") and score plan ("ScoreType"), the only two columns that
// can be edited. An edit is written at once. A plan key must name an existing plan and a
// number of heats must be a whole number 0 or more; anything else is refused, the cell keeps
// its value and the prompter says why. "Default" gives every event its final heats from
// [Meet] FinalHeats (events with finals; 0 for the others) and plan 1, in one transaction.
class EditScoreClasses : public QDialog
{
    Q_OBJECT
public:
    // The database and the prompter must outlive the dialog.
    EditScoreClasses(Database &db, Prompter &prompter, QWidget *parent = nullptr);
    ~EditScoreClasses() override;

    BoundTableModel *model() const { return m_model; }

private:
    void setDefault();

    Database &m_db;
    Prompter &m_prompter;
    BoundTableModel *m_model;
    QTableView *m_evGrid;
    QListWidget *m_lsScNames;
};
