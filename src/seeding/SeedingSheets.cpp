// Heat sheets, timer sheets and scoreboard seed files of a seeded event (class Seeding).

#include "seeding/Seeding.h"

#include "foundation/DTimes.h"
#include "foundation/SetupData.h"
#include "foundation/VbText.h"
#include "foundation/course.h"
#include "foundation/racetype.h"
#include "meet/Events.h"
#include "meet/Meet.h"
#include "platform/db/Database.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompts/Prompter.h"
#include "print/clsPrinters.h"
#include "print/printPage.h"
#include "seeding/CombinedSheets.h"
#include "seeding/ScoreboardFile.h"

#include <QHash>
#include <QTime>

#include <climits>

namespace {

// One row per unscratched swim of the bound event with race type 1 or 2, ordered by heat and then
// lane; writeScoreboard collects the rows in that order.
const char *const ScoreboardSql
    = "SELECT Swimmer.Frname, Swimmer.Lname, Teams.TeamCode, Seeding.Heat, Entry.EventKey, "
      "Seeding.Lane, Entry.SeedTime, Results.Scratch, Results.raceType "
      "FROM (((Swimmer INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey) "
      "INNER JOIN Entry ON Swimmer.SwimmerKey = Entry.SwimmerKey) "
      "INNER JOIN Results ON Entry.Entrykey = Results.Entrykey) "
      "INNER JOIN Seeding ON Results.ResultKey = Seeding.ResultKey "
      "WHERE Entry.EventKey = ? AND Results.Scratch = 0 "
      "AND (Results.raceType = 1 OR Results.raceType = 2) "
      "ORDER BY Seeding.Heat, Seeding.Lane";

// First swims with a seed time above 0 (a swimmer entered at 0 is left off; "NT" 10000 stays).
// Read once for the whole event and split by lane in memory.
const char *const TimerFirstSwimsSql
    = "SELECT Swimmer.Frname, Swimmer.Lname, Results.Scratch, Teams.TeamCode, "
      "Entry.SeedTime AS TimerTime, Results.ResultKey, Seeding.Lane, Seeding.Heat "
      "FROM (((Swimmer INNER JOIN Entry ON Swimmer.SwimmerKey = Entry.SwimmerKey) "
      "INNER JOIN Results ON Entry.Entrykey = Results.Entrykey) "
      "INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey) "
      "INNER JOIN Seeding ON Results.ResultKey = Seeding.ResultKey "
      "WHERE Results.Scratch = 0 AND Entry.SeedTime > 0 "
      "AND Entry.EventKey = ? AND (Results.raceType = 1 OR Results.raceType = 2) "
      "ORDER BY Seeding.Heat";

// Swims of a later round (race type bound), each with the same entry's unscratched first
// swim, whose result is the time shown.
const char *const TimerLaterRoundSql
    = "SELECT Swimmer.Frname, Swimmer.Lname, Teams.TeamCode, Entry.EventKey, Results.raceType, "
      "Seeding.Heat, Seeding.Lane, Results_1.raceType AS RoundRaceType, "
      "Results.Result AS TimerTime "
      "FROM ((((Swimmer INNER JOIN Entry ON Swimmer.SwimmerKey = Entry.SwimmerKey) "
      "INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey) "
      "INNER JOIN Results ON Entry.Entrykey = Results.Entrykey) "
      "INNER JOIN Results AS Results_1 ON Entry.Entrykey = Results_1.Entrykey) "
      "INNER JOIN Seeding ON Results_1.ResultKey = Seeding.ResultKey "
      "WHERE Entry.EventKey = ? AND (Results.raceType = 1 OR Results.raceType = 2) "
      "AND Results_1.raceType = ? AND Results.Scratch = 0 "
      "ORDER BY Seeding.Heat";

// Printed after each swimmer's line on a timer page, from tab 42.
const QString WriteInRule = QStringLiteral("_______________   _____________  _____________");

// A time, or in a diving event (stroke key 8) the points.
QString formatted(float value, int strokeKey)
{
    // A fresh DTimes is built for each call, so no stroke key or value carries over from one line
    // to the next.
    DTimes t;
    t.setStrokeKey(strokeKey);
    t.setSingle(value);
    return t.getFormatted();
}

// One swimmer's line on a lane's timer page. The stroke key travels with each line because
// combined sheets mix events: each row takes the stroke key of its own EventKey.
struct TimerLine
{
    int heat = 0;
    QString name; // "Frname Lname"
    QString teamCode;
    float time = 0;
    int strokeKey = 0;
};

// One lane's page: the lines come by heat, as the query gives them.
void timerPage(clsPrinters &printer, const QString &title, const QList<TimerLine> &lines)
{
    printer.setHeaderFont();
    printer.lPrintcr(QString());
    printer.lPrintcr(QString());
    printer.setYInch(2.0f);
    printer.Centerit(title);
    printer.setPageFont();
    printer.lPrintcr(QString());
    printer.lPrintcr(QString());

    // The next heat number this page expects. For example, if a lane holds lines in heats 1 and 4,
    // heat 1 prints and running becomes 2. For heat 4, heats 2 and 3 each get a number line and a
    // blank line, then heat 4 prints and running becomes 5.
    int running = 1;
    for (const TimerLine &line : lines) {
        // A swimmer left outside a heat limit (heat 0 or below) swims in no heat; an entry for
        // it would also push the running number past the gap heats that follow.
        if (line.heat < 1)
            continue;
        // Heats without a swimmer in this lane still get their line to write on.
        for (; running < line.heat; ++running) {
            // Each gap heat takes two lines, its number and a blank, the same height as a
            // swimmer's line and its following blank.
            printer.lPrintcr(Str(running));
            printer.lPrintcr(QString());
        }
        printer.lPrint(Str(line.heat) + QLatin1Char(' ') + line.name);
        // Fixed columns: team at 25, time at 32, write-in blanks at 42.
        printer.Tabbit(25);
        printer.lPrint(line.teamCode);
        printer.Tabbit(32);
        printer.lPrint(formatted(line.time, line.strokeKey));
        printer.Tabbit(42);
        printer.lPrintcr(WriteInRule);
        printer.lPrintcr(QString());
        ++running;
    }
    // Each lane ends its own page, so a lane with no lines still gets a page that holds only its
    // title.
    printer.newPage();
}

} // namespace

// Prints one heat sheet with the default tab stops as a job of its own; endDoc on the page ends
// that job.
void Seeding::printSeeding(int eventKey, clsPrinters &printer)
{
    printPage page;
    page.setPrinter(printer);
    addHeatSheet(page, printer, eventKey, HeatSheetTabs());
    page.endDoc();
}

void Seeding::addHeatSheet(
    printPage &page, clsPrinters &printer, int eventKey, const HeatSheetTabs &tabs)
{
    // Loads the event so that numberText, getEventString, final, Finalheats and strokeKey all read
    // this event.
    m_events->getEvent(eventKey);
    page.setHeader(QStringLiteral("Event ") + m_events->numberText() + QStringLiteral(" -- ")
            + m_events->getEventString(0),
        QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    page.setFont(printer, 0);
    const bool hasFinals = m_events->final();
    const int heatsAtNight = m_events->Finalheats();
    const int strokeKey = m_events->strokeKey();
    const int meetCourseKey = meetCourse();

    // The rows come in heat order; the loop below relies on this for its headings, and the
    // last-row lookup relies on it for the highest heat.
    Recordset rows = getRecord(eventKey);
    // INT_MIN matches no heat, so no "Swum at Finals" line appears when final() is true or the
    // event has no rows.
    int firstFinalsHeat = INT_MIN;
    if (!hasFinals && !rows.eof()) {
        // The clone is moved to the last row, so rows itself stays on its first row for the loop.
        Recordset last = rows.clone();
        last.moveLast();
        // Example: the last heat is 8 and Finalheats is 2, so 8 - 2 + 1 = 7 and the notice goes
        // above heat 7. With Finalheats 0 the value is 9, a heat no row reaches.
        firstFinalsHeat = last.getInt(QStringLiteral("Heat")) - heatsAtNight + 1;
    }

    const course courses;
    int currentHeat = 0;
    for (; !rows.eof(); rows.moveNext()) {
        const int heat = rows.getInt(QStringLiteral("Heat"));
        // A heading goes out only when the heat changes. currentHeat starts at 0, so rows in heat
        // 0 at the start get no heading.
        if (heat != currentHeat) {
            currentHeat = heat;
            page.setFont(printer, 1);
            page.lPrintcr(QString(), 0);
            if (heat == firstFinalsHeat) {
                page.setFont(printer, 1);
                page.lPrintcr(QStringLiteral("Swum at Finals"), 0);
            }
            page.setFont(printer, 1);
            page.lPrintcr(QStringLiteral("Heat") + Str(heat), 1);
        }
        page.setFont(printer, 0);
        page.lPrint(Str(rows.getInt(QStringLiteral("Lane"))), 1);
        page.lPrint(rows.getText(QStringLiteral("Frname")) + QLatin1Char(' ')
                + rows.getText(QStringLiteral("Lname")),
            4);
        page.lPrint(rows.getText(QStringLiteral("TeamCode")), tabs.teamCode);
        page.lPrint(
            formatted(rows.getSingle(QStringLiteral("SeedTime")), strokeKey), tabs.seedTime);
        // "B" marks a bonus swim, in its own column.
        if (rows.getBool(QStringLiteral("Bonus")))
            page.lPrint(QStringLiteral("B"), tabs.bonus);
        const int seedCourse = rows.getInt(QStringLiteral("SeedCourse"));
        // The course is printed only for seed times from a course other than the meet's.
        if (seedCourse != meetCourseKey)
            page.lPrint(courses.getShortCourseString(seedCourse), tabs.course);
        page.lPrintcr(QString(), 0);
    }
    rows.close();
}

// Puts fixed tab stops (25, 32, 40, 41) on the heat sheet. flush forces a page break after it;
// printSeedSheets passes false and breaks between copies itself.
void Seeding::addSeedSheet(printPage &page, clsPrinters &printer, int eventKey, bool flush)
{
    HeatSheetTabs tabs;
    tabs.teamCode = 25;
    tabs.seedTime = 32;
    tabs.bonus = 40;
    tabs.course = 41;
    page.setPrinter(printer);
    addHeatSheet(page, printer, eventKey, tabs);
    if (flush)
        page.newPage(true);
}

// The flush that ends the job puts out the last copy's page: a flush after it as well would
// add a page holding only the header.
void Seeding::printSeedSheets(printPage &page, clsPrinters &printer, int eventKey, int copies)
{
    for (int i = 0; i < copies; ++i) {
        // The break goes only between copies, so copy 2 starts on a new page.
        if (i > 0)
            page.newPage(true);
        addSeedSheet(page, printer, eventKey, false);
    }
    // With copies at 0 or below, nothing is added and only the printer's document is ended.
    if (copies > 0) {
        page.endDoc();
        return;
    }
    printer.endDoc();
}

void Seeding::printTimers(int eventKey, TimerRound round, clsPrinters &printer)
{
    m_events->getEvent(eventKey);
    printer.setPageNum(1);
    // A setup lane count below 1 falls back to 6 lanes.
    int lanes = SetupData().getLanes();
    if (lanes < 1)
        lanes = 6;

    // One query for the event, split by lane here: a query per lane cost as much as the pages.
    const int strokeKey = m_events->strokeKey();
    QList<QList<TimerLine>> byLane(lanes);
    {
        const bool laterRound = round != TimerRound::FirstSwims;
        // Used only for a later round. Semifinals binds the semifinal race type; any other later
        // round binds the final race type.
        const int raceType
            = round == TimerRound::Semifinals ? racetype::Semifinal : racetype::Final;
        // The later-round query takes two parameters (event key, race type). The first-swims query
        // takes only the event key.
        Recordset rows = laterRound
            ? Recordset::openQuery(
                db(), QString::fromLatin1(TimerLaterRoundSql), { eventKey, raceType })
            : Recordset::openQuery(db(), QString::fromLatin1(TimerFirstSwimsSql), { eventKey });
        for (; !rows.eof(); rows.moveNext()) {
            const int lane = rows.getInt(QStringLiteral("Lane"));
            // Rows with a lane outside 1..lanes are dropped, since there is no page for them.
            if (lane < 1 || lane > lanes)
                continue;
            byLane[lane - 1].append({ rows.getInt(QStringLiteral("Heat")),
                rows.getText(QStringLiteral("Frname")) + QLatin1Char(' ')
                    + rows.getText(QStringLiteral("Lname")),
                rows.getText(QStringLiteral("TeamCode")),
                rows.getSingle(QStringLiteral("TimerTime")), strokeKey });
        }
        rows.close();
    }

    const QString number = m_events->numberText();
    const QString eventText = m_events->getEventString(0);
    for (int lane = 1; lane <= lanes; ++lane) {
        // The title differs only between first swims (" -- Event ") and every later round (" --
        // Final ").
        const QString title = QStringLiteral("Lane ") + Str(lane)
            + (round != TimerRound::FirstSwims ? QStringLiteral(" -- Final ")
                                               : QStringLiteral(" -- Event "))
            + number + QStringLiteral(" -- ") + eventText;
        timerPage(printer, title, byLane.at(lane - 1));
    }
    // All lane pages go out as one document, ended once here.
    printer.endDoc();
}

// The caller owns the returned rows and must close them, as writeSeedFile does.
Recordset Seeding::getScoreBoardSeeding(int eventKey)
{
    return Recordset::openQuery(db(), QString::fromLatin1(ScoreboardSql), { eventKey });
}

bool Seeding::writeSeedFile(int eventKey, const QString &fileName)
{
    Recordset rows = getScoreBoardSeeding(eventKey);
    // writeScoreboard walks rows to their end before they are closed.
    const bool written = writeScoreboard(rows, eventKey, fileName);
    rows.close();
    return written;
}

// Rewinds the caller's rows only when there are any; an empty set is not moved.
bool Seeding::writeSeedFileFromRec(Recordset &rows, int eventKey, const QString &fileName)
{
    if (rows.recordCount() > 0)
        rows.moveFirst();
    // Walked on a clone, so the caller's rows stay on their first row.
    Recordset walk = rows.clone();
    if (walk.recordCount() > 0)
        walk.moveFirst();
    return writeScoreboard(walk, eventKey, fileName);
}

// Reads rows from their current position to eof into the file's row list. A failed write returns
// false and, when a prompter is set, says why; a successful one reports the saved path.
bool Seeding::writeScoreboard(Recordset &rows, int eventKey, const QString &fileName)
{
    QList<ScoreboardFile::Row> list;
    for (; !rows.eof(); rows.moveNext()) {
        list.append({ rows.getText(QStringLiteral("Frname")), rows.getText(QStringLiteral("Lname")),
            rows.getText(QStringLiteral("TeamCode")), rows.getInt(QStringLiteral("Heat")),
            rows.getInt(QStringLiteral("Lane")) });
    }
    // The event key is set first so that getEventString names this event in the file.
    m_events->setEventKey(eventKey);
    const QByteArray bytes = ScoreboardFile::build(eventKey, m_events->getEventString(0), list);

    // fileName is placed in the current folder before writing.
    const QString path = AppPaths::inCurrentFolder(fileName);
    QString error;
    if (ScoreboardFile::write(path, bytes, &error)) {
        if (m_prompter)
            tellSavedAs(*m_prompter, QStringLiteral("Scoreboard file"), path);
        return true;
    }
    if (m_prompter) {
        m_prompter->message(QStringLiteral("The scoreboard file %1 could not be written: %2\n"
                                           "Nothing was changed on disk.")
                                .arg(path, error),
            Prompter::OkOnly | Prompter::Exclamation);
    }
    return false;
}

// Prints a heading block for each event in listed, then the heats of the events in seeded. The
// block notes how many heats are swum at night whenever final() is false and Finalheats is above
// 0. The document ends once per call, so each call is its own job.
void CombinedSheets::printHeatSheet(Database &db, Seeding &seeding, printPage &page,
    clsPrinters &printer, const QList<int> &listed, const QList<int> &seeded)
{
    Events events;
    events.setDB(db);
    events.openTable();
    Meet meet;
    meet.setDB(db);
    const int meetCourse = meet.coursekey();
    // A setup lane count below 1 falls back to 6.
    int lanes = SetupData().getLanes();
    if (lanes < 1)
        lanes = 6;
    page.setPrinter(printer);
    page.setHeader(QString(), QString());
    page.setFont(printer, 2);
    page.lPrintcr(QStringLiteral("Seeding Combined Heats"), 0);
    // A row whose EventKey was not in listed gets stroke key 0, QHash::value's default.
    QHash<int, int> strokeKeys; // by event key
    for (int key : listed) {
        events.setEventKey(key);
        strokeKeys.insert(key, events.strokeKey());
        page.setFont(printer, 1);
        page.lPrintcr(QStringLiteral("Event:") + events.numberText() + QStringLiteral(" - ")
                + events.getEventString(0),
            0);
        if (!events.final() && events.Finalheats() > 0)
            page.lPrintcr(
                Str(events.Finalheats()) + QStringLiteral(" heat(s) will be swum at night"), 1);
    }
    const course courses;
    if (!seeded.isEmpty()) {
        Recordset rows = seeding.combinedSeeding(seeded);
        int currentHeat = 0;
        for (; !rows.eof(); rows.moveNext()) {
            const int heat = rows.getInt(QStringLiteral("Heat"));
            if (heat != currentHeat) {
                currentHeat = heat;
                // The call is given lanes + 2: the blank line, the heading and up to one line per
                // lane of the coming heat.
                printer.testPage(lanes + 2);
                page.setFont(printer, 1);
                page.lPrintcr(QString(), 0);
                page.lPrintcr(QStringLiteral("Heat") + Str(heat), 1);
            }
            page.setFont(printer, 0);
            page.lPrint(Str(rows.getInt(QStringLiteral("Lane"))), 1);
            page.lPrint(rows.getText(QStringLiteral("Frname")) + QLatin1Char(' ')
                    + rows.getText(QStringLiteral("Lname")),
                4);
            // The columns here (30, 37, 45, 46) are fixed and are not taken from HeatSheetTabs.
            page.lPrint(rows.getText(QStringLiteral("TeamCode")), 30);
            page.lPrint(formatted(rows.getSingle(QStringLiteral("SeedTime")),
                            strokeKeys.value(rows.getInt(QStringLiteral("EventKey")))),
                37);
            if (rows.getBool(QStringLiteral("Bonus")))
                page.lPrint(QStringLiteral("B"), 45);
            const int seedCourse = rows.getInt(QStringLiteral("SeedCourse"));
            if (seedCourse != meetCourse)
                page.lPrint(courses.getShortCourseString(seedCourse), 46);
            page.lPrintcr(QString(), 0);
        }
    }
    page.endDoc();
}

// Prints one timer page per lane for the whole group. An empty list returns at once, with no
// document begun or ended.
void CombinedSheets::printTimerSheets(
    Database &db, Seeding &seeding, clsPrinters &printer, const QList<int> &listed)
{
    if (listed.isEmpty())
        return;
    Events events;
    events.setDB(db);
    events.openTable();
    QHash<int, int> strokeKeys; // by event key
    QString numbers;
    for (int key : listed) {
        events.setEventKey(key);
        strokeKeys.insert(key, events.strokeKey());
        // Every number is followed by ", ", so the list in the title ends with the separator.
        numbers += events.numberText() + QStringLiteral(", ");
    }
    // events is still on the last key of listed, so the title shows that event's description.
    const QString eventText = events.getEventString(0);
    printer.setPageNum(1);
    int lanes = SetupData().getLanes();
    if (lanes < 1)
        lanes = 6;
    QList<QList<TimerLine>> byLane(lanes);
    // Heat then lane order; a lane's lines therefore come by heat.
    for (Recordset rows = seeding.combinedSeeding(listed); !rows.eof(); rows.moveNext()) {
        const int lane = rows.getInt(QStringLiteral("Lane"));
        // Rows with a lane outside 1..lanes are dropped.
        if (lane < 1 || lane > lanes)
            continue;
        byLane[lane - 1].append({ rows.getInt(QStringLiteral("Heat")),
            rows.getText(QStringLiteral("Frname")) + QLatin1Char(' ')
                + rows.getText(QStringLiteral("Lname")),
            rows.getText(QStringLiteral("TeamCode")), rows.getSingle(QStringLiteral("SeedTime")),
            strokeKeys.value(rows.getInt(QStringLiteral("EventKey"))) });
    }
    for (int lane = 1; lane <= lanes; ++lane)
        timerPage(printer,
            QStringLiteral("Lane ") + Str(lane) + QStringLiteral(" -- Combined Event ") + numbers
                + QStringLiteral(" -- ") + eventText,
            byLane.at(lane - 1));
    printer.endDoc();
}
