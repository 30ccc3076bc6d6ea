/*
 * Keeps stored places in step with the data they come from. The constructor creates TEMP triggers
 * that pass to pw_input_changed the key of each event whose results, entries, seeding, settings,
 * swimmer clubs, club codes or points lists change. It then registers two hooks. placeAgain places
 * again the named events that already have places and records their printed numbers in m_placed.
 * tell reports the recorded events it is given and empties m_placed. The destructor removes the
 * hooks and the triggers.
 */
#include "scoring/KeptPlaces.h"

#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/prompts/Prompter.h"

#include <algorithm>
#include <utility>

namespace {

// The event an input belongs to is named by its key; a swim or seat names the event of its
// entry. Each trigger fires only where a value changes, so a row written again unchanged (a
// cursor's update writes every column) names nothing.
const char *const Triggers[] = {
    "CREATE TEMP TRIGGER IF NOT EXISTS pw_kept_results_add AFTER INSERT ON main.Results BEGIN "
    "SELECT pw_input_changed((SELECT EventKey FROM Entry WHERE Entrykey = NEW.Entrykey)); END",
    "CREATE TEMP TRIGGER IF NOT EXISTS pw_kept_results_drop AFTER DELETE ON main.Results BEGIN "
    "SELECT pw_input_changed((SELECT EventKey FROM Entry WHERE Entrykey = OLD.Entrykey)); END",
    "CREATE TEMP TRIGGER IF NOT EXISTS pw_kept_results_edit AFTER UPDATE OF Result, DQ, Scratch, "
    "raceType, Entrykey ON main.Results WHEN OLD.Result IS NOT NEW.Result OR OLD.DQ IS NOT "
    "NEW.DQ OR OLD.Scratch IS NOT NEW.Scratch OR OLD.raceType IS NOT NEW.raceType OR "
    "OLD.Entrykey IS NOT NEW.Entrykey BEGIN "
    "SELECT pw_input_changed((SELECT EventKey FROM Entry WHERE Entrykey = NEW.Entrykey), "
    "(SELECT EventKey FROM Entry WHERE Entrykey = OLD.Entrykey)); END",
    "CREATE TEMP TRIGGER IF NOT EXISTS pw_kept_entry_add AFTER INSERT ON main.Entry BEGIN "
    "SELECT pw_input_changed(NEW.EventKey); END",
    "CREATE TEMP TRIGGER IF NOT EXISTS pw_kept_entry_drop AFTER DELETE ON main.Entry BEGIN "
    "SELECT pw_input_changed(OLD.EventKey); END",
    "CREATE TEMP TRIGGER IF NOT EXISTS pw_kept_entry_edit AFTER UPDATE OF SeedTime, Unofficial, "
    "EventKey, SwimmerKey ON main.Entry WHEN OLD.SeedTime IS NOT NEW.SeedTime OR "
    "OLD.Unofficial IS NOT NEW.Unofficial OR OLD.EventKey IS NOT NEW.EventKey OR "
    "OLD.SwimmerKey IS NOT NEW.SwimmerKey BEGIN "
    "SELECT pw_input_changed(NEW.EventKey, OLD.EventKey); END",
    "CREATE TEMP TRIGGER IF NOT EXISTS pw_kept_events_edit AFTER UPDATE OF FastCut, SlowCut, "
    "Final, StrokeKey, Scoring, ScoreNameKey ON main.Events WHEN OLD.FastCut IS NOT NEW.FastCut "
    "OR OLD.SlowCut IS NOT NEW.SlowCut OR OLD.Final IS NOT NEW.Final OR OLD.StrokeKey IS NOT "
    "NEW.StrokeKey OR OLD.Scoring IS NOT NEW.Scoring OR OLD.ScoreNameKey IS NOT "
    "NEW.ScoreNameKey BEGIN SELECT pw_input_changed(NEW.EventKey); END",
    "CREATE TEMP TRIGGER IF NOT EXISTS pw_kept_seeding_add AFTER INSERT ON main.Seeding BEGIN "
    "SELECT pw_input_changed((SELECT Entry.EventKey FROM Results INNER JOIN Entry ON "
    "Entry.Entrykey = Results.Entrykey WHERE Results.ResultKey = NEW.ResultKey)); END",
    "CREATE TEMP TRIGGER IF NOT EXISTS pw_kept_seeding_drop AFTER DELETE ON main.Seeding BEGIN "
    "SELECT pw_input_changed((SELECT Entry.EventKey FROM Results INNER JOIN Entry ON "
    "Entry.Entrykey = Results.Entrykey WHERE Results.ResultKey = OLD.ResultKey)); END",
    "CREATE TEMP TRIGGER IF NOT EXISTS pw_kept_seeding_edit AFTER UPDATE OF Heat, Lane, ResultKey "
    "ON main.Seeding WHEN OLD.Heat IS NOT NEW.Heat OR OLD.Lane IS NOT NEW.Lane OR "
    "OLD.ResultKey IS NOT NEW.ResultKey BEGIN "
    "SELECT pw_input_changed((SELECT Entry.EventKey FROM Results INNER JOIN Entry ON "
    "Entry.Entrykey = Results.Entrykey WHERE Results.ResultKey = NEW.ResultKey), "
    "(SELECT Entry.EventKey FROM Results INNER JOIN Entry ON "
    "Entry.Entrykey = Results.Entrykey WHERE Results.ResultKey = OLD.ResultKey)); END",
    "CREATE TEMP TRIGGER IF NOT EXISTS pw_kept_swimmer_edit AFTER UPDATE OF TeamKey ON "
    "main.Swimmer WHEN OLD.TeamKey IS NOT NEW.TeamKey BEGIN "
    "SELECT pw_input_changed(EventKey) FROM Entry WHERE SwimmerKey = NEW.SwimmerKey; END",
    // The team maximum counts a club's swims by its code.
    "CREATE TEMP TRIGGER IF NOT EXISTS pw_kept_team_code AFTER UPDATE OF TeamCode ON main.Teams "
    "WHEN OLD.TeamCode IS NOT NEW.TeamCode BEGIN "
    "SELECT pw_input_changed(Entry.EventKey) FROM Entry INNER JOIN Swimmer ON "
    "Swimmer.SwimmerKey = Entry.SwimmerKey WHERE Swimmer.TeamKey = NEW.TeamKey; END",
    // A points list names the events of its plan and kind (ScoreType 2 relays, 1 the others);
    // an event without a plan scores by plan 1.
    "CREATE TEMP TRIGGER IF NOT EXISTS pw_kept_points_add AFTER INSERT ON main.Scoring BEGIN "
    "SELECT pw_input_changed(EventKey) FROM Events WHERE IFNULL(NULLIF(ScoreNameKey, 0), 1) = "
    "NEW.ScoreNameKey AND (StrokeKey IN (6, 7)) = (NEW.ScoreType = 2); END",
    "CREATE TEMP TRIGGER IF NOT EXISTS pw_kept_points_drop AFTER DELETE ON main.Scoring BEGIN "
    "SELECT pw_input_changed(EventKey) FROM Events WHERE IFNULL(NULLIF(ScoreNameKey, 0), 1) = "
    "OLD.ScoreNameKey AND (StrokeKey IN (6, 7)) = (OLD.ScoreType = 2); END",
    "CREATE TEMP TRIGGER IF NOT EXISTS pw_kept_points_edit AFTER UPDATE ON main.Scoring BEGIN "
    "SELECT pw_input_changed(EventKey) FROM Events WHERE (IFNULL(NULLIF(ScoreNameKey, 0), 1) = "
    "NEW.ScoreNameKey AND (StrokeKey IN (6, 7)) = (NEW.ScoreType = 2)) OR "
    "(IFNULL(NULLIF(ScoreNameKey, 0), 1) = OLD.ScoreNameKey AND (StrokeKey IN (6, 7)) = "
    "(OLD.ScoreType = 2)); END",
};

// One name for each CREATE statement above, fifteen in all. The destructor drops each trigger by
// name and keeps tests the first, so the two lists must stay matched.
const char *const TriggerNames[]
    = { "pw_kept_results_add", "pw_kept_results_drop", "pw_kept_results_edit", "pw_kept_entry_add",
          "pw_kept_entry_drop", "pw_kept_entry_edit", "pw_kept_events_edit", "pw_kept_seeding_add",
          "pw_kept_seeding_drop", "pw_kept_seeding_edit", "pw_kept_swimmer_edit",
          "pw_kept_team_code", "pw_kept_points_add", "pw_kept_points_drop", "pw_kept_points_edit" };

} // namespace

// IF NOT EXISTS lets creation run without failing on a connection that already has these triggers.
// The triggers are created before the hooks are registered.
KeptPlaces::KeptPlaces(Database &db, Prompter *prompter)
    : m_db(db)
    , m_prompter(prompter)
{
    m_scoring.setDB(db);
    // TEMP triggers live in the connection alone: the meet file is not written.
    for (const char *sql : Triggers)
        m_db.exec(QString::fromLatin1(sql));
    // The first hook places the named events again; the second receives the keys to report.
    m_db.keepDerivedRows({ [this](const QSet<int> &keys) { placeAgain(keys); },
        [this](const QSet<int> &keys) { tell(keys); } });
}

// The hooks are removed before the triggers so that no hook reaches this object while it is being
// destroyed. A failed drop is swallowed because a destructor must not throw.
KeptPlaces::~KeptPlaces()
{
    m_db.keepDerivedRows({});
    try {
        for (const char *name : TriggerNames)
            m_db.exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(QLatin1String(name)));
    } catch (const DbError &) {
        // The connection goes with its TEMP triggers all the same.
    }
}

// Names an event to the same SQL function the triggers call, so it passes through the same hooks
// as a trigger's change.
void KeptPlaces::inputChanged(Database &db, int eventKey)
{
    db.scalar(QStringLiteral("SELECT pw_input_changed(?)"), { eventKey });
}

// True while a KeptPlaces is alive on this connection, judged by whether the first trigger is
// present in the temp schema.
bool KeptPlaces::keeps(Database &db)
{
    // Its triggers live exactly as long as it does.
    return db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM temp.sqlite_master WHERE type "
                                    "= 'trigger' AND name = 'pw_kept_results_add')"))
               .toInt()
        != 0;
}

// ?1 is used five times but bound once. firstSwims is true when a race type 1 or 2 swim has a
// place, or when an event without finals has an entry with points. finals needs the Final flag
// plus a placed race type 3 swim or points. swimOff needs a placed race type 4 swim. An unknown
// key leaves out as constructed.
Scoring::PlacedRounds KeptPlaces::placedRounds(Database &db, int eventKey)
{
    Statement &q = db.prepare(QStringLiteral(
        "SELECT Events.Final, "
        "EXISTS (SELECT 1 FROM Results INNER JOIN Entry ON Entry.Entrykey = Results.Entrykey "
        "WHERE Entry.EventKey = ?1 AND Results.raceType IN (1, 2) AND Results.Place <> 0), "
        "EXISTS (SELECT 1 FROM Results INNER JOIN Entry ON Entry.Entrykey = Results.Entrykey "
        "WHERE Entry.EventKey = ?1 AND Results.raceType = 3 AND Results.Place <> 0), "
        "EXISTS (SELECT 1 FROM Entry WHERE Entry.EventKey = ?1 AND Entry.Points <> 0), "
        "EXISTS (SELECT 1 FROM Results INNER JOIN Entry ON Entry.Entrykey = Results.Entrykey "
        "WHERE Entry.EventKey = ?1 AND Results.raceType = 4 AND Results.Place <> 0) "
        "FROM Events WHERE Events.EventKey = ?1"));
    q.bind(1, eventKey);
    Scoring::PlacedRounds out;
    if (q.step()) {
        const bool finals = q.intValue(0) != 0;
        const bool points = q.intValue(3) != 0;
        out.firstSwims = q.intValue(1) != 0 || (!finals && points);
        out.finals = finals && (q.intValue(2) != 0 || points);
        out.swimOff = q.intValue(4) != 0;
    }
    q.reset();
    return out;
}

void KeptPlaces::placeAgain(const QSet<int> &eventKeys)
{
    // Keys are sorted, so events are placed again in key order whatever order the set gives.
    QList<int> keys(eventKeys.cbegin(), eventKeys.cend());
    std::sort(keys.begin(), keys.end());
    for (int key : std::as_const(keys)) {
        const Scoring::PlacedRounds placed = m_scoring.placedRounds(key);
        // An event with no placed round is left alone: changes re-place only events that were
        // placed already.
        if (!placed.any())
            continue;
        m_scoring.placeRoundsAgain(key, placed);
        // The trimmed printed number is kept for tell, which reports by number, not by key.
        const QString number = m_db.scalar(QStringLiteral("SELECT EventNumber FROM Events WHERE "
                                                          "EventKey = ?"),
                                       { key })
                                   .toString()
                                   .trimmed();
        m_placed.insert(key, number);
    }
}

void KeptPlaces::tell(const QSet<int> &eventKeys)
{
    // Events placed in a transaction that did not commit are not told of.
    const QHash<int, QString> placed = std::exchange(m_placed, {});
    // Only keys that were placed since the last tell and are named now are reported, sorted by
    // key; any other recorded event is dropped along with the rest of m_placed.
    QList<int> keys;
    for (int key : eventKeys) {
        if (placed.contains(key))
            keys << key;
    }
    std::sort(keys.begin(), keys.end());
    QStringList numbers;
    for (int key : std::as_const(keys))
        numbers << placed.value(key);
    // Nothing is reported when none of the named events was placed.
    if (numbers.isEmpty())
        return;
    QString text = statusText(numbers);
    // Placed while "Zero all points" stands, the events keep no points.
    if (m_scoring.pointsZeroed())
        text += QStringLiteral(". ") + Scoring::pointsZeroedText();
    // When a teller is set it takes the text in place of the prompter's status line; with neither,
    // the text goes nowhere.
    if (m_teller)
        m_teller(text);
    else if (m_prompter)
        m_prompter->status(text);
}

// One number gives "Event 12 placed again"; two give "Events 3, 5 placed again". When the joined
// list is longer than LongestListTold characters, only the count is told.
QString KeptPlaces::statusText(const QStringList &eventNumbers)
{
    if (eventNumbers.size() == 1)
        return QStringLiteral("Event %1 placed again").arg(eventNumbers.first());
    // A change that places most of a championship again (a points list, a team maximum) is
    // told by its count: a list of every number would fill the status bar many times over.
    const QString list = eventNumbers.join(QStringLiteral(", "));
    if (list.size() > LongestListTold)
        return QStringLiteral("%1 events placed again").arg(eventNumbers.size());
    return QStringLiteral("Events %1 placed again").arg(list);
}
