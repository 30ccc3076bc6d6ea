#pragma once

#include <QDialog>

#include <memory>

class Database;
class Events;
class Prompter;
class QListWidget;

// "Change Events Prelims vs Timed Finals": F (prelims and finals) or T (timed final), in
// either case, typed on the selected event of the list switches it and retypes its first
// swims (race type 1 or 2) to match, in one transaction; any other key changes nothing.
// Finals, swim-offs and semifinals are never touched. Errors are shown through the prompter.
class EditPtoTF : public QDialog
{
    Q_OBJECT
public:
    // The database and the prompter must outlive the dialog.
    EditPtoTF(Database &db, Prompter &prompter, QWidget *parent = nullptr);
    ~EditPtoTF() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill();
    QString entryText(bool final);
    void change(bool final);

    Database &m_db;
    Prompter &m_prompter;
    std::unique_ptr<Events> m_events;
    QListWidget *m_evlist;
};
