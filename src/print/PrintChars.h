#pragma once

#include <QString>

class clsPrinters;

// One run of a buffered line: a text at a tab position, in one of the wrapper's three fonts.
// The tab counts widths of the digit "9" in the run's own font.
class PrintChars
{
public:
    // Kinds of font: 0 page, 1 subhead, 2 header; any other leaves the printer's font alone.
    enum Kind { Page = 0, Subhead = 1, Header = 2 };

    // Holds the text; returns its height, that of "W" in the printer's font of this moment,
    // in inches (whole twips / 1440).
    float setString(clsPrinters &printer, const QString &text);
    void setTab(int n) { m_tab = n; }
    void setHeadType(int kind) { m_kind = kind; }
    int headType() const { return m_kind; }
    int tab() const { return m_tab; }
    QString getString() const { return m_text; }
    void setBold(bool on) { m_bold = on; }
    void setItalic(bool on) { m_italic = on; }
    void setUnderline(bool on) { m_underline = on; }

    // Prints the run: its font on the printer, its styles on top, X := tab widths of "9"
    // plus offset (inches) right of the left margin, then the wrapper's lPrint.
    void lPrint(clsPrinters &printer, float offset) const;

private:
    QString m_text;
    int m_tab = 0;
    int m_kind = Page;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
};
