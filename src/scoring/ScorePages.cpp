/*
 * Builds the HTML of the two whole-meet score pages in memory. A Page gathers lines and turns them
 * into the page's bytes only at the end. writeHead opens each page according to the head's scope
 * and adds the meet name and date. The team and individual writers then ask ScoreTotals for one
 * list of totals per sex and age group, printing each line after its place from
 * ScoreTotals::places; filterFor carries the head's event limit and the group's ages into every
 * query.
 */
#include "scoring/ScorePages.h"

#include "foundation/Dates.h"
#include "foundation/HtmlText.h"
#include "foundation/SwimmerAge.h"
#include "foundation/VbText.h"
#include "meet/Events.h"
#include "scoring/ScoreTotals.h"

using HtmlText::escape;

namespace {

// Text of one page, grown line by line; it becomes bytes only when bytes() is called.
class Page
{
public:
    void line(const QString &text)
    {
        m_text += text;
        // Every line ends in CR LF, the last one included.
        m_text += QLatin1String("\r\n");
    }
    QByteArray bytes() const { return HtmlText::toPageBytes(m_text); }

private:
    QString m_text;
};

QString quoted(qint64 colour)
{
    return QLatin1Char('"') + ScorePages::HexCol(colour) + QLatin1Char('"');
}

// Only the AllEvents scope opens the html document, the body with its background colour and the
// centring; UpToEvent opens just the text colour and names the last event counted; Unchosen writes
// no heading. Every scope then adds the escaped meet name and its long date.
void writeHead(Page &page, const ScorePages::Head &head, bool team)
{
    const QString textColour = QStringLiteral("<Font color=") + quoted(head.foreColour) + '>';
    switch (head.scope) {
    case ScorePages::Head::Scope::AllEvents:
        page.line(team ? QStringLiteral("<html><Title>Team Scoring</title>")
                       : QStringLiteral("<html><Title>Individual Scoring</title>"));
        page.line(QStringLiteral("<body bgcolor=") + quoted(head.backColour) + '>');
        page.line(QStringLiteral("<Center>"));
        page.line(textColour);
        page.line(team ? QStringLiteral("<H1>Team Scores for all Events</h1>")
                       : QStringLiteral("<H1>Individual Scores for all Events</h1>"));
        break;
    case ScorePages::Head::Scope::UpToEvent:
        page.line(textColour);
        page.line((team ? QStringLiteral("<h1>Team Scoring through Event: ")
                        : QStringLiteral("<h1>Individual Scoring through Event: "))
            + escape(Events::numberText(head.limitNumber)) + QStringLiteral("</h1>"));
        break;
    case ScorePages::Head::Scope::Unchosen:
        break;
    }
    page.line(QStringLiteral("<h2>") + escape(head.meetName) + QStringLiteral("</h2>"));
    page.line(
        QStringLiteral("<h3>") + escape(Dates::longDate(head.meetDate)) + QStringLiteral("</h3>"));
}

// minAge and maxAge are copied from the group even when allAges is set; the query then ignores
// them, so a default AgeGroup serves the all-ages table.
ScoreTotals::Filter filterFor(const ScorePages::Head &head, bool allAges, const AgeGroup &group)
{
    ScoreTotals::Filter f;
    f.limit = head.limit;
    f.allAges = allAges;
    f.minAge = group.minage();
    f.maxAge = group.maxage();
    return f;
}

} // namespace

QString ScorePages::HexCol(qint64 colour)
{
    return QLatin1Char('#') + HtmlText::hexColour(colour);
}

QByteArray ScorePages::writeTeamPage(
    ScoreTotals &totals, const Head &head, bool allAges, const QList<AgeGroup> &ages)
{
    Page page;
    writeHead(page, head, true);
    page.line(QStringLiteral("</font></center>"));
    // With allAges, one default AgeGroup stands for the single table; otherwise there is one table
    // per group, and an empty ages list gives a page of headings only.
    const QList<AgeGroup> tables = allAges ? QList<AgeGroup> { AgeGroup() } : ages;
    for (const AgeGroup &group : tables) {
        page.line(QStringLiteral("<table><tr>"));
        // N asks ScoreTeamSex for every event sex at once, giving the combined cell beside girls
        // and boys.
        for (const char *sex : { "F", "M", "N" }) {
            const QString code = QLatin1String(sex);
            const QList<ScoreKid> lines
                = totals.ScoreTeamSex(code, filterFor(head, allAges, group));
            page.line(QStringLiteral("<Td valign=\"top\">"));
            page.line(allAges ? QStringLiteral("<b>All Ages</b><br>")
                              : QStringLiteral("<b>") + escape(group.AgeString())
                        + QStringLiteral("</b><br>"));
            page.line(code == QLatin1String("F") ? QStringLiteral("<b>Girls</b><br>")
                    : code == QLatin1String("M") ? QStringLiteral("<b>Boys</b><br>")
                                                 : QStringLiteral("<b>Combined</b><br>"));
            page.line(QStringLiteral("<pre>"));
            // Places follow the highest-first order ScoreTotals already gave; tied totals share a
            // place, e.g. totals 40, 32, 32, 20 print places 1, 2, 2, 4.
            const QList<int> places = ScoreTotals::places(lines);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const ScoreKid &k = lines.at(i);
                // teamName runs one query per printed line.
                page.line(Str(places.at(i)) + ' ' + escape(k.team()) + ' ' + Str(k.sum()) + ' '
                    + escape(totals.teamName(k.team())));
            }
            page.line(QStringLiteral("</pre>"));
            page.line(QStringLiteral("</td>"));
        }
        page.line(QStringLiteral("</tr></table>"));
    }
    return page.bytes();
}

QByteArray ScorePages::writeIndivPage(
    ScoreTotals &totals, const Head &head, const QList<AgeGroup> &ages)
{
    Page page;
    writeHead(page, head, false);
    const QString textColour = QStringLiteral("<Font color=") + quoted(head.foreColour) + '>';
    // Two passes, women then men, with no combined list, since ScoreIndivSex matches the swimmer's
    // own sex.
    for (const char *sex : { "F", "M" }) {
        const QString code = QLatin1String(sex);
        page.line(code == QLatin1String("F") ? QStringLiteral("<h2>Women's Events</h2>")
                                             : QStringLiteral("<h2>Men's Events</h2>"));
        // Closes the centring and colour that writeHead opened; each cell below opens the text
        // colour again for its heading.
        page.line(QStringLiteral("</center>"));
        page.line(QStringLiteral("</font>"));
        page.line(QStringLiteral("<table><tr>"));
        for (const AgeGroup &group : ages) {
            // allAges is false here, so each cell counts only events whose age limits equal the
            // group's exactly.
            const QList<ScoreKid> lines = totals.ScoreIndivSex(code, filterFor(head, false, group));
            page.line(QStringLiteral("<td valign=\"top\">"));
            page.line(textColour);
            page.line(
                QStringLiteral("<b>") + escape(group.AgeString()) + QStringLiteral("</b><br>"));
            page.line(QStringLiteral("</font>"));
            page.line(QStringLiteral("<pre>"));
            const QList<int> places = ScoreTotals::places(lines);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const ScoreKid &k = lines.at(i);
                page.line(Str(places.at(i)) + ' ' + escape(k.Frname()) + ' ' + escape(k.Lname())
                    + SwimmerAge::str(k.age()) + ' ' + escape(k.team()) + Str(k.sum()));
            }
            page.line(QStringLiteral("</pre>"));
            page.line(QStringLiteral("</td>"));
        }
        page.line(QStringLiteral("</tr></table>"));
    }
    page.line(QStringLiteral("</body></html>"));
    return page.bytes();
}
