/*
 * Seeds one event of a dual meet. makeSeeding first gives each unscratched swim that has a club
 * row a Seeding row at heat 0, lane 0. seed then reads the home club's swims and everyone else's
 * separately, fastest first, and writes each side into heats from 1 up, using only lanes of its
 * parity found with nextLaneOfParity. combineLaterHeats reads the seeded rows back and merges
 * short neighbouring heats by seed time. All writes go through one prepared UPDATE of Seeding by
 * seed key.
 */
#include "seeding/DualSeeding.h"

#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QMap>

namespace {

// One swim of the event with its seeding row and club.
const char *const DualJoin
    = "FROM ((Events INNER JOIN ((Seeding INNER JOIN Results ON Seeding.ResultKey = "
      "Results.ResultKey) INNER JOIN Entry ON Results.Entrykey = Entry.Entrykey) ON "
      "Events.EventKey = Entry.EventKey) INNER JOIN Swimmer ON Entry.SwimmerKey = "
      "Swimmer.SwimmerKey) INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey "
      "WHERE Events.EventKey = ? AND Results.Scratch = 0 ";

struct Swim
{
    int seedKey = 0;
    int swimmerKey = 0;
    int heat = 0;
    float seedTime = 0;
};

QList<Swim> readSwims(Database &db, const QString &where, const QVariantList &values)
{
    QList<Swim> swims;
    auto stmt = db.prepareFresh(QStringLiteral("SELECT Seeding.SeedKey, Swimmer.SwimmerKey, "
                                               "Seeding.Heat, Entry.SeedTime ")
        + QString::fromLatin1(DualJoin) + where);
    stmt->bindAll(values);
    while (stmt->step())
        swims.append({ stmt->intValue(0), stmt->intValue(1), stmt->intValue(2),
            float(stmt->doubleValue(3)) });
    return swims;
}

bool hasParity(int lane, bool odd)
{
    return (lane % 2 != 0) == odd;
}

} // namespace

namespace DualSeeding {

int nextLaneOfParity(const QList<int> &laneOrder, int lanes, int position, bool odd)
{
    // Positions are 1-based, so position 0 starts at the first entry, and lane 0 (an unparsed
    // token) is skipped. Example with order 3,4,2,5,1,6 and odd lanes: 0→1 (lane 3), 1→4 (lane 5),
    // 4→5 (lane 1), 5→7, which is lanes + 1.
    for (int p = position + 1; p <= lanes && p <= laneOrder.size(); ++p)
        if (laneOrder.at(p - 1) > 0 && hasParity(laneOrder.at(p - 1), odd))
            return p;
    return lanes + 1;
}

void makeSeeding(Database &db, int eventKey)
{
    Transaction tx(db);
    // NOT EXISTS keeps a repeated call from giving a swim a second Seeding row; the Teams join
    // leaves swims without a club row unseeded.
    db.exec(
        QStringLiteral("INSERT INTO Seeding (ResultKey, Heat, Lane) SELECT Results.ResultKey, 0, 0 "
                       "FROM ((Results INNER JOIN Entry ON Results.Entrykey = Entry.Entrykey) "
                       "INNER JOIN Swimmer ON Entry.SwimmerKey = Swimmer.SwimmerKey) "
                       "INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey "
                       "WHERE Entry.EventKey = ? AND Results.Scratch = 0 "
                       "AND NOT EXISTS (SELECT 1 FROM Seeding WHERE Seeding.ResultKey = "
                       "Results.ResultKey) ORDER BY Swimmer.SwimmerKey, Results.ResultKey"),
        { eventKey });
    tx.commit();
}

QString seed(Database &db, int eventKey, const QString &homeCode, bool homeOdd, int lanes,
    const QList<int> &laneOrder)
{
    Transaction tx(db);
    makeSeeding(db, eventKey);
    const QString code = homeCode.trimmed();
    // The club code is a bound value: an apostrophe in it is just a character.
    const QList<Swim> home = readSwims(db,
        QStringLiteral("AND UPPER(IFNULL(Teams.TeamCode, '')) = UPPER(?) "
                       "ORDER BY Entry.SeedTime, Results.ResultKey"),
        { eventKey, code });
    const QList<Swim> others = readSwims(db,
        QStringLiteral("AND UPPER(IFNULL(Teams.TeamCode, '')) <> UPPER(?) "
                       "ORDER BY Entry.SeedTime, Results.ResultKey"),
        { eventKey, code });

    auto &write
        = db.prepare(QStringLiteral("UPDATE Seeding SET Heat = ?, Lane = ? WHERE SeedKey = ?"));
    for (const auto &[rows, odd] : { std::pair { &home, homeOdd }, { &others, !homeOdd } }) {
        if (rows->isEmpty())
            continue;
        // An empty side was skipped above, so only a side with swimmers can fail here, and this
        // return comes before the commit.
        const int first = nextLaneOfParity(laneOrder, lanes, 0, odd);
        if (first > lanes)
            return QStringLiteral("The lane order has no %1 lane for the %2 among its first %3 "
                                  "lanes; nothing was seeded.")
                .arg(odd ? QStringLiteral("odd") : QStringLiteral("even"),
                    rows == &home ? QStringLiteral("home team") : QStringLiteral("visitors"),
                    QString::number(lanes));
        qsizetype next = 0;
        // Each heat takes the side's next swimmers into its parity's lanes in lane-order sequence.
        // Example: five home swimmers on odd lanes of 3,4,2,5,1,6 fill heat 1 in lanes 3,5,1 and
        // heat 2 in lanes 3,5; the visitors also start at heat 1, on the even lanes.
        for (int heat = 1; next < rows->size(); ++heat)
            for (int p = first; p <= lanes && next < rows->size();
                 p = nextLaneOfParity(laneOrder, lanes, p, odd))
                write.run({ heat, laneOrder.at(p - 1), rows->at(next++).seedKey });
    }
    tx.commit();
    return {};
}

void combineLaterHeats(Database &db, int eventKey, int lanes, const QList<int> &laneOrder)
{
    Transaction tx(db);
    const QString byHeatAndLane
        = QStringLiteral("ORDER BY Seeding.Heat, Seeding.Lane, Seeding.SeedKey");
    const QList<Swim> before = readSwims(db, byHeatAndLane, { eventKey });
    QMap<int, int> count;
    int highest = 0;
    for (const Swim &s : before) {
        ++count[s.heat];
        highest = std::max(highest, s.heat);
    }
    auto &write
        = db.prepare(QStringLiteral("UPDATE Seeding SET Heat = ?, Lane = ? WHERE SeedKey = ?"));
    for (int h = 1; h < highest; ++h) {
        const int here = count.value(h), after = count.value(h + 1);
        // Example: with six lanes and heats of two and three swimmers, 2+3 ≤ 6, so all five swims
        // move into heat h.
        if (here == lanes || here + after > lanes)
            continue;
        QList<SeedKid> kids;
        // Rows are read afresh for each h, so swims moved by an earlier merge are seen where they
        // were put.
        for (const Swim &s : readSwims(db, byHeatAndLane, { eventKey })) {
            if (s.heat != h && s.heat != h + 1)
                continue;
            SeedKid kid;
            kid.init(s.swimmerKey, s.seedTime);
            kid.seedKey = s.seedKey;
            kids.append(kid);
        }
        // Exchange sort by ascending seed time: the fastest swim ends at index 0 and takes the
        // first lane of the order, whatever its parity.
        for (qsizetype i = 0; i < kids.size(); ++i)
            for (qsizetype j = i; j < kids.size(); ++j)
                if (kids.at(i).getTime() > kids.at(j).getTime())
                    std::swap(kids[i], kids[j]);
        for (qsizetype k = 0; k < kids.size() && k < laneOrder.size(); ++k)
            write.run({ h, laneOrder.at(k), kids.at(k).seedKey });
    }
    tx.commit();
}

} // namespace DualSeeding
