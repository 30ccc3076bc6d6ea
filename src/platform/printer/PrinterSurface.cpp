#include "platform/printer/PrinterSurface.h"
#include "platform/text/Characters.h"

#include <algorithm>

PrinterSurface::PrinterSurface(
    const QString &deviceName, const QString &driverName, const QString &port)
    : m_deviceName(deviceName)
    , m_driverName(driverName)
    , m_port(port)
{ }

PrinterSurface::~PrinterSurface() = default;

QStringList PrinterSurface::fontNames() const
{
    return PrinterFonts::availableNames();
}

double PrinterSurface::pageWidth() const
{
    const QSizeF s = portraitSize();
    return m_orientation == 2 ? s.height() : s.width();
}

double PrinterSurface::pageHeight() const
{
    const QSizeF s = portraitSize();
    return m_orientation == 2 ? s.width() : s.height();
}

bool PrinterSurface::setOrientation(int orientation)
{
    if (orientation != 1 && orientation != 2)
        return false;
    m_orientation = orientation;
    return true;
}

bool PrinterSurface::setPaperBin(int bin)
{
    if (!acceptsPaperBin(bin))
        return false;
    m_paperBin = bin;
    return true;
}

bool PrinterSurface::acceptsPaperBin(int bin) const
{
    return bin == 1;
}

void PrinterSurface::setFont(const PrinterFont &font)
{
    // Reports put their fonts on for every run; measuring stays cheap when nothing changed.
    if (m_font == font)
        return;
    m_font = font;
    m_metrics.reset();
}

void PrinterSurface::setFontName(const QString &name)
{
    if (m_font.name == name)
        return;
    m_font.name = name;
    m_metrics.reset();
}

void PrinterSurface::setFontSize(double points)
{
    if (m_font.size == points)
        return;
    m_font.size = points;
    m_metrics.reset();
}

void PrinterSurface::setFontBold(bool on)
{
    if (m_font.bold == on)
        return;
    m_font.bold = on;
    m_metrics.reset();
}

void PrinterSurface::setFontItalic(bool on)
{
    if (m_font.italic == on)
        return;
    m_font.italic = on;
    m_metrics.reset();
}

void PrinterSurface::setFontUnderline(bool on)
{
    if (m_font.underline == on)
        return;
    m_font.underline = on;
    m_metrics.reset();
}

QFont PrinterSurface::resolvedFont() const
{
    return PrinterFonts::resolve(m_font);
}

const QFontMetricsF &PrinterSurface::metrics() const
{
    if (!m_metrics)
        m_metrics = std::make_unique<QFontMetricsF>(resolvedFont());
    return *m_metrics;
}

double PrinterSurface::textWidth(const QString &text) const
{
    double widest = 0;
    for (const QString &part : Characters::blankControls(text, true).split(QLatin1Char('\n')))
        widest = std::max(widest, metrics().horizontalAdvance(part));
    return widest;
}

double PrinterSurface::textHeight(const QString &text) const
{
    const auto lines = std::max<qsizetype>(1, text.count(QLatin1Char('\n')) + 1);
    return metrics().height() * static_cast<double>(lines);
}

void PrinterSurface::ensureDocument()
{
    if (m_open)
        return;
    m_open = true;
    beginDocument();
}

void PrinterSurface::ensurePage()
{
    ensureDocument();
    if (m_pageOwed) {
        m_pageOwed = false;
        beginNextPage();
    }
}

void PrinterSurface::print(const QString &text, bool lineEnd)
{
    ensureDocument();
    if (!text.isEmpty()) {
        ensurePage();
        // A text of several lines draws each under the previous one from the same X, and the
        // position ends after its last line, as the printers of old did. Other control
        // characters (from a name) are printed, and measured, as blanks.
        const QStringList parts = Characters::blankControls(text, true).split(QLatin1Char('\n'));
        const QFont font = resolvedFont();
        const double lineHeight = metrics().height();
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (!parts[i].isEmpty())
                drawText(m_x, m_y + lineHeight * static_cast<double>(i), parts[i], font);
        }
        if (parts.size() > 1)
            m_y += lineHeight * static_cast<double>(parts.size() - 1);
        m_x += metrics().horizontalAdvance(parts.last());
    }
    if (lineEnd) {
        m_x = 0;
        m_y += metrics().height();
    }
}

void PrinterSurface::line(double x1, double y1, double x2, double y2)
{
    ensurePage();
    drawLine(x1, y1, x2, y2);
    m_x = x2;
    m_y = y2;
}

void PrinterSurface::newPage()
{
    ensurePage();
    m_pageOwed = true;
    m_x = 0;
    m_y = 0;
}

void PrinterSurface::endDoc()
{
    // A page owed by a last newPage is dropped: nothing was drawn on it.
    m_pageOwed = false;
    if (m_open) {
        m_open = false;
        finishDocument();
    }
    // A title names one document; the next one without a title of its own must not take it.
    m_title.clear();
    m_x = 0;
    m_y = 0;
    // What the printout set for its pages was its own; the next one starts from the set-up.
    m_orientation = SetUpOrientation;
    m_paperBin = SetUpPaperBin;
    setFont(PrinterFont());
}
