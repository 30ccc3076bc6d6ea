// A change to the meet that ends without its commit, however it ends, takes with it whatever
// was read inside it: a table cursor opened afterwards, the next import and the race type the
// entries keep per event all see the meet as it is, not as the change had made it.

#include "Scenario.h"

#include "entries/Entry.h"
#include "foundation/racetype.h"
#include "interchange/SDIFile.h"
#include "meet/Events.h"
#include "platform/db/MeetFileLock.h"
#include "platform/paths/AppPaths.h"
#include "support/FullDisk.h"
#include "support/MeetFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

using namespace Scenario;

namespace {

// An interchange record: 160 blanks with the given bytes from their first column (from 1).
QByteArray record(std::initializer_list<std::pair<int, QByteArray>> fields)
{
    QByteArray out(160, ' ');
    for (const auto &[first, bytes] : fields)
        out.replace(first - 1, bytes.size(), bytes);
    return out + "\r\n";
}

QByteArray result(const QByteArray &name, const QByteArray &time)
{
    return record({ { 1, "D0" }, { 3, "1" }, { 12, name }, { 56, "03072014" }, { 64, "11" },
        { 66, "F" }, { 67, "F" }, { 68, "400" }, { 72, "4" }, { 77, "UN12" }, { 89, time },
        { 97, "Y" }, { 116, time }, { 124, "Y" } });
}

// A club new to the meet, two of its swimmers and their results in an event the meet lacks:
// the import adds all of them.
QByteArray resultsFile()
{
    return record({ { 1, "A0" }, { 3, "1" }, { 4, "Ver. 3.0" }, { 12, "02" }, { 44, "Other Maker" },
               { 74, "Jane Contact" } })
        + record(
            { { 1, "C1" }, { 3, "1" }, { 12, "PCNEW" }, { 18, "New Swim Club" }, { 48, "New SC" } })
        + result("Harper, Ann", "5:10.00") + result("Lowe, Beth", "5:20.00")
        + record({ { 1, "Z0" }, { 3, "1" }, { 12, "02" } });
}

MeetFixture::Options smallMeet()
{
    MeetFixture::Options options;
    options.clubs = 2;
    options.swimmers = 6;
    options.events = 2;
    options.relayEvents = 0;
    options.individualEntries = 6;
    options.relayEntries = 0;
    options.finalsEvery = 0;
    return options;
}

// Every row of the tables an import writes, keys included.
QString snapshot(Database &db)
{
    QString out;
    for (const char *table : { "Teams", "Swimmer", "Events", "Entry", "Results", "Seeding" }) {
        auto rows = db.prepareFresh(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
        while (rows->step()) {
            out += QLatin1String(table);
            for (int c = 0; c < rows->columnCount(); ++c)
                out += QLatin1Char('|') + rows->textValue(c);
            out += QLatin1Char('\n');
        }
    }
    return out;
}

SdiImportResult import(Database &db, const QString &path, const std::function<void()> &last = {})
{
    SDIFile sdi;
    sdi.setDB(db);
    return sdi.importResults(path, false, last);
}

} // namespace

// The rollbacks: the engine's own after a full disk (a page limit; a real full disk on a small
// tmpfs when the test may mount one), the one a commit refused because the meet file was moved
// turns into, and a savepoint's. Each ends a results import at its last step (what a command
// adds to the file), after the import has looked up and added its club, swimmers and event,
// two event cursors have listed the events with the new one, and an entry has kept the race
// type of an event made one with finals inside the change. Then the import says what failed
// (its clean-up reads the events again), a new event cursor lists the events there are, the
// file imports as it would have with nothing failed before, and the event's next entry is a
// timed final again.
TEST(Rollback, WhatAChangeReadGoesWithItHoweverItEnds)
{
    FullDisk disk;
    ASSERT_TRUE(disk.isValid());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AppPaths::setCurrentFolder(dir.path());
    const QString file = dir.filePath(QStringLiteral("results.sd3"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(resultsFile());
    }
    // The meet once the file is imported, nothing having failed before.
    QString imported;
    {
        auto reference = MeetFixture::createMeet(dir.filePath(QStringLiteral("reference.sqlite")));
        MeetFixture::build(*reference, smallMeet());
        ASSERT_TRUE(import(*reference, file).imported);
        imported = snapshot(*reference);
    }

    struct Kind
    {
        const char *what;
        bool onFullDisk;
        bool inOuterChange; // the import's change is a savepoint of the test's
        // The import's last step: ends its change without the commit.
        std::function<void(Database &)> strike;
        // Makes the meet writable again, once the import is over: its own failure handling
        // may find the disk still full, and then says so by throwing.
        std::function<void(const QString &path)> recover;
        const char *words; // what the import says of the failure
    };
    const Kind kinds[] = {
        { "a full disk the engine rolled back (a page limit)", false, false,
            [](Database &db) {
                db.exec(QStringLiteral("PRAGMA max_page_count = 1")); // no page beyond the file
                try {
                    for (;;)
                        db.exec(QStringLiteral("INSERT INTO Teams (TeamCode) VALUES ('FILL')"));
                } catch (const DbError &) {
                    db.exec(QStringLiteral("PRAGMA max_page_count = 1073741823"));
                    throw;
                }
            },
            [](const QString &) {}, "The disk holding the meet is full; nothing was changed." },
        { "a full disk the engine rolled back (a full tmpfs at the commit)", true, false,
            [&](Database &) { disk.fill(); }, [&](const QString &) { disk.release(); },
            "The disk holding the meet is full; nothing was changed." },
        { "a commit refused: the meet file was moved", false, false,
            [](Database &db) { QFile::rename(db.path(), db.path() + QStringLiteral(".aside")); },
            [](const QString &path) { QFile::rename(path + QStringLiteral(".aside"), path); },
            "was moved or deleted while it was open; nothing was changed." },
        { "a savepoint rolled back", false, true,
            [](Database &) {
                throw DbError(SQLITE_ERROR, QStringLiteral("The command's last step failed."));
            },
            [](const QString &) {}, "The command's last step failed." },
    };
    int made = 0;
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.what);
        if (k.onFullDisk && !disk.isOwnFileSystem())
            continue; // mounting a tmpfs needs root
        const QString path = k.onFullDisk
            ? disk.filePath(QStringLiteral("meet.sqlite"))
            : dir.filePath(QStringLiteral("meet %1.sqlite").arg(++made));
        auto db = MeetFixture::createMeet(path);
        const MeetFixture::Contents meet = MeetFixture::build(*db, smallMeet());
        db->holdFile(MeetFileLock::take(path));
        const int event = meet.eventKeys.first();
        const QList<int> eventsBefore = intColumn(*db, "SELECT EventKey FROM Events");
        Entry entry;
        entry.setDB(*db);

        std::optional<Transaction> outer;
        if (k.inOuterChange)
            outer.emplace(*db);
        QString failure;
        try {
            const SdiImportResult failed = import(*db, file, [&] {
                Events first, second;
                first.setDB(*db);
                second.setDB(*db);
                first.openTable();
                second.openTable();
                EXPECT_EQ(second.eventCount(), eventsBefore.size() + 1);
                db->exec(
                    QStringLiteral("UPDATE Events SET Final = True WHERE EventKey = ?"), { event });
                const int swim = entry.AddSwimmer(meet.swimmerKeys.at(0), event, 1, 100.0f, 0, 0);
                EXPECT_EQ(count(*db, "SELECT raceType FROM Results WHERE ResultKey = ?", { swim }),
                    racetype::Prelim);
                k.strike(*db);
            });
            EXPECT_FALSE(failed.imported);
            failure = failed.refused;
        } catch (const DbError &e) {
            failure = e.message();
        }
        k.recover(path);
        EXPECT_TRUE(failure.contains(QString::fromUtf8(k.words))) << failure.toStdString();
        EXPECT_EQ(intColumn(*db, "SELECT EventKey FROM Events"), eventsBefore);

        {
            SCOPED_TRACE("a table cursor");
            QList<int> listed;
            EXPECT_NO_THROW({
                Events events;
                events.setDB(*db);
                for (events.moveFirst(); !events.eof(); events.moveNext())
                    listed << events.eventkey();
            });
            EXPECT_EQ(listed, eventsBefore);
        }
        {
            SCOPED_TRACE("the import's look-ups");
            SdiImportResult again;
            EXPECT_NO_THROW(again = import(*db, file));
            EXPECT_TRUE(again.imported) << again.refused.toStdString();
            EXPECT_EQ(snapshot(*db), imported);
        }
        {
            SCOPED_TRACE("the race type kept per event");
            int swim = 0;
            EXPECT_NO_THROW(
                swim = entry.AddSwimmer(meet.swimmerKeys.at(1), event, 1, 100.0f, 0, 0));
            EXPECT_EQ(count(*db, "SELECT raceType FROM Results WHERE ResultKey = ?", { swim }),
                racetype::TimedFinal);
        }
        if (outer)
            outer->commit();
    }
    AppPaths::setCurrentFolder({});
}
