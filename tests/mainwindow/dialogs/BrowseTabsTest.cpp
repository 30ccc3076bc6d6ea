/*
 * Tests of the main window's Events and Swimmers tabs against a small meet that the fixture writes
 * straight into a fresh database before the window opens it. Each test drives the window only
 * through its named widgets: it picks list rows, clicks view buttons and calls setData on the grid
 * model. It then checks list texts, grid cells and flags, and prompter messages. Values the grid
 * writes are read back through a separate connection to the file, so a test sees what was stored
 * rather than what the window shows.
 */
#include "mainwindow/ui/Rivo6.h"

#include "foundation/SetupData.h"
#include "mainwindow/WindowTestSupport.h"
#include "platform/db/Database.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "seeding/Seeding.h"
#include "support/DivingScores.h"
#include "support/MeetFixture.h"
#include "support/UnreadableTimes.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A meet of two clubs' swimmers, one event with finals and one without, seeded in two
// heats, opened in the main window: the Events and Swimmers tabs browse it.
class BrowseTabs : public ::testing::Test
{
protected:
    // The database is built inside a block so that its connection is released before the window
    // opens the same file.
    void SetUp() override
    {
        forgetMeetToReopen();
        path = dir.filePath(QStringLiteral("browse.sqlite"));
        {
            auto db = MeetFixture::createMeet(path, 1);
            build(*db);
        }
        window = std::make_unique<Rivo6>(prompter, forms);
        window->openMeetDatabase(path);
    }
    // The window is destroyed first, then the current folder is cleared so the next test starts
    // without one.
    void TearDown() override
    {
        window.reset();
        AppPaths::setCurrentFolder({});
    }

    // Returns the row id of the last insert, cut to int; the fixture uses it to keep the keys of
    // the teams, swimmers, events and swims it adds.
    int exec(Database &db, const QString &sql, const QVariantList &values)
    {
        db.exec(sql, values);
        return int(db.lastInsertRowId());
    }

    void build(Database &db)
    {
        Seeding seeding;
        seeding.setDB(db);
        club = exec(db, QStringLiteral("INSERT INTO Teams (TeamCode, TeamName) VALUES (?, ?)"),
            { QStringLiteral("CLB"), QStringLiteral("Club Swim Team") });
        exec(db, QStringLiteral("INSERT INTO Teams (TeamCode, TeamName) VALUES (?, ?)"),
            { QStringLiteral("OTH"), QStringLiteral("Other Aquatics") });
        // Every swimmer is named Ann, aged 12 and in the CLB club; the relay flag is what the
        // Swimmers tab's relay view (opSex(2)) filters on.
        auto swimmer = [&](const QString &last, const QString &sex, bool relay) {
            return exec(db,
                QStringLiteral("INSERT INTO Swimmer (Frname, Lname, Sex, AgeClass, TeamKey, "
                               "RelayTeam) VALUES ('Ann', ?, ?, 12, ?, ?)"),
                { last, sex, club, relay });
        };
        ann = swimmer(QStringLiteral("Able"), QStringLiteral("F"), false);
        swimmer(QStringLiteral("Boy"), QStringLiteral("M"), false);
        swimmer(QStringLiteral("Relay A"), QStringLiteral("F"), true);
        // Both events are female, ages 11 to 12, 50 long with strokeKey 1; Final is -1 for the
        // event with finals and 0 otherwise, and this is what enables or disables the finals
        // views.
        auto event = [&](const char *number, bool finals) {
            return exec(db,
                QStringLiteral("INSERT INTO Events (EventNumber, Sex, Minage, Maxage, Distance, "
                               "strokeKey, SeedCourseKey, Final, Scoring) "
                               "VALUES (?, 'F', 11, 12, 50, 1, 1, ?, -1)"),
                { QString::fromLatin1(number), finals ? -1 : 0 });
        };
        plain = event("1", false);
        withFinals = event("2", true);
        const int session = exec(db,
            QStringLiteral("INSERT INTO Sessions (SessionName, RaceTypeKey) VALUES (?, 1)"),
            { QStringLiteral("Morning") });
        for (int e : { plain, withFinals })
            exec(db, QStringLiteral("INSERT INTO EvSessions (EventKey, SessionKey) VALUES (?, ?)"),
                { e, session });
        // Each swim is an Entry row, a prelim Results row (raceType 1, time 101.5) and a seed
        // placing it in the given heat and lane.
        auto entry = [&](int swimmerKey, int eventKey, float seed, int heat, int lane) {
            Swim s;
            s.entry = exec(db,
                QStringLiteral("INSERT INTO Entry (SwimmerKey, EventKey, SeedTime, SeedCourse) "
                               "VALUES (?, ?, ?, 1)"),
                { swimmerKey, eventKey, seed });
            s.result = exec(db,
                QStringLiteral("INSERT INTO Results (Entrykey, Result, Backup, Scratch, DQ, "
                               "CourseKey, raceType) VALUES (?, 101.5, 0, 0, 0, 1, 1)"),
                { s.entry });
            seeding.addSeed(s.result, heat, lane);
            return s;
        };
        // Event 1: Ann in heat 2, two others in heat 1.
        annPlain = entry(ann, plain, 10000, 2, 3);
        // Heat0 and Heat1 (seeds 100 and 101) go into heat 1, lanes 3 and 4. Ann is alone in heat
        // 2, so event 1 spans two heats.
        for (int n = 0; n < 2; ++n)
            entry(swimmer(QStringLiteral("Heat%1").arg(n), QStringLiteral("F"), false), plain,
                100 + n, 1, 3 + n);
        // Event 2 with a finals swim for Ann.
        annFinals = entry(ann, withFinals, 99.5f, 1, 3);
        // A second Results row on Ann's event 2 entry, with raceType 3, is the value the grid's
        // Final column shows (98.25).
        finalSwim = exec(db,
            QStringLiteral("INSERT INTO Results (Entrykey, Result, Backup, Scratch, DQ, "
                           "CourseKey, raceType) VALUES (?, 98.25, 0, 0, 0, 1, 3)"),
            { annFinals.entry });
    }

    // Finds a child by object name and records a failure naming the control if none exists.
    template<typename T>
    T *control(const char *name)
    {
        T *widget = window->findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // setCurrentRow does not emit itemClicked, so the signal is emitted by hand to run the
    // window's click handler.
    void click(const char *list, int row)
    {
        auto *lw = control<QListWidget>(list);
        ASSERT_LT(row, lw->count());
        lw->setCurrentRow(row);
        emit lw->itemClicked(lw->item(row));
    }
    QStringList swimmerLines()
    {
        auto *lw = control<QListWidget>("lsSwimmers");
        QStringList out;
        for (int i = 0; i < lw->count(); ++i)
            out << lw->item(i)->text();
        return out;
    }
    QAbstractItemModel *grid() { return control<QTableView>("evtGrid")->model(); }
    QString cell(int row, int column) { return grid()->index(row, column).data().toString(); }
    // Opens its own connection so the value is the one written to the file.
    float stored(const char *sql, int key)
    {
        auto db = Database::open(path);
        return db->scalar(QString::fromLatin1(sql), { key }).toFloat();
    }

    struct Swim
    {
        int entry = 0;
        int result = 0;
    };

    QTemporaryDir dir;
    QString path;
    ScriptedPrompter prompter;
    ScriptedForms forms;
    std::unique_ptr<Rivo6> window;
    int club = 0, ann = 0, plain = 0, withFinals = 0, finalSwim = 0;
    Swim annPlain, annFinals;
};

} // namespace

// An event without finals disables both finals views and keeps the stored view; the seeding
// view shows the empty line between heats; the event becomes the window's current event.
TEST_F(BrowseTabs, EventsTabViews)
{
    ASSERT_EQ(control<QListWidget>("lsEvents")->count(), 2);
    // Row 1 is event 2, the one with finals.
    click("lsEvents", 1);
    EXPECT_EQ(window->currentEventKey(), withFinals);
    EXPECT_TRUE(control<QRadioButton>("opEventView(3)")->isEnabled());
    // Only Ann is entered in event 2.
    EXPECT_EQ(swimmerLines().size(), 1); // by seed time
    // View 3 is checked while it is still enabled, to show below that disabling it does not move
    // the check.
    control<QRadioButton>("opEventView(3)")->click();

    click("lsEvents", 0);
    EXPECT_EQ(window->currentEventKey(), plain);
    EXPECT_FALSE(control<QRadioButton>("opEventView(3)")->isEnabled());
    EXPECT_FALSE(control<QRadioButton>("opEventView(4)")->isEnabled());
    EXPECT_TRUE(control<QRadioButton>("opEventView(3)")->isChecked());
    EXPECT_TRUE(swimmerLines().isEmpty());

    control<QRadioButton>("opEventView(0)")->click();
    EXPECT_EQ(swimmerLines().size(), 3);
    // View 2 is the seeding view; heat 1's two swims and heat 2's one are separated by an empty
    // line.
    control<QRadioButton>("opEventView(2)")->click();
    const QStringList seeding = swimmerLines();
    EXPECT_TRUE(seeding.contains(QString())) << seeding.join('|').toStdString();
}

// Club, sex or relay, swimmer: the club's name as tooltip; the three views of "Show events
// having"; "NT" for seed 10000; nothing without a club.
TEST_F(BrowseTabs, SwimmersTabLists)
{
    // opSex(1) is clicked before any club is picked.
    control<QRadioButton>("opSex(1)")->click(); // no club chosen: nothing
    EXPECT_EQ(control<QListWidget>("lsTeamkids")->count(), 0);

    control<QRadioButton>("opSex(0)")->click();
    click("lsTeams", 0);
    EXPECT_EQ(control<QListWidget>("lsTeams")->toolTip(), QStringLiteral("Club Swim Team"));
    auto *kids = control<QListWidget>("lsTeamkids");
    ASSERT_GE(kids->count(), 1);
    EXPECT_TRUE(kids->item(0)->text().contains(QStringLiteral("Able")));
    // With opSex(2) only the relay swimmer of the club is listed.
    control<QRadioButton>("opSex(2)")->click();
    ASSERT_EQ(kids->count(), 1);
    EXPECT_TRUE(kids->item(0)->text().contains(QStringLiteral("Relay A")));
    control<QRadioButton>("opSex(0)")->click();
    // Row 0 is Ann Able, so the grid shows her two events.
    click("lsTeamkids", 0);

    EXPECT_EQ(grid()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Final"));
    ASSERT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(cell(0, 0), QStringLiteral("1"));
    EXPECT_EQ(cell(0, 3), QStringLiteral("NT"));
    EXPECT_EQ(cell(0, 4), QString());
    EXPECT_EQ(cell(0, 5), QString());

    // opTimes(1) adds the prelim result, 101.5, to event 1's row.
    control<QRadioButton>("opTimes(1)")->click();
    ASSERT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(cell(0, 4), QStringLiteral("101.5"));
    EXPECT_EQ(cell(0, 5), QString());

    // opTimes(2) keeps only events with a finals swim: event 2, with its result 101.5 and final
    // 98.25.
    control<QRadioButton>("opTimes(2)")->click();
    ASSERT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(cell(0, 0), QStringLiteral("2"));
    EXPECT_EQ(cell(0, 4), QStringLiteral("101.5"));
    EXPECT_EQ(cell(0, 5), QStringLiteral("98.25"));
}

// Edit switches the three time columns between locked white and editable yellow; each
// edited cell is written to its own row when the grid leaves the row; "65.32", and a text that
// is not wholly a time, is refused.
TEST_F(BrowseTabs, SwimmersTabEditing)
{
    click("lsTeams", 0);
    click("lsTeamkids", 0);
    control<QRadioButton>("opTimes(2)")->click();
    auto *edit = control<QPushButton>("Edit");
    ASSERT_EQ(grid()->rowCount(), 1);
    EXPECT_FALSE(grid()->flags(grid()->index(0, 3)) & Qt::ItemIsEditable);
    EXPECT_EQ(grid()->index(0, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    edit->click();
    EXPECT_EQ(edit->text(), QStringLiteral("Lock"));
    // While editing, the seed, result and final columns (3 to 5) are editable and column 2 stays
    // locked.
    EXPECT_TRUE(grid()->flags(grid()->index(0, 5)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid()->flags(grid()->index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_EQ(grid()->index(0, 4).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));

    QStringList refused { QStringLiteral("65.32") };
    for (const char *typed : UnreadableTimes)
        refused << QLatin1String(typed);
    for (const QString &typed : std::as_const(refused)) {
        SCOPED_TRACE(typed.toStdString());
        prompter.messages.clear();
        // A refused text leaves the cell unchanged and raises exactly one "Illegal time" message.
        EXPECT_FALSE(grid()->setData(grid()->index(0, 4), typed, Qt::EditRole));
        EXPECT_EQ(cell(0, 4), QStringLiteral("101.5"));
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Illegal time"));
    }
    EXPECT_TRUE(grid()->setData(grid()->index(0, 3), QStringLiteral("1:05.32"), Qt::EditRole));
    EXPECT_TRUE(grid()->setData(grid()->index(0, 4), QStringLiteral("1:01.00"), Qt::EditRole));
    EXPECT_TRUE(grid()->setData(grid()->index(0, 5), QStringLiteral("NT"), Qt::EditRole));
    // Leaving the row (here: another view refills the grid) writes it.
    control<QRadioButton>("opTimes(0)")->click();
    // Times are stored with the colon dropped, so "1:05.32" reads back as 105.32 and "1:01.00" as
    // 101.0.
    EXPECT_FLOAT_EQ(
        stored("SELECT SeedTime FROM Entry WHERE EntryKey = ?", annFinals.entry), 105.32f);
    EXPECT_FLOAT_EQ(
        stored("SELECT Result FROM Results WHERE ResultKey = ?", annFinals.result), 101.0f);
    // "NT" typed into the Final column is stored as 10000 on the raceType 3 row.
    EXPECT_FLOAT_EQ(stored("SELECT Result FROM Results WHERE ResultKey = ?", finalSwim), 10000.0f);
    // Ann's event 1 row was never edited, so its seed and result keep their fixture values.
    EXPECT_FLOAT_EQ(
        stored("SELECT SeedTime FROM Entry WHERE EntryKey = ?", annPlain.entry), 10000.0f);
    EXPECT_FLOAT_EQ(
        stored("SELECT Result FROM Results WHERE ResultKey = ?", annPlain.result), 101.5f);

    edit->click();
    EXPECT_EQ(edit->text(), QStringLiteral("Edit"));
    EXPECT_FALSE(grid()->flags(grid()->index(0, 3)) & Qt::ItemIsEditable);
    EXPECT_EQ(grid()->index(0, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
}

// In a diving event the Swimmers tab takes a typed score as points; what is no score is
// refused with what a score may be.
TEST_F(BrowseTabs, SwimmersTabTakesADiversScoreAsPoints)
{
    // The event is changed through a separate connection before any club or swimmer is clicked, so
    // the grid built afterwards reads the new stroke.
    Database::open(path)->exec(
        QStringLiteral("UPDATE Events SET strokeKey = 8 WHERE EventKey = ?"), { withFinals });
    click("lsTeams", 0);
    click("lsTeamkids", 0);
    control<QRadioButton>("opTimes(2)")->click();
    control<QPushButton>("Edit")->click();
    ASSERT_EQ(grid()->rowCount(), 1);
    // Holds the points of the last accepted score, which is the one the row finally writes.
    float points = 0;
    for (const TypedScore &score : TypedScores) {
        SCOPED_TRACE(score.text);
        prompter.messages.clear();
        // setData reports whether the score was taken, and this must match the table's expectation
        // for each text.
        EXPECT_EQ(
            grid()->setData(grid()->index(0, 5), QString::fromLatin1(score.text), Qt::EditRole),
            score.taken);
        if (score.taken) {
            points = score.points;
            EXPECT_TRUE(prompter.messages.empty());
        } else {
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.messages[0].text, QLatin1String(DivingScoreRefusal));
        }
    }
    control<QRadioButton>("opTimes(0)")->click(); // leaving the row writes it
    // Only the last accepted score reaches the stored finals row.
    EXPECT_FLOAT_EQ(stored("SELECT Result FROM Results WHERE ResultKey = ?", finalSwim), points);
}
