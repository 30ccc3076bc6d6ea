/*
 * Gives the reports their printing calls on top of the current printer. readSettings chooses the
 * page printer, margin and fonts from section "Printer". Each drawing call first runs
 * startDocumentIfNew, and the text calls then take a pending page break just before text lands.
 * testPage and newPage only set that pending flag. Positions convert between the wrapper's
 * margin-relative twips and the printer's by adding or taking away m_leftMargin, with halves
 * rounded to even.
 */
#include "print/clsPrinters.h"

#include "foundation/VbText.h"
#include "platform/printer/Printers.h"
#include "platform/prompts/Forms.h"

#include <cmath>

namespace {
const QString kSection = QStringLiteral("Printer");

// Twips are rounded as the printers of old did: halves to even.
int twips(double value)
{
    // For example, 1080.5 becomes 1080 and 1081.5 becomes 1082.
    return roundHalfEven(value);
}
} // namespace

clsPrinters::clsPrinters(Forms *forms)
    : m_forms(forms)
{
    // May change the current printer, so the page state is set only after it.
    readSettings();
    m_pageNum = 1;
    m_pending = false;
}

void clsPrinters::readSettings()
{
    m_settings = SetupData();
    PrinterSurface *current = Printers::current();
    // The current printer is the fallback, so a section without keys names the printer already
    // current.
    m_choice = PrinterChoice::read(m_settings, kSection, *current);
    // A missing key gives 0.5 inch, that is 720 twips.
    m_leftMargin
        = Val(m_settings.getProfile(kSection, QStringLiteral("LeftMargin"), QStringLiteral("0.5")))
        * 1440.0;

    // A printer named in the settings that is not installed leaves the current one in use.
    m_pagePrinter = current;
    // If the named printer is not installed, the current printer stays, but m_choice still holds
    // the names read.
    if (PrinterSurface *named = m_choice.findInstalled()) {
        m_pagePrinter = named;
        Printers::setCurrent(named);
    }

    // Read after the named printer is made current, so a font named F on that printer gives the
    // fallback "F,10,0,0".
    const QString printerFont = Printers::current()->font().name;
    const QString fallback = printerFont + QStringLiteral(",10,0,0");
    m_headerFont = FontText::readPageFont(
        m_settings.getProfile(kSection, QStringLiteral("HeaderFont"), fallback), printerFont);
    m_subHeadFont = FontText::readPageFont(
        m_settings.getProfile(kSection, QStringLiteral("SubHeadFont"), fallback), printerFont);
    m_pageFont = FontText::readPageFont(
        m_settings.getProfile(kSection, QStringLiteral("PageFont"), fallback), printerFont);
}

PrinterSurface &clsPrinters::printer() const
{
    // Looked up on every call. If another object made its own printer current, that printer is
    // drawn on, not m_pagePrinter.
    return *Printers::current();
}

// ---- Fonts, printer and settings ----------------------------------------------------------

void clsPrinters::putFont(const FontDescription &font)
{
    putFontOn(printer(), font);
}

void clsPrinters::setHeaderFont()
{
    putFont(m_headerFont);
}

void clsPrinters::setSubHeadFont()
{
    putFont(m_subHeadFont);
}

void clsPrinters::setPageFont()
{
    putFont(m_pageFont);
}

void clsPrinters::setFont(const FontDescription &font)
{
    putFont(font);
}

void clsPrinters::writeFont(const char *key, const FontDescription &font)
{
    m_settings.putProfile(kSection, QString::fromLatin1(key), FontText::format(font));
}

void clsPrinters::letHeaderFont(const FontDescription &font)
{
    m_headerFont = font;
    writeFont("Header", font);
}

void clsPrinters::letSubHeadFont(const FontDescription &font)
{
    m_subHeadFont = font;
    writeFont("Subhead", font);
}

void clsPrinters::letPageFont(const FontDescription &font)
{
    m_pageFont = font;
    writeFont("Page", font);
}

void clsPrinters::setPagePrinter(PrinterSurface *p)
{
    // A null printer leaves both the printer and the settings unchanged.
    if (!p)
        return;
    m_pagePrinter = p;
    Printers::setCurrent(p);
    m_choice = { p->deviceName(), p->driverName(), p->port() };
    PrinterChoice::write(m_settings, kSection, *p);
}

void clsPrinters::saveProfile()
{
    // Writes the current printer, which is not always m_pagePrinter.
    PrinterChoice::write(m_settings, kSection, printer());
    writeFont("HeaderFont", m_headerFont);
    writeFont("SubheadFont", m_subHeadFont);
    writeFont("PageFont", m_pageFont);
}

void clsPrinters::setLeftMargin(float inches)
{
    // For example, 0.75 inch becomes 1080 twips, and the setting is stored as text.
    m_leftMargin = double(inches) * 1440.0;
    m_settings.putProfile(kSection, QStringLiteral("LeftMargin"), Str(inches));
}

float clsPrinters::getLeftMargin() const
{
    return float(m_leftMargin / 1440.0);
}

void clsPrinters::setFonts()
{
    if (m_forms)
        m_forms->printerFonts(*this);
}

void clsPrinters::setBold()
{
    printer().setFontBold(true);
}

void clsPrinters::setItalic()
{
    printer().setFontItalic(true);
}

void clsPrinters::setUnderline()
{
    printer().setFontUnderline(true);
}

void clsPrinters::setPlain()
{
    printer().setFontBold(false);
    printer().setFontItalic(false);
}

void clsPrinters::setLandscape()
{
    // 2 is landscape and 1 is portrait, the same codes isLandscape tests.
    printer().setOrientation(2);
}

void clsPrinters::setPortrait()
{
    printer().setOrientation(1);
}

bool clsPrinters::isLandscape() const
{
    return printer().orientation() == 2;
}

// ---- Print position -------------------------------------------------------------------------

int clsPrinters::X() const
{
    // A printer at 1800 twips with a 720 margin gives X 1080, and setX(1080) puts it back at 1800.
    return twips(printer().currentX() - m_leftMargin);
}

void clsPrinters::setX(int t)
{
    printer().setCurrentX(m_leftMargin + t);
}

int clsPrinters::Y() const
{
    return twips(printer().currentY());
}

void clsPrinters::setY(int t)
{
    printer().setCurrentY(t);
}

float clsPrinters::Xinch() const
{
    // No margin is taken away here: at 1800 twips Xinch gives 1.25, while setXinch(1.25) places
    // 2520.
    return float(printer().currentX() / 1440.0);
}

void clsPrinters::setXinch(float inches)
{
    printer().setCurrentX(double(inches) * 1440.0 + m_leftMargin);
}

float clsPrinters::YInch() const
{
    return float(printer().currentY() / 1440.0);
}

void clsPrinters::setYInch(float inches)
{
    printer().setCurrentY(double(inches) * 1440.0);
}

void clsPrinters::Tabbit(int n)
{
    // Tabbit(4) with a 100-twip "n" puts X at 400 twips plus the margin.
    printer().setCurrentX(n * printer().textWidth(QStringLiteral("n")) + m_leftMargin);
}

void clsPrinters::leftSide()
{
    printer().setCurrentX(m_leftMargin);
}

// ---- Printing -----------------------------------------------------------------------------

void clsPrinters::startDocumentIfNew()
{
    // An open document means this call goes on with the printout under way.
    if (printer().documentOpen())
        return;
    // A new document: whatever the last printout left behind (a page break made pending after
    // it, or its whole state when it ended early without endDoc) is not this one's. Its first
    // page starts without a break, and its numbers start afresh unless the caller set them.
    m_pending = false;
    // A number given by setPageNum before the document is kept; the flag is then cleared so it
    // serves this document only.
    if (!m_pageNumSet)
        m_pageNum = 1;
    m_pageNumSet = false;
}

void clsPrinters::startPendingPage()
{
    startDocumentIfNew();
    if (!m_pending)
        return;
    PrinterSurface &p = printer();
    p.newPage();
    // A negative number stays as it is, so numbering stays off; 0 becomes 1 and 1 becomes 2.
    if (m_pageNum >= 0)
        ++m_pageNum;
    // The caller's name, size, bold and italic are saved, so printing the number in the page font
    // leaves the caller's font in place afterwards.
    const PrinterFont onPrinter = p.font();
    const FontDescription saved { onPrinter.name, onPrinter.size, onPrinter.bold,
        onPrinter.italic };
    setPageFont();
    if (m_pageNum > 0) {
        const QString text = QStringLiteral("Page") + Str(m_pageNum);
        // Right-aligned 1000 twips in from the page edge: a width of 11520 with an 800-twip text
        // gives X 9720.
        p.setCurrentX(twips(p.pageWidth()) - twips(p.textWidth(text)) - 1000);
        p.print(text, true);
    }
    putFont(saved);
    m_pending = false;
    p.setCurrentX(m_leftMargin);
}

void clsPrinters::lPrint(const QString &text)
{
    startPendingPage();
    printer().print(text, false);
}

void clsPrinters::lPrintcr(const QString &text)
{
    startPendingPage();
    // The pending page is started first, so a page this test marks pending is only taken by the
    // next print.
    testPage(1);
    printer().print(text, true);
    printer().setCurrentX(m_leftMargin);
}

void clsPrinters::newLine()
{
    startDocumentIfNew();
    testPage(1);
    // No startPendingPage, so a blank line never opens a pending page.
    printer().print(QString(), true);
    printer().setCurrentX(m_leftMargin);
}

void clsPrinters::lineFeed()
{
    startDocumentIfNew();
    printer().print(QString(), true);
    printer().setCurrentX(m_leftMargin);
}

void clsPrinters::Centerit(const QString &text)
{
    startPendingPage();
    PrinterSurface &p = printer();
    const int w = twips(p.textWidth(text));
    // Measured from the page edge: a 4000-twip text on an 11520-twip page starts at 3760.
    if (w < p.pageWidth())
        p.setCurrentX((p.pageWidth() - w) / 2.0);
    p.print(text, true);
}

void clsPrinters::HLine()
{
    startDocumentIfNew();
    PrinterSurface &p = printer();
    // The same rounded Y is used at both ends, so the rule is level.
    const int y = twips(p.currentY());
    p.line(0, y, p.pageWidth(), y);
    p.setCurrentY(y + 10);
    p.setCurrentX(m_leftMargin);
}

void clsPrinters::vBar()
{
    startDocumentIfNew();
    PrinterSurface &p = printer();
    const double x = p.currentX();
    const double y = p.currentY();
    // Y is put back afterwards, so the bar does not move the line down.
    p.line(x, y, x, y + twips(p.textHeight(QStringLiteral("X"))));
    p.setCurrentY(y);
    p.setCurrentX(x + 5);
}

void clsPrinters::drawLineHere(int x, int y)
{
    startDocumentIfNew();
    printer().lineTo(x, y);
}

// ---- Pages --------------------------------------------------------------------------------

bool clsPrinters::testPage(int n)
{
    const PrinterSurface &p = printer();
    const double lineHeight = p.textHeight(QStringLiteral("X"));
    const int room = twips(p.pageHeight() - p.currentY());
    // A zero line height counts as no room at all. With 1440 twips of room and 240-twip lines that
    // gives 6 lines, so testPage(1), which needs more than 6, marks a page pending.
    const int lines = lineHeight > 0 ? twips(room / lineHeight) : 0;
    if (lines > n + 5)
        return true;
    m_pending = true;
    return false;
}

void clsPrinters::newPage()
{
    m_pending = true;
}

void clsPrinters::setPageNum(int n)
{
    m_pageNum = n;
    // Given before a document, it numbers that document; within one, only its later pages.
    m_pageNumSet = !printer().documentOpen();
    // A break marked pending before the number was given is dropped, not started.
    m_pending = false;
}

void clsPrinters::endDoc()
{
    printer().endDoc();
    // Dropping the pending page keeps the next document from opening with a break; m_pageNum is
    // kept.
    m_pending = false;
    m_pageNumSet = false;
}

// ---- Measures -----------------------------------------------------------------------------

int clsPrinters::textWidth(const QString &text) const
{
    return twips(printer().textWidth(text));
}

int clsPrinters::textHeight(const QString &text) const
{
    return twips(printer().textHeight(text));
}

int clsPrinters::width() const
{
    return twips(printer().pageWidth());
}

int clsPrinters::height() const
{
    return twips(printer().pageHeight());
}

// ---- Others -------------------------------------------------------------------------------

void clsPrinters::setHeader(const QString &text)
{
    m_header = text;
    printer().setDocumentTitle(text);
}

void clsPrinters::setDevice(const QString &device, const QString &driver, const QString &port)
{
    // A temporary choice: findInstalled ignores the port, and with no match the current printer
    // stays.
    if (PrinterSurface *p = PrinterChoice { device, driver, port }.findInstalled()) {
        m_pagePrinter = p;
        Printers::setCurrent(p);
    }
}
