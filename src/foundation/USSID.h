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
    // Whether the ID has the dated form that alone holds a birth date: six digits that make a
    // valid MMDDYY date, then the first three letters of the legal or of the stored first name
    // (blanks or "*" where the name is shorter; case ignored). The newer IDs of letters and
    // digits have no birth date in them, even when they begin with six digits.
    static bool isDated(const QString &id, const QString &legalName, const QString &firstName);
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
