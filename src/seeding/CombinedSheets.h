#pragma once

#include <QList>

class Database;
class Seeding;
class clsPrinters;
class printPage;

// The printouts of a combined group: the heat sheet and the timer sheets.
namespace CombinedSheets {

// One copy of the combined heat sheet as one print job: "Seeding Combined Heats", a line per
// event of the group list `listed` (with its heats swum at night), then the seeded swims of
// the group `seeded` (the last seeding) heat by heat, with tabs 30, 37, 45, 46.
void printHeatSheet(Database &db, Seeding &seeding, printPage &page, clsPrinters &printer,
    const QList<int> &listed, const QList<int> &seeded);

// A timer sheet page per lane of the group's first swims in that lane, one print job. Nothing
// is printed for an empty group.
void printTimerSheets(
    Database &db, Seeding &seeding, clsPrinters &printer, const QList<int> &listed);

} // namespace CombinedSheets
