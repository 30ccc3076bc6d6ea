#include "print/Labels.h"

#include "foundation/VbText.h"
#include "platform/printer/Printers.h"

namespace {
const QString kSection = QStringLiteral("Labels");
constexpr int kTractorBin = 8;
constexpr int kRowsPerSheet = 10;
constexpr int kPortrait = 1;

int inchesToTwips(double inches)
{
    return roundHalfEven(inches * 1440.0);
}
} // namespace

Labels::Labels()
{
    PrinterSurface *current = Printers::current();
    m_previous = current;
    m_choice = PrinterChoice::read(m_settings, kSection, *current);
    m_xOffset = m_settings.getXoff();
    m_yOffset = m_settings.getYoff();
    const QString printerFont = current->font().name;
    m_font = FontText::readLabelFont(m_settings.getProfile(kSection, QStringLiteral("Font"),
                                         printerFont + QStringLiteral(",0,0")),
        printerFont);

    PrinterSurface *named = m_choice.findInstalled();
    m_labelPrinter = named ? named : current;

    m_sheetMode = false;
    if (m_labelPrinter->deviceName() != current->deviceName())
        Printers::setCurrent(m_labelPrinter);
    PrinterSurface &p = *Printers::current();
    // Label stock is laid out upright, whatever a report before turned the printer to.
    p.setOrientation(kPortrait);
    const int binBefore = p.paperBin();
    if (p.setPaperBin(kTractorBin)) {
        m_binPrinter = &p;
        m_binBefore = binBefore;
    } else {
        m_sheetMode = true;
    }
    putFontOn(p, m_font);
    m_top = inchesToTwips(double(m_yOffset) + 0.55);
    p.setCurrentY(m_top);
    m_nextY = m_top;
    m_firstColumnNext = true;
    m_columns = m_settings.getLabelColumns() == 2 ? 2 : 3;
    m_nextColumn = 1;
    m_rowCount = 0;
}

Labels::~Labels()
{
    giveBackBin();
    giveBackPrinter();
}

void Labels::takeTractor()
{
    if (m_binPrinter)
        m_binPrinter->setPaperBin(kTractorBin);
}

void Labels::giveBackBin()
{
    if (m_binPrinter)
        m_binPrinter->setPaperBin(m_binBefore);
}

void Labels::takePrinter()
{
    PrinterSurface *current = Printers::current();
    if (current == m_labelPrinter)
        return;
    // The page printer had the program in between; take the labels' printer back.
    m_previous = current;
    Printers::setCurrent(m_labelPrinter);
}

void Labels::giveBackPrinter()
{
    if (m_previous && m_previous != m_labelPrinter && Printers::current() == m_labelPrinter)
        Printers::setCurrent(m_previous);
}

int Labels::labelX()
{
    if (m_columns == 2) {
        if (m_firstColumnNext) {
            m_labelX = inchesToTwips(double(m_xOffset) + 0.25);
            m_firstColumnNext = false;
        } else {
            m_labelX = inchesToTwips(double(m_xOffset) + 4.25);
            m_firstColumnNext = true;
            ++m_rowCount;
        }
        return m_labelX;
    }
    static constexpr double kColumnInches[] = { 0.25, 3.0, 5.75 };
    m_labelX = inchesToTwips(double(m_xOffset) + kColumnInches[m_nextColumn - 1]);
    if (++m_nextColumn > 3) {
        m_nextColumn = 1;
        ++m_rowCount;
    }
    return m_labelX;
}

PrinterSurface &Labels::takePage()
{
    takePrinter();
    takeTractor();
    PrinterSurface &p = *Printers::current();
    // An endDoc in between (this object's, or a report's on the same printer) gave the printer
    // back as set up; the label's own page settings go on again.
    p.setOrientation(kPortrait);
    putFontOn(p, m_font);
    return p;
}

void Labels::startSheet(PrinterSurface &p)
{
    p.newPage();
    m_nextY = m_top;
    m_rowCount = 0;
    m_firstColumnNext = true;
    m_nextColumn = 1;
}

void Labels::printLabel(const QStringList &lines)
{
    PrinterSurface &p = takePage();
    if (!m_sheetMode) {
        for (const QString &line : lines)
            p.print(line, true);
        p.newPage();
        return;
    }
    // A label that would run off the bottom of the page goes to the top of the next sheet;
    // on the first row of a sheet it is printed all the same, as no sheet holds more of it.
    const double lineHeight = p.textHeight(QStringLiteral("X"));
    const double bottom = m_nextY + lineHeight * double(lines.size());
    if (m_rowCount > 0 && bottom > p.pageHeight())
        startSheet(p);
    // The place reached, also when an endDoc in between has put the printer back to 0, 0.
    p.setCurrentY(m_nextY);
    const int x = labelX();
    for (const QString &line : lines) {
        p.setCurrentX(x);
        p.print(line, false);
        p.setCurrentY(p.currentY() + p.textHeight(QStringLiteral("X")));
    }
    if (m_rowCount >= kRowsPerSheet) {
        startSheet(p);
    } else {
        m_nextY = double(m_rowCount) * 1440.0 + m_top;
    }
    p.setCurrentY(m_nextY);
}

void Labels::endDoc()
{
    takePrinter();
    Printers::current()->endDoc();
    giveBackBin();
    giveBackPrinter();
}

void Labels::setLabelFont(const FontDescription &font)
{
    m_font = font;
    m_settings.putProfile(kSection, QStringLiteral("Font"), FontText::format(font));
}

void Labels::setLabelPrinter(PrinterSurface *printer)
{
    if (!printer)
        return;
    m_labelPrinter = printer;
    m_choice = { printer->deviceName(), printer->driverName(), printer->port() };
    PrinterChoice::write(m_settings, kSection, *printer);
}

void Labels::saveProfile()
{
    PrinterChoice::write(m_settings, kSection, *m_labelPrinter);
    m_settings.putProfile(kSection, QStringLiteral("Font"), FontText::format(m_font));
}
