#pragma once

#include "timing/OmegaRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Picks the start, intermediate and arrival messages of the Omega console out of the text the
// capture hands over, and appends each race as a run of records to the race file (see
// OmegaRecord). Messages begin with SOH STX BS "2" and a two-character kind ("S "/"SM" start,
// "I "/"IM" intermediate, "A "/"AM" arrival). Each names its race after the kind and two
// characters of lane flags: split count (2), event (3), heat (2). The time of an intermediate or
// arrival follows the data marker SOH STX BS as lane digit, split number (2), one character, time
// text (11).
//
// The current race (from its first message until a message of another event or heat) stays in
// memory; every hand-over that holds an arrival appends it again, under the next race number,
// with the times known by then. A race is the one its messages name: an intermediate or arrival
// of another event or heat than the current race's (its start damaged, cut by a pulled cable, or
// never sent) is never stored into the current race. The current race is written if it holds
// times not written yet, and the message begins a race of its own numbers, made of the split
// count it gives, as a start would have made it.
//
// A message ends where the next message start begins, or with the hand-over: a message cut
// short there is skipped, and the next one read from its own start (the data marker is the
// message start's first three bytes, so it is looked for only within the message). A field is
// read only when it is whole and holds what it must: the numbers digits or blanks, the time text
// a time (packed or m:ss.hh) or blanks; a message with a field that does not is skipped too.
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

    // Opens (creates when missing) the race file at that path.
    explicit OmegaWriter(const QString &raceFile);

    // The race file could be opened (and made) when the writer was made.
    bool isOpen() const { return m_opened; }
    QString fileName() const { return m_path; }
    // Why the file could not be opened or written.
    QString errorText() const { return m_error; }

    // Parses one hand-over; false when a race could not be written (errorText says why).
    bool putDataString(const QByteArray &text);

    // The current race, for tests: its event, heat and records.
    int event() const { return m_event; }
    int heat() const { return m_heat; }
    const QList<OmegaRecord> &records() const { return m_records; }
    bool pending() const { return m_pending; }

private:
    // The time field of an intermediate or arrival message.
    struct TimeField
    {
        int lane = 0;
        int split = 0;
        float time = 0;
    };

    // Each reads one message: its bytes from its kind up to the next message start (or the end
    // of the hand-over). A message that ends before its fields, or whose fields are not what
    // they must be, is skipped.
    void startMessage(const QByteArray &message);
    void intermediateMessage(const QByteArray &message);
    void arrivalMessage(const QByteArray &message, bool *arrival);
    // The split count, event and heat after the kind and the lane flags; false when the message
    // ends before them or one is no number.
    static bool raceFields(const QByteArray &message, int *count, int *event, int *heat);
    bool isCurrent(int event, int heat) const;
    // Writes the current race when it holds times not written yet, and makes that race current,
    // with n empty records.
    void makeRace(int event, int heat, int n);
    // Makes the race a message names current (a new one when it is not): false when the message
    // names another race and gives no split count to make it of.
    bool raceOf(int event, int heat, int n);
    // The time field after the first data marker from `from`; false when the message ends
    // before it, or its split number or time text is not one.
    static bool timeField(const QByteArray &message, qsizetype from, TimeField *field);
    void storeTime(const TimeField &field);
    bool writeRace();

    QString m_path;
    bool m_opened = false;
    QString m_error;
    bool m_started = false; // a race has been made
    int m_event = 0;
    int m_heat = 0;
    int m_splitCount = 0;
    QList<OmegaRecord> m_records; // made by the start message; record k at index k - 1
    bool m_pending = false;
    bool m_writeFailed = false; // in the hand-over being parsed
};
