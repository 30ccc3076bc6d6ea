#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>

// One record of the race file "timer.dat" that the Omega capture writes and the Omega driver
// reads: 118 bytes, little-endian, no padding; record r (from 1) starts at byte 118 x (r - 1).
//
//   0  10  date the record was written, short date text (MM/dd/yyyy), blank-padded
//  10  10  time of day the record was written, "HH:mm:ss" and two zero bytes; zero bytes in a
//          file written before the time was kept, which readers that know only the date skip
//  20   2  event (int16)          22  2  heat (int16)          24  2  race number (int16)
//  26  44  lane times: 11 floats, element = the console's lane digit (0-9); packed swim times
//  70  44  backup times: 11 floats (0 from the capture)
// 114   2  split number (int16): k for the k-th record of a race, -1 for its last (the finish)
// 116   2  arrival flag (int16): -1 when an arrival message named this split, else 0
//
// A race is n consecutive records, split 1 first; the same race may appear again further on,
// with the times known by then.
struct OmegaRecord
{
    static constexpr int Size = 118;
    static constexpr int Elements = 11;

    QByteArray date = QByteArray(10, ' ');
    QByteArray clock = QByteArray(10, '\0');
    int event = 0;
    int heat = 0;
    int raceNumber = 0;
    std::array<float, Elements> times {};
    std::array<float, Elements> backups {};
    int split = 0;
    int arrival = 0;

    bool isFinish() const { return arrival == -1; }

    QByteArray encode() const;
    // Missing bytes of a short record read as zero.
    static OmegaRecord decode(const QByteArray &bytes);
    // The 10-byte date field of a short date text: cut or padded with blanks.
    static QByteArray dateField(const QString &text);
    // The 10-byte time field of a time of day.
    static QByteArray clockField(const QTime &time);
    // Sets the date and time fields to the moment given.
    void setWritten(const QDateTime &moment);
    // The date the record was written (invalid when its field holds none), and the time of day
    // (invalid in a file that did not keep it).
    QDate writtenDate() const;
    QTime writtenTime() const;
};
