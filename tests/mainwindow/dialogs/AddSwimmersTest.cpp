#include "mainwindow/dialogs/AddAnySwimmer.h"
#include "mainwindow/dialogs/AddSwimmer.h"
#include "mainwindow/ui/ResultsTab.h"
#include "mainwindow/ui/Rivo6.h"

#include "foundation/SetupData.h"
#include "mainwindow/WindowTestSupport.h"
#include "meet/Meet.h"
#include "meet/Sessions.h"
#include "platform/db/Database.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A meet of one session with a timed final (heat 1: lanes 1 to 4 of club AAA; an entry of
// "New" without a Seeding row; a boy of AAA and a girl of BBB who swim only another event)
// and a prelims-and-finals event whose final (race type 3) and semifinal (6) each hold two
// swimmers in lanes 4 and 5 of heat 1 and a scratched alternate at lane 11.
class AddSwimmersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        forgetMeetToReopen();
        path = dir.filePath(QStringLiteral("add.sqlite"));
        {
            ScriptedPrompter quiet;
            ScriptedForms noForms;
            MeetWorkspace builder(quiet, noForms);
            ASSERT_TRUE(builder.createMeetDatabase(path, [](Meet &meet) {
                meet.CreateMeet();
                meet.update();
            }));
        }
        auto db = Database::open(path);
        auto team = [&](const char *code) {
            db->exec(QStringLiteral("INSERT INTO Teams (TeamCode, TeamName) VALUES (?, ?)"),
                { QLatin1String(code), QLatin1String(code) });
            return int(db->lastInsertRowId());
        };
        aaa = team("AAA");
        bbb = team("BBB");
        auto event = [&](int stroke, bool finals) {
            db->exec(QStringLiteral("INSERT INTO Events (EventNumber, Sex, Minage, Maxage, "
                                    "Distance, strokeKey, Final, Scoring) VALUES ('1', 'F', 0, "
                                    "99, 100, ?, ?, -1)"),
                { stroke, finals ? -1 : 0 });
            return int(db->lastInsertRowId());
        };
        timedFinal = event(1, false);
        withFinals = event(2, true);
        other = event(3, false);
        relay = event(6, false);
        auto swimmer = [&](const QString &name, const char *sex, int teamKey) {
            db->exec(QStringLiteral("INSERT INTO Swimmer (Frname, Lname, Sex, AgeClass, TeamKey, "
                                    "Attached) VALUES ('Kim', ?, ?, 10, ?, -1)"),
                { name, QLatin1String(sex), teamKey });
            return int(db->lastInsertRowId());
        };
        auto entry = [&](int swimmerKey, int eventKey) {
            db->exec(QStringLiteral("INSERT INTO Entry (SwimmerKey, EventKey, SeedTime, "
                                    "SeedCourse) VALUES (?, ?, 100, 1)"),
                { swimmerKey, eventKey });
            return int(db->lastInsertRowId());
        };
        auto result = [&](int entryKey, int raceType, bool scratch = false) {
            db->exec(QStringLiteral("INSERT INTO Results (Entrykey, Result, Backup, Scratch, DQ, "
                                    "CourseKey, raceType, PrelimSeed) VALUES (?, 0, 0, ?, 0, 1, "
                                    "?, 60)"),
                { entryKey, scratch ? -1 : 0, raceType });
            return int(db->lastInsertRowId());
        };
        auto seed = [&](int resultKey, int heat, int lane) {
            db->exec(QStringLiteral("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, ?, ?)"),
                { resultKey, heat, lane });
        };
        for (int lane = 1; lane <= 4; ++lane) {
            const int key = swimmer(QStringLiteral("TF%1").arg(lane), "F", aaa);
            tfResults << result(entry(key, timedFinal), 1);
            seed(tfResults.last(), 1, lane);
        }
        newKey = swimmer(QStringLiteral("New"), "F", aaa);
        newResult = result(entry(newKey, timedFinal), 1);
        boyKey = swimmer(QStringLiteral("Boy"), "M", aaa);
        entry(boyKey, other);
        visitorKey = swimmer(QStringLiteral("Visitor"), "F", bbb);
        entry(visitorKey, other);
        const int relayTeam = swimmer(QStringLiteral("Relay"), "F", aaa);
        entry(relayTeam, relay);
        for (int raceType : { 3, 6 }) {
            for (int lane : { 4, 5, 11 }) {
                const int key = swimmer(QStringLiteral("R%1L%2").arg(raceType).arg(lane), "F", aaa);
                const int entryKey = entry(key, withFinals);
                result(entryKey, 2);
                const int r = result(entryKey, raceType, lane == 11);
                seed(r, 1, lane);
                laneResults[{ raceType, lane }] = r;
            }
        }
        Sessions sessions;
        sessions.setDB(*db);
        sessions.openTable();
        const int morning = sessions.add(QStringLiteral("Morning"), 2, QStringLiteral("N"), 1);
        for (int key : { timedFinal, withFinals })
            sessions.addEventToSession(key, morning);
        db.reset();

        window = std::make_unique<Rivo6>(prompter, forms);
        window->openMeetDatabase(path);
        SetupData setup;
        setup.setLanes(6);
        setup.setTotalLanes(6);
        tab = &window->resultsTab();
    }

    template<typename T>
    T *control(const char *name)
    {
        T *widget = window->findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void choose(int eventKey)
    {
        QListWidget *events = control<QListWidget>("lsResEvents");
        for (int i = 0; i < events->count(); ++i) {
            if (events->item(i)->data(Qt::UserRole).toInt() == eventKey)
                events->setCurrentRow(i);
        }
        tab->loadEvent();
    }
    void selectLane(int lane)
    {
        auto *grid = control<QTableView>("resultGrid");
        grid->setCurrentIndex(grid->model()->index(lane - 1, 1));
    }
    // Runs a menu command; a modal dialog it opens is handed to `act` once shown. A dialog
    // still open after two seconds is rejected, so a test cannot hang.
    void run(const char *command, std::function<void(QWidget *)> act)
    {
        QTimer poll;
        poll.setInterval(10);
        int tries = 0;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible()) {
                poll.stop();
                act(modal);
                if (modal->isVisible() && qobject_cast<QDialog *>(modal))
                    static_cast<QDialog *>(modal)->reject();
            } else if (++tries > 200) {
                poll.stop();
            }
        });
        poll.start();
        control<QAction>(command)->trigger();
        poll.stop();
    }
    QVariant stored(const QString &sql, const QVariantList &values = {})
    {
        auto db = Database::open(path);
        return db->scalar(sql, values);
    }
    QString seat(int resultKey)
    {
        return stored(QStringLiteral("SELECT Heat || '/' || Lane || '/' || (SELECT Scratch FROM "
                                     "Results WHERE ResultKey = ?) FROM Seeding WHERE ResultKey "
                                     "= ?"),
            { resultKey, resultKey })
            .toString();
    }
    static void pickAndAdd(QWidget *dialog, const QString &line)
    {
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("lsSwimmers"));
        ASSERT_NE(list, nullptr);
        const auto found = list->findItems(line, Qt::MatchStartsWith);
        ASSERT_EQ(found.size(), 1) << line.toStdString();
        emit list->itemClicked(found.first()); // enables "Add"
        list->setCurrentItem(found.first());
        dialog->findChild<QPushButton *>(QStringLiteral("Add"))->click();
    }

    QTemporaryDir dir;
    QString path;
    ScriptedPrompter prompter;
    ScriptedForms forms;
    std::unique_ptr<Rivo6> window;
    ResultsTab *tab = nullptr;
    int aaa = 0, bbb = 0, timedFinal = 0, withFinals = 0, other = 0, relay = 0;
    int newKey = 0, newResult = 0, boyKey = 0, visitorKey = 0;
    QList<int> tfResults;
    QMap<std::pair<int, int>, int> laneResults;
};

} // namespace

// A taken lane is replaced only on "Yes": the old swimmer ends scratched at heat 0, lane 0
// and the chosen entry takes the lane, un-scratched, in every view; "No" places nobody.
TEST_F(AddSwimmersTest, AddExistingEntryReplacesOnlyOnYes)
{
    choose(timedFinal);
    selectLane(2);
    prompter.answers = { Prompter::No };
    bool opened = false;
    run("mnuAddSwimmer", [&](QWidget *dialog) {
        opened = true;
        dialog->close();
    });
    EXPECT_FALSE(opened);
    EXPECT_EQ(seat(tfResults[1]), QStringLiteral("1/2/0"));

    // The entry without a Seeding row gets one, at the lane.
    prompter.answers = { Prompter::Yes };
    run("mnuAddSwimmer", [&](QWidget *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Add swimmer to event"));
        pickAndAdd(dialog, QStringLiteral("New, Kim"));
    });
    EXPECT_EQ(prompter.messages.back().text, QStringLiteral("Do you want to replace: Kim TF2 ?"));
    EXPECT_EQ(prompter.messages.back().title, QStringLiteral("Delete swimmer in this lane?"));
    EXPECT_EQ(seat(newResult), QStringLiteral("1/2/0"));
    EXPECT_EQ(seat(tfResults[1]), QStringLiteral("0/0/-1"));

    struct Case
    {
        const char *view;
        int raceType;
    };
    for (const Case &c : { Case { "opFinals", 3 }, Case { "opSemis", 6 } }) {
        SCOPED_TRACE(c.view);
        choose(withFinals);
        control<QRadioButton>(c.view)->click();
        selectLane(4);
        prompter.answers = { Prompter::Yes };
        run("mnuAddSwimmer", [&](QWidget *dialog) {
            auto *list = dialog->findChild<QListWidget *>(QStringLiteral("lsSwimmers"));
            ASSERT_EQ(list->count(), 1); // only the alternate beyond lane 10
            EXPECT_EQ(list->item(0)->text(), QStringLiteral("R%1L11, Kim (Scr)").arg(c.raceType));
            pickAndAdd(dialog, QStringLiteral("R%1L11").arg(c.raceType));
        });
        EXPECT_EQ(seat(laneResults[{ c.raceType, 11 }]), QStringLiteral("1/4/0"));
        EXPECT_EQ(seat(laneResults[{ c.raceType, 4 }]), QStringLiteral("0/0/-1"));
        EXPECT_EQ(seat(laneResults[{ c.raceType, 5 }]), QStringLiteral("1/5/0"));
    }
}

// "Add unentered swimmer": only swimmers with an individual entry and none in the event are
// offered; a dual meet puts the home club (its code in any case) in the first free odd lane
// and a visitor in the first free even one; typed times survive; a full heat enters nobody.
TEST_F(AddSwimmersTest, AddUnenteredSwimmerByLaneParity)
{
    choose(timedFinal);
    ASSERT_TRUE(
        tab->race().writeData(0, 3, QStringLiteral("1:01.00")) != RaceResults::Written::Refused);
    auto db = Database::open(path);
    AddAnySwimmer dialog(*db, timedFinal, 0, 99, QStringLiteral("F"), *window, prompter);
    auto *clubs = dialog.findChild<QListWidget *>(QStringLiteral("lsTeams"));
    ASSERT_EQ(clubs->count(), 2);
    dialog.chooseClub(0);
    auto *swimmers = dialog.findChild<QListWidget *>(QStringLiteral("lsSwimmers"));
    // AAA's girls of the other individual event; not those in this event nor the relay team.
    EXPECT_EQ(swimmers->count(), 6);
    EXPECT_TRUE(swimmers->findItems(QStringLiteral("Kim New"), Qt::MatchExactly).isEmpty());
    EXPECT_TRUE(swimmers->findItems(QStringLiteral("Kim Relay"), Qt::MatchExactly).isEmpty());

    dialog.findChild<QCheckBox *>(QStringLiteral("ckDual"))->setChecked(true);
    dialog.findChild<QLineEdit *>(QStringLiteral("txInitials"))->setText(QStringLiteral("bbb"));
    dialog.findChild<QRadioButton *>(QStringLiteral("opOdd"))->setChecked(true);
    dialog.chooseClub(1);
    ASSERT_EQ(swimmers->count(), 1);
    swimmers->setCurrentRow(0);
    dialog.add();
    // Lanes 1-4 are taken: the home club's first free odd lane is 5.
    EXPECT_EQ(stored(QStringLiteral("SELECT Seeding.Heat || '/' || Seeding.Lane FROM (Seeding "
                                    "INNER JOIN Results ON Seeding.ResultKey = Results.ResultKey) "
                                    "INNER JOIN Entry ON Results.Entrykey = Entry.Entrykey WHERE "
                                    "Entry.SwimmerKey = ? AND Entry.EventKey = ?"),
                  { visitorKey, timedFinal })
                  .toString(),
        QStringLiteral("1/5"));
    EXPECT_EQ(
        stored(QStringLiteral("SELECT Result FROM Results WHERE ResultKey = ?"), { tfResults[0] })
            .toFloat(),
        101.0f);
    EXPECT_EQ(swimmers->count(), 0);
    EXPECT_EQ(tab->currentHeat(), 1);

    // The mixed event's list offers the boy; the visitor's club is now "away": even lane 6.
    AddAnySwimmer mixed(*db, timedFinal, 0, 99, QStringLiteral("N"), *window, prompter);
    mixed.chooseClub(0);
    auto *offered = mixed.findChild<QListWidget *>(QStringLiteral("lsSwimmers"));
    ASSERT_EQ(offered->count(), 7);
    const auto boy = offered->findItems(QStringLiteral("Kim Boy"), Qt::MatchExactly);
    ASSERT_EQ(boy.size(), 1);
    offered->setCurrentItem(boy.first());
    mixed.findChild<QCheckBox *>(QStringLiteral("ckDual"))->setChecked(true);
    mixed.add(); // AAA is not the home club "bbb": first free even lane
    EXPECT_EQ(stored(QStringLiteral("SELECT Seeding.Lane FROM (Seeding INNER JOIN Results ON "
                                    "Seeding.ResultKey = Results.ResultKey) INNER JOIN Entry ON "
                                    "Results.Entrykey = Entry.Entrykey WHERE Entry.SwimmerKey = ? "
                                    "AND Entry.EventKey = ?"),
                  { boyKey, timedFinal })
                  .toInt(),
        6);
    EXPECT_EQ(
        mixed.findChild<QLineEdit *>(QStringLiteral("txInitials"))->text(), QStringLiteral("bbb"));

    // The heat is full now; and once the tab shows another event, "Add" refuses.
    const int entries = stored(QStringLiteral("SELECT COUNT(*) FROM Entry")).toInt();
    mixed.findChild<QCheckBox *>(QStringLiteral("ckDual"))->setChecked(false);
    // The boy is offered again, but the heat in memory still has no free lane.
    db->exec(QStringLiteral("DELETE FROM Entry WHERE SwimmerKey = ? AND EventKey = ?"),
        { boyKey, timedFinal });
    mixed.chooseClub(0);
    offered->setCurrentRow(0);
    const size_t shown = prompter.messages.size();
    mixed.add();
    ASSERT_EQ(prompter.messages.size(), shown + 1);
    EXPECT_TRUE(prompter.messages.back().text.contains(QStringLiteral("no free lane")));
    choose(withFinals);
    mixed.add();
    ASSERT_EQ(prompter.messages.size(), shown + 2);
    EXPECT_TRUE(prompter.messages.back().text.contains(QStringLiteral("no longer shows")));
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Entry")).toInt(), entries - 1);
}

// "Swimoff" switches the tab's mode: the View frame hides, the label and "Add swimmer to
// swimoff" show, and the event's swim-off rows load; switching back restores the view.
TEST_F(AddSwimmersTest, SwimoffTogglesTheMode)
{
    choose(timedFinal);
    control<QAction>("mnuSwimoff")->trigger();
    EXPECT_TRUE(control<QAction>("mnuSwimoff")->isChecked());
    EXPECT_TRUE(control<QWidget>("frRacetype")->isHidden());
    EXPECT_FALSE(control<QWidget>("lbSwimoff")->isHidden());
    EXPECT_TRUE(control<QAction>("mnuAddSwimoff")->isVisible());
    EXPECT_EQ(tab->race().getResultKey(1), 0); // no swim-off rows yet

    control<QAction>("mnuSwimoff")->trigger();
    EXPECT_FALSE(control<QAction>("mnuSwimoff")->isChecked());
    EXPECT_FALSE(control<QWidget>("frRacetype")->isHidden());
    EXPECT_TRUE(control<QWidget>("lbSwimoff")->isHidden());
    EXPECT_FALSE(control<QAction>("mnuAddSwimoff")->isVisible());
    EXPECT_EQ(tab->race().getResultKey(1), tfResults[0]);
}
