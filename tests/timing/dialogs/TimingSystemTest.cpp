// The timing window offscreen, with a recording driver and host.
#include "timing/dialogs/TimingSystem.h"

#include "support/ConsoleSimulator.h"
#include "support/TestMeetDb.h"

#include "foundation/SetupData.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "timing/ColoTimer.h"
#include "timing/ConsoleLoss.h"
#include "timing/DakTimer.h"
#include "timing/TimingHost.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <utility>

namespace {

// Answers from fixed values and records the calls the window makes.
class RecordingTimer : public TimingSys
{
public:
    RecordingTimer(bool ports, bool sessions)
        : m_ports(ports)
        , m_sessions(sessions)
    { }
    bool hasSessions() override { return m_sessions; }
    bool usesPorts() override { return m_ports; }
    QString getTimerName() override { return QStringLiteral("Recorder"); }
    bool GetRace(int event, int heat) override
    {
        calls << QStringLiteral("GetRace %1 %2").arg(event).arg(heat);
        if (during)
            during();
        held = found;
        return found;
    }
    bool holdsRace() override { return held; }
    QString setCom(SerialPort *port) override
    {
        calls << QStringLiteral("setCom %1").arg(port->portNumber());
        return {};
    }
    float getTimes(int lane) override { return lane <= laneTimes.size() ? laneTimes[lane - 1] : 0; }
    float getBackup(int lane) override { return lane * 1.0f; }
    QList<float> getSplits(int lane) override { return { float(lane) }; }
    void readSplits() override { calls << QStringLiteral("readSplits"); }
    int getEventNumber() override { return 5; }
    int getHeatNumber() override { return 2; }
    int getRaceNumber() override { return 17; }
    int getThisRace() override
    {
        calls << QStringLiteral("getThisRace");
        return 0;
    }
    int GetNextRace() override
    {
        calls << QStringLiteral("GetNextRace");
        if (during)
            during();
        return 0;
    }
    int GetPreviousRace() override
    {
        calls << QStringLiteral("GetPreviousRace");
        return 0;
    }
    int GetRaceByNumber(int raceNumber) override
    {
        calls << QStringLiteral("GetRaceByNumber %1").arg(raceNumber);
        return 0;
    }
    QString nextSession() override
    {
        calls << QStringLiteral("nextSession");
        return QStringLiteral("next");
    }
    QString prevSession() override
    {
        calls << QStringLiteral("prevSession");
        return {};
    }
    void DownLoadEvents(Meet &) override { calls << QStringLiteral("DownLoadEvents"); }

    bool found = true;
    bool held = false;
    // Runs inside GetRace and GetNextRace, as window events do while a console is awaited.
    std::function<void()> during;
    QList<float> laneTimes;
    QStringList calls;

private:
    bool m_ports, m_sessions;
};

class RecordingHost : public TimingHost
{
public:
    void saveTime(int lane, float time, float backup, const QList<float> &splits) override
    {
        saved << QStringLiteral("%1 %2 %3 %4").arg(lane).arg(time).arg(backup).arg(splits.value(0));
    }
    void refreshResults() override { ++refreshes; }
    QStringList saved;
    int refreshes = 0;
};

class TimingSystemTest : public TestMeetDb
{
protected:
    template<typename T>
    T *control(const QString &name)
    {
        T *widget = window.findChild<T *>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    RecordingTimer *open(bool ports, bool sessions)
    {
        auto timer = std::make_unique<RecordingTimer>(ports, sessions);
        RecordingTimer *raw = timer.get();
        window.setDB(db());
        window.setTimer(std::move(timer));
        return raw;
    }
    ScriptedPrompter prompter;
    RecordingHost host;
    TimingSystem window { prompter, host };
};

} // namespace

TEST_F(TimingSystemTest, ControlsFollowTheDriver)
{
    open(false, false);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Recorder timing system"));
    EXPECT_TRUE(control<QGroupBox>(QStringLiteral("PortFrame"))->isHidden());
    EXPECT_TRUE(control<QPushButton>(QStringLiteral("btPrev"))->isHidden());
    QPushButton *next = control<QPushButton>(QStringLiteral("btNext"));
    EXPECT_EQ(next->text(), QStringLiteral("S"));
    EXPECT_EQ(next->toolTip(), QStringLiteral("Select session from list"));
    next->click();
    EXPECT_EQ(control<QLabel>(QStringLiteral("status"))->text(), QStringLiteral("next"));
    EXPECT_EQ(control<QPushButton>(QStringLiteral("btRacenum"))->toolTip(),
        QStringLiteral("Gte race by race number"));

    window.setTimer(std::make_unique<RecordingTimer>(true, true));
    EXPECT_FALSE(control<QGroupBox>(QStringLiteral("PortFrame"))->isHidden());
    EXPECT_EQ(next->text(), QStringLiteral("M+"));

    // No driver: nothing to press, nothing crashes.
    window.setTimer(nullptr);
    EXPECT_FALSE(control<QPushButton>(QStringLiteral("GetRace"))->isEnabled());
    control<QPushButton>(QStringLiteral("GetRace"))->click();
    control<QPushButton>(QStringLiteral("SaveRace"))->click();
    EXPECT_TRUE(host.saved.isEmpty());
}

TEST_F(TimingSystemTest, FindListAndSaveARace)
{
    ASSERT_TRUE(SetupData().setLanes(8));
    RecordingTimer *timer = open(false, true);
    timer->laneTimes = { 0, 105.32f, 59.5f };
    window.setEventHeat(5, 2, 4);
    QLineEdit *event = control<QLineEdit>(QStringLiteral("txEvent"));
    QLineEdit *heat = control<QLineEdit>(QStringLiteral("txHeat"));
    EXPECT_EQ(event->text(), QStringLiteral(" 5"));
    EXPECT_EQ(heat->text(), QStringLiteral(" 2"));
    QListWidget *list = control<QListWidget>(QStringLiteral("lsTimes"));
    EXPECT_EQ(list->count(), 0);

    timer->found = false;
    control<QPushButton>(QStringLiteral("GetRace"))->click();
    EXPECT_EQ(timer->calls.last(), QStringLiteral("GetRace 5 2"));
    EXPECT_EQ(control<QLabel>(QStringLiteral("status"))->text(),
        QStringLiteral("Event 5 Heat 2 not found"));
    EXPECT_FALSE(control<QPushButton>(QStringLiteral("SaveRace"))->isEnabled());

    timer->found = true;
    control<QPushButton>(QStringLiteral("GetRace"))->click();
    EXPECT_TRUE(control<QLabel>(QStringLiteral("status"))->text().isEmpty());
    ASSERT_EQ(list->count(), 8);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("NT"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("1:05.32"));
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("txRaceNum"))->text(), QStringLiteral(" 17"));

    timer->calls.clear();
    control<QPushButton>(QStringLiteral("SaveRace"))->click();
    EXPECT_EQ(timer->calls, QStringList { QStringLiteral("readSplits") });
    ASSERT_EQ(host.saved.size(), 8);
    EXPECT_EQ(host.saved[1], QStringLiteral("2 105.32 2 2"));
    EXPECT_EQ(host.saved[7], QStringLiteral("8 0 8 8"));
    EXPECT_EQ(host.refreshes, 1);

    // Empty boxes ask for event 0, heat 0.
    event->clear();
    heat->clear();
    control<QPushButton>(QStringLiteral("GetRace"))->click();
    EXPECT_EQ(timer->calls.last(), QStringLiteral("GetRace 0 0"));
}

TEST_F(TimingSystemTest, PortChoicesAreStored)
{
    RecordingTimer *timer = open(true, true);
    window.setTimerPort(QStringLiteral("1"));
    EXPECT_TRUE(control<QRadioButton>(QStringLiteral("TimeSys(0)"))->isChecked());
    EXPECT_EQ(timer->calls.last(), QStringLiteral("setCom 1"));

    QComboBox *sys2 = control<QComboBox>(QStringLiteral("Sys2Comm"));
    ASSERT_EQ(sys2->count(), 4);
    sys2->setCurrentIndex(2);
    emit sys2->activated(2);
    EXPECT_EQ(SetupData().getTimingPort(2), 3);

    control<QComboBox>(QStringLiteral("Sys1Comm"))->setCurrentIndex(2);
    control<QPushButton>(QStringLiteral("Closit"))->click();
    EXPECT_EQ(SetupData().getTimingPort(1), 3);
    EXPECT_TRUE(window.isHidden());
}

// A hand-edited port of 7 selects no entry and opens nothing; a later choice works.
TEST_F(TimingSystemTest, StoredPortOutsideTheListSelectsNothing)
{
    SetupData setup;
    ASSERT_TRUE(
        setup.putProfile(QStringLiteral("Timing"), QStringLiteral(" 1"), QStringLiteral("7")));
    RecordingTimer *timer = open(true, true);
    QComboBox *sys1 = control<QComboBox>(QStringLiteral("Sys1Comm"));
    EXPECT_EQ(sys1->currentIndex(), -1);
    window.setTimerPort(QStringLiteral("7"));
    EXPECT_FALSE(window.systemPort(1).isOpen());
    sys1->setCurrentIndex(1);
    emit sys1->activated(1);
    EXPECT_EQ(SetupData().getTimingPort(1), 2);
    control<QRadioButton>(QStringLiteral("TimeSys(0)"))->click();
    EXPECT_EQ(timer->calls.last(), QStringLiteral("setCom 2"));
}

// Closing the window during a console wait ends the wait as no reply; the window closes
// when the call has returned.
TEST_F(TimingSystemTest, CloseDuringAConsoleWait)
{
    ConsoleSimulator console(1);
    ASSERT_TRUE(console.ok());
    console.answer = [](const QByteArray &p) {
        return p == "W" ? coloFrame(QByteArray("\x06\x00", 2)) : QByteArray();
    };
    auto driver = std::make_unique<ColoTimer>(prompter, nullptr);
    driver->setReplyWait(10000);
    window.setDB(db());
    window.setTimer(std::move(driver));
    window.setTimerPort(QStringLiteral("1"));
    ASSERT_TRUE(window.systemPort(1).isOpen());
    window.show();
    bool closedSeen = false;
    QObject::connect(&window, &TimingSystem::closed, [&] { closedSeen = true; });
    QTimer::singleShot(50, [&] {
        // A second command meanwhile answers at once, then the window is closed.
        control<QPushButton>(QStringLiteral("thisRace"))->click();
        window.close();
    });
    QElapsedTimer clock;
    clock.start();
    control<QPushButton>(QStringLiteral("GetRace"))->click();
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(closedSeen);
    EXPECT_TRUE(window.isHidden());
    EXPECT_FALSE(window.systemPort(1).isOpen());
}

// "Get Race" on a console that is unplugged while the window waits for it: one message, and a
// status line that says the console was lost, not that the race was not found. Choosing the
// system again lends the driver the port afresh.
TEST_F(TimingSystemTest, ConsoleLostDuringGetRaceIsNoMissingRace)
{
    ConsoleSimulator console(1);
    ASSERT_TRUE(console.ok());
    console.commandLength = [](const QByteArray &pending) { return pending.size(); };
    console.answer = [&](const QByteArray &) {
        console.vanish();
        return QByteArray();
    };
    auto driver = std::make_unique<DakTimer>(prompter, nullptr, 6);
    driver->setReplyWait(2000);
    window.setDB(db());
    window.setTimer(std::move(driver));
    window.setTimerPort(QStringLiteral("1"));
    window.show();
    control<QLineEdit>(QStringLiteral("txEvent"))->setText(QStringLiteral("5"));
    control<QLineEdit>(QStringLiteral("txHeat"))->setText(QStringLiteral("2"));
    QElapsedTimer clock;
    clock.start();
    control<QPushButton>(QStringLiteral("GetRace"))->click();
    control<QPushButton>(QStringLiteral("GetRace"))->click();
    control<QAbstractSpinBox>(QStringLiteral("UpDown1"))->stepUp();
    EXPECT_LT(clock.elapsed(), 4000);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, ConsoleLoss::message());
    EXPECT_EQ(control<QLabel>(QStringLiteral("status"))->text(), ConsoleLoss::message());
    EXPECT_TRUE(window.timer()->consoleLost());
    control<QRadioButton>(QStringLiteral("TimeSys(0)"))->click();
    EXPECT_FALSE(window.timer()->consoleLost());
}

// A race is saved only into the heat it was read for: the one Get Race asked for, or the one
// the console's numbers name for a race stepped to (a session step leaves it). While the
// results tab shows another heat Save is off and the status line names both; the race a new
// driver holds when made was read for no heat.
TEST_F(TimingSystemTest, ARaceIsSavedOnlyIntoTheHeatItWasReadFor)
{
    ASSERT_TRUE(SetupData().setLanes(8));
    RecordingTimer *timer = open(false, true); // its races are event 5, heat 2
    timer->laneTimes = { 61.5f };
    QPushButton *save = control<QPushButton>(QStringLiteral("SaveRace"));
    QLabel *status = control<QLabel>(QStringLiteral("status"));
    window.setEventHeat(5, 1, 3);
    control<QPushButton>(QStringLiteral("GetRace"))->click();
    EXPECT_TRUE(save->isEnabled());

    window.setEventHeat(5, 2, 3);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(status->text(),
        QStringLiteral("Race held is Event 5 Heat 1, Results shows Event 5 Heat 2"));
    save->click();
    EXPECT_TRUE(host.saved.isEmpty());
    window.setEventHeat(5, 1, 3);
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(status->text().isEmpty());

    // Asked for another heat than the tab shows.
    control<QLineEdit>(QStringLiteral("txHeat"))->setText(QStringLiteral("3"));
    control<QPushButton>(QStringLiteral("GetRace"))->click();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(status->text(),
        QStringLiteral("Race held is Event 5 Heat 3, Results shows Event 5 Heat 1"));

    // Stepped to the console's race of event 5 heat 2, the heat the tab then shows.
    window.setEventHeat(5, 2, 3);
    control<QAbstractSpinBox>(QStringLiteral("UpDown1"))->stepUp();
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(status->text().isEmpty());
    control<QPushButton>(QStringLiteral("btNext"))->click();
    ASSERT_TRUE(save->isEnabled());
    save->click();
    ASSERT_EQ(host.saved.size(), 8);
    EXPECT_EQ(host.saved[0], QStringLiteral("1 61.5 1 1"));

    auto fresh = std::make_unique<RecordingTimer>(false, true);
    fresh->held = true;
    window.setTimer(std::move(fresh));
    EXPECT_FALSE(save->isEnabled());
}

// A step that reads nothing (the recorder's steps, like a console that stays silent) leaves
// the race held as it was: read in the prelims, it is not offered to the final heat of the same
// number that the tab shows when the step is pressed.
TEST_F(TimingSystemTest, AStepThatReadsNothingKeepsTheViewTheRaceWasReadIn)
{
    open(false, true); // its races are event 5, heat 2
    QPushButton *save = control<QPushButton>(QStringLiteral("SaveRace"));
    window.setEventHeat(5, 2, 3, QStringLiteral("Prelims/TF"));
    control<QPushButton>(QStringLiteral("GetRace"))->click();
    ASSERT_TRUE(save->isEnabled());
    window.setEventHeat(5, 2, 3, QStringLiteral("Finals"));
    ASSERT_FALSE(save->isEnabled());
    control<QAbstractSpinBox>(QStringLiteral("UpDown1"))->stepUp();
    EXPECT_FALSE(save->isEnabled());
    control<QPushButton>(QStringLiteral("thisRace"))->click();
    EXPECT_FALSE(save->isEnabled());
    save->click();
    EXPECT_TRUE(host.saved.isEmpty());
    window.setEventHeat(5, 2, 3, QStringLiteral("Prelims/TF"));
    EXPECT_TRUE(save->isEnabled());
}

// While a read is under way the race held before is still the driver's, for the very heat the
// tab shows: Save is off all the same, and a press meanwhile saves nothing.
TEST_F(TimingSystemTest, NothingIsSavedWhileARaceIsRead)
{
    RecordingTimer *timer = open(false, true);
    timer->laneTimes = { 61.5f };
    QPushButton *save = control<QPushButton>(QStringLiteral("SaveRace"));
    window.setEventHeat(5, 2, 3);
    control<QPushButton>(QStringLiteral("GetRace"))->click();
    ASSERT_TRUE(save->isEnabled());
    bool pressed = false;
    timer->during = [&] {
        pressed = true;
        EXPECT_FALSE(save->isEnabled());
        save->click();
    };
    timer->calls.clear();
    control<QPushButton>(QStringLiteral("GetRace"))->click();
    EXPECT_TRUE(pressed);
    EXPECT_EQ(timer->calls, QStringList { QStringLiteral("GetRace 5 2") });
    EXPECT_TRUE(host.saved.isEmpty());
    EXPECT_TRUE(save->isEnabled());
}

// Whatever would ask the console again while a driver call waits for it is not run: the status
// line says the console is busy, until the call under way has returned. A press dropped without
// a word would leave the user waiting for a race never asked for.
TEST_F(TimingSystemTest, APressDuringAConsoleWaitSaysTheConsoleIsBusy)
{
    RecordingTimer *timer = open(false, true);
    window.setEventHeat(5, 2, 3);
    QLabel *status = control<QLabel>(QStringLiteral("status"));
    auto click = [this](const char *name) {
        return [this, name] { control<QPushButton>(QLatin1String(name))->click(); };
    };
    auto *arrows = control<QAbstractSpinBox>(QStringLiteral("UpDown1"));
    const struct
    {
        const char *name;
        std::function<void()> press;
    } presses[] = {
        { "up arrow", [&] { arrows->stepUp(); } },
        { "down arrow", [&] { arrows->stepDown(); } },
        { "Get Race", click("GetRace") },
        { "T", click("thisRace") },
        { "Get by race #", click("btRacenum") },
        { "M+", click("btNext") },
        { "M-", click("btPrev") },
        { "Download events",
            [&] { window.findChild<QAction *>(QStringLiteral("mnuDownload"))->trigger(); } },
    };
    // The call under way: a Get Race, or a step to the next race.
    const struct
    {
        const char *name;
        std::function<void()> call;
        QString made;
    } calls[] = {
        { "during Get Race", click("GetRace"), QStringLiteral("GetRace 5 2") },
        { "during a step", [&] { arrows->stepUp(); }, QStringLiteral("GetNextRace") },
    };
    for (const auto &c : calls) {
        for (const auto &p : presses) {
            SCOPED_TRACE(std::string(p.name) + " " + c.name);
            QString said;
            bool pressed = false;
            timer->during = [&] {
                // Once: the press itself may be a Get Race or a step.
                if (std::exchange(pressed, true))
                    return;
                p.press();
                said = status->text();
            };
            timer->calls.clear();
            c.call();
            timer->during = nullptr;
            EXPECT_EQ(said, TimingSystem::busyMessage());
            EXPECT_EQ(timer->calls, QStringList { c.made });
            EXPECT_TRUE(status->text().isEmpty());
        }
    }
}
