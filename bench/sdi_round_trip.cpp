// The championship meet's whole round trip through interchange files: swims the meet, writes
// its 60 club entry files and its results file, then imports the entry files into an empty
// meet with the same events (as "Import all files" does) and the results file over them, as a
// meet that receives the clubs' entries and later another meet's results does. The same
// Teams, Swimmer, Entry, Results, Seeding, Splits and RelayNames rows the imports leave are
// then inserted into another such meet with bare prepared statements in one transaction. Last
// line: "ratio: X" (writing and importing / bare inserts).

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
    SDIFile writer;
    writer.setDB(*source);
    writer.setSwimOrg(1);
    QStringList entryFiles;
    QString resultsFile;
    if (!SdiBench::writeClubEntryFiles(writer, meet.clubKeys, dir, &entryFiles)
        || !SdiBench::writeResultsFile(writer, meet.clubKeys, dir, &resultsFile))
        return 1;
    const double writeMs = timer.nsecsElapsed() / 1e6;
    std::printf("%d club entry files and the results file written in %.1f ms\n",
        int(entryFiles.size()), writeMs);

    auto target = MeetFixture::createMeet(dir.filePath(QStringLiteral("target.sqlite")));
    BareTables::copyEvents(source->handle(), target->handle());
    SDIFile reader;
    reader.setDB(*target);
    timer.restart();
    // As "Import all files" reads them: the entry files in one command.
    const QList<SDIFile::FileRead> kept
        = reader.readEntryFiles(entryFiles, {}, [](const QString &, const SdiImportResult &result) {
              if (!result.imported)
                  std::fprintf(stderr, "import failed: %s\n", qPrintable(result.refused));
          });
    if (kept.size() != entryFiles.size())
        return 1;
    const double entriesMs = timer.nsecsElapsed() / 1e6;
    timer.restart();
    const SdiImportResult result = reader.importResults(resultsFile, false);
    if (!result.imported) {
        std::fprintf(stderr, "import failed: %s\n", qPrintable(result.refused));
        return 1;
    }
    const double resultsMs = timer.nsecsElapsed() / 1e6;
    std::printf("entry files imported in %.1f ms, the results file over them in %.1f ms\n",
        entriesMs, resultsMs);
    const double roundTripMs = writeMs + entriesMs + resultsMs;
    std::printf("round trip: %.1f ms (target: under 2000 ms)\n", roundTripMs);

    const double bareMs = SdiBench::bareInsertMs(*source, *target, dir,
        { "Teams", "Swimmer", "Entry", "Results", "Seeding", "Splits", "RelayNames" });
    std::printf("ratio: %.2f\n", roundTripMs / bareMs);
    return 0;
}
