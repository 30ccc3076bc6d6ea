// Consoles whose device goes away, on a pseudo-terminal that vanishes as an unplugged one does.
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

struct Driver
{
    const char *name;
    std::function<std::unique_ptr<TimingSys>(Prompter &, Forms *)> make;
    // Whether the driver reads its reply while window events run, so that the console can go
    // away in the middle of the wait (BestBET's pause serves no events).
    bool waitsWithEvents;
};

const Driver drivers[] = {
    { "Colorado",
        [](Prompter &p, Forms *f) {
            auto d = std::make_unique<ColoTimer>(p, f);
            d->setReplyWait(WaitMs);
            return std::unique_ptr<TimingSys>(std::move(d));
        },
        true },
    { "Daktronics",
        [](Prompter &p, Forms *f) {
            auto d = std::make_unique<DakTimer>(p, f, 6);
            d->setReplyWait(WaitMs);
            return std::unique_ptr<TimingSys>(std::move(d));
        },
        true },
    { "BestBET",
        [](Prompter &p, Forms *) {
            auto d = std::make_unique<BestBet>(&p);
            d->setReplyWait(WaitMs);
            return std::unique_ptr<TimingSys>(std::move(d));
        },
        false },
};

void settle()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

// Every serial driver reports a console that vanishes as lost, with one message however many
// steps the operation would have retried, and asks nothing more until it is lent a port again.
TEST(ConsoleLossTest, VanishedConsoleIsReportedOnceAsLost)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    AppPaths::setCurrentFolder(folder.path());
    for (const Driver &d : drivers) {
        for (const bool midWait : { true, false }) {
            if (midWait && !d.waitsWithEvents)
                continue;
            SCOPED_TRACE(std::string(d.name) + (midWait ? ", mid-wait" : ", while idle"));
            ConsoleSimulator console;
            ASSERT_TRUE(console.ok());
            // The Colorado console acknowledges "W"; the race request finds it gone.
            console.answer = [&](const QByteArray &payload) {
                if (payload == "W")
                    return coloFrame(QByteArray(1, '\x06') + '\0');
                if (midWait)
                    console.vanish();
                return QByteArray();
            };
            if (QByteArray(d.name) != "Colorado")
                console.commandLength = [](const QByteArray &pending) { return pending.size(); };
            SerialPort port;
            port.setPortNumber(1);
            ASSERT_TRUE(port.open());
            ScriptedPrompter prompter;
            ScriptedForms forms;
            std::unique_ptr<TimingSys> driver = d.make(prompter, &forms);
            driver->setCom(&port);
            settle();
            if (!midWait)
                console.vanish();

            QElapsedTimer clock;
            clock.start();
            EXPECT_FALSE(driver->GetRace(5, 2));
            EXPECT_TRUE(driver->consoleLost());
            // Further steps return at once, silently.
            driver->GetNextRace();
            driver->GetRaceByNumber(4);
            EXPECT_FALSE(driver->GetRace(5, 2));
            EXPECT_LT(clock.elapsed(), 6 * WaitMs + 1000);
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.messages[0].text, ConsoleLoss::message());
            EXPECT_FALSE(port.isOpen());
            // Lent a port again, the driver talks to the console again.
            driver->setCom(&port);
            EXPECT_FALSE(driver->consoleLost());
        }
    }
    AppPaths::setCurrentFolder({});
}
