#include "foundation/USSID.h"

#include "foundation/Dates.h"

bool USSID::init(const QString &id, const QDate &meetDate)
{
    m_id = id;
    m_meetDate = meetDate;
    m_birthday = Dates::zeroDate();
    m_age = 0;

    int month = 0;
    int day = 0;
    int year = 0;
    if (id.size() < 6 || !Dates::datePart(id.mid(0, 2), &month)
        || !Dates::datePart(id.mid(2, 2), &day) || !Dates::datePart(id.mid(4, 2), &year)
        || id.mid(4, 2).trimmed().size() != 2)
        return false;
    const QDate birthday(Dates::windowYear(year), month, day);
    if (!birthday.isValid())
        return false;
    m_birthday = birthday;
    m_age = meetDate.year() - birthday.year();
    if (meetDate.month() < birthday.month()
        || (meetDate.month() == birthday.month() && meetDate.day() < birthday.day()))
        --m_age;
    return true;
}
