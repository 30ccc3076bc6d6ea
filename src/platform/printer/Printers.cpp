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
    // The PrintJob scopes open, outermost first.
    struct Job
    {
        QString name;
        bool ownFile = false; // the outermost, or an OwnFile job
    };
    std::vector<Job> jobs;
};

Registry &registry()
{
    static Registry r;
    return r;
}

void endOfProgram();

// The name of the innermost job that has a file of its own.
QString openFileName()
{
    const Registry &r = registry();
    for (auto job = r.jobs.rbegin(); job != r.jobs.rend(); ++job) {
        if (job->ownFile)
            return job->name;
    }
    return {};
}

// The printers take up the job open now: those that join the list while a command prints as
// well, and all of them again when an inner job with a file of its own has ended.
void joinOpenJob()
{
    Registry &r = registry();
    if (r.jobs.empty())
        return;
    const QString name = openFileName();
    for (PrinterSurface *p : r.list)
        p->beginJob(name);
}

// The job's documents go out: one still open is ended first (it belongs to this job, not to
// whatever prints next), then every printer finishes the job.
void endOpenJob()
{
    for (PrinterSurface *p : registry().list) {
        if (p->documentOpen())
            p->endDoc();
        p->endJob();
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

PrintJob::PrintJob(const QString &name, Nesting nesting)
{
    Registry &r = registry();
    const bool ownFile = r.jobs.empty() || nesting == OwnFile;
    QString jobName = name;
    if (ownFile && !r.jobs.empty()) {
        if (jobName.isEmpty())
            jobName = openFileName();
        endOpenJob();
    }
    r.jobs.push_back({ jobName, ownFile });
    if (ownFile)
        joinOpenJob();
}

PrintJob::~PrintJob()
{
    Registry &r = registry();
    if (r.jobs.empty())
        return;
    const bool ownFile = r.jobs.back().ownFile;
    r.jobs.pop_back();
    if (!ownFile)
        return;
    endOpenJob();
    joinOpenJob();
}
