/*
 * Tests the combine-heats dialog on a meet of two events in one session, the first with five
 * entries and the second with four. The pick helper drives the dialog's widgets to add session
 * events to the group list, and texts flattens a recorded print document into its strings. The
 * first test shows that printing before a seeding, and seeding with a single event, produce
 * nothing. It then seeds both events together and prints copies plus timer sheets in one job. The
 * second test adds the same event twice and seeds it with alternating sexes.
 */
#include "SeedingDialogDb.h"

#include "foundation/VbText.h"
#include "seeding/dialogs/CombineHeats.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace {

class CombineHeatsTest : public SeedingDialogDb
{
protected:
    void SetUp() override
    {
        SeedingDialogDb::SetUp();
        e1 = addEvent(false, 2);
        e2 = addEvent();
        // Seeds run 30.0 to 34.0 for e1 and 31.0 to 34.0 for e2, giving nine swimmers in all.
        for (int i = 0; i < 5; ++i)
            addSwimmerEntry(e1, 30.0f + i);
        for (int i = 0; i < 4; ++i)
            addSwimmerEntry(e2, 31.0f + i);
        db->exec(QStringLiteral("INSERT INTO Sessions (SessionName, RaceTypeKey) VALUES "
                                "('Meet', 1)"));
        // The key is read straight after the Sessions insert, before the EvSessions inserts below
        // change lastInsertRowId.
        const int session = int(db->lastInsertRowId());
        // Both events join the same session, so in pick's event list row 0 is e1 and row 1 is e2.
        for (int e : { e1, e2 })
            db->exec(QStringLiteral("INSERT INTO EvSessions (EventKey, SessionKey) VALUES (?, ?)"),
                { e, session });
    }

    // Picks the session's events at the given rows into the group list.
    static void pick(CombineHeats &dialog, const QList<int> &rows)
    {
        auto *sessions = control<QListWidget>(dialog, "lsSessions");
        sessions->setCurrentRow(0);
        // setCurrentRow does not emit itemClicked, so the click is emitted by hand to make the
        // dialog load the session's events.
        emit sessions->itemClicked(sessions->item(0));
        auto *events = control<QListWidget>(dialog, "lsEvents");
        // Clearing first means only the given rows are picked, not whatever the previous call left
        // selected.
        events->clearSelection();
        for (int row : rows)
            events->item(row)->setSelected(true);
        control<QPushButton>(dialog, "pickEvent")->click();
    }

    // Collects every text item of every page, page by page, so a test can search the whole
    // printout.
    static QStringList texts(const RecordingPrinter::Document &document)
    {
        QStringList all;
        for (const auto &page : document.pages)
            for (const auto &text : page.texts)
                all << text.text;
        return all;
    }

    int e1 = 0, e2 = 0;
};

} // namespace

TEST_F(CombineHeatsTest, SeedShowAndPrintCopiesAndTimerSheets)
{
    CombineHeats dialog(*db, prompter, *wrapper);
    EXPECT_EQ(dialog.windowTitle(), "Combine heats");
    pick(dialog, { 0 });
    control<QPushButton>(dialog, "Printit")->click(); // before a seeding: nothing
    EXPECT_TRUE(recording->documents().empty());
    control<QPushButton>(dialog, "Seedit")->click(); // one event, "Combined": nothing
    EXPECT_EQ(control<QTableView>(dialog, "CseedGrid")->model()->rowCount(), 0);

    pick(dialog, { 1 });
    // The group keeps the order of picking: e1 from the first pick, then e2.
    EXPECT_EQ(dialog.groupKeys(), (QList<int> { e1, e2 }));
    control<QPushButton>(dialog, "Seedit")->click();
    EXPECT_EQ(control<QTableView>(dialog, "CseedGrid")->model()->rowCount(), 9);
    // Nine swimmers in the six lanes set up by SeedingDialogDb need two heats, so the highest heat
    // written is 2.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT MAX(Heat) FROM Seeding")).toInt(), 2);

    control<QLineEdit>(dialog, "txCopies")->setText(QStringLiteral("2"));
    control<QCheckBox>(dialog, "ckTimers")->setChecked(true);
    control<QPushButton>(dialog, "Printit")->click();
    ASSERT_EQ(recording->documents().size(), 3u); // two copies, then the timer sheets
    ASSERT_EQ(recording->jobs().size(), 1u); // one press, one job, ended with the press
    EXPECT_EQ(recording->jobs()[0].documents, 3);
    for (int i = 0; i < 2; ++i) {
        const QStringList sheet = texts(recording->documents()[i]);
        EXPECT_TRUE(sheet.contains(QStringLiteral("Seeding Combined Heats")));
        EXPECT_TRUE(sheet.contains(QStringLiteral(" 2 heat(s) will be swum at night")));
        // filter counts each text containing the prefix, so nine means every one of the 5 + 4
        // swimmers appears once per copy.
        EXPECT_EQ(sheet.filter(QStringLiteral("Ann S0")).size(), 9);
    }
    // Lane 3 is first in the lane order 3,4,2,5,1,6, and its timer line names both event keys.
    const QStringList timers = texts(recording->documents()[2]);
    EXPECT_FALSE(
        timers
            .filter(QStringLiteral("Lane  3 -- Combined Event %1, %2,  -- ").arg(Str(e1), Str(e2)))
            .isEmpty());

    // An emptied group list prints no timer sheets.
    control<QPushButton>(dialog, "Clearit")->click();
    // ckTimers stays checked and copies are zero, so any new document could only be a timer sheet,
    // and none comes.
    control<QLineEdit>(dialog, "txCopies")->setText(QStringLiteral("0"));
    control<QPushButton>(dialog, "Printit")->click();
    EXPECT_EQ(recording->documents().size(), 3u);
}

TEST_F(CombineHeatsTest, AlternatingSexesWithOneEvent)
{
    CombineHeats dialog(*db, prompter, *wrapper);
    // Selecting row 0 twice still selects one item, so this call adds e1 only once.
    pick(dialog, { 0, 0 });
    pick(dialog, { 0 }); // picked twice
    EXPECT_EQ(dialog.groupKeys(), (QList<int> { e1, e1 }));
    control<QRadioButton>(dialog, "opAlterSex")->setChecked(true);
    control<QPushButton>(dialog, "Seedit")->click();
    // Five rows, one for each e1 entry, even though e1 appears twice in the group.
    EXPECT_EQ(control<QTableView>(dialog, "CseedGrid")->model()->rowCount(), 5);
    EXPECT_TRUE(prompter.messages.empty());
}
