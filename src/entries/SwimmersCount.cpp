// The swims-per-club report of Swimmers.
#include "entries/Swimmers.h"

#include "foundation/VbText.h"
#include "platform/db/Database.h"
#include "print/clsPrinters.h"

#include <QSet>

#include <cmath>

namespace {

// The counted swims, one row each (club code, swimmer key, event key), by club and swimmer.
// Events are tested for a session link with EXISTS, so a swim counts once however many
// sessions (or links) its event has; a final counts once however many seeding rows it has.
// Codes that differ in case only are kept apart (the walk compares codes exactly).
QString countSql(bool firstSwims, bool bySession)
{
    QString sql = QStringLiteral("SELECT Teams.TeamCode, Entry.SwimmerKey, Events.EventKey "
                                 "FROM Teams INNER JOIN Swimmer ON Teams.TeamKey = Swimmer.TeamKey "
                                 "INNER JOIN Entry ON Entry.SwimmerKey = Swimmer.SwimmerKey "
                                 "INNER JOIN Events ON Entry.EventKey = Events.EventKey "
                                 "INNER JOIN Results ON Results.Entrykey = Entry.Entrykey "
                                 "WHERE Results.Scratch = 0 AND Events.strokeKey <= 5 ");
    if (firstSwims) {
        sql += QStringLiteral("AND (Results.raceType = 1 OR Results.raceType = 2) ");
    } else {
        sql += QStringLiteral("AND Results.raceType = 3 AND EXISTS (SELECT 1 FROM Seeding "
                              "WHERE Seeding.ResultKey = Results.ResultKey AND Seeding.Heat > 0) ");
    }
    sql += bySession ? QStringLiteral("AND EXISTS (SELECT 1 FROM EvSessions WHERE "
                                      "EvSessions.EventKey = Events.EventKey AND "
                                      "EvSessions.SessionKey = ?) ")
                     : QStringLiteral("AND EXISTS (SELECT 1 FROM EvSessions WHERE "
                                      "EvSessions.EventKey = Events.EventKey) ");
    sql += QStringLiteral(
        "ORDER BY Teams.TeamCode, Teams.TeamCode COLLATE BINARY, Entry.SwimmerKey");
    return sql;
}

// The walk: a new tally at each change of club code, a swimmer at each change of swimmer
// key within the club, a swim at every row.
class TallyWalk
{
public:
    void row(const QString &club, qint64 swimmerKey)
    {
        if (m_tallies.isEmpty() || club != m_club) {
            m_tallies.append(clubswims());
            m_tallies.last().init(club);
            m_club = club;
            m_swimmer = 0;
        }
        if (swimmerKey != m_swimmer) {
            m_tallies.last().incSwimmer();
            m_swimmer = swimmerKey;
        }
        m_tallies.last().incEvent();
    }
    QList<clubswims> result() const { return m_tallies; }

private:
    QList<clubswims> m_tallies;
    QString m_club;
    qint64 m_swimmer = 0;
};

} // namespace

QList<clubswims> Swimmers::sessionTallies(int sessionKey, bool firstSwims)
{
    Statement &rows = db().prepare(countSql(firstSwims, true));
    rows.bind(1, sessionKey);
    TallyWalk walk;
    while (rows.step())
        walk.row(rows.textValue(0), rows.int64Value(1));
    return walk.result();
}

QList<clubswims> Swimmers::listTallies(const QList<double> &eventList, bool firstSwims)
{
    // A listed number names an event only when it is a whole number in the range of keys; the
    // list is matched here, so none of its values goes into the SQL.
    QSet<qint64> keys;
    for (double value : eventList) {
        if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 9.0e15)
            keys.insert(qint64(value));
    }
    Statement &rows = db().prepare(countSql(firstSwims, false));
    TallyWalk walk;
    while (rows.step()) {
        if (keys.contains(rows.int64Value(2)))
            walk.row(rows.textValue(0), rows.int64Value(1));
    }
    return walk.result();
}

void Swimmers::printTallies(
    const QString &sessionName, const QList<clubswims> &tallies, clsPrinters &printer)
{
    printer.setSubHeadFont();
    printer.Centerit(QStringLiteral("Total Swimmers and swims"));
    printer.setPageFont();
    printer.Centerit(sessionName);
    printer.newLine();
    qint64 swimmers = 0;
    qint64 swims = 0;
    for (const clubswims &tally : tallies) {
        printer.lPrint(tally.getClub());
        printer.Tabbit(10);
        printer.lPrint(Str(tally.getSwimCount()));
        printer.Tabbit(20);
        printer.lPrintcr(Str(tally.getEventCount()));
        swimmers += tally.getSwimCount();
        swims += tally.getEventCount();
    }
    printer.lPrintcr(QStringLiteral("Total swimmers: ") + Str(swimmers));
    printer.lPrintcr(QStringLiteral("Total swims: ") + Str(swims));
    printer.endDoc();
}

void Swimmers::countSwimmers(
    const QString &sessionName, int sessionKey, clsPrinters &printer, bool firstSwims)
{
    printTallies(sessionName, sessionTallies(sessionKey, firstSwims), printer);
}

void Swimmers::countSwimmersFromList(const QString &sessionName, const QList<double> &eventList,
    clsPrinters &printer, bool firstSwims)
{
    printTallies(sessionName, listTallies(eventList, firstSwims), printer);
}
