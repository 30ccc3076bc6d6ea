#include "foundation/times.h"

#include "foundation/VbText.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// One number as Val reads it, standing alone: blanks around it, a sign, digits with at most one
// point and at least one digit.
const QString &numberPattern()
{
    static const QString pattern
        = QStringLiteral("[ \\t]*[+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)[ \\t]*");
    return pattern;
}

const QRegularExpression &wholeNumberForm()
{
    static const QRegularExpression form(QStringLiteral("\\A%1\\z").arg(numberPattern()));
    return form;
}

// A packed number, "m:ss.hh", or "h:mm:ss.hh" with the minutes of the hour and the seconds in
// two digits each, as getFormatted prints it ("1:2:3" is no time of any form).
const QRegularExpression &typedTimeForm()
{
    static const QString hoursForm
        = QStringLiteral(":[ \\t]*[0-9]{2}[ \\t]*:[ \\t]*[0-9]{2}(?:\\.[0-9]*)?[ \\t]*");
    static const QRegularExpression form(
        QStringLiteral("\\A%1(?::%1|%2)?\\z").arg(numberPattern(), hoursForm));
    return form;
}

bool isCodeWord(const QString &trimmed)
{
    const QString upper = trimmed.toUpper();
    return upper.startsWith(QLatin1Char('S')) || upper == QLatin1String("NS")
        || upper == QLatin1String("N.S.") || upper == QLatin1String("NT")
        || upper == QLatin1String("N.T.") || upper == QLatin1String("DQ")
        || upper == QLatin1String("D.Q.");
}

// "00.00": at least two digits before the point.
QString twoDecimalsTwoDigits(double v)
{
    QString text = QString::number(v, 'f', 2);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point == 1)
        text.prepend(QLatin1Char('0'));
    return text;
}

QString padLeft(const QString &text, int width)
{
    return text.size() < width ? QString(width - text.size(), QLatin1Char(' ')) + text : text;
}

// Seconds above 59.99 refuse a time; the tolerance keeps "159.99" (whose seconds part comes
// out as 59.9900000001 in binary) from being refused.
bool secondsTooLarge(double seconds)
{
    return seconds - 59.99 > 1e-7;
}

} // namespace

QString times::pointsText(double v)
{
    QString text = QString::number(v, 'f', 2);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text;
}

void times::setDQ(bool dq)
{
    m_dq = dq;
}

void times::setSingle(float value)
{
    m_value = value;
}

float times::getSingle() const
{
    return m_value;
}

QString times::formatTime()
{
    if (m_dq)
        m_value = 20000.0f;
    // Infinity or NaN (a file's time field of dozens of digits, a damaged table) has no time to
    // show; it is no time like every value from 10000 on.
    if (m_value == 0.0f || m_value == 10000.0f || !std::isfinite(m_value))
        return QStringLiteral("NT");
    if (m_value == 20000.0f)
        return QStringLiteral("DQ");
    if (m_value == 30000.0f)
        return QStringLiteral("SCR");

    // Whole minutes and hours in double: a value far past any real time (read from a file,
    // say) must not overflow an integer.
    // A negative value (the difference of two times) reads as the time of its size with a minus.
    const QLatin1String sign(m_value < 0 ? "-" : "");
    const double value = std::fabs(double(m_value));
    double m = std::trunc(value / 100.0);
    // A seconds part a hair below the minute (59.9951, thousandths from a console) rounds to
    // 60.00 at two decimals; it belongs to the next minute, never "1:60.00". So does a packed
    // value a hair below a whole hundred (199.99994 is 2:00.00, never "1:100.00"). A stored
    // seconds part of 60 or more (a refused "1:75") is shown as it stands.
    const double rest = value - m * 100.0;
    const QString restText = QString::number(rest, 'f', 2);
    const bool carry = (rest < 60.0 && restText == QLatin1String("60.00"))
        || (rest < 100.0 && restText == QLatin1String("100.00"));
    if (carry)
        m += 1;
    const double h = std::trunc(m / 60.0);
    if (h > 0)
        m -= 60 * h;
    // Past about 1e15 the double loses the hundredths and the rest can come out below zero.
    const double s = carry ? 0.0 : std::max(0.0, value - (60 * h + m) * 100.0);
    if (h > 0)
        return sign + QString::number(h, 'f', 0) + QLatin1Char(':')
            + QString::number(m, 'f', 0).rightJustified(2, QLatin1Char('0')) + QLatin1Char(':')
            + twoDecimalsTwoDigits(s);
    if (m > 0)
        return sign + QString::number(m, 'f', 0) + QLatin1Char(':') + twoDecimalsTwoDigits(s);
    return sign + pointsText(s);
}

QString times::getFormatted()
{
    return formatTime();
}

QString times::getMinFormatted()
{
    const QString text = formatTime();
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    return point >= 0 ? text.left(point) : text;
}

QString times::getWFormatted(int width)
{
    const QString text = formatTime();
    if (text == QLatin1String("NT"))
        return text;
    return padLeft(text, width);
}

QString times::getWMinFormatted(int width)
{
    return padLeft(times::getMinFormatted(), width);
}

// Texts with ":" take the minutes (rounded, halves to even) before the first ":" and the
// seconds after it; seconds above 59.99 refuse the text but the value is stored all the same.
// A second ":" makes it "h:mm:ss.hh", hours before the first and minutes between the two.
// A minus sign on any part refuses the text the same way (a time is never below zero), and so
// does a time of 100 minutes or more: from 10000 on a value reads as no time, DQ or scratched.
// Texts without ":" are a packed number; a seconds part above 59.99 refuses it and stores
// 10000. A number too large for the float (dozens of digits) refuses the text either way and
// stores 10000. Code words then replace the value and never refuse: a first letter "S" (S, SCR,
// Scratch, Slow), "NS"/"N.S." scratch, "NT"/"N.T." no time, "DQ"/"D.Q." disqualified. The
// empty text is accepted as 0.
bool times::setText(const QString &input)
{
    const QString text = input.trimmed();
    m_refused = false;

    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        double minutes = roundHalfEven(Val(text.left(colon)));
        double seconds = Val(text.mid(colon + 1));
        // "h:mm:ss.hh", the form printed from 60 minutes on, reads back as printed: the first
        // number is hours, the second the minutes of the hour (above 59 refuses the text).
        const qsizetype second = text.indexOf(QLatin1Char(':'), colon + 1);
        if (second >= 0) {
            const double minuteOfHour = roundHalfEven(Val(text.mid(colon + 1, second - colon - 1)));
            if (minuteOfHour > 59 || minuteOfHour < 0)
                m_refused = true;
            minutes = minutes * 60.0 + minuteOfHour;
            seconds = Val(text.mid(second + 1));
        }
        m_value = float(minutes * 100.0 + seconds);
        if (secondsTooLarge(seconds) || seconds < 0 || minutes < 0 || m_value >= 10000.0f)
            m_refused = true;
        if (!std::isfinite(m_value)) {
            m_refused = true;
            m_value = 10000.0f;
        }
    } else {
        const double n = Val(text);
        const double seconds = n - 100.0 * std::trunc(n / 100.0);
        if (secondsTooLarge(seconds) || n < 0 || n >= 10000.0 || !std::isfinite(float(n))) {
            m_refused = true;
            m_value = 10000.0f;
        } else {
            m_value = float(n);
        }
    }

    const QString upper = text.toUpper();
    if (upper.startsWith(QLatin1Char('S')))
        m_value = 30000.0f;
    if (upper == QLatin1String("NS") || upper == QLatin1String("N.S."))
        m_value = 30000.0f;
    if (upper == QLatin1String("NT") || upper == QLatin1String("N.T."))
        m_value = 10000.0f;
    if (upper == QLatin1String("DQ") || upper == QLatin1String("D.Q."))
        m_value = 20000.0f;

    return !m_refused;
}

bool times::setTypedText(const QString &text)
{
    const QString trimmed = text.trimmed();
    const float before = m_value;
    const bool whole
        = trimmed.isEmpty() || isCodeWord(trimmed) || typedTimeForm().match(trimmed).hasMatch();
    if (whole && times::setText(trimmed))
        return true;
    m_value = before;
    m_refused = true;
    return false;
}

bool times::isWholeNumber(const QString &text)
{
    return wholeNumberForm().match(text).hasMatch();
}

float times::getSeconds(float packed) const
{
    const double t = packed;
    const double minutes = std::trunc(t / 100.0);
    return float(minutes * 60.0 + (t - minutes * 100.0));
}

// A sum of float seconds lands a hair below a whole minute (12.24 + 1:47.76 gives
// 119.99999); split as it stands it would read "1:60.00". A rest that shows as 60.00 at two
// decimals is carried into the minutes instead, never leaving a negative rest behind.
float times::getMinutes(float seconds) const
{
    // Negative seconds give the negative of the packed form of their size, so getSeconds
    // turns the result back into the same seconds.
    const double s = std::fabs(double(seconds));
    double minutes = std::floor(s / 60.0);
    double rest = s - minutes * 60.0;
    if (rest >= 59.995) {
        minutes += 1;
        rest = std::max(0.0, rest - 60.0);
    }
    const double packed = minutes * 100.0 + rest;
    return float(seconds < 0 ? -packed : packed);
}

void times::setSeconds(float seconds)
{
    m_value = times::getMinutes(seconds);
}

void times::addSingle(float packed)
{
    if (packed == 10000.0f)
        packed = 0.0f;
    const double total = double(times::getSeconds(m_value)) + double(times::getSeconds(packed));
    m_value = times::getMinutes(float(total));
}
