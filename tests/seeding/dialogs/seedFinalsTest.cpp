/*
 * Tests the dialog that seeds finals, semifinals and finals from semifinals, run against a meet
 * database whose events already have timed prelim swims. The fixture builds each event with prelim
 * results (raceType 2) in rising time order and puts the events in one session. It installs a
 * recording printer as the only printer and opens the dialog with a callback that collects each
 * program header it passes. Each test picks the session and an event by emitting the list widgets'
 * click signals, sets check boxes and presses Seed/Print. It then reads back the seats, the grid
 * model, the printed documents and the prompter's messages. Widgets are looked up by object name,
 * so renaming one in the dialog breaks these tests.
 */
#include "seeding/SeedingDb.h"

#include "foundation/racetype.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "platform/profile/IniFile.h"
#include "print/clsPrinters.h"
#include "seeding/dialogs/seedFinals.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

namespace {

// An event with finals and its prelims swum; the later rounds are seeded through the dialog.
class SeedFinalsTest : public SeedingDb
{
protected:
    void SetUp() override
    {
        SeedingDb::SetUp();
        // The meet file and the cached profile are dropped first, so the settings below are
        // written fresh rather than read back from an earlier test's copy.
        QFile::remove(SetupData().meetFile());
        IniFile::clearCache();
        SetupData setup;
        // Eight lanes, no lane order and two heats in finals give 2 × 8 = 16 seats. The 22-swimmer
        // test below counts on this to make its 17th swimmer the first alternate.
        setup.setLanes(8);
        setup.setLaneOrder(QString());
        setup.setFinalheats(2);
        setup.setSemiHeats(2);
        auto recorder = std::make_unique<RecordingPrinter>();
        // The raw pointer is kept before ownership moves into Printers; it stays valid until
        // Printers::reset in TearDown.
        recording = recorder.get();
        std::vector<std::unique_ptr<PrinterSurface>> list;
        list.push_back(std::move(recorder));
        Printers::install(std::move(list), 0);
        // The wrapper is built only after the recorder is installed, and the dialog takes it by
        // reference, so it must outlive every dialog a test opens.
        wrapper = std::make_unique<clsPrinters>();
    }
    void TearDown() override
    {
        // Torn down in reverse order: the wrapper goes before the printer list it wraps.
        wrapper.reset();
        Printers::reset();
    }

    template<typename T>
    static T *control(QWidget &dialog, const char *name)
    {
        // A missing widget is reported with its name, and null is returned to the caller.
        T *widget = dialog.findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // An event with `count` prelim swims timed 25.00, 25.50, ...
    int eventWith(int count, bool finals = true)
    {
        // Each entry is first added with a 30.0 seed time, then turned into a prelim swim with
        // result 25.0 + 0.5·i. Swim 0 is therefore the fastest; for example, i = 3 gives 26.50.
        // The swims are kept per event in that order.
        const int event = addEvent(finals);
        for (int i = 0; i < count; ++i) {
            const Swim s = addSwimmerEntry(event, 30.0f);
            db->exec(QStringLiteral("UPDATE Results SET raceType = 2, Result = ? WHERE "
                                    "ResultKey = ?"),
                { 25.0 + 0.5 * i, s.resultKey });
            swims[event] << s;
        }
        return event;
    }

    void addSession(const QList<int> &eventKeys)
    {
        db->exec(QStringLiteral("INSERT INTO Sessions (SessionName, RaceTypeKey) VALUES "
                                "('Evening', 3)"));
        const int key = int(db->lastInsertRowId());
        for (int eventKey : eventKeys)
            db->exec(QStringLiteral("INSERT INTO EvSessions (EventKey, SessionKey) VALUES (?, ?)"),
                { eventKey, key });
    }

    std::unique_ptr<seedFinals> open(Seeding::LaterRound round)
    {
        // The callback records each (event key, header) pair the dialog hands out, so tests can
        // check which rounds produce a program.
        auto dialog = std::make_unique<seedFinals>(
            round, *db, prompter, *wrapper, [this](int eventKey, const QString &header) {
                programs << qMakePair(eventKey, header);
            });
        auto *list = control<QListWidget>(*dialog, "lsSessions");
        // setCurrentRow alone does not emit itemClicked, so the click is emitted by hand to make
        // the dialog load the session's events. With no sessions the list is empty and nothing is
        // chosen.
        if (list->count() > 0) {
            list->setCurrentRow(0);
            emit list->itemClicked(list->item(0));
        }
        return dialog;
    }

    static void clickEvent(seedFinals &dialog, int row)
    {
        auto *list = control<QListWidget>(dialog, "lsEvents");
        list->setCurrentRow(row);
        emit list->itemClicked(list->item(row));
    }

    Seat roundSeat(const Swim &swim, int raceType)
    {
        // Finds the swim's row for the given round, which the seeding creates alongside the prelim
        // row, and returns that row's seat.
        const QVariant key = db->scalar(
            QStringLiteral("SELECT ResultKey FROM Results WHERE Entrykey = ? AND raceType = ?"),
            { swim.entryKey, raceType });
        return seatOf(key.toInt());
    }

    RecordingPrinter *recording = nullptr;
    std::unique_ptr<clsPrinters> wrapper;
    // Every program callback call, in order.
    QList<QPair<int, QString>> programs;
    QHash<int, QList<Swim>> swims;
};

} // namespace

TEST_F(SeedFinalsTest, CaptionsAndOnlyEventsWithFinals)
{
    const int finals = eventWith(3);
    const int timed = eventWith(3, false);
    addSession({ finals, timed });
    const struct
    {
        Seeding::LaterRound round;
        const char *caption;
    } cases[] = { { Seeding::LaterRound::Finals, "Seed Finals" },
        { Seeding::LaterRound::Semifinals, "Seed Semifinals" },
        { Seeding::LaterRound::FinalsFromSemis, "Seed finals from semifinals" } };
    // The same finals-plus-timed session is opened under each round; every round lists only the
    // event that has finals.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        auto dialog = open(c.round);
        EXPECT_EQ(dialog->windowTitle(), QLatin1String(c.caption));
        auto *events = control<QListWidget>(*dialog, "lsEvents");
        ASSERT_EQ(events->count(), 1);
        EXPECT_EQ(events->item(0)->data(Qt::UserRole).toInt(), finals);
    }
}

TEST_F(SeedFinalsTest, NoSessionsSaysSo)
{
    auto dialog = open(Seeding::LaterRound::Finals);
    EXPECT_EQ(control<QLabel>(*dialog, "lbStatus")->text(), "First define 1 or more sessions");
    control<QPushButton>(*dialog, "Seedit")->click(); // nothing chosen: nothing happens
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(SeedFinalsTest, SeedPrintPlacesPrintsAndWritesTheScoreboardFile)
{
    const int event = eventWith(22);
    addSession({ event });
    auto dialog = open(Seeding::LaterRound::Finals);
    const QString folder = dir.filePath(QStringLiteral("scb"));
    QDir().mkpath(folder);
    // The file name is queued for the save prompt. A press before any event is chosen only records
    // the folder and writes no file.
    prompter.fileNames.push_back(QDir(folder).filePath(QStringLiteral("anything.scb")));
    control<QPushButton>(*dialog, "Scbd")->click(); // before an event: the folder only
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());

    clickEvent(*dialog, 0);
    control<QCheckBox>(*dialog, "ckPrintsheets")->setChecked(true);
    control<QCheckBox>(*dialog, "ckScoreFiles")->setChecked(true);
    control<QCheckBox>(*dialog, "ckTimerSheets")->setChecked(true);
    control<QPushButton>(*dialog, "Seedit")->click();
    EXPECT_TRUE(prompter.messages.empty());

    const QList<Swim> &s = swims[event];
    // The fastest prelim swimmer (s[0]) is placed in heat 2, lane 4. s[16] is the 17th swimmer,
    // one past the 16 seats, so it gets lane 11, which the grid shows as "Alt". s[21], the 22nd,
    // gets heat 0 and lane 0.
    EXPECT_EQ(roundSeat(s[0], racetype::Final).heat, 2);
    EXPECT_EQ(roundSeat(s[0], racetype::Final).lane, 4);
    EXPECT_EQ(roundSeat(s[16], racetype::Final).lane, 11);
    EXPECT_EQ(roundSeat(s[21], racetype::Final).heat, 0);
    EXPECT_EQ(roundSeat(s[21], racetype::Final).lane, 0);

    // Seeding finals calls the program callback exactly once, for the seeded event.
    ASSERT_EQ(programs.size(), 1);
    EXPECT_EQ(programs[0].first, event);
    EXPECT_FALSE(programs[0].second.isEmpty());
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(Seeding::scoreboardFileName(event))));
    // Only timer sheets were asked to print, so the recorder holds a single document.
    EXPECT_EQ(recording->documents().size(), 1u); // the timer sheets

    // The grid: 21 placed rows and the 22nd; the alternates show "Alt".
    auto *grid = control<QTableView>(*dialog, "seedGrid");
    QAbstractItemModel *model = grid->model();
    ASSERT_EQ(model->rowCount(), 22);
    EXPECT_EQ(model->headerData(6, Qt::Horizontal).toString(), "Ln");
    EXPECT_EQ(model->index(16, 6).data().toString(), "Alt");
    EXPECT_EQ(model->index(0, 6).data().toString(), "4");
    EXPECT_FALSE(model->flags(model->index(0, 3)) & Qt::ItemIsEditable);

    // Typed heat and lane, and the Scr flag, reach the swim's rows.
    EXPECT_TRUE(model->setData(model->index(0, 5), QStringLiteral("1")));
    EXPECT_TRUE(model->setData(model->index(0, 6), QStringLiteral("7")));
    EXPECT_EQ(roundSeat(s[0], racetype::Final).heat, 1);
    EXPECT_EQ(roundSeat(s[0], racetype::Final).lane, 7);
    // Clicking the Scr cell (column 4) sets Scratch on the swim's raceType 3 row and shows the
    // cell as checked.
    emit grid->clicked(model->index(1, 4));
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT Scratch FROM Results WHERE Entrykey = ? AND "
                                          "raceType = 3"),
                      { s[1].entryKey })
                    .toBool());
    EXPECT_EQ(model->index(1, 4).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
}

TEST_F(SeedFinalsTest, SemifinalTimerSheetsAndAFailureShown)
{
    const int event = eventWith(5);
    addSession({ event });
    auto dialog = open(Seeding::LaterRound::Semifinals);
    clickEvent(*dialog, 0);
    control<QCheckBox>(*dialog, "ckTimerSheets")->setChecked(true);
    control<QPushButton>(*dialog, "Seedit")->click();
    // The second-fastest of five swimmers lands in heat 1 with two semifinal heats.
    EXPECT_EQ(roundSeat(swims[event][1], racetype::Semifinal).heat, 1);
    EXPECT_EQ(recording->documents().size(), 1u);
    EXPECT_EQ(recording->jobs().size(), 1u); // ended with the press
    // Unlike finals, seeding semifinals passes no program header.
    EXPECT_TRUE(programs.isEmpty());

    // From here on, any update of Seeding aborts. The second press must report that nothing was
    // changed, and the seat from the first press must stay as it was.
    db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Seeding "
                            "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    control<QPushButton>(*dialog, "Seedit")->click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains(QStringLiteral("nothing was changed")));
    EXPECT_EQ(roundSeat(swims[event][1], racetype::Semifinal).heat, 1);
}

// FinalHeats 0 would seed every finalist as an alternate: the finals dialogs ask first, and
// No leaves the round unseeded. The semifinals take their own heat count and do not ask.
TEST_F(SeedFinalsTest, NoFinalHeatsAsksBeforeSeeding)
{
    SetupData().setFinalheats(0);
    const int event = eventWith(4);
    addSession({ event });
    const QString question = QStringLiteral("Number of heats in finals is 0 (Setup > Meet "
                                            "parameters), so every finalist would be an "
                                            "alternate. Seed anyway?");
    const struct
    {
        const char *name;
        Seeding::LaterRound round;
        int answer;
        bool asked;
        bool seeded;
    } cases[] = {
        { "finals, No", Seeding::LaterRound::Finals, Prompter::No, true, false },
        { "finals from semifinals, No", Seeding::LaterRound::FinalsFromSemis, Prompter::No, true,
            false },
        { "finals, Yes", Seeding::LaterRound::Finals, Prompter::Yes, true, true },
        { "semifinals", Seeding::LaterRound::Semifinals, Prompter::No, false, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the prelims alone: rows that an earlier case seeded for the later
        // rounds are removed.
        db->exec(QStringLiteral("DELETE FROM Results WHERE raceType IN (3, 6)"));
        prompter.messages.clear();
        // Only this answer is queued, so a second question would find none.
        prompter.answers = { c.answer };
        auto dialog = open(c.round);
        clickEvent(*dialog, 0);
        control<QPushButton>(*dialog, "Seedit")->click();
        const int raceType = c.round == Seeding::LaterRound::Semifinals ? racetype::Semifinal
                                                                       : racetype::Final;
        const int rows = db->scalar(QStringLiteral("SELECT COUNT(*) FROM Results WHERE "
                                                   "raceType = ?"),
                               { raceType })
                             .toInt();
        EXPECT_EQ(rows > 0, c.seeded);
        // The question counts as asked only if the first message matches it word for word.
        const bool asked = !prompter.messages.empty() && prompter.messages[0].text == question;
        EXPECT_EQ(asked, c.asked);
        if (asked) {
            EXPECT_EQ(prompter.messages[0].style, Prompter::YesNo | Prompter::Question);
        }
    }
}
