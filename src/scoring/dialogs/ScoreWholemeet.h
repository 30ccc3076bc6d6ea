#pragma once

#include "foundation/AgeGroup.h"
#include "scoring/ScoreKid.h"
#include "scoring/ScoreTotals.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <memory>

class Database;
class Prompter;
class QCheckBox;
class QListWidget;
class QRadioButton;
class Scoring;
class clsPrinters;

// "Score Meet": team totals (girls', boys' and combined events) and individual totals
// (women, men) of the points placing stored in the entries, for one age group or all ages and
// up to a chosen event or over all events; listed, printed or written as a web page. Its menu
// "Rescoring" places and scores every event of the meet again.
//
// The event-key limit: the last event key with "Score all events" ticked, the chosen event's
// key otherwise, and the last event key again when no event is chosen. Screen, paper and the
// pages count the same swims (ScoreTotals).
//
// Modeless: `meetOpen` tells whether the meet it was opened for is still the open one; every
// command asks it first and the window closes itself when the meet has gone.
class ScoreWholemeet : public QDialog
{
    Q_OBJECT
public:
    // The database, printer and prompter must outlive the window while meetOpen says true.
    ScoreWholemeet(Database &db, clsPrinters &printer, Prompter &prompter,
        std::function<bool()> meetOpen = {}, QWidget *parent = nullptr);
    ~ScoreWholemeet() override;

    // What listing, printing and writing the web page do first, every time: the meet placed at
    // its settings, as every command of the main window is (MeetContext::placeAtMeetType), so
    // that the window left open shows the points of the settings as they are then. A failure it
    // throws stops the command and is shown. Unset, nothing is done first.
    void placeFirst(std::function<void()> place) { m_placeFirst = std::move(place); }

    // "#RRGGBB" of a Windows colour number.
    static QString HexCol(qint64 colour);
    // The score lines of team totals for a sex code under the window's selections.
    QList<ScoreKid> ScoreTeamSex(const QString &sex);

    void scoreit();
    void printit();
    void webPage();
    void rescoreMeet();

private:
    bool checkAges();
    bool meetStillOpen();
    void takeLimit();
    ScoreTotals::Filter filter() const;
    QList<ScoreKid> ScoreIndivSex(const QString &sex, bool addHeading);
    void listIndivScores();
    void listTeamScores();
    void printIndivScores();
    void printTeamScores();
    void fillEvents();
    int lastEventKey();
    QString limitNumber(); // the printed number of the event at the limit, as stored
    template<class Body>
    void guarded(Body body);

    Database &m_db;
    clsPrinters &m_printer;
    Prompter &m_prompter;
    std::function<bool()> m_meetOpen;
    std::function<void()> m_placeFirst;
    ScoreTotals m_totals;
    std::unique_ptr<Scoring> m_scoring;
    QList<AgeGroup> m_ages;
    int m_limit = 0;

    QRadioButton *m_opIndiv;
    QRadioButton *m_opTeams;
    QCheckBox *m_ckAllages;
    QCheckBox *m_ckAllevents;
    QListWidget *m_lsAges;
    QListWidget *m_lsSessions;
    QListWidget *m_lsEvents;
    QListWidget *m_lsScores;
};
