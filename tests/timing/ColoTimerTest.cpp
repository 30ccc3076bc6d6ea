// The Colorado driver against a simulated console on a pseudo-terminal.
#include "support/ConsoleSimulator.h"

#include "meet/Meet.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "platform/serial/SerialPort.h"
#include "timing/ColoFrame.h"
#include "timing/ColoTimer.h"
#include "timing/timerFactory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// A console and a driver on port 1 with a short reply wait.
class ColoFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        AppPaths::setCurrentFolder(folder.path());
        ASSERT_TRUE(console.ok());
        port.setPortNumber(1);
        driver.setReplyWait(WaitMs);
        console.answer = [this](const QByteArray &payload) { return reply(payload); };
    }
    void TearDown() override { AppPaths::setCurrentFolder({}); }

    // The console's answer: "W" is acknowledged, the rest comes from `replies`.
    QByteArray reply(const QByteArray &payload)
    {
        if (payload == "W")
            return coloFrame(QByteArray(1, '\x06') + '\0');
        if (onCommand)
            return onCommand(payload);
        return {};
    }
    void connectPort() { driver.setCom(&port); }
    QString debugLog()
    {
        QFile f(folder.filePath(QStringLiteral("debug.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    static constexpr int WaitMs = 300;
    QTemporaryDir folder;
    ConsoleSimulator console;
    SerialPort port;
    ScriptedPrompter prompter;
    ScriptedForms forms;
    ColoTimer driver { prompter, &forms };
    std::function<QByteArray(const QByteArray &)> onCommand;
};

ColoRace eightLanes()
{
    ColoRace race;
    race.event = 3;
    race.heat = 1;
    race.raceLow = 44;
    race.raceHigh = 1;
    race.d1 = 5, race.d2 = 12, race.d3 = 3, race.hour = 14, race.min = 5, race.sec = 9;
    for (quint32 lane = 1; lane <= 8; ++lane)
        race.lanes.append({ 60000 + lane * 1000, 60000 + lane * 1000 + 10 });
    return race;
}

} // namespace

TEST(ColoFrameTest, CommandFramesAreByteExact)
{
    const struct
    {
        QByteArray payload;
        QByteArray frame;
    } cases[] = {
        { "W", hex("050057A3FF") },
        { QByteArray("SBE") + char(1) + char(3), hex("0900534245010318FF") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.payload.toHex().toStdString());
        EXPECT_EQ(ColoFrame::make(c.payload).toHex(), c.frame.toHex());
    }
    // A race number goes low byte first.
    EXPECT_EQ(ColoFrame::make(QByteArray("SBR") + char(300 % 256) + char(300 / 256)).mid(5, 2),
        hex("2C01"));
}

TEST(ColoFrameTest, DecodingOfTimesAndRaceNumbers)
{
    EXPECT_FLOAT_EQ(ColoTimer::decodeTime(hex("28FF0000")), 105.32f);
    EXPECT_EQ(ColoTimer::decodeTime(hex("28FF0080")), 0.0f);
    EXPECT_EQ(ColoTimer::decodeTime(hex("000000FF")), 0.0f);
    EXPECT_EQ(ColoTimer::decodeRaceNumber(44, 1), 45);
    EXPECT_EQ(ColoTimer::decodeRaceNumber(255, 0), 0);
}

// Every reply, cut into two pieces at every position, reads as the whole one does.
TEST(ColoFrameTest, ReplySplitAtEveryByteParsesTheSame)
{
    const QByteArray frames[]
        = { coloFrame(eightLanes().racePayload()), coloFrame("\x06\x00"), coloFrame({}) };
    for (const QByteArray &frame : frames) {
        QByteArray whole = frame + "tail";
        ColoFrame::Reader one;
        ASSERT_EQ(one.feed(whole), ColoFrame::Reader::State::Done);
        EXPECT_EQ(whole, "tail");
        for (int cut = 0; cut <= frame.size(); ++cut) {
            SCOPED_TRACE(cut);
            ColoFrame::Reader reader;
            QByteArray first = frame.left(cut);
            QByteArray second = frame.mid(cut);
            reader.feed(first);
            EXPECT_EQ(reader.feed(second), ColoFrame::Reader::State::Done);
            EXPECT_EQ(reader.payload(), one.payload());
        }
    }
}

// Lengths out of bounds, and check bytes that do not add up, make no frame.
TEST(ColoFrameTest, LengthsAndCheckBytesThatDoNotHoldAreRefused)
{
    QByteArray wrongCheck = coloFrame(eightLanes().racePayload());
    wrongCheck[wrongCheck.size() - 1] = char(wrongCheck[wrongCheck.size() - 1] ^ 0x01);
    // A byte of the payload changed: the sum no longer matches the check bytes sent.
    QByteArray wrongByte = coloFrame(eightLanes().racePayload());
    wrongByte[20] = char(wrongByte[20] + 1);
    const struct
    {
        QByteArray bytes;
        ColoFrame::Reader::State state;
        int payload;
    } cases[] = {
        { hex("0000"), ColoFrame::Reader::State::Rejected, 0 },
        { hex("0300AA"), ColoFrame::Reader::State::Rejected, 0 },
        { hex("0400FBFF"), ColoFrame::Reader::State::Done, 0 },
        { hex("0400FFFF"), ColoFrame::Reader::State::Rejected, 0 },
        { hex("06000600F3FF"), ColoFrame::Reader::State::Done, 2 },
        { hex("06000600FFFF"), ColoFrame::Reader::State::Rejected, 0 },
        { wrongCheck, ColoFrame::Reader::State::Rejected, 0 },
        { wrongByte, ColoFrame::Reader::State::Rejected, 0 },
        { hex("0110"), ColoFrame::Reader::State::Rejected, 0 }, // 4097
        { hex("FFFF"), ColoFrame::Reader::State::Rejected, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        ColoFrame::Reader reader;
        QByteArray bytes = c.bytes;
        EXPECT_EQ(reader.feed(bytes), c.state);
        EXPECT_EQ(reader.payload().size(), c.payload);
    }
}

// Random bytes and cut frames never crash the reader nor make it keep more than a frame.
TEST(ColoFrameTest, FuzzedBytesStayWithinBounds)
{
    QRandomGenerator random(26);
    QElapsedTimer clock;
    clock.start();
    const QByteArray good = coloFrame(eightLanes().racePayload());
    while (clock.elapsed() < 500) {
        QByteArray bytes;
        if (random.bounded(2))
            bytes = good.left(random.bounded(int(good.size()) + 1));
        const int extra = random.bounded(64);
        for (int i = 0; i < extra; ++i)
            bytes.append(char(random.bounded(256)));
        ColoFrame::Reader reader;
        while (!bytes.isEmpty() && reader.state() == ColoFrame::Reader::State::NeedMore) {
            QByteArray piece = bytes.left(1 + random.bounded(8));
            bytes.remove(0, piece.size());
            reader.feed(piece);
        }
        ASSERT_LE(reader.payload().size(), ColoFrame::MaxFrameLength);
    }
}

TEST_F(ColoFixture, RaceIsReadWithDateTextAndLanes)
{
    const ColoRace race = eightLanes();
    onCommand = [&](const QByteArray &p) {
        return p.startsWith("SBE") ? coloFrame(race.racePayload()) : QByteArray();
    };
    connectPort();
    EXPECT_EQ(console.received.left(5), hex("050057A3FF"));
    ASSERT_TRUE(driver.GetRace(3, 1));
    EXPECT_EQ(console.commands.last(), QByteArray("SBE") + char(1) + char(3));
    EXPECT_EQ(driver.getDateString(), QStringLiteral(" 5/12/3   14:05:09"));
    EXPECT_EQ(
        driver.getRaceString(), QStringLiteral(" 5/12/3   14:05:09 Race#: 45 Event: 3 Heat: 1"));
    EXPECT_EQ(driver.getRaceNumber(), 45);
    EXPECT_FLOAT_EQ(driver.getTimes(2), 102.0f);
    EXPECT_FLOAT_EQ(driver.getBackup(2), 102.01f);
    EXPECT_EQ(driver.getTimes(9), 0.0f);
    EXPECT_EQ(driver.getTimes(0), 0.0f);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(ColoFixture, RaceByNumberSendsLowByteFirst)
{
    onCommand = [](const QByteArray &) { return coloFrame(QByteArray("\x06\x00", 2)); };
    connectPort();
    driver.GetRaceByNumber(300);
    EXPECT_EQ(console.commands.last(), QByteArray("SBR") + hex("2C01"));
    driver.GetNextRace();
    driver.GetPreviousRace();
    EXPECT_EQ(console.commands.mid(2), (QList<QByteArray> { "SBN", "SBL" }));
}

// GetRace is true only when a race header answered. A whole frame too short for one is the
// console's answer that it has no such race; silence is a lost console.
TEST_F(ColoFixture, MissesAreFalse)
{
    const struct
    {
        const char *name;
        QByteArray reply;
        bool lost;
    } cases[] = {
        { "silent", {}, true },
        { "3 bytes", coloFrame("abc"), false },
        { "46 bytes", coloFrame(QByteArray(46, '\x01')), false },
        { "ack", coloFrame("\x06\x00"), false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every session the search steps to answers, and never with the race.
        onCommand = [&](const QByteArray &p) {
            return p == "M-" || p == "M+" ? coloFrame(ColoRace().header()) : c.reply;
        };
        connectPort();
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(driver.GetRace(3, 1));
        EXPECT_LT(clock.elapsed(), 40 * WaitMs);
        EXPECT_EQ(driver.getTimes(1), 0.0f);
        EXPECT_EQ(driver.consoleLost(), c.lost);
    }
    ScriptedPrompter quiet;
    ColoTimer unset(quiet, nullptr);
    EXPECT_FALSE(unset.GetRace(3, 1)); // no port set
}

TEST_F(ColoFixture, RaceReadsReplaceEveryLane)
{
    ColoRace race = eightLanes();
    onCommand = [&](const QByteArray &) { return coloFrame(race.racePayload()); };
    connectPort();
    ASSERT_TRUE(driver.GetRace(3, 1));
    EXPECT_NE(driver.getTimes(8), 0.0f);
    race.lanes = race.lanes.mid(0, 6);
    race.heat = 2;
    ASSERT_TRUE(driver.GetRace(3, 2));
    EXPECT_NE(driver.getTimes(6), 0.0f);
    EXPECT_EQ(driver.getTimes(7), 0.0f);
    EXPECT_EQ(driver.getBackup(8), 0.0f);

    // A header that announces 12 lanes: ten are held.
    race = eightLanes();
    race.laneCount = 12;
    for (int i = 0; i < 4; ++i)
        race.lanes.append({ 70000, 70000 });
    ASSERT_TRUE(driver.GetRace(3, 1));
    EXPECT_NE(driver.getTimes(10), 0.0f);
    EXPECT_EQ(driver.getTimes(11), 0.0f);
}

// A race reply is taken only when it holds: the lane records its header announces are all
// there, and its time of day is one. Otherwise it is no race of this console's (the console is
// lost, said once), not a race with lanes missing: lanes 6 to 8 would read NT.
TEST_F(ColoFixture, RaceRepliesThatDoNotHoldAreRefused)
{
    QByteArray cut = eightLanes().racePayload();
    cut.chop(9 * 3 + 4); // lanes 6-8 missing, lane 5's backup half there
    ColoRace hour24 = eightLanes();
    hour24.hour = 24;
    ColoRace minute60 = eightLanes();
    minute60.min = 60;
    ColoRace second60 = eightLanes();
    second60.sec = 60;
    const struct
    {
        const char *name;
        QByteArray payload;
    } cases[] = {
        { "cut lane records", cut },
        { "hour 24", hour24.racePayload() },
        { "minute 60", minute60.racePayload() },
        { "second 60", second60.racePayload() },
    };
    connectPort();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        onCommand = [&](const QByteArray &) { return coloFrame(eightLanes().racePayload()); };
        ASSERT_TRUE(driver.GetRace(3, 1));
        onCommand = [&](const QByteArray &) { return coloFrame(c.payload); };
        EXPECT_FALSE(driver.GetRace(3, 1));
        EXPECT_TRUE(driver.consoleLost());
        EXPECT_FALSE(driver.holdsRace());
        EXPECT_EQ(driver.getTimes(1), 0.0f);
    }
    // Each loss was said: the console had answered in between.
    EXPECT_EQ(prompter.messages.size(), std::size(cases));
}

// Noise of the length of a race reply is never taken for a race: its length bytes, its check
// bytes and its header would all have to hold. Two kinds, from fixed seeds: bytes only, and
// bytes framed with the right length bytes (as if a console sent a corrupted race).
TEST_F(ColoFixture, NoiseOfRaceLengthIsNoRace)
{
    const QByteArray race = coloFrame(eightLanes().racePayload());
    connectPort();
    for (const quint32 seed : { 1u, 7u, 62u, 110u, 4096u }) {
        QRandomGenerator random(seed);
        for (int i = 0; i < 24; ++i) {
            QByteArray noise(race.size(), '\0');
            for (char &c : noise)
                c = char(random.bounded(256));
            if (i % 2) {
                noise[0] = race[0];
                noise[1] = race[1];
            }
            SCOPED_TRACE(QStringLiteral("seed %1, reply %2: %3")
                             .arg(seed)
                             .arg(i)
                             .arg(QString::fromLatin1(noise.toHex()))
                             .toStdString());
            onCommand = [&](const QByteArray &) { return noise; };
            EXPECT_FALSE(driver.GetRace(3, 1));
            EXPECT_FALSE(driver.holdsRace());
            EXPECT_EQ(driver.getTimes(1), 0.0f);
        }
    }
    // And the console, answering again, is read at once.
    onCommand = [&](const QByteArray &) { return race; };
    ASSERT_TRUE(driver.GetRace(3, 1));
    EXPECT_FLOAT_EQ(driver.getTimes(2), 102.0f);
}

// Asked for heat 2, the console answers with heat 1's race (it stands on another race): the
// race is said, naming both, and not taken; nothing is held. The header's event and heat are
// what tells, since the command carries them.
TEST_F(ColoFixture, RaceOfAnotherHeatIsSaidAndNotTaken)
{
    ColoRace heat1 = eightLanes();
    ColoRace event4 = eightLanes();
    event4.event = 4;
    event4.heat = 2;
    const struct
    {
        const char *name;
        ColoRace sent;
        const char *message;
    } cases[] = {
        { "another heat", heat1, "Event 3 Heat 2 not found: the console sent Event 3 Heat 1" },
        { "another event", event4, "Event 3 Heat 2 not found: the console sent Event 4 Heat 2" },
    };
    connectPort();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        prompter.messages.clear();
        ColoRace heat2 = eightLanes();
        heat2.heat = 2;
        onCommand = [&](const QByteArray &) { return coloFrame(heat2.racePayload()); };
        ASSERT_TRUE(driver.GetRace(3, 2));
        onCommand = [&](const QByteArray &) { return coloFrame(c.sent.racePayload()); };
        const qsizetype before = console.commands.size();
        EXPECT_FALSE(driver.GetRace(3, 2));
        // The session search does not step away for it: one request.
        EXPECT_EQ(console.commands.size() - before, 1);
        EXPECT_FALSE(driver.consoleLost());
        EXPECT_FALSE(driver.holdsRace());
        EXPECT_EQ(driver.getTimes(1), 0.0f);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].text, QString::fromLatin1(c.message));
    }
    // Asked again for the race held, the console sends another: the race held stays.
    onCommand = [&](const QByteArray &) { return coloFrame(eightLanes().racePayload()); };
    ASSERT_TRUE(driver.GetRace(3, 1));
    prompter.messages.clear();
    onCommand = [&](const QByteArray &) { return coloFrame(event4.racePayload()); };
    driver.getThisRace();
    EXPECT_TRUE(driver.holdsRace());
    EXPECT_EQ(driver.getHeatNumber(), 1);
    EXPECT_FLOAT_EQ(driver.getTimes(2), 102.0f);
    EXPECT_EQ(prompter.messages.size(), 1u);
    // Splits of another race are not the race held's.
    ColoRace splits = event4;
    splits.splitCount = 1;
    splits.splits = { { 30000 } };
    onCommand = [&](const QByteArray &) { return coloFrame(splits.splitPayload()); };
    driver.readSplits();
    EXPECT_TRUE(driver.getSplits(1).isEmpty());
    EXPECT_EQ(driver.getHeatNumber(), 1);
}

// Only a reply to this request is read as the race: a frame the console sent unasked, or noise
// it streamed while nothing was asked, is dropped before the request. Every later request then
// reads its own race, not the one asked before it.
TEST_F(ColoFixture, WhatCameUnaskedIsDroppedBeforeEachRequest)
{
    ColoRace heat2 = eightLanes();
    heat2.heat = 2;
    const struct
    {
        const char *name;
        QByteArray unasked;
    } cases[] = {
        { "heat 2's race frame", coloFrame(heat2.racePayload()) },
        { "a stream of noise", QByteArray(2048, '\x5a') },
        { "half a frame", coloFrame(heat2.racePayload()).left(30) },
    };
    onCommand = [&](const QByteArray &p) {
        if (!p.startsWith("SBE"))
            return QByteArray();
        ColoRace race = eightLanes();
        race.heat = quint8(p[3]);
        race.event = quint8(p[4]);
        race.lanes[0].first = 60000 + 1000 * race.heat;
        return coloFrame(race.racePayload());
    };
    connectPort();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        console.send(c.unasked);
        ASSERT_TRUE(port.waitForBytes(c.unasked.size(), 10000));
        for (const int heat : { 1, 3, 1 }) {
            SCOPED_TRACE(heat);
            ASSERT_TRUE(driver.GetRace(3, heat));
            EXPECT_EQ(driver.getHeatNumber(), heat);
            EXPECT_FLOAT_EQ(driver.getTimes(1), 100.0f + heat);
        }
    }
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(ColoFixture, SplitsAreKeptPerLaneAndLogged)
{
    ColoRace race = eightLanes();
    race.lanes.clear(); // two lane records, of splits
    race.splitCount = 3;
    race.splits = { { 30000, 0, 61000 }, { 31000, 30000000, 62000 } };
    onCommand = [&](const QByteArray &p) {
        return p == "SSC" ? coloFrame(race.splitPayload()) : QByteArray();
    };
    connectPort();
    EXPECT_TRUE(driver.getSplits(1).isEmpty());
    driver.readSplits();
    EXPECT_EQ(driver.getSplits(1), (QList<float> { 30.0f, 101.0f }));
    // 30000 s packs to 50000: dropped.
    ASSERT_EQ(driver.getSplits(2).size(), 2);
    EXPECT_TRUE(driver.getSplits(3).isEmpty());
    const QString line = QStringLiteral(" %1:").arg(race.splitPayload().size());
    EXPECT_TRUE(debugLog().startsWith(line)) << debugLog().toStdString();

    // A splits request that gets no reply leaves no lane with the splits read before:
    // saving the next race must not store the last race's splits in its lanes.
    onCommand = [&](const QByteArray &) { return QByteArray(); };
    driver.readSplits();
    EXPECT_TRUE(driver.getSplits(1).isEmpty());
    EXPECT_TRUE(driver.getSplits(2).isEmpty());
}

TEST_F(ColoFixture, CutFrameEndsWithinItsBound)
{
    onCommand = [&](const QByteArray &) { return hex("40000102"); }; // says 64, sends 2 more
    connectPort();
    QElapsedTimer clock;
    clock.start();
    int length = -1;
    driver.sendCommand("Rt");
    EXPECT_TRUE(driver.getCommand(length).isEmpty());
    EXPECT_EQ(length, 0);
    EXPECT_LT(clock.elapsed(), 10 * WaitMs);
    EXPECT_TRUE(debugLog().contains(QStringLiteral("cut short")));

    onCommand = [&](const QByteArray &) { return hex("0200"); };
    driver.sendCommand("Rt");
    EXPECT_TRUE(driver.getCommand(length).isEmpty());
    EXPECT_TRUE(debugLog().contains(QStringLiteral("refused")));
}

// The rest of a frame that comes late is awaited as its start was, serving the window's
// events: what the user does meanwhile is done at once, not after the wait.
TEST_F(ColoFixture, RestOfAFrameIsAwaitedServingEvents)
{
    connectPort();
    driver.setReplyWait(10000);
    const QByteArray frame = coloFrame(eightLanes().racePayload());
    const qsizetype half = frame.size() / 2;
    // The first half of the reply is in before the reply is read, so the first event served
    // during the read is one served while the driver waits for the rest; that event sends it.
    driver.sendCommand("SBE");
    console.send(frame.left(half));
    ASSERT_TRUE(port.waitForBytes(half, 10000));
    QTimer::singleShot(0, [&] { console.send(frame.mid(half)); });
    int length = 0;
    EXPECT_EQ(driver.getCommand(length), eightLanes().racePayload());
    EXPECT_TRUE(prompter.messages.empty());
}

// A race search whose sessions never meet a stop condition ends after its bound.
TEST_F(ColoFixture, RaceSearchIsBounded)
{
    int searches = 0;
    int steps = 0;
    onCommand = [&](const QByteArray &p) {
        if (p.startsWith("SBE")) {
            ++searches;
            return coloFrame("abcd"); // 4 bytes: no stop condition holds
        }
        ColoRace other = eightLanes();
        ++steps; // every session has a time and a first event of its own
        other.sec = steps % 60;
        other.min = steps / 60;
        other.event = steps % 250;
        return coloFrame(other.header());
    };
    connectPort();
    EXPECT_FALSE(driver.GetRace(3, 1));
    EXPECT_EQ(searches, 1 + 2 * ColoTimer::MaxSearchSteps);
    const qsizetype before = console.commands.count("M-");
    // Every session differs from the first: the walk stops at its bound.
    EXPECT_EQ(driver.getSessions().size(), 1 + ColoTimer::MaxSessionSteps);
    EXPECT_EQ(console.commands.count("M-") - before, 1 + ColoTimer::MaxSessionSteps);
}

// The console is in the session of the race read last, and the race asked for is in the next
// one: the search steps back to the session of that race, where it stops at once, and then
// forward, where the race answers. A Get Race that failed in between leaves that stop in place,
// so the search asks no more than it does without one.
TEST_F(ColoFixture, FailedReadKeepsTheSessionTheSearchStopsAt)
{
    const ColoRace last = eightLanes(); // event 3, heat 1
    ColoRace next = eightLanes();
    next.heat = 2;
    next.d1 = 6;
    for (const bool failedBetween : { false, true }) {
        SCOPED_TRACE(failedBetween ? "after a failed read" : "after a read");
        bool inNext = false;
        bool silent = false;
        onCommand = [&](const QByteArray &p) -> QByteArray {
            if (p == "M-" || p == "M+") {
                inNext = p == "M+";
                return coloFrame((inNext ? next : last).header());
            }
            if (!p.startsWith("SBE") || silent)
                return {};
            const ColoRace &there = inNext ? next : last;
            return quint8(p[3]) == there.heat ? coloFrame(there.racePayload()) : coloFrame("abcd");
        };
        connectPort();
        ASSERT_TRUE(driver.GetRace(3, 1));
        if (failedBetween) {
            silent = true;
            EXPECT_FALSE(driver.GetRace(3, 1));
            EXPECT_TRUE(driver.consoleLost());
            silent = false;
        }
        const qsizetype before = console.commands.count(QByteArray("SBE") + char(2) + char(3));
        ASSERT_TRUE(driver.GetRace(3, 2));
        EXPECT_EQ(console.commands.count(QByteArray("SBE") + char(2) + char(3)) - before, 3);
        EXPECT_FLOAT_EQ(driver.getTimes(1), 101.0f);
        EXPECT_EQ(driver.getHeatNumber(), 2);
    }
}

TEST_F(ColoFixture, SessionsStepAndDescribe)
{
    ColoRace race = eightLanes();
    onCommand = [&](const QByteArray &p) {
        if (p == "M-" || p == "M+")
            return coloFrame(race.header());
        return QByteArray();
    };
    connectPort();
    EXPECT_EQ(driver.nextSession(), QStringLiteral(" 5/12/3   14:05:09"));
    EXPECT_EQ(driver.getEventNumber(), 3);
    EXPECT_EQ(driver.getHeatNumber(), 1);
    EXPECT_EQ(console.commands.last(), "M+");
    driver.prevSession();
    EXPECT_EQ(console.commands.last(), "M-");
}

// A session step takes the header of the session's race while the times of the race read stay.
// Where it names another race, no race is held: a save would store the race read under the
// header's numbers, with the splits the console now gives for the other race. A step to a
// session whose header is the race read keeps it.
TEST_F(ColoFixture, SessionStepToAnotherRaceHoldsNone)
{
    const ColoRace read = eightLanes();
    ColoRace other = eightLanes();
    other.event = 7;
    other.heat = 3;
    const struct
    {
        const char *name;
        ColoRace session;
        bool held;
    } cases[] = {
        { "another race", other, false },
        { "the race read", read, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        onCommand = [&](const QByteArray &p) {
            if (p == "M-" || p == "M+")
                return coloFrame(c.session.header());
            return p.startsWith("SBE") ? coloFrame(read.racePayload()) : QByteArray();
        };
        connectPort();
        ASSERT_TRUE(driver.GetRace(3, 1));
        driver.prevSession();
        EXPECT_EQ(driver.holdsRace(), c.held);
        EXPECT_EQ(driver.getHeatNumber(), c.session.heat);
        EXPECT_FLOAT_EQ(driver.getTimes(2), 102.0f);
    }
}

// A second read while one waits answers empty at once; cancelling ends the wait as no reply.
TEST_F(ColoFixture, SecondReadAndCancelDuringAWait)
{
    connectPort();
    driver.setReplyWait(5000);
    QByteArray inner = "unset";
    int innerLength = 7;
    QTimer::singleShot(50, [&] {
        EXPECT_TRUE(driver.isBusy());
        inner = driver.getCommand(innerLength);
        driver.cancelWait();
    });
    QElapsedTimer clock;
    clock.start();
    int length = -1;
    driver.sendCommand("Rt");
    EXPECT_TRUE(driver.getCommand(length).isEmpty());
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(length, 0);
    EXPECT_TRUE(inner.isEmpty());
    EXPECT_EQ(innerLength, 7);
    EXPECT_FALSE(driver.isBusy());
}

TEST_F(ColoFixture, MessagesForMissingLineAndNoDriverTouchWithoutPort)
{
    int length = 0;
    driver.getCommand(length);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Run time error # 8018 in Get ColComd"));
    driver.sendCommand("W");
    EXPECT_TRUE(console.received.isEmpty());
}

// A port another holds (the Omega capture's, another program's) takes no command: each
// operation says so once and asks nothing more, where a race search said it at every step it
// tried and the read of each reply said it again. Once the port is free, choosing it again
// asks the console.
TEST_F(ColoFixture, APortThatTakesNoCommandIsSaidOncePerOperation)
{
    SerialPort holder;
    holder.setPortNumber(1);
    ASSERT_TRUE(holder.open());
    connectPort();
    ASSERT_FALSE(port.isOpen());
    const struct
    {
        const char *name;
        std::function<void()> call;
    } operations[] = {
        { "Get Race", [&] { EXPECT_FALSE(driver.GetRace(3, 1)); } },
        { "this race", [&] { driver.getThisRace(); } },
        { "next race", [&] { driver.GetNextRace(); } },
        { "race by number", [&] { driver.GetRaceByNumber(5); } },
        { "next session", [&] { driver.nextSession(); } },
        { "splits", [&] { driver.readSplits(); } },
        { "a raw command and its reply",
            [&] {
                int length = 7;
                driver.sendCommand("Rt");
                EXPECT_TRUE(driver.getCommand(length).isEmpty());
                EXPECT_EQ(length, 0);
            } },
    };
    for (const auto &op : operations) {
        SCOPED_TRACE(op.name);
        prompter.messages.clear();
        op.call();
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_TRUE(prompter.messages[0].text.startsWith(QStringLiteral("Error ")));
        EXPECT_TRUE(prompter.messages[0].text.endsWith(
            QStringLiteral(" communicating with Colorado-4000")));
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(console.commands.isEmpty());

    holder.close();
    prompter.messages.clear();
    const ColoRace race = eightLanes();
    onCommand = [&](const QByteArray &p) {
        return p.startsWith("SBE") ? coloFrame(race.racePayload()) : QByteArray();
    };
    connectPort();
    EXPECT_TRUE(driver.GetRace(3, 1));
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(ColoFixture, DownloadEventsOpensTheProgrammingForm)
{
    Meet meet;
    ColoTimer *seen = nullptr;
    forms.onColoradoEvents = [&](ColoTimer &d, Database *) { seen = &d; };
    driver.DownLoadEvents(meet);
    EXPECT_EQ(seen, &driver);
    EXPECT_EQ(forms.shown, QStringList { QStringLiteral("Set Swimming 5 Event List") });
}

TEST(TimerFactoryTest, OnlyExactNamesMakeADriver)
{
    ScriptedPrompter prompter;
    EXPECT_EQ(
        timerFactory::makeTimer(QStringLiteral("COLORADO"), prompter, nullptr)->getTimerName(),
        QStringLiteral("Colorado IV or V"));
    for (const char *name : { "", "NONE", "colorado", "omega", "Colorado" }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(timerFactory::makeTimer(QString::fromLatin1(name), prompter, nullptr), nullptr);
    }
    // Nothing stored: NONE.
    EXPECT_EQ(timerFactory::getTimer(prompter, nullptr), nullptr);
}
