/*
 * Builds a two-table SQLite database in a temporary folder and a BoundTableModel over a join of
 * it. The tests then check what the model shows, that an edit reaches the table its column comes
 * from, and how refused values are reported. Each Column gives a field name, a caption, a
 * read-only flag, a display converter, an edit converter that returns no value to refuse, and a
 * refusal text, in the order the fixture fills them. Database failures go to the error handler. A
 * column's refusal goes to a separate refusal handler when one is set, and otherwise it also
 * reaches the error handler.
 */
#include "platform/db/BoundTableModel.h"
#include "platform/db/Database.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Swimmers and their results, joined, as a grid shows them: the key and name read-only, the
// age shown with a suffix and edited through a converter that refuses negative ages, the
// place typed freely (the database layer converts it).
class BoundTableModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The file lives in the temporary folder, so each test starts from the same two swimmers
        // and two results.
        db = Database::create(dir.filePath(QStringLiteral("meet.sqlite")));
        db->execScript(QStringLiteral(
            "CREATE TABLE Swimmer (SwimmerKey INTEGER PRIMARY KEY AUTOINCREMENT,"
            " Lname VARCHAR(20) COLLATE NOCASE NOT NULL DEFAULT '' CHECK(length(Lname)<=20),"
            " Age SMALLINT DEFAULT 0);"
            "CREATE TABLE Results (ResultKey INTEGER PRIMARY KEY AUTOINCREMENT,"
            " SwimmerKey INTEGER DEFAULT 0, Place SMALLINT DEFAULT 0);"
            "INSERT INTO Swimmer (Lname, Age) VALUES ('Avery', 11), ('Blake', 12);"
            "INSERT INTO Results (SwimmerKey, Place) VALUES (2, 1), (1, 2);"));
        BoundTableModel::Column key { "ResultKey", "#", true, {}, {}, {} };
        BoundTableModel::Column name { "Lname", "Name", false, {}, {}, {} };
        // The display converter appends " yrs"; the edit converter refuses text that is not an
        // integer or is negative, and otherwise passes the integer on to be stored.
        BoundTableModel::Column age { "Age", "Age", false,
            [](const QVariant &v) { return QVariant(v.toString() + " yrs"); },
            [](const QVariant &v) -> std::optional<QVariant> {
                bool ok = false;
                const int typed = v.toString().toInt(&ok);
                if (!ok || typed < 0)
                    return std::nullopt;
                return typed;
            },
            {} };
        BoundTableModel::Column place { "Place", "Pl", false, {}, {}, {} };
        // Rows are ordered by name, so row 0 is Avery (key 1, place 2) and row 1 is Blake (key 2,
        // place 1); the model has only the four listed columns, though the query also selects
        // SwimmerKey.
        model = std::make_unique<BoundTableModel>(*db,
            "SELECT Results.ResultKey, Results.Place, Swimmer.SwimmerKey, Swimmer.Lname, "
            "Swimmer.Age FROM Results INNER JOIN Swimmer ON Results.SwimmerKey = "
            "Swimmer.SwimmerKey ORDER BY Swimmer.Lname",
            QList<BoundTableModel::Column> { key, name, age, place });
        // Every error text is collected, so tests can count how many each refusal adds.
        model->setErrorHandler([this](const QString &text) { errors << text; });
    }
    QVariant stored(const char *sql) { return db->scalar(QString::fromLatin1(sql)); }

    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    std::unique_ptr<BoundTableModel> model;
    QStringList errors;
};

} // namespace

TEST_F(BoundTableModelTest, ShowsCaptionsAndConvertedValues)
{
    ASSERT_EQ(model->rowCount(), 2);
    ASSERT_EQ(model->columnCount(), 4);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Name");
    EXPECT_EQ(model->data(model->index(0, 1)).toString(), "Avery");
    EXPECT_EQ(model->data(model->index(0, 2)).toString(), "11 yrs");
    // storedValue reads a selected field by name, given here in lower case, even one that no
    // column shows: row 1 is Blake, whose key is 2.
    EXPECT_EQ(model->storedValue(1, "swimmerkey").toInt(), 2);
    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
}

TEST_F(BoundTableModelTest, AnEditGoesAtOnceToItsBaseTable)
{
    // Each accepted edit emits dataChanged once, which gives the count of 2 below.
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(model->setData(model->index(0, 2), "13"));
    EXPECT_EQ(stored("SELECT Age FROM Swimmer WHERE SwimmerKey = 1").toInt(), 13);
    // Row 1 is Blake, whose result has place 1; the leading blank in " 4" is left for the database
    // layer to convert.
    EXPECT_TRUE(model->setData(model->index(1, 3), " 4"));
    EXPECT_EQ(stored("SELECT Place FROM Results WHERE SwimmerKey = 2").toInt(), 4);
    EXPECT_EQ(model->data(model->index(0, 2)).toString(), "13 yrs");
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(BoundTableModelTest, AValueTheColumnCannotTakeIsRefusedAndTheCellKeepsItsValue)
{
    struct Case
    {
        int column;
        const char *typed;
        const char *shown;
    };
    const Case cases[] = {
        { 0, "9", "2" }, // read-only
        { 2, "-3", "11 yrs" }, // the converter refuses it
        { 3, "first", "2" }, // the database layer refuses it
        { 1, "A name far longer than twenty letters", "Avery" },
    };
    // The read-only column is refused without any error, and each other case adds exactly one
    // error; the long name breaks the table's CHECK of at most 20 characters.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const int errorsBefore = int(errors.size());
        EXPECT_FALSE(model->setData(model->index(0, c.column), QString::fromLatin1(c.typed)));
        EXPECT_EQ(model->data(model->index(0, c.column)).toString(), QLatin1String(c.shown));
        if (c.column != 0) {
            EXPECT_EQ(errors.size(), errorsBefore + 1);
        }
    }
    // None of the refused values reached the tables.
    EXPECT_EQ(stored("SELECT Age FROM Swimmer WHERE SwimmerKey = 1").toInt(), 11);
    EXPECT_EQ(stored("SELECT Place FROM Results WHERE SwimmerKey = 1").toInt(), 2);
    EXPECT_EQ(stored("SELECT Lname FROM Swimmer WHERE SwimmerKey = 1").toString(), "Avery");
    // The cursor is usable after a refusal.
    EXPECT_TRUE(model->setData(model->index(0, 1), "Avery-Jones"));
}

// A column may name its own refusal, and a dialog may show refusals apart from the database's
// failures (the entry desk puts them in its status bar).
TEST_F(BoundTableModelTest, ARefusalCarriesTheColumnsTextToItsOwnHandler)
{
    // This edit converter passes the value on unchanged and refuses only negatives, giving
    // "Illegal age" as its refusal text.
    BoundTableModel::Column age { "Age", "Age", false, {},
        [](const QVariant &v) -> std::optional<QVariant> {
            if (v.toString().toInt() < 0)
                return std::nullopt;
            return v;
        },
        "Illegal age" };
    BoundTableModel::Column place { "Place", "Pl", false, {}, {}, {} };
    // This model has only two columns: age is column 0 and place is column 1.
    BoundTableModel grid(*db,
        "SELECT ResultKey, Place, Swimmer.SwimmerKey, Age FROM Results "
        "INNER JOIN Swimmer ON Results.SwimmerKey = Swimmer.SwimmerKey",
        QList<BoundTableModel::Column> { age, place });
    QStringList refusals;
    grid.setErrorHandler([this](const QString &text) { errors << text; });
    // With a refusal handler set, the converter's refusal goes there and not to the error handler,
    // while the database's failure on "first" still goes to the error handler.
    grid.setRefusalHandler([&refusals](const QString &text) { refusals << text; });

    EXPECT_FALSE(grid.setData(grid.index(0, 0), "-3"));
    EXPECT_EQ(refusals, QStringList { "Illegal age" });
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_FALSE(grid.setData(grid.index(0, 1), "first"));
    EXPECT_EQ(refusals.size(), 1);
    EXPECT_EQ(errors.size(), 1);
}
