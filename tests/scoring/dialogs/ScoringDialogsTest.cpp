// The scoring windows through their controls: score plans and final heats, place and score
// event with its labels, and the whole-meet score window.

#include "printouts/PrintoutsDb.h"

#include "platform/prompts/ScriptedPrompter.h"
#include "print/clsPrinters.h"
#include "scoring/Scoring.h"
#include "scoring/dialogs/EditScoreClasses.h"
#include "scoring/dialogs/ScoreEvent.h"
#include "scoring/dialogs/ScoreWholemeet.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

namespace {

// Fixture for the scoring windows. Each test builds a meet through the inherited helpers, opens a
// window on the shared db with the scripted prompter, and drives the window only through its named
// child controls.
class ScoringDialogs : public PrintoutsDb
{
protected:
    // Looks a control up by object name. A missing control fails the expectation with the name
    // attached, so the failure says which control was absent before the test goes on with a null
    // pointer.
    template<class T>
    static T *child(QWidget &dialog, const char *name)
    {
        T *w = dialog.findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    QString meetKey(const char *section, const char *key)
    {
        return SetupData().getProfile(QLatin1String(section), QLatin1String(key), "<none>");
    }
    // Every swimmer attached; a win scores 10 individual points.
    void tenPointsAWin()
    {
        db->exec("UPDATE Swimmer SET Attached = -1");
        Scoring scoring;
        scoring.setDB(*db);
        scoring.putIndividualScores({ 10 }, 1);
    }

    // One prompter serves every window a test opens. Its messages, queued file names and status
    // line build up across the whole test, so checks compare counts taken before and after an
    // action.
    ScriptedPrompter prompter;
};

TEST_F(ScoringDialogs, ScoreClassesDefaultAndEdits)
{
    // Two final heats are set before the events exist, so SetDefault can give the finals event 2
    // heats at night while the timed event gets 0.
    SetupData().setFinalheats(2);
    const int finals = addEvent(1, true);
    const int timed = addEvent(1, false);
    Scoring scoring;
    scoring.setDB(*db);
    // Together with the built-in Default plan, the two names added here make the three rows of the
    // names list; the row's UserRole carries the plan key, which is 3 for the last one.
    scoring.AddScoreName("Dual");
    scoring.AddScoreName("Champs");
    EditScoreClasses dialog(*db, prompter);
    auto *names = child<QListWidget>(dialog, "lsScNames");
    ASSERT_EQ(names->count(), 3);
    EXPECT_EQ(names->item(0)->text(), " 1 Default");
    EXPECT_EQ(names->item(2)->data(Qt::UserRole).toInt(), 3);

    // SetDefault writes plan key 1 and the heats count to both events at once, whatever their
    // earlier values.
    child<QPushButton>(dialog, "SetDefault")->click();
    auto heats = [&](int key) {
        return db->scalar("SELECT HeatsAtNight FROM Events WHERE EventKey = ?", { key }).toInt();
    };
    auto plan = [&](int key) {
        return db->scalar("SELECT ScoreNameKey FROM Events WHERE EventKey = ?", { key }).toInt();
    };
    EXPECT_EQ(heats(finals), 2);
    EXPECT_EQ(heats(timed), 0);
    EXPECT_EQ(plan(finals), 1);
    EXPECT_EQ(plan(timed), 1);

    // Row 0 is read-only in its first seven columns. The edits below go to row 1 and land on the
    // timed event.
    QAbstractItemModel *model = child<QTableView>(dialog, "evGrid")->model();
    for (int column = 0; column < 7; ++column)
        EXPECT_FALSE(model->flags(model->index(0, column)) & Qt::ItemIsEditable) << column;
    EXPECT_EQ(model->data(model->index(0, 6), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model->data(model->index(0, 5)).toString(), "Free");

    // Column 8 takes a plan key and column 7 takes a heats count. Plan 3 exists and is taken; plan
    // 9 and the text "x" are refused. For heats, -1 and 1.5 are refused and 4 is taken.
    const struct
    {
        int column;
        const char *typed;
        bool taken;
    } edits[] = { { 8, "3", true }, { 8, "9", false }, { 8, "x", false }, { 7, "-1", false },
        { 7, "1.5", false }, { 7, "4", true } };
    for (const auto &e : edits) {
        SCOPED_TRACE(e.typed);
        // Each refused edit must add exactly one prompter message, and each accepted edit none, so
        // the count is taken before each edit.
        const size_t shown = prompter.messages.size();
        EXPECT_EQ(model->setData(model->index(1, e.column), QString(e.typed)), e.taken);
        EXPECT_EQ(prompter.messages.size(), shown + (e.taken ? 0 : 1));
    }
    // Only the accepted values stay: plan 3 from the first edit and 4 heats from the last. The
    // refused edits in between change nothing.
    EXPECT_EQ(plan(timed), 3);
    EXPECT_EQ(heats(timed), 4);
}

TEST_F(ScoringDialogs, ScoreEventSettingsLabelsAndByHeat)
{
    // The level and the first group name are stored before the dialog opens, so the dialog starts
    // on TwoLevel, tab 1, with "Gold" in the first box and the second box empty.
    SetupData setup;
    setup.putScoreLevel("TwoLevel");
    setup.putScoreGroupName(1, "Gold");
    const int team = addTeam("AAA");
    const int e = addEvent();
    addSession("Sat", { e });
    // Times of 30, 31, 31 and 33 give a tie for second place.
    for (float t : { 30.0f, 31.0f, 31.0f, 33.0f })
        addSwim(
            addEntry(addSwimmer("Ann", QString::number(t), team), e, 40.0f).entryKey, 1, t, 1, 1);
    Scoring scoring;
    scoring.setDB(*db);
    // The plan gives 10, 8, 6 and 4 points to places one to four.
    scoring.putIndividualScores({ 10, 8, 6, 4 }, 1);

    QList<int> byHeat;
    clsPrinters printer;
    {
        // The by-heat callback records every event key it is handed, so the test can see which
        // events went that way.
        ScoreEvent dialog(*db, printer, prompter, [&](int key) { byHeat << key; });
        EXPECT_EQ(child<QLineEdit>(dialog, "txNumLabels")->text(), " 1");
        EXPECT_TRUE(child<QRadioButton>(dialog, "TwoLevel")->isChecked());
        EXPECT_EQ(child<QTabWidget>(dialog, "sesTab")->currentIndex(), 1);
        EXPECT_EQ(child<QLineEdit>(dialog, "tx2grp(0)")->text(), "Gold");
        EXPECT_EQ(child<QLineEdit>(dialog, "tx2grp(1)")->text(), "");
        // Moving to tab 0 switches the level radio to singleLevel, so the tab and the level move
        // together.
        child<QTabWidget>(dialog, "sesTab")->setCurrentIndex(0);
        EXPECT_TRUE(child<QRadioButton>(dialog, "singleLevel")->isChecked());

        auto *sessions = child<QListWidget>(dialog, "lsSessions");
        sessions->setCurrentRow(0);
        auto *events = child<QListWidget>(dialog, "lsEvents");
        ASSERT_EQ(events->count(), 1);
        events->item(0)->setSelected(true);

        // Count 0: the message, the value stored, nothing printed.
        child<QLineEdit>(dialog, "txNumLabels")->setText("0");
        child<QPushButton>(dialog, "Print_labels")->click();
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages.back().text, "Number of labels to print must be >0");
        // The refused count of 0 is still written to the Labels key.
        EXPECT_EQ(meetKey("Labels", "Number"), "0");
        // A count of 40000 is also refused, with a second message, but the stored value stays at
        // the earlier "0".
        child<QLineEdit>(dialog, "txNumLabels")->setText("40000");
        child<QPushButton>(dialog, "Print_labels")->click();
        EXPECT_EQ(prompter.messages.size(), 2u);
        EXPECT_EQ(meetKey("Labels", "Number"), "0");

        // Places 1, 2, 2 of three labels. The single level is not the meet's type of places:
        // its places and points are printed and not stored.
        child<QLineEdit>(dialog, "txNumLabels")->setText("3");
        child<QPushButton>(dialog, "Print_labels")->click();
        QStringList firstLines;
        // Only the first three characters of each label's first line are kept, which is the place
        // column. The tie at 31 gives two labels with place 2, and with three labels the swim at
        // 33 gets none.
        for (const QStringList &label : dialog.printedLabels())
            firstLines << label.first().left(3);
        EXPECT_EQ(firstLines, (QStringList { "1  ", "2  ", "2  " }));
        // The points sum is still 0 even though the plan has points, so printing labels scored
        // nothing into Entry.
        EXPECT_EQ(db->scalar("SELECT SUM(Points) FROM Entry").toDouble(), 0);
        EXPECT_EQ(labels().size(), 3);
        // Nor at the meet's own two levels (one group: the event has no cuts): a printout
        // stores nothing.
        child<QRadioButton>(dialog, "TwoLevel")->click();
        child<QPushButton>(dialog, "Print_labels")->click();
        EXPECT_EQ(dialog.printedLabels().size(), 3);
        EXPECT_EQ(db->scalar("SELECT SUM(Points) FROM Entry").toDouble(), 0);
        // The level goes back to singleLevel before the by-heat check.
        child<QRadioButton>(dialog, "singleLevel")->click();

        // With by-heat checked, Print_labels hands the selected event's key to the callback, and
        // exactly one key arrives.
        child<QCheckBox>(dialog, "ckByHeat")->setChecked(true);
        child<QPushButton>(dialog, "Print_labels")->click();
        EXPECT_EQ(byHeat, QList<int> { e });
        // Checking by-age both unchecks and disables by-heat, so the two options cannot be on
        // together.
        child<QCheckBox>(dialog, "ckbyAge")->setChecked(true);
        EXPECT_FALSE(child<QCheckBox>(dialog, "ckByHeat")->isChecked());
        EXPECT_FALSE(child<QCheckBox>(dialog, "ckByHeat")->isEnabled());

        // Cancel writes nothing.
        child<QRadioButton>(dialog, "ThreeLevel")->click();
        child<QPushButton>(dialog, "Cancel")->click();
        // The Level key still holds the TwoLevel stored before the first dialog opened.
        EXPECT_EQ(meetKey("Scoring", "Level"), "TwoLevel");
    }
    {
        // A second dialog with an empty callback checks what Closit saves.
        ScoreEvent dialog(*db, printer, prompter, {});
        // Choosing TwoFlights moves the tabs to page 3, where the flight group boxes are.
        child<QRadioButton>(dialog, "TwoFlights")->click();
        EXPECT_EQ(child<QTabWidget>(dialog, "sesTab")->currentIndex(), 3);
        child<QLineEdit>(dialog, "txFltgrp(0)")->setText("Top");
        child<QLineEdit>(dialog, "txFltgrp(1)")->setText("Rest");
        // result_flight is what makes the Basis key read "Results".
        child<QRadioButton>(dialog, "result_flight")->click();
        // Closit writes the level, both flight group names and the basis, and also sets the two
        // Seeding flight-minimum keys to False and 0.
        child<QPushButton>(dialog, "Closit")->click();
        EXPECT_EQ(meetKey("Scoring", "Level"), "TwoFlights");
        EXPECT_EQ(meetKey("Scoring", "Group 1"), "Top");
        EXPECT_EQ(meetKey("Scoring", "Group 2"), "Rest");
        EXPECT_EQ(meetKey("Scoring", "Basis"), "Results");
        EXPECT_EQ(meetKey("Seeding", "UseFlightMin"), "False");
        EXPECT_EQ(meetKey("Seeding", "MinFlight"), "0");
    }
}

TEST_F(ScoringDialogs, ScoreMeetWindow)
{
    const int team = addTeam("AAA");
    const int first = addEvent();
    const int second = addEvent();
    // Deleting the first event leaves a gap in the keys. The remaining events have keys 2, 3 and
    // 4, but there are only three of them.
    db->exec("DELETE FROM Events WHERE EventKey = ?", { first });
    const int third = addEvent();
    const int fourth = addEvent(); // key above the number of events
    // Each remaining event gets one swim at 30 seconds, which wins it.
    for (int e : { second, third, fourth })
        addSwim(addEntry(addSwimmer("Ann", "Lee", team), e, 40.0f).entryKey, 1, 30.0f, 1, 1);
    tenPointsAWin();

    clsPrinters printer;
    ScoreWholemeet window(*db, printer, prompter);
    // With all ages off and no age row selected, Scoreit refuses with the single age-group
    // message.
    child<QCheckBox>(window, "ckAllages")->setChecked(false);
    child<QListWidget>(window, "lsAges")->setCurrentRow(-1);
    child<QPushButton>(window, "Scoreit")->click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages.back().text, "Please select an age group");

    // Rescoring reaches all three events, including the one whose key is above the event count:
    // three entries with 10 points and three first places.
    window.findChild<QAction *>("mnu_REscorit")->trigger();
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Entry WHERE Points = 10").toInt(), 3);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Results WHERE Place = 1").toInt(), 3);
    // Rescoring neither adds nor deletes events.
    EXPECT_EQ(db->scalar("SELECT MAX(EventKey) FROM Events").toInt(), fourth);

    // Teams over all ages lists Girls, Boys and Combined, each followed by a blank line. AAA shows
    // 30, the sum of three wins at 10 points, and the Boys section has no team line.
    child<QCheckBox>(window, "ckAllages")->setChecked(true);
    child<QRadioButton>(window, "opTeams")->setChecked(true);
    child<QPushButton>(window, "Scoreit")->click();
    QStringList shown;
    auto *scores = child<QListWidget>(window, "lsScores");
    for (int i = 0; i < scores->count(); ++i)
        shown << scores->item(i)->text();
    EXPECT_EQ(
        shown, (QStringList { "Girls", "AAA\t 30", "", "Boys", "", "Combined", "AAA\t 30", "" }));

    // A cancelled save dialog writes nothing.
    prompter.fileNames.push_back(QString());
    child<QPushButton>(window, "btwebPage")->click();
    // An empty file name from the prompter counts as a cancel, so no .htm file appears in the
    // folder.
    EXPECT_TRUE(QDir(dir.path()).entryList({ "*.htm" }, QDir::Files).isEmpty());
    prompter.fileNames.push_back(dir.filePath("TeamScore.htm"));
    child<QPushButton>(window, "btwebPage")->click();
    // Once saved, the status line names the full path of the page.
    EXPECT_EQ(prompter.status1, "Score web page saved as " + dir.filePath("TeamScore.htm"));
    QFile page(dir.filePath("TeamScore.htm"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    // The page starts with the title line, ended by CR LF.
    EXPECT_TRUE(page.readAll().startsWith("<html><Title>Team Scoring</title>\r\n"));
}

// Team scores, then individual scores, from the window that stays open: two print jobs, each
// out as its press ends and named after what it holds; the second leaves the first whole.
TEST_F(ScoringDialogs, ScoreMeetPrintsTeamThenIndividualScoresAsTwoJobs)
{
    const int team = addTeam("AAA");
    addSwim(addEntry(addSwimmer("Ann", "Lee", team), addEvent(), 40.0f).entryKey, 1, 30.0f, 1, 1);
    tenPointsAWin();
    clsPrinters printer;
    ScoreWholemeet window(*db, printer, prompter);
    // The meet is rescored first so the entries hold points before anything is printed.
    window.findChild<QAction *>("mnu_REscorit")->trigger();
    child<QCheckBox>(window, "ckAllages")->setChecked(true);
    struct Press
    {
        const char *option;
        const char *job;
        const char *heading;
    };
    // For each press: the option to pick, the text the job name must end with, and the first text
    // on the document's first page.
    const Press presses[] = { { "opTeams", "Team scores", "Scores for all events" },
        { "opIndiv", "Individual scores", "Scoring for all Events" } };
    for (const Press &p : presses) {
        child<QRadioButton>(window, p.option)->setChecked(true);
        child<QPushButton>(window, "Printit")->click();
    }
    // Two presses give two jobs and two documents, so the second press did not add to the first
    // job.
    ASSERT_EQ(paper->jobs().size(), 2u);
    ASSERT_EQ(paper->documents().size(), 2u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(presses[i].job);
        EXPECT_TRUE(paper->jobs()[size_t(i)].name.endsWith(
            QStringLiteral(" - ") + QLatin1String(presses[i].job)));
        EXPECT_EQ(paper->jobs()[size_t(i)].documents, 1);
        const RecordingPrinter::Document &document = paper->documents()[size_t(i)];
        // Document i belongs to job i, so each press ended its own job before the next one began.
        EXPECT_EQ(document.job, i);
        EXPECT_EQ(textsOf(document.pages.front()).value(0), QLatin1String(presses[i].heading));
    }
}

// At the window's first size the individual scores show whole lines (name and age, club and
// points, spread by tabs) without scrolling sideways.
TEST_F(ScoringDialogs, IndividualScoresShowWholeLinesAtTheFirstSize)
{
    const int team = addTeam("AQUA");
    const int event = addEvent();
    // The long first and last names make the line as wide as a real meet's widest lines.
    addSwim(addEntry(addSwimmer("Maximiliana", "Vandenberghe-Oakley", team), event, 40.0f).entryKey,
        1, 30.0f, 1, 1);
    tenPointsAWin();

    clsPrinters printer;
    ScoreWholemeet window(*db, printer, prompter);
    window.findChild<QAction *>("mnu_REscorit")->trigger();
    child<QCheckBox>(window, "ckAllages")->setChecked(true);
    child<QPushButton>(window, "Scoreit")->click();
    auto *scores = child<QListWidget>(window, "lsScores");
    ASSERT_FALSE(scores->findItems("Vandenberghe-Oakley", Qt::MatchContains).isEmpty());
    // The window is shown and events are processed so the list's viewport has its first real width
    // before it is measured.
    window.show();
    QCoreApplication::processEvents();
    // The widest line's size hint must fit inside the viewport width, which means no horizontal
    // scrolling is needed.
    EXPECT_LE(scores->sizeHintForColumn(0), scores->viewport()->width());
}

// Print places: the event line (by the event's number, not its key), then the places with ties
// and points; two flights print only the event line and end the job, so it never heads the next
// printout.
TEST_F(ScoringDialogs, ScoreEventPrintsPlaces)
{
    const int team = addTeam("AAA");
    const int e = addEvent();
    // Event number 13 is set apart from the key so the heading can only come from the number.
    db->exec("UPDATE Events SET EventNumber = '13' WHERE EventKey = ?", { e });
    addSession("Sat", { e });
    for (float t : { 30.0f, 31.0f, 31.0f })
        addSwim(
            addEntry(addSwimmer("Ann", QString::number(t), team), e, 40.0f).entryKey, 1, t, 1, 1);
    // A disqualified swim and one without a time print without a place, after the others.
    addSwim(addEntry(addSwimmer("Dee", "Q", team), e, 40.0f).entryKey, 1, 29.0f, 1, 1, true);
    // A time of 10000 stands for no time and prints as "NT".
    addSwim(addEntry(addSwimmer("Nat", "T", team), e, 40.0f).entryKey, 1, 10000.0f, 1, 1);
    Scoring scoring;
    scoring.setDB(*db);
    // Points are 10, 8 and 6. The two swims tied at 31 share 8 + 6 = 14, so each shows 7.
    scoring.putIndividualScores({ 10, 8, 6 }, 1);
    clsPrinters printer;
    ScoreEvent dialog(*db, printer, prompter, {});
    child<QListWidget>(dialog, "lsSessions")->setCurrentRow(0);
    child<QListWidget>(dialog, "lsEvents")->setCurrentRow(0);
    child<QPushButton>(dialog, "Printit")->click();
    ASSERT_EQ(paper->documents().size(), 1u);
    const QStringList texts = textsOf(paper->documents().front().pages.front());
    EXPECT_EQ(texts.first(), "Event: 13 --" + headingOf(e));
    EXPECT_TRUE(texts.contains("Tie "));
    EXPECT_TRUE(texts.contains(" 7"));
    // "30.00" appears once: only the winner's time shows it, not the disqualified swim at 29.
    EXPECT_EQ(texts.count("30.00"), 1);
    EXPECT_EQ(texts.count("DQ"), 1);
    EXPECT_EQ(texts.count("NT"), 1);
    // No place 4 or 5 is printed, so the disqualified swim and the no-time swim get no place.
    EXPECT_FALSE(texts.contains("4 ") || texts.contains("5 "));
    // Every tie line comes before the NT line.
    EXPECT_LT(texts.lastIndexOf("Tie "), texts.indexOf("NT"));

    // In TwoFlights, Print prints only the event line, and that printout is a document of its own.
    child<QRadioButton>(dialog, "TwoFlights")->click();
    child<QPushButton>(dialog, "Printit")->click();
    ASSERT_EQ(paper->documents().size(), 2u);
    EXPECT_EQ(textsOf(paper->documents().back().pages.front()),
        QStringList { "Event: 13 --" + headingOf(e) });
    // A printout stores no place or points.
    EXPECT_EQ(db->scalar("SELECT SUM(Points) FROM Entry").toDouble(), 0.0);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Results WHERE Place <> 0").toInt(), 0);
}

// The window's places and labels, printed at any type of places, leave every stored place and
// point as it was: the meet placed by 10, 8, 6, then its plan changed to 20, 16, 12 where no
// KeptPlaces hears it (as in a meet that stored points before lists were heard). Labels
// printing the new points must not store them for the events labelled alone.
TEST_F(ScoringDialogs, ScoreEventPrintsAndLabelsStoreNothing)
{
    const int team = addTeam("AAA");
    const int e = addEvent();
    // The cuts of 30.5 and 31.5 split the seeds into groups for the two and three levels.
    db->exec("UPDATE Events SET FastCut = 30.5, SlowCut = 31.5 WHERE EventKey = ?", { e });
    addSession("Sat", { e });
    // Seeds are 30 to 33, and the last swim has time 10000, which is no time.
    for (const auto &[seed, time] :
        { std::pair { 30.0f, 30.0f }, { 31.0f, 31.0f }, { 32.0f, 32.0f }, { 33.0f, 10000.0f } })
        addSwim(addEntry(addSwimmer("Ann", QString::number(seed), team), e, seed).entryKey, 1, time,
            1, 1);
    db->exec("UPDATE Swimmer SET Attached = -1");
    Scoring scoring;
    scoring.setDB(*db);
    // Places are stored under 10, 8, 6 by doScoring. The plan then becomes 20, 16, 12 without
    // rescoring, so the stored points no longer match the plan.
    scoring.putIndividualScores({ 10, 8, 6 }, 1);
    scoring.doScoring(e, true);
    scoring.putIndividualScores({ 20, 16, 12 }, 1);
    // Joins each result's place and points as "place/points", separated by spaces. %g drops the
    // trailing zeros, so 10.0 reads 10.
    auto stored = [this] {
        return db
            ->scalar("SELECT group_concat(Results.Place || '/' || printf('%g', "
                     "Entry.Points), ' ') FROM "
                     "Results INNER JOIN Entry ON Entry.Entrykey = Results.Entrykey")
            .toString()
            .toStdString();
    };
    const std::string placed = stored();
    // The no-time swim is stored with place 0 and 0 points.
    ASSERT_EQ(placed, "1/10 2/8 3/6 0/0");
    clsPrinters printer;
    // Every level is tried with both buttons, each in a fresh dialog, and the stored string must
    // match the one taken before.
    for (const char *level : { "singleLevel", "TwoLevel", "ThreeLevel" }) {
        for (const char *button : { "Printit", "Print_labels" }) {
            SCOPED_TRACE(std::string(level) + " " + button);
            ScoreEvent dialog(*db, printer, prompter, {});
            child<QRadioButton>(dialog, level)->click();
            child<QListWidget>(dialog, "lsSessions")->setCurrentRow(0);
            auto *events = child<QListWidget>(dialog, "lsEvents");
            events->setCurrentRow(0);
            events->item(0)->setSelected(true);
            child<QLineEdit>(dialog, "txNumLabels")->setText("3");
            child<QPushButton>(dialog, button)->click();
            EXPECT_EQ(stored(), placed);
        }
    }
}

// With no group name typed, the places and the award labels of the two and three levels name
// each group as the boxes offer it ("Fast group", "Middle group", "Slow group"), so two
// winners' labels never read "1 ... / AAA -- " alike; a name typed in a box is kept.
TEST_F(ScoringDialogs, ScoreEventNamesEveryGroup)
{
    const int team = addTeam("AAA");
    const int e = addEvent();
    // The cuts 32 and 36 place the seeds 31, 33 and 37 in the fast, middle and slow groups.
    db->exec("UPDATE Events SET FastCut = 32, SlowCut = 36 WHERE EventKey = ?", { e });
    addSession("Sat", { e });
    // Seeded fast, between the cuts and slow.
    for (const auto &[seed, time] :
        { std::pair { 31.0f, 30.0f }, { 33.0f, 31.0f }, { 37.0f, 32.0f } })
        addSwim(addEntry(addSwimmer("Ann", QString::number(seed), team), e, seed).entryKey, 1, time,
            1, 1);
    const struct
    {
        const char *level;
        QStringList typed; // in the level's boxes
        QStringList names;
    } cases[] = {
        { "TwoLevel", { "", "" }, { "Fast group", "Slow group" } },
        { "TwoLevel", { "Gold", " " }, { "Gold", "Slow group" } },
        { "ThreeLevel", { "", "", "" }, { "Fast group", "Middle group", "Slow group" } },
    };
    clsPrinters printer;
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.level, c.typed.join('|')).toStdString());
        ScoreEvent dialog(*db, printer, prompter, {});
        child<QRadioButton>(dialog, c.level)->click();
        // TwoLevel names its boxes tx2grp(i) and ThreeLevel names its boxes tx3grp(i).
        const bool two = QLatin1String(c.level) == QLatin1String("TwoLevel");
        for (qsizetype i = 0; i < c.typed.size(); ++i)
            child<QLineEdit>(dialog,
                (two ? QStringLiteral("tx2grp(%1)") : QStringLiteral("tx3grp(%1)"))
                    .arg(i)
                    .toLatin1()
                    .constData())
                ->setText(c.typed.at(i));
        child<QListWidget>(dialog, "lsSessions")->setCurrentRow(0);
        auto *events = child<QListWidget>(dialog, "lsEvents");
        events->setCurrentRow(0);
        events->item(0)->setSelected(true);
        child<QLineEdit>(dialog, "txNumLabels")->setText("1");
        // With one label per place, each group's winner gets a label, and the label's second line
        // carries the club and group.
        child<QPushButton>(dialog, "Print_labels")->click();
        QStringList groupLines;
        for (const QStringList &label : dialog.printedLabels())
            groupLines << label.value(1);
        QStringList expected;
        for (const QString &name : c.names)
            expected << "AAA -- " + name;
        EXPECT_EQ(groupLines, expected);

        // The paper is cleared so the places printout is the only document to inspect.
        paper->clear();
        child<QPushButton>(dialog, "Printit")->click();
        ASSERT_EQ(paper->documents().size(), 1u);
        QStringList titles;
        // Only the page texts that equal a group name are kept, in page order, so the order of the
        // groups is checked as well.
        for (const QString &text : textsOf(paper->documents().front().pages.front())) {
            if (c.names.contains(text))
                titles << text;
        }
        EXPECT_EQ(titles, c.names);
    }
}

} // namespace
