// SDIFile's companions and its writing side: club entry, results and verification files.

#include "interchange/SDIFile.h"
#include "interchange/SdiReadState.h"

#include "entries/Entry.h"
#include "entries/Swimmer.h"
#include "entries/Swimmers.h"
#include "entries/team.h"
#include "foundation/DTimes.h"
#include "foundation/SetupData.h"
#include "foundation/VbText.h"
#include "foundation/stroke.h"
#include "meet/Events.h"
#include "meet/Meet.h"
#include "meet/RelayNames.h"
#include "platform/db/Database.h"
#include "platform/files/WholeFile.h"

#include <QDate>

#include <algorithm>

namespace {

const float NoTime = 10000.0f;
// Times of 11.00 seconds or less are taken for a touch-pad fault, not a swim.
const float LowestTime = 11.0f;
constexpr int FirstBirthdayYear = 1901;
constexpr int EventKeyWidth = 4;

// The federation's own first names are the swimmer's legal ones.
QString swimmerName(Swimmer &swimmer)
{
    return swimmer.LastName() + QStringLiteral(", ") + swimmer.legalName() + QLatin1Char(' ')
        + swimmer.getInitial();
}

// A birthday the swimmer lacks (the zero date, and no date in its ID) stays blank.
QString shownBirthday(const QString &fBirthday)
{
    const QDate date = QDate::fromString(fBirthday, QStringLiteral("MMddyyyy"));
    return date.isValid() && date.year() >= FirstBirthdayYear ? fBirthday : QString();
}

// The date of a Birthday read raw (BirthdayStored: the field's value as stored, not typed as a
// date) where it is the meet's date text, "yyyy-MM-dd HH:mm:ss": its date part, as the
// field's typed value would give it. Typing the value makes a date and time in the local time
// zone, which asks the system for the zone's rules each time: a file's thousands of birthdays
// paid a file-system call each. *stored is false for a value that is no text.
QDate storedBirthday(const Recordset &row, bool *stored)
{
    const QVariant raw = row.value(QStringLiteral("BirthdayStored"));
    *stored = raw.typeId() == QMetaType::QString;
    return *stored ? QDate::fromString(raw.toString().left(10), QStringLiteral("yyyy-MM-dd"))
                   : QDate();
}

} // namespace

SDIFile::SDIFile()
    : m_team(std::make_unique<team>())
    , m_entry(std::make_unique<Entry>())
    , m_events(std::make_unique<Events>())
    , m_swimmers(std::make_unique<Swimmers>())
    , m_relayNames(std::make_unique<RelayNames>())
    , m_meet(std::make_unique<Meet>())
    , m_swimmer(std::make_unique<Swimmer>())
    , m_settings(std::make_unique<SetupData>())
    , m_writer(&WholeFile::write)
{ }

SDIFile::~SDIFile() = default;

Database &SDIFile::db() const
{
    if (!m_db)
        throw DbError(DbError::NoDatabase, QStringLiteral("SDIFile: no meet database"));
    return *m_db;
}

void SDIFile::setDB(Database &database, clsPrinters *printer)
{
    m_db = &database;
    m_printer = printer;
    m_eventParts.clear();
    m_idYear = 0;
    m_team->setDB(database);
    m_team->openTable();
    m_entryReady = false;
    m_events->setDB(database);
    m_swimmers->setDB(database);
    m_relayNames->setDB(database);
    m_meet->setDB(database);
    m_meet->openTable();
    // The object lives as long as the window, across meets: the settings (the meet's address,
    // default sex, LSC) are those of the meet open now.
    m_settings = std::make_unique<SetupData>();
    m_settings->setDB(database);
    m_swimmer->setDB(database);
}

Entry &SDIFile::entries()
{
    if (!m_entryReady) {
        m_entry->setDB(db());
        m_entryReady = true;
    }
    return *m_entry;
}

// ---- Settings of the writer ---------------------------------------------------------------

void SDIFile::setSwimOrg(int organisation)
{
    m_org = QString::number(organisation);
}

void SDIFile::setPrelimCourse(int courseKey)
{
    m_prelimCourse = courseKey;
    m_finalCourse = courseKey;
}

void SDIFile::setSplitDist(int distance, const QString &code)
{
    m_splitDist = distance;
    m_splitCode = code;
}

QString SDIFile::createFile(const QString &fileName)
{
    m_outPath = fileName;
    if (!fileName.contains(QLatin1String(".sd3"), Qt::CaseInsensitive))
        m_outPath += QStringLiteral(".sd3");
    m_out.clear();
    m_lastD3Swimmer = 0;
    m_lastError.clear();
    m_eventParts.clear();
    m_idYear = 0;
    return m_outPath;
}

// ---- Header, club and end records ---------------------------------------------------------

void SDIFile::writeHeader(const QString &contactName, const QString &contactPhone, bool results,
    const QString &meetType, const QString &address1, const QString &address2, const QString &town,
    const QString &state, const QString &zip)
{
    m_resultsFile = results;
    SdiRecord a0;
    a0.put(1, 2, QStringLiteral("A0"));
    a0.put(3, 1, m_org);
    a0.put(4, 8, QStringLiteral("Ver. 3.0"));
    a0.put(12, 2, results ? QStringLiteral("02") : QStringLiteral("01"));
    a0.put(44, 20, QStringLiteral("QVR Poolwick"));
    a0.put(74, 20, contactName);
    a0.put(94, 12, Sdi::phoneText(contactPhone));
    a0.put(106, 8, Sdi::dateText(QDate::currentDate()));
    a0.put(150, 7, QStringLiteral("6.6"));
    writeRecord(a0);
    writeB1Record(meetType, address1, address2, town, state, zip);
}

void SDIFile::writeB1Record(const QString &meetType, const QString &address1,
    const QString &address2, const QString &town, const QString &state, const QString &zip)
{
    m_meet->setDB(db());
    m_meet->openTable();
    SdiRecord b1;
    b1.put(1, 2, QStringLiteral("B1"));
    b1.put(3, 1, m_org);
    b1.put(12, 30, m_meet->Meetname());
    b1.put(42, 22, address1);
    b1.put(64, 22, address2);
    b1.put(86, 20, town);
    b1.put(106, 2, state);
    b1.put(108, 10, zip);
    b1.put(121, 1, meetType);
    b1.put(122, 8, Sdi::dateText(m_meet->meetDate()));
    b1.put(130, 8, Sdi::dateText(m_meet->endDate()));
    b1.put(150, 1, Sdi::courseLetter(m_meet->coursekey()));
    writeRecord(b1);
}

QString SDIFile::sdifTeamCode()
{
    return Sdi::teamCode(m_team->lsc(), m_defaultLsc, m_team->teamcode());
}

void SDIFile::writeTeamHeader(int clubKey, const QString &defaultLsc)
{
    m_defaultLsc = defaultLsc.trimmed();
    // Opened afresh, so a club added since the cursor was last opened is found.
    m_team->closeRec();
    m_team->setTeamkey(clubKey);
    const QString code = sdifTeamCode();
    SdiRecord c1;
    c1.put(1, 2, QStringLiteral("C1"));
    c1.put(3, 1, m_org);
    c1.put(12, 6, code);
    c1.put(18, 30, m_team->Teamname());
    c1.put(48, 16, m_team->shortName());
    c1.put(64, 22, m_team->add1());
    c1.put(86, 22, m_team->Add2());
    c1.put(108, 20, m_team->teamTown());
    c1.put(128, 2, m_team->teamState());
    c1.put(130, 10, m_team->ZipCode());
    writeRecord(c1);
    SdiRecord c2;
    c2.put(1, 2, QStringLiteral("C2"));
    c2.put(3, 1, m_org);
    c2.put(12, 6, code);
    c2.put(18, 30, m_team->coachName());
    writeRecord(c2);
}

bool SDIFile::writeEndSDI(bool results)
{
    SdiRecord z0;
    z0.put(1, 2, QStringLiteral("Z0"));
    z0.put(3, 1, m_org);
    z0.put(12, 2, results ? QStringLiteral("02") : QStringLiteral("01"));
    z0.put(14, 30, QStringLiteral("QVR Natra 6.6"));
    writeRecord(z0);
    m_lastError.clear();
    return m_writer(m_outPath, m_out, &m_lastError);
}

// ---- Swimmers and events --------------------------------------------------------------------

QList<int> SDIFile::swimmerKeysOfClub(int clubKey, bool athletesOnly)
{
    QList<int> keys;
    // Relay teams come after the athletes: a relay's legs are then swimmers its reader has
    // already met with their D0 and D3, not swimmers the legs' records would add with less.
    Statement &rows = db().prepare(athletesOnly
            ? QStringLiteral("SELECT SwimmerKey FROM Swimmer WHERE TeamKey = ? AND "
                             "IFNULL(RelayTeam, 0) = 0 ORDER BY SwimmerKey")
            : QStringLiteral("SELECT SwimmerKey FROM Swimmer WHERE TeamKey = ? "
                             "ORDER BY IFNULL(RelayTeam, 0) <> 0, SwimmerKey"));
    rows.bindAll({ clubKey });
    while (rows.step())
        keys << rows.intValue(0);
    return keys;
}

void SDIFile::checkEventKey(int eventKey) const
{
    if (Sdi::padNumber(eventKey, 0).size() > EventKeyWidth)
        throw SdiWriteError(QStringLiteral("Event %1 has a key too large for the four columns "
                                           "of an interchange file; the file was not written.")
                                .arg(eventKey));
}

QString SDIFile::eventNumberText(int eventKey, const QString &eventNumber) const
{
    // The readers find an event by its number, so a file read back into the meet it came from
    // lands in the events it was written from; the key stands in only for a number that is
    // not a whole number of the column's four digits.
    const QString number = eventNumber.trimmed();
    const bool digits = !number.isEmpty() && number.size() <= EventKeyWidth
        && std::all_of(number.begin(), number.end(),
            [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    if (digits && number.toInt() > 0)
        return Sdi::padNumber(number.toInt(), EventKeyWidth);
    checkEventKey(eventKey);
    return Sdi::padNumber(eventKey, EventKeyWidth);
}

SDIFile::SwimmerPart SDIFile::swimmerPart(Swimmer &swimmer)
{
    return { swimmer.swimmerKey(), swimmerName(swimmer), swimmer.isAttached(),
        shownBirthday(swimmer.fBirthday()), swimmer.getAge(), swimmer.sex(), swimmer.getID(),
        swimmer.Nickname() };
}

SDIFile::SwimmerPart SDIFile::swimmerPart(const Recordset &row)
{
    const QString first = row.getText(QStringLiteral("Frname"));
    const QString legal = row.getText(QStringLiteral("LegalName"));
    const QString id = row.getText(QStringLiteral("ID"));
    SwimmerPart part;
    part.key = row.getInt(QStringLiteral("SwimmerKey"));
    // As swimmerName makes it of a Swimmer.
    part.name = row.getText(QStringLiteral("Lname")) + QStringLiteral(", ")
        + (legal.isEmpty() ? first : legal) + QLatin1Char(' ')
        + row.getText(QStringLiteral("Initial"));
    part.attached = row.getInt(QStringLiteral("Attached")) != 0;
    // Stored otherwise than as text (a number, NULL), the Swimmer gives no date.
    bool text = false;
    const QDate birthday = storedBirthday(row, &text);
    part.birthday = shownBirthday(
        Swimmer::fBirthday(birthday, id, legal, first, [this] { return idYear(); }));
    part.age = row.getInt(QStringLiteral("AgeClass"));
    part.sex = row.getText(QStringLiteral("Sex"));
    part.id = id.toUpper();
    part.firstName = first;
    return part;
}

void SDIFile::putSwimmerPart(SdiRecord &record, const SwimmerPart &swimmer, bool twoDigitAge)
{
    record.put(12, 28, swimmer.name);
    record.put(52, 1, swimmer.attached ? QStringLiteral("A") : QStringLiteral("U"));
    record.put(56, 8, swimmer.birthday);
    // No age known (0) leaves the columns blank, not "00".
    if (swimmer.age > 0)
        record.put(
            64, 2, twoDigitAge ? Sdi::twoDigits(swimmer.age) : Sdi::padNumber(swimmer.age, 2));
    record.put(66, 1, swimmer.sex);
}

const SDIFile::EventPart &SDIFile::eventPart(const Recordset &row)
{
    // An event is made once per file: its swims name the same events again and again, and
    // nothing is written to the meet while the file is.
    const int eventKey = row.getInt(QStringLiteral("EventKey"));
    auto part = m_eventParts.constFind(eventKey);
    if (part == m_eventParts.constEnd()) {
        EventPart made;
        made.sex = row.getText(QStringLiteral("EventSex"));
        made.distance = Sdi::padNumber(row.getInt(QStringLiteral("Distance")), 4);
        made.stroke = QString::number(row.getInt(QStringLiteral("strokeKey")));
        made.number = eventNumberText(eventKey, row.getText(QStringLiteral("EventNumber")));
        made.ages = Events::SdiAgeString(
            row.getInt(QStringLiteral("Minage")), row.getInt(QStringLiteral("Maxage")));
        made.final = row.getBool(QStringLiteral("Final"));
        part = m_eventParts.insert(eventKey, made);
    }
    return *part;
}

void SDIFile::putEventPart(SdiRecord &record, const EventPart &event, int column)
{
    // column: where the event sex goes (67 in D0, 21 in E0); the other fields follow it.
    const bool d0 = column == 67;
    QString sex = event.sex;
    if (d0 && sex == QLatin1String("N"))
        sex = QStringLiteral("X");
    record.put(column, 1, sex);
    record.put(column + 1, 4, event.distance);
    record.put(column + 5, 1, event.stroke);
    record.put(column + 6, 4, event.number);
    record.put(column + 10, 4, event.ages);
}

void SDIFile::emitD0WithD3(const SdiRecord &record, const SwimmerPart &swimmer)
{
    writeRecord(record);
    // Each swimmer's first D0, also one of the name of the swimmer before: two swimmers of one
    // name are told apart by their IDs.
    if (swimmer.key == m_lastD3Swimmer)
        return;
    m_lastD3Swimmer = swimmer.key;
    SdiRecord d3;
    d3.put(1, 2, QStringLiteral("D3"));
    d3.put(3, 14, swimmer.id);
    d3.put(17, 15, swimmer.firstName);
    writeRecord(d3);
}

void SDIFile::writeD0Swimmer(Swimmer &swimmer)
{
    const SwimmerPart part = swimmerPart(swimmer);
    SdiRecord d0;
    d0.put(1, 2, QStringLiteral("D0"));
    d0.put(3, 1, m_org);
    putSwimmerPart(d0, part, false);
    emitD0WithD3(d0, part);
}

QString SDIFile::relayLetter(const QString &lastName, bool results, bool *defaulted) const
{
    QString name = lastName;
    if (results) {
        name = name.trimmed();
        if (name.startsWith(QLatin1Char('-')))
            name.remove(0, 1);
    }
    const QString letter = name.left(1);
    *defaulted = letter.trimmed().isEmpty();
    return *defaulted ? QStringLiteral("A") : letter;
}

int SDIFile::idYear()
{
    if (m_idYear == 0)
        m_idYear = Swimmer::idYear(db());
    return m_idYear;
}

QString SDIFile::legBirthDate(
    const QDate &birthday, const QString &id, const QString &legalName, const QString &firstName)
{
    // As her D0 gives it: one file gives one birth year per swimmer (a dated ID's two-digit
    // year read against the meet's year).
    return shownBirthday(
        Swimmer::fBirthday(birthday, id, legalName, firstName, [this] { return idYear(); }));
}

// ---- The rows of a club's file --------------------------------------------------------------

// Everything one club's records are made of, read with a few statements for the whole club
// rather than a query per swimmer, swim, final, seeding row, split list and relay: the club's
// first swims (race type 1 or 2) with their swimmer and event, in the order the records go
// out; the legs of its relays; for a results file also its swims' seeding rows, final swims
// and splits.
struct SDIFile::ClubRows
{
    Recordset swims;
    struct Seed
    {
        int heat = 0;
        int lane = 0;
    };
    // The seeding row of each swim (the first stored where a swim has more than one).
    QHash<int, Seed> seeds;
    // The first final swim of a swimmer in an event seeded in a final lane, 1 to 10, by
    // swimmer and event (finalKey). An alternate's swim in lanes 11 to 15 of the fastest
    // final, or the heat 0 row of a swimmer who did not make the final, is no final swim:
    // the swimmer did not swim the final.
    QHash<qint64, FinalSwim> finals;
    // Each swim's splits by slot, in slot order.
    QHash<int, QList<SplitSlot>> splits;
    // Each relay swim's legs in leg order (legs whose swimmer is gone drop out).
    QHash<int, QList<Leg>> legs;

    static qint64 finalKey(int swimmerKey, int eventKey)
    {
        return (qint64(swimmerKey) << 32) | quint32(eventKey);
    }
};

namespace {

// The rows of the club's swims (Results) reached through their entries and swimmers; the
// statements below put their own columns before it and their order after it.
const char *const ClubSwimsJoin
    = "FROM (Results INNER JOIN Entry ON Results.Entrykey = Entry.Entrykey) INNER JOIN Swimmer "
      "ON Entry.SwimmerKey = Swimmer.SwimmerKey WHERE Swimmer.TeamKey = ? ";

} // namespace

std::unique_ptr<SDIFile::ClubRows> SDIFile::readClubRows(int clubKey, bool withResults)
{
    auto club = std::make_unique<ClubRows>();
    // Relay teams come after the athletes: a relay's legs are then swimmers its reader has
    // already met with their D0 and D3, not swimmers the legs' records would add with less.
    club->swims = Recordset::openQuery(db(),
        QStringLiteral(
            "SELECT Swimmer.SwimmerKey, Swimmer.Frname, Swimmer.Lname, Swimmer.LegalName, "
            "Swimmer.Initial, Swimmer.Sex, Swimmer.ID, IFNULL(Swimmer.Birthday, NULL) AS "
            "BirthdayStored, Swimmer.AgeClass, Swimmer.Attached, Events.Sex AS EventSex, "
            "Events.Distance, Events.strokeKey, Events.EventNumber, Events.Minage, "
            "Events.Maxage, Events.Final, Entry.EventKey, "
            "Entry.SeedTime, Entry.SeedCourse, Entry.Points, Results.ResultKey, Results.Result, "
            "Results.DQ, Results.Scratch, Results.Place "
            "FROM ((Events INNER JOIN (Swimmer INNER JOIN Entry ON Swimmer.SwimmerKey = "
            "Entry.SwimmerKey) ON Events.EventKey = Entry.EventKey) INNER JOIN Results ON "
            "Entry.Entrykey = Results.Entrykey) INNER JOIN Teams ON Swimmer.TeamKey = "
            "Teams.TeamKey "
            "WHERE Swimmer.TeamKey = ? AND (Results.raceType = 1 OR Results.raceType = 2) "
            "ORDER BY IFNULL(Swimmer.RelayTeam, 0) <> 0, Swimmer.SwimmerKey, Entry.EventKey, "
            "Results.ResultKey"),
        { clubKey });

    Recordset legs = Recordset::openQuery(db(),
        QStringLiteral("SELECT RelayNames.ResultKey, RelayNames.swimmerKey, Swimmer.Frname, "
                       "Swimmer.Lname, Swimmer.ID, Swimmer.Sex, Swimmer.Birthday, "
                       "IFNULL(Swimmer.Birthday, NULL) AS "
                       "BirthdayStored, Swimmer.AgeClass, Swimmer.LegalName, Swimmer.Initial "
                       "FROM RelayNames INNER JOIN Swimmer ON RelayNames.swimmerKey = "
                       "Swimmer.SwimmerKey WHERE RelayNames.ResultKey IN (SELECT "
                       "Results.ResultKey ")
            + QLatin1String(ClubSwimsJoin)
            + QStringLiteral(") ORDER BY RelayNames.ResultKey, RelayNames.\"Order\", "
                             "RelayNames.relayNameKey"),
        { clubKey });
    for (; !legs.eof(); legs.moveNext()) {
        Leg leg;
        leg.swimmerKey = legs.getInt(QStringLiteral("swimmerKey"));
        leg.lastName = legs.getText(QStringLiteral("Lname"));
        leg.firstName = legs.getText(QStringLiteral("Frname"));
        leg.legalName = legs.getText(QStringLiteral("LegalName"));
        leg.initial = legs.getText(QStringLiteral("Initial"));
        leg.id = legs.getText(QStringLiteral("ID")).toUpper();
        leg.sex = legs.getText(QStringLiteral("Sex"));
        bool text = false;
        leg.birthday = storedBirthday(legs, &text);
        if (!text)
            leg.birthday = legs.getDate(QStringLiteral("Birthday")).date();
        leg.age = legs.getInt(QStringLiteral("AgeClass"));
        club->legs[legs.getInt(QStringLiteral("ResultKey"))].append(leg);
    }
    if (!withResults)
        return club;

    Recordset seeds = Recordset::openQuery(db(),
        QStringLiteral("SELECT Seeding.ResultKey, Seeding.Heat, Seeding.Lane FROM Seeding "
                       "WHERE Seeding.ResultKey IN (SELECT Results.ResultKey ")
            + QLatin1String(ClubSwimsJoin)
            + QStringLiteral(") ORDER BY Seeding.ResultKey, Seeding.rowid"),
        { clubKey });
    for (; !seeds.eof(); seeds.moveNext()) {
        const int resultKey = seeds.getInt(QStringLiteral("ResultKey"));
        if (!club->seeds.contains(resultKey))
            club->seeds.insert(resultKey,
                { seeds.getInt(QStringLiteral("Heat")), seeds.getInt(QStringLiteral("Lane")) });
    }

    Recordset finals = Recordset::openQuery(db(),
        QStringLiteral("SELECT Entry.SwimmerKey, Entry.EventKey, Results.ResultKey, "
                       "Results.Result, Results.DQ, Results.Scratch, Results.Place ")
            + QLatin1String(ClubSwimsJoin)
            + QStringLiteral("AND Results.raceType = 3 "
                             "ORDER BY Entry.SwimmerKey, Entry.EventKey, Results.ResultKey"),
        { clubKey });
    for (; !finals.eof(); finals.moveNext()) {
        const int resultKey = finals.getInt(QStringLiteral("ResultKey"));
        const auto seed = club->seeds.constFind(resultKey);
        if (seed == club->seeds.constEnd() || seed->lane < 1 || seed->lane > 10)
            continue;
        const qint64 key = ClubRows::finalKey(
            finals.getInt(QStringLiteral("SwimmerKey")), finals.getInt(QStringLiteral("EventKey")));
        if (!club->finals.contains(key))
            club->finals.insert(key,
                { resultKey, finals.getSingle(QStringLiteral("Result")),
                    finals.getInt(QStringLiteral("Place")), finals.getBool(QStringLiteral("DQ")),
                    finals.getBool(QStringLiteral("Scratch")) });
    }

    // A split's sequence number is its slot: the split at that many times the split distance.
    // Slots a swim has no split for stay out of the list. A sequence that does not follow the
    // one before it (0, or taken twice) takes the next slot, so no split is lost.
    Statement &splits = db().prepare(
        QStringLiteral("SELECT Splits.ResultKey, Splits.Sequence, Splits.Time FROM Splits WHERE "
                       "Splits.ResultKey IN (SELECT Results.ResultKey ")
        + QLatin1String(ClubSwimsJoin)
        + QStringLiteral(") ORDER BY Splits.ResultKey, Splits.Sequence, Splits.SplitKey"));
    splits.bindAll({ clubKey });
    QList<SplitSlot> *bySlot = nullptr;
    int swim = 0;
    int last = 0;
    while (splits.step()) {
        if (!bySlot || splits.intValue(0) != swim) {
            swim = splits.intValue(0);
            bySlot = &club->splits[swim];
            last = 0;
        }
        last = qMax(splits.intValue(1), last + 1);
        bySlot->append({ last, float(splits.doubleValue(2)) });
    }
    return club;
}

void SDIFile::forEachEntryOfClub(
    int clubKey, bool withResults, EntryWriter relay, EntryWriter individual)
{
    m_team->setTeamkey(clubKey);
    const std::unique_ptr<ClubRows> club = readClubRows(clubKey, withResults);
    Recordset &rows = club->swims;
    int swimmerKey = 0;
    SwimmerPart swimmer;
    EntryWriter writer = individual;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const int key = rows.getInt(QStringLiteral("SwimmerKey"));
        if (key != swimmerKey || swimmerKey == 0) {
            swimmerKey = key;
            swimmer = swimmerPart(rows);
            // A swimmer's entries are all written as the kind of its first entry's event.
            writer
                = stroke().isRelay(rows.getInt(QStringLiteral("strokeKey"))) ? relay : individual;
        }
        (this->*writer)(*club, swimmer, rows);
    }
}

// ---- Club entry file ------------------------------------------------------------------------

void SDIFile::writeTeamEntry(int clubKey)
{
    forEachEntryOfClub(clubKey, false, &SDIFile::writeRelayEntry, &SDIFile::writeD0Entry);
}

void SDIFile::writeD0Entry(const ClubRows &, const SwimmerPart &swimmer, const Recordset &row)
{
    SdiRecord d0;
    d0.put(1, 2, QStringLiteral("D0"));
    d0.put(3, 1, m_org);
    putSwimmerPart(d0, swimmer, false);
    putEventPart(d0, eventPart(row), 67);
    // A diver's seed is points ("281.35"), not a time.
    d0.put(89, 8,
        DTimes::formatted(
            row.getSingle(QStringLiteral("SeedTime")), row.getInt(QStringLiteral("strokeKey"))));
    d0.put(97, 1, Sdi::courseLetter(row.getInt(QStringLiteral("SeedCourse"))));
    emitD0WithD3(d0, swimmer);
}

void SDIFile::writeRelayEntry(const ClubRows &club, const SwimmerPart &, const Recordset &row)
{
    bool defaulted = false;
    SdiRecord e0;
    e0.put(1, 2, QStringLiteral("E0"));
    e0.put(3, 1, m_org);
    e0.put(12, 1, relayLetter(row.getText(QStringLiteral("Lname")), false, &defaulted));
    e0.put(13, 6, sdifTeamCode());
    putEventPart(e0, eventPart(row), 21);
    e0.put(46, 8, Sdi::timeText(row.getSingle(QStringLiteral("SeedTime"))));
    e0.put(54, 1, Sdi::courseLetter(m_meet->coursekey()));
    writeRecord(e0);
    // The legs named for the relay travel with it, as the entries import reads them.
    const QList<Leg> legs = club.legs.value(row.getInt(QStringLiteral("ResultKey")));
    int k = 0;
    for (const Leg &leg : legs) {
        ++k;
        writeRecord(legRecord(leg, k, k, defaulted ? QString() : e0.stored(12, 1)));
    }
}

// ---- Results file ---------------------------------------------------------------------------

void SDIFile::writeTeamResults(int clubKey)
{
    forEachEntryOfClub(clubKey, true, &SDIFile::writeRelayResult, &SDIFile::writeD0Result);
}

void SDIFile::writeD0Result(const ClubRows &club, const SwimmerPart &swimmer, const Recordset &row)
{
    if (row.getInt(QStringLiteral("strokeKey")) == stroke().getDiving())
        return;
    const float result = row.getSingle(QStringLiteral("Result"));
    if (result == NoTime && !m_allowNT)
        return;
    const int eventKey = row.getInt(QStringLiteral("EventKey"));
    const int resultKey = row.getInt(QStringLiteral("ResultKey"));
    const QString meetCourse = Sdi::courseLetter(m_meet->coursekey());
    const EventPart event = eventPart(row);

    SdiRecord d0;
    d0.put(1, 2, QStringLiteral("D0"));
    d0.put(3, 1, m_org);
    putSwimmerPart(d0, swimmer, true);
    putEventPart(d0, event, 67);
    d0.put(89, 8, Sdi::timeText(row.getSingle(QStringLiteral("SeedTime"))));
    d0.put(97, 1, meetCourse);

    int finalKey = 0;
    if (result != 0) {
        d0.put(139, 4, Sdi::padNumber(roundHalfEven(row.getSingle(QStringLiteral("Points"))), 4));
        const bool dq = row.getBool(QStringLiteral("DQ"));
        const bool scratched = row.getBool(QStringLiteral("Scratch"));
        if (event.final) {
            putSeed(club, d0, 125, resultKey);
            putPlace(d0, 133, row.getInt(QStringLiteral("Place")));
            if (result > LowestTime)
                d0.put(98, 8, Sdi::timeText(result));
            d0.put(106, 1, Sdi::courseLetter(m_prelimCourse));
            if (dq)
                d0.put(98, 8, QStringLiteral("DQ"));
            if (scratched)
                d0.put(98, 8, QStringLiteral("SCR"));
            const auto final = club.finals.constFind(
                ClubRows::finalKey(row.getInt(QStringLiteral("SwimmerKey")), eventKey));
            if (final != club.finals.constEnd()) {
                finalKey = final->resultKey;
                if (final->result >= LowestTime)
                    d0.put(116, 8, Sdi::timeText(final->result));
                d0.put(124, 1, Sdi::courseLetter(m_finalCourse));
                putSeed(club, d0, 129, finalKey);
                putPlace(d0, 136, final->place);
                if (final->dq)
                    d0.put(116, 8, QStringLiteral("DQ"));
                // A final scratched after its time was typed (an alternate swam her lane) is
                // written as a scratch, as the first swim is.
                if (final->scratched)
                    d0.put(116, 8, QStringLiteral("SCR"));
            }
        } else {
            if (result > LowestTime)
                d0.put(116, 8, Sdi::timeText(result));
            d0.put(124, 1, d0.stored(97, 1));
            putSeed(club, d0, 129, resultKey);
            // Where other programs look for a timed final's place too: the finals place.
            putPlace(d0, 136, row.getInt(QStringLiteral("Place")));
            if (dq)
                d0.put(116, 8, QStringLiteral("DQ"));
            if (scratched)
                d0.put(116, 8, QStringLiteral("SCR"));
        }
    }
    emitD0WithD3(d0, swimmer);

    const QString name = d0.stored(12, 28);
    const QString id = swimmer.id;
    const int distance = row.getInt(QStringLiteral("Distance"));
    if (event.final) {
        writeResultSplits(club, name, id, QStringLiteral("P"), resultKey, distance);
        if (finalKey > 0)
            writeResultSplits(club, name, id, QStringLiteral("F"), finalKey, distance);
    } else {
        writeResultSplits(club, name, id, QStringLiteral("F"), resultKey, distance);
    }
}

void SDIFile::writeResultSplits(const ClubRows &club, const QString &name, const QString &id,
    const QString &letter, int resultKey, int distance)
{
    const QList<SplitSlot> bySlot = club.splits.value(resultKey);
    const int last = lastSplitSlot(bySlot);
    if (last > 0)
        writeG0Records(name, id, letter, bySlot, 1, last, splitDistanceOf(distance, last));
}

int SDIFile::lastSplitSlot(const QList<SplitSlot> &bySlot)
{
    int last = 0;
    for (const SplitSlot &s : bySlot) {
        if (Sdi::isSplit(s.time))
            last = qMax(last, s.slot);
    }
    return last;
}

int SDIFile::splitDistanceOf(int distance, int lastSlot) const
{
    int stated = m_splitDist;
    if (distance <= 0)
        return stated;
    while (stated > 0 && stated % 2 == 0 && lastSlot > distance / stated)
        stated /= 2;
    return stated;
}

void SDIFile::putSeed(const ClubRows &club, SdiRecord &record, int heatColumn, int resultKey)
{
    const auto seed = club.seeds.constFind(resultKey);
    if (seed == club.seeds.constEnd())
        return;
    record.put(heatColumn, 2, Sdi::padNumber(seed->heat, 2));
    record.put(heatColumn + 2, 2, Sdi::padNumber(seed->lane, 2));
}

void SDIFile::putPlace(SdiRecord &record, int column, int place)
{
    if (place > 0)
        record.put(column, 3, Sdi::padNumber(place, 3));
}

void SDIFile::writeRelayResult(const ClubRows &club, const SwimmerPart &, const Recordset &row)
{
    const float result = row.getSingle(QStringLiteral("Result"));
    if (!(result > 0) || result == NoTime)
        return;
    const int eventKey = row.getInt(QStringLiteral("EventKey"));
    const int resultKey = row.getInt(QStringLiteral("ResultKey"));
    const QString meetCourse = Sdi::courseLetter(m_meet->coursekey());
    const QString code = sdifTeamCode();
    bool defaulted = false;
    const QString letter = relayLetter(row.getText(QStringLiteral("Lname")), true, &defaulted);
    const EventPart event = eventPart(row);

    SdiRecord e0;
    e0.put(1, 2, QStringLiteral("E0"));
    e0.put(3, 1, m_org);
    e0.put(12, 1, letter);
    e0.put(13, 6, code);
    putEventPart(e0, event, 21);
    e0.put(46, 8, Sdi::timeText(row.getSingle(QStringLiteral("SeedTime"))));
    e0.put(54, 1, meetCourse);
    e0.put(96, 4, Sdi::padNumber(roundHalfEven(row.getSingle(QStringLiteral("Points"))), 4));
    const bool dq = row.getBool(QStringLiteral("DQ"));
    const bool scratched = row.getBool(QStringLiteral("Scratch"));
    const int place = row.getInt(QStringLiteral("Place"));
    int finalKey = 0;
    if (event.final) {
        putSeed(club, e0, 82, resultKey);
        putPlace(e0, 90, place);
        e0.put(55, 8, Sdi::timeText(result));
        e0.put(63, 1, meetCourse);
        if (dq)
            e0.put(55, 8, QStringLiteral("DQ"));
        if (scratched)
            e0.put(55, 8, QStringLiteral("SCR"));
        const auto final = club.finals.constFind(
            ClubRows::finalKey(row.getInt(QStringLiteral("SwimmerKey")), eventKey));
        if (final != club.finals.constEnd()) {
            finalKey = final->resultKey;
            e0.put(73, 8, Sdi::timeText(final->result));
            e0.put(81, 1, meetCourse);
            putSeed(club, e0, 86, final->resultKey);
            putPlace(e0, 93, final->place);
            if (final->dq)
                e0.put(73, 8, QStringLiteral("DQ"));
            if (final->scratched)
                e0.put(73, 8, QStringLiteral("SCR"));
        }
    } else {
        e0.put(73, 8, Sdi::timeText(result));
        e0.put(81, 1, meetCourse);
        putSeed(club, e0, 86, resultKey);
        putPlace(e0, 93, place);
        if (dq)
            e0.put(73, 8, QStringLiteral("DQ"));
        if (scratched)
            e0.put(73, 8, QStringLiteral("SCR"));
    }
    // The relay's swimmers: the first swim's legs in their order, then those of the final who
    // did not swim the first swim; each F0 names the leg its swimmer swam in either swim.
    struct Swum
    {
        const Leg *leg = nullptr;
        int prelimOrder = 0;
        int finalOrder = 0;
    };
    const QList<Leg> legs = club.legs.value(resultKey);
    const QList<Leg> finalLegs = finalKey > 0 ? club.legs.value(finalKey) : QList<Leg>();
    QList<Swum> swum;
    for (int k = 1; k <= legs.size(); ++k)
        swum.append({ &legs.at(k - 1), k, finalKey > 0 ? 0 : k });
    for (int k = 1; k <= finalLegs.size(); ++k) {
        const Leg &leg = finalLegs.at(k - 1);
        const auto same = std::find_if(swum.begin(), swum.end(), [&](const Swum &s) {
            return s.finalOrder == 0 && s.leg->swimmerKey == leg.swimmerKey;
        });
        if (same != swum.end())
            same->finalOrder = k;
        else
            swum.append({ &leg, 0, k });
    }
    e0.put(19, 2, Sdi::padNumber(int(swum.size()), 2));
    writeRecord(e0);

    // Each of a swim's first four legs takes its own block of the swim's split slots, from the
    // first slot of its own G0. A swim whose named legs cannot carry all of its splits (legs
    // of no whole number of split distances, a split in the block of a leg not named) carries
    // them itself, after the E0.
    const int distance = row.getInt(QStringLiteral("Distance"));
    auto orders = [&swum](bool final) {
        QList<int> named;
        for (const Swum &s : swum)
            named << (final ? s.finalOrder : s.prelimOrder);
        return named;
    };
    const QList<SplitSlot> prelimSplits = club.splits.value(resultKey);
    const QList<SplitSlot> finalSplits
        = finalKey > 0 ? club.splits.value(finalKey) : QList<SplitSlot>();
    const LegSlots prelimBlock = legSlots(distance, prelimSplits, orders(false));
    const LegSlots finalBlock = legSlots(distance, finalSplits, orders(true));
    if (prelimBlock.perLeg == 0)
        writeResultSplits(club, {}, {}, QStringLiteral("P"), resultKey, distance);
    if (finalKey > 0 && finalBlock.perLeg == 0)
        writeResultSplits(club, {}, {}, QStringLiteral("F"), finalKey, distance);
    for (const Swum &s : swum) {
        const SdiRecord f0
            = legRecord(*s.leg, s.prelimOrder, s.finalOrder, defaulted ? QString() : letter);
        writeRecord(f0);
        if (prelimBlock.perLeg > 0 && s.prelimOrder >= 1 && s.prelimOrder <= 4)
            writeG0Records(f0.stored(23, 28), f0.stored(51, 12), QStringLiteral("P"), prelimSplits,
                (s.prelimOrder - 1) * prelimBlock.perLeg + 1, prelimBlock.perLeg,
                prelimBlock.distance);
        if (finalKey > 0 && finalBlock.perLeg > 0 && s.finalOrder >= 1 && s.finalOrder <= 4)
            writeG0Records(f0.stored(23, 28), f0.stored(51, 12), QStringLiteral("F"), finalSplits,
                (s.finalOrder - 1) * finalBlock.perLeg + 1, finalBlock.perLeg, finalBlock.distance);
    }
}

SDIFile::LegSlots SDIFile::legSlots(
    int distance, const QList<SplitSlot> &bySlot, const QList<int> &namedLegs) const
{
    const bool anyNamed = std::any_of(
        namedLegs.begin(), namedLegs.end(), [](int order) { return order >= 1 && order <= 4; });
    if (!anyNamed || distance <= 0 || distance % 4 != 0)
        return {};
    const int leg = distance / 4;
    // A leg holds a whole number of the distance the swim's G0 records state (50s of a 100
    // relay it does not), and every split lies in the slots of a leg named: a split past the
    // fourth leg's (a console's extra touch) leaves the legs none to share.
    const int last = lastSplitSlot(bySlot);
    const int stated = splitDistanceOf(distance, last);
    if (stated <= 0 || leg % stated != 0)
        return {};
    const LegSlots out { leg / stated, stated };
    // Splits finer than the export's are at the distance their number makes: only where they
    // reach the fourth leg does it tell how many each leg holds (nine of a 400 may be 25s of
    // three legs or 50s and a touch).
    if (stated != m_splitDist && last <= 3 * out.perLeg)
        return {};
    // Only the first four legs carry G0 records: a split in a later block (a console's extra
    // touch where a fifth swimmer is named) is the swim's own.
    for (const SplitSlot &s : bySlot) {
        const int block = (s.slot - 1) / out.perLeg + 1;
        if (Sdi::isSplit(s.time) && (block > 4 || !namedLegs.contains(block)))
            return {};
    }
    return out;
}

SdiRecord SDIFile::legRecord(const Leg &leg, int prelimOrder, int finalOrder, const QString &letter)
{
    auto order = [](int k) { return k <= 4 ? QString::number(k) : QStringLiteral("A"); };
    SdiRecord f0;
    f0.put(1, 2, QStringLiteral("F0"));
    f0.put(3, 1, m_org);
    f0.put(16, 6, sdifTeamCode());
    f0.put(22, 1, letter);
    // The middle initial tells namesakes apart ("Lee, James C", "Lee, James H") where the
    // columns hold it; the readers take a last word of one letter for it.
    f0.put(23, 28,
        leg.lastName + QStringLiteral(", ") + leg.firstName + QLatin1Char(' ') + leg.initial);
    f0.put(51, 12, leg.id.left(12));
    f0.put(66, 8, legBirthDate(leg.birthday, leg.id, leg.legalName, leg.firstName));
    if (leg.age > 0)
        f0.put(74, 2, Sdi::twoDigits(leg.age));
    f0.put(76, 1, leg.sex);
    f0.put(77, 1, order(prelimOrder));
    f0.put(78, 1, QStringLiteral("0"));
    f0.put(79, 1, order(finalOrder));
    f0.put(88, 1, Sdi::courseLetter(m_meet->coursekey()));
    f0.put(93, 14, leg.id);
    return f0;
}

void SDIFile::writeG0Records(const QString &name, const QString &id, const QString &letter,
    const QList<SplitSlot> &bySlot, int firstSlot, int slotCount, int splitDistance)
{
    const int lastSlot = firstSlot + slotCount - 1;
    const bool any = std::any_of(bySlot.begin(), bySlot.end(), [&](const SplitSlot &s) {
        return s.slot >= firstSlot && s.slot <= lastSlot && Sdi::isSplit(s.time);
    });
    if (slotCount <= 0 || !any)
        return;
    int sequence = 1;
    auto start = [&]() {
        SdiRecord g0;
        g0.put(1, 2, QStringLiteral("G0"));
        g0.put(3, 1, m_org);
        g0.put(16, 28, name);
        g0.put(44, 12, id);
        g0.put(56, 1, QString::number(sequence));
        g0.put(57, 2, Sdi::padNumber(slotCount, 2));
        g0.put(59, 4, Sdi::padNumber(splitDistance, 4));
        g0.put(63, 1, m_splitCode);
        g0.put(144, 1, letter);
        return g0;
    };
    SdiRecord g0 = start();
    auto next = bySlot.begin();
    for (int slot = firstSlot; slot <= lastSlot; ++slot) {
        const int place = (slot - firstSlot) % 10;
        if (slot > firstSlot && place == 0) {
            writeRecord(g0);
            ++sequence;
            g0 = start();
        }
        while (next != bySlot.end() && next->slot < slot)
            ++next;
        if (next != bySlot.end() && next->slot == slot && Sdi::isSplit(next->time))
            g0.put(64 + 8 * place, 8, Sdi::timeText(next->time));
    }
    writeRecord(g0);
}

// ---- Verification file ----------------------------------------------------------------------

bool SDIFile::writeUSSVerification(
    const QString &fileName, const QString &contactName, const QString &contactPhone)
{
    setSwimOrg(1);
    createFile(fileName);
    writeHeader(contactName, contactPhone, false, {}, {}, {}, {}, {}, {});
    QList<int> clubs;
    m_team->closeRec();
    for (m_team->moveFirst(); !m_team->tmEOF(); m_team->moveNext())
        clubs << m_team->teamkey();
    for (int club : clubs) {
        // The federation verifies athletes; a relay team is none.
        const QList<int> swimmers = swimmerKeysOfClub(club, true);
        if (swimmers.isEmpty())
            continue;
        writeTeamHeader(club, {});
        for (int key : swimmers) {
            m_swimmer->setSwimmerKey(key);
            writeD0Swimmer(*m_swimmer);
        }
    }
    SdiRecord z0;
    z0.put(1, 2, QStringLiteral("Z0"));
    z0.put(12, 2, QStringLiteral("01"));
    z0.put(14, 30, QStringLiteral("QVR Natra 6.0"));
    writeRecord(z0);
    m_lastError.clear();
    return m_writer(m_outPath, m_out, &m_lastError);
}
