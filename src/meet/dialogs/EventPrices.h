#pragma once

#include <QDialog>

class BoundTableModel;
class Database;
class Prompter;
class QLineEdit;
class QTableView;

// "Set event prices": every event whose stroke is in table Strokes, with its price. A price
// typed into the grid is stored at once; "Set default prices" gives every listed event the
// individual or the relay default of the boxes (which start from the meet settings and are
// never written back) in one transaction. Errors are shown through the prompter.
class EventPrices : public QDialog
{
    Q_OBJECT
public:
    // The database and the prompter must outlive the dialog.
    EventPrices(Database &db, Prompter &prompter, QWidget *parent = nullptr);
    ~EventPrices() override;

    BoundTableModel *model() const { return m_model; }

private:
    void setDefaults();

    Database &m_db;
    Prompter &m_prompter;
    BoundTableModel *m_model;
    QTableView *m_evGrid;
    QLineEdit *m_txIndiv;
    QLineEdit *m_txRelay;
};
