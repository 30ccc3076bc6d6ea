/*
 * Wraps the RESULTS page buffer and the printer wrapper for the program printouts. setUp must run
 * before any line is added, and end lays out everything buffered and ends the job. openEvent
 * stores the per-event state that the line helpers read later: the event key, the relay and diving
 * flags, and the stroke key given to the formatter. All time texts go through the single time
 * formatter that RESULTS shares, so each helper sets its value just before formatting.
 */
#include "printouts/ProgramPage.h"

#include "entries/RESULTS.h"
#include "foundation/DTimes.h"
#include "foundation/stroke.h"
#include "meet/Comments.h"
#include "meet/Events.h"
#include "meet/RelayNames.h"
#include "meet/records.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "print/clsPrinters.h"
#include "print/printPage.h"

namespace {
// The column, in widths of a "9", where relayLegLines prints leg pairs.
constexpr int LegColumn = 6;
// The width limit for a full name, measured in widths of "9".
constexpr float WidestName = 20.0f;
} // namespace

ProgramPage::ProgramPage(RESULTS &results, clsPrinters &printer)
    : m_results(results)
    , m_printer(printer)
    , m_page(results.page())
{ }

void ProgramPage::setUp(const QString &header, const QString &subheader, int firstPage)
{
    m_page.setPrinter(m_printer);
    m_printer.setPageNum(firstPage);
    m_page.setHeader(header, subheader);
    m_results.events().openTable();
}

void ProgramPage::end()
{
    m_page.endDoc();
}

void ProgramPage::font(int kind)
{
    m_page.setFont(m_printer, kind);
}

void ProgramPage::put(const QString &text, int column)
{
    m_page.lPrint(text, column);
}

void ProgramPage::endLine(const QString &text, int column)
{
    m_page.lPrintcr(text, column);
}

void ProgramPage::breakLine(const QString &text, int column)
{
    m_page.lprintBreak(text, column);
}

void ProgramPage::openEvent(int eventKey)
{
    m_eventKey = eventKey;
    Events &events = m_results.events();
    font(Subhead);
    events.getEvent(eventKey);
    const int strokeKey = events.strokeKey();
    m_results.timeFormatter().setStrokeKey(strokeKey);
    m_relay = stroke().isRelay(strokeKey);
    // An event counts as diving only when its stroke key equals the diving key that stroke
    // reports.
    m_diving = strokeKey == stroke().getDiving();
    endLine();
    font(Subhead);
}

void ProgramPage::eventNotes(int eventKey)
{
    // The comment is read, never made: an event without a comment row simply has none.
    Database *db = m_results.comments().database();
    // Only the event's first comment by key is read. The prepared statement is reset after
    // stepping so the next event can bind it again.
    Statement &st = db->prepare(QStringLiteral(
        "SELECT Comment FROM Comments WHERE EventKey = ? ORDER BY CommentKey LIMIT 1"));
    st.bind(1, eventKey);
    const QString comment = st.step() ? st.textValue(0) : QString();
    st.reset();
    if (!comment.isEmpty()) {
        endLine(m_results.comments().getCommentLabel() + QStringLiteral(": ") + comment, 3);
        endLine();
    }
    const QList<RecordHolder> list = m_results.meetRecords().getRecords(eventKey);
    for (const RecordHolder &r : list) {
        // A record with a time of 0 or less is not printed.
        if (r.getTime() > 0)
            endLine(r.getName().trimmed() + QStringLiteral(": ") + r.getHolder().trimmed()
                    + QLatin1Char(' ') + timeText(r.getTime()),
                3);
    }
}

QString ProgramPage::recordMark(float time) const
{
    return m_results.meetRecords().getThisRecChar(time);
}

QString ProgramPage::nameText(const Recordset &row) const
{
    return nameText(row.getText(QStringLiteral("Frname")), row.getText(QStringLiteral("Lname")));
}

QString ProgramPage::nameText(const QString &first, const QString &last) const
{
    const QString full = first + QLatin1Char(' ') + last;
    // For example, if "Christopher Longname" measures wider than 20 nines, it becomes "C
    // Longname".
    if (m_page.tabTextWidth(full) > WidestName)
        return first.left(1) + QLatin1Char(' ') + last;
    return full;
}

QString ProgramPage::teamCodeText(const Recordset &row)
{
    const QString code = row.getText(QStringLiteral("TeamCode"));
    return row.getBool(QStringLiteral("Attached")) ? code : QStringLiteral("un") + code;
}

QString ProgramPage::timeText(float value)
{
    DTimes &t = m_results.timeFormatter();
    t.setSingle(value);
    return t.getFormatted();
}

QString ProgramPage::dqTimeText(float value, bool dq)
{
    DTimes &t = m_results.timeFormatter();
    // The mark is set before the value so that the formatted text already carries it.
    t.setDQ(dq);
    t.setSingle(value);
    const QString text = t.getFormatted();
    // The formatter keeps its mark until told otherwise; the next line shows its own time.
    t.setDQ(false);
    return text;
}

void ProgramPage::relayLegLines(int resultKey)
{
    const QStringList legs = m_results.relayNames().getRelayNameAges(resultKey);
    QString held;
    // A fifth leg, an alternate, is never printed.
    const qsizetype count = std::min<qsizetype>(legs.size(), 4);
    for (qsizetype i = 0; i < count; ++i) {
        const QString &leg = legs.at(i);
        // Tracing three legs A, B and C: i=0 holds "A, ", i=1 prints "A,  B,", i=2 holds "C, "
        // and, being last, prints "C" alone.
        if (i % 2 == 0) {
            held = leg + QStringLiteral(", ");
            if (i + 1 == count)
                endLine(leg, LegColumn);
        } else {
            endLine(held + QLatin1Char(' ') + leg + (i == 1 ? QStringLiteral(",") : QString()),
                LegColumn);
            held.clear();
        }
    }
}
