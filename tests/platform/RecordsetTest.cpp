#include "platform/db/Recordset.h"
#include "platform/db/Database.h"
#include "platform/db/MeetFileLock.h"
#include "support/FullDisk.h"

#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <limits>

#include <gtest/gtest.h>

namespace {

// Tables declared as the table builder declares them: a swimmer table with a plain index on
// the last name and a results table that refers to it, for joins.
const char *const kSchema
    = "CREATE TABLE Swimmer (SwimmerKey INTEGER PRIMARY KEY AUTOINCREMENT,"
      " Lname VARCHAR(20) COLLATE NOCASE NOT NULL DEFAULT '' CHECK(length(Lname)<=20),"
      " Frname VARCHAR(12) COLLATE NOCASE NOT NULL DEFAULT '' CHECK(length(Frname)<=12),"
      " RelayTeam BOOLEAN NOT NULL DEFAULT 0, Age SMALLINT DEFAULT 0, Birth DATETIME,"
      " Fee CURRENCY, TeamKey INTEGER DEFAULT 0);"
      "CREATE INDEX Swimmer_Lname ON Swimmer(Lname);"
      "CREATE TABLE Results (ResultKey INTEGER PRIMARY KEY AUTOINCREMENT,"
      " SwimmerKey INTEGER DEFAULT 0, EventKey INTEGER DEFAULT 0, Time FLOAT DEFAULT 0,"
      " Place SMALLINT DEFAULT 0);"
      "CREATE INDEX Results_EventKey ON Results(EventKey);";

class RecordsetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = Database::create(dir.filePath(QStringLiteral("meet.sqlite")));
        db->execScript(QString::fromLatin1(kSchema));
    }
    qint64 addSwimmer(const QString &last, const QString &first = {}, int age = 0)
    {
        auto rs = Recordset::openTable(*db, QStringLiteral("Swimmer"));
        rs.addNew();
        rs.setValue(QStringLiteral("Lname"), last);
        rs.setValue(QStringLiteral("Frname"), first);
        rs.setValue(QStringLiteral("Age"), age);
        rs.update();
        return rs.lastModifiedKey();
    }
    QStringList lastNames(Recordset &rs)
    {
        QStringList names;
        for (; !rs.eof(); rs.moveNext())
            names << rs.getText(QStringLiteral("Lname"));
        return names;
    }
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
};

TEST_F(RecordsetTest, ValuesComeBackWithTheirKinds)
{
    auto rs = Recordset::openTable(*db, QStringLiteral("Swimmer"));
    rs.addNew();
    // Reading a new row before update gives the field defaults.
    EXPECT_EQ(rs.getText(QStringLiteral("Lname")), QString());
    EXPECT_FALSE(rs.getBool(QStringLiteral("RelayTeam")));
    EXPECT_FALSE(rs.getDate(QStringLiteral("Birth")).isValid());
    rs.setValue(QStringLiteral("lname"), QStringLiteral("Åström"));
    rs.setValue(QStringLiteral("RelayTeam"), true);
    rs.setValue(QStringLiteral("Age"), 2.5); // whole-number fields round halves to even
    rs.setValue(QStringLiteral("Birth"), QDate(2011, 3, 9));
    rs.setValue(QStringLiteral("Fee"), 12.35);
    rs.update();
    EXPECT_EQ(rs.lastModifiedKey(), 1);

    auto res = Recordset::openTable(*db, QStringLiteral("Results"));
    res.addNew();
    res.setValue(QStringLiteral("Time"), 105.32f);
    res.update();

    rs.moveFirst();
    EXPECT_EQ(rs.getText(QStringLiteral("LNAME")), QStringLiteral("Åström"));
    EXPECT_TRUE(rs.getBool(QStringLiteral("RelayTeam")));
    EXPECT_EQ(rs.getInt(QStringLiteral("RelayTeam")), -1);
    EXPECT_EQ(rs.getInt(QStringLiteral("Age")), 2);
    EXPECT_EQ(rs.getDate(QStringLiteral("Birth")), QDateTime(QDate(2011, 3, 9), QTime(0, 0)));
    // Date serials count days from the zero date 1899-12-30, the fraction being the time.
    const struct
    {
        QVariant serial;
        QDateTime date;
    } serials[] = {
        { 0, QDateTime(QDate(1899, 12, 30), QTime(0, 0)) },
        { 40611.75, QDateTime(QDate(2011, 3, 9), QTime(18, 0)) },
        { -1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0)) },
    };
    for (const auto &c : serials) {
        SCOPED_TRACE(c.serial.toString().toStdString());
        rs.edit();
        rs.setValue(QStringLiteral("Birth"), c.serial);
        rs.update();
        EXPECT_EQ(rs.getDate(QStringLiteral("Birth")), c.date);
    }
    EXPECT_DOUBLE_EQ(rs.getCurrency(QStringLiteral("Fee")), 12.35);
    EXPECT_EQ(rs.getInt(QStringLiteral("TeamKey")), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT RelayTeam + 0 FROM Swimmer")).toInt(), -1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Fee + 0 FROM Swimmer")).toLongLong(), 123500);
    res.moveFirst();
    // The stored single is the float itself: it compares equal to the float the caller had.
    EXPECT_EQ(res.getSingle(QStringLiteral("Time")), 105.32f);
    EXPECT_EQ(res.value(QStringLiteral("Time")).typeId(), QMetaType::Float);
}

TEST_F(RecordsetTest, BadValuesAreRefusedAndNothingIsWritten)
{
    auto rs = Recordset::openTable(*db, QStringLiteral("Swimmer"));
    rs.addNew();
    rs.setValue(QStringLiteral("Frname"), QString());
    rs.setValue(QStringLiteral("Frname"), QStringLiteral("123456789012"));
    const struct
    {
        const char *field;
        QVariant value;
        int code;
    } cases[] = {
        { "Frname", QStringLiteral("1234567890123"), DbError::FieldTooSmall },
        { "Age", QStringLiteral("twelve"), DbError::TypeMismatch },
        { "Birth", QStringLiteral("someday"), DbError::TypeMismatch },
        { "Age", std::numeric_limits<double>::quiet_NaN(), DbError::TypeMismatch },
        { "Fee", QStringLiteral("inf"), DbError::TypeMismatch },
        { "Nickname", 1, DbError::ItemNotFound },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        try {
            rs.setValue(QString::fromLatin1(c.field), c.value);
            FAIL();
        } catch (const DbError &e) {
            EXPECT_EQ(e.code(), c.code);
        }
    }
    rs.update();
    rs.moveFirst();
    EXPECT_EQ(rs.getText(QStringLiteral("Frname")), QStringLiteral("123456789012"));
    rs.cancelUpdate();
    try {
        rs.setValue(QStringLiteral("Age"), 3);
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.code(), DbError::UpdateWithoutEdit);
    }
}

TEST_F(RecordsetTest, KeysAreNeverReused)
{
    for (const char *name : { "A", "B", "C" })
        addSwimmer(QString::fromLatin1(name));
    auto rs = Recordset::openTable(*db, QStringLiteral("Swimmer"));
    rs.moveLast();
    EXPECT_EQ(rs.getInt(QStringLiteral("SwimmerKey")), 3);
    rs.deleteCurrent();
    EXPECT_EQ(addSwimmer(QStringLiteral("D")), 4);
    EXPECT_EQ(rs.recordCount(), 3);
}

TEST_F(RecordsetTest, SeekFindsFirstMatchAndMoveNextFollowsTheIndex)
{
    // Stored order differs from index order; equal names must come back in stored order.
    addSwimmer(QStringLiteral("Smith"), QStringLiteral("Zoe"));
    addSwimmer(QStringLiteral("adams"), QStringLiteral("Ann"));
    addSwimmer(QStringLiteral("SMITH"), QStringLiteral("Al"));
    addSwimmer(QStringLiteral("Brown"), QStringLiteral("Bo"));
    addSwimmer(QStringLiteral("Young"), QStringLiteral("Yves"));

    auto rs = Recordset::openTable(*db, QStringLiteral("Swimmer"));
    EXPECT_EQ(lastNames(rs),
        (QStringList { QStringLiteral("Smith"), QStringLiteral("adams"), QStringLiteral("SMITH"),
            QStringLiteral("Brown"), QStringLiteral("Young") }));
    rs.setIndex(QStringLiteral("LNAME"));
    ASSERT_TRUE(rs.seek(QStringLiteral("smith")));
    EXPECT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.getText(QStringLiteral("Frname")), QStringLiteral("Zoe"));
    rs.moveNext();
    EXPECT_EQ(rs.getText(QStringLiteral("Frname")), QStringLiteral("Al"));
    rs.moveNext();
    EXPECT_EQ(rs.getText(QStringLiteral("Lname")), QStringLiteral("Young"));
    rs.moveNext();
    EXPECT_TRUE(rs.eof());

    EXPECT_FALSE(rs.seek(QStringLiteral("Jones")));
    EXPECT_TRUE(rs.noMatch());
    EXPECT_THROW(rs.getText(QStringLiteral("Lname")), DbError);
    EXPECT_FALSE(rs.seek(QStringLiteral("a name longer than twenty characters")));
    EXPECT_TRUE(rs.noMatch());

    // The key's index is the stored order; seek on it finds by key.
    rs.setIndex(QStringLiteral("SwimmerKey"));
    ASSERT_TRUE(rs.seek(4));
    EXPECT_EQ(rs.getText(QStringLiteral("Lname")), QStringLiteral("Brown"));
    rs.moveNext();
    EXPECT_EQ(rs.getText(QStringLiteral("Lname")), QStringLiteral("Young"));
    try {
        rs.setIndex(QStringLiteral("Frname"));
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.code(), DbError::ItemNotFound);
    }
}

TEST_F(RecordsetTest, TableCursorSeesRowsWrittenElsewhereAndKeepsItsPlace)
{
    const qint64 a = addSwimmer(QStringLiteral("A"));
    addSwimmer(QStringLiteral("C"));
    auto rs = Recordset::openTable(*db, QStringLiteral("Swimmer"));
    rs.setIndex(QStringLiteral("Lname"));
    ASSERT_TRUE(rs.seek(QStringLiteral("A")));
    addSwimmer(QStringLiteral("B"));
    db->exec(QStringLiteral("UPDATE Swimmer SET Frname='Al' WHERE SwimmerKey=?"), { a });
    EXPECT_EQ(rs.getText(QStringLiteral("Frname")), QStringLiteral("Al"));
    EXPECT_EQ(rs.recordCount(), 3);
    rs.moveNext();
    EXPECT_EQ(rs.getText(QStringLiteral("Lname")), QStringLiteral("B"));
}

TEST_F(RecordsetTest, DeleteWhileWalkingVisitsEveryOtherRowOnce)
{
    for (int i = 1; i <= 6; ++i)
        addSwimmer(QStringLiteral("S%1").arg(i), {}, i);
    auto rs = Recordset::openTable(*db, QStringLiteral("Swimmer"));
    QStringList kept;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (rs.getInt(QStringLiteral("Age")) % 2 == 0)
            rs.deleteCurrent();
        else
            kept << rs.getText(QStringLiteral("Lname"));
    }
    EXPECT_EQ(
        kept, (QStringList { QStringLiteral("S1"), QStringLiteral("S3"), QStringLiteral("S5") }));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Swimmer")).toInt(), 3);
}

TEST_F(RecordsetTest, EditAndLastModified)
{
    addSwimmer(QStringLiteral("A"));
    addSwimmer(QStringLiteral("B"));
    auto rs = Recordset::openTable(*db, QStringLiteral("Swimmer"));
    rs.moveLast();
    rs.edit();
    rs.setValue(QStringLiteral("Frname"), QStringLiteral("Bea"));
    EXPECT_EQ(rs.getText(QStringLiteral("Frname")), QStringLiteral("Bea"));
    rs.update();
    rs.moveFirst();
    rs.moveToLastModified();
    EXPECT_EQ(rs.getText(QStringLiteral("Frname")), QStringLiteral("Bea"));
    EXPECT_EQ(rs.lastModifiedKey(), 2);

    // Moving away from an unfinished edit drops it.
    rs.edit();
    rs.setValue(QStringLiteral("Frname"), QStringLiteral("Lost"));
    rs.moveFirst();
    EXPECT_FALSE(rs.editing());
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT count(*) FROM Swimmer WHERE Frname='Lost'")).toInt(), 0);
    EXPECT_THROW(rs.update(), DbError);
}

TEST_F(RecordsetTest, EmptyCursorIsAtBothEnds)
{
    auto rs = Recordset::openTable(*db, QStringLiteral("Swimmer"));
    EXPECT_TRUE(rs.eof());
    EXPECT_TRUE(rs.bof());
    EXPECT_EQ(rs.recordCount(), 0);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    try {
        rs.edit();
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.code(), DbError::NoCurrentRecord);
    }
    Recordset closed;
    EXPECT_FALSE(closed.isOpen());
    EXPECT_THROW(closed.moveFirst(), DbError);
}

TEST_F(RecordsetTest, QueryFindsTypedValuesAndClonesMoveOnTheirOwn)
{
    const qint64 s1 = addSwimmer(QStringLiteral("Ames"));
    const qint64 s2 = addSwimmer(QStringLiteral("Bell"));
    db->exec(QStringLiteral("INSERT INTO Results (SwimmerKey, EventKey, Time) VALUES (?,?,?)"),
        { s1, 1, 105.32f });
    db->exec(QStringLiteral("INSERT INTO Results (SwimmerKey, EventKey, Time) VALUES (?,?,?)"),
        { s2, 1, 61.5f });
    db->exec(QStringLiteral("INSERT INTO Results (SwimmerKey, EventKey, Time) VALUES (?,?,?)"),
        { s2, 2, 10000.0f });
    auto rs = Recordset::openQuery(*db,
        QStringLiteral("SELECT Results.*, Lname, Count(*) OVER () AS n FROM Results "
                       "INNER JOIN Swimmer ON Swimmer.SwimmerKey = Results.SwimmerKey "
                       "WHERE EventKey <= ? ORDER BY Time"),
        { 2 });
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.getInt(QStringLiteral("n")), 3);
    EXPECT_TRUE(rs.findFirst(QStringLiteral("Time"), 105.32));
    EXPECT_EQ(rs.getText(QStringLiteral("lname")), QStringLiteral("Ames"));
    EXPECT_EQ(rs.absolutePosition(), 1);
    Recordset other = rs.clone();
    EXPECT_TRUE(rs.findFirst(QStringLiteral("Lname"), QStringLiteral("BELL")));
    EXPECT_TRUE(rs.findNext(QStringLiteral("Lname"), QStringLiteral("bell")));
    EXPECT_EQ(rs.getInt(QStringLiteral("EventKey")), 2);
    EXPECT_FALSE(rs.findNext(QStringLiteral("Lname"), QStringLiteral("bell")));
    EXPECT_TRUE(rs.noMatch());
    EXPECT_EQ(other.getText(QStringLiteral("Lname")), QStringLiteral("Ames"));
    EXPECT_TRUE(other.findFirst(
        [](const Recordset &r) { return r.getSingle(QStringLiteral("Time")) >= 10000; }));
    EXPECT_EQ(other.getInt(QStringLiteral("EventKey")), 2);
    // A copy shares the cursor.
    Recordset copy = other;
    copy.moveFirst();
    EXPECT_EQ(other.getText(QStringLiteral("Lname")), QStringLiteral("Bell"));
}

TEST_F(RecordsetTest, ANameTwoColumnsShareReadsTheFirstWhateverWasReadBefore)
{
    // A join of two tables that both have SwimmerKey and Age-like columns: the plain name is
    // the first column, "Table.Field" picks either, and reading order changes nothing.
    const qint64 s1 = addSwimmer(QStringLiteral("Ames"), QStringLiteral("Al"), 10);
    db->exec(QStringLiteral("INSERT INTO Results (SwimmerKey, Place) VALUES (?, 3)"), { s1 });
    auto rs = Recordset::openQuery(*db,
        QStringLiteral("SELECT Swimmer.Lname, Swimmer.Age AS N, Results.Place AS N, "
                       "Results.SwimmerKey, Swimmer.SwimmerKey FROM Swimmer INNER JOIN Results "
                       "ON Results.SwimmerKey = Swimmer.SwimmerKey"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(rs.getText(QStringLiteral("Lname")), QStringLiteral("Ames"));
        EXPECT_EQ(rs.getInt(QStringLiteral("N")), 10);
        EXPECT_EQ(rs.getInt(QStringLiteral("n")), 10);
        EXPECT_EQ(rs.getInt(QStringLiteral("Results.Place")), 3);
        EXPECT_EQ(rs.getInt(QStringLiteral("N")), 10);
    }
    EXPECT_EQ(rs.getInt(QStringLiteral("Swimmer.SwimmerKey")), s1);
}

TEST_F(RecordsetTest, JoinedRowUpdateWritesOnlyThatColumnOfItsTable)
{
    const qint64 s1 = addSwimmer(QStringLiteral("Ames"), QStringLiteral("Al"), 10);
    const qint64 s2 = addSwimmer(QStringLiteral("Bell"), QStringLiteral("Bo"), 11);
    db->exec(
        QStringLiteral("INSERT INTO Results (SwimmerKey, EventKey, Time) VALUES (?,1,70)"), { s1 });
    db->exec(
        QStringLiteral("INSERT INTO Results (SwimmerKey, EventKey, Time) VALUES (?,1,65)"), { s2 });
    db->exec(
        QStringLiteral("INSERT INTO Results (SwimmerKey, EventKey, Time) VALUES (?,2,80)"), { s1 });
    auto rs = Recordset::openQuery(*db,
        QStringLiteral("SELECT Results.ResultKey, Results.Place, Results.Time, "
                       "Swimmer.SwimmerKey, Swimmer.Lname FROM Results INNER JOIN Swimmer "
                       "ON Swimmer.SwimmerKey = Results.SwimmerKey ORDER BY Time"));
    ASSERT_TRUE(rs.findFirst(QStringLiteral("Lname"), QStringLiteral("Ames")));
    rs.edit();
    rs.setValue(QStringLiteral("Place"), 2);
    rs.setValue(QStringLiteral("Lname"), QStringLiteral("Amesbury"));
    rs.update();
    EXPECT_EQ(rs.getInt(QStringLiteral("Place")), 2);
    EXPECT_EQ(rs.lastModifiedKey(), 1);

    // Place of that result only; the swimmer row renamed once, and every query row showing
    // that swimmer shows the new name.
    auto check = Recordset::openQuery(*db,
        QStringLiteral("SELECT ResultKey, Place, Time, SwimmerKey FROM Results ORDER BY "
                       "ResultKey"));
    const int places[] = { 2, 0, 0 };
    const float times[] = { 70, 65, 80 };
    for (int i = 0; i < 3; ++i, check.moveNext()) {
        SCOPED_TRACE(i);
        EXPECT_EQ(check.getInt(QStringLiteral("Place")), places[i]);
        EXPECT_EQ(check.getSingle(QStringLiteral("Time")), times[i]);
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(Lname||'/'||Frname||'/'||Age, ',') "
                                        "FROM Swimmer")),
        QVariant(QStringLiteral("Amesbury/Al/10,Bell/Bo/11")));
    ASSERT_TRUE(rs.findFirst(QStringLiteral("Time"), 80));
    EXPECT_EQ(rs.getText(QStringLiteral("Lname")), QStringLiteral("Amesbury"));

    // A query that does not select a table's key cannot write to that table, and says so.
    auto noKey = Recordset::openQuery(*db,
        QStringLiteral("SELECT Results.ResultKey, Swimmer.Lname FROM Results JOIN Swimmer "
                       "ON Swimmer.SwimmerKey = Results.SwimmerKey"));
    noKey.edit();
    noKey.setValue(QStringLiteral("Lname"), QStringLiteral("X"));
    try {
        noKey.update();
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.code(), DbError::NotUpdatable);
        EXPECT_TRUE(e.message().contains(QStringLiteral("SwimmerKey"))) << e.what();
    }
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT count(*) FROM Swimmer WHERE Lname='X'")).toInt(), 0);
}

TEST_F(RecordsetTest, RowsAddedThroughAQueryJoinIt)
{
    auto rs = Recordset::openQuery(
        *db, QStringLiteral("SELECT * FROM Results WHERE EventKey = ?"), { 7 });
    EXPECT_TRUE(rs.eof());
    rs.addNew();
    rs.setValue(QStringLiteral("EventKey"), 7);
    rs.setValue(QStringLiteral("Time"), 59.99);
    rs.update();
    EXPECT_EQ(rs.recordCount(), 1);
    rs.moveToLastModified();
    EXPECT_EQ(rs.getInt(QStringLiteral("ResultKey")), rs.lastModifiedKey());
    EXPECT_EQ(rs.getInt(QStringLiteral("Place")), 0);
    rs.deleteCurrent();
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Results")).toInt(), 0);
}

TEST_F(RecordsetTest, RollbackIsSeenByOpenCursors)
{
    addSwimmer(QStringLiteral("A"));
    auto rs = Recordset::openTable(*db, QStringLiteral("Swimmer"));
    {
        Transaction tx(*db);
        rs.addNew();
        rs.setValue(QStringLiteral("Lname"), QStringLiteral("B"));
        rs.update();
        EXPECT_EQ(rs.recordCount(), 2);
    }
    EXPECT_EQ(rs.recordCount(), 1);
    rs.moveLast();
    EXPECT_EQ(rs.getText(QStringLiteral("Lname")), QStringLiteral("A"));
}

} // namespace

namespace {

TEST_F(RecordsetTest, EmptiedAndDroppedTablesAreSeen)
{
    // SQLite empties a table without a WHERE by a shortcut; open cursors must still notice.
    addSwimmer(QStringLiteral("A"));
    addSwimmer(QStringLiteral("B"));
    auto rs = Recordset::openTable(*db, QStringLiteral("Swimmer"));
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(db->exec(QStringLiteral("DELETE FROM Swimmer")), 2);
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_TRUE(rs.eof());
    rs.close();
    db->exec(QStringLiteral("DROP TABLE Results"));
    EXPECT_FALSE(db->tableExists(QStringLiteral("Results")));
}

TEST_F(RecordsetTest, QueryCursorSeesColumnsAddedSinceTheTextWasLastRun)
{
    // A version upgrade adds fields while statements of the old layout are cached.
    const QString sql = QStringLiteral("SELECT * FROM Results ORDER BY ResultKey");
    db->exec(QStringLiteral("INSERT INTO Results (EventKey) VALUES (5)"));
    EXPECT_FALSE(Recordset::openQuery(*db, sql).hasField(QStringLiteral("Lane")));
    db->exec(QStringLiteral("ALTER TABLE Results ADD COLUMN Lane SMALLINT DEFAULT 3"));
    auto rs = Recordset::openQuery(*db, sql);
    ASSERT_TRUE(rs.hasField(QStringLiteral("lane")));
    EXPECT_EQ(rs.getInt(QStringLiteral("Lane")), 3);
    EXPECT_EQ(rs.getInt(QStringLiteral("EventKey")), 5);
}

TEST_F(RecordsetTest, WritesThroughAnotherCursorKeepTheWalkInPlace)
{
    // Stored order survives updates made elsewhere; index order follows them.
    for (const char *name : { "C", "A", "B" })
        addSwimmer(QString::fromLatin1(name));
    auto walk = Recordset::openTable(*db, QStringLiteral("Swimmer"));
    auto other = Recordset::openTable(*db, QStringLiteral("Swimmer"));
    QStringList seen;
    for (; !walk.eof(); walk.moveNext()) {
        seen << walk.getText(QStringLiteral("Lname"));
        other.moveFirst();
        other.edit();
        other.setValue(QStringLiteral("Age"), other.getInt(QStringLiteral("Age")) + 1);
        other.update();
    }
    EXPECT_EQ(
        seen, (QStringList { QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B") }));

    walk.setIndex(QStringLiteral("Lname"));
    ASSERT_TRUE(walk.seek(QStringLiteral("B")));
    db->exec(QStringLiteral("UPDATE Swimmer SET Lname='Z' WHERE Lname='A'"));
    walk.moveNext();
    EXPECT_EQ(walk.getText(QStringLiteral("Lname")), QStringLiteral("C"));
    walk.moveNext();
    EXPECT_EQ(walk.getText(QStringLiteral("Lname")), QStringLiteral("Z"));
}

} // namespace

namespace {

TEST_F(RecordsetTest, SeekAddAndDeleteInterleavedKeepTheIndexOrder)
{
    // The pattern of every import: seek a name, add it when missing, go on.
    auto rs = Recordset::openTable(*db, QStringLiteral("Swimmer"));
    rs.setIndex(QStringLiteral("Lname"));
    for (const char *name : { "M", "C", "X", "C", "A", "M" }) {
        SCOPED_TRACE(name);
        if (!rs.seek(QString::fromLatin1(name))) {
            rs.addNew();
            rs.setValue(QStringLiteral("Lname"), QString::fromLatin1(name));
            rs.update();
        }
    }
    EXPECT_EQ(rs.recordCount(), 4);
    ASSERT_TRUE(rs.seek(QStringLiteral("C")));
    rs.addNew();
    rs.setValue(QStringLiteral("Lname"), QStringLiteral("D"));
    rs.update();
    // The current row is still the one sought; the new row has its place in the order.
    EXPECT_EQ(rs.getText(QStringLiteral("Lname")), QStringLiteral("C"));
    rs.moveNext();
    EXPECT_EQ(rs.getText(QStringLiteral("Lname")), QStringLiteral("D"));
    rs.deleteCurrent();
    rs.moveNext();
    EXPECT_EQ(rs.getText(QStringLiteral("Lname")), QStringLiteral("M"));
    rs.movePrevious();
    EXPECT_EQ(rs.getText(QStringLiteral("Lname")), QStringLiteral("C"));
    rs.moveToLastModified(); // the row added last, deleted since
    EXPECT_THROW(rs.getText(QStringLiteral("Lname")), DbError);
    rs.moveFirst();
    EXPECT_EQ(lastNames(rs),
        (QStringList {
            QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("M"), QStringLiteral("X") }));
    // A find goes on from the row a seek found.
    ASSERT_TRUE(rs.seek(QStringLiteral("C")));
    EXPECT_TRUE(rs.findNext(QStringLiteral("Age"), 0));
    EXPECT_EQ(rs.getText(QStringLiteral("Lname")), QStringLiteral("M"));
    EXPECT_FALSE(rs.seek(QStringLiteral("Q")));
    EXPECT_TRUE(rs.eof());
    rs.movePrevious();
    EXPECT_EQ(rs.getText(QStringLiteral("Lname")), QStringLiteral("X"));
}

} // namespace

// A damaged or foreign meet file can hold, in a whole-number column, an integer beyond the int
// range or a REAL no integer can hold. Reading such a value is an engine error the command
// boundary shows, never an undefined float-to-integer conversion; a value that fits reads
// as before (a REAL rounded half to even).
TEST_F(RecordsetTest, HostileStoredNumbersReadAsAnErrorOrTheirValue)
{
    const struct
    {
        QVariant stored; // put into Swimmer.TeamKey (INTEGER) and Age (SMALLINT)
        bool fits;
        int value;
    } cases[] = {
        { qint64(2147483647), true, 2147483647 },
        { qint64(-2147483648LL), true, std::numeric_limits<int>::min() },
        { 2.5, true, 2 },
        { -7.5, true, -8 },
        { qint64(2147483648LL), false, 0 },
        { std::numeric_limits<qint64>::min(), false, 0 },
        { 3.0e9, false, 0 },
        { 9.3e18, false, 0 }, // beyond every integer: stays a REAL
        { -1.0e300, false, 0 },
        { std::numeric_limits<double>::infinity(), false, 0 },
    };
    const qint64 key = addSwimmer(QStringLiteral("Hostile"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        db->exec(QStringLiteral("UPDATE Swimmer SET TeamKey = ?1, Age = ?1 WHERE SwimmerKey = ?2"),
            { c.stored, key });
        auto expectRead = [&](const std::function<int()> &read) {
            if (c.fits) {
                EXPECT_EQ(read(), c.value);
                return;
            }
            try {
                read();
                ADD_FAILURE() << "read a number that does not fit";
            } catch (const DbError &e) {
                EXPECT_EQ(e.code(), DbError::NumericOverflow);
            }
        };
        for (const char *field : { "TeamKey", "Age" }) {
            SCOPED_TRACE(field);
            const QString name = QString::fromLatin1(field);
            auto table = Recordset::openTable(*db, QStringLiteral("Swimmer"));
            expectRead([&] { return table.getInt(name); });
            Statement &stmt = db->prepare(
                QStringLiteral("SELECT %1 FROM Swimmer WHERE SwimmerKey = ?1").arg(name));
            stmt.bind(1, key);
            ASSERT_TRUE(stmt.step());
            expectRead([&] { return stmt.intValue(0); });
            stmt.reset();
            // A query cursor reads every value when it opens.
            expectRead([&] {
                return Recordset::openQuery(*db, QStringLiteral("SELECT %1 FROM Swimmer").arg(name))
                    .getInt(name);
            });
        }
    }

    // Written numbers are held to the same range: nothing is stored.
    db->exec(QStringLiteral("UPDATE Swimmer SET TeamKey = 0, Age = 0"));
    auto rs = Recordset::openTable(*db, QStringLiteral("Swimmer"));
    rs.edit();
    for (const QVariant &v : { QVariant(1e30), QVariant(-9.3e18) }) {
        SCOPED_TRACE(v.toString().toStdString());
        try {
            rs.setValue(QStringLiteral("TeamKey"), v);
            ADD_FAILURE() << "stored a number no integer holds";
        } catch (const DbError &e) {
            EXPECT_EQ(e.code(), DbError::NumericOverflow);
        }
        EXPECT_THROW(rs.setValue(QStringLiteral("Fee"), v), DbError);
    }
    rs.cancelUpdate();
}

// A text stored with a leading byte-order mark (a name pasted from another program) reads
// back with it, so a name read and written back is unchanged, and the functions the queries
// call see it too.
TEST_F(RecordsetTest, LeadingByteOrderMarkIsKept)
{
    const QString name = QStringLiteral("\uFEFFAnna");
    const qint64 key = addSwimmer(name, QStringLiteral("\uFEFF\uFEFFx"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT hex(Lname) FROM Swimmer")).toString(),
        QStringLiteral("EFBBBF416E6E61"));

    auto rs = Recordset::openTable(*db, QStringLiteral("Swimmer"));
    EXPECT_EQ(rs.getText(QStringLiteral("Lname")), name);
    EXPECT_EQ(rs.getText(QStringLiteral("Frname")), QStringLiteral("\uFEFF\uFEFFx"));
    auto query = Recordset::openQuery(*db, QStringLiteral("SELECT Lname FROM Swimmer"));
    EXPECT_EQ(query.getText(QStringLiteral("Lname")), name);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Lname FROM Swimmer")).toString(), name);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT UCase(Lname) FROM Swimmer")).toString(),
        QStringLiteral("\uFEFFANNA"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Len(Lname) FROM Swimmer")).toInt(), 5);

    // Read and written back through the cursor and a bound statement: the bytes stay.
    rs.edit();
    rs.setValue(QStringLiteral("Lname"), rs.getText(QStringLiteral("Lname")));
    rs.update();
    db->exec(QStringLiteral("UPDATE Swimmer SET Frname = ?1 WHERE SwimmerKey = ?2"),
        { db->scalar(QStringLiteral("SELECT Lname FROM Swimmer")), key });
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT hex(Lname) || hex(Frname) FROM Swimmer")).toString(),
        QStringLiteral("EFBBBF416E6E61EFBBBF416E6E61"));
}

// A query cursor keeps its rows as the statement gave them and converts a value when it is
// read; whatever a column holds (SQLite keeps any storage class in any column), the value must
// be the one a statement reads for the column's declared kind, the same on a second read and
// through a clone.
TEST_F(RecordsetTest, QueryValuesOfEveryKindReadAsTheStatementReadsThem)
{
    db->execScript(QStringLiteral(
        "CREATE TABLE Kinds (Pos INTEGER, L INTEGER, I SMALLINT, S FLOAT, T VARCHAR(30), "
        "B BOOLEAN, D DATETIME, C CURRENCY, O)"));
    const QVariant stored[] = { QVariant(), qint64(-7), qint64(3000000000LL), 2.5, -0.1f,
        QStringLiteral("abc"), QString(QLatin1String("")), QStringLiteral("2024-05-06 07:08:09"),
        QStringLiteral("2024-05-06"), QStringLiteral("\uFEFFx\u00e9"), QStringLiteral(" 12 "),
        QByteArray("\x00\xff", 2) };
    const QStringList columns { QStringLiteral("L"), QStringLiteral("I"), QStringLiteral("S"),
        QStringLiteral("T"), QStringLiteral("B"), QStringLiteral("D"), QStringLiteral("C"),
        QStringLiteral("O") };
    int pos = 0;
    for (const QVariant &v : stored) {
        db->exec(QStringLiteral("INSERT INTO Kinds VALUES (?1, ?2, ?2, ?2, ?2, ?2, ?2, ?2, ?2)"),
            { pos++, v });
    }
    const QString sql = QStringLiteral("SELECT * FROM Kinds ORDER BY Pos");
    Recordset rs = Recordset::openQuery(*db, sql);
    Recordset clone = rs.clone();
    Statement &stmt = db->prepare(sql);
    for (const QVariant &v : stored) {
        SCOPED_TRACE(v.toString().toStdString());
        ASSERT_TRUE(stmt.step());
        ASSERT_FALSE(rs.eof());
        for (int c = 0; c < columns.size(); ++c) {
            SCOPED_TRACE(columns[c].toStdString());
            const QVariant expected = stmt.value(c + 1);
            for (const QVariant &read :
                { rs.value(columns[c]), rs.value(columns[c]), clone.value(columns[c]) }) {
                EXPECT_EQ(read.typeId(), expected.typeId());
                EXPECT_EQ(read, expected);
                if (expected.typeId() == QMetaType::QString) {
                    EXPECT_EQ(read.toString().isNull(), expected.toString().isNull());
                }
            }
        }
        rs.moveNext();
        clone.moveNext();
    }
    EXPECT_FALSE(stmt.step());
    EXPECT_TRUE(rs.eof());
}

// A table cursor opened on a table that has not changed takes the key list an earlier cursor
// read. Every way the table can change since must make the new cursor read the keys again:
// a row written on this connection, a rollback, and a commit by another connection, which
// this connection's own bookkeeping does not see.
TEST_F(RecordsetTest, ANewTableCursorSeesEveryChangeSinceTheLastOne)
{
    addSwimmer(QStringLiteral("Ames"));
    addSwimmer(QStringLiteral("Bell"));
    auto other = Database::open(db->path());
    const struct
    {
        const char *what;
        std::function<void()> change;
        QStringList names;
    } cases[] = {
        { "nothing", [] {}, { QStringLiteral("Ames"), QStringLiteral("Bell") } },
        { "an add here", [&] { addSwimmer(QStringLiteral("Cobb")); },
            { QStringLiteral("Ames"), QStringLiteral("Bell"), QStringLiteral("Cobb") } },
        { "a rollback here",
            [&] {
                Transaction tx(*db);
                db->exec(QStringLiteral("DELETE FROM Swimmer WHERE Lname = 'Bell'"));
                // The rollback alone changes nothing: read the list inside, then undo.
                auto inside = Recordset::openTable(*db, QStringLiteral("Swimmer"));
                EXPECT_EQ(inside.recordCount(), 2);
            },
            { QStringLiteral("Ames"), QStringLiteral("Bell"), QStringLiteral("Cobb") } },
        { "a commit by another connection",
            [&] {
                other->exec(QStringLiteral("INSERT INTO Swimmer (Lname) VALUES ('Dunn')"));
                other->exec(QStringLiteral("DELETE FROM Swimmer WHERE Lname = 'Ames'"));
            },
            { QStringLiteral("Bell"), QStringLiteral("Cobb"), QStringLiteral("Dunn") } },
        { "an index order changed by another connection",
            [&] {
                other->exec(QStringLiteral("UPDATE Swimmer SET Lname = 'Aaron' WHERE Lname = "
                                           "'Dunn'"));
            },
            { QStringLiteral("Aaron"), QStringLiteral("Bell"), QStringLiteral("Cobb") } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Both orders are read before the change, so both have a list to reuse.
        auto before = Recordset::openTable(*db, QStringLiteral("Swimmer"));
        EXPECT_GT(before.recordCount(), 0);
        before.setIndex(QStringLiteral("Lname"));
        EXPECT_GT(before.recordCount(), 0);
        c.change();
        auto stored = Recordset::openTable(*db, QStringLiteral("Swimmer"));
        QStringList names = lastNames(stored);
        names.sort();
        EXPECT_EQ(names, c.names);
        auto byName = Recordset::openTable(*db, QStringLiteral("Swimmer"));
        byName.setIndex(QStringLiteral("Lname"));
        EXPECT_EQ(lastNames(byName), c.names);
    }
}

// A change that ends without its commit takes back what it did, however it ends: the engine
// rolls back on its own after a full disk (a page limit; a real one on a small tmpfs when the
// test may mount one) and when the commit hook refuses to commit to a meet file that was
// moved; a savepoint is rolled back by a statement. The change is begun and ended by
// statements, no Transaction guard, so the engine's own rollbacks reach the cursors through
// the connection alone. Inside the change a row goes, a row comes and cursors read the table
// in both orders; a cursor opened afterwards walks the table as it is, and still does once as
// many rows have changed again (counters that only happened to match would hand it the list
// read inside).
TEST_F(RecordsetTest, ACursorOpenedAfterAChangeThatDidNotCommitWalksTheTableAsItIs)
{
    FullDisk disk;
    const auto failsWith = [](int code, const std::function<void()> &step) {
        try {
            step();
            ADD_FAILURE() << "no error";
        } catch (const DbError &e) {
            EXPECT_EQ(code < 256 ? e.code() & 0xff : e.code(), code) << e.detail().toStdString();
        }
    };
    const struct
    {
        const char *what;
        bool onFullDisk;
        QStringList begin;
        // Ends the change without its commit, and leaves the meet writable again.
        std::function<void()> end;
    } kinds[] = {
        { "a full disk the engine rolled back (a page limit)", false,
            { QStringLiteral("BEGIN IMMEDIATE") },
            [&] {
                db->exec(QStringLiteral("PRAGMA max_page_count = 1")); // no page beyond the file
                failsWith(SQLITE_FULL, [&] {
                    for (;;)
                        db->exec(QStringLiteral("INSERT INTO Results (Place) VALUES (1)"));
                });
                EXPECT_FALSE(db->inTransaction());
                db->exec(QStringLiteral("PRAGMA max_page_count = 1073741823"));
            } },
        { "a full disk the engine rolled back (a full tmpfs at the commit)", true,
            { QStringLiteral("BEGIN IMMEDIATE") },
            [&] {
                disk.fill();
                failsWith(SQLITE_FULL, [&] { db->exec(QStringLiteral("COMMIT")); });
                disk.release();
                EXPECT_FALSE(db->inTransaction());
            } },
        { "a commit refused: the meet file was moved", false, { QStringLiteral("BEGIN IMMEDIATE") },
            [&] {
                const QString aside = db->path() + QStringLiteral(".aside");
                ASSERT_TRUE(QFile::rename(db->path(), aside));
                failsWith(DbError::MeetFileMoved, [&] { db->exec(QStringLiteral("COMMIT")); });
                ASSERT_TRUE(QFile::rename(aside, db->path()));
                EXPECT_FALSE(db->inTransaction());
            } },
        { "a savepoint rolled back", false,
            { QStringLiteral("BEGIN IMMEDIATE"), QStringLiteral("SAVEPOINT change") },
            [&] {
                db->exec(QStringLiteral("ROLLBACK TO change"));
                db->exec(QStringLiteral("RELEASE change"));
            } },
    };
    // A row a stale key list still holds cannot be read.
    const auto walk = [](Recordset &rs) {
        QStringList names;
        for (; !rs.eof(); rs.moveNext()) {
            try {
                names << rs.getText(QStringLiteral("Lname"));
            } catch (const DbError &) {
                names << QStringLiteral("(a row that is gone)");
            }
        }
        return names;
    };
    // A new table cursor's walk in stored order (sorted) and in index order.
    const auto cursorWalks = [&] {
        auto stored = Recordset::openTable(*db, QStringLiteral("Swimmer"));
        QStringList inStoredOrder = walk(stored);
        inStoredOrder.sort();
        auto byName = Recordset::openTable(*db, QStringLiteral("Swimmer"));
        byName.setIndex(QStringLiteral("Lname"));
        return (inStoredOrder.join(", ") + " | " + walk(byName).join(", ")).toStdString();
    };
    const auto tableWalks = [&] {
        QStringList names;
        auto all = db->prepareFresh(QStringLiteral("SELECT Lname FROM Swimmer ORDER BY Lname"));
        while (all->step())
            names << all->textValue(0);
        return (names.join(", ") + " | " + names.join(", ")).toStdString();
    };
    int made = 0;
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.what);
        if (k.onFullDisk && !disk.isOwnFileSystem())
            continue; // mounting a tmpfs needs root
        const QString path = k.onFullDisk
            ? disk.filePath(QStringLiteral("meet.sqlite"))
            : dir.filePath(QStringLiteral("meet %1.sqlite").arg(++made));
        db.reset();
        db = Database::create(path);
        db->execScript(QString::fromLatin1(kSchema));
        db->holdFile(MeetFileLock::take(path));
        for (const char *name : { "Ames", "Bell", "Cobb" })
            addSwimmer(QString::fromLatin1(name));

        for (const QString &sql : k.begin)
            db->exec(sql);
        db->exec(QStringLiteral("DELETE FROM Swimmer WHERE Lname = 'Bell'"));
        addSwimmer(QStringLiteral("Dunn"));
        // The second cursor finds the table as the first left it, and the list is kept.
        for (int cursor = 0; cursor < 2; ++cursor)
            EXPECT_EQ(cursorWalks(), "Ames, Cobb, Dunn | Ames, Cobb, Dunn");
        k.end();
        EXPECT_EQ(tableWalks(), "Ames, Bell, Cobb | Ames, Bell, Cobb");
        EXPECT_EQ(cursorWalks(), tableWalks());

        db->exec(QStringLiteral("DELETE FROM Swimmer WHERE Lname = 'Ames'"));
        addSwimmer(QStringLiteral("Eddy"));
        EXPECT_EQ(cursorWalks(), tableWalks());
        if (db->inTransaction())
            db->exec(QStringLiteral("COMMIT"));
    }
}
