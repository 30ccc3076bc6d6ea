#include "mainwindow/ui/ResultsTab.h"
#include "mainwindow/ui/Rivo6.h"

#include "foundation/SetupData.h"
#include "mainwindow/MeetContext.h"
#include "mainwindow/RaceResults.h"
#include "mainwindow/ResultGrid.h"
#include "mainwindow/WindowTestSupport.h"
#include "mainwindow/dialogs/CreateMeetSupport.h"
#include "meet/Meet.h"
#include "meet/Sessions.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/paths/AppPaths.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "platform/profile/IniFile.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "scoring/Scoring.h"
#include "support/DivingScores.h"
#include "support/FullDisk.h"
#include "support/UnreadableTimes.h"
#include "timing/dialogs/TimingSystem.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Hands every status text to the window, as the program's prompter does.
class WindowPrompter : public ScriptedPrompter
{
public:
    void status(const QString &text, int panel) override
    {
        ScriptedPrompter::status(text, panel);
        if (window)
            panel == 2 ? window->setStatus2(text) : window->setStatus1(text);
    }
    Rivo6 *window = nullptr;
};

// A meet with one session of three events: a timed final (scored) with three heats of four
// swimmers, a prelims-and-finals event with one heat and a final of two, and an event without
// swimmers. The window opens it and the Results tab chooses events as a user does.
class ResultsTabTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        forgetMeetToReopen();
        path = dir.filePath(QStringLiteral("results.sqlite"));
        {
            ScriptedPrompter quiet;
            ScriptedForms noForms;
            MeetWorkspace builder(quiet, noForms);
            ASSERT_TRUE(builder.createMeetDatabase(path, [](Meet &meet) {
                meet.CreateMeet();
                meet.setMeetname(QStringLiteral("Results meet"));
                meet.update();
            }));
        }
        auto db = Database::open(path);
        db->exec(QStringLiteral("INSERT INTO Teams (TeamCode, TeamName) VALUES ('AAA', 'A')"));
        const int team = int(db->lastInsertRowId());
        auto event = [&](const char *number, bool finals) {
            db->exec(QStringLiteral("INSERT INTO Events (EventNumber, Sex, Minage, Maxage, "
                                    "Distance, strokeKey, Final, Scoring) VALUES (?, 'F', 0, 99, "
                                    "100, 1, ?, -1)"),
                { QLatin1String(number), finals ? -1 : 0 });
            return int(db->lastInsertRowId());
        };
        timedFinal = event("1", false);
        withFinals = event("2", true);
        empty = event("3", false);
        auto swim = [&](int eventKey, int raceType, int heat, int lane, int entryKey = 0) {
            if (entryKey == 0) {
                db->exec(QStringLiteral("INSERT INTO Swimmer (Frname, Lname, Sex, TeamKey) "
                                        "VALUES ('Kim', ?, 'F', ?)"),
                    { QStringLiteral("E%1H%2L%3").arg(eventKey).arg(heat).arg(lane), team });
                db->exec(QStringLiteral("INSERT INTO Entry (SwimmerKey, EventKey, SeedTime, "
                                        "SeedCourse) VALUES (?, ?, 100, 1)"),
                    { db->lastInsertRowId(), eventKey });
                entryKey = int(db->lastInsertRowId());
            }
            db->exec(QStringLiteral("INSERT INTO Results (Entrykey, Result, Backup, Scratch, DQ, "
                                    "CourseKey, raceType) VALUES (?, 0, 0, 0, 0, 1, ?)"),
                { entryKey, raceType });
            const int key = int(db->lastInsertRowId());
            db->exec(QStringLiteral("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, ?, ?)"),
                { key, heat, lane });
            return entryKey;
        };
        for (int heat = 1; heat <= 3; ++heat) {
            for (int lane = 1; lane <= 4; ++lane)
                swim(timedFinal, 1, heat, lane);
        }
        const int first = swim(withFinals, 2, 1, 1);
        const int second = swim(withFinals, 2, 1, 2);
        swim(withFinals, 3, 1, 4, first);
        swim(withFinals, 3, 1, 5, second);
        Sessions sessions;
        sessions.setDB(*db);
        sessions.openTable();
        const int morning = sessions.add(QStringLiteral("Morning"), 3, QStringLiteral("N"), 1);
        for (int key : { timedFinal, withFinals, empty })
            sessions.addEventToSession(key, morning);
        db.reset();

        window = std::make_unique<Rivo6>(prompter, forms);
        prompter.window = window.get();
        window->openMeetDatabase(path);
        SetupData setup;
        setup.setLanes(6);
        setup.setTotalLanes(6);
        tab = &window->resultsTab();
        tab->setOutputs(recordingOutputs());
    }

    ResultsTab::Outputs recordingOutputs()
    {
        ResultsTab::Outputs outputs;
        outputs.askCopies = [this] {
            calls << QStringLiteral("copies");
            ResultsTab::Copies answer;
            answer.cancelled = cancelCopies;
            answer.copies = 2;
            return answer;
        };
        outputs.doScoring = [this](int key, bool score) {
            calls << QStringLiteral("score %1 %2").arg(key).arg(score);
        };
        outputs.placeRound = [this](int key, int raceType) {
            calls << QStringLiteral("place %1 %2").arg(key).arg(raceType);
        };
        outputs.printPrelims = [this](int key, int copies, bool, bool) {
            calls << QStringLiteral("prelims %1 %2").arg(key).arg(copies);
        };
        outputs.printFinals = [this](int key, int copies, bool) {
            calls << QStringLiteral("finals %1 %2").arg(key).arg(copies);
        };
        outputs.printSwimoff = [this](int key, int copies) {
            calls << QStringLiteral("swimoff %1 %2").arg(key).arg(copies);
        };
        outputs.printSemis = [this](int key, int copies, bool) {
            calls << QStringLiteral("semis %1 %2").arg(key).arg(copies);
        };
        return outputs;
    }

    // The copies dialog answered as recordingOutputs does; placing, scoring and printing done
    // by the open meet's Scoring.
    ResultsTab::Outputs scoringOutputs()
    {
        ResultsTab::Outputs outputs = recordingOutputs();
        Scoring &scoring = window->workspace().context()->scoring;
        outputs.doScoring = [&scoring](int key, bool score) { scoring.doScoring(key, score); };
        outputs.placeRound
            = [&scoring](int key, int raceType) { scoring.placeRound(key, raceType); };
        outputs.printPrelims = [&scoring](int key, int copies, bool splits, bool byAge) {
            scoring.printPrelimResults(key, copies, splits, byAge);
        };
        outputs.printFinals = [&scoring](int key, int copies, bool splits) {
            scoring.printFinalResults(key, copies, splits);
        };
        outputs.printSwimoff
            = [&scoring](int key, int copies) { scoring.printSwimoff(key, copies); };
        outputs.printSemis = [&scoring](int key, int copies, bool splits) {
            scoring.printSemiResults(key, copies, splits);
        };
        return outputs;
    }

    // The first two entries of the event also swim a round of this race type (a semifinal, a
    // swim-off), in heat 1, lanes 1 and 2.
    void addRound(int eventKey, int raceType)
    {
        auto db = Database::open(path);
        QList<int> entries;
        Statement &rows = db->prepare(QStringLiteral(
            "SELECT Entrykey FROM Entry WHERE EventKey = ? ORDER BY Entrykey LIMIT 2"));
        rows.bindAll({ eventKey });
        while (rows.step())
            entries << rows.intValue(0);
        rows.reset();
        for (int lane = 1; lane <= entries.size(); ++lane) {
            db->exec(QStringLiteral("INSERT INTO Results (Entrykey, Result, Backup, Scratch, DQ, "
                                    "CourseKey, raceType) VALUES (?, 0, 0, 0, 0, 1, ?)"),
                { entries.at(lane - 1), raceType });
            db->exec(QStringLiteral("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, 1, ?)"),
                { db->lastInsertRowId(), lane });
        }
    }

    // What a save, a placing or a printout may change: every swim's times, flags, place, heat
    // and lane, and every entry's points, one line each.
    QStringList meetRows()
    {
        auto db = Database::open(path);
        QStringList lines;
        Statement &rows = db->prepare(QStringLiteral(
            "SELECT Results.ResultKey, Results.raceType, Results.Result, Results.Backup, "
            "Results.DQ, Results.Place, Seeding.Heat, Seeding.Lane, Entry.Points FROM Results "
            "INNER JOIN Entry ON Entry.Entrykey = Results.Entrykey LEFT JOIN Seeding ON "
            "Seeding.ResultKey = Results.ResultKey ORDER BY Results.ResultKey"));
        while (rows.step()) {
            QStringList fields;
            for (int c = 0; c < 9; ++c)
                fields << rows.textValue(c);
            lines << fields.join(QLatin1Char(' '));
        }
        rows.reset();
        return lines;
    }

    template<typename T>
    T *control(const char *name)
    {
        T *widget = window->findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Chooses the event in the results event list, as a click does.
    void choose(int eventKey)
    {
        QListWidget *events = control<QListWidget>("lsResEvents");
        for (int i = 0; i < events->count(); ++i) {
            if (events->item(i)->data(Qt::UserRole).toInt() == eventKey)
                events->setCurrentRow(i);
        }
        tab->loadEvent();
    }
    QString heatLabel() { return control<QLabel>("lbHeat")->text(); }
    QToolButton *arrow(const char *which)
    {
        return control<QWidget>("UpDown1")->findChild<QToolButton *>(QLatin1String(which));
    }
    QAbstractItemModel *grid() { return control<QTableView>("resultGrid")->model(); }
    bool type(int row, int column, const QString &text)
    {
        return grid()->setData(grid()->index(row, column), text, Qt::EditRole);
    }
    QVariant stored(const QString &sql, const QVariantList &values = {})
    {
        auto db = Database::open(path);
        return db->scalar(sql, values);
    }

    void TearDown() override { prompter.window = nullptr; }

    QTemporaryDir dir;
    QString path;
    WindowPrompter prompter;
    ScriptedForms forms;
    std::unique_ptr<Rivo6> window;
    ResultsTab *tab = nullptr;
    int timedFinal = 0;
    int withFinals = 0;
    int empty = 0;
    bool cancelCopies = true;
    QStringList calls;
};

} // namespace

// Heats run down the page: the down arrow and PageDown step to the next heat, the up arrow and
// PageUp to the one before, each one heat, wrapping round at the ends.
TEST_F(ResultsTabTest, HeatLabelAndSteppingWrapRound)
{
    choose(timedFinal);
    EXPECT_EQ(window->currentEventKey(), timedFinal);
    EXPECT_EQ(heatLabel(), QStringLiteral("Heat 1 of  3"));
    auto pageKey = [this](Qt::Key key) {
        return [this, key] { QTest::keyClick(control<QTableView>("resultGrid"), key); };
    };
    const struct
    {
        const char *step;
        std::function<void()> press;
        const char *label;
    } steps[] = {
        { "down", [this] { arrow("down")->click(); }, "Heat  2 of  3" },
        { "down", [this] { arrow("down")->click(); }, "Heat  3 Last Heat" },
        { "down past the last", [this] { arrow("down")->click(); }, "Heat  1 of  3" },
        { "up before the first", [this] { arrow("up")->click(); }, "Heat  3 Last Heat" },
        { "up", [this] { arrow("up")->click(); }, "Heat  2 of  3" },
        { "PageDown", pageKey(Qt::Key_PageDown), "Heat  3 Last Heat" },
        { "PageUp", pageKey(Qt::Key_PageUp), "Heat  2 of  3" },
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        s.press();
        EXPECT_EQ(heatLabel(), QLatin1String(s.label));
    }
    EXPECT_EQ(window->getHeat(), 2);
    EXPECT_EQ(grid()->index(0, 1).data().toString(), QStringLiteral("Kim E1H2L1"));

    choose(empty);
    EXPECT_EQ(heatLabel(), QStringLiteral("Heat 1 of  0"));
    EXPECT_EQ(grid()->rowCount(), 6);
}

TEST_F(ResultsTabTest, ChangesLockTheEventListsUntilSaveOrReset)
{
    choose(timedFinal);
    QListWidget *events = control<QListWidget>("lsResEvents");
    QListWidget *sessions = control<QListWidget>("rsSessions");
    EXPECT_TRUE(events->isEnabled());

    // A text that is not wholly a time leaves the lane as it was and says so, as a result and
    // as a backup time; read as far as it goes, "2:6x.1" would place the swimmer at 2:06.00.
    QStringList refused { QStringLiteral("1:75") };
    for (const char *typed : UnreadableTimes)
        refused << QLatin1String(typed);
    for (const QString &typed : std::as_const(refused)) {
        for (const int column : { 3, 6 }) {
            SCOPED_TRACE(typed.toStdString() + " in column " + std::to_string(column));
            prompter.status2.clear();
            const int beeps = prompter.beeps;
            EXPECT_FALSE(type(0, column, typed));
            EXPECT_EQ(prompter.beeps, beeps + 1);
            EXPECT_EQ(prompter.status2, QStringLiteral("Illegal time"));
            EXPECT_EQ(grid()->index(0, column).data().toString(), QStringLiteral("NT"));
            EXPECT_TRUE(events->isEnabled());
        }
    }

    EXPECT_TRUE(type(0, 3, QStringLiteral("1:00.00")));
    EXPECT_FALSE(events->isEnabled());
    EXPECT_FALSE(sessions->isEnabled());
    control<QPushButton>("Resetit")->click();
    EXPECT_TRUE(events->isEnabled());
    EXPECT_FLOAT_EQ(window->getTime(1), 100.0f);

    struct Case
    {
        const char *what;
        std::function<void()> change;
    } cases[] = {
        { "DQ toggled",
            [&] { emit control<QTableView>("resultGrid")->clicked(grid()->index(1, 4)); } },
        { "marker dropped", [&] { tab->dropLane(1, 2); } },
        { "console time", [&] { tab->saveTime(2, 59.0f, 59.1f, {}); } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        control<QPushButton>("Resetit")->click();
        c.change();
        EXPECT_FALSE(events->isEnabled());
    }
    EXPECT_EQ(grid()->index(1, 4).data().toString(), QStringLiteral("X"));
    control<QPushButton>("SaveTimes")->click();
    EXPECT_TRUE(events->isEnabled());
}

// A diving event's result cell takes a score as points and shows it so; what is no score is
// refused with what a score may be.
TEST_F(ResultsTabTest, ADiversScoreIsTypedAsPoints)
{
    Database::open(path)->exec(
        QStringLiteral("UPDATE Events SET strokeKey = 8 WHERE EventKey = ?"), { timedFinal });
    choose(timedFinal);
    for (const TypedScore &score : TypedScores) {
        SCOPED_TRACE(score.text);
        prompter.status2.clear();
        const QString shown = grid()->index(0, 3).data().toString();
        EXPECT_EQ(type(0, 3, QString::fromLatin1(score.text)), score.taken);
        EXPECT_EQ(prompter.status2, score.taken ? QString() : QLatin1String(DivingScoreRefusal));
        EXPECT_EQ(grid()->index(0, 3).data().toString(),
            score.taken ? QString::fromLatin1(score.shown) : shown);
    }
}

TEST_F(ResultsTabTest, SaveTimesThenScoresOrPrintsByTheView)
{
    // The rounds printed below are swum: the event with finals has a semifinal and a swim-off,
    // the timed final a swim-off.
    addRound(withFinals, 6);
    addRound(withFinals, 4);
    addRound(timedFinal, 4);
    struct Case
    {
        const char *what;
        bool finalsEvent;
        const char *view;
        bool swimoff;
        bool cancel;
        QStringList expected; // with %1 for the event key
    } cases[] = {
        { "prelims of a finals event", true, "opPrelims", false, true, { "copies", "score %1 0" } },
        { "scored timed final", false, "opPrelims", false, true, { "copies", "score %1 1" } },
        { "finals", true, "opFinals", false, true, { "copies", "score %1 1" } },
        { "semifinals", true, "opSemis", false, true, { "copies" } },
        { "prelims printed", false, "opPrelims", false, false, { "copies", "prelims %1 2" } },
        { "swim-off printed", false, "opPrelims", true, false, { "copies", "swimoff %1 2" } },
        { "finals printed", true, "opFinals", false, false, { "copies", "finals %1 2" } },
        { "semifinals printed", true, "opSemis", false, false, { "copies", "semis %1 2" } },
        // The swim-off mode keeps the View option hidden as it was; the swim-off it shows is
        // what is saved, scored as the first swims, placed and printed (it was saved into the
        // finals and printed as them).
        { "swim-off from the Finals view", true, "opFinals", true, true,
            { "copies", "score %1 0", "place %1 4" } },
        { "swim-off printed from the Finals view", true, "opFinals", true, false,
            { "copies", "swimoff %1 2" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        cancelCopies = c.cancel;
        control<QAction>("mnuSwimoff")->setChecked(c.swimoff);
        control<QRadioButton>(c.view)->click();
        const int key = c.finalsEvent ? withFinals : timedFinal;
        choose(key);
        control<QPushButton>("SaveTimes")->click();
        QStringList expected;
        for (const QString &call : c.expected)
            expected << (call.contains(QLatin1String("%1")) ? call.arg(key) : call);
        EXPECT_EQ(calls, expected);
    }

    // In the swim-off view "Print event results" prints the prelim results.
    calls.clear();
    cancelCopies = false;
    control<QAction>("mnuSwimoff")->setChecked(true);
    control<QRadioButton>("opPrelims")->click();
    choose(timedFinal);
    control<QAction>("mnuPrEvent")->trigger();
    EXPECT_EQ(calls, (QStringList { "copies", QStringLiteral("prelims %1 2").arg(timedFinal) }));
}

// Typed as on meet day: a time, "NS", a time, "DQ"; the other heats are left without times.
// Saving places and scores the event: only the two timed swims earn points and take places,
// which are stored.
TEST_F(ResultsTabTest, SavedCodesEarnNoPoints)
{
    Scoring &scoring = window->workspace().context()->scoring;
    scoring.putIndividualScores({ 20, 17, 16, 15, 14, 13, 12, 11 }, 1);
    ResultsTab::Outputs outputs = recordingOutputs();
    outputs.doScoring = [&scoring](int key, bool score) { scoring.doScoring(key, score); };
    tab->setOutputs(outputs);
    choose(timedFinal);
    for (const auto &[row, text] :
        { std::pair { 0, "30.00" }, { 1, "NS" }, { 2, "31.00" }, { 3, "DQ" } })
        ASSERT_TRUE(type(row, 3, QLatin1String(text))) << text;
    control<QPushButton>("SaveTimes")->click();

    const QString points = QStringLiteral(
        "SELECT Entry.Points FROM Entry INNER JOIN Swimmer ON Swimmer.SwimmerKey = "
        "Entry.SwimmerKey WHERE Swimmer.Lname = ?");
    auto of = [&](int heat, int lane) {
        return stored(points, { QStringLiteral("E%1H%2L%3").arg(timedFinal).arg(heat).arg(lane) })
            .toDouble();
    };
    EXPECT_EQ(of(1, 1), 20.0);
    EXPECT_EQ(of(1, 2), 0.0);
    EXPECT_EQ(of(1, 3), 17.0);
    EXPECT_EQ(of(1, 4), 0.0);
    EXPECT_EQ(stored(QStringLiteral("SELECT SUM(Points) FROM Entry")).toDouble(), 37.0);
    const QString place = QStringLiteral(
        "SELECT Results.Place FROM Results INNER JOIN Entry ON Entry.Entrykey = Results.Entrykey "
        "INNER JOIN Swimmer ON Swimmer.SwimmerKey = Entry.SwimmerKey WHERE Swimmer.Lname = ?");
    QList<int> places;
    for (int lane = 1; lane <= 4; ++lane)
        places << stored(place, { QStringLiteral("E%1H1L%2").arg(timedFinal).arg(lane) }).toInt();
    EXPECT_EQ(places, (QList<int> { 1, 0, 2, 0 }));
}

// The warning names the lanes it means, heat by heat; a code typed on purpose (NT, DQ, SCR)
// is no missing time, a lane left empty is.
TEST_F(ResultsTabTest, TheMissingTimesWarningNamesItsLanes)
{
    const QString after = QStringLiteral(
        "\n\nThese lanes were saved as NT. Type NT, DQ or SCR for a swimmer who has no time on "
        "purpose.");
    const QStringList timed { "31.00", "32.00", "33.00", "34.00" };
    const struct
    {
        const char *what;
        QList<QStringList> heats; // typed in lanes 1 to 4 of heats 1, 2, 3; none: not typed
        const char *lanes; // the warning's lines; empty: no warning
    } cases[] = {
        { "codes typed", { { "30.00", "NT", "DQ", "SCR" }, timed, timed }, "" },
        { "an empty lane", { { "30.00", "", "dq", "S" }, timed, timed }, "Heat 1: lane 2" },
        { "heats not swum yet", { timed }, "Heat 2: lanes 1, 2, 3, 4\nHeat 3: lanes 1, 2, 3, 4" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        stored(QStringLiteral("UPDATE Results SET Result = 0"));
        choose(timedFinal);
        for (const QStringList &heat : c.heats) {
            for (int lane = 0; lane < heat.size(); ++lane)
                ASSERT_TRUE(type(lane, 3, heat.at(lane))) << heat.at(lane).toStdString();
            arrow("down")->click();
        }
        prompter.messages.clear();
        control<QPushButton>("SaveTimes")->click();
        QStringList warnings;
        for (const ScriptedPrompter::Shown &shown : prompter.messages)
            warnings << shown.text;
        if (*c.lanes == 0)
            EXPECT_EQ(warnings, QStringList());
        else
            EXPECT_EQ(warnings,
                QStringList { QStringLiteral("Some swimmers do not have legal times:\n")
                    + QLatin1String(c.lanes) + after });
    }
}

// The fixture's meet is new: its score plan "Default" gives no points. The first event saved
// and scored says so, with where the points are set; the next says nothing more.
TEST_F(ResultsTabTest, ScoringWithAnEmptyPlanSaysSoOnce)
{
    ResultsTab::Outputs outputs = recordingOutputs();
    Scoring &scoring = window->workspace().context()->scoring;
    outputs.doScoring = [&scoring](int key, bool score) { scoring.doScoring(key, score); };
    tab->setOutputs(outputs);
    auto planNotes = [this] {
        QStringList notes;
        for (const ScriptedPrompter::Shown &shown : prompter.messages) {
            if (shown.title == QLatin1String("Score plan"))
                notes << shown.text;
        }
        return notes;
    };
    choose(timedFinal);
    control<QPushButton>("SaveTimes")->click();
    ASSERT_EQ(planNotes().size(), 1);
    EXPECT_TRUE(planNotes().front().startsWith(
        QStringLiteral("The score plan \"Default\" gives no points to any place in individual "
                       "or relay events")));
    EXPECT_TRUE(planNotes().front().contains(QStringLiteral("Setup, Meet parameters, Scoring")));

    control<QRadioButton>("opFinals")->click();
    choose(withFinals);
    control<QPushButton>("SaveTimes")->click();
    EXPECT_EQ(planNotes().size(), 1);
}

TEST_F(ResultsTabTest, SavingWarnsOfMissingTimesAndAFailureStopsBeforePrinting)
{
    choose(timedFinal);
    control<QPushButton>("SaveTimes")->click();
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_TRUE(prompter.messages.back().text.startsWith(
        QStringLiteral("Some swimmers do not have legal times:\nHeat 1: lanes 1, 2, 3, 4\n")));
    EXPECT_EQ(
        stored(QStringLiteral("SELECT COUNT(*) FROM Results WHERE Result = 10000")).toInt(), 12);

    // A never-saved final shows NT and holds NT once its round is saved.
    control<QRadioButton>("opFinals")->click();
    choose(withFinals);
    EXPECT_EQ(grid()->index(3, 3).data().toString(), QStringLiteral("NT"));
    control<QPushButton>("SaveTimes")->click();
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Results WHERE raceType = 3 AND "
                                    "Result = 10000"))
                  .toInt(),
        2);

    control<QRadioButton>("opPrelims")->click();
    choose(timedFinal);
    type(0, 3, QStringLiteral("59.00"));
    {
        auto db = Database::open(path);
        db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Results BEGIN "
                                "SELECT RAISE(ABORT, 'refused'); END"));
    }
    calls.clear();
    prompter.messages.clear();
    control<QPushButton>("SaveTimes")->click();
    EXPECT_TRUE(calls.isEmpty()) << "nothing printed or scored";
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages.front().text.contains(QStringLiteral("nothing was changed")));
    EXPECT_FALSE(control<QListWidget>("lsResEvents")->isEnabled()) << "the heats stay unsaved";
}

TEST_F(ResultsTabTest, LaneMarkersExchangeSwimmersUntilTheSaveWritesThem)
{
    choose(timedFinal);
    const int second = window->getResultKey(2);
    const int fifth = window->getResultKey(5);
    EXPECT_EQ(fifth, 0);
    tab->dropLane(2, 4);
    EXPECT_EQ(grid()->index(4, 1).data().toString(), QStringLiteral("Kim E1H1L2"));
    EXPECT_EQ(grid()->index(1, 1).data().toString(), QString());
    control<QPushButton>("SaveTimes")->click();
    choose(timedFinal);
    EXPECT_EQ(window->getResultKey(5), second);
    EXPECT_EQ(
        stored(QStringLiteral("SELECT Lane FROM Seeding WHERE ResultKey = ?"), { second }).toInt(),
        5);
}

// Each lane marker stands centred beside its own grid row, whether the rows are the style's
// height, taller than a marker or lower than one, and after the grid is scrolled.
TEST_F(ResultsTabTest, LaneMarkersStandBesideTheirRowsAtEveryRowHeight)
{
    choose(timedFinal);
    control<QTabWidget>("SSTab1")->setCurrentIndex(2);
    window->resize(1000, 600);
    window->show();
    auto *view = control<QTableView>("resultGrid");
    const int lanes = view->model()->rowCount();
    ASSERT_GE(lanes, 4);
    const int styleHeight = view->verticalHeader()->defaultSectionSize();
    for (int height : { styleHeight, 44, 12 }) {
        SCOPED_TRACE(height);
        for (int row = 0; row < lanes; ++row)
            view->setRowHeight(row, height);
        QCoreApplication::processEvents();
        for (int row = 0; row < lanes; ++row) {
            SCOPED_TRACE(row);
            auto *marker
                = control<QLabel>(QStringLiteral("LaneImage(%1)").arg(row).toLatin1().constData());
            ASSERT_TRUE(marker->isVisible());
            // The header may not let a row be as low as asked.
            const int rowHeight = view->rowHeight(row);
            const int rowMiddle = view->viewport()
                                      ->mapTo(window.get(),
                                          QPoint(0, view->rowViewportPosition(row) + rowHeight / 2))
                                      .y();
            const int markerMiddle
                = marker->mapTo(window.get(), QPoint(0, marker->height() / 2)).y();
            EXPECT_NEAR(markerMiddle, rowMiddle, 1);
            EXPECT_LE(marker->height(), rowHeight);
        }
    }
    // Scrolled by one row: the first marker stands where the second row was.
    view->setFixedHeight(view->horizontalHeader()->height() + 3 * view->rowHeight(0));
    QCoreApplication::processEvents();
    view->verticalScrollBar()->setValue(1);
    QCoreApplication::processEvents();
    ASSERT_LT(view->rowViewportPosition(1), view->rowHeight(0));
    auto *second = control<QLabel>("LaneImage(1)");
    EXPECT_NEAR(second->mapTo(window.get(), QPoint(0, second->height() / 2)).y(),
        view->viewport()
            ->mapTo(window.get(), QPoint(0, view->rowViewportPosition(1) + view->rowHeight(1) / 2))
            .y(),
        1);
}

TEST_F(ResultsTabTest, AFreeLaneIsTheCurrentRowOrTheLowestEmptyUpToLanes)
{
    choose(timedFinal);
    auto *view = control<QTableView>("resultGrid");
    view->setCurrentIndex(grid()->index(5, 1));
    EXPECT_EQ(window->getLane(), 6);
    view->setCurrentIndex(grid()->index(1, 1));
    EXPECT_EQ(window->getLane(), 5);
    // A full heat: every lane holds a swim.
    HeatList heat = *window->GetRace()->getHeat(1);
    for (int i = 0; i < heat.size(); ++i)
        heat[i].setResultKey(1000 + i);
    window->GetRace()->putHeat(heat, 1);
    EXPECT_EQ(window->getLane(), 0);
}

TEST_F(ResultsTabTest, InsertingAHeatKeepsTypedTimesAndTheNewNumbers)
{
    choose(timedFinal);
    arrow("down")->click();
    type(0, 3, QStringLiteral("58.00"));
    const int moved = window->getResultKey(1);
    control<QAction>("mnuInserHeat")->trigger();
    EXPECT_EQ(window->getHeat(), 2);
    EXPECT_EQ(heatLabel(), QStringLiteral("Heat  2 of  4"));
    EXPECT_EQ(window->getResultKey(1), 0) << "the inserted heat is empty";
    EXPECT_FLOAT_EQ(
        stored(QStringLiteral("SELECT Result FROM Results WHERE ResultKey = ?"), { moved })
            .toFloat(),
        58.0f);
    arrow("down")->click();
    type(1, 3, QStringLiteral("57.00"));
    control<QPushButton>("SaveTimes")->click();
    EXPECT_EQ(
        stored(QStringLiteral("SELECT Heat FROM Seeding WHERE ResultKey = ?"), { moved }).toInt(),
        3);

    control<QAction>("mnuDeleteheat")->trigger();
    EXPECT_EQ(
        stored(QStringLiteral("SELECT Heat FROM Seeding WHERE ResultKey = ?"), { moved }).toInt(),
        0);
}

// A command that refills the window's lists (a results import, "Define sessions") leaves no
// event chosen on the tab, which still shows the event's heats. The heat commands then changed
// the database without showing it, and the next save wrote the heats shown back over the
// change; "Print event results" did nothing.
TEST_F(ResultsTabTest, AfterTheListsAreRefilledTheCommandsWorkOnTheEventShown)
{
    choose(timedFinal);
    arrow("down")->click();
    const int moved = window->getResultKey(1);
    window->fillEventLists();
    ASSERT_EQ(control<QListWidget>("lsResEvents")->currentItem(), nullptr);

    control<QAction>("mnuInserHeat")->trigger();
    EXPECT_EQ(heatLabel(), QStringLiteral("Heat  2 of  4"));
    EXPECT_EQ(window->getResultKey(1), 0) << "the inserted heat is shown";
    control<QPushButton>("SaveTimes")->click();
    EXPECT_EQ(
        stored(QStringLiteral("SELECT Heat FROM Seeding WHERE ResultKey = ?"), { moved }).toInt(),
        3)
        << "the save keeps the inserted heat";

    calls.clear();
    cancelCopies = false;
    control<QAction>("mnuPrEvent")->trigger();
    EXPECT_EQ(calls, (QStringList { "copies", QStringLiteral("prelims %1 2").arg(timedFinal) }));
}

// The tab shows the open meet at once: its lane markers and grid rows after another meet is
// opened and after the meet set-up changes the lane count, the first swims' view without the
// relay names button of the meet before, and the event numbers the events editor gave. Each
// of them used to stay as the meet before or the numbers before left them.
TEST_F(ResultsTabTest, TheTabFollowsTheOpenMeet)
{
    auto markers = [&] {
        int shown = 0;
        for (int i = 0; i < 10; ++i) {
            if (!window->findChild<QWidget *>(QStringLiteral("LaneImage(%1)").arg(i))->isHidden())
                ++shown;
        }
        return shown;
    };
    // Runs the menu command while `onDialog` handles the modal dialog it shows.
    auto withDialog = [&](const char *command, const std::function<void(QWidget *)> &onDialog) {
        bool seen = false;
        QTimer::singleShot(0, window.get(), [&] {
            QWidget *modal = QApplication::activeModalWidget();
            seen = modal != nullptr;
            if (modal)
                onDialog(modal);
            if (modal && modal->isVisible())
                modal->close();
        });
        control<QAction>(command)->trigger();
        EXPECT_TRUE(seen) << command;
    };

    // A four-lane meet in a folder of its own.
    QTemporaryDir otherDir;
    const QString other = otherDir.filePath(QStringLiteral("four.sqlite"));
    {
        ScriptedPrompter quiet;
        ScriptedForms noForms;
        MeetWorkspace builder(quiet, noForms);
        ASSERT_TRUE(builder.createMeetDatabase(other, [](Meet &meet) {
            meet.CreateMeet();
            meet.update();
        }));
    }
    // Building it recorded it as the meet to open; the window's is still the one open.
    ASSERT_TRUE(SetupData().setDataPath(path));
    const QString otherSettings
        = QDir(otherDir.path()).filePath(QString::fromLatin1(SetupData::MeetFileName));
    IniFile::write(
        otherSettings, QStringLiteral("Meet"), QStringLiteral("Lanes"), QStringLiteral("4"));
    IniFile::write(
        otherSettings, QStringLiteral("Meet"), QStringLiteral("TotalLanes"), QStringLiteral("4"));

    // A relay event in the Finals view, then the four-lane meet.
    stored(QStringLiteral("UPDATE Events SET strokeKey = 6 WHERE EventKey = ?"), { withFinals });
    choose(withFinals);
    control<QRadioButton>("opFinals")->click();
    ASSERT_FALSE(control<QPushButton>("relNames")->isHidden());
    ASSERT_EQ(grid()->rowCount(), 6);
    window->openMeetDatabase(other);
    EXPECT_EQ(markers(), 4);
    EXPECT_EQ(grid()->rowCount(), 4);
    EXPECT_TRUE(control<QRadioButton>("opPrelims")->isChecked());
    EXPECT_TRUE(control<QPushButton>("relNames")->isHidden());
    EXPECT_EQ(tab->relayNamesMode(), 1);

    // Back to the six-lane meet, whose set-up makes it a four-lane one.
    window->openMeetDatabase(path);
    EXPECT_EQ(markers(), 6);
    EXPECT_EQ(grid()->rowCount(), 6);
    choose(timedFinal);
    withDialog("mnuSetMeet", [](QWidget *setup) {
        setup->findChild<QLineEdit *>(QStringLiteral("Lanes"))->setText(QStringLiteral("4"));
        setup->findChild<QLineEdit *>(QStringLiteral("txTotalLanes"))->setText(QStringLiteral("4"));
        setup->findChild<QPushButton *>(QStringLiteral("OK"))->click();
    });
    EXPECT_EQ(markers(), 4);
    EXPECT_EQ(grid()->rowCount(), 4);
    EXPECT_EQ(grid()->index(3, 1).data().toString(), QStringLiteral("Kim E%1H1L4").arg(timedFinal));

    // The events editor renumbers the event shown.
    auto listed = [&] {
        QListWidget *events = control<QListWidget>("lsResEvents");
        for (int i = 0; i < events->count(); ++i) {
            if (events->item(i)->data(Qt::UserRole).toInt() == timedFinal)
                return events->item(i)->text();
        }
        return QString();
    };
    ASSERT_TRUE(listed().startsWith(QStringLiteral("1 ")));
    withDialog("mnuAddEvents", [&](QWidget *) {
        stored(QStringLiteral("UPDATE Events SET EventNumber = '11' WHERE EventKey = ?"),
            { timedFinal });
    });
    EXPECT_TRUE(listed().startsWith(QStringLiteral("11 "))) << listed().toStdString();
}

// A stored system that names no console opens no window; a name Poolwick does not know (a
// hand-edited or lower-case one) is named in the status bar with the setting to choose.
TEST_F(ResultsTabTest, TimingSystemWithoutAConsoleOpensNoWindow)
{
    choose(timedFinal);
    EXPECT_FALSE(tab->timingFlag());
    const struct
    {
        const char *stored;
        bool named; // an unknown name is quoted back; "NONE" is said in words
    } cases[] = { { "NONE", false }, { "omega", true }, { "TIMEMASTER", true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        prompter.status1.clear();
        ASSERT_TRUE(SetupData().putProfile(
            QStringLiteral("Timing"), QStringLiteral("System"), QLatin1String(c.stored)));
        control<QPushButton>("Timing_System")->click();
        EXPECT_TRUE(tab->timingFlag());
        EXPECT_TRUE(window->findChildren<TimingSystem *>().isEmpty());
        EXPECT_EQ(prompter.status1.contains(QLatin1String(c.stored)), c.named)
            << prompter.status1.toStdString();
        EXPECT_TRUE(prompter.status1.contains(QLatin1String("Timing Systems")));
    }
}

// The Events tab shares the current event with the Results tab: an event picked there while the
// Results tab holds another one's heats changes nothing of what the Results tab does with them.
// The timing window is told the event shown, so a race of the other event is never offered to
// these heats, and Save times places, scores and prints the event it saved. Before, the timing
// window asked the console for the other event and its race was stored in these heats, and
// Save times placed and printed the other event while the saved one stayed unplaced.
TEST_F(ResultsTabTest, TheTabActsOnTheEventItShowsWhateverTheEventsTabPicks)
{
    ASSERT_TRUE(SetupData().setTimingSystem(QStringLiteral("IST")));
    choose(timedFinal);
    ASSERT_TRUE(type(0, 3, QStringLiteral("1:00.10")));
    auto pickOnEventsTab = [&](int eventKey) {
        QListWidget *events = control<QListWidget>("lsEvents");
        for (int i = 0; i < events->count(); ++i) {
            if (events->item(i)->data(Qt::UserRole).toInt() == eventKey) {
                events->setCurrentRow(i);
                emit events->itemClicked(events->item(i));
            }
        }
    };
    pickOnEventsTab(withFinals);
    control<QPushButton>("Timing_System")->click();
    auto *timing = window->findChild<TimingSystem *>();
    ASSERT_NE(timing, nullptr);
    auto boxes = [&] {
        return timing->findChild<QLineEdit *>(QStringLiteral("txEvent"))->text() + QLatin1Char('/')
            + timing->findChild<QLineEdit *>(QStringLiteral("txHeat"))->text();
    };
    EXPECT_EQ(boxes(), QStringLiteral(" %1/ 1").arg(timedFinal));
    arrow("down")->click();
    EXPECT_EQ(boxes(), QStringLiteral(" %1/ 2").arg(timedFinal));

    const struct
    {
        bool cancel;
        const char *call;
    } saves[] = { { true, "score %1 1" }, { false, "prelims %1 2" } };
    for (const auto &s : saves) {
        SCOPED_TRACE(s.call);
        pickOnEventsTab(withFinals);
        cancelCopies = s.cancel;
        calls.clear();
        control<QPushButton>("SaveTimes")->click();
        EXPECT_EQ(calls,
            QStringList({ QStringLiteral("copies"), QString::fromLatin1(s.call).arg(timedFinal) }));
    }
    timing->close();
}

// Times typed and not saved are never lost without a question when the meet goes: on exit
// (closing the window or the Exit command), on opening another meet and on creating one.
// Yes saves them as "Save times..." does without printing, No drops them, Cancel goes back.
TEST_F(ResultsTabTest, UnsavedTimesAreAskedAboutBeforeTheMeetGoes)
{
    const QString other = dir.filePath(QStringLiteral("other.sqlite"));
    {
        ScriptedPrompter quiet;
        ScriptedForms noForms;
        MeetWorkspace builder(quiet, noForms);
        ASSERT_TRUE(builder.createMeetDatabase(other, {}));
    }
    bool exited = false;
    window->setExitHandler([&exited] { exited = true; });
    int created = 0;
    const std::pair<const char *, std::function<bool()>> actions[] = {
        { "close window",
            [&] {
                prompter.answers.push_front(Prompter::Yes); // "Do you want to exit ...?"
                return window->close();
            } },
        { "Exit command",
            [&] {
                exited = false;
                control<QAction>("mnuExit")->trigger();
                return exited;
            } },
        { "open",
            [&] {
                window->openMeetDatabase(other);
                return window->workspace().path() == other;
            } },
        { "create",
            [&] {
                const QString folder = dir.filePath(QStringLiteral("new%1").arg(++created));
                QDir().mkpath(folder);
                const QString made = QDir(folder).filePath(QStringLiteral("new.sqlite"));
                createMeetThroughDialog(*window, prompter, made, QStringLiteral("New meet"));
                return window->workspace().path() == made;
            } },
    };
    const QString question
        = QStringLiteral("The times typed for event 1, heat 2 are not saved. Save them now?");
    for (const auto &[what, action] : actions) {
        for (const int answer : { int(Prompter::Yes), int(Prompter::No), int(Prompter::Cancel) }) {
            SCOPED_TRACE(std::string(what) + " " + std::to_string(answer));
            window->openMeetDatabase(path);
            tab->setOutputs(recordingOutputs());
            choose(timedFinal);
            arrow("down")->click();
            ASSERT_TRUE(type(0, 3, QStringLiteral("1:00.00")));
            prompter.messages.clear();
            prompter.answers.clear();
            calls.clear();
            prompter.answers.push_back(answer);

            const bool wentOn = action();

            int asked = 0;
            for (const ScriptedPrompter::Shown &shown : prompter.messages)
                asked += shown.text == question ? 1 : 0;
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(wentOn, answer != Prompter::Cancel);
            EXPECT_EQ(
                stored(QStringLiteral("SELECT COUNT(*) FROM Results WHERE Result = 100")).toInt(),
                answer == Prompter::Yes ? 1 : 0);
            // Saved without printing: placed and scored, no copies asked.
            EXPECT_EQ(calls,
                answer == Prompter::Yes
                    ? QStringList { QStringLiteral("score %1 1").arg(timedFinal) }
                    : QStringList());
            if (answer == Prompter::Cancel) {
                EXPECT_TRUE(tab->eventListsLocked());
                EXPECT_FLOAT_EQ(window->getTime(1), 100.0f);
            }
            control<QPushButton>("Resetit")->click();
            stored(QStringLiteral("UPDATE Results SET Result = 0"));
        }
    }
}

// Nor when the tab shows another round: a View option clicked (or the one shown clicked again,
// which loads the event anew) and the swim-off mark switched ask about the times the grid holds
// as opening another meet does. Yes saves them into the round they were typed in and No drops
// them, and the round chosen is shown; Cancel stays in the round typed, the times still in the
// grid and the lists locked, and a Save times then stores them there. Before, the option loaded
// the other round over them without a word: every lane NT, nothing stored.
TEST_F(ResultsTabTest, AViewOptionAsksAboutTheTimesTheGridHolds)
{
    addRound(withFinals, 4);
    addRound(withFinals, 6);
    const struct
    {
        const char *what;
        const char *from; // the View option the time is typed in
        int raceType; // the round it is typed in
        int row; // its lane's row there
        const char *to; // the View option clicked, or none: the swim-off mark switched
        int shownRaceType; // the round shown after a Yes or a No
    } switches[] = {
        { "Finals, then Prelims/TF", "opFinals", 3, 3, "opPrelims", 2 },
        { "Prelims/TF, then Finals", "opPrelims", 2, 0, "opFinals", 3 },
        { "Finals, then Semifinals", "opFinals", 3, 4, "opSemis", 6 },
        { "Finals, then Finals again", "opFinals", 3, 3, "opFinals", 3 },
        { "Semifinals, then the swim-off", "opSemis", 6, 0, nullptr, 4 },
    };
    const QString question
        = QStringLiteral("The times typed for event 2, heat 1 are not saved. Save them now?");
    QAction *swimoff = control<QAction>("mnuSwimoff");
    for (const auto &s : switches) {
        for (const int answer : { int(Prompter::Yes), int(Prompter::No), int(Prompter::Cancel) }) {
            SCOPED_TRACE(std::string(s.what) + ", answered " + std::to_string(answer));
            control<QRadioButton>(s.from)->click();
            choose(withFinals);
            ASSERT_EQ(window->getHeat(), 1);
            ASSERT_GT(window->getResultKey(s.row + 1), 0);
            ASSERT_TRUE(type(s.row, 3, QStringLiteral("28.50")));
            ASSERT_TRUE(tab->eventListsLocked());
            prompter.messages.clear();
            prompter.answers.clear();
            prompter.answers.push_back(answer);

            if (s.to)
                control<QRadioButton>(s.to)->click();
            else
                swimoff->trigger();

            int asked = 0;
            for (const ScriptedPrompter::Shown &shown : prompter.messages)
                asked += shown.text == question ? 1 : 0;
            EXPECT_EQ(asked, 1);
            const QString storedAt = QStringLiteral(
                "SELECT COUNT(*) FROM Results WHERE Result = 28.5 AND raceType = ?");
            EXPECT_EQ(stored(storedAt, { s.raceType }).toInt(), answer == Prompter::Yes ? 1 : 0);
            EXPECT_EQ(
                stored(QStringLiteral("SELECT COUNT(*) FROM Results WHERE Result = 28.5")).toInt(),
                answer == Prompter::Yes ? 1 : 0);
            const bool stayed = answer == Prompter::Cancel;
            EXPECT_EQ(tab->eventListsLocked(), stayed);
            const int shown = stayed ? s.raceType : s.shownRaceType;
            EXPECT_EQ(swimoff->isChecked(), shown == 4);
            if (shown != 4) {
                const char *option = shown == 3 ? "opFinals" : shown == 6 ? "opSemis" : "opPrelims";
                EXPECT_TRUE(control<QRadioButton>(option)->isChecked()) << option;
            }
            if (stayed) {
                EXPECT_EQ(grid()->index(s.row, 3).data().toString(), QStringLiteral("28.50"));
                control<QPushButton>("SaveTimes")->click();
                EXPECT_EQ(stored(storedAt, { s.raceType }).toInt(), 1);
            }

            control<QPushButton>("Resetit")->click();
            if (swimoff->isChecked())
                swimoff->trigger();
            stored(QStringLiteral("UPDATE Results SET Result = 0"));
        }
    }
}

// "Save times..." in every view, as the operator reaches it: from the Finals view of the event
// with finals, a view is chosen, then the event. An event without finals shows its first swims
// whichever view was chosen; a view in which the event swam nothing saves, places and prints
// nothing, and says so. Placed and scored before, the meet keeps every time, place and point,
// printed or not. The timed final's Finals view took all its points and printed an empty
// "Final Results" page.
TEST_F(ResultsTabTest, SaveTimesInEveryViewKeepsPointsAndPrintsOnlyWhatWasSwum)
{
    auto recorder = std::make_unique<RecordingPrinter>();
    RecordingPrinter *printed = recorder.get();
    std::vector<std::unique_ptr<PrinterSurface>> printers;
    printers.push_back(std::move(recorder));
    Printers::install(std::move(printers), 0);
    const auto forgetPrinters = qScopeGuard([] { Printers::reset(); });
    window->workspace().context()->scoring.putIndividualScores(
        { 20, 17, 16, 15, 14, 13, 12, 11 }, 1);
    tab->setOutputs(scoringOutputs());

    // Every swim of the meet timed, saved and scored in its own view.
    choose(timedFinal);
    for (int heat = 1; heat <= 3; ++heat) {
        for (int lane = 1; lane <= 4; ++lane)
            ASSERT_TRUE(type(lane - 1, 3, QStringLiteral("%1.00").arg(30 + 4 * heat + lane)));
        arrow("down")->click();
    }
    control<QPushButton>("SaveTimes")->click();
    choose(withFinals);
    ASSERT_TRUE(type(0, 3, QStringLiteral("29.00")));
    ASSERT_TRUE(type(1, 3, QStringLiteral("29.50")));
    control<QPushButton>("SaveTimes")->click();
    control<QRadioButton>("opFinals")->click();
    ASSERT_TRUE(type(3, 3, QStringLiteral("28.50")));
    ASSERT_TRUE(type(4, 3, QStringLiteral("28.00")));
    control<QPushButton>("SaveTimes")->click();
    const QStringList before = meetRows();
    ASSERT_EQ(
        stored(QStringLiteral("SELECT SUM(Points) FROM Entry WHERE EventKey = ?"), { timedFinal })
            .toDouble(),
        118.0);
    ASSERT_EQ(
        stored(QStringLiteral("SELECT SUM(Points) FROM Entry WHERE EventKey = ?"), { withFinals })
            .toDouble(),
        37.0);

    const struct
    {
        bool finalsEvent;
        const char *chosen; // the View option clicked, or "swim-off"
        const char *shown; // the View option shown after the event is chosen; "" in swim-off
        const char *swimmer; // a swimmer the printout lists; none: the view holds no swims
    } cases[] = {
        { false, "opPrelims", "opPrelims", "E1H3L4" },
        { false, "opFinals", "opPrelims", "E1H3L4" },
        { false, "opSemis", "opPrelims", "E1H3L4" },
        { false, "swim-off", "", nullptr },
        { true, "opPrelims", "opPrelims", "E2H1L2" },
        { true, "opFinals", "opFinals", "E2H1L2" },
        { true, "opSemis", "opSemis", nullptr },
        { true, "swim-off", "", nullptr },
    };
    for (const auto &c : cases) {
        for (const bool print : { false, true }) {
            const int key = c.finalsEvent ? withFinals : timedFinal;
            SCOPED_TRACE(
                QStringLiteral("event %1, %2, %3")
                    .arg(key)
                    .arg(QLatin1String(c.chosen), QLatin1String(print ? "Print" : "No printing"))
                    .toStdString());
            choose(withFinals);
            control<QRadioButton>("opFinals")->click();
            const bool swimoff = QLatin1String(c.chosen) == QLatin1String("swim-off");
            if (swimoff)
                control<QAction>("mnuSwimoff")->trigger();
            else
                control<QRadioButton>(c.chosen)->click();
            choose(key);
            if (!swimoff) {
                EXPECT_TRUE(control<QRadioButton>(c.shown)->isChecked());
                EXPECT_EQ(control<QRadioButton>("opFinals")->isVisibleTo(tab), c.finalsEvent);
                EXPECT_EQ(control<QRadioButton>("opSemis")->isVisibleTo(tab), c.finalsEvent);
            }
            printed->clear();
            prompter.messages.clear();
            calls.clear();
            cancelCopies = !print;
            control<QPushButton>("SaveTimes")->click();

            EXPECT_EQ(meetRows(), before);
            QStringList said;
            for (const ScriptedPrompter::Shown &shown : prompter.messages)
                said << shown.text;
            if (c.swimmer) {
                EXPECT_EQ(said, QStringList());
                EXPECT_EQ(calls, QStringList { QStringLiteral("copies") });
                ASSERT_EQ(printed->documents().size(), print ? 1u : 0u);
                if (print) {
                    const QString pages
                        = printed->documents().front().pages.front().strings().join(' ');
                    EXPECT_TRUE(pages.contains(QLatin1String(c.swimmer))) << pages.toStdString();
                }
            } else {
                const char *view = swimoff ? "Swim-off" : "Semifinals";
                EXPECT_EQ(said,
                    QStringList { QStringLiteral("Event %1 has no swims in the %2 view: nothing "
                                                 "was saved, placed or printed.")
                                      .arg(key)
                                      .arg(QLatin1String(view)) });
                EXPECT_EQ(calls, QStringList()) << "no copies asked";
                EXPECT_TRUE(printed->documents().empty());
                EXPECT_FALSE(printed->openDocument().pages.size() > 0);
            }
            EXPECT_FALSE(tab->eventListsLocked());
            if (swimoff)
                control<QAction>("mnuSwimoff")->trigger();
        }
    }
}

// A final with fewer finalists than a heat swims in its fastest heat, the last: the Finals view
// opens there, not on the empty heat before it. A time typed on a lane without a swimmer, in
// that heat or in the empty one, is not taken and is said; the finalists' times are saved.
TEST_F(ResultsTabTest, AFinalOpensOnItsHeatWithSwimmersAndAnEmptyLaneTakesNoTime)
{
    stored(QStringLiteral("UPDATE Seeding SET Heat = 2 WHERE ResultKey IN (SELECT ResultKey "
                          "FROM Results WHERE raceType = 3)"));
    choose(withFinals);
    control<QRadioButton>("opFinals")->click();
    EXPECT_EQ(window->getHeat(), 2);
    EXPECT_EQ(heatLabel(), QStringLiteral("Heat  2 Last Heat"));
    EXPECT_EQ(grid()->index(3, 1).data().toString(), QStringLiteral("Kim E2H1L1"));

    const struct
    {
        const char *where;
        int heat;
        int row;
        int column;
    } lanes[] = {
        { "lane 1 of the finalists' heat", 2, 0, 3 },
        { "lane 6 of the finalists' heat, backup", 2, 5, 6 },
        { "lane 4 of the empty heat", 1, 3, 3 },
    };
    for (const auto &l : lanes) {
        SCOPED_TRACE(l.where);
        if (window->getHeat() != l.heat)
            arrow("down")->click();
        ASSERT_EQ(window->getHeat(), l.heat);
        prompter.status2.clear();
        const int beeps = prompter.beeps;
        EXPECT_FALSE(type(l.row, l.column, QStringLiteral("27.00")));
        EXPECT_EQ(prompter.status2,
            QStringLiteral("Lane %1 of heat %2 has no swimmer: the time was not taken")
                .arg(l.row + 1)
                .arg(l.heat));
        EXPECT_EQ(prompter.beeps, beeps + 1);
        EXPECT_EQ(grid()->index(l.row, l.column).data().toString(),
            l.column == 6 ? QStringLiteral("NT") : QString());
        EXPECT_FALSE(tab->eventListsLocked());
    }

    arrow("down")->click();
    ASSERT_EQ(window->getHeat(), 2);
    ASSERT_TRUE(type(3, 3, QStringLiteral("28.50")));
    ASSERT_TRUE(type(4, 3, QStringLiteral("28.00")));
    prompter.messages.clear();
    control<QPushButton>("SaveTimes")->click();
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().text.toStdString();
    EXPECT_EQ(stored(QStringLiteral("SELECT group_concat(Result, ' ') FROM (SELECT Result FROM "
                                    "Results WHERE raceType = 3 ORDER BY ResultKey)"))
                  .toString(),
        QStringLiteral("28.5 28.0"));
}

// Why a time typed on a lane was not taken stays on the status bar while its heat is shown, and
// goes when the tab shows another heat, view or event (it stayed there, naming a heat no
// longer on screen). A message said after it is not the grid's to take away.
TEST_F(ResultsTabTest, ALaneRefusalLeavesTheStatusBarWithItsHeat)
{
    auto *bar = window->findChild<QLabel *>(QStringLiteral("status"));
    ASSERT_NE(bar, nullptr);
    const struct
    {
        const char *change;
        int event;
        std::function<void()> act;
    } changes[] = {
        { "the next heat", timedFinal, [&] { arrow("down")->click(); } },
        { "the heat before", timedFinal, [&] { arrow("up")->click(); } },
        { "the Finals view", withFinals, [&] { control<QRadioButton>("opFinals")->click(); } },
        { "another event", withFinals, [&] { choose(timedFinal); } },
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.change);
        choose(c.event);
        control<QRadioButton>("opPrelims")->click();
        const int heat = window->getHeat();
        EXPECT_FALSE(type(5, 3, QStringLiteral("27.00")));
        const QString said = QStringLiteral("Lane 6 of heat %1 has no swimmer: the time was not "
                                            "taken")
                                 .arg(heat);
        ASSERT_EQ(bar->text(), said);
        c.act();
        EXPECT_TRUE(bar->text().isEmpty()) << bar->text().toStdString();
    }

    choose(timedFinal);
    EXPECT_FALSE(type(5, 3, QStringLiteral("27.00")));
    prompter.status(QStringLiteral("Zip backup saved as /m/a.zip"), 2);
    arrow("down")->click();
    EXPECT_EQ(bar->text(), QStringLiteral("Zip backup saved as /m/a.zip"));
}

// The swim-off printout on a disk that fills up says why it was not written: the system's
// reason, whether the disk was full from the start or filled up part way through the file.
// Before, a file cut short at the disk's end was "Unknown error". Nothing is left behind, and
// with room again the printout is saved.
TEST_F(ResultsTabTest, ASwimOffPrintoutOnAFullDiskNamesTheCause)
{
    FullDisk disk;
    ASSERT_TRUE(disk.isValid());
    if (!disk.isOwnFileSystem())
        GTEST_SKIP() << "a disk of its own needs a tmpfs mounted by root; a file size limit "
                        "would refuse the meet database's writes as well";
    // The printouts go to the full disk; the meet stays where it is.
    ASSERT_TRUE(QFile::link(disk.path(), dir.filePath(QStringLiteral("printouts"))));
    std::vector<std::unique_ptr<PrinterSurface>> printers;
    printers.push_back(std::make_unique<PdfPrinter>(&prompter));
    Printers::install(std::move(printers), 0);
    const auto forgetPrinters = qScopeGuard([] { Printers::reset(); });
    addRound(timedFinal, 4);
    tab->setOutputs(scoringOutputs());
    cancelCopies = false;
    control<QAction>("mnuSwimoff")->trigger();
    choose(timedFinal);
    ASSERT_TRUE(type(0, 3, QStringLiteral("30.10")));
    ASSERT_TRUE(type(1, 3, QStringLiteral("30.20")));
    auto files = [&] { return QDir(disk.path()).entryList(QDir::Files | QDir::Hidden); };

    // The printout's size, with room for it.
    control<QPushButton>("SaveTimes")->click();
    ASSERT_EQ(files().size(), 1);
    const qint64 size = QFileInfo(disk.filePath(files().front())).size();
    ASSERT_GT(size, 0);
    ASSERT_TRUE(QFile::remove(disk.filePath(files().front())));

    // Every room the file does not fit in, page by page.
    for (qint64 room = 0; room < size; room += 4096) {
        SCOPED_TRACE(room);
        prompter.messages.clear();
        prompter.status1.clear();
        disk.fill(room);
        control<QPushButton>("SaveTimes")->click();
        disk.release();
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages.front().text,
            QStringLiteral("The printout could not be written: No space left on device."));
        EXPECT_EQ(files(), QStringList());
        EXPECT_FALSE(prompter.status1.contains(QLatin1String("saved as")));
    }

    prompter.messages.clear();
    control<QPushButton>("SaveTimes")->click();
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(files().size(), 1);
}

// A swim-off printed stores its own places; its times corrected and saved again with the
// printing cancelled, the stored places follow the times as they are now, as every list
// shows them.
TEST_F(ResultsTabTest, ASwimOffSavedWithoutPrintingKeepsItsPlacesCurrent)
{
    std::vector<std::unique_ptr<PrinterSurface>> printers;
    printers.push_back(std::make_unique<RecordingPrinter>());
    Printers::install(std::move(printers), 0);
    const auto forgetPrinters = qScopeGuard([] { Printers::reset(); });
    addRound(timedFinal, 4);
    tab->setOutputs(scoringOutputs());
    control<QAction>("mnuSwimoff")->trigger();
    choose(timedFinal);
    const auto places = [&] {
        QList<int> out;
        auto db = Database::open(path);
        Statement &q = db->prepare(QStringLiteral(
            "SELECT Results.Place FROM Results INNER JOIN Entry ON Entry.Entrykey = "
            "Results.Entrykey INNER JOIN Seeding ON Seeding.ResultKey = Results.ResultKey WHERE "
            "Entry.EventKey = ? AND Results.raceType = 4 ORDER BY Seeding.Lane"));
        q.bindAll({ timedFinal });
        while (q.step())
            out << q.intValue(0);
        q.reset();
        return out;
    };
    const struct
    {
        const char *lane1;
        const char *lane2;
        bool print;
        QList<int> places; // lane 1, lane 2
    } saves[] = {
        { "30.10", "30.20", true, { 1, 2 } },
        { "30.30", "30.20", false, { 2, 1 } },
        { "DQ", "30.20", false, { 0, 1 } },
    };
    for (const auto &s : saves) {
        SCOPED_TRACE(std::string(s.lane1) + " " + s.lane2 + (s.print ? ", printed" : ""));
        ASSERT_TRUE(type(0, 3, QLatin1String(s.lane1)));
        ASSERT_TRUE(type(1, 3, QLatin1String(s.lane2)));
        cancelCopies = !s.print;
        control<QPushButton>("SaveTimes")->click();
        EXPECT_EQ(places(), s.places);
        choose(timedFinal);
    }
}
