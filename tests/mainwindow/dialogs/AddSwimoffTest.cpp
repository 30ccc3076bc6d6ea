#include "mainwindow/dialogs/AddSwimoff.h"

#include "foundation/SetupData.h"
#include "mainwindow/WindowTestSupport.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "support/DivingScores.h"
#include "support/TestMeetDb.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>

namespace {

// One event whose first swims are, fastest first, C (30.00), A (31.00), D (32.00) and B
// (33.00), and a disqualified E who is never offered; six lanes seeded "3,4,2,5,1,6".
class AddSwimoffTest : public TestMeetDb
{
protected:
    void SetUp() override
    {
        TestMeetDb::SetUp();
        forgetMeetToReopen();
        SetupData setup;
        setup.setLanes(6);
        setup.setLaneOrder(QStringLiteral("3,4,2,5,1,6"));
        eventKey = addEvent();
        const QList<std::pair<const char *, float>> swims
            = { { "A", 31.0f }, { "B", 33.0f }, { "C", 30.0f }, { "D", 32.0f }, { "E", 29.0f } };
        for (const auto &[name, time] : swims) {
            db().exec(QStringLiteral("INSERT INTO Swimmer (Frname, Lname, Sex) VALUES (?, 'X', "
                                     "'F')"),
                { QLatin1String(name) });
            const int swimmer = int(db().lastInsertRowId());
            db().exec(QStringLiteral("INSERT INTO Entry (SwimmerKey, EventKey, SeedTime, "
                                     "SeedCourse) VALUES (?, ?, 0, 2)"),
                { swimmer, eventKey });
            db().exec(QStringLiteral("INSERT INTO Results (Entrykey, Result, Backup, Scratch, DQ, "
                                     "CourseKey, raceType) VALUES (?, ?, ?, 0, ?, 1, 1)"),
                { db().lastInsertRowId(), time, time,
                    QString(QLatin1String(name)) == "E" ? -1 : 0 });
            keys[QLatin1String(name)] = swimmer;
        }
    }

    // Picks the swimmer whose line starts with the first name.
    static void pick(AddSwimoff &dialog, const char *name)
    {
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("swList"));
        const auto found = list->findItems(QLatin1String(name), Qt::MatchStartsWith);
        ASSERT_EQ(found.size(), 1) << name;
        list->setCurrentItem(found.first());
        dialog.pick();
    }
    // "name heat/lane prelimSeed result backup" of every swim-off row, in lane-order position.
    QStringList swimoffs()
    {
        QStringList rows;
        auto rs = Recordset::openQuery(db(),
            QStringLiteral("SELECT Swimmer.Frname, Seeding.Heat, Seeding.Lane, "
                           "Results.PrelimSeed, Results.Result, Results.Backup FROM ((Swimmer "
                           "INNER JOIN Entry ON Swimmer.SwimmerKey = Entry.SwimmerKey) INNER JOIN "
                           "Results ON Entry.Entrykey = Results.Entrykey) LEFT JOIN Seeding ON "
                           "Results.ResultKey = Seeding.ResultKey WHERE Results.raceType = 4 "
                           "ORDER BY Results.ResultKey"));
        for (; !rs.eof(); rs.moveNext()) {
            rows << QStringLiteral("%1 %2/%3 %4 %5 %6")
                        .arg(rs.value(QStringLiteral("Frname")).toString())
                        .arg(rs.value(QStringLiteral("Heat")).toInt())
                        .arg(rs.value(QStringLiteral("Lane")).toInt())
                        .arg(rs.value(QStringLiteral("PrelimSeed")).toFloat())
                        .arg(rs.value(QStringLiteral("Result")).toFloat())
                        .arg(rs.value(QStringLiteral("Backup")).toFloat());
        }
        return rows;
    }

    ScriptedPrompter prompter;
    int eventKey = 0;
    QMap<QString, int> keys;
};

} // namespace

// Three picks take heat 1 and the lane order's first three lanes in pick order, whatever
// their times; a second pick of a swimmer adds nothing; a removed pick gets no row.
TEST_F(AddSwimoffTest, CreatesOneHeatInLaneOrderByPickOrder)
{
    AddSwimoff dialog(db(), prompter);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add swimoff swimmer"));
    dialog.setEvent(eventKey, 6);
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("swList"));
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("C X\t30.00"));
    EXPECT_FALSE(dialog.isChanged());
    for (const char *name : { "B", "D", "B", "A", "C" })
        pick(dialog, name);
    auto *picked = dialog.findChild<QListWidget *>(QStringLiteral("lsPicked"));
    ASSERT_EQ(picked->count(), 4);
    EXPECT_TRUE(dialog.isChanged());
    picked->setCurrentRow(0); // B leaves: D, A, C remain
    dialog.deleteKid();
    dialog.createSwimoff();
    EXPECT_EQ(swimoffs(), (QStringList { "D 1/3 32 0 0", "A 1/4 31 0 0", "C 1/2 30 0 0" }));

    // A second swim-off adds rows again; clearing removes every one with its Seeding row.
    AddSwimoff again(db(), prompter);
    again.setEvent(eventKey, 6);
    pick(again, "A");
    pick(again, "B");
    again.createSwimoff();
    EXPECT_EQ(swimoffs().size(), 5);
    db().exec(QStringLiteral("INSERT INTO Splits (ResultKey, Time, Sequence) SELECT ResultKey, "
                             "15, 1 FROM Results WHERE raceType = 4"));
    AddSwimoff clear(db(), prompter);
    clear.setEvent(eventKey, 6);
    clear.clearEvent();
    EXPECT_TRUE(swimoffs().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Seeding")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Splits")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Results")), 5);
}

// One pick creates nothing (the dialog still reports a change); a pick beyond the lane count
// is refused with a message.
TEST_F(AddSwimoffTest, OnePickCreatesNothingAndPicksStopAtTheLaneCount)
{
    AddSwimoff one(db(), prompter);
    one.setEvent(eventKey, 6);
    pick(one, "A");
    one.createSwimoff();
    EXPECT_TRUE(one.isChanged());
    EXPECT_TRUE(swimoffs().isEmpty());

    AddSwimoff small(db(), prompter);
    small.setEvent(eventKey, 2);
    pick(small, "A");
    pick(small, "B");
    EXPECT_TRUE(prompter.messages.empty());
    pick(small, "C");
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(small.findChild<QListWidget *>(QStringLiteral("lsPicked"))->count(), 2);
}

// In a diving event the list shows each diver's score as points.
TEST_F(AddSwimoffTest, DivingScoresListAsPoints)
{
    db().exec(QStringLiteral("UPDATE Events SET strokeKey = 8"));
    db().exec(QStringLiteral("UPDATE Results SET Result = ? WHERE Entrykey IN (SELECT Entrykey "
                             "FROM Entry WHERE SwimmerKey = ?)"),
        { DivingResult.value, keys.value(QStringLiteral("A")) });
    AddSwimoff dialog(db(), prompter);
    dialog.setEvent(eventKey, 6);
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("swList"));
    const auto found = list->findItems(QStringLiteral("A X\t"), Qt::MatchStartsWith);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first()->text(), QStringLiteral("A X\t") + QLatin1String(DivingResult.shown));
}
