/*
 * Prints where each swimmer of a session swims, as reminder labels and as lane maps, both built on
 * the shared SessionSwims join. Labels come from one query ordered by club and swimmer: a
 * swimmer's lines gather in a buffer that is printed whenever the club or swimmer changes. Both
 * lane map entry points go through printLanes, which takes rows from laneMapRows and groups
 * consecutive rows of one event and heat. Each group prints as lines of names placed at lane
 * columns, with event titles looked up through one Events cursor.
 */
#include "printouts/Reminders.h"

#include "foundation/SetupData.h"
#include "foundation/VbText.h"
#include "meet/Events.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/text/Characters.h"
#include "print/Labels.h"
#include "print/clsPrinters.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace {

// A shared FROM and WHERE tail with one placeholder for the session key. Callers append more AND
// clauses and an ORDER BY, so it has to end with a blank.
const char *const SessionSwims = "FROM EvSessions "
                                 "JOIN Events ON Events.EventKey = EvSessions.EventKey "
                                 "JOIN Entry ON Entry.EventKey = Events.EventKey "
                                 "JOIN Swimmer ON Swimmer.SwimmerKey = Entry.SwimmerKey "
                                 "JOIN Teams ON Teams.TeamKey = Swimmer.TeamKey "
                                 "JOIN Results ON Results.Entrykey = Entry.Entrykey "
                                 "JOIN Seeding ON Seeding.ResultKey = Results.ResultKey "
                                 "WHERE EvSessions.SessionKey = ? AND Results.raceType IN (1, 2) "
                                 "AND Results.Scratch = 0 ";

// One seeded swim of the lane map query, in the query's column order so a braced list can fill it.
struct Swim
{
    QString code;
    QString first;
    QString last;
    int eventKey = 0;
    int heat = 0;
    int lane = 0;
};

// A null teamCode reads the whole session. Rows come sorted by event, heat and lane, so printLanes
// can take each heat as one consecutive run. Without a team, the last name (descending) and then
// the result key order two swims that share a lane.
QList<Swim> laneMapRows(Database &db, int sessionKey, const QString *teamCode)
{
    QString sql = QStringLiteral("SELECT Teams.TeamCode, Swimmer.Frname, Swimmer.Lname, "
                                 "Entry.EventKey, Seeding.Heat, Seeding.Lane ")
        + QString::fromLatin1(SessionSwims)
        + QStringLiteral("AND NOT (Seeding.Heat = 0 AND Seeding.Lane = 0) ");
    // The session key is bound first and the team code second, in the order of their placeholders.
    QVariantList values { sessionKey };
    if (teamCode) {
        sql += QStringLiteral("AND Teams.TeamCode = ? "
                              "ORDER BY Entry.EventKey, Seeding.Heat, Seeding.Lane, "
                              "Results.ResultKey");
        values << *teamCode;
    } else {
        sql += QStringLiteral("ORDER BY Entry.EventKey, Seeding.Heat, Seeding.Lane, "
                              "Swimmer.Lname DESC, Results.ResultKey");
    }
    QList<Swim> out;
    Recordset rs = Recordset::openQuery(db, sql, values);
    for (; !rs.eof(); rs.moveNext()) {
        out.append({ rs.getText(QStringLiteral("TeamCode")), rs.getText(QStringLiteral("Frname")),
            rs.getText(QStringLiteral("Lname")), rs.getInt(QStringLiteral("EventKey")),
            rs.getInt(QStringLiteral("Heat")), rs.getInt(QStringLiteral("Lane")) });
    }
    return out;
}

// A name cut, a whole character at a time, to fit its lane's column and leave a gap before
// the next lane's: long names side by side would otherwise run into one.
QString fittedToLane(const clsPrinters &printer, const QString &text)
{
    // The gap between lane 1's and lane 2's columns, less LaneGap, converted to 1440 units an
    // inch: (1.1 - 0.2 - 0.1) x 1440 = 1152. Every lane is the same width, so one lane pair stands
    // for all.
    const int room
        = int((Reminders::laneColumn(2) - Reminders::laneColumn(1) - Reminders::LaneGap) * 1440.0);
    qsizetype units = text.size();
    // Drops trailing characters until the rest fits. If not even one character fits, the result is
    // empty.
    while (units > 0 && printer.textWidth(Characters::left(text, units)) > room)
        --units;
    return Characters::left(text, units);
}

// The event as a swim line and a lane map head name it: its number, a blank, its heading.
QString titleOf(Events &events, int eventKey)
{
    events.setEventKey(eventKey);
    // An event that cannot be found gives an empty title rather than a stale one from the cursor's
    // last event.
    if (events.eof() || events.cursor().noMatch())
        return {};
    return events.numberText() + QLatin1Char(' ') + events.getEventString(0);
}

void printLanes(Database &db, clsPrinters &printer, int sessionKey, const QString &sessionName,
    const QString *teamCode)
{
    const QList<Swim> rows = laneMapRows(db, sessionKey, teamCode);
    Events events;
    events.setDB(db);
    events.openTable();
    // The lane count from setup only sets how many numbered columns the event heading shows. A
    // swim's column comes from its own lane.
    const int lanes = SetupData().getLanes();

    printer.setHeaderFont();
    printer.Centerit(QStringLiteral("Lane map for ") + sessionName);
    if (teamCode) {
        printer.setSubHeadFont();
        printer.Centerit(*teamCode);
    }
    printer.HLine();

    // Starts at 0, so the first row always prints an event heading. After that, a heading prints
    // whenever the event key changes.
    int currentEvent = 0;
    qsizetype at = 0;
    while (at < rows.size()) {
        const Swim &head = rows.at(at);
        if (head.eventKey != currentEvent) {
            currentEvent = head.eventKey;
            printer.setPageFont();
            printer.setBold();
            printer.Centerit(titleOf(events, currentEvent));
            printer.setPlain();
            printer.HLine();
            for (int lane = 1; lane <= lanes; ++lane) {
                printer.setXinch(float(Reminders::laneColumn(lane)));
                printer.lPrint(Str(lane));
            }
            printer.lPrintcr(QString());
            printer.HLine();
        }
        // Because rows are sorted, the run from at to end holds exactly one event's heat.
        qsizetype end = at;
        while (end < rows.size() && rows.at(end).eventKey == head.eventKey
            && rows.at(end).heat == head.heat)
            ++end;
        // The passes print first names, then last names, then team codes. A team's map leaves out
        // the codes, which would all be the same.
        const int passes = teamCode ? 2 : 3;
        for (int pass = 0; pass < passes; ++pass) {
            for (qsizetype i = at; i < end; ++i) {
                const Swim &swim = rows.at(i);
                printer.setXinch(float(Reminders::laneColumn(swim.lane)));
                const QString text = pass == 0 ? swim.first : pass == 1 ? swim.last : swim.code;
                printer.lPrint(fittedToLane(printer, text));
            }
            // The heat number goes at the left margin on the heat's last line, left of lane 1's
            // column at 0.2 inch.
            if (pass == passes - 1) {
                printer.setXinch(0);
                printer.lPrint(Str(head.heat));
            }
            printer.lPrintcr(QString());
        }
        printer.HLine();
        at = end;
    }
    printer.endDoc();
}

} // namespace

namespace Reminders {

// For example, lane 1 starts at 0.2 inch and lane 8 at 0.2 + 0.9 x 7 = 6.5 inches.
double laneColumn(int lane)
{
    return 0.2 + 0.9 * (lane - 1);
}

void printReminderLabels(Database &db, Labels &labels, int sessionKey)
{
    // Only events whose stroke key is at most 5. Sorting by club and then swimmer key keeps each
    // swimmer's swims together, in event order.
    Recordset rs = Recordset::openQuery(db,
        QStringLiteral("SELECT Teams.TeamCode, Swimmer.Frname, Swimmer.Lname, Entry.EventKey, "
                       "Swimmer.SwimmerKey, Seeding.Heat, Seeding.Lane ")
            + QString::fromLatin1(SessionSwims)
            + QStringLiteral("AND Events.strokeKey <= 5 "
                             "ORDER BY Teams.TeamCode, Swimmer.SwimmerKey, Swimmer.Lname, "
                             "Entry.EventKey, Results.ResultKey"),
        { sessionKey });
    Events events;
    events.setDB(db);
    events.openTable();
    QHash<int, QString> titles; // once per event, not per swim

    QString currentCode;
    int currentSwimmer = 0;
    QStringList label;
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = rs.getText(QStringLiteral("TeamCode"));
        const int swimmer = rs.getInt(QStringLiteral("SwimmerKey"));
        const QString swimmerLine = rs.getText(QStringLiteral("Frname")) + QLatin1Char(' ')
            + rs.getText(QStringLiteral("Lname")) + QStringLiteral("  --  ") + code;
        // A new club first prints the previous swimmer's pending label, then the club's four-line
        // separator, then starts the new swimmer's label.
        if (code != currentCode) {
            currentCode = code;
            if (!label.isEmpty())
                labels.printLabel(label);
            labels.printLabel(QStringList { code, code, code, code });
            label = QStringList { swimmerLine };
            currentSwimmer = swimmer;
        }
        // A new swimmer within the same club prints the finished label and starts a fresh one.
        if (swimmer != currentSwimmer && !label.isEmpty()) {
            labels.printLabel(label);
            label = QStringList { swimmerLine };
            currentSwimmer = swimmer;
        }
        const int eventKey = rs.getInt(QStringLiteral("EventKey"));
        // Each event's title is looked up once and then reused from the hash.
        auto title = titles.find(eventKey);
        if (title == titles.end())
            title = titles.insert(eventKey, titleOf(events, eventKey));
        label << *title + QStringLiteral(" -- H") + Str(rs.getInt(QStringLiteral("Heat")))
                + QStringLiteral("  L") + Str(rs.getInt(QStringLiteral("Lane")));
    }
    // The loop only prints a label when the next one starts, so the last swimmer's label is
    // printed here.
    labels.printLabel(label);
    labels.endDoc();
}

void printLaneMap(Database &db, clsPrinters &printer, int sessionKey, const QString &sessionName)
{
    // A null team code means all clubs, printed in three passes.
    printLanes(db, printer, sessionKey, sessionName, nullptr);
}

void printLaneMapByTeam(Database &db, clsPrinters &printer, int sessionKey,
    const QString &sessionName, const QString &teamCode)
{
    printLanes(db, printer, sessionKey, sessionName, &teamCode);
}

} // namespace Reminders
