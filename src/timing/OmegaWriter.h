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
// An arrival is the current race's, as a console whose arrival header is the kind, two flag
// characters and the data marker sends it; only where its header holds an event and a heat (digits
// at the intermediate's positions) that differ from the current race's is it another race's. One
// that holds only one of them, not the current race's, names a race only in part and is skipped.
//
// The races begun stay in memory, each with the times it holds, so a message goes to its own
// race with those times: a stray message of another race (a race sent again, a damaged digit)
// between a race's intermediates and its arrivals, or a heat's message after the next heat
// started, neither empties the race it interrupts nor starts its own race afresh. The current
// race is the one the last start began; a named message of another race becomes current only
// when the current race has had its times and written them all (its start was lost, and the race
// before is over), so the arrivals that name no race after a stray message stay with the race
// swum. Every hand-over that holds arrivals of a race appends that race again, under the next
// race number, with every time it holds by then; a start of another race writes the current race
// first when it holds times not written (as its intermediates alone). A start clears its race's
// times, also a repeated one. At most a few races are held: the one touched longest ago goes,
// written first when it holds times not written.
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
    };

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
        const QByteArray &message, qsizetype marker, int *count, int *event, int *heat) const;
    Race *held(int event, int heat);
    Race *current();
    // A new race held, of n empty records.
    Race &makeRace(int event, int heat, int n);
    // The race a message of another race than the current one names: the one held, or a new one
    // of n records (none for n below 1); it becomes current when the current race is over.
    Race *raceOf(int event, int heat, int n);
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
    // The current race: the one the last start began (or a named message, see above).
    bool m_hasCurrent = false;
    int m_event = 0;
    int m_heat = 0;
    // The race a start began that took no time before a message of another race not held
    // became the current race (its start lost): a message of it makes it current again.
    std::optional<QPair<int, int>> m_started;
    quint64 m_touches = 0;
    QList<QPair<int, int>> m_arrivedOrder; // races with arrivals in this hand-over, in order
    bool m_writeFailed = false; // in the hand-over being parsed
};
