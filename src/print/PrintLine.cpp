/*
 * Builds a line run by run. setHeadType and the styles go to the run being prepared, setPrint
 * seals it with its text and tab and appends it, and lPrintcr prints the runs in order.
 */
#include "print/PrintLine.h"

#include "print/clsPrinters.h"

float PrintLine::setPrint(clsPrinters &printer, const QString &text, int tab)
{
    const float height = m_next.setString(printer, text);
    m_next.setTab(tab);
    m_runs.push_back(m_next);
    // Reset so the next run starts in the page font without styles, while m_kind keeps the line's
    // kind.
    m_next = PrintChars();
    // The last run's height wins, not the tallest.
    m_height = height;
    return height;
}

void PrintLine::setHeadType(clsPrinters &, int kind)
{
    m_next.setHeadType(kind);
    m_kind = kind;
}

QString PrintLine::getLine() const
{
    QString out;
    // Runs "A" and "B" give " A B".
    for (const PrintChars &run : m_runs)
        out += QLatin1Char(' ') + run.getString();
    return out;
}

void PrintLine::lPrintcr(clsPrinters &printer, float offset) const
{
    for (const PrintChars &run : m_runs)
        run.lPrint(printer, offset);
    // The page buffer decides where its pages end.
    printer.lineFeed();
}
