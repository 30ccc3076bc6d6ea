// Combined groups: the first swims of several events seeded as one set of heats.

#include "meet/Combined.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "seeding/Seeding.h"

#include <QDir>
#include <QSet>

#include <algorithm>

namespace {

// Inner joins: a swim without a club row or a Seeding row is never read, seeded or listed by a
// query built on this join.
const char *const SeedingJoin
    = "FROM (((Swimmer INNER JOIN Entry ON Swimmer.SwimmerKey = Entry.SwimmerKey) "
      "INNER JOIN Results ON Entry.Entrykey = Results.Entrykey) "
      "INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey) "
      "INNER JOIN Seeding ON Results.ResultKey = Seeding.ResultKey ";

// The group's unscratched first swims; the keys are bound, one parameter each.
QString groupWhere(const QList<int> &eventKeys)
{
    // One "?" per key, so the values from keysOf must be bound first and in the same order;
    // further values, such as a sex code, are appended after them for placeholders that come later
    // in the text.
    QStringList marks;
    for (qsizetype i = 0; i < eventKeys.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("WHERE Entry.EventKey IN (") + marks.join(QStringLiteral(", "))
        + QStringLiteral(") AND Results.Scratch = 0 AND (Results.raceType = 1 OR "
                         "Results.raceType = 2) ");
}

QVariantList keysOf(const QList<int> &eventKeys)
{
    QVariantList values;
    for (int key : eventKeys)
        values << key;
    return values;
}

struct Swim
{
    int seedKey = 0;
    int heat = 0;
    int lane = 0;
    QString name;
};

// The columns must come in SwimFields order: seed key, heat, lane, then first and last name, which
// are joined with one blank.
QList<Swim> readSwims(Database &db, const QString &text, const QVariantList &values)
{
    QList<Swim> swims;
    auto stmt = db.prepareFresh(text);
    stmt->bindAll(values);
    while (stmt->step())
        swims.append({ stmt->intValue(0), stmt->intValue(1), stmt->intValue(2),
            stmt->textValue(3) + QLatin1Char(' ') + stmt->textValue(4) });
    return swims;
}

const char *const SwimFields = "SELECT Seeding.SeedKey, Seeding.Heat, Seeding.Lane, "
                               "Swimmer.Frname, Swimmer.Lname ";

} // namespace

// Girls take the odd heats and boys the even ones while both sexes still have heats; the sex with
// more heats swims its extra heats one after another at the end. Example with three girls' heats
// and one boys' heat: girls 1→1, boys 1→2, girls 2→2+1=3, girls 3→4.
int Seeding::interleavedHeat(int heat, bool girls, int girlsHeats, int boysHeats)
{
    if (girls)
        return heat <= boysHeats ? 2 * heat - 1 : heat + boysHeats;
    return heat <= girlsHeats ? 2 * heat : heat + girlsHeats;
}

bool Seeding::seedCombined(const QList<int> &eventKeys, bool fastestFirst)
{
    // Fewer than two events are no combined group: the call returns false and writes nothing.
    if (eventKeys.size() < 2)
        return false;
    Database &d = db();
    Transaction tx(d);
    Combined groups;
    groups.setDB(d);
    groups.addCombinedEvents(eventKeys);
    // Every yards time counts as faster than every metres time: no conversion.
    const QList<Swim> pool = readSwims(d,
        QString::fromLatin1(SwimFields) + QString::fromLatin1(SeedingJoin) + groupWhere(eventKeys)
            + QStringLiteral("ORDER BY Results.CourseKey, Entry.SeedTime, Results.ResultKey"),
        keysOf(eventKeys));
    // The pool is in seed order, so fill index i belongs to pool index i. The whole group is
    // filled straight as one set with no heat limit, and the counts are kept in m_counts.
    loadLaneOrder();
    QList<HeatLane> fill(pool.size());
    m_counts = HeatFill::straight(fill, m_laneOrder, fastestFirst, 0);
    auto &write
        = d.prepare(QStringLiteral("UPDATE Seeding SET Heat = ?, Lane = ? WHERE SeedKey = ?"));
    for (qsizetype i = 0; i < pool.size(); ++i)
        write.run({ fill.at(i).heat, fill.at(i).lane, pool.at(i).seedKey });
    tx.commit();
    return true;
}

QStringList Seeding::seedAlternatingSexes(const QList<int> &eventKeys, bool fastestFirst)
{
    // An empty list gives an empty result, the same as a seeding where no swim had to move.
    if (eventKeys.isEmpty())
        return {};
    Database &d = db();
    Transaction tx(d);
    Combined groups;
    groups.setDB(d);
    groups.addCombinedEvents(eventKeys);
    // Bonus entries come first. With meet course 1 the lower SeedCourse goes ahead, otherwise the
    // higher one, then seed time; the result key settles ties.
    const QString order = meetCourse() == 1
        ? QStringLiteral("ORDER BY Entry.Bonus DESC, Entry.SeedCourse, Entry.SeedTime, "
                         "Results.ResultKey")
        : QStringLiteral("ORDER BY Entry.Bonus DESC, Entry.SeedCourse DESC, Entry.SeedTime, "
                         "Results.ResultKey");
    const QString base = QString::fromLatin1(SwimFields) + QString::fromLatin1(SeedingJoin)
        + groupWhere(eventKeys);
    QVariantList girlsValues = keysOf(eventKeys), boysValues = keysOf(eventKeys);
    girlsValues << QStringLiteral("F");
    boysValues << QStringLiteral("M");
    const QList<Swim> girls
        = readSwims(d, base + QStringLiteral("AND Swimmer.Sex = ? ") + order, girlsValues);
    const QList<Swim> boys
        = readSwims(d, base + QStringLiteral("AND Swimmer.Sex = ? ") + order, boysValues);

    loadLaneOrder();
    // Each sex is filled on its own and numbers its heats from 1; heatsOf takes the highest heat
    // of each fill, or 0 when that sex has no swims.
    QList<HeatLane> girlsFill(girls.size()), boysFill(boys.size());
    HeatFill::straight(girlsFill, m_laneOrder, fastestFirst, 0);
    HeatFill::straight(boysFill, m_laneOrder, fastestFirst, 0);
    auto heatsOf = [](const QList<HeatLane> &fill) {
        int heats = 0;
        for (const HeatLane &hl : fill)
            heats = std::max(heats, hl.heat);
        return heats;
    };
    const int a = heatsOf(girlsFill), b = heatsOf(boysFill);

    auto &write
        = d.prepare(QStringLiteral("UPDATE Seeding SET Heat = ?, Lane = ? WHERE SeedKey = ?"));
    // Every heat and lane written for either sex is recorded, so the swims of neither sex can be
    // checked against it.
    QSet<QPair<int, int>> taken;
    for (qsizetype i = 0; i < girls.size(); ++i) {
        const int heat = interleavedHeat(girlsFill.at(i).heat, true, a, b);
        write.run({ heat, girlsFill.at(i).lane, girls.at(i).seedKey });
        taken.insert({ heat, girlsFill.at(i).lane });
    }
    for (qsizetype i = 0; i < boys.size(); ++i) {
        const int heat = interleavedHeat(boysFill.at(i).heat, false, a, b);
        write.run({ heat, boysFill.at(i).lane, boys.at(i).seedKey });
        taken.insert({ heat, boysFill.at(i).lane });
    }

    // Swims of neither sex keep their place, unless a swim of the group now holds it: two
    // swims must never share a lane.
    QVariantList otherValues = keysOf(eventKeys);
    otherValues << QStringLiteral("F") << QStringLiteral("M");
    // IFNULL puts swims with no sex code among these. They are read in the same order, so when two
    // of them hold one seat, the first keeps it.
    const QList<Swim> others = readSwims(d,
        base + QStringLiteral("AND IFNULL(Swimmer.Sex, '') NOT IN (?, ?) ") + order, otherValues);
    QStringList moved;
    for (const Swim &swim : others) {
        if (swim.heat <= 0 || swim.lane <= 0)
            continue; // not in a heat: shares no lane with anyone
        if (!taken.contains({ swim.heat, swim.lane })) {
            taken.insert({ swim.heat, swim.lane });
            continue;
        }
        // The swim drops back to heat 0, lane 0, and its swimmer's name is returned to the caller.
        write.run({ 0, 0, swim.seedKey });
        moved << swim.name;
    }
    tx.commit();
    return moved;
}

Recordset Seeding::combinedSeeding(const QList<int> &eventKeys)
{
    // Swims of every event in the group; unseeded swims at heat 0 sort ahead of heat 1.
    return Recordset::openQuery(db(),
        QStringLiteral("SELECT Swimmer.Frname, Swimmer.Lname, Teams.TeamCode, Entry.EventKey, "
                       "Entry.SeedCourse, Results.CourseKey, Entry.Bonus, Swimmer.Sex, "
                       "Entry.SeedTime, Seeding.Heat, Seeding.Lane, Results.ResultKey, "
                       "Seeding.SeedKey ")
            + QString::fromLatin1(SeedingJoin) + groupWhere(eventKeys)
            + QStringLiteral("ORDER BY Seeding.Heat, Seeding.Lane, Seeding.SeedKey"),
        keysOf(eventKeys));
}

bool Seeding::writeCombinedSeedFiles(const QList<int> &eventKeys, const QString &folder)
{
    bool ok = true;
    for (int key : eventKeys) {
        Recordset rows = combinedSeeding(eventKeys);
        // Each event's file gets a freshly opened recordset of the whole group. The writer is
        // called before "&& ok", so a failed file never skips the later ones, and the result is
        // false if any file failed.
        ok = writeSeedFileFromRec(rows, key, QDir(folder).filePath(scoreboardFileName(key))) && ok;
    }
    return ok;
}
