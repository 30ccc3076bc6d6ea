#pragma once

#include <QStringList>

#include <functional>

class Database;
class KeptPlaces;
class Prompter;
class QWidget;
class SDIFile;
class clsPrinters;

// The Entries menu's two interchange imports. Each reads through the main window's SDIFile,
// reports through the prompter (a refused file, skipped lines), shows in status panel 2 what
// each file read added, or that it was not kept or not imported, and lists the entries whose
// event the meet lacks and the swimmers whose names or birth dates the file gives otherwise
// than the meet keeps them, with the file's whole summary, in "Error importing entry". Errors
// never pass out of them.
namespace SdiCommands {

// Shows the "Error importing entry" list; the program's shows ImportError modal.
using ShowErrors = std::function<void(const QStringList &messages, clsPrinters *printer)>;
ShowErrors importErrorDialog(QWidget *parent);

inline const char *const EntryFilter = "Entry files (*.sd3 *.cl2);;All files (*)";

// "Import entry file". Returns true when a file was imported (the caller refills its club
// list).
bool importEntryFile(SDIFile &sdi, Database &db, clsPrinters *printer, Prompter &prompter,
    const ShowErrors &showErrors);
// "Import all files": every entry file of the chosen file's folder as one command
// (SDIFile::readEntryFiles): one transaction, a savepoint per file. A file refused, failed or
// declined is reported at once and the next one read; status panel 2 names each file and what
// it added, and once the command has committed, how many files it imported and what they added
// together. The notes and lists of the files kept are shown then; a failed commit keeps no
// file, is shown as any failed import and empties panel 2. Returns true when any file was
// imported.
bool importAllFiles(SDIFile &sdi, Database &db, clsPrinters *printer, Prompter &prompter,
    const ShowErrors &showErrors);

inline const char *const ResultsFilter = "SDI files (*.sd3 *.cl2)";

// "SDI Result file" (asEntries false) and "SDI Results to use as entries" (true): the chosen
// results file read through SDIFile::importResults under the busy pointer; a refused file and
// anything else the user should know is shown, what the file added in status panel 2. Returns
// true when a file was imported. "SDI Result file" adds the session "All"
// (Sessions::addSessionAll) in the import's transaction, or on its own when the dialog was
// cancelled; a file refused or failed adds none. `kept`, the open meet's KeptPlaces where it
// has one: the events the import placed again are named after what the file added, as a
// sentence of their own ("... made. Events 3, 5 placed again."), in the one panel both would otherwise take in turn.
// Where the file gives swimmers the meet held other names or birth dates (kept as the meet
// holds them), `showErrors` lists each with the whole summary after them.
bool importResultsFile(SDIFile &sdi, Database &db, clsPrinters *printer, Prompter &prompter,
    bool asEntries, KeptPlaces *kept = nullptr, const ShowErrors &showErrors = {});

} // namespace SdiCommands
