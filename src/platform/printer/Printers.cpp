#include "platform/printer/Printers.h"

#include "platform/printer/PdfPrinter.h"

#include <QCoreApplication>

#include <algorithm>

namespace {
struct Registry
{
    Printers::Provider provider;
    Prompter *prompter = nullptr;
    bool built = false;
    std::vector<std::unique_ptr<PrinterSurface>> owned;
    std::vector<PrinterSurface *> list;
    PrinterSurface *current = nullptr;
    int jobDepth = 0; // PrintJob scopes open
    QString jobName;
};

Registry &registry()
{
    static Registry r;
    return r;
}

void endOfProgram();

// A "PDF file" printer that joins the list while a command prints joins its job.
void joinOpenJob()
{
    Registry &r = registry();
    if (r.jobDepth == 0)
        return;
    for (PrinterSurface *p : r.list) {
        if (auto *pdf = dynamic_cast<PdfPrinter *>(p))
            pdf->beginJob(r.jobName);
    }
}

void adopt(std::vector<std::unique_ptr<PrinterSurface>> printers)
{
    static bool hooked = false;
    if (!hooked && QCoreApplication::instance()) {
        hooked = true;
        qAddPostRoutine(endOfProgram);
    }
    Registry &r = registry();
    r.owned = std::move(printers);
    r.list.clear();
    for (const auto &p : r.owned)
        r.list.push_back(p.get());
    r.built = true;
    joinOpenJob();
}

// At the end of the program a document still open is sent, as it would have been at endDoc,
// while the application (and so the font machinery) still exists; then the printers go.
void endOfProgram()
{
    Registry &r = registry();
    r.prompter = nullptr; // the window that showed status texts is gone by now
    for (PrinterSurface *p : r.list) {
        if (auto *pdf = dynamic_cast<PdfPrinter *>(p))
            pdf->setPrompter(nullptr);
        if (p->documentOpen())
            p->endDoc();
    }
    Printers::reset();
}

void build()
{
    Registry &r = registry();
    if (r.built)
        return;

    Printers::Found found;
    if (r.provider)
        found = r.provider();
    const int count = static_cast<int>(found.printers.size());
    auto pdf = std::make_unique<PdfPrinter>(r.prompter);
    PrinterSurface *pdfPointer = pdf.get();
    found.printers.push_back(std::move(pdf));
    adopt(std::move(found.printers));
    if (count > 0 && found.defaultIndex >= 0 && found.defaultIndex < count)
        r.current = r.list[static_cast<size_t>(found.defaultIndex)];
    else
        r.current = pdfPointer;
}
} // namespace

void Printers::registerProvider(Provider provider)
{
    registry().provider = std::move(provider);
    reset();
}

void Printers::setPrompter(Prompter *prompter)
{
    Registry &r = registry();
    r.prompter = prompter;
    for (PrinterSurface *p : r.list) {
        if (auto *pdf = dynamic_cast<PdfPrinter *>(p))
            pdf->setPrompter(prompter);
    }
}

Prompter *Printers::prompter()
{
    return registry().prompter;
}

const std::vector<PrinterSurface *> &Printers::installed()
{
    build();
    return registry().list;
}

PrinterSurface *Printers::current()
{
    build();
    return registry().current;
}

void Printers::setCurrent(PrinterSurface *printer)
{
    build();
    Registry &r = registry();
    if (std::find(r.list.begin(), r.list.end(), printer) != r.list.end())
        r.current = printer;
}

PrinterSurface *Printers::findByDevice(const QString &deviceName)
{
    for (PrinterSurface *p : installed()) {
        if (p->deviceName() == deviceName)
            return p;
    }
    return nullptr;
}

void Printers::install(std::vector<std::unique_ptr<PrinterSurface>> printers, int currentIndex)
{
    adopt(std::move(printers));
    Registry &r = registry();
    if (r.list.empty()) {
        r.built = false;
        r.current = nullptr;
        build();
        return;
    }
    currentIndex = std::clamp(currentIndex, 0, static_cast<int>(r.list.size()) - 1);
    r.current = r.list[static_cast<size_t>(currentIndex)];
}

void Printers::reset()
{
    Registry &r = registry();
    r.current = nullptr;
    r.list.clear();
    r.owned.clear();
    r.built = false;
}

PrintJob::PrintJob(const QString &name)
{
    Registry &r = registry();
    if (r.jobDepth++ > 0)
        return;
    r.jobName = name;
    joinOpenJob();
}

PrintJob::~PrintJob()
{
    Registry &r = registry();
    if (--r.jobDepth > 0)
        return;
    r.jobName.clear();
    for (PrinterSurface *p : r.list) {
        if (auto *pdf = dynamic_cast<PdfPrinter *>(p))
            pdf->endJob();
    }
}
