#pragma once

#include "print/PrintLine.h"

#include <QString>

#include <deque>

class clsPrinters;

// A printout written line by line and laid out a page at a time, in one or two columns, under
// a header block (head centred in the header font, subhead centred in the subhead font, a
// rule) and over a footer banner. Lines are held in memory until they are laid out; a page is
// laid out whenever the buffered lines measure (columns + 1) column heights, and the rest at
// endDoc. All drawing goes through the wrapper, so its deferred page break and page numbers
// apply.
//
// Measures are in inches (32-bit float, as the layout has always computed them); tabs count
// widths of the digit "9".
class printPage
{
public:
    printPage() = default;

    // Starts a printout on the wrapper: the buffer is emptied (of what a printout that ended
    // early left in it); column height := page height less top and bottom margins.
    void setPrinter(clsPrinters &printer);
    void setColumns(int n) { m_columns = n; }
    // A header block is printed on every page when the head is not empty.
    void setHeader(const QString &head, const QString &subhead);
    // Has no effect: the wrapper's left margin applies.
    void setLeftMargin(float) { }
    void setMargins(float top, float bottom);
    // Font kind (0 page, 1 subhead, 2 header) of the next run and of the line being built.
    void setFont(clsPrinters &printer, int kind);
    void lPrint(const QString &text, int tab);
    // Adds the text as a run when it is not empty, then closes the line into the buffer.
    void lPrintcr(const QString &text, int tab);
    void lprintBreak(const QString &text, int tab);
    // Lays out one page; with flush, pages until the buffer is empty. A page that takes no
    // line (a page too short or a header block too deep for any line) ends the flush: the
    // lines that cannot fit stay in the buffer instead of turning out empty pages for ever.
    void newPage(bool flush);
    // Flushes, ends the job on the wrapper and empties the buffer for the next printout.
    void endDoc();
    // Width of the text in widths of "9", both in the printer's current font.
    float tabTextWidth(const QString &text) const;
    void setPageNum(int n);
    int getPageNum() const;

    // Lines waiting for layout.
    int bufferedLines() const { return static_cast<int>(m_buffer.size()); }

private:
    bool columnFull(float f) const;
    void printColumn(float offset);
    void printFooter();
    // Where the footer banner starts (twips from the top), in the printer's current font.
    int footerY() const;
    void closeLine(const QString &text, int tab, bool markBreak);

    clsPrinters *m_printer = nullptr;
    std::deque<PrintLine> m_buffer;
    PrintLine m_line;
    int m_columns = 2;
    bool m_headerOn = false;
    QString m_head;
    QString m_subhead;
    float m_firstColumnOffset = 0.0f;
    float m_topMargin = 0.5f;
    float m_bottomMargin = 0.5f;
    float m_bufferedHeight = 0.0f;
    float m_columnHeight = 0.0f;
    float m_lastRunHeight = 0.0f;
    float m_keepZone = 1.0f;
    float m_headerDepth = 0.0f;
    float m_columnPitch = 4.0f;
    int m_columnIndex = 0;
};
