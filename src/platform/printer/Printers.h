#pragma once

#include "platform/printer/PrinterSurface.h"

#include <functional>
#include <memory>
#include <vector>

class Prompter;

// The installed printers and the one current printer of the whole program. All printing goes
// to the current printer, whichever object made it current.
//
// The list is made on first use: the printers a registered provider finds (the program
// registers the system's printers at start-up; model code cannot reach them), then the
// built-in "PDF file" printer. The provider's default printer is current at first; with no
// printer installed, "PDF file" is.
//
// The registry owns the printers; pointers to them stay valid until reset() or install(). When
// the application object goes, a document still open is ended (sent or saved) and the
// printers are released.
class Printers
{
public:
    struct Found
    {
        std::vector<std::unique_ptr<PrinterSurface>> printers;
        int defaultIndex = 0; // which of them is current at first; -1 for "PDF file"
    };
    using Provider = std::function<Found()>;

    // Called once by the program before anything prints.
    static void registerProvider(Provider provider);
    // Where the printers report what became of a document (the file a PDF went to, a job
    // that could not be sent).
    static void setPrompter(Prompter *prompter);
    // nullptr when none is set, and once the program is ending.
    static Prompter *prompter();

    static const std::vector<PrinterSurface *> &installed();
    // Never null.
    static PrinterSurface *current();
    // A printer of installed(); anything else is ignored.
    static void setCurrent(PrinterSurface *printer);
    // The first installed printer with this device name (exact), or nullptr.
    static PrinterSurface *findByDevice(const QString &deviceName);

    // Replaces the list with the given printers (for tests); the one at currentIndex is current.
    // No "PDF file" printer is added.
    static void install(
        std::vector<std::unique_ptr<PrinterSurface>> printers, int currentIndex = 0);
    // Forgets the list; the next use builds it again from the provider.
    static void reset();
};

// One print job: a command's printing, or one press of a print button. While a PrintJob
// lives, the built-in "PDF file" printer puts every document ended on it into one file named
// after `name` (say the meet's and the printout's names) and the time; the file is finished,
// and the user told where it is, when the job ends. Installed printers are not touched: each
// document stays a job of its own there. A document still open when a job ends belongs to it
// and is ended with it, on every printer.
//
// Jobs nest. A Joined job (a printout that is part of a larger one) adds its documents to the
// job around it; its name does not count. An OwnFile job is one press of a print button in a
// window that stays open while its command's job lives: what the job around it has gathered
// so far is finished first, this job's documents make a file of their own, finished when it
// ends, and the job around it then goes on (into a further file, should it print more).
// Without a name an OwnFile job takes the name of the job around it. Outside any job both
// kinds are the same.
class PrintJob
{
public:
    enum Nesting { Joined, OwnFile };

    explicit PrintJob(const QString &name = QString(), Nesting nesting = Joined);
    ~PrintJob();
    PrintJob(const PrintJob &) = delete;
    PrintJob &operator=(const PrintJob &) = delete;
};
