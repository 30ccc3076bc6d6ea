#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QTime>

#include <functional>
#include <optional>

class Database;

// A race as a console's file keeps it: its numbers, when it was written (the date and, where the
// file keeps it, the time of day; invalid where not known) and its lanes' times (lane l at index
// l - 1, 0 where the lane has none).
struct ConsoleRace
{
    int event = 0;
    int heat = 0;
    QDate writtenDate;
    QTime writtenTime;
    QList<float> times;
};

// Whose race a console race is, for the round of an event the results tab shows.
struct RoundVerdict
{
    enum Kind {
        ThisRound, // of the round asked for
        OtherRound, // of another round, or written before the round's heats were what they are
        Untold, // nothing tells it to be of the round asked for, nor of another: the operator
                // may take it
    };
    Kind kind = ThisRound;
    // Why it is not taken, after "its race " on the status line ("holds the times stored in
    // the Prelims/TF"); empty for ThisRound.
    QString why;
};

using RoundJudge = std::function<RoundVerdict(const ConsoleRace &)>;

// Tells a race read by event and heat numbers alone to be of one round of the event, heat by
// heat: the prelims' heat 1 and the final's heat 1 come from the console under the same numbers.
// A race whose times another round of the event holds (stored, in that heat's lanes, more of them
// agreeing than not, or all but one lane, which may have been typed or corrected by hand) is
// that round's; one whose times this round holds is this round's. Else its
// moment decides: a race written before the round was seeded, or before the results entry
// renumbered the heat's heats, is not this round's, and one written after another round of the
// event was seeded (which may be that round's) cannot be told to be this round's. A round seeded
// before the program kept when (SeededRounds) tells no race by its moment: only its times do.
// An event of one round whose heats were never renumbered takes every race of the numbers asked.
class RoundOfRace
{
public:
    // Reads the rounds of the event, their seeding and renumbering moments and the results stored
    // in that heat, once; `roundName` is the view as the results tab names it ("Prelims/TF",
    // "Finals", "Semifinals", "Swim-off"). Another name (none) judges every race this round's.
    RoundOfRace(Database &db, int eventKey, int heat, const QString &roundName);

    RoundVerdict judge(const ConsoleRace &race) const;

    // The round of a view's name (1 the first swims, or the race type), 0 for none.
    static int roundOfName(const QString &name);
    static QString nameOfRound(int round);

private:
    struct Moment
    {
        QDateTime at;
        bool renumbered = false;
    };

    bool m_active = false;
    int m_round = 0;
    // The times stored in the heat, by round and lane.
    QMap<int, QMap<int, double>> m_stored;
    // Races written before this are not this round's.
    std::optional<Moment> m_from;
    // Races written from this on may be this round's (the earliest seeding of another round
    // after this one's), with the round that was seeded then.
    std::optional<QDateTime> m_until;
    int m_untilRound = 0;
    // No moment tells a race to be this round's: the why, else empty.
    QString m_untold;
};
