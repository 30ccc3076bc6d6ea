#include "foundation/DTimes.h"

#include "foundation/VbText.h"
#include "foundation/stroke.h"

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
    // "####.00": points with two decimals and no zero before the point.
    QString points = QString::number(double(getSingle()), 'f', 2);
    if (points.startsWith(QLatin1String("0.")))
        points.remove(0, 1);
    else if (points.startsWith(QLatin1String("-0.")))
        points.remove(1, 1);
    return points;
}

bool DTimes::setText(const QString &text)
{
    if (!isDiving())
        return times::setText(text);
    setSingle(float(Val(text)));
    return true;
}
