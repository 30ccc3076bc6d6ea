#pragma once

#include "print/PrintChars.h"

#include <vector>

class clsPrinters;

// One buffered line of a printPage: its runs in order, the run being prepared, a kind (0 page
// font; above 0 a heading line in the subhead or header font) and a height in inches, that of
// its last run (0 for a line without runs).
class PrintLine
{
public:
    // Finishes the run being prepared with this text and tab, appends it and prepares the next
    // (page font). Returns the run's height, which becomes the line's.
    float setPrint(clsPrinters &printer, const QString &text, int tab);
    // The kind of the run being prepared and of the line.
    void setHeadType(clsPrinters &printer, int kind);
    int getHeaderType() const { return m_kind; }
    float getHeight() const { return m_height; }
    void setBreak(bool on) { m_break = on; }
    bool isBreak() const { return m_break; }
    const std::vector<PrintChars> &runs() const { return m_runs; }
    // The runs' texts, each after a blank.
    QString getLine() const;

    // Prints every run at the column offset (inches), then ends the line on the wrapper
    // without its room test (clsPrinters::lineFeed).
    void lPrintcr(clsPrinters &printer, float offset) const;

private:
    std::vector<PrintChars> m_runs;
    PrintChars m_next;
    int m_kind = PrintChars::Page;
    float m_height = 0;
    bool m_break = false;
};
