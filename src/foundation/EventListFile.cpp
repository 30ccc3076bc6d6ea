/*
 * Turns an event-list file into numbers. read loads the whole file, turns every line end into LF,
 * drops the empty piece after a final break and passes each line to lineValue. eventKey then maps
 * such a value to a whole key, or to 0.
 */
#include "foundation/EventListFile.h"

#include "platform/files/WholeFile.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace EventListFile {

double lineValue(const QString &line)
{
    // Blanks and tabs are removed before matching, so "1 2" becomes "12" and " - 3.5" reads as
    // -3.5.
    QString packed;
    packed.reserve(line.size());
    for (const QChar c : line) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            packed.append(c);
    }
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?"));
    const QRegularExpressionMatch match = number.match(packed);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const double value = match.captured(0).toDouble(&ok);
    // An overflowing exponent such as "1e999" gives infinity, which is returned as 0 like a line
    // with no number.
    return ok && std::isfinite(value) ? value : 0;
}

bool read(const QString &path, QList<double> *values, QString *error)
{
    const WholeFile::ReadResult file = WholeFile::read(path, maxBytes);
    if (!file.ok()) {
        if (error)
            *error = WholeFile::describe(file, QStringLiteral("The event list"), path);
        return false;
    }
    QString text = WholeFile::decodeText(file.bytes);
    // CR LF is replaced before a lone CR, so a CR LF pair becomes one LF, not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A last line ended by its line break leaves an empty piece that is no line of the file.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QList<double> out;
    out.reserve(lines.size());
    for (const QString &line : lines)
        out.append(lineValue(line));
    *values = out;
    return true;
}

int eventKey(double value)
{
    // Example: 2.5 gives 2, 3.5 gives 4, and -0.4 gives -0, which passes the test and becomes 0. A
    // NaN fails the >= test and gives 0.
    const double rounded = std::nearbyint(value);
    if (!(rounded >= 0) || rounded > double(std::numeric_limits<int>::max()))
        return 0;
    return int(rounded);
}

} // namespace EventListFile
