#pragma once

#include <QHash>
#include <QList>

class Database;

// What an event's swim-offs (race type 4) say about swimmers whose first swims are equal: the
// swim-off decides which of them goes first into the later round's heats and among its
// alternates, and nothing else (the first swims keep their shared place and points). A swimmer's
// record is the results of his swim-offs in the event, in the order they were made (a second
// swim-off is swum when the first one tied again); a swim-off that takes no place (disqualified, no
// time, not swum yet) is held as 0.
namespace SwimOffs {

using Record = QList<float>;

// The records of the event's unscratched swim-off swims, by entry key. One query.
QHash<int, Record> ofEvent(Database &db, int eventKey);
// A swim-off result as a record holds it: the time (a diver's score), or 0 when it takes no
// place.
float recorded(float result, bool dq);
// Negative when `a` ranks before `b`, positive when after, 0 when the swim-offs do not tell
// them apart (neither swam one, or both swam the same). Swim-offs are compared in the order
// swum, the first that differs deciding; a time ranks before no place, and a swimmer without
// a swim-off that the other swam ranks after him. Divers rank from the highest score down.
int compare(const Record &a, const Record &b, bool diving);

} // namespace SwimOffs
