#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// A font as the printer surface holds it: a name as the user and the settings know it
// ("Arial", "Times New Roman", ...), a size in points, and the styles.
struct PrinterFont
{
    QString name = QStringLiteral("Arial");
    double size = 10.0; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const PrinterFont &) const = default;
};

namespace PrinterFonts {

// The font every printer starts with, and the one a font name that cannot be used falls
// back to.
QString defaultName();

// The names a printer offers: the Windows names printouts and old settings files use, then
// the families installed on this machine. Sorted, without duplicates (case ignored).
QStringList availableNames();

// The installed family that draws a font name: "Arial" and "MS Sans Serif" -> Liberation
// Sans, "Times New Roman" -> Liberation Serif, "Courier New" -> Liberation Mono (metric
// compatible, installed by the set-up script); any other name is passed through.
QString familyFor(const QString &name);

// The QFont that measures and draws a printer font. Its pixel size is the font size in
// twips (20 to the point), so metrics taken from it are twips whatever the device, and a
// painter working in twips draws it at its true size. Hinting is off so that measuring
// here and drawing into a PDF or onto a printer agree.
QFont resolve(const PrinterFont &font);

} // namespace PrinterFonts
