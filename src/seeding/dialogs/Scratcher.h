#pragma once

#include "meet/Sessions.h"

#include <QDialog>

#include <functional>

class Database;
class Prompter;
class QCheckBox;
class QListWidget;
class QRadioButton;
class ScratchGrid;

// "Scratch swimmers by team": a session, a club, a sex and individual swimmers or relay teams
// list the club's swimmers with swims in the session; a swimmer lists its first swims in the
// session's events, each with its Scratch flag, which a click in "Scr" flips and writes at
// once. "Scratch all in this session" sets or clears the flag of every swim listed, in one
// transaction, and keeps its state when another swimmer is chosen.
//
// Choosing a club, "Individual" or "Relay" empties the grid, so that "Scratch all" never
// reaches the swims of a swimmer no longer chosen; "F", "M" and "Both" leave it.
class Scratcher : public QDialog
{
    Q_OBJECT
public:
    Scratcher(Database &db, Prompter &prompter, QWidget *parent = nullptr);
    ~Scratcher() override;

    ScratchGrid &grid() const { return *m_grid; }

private:
    void sessionChosen();
    void clubOrKindChosen();
    void fillKids();
    void swimmerChosen();
    void scratchAll();
    QString sexLetter() const;
    void guarded(const std::function<void()> &body);

    Database &m_db;
    Prompter &m_prompter;
    Sessions m_sessions;
    int m_sessionKey = 0;
    QListWidget *m_lsSessions = nullptr;
    QListWidget *m_lsTeams = nullptr;
    QListWidget *m_lsKids = nullptr;
    QRadioButton *m_opF = nullptr;
    QRadioButton *m_opM = nullptr;
    QRadioButton *m_both = nullptr;
    QRadioButton *m_opIndiv = nullptr;
    QRadioButton *m_opRelay = nullptr;
    QCheckBox *m_scratchAll = nullptr;
    ScratchGrid *m_grid = nullptr;
};
