/*
 * Cuts and cleans UTF-16 text so that no character outside the basic plane is split or left as one
 * half: each function works on a copy, unit by unit, looking at surrogate pairs or control
 * characters.
 */
#include "platform/text/Characters.h"

namespace Characters {

QString left(const QString &text, qsizetype units)
{
    if (units <= 0)
        return {};
    if (units >= text.size())
        return text;
    // For "a😀" and units 2, unit 1 is the high half and unit 2 the low half, so the cut moves to 1
    // and gives "a".
    const bool splitsPair = text.at(units - 1).isHighSurrogate() && text.at(units).isLowSurrogate();
    return text.left(splitsPair ? units - 1 : units);
}

QString wellFormed(const QString &text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        // A whole pair: its low half is skipped so it is not replaced as a lone surrogate.
        if (c.isHighSurrogate() && i + 1 < out.size() && out.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

QString blankControls(const QString &text, bool keepLineEnds)
{
    QString out = text;
    for (QChar &c : out) {
        if (c.category() == QChar::Other_Control && !(keepLineEnds && c == QLatin1Char('\n')))
            c = QLatin1Char(' ');
    }
    return out;
}

} // namespace Characters
