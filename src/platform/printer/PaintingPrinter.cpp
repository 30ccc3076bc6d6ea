/*
 * Draws text and lines through a QPainter on a paged device that the hooks openDevice and
 * closeDevice supply. Coordinates are in twips: the painter is scaled by the device resolution
 * over 1440. The first beginDocument opens the device and the painter; while keepsDeviceOpen
 * holds, later documents only start a new page, and endDevice ends the painter and tells
 * closeDevice whether that succeeded.
 */
#include "platform/printer/PaintingPrinter.h"

#include <QFontMetricsF>
#include <QPageLayout>

namespace {
// Lines are drawn half a point wide; a cosmetic pen would vanish on a 1200-dpi printer.
constexpr double kLineWidthTwips = 10.0;
} // namespace

PaintingPrinter::~PaintingPrinter()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

void PaintingPrinter::applyOrientation(QPagedPaintDevice *device)
{
    // An orientation of 2 means landscape; any other value means portrait.
    device->setPageOrientation(orientation() == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void PaintingPrinter::beginDocument()
{
    if (m_painter) {
        // The device was kept open by the document before: this one starts on a page of its
        // own, in its own orientation.
        beginNextPage();
        return;
    }
    m_device = openDevice();
    if (!m_device)
        return;
    applyOrientation(m_device);
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_device)) {
        // The painter and the device pointer are cleared before closeDevice(false), so later
        // drawing calls do nothing.
        m_painter.reset();
        m_device = nullptr;
        closeDevice(false);
        return;
    }
    // At 600 dpi the scale is 600/1440, about 0.417, so 1440 twips (one inch) become 600 device
    // dots.
    const double scale = deviceResolution() / 1440.0;
    m_painter->scale(scale, scale);
    QPen pen(Qt::black);
    pen.setWidthF(kLineWidthTwips);
    m_painter->setPen(pen);
}

void PaintingPrinter::beginNextPage()
{
    if (!m_device || !m_painter)
        return;
    applyOrientation(m_device);
    m_device->newPage();
}

void PaintingPrinter::drawText(double x, double y, const QString &text, const QFont &font)
{
    if (!m_painter)
        return;
    m_painter->setFont(font);
    const QFontMetricsF fm(font);
    // The y passed in is the top of the text; adding the ascent gives the baseline that QPainter
    // expects.
    m_painter->drawText(QPointF(x, y + fm.ascent()), text);
}

void PaintingPrinter::drawLine(double x1, double y1, double x2, double y2)
{
    if (!m_painter)
        return;
    m_painter->drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void PaintingPrinter::finishDocument()
{
    // The painter stays active, so the next beginDocument only starts a new page.
    if (m_painter && keepsDeviceOpen())
        return;
    endDevice();
}

void PaintingPrinter::endKeptDevice()
{
    if (!documentOpen())
        endDevice();
}

void PaintingPrinter::endDevice()
{
    bool ok = false;
    if (m_painter) {
        ok = m_painter->end();
        m_painter.reset();
    }
    // closeDevice runs only when a device had been opened, and gets false when there was no
    // painter or its end failed.
    const bool opened = m_device != nullptr;
    m_device = nullptr;
    if (opened)
        closeDevice(ok);
}
