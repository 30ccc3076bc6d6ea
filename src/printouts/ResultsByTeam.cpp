#include "printouts/ResultsByTeam.h"

#include "foundation/Dates.h"
#include "foundation/SetupData.h"
#include "foundation/SwimmerAge.h"
#include "foundation/VbText.h"
#include "foundation/racetype.h"
#include "foundation/times.h"
#include "meet/Events.h"
#include "meet/Meet.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "print/clsPrinters.h"
#include "scoring/PlacesShown.h"
#include "scoring/Scoring.h"

#include <QHash>

#include <memory>

namespace {

// The swims of one club in individual events (strokes 1 to 5), not scratched, with a Result
// below the no-time code (a final not yet swum holds 0 and is listed); a disqualified swim
// (by its flag, or by "DQ" typed as its time) is listed whatever its Result holds. A final swim
// seeded outside lanes 1 to 10 (an alternate in lanes 11 to 15, or a swimmer left at heat 0 who did
// not make the final) is no final swim: the swimmer did not swim it.
QString clubRows(const char *raceTypes)
{
    return QStringLiteral(
        "SELECT Swimmer.AgeClass, Swimmer.SwimmerKey, Swimmer.Lname, Swimmer.Sex, "
        "Swimmer.Frname, Teams.TeamCode, Entry.EventKey, Entry.SeedTime, Results.Result, "
        "Results.Place, Events.Distance, Strokes.strokeName, Events.strokeKey, "
        "Events.Minage, Events.Maxage, Results.DQ, Results.ResultKey, Results.raceType, "
        "(Results.Result < Entry.SeedTime) AS Best "
        "FROM Swimmer "
        "JOIN Teams ON Teams.TeamKey = Swimmer.TeamKey "
        "JOIN Entry ON Entry.SwimmerKey = Swimmer.SwimmerKey "
        "JOIN Results ON Results.Entrykey = Entry.Entrykey "
        "JOIN Events ON Events.EventKey = Entry.EventKey "
        "JOIN Strokes ON Strokes.strokeKey = Events.strokeKey "
        "WHERE Teams.TeamCode = ? "
        "AND (Results.Result < 10000 OR Results.DQ <> 0 OR Results.Result = 20000) "
        "AND Events.strokeKey <= 5 "
        "AND Results.Scratch = 0 AND Results.raceType IN (%1) "
        "AND (Results.raceType <> 3 OR NOT EXISTS (SELECT 1 FROM Seeding "
        "WHERE Seeding.ResultKey = Results.ResultKey "
        "AND (Seeding.Lane < 1 OR Seeding.Lane > 10))) "
        "ORDER BY Swimmer.Lname, Swimmer.Frname, Entry.EventKey, Swimmer.AgeClass, "
        "Swimmer.Sex, Swimmer.SwimmerKey, Results.ResultKey")
        .arg(QLatin1String(raceTypes));
}

struct Final
{
    float result = 0;
    int place = 0;
    QString group; // the group whose place it is, at the two and three levels
    bool dq = false;
    bool best = false;
};

QString formatted(float value, bool dq)
{
    times t;
    t.setSingle(value);
    t.setDQ(dq);
    return t.getFormatted();
}

bool isTime(float value)
{
    return value > 0 && value < 10000;
}

} // namespace

namespace ResultsByTeam {

void print(Database &db, clsPrinters &printer, const QStringList &teamCodes)
{
    Meet meet;
    meet.setDB(db);
    meet.openTable();
    const QString meetLine = meet.Meetname() + QLatin1Char(' ') + Dates::shortDate(meet.meetDate());
    Events events;
    events.setDB(db);
    events.openTable();
    QHash<int, QString> headings; // looked up once per event, not per swim
    PlacesShown shown(db);
    // The place the placing stored for the swim, or would store where none is stored.
    const auto placeOf = [&shown](const Recordset &row, float result, bool dq) {
        return shown.place(row.getInt(QStringLiteral("EventKey")),
            row.getInt(QStringLiteral("raceType")), row.getInt(QStringLiteral("ResultKey")),
            row.getInt(QStringLiteral("Place")), result, dq);
    };
    // At the two and three levels each group is placed from 1: a place is printed with the
    // name of its group, or two swimmers of one event would both read "1". The groups of an
    // event's round are worked out once, when a swim of it is first printed.
    const QString level = SetupData().getScoreLevel();
    const bool levels = level == QLatin1String("TwoLevel") || level == QLatin1String("ThreeLevel");
    std::unique_ptr<Scoring> scoring;
    QHash<QPair<int, bool>, QHash<int, QString>> groupNames;
    const auto groupOf = [&](const Recordset &row) -> QString {
        if (!levels)
            return {};
        const int eventKey = row.getInt(QStringLiteral("EventKey"));
        const bool final = row.getInt(QStringLiteral("raceType")) == racetype::Final;
        const QPair<int, bool> round(eventKey, final);
        auto it = groupNames.find(round);
        if (it == groupNames.end()) {
            if (!scoring) {
                scoring = std::make_unique<Scoring>();
                scoring->setDB(db);
            }
            const Scoring::LevelGroups groups = scoring->levelGroupsOf(eventKey, final);
            QHash<int, QString> names;
            for (std::size_t g = 0; g < groups.resultKeys.size(); ++g) {
                for (const int key : groups.resultKeys[g])
                    names.insert(key, groups.names.value(int(g)));
            }
            it = groupNames.insert(round, names);
        }
        return it->value(row.getInt(QStringLiteral("ResultKey")));
    };

    bool firstSwimmer = true;
    for (const QString &code : teamCodes) {
        // A swimmer has at most one final per event: keyed by swimmer and event.
        QHash<QPair<int, int>, Final> finals;
        Recordset finalRows = Recordset::openQuery(db, clubRows("3"), { code });
        for (; !finalRows.eof(); finalRows.moveNext()) {
            const QPair<int, int> key(finalRows.getInt(QStringLiteral("SwimmerKey")),
                finalRows.getInt(QStringLiteral("EventKey")));
            const float result = finalRows.getSingle(QStringLiteral("Result"));
            const bool dq = times::disqualified(result, finalRows.getBool(QStringLiteral("DQ")));
            const int place = placeOf(finalRows, result, dq);
            finals.insert(key,
                { result, place, place > 0 ? groupOf(finalRows) : QString(), dq,
                    finalRows.getBool(QStringLiteral("Best")) });
        }
        finalRows.close();

        // The code of the list entry: a club with no first-round row still gets its name.
        printer.setHeaderFont();
        printer.Centerit(QStringLiteral("Results for ") + code);
        printer.setSubHeadFont();
        printer.Centerit(meetLine);
        printer.setPageFont();
        printer.newLine();
        printer.Tabbit(30);
        printer.lPrint(QStringLiteral("Prelim/TF"));
        printer.Tabbit(45);
        printer.lPrint(QStringLiteral("Final"));
        printer.Tabbit(55);
        printer.lPrint(QStringLiteral("Seed"));
        printer.Tabbit(65);
        printer.lPrintcr(QStringLiteral("Place"));

        int lastSwimmer = 0;
        Recordset rows = Recordset::openQuery(db, clubRows("1, 2"), { code });
        for (; !rows.eof(); rows.moveNext()) {
            printer.setPageFont();
            const int swimmer = rows.getInt(QStringLiteral("SwimmerKey"));
            if (swimmer != lastSwimmer) {
                if (!firstSwimmer)
                    printer.newLine();
                printer.setBold();
                printer.lPrintcr(rows.getText(QStringLiteral("Frname")) + QLatin1Char(' ')
                    + rows.getText(QStringLiteral("Lname"))
                    + SwimmerAge::str(rows.getInt(QStringLiteral("AgeClass"))));
                printer.setPlain();
                lastSwimmer = swimmer;
                firstSwimmer = false;
            }
            const int eventKey = rows.getInt(QStringLiteral("EventKey"));
            auto heading = headings.find(eventKey);
            if (heading == headings.end()) {
                events.setEventKey(eventKey);
                heading = headings.insert(eventKey,
                    events.eof() || events.cursor().noMatch()
                        ? QString()
                        : events.numberText() + QStringLiteral(". ") + events.getEventString(0));
            }
            printer.lPrint(*heading);

            const float result = rows.getSingle(QStringLiteral("Result"));
            const bool dq = times::disqualified(result, rows.getBool(QStringLiteral("DQ")));
            printer.Tabbit(30);
            printer.lPrint(formatted(result, dq));
            int place = placeOf(rows, result, dq);
            QString group = place > 0 ? groupOf(rows) : QString();

            printer.Tabbit(45);
            const auto final = finals.constFind(QPair<int, int>(swimmer, eventKey));
            const bool hasFinal = final != finals.constEnd();
            if (hasFinal) {
                if (final->dq || isTime(final->result))
                    printer.lPrint(formatted(final->result, final->dq));
                place = final->place;
                group = final->group;
            }
            printer.Tabbit(55);
            printer.lPrint(QLatin1Char('(')
                + formatted(rows.getSingle(QStringLiteral("SeedTime")), false) + QLatin1Char(')'));
            // The place of the swim that counts (the final when there is one), with its group
            // where the level places in groups; a swim without one (disqualified, not swum
            // yet) shows none.
            printer.Tabbit(65);
            if (place > 0) {
                printer.lPrint(Str(place));
                if (!group.isEmpty())
                    printer.lPrint(QLatin1Char(' ') + group);
            }
            const bool finalBest = hasFinal && isTime(final->result) && !final->dq && final->best;
            if (!dq && (rows.getBool(QStringLiteral("Best")) || finalBest)) {
                // After a group's name that reaches past its column, a blank apart.
                if (printer.X() < 70 * printer.textWidth(QStringLiteral("n")))
                    printer.Tabbit(70);
                else
                    printer.lPrint(QStringLiteral(" "));
                printer.lPrint(QStringLiteral("*Best*"));
            }
            printer.newLine();
        }
        rows.close();
        printer.newPage();
    }
    printer.endDoc();
}

} // namespace ResultsByTeam
