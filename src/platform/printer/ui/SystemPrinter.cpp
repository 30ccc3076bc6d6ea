#include "platform/printer/ui/SystemPrinter.h"

#include "platform/printer/Printers.h"

#include <QPageLayout>

namespace {
// Bins are numbered as on the printers of old (1 upper ... 7 auto, 8 tractor feed); Qt's
// paper sources are the same list counted from 0.
QPrinter::PaperSource sourceForBin(int bin)
{
    return static_cast<QPrinter::PaperSource>(bin - 1);
}

QString driverOf(const QPrinterInfo &info)
{
    const QString model = info.makeAndModel().trimmed();
    return model.isEmpty() ? QStringLiteral("CUPS") : model;
}

QString portOf(const QPrinterInfo &info)
{
    const QString location = info.location().trimmed();
    return location.isEmpty() ? QStringLiteral("CUPS") : location;
}
} // namespace

SystemPrinter::SystemPrinter(const QPrinterInfo &info)
    : PaintingPrinter(info.printerName(), driverOf(info), portOf(info))
    , m_info(info)
{
    QPrinter probe(info, QPrinter::HighResolution);
    probe.setPageOrientation(QPageLayout::Portrait);
    const QRectF paint = probe.pageLayout().paintRect(QPageLayout::Point);
    m_portrait = QSizeF(paint.width() * 20.0, paint.height() * 20.0);
    if (m_portrait.isEmpty())
        m_portrait = QSizeF(11440.0, 15040.0);
}

SystemPrinter::~SystemPrinter() = default;

bool SystemPrinter::acceptsPaperBin(int bin) const
{
    if (bin == 1)
        return true;
    if (bin < 1 || bin > 14)
        return false;
    return m_info.supportedPaperSources().contains(sourceForBin(bin));
}

QPagedPaintDevice *SystemPrinter::openDevice()
{
    m_printer = std::make_unique<QPrinter>(m_info, QPrinter::HighResolution);
    m_printer->setDocName(documentTitle().isEmpty() ? QStringLiteral("Poolwick") : documentTitle());
    if (paperBin() != 1)
        m_printer->setPaperSource(sourceForBin(paperBin()));
    return m_printer.get();
}

double SystemPrinter::deviceResolution() const
{
    return m_printer ? m_printer->resolution() : 1200.0;
}

void SystemPrinter::closeDevice(bool)
{
    m_printer.reset();
}

void registerSystemPrinters()
{
    Printers::registerProvider([] {
        Printers::Found found;
        found.defaultIndex = -1;
        const QString defaultName = QPrinterInfo::defaultPrinterName();
        for (const QPrinterInfo &info : QPrinterInfo::availablePrinters()) {
            if (info.printerName() == defaultName)
                found.defaultIndex = static_cast<int>(found.printers.size());
            found.printers.push_back(std::make_unique<SystemPrinter>(info));
        }
        if (found.defaultIndex < 0 && !found.printers.empty())
            found.defaultIndex = 0;
        return found;
    });
}
