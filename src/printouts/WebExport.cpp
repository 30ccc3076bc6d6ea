/*
 * Builds a meet's web export: an entry page or a result page per event, plus the index and
 * frameset pages that link them, all written into one subfolder of a chosen directory.
 * makeEntryPages and makeResultPages each start with prepareFolder, which saves the chosen
 * colours, logo and folder, makes the folder and loads the meet's name, date, course and events
 * into m_events and m_eventKeys. The page builders read their rows through forEachRow, which
 * refills one Row whose ASCII texts point into the query's current row until hold copies them.
 * Places come from PlacesShown, and level groups come from a Scoring object made on first use. A
 * RunFailure ends a run, and its text is shown through the Prompter.
 */
#include "printouts/WebExport.h"

#include "foundation/AgeGroup.h"
#include "foundation/AgeGroupList.h"
#include "foundation/DTimes.h"
#include "foundation/Dates.h"
#include "foundation/HtmlText.h"
#include "foundation/SetupData.h"
#include "foundation/VbText.h"
#include "foundation/course.h"
#include "foundation/racetype.h"
#include "meet/Events.h"
#include "meet/Meet.h"
#include "meet/RelayNames.h"
#include "meet/Sessions.h"
#include "meet/splits.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/files/Scratch.h"
#include "platform/files/WholeFile.h"
#include "platform/prompts/Prompter.h"
#include "scoring/PlacesShown.h"
#include "scoring/Scoring.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <array>
#include <filesystem>
#include <stdexcept>
#include <system_error>

using HtmlText::escape;

namespace {

// The stroke key of a diving event: its results are scores, formatted by DTimes and listed highest
// first.
constexpr int DivingStroke = 8;
// The size limit handed to WholeFile::read for the logo. A result other than ok or Missing ends
// the run.
constexpr qint64 MaxLogoBytes = 16 * 1024 * 1024;

// Every line of every page ends in CR LF.
const QString CrLf = QStringLiteral("\r\n");

// A failure that ends a run; its text is what the user is shown.
class RunFailure : public std::runtime_error
{
public:
    // The text goes in as UTF-8 through toStdString, and the run functions turn it back with
    // fromStdString before showing it.
    explicit RunFailure(const QString &text)
        : std::runtime_error(text.toStdString())
    { }
};

// The column list shared by every page query. Columns 0 to 13 are in the order forEachRow reads
// them. %1 adds the extra columns: prelim result and heat at 14 and 15, and Unofficial at 16 on
// the age-group page. %2 adds joins, WHERE and ORDER BY.
const char *const RowFields
    = "SELECT Swimmer.Frname, Swimmer.Lname, Swimmer.AgeClass, Swimmer.Attached, "
      "Teams.TeamCode, Teams.TeamShort, Teams.LSC, Entry.SeedTime, Entry.SeedCourse, "
      "Entry.Bonus, Results.DQ, Results.Result, Results.ResultKey, Results.Place, %1 "
      "FROM ((Swimmer INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey) "
      "INNER JOIN Entry ON Swimmer.SwimmerKey = Entry.SwimmerKey) "
      "INNER JOIN Results ON Entry.Entrykey = Results.Entrykey %2";

// At the two and three levels, the groups the event's swims are placed in; empty else.
// `scoring` is made on first use.
Scoring::LevelGroups levelGroupsOf(
    std::unique_ptr<Scoring> &scoring, Database &db, int eventKey, bool finals)
{
    // The setting is read on each call. Any level but these two gives no groups, and the caller
    // writes one plain list.
    const QString level = SetupData().getScoreLevel();
    if (level != QLatin1String("TwoLevel") && level != QLatin1String("ThreeLevel"))
        return {};
    // Made once and kept in m_scoring until setDB resets it, so every event of an export shares
    // one Scoring.
    if (!scoring) {
        scoring = std::make_unique<Scoring>();
        scoring->setDB(db);
    }
    return scoring->levelGroupsOf(eventKey, finals);
}

QString rowSql(const QString &extraFields, const QString &rest)
{
    // A two-string arg fills %1 and %2 in one pass, so a percent sign inside extraFields is not
    // replaced again.
    return QString::fromLatin1(RowFields).arg(extraFields, rest);
}

QString divingDescending(const char *field)
{
    // Negates only scores strictly between 0 and 10000, so an ascending sort puts the highest
    // first. Example: 60.2, 45.5 and 0 sort as -60.2, -45.5 and 0, which lists 60.2, then 45.5,
    // then the unscored 0.
    return QStringLiteral("CASE WHEN %1 > 0 AND %1 < 10000 THEN -%1 ELSE %1 END")
        .arg(QLatin1String(field));
}

} // namespace

// One event as loadMeet reads it, held by key in m_events and read by every page and index
// builder.
struct WebExport::EventInfo
{
    int key = 0;
    QString label;
    QString text; // the heading without tabs
    QString ageText; // with a blank on each side
    QString sex;
    int minAge = 0;
    int maxAge = 0;
    int stroke = 0;
    int distance = 0;
    bool final = false;
    bool timeTrial = false;
    // Strokes 6 and 7 count as relays: their lines get the legs' names below them, and no age in
    // rowStart.
    bool relay() const { return stroke == 6 || stroke == 7; }
    bool diving() const { return stroke == DivingStroke; }
};

// A text of a row: an ASCII one straight from the query's current row (no copy made; valid
// while that row is), any other as the database layer reads it.
struct WebExport::Text
{
    QLatin1String ascii;
    QString other;
    bool isAscii = true;

    // The text of a column of the query's current row.
    static Text of(const Statement &q, int column)
    {
        // Any byte of 0x80 or above sends the column through textValue. Only pure ASCII bytes are
        // viewed in place as Latin-1, which reads the same as ASCII.
        const QByteArrayView bytes = q.textBytes(column);
        for (const char c : bytes) {
            if (uchar(c) >= 0x80)
                return { {}, q.textValue(column), false };
        }
        // The view points into the statement's own buffer. It stays valid only until the next step
        // or reset.
        return { QLatin1String(bytes.data(), bytes.size()), {}, true };
    }

    // A copy that outlives the row.
    void hold()
    {
        // A text already in `other` is owned, so a second hold does nothing.
        if (isAscii) {
            other = QString(ascii);
            isAscii = false;
        }
    }
};

// One row of a page query, in forEachRow's column order. A single Row is refilled for each row, so
// a row kept past its callback must be held first.
struct WebExport::Row
{
    Text frname;
    Text lname;
    int age = 0;
    bool attached = true;
    Text teamCode;
    Text teamShort;
    Text lsc;
    float seedTime = 0;
    int seedCourse = 0;
    bool bonus = false;
    bool dq = false;
    float result = 0;
    int resultKey = 0;
    int place = 0; // as the placing stored it
    // Finals rows: the prelim swim; by-age rows: unused.
    float prelimResult = 0;
    int heat = 0;
    bool unofficial = false; // by-age rows: an exhibition swim

    // Copies the five texts that may point into the query. The numeric fields are values already.
    void hold()
    {
        for (Text *t : { &frname, &lname, &teamCode, &teamShort, &lsc })
            t->hold();
    }
};

// Adds a Text overload, so an ASCII name is written from its view without first becoming a
// QString.
class WebExport::Writer : public HtmlText::PreLine
{
public:
    using PreLine::text;
    void text(const Text &t)
    {
        if (t.isAscii)
            PreLine::text(t.ascii);
        else
            PreLine::text(t.other);
    }
};

WebExport::WebExport() = default;
WebExport::~WebExport() = default;

// A new database drops the events and the Scoring made for the old one, and builds a PlacesShown
// over the new one. The next event() or prepareFolder loads the meet again.
void WebExport::setDB(Database &db)
{
    m_db = &db;
    m_events.clear();
    m_eventKeys.clear();
    m_scoring.reset();
    m_places = std::make_unique<PlacesShown>(db);
}

// Writes each group's rows in the order of its result keys, under its bold name, then every row
// that no group names, with no heading. Rows are found by result key, so a key without a row is
// skipped, and a key listed in two groups is written in both.
void WebExport::writeGroups(Writer &w, const QStringList &names,
    const std::vector<QList<int>> &resultKeys, const QList<Row> &rows,
    const std::function<void(const Row &, int place, bool tie)> &line)
{
    QHash<int, qsizetype> rowOf;
    for (qsizetype i = 0; i < rows.size(); ++i)
        rowOf.insert(rows.at(i).resultKey, i);
    QSet<int> grouped;
    // A tie holds the place and the result of the line before.
    const auto writeRows = [&](const QList<qsizetype> &order, const QString &name) {
        // A null name means no heading. A group beyond the names list gets an empty but non-null
        // name, so it still gets a bold heading line.
        bool headed = name.isNull();
        int previous = 0;
        float previousResult = 0;
        // Two passes over the same order: rows with a place above 0 first, then the rest. The
        // heading waits for the first row written, so a group with no rows writes nothing.
        for (const bool placed : { true, false }) {
            for (const qsizetype i : order) {
                const Row &r = rows.at(i);
                if ((r.place > 0) != placed)
                    continue;
                if (!headed) {
                    w.raw(QStringLiteral("<b>")).text(name).raw(QStringLiteral("</b>")).end();
                    headed = true;
                }
                // Example: two placed rows in a row, both 3rd in 55.10, give "3 " and then "Tie
                // ". Rows in the unplaced pass never count as ties.
                line(r, r.place, placed && r.place == previous && r.result == previousResult);
                previous = r.place;
                previousResult = r.result;
            }
        }
    };
    for (std::size_t g = 0; g < resultKeys.size(); ++g) {
        QList<qsizetype> order;
        for (const int key : resultKeys[g]) {
            grouped.insert(key);
            const auto it = rowOf.constFind(key);
            if (it != rowOf.cend())
                order << it.value();
        }
        writeRows(order, names.value(int(g), QStringLiteral("")));
    }
    // Rows whose result key is in no group come last, in query order.
    QList<qsizetype> rest;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!grouped.contains(rows.at(i).resultKey))
            rest << i;
    }
    writeRows(rest, QString());
}

QString WebExport::HexCol(qint64 colour)
{
    return HtmlText::hexColour(colour);
}

// Joins with exactly one slash: "C:/Meet" or "C:/Meet/" with "web" both give "C:/Meet/web".
QString WebExport::webFolder(const QString &meetDir, const QString &subDir)
{
    QString dir = meetDir;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir + subDir;
}

// Accepts only bytes that begin with a GIF87a or GIF89a header or the three-byte JPEG start
// marker. logoName refuses any other file.
bool WebExport::isPicture(const QByteArray &bytes)
{
    return bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")
        || bytes.startsWith(QByteArray("\xFF\xD8\xFF", 3));
}

// Throws DbError when no database is set. Otherwise it reads the meet's trimmed name, short date
// and course, then every event.
void WebExport::loadMeet()
{
    if (!m_db)
        throw DbError(DbError::NoDatabase, QStringLiteral("The web export has no meet database."));
    Meet meet;
    meet.setDB(*m_db);
    meet.openTable();
    m_meetName = meet.Meetname().trimmed();
    m_meetDate = Dates::shortDate(meet.meetDate());
    m_meetCourse = meet.coursekey();

    // Cleared before reading, so events deleted from the database do not stay listed.
    m_events.clear();
    m_eventKeys.clear();
    Events events;
    events.setDB(*m_db);
    events.openTable();
    while (!events.eof()) {
        auto e = std::make_shared<EventInfo>();
        e->key = events.eventkey();
        e->label = events.getEventLabel();
        e->text = events.getEventString(0);
        e->ageText = events.AgeString();
        e->sex = events.sex();
        e->minAge = events.minage();
        e->maxAge = events.maxage();
        e->stroke = events.strokeKey();
        e->distance = events.Distance();
        e->final = events.final();
        e->timeTrial = events.TimeTrial();
        m_events.insert(e->key, e);
        events.moveNext();
    }
    // The page loops and the indexes' first frame page follow this key order.
    m_eventKeys = m_events.keys();
}

// Reloads the whole meet when nothing is loaded or the key is unknown, so an event added since the
// last load is found. A key still missing after the reload throws ItemNotFound.
const WebExport::EventInfo &WebExport::event(int eventKey)
{
    if (m_eventKeys.isEmpty() || !m_events.contains(eventKey))
        loadMeet();
    auto it = m_events.constFind(eventKey);
    if (it == m_events.constEnd())
        throw DbError(DbError::ItemNotFound, QStringLiteral("There is no event %1.").arg(eventKey));
    return **it;
}

// Each row of the query in turn, its texts read where the query holds them: a page's lines
// are written as the rows come, without a copy of every name.
void WebExport::forEachRow(
    const QString &sql, const QVariantList &values, const std::function<void(Row &)> &write)
{
    // The SQL text is bound with the values in order. The statement is reset after its last row,
    // so the same text can run again for the next event or group.
    Statement &q = m_db->prepare(sql);
    q.bindAll(values);
    // The column count decides which extra fields are read. "0, 0" or the finals' prelim result
    // and heat give 16 columns. The age-group query's Unofficial gives 17.
    const int columns = q.columnCount();
    Row r;
    while (q.step()) {
        r.frname = Text::of(q, 0);
        r.lname = Text::of(q, 1);
        r.age = q.intValue(2);
        r.attached = q.intValue(3) != 0;
        r.teamCode = Text::of(q, 4);
        // The long name and the LSC show only when chosen.
        if (m_options.longNames)
            r.teamShort = Text::of(q, 5);
        if (m_options.useLSC)
            r.lsc = Text::of(q, 6);
        // Times and scores are stored as doubles and kept as float in Row.
        r.seedTime = float(q.doubleValue(7));
        r.seedCourse = q.intValue(8);
        r.bonus = q.intValue(9) != 0;
        r.dq = q.intValue(10) != 0;
        r.result = float(q.doubleValue(11));
        r.resultKey = q.intValue(12);
        r.place = q.intValue(13);
        if (columns > 15) {
            r.prelimResult = float(q.doubleValue(14));
            r.heat = q.intValue(15);
        }
        if (columns > 16)
            r.unofficial = q.intValue(16) != 0;
        write(r);
    }
    q.reset();
}

QString WebExport::timeText(float value)
{
    times t;
    t.setSingle(value);
    return t.getFormatted();
}

// Diving scores go through DTimes with the event's stroke key. Every other result is formatted as
// a time.
QString WebExport::resultText(float value, const EventInfo &e)
{
    if (!e.diving())
        return timeText(value);
    DTimes t;
    t.setStrokeKey(e.stroke);
    t.setSingle(value);
    return t.getFormatted();
}

// ---- Event pages ----------------------------------------------------------------------------

QString WebExport::pageHead(const EventInfo &e, bool entries)
{
    // Opens an event page with the back colour, a heading in the fore colour ("Entries in" or
    // "Results of" with label and text), the meet name and date, then a rule. Label, text and meet
    // name are HTML-escaped.
    QString s;
    s += QStringLiteral("<html><body bgcolor=") + HexCol(m_options.backColour) + '>' + CrLf;
    s += QStringLiteral("<center>") + CrLf;
    s += QStringLiteral("<h2><Font color=") + HexCol(m_options.foreColour) + '>' + CrLf;
    s += (entries ? QStringLiteral("Entries in Event ") : QStringLiteral("Results of Event "))
        + escape(e.label) + QStringLiteral(" --  ") + escape(e.text) + QStringLiteral("</h2>")
        + CrLf;
    s += QStringLiteral("</Font>") + CrLf;
    s += escape(m_meetName) + QStringLiteral("<br>") + CrLf;
    s += m_meetDate + CrLf;
    s += QStringLiteral("</center>") + CrLf;
    s += QStringLiteral("<hr>") + CrLf;
    return s;
}

// withPre closes the <pre> block that the entry and result pages open. The age-group page closes
// one block per group itself, so it passes false.
QString WebExport::pageFoot(bool withPre)
{
    QString s;
    if (withPre)
        s += QStringLiteral("</pre>") + CrLf;
    s += QStringLiteral("<hr>") + CrLf + QStringLiteral("<Font size=-1>") + CrLf
        + QStringLiteral("<center>") + CrLf + HtmlText::footerName() + CrLf
        + QStringLiteral("</center>") + CrLf + QStringLiteral("</body></html>") + CrLf;
    return s;
}

// The place of a line: `place`, or "Tie  " when `tie`; nothing for 0 (a swim without a place
// is listed after the placed swims).
void WebExport::writePlace(Writer &w, int place, bool tie)
{
    if (place <= 0)
        return;
    if (tie)
        w.raw(QStringLiteral("Tie  "));
    else
        w.number(place).raw(QStringLiteral(" "));
}

// Name, age, LSC, unattached mark and club of a line, up to the column after the club.
void WebExport::rowStart(Writer &w, const Row &r, const EventInfo &e)
{
    // Column layout: the name runs up to column 30 and the age fills 30 to 35. LSC, the "un" mark
    // and the club code reach column 45, or the long club name reaches column 65.
    w.text(r.frname);
    w.raw(QStringLiteral(" "));
    w.text(r.lname);
    w.column(30);
    // An age of 0, or any relay, leaves the age column blank.
    if (r.age > 0 && !e.relay())
        w.raw(QStringLiteral(" ")).number(r.age).raw(QStringLiteral(" ")); // Str(age) and a blank
    w.column(35);
    if (m_options.useLSC) {
        w.text(r.lsc);
        w.raw(QStringLiteral("-"));
    }
    // An unattached swimmer's club is written with "un" before it, for example "unABC".
    if (!r.attached)
        w.raw(QStringLiteral("un"));
    if (m_options.longNames) {
        w.text(r.teamShort);
        w.column(65);
    } else {
        w.text(r.teamCode);
        w.column(45);
    }
}

// One numbered entry line: the count, rowStart, the seed time unless the event is diving, "B" for
// a bonus entry, and the seed course's short string when it differs from the meet's course.
void WebExport::entryLine(Writer &w, const Row &r, const EventInfo &e, int number)
{
    w.number(number).raw(QStringLiteral(" "));
    rowStart(w, r, e);
    if (!e.diving())
        w.raw(timeText(r.seedTime));
    if (r.bonus)
        w.raw(QStringLiteral("B"));
    if (r.seedCourse != m_meetCourse)
        w.raw(course().getShortCourseString(r.seedCourse));
    w.end();
}

QByteArray WebExport::entryPage(int eventKey)
{
    const EventInfo &e = event(eventKey);
    // The psych sheet's three lists, read with one query: seeded in the meet's course (not
    // scratched), seeded in another course, bonus entries; each by seed, then by the order
    // that settles it. Long names and LSC come from the club row. The text in its two orders,
    // made once: seed times up, or a diving event's scores down.
    const auto text = [](bool diving) {
        // "0, 0" fills columns 14 and 15. ?1 and ?2 are reused, so only the event key and the meet
        // course are bound.
        return rowSql(QStringLiteral("0, 0"),
            QStringLiteral("WHERE Entry.EventKey = ?1 "
                           "AND (Results.raceType = 1 OR Results.raceType = 2) "
                           "AND ((Entry.Bonus = 0 AND Entry.SeedCourse = ?2 "
                           "AND Results.Scratch = 0) OR (Entry.Bonus = 0 "
                           "AND Entry.SeedCourse <> ?2) OR Entry.Bonus <> 0) "
                           "ORDER BY CASE WHEN Entry.Bonus <> 0 THEN 2 "
                           "WHEN Entry.SeedCourse <> ?2 THEN 1 ELSE 0 END, ")
                + (diving ? divingDescending("Entry.SeedTime") : QStringLiteral("Entry.SeedTime"))
                + QStringLiteral(", Entry.SeedCourse, Entry.Bonus DESC, Results.ResultKey"));
    };
    // Static: each text depends only on the diving flag, so it is built once and reused for every
    // event.
    static const QString plain = text(false);
    static const QString diving = text(true);

    QByteArray page = HtmlText::toPageBytes(pageHead(e, true) + QStringLiteral("<pre>") + CrLf);
    Writer w;
    int number = 1;
    // number runs on across the three lists, so the first bonus entry follows the last entry
    // seeded in another course.
    forEachRow(e.diving() ? diving : plain, { eventKey, m_meetCourse },
        [&](const Row &r) { entryLine(w, r, e, number++); });
    page += w.result();
    page += HtmlText::toPageBytes(pageFoot(true));
    return page;
}

// Writes nothing when there are fewer than two splits. The splits start at column 8, and there are
// four to a line when there are five or more. Example: 6 splits give one line of 4 and one of 2,
// while 4 splits stay on one line.
void WebExport::writeSplits(Writer &w, int resultKey)
{
    splits s;
    s.setDB(*m_db);
    const QList<float> times = s.getSplits(resultKey);
    if (times.size() < 2)
        return;
    w.column(8);
    for (qsizetype i = 0; i < times.size(); ++i) {
        w.raw(timeText(times.at(i)) + QLatin1Char(' '));
        if ((i + 1) % 4 == 0 && times.size() >= 5)
            w.end().column(8);
    }
    w.end();
}

// The legs of every relay swim of the event, read at once, by result key.
QHash<int, QStringList> WebExport::legsOf(const EventInfo &e)
{
    // A non-relay event gets an empty hash. Only relay lines look names up in it.
    if (!e.relay())
        return {};
    RelayNames legs;
    legs.setDB(*m_db);
    return legs.relayNameAgesOfEvent(e.key);
}

// Legs at column 4, two to a line (the first four unless allNames). The last line always
// ends, so the next line of the page never runs on after a relay with an odd number of legs.
void WebExport::writeLegs(Writer &w, const QStringList &legs, bool allNames)
{
    // Example with three names: "A, B" ends a line, then "C" is written at column 4, and the final
    // check ends that line.
    const QStringList names = allNames ? legs : legs.mid(0, 4);
    if (names.isEmpty())
        return;
    w.column(4);
    for (qsizetype i = 0; i < names.size(); ++i) {
        w.text(names.at(i));
        if (i == 0 || i == 2) {
            if (i + 1 < names.size())
                w.raw(QStringLiteral(", "));
        } else if (i == 1) {
            w.end();
            // Moves to column 4 only when a third name follows.
            if (names.size() > 2)
                w.column(4);
        } else if (i == 3) {
            w.end();
        }
    }
    if (w.width() > 0)
        w.end();
}

// A listed line with two times (the first, then the swim's own or "DQ"), its splits and, for
// a relay, every leg's name.
void WebExport::writeTimesLine(Writer &w, const Row &r, const EventInfo &e, float firstTime,
    const QHash<int, QStringList> &legs, int place, bool tie)
{
    writePlace(w, place, tie);
    rowStart(w, r, e);
    w.raw(resultText(firstTime, e));
    // The second time sits at column 55, or at 75 with long club names.
    w.column(m_options.longNames ? 75 : 55);
    w.raw(r.dq ? QStringLiteral("DQ") : resultText(r.result, e));
    w.end();
    // A disqualified swim shows no splits.
    if (m_options.includeSplits && !r.dq)
        writeSplits(w, r.resultKey);
    if (e.relay())
        writeLegs(w, legs.value(r.resultKey), true);
}

void WebExport::finalsSection(Writer &w, const EventInfo &e, const QHash<int, QStringList> &legs)
{
    // The heading sits over the two time columns that writeTimesLine uses.
    w.column(m_options.longNames ? 65 : 45).raw(QStringLiteral("<b>Prelims   Finals</b>")).end();
    // Each final heat lists its swims with the places the placing stored (or would store, where
    // none is stored), the placed ones first; a disqualified final (with or without a time, or
    // with "DQ" typed as its time) after them, without a place. A final not swum yet (result 0)
    // is not listed. A diving final is one list, as it is placed: the highest score first.
    const auto text = [](bool diving) {
        // Results is joined again as Prelims on the same entry with raceType 2, so each final row
        // carries its prelim result as column 14 and its heat as column 15. Swimming finals sort
        // by heat, highest first. Then, in both texts, placed rows come before unplaced ones,
        // disqualified before others, and swum before unswum, then by result.
        return rowSql(QStringLiteral("Prelims.Result + 0, Seeding.Heat"),
            QStringLiteral("INNER JOIN Seeding ON Results.ResultKey = Seeding.ResultKey "
                           "INNER JOIN Results AS Prelims ON Prelims.Entrykey = Entry.Entrykey "
                           "WHERE (Results.Result < 10000 OR Results.DQ <> 0 "
                           "OR Results.Result = 20000) AND Seeding.Heat > 0 "
                           "AND Seeding.Lane <= 10 AND Results.raceType = 3 "
                           "AND Entry.EventKey = ? AND Prelims.raceType = 2 "
                           "AND Results.Scratch = 0 ORDER BY ")
                + (diving ? QString() : QStringLiteral("Seeding.Heat DESC, "))
                + QStringLiteral("Results.Place = 0, Results.DQ DESC, Results.Result = 0, ")
                + (diving ? QStringLiteral("Results.Result DESC")
                          : QStringLiteral("Results.Result"))
                + QStringLiteral(", Results.Place, Results.ResultKey, Prelims.ResultKey"));
    };
    static const QString plain = text(false);
    static const QString diving = text(true);
    // With level groups, every swum row is placed and held, because writeGroups reorders the whole
    // list.
    const Scoring::LevelGroups groups = levelGroupsOf(m_scoring, *m_db, e.key, true);
    if (!groups.isEmpty()) {
        QList<Row> rows;
        forEachRow(e.diving() ? diving : plain, { e.key }, [&](Row &r) {
            // A result of 0 means the final has not been swum, so the row is left out.
            if (r.result != 0.0f) {
                r.place
                    = m_places->place(e.key, racetype::Final, r.resultKey, r.place, r.result, r.dq);
                r.hold();
                rows.append(r);
            }
        });
        writeGroups(
            w, groups.names, groups.resultKeys, rows, [&](const Row &r, int place, bool tie) {
                writeTimesLine(w, r, e, r.prelimResult, legs, place, tie);
            });
        return;
    }
    int previous = 0;
    bool first = true;
    int heat = 0;
    // Without groups, lines are written as the rows come, in the query's order.
    forEachRow(e.diving() ? diving : plain, { e.key }, [&](const Row &r) {
        // A blank line between the heats of a swimming final.
        if (!e.diving() && !first && r.heat != heat)
            w.end();
        first = false;
        heat = r.heat;
        if (r.result != 0.0f) {
            const int place
                = m_places->place(e.key, racetype::Final, r.resultKey, r.place, r.result, r.dq);
            // A tie here compares places only. Example: two lines in a row both placed 2 show "2 "
            // and then "Tie  ".
            writeTimesLine(w, r, e, r.prelimResult, legs, place, place == previous);
            previous = place;
        }
    });
}

// Written for every event after any finals section. The heading is "Prelims" when the event has
// finals, else "Timed Finals".
void WebExport::prelimSection(Writer &w, const EventInfo &e, const QHash<int, QStringList> &legs)
{
    w.end();
    w.raw(e.final ? QStringLiteral("<b><i>Prelims</i></b>")
                  : QStringLiteral("<b><i>Timed Finals</i></b>"))
        .end();
    // The race type is the first bound value and the event key the second, matching the order of
    // the two placeholders.
    const auto text = [](bool diving) {
        return rowSql(QStringLiteral("0, 0"),
            QStringLiteral("INNER JOIN Seeding ON Results.ResultKey = Seeding.ResultKey "
                           "WHERE (Results.Result < 10000 OR Results.DQ <> 0 "
                           "OR Results.Result = 20000) AND Results.raceType = ? "
                           "AND Entry.EventKey = ? AND Results.Scratch = 0 "
                           "AND Seeding.Heat > 0 AND Seeding.Lane > 0 ORDER BY Results.DQ DESC, ")
                + (diving ? divingDescending("Results.Result") : QStringLiteral("Results.Result"))
                + QStringLiteral(", Results.Place, Results.ResultKey"));
    };
    static const QString plain = text(false);
    static const QString diving = text(true);
    // A tie holds the place and the result of the line before: groups placed apart (two or
    // three levels) each number from 1 and share this list by time.
    int previous = 0;
    float previousResult = 0;
    // A prelim line has one time or "DQ", its splits, and for a relay only the first four legs.
    const auto line = [&](const Row &r) {
        writePlace(w, r.place, r.place == previous && r.result == previousResult);
        rowStart(w, r, e);
        w.raw(r.dq ? QStringLiteral("DQ") : resultText(r.result, e));
        w.end();
        previous = r.place;
        previousResult = r.result;
        if (m_options.includeSplits && !r.dq)
            writeSplits(w, r.resultKey);
        if (e.relay())
            writeLegs(w, legs.value(r.resultKey), false);
    };
    // Prelims when the event has finals, else the timed final.
    const int raceType = e.final ? racetype::Prelim : racetype::TimedFinal;
    const Scoring::LevelGroups groups = levelGroupsOf(m_scoring, *m_db, e.key, false);
    if (!groups.isEmpty()) {
        QList<Row> rows;
        forEachRow(e.diving() ? diving : plain, { raceType, e.key }, [&](Row &r) {
            // Every row is placed and held, because writeGroups needs the whole list.
            r.place = m_places->place(e.key, raceType, r.resultKey, r.place, r.result, r.dq);
            r.hold();
            rows.append(r);
        });
        writeGroups(
            w, groups.names, groups.resultKeys, rows, [&](const Row &r, int place, bool tie) {
                writePlace(w, place, tie);
                rowStart(w, r, e);
                w.raw(r.dq ? QStringLiteral("DQ") : resultText(r.result, e));
                w.end();
                if (m_options.includeSplits && !r.dq)
                    writeSplits(w, r.resultKey);
                if (e.relay())
                    writeLegs(w, legs.value(r.resultKey), false);
            });
        return;
    }
    // Each swim with the place the placing stored, or would store where none is stored; a swim
    // without one (disqualified, not swum yet, exhibition) is listed after the placed swims,
    // in the query's order.
    QList<Row> unplaced;
    // Placed rows are written at once, without a copy. Unplaced rows are held and written after
    // them. Example: A 1st, B DQ, C 2nd gives A, then C, then B.
    forEachRow(e.diving() ? diving : plain, { raceType, e.key }, [&](Row &r) {
        r.place = m_places->place(e.key, raceType, r.resultKey, r.place, r.result, r.dq);
        if (r.place > 0) {
            line(r);
        } else {
            r.hold();
            unplaced.append(r);
        }
    });
    // writePlace writes nothing for place 0, so these lines start with the name.
    for (const Row &r : std::as_const(unplaced))
        line(r);
}

QByteArray WebExport::resultPage(int eventKey)
{
    const EventInfo &e = event(eventKey);
    QByteArray page = HtmlText::toPageBytes(pageHead(e, false) + QStringLiteral("<pre>") + CrLf);
    Writer w;
    // The legs are read once and shared by the finals and prelim sections.
    const QHash<int, QStringList> legs = legsOf(e);
    // The results as they stand when the page is made.
    m_places->forget();
    if (e.final)
        finalsSection(w, e, legs);
    prelimSection(w, e, legs);
    page += w.result();
    page += HtmlText::toPageBytes(pageFoot(true));
    return page;
}

// For each listed sex and each age group of the relay or individual list, queries the event's
// swims in that group, numbers them with Scoring::numberAgeGroup, and writes a bold group heading
// with its own <pre> block. Groups without rows are skipped.
QByteArray WebExport::ageGroupResultPage(int eventKey)
{
    const EventInfo &e = event(eventKey);
    QByteArray page = HtmlText::toPageBytes(pageHead(e, false));
    AgeGroupList lists;
    lists.init();
    const QList<AgeGroup> groups = e.relay() ? lists.getRelayAges() : lists.getIndivAges();
    const QHash<int, QStringList> legs = legsOf(e);
    // The timed finals, or the final of an event with finals (Scoring::ageGroupSwims).
    static const QString sql = rowSql(QStringLiteral("0, Seeding.Heat, Entry.Unofficial"),
        QStringLiteral("INNER JOIN Seeding ON Results.ResultKey = Seeding.ResultKey "
                       "WHERE Entry.EventKey = ? AND Swimmer.Sex = ? AND Swimmer.AgeClass >= ? "
                       "AND Swimmer.AgeClass <= ? AND ")
            + Scoring::ageGroupSwims()
            + QStringLiteral(" ORDER BY Swimmer.Sex, Results.DQ DESC, Results.Result, "
                             "Results.ResultKey"));
    const int round = Scoring::ageGroupRound(e.final);
    for (const QString &sex : AgeGroupList::listedSexes()) {
        for (const AgeGroup &g : groups) {
            // A group without a swim has no part on the page.
            QHash<int, Row> rows;
            Scoring::PlaceGroup ranked;
            // Rows are held and keyed by result key, because numberAgeGroup reorders `ranked` and
            // each line is then looked up by its key.
            forEachRow(sql, { eventKey, sex, g.minage(), g.maxage(), round }, [&](Row &r) {
                r.hold();
                rows.insert(r.resultKey, r);
                Scoring::PlaceRow p;
                p.resultKey = r.resultKey;
                p.result = r.result;
                p.dq = r.dq;
                p.unofficial = r.unofficial;
                p.heat = r.heat;
                ranked.push_back(p);
            });
            if (ranked.empty())
                continue;
            // Numbered within the age group, in place order; a swim that takes no place shows
            // none, and one not swum yet is not listed.
            Scoring::numberAgeGroup(ranked, e.diving(), e.final && !e.diving());
            Writer w;
            w.raw(QStringLiteral("<B>")).text(g.AgeString()).raw(QStringLiteral("</b><br>")).end();
            w.raw(QStringLiteral("<pre>")).end();
            int previous = 0;
            for (const Scoring::PlaceRow &p : ranked) {
                // Every key in `ranked` was inserted into rows in the same callback, so the lookup
                // finds a row.
                const Row &r = rows[p.resultKey];
                if (r.result != 0.0f)
                    writeTimesLine(
                        w, r, e, r.result, legs, p.place, p.place > 0 && p.place == previous);
                previous = p.place;
            }
            w.raw(QStringLiteral("</pre>")).end();
            page += w.result();
        }
    }
    // false, because each group has already closed its own <pre>.
    page += HtmlText::toPageBytes(pageFoot(false));
    return page;
}

// ---- Index pages ----------------------------------------------------------------------------

QString WebExport::logoName(const QString &folder)
{
    // No logo chosen, or a logo file that is missing, gives an empty name, and the indexes show no
    // image. A file that cannot be read, or that is neither GIF nor JPEG, ends the run. Otherwise
    // it returns the bare file name, which becomes the img src.
    if (m_options.logoPath.isEmpty())
        return {};
    const WholeFile::ReadResult logo = WholeFile::read(m_options.logoPath, MaxLogoBytes);
    if (logo.status == WholeFile::ReadStatus::Missing)
        return {};
    if (!logo.ok())
        throw RunFailure(WholeFile::describe(logo, QStringLiteral("The logo"), m_options.logoPath));
    if (!isPicture(logo.bytes))
        throw RunFailure(QStringLiteral("The logo %1 is not a GIF or JPEG picture; it was not "
                                        "copied.")
                             .arg(m_options.logoPath));
    const QString name = QFileInfo(m_options.logoPath).fileName();
    const QString target = QDir(folder).filePath(name);
    // Comparing absolute paths skips the copy when the logo is already the file in the web folder,
    // so a file is never written over itself.
    if (QFileInfo(target).absoluteFilePath() != QFileInfo(m_options.logoPath).absoluteFilePath()) {
        QString error;
        if (!WholeFile::write(target, logo.bytes, &error))
            throw RunFailure(
                QStringLiteral("The logo could not be copied to %1: %2").arg(target, error));
    }
    return name;
}

// The rulebook form adds the download and rulebook lines, and a rule under the centred block.
QString WebExport::frameIndexHead(const QString &logo, bool rulebook)
{
    QString s
        = QStringLiteral("<html><meta http-equiv=\"; Expires; \" content=\" - 1; \"><body bgcolor=")
        + HexCol(m_options.backColour) + '>' + CrLf;
    s += QStringLiteral("<center>") + CrLf;
    if (!logo.isEmpty())
        s += QStringLiteral("<img src=\"") + escape(logo)
            + QStringLiteral("\" height=100 width=200>") + CrLf;
    s += QStringLiteral("<h2><Font color=") + HexCol(m_options.foreColour) + '>' + CrLf;
    s += escape(m_meetName) + CrLf;
    s += QStringLiteral("</h2>") + CrLf + QStringLiteral("</Font>") + CrLf;
    s += m_meetDate + QStringLiteral("<br>") + CrLf;
    if (rulebook)
        s += QStringLiteral("Download zipped SDI results<br>") + CrLf
            + QStringLiteral("<p>List of results of meet in rulebook order") + CrLf;
    s += QStringLiteral("</center>") + CrLf;
    if (rulebook)
        s += QStringLiteral("<hr>") + CrLf;
    return s;
}

QString WebExport::indexFoot()
{
    return pageFoot(false);
}

// Two columns: a 300-pixel index frame on the left, and a frame named "main" on the right, which
// the index links target. It opens on `first`.
QString WebExport::frameset(
    const QString &frameIndex, const QString &frameName, const QString &first)
{
    return QStringLiteral("<html><Head>") + CrLf + QStringLiteral("<title>") + CrLf
        + escape(m_meetName) + CrLf + QStringLiteral("</title>") + CrLf + QStringLiteral("</head>")
        + CrLf + QStringLiteral("<Frameset cols = 300,*>") + CrLf + QStringLiteral("<Frame src=\"")
        + frameIndex + QStringLiteral("\"name=\"") + frameName + QStringLiteral("\">") + CrLf
        + QStringLiteral("<Frame src=\"") + first
        + QStringLiteral("\"marginheight=\"1\"name=\"main\">") + CrLf
        + QStringLiteral("</frameset>") + CrLf + QStringLiteral("</html>") + CrLf;
}

// kind 1 means entry pages, and any other value means result pages. Two index texts are built side
// by side: f for the frame's left column, with links targeting "main", and p as a page on its own.
// Events are listed by session.
void WebExport::writeSessionIndex(const QString &folder, int kind)
{
    const bool entries = kind == 1;
    const QString prefix = entries ? QStringLiteral("event") : QStringLiteral("reslt");
    const QString logo = logoName(folder);
    QString f = frameIndexHead(logo, false);
    QString p = QStringLiteral("<html><body bgcolor=") + HexCol(m_options.backColour) + '>' + CrLf;
    p += QStringLiteral("<center>") + CrLf;
    p += QStringLiteral("<h2><Font color=") + HexCol(m_options.foreColour) + '>' + CrLf;
    p += escape(m_meetName) + CrLf + QStringLiteral("</h2>") + CrLf + QStringLiteral("</Font>")
        + CrLf;
    p += m_meetDate + QStringLiteral("<br>") + CrLf;
    p += QStringLiteral("Download zipped QVR results<br>") + CrLf;
    p += QStringLiteral("Download zipped SDI results<br>") + CrLf;
    if (!m_options.byAgeGroup)
        p += (entries ? QStringLiteral("<p>List of entries in meet, by session")
                      : QStringLiteral("<p>List of results of meet, by session"))
            + CrLf;
    p += QStringLiteral("</center>") + CrLf + QStringLiteral("<hr>") + CrLf;

    Sessions sessions;
    sessions.setDB(*m_db);
    sessions.openTable();
    // Sessions are read into a list first. Each session's events then come from a separate Events
    // object.
    QList<std::pair<int, QString>> list;
    while (sessions.hasMoreElements()) {
        list.append({ sessions.sessionKey(), sessions.SessionName() });
        sessions.nextSession();
    }
    Events events;
    events.setDB(*m_db);
    for (const auto &[sessionKey, name] : list) {
        f += QStringLiteral("<h2>") + escape(name.trimmed()) + QStringLiteral("</h2>") + CrLf;
        events.getSession(sessionKey, 1);
        // Keys are collected before event() is called, and event() loads the meet again when a key
        // is unknown.
        QList<int> keys;
        while (!events.eof()) {
            keys << events.eventkey();
            events.moveNext();
        }
        for (int key : keys) {
            const EventInfo &e = event(key);
            const QString file = prefix + QString::number(key) + QStringLiteral(".htm");
            f += QStringLiteral("<br><a href=\"") + file + QStringLiteral("\"target=\"main\">")
                + CrLf;
            f += escape(e.label) + QStringLiteral(". ") + CrLf;
            f += escape(e.text) + CrLf;
            f += QStringLiteral("</a>") + CrLf;
            p += QStringLiteral("<br><a href=\"") + file + QStringLiteral("\">") + CrLf;
            p += escape(e.label) + QStringLiteral(". ") + escape(e.text) + CrLf;
            p += QStringLiteral("</a>") + CrLf;
        }
    }
    f += indexFoot();
    p += indexFoot();
    // The frameset opens on the first key in m_eventKeys, or on event 1 when no event is loaded.
    const QString first = m_eventKeys.isEmpty()
        ? prefix + QStringLiteral("1.htm")
        : prefix + QString::number(m_eventKeys.first()) + QStringLiteral(".htm");
    const QString frameName
        = entries ? QStringLiteral("FINDEX.HTM") : QStringLiteral("FRINDEX.HTM");
    writeFile(folder, frameName, f);
    writeFile(folder, entries ? QStringLiteral("INDEX.HTM") : QStringLiteral("RINDEX.HTM"), p);
    writeFile(folder, entries ? QStringLiteral("FSET.HTM") : QStringLiteral("FRSET.HTM"),
        frameset(frameName, QStringLiteral("INDEX"), first));
}

// Lists result events by sex (F, M, then N) and then by the numbered age groups from
// Events::countAgeGroups. Each group lists the events that match its sex and maximum age and are
// not time trials, by stroke, distance and key. Time trials follow in one list. The frame list
// shows each event's text, and the page shows its age text.
void WebExport::writeRulebookIndex(const QString &folder)
{
    const QString logo = logoName(folder);
    QString f = frameIndexHead(logo, true);
    QString p = QStringLiteral("<html><body bgcolor =") + HexCol(m_options.backColour) + '>' + CrLf;
    p += QStringLiteral("<center>") + CrLf;
    p += QStringLiteral("<h2><Font color=") + HexCol(m_options.foreColour) + '>' + CrLf;
    p += escape(m_meetName) + CrLf + QStringLiteral("</h2>") + CrLf + QStringLiteral("</Font>")
        + CrLf;
    p += m_meetDate + CrLf;
    p += QStringLiteral("<p>List of results of meet in rulebook order") + CrLf;
    p += QStringLiteral("</center>") + CrLf + QStringLiteral("<hr>") + CrLf;

    Events events;
    events.setDB(*m_db);
    const int count = events.countAgeGroups();
    const QString fore = HexCol(m_options.foreColour);
    auto link = [](int key) {
        return QStringLiteral("<br><a href=\"reslt") + QString::number(key)
            + QStringLiteral(".htm\"target=\"main\">") + CrLf;
    };
    auto byStroke = [](const EventInfo *a, const EventInfo *b) {
        if (a->stroke != b->stroke)
            return a->stroke < b->stroke;
        if (a->distance != b->distance)
            return a->distance < b->distance;
        return a->key < b->key;
    };
    for (const char *sexCode : { "F", "M", "N" }) {
        const QString sex = QLatin1String(sexCode);
        for (int n = 1; n <= count; ++n) {
            const AgeGroup g = events.getAgeGroup(n);
            QString wording;
            // Example: F with a 15-17 group gives "Girls", and F with 18-99 gives "Women". N
            // always gives "Swimmers".
            if (sex == QLatin1String("N"))
                wording = QStringLiteral(" Swimmers");
            else if (sex == QLatin1String("F"))
                wording = g.maxage() < 18 ? QStringLiteral(" Girls") : QStringLiteral(" Women");
            else
                wording = g.maxage() < 18 ? QStringLiteral(" Boys") : QStringLiteral(" Men");
            const QString heading = QStringLiteral("<Font color=") + fore + QStringLiteral("><h2>")
                + escape(g.AgeString()) + wording + QStringLiteral("</h2></font>") + CrLf;
            f += heading;
            p += heading;
            QList<const EventInfo *> listed;
            for (int key : m_eventKeys) {
                const EventInfo &e = *m_events.value(key);
                // Events are matched on maximum age only, with sex compared case-insensitively. An
                // event therefore appears under every group of that sex with the same maximum age.
                if (e.maxAge == g.maxage() && e.sex.compare(sex, Qt::CaseInsensitive) == 0
                    && !e.timeTrial)
                    listed << &e;
            }
            // The key is the last tie-break, so the order is fixed whatever m_eventKeys' order is.
            std::stable_sort(listed.begin(), listed.end(), byStroke);
            for (const EventInfo *e : listed) {
                f += link(e->key) + escape(e->label) + QStringLiteral(". ") + CrLf + escape(e->text)
                    + CrLf + QStringLiteral("</a>") + CrLf;
                p += link(e->key) + escape(e->label) + QStringLiteral(". ") + CrLf
                    + escape(e->ageText) + CrLf + QStringLiteral("</a>") + CrLf;
            }
        }
    }
    QList<const EventInfo *> trials;
    for (int key : m_eventKeys) {
        if (m_events.value(key)->timeTrial)
            trials << m_events.value(key).get();
    }
    // Time trials sort by sex, then maximum age, then stroke, distance and key.
    std::stable_sort(trials.begin(), trials.end(), [&](const EventInfo *a, const EventInfo *b) {
        const int bySex = a->sex.compare(b->sex, Qt::CaseInsensitive);
        if (bySex != 0)
            return bySex < 0;
        if (a->maxAge != b->maxAge)
            return a->maxAge < b->maxAge;
        return byStroke(a, b);
    });
    // The time-trial heading is written only when there is at least one trial.
    if (!trials.isEmpty()) {
        const QString heading = QStringLiteral("<Font color=") + fore
            + QStringLiteral("><h2>Time trials</h2>") + CrLf;
        f += heading;
        p += heading;
        for (const EventInfo *e : trials) {
            const QString column = escape(e->label) + QStringLiteral(". ");
            f += link(e->key) + column + escape(e->text) + CrLf + QStringLiteral("</a>") + CrLf;
            p += link(e->key) + column + escape(e->ageText) + CrLf + QStringLiteral("</a>") + CrLf;
        }
    }
    f += indexFoot();
    p += indexFoot();
    const QString first = m_eventKeys.isEmpty()
        ? QStringLiteral("reslt1.htm")
        : QStringLiteral("reslt") + QString::number(m_eventKeys.first()) + QStringLiteral(".htm");
    // These are the same names that writeSessionIndex writes for results, so the later index
    // replaces the earlier one.
    writeFile(folder, QStringLiteral("FRINDEX.HTM"), f);
    writeFile(folder, QStringLiteral("RINDEX.HTM"), p);
    writeFile(folder, QStringLiteral("FRSET.HTM"),
        frameset(QStringLiteral("FRINDEX.HTM"), QStringLiteral("index"), first));
}

// ---- Runs -----------------------------------------------------------------------------------

void WebExport::writeFile(const QString &folder, const QString &name, const QString &page)
{
    // The page is converted to page bytes and written without a disk sync. A failed write ends the
    // run with the path and the error.
    const QString path = QDir(folder).filePath(name);
    QString error;
    if (!WholeFile::writeUnsynced(path, HtmlText::toPageBytes(page), &error))
        throw RunFailure(
            QStringLiteral("The web page %1 could not be written: %2").arg(path, error));
}

QString WebExport::prepareFolder(
    Prompter &, const QString &what, const std::function<void(const QString &)> &progress)
{
    // Each setting is saved only when it changed: a save syncs the settings file to the disk,
    // which costs more than a page, and a run is mostly made again with the same choices.
    SetupData setup;
    if (setup.getBackColor() != int(m_options.backColour))
        setup.setBackColor(int(m_options.backColour));
    if (setup.getForeColor() != int(m_options.foreColour))
        setup.setForeColor(int(m_options.foreColour));
    if (setup.getWebImage() != m_options.logoPath)
        setup.setWebImage(m_options.logoPath);

    const QString sub = m_options.subDir.trimmed();
    // Must be one folder name. Empty, ".", ".." and any name with a slash or backslash are
    // refused, for example "web/2".
    if (sub.isEmpty() || sub == QLatin1String(".") || sub == QLatin1String("..")
        || sub.contains(QLatin1Char('/')) || sub.contains(QLatin1Char('\\')))
        throw RunFailure(QStringLiteral("The meet web page subdirectory must be one folder name, "
                                        "not \"%1\".")
                             .arg(m_options.subDir));
    if (m_options.meetDir.trimmed().isEmpty())
        throw RunFailure(QStringLiteral("Choose the web page directory first."));
    const QString folder = webFolder(m_options.meetDir.trimmed(), sub);
    std::error_code ec;
    // create_directories also makes missing parent folders, and a folder that already exists is no
    // error. A path that exists as a file fails the isDir check.
    std::filesystem::create_directories(std::filesystem::path(folder.toStdString()), ec);
    if (ec || !QFileInfo(folder).isDir())
        throw RunFailure(
            QStringLiteral("The folder %1 could not be made: %2")
                .arg(folder,
                    QString::fromStdString(ec ? ec.message() : std::string("it is not a folder"))));
    // The folder name is saved only once the folder exists.
    if (setup.getWebDir() != sub)
        setup.setWebDir(sub);
    // The page a killed run was writing.
    Scratch::sweep(folder);
    if (progress)
        progress(what + folder);
    // Loaded on every run, so the pages reflect the database as it is now.
    loadMeet();
    return folder;
}

// Writes one entry page per event, named event<key>.htm, and then the session index. Returns true
// when done. A RunFailure is shown as an exclamation, the run returns false, and pages already
// written stay.
bool WebExport::makeEntryPages(
    Prompter &prompter, const std::function<void(const QString &)> &progress)
{
    try {
        const QString folder = prepareFolder(
            prompter, QStringLiteral("Creating entry sheet web pages in: "), progress);
        BusyPointer busy(prompter);
        // The keys loop over the events that prepareFolder has just loaded.
        for (int key : m_eventKeys) {
            QString error;
            const QString path = QDir(folder).filePath(QStringLiteral("event%1.htm").arg(key));
            if (!WholeFile::writeUnsynced(path, entryPage(key), &error))
                throw RunFailure(
                    QStringLiteral("The web page %1 could not be written: %2").arg(path, error));
        }
        writeSessionIndex(folder, 1);
        tellSavedIn(prompter, QStringLiteral("Entry web pages"), folder);
        return true;
    } catch (const RunFailure &failure) {
        prompter.message(QString::fromStdString(failure.what()), Prompter::Exclamation);
        return false;
    }
}

// Writes one result page per event, named reslt<key>.htm: by age group when chosen, else
// whole-event pages. Then it writes the rulebook or session index. A RunFailure is shown and
// returns false.
bool WebExport::makeResultPages(
    Prompter &prompter, const std::function<void(const QString &)> &progress)
{
    try {
        const QString folder = prepareFolder(
            prompter, QStringLiteral("Creating final result web pages in: "), progress);
        if (m_options.byAgeGroup) {
            // Pages by age group without the groups would be the events' headings alone.
            bool individual = false;
            bool relay = false;
            for (int key : std::as_const(m_eventKeys))
                (event(key).relay() ? relay : individual) = true;
            AgeGroupList lists;
            lists.init();
            // An empty text means each needed list is present. Any other text names what is
            // lacking and ends the run.
            const QString lacking = lists.lacking(individual, relay);
            if (!lacking.isEmpty())
                throw RunFailure(QStringLiteral("No result web page was written: \"Separate age "
                                                "groups\" is ticked. ")
                    + lacking
                    + QStringLiteral(" For pages of whole events instead, untick \"Separate "
                                     "age groups\"."));
        }
        BusyPointer busy(prompter);
        for (int key : m_eventKeys) {
            QString error;
            const QString path = QDir(folder).filePath(QStringLiteral("reslt%1.htm").arg(key));
            const QByteArray page
                = m_options.byAgeGroup ? ageGroupResultPage(key) : resultPage(key);
            if (!WholeFile::writeUnsynced(path, page, &error))
                throw RunFailure(
                    QStringLiteral("The web page %1 could not be written: %2").arg(path, error));
        }
        // The rulebook order writes only the result index files, while the session order also
        // serves entries through kind 1.
        if (m_options.rulebookOrder)
            writeRulebookIndex(folder);
        else
            writeSessionIndex(folder, 2);
        tellSavedIn(prompter, QStringLiteral("Result web pages"), folder);
        return true;
    } catch (const RunFailure &failure) {
        prompter.message(QString::fromStdString(failure.what()), Prompter::Exclamation);
        return false;
    }
}
