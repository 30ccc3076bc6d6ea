#pragma once

#include "interchange/SwimRecs.h"

#include <QHash>
#include <QString>

class Database;
class Meet;
class Prompter;

// The older version's swimmers, entries, results, heats and lanes, splits and relay legs
// (its ".rc5" files and "teamlist.dat", beside its meet file) brought into a meet just built
// from that meet file by Meet::readMeet, whose events are the older meet's events in order,
// numbered from 1 as the older entries number them.
//
// Every file is read whole before a row is written, and the rows are written in one
// transaction: a refused file (OlderDataError: a missing swimmer or entry file, a record
// number outside its file, a chain that comes back to a record, an entry for an event the
// meet lacks) or a database failure leaves none of them. Run inside the build of the new
// meet, a failure leaves no new meet at all.
//
// Swimmer keys are the swimmer record numbers, which the relay legs refer to; the meet must
// have no swimmers yet. Every swimmer is attached; texts are cut to their fields' sizes; the
// finals swim takes the course of the first swim.
class OlderMeet
{
public:
    // The prompter shows each swimmer read in status panel 2 and the club list's problems;
    // may be null.
    explicit OlderMeet(Prompter *prompter = nullptr);

    // Imports the data files beside meet.meetFileName() into meet.database().
    void importMeet(Meet &meet);

private:
    void importSwimmerEntries(int swimmerKey);
    void importSplits(int firstSplit, int resultKey, int swimCode);

    struct EventInfo
    {
        bool final = false;
        bool relay = false;
    };

    Prompter *m_prompter = nullptr;
    Database *m_db = nullptr;
    SwimRecs m_recs;
    QHash<int, EventInfo> m_events;
    int m_seedCourseKey = 1;
    bool m_relay = false;
};
