// Swims the championship meet (a result for every swim, four splits per swim, relay legs),
// writes its results as one interchange results file, then imports that file into an empty
// meet with the same events, and inserts the same Teams, Swimmer, Entry, Results, Seeding,
// Splits and RelayNames rows into another such meet with bare prepared statements in one
// transaction. Last line: "ratio: X" (import / bare inserts).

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
    QString file;
    if (!SdiBench::writeResultsFile(writer, meet.clubKeys, dir, &file))
        return 1;
    std::printf("results file written in %.1f ms\n", timer.nsecsElapsed() / 1e6);

    auto target = MeetFixture::createMeet(dir.filePath(QStringLiteral("target.sqlite")));
    BareTables::copyEvents(source->handle(), target->handle());
    SDIFile reader;
    reader.setDB(*target);
    timer.restart();
    const SdiImportResult result = reader.importResults(file, false);
    if (!result.imported) {
        std::fprintf(stderr, "import failed: %s\n", qPrintable(result.refused));
        return 1;
    }
    const double importMs = timer.nsecsElapsed() / 1e6;
    std::printf("imported in %.1f ms\n", importMs);

    const double bareMs = SdiBench::bareInsertMs(*source, *target, dir,
        { "Teams", "Swimmer", "Entry", "Results", "Seeding", "Splits", "RelayNames" });
    std::printf("target: import within 2x of the bare inserts\n");
    std::printf("ratio: %.2f\n", importMs / bareMs);
    return 0;
}
