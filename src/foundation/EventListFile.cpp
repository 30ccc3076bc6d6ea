#include "foundation/EventListFile.h"

#include "platform/files/WholeFile.h"

#include <QRegularExpression>

namespace EventListFile {

double lineValue(const QString &line)
{
    QString packed;
    packed.reserve(line.size());
    for (QChar c : line) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            packed.append(c);
    }
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch match = number.match(packed);
    if (!match.hasMatch())
        return 0.0;
    bool ok = false;
    const double value = match.captured(0).toDouble(&ok);
    return ok ? value : 0.0;
}

QList<double> parse(const QString &text)
{
    QList<double> values;
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n'))
            ++end;
        values.append(lineValue(text.mid(start, end - start)));
        if (end < size && text.at(end) == QLatin1Char('\r') && end + 1 < size
            && text.at(end + 1) == QLatin1Char('\n'))
            ++end;
        start = end + 1;
    }
    return values;
}

bool read(const QString &path, QList<double> *list, QString *error)
{
    const WholeFile::ReadResult file = WholeFile::read(path, MaxBytes);
    if (!file.ok()) {
        if (error)
            *error = WholeFile::describe(file, QStringLiteral("The event list"), path);
        return false;
    }
    *list = parse(WholeFile::decodeText(file.bytes));
    return true;
}

} // namespace EventListFile
