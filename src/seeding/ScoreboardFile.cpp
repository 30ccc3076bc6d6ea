#include "seeding/ScoreboardFile.h"

#include <QSaveFile>

namespace ScoreboardFile {

namespace {

constexpr int LanesPerHeat = 10;
constexpr int NameWidth = 22;
constexpr int NameMax = 20;

// The characters Windows-1252 puts at 0x80..0x9F (0 where the code page has none).
constexpr char16_t HighControls[32] = {
    0x20AC,
    0,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0,
    0x017D,
    0,
    0,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0,
    0x017E,
    0x0178,
};

char toByte(char32_t c)
{
    if (c < 0x20 || c == 0x7F)
        return ' ';
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i) {
        if (HighControls[i] != 0 && HighControls[i] == c)
            return char(0x80 + i);
    }
    return '?';
}

const QByteArray LineEnd("\r\n");

} // namespace

QString scoreboardName(const QString &firstName, const QString &lastName)
{
    const QString first = firstName.trimmed();
    const QString last = lastName.trimmed();
    QString name = last + QStringLiteral(", ") + first;
    if (name.size() > NameMax)
        name = (first.left(1) + QLatin1Char(' ') + last).left(NameMax);
    return name;
}

QByteArray toWindows1252(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (char32_t c : text.toUcs4())
        bytes.append(toByte(c));
    return bytes;
}

QByteArray build(int eventKey, const QString &heading, const QList<Row> &rows)
{
    QByteArray out = toWindows1252(QString::number(eventKey) + QLatin1Char(' ') + heading);
    out += LineEnd;

    // Slots run heat 1 lane 1 .. lane 10, heat 2 lane 1, ...; slot -1 is before the first.
    qint64 lastSlot = -1;
    for (const Row &row : rows) {
        if (row.heat < 1 || row.lane < 1 || row.lane > LanesPerHeat)
            continue;
        const qint64 slot = qint64(row.heat - 1) * LanesPerHeat + (row.lane - 1);
        if (slot <= lastSlot)
            continue;
        for (qint64 empty = lastSlot + 1; empty < slot; ++empty)
            out += LineEnd;
        const QString name = scoreboardName(row.firstName, row.lastName);
        out += toWindows1252(name.leftJustified(NameWidth) + row.teamCode);
        out += LineEnd;
        lastSlot = slot;
    }
    return out;
}

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace ScoreboardFile
