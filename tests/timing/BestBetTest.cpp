// The BestBET driver against a simulated console on a pseudo-terminal.
#include "support/ConsoleSimulator.h"
#include "support/TestMeetDb.h"
#include "timing/ConsoleReplies.h"

#include "foundation/SetupData.h"
#include "meet/Events.h"
#include "meet/Meet.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "platform/serial/SerialPort.h"
#include "timing/BestBet.h"
#include "timing/ConsoleLoss.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <array>

namespace {

// The driver's half-second pause serves no window events, so the simulated console answers
// from a thread of its own, as a device does: each call is answered with the reply given for it.
class BestBetFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(console.ok());
        // Commands come bare: whatever arrived together is one.
        console.commandLength = [](const QByteArray &pending) { return pending.size(); };
        console.answerOnItsOwnThread();
        port.setPortNumber(1);
        lend(driver);
    }
    // Lends the driver the port; its "W" has reached the console before anything else goes out,
    // so that each command comes on its own.
    void lend(BestBet &to)
    {
        console.setAnswer({});
        const qsizetype before = console.commandsSoFar().size();
        to.setCom(&port);
        EXPECT_TRUE(console.waitForCommands(before + 1));
    }
    // The command a call sent, which the console answers with `reply`.
    QByteArray sent(const QByteArray &reply, const std::function<void()> &call)
    {
        console.setAnswer([reply](const QByteArray &) { return reply; });
        const qsizetype before = console.commandsSoFar().size();
        call();
        const bool came = console.waitForCommands(before + 1);
        console.setAnswer({});
        return came ? console.commandsSoFar().last() : QByteArray();
    }

    static constexpr int WaitMs = 150;
    ConsoleSimulator console;
    SerialPort port;
    ScriptedPrompter prompter;
    // No swimmer's lanes given: a reply is whole from its first lane field on.
    BestBet driver { &prompter };
};

} // namespace

TEST_F(BestBetFixture, CommandsAndTheirReplies)
{
    EXPECT_EQ(port.settings(), QStringLiteral("19200,N,8,1"));
    ASSERT_EQ(console.commandsSoFar().value(0), "W");
    bool found = false;
    EXPECT_EQ(
        sent(bestBetReply("  7", " 12", "  3", { "28.10", "65.32", "", "1.00", "59.99", "61.5" }),
            [&] { found = driver.GetRace(12, 3); }),
        "SEH1203");
    ASSERT_TRUE(found);
    EXPECT_EQ(driver.getRaceNumber(), 7);
    EXPECT_EQ(driver.getEventNumber(), 12);
    EXPECT_EQ(driver.getHeatNumber(), 3);
    EXPECT_EQ(driver.getDateString(), QStringLiteral("12/13/26 10:15:02"));
    const float expected[] = { 28.10f, 105.32f, 0, 1, 59.99f, 101.5f, 0, 0, 0, 0 };
    for (int lane = 1; lane <= 10; ++lane) {
        SCOPED_TRACE(lane);
        EXPECT_FLOAT_EQ(driver.getTimes(lane), expected[lane - 1]);
        EXPECT_EQ(driver.getBackup(lane), driver.getTimes(lane));
    }
    EXPECT_TRUE(driver.getSplits(1).isEmpty());

    const struct
    {
        std::function<void()> call;
        QByteArray command;
    } commands[] = {
        { [&] { driver.GetRace(112, 3); }, "SEH11203" },
        { [&] { driver.getThisRace(); }, "SC" },
        { [&] { driver.GetNextRace(); }, "SN" },
        { [&] { driver.GetPreviousRace(); }, "SL" },
        { [&] { driver.GetRaceByNumber(5); }, "SR05" },
    };
    for (const auto &c : commands) {
        SCOPED_TRACE(c.command.constData());
        EXPECT_EQ(sent(bestBetReply("  8", " 12", "  4", { "30.00" }), c.call), c.command);
    }
}

// Numbers of 000 keep the ones before; a reply too short for its numbers loses the console, and
// the race held is dropped, so that none is saved in the place of the one asked for.
TEST_F(BestBetFixture, ZeroNumbersKeepWhatWasReadAndShortRepliesDropIt)
{
    bool found = false;
    sent(bestBetReply("  7", " 12", "  3", { "30.00" }), [&] { found = driver.GetRace(12, 3); });
    ASSERT_TRUE(found);
    sent(bestBetReply("000", "000", "  4", { "31.00" }), [&] { found = driver.GetRace(12, 4); });
    ASSERT_TRUE(found);
    EXPECT_EQ(driver.getRaceNumber(), 7);
    EXPECT_EQ(driver.getEventNumber(), 12);
    EXPECT_EQ(driver.getHeatNumber(), 4);
    EXPECT_FLOAT_EQ(driver.getTimes(1), 31.0f);
    // A race stepped to that names no event or heat is shown under the numbers before, which
    // are another race's: it is not held, so the window offers it to no heat.
    const struct
    {
        const char *event, *heat;
        bool held;
    } steps[] = { { "000", "  5", false }, { " 12", "000", false }, { " 12", "  5", true } };
    for (const auto &c : steps) {
        SCOPED_TRACE(std::string(c.event) + c.heat);
        sent(bestBetReply("  8", c.event, c.heat, { "33.00" }), [&] { driver.GetNextRace(); });
        EXPECT_FLOAT_EQ(driver.getTimes(1), 33.0f);
        EXPECT_EQ(driver.holdsRace(), c.held);
    }

    for (const char *text : { "", "  8 13" }) {
        SCOPED_TRACE(text);
        QElapsedTimer clock;
        clock.start();
        sent(text, [&] { found = driver.GetRace(13, 1); });
        EXPECT_FALSE(found);
        EXPECT_GE(clock.elapsed(), WaitMs - 5);
        EXPECT_FALSE(driver.holdsRace());
        EXPECT_EQ(driver.getRaceNumber(), 0);
        EXPECT_EQ(driver.getTimes(1), 0.0f);
        EXPECT_TRUE(driver.getDateString().isEmpty());
        EXPECT_TRUE(driver.consoleLost());
        // Lent the port again, the driver takes the console's next reply.
        lend(driver);
        sent(
            bestBetReply("  7", " 12", "  3", { "31.00" }), [&] { found = driver.GetRace(12, 3); });
        ASSERT_TRUE(found);
    }
    // Numbers only, no date and no lanes: a reply cut short, which holds no race. Its numbers
    // came: the console answered, late.
    sent("  9 14  1", [&] { found = driver.GetRace(14, 1); });
    EXPECT_FALSE(found);
    EXPECT_FALSE(driver.consoleLost());
    EXPECT_EQ(driver.refusedText(), RefusedReply::message(RefusedReply::Kind::Late));
    EXPECT_EQ(driver.getRaceNumber(), 0);
    EXPECT_TRUE(driver.getDateString().isEmpty());
    EXPECT_EQ(driver.getTimes(1), 0.0f);
}

// For a heat whose swimmers swim in lanes 1 to 6 a reply is whole with its numbers, its date
// and six lane fields. Each
// lane is read from its own field: a blank one (an empty lane) gives no time and moves no
// other lane's, nor does a time of another width. A reply cut short (half of its 74 characters,
// cut in its date, or in its last field) holds no race: its date's characters or a time's first
// digits are no lane times. Nor does one that is long enough but whose fields do not say what
// they must: half of it followed by the whole reply (taken by its length, it stored 5.00, 1:03.00
// and 666832 where the console sent 1:04.63 to 1:06.58), a field of letters, a time in minutes.
// Neither sends anyone to the cables: a reply whose numbers came but not the rest within the
// wait is said as the console answering late, one long enough as a damaged reply whose race was
// not read. Each fault is pressed three times: it is said at the first press only, the status
// line's word (refusedText) at every press, and said again after a race was read in between.
TEST_F(BestBetFixture, AHeatOfSixLanesTakesOnlyAWholeReplyFieldByField)
{
    const QString Late = RefusedReply::message(RefusedReply::Kind::Late);
    const QString Damaged = BestBet::damagedMessage();
    BestBet six(&prompter);
    six.setSwimmerLanes({ 1, 2, 3, 4, 5, 6 });
    lend(six);
    const QByteArray whole
        = bestBetReply("  7", " 12", "  3", { "65.78", "66.17", "", "", "", "" });
    ASSERT_EQ(whole.size(), 74);
    const QByteArray sixTimes = bestBetReply(
        "  7", " 12", "  3", { "64.63", "65.10", "65.50", "65.92", "66.21", "66.58" });
    const struct
    {
        const char *name;
        QByteArray reply;
        bool found;
        std::array<float, 6> times;
        QString word; // said of a refused reply
    } cases[] = {
        { "whole", whole, true, { 105.78f, 106.17f, 0, 0, 0, 0 } },
        { "lane 1 empty",
            bestBetReply("  7", " 12", "  3", { "", "58.10", "101.20", "", "59.99", "" }), true,
            { 0, 58.10f, 141.20f, 0, 59.99f, 0 } },
        { "a line end after it", sixTimes + "\r\n", true,
            { 104.63f, 105.10f, 105.50f, 105.92f, 106.21f, 106.58f } },
        { "lanes past the swimmers'", whole + "   70.00" + QByteArray(8, ' '), true,
            { 105.78f, 106.17f, 0, 0, 0, 0 } },
        { "half of it", whole.left(37), false, {}, Late },
        { "cut in its date", whole.left(15), false, {}, Late },
        { "cut in its last field", whole.left(70), false, {}, Late },
        { "half of it, then the whole reply", sixTimes.left(37) + sixTimes, false, {}, Damaged },
        { "cut in its last field, then the whole reply", sixTimes.left(73) + sixTimes, false, {},
            Damaged },
        { "a lane of letters",
            bestBetReply("  7", " 12", "  3", { "65.78", "abcdefgh", "", "", "", "" }), false, {},
            Damaged },
        { "a date of letters",
            bestBetReply(
                "  7", " 12", "  3", { "65.78", "66.17", "", "", "", "" }, "Saturday morning"),
            false, {}, Damaged },
        { "a date that is no date",
            bestBetReply(
                "  7", " 12", "  3", { "65.78", "66.17", "", "", "", "" }, "13/45/26 10:15:02"),
            false, {}, Damaged },
        { "a time in minutes",
            bestBetReply("  7", " 12", "  3", { "65.78", "1:06.17", "", "", "", "" }), false, {},
            Damaged },
    };
    QStringList said;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A race was read since the last fault said.
        bool found = false;
        sent(whole, [&] { found = six.GetRace(12, 3); });
        ASSERT_TRUE(found);
        for (int press = 1; press <= (c.found ? 1 : 3); ++press) {
            SCOPED_TRACE("press " + std::to_string(press));
            sent(c.reply, [&] { found = six.GetRace(12, 3); });
            EXPECT_EQ(found, c.found);
            EXPECT_EQ(six.holdsRace(), c.found);
            EXPECT_FALSE(six.consoleLost());
            EXPECT_EQ(six.refusedText(), c.word);
            if (press == 1 && !c.found)
                said << c.word;
            QStringList shown;
            for (const auto &message : prompter.messages)
                shown << message.text;
            EXPECT_EQ(shown, said);
            for (int lane = 1; lane <= 6; ++lane) {
                SCOPED_TRACE(lane);
                EXPECT_FLOAT_EQ(six.getTimes(lane), c.times[lane - 1]);
            }
        }
    }
}

// A reply whose rest comes after the wait (1.2 s after the command where the driver reads what
// came within a second): the console answered late, which is what is said, once, not that the
// cables failed. The rest that came meanwhile is dropped before the next press, which reads the
// race.
TEST_F(BestBetFixture, AReplyWhoseRestComesLateIsSaidAsLate)
{
    const QByteArray reply = bestBetReply("  7", " 12", "  3", { "30.00" });
    bool found = true;
    for (int press = 1; press <= 3; ++press) {
        SCOPED_TRACE("press " + std::to_string(press));
        sent(reply.left(20), [&] { found = driver.GetRace(12, 3); });
        EXPECT_FALSE(found);
        // The rest, late: the press has ended.
        console.send(reply.mid(20));
        EXPECT_FALSE(driver.consoleLost());
        EXPECT_FALSE(driver.holdsRace());
        EXPECT_EQ(driver.refusedText(), RefusedReply::message(RefusedReply::Kind::Late));
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].text, RefusedReply::message(RefusedReply::Kind::Late));
        EXPECT_TRUE(port.waitForBytes(reply.size() - 20, 10000));
    }
    sent(reply, [&] { found = driver.GetRace(12, 3); });
    ASSERT_TRUE(found);
    EXPECT_TRUE(driver.refusedText().isEmpty());
    EXPECT_FLOAT_EQ(driver.getTimes(1), 30.0f);
    EXPECT_EQ(prompter.messages.size(), 1u);
}

// A console set for six lanes sends six lane fields, whatever the lanes of the meet (eight here):
// its reply is whole when it holds the field of every lane that holds a swimmer of the heat, and
// the race gives the lanes whose fields it holds (a save leaves the others as the heat holds
// them). Swimmers in lanes 1 to 6: the reply is read (before, it was called "answered late" at
// every press and never read). Swimmers in lanes 1 to 8: it lacks lane 7's field, which is said,
// naming the lane, once however often Get Race is pressed, and nothing is held. A console set
// for eight lanes gives all eight, and a race stepped to is read with the lanes it holds.
TEST_F(BestBetFixture, AReplyIsWholeWithTheFieldsOfTheSwimmersLanes)
{
    SetupData setup;
    const int lanesBefore = setup.getLanes();
    ASSERT_TRUE(setup.setLanes(8));
    const auto restore = qScopeGuard([&] { setup.setLanes(lanesBefore); });
    const QList<QByteArray> six = { "61.10", "61.20", "61.30", "61.40", "61.50", "61.60" };
    const QList<QByteArray> eight = six + QList<QByteArray> { "61.70", "61.80" };
    const QList<int> lanes6 = { 1, 2, 3, 4, 5, 6 };
    const QList<int> lanes8 = { 1, 2, 3, 4, 5, 6, 7, 8 };
    const QString noLane7 = RefusedReply::message(RefusedReply::Kind::NoLaneField, 7);
    const struct
    {
        const char *name;
        QList<int> swimmers;
        QByteArray reply;
        int given; // the lanes the race gives; 0: no race read
        QString word;
    } cases[] = {
        { "six fields, swimmers in 1-6", lanes6, bestBetReply("  7", " 12", "  3", six), 6, {} },
        { "six fields and a line end, swimmers in 1-6", lanes6,
            bestBetReply("  7", " 12", "  3", six) + "\r\n", 6, {} },
        { "six fields, swimmers in 1-5, lane 6 empty", { 1, 2, 3, 4, 5 },
            bestBetReply("  7", " 12", "  3", six.mid(0, 5) + QList<QByteArray> { "" }), 6, {} },
        { "six fields, swimmers in 1-8", lanes8, bestBetReply("  7", " 12", "  3", six), 0,
            noLane7 },
        { "six fields, swimmers in 1, 2 and 7", { 1, 2, 7 }, bestBetReply("  7", " 12", "  3", six),
            0, noLane7 },
        { "eight fields, swimmers in 1-6", lanes6, bestBetReply("  7", " 12", "  3", eight), 8,
            {} },
        { "eight fields, swimmers in 1-8", lanes8, bestBetReply("  7", " 12", "  3", eight), 8,
            {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        prompter.messages.clear();
        driver.setSwimmerLanes(c.swimmers);
        for (int press = 1; press <= (c.given > 0 ? 1 : 2); ++press) {
            SCOPED_TRACE("press " + std::to_string(press));
            bool found = false;
            sent(c.reply, [&] { found = driver.GetRace(12, 3); });
            EXPECT_EQ(found, c.given > 0);
            EXPECT_EQ(driver.holdsRace(), c.given > 0);
            EXPECT_FALSE(driver.consoleLost());
            EXPECT_EQ(driver.refusedText(), c.word);
            // Every row is tried, so that a failure shows all the rows it strikes.
            EXPECT_EQ(prompter.messages.size(), c.word.isEmpty() ? 0u : 1u);
            if (!c.word.isEmpty() && !prompter.messages.empty()) {
                EXPECT_EQ(prompter.messages[0].text, c.word);
            }
            for (int lane = 1; lane <= 8; ++lane) {
                SCOPED_TRACE(lane);
                EXPECT_EQ(driver.givesLane(lane), lane <= c.given);
                const float want
                    = lane <= c.given && !c.reply.mid(26 + 8 * (lane - 1), 8).trimmed().isEmpty()
                    ? 101.0f + 0.1f * float(lane)
                    : 0.0f;
                EXPECT_NEAR(driver.getTimes(lane), want, 0.001);
            }
        }
        // A race read in between: a refusal after it is said again.
        sent(bestBetReply("  7", " 12", "  3", eight), [&] { driver.GetRace(12, 3); });
        ASSERT_TRUE(driver.holdsRace());
    }
    // A race stepped to is read with the fields it holds: the lanes of no heat are known.
    driver.setSwimmerLanes(lanes8);
    sent(bestBetReply("  8", " 12", "  4", six), [&] { driver.GetNextRace(); });
    EXPECT_TRUE(driver.holdsRace());
    EXPECT_EQ(driver.getHeatNumber(), 4);
    EXPECT_TRUE(driver.givesLane(6));
    EXPECT_FALSE(driver.givesLane(7));
}

// A reply cut short within the wait (its numbers came, then part of its date or lane fields)
// is refused: the console answered late, or, cut after a whole lane field, lacks a swimmer's
// lane. Its rest comes after, whenever it comes: while the window sits idle, after the next
// command in front of that command's reply (a press less than 0.2 s after the late reply), half
// before and half after, or never. The next press reads its own reply, heat 4's, and nothing of
// the late rest: before, a rest coming after the next command was taken for the start of its
// reply, which was refused as damaged or as a lost console. The press after it reads as ever.
TEST_F(BestBetFixture, TheRestOfALateReplyIsThatReplysWheneverItComes)
{
    driver.setSwimmerLanes({ 1, 2 });
    const QByteArray late = bestBetReply("  7", " 12", "  3", { "61.10", "61.20" });
    const QByteArray next = bestBetReply("  8", " 12", "  4", { "62.10", "62.20" });
    enum class Rest { Idle, InFront, Split, Never };
    const struct
    {
        Rest rest;
        const char *name;
    } rests[] = {
        { Rest::Idle, "its rest while idle" },
        { Rest::InFront, "its rest in front of the next reply" },
        { Rest::Split, "half its rest while idle, half in front of the next reply" },
        { Rest::Never, "no rest" },
    };
    // Cut in its date, after lane 1's field, in lane 2's.
    for (const qsizetype at : { qsizetype(15), qsizetype(34), qsizetype(38) }) {
        for (const auto &r : rests) {
            SCOPED_TRACE("cut after " + std::to_string(at) + " of " + std::to_string(late.size())
                + ", " + r.name);
            prompter.messages.clear();
            bool found = true;
            sent(late.left(at), [&] { found = driver.GetRace(12, 3); });
            EXPECT_FALSE(found);
            EXPECT_FALSE(driver.consoleLost());
            EXPECT_EQ(driver.refusedText(),
                at == 34 ? RefusedReply::message(RefusedReply::Kind::NoLaneField, 2)
                         : RefusedReply::message(RefusedReply::Kind::Late));
            const QByteArray rest = late.mid(at);
            QByteArray before;
            QByteArray inFront;
            switch (r.rest) {
            case Rest::Idle:
                before = rest;
                break;
            case Rest::InFront:
                inFront = rest;
                break;
            case Rest::Split:
                before = rest.left(rest.size() / 2);
                inFront = rest.mid(rest.size() / 2);
                break;
            case Rest::Never:
                break;
            }
            if (!before.isEmpty()) {
                console.send(before);
                ASSERT_TRUE(port.waitForBytes(before.size(), 10000));
            }
            sent(inFront + next, [&] { found = driver.GetRace(12, 4); });
            EXPECT_TRUE(found);
            EXPECT_TRUE(driver.refusedText().isEmpty()) << driver.refusedText().toStdString();
            EXPECT_EQ(driver.getRaceNumber(), 8);
            EXPECT_EQ(driver.getHeatNumber(), 4);
            EXPECT_FLOAT_EQ(driver.getTimes(1), 102.10f);
            EXPECT_FLOAT_EQ(driver.getTimes(2), 102.20f);
            EXPECT_EQ(prompter.messages.size(), 1u);

            sent(late, [&] { found = driver.GetRace(12, 3); });
            EXPECT_TRUE(found);
            EXPECT_FLOAT_EQ(driver.getTimes(2), 101.20f);
        }
    }
}

// A console that has no such race answers with a reply naming none: not found. One naming
// another race is said, naming both. Either way the race held before is dropped. Anything that
// is no reply loses the console.
TEST_F(BestBetFixture, OnlyAReplyNamingTheRaceFindsIt)
{
    bool found = false;
    const QString lost = QStringLiteral("Communication lost with timing system, check cables");
    const struct
    {
        const char *name;
        QByteArray reply;
        bool lost;
        QString message;
    } cases[] = {
        { "another heat", bestBetReply("  8", " 12", "  4", { "31.00" }), false,
            "Event 12 Heat 3 not found: the console sent Event 12 Heat 4" },
        { "another event", bestBetReply("  8", " 13", "  3", { "31.00" }), false,
            "Event 12 Heat 3 not found: the console sent Event 13 Heat 3" },
        { "another heat, no event", bestBetReply("  8", "000", "  4", { "31.00" }), false,
            "Event 12 Heat 3 not found: the console sent Event 12 Heat 4" },
        { "no race", bestBetReply("000", "000", "000", {}, ""), false, {} },
        { "letters", "no such race, sorry", true, lost },
        { "bytes", QByteArray("\x00\x81\xfe\xff", 4) + "  7 12  3 12/13/26 10:15:02   31.00", true,
            lost },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sent(
            bestBetReply("  7", " 12", "  3", { "30.00" }), [&] { found = driver.GetRace(12, 3); });
        ASSERT_TRUE(found);
        prompter.messages.clear();
        sent(c.reply, [&] { found = driver.GetRace(12, 3); });
        EXPECT_FALSE(found);
        EXPECT_EQ(driver.consoleLost(), c.lost);
        ASSERT_EQ(prompter.messages.size(), c.message.isEmpty() ? 0u : 1u);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(prompter.messages[0].text, c.message);
        }
        EXPECT_FALSE(driver.holdsRace());
        EXPECT_EQ(driver.getRaceNumber(), 0);
        EXPECT_EQ(driver.getHeatNumber(), 0);
        EXPECT_EQ(driver.getTimes(1), 0.0f);
        lend(driver);
    }
}

// What the console sent while no command was open (a stream while the window sat idle, a reply
// sent unasked) is dropped before the next command: its reply is read at once, not taken for a
// lost console nor for another race.
TEST_F(BestBetFixture, WhatCameWhileIdleIsDropped)
{
    const struct
    {
        const char *name;
        QByteArray idle;
    } cases[] = {
        { "a stream of noise", QByteArray(3000, '\x7e') },
        { "a reply of another heat", bestBetReply("  9", " 12", "  4", { "44.44" }) },
        { "a stream of replies", bestBetReply("  9", " 12", "  4", { "44.44" }).repeated(20) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        console.send(c.idle);
        ASSERT_TRUE(QTest::qWaitFor([&] { return port.bytesWaiting() >= c.idle.size(); }, 10000));
        bool found = false;
        sent(
            bestBetReply("  7", " 12", "  3", { "30.00" }), [&] { found = driver.GetRace(12, 3); });
        EXPECT_TRUE(found);
        EXPECT_EQ(driver.getHeatNumber(), 3);
        EXPECT_FLOAT_EQ(driver.getTimes(1), 30.0f);
    }
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(BestBetFixture, PortThatCannotBeSetUpFailsQuietly)
{
    SerialPort nowhere;
    nowhere.setPortNumber(0); // no such port
    BestBet other(nullptr);
    other.setReplyWait(WaitMs);
    other.setCom(&nowhere);
    EXPECT_FALSE(other.GetRace(1, 1));
    other.GetNextRace();
    EXPECT_EQ(other.getRaceNumber(), 0);
    // Another port: set up again.
    lend(other);
    bool found = false;
    sent(bestBetReply("  2", "  1", "  1", { "30.00" }), [&] { found = other.GetRace(1, 1); });
    EXPECT_TRUE(found);
    EXPECT_EQ(other.getRaceNumber(), 2);
}

class BestBetDownload : public TestMeetDb
{
};

TEST_F(BestBetDownload, TwoEventsMakeTheNameLineTwoLinesAndSub)
{
    addEvent(1, false, "F", false, 100, 12);
    addEvent(2, false, "M", false, 50, 8);
    Events events;
    events.setDB(db());
    events.openTable();
    QStringList headings;
    while (!events.eof()) {
        headings << events.getEventString(0);
        events.moveNext();
    }
    ASSERT_EQ(headings.size(), 2);
    const QByteArray expected = "GEQVRmeet.rv4\n1  100  1 " + headings[0].toLatin1() + "\n2  50  2 "
        + headings[1].toLatin1() + "\n\x1A";

    ConsoleSimulator console;
    ASSERT_TRUE(console.ok());
    console.commandLength = [](const QByteArray &pending) { return pending.size(); };
    SerialPort port;
    port.setPortNumber(1);
    BestBet driver;
    driver.setReplyWait(100);
    driver.setCom(&port);
    Meet meet;
    driver.setDB(db());
    driver.DownLoadEvents(meet);
    EXPECT_TRUE(QTest::qWaitFor([&] { return console.received.endsWith('\x1A'); }, 10000));
    EXPECT_EQ(console.received, "W" + expected);
}
