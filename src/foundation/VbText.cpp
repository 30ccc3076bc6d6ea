#include "foundation/VbText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// Formats with the given significant digits, then puts the result in the leading-blank form.
QString formatSignificant(double value, int digits)
{
    if (std::isnan(value))
        return QStringLiteral(" NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral(" Inf") : QStringLiteral("-Inf");
    if (value == 0)
        return QStringLiteral(" 0");

    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*G", digits, value);
    QString text = QString::fromLatin1(buf);
    // Below 1E-04 the exponent form would come back through Val (which takes no exponent) as
    // its mantissa, "1E-05" as 1; write such a number in full decimals instead.
    if (text.contains(QLatin1String("E-"))) {
        const int exponent = int(std::floor(std::log10(std::fabs(std::strtod(buf, nullptr)))));
        text = QString::number(value, 'f', digits - 1 - exponent);
    }

    // From 1E+digits up the exponent form would come back through Val as its mantissa too
    // ("1E+07" as 1): write the rounded digits followed by the zeros the exponent stands for.
    // The number is whole there, so no point is left.
    const qsizetype e = text.indexOf(QLatin1String("E+"));
    if (e >= 0) {
        const int shift = text.mid(e + 2).toInt();
        QString mantissa = text.left(e);
        QString whole = mantissa.section(QLatin1Char('.'), 0, 0);
        QString fraction = mantissa.section(QLatin1Char('.'), 1);
        fraction = fraction.leftJustified(shift, QLatin1Char('0'), true);
        text = whole + fraction;
    }

    // Tidy the mantissa (no trailing zeros after a point, no zero before the point).
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    bool negative = false;
    if (text.startsWith(QLatin1Char('-'))) {
        negative = true;
        text.remove(0, 1);
    }
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    return (negative ? QLatin1String("-") : QLatin1String(" ")) + text;
}

} // namespace

QString Str(int value)
{
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

QString Str(qint64 value)
{
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

QString Str(float value)
{
    return formatSignificant(double(value), 7);
}

QString Str(double value)
{
    return formatSignificant(value, 15);
}

double Val(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    QByteArray number;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        number.append(char(text[i].unicode()));
        ++i;
    }
    bool point = false;
    bool digits = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            number.append(char(c.unicode()));
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            number.append('.');
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (ok)
        return value;
    // The text is a well-formed number, so only its range failed (toDouble then gives 0): a
    // digit other than 0 before the point means too large, else too small.
    const qsizetype dot = number.indexOf('.');
    const QByteArray whole = dot < 0 ? number : number.left(dot);
    for (const char c : whole) {
        if (c >= '1' && c <= '9')
            return number.startsWith('-') ? -std::numeric_limits<double>::infinity()
                                          : std::numeric_limits<double>::infinity();
    }
    return 0;
}

int roundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    // nearbyint follows the current rounding mode, which is round-to-nearest-even by default.
    const double r = std::nearbyint(value);
    if (r >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(r);
}

int ValInt(const QString &text)
{
    return roundHalfEven(Val(text));
}

bool strictNumber(const QString &text, double *result)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    for (const QChar c : t) {
        // toDouble also takes "inf", "nan" and hex forms; none of them is a settings number.
        if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+')
                || c == QLatin1Char('e') || c == QLatin1Char('E')))
            return false;
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return false;
    *result = v;
    return true;
}
