// The Daktronics driver against a simulated console on a pseudo-terminal.
#include "support/ConsoleSimulator.h"
#include "support/TestMeetDb.h"
#include "timing/ConsoleReplies.h"

#include "meet/Meet.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "platform/serial/SerialPort.h"
#include "timing/ConsoleLoss.h"
#include "timing/DakTimer.h"
#include "timing/timerFactory.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr char SYN = 22;
constexpr char SOH = 1;
constexpr char EOT = 4;
constexpr char ETB = 23;

// The text of a packet: between SOH and EOT.
QByteArray textOf(const QByteArray &packet)
{
    const qsizetype soh = packet.indexOf(SOH);
    const qsizetype eot = packet.lastIndexOf(EOT);
    return soh < 0 || eot < soh ? QByteArray() : packet.mid(soh + 1, eot - soh - 1);
}

class DakFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        AppPaths::setCurrentFolder(folder.path());
        ASSERT_TRUE(console.ok());
        // Commands end with ETB.
        console.commandLength = [](const QByteArray &pending) -> qsizetype {
            const qsizetype etb = pending.indexOf(ETB);
            return etb < 0 ? 0 : etb + 1;
        };
        console.answer = [this](const QByteArray &packet) { return reply(textOf(packet)); };
        port.setPortNumber(1);
        driver.setReplyWait(AnswerWaitMs);
        driver.setCom(&port);
    }
    void TearDown() override { AppPaths::setCurrentFolder({}); }

    // The console: a race of three rows for 201/202, its backups for 203.
    QByteArray reply(const QByteArray &text)
    {
        texts << text;
        if (onText)
            return onText(text);
        return {};
    }
    QByteArray threeRows(int race, const QByteArray &text)
    {
        if (text.startsWith("201") || text.startsWith("202"))
            return dakRow(1, 3, race, 7, 2, { dakLaneField(0, 30.5), dakLaneField(0, 31.5) });
        if (text == "90000") {
            ++acks;
            if (acks % 3 == 1)
                return dakRow(2, 3, race, 7, 2, { dakLaneField(1, 2.25), dakLaneField(1, 3.25) });
            if (acks % 3 == 2)
                return dakRow(3, 3, race, 7, 2, { dakLaneField(1, 5.32), dakLaneField(1, 6.0) });
            return {};
        }
        if (text.startsWith("203"))
            return dakBackups({ dakLaneField(1, 5.37), dakLaneField(1, 6.01) });
        return {};
    }

    // A console that answers ends the wait at once, so its bound is long: a busy machine's
    // answer is never taken for silence. Silence is waited out on the short one.
    static constexpr int AnswerWaitMs = 10000;
    static constexpr int SilenceWaitMs = 300;
    QTemporaryDir folder;
    ConsoleSimulator console;
    SerialPort port;
    ScriptedPrompter prompter;
    ScriptedForms forms;
    DakTimer driver { prompter, &forms, 2 };
    QList<QByteArray> texts;
    int acks = 0;
    std::function<QByteArray(const QByteArray &)> onText;
};

} // namespace

TEST(DakPacketTest, PacketsAndEventRecordsAreByteExact)
{
    EXPECT_EQ(
        DakTimer::packet("207"), QByteArray(1, SYN) + "00000000" + SOH + "207" + EOT + "1E" + ETB);
    EXPECT_EQ(DakTimer::packet("90000"),
        QByteArray(1, SYN) + "00000000" + SOH + "90000" + EOT + "7E" + ETB);
    // 389 for the frame and 126 for "~": 515 % 256 = 3.
    EXPECT_EQ(DakTimer::packet("~").right(3), QByteArray("03") + ETB);

    EXPECT_EQ(DakTimer::eventRecord(100, "F", 11, 12, 1), "010001141112105");
    EXPECT_EQ(DakTimer::eventRecord(50, "M", 0, 8, 2), "005002148+U205");
    const struct
    {
        int min, max;
        const char *field;
    } ages[] = {
        { 15, 99, "141599" },
        { 0, 8, "148+U" },
        { 0, 10, "1410+U" },
        { 0, 99, "03    " },
        { 0, 120, "01    " },
        { 0, 100, "01    " },
        { 0, 25, "01    " },
        { 13, 25, "141325" },
    };
    for (const auto &c : ages) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(DakTimer::ageField(c.min, c.max), QString::fromLatin1(c.field));
    }
}

TEST_F(DakFixture, RaceOfThreeRowsWithItsBackups)
{
    onText = [this](const QByteArray &text) { return threeRows(12, text); };
    ASSERT_TRUE(driver.GetRace(7, 2));
    EXPECT_EQ(texts,
        (QList<QByteArray> { "202CURRFILE00702", "90000", "90000", "90000", "203CURRFILE0012" }));
    EXPECT_EQ(port.settings(), QStringLiteral("9600,E,8,2"));
    EXPECT_EQ(driver.getRaceNumber(), 12);
    EXPECT_EQ(driver.getEventNumber(), 7);
    EXPECT_EQ(driver.getHeatNumber(), 2);
    EXPECT_FLOAT_EQ(driver.getTimes(1), 105.32f);
    EXPECT_FLOAT_EQ(driver.getBackup(1), 105.3f); // four characters of seconds
    EXPECT_FLOAT_EQ(driver.getTimes(2), 106.0f);
    EXPECT_EQ(driver.getTimes(3), 0.0f);
    const QList<float> splits = driver.getSplits(1);
    ASSERT_EQ(splits.size(), 3);
    EXPECT_FLOAT_EQ(splits[0], 30.5f);
    EXPECT_FLOAT_EQ(splits[1], 102.25f);
    EXPECT_FLOAT_EQ(splits[2], 105.32f);
    EXPECT_TRUE(driver.getSplits(3).isEmpty());

    // By number and stepping: 201 with the number in four digits.
    texts.clear();
    driver.GetRaceByNumber(12);
    driver.GetNextRace();
    EXPECT_EQ(texts.value(0), "201CURRFILE0012");
    EXPECT_EQ(texts.value(5), "201CURRFILE0013");
}

// Replies the exchange passes over or fails on. A Get Race that fails drops the race held, so
// that none is saved in the place of the one asked for; a step to another race that fails keeps
// it, its number included. An error reply says the console has no such race; silence, or bytes
// that frame no packet, lose the console, and the next Get Race asks it again.
TEST_F(DakFixture, FailedReadsAndTheRaceHeld)
{
    onText = [this](const QByteArray &text) { return threeRows(12, text); };
    ASSERT_TRUE(driver.GetRace(7, 2));
    const struct
    {
        const char *name;
        std::function<QByteArray(const QByteArray &)> console;
        bool found;
        bool lost = false;
        bool damaged = false; // said as a damaged reply of a console that answers
    } cases[] = {
        { "error 05", [](const QByteArray &) { return DakTimer::packet("90005"); }, false },
        { "silence", [](const QByteArray &) { return QByteArray(); }, false, true },
        { "no frame",
            [](const QByteArray &) {
                QByteArray p = dakRow(1, 1, 40, 8, 1, { dakLaneField(0, 20.0) });
                p[0] = 'x';
                return p;
            },
            false, true },
        // A reply whose sum does not add up is no packet: a character of it changed on the way.
        { "a check sum that does not add up",
            [](const QByteArray &text) {
                QByteArray p = text.startsWith("202")
                    ? dakRow(1, 1, 40, 8, 1, { dakLaneField(0, 20.0) })
                    : text.startsWith("203") ? dakBackups({ dakLaneField(0, 20.1) })
                                             : QByteArray();
                if (!p.isEmpty())
                    p[p.size() - 2] = p[p.size() - 2] == '0' ? '1' : '0';
                return p;
            },
            false, true },
        // Its sum adds up, but a lane field is no time: read as a number, letters gave NT and
        // a time in minutes its leading number. The console answers: its reply was damaged.
        { "a lane of letters",
            [](const QByteArray &text) {
                return text.startsWith("202") ? dakRow(1, 1, 40, 8, 1, { "abcdefgh " })
                    : text.startsWith("203")  ? dakBackups({ dakLaneField(0, 20.1) })
                                              : QByteArray();
            },
            false, false, true },
        { "a backup in minutes",
            [](const QByteArray &text) {
                return text.startsWith("202") ? dakRow(1, 1, 40, 8, 1, { dakLaneField(0, 20.0) })
                    : text.startsWith("203")  ? dakBackups({ "  1:01.19" })
                                              : QByteArray();
            },
            false, false, true },
        { "no backups",
            [](const QByteArray &text) {
                return text.startsWith("202") ? dakRow(1, 1, 40, 8, 1, { dakLaneField(0, 20.0) })
                                              : QByteArray();
            },
            false, true },
        { "90000 passed over, then a one-row race",
            [](const QByteArray &text) {
                if (text.startsWith("202"))
                    return DakTimer::packet("90000")
                        + dakRow(1, 1, 40, 8, 1, { dakLaneField(0, 20.0) });
                return text.startsWith("203") ? dakBackups({ dakLaneField(0, 20.1) })
                                              : QByteArray();
            },
            true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        onText = c.console;
        driver.setReplyWait(c.lost ? SilenceWaitMs : AnswerWaitMs);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(driver.GetRace(8, 1), c.found);
        EXPECT_LT(clock.elapsed(), AnswerWaitMs);
        EXPECT_EQ(driver.holdsRace(), c.found);
        EXPECT_EQ(driver.getRaceNumber(), c.found ? 40 : 0);
        EXPECT_FLOAT_EQ(driver.getTimes(1), c.found ? 20.0f : 0.0f);
        EXPECT_FLOAT_EQ(driver.getBackup(1), c.found ? 20.1f : 0.0f);
        EXPECT_EQ(driver.getSplits(1).size(), c.found ? 1 : 0);
        EXPECT_EQ(driver.consoleLost(), c.lost);
        EXPECT_EQ(driver.refusedText(),
            c.damaged ? RefusedReply::message(RefusedReply::Kind::Damaged) : QString());
        driver.setReplyWait(AnswerWaitMs);
        onText = [this](const QByteArray &text) { return threeRows(12, text); };
        acks = 0;
        const int opens = console.opensSoFar();
        ASSERT_TRUE(driver.GetRace(7, 2));
        // Asked again after a loss or not, the port opens once for each command: 202 and 203.
        EXPECT_EQ(console.opensSoFar() - opens, 2);
    }
    // Each loss and each damaged reply was said once, a race being read in between.
    EXPECT_EQ(prompter.messages.size(), 6u);
    // Stepping from a race whose next one does not answer: the number is put back.
    onText = [](const QByteArray &) { return QByteArray(); };
    driver.setReplyWait(SilenceWaitMs);
    EXPECT_EQ(driver.GetNextRace(), DakTimer::NoReply);
    EXPECT_EQ(driver.getRaceNumber(), 12);
    driver.setCom(&port);
    onText = [](const QByteArray &) { return DakTimer::packet("90007"); };
    EXPECT_EQ(driver.GetPreviousRace(), 7);
    EXPECT_EQ(driver.getRaceNumber(), 12);
}

// Half of the second splits row, then the whole row again within the wait: read up to the first
// ETB it was one packet, whose fields (the row's first half, then the whole row's start) gave
// splits the console never sent. Its sum does not add up: no packet, the console is lost (said
// once), nothing is held, and the next Get Race reads the race.
TEST_F(DakFixture, HalfARowThenTheWholeRowIsNoPacket)
{
    onText = [this](const QByteArray &text) {
        QByteArray reply = threeRows(12, text);
        if (text == "90000" && acks == 1)
            reply = reply.left(reply.size() / 2) + reply;
        return reply;
    };
    driver.setReplyWait(SilenceWaitMs);
    EXPECT_FALSE(driver.GetRace(7, 2));
    EXPECT_TRUE(driver.consoleLost());
    EXPECT_FALSE(driver.holdsRace());
    EXPECT_TRUE(driver.getSplits(1).isEmpty());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, ConsoleLoss::message());

    driver.setReplyWait(AnswerWaitMs);
    acks = 0;
    onText = [this](const QByteArray &text) { return threeRows(12, text); };
    ASSERT_TRUE(driver.GetRace(7, 2));
    EXPECT_FALSE(driver.consoleLost());
    const QList<float> splits = driver.getSplits(1);
    ASSERT_EQ(splits.size(), 3);
    EXPECT_FLOAT_EQ(splits[0], 30.5f);
    EXPECT_FLOAT_EQ(splits[1], 102.25f);
    EXPECT_FLOAT_EQ(splits[2], 105.32f);
    EXPECT_EQ(prompter.messages.size(), 1u);
}

// Asked for one event and heat, the console sends the rows of another race: the race is said,
// naming both, and not taken; its rows are acknowledged to the last, so the console ends its
// exchange, and its backups are not asked for.
TEST_F(DakFixture, RaceOfAnotherHeatIsSaidAndNotTaken)
{
    onText = [this](const QByteArray &text) { return threeRows(12, text); }; // event 7, heat 2
    const struct
    {
        int event, heat;
        const char *message;
    } cases[] = {
        { 7, 3, "Event 7 Heat 3 not found: the console sent Event 7 Heat 2" },
        { 8, 2, "Event 8 Heat 2 not found: the console sent Event 7 Heat 2" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        acks = 0;
        ASSERT_TRUE(driver.GetRace(7, 2));
        texts.clear();
        prompter.messages.clear();
        EXPECT_FALSE(driver.GetRace(c.event, c.heat));
        EXPECT_FALSE(driver.holdsRace());
        EXPECT_FALSE(driver.consoleLost());
        EXPECT_EQ(driver.getTimes(1), 0.0f);
        EXPECT_EQ(driver.getHeatNumber(), 0);
        EXPECT_EQ(texts.count("90000"), 3);
        EXPECT_TRUE(std::none_of(texts.cbegin(), texts.cend(),
            [](const QByteArray &text) { return text.startsWith("203"); }));
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].text, QString::fromLatin1(c.message));
    }
}

// What the console sent while no request was open (rows of another race, noise) is dropped
// before the next request: its own race is read, without a word.
TEST_F(DakFixture, WhatCameWhileIdleIsDropped)
{
    onText = [this](const QByteArray &text) { return threeRows(12, text); };
    ASSERT_TRUE(driver.GetRace(7, 2));
    const QByteArray unasked[] = {
        dakRow(1, 1, 40, 8, 1, { dakLaneField(0, 20.0) }),
        QByteArray(2000, '\x17'),
    };
    for (const QByteArray &bytes : unasked) {
        SCOPED_TRACE(bytes.left(20).toStdString());
        console.send(bytes);
        ASSERT_TRUE(port.waitForBytes(bytes.size(), AnswerWaitMs));
        acks = 0;
        ASSERT_TRUE(driver.GetRace(7, 2));
        EXPECT_EQ(driver.getRaceNumber(), 12);
        EXPECT_FLOAT_EQ(driver.getTimes(1), 105.32f);
    }
    EXPECT_TRUE(prompter.messages.empty());
}

// Rows beyond the count the first row announced are acknowledged and not kept; more than 10
// lanes are never read.
TEST_F(DakFixture, ExtraRowsAndLanesAreIgnored)
{
    ScriptedPrompter quiet;
    DakTimer wide(quiet, nullptr, 12);
    wide.setReplyWait(AnswerWaitMs);
    wide.setCom(&port);
    QList<QByteArray> lanes;
    for (int lane = 1; lane <= 12; ++lane)
        lanes << dakLaneField(0, 20.0 + lane);
    int sent = 0;
    onText = [&](const QByteArray &text) {
        if (text.startsWith("202") || text == "90000") {
            ++sent;
            // The first row announces 2 rows; four come, the last one ending the race.
            return sent <= 4 ? dakRow(sent, sent == 1 ? 2 : 4, 9, 1, 1, lanes) : QByteArray();
        }
        return text.startsWith("203") ? dakBackups(lanes) : QByteArray();
    };
    ASSERT_TRUE(wide.GetRace(1, 1));
    EXPECT_EQ(texts.count("90000"), 4);
    EXPECT_EQ(wide.getSplits(1).size(), 2);
    EXPECT_FLOAT_EQ(wide.getTimes(10), 30.0f);
    EXPECT_EQ(wide.getTimes(11), 0.0f);
    EXPECT_EQ(wide.getSplits(11), QList<float>());
}

TEST_F(DakFixture, StoredFilesAreListedAndChosen)
{
    // The files' races are not there: a race request is answered with an error.
    onText = [](const QByteArray &text) {
        return text == "207" ? DakTimer::packet("20703MEET0001MEET0002MEET0003")
                             : DakTimer::packet("90003");
    };
    QStringList listed;
    forms.onSelectStored = [&](const QStringList &files, QString &chosen) {
        listed = files;
        chosen = files.value(1);
        return true;
    };
    EXPECT_EQ(driver.nextSession(), QStringLiteral("Using: MEET0002"));
    EXPECT_EQ(listed, (QStringList { "MEET0001", "MEET0002", "MEET0003" }));
    EXPECT_EQ(driver.getRaceNumber(), 1);
    texts.clear();
    driver.GetNextRace();
    EXPECT_EQ(texts.value(0), "201MEET00020002");

    // Cancelled: the file chosen before stays.
    forms.onSelectStored = [](const QStringList &, QString &) { return false; };
    EXPECT_EQ(driver.nextSession(), QStringLiteral("Using: MEET0002"));
    // A count the reply does not hold: only the names present.
    onText = [](const QByteArray &text) {
        return text == "207" ? DakTimer::packet("20799MEET0001") : QByteArray();
    };
    forms.onSelectStored = [&](const QStringList &files, QString &) {
        listed = files;
        return false;
    };
    driver.getSessions();
    EXPECT_EQ(listed, QStringList { "MEET0001" });
}

class DakDownload : public TestMeetDb
{
};

TEST_F(DakDownload, EventsGoOutAsOnePacket)
{
    ConsoleSimulator console;
    ASSERT_TRUE(console.ok());
    console.commandLength = [](const QByteArray &pending) -> qsizetype {
        const qsizetype etb = pending.indexOf(ETB);
        return etb < 0 ? 0 : etb + 1;
    };
    console.answer = [](const QByteArray &) { return QByteArray("ACK06"); };
    addEvent(1, false, "F", false, 100, 12);
    addEvent(2, false, "M", false, 50, 8);
    SerialPort port;
    port.setPortNumber(1);
    ASSERT_TRUE(port.open());
    ScriptedPrompter prompter;
    DakTimer driver(prompter, nullptr, 6);
    driver.setReplyWait(300);
    driver.setCom(&port);
    Meet meet;
    for (int round = 0; round < 2; ++round) {
        driver.setDB(db());
        driver.DownLoadEvents(meet);
    }
    ASSERT_EQ(console.commands.size(), 2);
    for (const QByteArray &packet : console.commands)
        EXPECT_EQ(textOf(packet),
            "206"
            "0100011412+U105"
            "005002148+U205");
    EXPECT_EQ(prompter.busyDepth, 0);
}

TEST(DakFactoryTest, FactoryMakesEveryDriver)
{
    ScriptedPrompter prompter;
    const struct
    {
        const char *system;
        const char *name;
    } cases[] = { { "DAKTRONICS", "Daktonics 6000" }, { "BESTBET", "BestBET" },
        { "OMEGA", "Omega" }, { "IST", "IST Timing" } };
    QTemporaryDir folder;
    AppPaths::setCurrentFolder(folder.path());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.system);
        auto driver = timerFactory::makeTimer(QString::fromLatin1(c.system), prompter, nullptr);
        ASSERT_NE(driver, nullptr);
        EXPECT_EQ(driver->getTimerName(), QString::fromLatin1(c.name));
        EXPECT_FALSE(driver->hasSessions());
        EXPECT_TRUE(driver->prevSession().isEmpty());
    }
    EXPECT_EQ(timerFactory::makeTimer("daktronics", prompter, nullptr), nullptr);
    AppPaths::setCurrentFolder({});
}
