#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// Swum meets drawn from a seed, with the shapes real meets and real files hold, for the property
// checks over a writer and its reader and over a rule and every list that prints it. The same
// seed gives the same meet.
//
// What it draws, in a meet made by MeetFixture::createMeet (yards):
// - swimmers named as real files write them: middle initials or none, two-word first names,
//   names that the 28 name columns of a record cut at every position (in the last name, on the
//   comma, in or after the first name, at the blank before the initial), accents in either
//   case, letters Windows-1252 lacks, preferred names beside legal ones, siblings who share a
//   long last name and whose first names the cut makes equal, namesakes of one club with and
//   without an ID and a birth date, relay-only swimmers whose "Last, First" passes 28 columns;
//   no two swimmers of one club that a file could not tell apart (the same name as written
//   and neither holding an ID);
// - individual events with and without finals, one diving event (with or without finals) whose
//   seeds and scores are points, free and medley relays with and without finals;
// - entries with seeds in the meet's course and others, no-time seeds, scratched swims;
// - first swims in heats of the pool's lanes with times, ties, disqualified swims, swims
//   without a time; finals in one to three final heats (the same count for every event) of the
//   fastest first swims, disqualified finals and ties among them; swim-offs of tied first swims;
// - splits of 25, 50 or 100 (splitDistance) on about half the swims, relays' too, with blank
//   slots; in some meets the stored splits are finer (half the distance) than the results
//   file's split distance (exportSplitDistance);
// - relays with 0 to 5 legs, finals whose legs differ from the prelim's (a leg swum only in the
//   final).
// Places are left to the caller (the round trip places with the program's own placing).
class MeetGenerator
{
public:
    struct Meet
    {
        unsigned seed = 0;
        QList<int> clubKeys;
        QList<int> eventKeys;
        QList<int> finalsEventKeys;
        QList<int> relayEventKeys;
        QList<int> divingEventKeys;
        int finalHeats = 1;
        int lanes = 8;
        int splitDistance = 50; // of the stored splits
        int exportSplitDistance = 50; // the results file's
    };

    // Adds everything to the meet database in one transaction. The meet's settings (lanes,
    // final heats) are the caller's: lanes come back in the result.
    static Meet build(Database &db, unsigned seed);
};

// A meet as sorted rows keyed by what a person would name (club code, swimmer name and ID,
// event number, race type), never by row keys, so two meets of other keys compare row for row
// and the first row that differs can be named.
//
// Row kinds: "S" swimmer, "E" entry, "R" swim (race type, result, disqualified, scratched,
// heat and lane, place), "P" split (race type, sequence, time), "L" relay leg (race type,
// order, the leg's swimmer).
namespace MeetDump {

enum class Carried {
    Everything, // every stored field of every swimmer, entry, swim, split and leg
    ClubEntryFile, // what a club's entry file carries: swimmers, entries, seeds, relay legs
    ResultsFile, // what a results file carries: swimmers, entries, swims, places, splits, legs
};

// With onlyCarried, the rows the file of that kind carries of this meet; without, the same
// fields of every row the meet holds (a meet read from files: whatever it holds must match).
QStringList rows(Database &db, Carried carried, bool onlyCarried = true);

// Empty when the lists hold the same rows; else the first row of the expected list that the
// found one lacks and the first row the found list adds (a changed row shows as both).
QString firstDifference(const QStringList &expected, const QStringList &found);

// The row count of each table a file may add to ("Swimmer 40 Entry 120 ...").
QString tableCounts(Database &db);

// Copies the events of one meet into another under keys of the target's own (in reverse
// order), so only their numbers tie them to the source.
void copyEvents(Database &from, Database &to);

} // namespace MeetDump

// Shapes of a championship under way that the places check needs beyond what build draws, added
// to a built meet from a draw of their own (the meet build made is unchanged otherwise):
// - exhibition entries (Entry.Unofficial) among the entries that swam no later round;
// - one timed-final individual event swum as a time trial;
// - semifinals of one individual swimming event with finals: its best prelim swimmers in two
//   heats, with ties and a disqualified swim;
// - in some meets, the top final heat of one swimming event not swum yet (results 0);
// - in most swimming finals of two or three heats, a slower heat's winner faster than the last
//   swimmers of the heat above it.
namespace MeetShapes {

struct Added
{
    QList<int> exhibitionEntries;
    int timeTrialEvent = 0;
    int semifinalEvent = 0;
    int unswumFinalEvent = 0; // its top final heat holds results 0
};

Added addRoundsUnderWay(Database &db, const MeetGenerator::Meet &meet);

} // namespace MeetShapes
