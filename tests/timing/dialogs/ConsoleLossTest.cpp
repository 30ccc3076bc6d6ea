// Consoles that miss a reply, or whose device goes away and comes back, met through the timing
// window as the user meets them: the loss is said once, a Get Race that fails leaves nothing to
// save into the heat the results tab now shows, and the next Get Race asks the console again
// and uses it at once. And consoles whose bytes are no reply to the Get Race made (another
// heat's race, a frame sent unasked, noise, a stream while the window sat idle): only the race
// asked for is ever held, and saved with its backups and splits.
#include "support/ConsoleSimulator.h"
#include "support/TestMeetDb.h"
#include "timing/ConsoleReplies.h"

#include "foundation/SetupData.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "platform/serial/SerialPort.h"
#include "timing/BestBet.h"
#include "timing/ColoTimer.h"
#include "timing/ConsoleLoss.h"
#include "timing/DakTimer.h"
#include "timing/OmegaCapture.h"
#include "timing/OmegaRecord.h"
#include "timing/OmegaTimer.h"
#include "timing/OtherRace.h"
#include "timing/RefusedReply.h"
#include "timing/TimingHost.h"
#include "timing/dialogs/TimingSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

enum class Kind { Colorado, Daktronics, BestBET, Omega };

enum class Fault {
    None,
    SilentOnce,
    GarbledOnce,
    NoiseBurst,
    HalfReply,
    VanishedMidWait,
    VanishedWhileIdle,
    VanishedThenChosenAgain, // the user chooses System 1 again while the device is gone
    NoSuchRace, // the console answers, properly, that it has no such race
    // Bytes that are no reply to the Get Race made:
    OtherHeat, // the console answers every race request with heat 1's race
    UnaskedFrame, // heat 1's race came unasked while the window sat idle
    NoiseOfRaceLength, // random bytes as long as the proper reply answer the request
    IdleStream, // noise streamed while the window sat idle
    // A Colorado frame that adds up but does not hold: its header announces lane records it
    // lacks.
    FrameThatDoesNotHold,
};

// What follows a reply cut short, sent within the wait. Letters: no cut, a field of letters.
// Under a check: no cut, a time field filled so and the reply's check made to add up over it.
enum class After {
    Nothing,
    Rest,
    WholeAgain,
    OtherRace,
    Noise,
    Letters,
    LettersUnderACheck,
    MinutesUnderACheck,
    NoTimeUnderACheck, // the protocol's own "no time"
};

// The drivers' bound on a reply where a test waits out silence; everywhere else the bound is
// long, so that an answer of a console on a busy machine is never taken for silence (BestBET
// reads what came within its half second, which its console here answers at once).
constexpr int FailingWaitMs = 300;
constexpr int AnswerWaitMs = 10000;
// BestBET's pause serves no window events: it stays at the console's own half second where the
// console answers.
constexpr int BestBetPauseMs = 500;
// The bound on waiting for an event the test needs.
constexpr int EventBoundMs = 10000;

// Bytes no console here sends: a Colorado length out of bounds, a Daktronics reply without its
// SYN (its EOT and ETB end it at once), no BestBET number fields, no Omega message start.
const QByteArray noise("\xff\xfe\x04 line noise \x17", 16);

// Lane l of heat h swims 1:0h.l0, so that the heats tell apart.
quint32 laneMs(int heat, int lane)
{
    return 60000 + 1000 * quint32(heat) + 100 * quint32(lane);
}

float laneTime(int heat, int lane)
{
    return 100.0f + float(heat) + 0.1f * float(lane);
}

QByteArray field3(int value)
{
    return QByteArray::number(value).rightJustified(3, ' ');
}

bool isRaceRequest(Kind kind, const QByteArray &command)
{
    switch (kind) {
    case Kind::Colorado:
        return command.startsWith("SBE");
    case Kind::Daktronics:
        return command.mid(10, 3) == "202";
    case Kind::BestBET:
        return command.startsWith("SEH");
    case Kind::Omega:
        break;
    }
    return false;
}

// The console's race request for that event and heat, as its driver sends it.
QByteArray raceRequest(Kind kind, int event, int heat)
{
    switch (kind) {
    case Kind::Colorado:
        return QByteArray("SBE") + char(heat) + char(event);
    case Kind::Daktronics:
        return DakTimer::packet("202CURRFILE" + QByteArray::number(event).rightJustified(3, '0')
            + QByteArray::number(heat).rightJustified(2, '0'));
    case Kind::BestBET:
        return "SEH" + QByteArray::number(event).rightJustified(2, '0')
            + QByteArray::number(heat).rightJustified(2, '0');
    case Kind::Omega:
        break;
    }
    return {};
}

// What the console sends for a race request when `fault` strikes; `proper` is its whole reply.
QByteArray faultReply(Kind kind, Fault fault, const QByteArray &proper)
{
    switch (fault) {
    case Fault::SilentOnce:
        return {};
    case Fault::GarbledOnce:
        return noise;
    case Fault::NoiseBurst:
        return noise.repeated(256);
    case Fault::HalfReply:
        // A BestBET reply has no length and no end: cut in its numbers is the only cut it shows.
        return kind == Kind::BestBET ? proper.left(5) : proper.left(proper.size() / 2);
    case Fault::NoSuchRace:
        if (kind == Kind::Colorado)
            return coloFrame(QByteArray("\x15\x00", 2));
        if (kind == Kind::Daktronics)
            return DakTimer::packet("90005");
        return bestBetReply("000", "000", "000", {}, "");
    case Fault::FrameThatDoesNotHold: {
        ColoRace race;
        race.laneCount = 8;
        race.lanes.append({ 61000, 61010 });
        return coloFrame(race.racePayload());
    }
    case Fault::NoiseOfRaceLength: {
        // The same bytes for a reply of the same length: a failure repeats.
        QRandomGenerator random(quint32(proper.size()));
        QByteArray bytes(proper.size(), '\0');
        for (char &c : bytes)
            c = char(random.bounded(256));
        return bytes;
    }
    default:
        return proper;
    }
}

// A console that has the race of every event and heat asked for, but answers each race request
// as `fault` makes it, until it is given other answers: the table shows that one Get Race asks
// once.
std::function<QByteArray(const QByteArray &)> answers(Kind kind, Fault fault)
{
    return [kind, fault, event = 0, heat = 0](const QByteArray &command) mutable -> QByteArray {
        QByteArray proper;
        switch (kind) {
        case Kind::Colorado: {
            if (command == "W")
                return coloFrame(QByteArray("\x06\x00", 2));
            if (command == "M-" || command == "M+")
                return coloFrame(ColoRace().header());
            ColoRace race;
            race.event = event;
            race.heat = heat;
            if (command == "SSC") {
                race.splitCount = 1;
                race.splits = { { laneMs(heat, 1) / 2 }, { laneMs(heat, 2) / 2 } };
                return coloFrame(race.splitPayload());
            }
            if (!isRaceRequest(kind, command))
                return {};
            race.heat = heat = fault == Fault::OtherHeat ? 1 : quint8(command[3]);
            race.event = event = quint8(command[4]);
            race.raceLow = heat;
            for (int lane = 1; lane <= 2; ++lane)
                race.lanes.append({ laneMs(heat, lane), laneMs(heat, lane) + 10 });
            proper = coloFrame(race.racePayload());
            break;
        }
        case Kind::Daktronics: {
            const bool backups = command.mid(10, 3) == "203";
            if (!backups && !isRaceRequest(kind, command))
                return {};
            if (!backups) {
                // "202", the race file name CURRFILE, the event in three digits, the heat in two.
                event = command.mid(21, 3).toInt();
                heat = fault == Fault::OtherHeat ? 1 : command.mid(24, 2).toInt();
            }
            QList<QByteArray> lanes;
            for (int lane = 1; lane <= 2; ++lane)
                lanes << dakLaneField(1, heat + 0.1 * lane);
            if (backups)
                return dakBackups(lanes);
            proper = dakRow(1, 1, heat, event, heat, lanes);
            break;
        }
        case Kind::BestBET: {
            if (!isRaceRequest(kind, command))
                return {};
            event = command.mid(3, 2).toInt();
            heat = fault == Fault::OtherHeat ? 1 : command.mid(5).toInt();
            QList<QByteArray> lanes;
            for (int lane = 1; lane <= 2; ++lane)
                lanes << QByteArray::number(60 + heat + 0.1 * lane, 'f', 2);
            proper = bestBetReply(field3(heat), field3(event), field3(heat), lanes);
            break;
        }
        case Kind::Omega:
            return {};
        }
        return faultReply(kind, fault, proper);
    };
}

// The Omega console's race of one heat: the start, and the arrival of lanes 1 and 2.
QByteArray omegaRace(int event, int heat, Arrivals layout = Arrivals::Named)
{
    QByteArray text = omegaStart(1, event, heat);
    for (char lane : { '1', '2' }) {
        const QByteArray time
            = "1:0" + QByteArray::number(laneTime(heat, lane - '0') - 100.0f, 'f', 2);
        text += omegaLaneArrival(layout, lane, 1, time.constData(), 1, event, heat);
    }
    return text;
}

// A whole reply whose bytes from `at` to `end` (a time field) are filled as `after` says, its
// check made to add up over them: a Colorado frame's check bytes, a Daktronics packet's check
// sum (BestBET's reply has none).
QByteArray underACheck(Kind kind, const QByteArray &reply, qsizetype at, qsizetype end, After after)
{
    const qsizetype width = end - at;
    QByteArray filling;
    switch (after) {
    case After::LettersUnderACheck:
        for (qsizetype i = at; i < end; ++i)
            filling += char('a' + i % 26);
        break;
    case After::MinutesUnderACheck:
        filling = QByteArray("1:01.19").rightJustified(width, ' ');
        break;
    default:
        // Colorado's "no time" is a count whose last byte is 128 or more; the others blank it.
        filling = kind == Kind::Colorado ? QByteArray(width, '\xff') : QByteArray(width, ' ');
        break;
    }
    QByteArray filled = reply;
    filled.replace(at, width, filling);
    switch (kind) {
    case Kind::Colorado:
        // Two length bytes, the payload, two check bytes.
        return coloFrame(filled.mid(2, filled.size() - 4));
    case Kind::Daktronics:
        // SYN, address, SOH, the text, EOT, check sum, ETB.
        return DakTimer::packet(filled.mid(10, filled.size() - 14));
    default:
        return filled;
    }
}

// One lane as the host stored it.
struct Saved
{
    float time = 0;
    float backup = 0;
    QList<float> splits;
};

class Host : public TimingHost
{
public:
    void saveTime(int lane, float time, float backup, const QList<float> &splits) override
    {
        saved[lane] = { time, backup, splits };
    }
    void refreshResults() override { }
    // Every heat's swimmers swim in lanes 1 and 2, the lanes the consoles here send.
    std::optional<QList<int>> swimmerLanes(int, int, const QString &) override
    {
        return QList<int> { 1, 2 };
    }
    QMap<int, Saved> saved;
};

// What the console of each kind gives for lane l of heat h, as the window saves it: the time,
// the backup and the splits.
Saved expectedLane(Kind kind, int heat, int lane)
{
    const float time = laneTime(heat, lane);
    switch (kind) {
    case Kind::Colorado:
        // The backup 10 ms behind; one split at half the time's milliseconds.
        return { time, time + 0.01f, { float(laneMs(heat, lane) / 2) / 1000.0f } };
    case Kind::Daktronics:
        // One row: the split is the time; the backup's seconds are read to a tenth.
        return { time, time, { time } };
    case Kind::BestBET:
        return { time, time, {} };
    case Kind::Omega:
        // The race sent has its arrivals only: no backup, no splits before them.
        return { time, 0, {} };
    }
    return {};
}

// The window saves heat `heat`'s race: every lane as the console gave it.
void expectSaved(Kind kind, const Host &host, int heat)
{
    for (int lane = 1; lane <= 2; ++lane) {
        SCOPED_TRACE(lane);
        const Saved want = expectedLane(kind, heat, lane);
        const Saved got = host.saved.value(lane);
        EXPECT_NEAR(got.time, want.time, 0.001);
        EXPECT_NEAR(got.backup, want.backup, 0.001);
        ASSERT_EQ(got.splits.size(), want.splits.size());
        for (qsizetype k = 0; k < want.splits.size(); ++k)
            EXPECT_NEAR(got.splits[k], want.splits[k], 0.001);
    }
}

// One console of a kind, on port 1, and the timing window that reads it.
class Bench
{
public:
    Bench(Kind kind, Database &db)
        : m_kind(kind)
    {
        // The console is on port 1 of System 1, whatever a test before chose in the settings:
        // the Omega capture opens the port they name.
        SetupData().setTimingPort(1, 1);
        if (kind == Kind::Omega)
            capture.start(m_folder.path());
        comeBack();
        window.setDB(db);
        std::unique_ptr<TimingSys> driver;
        switch (kind) {
        case Kind::Colorado:
            driver = std::make_unique<ColoTimer>(prompter, nullptr);
            break;
        case Kind::Daktronics:
            driver = std::make_unique<DakTimer>(prompter, nullptr, 2);
            break;
        case Kind::BestBET:
            driver = std::make_unique<BestBet>(&prompter);
            break;
        case Kind::Omega:
            driver = std::make_unique<OmegaTimer>(m_folder.path());
            break;
        }
        m_driver = driver.get();
        setWait(AnswerWaitMs);
        window.setTimer(std::move(driver));
        if (kind != Kind::Omega)
            window.setTimerPort(QStringLiteral("1"));
        window.show();
    }

    // A console on port 1 afresh, as one plugged in again: its device has another name.
    void comeBack()
    {
        console = std::make_unique<ConsoleSimulator>(1);
        if (m_kind == Kind::Daktronics) {
            console->commandLength = [](const QByteArray &pending) -> qsizetype {
                const qsizetype etb = pending.indexOf('\x17');
                return etb < 0 ? 0 : etb + 1;
            };
        } else if (m_kind == Kind::BestBET) {
            // Bare commands: "W" of the set-up, and "SEH" with two-digit event and heat here.
            console->commandLength = [](const QByteArray &pending) -> qsizetype {
                if (pending.startsWith("W"))
                    return 1;
                return pending.startsWith("SEH") && pending.size() >= 7 ? 7 : 0;
            };
        }
        console->answer = answers(m_kind, Fault::None);
        console->answerOnItsOwnThread();
        if (m_kind == Kind::Omega) {
            EXPECT_TRUE(tickUntil([&] { return com.isOpen(); }));
        }
    }

    void setWait(int msecs)
    {
        if (auto *colo = dynamic_cast<ColoTimer *>(m_driver))
            colo->setReplyWait(msecs);
        if (auto *dak = dynamic_cast<DakTimer *>(m_driver))
            dak->setReplyWait(msecs);
        if (auto *best = dynamic_cast<BestBet *>(m_driver))
            best->setReplyWait(msecs == AnswerWaitMs ? BestBetPauseMs : msecs);
    }

    // The console answers the next requests as it should, except the race request (or, with
    // `backups`, the Daktronics request for the backups): that reply stops after its first `at`
    // bytes, and what follows within the wait is `after`'s. With After::Letters the reply is
    // whole but its bytes from `at` to `end` are letters.
    void cutReply(qsizetype at, bool backups, After after = After::Nothing, qsizetype end = 0)
    {
        setWait(FailingWaitMs);
        // The same console standing on heat 3 of the event: another race's reply.
        auto other = answers(m_kind, Fault::None);
        console->setAnswer([whole = answers(m_kind, Fault::None), other, at, backups, after, end,
                               kind = m_kind](const QByteArray &command) mutable {
            const QByteArray reply = whole(command);
            const QByteArray otherReply
                = other(isRaceRequest(kind, command) ? raceRequest(kind, 5, 3) : command);
            const bool cut = backups ? command.mid(10, 3) == "203" : isRaceRequest(kind, command);
            if (!cut)
                return reply;
            switch (after) {
            case After::Nothing:
                return reply.left(at);
            case After::Rest:
                return reply.left(at) + reply.mid(at);
            case After::WholeAgain:
                return reply.left(at) + reply;
            case After::OtherRace:
                return reply.left(at) + otherReply;
            case After::Noise:
                return reply.left(at) + noise;
            case After::Letters: {
                QByteArray lettered = reply;
                for (qsizetype i = at; i < end; ++i)
                    lettered[i] = char('a' + i % 26);
                return lettered;
            }
            case After::LettersUnderACheck:
            case After::MinutesUnderACheck:
            case After::NoTimeUnderACheck:
                return underACheck(kind, reply, at, end, after);
            }
            return reply;
        });
    }

    // The console gives the race of every heat asked for; the Omega console sends this one, and
    // the capture writes it.
    void serve(int event, int heat)
    {
        setWait(AnswerWaitMs);
        console->setAnswer(answers(m_kind, Fault::None));
        if (m_kind == Kind::Omega)
            omegaSends(omegaRace(event, heat));
    }

    // The console fails the next Get Race of heat `heat` as `fault` makes it.
    void fail(Fault fault, int event, int heat)
    {
        switch (fault) {
        case Fault::VanishedMidWait:
            console->vanishOnNextBytes();
            return;
        case Fault::VanishedWhileIdle:
        case Fault::VanishedThenChosenAgain:
            console->vanish();
            if (m_kind == Kind::Omega) {
                EXPECT_TRUE(tickUntil([&] { return !prompter.messages.empty(); }));
                return;
            }
            // The window goes on serving events until the user asks: the port notices.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return window.systemPort(1).failure() == SerialPort::Failure::DeviceLost; },
                EventBoundMs));
            if (fault == Fault::VanishedThenChosenAgain)
                control<QRadioButton>("TimeSys(0)")->click();
            return;
        case Fault::UnaskedFrame:
            // Heat 1's race as the console answers it, sent with nothing asked.
            idleBytes(answers(m_kind, Fault::None)(raceRequest(m_kind, event, 1)));
            return;
        case Fault::IdleStream:
            idleBytes(noise.repeated(128));
            return;
        default:
            break;
        }
        if (m_kind != Kind::Omega) {
            if (fault != Fault::NoSuchRace && fault != Fault::OtherHeat)
                setWait(FailingWaitMs);
            console->setAnswer(answers(m_kind, fault));
        } else if (fault == Fault::GarbledOnce || fault == Fault::NoiseBurst) {
            omegaSends(faultReply(m_kind, fault, {}));
        } else if (fault == Fault::HalfReply) {
            // Cut in its start message: an arrival begun would write the race, without times.
            omegaSends(omegaRace(event, heat).left(omegaStart(1, event, heat).size() / 2));
        }
    }

    // "Get Race" for that event and heat: true when the window lists a race.
    bool getRace(int event, int heat)
    {
        control<QLineEdit>("txEvent")->setText(QString::number(event));
        control<QLineEdit>("txHeat")->setText(QString::number(heat));
        return pressGetRace();
    }
    // "Get Race" for the event and heat the boxes show.
    bool pressGetRace()
    {
        control<QPushButton>("GetRace")->click();
        return control<QListWidget>("lsTimes")->count() > 0;
    }
    int heatBox() { return control<QLineEdit>("txHeat")->text().trimmed().toInt(); }
    // The times the window lists, as it formats them.
    QStringList listed()
    {
        QStringList texts;
        auto *list = control<QListWidget>("lsTimes");
        for (int row = 0; row < list->count(); ++row)
            texts << list->item(row)->text();
        return texts;
    }

    qsizetype raceRequests() const
    {
        const QList<QByteArray> commands = console->commandsSoFar();
        return std::count_if(commands.begin(), commands.end(),
            [&](const QByteArray &command) { return isRaceRequest(m_kind, command); });
    }

    QStringList messages() const
    {
        QStringList texts;
        for (const auto &shown : prompter.messages)
            texts << shown.text;
        return texts;
    }

    QString status() { return control<QLabel>("status")->text(); }
    QPushButton *saveRace() { return control<QPushButton>("SaveRace"); }
    TimingSys *driver() const { return m_driver; }

    // Ticks the Omega capture as the main window's timer does, until `done`.
    bool tickUntil(const std::function<bool()> &done)
    {
        return QTest::qWaitFor(
            [&] {
                capture.tick(com);
                return done();
            },
            EventBoundMs);
    }
    void tick() { capture.tick(com); }

    // The Omega console sends bytes; the capture takes them in and hands them over once the
    // line is quiet.
    void omegaSends(const QByteArray &bytes)
    {
        const QString log = QDir(m_folder.path()).filePath(QStringLiteral("omegat.dat"));
        const qint64 before = QFileInfo(log).size();
        console->send(bytes);
        EXPECT_TRUE(tickUntil([&] {
            return QFileInfo(log).size() >= before + bytes.size() && capture.collected().isEmpty();
        }));
    }
    QString raceFile() const { return QDir(m_folder.path()).filePath(QStringLiteral("timer.dat")); }

    // The Omega capture as started afresh on an empty race file: no race in its writer.
    void omegaAfresh()
    {
        capture.stop(&com);
        com.close();
        EXPECT_TRUE(QFile::remove(QDir(m_folder.path()).filePath(QStringLiteral("timer.dat"))));
        capture.start(m_folder.path());
        EXPECT_TRUE(tickUntil([&] { return com.isOpen(); }));
    }

    // Before the window: its ports close before the console's terminal goes.
    std::unique_ptr<ConsoleSimulator> console;
    ScriptedPrompter prompter;
    Host host;
    TimingSystem window { prompter, host };

private:
    template<typename T>
    T *control(const char *name)
    {
        T *widget = window.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // The console sends bytes while nothing is asked, and the window, sitting idle, has taken
    // them in.
    void idleBytes(const QByteArray &bytes)
    {
        SerialPort &port = window.systemPort(1);
        const qint64 before = port.bytesWaiting();
        console->send(bytes);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return port.bytesWaiting() >= before + bytes.size(); }, EventBoundMs));
    }

    Kind m_kind;
    QTemporaryDir m_folder;
    SerialPort com; // the main window's own, for the Omega capture
    OmegaCapture capture { prompter };
    TimingSys *m_driver = nullptr;
};

struct FaultCase
{
    Fault fault;
    const char *name;
    bool lost; // a console asked for races says it (the Omega console only when it is gone)
    bool gone;
};

// The race of heat 2 is read, the results tab steps back to heat 1, and the console fails the
// Get Race of heat 1 as each fault in turn makes it, the same driver meeting them one after the
// other; then it answers again. A console that is gone comes back before the next fault.
void missAndComeBack(Kind kind, const QList<FaultCase> &faults, Database &db)
{
    Bench bench(kind, db);
    ASSERT_TRUE(bench.console->ok());
    const bool asked = kind != Kind::Omega;

    bench.serve(5, 2);
    ASSERT_TRUE(bench.getRace(5, 2));
    bench.window.setEventHeat(5, 1, 2);

    // A loss is said when the console had answered since the last loss said.
    int said = 0;
    bool answered = true;
    for (qsizetype i = 0; i < faults.size(); ++i) {
        const FaultCase &f = faults[i];
        SCOPED_TRACE(f.name);
        if (i > 0 && faults[i - 1].gone)
            bench.comeBack();
        const bool lost = f.lost && (asked || f.gone);
        if (lost && answered)
            ++said;
        answered = !lost;

        bench.fail(f.fault, 5, 1);
        const qsizetype requests = bench.raceRequests();
        EXPECT_FALSE(bench.getRace(5, 1));
        if (asked && !f.gone) {
            // Asked again, also after a loss before; the retries of one Get Race that lost the
            // console end at once (a console without the race is searched for in its sessions).
            if (f.lost) {
                EXPECT_EQ(bench.raceRequests() - requests, 1);
            } else {
                EXPECT_GE(bench.raceRequests() - requests, 1);
            }
        }
        EXPECT_EQ(bench.status(),
            asked && f.lost ? ConsoleLoss::message() : QStringLiteral("Event 5 Heat 1 not found"));
        EXPECT_EQ(bench.messages(), QStringList(said, ConsoleLoss::message()));
        EXPECT_FALSE(bench.driver()->holdsRace());
        EXPECT_EQ(bench.driver()->getTimes(1), 0.0f);
        EXPECT_FALSE(bench.saveRace()->isEnabled());
        bench.saveRace()->click();
        EXPECT_TRUE(bench.host.saved.isEmpty());
    }

    if (faults.last().gone) {
        // Still gone: asked again, said no more.
        EXPECT_FALSE(bench.getRace(5, 1));
        bench.tick();
        EXPECT_EQ(bench.messages().size(), said);
        if (asked) {
            EXPECT_EQ(bench.status(), ConsoleLoss::message());
        }
        bench.comeBack();
    }

    bench.serve(5, 1);
    ASSERT_TRUE(bench.getRace(5, 1));
    EXPECT_TRUE(bench.status().isEmpty());
    EXPECT_FALSE(bench.driver()->consoleLost());
    EXPECT_EQ(bench.messages().size(), said);
    ASSERT_TRUE(bench.saveRace()->isEnabled());
    bench.saveRace()->click();
    expectSaved(kind, bench.host, 1);
}

const struct
{
    Kind kind;
    const char *name;
} consoles[] = {
    { Kind::Colorado, "Colorado" },
    { Kind::Daktronics, "Daktronics" },
    { Kind::BestBET, "BestBET" },
    { Kind::Omega, "Omega capture" },
};

const char *nameOf(Kind kind)
{
    for (const auto &c : consoles) {
        if (c.kind == kind)
            return c.name;
    }
    return "";
}

const FaultCase silentOnce { Fault::SilentOnce, "one silent reply", true, false };
const FaultCase garbledOnce { Fault::GarbledOnce, "one garbled reply", true, false };
const FaultCase noiseBurst { Fault::NoiseBurst, "a noise burst of 4 KiB", true, false };
const FaultCase halfReply { Fault::HalfReply, "half a reply", true, false };
const FaultCase vanishedMidWait { Fault::VanishedMidWait, "vanished during the wait", true, true };
const FaultCase vanishedWhileIdle { Fault::VanishedWhileIdle, "vanished while idle", true, true };
const FaultCase vanishedChosenAgain { Fault::VanishedThenChosenAgain,
    "vanished, then the system chosen again", true, true };
const FaultCase noSuchRace { Fault::NoSuchRace, "no such race", false, false };

// How a Get Race ends when the console's bytes are no reply to it.
enum class Outcome {
    Read, // the race asked for, without a word
    OtherRaceSaid, // not found, and the race the console sent is said
    Lost, // not found, and the console said lost
};

// A row: a console, what goes wrong around a Get Race, and how the Get Race ends.
struct ReadRow
{
    Kind kind;
    Fault fault;
    const char *name;
    Outcome outcome;
};

// The race of heat 1 is read and the results tab moves on to heat 2; then, with `row.fault`
// around the Get Race of heat 2, the window ends it as `row.outcome` says. Nothing of heat 1 is
// held after it, the Heat box keeps the heat the user asked for, and the next press of Get Race,
// the boxes as they stand, reads heat 2, which is what is saved.
void readAfterFault(const ReadRow &row, Database &db)
{
    Bench bench(row.kind, db);
    ASSERT_TRUE(bench.console->ok());
    bench.serve(5, 1);
    ASSERT_TRUE(bench.getRace(5, 1));
    const QStringList heat1 = bench.listed();
    bench.window.setEventHeat(5, 2, 2);

    bench.fail(row.fault, 5, 2);
    const bool found = bench.getRace(5, 2);
    EXPECT_EQ(found, row.outcome == Outcome::Read);
    EXPECT_EQ(bench.heatBox(), 2);
    if (found) {
        EXPECT_NE(bench.listed(), heat1);
        EXPECT_EQ(bench.driver()->getHeatNumber(), 2);
    } else {
        EXPECT_FALSE(bench.driver()->holdsRace());
        EXPECT_FALSE(bench.saveRace()->isEnabled());
    }
    QStringList said;
    switch (row.outcome) {
    case Outcome::Read:
        EXPECT_TRUE(bench.status().isEmpty());
        break;
    case Outcome::OtherRaceSaid:
        said << OtherRace::message(5, 2, 5, 1);
        EXPECT_EQ(bench.status(), QStringLiteral("Event 5 Heat 2 not found"));
        break;
    case Outcome::Lost:
        said << ConsoleLoss::message();
        EXPECT_EQ(bench.status(), ConsoleLoss::message());
        break;
    }
    EXPECT_EQ(bench.messages(), said);

    bench.serve(5, 2);
    ASSERT_TRUE(bench.pressGetRace());
    EXPECT_EQ(bench.heatBox(), 2);
    EXPECT_EQ(bench.driver()->getHeatNumber(), 2);
    EXPECT_TRUE(bench.status().isEmpty());
    EXPECT_EQ(bench.messages(), said);
    ASSERT_TRUE(bench.saveRace()->isEnabled());
    bench.saveRace()->click();
    expectSaved(row.kind, bench.host, 2);
}

} // namespace

class ConsoleLossTest : public TestMeetDb
{
};

// Every console a heat 2 race was read from, with the results tab stepped back to heat 1, fails
// the Get Race of heat 1 in one way: a loss is said once, however often the user asks while the
// console stays gone, and a console that answers properly that it has no such race is no loss;
// the race of heat 2 is not saved into heat 1. The next Get Race after the console is back reads
// heat 1 at once, and that is what is saved, with its backups and splits.
TEST_F(ConsoleLossTest, LostConsoleIsSaidOnceAndUsedAgainAtOnce)
{
    const FaultCase faults[] = { silentOnce, garbledOnce, noiseBurst, halfReply, vanishedMidWait,
        vanishedWhileIdle, vanishedChosenAgain, noSuchRace };
    for (const auto &k : consoles) {
        for (const FaultCase &f : faults) {
            // The Omega console is not asked, and its window lends no port to choose.
            if (k.kind == Kind::Omega
                && (f.fault == Fault::VanishedMidWait || f.fault == Fault::VanishedThenChosenAgain))
                continue;
            SCOPED_TRACE(std::string(k.name) + ", " + f.name);
            missAndComeBack(k.kind, { f }, db());
        }
    }
}

// One driver meets fault after fault, from one timing window: it asks the console again at every
// Get Race after a loss (a driver that gave up after its first would fail here), says a loss
// again only after the console has answered in between, and reads the race once it is back.
// The Omega console is never asked, so it has no place here.
TEST_F(ConsoleLossTest, OneDriverMeetsFaultAfterFault)
{
    const QList<FaultCase> sequences[] = {
        { silentOnce, garbledOnce },
        { garbledOnce, noSuchRace },
        { noSuchRace, halfReply },
        { silentOnce, noSuchRace, noiseBurst },
        { vanishedWhileIdle, silentOnce },
        { halfReply, vanishedMidWait },
        { vanishedMidWait, garbledOnce },
    };
    for (const Kind kind : { Kind::Colorado, Kind::Daktronics, Kind::BestBET }) {
        for (const QList<FaultCase> &faults : sequences) {
            std::string name = nameOf(kind);
            for (const FaultCase &f : faults)
                name += std::string(", ") + f.name;
            SCOPED_TRACE(name);
            missAndComeBack(kind, faults, db());
        }
    }
}

// A Colorado console that fails twice or more in a row before it answers again: one loss, said
// once, also where a fault is a whole frame (it adds up) whose race does not hold.
TEST_F(ConsoleLossTest, ColoradoSaysOneLossOnceThroughFaultsInARow)
{
    const FaultCase notHolding { Fault::FrameThatDoesNotHold, "a frame that does not hold", true,
        false };
    const QList<FaultCase> sequences[] = {
        { halfReply, notHolding },
        { notHolding, notHolding },
        { silentOnce, notHolding, garbledOnce },
        { notHolding, halfReply, vanishedMidWait },
    };
    for (const QList<FaultCase> &faults : sequences) {
        std::string name;
        for (const FaultCase &f : faults)
            name += std::string(f.name) + ", ";
        SCOPED_TRACE(name);
        missAndComeBack(Kind::Colorado, faults, db());
    }
}

// Bytes that are no reply to the Get Race made: another heat's race is said and not taken, noise
// is a lost console, and what came while nothing was asked is dropped, so the race asked for is
// read at once. A row is a console, a fault and how the Get Race ends: add rows for other faults
// around a Get Race (the Bench makes the fault, readAfterFault the checks).
TEST_F(ConsoleLossTest, OnlyTheRaceAskedForIsRead)
{
    const ReadRow rows[] = {
        { Kind::Colorado, Fault::OtherHeat, "a reply naming another heat", Outcome::OtherRaceSaid },
        { Kind::Colorado, Fault::UnaskedFrame, "a frame sent unasked", Outcome::Read },
        { Kind::Colorado, Fault::NoiseOfRaceLength, "noise of race length", Outcome::Lost },
        { Kind::Colorado, Fault::IdleStream, "bytes that came while idle", Outcome::Read },
        { Kind::Daktronics, Fault::OtherHeat, "a reply naming another heat",
            Outcome::OtherRaceSaid },
        { Kind::Daktronics, Fault::UnaskedFrame, "a frame sent unasked", Outcome::Read },
        { Kind::Daktronics, Fault::NoiseOfRaceLength, "noise of race length", Outcome::Lost },
        { Kind::Daktronics, Fault::IdleStream, "bytes that came while idle", Outcome::Read },
        { Kind::BestBET, Fault::OtherHeat, "a reply naming another heat", Outcome::OtherRaceSaid },
        { Kind::BestBET, Fault::UnaskedFrame, "a reply sent unasked", Outcome::Read },
        { Kind::BestBET, Fault::NoiseOfRaceLength, "noise of race length", Outcome::Lost },
        { Kind::BestBET, Fault::IdleStream, "bytes that came while idle", Outcome::Read },
    };
    for (const ReadRow &row : rows) {
        SCOPED_TRACE(std::string(nameOf(row.kind)) + ", " + row.name);
        readAfterFault(row, db());
    }
}

// The Omega console sends heat 1's race cut short at every place where a field of its messages
// begins (and after the first digit of a time, and of its minutes), its arrivals naming their
// race or plain, followed within the
// capture's quiet time, so in one hand-over, by heat 2's race, noise, or nothing. Each message
// ends where the next begins: heat 2 is found and saved with its own times; heat 1 is found only
// when its start and an arrival came whole, and holds the times of the arrivals that did and no
// other (a time cut after its first digit and followed by noise is no time); a save takes only
// those lanes, so a lane whose arrival was cut keeps the time the heat holds. Before, an arrival
// cut short took heat 2's start for its time's marker: heat 1 was written with heat 2's times,
// and heat 2 was never written ("Event 5 Heat 2 not found").
TEST_F(ConsoleLossTest, AnOmegaMessageCutShortEndsWhereTheNextBegins)
{
    Bench bench(Kind::Omega, db());
    ASSERT_TRUE(bench.console->ok());
    for (const auto &layout : arrivalLayouts) {
        SCOPED_TRACE(layout.name);
        const bool named = layout.layout == Arrivals::Named;
        const QByteArray heat1 = omegaRace(5, 1, layout.layout);
        const qsizetype startSize = omegaStart(1, 5, 1).size();
        const qsizetype arrivalSize = (heat1.size() - startSize) / 2;
        // Where the fields begin: the start's kind, lane flags, split count, event, heat and its
        // rest; an arrival's kind, lane flags, split count, event, heat, three characters (in a
        // plain arrival none of these five), data marker, two characters, lane, split number, one
        // character and time text ("    1:01.10"), then its minutes and seconds cut after a digit.
        QList<qsizetype> cuts { 0, 4, 6, 8, 10, 13, 15 };
        for (qsizetype arrival : { startSize, startSize + arrivalSize }) {
            const QList<qsizetype> fields = named
                ? QList<qsizetype> { 0, 4, 6, 8, 10, 13, 15, 18, 21, 23, 24, 26, 27, 32, 34, 35 }
                : QList<qsizetype> { 0, 4, 6, 8, 11, 13, 14, 16, 17, 22, 24, 25 };
            for (qsizetype at : fields)
                cuts << arrival + at;
        }
        cuts << heat1.size();
        const struct
        {
            const char *name;
            QByteArray after;
            bool heat2;
        } followers[] = {
            { "heat 2's race", omegaRace(5, 2, layout.layout), true },
            { "noise", noise, false },
            { "nothing", {}, false },
        };
        for (const auto &f : followers) {
            for (const qsizetype cut : cuts) {
                SCOPED_TRACE("heat 1 cut after " + std::to_string(cut) + " of "
                    + std::to_string(heat1.size()) + " bytes, then " + f.name);
                bench.omegaAfresh();
                bench.omegaSends(heat1.left(cut) + f.after);
                // Lanes 1 and 2 arrive in this order; an arrival is whole with its time field.
                QList<int> whole;
                for (int lane = 1; lane <= 2; ++lane) {
                    if (cut >= startSize + lane * arrivalSize)
                        whole << lane;
                }
                const bool heat1Written = !whole.isEmpty();
                // The results tab shows the heat asked for.
                bench.window.setEventHeat(5, 1, 2);
                EXPECT_EQ(bench.getRace(5, 1), heat1Written);
                EXPECT_EQ(bench.saveRace()->isEnabled(), heat1Written);
                // Every row is tried, so that a failure shows all the cuts it strikes.
                if (heat1Written && bench.saveRace()->isEnabled()) {
                    EXPECT_TRUE(bench.status().isEmpty());
                    // The list shows what the save stores: a lane without an arrival is kept, not
                    // listed NT.
                    const QStringList listed = bench.listed();
                    for (int lane = 1; lane <= 2; ++lane) {
                        EXPECT_EQ(listed.value(lane - 1) == TimingSystem::keptText(),
                            !whole.contains(lane))
                            << "lane " << lane << " listed "
                            << listed.value(lane - 1).toStdString();
                    }
                    EXPECT_FALSE(listed.contains(QStringLiteral("NT")));
                    bench.host.saved.clear();
                    bench.saveRace()->click();
                    // A lane whose arrival was cut is not saved: the heat keeps what it holds.
                    for (int lane = 1; lane <= 2; ++lane) {
                        EXPECT_EQ(bench.host.saved.contains(lane), whole.contains(lane))
                            << "lane " << lane;
                        EXPECT_NEAR(bench.host.saved.value(lane).time,
                            whole.contains(lane) ? laneTime(1, lane) : 0.0f, 0.001)
                            << "lane " << lane;
                    }
                } else if (!heat1Written) {
                    EXPECT_EQ(bench.status(), QStringLiteral("Event 5 Heat 1 not found"));
                }
                bench.window.setEventHeat(5, 2, 2);
                EXPECT_EQ(bench.getRace(5, 2), f.heat2);
                EXPECT_EQ(bench.saveRace()->isEnabled(), f.heat2);
                if (f.heat2 && bench.saveRace()->isEnabled()) {
                    EXPECT_TRUE(bench.status().isEmpty());
                    bench.host.saved.clear();
                    bench.saveRace()->click();
                    expectSaved(Kind::Omega, bench.host, 2);
                }
                EXPECT_TRUE(bench.messages().isEmpty());
            }
        }
    }
}

// Heat 1 heard whole, then heat 2 whose start is damaged on the line (a byte of its kind, split
// count, event or heat), never sent, or cut by the cable pulled during it and plugged back before
// the finish, then heat 3 whole. Every arrival names its event and heat: each record of the race
// file holds only times sent for its own heat, and Get Race and Save of each heat give that
// heat's times. Before, heat 2's arrivals went into heat 1's race, written again as "event 5
// heat 1" with heat 2's times: Get Race for heat 1 found that copy, Save this race put heat 2's
// times into heat 1, and heat 2 was not found.
TEST_F(ConsoleLossTest, AnOmegaRaceIsTheRaceItsMessagesName)
{
    Bench bench(Kind::Omega, db());
    ASSERT_TRUE(bench.console->ok());
    const QByteArray start2 = omegaStart(1, 5, 2);
    const QByteArray rest2 = omegaRace(5, 2).mid(start2.size());
    struct Row
    {
        std::string name;
        qsizetype damagedAt = -1; // the byte of the start changed on the line
        bool missing = false;
        qsizetype pulledAfter = -1; // the start's bytes heard before the cable was pulled
    };
    QList<Row> rows;
    for (const qsizetype at : { 4, 8, 10, 14 })
        rows.append({ "start damaged at byte " + std::to_string(at), at });
    rows.append({ "no start", -1, true });
    for (const qsizetype cut : { 0, 4, 6, 10, 14 })
        rows.append({ "cable pulled after " + std::to_string(cut) + " bytes of the start", -1,
            false, cut });
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        bench.omegaAfresh();
        bench.prompter.messages.clear();
        bench.omegaSends(omegaRace(5, 1));
        QStringList said;
        if (row.damagedAt >= 0) {
            QByteArray damaged = start2;
            damaged[row.damagedAt] = '\xb2';
            bench.omegaSends(damaged + rest2);
        } else if (row.missing) {
            bench.omegaSends(rest2);
        } else {
            if (row.pulledAfter > 0)
                bench.omegaSends(start2.left(row.pulledAfter));
            bench.console->vanish();
            EXPECT_TRUE(bench.tickUntil([&] { return !bench.prompter.messages.empty(); }));
            said << ConsoleLoss::message();
            bench.comeBack();
            bench.omegaSends(rest2);
        }
        bench.omegaSends(omegaRace(5, 3));

        QFile file(bench.raceFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        for (qsizetype at = 0; at + OmegaRecord::Size <= bytes.size(); at += OmegaRecord::Size) {
            const OmegaRecord record = OmegaRecord::decode(bytes.mid(at, OmegaRecord::Size));
            SCOPED_TRACE("record " + std::to_string(at / OmegaRecord::Size + 1) + ", heat "
                + std::to_string(record.heat));
            EXPECT_EQ(record.event, 5);
            for (int lane = 1; lane <= 2; ++lane) {
                const float time = record.times[size_t(lane)];
                EXPECT_TRUE(time == 0.0f || qAbs(time - laneTime(record.heat, lane)) < 0.001f)
                    << "lane " << lane << " holds " << time;
            }
        }
        for (int heat = 1; heat <= 3; ++heat) {
            SCOPED_TRACE("heat " + std::to_string(heat));
            bench.window.setEventHeat(5, heat, 3);
            EXPECT_TRUE(bench.getRace(5, heat));
            EXPECT_TRUE(bench.status().isEmpty()) << bench.status().toStdString();
            // Every row is tried, so that a failure shows all the rows it strikes.
            EXPECT_TRUE(bench.saveRace()->isEnabled());
            if (!bench.saveRace()->isEnabled())
                continue;
            bench.host.saved.clear();
            bench.saveRace()->click();
            expectSaved(Kind::Omega, bench.host, heat);
        }
        EXPECT_EQ(bench.messages(), said);
    }
}

// A race returned to keeps what it holds, through the capture, the window and its save. Heat 2
// sends lane 1's intermediate, then one stray message of another race (a race sent again, a heat
// digit damaged), then the arrivals of lanes 1 and 2; or heat 2's late message comes after heat 3
// started, between heat 3's intermediate and its arrivals. The console sends it in one piece, or
// falls quiet before and after the stray (or late) message. Get Race and Save of each heat give
// its own finishes and its own split. Before, the stray message wrote heat 2 as a race of its
// split alone and began it afresh for its arrivals: Save gave lane 1 a split of 0 where the
// console had sent 30.51; the late message emptied heat 3's race, whose split was lost the same
// way.
TEST_F(ConsoleLossTest, AnOmegaRaceReturnedToKeepsWhatItHolds)
{
    Bench bench(Kind::Omega, db());
    ASSERT_TRUE(bench.console->ok());
    // Lane 1's split of heat h: 30.5h.
    auto split = [](int heat) { return 30.5f + 0.01f * float(heat); };
    auto intermediate = [&](int heat, char lane) {
        const QByteArray time = QByteArray::number(split(heat), 'f', 2);
        return omegaIntermediate(lane, 1, time.constData(), 2, 5, heat);
    };
    auto arrival = [](Arrivals layout, int heat, char lane) {
        const QByteArray time
            = "1:0" + QByteArray::number(laneTime(heat, lane - '0') - 100.0f, 'f', 2);
        return omegaLaneArrival(layout, lane, 2, time.constData(), 2, 5, heat);
    };
    for (const auto &layout : arrivalLayouts) {
        SCOPED_TRACE(layout.name);
        struct Row
        {
            std::string name;
            QByteArray before, message, after; // the stray (or late) message between
            QList<int> heats; // read and saved
            bool lateLane2 = false; // heat 2's lane 2 arrives late, after heat 3 started
        };
        QList<Row> rows;
        const QByteArray heat2Begun = omegaStart(2, 5, 2) + intermediate(2, '1');
        const QByteArray heat2Arrivals
            = arrival(layout.layout, 2, '1') + arrival(layout.layout, 2, '2');
        const QByteArray strays[] = {
            omegaIntermediate('4', 1, "33.33", 2, 5, 9),
            omegaArrival('4', 2, "1:11.11", 2, 5, 9),
            omegaIntermediate('1', 1, "29.99", 2, 5, 7),
        };
        const char *strayNames[] = { "an intermediate of a race sent again",
            "an arrival of a race sent again", "an intermediate whose heat digit was damaged" };
        for (int i = 0; i < 3; ++i)
            rows.append({ std::string("a stray message between heat 2's intermediate and "
                                      "arrivals: ")
                    + strayNames[i],
                heat2Begun, strays[i], heat2Arrivals, { 2 } });
        // Where arrivals name no race, the late message is lane 2's intermediate, which does.
        const QByteArray late = layout.layout == Arrivals::Named
            ? omegaArrival('2', 2,
                ("1:0" + QByteArray::number(laneTime(2, 2) - 100.0f, 'f', 2)).constData(), 2, 5, 2)
            : intermediate(2, '2');
        rows.append({ "heat 2's late message after heat 3 started",
            heat2Begun + arrival(layout.layout, 2, '1') + omegaStart(2, 5, 3)
                + intermediate(3, '1'),
            late, arrival(layout.layout, 3, '1') + arrival(layout.layout, 3, '2'), { 2, 3 },
            true });
        for (const Row &row : rows) {
            for (const bool pieces : { false, true }) {
                SCOPED_TRACE(
                    row.name + (pieces ? ", quiet before and after it" : ", in one piece"));
                bench.omegaAfresh();
                if (pieces) {
                    bench.omegaSends(row.before);
                    bench.omegaSends(row.message);
                    bench.omegaSends(row.after);
                } else {
                    bench.omegaSends(row.before + row.message + row.after);
                }
                for (const int heat : row.heats) {
                    SCOPED_TRACE("heat " + std::to_string(heat));
                    bench.window.setEventHeat(5, heat, 3);
                    EXPECT_TRUE(bench.getRace(5, heat));
                    EXPECT_TRUE(bench.status().isEmpty()) << bench.status().toStdString();
                    // Every row is tried, so that a failure shows all the rows it strikes.
                    EXPECT_TRUE(bench.saveRace()->isEnabled());
                    if (!bench.saveRace()->isEnabled())
                        continue;
                    bench.host.saved.clear();
                    bench.saveRace()->click();
                    const Saved lane1 = bench.host.saved.value(1);
                    EXPECT_NEAR(lane1.time, laneTime(heat, 1), 0.001);
                    EXPECT_EQ(lane1.splits, QList<float> { split(heat) });
                    // Lane 2 sent no split; a late arrival of heat 2 heard only by its
                    // intermediate gives no finish, and its lane is not saved.
                    const bool lane2
                        = heat != 2 || !row.lateLane2 || layout.layout == Arrivals::Named;
                    EXPECT_EQ(bench.host.saved.contains(2), lane2);
                    if (lane2) {
                        EXPECT_NEAR(bench.host.saved.value(2).time, laneTime(heat, 2), 0.001);
                        EXPECT_EQ(bench.host.saved.value(2).splits, QList<float> { 0.0f });
                    }
                }
                EXPECT_TRUE(bench.messages().isEmpty());
            }
        }
    }
}

namespace {

// Where the fields of each console's reply to a race request begin, as the bench's console
// sends it (two lanes), counted in bytes from the reply's first: each is a place to cut it.
// A time field of a reply: its bytes, and what it gives.
// Arrivals that name no race, through the capture and the window, sent in one piece or with the
// line quiet after every part. Heat 2 (a 50) is started, a stray message of event 5 heat 9 comes,
// then heat 2's arrivals: they are heat 2's, and Get Race gives them with Save on. Heat 3's start
// is damaged on the line: its arrivals are no heat's. Get Race heat 3 finds no race and names the
// race of no heat; Get Race heat 2 gives its own race and names the race of no heat after it;
// stepped to by number, that race is listed and not offered. Heat 4 after it is read as ever.
// Before, heat 2's arrivals were written under event 5 heat 9, and heat 3's as heat 2's newest
// copy, which Get Race heat 2 offered with Save on.
TEST_F(ConsoleLossTest, OmegaArrivalsOfNoHeatAreSaidAndNotOffered)
{
    Bench bench(Kind::Omega, db());
    ASSERT_TRUE(bench.console->ok());
    const qsizetype startSize = omegaStart(1, 5, 2).size();
    QByteArray damaged = omegaRace(5, 3, Arrivals::Plain);
    damaged[14] = '\xb2'; // a digit of its heat number
    const QList<QByteArray> parts { omegaRace(5, 1, Arrivals::Plain), omegaStart(1, 5, 2),
        omegaIntermediate('1', 1, "33.33", 2, 5, 9),
        omegaRace(5, 2, Arrivals::Plain).mid(startSize), damaged,
        omegaRace(5, 4, Arrivals::Plain) };
    const QString noHeat = QStringLiteral(
        "#3 holds arrivals of no heat (the console's messages did not tell whose they are)");
    for (const bool pieces : { false, true }) {
        SCOPED_TRACE(pieces ? "quiet after every part" : "in one piece");
        bench.omegaAfresh();
        if (pieces) {
            for (const QByteArray &part : parts)
                bench.omegaSends(part);
        } else {
            bench.omegaSends(parts.join());
        }
        bench.window.setEventHeat(5, 2, 4);
        EXPECT_TRUE(bench.getRace(5, 2));
        EXPECT_EQ(bench.status(),
            QStringLiteral("Race read; race #3 after it holds arrivals of no heat (the console's "
                           "messages did not tell whose they are)"));
        ASSERT_TRUE(bench.saveRace()->isEnabled());
        bench.host.saved.clear();
        bench.saveRace()->click();
        expectSaved(Kind::Omega, bench.host, 2);

        bench.window.setEventHeat(5, 3, 4);
        EXPECT_FALSE(bench.getRace(5, 3));
        EXPECT_FALSE(bench.saveRace()->isEnabled());
        EXPECT_EQ(bench.status(), QStringLiteral("Event 5 Heat 3 not found; race ") + noHeat);

        auto *raceNumber = bench.window.findChild<QLineEdit *>(QStringLiteral("txRaceNum"));
        auto *byNumber = bench.window.findChild<QPushButton *>(QStringLiteral("btRacenum"));
        ASSERT_TRUE(raceNumber && byNumber);
        raceNumber->setText(QStringLiteral("3"));
        byNumber->click();
        const QStringList listed = bench.listed();
        for (int lane = 1; lane <= 2; ++lane) {
            EXPECT_NE(listed.value(lane - 1), QStringLiteral("NT")) << "lane " << lane;
            EXPECT_NE(listed.value(lane - 1), TimingSystem::keptText()) << "lane " << lane;
        }
        EXPECT_FALSE(bench.saveRace()->isEnabled());
        EXPECT_EQ(bench.status(), QStringLiteral("Race ") + noHeat + ": it is not offered");

        for (const int heat : { 1, 4 }) {
            SCOPED_TRACE("heat " + std::to_string(heat));
            bench.window.setEventHeat(5, heat, 4);
            EXPECT_TRUE(bench.getRace(5, heat));
            EXPECT_TRUE(bench.status().isEmpty()) << bench.status().toStdString();
            ASSERT_TRUE(bench.saveRace()->isEnabled());
            bench.host.saved.clear();
            bench.saveRace()->click();
            expectSaved(Kind::Omega, bench.host, heat);
        }
    }
}

struct TimeField
{
    qsizetype from, to;
    int lane;
    bool backup; // the lane's backup time, not its time
};

struct CutPlaces
{
    Kind kind;
    bool backups; // in the Daktronics reply with the backups, not in the race row
    qsizetype size;
    QList<qsizetype> fields;
    QList<TimeField> times;
};

const CutPlaces cutPlaces[] = {
    // Length (2 bytes), then the payload's header: event, heat, 2 unused, race number (2),
    // seconds, minutes, hours, unused, date (3), unused, lane records, splits, 31 unused; two
    // lane records of lane byte, time (4) and backup (4); the check bytes (2).
    { Kind::Colorado, false, 2 + 47 + 2 * 9 + 2,
        { 1, 2, 3, 4, 6, 8, 9, 10, 11, 12, 15, 16, 17, 18, 49, 50, 54, 58, 59, 63, 67, 68 },
        { { 50, 54, 1, false }, { 54, 58, 1, true }, { 59, 63, 2, false }, { 63, 67, 2, true } } },
    // SYN, address (8), SOH; code (3), last code (3), 8 characters, race (4), event (3), heat
    // (2), two lanes of 9; EOT, check sum (2), ETB.
    { Kind::Daktronics, false, 55, { 1, 9, 10, 13, 16, 24, 28, 31, 33, 42, 51, 52, 54 },
        { { 33, 42, 1, false }, { 42, 51, 2, false } } },
    // The same frame round code 160, 20 characters and the two lanes' backups.
    { Kind::Daktronics, true, 55, { 1, 9, 10, 13, 33, 42, 51, 52, 54 },
        { { 33, 42, 1, true }, { 42, 51, 2, true } } },
    // Race, event, heat (3 each), date (17), two lanes of 8; no end mark.
    { Kind::BestBET, false, 9 + 17 + 2 * 8, { 3, 6, 9, 26, 34 },
        { { 26, 34, 1, false }, { 34, 42, 2, false } } },
};

// How a row of the table names itself in test listings.
void PrintTo(const CutPlaces &places, std::ostream *os)
{
    *os << nameOf(places.kind) << (places.backups ? ", backups" : "") << ", " << places.size
        << " bytes";
}

// The field places, and `count` more drawn inside the fields from `seed`.
QList<qsizetype> cutsOf(const CutPlaces &places, quint32 seed, int count)
{
    QList<qsizetype> cuts = places.fields;
    QRandomGenerator random(seed);
    while (cuts.size() < places.fields.size() + count) {
        const qsizetype at = 1 + random.bounded(int(places.size) - 1);
        if (!cuts.contains(at))
            cuts << at;
    }
    return cuts;
}

} // namespace

// A reply cut short anywhere, at every place where a field of the console's reply begins and at
// seeded places inside its fields, and then, within the wait, nothing more, the whole reply
// again, another race's reply (heat 3's) or noise, holds no race; nor does a whole reply with
// one of its fields filled with letters. Get Race finds none, the loss is said once (the console
// does not answer in between), Save stays off and nothing is saved. A BestBET reply has no end
// mark: one that starts with its numbers is a reply of a console that answers, said as damaged
// where it has a whole reply's length and its fields do not hold, and as answering late where
// the rest did not come within the wait, each once until a race is read, not as a loss (one not
// starting so is). The reply cut and followed by its rest is the whole
// reply: the next Get Race reads it, and it is saved (it ends the loss, so the next cut is said
// again). A driver that took a reply by its length would take the cut one followed by more for
// the race, with the date's or another reply's bytes as times.
class ACutReply : public ConsoleLossTest, public ::testing::WithParamInterface<CutPlaces>
{
};

TEST_P(ACutReply, FollowedByAnythingButItsRestHoldsNoRace)
{
    constexpr quint32 Seed = 67;
    constexpr int Drawn = 6;
    const CutPlaces &places = GetParam();
    SCOPED_TRACE(std::string(nameOf(places.kind)) + (places.backups ? ", backups" : ""));
    Bench bench(places.kind, db());
    ASSERT_TRUE(bench.console->ok());
    bench.serve(5, 2);
    ASSERT_TRUE(bench.getRace(5, 2));
    bench.window.setEventHeat(5, 1, 2);
    const struct
    {
        After after;
        const char *name;
    } followers[] = {
        { After::Nothing, "nothing more" },
        { After::WholeAgain, "the whole reply again" },
        { After::OtherRace, "another race's reply" },
        { After::Noise, "noise" },
        { After::Letters, "no cut: a field filled with letters" },
    };
    QStringList said;
    // A loss said, and no answer of the console since.
    bool unanswered = false;
    // The refusals said since the last race read.
    QSet<QString> refusedSaid;
    for (const qsizetype at : cutsOf(places, Seed, Drawn)) {
        ASSERT_LT(at, places.size);
        // Where a field ends, that field filled with letters; where the last one begins, it too.
        QList<std::pair<qsizetype, qsizetype>> lettered;
        if (const qsizetype k = places.fields.indexOf(at); k >= 0) {
            lettered.append({ k == 0 ? 0 : places.fields[k - 1], at });
            if (at == places.fields.last())
                lettered.append({ at, places.size });
        }
        for (const auto &f : followers) {
            for (qsizetype n = 0; n < (f.after == After::Letters ? lettered.size() : 1); ++n) {
                SCOPED_TRACE("cut after " + std::to_string(at) + " of "
                    + std::to_string(places.size) + " bytes (seed " + std::to_string(Seed)
                    + "), then " + f.name
                    + (f.after == After::Letters ? " from byte " + std::to_string(lettered[n].first)
                                                 : std::string()));
                if (f.after == After::Letters)
                    bench.cutReply(lettered[n].first, places.backups, f.after, lettered[n].second);
                else
                    bench.cutReply(at, places.backups, f.after);
                EXPECT_FALSE(bench.getRace(5, 1));
                // What BestBET took in: the cut reply and what followed it (its length, and
                // whether its numbers lead it). Its numbers whole and the rest not within the
                // wait, the console answered late.
                QString word = ConsoleLoss::message();
                if (places.kind == Kind::BestBET) {
                    const QString late = RefusedReply::message(RefusedReply::Kind::Late);
                    switch (f.after) {
                    case After::Nothing:
                        if (at >= 9)
                            word = late;
                        // Whole up to the end of lane 1's field: it lacks lane 2's, which holds
                        // a swimmer (the console late, or set for one lane).
                        if (at == 34)
                            word = RefusedReply::message(RefusedReply::Kind::NoLaneField, 2);
                        break;
                    case After::WholeAgain:
                    case After::OtherRace:
                        word = BestBet::damagedMessage();
                        break;
                    case After::Noise:
                        if (at >= 9)
                            word = at + noise.size() >= places.size ? BestBet::damagedMessage()
                                                                    : late;
                        break;
                    case After::Letters:
                        if (lettered[n].first >= 9)
                            word = BestBet::damagedMessage();
                        break;
                    default:
                        break;
                    }
                }
                EXPECT_EQ(bench.status(), word);
                // A loss is said again only where the console answered in between: the race
                // rows of the Get Race before its backups were cut, or a reply refused as late or
                // damaged. Each of those is said once until a race is read.
                if (places.backups)
                    unanswered = false;
                if (word == ConsoleLoss::message()) {
                    if (!unanswered)
                        said << word;
                    unanswered = true;
                } else {
                    if (!refusedSaid.contains(word))
                        said << word;
                    refusedSaid << word;
                    unanswered = false;
                }
                EXPECT_EQ(bench.messages().join(QLatin1Char('\n')).toStdString(),
                    said.join(QLatin1Char('\n')).toStdString());
                EXPECT_FALSE(bench.driver()->holdsRace());
                EXPECT_FALSE(bench.saveRace()->isEnabled());
                bench.host.saved.clear();
                bench.saveRace()->click();
                EXPECT_TRUE(bench.host.saved.isEmpty());
            }
        }

        SCOPED_TRACE("cut after " + std::to_string(at) + ", then its rest");
        bench.cutReply(at, places.backups, After::Rest);
        ASSERT_TRUE(bench.getRace(5, 1));
        unanswered = false;
        refusedSaid.clear();
        EXPECT_TRUE(bench.status().isEmpty());
        EXPECT_EQ(bench.messages(), said);
        ASSERT_TRUE(bench.saveRace()->isEnabled());
        bench.saveRace()->click();
        expectSaved(places.kind, bench.host, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryConsole, ACutReply, ::testing::ValuesIn(cutPlaces),
    [](const ::testing::TestParamInfo<CutPlaces> &info) {
        return std::string(nameOf(info.param.kind)) + (info.param.backups ? "Backups" : "");
    });

// A whole reply whose check adds up, with one time field of letters or of a time in minutes
// ("1:01.19", where the protocol has seconds or its own minutes' place), holds no race: read as
// a number, letters gave no time (NT saved over a swimmer's time) or hours, and minutes their
// leading number. Get Race finds none, and the status line says the reply was damaged at every
// press, the console answering (its cables are not what failed); it is said at the first of
// three presses only. Save stays off and nothing is saved; once the console answers properly,
// the next Get Race reads the race, and a damaged reply after it is said again. Before, Colorado
// and Daktronics called it "Communication lost with timing system, check cables", and BestBET
// said it at every press. The field filled with the protocol's own "no time" is read: that lane
// has none. Colorado times are counts of milliseconds, which have no minutes to write.
class ATimeField : public ConsoleLossTest, public ::testing::WithParamInterface<CutPlaces>
{
};

TEST_P(ATimeField, OfLettersOrMinutesUnderACheckThatAddsUpHoldsNoRace)
{
    const CutPlaces &places = GetParam();
    Bench bench(places.kind, db());
    ASSERT_TRUE(bench.console->ok());
    bench.serve(5, 2);
    ASSERT_TRUE(bench.getRace(5, 2));
    bench.window.setEventHeat(5, 1, 2);
    const QString word = RefusedReply::message(RefusedReply::Kind::Damaged);
    const struct
    {
        After after;
        const char *name;
    } fillings[] = {
        { After::LettersUnderACheck, "letters" },
        { After::MinutesUnderACheck, "a time in minutes" },
        { After::NoTimeUnderACheck, "no time" },
    };
    QStringList said;
    for (const TimeField &field : places.times) {
        for (const auto &f : fillings) {
            if (f.after == After::MinutesUnderACheck && places.kind == Kind::Colorado)
                continue;
            SCOPED_TRACE(std::string("lane ") + std::to_string(field.lane)
                + (field.backup ? " backup" : " time") + " (bytes " + std::to_string(field.from)
                + " to " + std::to_string(field.to) + ") of " + f.name);
            bench.cutReply(field.from, places.backups, f.after, field.to);
            bench.host.saved.clear();
            if (f.after == After::NoTimeUnderACheck) {
                ASSERT_TRUE(bench.getRace(5, 1));
                EXPECT_TRUE(bench.status().isEmpty());
                EXPECT_EQ(bench.messages(), said);
                EXPECT_EQ(field.backup ? bench.driver()->getBackup(field.lane)
                                       : bench.driver()->getTimes(field.lane),
                    0.0f);
                const int other = 3 - field.lane;
                EXPECT_NEAR(bench.driver()->getTimes(other), laneTime(1, other), 0.001);
                continue;
            }
            for (int press = 1; press <= 3; ++press) {
                SCOPED_TRACE("press " + std::to_string(press));
                const qsizetype requests = bench.raceRequests();
                EXPECT_FALSE(bench.getRace(5, 1));
                // One request a press: a damaged reply is not looked for elsewhere.
                EXPECT_EQ(bench.raceRequests() - requests, 1);
                EXPECT_EQ(bench.status(), word);
                EXPECT_FALSE(bench.driver()->consoleLost());
                if (press == 1)
                    said << word;
                EXPECT_EQ(bench.messages(), said);
                EXPECT_FALSE(bench.driver()->holdsRace());
                EXPECT_FALSE(bench.saveRace()->isEnabled());
                bench.saveRace()->click();
                EXPECT_TRUE(bench.host.saved.isEmpty());
            }

            // The console answers as it should: the race is read, and saved.
            bench.serve(5, 1);
            ASSERT_TRUE(bench.pressGetRace());
            EXPECT_TRUE(bench.status().isEmpty());
            EXPECT_EQ(bench.messages(), said);
            ASSERT_TRUE(bench.saveRace()->isEnabled());
            bench.saveRace()->click();
            expectSaved(places.kind, bench.host, 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryConsole, ATimeField, ::testing::ValuesIn(cutPlaces),
    [](const ::testing::TestParamInfo<CutPlaces> &info) {
        return std::string(nameOf(info.param.kind)) + (info.param.backups ? "Backups" : "");
    });
