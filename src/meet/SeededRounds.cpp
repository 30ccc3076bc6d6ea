/*
 * Keeps a log of when each round of an event was seeded or had its heats renumbered. record
 * creates the SeededRounds table on its first use and adds one timestamped row. of reads an
 * event's rows back oldest first and returns an empty list while the table does not exist.
 */
#include "meet/SeededRounds.h"

#include "platform/db/Database.h"
#include "platform/db/Statement.h"

namespace SeededRounds {

namespace {
const QString MomentForm = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
}

int roundOf(int raceType)
{
    // Race types 1 and 2 both give round 1; any other value, such as 3, stays as it is.
    return raceType == 2 ? 1 : raceType;
}

void record(Database &db, int eventKey, int raceType, int fromHeat)
{
    if (!db.tableExists(QStringLiteral("SeededRounds"))) {
        db.exec(QStringLiteral("CREATE TABLE SeededRounds (EventKey INTEGER NOT NULL, "
                               "Round INTEGER NOT NULL, FromHeat INTEGER NOT NULL, "
                               "Moment TEXT NOT NULL)"));
        // The database is told that the schema changed, since this call has just created a table.
        db.schemaChanged();
    }
    db.exec(QStringLiteral("INSERT INTO SeededRounds (EventKey, Round, FromHeat, Moment) "
                           "VALUES (?, ?, ?, ?)"),
        { eventKey, roundOf(raceType), qMax(fromHeat, 0),
            QDateTime::currentDateTime().toString(MomentForm) });
}

QList<Mark> of(Database &db, int eventKey)
{
    QList<Mark> marks;
    if (!db.tableExists(QStringLiteral("SeededRounds")))
        return marks;
    Statement &q = db.prepare(QStringLiteral("SELECT Round, FromHeat, Moment FROM SeededRounds "
                                             "WHERE EventKey = ? ORDER BY Moment, rowid"));
    q.bind(1, eventKey);
    while (q.step()) {
        const QDateTime moment = QDateTime::fromString(q.value(2).toString(), MomentForm);
        // A Moment that does not parse in the fixed form is skipped rather than returned with an
        // invalid time.
        if (moment.isValid())
            marks.append({ q.intValue(0), q.intValue(1), moment });
    }
    q.reset();
    return marks;
}

} // namespace SeededRounds
