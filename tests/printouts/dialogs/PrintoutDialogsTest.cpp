#include "../PrintoutsDb.h"

#include "platform/prompts/ScriptedPrompter.h"
#include "print/clsPrinters.h"
#include "printouts/dialogs/PrintReminders.h"
#include "printouts/dialogs/TimeLine.h"
#include "printouts/dialogs/printResByTeam.h"
#include "printouts/dialogs/printSheets.h"
#include "support/ListSelection.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class PrintoutDialogs : public PrintoutsDb
{
protected:
    template<class T>
    static T *child(QWidget &dialog, const char *name)
    {
        T *w = dialog.findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }

    static void clickItem(QListWidget *list, int row)
    {
        QListWidgetItem *item = list->item(row);
        list->setCurrentItem(item);
        emit list->itemClicked(item);
    }

    // A session "Sat" of one event with eight seeded entries of one club.
    int meetWithSession()
    {
        const int club = addTeam(QStringLiteral("CLB"));
        event = addEvent();
        const int session = addSession(QStringLiteral("Sat"), { event });
        for (int i = 0; i < 8; ++i) {
            const int swimmer
                = addSwimmer(QStringLiteral("Ann"), QStringLiteral("S%1").arg(i), club);
            addSwim(addEntry(swimmer, event, i < 7 ? 30 + i : 10000).entryKey, 1, 10000, i / 6 + 1,
                i % 6 + 1);
        }
        return session;
    }

    ScriptedPrompter prompter;
    int event = 0;
};

} // namespace

// "Compute" waits for a session; the computed line is listed, and "Print" makes one job.
TEST_F(PrintoutDialogs, TimeLineComputesAChosenSession)
{
    meetWithSession();
    clsPrinters printer;
    TimeLine dialog(*db, printer, prompter);
    auto *compute = child<QPushButton>(dialog, "Compute");
    auto *sessions = child<QListWidget>(dialog, "lsSessions");
    auto *times = child<QListWidget>(dialog, "lsTimes");
    ASSERT_TRUE(compute && sessions && times);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Compute time line"));
    EXPECT_FALSE(compute->isEnabled());
    ASSERT_EQ(sessions->count(), 1);
    clickItem(sessions, 0);
    EXPECT_TRUE(compute->isEnabled());
    QTest::mouseClick(compute, Qt::LeftButton);
    ASSERT_EQ(times->count(), 1);
    EXPECT_EQ(times->item(0)->text(), QStringLiteral(" 1\t 2      2:11\t     2:41   8:02:41"));
    QTest::mouseClick(child<QPushButton>(dialog, "Printit"), Qt::LeftButton);
    ASSERT_EQ(paper->documents().size(), 1u);
    EXPECT_TRUE(prompter.messages.empty());
}

// The event list from a file: its events listed by short heading, then computed in file
// order; a file that cannot be read is reported and the list read before is kept.
TEST_F(PrintoutDialogs, TimeLineReadsAnEventList)
{
    meetWithSession();
    const QString good = dir.filePath(QStringLiteral("list.txt"));
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1\n\n");
    file.close();
    clsPrinters printer;
    TimeLine dialog(*db, printer, prompter);
    auto *compute = child<QPushButton>(dialog, "Compute");
    auto *times = child<QListWidget>(dialog, "lsTimes");
    prompter.fileNames.push_back(good);
    child<QCheckBox>(dialog, "ckFile")->click();
    EXPECT_EQ(prompter.filters.value(0), QStringLiteral("Text files (*.txt)"));
    ASSERT_EQ(times->count(), 1); // the 0 of the empty line names no event
    EXPECT_TRUE(compute->isEnabled());
    QTest::mouseClick(compute, Qt::LeftButton);
    ASSERT_EQ(times->count(), 2);
    EXPECT_TRUE(times->item(0)->text().startsWith(QStringLiteral(" 1\t 2  ")));
    EXPECT_TRUE(times->item(1)->text().startsWith(QStringLiteral(" 0\t 0  ")));

    prompter.fileNames.push_back(dir.filePath(QStringLiteral("missing.txt")));
    child<QAction>(dialog, "mnuEvlist")->trigger();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains(QStringLiteral("missing.txt")));
    QTest::mouseClick(compute, Qt::LeftButton);
    EXPECT_EQ(times->count(), 2);
}

// No sessions: nothing to choose and "Print" stays disabled.
TEST_F(PrintoutDialogs, RemindersWithoutSessions)
{
    clsPrinters printer;
    PrintReminders dialog(*db, printer, prompter);
    EXPECT_EQ(child<QListWidget>(dialog, "lsSessions")->count(), 0);
    EXPECT_FALSE(child<QPushButton>(dialog, "printit")->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(dialog, "opRlabels")->isChecked());
}

// Labels, then a lane map of the session, then the club's lane map only with a club chosen.
TEST_F(PrintoutDialogs, RemindersPrintTheChosenReport)
{
    meetWithSession();
    clsPrinters printer;
    PrintReminders dialog(*db, printer, prompter);
    dialog.show();
    auto *print = child<QPushButton>(dialog, "printit");
    auto *teams = child<QListWidget>(dialog, "lsTeams");
    EXPECT_FALSE(teams->isVisible());
    clickItem(child<QListWidget>(dialog, "lsSessions"), 0);
    ASSERT_TRUE(print->isEnabled());
    QTest::mouseClick(print, Qt::LeftButton);
    EXPECT_EQ(labeller->documents().size(), 1u);
    EXPECT_EQ(labels().size(), 1 + 8); // the club's separator, then a label a swimmer
    EXPECT_EQ(Printers::current(), paper);

    child<QRadioButton>(dialog, "opLanemap")->click();
    QTest::mouseClick(print, Qt::LeftButton);
    ASSERT_EQ(paper->documents().size(), 1u);
    EXPECT_EQ(
        textsOf(paper->documents()[0].pages.at(0)).value(0), QStringLiteral("Lane map for Sat"));

    child<QRadioButton>(dialog, "opLaneMapByTeam")->click();
    EXPECT_TRUE(teams->isVisible());
    QTest::mouseClick(print, Qt::LeftButton);
    EXPECT_EQ(paper->documents().size(), 1u); // no club chosen: nothing
    ASSERT_EQ(teams->count(), 1);
    teams->setCurrentRow(0);
    QTest::mouseClick(print, Qt::LeftButton);
    ASSERT_EQ(paper->documents().size(), 2u);
    EXPECT_EQ(textsOf(paper->documents()[1].pages.at(0)).value(1), QStringLiteral("CLB"));
    EXPECT_TRUE(prompter.messages.empty());
}

// "All teams" chooses every club, and a click then changes only that one.
TEST_F(PrintoutDialogs, ResultsByTeamAllTeams)
{
    addTeam(QStringLiteral("A"));
    addTeam(QStringLiteral("B"));
    clsPrinters printer;
    printResByTeam dialog(*db, printer, prompter);
    auto *teams = child<QListWidget>(dialog, "lsTeams");
    ASSERT_EQ(teams->count(), 2);
    child<QCheckBox>(dialog, "ckAllTeams")->click();
    EXPECT_EQ(teams->selectedItems().size(), 2);
    teams->item(1)->setSelected(false);
    QTest::mouseClick(child<QPushButton>(dialog, "Printit"), Qt::LeftButton);
    ASSERT_EQ(paper->documents().size(), 1u);
    EXPECT_EQ(paper->documents()[0].pages.size(), 1u);
    EXPECT_EQ(textsOf(paper->documents()[0].pages.at(0)).value(0), QStringLiteral("Results for A"));
}

// The lists that choose several events or clubs take Shift+click ranges and Ctrl+click
// toggles: the program's events and the clubs of the results by team.
TEST_F(PrintoutDialogs, EventAndClubListsSelectAsDesktopListsDo)
{
    QList<int> events;
    for (const char *club : { "A", "B", "C", "D" }) {
        addTeam(QLatin1String(club));
        events << addEvent();
    }
    addSession(QStringLiteral("Sat"), events);
    clsPrinters printer;

    printSheets sheets(*db, printer, prompter);
    auto *sessions = child<QListWidget>(sheets, "lsSessions");
    ASSERT_EQ(sessions->count(), 1);
    clickItem(sessions, 0);
    expectDesktopSelection(child<QListWidget>(sheets, "lsEvents"));

    printResByTeam byTeam(*db, printer, prompter);
    expectDesktopSelection(child<QListWidget>(byTeam, "lsTeams"));
}
