/*
 * Converts between dates and the text and number forms the program meets. The static helpers
 * window two-digit years, check digit-only parts and parse or print text dates, while the setters
 * store their result in m_date. setSDate and setSDIDate both pass their year through windowYear.
 * On bad input setSDate falls back to 1 January 1980, while setSDIDate keeps the old date.
 */
#include "foundation/Dates.h"

#include "foundation/VbText.h"

#include <QLocale>
#include <QRegularExpression>

int Dates::windowYear(int year)
{
    // Example: 5 gives 2005, 29 gives 2029, 30 gives 1930 and 99 gives 1999; a negative year, or
    // 100 and up, passes through unchanged.
    if (year >= 0 && year < 30)
        return 2000 + year;
    if (year >= 30 && year < 100)
        return 1900 + year;
    return year;
}

void Dates::setSDate(float yymmdd)
{
    const QDate fallback(1980, 1, 1);
    if (yymmdd <= 0) {
        m_date = fallback;
        return;
    }
    // Example: 850614 gives year 85, month (850614 - 850000) / 100 = 6 and day 14, so 14 June
    // 1985. A month or day of 0 or out of range makes an invalid QDate, and so the fallback.
    const int n = roundHalfEven(yymmdd);
    const int year = n / 10000;
    const int month = (n - year * 10000) / 100;
    const int day = n % 100;
    const QDate d(windowYear(year), month, day);
    m_date = d.isValid() ? d : fallback;
}

bool Dates::datePart(const QString &part, int *value)
{
    const QString digits = part.trimmed();
    if (digits.isEmpty())
        return false;
    // Only ASCII digits pass, so a sign or a letter makes the part fail instead of reading as a
    // number.
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    *value = digits.toInt();
    return true;
}

void Dates::setSDIDate(const QString &text)
{
    if (text.size() < 8)
        return;
    int month = 0;
    int day = 0;
    int year = 0;
    // Example: "06142026" gives month 06, day 14 and year 2026. In a text longer than eight
    // characters, the characters between the first four and the last four are ignored.
    if (!datePart(text.mid(0, 2), &month) || !datePart(text.mid(2, 2), &day)
        || !datePart(text.right(4), &year))
        return;
    const QDate d(windowYear(year), month, day);
    if (d.isValid())
        m_date = d;
}

QDate Dates::parseDate(const QString &text)
{
    static const QRegularExpression monthFirst(
        QStringLiteral("^\\s*(\\d{1,2})\\s*[-/.]\\s*(\\d{1,2})\\s*[-/.]\\s*(\\d{2}|\\d{4})\\s*$"));
    static const QRegularExpression yearFirst(
        QStringLiteral("^\\s*(\\d{4})\\s*[-/.]\\s*(\\d{1,2})\\s*[-/.]\\s*(\\d{1,2})\\s*$"));
    QRegularExpressionMatch match = monthFirst.match(text);
    if (match.hasMatch()) {
        int year = match.captured(3).toInt();
        // Only a two-digit year is windowed; a four-digit "0005" stays year 5.
        if (match.captured(3).size() == 2)
            year = windowYear(year);
        // A month or day out of range makes an invalid QDate, which the caller takes as no date.
        return QDate(year, match.captured(1).toInt(), match.captured(2).toInt());
    }
    match = yearFirst.match(text);
    if (match.hasMatch())
        return QDate(
            match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    return {};
}

QString Dates::shortDate(const QDate &date)
{
    return date.toString(QStringLiteral("MM/dd/yyyy"));
}

QString Dates::longDate(const QDate &date)
{
    return QLocale::c().toString(date, QStringLiteral("dddd, MMMM d, yyyy"));
}
