#pragma once

#include <QDate>
#include <QString>

// Turns the foreign date forms into dates: the number yymmdd of the older version's data
// files and the text MMDDYYYY of the interchange files. Two-digit years read with the window
// 1930-2029 (30..99 -> 1930..1999, 00..29 -> 2000..2029). A new object holds the zero date,
// 30 December 1899.
class Dates
{
public:
    static QDate zeroDate() { return QDate(1899, 12, 30); }
    // A two-digit year (0..99) in the century window; other years are returned unchanged.
    static int windowYear(int year);
    // The number a part of a date text stands for: digits only, blanks around them aside
    // (a sign would make a month or a year before Christ). False when it is no such number.
    static bool datePart(const QString &part, int *value);
    // A date as the user types it and as the program's own files hold it, month first:
    // "m-d-yyyy", "m/d/yy", "m.d.yyyy", or "yyyy-mm-dd". Two-digit years fall in the window.
    // An invalid QDate when the text is no date.
    static QDate parseDate(const QString &text);
    // The program's short date form, "MM/dd/yyyy" (06/14/2026), which parseDate reads back.
    static QString shortDate(const QDate &date);
    // The long date form of printouts and web pages, in English whatever the system's
    // language: "dddd, MMMM d, yyyy" (Sunday, June 14, 2026).
    static QString longDate(const QDate &date);

    void setDDate(const QDate &date) { m_date = date; }
    // A number yymmdd (rounded, halves to even); 0 or less, or no valid date, gives
    // 1 January 1980.
    void setSDate(float yymmdd);
    // MMDDYYYY: month and day from the first four characters, the year from the last four
    // (a year below 100, "  05", in the window). A text shorter than eight characters, or no
    // valid date, leaves the date unchanged.
    void setSDIDate(const QString &text);
    QDate getDate() const { return m_date; }

private:
    QDate m_date = zeroDate();
};
