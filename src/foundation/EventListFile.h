#pragma once

#include <QList>
#include <QString>

// Event-list files: plain text, one event key a line, chosen by the user for the time line
// and the swims-per-club report. A line gives the longest leading part of it that forms a
// decimal number (optional sign, digits, optional point and digits, optional exponent),
// blanks and tabs being skipped wherever they stand ("1 2" is 12, "1e2" is 100); a line
// without one, an empty line included, gives 0. Lines end at CR, LF or CR LF; a line end at
// the very end of the file starts no further line. Duplicates stay, in file order.
namespace EventListFile {

// Larger files are refused: a list of event keys is a few kilobytes.
constexpr qint64 MaxBytes = 1024 * 1024;

double lineValue(const QString &line);
QList<double> parse(const QString &text);

// Reads the file whole (bounded; pipes, devices and folders refused). On failure returns
// false, leaves *list unchanged and puts the message for the user in *error.
bool read(const QString &path, QList<double> *list, QString *error);

} // namespace EventListFile
