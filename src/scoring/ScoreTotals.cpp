/*
 * Sums the points of counting entries into team and swimmer totals for the score pages. Both lists
 * share one query body (Counting) and its filter bindings, read rows sorted so that each team's or
 * swimmer's rows come together, fold them into one ScoreKid per group, and then sort the lines by
 * total, highest first. setDB must come before any query, because db() throws a DbError otherwise.
 * places and sameTotal turn a sorted list into printed places, where equal totals share one.
 */
#include "scoring/ScoreTotals.h"

#include "foundation/VbText.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"

namespace {

// The swims that count, one row per entry. Entry.Points is the entry's one value, so an entry
// with two counting swims (race types 1 and 3 of one event) adds it once.
const char *const Counting
    = "FROM Swimmer INNER JOIN Entry ON Swimmer.SwimmerKey = Entry.SwimmerKey "
      "INNER JOIN Events ON Entry.EventKey = Events.EventKey "
      "INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey "
      "WHERE Events.EventKey <= :limit AND Entry.Points > 0 AND Events.Scoring <> 0 "
      "AND Events.TimeTrial = 0 AND Entry.Unofficial = 0 "
      "AND EXISTS (SELECT 1 FROM Results WHERE Results.Entrykey = Entry.Entrykey "
      "AND Results.raceType IN (1, 3) AND Results.Result > 0 AND Results.Result < 10000 "
      "AND Results.Scratch = 0) "
      "AND (:allAges <> 0 OR (Events.Minage = :minAge AND Events.Maxage = :maxAge)) ";

// Binds the named parameters of Counting; :allAges goes in as 1 or 0 because the query compares it
// with 0.
void bindFilter(Statement &q, const ScoreTotals::Filter &filter)
{
    q.bind(":limit", filter.limit);
    q.bind(":allAges", filter.allAges ? 1 : 0);
    q.bind(":minAge", filter.minAge);
    q.bind(":maxAge", filter.maxAge);
}

} // namespace

void ScoreTotals::setDB(Database &db)
{
    m_db = &db;
}

Database &ScoreTotals::db() const
{
    if (!m_db)
        throw DbError(
            DbError::NoDatabase, QStringLiteral("The score totals have no meet database."));
    return *m_db;
}

// Only attached swimmers count for teams. Rows arrive sorted by code, so a row whose code differs
// from the last line's starts a new team; QString comparison is case-sensitive, like the BINARY
// order.
QList<ScoreKid> ScoreTotals::ScoreTeamSex(const QString &sex, const Filter &filter)
{
    // Codes that differ only in letter case are separate teams.
    Statement &q = db().prepare(QStringLiteral("SELECT Teams.TeamCode, Entry.Points ")
        + QLatin1String(Counting)
        + QStringLiteral("AND Swimmer.Attached <> 0 AND (:sex = 'N' OR Events.Sex = :sex) "
                         "ORDER BY Teams.TeamCode COLLATE BINARY, Entry.Entrykey"));
    bindFilter(q, filter);
    q.bind(":sex", sex);
    QList<ScoreKid> lines;
    while (q.step()) {
        const QString code = q.textValue(0);
        if (lines.isEmpty() || lines.last().team() != code) {
            ScoreKid line;
            line.setTeam(code);
            lines << line;
        }
        lines.last().addSum(float(q.doubleValue(1)));
    }
    // Reset after the last row so the prepared statement can run again on the next call.
    q.reset();
    putInOrder(lines);
    return lines;
}

// Only events with StrokeKey at most 5 count here. Rows are sorted by swimmer key, so each
// swimmer's rows are contiguous; names, age class and team come from the first row, and later rows
// only add points.
QList<ScoreKid> ScoreTotals::ScoreIndivSex(const QString &sex, const Filter &filter)
{
    Statement &q
        = db().prepare(QStringLiteral("SELECT Swimmer.SwimmerKey, Swimmer.Frname, Swimmer.Lname, "
                                      "Swimmer.AgeClass, Teams.TeamCode, Entry.Points ")
            + QLatin1String(Counting)
            + QStringLiteral("AND Swimmer.Sex = :sex AND Events.StrokeKey <= 5 "
                             "ORDER BY Swimmer.SwimmerKey, Events.EventKey DESC, Entry.Entrykey"));
    bindFilter(q, filter);
    q.bind(":sex", sex);
    QList<ScoreKid> lines;
    while (q.step()) {
        const int key = q.intValue(0);
        if (lines.isEmpty() || lines.last().key() != key) {
            ScoreKid line;
            line.setKey(key);
            line.setFrname(q.textValue(1));
            line.setLname(q.textValue(2));
            line.setAge(q.intValue(3));
            line.setTeam(q.textValue(4));
            lines << line;
        }
        lines.last().addSum(float(q.doubleValue(5)));
    }
    q.reset();
    putInOrder(lines);
    return lines;
}

// Matches the code with surrounding spaces trimmed; where several teams share it, the lowest
// TeamKey wins, and no match gives an empty name.
QString ScoreTotals::teamName(const QString &teamCode)
{
    Statement &q = db().prepare(QStringLiteral(
        "SELECT TeamName FROM Teams WHERE TeamCode = ? ORDER BY TeamCode, TeamKey LIMIT 1"));
    q.bind(1, teamCode.trimmed());
    const QString name = q.step() ? q.textValue(0) : QString();
    q.reset();
    return name;
}

// Sorts highest total first: for each position i, any later line with a higher total is swapped
// in, e.g. 3, 5, 7 becomes 7, 5, 3. Equal totals can still change order through other swaps: 5a,
// 5b, 7 ends as 7, 5b, 5a.
void ScoreTotals::putInOrder(QList<ScoreKid> &lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        for (qsizetype j = i; j < lines.size(); ++j) {
            if (lines.at(i).sum() < lines.at(j).sum())
                lines.swapItemsAt(i, j);
        }
    }
}

// Expects lines sorted highest first; a line whose total matches the one before takes that place,
// and the next different total takes its position plus one.
QList<int> ScoreTotals::places(const QList<ScoreKid> &lines)
{
    QList<int> out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0 && sameTotal(lines.at(i).sum(), lines.at(i - 1).sum()))
            out << out.last();
        else
            out << int(i + 1);
    }
    return out;
}

// Totals count as equal when Str prints them the same, so float sums that differ only beyond the
// printed digits tie.
bool ScoreTotals::sameTotal(float a, float b)
{
    return Str(a) == Str(b);
}
