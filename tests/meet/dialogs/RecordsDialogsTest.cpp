#include "meet/dialogs/EditRecordNames.h"
#include "meet/dialogs/EditRecords.h"

#include "meet/RecordNames.h"
#include "meet/Sessions.h"
#include "meet/records.h"
#include "platform/db/BoundTableModel.h"
#include "platform/db/Database.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "support/DivingScores.h"
#include "support/TestMeetDb.h"
#include "support/UnreadableTimes.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTableView>

namespace {

// Events 1 to 3 in session "Day" (key 1).
class RecordsDialogsTest : public TestMeetDb
{
protected:
    void SetUp() override
    {
        TestMeetDb::SetUp();
        Sessions sessions;
        sessions.setDB(db());
        const int day = sessions.add("Day", 0, "N", 1);
        for (int i = 0; i < 3; ++i)
            sessions.addEventToSession(addEvent(), day);
    }
    template<typename T>
    static T *control(QWidget &dialog, const char *name)
    {
        T *widget = dialog.findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void addNames(const QStringList &names)
    {
        RecordNames rn;
        rn.setDB(db());
        for (const QString &name : names)
            rn.addName(name);
    }
    // Chooses the session and then the event at that row of the event list.
    static void chooseEvent(EditRecords &dialog, int row)
    {
        control<QListWidget>(dialog, "lsSessions")->setCurrentRow(0);
        auto *events = control<QListWidget>(dialog, "lsEvents");
        events->setCurrentRow(-1);
        events->setCurrentRow(row);
    }
    // "name|holder|time" of the event's records, in record order, by the names they show.
    QStringList recordsOf(int eventKey)
    {
        QStringList rows;
        Recordset rs = Recordset::openQuery(db(),
            "SELECT RecordNames.RName, Records.Holder, Records.RecordTime FROM Records "
            "INNER JOIN RecordNames ON Records.RNameKey = RecordNames.RNameKey "
            "WHERE Records.EventKey = ? ORDER BY Records.recordKey",
            { eventKey });
        for (; !rs.eof(); rs.moveNext())
            rows << QString("%1|%2|%3")
                        .arg(rs.getText("RName"), rs.getText("Holder"))
                        .arg(rs.getSingle("RecordTime"));
        return rows;
    }

    ScriptedPrompter prompter;
};

} // namespace

TEST_F(RecordsDialogsTest, NamesAreEditedAndAddedInTheGrid)
{
    addNames({ "Meet record" });
    EditRecordNames dialog(db(), prompter);
    EXPECT_EQ(dialog.windowTitle(), "Edit record names");
    QAbstractItemModel *grid = control<QTableView>(dialog, "ngrid")->model();
    EXPECT_EQ(grid->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Record names");
    ASSERT_EQ(grid->rowCount(), 2); // the name and the row for a new one
    EXPECT_TRUE(grid->setData(grid->index(0, 0), "Pool record"));
    EXPECT_FALSE(grid->setData(grid->index(1, 0), "  ")); // no blank names
    EXPECT_TRUE(grid->setData(grid->index(1, 0), "Club record"));
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->data(grid->index(1, 0)).toString(), "Club record");
    EXPECT_EQ(count("SELECT COUNT(*) FROM RecordNames"), 2);
    EXPECT_EQ(
        db().scalar("SELECT RName FROM RecordNames WHERE RNameKey = 1").toString(), "Pool record");
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(RecordsDialogsTest, WithoutNamesChoosingAnEventAddsNothing)
{
    EditRecords dialog(db(), prompter);
    EXPECT_EQ(dialog.windowTitle(), "Edit meet records");
    EXPECT_EQ(control<QTableView>(dialog, "namegrid")->model()->rowCount(), 0);
    chooseEvent(dialog, 0);
    EXPECT_EQ(control<QListWidget>(dialog, "lsEvents")->count(), 3);
    EXPECT_EQ(control<QTableView>(dialog, "timeGrid")->model()->rowCount(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Records"), 0);
}

// Choosing an event gives it one row for each name it has none for, under that name's key:
// after an import the names carry new keys, which rows numbered from the event's count
// would never name (they piled up unseen on every choice).
TEST_F(RecordsDialogsTest, ChoosingAnEventAddsARowPerMissingName)
{
    addNames({ "Meet", "Pool" });
    {
        EditRecords dialog(db(), prompter);
        chooseEvent(dialog, 1);
        chooseEvent(dialog, 1);
    }
    EXPECT_EQ(recordsOf(2), (QStringList { "Meet||0", "Pool||0" }));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Records"), 2);

    // An import: the names get new keys (3 and 4), the records of event 1 are the file's.
    const QString path = QDir(folder()).filePath("Records.dat");
    {
        QFile ini(QDir(folder()).filePath("rivo5.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Meet]\r\nRecord1=Meet\r\nRecord2=Pool\r\n");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("105.32 Ann Harper\r\n\r\n\r\n\r\n");
    }
    records meetRecords;
    meetRecords.setDB(db());
    ASSERT_TRUE(meetRecords.import(path, prompter));
    ASSERT_EQ(count("SELECT min(RNameKey) FROM RecordNames"), 3);

    EditRecords dialog(db(), prompter);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        chooseEvent(dialog, 1);
        EXPECT_EQ(recordsOf(2), (QStringList { "Meet||0", "Pool||0" }));
        EXPECT_EQ(count("SELECT COUNT(*) FROM Records WHERE EventKey = 2"), 2);
        // An event with a row per name gets none.
        chooseEvent(dialog, 0);
        EXPECT_EQ(recordsOf(1), (QStringList { "Meet|Ann Harper|105.32", "Pool||0" }));
    }
    QAbstractItemModel *grid = control<QTableView>(dialog, "timeGrid")->model();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->data(grid->index(0, 0)).toString(), "Meet");
    EXPECT_EQ(grid->data(grid->index(0, 2)).toString(), "1:05.32");
    EXPECT_TRUE(prompter.messages.empty());

    // A record of time 0 gives no mark.
    meetRecords.getRecords(2);
    EXPECT_EQ(meetRecords.getThisRecChar(30.0f), " ");
}

// Holder and time are typed into the grid; a time is read as a swim time and shown as the
// program writes times.
TEST_F(RecordsDialogsTest, HolderAndTimeAreTyped)
{
    addNames({ "Meet" });
    EditRecords dialog(db(), prompter);
    chooseEvent(dialog, 2);
    QAbstractItemModel *grid = control<QTableView>(dialog, "timeGrid")->model();
    ASSERT_EQ(grid->rowCount(), 1);
    QStringList captions;
    for (int c = 0; c < grid->columnCount(); ++c)
        captions << grid->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(captions, (QStringList { "Name", "Holder", "Time" }));
    EXPECT_FALSE(grid->flags(grid->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(grid->setData(grid->index(0, 1), "Ben Cole"));

    struct Case
    {
        const char *typed;
        bool taken;
        const char *shown;
    };
    const Case cases[] = {
        { "1:05.32", true, "1:05.32" },
        { "59.5", true, "59.50" },
        { "105.32", true, "1:05.32" },
        { "1:75.00", false, "1:05.32" },
        { "-3", false, "1:05.32" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        prompter.messages.clear();
        EXPECT_EQ(grid->setData(grid->index(0, 2), c.typed), c.taken);
        EXPECT_EQ(prompter.messages.size(), c.taken ? 0u : 1u);
        EXPECT_EQ(grid->data(grid->index(0, 2)).toString(), c.shown);
    }
    // A text that is not wholly a time is refused as an illegal time.
    for (const char *typed : UnreadableTimes) {
        SCOPED_TRACE(typed);
        prompter.messages.clear();
        EXPECT_FALSE(grid->setData(grid->index(0, 2), typed));
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].text, "Illegal time");
        EXPECT_EQ(grid->data(grid->index(0, 2)).toString(), "1:05.32");
    }
    EXPECT_EQ(recordsOf(3), (QStringList { "Meet|Ben Cole|105.32" }));
}

// A record the dialog adds has no time and shows "NT"; that text handed back by the cell's
// editor, or typed for no record, stays no record, which marks no swim. The other codes are no
// record time at all.
TEST_F(RecordsDialogsTest, NoTimeIsNoRecord)
{
    addNames({ "Meet" });
    db().exec("UPDATE Events SET strokeKey = 8 WHERE EventKey = 2");
    EditRecords dialog(db(), prompter);
    records meetRecords;
    meetRecords.setDB(db());
    struct Case
    {
        int eventRow;
        const char *typed; // nullptr: the text the cell shows
        bool taken;
        const char *refusal;
    };
    const Case cases[] = {
        { 2, nullptr, true, nullptr },
        { 2, "nt", true, nullptr },
        { 2, "DQ", false, "Illegal time" },
        { 2, "SCR", false, "Illegal time" },
        { 1, nullptr, true, nullptr }, // diving
        { 1, "DQ", false, DivingScoreRefusal },
    };
    QAbstractItemModel *grid = control<QTableView>(dialog, "timeGrid")->model();
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("event row %1, %2")
                         .arg(c.eventRow)
                         .arg(c.typed ? c.typed : "shown")
                         .toStdString());
        chooseEvent(dialog, c.eventRow);
        ASSERT_EQ(grid->rowCount(), 1);
        const QModelIndex cell = grid->index(0, 2);
        EXPECT_EQ(grid->data(cell).toString(), "NT");
        prompter.messages.clear();
        EXPECT_EQ(grid->setData(cell, c.typed ? QVariant(c.typed) : grid->data(cell, Qt::EditRole)),
            c.taken);
        if (c.taken) {
            EXPECT_TRUE(prompter.messages.empty());
        } else {
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.messages[0].text, c.refusal);
        }
        const int eventKey = c.eventRow + 1;
        EXPECT_EQ(recordsOf(eventKey), (QStringList { "Meet||0" }));
        meetRecords.getRecords(eventKey);
        EXPECT_EQ(meetRecords.getThisRecChar(30.0f), " ");
    }
}

// A diving event's record is a score: typed as points, refused with what a score may be; the
// next event chosen reads times again.
TEST_F(RecordsDialogsTest, ADivingRecordIsTypedAsPoints)
{
    addNames({ "Meet" });
    db().exec("UPDATE Events SET strokeKey = 8 WHERE EventKey = 3");
    EditRecords dialog(db(), prompter);
    chooseEvent(dialog, 2);
    QAbstractItemModel *grid = control<QTableView>(dialog, "timeGrid")->model();
    ASSERT_EQ(grid->rowCount(), 1);
    float points = 0;
    for (const TypedScore &score : TypedScores) {
        SCOPED_TRACE(score.text);
        prompter.messages.clear();
        EXPECT_EQ(grid->setData(grid->index(0, 2), score.text), score.taken);
        if (score.taken) {
            points = score.points;
            EXPECT_TRUE(prompter.messages.empty());
        } else {
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.messages[0].text, DivingScoreRefusal);
        }
    }
    EXPECT_EQ(recordsOf(3), (QStringList { QString("Meet||%1").arg(points) }));

    chooseEvent(dialog, 1);
    EXPECT_TRUE(grid->setData(grid->index(0, 2), "2:45.50"));
    EXPECT_EQ(recordsOf(2), (QStringList { "Meet||245.5" }));
}
