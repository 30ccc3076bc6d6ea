#pragma once

#include <QList>
#include <QString>

// Event-list files: plain text, one event key a line, chosen by the user for the time line
// and the swims-per-club report. Each line gives one number, in file order, duplicates kept:
// the longest leading decimal number of the line (sign, digits, a point and decimals, an
// exponent), blanks and tabs being skipped wherever they stand ("1 2" is 12); a line with no
// number, an empty one included, gives 0.
namespace EventListFile {

// Files above this size are refused before a byte is read: a list of every event of the
// largest meet is a few kilobytes.
constexpr qint64 maxBytes = 1024 * 1024;

double lineValue(const QString &line);

// Reads the file whole through WholeFile (bounded, regular files only). On failure returns
// false, leaves *values alone and puts the message for the user in *error.
bool read(const QString &path, QList<double> *values, QString *error);

// A value of the list as an event key: rounded to the nearest whole number, halves to even;
// 0 (names no event) when it lies outside the key range.
int eventKey(double value);

} // namespace EventListFile
