// SDIFile's companions and its writing side: club entry, results and verification files.

#include "interchange/SDIFile.h"
#include "interchange/SdiReadState.h"

#include "entries/Entry.h"
#include "entries/Swimmer.h"
#include "entries/Swimmers.h"
#include "entries/team.h"
#include "foundation/SetupData.h"
#include "foundation/USSID.h"
#include "foundation/VbText.h"
#include "foundation/stroke.h"
#include "meet/Events.h"
#include "meet/Meet.h"
#include "meet/RelayNames.h"
#include "platform/db/Database.h"
#include "platform/files/WholeFile.h"
#include "seeding/Seeding.h"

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

} // namespace

SDIFile::SDIFile()
    : m_team(std::make_unique<team>())
    , m_entry(std::make_unique<Entry>())
    , m_events(std::make_unique<Events>())
    , m_swimmers(std::make_unique<Swimmers>())
    , m_relayNames(std::make_unique<RelayNames>())
    , m_meet(std::make_unique<Meet>())
    , m_seeding(std::make_unique<Seeding>())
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
    m_eventPartKnown = false;
    m_team->setDB(database);
    m_team->openTable();
    m_entry->setDB(database);
    m_events->setDB(database);
    m_swimmers->setDB(database);
    m_relayNames->setDB(database);
    m_meet->setDB(database);
    m_meet->openTable();
    m_seeding->setDB(database);
    m_seeding->openTable();
    // The object lives as long as the window, across meets: the settings (the meet's address,
    // default sex, LSC) are those of the meet open now.
    m_settings = std::make_unique<SetupData>();
    m_settings->setDB(database);
    m_swimmer->setDB(database);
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
    m_lastD0Name.clear();
    m_lastD3Id.clear();
    m_lastError.clear();
    m_eventParts.clear();
    m_eventPartKnown = false;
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

QString SDIFile::eventNumberText(int eventKey) const
{
    // The readers find an event by its number, so a file read back into the meet it came from
    // lands in the events it was written from; the key stands in only for a number that is
    // not a whole number of the column's four digits.
    const QString number = m_events->EventNumber().trimmed();
    const bool digits = !number.isEmpty() && number.size() <= EventKeyWidth
        && std::all_of(number.begin(), number.end(),
            [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    if (digits && number.toInt() > 0)
        return Sdi::padNumber(number.toInt(), EventKeyWidth);
    checkEventKey(eventKey);
    return Sdi::padNumber(eventKey, EventKeyWidth);
}

void SDIFile::putSwimmerPart(SdiRecord &record, Swimmer &swimmer, bool twoDigitAge)
{
    record.put(12, 28, swimmerName(swimmer));
    record.put(52, 1, swimmer.isAttached() ? QStringLiteral("A") : QStringLiteral("U"));
    // A birthday the swimmer lacks (the zero date, and no date in its ID) stays blank.
    const QString birthday = swimmer.fBirthday();
    const QDate date = QDate::fromString(birthday, QStringLiteral("MMddyyyy"));
    if (date.isValid() && date.year() >= FirstBirthdayYear)
        record.put(56, 8, birthday);
    // No age known (0) leaves the columns blank, not "00".
    const int age = swimmer.getAge();
    if (age > 0)
        record.put(64, 2, twoDigitAge ? Sdi::twoDigits(age) : Sdi::padNumber(age, 2));
    record.put(66, 1, swimmer.sex());
}

bool SDIFile::putEventPart(SdiRecord &record, int eventKey, int column)
{
    // column: where the event sex goes (67 in D0, 21 in E0); the other fields follow it.
    // An event is read once per file: its swims name the same events again and again, and
    // nothing is written to the meet while the file is.
    auto part = m_eventParts.constFind(eventKey);
    if (part == m_eventParts.constEnd()) {
        m_eventPartKnown = false;
        m_events->setEventKey(eventKey);
        if (m_events->cursor().noMatch() || m_events->eof())
            return false;
        EventPart read;
        read.sex = m_events->sex();
        read.distance = Sdi::padNumber(m_events->Distance(), 4);
        read.stroke = QString::number(m_events->strokeKey());
        read.number = eventNumberText(eventKey);
        read.ages = m_events->SdiAgeString();
        read.final = m_events->final();
        part = m_eventParts.insert(eventKey, read);
    }
    m_eventPartKnown = true;
    m_eventPartFinal = part->final;
    const bool d0 = column == 67;
    QString sex = part->sex;
    if (d0 && sex == QLatin1String("N"))
        sex = QStringLiteral("X");
    record.put(column, 1, sex);
    record.put(column + 1, 4, part->distance);
    record.put(column + 5, 1, part->stroke);
    record.put(column + 6, 4, part->number);
    record.put(column + 10, 4, part->ages);
    return true;
}

bool SDIFile::eventHasFinals()
{
    // The event of the last putEventPart; one it did not find is asked of the events' cursor,
    // as before.
    return m_eventPartKnown ? m_eventPartFinal : m_events->final();
}

void SDIFile::emitD0WithD3(const SdiRecord &record, Swimmer &swimmer)
{
    writeRecord(record);
    const QString name = record.stored(12, 28);
    if (name == m_lastD0Name)
        return;
    m_lastD0Name = name;
    SdiRecord d3;
    d3.put(1, 2, QStringLiteral("D3"));
    d3.put(3, 14, swimmer.getID());
    d3.put(17, 15, swimmer.Nickname());
    m_lastD3Id = d3.stored(3, 14);
    writeRecord(d3);
}

void SDIFile::writeD0Swimmer(Swimmer &swimmer)
{
    SdiRecord d0;
    d0.put(1, 2, QStringLiteral("D0"));
    d0.put(3, 1, m_org);
    putSwimmerPart(d0, swimmer, false);
    emitD0WithD3(d0, swimmer);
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

QString SDIFile::legBirthDate(const QDate &birthday, const QString &id, const QString &legalName,
    const QString &firstName) const
{
    if (birthday.isValid() && birthday.year() >= FirstBirthdayYear)
        return Sdi::dateText(birthday);
    // An unset birthday: the MMDDYY a dated ID begins with, else nothing.
    if (!USSID::isDated(id, legalName, firstName))
        return {};
    const int yy = id.mid(4, 2).toInt();
    const QDate fromId(yy < 20 ? 2000 + yy : 1900 + yy, id.mid(0, 2).toInt(), id.mid(2, 2).toInt());
    return Sdi::dateText(fromId);
}

// ---- Club entry file ------------------------------------------------------------------------

void SDIFile::writeTeamEntry(int clubKey)
{
    forEachEntryOfClub(clubKey, &SDIFile::writeRelayEntry, &SDIFile::writeD0Entry);
}

void SDIFile::forEachEntryOfClub(int clubKey, EntryWriter relay, EntryWriter individual)
{
    m_team->setTeamkey(clubKey);
    for (int key : swimmerKeysOfClub(clubKey)) {
        m_swimmer->setSwimmerKey(key);
        Recordset rows = m_swimmer->getEntries();
        for (rows.moveFirst(); !rows.eof(); rows.moveNext())
            (this->*(m_swimmer->isRelay() ? relay : individual))(*m_swimmer, rows);
    }
}

void SDIFile::writeD0Entry(Swimmer &swimmer, const Recordset &row)
{
    SdiRecord d0;
    d0.put(1, 2, QStringLiteral("D0"));
    d0.put(3, 1, m_org);
    putSwimmerPart(d0, swimmer, false);
    putEventPart(d0, row.getInt(QStringLiteral("EventKey")), 67);
    d0.put(89, 8, Sdi::timeText(row.getSingle(QStringLiteral("SeedTime"))));
    d0.put(97, 1, Sdi::courseLetter(row.getInt(QStringLiteral("SeedCourse"))));
    emitD0WithD3(d0, swimmer);
}

void SDIFile::writeRelayEntry(Swimmer &swimmer, const Recordset &row)
{
    bool defaulted = false;
    SdiRecord e0;
    e0.put(1, 2, QStringLiteral("E0"));
    e0.put(3, 1, m_org);
    e0.put(12, 1, relayLetter(swimmer.LastName(), false, &defaulted));
    e0.put(13, 6, sdifTeamCode());
    putEventPart(e0, row.getInt(QStringLiteral("EventKey")), 21);
    e0.put(46, 8, Sdi::timeText(row.getSingle(QStringLiteral("SeedTime"))));
    e0.put(54, 1, Sdi::courseLetter(m_meet->coursekey()));
    writeRecord(e0);
    // The legs named for the relay travel with it, as the entries import reads them.
    Recordset legs = m_relayNames->getRelayNameRecord(row.getInt(QStringLiteral("ResultKey")));
    int k = 0;
    for (legs.moveFirst(); !legs.eof(); legs.moveNext())
        writeRecord(legRecord(legs, ++k, defaulted ? QString() : e0.stored(12, 1)));
}

// ---- Results file ---------------------------------------------------------------------------

void SDIFile::writeTeamResults(int clubKey)
{
    forEachEntryOfClub(clubKey, &SDIFile::writeRelayResult, &SDIFile::writeD0Result);
}

void SDIFile::writeD0Result(Swimmer &swimmer, const Recordset &row)
{
    const int eventKey = row.getInt(QStringLiteral("EventKey"));
    if (row.getInt(QStringLiteral("strokeKey")) == stroke().getDiving())
        return;
    const float result = row.getSingle(QStringLiteral("Result"));
    if (result == NoTime && !m_allowNT)
        return;
    const int resultKey = row.getInt(QStringLiteral("ResultKey"));
    const QString meetCourse = Sdi::courseLetter(m_meet->coursekey());

    SdiRecord d0;
    d0.put(1, 2, QStringLiteral("D0"));
    d0.put(3, 1, m_org);
    putSwimmerPart(d0, swimmer, true);
    putEventPart(d0, eventKey, 67);
    d0.put(89, 8, Sdi::timeText(row.getSingle(QStringLiteral("SeedTime"))));
    d0.put(97, 1, meetCourse);

    int finalKey = 0;
    const bool hasFinals = eventHasFinals();
    if (result != 0) {
        d0.put(139, 4, Sdi::padNumber(roundHalfEven(row.getSingle(QStringLiteral("Points"))), 4));
        const bool dq = row.getBool(QStringLiteral("DQ"));
        const bool scratched = row.getBool(QStringLiteral("Scratch"));
        if (hasFinals) {
            putSeed(d0, 125, resultKey);
            putPlace(d0, 133, row.getInt(QStringLiteral("Place")));
            if (result > LowestTime)
                d0.put(98, 8, Sdi::timeText(result));
            d0.put(106, 1, Sdi::courseLetter(m_prelimCourse));
            if (dq)
                d0.put(98, 8, QStringLiteral("DQ"));
            if (scratched)
                d0.put(98, 8, QStringLiteral("SCR"));
            Recordset final = swimmer.getFinal(row.getInt(QStringLiteral("SwimmerKey")), eventKey);
            if (toFinalSwim(final)) {
                finalKey = final.getInt(QStringLiteral("ResultKey"));
                const float finalTime = final.getSingle(QStringLiteral("Result"));
                if (finalTime >= LowestTime)
                    d0.put(116, 8, Sdi::timeText(finalTime));
                d0.put(124, 1, Sdi::courseLetter(m_finalCourse));
                putSeed(d0, 129, finalKey);
                putPlace(d0, 136, final.getInt(QStringLiteral("Place")));
                if (final.getBool(QStringLiteral("DQ")))
                    d0.put(116, 8, QStringLiteral("DQ"));
            }
        } else {
            if (result > LowestTime)
                d0.put(116, 8, Sdi::timeText(result));
            d0.put(124, 1, d0.stored(97, 1));
            putSeed(d0, 129, resultKey);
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
    const QString id = m_lastD3Id.left(12);
    if (hasFinals) {
        writeResultSplits(name, id, QStringLiteral("P"), resultKey);
        if (finalKey > 0)
            writeResultSplits(name, id, QStringLiteral("F"), finalKey);
    } else {
        writeResultSplits(name, id, QStringLiteral("F"), resultKey);
    }
}

void SDIFile::writeResultSplits(
    const QString &name, const QString &id, const QString &letter, int resultKey)
{
    const QList<SplitSlot> bySlot = splitSlots(resultKey);
    if (!bySlot.isEmpty())
        writeG0Records(name, id, letter, bySlot, 1, bySlot.last().slot);
}

void SDIFile::putSeed(SdiRecord &record, int heatColumn, int resultKey)
{
    Recordset seed = m_seeding->getSeed(resultKey);
    if (seed.noMatch() || seed.eof())
        return;
    record.put(heatColumn, 2, Sdi::padNumber(seed.getInt(QStringLiteral("Heat")), 2));
    record.put(heatColumn + 2, 2, Sdi::padNumber(seed.getInt(QStringLiteral("Lane")), 2));
}

bool SDIFile::toFinalSwim(Recordset &finals)
{
    for (finals.moveFirst(); !finals.eof(); finals.moveNext()) {
        Recordset seed = m_seeding->getSeed(finals.getInt(QStringLiteral("ResultKey")));
        if (seed.noMatch() || seed.eof())
            continue;
        const int lane = seed.getInt(QStringLiteral("Lane"));
        if (lane >= 1 && lane <= 10)
            return true;
    }
    return false;
}

void SDIFile::putPlace(SdiRecord &record, int column, int place)
{
    if (place > 0)
        record.put(column, 3, Sdi::padNumber(place, 3));
}

void SDIFile::writeRelayResult(Swimmer &swimmer, const Recordset &row)
{
    const float result = row.getSingle(QStringLiteral("Result"));
    if (!(result > 0) || result == NoTime)
        return;
    const int eventKey = row.getInt(QStringLiteral("EventKey"));
    const int resultKey = row.getInt(QStringLiteral("ResultKey"));
    const QString meetCourse = Sdi::courseLetter(m_meet->coursekey());
    const QString code = sdifTeamCode();
    bool defaulted = false;
    const QString letter = relayLetter(swimmer.LastName(), true, &defaulted);

    SdiRecord e0;
    e0.put(1, 2, QStringLiteral("E0"));
    e0.put(3, 1, m_org);
    e0.put(12, 1, letter);
    e0.put(13, 6, code);
    putEventPart(e0, eventKey, 21);
    e0.put(46, 8, Sdi::timeText(row.getSingle(QStringLiteral("SeedTime"))));
    e0.put(54, 1, meetCourse);
    e0.put(96, 4, Sdi::padNumber(roundHalfEven(row.getSingle(QStringLiteral("Points"))), 4));
    const bool dq = row.getBool(QStringLiteral("DQ"));
    const bool scratched = row.getBool(QStringLiteral("Scratch"));
    const int place = row.getInt(QStringLiteral("Place"));
    if (eventHasFinals()) {
        putSeed(e0, 82, resultKey);
        putPlace(e0, 90, place);
        e0.put(55, 8, Sdi::timeText(result));
        e0.put(63, 1, meetCourse);
        if (dq)
            e0.put(55, 8, QStringLiteral("DQ"));
        if (scratched)
            e0.put(55, 8, QStringLiteral("SCR"));
        Recordset final = swimmer.getFinal(row.getInt(QStringLiteral("SwimmerKey")), eventKey);
        if (toFinalSwim(final)) {
            e0.put(73, 8, Sdi::timeText(final.getSingle(QStringLiteral("Result"))));
            e0.put(81, 1, meetCourse);
            putSeed(e0, 86, final.getInt(QStringLiteral("ResultKey")));
            putPlace(e0, 93, final.getInt(QStringLiteral("Place")));
            if (final.getBool(QStringLiteral("DQ")))
                e0.put(73, 8, QStringLiteral("DQ"));
        }
    } else {
        e0.put(73, 8, Sdi::timeText(result));
        e0.put(81, 1, meetCourse);
        putSeed(e0, 86, resultKey);
        putPlace(e0, 93, place);
        if (dq)
            e0.put(73, 8, QStringLiteral("DQ"));
        if (scratched)
            e0.put(73, 8, QStringLiteral("SCR"));
    }
    // The legs are read once: their count goes into the relay's record, then each its own.
    Recordset legs = m_relayNames->getRelayNameRecord(resultKey);
    e0.put(19, 2, Sdi::padNumber(legs.recordCount(), 2));
    writeRecord(e0);

    // Each of the first four legs takes its quarter of the relay's split slots, a slot left
    // blank where no split was stored; a fifth or later leg takes none.
    const QList<SplitSlot> bySlot = splitSlots(resultKey);
    const int perLeg = bySlot.isEmpty() ? 0 : (bySlot.last().slot + 3) / 4;
    int k = 0;
    for (legs.moveFirst(); !legs.eof(); legs.moveNext()) {
        ++k;
        const SdiRecord f0 = legRecord(legs, k, defaulted ? QString() : letter);
        writeRecord(f0);
        if (k <= 4)
            writeG0Records(f0.stored(23, 28), f0.stored(51, 12), QStringLiteral("P"), bySlot,
                (k - 1) * perLeg + 1, perLeg);
    }
}

SdiRecord SDIFile::legRecord(const Recordset &legs, int k, const QString &letter)
{
    const QString id = legs.getText(QStringLiteral("ID")).toUpper();
    const QString order = k <= 4 ? QString::number(k) : QStringLiteral("A");
    SdiRecord f0;
    f0.put(1, 2, QStringLiteral("F0"));
    f0.put(3, 1, m_org);
    f0.put(16, 6, sdifTeamCode());
    f0.put(22, 1, letter);
    f0.put(23, 28,
        legs.getText(QStringLiteral("Lname")) + QStringLiteral(", ")
            + legs.getText(QStringLiteral("Frname")));
    f0.put(51, 12, id.left(12));
    f0.put(66, 8,
        legBirthDate(legs.getDate(QStringLiteral("Birthday")).date(), id,
            legs.getText(QStringLiteral("LegalName")), legs.getText(QStringLiteral("Frname"))));
    if (const int age = legs.getInt(QStringLiteral("AgeClass")); age > 0)
        f0.put(74, 2, Sdi::twoDigits(age));
    f0.put(76, 1, legs.getText(QStringLiteral("Sex")));
    f0.put(77, 1, order);
    f0.put(78, 1, QStringLiteral("0"));
    f0.put(79, 1, order);
    f0.put(88, 1, Sdi::courseLetter(m_meet->coursekey()));
    f0.put(93, 14, id);
    return f0;
}

QList<SDIFile::SplitSlot> SDIFile::splitSlots(int resultKey)
{
    // A split's sequence number is its slot: the split at that many times the split distance.
    // Slots a swim has no split for stay out of the list. A sequence that does not follow the
    // one before it (0, or taken twice) takes the next slot, so no split is lost.
    QList<SplitSlot> bySlot;
    Statement &rows = db().prepare(QStringLiteral(
        "SELECT Sequence, Time FROM Splits WHERE ResultKey = ? ORDER BY Sequence, SplitKey"));
    rows.bindAll({ resultKey });
    int last = 0;
    while (rows.step()) {
        last = qMax(rows.intValue(0), last + 1);
        bySlot.append({ last, float(rows.doubleValue(1)) });
    }
    return bySlot;
}

void SDIFile::writeG0Records(const QString &name, const QString &id, const QString &letter,
    const QList<SplitSlot> &bySlot, int firstSlot, int slotCount)
{
    const int lastSlot = firstSlot + slotCount - 1;
    const bool any = std::any_of(bySlot.begin(), bySlot.end(),
        [&](const SplitSlot &s) { return s.slot >= firstSlot && s.slot <= lastSlot; });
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
        g0.put(59, 4, Sdi::padNumber(m_splitDist, 4));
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
        if (next != bySlot.end() && next->slot == slot && next->time > LowestTime)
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
