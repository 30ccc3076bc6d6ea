/*
 * Reads a meet's swims for the results lists and prints, and holds the helper objects those lists
 * use. setDB points everything at one meet database and makes the events, splits, meet, relay
 * names, comments, records and scoring objects anew; the settings, print page and time formatter
 * exist from construction. Each list method keeps its SQL text in a function-local static built on
 * first use. It picks the plain or the diving text by reading the event's stroke through EventRow
 * and opens it with run, which remembers the last text and values. Every text selects the Keys
 * columns so the cursor can write back.
 */
#include "entries/RESULTS.h"

#include "foundation/DTimes.h"
#include "foundation/Indexer.h"
#include "foundation/SetupData.h"
#include "foundation/racetype.h"
#include "meet/Comments.h"
#include "meet/Events.h"
#include "meet/Meet.h"
#include "meet/RelayNames.h"
#include "meet/records.h"
#include "meet/splits.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "print/printPage.h"
#include "scoring/Scoring.h"

#include <functional>

namespace {

// The stroke key EventRow compares against; a diving event's times are scores, where higher is
// better.
constexpr int DivingStroke = 8;

// Print tab stops for the two-column and one-column layouts; setColumns hands every stop but the
// leading 0 to the settings.
const QList<int> TwoColumnTabs { 0, 1, 5, 25, 28, 35, 43 };
const QList<int> OneColumnTabs { 0, 5, 12, 32, 37, 46, 56 };

// Joins shared by several queries.
const char *const SwimmerTeamEntryResults
    = "FROM ((Swimmer INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey) "
      "INNER JOIN Entry ON Swimmer.SwimmerKey = Entry.SwimmerKey) "
      "INNER JOIN Results ON Entry.Entrykey = Results.Entrykey ";
const char *const SeedingJoin
    = "FROM (((Entry INNER JOIN Results ON Entry.Entrykey = Results.Entrykey) "
      "INNER JOIN Swimmer ON Entry.SwimmerKey = Swimmer.SwimmerKey) "
      "INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey) "
      "INNER JOIN Seeding ON Results.ResultKey = Seeding.ResultKey ";
// Keys selected by every query so that its cursor can write back to its base tables.
const char *const Keys = "Results.ResultKey, Entry.Entrykey, Swimmer.SwimmerKey, Teams.TeamKey";

QString sql(const char *text)
{
    return QString::fromLatin1(text);
}

// The two texts of a query that orders a diving event's times the other way, each built once:
// a query costs no building of its text, and the statement cache finds it by a text it already
// holds.
class Texts
{
public:
    // Builds both texts at once, plain first; because each Texts object is a function-local
    // static, a query's pair is built on that method's first call and kept.
    explicit Texts(const std::function<QString(bool diving)> &build)
        : m_plain(build(false))
        , m_diving(build(true))
    { }
    const QString &of(bool diving) const { return diving ? m_diving : m_plain; }

private:
    QString m_plain;
    QString m_diving;
};

// Descending order of a diving score for ORDER BY: the highest score first, then the dives
// without one (0, or the codes from 10000 up, which a plain DESC would put first).
QString divingDescending(const char *field)
{
    // Scores 300, 250, 0 and 10000 become -300, -250, 0 and 10000, so ascending order lists 300,
    // then 250, then the dive without a score, then the code.
    return QStringLiteral("CASE WHEN %1 > 0 AND %1 < 10000 THEN -%1 ELSE %1 END")
        .arg(QString::fromLatin1(field));
}

} // namespace

// setColumns needs the page and settings already made, so it runs last. The objects setDB makes
// stay empty until then, so events(), meet() and the other accessors for those objects need setDB
// first.
RESULTS::RESULTS()
    : m_settings(std::make_unique<SetupData>())
    , m_page(std::make_unique<printPage>())
    , m_time(std::make_unique<DTimes>())
{
    setColumns(2);
}

RESULTS::~RESULTS() = default;

Database &RESULTS::db() const
{
    // Neither setDB nor createTable has given a database yet.
    if (!m_db)
        throw DbError(DbError::NoDatabase, QStringLiteral("The results have no meet database."));
    return *m_db;
}

// Every helper is made anew against this database rather than re-pointed, and the meet table is
// opened so meetCourse can read the meet's course.
void RESULTS::setDB(Database &db)
{
    m_db = &db;
    // The settings of the meet open now, which need not be the one open when this was made.
    m_settings = std::make_unique<SetupData>();
    m_events = std::make_unique<Events>();
    m_events->setDB(db);
    m_splits = std::make_unique<splits>();
    m_splits->setDB(db);
    m_meet = std::make_unique<Meet>();
    m_meet->setDB(db);
    m_relayNames = std::make_unique<RelayNames>();
    m_relayNames->setDB(db);
    m_comments = std::make_unique<Comments>();
    m_comments->setDB(db);
    m_records = std::make_unique<records>();
    m_records->setDB(db);
    m_meet->openTable();
    m_scoring = std::make_unique<Scoring>();
    m_scoring->setDB(db);
    // Drops the cursor openTable kept, which belonged to the previous database.
    m_table = Recordset();
}

// Records the database but makes none of the helpers setDB makes. Defines Results with a unique
// ResultKey index and non-unique Entrykey and Result indexes, then adds the table.
void RESULTS::createTable(Database &db)
{
    m_db = &db;
    Indexer ix;
    ix.makeTable(db, QStringLiteral("Results"));
    ix.createKey(QStringLiteral("ResultKey"));
    ix.makeIndex(QStringLiteral("ResultKey"), true);
    ix.createLong(QStringLiteral("Entrykey"));
    ix.makeIndex(QStringLiteral("Entrykey"), false);
    ix.createSingle(QStringLiteral("Result"));
    ix.createSingle(QStringLiteral("PrelimSeed"));
    ix.createSingle(QStringLiteral("Backup"));
    ix.createInteger(QStringLiteral("CourseKey"));
    ix.createInteger(QStringLiteral("Place"));
    ix.createBoolean(QStringLiteral("Judges"));
    ix.createBoolean(QStringLiteral("DQ"));
    ix.createBoolean(QStringLiteral("Scratch"));
    ix.createInteger(QStringLiteral("raceType"));
    ix.makeIndex(QStringLiteral("Result"), false);
    ix.addTable();
}

Recordset RESULTS::openTable()
{
    // A copy is kept in m_table until setDB clears it.
    m_table = Recordset::openTable(db(), QStringLiteral("Results"));
    return m_table;
}

// Result and Backup start at 0; the returned value is the row id of the inserted row, taken as its
// ResultKey.
int RESULTS::addRecord(int raceType, int entryKey, float prelimSeed, int courseKey)
{
    db().prepare(QStringLiteral("INSERT INTO Results (Entrykey, PrelimSeed, CourseKey, raceType, "
                                "Result, Backup) VALUES (?, ?, ?, ?, 0, 0)"))
        .run({ entryKey, prelimSeed, courseKey, raceType });
    return int(db().lastInsertRowId());
}

void RESULTS::setColumns(int columns)
{
    // Any value but 1 means two columns: 0 and 3 both give 2.
    m_columns = columns == 1 ? 1 : 2;
    m_tabs = m_columns == 1 ? OneColumnTabs : TwoColumnTabs;
    m_page->setColumns(m_columns);
    m_settings->setColumnList(m_tabs.mid(1));
}

// The event's row stays read while this lives: the query opened meanwhile reads in the same read
// transaction of the file, so a query of the family starts one read, not two, and reads the event
// and its swims as of one moment. A missing event reads as the cursor reads it then: stroke 0, no
// finals.
class RESULTS::EventRow
{
public:
    // The statement comes from the database's prepared cache; the reset in the destructor ends its
    // step so the next EventRow can use it again.
    EventRow(Database &db, int eventKey)
        : m_read(
            db.prepare(QStringLiteral("SELECT strokeKey, Final FROM Events WHERE EventKey = ?")))
    {
        // Straight from the event's row: moving the events cursor opens it again over the whole
        // table, which costs more than many a query's rows.
        m_read.bindAll({ eventKey });
        if (m_read.step()) {
            m_strokeKey = m_read.intValue(0);
            m_final = m_read.value(1).toBool();
        }
    }
    ~EventRow() { m_read.reset(); }
    // Not copyable, since each instance resets the one shared statement when it ends.
    EventRow(const EventRow &) = delete;
    EventRow &operator=(const EventRow &) = delete;

    bool final() const { return m_final; }
    // Any stroke other than 8, including the 0 of a missing event, reads as not diving.
    bool diving() const { return m_strokeKey == DivingStroke; }

private:
    Statement &m_read;
    int m_strokeKey = 0;
    bool m_final = false;
};

int RESULTS::meetCourse()
{
    // Needs setDB, which opens the meet table this reads from.
    return m_meet->coursekey();
}

Recordset RESULTS::run(const QString &text, const QVariantList &values)
{
    // Stored before opening, so the last text and values stay recorded even when opening throws.
    m_lastSql = text;
    m_lastValues = values;
    return Recordset::openQuery(db(), text, values);
}

Recordset RESULTS::getEntryOrder(int eventKey)
{
    // Non-scratched first swims in seed order, with ResultKey breaking ties; diving events get the
    // same ascending order here.
    static const QString text
        = sql("SELECT Swimmer.Frname, Swimmer.Lname, Swimmer.Attached, Swimmer.AgeClass, "
              "Entry.SeedTime, Entry.Bonus, Teams.TeamCode, Teams.LSC, Teams.TeamShort, "
              "Entry.EventKey, Entry.SeedCourse, Results.Scratch, Results.raceType, ")
        + sql(Keys) + QLatin1Char(' ') + sql(SwimmerTeamEntryResults)
        + sql("WHERE Entry.EventKey = ? AND Results.Scratch = 0 "
              "AND (Results.raceType = 1 OR Results.raceType = 2) "
              "ORDER BY Entry.SeedTime, Results.ResultKey");
    return run(text, { eventKey });
}

Recordset RESULTS::getPrelimTF(int eventKey)
{
    static const Texts texts([](bool diving) {
        return sql("SELECT Entry.EventKey, Swimmer.Frname, Swimmer.Lname, Swimmer.AgeClass, "
                   "Swimmer.Attached, Teams.TeamCode, Entry.SeedTime, Entry.SeedCourse, "
                   "Entry.Bonus, Results.Scratch, Results.raceType, ")
            + sql(Keys) + QLatin1Char(' ') + sql(SwimmerTeamEntryResults)
            + sql("WHERE Entry.EventKey = ? AND Entry.SeedCourse = ? "
                  "AND Results.Scratch = 0 AND Entry.Bonus = 0 "
                  "AND (Results.raceType = 1 OR Results.raceType = 2) ")
            + (diving ? sql("ORDER BY ") + divingDescending("Entry.SeedTime")
                        + sql(", Results.ResultKey")
                      : sql("ORDER BY Entry.SeedTime, Results.ResultKey"));
    });
    // The event row stays open while the query opens. The values follow the placeholders: event,
    // then course.
    const EventRow event(db(), eventKey);
    return run(texts.of(event.diving()), { eventKey, meetCourse() });
}

// The psych sheet prints getPrelimTF, this list and getBonusEntries as one list, so a diving
// event's seed scores run from the highest down here too. Both leave the events cursor alone.
Recordset RESULTS::getNonConformPrelimTF(int eventKey)
{
    // Entries seeded in a course other than the meet's; scratched swims are not filtered out here,
    // unlike in getPrelimTF.
    static const Texts texts([](bool diving) {
        return sql("SELECT Swimmer.Frname, Swimmer.Lname, Swimmer.Attached, Teams.TeamCode, "
                   "Entry.SeedTime, Entry.SeedCourse, Results.Scratch, Entry.EventKey, "
                   "Results.raceType, Entry.Bonus, Swimmer.AgeClass, ")
            + sql(Keys) + QLatin1Char(' ') + sql(SwimmerTeamEntryResults)
            + sql("WHERE Entry.SeedCourse <> ? AND Entry.EventKey = ? "
                  "AND (Results.raceType = 1 OR Results.raceType = 2) AND Entry.Bonus = 0 "
                  "ORDER BY ")
            + (diving ? divingDescending("Entry.SeedTime") : sql("Entry.SeedTime"))
            + sql(", Entry.SeedCourse, Results.ResultKey");
    });
    const EventRow event(db(), eventKey);
    // The course comes first here, matching the order of the placeholders.
    return run(texts.of(event.diving()), { meetCourse(), eventKey });
}

Recordset RESULTS::getBonusEntries(int eventKey)
{
    // Any course; at an equal seed and course, the higher Bonus value comes first.
    static const Texts texts([](bool diving) {
        return sql("SELECT Swimmer.Frname, Swimmer.Lname, Swimmer.Attached, Teams.TeamCode, "
                   "Entry.SeedTime, Entry.SeedCourse, Results.Scratch, Entry.EventKey, "
                   "Results.raceType, Entry.Bonus, Swimmer.AgeClass, ")
            + sql(Keys) + QLatin1Char(' ') + sql(SwimmerTeamEntryResults)
            + sql("WHERE Entry.EventKey = ? "
                  "AND (Results.raceType = 1 OR Results.raceType = 2) AND Entry.Bonus <> 0 "
                  "ORDER BY ")
            + (diving ? divingDescending("Entry.SeedTime") : sql("Entry.SeedTime"))
            + sql(", Entry.SeedCourse, Entry.Bonus DESC, Results.ResultKey");
    });
    const EventRow event(db(), eventKey);
    return run(texts.of(event.diving()), { eventKey });
}

Recordset RESULTS::seededPrelimRows(int eventKey)
{
    // Meet-course, non-scratched first swims in heat and lane order, whatever the stroke.
    static const QString text
        = sql("SELECT Entry.EventKey, Swimmer.Frname, Swimmer.Lname, Swimmer.AgeClass, "
              "Swimmer.Attached, Teams.TeamCode, Entry.SeedTime, Entry.SeedCourse, "
              "Results.Scratch, Results.raceType, Seeding.Heat, Seeding.Lane, "
              "Seeding.SeedKey, ")
        + sql(Keys) + QLatin1Char(' ') + sql(SeedingJoin)
        + sql("WHERE Entry.EventKey = ? AND Entry.SeedCourse = ? "
              "AND Results.Scratch = 0 "
              "AND (Results.raceType = 1 OR Results.raceType = 2) "
              "ORDER BY Seeding.Heat, Seeding.Lane, Results.ResultKey");
    return run(text, { eventKey, meetCourse() });
}

Recordset RESULTS::getPrelimResults(int eventKey)
{
    // Keeps rows with a time under 10000, a DQ, or the value 20000; DQ rows come first, then by
    // result.
    static const Texts texts([](bool diving) {
        return sql("SELECT Swimmer.Frname, Swimmer.Lname, Teams.LSC, Teams.TeamShort, "
                   "Swimmer.AgeClass, Swimmer.Attached, Teams.TeamCode, Entry.SeedTime, "
                   "Results.DQ, Results.Result, Results.Place, Results.raceType, Seeding.Heat, "
                   "Seeding.Lane, Seeding.SeedKey, ")
            + sql(Keys) + QLatin1Char(' ') + sql(SeedingJoin)
            + sql("WHERE (Results.Result < 10000 OR Results.DQ <> 0 OR Results.Result = 20000) "
                  "AND Results.raceType = ? AND Entry.EventKey = ? AND Results.Scratch = 0 "
                  "AND Seeding.Heat > 0 AND Seeding.Lane > 0 ")
            + (diving ? sql("ORDER BY Results.DQ DESC, ") + divingDescending("Results.Result")
                        + sql(", Results.Place, Results.ResultKey")
                      : sql("ORDER BY Results.DQ DESC, Results.Result, Results.Place, "
                            "Results.ResultKey"));
    });
    const EventRow event(db(), eventKey);
    // With finals the first swim is the prelim; without them the event is swum as a timed final.
    return run(texts.of(event.diving()),
        { event.final() ? racetype::Prelim : racetype::TimedFinal, eventKey });
}

Recordset RESULTS::getResults(int eventKey)
{
    static const Texts texts([](bool diving) {
        return sql("SELECT Swimmer.Frname, Swimmer.Lname, Swimmer.AgeClass, Swimmer.Attached, "
                   "Teams.TeamCode, Teams.TeamShort, Teams.LSC, Results.DQ, Entry.EventKey, "
                   "Results.Result, Results.Place, Results.raceType, ")
            + sql(Keys) + QLatin1Char(' ') + sql(SwimmerTeamEntryResults)
            + sql("WHERE Entry.EventKey = ? AND Results.Scratch = 0 ")
            + (diving ? sql("ORDER BY Results.DQ DESC, ") + divingDescending("Results.Result")
                        + sql(", Results.Place, Results.ResultKey")
                      : sql("ORDER BY Results.DQ DESC, Results.Result, Results.Place, "
                            "Results.ResultKey"));
    });
    const EventRow event(db(), eventKey);
    // A final event is listed with its prelims, passing on the stroke already read so the event is
    // not read a second time.
    if (event.final())
        return finalsAndPrelims(eventKey, event.diving());
    return run(texts.of(event.diving()), { eventKey });
}

// The earlier swim's columns are calculated ("+ 0"): the database layer knows a column's
// table but not the name it was joined under, so a plain Prelims column would make the
// cursor write the later swim's fields to the prelim row, by the prelim's key. Calculated,
// they read the same and cannot be written.
//
// A diving final ranks its scores from the highest down, as every diving list does. The
// stroke is read straight from the event's row: this query leaves the events cursor alone.
Recordset RESULTS::getFinalsAndPrelims(int eventKey)
{
    const EventRow event(db(), eventKey);
    return finalsAndPrelims(eventKey, event.diving());
}

Recordset RESULTS::finalsAndPrelims(int eventKey, bool diving)
{
    // Joins the same entry to its final swim (race type 3) and its prelim (race type 2). Only
    // seeded heats and lanes up to 10 count, highest heat first.
    static const Texts texts([](bool diving) {
        return sql("SELECT Swimmer.Frname, Swimmer.Lname, Swimmer.AgeClass, Swimmer.Attached, "
                   "Teams.TeamCode, Teams.TeamShort, Teams.LSC, Results.Result, Results.DQ, "
                   "Results.Place, Prelims.Result + 0 AS \"Prelims.Result\", "
                   "Prelims.ResultKey + 0 AS \"Prelims.ResultKey\", Seeding.Heat, Seeding.Lane, "
                   "Seeding.SeedKey, Entry.EventKey, ")
            + sql(Keys) + QLatin1Char(' ')
            + sql("FROM (((((Swimmer INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey) "
                  "INNER JOIN Entry ON Swimmer.SwimmerKey = Entry.SwimmerKey) "
                  "INNER JOIN Results ON Entry.Entrykey = Results.Entrykey) "
                  "INNER JOIN Seeding ON Results.ResultKey = Seeding.ResultKey) "
                  "INNER JOIN Results AS Prelims ON Prelims.Entrykey = Entry.Entrykey) "
                  "WHERE (Results.Result < 10000 OR Results.DQ <> 0 OR Results.Result = 20000) "
                  "AND Seeding.Heat > 0 "
                  "AND Seeding.Lane <= 10 AND Results.raceType = 3 AND Entry.EventKey = ? "
                  "AND Prelims.raceType = 2 AND Results.Scratch = 0 "
                  "ORDER BY Seeding.Heat DESC, Results.DQ DESC, ")
            + (diving ? divingDescending("Results.Result") : sql("Results.Result"))
            + sql(", Results.Place, Results.ResultKey, Prelims.ResultKey");
    });
    return run(texts.of(diving), { eventKey });
}

Recordset RESULTS::getSwimmersInFinals(int eventKey)
{
    // Race type 3 swims by heat from the highest, then by result ascending, even for diving.
    static const QString text
        = sql("SELECT Swimmer.Frname, Swimmer.Lname, Swimmer.Attached, Teams.TeamCode, "
              "Seeding.Heat, Results.Result, Results.Place, Results.Judges, Results.DQ, "
              "Results.Scratch, Entry.EventKey, Results.raceType, Teams.LSC, Seeding.Lane, "
              "Seeding.SeedKey, ")
        + sql(Keys) + QLatin1Char(' ') + sql(SeedingJoin)
        + sql("WHERE Seeding.Heat > 0 AND Results.Scratch = 0 AND Entry.EventKey = ? "
              "AND Results.raceType = 3 AND Seeding.Lane <= 10 "
              "ORDER BY Seeding.Heat DESC, Results.Result, Results.ResultKey");
    return run(text, { eventKey });
}

// Results_1, the first swim, is read through calculated columns, as Prelims above.
Recordset RESULTS::finalsWithFirstSwim(int eventKey, int raceType)
{
    // Both swims must be neither scratched nor disqualified. The column named Result holds the
    // first swim's result, not this round's.
    static const QString text
        = sql("SELECT Swimmer.Frname, Swimmer.Lname, Swimmer.Sex, Swimmer.AgeClass, "
              "Swimmer.Attached, Entry.SeedTime, Entry.EventKey, Seeding.Heat, Seeding.Lane, "
              "Results_1.Result + 0 AS Result, Teams.TeamCode, Results.Scratch, "
              "Results.DQ, Results_1.ResultKey + 0 AS \"Results_1.ResultKey\", "
              "Results.PrelimSeed, Seeding.SeedKey, ")
        + sql(Keys) + QLatin1Char(' ')
        + sql("FROM ((((Seeding INNER JOIN Results ON Seeding.ResultKey = "
              "Results.ResultKey) INNER JOIN Entry ON Results.Entrykey = Entry.Entrykey) "
              "INNER JOIN Swimmer ON Swimmer.SwimmerKey = Entry.SwimmerKey) "
              "INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey) "
              "INNER JOIN Results AS Results_1 ON Entry.Entrykey = Results_1.Entrykey "
              "WHERE Entry.EventKey = ? AND Results.raceType = ? "
              "AND Results_1.raceType < 3 AND Results_1.Scratch = 0 "
              "AND Results_1.DQ = 0 AND Results.Scratch = 0 AND Results.DQ = 0 "
              "ORDER BY Seeding.Heat, Seeding.Lane, Results.ResultKey, "
              "Results_1.ResultKey");
    return run(text, { eventKey, raceType });
}

Recordset RESULTS::getResultsAndPrelims(int eventKey)
{
    // The final round, each swim paired with its first swim.
    return finalsWithFirstSwim(eventKey, racetype::Final);
}

Recordset RESULTS::getSemisAndPrelims(int eventKey)
{
    // The semifinal round, each swim paired with its first swim.
    return finalsWithFirstSwim(eventKey, racetype::Semifinal);
}

Recordset RESULTS::seedingOfRound(int eventKey, int raceType)
{
    // Only swims whose earlier seed is under 10000; scratched ones come first, then by that seed.
    static const Texts texts([](bool diving) {
        return sql("SELECT Swimmer.Frname, Swimmer.Lname, Swimmer.Attached, Teams.TeamCode, "
                   "Seeding.Heat, Results.PrelimSeed, Results.Place, Results.Judges, Results.DQ, "
                   "Results.Scratch, Entry.EventKey, Results.raceType, Teams.LSC, Seeding.Lane, "
                   "Seeding.SeedKey, ")
            + sql(Keys) + QLatin1Char(' ') + sql(SeedingJoin)
            + sql("WHERE Results.PrelimSeed < 10000 AND Entry.EventKey = ? "
                  "AND Results.raceType = ? "
                  "ORDER BY Results.Scratch DESC, Results.PrelimSeed")
            // A diving round is listed as it is placed: from the highest earlier score down.
            + (diving ? sql(" DESC") : QString()) + sql(", Results.ResultKey");
    });
    const EventRow event(db(), eventKey);
    return run(texts.of(event.diving()), { eventKey, raceType });
}

Recordset RESULTS::getFinalsSeeding(int eventKey)
{
    return seedingOfRound(eventKey, racetype::Final);
}

Recordset RESULTS::getSemiSeeding(int eventKey)
{
    return seedingOfRound(eventKey, racetype::Semifinal);
}

QList<int> RESULTS::getRulebookOrder(bool timeTrial)
{
    // Built on each call because it differs by timeTrial; it goes through run, so it is still
    // recorded as the last query.
    Recordset rs = run(
        sql("SELECT Events.Sex, Events.Maxage, Events.strokeKey, Events.Distance, Events.Minage, "
            "Events.EventKey, Events.EventNumber FROM Events WHERE ")
            + (timeTrial ? sql("Events.TimeTrial <> 0 ") : sql("Events.TimeTrial = 0 "))
            + sql("ORDER BY Events.Sex, Events.Maxage, Events.strokeKey, Events.Distance, "
                  "Events.EventKey"),
        {});
    QList<int> keys;
    // The rows are read in full and the cursor closed, so only the keys remain, in sex, maximum
    // age, stroke, distance and key order.
    while (!rs.eof()) {
        keys << rs.getInt(QStringLiteral("EventKey"));
        rs.moveNext();
    }
    rs.close();
    return keys;
}

// Each of these accessors dereferences an object setDB made.
Events &RESULTS::events()
{
    return *m_events;
}

Meet &RESULTS::meet()
{
    return *m_meet;
}

splits &RESULTS::splitTimes()
{
    return *m_splits;
}

RelayNames &RESULTS::relayNames()
{
    return *m_relayNames;
}

Comments &RESULTS::comments()
{
    return *m_comments;
}

records &RESULTS::meetRecords()
{
    return *m_records;
}

Scoring &RESULTS::scoring()
{
    return *m_scoring;
}

DTimes &RESULTS::timeFormatter()
{
    // Made in the constructor, so it is available before setDB, as page() is.
    return *m_time;
}

printPage &RESULTS::page()
{
    return *m_page;
}

int RESULTS::getPageNum() const
{
    // The page number the print page keeps.
    return m_page->getPageNum();
}
