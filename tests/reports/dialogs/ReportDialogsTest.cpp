/*
 * Drives three report dialogs, Jobs, SurchargeReport and OverEntered, against the ReportsDb meet,
 * and checks their controls, the settings they store and the lines they print. The fixture builds
 * the same meet before each test. Tests find controls by object name, press buttons or trigger
 * actions, and read the recording printer's output through lineTexts. File choices come from the
 * ScriptedPrompter: a test queues a name in fileNames before each trigger, and the messages and
 * filters shown are recorded for checks. Settings are read and written through get, put and
 * SetupData, so a test sees exactly what a dialog stored.
 */
#include "reports/ReportsDb.h"

#include "platform/prompts/ScriptedPrompter.h"
#include "reports/dialogs/Jobs.h"
#include "reports/dialogs/OverEntered.h"
#include "reports/dialogs/SurchargeReport.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A club ABC with Ann Harper in three free and back events of session "Friday" and a relay;
// club XYZ with one swimmer in event 1.
class ReportDialogs : public ReportsDb
{
protected:
    // Friday holds e1 and e2, and Saturday holds e3 and the relay, so Ann has two swims in Friday
    // and one in Saturday. With Cole's e1 swim, Friday has two ABC swims, one XYZ swim and two
    // swimmers, which is what the Jobs test expects.
    void SetUp() override
    {
        ReportsDb::SetUp();
        abc = addTeam(QStringLiteral("ABC"));
        xyz = addTeam(QStringLiteral("XYZ"));
        // Strokes 1, 2, 3, and 6 for the relay; each event gets its number from the fixture's
        // counter, so they are numbered 1 to 4 in this order.
        e1 = addEvent(1);
        e2 = addEvent(2);
        e3 = addEvent(3);
        relay = addEvent(6);
        friday = addSession(QStringLiteral("Friday"), { e1, e2 });
        saturday = addSession(QStringLiteral("Saturday"), { e3, relay });
        const int ann = addSwimmer(abc);
        for (int e : { e1, e2, e3 })
            addEntry(ann, e);
        // The relay team is a swimmer row with RelayTeam set, last name A, no first name and age
        // 0, entered in the relay event.
        addEntry(addSwimmer(abc, QStringLiteral("A"), QString(), 0, true), relay);
        addEntry(addSwimmer(xyz, QStringLiteral("Cole"), QStringLiteral("Cy")), e1);
    }

    // Finds a child of the dialog by object name; a failed lookup fails the test and names the
    // control, but the function still returns null.
    template<class T>
    static T *control(QWidget &dialog, const char *name)
    {
        T *found = dialog.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void press(QWidget &dialog, const char *name)
    {
        control<QPushButton>(dialog, name)->click();
    }
    // Writes the bytes into the temporary folder and returns the full path; the QFile closes when
    // it leaves scope, so the file is complete before a dialog opens it.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // A file that cannot be opened reads as "<missing>", so a deleted settings file does not
    // compare equal to the bytes taken before.
    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Hands the dialogs the queued file names and records the filters and messages they show.
    ScriptedPrompter prompter;
    int abc = 0, xyz = 0, e1 = 0, e2 = 0, e3 = 0, relay = 0, friday = 0, saturday = 0;
};

} // namespace

// Print is enabled by choosing a session and counts it; an event list read from a file then
// takes the place of the session's events, the session still naming the report.
TEST_F(ReportDialogs, JobsCountsTheSessionOrTheEventList)
{
    clsPrinters printer;
    Jobs dialog(*db, printer, prompter);
    EXPECT_EQ(dialog.windowTitle(), "Print swimmers and event counts per session");
    auto *sessions = control<QListWidget>(dialog, "lsSessions");
    ASSERT_EQ(sessions->count(), 2);
    EXPECT_EQ(sessions->item(1)->text(), "Saturday");
    // Nothing is chosen yet, so Print stays off until the next lines pick a session.
    EXPECT_FALSE(control<QPushButton>(dialog, "Printit")->isEnabled());
    EXPECT_TRUE(control<QRadioButton>(dialog, "opTF")->isChecked());
    sessions->setCurrentRow(0);
    ASSERT_TRUE(control<QPushButton>(dialog, "Printit")->isEnabled());
    press(dialog, "Printit");
    // Each club line gives the code, then swimmers, then swims: in Friday, ABC has Ann with two
    // swims and XYZ has Cole with one.
    EXPECT_EQ(lineTexts(*paper),
        (QStringList { "Total Swimmers and swims", "Friday", "ABC| 1| 2", "XYZ| 1| 1",
            "Total swimmers:  2", "Total swims:  3" }));

    // The list names e3, then a blank line, then "x7"; each line yields one value, and the blank
    // and non-numeric lines read as 0. Only Ann is entered in e3, so the report shows one ABC
    // swimmer with one swim, still under the Friday heading.
    prompter.fileNames.push_back(writeFile("list.txt", Str(e3).toLatin1() + "\r\n\r\nx7\r\n"));
    control<QAction>(dialog, "mnuEvFile")->trigger();
    // The file dialog offers text files only.
    EXPECT_EQ(prompter.filters.value(0), "Text files (*.txt)");
    EXPECT_EQ(dialog.eventList(), (QList<double> { double(e3), 0, 0 }));
    // Clears the first print so the next comparison sees only the second document.
    paper->clear();
    press(dialog, "Printit");
    EXPECT_EQ(lineTexts(*paper),
        (QStringList { "Total Swimmers and swims", "Friday", "ABC| 1| 1", "Total swimmers:  1",
            "Total swims:  1" }));
}

// A cancelled choice keeps the list, a second file replaces it, a file that cannot be read
// is reported and keeps it.
TEST_F(ReportDialogs, JobsEventListChoices)
{
    clsPrinters printer;
    Jobs dialog(*db, printer, prompter);
    auto *read = control<QAction>(dialog, "mnuEvFile");
    prompter.fileNames.push_back(writeFile("a.txt", "1 2\n"));
    read->trigger();
    // The digits of "1 2" are read together as 12, giving one value for the line.
    EXPECT_EQ(dialog.eventList(), (QList<double> { 12 }));
    // An empty name stands for a cancelled file dialog.
    prompter.fileNames.push_back(QString());
    read->trigger();
    EXPECT_EQ(dialog.eventList(), (QList<double> { 12 }));
    // A folder cannot be read as a file: the dialog shows one message and keeps 12.
    prompter.fileNames.push_back(dir.path()); // a folder
    read->trigger();
    EXPECT_EQ(dialog.eventList(), (QList<double> { 12 }));
    ASSERT_EQ(prompter.messages.size(), 1u);
    // A last line without a line break still counts as a value.
    prompter.fileNames.push_back(writeFile("b.txt", "5\n6"));
    read->trigger();
    EXPECT_EQ(dialog.eventList(), (QList<double> { 5, 6 }));
}

TEST_F(ReportDialogs, SurchargeOpensWithStoredSettings)
{
    clsPrinters printer;
    SurchargeReport dialog(*db, printer, prompter);
    EXPECT_EQ(dialog.windowTitle(), "Surcharge report");
    // The money boxes show their stored defaults as text, some with a leading space; the test pins
    // the exact strings.
    EXPECT_EQ(control<QLineEdit>(dialog, "txEvprice")->text(), " 0");
    EXPECT_EQ(control<QLineEdit>(dialog, "txEvtSurchg")->text(), " .25");
    EXPECT_EQ(control<QLineEdit>(dialog, "txRlySurChg")->text(), " .25");
    EXPECT_EQ(control<QLineEdit>(dialog, "txSwimmerFee")->text(), "0");
    EXPECT_EQ(control<QLineEdit>(dialog, "txSwimrFeeSurchg")->text(), "1.0");
    EXPECT_EQ(control<QLineEdit>(dialog, "txReferee")->text(), " ");
    EXPECT_EQ(control<QLineEdit>(dialog, "txHomeTeam")->text(), "");
    EXPECT_FALSE(control<QCheckBox>(dialog, "ckNoevents")->isChecked());
}

// "Print report" stores the boxes as typed (" abc " too, which matches club ABC), prints the
// statement and closes; "Cancel" leaves the settings file byte-identical.
TEST_F(ReportDialogs, SurchargePrintStoresAndCancelLeavesTheFile)
{
    // Sets a header so the printed statement can be checked for it; the snapshot is taken after
    // this write, so only the dialog's own changes could alter the file.
    put("Meet", "Header", "Summer");
    const QByteArray before = bytesOf(SetupData().meetFile());
    {
        clsPrinters printer;
        SurchargeReport dialog(*db, printer, prompter);
        control<QLineEdit>(dialog, "txEvprice")->setText("3");
        control<QLineEdit>(dialog, "txHomeTeam")->setText(" abc ");
        press(dialog, "Cancel");
    }
    EXPECT_EQ(bytesOf(SetupData().meetFile()), before);
    EXPECT_TRUE(paper->documents().empty());

    clsPrinters printer;
    SurchargeReport dialog(*db, printer, prompter);
    // The dialog is shown so that being hidden after printing proves it closed itself.
    dialog.show();
    control<QLineEdit>(dialog, "txEvprice")->setText("3");
    control<QLineEdit>(dialog, "txEvtSurchg")->setText(".25");
    // "10 dollars" is stored as its leading number, 10; "$2" does not start with a number and is
    // stored as 0, as checked below.
    control<QLineEdit>(dialog, "txRelayprice")->setText("10 dollars");
    control<QLineEdit>(dialog, "txRlySurChg")->setText("$2");
    // "0.5" is stored as ".5", without the leading zero.
    control<QLineEdit>(dialog, "txSwimmerFee")->setText("0.5");
    control<QLineEdit>(dialog, "txHomeTeam")->setText(" abc ");
    control<QCheckBox>(dialog, "ckHometeam")->setChecked(true);
    press(dialog, "Printit");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(get("Meet", "SplashPrice"), "3");
    EXPECT_EQ(get("Meet", "RelayPrice"), "10");
    EXPECT_EQ(get("Meet", "RelaySurcharge"), "0");
    EXPECT_EQ(get("Meet", "Surcharge"), ".25");
    EXPECT_EQ(get("Meet", "SwimmerPrice"), ".5");
    EXPECT_EQ(SetupData().getHomeTeam(), "abc"); // read back trimmed; stored as typed
    ASSERT_EQ(paper->documents().size(), 1u);
    const QStringList texts = lineTexts(*paper);
    EXPECT_TRUE(texts.contains("Summer"));
    // Ann's three swims are the home club's, paid: 3 x .25 x 3.
    EXPECT_TRUE(texts.contains("Total home team individual events:| 3|$9.00|$2.25"));
    // XYZ's one swim in e1 gives 1 x 3 = $3.00 in entries and .25 of surcharge.
    EXPECT_TRUE(texts.contains("Total other team individual events| 1|$3.00|$.75"));
    EXPECT_TRUE(texts.contains("Total home team relay events| 1|$10.00|$.00"));
    // The three event lines above carry $2.25, $.75 and $.00 of surcharge, $3.00 together; the
    // other $1.00 of the total comes from lines this test does not check.
    EXPECT_EQ(texts.last(), "TOTAL SURCHARGE DUE|$4.00");
    EXPECT_TRUE(prompter.messages.empty());
}

// The limits open as stored (defaults " 3" and " 6") with the first session chosen; "Find"
// lists the swimmers over the limit and stores both limits; "Print" before any "Find"
// prints the title alone.
TEST_F(ReportDialogs, OverEnteredFindStoresBothLimits)
{
    clsPrinters printer;
    OverEntered dialog(*db, printer, prompter);
    EXPECT_EQ(dialog.windowTitle(), "Check for overentered swimmers");
    EXPECT_EQ(control<QLineEdit>(dialog, "txPersession")->text(), " 3");
    EXPECT_EQ(control<QLineEdit>(dialog, "txPerMeet")->text(), " 6");
    EXPECT_EQ(control<QListWidget>(dialog, "lsSessions")->currentRow(), 0);
    EXPECT_TRUE(control<QRadioButton>(dialog, "ckSession")->isChecked());

    // Before Find there are no swimmers to list, so only the title prints.
    press(dialog, "Printit");
    EXPECT_EQ(lineTexts(*paper), (QStringList { "Overentered Swimmers" }));

    control<QLineEdit>(dialog, "txPersession")->setText("1.5"); // rounds to 2
    control<QLineEdit>(dialog, "txPerMeet")->setText("x");
    // Find stores both boxes even though the per-session choice is active; "x" is stored as 0.
    // With a limit of 2, Ann's two Friday swims are not over it.
    press(dialog, "Findit");
    auto *list = control<QListWidget>(dialog, "lsSwimmers");
    EXPECT_EQ(list->count(), 0); // Ann has two swims in Friday
    EXPECT_EQ(get("Meet", "MaxPerSession"), "2");
    EXPECT_EQ(get("Meet", "MaxPerMeet"), "0");

    // Per-meet mode counts every session, so the session list is disabled.
    control<QRadioButton>(dialog, "ckMeet")->setChecked(true);
    EXPECT_FALSE(control<QListWidget>(dialog, "lsSessions")->isEnabled());
    control<QLineEdit>(dialog, "txPerMeet")->setText("2");
    press(dialog, "Findit");
    // Ann's three swims exceed the limit of 2; no other swimmer has more than one.
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "Harper, Ann\tABC\t 3");
    EXPECT_EQ(get("Meet", "MaxPerMeet"), "2");
    paper->clear();
    press(dialog, "Printit");
    // The printed line adds the age and lists Ann's three events in brackets, each followed by a
    // space.
    EXPECT_EQ(lineTexts(*paper).value(1),
        "Harper, Ann 12|ABC| 3|[" + Str(e1) + " " + Str(e2) + " " + Str(e3) + " ]");
}
