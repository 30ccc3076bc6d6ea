// The program dying in the middle of seeding a championship meet. The seeding runs in a child
// process that is killed (by itself at a chosen step, or by the parent at whatever point it has
// reached), and the meet database is opened again afterwards: it must open, pass the engine's
// integrity check, and hold each event's seeding either as it stood before the command or as
// the command left it complete, never half of each.

#include "Scenario.h"

#include "mainwindow/MeetWorkspace.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "support/MeetFixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace Scenario;

namespace {

constexpr int Lanes = 8;

enum class Kill {
    // The seed command, in one transaction per event, kills itself after the event's seeding
    // was started afresh and before it was placed.
    SelfInsideCommand,
    // The seed command without a transaction of its own, killing itself at the same step: each
    // Seeding operation is whole, but the command is two of them.
    SelfBetweenOperations,
    // The parent kills the child after it has seeded some events, wherever it is then.
    ByParent,
};

struct Case
{
    const char *name;
    Kill kill;
    int killAtEvent; // index of the event at which a self-kill happens
};

// The seed command of the seed dialog for every event, round after round, alternating the
// fastest-heat option so a new seeding differs from the one before. Runs in the child; writes
// one byte to `progress` after each event.
[[noreturn]] void seedInChild(
    const QString &path, const QList<int> &eventKeys, const Case &c, int progress)
{
    try {
        auto db = Database::open(path);
        Seeding seeding;
        seeding.setDB(*db);
        Events events;
        events.setDB(*db);
        events.openTable();
        for (int round = 0;; ++round) {
            const bool fastestFirst = round % 2 == 0;
            for (int i = 0; i < eventKeys.size(); ++i) {
                const int event = eventKeys.at(i);
                const bool selfKill = c.kill != Kill::ByParent && i == c.killAtEvent;
                events.getEvent(event);
                const Seeding::SeedOptions options { .circle = events.final(),
                    .fastestFirst = fastestFirst };
                if (c.kill == Kill::SelfBetweenOperations) {
                    seeding.getEvent(event, options);
                    seeding.seedEvent(event, options);
                    if (selfKill)
                        raise(SIGKILL);
                    seeding.getEvent(event, options);
                } else {
                    Transaction tx(*db);
                    seeding.getEvent(event, options);
                    seeding.seedEvent(event, options);
                    if (selfKill)
                        raise(SIGKILL);
                    seeding.getEvent(event, options);
                    tx.commit();
                }
                const char done = 1;
                if (write(progress, &done, 1) != 1)
                    _exit(3);
            }
        }
    } catch (...) {
        _exit(2);
    }
}

// The seed keys of an event's first swims, as one set.
QSet<int> seedKeysOf(const EventSeating &seating)
{
    QSet<int> keys;
    for (const QList<Seat> &seats : seating) {
        for (const Seat &seat : seats)
            keys << seat.seedKey;
    }
    return keys;
}

bool allUnseeded(const EventSeating &seating)
{
    for (const QList<Seat> &seats : seating) {
        if (seats.size() != 1 || seats.first().heat != 0 || seats.first().lane != 0)
            return false;
    }
    return true;
}

} // namespace

TEST(CrashSafety, SeedingKilledMidwayLeavesEachEventWhollyOldOrWhollyNew)
{
    const Case cases[] = {
        { "killed by itself inside the seed command", Kill::SelfInsideCommand, 5 },
        { "killed by itself between the seed command's two operations", Kill::SelfBetweenOperations,
            5 },
        { "killed by the parent during the second round", Kill::ByParent, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Championship.sqlite"));
        QList<int> eventKeys;
        QMap<int, EventSeating> before;
        {
            auto db = MeetFixture::createMeet(path);
            ASSERT_TRUE(SetupData().setDataPath(path));
            ASSERT_TRUE(SetupData().setLanes(Lanes));
            MeetFixture::Options options = MeetFixture::championship();
            options.keysAbove = 40000;
            eventKeys = MeetFixture::build(*db, options).eventKeys;
            Seeding seeding;
            seeding.setDB(*db);
            Events events;
            events.setDB(*db);
            events.openTable();
            for (int event : eventKeys) {
                seedLikeTheSeedCommand(seeding, events, event);
                before[event] = seatingOf(*db, event);
            }
        } // no connection of the parent stays open across the fork

        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            seedInChild(path, eventKeys, c, pipeEnds[1]);
        }
        close(pipeEnds[1]);
        int seeded = 0;
        const int killAfter
            = c.kill == Kill::ByParent ? eventKeys.size() + eventKeys.size() / 3 : -1;
        char byte = 0;
        while (read(pipeEnds[0], &byte, 1) == 1) {
            if (++seeded == killAfter)
                kill(child, SIGKILL);
        }
        close(pipeEnds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended with exit code " << WEXITSTATUS(status);
        ASSERT_EQ(WTERMSIG(status), SIGKILL);
        if (c.kill != Kill::ByParent) {
            ASSERT_EQ(seeded, c.killAtEvent);
        } else {
            ASSERT_GE(seeded, killAfter);
        }

        auto db = Database::open(path);
        EXPECT_EQ(
            db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));

        int whollyNew = 0;
        int unseeded = 0;
        for (int i = 0; i < eventKeys.size(); ++i) {
            const int event = eventKeys.at(i);
            SCOPED_TRACE(event);
            const EventSeating now = seatingOf(*db, event);
            const EventSeating &old = before.value(event);
            if (now == old)
                continue;
            if (c.kill == Kill::SelfBetweenOperations && i == c.killAtEvent && allUnseeded(now)) {
                // The first operation was whole: the old seeding is gone and every swim waits,
                // unseeded, for the second.
                ++unseeded;
                EXPECT_TRUE((seedKeysOf(now) & seedKeysOf(old)).isEmpty());
                continue;
            }
            EXPECT_EQ(seatingFaults(*db, event, Lanes), QStringList());
            EXPECT_TRUE((seedKeysOf(now) & seedKeysOf(old)).isEmpty())
                << "old and new Seeding rows side by side";
            EXPECT_EQ(now.keys(), old.keys());
            ++whollyNew;
        }
        if (c.kill != Kill::ByParent) {
            EXPECT_EQ(whollyNew, c.killAtEvent);
        }
        EXPECT_EQ(unseeded, c.kill == Kill::SelfBetweenOperations ? 1 : 0);

        // The meet goes on: the event that was cut off seeds again.
        const int cutOff
            = eventKeys.at(c.kill == Kill::ByParent ? seeded % eventKeys.size() : c.killAtEvent);
        SetupData().setDataPath(path);
        Seeding seeding;
        seeding.setDB(*db);
        Events events;
        events.setDB(*db);
        events.openTable();
        seedLikeTheSeedCommand(seeding, events, cutOff);
        EXPECT_EQ(seatingFaults(*db, cutOff, Lanes), QStringList());
    }
}

// Replacing a meet database with a new one, and the program dies while the new one is built
// (the filler of the meet row is the hook): the old meet is still there, whole, under its
// name, and nothing half-built stands in its place.
TEST(CrashSafety, NewMeetKilledWhileBuiltLeavesTheOldMeet)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Spring.sqlite"));
    QString before;
    {
        auto db = MeetFixture::createMeet(path);
        MeetFixture::build(*db, MeetFixture::Options());
        before = QString::number(count(*db, QStringLiteral("SELECT COUNT(*) FROM Entry")))
            + db->scalar(QStringLiteral("SELECT MeetName FROM Meet")).toString();
    }

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ScriptedPrompter prompter;
        ScriptedForms forms;
        prompter.answers = { Prompter::Yes }; // replace the existing meet
        MeetWorkspace workspace(prompter, forms);
        workspace.createMeetDatabase(path, [](Meet &meet) {
            meet.CreateMeet();
            meet.setMeetname(QStringLiteral("Replacement"));
            meet.update();
            raise(SIGKILL);
        });
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    auto db = Database::open(path);
    EXPECT_EQ(
        db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(QString::number(count(*db, QStringLiteral("SELECT COUNT(*) FROM Entry")))
            + db->scalar(QStringLiteral("SELECT MeetName FROM Meet")).toString(),
        before);
    // The Open command lists "*.sqlite": the half-built file must not be offered as a meet.
    EXPECT_EQ(QDir(dir.path()).entryList({ QStringLiteral("*.sqlite") }, QDir::Files),
        QStringList { QStringLiteral("Spring.sqlite") });
}
