#pragma once

#include "meet/Events.h"
#include "meet/Sessions.h"

#include <QDialog>

class Database;
class Prompter;
class QListWidget;
class ScratchGrid;

// "Scratch by event": a session, then one of its events, lists the event's first swims that
// have a seed time, unscratched first, each part by seed time. A click in the "Scr" column
// flips that swim's Scratch flag and writes it at once; nothing else is changed.
class EventScratch : public QDialog
{
    Q_OBJECT
public:
    EventScratch(Database &db, Prompter &prompter, QWidget *parent = nullptr);
    ~EventScratch() override;

    ScratchGrid &grid() const { return *m_grid; }

private:
    void sessionChosen();
    void eventChosen();

    Database &m_db;
    Prompter &m_prompter;
    Events m_events;
    Sessions m_sessions;
    QListWidget *m_lsSessions = nullptr;
    QListWidget *m_lsEvents = nullptr;
    ScratchGrid *m_grid = nullptr;
};
