#include "seeding/SeedCardPrinter.h"

#include "foundation/DTimes.h"
#include "foundation/VbText.h"
#include "foundation/course.h"
#include "foundation/stroke.h"
#include "meet/Events.h"
#include "platform/db/Database.h"
#include "platform/printer/PrinterSurface.h"
#include "print/Labels.h"

namespace {
constexpr double kTwipsPerInch = 1440.0;
constexpr double kSlotInches = 3.5;
constexpr int kLetter = 1;
constexpr int kA4 = 9;
constexpr int kSlotsPerPage = 3;

bool seatedInLane(const SeedCardPrinter::Row &row)
{
    return row.heat > 0 && row.lane >= 1 && row.lane <= 10;
}

// A number on a Canadian card: a blank in front, where its sign would be, and one behind.
QString cardNumber(int value)
{
    return Str(value) + QLatin1Char(' ');
}

QString cardNumber(const QString &eventNumber)
{
    return Events::numberText(eventNumber) + QLatin1Char(' ');
}

// The seed time, or in a diving event the points.
QString formatted(const SeedCardPrinter::Row &row)
{
    DTimes t;
    t.setStrokeKey(row.strokeKey);
    t.setSingle(row.seedTime);
    return t.getFormatted();
}
} // namespace

SeedCardPrinter::SeedCardPrinter(Database &db)
    : m_db(db)
    , m_events(std::make_unique<Events>())
{
    m_events->setDB(db);
}

SeedCardPrinter::~SeedCardPrinter() = default;

QList<SeedCardPrinter::Row> SeedCardPrinter::rows(int eventKey, bool preseeded)
{
    const QString order = preseeded
        ? QStringLiteral("ORDER BY Seeding.Heat, Seeding.Lane, Results.ResultKey")
        : QStringLiteral("ORDER BY Entry.SeedTime, Results.ResultKey");
    Statement &stmt = m_db.prepare(
        QStringLiteral(
            "SELECT Events.EventNumber, Swimmer.Frname, Swimmer.Lname, Swimmer.AgeClass, "
            "Teams.TeamCode, Seeding.Heat, Seeding.Lane, Entry.SeedTime, Events.StrokeKey "
            "FROM (((Events INNER JOIN Entry ON Events.EventKey = Entry.EventKey) "
            "INNER JOIN Swimmer ON Entry.SwimmerKey = Swimmer.SwimmerKey) "
            "INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey) "
            "INNER JOIN (Seeding INNER JOIN Results ON Seeding.ResultKey = Results.ResultKey) "
            "ON Entry.Entrykey = Results.Entrykey "
            "WHERE Events.EventKey = ? AND Results.Scratch = 0 ")
        + order);
    stmt.bindAll({ eventKey });
    QList<Row> rows;
    while (stmt.step()) {
        Row row;
        row.eventNumber = stmt.textValue(0);
        row.frname = stmt.textValue(1);
        row.lname = stmt.textValue(2);
        row.ageClass = stmt.intValue(3);
        row.teamCode = stmt.textValue(4);
        row.heat = stmt.intValue(5);
        row.lane = stmt.intValue(6);
        row.seedTime = float(stmt.doubleValue(7));
        row.strokeKey = stmt.intValue(8);
        rows.append(row);
    }
    return rows;
}

QStringList SeedCardPrinter::cardLines(const Row &row, const QString &eventHeading, bool preseeded)
{
    QStringList lines;
    if (preseeded) {
        lines << QStringLiteral("      Heat:") + Str(row.heat) + QStringLiteral("  Lane:")
                + Str(row.lane);
    }
    lines << row.frname + QLatin1Char(' ') + row.lname + QStringLiteral("    ") + formatted(row);
    lines << QStringLiteral("Event:") + Events::numberText(row.eventNumber) + QLatin1Char(' ')
            + eventHeading;
    lines << row.teamCode;
    return lines;
}

float SeedCardPrinter::offsetTwips(const QString &text)
{
    return float(Val(text) * 10.0 * kTwipsPerInch / 2.54);
}

void SeedCardPrinter::print(
    const QList<int> &eventKeys, bool preseeded, bool canadian, float xOffset, float yOffset)
{
    m_cardCounter = 0;
    m_labels = std::make_unique<Labels>();
    for (int eventKey : eventKeys) {
        if (canadian)
            printCanadianCards(eventKey, preseeded, xOffset, yOffset);
        else
            printLabelCards(eventKey, preseeded);
    }
    m_labels->endDoc();
    m_labels.reset();
}

void SeedCardPrinter::printLabelCards(int eventKey, bool preseeded)
{
    m_events->setEventKey(eventKey);
    const QString heading = m_events->getEventString(0);
    QList<QStringList> cards;
    for (const Row &row : rows(eventKey, preseeded)) {
        if (!preseeded || seatedInLane(row))
            cards.append(cardLines(row, heading, preseeded));
    }
    for (const QStringList &card : cards)
        m_labels->printLabel(card);
}

void SeedCardPrinter::printCanadianCards(int eventKey, bool preseeded, float xOffset, float yOffset)
{
    m_events->setEventKey(eventKey);
    const int distance = m_events->Distance();
    const QString strokeName = stroke().getCanadianStrokeName(m_events->strokeKey());
    const QString courseText = course().getCourseString(m_events->SeedCourseKey());
    const QList<Row> eventRows = rows(eventKey, preseeded);

    // Each event is a print job of its own, on a label object of its own; the one before is
    // let go first, so that it hands the printer back before the new one takes it.
    m_labels.reset();
    m_labels = std::make_unique<Labels>();
    PrinterSurface &p = *m_labels->labelPrinter();
    // The lowest line of a card: the heat and lane, or the club.
    const double cardDepth = (preseeded ? 3.1 : 1.35) * kTwipsPerInch;
    for (const Row &row : eventRows) {
        if (!seatedInLane(row))
            continue;
        // A card whose lines would reach below the page (a page shorter than three slots, a
        // large Y offset) goes to the top of the next page instead of losing its last lines.
        if (m_cardCounter > 0
            && m_cardCounter * kSlotInches * kTwipsPerInch + yOffset + cardDepth
                    + p.textHeight(QStringLiteral("X"))
                > p.pageHeight()) {
            m_cardCounter = 0;
            // An event's first card begins a page of its own job anyway.
            if (p.documentOpen())
                p.newPage();
        }
        const double slotTop = m_cardCounter * kSlotInches * kTwipsPerInch + yOffset;
        auto put = [&](double yInches, double xInches, const QString &text) {
            p.setCurrentX(xInches * kTwipsPerInch + xOffset);
            p.setCurrentY(slotTop + yInches * kTwipsPerInch);
            p.print(text, false);
        };
        put(0.5, 0.18, cardNumber(row.eventNumber));
        put(0.5, 1.125, cardNumber(distance));
        put(0.5, 2.0, strokeName);
        put(0.5, 3.25, courseText);
        put(0.5, 3.75, row.ageClass == 0 ? QString() : cardNumber(row.ageClass));
        put(0.5, 4.25, formatted(row));
        put(0.875, 0.5, row.frname + QLatin1Char(' ') + row.lname);
        put(1.35, 0.5, row.teamCode);
        if (preseeded) {
            put(3.1, 0.5, cardNumber(row.heat));
            put(3.1, 1.0, cardNumber(row.lane));
        }

        ++m_cardCounter;
        const int paper = p.paperSize();
        if ((paper == kLetter || paper == kA4) && m_cardCounter < kSlotsPerPage)
            continue;
        m_cardCounter = 0;
        p.newPage();
    }
    m_labels->endDoc();
}
