/*
 * Finds swimmers whose counted first swims exceed a limit, and reports them. find runs one query
 * that joins swimmer, club, entry, event and result rows, optionally narrowed to events linked to
 * one session. It walks the rows in runs of one swimmer key and fills one OvSwimr per run;
 * findInSession and findInMeet only choose the narrowing. listLine and print format a found list,
 * the first as one tab-separated line per swimmer, the second as a whole print job.
 */
#include "reports/OverEntries.h"

#include "foundation/SwimmerAge.h"
#include "foundation/VbText.h"
#include "meet/Events.h"
#include "platform/db/Database.h"
#include "print/clsPrinters.h"

namespace OverEntries {

namespace {

QList<OvSwimr> find(Database &db, bool bySession, int sessionKey, int limit)
{
    QString sql = QStringLiteral(
        "SELECT Swimmer.SwimmerKey, Swimmer.Frname, Swimmer.Lname, Swimmer.AgeClass, "
        "Teams.TeamCode, Entry.EventKey, Events.strokeKey, Events.EventNumber "
        "FROM Swimmer INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey "
        "INNER JOIN Entry ON Swimmer.SwimmerKey = Entry.SwimmerKey "
        "INNER JOIN Events ON Entry.EventKey = Events.EventKey "
        "INNER JOIN Results ON Entry.Entrykey = Results.Entrykey "
        "WHERE Results.Scratch = 0 AND (Results.raceType = 1 OR Results.raceType = 2) ");
    // The session filter is an EXISTS test, so an event linked to the session through several
    // EvSessions rows still gives each entry one row.
    if (bySession) {
        sql += QStringLiteral("AND EXISTS (SELECT 1 FROM EvSessions WHERE EvSessions.EventKey "
                              "= Events.EventKey AND EvSessions.SessionKey = ?) ");
    }
    // SwimmerKey in the ordering keeps all rows of one swimmer together even when two swimmers
    // share club, last and first name, which the run detection below relies on.
    sql += QStringLiteral("ORDER BY Teams.TeamName, Swimmer.Lname, Swimmer.Frname, "
                          "Swimmer.SwimmerKey, Entry.EventKey");
    ::Statement &rows = db.prepare(sql);
    if (bySession)
        rows.bind(1, sessionKey);

    QList<OvSwimr> found;
    bool inGroup = false;
    qint64 groupKey = 0;
    OvSwimr swimmer;
    QList<int> events;
    QStringList numbers;
    // Keeps the finished run only when it holds strictly more counted events than the limit: with
    // limit 3, a swimmer with 4 events is listed and one with 3 is not. The inGroup test stops the
    // call made before the first row from adding an empty swimmer.
    auto endGroup = [&] {
        if (inGroup && events.size() > limit) {
            swimmer.setEvents(events);
            swimmer.setNumbers(numbers);
            found.append(swimmer);
        }
    };
    while (rows.step()) {
        const qint64 key = rows.int64Value(0);
        // A new swimmer key closes the previous run before init overwrites the shared swimmer,
        // events and numbers.
        if (!inGroup || key != groupKey) {
            endGroup();
            inGroup = true;
            groupKey = key;
            swimmer.init(rows.textValue(2) + QStringLiteral(", ") + rows.textValue(1),
                rows.textValue(4), rows.intValue(3));
            events.clear();
            numbers.clear();
        }
        const int stroke = rows.intValue(6);
        // Relay rows (strokes 6 and 7) still open a run for their swimmer but add no event, so a
        // swimmer with only relays ends with a count of 0.
        if (stroke != 6 && stroke != 7) {
            events.append(rows.intValue(5));
            numbers.append(rows.textValue(7));
        }
    }
    // The last run has no following key change, so it is closed here.
    endGroup();
    return found;
}

} // namespace

QList<OvSwimr> findInSession(Database &db, int sessionKey, int limit)
{
    return find(db, true, sessionKey, limit);
}

QList<OvSwimr> findInMeet(Database &db, int limit)
{
    return find(db, false, 0, limit);
}

QString listLine(const OvSwimr &swimmer)
{
    return swimmer.getName() + QLatin1Char('\t') + swimmer.getClub() + QLatin1Char('\t')
        + Str(swimmer.count());
}

void print(clsPrinters &p, const QList<OvSwimr> &swimmers)
{
    p.setHeaderFont();
    p.Centerit(QStringLiteral("Overentered Swimmers"));
    p.setPageFont();
    p.newLine();
    for (const OvSwimr &s : swimmers) {
        p.lPrint(s.getName() + SwimmerAge::str(s.getAge()));
        p.Tabbit(25);
        p.lPrint(s.getClub());
        p.Tabbit(32);
        p.lPrint(Str(s.count()));
        p.Tabbit(35);
        QString numbers = QStringLiteral("[");
        // Each number goes through Events::numberText followed by a space, so the list ends with a
        // space before the closing bracket.
        for (const QString &number : s.getNumbers())
            numbers += Events::numberText(number) + QLatin1Char(' ');
        p.lPrintcr(numbers + QLatin1Char(']'));
    }
    p.endDoc();
}

} // namespace OverEntries
