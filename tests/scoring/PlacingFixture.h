/*
 * Starts each scoring test with a new meet database in a temporary folder and a Scoring object
 * bound to it. The settings are fixed: a single score level, six lanes and no final heats. Places
 * earn 20, 17, 16 and so on in individual events, and 40, 34, 32 in relays. Tests add events with
 * addEvent and swims with swim, which creates the club on demand, the swimmer, the entry, its
 * result and seeding rows, and an optional swim-off. They then read each entry's Points back with
 * points or pointsOf.
 */
#pragma once

#include "scoring/Scoring.h"

#include "foundation/SetupData.h"
#include "platform/db/Database.h"
#include "support/MeetFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

// A result or seed of 10000, which the tests use as no time.
constexpr float NT = 10000.0f;

// A meet built row by row, so each case shows exactly the swims it is about.
class PlacingFixture : public ::testing::Test
{
protected:
    // The fields of one swim; the defaults give an official, attached swimmer's swim of race type
    // 1 in heat 1, neither scratched nor disqualified.
    struct Swim
    {
        QString team;
        float result = 0.0f;
        bool dq = false;
        int raceType = 1;
        int heat = 1;
        float seed = 0.0f;
        bool scratch = false;
        bool unofficial = false;
        bool attached = true;
        float swimOff = 0; // above 0: the result of a swim-off of the entry (race type 4)
        bool swimOffDq = false;
    };

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = MeetFixture::createMeet(dir.filePath(QStringLiteral("meet.sqlite")));
        scoring.setDB(*db);
        SetupData setup;
        setup.putScoreLevel(QStringLiteral("Single"));
        setup.setMaxIndScore(0);
        setup.setMaxRelayScore(0);
        setup.setLanes(6);
        setup.setFinalheats(0);
        scoring.putIndividualScores({ 20, 17, 16, 15, 14, 13, 12, 11 }, 1);
        scoring.putRelayScores({ 40, 34, 32 }, 1);
    }

    // Every event is numbered '1', is 100 long, and is for females aged 0 to 100; the flags fill
    // Final, Scoring and TimeTrial.
    int addEvent(int stroke = 1, bool final = false, float fastCut = 0, float slowCut = 0,
        bool counts = true, bool timeTrial = false)
    {
        db->exec(QStringLiteral("INSERT INTO Events (EventNumber, strokeKey, Distance, Minage, "
                                "Maxage, Sex, FastCut, SlowCut, Final, Scoring, TimeTrial) "
                                "VALUES ('1', ?, 100, 0, 100, 'F', ?, ?, ?, ?, ?)"),
            { stroke, fastCut, slowCut, final, counts, timeTrial });
        return int(db->lastInsertRowId());
    }
    // Looks the code up with binary collation, so codes that differ only in case make separate
    // clubs; the short name is used only when the club is created.
    int teamKey(const QString &code, const QString &shortName = QString())
    {
        const QVariant key
            = db->scalar(QStringLiteral("SELECT TeamKey FROM Teams WHERE TeamCode = ? COLLATE "
                                        "BINARY"),
                { code });
        if (key.isValid() && !key.isNull())
            return key.toInt();
        db->exec(QStringLiteral("INSERT INTO Teams (TeamCode, TeamShort) VALUES (?, ?)"),
            { code, shortName });
        return int(db->lastInsertRowId());
    }
    // One entry with one swim (and its seeding row); returns the entry key.
    int swim(int eventKey, const Swim &s, int lane = 0)
    {
        db->exec(QStringLiteral("INSERT INTO Swimmer (Frname, Lname, Sex, AgeClass, TeamKey, "
                                "Attached) VALUES ('Ann', ?, 'F', 12, ?, ?)"),
            { QStringLiteral("S%1").arg(++swimmers), teamKey(s.team), s.attached });
        const int swimmer = int(db->lastInsertRowId());
        db->exec(QStringLiteral("INSERT INTO Entry (SwimmerKey, EventKey, SeedTime, Points, "
                                "Unofficial) VALUES (?, ?, ?, 0, ?)"),
            { swimmer, eventKey, s.seed, s.unofficial });
        const int entry = int(db->lastInsertRowId());
        addSwim(entry, s, lane);
        // The swim-off is a second Results row of race type 4 in heat 1, lane 1, taking the team
        // and DQ flag from s. lastResult is then set back, so it keeps naming the entry's first
        // swim.
        if (s.swimOff > 0) {
            const int swim = lastResult;
            addSwim(entry, { s.team, s.swimOff, s.swimOffDq, 4, 1 }, 1);
            lastResult = swim;
        }
        return entry;
    }
    int addSwim(int entry, const Swim &s, int lane = 0)
    {
        db->exec(QStringLiteral("INSERT INTO Results (Entrykey, Result, DQ, Scratch, raceType) "
                                "VALUES (?, ?, ?, ?, ?)"),
            { entry, s.result, s.dq, s.scratch, s.raceType });
        const int result = int(db->lastInsertRowId());
        lastResult = result;
        db->exec(QStringLiteral("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, ?, ?)"),
            { result, s.heat, lane > 0 ? lane : ++lanes });
        return result;
    }
    // A missing entry or a null Points value reads as 0.
    float points(int entry)
    {
        return float(
            db->scalar(QStringLiteral("SELECT Points FROM Entry WHERE Entrykey = ?"), { entry })
                .toDouble());
    }
    std::vector<float> pointsOf(const std::vector<int> &entries)
    {
        std::vector<float> out;
        for (int e : entries)
            out.push_back(points(e));
        return out;
    }

    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    Scoring scoring;
    int swimmers = 0;
    int lanes = 0;
    int lastResult = 0; // the key of the swim addSwim added last (swim: its own swim)
};
