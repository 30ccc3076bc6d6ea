/*
 * Builds and prints an estimated time line. sessionEvents or listEvents turn a session or a list
 * of event keys into Event entries. compute walks each event's swimmers a heat at a time and adds
 * heat times and breaks into per-event rows that carry running elapsed and clock totals. print
 * puts those rows on paper. The Events cursor passed to these functions is moved by each lookup,
 * so callers should not rely on its position after a call.
 */
#include "printouts/TimeLineCalc.h"

#include "entries/RESULTS.h"
#include "foundation/EventListFile.h"
#include "foundation/VbText.h"
#include "foundation/times.h"
#include "meet/Events.h"
#include "platform/db/Database.h"
#include "print/clsPrinters.h"

namespace TimeLineCalc {

namespace {

// A seed time equal to this value is skipped, so the heat keeps the time it already had.
constexpr float noTime = 10000.0f;

float breakValue(const QString &text)
{
    // A refused text keeps the value setText left (10000 for "90"), which adds nothing.
    times t;
    t.setText(text);
    return t.getSingle();
}

// Pads the formatted minutes to the given width so the columns of the rows line up.
QString shown(float packed, int width)
{
    times t;
    t.setSingle(packed);
    return t.getWMinFormatted(width);
}

bool eventExists(Database &db, int key)
{
    // A key of zero or below fails here without touching the database.
    return key > 0
        && db.scalar(QStringLiteral("SELECT COUNT(*) FROM Events WHERE EventKey = ?"), { key })
               .toInt()
        > 0;
}

// The heading of an event without tabs, "" for a key that names no event.
QString headingOf(Events &events, int key)
{
    if (key <= 0)
        return {};
    events.setEventKey(key);
    if (events.eof() || events.cursor().noMatch())
        return {};
    return events.getEventString(0);
}

} // namespace

QString Row::line() const
{
    return label + QLatin1Char('\t') + heats + QStringLiteral("  ") + duration + QLatin1Char('\t')
        + elapsed + clock;
}

float startClock(const QString &text)
{
    // Example: "8:00" gives hours 8 and minutes 0, so (8*60+0)*100 = 48000. "9.30" gives
    // (540+30)*100 = 57000, the minutes since midnight in the minutes part of a packed time.
    qsizetype at = text.indexOf(QLatin1Char(':'));
    if (at < 0)
        at = text.indexOf(QLatin1Char('.'));
    if (at < 0)
        return 0;
    const double hours = EventListFile::lineValue(text.left(at));
    const double minutes = EventListFile::lineValue(text.mid(at + 1));
    return float((hours * 60 + minutes) * 100);
}

QList<Event> sessionEvents(Events &events, int sessionKey, bool finals)
{
    QList<Event> out;
    // Race type 3 selects finals and 1 selects first rounds; the session query's order becomes the
    // list order.
    events.getSession(sessionKey, finals ? 3 : 1);
    for (; !events.eof(); events.moveNext())
        out.append({ events.eventkey(), QLatin1Char(' ') + events.EventNumber().trimmed() });
    events.closeSession();
    return out;
}

QList<Event> listEvents(Events &events, const QList<double> &values)
{
    QList<Event> out;
    out.reserve(values.size());
    for (const double value : values) {
        const int key = EventListFile::eventKey(value);
        bool found = false;
        if (key > 0) {
            events.setEventKey(key);
            found = !events.eof() && !events.cursor().noMatch();
        }
        // Found events are labelled with their number text.
        out.append({ key, found ? events.numberText() : Str(key) });
    }
    return out;
}

QList<Row> compute(
    Database &db, RESULTS &results, const QList<Event> &events, const Options &options)
{
    const float eventBreak = breakValue(options.eventBreak);
    const float heatBreak = breakValue(options.heatBreak);
    // A heat needs a lane: with none the rows would never make up a heat.
    const int lanes = options.lanes < 1 ? 6 : options.lanes;

    times elapsed;
    elapsed.setSingle(0);
    times clock;
    clock.setSingle(startClock(options.start));

    QList<Row> out;
    for (const Event &event : events) {
        times duration;
        duration.setSingle(0);
        int heats = 0;
        if (eventExists(db, event.key)) {
            // Finals read the seeded finalists in their Result order; first rounds read the entry
            // order with seed times.
            Recordset rows = options.finals ? results.getSwimmersInFinals(event.key)
                                            : results.getEntryOrder(event.key);
            // Not reset between heats: a heat without seed times takes the one before it.
            float heatTime = 1.00f;
            while (!rows.eof()) {
                // The loop fills one heat with up to `lanes` rows, and heatTime ends as the last
                // usable time among them. Example: 14 entries in 6 lanes give heats of 6, 6 and 2,
                // which is 3 heats.
                for (int lane = 0; lane < lanes && !rows.eof(); ++lane, rows.moveNext()) {
                    if (options.finals) {
                        heatTime = rows.getSingle(QStringLiteral("Result"));
                    } else {
                        const float seed = rows.getSingle(QStringLiteral("seedTime"));
                        if (seed != noTime)
                            heatTime = seed;
                    }
                }
                duration.addSingle(heatTime);
                // Every heat adds the heat break, the last heat included, and the event break is
                // then added on top.
                duration.addSingle(heatBreak);
                ++heats;
            }
            rows.close();
        }
        // Elapsed and clock advance by the same amounts; they differ only in their starting value.
        elapsed.addSingle(duration.getSingle());
        elapsed.addSingle(eventBreak);
        clock.addSingle(duration.getSingle());
        clock.addSingle(eventBreak);

        Row row;
        row.eventKey = event.key;
        row.label = event.label;
        row.heats = Str(heats);
        row.duration = shown(duration.getSingle(), 8);
        row.elapsed = shown(elapsed.getSingle(), 9);
        row.clock = shown(clock.getSingle(), 10);
        out.append(row);
    }
    return out;
}

void print(clsPrinters &printer, Events &events, const QString &sessionText, const QList<Row> &rows)
{
    printer.setHeaderFont();
    // Four blank lines in the header font come before the title.
    for (int i = 0; i < 4; ++i)
        printer.newLine();
    printer.Centerit(QStringLiteral("Estimated time line for: ") + sessionText);
    printer.newLine();
    printer.setPageFont();
    for (const Row &row : rows) {
        printer.lPrint(row.label);
        printer.Tabbit(5);
        // Each row moves the events cursor to look up its heading.
        printer.lPrint(headingOf(events, row.eventKey));
        printer.Tabbit(40);
        printer.lPrint(row.heats);
        printer.Tabbit(45);
        printer.lPrint(row.duration);
        printer.Tabbit(55);
        printer.lPrint(row.elapsed);
        printer.Tabbit(65);
        printer.lPrintcr(row.clock);
    }
    printer.endDoc();
}

} // namespace TimeLineCalc
