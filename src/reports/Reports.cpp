/*
 * Builds the meet manager counts and the relay-leg list from the meet database, and prints each as
 * one job on the printer wrapper. setDB must come first: db() throws without a database, and the
 * print methods dereference the stored printer. managerRows walks the club table and runs one
 * query per club, relayLegs runs one query over every relay leg, and the print methods lay these
 * lists out on fixed tabs.
 */
#include "reports/Reports.h"

#include "entries/team.h"
#include "foundation/Dates.h"
#include "foundation/VbText.h"
#include "foundation/stroke.h"
#include "platform/db/Database.h"
#include "print/clsPrinters.h"

namespace {

// The first swims of one club's swimmers (the club matched by code, case ignored), one row
// per swim, by swimmer.
const char *const ClubSwimsSql
    = "SELECT Swimmer.SwimmerKey, Results.Scratch, Results.Result, Events.SlowCut, "
      "Events.strokeKey "
      "FROM Teams INNER JOIN Swimmer ON Teams.TeamKey = Swimmer.TeamKey "
      "INNER JOIN Entry ON Swimmer.SwimmerKey = Entry.SwimmerKey "
      "INNER JOIN Events ON Entry.EventKey = Events.EventKey "
      "INNER JOIN Results ON Entry.Entrykey = Results.Entrykey "
      "WHERE Teams.TeamCode = ? AND (Results.raceType = 1 OR Results.raceType = 2) "
      "ORDER BY Swimmer.SwimmerKey, Results.ResultKey";

const char *const RelayLegsSql
    = "SELECT Teams.TeamCode, Events.EventNumber, Events.Distance, Strokes.strokeName, "
      "RelayNames.swimmerKey, Swimmer.Frname, Swimmer.Lname "
      "FROM RelayNames INNER JOIN Results ON RelayNames.ResultKey = Results.ResultKey "
      "INNER JOIN Entry ON Entry.Entrykey = Results.Entrykey "
      "INNER JOIN Events ON Entry.EventKey = Events.EventKey "
      "INNER JOIN Strokes ON Strokes.strokeKey = Events.strokeKey "
      "INNER JOIN Swimmer ON RelayNames.swimmerKey = Swimmer.SwimmerKey "
      "INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey "
      "WHERE Events.strokeKey = 6 OR Events.strokeKey = 7 "
      "ORDER BY Teams.TeamCode, Teams.TeamCode COLLATE BINARY, Swimmer.Lname, Events.EventNumber, "
      "RelayNames.swimmerKey, "
      "Results.ResultKey";

// Prints the six counts on tabs 8 to 58; the caller prints the club code first, or nothing for the
// totals line.
void countsLine(clsPrinters &printer, const Reports::ClubCounts &c)
{
    printer.Tabbit(8);
    printer.lPrint(Str(c.swimmers));
    printer.Tabbit(18);
    printer.lPrint(Str(c.allSwims));
    printer.Tabbit(28);
    printer.lPrint(Str(c.unscratchedSwims));
    printer.Tabbit(38);
    printer.lPrint(Str(c.overCut));
    printer.Tabbit(48);
    printer.lPrint(Str(c.relays));
    printer.Tabbit(58);
    printer.lPrintcr(Str(c.unscratchedRelays));
}

} // namespace

// The Meet member gets the same database, so meet name and date come from the database the counts
// are read from.
void Reports::setDB(Database &db, clsPrinters &printer)
{
    m_db = &db;
    m_printer = &printer;
    m_meet.setDB(db);
}

// Every query in this class goes through here, so a report started before setDB fails with a
// DbError instead of using a null pointer.
Database &Reports::db() const
{
    if (!m_db)
        throw DbError(DbError::NoDatabase, QStringLiteral("The reports have no meet database."));
    return *m_db;
}

QString Reports::meetLocation()
{
    return db().scalar(QStringLiteral("SELECT MeetLocation FROM Meet")).toString();
}

QList<Reports::ClubCounts> Reports::managerRows()
{
    QList<ClubCounts> rows;
    team clubs;
    clubs.setDB(db());
    clubs.openTable();
    const stroke strokes;
    for (; !clubs.tmEOF(); clubs.moveNext()) {
        ClubCounts c;
        c.club = clubs.teamcode();
        // previous tracks the last swimmer counted; the query orders rows by SwimmerKey, so each
        // swimmer's rows are adjacent and the swimmer is counted once.
        qint64 previous = 0;
        // The statement is prepared anew for each club and bound to that club's code.
        Statement &swims = db().prepare(QString::fromLatin1(ClubSwimsSql));
        swims.bind(1, c.club);
        while (swims.step()) {
            // Relays are the relay strokes; every other entry, a dive too, is an individual
            // one, as the fee table and the surcharge bill it.
            if (strokes.isRelay(swims.intValue(4))) {
                ++c.relays;
                if (swims.intValue(1) == 0)
                    ++c.unscratchedRelays;
                // Relay rows skip the swimmer test, so a swimmer counts under Swmrs only through
                // an individual swim.
                continue;
            }
            // allSwims includes scratched swims; unscratchedSwims counts only rows whose Scratch
            // is 0.
            ++c.allSwims;
            const qint64 swimmer = swims.int64Value(0);
            if (swimmer != previous) {
                ++c.swimmers;
                previous = swimmer;
            }
            if (swims.intValue(1) == 0)
                ++c.unscratchedSwims;
            // An empty cut or result counts nothing; a code of 10000 or more is over any cut.
            if (!swims.isNull(2) && !swims.isNull(3)) {
                const double cut = swims.doubleValue(3);
                // A cut of 0 or less counts as no cut. Example: cut 65.0 and result 66.2 add one
                // to overCut; result 65.0 does not.
                if (cut > 0 && swims.doubleValue(2) > cut)
                    ++c.overCut;
            }
        }
        rows.append(c);
    }
    return rows;
}

void Reports::printMeetManagerReport()
{
    const QList<ClubCounts> rows = managerRows();
    clsPrinters &p = *m_printer;
    p.setHeaderFont();
    p.Centerit(QStringLiteral("Meet Managers Report"));
    p.Centerit(m_meet.Meetname());
    p.setSubHeadFont();
    p.Centerit(Dates::shortDate(m_meet.meetDate()));
    p.Centerit(meetLocation());
    p.newLine();
    p.setPageFont();
    p.Tabbit(8);
    p.lPrint(QStringLiteral("Swmrs"));
    p.Tabbit(18);
    p.lPrint(QStringLiteral("All Swims"));
    p.Tabbit(26);
    p.lPrint(QStringLiteral("UnscrSwims"));
    p.Tabbit(38);
    p.lPrint(QStringLiteral("Over cut"));
    p.Tabbit(48);
    p.lPrint(QStringLiteral("Relays"));
    p.Tabbit(58);
    p.lPrintcr(QStringLiteral("Unscr Relays"));
    // The totals start at zero and add each club's six counts as its line prints, so they always
    // match the printed rows.
    ClubCounts total;
    for (const ClubCounts &c : rows) {
        p.lPrint(c.club);
        countsLine(p, c);
        total.swimmers += c.swimmers;
        total.allSwims += c.allSwims;
        total.unscratchedSwims += c.unscratchedSwims;
        total.overCut += c.overCut;
        total.relays += c.relays;
        total.unscratchedRelays += c.unscratchedRelays;
    }
    // The empty line separates the clubs from the unlabelled totals line.
    p.lPrintcr(QString());
    countsLine(p, total);
    p.endDoc();
}

QList<Reports::RelayLeg> Reports::relayLegs()
{
    QList<RelayLeg> legs;
    Statement &rows = db().prepare(QString::fromLatin1(RelayLegsSql));
    while (rows.step()) {
        // The fields are taken in query column order: code, event number, distance, stroke name,
        // swimmer key, first name, last name.
        legs.append({ rows.textValue(0), rows.textValue(1), rows.intValue(2), rows.textValue(3),
            rows.int64Value(4), rows.textValue(5), rows.textValue(6) });
    }
    return legs;
}

void Reports::printRelaySwimmers()
{
    const QList<RelayLeg> legs = relayLegs();
    clsPrinters &p = *m_printer;
    p.setHeaderFont();
    p.lPrintcr(QStringLiteral("Swimmers Entered in Relays"));
    p.setPageFont();
    p.newLine();
    QString club;
    qint64 previous = 0;
    for (const RelayLeg &leg : legs) {
        // A club heading prints each time the code changes; the query orders by code first, so
        // each club gets one heading.
        if (leg.club != club) {
            p.setSubHeadFont();
            p.lPrintcr(leg.club);
            p.setPageFont();
            club = leg.club;
        }
        // An empty line marks each change of swimmer key; legs of two swimmers with one last name
        // interleave by event number, and each switch between them adds a line.
        if (leg.swimmerKey != previous) {
            p.newLine();
            previous = leg.swimmerKey;
        }
        p.lPrint(leg.lastName + QStringLiteral(", ") + leg.firstName);
        p.Tabbit(25);
        p.lPrint(leg.eventNumber);
        p.Tabbit(29);
        p.lPrint(Str(leg.distance));
        p.Tabbit(34);
        p.lPrintcr(leg.strokeName);
    }
    p.endDoc();
}
