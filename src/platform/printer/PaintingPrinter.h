#pragma once

#include "platform/printer/PrinterSurface.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <memory>

// The common part of the backends that paint on a real device (a PDF file, a printer): one
// QPainter per document, scaled so that its units are twips whatever the device resolution.
// A backend that gathers several documents on one device (keepsDeviceOpen) keeps the painter
// past a document's end; the next document then begins on a new page of the same device, and
// endKeptDevice finishes it.
class PaintingPrinter : public PrinterSurface
{
public:
    using PrinterSurface::PrinterSurface;
    ~PaintingPrinter() override;

protected:
    // Opens the device for a new document, set to the surface's orientation and bin; nullptr
    // when it cannot be opened (the backend has told the user why). Drawing is then dropped
    // until endDoc.
    virtual QPagedPaintDevice *openDevice() = 0;
    // The device's resolution in dots per inch.
    virtual double deviceResolution() const = 0;
    // After the painter has ended: the document is complete (ok) or was given up.
    virtual void closeDevice(bool ok) = 0;
    // Lets the device take an orientation change before its next page.
    virtual void applyOrientation(QPagedPaintDevice *device);
    // Asked as a document ends: true when documents still to come belong on the same device.
    virtual bool keepsDeviceOpen() const { return false; }
    // Ends the device a document left open for the next one (closeDevice follows); nothing
    // when none was left open or a document is still being drawn.
    void endKeptDevice();

    void beginDocument() override;
    void beginNextPage() override;
    void drawText(double x, double y, const QString &text, const QFont &font) override;
    void drawLine(double x1, double y1, double x2, double y2) override;
    void finishDocument() override;

private:
    void endDevice();

    QPagedPaintDevice *m_device = nullptr;
    std::unique_ptr<QPainter> m_painter;
};
