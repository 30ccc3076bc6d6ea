#include "scoring/EventPlacing.h"

#include "foundation/DTimes.h"
#include "foundation/racetype.h"
#include "meet/Events.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

namespace {

constexpr float NoTime = 10000.0f;

struct EventFacts
{
    bool final = false;
    bool diving = false;
    bool relay = false;
    float fastCut = 0;
    float slowCut = 0;
    int plan = 1;
};

EventFacts readFacts(Database &db, int eventKey)
{
    EventFacts f;
    Statement &q = db.prepare(QStringLiteral(
        "SELECT Final, StrokeKey, FastCut, SlowCut, ScoreNameKey FROM Events WHERE EventKey = ?"));
    q.bind(1, eventKey);
    if (q.step()) {
        f.final = q.intValue(0) != 0;
        const int stroke = q.intValue(1);
        f.diving = stroke == 8;
        f.relay = stroke == 6 || stroke == 7;
        f.fastCut = float(q.doubleValue(2));
        f.slowCut = float(q.doubleValue(3));
        f.plan = q.isNull(4) || q.intValue(4) == 0 ? 1 : q.intValue(4);
    }
    q.reset();
    return f;
}

} // namespace

void EventPlacing::setDB(Database &db, Scoring &scoring)
{
    m_db = &db;
    m_scoring = &scoring;
}

Scoring::PlaceGroup EventPlacing::countingRows(int eventKey)
{
    if (!m_db)
        throw DbError(DbError::NoDatabase, QStringLiteral("The placing has no meet database."));
    const EventFacts facts = readFacts(*m_db, eventKey);
    Statement &q = m_db->prepare(QStringLiteral(
        "SELECT Results.ResultKey, Entry.Entrykey, Swimmer.Frname, Swimmer.Lname, "
        "Teams.TeamCode, Teams.TeamShort, Swimmer.AgeClass, Swimmer.Attached, Results.Result, "
        "Entry.SeedTime, Results.DQ, Results.raceType, Seeding.Heat, Seeding.Lane, Entry.Points "
        "FROM Results INNER JOIN Entry ON Entry.Entrykey = Results.Entrykey "
        "INNER JOIN Swimmer ON Swimmer.SwimmerKey = Entry.SwimmerKey "
        "INNER JOIN Teams ON Teams.TeamKey = Swimmer.TeamKey "
        "LEFT JOIN Seeding ON Seeding.ResultKey = Results.ResultKey "
        "WHERE Entry.EventKey = ? AND Results.Scratch = 0 AND Entry.Unofficial = 0 "
        "AND ((? <> 0 AND Results.raceType = 3 AND Seeding.Lane BETWEEN 1 AND 10) "
        "OR (? = 0 AND Results.raceType IN (1, 2))) ORDER BY Results.ResultKey"));
    q.bindAll({ eventKey, facts.final ? 1 : 0, facts.final ? 1 : 0 });
    const QHash<int, SwimOffs::Record> swimOffs
        = facts.final ? QHash<int, SwimOffs::Record>() : SwimOffs::ofEvent(*m_db, eventKey);
    Scoring::PlaceGroup rows;
    while (q.step()) {
        Scoring::PlaceRow r;
        r.resultKey = q.intValue(0);
        r.entryKey = q.intValue(1);
        r.frname = q.textValue(2);
        r.lname = q.textValue(3);
        r.teamCode = q.textValue(4);
        r.teamShort = q.textValue(5);
        r.ageClass = q.intValue(6);
        r.attached = q.intValue(7) != 0;
        r.result = float(q.doubleValue(8));
        r.seedTime = float(q.doubleValue(9));
        r.dq = q.intValue(10) != 0;
        r.raceType = q.intValue(11);
        r.heat = q.intValue(12);
        r.lane = q.intValue(13);
        r.points = float(q.doubleValue(14));
        r.swimOffs = swimOffs.value(r.entryKey);
        rows.push_back(std::move(r));
    }
    q.reset();
    return rows;
}

std::vector<Scoring::PlaceGroup> EventPlacing::place(
    int eventKey, std::vector<Scoring::PlaceGroup> groups)
{
    const EventFacts facts = readFacts(*m_db, eventKey);
    const QList<float> list = facts.relay ? m_scoring->getRelayScores(facts.plan)
                                          : m_scoring->getIndividualScores(facts.plan);
    m_scoring->tellOfPlanWithoutPoints(eventKey);
    Transaction tx(*m_db);
    for (Scoring::PlaceGroup &g : groups) {
        Scoring::sortPlaceOrder(g, facts.diving, facts.final);
        m_scoring->scoreRec(g, list, eventKey, true);
        Scoring::numberPlaces(g, facts.diving);
    }
    // An entry that no group holds (scratched since an earlier placing) keeps no points.
    Scoring::storePoints(*m_db, eventKey, groups, true);
    if (facts.final)
        Scoring::storePlaces(*m_db, eventKey, groups, racetype::Final, racetype::Final);
    else
        Scoring::storePlaces(*m_db, eventKey, groups, racetype::TimedFinal, racetype::Prelim);
    tx.commit();
    return groups;
}

std::vector<Scoring::PlaceGroup> EventPlacing::placeSingle(int eventKey)
{
    if (!readFacts(*m_db, eventKey).final)
        return place(eventKey, { countingRows(eventKey) });
    // The finals as every other command places them, heat by heat. Listed are the swims of
    // the heats: neither the scratched finalists nor the alternates.
    m_scoring->tellOfPlanWithoutPoints(eventKey);
    m_scoring->setCurrentEvent(eventKey);
    m_scoring->placeFinalHeats();
    Scoring::PlaceGroup rows;
    for (const Scoring::PlaceGroup &g : m_scoring->openGroups()) {
        for (const Scoring::PlaceRow &r : g) {
            if (!r.scratch && r.lane <= 10)
                rows.push_back(r);
        }
    }
    return { std::move(rows) };
}

std::vector<Scoring::PlaceGroup> EventPlacing::placeTwoLevel(int eventKey, Basis basis)
{
    const EventFacts facts = readFacts(*m_db, eventKey);
    std::vector<Scoring::PlaceGroup> groups(2);
    for (const Scoring::PlaceRow &r : countingRows(eventKey)) {
        const float value = basis == Basis::Seed ? r.seedTime : r.result;
        groups[value < facts.slowCut ? 0 : 1].push_back(r);
    }
    return place(eventKey, std::move(groups));
}

std::vector<Scoring::PlaceGroup> EventPlacing::placeThreeLevel(int eventKey, Basis basis)
{
    const EventFacts facts = readFacts(*m_db, eventKey);
    std::vector<Scoring::PlaceGroup> groups(3);
    for (const Scoring::PlaceRow &r : countingRows(eventKey)) {
        const float value = basis == Basis::Seed ? r.seedTime : r.result;
        if (value <= facts.fastCut)
            groups[0].push_back(r);
        else if (value <= facts.slowCut)
            groups[1].push_back(r);
        else if (r.result < NoTime)
            groups[2].push_back(r);
    }
    return place(eventKey, std::move(groups));
}

Scoring::PlaceGroup EventPlacing::ageGroupRows(
    int eventKey, const QString &sex, int minAge, int maxAge)
{
    Statement &q = m_db->prepare(QStringLiteral(
        "SELECT Results.ResultKey, Swimmer.Frname, Swimmer.Lname, Teams.TeamCode, "
        "Swimmer.AgeClass, Results.Result, Entry.Points FROM Swimmer "
        "INNER JOIN Entry ON Swimmer.SwimmerKey = Entry.SwimmerKey "
        "INNER JOIN Results ON Entry.Entrykey = Results.Entrykey "
        "INNER JOIN Seeding ON Results.ResultKey = Seeding.ResultKey "
        "INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey "
        "WHERE Entry.EventKey = ? AND Swimmer.Sex = ? AND Swimmer.AgeClass BETWEEN ? AND ? "
        "AND Results.DQ = 0 AND Results.Scratch = 0 AND Results.raceType = 1 "
        "ORDER BY Swimmer.Sex, Results.Result, Results.ResultKey"));
    q.bindAll({ eventKey, sex, minAge, maxAge });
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
        rows.push_back(std::move(r));
    }
    q.reset();
    Scoring::numberPlaces(rows, false);
    return rows;
}

QString EventPlacing::resultText(float result, bool diving)
{
    DTimes t;
    t.setStrokeKey(diving ? 8 : 1);
    t.setSingle(result);
    return t.getFormatted();
}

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
        labels << QStringList { QString::number(r.place) + QStringLiteral("  ") + r.frname
                + QLatin1Char(' ') + r.lname + QStringLiteral("  ") + result,
            r.teamCode + QStringLiteral(" -- ") + title, eventLine, event.meetLine };
        ++counter;
    }
    return labels;
}
