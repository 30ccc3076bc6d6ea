// A placed round's stored places and points are a cache of its inputs: every edit made after
// placing, through the dialog or desk that makes it in the program, places the round again in
// the same transaction and says so on the status bar, so every list (which shows the stored
// places) and the team scores follow at once.

#include "entries/EntryDesk.h"
#include "entries/EntryGridModel.h"
#include "foundation/SetupData.h"
#include "mainwindow/MeetContext.h"
#include "mainwindow/SwimmerTimes.h"
#include "mainwindow/ui/SwimmerGrid.h"
#include "meet/dialogs/EditMeetEvents.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "scoring/Scoring.h"
#include "seeding/Seeding.h"
#include "seeding/dialogs/EventScratch.h"
#include "support/MeetFixture.h"

#include <QListWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// Two levels by seed, cut at 31.00: Gold Ann, Bea, Cat; Silver Dee (seeded 32.00, the fastest
// result of all), Eve, Fay. Each club has a Gold and a Silver swimmer.
struct Swimmer
{
    const char *name;
    const char *club;
    float seed;
    float result;
};
const Swimmer Swimmers[] = {
    { "Ann", "AAA", 28.0f, 29.0f },
    { "Bea", "BBB", 29.0f, 30.0f },
    { "Cat", "CCC", 30.0f, 31.0f },
    { "Dee", "AAA", 32.0f, 28.5f },
    { "Eve", "BBB", 33.0f, 32.0f },
    { "Fay", "CCC", 34.0f, 33.0f },
};

// The meet of one placed event, open as the workspace holds it.
class KeptMeet
{
public:
    KeptMeet() { build(); }
    ~KeptMeet()
    {
        m_meet.reset();
        m_db.reset();
        AppPaths::setCurrentFolder({});
    }

    void build()
    {
        ASSERT_TRUE(m_dir.isValid());
        AppPaths::setCurrentFolder(m_dir.path());
        const QString path = m_dir.filePath(QStringLiteral("meet.sqlite"));
        m_db = MeetFixture::createMeet(path);
        SetupData setup;
        ASSERT_TRUE(setup.setDataPath(path));
        ASSERT_TRUE(setup.setLanes(6));
        ASSERT_TRUE(setup.setFinalheats(2));
        ASSERT_TRUE(setup.setMaxIndScore(0));
        ASSERT_TRUE(setup.putScoring({ { QStringLiteral("Level"), QStringLiteral("TwoLevel") },
            { QStringLiteral("Basis"), QStringLiteral("Seed") },
            { QStringLiteral("Group1"), QStringLiteral("Gold") },
            { QStringLiteral("Group2"), QStringLiteral("Silver") } }));
        m_db->exec(
            QStringLiteral("INSERT INTO Events (EventNumber, strokeKey, Distance, Minage, "
                           "Maxage, Sex, SeedCourseKey, FastCut, SlowCut, Final, Scoring, "
                           "TimeTrial) VALUES ('7', 1, 50, 0, 100, 'F', 1, 0, 31, 0, -1, 0)"));
        m_event = int(m_db->lastInsertRowId());
        m_db->exec(QStringLiteral("INSERT INTO Sessions (SessionName, RaceTypeKey) VALUES "
                                  "('Morning', 1)"));
        m_db->exec(QStringLiteral("INSERT INTO EvSessions (EventKey, SessionKey) VALUES (?, ?)"),
            { m_event, int(m_db->lastInsertRowId()) });
        int lane = 0;
        for (const Swimmer &s : Swimmers) {
            const QString club = QLatin1String(s.club);
            QVariant team = m_db->scalar(
                QStringLiteral("SELECT TeamKey FROM Teams WHERE TeamCode = ?"), { club });
            if (team.isNull()) {
                m_db->exec(QStringLiteral("INSERT INTO Teams (TeamCode, TeamShort) VALUES (?, ?)"),
                    { club, club });
                team = m_db->lastInsertRowId();
            }
            m_db->exec(QStringLiteral("INSERT INTO Swimmer (Frname, Lname, Sex, AgeClass, "
                                      "TeamKey, Attached) VALUES (?, 'Swim', 'F', 12, ?, -1)"),
                { QLatin1String(s.name), team });
            const int swimmer = int(m_db->lastInsertRowId());
            m_db->exec(QStringLiteral("INSERT INTO Entry (SwimmerKey, EventKey, SeedTime, "
                                      "Points, Unofficial, SeedCourse) VALUES (?, ?, ?, 0, 0, 1)"),
                { swimmer, m_event, s.seed });
            const int entry = int(m_db->lastInsertRowId());
            m_db->exec(QStringLiteral("INSERT INTO Results (Entrykey, Result, DQ, Scratch, "
                                      "raceType, Place) VALUES (?, ?, 0, 0, 1, 0)"),
                { entry, s.result });
            const int result = int(m_db->lastInsertRowId());
            m_db->exec(
                QStringLiteral("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, 1, ?)"),
                { result, ++lane });
            m_swimmer[QLatin1String(s.name)] = swimmer;
            m_entry[QLatin1String(s.name)] = entry;
            m_result[QLatin1String(s.name)] = result;
        }
        // The open meet: the workspace hands it to its objects, which keeps its places.
        m_meet = std::make_unique<MeetContext>(*m_db, m_prompter, m_forms);
        m_meet->handOver(nullptr);
        m_meet->scoring.putIndividualScores({ 20, 17, 16, 15, 14, 13 }, 1);
        // Save times on the Results tab: the timed final placed and scored.
        m_meet->scoring.doScoring(m_event, true);
        m_prompter.statusTexts.clear();
    }

    // "Place points" for every swimmer, in the order of Swimmers.
    QString stored() const
    {
        QStringList out;
        for (const Swimmer &s : Swimmers) {
            const QString name = QLatin1String(s.name);
            out << QStringLiteral("%1 %2 %3")
                       .arg(name)
                       .arg(m_db->scalar(QStringLiteral("SELECT Place FROM Results WHERE "
                                                        "ResultKey = ?"),
                                    { m_result.value(name) })
                                .toInt())
                       .arg(m_db->scalar(QStringLiteral("SELECT Points FROM Entry WHERE "
                                                        "Entrykey = ?"),
                                    { m_entry.value(name) })
                                .toDouble());
        }
        return out.join(QStringLiteral(", "));
    }
    QString teamScores()
    {
        QStringList out;
        for (const ScoreKid &k : m_meet->scoring.TeamScore(0, 100, 1 << 30))
            out << QStringLiteral("%1 %2").arg(k.team()).arg(double(k.sum()));
        return out.join(QStringLiteral(", "));
    }

    // The events grid of Meet > Events: the slow cut typed into the event's row.
    void typeSlowCut(const QString &cut)
    {
        EditMeetEvents dialog(*m_db, m_prompter);
        auto *grid = dialog.findChild<QTableView *>(QStringLiteral("evGrid"));
        ASSERT_NE(grid, nullptr);
        QAbstractItemModel *model = grid->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->data(model->index(row, EditMeetEvents::NumColumn)).toString().trimmed()
                == QLatin1String("7")) {
                ASSERT_TRUE(model->setData(model->index(row, EditMeetEvents::SlowcutColumn), cut));
                return;
            }
        }
        FAIL() << "event 7 is not in the events grid";
    }
    // The entry desk's grid of the swimmer's entries: the seed time typed.
    void typeSeedTime(const QString &name, const QString &time)
    {
        EntryDesk::DeskEvents events;
        events.load(*m_db);
        EntryGridModel grid(*m_db, m_swimmer.value(name), events);
        ASSERT_EQ(grid.rowCount(), 1);
        ASSERT_TRUE(grid.setData(grid.index(0, EntryGridModel::Time), time));
    }
    // Seed > Scratch by event: the swimmer's "Scr" cell clicked.
    void scratchByEvent(const QString &name)
    {
        EventScratch dialog(*m_db, m_prompter);
        auto choose = [&dialog](const char *list, const QString &text) {
            auto *lw = dialog.findChild<QListWidget *>(QLatin1String(list));
            ASSERT_NE(lw, nullptr);
            const auto found = lw->findItems(text, Qt::MatchStartsWith);
            ASSERT_FALSE(found.isEmpty()) << text.toStdString();
            lw->setCurrentItem(found.first());
            emit lw->itemClicked(found.first());
        };
        choose("lsSessions", QStringLiteral("Morning"));
        choose("lsEvents", QStringLiteral("7 "));
        auto *grid = dialog.findChild<QTableView *>(QStringLiteral("evGrid"));
        ASSERT_NE(grid, nullptr);
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            if (grid->model()->index(row, 0).data().toString() == name) {
                emit grid->clicked(grid->model()->index(row, 4));
                return;
            }
        }
        FAIL() << name.toStdString() << " is not in the scratch grid";
    }
    // The Swimmers tab's grid with editing on: the result typed, the grid then leaving the row.
    void typeOnSwimmersTab(const QString &name, const QString &text)
    {
        SwimmerGrid grid(m_prompter, [this] { return m_meet.get(); });
        grid.fill(m_db.get(), m_swimmer.value(name), SwimmerTimes::Show::ResultTimes);
        grid.setEditing(true);
        ASSERT_EQ(grid.rowCount(), 1);
        ASSERT_TRUE(grid.setData(grid.index(0, 4), text, Qt::EditRole));
        ASSERT_TRUE(grid.writeRow(0));
    }

    QStringList statusTexts() const { return m_prompter.statusTexts; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
    ScriptedPrompter m_prompter;
    ScriptedForms m_forms;
    std::unique_ptr<MeetContext> m_meet;
    int m_event = 0;
    QHash<QString, int> m_swimmer;
    QHash<QString, int> m_entry;
    QHash<QString, int> m_result;
};

TEST(PlacesKept, EveryEditAfterPlacingPlacesTheRoundAgain)
{
    {
        KeptMeet placed;
        ASSERT_EQ(placed.stored(), "Ann 1 20, Bea 2 17, Cat 3 16, Dee 1 20, Eve 2 17, Fay 3 16");
        ASSERT_EQ(placed.teamScores(), "AAA 40, BBB 34, CCC 32");
    }
    struct Case
    {
        const char *edit;
        std::function<void(KeptMeet &)> make;
        const char *places;
        const char *teams;
    };
    const Case cases[] = {
        // Dee belongs to Gold: she wins it, and Silver is Eve's.
        { "slow cut raised in the events grid",
            [](KeptMeet &t) { t.typeSlowCut(QStringLiteral("32.50")); },
            "Ann 2 17, Bea 3 16, Cat 4 15, Dee 1 20, Eve 1 20, Fay 2 17",
            "AAA 37, BBB 36, CCC 32" },
        { "Dee's seed time corrected at the entry desk",
            [](KeptMeet &t) { t.typeSeedTime(QStringLiteral("Dee"), QStringLiteral("30.50")); },
            "Ann 2 17, Bea 3 16, Cat 4 15, Dee 1 20, Eve 1 20, Fay 2 17",
            "AAA 37, BBB 36, CCC 32" },
        // The winner scratched: she holds neither place nor points, Gold is placed from 1.
        { "Ann scratched by event", [](KeptMeet &t) { t.scratchByEvent(QStringLiteral("Ann")); },
            "Ann 0 0, Bea 1 20, Cat 2 17, Dee 1 20, Eve 2 17, Fay 3 16", "BBB 37, CCC 33, AAA 20" },
        { "DQ typed for Bea on the Swimmers tab",
            [](KeptMeet &t) { t.typeOnSwimmersTab(QStringLiteral("Bea"), QStringLiteral("DQ")); },
            "Ann 1 20, Bea 0 0, Cat 2 17, Dee 1 20, Eve 2 17, Fay 3 16", "AAA 40, CCC 33, BBB 17" },
        { "a time typed for Fay on the Swimmers tab beats Silver",
            [](KeptMeet &t) {
                t.typeOnSwimmersTab(QStringLiteral("Fay"), QStringLiteral("28.00"));
            },
            "Ann 1 20, Bea 2 17, Cat 3 16, Dee 2 17, Eve 3 16, Fay 1 20",
            "AAA 37, CCC 36, BBB 33" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.edit);
        KeptMeet meet;
        c.make(meet);
        EXPECT_EQ(meet.stored(), QLatin1String(c.places));
        EXPECT_EQ(meet.teamScores(), QLatin1String(c.teams));
        EXPECT_EQ(meet.statusTexts().value(0), QStringLiteral("Event 7 placed again"));
    }
}

// A final's seats are those it was seeded into: finals seeded by the seeding command, placed,
// then finalists deleted and the lane count changed; Rescore places the slower final after
// every seat of the faster one, as the pool had lanes when they were seeded.
TEST(PlacesKept, AFinalKeepsTheSeatsItWasSeededInto)
{
    struct Case
    {
        const char *name;
        int lanes; // the pool's lanes as the finals are seeded (the count is 8 afterwards)
        int deletedFaster; // finalists deleted from the faster final, its fastest first
        int deletedSlower; // and from the slower one
        const char *slower; // "place points" of the slower final's swims left, fastest first
    };
    const Case cases[] = {
        { "two finals of four, one finalist deleted from each", 4, 1, 1, "5 10, 6 9, 7 8" },
        { "two finalists left in each final of a six-lane pool", 6, 4, 4, "7 8, 8 7" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        AppPaths::setCurrentFolder(dir.path());
        const QString path = dir.filePath(QStringLiteral("meet.sqlite"));
        auto db = MeetFixture::createMeet(path);
        SetupData setup;
        ASSERT_TRUE(setup.setDataPath(path));
        ASSERT_TRUE(setup.setLanes(c.lanes));
        ASSERT_TRUE(setup.setFinalheats(2));
        ASSERT_TRUE(setup.setMaxIndScore(0));
        ASSERT_TRUE(setup.putScoreLevel(QStringLiteral("Single")));
        db->exec(QStringLiteral("INSERT INTO Events (EventNumber, strokeKey, Distance, Minage, "
                                "Maxage, Sex, SeedCourseKey, Final, Scoring, TimeTrial) VALUES "
                                "('3', 1, 50, 0, 100, 'F', 1, -1, -1, 0)"));
        const int event = int(db->lastInsertRowId());
        db->exec(QStringLiteral("INSERT INTO Teams (TeamCode, TeamShort) VALUES ('AAA', 'AAA')"));
        const int team = int(db->lastInsertRowId());
        for (int i = 0; i < 12; ++i) {
            db->exec(QStringLiteral("INSERT INTO Swimmer (Frname, Lname, Sex, AgeClass, TeamKey, "
                                    "Attached) VALUES (?, 'Swim', 'F', 12, ?, -1)"),
                { QStringLiteral("S%1").arg(i + 1), team });
            const int swimmer = int(db->lastInsertRowId());
            db->exec(QStringLiteral("INSERT INTO Entry (SwimmerKey, EventKey, SeedTime, Points, "
                                    "Unofficial, SeedCourse) VALUES (?, ?, 40, 0, 0, 1)"),
                { swimmer, event });
            db->exec(QStringLiteral("INSERT INTO Results (Entrykey, Result, DQ, Scratch, "
                                    "raceType, Place, CourseKey) VALUES (?, ?, 0, 0, 2, 0, 1)"),
                { int(db->lastInsertRowId()), 30.0 + i });
        }
        ScriptedPrompter prompter;
        ScriptedForms forms;
        MeetContext meet(*db, prompter, forms);
        meet.handOver(nullptr);
        meet.scoring.putIndividualScores({ 16, 13, 12, 11, 10, 9, 8, 7 }, 1);
        // The fastest twice the lanes swim the two finals (heat 2 the faster).
        meet.seeding.seedLaterRound(event, Seeding::LaterRound::Finals, 2);
        // The finals swum in the order of their seeds, each heat in its own times.
        db->exec(QStringLiteral("UPDATE Results SET Result = PrelimSeed - 1 WHERE raceType = 3"));
        meet.scoring.doScoring(event, true);
        ASSERT_TRUE(setup.setLanes(8));

        // The heat's final swims, fastest first.
        auto heat = [&](int h) {
            QList<int> keys;
            auto q = db->prepareFresh(QStringLiteral(
                "SELECT Results.ResultKey FROM Results INNER JOIN Seeding ON Seeding.ResultKey = "
                "Results.ResultKey WHERE Results.raceType = 3 AND Seeding.Heat = ? AND "
                "Seeding.Lane <= 10 ORDER BY Results.Result"));
            q->bind(1, h);
            while (q->step())
                keys << q->intValue(0);
            return keys;
        };
        const int faster = 2;
        {
            Transaction tx(*db);
            const QList<int> gone
                = heat(faster).mid(0, c.deletedFaster) + heat(faster - 1).mid(0, c.deletedSlower);
            for (int key : gone) {
                db->exec(QStringLiteral("DELETE FROM Seeding WHERE ResultKey = ?"), { key });
                db->exec(QStringLiteral("DELETE FROM Results WHERE ResultKey = ?"), { key });
            }
            tx.commit();
        }
        meet.scoring.rescoreEvents({ event });
        QStringList slower;
        for (int key : heat(faster - 1))
            slower << db->scalar(
                            QStringLiteral("SELECT printf('%d %g', Results.Place, Entry.Points) "
                                           "FROM Results INNER JOIN Entry ON "
                                           "Entry.Entrykey = Results.Entrykey WHERE "
                                           "Results.ResultKey = ?"),
                            { key })
                          .toString();
        EXPECT_EQ(slower.join(QStringLiteral(", ")), QLatin1String(c.slower));
    }
    AppPaths::setCurrentFolder({});
}

} // namespace
