#include "seeding/SeedingDb.h"

#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "platform/profile/IniFile.h"
#include "seeding/dialogs/EventScratch.h"
#include "seeding/dialogs/ScratchGrid.h"
#include "seeding/dialogs/Scratcher.h"
#include "seeding/dialogs/SeedCards.h"
#include "seeding/dialogs/seeder.h"
#include "support/ListSelection.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

class SeedingDialogs : public SeedingDb
{
protected:
    template<typename T>
    static T *control(QWidget &dialog, const char *name)
    {
        T *widget = dialog.findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Clicks the entry of the list with this text, as the user would.
    static void choose(QWidget &dialog, const char *list, const QString &text)
    {
        auto *lw = control<QListWidget>(dialog, list);
        const auto found = lw->findItems(text, Qt::MatchStartsWith);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        lw->setCurrentItem(found.first());
        emit lw->itemClicked(found.first());
    }

    static void clickCell(QTableView *view, int row, int column)
    {
        const QModelIndex index = view->model()->index(row, column);
        emit view->clicked(index);
    }

    int addSession(const QString &name, const QList<int> &eventKeys)
    {
        db->exec(QStringLiteral("INSERT INTO Sessions (SessionName, RaceTypeKey) VALUES (?, 1)"),
            { name });
        const int key = int(db->lastInsertRowId());
        for (int eventKey : eventKeys) {
            db->exec(QStringLiteral("INSERT INTO EvSessions (EventKey, SessionKey) VALUES (?, ?)"),
                { eventKey, key });
        }
        return key;
    }

    bool scratched(int resultKey)
    {
        return db->scalar(QStringLiteral("SELECT Scratch FROM Results WHERE ResultKey = ?"),
                     { resultKey })
                   .toInt()
            != 0;
    }

    static QStringList column(QTableView *view, int col)
    {
        QStringList out;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            out << view->model()->index(r, col).data().toString();
        return out;
    }
};

} // namespace

// A click in "Scr" flips that swim at once and nothing else; a click elsewhere changes
// nothing; the flipped swim is listed among the scratched ones at the end next time.
TEST_F(SeedingDialogs, EventScratchToggles)
{
    const int event = addEvent();
    const Swim fast = addSwimmerEntry(event, 110);
    const Swim slow = addSwimmerEntry(event, 120);
    addSwimmerEntry(event, 0);
    addSession(QStringLiteral("Morning"), { event });

    EventScratch dialog(*db, prompter);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Scratch by event"));
    choose(dialog, "lsSessions", QStringLiteral("Morning"));
    choose(dialog, "lsEvents", QStringLiteral("1 "));
    auto *grid = control<QTableView>(dialog, "evGrid");
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Scr"));

    clickCell(grid, 0, 1);
    EXPECT_FALSE(scratched(fast.resultKey));
    clickCell(grid, 0, 4);
    EXPECT_TRUE(scratched(fast.resultKey));
    EXPECT_FALSE(scratched(slow.resultKey));
    EXPECT_TRUE(dialog.grid().scratchAt(0));

    choose(dialog, "lsEvents", QStringLiteral("1 "));
    EXPECT_EQ(column(grid, 1), (QStringList { QStringLiteral("S02"), QStringLiteral("S01") }));
    clickCell(grid, 1, 4);
    EXPECT_FALSE(scratched(fast.resultKey));
}

// The seed column shows times as the program writes them everywhere, a diving seed as points.
TEST_F(SeedingDialogs, EventScratchShowsSeedTimesAsTimes)
{
    const int swim = addEvent();
    const int diving = addEvent();
    db->exec(QStringLiteral("UPDATE Events SET strokeKey = 8 WHERE EventKey = ?"), { diving });
    for (float seed : { 30.0f, 29.49f, 102.34f, 10000.0f })
        addSwimmerEntry(swim, seed);
    addSwimmerEntry(diving, 245.5f);
    addSession(QStringLiteral("Morning"), { swim, diving });

    EventScratch dialog(*db, prompter);
    choose(dialog, "lsSessions", QStringLiteral("Morning"));
    auto *grid = control<QTableView>(dialog, "evGrid");
    const struct
    {
        const char *event;
        QStringList seeds;
    } cases[] = {
        { "1 ", { "29.49", "30.00", "1:02.34", "NT" } },
        { "2 ", { "245.50" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.event);
        choose(dialog, "lsEvents", QLatin1String(c.event));
        EXPECT_EQ(column(grid, 3), c.seeds);
    }
}

// The team dialog: a swimmer with several swims is listed once; a club click empties the
// grid while "F"/"M"/"Both" leave it; "Scratch all" clears swims scratched one by one before
// and keeps its state for the next swimmer; with no rows it changes nothing.
TEST_F(SeedingDialogs, ScratcherByTeam)
{
    const int club = addTeam(QStringLiteral("A'B\"C"));
    const int kid = addSwimmer(QStringLiteral("Ann"), QStringLiteral("Zed"), club);
    const int other = addSwimmer(QStringLiteral("Bea"), QStringLiteral("Young"), club);
    const int e1 = addEvent(), e2 = addEvent(), e3 = addEvent();
    const int s1 = addEntry(kid, e1, 100).resultKey;
    const int s2 = addEntry(kid, e2, 100).resultKey;
    const int outside = addEntry(kid, e3, 100).resultKey;
    const int otherSwim = addEntry(other, e1, 100).resultKey;
    addSession(QStringLiteral("Morning"), { e1, e2 });
    addSession(QStringLiteral("Evening"), { e3 });

    Scratcher dialog(*db, prompter);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Scratch swimmers by team"));
    EXPECT_TRUE(control<QRadioButton>(dialog, "Both")->isChecked());
    choose(dialog, "lsTeams", QStringLiteral("A'B\"C"));
    auto *kids = control<QListWidget>(dialog, "lsKids");
    ASSERT_EQ(kids->count(), 2);
    EXPECT_EQ(kids->item(0)->text(), QStringLiteral("Young, Bea"));
    EXPECT_EQ(kids->item(1)->text(), QStringLiteral("Zed, Ann"));

    choose(dialog, "lsKids", QStringLiteral("Zed"));
    auto *grid = control<QTableView>(dialog, "eventGrid");
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(column(grid, 3), (QStringList { "1:00.00", "1:00.00" }));
    clickCell(grid, 0, 4);
    EXPECT_TRUE(scratched(s1));

    auto *all = control<QCheckBox>(dialog, "ScratchAll");
    all->click(); // checked: every listed swim scratched
    EXPECT_TRUE(scratched(s1));
    EXPECT_TRUE(scratched(s2));
    all->click(); // cleared: the one scratched before as well
    EXPECT_FALSE(scratched(s1));
    EXPECT_FALSE(scratched(s2));
    EXPECT_FALSE(scratched(outside));
    EXPECT_FALSE(scratched(otherSwim));

    // "F" refills the swimmer list and leaves the grid; a club click empties it.
    control<QRadioButton>(dialog, "opF")->click();
    EXPECT_EQ(kids->count(), 2);
    EXPECT_EQ(grid->model()->rowCount(), 2);
    choose(dialog, "lsTeams", QStringLiteral("A'B\"C"));
    EXPECT_EQ(grid->model()->rowCount(), 0);
    all->click(); // no rows: nothing changes
    EXPECT_FALSE(scratched(s1));
    EXPECT_FALSE(scratched(otherSwim));

    // The box keeps its state when another swimmer is chosen.
    ASSERT_TRUE(all->isChecked());
    choose(dialog, "lsKids", QStringLiteral("Young"));
    EXPECT_TRUE(all->isChecked());
    ASSERT_EQ(grid->model()->rowCount(), 1);

    control<QRadioButton>(dialog, "opRelay")->click();
    EXPECT_EQ(kids->count(), 0);
    EXPECT_EQ(grid->model()->rowCount(), 0);
}

// In a meet whose event keys run above 1000, choosing a club lists no swim in the grid.
TEST_F(SeedingDialogs, ScratcherClubClickEmptiesTheGridWithHighKeys)
{
    MeetFixture::raiseKeys(*db, 1000);
    const int club = addTeam(QStringLiteral("CLB"));
    const int kid = addSwimmer(QStringLiteral("Ann"), QStringLiteral("Zed"), club);
    const int event = addEvent();
    ASSERT_GT(event, 1000);
    addEntry(kid, event, 100);
    addSession(QStringLiteral("Morning"), { event });

    Scratcher dialog(*db, prompter);
    choose(dialog, "lsTeams", QStringLiteral("CLB"));
    EXPECT_EQ(control<QTableView>(dialog, "eventGrid")->model()->rowCount(), 0);
}

TEST_F(SeedingDialogs, SeedCardsDialog)
{
    QFile::remove(SetupData().meetFile());
    IniFile::clearCache();
    auto recorder = std::make_unique<RecordingPrinter>();
    RecordingPrinter *labeller = recorder.get();
    std::vector<std::unique_ptr<PrinterSurface>> list;
    list.push_back(std::move(recorder));
    Printers::install(std::move(list), 0);

    const int e1 = addEvent(), e2 = addEvent();
    addSwimmerEntry(e1, 100);
    addSwimmerEntry(e2, 110);
    addSession(QStringLiteral("Morning"), { e1, e2 });

    {
        SeedCards dialog(*db, prompter);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print seed card labels"));
        auto *print = control<QPushButton>(dialog, "Printit");
        EXPECT_FALSE(print->isEnabled());
        EXPECT_TRUE(control<QLineEdit>(dialog, "txXoff")->isHidden());
        control<QCheckBox>(dialog, "ckCanada")->click();
        EXPECT_FALSE(control<QLineEdit>(dialog, "txXoff")->isHidden());
        control<QCheckBox>(dialog, "ckCanada")->click();

        choose(dialog, "lsSessions", QStringLiteral("Morning"));
        EXPECT_FALSE(print->isEnabled());
        control<QCheckBox>(dialog, "ckSession")->click();
        EXPECT_EQ(control<QListWidget>(dialog, "lsEvents")->selectedItems().size(), 2);
        auto *events = control<QListWidget>(dialog, "lsEvents");
        emit events->itemClicked(events->item(0));
        EXPECT_TRUE(print->isEnabled());
        print->click();
    }
    QStringList texts;
    for (const auto &page : labeller->allPages())
        texts << page.strings();
    EXPECT_EQ(texts.size(), 6);
    EXPECT_EQ(texts.value(0), QStringLiteral("Ann S01    1:00.00"));
    EXPECT_EQ(texts.value(3), QStringLiteral("Ann S02    1:10.00"));
    Printers::reset();
}

// The event lists that pick several events at once (the seed cards' and the prelim seeding's,
// whose "Reprint existing seeding" prints the chosen ones) take Shift+click ranges and
// Ctrl+click toggles.
TEST_F(SeedingDialogs, EventListsSelectAsDesktopListsDo)
{
    QList<int> events;
    for (int i = 0; i < 4; ++i)
        events << addEvent();
    addSession(QStringLiteral("Morning"), events);

    SeedCards cards(*db, prompter);
    choose(cards, "lsSessions", QStringLiteral("Morning"));
    expectDesktopSelection(control<QListWidget>(cards, "lsEvents"));

    seeder seeding(*db, prompter);
    choose(seeding, "lsSessions", QStringLiteral("Morning"));
    expectDesktopSelection(control<QListWidget>(seeding, "lsEvents"));
}
