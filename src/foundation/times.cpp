#include "foundation/times.h"

#include "foundation/VbText.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdint>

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
// two digits each, as getFormatted prints it ("1:2:3" is no time of any form). Minutes and
// hours are whole: setText would round "1.5:30" to 2:30.
const QRegularExpression &typedTimeForm()
{
    static const QString hoursForm
        = QStringLiteral(":[ \\t]*[0-9]{2}[ \\t]*:[ \\t]*[0-9]{2}(?:\\.[0-9]*)?[ \\t]*");
    static const QString wholeForm = QStringLiteral("[ \\t]*[0-9]+[ \\t]*");
    static const QRegularExpression form(
        QStringLiteral("\\A(?:%1|%2(?::%1|%3))\\z").arg(numberPattern(), wholeForm, hoursForm));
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

// The hundredths of v as QString::number(v, 'f', 2) rounds them: to the nearest, an exact
// half up (0.125 is "0.13"), worked out on the exact binary value as that formatter does.
// False for values this does not cover (below 0, -0, from 2^31 on, not a number).
bool roundedHundredths(double v, qint64 *hundredths)
{
    if (!(v >= 0.0) || std::signbit(v) || v >= 2147483648.0)
        return false;
    int exponent = 0;
    const double fraction = std::frexp(v, &exponent); // v = fraction * 2^exponent
    const auto mantissa = std::uint64_t(std::ldexp(fraction, 53)); // exact: 53 bits
    const int shift = 53 - exponent; // v = mantissa / 2^shift; at least 22 here
    if (shift >= 62) { // v * 100 is below a quarter
        *hundredths = 0;
        return true;
    }
    const std::uint64_t scaled = mantissa * 100u; // below 2^60: exact
    const std::uint64_t whole = scaled >> shift;
    const std::uint64_t left = scaled - (whole << shift);
    *hundredths = qint64(whole + (left >= (std::uint64_t(1) << (shift - 1)) ? 1 : 0));
    return true;
}

// The decimal digits of n, at least `width` of them, written backwards to end at `end`;
// returns where they start.
char *digitsEndingAt(char *end, quint64 n, int width)
{
    int written = 0;
    do {
        *--end = char('0' + n % 10);
        n /= 10;
        ++written;
    } while (n > 0 || written < width);
    return end;
}

// What formatTime makes of whole minutes and a seconds part `rest` that rounds to
// `restHundredths`, worked out on whole numbers: every time on every printout and web page
// is formatted, and a text per number costs more than the rest of a line. The same carry,
// hours and forms as formatTime's own steps.
QString timeFromHundredths(bool negative, double minutes, double rest, qint64 restHundredths)
{
    const bool carry
        = (rest < 60.0 && restHundredths == 6000) || (rest < 100.0 && restHundredths == 10000);
    quint64 m = quint64(minutes) + (carry ? 1 : 0);
    const quint64 h = m / 60;
    m -= 60 * h;
    const quint64 s = carry ? 0 : quint64(restHundredths);
    char buffer[64];
    char *const end = buffer + sizeof buffer;
    char *p = digitsEndingAt(end, s % 100, 2);
    *--p = '.';
    if (h > 0 || m > 0) {
        p = digitsEndingAt(p, s / 100, 2);
        *--p = ':';
        if (h > 0) {
            p = digitsEndingAt(p, m, 2);
            *--p = ':';
            p = digitsEndingAt(p, h, 1);
        } else {
            p = digitsEndingAt(p, m, 1);
        }
    } else if (s >= 100) {
        p = digitsEndingAt(p, s / 100, 1); // seconds only; under a second ".45"
    }
    if (negative)
        *--p = '-';
    return QString::fromLatin1(p, end - p);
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

// A time above 0 whose text reads back as no time: under half a hundredth it shows ".00",
// which reads 0.
bool showsAsNoTime(float value)
{
    if (value <= 0.0f || value >= 10000.0f)
        return false;
    times shown;
    shown.setSingle(value);
    times back;
    back.setText(shown.getFormatted());
    return back.getSingle() == 0.0f || back.getSingle() >= 10000.0f;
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
    qint64 restHundredths = 0;
    if (value < 1e12 && roundedHundredths(rest, &restHundredths))
        return timeFromHundredths(m_value < 0, m, rest, restHundredths);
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
    if (whole && times::setText(trimmed) && !showsAsNoTime(m_value))
        return true;
    m_value = before;
    m_refused = true;
    return false;
}

QString times::typedRefusal() const
{
    return QStringLiteral("Illegal time");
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
