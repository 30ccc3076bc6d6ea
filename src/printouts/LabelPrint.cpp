/*
 * Prints award labels for timed-final heats and name or address labels for clubs, all through one
 * Labels object that the class owns. setDB must run before any print call, because it stores the
 * database that every query uses and replaces the Labels object, so each command starts a new
 * label job. printTeams walks the team table, building one label per row, and ends the job once
 * the last row is printed. printLabelsAllHeats asks for the highest heat and then calls
 * printLabelsByHeat for each heat with continuing set, so only it ends the job. m_label holds
 * whichever label was built last.
 */
#include "printouts/LabelPrint.h"

#include "entries/team.h"
#include "foundation/DTimes.h"
#include "foundation/Dates.h"
#include "meet/Events.h"
#include "meet/Meet.h"
#include "meet/RelayNames.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "print/Labels.h"

namespace {

// The finished timed-final swims of an event: not scratched, not disqualified, a real time.
const char *const AwardColumns = "SELECT Swimmer.Frname, Swimmer.Lname, Teams.TeamCode, "
                                 "Seeding.Heat, Results.Result, Results.ResultKey ";
// Both queries share these clauses: the MAX(Heat) query in printLabelsAllHeats, and the label
// query, which appends a heat filter and an ORDER BY.
const char *const AwardRows = "FROM Entry "
                              "JOIN Swimmer ON Swimmer.SwimmerKey = Entry.SwimmerKey "
                              "JOIN Results ON Results.Entrykey = Entry.Entrykey "
                              "JOIN Seeding ON Seeding.ResultKey = Results.ResultKey "
                              "JOIN Teams ON Teams.TeamKey = Swimmer.TeamKey "
                              "WHERE Entry.EventKey = ? AND Results.raceType = 1 "
                              "AND Results.Scratch = 0 AND Results.DQ = 0 "
                              "AND Results.Result < 10000";

QString plain(int n)
{
    return QString::number(n);
}

} // namespace

LabelPrint::LabelPrint() = default;
LabelPrint::~LabelPrint() = default;

void LabelPrint::setDB(Database &db)
{
    m_db = &db;
    // The Meet is made only on the first call; later calls keep it and point it at the new
    // database.
    if (!m_meet)
        m_meet = std::make_unique<Meet>();
    m_meet->setDB(db);
    // The old Labels object is destroyed before the new one is made, so at most one exists at a
    // time.
    m_labels.reset();
    m_labels = std::make_unique<Labels>();
}

QString LabelPrint::meetLine()
{
    return m_meet->Meetname() + QLatin1Char(' ') + Dates::shortDate(m_meet->getDate());
}

void LabelPrint::printTeamNames()
{
    printTeams(false);
}

void LabelPrint::printTeamAddresses()
{
    printTeams(true);
}

void LabelPrint::printTeams(bool addresses)
{
    if (!m_team)
        m_team = std::make_unique<team>();
    // The team is bound to the current database on every call, and openTable reopens it from its
    // first row.
    m_team->setDB(*m_db);
    m_team->openTable();
    for (; !m_team->tmEOF(); m_team->moveNext()) {
        m_label.clear();
        if (addresses) {
            // The third line joins the two street fields with a space, and the fourth reads like
            // "Town, ST 12345".
            m_label << m_team->Teamname() << m_team->contact()
                    << m_team->add1() + QLatin1Char(' ') + m_team->Add2()
                    << m_team->mailTown() + QStringLiteral(", ") + m_team->mailState()
                    + QLatin1Char(' ') + m_team->ZipCode();
        } else {
            m_label << m_team->teamcode() << m_team->Teamname();
        }
        m_labels->printLabel(m_label);
    }
    m_labels->endDoc();
}

void LabelPrint::printLabelsAllHeats(int eventKey)
{
    // MAX over no rows gives null, so an event with no finished swim prints nothing and never
    // calls endDoc.
    const QVariant highest = m_db->scalar(
        QStringLiteral("SELECT MAX(Seeding.Heat) ") + QString::fromLatin1(AwardRows), { eventKey });
    if (highest.isNull())
        return;
    const int last = highest.toInt();
    // Heats are visited from 1 up, so rows seeded in heat 0 never get a label; a heat number with
    // no rows prints nothing.
    for (int heat = 1; heat <= last; ++heat)
        printLabelsByHeat(eventKey, heat, true);
    m_labels->endDoc();
}

void LabelPrint::printLabelsByHeat(int eventKey, int heat, bool continuing)
{
    Events events;
    events.setDB(*m_db);
    events.openTable();
    events.setEventKey(eventKey);
    // When the event key is not found, the heading and number stay empty, and the event counts as
    // neither diving nor relay.
    const bool found = !events.eof() && !events.cursor().noMatch();
    const QString heading = found ? events.getEventString(0) : QString();
    const QString number = found ? events.numberText() : QString();
    const bool diving = found && events.isDiving();
    const bool relay = found && events.isRelay(eventKey);
    RelayNames relayNames;
    relayNames.setDB(*m_db);

    // Diving results are points: the highest score wins.
    const QString order = diving
        ? QStringLiteral(" ORDER BY Results.Result DESC, Results.ResultKey")
        : QStringLiteral(" ORDER BY Results.Result, Results.ResultKey");
    Recordset rows = Recordset::openQuery(*m_db,
        QString::fromLatin1(AwardColumns) + QString::fromLatin1(AwardRows)
            + QStringLiteral(" AND Seeding.Heat = ?") + order,
        { eventKey, heat });

    DTimes time;
    time.setStrokeKey(diving ? 8 : 0);
    const QString eventLine = QStringLiteral("Event") + number + QStringLiteral(": ") + heading;
    const QString meet = meetLine();

    int count = 1;
    int lastPlace = 1;
    float previous = 0;
    for (; !rows.eof(); rows.moveNext()) {
        const float result = rows.getSingle(QStringLiteral("Result"));
        time.setSingle(result);
        const QString name = rows.getText(QStringLiteral("Frname")) + QLatin1Char(' ')
            + rows.getText(QStringLiteral("Lname"));
        if (!relay) {
            // A tie takes the place of the first swim in it: results 30.1, 30.1, 31.0 give places
            // 1, 1, 3, because count keeps rising through the tie.
            int place = count;
            if (result == previous && count > 1)
                place = lastPlace;
            lastPlace = place;
            previous = result;
            ++count;
            m_label = QStringList { plain(place) + QStringLiteral("  ") + name
                    + QStringLiteral("  ") + time.getFormatted(),
                rows.getText(QStringLiteral("TeamCode")) + QStringLiteral(" -- Heat ")
                    + plain(rows.getInt(QStringLiteral("Heat"))),
                eventLine, meet };
            m_labels->printLabel(m_label);
            continue;
        }
        // A relay: one label a leg, the leg's swimmer on the fourth line when recorded.
        const QStringList legs = relayNames.getRelayNames(rows.getInt(QStringLiteral("ResultKey")));
        // Relays are placed by count alone, so equal relay times do not share a place.
        const QString first = plain(count) + QStringLiteral("  ") + name + QStringLiteral("  ")
            + time.getFormatted() + QLatin1Char(' ');
        // Every relay gets exactly four labels. The fourth line appears only for legs that have a
        // recorded name, and names after the fourth are ignored.
        for (int leg = 0; leg < 4; ++leg) {
            m_label = QStringList { first, eventLine, meet };
            if (leg < legs.size())
                m_label << legs.at(leg);
            m_labels->printLabel(m_label);
        }
        ++count;
    }
    // Ending the job is skipped when continuing, so printLabelsAllHeats can print every heat into
    // one job and end it once.
    if (!continuing)
        m_labels->endDoc();
}
