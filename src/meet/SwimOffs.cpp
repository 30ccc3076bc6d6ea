/*
 * Reads an event's swim-off results from the database and ranks two swimmers by them. ofEvent
 * groups the results by entry and passes each one through recorded, so a swim that takes no place
 * is stored as 0; compare then walks two such records swim by swim.
 */
#include "meet/SwimOffs.h"

#include "foundation/racetype.h"
#include "foundation/times.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

namespace SwimOffs {

QHash<int, Record> ofEvent(Database &db, int eventKey)
{
    QHash<int, Record> out;
    // The join to Entry selects the event's swims, and ordering by result key keeps each record in
    // entry order.
    Statement &q = db.prepare(
        QStringLiteral("SELECT Results.Entrykey, Results.Result, Results.DQ FROM Results "
                       "INNER JOIN Entry ON Entry.Entrykey = Results.Entrykey "
                       "WHERE Entry.EventKey = ? AND Results.raceType = ? AND Results.Scratch = 0 "
                       "ORDER BY Results.ResultKey"));
    q.bindAll({ eventKey, racetype::SwimOff });
    while (q.step())
        out[q.intValue(0)].append(recorded(float(q.doubleValue(1)), q.intValue(2) != 0));
    q.reset();
    return out;
}

float recorded(float result, bool dq)
{
    return times::takesPlace(result, dq) ? result : 0.0f;
}

int compare(const Record &a, const Record &b, bool diving)
{
    const qsizetype n = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // The shorter record is padded with 0: for a = {61.2} and b = {61.2, 60.9}, step 1 has x =
        // 0 and returns 1, so a ranks after b.
        const float x = a.value(i, 0.0f);
        const float y = b.value(i, 0.0f);
        if (x == y)
            continue;
        if (x == 0.0f)
            return 1;
        if (y == 0.0f)
            return -1;
        return (diving ? x > y : x < y) ? -1 : 1;
    }
    return 0;
}

} // namespace SwimOffs
