#include "timing/dialogs/TimingSystem.h"

#include "foundation/Dates.h"
#include "foundation/SetupData.h"
#include "foundation/VbText.h"
#include "platform/db/DbError.h"
#include "platform/prompts/Prompter.h"
#include "timing/ConsoleLoss.h"
#include "timing/RoundOfRace.h"
#include "timing/TimingHost.h"

#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <optional>

namespace {

// The two-arrow control "Races:": up steps to the next race, down to the previous one.
class UpDown : public QAbstractSpinBox
{
public:
    std::function<void(bool next)> onStep;
    void stepBy(int steps) override
    {
        if (onStep && steps != 0)
            onStep(steps > 0);
    }

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

// What the status line says of a race the console's file keeps as no heat's (see
// TimingSys::noHeatRace), after "race" or "Race".
QString noHeatWord(int race, bool after = false)
{
    return QStringLiteral(" #") + QString::number(race)
        + (after ? QStringLiteral(" after it") : QString())
        + QStringLiteral(" holds arrivals of no heat (the console's messages did not tell whose "
                         "they are)");
}

QLabel *label(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QPushButton *button(const QString &name, const QString &text, const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
}

} // namespace

// Counts the driver calls in progress, so a close asked for meanwhile waits for their end.
class TimingSystem::CallGuard
{
public:
    explicit CallGuard(TimingSystem &window)
        : m_window(window)
    {
        // A driver that waits for its console serves the window meanwhile: nothing is saved
        // until the call has returned.
        ++m_window.m_callDepth;
        m_window.updateButtons();
    }
    ~CallGuard()
    {
        // The driver has said the loss once; the status line keeps saying it while the console
        // stays lost, and no longer once it has answered. A press refused as busy meanwhile is
        // over once the call has returned.
        if (m_window.m_driver && m_window.m_driver->consoleLost())
            m_window.setStatus(ConsoleLoss::message());
        else if (m_window.m_status->text() == ConsoleLoss::message()
            || (m_window.m_callDepth == 1 && m_window.m_status->text() == busyMessage()))
            m_window.setStatus({});
        // A driver whose wait serves no window events (BestBET's pause) leaves what was pressed
        // meanwhile queued: it is taken now, while the call still counts as under way, so that
        // it is refused as a press during any wait is, not run afterwards on a race it was not
        // pressed for. The wait it was pressed in is over by now: the status line goes on saying
        // how the call ended (the race listed, not found, lost), not that the console is busy.
        if (m_window.m_callDepth == 1) {
            const QString ended = m_window.m_status->text();
            QCoreApplication::processEvents();
            if (m_window.m_status->text() == busyMessage())
                m_window.setStatus(ended);
        }
        --m_window.m_callDepth;
        m_window.updateButtons();
        if (m_window.m_callDepth == 0 && m_window.m_closePending) {
            m_window.m_closePending = false;
            m_window.closeWindow();
        }
    }

private:
    TimingSystem &m_window;
};

QString TimingSystem::busyMessage()
{
    return QStringLiteral("Timing system busy: press again when it has answered");
}

TimingSystem::TimingSystem(Prompter &prompter, TimingHost &host, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_prompter(prompter)
    , m_host(host)
{
    setObjectName(QStringLiteral("TimingSystem"));
    setWindowTitle(QStringLiteral("Timing System"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 192));
    setPalette(pal);
    m_ports[0] = std::make_unique<SerialPort>();
    m_ports[1] = std::make_unique<SerialPort>();

    auto *menuBar = new QMenuBar(this);
    QMenu *events = menuBar->addMenu(QStringLiteral("Events"));
    events->setObjectName(QStringLiteral("mnuEvents"));
    m_download = events->addAction(QStringLiteral("Download events"));
    m_download->setObjectName(QStringLiteral("mnuDownload"));
    connect(m_download, &QAction::triggered, this, &TimingSystem::downloadEvents);

    m_status = label(QStringLiteral("status"), {}, this);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setStyleSheet(QStringLiteral("color: #800000"));
    m_lsTimes = new QListWidget(this);
    m_lsTimes->setObjectName(QStringLiteral("lsTimes"));
    m_lsTimes->setFont(QFont(QStringLiteral("Courier New"), 8));
    m_lbDateTime = label(QStringLiteral("lbDateTime"), {}, this);
    m_lbDateTime->setFrameShape(QFrame::Box);
    m_txEvent = new QLineEdit(this);
    m_txEvent->setObjectName(QStringLiteral("txEvent"));
    m_txHeat = new QLineEdit(this);
    m_txHeat->setObjectName(QStringLiteral("txHeat"));
    m_txRaceNum = new QLineEdit(this);
    m_txRaceNum->setObjectName(QStringLiteral("txRaceNum"));
    auto *upDown = new UpDown;
    upDown->setParent(this);
    upDown->setObjectName(QStringLiteral("UpDown1"));
    upDown->setToolTip(QStringLiteral("Move between races"));
    upDown->onStep = [this](bool next) { stepRace(next); };
    m_upDown = upDown;
    m_thisRace = button(
        QStringLiteral("thisRace"), QStringLiteral("T"), QStringLiteral("Get this race"), this);
    m_btRacenum = button(QStringLiteral("btRacenum"), QStringLiteral("Get by race #"),
        QStringLiteral("Gte race by race number"), this);
    m_saveRace = button(QStringLiteral("SaveRace"), QStringLiteral("<< Save this race"),
        QStringLiteral("Save results and splits"), this);
    m_btPrev = button(
        QStringLiteral("btPrev"), QStringLiteral("M-"), QStringLiteral("Previous session"), this);
    m_btNext = button(
        QStringLiteral("btNext"), QStringLiteral("M+"), QStringLiteral("Next session"), this);
    m_getRace = button(QStringLiteral("GetRace"), QStringLiteral("Get Race"),
        QStringLiteral("Get current race by event and heat number"), this);
    QPushButton *closeButton = button(QStringLiteral("Closit"), QStringLiteral("Close"),
        QStringLiteral("Close timing system window"), this);

    m_portFrame = new QGroupBox(QStringLiteral(" "), this);
    m_portFrame->setObjectName(QStringLiteral("PortFrame"));
    auto *portLayout = new QGridLayout(m_portFrame);
    for (int k = 0; k < 2; ++k) {
        m_timeSys[k] = new QRadioButton(QStringLiteral("System %1").arg(k + 1), m_portFrame);
        m_timeSys[k]->setObjectName(QStringLiteral("TimeSys(%1)").arg(k));
        m_sysComm[k] = new QComboBox(m_portFrame);
        m_sysComm[k]->setObjectName(QStringLiteral("Sys%1Comm").arg(k + 1));
        portLayout->addWidget(m_timeSys[k], 0, k);
        portLayout->addWidget(m_sysComm[k], 1, k);
        // clicked: a choice of the user or of setTimerPort, made even when already selected.
        connect(m_timeSys[k], &QRadioButton::clicked, this, [this, k] { chooseSystem(k + 1); });
        connect(m_sysComm[k], &QComboBox::activated, this,
            [this, k](int index) { choosePort(k + 1, index); });
    }

    auto *grid = new QGridLayout;
    grid->addWidget(label(QStringLiteral("Label2"), QStringLiteral(" Date and time"), this), 0, 0);
    grid->addWidget(m_lbDateTime, 0, 1, 1, 2);
    grid->addWidget(label(QStringLiteral("lbEvent"), QStringLiteral("Event"), this), 1, 0);
    grid->addWidget(m_txEvent, 1, 1);
    grid->addWidget(label(QStringLiteral("La"), QStringLiteral("Heat"), this), 2, 0);
    grid->addWidget(m_txHeat, 2, 1);
    grid->addWidget(m_getRace, 1, 2, 2, 1);
    grid->addWidget(label(QStringLiteral("Label1"), QStringLiteral("Races:"), this), 3, 0);
    grid->addWidget(m_upDown, 3, 1);
    grid->addWidget(m_thisRace, 3, 2);
    grid->addWidget(label(QStringLiteral("Label4"), QStringLiteral("Race #"), this), 4, 0);
    grid->addWidget(m_txRaceNum, 4, 1);
    grid->addWidget(m_btRacenum, 4, 2);
    grid->addWidget(label(QStringLiteral("Label3"), QStringLiteral("Sessions"), this), 5, 0);
    grid->addWidget(m_btPrev, 5, 1);
    grid->addWidget(m_btNext, 5, 2);
    grid->addWidget(m_portFrame, 6, 0, 1, 3);

    auto *middle = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(m_lsTimes);
    left->addWidget(m_saveRace);
    middle->addLayout(left);
    middle->addLayout(grid);
    auto *outer = new QVBoxLayout(this);
    outer->setMenuBar(menuBar);
    outer->addWidget(m_status);
    outer->addLayout(middle);
    outer->addWidget(closeButton, 0, Qt::AlignRight);

    connect(m_getRace, &QPushButton::clicked, this, &TimingSystem::getRace);
    connect(m_btRacenum, &QPushButton::clicked, this, &TimingSystem::getByNumber);
    connect(m_thisRace, &QPushButton::clicked, this, &TimingSystem::getThisRace);
    connect(m_btNext, &QPushButton::clicked, this, &TimingSystem::nextSession);
    connect(m_btPrev, &QPushButton::clicked, this, &TimingSystem::prevSession);
    connect(m_saveRace, &QPushButton::clicked, this, &TimingSystem::saveRace);
    connect(closeButton, &QPushButton::clicked, this, &TimingSystem::closeWindow);
    updateButtons();
}

TimingSystem::~TimingSystem()
{
    if (m_driver)
        m_driver->cancelWait();
    m_driver.reset();
}

void TimingSystem::setDB(Database &db)
{
    m_db = &db;
    m_meet.setDB(db);
    m_meet.openTable();
    load();
}

void TimingSystem::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    SetupData setup;
    m_laneCount = qBound(0, setup.getMaxLane(), 10);
    m_ports[0]->close();
    for (int k = 0; k < 2; ++k) {
        const int port = setup.getTimingPort(k + 1);
        m_ports[k]->setPortNumber(port);
        m_sysComm[k]->clear();
        for (int n = 1; n <= 4; ++n)
            m_sysComm[k]->addItem(QStringLiteral("COM%1").arg(n));
        // A hand-edited port outside 1-4 selects nothing; a later choice sets it right.
        m_sysComm[k]->setCurrentIndex(port >= 1 && port <= 4 ? port - 1 : -1);
    }
}

void TimingSystem::setTimer(std::unique_ptr<TimingSys> driver)
{
    if (m_driver)
        m_driver->cancelWait();
    m_driver = std::move(driver);
    // Whatever a new driver holds when made (the Omega driver's first race) was read for no
    // heat.
    m_raceRead = false;
    const bool ports = m_driver && m_driver->usesPorts();
    const bool sessions = m_driver && m_driver->hasSessions();
    m_portFrame->setVisible(ports);
    setWindowTitle(m_driver ? m_driver->getTimerName() + QStringLiteral(" timing system")
                            : QStringLiteral("Timing System"));
    m_btPrev->setVisible(sessions);
    m_btNext->setText(sessions ? QStringLiteral("M+") : QStringLiteral("S"));
    m_btNext->setToolTip(
        sessions ? QStringLiteral("Next session") : QStringLiteral("Select session from list"));
    updateButtons();
}

void TimingSystem::updateButtons()
{
    // With no driver there is nothing to ask: the race and session controls are off.
    const bool on = m_driver != nullptr;
    for (QWidget *w : std::initializer_list<QWidget *> {
             m_getRace, m_btRacenum, m_thisRace, m_upDown, m_btPrev, m_btNext, m_portFrame })
        w->setEnabled(on);
    m_download->setEnabled(on);
    // A race is saved only into the heat it was read for, and never while a read is under way:
    // until it returns, the driver still holds the race read before.
    const bool shown = holdsShownRace();
    m_saveRace->setEnabled(shown && m_callDepth == 0);
    if (m_callDepth > 0)
        return;
    // Where the results tab has moved on from the race held, the status line says so, naming
    // both heats; a console loss said there stays.
    const bool elsewhere = on && m_raceRead && m_driver->holdsRace() && !shown;
    if (shown && !m_raceUntoldWhy.isEmpty()) {
        // A race stepped to that the round judge cannot tell: the operator's to take, at Save.
        const QString text = QStringLiteral("Race held for Event") + Str(m_event)
            + QStringLiteral(" Heat") + Str(m_heat) + QStringLiteral(": it ") + m_raceUntoldWhy
            + QStringLiteral(" (Save asks before it saves)");
        if (m_status->text() != ConsoleLoss::message()) {
            setStatus(text);
            m_elsewhereText = text;
        }
    } else if (elsewhere) {
        // The views are named only where they differ. A race of the numbers shown that the
        // round judge gives to another round says why it is not offered.
        const bool otherRound = m_raceRound != m_round;
        const bool sameHeat = m_raceEvent == m_event && m_raceHeat == m_heat && !otherRound;
        QString text = sameHeat && m_raceOfOtherRound
            ? QStringLiteral("Race held not offered for Event") + Str(m_event)
                + QStringLiteral(" Heat") + Str(m_heat) + QStringLiteral(" in the ") + m_round
                + QStringLiteral(": it ") + m_raceOtherWhy
            : QStringLiteral("Race held is Event") + Str(m_raceEvent) + QStringLiteral(" Heat")
                + Str(m_raceHeat) + (otherRound ? QLatin1Char(' ') + m_raceRound : QString())
                + QStringLiteral(", Results shows Event") + Str(m_event)
                + QStringLiteral(" Heat") + Str(m_heat)
                + (otherRound ? QLatin1Char(' ') + m_round : QString());
        // A race of no heat is no heat's race to offer.
        const int noHeat = m_driver->noHeatRace();
        if (noHeat > 0 && noHeat == m_driver->getRaceNumber())
            text = QStringLiteral("Race") + noHeatWord(noHeat)
                + QStringLiteral(": it is not offered");
        if (m_status->text() != ConsoleLoss::message()) {
            setStatus(text);
            m_elsewhereText = text;
        }
    } else if (!m_elsewhereText.isEmpty()) {
        if (m_status->text() == m_elsewhereText)
            setStatus({});
        m_elsewhereText.clear();
    }
}

bool TimingSystem::holdsShownRace() const
{
    return m_driver && m_raceRead && m_driver->holdsRace() && !m_raceOfOtherRound
        && m_raceEvent == m_event && m_raceHeat == m_heat && m_raceRound == m_round;
}

bool TimingSystem::refusedAsBusy()
{
    if (m_callDepth == 0)
        return false;
    // The driver asks nothing inside a wait for its console: the press is not lost in silence.
    setStatus(busyMessage());
    return true;
}

void TimingSystem::noteRaceStepped()
{
    const bool held = m_driver->holdsRace();
    const int event = m_driver->getEventNumber();
    const int heat = m_driver->getHeatNumber();
    // A step that read nothing leaves the race held as it was; the console names no view, so a
    // race of the event and heat held keeps the view it was read in, not the one shown now.
    if (!(held && m_raceRead && event == m_raceEvent && heat == m_raceHeat))
        m_raceRound = m_round;
    m_raceRead = held;
    m_raceEvent = event;
    m_raceHeat = heat;
    // A step reaches the next race in the console's file, of whichever round: the prelims' heat 1
    // and the final's bear the same numbers. It is the view's race only where the judge Get
    // Race asks says so.
    m_raceOfOtherRound = false;
    m_raceOtherWhy.clear();
    m_raceUntoldWhy.clear();
    if (held && m_db) {
        if (const std::optional<ConsoleRace> race = m_driver->heldRace()) {
            const RoundVerdict verdict = roundJudge(event, heat, m_raceRound)(*race);
            if (verdict.kind == RoundVerdict::OtherRound) {
                m_raceOfOtherRound = true;
                m_raceOtherWhy = verdict.why;
            } else if (verdict.kind == RoundVerdict::Untold) {
                // As before rounds were judged, the operator may take the race stepped to.
                m_raceUntoldWhy = verdict.why;
            }
        }
    }
}

bool TimingSystem::askToTake(int event, int heat, const QString &why,
    const std::optional<ConsoleRace> &race, const QString &ending)
{
    QString written;
    if (race && race->writtenDate.isValid()) {
        written = QStringLiteral(" (written ") + Dates::shortDate(race->writtenDate)
            + (race->writtenTime.isValid()
                    ? QLatin1Char(' ') + race->writtenTime.toString(QStringLiteral("HH:mm:ss"))
                    : QString())
            + QLatin1Char(')');
    }
    const QString text = QStringLiteral("The race of Event") + Str(event) + QStringLiteral(" Heat")
        + Str(heat) + written + QLatin1Char(' ') + why + QStringLiteral(".\n\n") + ending;
    return m_prompter.message(
               text, Prompter::YesNo | Prompter::Question, QStringLiteral("Timing System"))
        == Prompter::Yes;
}

void TimingSystem::setTimerPort(const QString &port)
{
    m_ports[0]->close();
    if (m_ports[0]->isOpen())
        return;
    m_ports[0]->setPortNumber(ValInt(port));
    m_timeSys[0]->setChecked(true);
    chooseSystem(1);
}

void TimingSystem::chooseSystem(int system)
{
    // A console without a port (Omega's race file, IST's folder) keeps none open: the port may
    // be the Omega capture's, which would find it taken.
    if (!m_driver || !m_driver->usesPorts())
        return;
    SerialPort &port = systemPort(system);
    // Ports are 1 to 4; a hand-edited other number opens nothing.
    if (!port.isOpen() && port.portNumber() >= 1 && port.portNumber() <= 4)
        port.open();
    CallGuard guard(*this);
    m_driver->setCom(&port);
}

void TimingSystem::choosePort(int system, int index)
{
    if (index < 0)
        return;
    const int portNumber = index + 1;
    SerialPort &port = systemPort(system);
    port.close();
    port.setPortNumber(portNumber);
    port.open();
    SetupData().setTimingPort(system, portNumber);
}

void TimingSystem::setEventHeat(int event, int heat, int heatCount, const QString &round)
{
    m_round = round;
    m_event = event;
    m_heat = heat;
    m_heatCount = heatCount;
    m_txHeat->setText(Str(heat));
    m_txEvent->setText(Str(event));
    m_lsTimes->clear();
    updateButtons();
}

void TimingSystem::heatsRenumbered(int event, int fromHeat)
{
    if (m_raceRead && m_raceEvent == event && m_raceHeat >= fromHeat) {
        m_raceRead = false;
        // Its times are no longer shown as if they could be saved, and the operator learns why
        // the race went.
        m_lsTimes->clear();
        setStatus(QStringLiteral("Race of Event") + Str(m_raceEvent) + QStringLiteral(" Heat")
            + Str(m_raceHeat) + QStringLiteral(" dropped: Results renumbered the heats from Heat")
            + Str(fromHeat) + QStringLiteral(" on"));
        updateButtons();
    }
}

void TimingSystem::setStatus(const QString &text)
{
    m_status->setText(text);
    m_status->repaint();
}

void TimingSystem::loadList()
{
    if (!m_driver)
        return;
    m_txEvent->setText(Str(m_driver->getEventNumber()));
    m_txHeat->setText(Str(m_driver->getHeatNumber()));
    m_txRaceNum->setText(Str(m_driver->getRaceNumber()));
    m_lsTimes->clear();
    // The list shows what a save stores: a lane the race says nothing of (an Omega lane without
    // an arrival heard, an IST lane after the file's last line) keeps the heat's time, which
    // "NT" would hide.
    const bool held = m_driver->holdsRace();
    for (int lane = 1; lane <= m_laneCount; ++lane) {
        if (held && !m_driver->givesLane(lane)) {
            m_lsTimes->addItem(keptText());
            continue;
        }
        m_times.setSingle(m_driver->getTimes(lane));
        m_lsTimes->addItem(m_times.getFormatted());
    }
}

QString TimingSystem::keptText()
{
    return QStringLiteral("(heat's time kept)");
}

void TimingSystem::getRace()
{
    if (!m_driver || refusedAsBusy())
        return;
    BusyPointer busy(m_prompter);
    findRace(ValInt(m_txEvent->text()), ValInt(m_txHeat->text()));
}

void TimingSystem::findRace(int event, int heat)
{
    CallGuard guard(*this);
    // A race that says nothing of a swimmer's lane is no whole race of her heat. Of a heat the
    // results tab does not hold every lane listed counts.
    std::optional<QList<int>> lanes = m_host.swimmerLanes(event, heat, m_round);
    if (!lanes) {
        lanes.emplace();
        for (int lane = 1; lane <= m_laneCount; ++lane)
            lanes->append(lane);
    }
    m_driver->setSwimmerLanes(*lanes);
    // A race file keeps the races of every round of the event under the same numbers (the
    // prelims' heat 1 and the final's): the race taken is the round's the tab shows, and the
    // status line says why the newest race of those numbers was not.
    QString untaken;
    // The newest race the judge could not tell to be the round's (nor another round's), and why.
    std::optional<ConsoleRace> untold;
    QString untoldWhy;
    if (m_db) {
        m_driver->setRoundJudge([judge = roundJudge(event, heat, m_round), &untaken, &untold,
                                    &untoldWhy](const ConsoleRace &race) {
            const RoundVerdict verdict = judge(race);
            if (verdict.kind != RoundVerdict::ThisRound && untaken.isEmpty())
                untaken = verdict.why;
            if (verdict.kind == RoundVerdict::Untold && !untold) {
                untold = race;
                untoldWhy = verdict.why;
            }
            return verdict;
        });
    }
    {
        // The judge speaks of this Get Race only.
        const auto dropJudge = qScopeGuard([this] { m_driver->setRoundJudge({}); });
        m_raceRead = m_driver->GetRace(event, heat);
    }
    // No race is told to be the round's, and one cannot be told: as before rounds were judged,
    // the operator may take it (a round seeded before the program kept when is no dead end).
    if (!m_raceRead && untold && !m_driver->consoleLost() && m_driver->refusedText().isEmpty()) {
        untaken = untoldWhy;
        if (askToTake(event, heat, untoldWhy, untold,
                QStringLiteral("Take it for Event") + Str(event) + QStringLiteral(" Heat")
                    + Str(heat) + QStringLiteral(" in the ") + m_round + QLatin1Char('?'))) {
            // That race and no other: the file may have grown since.
            const ConsoleRace asked = *untold;
            m_driver->setRoundJudge([asked](const ConsoleRace &race) {
                const bool same = race.event == asked.event && race.heat == asked.heat
                    && race.writtenDate == asked.writtenDate
                    && race.writtenTime == asked.writtenTime && race.times == asked.times;
                return same ? RoundVerdict {} : RoundVerdict { RoundVerdict::OtherRound, {} };
            });
            const auto dropJudge = qScopeGuard([this] { m_driver->setRoundJudge({}); });
            m_raceRead = m_driver->GetRace(event, heat);
        }
    }
    m_raceEvent = event;
    m_raceHeat = heat;
    m_raceRound = m_round;
    // The race found is the one the judge took, or the operator.
    m_raceOfOtherRound = false;
    m_raceOtherWhy.clear();
    m_raceUntoldWhy.clear();
    const int noHeat = m_driver->noHeatRace();
    if (m_raceRead) {
        loadList();
        setStatus(noHeat > 0
                ? QStringLiteral("Race read; race") + noHeatWord(noHeat, true)
                : QString());
    } else {
        // The driver holds no race now: the lane list shows none.
        m_lsTimes->clear();
        if (!m_driver->consoleLost()) {
            // A race refused as damaged may well be there: the driver says why it was not read.
            const QString refused = m_driver->refusedText();
            QString text = QStringLiteral("Event") + Str(event) + QStringLiteral(" Heat")
                + Str(heat) + QStringLiteral(" not found");
            if (!refused.isEmpty())
                text = refused;
            else if (!untaken.isEmpty())
                text += QStringLiteral(" in the ") + m_round + QStringLiteral(": its race ")
                    + untaken;
            if (noHeat > 0)
                text += QStringLiteral("; race") + noHeatWord(noHeat);
            setStatus(text);
            m_txEvent->setText(Str(event));
            m_txHeat->setText(Str(heat));
        }
    }
}

RoundJudge TimingSystem::roundJudge(int event, int heat, const QString &round) const
{
    std::shared_ptr<RoundOfRace> rounds;
    QString unread;
    try {
        rounds = std::make_shared<RoundOfRace>(*m_db, event, heat, round);
    } catch (const DbError &e) {
        unread = QStringLiteral("cannot be told to be of the %1: %2").arg(round, e.message());
    }
    return [rounds, unread](const ConsoleRace &race) {
        return rounds ? rounds->judge(race) : RoundVerdict { RoundVerdict::Untold, unread };
    };
}

void TimingSystem::getByNumber()
{
    if (!m_driver || refusedAsBusy())
        return;
    BusyPointer busy(m_prompter);
    CallGuard guard(*this);
    m_driver->GetRaceByNumber(ValInt(m_txRaceNum->text()));
    noteRaceStepped();
    loadList();
}

void TimingSystem::getThisRace()
{
    if (!m_driver || refusedAsBusy())
        return;
    CallGuard guard(*this);
    m_driver->getThisRace();
    noteRaceStepped();
    m_lbDateTime->setText(m_driver->getDateString());
    loadList();
}

void TimingSystem::stepRace(bool next)
{
    if (!m_driver || refusedAsBusy())
        return;
    BusyPointer busy(m_prompter);
    CallGuard guard(*this);
    if (next)
        m_driver->GetNextRace();
    else
        m_driver->GetPreviousRace();
    noteRaceStepped();
    m_lbDateTime->setText(m_driver->getDateString());
    loadList();
}

void TimingSystem::nextSession()
{
    if (!m_driver || refusedAsBusy())
        return;
    CallGuard guard(*this);
    m_status->setText(m_driver->nextSession());
}

void TimingSystem::prevSession()
{
    if (!m_driver || refusedAsBusy())
        return;
    CallGuard guard(*this);
    m_status->setText(m_driver->prevSession());
}

void TimingSystem::saveRace()
{
    // The button is off in both cases; a press already queued when it went off is dropped.
    if (m_callDepth > 0 || !holdsShownRace())
        return;
    // A race stepped to that the round judge cannot tell to be of the round shown: the operator
    // takes it, or not.
    if (!m_raceUntoldWhy.isEmpty()) {
        if (!askToTake(m_raceEvent, m_raceHeat, m_raceUntoldWhy, m_driver->heldRace(),
                QStringLiteral("Save it into Event") + Str(m_raceEvent) + QStringLiteral(" Heat")
                    + Str(m_raceHeat) + QStringLiteral(" in the ") + m_raceRound
                    + QLatin1Char('?')))
            return;
        if (!holdsShownRace())
            return;
        m_raceUntoldWhy.clear();
        updateButtons();
    }
    CallGuard guard(*this);
    m_driver->readSplits();
    for (int lane = 1; lane <= m_laneCount; ++lane) {
        // A lane the race says nothing of keeps what the heat holds: its 0 is no "no time".
        if (!m_driver->givesLane(lane))
            continue;
        m_host.saveTime(
            lane, m_driver->getTimes(lane), m_driver->getBackup(lane), m_driver->getSplits(lane));
    }
    m_host.refreshResults();
}

void TimingSystem::downloadEvents()
{
    if (!m_driver || !m_db || refusedAsBusy())
        return;
    CallGuard guard(*this);
    m_driver->setDB(*m_db);
    m_driver->DownLoadEvents(m_meet);
}

void TimingSystem::closeWindow()
{
    if (m_callDepth > 0) {
        // A console wait is running below us: end it, and close once it has returned.
        m_closePending = true;
        if (m_driver)
            m_driver->cancelWait();
        for (auto &port : m_ports)
            port->abortWaits();
        hide();
        return;
    }
    SetupData setup;
    for (int k = 0; k < 2; ++k) {
        const QString text = m_sysComm[k]->currentText();
        if (text.isEmpty())
            continue;
        const int port = ValInt(text.right(1));
        if (port >= 1 && port <= 4)
            setup.setTimingPort(k + 1, port);
    }
    for (auto &port : m_ports)
        port->close();
    m_loaded = false;
    hide();
    emit closed();
}

void TimingSystem::closeEvent(QCloseEvent *event)
{
    closeWindow();
    event->accept();
}
