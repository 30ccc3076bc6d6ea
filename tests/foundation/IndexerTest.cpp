/*
 * Tests of Indexer, which defines tables, fields and indexes in a Database; each result is checked
 * through the Database's own queries and through Recordset cursors. A new table is built by
 * makeTable, then create and makeIndex calls, then addTable, which alone writes anything. An
 * existing table is taken up by openTable, after which each create or makeIndex call changes it at
 * once. Failures arrive as DbError exceptions, which the fixture's errorCode turns into codes for
 * comparison.
 */
#include "foundation/Indexer.h"
#include "platform/db/Recordset.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh database file in its own temporary folder, so no table or row of one test
// is seen by another.
class IndexerTest : public ::testing::Test
{
protected:
    void SetUp() override { db = Database::create(dir.filePath(QStringLiteral("meet.sqlite"))); }

    // A small clubs table in the shape most tables of the meet have.
    void makeTeams()
    {
        // The Teams table: an autonumbered key with a unique index, a plain index on TeamCode and
        // an unindexed TeamName.
        Indexer ix;
        ix.makeTable(*db, QStringLiteral("Teams"));
        ix.createKey(QStringLiteral("TeamKey"));
        ix.createText(QStringLiteral("TeamCode"), 12);
        ix.createText(QStringLiteral("TeamName"), 30);
        ix.makeIndex(QStringLiteral("TeamKey"), true);
        ix.makeIndex(QStringLiteral("TeamCode"), false);
        ix.addTable();
    }
    // Adds a row through a cursor with only TeamCode set, so the returned key is the one the table
    // numbered itself; in a fresh table the first is 1, the next 2.
    qint64 addTeam(const QString &code)
    {
        auto rs = Recordset::openTable(*db, QStringLiteral("Teams"));
        rs.addNew();
        rs.setValue(QStringLiteral("TeamCode"), code);
        rs.update();
        return rs.lastModifiedKey();
    }
    // Gives the code of a DbError thrown by f, or 0 when f returns normally; any other exception
    // passes on to the test.
    static int errorCode(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const DbError &e) {
            return e.code();
        }
        return 0;
    }

    // Declared before db, so db is destroyed first and the database is closed before its folder is
    // removed.
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
};

TEST_F(IndexerTest, TableExistsOnlyAfterAddTableAndNumbersFromOne)
{
    Indexer ix;
    ix.makeTable(*db, QStringLiteral("Teams"));
    ix.createKey(QStringLiteral("TeamKey"));
    ix.createText(QStringLiteral("TeamCode"), 12);
    ix.makeIndex(QStringLiteral("TeamCode"), false);
    // Before addTable nothing exists at all: sqlite_master is empty, even though makeIndex was
    // already called.
    EXPECT_FALSE(db->tableExists(QStringLiteral("Teams")));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master")).toInt(), 0);
    ix.addTable();
    EXPECT_TRUE(db->tableExists(QStringLiteral("Teams")));
    EXPECT_EQ(addTeam(QStringLiteral("A")), 1);
    EXPECT_EQ(addTeam(QStringLiteral("B")), 2);
}

TEST_F(IndexerTest, FieldsReadBackWithTheirKindsAndDefaults)
{
    Indexer ix;
    ix.makeTable(*db, QStringLiteral("Everything"));
    ix.createKey(QStringLiteral("Key"));
    ix.createText(QStringLiteral("Name"), 12);
    ix.createDateField(QStringLiteral("Born"));
    ix.createCurrency(QStringLiteral("Fee"));
    ix.createLong(QStringLiteral("Big"));
    ix.createInteger(QStringLiteral("Small"));
    ix.createSingle(QStringLiteral("Time"));
    ix.createBoolean(QStringLiteral("Flag"));
    ix.addTable();

    // Fields come back in the order they were defined; only the key is autonumbered, and its kind
    // reads as Long.
    const QList<FieldInfo> fields = db->fields(QStringLiteral("Everything"));
    const FieldKind kinds[]
        = { FieldKind::Long, FieldKind::Text, FieldKind::Date, FieldKind::Currency, FieldKind::Long,
              FieldKind::Integer, FieldKind::Single, FieldKind::Boolean };
    ASSERT_EQ(fields.size(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(fields[i].name.toStdString());
        EXPECT_EQ(fields[i].kind, kinds[i]);
        EXPECT_EQ(fields[i].autoIncrement, i == 0);
    }
    EXPECT_EQ(fields[1].size, 12);

    // A row given no values shows the defaults: empty text, zero numbers, false for the flag, and
    // null for the date and currency fields.
    db->exec(QStringLiteral("INSERT INTO Everything DEFAULT VALUES"));
    auto rs = Recordset::openTable(*db, QStringLiteral("Everything"));
    EXPECT_EQ(rs.value(QStringLiteral("Name")), QVariant(QString()));
    EXPECT_EQ(rs.value(QStringLiteral("Big")), QVariant(0));
    EXPECT_EQ(rs.value(QStringLiteral("Small")), QVariant(0));
    EXPECT_EQ(rs.value(QStringLiteral("Time")), QVariant(0.0f));
    EXPECT_EQ(rs.value(QStringLiteral("Flag")), QVariant(false));
    EXPECT_TRUE(rs.value(QStringLiteral("Born")).isNull());
    EXPECT_TRUE(rs.value(QStringLiteral("Fee")).isNull());
}

TEST_F(IndexerTest, TextOfSizeTwelveTakesEmptyAndTwelveButNotThirteen)
{
    makeTeams();
    const struct
    {
        QString text;
        bool accepted;
    } cases[] = {
        { QString(), true },
        { QStringLiteral("123456789012"), true },
        { QStringLiteral("ÅÄÖåäöÅÄÖåäö"), true }, // characters, not bytes
        { QString::fromUtf8("😀😀😀😀😀😀😀😀😀😀😀😀"), true }, // 24 UTF-16 units
        { QString::fromUtf8("😀😀😀😀😀😀😀😀😀😀😀😀😀"), false },
        { QStringLiteral("1234567890123"), false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const int before = db->scalar(QStringLiteral("SELECT count(*) FROM Teams")).toInt();
        // Each case is inserted twice, once by cursor and once by plain SQL, so an accepted text
        // adds two rows and a refused one adds none.
        const int code = errorCode([&] { addTeam(c.text); });
        EXPECT_EQ(code, c.accepted ? 0 : DbError::FieldTooSmall);
        // SQL that goes around the cursor meets the same limit.
        EXPECT_EQ(errorCode([&] {
            db->exec(QStringLiteral("INSERT INTO Teams (TeamCode) VALUES (?)"), { c.text });
        }) == 0,
            c.accepted);
        // The size counts characters, not UTF-16 units: twelve emoji take 24 units and still fit,
        // thirteen do not.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Teams")).toInt(),
            before + (c.accepted ? 2 : 0));
    }
}

TEST_F(IndexerTest, PlainIndexAllowsEqualValuesPrimaryRefusesThem)
{
    Indexer ix;
    ix.makeTable(*db, QStringLiteral("Codes"));
    ix.createKey(QStringLiteral("CodeKey"));
    ix.createText(QStringLiteral("Plain"), 10);
    ix.createText(QStringLiteral("Unique"), 10);
    ix.makeIndex(QStringLiteral("Plain"), false);
    ix.makeIndex(QStringLiteral("Unique"), true);
    ix.addTable();
    // Two rows with the same Plain value are both kept; Unique is quoted because it is an SQL
    // keyword.
    db->exec(QStringLiteral("INSERT INTO Codes (Plain, \"Unique\") VALUES ('same', 'a')"));
    db->exec(QStringLiteral("INSERT INTO Codes (Plain, \"Unique\") VALUES ('same', 'b')"));
    // The unique index compares without case, so "A" clashes with the stored "a", and the failed
    // update adds no row.
    EXPECT_EQ(errorCode([&] {
        auto rs = Recordset::openTable(*db, QStringLiteral("Codes"));
        rs.addNew();
        rs.setValue(QStringLiteral("Unique"), QStringLiteral("A")); // case ignored
        rs.update();
    }),
        DbError::DuplicateKey);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Codes")).toInt(), 2);
}

TEST_F(IndexerTest, IndexesAreNamedPerTableAndFoundByTheirField)
{
    // Two tables each with an index named EventKey: SQLite's names are per database.
    for (const char *table : { "Results", "Comments" }) {
        Indexer ix;
        ix.makeTable(*db, QString::fromLatin1(table));
        ix.createKey(QStringLiteral("Key"));
        ix.createLong(QStringLiteral("EventKey"));
        ix.makeIndex(QStringLiteral("EventKey"), false);
        ix.addTable();
        db->exec(QStringLiteral("INSERT INTO %1 (EventKey) VALUES (3), (1), (2)")
                     .arg(QString::fromLatin1(table)));
    }
    auto rs = Recordset::openTable(*db, QStringLiteral("Comments"));
    // setIndex takes the field name in any case.
    rs.setIndex(QStringLiteral("eventkey"));
    // Rows were inserted as 3, 1, 2; seek(2) followed by moveNext gives 3, so the cursor runs in
    // index order and not in insertion order.
    ASSERT_TRUE(rs.seek(2));
    rs.moveNext();
    EXPECT_EQ(rs.getInt(QStringLiteral("EventKey")), 3);
    EXPECT_EQ(db->indexFor(QStringLiteral("Results"), QStringLiteral("EventKey")),
        QStringLiteral("Results_EventKey"));
}

TEST_F(IndexerTest, FieldsAddedToAnExistingTable)
{
    makeTeams();
    addTeam(QStringLiteral("OLD"));
    // A cursor opened and closed on the table beforehand does not stop openTable from changing it.
    auto rs = Recordset::openTable(*db, QStringLiteral("Teams"));
    rs.close();

    Indexer ix;
    // openTable finds Teams under a lower-case name.
    ix.openTable(*db, QStringLiteral("teams"));
    ix.createLong(QStringLiteral("LSC"));
    EXPECT_TRUE(db->fieldExists(QStringLiteral("Teams"), QStringLiteral("LSC")));
    ix.createBoolean(QStringLiteral("Dual"));
    ix.createText(QStringLiteral("Region"), 4);
    ix.createDateField(QStringLiteral("Joined"));
    ix.makeIndex(QStringLiteral("Region"), false);

    // The row added before the new fields reads them as 0, false, empty text and an invalid date.
    rs = Recordset::openTable(*db, QStringLiteral("Teams"));
    EXPECT_EQ(rs.getInt(QStringLiteral("LSC")), 0);
    EXPECT_FALSE(rs.getBool(QStringLiteral("Dual")));
    EXPECT_EQ(rs.getText(QStringLiteral("Region")), QString());
    EXPECT_FALSE(rs.getDate(QStringLiteral("Joined")).isValid());
    rs.addNew();
    rs.setValue(QStringLiteral("Region"), QStringLiteral("West"));
    rs.update();
    rs.setIndex(QStringLiteral("Region"));
    // The new Region index compares without case; the row found has key 2 because OLD took key 1.
    EXPECT_TRUE(rs.seek(QStringLiteral("WEST")));
    EXPECT_EQ(rs.getInt(QStringLiteral("TeamKey")), 2);
    // A text field of size 0 is refused with InvalidOperation.
    EXPECT_EQ(
        errorCode([&] { ix.createText(QStringLiteral("Region2"), 0); }), DbError::InvalidOperation);
}

// createSingle on a field that already exists, in any case and of any kind, does nothing; every
// other create call throws DuplicateField and adds no field.
TEST_F(IndexerTest, ExistingFieldIsIgnoredBySingleAndReportedByTheOthers)
{
    makeTeams();
    Indexer upgrade;
    upgrade.openTable(*db, QStringLiteral("Teams"));
    upgrade.createSingle(QStringLiteral("Points"));
    const QList<FieldInfo> before = db->fields(QStringLiteral("Teams"));

    upgrade.createSingle(QStringLiteral("points"));
    upgrade.createSingle(QStringLiteral("TeamCode")); // there as text: left as it is
    const QList<FieldInfo> after = db->fields(QStringLiteral("Teams"));
    ASSERT_EQ(after.size(), before.size());
    // The second field is TeamCode, still Text after the createSingle call on it.
    EXPECT_EQ(after[1].kind, FieldKind::Text);

    const std::function<void()> others[] = {
        [&] { upgrade.createInteger(QStringLiteral("Points")); },
        [&] { upgrade.createLong(QStringLiteral("TEAMCODE")); },
        [&] { upgrade.createText(QStringLiteral("TeamName"), 30); },
        [&] { upgrade.createBoolean(QStringLiteral("Points")); },
    };
    for (const auto &f : others)
        EXPECT_EQ(errorCode(f), DbError::DuplicateField);
    EXPECT_EQ(db->fields(QStringLiteral("Teams")).size(), before.size());

    // The same in a new table's definition.
    Indexer ix;
    ix.makeTable(*db, QStringLiteral("Twice"));
    ix.createKey(QStringLiteral("K"));
    ix.createSingle(QStringLiteral("T"));
    // In a new table's definition the second createSingle of T is likewise ignored, and
    // createInteger of "t" is refused; the table ends up with K and T only.
    ix.createSingle(QStringLiteral("T"));
    EXPECT_EQ(errorCode([&] { ix.createInteger(QStringLiteral("t")); }), DbError::DuplicateField);
    ix.addTable();
    EXPECT_EQ(db->fields(QStringLiteral("Twice")).size(), 2);
}

TEST_F(IndexerTest, EngineErrorsReachTheCaller)
{
    makeTeams();
    Indexer ix;
    EXPECT_EQ(
        errorCode([&] { ix.openTable(*db, QStringLiteral("Nothing")); }), DbError::ItemNotFound);
    // With no table open, a create call throws, though its exact code is not checked.
    EXPECT_NE(errorCode([&] { ix.createLong(QStringLiteral("X")); }), 0); // no table yet

    ix.makeTable(*db, QStringLiteral("Teams"));
    ix.createKey(QStringLiteral("TeamKey"));
    // addTable fails here because Teams already exists in the database.
    EXPECT_NE(errorCode([&] { ix.addTable(); }), 0);

    // A failed addTable leaves nothing behind: not the table, not its first index.
    Indexer bad;
    bad.makeTable(*db, QStringLiteral("Half"));
    bad.createKey(QStringLiteral("K"));
    bad.createLong(QStringLiteral("A"));
    bad.makeIndex(QStringLiteral("A"), false);
    bad.makeIndex(QStringLiteral("Missing"), false);
    // The index on a field that was never defined fails with ItemNotFound; the query then finds no
    // name starting with Half, so neither the table nor the Half_A index was left behind.
    EXPECT_EQ(errorCode([&] { bad.addTable(); }), DbError::ItemNotFound);
    EXPECT_FALSE(db->tableExists(QStringLiteral("Half")));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE "
                                        "'Half%'"))
                  .toInt(),
        0);
}

} // namespace
