/*
 * Runs the SQL behind the scratch dialogs. The reads list a club's swimmers with swims in a
 * session, one swimmer's first swims in a session, and an event's entries with a seed time; the
 * writes set the Scratch flag of Results rows. Each read prepares a statement on the given
 * Database, binds values in placeholder order and steps through the rows into plain structs. The
 * writes go through db.exec; the batch one wraps them in a transaction that is committed after the
 * last update.
 */
#include "seeding/Scratching.h"

#include "foundation/DTimes.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

namespace Scratching {

QList<Kid> clubSwimmers(Database &db, int sessionKey, int teamKey, const QString &sex, bool relay)
{
    // %1 is filled with the relay condition as text, so only two values are bound here. EXISTS
    // keeps each swimmer to one row however many swims they have.
    QString sql = QStringLiteral(
        "SELECT Swimmer.SwimmerKey, Swimmer.Frname, Swimmer.Lname FROM Swimmer "
        "WHERE Swimmer.TeamKey = ? AND %1 "
        "AND EXISTS (SELECT 1 FROM Entry INNER JOIN Results ON Entry.Entrykey = Results.Entrykey "
        "INNER JOIN EvSessions ON Entry.EventKey = EvSessions.EventKey "
        "WHERE Entry.SwimmerKey = Swimmer.SwimmerKey AND EvSessions.SessionKey = ?) ")
                      .arg(relay ? QStringLiteral("Swimmer.RelayTeam <> 0")
                                 : QStringLiteral("Swimmer.RelayTeam = 0"));
    QVariantList values { teamKey, sessionKey };
    // Only "F" or "M" adds the sex filter and a third bound value; any other text lists both
    // sexes.
    if (sex == QLatin1String("F") || sex == QLatin1String("M")) {
        sql += QStringLiteral("AND Swimmer.Sex = ? ");
        values << sex;
    }
    // SwimmerKey breaks ties between equal last names, so the order does not change between calls.
    sql += QStringLiteral("ORDER BY Swimmer.Lname, Swimmer.SwimmerKey");
    Statement &stmt = db.prepare(sql);
    stmt.bindAll(values);
    QList<Kid> kids;
    // Column 2 then column 1 gives the "Lname, Frname" display.
    while (stmt.step())
        kids.append(
            { stmt.intValue(0), stmt.textValue(2) + QStringLiteral(", ") + stmt.textValue(1) });
    return kids;
}

QList<SwimRow> swimmerSwims(Database &db, int sessionKey, int swimmerKey)
{
    Statement &stmt = db.prepare(QStringLiteral(
        "SELECT Results.ResultKey, Events.EventKey, Events.Distance, Strokes.strokeName, "
        "Events.strokeKey, Entry.SeedTime, Results.Scratch "
        "FROM ((Events INNER JOIN Entry ON Events.EventKey = Entry.EventKey) "
        "INNER JOIN Strokes ON Events.StrokeKey = Strokes.strokeKey) "
        "INNER JOIN Results ON Entry.Entrykey = Results.Entrykey "
        "WHERE Events.EventKey IN (SELECT EventKey FROM EvSessions WHERE SessionKey = ?) "
        "AND Entry.SwimmerKey = ? AND (Results.raceType = 1 OR Results.raceType = 2) "
        "ORDER BY Events.EventKey, Results.ResultKey"));
    // Bound in placeholder order: the session key for the subquery, then the swimmer key.
    stmt.bindAll({ sessionKey, swimmerKey });
    QList<SwimRow> rows;
    while (stmt.step()) {
        // Any nonzero Scratch, including the stored -1, reads as true.
        rows.append({ stmt.intValue(0), stmt.intValue(1), stmt.intValue(2), stmt.textValue(3),
            stmt.intValue(4), float(stmt.doubleValue(5)), stmt.intValue(6) != 0 });
    }
    return rows;
}

QList<EntryRow> eventEntries(Database &db, int eventKey)
{
    // The stored true (-1) sorts below false: DESC puts the unscratched swims first.
    Statement &stmt = db.prepare(
        QStringLiteral("SELECT Results.ResultKey, Swimmer.Frname, Swimmer.Lname, Teams.TeamCode, "
                       "Events.strokeKey, Entry.SeedTime, Results.Scratch "
                       "FROM ((Swimmer INNER JOIN Entry ON Swimmer.SwimmerKey = Entry.SwimmerKey) "
                       "INNER JOIN Results ON Entry.Entrykey = Results.Entrykey) "
                       "INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey "
                       "INNER JOIN Events ON Events.EventKey = Entry.EventKey "
                       "WHERE Entry.SeedTime > 0 AND Entry.EventKey = ? "
                       "AND (Results.raceType = 1 OR Results.raceType = 2) "
                       "ORDER BY Results.Scratch DESC, Entry.SeedTime, Results.ResultKey"));
    stmt.bindAll({ eventKey });
    QList<EntryRow> rows;
    while (stmt.step()) {
        rows.append({ stmt.intValue(0), stmt.textValue(1), stmt.textValue(2), stmt.textValue(3),
            stmt.intValue(4), float(stmt.doubleValue(5)), stmt.intValue(6) != 0 });
    }
    return rows;
}

QString seedText(float seedTime, int strokeKey)
{
    // The stroke key tells DTimes whether to show a time or diving points.
    DTimes time;
    time.setStrokeKey(strokeKey);
    time.setSingle(seedTime);
    return time.getFormatted();
}

void setScratch(Database &db, int resultKey, bool scratch)
{
    // One row per call, with no transaction of its own.
    db.exec(QStringLiteral("UPDATE Results SET Scratch = ? WHERE ResultKey = ?"),
        { scratch, resultKey });
}

void setScratchAll(Database &db, const QList<int> &resultKeys, bool scratch)
{
    // An empty list returns before any transaction is opened.
    if (resultKeys.isEmpty())
        return;
    // Every update runs inside this one transaction.
    Transaction transaction(db);
    for (int key : resultKeys)
        setScratch(db, key, scratch);
    transaction.commit();
}

} // namespace Scratching
