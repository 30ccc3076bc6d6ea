#pragma once

#include "mainwindow/RaceResults.h"
#include "timing/TimingHost.h"

#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QWidget>

#include <functional>

class Forms;
class MeetWorkspace;
class Prompter;
class QAction;
class QListWidget;
class QPushButton;
class QRadioButton;
class ResultGrid;
class TimingSystem;

// The Results tab of the main window: the session and event lists, the grid over the heat
// model (RaceResults), the heat label and arrows, the view options, the lane markers, and the
// buttons "Timing System...", "Reset" and "Save times...". It is also the timing window's host
// and serves the window's operations on the heats (getHeat, getLane, refreshGrid ...).
//
// While the heats in memory hold changes not saved (a typed time, a toggled flag, a moved lane
// marker, a console time) the event lists are disabled; "Save times..." and "Reset" enable
// them. Every handler catches database errors and shows them through the prompter; a failed
// save writes nothing, and nothing is then printed or scored.
class ResultsTab : public QWidget, public TimingHost
{
    Q_OBJECT
public:
    // The answers of the copies dialog.
    struct Copies
    {
        bool cancelled = true;
        int copies = 1;
        bool splits = false;
        bool byAge = false;
    };
    // What a save or a print hands on to: the copies dialog, and the scoring's placing and
    // printouts. The tab uses the copies dialog and the open meet's Scoring unless replaced.
    struct Outputs
    {
        std::function<Copies()> askCopies;
        std::function<void(int eventKey, bool score)> doScoring;
        // Places one round of the event and stores its places (Scoring::placeRound).
        std::function<void(int eventKey, int raceType)> placeRound;
        std::function<void(int eventKey, int copies, bool splits, bool byAge)> printPrelims;
        std::function<void(int eventKey, int copies, bool splits)> printFinals;
        std::function<void(int eventKey, int copies)> printSwimoff;
        std::function<void(int eventKey, int copies, bool splits)> printSemis;
    };

    // eventKey is the window's current event key, shared with the Events tab; swimoff the
    // Results menu's "Swimoff" entry, whose check mark selects the swim-off view. The
    // workspace, prompter, forms and action must outlive the tab.
    ResultsTab(MeetWorkspace &workspace, Prompter &prompter, Forms &forms, int &eventKey,
        QAction *swimoff, QWidget *parent = nullptr);
    ~ResultsTab() override;

    void setOutputs(Outputs outputs);

    QListWidget *sessionList() const { return m_rsSessions; }
    QListWidget *eventList() const { return m_lsResEvents; }
    // Shows the markers of lanes 1 .. lanes.
    void showLaneMarkers(int lanes);
    // A meet was opened or created (or closed): the heats start empty on its database, in
    // the Prelims/TF view with its lanes.
    void meetChanged();
    // The open meet's lane counts may have changed: the grid shows its TotalLanes rows.
    void lanesChanged();
    // The open meet's events were edited: the heading of the event shown is read again.
    void eventsChanged();

    RaceResults &race() { return m_race; }
    int currentHeat() const { return m_race.currentHeat(); }
    // The SwimEvent mode the relay names dialog works on: 1 first swims, 3 finals, 6 semis.
    int relayNamesMode() const { return m_relayMode; }
    bool timingFlag() const { return m_timingFlag; }
    bool eventListsLocked() const;

    // The handlers, callable by the menu commands and by tests.
    void loadEvent();
    void showNextHeat();
    void showPreviousHeat();
    // Writes the heats in memory by the one save rule; false when not complete.
    bool saveEvent();
    // saveEvent, then the event lists are enabled again (for the dialogs that save and reload).
    bool saveResults();
    // "Save times...": saves, then asks for copies and prints the round shown (the semifinals
    // too, which are never scored); a cancelled print places and scores prelims and finals.
    // A view in which the event has no swims saves, places and prints nothing, and says so.
    void saveTimes();
    // When the heats in memory hold changes not saved, asks "The times typed for event N,
    // heat H are not saved. Save them now?": Yes saves as "Save times..." does without
    // printing (then places and scores), No discards them, Cancel goes back. True when the
    // caller may go on (nothing unsaved, saved, or discarded); false on Cancel or a failed save.
    bool settleUnsavedTimes();
    void reset();
    void printEventResults();
    void printLabelsForHeat();
    void insertHeat();
    void deleteHeat();
    void splitHeat();
    void openTimingSystem();
    // The exchange of a lane marker dropped: the swims of the dragged lane (1-based) and of
    // the marker's lane (marker index + 1) of the current heat change places.
    void dropLane(int draggedLane, int marker);
    int getLane() const;
    // The lane of the grid's current row (row + 1); 0 with no current row.
    int selectedLane() const;
    // A corrected time on a lane of the current heat that holds a swim: an unsaved change,
    // shown at once. Other lanes are left alone.
    void saveNewTime(int lane, float time, float backup);
    // A modeless dialog working on the open meet: closed when another meet is opened or
    // created, so it never outlives the database it holds.
    void keepWhileMeetOpen(QWidget *dialog);
    // The "Swimoff" check mark was switched: in swim-off mode the View frame hides and the
    // event's swim-off rows load; leaving it runs the Prelims/TF (else the Finals) view again.
    // Times not saved are asked about first, as a View option asks; a Cancel sets the mark back.
    void swimoffModeChanged();
    // The View options "Finals" and "Semifinals".
    bool finalsView() const;
    bool semisView() const;
    // A command changed the heats in memory (lanes moved): the grid shows them and the event
    // lists wait for a save or reset.
    void heatsChanged();
    // The buttons the window attaches its dialogs to.
    QPushButton *correctButton() const { return m_correct; }
    QPushButton *relNamesButton() const { return m_relNames; }
    // The chosen event loaded again, on its first heat that holds swimmers.
    void refreshGrid();

    // TimingHost
    void saveTime(int lane, float time, float backup, const QList<float> &splits) override;
    void refreshResults() override;
    std::optional<QList<int>> swimmerLanes(int event, int heat, const QString &round) override;

signals:
    // A text the grid put on the status bar no longer applies: the tab shows another heat,
    // view, event or meet than the one it was said of. The window clears it if it still shows.
    void statusOutdated(const QString &text);

private:
    void build();
    // After the heat, view, event or meet shown may have changed (or the heats were renumbered):
    // what the grid said of the heat shown before is outdated.
    void followShownHeat(bool renumbered = false);
    // Loads the event shown in the view chosen, on the heat given; on heat 0, the first heat
    // that holds swimmers.
    void load(int heat);
    // The event the tab shows: the one chosen in its list or, while none is chosen (a command
    // refilled the lists), the one it loaded last; 0 for none.
    int shownEvent() const;
    RaceResults::Round round() const;
    // The view shown, as the timing window names it.
    QString roundName() const;
    void lockEventLists();
    // Saves the heats in memory; with print it asks for copies and prints the event, else (or
    // when the copies are cancelled) it places and scores it.
    void saveAndPlace(bool print);
    void unlockEventLists();
    void showHeatLabel();
    void syncTimingWindow();
    // A View option clicked: 1 Prelims/TF, 3 Finals, 6 Semifinals. Times not saved are asked
    // about first (settleUnsavedTimes), in the view they were typed in; a Cancel stays there.
    void setView(int view);
    // The relay names mode of the View option checked.
    int shownViewMode() const;
    void guarded(const std::function<void()> &body);
    Outputs defaultOutputs();

    MeetWorkspace &m_workspace;
    Prompter &m_prompter;
    Forms &m_forms;
    // The window's current event, which the Events tab sets too when an event is picked there.
    int &m_eventKey;
    // The event load() showed last on the open meet; 0 for none. The heats held are its: what
    // the tab does with them (saving, placing, printing, the timing window) names this event,
    // whatever the Events tab picked since.
    int m_loadedEvent = 0;
    // The heat shown when the first change not saved was made.
    int m_changedHeat = 0;
    QAction *m_swimoff;
    RaceResults m_race;
    ResultGrid *m_model = nullptr;
    Outputs m_outputs;
    int m_relayMode = 1;
    // The View option the user chose last (1, 3 or 6); an event without finals is shown in
    // Prelims/TF whatever it is.
    int m_chosenView = 1;
    // The View option of the heats load() read last.
    QRadioButton *m_loadedView = nullptr;
    bool m_timingFlag = false;
    QPointer<TimingSystem> m_timing;
    // What the grid said last on the status bar, and of which event, view and heat.
    struct GridSaid
    {
        QString text;
        int event = 0;
        QString round;
        int heat = 0;
    } m_gridSaid;
    QList<QPointer<QWidget>> m_meetDialogs;

    QListWidget *m_rsSessions = nullptr;
    QListWidget *m_lsResEvents = nullptr;
    QLabel *m_lbStrokeName = nullptr;
    QTableView *m_resultGrid = nullptr;
    QLabel *m_lbHeat = nullptr;
    QRadioButton *m_opPrelims = nullptr;
    QRadioButton *m_opFinals = nullptr;
    QRadioButton *m_opSemis = nullptr;
    QPushButton *m_relNames = nullptr;
    QWidget *m_view = nullptr;
    QPushButton *m_correct = nullptr;
    QLabel *m_lbSwimoff = nullptr;
    QLabel *m_laneImages[10] = {};
};
