#pragma once

#include "meet/Events.h"
#include "meet/Sessions.h"

#include <QDialog>

#include <memory>

class BoundTableModel;
class Database;
class Prompter;
class QListWidget;
class QListWidgetItem;
class QTableView;

// "Edit meet records": pick a session and one of its events; the event's records, one per
// record name, show in timeGrid, where the holder and the time are typed and stored at once.
// Choosing an event gives it a record row (empty holder, time 0) for every record name it
// has none for, so the grid always offers every name. A time is typed as a swim time
// ("1:05.32" or the packed "105.32") and shown as the program writes times (a diving record
// as points with two decimals); a text the swim-time parser refuses is not stored. Errors are
// shown through the prompter.
class EditRecords : public QDialog
{
    Q_OBJECT
public:
    // The database and the prompter must outlive the dialog.
    EditRecords(Database &db, Prompter &prompter, QWidget *parent = nullptr);
    ~EditRecords() override;

    BoundTableModel *timeModel() const { return m_timeModel; }

private:
    void sessionChosen(QListWidgetItem *item);
    void eventChosen();
    template<class F>
    void guarded(F &&work);

    Database &m_db;
    Prompter &m_prompter;
    // The stroke of the event whose records the grid shows.
    std::shared_ptr<int> m_strokeKey = std::make_shared<int>(0);
    Sessions m_sessions;
    Events m_events;
    QListWidget *m_lsSessions;
    QListWidget *m_lsEvents;
    BoundTableModel *m_nameModel;
    BoundTableModel *m_timeModel;
    QTableView *m_namegrid;
    QTableView *m_timeGrid;
};
