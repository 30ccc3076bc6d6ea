#pragma once

#include "platform/db/Recordset.h"
#include "seeding/HeatFill.h"

#include <QList>
#include <QString>

#include <array>
#include <memory>

class Database;
class Events;
class Prompter;
class clsPrinters;
class printPage;
class tmpSeed;

// Table Seeding: one row per swim (Results row) saying in which heat and lane it is swum;
// heat 0 and lane 0 is a swim entered but not seeded, a heat of 0 or below with a lane a swim
// left outside a heat limit. This class owns the table, seeds an event's first swims (race
// type 1 or 2) into heats and lanes from the entries' seed times, and prints heat sheets and
// timer sheets and writes scoreboard seed files of a seeded event.
//
// setDB comes first; it empties (or creates) the shared working table tmpSeed. Keys are int:
// a meet past key 32767 seeds like any other. Engine errors reach the caller as DbError; every
// operation that writes several rows does so in one transaction, so a failure leaves the
// event's seeding as it was.
class Seeding
{
public:
    Seeding();
    ~Seeding();
    Seeding(const Seeding &) = delete;
    Seeding &operator=(const Seeding &) = delete;

    void setDB(Database &db);
    // Where status texts (a lane order replaced by the default) and file failures go. Without
    // one they are only kept (laneOrderNote) or returned.
    void setPrompter(Prompter *prompter);
    void createTable(Database &db);
    // Opens table Seeding as the kept table cursor, replacing the one kept before.
    void openTable();

    // How an event's first swims are placed (HeatFill): circle seeding (an event with
    // finals) or a straight fill, the straight fill's heat order and its heat limit (0: none).
    struct SeedOptions
    {
        bool circle = false;
        bool fastestFirst = false;
        int heatLimit = 0;
    };
    // What getEvent does first with the event's first-swim Seeding rows: keep them (only the
    // rows of unscratched swims past their first go) or delete them all and start afresh.
    enum class ExistingSeeding { Keep, Delete };

    // Seeds the event's first swims (the steps are given in Seeding.cpp) and returns the
    // seed-order cursor: the tmpSeed rows, fastest first, with their new heat and lane, rows
    // left outside the heat limit marked Scratch. The cursor stays valid until the next seeding or
    // setDB of any Seeding object on this database.
    Recordset getEvent(
        int eventKey, const SeedOptions &options, ExistingSeeding existing = ExistingSeeding::Keep);
    // The rows of a later round (finals, semifinals): every swimmer of the event who qualifies
    // in the earlier round (not scratched, not DQ) gets a Results row of the round's race type
    // with a Seeding row at heat 0, lane 0, its PrelimSeed the earlier round's result; the
    // placing is left to the caller. A target row not yet swum (Result 0) and not scratched
    // is made again (its Splits go, its relay legs move to the new row); a swum one keeps its
    // result and loses its seat; a scratched one is left seated. One transaction.
    // getFinalEvent: finals from the first swims; getSemiEvent: semifinals from the first swims;
    // getFinalEventFromSemis: finals from the semifinals.
    void getFinalEvent(int eventKey);
    void getSemiEvent(int eventKey);
    void getFinalEventFromSemis(int eventKey);
    // The three later rounds a seeding dialog places: finals from the prelims, semifinals from
    // the prelims, finals from the semifinals.
    enum class LaterRound { Finals, Semifinals, FinalsFromSemis };
    static int raceTypeOf(LaterRound round);
    // Places a later round ("Seed/Print"), in one transaction, so a failure leaves the round as
    // it was: the rows are built (getFinalEvent and its kin), swimmers disqualified in the
    // prelims are scratched, every seat is cleared, and the unscratched rows with an earlier
    // result (PrelimSeed above 0, below 10000) are placed best first into heats `heats` down to
    // 1 (rows of a round from the first swims with equal earlier results in the order of their
    // swim-offs, SwimOffs; else as stored): lane by lane of the lane order within a heat (straight;
    // finals), or heat by heat for each lane (circle; semifinals). The next five become alternates,
    // lanes 11..15 of the last heat; scratched rows and the rest stay at heat 0, lane 0.
    void seedLaterRound(int eventKey, LaterRound round, int heats);
    // The round's rows with an earlier result, as placed: Frname, Lname, TeamCode, Scratch,
    // Entrykey, PrelimSeed, raceType, Heat, Lane (and ResultKey, SeedKey); unscratched first,
    // each group best earlier result first (a diving event from the highest score down).
    // Without placedOnly also the rows whose earlier result is 0 (the grid of a chosen event).
    Recordset laterRoundSeeding(int eventKey, LaterRound round, bool placedOnly = true);
    // The round's scoreboard seed file: the swims in a heat (heat above 0, lane 1..10).
    bool writeLaterRoundSeedFile(int eventKey, LaterRound round, const QString &fileName);
    static bool isDivingEvent(Database &db, int eventKey);
    // Combined groups: the first swims of several events seeded as one set of heats, the
    // group recorded in table Combined; each seeding is one transaction.
    // One pool, yards before metres, by seed time, straight fill. Needs two picks at least;
    // false (nothing done) with fewer.
    bool seedCombined(const QList<int> &eventKeys, bool fastestFirst);
    // Girls and boys filled apart, their heats then interleaved, a girls' heat first. Swims of
    // neither sex keep their place unless a swim of the group now holds it: those go to heat 0,
    // lane 0 and their names are returned. Nothing done without a pick.
    QStringList seedAlternatingSexes(const QList<int> &eventKeys, bool fastestFirst);
    // Where a heat of one sex goes among the other's: girls' heat h (of a) becomes 2h - 1 up
    // to the boys' heat count b, else h + b; boys' heat h becomes 2h up to a, else h + a.
    static int interleavedHeat(int heat, bool girls, int girlsHeats, int boysHeats);
    // The group's seeded, unscratched first swims by heat and lane: Frname, Lname, TeamCode,
    // EventKey, SeedCourse, CourseKey, Bonus, Sex, SeedTime, Heat, Lane.
    Recordset combinedSeeding(const QList<int> &eventKeys);
    // One scoreboard seed file per pick in `folder`, each holding the whole group. False when
    // one failed (shown through the prompter).
    bool writeCombinedSeedFiles(const QList<int> &eventKeys, const QString &folder);
    // Deletes the Seeding rows of every swim of the event, of every race type.
    void deleteSeeding(int eventKey);
    // Starts afresh: every unscratched first swim gets a new Seeding row at heat 0, lane 0,
    // scratched ones none. The caller places them with a following getEvent.
    void seedEvent(int eventKey, const SeedOptions &options);
    // Seeds the event afresh and alone, as one step: the event leaves its combined group
    // (which is dissolved), seedEvent, then getEvent places the swims. One transaction: a
    // failure, or the program killed meanwhile, leaves the event's seeding and its group as
    // they were. Returns the seed-order cursor, as getEvent does.
    Recordset reseedEvent(int eventKey, const SeedOptions &options);
    // The event's seed order with the heats and lanes stored now, for showing: tmpSeed is
    // refilled, nothing of the meet's seeding is changed. Returns the cursor on tmpSeed.
    Recordset showSeedOrder(int eventKey);
    // Straight fill of the caller's rows (fastest first; fields Heat and Lane written through
    // a clone, so the caller's cursor keeps its position), no heat limit.
    void straight_seedRecord(Recordset &rows, bool fastestFirst);
    static QString defaultSeedOrder(int lanes);
    static bool isOdd(int x);

    // The event's unscratched first swims with their seeding, by heat and lane (unseeded
    // rows first): Frname, Lname, Attached, AgeClass, TeamCode, SeedTime, Heat, Lane, EventKey,
    // Bonus, SeedCourse, Scratch.
    Recordset getRecord(int eventKey);
    // Appends one Seeding row; the kept cursor is reopened on next use.
    void addSeed(int resultKey, int heat, int lane);
    // The kept table cursor positioned on the swim's Seeding row; noMatch() when it has none.
    Recordset getSeed(int resultKey);

    // Heat sheet of the event's first swims, one print job.
    void printSeeding(int eventKey, clsPrinters &printer);
    // Tab stops (widths of "9") of a heat sheet's swimmer line after the lane and the name.
    // printSeeding uses these; the seed dialog's copy of the sheet uses 25, 32, 40, 41.
    struct HeatSheetTabs
    {
        int teamCode = 20;
        int seedTime = 27;
        int bonus = 36;
        int course = 37;
    };
    // The body of a heat sheet on the caller's page layout: the event's page header, then each
    // heat's heading block and swimmer lines. The caller ends the page or the job.
    void addHeatSheet(
        printPage &page, clsPrinters &printer, int eventKey, const HeatSheetTabs &tabs);
    // The seed dialog's heat sheet, with the tabs 25, 32, 40, 41: `copies` copies of the
    // event's sheet on the caller's page layout, each starting on a new page, as one print job,
    // which is ended also when copies is below 1 (and then holds no page).
    void printSeedSheets(printPage &page, clsPrinters &printer, int eventKey, int copies);
    // One copy of that sheet on the caller's page layout; with flush its last page is put out
    // at once, so what follows starts on a new page. The caller ends the job.
    void addSeedSheet(printPage &page, clsPrinters &printer, int eventKey, bool flush);
    // The round a timer sheet is for: the first swims (with their seed time), or the finals
    // or semifinals (with the first swim's result).
    enum class TimerRound { FirstSwims, Finals, Semifinals };
    // One timer sheet page per lane, then the job ends.
    void printTimers(int eventKey, TimerRound round, clsPrinters &printer);
    // The event's unscratched first swims with a Seeding row, by heat and lane: Frname, Lname,
    // TeamCode, Heat, EventKey, Lane, SeedTime, Scratch, raceType.
    Recordset getScoreBoardSeeding(int eventKey);
    // Scoreboard seed files: written to a temporary file beside the target and renamed over
    // it, so a failure leaves the old file (or none) and never half a file. Returns false on a
    // failure, which is also shown through the prompter.
    bool writeSeedFile(int eventKey, const QString &fileName);
    // From the caller's rows (Frname, Lname, TeamCode, Heat, Lane; by heat, then lane); the
    // rows are moved to their first row and left open.
    bool writeSeedFileFromRec(Recordset &rows, int eventKey, const QString &fileName);
    // "E007.scb"; a key above 999 keeps all its digits.
    static QString scoreboardFileName(int eventKey);

    // Of the last fill: the lane count, the lane order used, and the counts.
    int laneCount() const { return m_lanes; }
    const QList<int> &laneOrder() const { return m_laneOrder; }
    HeatFill::Counts lastCounts() const { return m_counts; }
    // Non-empty when the last fill replaced an unusable LaneOrder setting by the default.
    QString laneOrderNote() const { return m_laneOrderNote; }

private:
    Database &db() const;
    void ensureTableCursor();
    void loadLaneOrder();
    void buildLaterRound(int eventKey, int targetType, int sourceType, int refreshType);
    void deleteExtraSeedRows(int eventKey);
    void placeEvent(int eventKey, const SeedOptions &options, ExistingSeeding existing);
    Recordset seedOrderCursor();
    int meetCourse();
    int writeSeedOrder(int eventKey, const std::array<int, 3> &courses);
    // The fresh start from one walk of the event's first swims: their Seeding rows deleted and
    // every unscratched one with a club row given a new one at heat 0, lane 0, numbered in
    // seed-time order. Returns the rows added. writeRestartedSeedOrder then writes the seed
    // order of the walked swims into the emptied tmpSeed, as writeSeedOrder would.
    int restartFirstSwims(int eventKey);
    int writeRestartedSeedOrder(const std::array<int, 3> &courses);
    int addMissingSeedRows(int eventKey);
    void fillSeedOrder(int rows, const SeedOptions &options);
    bool writeScoreboard(Recordset &rows, int eventKey, const QString &fileName);

    Database *m_db = nullptr;
    Prompter *m_prompter = nullptr;
    Recordset m_table;
    bool m_tableStale = true;
    std::unique_ptr<Events> m_events;
    std::unique_ptr<tmpSeed> m_tmp;

    int m_lanes = 0;
    QList<int> m_laneOrder;
    HeatFill::Counts m_counts;
    QString m_laneOrderNote;
};
