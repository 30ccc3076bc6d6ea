#include "foundation/DTimes.h"

#include "foundation/VbText.h"
#include "foundation/stroke.h"

#include <cmath>

bool DTimes::isDiving() const
{
    return m_strokeKey == stroke().getDiving();
}

QString DTimes::getFormatted()
{
    const QString text = times::getFormatted();
    if (!isDiving() || text == QLatin1String("NT") || text == QLatin1String("DQ")
        || text == QLatin1String("SCR"))
        return text;
    return pointsText(getSingle());
}

bool DTimes::setText(const QString &text)
{
    if (!isDiving())
        return times::setText(text);
    const float points = float(Val(text));
    // A number too large for the float (dozens of digits) is refused as a time is.
    if (!std::isfinite(points)) {
        setSingle(NT());
        return false;
    }
    setSingle(points);
    return true;
}

bool DTimes::setTypedText(const QString &text)
{
    if (!isDiving())
        return times::setTypedText(text);
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty() && !isWholeNumber(trimmed))
        return false;
    const float before = getSingle();
    if (DTimes::setText(trimmed))
        return true;
    setSingle(before);
    return false;
}
