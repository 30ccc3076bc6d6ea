#pragma once

#include <QList>
#include <QString>

class Database;

// The queries and writes behind the two scratch dialogs: a club's swimmers with swims in a
// session, a swimmer's first swims in a session, an event's entries with a seed time, and the
// Scratch flag of a swim's Results row, which is the only field either dialog changes.
namespace Scratching {

// One first swim (race type 1 or 2) of a swimmer, as the team dialog's grid shows it.
struct SwimRow
{
    int resultKey = 0;
    int eventKey = 0;
    int distance = 0;
    QString strokeName;
    int strokeKey = 0;
    float seedTime = 0;
    bool scratch = false;
};

// One entry of an event, as the event dialog's grid shows it.
struct EntryRow
{
    int resultKey = 0;
    QString frname;
    QString lname;
    QString teamCode;
    int strokeKey = 0;
    float seedTime = 0;
    bool scratch = false;
};

// A seed time as the grids show it: a time in the program's time form ("30.00", "1:02.34",
// "NT"), a diving seed as points.
QString seedText(float seedTime, int strokeKey);

struct Kid
{
    int swimmerKey = 0;
    QString display; // "Lname, Frname"
};

// The swimmers (or, with relay, the relay teams) of the club that have a swim in an event of
// the session, each once, by last name. sex is "F", "M", or anything else for both.
QList<Kid> clubSwimmers(Database &db, int sessionKey, int teamKey, const QString &sex, bool relay);

// The swimmer's first swims in the events linked to the session, by event key. A session
// without events has none.
QList<SwimRow> swimmerSwims(Database &db, int sessionKey, int swimmerKey);

// The event's first swims whose entry has a seed time above 0: unscratched ones first, each
// part by seed time.
QList<EntryRow> eventEntries(Database &db, int eventKey);

// Writes the flag of one swim.
void setScratch(Database &db, int resultKey, bool scratch);

// Writes the flag of every swim given, in one transaction.
void setScratchAll(Database &db, const QList<int> &resultKeys, bool scratch);

} // namespace Scratching
