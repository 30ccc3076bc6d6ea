/*
 * Exercises the dialog that adds and edits a meet's events: its panel of age, sex, distance,
 * stroke and course choices, the Add Event button, the editable events grid, the age-list editor,
 * course changes and saving the meet file. The fixture points the settings at the meet's database
 * and folder, stores two final heats and adds the first event. Each test builds its own dialog
 * over the database and a ScriptedPrompter that records messages instead of showing them. Results
 * are read back from the Events table by SQL, through rowsFrom or through the grid's model, and
 * most tests also check that no message was raised.
 */
#include "meet/dialogs/EditMeetEvents.h"

#include "foundation/SetupData.h"
#include "platform/db/BoundTableModel.h"
#include "platform/db/Database.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "support/DivingScores.h"
#include "support/TestMeetDb.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// The meet's settings file and "ages.dat" lie in the meet's folder; the meet is in yards and
// starts with one event (key 1), so new events get keys from 2.
class EditMeetEventsTest : public TestMeetDb
{
protected:
    void SetUp() override
    {
        // The base set-up must run first, since db() and folder() come from it; the current folder
        // is set so that the dialog reads ages.dat and writes the meet file there.
        TestMeetDb::SetUp();
        ASSERT_TRUE(settings.setDataPath(db().path()));
        ASSERT_TRUE(settings.setFinalheats(2));
        AppPaths::setCurrentFolder(folder());
        addEvent();
    }
    // Clears the current folder so that no later test inherits this meet's folder.
    void TearDown() override { AppPaths::setCurrentFolder({}); }

    // Looks a child widget up by object name; a missing one is reported as a failure naming it,
    // and the null pointer is still returned.
    template<typename T>
    static T *control(QWidget &dialog, const QString &name)
    {
        T *widget = dialog.findChild<T *>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    // Selects the age group whose text matches exactly; if none or several match, the assertion
    // ends only this helper and the caller goes on with the earlier selection.
    static void chooseAge(EditMeetEvents &dialog, const QString &text)
    {
        auto *ages = control<QListWidget>(dialog, "lsAges");
        const QList<QListWidgetItem *> found = ages->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        ages->setCurrentItem(found.first());
    }

    // One Events row as the tests compare it: course is SeedCourseKey, heats is HeatsAtNight, and
    // the three flags are Final, TimeTrial and Scoring.
    struct Row
    {
        int key;
        QString number;
        QString sex;
        int minage, maxage, distance, stroke, course;
        bool final, timeTrial, scoring;
        int heats;
    };
    // Reads every event whose key is firstKey or higher, in key order, so rowsFrom(2) returns only
    // the events added after the fixture's first.
    std::vector<Row> rowsFrom(int firstKey)
    {
        std::vector<Row> rows;
        Recordset rs = Recordset::openQuery(
            db(), "SELECT * FROM Events WHERE EventKey >= ? ORDER BY EventKey", { firstKey });
        for (; !rs.eof(); rs.moveNext()) {
            rows.push_back({ rs.getInt("EventKey"), rs.getText("EventNumber"), rs.getText("Sex"),
                rs.getInt("Minage"), rs.getInt("Maxage"), rs.getInt("Distance"),
                rs.getInt("strokeKey"), rs.getInt("SeedCourseKey"), rs.getBool("Final"),
                rs.getBool("TimeTrial"), rs.getBool("Scoring"), rs.getInt("HeatsAtNight") });
        }
        return rows;
    }

    SetupData settings;
    // Collects messages and a busy depth instead of showing anything; tests read it to see whether
    // the dialog complained.
    ScriptedPrompter prompter;
};

} // namespace

TEST_F(EditMeetEventsTest, PanelStartsFromTheMeetAndTheDefaultAges)
{
    EditMeetEvents dialog(db(), prompter);
    EXPECT_EQ(dialog.windowTitle(), "Add and Edit Meet events");
    auto *ages = control<QListWidget>(dialog, "lsAges");
    QStringList texts;
    for (int i = 0; i < ages->count(); ++i)
        texts << ages->item(i)->text();
    // The default age groups are listed in this order, with the first one selected.
    EXPECT_EQ(texts, (QStringList { "10&U", "11-12", "13-14", "15-18", "Senior" }));
    EXPECT_EQ(ages->currentRow(), 0);
    EXPECT_EQ(control<QLineEdit>(dialog, "txDist")->text(), "50");
    EXPECT_TRUE(control<QRadioButton>(dialog, "opcourse(0)")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(dialog, "opSex(0)")->isChecked());
    EXPECT_TRUE(control<QCheckBox>(dialog, "Addboth")->isChecked());
    EXPECT_TRUE(control<QCheckBox>(dialog, "ckScoring")->isChecked());
    EXPECT_EQ(
        control<QPushButton>(dialog, "ChangeAll")->toolTip(), "Change all events to this course");

    // A click on the distance list copies it into the box.
    auto *distances = control<QListWidget>(dialog, "lsDist");
    distances->setCurrentRow(distances->count() - 1);
    EXPECT_EQ(control<QLineEdit>(dialog, "txDist")->text(), "1650");

    // The grid has fourteen columns in this order, and later tests use the EditMeetEvents column
    // constants as indexes into this model.
    QAbstractItemModel *grid = control<QTableView>(dialog, "evGrid")->model();
    QStringList captions;
    for (int c = 0; c < grid->columnCount(); ++c)
        captions << grid->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(captions,
        (QStringList { "#", "Num", "Sex", "Minage", "Maxage", "Dist", "Stroke", "Slowcut",
            "Fastcut", "Pr/Final", "TmTrl", "Course", "Scoring", "NtHts" }));
}

// Each case sets the panel (the meet's first event stays key 1) and presses "Add Event" once.
TEST_F(EditMeetEventsTest, AddEventFollowsThePanel)
{
    // A named panel setup and the rows that one press of Add Event must write with it.
    struct Case
    {
        const char *name;
        std::function<void(EditMeetEvents &)> set;
        std::vector<Row> expected;
    };
    // In the first case, the default panel plus age 11-12 adds girls and then boys as keys 2 and
    // 3, numbered " 2" and " 3" with a leading space: 50 yards freestyle (stroke 1, course 1),
    // scoring on and no night heats.
    const std::vector<Case> cases {
        { "girls first, both sexes, 11-12 50 free yards timed final",
            [](EditMeetEvents &d) { chooseAge(d, "11-12"); },
            { { 2, " 2", "F", 11, 12, 50, 1, 1, false, false, true, 0 },
                { 3, " 3", "M", 11, 12, 50, 1, 1, false, false, true, 0 } } },
        { "boys first",
            [](EditMeetEvents &d) {
                chooseAge(d, "11-12");
                control<QRadioButton>(d, "opSex(1)")->click();
            },
            { { 2, " 2", "M", 11, 12, 50, 1, 1, false, false, true, 0 },
                { 3, " 3", "F", 11, 12, 50, 1, 1, false, false, true, 0 } } },
        { "prelim/final keeps a time-trial check set before",
            [](EditMeetEvents &d) {
                // Senior is stored as ages 0 to 99, breaststroke as stroke 3 and the second course
                // as key 2. The final gets 2 night heats, the same count SetUp stores with
                // setFinalheats.
                chooseAge(d, "Senior");
                control<QCheckBox>(d, "Addboth")->setChecked(false);
                control<QCheckBox>(d, "ckTimetrial")->setChecked(true);
                // The time trial is checked before prelim/final is chosen; choosing prelim/final
                // disables the box, yet the stored event keeps TimeTrial true.
                control<QRadioButton>(d, "opEvent(1)")->click();
                EXPECT_FALSE(control<QCheckBox>(d, "ckTimetrial")->isEnabled());
                control<QLineEdit>(d, "txDist")->setText("200");
                control<QRadioButton>(d, "opBreast")->click();
                control<QRadioButton>(d, "opcourse(1)")->click();
                control<QCheckBox>(d, "ckScoring")->setChecked(false);
            },
            { { 2, " 2", "F", 0, 99, 200, 3, 2, true, true, false, 2 } } },
        { "mixed adds one event",
            [](EditMeetEvents &d) {
                // Mixed sex adds a single event stored as "N" even though Addboth is still
                // checked. The untouched first age row, 10&U, gives ages 0 to 10, the medley relay
                // is stroke 7, and the distance "x" is stored as 0 without a message.
                control<QRadioButton>(d, "opSex(2)")->click();
                control<QRadioButton>(d, "opMedrelay")->click();
                control<QLineEdit>(d, "txDist")->setText("x");
            },
            { { 2, " 2", "N", 0, 10, 0, 7, 1, false, false, true, 0 } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from the first event alone, and the AUTOINCREMENT counter for
        // Events is reset, so the added keys are 2 and 3 whatever earlier cases inserted.
        db().exec("DELETE FROM Events WHERE EventKey > 1");
        db().exec("UPDATE sqlite_sequence SET seq = 1 WHERE name = 'Events'");
        // A new dialog for each case, so each starts from the panel defaults rather than from the
        // previous case's choices.
        EditMeetEvents dialog(db(), prompter);
        c.set(dialog);
        control<QPushButton>(dialog, "AddEvent")->click();
        const std::vector<Row> rows = rowsFrom(2);
        ASSERT_EQ(rows.size(), c.expected.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row &a = rows[i];
            const Row &e = c.expected[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(a.key, e.key);
            EXPECT_EQ(a.number, e.number);
            EXPECT_EQ(a.sex, e.sex);
            EXPECT_EQ(a.minage, e.minage);
            EXPECT_EQ(a.maxage, e.maxage);
            EXPECT_EQ(a.distance, e.distance);
            EXPECT_EQ(a.stroke, e.stroke);
            EXPECT_EQ(a.course, e.course);
            EXPECT_EQ(a.final, e.final);
            EXPECT_EQ(a.timeTrial, e.timeTrial);
            EXPECT_EQ(a.scoring, e.scoring);
            EXPECT_EQ(a.heats, e.heats);
        }
        // The grid shows the new rows.
        EXPECT_EQ(dialog.model()->rowCount(), int(1 + c.expected.size()));
    }
    // Checked once after all cases: no case, including the one with the unreadable distance, may
    // raise a message.
    EXPECT_TRUE(prompter.messages.empty());
}

// A group of "ages.dat" is listed in the group wording and added with its two ages; after
// "Edit age group list" the list is read again.
TEST_F(EditMeetEventsTest, AgesComeFromTheAgeListFile)
{
    {
        // The file is closed at the end of this block, before the dialog reads it; its lines end
        // in CRLF and its numbers carry extra spaces.
        QFile file(QDir(folder()).filePath("ages.dat"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("13,99\r\n 9 ,  10 \r\n");
    }
    EditMeetEvents dialog(db(), prompter);
    auto *ages = control<QListWidget>(dialog, "lsAges");
    ASSERT_EQ(ages->count(), 2);
    // The spaces in the file do not reach the list: " 9 ,  10 " is listed as " 9- 10", and an
    // upper age of 99 is listed as "/O".
    EXPECT_EQ(ages->item(0)->text(), " 13/O");
    EXPECT_EQ(ages->item(1)->text(), " 9- 10");
    // With one sex only, Add Event writes a single event from the selected first group, giving
    // ages 13 to 99.
    control<QCheckBox>(dialog, "Addboth")->setChecked(false);
    control<QPushButton>(dialog, "AddEvent")->click();
    const std::vector<Row> rows = rowsFrom(2);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].minage, 13);
    EXPECT_EQ(rows[0].maxage, 99);

    // The age list editor saves at once; the panel then lists what it wrote.
    QTimer::singleShot(0, [] {
        auto *editor = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        auto *list = editor->findChild<QListWidget *>("lsAges");
        ASSERT_NE(list, nullptr);
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        editor->findChild<QPushButton *>("deleteAge")->click();
        editor->findChild<QPushButton *>("Save")->click();
    });
    control<QAction>(dialog, "mnuAges")->trigger();
    // The panel reads the file again after the editor: only the 9-10 group remains, and it is
    // selected.
    ASSERT_EQ(ages->count(), 1);
    EXPECT_EQ(ages->item(0)->text(), " 9- 10");
    EXPECT_EQ(ages->currentRow(), 0);
}

TEST_F(EditMeetEventsTest, GridCellsWriteAtOnceByName)
{
    EditMeetEvents dialog(db(), prompter);
    QAbstractItemModel *grid = control<QTableView>(dialog, "evGrid")->model();
    ASSERT_EQ(grid->rowCount(), 1);
    // The key column is read-only, and the stroke and course cells show names rather than their
    // stored keys.
    EXPECT_FALSE(grid->flags(grid->index(0, EditMeetEvents::KeyColumn)) & Qt::ItemIsEditable);
    EXPECT_EQ(grid->data(grid->index(0, EditMeetEvents::StrokeColumn)).toString(), "Free");
    EXPECT_EQ(grid->data(grid->index(0, EditMeetEvents::CourseColumn)).toString(), "YDS");
    EXPECT_EQ(
        grid->data(grid->index(0, EditMeetEvents::ScoringColumn), Qt::CheckStateRole), Qt::Checked);

    // One typed cell value: whether setData must accept it, the Events column it goes to, and what
    // that column must hold afterwards.
    struct Edit
    {
        int column;
        const char *typed;
        bool taken;
        const char *field;
        QVariant stored;
    };
    // The rows run in order on the same event, so a refused value expects whatever the previous
    // accepted one stored. Sex is upper-cased ("n" stores N), and SCM is course key 3.
    const Edit edits[] = {
        { EditMeetEvents::SexColumn, "n", true, "Sex", "N" },
        { EditMeetEvents::SexColumn, "X", false, "Sex", "N" },
        { EditMeetEvents::StrokeColumn, "Back", true, "strokeKey", 2 },
        { EditMeetEvents::StrokeColumn, "Crawl", false, "strokeKey", 2 },
        { EditMeetEvents::CourseColumn, "SCM", true, "SeedCourseKey", 3 },
        { EditMeetEvents::DistColumn, "400", true, "Distance", 400 },
        { EditMeetEvents::DistColumn, "four", false, "Distance", 400 },
        { EditMeetEvents::SlowcutColumn, "105.32", true, "SlowCut", 105.32f },
        // Cuts are typed as every other time; no time is no cut.
        { EditMeetEvents::SlowcutColumn, "NT", true, "SlowCut", 0.0f },
        { EditMeetEvents::SlowcutColumn, "1:00.60", true, "SlowCut", 100.6f },
        { EditMeetEvents::SlowcutColumn, "1.5:30.00", false, "SlowCut", 100.6f },
        { EditMeetEvents::SlowcutColumn, "DQ", false, "SlowCut", 100.6f },
        { EditMeetEvents::FastcutColumn, "28.6", true, "FastCut", 28.6f },
        { EditMeetEvents::FastcutColumn, "65.3", false, "FastCut", 28.6f },
        { EditMeetEvents::NumColumn, "1A", true, "EventNumber", "1A" },
    };
    // Each accepted value must raise no message and each refused one exactly one. A slow cut of
    // "1:00.60" is stored as 100.6, and a fast cut of 65.3 is refused.
    for (const Edit &e : edits) {
        SCOPED_TRACE(e.typed);
        prompter.messages.clear();
        EXPECT_EQ(grid->setData(grid->index(0, e.column), e.typed), e.taken);
        EXPECT_EQ(prompter.messages.size(), e.taken ? 0u : 1u);
        const QVariant stored
            = db().scalar(QString("SELECT %1 FROM Events WHERE EventKey = 1").arg(e.field));
        // Cuts are compared as floats, since values such as 105.32 are not exact in binary; the
        // other columns are compared as text, so stroke 2 matches whatever type the column
        // returns.
        if (e.stored.typeId() == QMetaType::Float)
            EXPECT_FLOAT_EQ(stored.toFloat(), e.stored.toFloat());
        else
            EXPECT_EQ(stored.toString(), e.stored.toString());
    }
    // The stored 100.6 and 28.6 are shown back as times with two decimals.
    EXPECT_EQ(grid->data(grid->index(0, EditMeetEvents::SlowcutColumn)).toString(), "1:00.60");
    EXPECT_EQ(grid->data(grid->index(0, EditMeetEvents::FastcutColumn)).toString(), "28.60");
    prompter.messages.clear();
    // A fast cut of 0.003 is refused, and the message text is checked exactly.
    EXPECT_FALSE(grid->setData(grid->index(0, EditMeetEvents::FastcutColumn), "0.003"));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "Illegal time");
}

// A diving event's cuts are scores: shown as points and typed as every diving score is.
TEST_F(EditMeetEventsTest, ADivingCutIsTypedAsPoints)
{
    // Stroke 8 makes event 1 a diving event; its untouched slow cut shows as NT, and the fast cut
    // 250 shows as points with two decimals.
    db().exec("UPDATE Events SET strokeKey = 8, FastCut = 250 WHERE EventKey = 1");
    EditMeetEvents dialog(db(), prompter);
    QAbstractItemModel *grid = control<QTableView>(dialog, "evGrid")->model();
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->data(grid->index(0, EditMeetEvents::FastcutColumn)).toString(), "250.00");
    EXPECT_EQ(grid->data(grid->index(0, EditMeetEvents::SlowcutColumn)).toString(), "NT");
    // Holds the last accepted score. It starts at 0, the slow cut's stored value, so a refusal
    // before any acceptance must leave 0 in the table.
    float points = 0;
    // Each TypedScores entry is tried on the slow cut in turn, and the stored value must equal the
    // points of the last accepted entry.
    for (const TypedScore &score : TypedScores) {
        SCOPED_TRACE(score.text);
        prompter.messages.clear();
        const QModelIndex cell = grid->index(0, EditMeetEvents::SlowcutColumn);
        EXPECT_EQ(grid->setData(cell, score.text), score.taken);
        if (score.taken) {
            points = score.points;
            EXPECT_TRUE(prompter.messages.empty());
            EXPECT_EQ(grid->data(cell).toString(), score.shown);
        } else {
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.messages[0].text, DivingScoreRefusal);
        }
        EXPECT_FLOAT_EQ(
            db().scalar("SELECT SlowCut FROM Events WHERE EventKey = 1").toFloat(), points);
    }
}

// The grid's check cells flip on a click inside the cell, whichever row is current, and on
// nothing else (the armed toggle flipped the check column of whatever row became current).
TEST_F(EditMeetEventsTest, CheckCellsFlipOnlyOnAClickInsideThem)
{
    // A second event gives the grid two rows, keys 1 and 2.
    addEvent();
    EditMeetEvents dialog(db(), prompter);
    // The dialog must be shown and exposed so that cells have on-screen rectangles for the mouse
    // clicks.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto *view = control<QTableView>(dialog, "evGrid");
    // Scrolls the cell into view, then clicks the center of its rectangle in the viewport.
    auto click = [view](int row, int column) {
        const QModelIndex index = view->model()->index(row, column);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    };
    // The stored value: -1 true, 0 false.
    auto flag = [this](int key, const char *field) {
        return db()
            .scalar(QString("SELECT CAST(%1 AS INTEGER) FROM Events WHERE EventKey = ?").arg(field),
                { key })
            .toInt();
    };
    // A cell of row 0 is made current first, so the first click lands on a row that is not
    // current.
    view->setCurrentIndex(view->model()->index(0, EditMeetEvents::DistColumn));

    // The click on row 1 clears Scoring for key 2 only; the second click, now on the current cell,
    // sets it again.
    click(1, EditMeetEvents::ScoringColumn);
    EXPECT_EQ(flag(2, "Scoring"), 0);
    EXPECT_EQ(flag(1, "Scoring"), -1);
    click(1, EditMeetEvents::ScoringColumn); // the current cell, clicked again
    EXPECT_EQ(flag(2, "Scoring"), -1);

    click(0, EditMeetEvents::FinalColumn);
    EXPECT_EQ(flag(1, "Final"), -1);
    // Clicks on distance cells must change neither distance, time trial nor either row's Final.
    click(1, EditMeetEvents::DistColumn);
    click(0, EditMeetEvents::DistColumn);
    for (int key : { 1, 2 }) {
        SCOPED_TRACE(key);
        EXPECT_EQ(flag(key, "Distance"), 100);
        EXPECT_EQ(flag(key, "TimeTrial"), 0);
    }
    EXPECT_EQ(flag(1, "Final"), -1);
    EXPECT_EQ(flag(2, "Final"), 0);
    EXPECT_EQ(view->model()->data(
                  view->model()->index(0, EditMeetEvents::FinalColumn), Qt::CheckStateRole),
        Qt::Checked);
}

// An event stays while any entry refers to it, also a scratched one that the prelim list
// leaves out; an event without entries goes.
TEST_F(EditMeetEventsTest, EventWithAnyEntryIsNotDeleted)
{
    // Event 1 gets an entry whose only result is scratched; the second event has no entry.
    const int kept = 1;
    const int gone = addEvent();
    db().exec("INSERT INTO Entry (SwimmerKey, EventKey, SeedCourse) VALUES (1, ?, 1)", { kept });
    const int entry = db().scalar("SELECT max(Entrykey) FROM Entry").toInt();
    db().exec("INSERT INTO Results (Entrykey, Scratch, raceType) VALUES (?, -1, 1)", { entry });

    EditMeetEvents dialog(db(), prompter);
    auto *view = control<QTableView>(dialog, "evGrid");
    // Delete is pressed on row 0 and then on row 1; because row 0 stays, row 1 is still the event
    // without entries when its turn comes.
    for (int row : { 0, 1 }) {
        view->selectRow(row);
        QTest::keyClick(view, Qt::Key_Delete);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Events WHERE EventKey = ?", { kept }), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Events WHERE EventKey = ?", { gone }), 0);
    EXPECT_EQ(dialog.model()->rowCount(), 1);
    // The event that is kept is refused without any message.
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(EditMeetEventsTest, ChangeAllSetsEveryEventsCourse)
{
    // Both events are to be moved to the second course option, key 2, which the grid shows as LCM.
    addEvent();
    {
        // This dialog is destroyed at the end of its block, before all events are deleted.
        EditMeetEvents dialog(db(), prompter);
        control<QRadioButton>(dialog, "opcourse(1)")->click();
        control<QPushButton>(dialog, "ChangeAll")->click();
        EXPECT_EQ(count("SELECT COUNT(*) FROM Events WHERE SeedCourseKey = 2"), 2);
        EXPECT_EQ(
            dialog.model()->data(dialog.model()->index(1, EditMeetEvents::CourseColumn)).toString(),
            "LCM");
    }
    db().exec("DELETE FROM Events");
    EditMeetEvents dialog(db(), prompter);
    // With an empty Events table, Change All must write nothing and raise no message.
    control<QPushButton>(dialog, "ChangeAll")->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Events"), 0);
    EXPECT_TRUE(prompter.messages.empty());
}

// "Save as Rv6 meet file" writes the meet's own set-up file, named after the meet, in the
// meet's folder, with the events of the table.
TEST_F(EditMeetEventsTest, SaveWritesTheMeetFile)
{
    db().exec("UPDATE Meet SET MeetName = ?", { "Spring Open" });
    EditMeetEvents dialog(db(), prompter);
    // Boys first with both sexes adds events 2 (M) and 3 (F), so the file lists three events.
    control<QRadioButton>(dialog, "opSex(1)")->click();
    control<QPushButton>(dialog, "AddEvent")->click();
    control<QAction>(dialog, "mnusave")->trigger();
    EXPECT_TRUE(prompter.messages.empty());
    // A busy depth of 0 means every busy state entered during the save was left again.
    EXPECT_EQ(prompter.busyDepth, 0);
    // The file name is the meet name with the rv6 suffix, in the folder made current in SetUp.
    QFile file(QDir(folder()).filePath("Spring Open.rv6"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Lines end in CRLF, and the event count is written with a leading space.
    EXPECT_TRUE(text.contains("Name=Spring Open\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("EventCount= 3\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("[Event 3]\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Sex=M\r\n")) << text.toStdString();
}
