#include "entries/dialogs/SetupMeet.h"

#include "foundation/Dates.h"
#include "foundation/SetupData.h"
#include "meet/Meet.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "scoring/KeptPlaces.h"
#include "scoring/PointsListModel.h"
#include "scoring/Scoring.h"
#include "support/MeetFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

QList<float> floats(std::initializer_list<int> values)
{
    QList<float> list;
    for (int v : values)
        list << float(v);
    return list;
}

// A new meet in a folder of its own, recorded as the current meet so that its rivo6.ini lives
// beside it. Plan 1 "Default" holds individual points 5, 3, 1 and relay points 10, 6.
class SetupMeetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString path = m_dir.filePath(QStringLiteral("meet.sqlite"));
        m_db = MeetFixture::createMeet(path);
        ASSERT_TRUE(settings.setDataPath(path));
        scoring.setDB(*m_db);
        scoring.putIndividualScores(floats({ 5, 3, 1 }), 1);
        scoring.putRelayScores(floats({ 10, 6 }), 1);
    }

    void open()
    {
        dialog = std::make_unique<SetupMeet>(
            *m_db, prompter, OmegaHooks { [this] { ++omegaStarts; }, [this] { ++omegaStops; } });
    }
    template<typename T = QLineEdit>
    T *control(const char *name)
    {
        T *widget = dialog->findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QString text(const char *name) { return control(name)->text(); }
    void type(const char *name, const QString &value) { control(name)->setText(value); }
    void press(const char *name) { control<QPushButton>(name)->click(); }
    // OK; true when the dialog closed.
    bool pressOK()
    {
        dialog->show();
        press("OK");
        return dialog->result() == QDialog::Accepted && !dialog->isVisible();
    }
    QList<float> shown() { return dialog->scoreModel()->points(); }
    QByteArray iniBytes()
    {
        QFile file(settings.meetFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
    SetupData settings;
    Scoring scoring;
    ScriptedPrompter prompter;
    std::unique_ptr<SetupMeet> dialog;
    int omegaStarts = 0;
    int omegaStops = 0;
};

} // namespace

TEST_F(SetupMeetTest, OkWithoutChangesWritesBackWhatWasShown)
{
    ASSERT_TRUE(settings.setLanes(8));
    ASSERT_TRUE(settings.setTotalLanes(10));
    ASSERT_TRUE(settings.setLaneOrder(" 4, 5, 3, 6, 2, 7, 1, 8"));
    ASSERT_TRUE(settings.putHeader("Spring Invitational"));
    ASSERT_TRUE(settings.setFinalheats(2));
    ASSERT_TRUE(settings.setFinalHeatName(1, "A final"));
    ASSERT_TRUE(settings.setFinalHeatName(2, "B final"));
    ASSERT_TRUE(settings.setLabelCount(1));
    ASSERT_TRUE(settings.setSplashPrice(2.5f));
    ASSERT_TRUE(settings.setDefLSC("PV"));
    ASSERT_TRUE(settings.setTimingSystem("OMEGA"));
    ASSERT_TRUE(settings.setTimingPort(1, 3));
    ASSERT_TRUE(settings.setDefSex("M"));
    ASSERT_TRUE(settings.setNoTimeError(false));

    open();
    EXPECT_EQ(text("Lanes"), " 8");
    EXPECT_EQ(text("Finalheats"), "2");
    EXPECT_EQ(text("fheatName(1)"), "B final");
    EXPECT_EQ(control<QComboBox>("lscList")->currentText(), "PV");
    EXPECT_TRUE(control<QRadioButton>("opOmega")->isChecked());
    // The stored port of console 1 is shown, not always Com1.
    EXPECT_TRUE(control<QRadioButton>("opCOm(2)")->isChecked());
    EXPECT_EQ(omegaStarts, 1);
    EXPECT_EQ(shown(), floats({ 5, 3, 1 }));

    ASSERT_TRUE(pressOK());
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(settings.getLanes(), 8);
    EXPECT_EQ(settings.getTotalLanes(), 10);
    EXPECT_EQ(settings.getLaneOrder(), "4, 5, 3, 6, 2, 7, 1, 8"); // values read back trimmed
    EXPECT_EQ(settings.getHeader(), "Spring Invitational");
    EXPECT_EQ(settings.Finalheats(), 2);
    EXPECT_EQ(settings.getFinalHeatName(1), "A final");
    EXPECT_EQ(settings.getFinalHeatName(2), "B final");
    EXPECT_EQ(settings.getLabelCount(), 2);
    EXPECT_FLOAT_EQ(settings.SplashPrice(), 2.5f);
    EXPECT_EQ(settings.DefLSC(), "PV");
    EXPECT_EQ(settings.getTimingSystem(), "OMEGA");
    EXPECT_EQ(settings.getTimingPort(1), 3);
    EXPECT_EQ(settings.getDefSex(), "M");
    EXPECT_FALSE(settings.getNoTimeError());
    EXPECT_EQ(scoring.getIndividualScores(1), floats({ 5, 3, 1 }));
    EXPECT_EQ(scoring.getRelayScores(1), floats({ 10, 6 }));
    // Omega chosen at OK restarts the capture once more.
    EXPECT_EQ(omegaStarts, 2);
    EXPECT_EQ(omegaStops, 0);
}

TEST_F(SetupMeetTest, CancelLeavesTheSettingsFileByteIdentical)
{
    ASSERT_TRUE(settings.setLanes(6));
    const QByteArray before = iniBytes();
    open();
    type("Lanes", "8");
    type("txHeader", "Changed");
    control<QRadioButton>("opColorado")->click();
    dialog->show();
    press("Cancel");
    EXPECT_EQ(iniBytes(), before);
    EXPECT_EQ(omegaStops, 0);
}

TEST_F(SetupMeetTest, NumberBoxesAreCheckedBeforeAnythingIsWritten)
{
    struct Case
    {
        const char *box;
        const char *typed;
        bool accepted;
        int lanes; // stored lanes when accepted
        int total; // stored total lanes when accepted
    };
    const Case cases[] = {
        { "txTotalLanes", "4", true, 6, 6 }, // total below lanes is stored as the lanes
        { "txTotalLanes", "9", true, 6, 9 },
        { "Lanes", "12", false, 0, 0 },
        { "Lanes", "0", false, 0, 0 },
        { "Lanes", "x", false, 0, 0 },
        { "Lanes", "10", true, 10, 10 },
        { "txTotalLanes", "11", false, 0, 0 },
        { "Finalheats", "5", false, 0, 0 },
        { "txSemiheats", "40000", false, 0, 0 },
        { "txIndMax", "-1", false, 0, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.box) + " = " + c.typed);
        ASSERT_TRUE(settings.setLanes(6));
        ASSERT_TRUE(settings.setTotalLanes(6));
        const QByteArray before = iniBytes();
        prompter.messages.clear();
        open();
        type(c.box, QString::fromLatin1(c.typed));
        type("txHeader", "New header");
        EXPECT_EQ(pressOK(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(settings.getLanes(), c.lanes);
            EXPECT_EQ(settings.getTotalLanes(), c.total);
        } else {
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(iniBytes(), before);
        }
        dialog.reset();
    }
    // The message names the box.
    open();
    type("Lanes", "12");
    pressOK();
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_TRUE(prompter.messages.back().text.contains("Number of Lanes"));
}

TEST_F(SetupMeetTest, LscHeatsNamesMeetNameAndDates)
{
    const QDate stored(2026, 6, 12);
    Meet meet;
    meet.setDB(*m_db);
    meet.openTable();
    meet.setMeetDate(stored);
    meet.setEndDate(stored);
    const QString storedName = meet.Meetname();

    struct Case
    {
        const char *lsc;
        const char *stored;
    };
    for (const Case c : { Case { "ny", "NY" }, Case { "nyc", "NY" } }) {
        SCOPED_TRACE(c.lsc);
        open();
        control<QComboBox>("lscList")->setCurrentText(QString::fromLatin1(c.lsc));
        ASSERT_TRUE(pressOK());
        EXPECT_EQ(settings.DefLSC(), QLatin1String(c.stored));
    }

    open();
    EXPECT_EQ(text("startDate"), "06/12/2026");
    EXPECT_TRUE(control("fheatName(0)")->isHidden());
    auto *finals = control("Finalheats");
    dialog->show();
    finals->setFocus();
    finals->selectAll();
    QTest::keyClicks(finals, "3");
    QFocusEvent leaving(QEvent::FocusOut); // the offscreen window never gets the focus
    QApplication::sendEvent(finals, &leaving);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QByteArray name = QStringLiteral("fheatName(%1)").arg(i).toLatin1();
        EXPECT_EQ(control(name.constData())->isHidden(), i >= 3);
    }
    EXPECT_FALSE(control<QLabel>("lbhtnum(2)")->isHidden());
    EXPECT_EQ(text("txNumhtScore"), "3");
    type("fheatName(2)", "C final");
    type("Meetname", "Typed name");
    type("startDate", "7/1/2026");
    type("endDate", "no date");
    ASSERT_TRUE(pressOK());
    EXPECT_EQ(settings.Finalheats(), 3);
    EXPECT_EQ(settings.getLabelCount(), 3);
    EXPECT_EQ(settings.getFinalHeatName(3), "C final");
    meet.openTable();
    EXPECT_NE(meet.Meetname(), storedName);
    EXPECT_EQ(meet.Meetname(), "Typed name");
    EXPECT_EQ(meet.meetDate(), QDate(2026, 7, 1));
    EXPECT_EQ(meet.endDate(), stored); // a text that is no date keeps the stored date
}

TEST_F(SetupMeetTest, DefaultLaneOrder)
{
    open();
    type("Lanes", "8");
    press("defLanes");
    EXPECT_EQ(text("txSeedorder"), " 4, 5, 3, 6, 2, 7, 1, 8");
}

// The presets take the lanes from the saved settings, not from the box.
TEST_F(SetupMeetTest, PresetsBySavedLanesAndHeats)
{
    struct Case
    {
        const char *button;
        int lanes;
        bool relays; // Relays shown when pressed
        const char *heats;
        QList<float> individual; // after pressing
        QList<float> relay;
    };
    const QList<float> ind0 = floats({ 5, 3, 1 });
    const QList<float> rel0 = floats({ 10, 6 });
    const Case cases[] = {
        { "DefaultUSS", 8, true, "2", ind0,
            floats({ 40, 34, 32, 30, 28, 26, 24, 22, 18, 14, 12, 10, 8, 6, 4, 2 }) },
        { "DefaultUSS", 6, false, "1", floats({ 7, 5, 4, 3, 2, 1 }), rel0 },
        { "DefaultUSS", 8, false, "1", floats({ 9, 7, 6, 5, 4, 3, 2, 1 }), rel0 },
        { "DefaultUSS", 7, false, "2", ind0, rel0 },
        { "DefaultUSS", 6, false, "3", ind0, rel0 },
        { "DefHS", 6, false, "1", floats({ 6, 4, 3, 2, 1 }), floats({ 8, 4, 2 }) },
        { "DefHS", 5, true, "1", floats({ 4, 3, 1 }), floats({ 6, 3, 1 }) },
        { "DefHS", 8, false, "1", ind0, rel0 },
        { "DefNCAA", 8, false, "2", floats({ 9, 4, 3, 2, 1 }), floats({ 11, 4, 2 }) },
        { "DefNCAA", 6, true, "2", floats({ 5, 3, 1 }), floats({ 7 }) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.button) + " lanes " + std::to_string(c.lanes));
        ASSERT_TRUE(settings.setLanes(c.lanes));
        ASSERT_TRUE(settings.setScoreHeats(1));
        open();
        type("Lanes", "4"); // not what the presets read
        if (c.relays)
            control<QRadioButton>("Relay")->click();
        type("txNumhtScore", QString::fromLatin1(c.heats));
        press(c.button);
        EXPECT_EQ(shown(), c.relays ? c.relay : c.individual);
        control<QRadioButton>(c.relays ? "Indiv" : "Relay")->click();
        EXPECT_EQ(shown(), c.relays ? c.individual : c.relay);
        // USS and NCAA store the heats to score when pressed, before any OK.
        if (QLatin1String(c.button) != QLatin1String("DefHS")) {
            EXPECT_EQ(settings.getScoreHeats(), QByteArray(c.heats).toInt());
        }
        dialog.reset();
    }
}

TEST_F(SetupMeetTest, ScoreGridEditsTheShownListAndOkStoresBothLists)
{
    open();
    PointsListModel *model = dialog->scoreModel();
    ASSERT_EQ(model->rowCount(), 4); // three places and the new row
    // A value typed over an existing row is kept.
    EXPECT_TRUE(model->setData(model->index(0, 1), "6"));
    // Typed into the new row, it becomes place 4.
    EXPECT_TRUE(model->setData(model->index(3, 1), "0.5"));
    EXPECT_FALSE(model->setData(model->index(1, 1), "many"));
    EXPECT_FALSE(model->setData(model->index(1, 0), "9")); // Place is read-only
    control<QRadioButton>("Relay")->click();
    EXPECT_EQ(shown(), floats({ 10, 6 }));
    auto *grid = control<QTableView>("scoreGrid");
    grid->setCurrentIndex(model->index(0, 1));
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(shown(), floats({ 6 }));
    ASSERT_TRUE(pressOK());
    EXPECT_EQ(scoring.getIndividualScores(1), (QList<float> { 6, 3, 1, 0.5f }));
    EXPECT_EQ(scoring.getRelayScores(1), floats({ 6 }));
}

// Points typed into the grid's editor, as a user types them, are kept as typed: over a row
// that holds points as in the empty row, not cut to two decimals. What the grid shows of them
// reads back as the same value.
TEST_F(SetupMeetTest, PointsTypedInTheGridAreKeptAsTyped)
{
    const struct
    {
        const char *what;
        int row;
        const char *typed;
        float kept;
    } cases[] = {
        { "over the first row", 0, "58.66667", 58.66667f },
        { "over the last row", 2, "0.125", 0.125f },
        { "into the empty row", 3, "58.66667", 58.66667f },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        open();
        dialog->show();
        auto *grid = control<QTableView>("scoreGrid");
        PointsListModel *model = dialog->scoreModel();
        const QModelIndex cell = model->index(c.row, 1);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        QWidget *editor = grid->indexWidget(cell);
        if (!editor)
            editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QLatin1String(c.typed));
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits what was typed once the editor has had the key.
        QCoreApplication::processEvents();
        ASSERT_GT(shown().size(), c.row);
        EXPECT_EQ(shown().at(c.row), c.kept);
        EXPECT_EQ(model->index(c.row, 1).data().toString(), QLatin1String(c.typed));
        ASSERT_TRUE(pressOK());
        EXPECT_EQ(scoring.getIndividualScores(1).value(c.row), c.kept);
        scoring.putIndividualScores(floats({ 5, 3, 1 }), 1);
        dialog.reset();
    }
}

TEST_F(SetupMeetTest, ScorePlans)
{
    // An empty answer adds nothing.
    open();
    auto *plans = control<QListWidget>("lsScorePlan");
    ASSERT_EQ(plans->count(), 1);
    prompter.inputs.push_back("");
    press("AddScoreName");
    EXPECT_EQ(plans->count(), 1);
    EXPECT_EQ(prompter.prompts.value(0), "Enter name for score group");

    // "County" is added, keeps its key and is not selected; a long name is cut to 40.
    prompter.inputs.push_back("County");
    press("AddScoreName");
    prompter.inputs.push_back(QString(50, QLatin1Char('x')));
    press("AddScoreName");
    ASSERT_EQ(plans->count(), 3);
    EXPECT_EQ(plans->currentRow(), 0);
    EXPECT_EQ(m_db->scalar("SELECT ScoreName FROM ScoreNames WHERE ScoreNameKey = ?",
                      { plans->item(1)->data(Qt::UserRole) })
                  .toString(),
        "County");
    EXPECT_EQ(plans->item(2)->text().size(), 40);

    // Choosing a plan loads its lists by its key; OK stores under that key.
    plans->setCurrentRow(1);
    EXPECT_TRUE(shown().isEmpty());
    dialog->scoreModel()->setData(dialog->scoreModel()->index(0, 1), "12");
    ASSERT_TRUE(pressOK());
    const int county = plans->item(1)->data(Qt::UserRole).toInt();
    EXPECT_EQ(scoring.getIndividualScores(county), floats({ 12 }));
    EXPECT_EQ(scoring.getIndividualScores(1), floats({ 5, 3, 1 }));
}

TEST_F(SetupMeetTest, AnEmptiedPlanListGetsDefaultOnOk)
{
    m_db->exec("DELETE FROM ScoreNames");
    m_db->exec("DELETE FROM Scoring");
    open();
    EXPECT_EQ(control<QListWidget>("lsScorePlan")->count(), 0);
    dialog->scoreModel()->setData(dialog->scoreModel()->index(0, 1), "4");
    ASSERT_TRUE(pressOK());
    const int key
        = m_db->scalar("SELECT ScoreNameKey FROM ScoreNames WHERE ScoreName = 'Default'").toInt();
    EXPECT_GT(key, 0);
    EXPECT_EQ(scoring.getIndividualScores(key), floats({ 4 }));
    EXPECT_EQ(m_db->scalar("SELECT COUNT(*) FROM Scoring WHERE ScoreNameKey = 0").toInt(), 0);
}

TEST_F(SetupMeetTest, TimingSystemChoice)
{
    ASSERT_TRUE(settings.setTimingSystem("NONE"));
    open();
    EXPECT_EQ(omegaStarts, 0);
    EXPECT_TRUE(control<QWidget>("comFrame")->isHidden());
    control<QRadioButton>("opBest")->click();
    EXPECT_FALSE(control<QWidget>("comFrame")->isHidden());
    control<QRadioButton>("opColorado")->click();
    EXPECT_TRUE(control<QWidget>("comFrame")->isHidden());
    ASSERT_TRUE(pressOK());
    EXPECT_EQ(settings.getTimingSystem(), "COLORADO");
    EXPECT_EQ(omegaStops, 1);
    EXPECT_EQ(omegaStarts, 0);

    open();
    control<QRadioButton>("opOmega")->click();
    control<QRadioButton>("opCOm(1)")->click();
    ASSERT_TRUE(pressOK());
    EXPECT_EQ(settings.getTimingSystem(), "OMEGA");
    EXPECT_EQ(settings.getTimingPort(1), 2);
    EXPECT_EQ(omegaStarts, 1);
}

// Focus and key events reach the dialog's filtered boxes while the form is still being built
// (a window system may deliver them between two controls): nothing reads a control that is
// not made yet, and the finished dialog still answers them.
TEST_F(SetupMeetTest, EventsDuringConstructionReadNoUnmadeControl)
{
    // Sends both filtered kinds of event to the heats box at every child added meanwhile.
    class Poker : public QObject
    {
    public:
        int sent = 0;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() != QEvent::ChildAdded || m_inside)
                return false;
            auto *box = qobject_cast<QLineEdit *>(watched->findChild<QLineEdit *>(
                QStringLiteral("Finalheats"), Qt::FindDirectChildrenOnly));
            if (!box)
                return false;
            m_inside = true;
            QFocusEvent out(QEvent::FocusOut);
            QCoreApplication::sendEvent(box, &out);
            QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
            QCoreApplication::sendEvent(box, &del);
            m_inside = false;
            ++sent;
            return false;
        }

    private:
        bool m_inside = false;
    } poker;
    qApp->installEventFilter(&poker);
    open();
    qApp->removeEventFilter(&poker);
    EXPECT_GT(poker.sent, 0);

    type("Finalheats", QStringLiteral("2"));
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(control("Finalheats"), &out);
    EXPECT_EQ(text("txNumhtScore"), QStringLiteral("2"));
}

// A points list and a team maximum are inputs of every placing that scores by them: OK places
// the rounds holding places again, in its transaction, and says so on the status bar; a list
// saved unchanged places nothing. Event 7, a timed final placed by plan 1 (5, 3, 1) without a
// maximum: Ann, Bea and Dee of AAA swam 29, 30 and 32, Cat of BBB 31, so Ann 5, Bea 3, Cat 1.
// With at most one scoring swim a club, Bea's points pass to Cat.
TEST_F(SetupMeetTest, APointsListOrATeamMaximumPlacesTheMeetAgain)
{
    const KeptPlaces kept(*m_db, &prompter);
    ASSERT_TRUE(settings.putScoring({ { "Level", "Single" } }));
    m_db->exec("INSERT INTO Events (EventNumber, strokeKey, Distance, Minage, Maxage, Sex, "
               "SeedCourseKey, FastCut, SlowCut, Final, Scoring, TimeTrial) VALUES ('7', 1, "
               "50, 0, 100, 'F', 1, 0, 0, 0, -1, 0)");
    const int event = int(m_db->lastInsertRowId());
    struct Swim
    {
        const char *name;
        const char *club;
        float result;
    };
    const Swim swims[] = { { "Ann", "AAA", 29 }, { "Bea", "AAA", 30 }, { "Cat", "BBB", 31 },
        { "Dee", "AAA", 32 } };
    for (const Swim &s : swims) {
        QVariant team = m_db->scalar("SELECT TeamKey FROM Teams WHERE TeamCode = ?", { s.club });
        if (team.isNull()) {
            m_db->exec("INSERT INTO Teams (TeamCode, TeamShort) VALUES (?, ?)", { s.club, s.club });
            team = m_db->lastInsertRowId();
        }
        m_db->exec("INSERT INTO Swimmer (Frname, Lname, Sex, AgeClass, TeamKey, Attached) "
                   "VALUES (?, 'Swim', 'F', 12, ?, -1)",
            { s.name, team });
        m_db->exec("INSERT INTO Entry (SwimmerKey, EventKey, SeedTime, Points, Unofficial, "
                   "SeedCourse) VALUES (?, ?, 0, 0, 0, 1)",
            { m_db->lastInsertRowId(), event });
        m_db->exec("INSERT INTO Results (Entrykey, Result, DQ, Scratch, raceType, Place) VALUES "
                   "(?, ?, 0, 0, 1, 0)",
            { m_db->lastInsertRowId(), s.result });
        m_db->exec("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, 1, ?)",
            { m_db->lastInsertRowId(), int(&s - swims) + 1 });
    }
    auto points = [this] {
        QStringList out;
        Statement &q = m_db->prepare("SELECT Swimmer.Frname, Entry.Points FROM Entry INNER JOIN "
                                     "Swimmer ON Swimmer.SwimmerKey = Entry.SwimmerKey ORDER "
                                     "BY Entry.Entrykey");
        while (q.step())
            out << QStringLiteral("%1 %2").arg(q.textValue(0)).arg(q.doubleValue(1));
        q.reset();
        return out.join(", ").toStdString();
    };
    struct Case
    {
        const char *change;
        std::function<void()> make;
        const char *points;
        bool placedAgain;
    };
    const Case cases[] = {
        { "nothing changed", [] {}, "Ann 5, Bea 3, Cat 1, Dee 0", false },
        { "1st place typed 8",
            [this] {
                ASSERT_TRUE(dialog->scoreModel()->setData(dialog->scoreModel()->index(0, 1), "8"));
            },
            "Ann 8, Bea 3, Cat 1, Dee 0", true },
        { "individual maximum 1", [this] { type("txIndMax", "1"); }, "Ann 5, Bea 0, Cat 3, Dee 0",
            true },
        // No relay event: nothing of the meet is placed by the relay maximum.
        { "relay maximum 1", [this] { type("txRelayMax", "1"); }, "Ann 5, Bea 3, Cat 1, Dee 0",
            false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        ASSERT_TRUE(settings.setMaxIndScore(0));
        ASSERT_TRUE(settings.setMaxRelayScore(0));
        scoring.putIndividualScores(floats({ 5, 3, 1 }), 1);
        scoring.doScoring(event, true);
        ASSERT_EQ(points(), "Ann 5, Bea 3, Cat 1, Dee 0");
        prompter.statusTexts.clear();
        open();
        c.make();
        ASSERT_TRUE(pressOK());
        EXPECT_EQ(points(), c.points);
        EXPECT_EQ(prompter.statusTexts.contains("Event 7 placed again"), c.placedAgain)
            << prompter.statusTexts.join(" | ").toStdString();
    }
}
