#include "seeding/ScoreboardFile.h"

#include "platform/files/WholeFile.h"
#include "platform/text/CodePage.h"

namespace ScoreboardFile {

namespace {

constexpr int LanesPerHeat = 10;
constexpr int NameWidth = 22;
constexpr int NameMax = 20;

const QByteArray LineEnd("\r\n");

} // namespace

QString scoreboardName(const QString &firstName, const QString &lastName)
{
    // Counted in characters as the board shows them, not in UTF-16 units: a character outside
    // the Basic Multilingual Plane is one "?" on the board and must not be cut in half.
    const QList<uint> first = firstName.trimmed().toUcs4();
    const QString last = lastName.trimmed();
    QList<uint> name = (last + QStringLiteral(", ")).toUcs4() + first;
    if (name.size() > NameMax) {
        name = first.mid(0, 1) + (QLatin1Char(' ') + last).toUcs4();
        name.resize(qMin(name.size(), qsizetype(NameMax)));
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(name.constData()), name.size());
}

QByteArray toWindows1252(const QString &text)
{
    // The scoreboard shows no control character; the code page's own rules do the rest. The
    // C1 controls stand for no character on the board, so they stay "?" even where the code
    // page would pass them through as the byte of the same number.
    QString shown = text;
    for (QChar &c : shown) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F)
            c = QLatin1Char(' ');
        else if (u >= 0x80 && u < 0xA0)
            c = QLatin1Char('?');
    }
    return CodePage::toWindows1252(shown);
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
        // Padded as bytes, one a character on the board, so the club always starts in column
        // 23.
        out += toWindows1252(scoreboardName(row.firstName, row.lastName))
                   .leftJustified(NameWidth, ' ');
        out += toWindows1252(row.teamCode);
        out += LineEnd;
        lastSlot = slot;
    }
    return out;
}

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    return WholeFile::write(path, bytes, error);
}

} // namespace ScoreboardFile
