// Press results of RESULTS: the club scores and each event's first places in run-on text, on
// paper (straight through the printer wrapper) or as a text file for a newspaper.

#include "entries/RESULTS.h"

#include "foundation/DTimes.h"
#include "foundation/SetupData.h"
#include "foundation/VbText.h"
#include "foundation/racetype.h"
#include "foundation/stroke.h"
#include "foundation/times.h"
#include "meet/Events.h"
#include "meet/RelayNames.h"
#include "platform/db/Recordset.h"
#include "platform/files/WholeFile.h"
#include "print/clsPrinters.h"
#include "printouts/PressScores.h"
#include "scoring/PlacesShown.h"
#include "scoring/ScoreTotals.h"
#include "scoring/Scoring.h"

#include <QSet>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr int TeamsALine = 7;

QStringList clubScoreTexts(RESULTS &results)
{
    return pressClubScores(results.scoring().TeamScore(0, 100, results.events().maxevents()));
}

// Whether the meet places its events in the groups of the two or three levels.
bool atLevels()
{
    const QString level = SetupData().getScoreLevel();
    return level == QLatin1String("TwoLevel") || level == QLatin1String("ThreeLevel");
}

QString pressTeamName(const Recordset &row)
{
    if (!row.getBool(QStringLiteral("Attached")))
        return QStringLiteral("UN");
    const QString shortName = row.getText(QStringLiteral("TeamShort"));
    return shortName.isEmpty() ? row.getText(QStringLiteral("TeamCode")) : shortName;
}

struct PressEvent
{
    QString name; // empty when the event has no results
    QStringList entries; // "1. Ann Lee, CLB, 30.12; ", or a group's name "Fast group: "
    QList<int> counts; // 1 an individual place, 2 a relay place (one a printed line), 0 a name
};

// The entry of the cursor's row: its place (none for a disqualified swim), name, club and
// time ("DQ" for a disqualified swim); on paper a relay shows its legs' short names in
// brackets, in the file the names with ages in parentheses.
void addEntry(
    PressEvent &out, RESULTS &results, const Recordset &rows, int place, bool relay, bool forFile)
{
    DTimes &time = results.timeFormatter();
    QString text = place > 0 ? Str(place) + QStringLiteral(". ") : QString();
    if (!relay)
        text += rows.getText(QStringLiteral("Frname")) + QLatin1Char(' ')
            + rows.getText(QStringLiteral("Lname")) + QStringLiteral(", ");
    text += pressTeamName(rows) + QStringLiteral(", ");
    if (place > 0) {
        time.setSingle(rows.getSingle(QStringLiteral("Result")));
        text += time.getFormatted();
    } else {
        text += QStringLiteral("DQ");
    }
    if (relay) {
        const int resultKey = rows.getInt(QStringLiteral("ResultKey"));
        const QStringList legs = forFile ? results.relayNames().getRelayNameAges(resultKey)
                                         : results.relayNames().getShortRelayNames(resultKey);
        text += forFile ? QStringLiteral(" (") : QStringLiteral(" [");
        // The four legs who swam; an alternate (a fifth leg) swam nothing and would run on
        // into the fourth leg's name.
        for (qsizetype i = 0; i < qMin<qsizetype>(legs.size(), 4); ++i)
            text += legs.at(i) + (i < 3 ? QStringLiteral(", ") : QString());
        text += forFile ? QStringLiteral("); ") : QStringLiteral("]; ");
        out.counts << 2;
    } else {
        text += QStringLiteral("; ");
        out.counts << 1;
    }
    out.entries << text;
}

int raceTypeOf(const Recordset &rows)
{
    // The finals rows carry no race type.
    return rows.hasField(QStringLiteral("raceType")) ? rows.getInt(QStringLiteral("raceType"))
                                                     : racetype::Final;
}

// The place of the cursor's row: the one the placing stored, or where none is stored the one
// it would store; 0 for a swim that cannot take one, and for a swim-off, which is no result of
// the event (it would list its swimmers a second time).
int placeOf(PlacesShown &shown, int eventKey, const Recordset &rows)
{
    const int raceType = raceTypeOf(rows);
    if (raceType == racetype::SwimOff)
        return 0;
    return shown.place(eventKey, raceType, rows.getInt(QStringLiteral("ResultKey")),
        rows.getInt(QStringLiteral("Place")), rows.getSingle(QStringLiteral("Result")),
        rows.getBool(QStringLiteral("DQ")));
}

// Whether the cursor's row is a disqualified swim of the event (by its flag, or by "DQ" typed
// as its time), listed after the placed swims with "DQ" and no place.
bool disqualifiedSwim(const Recordset &rows)
{
    return raceTypeOf(rows) != racetype::SwimOff
        && times::disqualified(
            rows.getSingle(QStringLiteral("Result")), rows.getBool(QStringLiteral("DQ")));
}

// The event's first places, at most the lane count of swims: the placed swims in place order,
// each with the place the placing stored, or where none is stored the place it would store (a
// tie shows the place it shares), then the disqualified swims without a place, as the results
// list shows them. The swims without a time, not swum yet, or of a swim-off are no first places.
// Where the meet places the event in the groups of the two or three levels (`levels` is the meet's
// level), each group's first places, as many as the lane count, follow the group's name; a
// disqualified swim that no group holds follows the last group.
PressEvent pressEvent(RESULTS &results, PlacesShown &shown, int eventKey, bool forFile, bool levels)
{
    PressEvent out;
    Events &events = results.events();
    events.setEventKey(eventKey);
    const int strokeKey = events.strokeKey();
    results.timeFormatter().setStrokeKey(strokeKey);
    const bool relay = stroke().isRelay(strokeKey);
    const bool finals = events.final();
    Recordset rows = results.getResults(eventKey);
    events.getEvent(eventKey);
    if (rows.eof())
        return out;
    events.getEventString(0);
    out.name = events.getEventName() + QStringLiteral(": ");
    const int lanes = SetupData().getLanes();
    const Scoring::LevelGroups groups
        = levels ? results.scoring().levelGroupsOf(eventKey, finals) : Scoring::LevelGroups();
    // One list of first places under `name` (none for a null name), at most the lane count:
    // of the rows that `next` moves the cursor to, the placed swims in place order (equal
    // places in the cursor's order), then the disqualified ones in the cursor's order (only the
    // latter without `placedToo`). `next(true)` moves to the first such row, `next(false)` to
    // the one after; false past the last.
    const auto list = [&](const std::function<bool(bool first)> &next, const QString &name,
                          bool placedToo) {
        std::vector<std::pair<int, int>> placed; // place, result key
        QList<int> disqualified;
        for (bool at = next(true); at; at = next(false)) {
            const int place = placeOf(shown, eventKey, rows);
            const int key = rows.getInt(QStringLiteral("ResultKey"));
            if (place > 0) {
                if (placedToo)
                    placed.emplace_back(place, key);
            } else if (disqualifiedSwim(rows)) {
                disqualified << key;
            }
        }
        std::stable_sort(placed.begin(), placed.end(),
            [](const auto &a, const auto &b) { return a.first < b.first; });
        int n = 1;
        bool named = name.isNull();
        const auto add = [&](int key, int place) {
            rows.findFirst(
                [key](const Recordset &r) { return r.getInt(QStringLiteral("ResultKey")) == key; });
            if (!named) {
                out.entries << name + QStringLiteral(": ");
                out.counts << 0;
                named = true;
            }
            addEntry(out, results, rows, place, relay, forFile);
            ++n;
        };
        for (const auto &[place, key] : placed) {
            if (n > lanes)
                break;
            add(key, place);
        }
        for (const int key : std::as_const(disqualified)) {
            if (n > lanes)
                break;
            add(key, 0);
        }
    };
    // The cursor's rows that `pick` selects, in its order.
    const auto rowsWhere = [&rows](const std::function<bool(const Recordset &)> &pick) {
        return [&rows, pick](bool first) {
            if (first)
                rows.moveFirst();
            else
                rows.moveNext();
            while (!rows.eof() && !pick(rows))
                rows.moveNext();
            return !rows.eof();
        };
    };
    if (groups.isEmpty()) {
        list(rowsWhere([](const Recordset &) { return true; }), QString(), true);
        rows.close();
        return out;
    }
    QSet<int> grouped;
    for (std::size_t g = 0; g < groups.resultKeys.size(); ++g) {
        const QList<int> &keys = groups.resultKeys[g];
        for (const int key : keys)
            grouped.insert(key);
        // The group's swims in its place order.
        qsizetype i = 0;
        const auto inGroup = [&rows, &keys, &i](bool first) {
            if (first)
                i = 0;
            for (; i < keys.size(); ++i) {
                const int key = keys.at(i);
                if (rows.findFirst([key](const Recordset &r) {
                        return r.getInt(QStringLiteral("ResultKey")) == key;
                    })) {
                    ++i;
                    return true;
                }
            }
            return false;
        };
        list(inGroup, groups.names.value(int(g)), true);
    }
    list(rowsWhere([&grouped](const Recordset &r) {
        return !grouped.contains(r.getInt(QStringLiteral("ResultKey")));
    }),
        QString(), false);
    rows.close();
    return out;
}

} // namespace

QStringList pressClubScores(const QList<ScoreKid> &ranking)
{
    QStringList out;
    float previous = 0;
    for (qsizetype i = 0; i < ranking.size(); ++i) {
        const ScoreKid &kid = ranking.at(i);
        const QString place = !ScoreTotals::sameTotal(kid.sum(), previous) ? Str(int(i + 1))
                                                                           : QStringLiteral(" Tie");
        previous = kid.sum();
        out << place + QStringLiteral(". ") + kid.shortName() + QLatin1Char(',') + Str(kid.sum())
                + QLatin1Char(';');
    }
    return out;
}

void RESULTS::printPressResults(clsPrinters &printer, const QList<int> &eventKeys,
    const QString &header, const QString &subheader)
{
    events().openTable();
    printer.setHeaderFont();
    printer.Centerit(header);
    printer.setSubHeadFont();
    printer.Centerit(subheader);
    printer.setPageFont();

    printer.lPrint(QStringLiteral("Team Scores: "));
    int onLine = 0;
    for (const QString &team : clubScoreTexts(*this)) {
        printer.lPrint(team);
        if (++onLine == TeamsALine) {
            printer.lPrintcr(QString());
            onLine = 0;
        }
    }
    const bool levels = atLevels();
    PlacesShown shown(db());
    for (int eventKey : eventKeys) {
        const PressEvent event = pressEvent(*this, shown, eventKey, false, levels);
        printer.lPrintcr(QString());
        printer.setBold();
        if (event.name.isEmpty())
            continue;
        printer.lPrint(event.name);
        printer.setPlain();
        printer.lPrintcr(QString());
        int count = 0;
        for (qsizetype i = 0; i < event.entries.size(); ++i) {
            if (event.counts.at(i) == 0) {
                // A group's name on a line of its own.
                if (count > 0)
                    printer.lPrintcr(QString());
                printer.lPrintcr(event.entries.at(i));
                count = 0;
                continue;
            }
            printer.lPrint(event.entries.at(i));
            count += event.counts.at(i);
            if (count >= 2) {
                printer.lPrintcr(QString());
                count = 0;
            }
        }
    }
    printer.endDoc();
}

QStringList RESULTS::pressResultLines(
    const QList<int> &eventKeys, const QString &header, const QString &subheader)
{
    events().openTable();
    QStringList lines { header, subheader, QString() };
    lines << QStringLiteral("Team Scores: ") + clubScoreTexts(*this).join(QString());
    const bool levels = atLevels();
    PlacesShown shown(db());
    for (int eventKey : eventKeys) {
        const PressEvent event = pressEvent(*this, shown, eventKey, true, levels);
        lines << event.name + event.entries.join(QString());
    }
    return lines;
}

bool RESULTS::printPressResultsToFile(const QString &fileName, const QList<int> &eventKeys,
    const QString &header, const QString &subheader, QString *error)
{
    QByteArray bytes;
    for (const QString &line : pressResultLines(eventKeys, header, subheader))
        bytes += line.toUtf8() + "\r\n";
    return WholeFile::write(fileName, bytes, error);
}
