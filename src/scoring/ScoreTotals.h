#pragma once

#include "scoring/ScoreKid.h"

#include <QList>
#include <QString>

class Database;

// Whole-meet totals of the points placing stored in the entries (Entry.Points), for the
// screen, the paper and the score pages alike: one counting rule for all three.
//
// A swim counts when its event key is at most the limit, it is a timed-final or final swim
// (race type 1 or 3) with a result above 0 and below 10000, not scratched, of an official
// entry that holds points, in an event that scores and is no time trial. An entry adds its
// points once, however many of its swims count (a timed final and a final of one event).
// Team totals take attached swimmers only and every stroke; individual totals take individual
// swimming strokes only (no relays, no diving) and unattached swimmers too.
class ScoreTotals
{
public:
    struct Filter
    {
        int limit = 0; // the highest event key that counts
        bool allAges = true;
        int minAge = 0; // with allAges false: the events of exactly these ages
        int maxAge = 0;
    };

    void setDB(Database &db);

    // Team lines (team, sum) for the events of sex "F" or "M", or every event for "N"; in
    // order (putInOrder).
    QList<ScoreKid> ScoreTeamSex(const QString &sex, const Filter &filter);
    // Swimmer lines (names, key, age, team, sum) for the swimmers of that sex; in order.
    QList<ScoreKid> ScoreIndivSex(const QString &sex, const Filter &filter);

    // The club's name for a team code; "" when the code has no club row.
    QString teamName(const QString &teamCode);

    // The exchange sort: highest total first; equal totals end in the order the exchange
    // leaves them.
    static void putInOrder(QList<ScoreKid> &lines);
    // Places of lines in order: equal totals share the place of the first of them
    // (30, 25, 25, 20 -> 1, 2, 2, 4).
    static QList<int> places(const QList<ScoreKid> &lines);
    // Whether two totals are equal as every list prints them (Str): sums of shared points
    // (thirds) added in another order differ in their last bit while they print alike.
    static bool sameTotal(float a, float b);

private:
    Database &db() const;
    Database *m_db = nullptr;
};
