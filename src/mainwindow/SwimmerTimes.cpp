/*
 * Reads the Swimmers tab grid rows for one swimmer and writes edited times back by key. Each of
 * the three views joins Entry, Events and Strokes, and more Results rows as the view needs. All
 * three select the same eleven columns in the same order, so one loop fills Row for any view. A
 * view without a result or final selects a constant 0 key and a NULL time in those positions. Seed
 * times are written to Entry and times to Results, each row found by its own key.
 */
#include "mainwindow/SwimmerTimes.h"

#include "foundation/VbText.h"
#include "platform/db/Database.h"

namespace SwimmerTimes {

QList<Row> rows(Database &db, int swimmerKey, Show show)
{
    QString sql;
    switch (show) {
    // Every entry of the swimmer, with the result and final positions filled by 0 and NULL.
    case Show::SeedTimes:
        sql = QStringLiteral(
            "SELECT Events.EventNumber, Events.Distance, Strokes.strokeName, Entry.EntryKey, "
            "Entry.SeedTime, 0, NULL, 0, NULL, Events.StrokeKey, Events.EventKey "
            "FROM (Events INNER JOIN Entry ON Events.EventKey = Entry.EventKey) "
            "INNER JOIN Strokes ON Events.StrokeKey = Strokes.strokeKey "
            "WHERE Entry.SwimmerKey = ? ORDER BY Events.EventKey, Entry.EntryKey");
        break;
    // The inner join keeps only entries that have a Results row of raceType 1 or 2. An entry with
    // two such rows is listed twice.
    case Show::ResultTimes:
        sql = QStringLiteral(
            "SELECT Events.EventNumber, Events.Distance, Strokes.strokeName, Entry.EntryKey, "
            "Entry.SeedTime, Results.ResultKey, Results.Result, 0, NULL, Events.StrokeKey, "
            "Events.EventKey "
            "FROM ((Events INNER JOIN Entry ON Events.EventKey = Entry.EventKey) "
            "INNER JOIN Strokes ON Events.StrokeKey = Strokes.strokeKey) "
            "INNER JOIN Results ON Entry.Entrykey = Results.Entrykey "
            "WHERE Entry.SwimmerKey = ? AND (Results.raceType = 1 OR Results.raceType = 2) "
            "ORDER BY Events.EventKey, Results.ResultKey");
        break;
    case Show::FinalsTimes:
        // Results is joined a second time as Results_1 for the raceType 3 row. Only entries with
        // both swims appear, one line per pair of matching rows.
        sql = QStringLiteral(
            "SELECT Events.EventNumber, Events.Distance, Strokes.strokeName, Entry.EntryKey, "
            "Entry.SeedTime, Results.ResultKey, Results.Result, Results_1.ResultKey, "
            "Results_1.Result, Events.StrokeKey, Events.EventKey "
            "FROM (((Events INNER JOIN Entry ON Events.EventKey = Entry.EventKey) "
            "INNER JOIN Strokes ON Events.StrokeKey = Strokes.strokeKey) "
            "INNER JOIN Results ON Entry.Entrykey = Results.Entrykey) "
            "INNER JOIN Results AS Results_1 ON Entry.Entrykey = Results_1.Entrykey "
            "WHERE Entry.SwimmerKey = ? AND (Results.raceType = 1 OR Results.raceType = 2) "
            "AND Results_1.raceType = 3 "
            "ORDER BY Events.EventKey, Results.ResultKey, Results_1.ResultKey");
        break;
    }
    Statement &stmt = db.prepare(sql);
    // The single placeholder is the swimmer key in the WHERE clause.
    stmt.bindAll({ swimmerKey });
    QList<Row> out;
    // Columns are read by position, so the SELECT order of each query above must match these
    // indexes.
    while (stmt.step()) {
        Row row;
        row.eventNumber = stmt.textValue(0);
        row.distance = stmt.intValue(1);
        row.strokeName = stmt.textValue(2);
        row.entryKey = stmt.intValue(3);
        row.seedTime = float(stmt.doubleValue(4));
        row.resultKey = stmt.intValue(5);
        row.result = float(stmt.doubleValue(6));
        row.finalKey = stmt.intValue(7);
        row.final = float(stmt.doubleValue(8));
        row.strokeKey = stmt.intValue(9);
        row.eventKey = stmt.intValue(10);
        out.append(row);
    }
    return out;
}

// Exact comparisons against the three stored codes; any other value is printed with
// QString::number. For example, 65.3f widens to 65.30000305... and prints as "65.3" at the default
// six significant digits.
QString seedText(float seedTime)
{
    if (seedTime == 10000.0f)
        return QStringLiteral("NT");
    if (seedTime == 20000.0f)
        return QStringLiteral("DQ");
    if (seedTime == 30000.0f)
        return QStringLiteral("Scratch");
    return QString::number(double(seedTime));
}

// Updates the one Entry row with this key; a key that matches no row changes nothing.
void writeSeedTime(Database &db, int entryKey, float seedTime)
{
    db.exec(
        QStringLiteral("UPDATE Entry SET SeedTime = ? WHERE EntryKey = ?"), { seedTime, entryKey });
}

// Updates the one Results row with this key; a key that matches no row changes nothing.
void writeResult(Database &db, int resultKey, float result)
{
    db.exec(
        QStringLiteral("UPDATE Results SET Result = ? WHERE ResultKey = ?"), { result, resultKey });
}

} // namespace SwimmerTimes
