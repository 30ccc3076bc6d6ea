/*
 * Tests the dual-meet seeding dialog on one event with a HOME swimmer seeded 25 and an AWAY
 * swimmer seeded 26. clickEvent selects that event in lsEvents. The tests show that seeding stays
 * disabled and printing produces nothing until an event is chosen, and that a blank home team is
 * refused. They also show that an even-lane seeding stores the home team and parity, that grid
 * clicks write the scratch and unofficial flags, and that a one-lane pool is refused.
 */
#include "SeedingDialogDb.h"

#include "seeding/dialogs/DualSeed.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace {

class DualSeedTest : public SeedingDialogDb
{
protected:
    void SetUp() override
    {
        SeedingDialogDb::SetUp();
        event = addEvent();
        const int home = addTeam(QStringLiteral("HOME"));
        const int away = addTeam(QStringLiteral("AWAY"));
        h1 = addEntry(addSwimmer(QStringLiteral("A"), QStringLiteral("H1"), home), event, 25);
        v1 = addEntry(addSwimmer(QStringLiteral("B"), QStringLiteral("V1"), away), event, 26);
        db->exec(QStringLiteral("INSERT INTO Sessions (SessionName, RaceTypeKey) VALUES "
                                "('Meet', 1)"));
        db->exec(QStringLiteral("INSERT INTO EvSessions (EventKey, SessionKey) VALUES (?, ?)"),
            { event, int(db->lastInsertRowId()) });
    }

    // The event is chosen straight from lsEvents, with no session click first, and itemClicked is
    // emitted because setCurrentRow does not emit it.
    static void clickEvent(DualSeed &dialog)
    {
        auto *list = control<QListWidget>(dialog, "lsEvents");
        list->setCurrentRow(0);
        emit list->itemClicked(list->item(0));
    }

    int event = 0;
    // Each Swim keeps the result and entry keys used to look up the lane and the flags.
    Swim h1, v1;
};

} // namespace

TEST_F(DualSeedTest, NothingBeforeAnEventAndAHomeTeamIsNeeded)
{
    DualSeed dialog(*db, prompter, *wrapper);
    EXPECT_EQ(dialog.windowTitle(), "Dual meet seeding");
    EXPECT_FALSE(control<QPushButton>(dialog, "Seedit")->isEnabled());
    control<QPushButton>(dialog, "Printit")->click();
    control<QPushButton>(dialog, "prTimers")->click();
    EXPECT_TRUE(recording->documents().empty());

    clickEvent(dialog);
    EXPECT_TRUE(control<QPushButton>(dialog, "Seedit")->isEnabled());
    // Only spaces counts as no home team.
    control<QLineEdit>(dialog, "txHometeam")->setText(QStringLiteral("  "));
    control<QPushButton>(dialog, "Seedit")->click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "Must declare a home team");
    // Lane 0 means the refused seeding left H1 unseated.
    EXPECT_EQ(seatOf(h1.resultKey).lane, 0);
}

TEST_F(DualSeedTest, SeedKeepsTheHomeTeamAndTheGridFlagsWrite)
{
    DualSeed dialog(*db, prompter, *wrapper);
    clickEvent(dialog);
    // The home team is stored as typed, in lower case, while the team itself is named HOME.
    control<QLineEdit>(dialog, "txHometeam")->setText(QStringLiteral("home"));
    control<QRadioButton>(dialog, "opEven")->setChecked(true);
    control<QPushButton>(dialog, "Seedit")->click();
    EXPECT_TRUE(prompter.messages.empty());
    // With opEven the home swimmer takes even lane 4 and the visitor lane 3, the two first lanes
    // in the order 3,4.
    EXPECT_EQ(seatOf(h1.resultKey).lane, 4);
    EXPECT_EQ(seatOf(v1.resultKey).lane, 3);
    EXPECT_EQ(SetupData().getHomeTeam(), "home");
    // opEven is saved as a home team that is not on odd lanes.
    EXPECT_FALSE(SetupData().isHomeOdd());

    auto *grid = control<QTableView>(dialog, "seedGrid");
    QAbstractItemModel *model = grid->model();
    ASSERT_EQ(model->rowCount(), 2);
    emit grid->clicked(model->index(0, 6)); // Scr of the first row (lane 3: V1)
    emit grid->clicked(model->index(1, 7)); // Unof of the second (lane 4: H1)
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT Scratch FROM Results WHERE ResultKey = ?"),
                      { v1.resultKey })
                    .toBool());
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT Unofficial FROM Entry WHERE Entrykey = ?"),
                      { h1.entryKey })
                    .toBool());

    control<QPushButton>(dialog, "Printit")->click();
    control<QPushButton>(dialog, "prTimers")->click();
    // Printit and prTimers add one document each.
    EXPECT_EQ(recording->documents().size(), 2u);
    EXPECT_EQ(recording->jobs().size(), 2u); // each press a job of its own
}

TEST_F(DualSeedTest, AOneLanePoolIsRefused)
{
    SetupData().setLanes(1);
    // A single lane numbered 1 leaves no second lane for the other team.
    SetupData().setLaneOrder(QStringLiteral("1"));
    DualSeed dialog(*db, prompter, *wrapper);
    clickEvent(dialog);
    control<QLineEdit>(dialog, "txHometeam")->setText(QStringLiteral("HOME"));
    control<QPushButton>(dialog, "Seedit")->click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    // The refusal seats neither swimmer.
    EXPECT_EQ(seatOf(h1.resultKey).lane, 0);
    EXPECT_EQ(seatOf(v1.resultKey).lane, 0);
}
