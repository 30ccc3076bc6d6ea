// Every kind of whole file the program writes, written again on a full disk: the write says it
// failed, the file written before keeps every byte, and nothing new is left in the folder.

#include "support/FullDisk.h"
#include "foundation/AgeListFile.h"
#include "foundation/Profile.h"
#include "interchange/SDIFile.h"
#include "meet/Meet.h"
#include "platform/db/Database.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "printouts/WebExport.h"
#include "seeding/ScoreboardFile.h"
#include "support/MeetFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Every file under the folder with its bytes.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(
        folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files.insert(QDir(folder).relativeFilePath(path),
            file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)"));
    }
    return files;
}

AgeGroup ages(int minage, int maxage)
{
    AgeGroup group;
    group.setMinage(minage);
    group.setMaxage(maxage);
    return group;
}

} // namespace

TEST(FullDisk, EveryWholeFileKeepsItsOldBytesAndTheWriteFails)
{
    FullDisk disk;
    ASSERT_TRUE(disk.isValid());
    if (!disk.isOwnFileSystem())
        GTEST_SKIP() << "a full disk of its own needs a tmpfs mounted by root; the interchange "
                        "writer keeps work tables in the meet, which a file size limit refuses";
    const QString folder = disk.path();
    // The meet on another disk: some writers keep work tables in it.
    QTemporaryDir meetFolder;
    auto db = MeetFixture::createMeet(meetFolder.filePath(QStringLiteral("Spring Open.sqlite")));
    const MeetFixture::Contents meet = MeetFixture::build(*db, MeetFixture::Options());
    // The meet set-up files go beside their meet: an empty one on the disk, only read.
    auto setupDb = MeetFixture::createMeet(disk.filePath(QStringLiteral("Setup.sqlite")));
    ScriptedPrompter prompter;

    // Each writes its file kind into the folder, a little differently each time (`round`),
    // and says whether it succeeded.
    struct Kind
    {
        const char *what;
        std::function<bool(int round)> write;
    };
    const Kind kinds[] = {
        { "settings file",
            [&](int round) {
                Profile settings;
                settings.setFilename(QDir(folder).filePath(QStringLiteral("rivo6.ini")));
                bool all = true;
                for (int i = 0; i < (round == 0 ? 60 : 1); ++i)
                    all = settings.putProfile("Meet", "Key" + QString::number(i),
                              " round " + QString::number(round))
                        && all;
                return all;
            } },
        { "age list",
            [&](int round) {
                return AgeListFile(QDir(folder).filePath(QStringLiteral("ages.dat")))
                    .write({ ages(0, 10 + round), ages(11, 12), ages(13, 99) });
            } },
        { "scoreboard seed file",
            [&](int round) {
                return ScoreboardFile::write(QDir(folder).filePath(QStringLiteral("E001.scb")),
                    "1 Girls 50 Y Free\r\nLee, Ann " + QByteArray::number(round) + "\r\n", nullptr);
            } },
        { "meet set-up files",
            [&](int) {
                Meet setup;
                setup.setDB(*setupDb);
                setup.loadEvents();
                try {
                    setup.saveMeet();
                    return true;
                } catch (const MeetFileError &) {
                    return false;
                }
            } },
        { "interchange file",
            [&](int round) {
                SDIFile sdi;
                sdi.setDB(*db);
                sdi.setSwimOrg(1);
                sdi.createFile(QDir(folder).filePath(QStringLiteral("club")));
                sdi.writeHeader(QStringLiteral("Contact ") + QString::number(round), "5551212",
                    false, {}, {}, {}, {}, {}, {});
                sdi.writeTeamHeader(meet.clubKeys.first(), {});
                sdi.writeTeamEntry(meet.clubKeys.first());
                return sdi.writeEndSDI(false);
            } },
        { "web pages",
            [&](int round) {
                WebExport web;
                web.setDB(*db);
                WebExport::Options options;
                options.meetDir = folder;
                options.subDir = QStringLiteral("web");
                options.backColour = 0xFFFFFF - round;
                web.setOptions(options);
                return web.makeEntryPages(prompter);
            } },
    };

    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.what);
        const QStringList earlier = snapshot(folder).keys();
        ASSERT_TRUE(kind.write(0));
        // A file of the kind is there to be kept.
        const QMap<QString, QByteArray> before = snapshot(folder);
        ASSERT_GT(before.size(), earlier.size());
        disk.fill();
        const QMap<QString, QByteArray> filled = snapshot(folder);
        const bool written = kind.write(1);
        const QMap<QString, QByteArray> after = snapshot(folder);
        disk.release();
        EXPECT_FALSE(written);
        EXPECT_EQ(after.keys(), filled.keys());
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            // The meet's own files are not a whole file of this kind.
            if (it.key().startsWith(QStringLiteral("Setup.sqlite")))
                continue;
            EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
        }
        // Once there is room again the same write succeeds.
        EXPECT_TRUE(kind.write(2));
    }
    EXPECT_EQ(prompter.messages.size(), 1u);
}
