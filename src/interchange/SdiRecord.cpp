/*
 * Builds and reads the fixed-width records of an interchange file. A record always holds exactly
 * Width bytes, with fields addressed by a 1-based first column and a width. put encodes text into
 * a field, and stored, text, storedName and number decode or parse a slice of it. The Sdi
 * functions convert field text to and from numbers, dates, times, courses, phones, team codes and
 * swimmer names. splitRecords cuts a whole file into records and keeps each record's line number.
 */
#include "interchange/SdiRecord.h"

#include "foundation/DTimes.h"
#include "foundation/course.h"
#include "foundation/stroke.h"
#include "foundation/times.h"
#include "platform/text/Characters.h"
#include "platform/text/CodePage.h"

#include <limits>

SdiRecord::SdiRecord()
    : m_bytes(Width, ' ')
{ }

SdiRecord::SdiRecord(const QByteArray &bytes)
    : m_bytes(bytes.left(Width))
{
    // A short input is padded with blanks, so every later mid or sliced call on a valid field
    // finds all of its bytes.
    if (m_bytes.size() < Width)
        m_bytes.append(QByteArray(Width - m_bytes.size(), ' '));
}

void SdiRecord::put(int first, int width, const QString &text)
{
    // The field must lie wholly inside the record, or nothing is written. For example, put(159, 3,
    // …) would reach column 161.
    if (first < 1 || width < 1 || first + width - 1 > Width)
        return;
    QString shown = text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < 0x20 || u == 0x7F)
            shown[i] = QLatin1Char(' ');
    }
    // Cutting to the width and then padding to it keeps the replacement exactly width bytes long,
    // so the record stays Width bytes.
    QByteArray bytes = CodePage::toWindows1252(shown).left(width);
    bytes.append(QByteArray(width - bytes.size(), ' '));
    m_bytes.replace(first - 1, width, bytes);
}

QString SdiRecord::stored(int first, int width) const
{
    if (first < 1 || width < 1)
        return {};
    // QByteArray::mid returns only the bytes that exist, so a field running past column 160 reads
    // short rather than failing.
    return CodePage::fromWindows1252(m_bytes.mid(first - 1, width));
}

QString SdiRecord::text(int first, int width) const
{
    return stored(first, width).trimmed();
}

QString SdiRecord::storedName(int first, int width) const
{
    return Characters::blankControls(stored(first, width));
}

int SdiRecord::number(int first, int width) const
{
    // As QByteArray::mid cuts, without copying the field.
    qsizetype from = first - 1;
    qsizetype size = width;
    // A field starting before column 1 loses its columns before 1. For example, first 0 and width
    // 3 give from 0 and size 2.
    if (from < 0) {
        size += from;
        from = 0;
    }
    // Size is clamped to what remains after from. For example, first 200 gives size 0, and from is
    // clamped to 160, so sliced gets an empty view instead of an out-of-range one.
    size = qBound<qsizetype>(0, size, qMax<qsizetype>(0, m_bytes.size() - from));
    return Sdi::fieldNumber(QByteArrayView(m_bytes).sliced(qMin(from, m_bytes.size()), size));
}

namespace Sdi {

int fieldNumber(QByteArrayView field)
{
    int i = 0;
    while (i < field.size() && field.at(i) == ' ')
        ++i;
    int value = 0;
    // At most 160 digits fit a record; stop before the int would overflow.
    for (; i < field.size() && field.at(i) >= '0' && field.at(i) <= '9'; ++i) {
        // (INT_MAX - 9) / 10 is 214748363, and 214748363 * 10 + 9 still fits in an int, so the
        // next digit never overflows; the value keeps the digits read so far.
        if (value > (std::numeric_limits<int>::max() - 9) / 10)
            break;
        value = value * 10 + (field.at(i) - '0');
    }
    return value;
}

SwimmerName readSwimmerName(const SdiRecord &record, int firstColumn)
{
    constexpr int NameWidth = 28;
    const QString stored = record.storedName(firstColumn, NameWidth);
    const QString name = stored.trimmed();
    qsizetype end = stored.size();
    while (end > 0 && stored.at(end - 1) == QLatin1Char(' '))
        --end;
    // The name fills its columns to the last: they may have cut off all of its first name
    // ("Featherstonehaugh-Montgomer," or a last name of 28 letters and more without its comma),
    // or all of it but a letter, which is then no initial.
    const bool full = stored.size() >= NameWidth && end >= NameWidth;
    SwimmerName out;
    const qsizetype comma = name.indexOf(QLatin1Char(','));
    if (comma < 0) {
        out.last = name;
        out.lastCut = full;
        out.firstCut = full;
        return out;
    }
    out.comma = true;
    out.last = name.left(comma);
    QString first = name.mid(comma + 1).trimmed();
    const qsizetype size = first.size();
    // Two blanks before a lone letter: no first name was written before the middle initial
    // ("Lee,  H"), which stands last, whatever column it reaches.
    const bool initialAlone = size == 1 && first.at(0).isLetter()
        && name.mid(comma + 1).startsWith(QLatin1String("  "));
    // In a full name, a lone letter after one blank is a first name cut to one letter, so it stays
    // in first.
    if (size == 1 && first.at(0).isLetter() && (!full || initialAlone)) {
        out.initial = first;
        first.clear();
        if (initialAlone)
            return out;
    } else if (size >= 3 && first.at(size - 2) == QLatin1Char(' ')
        && first.at(size - 1).isLetter()) {
        out.initial = first.right(1);
        first = first.left(size - 2).trimmed();
    }
    out.first = first;
    // A name that ends in the last column or the one before it may have been cut there: "Lim,
    // Mary " and "Li, Mary A" may both be Mary Ann.
    if (stored.size() >= NameWidth && end >= NameWidth - 1) {
        // The comma is looked up again in stored rather than name, because trimming name could
        // shift its index.
        QString after = stored.mid(stored.indexOf(QLatin1Char(',')) + 1);
        while (after.startsWith(QLatin1Char(' ')))
            after.remove(0, 1);
        if (!after.trimmed().isEmpty()) {
            out.firstCut = true;
            out.cutFrom = after;
        } else if (full) {
            out.firstCut = true;
        }
    }
    return out;
}

QString padNumber(int value, int width)
{
    // leftJustified never truncates, so a number wider than the field stays whole. For example,
    // padNumber(12, 4) gives "12  ".
    return QString::number(qMax(0, value)).leftJustified(width, QLatin1Char(' '));
}

QString twoDigits(int value)
{
    return QString::number(qMax(0, value)).rightJustified(2, QLatin1Char('0'));
}

QString dateText(const QDate &date)
{
    // For example, 9 March 2024 gives "03092024".
    return date.isValid() ? date.toString(QStringLiteral("MMddyyyy")) : QString();
}

QDate readDate(const QString &text)
{
    if (text.size() != 8)
        return {};
    for (QChar c : text) {
        // QChar::isDigit also accepts non-ASCII digits, so the 0x7F test keeps only '0' to '9'. An
        // impossible month or day still yields an invalid QDate.
        if (!c.isDigit() || c.unicode() > 0x7F)
            return {};
    }
    return QDate(text.mid(4, 4).toInt(), text.mid(0, 2).toInt(), text.mid(2, 2).toInt());
}

QString timeText(float packed)
{
    times t;
    t.setSingle(packed);
    return t.getFormatted();
}

float readTime(const QString &text)
{
    times t;
    t.setText(text);
    return t.getSingle();
}

float readSeed(const QString &text, bool diving)
{
    return DTimes::fromField(text, diving ? stroke().getDiving() : 0);
}

QString courseLetter(int courseKey)
{
    return course().getShortCourseString(courseKey);
}

int readCourse(const QString &column)
{
    const QString c = column.trimmed();
    // The digits map onto the keys that courseLetter names: "1" maps to 3 (S), "2" to 1 (Y) and
    // "3" to 2 (L).
    if (c == QLatin1String("1"))
        return 3;
    if (c == QLatin1String("2"))
        return 1;
    if (c == QLatin1String("3"))
        return 2;
    return course().getKey(c);
}

QString phoneText(const QString &phone)
{
    return phone.size() <= 7 ? QStringLiteral("000-") + phone : phone;
}

QString teamCode(const QString &lsc, const QString &defaultLsc, const QString &code)
{
    QString prefix = lsc.trimmed();
    if (prefix.isEmpty())
        prefix = defaultLsc.trimmed();
    if (prefix.isEmpty())
        prefix = QStringLiteral("ZZ");
    // For example, a blank lsc, a default of " PC " and the code "ABCD" give "PCABCD".
    return (prefix + code).trimmed().left(6);
}

double leadingValue(const QString &text)
{
    // Digits and one point from the start, blanks before them skipped; no sign.
    const QString t = text.trimmed();
    qsizetype end = 0;
    bool point = false;
    while (end < t.size()) {
        const QChar c = t.at(end);
        if (c == QLatin1Char('.') && !point)
            point = true;
        else if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            break;
        ++end;
    }
    bool ok = false;
    const double value = t.left(end).toDouble(&ok);
    return ok ? value : 0.0;
}

Lines splitRecords(const QByteArray &bytes)
{
    Lines out;
    qsizetype pos = 0;
    int lineNumber = 0;
    while (pos < bytes.size()) {
        qsizetype end = pos;
        while (end < bytes.size() && bytes.at(end) != '\r' && bytes.at(end) != '\n')
            ++end;
        qsizetype next = end;
        if (next < bytes.size()) {
            // CR LF counts as one line end, but "\n\r" ends two lines, and the empty line between
            // them raises lineNumber without being listed as skipped.
            if (bytes.at(next) == '\r' && next + 1 < bytes.size() && bytes.at(next + 1) == '\n')
                next += 2;
            else
                next += 1;
        }
        ++lineNumber;
        const qsizetype length = end - pos;
        // A short last line that ends in its own line end still counts as last, because next
        // reaches the end of the bytes.
        const bool last = next >= bytes.size();
        if (length >= SdiRecord::Width || (last && length > 0)) {
            SdiRecord record(bytes.mid(pos, qMin(length, qsizetype(SdiRecord::Width))));
            out.records.append(record);
            out.lineNumbers.append(lineNumber);
            // Lines after a Z0 are neither returned nor listed as skipped.
            if (record.type() == "Z0")
                break;
        } else if (length > 0) {
            out.skippedLines.append(lineNumber);
        }
        pos = next;
    }
    return out;
}

} // namespace Sdi
