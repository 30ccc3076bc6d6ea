#pragma once

#include <QDialog>

class BoundTableModel;
class Database;
class MainWindowHost;
class Prompter;
class QTableView;

// "Edit splits": the split times of the result in the selected lane of the heat the Results
// tab shows, in a grid bound to its Splits rows in sequence order. A typed time is taken as
// the results grid takes one and written at once; "Add split" appends a split numbered after
// the last with time 0, "Clear splits" deletes them all. With no swim in the lane (result key
// 0) the grid is empty and both buttons do nothing, so no split is made that belongs to no
// swim.
//
// Split times the heats in memory hold for that lane (from the timing window) replace these
// rows when the heats are saved.
class EditSplits : public QDialog
{
    Q_OBJECT
public:
    // lane is the selected lane of the shown heat (1-based). The database, window and
    // prompter must outlive the dialog; database errors are shown through the prompter.
    EditSplits(Database &db, MainWindowHost &window, int lane, Prompter &prompter,
        QWidget *parent = nullptr);
    ~EditSplits() override;

    int resultKey() const { return m_resultKey; }

    void addSplit();
    void clearSplits();

private:
    void guarded(const std::function<void()> &body);

    Database &m_db;
    Prompter &m_prompter;
    int m_resultKey = 0;
    BoundTableModel *m_model = nullptr;
    QTableView *m_splitGrid = nullptr;
};
