#include "../PrintoutsDb.h"

#include "foundation/SetupData.h"
#include "foundation/VbText.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "print/clsPrinters.h"
#include "printouts/dialogs/printSheets.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class PrintSheets : public PrintoutsDb
{
protected:
    template<class T>
    static T *child(QWidget &dialog, const char *name)
    {
        T *w = dialog.findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }

    // Events 1 to 3 in session "Sat" (3 a time trial), each with one swum timed-final result.
    void meet(bool timeTrial)
    {
        const int club = addTeam(QStringLiteral("CLB"));
        QList<int> events;
        for (int i = 0; i < 3; ++i) {
            const int event = addEvent();
            events << event;
            const int s = addSwimmer(QStringLiteral("Ann"), QStringLiteral("S%1").arg(i), club);
            addSwim(addEntry(s, event, 30).entryKey, 1, 29 + i, 1, 3);
        }
        if (timeTrial)
            db->exec(QStringLiteral("UPDATE Events SET TimeTrial = -1 WHERE EventKey = 3"));
        addSession(QStringLiteral("Sat"), events);
    }

    static QStringList listed(QListWidget *list, bool selectedOnly = false)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) {
            if (!selectedOnly || list->item(i)->isSelected())
                out << list->item(i)->data(Qt::UserRole).toString();
        }
        return out;
    }

    // Event headings printed, in order ("Event 1 - ..." lines).
    QStringList printedEvents() const
    {
        QStringList out;
        for (const RecordingPrinter::Page &page : paper->allPages())
            for (const RecordingPrinter::Text &t : page.texts)
                if (t.text.startsWith(QStringLiteral("Event")))
                    out << t.text.section(QLatin1Char(' '), 1, 1);
        return out;
    }

    void rulebookFinalResults(printSheets &dialog, clsPrinters &printer)
    {
        auto *events = child<QListWidget>(dialog, "lsEvents");
        auto *sessions = child<QListWidget>(dialog, "lsSessions");
        ASSERT_EQ(sessions->count(), 1);
        emit sessions->itemClicked(sessions->item(0));
        ASSERT_EQ(events->count(), 3);
        child<QCheckBox>(dialog, "printAll")->click();
        EXPECT_EQ(listed(events, true).size(), 3);
        // Deselected by hand: the box no longer says all, and the rest stays selected.
        events->item(0)->setSelected(false);
        EXPECT_FALSE(child<QCheckBox>(dialog, "printAll")->isChecked());
        child<QRadioButton>(dialog, "opFinalResults")->click();
        EXPECT_FALSE(child<QCheckBox>(dialog, "ckbyAge")->isHidden());
        child<QCheckBox>(dialog, "ckRulebook")->setChecked(true);
        child<QLineEdit>(dialog, "txPageNum")->setText(QStringLiteral("5"));
        print(dialog);
        EXPECT_EQ(child<QLineEdit>(dialog, "txPageNum")->text(), Str(printer.getPageNum()));
        EXPECT_EQ(printer.getPageNum(), 5);
        EXPECT_EQ(listed(events, true), (QStringList { "2", "3" }));
        EXPECT_TRUE(prompter.messages.empty());
    }

    void pressResultsNext(printSheets &dialog)
    {
        const size_t before = paper->documents().size();
        child<QRadioButton>(dialog, "opPress")->click();
        print(dialog);
        ASSERT_EQ(paper->documents().size(), before + 1);
        const auto &pages = paper->documents().back().pages;
        ASSERT_EQ(pages.size(), 1u);
        const QStringList texts = pages[0].strings();
        EXPECT_TRUE(texts.contains(QStringLiteral("Team Scores: "))) << texts.join('|');
        EXPECT_FALSE(texts.join('|').contains(QStringLiteral("Page"))) << texts.join('|');
    }

    void print(printSheets &dialog)
    {
        QTest::mouseClick(child<QPushButton>(dialog, "Printit"), Qt::LeftButton);
    }

    ScriptedPrompter prompter;
};

} // namespace

// The list file "12", "", "0", "7", "99" lists the events with keys 12 and 7, in that order:
// 0 and lines without a number add nothing, and a key that names no event is left off.
TEST_F(PrintSheets, ListFileNamesEventKeys)
{
    for (int i = 0; i < 12; ++i)
        addEvent();
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("12\r\n\r\n0\r\n 7 swims\r\n99\r\n");
    file.close();
    clsPrinters printer;
    printSheets dialog(*db, printer, prompter);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print Heat Sheets and Finals"));
    prompter.fileNames.push_back(path);
    QTest::mouseClick(child<QPushButton>(dialog, "btFile"), Qt::LeftButton);
    EXPECT_EQ(prompter.filters.value(0), QStringLiteral("Text files (*.txt)"));
    EXPECT_EQ(listed(child<QListWidget>(dialog, "lsEvents")), (QStringList { "12", "7" }));
    EXPECT_TRUE(prompter.messages.empty());

    // A folder is not a list file: the reason is shown and the list stays.
    prompter.fileNames.push_back(dir.path());
    QTest::mouseClick(child<QPushButton>(dialog, "btFile"), Qt::LeftButton);
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(listed(child<QListWidget>(dialog, "lsEvents")), (QStringList { "12", "7" }));
}

// "Rulebook order" with "Final results" prints every event that is not a time trial whatever
// is selected; the page box then holds the page reached with a blank in front, and the
// selection stays as it was. The press results printed next start on a page 1 of their own,
// time trials left over or not: no empty page before them, no page number carried on.
TEST_F(PrintSheets, RulebookFinalResultsWithoutTimeTrials)
{
    meet(false);
    clsPrinters printer;
    printSheets dialog(*db, printer, prompter);
    rulebookFinalResults(dialog, printer);
    EXPECT_EQ(printedEvents(), (QStringList { "1", "2", "3" }));
    pressResultsNext(dialog);
}

TEST_F(PrintSheets, RulebookFinalResultsWithTimeTrials)
{
    meet(true);
    clsPrinters printer;
    printSheets dialog(*db, printer, prompter);
    rulebookFinalResults(dialog, printer);
    EXPECT_EQ(printedEvents(), (QStringList { "1", "2" }));
    pressResultsNext(dialog);
}

// The page box reads the page reached after every printout but finals from timed finals and
// the press results; a selection made by hand stays; the heading lines are saved.
TEST_F(PrintSheets, PageNumberReadBack)
{
    meet(false);
    struct Case
    {
        const char *option;
        bool readBack;
    };
    for (const Case &c : { Case { "opHeatsheets", true }, Case { "opPreseeded", true },
             Case { "opFinalsProgram", true }, Case { "opFinalResults", true },
             Case { "tfFinalsProg", false }, Case { "opPress", false } }) {
        SCOPED_TRACE(c.option);
        clsPrinters printer;
        printSheets dialog(*db, printer, prompter);
        auto *events = child<QListWidget>(dialog, "lsEvents");
        auto *sessions = child<QListWidget>(dialog, "lsSessions");
        emit sessions->itemClicked(sessions->item(0));
        events->item(1)->setSelected(true);
        child<QRadioButton>(dialog, c.option)->click();
        child<QLineEdit>(dialog, "txHeader")->setText(QStringLiteral("Summer Open"));
        child<QLineEdit>(dialog, "txPageNum")->setText(QStringLiteral("x"));
        print(dialog);
        EXPECT_EQ(child<QLineEdit>(dialog, "txPageNum")->text(),
            c.readBack ? Str(printer.getPageNum()) : QStringLiteral("x"));
        EXPECT_EQ(listed(events, true), QStringList { "2" });
        EXPECT_EQ(SetupData().getHeader(), QStringLiteral("Summer Open"));
        EXPECT_TRUE(prompter.messages.empty());
    }
}

// Choices stay as chosen: "Print all events" stays ticked through a Print and through picking
// another printout type, and it takes in the whole list of the next session clicked.
TEST_F(PrintSheets, PrintAllEventsStaysTickedAndMeansEveryEvent)
{
    meet(false);
    db->exec(QStringLiteral("INSERT INTO Sessions (SessionName, RaceTypeKey) VALUES ('Sun', 1)"));
    db->exec(QStringLiteral("INSERT INTO EvSessions (EventKey, SessionKey) VALUES (2, ?)"),
        { db->lastInsertRowId() });
    clsPrinters printer;
    printSheets dialog(*db, printer, prompter);
    auto *events = child<QListWidget>(dialog, "lsEvents");
    auto *sessions = child<QListWidget>(dialog, "lsSessions");
    auto *all = child<QCheckBox>(dialog, "printAll");
    emit sessions->itemClicked(sessions->item(1));
    all->click();
    print(dialog);
    EXPECT_TRUE(all->isChecked());
    EXPECT_EQ(listed(events, true), QStringList { "2" });

    emit sessions->itemClicked(sessions->item(0));
    child<QRadioButton>(dialog, "opFinalResults")->click();
    EXPECT_TRUE(all->isChecked());
    EXPECT_EQ(listed(events, true).size(), 3);
    paper->clear();
    print(dialog);
    EXPECT_EQ(printedEvents(), (QStringList { "1", "2", "3" }));
    EXPECT_TRUE(all->isChecked());
    EXPECT_TRUE(prompter.messages.empty());
}

// A Print with no event chosen says so and prints nothing (no pages of headings alone), for
// every printout type; with "Rulebook order" the result lists need an event that is not a
// time trial.
TEST_F(PrintSheets, NothingChosenSaysSoAndPrintsNothing)
{
    meet(false);
    const QString noEvent = QStringLiteral("No event is chosen. Select the events to print in the "
                                           "list, or tick \"Print all events\".");
    struct Case
    {
        const char *option;
        bool rulebookOfTimeTrialsOnly;
    };
    for (const Case &c : { Case { "opHeatsheets", false }, Case { "opPreseeded", false },
             Case { "opFinalsProgram", false }, Case { "opFinalResults", false },
             Case { "tfFinalsProg", false }, Case { "opPress", false },
             Case { "opPressFile", false }, Case { "opFinalResults", true },
             Case { "opPressFile", true } }) {
        SCOPED_TRACE(c.option);
        SCOPED_TRACE(c.rulebookOfTimeTrialsOnly);
        db->exec(QStringLiteral("UPDATE Events SET TimeTrial = ?"),
            { c.rulebookOfTimeTrialsOnly ? -1 : 0 });
        prompter.messages.clear();
        prompter.prompts.clear();
        clsPrinters printer;
        printSheets dialog(*db, printer, prompter);
        auto *sessions = child<QListWidget>(dialog, "lsSessions");
        emit sessions->itemClicked(sessions->item(0));
        child<QRadioButton>(dialog, c.option)->click();
        child<QCheckBox>(dialog, "ckRulebook")->setChecked(c.rulebookOfTimeTrialsOnly);
        print(dialog);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].text,
            c.rulebookOfTimeTrialsOnly
                ? QStringLiteral("The meet has no events to print in rulebook order.")
                : noEvent);
        EXPECT_TRUE(paper->allPages().empty());
        EXPECT_TRUE(prompter.prompts.isEmpty()); // no file asked for
        EXPECT_FALSE(printer.isPagePending());
    }
}

// Press results to a file: the proposed name is the meet name reduced to one file name; a
// cancelled save writes nothing; a folder that cannot take the file shows the reason.
TEST_F(PrintSheets, PressResultsToFile)
{
    meet(false);
    db->exec(QStringLiteral("UPDATE Meet SET MeetName = '../Summer/Open'"));
    clsPrinters printer;
    printSheets dialog(*db, printer, prompter);
    EXPECT_EQ(printSheets::proposedFileName(QStringLiteral("../Summer/Open")),
        QStringLiteral("_Summer_Open.txt"));
    EXPECT_EQ(printSheets::proposedFileName(QStringLiteral("..")), QStringLiteral("press.txt"));
    EXPECT_EQ(printSheets::proposedFileName(QStringLiteral("Summer Open")),
        QStringLiteral("Summer Open.txt"));
    child<QRadioButton>(dialog, "opPressFile")->click();
    EXPECT_TRUE(child<QCheckBox>(dialog, "ckRelaynames")->isHidden());
    child<QCheckBox>(dialog, "ckRulebook")->setChecked(true);

    prompter.fileNames.push_back(QString()); // cancelled
    print(dialog);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_TRUE(QDir(dir.path()).entryList({ QStringLiteral("*.txt") }).isEmpty());
    ASSERT_EQ(prompter.prompts.size(), 1);

    const QString path = dir.filePath(QStringLiteral("press.txt"));
    prompter.fileNames.push_back(path);
    print(dialog);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count("\r\n"), 4 + 3);
    EXPECT_TRUE(prompter.messages.empty());

    prompter.fileNames.push_back(dir.filePath(QStringLiteral("missing/press.txt")));
    print(dialog);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains(QStringLiteral("missing/press.txt")));
}

// The printout types show and hide the check boxes that matter to them: "Print relay names"
// for the psych sheets and preseeded programs, "Results by age group" once "Final results" was
// chosen (and from then on); finals from timed finals unticks the relay names, leaving them
// shown or hidden.
TEST_F(PrintSheets, PrintoutTypesAdjustTheCheckBoxes)
{
    clsPrinters printer;
    printSheets dialog(*db, printer, prompter);
    auto *relayNames = child<QCheckBox>(dialog, "ckRelaynames");
    auto *byAge = child<QCheckBox>(dialog, "ckbyAge");
    EXPECT_TRUE(child<QRadioButton>(dialog, "opHeatsheets")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(dialog, "ckTwoCols")->isChecked());
    EXPECT_FALSE(relayNames->isHidden());
    EXPECT_TRUE(byAge->isHidden());
    struct Step
    {
        const char *option;
        bool relayNamesShown;
        bool byAgeShown;
    };
    relayNames->setChecked(true);
    for (const Step &s : { Step { "opPress", false, false }, Step { "tfFinalsProg", false, false },
             Step { "opPreseeded", true, false }, Step { "opFinalResults", false, true },
             Step { "opHeatsheets", true, true }, Step { "opFinalsProgram", false, true } }) {
        SCOPED_TRACE(s.option);
        child<QRadioButton>(dialog, s.option)->click();
        EXPECT_EQ(!relayNames->isHidden(), s.relayNamesShown);
        EXPECT_EQ(!byAge->isHidden(), s.byAgeShown);
    }
    EXPECT_FALSE(relayNames->isChecked()); // unticked by finals from timed finals
    EXPECT_EQ(dialog.findChild<QWidget *>(QStringLiteral("Frame1"))->property("title").toString(),
        QStringLiteral("Printout type"));
}
