#pragma once

#include "mainwindow/MeetWorkspace.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

class CreateMeet;
class Forms;
class Prompter;
class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QTabWidget;
class QTableView;
class QToolButton;
class SetupData;
class TextMeasure;

// The main window: the program's only entry. It owns the one open meet database (through
// its MeetWorkspace), fills the lists of its three tabs, shows the meet name and progress
// texts in its status bar, and carries the menus and the toolbar.
//
// Construction is the window's load: it reopens the meet recorded in the program-wide
// settings file. Every command catches the database layer's errors at its boundary and
// reports them through the prompter; each leaves the meet database committed or rolled back.
class Rivo6 : public QMainWindow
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
    void createMeetDatabase(bool readFile, const QString &fileName);
    // Opens the meet database that belongs to the given file (its folder and its name with
    // the ".sqlite" extension) as the open meet and records it as the meet to reopen at the
    // next start. Does nothing when no such database exists. Errors pass to the caller.
    void openMeetDatabase(const QString &file);
    void fillEventLists();
    void fillTeamList();
    void setStatus1(const QString &text);
    void setStatus2(const QString &text);

    MeetWorkspace &workspace() { return m_workspace; }
    // Club names in the order of the club list.
    const QStringList &clubNames() const { return m_clubNames; }

    // What ends the program for the Exit command; QCoreApplication::exit unless replaced.
    void setExitHandler(std::function<void()> handler) { m_exitHandler = std::move(handler); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildTabs();
    void load();
    void showLaneMarkers();
    void clearLists();
    void onSessionChosen();
    void onResultSessionChosen();
    // Fills eventList with the events of the session selected in sessions.
    void listSessionEvents(QListWidget *sessions, QListWidget *eventList);
    void onTabChanged(int index);
    // Menu commands.
    void openCommand();
    void createDataCommand();
    void exitCommand();
    // Runs a command body and shows a database error it raises instead of passing it on.
    void guarded(const std::function<void()> &body);

    Prompter &m_prompter;
    // Before the workspace: its SwimEvent cursors hold the measure.
    std::unique_ptr<TextMeasure> m_measure;
    MeetWorkspace m_workspace;
    std::unique_ptr<SetupData> m_setup;
    std::unique_ptr<CreateMeet> m_createMeet;
    QStringList m_clubNames;
    std::function<void()> m_exitHandler;

    QTabWidget *m_tabs = nullptr;
    QListWidget *m_lsEvents = nullptr;
    QListWidget *m_lsSessions = nullptr;
    QListWidget *m_lsSwimmers = nullptr;
    QListWidget *m_lsTeams = nullptr;
    QListWidget *m_lsTeamkids = nullptr;
    QListWidget *m_rsSessions = nullptr;
    QListWidget *m_lsResEvents = nullptr;
    QTableView *m_evtGrid = nullptr;
    QTableView *m_resultGrid = nullptr;
    QLabel *m_laneImages[10] = {};
    QLabel *m_panel1 = nullptr;
    QLabel *m_panel2 = nullptr;
    QMenu *m_resultsMenu = nullptr;
    QAction *m_prResults = nullptr;
    QAction *m_addSwimoff = nullptr;
    QAction *m_moveSwimmers = nullptr;
};
