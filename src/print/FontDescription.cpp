/*
 * Reads and writes the settings' font text "name,size,bold,italic" and puts a read font on the
 * printer. The readers cut fields one by one off a shared rest with nextField. They differ only in
 * how the size is rounded and in what an unreadable flag does.
 */
#include "print/FontDescription.h"

#include "foundation/VbText.h"
#include "platform/printer/PrinterSurface.h"

#include <cmath>
#include <optional>

namespace {

std::optional<bool> pageFlag(const QString &field)
{
    const QString t = field.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    double number = 0;
    if (strictNumber(t, &number))
        return number != 0;
    return std::nullopt;
}

bool labelFlag(const QString &field)
{
    return pageFlag(field).value_or(false);
}

double sizeOf(const QString &field)
{
    const double size = Val(field);
    // A size of zero or below becomes the default of 10 points.
    return size > 0 ? size : 10.0;
}

// The first field; blank gives the printer's font name.
QString nameField(QString &rest, const QString &printerFontName)
{
    const QString name = FontText::nextField(rest).trimmed();
    return name.isEmpty() ? printerFontName : name;
}

QString flagText(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

void putFontOn(PrinterSurface &printer, const FontDescription &font)
{
    // Starts from the printer's own font so that properties not set here, underline among them,
    // stay.
    PrinterFont f = printer.font();
    f.name = font.name;
    f.size = font.size;
    f.bold = font.bold;
    f.italic = font.italic;
    printer.setFont(f);
}

namespace FontText {

QString nextField(QString &text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    // Without a comma the text is left as it is, so the next call returns the same field again.
    if (comma < 0)
        return text;
    const QString field = text.left(comma);
    text.remove(0, comma + 1);
    return field;
}

QString format(const FontDescription &font)
{
    return font.name.trimmed() + QLatin1Char(',') + Str(font.size) + QLatin1Char(',')
        + flagText(font.bold) + QLatin1Char(',') + flagText(font.italic);
}

FontDescription readPageFont(const QString &text, const QString &printerFontName)
{
    QString rest = text;
    FontDescription font;
    font.name = nameField(rest, printerFontName);
    // Sizes are kept to four decimals, as the settings have always stored them.
    font.size = std::round(sizeOf(nextField(rest)) * 10000.0) / 10000.0;
    // With "Arial,12" the rest is "12" after the name, so size, bold and italic all read "12": 12
    // points, bold and italic.
    const auto bold = pageFlag(nextField(rest));
    if (bold) {
        font.bold = *bold;
        // Italic reads all that is left, so "Arial,10,True,False,x" gives italic the text
        // "False,x", which is no flag.
        const auto italic = pageFlag(rest);
        if (italic) {
            font.italic = *italic;
            return font;
        }
    }
    // Reached when a flag does not parse; a bold already read keeps its value.
    font.name = QStringLiteral("Arial");
    font.size = 10.0;
    return font;
}

FontDescription readLabelFont(const QString &text, const QString &printerFontName)
{
    QString rest = text;
    FontDescription font;
    font.name = nameField(rest, printerFontName);
    const int size = roundHalfEven(Val(nextField(rest)));
    font.size = size > 0 ? size : 10;
    font.bold = labelFlag(nextField(rest));
    font.italic = labelFlag(rest);
    return font;
}

} // namespace FontText
