#pragma once

// Shared steps of the whole-meet scenarios: seeding an event the way the seed command does,
// and the checks every seeded meet must pass, read straight from the tables so that they do
// not depend on the query family under test.

#include "foundation/SetupData.h"
#include "meet/Events.h"
#include "platform/db/Database.h"
#include "platform/printer/RecordingPrinter.h"
#include "seeding/Seeding.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <ostream>

inline std::ostream &operator<<(std::ostream &os, const QString &s)
{
    return os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << s;
}
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << "{ ";
    for (const QString &s : list)
        *os << s << ' ';
    *os << '}';
}

namespace Scenario {

// The seed dialog's "Seed/Print" for one event: the click on the event places it with the
// current options, then seedOneEvent starts it afresh and places it again. Events with
// finals are circle-seeded.
inline void seedLikeTheSeedCommand(
    Seeding &seeding, Events &events, int eventKey, bool fastestFirst = false, int heatLimit = 0)
{
    events.getEvent(eventKey);
    const Seeding::SeedOptions options {
        .circle = events.final(), .fastestFirst = fastestFirst, .heatLimit = heatLimit
    };
    seeding.getEvent(eventKey, options);
    seeding.seedEvent(eventKey, options);
    seeding.getEvent(eventKey, options);
}

inline QList<int> intColumn(Database &db, const QString &sql, const QVariantList &values = {})
{
    QList<int> out;
    auto stmt = db.prepareFresh(sql);
    stmt->bindAll(values);
    while (stmt->step())
        out << stmt->intValue(0);
    return out;
}

inline int count(Database &db, const QString &sql, const QVariantList &values = {})
{
    return db.scalar(sql, values).toInt();
}

struct Seat
{
    int seedKey = 0;
    int heat = 0;
    int lane = 0;
    bool operator==(const Seat &o) const
    {
        return seedKey == o.seedKey && heat == o.heat && lane == o.lane;
    }
};

// The Seeding rows of an event's first swims, by result key (several rows of one swim all
// kept, so a doubled row shows).
using EventSeating = QMap<int, QList<Seat>>;

inline EventSeating seatingOf(Database &db, int eventKey)
{
    EventSeating out;
    auto stmt = db.prepareFresh(QStringLiteral(
        "SELECT Results.ResultKey, Seeding.SeedKey, Seeding.Heat, Seeding.Lane "
        "FROM (Results INNER JOIN Entry ON Entry.Entrykey = Results.Entrykey) "
        "LEFT JOIN Seeding ON Seeding.ResultKey = Results.ResultKey "
        "WHERE Entry.EventKey = ? AND Results.raceType IN (1, 2) AND Results.Scratch = 0 "
        "ORDER BY Results.ResultKey, Seeding.SeedKey"));
    stmt->bindAll({ eventKey });
    while (stmt->step()) {
        QList<Seat> &seats = out[stmt->intValue(0)];
        if (!stmt->isNull(1))
            seats << Seat { stmt->intValue(1), stmt->intValue(2), stmt->intValue(3) };
    }
    return out;
}

// What is wrong with an event's first-swim seeding, one text per fault; empty when every
// unscratched first swim has exactly one Seeding row in a heat and a lane of the pool, no two
// share a heat and lane, and no scratched first swim has a Seeding row.
inline QStringList seatingFaults(Database &db, int eventKey, int lanes)
{
    QStringList faults;
    const EventSeating seating = seatingOf(db, eventKey);
    QSet<QPair<int, int>> taken;
    for (auto it = seating.begin(); it != seating.end(); ++it) {
        if (it->size() != 1) {
            faults << QStringLiteral("event %1: swim %2 has %3 Seeding rows")
                          .arg(eventKey)
                          .arg(it.key())
                          .arg(it->size());
            continue;
        }
        const Seat seat = it->first();
        if (seat.heat < 1 || seat.lane < 1 || seat.lane > lanes)
            faults << QStringLiteral("event %1: swim %2 at heat %3 lane %4")
                          .arg(eventKey)
                          .arg(it.key())
                          .arg(seat.heat)
                          .arg(seat.lane);
        else if (taken.contains({ seat.heat, seat.lane }))
            faults << QStringLiteral("event %1: heat %2 lane %3 taken twice")
                          .arg(eventKey)
                          .arg(seat.heat)
                          .arg(seat.lane);
        taken.insert({ seat.heat, seat.lane });
    }
    const int scratchedWithRow = count(db,
        QStringLiteral("SELECT COUNT(*) FROM (Results INNER JOIN Entry ON Entry.Entrykey = "
                       "Results.Entrykey) INNER JOIN Seeding ON Seeding.ResultKey = "
                       "Results.ResultKey WHERE Entry.EventKey = ? AND Results.raceType IN "
                       "(1, 2) AND Results.Scratch <> 0"),
        { eventKey });
    if (scratchedWithRow > 0)
        faults << QStringLiteral("event %1: %2 scratched swims keep a Seeding row")
                      .arg(eventKey)
                      .arg(scratchedWithRow);
    return faults;
}

// Every text drawn, in order, without empty texts and page numbers.
inline QStringList printedTexts(const RecordingPrinter &printer)
{
    static const QRegularExpression pageNumber(QStringLiteral("^Page \\d+$"));
    QStringList out;
    for (const RecordingPrinter::Page &page : printer.allPages()) {
        for (const RecordingPrinter::Text &t : page.texts) {
            if (!t.text.isEmpty() && !pageNumber.match(t.text).hasMatch())
                out << t.text;
        }
    }
    return out;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lines of a scoreboard seed file (CR LF ends each line but the last).
// A line end that is not CR LF shows as a line holding "<LF>".
inline QList<QByteArray> scoreboardLines(const QString &path)
{
    QByteArray bytes = fileBytes(path);
    if (bytes.endsWith("\r\n"))
        bytes.chop(2);
    QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].endsWith('\r'))
            lines[i].chop(1);
        else
            lines[i] = "<LF>";
    }
    return lines;
}

// The number of lines a scoreboard seed file of the event must have: line 1, ten lines for
// each heat before the last one, and the lanes of the last heat up to its last swimmer.
inline int expectedScoreboardLines(Database &db, int eventKey)
{
    auto stmt = db.prepareFresh(QStringLiteral(
        "SELECT Seeding.Heat, MAX(Seeding.Lane) FROM (Results INNER JOIN Entry ON "
        "Entry.Entrykey = Results.Entrykey) INNER JOIN Seeding ON Seeding.ResultKey = "
        "Results.ResultKey WHERE Entry.EventKey = ? AND Results.raceType IN (1, 2) AND "
        "Results.Scratch = 0 AND Seeding.Heat > 0 AND Seeding.Lane BETWEEN 1 AND 10 "
        "GROUP BY Seeding.Heat ORDER BY Seeding.Heat DESC LIMIT 1"));
    stmt->bindAll({ eventKey });
    if (!stmt->step())
        return 1;
    return 1 + 10 * (stmt->intValue(0) - 1) + stmt->intValue(1);
}

} // namespace Scenario
