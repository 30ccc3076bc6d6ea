#pragma once

#include <QStringList>

#include <functional>

class Database;
class Prompter;
class QWidget;
class SDIFile;
class clsPrinters;

// The Entries menu's two interchange imports. Each reads through the main window's SDIFile,
// reports through the prompter (a refused file, skipped lines) and lists the entries whose
// event the meet lacks in "Error importing entry". Errors never pass out of them.
namespace SdiCommands {

// Shows the "Error importing entry" list; the program's shows ImportError modal.
using ShowErrors = std::function<void(const QStringList &messages, clsPrinters *printer)>;
ShowErrors importErrorDialog(QWidget *parent);

inline const char *const EntryFilter = "Entry files (*.sd3 *.cl2);;All files (*)";

// "Import entry file". Returns true when a file was imported (the caller refills its club
// list).
bool importEntryFile(SDIFile &sdi, Database &db, clsPrinters *printer, Prompter &prompter,
    const ShowErrors &showErrors);
// "Import all files": every entry file of the chosen file's folder, one import each; a
// refused file is reported and the next one read. Returns true when any file was imported.
bool importAllFiles(SDIFile &sdi, Database &db, clsPrinters *printer, Prompter &prompter,
    const ShowErrors &showErrors);

} // namespace SdiCommands
