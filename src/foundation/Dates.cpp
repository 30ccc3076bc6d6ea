#include "foundation/Dates.h"

#include "foundation/VbText.h"

int Dates::windowYear(int year)
{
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
    const int n = roundHalfEven(yymmdd);
    const int year = n / 10000;
    const int month = (n - year * 10000) / 100;
    const int day = n % 100;
    const QDate d(windowYear(year), month, day);
    m_date = d.isValid() ? d : fallback;
}

void Dates::setSDIDate(const QString &text)
{
    if (text.size() < 8)
        return;
    bool okMonth = false;
    bool okDay = false;
    bool okYear = false;
    const int month = text.mid(0, 2).toInt(&okMonth);
    const int day = text.mid(2, 2).toInt(&okDay);
    const int year = text.right(4).toInt(&okYear);
    if (!okMonth || !okDay || !okYear)
        return;
    const QDate d(year, month, day);
    if (d.isValid())
        m_date = d;
}
