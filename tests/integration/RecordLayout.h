#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// What a written interchange file says, read column by column from the record layout on its
// own (not through the program's readers), as the rows MeetDump gives of a meet in that file's
// view, so a check compares the file with the meet and not only the meet with itself read back.
//
// Text is read through a Windows-1252 table of the check's own (support/Windows1252), not the
// program's.
//
// Columns read: B1 12-41 meet name, 122-129 and 130-137 first and last day, 150 course. C1
// 12-13 LSC, 14-17 and 150 club code, 18-47 name; C2 12-17 code (as its C1's), 18-47 coach. D0
// 12-39 name, 52 attach code, 56-63 birth date,
// 64-65 age, 66 sex, 67-80 event (sex, distance, stroke, number, ages), 89-96 seed, 97 seed
// course; in results 98-105 prelim time, 106 its course, 116-123 final or timed-final time, 124
// its course, 125-128 prelim heat and lane, 129-132 final heat and lane, 133-135 prelim place
// (a timed final's where filled), 136-138 final place (a timed final's otherwise), 139-142
// points. D3 3-16 ID, 17-31 preferred name. E0 12 letter, 19-20 count of swimmers, 21-34 event,
// 46-53 seed; in results 55-62 prelim time, 63 its course, 73-80 final or timed-final time, 81
// its course, 82-85 and 86-89 heats and lanes, 90-92 and 93-95 places, 96-99 points. F0 23-50
// name, 51-62 ID's first 12, 66-73 birth date, 74-75 age, 76 sex, 77 and 79 leg orders, 93-106
// ID. G0 16-43 name, 44-55 ID, 56 sequence, 57-58 count of slots, 59-62 split distance, 64-143
// slots, 144 prelims/finals code.
namespace RecordLayout {

enum class Kind { ClubEntryFile, ResultsFile };

struct Reading
{
    Kind kind = Kind::ResultsFile;
    // The split distance the results file was written with (the director's choice).
    int exportSplitDistance = 50;
    // How far apart the meet's splits of a swim are (MeetDump::splitDistances); a swim not
    // listed takes the export's. A club's two relay teams of one letter in one relay share a
    // name, so a name may stand for a distance of each.
    QMultiHash<QString, int> splitDistances;
};

struct Decoded
{
    // S, E, R, L and P rows as MeetDump names them, and "!" rows for what the file gets wrong
    // in itself (a G0 of another swimmer, a split distance it cannot have, a count that
    // differs from its records).
    QStringList rows;
    // Each event as the file's records give it, as MeetDump's V rows (results files also say
    // whether it has finals).
    QStringList events;
};

Decoded read(const QByteArray &file, const Reading &reading);

} // namespace RecordLayout
