// Writes the championship meet's 60 club entry files, then imports them into an empty meet
// with the same events as "Import all files" does (one command: one transaction, a savepoint
// per file), and inserts the same Teams, Swimmer, Entry, Results and Seeding rows
// into another such meet with bare prepared statements in one transaction. Last line:
// "ratio: X" (import / bare inserts).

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

    QElapsedTimer timer;
    timer.start();
    SDIFile writer;
    writer.setDB(*source);
    writer.setSwimOrg(1);
    QStringList files;
    if (!SdiBench::writeClubEntryFiles(writer, meet.clubKeys, dir, &files))
        return 1;
    const double writeMs = timer.nsecsElapsed() / 1e6;
    std::printf("%d club entry files written in %.1f ms\n", int(files.size()), writeMs);

    auto target = MeetFixture::createMeet(dir.filePath(QStringLiteral("target.sqlite")));
    BareTables::copyEvents(source->handle(), target->handle());
    SDIFile reader;
    reader.setDB(*target);
    timer.restart();
    // As "Import all files" reads them: the entry files in one command.
    const QList<SDIFile::FileRead> kept
        = reader.readEntryFiles(files, {}, [](const QString &, const SdiImportResult &result) {
              if (!result.imported)
                  std::fprintf(stderr, "import failed: %s\n", qPrintable(result.refused));
          });
    if (kept.size() != files.size())
        return 1;
    const double importMs = timer.nsecsElapsed() / 1e6;
    std::printf("imported in %.1f ms\n", importMs);

    const double bareMs = SdiBench::bareInsertMs(
        *source, *target, dir, { "Teams", "Swimmer", "Entry", "Results", "Seeding" });
    std::printf("target: import within 2x of the bare inserts\n");
    std::printf("ratio: %.2f\n", importMs / bareMs);
    return 0;
}
