#include "foundation/SetupData.h"
#include "interchange/SDIFile.h"
#include "platform/db/Database.h"
#include "platform/paths/AppPaths.h"
#include "scoring/Scoring.h"
#include "support/MeetFixture.h"
#include "support/MeetGenerator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A generated meet, placed and scored at the single level by the program's own placing.
MeetGenerator::Meet placedMeet(Database &db, unsigned seed)
{
    const MeetGenerator::Meet meet = MeetGenerator::build(db, seed);
    SetupData setup;
    setup.setLanes(meet.lanes);
    setup.setFinalheats(meet.finalHeats);
    setup.putScoreLevel(QStringLiteral("Single"));
    Scoring scoring;
    scoring.setDB(db);
    scoring.putIndividualScores({ 20, 17, 16, 15, 14, 13, 12, 11, 9, 7, 6, 5, 4, 3, 2, 1 }, 1);
    scoring.putRelayScores({ 40, 34, 32, 30, 28, 26, 24, 22 }, 1);
    scoring.rescoreEvents(meet.eventKeys);
    return meet;
}

QStringList clubEntryFiles(Database &db, const MeetGenerator::Meet &meet, const QString &folder)
{
    QStringList files;
    SDIFile writer;
    writer.setDB(db);
    writer.setSwimOrg(1);
    for (int club : meet.clubKeys) {
        files << writer.createFile(QDir(folder).filePath(QStringLiteral("club%1").arg(club)));
        writer.writeHeader("Contact", "555-1212", false, {}, {}, {}, {}, {}, {});
        writer.writeTeamHeader(club, {});
        writer.writeTeamEntry(club);
        EXPECT_TRUE(writer.writeEndSDI(false)) << writer.lastError().toStdString();
    }
    return files;
}

QString resultsFile(Database &db, const MeetGenerator::Meet &meet, const QString &folder)
{
    SDIFile writer;
    writer.setDB(db);
    writer.setSwimOrg(1);
    writer.setAllowNTs(true);
    writer.setPrelimCourse(1);
    writer.setSplitDist(meet.exportSplitDistance, QStringLiteral("C"));
    const QString path = writer.createFile(QDir(folder).filePath(QStringLiteral("results")));
    writer.writeHeader("Contact", "555-1212", true, "1", {}, {}, {}, {}, {});
    for (int club : meet.clubKeys) {
        writer.writeTeamHeader(club, {});
        writer.writeTeamResults(club);
    }
    EXPECT_TRUE(writer.writeEndSDI(true)) << writer.lastError().toStdString();
    return path;
}

// The results file as other vendors write a relay's splits: each leg's G0 says in columns 57-58
// how many splits the whole swim has (four legs' worth), not how many the leg carries.
QString otherVendorsLayout(const QString &path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = in.readAll().split('\n');
    bool inLegs = false;
    for (QByteArray &line : lines) {
        if (line.startsWith("F0"))
            inLegs = true;
        else if (line.startsWith("G0") && inLegs && line.size() > 58) {
            const int count = line.mid(56, 2).trimmed().toInt();
            line.replace(56, 2, QByteArray::number(4 * count).rightJustified(2, ' '));
        } else if (!line.startsWith("G0"))
            inLegs = false;
    }
    const QString out = path + QStringLiteral("-other.sd3");
    QFile file(out);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(lines.join('\n'));
    return out;
}

QString importEntries(Database &db, const QStringList &files)
{
    SDIFile reader;
    reader.setDB(db);
    QStringList problems;
    for (const QString &path : files) {
        const SdiImportResult result = reader.readteamsd3(path);
        if (!result.imported)
            problems << QFileInfo(path).fileName() + " refused: " + result.refused;
        problems << result.messages;
    }
    return problems.join('\n');
}

QString importResults(Database &db, const QString &path)
{
    SDIFile reader;
    reader.setDB(db);
    const SdiImportResult result = reader.importResults(path, false);
    return result.imported ? QString() : "refused: " + result.refused;
}

std::string report(unsigned seed, const char *road, const QString &difference)
{
    return QStringLiteral("seed %1, %2:\n   %3")
        .arg(seed)
        .arg(QLatin1String(road), difference)
        .toStdString();
}

} // namespace

// Over generated meets: each club's entry file and the results file this program writes, read
// back into the meet that wrote them and into a fresh meet (events of other keys, found by their
// numbers), give the same swimmers, entries, swims, places, splits and legs as the meet holds:
// nothing added, lost or moved, also when a file is read a second time. The results file is also
// read with its relay splits laid out as other vendors write them. The generator draws the
// shapes that went wrong before: names the 28 name columns cut, accents, letters outside the
// file's code page, preferred names, siblings and namesakes, partial relays with legs swum only
// in the final, blank split slots, splits finer than the file's split distance.
TEST(FilesRoundTrip, EveryWrittenFileReadsBackWhole)
{
    const unsigned seeds[] = { 1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377, 610, 987, 1597,
        2584, 4181, 6765, 10946 };
    for (const unsigned seed : seeds) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        AppPaths::setCurrentFolder(dir.path());
        auto source = MeetFixture::createMeet(dir.filePath(QStringLiteral("source.sqlite")));
        const MeetGenerator::Meet meet = placedMeet(*source, seed);
        const QStringList clubFiles = clubEntryFiles(*source, meet, dir.path());
        const QString results = resultsFile(*source, meet, dir.path());
        const QString otherResults = otherVendorsLayout(results);
        ASSERT_FALSE(otherResults.isEmpty());

        const QStringList everything = MeetDump::rows(*source, MeetDump::Carried::Everything);
        const QStringList entered = MeetDump::rows(*source, MeetDump::Carried::ClubEntryFile);
        const QStringList swum = MeetDump::rows(*source, MeetDump::Carried::ResultsFile);
        const QString counts = MeetDump::tableCounts(*source);
        EXPECT_GT(swum.filter(QStringLiteral("P|")).size(), 0) << "seed " << seed;
        EXPECT_GT(swum.filter(QStringLiteral("L|")).size(), 0) << "seed " << seed;

        // Whatever the meet read holds must match (not only what a file would carry of it).
        auto check = [&](const char *road, const QStringList &expected, Database &db,
                         MeetDump::Carried carried) {
            const QStringList found = MeetDump::rows(db, carried, false);
            const QString difference = MeetDump::firstDifference(expected, found);
            EXPECT_TRUE(difference.isEmpty()) << report(seed, road, difference);
        };
        {
            auto fresh = MeetFixture::createMeet(dir.filePath(QStringLiteral("entries.sqlite")));
            MeetDump::copyEvents(*source, *fresh);
            EXPECT_EQ(importEntries(*fresh, clubFiles), QString()) << "seed " << seed;
            check("club entry files into a fresh meet", entered, *fresh,
                MeetDump::Carried::ClubEntryFile);
            importEntries(*fresh, clubFiles);
            check("club entry files read twice into a fresh meet", entered, *fresh,
                MeetDump::Carried::ClubEntryFile);
        }
        {
            auto fresh = MeetFixture::createMeet(dir.filePath(QStringLiteral("results.sqlite")));
            MeetDump::copyEvents(*source, *fresh);
            EXPECT_EQ(importResults(*fresh, results), QString()) << "seed " << seed;
            check("results file into a fresh meet", swum, *fresh, MeetDump::Carried::ResultsFile);
            importResults(*fresh, results);
            check("results file read twice into a fresh meet", swum, *fresh,
                MeetDump::Carried::ResultsFile);
        }
        {
            auto fresh = MeetFixture::createMeet(dir.filePath(QStringLiteral("other.sqlite")));
            MeetDump::copyEvents(*source, *fresh);
            EXPECT_EQ(importResults(*fresh, otherResults), QString()) << "seed " << seed;
            check("results file in other vendors' relay layout into a fresh meet", swum, *fresh,
                MeetDump::Carried::ResultsFile);
        }
        {
            EXPECT_EQ(importEntries(*source, clubFiles), QString()) << "seed " << seed;
            check("club entry files into the meet that wrote them", everything, *source,
                MeetDump::Carried::Everything);
            EXPECT_EQ(MeetDump::tableCounts(*source), counts)
                << "seed " << seed << ", club entry files into the meet that wrote them";
        }
        {
            // A second copy of the meet, untouched by the entry files.
            auto again = MeetFixture::createMeet(dir.filePath(QStringLiteral("again.sqlite")));
            placedMeet(*again, seed);
            EXPECT_EQ(importResults(*again, results), QString()) << "seed " << seed;
            check("results file into the meet that wrote it", everything, *again,
                MeetDump::Carried::Everything);
            EXPECT_EQ(MeetDump::tableCounts(*again), counts)
                << "seed " << seed << ", results file into the meet that wrote it";
        }
        AppPaths::setCurrentFolder({});
    }
}
