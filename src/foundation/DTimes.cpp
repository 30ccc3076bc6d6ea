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
    return pointsText(getSingle());
}

bool DTimes::setText(const QString &text)
{
    if (!isDiving())
        return times::setText(text);
    setSingle(float(Val(text)));
    return true;
}
