#pragma once

// What the simulated Daktronics, BestBET and Omega consoles send, as their protocols frame it.

#include "timing/DakTimer.h"
#include "timing/OmegaWriter.h"

#include <QByteArray>
#include <QList>

// A Daktronics lane field of nine characters: "mm:ss.hh ".
inline QByteArray dakLaneField(int minutes, double seconds)
{
    return QByteArray::number(minutes).rightJustified(2, '0') + ":"
        + QByteArray::number(seconds, 'f', 2).rightJustified(5, '0') + " ";
}

// A Daktronics data row: code 1xx, last-row code, 8 characters, race (4), event (3), heat (2),
// lanes.
inline QByteArray dakRow(
    int number, int rows, int race, int event, int heat, const QList<QByteArray> &lanes)
{
    QByteArray text = QByteArray::number(100 + number) + QByteArray::number(100 + rows) + "........"
        + QByteArray::number(race).rightJustified(4, '0')
        + QByteArray::number(event).rightJustified(3, '0')
        + QByteArray::number(heat).rightJustified(2, '0');
    for (const QByteArray &lane : lanes)
        text += lane;
    return DakTimer::packet(text);
}

// The Daktronics reply to a 203 command: the backup times.
inline QByteArray dakBackups(const QList<QByteArray> &lanes)
{
    QByteArray text = "160" + QByteArray(20, '.');
    for (const QByteArray &lane : lanes)
        text += lane;
    return DakTimer::packet(text);
}

// A BestBET reply: race, event, heat (3 each), date (17), lanes of 8 characters.
inline QByteArray bestBetReply(const char *race, const char *event, const char *heat,
    const QList<QByteArray> &lanes, const char *date = "12/13/26 10:15:02")
{
    QByteArray text = QByteArray(race) + event + heat + QByteArray(date).leftJustified(17, ' ');
    for (const QByteArray &lane : lanes)
        text += lane.rightJustified(8, ' ');
    return text;
}

// The Omega console's messages as they come over the line.
inline QByteArray omegaNumber(int value, int width)
{
    return QByteArray::number(value).rightJustified(width, '0');
}

inline QByteArray omegaStart(int n, int event, int heat)
{
    return OmegaWriter::MessageStart + "S " + "FF" + omegaNumber(n, 2) + omegaNumber(event, 3)
        + omegaNumber(heat, 2) + "xx\x04" + "123456789" + "tail\x04";
}

// The time field: lane digit, split number, one character, 11 characters of time text.
inline QByteArray omegaTimeField(char lane, int split, const char *time)
{
    return QByteArray(1, lane) + omegaNumber(split, 2) + " "
        + QByteArray(time).rightJustified(11, ' ');
}

inline QByteArray omegaIntermediate(
    char lane, int split, const char *time, int n = 4, int event = 12, int heat = 3)
{
    return OmegaWriter::MessageStart + "I " + "FF" + omegaNumber(n, 2) + omegaNumber(event, 3)
        + omegaNumber(heat, 2) + "abc" + OmegaWriter::DataMarker + "xy"
        + omegaTimeField(lane, split, time);
}

// An arrival names its race as an intermediate does.
inline QByteArray omegaArrival(
    char lane, int split, const char *time, int n = 4, int event = 12, int heat = 3)
{
    return OmegaWriter::MessageStart + "A " + "FF" + omegaNumber(n, 2) + omegaNumber(event, 3)
        + omegaNumber(heat, 2) + "abc" + OmegaWriter::DataMarker + "xy"
        + omegaTimeField(lane, split, time);
}

// An arrival whose header names no race: the kind, two flag characters, the data marker, two
// characters and the time field.
inline QByteArray omegaBareArrival(char lane, int split, const char *time)
{
    return OmegaWriter::MessageStart + "A " + "FF" + OmegaWriter::DataMarker + "xy"
        + omegaTimeField(lane, split, time);
}

// How the Omega console lays out its arrivals: naming their race as intermediates do, or plain
// (the kind, two flag characters, the data marker), naming none.
enum class Arrivals { Named, Plain };

struct ArrivalLayout
{
    Arrivals layout;
    const char *name;
};

inline const ArrivalLayout arrivalLayouts[] = {
    { Arrivals::Named, "arrivals naming their race" },
    { Arrivals::Plain, "arrivals naming no race" },
};

// An arrival of that race in that layout.
inline QByteArray omegaLaneArrival(
    Arrivals layout, char lane, int split, const char *time, int n, int event, int heat)
{
    return layout == Arrivals::Named ? omegaArrival(lane, split, time, n, event, heat)
                                     : omegaBareArrival(lane, split, time);
}
