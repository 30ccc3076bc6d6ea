#pragma once

#include <QStringList>

class Database;
class clsPrinters;

// The individual results of chosen clubs, club by club, each club on a page of its own:
// under each swimmer one line per individual event swum, with the first-round result at
// tab 30, the final's at 45, the seed time in brackets at 55, the place at 65 (followed by
// its group's name where the meet places in two or three groups) and "*Best*" at 70 (or a
// blank after a group's name that reaches past it) when a result beat the seed time. Relays and
// diving are left out. One print job; reads only. Club codes are bound, so any code (one holding
// "'") works.
namespace ResultsByTeam {

void print(Database &db, clsPrinters &printer, const QStringList &teamCodes);

} // namespace ResultsByTeam
