#pragma once

#include "platform/printer/PrinterFonts.h"

#include <QFontMetricsF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>

// One installed printer and its drawing surface, in twips (1440 to the inch) measured from
// the top left of the printable area. This is what printouts draw on: a print position
// (CurrentX/CurrentY), a current font, text measured in that font, text and lines at
// positions, new pages and the end of a document.
//
// A document opens with the first text or line drawn (the first page needs no call) and goes
// to the printer, or to its file, at endDoc. The position and the font belong to the printer,
// not to whoever draws on it: every object printing on the current printer shares them.
//
// The page settings a document is printed with (orientation, paper bin, font) are that
// printout's own: set before its first text or while it prints, they hold until it ends, and
// endDoc puts the printer back as it was set up (portrait, the paper bin, the printer's own
// font). So a landscape report, or labels on the tractor feed, never turn the printouts after
// them, which set nothing or only part of it.
//
// Measuring is done here, once for all backends, with the metrics of the QFont that
// PrinterFonts::resolve makes, so a width measured before printing is the width drawn.
//
// Backends supply the page size, what paper bins they take, and the drawing itself.
// Single-threaded, like the rest of the program.
class PrinterSurface
{
public:
    PrinterSurface(const QString &deviceName, const QString &driverName, const QString &port);
    virtual ~PrinterSurface();
    PrinterSurface(const PrinterSurface &) = delete;
    PrinterSurface &operator=(const PrinterSurface &) = delete;

    QString deviceName() const { return m_deviceName; }
    QString driverName() const { return m_driverName; }
    QString port() const { return m_port; }
    virtual QStringList fontNames() const;

    // Printable page in twips; width and height swap with the orientation.
    double pageWidth() const;
    double pageHeight() const;
    // 1 portrait, 2 landscape. Other values are refused (false). A change made while a
    // document is open applies from the next page on.
    int orientation() const { return m_orientation; }
    bool setOrientation(int orientation);
    // Paper bins are numbered as on the printers of old (8 is the tractor feed). A bin the
    // printer has not got is refused (false) and the bin stays as it was.
    int paperBin() const { return m_paperBin; }
    bool setPaperBin(int bin);

    // The paper size as printers of old numbered it: 1 Letter, 5 Legal, 9 A4, and so on;
    // 256 for a size without such a number. The built-in printers give Letter.
    virtual int paperSize() const { return 1; }

    double currentX() const { return m_x; }
    double currentY() const { return m_y; }
    void setCurrentX(double twips) { m_x = twips; }
    void setCurrentY(double twips) { m_y = twips; }

    PrinterFont font() const { return m_font; }
    void setFont(const PrinterFont &font);
    void setFontName(const QString &name);
    void setFontSize(double points);
    void setFontBold(bool on);
    void setFontItalic(bool on);
    void setFontUnderline(bool on);

    // Width and height of a text in the current font, in twips. The height is that of one
    // line of the font (ascent and descent) times the number of lines of the text.
    double textWidth(const QString &text) const;
    double textHeight(const QString &text) const;

    // Draws the text with its top at the position and moves X past it. With a line end X then
    // goes to 0 (the left edge) and Y down one line of the current font. A "\n" in the text
    // breaks the line; every other control character prints (and measures) as a blank.
    void print(const QString &text, bool lineEnd);
    // A straight line between two points; the position ends at the end point.
    void line(double x1, double y1, double x2, double y2);
    void lineTo(double x, double y) { line(m_x, m_y, x, y); }
    // Ends the page; the position goes to 0, 0. The next page begins with the next text or
    // line drawn, so a newPage followed by endDoc leaves no empty page behind (labels on
    // continuous stock end every label with one). Called before anything is drawn, and for
    // a second newPage in a row, it leaves an empty page, as printers always did.
    void newPage();
    // Ends the document: it goes to the printer or its file (nothing goes out when no
    // document is open). Either way the position goes to 0, 0 and the orientation, paper bin
    // and font go back to the printer's set-up.
    void endDoc();

    // A title for the document being printed; names the job or the file. Kept until the
    // document ends.
    void setDocumentTitle(const QString &title) { m_title = title; }
    QString documentTitle() const { return m_title; }
    bool documentOpen() const { return m_open; }

    // The bounds of one print job (one command's printing, or one press of a print button;
    // see PrintJob, which calls these on every printer): the documents ended in between
    // belong to it. A printer that gathers a job's documents into one output (the built-in
    // "PDF file" printer) finishes that output at endJob; installed printers send each
    // document as it ends and ignore both. A job begun while one is open goes on as the open
    // one.
    virtual void beginJob(const QString &name) { Q_UNUSED(name); }
    virtual void endJob() { }

protected:
    // The printable area in portrait, twips.
    virtual QSizeF portraitSize() const = 0;
    virtual bool acceptsPaperBin(int bin) const;

    virtual void beginDocument() = 0;
    virtual void beginNextPage() = 0;
    // y is the top of the text; the baseline lies ascent() below it.
    virtual void drawText(double x, double y, const QString &text, const QFont &font) = 0;
    virtual void drawLine(double x1, double y1, double x2, double y2) = 0;
    virtual void finishDocument() = 0;

    const QFontMetricsF &metrics() const;
    QFont resolvedFont() const;

private:
    void ensureDocument();
    // Opens the document and begins a page that newPage left owed: called before drawing.
    void ensurePage();

    QString m_deviceName;
    QString m_driverName;
    QString m_port;
    QString m_title;
    // The printer as set up: what every printout starts from and is given back.
    static constexpr int SetUpOrientation = 1;
    static constexpr int SetUpPaperBin = 1;
    int m_orientation = SetUpOrientation;
    int m_paperBin = SetUpPaperBin;
    double m_x = 0;
    double m_y = 0;
    PrinterFont m_font; // the printer's own font as made
    bool m_open = false;
    bool m_pageOwed = false; // newPage was called; the next page has not begun yet
    mutable std::unique_ptr<QFontMetricsF> m_metrics;
};
