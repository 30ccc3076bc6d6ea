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

QString DTimes::formatted(float value, int strokeKey)
{
    DTimes shown;
    shown.setStrokeKey(strokeKey);
    shown.setSingle(value);
    return shown.getFormatted();
}

float DTimes::fromField(const QString &text, int strokeKey)
{
    DTimes read;
    read.setStrokeKey(strokeKey);
    const QString trimmed = text.trimmed();
    // A diver's "281.35" is no time of 2:81.35, which a time reads as no time. Earlier versions
    // wrote the points in the form of a time ("2:45.50", "2:81.35"), whose packed value they are.
    if (read.isDiving() && !trimmed.isEmpty()
        && (trimmed.at(0).isLetter() || trimmed.contains(QLatin1Char(':'))))
        read.times::setText(text);
    else
        read.setText(text);
    return read.getSingle();
}

bool DTimes::readTyped(const QString &text, int strokeKey, float *value, QString *refusal)
{
    DTimes typed;
    typed.setStrokeKey(strokeKey);
    if (!typed.setTypedText(text)) {
        *refusal = typed.typedRefusal();
        return false;
    }
    *value = typed.getSingle();
    return true;
}

bool DTimes::readTypedStandard(const QString &text, int strokeKey, float *value, QString *refusal)
{
    const float noTime = times().NT();
    float typed = 0;
    if (!readTyped(text, strokeKey, &typed, refusal))
        return false;
    if (typed > noTime) {
        *refusal = times().typedRefusal(); // a diving score never reads as DQ or SCR
        return false;
    }
    *value = typed == noTime ? 0.0f : typed;
    return true;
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
    // "NT" is what a diving cell without a score shows; it reads back as no score.
    const QString upper = trimmed.toUpper();
    if (upper == QLatin1String("NT") || upper == QLatin1String("N.T.")) {
        setSingle(NT());
        return true;
    }
    if (!trimmed.isEmpty() && !isWholeNumber(trimmed))
        return false;
    const double typed = Val(trimmed);
    const double points = std::round(typed * 100.0) / 100.0;
    if (!(typed >= 0.0) || points >= 10000.0 || (typed > 0.0 && points == 0.0))
        return false;
    setSingle(points == 0.0 ? 0.0f : float(points)); // "-0" is no score, not a minus zero
    return true;
}

QString DTimes::typedRefusal() const
{
    if (!isDiving())
        return times::typedRefusal();
    return QStringLiteral("A diving score is a number of points from 0 to 9999.99");
}
