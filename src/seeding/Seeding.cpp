#include "seeding/Seeding.h"

#include "foundation/Indexer.h"
#include "foundation/SetupData.h"
#include "meet/Combined.h"
#include "meet/Events.h"
#include "platform/db/Database.h"
#include "platform/prompts/Prompter.h"
#include "seeding/tmpSeed.h"

#include <array>

namespace {

// The fresh start walks the event's first swims once: their rows of Entry, Results, Swimmer and
// Teams are copied into this connection's own table (TEMP, so never part of the meet file, and
// kept in memory), from which the old seeding is deleted, the new rows added and the seed order
// written. The columns keep the kinds of the columns they copy, so every comparison and order
// is the one the meet's own rows give. TeamKey is null for a swim without a swimmer or club
// row. The table is made at first use on the connection (again after a rollback took it): a
// schema change makes the connection forget every table layout it has read, so it is not
// made again while it is there.
const char *const HasFirstSwimsSql
    = "SELECT 1 FROM sqlite_temp_master WHERE type = 'table' AND name = 'seedFirstSwims'";

const char *const CreateFirstSwimsSql
    = "CREATE TEMP TABLE IF NOT EXISTS seedFirstSwims (ResultKey INTEGER, Scratch BOOLEAN, "
      "raceType SMALLINT, EventKey INTEGER, Entrykey INTEGER, SeedTime FLOAT, Bonus BOOLEAN, "
      "SeedCourse SMALLINT, Frname VARCHAR(25) COLLATE NOCASE, Lname VARCHAR(30) COLLATE NOCASE, "
      "AgeClass SMALLINT, TeamCode VARCHAR(10) COLLATE NOCASE, TeamKey INTEGER)";

const char *const ClearFirstSwimsSql = "DELETE FROM temp.seedFirstSwims";

// Every first swim of the event (race type 1 or 2), scratched ones and those without a club
// row included, in the order of the entries' key and, within an entry, of the swims' key: the
// order in which the statements below used to meet them, so equal sort keys keep their order.
const char *const WalkFirstSwimsSql
    = "INSERT INTO temp.seedFirstSwims SELECT Results.ResultKey, Results.Scratch, "
      "Results.raceType, Entry.EventKey, Entry.Entrykey, Entry.SeedTime, Entry.Bonus, "
      "Entry.SeedCourse, Swimmer.Frname, Swimmer.Lname, Swimmer.AgeClass, Teams.TeamCode, "
      "Teams.TeamKey "
      "FROM (Entry INNER JOIN Results ON Entry.Entrykey = Results.Entrykey) "
      "LEFT JOIN Swimmer ON Swimmer.SwimmerKey = Entry.SwimmerKey "
      "LEFT JOIN Teams ON Teams.TeamKey = Swimmer.TeamKey "
      "WHERE Entry.EventKey = ? AND (Results.raceType = 1 OR Results.raceType = 2)";

// The seeding of the walked swims, scratched ones included, found through the Seeding index on
// ResultKey.
const char *const DeleteWalkedSeedingSql
    = "DELETE FROM Seeding WHERE ResultKey IN (SELECT ResultKey FROM temp.seedFirstSwims)";

// Right after their seeding was deleted, every walked swim that is not scratched and has a club
// row gets a row at heat 0, lane 0, numbered in seed-time order (as AddMissingSeedRowsSql
// numbers the rows it adds).
const char *const AddWalkedSeedRowsSql
    = "INSERT INTO Seeding (ResultKey, Heat, Lane) SELECT ResultKey, 0, 0 "
      "FROM temp.seedFirstSwims WHERE Scratch = 0 AND TeamKey IS NOT NULL "
      "ORDER BY SeedTime, Bonus DESC, Entrykey";

// The seed order (tmpSeed's AddSeedOrderSql) of the walked swims with their new Seeding rows:
// the same rows in the same order.
const char *const AddWalkedSeedOrderSql
    = "INSERT INTO tmpSeed (EventKey, Frname, Lname, AgeClass, TeamCode, seedTime, SeedCourse, "
      "Bonus, Scratch, raceType, Heat, Lane, SeedKey) "
      "SELECT Swims.EventKey, Swims.Frname, Swims.Lname, Swims.AgeClass, Swims.TeamCode, "
      "Swims.SeedTime, Swims.SeedCourse, Swims.Bonus, Swims.Scratch, Swims.raceType, "
      "Seeding.Heat, Seeding.Lane, Seeding.SeedKey "
      "FROM temp.seedFirstSwims AS Swims "
      "INNER JOIN Seeding ON Swims.ResultKey = Seeding.ResultKey "
      "WHERE Swims.SeedCourse IN (?1, ?2, ?3) AND Swims.Scratch = 0 "
      "AND Swims.TeamKey IS NOT NULL "
      "ORDER BY (CASE WHEN Swims.Bonus <> 0 THEN 1 ELSE 0 END), "
      "(CASE Swims.SeedCourse WHEN ?1 THEN 0 WHEN ?2 THEN 1 ELSE 2 END), "
      "Swims.SeedTime, Swims.Entrykey";

// Every swim of the event, every race type.
const char *const DeleteEventSeedingSql
    = "DELETE FROM Seeding WHERE SeedKey IN ("
      "SELECT Seeding.SeedKey FROM Entry INNER JOIN (Seeding INNER JOIN Results "
      "ON Seeding.ResultKey = Results.ResultKey) ON Entry.Entrykey = Results.Entrykey "
      "WHERE Entry.EventKey = ?)";

// Unscratched first swims with a club row that have no Seeding row yet get one at heat 0,
// lane 0, numbered in seed-time order. Only the missing rows are added: a swim never gets a
// second Seeding row.
const char *const AddMissingSeedRowsSql
    = "INSERT INTO Seeding (ResultKey, Heat, Lane) "
      "SELECT Results.ResultKey, 0, 0 "
      "FROM ((Swimmer INNER JOIN Entry ON Swimmer.SwimmerKey = Entry.SwimmerKey) "
      "INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey) "
      "INNER JOIN Results ON Entry.Entrykey = Results.Entrykey "
      "WHERE Entry.EventKey = ? AND Results.Scratch = 0 "
      "AND (Results.raceType = 1 OR Results.raceType = 2) "
      "AND NOT EXISTS (SELECT 1 FROM Seeding WHERE Seeding.ResultKey = Results.ResultKey) "
      "ORDER BY Entry.SeedTime, Entry.Bonus DESC, Entry.Entrykey";

// A swim has one Seeding row; an unscratched first swim holding more (older meets could get a
// second one) keeps its first, else the seed order would seat it twice.
const char *const DeleteExtraSeedRowsSql
    = "DELETE FROM Seeding WHERE SeedKey IN ("
      "SELECT Seeding.SeedKey FROM (Entry INNER JOIN Results ON Entry.Entrykey = Results.Entrykey) "
      "INNER JOIN Seeding ON Results.ResultKey = Seeding.ResultKey "
      "WHERE Entry.EventKey = ? AND Results.Scratch = 0 "
      "AND (Results.raceType = 1 OR Results.raceType = 2) "
      "AND EXISTS (SELECT 1 FROM Seeding AS Earlier WHERE Earlier.ResultKey = Seeding.ResultKey "
      "AND Earlier.SeedKey < Seeding.SeedKey))";

// The meet row's course, read afresh at every use: the meet's set-up may change it between two
// seedings. A query of one row, not a Meet cursor, whose event list is as long as the meet.
const char *const MeetCourseSql = "SELECT CourseKey FROM Meet ORDER BY rowid LIMIT 1";

// The fill of the whole seed order in one statement: ?1 holds the heats and ?2 the lanes, as
// JSON arrays in seed order. tmpSeed holds the seed order alone, written by one statement into
// the emptied table, so its rowids run on without a gap from the first. Rows left outside a
// heat limit (heat 0 or below) are marked scratched in tmpSeed only, for the seed grid. The
// heats and lanes then go to the Seeding rows by SeedKey (tmpSeed::copyTempSeeding).
const char *const WriteFillSql
    = "UPDATE tmpSeed SET Heat = Heats.value, Lane = json_extract(?2, Heats.fullkey), "
      "Scratch = (CASE WHEN Heats.value <= 0 THEN -1 ELSE 0 END) "
      "FROM json_each(?1) AS Heats "
      "WHERE tmpSeed.rowid = (SELECT MIN(rowid) FROM tmpSeed) + Heats.key";

const char *const GetRecordSql
    = "SELECT Swimmer.Frname, Swimmer.Lname, Swimmer.Attached, Swimmer.AgeClass, Teams.TeamCode, "
      "Entry.SeedTime, Seeding.Heat, Seeding.Lane, Entry.EventKey, Entry.Bonus, Entry.SeedCourse, "
      "Results.Scratch "
      "FROM (((Swimmer INNER JOIN Entry ON Swimmer.SwimmerKey = Entry.SwimmerKey) "
      "INNER JOIN Results ON Entry.Entrykey = Results.Entrykey) "
      "INNER JOIN Seeding ON Results.ResultKey = Seeding.ResultKey) "
      "INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey "
      "WHERE Results.Scratch = 0 AND Entry.EventKey = ? "
      "AND (Results.raceType = 1 OR Results.raceType = 2) "
      "ORDER BY Seeding.Heat, Seeding.Lane";

// Seed courses in the order their entries are seeded, by the meet's course.
std::array<int, 3> courseOrder(int meetCourse)
{
    switch (meetCourse) {
    case 2:
        return { 2, 3, 1 };
    case 3:
        return { 3, 2, 1 };
    default:
        // Yards, and a meet row without a valid course: seed every entry rather than none.
        return { 1, 2, 3 };
    }
}

} // namespace

Seeding::Seeding() = default;
Seeding::~Seeding() = default;

Database &Seeding::db() const
{
    if (!m_db)
        throw DbError(DbError::NoDatabase, QStringLiteral("Seeding: no meet database"));
    return *m_db;
}

void Seeding::setDB(Database &db)
{
    m_db = &db;
    m_table = Recordset();
    m_tableStale = true;
    m_events = std::make_unique<Events>();
    m_events->setDB(db);
    m_events->openTable();
    m_tmp = std::make_unique<tmpSeed>();
    m_tmp->init(db);
}

void Seeding::setPrompter(Prompter *prompter)
{
    m_prompter = prompter;
}

void Seeding::createTable(Database &db)
{
    m_db = &db;
    Indexer ix;
    ix.makeTable(db, QStringLiteral("Seeding"));
    ix.createKey(QStringLiteral("SeedKey"));
    ix.makeIndex(QStringLiteral("SeedKey"), true);
    ix.createLong(QStringLiteral("ResultKey"));
    ix.makeIndex(QStringLiteral("ResultKey"), false);
    ix.createInteger(QStringLiteral("Heat"));
    ix.createInteger(QStringLiteral("Lane"));
    ix.addTable();
}

void Seeding::openTable()
{
    m_table = Recordset::openTable(db(), QStringLiteral("Seeding"));
    m_tableStale = false;
}

void Seeding::ensureTableCursor()
{
    if (m_tableStale || !m_table.isOpen())
        openTable();
}

void Seeding::addSeed(int resultKey, int heat, int lane)
{
    db().prepare(QStringLiteral("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, ?, ?)"))
        .run({ resultKey, heat, lane });
    // The kept cursor is reopened on next use, so it sees the new row.
    m_tableStale = true;
}

Recordset Seeding::getSeed(int resultKey)
{
    ensureTableCursor();
    m_table.setIndex(QStringLiteral("ResultKey"));
    m_table.seek(resultKey);
    return m_table;
}

void Seeding::deleteSeeding(int eventKey)
{
    Transaction tx(db());
    db().prepare(QString::fromLatin1(DeleteEventSeedingSql)).run({ eventKey });
    tx.commit();
    m_tableStale = true;
}

Recordset Seeding::getRecord(int eventKey)
{
    return Recordset::openQuery(db(), QString::fromLatin1(GetRecordSql), { eventKey });
}

QString Seeding::defaultSeedOrder(int lanes)
{
    return HeatFill::defaultSeedOrder(lanes);
}

bool Seeding::isOdd(int x)
{
    return HeatFill::isOdd(x);
}

void Seeding::loadLaneOrder()
{
    // Made per fill: a settings object keeps the meet file of the data path it was made
    // with, and the settings are read afresh at every fill anyway.
    const SetupData setup;
    int lanes = setup.getLanes();
    // No pool has no lanes; the main window shows six for that setting too.
    if (lanes < 1)
        lanes = 6;
    const QString text = setup.getLaneOrder();
    bool usedDefault = false;
    m_lanes = lanes;
    m_laneOrder = HeatFill::laneOrderFor(text, lanes, &usedDefault);
    m_laneOrderNote.clear();
    if (usedDefault) {
        // One arg() call: a "%" in the settings text must not take the later values.
        m_laneOrderNote = QStringLiteral("The lane order \"%1\" does not list every lane from 1 to "
                                         "%2 once; seeded with the lane order%3.")
                              .arg(text, QString::number(lanes), defaultSeedOrder(lanes));
        if (m_prompter)
            m_prompter->status(m_laneOrderNote, 2);
    }
}

void Seeding::deleteExtraSeedRows(int eventKey)
{
    if (db().prepare(QString::fromLatin1(DeleteExtraSeedRowsSql)).run({ eventKey }) > 0)
        m_tableStale = true;
}

int Seeding::meetCourse()
{
    Statement &read = db().prepare(QString::fromLatin1(MeetCourseSql));
    const bool found = read.step();
    const int course = found ? read.intValue(0) : 0;
    read.reset();
    // As the Meet cursor does: a meet without its row cannot be seeded (the seeding fails and
    // changes nothing).
    if (!found)
        throw DbError(DbError::NoCurrentRecord, QStringLiteral("No current record."));
    return course;
}

int Seeding::restartFirstSwims(int eventKey)
{
    Database &database = db();
    Statement &has = database.prepare(QString::fromLatin1(HasFirstSwimsSql));
    const bool made = has.step();
    has.reset();
    if (!made)
        database.prepare(QString::fromLatin1(CreateFirstSwimsSql)).run();
    database.prepare(QString::fromLatin1(ClearFirstSwimsSql)).run();
    database.prepare(QString::fromLatin1(WalkFirstSwimsSql)).run({ eventKey });
    database.prepare(QString::fromLatin1(DeleteWalkedSeedingSql)).run();
    m_tableStale = true;
    return database.prepare(QString::fromLatin1(AddWalkedSeedRowsSql)).run();
}

int Seeding::writeRestartedSeedOrder(const std::array<int, 3> &courses)
{
    m_tmp->clearTable();
    return db()
        .prepare(QString::fromLatin1(AddWalkedSeedOrderSql))
        .run({ courses[0], courses[1], courses[2] });
}

int Seeding::writeSeedOrder(int eventKey, const std::array<int, 3> &courses)
{
    m_tmp->clearTable();
    return m_tmp->addSeedOrder(eventKey, courses);
}

int Seeding::addMissingSeedRows(int eventKey)
{
    const int added = db().prepare(QString::fromLatin1(AddMissingSeedRowsSql)).run({ eventKey });
    if (added > 0)
        m_tableStale = true;
    return added;
}

void Seeding::fillSeedOrder(int rows, const SeedOptions &options)
{
    loadLaneOrder();
    QList<HeatLane> fill(rows);
    m_counts = options.circle
        ? HeatFill::circle(fill, m_laneOrder)
        : HeatFill::straight(fill, m_laneOrder, options.fastestFirst, options.heatLimit);
    if (fill.isEmpty())
        return;

    QByteArray heats = "[", lanes = "[";
    for (const HeatLane &seat : std::as_const(fill)) {
        if (heats.size() > 1) {
            heats += ',';
            lanes += ',';
        }
        heats += QByteArray::number(seat.heat);
        lanes += QByteArray::number(seat.lane);
    }
    heats += ']';
    lanes += ']';
    db().prepare(QString::fromLatin1(WriteFillSql))
        .run({ QString::fromLatin1(heats), QString::fromLatin1(lanes) });
    m_tmp->copyTempSeeding();
}

// The steps, all in one transaction: with ExistingSeeding::Delete, the event's first-swim
// Seeding rows go, else only the rows of an unscratched swim past its first; the seed order is
// written into tmpSeed (the meet's course first, then the other two, bonus entries after all
// others, by seed time, equal times by entry key); unscratched first swims without a Seeding
// row get one at heat 0, lane 0; the seed order gets heats and lanes (circle or straight fill),
// which are written to tmpSeed and, by SeedKey, to Seeding. Swims outside a heat limit are marked
// Scratch in tmpSeed only.
Recordset Seeding::getEvent(int eventKey, const SeedOptions &options, ExistingSeeding existing)
{
    {
        Transaction tx(db());
        placeEvent(eventKey, options, existing);
        tx.commit();
    }
    return seedOrderCursor();
}

// getEvent's steps, inside the caller's transaction.
void Seeding::placeEvent(int eventKey, const SeedOptions &options, ExistingSeeding existing)
{
    const std::array<int, 3> courses = courseOrder(meetCourse());
    if (existing == ExistingSeeding::Delete) {
        restartFirstSwims(eventKey);
        // The seed order is made of the rows just deleted, so it is empty: only tmpSeed is
        // emptied, without reading the seed order for nothing. The swims that only now got
        // their row wait for the next call.
        m_tmp->clearTable();
        m_tableStale = true;
        return;
    }
    deleteExtraSeedRows(eventKey);
    int ordered = writeSeedOrder(eventKey, courses);
    const int added = addMissingSeedRows(eventKey);
    // Swims that only now got their row are placed at once when others of the event are
    // being seeded; when none was ordered they wait for the next call.
    if (added > 0 && ordered > 0)
        ordered = writeSeedOrder(eventKey, courses);
    if (ordered > 0)
        fillSeedOrder(ordered, options);
    m_tableStale = true;
}

Recordset Seeding::seedOrderCursor()
{
    Recordset rows = Recordset::openTable(db(), QStringLiteral("tmpSeed"));
    if (!rows.eof())
        rows.moveFirst();
    return rows;
}

void Seeding::seedEvent(int eventKey, const SeedOptions &options)
{
    getEvent(eventKey, options, ExistingSeeding::Delete);
}

// seedEvent then getEvent, in the one transaction of the command (no savepoint of their own: a
// failure rolls the whole reseed back). After the fresh start every unscratched first swim
// has exactly one Seeding row, so getEvent's removal of extra rows and its second look for
// missing ones would find nothing: they are left out.
Recordset Seeding::reseedEvent(int eventKey, const SeedOptions &options)
{
    {
        Transaction tx(db());
        Combined group;
        group.setDB(db());
        group.deleteGroup(eventKey);
        const std::array<int, 3> courses = courseOrder(meetCourse());
        restartFirstSwims(eventKey);
        if (const int ordered = writeRestartedSeedOrder(courses); ordered > 0)
            fillSeedOrder(ordered, options);
        tx.commit();
    }
    return seedOrderCursor();
}

Recordset Seeding::showSeedOrder(int eventKey)
{
    {
        Transaction tx(db());
        writeSeedOrder(eventKey, courseOrder(meetCourse()));
        tx.commit();
    }
    return seedOrderCursor();
}

void Seeding::straight_seedRecord(Recordset &rows, bool fastestFirst)
{
    Recordset clone = rows.clone();
    int count = 0;
    if (!(clone.eof() && clone.bof())) {
        clone.moveLast();
        clone.moveFirst();
        count = clone.recordCount();
    }
    loadLaneOrder();
    QList<HeatLane> fill(count);
    m_counts = HeatFill::straight(fill, m_laneOrder, fastestFirst, 0);
    if (count == 0)
        return;

    Transaction tx(db());
    clone.moveFirst();
    for (const HeatLane &hl : std::as_const(fill)) {
        if (clone.eof())
            break;
        clone.edit();
        clone.setValue(QStringLiteral("Heat"), hl.heat);
        clone.setValue(QStringLiteral("Lane"), hl.lane);
        clone.update();
        clone.moveNext();
    }
    tx.commit();
}

QString Seeding::scoreboardFileName(int eventKey)
{
    return QStringLiteral("E%1.scb").arg(eventKey, 3, 10, QLatin1Char('0'));
}
