/*
 * Tests the dialog that switches events between prelims-and-finals and timed finals through key
 * presses on its event list. The fixture makes two events with swims of several race types.
 * Helpers add entries and results and read back each event's Final flag and its race types in
 * insertion order. The main test steps through rows and keys and, after each step, checks both
 * events, so a key pressed on one row is seen to leave the other row alone.
 */
#include "meet/dialogs/EditPtoTF.h"

#include "platform/db/Database.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "support/TestMeetDb.h"

#include <QListWidget>
#include <QTest>

namespace {

// Event 1 a timed final with two first swims (race type 1); event 2 prelims and finals with
// a prelim (2), a final (3) and a swim-off (4) of one entry. Their numbers, 11 and 12, are
// not their keys: the list shows the numbers.
class EditPtoTFTest : public TestMeetDb
{
protected:
    void SetUp() override
    {
        TestMeetDb::SetUp();
        addEvent(1, false);
        addEvent(2, true);
        // SQL "||" joins "1" and the key, which numbers the events 11 and 12.
        db().exec("UPDATE Events SET EventNumber = '1' || EventKey");
        addSwim(1, 1);
        addSwim(1, 1);
        const int entry = addEntry(2);
        for (int raceType : { 2, 3, 4 })
            db().exec(
                "INSERT INTO Results (Entrykey, raceType) VALUES (?, ?)", { entry, raceType });
    }
    // Inserts an entry for the event and returns its Entrykey as the last inserted row id.
    int addEntry(int eventKey)
    {
        db().exec("INSERT INTO Entry (EventKey) VALUES (?)", { eventKey });
        return int(db().lastInsertRowId());
    }
    void addSwim(int eventKey, int raceType)
    {
        db().exec("INSERT INTO Results (Entrykey, raceType) VALUES (?, ?)",
            { addEntry(eventKey), raceType });
    }
    // Race types of an event's results, ordered by ResultKey, so the expected lists follow the
    // order in which SetUp inserted them.
    QList<int> raceTypes(int eventKey)
    {
        QList<int> types;
        Recordset rs = Recordset::openQuery(db(),
            "SELECT Results.raceType FROM Results INNER JOIN Entry ON Results.Entrykey = "
            "Entry.Entrykey WHERE Entry.EventKey = ? ORDER BY Results.ResultKey",
            { eventKey });
        for (; !rs.eof(); rs.moveNext())
            types << rs.getInt("raceType");
        return types;
    }
    // Any non-zero Final counts as set.
    bool final(int eventKey)
    {
        return db().scalar("SELECT Final FROM Events WHERE EventKey = ?", { eventKey }).toInt()
            != 0;
    }

    ScriptedPrompter prompter;
};

} // namespace

TEST_F(EditPtoTFTest, KeysSwitchTheSelectedEventAndRetypeItsFirstSwims)
{
    EditPtoTF dialog(db(), prompter);
    auto *list = dialog.findChild<QListWidget *>("evlist");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    // Each line starts with the event number and then T or F for the event's current kind.
    EXPECT_TRUE(list->item(0)->text().startsWith(" 11- T -"));
    EXPECT_TRUE(list->item(1)->text().startsWith(" 12- F -"));

    // No entry selected: nothing happens.
    list->setCurrentRow(-1);
    QTest::keyClicks(list, "F");
    EXPECT_FALSE(final(1));

    struct Step
    {
        int row;
        const char *keys;
        bool final1;
        QList<int> types1;
        bool final2;
        QList<int> types2;
    };
    // Each step starts from the state the previous one left. F on event 1 sets Final and turns its
    // first swims of race type 1 into 2. T on event 2 clears Final and turns its prelim (2) into
    // 1, leaving the final (3) and the swim-off (4) unchanged.
    const Step steps[] = {
        { 0, "f", true, { 2, 2 }, true, { 2, 3, 4 } }, // lower case acts
        { 0, "F", true, { 2, 2 }, true, { 2, 3, 4 } }, // twice equals once
        { 0, "x", true, { 2, 2 }, true, { 2, 3, 4 } }, // any other key changes nothing
        { 1, "T", true, { 2, 2 }, false, { 1, 3, 4 } }, // finals and swim-offs untouched
        { 1, "tt", true, { 2, 2 }, false, { 1, 3, 4 } },
        { 0, "t", false, { 1, 1 }, false, { 1, 3, 4 } },
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(std::string("row ") + std::to_string(s.row) + " keys " + s.keys);
        list->setCurrentRow(s.row);
        QTest::keyClicks(list, s.keys);
        // The key must not move the selection.
        EXPECT_EQ(list->currentRow(), s.row);
        EXPECT_EQ(final(1), s.final1);
        EXPECT_EQ(raceTypes(1), s.types1);
        EXPECT_EQ(final(2), s.final2);
        EXPECT_EQ(raceTypes(2), s.types2);
    }
    EXPECT_TRUE(list->item(0)->text().startsWith(" 11- T -"));
    EXPECT_TRUE(list->item(1)->text().startsWith(" 12- T -"));
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(EditPtoTFTest, AMeetWithoutEventsShowsAnEmptyList)
{
    db().exec("DELETE FROM Events");
    EditPtoTF dialog(db(), prompter);
    EXPECT_EQ(dialog.findChild<QListWidget *>("evlist")->count(), 0);
}
