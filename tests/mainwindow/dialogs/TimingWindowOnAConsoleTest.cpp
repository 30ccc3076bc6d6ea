// The timing window over the real Results tab, with every kind of console on a pseudo-terminal
// (or the race file and result files that the Omega and IST systems leave): a race goes into
// the heat it was read for and no other, and nothing is saved while a read waits. The meet
// database is read after every "Save times...", so a race stored in another heat shows there.
#include "mainwindow/ui/ResultsTab.h"
#include "mainwindow/ui/Rivo6.h"

#include "foundation/SetupData.h"
#include "mainwindow/MeetContext.h"
#include "mainwindow/MeetWorkspace.h"
#include "mainwindow/WindowTestSupport.h"
#include "mainwindow/dialogs/AddSwimoff.h"
#include "mainwindow/dialogs/CreateMeetSupport.h"
#include "meet/Meet.h"
#include "meet/Sessions.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/profile/IniFile.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "platform/serial/SerialPort.h"
#include "seeding/Seeding.h"
#include "support/ConsoleSimulator.h"
#include "timing/ColoTimer.h"
#include "timing/DakTimer.h"
#include "timing/OmegaRecord.h"
#include "timing/OmegaWriter.h"
#include "timing/RefusedReply.h"
#include "timing/dialogs/TimingSystem.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>

namespace {

enum class Kind { Colorado, Daktronics, BestBET, Omega, IST };

constexpr float NT = 10000.0f;
// Long, so that a console's answer on a busy machine is never taken for silence.
constexpr int ReplyWaitMs = 10000;
// The bound on waiting for an event the test needs.
constexpr int EventBoundMs = 10000;

// Lane l of heat h swims 1:0h.l0, so that the heats tell apart in the database.
float laneTime(int heat, int lane)
{
    return 100.0f + float(heat) + 0.1f * float(lane);
}

quint32 laneMs(int heat, int lane)
{
    return 60000 + 1000 * quint32(heat) + 100 * quint32(lane);
}

QByteArray field3(int value)
{
    return QByteArray::number(value).rightJustified(3, ' ');
}

// A Daktronics lane field "mm:ss.hh ".
QByteArray dakField(int heat, int lane)
{
    if (lane > 2)
        return "00:00.00 ";
    return "01:" + QByteArray::number(heat + 0.1 * lane, 'f', 2).rightJustified(5, '0') + " ";
}

QByteArray dakPacket(const QByteArray &text)
{
    return DakTimer::packet(text);
}

// Omega console messages of one race: its start, and the arrival of lanes 1 and 2.
QByteArray omegaRace(int event, int heat)
{
    auto number
        = [](int value, int width) { return QByteArray::number(value).rightJustified(width, '0'); };
    QByteArray text = OmegaWriter::MessageStart + "S " + "FF" + number(1, 2) + number(event, 3)
        + number(heat, 2) + "xx\x04" + "123456789" + "tail\x04";
    for (int lane : { 1, 2 }) {
        const QByteArray time = "1:0" + QByteArray::number(laneTime(heat, lane) - 100.0f, 'f', 2);
        text += OmegaWriter::MessageStart + "A " + "FF" + number(1, 2) + number(event, 3)
            + number(heat, 2) + "abc" + OmegaWriter::DataMarker + "xy" + QByteArray::number(lane)
            + number(1, 2) + " " + time.rightJustified(11, ' ');
    }
    return text;
}

// A console that has the race of every event and heat asked for. While `holdNext` is set, the
// reply to the next race request is kept back and `held` runs on the window's thread, inside
// the driver's wait; it sends the reply with `release`.
class Console
{
public:
    Console(Kind kind, QObject *context)
        : m_kind(kind)
        , m_context(context)
    {
        if (kind == Kind::Omega || kind == Kind::IST)
            return;
        sim = std::make_unique<ConsoleSimulator>(1);
        if (kind == Kind::Daktronics) {
            sim->commandLength = [](const QByteArray &pending) -> qsizetype {
                const qsizetype etb = pending.indexOf('\x17');
                return etb < 0 ? 0 : etb + 1;
            };
        } else if (kind == Kind::BestBET) {
            sim->commandLength = [](const QByteArray &pending) -> qsizetype {
                if (pending.startsWith("W"))
                    return 1;
                return pending.startsWith("SEH") && pending.size() >= 7 ? 7 : 0;
            };
        }
        sim->answer = [this](const QByteArray &command) { return answer(command); };
        sim->answerOnItsOwnThread();
    }

    bool isRaceRequest(const QByteArray &command) const
    {
        switch (m_kind) {
        case Kind::Colorado:
            return command.startsWith("SB");
        case Kind::Daktronics:
            return command.mid(10, 2) == "20";
        case Kind::BestBET:
            return command.startsWith("S");
        default:
            return false;
        }
    }
    qsizetype requests() const
    {
        const QList<QByteArray> commands = sim->commandsSoFar();
        return std::count_if(commands.begin(), commands.end(),
            [&](const QByteArray &c) { return isRaceRequest(c) || c == "SSC"; });
    }
    void release() { sim->send(m_kept); }

    std::unique_ptr<ConsoleSimulator> sim;
    // Touched on the console's thread only between the request and `held`.
    bool holdNext = false;
    // The reply to the next race request is sent at once, and `held` is queued on the window's
    // thread as a press made during the driver's wait is: it runs once the window serves
    // events again.
    bool pressNext = false;
    std::function<void()> held;
    // Set while no request is under way: makes each race reply into another.
    std::function<QByteArray(const QByteArray &)> alter;

private:
    // Runs on the console's thread.
    QByteArray answer(const QByteArray &command)
    {
        QByteArray reply;
        bool race = false;
        switch (m_kind) {
        case Kind::Colorado: {
            if (command == "W")
                return coloFrame(QByteArray("\x06\x00", 2));
            ColoRace r;
            r.event = m_event;
            r.heat = m_heat;
            if (command == "SSC") {
                r.splitCount = 1;
                r.splits = { { laneMs(m_heat, 1) / 2 }, { laneMs(m_heat, 2) / 2 } };
                return coloFrame(r.splitPayload());
            }
            if (!command.startsWith("SBE"))
                return {};
            r.heat = m_heat = quint8(command[3]);
            r.event = m_event = quint8(command[4]);
            r.raceLow = m_heat;
            for (int lane = 1; lane <= 2; ++lane)
                r.lanes.append({ laneMs(m_heat, lane), laneMs(m_heat, lane) + 10 });
            reply = coloFrame(r.racePayload());
            race = true;
            break;
        }
        case Kind::Daktronics: {
            QList<QByteArray> lanes;
            if (command.mid(10, 3) == "203") {
                for (int lane = 1; lane <= 6; ++lane)
                    lanes << dakField(m_heat, lane);
                return dakPacket("160" + QByteArray(20, '.') + lanes.join());
            }
            if (command.mid(10, 3) != "202")
                return {};
            // "202", the race file name CURRFILE, the event in three digits, the heat in two.
            m_event = command.mid(21, 3).toInt();
            m_heat = command.mid(24, 2).toInt();
            for (int lane = 1; lane <= 6; ++lane)
                lanes << dakField(m_heat, lane);
            reply = dakPacket("101101........" + QByteArray::number(m_heat).rightJustified(4, '0')
                + QByteArray::number(m_event).rightJustified(3, '0')
                + QByteArray::number(m_heat).rightJustified(2, '0') + lanes.join());
            race = true;
            break;
        }
        case Kind::BestBET: {
            if (!command.startsWith("SEH"))
                return {};
            m_event = command.mid(3, 2).toInt();
            m_heat = command.mid(5).toInt();
            reply = field3(m_heat) + field3(m_event) + field3(m_heat)
                + QByteArray("12/13/26 10:15:02").leftJustified(17, ' ');
            // A field for each of the pool's six lanes, blank where no one swam.
            for (int lane = 1; lane <= 6; ++lane) {
                reply += (lane <= 2 ? QByteArray::number(60 + m_heat + 0.1 * lane, 'f', 2)
                                    : QByteArray())
                             .rightJustified(8, ' ');
            }
            race = true;
            break;
        }
        default:
            return {};
        }
        if (race && alter)
            reply = alter(reply);
        if (race && holdNext) {
            holdNext = false;
            m_kept = reply;
            QMetaObject::invokeMethod(
                m_context, [this] { held(); }, Qt::QueuedConnection);
            return {};
        }
        if (race && pressNext) {
            pressNext = false;
            QMetaObject::invokeMethod(
                m_context, [this] { held(); }, Qt::QueuedConnection);
        }
        return reply;
    }

    Kind m_kind;
    QObject *m_context;
    int m_event = 0;
    int m_heat = 0;
    QByteArray m_kept;
};

// The IST system's result file of a heat in the meet's folder, its two lanes' times.
void writeIstRace(const QDir &meetFolder, int event, int heat)
{
    EXPECT_TRUE(meetFolder.mkpath(QStringLiteral("ist")));
    QFile file(meetFolder.filePath(QStringLiteral("ist/ABC-%1-%2F1.gen")
                                       .arg(event, 3, 10, QLatin1Char('0'))
                                       .arg(heat, 2, 10, QLatin1Char('0'))));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray text = "x;y;1\r\n";
    for (int lane = 1; lane <= 2; ++lane) {
        const QByteArray seconds = QByteArray::number(60 + heat + 0.1 * lane, 'f', 2);
        text += QByteArray::number(lane) + ";" + seconds + ";" + seconds + "\r\n";
    }
    file.write(text);
}

// A swimmer of the meet's one event: her names, and her heat and lane in its first swims.
struct SeededSwimmer
{
    QString first;
    QString last;
    int heat = 0;
    int lane = 0;
};

// A swimmer of the club entered in the event and seeded in her heat and lane of its first swims
// (race type 1, or 2 for prelims), without a time.
void addSwimmer(Database &db, int team, int event, const SeededSwimmer &swimmer, int raceType = 1)
{
    db.exec(QStringLiteral("INSERT INTO Swimmer (Frname, Lname, Sex, TeamKey) VALUES (?, ?, 'F', "
                           "?)"),
        { swimmer.first, swimmer.last, team });
    db.exec(QStringLiteral("INSERT INTO Entry (SwimmerKey, EventKey, SeedTime, SeedCourse) VALUES "
                           "(?, ?, 100, 1)"),
        { db.lastInsertRowId(), event });
    db.exec(QStringLiteral("INSERT INTO Results (Entrykey, Result, Backup, Scratch, DQ, CourseKey, "
                           "raceType) VALUES (?, 0, 0, 0, 0, 1, ?)"),
        { db.lastInsertRowId(), raceType });
    db.exec(QStringLiteral("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, ?, ?)"),
        { db.lastInsertRowId(), swimmer.heat, swimmer.lane });
}

// Kim H<heat>L<lane>, a swimmer of the timed-final event in that heat and lane.
void addSwimmer(Database &db, int team, int event, int heat, int lane)
{
    addSwimmer(db, team, event,
        { QStringLiteral("Kim"), QStringLiteral("H%1L%2").arg(heat).arg(lane), heat, lane });
}

// A meet of one event (its key also its number), a timed final or, with finals, swum in prelims,
// in one session, made at `path`; its event's key.
int buildMeet(const QString &path, bool finals, const QList<SeededSwimmer> &swimmers)
{
    int event = 0;
    {
        ScriptedPrompter quiet;
        ScriptedForms noForms;
        MeetWorkspace builder(quiet, noForms);
        EXPECT_TRUE(builder.createMeetDatabase(path, [](Meet &meet) {
            meet.CreateMeet();
            meet.setMeetname(QStringLiteral("Timing meet"));
            meet.update();
        }));
    }
    {
        auto db = Database::open(path);
        db->exec(QStringLiteral("INSERT INTO Teams (TeamCode, TeamName) VALUES ('AAA', 'A')"));
        const int team = int(db->lastInsertRowId());
        db->exec(QStringLiteral("INSERT INTO Events (EventNumber, Sex, Minage, Maxage, "
                                "Distance, strokeKey, Final, Scoring) VALUES ('1', 'F', 0, "
                                "99, 100, 1, ?, -1)"),
            { finals ? -1 : 0 });
        event = int(db->lastInsertRowId());
        for (const SeededSwimmer &swimmer : swimmers)
            addSwimmer(*db, team, event, swimmer, finals ? 2 : 1);
        Sessions sessions;
        sessions.setDB(*db);
        sessions.openTable();
        sessions.addEventToSession(
            event, sessions.add(QStringLiteral("Morning"), 3, QStringLiteral("N"), 1));
    }
    return event;
}

// A meet of one timed-final event with two heats of two swimmers; its event's key.
int buildMeet2Heats(const QString &path)
{
    QList<SeededSwimmer> swimmers;
    for (int heat = 1; heat <= 2; ++heat) {
        for (int lane = 1; lane <= 2; ++lane)
            swimmers.append({ QStringLiteral("Kim"), QStringLiteral("H%1L%2").arg(heat).arg(lane),
                heat, lane });
    }
    return buildMeet(path, false, swimmers);
}

// Chooses the meet's one event on the Results tab.
void chooseTheEvent(Rivo6 &window)
{
    QListWidget *events = window.findChild<QListWidget *>(QStringLiteral("lsResEvents"));
    EXPECT_EQ(events->count(), 1);
    events->setCurrentRow(0);
    window.resultsTab().loadEvent();
}

// That meet, open in the main window with the event chosen on the Results tab, and its timing
// system set to the console.
class Meet2Heats
{
public:
    explicit Meet2Heats(Kind kind)
    {
        forgetMeetToReopen();
        path = dir.filePath(QStringLiteral("timing.sqlite"));
        event = buildMeet2Heats(path);
        const QDir folder(dir.path());
        if (kind == Kind::Omega) {
            // The console's first race in the file is another event's (a relay of event 9). The
            // races came in an hour before the test's steps.
            OmegaWriter writer(folder.filePath(QStringLiteral("timer.dat")));
            writer.setClock([] { return QDateTime::currentDateTime().addSecs(-3600); });
            for (const auto &[e, h] : { std::pair { 9, 1 }, { event, 1 }, { event, 2 } })
                EXPECT_TRUE(writer.putDataString(omegaRace(e, h)));
        } else if (kind == Kind::IST) {
            for (int heat = 1; heat <= 2; ++heat)
                writeIstRace(folder, event, heat);
        }

        window = std::make_unique<Rivo6>(prompter, forms);
        window->openMeetDatabase(path);
        const char *systems[] = { "COLORADO", "DAKTRONICS", "BESTBET", "OMEGA", "IST" };
        EXPECT_TRUE(SetupData().setTimingSystem(QLatin1String(systems[int(kind)])));
        tab = &window->resultsTab();
        ResultsTab::Outputs outputs;
        outputs.askCopies = [] { return ResultsTab::Copies {}; };
        outputs.doScoring = [](int, bool) {};
        tab->setOutputs(outputs);
        chooseTheEvent(*window);
    }

    // "Save times..." on the tab, then each swimmer's stored result by heat and lane, in the
    // meet at `meetPath` (this one's when none is given).
    QMap<QPair<int, int>, float> saveTimes(const QString &meetPath = {})
    {
        window->findChild<QPushButton *>(QStringLiteral("SaveTimes"))->click();
        QMap<QPair<int, int>, float> stored;
        auto db = Database::open(meetPath.isEmpty() ? path : meetPath);
        Statement &rows = db->prepare(QStringLiteral(
            "SELECT Seeding.Heat, Seeding.Lane, Results.Result FROM Results INNER JOIN Seeding "
            "ON Results.ResultKey = Seeding.ResultKey"));
        while (rows.step())
            stored[{ rows.value(0).toInt(), rows.value(1).toInt() }] = rows.value(2).toFloat();
        return stored;
    }

    QTemporaryDir dir;
    QString path;
    int event = 0;
    ScriptedPrompter prompter;
    ScriptedForms forms;
    std::unique_ptr<Rivo6> window;
    ResultsTab *tab = nullptr;
};

// The files of these names in `folder` that this program holds open.
QStringList openFilesIn(const QString &folder, const QStringList &names)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    QStringList open;
    for (const QString &fd :
        fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QFileInfo target(QFileInfo(fds.filePath(fd)).symLinkTarget());
        if (target.path() == root && names.contains(target.fileName()))
            open << target.fileName();
    }
    return open;
}

// Heat h of the database holds its own times (or none); no heat ever holds another's.
void expectStored(const QMap<QPair<int, int>, float> &stored, bool heat1, bool heat2)
{
    ASSERT_EQ(stored.size(), 4);
    for (int heat = 1; heat <= 2; ++heat) {
        for (int lane = 1; lane <= 2; ++lane) {
            SCOPED_TRACE(QStringLiteral("heat %1 lane %2").arg(heat).arg(lane).toStdString());
            const bool timed = heat == 1 ? heat1 : heat2;
            EXPECT_NEAR(stored.value({ heat, lane }), timed ? laneTime(heat, lane) : NT, 0.001);
        }
    }
}

// The timing window that the meet's "Timing System..." opens, and the controls a test presses and
// reads.
struct TimingControls
{
    explicit TimingControls(Rivo6 &window)
    {
        window.findChild<QPushButton *>(QStringLiteral("Timing_System"))->click();
        timing = window.findChild<TimingSystem *>();
        EXPECT_NE(timing, nullptr);
        if (!timing)
            return;
        save = timing->findChild<QPushButton *>(QStringLiteral("SaveRace"));
        getRace = timing->findChild<QPushButton *>(QStringLiteral("GetRace"));
        status = timing->findChild<QLabel *>(QStringLiteral("status"));
        times = timing->findChild<QListWidget *>(QStringLiteral("lsTimes"));
    }

    TimingSystem *timing = nullptr;
    QPushButton *save = nullptr;
    QPushButton *getRace = nullptr;
    QLabel *status = nullptr;
    QListWidget *times = nullptr;
};

} // namespace

// Every console, through one timing window open the whole time: the race of heat 1 is read and
// the tab steps on to heat 2, where "<< Save this race" is off and the status line names both
// heats; the Omega console's first race (another event's) is not offered when the window
// opens. A Colorado or Daktronics console that answers late serves the window meanwhile: Save
// is off then, nothing pressed in between sends a request (an arrow says the console is busy),
// so the reply read is the one asked for. The BestBET console's wait serves nothing: what was
// pressed during it is refused the same way once it is over (an arrow run after the wait wrote
// heat 2's neighbour into the Heat box while the tab showed heat 2's race), and the busy word
// is gone with the wait (it stayed under the race listed). Heat 2's
// race then goes into heat 2, and heat 1's, read again, into heat 1.
TEST(TimingWindowOnAConsole, ARaceGoesIntoTheHeatItWasReadForAndNoOther)
{
    const struct
    {
        Kind kind;
        const char *name;
        bool waits; // the driver serves the window while it waits for the console
        bool frozen; // the driver's wait serves no window events
    } consoles[] = {
        { Kind::Colorado, "Colorado", true, false },
        { Kind::Daktronics, "Daktronics", true, false },
        { Kind::BestBET, "BestBET", false, true },
        { Kind::Omega, "Omega", false, false },
        { Kind::IST, "IST", false, false },
    };
    for (const auto &c : consoles) {
        SCOPED_TRACE(c.name);
        Meet2Heats meet(c.kind);
        Console console(c.kind, meet.window.get());
        if (console.sim) {
            ASSERT_TRUE(console.sim->ok());
        }
        meet.window->findChild<QPushButton *>(QStringLiteral("Timing_System"))->click();
        QPointer<TimingSystem> timing = meet.window->findChild<TimingSystem *>();
        ASSERT_FALSE(timing.isNull());
        if (auto *colo = dynamic_cast<ColoTimer *>(timing->timer()))
            colo->setReplyWait(ReplyWaitMs);
        if (auto *dak = dynamic_cast<DakTimer *>(timing->timer()))
            dak->setReplyWait(ReplyWaitMs);
        auto find = [&](const char *name) {
            QWidget *w = timing->findChild<QWidget *>(QLatin1String(name));
            EXPECT_NE(w, nullptr) << name;
            return w;
        };
        auto *save = static_cast<QPushButton *>(find("SaveRace"));
        auto *getRace = static_cast<QPushButton *>(find("GetRace"));
        auto *status = static_cast<QLabel *>(find("status"));
        auto *times = static_cast<QListWidget *>(find("lsTimes"));
        auto grid = [&](int row) {
            QAbstractItemModel *model
                = meet.window->findChild<QTableView *>(QStringLiteral("resultGrid"))->model();
            return model->index(row, 3).data().toString();
        };
        EXPECT_FALSE(save->isEnabled());

        // Heat 1 read, the tab stepped on to heat 2.
        ASSERT_EQ(meet.tab->currentHeat(), 1);
        getRace->click();
        ASSERT_EQ(times->count(), 6);
        EXPECT_EQ(times->item(0)->text(), QStringLiteral("1:01.10"));
        EXPECT_TRUE(save->isEnabled());
        meet.tab->showNextHeat();
        EXPECT_FALSE(save->isEnabled());
        EXPECT_EQ(status->text(),
            QStringLiteral("Race held is Event %1 Heat 1, Results shows Event %1 Heat 2")
                .arg(meet.event));
        save->click();
        EXPECT_EQ(grid(0), QStringLiteral("NT"));
        EXPECT_FALSE(meet.tab->eventListsLocked());
        expectStored(meet.saveTimes(), false, false);

        // Heat 2 asked for; a console that answers late is pressed at meanwhile.
        bool pressed = false;
        if (c.waits || c.frozen) {
            (c.waits ? console.holdNext : console.pressNext) = true;
            console.held = [&] {
                pressed = true;
                const qsizetype asked = console.requests();
                EXPECT_FALSE(save->isEnabled());
                save->click();
                // The arrow is not run, and not dropped without a word.
                static_cast<QAbstractSpinBox *>(find("UpDown1"))->stepUp();
                EXPECT_EQ(status->text(), TimingSystem::busyMessage());
                // Even asked directly, the driver sends nothing inside the wait.
                timing->timer()->readSplits();
                EXPECT_EQ(console.requests(), asked);
                EXPECT_EQ(grid(0), QStringLiteral("NT"));
                if (c.waits)
                    console.release();
            };
        }
        getRace->click();
        EXPECT_EQ(pressed, c.waits || c.frozen);
        ASSERT_EQ(times->count(), 6);
        EXPECT_EQ(times->item(0)->text(), QStringLiteral("1:02.10"));
        EXPECT_EQ(static_cast<QLineEdit *>(find("txHeat"))->text().trimmed(), QStringLiteral("2"));
        // A press refused after a wait that served nothing was refused as the race came: the
        // status line says nothing of a busy console next to the race listed.
        EXPECT_TRUE(status->text().isEmpty());
        ASSERT_TRUE(save->isEnabled());
        save->click();
        EXPECT_EQ(grid(0), QStringLiteral("1:02.10"));
        expectStored(meet.saveTimes(), false, true);

        // Back on heat 1: the race of heat 2 is not offered there; heat 1's, read again, is.
        meet.tab->showPreviousHeat();
        EXPECT_FALSE(save->isEnabled());
        getRace->click();
        ASSERT_TRUE(save->isEnabled());
        save->click();
        EXPECT_EQ(grid(1), QStringLiteral("1:01.20"));
        expectStored(meet.saveTimes(), true, true);
        EXPECT_EQ(meet.window->findChild<TimingSystem *>(), timing.data());
        EXPECT_TRUE(timing->isVisible());
        // The window's ports close before the console's terminal goes.
        meet.window.reset();
    }
}

// Deleting the heat a race was read for gives its number to the next heat's swimmers: the race
// is no longer offered there, and a new read is.
TEST(TimingWindowOnAConsole, ARaceIsNotOfferedToTheSwimmersWhoTookItsHeatNumber)
{
    Meet2Heats meet(Kind::IST);
    meet.window->findChild<QPushButton *>(QStringLiteral("Timing_System"))->click();
    auto *timing = meet.window->findChild<TimingSystem *>();
    ASSERT_NE(timing, nullptr);
    auto *save = timing->findChild<QPushButton *>(QStringLiteral("SaveRace"));
    timing->findChild<QPushButton *>(QStringLiteral("GetRace"))->click();
    ASSERT_TRUE(save->isEnabled());

    meet.tab->deleteHeat();
    ASSERT_EQ(meet.tab->currentHeat(), 1);
    EXPECT_GT(meet.window->getResultKey(1), 0);
    EXPECT_FALSE(save->isEnabled());
    save->click();
    const QMap<QPair<int, int>, float> stored = meet.saveTimes();
    EXPECT_NEAR(stored.value({ 1, 1 }), NT, 0.001) << "the swimmer of heat 2, now heat 1";

    timing->findChild<QPushButton *>(QStringLiteral("GetRace"))->click();
    EXPECT_TRUE(save->isEnabled());
}

// A race read in the Prelims/TF view belongs to the prelim heat: the final heat of the same
// number is another race. Switching the tab's view takes Save away as stepping the heat does,
// and switching back offers the race again.
TEST(TimingWindowOnAConsole, ARaceReadForThePrelimsIsNotOfferedToTheFinal)
{
    Meet2Heats meet(Kind::IST);
    {
        // Heat 2's swimmers swim the final, in final heat 1.
        auto db = Database::open(meet.path);
        db->exec(QStringLiteral("UPDATE Events SET Final = 1 WHERE EventKey = ?"), { meet.event });
        db->exec(QStringLiteral("INSERT INTO Results (Entrykey, Result, Backup, Scratch, DQ, "
                                "CourseKey, raceType) SELECT Results.Entrykey, 0, 0, 0, 0, 1, 3 "
                                "FROM Results INNER JOIN Seeding ON Seeding.ResultKey = "
                                "Results.ResultKey WHERE Seeding.Heat = 2"));
        db->exec(QStringLiteral("INSERT INTO Seeding (ResultKey, Heat, Lane) SELECT "
                                "Results.ResultKey, 1, Results.ResultKey - 4 FROM Results WHERE "
                                "raceType = 3"));
    }
    meet.tab->loadEvent();
    meet.window->findChild<QPushButton *>(QStringLiteral("Timing_System"))->click();
    auto *timing = meet.window->findChild<TimingSystem *>();
    ASSERT_NE(timing, nullptr);
    auto *save = timing->findChild<QPushButton *>(QStringLiteral("SaveRace"));
    auto *status = timing->findChild<QLabel *>(QStringLiteral("status"));
    timing->findChild<QPushButton *>(QStringLiteral("GetRace"))->click();
    ASSERT_TRUE(save->isEnabled());

    meet.window->findChild<QRadioButton *>(QStringLiteral("opFinals"))->click();
    ASSERT_EQ(meet.tab->currentHeat(), 1);
    ASSERT_GT(meet.window->getResultKey(1), 0);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(status->text(),
        QStringLiteral("Race held is Event %1 Heat 1 Prelims/TF, Results shows Event %1 Heat 1 "
                       "Finals")
            .arg(meet.event));
    save->click();
    meet.window->findChild<QPushButton *>(QStringLiteral("SaveTimes"))->click();
    auto db = Database::open(meet.path);
    Statement &finals = db->prepare(
        QStringLiteral("SELECT COUNT(*) FROM Results WHERE raceType = 3 AND Result > 0 "
                       "AND Result < 10000"));
    ASSERT_TRUE(finals.step());
    EXPECT_EQ(finals.value(0).toInt(), 0) << "the prelim heat's times went into the final";
    finals.reset();

    meet.window->findChild<QRadioButton *>(QStringLiteral("opPrelims"))->click();
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(status->text().isEmpty());
}

// One console device on port 1: the Omega console, whose races the main window's capture takes
// while the meet is timed by Omega, then a console of another kind. The Omega capture runs and
// its race is saved; then the timing system changes, in the set-up of the same meet or by
// opening a second meet timed by the other console. The capture lets go of the port and of the
// meet's "timer.dat" and "omegat.dat" at once, so the other console is asked on that port at
// the first Get Race, without a word of error, and its race is saved. The timing window,
// opened for Omega before the capture's first tick, takes no port from it.
TEST(TimingWindowOnAConsole, AfterOmegaASerialConsoleOnTheSamePortIsAskedAtOnce)
{
    const struct
    {
        Kind kind;
        const char *name;
        const char *option; // in the set-up dialog
        const char *system;
    } consoles[] = {
        { Kind::Colorado, "Colorado", "opColorado", "COLORADO" },
        { Kind::Daktronics, "Daktronics", "opDaktronics", "DAKTRONICS" },
        { Kind::BestBET, "BestBET", "opBest", "BESTBET" },
    };
    for (const auto &c : consoles) {
        for (const bool secondMeet : { false, true }) {
            SCOPED_TRACE(std::string("Omega, then ") + c.name
                + (secondMeet ? " in a second meet" : " in the same meet"));
            Meet2Heats meet(c.kind);
            Console console(c.kind, meet.window.get());
            ASSERT_TRUE(console.sim->ok());
            Rivo6 &window = *meet.window;
            ASSERT_TRUE(SetupData().setTimingSystem(QStringLiteral("OMEGA")));
            ASSERT_TRUE(SetupData().setTimingPort(1, 1));
            window.TurnOnOmega();
            auto *timer1 = window.findChild<QTimer *>(QStringLiteral("Timer1"));
            auto *com = window.findChild<SerialPort *>(QStringLiteral("Com"));
            auto *openTiming = window.findChild<QPushButton *>(QStringLiteral("Timing_System"));
            openTiming->click();
            QPointer<TimingSystem> timing = window.findChild<TimingSystem *>();
            ASSERT_FALSE(timing.isNull());
            EXPECT_FALSE(timing->systemPort(1).isOpen());

            // The capture ticks at once from here on.
            timer1->setInterval(1);
            ASSERT_TRUE(QTest::qWaitFor([&] { return com->isOpen(); }, EventBoundMs));
            const QString raceFile = QDir(meet.dir.path()).filePath(QStringLiteral("timer.dat"));
            console.sim->send(omegaRace(meet.event, 1));
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return QFileInfo(raceFile).size() >= 118; }, EventBoundMs));
            timing->findChild<QPushButton *>(QStringLiteral("GetRace"))->click();
            auto *save = timing->findChild<QPushButton *>(QStringLiteral("SaveRace"));
            ASSERT_TRUE(save->isEnabled());
            save->click();
            EXPECT_TRUE(meet.prompter.messages.empty());
            expectStored(meet.saveTimes(), true, false);
            // The save's own word on the heat without times.
            meet.prompter.messages.clear();

            QString timed = meet.path;
            QTemporaryDir other;
            if (secondMeet) {
                timed = QDir(other.path()).filePath(QStringLiteral("second.sqlite"));
                buildMeet2Heats(timed);
                IniFile::write(QDir(other.path()).filePath(QStringLiteral("rivo6.ini")),
                    QStringLiteral("Timing"), QStringLiteral("System"), QLatin1String(c.system));
                window.openMeetDatabase(timed);
                ASSERT_EQ(window.workspace().path(), timed);
                chooseTheEvent(window);
            } else {
                QTimer::singleShot(0, &window, [&] {
                    QWidget *modal = QApplication::activeModalWidget();
                    ASSERT_NE(modal, nullptr);
                    modal->findChild<QRadioButton *>(QLatin1String(c.option))->click();
                    modal->findChild<QPushButton *>(QStringLiteral("OK"))->click();
                    if (modal->isVisible())
                        modal->close();
                });
                window.findChild<QAction *>(QStringLiteral("mnuSetMeet"))->trigger();
                ASSERT_EQ(SetupData().getTimingSystem(), QLatin1String(c.system));
            }
            EXPECT_FALSE(timer1->isActive());
            EXPECT_FALSE(com->isOpen());
            EXPECT_EQ(openFilesIn(meet.dir.path(), { "timer.dat", "omegat.dat" })
                          .join(", ")
                          .toStdString(),
                "");
            // The Omega console's window is closed, and goes.
            EXPECT_TRUE(QTest::qWaitFor([&] { return timing.isNull(); }, EventBoundMs));

            openTiming->click();
            timing = window.findChild<TimingSystem *>();
            ASSERT_FALSE(timing.isNull());
            if (auto *colo = dynamic_cast<ColoTimer *>(timing->timer()))
                colo->setReplyWait(ReplyWaitMs);
            if (auto *dak = dynamic_cast<DakTimer *>(timing->timer()))
                dak->setReplyWait(ReplyWaitMs);
            EXPECT_TRUE(timing->systemPort(1).isOpen());
            window.resultsTab().showNextHeat();
            timing->findChild<QPushButton *>(QStringLiteral("GetRace"))->click();
            auto *times = timing->findChild<QListWidget *>(QStringLiteral("lsTimes"));
            ASSERT_EQ(times->count(), 6);
            EXPECT_EQ(times->item(0)->text(), QStringLiteral("1:02.10"));
            save = timing->findChild<QPushButton *>(QStringLiteral("SaveRace"));
            ASSERT_TRUE(save->isEnabled());
            save->click();
            QStringList said;
            for (const auto &shown : meet.prompter.messages)
                said << shown.text;
            EXPECT_EQ(said.join(QLatin1Char('\n')).toStdString(), "");
            expectStored(meet.saveTimes(timed), !secondMeet, true);
            // The window's ports close before the console's terminal goes.
            meet.window.reset();
        }
    }
}

// The heats renumbered on the tab while the window holds the race of heat 2: the race is
// dropped, its times leave the list, the status line says why, and the heading counts the heats
// the meet then holds. A split left the times listed under an empty status line and the
// heading at "Heat 2 Last Heat" over three heats.
TEST(TimingWindowOnAConsole, RenumberedHeatsDropTheRaceHeldAndSayWhy)
{
    const struct
    {
        const char *command;
        const char *heading;
        int heats; // the highest heat stored afterwards
    } cases[] = {
        { "mnuSplitUp", "Heat  2 of  3", 3 },
        { "mnuInserHeat", "Heat  2 of  3", 3 },
        { "mnuDeleteheat", "Heat 1 of  1", 1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        Meet2Heats meet(Kind::IST);
        meet.tab->showNextHeat();
        meet.window->findChild<QPushButton *>(QStringLiteral("Timing_System"))->click();
        auto *timing = meet.window->findChild<TimingSystem *>();
        ASSERT_NE(timing, nullptr);
        auto *save = timing->findChild<QPushButton *>(QStringLiteral("SaveRace"));
        auto *status = timing->findChild<QLabel *>(QStringLiteral("status"));
        auto *times = timing->findChild<QListWidget *>(QStringLiteral("lsTimes"));
        timing->findChild<QPushButton *>(QStringLiteral("GetRace"))->click();
        ASSERT_TRUE(save->isEnabled());
        ASSERT_EQ(times->item(0)->text(), QStringLiteral("1:02.10"));

        meet.window->findChild<QAction *>(QLatin1String(c.command))->trigger();
        EXPECT_EQ(times->count(), 0);
        EXPECT_EQ(status->text(),
            QStringLiteral("Race of Event %1 Heat 2 dropped: Results renumbered the heats from "
                           "Heat 2 on")
                .arg(meet.event));
        EXPECT_FALSE(save->isEnabled());
        EXPECT_EQ(meet.window->findChild<QLabel *>(QStringLiteral("lbHeat"))->text(),
            QLatin1String(c.heading));

        const QMap<QPair<int, int>, float> stored = meet.saveTimes();
        int highest = 0;
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
            highest = std::max(highest, it.key().first);
            EXPECT_NEAR(it.value(), NT, 0.001) << "heat " << it.key().first;
        }
        EXPECT_EQ(highest, c.heats);
        meet.window.reset();
    }
}

// The timing window opened before the IST system wrote the meet's first result file: Get Race
// says heat 1 is not found; once the file is written, the next press finds it, and heat 2's,
// written later still, is found at its first press. Each is saved into its own heat. Made with the
// folder empty, the driver looked for names beginning with "-": "not found" at every press of a
// whole, valid file until the window was closed and opened again.
TEST(TimingWindowOnAConsole, AnIstWindowOpenedBeforeTheFirstFileFindsItOnceWritten)
{
    Meet2Heats meet(Kind::IST);
    const QDir folder(meet.dir.path());
    ASSERT_TRUE(QDir(folder.filePath(QStringLiteral("ist"))).removeRecursively());
    const TimingControls window(*meet.window);
    ASSERT_NE(window.timing, nullptr);
    window.getRace->click();
    EXPECT_EQ(window.status->text(), QStringLiteral("Event %1 Heat 1 not found").arg(meet.event));
    EXPECT_FALSE(window.save->isEnabled());
    EXPECT_TRUE(meet.prompter.messages.empty());

    for (int heat = 1; heat <= 2; ++heat) {
        SCOPED_TRACE("heat " + std::to_string(heat));
        writeIstRace(folder, meet.event, heat);
        if (heat == 2)
            meet.tab->showNextHeat();
        window.getRace->click();
        EXPECT_TRUE(window.status->text().isEmpty()) << window.status->text().toStdString();
        ASSERT_EQ(window.times->count(), 6);
        EXPECT_EQ(window.times->item(0)->text(), QStringLiteral("1:0%1.10").arg(heat));
        ASSERT_TRUE(window.save->isEnabled());
        window.save->click();
        expectStored(meet.saveTimes(), true, heat == 2);
    }
    meet.window.reset();
}

// IST files that are no whole race of heat 1, then a whole one of heat 2 without its last line
// end. Cut at a line end (no line for lane 2), a file listed lane 2 as NT with Save on, and Save
// times replaced the time stored for lane 2's swimmer with NT; written in minutes, it listed
// 1.00 for every lane and Save times stored that; cut and written again after the cut, its
// lanes stood one early. Each is refused, naming the file and the lane, the status line says
// the file was refused (not that the race was not found), and nothing is stored over the heat's
// times. A whole file whose last line has every field and no line end is read, and saved.
TEST(TimingWindowOnAConsole, AnIstFileThatIsNoWholeRaceReplacesNoStoredTime)
{
    Meet2Heats meet(Kind::IST);
    meet.window->findChild<QPushButton *>(QStringLiteral("Timing_System"))->click();
    auto *timing = meet.window->findChild<TimingSystem *>();
    ASSERT_NE(timing, nullptr);
    auto *save = timing->findChild<QPushButton *>(QStringLiteral("SaveRace"));
    auto *getRace = timing->findChild<QPushButton *>(QStringLiteral("GetRace"));
    auto *status = timing->findChild<QLabel *>(QStringLiteral("status"));
    auto *times = timing->findChild<QListWidget *>(QStringLiteral("lsTimes"));
    getRace->click();
    ASSERT_TRUE(save->isEnabled());
    save->click();
    expectStored(meet.saveTimes(), true, false);

    auto fileOf = [&](int heat) {
        return QDir(meet.dir.path())
            .filePath(QStringLiteral("ist/ABC-%1-%2F1.gen")
                          .arg(meet.event, 3, 10, QLatin1Char('0'))
                          .arg(heat, 2, 10, QLatin1Char('0')));
    };
    auto write = [](const QString &path, const QByteArray &text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    // A first line of numbers, as a lane line is: read as a lane, it gives a time.
    const QByteArray whole = "7;1;1\r\n1;61.10;61.10\r\n2;61.20;61.20\r\n";
    const struct
    {
        const char *name;
        QByteArray text;
        int lane; // named by the message
    } files[] = {
        { "cut at a line end", "x;y;1\r\n1;59.00;59.00\r\n", 2 },
        { "in minutes", "x;y;1\r\n1;1:01.10;1:01.10\r\n2;1:01.20;1:01.20\r\n", 1 },
        { "cut, then written again", "7;1;1\r\n1;61." + whole, 2 },
        { "cut after lane 1, then written again", whole.left(whole.indexOf("2;")) + whole, 2 },
        // Numbers, but no swim's time: read as none, NT replaced the stored time.
        { "a negative time", "x;y;1\r\n1;-29.30;-29.30\r\n2;61.20;61.20\r\n", 1 },
        { "a time of 100 minutes", "x;y;1\r\n1;61.10;61.10\r\n2;6000.00;6000.00\r\n", 2 },
    };
    for (const auto &f : files) {
        SCOPED_TRACE(f.name);
        write(fileOf(1), f.text);
        meet.prompter.messages.clear();
        getRace->click();
        EXPECT_EQ(times->count(), 0);
        EXPECT_FALSE(save->isEnabled());
        QStringList said;
        for (const auto &shown : meet.prompter.messages)
            said << shown.text;
        EXPECT_EQ(said.size(), 1);
        EXPECT_TRUE(said.value(0).contains(QDir::toNativeSeparators(fileOf(1)))
            && said.value(0).contains(QStringLiteral("lane %1").arg(f.lane)))
            << said.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(status->text().contains(QFileInfo(fileOf(1)).fileName())
            && !status->text().contains(QStringLiteral("not found")))
            << status->text().toStdString();
        save->click();
        expectStored(meet.saveTimes(), true, false);
    }

    // Heat 2's file whole, without the line end after its last line.
    write(fileOf(2), "x;y;1\r\n1;62.10;62.10\r\n2;62.20;62.20");
    meet.tab->showNextHeat();
    meet.prompter.messages.clear();
    getRace->click();
    ASSERT_EQ(times->count(), 6);
    EXPECT_EQ(times->item(1)->text(), QStringLiteral("1:02.20"));
    EXPECT_TRUE(status->text().isEmpty());
    EXPECT_TRUE(meet.prompter.messages.empty());
    ASSERT_TRUE(save->isEnabled());
    save->click();
    expectStored(meet.saveTimes(), true, true);
    meet.window.reset();
}

// A BestBET console set for six lanes in a meet of eight: heat 1's swimmers swim in lanes 1 to
// 6, heat 2's in lanes 1 to 8. The console's reply of six lane fields is read for heat 1, lanes 7
// and 8 listed as kept, and saved (it was called "answered late" at every press and never read);
// for heat 2 it lacks lane 7's field, which is said once, naming the lane, and nothing of it is
// held or stored. Back on heat 1 the console answers late, its rest coming after the next press
// in front of that press's reply (the console's times corrected meanwhile): the next press reads
// the corrected race, not the late rest as its start, and Save times stores it. The meet database
// is read after every Save times.
TEST(TimingWindowOnAConsole, ABestBetConsoleOfSixLanesInAMeetOfEight)
{
    Meet2Heats meet(Kind::BestBET);
    {
        auto db = Database::open(meet.path);
        const int team = db->scalar(QStringLiteral("SELECT MIN(TeamKey) FROM Teams")).toInt();
        for (int heat = 1; heat <= 2; ++heat) {
            for (int lane = 3; lane <= (heat == 1 ? 6 : 8); ++lane) {
                addSwimmer(*db, team, meet.event, heat, lane);
            }
        }
    }
    ASSERT_TRUE(SetupData().setLanes(8));
    chooseTheEvent(*meet.window);

    // The console's race of every heat asked for: six lane fields, lane l of heat h 1:0h.l0, and
    // `correction` hundredths more once its times were corrected. `cut`: the next race reply
    // stops after that many characters, and its rest goes in front of the reply after it.
    ConsoleSimulator console(1);
    ASSERT_TRUE(console.ok());
    console.commandLength = [](const QByteArray &pending) -> qsizetype {
        if (pending.startsWith("W"))
            return 1;
        return pending.startsWith("SEH") && pending.size() >= 7 ? 7 : 0;
    };
    auto race = [](int heat, int correction) {
        QByteArray reply = field3(heat) + field3(1) + field3(heat) + "12/13/26 10:15:02";
        for (int lane = 1; lane <= 6; ++lane) {
            const double seconds = 60 + heat + 0.1 * lane + 0.01 * correction;
            reply += QByteArray::number(seconds, 'f', 2).rightJustified(8, ' ');
        }
        return reply;
    };
    auto answerWith = [&](int correction, qsizetype cut, const QByteArray &inFront) {
        console.setAnswer([=](const QByteArray &command) -> QByteArray {
            if (!command.startsWith("SEH"))
                return {};
            const QByteArray reply = race(command.mid(5).toInt(), correction);
            return inFront + (cut > 0 ? reply.left(cut) : reply);
        });
    };
    answerWith(0, 0, {});
    console.answerOnItsOwnThread();

    const TimingControls window(*meet.window);
    ASSERT_NE(window.timing, nullptr);
    auto said = [&](const QString &text) {
        return std::count_if(meet.prompter.messages.begin(), meet.prompter.messages.end(),
            [&](const auto &shown) { return shown.text == text; });
    };
    // Each swimmer's stored result by heat and lane after Save times: heat 1's lanes as
    // `heat1` hundredths past 1:01.l0 (none: NT), heat 2's none.
    auto expectStoredTimes = [&](std::optional<int> heat1) {
        const QMap<QPair<int, int>, float> stored = meet.saveTimes();
        ASSERT_EQ(stored.size(), 14);
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
            const auto [heat, lane] = it.key();
            SCOPED_TRACE(QStringLiteral("heat %1 lane %2").arg(heat).arg(lane).toStdString());
            const float want
                = heat == 1 && heat1 ? 101.0f + 0.1f * float(lane) + 0.01f * float(*heat1) : NT;
            EXPECT_NEAR(it.value(), want, 0.001);
        }
    };

    window.getRace->click();
    ASSERT_EQ(window.times->count(), 8);
    EXPECT_EQ(window.times->item(0)->text(), QStringLiteral("1:01.10"));
    EXPECT_EQ(window.times->item(5)->text(), QStringLiteral("1:01.60"));
    EXPECT_EQ(window.times->item(6)->text(), TimingSystem::keptText());
    EXPECT_EQ(window.times->item(7)->text(), TimingSystem::keptText());
    EXPECT_TRUE(window.status->text().isEmpty()) << window.status->text().toStdString();
    ASSERT_TRUE(window.save->isEnabled());
    window.save->click();
    expectStoredTimes(0);

    meet.tab->showNextHeat();
    const QString noLane7 = RefusedReply::message(RefusedReply::Kind::NoLaneField, 7);
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE("heat 2, press " + std::to_string(press));
        window.getRace->click();
        EXPECT_EQ(window.times->count(), 0);
        EXPECT_EQ(window.status->text(), noLane7);
        EXPECT_EQ(said(noLane7), 1);
        EXPECT_FALSE(window.save->isEnabled());
        window.save->click();
    }
    expectStoredTimes(0);

    meet.tab->showPreviousHeat();
    constexpr qsizetype Cut = 40; // inside lane 2's field
    answerWith(0, Cut, {});
    window.getRace->click();
    const QString late = RefusedReply::message(RefusedReply::Kind::Late);
    EXPECT_EQ(window.status->text(), late);
    EXPECT_EQ(said(late), 1);
    EXPECT_FALSE(window.save->isEnabled());
    answerWith(5, 0, race(1, 0).mid(Cut));
    window.getRace->click();
    EXPECT_TRUE(window.status->text().isEmpty()) << window.status->text().toStdString();
    ASSERT_EQ(window.times->count(), 8);
    EXPECT_EQ(window.times->item(1)->text(), QStringLiteral("1:01.25"));
    ASSERT_TRUE(window.save->isEnabled());
    window.save->click();
    expectStoredTimes(5);
    // The window's ports close before the console's terminal goes.
    meet.window.reset();
}

// A Daktronics packet whose check sum adds up but whose lane 1 field holds letters: read as a
// number, it listed lane 1 as NT with Save on, and Save times replaced the swimmer's stored time
// with NT. It is damage of a console that answers (not a loss, which sends the user to the
// cables): said once however often Get Race is pressed, the status line saying it at each press;
// nothing is held or stored, and the next Get Race reads the race.
TEST(TimingWindowOnAConsole, ADaktronicsLaneOfLettersReplacesNoStoredTime)
{
    Meet2Heats meet(Kind::Daktronics);
    Console console(Kind::Daktronics, meet.window.get());
    ASSERT_TRUE(console.sim->ok());
    meet.window->findChild<QPushButton *>(QStringLiteral("Timing_System"))->click();
    auto *timing = meet.window->findChild<TimingSystem *>();
    ASSERT_NE(timing, nullptr);
    static_cast<DakTimer *>(timing->timer())->setReplyWait(ReplyWaitMs);
    auto *save = timing->findChild<QPushButton *>(QStringLiteral("SaveRace"));
    auto *getRace = timing->findChild<QPushButton *>(QStringLiteral("GetRace"));
    auto *status = timing->findChild<QLabel *>(QStringLiteral("status"));
    auto *times = timing->findChild<QListWidget *>(QStringLiteral("lsTimes"));
    getRace->click();
    ASSERT_TRUE(save->isEnabled());
    save->click();
    expectStored(meet.saveTimes(), true, false);

    // SYN, address, SOH; in the text, lane 1's field stands after 23 characters.
    console.alter = [](const QByteArray &packet) {
        QByteArray text = packet.mid(10, packet.size() - 14);
        text.replace(23, 9, "abcdefgh ");
        return DakTimer::packet(text);
    };
    meet.prompter.messages.clear();
    const QString damaged = RefusedReply::message(RefusedReply::Kind::Damaged);
    for (int press = 1; press <= 3; ++press) {
        SCOPED_TRACE("press " + std::to_string(press));
        getRace->click();
        EXPECT_EQ(times->count(), 0);
        EXPECT_FALSE(save->isEnabled());
        EXPECT_EQ(status->text(), damaged);
        // Said at the first press only ("Save times..." has its own words about the heats).
        EXPECT_EQ(std::count_if(meet.prompter.messages.begin(), meet.prompter.messages.end(),
                      [&](const auto &shown) { return shown.text == damaged; }),
            1);
        EXPECT_EQ(meet.prompter.messages[0].text, damaged);
        save->click();
        expectStored(meet.saveTimes(), true, false);
    }

    console.alter = nullptr;
    meet.prompter.messages.clear();
    getRace->click();
    ASSERT_EQ(times->count(), 6);
    EXPECT_EQ(times->item(0)->text(), QStringLiteral("1:01.10"));
    EXPECT_TRUE(status->text().isEmpty());
    EXPECT_TRUE(meet.prompter.messages.empty());
    ASSERT_TRUE(save->isEnabled());
    save->click();
    expectStored(meet.saveTimes(), true, false);
    meet.window.reset();
}

// The Omega console heard across File > Open: its meet opened (the capture starts, as at
// start-up), a meet of each other timing system opened (the capture stops and lets the port and
// the files go; another Omega meet's capture writes into that meet's folder), then the Omega
// meet opened again. Its capture runs again: the race the console sends then is recorded, Get
// Race finds it and it is saved. Opened again, the meet had no port and no race file open, the
// race was lost, and Get Race said it was not found.
TEST(TimingWindowOnAConsole, TheOmegaMeetIsHeardWheneverItIsOpen)
{
    auto walk = [](const char *other) {
        Meet2Heats meet(Kind::Omega);
        ConsoleSimulator console(1);
        ASSERT_TRUE(console.ok());
        // The window's port closes before the console's terminal goes.
        const auto closeWindowFirst = qScopeGuard([&] { meet.window.reset(); });
        Rivo6 &window = *meet.window;
        ASSERT_TRUE(SetupData().setTimingPort(1, 1));
        const QString raceFile = QDir(meet.dir.path()).filePath(QStringLiteral("timer.dat"));
        // The races written when the meet was made are not the console's.
        ASSERT_TRUE(QFile::remove(raceFile));
        auto *timer1 = window.findChild<QTimer *>(QStringLiteral("Timer1"));
        auto *com = window.findChild<SerialPort *>(QStringLiteral("Com"));
        int opens = 0;
        auto fileOpen = [&](const QString &path) {
            opens = console.opensSoFar();
            meet.prompter.fileNames.push_back(path);
            window.findChild<QAction *>(QStringLiteral("mnuopen"))->trigger();
            ASSERT_EQ(window.workspace().path(), path);
        };
        // The capture runs, ticking at once, and has opened the port since the meet opened.
        auto heard = [&] {
            ASSERT_TRUE(timer1->isActive());
            timer1->setInterval(1);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return console.opensSoFar() > opens && com->isOpen(); }, EventBoundMs));
        };
        auto sendRace = [&](const QString &folder, int event, int heat) {
            const QString file = QDir(folder).filePath(QStringLiteral("timer.dat"));
            const qint64 before = QFileInfo(file).size();
            console.send(omegaRace(event, heat));
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return QFileInfo(file).size() >= before + 118; }, EventBoundMs));
        };

        fileOpen(meet.path);
        heard();
        const qint64 written = QFileInfo(raceFile).size();

        QTemporaryDir second;
        const QString secondMeet = QDir(second.path()).filePath(QStringLiteral("second.sqlite"));
        buildMeet2Heats(secondMeet);
        IniFile::write(QDir(second.path()).filePath(QStringLiteral("rivo6.ini")),
            QStringLiteral("Timing"), QStringLiteral("System"), QLatin1String(other));
        fileOpen(secondMeet);
        if (QLatin1String(other) == QLatin1String("OMEGA")) {
            heard();
            sendRace(second.path(), meet.event, 1);
        } else {
            EXPECT_FALSE(timer1->isActive());
            EXPECT_FALSE(com->isOpen());
        }
        EXPECT_EQ(
            openFilesIn(meet.dir.path(), { "timer.dat", "omegat.dat" }).join(", ").toStdString(),
            "");
        EXPECT_EQ(QFileInfo(raceFile).size(), written);

        fileOpen(meet.path);
        heard();
        sendRace(meet.dir.path(), meet.event, 2);
        chooseTheEvent(window);
        meet.tab->showNextHeat();
        window.findChild<QPushButton *>(QStringLiteral("Timing_System"))->click();
        auto *timing = window.findChild<TimingSystem *>();
        ASSERT_NE(timing, nullptr);
        timing->findChild<QPushButton *>(QStringLiteral("GetRace"))->click();
        EXPECT_TRUE(timing->findChild<QLabel *>(QStringLiteral("status"))->text().isEmpty());
        auto *save = timing->findChild<QPushButton *>(QStringLiteral("SaveRace"));
        ASSERT_TRUE(save->isEnabled());
        save->click();
        expectStored(meet.saveTimes(), false, true);
    };
    for (const char *other : { "COLORADO", "DAKTRONICS", "BESTBET", "IST", "NONE", "OMEGA" }) {
        SCOPED_TRACE(std::string("Omega, then a meet timed by ") + other + ", then Omega again");
        walk(other);
    }
}

// The Omega console's race of heat 1 comes just before the capture stops or starts again: a tick
// has read it (a line of the capture's log) and the line has not fallen quiet yet when the user
// opens another meet (timed by Omega or not), creates one, opens the set-up dialog, or leaves
// the program. It reaches the meet's race file all the same; back on the meet, the race the
// console sends then (heat 2's) is heard too, Get Race finds both heats and Save times stores
// each into its own heat. Before, every stop and start dropped the text collected, and Get Race
// said heat 1 was not found. The test drives the capture's ticks itself (Timer1's timeout), so
// no tick falls between the race and the step.
TEST(TimingWindowOnAConsole, ARaceHeardJustBeforeTheCaptureStopsOrStartsIsNotLost)
{
    enum class Step {
        OpenOmegaMeet,
        OpenColoradoMeet,
        NewOmegaMeet,
        NewMeetOfNoSystem,
        Setup,
        Exit
    };
    const struct
    {
        Step step;
        const char *name;
    } steps[] = {
        { Step::OpenOmegaMeet, "File > Open of another meet timed by Omega" },
        { Step::OpenColoradoMeet, "File > Open of a meet timed by Colorado" },
        { Step::NewOmegaMeet, "File > New in a folder timed by Omega" },
        { Step::NewMeetOfNoSystem, "File > New in a folder of no timing system" },
        { Step::Setup, "Setup > Meet parameters, cancelled" },
        { Step::Exit, "the program's end" },
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.name);
        Meet2Heats meet(Kind::Omega);
        ConsoleSimulator console(1);
        ASSERT_TRUE(console.ok());
        // The window's port closes before the console's terminal goes.
        const auto closeWindowFirst = qScopeGuard([&] { meet.window.reset(); });
        ASSERT_TRUE(SetupData().setTimingPort(1, 1));
        const QString raceFile = QDir(meet.dir.path()).filePath(QStringLiteral("timer.dat"));
        const QString logFile = QDir(meet.dir.path()).filePath(QStringLiteral("omegat.dat"));
        // The races written when the meet was made are not the console's.
        ASSERT_TRUE(QFile::remove(raceFile));
        auto *timer1 = meet.window->findChild<QTimer *>(QStringLiteral("Timer1"));
        auto *com = meet.window->findChild<SerialPort *>(QStringLiteral("Com"));
        auto open = [&](const QString &path) {
            meet.prompter.fileNames.push_back(path);
            meet.window->findChild<QAction *>(QStringLiteral("mnuopen"))->trigger();
            ASSERT_EQ(meet.window->workspace().path(), path);
        };
        // One tick of the capture, as Timer1 gives it; the timer itself never fires here.
        auto tick = [&] {
            ASSERT_TRUE(timer1->isActive());
            timer1->setInterval(3600 * 1000);
            QMetaObject::invokeMethod(timer1, "timeout");
        };
        // The meet's finish records of event and heat as (lane 1, lane 2) times.
        auto finishes = [&](int heat) {
            QList<std::pair<float, float>> found;
            QFile file(raceFile);
            if (!file.open(QIODevice::ReadOnly))
                return found;
            const QByteArray bytes = file.readAll();
            for (qsizetype at = 0; at + OmegaRecord::Size <= bytes.size();
                 at += OmegaRecord::Size) {
                const OmegaRecord r = OmegaRecord::decode(bytes.mid(at, OmegaRecord::Size));
                if (r.isFinish() && r.event == meet.event && r.heat == heat)
                    found.append({ r.times[1], r.times[2] });
            }
            return found;
        };
        const QList<std::pair<float, float>> heat1 { { laneTime(1, 1), laneTime(1, 2) } };

        open(meet.path);
        tick();
        ASSERT_TRUE(QTest::qWaitFor([&] { return com->isOpen(); }, EventBoundMs));
        const QByteArray race1 = omegaRace(meet.event, 1);
        console.send(race1);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return com->bytesWaiting() >= race1.size(); }, EventBoundMs));
        tick();
        ASSERT_EQ(QFileInfo(logFile).size(), race1.size() + 2);
        ASSERT_EQ(QFileInfo(raceFile).size(), 0);

        QTemporaryDir other;
        const QString otherMeet = QDir(other.path()).filePath(QStringLiteral("other.sqlite"));
        auto timedBy = [&](const char *system) {
            IniFile::write(QDir(other.path()).filePath(QStringLiteral("rivo6.ini")),
                QStringLiteral("Timing"), QStringLiteral("System"), QLatin1String(system));
        };
        switch (s.step) {
        case Step::OpenOmegaMeet:
        case Step::OpenColoradoMeet:
            buildMeet2Heats(otherMeet);
            timedBy(s.step == Step::OpenOmegaMeet ? "OMEGA" : "COLORADO");
            open(otherMeet);
            break;
        case Step::NewOmegaMeet:
        case Step::NewMeetOfNoSystem:
            timedBy(s.step == Step::NewOmegaMeet ? "OMEGA" : "NONE");
            createMeetThroughDialog(*meet.window, meet.prompter, otherMeet, QStringLiteral("New"));
            ASSERT_EQ(meet.window->workspace().path(), otherMeet);
            break;
        case Step::Setup:
            QTimer::singleShot(0, meet.window.get(), [&] {
                QWidget *modal = QApplication::activeModalWidget();
                ASSERT_NE(modal, nullptr);
                modal->findChild<QPushButton *>(QStringLiteral("Cancel"))->click();
                if (modal->isVisible())
                    modal->close();
            });
            meet.window->findChild<QAction *>(QStringLiteral("mnuSetMeet"))->trigger();
            // The capture started again on the meet's own race file keeps what it heard, and
            // hands it over once the line is quiet.
            tick();
            break;
        case Step::Exit:
            meet.window.reset();
            break;
        }
        EXPECT_EQ(finishes(1), heat1);
        if (s.step == Step::Exit)
            continue;
        EXPECT_EQ(QFileInfo(logFile).size(), race1.size() + 2);

        // Back on the meet: heat 2's race is heard, and both heats are read and saved.
        if (s.step != Step::Setup)
            open(meet.path);
        timer1->setInterval(1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return com->isOpen(); }, EventBoundMs));
        console.send(omegaRace(meet.event, 2));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !finishes(2).isEmpty(); }, EventBoundMs));
        chooseTheEvent(*meet.window);
        meet.window->findChild<QPushButton *>(QStringLiteral("Timing_System"))->click();
        auto *timing = meet.window->findChild<TimingSystem *>();
        ASSERT_NE(timing, nullptr);
        for (int heat = 1; heat <= 2; ++heat) {
            SCOPED_TRACE(heat);
            if (heat == 2)
                meet.tab->showNextHeat();
            timing->findChild<QPushButton *>(QStringLiteral("GetRace"))->click();
            EXPECT_TRUE(timing->findChild<QLabel *>(QStringLiteral("status"))->text().isEmpty());
            auto *save = timing->findChild<QPushButton *>(QStringLiteral("SaveRace"));
            // Every step is tried, so that a failure shows all the steps it strikes.
            EXPECT_TRUE(save->isEnabled());
            if (save->isEnabled())
                save->click();
        }
        expectStored(meet.saveTimes(), true, true);
        EXPECT_TRUE(meet.prompter.messages.empty());
    }
}

namespace {

// The Omega console's race of one event and heat, of one split: each lane's arrival with its
// time text, naming the race.
QByteArray omegaRaceOf(int event, int heat, const QMap<int, QByteArray> &lanes)
{
    auto number
        = [](int value, int width) { return QByteArray::number(value).rightJustified(width, '0'); };
    QByteArray text = OmegaWriter::MessageStart + "S " + "FF" + number(1, 2) + number(event, 3)
        + number(heat, 2) + "xx\x04" + "123456789" + "tail\x04";
    for (auto it = lanes.cbegin(); it != lanes.cend(); ++it) {
        text += OmegaWriter::MessageStart + "A " + "FF" + number(1, 2) + number(event, 3)
            + number(heat, 2) + "abc" + OmegaWriter::DataMarker + "xy"
            + QByteArray::number(it.key()) + number(1, 2) + " "
            + it.value().rightJustified(11, ' ');
    }
    return text;
}

// Appends races to the meet's race file, written at `moment`.
void writeOmegaRaces(const QString &folder, const QDateTime &moment, const QByteArray &text)
{
    OmegaWriter writer(QDir(folder).filePath(QStringLiteral("timer.dat")));
    writer.setClock([moment] { return moment; });
    EXPECT_TRUE(writer.putDataString(text));
}

// Each swim's stored result by race type and last name.
QMap<QPair<int, QString>, float> storedSwims(const QString &path)
{
    QMap<QPair<int, QString>, float> stored;
    auto db = Database::open(path);
    Statement &rows = db->prepare(QStringLiteral(
        "SELECT Results.raceType, Swimmer.Lname, Results.Result FROM (Results INNER JOIN Entry "
        "ON Results.Entrykey = Entry.Entrykey) INNER JOIN Swimmer ON Entry.SwimmerKey = "
        "Swimmer.SwimmerKey"));
    while (rows.step())
        stored[{ rows.value(0).toInt(), rows.value(1).toString() }] = rows.value(2).toFloat();
    return stored;
}

} // namespace

// An event swum in prelims and finals, timed by Omega: the console sends the prelims' heat 1
// and the final's heat 1 under the same numbers. The prelims are read and saved (or their times
// typed by hand), the final is seeded (and the console may send the prelims' heat 1 again), and
// then, before the final's race came in, Get Race in the Finals view finds no race of the final
// (the one there holds the prelims' times, or was written before the final was seeded) and says
// why, and that race stepped to (by number, previous race, "T") is listed with Save off and the
// same why; once the final's race came, it is offered there;
// and in the Prelims view, before or after the final was saved, Get Race offers the prelims' race
// and not the final's. The database is read after every Save times: each round holds its own
// times. Before, the Finals view listed the prelims' heat 1 race with Save on, and Save put Kim
// King's prelim 59.76 on the finalist in lane 1 (and stepped to, after Get Race had found it
// none, it still was); the Prelims view offered the final's race, and Save put 1:04.10 on a
// swimmer who swam no final.
TEST(TimingWindowOnAConsole, AnOmegaRaceOfTheOtherRoundIsNotOffered)
{
    // Prelim heats of two lanes, in order: heat 1 Kim King and Lia Lee, heat 2 Mia Moe and Ned
    // Noe. The prelims' race times, the times typed instead, and the final's.
    const QStringList names { "King", "Lee", "Moe", "Noe" };
    const QStringList firsts { "Kim", "Lia", "Mia", "Ned" };
    const QList<QByteArray> prelim { "59.76", "1:00.20", "1:01.30", "1:02.40" };
    const QList<float> prelimTime { 59.76f, 100.20f, 101.30f, 102.40f };
    const QList<QByteArray> typed { "59.70", "1:00.10", "1:01.40", "1:02.50" };
    const QList<float> typedTime { 59.70f, 100.10f, 101.40f, 102.50f };
    const QList<QByteArray> final { "58.90", "59.55", "1:04.10", "1:01.05" };
    const QList<float> finalTime { 58.90f, 59.55f, 104.10f, 101.05f };
    const QDateTime now = QDateTime::currentDateTime();

    // The prelims read from the console, and that race sent again once the final was seeded;
    // or their times typed by hand.
    enum class Prelims { Read, ReadAndSentAgain, Typed };
    for (const Prelims how : { Prelims::Read, Prelims::ReadAndSentAgain, Prelims::Typed }) {
        const bool fromConsole = how != Prelims::Typed;
        for (const bool finalFirst : { true, false }) {
            SCOPED_TRACE(std::string(how == Prelims::Typed ? "prelims typed by hand"
                                                           : "prelims read from the console")
                + (how == Prelims::ReadAndSentAgain ? ", sent again after the final was seeded"
                                                    : "")
                + (finalFirst ? ", the final saved first" : ", the prelims read again first"));
            QTemporaryDir dir;
            forgetMeetToReopen();
            const QString path = dir.filePath(QStringLiteral("finals.sqlite"));
            QList<SeededSwimmer> swimmers;
            for (int i = 0; i < 4; ++i)
                swimmers.append({ firsts[i], names[i], i / 2 + 1, i % 2 + 1 });
            const int event = buildMeet(path, true, swimmers);
            // The prelims' races came in two hours ago.
            writeOmegaRaces(dir.path(), now.addSecs(-7200),
                omegaRaceOf(event, 1, { { 1, prelim[0] }, { 2, prelim[1] } })
                    + omegaRaceOf(event, 2, { { 1, prelim[2] }, { 2, prelim[3] } }));

            ScriptedPrompter prompter;
            ScriptedForms forms;
            auto window = std::make_unique<Rivo6>(prompter, forms);
            window->openMeetDatabase(path);
            ASSERT_TRUE(SetupData().setTimingSystem(QStringLiteral("OMEGA")));
            ResultsTab &tab = window->resultsTab();
            ResultsTab::Outputs outputs;
            outputs.askCopies = [] { return ResultsTab::Copies {}; };
            outputs.doScoring = [](int, bool) {};
            tab.setOutputs(outputs);
            chooseTheEvent(*window);
            window->findChild<QPushButton *>(QStringLiteral("Timing_System"))->click();
            auto *timing = window->findChild<TimingSystem *>();
            ASSERT_NE(timing, nullptr);
            auto *getRace = timing->findChild<QPushButton *>(QStringLiteral("GetRace"));
            auto *save = timing->findChild<QPushButton *>(QStringLiteral("SaveRace"));
            auto *status = timing->findChild<QLabel *>(QStringLiteral("status"));
            auto *times = timing->findChild<QListWidget *>(QStringLiteral("lsTimes"));
            auto *saveTimes = window->findChild<QPushButton *>(QStringLiteral("SaveTimes"));
            QAbstractItemModel *grid
                = window->findChild<QTableView *>(QStringLiteral("resultGrid"))->model();
            // What each round must hold after every Save times.
            QMap<QPair<int, QString>, float> want;
            auto expectStoredSwims = [&] {
                saveTimes->click();
                const QMap<QPair<int, QString>, float> stored = storedSwims(path);
                for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
                    // A swim not timed yet holds no time (0 before its round was saved, NT after).
                    if (want.contains(it.key())) {
                        EXPECT_NEAR(it.value(), want.value(it.key()), 0.001)
                            << "race type " << it.key().first << ", "
                            << it.key().second.toStdString();
                    } else {
                        EXPECT_TRUE(it.value() == 0.0f || it.value() == NT)
                            << "race type " << it.key().first << ", "
                            << it.key().second.toStdString() << " holds " << it.value();
                    }
                }
            };

            // The prelims, heat by heat.
            for (int heat = 1; heat <= 2; ++heat) {
                SCOPED_TRACE("prelim heat " + std::to_string(heat));
                if (heat == 2)
                    tab.showNextHeat();
                const int first = 2 * (heat - 1);
                if (fromConsole) {
                    getRace->click();
                    ASSERT_TRUE(save->isEnabled()) << status->text().toStdString();
                    save->click();
                } else {
                    for (int row = 0; row < 2; ++row)
                        grid->setData(grid->index(row, 3), QString::fromLatin1(typed[first + row]));
                }
                for (int i = first; i < first + 2; ++i)
                    want[{ 2, names[i] }] = fromConsole ? prelimTime[i] : typedTime[i];
                expectStoredSwims();
            }

            // The final seeded from them, into one heat.
            {
                Seeding seeding;
                seeding.setDB(window->workspace().context()->database());
                seeding.seedLaterRound(event, Seeding::LaterRound::Finals, 1);
            }
            QMap<int, int> finalLane; // swimmer (index) -> final lane
            {
                auto db = Database::open(path);
                Statement &rows = db->prepare(QStringLiteral(
                    "SELECT Swimmer.Lname, Seeding.Lane FROM ((Results INNER JOIN Entry ON "
                    "Results.Entrykey = Entry.Entrykey) INNER JOIN Swimmer ON Entry.SwimmerKey = "
                    "Swimmer.SwimmerKey) INNER JOIN Seeding ON Seeding.ResultKey = "
                    "Results.ResultKey WHERE Results.raceType = 3 AND Seeding.Heat = 1"));
                while (rows.step())
                    finalLane[int(names.indexOf(rows.value(0).toString()))] = rows.value(1).toInt();
            }
            ASSERT_EQ(finalLane.size(), 4);
            if (how == Prelims::ReadAndSentAgain) {
                writeOmegaRaces(dir.path(), now.addSecs(3600),
                    omegaRaceOf(event, 1, { { 1, prelim[0] }, { 2, prelim[1] } }));
            }

            // Finals view before the final's race came in: nothing to offer, and why.
            window->findChild<QRadioButton *>(QStringLiteral("opFinals"))->click();
            ASSERT_EQ(tab.currentHeat(), 1);
            getRace->click();
            EXPECT_EQ(times->count(), 0);
            EXPECT_FALSE(save->isEnabled());
            EXPECT_EQ(status->text().toStdString(),
                (QStringLiteral("Event %1 Heat 1 not found in the Finals: its race ").arg(event)
                    + (fromConsole ? QStringLiteral("holds the times stored in the Prelims/TF")
                                   : QStringLiteral("was written before the Finals were seeded")))
                    .toStdString());
            save->click();
            expectStoredSwims();

            // Nor is the prelims' heat 1 race offered there when stepped to: by its number, from
            // the heat after it, and taken again with "T".
            {
                SCOPED_TRACE("the prelims' heat 1 race stepped to in the Finals view");
                const QString why = QStringLiteral("Race held not offered for Event %1 Heat 1 in "
                                                   "the Finals: it ")
                                        .arg(event)
                    + (fromConsole ? QStringLiteral("holds the times stored in the Prelims/TF")
                                   : QStringLiteral("was written before the Finals were seeded"));
                auto *upDown = timing->findChild<QAbstractSpinBox *>(QStringLiteral("UpDown1"));
                auto expectNotOffered = [&](const char *step) {
                    SCOPED_TRACE(step);
                    ASSERT_EQ(timing->timer()->getEventNumber(), event);
                    ASSERT_EQ(timing->timer()->getHeatNumber(), 1);
                    ASSERT_GE(times->count(), 1);
                    EXPECT_EQ(times->item(0)->text(), QStringLiteral("59.76"));
                    EXPECT_FALSE(save->isEnabled());
                    EXPECT_EQ(status->text().toStdString(), why.toStdString());
                    save->click();
                    expectStoredSwims();
                };
                timing->findChild<QLineEdit *>(QStringLiteral("txRaceNum"))->setText("1");
                timing->findChild<QPushButton *>(QStringLiteral("btRacenum"))->click();
                expectNotOffered("by number");
                upDown->stepUp();
                ASSERT_EQ(timing->timer()->getHeatNumber(), 2);
                EXPECT_FALSE(save->isEnabled());
                upDown->stepDown();
                expectNotOffered("previous race");
                timing->findChild<QPushButton *>(QStringLiteral("thisRace"))->click();
                expectNotOffered("this race");
            }

            // The final's race, two hours on.
            QMap<int, QByteArray> finalLanes;
            for (auto it = finalLane.cbegin(); it != finalLane.cend(); ++it)
                finalLanes[it.value()] = final[it.key()];
            writeOmegaRaces(dir.path(), now.addSecs(7200), omegaRaceOf(event, 1, finalLanes));

            auto readFinal = [&] {
                SCOPED_TRACE("the final read");
                window->findChild<QRadioButton *>(QStringLiteral("opFinals"))->click();
                getRace->click();
                EXPECT_TRUE(status->text().isEmpty()) << status->text().toStdString();
                ASSERT_TRUE(save->isEnabled());
                save->click();
                for (int i = 0; i < 4; ++i)
                    want[{ 3, names[i] }] = finalTime[i];
                expectStoredSwims();
            };
            auto readPrelims = [&] {
                SCOPED_TRACE("the prelims' heat 1 read again");
                window->findChild<QRadioButton *>(QStringLiteral("opPrelims"))->click();
                ASSERT_EQ(tab.currentHeat(), 1);
                getRace->click();
                EXPECT_TRUE(status->text().isEmpty()) << status->text().toStdString();
                ASSERT_TRUE(save->isEnabled());
                ASSERT_GE(times->count(), 2);
                EXPECT_EQ(times->item(0)->text(), QStringLiteral("59.76"));
                save->click();
                want[{ 2, names[0] }] = prelimTime[0];
                want[{ 2, names[1] }] = prelimTime[1];
                expectStoredSwims();
            };
            if (finalFirst) {
                readFinal();
                readPrelims();
            } else {
                readPrelims();
                readFinal();
            }
            window.reset();
        }
    }
}

// Heat 2 of the Omega meet renumbered on the tab (a heat inserted before it, or split) after its
// race came in: Get Race for the heats from 2 on does not offer a race written for their old
// numbers, and says why; a race written for the new numbers afterwards is offered, and Save
// times stores it into the swimmers now under that number. Before, Get Race for heat 2 offered
// old heat 2's race to the swimmers who took its number without a word.
TEST(TimingWindowOnAConsole, AnOmegaRaceOfTheOldHeatNumbersIsNotOfferedForTheNew)
{
    for (const char *command : { "mnuInserHeat", "mnuSplitUp" }) {
        SCOPED_TRACE(command);
        Meet2Heats meet(Kind::Omega);
        meet.tab->showNextHeat();
        meet.window->findChild<QPushButton *>(QStringLiteral("Timing_System"))->click();
        auto *timing = meet.window->findChild<TimingSystem *>();
        ASSERT_NE(timing, nullptr);
        auto *save = timing->findChild<QPushButton *>(QStringLiteral("SaveRace"));
        auto *status = timing->findChild<QLabel *>(QStringLiteral("status"));
        auto *getRace = timing->findChild<QPushButton *>(QStringLiteral("GetRace"));
        meet.window->findChild<QAction *>(QLatin1String(command))->trigger();
        // The tab shows heat 2, whose number old heat 2's race bears.
        ASSERT_EQ(meet.tab->currentHeat(), 2);
        getRace->click();
        EXPECT_FALSE(save->isEnabled());
        EXPECT_EQ(status->text().toStdString(),
            QStringLiteral("Event %1 Heat 2 not found in the Prelims/TF: its race was written "
                           "before the heats were renumbered")
                .arg(meet.event)
                .toStdString());
        save->click();
        const QMap<QPair<int, int>, float> stored = meet.saveTimes();
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
            EXPECT_NEAR(it.value(), NT, 0.001)
                << "heat " << it.key().first << " lane " << it.key().second;
        }

        // Old heat 2's swimmers, now heat 3, swim it again, and the console sends heat 3.
        meet.tab->showNextHeat();
        ASSERT_EQ(meet.tab->currentHeat(), 3);
        int timedLane = 0;
        for (int lane = 1; lane <= 6 && timedLane == 0; ++lane) {
            if (meet.window->getResultKey(lane) > 0)
                timedLane = lane;
        }
        ASSERT_GT(timedLane, 0);
        writeOmegaRaces(meet.dir.path(), QDateTime::currentDateTime().addSecs(3600),
            omegaRaceOf(meet.event, 3, { { timedLane, "1:03.30" } }));
        getRace->click();
        EXPECT_TRUE(status->text().isEmpty()) << status->text().toStdString();
        ASSERT_TRUE(save->isEnabled());
        save->click();
        const QMap<QPair<int, int>, float> after = meet.saveTimes();
        EXPECT_NEAR(after.value({ 3, timedLane }), 103.30f, 0.001);
        meet.window.reset();
    }
}

// A later round of an event timed by Omega, where the program cannot tell a race's round, or
// tells it by all but one lane of it: the prelims (heats of two, Kim King and Lia Lee in heat 1,
// Mia Moe and Ned Noe in heat 2) read and saved, then
// - the final seeded by the previous build, which kept no moment of it (the meet carried over
//   between seeding and the swim): Get Race in the Finals view does not take the prelims' race,
//   and asks about the final's, naming what cannot be told; taken, it is saved, and the Prelims
//   view clicked then asks about the final's times in the grid (Cancel keeps them there, Save
//   times stores them into the final). Not taken, the status line says why; stepped to, Save is
//   on and says it asks, and Save asks (No leaves the grid alone, Yes takes it). Before, Get
//   Race said "cannot be told to be of the Finals" and every step left Save off: no finalist
//   could be timed from the console;
// - a swim-off added for Kim King and Lia Lee: in the swim-off the prelims' race is not
//   offered, and the swim-off's race is taken without a question;
// - prelims heat 1 corrected by hand in lane 2 (1:00.10 for the console's 1:00.20), the final
//   seeded, and the console's heat 1 race sent again: the Finals view does not offer it (it put
//   Kim King's 59.76 on a finalist), and takes the final's race when it comes.
// Every race of the later round is followed in the file by another event's race of heat 1, so
// a race is found by its event and heat alike. Nothing is taken without the operator's word
// where the round cannot be told, and each round holds its own times after every Save times.
TEST(TimingWindowOnAConsole, AnOmegaRoundIsNoDeadEnd)
{
    const QStringList names { "King", "Lee", "Moe", "Noe" };
    const QStringList firsts { "Kim", "Lia", "Mia", "Ned" };
    const QList<QByteArray> prelim { "59.76", "1:00.20", "1:01.30", "1:02.40" };
    const QList<float> prelimTime { 59.76f, 100.20f, 101.30f, 102.40f };
    const QList<QByteArray> later { "58.90", "59.55", "1:04.10", "1:01.05" };
    const QList<float> laterTime { 58.90f, 59.55f, 104.10f, 101.05f };
    const QDateTime now = QDateTime::currentDateTime();
    const QString untoldFinal
        = QStringLiteral("cannot be told to be of the Finals: they were seeded before the program "
                         "kept when");

    enum class Round { FinalSeededBeforeKept, SwimOff, PrelimsCorrectedByHand };
    const struct
    {
        const char *what;
        Round round;
        bool takenAtGetRace; // the question at Get Race answered Yes (else No, then stepped to)
    } rows[] = {
        { "a final seeded before the rounds were kept, taken at Get Race",
            Round::FinalSeededBeforeKept, true },
        { "a final seeded before the rounds were kept, stepped to and taken at Save",
            Round::FinalSeededBeforeKept, false },
        { "a swim-off timed by Omega", Round::SwimOff, true },
        { "a prelims heat corrected by hand, sent again after the final was seeded",
            Round::PrelimsCorrectedByHand, true },
    };
    // Each row runs on its own: a row that stops stops no other.
    auto run = [&](const auto &row) {
        QTemporaryDir dir;
        forgetMeetToReopen();
        const QString path = dir.filePath(QStringLiteral("rounds.sqlite"));
        QList<SeededSwimmer> swimmers;
        for (int i = 0; i < 4; ++i)
            swimmers.append({ firsts[i], names[i], i / 2 + 1, i % 2 + 1 });
        const int event = buildMeet(path, true, swimmers);
        // Another event's race of the same heat number, after a race of this one.
        const QByteArray otherEvent
            = omegaRaceOf(event + 1, 1, { { 1, "57.01" }, { 2, "57.02" }, { 3, "57.03" } });
        writeOmegaRaces(dir.path(), now.addSecs(-7200),
            omegaRaceOf(event, 1, { { 1, prelim[0] }, { 2, prelim[1] } })
                + omegaRaceOf(event, 2, { { 1, prelim[2] }, { 2, prelim[3] } }));

        ScriptedPrompter prompter;
        ScriptedForms forms;
        auto window = std::make_unique<Rivo6>(prompter, forms);
        window->openMeetDatabase(path);
        ASSERT_TRUE(SetupData().setTimingSystem(QStringLiteral("OMEGA")));
        ResultsTab &tab = window->resultsTab();
        ResultsTab::Outputs outputs;
        outputs.askCopies = [] { return ResultsTab::Copies {}; };
        outputs.doScoring = [](int, bool) {};
        outputs.placeRound = [](int, int) {};
        tab.setOutputs(outputs);
        chooseTheEvent(*window);
        TimingControls timing(*window);
        ASSERT_NE(timing.timing, nullptr);
        auto *saveTimes = window->findChild<QPushButton *>(QStringLiteral("SaveTimes"));
        QAbstractItemModel *grid
            = window->findChild<QTableView *>(QStringLiteral("resultGrid"))->model();
        Database &db = window->workspace().context()->database();

        QMap<QPair<int, QString>, float> want;
        auto expectStoredSwims = [&] {
            saveTimes->click();
            const QMap<QPair<int, QString>, float> stored = storedSwims(path);
            for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
                const float expected = want.value(it.key(), -1.0f);
                if (expected >= 0) {
                    EXPECT_NEAR(it.value(), expected, 0.001)
                        << "race type " << it.key().first << ", " << it.key().second.toStdString();
                } else {
                    EXPECT_TRUE(it.value() == 0.0f || it.value() == NT)
                        << "race type " << it.key().first << ", " << it.key().second.toStdString()
                        << " holds " << it.value();
                }
            }
        };
        // The questions the timing window asked since the last look.
        std::size_t seen = 0;
        auto questionsAsked = [&] {
            QStringList asked;
            for (; seen < prompter.messages.size(); ++seen) {
                if (prompter.messages[seen].title == QLatin1String("Timing System"))
                    asked << prompter.messages[seen].text;
            }
            return asked;
        };

        // The prelims, read and saved.
        for (int heat = 1; heat <= 2; ++heat) {
            if (heat == 2)
                tab.showNextHeat();
            timing.getRace->click();
            ASSERT_TRUE(timing.save->isEnabled()) << timing.status->text().toStdString();
            timing.save->click();
            for (int i = 2 * (heat - 1); i < 2 * heat; ++i)
                want[{ 2, names[i] }] = prelimTime[i];
            expectStoredSwims();
        }
        if (row.round == Round::PrelimsCorrectedByHand) {
            tab.showPreviousHeat();
            ASSERT_EQ(tab.currentHeat(), 1);
            ASSERT_TRUE(grid->setData(grid->index(1, 3), QStringLiteral("1:00.10")));
            want[{ 2, names[1] }] = 100.10f;
            expectStoredSwims();
        }

        // The later round, and the lane of each of its swimmers (by index).
        const int laterType = row.round == Round::SwimOff ? 4 : 3;
        if (row.round == Round::SwimOff) {
            AddSwimoff dialog(db, prompter);
            dialog.setEvent(event, 8);
            auto *list = dialog.findChild<QListWidget *>(QStringLiteral("swList"));
            for (const char *first : { "Kim", "Lia" }) {
                const auto found = list->findItems(QLatin1String(first), Qt::MatchStartsWith);
                ASSERT_EQ(found.size(), 1);
                list->setCurrentItem(found.first());
                dialog.pick();
            }
            dialog.createSwimoff();
        } else {
            Seeding seeding;
            seeding.setDB(db);
            seeding.seedLaterRound(event, Seeding::LaterRound::Finals, 1);
            if (row.round == Round::FinalSeededBeforeKept) {
                // The previous build kept no moment of any round.
                db.exec(QStringLiteral("DROP TABLE SeededRounds"));
                db.schemaChanged();
            }
        }
        QMap<int, int> laneOf;
        {
            Statement &seats = db.prepare(QStringLiteral(
                "SELECT Swimmer.Lname, Seeding.Lane FROM ((Results INNER JOIN Entry ON "
                "Results.Entrykey = Entry.Entrykey) INNER JOIN Swimmer ON Entry.SwimmerKey = "
                "Swimmer.SwimmerKey) INNER JOIN Seeding ON Seeding.ResultKey = Results.ResultKey "
                "WHERE Results.raceType = ? AND Seeding.Heat = 1"));
            seats.bindAll({ laterType });
            while (seats.step())
                laneOf[int(names.indexOf(seats.value(0).toString()))] = seats.value(1).toInt();
            seats.reset();
        }
        ASSERT_EQ(laneOf.size(), row.round == Round::SwimOff ? 2 : 4);
        QMap<int, QByteArray> laterLanes;
        for (auto it = laneOf.cbegin(); it != laneOf.cend(); ++it)
            laterLanes[it.value()] = later[it.key()];
        auto storeLater = [&] {
            for (auto it = laneOf.cbegin(); it != laneOf.cend(); ++it)
                want[{ laterType, names[it.key()] }] = laterTime[it.key()];
        };
        if (row.round == Round::SwimOff)
            window->findChild<QAction *>(QStringLiteral("mnuSwimoff"))->trigger();
        else
            window->findChild<QRadioButton *>(QStringLiteral("opFinals"))->click();
        ASSERT_EQ(tab.currentHeat(), 1);
        questionsAsked();

        if (row.round != Round::FinalSeededBeforeKept) {
            // Before the later round's race: the prelims' heat 1 race is not offered, nor asked
            // about.
            if (row.round == Round::PrelimsCorrectedByHand) {
                writeOmegaRaces(dir.path(), now.addSecs(3600),
                    omegaRaceOf(event, 1, { { 1, prelim[0] }, { 2, prelim[1] } }) + otherEvent);
            }
            timing.getRace->click();
            EXPECT_FALSE(timing.save->isEnabled());
            EXPECT_EQ(timing.status->text().toStdString(),
                QStringLiteral("Event %1 Heat 1 not found in the %2: its race holds the times "
                               "stored in the Prelims/TF")
                    .arg(event)
                    .arg(row.round == Round::SwimOff ? "Swim-off" : "Finals")
                    .toStdString());
            EXPECT_EQ(questionsAsked().join(QLatin1Char('\n')).toStdString(), "");
            timing.save->click();
            expectStoredSwims();
        }

        writeOmegaRaces(
            dir.path(), now.addSecs(7200), omegaRaceOf(event, 1, laterLanes) + otherEvent);
        if (row.round != Round::FinalSeededBeforeKept) {
            timing.getRace->click();
            EXPECT_TRUE(timing.status->text().isEmpty()) << timing.status->text().toStdString();
            EXPECT_EQ(questionsAsked().join(QLatin1Char('\n')).toStdString(), "");
            ASSERT_TRUE(timing.save->isEnabled());
            timing.save->click();
            storeLater();
            expectStoredSwims();
            window.reset();
            return;
        }

        // The final seeded before the rounds were kept: asked about at Get Race.
        prompter.answers.push_back(row.takenAtGetRace ? Prompter::Yes : Prompter::No);
        timing.getRace->click();
        const QStringList asked = questionsAsked();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked.front().startsWith(
            QStringLiteral("The race of Event %1 Heat 1 (written ").arg(event)))
            << asked.front().toStdString();
        EXPECT_TRUE(asked.front().endsWith(QStringLiteral(") ") + untoldFinal
            + QStringLiteral(".\n\nTake it for Event %1 Heat 1 in the Finals?").arg(event)))
            << asked.front().toStdString();
        if (row.takenAtGetRace) {
            EXPECT_TRUE(timing.status->text().isEmpty()) << timing.status->text().toStdString();
            ASSERT_TRUE(timing.save->isEnabled());
            ASSERT_GE(timing.times->count(), laneOf.value(0));
            EXPECT_EQ(timing.times->item(laneOf.value(0) - 1)->text(), QStringLiteral("58.90"));
            timing.save->click();
            EXPECT_EQ(questionsAsked().join(QLatin1Char('\n')).toStdString(), "");
            // The final's times in the grid, and another view clicked: asked about, and a Cancel
            // keeps them in the final.
            prompter.answers.push_back(Prompter::Cancel);
            const std::size_t before = prompter.messages.size();
            window->findChild<QRadioButton *>(QStringLiteral("opPrelims"))->click();
            ASSERT_EQ(prompter.messages.size(), before + 1);
            EXPECT_EQ(prompter.messages.back().text,
                QStringLiteral(
                    "The times typed for event 1, heat 1 are not saved. Save them now?"));
            seen = prompter.messages.size();
            EXPECT_TRUE(window->findChild<QRadioButton *>(QStringLiteral("opFinals"))->isChecked());
            EXPECT_NEAR(window->getTime(laneOf.value(0)), 58.90f, 0.001);
            storeLater();
            expectStoredSwims();
            window.reset();
            return;
        }
        EXPECT_FALSE(timing.save->isEnabled());
        EXPECT_EQ(timing.status->text().toStdString(),
            QStringLiteral("Event %1 Heat 1 not found in the Finals: its race %2")
                .arg(event)
                .arg(untoldFinal)
                .toStdString());
        // Stepped to from the file's first race.
        timing.timing->findChild<QLineEdit *>(QStringLiteral("txRaceNum"))->setText("1");
        timing.timing->findChild<QPushButton *>(QStringLiteral("btRacenum"))->click();
        auto *upDown = timing.timing->findChild<QAbstractSpinBox *>(QStringLiteral("UpDown1"));
        for (int step = 0; step < 8; ++step) {
            TimingSys *driver = timing.timing->timer();
            if (driver->getEventNumber() == event && driver->getHeatNumber() == 1
                && std::abs(driver->getTimes(laneOf.value(0)) - 58.90f) < 0.001f)
                break;
            upDown->stepUp();
        }
        ASSERT_EQ(timing.timing->timer()->getEventNumber(), event);
        ASSERT_NEAR(timing.timing->timer()->getTimes(laneOf.value(0)), 58.90f, 0.001);
        EXPECT_TRUE(timing.save->isEnabled());
        EXPECT_EQ(timing.status->text().toStdString(),
            QStringLiteral("Race held for Event %1 Heat 1: it %2 (Save asks before it saves)")
                .arg(event)
                .arg(untoldFinal)
                .toStdString());
        EXPECT_EQ(questionsAsked().join(QLatin1Char('\n')).toStdString(), "");
        prompter.answers.push_back(Prompter::No);
        timing.save->click();
        ASSERT_EQ(questionsAsked().size(), 1);
        EXPECT_FALSE(tab.eventListsLocked()) << "a race not taken reached the grid";
        prompter.answers.push_back(Prompter::Yes);
        timing.save->click();
        const QStringList atSave = questionsAsked();
        ASSERT_EQ(atSave.size(), 1);
        EXPECT_TRUE(atSave.front().endsWith(QStringLiteral(") ") + untoldFinal
            + QStringLiteral(".\n\nSave it into Event %1 Heat 1 in the Finals?").arg(event)))
            << atSave.front().toStdString();
        EXPECT_TRUE(timing.status->text().isEmpty()) << timing.status->text().toStdString();
        storeLater();
        expectStoredSwims();
        window.reset();
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        run(row);
    }
}

// Heat 2's Omega race of three splits sends lane 1's first two splits (30.11, 1:01.00) and lane
// 2's second (1:01.50), then one stray message of another race (a race sent again after a
// correction), then the arrivals of lanes 1 and 2. The heat held splits stored before: lane 1
// 29.37, lane 2 29.50 and 59.90. Get Race and Save this race, then Save times: lane 1 holds the
// console's splits, lane 2 keeps its first split, which the console never sent, and takes its
// second. Before, heat 2 was written as two races, one of the splits alone and one of the
// finishes alone: Get Race found the second, and Save times stored splits of 0 over both lanes';
// a split never sent was stored as 0 over the one the heat held.
TEST(TimingWindowOnAConsole, AnOmegaRaceReturnedToKeepsItsSplitsAndASplitNeverSentIsKept)
{
    const struct
    {
        const char *name;
        bool named;
    } layouts[] = { { "arrivals naming their race", true }, { "arrivals naming no race", false } };
    for (const auto &layout : layouts) {
        for (const bool pieces : { false, true }) {
            SCOPED_TRACE(
                std::string(layout.name) + (pieces ? ", in three hand-overs" : ", in one"));
            Meet2Heats meet(Kind::Omega);
            const QString raceFile = QDir(meet.dir.path()).filePath(QStringLiteral("timer.dat"));
            ASSERT_TRUE(QFile::remove(raceFile));
            {
                auto db = Database::open(meet.path);
                for (const auto &[lane, sequence, split] :
                    { std::tuple { 1, 1, 29.37 }, { 2, 1, 29.50 }, { 2, 2, 59.90 } }) {
                    db->exec(
                        QStringLiteral(
                            "INSERT INTO Splits (ResultKey, Time, Sequence) SELECT "
                            "Seeding.ResultKey, ?, ? FROM Seeding WHERE Heat = 2 AND Lane = ?"),
                        { split, sequence, lane });
                }
            }
            auto number = [](int value, int width) {
                return QByteArray::number(value).rightJustified(width, '0');
            };
            const int e = meet.event;
            const QByteArray start = OmegaWriter::MessageStart + "S FF03" + number(e, 3) + "02"
                + "xx\x04" + "123456789" + "tail\x04";
            auto timeField = [&](int lane, int split, const QByteArray &time) {
                return OmegaWriter::DataMarker + "xy" + QByteArray::number(lane) + number(split, 2)
                    + " " + time.rightJustified(11, ' ');
            };
            auto intermediate = [&](int lane, int split, const QByteArray &time) {
                return OmegaWriter::MessageStart + "I FF03" + number(e, 3) + "02" + "abc"
                    + timeField(lane, split, time);
            };
            const QByteArray splits = intermediate(1, 1, "30.11") + intermediate(1, 2, "1:01.00")
                + intermediate(2, 2, "1:01.50");
            const QByteArray stray = OmegaWriter::MessageStart + "I FF03" + "005" + "09" + "abc"
                + timeField(4, 1, "33.33");
            QByteArray arrivals;
            for (int lane : { 1, 2 }) {
                const QByteArray time = lane == 1 ? "1:02.10" : "1:02.20";
                arrivals += OmegaWriter::MessageStart + "A FF"
                    + (layout.named ? "03" + number(e, 3) + "02" + "abc" : QByteArray())
                    + timeField(lane, 3, time);
            }
            {
                OmegaWriter writer(raceFile);
                if (pieces) {
                    ASSERT_TRUE(writer.putDataString(start + splits));
                    ASSERT_TRUE(writer.putDataString(stray));
                    ASSERT_TRUE(writer.putDataString(arrivals));
                } else {
                    ASSERT_TRUE(writer.putDataString(start + splits + stray + arrivals));
                }
            }
            meet.tab->showNextHeat();
            meet.window->findChild<QPushButton *>(QStringLiteral("Timing_System"))->click();
            auto *timing = meet.window->findChild<TimingSystem *>();
            ASSERT_NE(timing, nullptr);
            timing->findChild<QPushButton *>(QStringLiteral("GetRace"))->click();
            auto *save = timing->findChild<QPushButton *>(QStringLiteral("SaveRace"));
            ASSERT_TRUE(save->isEnabled());
            save->click();
            expectStored(meet.saveTimes(), false, true);
            auto db = Database::open(meet.path);
            Statement &rows = db->prepare(QStringLiteral(
                "SELECT Seeding.Lane, Splits.Sequence, Splits.Time FROM Splits INNER JOIN Seeding "
                "ON Splits.ResultKey = Seeding.ResultKey WHERE Seeding.Heat = 2 ORDER BY "
                "Seeding.Lane, Splits.Sequence"));
            QStringList stored;
            while (rows.step()) {
                stored << QStringLiteral("lane %1 split %2: %3")
                              .arg(rows.value(0).toInt())
                              .arg(rows.value(1).toInt())
                              .arg(rows.value(2).toDouble(), 0, 'f', 2);
            }
            EXPECT_EQ(stored.join(QStringLiteral("; ")).toStdString(),
                "lane 1 split 1: 30.11; lane 1 split 2: 101.00; lane 2 split 1: 29.50; "
                "lane 2 split 2: 101.50");
            meet.window.reset();
        }
    }
}
