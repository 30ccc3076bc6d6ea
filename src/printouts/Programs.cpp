// The meet programs of RESULTS: psych sheets, preseeded heat sheets, finals and semifinal
// programs. Each reads the meet and lays its lines out through the page buffer.

#include "entries/RESULTS.h"

#include "foundation/SetupData.h"
#include "foundation/SwimmerAge.h"
#include "foundation/VbText.h"
#include "foundation/course.h"
#include "foundation/racetype.h"
#include "meet/Events.h"
#include "meet/Meet.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "printouts/ProgramPage.h"

namespace {

// The event's unscratched first swims with their seeding rows, heat by heat and lane by lane
// (swims not yet in a heat, heat 0, first).
const char *const SeededFirstSwimsSql
    = "SELECT Swimmer.Frname, Swimmer.Lname, Swimmer.Attached, Swimmer.AgeClass, Teams.TeamCode, "
      "Entry.SeedTime, Seeding.Heat, Seeding.Lane, Entry.EventKey, Entry.Bonus, Entry.SeedCourse, "
      "Results.Scratch, Results.ResultKey "
      "FROM (((Swimmer INNER JOIN Entry ON Swimmer.SwimmerKey = Entry.SwimmerKey) "
      "INNER JOIN Results ON Entry.Entrykey = Results.Entrykey) "
      "INNER JOIN Seeding ON Results.ResultKey = Seeding.ResultKey) "
      "INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey "
      "WHERE Results.Scratch = 0 AND Entry.EventKey = ? "
      "AND (Results.raceType = 1 OR Results.raceType = 2) "
      "ORDER BY Seeding.Heat, Seeding.Lane, Results.ResultKey";

// The two lowest seeds of one heat of the first swims; equal seeds by key.
const char *const HeatAlternatesSql
    = "SELECT Entry.EventKey, Swimmer.Frname, Swimmer.Lname, Swimmer.AgeClass, Swimmer.Attached, "
      "Teams.TeamCode, Entry.SeedTime, Entry.SeedCourse, Results.Scratch, Results.raceType, "
      "Seeding.Heat, Seeding.Lane, Results.ResultKey "
      "FROM (((Swimmer INNER JOIN Entry ON Swimmer.SwimmerKey = Entry.SwimmerKey) "
      "INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey) "
      "INNER JOIN Results ON Entry.Entrykey = Results.Entrykey) "
      "INNER JOIN Seeding ON Results.ResultKey = Seeding.ResultKey "
      "WHERE Entry.EventKey = ? AND Results.Scratch = 0 "
      "AND (Results.raceType = 1 OR Results.raceType = 2) AND Seeding.Heat = ? "
      "ORDER BY Entry.SeedTime, Seeding.Heat, Results.ResultKey LIMIT 2";

// The age column text, built from the swimmer's AgeClass.
QString ageText(const Recordset &row)
{
    return SwimmerAge::digits(row.getInt(QStringLiteral("AgeClass")));
}

// One line of the finals programs: number at 1, name at 5, age at 25 (not for relays), club
// code at 28, seed time at 35, then what the line printer puts last.
// Result: the first swim's result; SeededBy: the earlier round's time that seeded the swim,
// given as seededBy (seededByTime).
enum class LineEnd { Seed, Result, SeededBy, Timer };

// The time that seeded a final: the one the finals seeding stored with it (PrelimSeed). A
// final the program did not seed (one read from a results file) has none stored; it shows the
// earlier round's result, the semifinal's when the swimmer swam one, else the first swim's.
float seededByTime(Database &db, const Recordset &row)
{
    // A stored PrelimSeed above 0 is used as it is; 0 or less falls back to the earlier round's
    // result.
    const float stored = row.getSingle(QStringLiteral("PrelimSeed"));
    if (stored > 0)
        return stored;
    // The first semifinal swim of the same entry by key. The statement is reset after use so the
    // next line can bind it again.
    Statement &semi = db.prepare(QStringLiteral(
        "SELECT Result FROM Results WHERE Entrykey = ? AND raceType = ? ORDER BY ResultKey"));
    semi.bindAll({ row.getInt(QStringLiteral("Entrykey")), racetype::Semifinal });
    // Say PrelimSeed is 0. With a semifinal result of 29.8 the line shows 29.8; with no semifinal
    // row it shows this row's own Result.
    const float earlier
        = semi.step() ? float(semi.doubleValue(0)) : row.getSingle(QStringLiteral("Result"));
    semi.reset();
    return earlier;
}

void programLine(
    ProgramPage &page, int number, const Recordset &row, LineEnd end, float seededBy = 0)
{
    // The caller chooses the number: a lane in heat listings, a running count in result or
    // alternate lists.
    page.put(Str(number), 1);
    page.put(page.nameText(row), 5);
    // Relay lines have no age column, so the club code still starts at 28.
    if (!page.isRelay())
        page.put(ageText(row), 25);
    page.put(row.getText(QStringLiteral("TeamCode")), 28);
    // The seed time is formatted once and used by every kind of line end.
    const QString seed = page.timeText(row.getSingle(QStringLiteral("SeedTime")));
    switch (end) {
    case LineEnd::Seed:
        page.endLine(seed, 35);
        break;
    case LineEnd::Result:
        page.put(seed, 35);
        page.endLine(page.timeText(row.getSingle(QStringLiteral("Result"))), 43);
        break;
    case LineEnd::SeededBy:
        page.put(seed, 35);
        page.endLine(page.timeText(seededBy), 43);
        break;
    case LineEnd::Timer:
        page.put(seed, 35);
        // The timer line ends in a blank for the time written at the pool, starting at column 42.
        page.endLine(QStringLiteral("________"), 42);
        break;
    }
}

// The heading of an event as the psych sheet and the entry list open it: the heading line,
// the notes, then "Trials" or "Timed finals".
void entryListHeading(ProgramPage &page, RESULTS &results, int eventKey, const QString &label)
{
    // The cursor is set first so that getEventString and final() read this event.
    Events &events = results.events();
    events.setEventKey(eventKey);
    page.endLine(
        QStringLiteral("Event") + label + QStringLiteral(" - ") + events.getEventString(0), 0);
    page.font(ProgramPage::Page);
    page.eventNotes(eventKey);
    // An event with a final lists its entries as trials; any other event is a timed final.
    page.endLine(events.final() ? QStringLiteral("Trials") : QStringLiteral("Timed finals"), 0);
}

QString seedCourseLetter(const course &courses, const Recordset &row)
{
    // Only the first letter of the course name is shown, after the seed time.
    return courses.getCourseString(row.getInt(QStringLiteral("SeedCourse"))).left(1);
}

// Final or semifinal heats: a heading per heat, the swimmers of lanes 1 to 10, then the first
// two swims seeded past lane 10 as alternates. A final shows the time that seeded it, a
// semifinal the prelim result.
void laterRoundHeats(ProgramPage &page, Database &db, Recordset &rows, bool finals)
{
    const SetupData setup;
    const LineEnd end = finals ? LineEnd::SeededBy : LineEnd::Result;
    const auto line = [&](int number) {
        // seededByTime runs a query for each printed line, and only for finals; semifinal lines
        // show the row's Result.
        programLine(page, number, rows, end, finals ? seededByTime(db, rows) : 0.0f);
    };
    int current = 0;
    // A heat heading is printed whenever a row's heat differs from the previous printed row's, so
    // rows must come grouped by heat or headings repeat.
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const int lane = rows.getInt(QStringLiteral("Lane"));
        // Lanes of 0 or below, and lanes above 10, are left out here; those above 10 are picked up
        // as alternates below.
        if (lane <= 0 || lane > 10)
            continue;
        const int heat = rows.getInt(QStringLiteral("Heat"));
        if (heat != current) {
            current = heat;
            page.font(ProgramPage::Subhead);
            page.endLine(
                finals ? setup.getFinalHeatName(heat) : QStringLiteral("Heat") + Str(heat), 0);
        }
        line(lane);
    }
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        if (rows.getInt(QStringLiteral("Lane")) < 11)
            continue;
        page.font(ProgramPage::Subhead);
        page.endLine(QStringLiteral("Alternates"), 0);
        line(1);
        rows.moveNext();
        if (!rows.eof())
            line(2);
        break;
    }
    // The cursor is closed here, so callers must not read rows afterwards.
    rows.close();
}

// An event without seeding rows: its entry list as the psych sheet prints it, without the
// bonus list and the relay legs.
void printUnseededEvent(ProgramPage &page, RESULTS &results, int eventKey)
{
    course courses;
    Recordset main = results.getPrelimTF(eventKey);
    page.openEvent(eventKey);
    const QString label = results.events().numberText();
    bool headed = false;
    // The heading is printed once, before the first list that has rows. With both lists empty,
    // only openEvent's blank line remains.
    if (!main.eof()) {
        entryListHeading(page, results, eventKey, label);
        headed = true;
    }
    // The count n carries over from the main list into the second list, so numbering runs through
    // both.
    int n = 1;
    for (; !main.eof(); main.moveNext(), ++n) {
        page.put(Str(n), 1);
        page.put(page.nameText(main), 5);
        if (!page.isRelay())
            page.put(ageText(main), 25);
        page.put(main.getText(QStringLiteral("TeamCode")), 28);
        page.endLine(page.timeText(main.getSingle(QStringLiteral("SeedTime"))), 35);
    }
    main.close();
    Recordset other = results.getNonConformPrelimTF(eventKey);
    if (!other.eof() && !headed)
        entryListHeading(page, results, eventKey, label);
    for (; !other.eof(); other.moveNext(), ++n) {
        page.put(Str(n), 1);
        page.put(page.nameText(other), 5);
        if (!page.isRelay())
            page.put(ageText(other), 25);
        page.put(other.getText(QStringLiteral("TeamCode")), 28);
        page.put(page.timeText(other.getSingle(QStringLiteral("SeedTime"))), 35);
        // Entries in the second list show the first letter of their seed course at column 42.
        page.endLine(seedCourseLetter(courses, other), 42);
    }
    other.close();
}

} // namespace

void RESULTS::printHeatSheets(clsPrinters &printer, const QList<int> &eventKeys,
    const QString &header, const QString &subheader, int firstPage, bool relayNames)
{
    ProgramPage page(*this, printer);
    page.setUp(header, subheader, firstPage);
    course courses;
    // The main list takes its columns from tabList indexes 1 to 5, so the list needs at least six
    // entries; the other lists use fixed columns.
    const QList<int> &tabs = tabList();
    for (int eventKey : eventKeys) {
        Recordset main = getPrelimTF(eventKey);
        page.openEvent(eventKey);
        // This label is EventNumber with a space in front, while the other printouts use
        // numberText.
        const QString number = QLatin1Char(' ') + events().EventNumber();
        bool headed = false;
        if (!main.eof()) {
            entryListHeading(page, *this, eventKey, number);
            headed = true;
        }
        // n runs through the main, second and bonus lists, so one event's entries are numbered
        // straight through.
        int n = 1;
        for (; !main.eof(); main.moveNext(), ++n) {
            page.put(Str(n), tabs[1]);
            page.put(page.nameText(main), tabs[2]);
            if (!page.isRelay())
                page.put(ageText(main), tabs[3]);
            page.put(ProgramPage::teamCodeText(main), tabs[4]);
            page.endLine(page.timeText(main.getSingle(QStringLiteral("SeedTime"))), tabs[5]);
            // Leg lines are added only when the caller asks for them and the event is a relay.
            if (relayNames && page.isRelay())
                page.relayLegLines(main.getInt(QStringLiteral("ResultKey")));
        }
        main.close();

        Recordset other = getNonConformPrelimTF(eventKey);
        if (!other.eof() && !headed) {
            entryListHeading(page, *this, eventKey, number);
            headed = true;
        }
        for (; !other.eof(); other.moveNext(), ++n) {
            page.put(Str(n), 1);
            page.put(page.nameText(other), 5);
            if (!page.isRelay())
                page.put(ageText(other), 25);
            page.put(ProgramPage::teamCodeText(other), 28);
            page.put(page.timeText(other.getSingle(QStringLiteral("SeedTime"))), 35);
            page.endLine(seedCourseLetter(courses, other), 42);
        }
        other.close();

        Recordset bonus = getBonusEntries(eventKey);
        // The bonus list opens the heading only when neither earlier list had rows; its bonus
        // entries carry "B" at column 42.
        if (!bonus.eof() && !headed)
            entryListHeading(page, *this, eventKey, number);
        for (; !bonus.eof(); bonus.moveNext(), ++n) {
            page.put(Str(n), 1);
            page.put(page.nameText(bonus), 5);
            if (!page.isRelay())
                page.put(ageText(bonus), 25);
            page.put(bonus.getText(QStringLiteral("TeamCode")), 28);
            page.put(page.timeText(bonus.getSingle(QStringLiteral("SeedTime"))), 35);
            if (bonus.getBool(QStringLiteral("Bonus")))
                page.put(QStringLiteral("B"), 42);
            page.endLine();
        }
        bonus.close();
    }
    page.end();
}

void RESULTS::printPreseeded(clsPrinters &printer, const QList<int> &eventKeys,
    const QString &header, const QString &subheader, int firstPage, bool relayNames)
{
    ProgramPage page(*this, printer);
    page.setUp(header, subheader, firstPage);
    course courses;
    // A seed course different from the meet's course is shown by its short name at column 44.
    const int meetCourseKey = meet().coursekey();
    for (int eventKey : eventKeys) {
        events().setEventKey(eventKey);
        const int finalHeats = events().Finalheats();
        Recordset rows
            = Recordset::openQuery(db(), QString::fromLatin1(SeededFirstSwimsSql), { eventKey });
        // An event with no seeding rows falls back to its entry list, with no heats.
        if (rows.eof()) {
            rows.close();
            printUnseededEvent(page, *this, eventKey);
            continue;
        }
        // Rows are ordered by heat, so the last row holds the highest heat.
        rows.moveLast();
        const int lastHeat = rows.getInt(QStringLiteral("Heat"));
        rows.moveFirst();

        page.openEvent(eventKey);
        // The cursor is positioned again by key before numberText and getEventString are read for
        // the heading.
        events().setEventKey(eventKey);
        page.endLine(QStringLiteral("Event") + events().numberText() + QStringLiteral(" - ")
                + events().getEventString(0),
            0);
        page.font(ProgramPage::Page);
        page.eventNotes(eventKey);

        int current = 0;
        for (; !rows.eof(); rows.moveNext()) {
            const int heat = rows.getInt(QStringLiteral("Heat"));
            if (heat != current) {
                // Every heat, the first one included, is preceded by a blank line.
                page.endLine();
                current = heat;
                page.breakLine(QStringLiteral("Heat") + Str(heat), 3);
                // Only the last finalHeats heats are marked: with a last heat of 6 and finalHeats
                // 2, heats 5 and 6 are marked, since each is above 4.
                if (finalHeats > 0 && heat > lastHeat - finalHeats)
                    page.endLine(QStringLiteral("Swum at finals"), 3);
            }
            // In this listing the first column shows the lane, not a running count.
            page.put(QString::number(rows.getInt(QStringLiteral("Lane"))), 1);
            page.put(page.nameText(rows), 5);
            if (!page.isRelay())
                page.put(ageText(rows), 25);
            page.put(rows.getText(QStringLiteral("TeamCode")), 28);
            page.put(page.timeText(rows.getSingle(QStringLiteral("SeedTime"))), 35);
            if (rows.getBool(QStringLiteral("Bonus")))
                page.put(QStringLiteral("B"), 43);
            const int seedCourse = rows.getInt(QStringLiteral("SeedCourse"));
            if (seedCourse != meetCourseKey)
                page.put(courses.getShortCourseString(seedCourse), 44);
            page.endLine();
            if (relayNames && page.isRelay())
                page.relayLegLines(rows.getInt(QStringLiteral("ResultKey")));
        }
        rows.close();
    }
    page.end();
}

void RESULTS::printFinalsProgram(clsPrinters &printer, const QList<int> &eventKeys,
    const QString &header, const QString &subheader, int firstPage)
{
    ProgramPage page(*this, printer);
    page.setUp(header, subheader, firstPage);
    for (int eventKey : eventKeys) {
        events().setEventKey(eventKey);
        // For an event with a final, laterRoundHeats runs even when there are no rows: it then
        // prints nothing and closes the cursor.
        if (events().final()) {
            Recordset rows = getResultsAndPrelims(eventKey);
            page.openEvent(eventKey);
            if (!rows.eof()) {
                events().setEventKey(eventKey);
                page.endLine(QStringLiteral("Final") + events().numberText() + QStringLiteral(" - ")
                        + events().getEventString(0),
                    0);
                page.endLine();
                page.font(ProgramPage::Page);
                page.eventNotes(eventKey);
            }
            laterRoundHeats(page, db(), rows, true);
            continue;
        }
        // A timed final appears in this program only when some of its heats are swum at the
        // finals.
        const int finalHeats = events().Finalheats();
        if (finalHeats <= 0)
            continue;
        // A timed final whose last heats are swum at the finals. Without a seeded first swim
        // there are no heats to show: only the heading is printed.
        page.openEvent(eventKey);
        events().setEventKey(eventKey);
        page.endLine(QStringLiteral("Final") + events().numberText() + QStringLiteral(" - ")
                + events().getEventString(0),
            0);
        page.endLine();
        page.endLine(QStringLiteral("Heats swum at finals"), 2);
        page.font(ProgramPage::Page);
        Recordset rows = seededPrelimRows(eventKey);
        if (rows.eof()) {
            rows.close();
            continue;
        }
        rows.moveLast();
        // The first heat swum at the finals: with a last heat of 6 and finalHeats 2 it is 5. Rows
        // of earlier heats are skipped by the loop below.
        int heat = rows.getInt(QStringLiteral("Heat")) - finalHeats + 1;
        rows.moveFirst();
        page.endLine(QStringLiteral("Heat") + Str(heat), 2);
        // A row is printed only when its heat matches the current one. When the next row's heat is
        // higher, heat rises by one and the next heading is printed, which assumes heats come in
        // consecutive numbers.
        while (!rows.eof()) {
            if (rows.getInt(QStringLiteral("Heat")) == heat)
                programLine(page, rows.getInt(QStringLiteral("Lane")), rows, LineEnd::Seed);
            rows.moveNext();
            if (!rows.eof() && rows.getInt(QStringLiteral("Heat")) > heat) {
                ++heat;
                page.endLine();
                page.endLine(QStringLiteral("Heat") + Str(heat), 2);
            }
        }
        rows.close();
        // The earlier heats' results follow, numbered from 1, each showing its seed and result.
        page.endLine(QStringLiteral("Results of previous heats"), 2);
        Recordset done = getPrelimResults(eventKey);
        int n = 1;
        for (; !done.eof(); done.moveNext(), ++n)
            programLine(page, n, done, LineEnd::Result);
        done.close();
    }
    page.end();
}

void RESULTS::printSemisProgram(clsPrinters &printer, const QList<int> &eventKeys,
    const QString &header, const QString &subheader, int firstPage)
{
    ProgramPage page(*this, printer);
    page.setUp(header, subheader, firstPage);
    for (int eventKey : eventKeys) {
        events().setEventKey(eventKey);
        // Only events with a final have semifinals.
        if (!events().final())
            continue;
        Recordset rows = getSemisAndPrelims(eventKey);
        page.openEvent(eventKey);
        if (!rows.eof()) {
            events().setEventKey(eventKey);
            page.endLine(QStringLiteral("SemiFinal") + events().numberText() + QStringLiteral(" - ")
                    + events().getEventString(0),
                0);
            page.endLine();
            page.font(ProgramPage::Page);
            page.eventNotes(eventKey);
        }
        laterRoundHeats(page, db(), rows, false);
    }
    page.end();
}

void RESULTS::printTfFinalsProgram(clsPrinters &printer, const QList<int> &eventKeys,
    const QString &header, const QString &subheader, int firstPage)
{
    ProgramPage page(*this, printer);
    page.setUp(header, subheader, firstPage);
    const SetupData setup;
    // Unlike printFinalsProgram, this uses the final heat count from setup, one count for every
    // event.
    const int finalHeats = setup.Finalheats();
    for (int eventKey : eventKeys) {
        events().setEventKey(eventKey);
        Recordset rows = seededPrelimRows(eventKey);
        page.openEvent(eventKey);
        if (rows.eof()) {
            // Nothing seeded: the blank heading line only.
            rows.close();
            continue;
        }
        events().setEventKey(eventKey);
        page.endLine(QStringLiteral("Final") + events().numberText() + QStringLiteral(" - ")
                + events().getEventString(0),
            0);
        page.endLine();
        page.font(ProgramPage::Page);
        page.eventNotes(eventKey);

        int lastHeat = 0;
        // A full pass over the rows finds the highest heat. The cursor ends past the last row,
        // hence moveFirst below.
        for (; !rows.eof(); rows.moveNext())
            lastHeat = std::max(lastHeat, rows.getInt(QStringLiteral("Heat")));
        // With a last heat of 6 and finalHeats 2, firstFinal is 5.
        const int firstFinal = lastHeat - finalHeats + 1;
        // With no final heats the first one lies past the last heat: no heats, no
        // alternates, and the printout goes on with the next event.
        if (finalHeats <= 0 || firstFinal > lastHeat) {
            rows.close();
            continue;
        }
        rows.moveFirst();
        while (!rows.eof() && rows.getInt(QStringLiteral("Heat")) < firstFinal)
            rows.moveNext();
        // Final heat names count from 1 at firstFinal: heat 5 is printed under
        // getFinalHeatName(1). A heat with no rows still gets its heading.
        for (int heat = firstFinal, name = 1; heat <= lastHeat; ++heat, ++name) {
            page.font(ProgramPage::Subhead);
            page.endLine(setup.getFinalHeatName(name), 0);
            while (!rows.eof() && rows.getInt(QStringLiteral("Heat")) == heat) {
                programLine(page, rows.getInt(QStringLiteral("Lane")), rows, LineEnd::Timer);
                rows.moveNext();
            }
        }
        rows.close();

        // The alternates are at most two of the lowest seeds of the heat just before the first
        // final heat; when firstFinal is 1, that heat is 0.
        Recordset alternates = Recordset::openQuery(
            db(), QString::fromLatin1(HeatAlternatesSql), { eventKey, firstFinal - 1 });
        if (!alternates.eof()) {
            page.font(ProgramPage::Subhead);
            page.endLine(QStringLiteral("Alternates"), 0);
            for (int n = 1; !alternates.eof(); alternates.moveNext(), ++n)
                programLine(page, n, alternates, LineEnd::Timer);
        }
        alternates.close();
    }
    page.end();
}
