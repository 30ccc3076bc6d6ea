/*
 * Prints one buffered run of a line. lPrint puts the run's font and styles on the wrapper, then
 * places X at the run's tab, counted in widths of "9", plus the column offset before printing.
 * setString stores the text and measures the run's height.
 */
#include "print/PrintChars.h"

#include "foundation/VbText.h"
#include "print/clsPrinters.h"

float PrintChars::setString(clsPrinters &printer, const QString &text)
{
    m_text = text;
    // Measures "W" whatever the text holds. At 1440 twips to the inch, a 240-twip height gives
    // about 0.1667.
    return float(printer.textHeight(QStringLiteral("W"))) / 1440.0f;
}

void PrintChars::lPrint(clsPrinters &printer, float offset) const
{
    switch (m_kind) {
    case Page:
        printer.setPageFont();
        break;
    case Subhead:
        printer.setSubHeadFont();
        break;
    case Header:
        printer.setHeaderFont();
        break;
    default:
        break;
    }
    if (m_underline)
        printer.setUnderline();
    if (m_italic)
        printer.setItalic();
    if (m_bold)
        printer.setBold();
    // Measured after the run's font is set, so the tab follows that font. Tab 3 with a 120-twip
    // "9" and offset 0.5 gives 360 + 720 = 1080 twips from the margin.
    const double x
        = double(printer.textWidth(QStringLiteral("9"))) * m_tab + double(offset) * 1440.0;
    printer.setX(roundHalfEven(x));
    printer.lPrint(m_text);
}
