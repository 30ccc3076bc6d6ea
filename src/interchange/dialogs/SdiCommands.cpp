#include "interchange/dialogs/SdiCommands.h"

#include "interchange/SDIFile.h"
#include "interchange/dialogs/ImportError.h"
#include "meet/Sessions.h"
#include "platform/db/Database.h"
#include "platform/prompts/Prompter.h"
#include "scoring/KeptPlaces.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

namespace SdiCommands {

namespace {

const QString Title = QStringLiteral("Import entry file");

// What an imported file did, for the status bar.
QString importSummary(const QString &path, const SdiImportResult &result)
{
    return QFileInfo(path).fileName() + QStringLiteral(": ") + result.summary();
}

// What a file read left in the meet, for the status bar: what it added, or that nothing of
// it is there, so the bar never shows a club the file added and took back, or another file's
// summary, as if it were this file's.
QString fileOutcome(const QString &path, const SdiImportResult &result)
{
    if (result.imported)
        return importSummary(path, result);
    const QString name = QFileInfo(path).fileName();
    if (result.declined)
        return QStringLiteral("\"%1\" was not kept: nothing of it is in the meet.").arg(name);
    return QStringLiteral("\"%1\" was not imported: nothing of it is in the meet.").arg(name);
}

// What "Import all files" did, all its files together.
QString commandOutcome(const QString &folder, qsizetype files, const QList<SDIFile::FileRead> &kept)
{
    if (files == 0)
        return QStringLiteral("No entry file (.sd3, .cl2) in %1.")
            .arg(QDir::toNativeSeparators(folder));
    SdiImportResult total;
    for (const SDIFile::FileRead &file : kept)
        total.addCounts(file.result);
    const QString imported = QStringLiteral("%1 of %2 files imported").arg(kept.size()).arg(files);
    return kept.isEmpty() ? imported + QLatin1Char('.')
                          : imported + QStringLiteral(": ") + total.summary();
}

// What the user must know of a file read: why it was refused, further notes, and the entries
// whose event the meet lacks, with what the file did when it was imported.
void report(SDIFile &sdi, const QString &path, const SdiImportResult &result, Prompter &prompter,
    const ShowErrors &showErrors)
{
    if (!result.refused.isEmpty())
        prompter.message(result.refused, Prompter::OkOnly | Prompter::Exclamation, Title);
    if (!result.notes.isEmpty())
        prompter.message(
            result.notes.join(QLatin1Char('\n')), Prompter::OkOnly | Prompter::Information, Title);
    // The list ends with the file's whole summary where it holds something the desk must act
    // on: entries whose event the meet lacks, swimmers whose names or birth dates the file gives
    // otherwise (each named).
    QStringList errors = result.messages;
    if (result.imported)
        errors << result.namesKept;
    if (result.imported && (result.entriesWithoutEvent > 0 || !result.namesKept.isEmpty()))
        errors << importSummary(path, result);
    if (!errors.isEmpty() && showErrors)
        showErrors(errors, sdi.printer());
}

template<class F>
bool guarded(Prompter &prompter, F &&work)
{
    try {
        return work();
    } catch (const DbError &error) {
        prompter.message(error.message(), Prompter::OkOnly | Prompter::Exclamation, Title);
    } catch (const std::exception &error) {
        prompter.message(
            QString::fromLocal8Bit(error.what()), Prompter::OkOnly | Prompter::Exclamation, Title);
    }
    return false;
}

} // namespace

ShowErrors importErrorDialog(QWidget *parent)
{
    return [parent](const QStringList &messages, clsPrinters *printer) {
        ImportError dialog(messages, printer, parent);
        dialog.exec();
    };
}

bool importEntryFile(SDIFile &sdi, Database &db, clsPrinters *printer, Prompter &prompter,
    const ShowErrors &showErrors)
{
    return guarded(prompter, [&] {
        sdi.setDB(db, printer);
        sdi.setPrompter(&prompter);
        const QString path = prompter.openFileName(Title, QString::fromLatin1(EntryFilter));
        if (path.isEmpty())
            return false;
        SdiImportResult result;
        {
            BusyPointer busy(prompter);
            result = sdi.readteamsd3(path);
        }
        prompter.status(fileOutcome(path, result), 2);
        report(sdi, path, result, prompter, showErrors);
        return result.imported;
    });
}

bool importAllFiles(SDIFile &sdi, Database &db, clsPrinters *printer, Prompter &prompter,
    const ShowErrors &showErrors)
{
    return guarded(prompter, [&] {
        const QString chosen = prompter.openFileName(
            QStringLiteral("Import all files"), QString::fromLatin1(EntryFilter));
        if (chosen.isEmpty())
            return false;
        sdi.setDB(db, printer);
        sdi.setPrompter(&prompter);
        const QString folder = QFileInfo(chosen).absolutePath();
        const QStringList files = SDIFile::entryFilesIn(folder);
        QList<SDIFile::FileRead> kept;
        try {
            BusyPointer busy(prompter);
            kept = sdi.readEntryFiles(
                files, [&](const QString &path) { prompter.status(QFileInfo(path).fileName(), 2); },
                [&](const QString &path, const SdiImportResult &result) {
                    // A file kept shows its progress; what is to be said of it waits for the
                    // commit. A file not kept is told of at once.
                    prompter.status(fileOutcome(path, result), 2);
                    if (!result.imported)
                        report(sdi, path, result, prompter, showErrors);
                });
        } catch (...) {
            // Not one file is in the meet: the panel no longer names what the last one added.
            prompter.status(QString(), 2);
            throw;
        }
        prompter.status(commandOutcome(folder, files.size(), kept), 2);
        for (const SDIFile::FileRead &file : kept)
            report(sdi, file.path, file.result, prompter, showErrors);
        return !kept.isEmpty();
    });
}

bool importResultsFile(SDIFile &sdi, Database &db, clsPrinters *printer, Prompter &prompter,
    bool asEntries, KeptPlaces *kept, const ShowErrors &showErrors)
{
    const QString title = asEntries ? QStringLiteral("SDI Results to use as entries")
                                    : QStringLiteral("SDI Result file");
    const QString path = prompter.openFileName(title, QString::fromLatin1(ResultsFilter));
    const auto addSessionAll = [&db] {
        Sessions sessions;
        sessions.setDB(db);
        sessions.addSessionAll();
    };
    return guarded(prompter, [&] {
        if (path.isEmpty()) {
            if (!asEntries)
                addSessionAll();
            return false;
        }
        sdi.setDB(db, printer);
        sdi.setPrompter(&prompter);
        SdiImportResult result;
        QString placedAgain;
        {
            BusyPointer busy(prompter);
            // A file that is refused or fails leaves the meet as it was, the session too.
            std::function<void()> sessionAll;
            if (!asEntries)
                sessionAll = addSessionAll;
            if (kept)
                kept->tellTo([&placedAgain](const QString &text) { placedAgain = text; });
            const auto tellAsBefore = qScopeGuard([kept] {
                if (kept)
                    kept->tellTo({});
            });
            result = sdi.importResults(path, asEntries, sessionAll);
        }
        QString summary = result.imported ? importSummary(path, result) : QString();
        // The summary is a sentence of its own; what was placed again follows as the next.
        if (!summary.isEmpty() && !placedAgain.isEmpty())
            summary += QLatin1Char(' ') + placedAgain + QLatin1Char('.');
        prompter.status(summary, 2);
        // The swimmers whose names or birth dates the file gives otherwise, each named, with the
        // whole summary after them.
        if (result.imported && !result.namesKept.isEmpty() && showErrors)
            showErrors(QStringList(result.namesKept) << summary, sdi.printer());
        if (!result.refused.isEmpty())
            prompter.message(result.refused, Prompter::OkOnly | Prompter::Exclamation, title);
        if (!result.notes.isEmpty())
            prompter.message(result.notes.join(QLatin1Char('\n')),
                Prompter::OkOnly | Prompter::Information, title);
        return result.imported;
    });
}

} // namespace SdiCommands
