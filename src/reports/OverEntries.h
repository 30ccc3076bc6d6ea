#pragma once

#include "reports/OvSwimr.h"

#include <QList>
#include <QString>

class Database;
class clsPrinters;

// The check for over-entered swimmers: the unscratched first swims (prelims and timed finals)
// of the events linked to one session, or of the whole meet, counted per swimmer; relays are
// not counted, diving is. Swimmers come by club name, last name, first name and swimmer key
// (two swimmers of one name stay two), their events by key.
namespace OverEntries {

// The swimmers with more counted swims than the limit, in the events linked to the session
// or in the whole meet.
QList<OvSwimr> findInSession(Database &db, int sessionKey, int limit);
QList<OvSwimr> findInMeet(Database &db, int limit);
// The line of the list: name, Tab, club, Tab, Str(count).
QString listLine(const OvSwimr &swimmer);
// "Overentered Swimmers", an empty line, then one line per swimmer ending in the event keys
// "[ 3  7  12 ]"; one print job.
void print(clsPrinters &printer, const QList<OvSwimr> &swimmers);

} // namespace OverEntries
