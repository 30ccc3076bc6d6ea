#pragma once

#include "platform/printer/PaintingPrinter.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

// A printer installed on the system (CUPS), through Qt PrintSupport. Each document is one
// print job, sent when it ends; a job the printer cannot take (gone, or refusing jobs) is
// reported through the registry's prompter. Lives in the widget library because PrintSupport
// needs it.
class SystemPrinter : public PaintingPrinter
{
public:
    explicit SystemPrinter(const QPrinterInfo &info);
    ~SystemPrinter() override;
    // From the page size the printer is set to.
    int paperSize() const override { return m_paperSize; }

protected:
    QSizeF portraitSize() const override { return m_portrait; }
    bool acceptsPaperBin(int bin) const override;
    QPagedPaintDevice *openDevice() override;
    double deviceResolution() const override;
    void closeDevice(bool ok) override;

private:
    QPrinterInfo m_info;
    QSizeF m_portrait;
    int m_paperSize = 1;
    QString m_tractorSlot; // CUPS input slot of the tractor feed; "" when there is none
    std::unique_ptr<QPrinter> m_printer;
};

class Prompter;

// Registers the system's printers with the printer registry (Printers) and the prompter the
// "PDF file" printer tells the user through; the program calls it once at start-up. The
// system's default printer is current at first; with none installed, "PDF file" is.
void registerSystemPrinters(Prompter *prompter = nullptr);
