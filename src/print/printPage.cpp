#include "print/printPage.h"

#include "print/clsPrinters.h"

namespace {
// A column is full when less than this much (inches) would be left below its lines.
constexpr float kColumnSlack = 0.3f;
} // namespace

void printPage::setPrinter(clsPrinters &printer)
{
    // A new printout: lines a printout that ended early (before endDoc) left behind are not
    // its own.
    m_buffer.clear();
    m_line = PrintLine();
    m_bufferedHeight = 0.0f;
    m_lastRunHeight = 0.0f;
    m_printer = &printer;
    m_columnHeight = float(printer.height()) / 1440.0f - m_topMargin - m_bottomMargin;
}

void printPage::setMargins(float top, float bottom)
{
    m_topMargin = top;
    m_bottomMargin = bottom;
    if (m_printer)
        m_columnHeight = float(m_printer->height()) / 1440.0f - m_topMargin - m_bottomMargin;
}

void printPage::setHeader(const QString &head, const QString &subhead)
{
    m_head = head;
    m_subhead = subhead;
    m_headerOn = !head.isEmpty();
    if (m_printer)
        m_printer->setHeader(head);
}

void printPage::setFont(clsPrinters &printer, int kind)
{
    m_line.setHeadType(printer, kind);
}

void printPage::lPrint(const QString &text, int tab)
{
    m_lastRunHeight = m_line.setPrint(*m_printer, text, tab);
}

void printPage::closeLine(const QString &text, int tab, bool markBreak)
{
    if (!text.isEmpty()) {
        lPrint(text, tab);
        if (markBreak)
            m_line.setBreak(true);
    }
    m_bufferedHeight += m_lastRunHeight;
    m_buffer.push_back(std::move(m_line));
    m_line = PrintLine();
    if (float(m_columns + 1) * m_columnHeight <= m_bufferedHeight) {
        newPage(false);
        m_bufferedHeight = 0.0f;
    }
}

void printPage::lPrintcr(const QString &text, int tab)
{
    closeLine(text, tab, false);
}

void printPage::lprintBreak(const QString &text, int tab)
{
    closeLine(text, tab, true);
}

bool printPage::columnFull(float f) const
{
    for (const PrintLine &line : m_buffer) {
        if (line.getHeaderType() > 0) {
            // A heading needs room for itself and the keep zone below it.
            if (m_columnHeight - f < kColumnSlack)
                return true;
            f += line.getHeight();
            if (m_columnHeight - f < m_keepZone)
                return true;
        } else {
            f += line.getHeight();
            if (m_columnHeight - f < kColumnSlack)
                return true;
        }
    }
    return false;
}

int printPage::footerY() const
{
    return m_printer->height() - 5 * m_printer->textHeight(QStringLiteral("QVR"));
}

void printPage::printColumn(float offset)
{
    for (bool first = true; m_columnHeight - m_printer->YInch() > kColumnSlack && !m_buffer.empty();
         first = false) {
        // A column ends above the footer banner, also where no header block shortens it; its
        // first line prints all the same (a line that fits no page still gets one).
        const float height = m_buffer.front().getHeight() > 0
            ? m_buffer.front().getHeight()
            : float(m_printer->textHeight(QStringLiteral("W"))) / 1440.0f;
        if (!first && m_printer->YInch() + height > float(footerY()) / 1440.0f)
            break;
        const PrintLine line = std::move(m_buffer.front());
        m_buffer.pop_front();
        line.lPrintcr(*m_printer, offset);
    }
}

void printPage::printFooter()
{
    m_line.setHeadType(*m_printer, PrintChars::Page);
    m_bufferedHeight = 0.0f;
    m_printer->setY(footerY());
    m_printer->lPrintcr(QStringLiteral("QVR Poolwick 6.6"));
    m_printer->newPage();
}

void printPage::newPage(bool flush)
{
    if (!m_printer)
        return;
    for (;;) {
        const size_t before = m_buffer.size();
        m_headerDepth = 0.0f;
        if (m_headerOn) {
            m_printer->setHeaderFont();
            m_printer->setYInch(0.0f);
            m_printer->Centerit(m_head);
            m_printer->setSubHeadFont();
            m_printer->Centerit(m_subhead);
            m_printer->HLine();
            m_printer->newLine();
            m_headerDepth = m_printer->YInch();
        } else if (m_printer->isPagePending()) {
            // The columns of a page without a header block start at its top. The position
            // the last footer left near the bottom of the previous page would otherwise pass
            // the column's room test at once, and no line would ever be laid out.
            m_printer->setYInch(0.0f);
        }
        for (m_columnIndex = 0; m_columnIndex < m_columns; ++m_columnIndex) {
            const float f = m_bottomMargin + m_headerDepth;
            m_columnHeight = float(m_printer->height()) / 1440.0f - f;
            if (columnFull(f) || flush)
                printColumn(float(m_columnIndex) * m_columnPitch + m_firstColumnOffset);
            m_printer->setYInch(m_headerDepth);
        }
        printFooter();
        if (!flush || m_buffer.empty() || m_buffer.size() == before)
            return;
    }
}

void printPage::endDoc()
{
    newPage(true);
    if (m_printer)
        m_printer->endDoc();
    // Lines no page could take are dropped with the job, so the next printout starts clean.
    m_buffer.clear();
    m_line = PrintLine();
    m_bufferedHeight = 0.0f;
    m_lastRunHeight = 0.0f;
}

float printPage::tabTextWidth(const QString &text) const
{
    const int nine = m_printer->textWidth(QStringLiteral("9"));
    return nine > 0 ? float(m_printer->textWidth(text)) / float(nine) : 0.0f;
}

void printPage::setPageNum(int n)
{
    m_printer->setPageNum(n);
}

int printPage::getPageNum() const
{
    // Asked before any printout gave the buffer a printer (the results table passes it on
    // unchecked): nothing has been printed, so there is no page yet.
    return m_printer ? m_printer->getPageNum() : 0;
}
