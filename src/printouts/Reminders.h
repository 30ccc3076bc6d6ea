#pragma once

#include <QString>

class Database;
class Labels;
class clsPrinters;

// Where each swimmer of a session swims, as reminder labels (per club a separator label of
// four lines of the code, then per swimmer the swimmer line and one line per individual swim)
// and as lane maps (per event and heat the first names, last names and codes at the column of
// each lane: lane n at 0.2 + 0.9 x (n - 1) inches, each text cut to its column). Only the first
// swim of an event (race type 1 or 2), not scratched, of events linked to the session. Reads only.
namespace Reminders {

// One label job on `labels`, ended; the page printer is current again afterwards.
void printReminderLabels(Database &db, Labels &labels, int sessionKey);

// One print job each. Swims not yet seeded (heat 0, lane 0) have no place on a lane map and
// are left out. With a team code, only that club's swims, in two passes (no codes).
void printLaneMap(Database &db, clsPrinters &printer, int sessionKey, const QString &sessionName);
void printLaneMapByTeam(Database &db, clsPrinters &printer, int sessionKey,
    const QString &sessionName, const QString &teamCode);

// Inches right of the left margin where lane n's column starts.
double laneColumn(int lane);
// Inches kept free at the right of a lane's column: a name is cut short of it.
constexpr double LaneGap = 0.1;

} // namespace Reminders
