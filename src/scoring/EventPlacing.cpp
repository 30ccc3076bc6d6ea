/*
 * Places one event through a Scoring object and returns its groups, lists the swims of one age
 * range, and builds award label text. The three place functions differ only in the Scoring call
 * they hand to place. place prepares Scoring for the event, runs that call, then copies Scoring's
 * open groups without their scratched rows. ageGroupRows reads swims with its own query and
 * numbers them; awardLabels and resultText only format.
 */
#include "scoring/EventPlacing.h"

#include "foundation/DTimes.h"
#include "foundation/racetype.h"
#include "meet/Events.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"

// Neither object is owned; both must outlive every later call.
void EventPlacing::setDB(Database &db, Scoring &scoring)
{
    m_db = &db;
    m_scoring = &scoring;
}

std::vector<Scoring::PlaceGroup> EventPlacing::place(
    int eventKey, const std::function<void()> &placeIt)
{
    // A placing asked for before setDB throws DbError with NoDatabase.
    if (!m_db)
        throw DbError(DbError::NoDatabase, QStringLiteral("The placing has no meet database."));
    m_scoring->tellOfPlanWithoutPoints(eventKey);
    // The Scoring calls made in placeIt take no event key, so the current event must be set before
    // they run.
    m_scoring->setCurrentEvent(eventKey);
    placeIt();
    // The final heats also hold their scratched finalists, which take no place; alternates
    // are in no group.
    std::vector<Scoring::PlaceGroup> groups;
    for (const Scoring::PlaceGroup &g : m_scoring->openGroups()) {
        Scoring::PlaceGroup rows;
        for (const Scoring::PlaceRow &r : g) {
            if (!r.scratch)
                rows.push_back(r);
        }
        groups.push_back(std::move(rows));
    }
    return groups;
}

std::vector<Scoring::PlaceGroup> EventPlacing::placeSingle(int eventKey)
{
    return place(eventKey, [this, eventKey] {
        // As every other placing of the single level: the finals of an event with finals
        // score, a timed final only when it counts for the team scores.
        const bool score = m_db->scalar(QStringLiteral("SELECT Final <> 0 OR Scoring <> 0 "
                                                       "FROM Events WHERE EventKey = ?"),
                                   { eventKey })
                               .toBool();
        m_scoring->placeSingleLevel(score);
    });
}

std::vector<Scoring::PlaceGroup> EventPlacing::placeTwoLevel(int eventKey, Basis basis)
{
    return place(eventKey, [this, basis] { m_scoring->placeTwoLevels(true, basis); });
}

std::vector<Scoring::PlaceGroup> EventPlacing::placeThreeLevel(int eventKey, Basis basis)
{
    return place(eventKey, [this, basis] { m_scoring->placeThreeLevels(true, basis); });
}

Scoring::PlaceGroup EventPlacing::ageGroupRows(
    int eventKey, const QString &sex, int minAge, int maxAge)
{
    // When no event has this key, found is false and the swims are numbered as neither diving nor
    // finals; stroke key 8 marks diving.
    Statement &event = m_db->prepare(
        QStringLiteral("SELECT StrokeKey, Final FROM Events WHERE EventKey = ?"));
    event.bindAll({ eventKey });
    const bool found = event.step();
    const bool diving = found && event.intValue(0) == 8;
    const bool finals = found && event.intValue(1) != 0;
    event.reset();
    // Built once, on the first call. The fragment from ageGroupSwims holds the fifth placeholder,
    // bound below to ageGroupRound(finals). Ordering by result and then by result key gives tied
    // swims a fixed order.
    static const QString sql = QStringLiteral(
        "SELECT Results.ResultKey, Swimmer.Frname, Swimmer.Lname, Teams.TeamCode, "
        "Swimmer.AgeClass, Results.Result, Entry.Points, Entry.Unofficial, Seeding.Heat "
        "FROM Swimmer "
        "INNER JOIN Entry ON Swimmer.SwimmerKey = Entry.SwimmerKey "
        "INNER JOIN Results ON Entry.Entrykey = Results.Entrykey "
        "INNER JOIN Seeding ON Results.ResultKey = Seeding.ResultKey "
        "INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey "
        "WHERE Entry.EventKey = ? AND Swimmer.Sex = ? AND Swimmer.AgeClass BETWEEN ? AND ? "
        "AND Results.DQ = 0 AND ")
        + Scoring::ageGroupSwims()
        + QStringLiteral(" ORDER BY Swimmer.Sex, Results.Result, Results.ResultKey");
    Statement &q = m_db->prepare(sql);
    q.bindAll({ eventKey, sex, minAge, maxAge, Scoring::ageGroupRound(finals) });
    Scoring::PlaceGroup rows;
    while (q.step()) {
        Scoring::PlaceRow r;
        r.resultKey = q.intValue(0);
        r.frname = q.textValue(1);
        r.lname = q.textValue(2);
        r.teamCode = q.textValue(3);
        r.ageClass = q.intValue(4);
        r.result = float(q.doubleValue(5));
        r.points = float(q.doubleValue(6));
        r.unofficial = q.intValue(7) != 0;
        r.heat = q.intValue(8);
        rows.push_back(std::move(r));
    }
    q.reset();
    // A diving event is never numbered as finals, even when its Final flag is set.
    Scoring::numberAgeGroup(rows, diving, finals && !diving);
    return rows;
}

// Stroke key 8 for a diver, and 1 otherwise, picks the form DTimes writes the result in.
QString EventPlacing::resultText(float result, bool diving)
{
    DTimes t;
    t.setStrokeKey(diving ? 8 : 1);
    t.setSingle(result);
    return t.getFormatted();
}

// count limits swims, not labels. A row without a place is skipped and does not use up the count,
// and a relay swim uses one however many labels it makes. With count 3 and places 1, 0, 2, 3, 4,
// labels go to places 1, 2 and 3; a relay with count 3 gives twelve labels.
QList<QStringList> EventPlacing::awardLabels(const Scoring::PlaceGroup &rows,
    const LabelEvent &event, int count, const QString &title,
    const std::function<QStringList(int)> &legNames)
{
    QList<QStringList> labels;
    int counter = 1;
    const QString eventLine = QStringLiteral("Event") + Events::numberText(event.eventNumber)
        + QStringLiteral(": ") + event.heading;
    for (const Scoring::PlaceRow &r : rows) {
        if (counter > count)
            break;
        if (r.place <= 0)
            continue;
        const QString result = resultText(r.result, event.diving);
        if (event.relay) {
            const QStringList legs = legNames ? legNames(r.resultKey) : QStringList();
            for (int leg = 0; leg < 4; ++leg) {
                // Each of a relay's four labels carries place, names, result and title on one
                // line, then the event and meet lines, then that leg's name when legNames supplied
                // one.
                QStringList label { QString::number(r.place) + QStringLiteral("  ") + r.frname
                        + QLatin1Char(' ') + r.lname + QStringLiteral("  ") + result
                        + QLatin1Char(' ') + title,
                    eventLine, event.meetLine };
                if (leg < legs.size())
                    label << legs.at(leg);
                labels << label;
            }
            ++counter;
            continue;
        }
        // An individual label has four lines: place, name and result; club code and title; event;
        // meet.
        labels << QStringList { QString::number(r.place) + QStringLiteral("  ") + r.frname
                + QLatin1Char(' ') + r.lname + QStringLiteral("  ") + result,
            r.teamCode + QStringLiteral(" -- ") + title, eventLine, event.meetLine };
        ++counter;
    }
    return labels;
}
