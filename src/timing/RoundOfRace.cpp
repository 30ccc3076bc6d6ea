#include "timing/RoundOfRace.h"

#include "meet/SeededRounds.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <QSet>

#include <cmath>

namespace {

constexpr int FirstSwims = 1;

// A console time and a stored result are the same swim's within a hundredth's rounding.
bool sameTime(double a, double b)
{
    return std::fabs(a - b) < 0.005;
}

} // namespace

int RoundOfRace::roundOfName(const QString &name)
{
    if (name == QLatin1String("Prelims/TF"))
        return FirstSwims;
    if (name == QLatin1String("Finals"))
        return 3;
    if (name == QLatin1String("Semifinals"))
        return 6;
    if (name == QLatin1String("Swim-off"))
        return 4;
    return 0;
}

QString RoundOfRace::nameOfRound(int round)
{
    switch (round) {
    case FirstSwims:
        return QStringLiteral("Prelims/TF");
    case 3:
        return QStringLiteral("Finals");
    case 6:
        return QStringLiteral("Semifinals");
    case 4:
        return QStringLiteral("Swim-off");
    default:
        return {};
    }
}

RoundOfRace::RoundOfRace(Database &db, int eventKey, int heat, const QString &roundName)
    : m_round(roundOfName(roundName))
{
    if (m_round == 0 || eventKey <= 0)
        return;
    QSet<int> rounds;
    {
        Statement &q = db.prepare(
            QStringLiteral("SELECT DISTINCT Results.raceType FROM Results INNER JOIN Entry ON "
                           "Results.Entrykey = Entry.Entrykey WHERE Entry.EventKey = ?"));
        q.bind(1, eventKey);
        while (q.step())
            rounds.insert(SeededRounds::roundOf(q.intValue(0)));
        q.reset();
    }
    if (rounds.isEmpty())
        return;
    {
        // The swims of the heat that hold a time, disqualified ones too (a DQ keeps its time).
        Statement &q = db.prepare(QStringLiteral(
            "SELECT Results.raceType, Seeding.Lane, Results.Result FROM (Results INNER JOIN Entry "
            "ON Results.Entrykey = Entry.Entrykey) INNER JOIN Seeding ON Seeding.ResultKey = "
            "Results.ResultKey WHERE Entry.EventKey = ? AND Seeding.Heat = ? "
            "AND Results.Scratch = 0"));
        q.bindAll({ eventKey, heat });
        while (q.step()) {
            const double result = q.doubleValue(2);
            const int lane = q.intValue(1);
            if (result > 0 && result < 10000 && lane >= 1 && lane <= 10)
                m_stored[SeededRounds::roundOf(q.intValue(0))].insert(lane, result);
        }
        q.reset();
    }
    const QList<SeededRounds::Mark> marks = SeededRounds::of(db, eventKey);
    // This round's heats were last made what they are by its seeding, or by a renumbering from
    // this heat or one before it.
    bool seeded = false;
    for (const SeededRounds::Mark &mark : marks) {
        if (mark.round != m_round)
            continue;
        seeded = seeded || mark.fromHeat == 0;
        if (mark.fromHeat <= heat && (!m_from || mark.moment >= m_from->at))
            m_from = Moment { mark.moment, mark.fromHeat > 0 };
    }
    if (m_round != FirstSwims && !seeded && !m_from) {
        m_untold = QStringLiteral("cannot be told to be of the %1: they were seeded before the "
                                  "program kept when")
                       .arg(nameOfRound(m_round));
    }
    // The later rounds seeded after this one: a race from then on may be theirs.
    for (const int other : std::as_const(rounds)) {
        if (other == m_round || other == FirstSwims)
            continue;
        std::optional<QDateTime> seededAt;
        for (const SeededRounds::Mark &mark : marks) {
            if (mark.round == other && mark.fromHeat == 0 && (!seededAt || mark.moment < *seededAt))
                seededAt = mark.moment;
        }
        if (!seededAt) {
            // Seeded before the program kept when: before this round, unless this is the first
            // swims, whose races it may then share from a moment not known.
            if (m_round == FirstSwims && m_untold.isEmpty())
                m_untold = QStringLiteral("cannot be told to be of the %1: the %2 were seeded "
                                          "before the program kept when")
                               .arg(nameOfRound(m_round), nameOfRound(other));
            continue;
        }
        if (m_from && *seededAt < m_from->at)
            continue;
        if (!m_until || *seededAt < *m_until) {
            m_until = *seededAt;
            m_untilRound = other;
        }
    }
    m_active = true;
}

RoundVerdict RoundOfRace::judge(const ConsoleRace &race) const
{
    if (!m_active)
        return {};
    // The rounds whose stored times the race's lanes give, by how many more agree than not.
    int thisScore = -1;
    int otherScore = -1;
    int otherRound = 0;
    for (auto it = m_stored.cbegin(); it != m_stored.cend(); ++it) {
        int agree = 0;
        int differ = 0;
        for (auto lane = it->cbegin(); lane != it->cend(); ++lane) {
            const float time = race.times.value(lane.key() - 1);
            if (time <= 0)
                continue;
            if (sameTime(time, lane.value()))
                ++agree;
            else
                ++differ;
        }
        // A lane typed or corrected by hand after the race was saved holds another time than
        // the console's: a race that gives the round's stored times in every other lane is
        // that round's, however few its lanes.
        if (agree == 0 || (agree <= differ && differ > 1))
            continue;
        if (it.key() == m_round) {
            thisScore = agree - differ;
        } else if (agree - differ > otherScore) {
            otherScore = agree - differ;
            otherRound = it.key();
        }
    }
    if (otherScore >= 0 && otherScore >= thisScore)
        return { RoundVerdict::OtherRound,
            QStringLiteral("holds the times stored in the %1").arg(nameOfRound(otherRound)) };
    if (thisScore >= 0)
        return {};
    if (!m_untold.isEmpty())
        return { RoundVerdict::Untold, m_untold };

    // Its moment: a whole one, or the day it was written.
    QDateTime first;
    QDateTime last;
    if (race.writtenDate.isValid() && race.writtenTime.isValid()) {
        first = last = QDateTime(race.writtenDate, race.writtenTime);
    } else if (race.writtenDate.isValid()) {
        first = QDateTime(race.writtenDate, QTime(0, 0));
        last = QDateTime(race.writtenDate, QTime(23, 59, 59));
    } else if (m_from || m_until) {
        return { RoundVerdict::Untold, QStringLiteral("holds no date it was written") };
    } else {
        return {};
    }
    if (m_from && last < m_from->at)
        return {
            RoundVerdict::OtherRound,
            m_from->renumbered
                ? QStringLiteral("was written before the heats were renumbered")
                : QStringLiteral("was written before the %1 were seeded").arg(nameOfRound(m_round))
        };
    if (m_until && first >= *m_until)
        return { RoundVerdict::Untold,
            QStringLiteral("was written after the %1 were seeded, and may be theirs")
                .arg(nameOfRound(m_untilRound)) };
    if ((m_from && first < m_from->at) || (m_until && last >= *m_until))
        return { RoundVerdict::Untold,
            QStringLiteral("cannot be told to be of the %1 by the day it was written")
                .arg(nameOfRound(m_round)) };
    return {};
}
