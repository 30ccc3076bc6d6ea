#pragma once

#include "timing/OmegaRecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Picks the start, intermediate and arrival messages of the Omega console out of the text the
// capture hands over, and appends each race as a run of records to the race file (see
// OmegaRecord). Messages begin with SOH STX BS "2" and a two-character kind ("S "/"SM" start,
// "I "/"IM" intermediate, "A "/"AM" arrival). A start and an intermediate name their race after
// the kind and two characters of lane flags: split count (2), event (3), heat (2); the
// intermediate's time field follows the data marker SOH STX BS found after 3 more characters.
// An arrival's header is everything from its kind up to its data marker: its time field follows
// that marker and 2 characters. A time field is lane digit, split number (2), one character,
// time text (11).
//
// An arrival whose header holds an event and a heat (digits at the intermediate's positions) is
// that race's. One whose header holds neither (the kind, two flag characters and the data marker,
// as a console that names no race in its arrivals sends it), or only one that agrees with the
// current race's, names no race (below); one that holds only one, not the current race's, names a
// race only in part and is skipped.
//
// The races begun stay in memory, each with the times it holds, so a message goes to its own
// race with those times: a stray message of another race (a race sent again, a damaged digit)
// between a race's intermediates and its arrivals, or a heat's message after the next heat
// started, neither empties the race it interrupts nor starts its own race afresh. Every
// hand-over that holds arrivals of a race appends that race again, under the next race number,
// with every time it holds by then; a start of another race writes the race before first when it
// holds times not written (as its intermediates alone). A start clears its race's times, also a
// repeated one. At most a few races are held: the one touched longest ago goes, written first
// when it holds times not written.
//
// An arrival that names no race is the started race's (the one the last start began) unless it
// cannot be: its lane has finished in that race since its start, its split is not one of the
// race's, or that start could not be read (damaged, cut). A named message of a race not held that
// brings no start (a stray, or a race whose start was lost) does not take the started race's
// arrivals while that race has lanes to finish. An arrival that cannot be the started race's is the
// named race's where its lane has not finished there and either the started race is over (every
// lane that took an intermediate has finished) or the lane passed an intermediate in the named
// race; after a start that could not be read, the named race takes them. The named race is the one
// swum at once in one case only: the started race, a race with intermediates, had taken none when
// the named race's message came (a cable pulled after its start and put back during the next
// race's); a message of the started race makes that one the race swum again. Where the writer
// cannot tell whose an arrival is, it files it under no heat: a race of event 0 and heat 0 (a lane
// finishing again begins another), which no Get Race finds and the driver names as no heat's. Which
// race an arrival goes to depends on the messages alone, never on how they were cut into
// hand-overs.
//
// A message ends where the next message start begins, or with the hand-over: a message cut
// short there is skipped, and the next one read from its own start (the data marker is the
// message start's first three bytes, so it is looked for only within the message). A field is
// read only when it is whole and holds what it must: the numbers digits or blanks, the time text
// a time (packed or m:ss.hh) or blanks; a message with a field that does not is skipped too.
//
// Each race written carries the date and the time of day it was written, so a reader can tell it
// from a race of the same numbers written before a round was seeded.
//
// The race file is made by the constructor when missing, and opened for each race written
// only: no handle on it outlives a write, so a file deleted and made anew (or another meet's
// capture) takes the next race. A failing write leaves the file with whole records only (the
// records of the race are written at once, and cut back when the write fails).
class OmegaWriter
{
public:
    static const QByteArray MessageStart; // SOH STX BS "2"
    static const QByteArray DataMarker; // SOH STX BS
    // The races held in memory at most.
    static constexpr int HeldRaces = 8;

    // Opens (creates when missing) the race file at that path.
    explicit OmegaWriter(const QString &raceFile);

    // The race file could be opened (and made) when the writer was made.
    bool isOpen() const { return m_opened; }
    QString fileName() const { return m_path; }
    // Why the file could not be opened or written.
    QString errorText() const { return m_error; }

    // Parses one hand-over; false when a race could not be written (errorText says why).
    bool putDataString(const QByteArray &text);

    // The moment a race is written with; the system clock unless a test sets another.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

private:
    // The time field of an intermediate or arrival message.
    struct TimeField
    {
        int lane = 0;
        int split = 0;
        float time = 0;
    };
    // A race held in memory.
    struct Race
    {
        int event = 0;
        int heat = 0;
        int splitCount = 0;
        QList<OmegaRecord> records; // record k at index k - 1
        bool pending = false; // holds times not written yet
        bool timed = false; // has taken a time since it was begun or started again
        bool arrived = false; // took an arrival in the hand-over being parsed
        quint64 touched = 0;
        // Lanes (bit per lane digit) that took an intermediate, and an arrival, since the race
        // was begun or started again.
        quint16 passing = 0;
        quint16 finished = 0;
        // Every lane that took an intermediate has finished, and one did.
        bool over() const { return passing != 0 && (passing & ~finished) == 0; }
        bool finishedLane(int lane) const { return finished & (1u << lane); }
    };
    using Key = QPair<int, int>; // event, heat

    // Each reads one message: its bytes from its kind up to the next message start (or the end
    // of the hand-over). A message that ends before its fields, or whose fields are not what
    // they must be, is skipped.
    void startMessage(const QByteArray &message);
    void intermediateMessage(const QByteArray &message);
    void arrivalMessage(const QByteArray &message);
    // The split count, event and heat after the kind and the lane flags; false when the message
    // ends before them or one is no number.
    static bool raceFields(const QByteArray &message, int *count, int *event, int *heat);
    // What an arrival's header (up to its data marker at `marker`) holds at the intermediate's
    // positions: an event and a heat, which name its race; neither (laid out otherwise, or
    // blank), or one that agrees with the current race's, which leave it the current race's; or
    // one that does not, a race it does not name whole.
    enum class Header { Names, NamesNone, Unreadable };
    Header arrivalHeader(
        const QByteArray &message, qsizetype marker, int *count, int *event, int *heat);
    Race *held(int event, int heat);
    Race *held(const std::optional<Key> &key);
    // The race an arrival that names no race, or only part of one, goes to by default (the one
    // swum as far as the messages tell); none before any race was begun or after a start that
    // could not be read.
    Race *current();
    // The race an arrival of that lane and split that names no race is, per the rules above;
    // none where it lands nowhere (before any race).
    Race *plainArrivalRace(int lane, int split);
    // The race of no heat that takes an arrival of that lane and split: the one held while the
    // lane has not finished in it, else a new one (the one before written when it holds times
    // not written).
    Race *noHeatRace(int lane, int split);
    // Writes the race before a start (the current race, and the race of no heat), and lets go
    // of what the start ends.
    void endRacesBefore();
    // A new race held, of n empty records.
    Race &makeRace(int event, int heat, int n);
    // The race a named message names: the one held, or a new one of n records (none for n below
    // 1). A race not held named without its start may be the one now swum (see above).
    Race *raceOf(int event, int heat, int n);
    // Makes a race of that key and n empty records.
    Race makeRecords(int event, int heat, int n) const;
    // The time field after the first data marker from `from`; false when the message ends
    // before it, or its split number or time text is not one.
    static bool timeField(const QByteArray &message, qsizetype from, TimeField *field);
    void storeTime(Race &race, const TimeField &field);
    void touch(Race &race);
    bool writeRace(Race &race);

    QString m_path;
    bool m_opened = false;
    QString m_error;
    std::function<QDateTime()> m_clock;
    QList<Race> m_races;
    // The race the last readable start began; none before any and after a start that could not
    // be read (m_startUnread).
    std::optional<Key> m_started;
    bool m_startUnread = false;
    // The race not held that a named message without a start began since the last start.
    std::optional<Key> m_named;
    // m_named is the race swum (the started race, which has intermediates, had taken none),
    // until a message of the started race comes.
    bool m_namedSwum = false;
    // Arrivals that could not be told to be any race's, since the last start.
    std::optional<Race> m_noHeat;
    quint64 m_touches = 0;
    // Races with arrivals in this hand-over, in order; NoHeatKey for the race of no heat.
    QList<Key> m_arrivedOrder;
    static constexpr Key NoHeatKey { -1, -1 };
    bool m_writeFailed = false; // in the hand-over being parsed
};
