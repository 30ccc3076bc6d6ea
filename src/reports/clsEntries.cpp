/*
 * Prints one club's entry report, or its scratch sheet for one session, with the club's fee table
 * on the full report. loadClub fills member caches from the meet database: the events with their
 * prices and an event-key index, each event's session links, the age groups, the club's swimmers
 * with their first swims, and every Entry row. printEntry then walks sex by age group:
 * selectEventColumns or selectRelayColumns fills m_columns, selectSwimmerRows or selectRelayTeams
 * fills m_rows with pointers into m_swimmers that qualify against those columns, and the print
 * methods read both. So each selection must come before its printing, and m_rows must not be used
 * after the next loadClubSwimmers. computeFeeRows works only from the caches, so it needs a loaded
 * club.
 */
#include "reports/clsEntries.h"

#include "foundation/DTimes.h"
#include "foundation/SetupData.h"
#include "foundation/SwimmerAge.h"
#include "foundation/VbText.h"
#include "foundation/course.h"
#include "foundation/stroke.h"
#include "foundation/times.h"
#include "meet/Events.h"
#include "meet/Meet.h"
#include "meet/Sessions.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/prompts/Prompter.h"
#include "print/clsPrinters.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <optional>
#include <utility>

namespace {

// The fee table's sexes: women, men, then mixed events, which bill in rows of their own.
const char *const FeeSexes[] = { "F", "M", "N" };

} // namespace

// The prompter may be null; then printEntry shows no busy pointer.
clsEntries::clsEntries(Prompter *prompter)
    : m_prompter(prompter)
{ }

void clsEntries::setDB(Database &db)
{
    // Only the pointer is kept, so the database must outlive every later report call.
    m_db = &db;
}

Database &clsEntries::db() const
{
    // Every query goes through here, so a report started without setDB fails with a DbError before
    // anything prints.
    if (!m_db)
        throw DbError(
            DbError::NoDatabase, QStringLiteral("The entry report has no meet database."));
    return *m_db;
}

QString clsEntries::money(double amount)
{
    // Rounds to whole cents first. Example: -0.5 gives -50 cents, whole 0 and fraction 50, printed
    // "-$.50"; 12.345 gives 1235 cents and "$12.35" (or 1234 when the double falls just below).
    const qint64 cents = std::llround(amount * 100.0);
    const qint64 whole = std::llabs(cents) / 100;
    const qint64 fraction = std::llabs(cents) % 100;
    QString text = QStringLiteral("$");
    if (whole > 0)
        text += QString::number(whole);
    text += QLatin1Char('.') + QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
    return cents < 0 ? QLatin1Char('-') + text : text;
}

QString clsEntries::timeText(float value)
{
    times t;
    t.setSingle(value);
    return t.getFormatted();
}

// ---- Reading the meet and the club ---------------------------------------------------------

void clsEntries::loadEvents()
{
    m_events.clear();
    m_eventIndex.clear();
    // Prices are read in their own pass, keyed by EventKey; an event without a price row gets 0
    // from QHash::value.
    QHash<int, float> prices;
    Statement &price = db().prepare(QStringLiteral("SELECT EventKey, Price FROM Events"));
    while (price.step())
        prices.insert(price.intValue(0), float(price.doubleValue(1)));
    price.reset();

    Events events;
    events.setDB(db());
    events.openTable();
    while (!events.eof()) {
        EventInfo info;
        info.event.setEvent(events);
        info.number = events.EventNumber();
        info.oneLine = events.geteventstringNoTabs();
        info.sex = events.sex();
        info.minage = events.minage();
        info.maxage = events.maxage();
        info.strokeKey = events.strokeKey();
        info.distance = events.Distance();
        info.senior = events.isSenior();
        info.over = events.isOver();
        info.relay = stroke().isRelay(info.strokeKey);
        info.price = prices.value(events.eventkey());
        // The index entry is inserted before push_back, so the current size is the position the
        // event is about to take.
        m_eventIndex.insert(events.eventkey(), int(m_events.size()));
        m_events.push_back(std::move(info));
        events.moveNext();
    }
}

void clsEntries::loadSessionLinks()
{
    m_linksByEvent.clear();
    Statement &links = db().prepare(QStringLiteral(
        "SELECT EvSessions.EventKey, EvSessions.SessionKey "
        "FROM (EvSessions INNER JOIN Sessions ON EvSessions.SessionKey = Sessions.SessionKey) "
        "INNER JOIN Events ON EvSessions.EventKey = Events.EventKey"));
    // The inner joins drop links to missing sessions or events. An event with no link has no map
    // entry, and value() then gives an empty set, which the session tests treat as not linked.
    while (links.step())
        m_linksByEvent[links.intValue(0)].insert(links.intValue(1));
    links.reset();
}

void clsEntries::buildAgeGroups()
{
    m_ageGroups.clear();
    for (const EventInfo &info : m_events) {
        // Groups are keyed by maxage alone: the first event seen with a maxage supplies the
        // group's minage. Example: events with maxage 10/minage 9, maxage 8, and maxage 10/minage
        // 0 give groups 8 and 10, with 10 keeping minage 9.
        const bool known = std::any_of(m_ageGroups.begin(), m_ageGroups.end(),
            [&](const AgeGroup &g) { return g.maxage() == info.maxage; });
        if (known)
            continue;
        AgeGroup group;
        group.setMinage(info.minage);
        group.setMaxage(info.maxage);
        m_ageGroups.append(group);
    }
    // The stable sort orders groups by maxage ascending, and the sex-by-group loops and the fee
    // table follow that order.
    std::stable_sort(m_ageGroups.begin(), m_ageGroups.end(),
        [](const AgeGroup &a, const AgeGroup &b) { return a.maxage() < b.maxage(); });
}

void clsEntries::loadClubSwimmers(int clubKey)
{
    m_swimmers.clear();
    QHash<int, int> index;
    Statement &swimmers = db().prepare(
        QStringLiteral("SELECT SwimmerKey, Frname, Lname, ID, Sex, AgeClass, Attached, RelayOnly "
                       "FROM Swimmer WHERE TeamKey = ? ORDER BY SwimmerKey"));
    swimmers.bindAll({ clubKey });
    while (swimmers.step()) {
        ClubSwimmer s;
        s.key = swimmers.intValue(0);
        s.frname = swimmers.textValue(1);
        s.lname = swimmers.textValue(2);
        // IDs are upper-cased once here, so every printout shows them in one case.
        s.id = swimmers.textValue(3).toUpper();
        s.sex = swimmers.textValue(4);
        s.age = swimmers.intValue(5);
        s.attached = swimmers.intValue(6) != 0;
        s.relayOnly = swimmers.intValue(7) != 0;
        index.insert(s.key, int(m_swimmers.size()));
        m_swimmers.push_back(std::move(s));
    }
    swimmers.reset();

    // First swims, as the swimmer's entry list has them (the club must exist for the row).
    Statement &swims = db().prepare(QStringLiteral(
        "SELECT Entry.SwimmerKey, Entry.EventKey, Entry.SeedTime, Entry.SeedCourse, Entry.Bonus, "
        "Results.Scratch "
        "FROM ((Events INNER JOIN (Swimmer INNER JOIN Entry ON Swimmer.SwimmerKey = "
        "Entry.SwimmerKey) ON Events.EventKey = Entry.EventKey) INNER JOIN Results ON "
        "Entry.Entrykey = Results.Entrykey) INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey "
        "WHERE Swimmer.TeamKey = ? AND (Results.raceType = 1 OR Results.raceType = 2) "
        "ORDER BY Entry.SwimmerKey, Entry.EventKey, Results.ResultKey"));
    swims.bindAll({ clubKey });
    while (swims.step()) {
        // Swims are attached through the key index; the ordering leaves each swimmer's swims in
        // event-key order.
        const auto at = index.constFind(swims.intValue(0));
        if (at == index.constEnd())
            continue;
        FirstSwim swim;
        swim.eventKey = swims.intValue(1);
        swim.seedTime = float(swims.doubleValue(2));
        swim.seedCourse = swims.intValue(3);
        swim.bonus = swims.intValue(4) != 0;
        swim.scratch = swims.intValue(5) != 0;
        m_swimmers[size_t(*at)].swims.push_back(swim);
    }
    swims.reset();

    // Every Entry row of the club, for the section gate and the fee table.
    m_clubEntries.clear();
    Statement &entries = db().prepare(QStringLiteral(
        "SELECT Entry.SwimmerKey, Entry.EventKey, EXISTS (SELECT 1 FROM Results WHERE "
        "Results.Entrykey = Entry.Entrykey AND (Results.raceType = 1 OR Results.raceType = 2)) "
        "FROM (Entry INNER JOIN Swimmer ON Entry.SwimmerKey = Swimmer.SwimmerKey) "
        "INNER JOIN Events ON Entry.EventKey = Events.EventKey "
        "WHERE Swimmer.TeamKey = ? ORDER BY Entry.Entrykey"));
    entries.bindAll({ clubKey });
    while (entries.step())
        m_clubEntries.push_back(
            { entries.intValue(0), entries.intValue(1), entries.intValue(2) != 0 });
    entries.reset();
}

bool clsEntries::loadClub(int clubKey)
{
    const QVariant found
        = db().scalar(QStringLiteral("SELECT TeamKey FROM Teams WHERE TeamKey = ?"), { clubKey });
    // An unknown club leaves every cache as it was and makes the caller stop.
    if (!found.isValid() || found.isNull())
        return false;
    // buildAgeGroups reads m_events, so loadEvents must run first.
    loadEvents();
    loadSessionLinks();
    buildAgeGroups();
    loadClubSwimmers(clubKey);
    return true;
}

bool clsEntries::gate(int maxAge, const QString &sex, int sessionKey) const
{
    // Any Entry row of the club counts, scratched or without a first swim, when its event has this
    // maxage and sex (case ignored). With sessionKey 0 the event must be linked to some session,
    // otherwise to this one.
    for (const ClubEntry &entry : m_clubEntries) {
        const auto at = m_eventIndex.constFind(entry.eventKey);
        // Entries whose event is missing from the event cache are skipped.
        if (at == m_eventIndex.constEnd())
            continue;
        const EventInfo &info = m_events[size_t(*at)];
        if (info.maxage != maxAge || info.sex.compare(sex, Qt::CaseInsensitive) != 0)
            continue;
        const QSet<int> links = m_linksByEvent.value(entry.eventKey);
        if (sessionKey == 0 ? !links.isEmpty() : links.contains(sessionKey))
            return true;
    }
    return false;
}

bool clsEntries::IsAnyInAgeSex(int maxAge, const QString &sex, int sessionKey, int clubKey)
{
    // The same question as gate, asked of the database instead of the caches.
    Statement &query = db().prepare(QStringLiteral(
        "SELECT 1 FROM (((Entry INNER JOIN Swimmer ON Entry.SwimmerKey = Swimmer.SwimmerKey) "
        "INNER JOIN Events ON Entry.EventKey = Events.EventKey) "
        "INNER JOIN EvSessions ON Events.EventKey = EvSessions.EventKey) "
        "INNER JOIN Sessions ON EvSessions.SessionKey = Sessions.SessionKey "
        "WHERE Swimmer.TeamKey = ? AND Events.Sex = ? COLLATE NOCASE AND Events.Maxage = ? "
        "AND (? = 0 OR EvSessions.SessionKey = ?) LIMIT 1"));
    // sessionKey is bound twice: once for the "? = 0" test and once for the session match.
    query.bindAll({ clubKey, sex, maxAge, sessionKey, sessionKey });
    const bool any = query.step();
    query.reset();
    return any;
}

// ---- The report ----------------------------------------------------------------------------

void clsEntries::printEntry(
    clsPrinters &printer, int clubKey, int sessionKey, const QString &message)
{
    // Called only for its check, so a missing database throws before the busy pointer or the
    // printer is touched.
    db();
    // The busy pointer lives in the optional until printEntry returns, on every path, including
    // the early return below.
    std::optional<BusyPointer> busy;
    if (m_prompter)
        busy.emplace(*m_prompter);
    // Nothing prints for an unknown club, and m_printer stays unset.
    if (!loadClub(clubKey))
        return;
    m_clubKey = clubKey;
    m_message = message;

    Events sexes;
    sexes.setDB(db());
    const QStringList sexList = sexes.getSexList();

    m_printer = &printer;
    // A printer that refuses the orientation prints in the one it has.
    try {
        if (m_landscape)
            printer.setLandscape();
        else
            printer.setPortrait();
    } catch (const std::exception &) { }
    // Page numbering restarts at 1 for each club report.
    printer.setPageNum(1);

    SetupData settings;
    settings.setDB(db());
    m_nameWidth = settings.nameColumnWidth();
    // m_nameWidth and m_eventEdge are in inches; the event grid starts a quarter inch past the
    // name column, where the age prints.
    m_eventEdge = m_nameWidth + 0.25f;
    Meet meet;
    meet.setDB(db());
    // Seed times from any other course are marked in the grid and flag their column.
    m_meetCourse = meet.coursekey();

    printClubHeader(sessionKey);

    for (const QString &sex : sexList) {
        for (const AgeGroup &group : std::as_const(m_ageGroups)) {
            // gate is a cheap check on the cached entries; a pair can pass it and still get no
            // columns (for example only relay entries), which the empty-columns test skips.
            if (!gate(group.maxage(), sex, sessionKey))
                continue;
            selectEventColumns(group.maxage(), sex, sessionKey);
            if (m_columns.empty())
                continue;
            printer.HLine();
            printer.newLine();
            printer.testPage(8);
            printer.setSubHeadFont();
            const clsEvent &first = m_columns.front().getEvent();
            printer.Centerit(first.AgeString() + QLatin1Char(' ') + first.SexString());
            printer.setPageFont();
            printer.HLine();
            // qualifiesByEntry reads m_columns, so rows are chosen after columns, and markColumns
            // reads both, so it comes next.
            selectSwimmerRows(group, sex, sessionKey);
            markColumns();
            printColumnHeadings();
            printer.setXinch(m_eventEdge);
            printer.drawLineHere(printer.width(), printer.Y());
            printSwimmerGrid();
        }
    }
    for (const QString &sex : sexList) {
        for (const AgeGroup &group : std::as_const(m_ageGroups)) {
            if (!gate(group.maxage(), sex, sessionKey))
                continue;
            selectRelayColumns(group.maxage(), sex, sessionKey);
            selectRelayTeams(sessionKey);
            // With no relay columns no team qualifies, and only the two rules of printRelayEntries
            // print.
            printRelayEntries();
        }
    }
    printRelayOnlySwimmers();
    // The fee table prints only on the full report, never on a session scratch sheet.
    if (sessionKey == 0)
        printFeeTable();
    printer.endDoc();
    // The printer pointer is valid only during this call.
    m_printer = nullptr;
}

void clsEntries::printClubHeader(int sessionKey)
{
    clsPrinters &p = *m_printer;
    Statement &row = db().prepare(
        QStringLiteral("SELECT TeamName, TeamCode, Address, Address2, Mailtown, MailState, Zip, "
                       "Phone FROM Teams WHERE TeamKey = ?"));
    row.bindAll({ m_clubKey });
    // Eight empty fields stand in when the club row is not found, so the header still prints.
    QStringList f(8);
    if (row.step()) {
        for (int i = 0; i < 8; ++i)
            f[i] = row.textValue(i);
    }
    row.reset();
    p.setHeaderFont();
    p.Centerit(f[0] + QStringLiteral(" - ") + f[1]);
    p.setSubHeadFont();
    // A scratch sheet gets the session name and the message and stops there, without address,
    // phone or meet line.
    if (sessionKey != 0) {
        Sessions sessions;
        sessions.setDB(db());
        p.Centerit(QStringLiteral("Scratch sheet for ") + sessions.getSessionName(sessionKey));
        printMessage(m_message);
        return;
    }
    p.Centerit(f[2] + QStringLiteral(", ") + f[3]);
    p.setPageFont();
    p.Centerit(f[4] + QStringLiteral(", ") + f[5] + QLatin1Char(' ') + f[6]);
    p.Centerit(f[7]);
    p.lPrintcr(QString());
    p.setBold();
    Meet meet;
    meet.setDB(db());
    const QString location
        = db().scalar(QStringLiteral("SELECT MeetLocation FROM Meet")).toString();
    // The meet date is printed as MM-dd-yyyy between the meet name and its location.
    p.Centerit(QStringLiteral("Entries in ") + meet.Meetname() + QLatin1Char(' ')
        + meet.meetDate().toString(QStringLiteral("MM-dd-yyyy")) + QLatin1Char(' ') + location);
}

void clsEntries::printMessage(const QString &message)
{
    if (message.isEmpty())
        return;
    clsPrinters &p = *m_printer;
    p.HLine();
    p.newLine();
    // Any line ending splits the message. Example: "a\r\nb\n" splits into "a", "b" and "", and the
    // trailing empty piece is dropped, so a final newline prints no blank line.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = message.split(lineEnd);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QString &line : std::as_const(lines))
        p.lPrintcr(line);
    p.HLine();
    p.newLine();
}

// ---- Columns -------------------------------------------------------------------------------

void clsEntries::selectEventColumns(int maxAge, const QString &sex, int sessionKey)
{
    m_columns.clear();
    for (const EventInfo &info : m_events) {
        // A group at or above AgeGroup::Senior_Max also takes every senior or over event, whatever
        // its maxage.
        const bool ageFits = info.maxage == maxAge
            || (maxAge >= AgeGroup::Senior_Max && (info.senior || info.over));
        // Sex is compared case-sensitively here, unlike in gate.
        if (!ageFits || info.sex != sex || info.relay)
            continue;
        // A positive sessionKey keeps only events linked to that session; 0 keeps every event.
        if (sessionKey > 0 && !m_linksByEvent.value(info.event.EventNumber()).contains(sessionKey))
            continue;
        printEvent column;
        column.setEvent(info.event, *m_printer);
        m_columns.push_back(column);
    }
}

// Relay events linked to a session (to this one when not 0), each once however many sessions
// it is linked to, so every relay entry prints one line.
void clsEntries::selectRelayColumns(int maxAge, const QString &sex, int sessionKey)
{
    m_columns.clear();
    for (const EventInfo &info : m_events) {
        // Relays match maxage exactly, without the senior widening of individual columns.
        if (!info.relay || info.sex != sex || info.maxage != maxAge)
            continue;
        const QSet<int> links = m_linksByEvent.value(info.event.EventNumber());
        if (sessionKey > 0 ? !links.contains(sessionKey) : links.isEmpty())
            continue;
        printEvent column;
        column.setEvent(info.event, *m_printer);
        m_columns.push_back(column);
    }
}

void clsEntries::markColumns()
{
    // Scratched swims set the flags too. A seed course of 0 never marks a column, and the flags
    // are only set, never cleared, because the columns are rebuilt by each selection.
    for (const ClubSwimmer *swimmer : m_rows) {
        for (printEvent &column : m_columns) {
            for (const FirstSwim &swim : swimmer->swims) {
                if (swim.eventKey != column.evnum())
                    continue;
                if (swim.seedCourse != 0 && swim.seedCourse != m_meetCourse)
                    column.setXCourse(true);
                if (swim.bonus)
                    column.setBonus(true);
            }
        }
    }
}

void clsEntries::printColumnHeadings()
{
    clsPrinters &p = *m_printer;
    // Prints one heading row: each cell starts 5 units inside its column, then the position jumps
    // to the column's full width for the bar, so long text does not shift the next column.
    auto line = [&](auto textOf) {
        p.setXinch(m_eventEdge);
        for (printEvent &column : m_columns) {
            const int left = p.X();
            p.setX(left + 5);
            p.lPrint(textOf(column.getEvent()));
            p.setX(left + column.width());
            p.vBar();
        }
        p.newLine();
    };
    line([this](const clsEvent &e) {
        return Events::numberText(m_events[size_t(m_eventIndex.value(e.EventNumber()))].number);
    });
    line([](const clsEvent &e) { return Str(e.Distance()); });
    line([](const clsEvent &e) { return e.stroke(); });
    const bool slow = std::any_of(m_columns.begin(), m_columns.end(),
        [](const printEvent &c) { return c.getEvent().slowcut() > 0; });
    // The slow-cut row prints only when some column has a slow cut above 0; the fast-cut row
    // follows the same rule.
    if (slow)
        line([](const clsEvent &e) {
            return QLatin1Char(' ') + DTimes::formatted(e.slowcut(), e.strokeKey());
        });
    p.setXinch(m_eventEdge);
    const bool fast = std::any_of(m_columns.begin(), m_columns.end(),
        [](const printEvent &c) { return c.getEvent().fastcut() > 0; });
    if (fast)
        line([](const clsEvent &e) {
            return QLatin1Char(' ') + DTimes::formatted(e.fastcut(), e.strokeKey());
        });
    // The closing rule runs from the event edge to the page width; printSwimmerGrid and
    // printRelayEntries call this again after a page break.
    p.setXinch(m_eventEdge);
    p.drawLineHere(p.width(), p.Y());
    p.setXinch(m_eventEdge);
}

// ---- Rows ----------------------------------------------------------------------------------

bool clsEntries::qualifiesByEntry(const ClubSwimmer &swimmer, int sessionKey) const
{
    // True when an unscratched swim, linked to the session when one is given, is in one of the
    // current columns, so it depends on the latest column selection.
    for (const FirstSwim &swim : swimmer.swims) {
        if (swim.scratch)
            continue;
        if (sessionKey != 0 && !m_linksByEvent.value(swim.eventKey).contains(sessionKey))
            continue;
        for (const printEvent &column : m_columns) {
            if (column.evnum() == swim.eventKey)
                return true;
        }
    }
    return false;
}

// The rows stand in the order of this exchange sort by last name (character codes), which is
// the order the report has always printed, equal names included.
void clsEntries::sortRows()
{
    // Example: Cole, Abe, Bell become Abe, Cole, Bell when i is 0, then Abe, Bell, Cole when i is
    // 1.
    for (size_t i = 0; i < m_rows.size(); ++i) {
        for (size_t j = i + 1; j < m_rows.size(); ++j) {
            if (QString::compare(m_rows[i]->lname, m_rows[j]->lname, Qt::CaseSensitive) > 0)
                std::swap(m_rows[i], m_rows[j]);
        }
    }
}

void clsEntries::selectSwimmerRows(const AgeGroup &group, const QString &sex, int sessionKey)
{
    m_rows.clear();
    for (const ClubSwimmer &swimmer : m_swimmers) {
        // Relay-only swimmers of the sex whose age lies within the group's minage to maxage get a
        // row even without any entry in the columns.
        const bool byAge = swimmer.relayOnly && swimmer.sex == sex && swimmer.age >= group.minage()
            && swimmer.age <= group.maxage();
        if (byAge || qualifiesByEntry(swimmer, sessionKey))
            m_rows.push_back(&swimmer);
    }
    // m_rows holds pointers into m_swimmers, so it is valid until the swimmers are loaded again.
    sortRows();
}

void clsEntries::selectRelayTeams(int sessionKey)
{
    m_rows.clear();
    for (const ClubSwimmer &swimmer : m_swimmers) {
        // The rows chosen here are Swimmer rows with an unscratched first swim in a relay column;
        // printRelayEntries prints them as teams by their first and last name.
        if (qualifiesByEntry(swimmer, sessionKey))
            m_rows.push_back(&swimmer);
    }
    sortRows();
}

int clsEntries::unscratched(const ClubSwimmer &swimmer)
{
    return int(std::count_if(
        swimmer.swims.begin(), swimmer.swims.end(), [](const FirstSwim &s) { return !s.scratch; }));
}

void clsEntries::printSwimmerGrid()
{
    clsPrinters &p = *m_printer;
    const ::course courses;
    p.HLine();
    for (const ClubSwimmer *swimmer : m_rows) {
        p.leftSide();
        if (!swimmer->relayOnly && unscratched(*swimmer) == 0)
            continue;
        const QString mark = swimmer->attached ? QString() : QStringLiteral(" UN");
        const QString name = swimmer->frname + QLatin1Char(' ') + swimmer->lname + mark;
        // m_nameWidth is in inches; 1440 converts it to the units textWidth returns. A name that
        // does not fit splits into first name, then last name and mark on the next line.
        if (p.textWidth(name) < m_nameWidth * 1440.0f) {
            p.lPrint(name);
        } else {
            p.lPrintcr(swimmer->frname);
            p.lPrint(swimmer->lname + mark);
        }
        p.setXinch(m_nameWidth);
        p.vBar();
        p.lPrint(SwimmerAge::str(swimmer->age));
        p.setXinch(m_eventEdge);
        p.vBar();
        for (printEvent &column : m_columns) {
            const int start = p.X();
            // Every unscratched swim in the column prints in the same cell: seed time in the
            // event's stroke format, the first letter of the course name when the seed course
            // differs from the meet's, and B for a bonus.
            for (const FirstSwim &swim : swimmer->swims) {
                if (swim.eventKey != column.evnum() || swim.scratch)
                    continue;
                QString cell = QLatin1Char(' ')
                    + DTimes::formatted(swim.seedTime, column.getEvent().strokeKey());
                if (swim.seedCourse != m_meetCourse)
                    cell += courses.getCourseString(swim.seedCourse).left(1);
                if (swim.bonus)
                    cell += QLatin1Char('B');
                p.lPrint(cell);
            }
            // The position moves to the column's full width whatever the cell printed.
            p.setX(start + column.width());
            p.vBar();
        }
        // The second line of each row carries the ID under the name and repeats the bars with
        // empty cells.
        p.newLine();
        p.lPrint(swimmer->id);
        p.setXinch(m_nameWidth);
        p.vBar();
        p.setXinch(m_eventEdge);
        p.vBar();
        for (printEvent &column : m_columns) {
            p.setX(p.X() + column.width());
            p.vBar();
        }
        p.newLine();
        p.HLine();
        // When testPage(3) returns false, the column headings print again before the next row.
        if (!p.testPage(3))
            printColumnHeadings();
    }
    p.HLine();
}

void clsEntries::printRelayEntries()
{
    clsPrinters &p = *m_printer;
    p.HLine();
    for (const ClubSwimmer *team : m_rows) {
        if (unscratched(*team) == 0)
            continue;
        p.leftSide();
        for (const printEvent &column : m_columns) {
            // Each unscratched relay swim prints one line: event number, event text, team name and
            // seed time.
            const EventInfo &info = m_events[size_t(m_eventIndex.value(column.evnum()))];
            for (const FirstSwim &swim : team->swims) {
                if (swim.eventKey != column.evnum() || swim.scratch)
                    continue;
                p.lPrint(Events::numberText(info.number) + QStringLiteral(". ") + info.oneLine
                    + QLatin1Char(' ') + team->frname + QLatin1Char(' ') + team->lname
                    + QStringLiteral("  ") + timeText(swim.seedTime));
                p.newLine();
            }
        }
        p.newLine();
        // The headings repeated after a page break are those of the current relay columns.
        if (!p.testPage(3))
            printColumnHeadings();
    }
    p.HLine();
}

void clsEntries::printRelayOnlySwimmers()
{
    // All relay-only swimmers of the club are listed, whatever the session or age group, with the
    // ID at the left and again after name, age and sex.
    const bool any = std::any_of(
        m_swimmers.begin(), m_swimmers.end(), [](const ClubSwimmer &s) { return s.relayOnly; });
    if (!any)
        return;
    clsPrinters &p = *m_printer;
    p.newLine();
    p.setSubHeadFont();
    p.lPrintcr(QStringLiteral("Relay Only Swimmers"));
    p.setPageFont();
    for (const ClubSwimmer &s : m_swimmers) {
        if (!s.relayOnly)
            continue;
        p.lPrint(s.id);
        p.Tabbit(15);
        p.lPrintcr(s.frname + QLatin1Char(' ') + s.lname + QLatin1Char(' ') + SwimmerAge::str(s.age)
            + QLatin1Char(' ') + s.sex + QLatin1Char(' ') + s.id);
    }
}

// ---- Fee table -----------------------------------------------------------------------------

QList<clsEntries::FeeRow> clsEntries::feeRows(int clubKey)
{
    // Loads the club anew, so the caches and the session links are replaced; an unknown club gives
    // an empty table.
    if (!loadClub(clubKey))
        return {};
    return computeFeeRows();
}

// A swimmer's fee is charged once, in the first row that counts the swimmer; later rows still
// count the swimmer under "Swmrs". Entries of mixed (sex N) events bill in rows of their own.
// A diving entry is an individual entry: it bills in its age group, only relays in the relay
// rows.
QList<clsEntries::FeeRow> clsEntries::computeFeeRows() const
{
    // Amounts are summed in float and rounded to whole cents once per row, so all later totals are
    // exact cent sums.
    auto toCents = [](float amount) { return qint64(std::llround(double(amount) * 100.0)); };
    QList<FeeRow> rows;
    QSet<int> charged; // swimmers whose fee a row above has taken
    for (const AgeGroup &group : std::as_const(m_ageGroups)) {
        for (const char *sexCode : FeeSexes) {
            const QString sex = QLatin1String(sexCode);
            FeeRow row;
            float entryFees = 0;
            QSet<int> swimmers;
            QSet<int> newSwimmers;
            for (const ClubEntry &entry : m_clubEntries) {
                const EventInfo &info = m_events[size_t(m_eventIndex.value(entry.eventKey))];
                // Age groups match by maxage only; minage is used only for the distance test.
                if (info.relay || info.maxage != group.maxage()
                    || info.sex.compare(sex, Qt::CaseInsensitive) != 0)
                    continue;
                ++row.events;
                entryFees += info.price;
                // Example: 5 entries with one of over 500 in an event whose minage equals the
                // group's give distance 1 and events 4 after the subtraction below.
                if (info.minage == group.minage() && info.distance > 500)
                    ++row.distance;
                if (entry.firstSwim) {
                    swimmers.insert(entry.swimmerKey);
                    if (!charged.contains(entry.swimmerKey))
                        newSwimmers.insert(entry.swimmerKey);
                }
            }
            // A group and sex with no individual entry gets no row, and its swimmers are not yet
            // marked as charged.
            if (row.events == 0)
                continue;
            // The charged set grows only after a row is kept; groups run in ascending maxage with
            // F, M, N inside each, so a swimmer's fee lands in the first such row.
            charged.unite(newSwimmers);
            row.label = group.AgeString() + QLatin1Char(' ') + group.SexString(sex);
            row.swimmers = int(swimmers.size());
            row.events -= row.distance;
            row.swimmerFeeCents = toCents(float(newSwimmers.size()) * m_swimmerFee);
            row.entryFeeCents = toCents(entryFees);
            rows.append(row);
        }
    }
    const struct
    {
        const char *sex;
        const char *label;
        bool always;
    } relayRows[] = { { "F", "Women's Relays", true }, { "M", "Men's Relays", true },
        { "N", "Mixed Relays", false } };
    // Relay rows ignore age groups: women's and men's rows always print, even with no entries, the
    // mixed row only when it has entries.
    for (const auto &relay : relayRows) {
        FeeRow row;
        row.relay = true;
        row.label = QLatin1String(relay.label);
        float fees = 0;
        for (const ClubEntry &entry : m_clubEntries) {
            const EventInfo &info = m_events[size_t(m_eventIndex.value(entry.eventKey))];
            if (!info.relay || info.sex.compare(QLatin1String(relay.sex), Qt::CaseInsensitive) != 0)
                continue;
            ++row.events;
            fees += info.price;
        }
        if (row.events == 0 && !relay.always)
            continue;
        row.entryFeeCents = toCents(fees);
        rows.append(row);
    }
    return rows;
}

void clsEntries::printFeeTable()
{
    clsPrinters &p = *m_printer;
    p.newLine();
    p.setSubHeadFont();
    p.lPrintcr(QStringLiteral("Total Swims and Fees"));
    p.setPageFont();
    // Each column starts at its tab, or a letter's width past the title before it when that
    // title reaches further in the page font; its figures stand under its title.
    enum Column { Distance, Swimmers, Events, SwimmerFees, TotalFees };
    const struct
    {
        int tab;
        const char *title;
    } titles[] = { { 30, "Distance evts" }, { 40, "Swmrs" }, { 50, "Events" }, { 60, "Swmr fees" },
        { 70, "Total fees" } };
    // columnX keeps each column's start, so the figures of every row line up under their title.
    int columnX[std::size(titles)] = {};
    int reach = 0;
    for (std::size_t i = 0; i < std::size(titles); ++i) {
        p.Tabbit(titles[i].tab);
        columnX[i] = std::max(p.X(), reach);
        p.setX(columnX[i]);
        p.lPrint(QLatin1String(titles[i].title));
        // reach is the end of the title just printed plus one "n", and it becomes the earliest
        // start for the next column.
        reach = p.X() + p.textWidth(QStringLiteral("n"));
    }
    p.newLine();
    auto at = [&](Column column, const QString &text) {
        p.setX(columnX[column]);
        p.lPrint(text);
    };
    qint64 total = 0;
    // The table is computed again from the caches that printEntry loaded.
    for (const FeeRow &row : computeFeeRows()) {
        p.leftSide();
        p.lPrint(row.label);
        // Relay rows put their entry count under Swmrs and have no swimmer fee.
        if (row.relay) {
            at(Swimmers, Str(row.events));
        } else {
            at(Distance, Str(row.distance));
            at(Swimmers, Str(row.swimmers));
            at(Events, Str(row.events));
            at(SwimmerFees, money(double(row.swimmerFeeCents) / 100.0));
        }
        at(TotalFees, money(double(row.entryFeeCents) / 100.0));
        p.newLine();
        // Swimmer and entry fees of every row add up in cents, printed under the Events column.
        total += row.swimmerFeeCents + row.entryFeeCents;
    }
    p.setBold();
    p.leftSide();
    p.lPrint(QStringLiteral("Total Fees"));
    at(Events, money(double(total) / 100.0));
    p.newLine();
}
