// The championship meet's 60 club entry files, written as the entry desk's "Save team as SDI
// file" writes each (a fresh SDIFile per file, SDIFile::writeTeamEntry), then read into an
// empty meet with the same events by "Import all files" (SDIFile::readEntryFiles on the
// folder's entry files: one transaction, a savepoint per file, the status panel told of each
// file). Baselines (SdiBench.h): the writing against the same rows read with bare statements
// and the same bytes written as durably; the import against the same row changes applied with
// bare prepared statements in one transaction with a savepoint per file, on a connection with
// the program's settings. Last line: "ratio: X" (import / its bare baseline).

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

    QElapsedTimer timer;
    timer.start();
    QStringList files;
    if (!SdiBench::writeClubEntryFiles(*source, meet.clubKeys, entries, &files))
        return 1;
    const double writeMs = timer.nsecsElapsed() / 1e6;

    auto target = MeetFixture::createMeet(dir.filePath(QStringLiteral("target.sqlite")));
    BareTables::copyEvents(source->handle(), target->handle());
    const SdiBench::Snapshot empty = SdiBench::snapshot(*target);
    SDIFile window; // the main window's object
    ScriptedPrompter prompter;
    timer.restart();
    if (!SdiBench::importAllFiles(window, *target, prompter, entries, int(files.size())))
        return 1;
    const double importMs = timer.nsecsElapsed() / 1e6;
    const SdiBench::Snapshot entered = SdiBench::snapshot(*target);
    const auto byFile = SdiBench::clubOfRows(*target);

    std::vector<QList<int>> eachClub;
    for (int club : meet.clubKeys)
        eachClub.push_back({ club });
    const double bareWriteMs = SdiBench::bareWriteMs(*source, files, eachClub, false);
    const double bareImportMs = SdiBench::bareImportMs(
        empty, entered, dir.filePath(QStringLiteral("bare.sqlite")), &byFile);
    std::printf("%d club entry files written in %.1f ms (bare reads and durable writes %.1f ms, "
                "%.2fx)\n",
        int(files.size()), writeMs, bareWriteMs, writeMs / bareWriteMs);
    std::printf("imported in %.1f ms (bare row changes %.1f ms)\n", importMs, bareImportMs);
    std::printf("target: import within 2x of its bare baseline\n");
    std::printf("ratio: %.2f\n", importMs / bareImportMs);
    return 0;
}
