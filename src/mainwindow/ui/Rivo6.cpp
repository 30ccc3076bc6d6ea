#include "mainwindow/ui/Rivo6.h"

#include "foundation/SetupData.h"
#include "foundation/racetype.h"
#include "mainwindow/MainMenuTree.h"
#include "mainwindow/ui/BackupCommands.h"
#include "mainwindow/ui/EntryCommands.h"
#include "mainwindow/ui/InterchangeCommands.h"
#include "mainwindow/ui/MaintenanceCommands.h"
#include "mainwindow/ui/MeetEventsCommands.h"
#include "mainwindow/ui/MeetSetupCommands.h"
#include "mainwindow/ui/PrintoutsCommands.h"
#include "mainwindow/ui/ReportsCommands.h"
#include "mainwindow/ui/ResultsCommands.h"
#include "mainwindow/ui/ResultsTab.h"
#include "mainwindow/ui/ScoringCommands.h"
#include "mainwindow/ui/SeedingCommands.h"
#include "mainwindow/ui/StatusPanel.h"
#include "mainwindow/ui/SwimmerGrid.h"
#include "meet/TextMeasure.h"
#include "meet/dialogs/CreateMeet.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompts/Prompter.h"
#include "platform/prompts/ShowFailures.h"
#include "platform/serial/SerialPort.h"
#include "timing/OmegaCapture.h"
#include "timing/dialogs/TimingSystem.h"
#include "timing/timerFactory.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

// The Swimmers tab's grid, which says whether a cell's editor is open: what is typed there is
// pending too, and is written before a command only by leaving the cell.
class SwimmerTimesView : public QTableView
{
public:
    using QTableView::QTableView;
    bool editorOpen() const { return state() == EditingState; }
};

namespace {
const QString windowCaption = QStringLiteral("QVR Poolwick 6.6");
constexpr int itemKeyRole = Qt::UserRole;

QListWidget *makeList(QWidget *parent, const char *name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    return list;
}

QListWidgetItem *addKeyed(QListWidget *list, const QString &text, int key)
{
    auto *item = new QListWidgetItem(text, list);
    item->setData(itemKeyRole, key);
    return item;
}

// Lists the events of the cursor from where it stands to its end: short heading, event key.
void addEvents(QListWidget *list, Events &events)
{
    while (!events.eof()) {
        addKeyed(list, events.getShortEventString(), events.eventkey());
        events.moveNext();
    }
}

// An option of a control array: objectName "name(index)".
QRadioButton *makeOption(QWidget *parent, const char *caption, const char *name, int index)
{
    auto *option = new QRadioButton(QString::fromLatin1(caption), parent);
    option->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index));
    return option;
}

} // namespace

Rivo6::Rivo6(Prompter &prompter, Forms &forms, QWidget *parent)
    : QMainWindow(parent)
    , m_prompter(prompter)
    , m_measure(std::make_unique<FontTextMeasure>())
    , m_workspace(prompter, forms)
    , m_setup(std::make_unique<SetupData>())
    , m_exitHandler([] { QCoreApplication::exit(0); })
    , m_urlOpener([](const QUrl &url) { return QDesktopServices::openUrl(url); })
    , m_commandEnv { prompter, m_workspace, *this }
{
    setObjectName(QStringLiteral("Rivo6"));
    setWindowTitle(windowCaption);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    m_workspace.setTextMeasure(m_measure.get());

    registerCommands();
    buildMenus();
    buildToolbar();
    buildTabs();

    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("sBar"));
    bar->setSizeGripEnabled(false);
    // The meet's name takes what it needs, up to a third of the bar; the message has the rest.
    m_panel1 = new StatusPanel(bar);
    m_panel1->setObjectName(QStringLiteral("Meet Name"));
    m_panel1->setMaximumWidth(300);
    m_panel2 = new StatusPanel(bar);
    m_panel2->setObjectName(QStringLiteral("status"));
    bar->addWidget(m_panel1);
    bar->addWidget(m_panel2, 1);
    setStatusBar(bar);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_com = new SerialPort(this);
    m_com->setObjectName(QStringLiteral("Com"));
    m_omega = std::make_unique<OmegaCapture>(prompter);
    connect(m_timer1, &QTimer::timeout, this, &Rivo6::pollOmegaPort);

    setFixedSize(880, 640);
    load();
}

Rivo6::~Rivo6()
{
    // The program ends: what the Omega capture heard reaches the race file.
    stopOmega();
}

// ---- Building the window ------------------------------------------------------------------

Forms *Rivo6::printerForms()
{
    return &m_workspace.forms();
}

void Rivo6::registerCommands()
{
    declareMainWindowCommands(m_commands);
    // The window's own commands. Each subsystem attaches the commands it implements with one
    // call of its registerXxxCommands(CommandRegistry &), in a file of its own beside this one.
    m_commands.attach(
        QStringLiteral("mnuCreate"), [this](CommandEnvironment &) { createCommand(); });
    m_commands.attach(QStringLiteral("mnuopen"), [this](CommandEnvironment &) { openCommand(); });
    m_commands.attach(
        QStringLiteral("mnuCreateData"), [this](CommandEnvironment &) { createDataCommand(); });
    m_commands.attach(QStringLiteral("mnuExit"), [this](CommandEnvironment &) { exitCommand(); });
    registerInterchangeCommands(m_commands);
    registerSeedingCommands(m_commands);
    registerReportsCommands(m_commands);
    registerMeetSetupCommands(m_commands);
    registerPrintoutsCommands(m_commands);
    registerMeetEventsCommands(m_commands);
    registerScoringCommands(m_commands);
    registerEntryCommands(m_commands);
    registerResultsCommands(m_commands, [this]() -> ResultsTab & { return *m_resultsTab; });
    registerMaintenanceCommands(m_commands);
    registerBackupCommands(m_commands);
}

void Rivo6::buildMenus()
{
    QMenuBar *bar = menuBar();
    QHash<QString, QMenu *> menus;
    for (const CommandRegistry::Command &command : m_commands.commands()) {
        if (command.kind == CommandRegistry::Kind::ToolButton)
            continue;
        QMenu *parent = menus.value(command.menu);
        if (command.kind == CommandRegistry::Kind::Separator) {
            parent->addSeparator();
            continue;
        }
        QAction *action = nullptr;
        if (command.kind == CommandRegistry::Kind::Menu) {
            QMenu *menu = parent ? parent->addMenu(command.caption) : bar->addMenu(command.caption);
            menu->setObjectName(command.name);
            menus.insert(command.name, menu);
            action = menu->menuAction();
        } else {
            action = parent->addAction(command.caption);
            action->setCheckable(command.checkable);
            if (!command.shortcut.isEmpty())
                action->setShortcut(QKeySequence(command.shortcut, QKeySequence::PortableText));
            const QString name = command.name;
            connect(action, &QAction::triggered, this,
                [this, name] { m_commands.run(name, m_commandEnv); });
        }
        action->setObjectName(command.name);
        action->setEnabled(m_commands.isEnabled(command));
        action->setVisible(!command.hidden && command.tab == CommandRegistry::Tab::Any);
        m_actions.insert(command.name, action);
    }
}

void Rivo6::buildToolbar()
{
    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setIconSize(QSize(24, 24));
    addToolBar(Qt::TopToolBarArea, toolbar);

    const QHash<QString, QStyle::StandardPixmap> icons {
        { QStringLiteral("open"), QStyle::SP_DialogOpenButton },
        { QStringLiteral("entries"), QStyle::SP_FileDialogDetailedView },
        { QStringLiteral("seed"), QStyle::SP_FileDialogListView },
        { QStringLiteral("web"), QStyle::SP_DriveNetIcon },
    };
    for (const CommandRegistry::Command &command : m_commands.commands()) {
        if (command.kind != CommandRegistry::Kind::ToolButton)
            continue;
        auto *button = new QToolButton(toolbar);
        button->setObjectName(command.name);
        if (icons.contains(command.icon))
            button->setIcon(style()->standardIcon(icons.value(command.icon)));
        button->setToolTip(command.caption);
        button->setEnabled(m_commands.isEnabled(command));
        toolbar->addWidget(button);
        const QString name = command.name;
        connect(button, &QToolButton::clicked, this,
            [this, name] { m_commands.run(name, m_commandEnv); });
    }
}

QAction *Rivo6::commandAction(const char *name) const
{
    return m_actions.value(QLatin1String(name));
}

void Rivo6::buildTabs()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));

    auto *eventsTab = new QWidget(m_tabs);
    m_lsSessions = makeList(eventsTab, "lsSessions");
    m_lsSessions->setToolTip(QStringLiteral("Select session to dsplay"));
    m_lsEvents = makeList(eventsTab, "lsEvents");
    m_lsSwimmers = makeList(eventsTab, "lsSwimmers");
    auto *viewFrame = new QGroupBox(QStringLiteral("Select event view"), eventsTab);
    auto *viewLayout = new QHBoxLayout(viewFrame);
    const char *const viewCaptions[]
        = { "Seed times", "Prelim/TF", "Prelim/TF seeding", "Finals", "Final seeding" };
    for (int i = 0; i < 5; ++i) {
        m_opEventView[i] = makeOption(viewFrame, viewCaptions[i], "opEventView", i);
        viewLayout->addWidget(m_opEventView[i]);
        connect(
            m_opEventView[i], &QRadioButton::clicked, this, [this, i] { onEventViewChosen(i); });
    }
    m_opEventView[0]->setChecked(true);
    auto *eventsLeft = new QVBoxLayout;
    eventsLeft->addWidget(m_lsSessions, 1);
    eventsLeft->addWidget(m_lsEvents, 3);
    auto *eventsRight = new QVBoxLayout;
    eventsRight->addWidget(viewFrame);
    eventsRight->addWidget(m_lsSwimmers, 1);
    auto *eventsLayout = new QHBoxLayout(eventsTab);
    eventsLayout->addLayout(eventsLeft, 2);
    eventsLayout->addLayout(eventsRight, 3);
    m_tabs->addTab(eventsTab, QStringLiteral("Events"));

    auto *swimmersTab = new QWidget(m_tabs);
    m_lsTeams = makeList(swimmersTab, "lsTeams");
    m_lsTeamkids = makeList(swimmersTab, "lsTeamkids");
    m_evtGrid = new SwimmerTimesView(swimmersTab);
    m_evtGrid->setObjectName(QStringLiteral("evtGrid"));
    m_swimmerGrid = new SwimmerGrid(
        m_prompter, [this]() -> MeetContext * { return m_workspace.context(); }, this);
    m_evtGrid->setModel(m_swimmerGrid);
    m_evtGrid->verticalHeader()->hide();
    m_evtGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_evtGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // An edited row is written when the grid leaves it.
    connect(m_evtGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &, const QModelIndex &previous) {
            if (previous.isValid() && !m_swimmerGrid->writeRow(previous.row()))
                m_leftRowFailed = true;
        });
    auto *sexFrame = new QGroupBox(QStringLiteral("Sex or Relay"), swimmersTab);
    auto *sexLayout = new QHBoxLayout(sexFrame);
    const char *const sexCaptions[] = { "F", "M", "Relay" };
    for (int i = 0; i < 3; ++i) {
        m_opSex[i] = makeOption(sexFrame, sexCaptions[i], "opSex", i);
        sexLayout->addWidget(m_opSex[i]);
        connect(m_opSex[i], &QRadioButton::clicked, this, &Rivo6::onTeamChosen);
    }
    m_opSex[0]->setChecked(true);
    auto *timesFrame = new QGroupBox(QStringLiteral("Show events having"), swimmersTab);
    auto *timesLayout = new QHBoxLayout(timesFrame);
    const char *const timesCaptions[] = { "Seed times", "Result times", "Finals times" };
    for (int i = 0; i < 3; ++i) {
        m_opTimes[i] = makeOption(timesFrame, timesCaptions[i], "opTimes", i);
        timesLayout->addWidget(m_opTimes[i]);
        connect(m_opTimes[i], &QRadioButton::clicked, this, &Rivo6::onTeamkidChosen);
    }
    m_opTimes[0]->setChecked(true);
    m_edit = new QPushButton(QStringLiteral("Edit"), swimmersTab);
    m_edit->setObjectName(QStringLiteral("Edit"));
    m_edit->setToolTip(QStringLiteral("Allow editing of results"));
    connect(m_edit, &QPushButton::clicked, this, &Rivo6::onEditClicked);
    auto *swimmersMiddle = new QVBoxLayout;
    swimmersMiddle->addWidget(sexFrame);
    swimmersMiddle->addWidget(m_lsTeamkids, 1);
    auto *gridTop = new QHBoxLayout;
    gridTop->addWidget(timesFrame, 1);
    gridTop->addWidget(m_edit);
    auto *swimmersRight = new QVBoxLayout;
    swimmersRight->addLayout(gridTop);
    swimmersRight->addWidget(m_evtGrid, 1);
    auto *swimmersLayout = new QHBoxLayout(swimmersTab);
    swimmersLayout->addWidget(m_lsTeams, 1);
    swimmersLayout->addLayout(swimmersMiddle, 2);
    swimmersLayout->addLayout(swimmersRight, 4);
    m_tabs->addTab(swimmersTab, QStringLiteral("Swimmers"));

    m_resultsTab = new ResultsTab(m_workspace, m_prompter, m_workspace.forms(), m_eventKey,
        commandAction("mnuSwimoff"), m_tabs);
    // Said of a heat no longer shown: gone, unless another message has taken its place.
    connect(m_resultsTab, &ResultsTab::statusOutdated, this, [this](const QString &text) {
        if (m_panel2->text() == text)
            m_panel2->setPanelText({});
    });
    connectResultsButtons(*m_resultsTab, *this, m_workspace, m_prompter);
    m_rsSessions = m_resultsTab->sessionList();
    m_lsResEvents = m_resultsTab->eventList();
    m_tabs->addTab(m_resultsTab, QStringLiteral("Results"));

    connect(m_lsSessions, &QListWidget::currentRowChanged, this, &Rivo6::onSessionChosen);
    connect(m_rsSessions, &QListWidget::currentRowChanged, this, &Rivo6::onResultSessionChosen);
    connect(m_lsEvents, &QListWidget::itemClicked, this, &Rivo6::onEventChosen);
    connect(m_lsTeams, &QListWidget::itemClicked, this, &Rivo6::onTeamChosen);
    connect(m_lsTeamkids, &QListWidget::itemClicked, this, &Rivo6::onTeamkidChosen);
    connect(m_tabs, &QTabWidget::currentChanged, this, &Rivo6::onTabChanged);
    setCentralWidget(m_tabs);
}

// ---- Start-up and shutdown ----------------------------------------------------------------

void Rivo6::load()
{
    commandAction("mnuAddSwimoff")->setVisible(false);
    commandAction("mnuResults")->setVisible(false);

    const QString dataPath = m_setup->getDataPath();
    if (!dataPath.isEmpty()) {
        // A meet that can no longer be opened (its folder or file gone, a damaged file)
        // leaves the window without a meet, or with its lists as far as they were filled;
        // the user opens or creates one. A meet open in another window says so on the status
        // bar, so the empty window does not look like a lost meet.
        try {
            openMeetDatabase(dataPath);
        } catch (const DbError &e) {
            if (e.code() == DbError::MeetInUse)
                setStatus1(e.message());
        } catch (const std::exception &) { }
    }
    showLaneMarkers();
    // Read from the settings of the meet just opened (whose opening has started it).
    if (!m_timer1->isActive() && SetupData().getTimingSystem() == QLatin1String("OMEGA"))
        TurnOnOmega();
}

void Rivo6::TurnOnOmega()
{
    m_omega->start(timerFactory::meetFolder(), m_com);
    m_timer1->setInterval(5000);
    m_timer1->start();
}

void Rivo6::pollOmegaPort()
{
    if (!m_omega->tick(*m_com)) {
        m_timer1->stop();
        m_com->close();
    }
}

void Rivo6::stopOmega()
{
    m_timer1->setInterval(10000);
    m_timer1->stop();
    // What the capture heard goes to the race file first; then the console that follows
    // (another system, or another meet's) opens the port and the meet's files at once.
    m_omega->stop(m_com);
    m_com->close();
}

void Rivo6::timingSystemChanged()
{
    if (auto *timing = findChild<TimingSystem *>())
        timing->close();
}

void Rivo6::showLaneMarkers()
{
    int lanes = m_setup->getLanes();
    if (lanes <= 0)
        lanes = 6;
    m_resultsTab->showLaneMarkers(lanes);
}

void Rivo6::laneCountChanged()
{
    showLaneMarkers();
    m_resultsTab->lanesChanged();
}

void Rivo6::closeEvent(QCloseEvent *event)
{
    const int answer = m_prompter.message(QStringLiteral("Do you want to exit from Poolwick 6.6 ?"),
        Prompter::YesNo, QStringLiteral("Exit selected"));
    // Times typed on the Results tab and not saved are never lost without a question.
    if (answer != Prompter::Yes || !m_resultsTab->settleUnsavedTimes() || !settleSwimmerGrid())
        event->ignore();
    else
        event->accept();
    // Every other window goes, whatever the answer.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window != this && window->isVisible())
            window->close();
    }
}

void Rivo6::exitCommand()
{
    if (!m_resultsTab->settleUnsavedTimes() || !settleSwimmerGrid())
        return;
    if (m_exitHandler)
        m_exitHandler();
}

bool Rivo6::openUrl(const QUrl &url)
{
    return m_urlOpener && m_urlOpener(url);
}

// ---- The meet database ----------------------------------------------------------------------

void Rivo6::openMeetDatabase(const QString &file)
{
    const QString path = MeetWorkspace::meetDatabasePath(file);
    if (!QFileInfo(path).isFile())
        return;
    // The grid's typed times belong to the meet open until now.
    if (!m_resultsTab->settleUnsavedTimes() || !settleSwimmerGrid())
        return;
    // What was said belonged to the meet before; what the opening says (the meet placed at its
    // type of places) stays to be read.
    m_panel2->setPanelText({});
    m_workspace.open(path);
    // The open meet is the one the next start reopens (the workspace has made its folder the
    // current folder).
    m_setup->setDataPath(path);
    takeMeetSettings();
    showMeetName(m_workspace.context()->meet.Meetname(), true);
    // The lane count is a setting of the meet just opened.
    showLaneMarkers();
    // Every list, not only the ones refilled below: an entry left from the meet before carries
    // a key that names another event, club or swimmer in this meet.
    clearLists();
    fillEventLists();
}

void Rivo6::createMeetDatabase(bool readFile, const QString &fileName)
{
    buildMeet(readFile, fileName, {});
}

void Rivo6::createMeetFromFile(const QString &fileName, const MeetStep &more)
{
    buildMeet(true, fileName, more);
}

void Rivo6::buildMeet(bool readFile, const QString &fileName, const MeetStep &more)
{
    if (readFile && fileName.isEmpty())
        return;
    if (readFile && !QFileInfo(fileName).isFile()) {
        m_prompter.message(
            QStringLiteral("Can't find Rivo6 file: ") + fileName + QStringLiteral(" to read in"));
        return;
    }
    if (!readFile && !m_createMeet)
        return;

    MeetWorkspace::MeetFiller fill;
    if (readFile) {
        const QString meetFile = QFileInfo(fileName).absoluteFilePath();
        fill = [this, meetFile, more](Meet &meet) {
            meet.setPrompter(&m_prompter);
            meet.readMeet(meetFile);
            if (more)
                more(meet);
        };
    } else {
        const CreateMeet &dialog = *m_createMeet;
        fill = [&dialog](Meet &meet) {
            meet.CreateMeet();
            meet.setMeetDate(dialog.getStartDate());
            meet.setEndDate(dialog.getEnddate());
            meet.setMeetname(dialog.getTitle());
            meet.setLocation(dialog.getLocation());
            meet.setCoursekey(dialog.getCourseKey());
            meet.setFINALS(dialog.getFinals());
            meet.setSanction(dialog.getSanction());
            meet.update();
        };
    }

    if (!m_resultsTab->settleUnsavedTimes() || !settleSwimmerGrid())
        return;
    const QString path = MeetWorkspace::meetDatabasePath(fileName);
    const QString previous = m_workspace.path();
    if (!m_workspace.createMeetDatabase(path, fill)) {
        // A refused or failed creation may still have closed the meet open before (when it
        // was the file being replaced and could not be reopened).
        if (m_workspace.path() != previous) {
            clearLists();
            showMeetName({});
            if (!m_workspace.isOpen())
                AppPaths::setCurrentFolder({});
        } else if (readFile) {
            // A meet file that was not read may have shown its meet name already.
            showMeetName(m_workspace.isOpen() ? m_workspace.context()->meet.Meetname() : QString());
        }
        return;
    }
    BusyPointer busy(m_prompter);
    m_setup->setDataPath(path);
    takeMeetSettings();
    clearLists();
    showMeetName(m_workspace.context()->meet.Meetname());
    showLaneMarkers();
    fillEventLists();
}

void Rivo6::takeMeetSettings()
{
    readMeetSettings();
    // A meet timed by Omega is heard as long as it is open, as at start-up, whatever the meet
    // before stopped; any other meet lets the port and the files go.
    if (SetupData().getTimingSystem() == QLatin1String("OMEGA"))
        TurnOnOmega();
    else if (m_timer1->isActive())
        stopOmega();
}

void Rivo6::clearLists()
{
    for (QListWidget *list : { m_lsEvents, m_lsSessions, m_lsTeams, m_lsTeamkids, m_lsSwimmers,
             m_lsResEvents, m_rsSessions })
        list->clear();
    m_clubNames.clear();
    // The grid's rows and database are those of the meet before; nothing of it stays shown.
    m_swimmerGrid->forget();
    m_eventKey = 0;
    // The heats start empty on the meet now open (or none), out of the swim-off.
    m_resultsTab->meetChanged();
    commandAction("mnuAddSwimoff")->setVisible(false);
}

void Rivo6::fillEventLists()
{
    MeetContext *meet = m_workspace.context();
    if (!meet)
        return;
    m_lsEvents->clear();
    Events &events = meet->events;
    events.openTable();
    addEvents(m_lsEvents, events);
    fillTeamList();

    Sessions &sessions = meet->sessions;
    sessions.openTable();
    {
        // The first selection below is the one that fills the session's event lists.
        const QSignalBlocker blockSessions(m_lsSessions);
        const QSignalBlocker blockResults(m_rsSessions);
        m_lsSessions->clear();
        m_rsSessions->clear();
        while (sessions.hasMoreElements()) {
            addKeyed(m_lsSessions, sessions.SessionName(), sessions.sessionKey());
            addKeyed(m_rsSessions, sessions.SessionName(), sessions.sessionKey());
            sessions.nextSession();
        }
    }
    if (m_lsSessions->count() > 0)
        m_lsSessions->setCurrentRow(0);
    if (m_rsSessions->count() > 0)
        m_rsSessions->setCurrentRow(0);
    fillTeamList();
    m_resultsTab->eventsChanged();
}

void Rivo6::fillTeamList()
{
    m_lsTeams->clear();
    m_clubNames.clear();
    MeetContext *meet = m_workspace.context();
    if (!meet)
        return;
    team &clubs = meet->teams;
    clubs.openTable();
    clubs.moveFirst();
    while (!clubs.tmEOF()) {
        addKeyed(m_lsTeams, clubs.teamcode(), clubs.teamkey());
        m_clubNames << clubs.Teamname();
        clubs.moveNext();
    }
}

void Rivo6::onSessionChosen()
{
    listSessionEvents(m_lsSessions, m_lsEvents);
}

void Rivo6::onResultSessionChosen()
{
    listSessionEvents(m_rsSessions, m_lsResEvents);
}

void Rivo6::listSessionEvents(QListWidget *sessions, QListWidget *eventList)
{
    QListWidgetItem *item = sessions->currentItem();
    MeetContext *meet = m_workspace.context();
    if (!item || !meet)
        return;
    guarded([&] {
        eventList->clear();
        // A timed-final session puts no condition on the kind of event: every event of the
        // session.
        meet->events.getSession(item->data(itemKeyRole).toInt(), racetype::TimedFinal);
        addEvents(eventList, meet->events);
    });
}

void Rivo6::onTabChanged(int index)
{
    writeSwimmerGrid();
    // The Results menu and the Print menu's "Event results" show only on the Results tab.
    for (const CommandRegistry::Command &command : m_commands.commands()) {
        if (command.tab != CommandRegistry::Tab::Any && !command.hidden)
            m_actions.value(command.name)->setVisible(int(command.tab) == index);
    }
}

// ---- Events tab -----------------------------------------------------------------------------

void Rivo6::onEventChosen()
{
    QListWidgetItem *item = m_lsEvents->currentItem();
    MeetContext *meet = m_workspace.context();
    if (!item || !meet)
        return;
    guarded([&] {
        m_eventKey = item->data(itemKeyRole).toInt();
        const bool finals = meet->meet.getEvent(m_eventKey).final();
        m_opEventView[SwimEvent::EFinals]->setEnabled(finals);
        m_opEventView[SwimEvent::FSeeding]->setEnabled(finals);
    });
    onEventViewChosen(m_eventView);
}

void Rivo6::onEventViewChosen(int view)
{
    m_eventView = view;
    QListWidgetItem *item = m_lsEvents->currentItem();
    MeetContext *meet = m_workspace.context();
    if (!item || !meet)
        return;
    guarded([&] {
        m_eventKey = item->data(itemKeyRole).toInt();
        SwimEvent &cursor = meet->swimEvent1;
        cursor.getEvent(m_eventKey, SwimEvent::Mode(view));
        m_lsSwimmers->clear();
        while (!cursor.eof()) {
            m_lsSwimmers->addItem(cursor.getEvString());
            cursor.moveNext();
        }
    });
}

// ---- Swimmers tab ---------------------------------------------------------------------------

void Rivo6::onTeamChosen()
{
    QListWidgetItem *item = m_lsTeams->currentItem();
    MeetContext *meet = m_workspace.context();
    if (!item || !meet)
        return;
    // Another club or sex: what was typed for the swimmer shown is written first.
    writeSwimmerGrid();
    m_lsTeams->setToolTip(m_clubNames.value(m_lsTeams->row(item)));
    guarded([&] {
        const int clubKey = item->data(itemKeyRole).toInt();
        Swimmers &swimmers = meet->swimmers;
        if (m_opSex[2]->isChecked())
            swimmers.getRelays(clubKey);
        else
            swimmers.getSwimmersOnTeam(
                clubKey, m_opSex[0]->isChecked() ? QStringLiteral("F") : QStringLiteral("M"));
        m_lsTeamkids->clear();
        while (!swimmers.eof()) {
            addKeyed(m_lsTeamkids, swimmers.getName(), swimmers.getSwimmerKey());
            swimmers.moveNext();
        }
    });
}

void Rivo6::onTeamkidChosen()
{
    QListWidgetItem *item = m_lsTeamkids->currentItem();
    MeetContext *meet = m_workspace.context();
    if (!item || !meet)
        return;
    SwimmerTimes::Show show = SwimmerTimes::Show::SeedTimes;
    if (m_opTimes[1]->isChecked())
        show = SwimmerTimes::Show::ResultTimes;
    else if (m_opTimes[2]->isChecked())
        show = SwimmerTimes::Show::FinalsTimes;
    guarded([&] { m_swimmerGrid->fill(&meet->database(), item->data(itemKeyRole).toInt(), show); });
}

bool Rivo6::writeSwimmerGrid()
{
    // Leaving the current cell commits an editor still open; leaving its row writes the row,
    // and the cell is current again after. A row that could not be written there has said
    // why: it stays pending and is not tried (and said) a second time by this write. With no
    // editor open the current cell stays where the user left it.
    m_leftRowFailed = false;
    if (m_evtGrid->editorOpen()) {
        const QModelIndex cell = m_evtGrid->currentIndex();
        m_evtGrid->setCurrentIndex({});
        m_evtGrid->setCurrentIndex(cell);
    }
    if (std::exchange(m_leftRowFailed, false))
        return false;
    return m_swimmerGrid->writeAll();
}

bool Rivo6::settleSwimmerGrid()
{
    if (writeSwimmerGrid())
        return true;
    const int answer = m_prompter.message(
        QStringLiteral("The times typed on the Swimmers tab could not be written. Go on "
                       "without them?"),
        Prompter::YesNo | Prompter::Question, QStringLiteral("Swimmers"));
    return answer == Prompter::Yes;
}

bool Rivo6::writeTypedInput()
{
    return settleSwimmerGrid();
}

void Rivo6::onEditClicked()
{
    // Lock writes what was typed, so the lists print it at once.
    if (m_swimmerGrid->editing())
        writeSwimmerGrid();
    const bool on = !m_swimmerGrid->editing();
    m_swimmerGrid->setEditing(on);
    m_edit->setText(on ? QStringLiteral("Lock") : QStringLiteral("Edit"));
}

void Rivo6::setStatus1(const QString &text)
{
    m_panel2->setPanelText(text);
}

void Rivo6::setStatus2(const QString &text)
{
    m_panel2->setPanelText(text);
}

void Rivo6::meetNameChanged()
{
    if (MeetContext *meet = m_workspace.context())
        showMeetName(meet->meet.Meetname());
}

void Rivo6::showMeetName(const QString &name, bool keepMessage)
{
    m_panel1->setPanelText(name);
    // Whatever was said belonged to the meet before, or to the building of this one.
    if (!keepMessage)
        m_panel2->setPanelText({});
}

// ---- Commands --------------------------------------------------------------------------------

void Rivo6::guarded(const std::function<void()> &body)
{
    showFailures(m_prompter, body);
}

void Rivo6::openCommand()
{
    const QString chosen = m_prompter.openFileName(QStringLiteral("Open meet database"),
        QStringLiteral("Meet database (*.sqlite)"), m_setup->getMeetsPath());
    if (chosen.isEmpty())
        return;
    guarded([&] { openMeetDatabase(chosen); });
}

void Rivo6::createCommand()
{
    const QString chosen
        = m_prompter.openFileName(QStringLiteral("Create database from QVR or Htk meet file"),
            QStringLiteral("Rivo5 files (*.rv6 *.hyx *.hyv)"), m_setup->getMeetsPath());
    if (chosen.isEmpty())
        return;
    guarded([&] { createMeetDatabase(true, chosen); });
}

void Rivo6::createDataCommand()
{
    // Asked before the dialog, so a Cancel here loses nothing typed into it.
    if (!m_resultsTab->settleUnsavedTimes())
        return;
    if (!m_createMeet)
        m_createMeet = std::make_unique<CreateMeet>(m_prompter, this);
    m_createMeet->exec();
    const QString fileName = m_createMeet->getFilename();
    if (fileName.isEmpty())
        return;
    guarded([&] { createMeetDatabase(false, fileName); });
}

// ---- The Results tab's heats ------------------------------------------------------------------

RaceResults *Rivo6::GetRace()
{
    return &m_resultsTab->race();
}

int Rivo6::getHeat()
{
    return m_resultsTab->currentHeat();
}

int Rivo6::getLane()
{
    return m_resultsTab->getLane();
}

float Rivo6::getTime(int lane)
{
    return m_resultsTab->race().getTime(lane);
}

float Rivo6::getBackup(int lane)
{
    return m_resultsTab->race().getBackup(lane);
}

int Rivo6::getResultKey(int lane)
{
    return m_resultsTab->race().getResultKey(lane);
}

void Rivo6::saveNewTime(int lane, float time, float backup)
{
    m_resultsTab->saveNewTime(lane, time, backup);
}

void Rivo6::refreshGrid()
{
    m_resultsTab->refreshGrid();
}

bool Rivo6::saveResults()
{
    return m_resultsTab->saveResults();
}
