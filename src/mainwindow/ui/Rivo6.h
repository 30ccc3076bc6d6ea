#pragma once

#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MeetWorkspace.h"

#include <QHash>
#include <QMainWindow>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class CreateMeet;
class OmegaCapture;
class Forms;
class Prompter;
class QAction;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class ResultsTab;
class SwimmerGrid;
class SwimmerTimesView;
class QTabWidget;
class QTimer;
class QTableView;
class SerialPort;
class SetupData;
class StatusPanel;
class TextMeasure;

// The main window: the program's only entry. It owns the one open meet database (through
// its MeetWorkspace), fills the lists of its three tabs, shows the meet name and progress
// texts in its status bar, and carries the menus and the toolbar, which it builds from its
// command registry.
//
// Construction is the window's load: it reopens the meet recorded in the program-wide
// settings file. Every command catches the database layer's errors at its boundary and
// reports them through the prompter; each leaves the meet database committed or rolled back.
class Rivo6 : public QMainWindow, public MainWindowHost
{
    Q_OBJECT
public:
    // The prompter and the forms must outlive the window; every meet it opens gets both in
    // its context.
    Rivo6(Prompter &prompter, Forms &forms, QWidget *parent = nullptr);
    ~Rivo6() override;

    // Builds a new meet database named after fileName and makes it the open meet. With
    // readFile the meet is read from the meet file fileName; without it, it takes the values
    // of the new-meet dialog last closed with Save.
    void createMeetDatabase(bool readFile, const QString &fileName) override;
    void createMeetFromFile(const QString &fileName, const MeetStep &more) override;
    // Opens the meet database that belongs to the given file (its folder and its name with
    // the ".sqlite" extension) as the open meet and records it as the meet to reopen at the
    // next start. Does nothing when no such database exists. Errors pass to the caller.
    void openMeetDatabase(const QString &file) override;
    void fillEventLists() override;
    void fillTeamList() override;
    // The status bar holds the open meet's name ("Meet Name", set by the window alone) and
    // one message ("status"). A text for either panel of the callers is that message: it
    // replaces the one before, whatever panel that was given to, so nothing said long ago
    // stays beside what was said last. Opening or creating a meet clears it.
    void setStatus1(const QString &text) override;
    void setStatus2(const QString &text) override;
    void meetNameChanged() override;
    // The lane markers and the Results tab's grid rows follow the open meet's lane counts.
    void laneCountChanged() override;
    QWidget *dialogParent() override { return this; }
    // The Swimmers tab's pending row, written (settleSwimmerGrid) before every command over the
    // meet.
    bool writeTypedInput() override;
    // (Re)starts Timer1 at 5000 ms, on which the capture of the Omega console ticks; a capture
    // running for another meet first hands what it heard to that meet's race file.
    void TurnOnOmega() override;
    // Hands what the capture heard to the race file, then stops Timer1 and lets go of Com and
    // the capture's files.
    void stopOmega() override;
    // Closes the timing window, whose driver and ports belong to the system before.
    void timingSystemChanged() override;
    // The Results tab's heats (ResultsTab, RaceResults).
    RaceResults *GetRace() override;
    int getHeat() override;
    int getLane() override;
    float getTime(int lane) override;
    float getBackup(int lane) override;
    int getResultKey(int lane) override;
    void saveNewTime(int lane, float time, float backup) override;
    void refreshGrid() override;
    bool saveResults() override;
    ResultsTab &resultsTab() { return *m_resultsTab; }

    MeetWorkspace &workspace() { return m_workspace; }
    // Club names in the order of the club list.
    const QStringList &clubNames() const { return m_clubNames; }
    // The event the Events tab chose last, on which the Results tab's commands work too; 0
    // before any.
    int currentEventKey() const override { return m_eventKey; }
    // Every menu, entry and toolbar button of the window, with the commands attached.
    const CommandRegistry &commands() const { return m_commands; }

    // What ends the program for the Exit command; QCoreApplication::exit unless replaced.
    void setExitHandler(std::function<void()> handler) { m_exitHandler = std::move(handler); }
    // What opens a page for openUrl ("Show help in browser"), true when a browser was started;
    // QDesktopServices::openUrl unless replaced.
    void setUrlOpener(std::function<bool(const QUrl &)> opener) { m_urlOpener = std::move(opener); }
    bool openUrl(const QUrl &url) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    Forms *printerForms() override;

private:
    // Declares the menu tree and attaches the commands of the window and the subsystems.
    void registerCommands();
    void buildMenus();
    void buildToolbar();
    void buildTabs();
    void load();
    void showLaneMarkers();
    // createMeetDatabase, with a step run on the new meet right after its file is read.
    void buildMeet(bool readFile, const QString &fileName, const MeetStep &more);
    void clearLists();
    // The meet-name panel, with the message cleared (or, with keepMessage, left as it is).
    void showMeetName(const QString &name, bool keepMessage = false);
    // Hands the settings and folder of the meet just opened to what the window keeps across
    // meets: the printer wrapper, and the Omega capture, which runs while the meet open is
    // timed by Omega (started afresh on its folder, whatever the meet before stopped) and is
    // stopped otherwise.
    void takeMeetSettings();
    void onSessionChosen();
    void onResultSessionChosen();
    // Fills eventList with the events of the session selected in sessions.
    void listSessionEvents(QListWidget *sessions, QListWidget *eventList);
    void onTabChanged(int index);
    // Events tab: an event, a view (SwimEvent mode 0-4) of its swimmers.
    void onEventChosen();
    void onEventViewChosen(int view);
    // Swimmers tab: a club (or its sex or relay option), a swimmer (or the times shown), the
    // editing switch.
    void onTeamChosen();
    void onTeamkidChosen();
    void onEditClicked();
    // Writes the times typed on the Swimmers tab, an edit still open included, placing their
    // rounds again. False when some could not be written (the user is told; they stay typed).
    bool writeSwimmerGrid();
    // Before a command over the meet, before the meet closes or the program ends: writes them,
    // or where that fails asks whether to go on without them. False to stay.
    bool settleSwimmerGrid();
    // The action of a menu (its menuAction) or menu entry, by objectName.
    QAction *commandAction(const char *name) const;
    // Menu commands.
    void openCommand();
    void createCommand();
    void createDataCommand();
    void exitCommand();
    // Runs a command body and shows a database error it raises instead of passing it on.
    void guarded(const std::function<void()> &body);
    // One tick of Timer1: the Omega capture reads Com; a capture that stopped stops Timer1 and
    // closes Com.
    void pollOmegaPort();

    Prompter &m_prompter;
    // Before the workspace: its SwimEvent cursors hold the measure.
    std::unique_ptr<TextMeasure> m_measure;
    MeetWorkspace m_workspace;
    std::unique_ptr<SetupData> m_setup;
    std::unique_ptr<CreateMeet> m_createMeet;
    QStringList m_clubNames;
    std::function<void()> m_exitHandler;
    std::function<bool(const QUrl &)> m_urlOpener;
    CommandRegistry m_commands;
    CommandEnvironment m_commandEnv;
    QHash<QString, QAction *> m_actions;

    QTabWidget *m_tabs = nullptr;
    QListWidget *m_lsEvents = nullptr;
    QListWidget *m_lsSessions = nullptr;
    QListWidget *m_lsSwimmers = nullptr;
    QListWidget *m_lsTeams = nullptr;
    QListWidget *m_lsTeamkids = nullptr;
    QListWidget *m_rsSessions = nullptr;
    QListWidget *m_lsResEvents = nullptr;
    SwimmerTimesView *m_evtGrid = nullptr;
    SwimmerGrid *m_swimmerGrid = nullptr;
    // Set when the grid leaving a row could not write it (its failure already shown).
    bool m_leftRowFailed = false;
    QRadioButton *m_opEventView[5] = {};
    QRadioButton *m_opSex[3] = {};
    QRadioButton *m_opTimes[3] = {};
    QPushButton *m_edit = nullptr;
    int m_eventView = 0;
    int m_eventKey = 0;
    ResultsTab *m_resultsTab = nullptr;
    StatusPanel *m_panel1 = nullptr;
    StatusPanel *m_panel2 = nullptr;
    // The Omega capture's timer ("Timer1"); stopped until TurnOnOmega. The capture that
    // ticks on it belongs to the timing consoles.
    QTimer *m_timer1 = nullptr;
    // The window's own serial control ("Com") and the capture that reads it.
    SerialPort *m_com = nullptr;
    std::unique_ptr<OmegaCapture> m_omega;
};
