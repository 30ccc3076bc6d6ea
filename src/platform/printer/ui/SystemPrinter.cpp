#include "platform/printer/ui/SystemPrinter.h"

#include "platform/files/WholeFile.h"
#include "platform/printer/Printers.h"
#include "platform/prompts/Prompter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintEngine>

#include <cups/cups.h>

namespace {
// Paper bins are numbered as on the printers of old; 8 is the tractor feed.
constexpr int kTractorBin = 8;

// The keyword of the printer's tractor-feed input slot in its CUPS description (PPD), "" when
// it has none. Qt offers no paper sources for CUPS printers, so the PPD is read directly: a
// bounded read of a file whose name is checked to stay in the CUPS folder.
QString tractorSlotOf(const QString &printerName)
{
    if (printerName.isEmpty() || printerName.contains(QLatin1Char('/'))
        || printerName.startsWith(QLatin1Char('.')))
        return {};
    // A PPD past the bound is looked at as far as the bound.
    constexpr qint64 kMaxBytes = 4 * 1024 * 1024;
    const WholeFile::ReadResult ppd = WholeFile::readStart(
        QStringLiteral("/etc/cups/ppd/") + printerName + QStringLiteral(".ppd"), kMaxBytes);
    if (!ppd.ok())
        return {};
    for (QByteArray line : ppd.bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.startsWith("*InputSlot "))
            continue;
        const QByteArray entry = line.mid(11);
        const qsizetype end = entry.indexOf(':');
        const QByteArray option = end >= 0 ? entry.left(end) : entry;
        if (!option.toLower().contains("tractor"))
            continue;
        const qsizetype slash = option.indexOf('/');
        return QString::fromLatin1(slash >= 0 ? option.left(slash) : option).trimmed();
    }
    return {};
}

// The printers-of-old number of a page size; 256 (a size of its own) for the rest.
int paperSizeNumber(QPageSize::PageSizeId id)
{
    switch (id) {
    case QPageSize::Letter:
        return 1;
    case QPageSize::Legal:
        return 5;
    case QPageSize::Executive:
        return 7;
    case QPageSize::A3:
        return 8;
    case QPageSize::A4:
        return 9;
    case QPageSize::A5:
        return 11;
    case QPageSize::B5:
        return 13;
    default:
        return 256;
    }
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
    m_tractorSlot = tractorSlotOf(info.printerName());
    m_paperSize = paperSizeNumber(probe.pageLayout().pageSize().id());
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
    // Only the tractor feed is told apart: it is what label printing asks for.
    return bin == kTractorBin && !m_tractorSlot.isEmpty();
}

QPagedPaintDevice *SystemPrinter::openDevice()
{
    m_printer = std::make_unique<QPrinter>(m_info, QPrinter::HighResolution);
    m_printer->setDocName(documentTitle().isEmpty() ? QStringLiteral("Poolwick") : documentTitle());
    if (paperBin() == kTractorBin && !m_tractorSlot.isEmpty()) {
        m_printer->setPaperSource(QPrinter::Tractor);
        // CUPS takes the slot as a job option; the engine's CUPS options key is public in
        // value only.
        const auto cupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
        QStringList options = m_printer->printEngine()->property(cupsOptions).toStringList();
        options << QStringLiteral("InputSlot") << m_tractorSlot;
        m_printer->printEngine()->setProperty(cupsOptions, options);
    }
    return m_printer.get();
}

double SystemPrinter::deviceResolution() const
{
    return m_printer ? m_printer->resolution() : 1200.0;
}

void SystemPrinter::closeDevice(bool ok)
{
    // Qt hands the finished document to CUPS when the painter ends, on this thread, and keeps
    // CUPS's answer to itself: a queue that refuses the job (closed, gone since start-up, not
    // reachable) still gives a painter that ended well. CUPS keeps the status of the last
    // request of each thread, which is that submission.
    const bool refused = ok && cupsLastError() > IPP_STATUS_OK_CONFLICTING;
    const QString reason = refused ? QString::fromUtf8(cupsLastErrorString()).trimmed() : QString();
    m_printer.reset();
    // A printer that went away or refuses the job: the pages drawn were dropped, and the user
    // must not take the printout for done. CUPS names its reason; a painter that did not end
    // well (the job could not be started or finished) gives none.
    if (!ok || refused) {
        QString why = reason;
        if (why.endsWith(QLatin1Char('.')))
            why.chop(1);
        if (why.isEmpty())
            why = refused ? QStringLiteral("the print system refused the job")
                          : QStringLiteral("the print job could not be prepared");
        if (Prompter *prompter = Printers::prompter())
            prompter->message(QStringLiteral("The printout could not be sent to the printer %1: "
                                             "%2.")
                                  .arg(deviceName(), why),
                Prompter::Exclamation);
    }
}

void registerSystemPrinters(Prompter *prompter)
{
    Printers::setPrompter(prompter);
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
