// Times typed on the Swimmers tab into an event that has been placed: the stored places and
// points, and every list that shows them, follow the times as they are now.

#include "mainwindow/ui/Rivo6.h"

#include "entries/RESULTS.h"
#include "foundation/SetupData.h"
#include "mainwindow/MeetContext.h"
#include "mainwindow/WindowTestSupport.h"
#include "meet/Events.h"
#include "platform/db/Database.h"
#include "platform/paths/AppPaths.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "print/clsPrinters.h"
#include "printouts/ResultsByTeam.h"
#include "printouts/WebExport.h"
#include "scoring/Scoring.h"
#include "seeding/Seeding.h"
#include "support/MeetFixture.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

constexpr int SeedColumn = 3;
constexpr int ResultColumn = 4;
constexpr int FinalColumn = 5;

// A list as one text, so a failure prints it readably.
std::string text(const QStringList &list)
{
    return list.join(QStringLiteral(" | ")).toStdString();
}

// Girls of two clubs, opened in the main window:
// - event 1, a timed final: Ann 29.00, Bea 30.00, Cat 31.00, Dee 32.00 of ABC and Eve of XYZ
//   without a time, seeded as they swam (Eve without a seed);
// - event 2, prelims and one final heat of four: the same four of ABC, the final swum in the
//   order of the prelims;
// - event 3, a timed final swum and never placed.
// Places score 20, 17, 16, 15, 14.
class SwimmersTabPlacing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        forgetMeetToReopen();
        auto recorder = std::make_unique<RecordingPrinter>();
        paper = recorder.get();
        std::vector<std::unique_ptr<PrinterSurface>> printers;
        printers.push_back(std::move(recorder));
        Printers::install(std::move(printers), 0);

        path = dir.filePath(QStringLiteral("swimmers.sqlite"));
        {
            auto db = MeetFixture::createMeet(path, 1);
            build(*db);
        }
        window = std::make_unique<Rivo6>(prompter, forms);
        window->openMeetDatabase(path);
        ASSERT_NE(meet(), nullptr);
        SetupData setup;
        setup.setLanes(6);
        setup.setFinalheats(1);
        setup.putScoreLevel(QStringLiteral("Single"));
        meet()->scoring.putIndividualScores({ 20, 17, 16, 15, 14 }, 1);
    }
    void TearDown() override
    {
        window.reset();
        Printers::reset();
        AppPaths::setCurrentFolder({});
    }

    int exec(Database &db, const QString &sql, const QVariantList &values = {})
    {
        db.exec(sql, values);
        return int(db.lastInsertRowId());
    }

    void build(Database &db)
    {
        Seeding seeding;
        seeding.setDB(db);
        const int abc = exec(
            db, QStringLiteral("INSERT INTO Teams (TeamCode, TeamName) VALUES ('ABC', 'Aces')"));
        const int xyz = exec(
            db, QStringLiteral("INSERT INTO Teams (TeamCode, TeamName) VALUES ('XYZ', 'Zebras')"));
        auto swimmer = [&](const char *first, const char *last, int club) {
            return exec(db,
                QStringLiteral("INSERT INTO Swimmer (Frname, Lname, Sex, AgeClass, TeamKey, "
                               "Attached) VALUES (?, ?, 'F', 12, ?, -1)"),
                { QLatin1String(first), QLatin1String(last), club });
        };
        auto event = [&](const char *number, bool finals) {
            return exec(db,
                QStringLiteral("INSERT INTO Events (EventNumber, Sex, Minage, Maxage, Distance, "
                               "strokeKey, SeedCourseKey, Final, Scoring, HeatsAtNight) "
                               "VALUES (?, 'F', 11, 12, 50, 1, 1, ?, -1, ?)"),
                { QLatin1String(number), finals ? -1 : 0, finals ? 1 : 0 });
        };
        auto swim = [&](int entry, int raceType, float result, int heat, int lane) {
            const int key = exec(db,
                QStringLiteral("INSERT INTO Results (Entrykey, Result, Backup, Scratch, DQ, "
                               "CourseKey, raceType) VALUES (?, ?, 0, 0, 0, 1, ?)"),
                { entry, result, raceType });
            seeding.addSeed(key, heat, lane);
            return key;
        };
        auto entry = [&](int swimmerKey, int eventKey, float seed) {
            return exec(db,
                QStringLiteral("INSERT INTO Entry (SwimmerKey, EventKey, SeedTime, SeedCourse, "
                               "Points) VALUES (?, ?, ?, 1, 0)"),
                { swimmerKey, eventKey, seed });
        };
        const struct
        {
            const char *first;
            const char *last;
            int club;
            float time;
        } girls[] = { { "Ann", "Abel", abc, 29 }, { "Bea", "Bell", abc, 30 },
            { "Cat", "Cole", abc, 31 }, { "Dee", "Dunn", abc, 32 }, { "Eve", "Egan", xyz, 10000 } };
        timed = event("1", false);
        finals = event("2", true);
        never = event("3", false);
        int lane = 0;
        for (const auto &g : girls) {
            ++lane;
            const int key = swimmer(g.first, g.last, g.club);
            swim(entry(key, timed, g.time), 1, g.time, 1, lane);
            if (g.club != abc)
                continue;
            const int withFinal = entry(key, finals, g.time);
            swim(withFinal, 2, g.time, 1, lane);
            swim(withFinal, 3, g.time - 1, 1, lane);
            swim(entry(key, never, g.time), 1, g.time, 1, lane);
        }
    }

    MeetContext *meet() { return window->workspace().context(); }
    Database &db() { return meet()->database(); }

    template<typename T>
    T *control(const char *name)
    {
        T *widget = window->findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void click(const char *list, const QString &text)
    {
        auto *lw = control<QListWidget>(list);
        for (int row = 0; row < lw->count(); ++row) {
            if (lw->item(row)->text().contains(text)) {
                lw->setCurrentRow(row);
                emit lw->itemClicked(lw->item(row));
                return;
            }
        }
        ADD_FAILURE() << list << " holds no " << text.toStdString();
    }

    // Types `text` in the column of the swimmer's row of the event (its number is its key in
    // this meet), as the meet director does with editing on; then leaves the row (the grid is
    // refilled), which writes it.
    void type(const char *club, const char *last, int eventKey, int column, const char *text)
    {
        click("lsTeams", QLatin1String(club));
        click("lsTeamkids", QLatin1String(last));
        const int view = column == FinalColumn ? 2 : column == ResultColumn ? 1 : 0;
        control<QRadioButton>(QStringLiteral("opTimes(%1)").arg(view).toLatin1().constData())
            ->click();
        auto *edit = control<QPushButton>("Edit");
        if (edit->text() == QStringLiteral("Edit"))
            edit->click();
        QAbstractItemModel *grid = control<QTableView>("evtGrid")->model();
        const QString number = QString::number(eventKey);
        int row = 0;
        while (row < grid->rowCount() && grid->index(row, 0).data().toString() != number)
            ++row;
        ASSERT_LT(row, grid->rowCount()) << last << " in event " << eventKey;
        ASSERT_TRUE(grid->setData(grid->index(row, column), QLatin1String(text), Qt::EditRole));
        control<QRadioButton>("opTimes(0)")->click();
    }

    // "<first name> <place> <points>" of each swim of the round, by name; the points are the
    // entry's.
    QStringList stored(int eventKey, int raceType)
    {
        QStringList out;
        Statement &q = db().prepare(QStringLiteral(
            "SELECT Swimmer.Frname, Results.Place, Entry.Points FROM Results "
            "INNER JOIN Entry ON Entry.Entrykey = Results.Entrykey "
            "INNER JOIN Swimmer ON Swimmer.SwimmerKey = Entry.SwimmerKey "
            "WHERE Entry.EventKey = ? AND Results.raceType = ? ORDER BY Swimmer.Frname"));
        q.bindAll({ eventKey, raceType });
        while (q.step())
            out << QStringLiteral("%1 %2 %3")
                       .arg(q.textValue(0))
                       .arg(q.intValue(1))
                       .arg(q.doubleValue(2));
        q.reset();
        return out;
    }

    // "<place> <name>" of each text line that names a girl: the last number before the name,
    // or "-" for none.
    static QStringList placesIn(const QStringList &lines)
    {
        static const QRegularExpression place(QStringLiteral("(?:^|\\s)(\\d+)\\.?(?=\\s)"));
        static const QStringList names { "Ann Abel", "Bea Bell", "Cat Cole", "Dee Dunn",
            "Eve Egan" };
        QStringList out;
        for (const QString &line : lines) {
            for (const QString &name : names) {
                if (!line.contains(name))
                    continue;
                QString found = QStringLiteral("-");
                for (const QRegularExpressionMatch &m :
                    place.globalMatch(line.left(line.indexOf(name)) + u' '))
                    found = m.captured(1);
                out << found + u' ' + name + (line.contains(QStringLiteral("DQ")) ? " DQ" : "");
            }
        }
        return out;
    }

    // The printed results list, a text line per printed line.
    QStringList resultsList(int eventKey)
    {
        paper->clear();
        clsPrinters printer;
        meet()->results.printResults(printer, { eventKey }, {}, {}, 1, false);
        return printedLines();
    }

    // Print > Programs and results, "Final results" of the session's events, as the meet
    // director prints them from the menu: the printed lines.
    QStringList finalResultsFromTheMenu()
    {
        paper->clear();
        bool printed = false;
        QTimer::singleShot(0, window.get(), [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            auto *sessions = dialog->findChild<QListWidget *>(QStringLiteral("lsSessions"));
            if (sessions && sessions->count() > 0) {
                sessions->setCurrentRow(0);
                emit sessions->itemClicked(sessions->item(0));
                dialog->findChild<QCheckBox *>(QStringLiteral("printAll"))->click();
                dialog->findChild<QRadioButton *>(QStringLiteral("opFinalResults"))->click();
                dialog->findChild<QPushButton *>(QStringLiteral("Printit"))->click();
                printed = true;
            }
            dialog->findChild<QPushButton *>(QStringLiteral("Cancel"))->click();
        });
        window->findChild<QAction *>(QStringLiteral("mnuPrintheat"))->trigger();
        EXPECT_TRUE(printed) << "the printout was not reached";
        return printedLines();
    }

    QStringList printedLines()
    {
        QStringList out;
        for (const RecordingPrinter::Page &page : paper->allPages()) {
            QString line;
            double y = -1;
            for (const RecordingPrinter::Text &t : page.texts) {
                if (t.y != y && !line.isEmpty()) {
                    out << line;
                    line.clear();
                }
                y = t.y;
                line += u' ' + t.text;
            }
            out << line;
        }
        return out;
    }

    // Results by team of both clubs: "<name> <first-round text> <place>" of each line of the
    // event ("-" where no place is printed).
    QStringList resultsByTeam(int eventKey)
    {
        paper->clear();
        clsPrinters printer;
        ResultsByTeam::print(db(), printer, { QStringLiteral("ABC"), QStringLiteral("XYZ") });
        const QString heading = QStringLiteral(" %1. ").arg(eventKey);
        QStringList out;
        for (const RecordingPrinter::Page &page : paper->allPages()) {
            const RecordingPrinter::Text *firstRound = page.find(QStringLiteral("Prelim/TF"));
            const RecordingPrinter::Text *place = page.find(QStringLiteral("Place"));
            if (!firstRound || !place)
                continue;
            QString name;
            QString line;
            double y = -1;
            const auto end = [&] {
                if (!line.isEmpty())
                    out << line + (line.count(u' ') == 2 ? QStringLiteral(" -") : QString());
                line.clear();
            };
            for (const RecordingPrinter::Text &t : page.texts) {
                if (t.y != y)
                    end();
                y = t.y;
                if (t.text.endsWith(QStringLiteral(" 12"))) {
                    name = t.text.chopped(3);
                } else if (t.text.startsWith(heading)) {
                    line = name;
                } else if (!line.isEmpty() && &t != firstRound && &t != place
                    && (t.x == firstRound->x || t.x == place->x)) {
                    line += u' ' + t.text.trimmed();
                }
            }
            end();
        }
        return out;
    }

    QTemporaryDir dir;
    QString path;
    ScriptedPrompter prompter;
    ScriptedForms forms;
    RecordingPrinter *paper = nullptr;
    std::unique_ptr<Rivo6> window;
    int timed = 0, finals = 0, never = 0;
};

} // namespace

// Ann placed first, then "DQ" typed for her and 29.50 for Eve, who had no time: Eve wins on
// every list, Ann is listed as disqualified without a number, and the team scores give Eve's
// club the winner's points, as the lists print her.
TEST_F(SwimmersTabPlacing, ADisqualificationAndANewTimeAfterPlacingReachEveryList)
{
    meet()->scoring.doScoring(timed, true); // Save times, its printout cancelled
    ASSERT_EQ(text(stored(timed, 1)),
        text({ "Ann 1 20", "Bea 2 17", "Cat 3 16", "Dee 4 15", "Eve 0 0" }));

    type("ABC", "Abel", timed, ResultColumn, "DQ");
    type("XYZ", "Egan", timed, ResultColumn, "29.50");

    EXPECT_EQ(text(stored(timed, 1)),
        text({ "Ann 0 0", "Bea 2 17", "Cat 3 16", "Dee 4 15", "Eve 1 20" }));
    const QStringList expected { "1 Eve Egan", "2 Bea Bell", "3 Cat Cole", "4 Dee Dunn",
        "- Ann Abel DQ" };
    {
        SCOPED_TRACE("results list");
        const QStringList lines = resultsList(timed);
        EXPECT_EQ(text(placesIn(lines)), text(expected)) << lines.join('\n').toStdString();
    }
    {
        SCOPED_TRACE("press results");
        Events &events = meet()->events;
        events.setEventKey(timed);
        events.getEventString(0);
        const QString name = events.getEventName() + QStringLiteral(": ");
        const QStringList file = meet()->results.pressResultLines({ timed }, {}, {});
        ASSERT_EQ(file.size(), 5);
        EXPECT_EQ(file.at(3).toStdString(), "Team Scores:  1. ABC, 48; 2. XYZ, 20;");
        EXPECT_EQ(file.at(4).toStdString(),
            (name
                + QStringLiteral(" 1. Eve Egan, XYZ, 29.50;  2. Bea Bell, ABC, 30.00; "
                                 " 3. Cat Cole, ABC, 31.00;  4. Dee Dunn, ABC, 32.00; "
                                 "Ann Abel, ABC, DQ; "))
                .toStdString());
    }
    {
        SCOPED_TRACE("web page");
        WebExport web;
        web.setDB(db());
        const QStringList page
            = QString::fromUtf8(web.resultPage(timed)).split(QStringLiteral("\r\n"));
        EXPECT_EQ(text(placesIn(page)), text(expected)) << page.join('\n').toStdString();
    }
    {
        SCOPED_TRACE("results by team");
        EXPECT_EQ(text(resultsByTeam(timed)),
            text({ "Ann Abel DQ -", "Bea Bell 30.00 2", "Cat Cole 31.00 3", "Dee Dunn 32.00 4",
                "Eve Egan 29.50 1" }));
    }
    {
        SCOPED_TRACE("team scores");
        QStringList teams;
        for (const ScoreKid &kid : meet()->scoring.TeamScore(0, 100, finals))
            teams << QStringLiteral("%1 %2").arg(kid.team()).arg(kid.sum());
        EXPECT_EQ(text(teams), text({ "ABC 48", "XYZ 20" }));
    }
}

// Each write on the Swimmers tab leaves the rounds that were placed as the placing gives them
// for the times as they are now, at the meet's type of places, and leaves a round never placed
// without places or points (the lists work its places out).
TEST_F(SwimmersTabPlacing, AWriteIntoAPlacedRoundPlacesItAgain)
{
    const struct
    {
        const char *name;
        std::function<void()> before;
        const char *last;
        int *event;
        int column;
        const char *typed;
        int raceType; // the round typed into
        QStringList stored; // its swims after the write
        int otherRaceType; // the event's other round, 0 for none
        QStringList other;
    } cases[] = {
        { "a prelim typed DQ: the prelims placed again, the final's points kept",
            [&] {
                meet()->scoring.doScoring(finals, false);
                meet()->scoring.doScoring(finals, true);
            },
            "Bell", &finals, ResultColumn, "DQ", 2,
            { "Ann 1 20", "Bea 0 17", "Cat 2 16", "Dee 3 15" }, 3,
            { "Ann 1 20", "Bea 2 17", "Cat 3 16", "Dee 4 15" } },
        { "a final typed faster than the others: the prelims keep their places", [] {}, "Dunn",
            &finals, FinalColumn, "27.50", 3, { "Ann 2 17", "Bea 3 16", "Cat 4 15", "Dee 1 20" }, 2,
            { "Ann 1 17", "Bea 0 16", "Cat 2 15", "Dee 3 20" } },
        { "a round never placed stays so", [] {}, "Dunn", &never, ResultColumn, "28.00", 1,
            { "Ann 0 0", "Bea 0 0", "Cat 0 0", "Dee 0 0" }, 0, {} },
        { "two levels: a seed time moves a swim to the slow group",
            [&] {
                SetupData().putScoreLevel(QStringLiteral("TwoLevel"));
                db().exec(QStringLiteral("UPDATE Events SET SlowCut = 30.5 WHERE EventKey = ?"),
                    { timed });
                meet()->scoring.doScoring(timed, true);
                // Fast: Ann 1, Bea 2; slow: Cat 1, Dee 2.
                EXPECT_EQ(text(stored(timed, 1)),
                    text({ "Ann 1 20", "Bea 2 17", "Cat 1 20", "Dee 2 17", "Eve 0 0" }));
            },
            "Bell", &timed, SeedColumn, "31.00", 1,
            { "Ann 1 20", "Bea 1 20", "Cat 2 17", "Dee 3 16", "Eve 0 0" }, 0, {} },
        // Two flights place nothing of their own: a round holds the single level's places, as
        // Rescore entire meet stores them and every list shows them, and the points that go
        // with them.
        { "two flights: a faster time moves the stored places and points",
            [&] {
                SetupData().putScoreLevel(QStringLiteral("TwoFlights"));
                meet()->scoring.rescoreEvents({ timed });
                EXPECT_EQ(text(stored(timed, 1)),
                    text({ "Ann 1 20", "Bea 2 17", "Cat 3 16", "Dee 4 15", "Eve 0 0" }));
            },
            "Dunn", &timed, ResultColumn, "28.00", 1,
            { "Ann 2 17", "Bea 3 16", "Cat 4 15", "Dee 1 20", "Eve 0 0" }, 0, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        type("ABC", c.last, *c.event, c.column, c.typed);
        EXPECT_EQ(text(stored(*c.event, c.raceType)), text(c.stored));
        if (c.otherRaceType) {
            EXPECT_EQ(text(stored(*c.event, c.otherRaceType)), text(c.other));
        }
    }

    // The prelim typed "DQ" is listed as disqualified, without a place, in the prelims of each
    // list, as a prelim disqualified by its flag is (the finals show it as her prelim time).
    const QStringList expected { "1 Dee Dunn", "2 Ann Abel", "3 Bea Bell DQ", "4 Cat Cole",
        "1 Ann Abel", "2 Cat Cole", "3 Dee Dunn", "- Bea Bell DQ" };
    EXPECT_EQ(text(placesIn(resultsList(finals))), text(expected));
    WebExport web;
    web.setDB(db());
    EXPECT_EQ(
        text(placesIn(QString::fromUtf8(web.resultPage(finals)).split(QStringLiteral("\r\n")))),
        text(expected));
}

// A time typed on the Swimmers tab and left in its row is written (and its round placed again)
// by Lock, a change of tab, of club or of sex, before a command over the meet reads it (a
// printout from the menu), and before the program ends, as the Results tab settles its unsaved
// times; none is lost.
TEST_F(SwimmersTabPlacing, ATimeLeftInItsRowIsWrittenBeforeTheGridMovesOn)
{
    bool exited = false;
    window->setExitHandler([&exited] { exited = true; });
    QStringList printout;
    const struct
    {
        const char *name;
        std::function<void()> action;
    } cases[] = {
        { "Lock", [&] { control<QPushButton>("Edit")->click(); } },
        { "another tab", [&] { control<QTabWidget>("SSTab1")->setCurrentIndex(0); } },
        { "another club", [&] { click("lsTeams", QStringLiteral("XYZ")); } },
        { "boys", [&] { control<QRadioButton>("opSex(1)")->click(); } },
        { "File > Exit",
            [&] { window->findChild<QAction *>(QStringLiteral("mnuExit"))->trigger(); } },
        // Every command over the meet reads it as typed: the printout lists Ann disqualified.
        { "Final results printed from the menu", [&] { printout = finalResultsFromTheMenu(); } },
    };
    db().exec(
        QStringLiteral("INSERT INTO Sessions (SessionName, RaceTypeKey) VALUES ('Morning', 1)"));
    db().exec(QStringLiteral("INSERT INTO EvSessions (EventKey, SessionKey) VALUES (?, ?)"),
        { timed, int(db().lastInsertRowId()) });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(QStringLiteral("UPDATE Results SET Result = 29, DQ = 0 WHERE ResultKey = (SELECT "
                                 "ResultKey FROM Results JOIN Entry ON Entry.Entrykey = "
                                 "Results.Entrykey JOIN Swimmer ON Swimmer.SwimmerKey = "
                                 "Entry.SwimmerKey WHERE Entry.EventKey = ? AND Swimmer.Frname = "
                                 "'Ann')"),
            { timed });
        meet()->scoring.doScoring(timed, true);
        ASSERT_EQ(text(stored(timed, 1)),
            text({ "Ann 1 20", "Bea 2 17", "Cat 3 16", "Dee 4 15", "Eve 0 0" }));
        control<QTabWidget>("SSTab1")->setCurrentIndex(
            control<QTabWidget>("SSTab1")->indexOf(control<QTableView>("evtGrid")->parentWidget()));
        control<QRadioButton>("opSex(0)")->click();
        click("lsTeams", QStringLiteral("ABC"));
        click("lsTeamkids", QStringLiteral("Abel"));
        control<QRadioButton>("opTimes(1)")->click();
        auto *edit = control<QPushButton>("Edit");
        if (edit->text() == QStringLiteral("Edit"))
            edit->click();
        auto *view = control<QTableView>("evtGrid");
        int row = 0;
        while (row < view->model()->rowCount()
            && view->model()->index(row, 0).data().toString() != QString::number(timed))
            ++row;
        ASSERT_LT(row, view->model()->rowCount());
        const QModelIndex cell = view->model()->index(row, ResultColumn);
        view->setCurrentIndex(cell);
        ASSERT_TRUE(view->model()->setData(cell, QStringLiteral("DQ"), Qt::EditRole));
        EXPECT_EQ(text(stored(timed, 1)),
            text({ "Ann 1 20", "Bea 2 17", "Cat 3 16", "Dee 4 15", "Eve 0 0" }))
            << "written before the grid moved on";
        exited = false;
        c.action();
        EXPECT_EQ(text(stored(timed, 1)),
            text({ "Ann 0 0", "Bea 1 20", "Cat 2 17", "Dee 3 16", "Eve 0 0" }));
        if (QLatin1String(c.name) == QLatin1String("File > Exit")) {
            EXPECT_TRUE(exited);
        }
        if (!printout.isEmpty()) {
            const QStringList places = placesIn(printout);
            EXPECT_TRUE(places.contains(QStringLiteral("1 Bea Bell"))) << text(places);
            EXPECT_TRUE(places.contains(QStringLiteral("- Ann Abel DQ"))) << text(places);
        }
        if (edit->text() == QStringLiteral("Lock"))
            edit->click();
    }
}

// A row the meet cannot take (a full disk, here a write the meet refuses) is said once when Lock
// is pressed with the row current, though leaving the row and writing what is left both try
// it; the time stays typed and is written by the next Lock once the meet takes it.
TEST_F(SwimmersTabPlacing, LockSaysAFailedRowOnce)
{
    meet()->scoring.doScoring(timed, true);
    control<QTabWidget>("SSTab1")->setCurrentIndex(
        control<QTabWidget>("SSTab1")->indexOf(control<QTableView>("evtGrid")->parentWidget()));
    control<QRadioButton>("opSex(0)")->click();
    click("lsTeams", QStringLiteral("ABC"));
    click("lsTeamkids", QStringLiteral("Abel"));
    control<QRadioButton>("opTimes(1)")->click();
    auto *edit = control<QPushButton>("Edit");
    if (edit->text() == QStringLiteral("Edit"))
        edit->click();
    auto *view = control<QTableView>("evtGrid");
    int row = 0;
    while (row < view->model()->rowCount()
        && view->model()->index(row, 0).data().toString() != QString::number(timed))
        ++row;
    ASSERT_LT(row, view->model()->rowCount());
    const QModelIndex cell = view->model()->index(row, ResultColumn);
    view->setCurrentIndex(cell);
    ASSERT_TRUE(view->model()->setData(cell, QStringLiteral("DQ"), Qt::EditRole));

    db().exec(QStringLiteral("CREATE TEMP TRIGGER refuse_results BEFORE UPDATE ON main.Results "
                             "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    prompter.messages.clear();
    edit->click(); // Lock
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(text(stored(timed, 1)),
        text({ "Ann 1 20", "Bea 2 17", "Cat 3 16", "Dee 4 15", "Eve 0 0" }));

    db().exec(QStringLiteral("DROP TRIGGER temp.refuse_results"));
    edit->click(); // Edit
    edit->click(); // Lock
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(
        text(stored(timed, 1)), text({ "Ann 0 0", "Bea 1 20", "Cat 2 17", "Dee 3 16", "Eve 0 0" }));
}

// A command over the meet leaves the Swimmers grid's current cell where the user left it: with
// nothing pending, with a typed row pending (written), and with a cell's editor still open
// (its text written). Make zip backup is the command, its file name not given.
TEST_F(SwimmersTabPlacing, ACommandKeepsTheCurrentCell)
{
    meet()->scoring.doScoring(timed, true);
    control<QTabWidget>("SSTab1")->setCurrentIndex(
        control<QTabWidget>("SSTab1")->indexOf(control<QTableView>("evtGrid")->parentWidget()));
    control<QRadioButton>("opSex(0)")->click();
    click("lsTeams", QStringLiteral("ABC"));
    click("lsTeamkids", QStringLiteral("Abel"));
    control<QRadioButton>("opTimes(1)")->click();
    auto *edit = control<QPushButton>("Edit");
    if (edit->text() == QStringLiteral("Edit"))
        edit->click();
    auto *view = control<QTableView>("evtGrid");
    int row = 0;
    while (row < view->model()->rowCount()
        && view->model()->index(row, 0).data().toString() != QString::number(timed))
        ++row;
    ASSERT_LT(row, view->model()->rowCount());
    const QModelIndex cell = view->model()->index(row, ResultColumn);
    enum class Pending { Nothing, Row, Editor };
    const struct
    {
        const char *name;
        Pending pending;
        const char *typed;
        QStringList stored; // after the command
    } cases[] = {
        { "nothing pending", Pending::Nothing, "",
            { "Ann 1 20", "Bea 2 17", "Cat 3 16", "Dee 4 15", "Eve 0 0" } },
        { "a typed row pending", Pending::Row, "DQ",
            { "Ann 0 0", "Bea 1 20", "Cat 2 17", "Dee 3 16", "Eve 0 0" } },
        { "an editor open", Pending::Editor, "28.00",
            { "Ann 1 20", "Bea 2 17", "Cat 3 16", "Dee 4 15", "Eve 0 0" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        view->setCurrentIndex(cell);
        if (c.pending == Pending::Row) {
            ASSERT_TRUE(view->model()->setData(cell, QLatin1String(c.typed), Qt::EditRole));
        } else if (c.pending == Pending::Editor) {
            view->edit(cell);
            auto *editor = view->viewport()->findChild<QLineEdit *>();
            ASSERT_NE(editor, nullptr) << "no editor opened";
            editor->setText(QLatin1String(c.typed));
        }
        prompter.messages.clear();
        window->findChild<QAction *>(QStringLiteral("mnuMakZip"))->trigger();
        EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().text.toStdString();
        EXPECT_EQ(view->currentIndex(), cell);
        EXPECT_EQ(text(stored(timed, 1)), text(c.stored));
    }
}
