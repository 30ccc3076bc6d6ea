#include "entries/MeetUpgrade.h"

#include "foundation/Indexer.h"
#include "meet/Meet.h"
#include "platform/db/Database.h"
#include "scoring/Scoring.h"
#include "support/MeetFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

namespace {

// A meet database as an older version left it. It is built complete, with the tables the
// upgrade's companions open, then the fields and the table that later versions added are
// taken out again. Event and score keys start above 40,000, beyond the 16-bit range.
class OldMeet
{
public:
    enum Layout {
        NoVersion, // before 6.53: no Meet.Version and none of the later fields
        Version653, // Meet.Version 6.53; Entry.Unofficial still missing
    };

    explicit OldMeet(Layout layout)
    {
        m_db = MeetFixture::createMeet(m_dir.filePath(QStringLiteral("old.sqlite")));
        Database &db = *m_db;

        dropField("Entry", "Unofficial");
        dropField("Events", "HeatsAtNight");
        dropField("Events", "ScoreNameKey");
        dropField("Swimmer", "SwimUp");
        dropField("Scoring", "ScoreNameKey");
        db.execScript(QStringLiteral("ALTER TABLE ScoreNames RENAME TO ScoreNamesOfNewerMeets;"));
        if (layout == NoVersion)
            dropField("Meet", "Version");
        else
            db.exec(QStringLiteral("UPDATE Meet SET Version = ?"), { 6.53f });
        db.schemaChanged();

        for (int key : { 40001, 40002 })
            db.exec(QStringLiteral("INSERT INTO Events (EventKey, EventNumber, Distance) "
                                   "VALUES (?, ?, 50)"),
                { key, QString::number(key) });
        // The points of the meet's one score list, written before score plans existed.
        int scoringKey = 40000;
        for (float points : { 9.0f, 7.0f, 6.0f })
            db.exec(QStringLiteral("INSERT INTO Scoring (ScoringKey, Place, Points, ScoreType) "
                                   "VALUES (?, ?, ?, 1)"),
                { ++scoringKey, scoringKey - 40000, points });
    }

    Database &db() { return *m_db; }

    // What opening the meet leaves: the upgrade, then the meet record as every model object
    // opens it.
    void open()
    {
        MeetUpgrade::run(*m_db);
        Meet meet;
        meet.setDB(*m_db);
        meet.openTable();
    }

    float version() { return m_db->scalar(QStringLiteral("SELECT Version FROM Meet")).toFloat(); }
    bool has(const char *table, const char *field)
    {
        return m_db->fieldExists(QString::fromLatin1(table), QString::fromLatin1(field));
    }

private:
    void dropField(const char *table, const char *field)
    {
        const QString t = QString::fromLatin1(table);
        const QString f = QString::fromLatin1(field);
        const QString index = m_db->indexFor(t, f);
        if (!index.isEmpty())
            m_db->execScript(QStringLiteral("DROP INDEX \"%1\";").arg(index));
        m_db->execScript(QStringLiteral("ALTER TABLE \"%1\" DROP COLUMN \"%2\";").arg(t, f));
        m_db->schemaChanged();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
};

void expectStep2Done(OldMeet &meet)
{
    Database &db = meet.db();
    EXPECT_EQ(meet.version(), 6.57f);
    EXPECT_TRUE(meet.has("Events", "HeatsAtNight"));
    EXPECT_TRUE(meet.has("Events", "ScoreNameKey"));
    EXPECT_EQ(
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM Events WHERE ScoreNameKey = 1")).toInt(), 2);
    EXPECT_TRUE(meet.has("Swimmer", "SwimUp"));
    EXPECT_TRUE(meet.has("Scoring", "ScoreNameKey"));
    ASSERT_TRUE(db.tableExists(QStringLiteral("ScoreNames")));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ScoreNames")).toInt(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ScoreName FROM ScoreNames WHERE ScoreNameKey = 1"))
                  .toString(),
        "Default");
    // The list written before plans existed is plan 1, the plan every event now uses.
    Scoring scoring;
    scoring.setDB(db);
    EXPECT_EQ(scoring.getIndividualScores(1), (QList<float> { 9, 7, 6 }));
}

} // namespace

TEST(VersionUpgrade, DatabaseWithoutVersionGainsEveryLaterField)
{
    OldMeet meet(OldMeet::NoVersion);
    meet.open();
    EXPECT_TRUE(meet.has("Meet", "Version"));
    EXPECT_TRUE(meet.has("Entry", "Unofficial"));
    expectStep2Done(meet);
    EXPECT_EQ(meet.db().scalar(QStringLiteral("SELECT MeetName FROM Meet")).toString(),
        "Fixture Championship");
}

TEST(VersionUpgrade, Version653RunsOnlyTheSecondStep)
{
    OldMeet meet(OldMeet::Version653);
    meet.open();
    expectStep2Done(meet);
    // The first step would have added Unofficial.
    EXPECT_FALSE(meet.has("Entry", "Unofficial"));
}

TEST(VersionUpgrade, OtherVersionsAreLeftAlone)
{
    for (float version : { 6.57f, 6.6f, 6.55f }) {
        SCOPED_TRACE(version);
        OldMeet meet(OldMeet::Version653);
        meet.db().exec(QStringLiteral("UPDATE Meet SET Version = ?"), { version });
        meet.open();
        EXPECT_EQ(meet.version(), version);
        EXPECT_FALSE(meet.has("Events", "HeatsAtNight"));
        EXPECT_FALSE(meet.db().tableExists(QStringLiteral("ScoreNames")));
    }
}

TEST(VersionUpgrade, OpeningTwiceUpgradesOnce)
{
    OldMeet meet(OldMeet::NoVersion);
    meet.open();
    // A second run of the 6.57 step would put every event back on plan 1 and add a second
    // "Default".
    meet.db().exec(QStringLiteral("UPDATE Events SET ScoreNameKey = 2 WHERE EventKey = 40002"));
    meet.open();
    EXPECT_EQ(meet.db()
                  .scalar(QStringLiteral("SELECT ScoreNameKey FROM Events "
                                         "WHERE EventKey = 40002"))
                  .toInt(),
        2);
    EXPECT_EQ(meet.db().scalar(QStringLiteral("SELECT COUNT(*) FROM ScoreNames")).toInt(), 1);
    EXPECT_EQ(meet.version(), 6.57f);
}

TEST(VersionUpgrade, EmptyMeetTableIsNotUpgraded)
{
    OldMeet meet(OldMeet::NoVersion);
    meet.db().exec(QStringLiteral("DELETE FROM Meet"));
    meet.open();
    EXPECT_FALSE(meet.has("Meet", "Version"));
    EXPECT_FALSE(meet.has("Events", "HeatsAtNight"));
}

// The engine refuses a write of the meet row while the switch is on: in the first step the
// version 6.53, in the second the version 6.57, the step's last write. Everything the step
// added before must go too, and the next opening, with the switch off, must run it again.
TEST(VersionUpgrade, FailingStepLeavesTheOldVersionAndRunsAgainLater)
{
    for (const bool firstStep : { true, false }) {
        SCOPED_TRACE(firstStep ? "first step" : "second step");
        OldMeet meet(OldMeet::NoVersion);
        Database &db = meet.db();
        db.execScript(
            QStringLiteral("CREATE TABLE Refuse (OnOff INTEGER); INSERT INTO Refuse VALUES (1);"));
        if (firstStep) {
            db.execScript(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Meet "
                                         "WHEN (SELECT OnOff FROM Refuse) = 1 "
                                         "BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
        } else {
            // The trigger names Version, so the field must be there; its empty value still
            // counts as no version.
            Indexer ix;
            ix.openTable(db, QStringLiteral("Meet"));
            ix.createSingle(QStringLiteral("Version"));
            db.exec(QStringLiteral("UPDATE Meet SET Version = NULL"));
            db.execScript(
                QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Meet "
                               "WHEN (SELECT OnOff FROM Refuse) = 1 AND NEW.Version > 6.56 "
                               "BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
        }
        EXPECT_THROW(meet.open(), DbError);

        if (firstStep) {
            EXPECT_FALSE(meet.has("Meet", "Version"));
            EXPECT_FALSE(meet.has("Entry", "Unofficial"));
        } else {
            EXPECT_EQ(meet.version(), 6.53f);
            EXPECT_TRUE(meet.has("Entry", "Unofficial"));
        }
        EXPECT_FALSE(meet.has("Events", "HeatsAtNight"));
        EXPECT_FALSE(meet.has("Swimmer", "SwimUp"));
        EXPECT_FALSE(meet.has("Scoring", "ScoreNameKey"));
        EXPECT_FALSE(db.tableExists(QStringLiteral("ScoreNames")));

        db.exec(QStringLiteral("UPDATE Refuse SET OnOff = 0"));
        meet.open();
        EXPECT_TRUE(meet.has("Entry", "Unofficial"));
        expectStep2Done(meet);
    }
}

// An earlier program that stopped half way through the 6.57 step left some of its fields
// behind: the step adds only the missing ones and still ends at 6.57.
TEST(VersionUpgrade, FieldsOfTheSecondStepAlreadyThereAreKept)
{
    OldMeet meet(OldMeet::Version653);
    Database &db = meet.db();
    Indexer ix;
    ix.openTable(db, QStringLiteral("Events"));
    ix.createInteger(QStringLiteral("HeatsAtNight"));
    db.exec(QStringLiteral("UPDATE Events SET HeatsAtNight = 2"));
    ix.openTable(db, QStringLiteral("Swimmer"));
    ix.createInteger(QStringLiteral("SwimUp"));

    meet.open();
    expectStep2Done(meet);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT MIN(HeatsAtNight) FROM Events")).toInt(), 2);
}

// The entries object adds Unofficial on the spot when it opens a table that lacks it, so a
// meet without Version may have it already, with swims marked: the first step keeps them.
TEST(VersionUpgrade, UnofficialAlreadyThereIsKeptByTheFirstStep)
{
    OldMeet meet(OldMeet::NoVersion);
    Database &db = meet.db();
    Indexer ix;
    ix.openTable(db, QStringLiteral("Entry"));
    ix.createBoolean(QStringLiteral("Unofficial"));
    db.exec(QStringLiteral("INSERT INTO Entry (Entrykey, SwimmerKey, EventKey, Unofficial) "
                           "VALUES (40001, 40001, 40001, ?)"),
        { true });

    meet.open();
    EXPECT_TRUE(
        db.scalar(QStringLiteral("SELECT Unofficial FROM Entry WHERE Entrykey = 40001")).toBool());
    expectStep2Done(meet);
}

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Adding a missing index is no reason to write a meet that lacks nothing, nor to refuse one:
// a meet with every index, one without the table, and one that cannot be written just now
// (another program holds its write lock) are all left as they were, without an error. The
// meets are in the older rollback-journal mode, which the first write of a connection
// switches to WAL: the mode and the file's bytes show that nothing was written.
TEST(VersionUpgrade, MissingIndexesAreAddedOnlyWhereTheyCanBe)
{
    enum Layout { EveryIndex, NoLegsTable, LegsWithoutIndex };
    const struct
    {
        const char *what;
        Layout layout;
        bool writeLocked;
    } cases[] = {
        { "every index there", EveryIndex, false },
        { "no RelayNames table", NoLegsTable, false },
        { "index missing, the meet being written by another program", LegsWithoutIndex, true },
    };
    const QString legIndex = QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = "
                                            "'index' AND name = 'RelayNames_ResultKey'");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("meet.sqlite"));
        {
            auto db = MeetFixture::createMeet(path);
            MeetFixture::build(*db, MeetFixture::Options {});
            if (c.layout == NoLegsTable)
                db->execScript(QStringLiteral("DROP TABLE RelayNames;"));
            else if (c.layout == LegsWithoutIndex)
                db->execScript(QStringLiteral("DROP INDEX RelayNames_ResultKey;"));
            db->scalar(QStringLiteral("PRAGMA journal_mode=DELETE"));
        }
        auto db = Database::open(path);
        sqlite3 *other = nullptr;
        if (c.writeLocked) {
            ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_busy_timeout(db->handle(), 0);
        }
        const QByteArray before = fileBytes(path);

        EXPECT_NO_THROW(MeetUpgrade::ensureIndexes(*db));
        EXPECT_EQ(fileBytes(path), before);
        EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), "delete");
        EXPECT_EQ(db->scalar(legIndex).toInt(), c.layout == EveryIndex ? 1 : 0);
        EXPECT_EQ(db->tableExists(QStringLiteral("RelayNames")), c.layout != NoLegsTable);

        if (other) {
            // Once the other program is done, the next opening adds the index.
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(other);
            MeetUpgrade::ensureIndexes(*db);
            EXPECT_EQ(db->scalar(legIndex).toInt(), 1);
        }
    }
}

// A meet of any version made before the place of a swimmer's former values (an older meet, or
// one of this version) gains it with its triggers at its opening, and from then on a change to a
// swimmer's names, ID or birth date keeps what it replaced; a meet that has it is not written,
// and one that cannot be written just now is left as it was and gains it at a later opening.
TEST(VersionUpgrade, AMeetGainsThePlaceOfFormerValuesAtItsOpening)
{
    for (const bool writeLocked : { false, true }) {
        SCOPED_TRACE(writeLocked ? "written by another program just now" : "free");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("meet.sqlite"));
        {
            auto db = MeetFixture::createMeet(path);
            db->exec(QStringLiteral("INSERT INTO Swimmer (Frname, Lname, Sex, TeamKey) VALUES "
                                    "('Ada', 'Abbott', 'F', 1)"));
            db->execScript(QStringLiteral("DROP TRIGGER SwimmerFormer_keep; DROP TRIGGER "
                                          "SwimmerFormer_drop; DROP TABLE SwimmerFormer;"));
            db->scalar(QStringLiteral("PRAGMA journal_mode=DELETE"));
        }
        auto db = Database::open(path);
        ASSERT_FALSE(db->tableExists(QStringLiteral("SwimmerFormer")));
        sqlite3 *other = nullptr;
        if (writeLocked) {
            ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_busy_timeout(db->handle(), 0);
            const QByteArray before = fileBytes(path);
            EXPECT_NO_THROW(MeetUpgrade::keepFormerValues(*db));
            EXPECT_EQ(fileBytes(path), before);
            EXPECT_FALSE(db->tableExists(QStringLiteral("SwimmerFormer")));
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(other);
        }
        MeetUpgrade::keepFormerValues(*db);
        ASSERT_TRUE(db->tableExists(QStringLiteral("SwimmerFormer")));
        db->exec(QStringLiteral("UPDATE Swimmer SET Frname = 'Adele'"));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Frname FROM SwimmerFormer")).toString(), "Ada");
        // Opened again, a meet that has it is not written.
        db->scalar(QStringLiteral("PRAGMA journal_mode=DELETE"));
        const QByteArray before = fileBytes(path);
        MeetUpgrade::keepFormerValues(*db);
        EXPECT_EQ(fileBytes(path), before);
    }
}

// A meet whose place of former values was made before a swimmer's sex was kept gains the sex
// there, and a trigger that keeps it, at its opening; the former values it held stay.
TEST(VersionUpgrade, APlaceOfFormerValuesGainsTheSexAtItsOpening)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("meet.sqlite"));
    {
        auto db = MeetFixture::createMeet(path);
        db->exec(QStringLiteral("INSERT INTO Swimmer (Frname, Lname, Sex, TeamKey) VALUES "
                                "('Ada', 'Abbott', 'F', 1)"));
        // The place and trigger as they were made before.
        db->execScript(QStringLiteral(
            "DROP TRIGGER SwimmerFormer_keep; ALTER TABLE SwimmerFormer DROP COLUMN Sex; "
            "CREATE TRIGGER SwimmerFormer_keep AFTER UPDATE OF Frname ON Swimmer BEGIN INSERT "
            "INTO SwimmerFormer (SwimmerKey, Frname) VALUES (OLD.SwimmerKey, OLD.Frname); END; "
            "UPDATE Swimmer SET Frname = 'Adele';"));
    }
    auto db = Database::open(path);
    ASSERT_FALSE(db->fieldExists(QStringLiteral("SwimmerFormer"), QStringLiteral("Sex")));
    MeetUpgrade::keepFormerValues(*db);
    ASSERT_TRUE(db->fieldExists(QStringLiteral("SwimmerFormer"), QStringLiteral("Sex")));
    db->exec(QStringLiteral("UPDATE Swimmer SET Sex = 'M'"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(IFNULL(Frname, '') || '/' || "
                                        "IFNULL(Sex, ''), ', ') FROM (SELECT * FROM "
                                        "SwimmerFormer ORDER BY FormerKey)"))
                  .toString()
                  .toStdString(),
        "Ada/, /F");
}
