#pragma once

#include <QString>

class PrinterSurface;

// A printout font as the settings keep it: name, size in points, bold, italic.
struct FontDescription
{
    QString name = QStringLiteral("Arial");
    double size = 10.0; // points; page fonts keep four decimals, label fonts whole points
    bool bold = false;
    bool italic = false;

    bool operator==(const FontDescription &) const = default;
};

// Puts the font's name, size, bold and italic on the printer; underline stays as it is.
void putFontOn(PrinterSurface &printer, const FontDescription &font);

namespace FontText {

// Cuts the first comma-separated field off `text` and returns it. With no comma left the
// whole text is returned and `text` is left as it was, so every further call reads the same
// rest again (what makes "Arial,12" read as bold and italic).
QString nextField(QString &text);

// The stored form: name trimmed, size in the number form, "True"/"False" twice:
// "Arial, 10,True,False".
QString format(const FontDescription &font);

// Reads a page font (header, subhead, page). A blank name takes `printerFontName`; a size of
// 0 or less, or no number, gives 10. A flag reads "True"/"False" (case ignored) or a number
// (non-zero is true); any other flag text makes the font "Arial" at 10 points, keeping a flag
// read before it.
FontDescription readPageFont(const QString &text, const QString &printerFontName);

// Reads the label font: as a page font, but the size is rounded to whole points and a flag
// that is neither "True" nor a non-zero number is simply false.
FontDescription readLabelFont(const QString &text, const QString &printerFontName);

} // namespace FontText
