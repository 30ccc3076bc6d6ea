// The rows of a later round: finals and semifinals get one Results row per qualifying swimmer
// of the earlier round, with a Seeding row, before the dialogs place them.

#include "foundation/racetype.h"
#include "meet/FinalSeats.h"
#include "meet/SeededRounds.h"
#include "meet/SwimOffs.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "seeding/Seeding.h"

#include <QHash>
#include <QList>

#include <algorithm>

namespace {

// The event's rows of one race type: Results joined to Entry and Swimmer.
const char *const RoundFrom
    = "FROM (Swimmer INNER JOIN Entry ON Swimmer.SwimmerKey = Entry.SwimmerKey) "
      "INNER JOIN Results ON Entry.Entrykey = Results.Entrykey ";

// The same joined to the club table: a swimmer whose club row is missing drops out.
const char *const RoundWithClubFrom
    = "FROM ((Swimmer INNER JOIN Entry ON Swimmer.SwimmerKey = Entry.SwimmerKey) "
      "INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey) "
      "INNER JOIN Results ON Entry.Entrykey = Results.Entrykey ";

QString sql(const char *select, const char *from, const char *rest)
{
    return QString::fromLatin1(select) + QString::fromLatin1(from) + QString::fromLatin1(rest);
}

struct Row
{
    int resultKey = 0;
    int entryKey = 0;
    int swimmerKey = 0;
    QVariant result;
};

QList<Row> readRows(Database &db, const QString &query, const QVariantList &values)
{
    QList<Row> rows;
    auto stmt = db.prepareFresh(query);
    stmt->bindAll(values);
    while (stmt->step())
        rows.append({ stmt->intValue(0), stmt->intValue(1), stmt->intValue(2), stmt->value(3) });
    return rows;
}

QList<int> readKeys(Database &db, const QString &query, const QVariantList &values)
{
    QList<int> keys;
    auto stmt = db.prepareFresh(query);
    stmt->bindAll(values);
    while (stmt->step())
        keys.append(stmt->intValue(0));
    return keys;
}

} // namespace

void Seeding::getFinalEvent(int eventKey)
{
    buildLaterRound(eventKey, racetype::Final, 0, racetype::Prelim);
}

void Seeding::getSemiEvent(int eventKey)
{
    buildLaterRound(eventKey, racetype::Semifinal, 0, racetype::Prelim);
}

void Seeding::getFinalEventFromSemis(int eventKey)
{
    buildLaterRound(eventKey, racetype::Final, racetype::Semifinal, racetype::Semifinal);
}

// sourceType 0 stands for the first swims (race type 1 or 2).
void Seeding::buildLaterRound(int eventKey, int targetType, int sourceType, int refreshType)
{
    Database &d = db();
    Transaction tx(d);
    const QVariantList target { eventKey, targetType };
    const char *const selectRow
        = "SELECT Results.ResultKey, Results.Entrykey, Swimmer.SwimmerKey, Results.Result ";

    // 1. Unswum, unscratched target rows go, and with them everything that belongs to the swim
    // only: its seat and its splits. Its relay legs are kept aside for the swimmer's new row.
    const QList<Row> unswum = readRows(d,
        sql(selectRow, RoundFrom,
            "WHERE Entry.EventKey = ? AND Results.raceType = ? AND Results.Scratch = 0 "
            "AND Results.Result = 0 ORDER BY Results.ResultKey"),
        target);
    QHash<int, int> legsOfSwimmer; // swimmer key -> result key the legs still point at
    for (const Row &row : unswum) {
        d.exec(QStringLiteral("DELETE FROM Seeding WHERE ResultKey = ?"), { row.resultKey });
        d.exec(QStringLiteral("DELETE FROM Splits WHERE ResultKey = ?"), { row.resultKey });
        d.exec(QStringLiteral("DELETE FROM Results WHERE ResultKey = ?"), { row.resultKey });
        if (!legsOfSwimmer.contains(row.swimmerKey)
            && d.scalar(QStringLiteral("SELECT COUNT(*) FROM RelayNames WHERE ResultKey = ?"),
                    { row.resultKey })
                    .toInt()
                > 0)
            legsOfSwimmer.insert(row.swimmerKey, row.resultKey);
        else
            d.exec(QStringLiteral("DELETE FROM RelayNames WHERE ResultKey = ?"), { row.resultKey });
    }

    // 2. The remaining unscratched target rows (swum ones) lose their seat.
    d.exec(
        sql("DELETE FROM Seeding WHERE ResultKey IN (SELECT Results.ResultKey ", RoundWithClubFrom,
            "WHERE Entry.EventKey = ? AND Results.raceType = ? AND Results.Scratch = 0)"),
        target);

    // 3. A target row with a Seeding row for every qualifying swimmer, best result first.
    const QString sourceWhere = sourceType == 0
        ? QStringLiteral("Results.raceType < 3")
        : QStringLiteral("Results.raceType = %1").arg(sourceType);
    const QList<Row> sources = readRows(d,
        QString::fromLatin1(selectRow) + QString::fromLatin1(RoundFrom)
            + QStringLiteral("WHERE Entry.EventKey = ? AND ") + sourceWhere
            + QStringLiteral(" AND Results.Scratch = 0 AND Results.DQ = 0 "
                             "ORDER BY Results.Result, Results.ResultKey"),
        { eventKey });
    const QString targetOfSwimmer = sql("SELECT Results.ResultKey ", RoundFrom,
        "WHERE Entry.EventKey = ? AND Results.raceType = ? AND Swimmer.SwimmerKey = ? "
        "ORDER BY Results.ResultKey LIMIT 1");
    const int course = meetCourse();
    for (const Row &source : sources) {
        const QVariant found
            = d.scalar(targetOfSwimmer, { eventKey, targetType, source.swimmerKey });
        int resultKey = found.toInt();
        if (!found.isValid() || found.isNull()) {
            d.exec(QStringLiteral("INSERT INTO Results (Entrykey, PrelimSeed, CourseKey, raceType, "
                                  "Result, Backup) VALUES (?, ?, ?, ?, 0, 0)"),
                { source.entryKey, source.result.isNull() ? QVariant(0.0) : source.result, course,
                    targetType });
            resultKey = int(d.lastInsertRowId());
        }
        if (d.scalar(
                 QStringLiteral("SELECT COUNT(*) FROM Seeding WHERE ResultKey = ?"), { resultKey })
                .toInt()
            == 0)
            d.exec(QStringLiteral("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, 0, 0)"),
                { resultKey });
        // Legs entered for the swimmer's unswum row follow the swimmer, unless the row now
        // used has legs of its own.
        const auto legs = legsOfSwimmer.constFind(source.swimmerKey);
        if (legs != legsOfSwimmer.constEnd()) {
            const int oldKey = legs.value();
            legsOfSwimmer.erase(legs);
            if (d.scalar(QStringLiteral("SELECT COUNT(*) FROM RelayNames WHERE ResultKey = ?"),
                     { resultKey })
                    .toInt()
                == 0)
                d.exec(QStringLiteral("UPDATE RelayNames SET ResultKey = ? WHERE ResultKey = ?"),
                    { resultKey, oldKey });
            else
                d.exec(QStringLiteral("DELETE FROM RelayNames WHERE ResultKey = ?"), { oldKey });
        }
    }
    // Legs of a swimmer who no longer qualifies would belong to no swim.
    for (const int oldKey : std::as_const(legsOfSwimmer))
        d.exec(QStringLiteral("DELETE FROM RelayNames WHERE ResultKey = ?"), { oldKey });

    // 4. PrelimSeed of every target row (with a club row) from the swimmer's earlier round,
    // scratched and DQ rows included.
    const QList<Row> refresh = readRows(d,
        sql(selectRow, RoundFrom,
            "WHERE Entry.EventKey = ? AND Results.raceType = ? "
            "ORDER BY Results.Result, Results.ResultKey"),
        { eventKey, refreshType });
    const QString targetWithClub = sql("SELECT Results.ResultKey ", RoundWithClubFrom,
        "WHERE Entry.EventKey = ? AND Results.raceType = ? AND Swimmer.SwimmerKey = ? "
        "ORDER BY Results.ResultKey LIMIT 1");
    for (const Row &row : refresh) {
        const QVariant found = d.scalar(targetWithClub, { eventKey, targetType, row.swimmerKey });
        if (found.isValid() && !found.isNull())
            d.exec(QStringLiteral("UPDATE Results SET PrelimSeed = ? WHERE ResultKey = ?"),
                { row.result, found.toInt() });
    }

    // 5. Every target row with a club row has a Seeding row.
    const QList<int> unseated = readKeys(d,
        sql("SELECT Results.ResultKey ", RoundWithClubFrom,
            "WHERE Entry.EventKey = ? AND Results.raceType = ? "
            "AND NOT EXISTS (SELECT 1 FROM Seeding WHERE Seeding.ResultKey = Results.ResultKey) "
            "ORDER BY Results.PrelimSeed, Results.ResultKey"),
        target);
    for (const int resultKey : unseated)
        d.exec(QStringLiteral("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, 0, 0)"),
            { resultKey });

    tx.commit();
    m_table = Recordset();
    m_tableStale = true;
}

namespace {

constexpr int DivingStroke = 8;

// Swims of the round with an earlier result to be placed by, joined to everything the grid
// and the scoreboard file show.
const char *const LaterSeedingSql
    = "SELECT Swimmer.Frname, Swimmer.Lname, Teams.TeamCode, Results.Scratch, Entry.Entrykey, "
      "Results.PrelimSeed, Results.raceType, Seeding.Heat, Seeding.Lane, Results.ResultKey, "
      "Seeding.SeedKey, Swimmer.SwimmerKey, Teams.TeamKey, Entry.EventKey "
      "FROM (((Entry INNER JOIN Results ON Entry.Entrykey = Results.Entrykey) "
      "INNER JOIN Swimmer ON Entry.SwimmerKey = Swimmer.SwimmerKey) "
      "INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey) "
      "INNER JOIN Seeding ON Results.ResultKey = Seeding.ResultKey "
      "WHERE Entry.EventKey = ? AND Results.raceType = ? "
      "AND Results.PrelimSeed > 0 AND Results.PrelimSeed < 10000 ";

QString laterOrder(bool diving)
{
    return diving ? QStringLiteral("ORDER BY Results.Scratch DESC, Results.PrelimSeed DESC, "
                                   "Results.ResultKey, Seeding.SeedKey")
                  : QStringLiteral("ORDER BY Results.Scratch DESC, Results.PrelimSeed, "
                                   "Results.ResultKey, Seeding.SeedKey");
}

} // namespace

int Seeding::raceTypeOf(LaterRound round)
{
    return round == LaterRound::Semifinals ? racetype::Semifinal : racetype::Final;
}

bool Seeding::isDivingEvent(Database &db, int eventKey)
{
    return db.scalar(
                 QStringLiteral("SELECT strokeKey FROM Events WHERE EventKey = ?"), { eventKey })
               .toInt()
        == DivingStroke;
}

Recordset Seeding::laterRoundSeeding(int eventKey, LaterRound round, bool placedOnly)
{
    QString text = QString::fromLatin1(LaterSeedingSql);
    if (!placedOnly)
        text.replace(QStringLiteral("AND Results.PrelimSeed > 0 "), QString());
    return Recordset::openQuery(
        db(), text + laterOrder(isDivingEvent(db(), eventKey)), { eventKey, raceTypeOf(round) });
}

void Seeding::seedLaterRound(int eventKey, LaterRound round, int heats)
{
    Database &d = db();
    const int T = raceTypeOf(round);
    Transaction tx(d);
    switch (round) {
    case LaterRound::Finals:
        getFinalEvent(eventKey);
        break;
    case LaterRound::Semifinals:
        getSemiEvent(eventKey);
        break;
    case LaterRound::FinalsFromSemis:
        getFinalEventFromSemis(eventKey);
        break;
    }

    // Swimmers disqualified in the prelims do not swim a later round, whichever it is.
    d.exec(QStringLiteral(
               "UPDATE Results SET Scratch = -1 WHERE ResultKey IN (SELECT Results.ResultKey "
               "FROM (Entry INNER JOIN Results ON Entry.Entrykey = Results.Entrykey) "
               "INNER JOIN Results AS Prelim ON Entry.Entrykey = Prelim.Entrykey "
               "WHERE Entry.EventKey = ? AND Results.raceType = ? AND Results.Scratch = 0 "
               "AND Results.PrelimSeed > 0 AND Results.PrelimSeed < 10000 "
               "AND Prelim.raceType = 2 AND Prelim.DQ <> 0)"),
        { eventKey, T });

    // The seeding set, best first; every seat is cleared before the placement.
    const bool diving = isDivingEvent(d, eventKey);
    struct SeedRow
    {
        int seedKey;
        bool scratched;
        int entryKey;
        double earlier;
    };
    QList<SeedRow> set;
    {
        auto rows = d.prepareFresh(QString::fromLatin1(LaterSeedingSql) + laterOrder(diving));
        rows->bindAll({ eventKey, T });
        while (rows->step())
            set.append({ rows->intValue(10), rows->intValue(3) != 0, rows->intValue(4),
                rows->doubleValue(5) });
    }
    // Swimmers whose first swims tied and who swam it off go in the swim-off's order.
    if (round != LaterRound::FinalsFromSemis) {
        const QHash<int, SwimOffs::Record> swimOffs = SwimOffs::ofEvent(d, eventKey);
        if (!swimOffs.isEmpty()) {
            for (qsizetype i = 0; i < set.size();) {
                qsizetype end = i + 1;
                while (end < set.size() && set.at(end).scratched == set.at(i).scratched
                    && set.at(end).earlier == set.at(i).earlier)
                    ++end;
                std::stable_sort(
                    set.begin() + i, set.begin() + end, [&](const SeedRow &a, const SeedRow &b) {
                        return SwimOffs::compare(
                                   swimOffs.value(a.entryKey), swimOffs.value(b.entryKey), diving)
                            < 0;
                    });
                i = end;
            }
        }
    }
    loadLaneOrder();
    QList<HeatLane> seats(set.size());
    // Scratched rows are neither placed nor alternates: a scratched swimmer must not take a
    // lane of the round nor show on the scoreboard.
    QList<int> placed;
    for (qsizetype i = 0; i < set.size(); ++i)
        if (!set.at(i).scratched)
            placed.append(int(i));
    const int lanes = int(m_laneOrder.size());
    qsizetype next = 0;
    auto seat = [&](int heat, int lane) {
        if (next >= placed.size())
            return false;
        seats[placed.at(next++)] = HeatLane { heat, lane };
        return true;
    };
    bool more = true;
    if (round == LaterRound::Semifinals) {
        for (int k = 0; k < lanes && more; ++k)
            for (int h = heats; h >= 1 && more; --h)
                more = seat(h, m_laneOrder.at(k));
    } else {
        for (int h = heats; h >= 1 && more; --h)
            for (int k = 0; k < lanes && more; ++k)
                more = seat(h, m_laneOrder.at(k));
    }
    for (int alt = 11; alt <= 15 && more; ++alt)
        more = seat(std::max(heats, 0), alt);

    auto &write
        = d.prepare(QStringLiteral("UPDATE Seeding SET Heat = ?, Lane = ? WHERE SeedKey = ?"));
    for (qsizetype i = 0; i < set.size(); ++i)
        write.run({ seats.at(i).heat, seats.at(i).lane, set.at(i).seedKey });
    // The finals are placed by the seats they were seeded into, not by the swims left in them.
    if (round != LaterRound::Semifinals)
        FinalSeats::record(d, eventKey, { std::max(heats, 0), lanes });
    // A console race of the event's heat numbers written before now is no race of this round.
    SeededRounds::record(d, eventKey, T);
    tx.commit();
    m_table = Recordset();
    m_tableStale = true;
}

bool Seeding::writeLaterRoundSeedFile(int eventKey, LaterRound round, const QString &fileName)
{
    Recordset rows = Recordset::openQuery(db(),
        QStringLiteral("SELECT Swimmer.Frname, Swimmer.Lname, Teams.TeamCode, Seeding.Heat, "
                       "Seeding.Lane, Entry.EventKey, Results.raceType, Results.ResultKey, "
                       "Seeding.SeedKey "
                       "FROM (((Entry INNER JOIN Results ON Entry.Entrykey = Results.Entrykey) "
                       "INNER JOIN Swimmer ON Entry.SwimmerKey = Swimmer.SwimmerKey) "
                       "INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey) "
                       "INNER JOIN Seeding ON Results.ResultKey = Seeding.ResultKey "
                       "WHERE Entry.EventKey = ? AND Results.raceType = ? AND Seeding.Heat > 0 "
                       "AND Seeding.Lane >= 1 AND Seeding.Lane <= 10 "
                       "ORDER BY Seeding.Heat, Seeding.Lane, Seeding.SeedKey"),
        { eventKey, raceTypeOf(round) });
    return writeSeedFileFromRec(rows, eventKey, fileName);
}
