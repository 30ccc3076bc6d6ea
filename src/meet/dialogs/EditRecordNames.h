#pragma once

#include <QDialog>

class BoundTableModel;
class Database;
class Prompter;
class QTableView;

// "Edit record names": the names of the meet's records (table RecordNames) in one grid. A
// name typed over another is stored at once; a name typed into the empty last row is added
// as a new record name. Names are not deleted here: the records of every event refer to
// them. Errors are shown through the prompter.
class EditRecordNames : public QDialog
{
    Q_OBJECT
public:
    // The database and the prompter must outlive the dialog.
    EditRecordNames(Database &db, Prompter &prompter, QWidget *parent = nullptr);
    ~EditRecordNames() override;

    BoundTableModel *model() const { return m_model; }

private:
    BoundTableModel *m_model;
    QTableView *m_ngrid;
};
