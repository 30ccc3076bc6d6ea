/*
 * Checks that four seeding dialogs show a diving event's seeds, or the prelim scores that seed its
 * final, as points rather than times. SetUp builds the session described below and stores prelim
 * results for the two divers. chooseDiving clicks the session and then the first event, and seeds
 * reads the grid's seed column. The test is a table of dialog name, expected texts and a reader
 * lambda, and it checks each row the same way.
 */
#include "SeedingDialogDb.h"

#include "seeding/dialogs/CombineHeats.h"
#include "seeding/dialogs/DualSeed.h"
#include "seeding/dialogs/seedFinals.h"
#include "seeding/dialogs/seeder.h"
#include "support/DivingScores.h"

#include <QListWidget>
#include <QPushButton>
#include <QTableView>

#include <functional>

namespace {

// One session of two diving events: the first with finals, its two divers seeded 260 and
// 245.5 and scoring 281.35 and 250 in the prelims; the second without entries, to combine
// the first with.
class DivingSeedGrids : public SeedingDialogDb
{
protected:
    void SetUp() override
    {
        SeedingDialogDb::SetUp();
        // Final heats are set before the events are added.
        SetupData().setFinalheats(1);
        diving = addEvent(true);
        const int other = addEvent();
        // There is no WHERE clause, so both events get stroke 8, the stroke the other tests use
        // for diving.
        db->exec(QStringLiteral("UPDATE Events SET strokeKey = 8"));
        // The first diver's prelim score comes from DivingResult, so the seed-finals row can
        // expect DivingResult.shown.
        const float prelims[] = { DivingResult.value, 250.0f };
        for (int i = 0; i < 2; ++i) {
            const Swim s = addSwimmerEntry(diving, DivingSeeds[i].value);
            // Each diver's result is rewritten with its prelim score, and these are what the
            // seed-finals dialog reads.
            db->exec(QStringLiteral("UPDATE Results SET raceType = 2, Result = ? "
                                    "WHERE ResultKey = ?"),
                { prelims[i], s.resultKey });
        }
        db->exec(QStringLiteral("INSERT INTO Sessions (SessionName, RaceTypeKey) VALUES "
                                "('Diving', 1)"));
        const int session = int(db->lastInsertRowId());
        for (int e : { diving, other })
            db->exec(QStringLiteral("INSERT INTO EvSessions (EventKey, SessionKey) VALUES (?, ?)"),
                { e, session });
    }

    // Clicks the session, then the diving event (the first of the session's list).
    static void chooseDiving(QWidget &dialog)
    {
        auto *sessions = control<QListWidget>(dialog, "lsSessions");
        sessions->setCurrentRow(0);
        emit sessions->itemClicked(sessions->item(0));
        auto *events = control<QListWidget>(dialog, "lsEvents");
        events->setCurrentRow(0);
        emit events->itemClicked(events->item(0));
    }

    // The texts of the grid's seed column.
    static QStringList seeds(QWidget &dialog, const char *grid)
    {
        QAbstractItemModel *model = control<QTableView>(dialog, grid)->model();
        QStringList out;
        for (int r = 0; r < model->rowCount(); ++r)
            out << model->index(r, 3).data().toString();
        return out;
    }

    int diving = 0;
};

} // namespace

// Each seeding dialog's grid shows a diving event's seeds, and the prelim scores that seeded
// its final, as points.
TEST_F(DivingSeedGrids, ShowScoresAsPoints)
{
    const QStringList seedTexts = { DivingSeeds[0].shown, DivingSeeds[1].shown };
    // Each reader builds its dialog inside the lambda, so each dialog is destroyed before the next
    // one is made.
    const struct
    {
        const char *grid;
        QStringList shown;
        std::function<QStringList()> read;
    } grids[] = {
        { "seed prelims", seedTexts,
            [&] {
                seeder dialog(*db, prompter);
                chooseDiving(dialog);
                return seeds(dialog, "seedGrid");
            } },
        { "dual meet", seedTexts,
            [&] {
                DualSeed dialog(*db, prompter, *wrapper);
                chooseDiving(dialog);
                return seeds(dialog, "seedGrid");
            } },
        { "combine heats", seedTexts,
            [&] {
                CombineHeats dialog(*db, prompter, *wrapper);
                chooseDiving(dialog);
                auto *events = control<QListWidget>(dialog, "lsEvents");
                // selectAll puts both the diving event and the empty event into the group; the
                // empty one contributes no rows.
                events->selectAll();
                control<QPushButton>(dialog, "pickEvent")->click();
                control<QPushButton>(dialog, "Seedit")->click();
                return seeds(dialog, "CseedGrid");
            } },
        { "seed finals", { DivingResult.shown, QStringLiteral("250.00") },
            [&] {
                seedFinals dialog(Seeding::LaterRound::Finals, *db, prompter, *wrapper, {});
                chooseDiving(dialog);
                control<QPushButton>(dialog, "Seedit")->click();
                return seeds(dialog, "seedGrid");
            } },
    };
    for (const auto &grid : grids) {
        // Failures inside the loop are labelled with the dialog's name.
        SCOPED_TRACE(grid.grid);
        const QStringList shown = grid.read();
        for (const QString &text : grid.shown)
            EXPECT_TRUE(shown.contains(text)) << shown.join(QLatin1Char('|')).toStdString();
        // The check runs over the joined column, so no single cell may read as a time.
        EXPECT_FALSE(showsATime(shown.join(QLatin1Char('|'))));
    }
}
