#pragma once

#include "foundation/times.h"
#include "meet/Meet.h"
#include "platform/serial/SerialPort.h"
#include "timing/TimingSys.h"

#include <QWidget>

#include <array>
#include <memory>

class Database;
class QAction;
class Prompter;
class QAbstractSpinBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class TimingHost;

// "Timing System": takes a race from the console into the heat on the main window's results
// tab through the host. Holds the driver it is given and the two serial controls (System 1
// and System 2) it lends to it; the ports outlive the driver.
//
// A race read belongs to the event and heat it was read for: the ones Get Race asked for, or
// the numbers the console gave a race stepped to. "<< Save this race" is offered only while
// such a race is held for the event, round and heat the results tab shows (setEventHeat) and no
// driver call is under way; when the tab shows another heat, the status line names both. A race
// the round judge cannot tell to be of the round shown (nor of another) is the operator's to
// take: Get Race asks whether to take it, and after a step Save asks before it saves.
//
// A console wait runs inside a driver call; closing the window meanwhile ends the wait as "no
// reply" and the window closes when the call has returned. A press that would ask the console
// meanwhile (Get Race, the arrows, "T", "Get by race #", the sessions, the download) is not run,
// and the status line says the console is busy until the call has returned. "Close" hides the
// window, closes its ports and emits `closed`; the owner deletes it (never from inside a driver
// call). A driver that uses no port (Omega, IST) is lent none, and no port is opened for it.
class TimingSystem : public QWidget
{
    Q_OBJECT
public:
    TimingSystem(Prompter &prompter, TimingHost &host, QWidget *parent = nullptr);
    ~TimingSystem() override;

    // The status line of a press refused while a driver call waits for its console.
    static QString busyMessage();
    // The lane list's line for a lane the race held says nothing of: a save leaves the heat's
    // time there.
    static QString keptText();

    void setDB(Database &db);
    // Takes the driver (none: nothing to press).
    void setTimer(std::unique_ptr<TimingSys> driver);
    void setTimerPort(const QString &port);
    // `round` names the tab's view of the event (its prelims, finals ...): a race read in one
    // view is no race of the heat of the same number in another.
    void setEventHeat(int event, int heat, int heatCount, const QString &round = {});
    // The results tab renumbered the heats of an event from `fromHeat` on (a heat inserted,
    // deleted or split): a race read for one of them is offered no more, since its number now
    // stands for other swimmers; its times leave the list and the status line says why.
    void heatsRenumbered(int event, int fromHeat);
    void loadList();
    void setStatus(const QString &text);

    TimingSys *timer() const { return m_driver.get(); }
    SerialPort &systemPort(int system) { return *m_ports[system == 2 ? 1 : 0]; }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    class CallGuard;
    void load();
    void chooseSystem(int system);
    void choosePort(int system, int index);
    void getRace();
    void getByNumber();
    void getThisRace();
    void stepRace(bool next);
    void nextSession();
    void prevSession();
    void saveRace();
    void downloadEvents();
    void closeWindow();
    void findRace(int event, int heat);
    // The round judge of the races of that event and heat, for the round named (a view of the
    // results tab); a database that cannot be read judges none to be the round's.
    RoundJudge roundJudge(int event, int heat, const QString &round) const;
    // After a step to another race (by number, next, previous, "T"): the race held is the one
    // the console's numbers name, and of the view it is held for only where the round judge
    // says so, as for Get Race. One the judge cannot tell to be of the view is the operator's to
    // take: Save asks first.
    void noteRaceStepped();
    // Asks whether the race of that event and heat, which the round judge cannot tell to be of
    // the round (why, in its words), is taken; `ending` is the question's last line.
    bool askToTake(int event, int heat, const QString &why, const std::optional<ConsoleRace> &race,
        const QString &ending);
    // A race is held for the event and heat the results tab shows.
    bool holdsShownRace() const;
    // A driver call is under way (its console is awaited): the status line says the console is
    // busy, and the press that would ask it again is not run.
    bool refusedAsBusy();
    void updateButtons();

    Prompter &m_prompter;
    TimingHost &m_host;
    std::array<std::unique_ptr<SerialPort>, 2> m_ports;
    std::unique_ptr<TimingSys> m_driver; // after the ports: it goes first
    Database *m_db = nullptr;
    Meet m_meet;
    times m_times;
    int m_laneCount = 8;
    int m_event = 0;
    int m_heat = 0;
    int m_heatCount = 0;
    QString m_round;
    // The event, round and heat the race held was read for; none until a read.
    bool m_raceRead = false;
    int m_raceEvent = 0;
    int m_raceHeat = 0;
    QString m_raceRound;
    // The race held, reached by a step, is not of m_raceRound by the round judge: why, in the
    // judge's words.
    bool m_raceOfOtherRound = false;
    QString m_raceOtherWhy;
    // The race held, reached by a step, cannot be told to be of m_raceRound by the round judge
    // (a round seeded before the program kept when, a race without a date ...): why, in the
    // judge's words. Save asks before it takes it; empty once taken.
    QString m_raceUntoldWhy;
    // The status text last shown for a race held of another heat, cleared when that changes.
    QString m_elsewhereText;
    bool m_loaded = false;
    int m_callDepth = 0;
    bool m_closePending = false;

    QLabel *m_status;
    QListWidget *m_lsTimes;
    QLabel *m_lbDateTime;
    QLineEdit *m_txEvent;
    QLineEdit *m_txHeat;
    QLineEdit *m_txRaceNum;
    QAbstractSpinBox *m_upDown;
    QPushButton *m_thisRace;
    QPushButton *m_btRacenum;
    QPushButton *m_saveRace;
    QPushButton *m_btPrev;
    QPushButton *m_btNext;
    QPushButton *m_getRace;
    QGroupBox *m_portFrame;
    std::array<QRadioButton *, 2> m_timeSys;
    std::array<QComboBox *, 2> m_sysComm;
    QAction *m_download;
};
