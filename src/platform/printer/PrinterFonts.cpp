/*
 * Maps the font names that printouts and settings use onto installed families, and builds the
 * QFont they are measured and drawn with. availableNames adds installed families to four fixed
 * names, and resolve uses familyFor.
 */
#include "platform/printer/PrinterFonts.h"

#include <QFontDatabase>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace PrinterFonts {

QString defaultName()
{
    return QStringLiteral("Arial");
}

QStringList availableNames()
{
    QStringList names { QStringLiteral("Arial"), QStringLiteral("Courier New"),
        QStringLiteral("MS Sans Serif"), QStringLiteral("Times New Roman") };
    // Names are compared in lower case, so an installed "arial" does not repeat the fixed "Arial".
    QSet<QString> seen;
    for (const QString &n : names)
        seen.insert(n.toLower());
    for (const QString &family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family))
            continue;
        if (!seen.contains(family.toLower())) {
            seen.insert(family.toLower());
            names << family;
        }
    }
    std::sort(names.begin(), names.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QString familyFor(const QString &name)
{
    const QString key = name.trimmed().toLower();
    if (key == QLatin1String("arial") || key == QLatin1String("ms sans serif"))
        return QStringLiteral("Liberation Sans");
    if (key == QLatin1String("times new roman"))
        return QStringLiteral("Liberation Serif");
    if (key == QLatin1String("courier new"))
        return QStringLiteral("Liberation Mono");
    // Any other name passes through trimmed, so " Verdana " becomes "Verdana".
    return name.trimmed();
}

QFont resolve(const PrinterFont &font)
{
    QFont f(familyFor(font.name));
    // A size of zero or below falls back to 10 points.
    const double size = font.size > 0 ? font.size : 10.0;
    // Points times 20 give twips: 10.5 pt gives 210. A tiny size such as 0.01 pt rounds to 0 and
    // is raised to 1.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(size * 20.0))));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    f.setKerning(true);
    return f;
}

} // namespace PrinterFonts
