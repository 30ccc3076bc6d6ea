// Consoles that are gone, on a pseudo-terminal that vanishes as an unplugged one does, stays
// silent as a switched-off one does, or sends noise as one on another line setting does.
#include "support/ConsoleSimulator.h"

#include "platform/paths/AppPaths.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "platform/serial/SerialPort.h"
#include "timing/BestBet.h"
#include "timing/ColoTimer.h"
#include "timing/ConsoleLoss.h"
#include "timing/DakTimer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr int WaitMs = 300;

// Bytes no console of the three sends: a Colorado length out of bounds, a Daktronics reply
// without its SYN, no BestBET number fields.
const QByteArray noise("\xff\xfe\x04 line noise \x17", 16);

struct Driver
{
    const char *name;
    std::function<std::unique_ptr<TimingSys>(Prompter &, Forms *)> make;
    // Commands come as Colorado frames (else each write is one command).
    bool coloradoFrames;
    // The driver serves window events while it waits, so the simulated console answers in
    // time; BestBET's pause serves none, so its answer is put on the line before the call.
    bool answersDuringTheWait;
    // The console's proper answer to a race request when it has no such race.
    QByteArray noSuchRace;
};

const Driver drivers[] = {
    { "Colorado",
        [](Prompter &p, Forms *f) {
            auto d = std::make_unique<ColoTimer>(p, f);
            d->setReplyWait(WaitMs);
            return std::unique_ptr<TimingSys>(std::move(d));
        },
        true, true, coloFrame(QByteArray("\x15\x00", 2)) },
    { "Daktronics",
        [](Prompter &p, Forms *f) {
            auto d = std::make_unique<DakTimer>(p, f, 6);
            d->setReplyWait(WaitMs);
            return std::unique_ptr<TimingSys>(std::move(d));
        },
        false, true, DakTimer::packet("90005") },
    { "BestBET",
        [](Prompter &p, Forms *) {
            auto d = std::make_unique<BestBet>(&p);
            d->setReplyWait(WaitMs);
            return std::unique_ptr<TimingSys>(std::move(d));
        },
        false, false, QByteArray("  7  5  3 12/13/26 10:15:02    30.00") },
};

enum class Gone { MidWait, WhileIdle, BeforeLending, Silent, Noise };

void settle()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

// Every serial driver reports a console that is gone as lost, with one message however many
// steps the operation would have retried, asks it nothing more until it is lent a port again,
// and then tells a console that has no such race from a lost one.
TEST(ConsoleLossTest, GoneConsoleIsReportedOnceAsLost)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    AppPaths::setCurrentFolder(folder.path());
    const struct
    {
        Gone gone;
        const char *name;
    } cases[] = {
        { Gone::MidWait, "vanished during the wait" },
        { Gone::WhileIdle, "vanished while idle" },
        // The user chooses the system again, its port still open on the gone device.
        { Gone::BeforeLending, "vanished, then lent again" },
        { Gone::Silent, "silent" },
        { Gone::Noise, "noise" },
    };
    for (const Driver &d : drivers) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(d.name) + ", " + c.name);
            ConsoleSimulator console;
            ASSERT_TRUE(console.ok());
            // What the console sends to a race request. A Colorado console acknowledges "W",
            // and its sessions answer with a header, so a search through them ends on the race
            // request's answer.
            QByteArray raceAnswer;
            console.answer = [&](const QByteArray &command) {
                if (d.coloradoFrames && command == "W")
                    return coloFrame(QByteArray("\x06\x00", 2));
                if (d.coloradoFrames && (command == "M-" || command == "M+"))
                    return coloFrame(ColoRace().header());
                return d.answersDuringTheWait ? raceAnswer : QByteArray();
            };
            if (!d.coloradoFrames)
                console.commandLength = [](const QByteArray &pending) { return pending.size(); };
            auto askForRace = [&](TimingSys &driver, const QByteArray &answer) {
                raceAnswer = answer;
                if (!d.answersDuringTheWait)
                    console.send(answer);
                return driver.GetRace(5, 2);
            };
            SerialPort port;
            port.setPortNumber(1);
            ASSERT_TRUE(port.open());
            ScriptedPrompter prompter;
            ScriptedForms forms;
            std::unique_ptr<TimingSys> driver = d.make(prompter, &forms);
            driver->setCom(&port);
            settle();
            const qsizetype before = console.commands.size();
            if (c.gone == Gone::MidWait)
                console.vanishOnNextBytes();
            if (c.gone == Gone::WhileIdle || c.gone == Gone::BeforeLending) {
                console.vanish();
                // The window goes on serving events until the user asks again.
                settle();
            }
            if (c.gone == Gone::BeforeLending)
                driver->setCom(&port);

            QElapsedTimer clock;
            clock.start();
            EXPECT_FALSE(askForRace(*driver, c.gone == Gone::Noise ? noise : QByteArray()));
            EXPECT_TRUE(driver->consoleLost());
            // Further steps return at once, silently, and ask the console nothing.
            driver->GetNextRace();
            driver->GetRaceByNumber(4);
            EXPECT_FALSE(driver->GetRace(5, 2));
            EXPECT_LT(clock.elapsed(), 6 * WaitMs + 1000);
            settle();
            if (c.gone == Gone::Silent || c.gone == Gone::Noise) {
                EXPECT_EQ(console.commands.size(), before + 1);
            }
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.messages[0].text, ConsoleLoss::message());
            EXPECT_FALSE(port.isOpen());

            // Lent a port again (the window opens it first), the driver talks to the console
            // again; one that answers that it has no such race is not lost.
            port.open();
            driver->setCom(&port);
            settle();
            EXPECT_FALSE(driver->consoleLost());
            if (c.gone == Gone::Silent || c.gone == Gone::Noise) {
                const qsizetype asked = console.commands.size();
                EXPECT_FALSE(askForRace(*driver, d.noSuchRace));
                settle();
                EXPECT_GT(console.commands.size(), asked);
                EXPECT_FALSE(driver->consoleLost());
                EXPECT_EQ(prompter.messages.size(), 1u);
            }
        }
    }
    AppPaths::setCurrentFolder({});
}
