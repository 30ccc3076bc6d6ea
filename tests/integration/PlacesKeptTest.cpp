// A placed round's stored places and points are a cache of its inputs: every edit made after
// placing, through the dialog or desk that makes it in the program, places the round again in
// the same transaction and says so on the status bar, so every list (which shows the stored
// places) and the team scores follow at once.

#include "PlacesReference.h"

#include "entries/Entry.h"
#include "entries/EntryDesk.h"
#include "entries/EntryGridModel.h"
#include "entries/MeetMaintenance.h"
#include "entries/dialogs/AddTeam.h"
#include "foundation/SetupData.h"
#include "mainwindow/MeetContext.h"
#include "mainwindow/SwimmerTimes.h"
#include "mainwindow/ui/SwimmerGrid.h"
#include "meet/dialogs/EditMeetEvents.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "scoring/KeptPlaces.h"
#include "scoring/Scoring.h"
#include "seeding/Seeding.h"
#include "seeding/dialogs/EventScratch.h"
#include "support/MeetFixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <utility>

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

    // A swim-off swum by the swimmer (race type 4, heat 1, lane 1), then Rescore entire meet.
    void addSwimOff(const QString &name, float result)
    {
        m_db->exec(QStringLiteral("INSERT INTO Results (Entrykey, Result, DQ, Scratch, raceType, "
                                  "Place) VALUES (?, ?, 0, 0, 4, 0)"),
            { m_entry.value(name), result });
        m_db->exec(QStringLiteral("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, 1, 1)"),
            { m_db->lastInsertRowId() });
    }
    void rescore()
    {
        m_meet->scoring.rescoreEvents({ m_event });
        m_prompter.statusTexts.clear();
    }
    // "Name place" of every swim-off swim, in place order.
    QString swimOffPlaces() const
    {
        QStringList out;
        Statement &q = m_db->prepare(QStringLiteral(
            "SELECT Swimmer.Frname, Results.Place FROM Results INNER JOIN Entry ON "
            "Entry.Entrykey = Results.Entrykey INNER JOIN Swimmer ON Swimmer.SwimmerKey = "
            "Entry.SwimmerKey WHERE Results.raceType = 4 ORDER BY Results.Place, Swimmer.Frname"));
        while (q.step())
            out << QStringLiteral("%1 %2").arg(q.textValue(0)).arg(q.intValue(1));
        q.reset();
        return out.join(QStringLiteral(", "));
    }
    // The entry desk's "Delete event" (after its question), for the swimmer's one entry.
    void deleteEntry(const QString &name)
    {
        Entry entry;
        entry.setDB(*m_db);
        entry.deleteEntry(m_swimmer.value(name), m_event);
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

// A swim-off's stored places are placed again too: a swimmer of a swim-off of three whose
// entry is deleted takes no place, and the others close up.
TEST(PlacesKept, ASwimOffIsPlacedAgainWhenItsSwimsChange)
{
    KeptMeet meet;
    meet.addSwimOff(QStringLiteral("Ann"), 29.1f);
    meet.addSwimOff(QStringLiteral("Bea"), 29.2f);
    meet.addSwimOff(QStringLiteral("Cat"), 29.3f);
    meet.rescore();
    ASSERT_EQ(meet.swimOffPlaces(), "Ann 1, Bea 2, Cat 3");
    meet.deleteEntry(QStringLiteral("Ann"));
    EXPECT_EQ(meet.swimOffPlaces(), "Bea 1, Cat 2");
    EXPECT_EQ(meet.statusTexts().value(0), QStringLiteral("Event 7 placed again"));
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

// ---- Every watched input, changed alone -----------------------------------------------------

namespace {

namespace PR = PlacesReference;

// Three levels by seed times, cuts 30.00 and 33.00, four lanes, team maximum 2, points
// 20, 17, 16, 15, 14, 13, 12, 11 (plan 2: 10, 5, 3, 2, 1). Clubs AAA and BBB.
// - Event 1, a timed final in three groups. Fast: Ann, Bea, Cat of AAA (Cat over the maximum)
//   and Dee of BBB; middle: Eve, Fay; slow: Gia, Hal. Ivy's swim is a swim-off; Jo is entered
//   without a swim.
// - Event 2, prelims and finals without cuts (placed as one group): final heat 2 Ann, Bea, Dee,
//   Cat in lanes 1 to 4, final heat 1 Eve (the fastest of all), Fay, Gia in lanes 1 to 3; Hal's
//   final swim has no seat. The finals were seeded into 4 lanes and 2 final heats.
// - Event 3, a timed final without cuts: Dee, Ann, Fay, Gia.
struct Girl
{
    const char *name;
    const char *club;
};
const Girl Girls[] = { { "Ann", "AAA" }, { "Bea", "AAA" }, { "Cat", "AAA" }, { "Dee", "BBB" },
    { "Eve", "AAA" }, { "Fay", "BBB" }, { "Gia", "BBB" }, { "Hal", "AAA" }, { "Ivy", "BBB" },
    { "Jo", "AAA" }, { "Kim", "BBB" } };

class WatchedMeet
{
public:
    WatchedMeet() { build(); }
    ~WatchedMeet()
    {
        m_kept.reset();
        m_db.reset();
        AppPaths::setCurrentFolder({});
    }

    Database &db() { return *m_db; }
    // Where the meet's kept places tell the status bar.
    ScriptedPrompter &prompter() { return m_prompter; }
    int event(int number) const { return m_event.value(number); }
    int swimmer(const char *name) const { return m_swimmer.value(QLatin1String(name)); }
    int club(const char *code) const { return m_club.value(QLatin1String(code)); }
    int plan() const { return m_plan; }
    int entry(const char *name, int number) const
    {
        return m_entry.value({ QLatin1String(name), number });
    }
    // The swim of the round (0 where it has none).
    int swim(const char *name, int number, int raceType) const
    {
        return m_swim.value({ QLatin1String(name), number * 10 + raceType });
    }
    void exec(const QString &sql, const QVariantList &values = {}) { m_db->exec(sql, values); }

    // Each swim's stored place and each entry's stored points, against the reference worked
    // out from the meet as it now is; empty when they agree. A swim-off holds none or its own.
    QString againstReference()
    {
        PR::Facts facts = PR::Facts::read(*m_db);
        facts.finalsSeeded.insert(event(2), { 4, 2 });
        PR::Type type;
        type.level = PR::Level::Three;
        const PR::Expected expected = PR::compute(facts, type);
        QStringList wrong;
        auto q = m_db->prepareFresh(
            QStringLiteral("SELECT ResultKey, IFNULL(Place, 0) FROM Results ORDER BY ResultKey"));
        while (q->step()) {
            const PR::Swim &s = facts.swims[q->intValue(0)];
            const int place = expected.place.value(s.resultKey);
            if (q->intValue(1) != place && !(s.raceType == 4 && q->intValue(1) == 0))
                wrong << QStringLiteral("%1 place %2, reference %3")
                             .arg(name(s.resultKey))
                             .arg(q->intValue(1))
                             .arg(place);
        }
        QSet<int> swum;
        for (const PR::Swim &s : facts.swims)
            swum.insert(s.entryKey);
        auto p = m_db->prepareFresh(
            QStringLiteral("SELECT Entrykey, IFNULL(Points, 0) FROM Entry ORDER BY Entrykey"));
        while (p->step()) {
            const float points = expected.points.value(p->intValue(0));
            if (swum.contains(p->intValue(0)) && std::abs(p->doubleValue(1) - points) > 0.01)
                wrong << QStringLiteral("entry %1 points %2, reference %3")
                             .arg(p->intValue(0))
                             .arg(p->doubleValue(1))
                             .arg(points);
        }
        return wrong.join(QStringLiteral("; "));
    }
    // Every stored place and points, to see that an edit changed what the reference asks.
    QString stored()
    {
        QStringList out;
        auto q = m_db->prepareFresh(QStringLiteral(
            "SELECT 'R' || ResultKey || ' ' || IFNULL(Place, 0) FROM Results UNION ALL SELECT "
            "'E' || Entrykey || ' ' || IFNULL(Points, 0) FROM Entry"));
        while (q->step())
            out << q->textValue(0);
        out.sort();
        return out.join(QLatin1Char(','));
    }

private:
    QString name(int resultKey) const
    {
        for (auto it = m_swim.cbegin(); it != m_swim.cend(); ++it)
            if (it.value() == resultKey)
                return QStringLiteral("%1 ev %2 rt %3")
                    .arg(it.key().first)
                    .arg(it.key().second / 10)
                    .arg(it.key().second % 10);
        return QStringLiteral("swim %1").arg(resultKey);
    }

    int insert(const QString &sql, const QVariantList &values)
    {
        m_db->exec(sql, values);
        return int(m_db->lastInsertRowId());
    }
    int addEvent(int number, bool finals, float fastCut, float slowCut)
    {
        const int key = insert(
            QStringLiteral("INSERT INTO Events (EventNumber, strokeKey, Distance, Minage, Maxage, "
                           "Sex, SeedCourseKey, FastCut, SlowCut, Final, Scoring, TimeTrial, "
                           "ScoreNameKey) VALUES (?, 1, 50, 0, 100, 'F', 1, ?, ?, ?, -1, 0, 1)"),
            { QString::number(number), fastCut, slowCut, finals ? -1 : 0 });
        m_event.insert(number, key);
        return key;
    }
    int addEntry(const char *name, int number, float seed)
    {
        const int key = insert(QStringLiteral("INSERT INTO Entry (SwimmerKey, EventKey, SeedTime, "
                                              "Points, Unofficial, SeedCourse) VALUES (?, ?, ?, "
                                              "0, 0, 1)"),
            { swimmer(name), event(number), seed });
        m_entry.insert({ QLatin1String(name), number }, key);
        return key;
    }
    // A swim with its seat (heat 0: none).
    int addSwim(const char *name, int number, int raceType, float result, int heat, int lane)
    {
        const int key
            = insert(QStringLiteral("INSERT INTO Results (Entrykey, Result, DQ, "
                                    "Scratch, raceType, Place) VALUES (?, ?, 0, 0, ?, 0)"),
                { entry(name, number), result, raceType });
        if (heat > 0)
            m_db->exec(
                QStringLiteral("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, ?, ?)"),
                { key, heat, lane });
        m_swim.insert({ QLatin1String(name), number * 10 + raceType }, key);
        return key;
    }

    void build()
    {
        ASSERT_TRUE(m_dir.isValid());
        AppPaths::setCurrentFolder(m_dir.path());
        const QString path = m_dir.filePath(QStringLiteral("meet.sqlite"));
        m_db = MeetFixture::createMeet(path);
        SetupData setup;
        ASSERT_TRUE(setup.setDataPath(path));
        ASSERT_TRUE(setup.setLanes(4));
        ASSERT_TRUE(setup.setFinalheats(2));
        ASSERT_TRUE(setup.setMaxIndScore(2));
        ASSERT_TRUE(setup.putScoring({ { QStringLiteral("Level"), QStringLiteral("ThreeLevel") },
            { QStringLiteral("Basis"), QStringLiteral("Seed") } }));
        for (const char *code : { "AAA", "BBB" })
            m_club.insert(QLatin1String(code),
                insert(QStringLiteral("INSERT INTO Teams (TeamCode, TeamShort) VALUES (?, ?)"),
                    { QLatin1String(code), QLatin1String(code) }));
        for (const Girl &g : Girls)
            m_swimmer.insert(QLatin1String(g.name),
                insert(QStringLiteral("INSERT INTO Swimmer (Frname, Lname, Sex, AgeClass, "
                                      "TeamKey, Attached) VALUES (?, 'Swim', 'F', 12, ?, -1)"),
                    { QLatin1String(g.name), club(g.club) }));
        addEvent(1, false, 30, 33);
        addEvent(2, true, 0, 0);
        addEvent(3, false, 0, 0);
        // Event 1: name, seed, result.
        const struct
        {
            const char *name;
            float seed, result;
        } first[] = { { "Ann", 28, 28.5f }, { "Bea", 29, 29.2f }, { "Cat", 29.5f, 29.8f },
            { "Dee", 29.8f, 30.5f }, { "Eve", 31, 31.5f }, { "Fay", 32, 32.2f },
            { "Gia", 34, 33.5f }, { "Hal", 35, 35 } };
        int seat = 0;
        for (const auto &f : first) {
            addEntry(f.name, 1, f.seed);
            addSwim(f.name, 1, 1, f.result, 1 + seat / 4, 1 + seat % 4);
            ++seat;
        }
        addEntry("Ivy", 1, 31.5f);
        addSwim("Ivy", 1, 4, 31.0f, 0, 0);
        addEntry("Jo", 1, 36);
        // Event 2: name, prelim, final, final heat and lane.
        const struct
        {
            const char *name;
            float prelim, final;
            int heat, lane;
        } second[] = { { "Ann", 61, 60, 2, 1 }, { "Bea", 61.2f, 60.5f, 2, 2 },
            { "Dee", 61.4f, 61, 2, 3 }, { "Cat", 61.6f, 61.5f, 2, 4 }, { "Eve", 62, 59.9f, 1, 1 },
            { "Fay", 62.2f, 62, 1, 2 }, { "Gia", 62.4f, 62.5f, 1, 3 }, { "Hal", 62.6f, 58, 0, 0 } };
        seat = 0;
        for (const auto &s : second) {
            addEntry(s.name, 2, s.prelim + 1);
            addSwim(s.name, 2, 2, s.prelim, 1 + seat / 4, 1 + seat % 4);
            addSwim(s.name, 2, 3, s.final, s.heat, s.lane);
            ++seat;
        }
        // Event 3.
        seat = 0;
        for (const auto &[name, result] :
            { std::pair { "Dee", 34.0f }, { "Ann", 35.0f }, { "Fay", 36.0f }, { "Gia", 37.0f } }) {
            addEntry(name, 3, result);
            addSwim(name, 3, 1, result, 1, ++seat);
        }

        // The open meet keeps its places; Save times places every round.
        m_kept = std::make_unique<KeptPlaces>(*m_db, &m_prompter);
        Scoring scoring;
        scoring.setDB(*m_db);
        scoring.putIndividualScores({ 20, 17, 16, 15, 14, 13, 12, 11 }, 1);
        scoring.putRelayScores({ 40, 34, 32, 30, 28, 26, 24, 22 }, 1);
        m_plan = scoring.AddScoreName(QStringLiteral("Dual meet"));
        scoring.putIndividualScores({ 10, 5, 3, 2, 1 }, m_plan);
        scoring.doScoring(event(1), true);
        scoring.doScoring(event(2), false);
        scoring.doScoring(event(2), true);
        scoring.doScoring(event(3), true);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
    ScriptedPrompter m_prompter;
    std::unique_ptr<KeptPlaces> m_kept;
    QHash<QString, int> m_swimmer;
    QHash<QString, int> m_club;
    QHash<int, int> m_event; // by number
    int m_plan = 0;
    QHash<QPair<QString, int>, int> m_entry; // by name and event number
    QHash<QPair<QString, int>, int> m_swim; // by name and event number x 10 + race type
};

} // namespace

// Each input the kept places watch, changed once with nothing placing after it (as any dialog
// or import that writes it leaves it): the stored places and points are the reference's for
// the meet as it now is. Each change moves a place or points, so an input not heard shows.
TEST(PlacesKept, EveryWatchedInputChangedAlonePlacesItsRoundsAgain)
{
    {
        WatchedMeet placed;
        ASSERT_EQ(placed.againstReference(), QString());
    }
    struct Case
    {
        const char *input;
        std::function<void(WatchedMeet &)> change;
    };
    using Of = std::function<QVariant(WatchedMeet &)>;
    const auto set = [](const char *table, const char *column, const char *key, Of value, Of row) {
        return [=](WatchedMeet &m) {
            m.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                       .arg(QLatin1String(table), QLatin1String(column), QLatin1String(key)),
                { value(m), row(m) });
        };
    };
    const auto is = [](QVariant value) { return [value](WatchedMeet &) { return value; }; };
    const auto result
        = [&](const char *column, QVariant value, const char *name, int number, int raceType) {
              return set("Results", column, "ResultKey", is(value),
                  [=](WatchedMeet &m) { return m.swim(name, number, raceType); });
          };
    const auto entry = [&](const char *column, Of value, const char *name) {
        return set(
            "Entry", column, "Entrykey", value, [=](WatchedMeet &m) { return m.entry(name, 1); });
    };
    const auto event = [&](const char *column, Of value, int number) {
        return set(
            "Events", column, "EventKey", value, [=](WatchedMeet &m) { return m.event(number); });
    };
    // The seat of the swimmer's final in event 2.
    const auto seat = [&](const char *column, QVariant value, const char *name) {
        return set("Seeding", column, "ResultKey", is(value),
            [=](WatchedMeet &m) { return m.swim(name, 2, 3); });
    };
    const Case cases[] = {
        { "a swim's Result: Cat wins the fast group", result("Result", 28.0f, "Cat", 1, 1) },
        { "a swim's DQ: Ann", result("DQ", -1, "Ann", 1, 1) },
        { "a swim's Scratch: Bea", result("Scratch", -1, "Bea", 1, 1) },
        { "a swim's race type: Ivy's swim-off made her timed final",
            result("raceType", 1, "Ivy", 1, 4) },
        { "a swim added: Jo's",
            [](WatchedMeet &m) {
                m.exec(
                    QStringLiteral("INSERT INTO Results (Entrykey, Result, DQ, Scratch, raceType, "
                                   "Place) VALUES (?, 33.2, 0, 0, 1, 0)"),
                    { m.entry("Jo", 1) });
            } },
        { "a swim removed: Gia's",
            [](WatchedMeet &m) {
                m.exec(QStringLiteral("DELETE FROM Results WHERE ResultKey = ?"),
                    { m.swim("Gia", 1, 1) });
            } },
        { "an entry's seed time: Eve's into the fast group", entry("SeedTime", is(29.9f), "Eve") },
        { "an entry's exhibition flag: Ann's", entry("Unofficial", is(-1), "Ann") },
        { "an entry's event: Hal's moved from event 1 to event 3",
            entry(
                "EventKey", [](WatchedMeet &m) { return m.event(3); }, "Hal") },
        { "an entry's swimmer: Cat's swim made Kim's, of the other club",
            entry(
                "SwimmerKey", [](WatchedMeet &m) { return m.swimmer("Kim"); }, "Cat") },
        { "an event's fast cut", event("FastCut", is(29.6f), 1) },
        { "an event's slow cut", event("SlowCut", is(31.8f), 1) },
        { "an event's finals: event 3 given finals", event("Final", is(-1), 3) },
        { "an event's stroke: event 1 a relay", event("strokeKey", is(6), 1) },
        { "an event's scoring: event 3 counts no more", event("Scoring", is(0), 3) },
        { "an event's score plan: event 1 on plan 2",
            event(
                "ScoreNameKey", [](WatchedMeet &m) { return m.plan(); }, 1) },
        { "a seat's heat: Cat moved to the slower final", seat("Heat", 1, "Cat") },
        { "a seat's lane: Fay's past lane 10, an alternate", seat("Lane", 11, "Fay") },
        { "a seat's swim: Fay's lane given to Hal",
            [](WatchedMeet &m) {
                m.exec(QStringLiteral("UPDATE Seeding SET ResultKey = ? WHERE ResultKey = ?"),
                    { m.swim("Hal", 2, 3), m.swim("Fay", 2, 3) });
            } },
        { "the club of a swimmer with entries: Cat to BBB",
            set(
                "Swimmer", "TeamKey", "SwimmerKey", [](WatchedMeet &m) { return m.club("BBB"); },
                [](WatchedMeet &m) { return m.swimmer("Cat"); }) },
        { "one transaction over two events: Hal's time in event 1, Gia's in event 3",
            [](WatchedMeet &m) {
                Transaction tx(m.db());
                m.exec(QStringLiteral("UPDATE Results SET Result = 32.5 WHERE ResultKey = ?"),
                    { m.swim("Hal", 1, 1) });
                m.exec(QStringLiteral("UPDATE Results SET Result = 33.0 WHERE ResultKey = ?"),
                    { m.swim("Gia", 3, 1) });
                tx.commit();
            } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        WatchedMeet meet;
        const QString before = meet.stored();
        c.change(meet);
        EXPECT_EQ(meet.againstReference(), QString());
        EXPECT_TRUE(meet.stored() != before) << "the change moved no place and no points";
    }
}

// The two inputs of the placing that no table of the swims holds: a club's code, by which the
// team maximum (2 here) counts a club's swims, saved in the club window; and "Zero all
// points", after which a placing of one event must not bring back its points alone, until
// Rescore entire meet scores the whole meet again; the status bar says so at each placing while
// it stands, and no more once the meet is rescored.
TEST(PlacesKept, AClubsCodeAndZeroedPointsAreHeardByEveryPlacing)
{
    {
        SCOPED_TRACE("BBB's code saved as AAA in the club window: one team of both clubs");
        WatchedMeet meet;
        const QString before = meet.stored();
        ScriptedPrompter prompter;
        AddTeam window(meet.db(), prompter);
        auto *clubs = window.findChild<QListWidget *>(QStringLiteral("lsTeams"));
        ASSERT_NE(clubs, nullptr);
        for (int row = 0; row < clubs->count(); ++row) {
            if (clubs->item(row)->data(Qt::UserRole).toInt() == meet.club("BBB"))
                clubs->setCurrentRow(row);
        }
        auto *code = window.findChild<QLineEdit *>(QStringLiteral("txTeamCode"));
        ASSERT_EQ(code->text(), QStringLiteral("BBB"));
        code->setText(QStringLiteral("AAA"));
        window.findChild<QPushButton *>(QStringLiteral("saveChanges"))->click();
        EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().text.toStdString();
        ASSERT_EQ(meet.db()
                      .scalar(QStringLiteral("SELECT COUNT(*) FROM Teams WHERE TeamCode = 'AAA'"))
                      .toInt(),
            2);
        EXPECT_EQ(meet.againstReference(), QString());
        EXPECT_TRUE(meet.stored() != before) << "the change moved no place and no points";
    }
    {
        SCOPED_TRACE("Zero all points, then one event changed, then Rescore entire meet");
        WatchedMeet meet;
        const auto withPoints = [&meet] {
            return meet.db()
                .scalar(QStringLiteral("SELECT COUNT(*) FROM Entry WHERE Points <> 0"))
                .toInt();
        };
        ASSERT_GT(withPoints(), 0);
        MeetMaintenance::zeroAllPoints(meet.db());
        EXPECT_EQ(withPoints(), 0);
        const QString zeroed = Scoring::pointsZeroedText();
        const auto said = [&meet, &zeroed] {
            const QStringList texts = std::exchange(meet.prompter().statusTexts, {});
            return std::any_of(texts.cbegin(), texts.cend(),
                [&zeroed](const QString &text) { return text.contains(zeroed); });
        };
        meet.prompter().statusTexts.clear();
        // Ann disqualified in event 1: its rounds are placed again, and keep no points.
        meet.exec(QStringLiteral("UPDATE Results SET DQ = -1 WHERE ResultKey = ?"),
            { meet.swim("Ann", 1, 1) });
        EXPECT_EQ(withPoints(), 0) << "a placing brought back its event's points";
        EXPECT_TRUE(said()) << "the event placed again did not say its points stay 0";
        // Save times of event 3, as the Results tab places it.
        Scoring scoring;
        scoring.setDB(meet.db());
        scoring.setPrompter(&meet.prompter());
        scoring.doScoring(meet.event(3), true);
        EXPECT_TRUE(said()) << "Save times did not say its points stay 0";
        QList<int> events;
        for (int number : { 1, 2, 3 })
            events << meet.event(number);
        scoring.rescoreEvents(events);
        EXPECT_GT(withPoints(), 0);
        EXPECT_EQ(meet.againstReference(), QString());
        scoring.doScoring(meet.event(3), true);
        EXPECT_FALSE(said()) << "said after Rescore entire meet";
        // Scored again, the meet's placings store points as ever.
        meet.exec(QStringLiteral("UPDATE Results SET DQ = 0 WHERE ResultKey = ?"),
            { meet.swim("Ann", 1, 1) });
        EXPECT_EQ(meet.againstReference(), QString());
    }
}
