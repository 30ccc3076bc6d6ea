#pragma once

#include <QDate>
#include <QString>

// A federation swimmer ID: its first six characters are the birth date MMDDYY (two-digit
// year in the window 1930-2029). Gives the birthday and the age on the meet date.
class USSID
{
public:
    // Returns false when the first six characters are no date; the birthday is then the zero
    // date (no birthday) and the age 0.
    bool init(const QString &id, const QDate &meetDate);
    QDate getBirthday() const { return m_birthday; }
    // Completed years on the meet date: a swimmer born on the meet's first day has the full
    // new age. Negative when the birthday lies after the meet date.
    int getAge() const { return m_age; }

private:
    QString m_id;
    QDate m_meetDate;
    QDate m_birthday;
    int m_age = 0;
};
