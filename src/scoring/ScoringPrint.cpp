// The result printouts of Scoring: prelim and timed-final results (by place group or by
// age), semifinal, finals and swim-off results. They print through the object's own printer
// wrapper; positions are tabs of the wrapper (n widths of the letter "n" of the font).

#include "scoring/Scoring.h"

#include "foundation/AgeGroup.h"
#include "foundation/AgeGroupList.h"
#include "foundation/DTimes.h"
#include "foundation/SetupData.h"
#include "foundation/SwimmerAge.h"
#include "foundation/VbText.h"
#include "foundation/racetype.h"
#include "meet/Events.h"
#include "meet/RelayNames.h"
#include "meet/records.h"
#include "meet/splits.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/prompts/Prompter.h"
#include "print/clsPrinters.h"

#include <algorithm>

namespace {

QString placeText(int place)
{
    return QString::number(place) + QLatin1Char(' ');
}

} // namespace

clsPrinters &Scoring::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<clsPrinters>();
    return *m_printer;
}

QString Scoring::teamText(const PlaceRow &row)
{
    return row.attached ? row.teamCode : QStringLiteral("un") + row.teamCode;
}

void Scoring::printRecordLines(int eventKey)
{
    clsPrinters &pr = printer();
    pr.setPageFont();
    const QList<RecordHolder> list = m_records->getRecords(eventKey);
    for (const RecordHolder &r : list) {
        m_time->setSingle(r.getTime());
        pr.lPrintcr(r.getName() + QStringLiteral(": ") + r.getHolder() + QLatin1Char(' ')
            + m_time->getFormatted());
    }
}

void Scoring::printSplitLines(int resultKey, int column)
{
    const QList<float> list = m_splits->getSplits(resultKey);
    if (list.isEmpty())
        return;
    clsPrinters &pr = printer();
    pr.Tabbit(column);
    for (qsizetype i = 0; i < list.size(); ++i) {
        m_time->setSingle(list.at(i));
        pr.lPrint(QLatin1Char(' ') + m_time->getFormatted());
        if ((i + 1) % 4 == 0 && i + 1 < list.size()) {
            pr.newLine();
            pr.Tabbit(column);
        }
    }
    pr.newLine();
}

// Two leg names to a line ("A (12), B (13)," then "C (12), D (14)"). The line of the last
// name is always ended, so a relay of one or three legs leaves no line open.
void Scoring::printLegNames(const QStringList &names, int column)
{
    clsPrinters &pr = printer();
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i % 2 == 0)
            pr.Tabbit(column);
        pr.lPrint(names.at(i));
        if (i + 1 == names.size()) {
            pr.newLine();
        } else if (i % 2 == 0) {
            pr.lPrint(QStringLiteral(", "));
        } else {
            pr.lPrint(QStringLiteral(","));
            pr.newLine();
        }
    }
}

// Rows numbered by numberPlaces (or by the placing): the place each row prints is the one
// it holds, "Tie " for the rows after the first of a shared place, nothing for place 0.
void Scoring::printGroupRows(
    const PlaceGroup &rows, bool splits, int splitColumn, int legColumn, bool legAges)
{
    clsPrinters &pr = printer();
    const SetupData setup;
    const int lanes = setup.getLanes();
    const bool finalEvent = m_event.final;
    const bool relay = m_event.relay;
    const int eventHeats = m_events->Finalheats();

    int counter = 1;
    int previousPlace = 0;
    for (const PlaceRow &row : rows) {
        const bool placed = row.place > 0;
        const bool tie = placed && row.place == previousPlace;
        pr.leftSide();
        if (placed)
            pr.lPrint(tie ? QStringLiteral("Tie ") : placeText(row.place));
        if (!row.dq) {
            pr.Tabbit(4);
            pr.lPrint(m_records->getThisRecChar(row.result));
        }
        pr.Tabbit(5);
        QString name = row.frname + QLatin1Char(' ') + row.lname + QLatin1Char(' ');
        if (!relay)
            name += SwimmerAge::str(row.ageClass);
        pr.lPrint(name);
        pr.Tabbit(33);
        pr.lPrint(teamText(row));
        pr.Tabbit(43);
        if (row.dq) {
            pr.lPrint(QStringLiteral("DQ"));
        } else {
            m_time->setSingle(row.result);
            pr.lPrint(m_time->getFormatted());
        }
        if (row.points > 0.0f && !finalEvent) {
            pr.Tabbit(53);
            pr.lPrint(Str(row.points));
        }
        if (finalEvent && tie
            && ((eventHeats > 1 && counter == lanes + 1)
                || (eventHeats > 2 && counter == 2 * lanes + 1))) {
            pr.Tabbit(60);
            pr.lPrint(QStringLiteral("Possible swimoff"));
        }
        ++counter;
        pr.newLine();
        if (splits)
            printSplitLines(row.resultKey, splitColumn);
        if (relay)
            printLegNames(legAges ? m_relayNames->getRelayNameAges(row.resultKey)
                                  : m_relayNames->getRelayNames(row.resultKey),
                legColumn);
        if (placed)
            previousPlace = row.place;
    }
}

// The heading of a results printout: the event line (by the event's number), the record
// lines and the title, the time object set to the event's stroke.
void Scoring::printResultsHeading(int eventKey, const QString &title)
{
    clsPrinters &pr = printer();
    pr.setHeaderFont();
    m_events->setEventKey(eventKey);
    pr.lPrintcr(QStringLiteral("Event:") + m_events->numberText() + QStringLiteral(" --")
        + m_events->getEventString(0));
    m_time->setStrokeKey(m_event.strokeKey);
    printRecordLines(eventKey);
    pr.setSubHeadFont();
    pr.lPrintcr(title);
}

void Scoring::printPlaceGroup(const PlaceGroup &group, const QString &title, bool splits)
{
    clsPrinters &pr = printer();
    pr.setSubHeadFont();
    pr.newLine();
    pr.lPrintcr(title);
    pr.setPageFont();
    printGroupRows(group, splits, 7, 8, true);
    pr.newLine();
}

bool Scoring::firstSwimsScore(const QString &level) const
{
    const int groups = levelGroupCount(level, m_event.fastCut, m_event.slowCut);
    return !m_event.final && ((groups == 1 && m_event.scoring) || groups > 1);
}

int Scoring::placeFirstSwims(const QString &level)
{
    // The round's one placing. A level that places nothing (two flights) prints no places,
    // but stores the single level's places and points every list shows, so none is left from
    // results since corrected.
    placeCurrentRound(racetype::TimedFinal);
    return levelGroupCount(level, m_event.fastCut, m_event.slowCut);
}

void Scoring::printPrelimResults(int eventKey, int copies, bool splits, bool byAge)
{
    if (byAge) {
        printPrelimByAge(eventKey, copies, splits);
        return;
    }
    const SetupData setup;
    const QString level = meetPlaceType().level;
    setCurrentEvent(eventKey);
    if (firstSwimsScore(level))
        tellOfPlanWithoutPoints(eventKey);
    if (!m_time)
        m_time = std::make_unique<DTimes>();
    clsPrinters &pr = printer();
    Transaction tx(db());
    for (int copy = 1; copy <= copies; ++copy) {
        printResultsHeading(eventKey, QStringLiteral("Preliminary/Timed Final Results"));
        const int groups = placeFirstSwims(level);
        if (groups == 0)
            continue;
        m_events->setEventKey(eventKey);
        for (int g = 0; g < groups && g < int(m_groups.size()); ++g)
            printPlaceGroup(m_groups[g],
                groups == 1 ? QString() : setup.scoreGroupTitle(g + 1, groups), splits);
        pr.newPage();
    }
    tx.commit();
    pr.endDoc();
}

// Numbered here within the group, not stored: a swim that takes no place is listed after the
// others without a number.
void Scoring::printAgeGroupPlaces(PlaceGroup &rows, bool splits, int minAge, int maxAge)
{
    if (rows.empty())
        return;
    numberAgeGroup(rows, m_event.diving);
    clsPrinters &pr = printer();
    pr.setPageFont();
    pr.lPrintcr(Str(minAge) + QStringLiteral(" - ") + Str(maxAge));
    printGroupRows(rows, splits, 3, 4, false);
    pr.newLine();
}

// Reads only: no place, points or other field is written.
void Scoring::printPrelimByAge(int eventKey, int copies, bool splits)
{
    setCurrentEvent(eventKey);
    if (!m_time)
        m_time = std::make_unique<DTimes>();
    AgeGroupList ages;
    ages.init();
    // Without the groups the printout would be the event's heading alone.
    const QString lacking = ages.lacking(!m_event.relay, m_event.relay);
    if (!lacking.isEmpty()) {
        m_events->setEventKey(eventKey);
        if (m_prompter)
            m_prompter->message(QStringLiteral("The results of event%1 were not printed, as "
                                               "they were asked for by age group. ")
                                    .arg(m_events->numberText())
                    + lacking,
                Prompter::OkOnly | Prompter::Exclamation, QStringLiteral("By age group"));
        return;
    }
    const QList<AgeGroup> groups = m_event.relay ? ages.getRelayAges() : ages.getIndivAges();
    clsPrinters &pr = printer();
    Statement &q = db().prepare(QStringLiteral(
        "SELECT Results.ResultKey, Entry.Entrykey, Swimmer.Frname, Swimmer.Lname, "
        "Teams.TeamCode, Swimmer.AgeClass, Swimmer.Attached, Results.Result, Results.DQ, "
        "Entry.Points, Entry.Unofficial FROM Swimmer "
        "INNER JOIN Entry ON Entry.SwimmerKey = Swimmer.SwimmerKey "
        "INNER JOIN Results ON Results.Entrykey = Entry.Entrykey "
        "INNER JOIN Seeding ON Seeding.ResultKey = Results.ResultKey "
        "INNER JOIN Teams ON Teams.TeamKey = Swimmer.TeamKey "
        "WHERE Entry.EventKey = ? AND Swimmer.Sex = ? AND Swimmer.AgeClass BETWEEN ? AND ? "
        "AND Results.Scratch = 0 AND Results.raceType = ? "
        "ORDER BY Results.DQ DESC, Results.Result, Results.ResultKey"));
    // The first swims this printout is of: the timed finals, or an event's prelims.
    const int round = m_event.final ? racetype::Prelim : racetype::TimedFinal;
    for (int copy = 1; copy <= copies; ++copy) {
        printResultsHeading(eventKey, QStringLiteral("Preliminary/Timed Final Results"));
        pr.setPageFont();
        for (const QString &sex : AgeGroupList::listedSexes()) {
            for (const AgeGroup &group : groups) {
                q.bindAll({ eventKey, sex, group.minage(), group.maxage(), round });
                PlaceGroup rows;
                while (q.step()) {
                    PlaceRow r;
                    r.resultKey = q.intValue(0);
                    r.entryKey = q.intValue(1);
                    r.frname = q.textValue(2);
                    r.lname = q.textValue(3);
                    r.teamCode = q.textValue(4);
                    r.ageClass = q.intValue(5);
                    r.attached = q.intValue(6) != 0;
                    r.result = float(q.doubleValue(7));
                    r.dq = q.intValue(8) != 0;
                    r.points = float(q.doubleValue(9));
                    r.unofficial = q.intValue(10) != 0;
                    rows.push_back(std::move(r));
                }
                q.reset();
                printAgeGroupPlaces(rows, splits, group.minage(), group.maxage());
            }
        }
        pr.newPage();
    }
    pr.endDoc();
}

void Scoring::printFinalResults(int eventKey, int copies, bool splits)
{
    setCurrentEvent(eventKey);
    if (!m_time)
        m_time = std::make_unique<DTimes>();
    m_time->setStrokeKey(m_event.strokeKey);
    tellOfPlanWithoutPoints(eventKey);
    clsPrinters &pr = printer();
    const SetupData setup;
    // At two and three levels the finals are placed in the level's groups, each from first
    // place, as every other placing places them there, and print group by group under the
    // groups' names.
    const PlaceType settings = meetPlaceType();
    const int levelGroups = levelGroupCount(settings.level, m_event.fastCut, m_event.slowCut);
    Transaction tx(db());
    if (levelGroups > 1)
        placeAtLevel(levelGroups, true, settings.basis);
    else
        placeFinalHeats();
    tx.commit();
    const std::vector<PlaceGroup> groups = m_groups;
    const PlaceGroup rows = m_groups.empty() ? PlaceGroup() : m_groups.front();
    const int finalHeats = m_event.diving ? 0 : m_event.finalHeats;
    // Name, club, time (or DQ) and points of one final swim, after its place.
    auto printFinalLine = [&](const PlaceRow &row) {
        pr.Tabbit(5);
        pr.lPrint(row.frname + QLatin1Char(' ') + row.lname);
        pr.Tabbit(30);
        pr.lPrint(teamText(row));
        pr.Tabbit(40);
        if (row.dq) {
            pr.lPrint(QStringLiteral("DQ"));
        } else {
            m_time->setSingle(row.result);
            pr.lPrint(m_time->getFormatted());
        }
        if (row.points > 0.0f) {
            pr.Tabbit(50);
            pr.lPrint(Str(row.points));
        }
        pr.newLine();
    };
    // One line of a group or final heat, a "Tie" where it shares the place before, then its
    // splits and legs.
    auto printBlockLine = [&](const PlaceRow &row, int &previousPlace) {
        pr.leftSide();
        if (row.place > 0)
            pr.lPrint(row.place == previousPlace ? QStringLiteral("Tie") : placeText(row.place));
        previousPlace = row.place;
        printFinalLine(row);
        if (splits && !row.dq)
            printSplitLines(row.resultKey, 7);
        if (m_event.relay)
            printLegNames(m_relayNames->getRelayNameAges(row.resultKey), 7);
    };

    for (int copy = 1; copy <= copies; ++copy) {
        pr.setHeaderFont();
        m_events->setEventKey(eventKey);
        pr.Centerit(QStringLiteral("Final Results - Event: ") + m_events->numberText()
            + QLatin1Char(' ') + m_events->getEventString(0));
        printRecordLines(eventKey);
        pr.setPageFont();
        if (levelGroups > 1) {
            for (std::size_t g = 0; g < groups.size(); ++g) {
                int previousPlace = 0;
                pr.setSubHeadFont();
                pr.newLine();
                pr.lPrintcr(setup.scoreGroupTitle(int(g) + 1, int(groups.size())));
                pr.setPageFont();
                for (const PlaceRow &row : groups[g])
                    printBlockLine(row, previousPlace);
            }
            pr.newPage();
            continue;
        }
        if (m_event.diving) {
            int previousPlace = 0;
            for (const PlaceRow &row : rows) {
                pr.leftSide();
                if (row.place > 0)
                    pr.lPrint(
                        row.place == previousPlace ? QStringLiteral("Tie") : placeText(row.place));
                previousPlace = row.place;
                printFinalLine(row);
            }
            pr.newPage();
            continue;
        }
        std::size_t i = 0;
        for (int heat = finalHeats; heat >= 1; --heat) {
            int previousPlace = 0;
            pr.setSubHeadFont();
            pr.newLine();
            pr.lPrintcr(setup.getFinalHeatName(heat));
            pr.setPageFont();
            for (; i < rows.size() && rows[i].heat == heat; ++i) {
                const PlaceRow &row = rows[i];
                if (!row.scratch)
                    printBlockLine(row, previousPlace);
            }
        }
        pr.newPage();
    }
    pr.endDoc();
}

Scoring::PlaceGroup Scoring::placeSwimOff(StoredValues &stored)
{
    PlaceGroup rows = loadRows(
        QStringLiteral("Results.Scratch = 0 AND Results.raceType = 4 AND Entry.Unofficial = 0"),
        QString(), racetype::SwimOff, racetype::SwimOff, stored);
    sortPlaceOrder(rows, m_event.diving);
    numberPlaces(rows, m_event.diving);
    return rows;
}

void Scoring::printSwimoff(int eventKey, int copies)
{
    setCurrentEvent(eventKey);
    if (!m_time)
        m_time = std::make_unique<DTimes>();
    clsPrinters &pr = printer();
    // The swim-off's own places, in its own rows; the first swims it was swum for keep their
    // shared place and points. The rows are read in the transaction that writes them.
    Transaction tx(db());
    StoredValues stored;
    PlaceGroup rows = placeSwimOff(stored);
    storePlaces(db(), { rows }, std::move(stored.places));
    tx.commit();
    for (int copy = 1; copy <= copies; ++copy) {
        printResultsHeading(eventKey, QStringLiteral("Results of Swimoff"));
        printPlaceGroup(rows, QString(), true);
        pr.newPage();
    }
    pr.endDoc();
}

void Scoring::printSemiResults(int eventKey, int copies, bool splits)
{
    setCurrentEvent(eventKey);
    if (!m_time)
        m_time = std::make_unique<DTimes>();
    clsPrinters &pr = printer();
    StoredValues stored;
    // The swimmers of the semifinal heats; alternates seeded past lane 10 swam no heat.
    PlaceGroup rows = loadRows(
        QStringLiteral("Results.Scratch = 0 AND Results.raceType = 6 AND Entry.Unofficial = 0"),
        QStringLiteral("Seeding.Heat > 0 AND Seeding.Lane BETWEEN 1 AND 10"), racetype::Semifinal,
        racetype::Semifinal, stored);
    sortPlaceOrder(rows, m_event.diving);
    numberPlaces(rows, m_event.diving);
    for (int copy = 1; copy <= copies; ++copy) {
        printResultsHeading(eventKey, QStringLiteral("Semifinal Results"));
        printPlaceGroup(rows, QString(), splits);
        pr.newPage();
    }
    pr.endDoc();
}
