// The seats of a final heat are lanes: the finals are seeded in "Scratch and seed finals" (the
// program's own finals seeding), changed there or at the desk as a meet director does, swum,
// and placed as Save times places them. The slower final's places start after the lanes of
// the faster one, whoever is left in them.

#include "entries/Entry.h"
#include "entries/dialogs/SetupMeet.h"
#include "foundation/SetupData.h"
#include "mainwindow/MeetContext.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/paths/AppPaths.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "print/clsPrinters.h"
#include "seeding/dialogs/seedFinals.h"
#include "support/MeetFixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr int ScrColumn = 4;
constexpr int HtColumn = 5;
constexpr int LnColumn = 6;

// The meet at `path`: a 6-lane pool, two final heats, no team maximum, the single level; event 5,
// girls' 50 free with finals, in a finals session; `swimmers` girls of club AAA who swam its
// prelims in 30.00, 31.00, ... in turn. `event` gets its key, `entries` their entries' keys.
void buildMeet(
    Database &db, const QString &path, int swimmers, int *event, QList<int> *entries = nullptr)
{
    SetupData setup;
    ASSERT_TRUE(setup.setDataPath(path));
    ASSERT_TRUE(setup.setLanes(6));
    ASSERT_TRUE(setup.setTotalLanes(6));
    ASSERT_TRUE(setup.setFinalheats(2));
    ASSERT_TRUE(setup.setMaxIndScore(0));
    ASSERT_TRUE(setup.putScoreLevel(QStringLiteral("Single")));
    db.exec(QStringLiteral("INSERT INTO Events (EventNumber, strokeKey, Distance, Minage, Maxage, "
                           "Sex, SeedCourseKey, Final, Scoring, TimeTrial) VALUES ('5', 1, 50, 0, "
                           "100, 'F', 1, -1, -1, 0)"));
    *event = int(db.lastInsertRowId());
    db.exec(QStringLiteral("INSERT INTO Sessions (SessionName, RaceTypeKey) VALUES ('Finals', 3)"));
    db.exec(QStringLiteral("INSERT INTO EvSessions (EventKey, SessionKey) VALUES (?, ?)"),
        { *event, int(db.lastInsertRowId()) });
    db.exec(QStringLiteral("INSERT INTO Teams (TeamCode, TeamShort) VALUES ('AAA', 'AAA')"));
    const int team = int(db.lastInsertRowId());
    for (int i = 0; i < swimmers; ++i) {
        db.exec(QStringLiteral("INSERT INTO Swimmer (Frname, Lname, Sex, AgeClass, TeamKey, "
                               "Attached) VALUES (?, 'Swim', 'F', 12, ?, -1)"),
            { QStringLiteral("S%1").arg(i + 1), team });
        const int swimmer = int(db.lastInsertRowId());
        db.exec(QStringLiteral("INSERT INTO Entry (SwimmerKey, EventKey, SeedTime, Points, "
                               "Unofficial, SeedCourse) VALUES (?, ?, 40, 0, 0, 1)"),
            { swimmer, *event });
        const int entry = int(db.lastInsertRowId());
        if (entries)
            *entries << entry;
        db.exec(QStringLiteral("INSERT INTO Results (Entrykey, Result, DQ, Scratch, raceType, "
                               "Place, CourseKey) VALUES (?, ?, 0, 0, 2, 0, 1)"),
            { entry, 30.0 + i });
    }
}

// A 6-lane pool, two final heats, individual points 20, 17, 16, 15, 14, 13, 12, 11, 9, 7, 6, 5:
// the slower final's winner is 7th with 12 points. The prelims are swum in 30.00, 31.00, ...
// (fastest first, as the grid lists them); each final is swum a second faster than its
// swimmer's prelim.
TEST(FinalHeatSeats, TheSlowerFinalStartsAfterTheLanesOfTheFasterOne)
{
    struct Case
    {
        const char *name;
        int swimmers; // in the prelims
        // What is done after "Seed/Print": in the dialog's grid, at the desk, to the meet.
        std::function<void(QAbstractItemModel &grid, QTableView &view, Database &db, int event)>
            change;
        const char *finals; // "place points" of each final heat's swims left, top heat first
    };
    const Case cases[] = {
        { "a finalist scratched and the first alternate typed into her lane", 14,
            [](QAbstractItemModel &grid, QTableView &view, Database &, int) {
                // The fastest finalist (row 0) scratched; row 12, the first alternate (lane
                // "Alt" of the top heat), given her lane: two rows in one lane of heat 2.
                emit view.clicked(grid.index(0, ScrColumn));
                EXPECT_EQ(grid.index(12, LnColumn).data().toString(), QStringLiteral("Alt"));
                EXPECT_TRUE(grid.setData(grid.index(12, LnColumn), grid.index(0, LnColumn).data()));
            },
            "1 20, 2 17, 3 16, 4 15, 5 14, 6 13 | 7 12, 8 11, 9 9, 10 7, 11 6, 12 5" },
        { "finals typed by hand in a meet seeded before seats were recorded: two in each", 4,
            [](QAbstractItemModel &grid, QTableView &, Database &db, int) {
                // The seeding put all four in the top heat; the two slowest are typed into
                // heat 1, and the meet holds no record of the seats.
                for (int row : { 2, 3 }) {
                    EXPECT_TRUE(grid.setData(grid.index(row, HtColumn), QStringLiteral("1")));
                    EXPECT_TRUE(grid.setData(grid.index(row, LnColumn), QString::number(row)));
                }
                db.exec(QStringLiteral("DELETE FROM FinalSeats"));
            },
            "1 20, 2 17 | 7 12, 8 11" },
        { "a finalist deleted from the faster final of a meet without a record of its seats", 11,
            [](QAbstractItemModel &, QTableView &, Database &db, int event) {
                db.exec(QStringLiteral("DELETE FROM FinalSeats"));
                // The fastest finalist's entry goes as the desk's "Delete event" takes it.
                const int fastest = db.scalar(QStringLiteral("SELECT Entry.SwimmerKey FROM Entry "
                                                             "JOIN Results ON Results.Entrykey = "
                                                             "Entry.Entrykey WHERE "
                                                             "Results.raceType = 2 ORDER BY "
                                                             "Results.Result LIMIT 1"))
                                        .toInt();
                Entry entry;
                entry.setDB(db);
                entry.deleteEntry(fastest, event);
            },
            "1 20, 2 17, 3 16, 4 15, 5 14 | 7 12, 8 11, 9 9, 10 7, 11 6" },
        { "a 13th swimmer, the alternate, typed into lane 7 of the slower final", 13,
            [](QAbstractItemModel &grid, QTableView &, Database &, int) {
                // Row 12, the first alternate, given a spare lane of heat 1: her heat holds
                // seven swimmers, and still starts after the six lanes of the faster one.
                EXPECT_EQ(grid.index(12, LnColumn).data().toString(), QStringLiteral("Alt"));
                EXPECT_TRUE(grid.setData(grid.index(12, HtColumn), QStringLiteral("1")));
                EXPECT_TRUE(grid.setData(grid.index(12, LnColumn), QStringLiteral("7")));
            },
            "1 20, 2 17, 3 16, 4 15, 5 14, 6 13 | 7 12, 8 11, 9 9, 10 7, 11 6, 12 5, 13 0" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        AppPaths::setCurrentFolder(dir.path());
        const QString path = dir.filePath(QStringLiteral("meet.sqlite"));
        auto db = MeetFixture::createMeet(path);
        int event = 0;
        buildMeet(*db, path, c.swimmers, &event);
        if (::testing::Test::HasFatalFailure())
            return;
        ScriptedPrompter prompter;
        ScriptedForms forms;
        MeetContext meet(*db, prompter, forms);
        meet.handOver(nullptr);
        meet.scoring.putIndividualScores({ 20, 17, 16, 15, 14, 13, 12, 11, 9, 7, 6, 5 }, 1);

        auto recorder = std::make_unique<RecordingPrinter>();
        std::vector<std::unique_ptr<PrinterSurface>> printers;
        printers.push_back(std::move(recorder));
        Printers::install(std::move(printers), 0);
        {
            clsPrinters printer;
            seedFinals dialog(
                Seeding::LaterRound::Finals, *db, prompter, printer, [](int, const QString &) {});
            auto *sessions = dialog.findChild<QListWidget *>(QStringLiteral("lsSessions"));
            auto *events = dialog.findChild<QListWidget *>(QStringLiteral("lsEvents"));
            auto *view = dialog.findChild<QTableView *>(QStringLiteral("seedGrid"));
            ASSERT_TRUE(sessions && events && view);
            sessions->setCurrentRow(0);
            emit sessions->itemClicked(sessions->item(0));
            ASSERT_EQ(events->count(), 1);
            events->setCurrentRow(0);
            emit events->itemClicked(events->item(0));
            dialog.findChild<QPushButton *>(QStringLiteral("Seedit"))->click();
            ASSERT_TRUE(prompter.messages.empty()) << prompter.messages.front().text.toStdString();
            c.change(*view->model(), *view, *db, event);
        }
        Printers::reset();

        // The finals swum, then placed as Save times places them.
        db->exec(QStringLiteral("UPDATE Results SET Result = PrelimSeed - 1 WHERE raceType = 3"));
        meet.scoring.doScoring(event, true);
        QStringList heats;
        for (int heat : { 2, 1 }) {
            QStringList swims;
            auto q = db->prepareFresh(QStringLiteral(
                "SELECT printf('%d %g', Results.Place, Entry.Points) FROM Results JOIN Entry ON "
                "Entry.Entrykey = Results.Entrykey JOIN Seeding ON Seeding.ResultKey = "
                "Results.ResultKey WHERE Results.raceType = 3 AND Results.Scratch = 0 AND "
                "Seeding.Heat = ? AND Seeding.Lane BETWEEN 1 AND 10 ORDER BY Results.Result"));
            q->bindAll({ heat });
            while (q->step())
                swims << q->textValue(0);
            heats << swims.join(QStringLiteral(", "));
        }
        EXPECT_EQ(heats.join(QStringLiteral(" | ")), QLatin1String(c.finals));
    }
    AppPaths::setCurrentFolder({});
}

// Finals typed by hand (no record of their seats) in a 6-lane pool, two heats of six, placed:
// the slower final holds 7th to 12th. The lane count is an input of their places, recorded with
// them: 8 lanes typed in the meet set-up place them again at once, the slower final from 9th
// (12 points become 9), with no Rescore, and so does a lane count another program wrote while
// the meet was closed, when it opens. The total lanes are no input of placing: they move nothing.
TEST(FinalHeatSeats, FinalsWithoutASeatsRecordFollowTheLaneCountWithoutARescore)
{
    struct Case
    {
        const char *name;
        std::function<void(MeetContext &, Prompter &)> change;
        bool reopen; // the meet closed before the change and opened after it
        const char *slower; // "place points" of the slower final's swims
    };
    const auto typed = [](const char *box, const char *value) {
        return [box, value](MeetContext &meet, Prompter &prompter) {
            SetupMeet dialog(meet.database(), prompter, OmegaHooks { [] {}, [] {} });
            dialog.findChild<QLineEdit *>(QLatin1String(box))->setText(QLatin1String(value));
            dialog.show();
            dialog.findChild<QPushButton *>(QStringLiteral("OK"))->click();
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        };
    };
    const Case cases[] = {
        { "8 lanes typed in the meet set-up", typed("Lanes", "8"), false,
            "9 9, 10 7, 11 6, 12 5, 13 0, 14 0" },
        { "8 total lanes typed in the meet set-up", typed("txTotalLanes", "8"), false,
            "7 12, 8 11, 9 9, 10 7, 11 6, 12 5" },
        { "8 lanes written by another program, the meet opened again",
            [](MeetContext &, Prompter &) { ASSERT_TRUE(SetupData().setLanes(8)); }, true,
            "9 9, 10 7, 11 6, 12 5, 13 0, 14 0" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        AppPaths::setCurrentFolder(dir.path());
        const QString path = dir.filePath(QStringLiteral("meet.sqlite"));
        auto db = MeetFixture::createMeet(path);
        int event = 0;
        QList<int> entries;
        buildMeet(*db, path, 12, &event, &entries);
        if (::testing::Test::HasFatalFailure())
            return;
        // The finals typed by hand: the six fastest in heat 2, the next six in heat 1, each a
        // second faster than her prelim.
        for (int i = 0; i < 12; ++i) {
            db->exec(QStringLiteral("INSERT INTO Results (Entrykey, Result, DQ, Scratch, "
                                    "raceType, Place, CourseKey) VALUES (?, ?, 0, 0, 3, 0, 1)"),
                { entries.at(i), 29.0 + i });
            db->exec(QStringLiteral("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, ?, ?)"),
                { int(db->lastInsertRowId()), 2 - i / 6, 1 + i % 6 });
        }
        ScriptedPrompter prompter;
        ScriptedForms forms;
        auto meet = std::make_unique<MeetContext>(*db, prompter, forms);
        meet->handOver(nullptr);
        meet->scoring.putIndividualScores({ 20, 17, 16, 15, 14, 13, 12, 11, 9, 7, 6, 5 }, 1);
        meet->scoring.doScoring(event, true);
        const auto slowerFinal = [&db] {
            QStringList swims;
            auto q = db->prepareFresh(QStringLiteral(
                "SELECT printf('%d %g', Results.Place, Entry.Points) FROM Results JOIN Entry ON "
                "Entry.Entrykey = Results.Entrykey JOIN Seeding ON Seeding.ResultKey = "
                "Results.ResultKey WHERE Results.raceType = 3 AND Seeding.Heat = 1 ORDER BY "
                "Results.Result"));
            while (q->step())
                swims << q->textValue(0);
            return swims.join(QStringLiteral(", "));
        };
        ASSERT_EQ(slowerFinal(), QStringLiteral("7 12, 8 11, 9 9, 10 7, 11 6, 12 5"));
        if (c.reopen)
            meet.reset();
        c.change(*meet, prompter);
        if (c.reopen) {
            meet = std::make_unique<MeetContext>(*db, prompter, forms);
            meet->handOver(nullptr);
        }
        EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().text.toStdString();
        EXPECT_EQ(slowerFinal(), QLatin1String(c.slower));
        // Opened again, nothing moves.
        meet = std::make_unique<MeetContext>(*db, prompter, forms);
        meet->handOver(nullptr);
        EXPECT_EQ(slowerFinal(), QLatin1String(c.slower));
    }
    AppPaths::setCurrentFolder({});
}

} // namespace
