/*
 * Counts swimmers by sex for one age group, and turns its two ages into and from the group texts
 * the reports use. incr, the three getters and clear all go through sexIndex, which maps "F", "M"
 * and "N" to slots 0 to 2 of three parallel arrays, and every other text to -1. So an unknown sex
 * is neither counted nor read back. AgeString and setAgeString share one coding: minage 0 with
 * maxage 99, 100, 110 or 120 stands for the named groups, and "&U" for any other maxage.
 */
#include "foundation/AgeGroup.h"

#include "foundation/VbText.h"

// The match is exact and case-sensitive: "f", "F " or "" all give -1.
int AgeGroup::sexIndex(const QString &sex)
{
    if (sex == QLatin1String("F"))
        return 0;
    if (sex == QLatin1String("M"))
        return 1;
    if (sex == QLatin1String("N"))
        return 2;
    return -1;
}

void AgeGroup::incr(const QString &sex, int scratchedEntries, int scratchedDistance)
{
    const int i = sexIndex(sex);
    if (i < 0)
        return;
    // A swimmer adds one to the count and its scratched entry and distance counts to the other two
    // totals of its sex.
    m_count[i] += 1;
    m_events[i] += scratchedEntries;
    m_distance[i] += scratchedDistance;
}

int AgeGroup::getCount(const QString &sex) const
{
    const int i = sexIndex(sex);
    return i < 0 ? 0 : m_count[i];
}

int AgeGroup::getEventCount(const QString &sex) const
{
    const int i = sexIndex(sex);
    return i < 0 ? 0 : m_events[i];
}

int AgeGroup::getDistanceCount(const QString &sex) const
{
    const int i = sexIndex(sex);
    return i < 0 ? 0 : m_distance[i];
}

void AgeGroup::clear()
{
    for (int i = 0; i < 3; ++i)
        m_count[i] = m_events[i] = m_distance[i] = 0;
}

QString AgeGroup::AgeString() const
{
    QString text;
    if (m_minage == 0) {
        // Minage 0 chooses by maxage: the four coded maxima give names, and any other gives "&U",
        // e.g. 0,10 gives Str(10) followed by "&U".
        switch (m_maxage) {
        case 99:
            text = QStringLiteral("Senior");
            break;
        case 120:
            text = QStringLiteral("Open");
            break;
        case 100:
            text = QStringLiteral("Varsity");
            break;
        case 110:
            text = QStringLiteral("JV");
            break;
        default:
            text = Str(m_maxage) + QStringLiteral("&U");
        }
    } else if (m_maxage < 99) {
        text = Str(m_minage) + QLatin1Char('-') + Str(m_maxage);
    } else {
        text = Str(m_minage) + QStringLiteral("/O");
    }
    // Equal ages override every form above. 8,8 gives "8 yr old", and 0,0 gives "0 yr old" rather
    // than "0&U".
    if (m_minage == m_maxage)
        text = QString::number(m_maxage) + QStringLiteral(" yr old");
    return text;
}

QString AgeGroup::SexString(const QString &sex) const
{
    if (sex == QLatin1String("F"))
        return m_maxage <= 18 ? QStringLiteral("Girls") : QStringLiteral("Women");
    if (sex == QLatin1String("M"))
        return m_maxage <= 18 ? QStringLiteral("Boys") : QStringLiteral("Men");
    if (sex == QLatin1String("N"))
        return QStringLiteral("Swimmers");
    return sex;
}

bool AgeGroup::setAgeString(const QString &input)
{
    const QString text = input.toUpper().trimmed();
    bool recognised = false;
    // The number before a mark, e.g. "15/O" gives ValInt("15").
    auto before = [&](const QString &mark) { return ValInt(text.left(text.indexOf(mark))); };
    // The tests are not exclusive: each one that matches sets both ages, so a later match
    // overrides an earlier one. "0,8" sets the ages from the comma test. A text holding both "-"
    // and "," ends with the comma's ages. The text is upper-cased first, so "10&u" and "15/o"
    // match too.
    if (text == QLatin1String("SENIOR")) {
        recognised = true;
        m_minage = 0;
        m_maxage = 99;
    }
    if (text == QLatin1String("VARSITY")) {
        recognised = true;
        m_minage = 0;
        m_maxage = 100;
    }
    if (text == QLatin1String("OPEN")) {
        recognised = true;
        m_minage = 0;
        m_maxage = 120;
    }
    if (text == QLatin1String("JV")) {
        recognised = true;
        m_minage = 0;
        m_maxage = 110;
    }
    if (text.contains(QLatin1String("/O"))) {
        recognised = true;
        m_minage = before(QStringLiteral("/O"));
        m_maxage = 99;
    }
    if (text.contains(QLatin1String("YR OLD"))) {
        recognised = true;
        m_minage = ValInt(text);
        m_maxage = m_minage;
    }
    if (text.contains(QLatin1String("/U"))) {
        recognised = true;
        m_maxage = before(QStringLiteral("/U"));
        m_minage = 0;
    }
    if (text.contains(QLatin1String("&U"))) {
        recognised = true;
        m_maxage = before(QStringLiteral("&U"));
        m_minage = 0;
    }
    // Any dash makes the text recognised, whatever ValInt makes of the parts on either side.
    if (text.contains(QLatin1Char('-'))) {
        recognised = true;
        const qsizetype dash = text.indexOf(QLatin1Char('-'));
        m_minage = ValInt(text.left(dash));
        m_maxage = ValInt(text.mid(dash + 1));
    }
    if (text.contains(QLatin1Char(','))) {
        recognised = true;
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        m_minage = ValInt(text.left(comma).trimmed());
        m_maxage = ValInt(text.mid(comma + 1).trimmed());
    }
    return recognised;
}
