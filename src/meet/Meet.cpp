/*
 * Keeps the one row of table Meet behind a Recordset and writes each field either into the pending
 * new row or as its own edit. Readers call openTableOnce, so the first get opens the table; m_open
 * only turns true when a row exists, so an empty table is reopened on each get until a row is
 * added. CreateMeet and update bracket the writing of a new row, tracked by m_adding. loadEvents
 * copies the Events table into a list of clsEvent values that the file writers read.
 */
#include "meet/Meet.h"

#include "foundation/Indexer.h"
#include "foundation/MeetType.h"
#include "foundation/VbText.h"
#include "platform/db/Database.h"
#include "platform/text/Characters.h"

namespace {
// Field sizes of table Meet; longer texts are cut to them before they are stored.
constexpr int NameSize = 50;
constexpr int LocationSize = 30;
constexpr int SanctionSize = 20;

// A missing or unreadable date reads as the zero date, the meet's "no date".
QDate dayOf(const QDateTime &value)
{
    return value.isValid() ? value.date() : Meet::zeroDate();
}

// An invalid date (a date box left blank or unreadable) is stored as no date: bound as it
// stands it would become an empty text, which reads back as the zero date, not as Null.
QVariant dateValue(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}
} // namespace

Meet::Meet()
    : m_events(std::make_unique<::Events>())
{ }

Meet::~Meet() = default;

// Every table access goes through here, so use before setDB throws a DbError rather than following
// a null pointer.
Database &Meet::db() const
{
    if (!m_db)
        throw DbError(DbError::NoDatabase, QStringLiteral("Meet: no meet database"));
    return *m_db;
}

// The events and relay names are bound to the same database; setDB has to come before any getter.
void Meet::setDB(Database &database)
{
    m_db = &database;
    m_events->setDB(database);
    m_relayNames.setDB(database);
}

void Meet::createTable(Database &database)
{
    // A database already set is kept; the one passed is used only when none was.
    if (!m_db)
        setDB(database);
    Indexer ix;
    ix.makeTable(db(), QStringLiteral("Meet"));
    ix.createText(QStringLiteral("MeetName"), NameSize);
    ix.createText(QStringLiteral("MeetLocation"), LocationSize);
    ix.createDateField(QStringLiteral("MeetDate"));
    ix.createDateField(QStringLiteral("MeetEndDate"));
    ix.createDateField(QStringLiteral("MeetAgeDate"));
    ix.createCurrency(QStringLiteral("IndividualEventPrice"));
    ix.createCurrency(QStringLiteral("RelayEventPrice"));
    ix.createCurrency(QStringLiteral("PricePerSwimmer"));
    ix.createCurrency(QStringLiteral("DistancePrice"));
    ix.createInteger(QStringLiteral("MeetType"));
    ix.createInteger(QStringLiteral("CourseKey"));
    ix.createText(QStringLiteral("Sanction"), SanctionSize);
    ix.createSingle(QStringLiteral("Version"));
    ix.addTable();
    // m_open is cleared so the next getter runs openTable, which finds the stored row and reads
    // its version.
    m_open = false;
    m_rs = Recordset::openTable(db(), QStringLiteral("Meet"));
    // The meet types table is made alongside, through its own object bound to the same database.
    MeetType types;
    types.setDB(db());
    types.createTable(db());
}

void Meet::openTable()
{
    m_rs = Recordset::openTable(db(), QStringLiteral("Meet"));
    const bool hasRow = m_rs.recordCount() > 0;
    if (hasRow) {
        m_rs.moveFirst();
        m_open = true;
    }
    if (!m_events)
        m_events = std::make_unique<::Events>();
    m_events->openTable();
    // With no row there is no version to read, and m_version keeps its value.
    if (!hasRow)
        return;
    if (m_rs.eof() || m_rs.bof())
        m_rs.moveFirst();
    // A database older than the field has no version (MeetUpgrade adds it).
    const QVariant version = m_rs.hasField(QStringLiteral("Version"))
        ? m_rs.value(QStringLiteral("Version"))
        : QVariant();
    // A Null or missing Version reads as 0.
    m_version = version.isNull() ? 0.0f : version.toFloat();
}

void Meet::openTableOnce()
{
    // Once a row was found, later calls do not reopen the table; with no row, each call opens it
    // again.
    if (!m_open)
        openTable();
}

void Meet::CreateMeet()
{
    openTableOnce();
    m_rs.addNew();
    // The version goes in through Val from the text "6.60", giving 6.6 as a float.
    m_rs.setValue(QStringLiteral("Version"), float(Val(QStringLiteral("6.60"))));
    m_adding = true;
}

void Meet::update()
{
    m_rs.update();
    // From here on, field writes edit and store the row one at a time.
    m_adding = false;
}

void Meet::writeField(const QString &field, const QVariant &value)
{
    // While a new row is pending, the value only joins it; update stores all of them together.
    if (m_adding) {
        m_rs.setValue(field, value);
        return;
    }
    // Otherwise each write is its own edit and update of the current row.
    openTableOnce();
    m_rs.edit();
    m_rs.setValue(field, value);
    m_rs.update();
}

QString Meet::Meetname()
{
    openTableOnce();
    if (m_rs.recordCount() == 0)
        return QString();
    return m_rs.getText(QStringLiteral("MeetName"));
}

QString Meet::printoutName(QString caption)
{
    // Example: "&Print results..." becomes "Print results"; every "&" goes, but only one trailing
    // "..." does.
    caption.remove(QLatin1Char('&'));
    if (caption.endsWith(QLatin1String("...")))
        caption.chop(3);
    return caption;
}

QString Meet::printJobName(const QString &printout)
{
    const QString name = printoutName(printout);
    const QString meet = Meetname().trimmed();
    // A blank or all-space meet name leaves the printout's name alone.
    return meet.isEmpty() ? name : meet + QStringLiteral(" - ") + name;
}

QString Meet::printJobName(Database &db, const QString &printout)
{
    // A temporary Meet reads the name from db and is dropped afterwards.
    Meet meet;
    meet.setDB(db);
    return meet.printJobName(printout);
}

void Meet::setMeetname(const QString &name)
{
    writeField(QStringLiteral("MeetName"), Characters::left(name, NameSize));
}

QDate Meet::meetDate()
{
    openTableOnce();
    if (m_rs.recordCount() == 0)
        return zeroDate();
    return dayOf(m_rs.getDate(QStringLiteral("MeetDate")));
}

void Meet::setMeetDate(const QDate &date)
{
    writeField(QStringLiteral("MeetDate"), dateValue(date));
}

QDate Meet::getDate()
{
    openTableOnce();
    // Unlike meetDate, this does not check for an empty table first.
    return dayOf(m_rs.getDate(QStringLiteral("MeetDate")));
}

QDate Meet::endDate()
{
    openTableOnce();
    // A Null end date falls back to meetDate, so a one-day meet ends on its start.
    if (m_rs.value(QStringLiteral("MeetEndDate")).isNull())
        return meetDate();
    return dayOf(m_rs.getDate(QStringLiteral("MeetEndDate")));
}

void Meet::setEndDate(const QDate &date)
{
    writeField(QStringLiteral("MeetEndDate"), dateValue(date));
}

int Meet::coursekey()
{
    openTableOnce();
    return m_rs.getInt(QStringLiteral("CourseKey"));
}

void Meet::setCoursekey(int courseKey)
{
    writeField(QStringLiteral("CourseKey"), courseKey);
}

QString Meet::location() const
{
    return m_fileLocation;
}

QString Meet::storedLocation()
{
    return rowText(QStringLiteral("MeetLocation"));
}

void Meet::setLocation(const QString &location)
{
    writeField(QStringLiteral("MeetLocation"), Characters::left(location, LocationSize));
}

QString Meet::sanction()
{
    return rowText(QStringLiteral("Sanction"));
}

void Meet::setSanction(const QString &sanction)
{
    writeField(QStringLiteral("Sanction"), Characters::left(sanction, SanctionSize));
}

void Meet::setFINALS(bool finals)
{
    m_finals = finals;
}

int Meet::eventCount() const
{
    return int(m_loaded.size());
}

::Events &Meet::getEvent(int eventKey)
{
    m_events->getEvent(eventKey);
    return *m_events;
}

void Meet::loadEvents()
{
    // Rebuilds the list from scratch in the order the Events cursor walks the table, each event a
    // detached copy.
    m_loaded.clear();
    m_events->openTable();
    m_events->moveFirst();
    while (!m_events->eof()) {
        clsEvent event;
        event.setMaxage(m_events->maxage());
        event.setMinage(m_events->minage());
        event.setSex(m_events->sex());
        event.setFastcut(m_events->fastcut());
        event.setSlowcut(m_events->slowcut());
        event.setDistance(m_events->Distance());
        // A label that is not a whole number ("12A") counts by the number it starts with,
        // rounded; a label with no number gives 0.
        event.setEventNumber(ValInt(m_events->EventNumber()));
        event.setFinal(m_events->final());
        event.setStrokeKey(m_events->strokeKey());
        m_loaded.append(event);
        m_events->moveNext();
    }
}
