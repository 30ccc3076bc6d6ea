/*
 * A gtest fixture that gives each test a fresh meet file in a temporary folder, with a Seeding
 * object bound to it and a scripted prompter that collects its messages. openMeet must run before
 * any add helper, since every helper writes through db or seeding. The add helpers return the keys
 * of the rows they just inserted, read back as the last insert id, so a test can look up its
 * swims' Seeding rows with seatOf. Counters give each meet file, event number and swimmer name its
 * own value.
 */
#pragma once

// A small meet database for the seeding tests: every table made by the program's own
// classes, then clubs, swimmers, events and entries added row by row with exactly the seed
// times, courses, flags and race types a test needs.

#include "foundation/SetupData.h"
#include "platform/db/Database.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "seeding/Seeding.h"
#include "support/MeetFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class SeedingDb : public ::testing::Test
{
protected:
    struct Swim
    {
        int entryKey = 0;
        int resultKey = 0;
    };

    void openMeet(int courseKey)
    {
        // The Seeding goes first because it was bound to the old database; clubKey is cleared so
        // that addSwimmerEntry makes its club anew in the new meet.
        seeding.reset();
        db.reset();
        clubKey = 0;
        db = MeetFixture::createMeet(
            dir.filePath(QStringLiteral("meet%1.sqlite").arg(++meets)), courseKey);
        // Six lanes in the order 3,4,2,5,1,6 are what the tests' expected seats assume; for
        // example, the first swimmer of a heat sits in lane 3.
        SetupData setup;
        setup.setLanes(6);
        setup.setLaneOrder(QStringLiteral("3,4,2,5,1,6"));
        seeding = std::make_unique<Seeding>();
        seeding->setPrompter(&prompter);
        seeding->setDB(*db);
    }

    void SetUp() override { openMeet(1); }

    int addTeam(const QString &code)
    {
        db->exec(QStringLiteral("INSERT INTO Teams (TeamCode, TeamName) VALUES (?, ?)"),
            { code, code + QStringLiteral(" Swim Club") });
        return int(db->lastInsertRowId());
    }

    int addSwimmer(const QString &first, const QString &last, int teamKey)
    {
        db->exec(QStringLiteral("INSERT INTO Swimmer (Frname, Lname, Sex, AgeClass, TeamKey) "
                                "VALUES (?, ?, 'F', 12, ?)"),
            { first, last, teamKey });
        return int(db->lastInsertRowId());
    }

    int addEvent(bool finals = false, int heatsAtNight = 0)
    {
        db->exec(QStringLiteral("INSERT INTO Events (EventNumber, Sex, Minage, Maxage, Distance, "
                                "strokeKey, SeedCourseKey, Final, HeatsAtNight, Scoring) "
                                "VALUES (?, 'F', 11, 12, 50, 1, 1, ?, ?, -1)"),
            { QString::number(++events), finals ? -1 : 0, heatsAtNight });
        return int(db->lastInsertRowId());
    }

    // An entry with its first swim; the swim gets its Seeding row (heat 0, lane 0) unless
    // withSeedRow is false.
    Swim addEntry(int swimmerKey, int eventKey, float seedTime, int seedCourse = 1,
        bool bonus = false, bool scratched = false, int raceType = 1, bool withSeedRow = true)
    {
        Swim s;
        db->exec(QStringLiteral("INSERT INTO Entry (SwimmerKey, EventKey, SeedTime, SeedCourse, "
                                "Bonus) VALUES (?, ?, ?, ?, ?)"),
            { swimmerKey, eventKey, seedTime, seedCourse, bonus });
        s.entryKey = int(db->lastInsertRowId());
        db->exec(QStringLiteral("INSERT INTO Results (Entrykey, Result, Backup, Scratch, DQ, "
                                "CourseKey, raceType) VALUES (?, 10000, 10000, ?, 0, ?, ?)"),
            { s.entryKey, scratched, seedCourse, raceType });
        s.resultKey = int(db->lastInsertRowId());
        // Heat 0 and lane 0 mean the swim has a row but is not placed yet.
        if (withSeedRow)
            seeding->addSeed(s.resultKey, 0, 0);
        return s;
    }

    // A swimmer of a club "CLB" with one entry; names run "S01", "S02", ...
    Swim addSwimmerEntry(int eventKey, float seedTime, int seedCourse = 1, bool bonus = false,
        bool scratched = false)
    {
        if (clubKey == 0)
            clubKey = addTeam(QStringLiteral("CLB"));
        // The name is padded to two digits, so swimmer 1 is "S01" and swimmer 12 is "S12".
        const QString last = QStringLiteral("S%1").arg(++swimmers, 2, 10, QLatin1Char('0'));
        return addEntry(addSwimmer(QStringLiteral("Ann"), last, clubKey), eventKey, seedTime,
            seedCourse, bonus, scratched);
    }

    struct Seat
    {
        int count = 0; // Seeding rows of the swim
        int heat = 0;
        int lane = 0;
    };

    // Counts every Seeding row of the swim; ordering by SeedKey leaves heat and lane from the last
    // row. With no row, count, heat and lane stay 0.
    Seat seatOf(int resultKey)
    {
        Seat seat;
        auto &stmt = db->prepare(
            QStringLiteral("SELECT Heat, Lane FROM Seeding WHERE ResultKey = ? ORDER BY SeedKey"));
        stmt.bind(1, resultKey);
        while (stmt.step()) {
            ++seat.count;
            seat.heat = stmt.intValue(0);
            seat.lane = stmt.intValue(1);
        }
        // Resetting the prepared statement lets the next call bind and step it again.
        stmt.reset();
        return seat;
    }

    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    ScriptedPrompter prompter;
    std::unique_ptr<Seeding> seeding;
    // 0 means this meet has no club "CLB" yet.
    int clubKey = 0;
    int swimmers = 0;
    int events = 0;
    int meets = 0;
};
