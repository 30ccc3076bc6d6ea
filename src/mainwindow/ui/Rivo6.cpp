#include "mainwindow/ui/Rivo6.h"

#include "foundation/SetupData.h"
#include "foundation/racetype.h"
#include "meet/TextMeasure.h"
#include "meet/dialogs/CreateMeet.h"
#include "platform/db/Database.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompts/Prompter.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString windowCaption = QStringLiteral("QVR Poolwick 6.6");
constexpr int laneMarkers = 10;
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

// A lane marker: a small tag with the lane number, as the grid rows it stands beside.
QPixmap laneMarkerPixmap(int lane)
{
    QPixmap pixmap(26, 18);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x2f, 0x6f, 0xb5));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(1, 1, 24, 16), 4, 4);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(1, 1, 24, 16), Qt::AlignCenter, QString::number(lane));
    return pixmap;
}
} // namespace

Rivo6::Rivo6(Prompter &prompter, QWidget *parent)
    : QMainWindow(parent)
    , m_prompter(prompter)
    , m_measure(std::make_unique<FontTextMeasure>())
    , m_workspace(prompter)
    , m_setup(std::make_unique<SetupData>())
    , m_exitHandler([] { QCoreApplication::exit(0); })
{
    setObjectName(QStringLiteral("Rivo6"));
    setWindowTitle(windowCaption);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    m_workspace.setTextMeasure(m_measure.get());

    buildMenus();
    buildToolbar();
    buildTabs();

    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("sBar"));
    bar->setSizeGripEnabled(false);
    m_panel1 = new QLabel(bar);
    m_panel1->setObjectName(QStringLiteral("Meet Name"));
    m_panel1->setMinimumWidth(320);
    m_panel2 = new QLabel(bar);
    m_panel2->setObjectName(QStringLiteral("status"));
    bar->addWidget(m_panel1);
    bar->addWidget(m_panel2, 1);
    setStatusBar(bar);

    setFixedSize(880, 640);
    load();
}

Rivo6::~Rivo6() = default;

// ---- Building the window ------------------------------------------------------------------

void Rivo6::buildMenus()
{
    QMenuBar *bar = menuBar();
    // Entries stay disabled until the command behind them is built.
    auto menu = [](auto *parent, const QString &caption, const char *name) {
        QMenu *m = parent->addMenu(caption);
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name));
        return m;
    };
    auto entry = [](QMenu *parent, const QString &caption, const char *name) {
        QAction *action = parent->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setEnabled(false);
        return action;
    };

    QMenu *file = menu(bar, QStringLiteral("&File"), "mnufile");
    entry(file, QStringLiteral("Create database from QVR or Htk meet file"), "mnuCreate");
    entry(file, QStringLiteral("Define sessions"), "mnuDefSession");
    QAction *open = entry(file, QStringLiteral("Open meet database"), "mnuopen");
    QMenu *import = menu(file, QStringLiteral("Import"), "mnu_import");
    entry(import, QStringLiteral("QVR Natra57 Meet results"), "mnuImport");
    entry(import, QStringLiteral("SDI Result file"), "mnuImportSDIResults");
    entry(import, QStringLiteral("SDI Results to use as entries"), "mnuImportSDIResultAsEntry");
    entry(import, QStringLiteral("QVR Records.dat file"), "mnuRecDat");
    QMenu *exportMenu = menu(file, QStringLiteral("Export"), "mnuExport");
    entry(exportMenu, QStringLiteral("USS verification file"), "mnuUssver");
    entry(exportMenu, QStringLiteral("Meet results file"), "mnuExpresults");
    file->addSeparator();
    QAction *createData
        = entry(file, QStringLiteral("Create new meet database w/o events"), "mnuCreateData");
    entry(file, QStringLiteral("Add/Edit meet events"), "mnuAddEvents");
    entry(file, QStringLiteral("Change events-- prelim vs timed final"), "mnuChgevents");
    file->addSeparator();
    entry(file, QStringLiteral("Make zip backup"), "mnuMakZip");
    QMenu *maint = menu(file, QStringLiteral("Maintenence"), "mnumaint");
    entry(maint, QStringLiteral("Convert names to  mixed case"), "mnuMixed");
    entry(maint, QStringLiteral("Zero all points"), "mnuZP");
    entry(maint, QStringLiteral("Zero points for scratched swimmers"), "mnuZSCP");
    QAction *exitAction = entry(file, QStringLiteral("E&xit"), "mnuExit");

    open->setEnabled(true);
    connect(open, &QAction::triggered, this, &Rivo6::openCommand);
    createData->setEnabled(true);
    connect(createData, &QAction::triggered, this, &Rivo6::createDataCommand);
    exitAction->setEnabled(true);
    connect(exitAction, &QAction::triggered, this, &Rivo6::exitCommand);

    QMenu *entries = menu(bar, QStringLiteral("Entries"), "mnuEntries");
    entry(entries, QStringLiteral("Enter kids in meet"), "mnuEnterKids");
    entry(entries, QStringLiteral("Enter event  prices"), "mnuEventPrice");
    entries->addSeparator();
    entry(entries, QStringLiteral("Import entry file"), "mnuImportSDI");
    entry(entries, QStringLiteral("Import all files"), "mnuImportAll");

    QMenu *seed = menu(bar, QStringLiteral("Seed"), "mnuSeed");
    entry(seed, QStringLiteral("Scratch by event"), "mnuByevent");
    entry(seed, QStringLiteral("Scratch from events by team"), "mnuscratch");
    seed->addSeparator();
    entry(seed, QStringLiteral("Seed prelims and timed finals"), "mnuSeedPrelims");
    entry(seed, QStringLiteral("Seed combined events"), "mnuSeedCombined");
    entry(seed, QStringLiteral("Seed dual meets"), "mnuSeedDual");
    seed->addSeparator();
    entry(seed, QStringLiteral("Scratch and seed finals"), "mnuSeedFinals");
    seed->addSeparator();
    entry(seed, QStringLiteral("Seed semifinals from prelims"), "mnuSdSemis");
    entry(seed, QStringLiteral("Seed finals from semifinals"), "mnuFinalFromSemi");

    QMenu *print = menu(bar, QStringLiteral("Print"), "mnuPrint");
    m_prResults = entry(print, QStringLiteral("Event results"), "mnuPrResults");
    m_prResults->setVisible(false);
    entry(print, QStringLiteral("Programs and results"), "mnuPrintheat");
    entry(print, QStringLiteral("Scratch sheets"), "mnuScratchSheets");
    entry(print, QStringLiteral("Compute time line"), "mnuTimelint");
    QMenu *labels = menu(print, QStringLiteral("Labels"), "mnuLablels");
    entry(labels, QStringLiteral("Award labels"), "mnuAwardlabels");
    entry(labels, QStringLiteral("Team names"), "mnuLblTeams");
    entry(labels, QStringLiteral("Team address labels"), "mnuAddress");
    entry(labels, QStringLiteral("Seed cards"), "mnuSeedCards");
    entry(labels, QStringLiteral("Reminder labels"), "mnuReminderlabels");
    QMenu *meetEvents = menu(print, QStringLiteral("Meet events"), "mnumevts");
    entry(meetEvents, QStringLiteral("to paper"), "mnupaper");
    entry(meetEvents, QStringLiteral("to clipboard"), "mnuclip");
    QMenu *clubs = menu(print, QStringLiteral("Clubs"), "mnuclubs");
    entry(clubs, QStringLiteral("Print participating"), "mnuprintClubs");
    entry(clubs, QStringLiteral("Participating to clipboard"), "mnuclubClip");
    entry(clubs, QStringLiteral("Print phone list"), "mnuPhoneList");
    QMenu *reports = menu(print, QStringLiteral("Reports"), "mnuStats");
    entry(reports, QStringLiteral("Overentered swimmers"), "mnuOveretd");
    entry(reports, QStringLiteral("Swims per session(jobs)"), "mnuJobs");
    entry(reports, QStringLiteral("Meet manager report"), "mnuMeetMgr");
    entry(reports, QStringLiteral("Surcharge report"), "mnuSurcharge");
    entry(reports, QStringLiteral("Results by team"), "mnuresbyteam");
    entry(reports, QStringLiteral("Lane maps"), "mnuReminders");
    entry(reports, QStringLiteral("Swimmers in relays"), "mnuSwmrRelays");

    m_resultsMenu = menu(bar, QStringLiteral("Results"), "mnuResults");
    entry(m_resultsMenu, QStringLiteral("Print event results"), "mnuPrEvent");
    entry(m_resultsMenu, QStringLiteral("Print labels for this heat"), "mnuLblHeat");
    m_moveSwimmers
        = entry(m_resultsMenu, QStringLiteral("Move swimmers in heat"), "mnuMoveSwimmers");
    m_moveSwimmers->setVisible(false);
    entry(m_resultsMenu, QStringLiteral("Add existing entry to event"), "mnuAddSwimmer");
    entry(m_resultsMenu, QStringLiteral("Add unentered swimmer"), "mnuAddNewSwim");
    m_resultsMenu->addSeparator();
    entry(m_resultsMenu, QStringLiteral("Swimoff"), "mnuSwimoff")->setCheckable(true);
    m_addSwimoff = entry(m_resultsMenu, QStringLiteral("Add swimmer to swimoff"), "mnuAddSwimoff");
    entry(m_resultsMenu, QStringLiteral("Clear swimmers in swimoff"), "mnuClearSwimoff");
    m_resultsMenu->addSeparator();
    entry(m_resultsMenu, QStringLiteral("Insert heat"), "mnuInserHeat");
    entry(m_resultsMenu, QStringLiteral("Delete heat"), "mnuDeleteheat");
    entry(m_resultsMenu, QStringLiteral("Split heat into 2"), "mnuSplitUp");
    m_resultsMenu->addSeparator();
    entry(m_resultsMenu, QStringLiteral("Edit splits"), "mnuEditSplits");

    QMenu *score = menu(bar, QStringLiteral("Score"), "mnuScore");
    entry(score, QStringLiteral("Score event"), "mnuScoreit");
    entry(score, QStringLiteral("Score meet"), "mnuScoreMeet");
    entry(score, QStringLiteral("Edit score classes and # final heats"), "mnuScoreClass");

    QMenu *web = menu(bar, QStringLiteral("Web"), "mnuInternet");
    entry(web, QStringLiteral("Make web pages"), "mnuWebpages");

    QMenu *setup = menu(bar, QStringLiteral("Setup"), "mnuSetup");
    entry(setup, QStringLiteral("Meet parameters"), "mnuSetMeet");
    QMenu *records = menu(setup, QStringLiteral("Records"), "mnuRecords");
    entry(records, QStringLiteral("Record names"), "mnuRecordNames");
    entry(records, QStringLiteral("Meet records"), "mnuMeetRecords");
    entry(setup, QStringLiteral("Comments"), "mnuComments");
    entry(setup, QStringLiteral("Printer"), "mnuSetPrinter");

    QMenu *help = menu(bar, QStringLiteral("Help"), "mnuHelp");
    entry(help, QStringLiteral("Show help in browser"), "mnuBrowseHelp");
    entry(help, QStringLiteral("About"), "mnuAbout");
}

void Rivo6::buildToolbar()
{
    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setIconSize(QSize(24, 24));
    addToolBar(Qt::TopToolBarArea, toolbar);

    auto button = [&](const char *name, QStyle::StandardPixmap icon, const QString &tip) {
        auto *b = new QToolButton(toolbar);
        b->setObjectName(QLatin1String(name));
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(tip);
        b->setEnabled(false);
        toolbar->addWidget(b);
        return b;
    };
    QToolButton *open
        = button("tbOpen", QStyle::SP_DialogOpenButton, QStringLiteral("Open new meet"));
    button(
        "btEntries", QStyle::SP_FileDialogDetailedView, QStringLiteral("Enter swimmers and teams"));
    button("btSeed", QStyle::SP_FileDialogListView,
        QStringLiteral("Seed swimmers in prelims/timed finals"));
    button("Webpages", QStyle::SP_DriveNetIcon, QStringLiteral("Make web pages"));
    open->setEnabled(true);
    connect(open, &QToolButton::clicked, this, &Rivo6::openCommand);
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
    auto *eventsLeft = new QVBoxLayout;
    eventsLeft->addWidget(m_lsSessions, 1);
    eventsLeft->addWidget(m_lsEvents, 3);
    auto *eventsLayout = new QHBoxLayout(eventsTab);
    eventsLayout->addLayout(eventsLeft, 2);
    eventsLayout->addWidget(m_lsSwimmers, 3);
    m_tabs->addTab(eventsTab, QStringLiteral("Events"));

    auto *swimmersTab = new QWidget(m_tabs);
    m_lsTeams = makeList(swimmersTab, "lsTeams");
    m_lsTeamkids = makeList(swimmersTab, "lsTeamkids");
    m_evtGrid = new QTableView(swimmersTab);
    m_evtGrid->setObjectName(QStringLiteral("evtGrid"));
    auto *swimmersLayout = new QHBoxLayout(swimmersTab);
    swimmersLayout->addWidget(m_lsTeams, 1);
    swimmersLayout->addWidget(m_lsTeamkids, 2);
    swimmersLayout->addWidget(m_evtGrid, 3);
    m_tabs->addTab(swimmersTab, QStringLiteral("Swimmers"));

    auto *resultsTab = new QWidget(m_tabs);
    m_rsSessions = makeList(resultsTab, "rsSessions");
    m_lsResEvents = makeList(resultsTab, "lsResEvents");
    m_resultGrid = new QTableView(resultsTab);
    m_resultGrid->setObjectName(QStringLiteral("resultGrid"));
    auto *markers = new QVBoxLayout;
    markers->setSpacing(2);
    markers->addSpacing(m_resultGrid->horizontalHeader()->sizeHint().height());
    for (int i = 0; i < laneMarkers; ++i) {
        auto *marker = new QLabel(resultsTab);
        marker->setObjectName(QStringLiteral("LaneImage(%1)").arg(i));
        marker->setPixmap(laneMarkerPixmap(i + 1));
        marker->setToolTip(QStringLiteral("Drag to move swimmers"));
        markers->addWidget(marker);
        m_laneImages[i] = marker;
    }
    markers->addStretch();
    auto *resultsLeft = new QVBoxLayout;
    resultsLeft->addWidget(m_rsSessions, 1);
    resultsLeft->addWidget(m_lsResEvents, 3);
    auto *resultsLayout = new QHBoxLayout(resultsTab);
    resultsLayout->addLayout(resultsLeft, 2);
    resultsLayout->addLayout(markers);
    resultsLayout->addWidget(m_resultGrid, 5);
    m_tabs->addTab(resultsTab, QStringLiteral("Results"));

    connect(m_lsSessions, &QListWidget::currentRowChanged, this, &Rivo6::onSessionChosen);
    connect(m_rsSessions, &QListWidget::currentRowChanged, this, &Rivo6::onResultSessionChosen);
    connect(m_tabs, &QTabWidget::currentChanged, this, &Rivo6::onTabChanged);
    setCentralWidget(m_tabs);
}

// ---- Start-up and shutdown ----------------------------------------------------------------

void Rivo6::load()
{
    m_addSwimoff->setVisible(false);
    m_resultsMenu->menuAction()->setVisible(false);

    const QString dataPath = m_setup->getDataPath();
    if (!dataPath.isEmpty()) {
        // A meet that can no longer be opened (its folder or file gone, a damaged file)
        // leaves the window without a meet, or with its lists as far as they were filled;
        // the user opens or creates one.
        try {
            openMeetDatabase(dataPath);
        } catch (const std::exception &) { }
    }
    showLaneMarkers();
}

void Rivo6::showLaneMarkers()
{
    int lanes = m_setup->getLanes();
    if (lanes <= 0)
        lanes = 6;
    for (int i = 0; i < laneMarkers; ++i)
        m_laneImages[i]->setVisible(i < lanes);
}

void Rivo6::closeEvent(QCloseEvent *event)
{
    const int answer = m_prompter.message(QStringLiteral("Do you want to exit from Poolwick 6.6 ?"),
        Prompter::YesNo, QStringLiteral("Exit selected"));
    if (answer != Prompter::Yes)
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
    if (m_exitHandler)
        m_exitHandler();
}

// ---- The meet database ----------------------------------------------------------------------

void Rivo6::openMeetDatabase(const QString &file)
{
    const QString path = MeetWorkspace::meetDatabasePath(file);
    if (!QFileInfo(path).isFile())
        return;
    m_workspace.open(path);
    // The open meet is the one the next start reopens (the workspace has made its folder the
    // current folder).
    m_setup->setDataPath(path);
    setStatus1(m_workspace.models()->meet.Meetname());
    // The lane count is a setting of the meet just opened.
    showLaneMarkers();
    // Every list, not only the ones refilled below: an entry left from the meet before carries
    // a key that names another event, club or swimmer in this meet.
    clearLists();
    fillEventLists();
}

void Rivo6::createMeetDatabase(bool readFile, const QString &fileName)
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
        fill = [meetFile](Meet &meet) { meet.readMeet(meetFile); };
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

    const QString path = MeetWorkspace::meetDatabasePath(fileName);
    const QString previous = m_workspace.path();
    if (!m_workspace.createMeetDatabase(path, fill)) {
        // A refused or failed creation may still have closed the meet open before (when it
        // was the file being replaced and could not be reopened).
        if (m_workspace.path() != previous) {
            clearLists();
            setStatus1({});
            if (!m_workspace.isOpen())
                AppPaths::setCurrentFolder({});
        }
        return;
    }
    BusyPointer busy(m_prompter);
    m_setup->setDataPath(path);
    clearLists();
    setStatus1(m_workspace.models()->meet.Meetname());
    showLaneMarkers();
    fillEventLists();
}

void Rivo6::clearLists()
{
    for (QListWidget *list : { m_lsEvents, m_lsSessions, m_lsTeams, m_lsTeamkids, m_lsSwimmers,
             m_lsResEvents, m_rsSessions })
        list->clear();
    m_clubNames.clear();
}

void Rivo6::fillEventLists()
{
    MeetWorkspace::Models *models = m_workspace.models();
    if (!models)
        return;
    m_lsEvents->clear();
    Events &events = models->events;
    events.openTable();
    addEvents(m_lsEvents, events);
    fillTeamList();

    Sessions &sessions = models->sessions;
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
}

void Rivo6::fillTeamList()
{
    m_lsTeams->clear();
    m_clubNames.clear();
    MeetWorkspace::Models *models = m_workspace.models();
    if (!models)
        return;
    team &clubs = models->teams;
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
    MeetWorkspace::Models *models = m_workspace.models();
    if (!item || !models)
        return;
    guarded([&] {
        eventList->clear();
        // A timed-final session puts no condition on the kind of event: every event of the
        // session.
        models->events.getSession(item->data(itemKeyRole).toInt(), racetype::TimedFinal);
        addEvents(eventList, models->events);
    });
}

void Rivo6::onTabChanged(int index)
{
    const bool results = index == 2;
    m_resultsMenu->menuAction()->setVisible(results);
    m_prResults->setVisible(results);
}

void Rivo6::setStatus1(const QString &text)
{
    m_panel1->setText(text);
    m_panel1->repaint();
}

void Rivo6::setStatus2(const QString &text)
{
    m_panel2->setText(text);
    m_panel2->repaint();
}

// ---- Commands --------------------------------------------------------------------------------

void Rivo6::guarded(const std::function<void()> &body)
{
    try {
        body();
    } catch (const DbError &e) {
        m_prompter.message(e.message(), Prompter::OkOnly | Prompter::Critical);
    } catch (const std::exception &e) {
        m_prompter.message(QString::fromUtf8(e.what()), Prompter::OkOnly | Prompter::Critical);
    }
}

void Rivo6::openCommand()
{
    const QString chosen = m_prompter.openFileName(QStringLiteral("Open meet database"),
        QStringLiteral("Meet database (*.sqlite)"), m_setup->getMeetsPath());
    if (chosen.isEmpty())
        return;
    guarded([&] { openMeetDatabase(chosen); });
}

void Rivo6::createDataCommand()
{
    if (!m_createMeet)
        m_createMeet = std::make_unique<CreateMeet>(m_prompter, this);
    m_createMeet->exec();
    const QString fileName = m_createMeet->getFilename();
    if (fileName.isEmpty())
        return;
    guarded([&] { createMeetDatabase(false, fileName); });
}
