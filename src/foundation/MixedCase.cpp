/*
 * Puts all-capitals names into mixed case: the whole name is lowered, the first letter raised, and
 * last names also get a letter raised after set prefixes and marks, through a 1-based helper.
 */
#include "foundation/MixedCase.h"

namespace {

bool allCapitals(const QString &text)
{
    // Text with no letters equals its own upper case, so it counts as capitals and passes through
    // lowering unchanged.
    return text == text.toUpper();
}

// Capitalises 1-based position p, but only when p is before the last character.
void capitalise(QString &name, qsizetype p)
{
    if (p >= 1 && p < name.size())
        name[p - 1] = name[p - 1].toUpper();
}

} // namespace

QString MixedCase::FirstName(const QString &name)
{
    return LeadCap(name);
}

QString MixedCase::LeadCap(const QString &text)
{
    if (!allCapitals(text) || text.size() <= 1)
        return text;
    QString result = text.toLower();
    result[0] = result[0].toUpper();
    return result;
}

QString MixedCase::LastName(const QString &name)
{
    if (!allCapitals(name) || name.isEmpty())
        return name;
    QString result = name.toLower();
    result[0] = result[0].toUpper();
    const qsizetype length = result.size();
    if (length > 1 && result.startsWith(QLatin1String("Mc")))
        capitalise(result, 3);
    if (length > 2 && result.startsWith(QLatin1String("Mac")))
        capitalise(result, 4);
    const qsizetype hyphen = result.indexOf(QLatin1Char('-'));
    if (hyphen >= 0)
        capitalise(result, hyphen + 2);
    const qsizetype apostrophe = result.indexOf(QLatin1Char('\''));
    if (apostrophe >= 0)
        capitalise(result, apostrophe + 2);
    // Example: "VAN DYKE" is "Van dyke" at this point. The blank at index 3 gives 4, and position
    // 5 raises "d" to give "Van Dyke". With no blank, position 1 is the first letter, which is
    // already a capital.
    const qsizetype blank = result.indexOf(QLatin1Char(' ')) + 1; // 1-based, 0 when none
    if (blank + 1 < length)
        capitalise(result, blank + 1);
    return result;
}
