/*
 * Tests the dialog that seeds prelims and timed finals and prints their heat sheets and timer
 * sheets. The fixture sets six lanes with lane order 3,4,2,5,1,6 and installs a recording printer
 * that keeps every job, document and page. Tests build events whose swimmers have seed times of
 * 60.00, 61.00 and so on, group them in one session, then drive the dialog by object name: picking
 * a session, choosing whole-session or single-event mode, setting options and pressing Seed/Print,
 * reprint, delete or scoreboard. Results are read back through seededCount, the printed pages and
 * jobs, the grid model and the prompter's messages. Failures are forced with SQLite triggers on
 * tmpSeed and a custom SQL function.
 */
#include "seeding/SeedingDb.h"

#include "foundation/VbText.h"
#include "platform/db/MeetFileLock.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "platform/profile/IniFile.h"
#include "seeding/dialogs/seeder.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

#include <sqlite3.h>

namespace {

// Sessions of events with a dozen swimmers each, seeded through the dialog onto a recording
// printer, which keeps every document (print job) with its pages.
class SeederTest : public SeedingDb
{
protected:
    void SetUp() override
    {
        SeedingDb::SetUp();
        // Starts from a fresh meet file and profile cache, so the lane settings below are not
        // mixed with an earlier test's.
        QFile::remove(SetupData().meetFile());
        IniFile::clearCache();
        SetupData().setLanes(6);
        // With this order the fastest swimmer of a heat takes lane 3, as the lane-swap test below
        // relies on.
        SetupData().setLaneOrder(QStringLiteral("3,4,2,5,1,6"));
        auto recorder = std::make_unique<RecordingPrinter>();
        printer = recorder.get();
        std::vector<std::unique_ptr<PrinterSurface>> list;
        list.push_back(std::move(recorder));
        Printers::install(std::move(list), 0);
    }
    // After the reset, `printer` no longer points at a live recorder.
    void TearDown() override { Printers::reset(); }

    template<typename T>
    static T *control(QWidget &dialog, const char *name)
    {
        T *widget = dialog.findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // An event with `count` swimmers seeded 60.00, 61.00, ...
    int eventWith(int count, bool finals = false)
    {
        // Unlike the finals fixture, events here are timed finals by default. Swimmer i gets seed
        // time 60 + i, so swimmer 0 is the fastest.
        const int event = addEvent(finals);
        for (int i = 0; i < count; ++i)
            swims[event] << addSwimmerEntry(event, 60.0f + float(i));
        return event;
    }

    void addSession(const QList<int> &eventKeys)
    {
        db->exec(QStringLiteral("INSERT INTO Sessions (SessionName, RaceTypeKey) VALUES "
                                "('Morning', 1)"));
        const int key = int(db->lastInsertRowId());
        for (int eventKey : eventKeys) {
            db->exec(QStringLiteral("INSERT INTO EvSessions (EventKey, SessionKey) VALUES (?, ?)"),
                { eventKey, key });
        }
    }

    static void chooseSession(seeder &dialog)
    {
        // Always the first (only) session. The click is emitted because setCurrentRow does not
        // emit itemClicked.
        auto *list = control<QListWidget>(dialog, "lsSessions");
        list->setCurrentRow(0);
        emit list->itemClicked(list->item(0));
    }
    static void clickEvent(seeder &dialog, int row)
    {
        auto *list = control<QListWidget>(dialog, "lsEvents");
        list->setCurrentRow(row);
        emit list->itemClicked(list->item(row));
    }

    int seededCount(int eventKey)
    {
        // Counts Seeding rows of every round of the event whose heat is above 0; rows left at heat
        // 0 are not counted.
        return db
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM Seeding INNER JOIN Results ON "
                                    "Seeding.ResultKey = Results.ResultKey INNER JOIN Entry "
                                    "ON Results.Entrykey = Entry.Entrykey WHERE "
                                    "Entry.EventKey = ? AND Seeding.Heat > 0"),
                { eventKey })
            .toInt();
    }

    // The lane printed before the swimmer's name on a heat sheet page, or "".
    static QString printedLane(const RecordingPrinter::Page &page, const QString &name)
    {
        // For each text holding the name, returns the first text on the same line that lies to its
        // left, in page order rather than the nearest one. An absent name gives "".
        for (const auto &text : page.texts) {
            if (!text.text.contains(name))
                continue;
            for (const auto &other : page.texts) {
                if (other.y == text.y && other.x < text.x)
                    return other.text.trimmed();
            }
        }
        return {};
    }

    RecordingPrinter *printer = nullptr;
    // Each event's swims in seed-time order.
    QHash<int, QList<Swim>> swims;
};

} // namespace

TEST_F(SeederTest, EntireSessionPrintsAJobPerEventAndTimerSheetsOfEach)
{
    // Four, five and three swimmers each fit one six-lane heat, so every event is one page per
    // copy.
    const int e1 = eventWith(4), e2 = eventWith(5), e3 = eventWith(3);
    addSession({ e1, e2, e3 });
    seeder dialog(*db, prompter);
    chooseSession(dialog);
    EXPECT_TRUE(control<QRadioButton>(dialog, "opSession")->isChecked());
    ASSERT_EQ(control<QListWidget>(dialog, "lsEvents")->count(), 3);
    control<QCheckBox>(dialog, "ckSeeding")->setChecked(true);
    control<QLineEdit>(dialog, "txCopies")->setText(QStringLiteral("3"));
    auto *timers = control<QCheckBox>(dialog, "ckTimerSheets");
    auto *twoPerPage = control<QCheckBox>(dialog, "ckTwoPerpage");
    // Two-per-page is enabled only while timer sheets are checked.
    EXPECT_FALSE(twoPerPage->isEnabled());
    timers->setChecked(true);
    EXPECT_TRUE(twoPerPage->isEnabled());
    control<QPushButton>(dialog, "Seedit")->click();

    for (int event : { e1, e2, e3 })
        EXPECT_EQ(seededCount(event), int(swims[event].size()));
    // After a session run, the dialog is left on the last event it seeded.
    EXPECT_EQ(dialog.currentEvent(), e3);
    // Three heat sheet jobs of three pages (a copy per page), then the timer sheets of every
    // event seeded, in list order, each event its own job of a page per lane.
    ASSERT_EQ(printer->documents().size(), 6u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(printer->documents()[i].pages.size(), 3u);
        const RecordingPrinter::Document &timerJob = printer->documents()[3 + i];
        ASSERT_EQ(timerJob.pages.size(), 6u);
        // "Lane  1" has two spaces; the timer sheet's text is matched exactly.
        const QString lane1
            = QStringLiteral("Lane  1 -- Event ") + Str(QList<int> { e1, e2, e3 }[i]);
        EXPECT_TRUE(timerJob.pages.front().strings().join('\n').contains(lane1));
    }

    // Reprint: every selected event's sheets and timer sheets, nothing seeded.
    printer->clear();
    auto *events = control<QListWidget>(dialog, "lsEvents");
    // Reprint prints every selected event. The second document has a page per lane, so each
    // event's timer sheets follow its own heat sheet.
    events->selectAll();
    control<QLineEdit>(dialog, "txCopies")->setText(QStringLiteral("1"));
    control<QPushButton>(dialog, "reprint")->click();
    ASSERT_EQ(printer->documents().size(), 6u);
    EXPECT_EQ(printer->documents()[1].pages.size(), 6u);

    // Copies 0 prints no heat sheet and still ends the job.
    printer->clear();
    timers->setChecked(false);
    // Copies 0 with timer sheets off leaves no page at all. The open document is checked too, to
    // show no page was started.
    control<QLineEdit>(dialog, "txCopies")->setText(QStringLiteral("0"));
    control<QRadioButton>(dialog, "opEvent")->click();
    clickEvent(dialog, 0);
    control<QPushButton>(dialog, "Seedit")->click();
    EXPECT_TRUE(printer->allPages().empty());
    EXPECT_TRUE(printer->openDocument().pages.empty());
}

// Seed/Print inside its command's job, as the menu runs it: each press is one job, ended as
// the press ends, so its sheets are out while the window is still open, and the next press is
// a job of its own under the command's name.
TEST_F(SeederTest, EachSeedPrintIsAJobOutBeforeTheWindowCloses)
{
    const QString name = QStringLiteral("Spring Open - Seed prelims and timed finals");
    addSession({ eventWith(4), eventWith(5) });
    {
        // The command's job spans the dialog's lifetime, yet each press is recorded as a finished
        // job of its own under the command's name.
        const PrintJob command(name);
        seeder dialog(*db, prompter);
        chooseSession(dialog);
        control<QCheckBox>(dialog, "ckSeeding")->setChecked(true);
        control<QCheckBox>(dialog, "ckTimerSheets")->setChecked(true);
        for (int press = 1; press <= 2; ++press) {
            SCOPED_TRACE(press);
            control<QPushButton>(dialog, "Seedit")->click();
            ASSERT_EQ(printer->jobs().size(), size_t(press));
            EXPECT_EQ(printer->jobs().back().name, name);
            // Each press prints two events, each with a heat sheet and a timer sheet document.
            EXPECT_EQ(printer->jobs().back().documents, 4); // two heat sheets, two timer sheets
            EXPECT_FALSE(printer->documentOpen());
        }
    }
    // Closing the command's scope adds no further job.
    EXPECT_EQ(printer->jobs().size(), 2u);
}

TEST_F(SeederTest, CopiesArrowsAndOptions)
{
    addSession({ eventWith(2) });
    seeder dialog(*db, prompter);
    auto *copies = control<QLineEdit>(dialog, "txCopies");
    auto *arrows = control<QWidget>(dialog, "UpDown1");
    // The copies box shows its number with a leading space; down gives " 1", and two ups then give
    // " 3".
    arrows->findChild<QToolButton *>("down")->click();
    EXPECT_EQ(copies->text(), QStringLiteral(" 1"));
    arrows->findChild<QToolButton *>("up")->click();
    arrows->findChild<QToolButton *>("up")->click();
    EXPECT_EQ(copies->text(), QStringLiteral(" 3"));
    auto *limit = control<QLineEdit>(dialog, "txLimit");
    EXPECT_FALSE(limit->isEnabled());
    control<QCheckBox>(dialog, "ckLimit")->click();
    EXPECT_TRUE(limit->isEnabled());
    limit->setText(QStringLiteral("2"));
    // Unchecking the limit resets its value to "0" and disables it again.
    control<QCheckBox>(dialog, "ckLimit")->click();
    EXPECT_EQ(limit->text(), QStringLiteral("0"));
    EXPECT_FALSE(limit->isEnabled());
}

TEST_F(SeederTest, WithoutSessionsTheDialogSaysSo)
{
    seeder dialog(*db, prompter);
    EXPECT_EQ(control<QLabel>(dialog, "lbStatus")->text(),
        QStringLiteral("You must first define 1 or more sessions"));
}

TEST_F(SeederTest, SeedingAnEventAlone)
{
    const int finals = eventWith(12, true);
    const int timed = eventWith(12);
    const int partner = eventWith(2);
    addSession({ finals, timed, partner });
    // The timed final and a two-swimmer partner form combined group 1.
    db->exec(QStringLiteral("INSERT INTO Combined (GroupNumber, eventKey) VALUES (1, ?), (1, ?)"),
        { timed, partner });

    seeder dialog(*db, prompter);
    chooseSession(dialog);
    control<QCheckBox>(dialog, "ftoslow")->setChecked(true);
    control<QCheckBox>(dialog, "ckLimit")->setChecked(true);
    // A heat limit of 1 is set for every event seeded below.
    control<QLineEdit>(dialog, "txLimit")->setText(QStringLiteral("1"));
    control<QRadioButton>(dialog, "opEvent")->click();

    // An event with finals is circle-seeded: the heat limit leaves every swimmer a heat.
    clickEvent(dialog, 0);
    control<QPushButton>(dialog, "Seedit")->click();
    EXPECT_EQ(seededCount(finals), 12);
    // The timed final takes the limit, and leaves its combined group.
    clickEvent(dialog, 1);
    control<QPushButton>(dialog, "Seedit")->click();
    // One heat of six lanes takes the six fastest of twelve; seeding also removes both rows of the
    // combined group.
    EXPECT_EQ(seededCount(timed), 6);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Combined")).toInt(), 0);
    auto *grid = control<QTableView>(dialog, "seedGrid");
    EXPECT_EQ(grid->model()->rowCount(), 12);
    EXPECT_EQ(grid->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Scr"));
    // All 12 entries are listed; the 12th, beyond the one-heat limit, is marked "X" in the Scr
    // column.
    EXPECT_EQ(grid->model()->index(11, 6).data().toString(), QStringLiteral("X"))
        << "outside the heat limit";

    // A flipped "Scr" changes the working row only: the swimmer stays on the heat sheet.
    control<QCheckBox>(dialog, "ckLimit")->setChecked(false);
    control<QPushButton>(dialog, "Seedit")->click();
    emit grid->clicked(grid->model()->index(0, 6));
    EXPECT_EQ(grid->model()->index(0, 6).data().toString(), QStringLiteral("X"));
    // The flip is not written to Results: no row has Scratch set.
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT COUNT(*) FROM Results WHERE Scratch <> 0")).toInt(), 0);
    printer->clear();
    control<QPushButton>(dialog, "reprint")->click();
    // S13 is the timed final's fastest swimmer, the row flipped.
    bool found = false;
    // The flipped swimmer still has a lane printed beside the name on the reprinted sheets.
    for (const auto &page : printer->allPages())
        found = found || !printedLane(page, QStringLiteral("Ann S13")).isEmpty();
    EXPECT_TRUE(found);

    // "Delete" removes the seeding of every round of the event.
    const Swim &swim = swims[finals].first();
    // A later-round (raceType 3) row is added and seeded for the finals event's fastest swimmer,
    // so the delete is shown to reach beyond the prelim rows.
    db->exec(QStringLiteral("INSERT INTO Results (Entrykey, Result, raceType) VALUES (?, 0, 3)"),
        { swim.entryKey });
    seeding->addSeed(int(db->lastInsertRowId()), 1, 3);
    clickEvent(dialog, 0);
    control<QPushButton>(dialog, "delSeed")->click();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Seeding INNER JOIN Results ON "
                                        "Seeding.ResultKey = Results.ResultKey INNER JOIN Entry "
                                        "ON Results.Entrykey = Entry.Entrykey WHERE "
                                        "Entry.EventKey = ?"),
                    { finals })
                  .toInt(),
        0);
}

TEST_F(SeederTest, AClickShowsTheStoredLanesAndReprintKeepsLaneMoves)
{
    const int event = eventWith(6);
    addSession({ event });
    seeder dialog(*db, prompter);
    chooseSession(dialog);
    control<QRadioButton>(dialog, "opEvent")->click();
    clickEvent(dialog, 0);
    // A click only loads and shows the event; nothing is written to Seeding until Seed/Print.
    EXPECT_EQ(seededCount(event), 0) << "a click places nothing";
    control<QPushButton>(dialog, "Seedit")->click();
    ASSERT_EQ(seededCount(event), 6);

    // The results entry moved the fastest swimmer (lane 3) to lane 6 and the other back.
    const int fastest = swims[event].first().resultKey;
    const Seat fastSeat = seatOf(fastest);
    const int other = swims[event].last().resultKey;
    const Seat otherSeat = seatOf(other);
    // The two lanes are swapped directly in Seeding, as a results entry would do, so the dialog
    // must show the stored lanes rather than re-derive them.
    db->exec(QStringLiteral("UPDATE Seeding SET Lane = ? WHERE ResultKey = ?"),
        { otherSeat.lane, fastest });
    db->exec(QStringLiteral("UPDATE Seeding SET Lane = ? WHERE ResultKey = ?"),
        { fastSeat.lane, other });

    control<QCheckBox>(dialog, "ftoslow")->setChecked(true);
    // Clicking the event again must keep the swapped seat in the database and show it in the
    // grid's lane column (5).
    clickEvent(dialog, 0);
    EXPECT_EQ(seatOf(fastest).lane, otherSeat.lane);
    auto *grid = control<QTableView>(dialog, "seedGrid");
    EXPECT_EQ(grid->model()->index(0, 5).data().toInt(), otherSeat.lane);

    printer->clear();
    control<QPushButton>(dialog, "reprint")->click();
    ASSERT_FALSE(printer->allPages().empty());
    // The fastest swimmer's name is printed beside the lane it was moved to.
    EXPECT_EQ(printedLane(printer->allPages().front(), QStringLiteral("Ann S01")),
        QString::number(otherSeat.lane));
}

TEST_F(SeederTest, AFailedSeedingLeavesTheEventAndItsGroupAndStopsTheSession)
{
    const int e1 = eventWith(3), e2 = eventWith(3), e3 = eventWith(3);
    addSession({ e1, e2, e3 });
    // e2 and e3 form combined group 1, so the failure must leave that group in place.
    db->exec(QStringLiteral("INSERT INTO Combined (GroupNumber, eventKey) VALUES (1, ?), (1, ?)"),
        { e2, e3 });
    // e2 is seeded beforehand so it has a seat that the failed run must keep.
    seeding->getEvent(e2, {});
    const Seat before = seatOf(swims[e2].first().resultKey);
    ASSERT_GT(before.heat, 0);
    // The engine refuses the placing of e2, after its seeding has been deleted and rebuilt.
    db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON tmpSeed WHEN NEW.EventKey = "
                            "%1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                 .arg(e2));

    seeder dialog(*db, prompter);
    chooseSession(dialog);
    control<QPushButton>(dialog, "Seedit")->click();
    // e1 comes before the failure and stays seeded.
    EXPECT_EQ(seededCount(e1), 3);
    const Seat after = seatOf(swims[e2].first().resultKey);
    // e2 still has exactly one Seeding row, with its earlier heat and lane: the rebuild was rolled
    // back.
    EXPECT_EQ(after.count, 1);
    EXPECT_EQ(after.heat, before.heat);
    EXPECT_EQ(after.lane, before.lane);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Combined")).toInt(), 2);
    EXPECT_EQ(seededCount(e3), 0) << "the session stops at the failed event";
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_TRUE(prompter.messages.back().text.contains(QStringLiteral("nothing was changed")));
    EXPECT_TRUE(prompter.messages.back().text.startsWith(QStringLiteral("Event 2")));
}

// A session is seeded as one command: when its commit fails (here the meet file is moved away
// while the second event is placed), no event keeps a new seeding and nothing is printed.
TEST_F(SeederTest, ASessionWhoseSeedingCannotBeSavedKeepsEveryEventAndPrintsNothing)
{
    const int e1 = eventWith(4), e2 = eventWith(5);
    addSession({ e1, e2 });
    const QString path = db->path();
    db->holdFile(MeetFileLock::take(path));
    const QString aside = path + QStringLiteral(".aside");
    // Static because the SQL callback is a capture-less lambda passed as a C function pointer, so
    // it can reach the paths only through statics.
    static QString from, to;
    from = path;
    to = aside;
    sqlite3_create_function(
        db->handle(), "move_meet_away", 0, SQLITE_UTF8, nullptr,
        [](sqlite3_context *context, int, sqlite3_value **) {
            QFile::rename(from, to);
            sqlite3_result_null(context);
        },
        nullptr, nullptr);
    // The function runs when e2's tmpSeed row is updated, moving the meet file away partway
    // through the session's single command.
    db->exec(QStringLiteral("CREATE TRIGGER move_away AFTER UPDATE ON tmpSeed WHEN NEW.EventKey "
                            "= %1 BEGIN SELECT move_meet_away(); END")
                 .arg(e2));

    seeder dialog(*db, prompter);
    chooseSession(dialog);
    control<QCheckBox>(dialog, "ckSeeding")->setChecked(true);
    control<QCheckBox>(dialog, "ckTimerSheets")->setChecked(true);
    control<QPushButton>(dialog, "Seedit")->click();
    // The file is put back before the checks, so the reads below and the fixture's teardown find
    // it.
    ASSERT_TRUE(QFile::rename(aside, path));

    // Neither event keeps its seeding, though e1 was placed before the move.
    EXPECT_EQ(seededCount(e1), 0);
    EXPECT_EQ(seededCount(e2), 0);
    EXPECT_TRUE(printer->documents().empty());
    const bool told
        = std::any_of(prompter.messages.begin(), prompter.messages.end(), [](const auto &m) {
              return m.text.startsWith(
                  QStringLiteral("The seeding could not be saved: The meet file"));
          });
    EXPECT_TRUE(told);
}

TEST_F(SeederTest, ScoreboardFileProposesTheEventsNameAndKeepsTheFolder)
{
    // Six empty events come first, so the seventh has key 7 and the proposed name becomes
    // E007.scb.
    for (int i = 0; i < 6; ++i)
        addEvent();
    const int seventh = eventWith(3);
    ASSERT_EQ(seventh, 7);
    addSession({ seventh });
    seeder dialog(*db, prompter);
    chooseSession(dialog);
    clickEvent(dialog, 0);

    // No file name is queued, so this press is a cancel; it still records the path the prompt
    // proposed.
    control<QPushButton>(dialog, "Scbd")->click(); // cancelled
    ASSERT_EQ(prompter.initialPaths.size(), 1);
    EXPECT_EQ(QFileInfo(prompter.initialPaths.front()).fileName(), QStringLiteral("E007.scb"));
    const QString before = SetupData().getScoreboardPath();

    QDir(dir.path()).mkdir(QStringLiteral("board"));
    const QString chosen = dir.filePath(QStringLiteral("board/E007.scb"));
    prompter.fileNames.push_back(chosen);
    control<QPushButton>(dialog, "Scbd")->click();
    EXPECT_TRUE(QFileInfo::exists(chosen));
    // The chosen file is written, and its folder is stored with a trailing slash as the new
    // scoreboard path.
    EXPECT_EQ(SetupData().getScoreboardPath(), dir.filePath(QStringLiteral("board")) + "/");
    EXPECT_NE(before, SetupData().getScoreboardPath());
}
