#include "mainwindow/dialogs/EditSplits.h"

#include "mainwindow/CommandRegistry.h"
#include "mainwindow/WindowTestSupport.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "support/TestMeetDb.h"
#include "support/UnreadableTimes.h"

#include <QAbstractItemModel>
#include <QMap>
#include <QPushButton>
#include <QTableView>

namespace {

// A window whose shown heat holds result 7 in lane 1, result 8 (three splits) in lane 2 and
// nothing in lane 3.
class LanesWindow : public QuietWindow
{
public:
    int getResultKey(int lane) override
    {
        return QMap<int, int> { { 1, 7 }, { 2, 8 } }.value(lane);
    }
};

class EditSplitsTest : public TestMeetDb
{
protected:
    void SetUp() override
    {
        TestMeetDb::SetUp();
        for (int sequence = 1; sequence <= 3; ++sequence)
            db().exec(
                QStringLiteral("INSERT INTO Splits (ResultKey, Time, Sequence) VALUES (8, ?, ?)"),
                { 30.0 * sequence, sequence });
    }

    QList<std::pair<int, float>> splitsOf(int resultKey)
    {
        QList<std::pair<int, float>> rows;
        auto rs = Recordset::openQuery(db(),
            QStringLiteral(
                "SELECT Sequence, Time FROM Splits WHERE ResultKey = ? ORDER BY Sequence"),
            { resultKey });
        while (!rs.eof()) {
            rows << std::make_pair(rs.value(QStringLiteral("Sequence")).toInt(),
                rs.value(QStringLiteral("Time")).toFloat());
            rs.moveNext();
        }
        return rows;
    }

    LanesWindow window;
    ScriptedPrompter prompter;
};

} // namespace

// "Add split" numbers the new split after the last one of the lane's result, with time 0; an
// empty lane has no result, so neither button does anything there.
TEST_F(EditSplitsTest, AddSplitNumbersAfterTheLastAndAnEmptyLaneGetsNone)
{
    struct Case
    {
        int lane;
        int resultKey;
        QList<std::pair<int, float>> after;
    };
    const QList<Case> cases = {
        { 1, 7, { { 1, 0.0f } } },
        { 2, 8, { { 1, 30.0f }, { 2, 60.0f }, { 3, 90.0f }, { 4, 0.0f } } },
        { 3, 0, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lane);
        EditSplits dialog(db(), window, c.lane, prompter);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit splits"));
        dialog.findChild<QPushButton *>(QStringLiteral("AddSplit"))->click();
        EXPECT_EQ(splitsOf(c.resultKey), c.after);
        auto *grid = dialog.findChild<QTableView *>(QStringLiteral("splitGrid"));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->model()->rowCount(), c.after.size());
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Splits WHERE ResultKey = 0")), 0);
    {
        EditSplits empty(db(), window, 3, prompter);
        empty.findChild<QPushButton *>(QStringLiteral("ClearSplits"))->click();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Splits")), 5);
}

// A time typed in the grid is read as the results grid reads one and stored at once; a text
// that is not wholly a time leaves the split as it was and is called an illegal time; "Clear
// splits" removes only this result's.
TEST_F(EditSplitsTest, TypedTimesAreStoredAndClearRemovesTheResultsSplits)
{
    db().exec(QStringLiteral("INSERT INTO Splits (ResultKey, Time, Sequence) VALUES (7, 31, 1)"));
    EditSplits dialog(db(), window, 2, prompter);
    QAbstractItemModel *grid = dialog.findChild<QTableView *>(QStringLiteral("splitGrid"))->model();
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->data(grid->index(0, 0)).toString(), QStringLiteral("30.00"));
    EXPECT_TRUE(grid->setData(grid->index(1, 0), QStringLiteral("1:05.32")));
    QStringList refused { QStringLiteral("1:75") };
    for (const char *typed : UnreadableTimes)
        refused << QLatin1String(typed);
    for (const QString &typed : std::as_const(refused)) {
        SCOPED_TRACE(typed.toStdString());
        prompter.messages.clear();
        EXPECT_FALSE(grid->setData(grid->index(2, 0), typed));
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Illegal time"));
    }
    EXPECT_EQ(
        splitsOf(8), (QList<std::pair<int, float>> { { 1, 30.0f }, { 2, 105.32f }, { 3, 90.0f } }));

    dialog.findChild<QPushButton *>(QStringLiteral("ClearSplits"))->click();
    EXPECT_TRUE(splitsOf(8).isEmpty());
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(splitsOf(7).size(), 1);
}
