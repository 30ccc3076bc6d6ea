#pragma once

#include <QDateTime>
#include <QList>

class Database;

// When each round of an event was seeded, and when the results entry renumbered its heats from a
// heat on (a heat inserted, deleted or split): table SeededRounds, one row per such change,
// made when the first is recorded. A console race read by event and heat numbers alone (the
// Omega race file holds the prelims' heat 1 and the final's heat 1 under the same numbers) is
// told by these from a race of the same numbers swum before them. A round seeded before the
// table existed has no row.
//
// A round is named by the race type of its rows, 1 standing for the first swims (race type 1 or
// 2). Moments are the computer's local time, as the race file's are, to the second.
namespace SeededRounds {

struct Mark
{
    int round = 0;
    int fromHeat = 0; // 0 for the round seeded, else the first heat renumbered
    QDateTime moment;
};

// The round a race type belongs to: 1 for the first swims (1 and 2), else the race type.
int roundOf(int raceType);
// Records that the event's round was seeded (fromHeat 0) or its heats renumbered from that heat
// on, now. Runs in the caller's transaction.
void record(Database &db, int eventKey, int raceType, int fromHeat = 0);
// Every mark of the event, oldest first; none where none were recorded.
QList<Mark> of(Database &db, int eventKey);

} // namespace SeededRounds
