#pragma once

#include "foundation/SetupData.h"
#include "print/FontDescription.h"
#include "print/PrinterChoice.h"

#include <QString>

class Forms;
class PrinterSurface;
class Prompter;

// The printer wrapper every page printout prints through: it remembers the page printer and
// the three printout fonts (header, subhead, page) in the meet settings, section "Printer",
// and offers the printing vocabulary of the reports on top of the current printer
// (Printers::current()): positions in twips or inches from a left margin, tab stops,
// centred lines, rules and bars, a deferred page break that numbers the pages, and a room
// test.
//
// Units: twips, 1440 to the inch. X positions given to the wrapper are measured from its left
// margin (0.5 inch unless set); Y from the top of the printable area.
//
// Deferred page break: newPage() and a failed room test only mark a page pending; the next
// lPrint, lPrintcr or Centerit starts it, numbers it ("Page 2" at the top right, in the page
// font) and goes on at the left margin. The first page of a job carries no number.
//
// Every printout starts on its own first page: the first drawing of a new document (none
// open on the printer) drops a page left pending and numbers on from 1, or from the number
// setPageNum gave since the last document ended. A printout that ended early without endDoc
// (its document ended by the print job) leaves nothing behind for the next one.
//
// Every operation works on the program's current printer, whichever object made it current.
// The settings (printer, margin, fonts) are read when the wrapper is made and by
// readSettings. What the printer refuses is not caught here.
class clsPrinters
{
public:
    // The forms are where setFonts opens the printer and font dialog (not owned; they must
    // outlive the wrapper). Without them setFonts does nothing.
    explicit clsPrinters(Forms *forms = nullptr);

    // ---- Fonts, printer and settings --------------------------------------------------------
    // Put the header, subhead or page font on the printer (name, size, bold, italic;
    // underline stays as it is).
    void setHeaderFont();
    void setSubHeadFont();
    void setPageFont();
    void setFont(const FontDescription &font);

    FontDescription HeaderFont() const { return m_headerFont; }
    FontDescription subHeadFont() const { return m_subHeadFont; }
    FontDescription PageFont() const { return m_pageFont; }
    // Setting a font also writes it as a font text under "Header", "Subhead" or "Page".
    void letHeaderFont(const FontDescription &font);
    void letSubHeadFont(const FontDescription &font);
    void letPageFont(const FontDescription &font);

    PrinterSurface *pagePrinter() const { return m_pagePrinter; }
    // Holds the printer, makes it the current printer and writes its device name, driver
    // name and port under "Printername", "Driver" and "Port".
    void setPagePrinter(PrinterSurface *printer);
    // Writes the current printer's names and the three fonts ("HeaderFont", "SubheadFont",
    // "PageFont").
    void saveProfile();

    void setLeftMargin(float inches);
    float getLeftMargin() const;

    // Reads the printer, margin and fonts again, from the settings of the meet open now: a
    // wrapper kept across meets is told when another meet is opened, so its choices are read
    // from and written to that meet's settings.
    void readSettings();

    // Shows the printer and font dialog for this wrapper, through the forms it was made with.
    void setFonts();

    void setBold();
    void setItalic();
    void setUnderline();
    // Bold and italic off; underline stays.
    void setPlain();
    void setLandscape();
    void setPortrait();
    bool isLandscape() const;

    // ---- Print position ---------------------------------------------------------------------
    // Twips from the left margin.
    int X() const;
    void setX(int twips);
    int Y() const;
    void setY(int twips);
    // Inches from the left margin (set); the get gives inches from the left edge.
    float Xinch() const;
    void setXinch(float inches);
    float YInch() const;
    void setYInch(float inches);
    // X := n widths of the letter "n" in the current font, from the left margin.
    void Tabbit(int n);
    void leftSide();

    // ---- Printing ---------------------------------------------------------------------------
    void lPrint(const QString &text);
    // Runs the room test first; the text still goes on the current page.
    void lPrintcr(const QString &text);
    // Room test, line end, left margin. Does not start a pending page.
    void newLine();
    // Line end and left margin without the room test: for a layout that ends its own pages
    // (printPage), whose lines may come nearer the bottom than the room test allows; a page
    // the test made pending there would take the rest of the page's lines, or its footer.
    void lineFeed();
    // Centred on the page width (the margin not counted); a text as wide as the page or wider
    // prints at the current X. Ends the line; no room test.
    void Centerit(const QString &text);
    // A rule across the page at Y; Y goes 10 twips down, X to the left margin.
    void HLine();
    // A bar one "X" high down from the position; then X moves 5 twips right.
    void vBar();
    // A line from the position to (x, y) in twips of the page (no margin added).
    void drawLineHere(int x, int y);

    // ---- Pages ------------------------------------------------------------------------------
    // True when more than n + 5 lines of "X" fit below Y; otherwise marks a page pending.
    bool testPage(int n);
    void newPage();
    // The page number of the page printed last: the next page started is n + 1 ("Page 1"
    // after 0), the first page of a document carrying none. Given while no document is open,
    // it numbers the next one. Negative numbers switch page numbers off. Clears a pending
    // page without starting it.
    void setPageNum(int n);
    // The page printed last (after a printout: the page it ended on).
    int getPageNum() const { return m_pageNum; }
    // Ends the document and drops a pending page. The page number stays readable until the
    // next document starts.
    void endDoc();
    bool isPagePending() const { return m_pending; }

    // ---- Measures (twips, rounded) ----------------------------------------------------------
    int textWidth(const QString &text) const;
    int textHeight(const QString &text) const;
    int width() const;
    int height() const;

    // ---- Others -----------------------------------------------------------------------------
    // Held only; also names the document (the PDF file or the print job). Prints nothing.
    void setHeader(const QString &text);
    QString header() const { return m_header; }
    static QString get_token(QString &text) { return FontText::nextField(text); }
    // Chooses the installed printer matching driver and device name (the later of two) and
    // makes it current; the port takes no part.
    void setDevice(const QString &device, const QString &driver, const QString &port);

private:
    PrinterSurface &printer() const;
    void startDocumentIfNew();
    void startPendingPage();
    void putFont(const FontDescription &font);
    void writeFont(const char *key, const FontDescription &font);

    Forms *m_forms = nullptr;
    SetupData m_settings;
    FontDescription m_headerFont;
    FontDescription m_subHeadFont;
    FontDescription m_pageFont;
    PrinterSurface *m_pagePrinter = nullptr;
    PrinterChoice m_choice; // as read at creation, then as last set
    int m_pageNum = 1;
    bool m_pageNumSet = false; // setPageNum since the last document ended
    double m_leftMargin = 720.0; // twips
    bool m_pending = false;
    QString m_header;
};
