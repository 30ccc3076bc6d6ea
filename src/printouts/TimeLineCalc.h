#pragma once

#include <QList>
#include <QString>

class Database;
class Events;
class RESULTS;
class clsPrinters;

// The estimated time line: per event its heats, its duration, the time elapsed since the
// start and the clock, all packed swim times (minutes x 100 + seconds) added through
// `times`. The clock counts minutes from midnight and does not wrap (25:10:00 past midnight).
// Reads only; the dialog TimeLine shows and prints what compute gives.
namespace TimeLineCalc {

// One event to estimate: the key the queries and the heading use, and the text the line
// shows (the event's number).
struct Event
{
    int key = 0;
    QString label;
};

struct Options
{
    QString start = QStringLiteral("8:00"); // "hh:mm" or "hh.mm"
    QString heatBreak = QStringLiteral("30"); // swim-time texts
    QString eventBreak = QStringLiteral("30");
    int lanes = 6; // below 1 counts as 6
    bool finals = false; // seeded finals, else first rounds from the seed times
};

// The texts of one computed event, as listed and printed.
struct Row
{
    int eventKey = 0;
    QString label; // " 12"
    QString heats; // " 2"
    QString duration; // padded to 8
    QString elapsed; // padded to 9
    QString clock; // padded to 10
    // label, Tab, heats, two blanks, duration, Tab, elapsed and clock.
    QString line() const;
};

// The clock at the start, packed: the hours before the first ":" (else the first ".") and
// the minutes after it; midnight (0) when the text has neither.
float startClock(const QString &text);

// The events of a session in the order the session query gives (key order), labelled by
// their event numbers; with finals only those that have finals.
QList<Event> sessionEvents(Events &events, int sessionKey, bool finals);

// The values of an event-list file (event keys), in file order, labelled by their events'
// numbers. A value that names no event stays in the list (it computes 0 heats), labelled by
// Str of the value.
QList<Event> listEvents(Events &events, const QList<double> &values);

// One row per event. An event that does not exist has no rows: 0 heats, duration "NT", and
// the event break still advances the elapsed time and the clock.
QList<Row> compute(
    Database &db, RESULTS &results, const QList<Event> &events, const Options &options);

// The printout: the heading "Estimated time line for: " and the session text, then one
// line per row with the event's heading at tab 5 (empty for a key that names no event) and
// the heats, duration, elapsed time and clock at tabs 40, 45, 55 and 65. One print job.
void print(
    clsPrinters &printer, Events &events, const QString &sessionText, const QList<Row> &rows);

} // namespace TimeLineCalc
