// The championship meet swum (a result for every swim, four splits per swim, relay legs), its
// results written as one interchange results file as the export dialog writes it
// (SDIFile::writeTeamResults for every club), then read into an empty meet with the same
// events by "Import results file" (SDIFile::importResults, the session "All" added in its
// transaction, each swimmer shown in the status panel). Baselines (SdiBench.h): the writing
// against the same rows read with bare statements and the same bytes written as durably; the
// import against the same row changes applied with bare prepared statements in one
// transaction, on a connection with the program's settings. Last line: "ratio: X" (import /
// its bare baseline).

#include "platform/paths/AppPaths.h"

#include <QCoreApplication>

#include "SdiBench.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("POOLWICK_HOME", dir.path().toUtf8());
    AppPaths::setCurrentFolder(dir.path());

    auto source = MeetFixture::createMeet(dir.filePath(QStringLiteral("source.sqlite")));
    const MeetFixture::Contents meet = MeetFixture::build(*source, MeetFixture::championship());
    MeetFixture::swim(*source, meet);
    SdiBench::addSplits(*source);

    QElapsedTimer timer;
    timer.start();
    SDIFile window; // the main window's object
    QString file;
    if (!SdiBench::writeResultsFile(
            window, *source, meet.clubKeys, dir.filePath(QStringLiteral("results.sd3")), &file))
        return 1;
    const double writeMs = timer.nsecsElapsed() / 1e6;

    auto target = MeetFixture::createMeet(dir.filePath(QStringLiteral("target.sqlite")));
    BareTables::copyEvents(source->handle(), target->handle());
    const SdiBench::Snapshot empty = SdiBench::snapshot(*target);
    ScriptedPrompter prompter;
    timer.restart();
    if (!SdiBench::importResultsFile(window, *target, prompter, file))
        return 1;
    const double importMs = timer.nsecsElapsed() / 1e6;
    const SdiBench::Snapshot swum = SdiBench::snapshot(*target);

    const double bareWriteMs = SdiBench::bareWriteMs(*source, { file }, { meet.clubKeys }, true);
    const double bareImportMs
        = SdiBench::bareImportMs(empty, swum, dir.filePath(QStringLiteral("bare.sqlite")));
    std::printf("results file written in %.1f ms (bare reads and durable writes %.1f ms, %.2fx)\n",
        writeMs, bareWriteMs, writeMs / bareWriteMs);
    std::printf("imported in %.1f ms (bare row changes %.1f ms)\n", importMs, bareImportMs);
    std::printf("target: import within 2x of its bare baseline\n");
    std::printf("ratio: %.2f\n", importMs / bareImportMs);
    return 0;
}
