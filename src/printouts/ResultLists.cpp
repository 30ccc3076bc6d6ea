// The printed results of RESULTS: each event's results in stored order, and the results by
// sex and age group (the timed finals, or the final of an event with finals). They neither
// place nor score; the place column of the results shows the place the placing stored for
// each swim (where none is stored, the place the placing would store), the age groups number
// their swims that take a place.

#include "entries/RESULTS.h"

#include "foundation/AgeGroup.h"
#include "foundation/AgeGroupList.h"
#include "foundation/SetupData.h"
#include "foundation/SwimmerAge.h"
#include "foundation/VbText.h"
#include "foundation/racetype.h"
#include "foundation/times.h"
#include "meet/Comments.h"
#include "meet/Events.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "printouts/ProgramPage.h"
#include "scoring/PlacesShown.h"
#include "scoring/Scoring.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Every swim of the event a list by age group lists (Scoring::ageGroupSwims: its timed
// finals, or its final) by girls, boys and mixed teams, each sex by result with the
// disqualified swims last; the age groups are taken from it in memory.
QString ageResultsSql()
{
    return QStringLiteral(
               "SELECT Entry.EventKey, Swimmer.Frname, Swimmer.Attached, Teams.TeamCode, "
               "Swimmer.Lname, Swimmer.Sex, Swimmer.AgeClass, Results.ResultKey, Results.Result, "
               "Results.DQ, Results.Scratch, Entry.Points, Entry.Unofficial, Seeding.Heat "
               "FROM (((Swimmer INNER JOIN Entry ON Swimmer.SwimmerKey = Entry.SwimmerKey) "
               "INNER JOIN Results ON Entry.Entrykey = Results.Entrykey) "
               "INNER JOIN Seeding ON Results.ResultKey = Seeding.ResultKey) "
               "INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey "
               "WHERE Entry.EventKey = ? AND Swimmer.Sex IN ('F', 'M', 'N') AND ")
        + Scoring::ageGroupSwims()
        + QStringLiteral(" ORDER BY Swimmer.Sex, Results.DQ DESC, Results.Result, "
                         "Results.ResultKey");
}

// The split times of every swim of the event, read in one query, in time order per swim.
const char *const EventSplitsSql
    = "SELECT Splits.ResultKey, Splits.Time FROM (Splits "
      "INNER JOIN Results ON Splits.ResultKey = Results.ResultKey) "
      "INNER JOIN Entry ON Results.Entrykey = Entry.Entrykey "
      "WHERE Entry.EventKey = ? ORDER BY Splits.ResultKey, Splits.Time, Splits.SplitKey";

constexpr int SplitsALine = 4;

using EventSplits = QHash<int, QList<float>>;

EventSplits eventSplits(RESULTS &results, int eventKey, bool wanted)
{
    EventSplits out;
    if (!wanted)
        return out;
    Statement &st = results.comments().database()->prepare(QString::fromLatin1(EventSplitsSql));
    st.bind(1, eventKey);
    while (st.step())
        out[st.intValue(0)].append(float(st.doubleValue(1)));
    st.reset();
    return out;
}

struct AgeRow
{
    QString sex;
    int age = 0;
    QString frname;
    QString lname;
    QString teamCode;
    float result = 0;
    bool dq = false;
    bool unofficial = false;
    int resultKey = 0;
    int heat = 0;
};

// The swim's splits, four a line at columns 4, 13, 22 and 31; nothing for fewer than two.
void printSplits(ProgramPage &page, const EventSplits &splits, int resultKey)
{
    const QList<float> list = splits.value(resultKey);
    if (list.size() < 2)
        return;
    for (qsizetype i = 0; i < list.size(); ++i) {
        page.put(page.timeText(list.at(i)), 4 + 9 * int(i % SplitsALine));
        if ((i + 1) % SplitsALine == 0)
            page.endLine();
    }
    if (list.size() % SplitsALine != 0)
        page.endLine();
}

// The place and result printed last in one list: a swim holding both shows "Tie" (1, Tie, 3).
// A place alone is not enough: groups placed apart (two or three levels) each number from 1,
// and their swims share one list by time.
struct Numbering
{
    int previous = 0;
    float previousResult = 0;

    bool tie(int place, float result) const
    {
        return place == previous && result == previousResult;
    }
};

int raceTypeOf(const Recordset &row)
{
    return row.hasField(QStringLiteral("raceType")) ? row.getInt(QStringLiteral("raceType"))
                                                    : racetype::Final;
}

// The places of one event's lists: the stored ones, else those the placing would store.
struct EventPlaces
{
    PlacesShown &shown;
    int eventKey = 0;

    int place(const Recordset &row, float result, bool dq) const
    {
        return shown.place(eventKey, raceTypeOf(row), row.getInt(QStringLiteral("ResultKey")),
            row.getInt(QStringLiteral("Place")), result, dq);
    }
    int place(const Recordset &row) const
    {
        const float t = row.getSingle(QStringLiteral("Result"));
        return place(row, t, times::disqualified(t, row.getBool(QStringLiteral("DQ"))));
    }
};

// The line of the cursor's row: with `finals` a final swim with its prelim time, else a swim
// with its one time; a place above 0 in front.
void printLine(ProgramPage &page, const EventSplits &splits, const Recordset &rows, int place,
    bool finals, bool withSplits, Numbering &numbering)
{
    const float t = rows.getSingle(QStringLiteral("Result"));
    const bool dq = times::disqualified(t, rows.getBool(QStringLiteral("DQ")));
    if (place > 0) {
        page.put(numbering.tie(place, t) ? QStringLiteral("Tie") : Str(place), 1);
        numbering.previous = place;
        numbering.previousResult = t;
    }
    page.put(page.recordMark(t), 4);
    page.put(page.nameText(rows), 5);
    if (!page.isRelay())
        page.put(SwimmerAge::digits(rows.getInt(QStringLiteral("AgeClass"))), 24);
    page.put(ProgramPage::teamCodeText(rows), 27);
    if (finals) {
        page.put(page.timeText(rows.getSingle(QStringLiteral("Prelims.Result"))), 35);
        if (dq)
            page.endLine(QStringLiteral("DQ"), 44);
        else
            page.endLine(page.timeText(t), 43);
    } else {
        page.endLine(dq ? QStringLiteral("DQ") : page.timeText(t), 35);
    }
    const int resultKey = rows.getInt(QStringLiteral("ResultKey"));
    if (withSplits && !dq)
        printSplits(page, splits, resultKey);
    if (page.isRelay())
        page.relayLegLines(resultKey);
}

// One line per row of `rows` that `pick` selects. `placed` picks the swims that hold a place,
// printed in place order (equal places in the cursor's order: a diving final's heats, read
// heat by heat, hold places in any order); else the others (listed without a number), in the
// cursor's order.
void printRows(ProgramPage &page, const EventSplits &splits, Recordset &rows,
    const EventPlaces &places, bool finals, bool withSplits, Numbering &numbering, bool placed,
    const std::function<bool(const Recordset &)> &pick)
{
    std::vector<std::pair<int, int>> inPlaceOrder; // place, result key
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const int place = places.place(rows);
        if ((place > 0) != placed || !pick(rows))
            continue;
        if (!placed) {
            printLine(page, splits, rows, place, finals, withSplits, numbering);
            continue;
        }
        inPlaceOrder.emplace_back(place, rows.getInt(QStringLiteral("ResultKey")));
    }
    std::stable_sort(inPlaceOrder.begin(), inPlaceOrder.end(),
        [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[place, key] : inPlaceOrder) {
        rows.findFirst(
            [key](const Recordset &r) { return r.getInt(QStringLiteral("ResultKey")) == key; });
        printLine(page, splits, rows, place, finals, withSplits, numbering);
    }
}

// The rows that `pick` selects: the swims holding a place first, then the others (the
// disqualified, the unswum, the coded and the exhibition swims) without a number.
void printList(ProgramPage &page, const EventSplits &splits, Recordset &rows,
    const EventPlaces &places, bool finals, bool withSplits, Numbering &numbering,
    const std::function<bool(const Recordset &)> &pick)
{
    printRows(page, splits, rows, places, finals, withSplits, numbering, true, pick);
    printRows(page, splits, rows, places, finals, withSplits, numbering, false, pick);
}

// The rows that `pick` selects by the groups of the two or three levels: each group under its
// name, its swims in the group's place order, numbered from the group's own first place (the
// placed ones, then the others without a number); a group without a listed swim is left out.
// The swims that no group holds (exhibition swims) follow without a heading.
void printGroups(ProgramPage &page, const EventSplits &splits, Recordset &rows,
    const EventPlaces &places, bool finals, bool withSplits, const Scoring::LevelGroups &groups,
    const std::function<bool(const Recordset &)> &pick)
{
    QSet<int> grouped;
    for (std::size_t g = 0; g < groups.resultKeys.size(); ++g) {
        Numbering numbering;
        bool headed = false;
        for (const bool placed : { true, false }) {
            for (const int key : groups.resultKeys[g]) {
                grouped.insert(key);
                const bool found = rows.findFirst([key](const Recordset &r) {
                    return r.getInt(QStringLiteral("ResultKey")) == key;
                });
                if (!found || !pick(rows))
                    continue;
                const int place = places.place(rows);
                if ((place > 0) != placed)
                    continue;
                if (!headed) {
                    page.endLine();
                    page.endLine(groups.names.value(int(g)), 0);
                    headed = true;
                }
                printLine(page, splits, rows, place, finals, withSplits, numbering);
            }
        }
    }
    Numbering rest;
    printList(page, splits, rows, places, finals, withSplits, rest, [&](const Recordset &r) {
        return !grouped.contains(r.getInt(QStringLiteral("ResultKey"))) && pick(r);
    });
}

// One list of results: with `finals` the final swims, final heat by final heat (the highest
// first; a diving final as one list); else the event's first swims. At the two and three levels
// (`groups` not empty) the swims go by the level's groups instead. A swim-off is no result of the
// event: its swims follow under "Swimoff", with the places of the swim-off.
void printEventResults(ProgramPage &page, const EventSplits &splits, Recordset &rows,
    const EventPlaces &places, bool finals, bool withSplits, const Scoring::LevelGroups &groups)
{
    Numbering numbering;
    const auto firstSwim = [](const Recordset &r) {
        const int raceType = raceTypeOf(r);
        return raceType == racetype::TimedFinal || raceType == racetype::Prelim;
    };
    if (!groups.isEmpty()) {
        if (finals)
            printGroups(page, splits, rows, places, true, withSplits, groups,
                [](const Recordset &) { return true; });
        else
            printGroups(page, splits, rows, places, false, withSplits, groups, firstSwim);
    } else if (finals && !page.isDiving()) {
        QList<int> heats;
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            const int heat = rows.getInt(QStringLiteral("Heat"));
            if (!heats.contains(heat))
                heats << heat;
        }
        for (int heat : heats)
            printList(page, splits, rows, places, true, withSplits, numbering,
                [heat](const Recordset &r) { return r.getInt(QStringLiteral("Heat")) == heat; });
    } else if (finals) {
        // A diving final is one list by score, whatever heats it was dived in.
        printList(page, splits, rows, places, true, withSplits, numbering,
            [](const Recordset &) { return true; });
    } else {
        printList(page, splits, rows, places, false, withSplits, numbering, firstSwim);
    }
    if (finals) {
        rows.close();
        return;
    }
    const auto swimOff = [](const Recordset &r) { return raceTypeOf(r) == racetype::SwimOff; };
    if (rows.findFirst(swimOff)) {
        page.endLine();
        page.endLine(QStringLiteral("Swimoff"), 0);
        Numbering swimOffNumbering;
        printList(page, splits, rows, places, false, withSplits, swimOffNumbering, swimOff);
    }
    rows.close();
}

void eventHeading(ProgramPage &page, RESULTS &results, int eventKey)
{
    Events &events = results.events();
    events.setEventKey(eventKey);
    page.endLine(QStringLiteral("Event") + events.numberText() + QStringLiteral(" - ")
            + events.getEventString(0),
        0);
    page.endLine();
    page.font(ProgramPage::Page);
}

void printAgeGroupResults(
    ProgramPage &page, RESULTS &results, int eventKey, bool finals, bool withSplits)
{
    AgeGroupList groups;
    groups.init();
    const QList<AgeGroup> &list = page.isRelay() ? groups.getRelayAges() : groups.getIndivAges();
    if (list.isEmpty())
        return;
    std::vector<AgeRow> rows;
    static const QString sql = ageResultsSql();
    Recordset rs = Recordset::openQuery(*results.comments().database(), sql,
        { eventKey, Scoring::ageGroupRound(finals) });
    for (; !rs.eof(); rs.moveNext()) {
        AgeRow r;
        r.sex = rs.getText(QStringLiteral("Sex")).toUpper();
        r.age = rs.getInt(QStringLiteral("AgeClass"));
        r.frname = rs.getText(QStringLiteral("Frname"));
        r.lname = rs.getText(QStringLiteral("Lname"));
        r.teamCode = rs.getText(QStringLiteral("TeamCode"));
        r.result = rs.getSingle(QStringLiteral("Result"));
        r.dq = rs.getBool(QStringLiteral("DQ"));
        r.unofficial = rs.getBool(QStringLiteral("Unofficial"));
        r.resultKey = rs.getInt(QStringLiteral("ResultKey"));
        r.heat = rs.getInt(QStringLiteral("Heat"));
        rows.push_back(r);
    }
    rs.close();
    const EventSplits splits = eventSplits(results, eventKey, withSplits);
    QHash<int, const AgeRow *> byKey;
    for (const AgeRow &r : rows)
        byKey.insert(r.resultKey, &r);
    for (const QString &sex : AgeGroupList::listedSexes()) {
        for (const AgeGroup &group : list) {
            // The group's swims in place order, numbered within the group.
            Scoring::PlaceGroup ranked;
            for (const AgeRow &r : rows) {
                if (r.sex != sex || r.age < group.minage() || r.age > group.maxage())
                    continue;
                Scoring::PlaceRow p;
                p.resultKey = r.resultKey;
                p.result = r.result;
                p.dq = r.dq;
                p.unofficial = r.unofficial;
                p.heat = r.heat;
                ranked.push_back(p);
            }
            if (ranked.empty())
                continue;
            Scoring::numberAgeGroup(ranked, page.isDiving(), finals && !page.isDiving());
            page.endLine(group.AgeString(), 2);
            Numbering numbering;
            for (const Scoring::PlaceRow &p : ranked) {
                const AgeRow &r = *byKey.value(p.resultKey);
                if (p.place > 0) {
                    page.put(
                        numbering.tie(p.place, r.result) ? QStringLiteral("Tie") : Str(p.place), 1);
                    numbering.previous = p.place;
                    numbering.previousResult = r.result;
                }
                page.put(page.nameText(r.frname, r.lname), 5);
                if (!page.isRelay())
                    page.put(SwimmerAge::digits(r.age), 25);
                page.put(r.teamCode, 28);
                page.endLine(page.dqTimeText(r.result, r.dq), 35);
                if (withSplits && !r.dq)
                    printSplits(page, splits, r.resultKey);
            }
        }
    }
}

} // namespace

void RESULTS::printResults(clsPrinters &printer, const QList<int> &eventKeys, const QString &header,
    const QString &subheader, int firstPage, bool splits)
{
    ProgramPage page(*this, printer);
    page.setUp(header, subheader, firstPage);
    // Only the two and three levels place an event in groups.
    const QString level = SetupData().getScoreLevel();
    const bool levels = level == QLatin1String("TwoLevel") || level == QLatin1String("ThreeLevel");
    PlacesShown shown(db());
    for (int eventKey : eventKeys) {
        const EventPlaces places { shown, eventKey };
        events().setEventKey(eventKey);
        const bool finals = events().final();
        Recordset rows = getResults(eventKey);
        Recordset prelims = finals ? getPrelimResults(eventKey) : Recordset();
        // The prelims of an event whose finals are not swum yet are listed under its heading;
        // an event with neither lists nothing but its notes.
        const bool anyPrelims = prelims.isOpen() && !prelims.eof();
        page.openEvent(eventKey);
        if (!rows.eof() || anyPrelims)
            eventHeading(page, *this, eventKey);
        page.eventNotes(eventKey);
        const EventSplits eventSplitTimes = eventSplits(*this, eventKey, splits);
        printEventResults(page, eventSplitTimes, rows, places, finals, splits,
            levels ? scoring().levelGroupsOf(eventKey, finals) : Scoring::LevelGroups());
        if (anyPrelims) {
            page.endLine();
            page.endLine(QStringLiteral("Prelims"), 0);
            printEventResults(page, eventSplitTimes, prelims, places, false, splits,
                levels ? scoring().levelGroupsOf(eventKey, false) : Scoring::LevelGroups());
        }
    }
    page.end();
}

QString RESULTS::ageGroupsLacking(const QList<int> &eventKeys)
{
    bool individual = false;
    bool relay = false;
    for (int eventKey : eventKeys)
        (events().isRelay(eventKey) ? relay : individual) = true;
    AgeGroupList groups;
    groups.init();
    return groups.lacking(individual, relay);
}

void RESULTS::printResultsByAge(clsPrinters &printer, const QList<int> &eventKeys,
    const QString &header, const QString &subheader, int firstPage, bool splits)
{
    ProgramPage page(*this, printer);
    page.setUp(header, subheader, firstPage);
    for (int eventKey : eventKeys) {
        events().setEventKey(eventKey);
        const bool finals = events().final();
        Recordset rows = getResults(eventKey);
        const bool any = !rows.eof();
        rows.close();
        page.openEvent(eventKey);
        if (any)
            eventHeading(page, *this, eventKey);
        page.eventNotes(eventKey);
        printAgeGroupResults(page, *this, eventKey, finals, splits);
    }
    page.end();
}
