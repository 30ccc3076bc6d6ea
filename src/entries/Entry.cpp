#include "entries/Entry.h"

#include "entries/RESULTS.h"
#include "foundation/DTimes.h"
#include "foundation/Indexer.h"
#include "foundation/VbText.h"
#include "foundation/racetype.h"
#include "foundation/stroke.h"
#include "foundation/times.h"
#include "meet/Events.h"
#include "platform/db/Database.h"
#include "scoring/KeptPlaces.h"
#include "seeding/Seeding.h"

#include <algorithm>
#include <optional>

namespace {

// Packed swim-time codes.
constexpr float NoTime = 10000.0f;
constexpr float Disqualified = 20000.0f;
constexpr float Scratched = 30000.0f;

// Columns of an interchange record, numbered from 1 as the federation's tables number them.
QString column(const QString &record, int first, int width)
{
    return record.mid(first - 1, width);
}

bool isBlank(const QString &record, int first, int width)
{
    return column(record, first, width).trimmed().isEmpty();
}

// A time field: blank 0, "NT" no time, "DQ" disqualified, "SCR" (any word from "S") scratched.
float timeAt(const QString &record, int first, int width)
{
    times t;
    t.setText(column(record, first, width));
    return t.getSingle();
}

// A heat, lane or place: the field's number, never below 0.
int numberAt(const QString &record, int first, int width)
{
    const double value = Val(column(record, first, width));
    return value > 0 ? int(value) : 0;
}

// A time swum, not a code (no time, disqualified, scratched) nor a blank.
bool isSwum(float packed)
{
    return packed > 0 && packed < NoTime;
}

// Whether a seed is better than another: swum, and faster (a diver's score: higher) than the
// other when that was swum too.
bool betterSeed(float seed, float than, bool diving)
{
    return isSwum(seed) && (!isSwum(than) || (diving ? seed > than : seed < than));
}

// As entries, the seed of a result: the better of its finals and prelim swims; no time when it
// swam neither.
float seedFromSwims(float finalTime, float prelimTime, bool diving)
{
    if (betterSeed(prelimTime, finalTime, diving))
        return prelimTime;
    return isSwum(finalTime) ? finalTime : NoTime;
}

qint64 entryPair(int swimmerKey, int eventKey)
{
    return (qint64(swimmerKey) << 32) | quint32(eventKey);
}

} // namespace

Entry::Entry() = default;
Entry::~Entry() = default;

Database &Entry::db() const
{
    if (!m_db)
        throw DbError(DbError::NoDatabase, QStringLiteral("The entries have no meet database."));
    return *m_db;
}

void Entry::openTable()
{
    m_open = true;
    // An older meet database may lack Unofficial; it is added on the spot.
    update653();
}

void Entry::setDB(Database &db)
{
    m_db = &db;
    if (!m_results)
        m_results = std::make_unique<RESULTS>();
    m_results->setDB(db);
    if (!m_events)
        m_events = std::make_unique<Events>();
    m_events->setDB(db);
    m_events->openTable();
    if (!m_seeding)
        m_seeding = std::make_unique<Seeding>();
    m_seeding->setDB(db);
    m_seeding->openTable();
    m_import.reset();
    m_open = false;
    openTable();
}

void Entry::createTable(Database &db)
{
    m_db = &db;
    Indexer ix;
    ix.makeTable(db, QStringLiteral("Entry"));
    ix.createKey(QStringLiteral("Entrykey"));
    ix.makeIndex(QStringLiteral("EntryKey"), true);
    ix.createLong(QStringLiteral("SwimmerKey"));
    ix.makeIndex(QStringLiteral("SwimmerKey"), false);
    ix.createInteger(QStringLiteral("EventIndex"));
    ix.makeIndex(QStringLiteral("EventIndex"), false);
    ix.createLong(QStringLiteral("EventKey"));
    ix.makeIndex(QStringLiteral("EventKey"), false);
    ix.createSingle(QStringLiteral("SeedTime"));
    ix.createBoolean(QStringLiteral("Bonus"));
    ix.createInteger(QStringLiteral("SeedCourse"));
    ix.makeIndex(QStringLiteral("seedTime"), false);
    ix.createSingle(QStringLiteral("Points"));
    ix.createBoolean(QStringLiteral("Unofficial"));
    ix.addTable();
}

int Entry::AddSwimmer(
    int swimmerKey, int eventKey, int seedCourse, float seedTime, int heat, int lane)
{
    if (!m_open)
        openTable();
    Database &d = db();
    if (!d.inTransaction()) {
        Transaction tx(d);
        const int resultKey = writeEntry(swimmerKey, eventKey, seedCourse, seedTime, heat, lane);
        tx.commit();
        return resultKey;
    }
    // Inside a caller's transaction (an import, a whole meet built at once) a savepoint per
    // entry would cost a third of the load. All or nothing holds all the same: a failure
    // takes back the rows this call wrote before it is passed on, so the caller never commits
    // an entry without its first swim or seeding row.
    m_lastEntryKey = 0;
    int resultKey = 0;
    try {
        return writeEntry(swimmerKey, eventKey, seedCourse, seedTime, heat, lane, &resultKey);
    } catch (...) {
        if (d.inTransaction()) {
            try {
                if (resultKey > 0)
                    d.exec(
                        QStringLiteral("DELETE FROM Results WHERE ResultKey = ?"), { resultKey });
                if (m_lastEntryKey > 0)
                    d.exec(
                        QStringLiteral("DELETE FROM Entry WHERE Entrykey = ?"), { m_lastEntryKey });
            } catch (const DbError &) {
                // The first failure is the one to report; the caller's rollback drops the rest.
            }
        }
        m_lastEntryKey = 0;
        throw;
    }
}

int Entry::writeEntry(int swimmerKey, int eventKey, int seedCourse, float seedTime, int heat,
    int lane, int *resultKeyOut)
{
    Database &d = db();
    Statement &addEntry = d.prepare(QStringLiteral(
        "INSERT INTO Entry (SwimmerKey, EventIndex, EventKey, SeedTime, SeedCourse, Points) "
        "VALUES (?, 0, ?, ?, ?, 0)"));
    addEntry.run({ swimmerKey, eventKey, seedTime, seedCourse });
    m_lastEntryKey = int(d.lastInsertRowId());

    const int raceType = firstRaceType(eventKey);
    Statement &addSwim = d.prepare(
        QStringLiteral("INSERT INTO Results (Entrykey, Result, Backup, Scratch, DQ, CourseKey, "
                       "raceType) VALUES (?, ?, ?, 0, 0, ?, ?)"));
    addSwim.run({ m_lastEntryKey, NoTime, NoTime, seedCourse, raceType });
    const int resultKey = int(d.lastInsertRowId());
    if (resultKeyOut)
        *resultKeyOut = resultKey;

    m_seeding->addSeed(resultKey, heat, lane);
    return resultKey;
}

// The first swim is a prelim when the event has finals, else a timed final (also when the
// event is not there); an event key of 0 or less leaves the race type at its default, 0. A
// bulk load adds many entries to each event in one transaction: the Final flag is read once
// per event there, and read again as soon as anything in Events may have changed.
int Entry::firstRaceType(int eventKey)
{
    if (eventKey <= 0)
        return 0;
    Database &d = db();
    const Database::TableStamp stamp = d.tableStamp(QStringLiteral("Events"));
    if (stamp.isNull() || stamp != m_raceTypesStamp) {
        m_raceTypes.clear();
        m_raceTypesStamp = stamp;
    } else if (const auto it = m_raceTypes.constFind(eventKey); it != m_raceTypes.constEnd()) {
        return it.value();
    }
    const bool finals = d.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Events WHERE "
                                                "EventKey = ? AND Final <> 0)"),
                             { eventKey })
                            .toInt()
        != 0;
    const int raceType = finals ? racetype::Prelim : racetype::TimedFinal;
    if (!stamp.isNull())
        m_raceTypes.insert(eventKey, raceType);
    return raceType;
}

void Entry::deleteEntriesWithSwims(Database &db, const QList<int> &entryKeys)
{
    if (entryKeys.isEmpty())
        return;
    // Rows hanging on a swim go first, while the swim's row still names them.
    QStringList children;
    for (const char *table : { "Seeding", "Splits", "RelayNames" }) {
        if (db.tableExists(QString::fromLatin1(table)))
            children << QString::fromLatin1(table);
    }
    for (int entryKey : entryKeys) {
        for (const QString &table : children) {
            db.prepare(QStringLiteral("DELETE FROM %1 WHERE ResultKey IN "
                                      "(SELECT ResultKey FROM Results WHERE Entrykey = ?)")
                           .arg(table))
                .run({ entryKey });
        }
        db.prepare(QStringLiteral("DELETE FROM Results WHERE Entrykey = ?")).run({ entryKey });
        db.prepare(QStringLiteral("DELETE FROM Entry WHERE Entrykey = ?")).run({ entryKey });
    }
}

void Entry::deleteHeldEntries(const QList<int> &entryKeys)
{
    Database &d = db();
    if (!m_import || entryKeys.isEmpty() || !d.tableExists(QStringLiteral("RelayNames"))) {
        deleteEntriesWithSwims(d, entryKeys);
        return;
    }
    // As deleteEntriesWithSwims, but the legs are looked for (a walk over every leg of the
    // meet) only when a swim of the entry can hold some.
    QStringList children;
    for (const char *table : { "Seeding", "Splits" }) {
        if (d.tableExists(QString::fromLatin1(table)))
            children << QString::fromLatin1(table);
    }
    for (int entryKey : entryKeys) {
        bool legs = false;
        Statement &swims
            = d.prepare(QStringLiteral("SELECT ResultKey FROM Results WHERE Entrykey = ?"));
        swims.bindAll({ entryKey });
        while (swims.step()) {
            const qint64 key = swims.int64Value(0);
            if (m_import->swimsWithLegs.contains(key) || m_import->swimsMade.contains(key)) {
                legs = true;
                break;
            }
        }
        swims.reset();
        for (const QString &table : children) {
            d.prepare(QStringLiteral("DELETE FROM %1 WHERE ResultKey IN "
                                     "(SELECT ResultKey FROM Results WHERE Entrykey = ?)")
                          .arg(table))
                .run({ entryKey });
        }
        if (legs)
            d.prepare(QStringLiteral("DELETE FROM RelayNames WHERE ResultKey IN "
                                     "(SELECT ResultKey FROM Results WHERE Entrykey = ?)"))
                .run({ entryKey });
        d.prepare(QStringLiteral("DELETE FROM Results WHERE Entrykey = ?")).run({ entryKey });
        d.prepare(QStringLiteral("DELETE FROM Entry WHERE Entrykey = ?")).run({ entryKey });
    }
}

void Entry::deleteEntry(int swimmerKey, int eventKey)
{
    Database &d = db();
    Statement &find = d.prepare(
        QStringLiteral("SELECT Entrykey FROM Entry WHERE SwimmerKey = ? AND EventKey = ? "
                       "ORDER BY SeedTime, Entrykey LIMIT 1"));
    find.bindAll({ swimmerKey, eventKey });
    const int entryKey = find.step() ? find.intValue(0) : 0;
    find.reset();
    if (entryKey <= 0)
        return;
    Transaction tx(d);
    deleteEntriesWithSwims(d, { entryKey });
    tx.commit();
}

int Entry::addSwimmerResult(int swimmerKey, int eventKey, int courseKey, const QString &record,
    int &finalsKey, bool asEntries, int finalsCourseKey)
{
    ResultRow row;
    row.swimmerKey = swimmerKey;
    row.eventKey = eventKey;
    row.courseKey = courseKey;
    row.finalsCourseKey = finalsCourseKey;
    row.hasPrelim = !isBlank(record, 98, 8);
    row.hasFinal = !isBlank(record, 116, 8);
    row.points = float(Val(column(record, 139, 4)));
    // A diver's score and seed are plain numbers, not times: "H" in the federation's files, the
    // stroke key 8 in this program's.
    const QString strokeColumn = column(record, 72, 1);
    row.diving = strokeColumn == QLatin1String("H") || strokeColumn == QLatin1String("8");
    row.seedTime = DTimes::fromField(column(record, 89, 8), row.diving ? stroke().getDiving() : 0);
    if (row.diving) {
        row.firstValue = float(Val(column(record, 98, 8)));
        if (row.firstValue == 0)
            row.firstValue = float(Val(column(record, 116, 8)));
        row.finalValue = float(Val(column(record, 116, 8)));
        if (asEntries)
            row.seedTime = seedFromSwims(row.finalValue, float(Val(column(record, 98, 8))), true);
    } else {
        row.firstValue = row.hasPrelim ? timeAt(record, 98, 8) : timeAt(record, 116, 8);
        row.finalValue = timeAt(record, 116, 8);
        if (asEntries)
            row.seedTime = seedFromSwims(row.finalValue, timeAt(record, 98, 8), false);
    }
    row.firstDQ = row.firstValue == Disqualified;
    row.finalDQ = row.finalValue == Disqualified;
    row.prelimPlace = numberAt(record, 133, 3);
    row.finalPlace = numberAt(record, 136, 3);
    row.prelimHeat = numberAt(record, 125, 2);
    row.prelimLane = numberAt(record, 127, 2);
    row.finalHeat = numberAt(record, 129, 2);
    row.finalLane = numberAt(record, 131, 2);
    return writeResult(row, finalsKey, asEntries);
}

int Entry::addRelayResult(int relayTeamKey, int eventKey, int courseKey, const QString &record,
    int &finalsKey, bool asEntries, int finalsCourseKey)
{
    ResultRow row;
    row.swimmerKey = relayTeamKey;
    row.eventKey = eventKey;
    row.courseKey = courseKey;
    row.finalsCourseKey = finalsCourseKey;
    row.hasPrelim = !isBlank(record, 55, 8);
    row.hasFinal = !isBlank(record, 73, 8);
    row.seedTime = asEntries ? seedFromSwims(timeAt(record, 73, 8), timeAt(record, 55, 8), false)
                             : timeAt(record, 46, 8);
    row.points = float(Val(column(record, 96, 4)));
    row.firstValue = row.hasPrelim ? timeAt(record, 55, 8) : timeAt(record, 73, 8);
    row.finalValue = timeAt(record, 73, 8);
    row.firstDQ = row.firstValue == Disqualified;
    row.finalDQ = column(record, 73, 8).trimmed() == QLatin1String("DQ");
    row.prelimPlace = numberAt(record, 90, 3);
    row.finalPlace = numberAt(record, 93, 3);
    row.prelimHeat = numberAt(record, 82, 2);
    row.prelimLane = numberAt(record, 84, 2);
    row.finalHeat = numberAt(record, 86, 2);
    row.finalLane = numberAt(record, 88, 2);
    return writeResult(row, finalsKey, asEntries);
}

int Entry::writeResult(const ResultRow &row, int &finalsKey, bool asEntries)
{
    if (!m_open)
        openTable();
    Database &d = db();
    std::optional<Transaction> own;
    if (!d.inTransaction())
        own.emplace(d);
    finalsKey = 0;
    const qint64 pair = entryPair(row.swimmerKey, row.eventKey);

    // The same swimmer's entry in the event, from an earlier reading of this file or another,
    // or the entry of the meet that wrote the file: the result read now is written into it and
    // its swims, which keeps what the file does not carry (its seed time and course, its
    // swim-offs). As entries the entry is replaced, and a swimmer with two results of the event
    // in one file is seeded with the better time.
    const PlacedBefore placed = asEntries ? PlacedBefore() : placedBefore(row.eventKey);
    QList<int> held = heldEntries(row.swimmerKey, row.eventKey);
    m_lastResultHeld = !held.isEmpty();
    m_lastKept = Kept::Nothing;
    // Another meet's results seed an entry not yet swum; one that was swum keeps what it swam,
    // and one the director scratched stays scratched.
    if (asEntries && !held.isEmpty()) {
        Statement &swum = d.prepare(QStringLiteral(
            "SELECT CASE WHEN (Result > 0 AND Result <> 10000 AND Scratch = 0) OR DQ <> 0 OR "
            "Place <> 0 THEN 2 ELSE 1 END FROM Results WHERE Entrykey = ? AND ((Result > 0 AND "
            "Result <> 10000 AND Scratch = 0) OR DQ <> 0 OR Place <> 0 OR Scratch <> 0) ORDER BY "
            "1 DESC LIMIT 1"));
        for (int entryKey : std::as_const(held)) {
            swum.bindAll({ entryKey });
            const int found = swum.step() ? swum.intValue(0) : 0;
            swum.reset();
            if (found == 2) {
                m_lastKept = Kept::Swum;
                break;
            }
            if (found == 1)
                m_lastKept = Kept::Scratched;
        }
        if (m_lastKept != Kept::Nothing) {
            if (own)
                own->commit();
            return 0;
        }
    }
    // As entries, an entry's seed is the better of the file's times for it, and the better time
    // keeps the course it was swum in.
    const auto fileSeed = [&]() -> std::pair<float, int> {
        float seedTime = row.seedTime;
        int seedCourse = row.courseKey;
        if (m_import) {
            const auto earlier = m_import->bestSeeds.constFind(pair);
            if (earlier != m_import->bestSeeds.constEnd()
                && !betterSeed(seedTime, earlier->first, row.diving)) {
                seedTime = earlier->first;
                seedCourse = earlier->second;
            }
            m_import->bestSeeds.insert(pair, { seedTime, seedCourse });
        }
        return { seedTime, seedCourse };
    };
    // As entries, an entry the meet seeded keeps its heat and lane (and with them its legs): the
    // heat sheets stand, and only its seed time is the file's, the better of the file's times.
    if (asEntries && !held.isEmpty()) {
        if (const int seated = seatedEntry(held); seated > 0) {
            held.removeOne(seated);
            deleteHeldEntries(held);
            const auto [seedTime, seedCourse] = fileSeed();
            d.prepare(QStringLiteral(
                          "UPDATE Entry SET SeedTime = ?, SeedCourse = ? WHERE Entrykey = ?"))
                .run({ seedTime, seedCourse, seated });
            m_lastEntryKey = seated;
            m_lastEventFinals = eventHasFinals(row.eventKey);
            m_lastKept = Kept::Seat;
            if (own)
                own->commit();
            return 0;
        }
    }
    const int keptEntry = asEntries || held.isEmpty() ? 0 : held.takeFirst();
    // A swim the director scratched stays scratched where another swimmer holds the heat and
    // lane the file gives it in its round (a file written before the scratch, as when a deck
    // entry took her lane), or where the file gives it none: then nothing of the entry is
    // written. A swim in a lane nobody here holds is the file's (the computer that ran the
    // event swam her there).
    const auto scratchedSwim = [&](int resultKey) {
        Statement &scratched
            = d.prepare(QStringLiteral("SELECT Scratch <> 0 FROM Results WHERE ResultKey = ?"));
        scratched.bindAll({ resultKey });
        const bool is = scratched.step() && scratched.intValue(0) != 0;
        scratched.reset();
        return is;
    };
    if (keptEntry > 0 && row.firstValue != Scratched) {
        const bool finalsGiven = row.hasPrelim && row.hasFinal;
        const int heat = finalsGiven || row.prelimHeat > 0 ? row.prelimHeat : row.finalHeat;
        const int lane = finalsGiven || row.prelimLane > 0 ? row.prelimLane : row.finalLane;
        const bool kept = scratchedSwim(heldSwim(keptEntry, false))
            && (heat <= 0 || lane <= 0
                || laneHeldByAnother(row.eventKey, row.swimmerKey, false, heat, lane));
        if (kept) {
            m_lastKept = Kept::Scratched;
            if (own)
                own->commit();
            return 0;
        }
    }
    deleteHeldEntries(held);
    const auto [seedTime, seedCourse]
        = asEntries ? fileSeed() : std::pair<float, int> { row.seedTime, row.courseKey };

    if (!asEntries && row.hasPrelim && row.hasFinal)
        setEventFinals(row.eventKey);
    const bool hasFinals = eventHasFinals(row.eventKey);
    m_lastEventFinals = hasFinals;
    // So in the final: a finalist the director scratched, an alternate in her lane, keeps her
    // scratch; the rest of the record is written.
    bool finalScratchKept = false;
    if (keptEntry > 0 && hasFinals && row.hasFinal && row.finalValue != Scratched) {
        // Most entries hold no scratched final: one look settles those.
        Statement &anyScratched = d.prepare(QStringLiteral(
            "SELECT 1 FROM Results WHERE Entrykey = ? AND raceType = 3 AND Scratch <> 0 LIMIT 1"));
        anyScratched.bindAll({ keptEntry });
        const bool some = anyScratched.step();
        anyScratched.reset();
        const int finalSwim = some ? heldSwim(keptEntry, true) : 0;
        finalScratchKept = finalSwim > 0 && scratchedSwim(finalSwim)
            && (row.finalHeat <= 0 || row.finalLane <= 0
                || laneHeldByAnother(row.eventKey, row.swimmerKey, true, row.finalHeat,
                    row.finalLane));
    }
    // A heat and lane of a round holds one swimmer: where another holds the record's time in
    // the record's seat, the record is her swim (the names found someone else), and no second
    // swimmer is given a copy of it.
    if (!asEntries
        && (seatHeldByAnother(row.eventKey, row.swimmerKey,
                hasFinals ? racetype::Prelim : racetype::TimedFinal,
                hasFinals ? row.prelimHeat : row.finalHeat,
                hasFinals ? row.prelimLane : row.finalLane, row.firstValue)
            || (hasFinals && row.hasFinal && !finalScratchKept
                && seatHeldByAnother(row.eventKey, row.swimmerKey, racetype::Final, row.finalHeat,
                    row.finalLane, row.finalValue)))) {
        m_lastKept = Kept::HeldByAnother;
        if (own)
            own->commit();
        return 0;
    }

    // The points are those of the entry's scoring swim: its final in an event with finals, else
    // its first swim. A swim without a time earns none; in a round the meet placed they are the
    // placing's.
    const bool firstTakesPlace = times::takesPlace(row.firstValue, row.firstDQ);
    const bool finalTakesPlace
        = hasFinals && row.hasFinal && times::takesPlace(row.finalValue, row.finalDQ);
    const bool pointsPlaced = hasFinals ? placed.finals : placed.firstSwims;
    const float points = (hasFinals ? finalTakesPlace : firstTakesPlace) ? row.points : 0.0f;
    if (keptEntry > 0) {
        // A file gives points whole: points shared in a tie stay as they are.
        const double held
            = d.scalar(QStringLiteral("SELECT Points FROM Entry WHERE Entrykey = ?"), { keptEntry })
                  .toDouble();
        if (!pointsPlaced && roundHalfEven(held) != points)
            d.prepare(QStringLiteral("UPDATE Entry SET Points = ? WHERE Entrykey = ?"))
                .run({ points, keptEntry });
        m_lastEntryKey = keptEntry;
    } else {
        // As entries nothing of the swim itself is kept: no points, place, disqualification or
        // scratch, and the meet's events keep their kind.
        d.prepare(QStringLiteral("INSERT INTO Entry (SwimmerKey, EventIndex, EventKey, SeedTime, "
                                 "SeedCourse, Points) VALUES (?, 0, ?, ?, ?, ?)"))
            .run({ row.swimmerKey, row.eventKey, seedTime, seedCourse,
                asEntries || pointsPlaced ? 0.0f : points });
        m_lastEntryKey = int(d.lastInsertRowId());
    }

    // With finals the first swim is the prelim, placed by the prelim place; the finals place
    // belongs to the finals swim. A timed final's place stands in the prelim place, or where
    // other programs write it, in the finals place. As entries nothing of the swim is kept.
    const int firstPlace = hasFinals || row.prelimPlace > 0 ? row.prelimPlace : row.finalPlace;
    Swim first;
    first.raceType = hasFinals ? racetype::Prelim : racetype::TimedFinal;
    if (!asEntries) {
        first.value = row.firstValue;
        first.dq = row.firstDQ;
        first.place = placed.firstSwims || !firstTakesPlace ? 0 : firstPlace;
        first.keepPlace = placed.firstSwims;
        first.heat = hasFinals ? row.prelimHeat : row.finalHeat;
        first.lane = hasFinals ? row.prelimLane : row.finalLane;
    }
    const int resultKey = writeSwim(
        keptEntry > 0 ? heldSwim(keptEntry, false) : 0, m_lastEntryKey, row.courseKey, first);
    if (!asEntries)
        noteSeat(row.eventKey, resultKey, row.swimmerKey, first);

    if (finalScratchKept)
        m_lastKept = Kept::Scratched;
    if (!asEntries && row.hasFinal && hasFinals && !finalScratchKept) {
        Swim finals;
        finals.value = row.finalValue;
        finals.dq = row.finalDQ;
        finals.raceType = racetype::Final;
        finals.place = placed.finals || !finalTakesPlace ? 0 : row.finalPlace;
        finals.keepPlace = placed.finals;
        finals.heat = row.finalHeat;
        finals.lane = row.finalLane;
        finalsKey = writeSwim(keptEntry > 0 ? heldSwim(keptEntry, true) : 0, m_lastEntryKey,
            row.finalsCourseKey > 0 ? row.finalsCourseKey : row.courseKey, finals);
        noteSeat(row.eventKey, finalsKey, row.swimmerKey, finals);
    }
    if (m_import && row.swimmerKey > m_import->newSwimmersAbove)
        m_import->newEntries.insert(pair, m_lastEntryKey);
    // A round the meet had placed is placed by its rules, not the file's: also where the file
    // leaves every input unchanged (a file read back after a change of the type of places, or
    // read twice), which no trigger hears.
    if (!asEntries && (placed.firstSwims || placed.finals))
        KeptPlaces::inputChanged(d, row.eventKey);
    if (own)
        own->commit();
    return resultKey;
}

int Entry::seatedEntry(const QList<int> &entryKeys)
{
    Statement &seat = db().prepare(QStringLiteral(
        "SELECT 1 FROM Results INNER JOIN Seeding ON Seeding.ResultKey = Results.ResultKey WHERE "
        "Results.Entrykey = ? AND Results.raceType IN (1, 2) AND Seeding.Heat > 0 AND "
        "Seeding.Lane > 0 LIMIT 1"));
    for (int entryKey : entryKeys) {
        seat.bindAll({ entryKey });
        const bool seated = seat.step();
        seat.reset();
        if (seated)
            return entryKey;
    }
    return 0;
}

bool Entry::laneHeldByAnother(int eventKey, int swimmerKey, bool final, int heat, int lane)
{
    Statement &held = db().prepare(QStringLiteral(
        "SELECT 1 FROM Entry INNER JOIN Results ON Results.Entrykey = Entry.Entrykey INNER JOIN "
        "Seeding ON Seeding.ResultKey = Results.ResultKey WHERE Entry.EventKey = ? AND "
        "Entry.SwimmerKey <> ? AND Results.Scratch = 0 AND (CASE WHEN Results.raceType = 3 THEN "
        "1 WHEN Results.raceType IN (1, 2) THEN 0 ELSE -1 END) = ? AND Seeding.Heat = ? AND "
        "Seeding.Lane = ? LIMIT 1"));
    held.bindAll({ eventKey, swimmerKey, final ? 1 : 0, heat, lane });
    const bool found = held.step();
    held.reset();
    return found;
}

int Entry::heldSwim(int entryKey, bool final)
{
    // A results file gives an entry's first prelim or timed final, and its first final in a
    // lane.
    Statement &find = db().prepare(final
            ? QStringLiteral("SELECT ResultKey FROM Results WHERE Entrykey = ? AND raceType = 3 "
                             "ORDER BY IFNULL((SELECT Lane FROM Seeding WHERE Seeding.ResultKey "
                             "= Results.ResultKey ORDER BY SeedKey LIMIT 1) BETWEEN 1 AND 10, 0) "
                             "DESC, ResultKey LIMIT 1")
            : QStringLiteral("SELECT ResultKey FROM Results WHERE Entrykey = ? AND raceType IN "
                             "(1, 2) ORDER BY ResultKey LIMIT 1"));
    find.bindAll({ entryKey });
    const int key = find.step() ? find.intValue(0) : 0;
    find.reset();
    return key;
}

int Entry::writeSwim(int heldKey, int entryKey, int courseKey, const Swim &swim)
{
    Database &d = db();
    const bool scratched = swim.value == Scratched;
    int resultKey = heldKey;
    if (heldKey > 0) {
        // A file gives a disqualified or scratched swim's code in place of its time: the swim
        // keeps its time. It keeps its course too; its legs are the file's. Its splits stay:
        // the file's G0 slots replace them one by one, and a slot the file leaves blank keeps
        // the split held.
        const bool code = swim.value == Disqualified || scratched;
        Statement &before = d.prepare(QStringLiteral(
            "SELECT Result, Scratch, DQ, IFNULL(Seeding.Heat, 0), IFNULL(Seeding.Lane, 0) FROM "
            "Results LEFT JOIN Seeding ON Seeding.SeedKey = (SELECT MIN(SeedKey) FROM Seeding "
            "WHERE Seeding.ResultKey = Results.ResultKey) WHERE Results.ResultKey = ?"));
        before.bindAll({ heldKey });
        if (before.step()) {
            const float result = float(before.doubleValue(0));
            const bool wasScratched = before.intValue(1) != 0;
            const bool wasDQ = before.intValue(2) != 0;
            const bool swum = (result > 0 && result != NoTime) || wasScratched || wasDQ;
            const bool changed = wasScratched != scratched || wasDQ != swim.dq
                || (!code && qAbs(result - swim.value) >= 0.005f) || before.intValue(3) != swim.heat
                || before.intValue(4) != swim.lane;
            if (swum && changed)
                ++m_swimsChanged;
        }
        before.reset();
        d.prepare(
             QStringLiteral("UPDATE Results SET Result = CASE WHEN ? THEN Result ELSE ? END, "
                            "Scratch = ?, DQ = ?, raceType = ?, Place = CASE WHEN ? THEN Place "
                            "ELSE ? END WHERE ResultKey = ?"))
            .run({ code, swim.value, scratched, swim.dq, swim.raceType, swim.keepPlace, swim.place,
                heldKey });
        const bool legs = !m_import || m_import->swimsWithLegs.contains(heldKey)
            || m_import->swimsMade.contains(heldKey);
        if (legs && d.tableExists(QStringLiteral("RelayNames")))
            d.prepare(QStringLiteral("DELETE FROM RelayNames WHERE ResultKey = ?"))
                .run({ heldKey });
        const int seeded = d.prepare(QStringLiteral("UPDATE Seeding SET Heat = ?, Lane = ? WHERE "
                                                    "SeedKey = (SELECT MIN(SeedKey) FROM Seeding "
                                                    "WHERE ResultKey = ?)"))
                               .run({ swim.heat, swim.lane, heldKey });
        if (seeded == 0)
            m_seeding->addSeed(heldKey, swim.heat, swim.lane);
    } else {
        d.prepare(QStringLiteral("INSERT INTO Results (Entrykey, Result, Backup, Scratch, DQ, "
                                 "CourseKey, raceType, Place) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"))
            .run({ entryKey, swim.value, NoTime, scratched, swim.dq, courseKey, swim.raceType,
                swim.place });
        resultKey = int(d.lastInsertRowId());
        m_seeding->addSeed(resultKey, swim.heat, swim.lane);
    }
    if (m_import)
        m_import->swimsMade.insert(resultKey);
    return resultKey;
}

Entry::PlacedBefore Entry::placedBefore(int eventKey)
{
    if (m_import) {
        const auto known = m_import->placed.constFind(eventKey);
        if (known != m_import->placed.constEnd())
            return *known;
    }
    const Scoring::PlacedRounds rounds = KeptPlaces::placedRounds(db(), eventKey);
    const PlacedBefore placed { rounds.firstSwims, rounds.finals };
    if (m_import)
        m_import->placed.insert(eventKey, placed);
    return placed;
}

bool Entry::seatHeldByAnother(
    int eventKey, int swimmerKey, int raceType, int heat, int lane, float value)
{
    if (heat <= 0 || lane <= 0 || value <= 0 || value >= NoTime)
        return false;
    const qint64 seat = (qint64(raceType) << 32) | (qint64(heat) << 16) | lane;
    const auto holds = [&](int holder, float time) {
        return holder != swimmerKey && qAbs(time - value) < 0.005f;
    };
    // The event's seats as the import found them, read at its first record of the event.
    static const QString Seated = QStringLiteral(
        "SELECT Results.ResultKey, Entry.SwimmerKey, Results.raceType, Seeding.Heat, "
        "Seeding.Lane, Results.Result FROM Entry INNER JOIN Results ON Results.Entrykey = "
        "Entry.Entrykey INNER JOIN Seeding ON Seeding.SeedKey = (SELECT MIN(SeedKey) FROM "
        "Seeding WHERE Seeding.ResultKey = Results.ResultKey) WHERE Entry.EventKey = ? AND "
        "Seeding.Heat > 0 AND Seeding.Lane > 0 AND Results.Result > 0 AND Results.Result < "
        "10000");
    if (!m_import) {
        Statement &rows = db().prepare(Seated);
        rows.bindAll({ eventKey });
        bool found = false;
        while (!found && rows.step()) {
            found = rows.intValue(2) == raceType && rows.intValue(3) == heat
                && rows.intValue(4) == lane && holds(rows.intValue(1), float(rows.doubleValue(5)));
        }
        rows.reset();
        return found;
    }
    auto event = m_import->seats.find(eventKey);
    if (event == m_import->seats.end()) {
        event = m_import->seats.insert(eventKey, {});
        Statement &rows = db().prepare(Seated);
        rows.bindAll({ eventKey });
        while (rows.step()) {
            const qint64 at = (qint64(rows.intValue(2)) << 32) | (qint64(rows.intValue(3)) << 16)
                | rows.intValue(4);
            const int resultKey = rows.intValue(0);
            (*event)[at].append({ resultKey, rows.intValue(1), float(rows.doubleValue(5)) });
            m_import->seatOfSwim.insert(resultKey, { eventKey, at });
        }
        rows.reset();
    }
    for (const ImportCache::SeatedSwim &held : event->value(seat)) {
        if (holds(held.swimmerKey, held.value))
            return true;
    }
    return false;
}

void Entry::noteSeat(int eventKey, int resultKey, int swimmerKey, const Swim &swim)
{
    if (!m_import || resultKey <= 0)
        return;
    const auto event = m_import->seats.find(eventKey);
    // An event not read yet is read from the table as it then stands.
    if (event == m_import->seats.end())
        return;
    if (const auto was = m_import->seatOfSwim.constFind(resultKey);
        was != m_import->seatOfSwim.constEnd()) {
        const auto [wasEvent, wasSeat] = *was;
        const auto other = m_import->seats.find(wasEvent);
        if (other != m_import->seats.end()) {
            QList<ImportCache::SeatedSwim> &in = (*other)[wasSeat];
            in.removeIf(
                [resultKey](const ImportCache::SeatedSwim &s) { return s.resultKey == resultKey; });
        }
        m_import->seatOfSwim.remove(resultKey);
    }
    if (swim.heat <= 0 || swim.lane <= 0 || swim.value <= 0 || swim.value >= NoTime)
        return;
    const qint64 at = (qint64(swim.raceType) << 32) | (qint64(swim.heat) << 16) | swim.lane;
    (*event)[at].append({ resultKey, swimmerKey, swim.value });
    m_import->seatOfSwim.insert(resultKey, { eventKey, at });
}

void Entry::setEventFinals(int eventKey)
{
    if (eventHasFinals(eventKey))
        return;
    // What the meet had placed is read before the event's kind changes what its rows mean.
    if (m_import)
        placedBefore(eventKey);
    db().prepare(QStringLiteral("UPDATE Events SET Final = ? WHERE EventKey = ?"))
        .run({ true, eventKey });
    if (m_import)
        m_import->finals.insert(eventKey, true);
}

QList<int> Entry::heldEntries(int swimmerKey, int eventKey)
{
    if (m_import && swimmerKey > m_import->newSwimmersAbove) {
        const auto made = m_import->newEntries.constFind(entryPair(swimmerKey, eventKey));
        if (made == m_import->newEntries.constEnd())
            return {};
        return { *made };
    }
    // A swimmer holds a few entries, an event hundreds: the swimmer's index is the one to use.
    Statement &held = db().prepare(
        QStringLiteral("SELECT Entrykey FROM Entry WHERE SwimmerKey = ? AND +EventKey = ? "
                       "ORDER BY Entrykey"));
    held.bindAll({ swimmerKey, eventKey });
    QList<int> keys;
    while (held.step())
        keys << held.intValue(0);
    held.reset();
    return keys;
}

bool Entry::eventHasFinals(int eventKey)
{
    if (m_import) {
        const auto known = m_import->finals.constFind(eventKey);
        if (known != m_import->finals.constEnd())
            return *known;
    }
    // An event the import added after it began is read here once.
    Statement &flag = db().prepare(QStringLiteral("SELECT Final FROM Events WHERE EventKey = ?"));
    flag.bindAll({ eventKey });
    const bool final = flag.step() && flag.intValue(0) != 0;
    flag.reset();
    if (m_import)
        m_import->finals.insert(eventKey, final);
    return final;
}

void Entry::beginResultsImport()
{
    if (!m_open)
        openTable();
    Database &d = db();
    auto cache = std::make_unique<ImportCache>();
    Statement &events = d.prepare(QStringLiteral("SELECT EventKey, Final FROM Events"));
    while (events.step())
        cache->finals.insert(events.intValue(0), events.intValue(1) != 0);
    events.reset();
    if (d.tableExists(QStringLiteral("RelayNames"))) {
        Statement &legs = d.prepare(QStringLiteral("SELECT DISTINCT ResultKey FROM RelayNames"));
        while (legs.step())
            cache->swimsWithLegs.insert(legs.int64Value(0));
        legs.reset();
    }
    // An Entry row may name a swimmer key no longer in Swimmer; keys above both are new.
    cache->newSwimmersAbove
        = std::max(d.scalar(QStringLiteral("SELECT MAX(SwimmerKey) FROM Swimmer")).toInt(),
            d.scalar(QStringLiteral("SELECT MAX(SwimmerKey) FROM Entry")).toInt());
    m_import = std::move(cache);
    m_swimsChanged = 0;
}

void Entry::endResultsImport()
{
    m_import.reset();
}

void Entry::update653()
{
    Database &d = db();
    if (d.fieldExists(QStringLiteral("Entry"), QStringLiteral("Unofficial")))
        return;
    Indexer ix;
    ix.openTable(d, QStringLiteral("Entry"));
    ix.createBoolean(QStringLiteral("Unofficial"));
}

void Entry::closeRecs()
{
    m_open = false;
}
