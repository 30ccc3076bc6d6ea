#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The scoreboard seed file of one event, written for a Colorado scoreboard: Windows-1252
// bytes, CR LF after every line. Line 1 is the event key and heading; then ten lines per heat
// from heat 1, line k standing for lane k whatever the pool's lane count, a swimmer line or an
// empty one, up to the last swimmer line and no further.
namespace ScoreboardFile {

struct Row
{
    QString firstName;
    QString lastName;
    QString teamCode;
    int heat = 0;
    int lane = 0;
};

// "Last, First"; when that is longer than 20 characters, the first initial, a blank and the
// last name, cut to 20.
QString scoreboardName(const QString &firstName, const QString &lastName);

// The file's bytes. Rows must come by heat, then lane; a row at heat below 1, lane outside
// 1..10, or at or before a slot already written is left out.
QByteArray build(int eventKey, const QString &heading, const QList<Row> &rows);

// Characters outside Windows-1252 become "?", control characters a blank (a line break inside
// a name would shift every following lane).
QByteArray toWindows1252(const QString &text);

// Writes through a temporary file in the target's folder renamed over the target, so the
// target is either the old file (or none) or the whole new one. On failure returns false and
// says why in *error.
bool write(const QString &path, const QByteArray &bytes, QString *error);

} // namespace ScoreboardFile
