#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

class Database;

// Builds meet databases for tests and benchmarks through the program's own classes (Meet,
// Events, team, Swimmers, Entry, Seeding), so what a test reads is what the program writes.
//
//   auto db = MeetFixture::createMeet(dir.filePath("meet.sqlite"));   // empty meet, all tables
//   MeetFixture::Contents meet = MeetFixture::build(*db, MeetFixture::championship());
//
// createMeet makes every table in the program's order of creation and the meet row (course,
// dates). build adds clubs, swimmers (birthdays and federation IDs; a few without birthday,
// names such as O'Brien), individual and relay events (some with finals, optionally a
// diving event), relay teams, and entries with seed times in the meet's course and others,
// NT seeds, some bonus and some scratched entries -- all in one transaction. Everything is
// drawn from a fixed pseudo-random sequence: the same options give the same meet.
//
// Keys above 16 bits: raiseKeys moves every key sequence so the next key of each table is
// above the given value; call it on an empty meet before build (options.keysAbove does).
class MeetFixture
{
public:
    struct Options
    {
        int clubs = 4;
        int swimmers = 40; // individual swimmers, spread evenly over the clubs
        int events = 12; // individual and relay events together
        int relayEvents = 2; // of `events`, this many are relays (strokes 6 and 7)
        int divingEvents = 0; // of the individual events, this many are diving (8)
        int individualEntries = 120; // spread over the swimmers; one per swimmer and event
        int relayEntries = 8; // relay teams in relay events
        int finalsEvery = 3; // every n-th individual event has prelims and finals (0: none)
        // The meet's course (1 yards, 2 LCM, 3 SCM) and date, as given to createMeet: the
        // seeds "in the meet's course" and the ages are drawn against these.
        int courseKey = 1;
        int otherCoursePercent = 10; // entries seeded in another course than the meet's
        int noTimePercent = 5; // entries without a seed time (NT)
        int bonusPercent = 3;
        int scratchPercent = 3;
        int keysAbove = 0; // > 0: raiseKeys(keysAbove) before building
        QDate meetDate = QDate(2026, 6, 12); // see courseKey
        unsigned seed = 20260612;
    };

    // 60 clubs, 1,500 swimmers, 150 events (20 relays, 1 diving), 8,000 individual and 600
    // relay entries.
    static Options championship();

    struct Contents
    {
        QList<int> clubKeys;
        QList<int> swimmerKeys; // individual swimmers
        QList<int> relayTeamKeys;
        QList<int> eventKeys; // every event, in order of creation
        QList<int> relayEventKeys;
        QList<int> finalsEventKeys; // events with prelims and finals
        QList<int> divingEventKeys;
        int individualEntries = 0;
        int relayEntries = 0;
        QList<int> resultKeys; // first swims, in order of entry
    };

    // A new meet database at `path` (which must not exist) with every table and its meet row.
    static std::unique_ptr<Database> createMeet(
        const QString &path, int courseKey = 1, const QDate &meetDate = QDate(2026, 6, 12));
    // Adds the meet's clubs, swimmers, events and entries in one transaction.
    static Contents build(Database &db, const Options &options);
    // Swims a built meet, in one transaction: every first swim (not scratched) is seeded in
    // heats of eight and gets a result near its seed (every 29th disqualified, every 31st no
    // time, times rounded so some tie); every 7th result gets four splits and every relay
    // result four legs; each finals event gets a final of its fastest swims in `finalHeats`
    // heats of eight (numbered from finalHeats, the fastest, down), swum with results.
    static void swim(Database &db, const Contents &meet, int finalHeats = 2);
    // Moves the key sequence of every table with a counted key so the next key is above
    // `above`. Existing rows keep their keys.
    static void raiseKeys(Database &db, int above);

    // Packs seconds into the swim-time form (1:05.32 -> 105.32).
    static float packTime(double seconds);
};
