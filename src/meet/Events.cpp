/*
 * Implements the program's cursor over table Events: creating and upgrading the table, walking it
 * in table or session mode, the properties of the current row, tests, grouped queries and heading
 * strings. All of these share one Recordset m_rs; m_open and m_session record the mode, and
 * m_lastKey caches the highest key seen when the table was last opened. Properties read and write
 * whichever row the cursor stands on, so callers position it first and bracket writes with AddNew
 * or Edit and update. Headings share state as well: AgeString loads m_ageGroup, which sexWording
 * reads, and getEventString keeps wordings that later headings reuse.
 */
#include "meet/Events.h"

#include "foundation/AgeGroup.h"
#include "foundation/Indexer.h"
#include "foundation/VbText.h"
#include "foundation/course.h"
#include "foundation/racetype.h"
#include "foundation/stroke.h"
#include "platform/db/Database.h"
#include "platform/text/Characters.h"

namespace {

// The stroke key isDiving tests and for which getEventString prints "M" instead of the course
// letter.
constexpr int DivingKey = 8;
// The Maxage that isOver and isSenior test; SdiAgeString writes "OV" at or above it.
constexpr int SeniorMax = 99;

// Columns of a session cursor: the event fields the table classes read, beside the session's
// own key and name. The key of Events is selected so that edits through the cursor reach
// the row.
const char *const SessionColumns
    = "SELECT Sessions.SessionKey, Sessions.SessionName, Events.EventKey, Events.HeatsAtNight, "
      "Events.SeedCourseKey, Events.EventNumber, Events.strokeKey, Events.Distance, "
      "Events.Minage, Events.Maxage, Events.SlowCut, Events.FastCut, Events.Final, "
      "Events.Sex, Events.Scoring, Events.TimeTrial, Events.Price, Events.ScoreNameKey "
      "FROM (Events INNER JOIN EvSessions ON Events.EventKey = EvSessions.EventKey) "
      "INNER JOIN Sessions ON EvSessions.SessionKey = Sessions.SessionKey "
      "WHERE Sessions.SessionKey = ?";

// Two digits at least, as the interchange files write ages.
QString twoDigits(int age)
{
    // 8 gives "08", 12 gives "12", 100 gives "100" (the width is a minimum).
    return QStringLiteral("%1").arg(age, 2, 10, QLatin1Char('0'));
}

} // namespace

// Allocated up front so AgeString and sexWording can use it without a null check.
Events::Events()
    : m_ageGroup(std::make_unique<AgeGroup>())
{ }

// Defaulted here, where AgeGroup is complete, as std::unique_ptr's deleter requires.
Events::~Events() = default;

// Each query and open goes through here, so any use before setDB or createTable throws DbError
// NoDatabase instead of dereferencing null.
Database &Events::db() const
{
    if (!m_db)
        throw DbError(DbError::NoDatabase, QStringLiteral("Events: no meet database"));
    return *m_db;
}

// Clears both flags, so the next ensureOpen reopens the whole table in table mode.
void Events::closeCursor()
{
    m_rs.close();
    m_open = false;
    m_session = false;
}

// Opens nothing; the first openTable or ensureOpen does.
void Events::setDB(Database &database)
{
    m_db = &database;
    closeCursor();
    // The last key belongs to the database it was read from; kept, it would give the highest
    // key of the meet open before to a meet whose table is empty.
    m_lastKey = 0;
}

// Resets the object as setDB does, then builds the empty table; no transaction and no rows.
void Events::createTable(Database &database)
{
    m_db = &database;
    closeCursor();
    m_lastKey = 0;
    Indexer ix;
    ix.makeTable(database, QStringLiteral("Events"));
    ix.createKey(QStringLiteral("EventKey"));
    // Width 8 matches the cut in setEventNumber; Sex's width 1 matches setSex.
    ix.createText(QStringLiteral("EventNumber"), 8);
    ix.createInteger(QStringLiteral("strokeKey"));
    ix.createInteger(QStringLiteral("Distance"));
    ix.createInteger(QStringLiteral("Minage"));
    ix.createInteger(QStringLiteral("Maxage"));
    ix.createText(QStringLiteral("Sex"), 1);
    ix.createInteger(QStringLiteral("SeedCourseKey"));
    ix.createSingle(QStringLiteral("SlowCut"));
    ix.createSingle(QStringLiteral("FastCut"));
    ix.createBoolean(QStringLiteral("Final"));
    ix.createSingle(QStringLiteral("Price"));
    ix.createBoolean(QStringLiteral("TimeTrial"));
    ix.createBoolean(QStringLiteral("Scoring"));
    ix.createInteger(QStringLiteral("HeatsAtNight"));
    ix.createInteger(QStringLiteral("ScoreNameKey"));
    ix.makeIndex(QStringLiteral("EventKey"), true);
    ix.makeIndex(QStringLiteral("EventNumber"), false);
    ix.makeIndex(QStringLiteral("Distance"), false);
    ix.makeIndex(QStringLiteral("Minage"), false);
    ix.makeIndex(QStringLiteral("Maxage"), false);
    ix.makeIndex(QStringLiteral("Sex"), false);
    ix.addTable();
}

// Always reopens, which also leaves session mode and refreshes m_lastKey.
void Events::openTable()
{
    if (m_open)
        m_rs.close();
    m_open = false;
    m_session = false;
    m_rs = Recordset::openTable(db(), QStringLiteral("Events"));
    // On an empty table the cursor stays open but m_open stays false, so ensureOpen reopens on
    // every call, and m_lastKey keeps its previous value.
    if (m_rs.recordCount() > 0) {
        // The last row in table order supplies m_lastKey; the cursor then returns to the first
        // row.
        m_rs.moveLast();
        m_lastKey = m_rs.getInt(QStringLiteral("EventKey"));
        m_rs.moveFirst();
        m_open = true;
    }
}

void Events::ensureOpen()
{
    if (!m_open)
        openTable();
}

void Events::moveFirst()
{
    // Reopening here means a walk always starts on fresh table data in table mode, never on a
    // session cursor.
    openTable();
    if (m_open)
        m_rs.moveFirst();
}

// No guard: callers test eof() before reading.
void Events::moveNext()
{
    m_rs.moveNext();
}

bool Events::eof() const
{
    // A closed cursor counts as finished, so a walk loop on it ends at once.
    if (!m_rs.isOpen())
        return true;
    return m_rs.eof() || m_rs.bof();
}

// Replaces the cursor without touching m_open.
void Events::getSession(int sessionKey, int raceType)
{
    if (m_open)
        m_rs.close();
    // A key of 0 or less gives the whole table, unfiltered.
    if (sessionKey <= 0) {
        m_rs = Recordset::openTable(db(), QStringLiteral("Events"));
        m_session = false;
        return;
    }
    // Finals sessions list only the events that have finals. The rows come in event-key
    // order, the order in which every list of the program shows events.
    QString sql = QString::fromLatin1(SessionColumns);
    // Filtering on the final flag is only added when raceType is a final.
    if (raceType == racetype::Final)
        sql += QStringLiteral(" AND Events.Final <> 0");
    sql += QStringLiteral(" ORDER BY Events.EventKey, EvSessions.EvSessionKey");
    m_rs = Recordset::openQuery(db(), sql, { sessionKey });
    m_session = true;
}

void Events::closeSession()
{
    closeCursor();
}

// A session cursor is searched with findFirst from its first row; a table cursor seeks on the
// EventKey index.
Recordset Events::getEvent(int eventKey)
{
    ensureOpen();
    if (m_session) {
        if (m_rs.recordCount() > 0)
            m_rs.moveFirst();
        m_rs.findFirst(QStringLiteral("EventKey"), eventKey);
    } else {
        m_rs.setIndex(QStringLiteral("EventKey"));
        m_rs.seek(eventKey);
    }
    return m_rs;
}

// Always ends session mode and reopens the whole table before seeking.
void Events::setEventKey(int eventKey)
{
    if (m_session) {
        m_rs.close();
        m_open = false;
    }
    openTable();
    m_rs.setIndex(QStringLiteral("EventKey"));
    m_rs.seek(eventKey);
}

Recordset Events::getCEvent(int eventKey)
{
    ensureOpen();
    // The clone moves on its own, so the lookup does not disturb a walk in progress.
    Recordset copy = m_rs.clone();
    if (m_session) {
        if (copy.recordCount() > 0)
            copy.moveFirst();
        copy.findFirst(QStringLiteral("EventKey"), eventKey);
    } else {
        copy.setIndex(QStringLiteral("EventKey"));
        copy.seek(eventKey);
    }
    return copy;
}

void Events::AddNew()
{
    // A fresh object (or one whose table was empty) has no usable cursor yet: adding the
    // first event of a meet opens the table.
    if (!m_rs.isOpen())
        m_rs = Recordset::openTable(db(), QStringLiteral("Events"));
    m_rs.addNew();
}

void Events::Edit()
{
    m_rs.edit();
}

// Moving to the saved row lets the properties read back what was just written.
void Events::update()
{
    m_rs.update();
    m_rs.moveToLastModified();
}

// Edit, set and save in one call, on the current row; unlike update it does not reposition.
void Events::setFinalUpdate()
{
    m_rs.edit();
    m_rs.setValue(QStringLiteral("Final"), true);
    m_rs.update();
}

// Returns 0 on a closed cursor; a side effect rewinds an open one to its first row.
int Events::eventCount()
{
    if (!m_rs.isOpen())
        return 0;
    const int count = m_rs.recordCount();
    if (count > 0)
        m_rs.moveFirst();
    return count;
}

// A cached 0 forces a reopen to read the key again; on an empty table it stays 0 and reopens on
// every call.
int Events::maxevents()
{
    if (m_lastKey == 0) {
        m_rs.close();
        m_open = false;
        openTable();
    }
    return m_lastKey;
}

// Properties -------------------------------------------------------------------------------

bool Events::final() const
{
    try {
        // Guarded and caught so that code can test the flag with no current row.
        if (!m_rs.isOpen() || eof())
            return false;
        return m_rs.getBool(QStringLiteral("Final"));
    } catch (const DbError &) {
        return false;
    }
}

void Events::setFinal(bool value)
{
    m_rs.setValue(QStringLiteral("Final"), value);
}

int Events::Finalheats() const
{
    return m_rs.getInt(QStringLiteral("HeatsAtNight"));
}

float Events::fastcut() const
{
    return m_rs.getSingle(QStringLiteral("FastCut"));
}

void Events::setFastcut(float value)
{
    m_rs.setValue(QStringLiteral("FastCut"), value);
}

int Events::SeedCourseKey() const
{
    return m_rs.getInt(QStringLiteral("SeedCourseKey"));
}

void Events::setSeedCourseKey(int value)
{
    m_rs.setValue(QStringLiteral("SeedCourseKey"), value);
}

float Events::slowcut() const
{
    return m_rs.getSingle(QStringLiteral("SlowCut"));
}

void Events::setSlowcut(float value)
{
    m_rs.setValue(QStringLiteral("SlowCut"), value);
}

QString Events::stroke() const
{
    return ::stroke().getStrokeName(strokeKey());
}

void Events::setStroke(const QString &strokeText)
{
    setStrokeKey(::stroke().getStrokeKey(strokeText));
}

int Events::strokeKey() const
{
    try {
        if (!m_rs.isOpen() || eof())
            return 0;
        return m_rs.getInt(QStringLiteral("strokeKey"));
    } catch (const DbError &) {
        return 0;
    }
}

void Events::setStrokeKey(int value)
{
    m_rs.setValue(QStringLiteral("strokeKey"), value);
}

int Events::Distance() const
{
    return m_rs.getInt(QStringLiteral("Distance"));
}

void Events::setDistance(int value)
{
    m_rs.setValue(QStringLiteral("Distance"), value);
}

bool Events::Scoring() const
{
    return m_rs.getBool(QStringLiteral("Scoring"));
}

void Events::setScoring(bool value)
{
    m_rs.setValue(QStringLiteral("Scoring"), value);
}

bool Events::TimeTrial() const
{
    return m_rs.getBool(QStringLiteral("TimeTrial"));
}

void Events::setTimeTrial(bool value)
{
    m_rs.setValue(QStringLiteral("TimeTrial"), value);
}

QString Events::EventNumber() const
{
    return m_rs.getText(QStringLiteral("EventNumber"));
}

void Events::setEventNumber(const QString &value)
{
    // Cut to the column's width of 8 characters.
    m_rs.setValue(QStringLiteral("EventNumber"), Characters::left(value, 8));
}

int Events::maxage() const
{
    return m_rs.getInt(QStringLiteral("Maxage"));
}

void Events::setMaxage(int value)
{
    m_rs.setValue(QStringLiteral("Maxage"), value);
}

int Events::minage() const
{
    return m_rs.getInt(QStringLiteral("Minage"));
}

void Events::setMinage(int value)
{
    m_rs.setValue(QStringLiteral("Minage"), value);
}

QString Events::sex() const
{
    return m_rs.getText(QStringLiteral("Sex"));
}

void Events::setSex(const QString &value)
{
    // Keeps the first character only: "Female" is stored as "F".
    m_rs.setValue(QStringLiteral("Sex"), Characters::left(value, 1));
}

int Events::eventkey() const
{
    return m_rs.getInt(QStringLiteral("EventKey"));
}

int Events::getSessionKey() const
{
    return m_rs.getInt(QStringLiteral("SessionKey"));
}

int Events::getScoreClass() const
{
    // A stored 0 (rows from before the score-plan column, or never set) reads as plan 1; 3 reads
    // as 3.
    const int plan = m_rs.getInt(QStringLiteral("ScoreNameKey"));
    return plan == 0 ? 1 : plan;
}

// Tests ------------------------------------------------------------------------------------

bool Events::isOver() const
{
    // 15 to 99 is "over"; 0 to 99 is senior, not over.
    return minage() > 0 && maxage() == SeniorMax;
}

bool Events::isSenior() const
{
    return minage() == 0 && maxage() == SeniorMax;
}

bool Events::isDiving() const
{
    return strokeKey() == DivingKey;
}

bool Events::isRelay(int eventKey)
{
    Recordset copy = getCEvent(eventKey);
    // An unknown key counts as not a relay.
    if (copy.noMatch() || copy.eof())
        return false;
    return ::stroke().isRelay(copy.getInt(QStringLiteral("strokeKey")));
}

bool Events::ageOK(int) const
{
    return false;
}

// Queries ----------------------------------------------------------------------------------

QStringList Events::getSexList()
{
    // The rows are sorted, so duplicates are adjacent: F, F, M, M, N gives F, M, N; blanks are
    // skipped and the list stops at three codes.
    m_sexList.clear();
    Recordset rs = Recordset::openQuery(
        db(), QStringLiteral("SELECT Events.Sex FROM Events ORDER BY Events.Sex"));
    QString previous;
    while (m_sexList.size() < 3 && !rs.eof()) {
        const QString code = rs.getText(QStringLiteral("Sex"));
        if (code != previous && !code.isEmpty()) {
            m_sexList.append(code);
            previous = code;
        }
        rs.moveNext();
    }
    rs.close();
    return m_sexList;
}

int Events::countAgeGroups()
{
    // Replaces the list that getAgeGroup reads; GROUP BY gives one entry per distinct pair,
    // ordered by minimum and then maximum age.
    m_ageGroups.clear();
    Recordset rs = Recordset::openQuery(db(),
        QStringLiteral("SELECT Events.Minage, Events.Maxage FROM Events "
                       "GROUP BY Events.Minage, Events.Maxage "
                       "ORDER BY Events.Minage, Events.Maxage"));
    while (!rs.eof()) {
        AgeGroup group;
        group.setMaxage(rs.getInt(QStringLiteral("Maxage")));
        group.setMinage(rs.getInt(QStringLiteral("Minage")));
        m_ageGroups.push_back(group);
        rs.moveNext();
    }
    rs.close();
    return int(m_ageGroups.size());
}

AgeGroup Events::getAgeGroup(int n) const
{
    // The index is 1-based: n from 1 to the count of the last countAgeGroups; anything else throws
    // ItemNotFound.
    if (n < 1 || n > int(m_ageGroups.size()))
        throw DbError(
            DbError::ItemNotFound, QStringLiteral("Age group %1 is not in the list").arg(n));
    return m_ageGroups[size_t(n - 1)];
}

Recordset Events::getEventList(int maxage, const QString &sex)
{
    return Recordset::openQuery(db(),
        QStringLiteral(
            "SELECT Events.Sex, Events.Maxage, Events.EventKey, Events.EventNumber, "
            "Events.strokeKey, Events.Distance, Events.Minage, Events.SeedCourseKey, "
            "Events.TimeTrial, Events.SlowCut, Events.FastCut, Events.Final, Strokes.strokeName "
            "FROM Events INNER JOIN Strokes ON Events.strokeKey = Strokes.strokeKey "
            "WHERE Events.Sex = ? AND Events.Maxage = ? "
            "ORDER BY Events.strokeKey, Events.Distance"),
        { sex, maxage });
}

Recordset Events::getTimeTrialList()
{
    return Recordset::openQuery(db(),
        QStringLiteral(
            "SELECT Events.Sex, Events.Maxage, Events.EventKey, Events.EventNumber, "
            "Events.strokeKey, Events.Distance, Events.Minage, Events.SeedCourseKey, "
            "Events.SlowCut, Events.FastCut, Events.Final, Strokes.strokeName, Events.TimeTrial "
            "FROM Events INNER JOIN Strokes ON Events.strokeKey = Strokes.strokeKey "
            "WHERE Events.TimeTrial <> 0 "
            "ORDER BY Events.Sex, Events.Maxage, Events.strokeKey, Events.Distance"));
}

void Events::update657()
{
    // Closes the cursor first, because the table's layout changes under it.
    if (m_open)
        m_rs.close();
    m_open = false;
    m_session = false;
    Database &database = db();
    Transaction tx(database);
    // A field that is there already (an earlier upgrade that stopped half way) is kept as it
    // is; adding it again would fail and lock the meet out of its upgrade.
    Indexer ix;
    ix.openTable(database, QStringLiteral("Events"));
    if (!database.fieldExists(QStringLiteral("Events"), QStringLiteral("HeatsAtNight")))
        ix.createInteger(QStringLiteral("HeatsAtNight"));
    if (!database.fieldExists(QStringLiteral("Events"), QStringLiteral("ScoreNameKey")))
        ix.createInteger(QStringLiteral("ScoreNameKey"));
    // Every existing event, including those that already had the column, is set to plan 1.
    database.exec(QStringLiteral("UPDATE Events SET ScoreNameKey = 1"));
    tx.commit();
    // Reopens only after the commit, on the new layout.
    openTable();
}

// Headings ---------------------------------------------------------------------------------

QString Events::courseLetter() const
{
    return course().getShortCourseString(SeedCourseKey());
}

QString Events::AgeString()
{
    // Leaves m_ageGroup set to this row's ages, which sexWording reads afterwards.
    m_ageGroup->setMaxage(maxage());
    m_ageGroup->setMinage(minage());
    return QLatin1Char(' ') + m_ageGroup->AgeString() + QLatin1Char(' ');
}

QString Events::sexWording(bool shortForm) const
{
    // "N" is Mixed and "F" female; any other code reads as male. The adult or youth choice uses
    // the ages from the last AgeString: "F" with Maxage 12 gives Girls, "M" with Maxage 99 gives
    // Men or Mens.
    const QString code = sex();
    if (code == QLatin1String("N"))
        return QStringLiteral("Mixed");
    const bool female = code == QLatin1String("F");
    if (m_ageGroup->maxage() < 18)
        return female ? QStringLiteral("Girls") : QStringLiteral("Boys");
    if (shortForm)
        return female ? QStringLiteral("Women") : QStringLiteral("Men");
    return female ? QStringLiteral("Womens") : QStringLiteral("Mens");
}

QString Events::SexString() const
{
    return sexWording(false);
}

QString Events::shortSexString() const
{
    return sexWording(true);
}

QString Events::getEventString(int tabs)
{
    // AgeString must run before SexString, because it loads the ages that sexWording reads.
    m_keptAge = AgeString();
    m_keptSex = SexString();
    const QString strokeName = stroke();
    // The tabbed form starts with the event number; the other form has no number and puts the
    // course letter before the stroke.
    if (tabs != 0)
        return EventNumber() + QLatin1Char(' ') + m_keptSex + QLatin1Char('\t') + m_keptAge
            + QLatin1Char('\t') + Str(Distance()) + QLatin1Char(' ') + strokeName;
    const QString letter = strokeKey() == DivingKey ? QStringLiteral("M") : courseLetter();
    return m_keptSex + QLatin1Char(' ') + m_keptAge + Str(Distance()) + QLatin1Char(' ') + letter
        + QLatin1Char(' ') + strokeName;
}

QString Events::getShortEventString()
{
    // Called only to refresh m_keptAge; its return value is discarded, and the sex code is printed
    // instead of the wording.
    getEventString(1);
    return EventNumber() + QLatin1Char(' ') + sex() + QLatin1Char('\t') + m_keptAge
        + QLatin1Char('\t') + Str(Distance()) + QLatin1Char(' ') + stroke();
}

QString Events::geteventstringNoTabs()
{
    const QString age = AgeString();
    return sex() + QLatin1Char(' ') + age + Str(Distance()) + QLatin1Char(' ') + stroke();
}

QString Events::getEventName() const
{
    // Uses m_keptSex from the last getEventString, so that call must come first for this row.
    return m_keptSex + QLatin1Char(' ') + Str(Distance()) + QLatin1Char(' ') + courseLetter()
        + QLatin1Char(' ') + stroke();
}

QString Events::getEventLabel() const
{
    return EventNumber();
}

QString Events::numberText() const
{
    return numberText(EventNumber());
}

QString Events::numberText(const QString &label)
{
    // "  12A " gives " 12A".
    return QLatin1Char(' ') + label.trimmed();
}

QString Events::SdiAgeString() const
{
    return SdiAgeString(minage(), maxage());
}

QString Events::SdiAgeString(int low, int high)
{
    // Varsity, junior varsity and open (0-100, 0-110, 0-120) and "n and over" groups above 99
    // have no two-digit upper age; the code's four characters take "OV" for them, as for
    // senior.
    const QString lower = low == 0 ? QStringLiteral("UN") : twoDigits(low);
    // (0, 10) gives "UN10", (9, 12) gives "0912", (15, 99) gives "15OV", and (0, 0) gives "UNOV".
    const QString upper = (high == 0 || high >= SeniorMax) ? QStringLiteral("OV") : twoDigits(high);
    return lower + upper;
}
