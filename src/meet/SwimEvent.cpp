#include "meet/SwimEvent.h"

#include "foundation/VbText.h"
#include "foundation/racetype.h"
#include "meet/TextMeasure.h"
#include "platform/db/Database.h"

namespace {

// A name narrower than this (in twips of the lists' dialog font) gets a second tab, so the
// club codes of short and long names line up.
constexpr int TwoTabWidth = 1410;

// Every query names its columns the same way, whatever table a mode reads them from, so the
// getters need not know the mode. Booleans are stored -1/0, so "DQ DESC" puts the rows that
// are not disqualified first. Rows equal in the ordering fields come in key order, so a list
// never changes from one opening to the next.
//
// Seeding.SeedKey is selected wherever heat is, so that a heat written through the cursor
// reaches its Seeding row. Every query carries the event's stroke, so that diving scores read
// as points.

// Order of a ranking by a time field: a diving event (stroke 8) ranks its scores, seed scores
// too, from the highest down, every other event its times from the fastest up; a dive without
// a score (0 or a code) ranks after the scored ones, as a swim without a time does.
#define RankingOrder(time)                                                                         \
    "CASE WHEN Events.strokeKey = 8 AND " time " > 0 AND " time " < 10000 "                        \
    "THEN -" time " ELSE " time " END"

const char *const SeedTimeQuery
    = "SELECT Swimmer.SwimmerKey AS swimmerKey, Swimmer.Frname AS Frname, "
      "Swimmer.Lname AS Lname, Teams.TeamCode AS teamcode, Events.EventKey AS eventkey, "
      "Entry.Unofficial AS unofficial, Entry.SeedTime AS seedTime, "
      "Events.strokeKey AS strokeKey "
      "FROM Entry "
      "INNER JOIN Swimmer ON Swimmer.SwimmerKey = Entry.SwimmerKey "
      "INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey "
      "INNER JOIN Events ON Entry.EventKey = Events.EventKey "
      "WHERE Entry.EventKey = ? "
      "ORDER BY " RankingOrder("Entry.SeedTime") ", Entry.Entrykey";

const char *const ResultTimeQuery
    = "SELECT Swimmer.SwimmerKey AS swimmerKey, Swimmer.Frname AS Frname, "
      "Swimmer.Lname AS Lname, Events.EventKey AS eventkey, Teams.TeamCode AS teamcode, "
      "Results.Result AS result, Entry.Unofficial AS unofficial, Results.DQ AS DQ, "
      "Results.ResultKey AS resultKey, Events.strokeKey AS strokeKey "
      "FROM Entry "
      "INNER JOIN Swimmer ON Swimmer.SwimmerKey = Entry.SwimmerKey "
      "INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey "
      "INNER JOIN Events ON Entry.EventKey = Events.EventKey "
      "INNER JOIN Results ON Entry.Entrykey = Results.Entrykey "
      "WHERE Entry.EventKey = ? AND Results.Scratch = 0 "
      "AND (Results.raceType = 1 OR Results.raceType = 2) AND Results.DQ = 0 "
      "ORDER BY Results.DQ DESC, " RankingOrder("Results.Result") ", Results.ResultKey";

// Modes ESeeding, ESwimOff and ESemis; the race-type and event conditions follow.
const char *const SeedingSelect
    = "SELECT Swimmer.SwimmerKey AS swimmerKey, Swimmer.Frname AS Frname, Results.DQ AS DQ, "
      "Swimmer.Lname AS Lname, Entry.EventKey AS eventkey, Entry.Unofficial AS unofficial, "
      "Results.Result AS result, Results.Backup AS BACKUP, Entry.Points AS Points, "
      "Entry.SeedTime AS seedTime, Teams.TeamCode AS teamcode, Results.Scratch AS SCRATCH, "
      "Results.ResultKey AS resultKey, Seeding.Heat AS heat, Seeding.Lane AS lane, "
      "Seeding.SeedKey AS SeedKey, Events.strokeKey AS strokeKey "
      "FROM Entry "
      "INNER JOIN Results ON Results.Entrykey = Entry.Entrykey "
      "INNER JOIN Swimmer ON Swimmer.SwimmerKey = Entry.SwimmerKey "
      "INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey "
      "INNER JOIN Seeding ON Results.ResultKey = Seeding.ResultKey "
      "LEFT JOIN Events ON Events.EventKey = Entry.EventKey "
      "WHERE Results.Scratch = 0 AND ";

const char *const SeedingOrder = " ORDER BY Seeding.Heat, Seeding.Lane, Results.ResultKey";

const char *const FinalTimeQuery
    = "SELECT Events.EventKey AS eventkey, Swimmer.SwimmerKey AS swimmerKey, "
      "Swimmer.Frname AS Frname, Swimmer.Lname AS Lname, Teams.TeamCode AS teamcode, "
      "Seeding.Heat AS heat, Results.DQ AS DQ, Entry.Unofficial AS unofficial, "
      "Results.Result AS result, Results.raceType AS raceType, Results.ResultKey AS resultKey, "
      "Seeding.SeedKey AS SeedKey, Events.strokeKey AS strokeKey "
      "FROM Entry "
      "INNER JOIN Events ON Events.EventKey = Entry.EventKey "
      "INNER JOIN Swimmer ON Swimmer.SwimmerKey = Entry.SwimmerKey "
      "INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey "
      "INNER JOIN Results ON Entry.Entrykey = Results.Entrykey "
      "INNER JOIN Seeding ON Results.ResultKey = Seeding.ResultKey "
      "WHERE Entry.EventKey = ? AND Results.raceType = 3 AND Seeding.Heat > 0 "
      "AND Results.Scratch = 0 "
      "ORDER BY Seeding.Heat DESC, Results.DQ DESC, " RankingOrder(
          "Results.Result") ", Results.ResultKey";

// Results is the swimmer's first swim, Results_1 the final and Seeding the final's seeding.
// "result", "DQ", "BACKUP" and "resultKey" are the final's; "PrelimResult" and "SCRATCH"
// the first swim's.
const char *const FinalSeedingQuery
    = "SELECT Swimmer.SwimmerKey AS swimmerKey, Swimmer.Frname AS Frname, "
      "Swimmer.Lname AS Lname, Teams.TeamCode AS teamcode, Entry.Unofficial AS unofficial, "
      "Seeding.Heat AS heat, Seeding.Lane AS lane, Results.raceType AS PrelimRaceType, "
      "Results.Result AS PrelimResult, Entry.EventKey AS eventkey, Results.Scratch AS SCRATCH, "
      "Results_1.raceType AS raceType, Results_1.Result AS result, Results_1.DQ AS DQ, "
      "Results_1.Place AS Place, Results_1.Backup AS BACKUP, Results_1.ResultKey AS resultKey, "
      "Seeding.SeedKey AS SeedKey, Events.strokeKey AS strokeKey "
      "FROM Entry "
      "INNER JOIN Swimmer ON Swimmer.SwimmerKey = Entry.SwimmerKey "
      "INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey "
      "INNER JOIN Results ON Entry.Entrykey = Results.Entrykey "
      "INNER JOIN Results AS Results_1 ON Results_1.Entrykey = Entry.Entrykey "
      "INNER JOIN Seeding ON Seeding.ResultKey = Results_1.ResultKey "
      "LEFT JOIN Events ON Events.EventKey = Entry.EventKey "
      "WHERE Entry.EventKey = ? AND Seeding.Heat > 0 "
      "AND (Results.raceType = 1 OR Results.raceType = 2) "
      "AND Results_1.Scratch = 0 AND Results_1.raceType = 3 "
      "ORDER BY Seeding.Heat, Seeding.Lane, Results_1.ResultKey";

#undef RankingOrder

} // namespace

SwimEvent::SwimEvent() = default;
SwimEvent::~SwimEvent() = default;

void SwimEvent::setDB(Database &db)
{
    recClose();
    m_db = &db;
    m_combined.setDB(db);
}

void SwimEvent::setMeasure(const TextMeasure *measure)
{
    m_measure = measure;
}

const TextMeasure &SwimEvent::measure()
{
    if (m_measure)
        return *m_measure;
    if (!m_ownMeasure)
        m_ownMeasure = std::make_unique<FontTextMeasure>();
    return *m_ownMeasure;
}

void SwimEvent::getEvent(int eventKey, Mode mode)
{
    m_mode = mode;
    switch (mode) {
    case EPrelim:
        getEventbySeedTime(eventKey);
        break;
    case EResults:
        getEventByResultTime(eventKey);
        break;
    case ESeeding:
        getPrelimSeeding(eventKey);
        break;
    case EFinals:
        geteventbyFinalTime(eventKey);
        break;
    case FSeeding:
        getFinalsSeeding(eventKey);
        break;
    case ESwimOff:
        getSwimoffSeeding(eventKey);
        break;
    case ESemis:
        getSemiSeeding(eventKey);
        break;
    default:
        break;
    }
}

void SwimEvent::getEventbySeedTime(int eventKey)
{
    open(EPrelim, SeedTimeQuery, { eventKey });
}

void SwimEvent::getEventByResultTime(int eventKey)
{
    open(EResults, ResultTimeQuery, { eventKey });
}

void SwimEvent::getPrelimSeeding(int eventKey)
{
    openSeeding(ESeeding, eventKey, { racetype::TimedFinal, racetype::Prelim }, true);
}

void SwimEvent::geteventbyFinalTime(int eventKey)
{
    open(EFinals, FinalTimeQuery, { eventKey });
}

void SwimEvent::getFinalsSeeding(int eventKey)
{
    open(FSeeding, FinalSeedingQuery, { eventKey });
}

void SwimEvent::getSwimoffSeeding(int eventKey)
{
    openSeeding(ESwimOff, eventKey, { racetype::SwimOff }, false);
}

void SwimEvent::getSemiSeeding(int eventKey)
{
    openSeeding(ESemis, eventKey, { racetype::Semifinal }, false);
}

void SwimEvent::openSeeding(Mode mode, int eventKey, const QList<int> &raceTypes, bool wholeGroup)
{
    QVariantList keys { eventKey };
    // A database made before combined events existed has no Combined table: then no event
    // is in a group.
    if (wholeGroup && m_db && m_db->tableExists(QStringLiteral("Combined"))
        && m_combined.isCombined(eventKey)) {
        keys.clear();
        for (int key : m_combined.getGroup(m_combined.getGroupNumber()))
            keys.append(key);
        if (keys.isEmpty())
            keys.append(eventKey);
    }
    const auto marks = [](qsizetype count) {
        QStringList list;
        for (qsizetype i = 0; i < count; ++i)
            list.append(QStringLiteral("?"));
        return list.join(QLatin1Char(','));
    };
    QVariantList values;
    for (int raceType : raceTypes)
        values.append(raceType);
    values.append(keys);
    const QString sql = QString::fromLatin1(SeedingSelect) + QStringLiteral("Results.raceType IN (")
        + marks(raceTypes.size()) + QStringLiteral(") AND Entry.EventKey IN (") + marks(keys.size())
        + QLatin1Char(')') + QString::fromLatin1(SeedingOrder);
    open(mode, sql, values);
}

void SwimEvent::open(Mode mode, const QString &sql, const QVariantList &values)
{
    m_place = 1;
    if (mode == ESeeding || mode == FSeeding || mode == ESwimOff || mode == ESemis)
        m_currentHeat = 1;
    m_blankLine = false;
    recClose();
    if (!m_db)
        throw DbError(DbError::NoDatabase, QStringLiteral("No meet database is open."));
    m_sql = sql;
    m_values = values;
    m_rs = Recordset::openQuery(*m_db, sql, values);
    m_open = true;
    m_count = m_rs.eof() ? 0 : m_rs.recordCount();
    if (m_count > 0)
        m_rs.moveFirst();
    // The final-results list runs from the highest heat down; starting from its first heat
    // means it opens with that heat's lines, as the final-seeding list does, rather than
    // with an empty line that depends on the list shown before.
    if (mode == EFinals && m_count > 0)
        m_currentHeat = m_rs.getInt(QStringLiteral("heat"));
}

void SwimEvent::recClose()
{
    if (m_open)
        m_rs.close();
    m_rs = Recordset();
    m_open = false;
    m_count = 0;
}

QVariant SwimEvent::field(const char *name) const
{
    if (!m_open || m_rs.eof() || m_rs.bof())
        return {};
    const QString fieldName = QString::fromLatin1(name);
    if (!m_rs.hasField(fieldName))
        return {};
    return m_rs.value(fieldName);
}

bool SwimEvent::eof() const
{
    return !m_open || m_rs.eof();
}

void SwimEvent::moveNext()
{
    if (m_blankLine || eof())
        return;
    m_rs.moveNext();
}

void SwimEvent::moveFirst()
{
    if (m_open && m_count > 0)
        m_rs.moveFirst();
}

int SwimEvent::getCount() const
{
    return m_count;
}

int SwimEvent::getEventNumber() const
{
    return field("eventkey").toInt();
}

int SwimEvent::getSwimmerKey() const
{
    return field("swimmerKey").toInt();
}

QString SwimEvent::getName() const
{
    if (eof())
        return {};
    return field("Frname").toString() + QLatin1Char(' ') + field("Lname").toString();
}

int SwimEvent::getHeat() const
{
    return field("heat").toInt();
}

int SwimEvent::getLane() const
{
    return field("lane").toInt();
}

QString SwimEvent::getClub() const
{
    return field("teamcode").toString();
}

float SwimEvent::getTime() const
{
    return field("result").toFloat();
}

float SwimEvent::getBackup() const
{
    return field("BACKUP").toFloat();
}

bool SwimEvent::getDQ() const
{
    return field("DQ").toBool();
}

bool SwimEvent::getScratch() const
{
    return field("SCRATCH").toBool();
}

bool SwimEvent::getUnoff() const
{
    return field("unofficial").toBool();
}

int SwimEvent::getResultKey() const
{
    return field("resultKey").toInt();
}

QString SwimEvent::getEvString()
{
    if (eof())
        return {};
    switch (m_mode) {
    case EPrelim:
        return rankingLine(field("seedTime").toFloat(), false);
    case EResults:
        return rankingLine(field("result").toFloat(), field("DQ").toBool());
    case ESeeding:
    case FSeeding:
        if (heatChanged())
            return {};
        m_blankLine = false;
        return seedingLine(field(m_mode == ESeeding ? "seedTime" : "PrelimResult").toFloat());
    case EFinals: {
        const float result = field("result").toFloat();
        const bool dq = field("DQ").toBool();
        if (heatChanged())
            return {};
        m_blankLine = false;
        return rankingLine(result, dq);
    }
    default:
        return {};
    }
}

bool SwimEvent::heatChanged()
{
    const int heat = getHeat();
    if (heat == m_currentHeat)
        return false;
    m_currentHeat = heat;
    m_blankLine = true;
    return true;
}

QString SwimEvent::withTabs(const QString &text)
{
    QString line = text + QLatin1Char('\t');
    if (measure().widthTwips(text) < TwoTabWidth)
        line += QLatin1Char('\t');
    return line;
}

QString SwimEvent::rankingLine(float time, bool dq)
{
    const QString start = Str(m_place) + QLatin1Char(' ') + field("Frname").toString()
        + QLatin1Char(' ') + field("Lname").toString();
    QString line = withTabs(start) + getClub() + QLatin1Char('\t');
    if (dq) {
        line += QStringLiteral(" DQ");
    } else {
        m_time.setStrokeKey(field("strokeKey").toInt());
        m_time.setSingle(time);
        line += m_time.getFormatted();
    }
    ++m_place;
    return line;
}

QString SwimEvent::seedingLine(float time)
{
    const QString start = Str(getHeat()) + Str(getLane()) + QLatin1Char(' ')
        + field("Frname").toString() + QLatin1Char(' ') + field("Lname").toString();
    m_time.setStrokeKey(field("strokeKey").toInt());
    m_time.setSingle(time);
    return withTabs(start) + getClub() + QLatin1Char('\t') + m_time.getFormatted();
}

bool SwimEvent::seekHeat(int heat)
{
    m_rs.moveFirst();
    while (!m_rs.eof() && m_rs.getInt(QStringLiteral("heat")) != heat)
        m_rs.moveNext();
    return !m_rs.eof();
}

void SwimEvent::setHeat(int heat)
{
    m_rs.edit();
    m_rs.setValue(QStringLiteral("heat"), heat);
    m_rs.update();
}

void SwimEvent::reread()
{
    m_rs = Recordset::openQuery(*m_db, m_sql, m_values);
    m_count = m_rs.eof() ? 0 : m_rs.recordCount();
}

void SwimEvent::insertHeat(int heat)
{
    // Heat 0 holds the unseeded swims; it is no heat to insert before or delete.
    if (heat <= 0 || !m_open || !m_rs.hasField(QStringLiteral("heat")))
        return;
    try {
        Transaction tx(*m_db);
        reread();
        if (seekHeat(heat)) {
            for (; !m_rs.eof(); m_rs.moveNext())
                setHeat(m_rs.getInt(QStringLiteral("heat")) + 1);
        }
        tx.commit();
    } catch (...) {
        // The database is back as it was, but the cursor holds the heats written before the
        // failure: close it, so nothing reads them.
        recClose();
        throw;
    }
    m_blankLine = false;
}

void SwimEvent::deleteHeat(int heat)
{
    if (heat <= 0 || !m_open || !m_rs.hasField(QStringLiteral("heat")))
        return;
    try {
        Transaction tx(*m_db);
        reread();
        if (seekHeat(heat)) {
            while (!m_rs.eof() && m_rs.getInt(QStringLiteral("heat")) == heat) {
                setHeat(0);
                m_rs.moveNext();
            }
        }
        // The cursor keeps its order, so the swims just unseeded stand before heat h+1 and
        // are not lowered.
        if (seekHeat(heat + 1)) {
            for (; !m_rs.eof(); m_rs.moveNext())
                setHeat(m_rs.getInt(QStringLiteral("heat")) - 1);
        }
        tx.commit();
    } catch (...) {
        recClose();
        throw;
    }
    m_blankLine = false;
}
