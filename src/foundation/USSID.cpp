/*
 * Reads a birth date from the first six characters of a swimmer ID and derives the age on a meet
 * date. init stores the birthday and age for the getters, while isDated, which keeps no state,
 * tests whether an ID has the dated form followed by a name part.
 */
#include "foundation/USSID.h"

#include "foundation/Dates.h"

bool USSID::init(const QString &id, const QDate &meetDate)
{
    m_id = id;
    m_meetDate = meetDate;
    // Reset first so that a failed parse never leaves the birthday or age of an earlier ID behind.
    m_birthday = Dates::zeroDate();
    m_age = 0;

    int month = 0;
    int day = 0;
    int year = 0;
    // The year field must be two non-blank characters once trimmed, so a year part holding a blank
    // is refused.
    if (id.size() < 6 || !Dates::datePart(id.mid(0, 2), &month)
        || !Dates::datePart(id.mid(2, 2), &day) || !Dates::datePart(id.mid(4, 2), &year)
        || id.mid(4, 2).trimmed().size() != 2)
        return false;
    const QDate birthday(Dates::windowYear(year), month, day);
    if (!birthday.isValid())
        return false;
    m_birthday = birthday;
    m_age = meetDate.year() - birthday.year();
    // Born 2010-06-15 with a meet on 2024-06-14: 2024 - 2010 = 14, and the meet day comes before
    // the birthday, so the age is 13; on 2024-06-15 it stays 14.
    if (meetDate.month() < birthday.month()
        || (meetDate.month() == birthday.month() && meetDate.day() < birthday.day()))
        --m_age;
    return true;
}

namespace {

// The three characters after the date: those of the name, blanks or "*" past its end.
bool carriesName(const QString &id, const QString &name)
{
    if (name.trimmed().isEmpty())
        return false;
    for (int i = 0; i < 3; ++i) {
        // Positions past the ID's end count as blanks, so a short ID still matches a short name.
        const QChar c = 6 + i < id.size() ? id.at(6 + i).toUpper() : QLatin1Char(' ');
        if (i < name.size() ? c != name.at(i).toUpper()
                            : c != QLatin1Char(' ') && c != QLatin1Char('*'))
            return false;
    }
    return true;
}

} // namespace

bool USSID::isDated(const QString &id, const QString &legalName, const QString &firstName)
{
    if (id.size() < 6)
        return false;
    for (int i = 0; i < 6; ++i) {
        // isDigit also accepts other Unicode digits; the '9' bound keeps only ASCII 0-9 for toInt
        // below.
        if (!id.at(i).isDigit() || id.at(i).unicode() > '9')
            return false;
    }
    const QDate date(Dates::windowYear(id.mid(4, 2).toInt()), id.mid(0, 2).toInt(),
        id.mid(2, 2).toInt());
    return date.isValid() && (carriesName(id, legalName) || carriesName(id, firstName));
}
