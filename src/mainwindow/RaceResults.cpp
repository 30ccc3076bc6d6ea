/*
 * Holds one round of one event's heats in memory and writes them back to the meet database.
 * setSwmrEvents turns the cursor's rows into a grid of heats by TotalLanes lanes. The grid
 * getters, writeData, the flag setters and the console saves then edit the current heat's KidRace
 * entries, and splitHeat can renumber the heats. saveRows finds the round's result keys, writes
 * each held lane through the prepared statements in one transaction and only then clears the
 * per-lane and split bookkeeping. insertHeat and deleteHeat need a loaded cursor, and they record
 * the renumbered heat through SeededRounds.
 */
#include "mainwindow/RaceResults.h"

#include "foundation/SetupData.h"
#include "foundation/racetype.h"
#include "meet/SeededRounds.h"
#include "meet/SwimEvent.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QMap>
#include <QSet>

#include <algorithm>

#include <cmath>

namespace {

// The time value that stands for NT. The getters return it for a lane that does not exist, and the
// save lists a lane holding it as without time unless DQ, scratch or a typed NT excuses it.
constexpr float NoTime = 10000.0f;

// The swims of one round of an event that a save may write: unscratched, with a Seeding row,
// a swimmer and a club (the rows the heats were loaded from). The race types and the event
// are bound.
const char *const RoundRowsSql
    = "SELECT Results.ResultKey FROM ((Swimmer INNER JOIN (Results INNER JOIN Entry "
      "ON Results.Entrykey = Entry.Entrykey) ON Swimmer.SwimmerKey = Entry.SwimmerKey) "
      "INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey) "
      "INNER JOIN Seeding ON Results.ResultKey = Seeding.ResultKey "
      "WHERE Results.Scratch = 0 AND (Results.raceType = ? OR Results.raceType = ?) "
      "AND Entry.EventKey = ?";

// Bound in this order: time, backup, DQ, scratch, result key.
const char *const UpdateResultSql
    = "UPDATE Results SET Result = ?, Backup = ?, DQ = ?, Scratch = ? WHERE ResultKey = ?";
// A swim has one Seeding row; of an older meet's second one, the first is the swim's.
const char *const UpdateSeedingSql = "UPDATE Seeding SET Heat = ?, Lane = ? WHERE SeedKey = "
                                     "(SELECT MIN(SeedKey) FROM Seeding WHERE ResultKey = ?)";
// The Entry row is reached through the result's Entrykey, so only the result key needs to be
// bound.
const char *const UpdateEntrySql = "UPDATE Entry SET Unofficial = ? WHERE Entrykey = "
                                   "(SELECT Entrykey FROM Results WHERE ResultKey = ?)";
// Runs only when the console gave at least one split; it clears the result's splits before the
// merged list is inserted.
const char *const DeleteSplitsSql = "DELETE FROM Splits WHERE ResultKey = ?";
const char *const AddSplitSql = "INSERT INTO Splits (ResultKey, Time, Sequence) VALUES (?, ?, ?)";
// Ordered by Sequence, then SplitKey, so that for a sequence stored twice the first row read is
// the older one, which saveRows keeps.
const char *const StoredSplitsSql
    = "SELECT Sequence, Time FROM Splits WHERE ResultKey = ? ORDER BY Sequence, SplitKey";

// The race type a round's renumbering is recorded under (SeededRounds).
int raceTypeOf(RaceResults::Round round)
{
    // FirstSwims leaves the switch and is recorded under TimedFinal, even when the event's first
    // swims are prelims.
    switch (round) {
    case RaceResults::Round::Finals:
        return racetype::Final;
    case RaceResults::Round::SwimOff:
        return racetype::SwimOff;
    case RaceResults::Round::Semifinals:
        return racetype::Semifinal;
    case RaceResults::Round::FirstSwims:
        break;
    }
    return racetype::TimedFinal;
}

QString flagText(bool flag)
{
    // The DQ, scratch and unofficial columns show "X" or a single space, never an empty cell.
    return flag ? QStringLiteral("X") : QStringLiteral(" ");
}

} // namespace

RaceResults::RaceResults() = default;
RaceResults::~RaceResults() = default;

// Every database step goes through here, so a save before setDB throws DbError(NoDatabase) instead
// of dereferencing null.
Database &RaceResults::db() const
{
    if (!m_db)
        throw DbError(DbError::NoDatabase, QStringLiteral("RaceResults: no meet database"));
    return *m_db;
}

// Dropping the cursor means insertHeat and deleteHeat do nothing until the next load on the new
// database.
void RaceResults::setDB(Database &database)
{
    m_db = &database;
    m_cursor = nullptr;
    m_events.setDB(database);
    m_events.openTable();
    m_combined.setDB(database);
    clear();
    m_maxHeats = 0;
    m_eventKey = 0;
    readLaneCounts();
}

void RaceResults::readLaneCounts()
{
    const SetupData setup;
    m_lanes = setup.getLanes();
    // TotalLanes is never below Lanes: settings of 8 lanes with 6 total give 8 grid rows.
    m_totalLanes = std::max(setup.getTotalLanes(), m_lanes);
}

void RaceResults::clear()
{
    m_heats.clear();
    m_currentHeat = 1;
    m_splitFrom = 0;
}

void RaceResults::setHeat(int heat)
{
    m_currentHeat = heat;
}

void RaceResults::setSwmrEvents(SwimEvent &cursor)
{
    m_cursor = &cursor;
    readLaneCounts();
    m_maxHeats = 0;
    m_notSaved.clear();
    m_withoutTime.clear();

    // The first pass only finds the highest heat, so the lists can be sized before the second pass
    // fills them; the cursor is left at its end.
    cursor.moveFirst();
    m_eventKey = cursor.getEventNumber();
    // Resetting the stroke key first keeps a load with no event from formatting times with the
    // previous event's stroke.
    m_times.setStrokeKey(0);
    if (m_eventKey > 0) {
        m_events.setEventKey(m_eventKey);
        m_times.setStrokeKey(m_events.strokeKey());
    }
    for (; !cursor.eof(); cursor.moveNext())
        m_maxHeats = std::max(m_maxHeats, cursor.getHeat());

    // With highest heat 3 and TotalLanes 8, this gives three lists of eight default KidRace
    // entries, so every lane exists even where no row fills it.
    m_heats = QList<HeatList>(m_maxHeats, HeatList(m_totalLanes));
    QList<QList<bool>> filled(m_maxHeats, QList<bool>(m_totalLanes, false));
    for (cursor.moveFirst(); !cursor.eof(); cursor.moveNext()) {
        const int heat = cursor.getHeat();
        const int lane = cursor.getLane();
        // filled marks the first row taken for each lane; a heat number above the list cannot
        // occur because m_maxHeats came from the same rows.
        if (heat < 1 || lane < 1 || lane > m_totalLanes || filled[heat - 1][lane - 1])
            continue;
        filled[heat - 1][lane - 1] = true;
        KidRace &kid = m_heats[heat - 1][lane - 1];
        kid.setKidKey(cursor.getSwimmerKey());
        kid.setName(cursor.getName());
        kid.setClub(cursor.getClub());
        kid.setTime(cursor.getTime());
        kid.setBACKUP(cursor.getBackup());
        kid.setDQ(cursor.getDQ());
        kid.setSCRATCH(cursor.getScratch());
        kid.setHeat(heat);
        kid.setLane(lane);
        kid.setResultKey(cursor.getResultKey());
        kid.setUnoff(cursor.getUnoff());
    }
}

HeatList *RaceResults::current()
{
    return getHeat(m_currentHeat);
}

const HeatList *RaceResults::current() const
{
    if (m_currentHeat < 1 || m_currentHeat > m_heats.size())
        return nullptr;
    return &m_heats[m_currentHeat - 1];
}

KidRace *RaceResults::laneAt(int lane)
{
    HeatList *heat = current();
    if (!heat || lane < 1 || lane > heat->size())
        return nullptr;
    return &(*heat)[lane - 1];
}

const KidRace *RaceResults::laneAt(int lane) const
{
    const HeatList *heat = current();
    if (!heat || lane < 1 || lane > heat->size())
        return nullptr;
    return &heat->at(lane - 1);
}

QVariant RaceResults::cellValue(int row, int column)
{
    // A row outside the pool gives an invalid QVariant, while a missing current heat gives an
    // empty string, so a view can tell the two apart.
    if (row < 0 || row >= m_totalLanes)
        return {};
    if (!current())
        return QString();
    const int position = row + 1;
    // Every row is a lane of the pool, numbered also where the heat's list stops short of it
    // (a heat made by a split holds lanes up to the one after its middle).
    if (column == 0)
        return position;
    const KidRace *kid = laneAt(position);
    if (!kid)
        return {};
    switch (column) {
    case 1:
        return kid->Name();
    case 2:
        return kid->club();
    case 3:
        if (kid->Name().isEmpty())
            return QString();
        if (kid->DQ() || kid->SCRATCH())
            return kid->SCRATCH() ? QStringLiteral("Scratch") : QStringLiteral("DQ");
        // m_times is reused as the formatter, which is why cellValue is not const.
        m_times.setSingle(kid->Time());
        return m_times.getFormatted();
    case 4:
        return flagText(kid->DQ());
    case 5:
        return flagText(kid->SCRATCH());
    case 6:
        m_times.setSingle(kid->BACKUP());
        return m_times.getFormatted();
    case 7: {
        const float backup = kid->BACKUP();
        // A backup of 0 (never saved) or NT is not compared. Otherwise, for example, a time of
        // 30.10 and a backup of 30.45 are 0.35 s apart and the lane is flagged "?".
        if (backup > 0 && backup != NoTime) {
            const float apart
                = std::fabs(m_times.getSeconds(kid->Time()) - m_times.getSeconds(backup));
            if (apart >= 0.3f)
                return QStringLiteral("?");
        }
        return QStringLiteral(" ");
    }
    case 8:
        return flagText(kid->Unoff());
    default:
        return {};
    }
}

RaceResults::Written RaceResults::writeData(int row, int column, const QString &text)
{
    if (column != 3 && column != 6)
        return Written::Ignored;
    KidRace *kid = laneAt(row + 1);
    if (!kid || kid->resultKey() <= 0)
        return Written::NoSwimmer;
    // A separate DTimes parses the text with the event's stroke, so a refused text leaves m_times
    // and the lane untouched.
    DTimes typed;
    typed.setStrokeKey(m_times.strokeKey());
    if (!typed.setTypedText(text))
        return Written::Refused;
    if (column == 3) {
        kid->setTime(typed.getSingle());
        // Only the code word gives exactly NT: a typed number of 10000 or more is refused.
        kid->setNoTimeTyped(typed.getSingle() == NoTime);
    } else
        kid->setBACKUP(typed.getSingle());
    // timeEntered makes the lane count for notSaved if its swim has left the round, and it stays
    // set until a save commits.
    kid->setTimeEntered(true);
    return Written::Stored;
}

void RaceResults::setDQ(int row, bool state)
{
    if (KidRace *kid = laneAt(row + 1))
        kid->setDQ(state);
}

void RaceResults::setScratch(int row, bool state)
{
    if (KidRace *kid = laneAt(row + 1))
        kid->setSCRATCH(state);
}

void RaceResults::setUnoff(int row, bool state)
{
    if (KidRace *kid = laneAt(row + 1))
        kid->setUnoff(state);
}

void RaceResults::SaveTimes(int lane, float time, float backup, const QList<float> &splitTimes)
{
    KidRace *kid = laneAt(lane);
    if (!kid || kid->resultKey() <= 0)
        return;
    // A console time replaces any NT typed earlier, so the lane can again be reported as without
    // time if the time is NT.
    kid->setTime(time);
    kid->setBACKUP(backup);
    kid->setSplits(splitTimes);
    kid->setTimeEntered(true);
    kid->setNoTimeTyped(false);
}

void RaceResults::saveNewTime(int lane, float time, float backup)
{
    KidRace *kid = laneAt(lane);
    if (!kid || kid->resultKey() <= 0)
        return;
    kid->setTime(time);
    kid->setBACKUP(backup);
    kid->setTimeEntered(true);
    kid->setNoTimeTyped(false);
}

void RaceResults::changeHeat(int swimmerKey, int heat, int lane)
{
    // All heats are searched, not only the current one. The entry keeps its place in the list;
    // only its heat and lane fields change, and the save writes them to Seeding.
    for (HeatList &list : m_heats) {
        for (KidRace &kid : list) {
            if (kid.kidKey() == swimmerKey) {
                kid.setHeat(heat);
                kid.setLane(lane);
            }
        }
    }
}

float RaceResults::getTime(int lane) const
{
    const KidRace *kid = laneAt(lane);
    return kid ? kid->Time() : NoTime;
}

int RaceResults::getResultKey(int lane) const
{
    const KidRace *kid = laneAt(lane);
    return kid ? kid->resultKey() : 0;
}

float RaceResults::getBackup(int lane) const
{
    const KidRace *kid = laneAt(lane);
    return kid ? kid->BACKUP() : NoTime;
}

int RaceResults::nextHeat()
{
    // Wraps around: with three heats, moving on from heat 3 gives heat 1, and prevHeat from heat 1
    // gives heat 3.
    ++m_currentHeat;
    if (m_currentHeat > m_maxHeats)
        m_currentHeat = 1;
    return m_currentHeat;
}

int RaceResults::prevHeat()
{
    --m_currentHeat;
    if (m_currentHeat < 1)
        m_currentHeat = m_maxHeats;
    return m_currentHeat;
}

int RaceResults::firstHeatWithSwims() const
{
    // A lane counts as a swim when it has a result key, even if it has no swimmer name.
    for (qsizetype h = 0; h < m_heats.size(); ++h) {
        const HeatList &heat = m_heats.at(h);
        if (std::any_of(
                heat.cbegin(), heat.cend(), [](const KidRace &kid) { return kid.resultKey() > 0; }))
            return int(h) + 1;
    }
    return 0;
}

HeatList *RaceResults::getHeat(int heat)
{
    if (heat < 1 || heat > m_heats.size())
        return nullptr;
    return &m_heats[heat - 1];
}

void RaceResults::putHeat(const HeatList &list, int heat)
{
    // Missing heats before the target are padded with empty lists; these have no lanes, so laneAt
    // finds nothing in them.
    if (heat < 1)
        return;
    while (m_heats.size() < heat)
        m_heats.append(HeatList());
    m_heats[heat - 1] = list;
}

int RaceResults::splitHeat(int heat)
{
    HeatList *old = getHeat(heat);
    // Only a full heat is split, one whose list has exactly Lanes entries; a heat already
    // shortened by a split is refused with 0.
    if (!old || old->size() != m_lanes || m_lanes < 2)
        return 0;
    // With Lanes 8, half is 4. The new heat holds three empty lanes, then the old heat's lane-1
    // swimmer in lane 4 and its lane-8 swimmer in lane 5, five entries in all, and both lanes are
    // emptied in the old heat.
    const int half = m_lanes / 2;
    HeatList added(half - 1);
    KidRace first = old->first();
    first.setLane(half);
    KidRace last = old->last();
    last.setLane(half + 1);
    added << first << last;

    (*old)[0] = KidRace();
    (*old)[old->size() - 1] = KidRace();
    // The heats from this one on hold other swimmers under their numbers from the save on.
    m_splitFrom = m_splitFrom > 0 ? qMin(m_splitFrom, heat) : heat;
    // Inserted at the split heat's index, the new heat takes its number. The old heat and every
    // later one move up by one, and the loop below raises their swimmers' heat fields to match.
    m_heats.insert(heat - 1, added);
    for (int h = heat; h < m_heats.size(); ++h) {
        for (KidRace &kid : m_heats[h])
            kid.setHeat(kid.heat() + 1);
    }
    m_maxHeats = int(m_heats.size());
    return m_maxHeats;
}

QList<int> RaceResults::roundResultKeys(Round round)
{
    QList<int> keys;
    // The ResultKey column is found by name, case-insensitively, because the combined query's
    // column order is not fixed here.
    if (round == Round::FirstSwims && m_combined.isCombined(m_eventKey)) {
        // The group's query is built by Combined from keys read out of the database.
        Statement &rows = db().prepare(m_combined.getQuery(m_eventKey));
        int column = -1;
        for (int c = 0; c < rows.columnCount(); ++c) {
            if (rows.columnName(c).compare(QLatin1String("ResultKey"), Qt::CaseInsensitive) == 0)
                column = c;
        }
        while (rows.step())
            keys << rows.intValue(column);
        rows.reset();
        return keys;
    }
    // First swims match either race type; every other round binds its one type twice to fill both
    // placeholders.
    int first = racetype::TimedFinal;
    int second = racetype::Prelim;
    if (round == Round::Finals)
        first = second = racetype::Final;
    else if (round == Round::SwimOff)
        first = second = racetype::SwimOff;
    else if (round == Round::Semifinals)
        first = second = racetype::Semifinal;
    Statement &rows = db().prepare(QString::fromLatin1(RoundRowsSql));
    rows.bindAll({ first, second, m_eventKey });
    while (rows.step())
        keys << rows.intValue(0);
    rows.reset();
    return keys;
}

bool RaceResults::saveRows(Round round)
{
    Database &database = db();
    // If any statement throws, the transaction is never committed, and the in-memory bookkeeping
    // reset after the commit is left as it was for a retry.
    Transaction tx(database);
    const QList<int> keyList = roundResultKeys(round);
    const QSet<int> inRound(keyList.cbegin(), keyList.cend());
    Statement &result = database.prepare(QString::fromLatin1(UpdateResultSql));
    Statement &seeding = database.prepare(QString::fromLatin1(UpdateSeedingSql));
    Statement &entry = database.prepare(QString::fromLatin1(UpdateEntrySql));
    Statement &dropSplits = database.prepare(QString::fromLatin1(DeleteSplitsSql));
    Statement &addSplit = database.prepare(QString::fromLatin1(AddSplitSql));
    Statement &storedSplits = database.prepare(QString::fromLatin1(StoredSplitsSql));

    QList<Lane> withoutTime;
    QStringList missed;
    QList<KidRace *> saved;
    for (HeatList &list : m_heats) {
        for (KidRace &kid : list) {
            const int key = kid.resultKey();
            if (key <= 0)
                continue;
            // A lane whose swim left the round since the load is not written; only one with an
            // entered time is reported.
            if (!inRound.contains(key)) {
                if (kid.timeEntered())
                    missed << kid.Name() + QStringLiteral(" (") + kid.club() + QLatin1Char(')');
                continue;
            }
            const float time = kid.Time();
            result.run({ time, kid.BACKUP(), kid.DQ(), kid.SCRATCH(), key });
            seeding.run({ kid.heat(), kid.lane(), key });
            entry.run({ kid.Unoff(), key });
            // A split of 0 is one the console did not give (no time heard at that split): the
            // split stored at its place stays. A list without any split given keeps the stored
            // ones whole.
            const QList<float> &given = kid.splits();
            // Example: stored splits 1:15.2, 2:31.0 and 3:47.1 with given splits 15.3 and 0 give
            // 1:15.3 and 2:31.0. Split 3 is dropped because only the given number of sequences is
            // rewritten.
            if (std::any_of(given.cbegin(), given.cend(), [](float t) { return t > 0; })) {
                QMap<int, double> stored;
                storedSplits.bind(1, key);
                while (storedSplits.step()) {
                    // Only the first row read for a sequence is kept, the one with the lowest
                    // SplitKey.
                    if (!stored.contains(storedSplits.intValue(0)))
                        stored.insert(storedSplits.intValue(0), storedSplits.doubleValue(1));
                }
                storedSplits.reset();
                dropSplits.run({ key });
                for (int sequence = 1; sequence <= given.size(); ++sequence) {
                    const double split = given.at(sequence - 1) > 0 ? double(given.at(sequence - 1))
                                                                    : stored.value(sequence);
                    if (split > 0)
                        addSplit.run({ key, split, sequence });
                }
            }
            // A typed NT, a DQ or a scratch accounts for a missing time; every other lane still at
            // NT is listed by heat and lane in save order.
            if (time == NoTime && !kid.DQ() && !kid.SCRATCH() && !kid.noTimeTyped())
                withoutTime.append({ kid.heat(), kid.lane() });
            saved << &kid;
        }
    }
    // A split heat renumbered the heats after it: a console race read for their numbers before
    // is no race of theirs.
    if (m_splitFrom > 0)
        SeededRounds::record(database, m_eventKey, raceTypeOf(round), m_splitFrom);
    tx.commit();
    // These resets happen only after the commit, so a failed save keeps the split marker and the
    // entered-time flags.
    m_splitFrom = 0;
    for (KidRace *kid : std::as_const(saved))
        kid->setTimeEntered(false);
    m_notSaved = missed;
    m_withoutTime = withoutTime;
    return withoutTime.isEmpty();
}

void RaceResults::saveSemiFinalTimes()
{
    saveRows(Round::Semifinals);
}

bool RaceResults::saveAllTimes(bool finals, bool swimOff)
{
    if (finals)
        return saveRows(Round::Finals);
    return saveRows(swimOff ? Round::SwimOff : Round::FirstSwims);
}

bool RaceResults::saveRound(Round round)
{
    if (round == Round::Semifinals) {
        // The semifinal save's result is discarded, so lanes without a time never make this round
        // report incomplete.
        saveSemiFinalTimes();
        return true;
    }
    return saveRows(round);
}

void RaceResults::insertHeat(Round round)
{
    if (!m_cursor)
        return;
    // The save, the cursor's heat change and the record under the current heat's number run under
    // one transaction, so the stored heats and their renumbering note change together.
    Transaction tx(db());
    saveRound(round);
    m_cursor->insertHeat(m_currentHeat);
    SeededRounds::record(db(), m_eventKey, raceTypeOf(round), m_currentHeat);
    tx.commit();
}

void RaceResults::deleteHeat(Round round)
{
    if (!m_cursor)
        return;
    Transaction tx(db());
    saveRound(round);
    // The current heat's number is also the first one renumbered, so it is what SeededRounds
    // records.
    m_cursor->deleteHeat(m_currentHeat);
    SeededRounds::record(db(), m_eventKey, raceTypeOf(round), m_currentHeat);
    tx.commit();
}
