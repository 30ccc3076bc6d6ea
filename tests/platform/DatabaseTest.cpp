#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Columns declared the way the table builder declares them, so these tests exercise the
// same conventions without depending on the layer above.
const char *const kClubsTable
    = "CREATE TABLE Teams (TeamKey INTEGER PRIMARY KEY AUTOINCREMENT,"
      " TeamCode VARCHAR(16) COLLATE NOCASE NOT NULL DEFAULT '' CHECK(length(TeamCode)<=16),"
      " TeamName VARCHAR(30) COLLATE NOCASE NOT NULL DEFAULT '' CHECK(length(TeamName)<=30),"
      " Visiting BOOLEAN NOT NULL DEFAULT 0, Points SMALLINT DEFAULT 0);"
      "CREATE INDEX Teams_TeamCode ON Teams(TeamCode);";

class DatabaseTest : public ::testing::Test
{
protected:
    QString path(const QString &name = QStringLiteral("meet.sqlite")) const
    {
        return dir.filePath(name);
    }
    std::unique_ptr<Database> makeClubs()
    {
        auto db = Database::create(path());
        db->execScript(QString::fromLatin1(kClubsTable));
        return db;
    }
    QTemporaryDir dir;
};

TEST_F(DatabaseTest, ForeignFilesAreRefusedAndLeftUntouched)
{
    // A Jet file starts with its own signature; garbage and an empty file are no meets either,
    // and SQLite would otherwise take the empty file as a new database and write to it.
    QByteArray jet(4096, '\0');
    jet.replace(0, 19, QByteArray("\x00\x01\x00\x00Standard Jet DB", 19));
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        { "old.mdb", jet },
        { "garbage.sqlite",
            QByteArray("this is not a database at all, just some text\n").repeated(50) },
        { "empty.sqlite", QByteArray() },
        { "short.sqlite", QByteArray("SQLite format") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        try {
            Database::open(file);
            FAIL() << "opened a foreign file";
        } catch (const DbError &e) {
            EXPECT_EQ(e.code(), DbError::NotADatabase);
            EXPECT_TRUE(e.message().contains(QFileInfo(file).fileName())) << e.what();
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.bytes);
        f.close();
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-wal")));
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-shm")));
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-journal")));
    }
}

TEST_F(DatabaseTest, DamagedSqliteFileIsReportedAsNotAMeet)
{
    QByteArray bytes("SQLite format 3", 16);
    bytes += QByteArray(4080, '\x7f');
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    try {
        Database::open(path());
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.code(), DbError::NotADatabase);
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
}

TEST_F(DatabaseTest, CreateRefusesAnExistingFileAndOpenAMissingOne)
{
    makeClubs();
    EXPECT_THROW(Database::create(path()), DbError);
    EXPECT_THROW(Database::open(path(QStringLiteral("none.sqlite"))), DbError);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("none.sqlite"))));
}

TEST_F(DatabaseTest, ReadOnlyMeetIsRefusedWithAClearMessage)
{
    makeClubs();
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes read-only files";
    try {
        Database::open(path());
        FAIL();
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("cannot be written"))) << e.what();
    }
}

TEST_F(DatabaseTest, ReopenedMeetKeepsRowsAndRunsInWal)
{
    {
        auto db = makeClubs();
        db->exec(
            QStringLiteral("INSERT INTO Teams (TeamCode) VALUES (?)"), { QStringLiteral("ABC") });
    }
    auto db = Database::open(path());
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    // FULL: a commit is on disk before it returns, so a power cut loses no result.
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2);
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT TeamCode FROM Teams")).toString(), QStringLiteral("ABC"));
}

TEST_F(DatabaseTest, TextIsBoundNeverJoinedAndComparesWithoutCase)
{
    auto db = makeClubs();
    const QStringList codes = { QStringLiteral("ABC"), QStringLiteral("O\"NEIL"),
        QStringLiteral("D'ARC"), QStringLiteral("x\" or \"1\"=\"1") };
    for (const QString &code : codes)
        db->exec(QStringLiteral("INSERT INTO Teams (TeamCode) VALUES (?)"), { code });
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Teams")).toInt(), 4);
    const struct
    {
        QString wanted;
        QString found;
    } cases[] = {
        { QStringLiteral("abc"), QStringLiteral("ABC") },
        { QStringLiteral("o\"neil"), QStringLiteral("O\"NEIL") },
        { QStringLiteral("d'arc"), QStringLiteral("D'ARC") },
        { QStringLiteral("X\" OR \"1\"=\"1"), QStringLiteral("x\" or \"1\"=\"1") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.wanted.toStdString());
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Teams WHERE TeamCode = ?"),
                        { c.wanted })
                      .toInt(),
            1);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT TeamCode FROM Teams WHERE TeamCode = ?"),
                        { c.wanted })
                      .toString(),
            c.found);
    }
    // Ordering ignores case too.
    db->exec(QStringLiteral("INSERT INTO Teams (TeamCode) VALUES ('abd')"));
    auto rs = Recordset::openQuery(*db,
        QStringLiteral("SELECT TeamCode FROM Teams ORDER BY "
                       "TeamCode"));
    QStringList order;
    for (; !rs.eof(); rs.moveNext())
        order << rs.getText(QStringLiteral("TeamCode"));
    EXPECT_EQ(order.indexOf(QStringLiteral("ABC")) + 1, order.indexOf(QStringLiteral("abd")));
}

TEST_F(DatabaseTest, BooleansReadFalseWhenUnsetAndSortFalseFirstDescending)
{
    auto db = makeClubs();
    db->exec(QStringLiteral("INSERT INTO Teams (TeamCode) VALUES ('UNSET')"));
    db->exec(QStringLiteral("INSERT INTO Teams (TeamCode, Visiting) VALUES ('YES', ?)"), { true });
    db->exec(QStringLiteral("INSERT INTO Teams (TeamCode, Visiting) VALUES ('NO', ?)"), { false });
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Visiting FROM Teams WHERE TeamCode='YES'")),
        QVariant(true));
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT count(*) FROM Teams WHERE Visiting = false")).toInt(), 2);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Teams WHERE Visiting = ?"), { true })
                  .toInt(),
        1);
    auto rs = Recordset::openQuery(*db,
        QStringLiteral("SELECT TeamCode, Visiting FROM Teams ORDER BY Visiting DESC, "
                       "TeamKey"));
    QStringList order;
    for (; !rs.eof(); rs.moveNext())
        order << rs.getText(QStringLiteral("TeamCode"));
    EXPECT_EQ(order,
        (QStringList { QStringLiteral("UNSET"), QStringLiteral("NO"), QStringLiteral("YES") }));
    rs.moveFirst();
    EXPECT_FALSE(rs.getBool(QStringLiteral("Visiting")));
    EXPECT_EQ(rs.getInt(QStringLiteral("Visiting")), 0);
}

TEST_F(DatabaseTest, OverLongTextIsRefusedBySqlToo)
{
    auto db = makeClubs();
    db->exec(QStringLiteral("INSERT INTO Teams (TeamCode) VALUES (?)"),
        { QStringLiteral("1234567890123456") });
    try {
        db->exec(QStringLiteral("INSERT INTO Teams (TeamCode) VALUES (?)"),
            { QStringLiteral("12345678901234567") });
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.code(), DbError::FieldTooSmall);
        EXPECT_TRUE(e.message().contains(QStringLiteral("TeamCode"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("16"))) << e.what();
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Teams")).toInt(), 1);
}

// Text is stored as valid UTF-8 whatever the UTF-16 it comes in: a lone surrogate is stored as
// U+FFFD and never takes the character after it along, through a statement and a cursor.
TEST_F(DatabaseTest, LoneSurrogatesAreStoredAsReplacementCharacters)
{
    auto db = makeClubs();
    const QChar high(0xD83C);
    const QString swimmer = QString::fromUtf8("\xF0\x9F\x8F\x8A");
    const struct
    {
        const char *name;
        QString given;
        QString stored;
    } cases[] = {
        { "lone high before a letter", QString("Ann") + high + "e", QString("Ann\uFFFDe") },
        { "lone high at the end", QString("Ann") + high, QString("Ann\uFFFD") },
        { "lone low", QString(QChar(0xDFCA)) + "x", QString("\uFFFDx") },
        { "pair", "Ann" + swimmer, "Ann" + swimmer },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db->exec(QStringLiteral("DELETE FROM Teams"));
        db->exec(QStringLiteral("INSERT INTO Teams (TeamName) VALUES (?)"), { c.given });
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT TeamName FROM Teams")).toString(), c.stored);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT length(TeamName) FROM Teams")).toInt(),
            c.stored.toUcs4().size());
        auto rs = Recordset::openTable(*db, QStringLiteral("Teams"));
        rs.edit();
        rs.setValue(QStringLiteral("TeamCode"), c.given);
        rs.update();
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT TeamCode FROM Teams")).toString(), c.stored);
    }
}

TEST_F(DatabaseTest, MissingTablesAndFieldsReportItemNotFound)
{
    auto db = makeClubs();
    const auto code = [&](auto f) {
        try {
            f();
        } catch (const DbError &e) {
            return e.code();
        }
        return 0;
    };
    EXPECT_EQ(code([&] { Recordset::openTable(*db, QStringLiteral("Comments")); }),
        DbError::ItemNotFound);
    EXPECT_EQ(
        code([&] { db->scalar(QStringLiteral("SELECT * FROM Comments")); }), DbError::ItemNotFound);
    EXPECT_EQ(code([&] { db->fields(QStringLiteral("Comments")); }), DbError::ItemNotFound);
    EXPECT_EQ(code([&] { db->scalar(QStringLiteral("SELECT Nickname FROM Teams")); }),
        DbError::ItemNotFound);
    db->exec(QStringLiteral("INSERT INTO Teams (TeamCode) VALUES ('A')"));
    auto rs = Recordset::openTable(*db, QStringLiteral("teams"));
    EXPECT_EQ(code([&] { rs.getText(QStringLiteral("Nickname")); }), DbError::ItemNotFound);
    EXPECT_TRUE(db->tableExists(QStringLiteral("TEAMS")));
    EXPECT_FALSE(db->tableExists(QStringLiteral("Comments")));
    EXPECT_TRUE(db->fieldExists(QStringLiteral("Teams"), QStringLiteral("teamcode")));
    EXPECT_FALSE(db->fieldExists(QStringLiteral("Teams"), QStringLiteral("Nickname")));
    EXPECT_EQ(db->indexFor(QStringLiteral("teams"), QStringLiteral("TEAMCODE")),
        QStringLiteral("Teams_TeamCode"));
}

TEST_F(DatabaseTest, DuplicateInUniqueIndexHasItsOwnCode)
{
    auto db = makeClubs();
    db->execScript(QStringLiteral("CREATE UNIQUE INDEX Teams_TeamName ON Teams(TeamName)"));
    db->exec(QStringLiteral("INSERT INTO Teams (TeamName) VALUES ('Sharks')"));
    try {
        db->exec(QStringLiteral("INSERT INTO Teams (TeamName) VALUES ('SHARKS')"));
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.code(), DbError::DuplicateKey);
    }
}

TEST_F(DatabaseTest, RegisteredFunctions)
{
    auto db = makeClubs();
    const struct
    {
        const char *sql;
        QVariant expected;
    } cases[] = {
        { "SELECT Val('  12.5abc')", 12.5 },
        { "SELECT Val('-3')", -3.0 },
        { "SELECT Val('abc')", 0.0 },
        { "SELECT Val('1.2.3')", 1.2 },
        { "SELECT UCase('mcDonald')", QStringLiteral("MCDONALD") },
        { "SELECT LCase('ÄBC')", QStringLiteral("äbc") },
        { "SELECT Mid('Freestyle', 5, 3)", QStringLiteral("sty") },
        { "SELECT Mid('Freestyle', 5)", QStringLiteral("style") },
        { "SELECT Len('Fly')", 3 },
        { "SELECT IIF(1 > 2, 'a', 'b')", QStringLiteral("b") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(db->scalar(QString::fromUtf8(c.sql)), c.expected);
    }
}

TEST_F(DatabaseTest, NestedTransactionsJoinTheOuterAndRollBackTheirOwnWork)
{
    auto db = makeClubs();
    {
        Transaction outer(*db);
        db->exec(QStringLiteral("INSERT INTO Teams (TeamCode) VALUES ('KEEP')"));
        {
            Transaction inner(*db);
            db->exec(QStringLiteral("INSERT INTO Teams (TeamCode) VALUES ('DROP')"));
        } // no commit: only the inner work goes
        {
            Transaction inner(*db);
            db->exec(QStringLiteral("INSERT INTO Teams (TeamCode) VALUES ('ALSO')"));
            inner.commit();
        }
        EXPECT_TRUE(db->inTransaction());
        outer.commit();
    }
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(TeamCode, ',') FROM (SELECT TeamCode "
                                        "FROM Teams ORDER BY TeamKey)"))
                  .toString(),
        QStringLiteral("KEEP,ALSO"));
    try {
        Transaction tx(*db);
        db->exec(QStringLiteral("INSERT INTO Teams (TeamCode) VALUES ('GONE')"));
        throw std::runtime_error("command failed");
    } catch (const std::runtime_error &) { }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Teams")).toInt(), 2);
    EXPECT_EQ(db->transactionDepth(), 0);
}

// A stamp belongs to its connection. Meets made and changed alike count alike, and so does a
// meet opened again once its connection is closed (the new connection may even take the old
// one's address), yet no two connections' stamps compare equal.
TEST_F(DatabaseTest, StampsOfTwoConnectionsNeverCompareEqual)
{
    auto stampAfterOneWrite = [](Database &db) {
        Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO Teams (TeamCode) VALUES ('SSC')"));
        const Database::TableStamp stamp = db.tableStamp(QStringLiteral("Teams"));
        EXPECT_FALSE(stamp.isNull());
        EXPECT_EQ(db.tableStamp(QStringLiteral("Teams")), stamp);
        tx.commit();
        EXPECT_TRUE(db.tableStamp(QStringLiteral("Teams")).isNull());
        return stamp;
    };
    QList<Database::TableStamp> stamps;
    {
        auto first = makeClubs();
        auto second = Database::create(path(QStringLiteral("second.sqlite")));
        second->execScript(QString::fromLatin1(kClubsTable));
        stamps << stampAfterOneWrite(*first) << stampAfterOneWrite(*second);
    }
    for (int again = 0; again < 3; ++again)
        stamps << stampAfterOneWrite(*Database::open(path()));
    for (qsizetype i = 0; i < stamps.size(); ++i) {
        for (qsizetype j = i + 1; j < stamps.size(); ++j)
            EXPECT_NE(stamps[i], stamps[j]) << i << " and " << j;
    }
}

TEST_F(DatabaseTest, NestedUseOfOneSqlTextLeavesTheOuterWalkAlone)
{
    // A walk over a query's rows that calls, for each row, code running the same SQL (a
    // lookup, a query cursor) must still visit every row once, with its own bindings.
    auto db = makeClubs();
    for (const char *code : { "A", "B", "C", "D" })
        db->exec(QStringLiteral("INSERT INTO Teams (TeamCode) VALUES (?)"),
            { QString::fromLatin1(code) });
    const QString sql = QStringLiteral("SELECT TeamCode FROM Teams WHERE TeamKey >= ? ORDER BY "
                                       "TeamKey");
    Statement &outer = db->prepare(sql);
    outer.bind(1, 1);
    QStringList walked;
    QStringList inner;
    while (outer.step() && walked.size() < 10) { // a reset outer walk would never end
        walked << outer.textValue(0);
        inner << db->scalar(sql, { 4 }).toString();
        auto rs = Recordset::openQuery(*db, sql, { 3 });
        inner << QString::number(rs.recordCount());
    }
    outer.reset();
    EXPECT_EQ(walked.join(QLatin1Char(',')), QStringLiteral("A,B,C,D"));
    EXPECT_EQ(inner.join(QLatin1Char(',')), QStringLiteral("D,2,D,2,D,2,D,2"));
    // Once the outer walk is over, the text's statement is handed out again rather than
    // another one, without the value bound by its last user.
    Statement &again = db->prepare(sql);
    EXPECT_EQ(&again, &outer);
    EXPECT_FALSE(again.step()); // TeamKey >= NULL
}

TEST_F(DatabaseTest, DropStatementsTakeEffect)
{
    auto db = makeClubs();
    db->execScript(QStringLiteral("CREATE TABLE Gone (GoneKey INTEGER PRIMARY KEY);"
                                  "CREATE TRIGGER Teams_Stamp AFTER INSERT ON Teams BEGIN "
                                  "UPDATE Teams SET Points = 7 WHERE TeamKey = new.TeamKey; END;"));
    const struct
    {
        const char *sql;
        const char *type;
        const char *name;
    } drops[] = {
        { "DROP TRIGGER Teams_Stamp", "trigger", "Teams_Stamp" },
        { "DROP INDEX Teams_TeamCode", "index", "Teams_TeamCode" },
        { "DROP TABLE Gone", "table", "Gone" },
    };
    for (const auto &d : drops) {
        SCOPED_TRACE(d.sql);
        db->exec(QString::fromLatin1(d.sql));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = ? "
                                            "AND name = ?"),
                        { QString::fromLatin1(d.type), QString::fromLatin1(d.name) })
                      .toInt(),
            0);
    }
    db->exec(QStringLiteral("INSERT INTO Teams (TeamCode) VALUES ('X')"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Points FROM Teams")).toInt(), 0);
    EXPECT_TRUE(db->indexFor(QStringLiteral("Teams"), QStringLiteral("TeamCode")).isEmpty());
    EXPECT_FALSE(db->tableExists(QStringLiteral("Gone")));
}

// A statement the connection keeps reads each value by its column's declared kind. When the
// table is made anew with other kinds, the same SQL reads by the kinds declared now.
TEST_F(DatabaseTest, KeptStatementsReadValuesByTheKindsDeclaredNow)
{
    auto db = makeClubs();
    const QString sql = QStringLiteral("SELECT X FROM Kinds");
    db->execScript(QStringLiteral("CREATE TABLE Kinds (X BOOLEAN); INSERT INTO Kinds VALUES (-1);"));
    {
        Statement &read = db->prepare(sql);
        ASSERT_TRUE(read.step());
        EXPECT_EQ(read.value(0).typeId(), QMetaType::Bool);
        read.reset();
    }
    db->execScript(QStringLiteral("DROP TABLE Kinds; CREATE TABLE Kinds (X INTEGER);"
                                  "INSERT INTO Kinds VALUES (-1);"));
    Statement &read = db->prepare(sql);
    ASSERT_TRUE(read.step());
    EXPECT_EQ(read.value(0), QVariant(-1));
    read.reset();
}

TEST_F(DatabaseTest, KilledProcessLeavesNoRowOfItsOpenTransaction)
{
    {
        auto db = makeClubs();
        db->exec(QStringLiteral("INSERT INTO Teams (TeamCode) VALUES ('BEFORE')"));
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child writes 10,000 rows in one transaction and is killed before it commits.
        auto db = Database::open(path());
        // A tiny page cache makes the uncommitted pages spill into the WAL file before the
        // kill, so recovery must skip frames that are on disk, not just lose memory.
        db->exec(QStringLiteral("PRAGMA cache_size=10"));
        Transaction tx(*db);
        auto rs = Recordset::openTable(*db, QStringLiteral("Teams"));
        for (int i = 0; i < 10000; ++i) {
            if (i == 5000)
                raise(SIGKILL);
            rs.addNew();
            rs.setValue(QStringLiteral("TeamCode"), QStringLiteral("C%1").arg(i));
            rs.update();
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    // Uncommitted pages did reach the disk; recovery has to leave them out.
    EXPECT_GT(QFileInfo(path() + QStringLiteral("-wal")).size(), 0);
    auto db = Database::open(path());
    EXPECT_EQ(
        db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Teams")).toInt(), 1);
    // The killed transaction handed out no key either.
    db->exec(QStringLiteral("INSERT INTO Teams (TeamCode) VALUES ('AFTER')"));
    EXPECT_EQ(db->lastInsertRowId(), 2);
}

TEST_F(DatabaseTest, OlderEngineSqlWordsAndAggregates)
{
    auto db = makeClubs();
    const struct
    {
        const char *code;
        bool visiting;
        int points;
    } rows[] = { { "A", true, 1 }, { "B", false, 2 }, { "C", true, 3 }, { "D", true, 4 } };
    for (const auto &r : rows)
        db->exec(QStringLiteral("INSERT INTO Teams (TeamCode, Visiting, Points) VALUES (?,?,?)"),
            { QString::fromLatin1(r.code), r.visiting, r.points });
    const struct
    {
        const char *sql;
        QVariant expected;
    } cases[] = {
        // True is the stored -1, as booleans are written.
        { "SELECT count(*) FROM Teams WHERE Visiting = True", 3 },
        { "SELECT count(*) FROM Teams WHERE (((Teams.Visiting) = TRUE))", 3 },
        { "SELECT count(*) FROM Teams WHERE Visiting = False", 1 },
        { "SELECT count(*) FROM Teams WHERE TeamCode <> 'true'", 4 },
        { "SELECT 'true' || \"TeamCode\" FROM Teams WHERE TeamKey = 1", QStringLiteral("trueA") },
        { "SELECT count(*) FROM (SELECT DISTINCTROW TeamCode FROM Teams)", 4 },
        { "SELECT IIf(Visiting = True, 'yes', 'no') FROM Teams WHERE TeamCode = 'B'",
            QStringLiteral("no") },
        { "SELECT First(TeamCode) FROM (SELECT * FROM Teams ORDER BY TeamKey) GROUP BY Visiting "
          "ORDER BY Visiting",
            QStringLiteral("A") },
        { "SELECT Last(Points) FROM (SELECT * FROM Teams ORDER BY TeamKey) GROUP BY Visiting "
          "ORDER BY Visiting",
            4 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(db->scalar(QString::fromUtf8(c.sql)), c.expected);
    }
    // A named parameter called true stays a parameter.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Teams WHERE Points > :true"), { 2 })
                  .toInt(),
        2);
}

} // namespace

// A date left blank in a dialog arrives as an invalid QDate; stored as text it would read back
// as the zero date (a birthday of 30 December 1899) instead of no date.
TEST_F(DatabaseTest, InvalidDatesAreStoredAsNoDate)
{
    auto db = Database::create(path());
    db->execScript(QStringLiteral("CREATE TABLE Meet (MeetKey INTEGER PRIMARY KEY AUTOINCREMENT,"
                                  " MeetDate DATETIME, EndDate DATETIME);"));
    db->exec(QStringLiteral("INSERT INTO Meet (MeetDate, EndDate) VALUES (?, ?)"),
        { QDate(), QDateTime() });
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Meet"
                                        " WHERE MeetDate IS NULL AND EndDate IS NULL"))
                  .toInt(),
        1);
    auto rs = Recordset::openTable(*db, QStringLiteral("Meet"));
    EXPECT_FALSE(rs.getDate(QStringLiteral("MeetDate")).isValid());
}

// A column's text as the file holds it, read without a QString: UTF-8 as stored, a number as
// its digits, NULL as nothing.
TEST_F(DatabaseTest, TextBytesAreTheStoredText)
{
    auto db = Database::create(path());
    Statement &q = db->prepare(QStringLiteral("SELECT 'Zo\u00EB', 12, NULL, ''"));
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.textBytes(0), QByteArrayView("Zo\xC3\xAB"));
    EXPECT_EQ(q.textBytes(1), QByteArrayView("12"));
    EXPECT_TRUE(q.textBytes(2).isEmpty());
    EXPECT_TRUE(q.textBytes(3).isEmpty());
    EXPECT_EQ(QString::fromUtf8(q.textBytes(0)), q.textValue(0));
    q.reset();
}

// Dates are stored as the text "yyyy-MM-dd HH:mm:ss" of their fields; a day is its midnight,
// also a day whose midnight the local clocks skip (Brazil's summer time began at midnight).
TEST_F(DatabaseTest, DatesAreStoredAsTheTextOfTheirFields)
{
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "America/Sao_Paulo");
    ::tzset();
    auto db = Database::create(path());
    db->execScript(
        QStringLiteral("CREATE TABLE Meet (MeetKey INTEGER PRIMARY KEY, MeetDate DATETIME);"));
    const struct
    {
        QVariant value;
        const char *stored;
    } cases[] = {
        { QDate(2026, 6, 12), "2026-06-12 00:00:00" },
        { QDateTime(QDate(2026, 6, 12), QTime(7, 8, 9, 500)), "2026-06-12 07:08:09" },
        { QDate(999, 1, 2), "0999-01-02 00:00:00" },
        { QDate(12345, 1, 1), "12345-01-01 00:00:00" },
        { QDate(2018, 11, 4), "2018-11-04 00:00:00" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        db->exec(QStringLiteral("DELETE FROM Meet"));
        db->exec(QStringLiteral("INSERT INTO Meet (MeetDate) VALUES (?)"), { c.value });
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT MeetDate || '' FROM Meet")).toString(),
            QString::fromLatin1(c.stored));
    }
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    ::tzset();
}

// Another program's SQLite file chosen by mistake is looked at (no meet record in it) and
// refused by the caller; switching it to WAL on open would have rewritten its header. An
// existing file is switched only by its first write transaction.
TEST_F(DatabaseTest, ExistingFileChangesOnlyWhenFirstWritten)
{
    const QString foreign = path(QStringLiteral("other.db"));
    {
        sqlite3 *raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(foreign).constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw,
                      "CREATE TABLE Notes (Id INTEGER PRIMARY KEY, Body TEXT);"
                      "INSERT INTO Notes (Body) VALUES ('kept');",
                      nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(raw);
    }
    QFile file(foreign);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    {
        auto db = Database::open(foreign);
        EXPECT_FALSE(db->tableExists(QStringLiteral("Meet")));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Body FROM Notes")).toString(), "kept");
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();
    EXPECT_FALSE(QFileInfo::exists(foreign + "-wal"));

    // Written through a transaction, it becomes a WAL database like every meet.
    auto db = Database::open(foreign);
    Transaction tx(*db);
    db->exec(QStringLiteral("INSERT INTO Notes (Body) VALUES ('added')"));
    tx.commit();
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), "wal");
}

namespace {

// Opens under a bound: a test of a file that would block fails instead of hanging the run.
std::unique_ptr<Database> openWithin(const QString &path)
{
    auto pending = std::async(std::launch::async, [=] { return Database::open(path); });
    if (pending.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "opening " << path.toStdString() << " blocked";
        std::_Exit(1); // the blocked thread cannot be joined
    }
    return pending.get();
}

} // namespace

// A named pipe would block the header check forever waiting for a writer; a folder or a
// device is no meet either. Each is refused at once, naming the file.
TEST_F(DatabaseTest, NonRegularFilesAreRefusedAtOnce)
{
    const QString fifo = path(QStringLiteral("pipe.sqlite"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = path(QStringLiteral("folder.sqlite"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString &file : { fifo, folder, QStringLiteral("/dev/null") }) {
        SCOPED_TRACE(file.toStdString());
        try {
            openWithin(file);
            ADD_FAILURE() << "opened a file that is not a regular file";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("not a regular file"))) << e.what();
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(file))) << e.what();
        }
    }
}

namespace {

// The message Database::open gives for a file, "opened" when it opens. As root, which writes
// into read-only folders, the open runs in a child process as an unprivileged user, so the
// read-only cases are tested as root too.
std::string openMessage(const QString &file, const QString &folder)
{
    if (geteuid() != 0) {
        try {
            Database::open(file);
            return "opened";
        } catch (const DbError &e) {
            return e.message().toStdString();
        }
    }
    constexpr uid_t kNobody = 65534;
    for (const QString &p : { QFileInfo(folder).path(), folder, file }) {
        if (::chown(QFile::encodeName(p).constData(), kNobody, kNobody) != 0)
            return "chown failed";
    }
    int fds[2];
    if (::pipe(fds) != 0)
        return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        std::string message = "opened";
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
            message = "setuid failed";
        } else {
            try {
                Database::open(file);
            } catch (const DbError &e) {
                message = e.message().toStdString();
            }
        }
        const ssize_t written = ::write(fds[1], message.data(), message.size());
        ::_exit(written == ssize_t(message.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string message;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return message;
}

} // namespace

// SQLite keeps files beside the meet: -wal and -shm, or a rollback journal until an older file
// is switched to WAL. Where they cannot be made, the file itself being writable, the meet is
// refused at open with the folder message rather than failing its first change with the
// engine's "attempt to write a readonly database". The file is left as it was.
TEST_F(DatabaseTest, FolderThatRefusesTheFilesBesideTheMeetIsRefusedAtOpen)
{
    enum Blocker { FolderAtShm, ReadOnlyFolder };
    const struct
    {
        const char *what;
        bool wal;
        Blocker blocker;
    } cases[] = {
        { "WAL meet, its -shm cannot be made", true, FolderAtShm },
        { "WAL meet in a read-only folder", true, ReadOnlyFolder },
        // The older file is switched to WAL at its first change; until then SQLite writes a
        // rollback journal beside it (the first change was seeding's "DELETE FROM tmpSeed").
        { "older meet in a read-only folder", false, ReadOnlyFolder },
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = path(QStringLiteral("case%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/meet.sqlite");
        if (c.wal) {
            Database::create(file)->execScript(QString::fromLatin1(kClubsTable));
        } else {
            sqlite3 *raw = nullptr;
            ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &raw), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(raw, kClubsTable, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(raw);
        }
        ASSERT_FALSE(QFileInfo::exists(file + QStringLiteral("-wal")));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        if (c.blocker == FolderAtShm)
            ASSERT_TRUE(QDir().mkpath(file + QStringLiteral("-shm")));
        else
            ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        const std::string message = openMessage(file, folder);
        EXPECT_NE(message.find("cannot be written"), std::string::npos) << message;
        EXPECT_EQ(message.find("attempt to write"), std::string::npos) << message;
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
        f.close();
    }
}

// The copy is taken while the meet stays open: rows committed into the write-ahead log (not
// yet in the database file itself) are in it, the connection goes on working, and a copy that
// cannot be made leaves nothing behind and no file it would have replaced.
TEST_F(DatabaseTest, BackupCopiesCommittedRowsOfTheLogAndKeepsTheMeetOpen)
{
    auto db = makeClubs();
    db->exec(QStringLiteral("INSERT INTO Teams (TeamCode) VALUES (?)"), { QStringLiteral("WAL") });
    // The fixture shows the fault only while the row is in the log alone: the database file
    // by itself does not hold the table yet.
    ASSERT_GT(QFileInfo(path() + QStringLiteral("-wal")).size(), 0);
    {
        QTemporaryDir bare;
        ASSERT_TRUE(QFile::copy(path(), bare.filePath(QStringLiteral("meet.sqlite"))));
        auto alone = Database::open(bare.filePath(QStringLiteral("meet.sqlite")));
        ASSERT_FALSE(alone->tableExists(QStringLiteral("Teams")));
    }

    QTemporaryDir copies;
    const QString copy = copies.filePath(QStringLiteral("copy.sqlite"));
    db->backupTo(copy);
    db->exec(QStringLiteral("INSERT INTO Teams (TeamCode) VALUES (?)"), { QStringLiteral("AFT") });
    {
        auto copied = Database::open(copy);
        EXPECT_EQ(
            copied->scalar(QStringLiteral("SELECT group_concat(TeamCode) FROM Teams")).toString(),
            QStringLiteral("WAL"));
        EXPECT_EQ(copied->scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
            QStringLiteral("ok"));
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Teams")).toInt(), 2);

    // An existing file is not replaced; a folder that does not exist gets nothing.
    const QByteArray before("not to be replaced");
    const QString existing = copies.filePath(QStringLiteral("existing.sqlite"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    EXPECT_THROW(db->backupTo(existing), DbError);
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), before);
    EXPECT_THROW(db->backupTo(copies.filePath(QStringLiteral("gone/copy.sqlite"))), DbError);

    // A copy in the middle of a change would hold half of it, or none of it: refused.
    {
        Transaction tx(*db);
        db->exec(
            QStringLiteral("INSERT INTO Teams (TeamCode) VALUES (?)"), { QStringLiteral("OPEN") });
        EXPECT_THROW(db->backupTo(copies.filePath(QStringLiteral("during.sqlite"))), DbError);
    }
    EXPECT_EQ(QDir(copies.path()).entryList(QDir::Files | QDir::Hidden),
        (QStringList { QStringLiteral("copy.sqlite"), QStringLiteral("existing.sqlite") }));
}

namespace {

// A small file system of its own (tmpfs, mounted when the tests run as root), so the meet's
// disk can fill up; unmounted when done.
class SmallDisk
{
public:
    explicit SmallDisk(const char *size)
    {
        const QByteArray options = QByteArray("size=") + size;
        m_mounted = ::geteuid() == 0
            && std::system(QByteArray("mount -t tmpfs -o " + options + " tmpfs '"
                               + QFile::encodeName(m_dir.path()) + "' 2>/dev/null")
                               .constData())
                == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            std::system(
                QByteArray("umount '" + QFile::encodeName(m_dir.path()) + "'").constData());
    }
    bool mounted() const { return m_mounted; }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

} // namespace

// A full disk fails the command in words, without the statement or the engine's text, and the
// failed command leaves nothing: the rows committed before are all there, none of its own.
TEST_F(DatabaseTest, AFullDiskIsSaidInWordsAndChangesNothing)
{
    SmallDisk disk("256k");
    if (!disk.mounted())
        GTEST_SKIP() << "a small tmpfs needs root";
    auto db = Database::create(disk.filePath("meet.sqlite"));
    db->execScript(QString::fromLatin1(kClubsTable));
    const QString name(30, QLatin1Char('x'));
    int committed = 0;
    try {
        for (int batch = 0; batch < 10000; ++batch) {
            Transaction tx(*db);
            for (int i = 0; i < 50; ++i)
                db->exec("INSERT INTO Teams (TeamCode, TeamName) VALUES (?, ?)",
                    { QString::number(batch * 50 + i), name });
            tx.commit();
            committed += 50;
        }
        FAIL() << "the disk never filled";
    } catch (const DbError &e) {
        EXPECT_EQ(e.code() & 0xff, SQLITE_FULL) << e.detail().toStdString();
        EXPECT_EQ(e.message(), "The disk holding the meet is full; nothing was changed.");
        EXPECT_FALSE(e.detail().isEmpty());
    }
    ASSERT_GT(committed, 0);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Teams").toInt(), committed);
    db.reset();
    auto reopened = Database::open(disk.filePath("meet.sqlite"));
    EXPECT_EQ(reopened->scalar("SELECT count(*) FROM Teams").toInt(), committed);
}

// What the engine reports reaches the user in words: never the statement, never the engine's
// own text (kept as the detail for a developer); the codes callers test stay as they were.
TEST_F(DatabaseTest, EngineErrorsAreSaidInWords)
{
    auto db = makeClubs();
    db->exec("INSERT INTO Teams (TeamCode, TeamName) VALUES ('SSC', 'Sharks')");
    db->execScript("CREATE UNIQUE INDEX Teams_Unique ON Teams(TeamName)");
    auto other = Database::open(path());
    const struct
    {
        const char *what;
        std::function<void()> step;
        int code; // the whole code, or the primary code when below 256
        const char *words;
    } cases[] = {
        { "a meet another program is writing",
            [&] {
                other->exec("BEGIN IMMEDIATE");
                sqlite3_busy_timeout(db->handle(), 0);
                db->exec("UPDATE Teams SET Points = 1 WHERE TeamCode = 'SSC'");
            },
            SQLITE_BUSY,
            "The meet is being written by another program just now; nothing was changed. Try "
            "again in a moment." },
        { "a duplicate key",
            [&] { db->exec("INSERT INTO Teams (TeamCode, TeamName) VALUES ('X', 'SHARKS')"); },
            DbError::DuplicateKey,
            "The meet database holds such a row already (the same key); nothing was written." },
        { "a missing table", [&] { db->scalar("SELECT * FROM Comments WHERE Text = 'x'"); },
            DbError::ItemNotFound, "The meet database has no table or field Comments." },
        { "a statement the engine refuses",
            [&] { db->exec("UPDATE Teams SET Points = Points + WHERE TeamCode = 'SSC'"); },
            SQLITE_ERROR, "The meet database could not do what was asked (error 1); nothing was "
                          "changed." },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.step();
            ADD_FAILURE() << "no error";
        } catch (const DbError &e) {
            EXPECT_EQ(c.code < 256 ? e.code() & 0xff : e.code(), c.code);
            EXPECT_EQ(e.message(), QString::fromUtf8(c.words));
            EXPECT_FALSE(e.detail().isEmpty());
        }
        if (other->inTransaction())
            other->exec("ROLLBACK");
    }
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Teams").toInt(), 1);
}
