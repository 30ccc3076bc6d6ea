// The championship meet's round trip through interchange files, timed as the program's
// commands run it. The meet is swum; then its 60 club entry files are written as the entry
// desk's "Save team as SDI file" writes each (a fresh SDIFile per file, SDIFile::writeTeamEntry)
// and its results file as the export dialog writes it (SDIFile::writeTeamResults for every
// club); then, into an empty meet with the same events, "Import all files" reads the entry
// files (SDIFile::readEntryFiles: one transaction, a savepoint per file) and "Import results
// file" reads the results file over them (SDIFile::importResults, the session "All" added in
// its transaction), as a meet does that receives the clubs' entries and later another meet's
// results. Writing and importing are printed side by side, each against its bare baseline
// (SdiBench.h): the same rows read with bare statements and the same bytes written as
// durably; the same row changes applied with bare statements in the same transactions.
// Targets: the round trip under 2 s, and writing no slower than importing. Last line:
// "ratio: X" (writing and importing / their bare baselines).

#include "platform/paths/AppPaths.h"

#include <QCoreApplication>

#include "SdiBench.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("POOLWICK_HOME", dir.path().toUtf8());
    AppPaths::setCurrentFolder(dir.path());
    const QString entries = dir.filePath(QStringLiteral("entries"));
    QDir().mkpath(entries);

    auto source = MeetFixture::createMeet(dir.filePath(QStringLiteral("source.sqlite")));
    const MeetFixture::Contents meet = MeetFixture::build(*source, MeetFixture::championship());
    MeetFixture::swim(*source, meet);
    SdiBench::addSplits(*source);

    QElapsedTimer timer;
    timer.start();
    QStringList entryFiles;
    if (!SdiBench::writeClubEntryFiles(*source, meet.clubKeys, entries, &entryFiles))
        return 1;
    const double writeEntriesMs = timer.nsecsElapsed() / 1e6;
    timer.restart();
    SDIFile window; // the main window's object, used by the export and the imports
    QString resultsFile;
    if (!SdiBench::writeResultsFile(window, *source, meet.clubKeys,
            dir.filePath(QStringLiteral("results.sd3")), &resultsFile))
        return 1;
    const double writeResultsMs = timer.nsecsElapsed() / 1e6;

    auto target = MeetFixture::createMeet(dir.filePath(QStringLiteral("target.sqlite")));
    BareTables::copyEvents(source->handle(), target->handle());
    const SdiBench::Snapshot empty = SdiBench::snapshot(*target);
    ScriptedPrompter prompter;
    timer.restart();
    if (!SdiBench::importAllFiles(window, *target, prompter, entries, int(entryFiles.size())))
        return 1;
    const double importEntriesMs = timer.nsecsElapsed() / 1e6;
    const SdiBench::Snapshot entered = SdiBench::snapshot(*target);
    const auto files = SdiBench::clubOfRows(*target);
    timer.restart();
    if (!SdiBench::importResultsFile(window, *target, prompter, resultsFile))
        return 1;
    const double importResultsMs = timer.nsecsElapsed() / 1e6;
    const SdiBench::Snapshot swum = SdiBench::snapshot(*target);

    std::vector<QList<int>> eachClub;
    for (int club : meet.clubKeys)
        eachClub.push_back({ club });
    const double bareWriteMs = SdiBench::bareWriteMs(*source, entryFiles, eachClub, false)
        + SdiBench::bareWriteMs(*source, { resultsFile }, { meet.clubKeys }, true);
    const double bareImportMs = SdiBench::bareImportMs(empty, entered,
                                    dir.filePath(QStringLiteral("bare1.sqlite")), &files)
        + SdiBench::bareImportMs(entered, swum, dir.filePath(QStringLiteral("bare2.sqlite")));

    const double writeMs = writeEntriesMs + writeResultsMs;
    const double importMs = importEntriesMs + importResultsMs;
    std::printf("writing: %d club entry files %.1f ms, the results file %.1f ms: %.1f ms "
                "(bare reads and durable writes %.1f ms, %.2fx)\n",
        int(entryFiles.size()), writeEntriesMs, writeResultsMs, writeMs, bareWriteMs,
        writeMs / bareWriteMs);
    std::printf("importing: the entry files %.1f ms, the results file over them %.1f ms: %.1f ms "
                "(bare row changes %.1f ms, %.2fx)\n",
        importEntriesMs, importResultsMs, importMs, bareImportMs, importMs / bareImportMs);
    std::printf("round trip: %.1f ms (target: under 2000 ms); writing takes %.2f times the "
                "importing (target: 1 or less)\n",
        writeMs + importMs, writeMs / importMs);
    std::printf("ratio: %.2f\n", (writeMs + importMs) / (bareWriteMs + bareImportMs));
    return 0;
}
