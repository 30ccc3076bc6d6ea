// The reading side of SDIFile: a club's entry file brought into the open meet.

#include "interchange/SDIFile.h"
#include "interchange/SdiReadState.h"

#include "entries/Entry.h"
#include "entries/EntryDesk.h"
#include "entries/Swimmers.h"
#include "entries/team.h"
#include "foundation/AgeGroup.h"
#include "foundation/Dates.h"
#include "foundation/SetupData.h"
#include "foundation/USSID.h"
#include "foundation/VbText.h"
#include "foundation/racetype.h"
#include "foundation/stroke.h"
#include "meet/Events.h"
#include "meet/Meet.h"
#include "meet/RelayNames.h"
#include "platform/db/Database.h"
#include "platform/files/WholeFile.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompts/Prompter.h"
#include "platform/text/Characters.h"
#include "platform/text/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace {

// Field sizes of table Swimmer and Teams that the file's columns can exceed.
constexpr int FirstNameSize = 25;
constexpr int LastNameSize = 30;
constexpr int IdSize = 20;
constexpr int TeamCodeSize = 10;
// The width of a D3's preferred name.
constexpr int PreferredColumns = 15;

const float NoTime = 10000.0f;

// A birth date before this one stands for none (the zero date).
const QDate FirstBirthday(1901, 1, 1);

// A number of an error.log line: one blank (or the minus sign) before it, one blank after.
QString logNumber(int n)
{
    return (n < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + QString::number(qAbs(n))
        + QLatin1Char(' ');
}

// The swimmer an F0 names, as the look-ups weigh her (results: its names read trimmed); the
// caller says whether the file gives her ID to another name too.
Swimmers::FileSwimmer fileLeg(const SdiRecord &rec, bool results)
{
    const Sdi::SwimmerName name = Sdi::readSwimmerName(rec, 23);
    Swimmers::FileSwimmer leg;
    leg.columns = rec.name(23, 28);
    leg.initial = name.initial;
    // IDs are stored without the blanks that fill the column.
    leg.id = Characters::left(rec.stored(93, 14).trimmed(), IdSize);
    leg.sex = rec.text(76, 1);
    leg.age = rec.number(74, 2);
    // A name without a comma that fills the columns is a last name they cut.
    if (name.comma || name.firstCut) {
        leg.lastName = Characters::left(results ? name.last.trimmed() : name.last, LastNameSize);
        leg.firstName = Characters::left(name.first, FirstNameSize);
        leg.firstCut = name.firstCut;
        leg.cutFrom = Characters::left(name.cutFrom, FirstNameSize);
        leg.lastCut = name.lastCut;
    } else if (!results) {
        leg.lastName = QStringLiteral(" ");
        leg.firstName = QStringLiteral(" ");
    }
    const QDate birthday = Sdi::readDate(rec.text(66, 8));
    leg.birthday = birthday.isValid() && birthday >= FirstBirthday ? birthday : QDate();
    return leg;
}

// A seeded swim of an event by its heat and lane, of a first swim or (final) a final one.
qint64 seatKey(int eventKey, int heat, int lane, bool final)
{
    return (qint64(eventKey) << 32) | (qint64(heat & 0x7FFF) << 16) | (qint64(lane & 0x7FFF) << 1)
        | (final ? 1 : 0);
}

// The F0 records of the legs after the E0 at `index`, the G0 records of their splits between
// them aside.
QList<const SdiRecord *> legsAfter(const QList<SdiRecord> &records, qsizetype index)
{
    QList<const SdiRecord *> legs;
    for (qsizetype i = index + 1; i < records.size(); ++i) {
        const QByteArray type = records.at(i).type();
        if (type == "G0")
            continue;
        if (type != "F0")
            break;
        legs << &records.at(i);
    }
    return legs;
}

// The sex the F0 records after the E0 at `index` give ("F" or "M"), empty where they give none
// or both.
QString legsSexAfter(const QList<SdiRecord> &records, qsizetype index)
{
    QString found;
    for (const SdiRecord *leg : legsAfter(records, index)) {
        const QString sex = leg->text(76, 1).toUpper();
        if (sex != QLatin1String("F") && sex != QLatin1String("M"))
            continue;
        if (!found.isEmpty() && found != sex)
            return {};
        found = sex;
    }
    return found;
}

// The relay an E0 names in its club: its letter (12) and its event's columns (21-34).
QByteArray relayOfE0(const SdiRecord &rec)
{
    return rec.field(12, 1).toByteArray() + rec.field(21, 14).toByteArray();
}

// An E0 of an entry file (no seat, no time) as a listing of its relay: the relay (relayOfE0),
// its seed (46-54) and the F0 records of its legs after it (the G0 records between aside), as
// written. A listing that repeats another this way is the same relay entered twice. Empty for
// a listing without legs: two such listings of one seed may be two teams of the letter as well
// (a girls' and a boys' "A" entered in a mixed relay), and nothing tells them apart.
QByteArray relayListing(const QList<SdiRecord> &records, qsizetype index)
{
    const SdiRecord &e0 = records.at(index);
    QByteArray legs;
    for (const SdiRecord *leg : legsAfter(records, index))
        legs += leg->bytes().trimmed() + '|';
    if (legs.isEmpty())
        return {};
    return relayOfE0(e0) + '|' + e0.field(46, 9).trimmed().toByteArray() + '|' + legs;
}

QString lineList(const QList<int> &lines)
{
    constexpr int Shown = 20;
    QStringList numbers;
    for (int i = 0; i < lines.size() && i < Shown; ++i)
        numbers << QString::number(lines.at(i));
    QString text = numbers.join(QStringLiteral(", "));
    if (lines.size() > Shown)
        text += QStringLiteral(" and %1 more").arg(lines.size() - Shown);
    return text;
}

QString counted(int n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

QString clubsAndSwimmers(int clubs, int swimmers)
{
    return counted(clubs, "club", "clubs") + QStringLiteral(" and ")
        + counted(swimmers, "swimmer", "swimmers");
}

// The columns of a D0 that name its swimmer: name, birth date, age and sex (a swimmer's D0s give
// them alike).
QByteArray d0NameColumns(const SdiRecord &rec)
{
    return rec.field(12, 28).toByteArray() + rec.field(56, 11).toByteArray();
}


// What a D0's time cell gives of a swim: its time, CellDisqualified, CellNoTime ("NT": she did
// not finish or swam no time), or 0 for none (blank, a scratch).
constexpr float CellDisqualified = -1.0f;
constexpr float CellNoTime = -2.0f;
float cellOutcome(const QString &text)
{
    const QString cell = text.trimmed().toUpper();
    if (cell == QLatin1String("DQ"))
        return CellDisqualified;
    if (cell == QLatin1String("NT"))
        return CellNoTime;
    const float time = Sdi::readTime(cell);
    return Sdi::isSplit(time) ? time : 0.0f;
}

// The swimmer a D0's columns name, as the look-ups weigh her (the D3 after it aside: it has no
// place for her ID).
Swimmers::FileSwimmer fileD0(const SdiRecord &rec)
{
    const Sdi::SwimmerName parts = Sdi::readSwimmerName(rec, 12);
    QDate birthday = Sdi::readDate(rec.text(56, 8));
    if (birthday.isValid() && birthday < FirstBirthday)
        birthday = QDate();
    Swimmers::FileSwimmer file { {}, Characters::left(parts.first, FirstNameSize),
        Characters::left(parts.last, LastNameSize), {}, parts.firstCut, birthday,
        Characters::left(parts.cutFrom, FirstNameSize), parts.lastCut, parts.initial,
        rec.name(12, 28) };
    file.sex = rec.text(66, 1);
    file.idUnknown = true;
    file.age = rec.number(64, 2);
    return file;
}

// A swimmer as the records of one kind ("D0" or "F0") tell her from another: the kind, and her
// last and first names as written, trimmed and folded. A swimmer's D0s name her alike, and so do
// her F0s; a D0 and an F0 of hers may not (a legal name and a first name).
QByteArray recordNames(QByteArrayView type, const Swimmers::FileSwimmer &file)
{
    return type.toByteArray()
        + (file.lastName.trimmed() + QLatin1Char('|') + file.firstName.trimmed())
              .toCaseFolded()
              .toUtf8();
}

} // namespace

SdiImportResult SDIFile::readteamsd3(const QString &path)
{
    entries();
    SdiImportResult result;
    const WholeFile::ReadResult file = WholeFile::read(path, MaxFileBytes);
    if (!file.ok()) {
        result.refused = WholeFile::describe(file, QStringLiteral("The entry file"), path);
        if (file.status == WholeFile::ReadStatus::TooLarge)
            result.refused += QStringLiteral(" An entry file holds at most 64 MiB; nothing of it "
                                             "was imported.");
        return result;
    }
    const Sdi::Lines lines = Sdi::splitRecords(file.bytes);

    result.refused = recordBeforeClub(path, lines);
    if (!result.refused.isEmpty())
        return result;
    return importRecords(path, lines);
}

QString SDIFile::recordBeforeClub(const QString &path, const Sdi::Lines &lines)
{
    // A swimmer or relay before the file's first club would be entered for whichever club was
    // read last, or for none.
    for (qsizetype i = 0; i < lines.records.size(); ++i) {
        const QByteArray type = lines.records.at(i).type();
        if (type == "C1")
            return {};
        if (type == "D0" || type == "E0" || type == "F0")
            return QStringLiteral("\"%1\" was not imported: line %2 holds a swimmer or relay "
                                  "record before the file's first club record (C1).")
                .arg(QFileInfo(path).fileName())
                .arg(lines.lineNumbers.at(i));
    }
    return {};
}

void SDIFile::noteKeysBefore()
{
    ReadState &rs = *m_read;
    rs.lastKeyBefore = db().scalar(QStringLiteral("SELECT MAX(SwimmerKey) FROM Swimmer")).toInt();
    rs.lastClubBefore = db().scalar(QStringLiteral("SELECT MAX(TeamKey) FROM Teams")).toInt();
    m_swimmers->setHeldUpTo(rs.lastKeyBefore);
    rs.fileAges.reset();
}

Swimmers::FileAges SDIFile::fileAges(const QByteArray &clubColumns)
{
    ReadState &rs = *m_read;
    if (!rs.fileAges) {
        // Each club's names (by its C1's code columns: a file may list a club more than once)
        // with the ages its D0s and F0s give them, and the ID each gives (a D0's D3 may come
        // once, after her first D0: the D0s of its columns have its ID).
        const auto clubColumnsOf = [](const SdiRecord &c1) {
            return c1.field(12, 6).toByteArray() + c1.field(150, 1).toByteArray();
        };
        QHash<QByteArray, QString> idOfColumns; // by club and D0 columns
        const QList<SdiRecord> &records = *rs.records;
        QByteArray clubOfD0;
        for (qsizetype i = 0; i + 1 < records.size(); ++i) {
            const SdiRecord &rec = records.at(i);
            if (rec.field(1, 2) == "C1") {
                clubOfD0 = clubColumnsOf(rec);
            } else if (rec.field(1, 2) == "D0" && records.at(i + 1).field(1, 2) == "D3") {
                const QString id = Characters::left(records.at(i + 1).text(3, 14), IdSize).trimmed();
                if (!id.isEmpty())
                    idOfColumns.insert(clubOfD0 + d0NameColumns(rec), id);
            }
        }
        auto &ages = rs.fileAges.emplace();
        Swimmers::FileAges *club = nullptr;
        QByteArray clubColumns;
        for (const SdiRecord &rec : records) {
            const QByteArrayView type = rec.field(1, 2);
            if (type == "C1") {
                clubColumns = clubColumnsOf(rec);
                club = &ages[clubColumns];
            } else if (club && (type == "D0" || type == "F0")) {
                const Swimmers::FileSwimmer file
                    = type == "D0" ? fileD0(rec) : fileLeg(rec, rs.resultsImport);
                if (file.age <= 0 || file.lastName.trimmed().isEmpty())
                    continue;
                const Swimmers::FileAge age { file.initial.trimmed(), file.age,
                    type == "D0" ? idOfColumns.value(clubColumns + d0NameColumns(rec))
                                 : file.id.trimmed() };
                QList<Swimmers::FileAge> &of = (*club)[Swimmers::fileNameKey(file)];
                if (!of.contains(age))
                    of.append(age);
            } else if (type == "Z0") {
                club = nullptr;
            }
        }
    }
    return rs.fileAges->value(clubColumns);
}

void SDIFile::countAdded()
{
    ReadState &rs = *m_read;
    rs.result.clubsAdded
        = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Teams WHERE TeamKey > ?"),
                  { rs.lastClubBefore })
              .toInt();
    rs.result.swimmersAdded
        = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Swimmer WHERE SwimmerKey > ? AND "
                                     "RelayTeam = 0"),
                  { rs.lastKeyBefore })
              .toInt();
}

QString SdiImportResult::summary() const
{
    QString text = clubsAndSwimmers(clubsAdded, swimmersAdded) + QStringLiteral(" added, ")
        + counted(entriesMade, "entry", "entries") + QStringLiteral(" made");
    if (entriesUpdated > 0)
        text += QStringLiteral(", ") + counted(entriesUpdated, "entry", "entries")
            + (results ? QStringLiteral(" already in the meet (results updated)")
                       : QStringLiteral(" already in the meet (seed times updated)"));
    if (entriesWithoutEvent > 0)
        text += QStringLiteral(", ") + counted(entriesWithoutEvent, "entry", "entries")
            + QStringLiteral(" found no event");
    if (swimsChanged > 0)
        text += QStringLiteral(", ")
            + counted(swimsChanged, "swim the meet held", "swims the meet held")
            + QStringLiteral(" changed");
    if (swumKept > 0)
        text += QStringLiteral(", ") + counted(swumKept, "entry", "entries")
            + QStringLiteral(" already swum kept as swum");
    if (heldByAnother > 0)
        text += QStringLiteral(", ") + counted(heldByAnother, "swim", "swims")
            + QStringLiteral(" another swimmer holds in its heat and lane not copied");
    if (scratchKept > 0)
        text += QStringLiteral(", ") + counted(scratchKept, "scratched entry", "scratched entries")
            + QStringLiteral(" kept scratched");
    if (!namesKept.isEmpty())
        text += QStringLiteral(", ")
            + counted(int(namesKept.size()),
                "swimmer whose names or birth date the file gives otherwise",
                "swimmers whose names or birth dates the file gives otherwise")
            + QStringLiteral(" kept as the meet holds them");
    // Last, where a status line too narrow for the whole summary still shows it.
    if (seatsKept > 0)
        text += seatsKept == 1
            ? QStringLiteral(", 1 seeded entry kept its heat and lane")
            : QStringLiteral(", %1 seeded entries kept their heats and lanes").arg(seatsKept);
    return text + QLatin1Char('.');
}

void SdiImportResult::addCounts(const SdiImportResult &other)
{
    clubsAdded += other.clubsAdded;
    swimmersAdded += other.swimmersAdded;
    entriesMade += other.entriesMade;
    entriesUpdated += other.entriesUpdated;
    entriesWithoutEvent += other.entriesWithoutEvent;
    swumKept += other.swumKept;
    swimsChanged += other.swimsChanged;
    heldByAnother += other.heldByAnother;
    scratchKept += other.scratchKept;
    seatsKept += other.seatsKept;
    namesKept += other.namesKept;
}

SdiImportResult SDIFile::importRecords(const QString &path, const Sdi::Lines &lines)
{
    m_read = std::make_unique<ReadState>();
    ReadState &rs = *m_read;
    const QString name = QFileInfo(path).fileName();
    bool kept = true;
    try {
        // Within "Import all files", the file's savepoint in the command's transaction.
        Transaction tx(db());
        if (!m_command || m_command->stale) {
            loadEvents();
            if (m_command) {
                m_swimmers->beginImportLookups();
                m_command->stale = false;
            }
        }
        // Within "Import all files" the command holds the look-ups for all its files.
        std::optional<SwimmerLookupScope> lookups;
        if (!m_command)
            lookups.emplace(*m_swimmers);
        noteKeysBefore();
        for (qsizetype i = 0; i < lines.records.size(); ++i) {
            rs.rec = &lines.records.at(i);
            rs.next = i + 1 < lines.records.size() ? &lines.records.at(i + 1) : nullptr;
            rs.line = lines.lineNumbers.at(i);
            rs.records = &lines.records;
            rs.index = i;
            const QByteArray type = rs.rec->type();
            if (type == "A0")
                readA0Record();
            else if (type == "C1")
                readC1Record();
            else if (type == "C2")
                readC2Record();
            else if (type == "D3")
                readD3Record();
            else if (type == "D0")
                readD0Entry();
            else if (type == "E0")
                readE0Entry();
            else if (type == "F0")
                readF0Record();
            else if (type == "Z0")
                break;
        }
        countAdded();
        kept = keepFileWithoutEntries(name);
        if (kept)
            tx.commit();
    } catch (const DbError &e) {
        if (m_command) {
            m_command->stale = true;
            // Some failures (a full disk) make the engine drop the whole transaction: the files
            // read before this one went with it, so the command fails as a whole.
            if (!db().inTransaction()) {
                m_read.reset();
                setDB(db(), m_printer);
                throw;
            }
        }
        return rolledBack(name, rs.line, e);
    }
    if (!kept) {
        if (m_command)
            m_command->stale = true;
        // The list of entries without an event still says why.
        SdiImportResult result;
        result.declined = true;
        result.messages = std::move(rs.result.messages);
        m_read.reset();
        setDB(db(), m_printer);
        return result;
    }

    SdiImportResult result = std::move(rs.result);
    result.imported = true;
    // error.log lists only files that are in the meet: within a command, once it committed.
    if (m_command)
        m_command->errorLog = std::move(rs.errorLog);
    else
        appendErrorLog(result, rs.errorLog);
    if (!lines.skippedLines.isEmpty())
        result.notes << QStringLiteral("Lines of \"%1\" shorter than a record (160 characters) "
                                       "were skipped: %2.")
                            .arg(name, lineList(lines.skippedLines));
    m_read.reset();
    return result;
}

void SDIFile::appendErrorLog(SdiImportResult &result, const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    const QString logPath = AppPaths::inCurrentFolder(QStringLiteral("error.log"));
    QFile log(logPath);
    bool written = log.open(QIODevice::Append);
    if (written)
        written = log.write(lines.join(QString()).toUtf8()) >= 0 && log.flush();
    if (!written)
        result.notes.prepend(
            QStringLiteral("The events the meet lacks could not be added to %1: %2")
                .arg(logPath, log.errorString()));
}

QList<SDIFile::FileRead> SDIFile::readEntryFiles(const QStringList &paths,
    const std::function<void(const QString &path)> &starting,
    const std::function<void(const QString &path, const SdiImportResult &result)> &read)
{
    QList<FileRead> kept;
    QList<QStringList> errorLogs; // of the kept files
    try {
        Transaction tx(db());
        entries();
        m_command = std::make_unique<FileCommand>();
        loadEvents();
        const SwimmerLookupScope lookups(*m_swimmers);
        for (const QString &path : paths) {
            if (starting)
                starting(path);
            SdiImportResult result = readteamsd3(path);
            if (result.imported) {
                kept.append({ path, result });
                errorLogs.append(std::exchange(m_command->errorLog, {}));
            }
            if (read)
                read(path, result);
        }
        m_command.reset();
        tx.commit();
    } catch (...) {
        // Nothing of the command stays; the companions' cursors may hold rows it took back.
        m_command.reset();
        m_read.reset();
        setDB(db(), m_printer);
        throw;
    }
    for (qsizetype i = 0; i < kept.size(); ++i)
        appendErrorLog(kept[i].result, errorLogs.at(i));
    return kept;
}

bool SDIFile::keepFileWithoutEntries(const QString &name)
{
    const SdiImportResult &done = m_read->result;
    if (done.entriesMade + done.entriesUpdated > 0 || done.entriesWithoutEvent == 0
        || done.clubsAdded + done.swimmersAdded == 0 || !m_prompter)
        return true;
    const QString question
        = QStringLiteral("Not one entry of \"%1\" found an event of the meet. Keep the %2 the "
                         "file added?")
              .arg(name, clubsAndSwimmers(done.clubsAdded, done.swimmersAdded));
    return m_prompter->message(
               question, Prompter::YesNo | Prompter::Question, QStringLiteral("Import entry file"))
        == Prompter::Yes;
}

QStringList SDIFile::entryFilesIn(const QString &folder)
{
    const QDir dir(folder);
    QStringList all = dir.entryList(QDir::Files, QDir::NoSort);
    std::sort(all.begin(), all.end());
    QStringList files;
    for (const QLatin1String suffix : { QLatin1String(".sd3"), QLatin1String(".cl2") }) {
        for (const QString &name : all) {
            if (name.endsWith(suffix, Qt::CaseInsensitive))
                files << dir.filePath(name);
        }
    }
    return files;
}

void SDIFile::loadEvents()
{
    m_eventRows.clear();
    m_eventIndex.clear();
    m_maxagesAboveSenior.clear();
    Statement &all = db().prepare(
        QStringLiteral("SELECT EventKey, Sex, Distance, strokeKey, Minage, Maxage, EventNumber "
                       "FROM Events ORDER BY EventKey"));
    while (all.step()) {
        EventRow row;
        row.key = all.intValue(0);
        row.sex = all.textValue(1);
        row.distance = all.intValue(2);
        row.stroke = all.intValue(3);
        row.minage = all.intValue(4);
        row.maxage = all.intValue(5);
        row.number = Sdi::fieldNumber(all.textValue(6).toLatin1().left(8));
        m_eventRows.append(row);
    }
    for (int i = 0; i < m_eventRows.size(); ++i) {
        const EventRow &row = m_eventRows.at(i);
        m_eventIndex[{ row.sex, row.distance, row.stroke, row.maxage }].append(i);
        if (row.maxage > AgeGroup::Senior_Max && !m_maxagesAboveSenior.contains(row.maxage))
            m_maxagesAboveSenior.append(row.maxage);
    }
    std::sort(m_maxagesAboveSenior.begin(), m_maxagesAboveSenior.end());
}

const SDIFile::EventRow *SDIFile::eventRow(int key) const
{
    // Rows are in key order.
    auto it = std::lower_bound(m_eventRows.begin(), m_eventRows.end(), key,
        [](const EventRow &row, int k) { return row.key < k; });
    return it != m_eventRows.end() && it->key == key ? &*it : nullptr;
}

int SDIFile::searchEvent(
    const QString &sex, int distance, int stroke, int lowest, int highest, int eventNumber) const
{
    if (const int key = searchEventOfMaxage(sex, distance, stroke, lowest, highest, eventNumber))
        return key;
    // An age code without an upper age ("OV") is written for every highest age from senior's
    // up: after the events of highest age 99, it also finds varsity, junior varsity and open
    // events and "and over" groups stored above 99.
    if (highest != AgeGroup::Senior_Max)
        return 0;
    for (int maxage : m_maxagesAboveSenior) {
        if (const int key = searchEventOfMaxage(sex, distance, stroke, lowest, maxage, eventNumber))
            return key;
    }
    return 0;
}

int SDIFile::searchEventOfMaxage(
    const QString &sex, int distance, int stroke, int lowest, int maxage, int eventNumber) const
{
    // Events in table order with this sex (exact case), distance, stroke and highest age.
    const auto found = m_eventIndex.constFind({ sex, distance, stroke, maxage });
    if (found == m_eventIndex.constEnd())
        return 0;
    for (int i : *found) {
        const EventRow &row = m_eventRows.at(i);
        if (row.minage == lowest && (eventNumber == 0 || row.number == eventNumber))
            return row.key;
    }
    // The same event numbered alike whatever its lowest age.
    for (int i : *found) {
        const EventRow &row = m_eventRows.at(i);
        if (row.number == eventNumber)
            return row.key;
    }
    return 0;
}

int SDIFile::findEvnum(bool create, int eventNumber)
{
    ReadState &rs = *m_read;
    const SdiRecord &rec = *rs.rec;
    QString sex = rec.text(67, 1);
    if (sex == QLatin1String("X"))
        sex = QStringLiteral("N");
    if (sex.isEmpty())
        sex = m_settings->getDefSex();
    const int distance = rec.number(68, 4);
    const int strokeKey = rec.field(72, 1) == "H" ? stroke().getDiving() : rec.number(72, 1);
    rs.lowest = rec.field(77, 2) == "UN" ? 0 : rec.number(77, 2);
    rs.highest = rec.field(79, 2) == "OV" ? AgeGroup::Senior_Max : rec.number(79, 2);
    int key = searchEvent(sex, distance, strokeKey, rs.lowest, rs.highest, eventNumber);
    if (key > 0)
        return key;
    if (!create) {
        key = searchEvent(sex, distance, strokeKey, 0, AgeGroup::Senior_Max, eventNumber);
        if (key == 0)
            logMissingEvent(rs.lowest, rs.highest, distance, strokeKey);
        return key;
    }
    m_events->openTable();
    m_events->AddNew();
    m_events->setSex(sex);
    m_events->setDistance(distance);
    m_events->setStrokeKey(strokeKey);
    m_events->setMinage(rs.lowest);
    m_events->setMaxage(rs.highest);
    m_events->setFinal(false);
    m_events->setEventNumber(QString::number(eventNumber));
    m_events->update();
    key = m_events->eventkey();
    if (eventNumber <= 0) {
        m_events->Edit();
        m_events->setEventNumber(QString::number(key));
        m_events->update();
    }
    loadEvents();
    return key;
}

int SDIFile::findRelayEvnum(bool create, int eventNumber)
{
    ReadState &rs = *m_read;
    const SdiRecord &rec = *rs.rec;
    const int distance = rec.number(22, 4);
    QString sex = rec.text(21, 1);
    // A mixed relay is stored as "N"; read the federation's "X" as it is read in a D0.
    if (sex == QLatin1String("X"))
        sex = QStringLiteral("N");
    if (sex.isEmpty())
        sex = m_settings->getDefSex();
    const int strokeKey = rec.number(26, 1);
    const int lowest = rec.field(31, 2) == "UN" ? 0 : rec.number(31, 2);
    const int highest = rec.field(33, 2) == "OV" ? AgeGroup::Senior_Max : rec.number(33, 2);
    int key = searchEvent(sex, distance, strokeKey, lowest, highest, eventNumber);
    if (key == 0)
        key = searchEvent(sex, distance, strokeKey, 0, AgeGroup::Senior_Max, eventNumber);
    if (key > 0)
        return key;
    if (!create) {
        logMissingEvent(lowest, highest, distance, strokeKey);
        return 0;
    }
    m_events->openTable();
    m_events->AddNew();
    m_events->setSex(sex);
    m_events->setDistance(distance);
    m_events->setStrokeKey(strokeKey);
    m_events->setMinage(lowest);
    m_events->setMaxage(highest);
    m_events->setFinal(false);
    m_events->setEventNumber(QString::number(eventNumber));
    m_events->update();
    key = m_events->eventkey();
    if (eventNumber <= 0) {
        m_events->Edit();
        m_events->setEventNumber(QString::number(key));
        m_events->update();
    }
    loadEvents();
    return key;
}

void SDIFile::logMissingEvent(int lowest, int highest, int distance, int strokeKey)
{
    m_read->errorLog << logNumber(lowest) + QLatin1Char('-') + logNumber(highest)
            + logNumber(distance) + stroke().getStrokeName(strokeKey) + QStringLiteral("\r\n");
}

void SDIFile::readA0Record()
{
    ReadState &rs = *m_read;
    rs.relayFlag = false;
    rs.contactName = rs.rec->storedName(74, 20);
    rs.senderContact = rs.rec->stored(12, 2) == QLatin1String("02");
    rs.ownFile = rs.rec->stored(64, 10).contains(QLatin1String("QVR"));
}

void SDIFile::readC1Record()
{
    ReadState &rs = *m_read;
    const SdiRecord &rec = *rs.rec;
    rs.relayFlag = false;
    // A swimmer of this club with the name of the last swimmer of the club before is a
    // swimmer of its own, and a D3 before this club's first D0 belongs to none of its swimmers.
    rs.previousName.clear();
    rs.previousId.clear();
    rs.previousBirthday = QDate();
    rs.previousHadD3 = false;
    rs.swimmerKey = 0;
    rs.clubIndex = rs.index;
    rs.d0sWithoutD3.reset();
    rs.relaysOfTwoTeams.reset();
    rs.seatedD0s.reset();
    rs.d0sByName.reset();
    rs.d0ColumnsTook.clear();
    rs.sharedIds.reset();
    rs.namedByRecords.reset();
    rs.d3AfterEveryD0.reset();
    rs.namedById.clear();
    rs.legIds.reset();
    rs.clubCode = Characters::left(
        rec.stored(12, 6).right(4).trimmed() + rec.stored(150, 1).trimmed(), TeamCodeSize);
    const QString lsc = clubLsc(rs.clubCode, rec.stored(12, 2), rec.name(18, 30));
    rs.c1ShortName = rec.name(48, 16);
    rs.c2ShortName.clear();
    if (m_prompter)
        m_prompter->status(rs.clubCode, 1);
    rs.clubKey = m_team->AddTeam(rs.clubCode, rec.name(18, 30), rs.c1ShortName, lsc);
    m_swimmers->setFileAges(
        rs.clubKey, fileAges(rec.field(12, 6).toByteArray() + rec.field(150, 1).toByteArray()));
    m_team->setAddress(
        rec.text(64, 22), rec.text(86, 22), rec.text(108, 20), rec.text(128, 2), rec.text(130, 10));
}

QString SDIFile::clubLsc(const QString &code, const QString &written, const QString &name)
{
    // A writer fills the LSC columns of a club that has no LSC with the LSC it was handed (the
    // results export's box, which need not be the meet's default), else with "ZZ": whatever LSC
    // the file states, the meet's club of the code without an LSC is the one it means, unless
    // the meet holds a club of that code and that LSC itself, or the file names another club
    // (a visiting club of another LSC that uses the same code).
    if (m_team->findTeam(code, written) != 0)
        return written;
    const int withoutLsc = m_team->findTeam(code, {});
    if (withoutLsc == 0)
        return written;
    const QString held
        = db().scalar(QStringLiteral("SELECT IFNULL(TeamName, '') FROM Teams WHERE TeamKey = ?"),
                  { withoutLsc })
              .toString();
    SdiRecord asWritten;
    asWritten.put(18, 30, held);
    const QString heldName = asWritten.name(18, 30);
    if (!name.isEmpty() && !heldName.isEmpty() && name.compare(heldName, Qt::CaseInsensitive) != 0)
        return written;
    return {};
}

void SDIFile::readC2Record()
{
    ReadState &rs = *m_read;
    const SdiRecord &rec = *rs.rec;
    rs.relayFlag = false;
    if (rs.clubKey > 0) {
        // A column the file leaves blank says nothing of the club: what the club holds stays
        // (no record has a column for its fax or e-mail). Nor does "the coach", the word this
        // program writes for a club without one, nor a column that holds what the club holds as
        // this program writes it (cut by the columns, a "?" for a letter the code page lacks).
        // A results file's contact is its sender's, not a club's: only a club the file adds
        // takes it.
        Statement &held = db().prepare(
            QStringLiteral("SELECT IFNULL(Contact, ''), IFNULL(Coach, ''), IFNULL(Phone, ''), "
                           "IFNULL(Fax, ''), IFNULL(Email, '') FROM Teams WHERE TeamKey = ?"));
        held.bindAll({ rs.clubKey });
        QStringList stored(5);
        if (held.step()) {
            for (int i = 0; i < 5; ++i)
                stored[i] = held.textValue(i);
        }
        held.reset();
        const auto asWritten = [](const QString &text, int first, int width) {
            SdiRecord field;
            field.put(first, width, text);
            return field.name(first, width);
        };
        const bool addedByFile = rs.clubKey > rs.lastClubBefore;
        QString contact = rs.contactName;
        if (contact.trimmed().isEmpty() || (rs.senderContact && !addedByFile)
            || contact.trimmed() == asWritten(stored.at(0), 74, 20))
            contact = stored.at(0);
        QString coach = rec.name(18, 30);
        if (coach.isEmpty() || coach == QLatin1String("the coach")
            || coach == asWritten(stored.at(1), 18, 30))
            coach = stored.at(1);
        QString phone = rec.text(48, 12);
        if (phone.isEmpty())
            phone = stored.at(2);
        m_team->setContact(contact, coach, phone, stored.at(3), stored.at(4));
    }
    rs.c2ShortName = rec.name(89, 16);
}

void SDIFile::readD3Record()
{
    ReadState &rs = *m_read;
    const SdiRecord &rec = *rs.rec;
    rs.relayFlag = false;
    // A D3 belongs to the D0 right before it, when taken as that swimmer's (readD0Swimmer). One
    // after any other record (a second D3, a split's G0, a relay's F0), or one that names another
    // swimmer than its D0's, stands where a damaged file put it and changes nobody.
    if (rs.swimmerKey <= 0 || rs.rec != rs.ownD3)
        return;
    // A swimmer her D0 added was written with what this D3 gives her.
    if (rs.rec == rs.d3Written) {
        rs.d3Written = nullptr;
        rs.setNames(rs.namesAfterD3);
        return;
    }
    const NamesAndId names = namesOfD3(rec);
    m_swimmers->setNamesAndId(rs.swimmerKey, names.first, names.legal, names.id);
}

SDIFile::NamesAndId SDIFile::namesOfD3(const SdiRecord &rec)
{
    ReadState &rs = *m_read;
    const QString preferred = Characters::left(rec.name(17, 15), FirstNameSize);
    if (!preferred.isEmpty())
        rs.firstName = preferred;
    // What the file cut or could not spell (a "?" for a letter its code page lacks) keeps the
    // stored name it stands for; a blank ID or one cut by its columns keeps the stored one. A
    // preferred name is cut only by its 15 columns: one that begins the stored name within them
    // (Will for William) is the swimmer's own and is taken as it stands.
    const bool storedStays = preferred.isEmpty()
        ? Swimmers::fitsFileName(rs.storedFirst, rs.firstName, true)
        : Swimmers::fitsFileName(
            Characters::left(rs.storedFirst, PreferredColumns).trimmed(), preferred, false);
    if (storedStays)
        rs.firstName = rs.storedFirst;
    QString id = Characters::left(rec.text(3, 14), IdSize);
    if (id.isEmpty() || rs.storedId.startsWith(id, Qt::CaseInsensitive))
        id = rs.storedId;
    // A swimmer the meet held keeps the ID she holds, as she keeps her names: the desk may have
    // corrected it since the file was written.
    if (rs.swimmerKey <= rs.lastKeyBefore && !rs.storedId.trimmed().isEmpty())
        id = rs.storedId;
    // A swimmer the meet held before the file keeps the names it holds (the desk may have
    // renamed her since the file was written): the file's fill only what it leaves blank. Her
    // D0's first name is a legal name of her own only where the D3 gives another preferred name
    // and it is not the first name she keeps (the writer puts her first name there when she has
    // no legal one), nor where the D0's columns read as a first name and an initial give the
    // preferred name whole ("Jon Z", a first name the desk since typed "Jun Z").
    if (rs.swimmerKey <= rs.lastKeyBefore) {
        if (!rs.storedFirst.trimmed().isEmpty())
            rs.firstName = rs.storedFirst;
        const QString withInitial = (rs.legalName.trimmed() + QLatin1Char(' ') + rs.initial).trimmed();
        if (!rs.storedLegal.trimmed().isEmpty())
            rs.legalName = rs.storedLegal;
        else if (preferred.trimmed().isEmpty()
            || Swimmers::fitsFileName(rs.legalName.trimmed(), rs.firstName.trimmed(), false)
            || Swimmers::fitsFileName(rs.legalName.trimmed(), preferred.trimmed(), false)
            || Swimmers::fitsFileName(withInitial, preferred.trimmed(), false))
            rs.legalName.clear();
    }
    // A swimmer the meet held without a legal name of her own keeps none while her first name
    // is it.
    const QString legal
        = rs.storedLegalEmpty && rs.legalName == rs.firstName ? QString() : rs.legalName;
    // A name the swimmer holds already stays as it was typed (JOSÉ); the file's own are
    // capitalised as a new swimmer's are.
    const auto kept = [](const QString &name, const QString &held) {
        return name == held ? name : Swimmers::firstRule(name);
    };
    const QString first = kept(rs.firstName, rs.storedFirst);
    const QString legalKept = kept(legal, rs.storedLegal);
    rs.storedLegalEmpty = legal.isEmpty();
    rs.storedFirst = first;
    rs.storedLegal = legalKept;
    rs.storedId = id;
    return { first, legalKept, id };
}

const QList<Sdi::SwimmerName> &SDIFile::d0sWithoutD3()
{
    ReadState &rs = *m_read;
    if (rs.d0sWithoutD3)
        return *rs.d0sWithoutD3;
    const QList<SdiRecord> &records = *rs.records;
    QSet<QString> withD3;
    QList<qsizetype> d0s;
    for (qsizetype i = rs.clubIndex; i < records.size(); ++i) {
        const QByteArray type = records.at(i).type();
        if (type == "Z0" || (type == "C1" && i > rs.clubIndex))
            break;
        if (type != "D0")
            continue;
        d0s << i;
        if (i + 1 < records.size() && records.at(i + 1).type() == "D3")
            withD3.insert(records.at(i).name(12, 28));
    }
    QList<Sdi::SwimmerName> &found = rs.d0sWithoutD3.emplace();
    for (qsizetype i : d0s) {
        const SdiRecord &d0 = records.at(i);
        if (withD3.contains(d0.name(12, 28)))
            continue;
        Sdi::SwimmerName name = Sdi::readSwimmerName(d0, 12);
        name.last = Characters::left(name.last, LastNameSize);
        found << name;
    }
    return found;
}

bool SDIFile::d3AfterEveryD0()
{
    ReadState &rs = *m_read;
    if (rs.d3AfterEveryD0)
        return *rs.d3AfterEveryD0;
    const QList<SdiRecord> &records = *rs.records;
    bool every = true;
    for (qsizetype i = rs.clubIndex; i < records.size() && every; ++i) {
        const QByteArray type = records.at(i).type();
        if (type == "Z0" || (type == "C1" && i > rs.clubIndex))
            break;
        if (type == "D0")
            every = i + 1 < records.size() && records.at(i + 1).type() == "D3";
    }
    rs.d3AfterEveryD0 = every;
    return every;
}

bool SDIFile::d3IsOwn(const SdiRecord &d3)
{
    const ReadState &rs = *m_read;
    const QString preferred = Characters::left(d3.name(17, 15), FirstNameSize);
    if (preferred.isEmpty() || rs.firstName.isEmpty()
        || Swimmers::fitsFileName(preferred, rs.firstName, false)
        || (rs.firstCut && Swimmers::fitsFileName(preferred, rs.cutFrom, true)))
        return true;
    // A preferred name other than the D0's first name is a swimmer's own (Kate for Katherine)
    // unless it is another swimmer's: one the meet holds, or one of the club's D0s in the file
    // that has no D3 of its own. Such a D0 of another last name is the D3's swimmer only when
    // the ID does not carry this D0's first name: a misplaced D3 may name a swimmer of any last
    // name, but one whose ID is this swimmer's is hers.
    const Swimmers::FileSwimmer named { d3.text(3, 14), rs.firstName, rs.lastName, preferred,
        rs.firstCut, {}, rs.cutFrom };
    if (m_swimmers->namesOtherSwimmer(named, rs.clubKey))
        return false;
    const bool idCarriesName = USSID::isDated(d3.text(3, 14), rs.legalName, rs.firstName);
    for (const Sdi::SwimmerName &name : d0sWithoutD3()) {
        if (idCarriesName && !Swimmers::fitsFileName(name.last, rs.lastName, false))
            continue;
        if (!name.first.isEmpty()
            && (Swimmers::fitsFileName(preferred, name.first, false)
                || (name.firstCut && Swimmers::fitsFileName(preferred, name.cutFrom, true))))
            return false;
    }
    return true;
}

void SDIFile::readD0Swimmer(bool create)
{
    ReadState &rs = *m_read;
    const SdiRecord &rec = *rs.rec;
    rs.relayFlag = false;

    // A D0 is a swimmer's own swim: one whose event is a relay (a damaged file) enters her in
    // no event, and she stays a swimmer (a relay team is an E0's); no relay event is added for
    // one.
    const int number = rec.number(73, 4);
    const bool relayColumns = rec.field(72, 1) != "H" && stroke().isRelay(rec.number(72, 1));
    if (rs.ownFile && number > 0 && eventRow(number))
        rs.eventKey = number;
    else
        rs.eventKey = findEvnum(create && !relayColumns, number);
    if (rs.eventKey > 0) {
        const EventRow *event = eventRow(rs.eventKey);
        if (event && stroke().isRelay(event->stroke))
            rs.eventKey = 0;
    }
    // In a meet that holds the swims, the swimmers who hold the D0's swim in its heat and lane:
    // of namesakes the file's columns cannot tell apart, the one the swim is.
    const QSet<int> seatedHere = swimHolders(rec, rs.eventKey);
    // Names come before a seat: a seat held by a swimmer the record's names do not name (a deck
    // entry in a scratched swimmer's lane, a file seeded otherwise than the meet) says nothing
    // of whose record it is. Of namesakes, the one the meet holds the swim for, else (no heat
    // or lane given, or the seat held by another) the one it holds the entry for.
    const QSet<int> holders = [&] {
        Swimmers::FileSwimmer named = fileD0(rec);
        if (rs.next && rs.next->type() == "D3")
            named.preferredName = Characters::left(rs.next->name(17, 15), FirstNameSize);
        return m_swimmers->namedAmong(named, rs.clubKey, seatedHere);
    }();
    const HeldEntries held = holders.isEmpty() ? entryHolders(rs.eventKey) : HeldEntries();
    const QSet<int> &entries = held.entered;
    const QSet<int> holding = holders.isEmpty() ? entries : holders;

    const QString name = rec.name(12, 28);
    // The columns that name her: name, birth date, age and sex (a swimmer's D0s give them
    // alike).
    const QByteArray ageColumns = rec.field(64, 2).toByteArray();
    const QByteArray d0Columns = rec.field(12, 28).toByteArray() + rec.field(56, 8).toByteArray()
        + ageColumns + rec.field(66, 1).toByteArray();
    QDate birthday = Sdi::readDate(rec.text(56, 8));
    if (birthday.isValid() && birthday < FirstBirthday)
        birthday = QDate();
    // Whether the meet holds the D0's swim for another swimmer than `key`: the swim in its heat
    // and lane, for anyone; else the entry of its event, for a swimmer of the club whose names
    // the D0's fit (of namesakes the columns cannot tell apart, the one the meet entered), or
    // whom the file's IDs named by the D0's columns (the desk may have renamed her since).
    const auto heldForAnother = [&](int key, const Swimmers::FileSwimmer &file) {
        if (!holders.isEmpty())
            return !holders.contains(key);
        if (entries.isEmpty() || entries.contains(key))
            return false;
        const int holder = m_swimmers->findClubSwimmer(file, rs.clubKey, {}, entries);
        if (holder != key && entries.contains(holder))
            return true;
        const QList<int> named = namedByIds(d0Columns, file);
        return std::any_of(named.cbegin(), named.cend(),
            [&](int other) { return other != key && entries.contains(other); });
    };
    // The swimmer's D3, when it follows, carries the ID and the preferred first name.
    const SdiRecord *d3 = rs.next && rs.next->type() == "D3" ? rs.next : nullptr;
    const QString d3Id = d3 ? d3->text(3, 14) : QString();
    // Where the club writes a swimmer's D3 after each of her D0s, the events of each one's D0s.
    const bool d3Each = d3 && d3AfterEveryD0();
    const QByteArray eventColumns = d3Each ? rec.field(67, 14).toByteArray() : QByteArray();
    // A D0 of the name of the one before is that swimmer's next entry, unless an ID or the
    // birth date or age columns tell them apart (a swimmer's D0s give hers alike: a blank one
    // after a date is another swimmer's), or a D3 follows it as one followed her first D0: a
    // swimmer's D3 comes once, after her first D0, so two namesakes written one after the other
    // (one without an ID) stay two. Nor is it hers where the meet holds the swim as another's,
    // nor, for a D0 of no seat, where a D0 of the event took her already and the meet holds her
    // a heat and lane of it: namesakes of one event written one after the other, one scratched,
    // are looked up each.
    const Sdi::SwimmerName parts = Sdi::readSwimmerName(rec, 12);
    // The swimmer as the D0's columns name her (the D3 after it aside).
    const auto named = [&] { return fileD0(rec); };
    const auto seatedAndListed = [&](int key) {
        if (!held.seated.contains(key) || rec.number(125, 2) > 0 || rec.number(129, 2) > 0)
            return false;
        const auto ofEvent = rs.d0sOfEvent.constFind(rs.eventKey);
        return ofEvent != rs.d0sOfEvent.constEnd() && ofEvent->contains(key);
    };
    const bool sameSwimmer = name == rs.previousName && birthday == rs.previousBirthday
        && ageColumns == rs.previousAge
        && (d3Id.isEmpty() || rs.previousId.isEmpty()
            || d3Id.compare(rs.previousId, Qt::CaseInsensitive) == 0)
        && !(d3 && rs.previousHadD3) && !seatedAndListed(rs.swimmerKey)
        && !heldForAnother(rs.swimmerKey, named());
    if (!sameSwimmer) {
        rs.previousName = name;
        rs.previousBirthday = birthday;
        rs.previousAge = ageColumns;
        rs.previousHadD3 = d3 != nullptr;
        rs.firstName = Characters::left(parts.first, FirstNameSize);
        rs.lastName = Characters::left(parts.last, LastNameSize);
        rs.initial = parts.initial;
        rs.firstCut = parts.firstCut;
        rs.cutFrom = Characters::left(parts.cutFrom, FirstNameSize);
        rs.legalName = parts.comma ? rs.firstName : QString();
        QString sex = rec.text(66, 1);
        if (sex.isEmpty())
            sex = m_settings->getDefSex();
        // A school class ("Sr") or nothing where the age goes gives no age, unless the birth
        // date gives it.
        int age = rec.number(64, 2);
        if (age == 0 && birthday.isValid())
            age = qMax(0, EntryDesk::ageOn(birthday, m_meet->getDate()));
        const bool attached = rec.field(52, 1) != "U";
        Swimmers::FileSwimmer file = named();
        rs.ownD3 = nullptr;
        rs.judgedId = d3Id;
        rs.judgedPreferred = d3 ? Characters::left(d3->name(17, 15), FirstNameSize) : QString();
        rs.judgedOwn = d3 && d3IsOwn(*d3);
        // A lone letter after the comma reads as a middle initial ("MacLeod, K"); where her own
        // D3 gives that letter as her first name, it is her first name and she has no initial.
        if (rs.judgedOwn && rs.firstName.isEmpty() && !rs.initial.isEmpty()
            && rs.judgedPreferred.compare(rs.initial, Qt::CaseInsensitive) == 0) {
            rs.firstName = rs.initial;
            rs.legalName = rs.firstName;
            rs.initial.clear();
            file.firstName = rs.firstName;
            file.initial.clear();
        }
        file.idUnknown = !rs.judgedOwn;
        if (rs.judgedOwn) {
            rs.ownD3 = d3;
            file.id = d3Id;
            file.preferredName = rs.judgedPreferred;
            file.idShared = idShared(d3Id);
        }
        rs.previousId = file.id;
        // A swimmer a D3 renamed before is found by its ID, or by its legal name.
        // A swimmer's D3 comes once, after her first D0: a swimmer another D0 and D3 of the file
        // took is not this one, though no ID or birth date tells them apart; nor is a namesake
        // without an ID written before her the one whose D3 gives an ID. Some programs write a
        // D3 after each of a swimmer's D0s: a D0 and D3 with the columns of those that took a
        // swimmer name her again where they give her birth date, or where the club's every D0
        // has a D3 after it, for an event she has no D0 of yet.
        const QByteArray claim = d3 ? d0Columns + d3->field(3, 29).toByteArray() : QByteArray();
        const auto lookUp = [&](const QList<int> &barred) {
            if (d3) {
                // Those named again are set free for this look-up only, in place: a copy of the
                // swimmers taken for each D0 would cost a championship's import dearly.
                QList<int> freed;
                for (int key : rs.claimedBy.value(claim)) {
                    if ((birthday.isValid()
                            || (d3Each && !rs.eventsOf.value(key).contains(eventColumns)))
                        && rs.claimed.remove(key))
                        freed.append(key);
                }
                QList<int> added;
                for (int key : barred) {
                    if (!rs.claimed.contains(key)) {
                        rs.claimed.insert(key);
                        added.append(key);
                    }
                }
                const int key = m_swimmers->findClubSwimmer(file, rs.clubKey, rs.claimed, holding);
                for (int k : added)
                    rs.claimed.remove(k);
                for (int k : freed)
                    rs.claimed.insert(k);
                return key;
            }
            // Programs that list swims event by event write her D3 once, after her first D0,
            // or none, her ID then given only in her relay legs' F0s: a later D0 of that D0's
            // columns (or a D0 of her F0's) is hers, before any other her name fits (one of no
            // birth date) and also where the desk has mended her name since the file was
            // written; unless the meet holds the swim, or the entry, as another's of her
            // columns. Of namesakes the columns name alike, each with an ID, the one the meet
            // holds the swim or the entry for.
            const QList<int> byIds = namedByIds(d0Columns, file);
            int byId = 0;
            for (int key : byIds) {
                if (heldForAnother(key, file) || (byIds.size() > 1 && !holding.contains(key)))
                    continue;
                if (byId > 0) {
                    byId = 0;
                    break;
                }
                byId = key;
            }
            if (byId > 0)
                return byId;
            return m_swimmers->findClubSwimmer(
                file, rs.clubKey, QSet<int>(barred.cbegin(), barred.cend()), holding);
        };
        rs.swimmerKey = lookUp({});
        // A file lists a swimmer once in an event: a swimmer the file's D0 of the event with
        // other name, birth date or sex columns took is not this one (Jack F and Jack N are two,
        // though both fit the Jack without an initial read before them).
        const QHash<int, QByteArray> ofEvent = rs.d0sOfEvent.value(rs.eventKey);
        if (const auto took = ofEvent.constFind(rs.swimmerKey);
            took != ofEvent.constEnd() && *took != d0Columns) {
            QList<int> others;
            for (auto it = ofEvent.constBegin(); it != ofEvent.constEnd(); ++it) {
                if (it.value() != d0Columns)
                    others.append(it.key());
            }
            rs.swimmerKey = lookUp(others);
        }
        // Where no names fit (a swimmer renamed before her former names were kept), the swimmer
        // of the club the meet holds the swim for in the record's event, heat and lane
        // (Swimmers::seatHolder), unless another of the file's records took her or names her.
        // A D0 that gives no seat (a scratched swim) is hers by the seat her later D0 gives.
        // Names come before a seat: a swimmer whose names fit (a namesake Noa, where the desk
        // renamed the Noa of this seat Nora) is not the record's only where the meet holds the
        // seat for another swimmer of the club whose names fit as well (Nora, by her former
        // name); a seat of a file seeded otherwise than the meet names nobody else.
        const QByteArray ownNames = recordNames("D0", file);
        const QSet<int> seatHolders = rs.swimmerKey > 0 ? holders
            : seatedHere.isEmpty()                      ? laterSeatHolders(d0NameColumns(rec))
                                                        : seatedHere;
        if (!seatHolders.isEmpty()
            && (rs.swimmerKey <= 0 || (!holders.isEmpty() && !holders.contains(rs.swimmerKey)))) {
            QSet<int> seated;
            for (int key : seatHolders) {
                const auto took = ofEvent.constFind(key);
                if ((took == ofEvent.constEnd() || *took == d0Columns)
                    && !(d3 && rs.claimed.contains(key)))
                    seated.insert(key);
            }
            if (const int bySeat
                = m_swimmers->seatHolder(file, rs.clubKey, seated, rs.swimmerKey > 0);
                bySeat > 0 && !takenElsewhere(bySeat, ownNames))
                rs.swimmerKey = bySeat;
        }
        // Nor, in this meet's own results, is a namesake of a renamed swimmer's old name the
        // record's where the record gives no seat (a scratched swim) and the meet holds her no
        // entry of the event: the entry is a seat of no heat or lane, and the swimmer the meet
        // holds it for is the record's where her names agree as well (Swimmers::entryHolder).
        // Nor is a swimmer the meet holds a heat and lane of the event for where the names fit a
        // namesake of the event alike whose entry holds none: the record of no seat is hers.
        const bool seatedElsewhere = held.seated.contains(rs.swimmerKey);
        if (rs.swimmerKey > 0 && holders.isEmpty() && Swimmers::seatsTell(fileKind())
            && rec.number(125, 2) <= 0 && rec.number(129, 2) <= 0
            && (!entries.contains(rs.swimmerKey) || seatedElsewhere)) {
            QSet<int> entered;
            for (int key : entries) {
                const auto took = ofEvent.constFind(key);
                if ((took == ofEvent.constEnd() || *took == d0Columns)
                    && !(d3 && rs.claimed.contains(key))
                    && !(seatedElsewhere && held.seated.contains(key)))
                    entered.insert(key);
            }
            // Of namesakes, the one of no seat the names fit as they fit the one seated.
            const int byEntry = seatedElsewhere
                ? m_swimmers->findClubSwimmer(file, rs.clubKey, held.seated, entered)
                : m_swimmers->entryHolder(file, rs.clubKey, entered);
            if (byEntry > 0 && entered.contains(byEntry) && !takenElsewhere(byEntry, ownNames))
                rs.swimmerKey = byEntry;
        }
        // A swimmer the desk renamed, listed by her old name where no seat tells her: the one of
        // her birth date and sex of whom a name agrees.
        if (rs.swimmerKey <= 0)
            rs.swimmerKey = m_swimmers->bornAlike(file, rs.clubKey, rs.lastKeyBefore, [&](int key) {
                return (d3 && rs.claimed.contains(key)) || takenElsewhere(key, ownNames);
            });
        // A results file of another computer of the meet written after its desk corrected her
        // names or birth date: where every swim the file gives her is one the meet holds for a
        // clubmate of her last name, sex and age (event, round, heat, lane and time), she is
        // that clubmate.
        if (rs.swimmerKey <= 0) {
            const int bySwims = swimsHolder(d0Columns, file);
            if (bySwims > 0 && !(d3 && rs.claimed.contains(bySwims))
                && !takenElsewhere(bySwims, ownNames))
                rs.swimmerKey = bySwims;
        }
        if (rs.swimmerKey > 0)
            rs.recordTook[rs.swimmerKey].insert(ownNames);
        const bool found = rs.swimmerKey > 0;
        // A swimmer the D0 adds is written whole: with what her own D3 after it gives her, as
        // readD3Record would write it over the D0's names (the D3 then writes nothing).
        NamesAndId whole { rs.firstName, {}, {} };
        std::optional<ReadState::Names> namesBeforeD3;
        if (!found && d3 && rs.ownD3 == d3) {
            const ReadState::Names atD0 = rs.names();
            rs.swimmerKey = std::numeric_limits<int>::max(); // one the file adds
            keepNames(Characters::wellFormed(Swimmers::firstRule(rs.firstName)), {}, {},
                file.preferredName);
            rs.storedLegalEmpty = false;
            namesBeforeD3 = rs.names();
            whole = namesOfD3(*d3);
            rs.namesAfterD3 = rs.names();
            rs.setNames(atD0);
            rs.swimmerKey = 0;
        }
        if (!found)
            rs.swimmerKey = m_swimmers->insertSwimmer(whole.first, rs.initial, rs.lastName,
                whole.legal, age, birthday, sex, whole.id, rs.clubKey,
                { .attached = attached, .relayTeam = false });
        if (namesBeforeD3)
            rs.d3Written = d3;
        if (d3 && !rs.claimed.contains(rs.swimmerKey)) {
            rs.claimed.insert(rs.swimmerKey);
            rs.claimedBy[claim].append(rs.swimmerKey);
        }
        if (rs.judgedOwn && !file.id.isEmpty()) {
            QList<int> &named = rs.namedById[d0Columns];
            if (!named.contains(rs.swimmerKey))
                named.append(rs.swimmerKey);
        }
        if (namesBeforeD3)
            rs.setNames(*namesBeforeD3);
        else
            keepStoredNames(file.preferredName);
        noteNamesKept(parts, file.preferredName, birthday);
        rs.storedLegalEmpty = found && rs.storedLegalEmpty;
    } else if (d3) {
        // A D3 after a further D0 of the swimmer is judged as after her first.
        const bool judged = d3->text(3, 14) == rs.judgedId
            && Characters::left(d3->name(17, 15), FirstNameSize) == rs.judgedPreferred;
        rs.ownD3 = (judged ? rs.judgedOwn : d3IsOwn(*d3)) ? d3 : nullptr;
    } else {
        rs.ownD3 = nullptr;
    }
    if (d3Each)
        rs.eventsOf[rs.swimmerKey].insert(eventColumns);
    if (rs.eventKey > 0 && rs.swimmerKey > 0)
        rs.d0sOfEvent[rs.eventKey].insert(rs.swimmerKey, d0Columns);
    if (rs.swimmerKey > 0)
        rs.d0ColumnsTook[d0Columns].insert(rs.swimmerKey);
    m_swimmers->setTbSwimmerKey(rs.swimmerKey);
    const QString seed = rec.text(89, 8);
    if (seed.isEmpty() && rec.text(68, 4).isEmpty())
        m_swimmers->setRelayOnly(true);
    rs.seedTime = Sdi::readSeed(seed, Sdi::isDiving(rec.field(72, 1)));
    rs.courseKey = Sdi::readCourse(rec.stored(97, 1));
}

QSet<int> SDIFile::swimHolders(const SdiRecord &rec, int eventKey)
{
    ReadState &rs = *m_read;
    // A club entry file gives no heat or lane, and the seats of results read as entries are
    // another meet's; a meet without swimmers holds no swim.
    if (!Swimmers::seatsTell(fileKind()) || eventKey <= 0 || rs.lastKeyBefore <= 0
        || rec.text(125, 8).isEmpty())
        return {};
    auto seats = rs.seatsHeld.find(rs.clubKey);
    if (seats == rs.seatsHeld.end()) {
        // The club's seeded swims the meet held before the file, once per club: a first swim
        // (a prelim, or a timed final) in the D0's prelim heat and lane, a final (or a timed
        // final) in its finals heat and lane. Only the club's rows are read: a file of one
        // club among many reads as much as in a meet of that club alone.
        seats = rs.seatsHeld.insert(rs.clubKey, {});
        Statement &swims = db().prepare(QStringLiteral(
            "SELECT Entry.EventKey, Results.raceType, Seeding.Heat, Seeding.Lane, "
            "Entry.SwimmerKey FROM Swimmer CROSS JOIN Entry ON Entry.SwimmerKey = "
            "Swimmer.SwimmerKey INNER JOIN Results ON Results.Entrykey = Entry.Entrykey INNER "
            "JOIN Seeding ON Seeding.ResultKey = Results.ResultKey WHERE Swimmer.TeamKey = ? AND "
            "Seeding.Heat > 0 AND Seeding.Lane > 0 AND Results.raceType IN (?, ?, ?)"));
        swims.bindAll({ rs.clubKey, racetype::TimedFinal, racetype::Prelim, racetype::Final });
        while (swims.step()) {
            const int event = swims.intValue(0);
            const int raceType = swims.intValue(1);
            const int heat = swims.intValue(2);
            const int lane = swims.intValue(3);
            const int swimmer = swims.intValue(4);
            if (raceType != racetype::Final)
                (*seats)[seatKey(event, heat, lane, false)].append(swimmer);
            if (raceType != racetype::Prelim)
                (*seats)[seatKey(event, heat, lane, true)].append(swimmer);
        }
        swims.reset();
    }
    QSet<int> holders;
    for (const auto &[heatColumn, final] : { std::pair { 125, false }, std::pair { 129, true } }) {
        const int heat = rec.number(heatColumn, 2);
        const int lane = rec.number(heatColumn + 2, 2);
        if (heat > 0 && lane > 0) {
            for (int swimmer : seats->value(seatKey(eventKey, heat, lane, final)))
                holders.insert(swimmer);
        }
    }
    return holders;
}

QSet<int> SDIFile::laterSeatHolders(const QByteArray &d0Columns)
{
    ReadState &rs = *m_read;
    if (rs.lastKeyBefore <= 0)
        return {};
    const QList<SdiRecord> &records = *rs.records;
    if (!rs.seatedD0s) {
        QHash<QByteArray, qsizetype> &seated = rs.seatedD0s.emplace();
        for (qsizetype i = rs.clubIndex; i < records.size(); ++i) {
            const SdiRecord &rec = records.at(i);
            const QByteArrayView type = rec.field(1, 2);
            if (type == "Z0" || (type == "C1" && i > rs.clubIndex))
                break;
            if (type == "D0"
                && ((rec.number(125, 2) > 0 && rec.number(127, 2) > 0)
                    || (rec.number(129, 2) > 0 && rec.number(131, 2) > 0)))
                seated.insert(d0NameColumns(rec), i);
        }
    }
    const auto found = rs.seatedD0s->constFind(d0Columns);
    if (found == rs.seatedD0s->constEnd())
        return {};
    // Its event as the D0's own is found, none added or logged as missing.
    const SdiRecord &rec = records.at(*found);
    return swimHolders(rec, eventOfD0(rec));
}

int SDIFile::eventOfD0(const SdiRecord &rec)
{
    ReadState &rs = *m_read;
    const int number = rec.number(73, 4);
    int eventKey = 0;
    if (rs.ownFile && number > 0 && eventRow(number)) {
        eventKey = number;
    } else {
        QString sex = rec.text(67, 1);
        if (sex == QLatin1String("X"))
            sex = QStringLiteral("N");
        if (sex.isEmpty())
            sex = m_settings->getDefSex();
        const int distance = rec.number(68, 4);
        const int strokeKey = rec.field(72, 1) == "H" ? stroke().getDiving() : rec.number(72, 1);
        const int lowest = rec.field(77, 2) == "UN" ? 0 : rec.number(77, 2);
        const int highest = rec.field(79, 2) == "OV" ? AgeGroup::Senior_Max : rec.number(79, 2);
        eventKey = searchEvent(sex, distance, strokeKey, lowest, highest, number);
        if (eventKey == 0)
            eventKey = searchEvent(sex, distance, strokeKey, 0, AgeGroup::Senior_Max, number);
    }
    const EventRow *event = eventKey > 0 ? eventRow(eventKey) : nullptr;
    if (!event || stroke().isRelay(event->stroke))
        return 0;
    return eventKey;
}

int SDIFile::swimsHolder(const QByteArray &nameColumns, const Swimmers::FileSwimmer &file,
    const std::optional<QSet<int>> &legHolders)
{
    ReadState &rs = *m_read;
    if (!rs.resultsImport || rs.lastKeyBefore <= 0)
        return 0;
    const QList<SdiRecord> &records = *rs.records;
    if (!rs.d0sByName) {
        // The club's D0s by the columns that name her (name, birth date, age and sex), once per
        // club, each with the swimmer of the file it is: a swimmer's D3 comes after her first D0
        // (after each, where the club writes one after every D0), and her later D0s without one
        // are hers. Twins of one name and age are two swimmers of the file, their columns alike.
        const bool d3Each = d3AfterEveryD0();
        QHash<QByteArray, QList<ReadState::NamedD0>> &byName = rs.d0sByName.emplace();
        for (qsizetype i = rs.clubIndex; i < records.size(); ++i) {
            const SdiRecord &rec = records.at(i);
            const QByteArrayView type = rec.field(1, 2);
            if (type == "Z0" || (type == "C1" && i > rs.clubIndex))
                break;
            if (type != "D0")
                continue;
            QList<ReadState::NamedD0> &named = byName[d0NameColumns(rec)];
            ReadState::NamedD0 d0 { i, {}, {} };
            if (i + 1 < records.size() && records.at(i + 1).field(1, 2) == "D3") {
                const SdiRecord &d3 = records.at(i + 1);
                d0.swimmer = d3Each ? d3.field(3, 29).toByteArray() : QByteArray::number(i);
                d0.id = d3.text(3, 14).toUpper();
            } else if (!named.isEmpty()) {
                d0.swimmer = named.constLast().swimmer;
                d0.id = named.constLast().id;
            }
            named.append(d0);
        }
    }
    auto swum = rs.swumHeld.find(rs.clubKey);
    if (swum == rs.swumHeld.end()) {
        // The club's swims the meet held swum before the file, each with its time, or as
        // disqualified or of no time, by event, heat, lane and round (as swimHolders keys the
        // seats).
        swum = rs.swumHeld.insert(rs.clubKey, {});
        Statement &swims = db().prepare(QStringLiteral(
            "SELECT Entry.EventKey, Results.raceType, Seeding.Heat, Seeding.Lane, "
            "Entry.SwimmerKey, Results.Result, Results.DQ FROM Swimmer CROSS JOIN Entry ON "
            "Entry.SwimmerKey = Swimmer.SwimmerKey INNER JOIN Results ON Results.Entrykey = "
            "Entry.Entrykey INNER JOIN Seeding ON Seeding.ResultKey = Results.ResultKey WHERE "
            "Swimmer.TeamKey = ? AND Seeding.Heat > 0 AND Seeding.Lane > 0 AND Results.Result > "
            "0 AND Results.Scratch = 0 AND Results.raceType IN (?, ?, ?)"));
        swims.bindAll({ rs.clubKey, racetype::TimedFinal, racetype::Prelim, racetype::Final });
        while (swims.step()) {
            const int event = swims.intValue(0);
            const int raceType = swims.intValue(1);
            const float result = float(swims.doubleValue(5));
            const float outcome = swims.intValue(6) != 0 ? CellDisqualified
                : result >= NoTime                       ? CellNoTime
                                                         : result;
            const std::pair<int, float> held { swims.intValue(4), outcome };
            if (raceType != racetype::Final)
                (*swum)[seatKey(event, swims.intValue(2), swims.intValue(3), false)].append(held);
            if (raceType != racetype::Prelim)
                (*swum)[seatKey(event, swims.intValue(2), swims.intValue(3), true)].append(held);
        }
        swims.reset();
    }
    // Her D0s: of the columns' swimmers of the file, the one of this D0, else (a leg) the one
    // of the leg's ID; all of them where nothing tells them apart.
    const QList<ReadState::NamedD0> named = rs.d0sByName->value(nameColumns);
    std::optional<QByteArray> hers;
    for (const ReadState::NamedD0 &d0 : named) {
        if (legHolders ? !file.id.isEmpty() && d0.id == file.id.toUpper()
                       : d0.index == rs.index) {
            hers = d0.swimmer;
            break;
        }
    }
    // The clubmates who hold every swim the file gives her, the leg among them.
    std::optional<QSet<int>> holders = legHolders;
    if (holders && holders->isEmpty())
        return 0;
    const auto hold = [&](const QSet<int> &swimmers) {
        if (!holders)
            holders = swimmers;
        else
            *holders &= swimmers;
        return !holders->isEmpty();
    };
    // Whether a swim of her own tells her, not a relay leg's place alone.
    bool ownSwims = false;
    for (const ReadState::NamedD0 &d0 : named) {
        if (hers && d0.swimmer != *hers)
            continue;
        const SdiRecord &rec = records.at(d0.index);
        const float outcomes[] = { cellOutcome(rec.text(98, 8)), cellOutcome(rec.text(116, 8)) };
        const bool timed = Sdi::isSplit(outcomes[0]) || Sdi::isSplit(outcomes[1]);
        if (!timed && outcomes[0] == 0 && outcomes[1] == 0)
            continue; // no swim: an entry, a scratch
        const int eventKey = d0.index == rs.index ? rs.eventKey : eventOfD0(rec);
        QSet<int> ofRecord;
        bool seated = false;
        for (const auto &[heatColumn, final] :
            { std::pair { 125, false }, std::pair { 129, true } }) {
            const int heat = rec.number(heatColumn, 2);
            const int lane = rec.number(heatColumn + 2, 2);
            if (heat <= 0 || lane <= 0 || eventKey <= 0)
                continue;
            seated = true;
            for (const auto &[swimmer, held] : swum->value(seatKey(eventKey, heat, lane, final))) {
                for (const float given : outcomes) {
                    if (given != 0 && (given == held || qAbs(given - held) < 0.005f))
                        ofRecord.insert(swimmer);
                }
            }
        }
        // A timed swim the meet holds for nobody of the club, or that gives no seat, is not one
        // the meet holds. A disqualification or a swim of no time in a seat is hers where the
        // meet holds it so for a clubmate (nothing, where it holds none: the desk may have
        // disqualified her since), and then for the clubmates who hold her other swims.
        if (timed ? (!seated || !hold(ofRecord)) : (!ofRecord.isEmpty() && !hold(ofRecord)))
            return 0;
        ownSwims = ownSwims || timed || !ofRecord.isEmpty();
    }
    if (!holders || holders->size() != 1)
        return 0;
    const int key = *holders->cbegin();
    // Where a relay leg's place alone tells her (no swim of her own), her first name is weighed
    // too: a relay swims substitutes.
    return key <= rs.lastKeyBefore && m_swimmers->swumAlike(file, rs.clubKey, key, !ownSwims)
        ? key
        : 0;
}

SDIFile::HeldEntries SDIFile::entryHolders(int eventKey)
{
    ReadState &rs = *m_read;
    if (eventKey <= 0 || rs.lastKeyBefore <= 0)
        return {};
    auto held = rs.entriesHeld.find(rs.clubKey);
    if (held == rs.entriesHeld.end()) {
        // The club's entries, once per club (see swimHolders), each with whether a swim of it
        // is seeded in a heat and lane.
        held = rs.entriesHeld.insert(rs.clubKey, {});
        Statement &entries = db().prepare(QStringLiteral(
            "SELECT Entry.EventKey, Entry.SwimmerKey, EXISTS (SELECT 1 FROM Results INNER JOIN "
            "Seeding ON Seeding.ResultKey = Results.ResultKey WHERE Results.Entrykey = "
            "Entry.Entrykey AND Seeding.Heat > 0 AND Seeding.Lane > 0 AND Results.raceType IN "
            "(?, ?, ?)) FROM Swimmer CROSS JOIN Entry ON Entry.SwimmerKey = Swimmer.SwimmerKey "
            "WHERE Swimmer.TeamKey = ? AND Swimmer.SwimmerKey <= ?"));
        entries.bindAll({ racetype::TimedFinal, racetype::Prelim, racetype::Final, rs.clubKey,
            rs.lastKeyBefore });
        while (entries.step()) {
            HeldEntries &event = (*held)[entries.intValue(0)];
            event.entered.insert(entries.intValue(1));
            if (entries.intValue(2) != 0)
                event.seated.insert(entries.intValue(1));
        }
        entries.reset();
    }
    return held->value(eventKey);
}

QStringList SDIFile::legIdsOf(const QByteArray &d0Columns)
{
    ReadState &rs = *m_read;
    if (!rs.legIds) {
        QHash<QByteArray, QStringList> &ids = rs.legIds.emplace();
        const QList<SdiRecord> &records = *rs.records;
        for (qsizetype i = rs.clubIndex; i < records.size(); ++i) {
            const SdiRecord &rec = records.at(i);
            const QByteArrayView type = rec.field(1, 2);
            if (type == "Z0" || (type == "C1" && i > rs.clubIndex))
                break;
            if (type != "F0")
                continue;
            const QString id = Characters::left(rec.stored(93, 14).trimmed(), IdSize);
            if (id.isEmpty())
                continue;
            QStringList &held
                = ids[rec.field(23, 28).toByteArray() + rec.field(66, 11).toByteArray()];
            if (!held.contains(id, Qt::CaseInsensitive))
                held.append(id);
        }
    }
    return rs.legIds->value(d0Columns);
}

QList<int> SDIFile::namedByIds(const QByteArray &d0Columns, const Swimmers::FileSwimmer &file)
{
    ReadState &rs = *m_read;
    if (const auto named = rs.namedById.constFind(d0Columns); named != rs.namedById.constEnd())
        return *named;
    QList<int> found;
    for (const QString &id : legIdsOf(d0Columns)) {
        Swimmers::FileSwimmer withId = file;
        withId.id = id;
        withId.idUnknown = false;
        withId.idShared = idShared(id);
        const int key = m_swimmers->findClubSwimmer(withId, rs.clubKey);
        QString first, legal, heldId;
        if (key > 0 && !found.contains(key) && m_swimmers->storedNames(key, &first, &legal, &heldId)
            && Swimmers::fitsFileId(heldId, id))
            found.append(key);
    }
    return found;
}

Swimmers::FileKind SDIFile::fileKind() const
{
    const ReadState &rs = *m_read;
    if (!rs.resultsImport)
        return Swimmers::FileKind::ClubEntries;
    return rs.asEntries ? Swimmers::FileKind::ResultsAsEntries : Swimmers::FileKind::Results;
}

bool SDIFile::takenElsewhere(int swimmerKey, const QByteArray &names)
{
    ReadState &rs = *m_read;
    const auto other = [&](const QSet<QByteArray> &by) {
        return std::any_of(by.cbegin(), by.cend(), [&](const QByteArray &taker) {
            return taker.left(2) == names.left(2) && taker != names;
        });
    };
    if (other(rs.recordTook.value(swimmerKey)))
        return true;
    if (!rs.namedByRecords) {
        // The held swimmers the club's D0s (with the ID of the D3 after each) and F0s name by
        // their names or ID, once per club.
        QHash<int, QSet<QByteArray>> &named = rs.namedByRecords.emplace();
        const QList<SdiRecord> &records = *rs.records;
        QSet<QByteArray> asked;
        for (qsizetype i = rs.clubIndex; i < records.size(); ++i) {
            const SdiRecord &rec = records.at(i);
            const QByteArrayView type = rec.field(1, 2);
            if (type == "Z0" || (type == "C1" && i > rs.clubIndex))
                break;
            Swimmers::FileSwimmer file;
            // A D0 is weighed with the swimmers the meet holds its swim or entry for, as its own
            // look-up weighs it.
            QSet<int> holding;
            if (type == "D0") {
                file = fileD0(rec);
                const bool withD3 = i + 1 < records.size() && records.at(i + 1).field(1, 2) == "D3";
                if (withD3)
                    file.preferredName
                        = Characters::left(records.at(i + 1).name(17, 15), FirstNameSize);
                const int eventKey = eventOfD0(rec);
                holding = m_swimmers->namedAmong(file, rs.clubKey, swimHolders(rec, eventKey));
                if (holding.isEmpty())
                    holding = entryHolders(eventKey).entered;
                if (withD3) {
                    file.id = Characters::left(records.at(i + 1).text(3, 14), IdSize);
                    file.idUnknown = false;
                }
            } else if (type == "F0") {
                file = fileLeg(rec, rs.resultsImport);
            } else {
                continue;
            }
            const QByteArray fileNames = recordNames(type, file);
            if (asked.contains(rec.field(12, 45).toByteArray() + file.id.toUtf8()))
                continue;
            asked.insert(rec.field(12, 45).toByteArray() + file.id.toUtf8());
            file.idShared = idShared(file.id);
            const int key = m_swimmers->findClubSwimmer(file, rs.clubKey, {}, holding);
            if (key > 0 && key <= rs.lastKeyBefore)
                named[key].insert(fileNames);
        }
    }
    return other(rs.namedByRecords->value(swimmerKey));
}

void SDIFile::keepStoredNames(const QString &preferredName)
{
    ReadState &rs = *m_read;
    QString first, legal, id;
    m_swimmers->storedNames(rs.swimmerKey, &first, &legal, &id);
    keepNames(first, legal, id, preferredName);
}

void SDIFile::keepNames(
    const QString &storedFirst, const QString &storedLegal, const QString &storedId,
    const QString &preferredName)
{
    ReadState &rs = *m_read;
    QString first = storedFirst;
    QString legal = storedLegal;
    rs.storedId = storedId;
    rs.storedLegal = legal;
    rs.storedLegalEmpty = legal.isEmpty();
    if (legal.isEmpty())
        legal = first;
    rs.storedFirst = first;
    // A cut first name is the whole one the preferred name gives, unless the swimmer holds a
    // whole one it begins (Katherine, cut to Kat, who goes by Kate).
    const QString cut = rs.cutFrom.trimmed();
    const bool wholeHeld = legal.size() > cut.size() && Swimmers::fitsFileName(legal, cut, true);
    if (rs.firstCut && !wholeHeld && preferredName.size() > cut.size()
        && Swimmers::fitsFileName(preferredName, cut, true))
        rs.legalName = preferredName;
    // A stored name the file's begins (cut, an initial, a letter the code page lacks, none)
    // stays.
    if (Swimmers::fitsFileName(legal, rs.legalName, true))
        rs.legalName = legal;
    if (Swimmers::fitsFileName(first, rs.firstName, true))
        rs.firstName = first;
}

void SDIFile::noteNamesKept(
    const Sdi::SwimmerName &parts, const QString &preferredName, const QDate &birthday)
{
    ReadState &rs = *m_read;
    const int key = rs.swimmerKey;
    if (key <= 0 || key > rs.lastKeyBefore || rs.namesCompared.contains(key))
        return;
    rs.namesCompared.insert(key);
    Statement &held = db().prepare(
        QStringLiteral("SELECT Frname, Lname, LegalName, Initial, Birthday FROM Swimmer WHERE "
                       "SwimmerKey = ?"));
    held.bindAll({ key });
    if (!held.step()) {
        held.reset();
        return;
    }
    const QString first = held.textValue(0).trimmed();
    const QString last = held.textValue(1).trimmed();
    const QString legal = held.textValue(2).trimmed();
    const QString initial = held.textValue(3).trimmed();
    const QDate born = QDate::fromString(held.textValue(4).left(10), Qt::ISODate);
    held.reset();

    QStringList given; // what the file gives
    QStringList kept; // what the meet kept of it
    const auto quoted = [](const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); };
    const QString fileLast = parts.last.trimmed();
    if (!fileLast.isEmpty() && !last.isEmpty()
        && !Swimmers::fitsFileName(last, fileLast, parts.lastCut)) {
        given << QStringLiteral("last name ") + quoted(fileLast);
        kept << quoted(last);
    }
    // The D0's first name is her legal one, or her first where she has none; cut, it is what
    // the columns hold of either.
    const QString fileFirst = parts.first.trimmed();
    const auto fitsFirst = [&](const QString &name) {
        return !name.isEmpty()
            && (Swimmers::fitsFileName(name, fileFirst, parts.firstCut)
                || (parts.firstCut
                    && Swimmers::fitsFileName(name, parts.cutFrom.trimmed(), true)));
    };
    if (!fileFirst.isEmpty() && !first.isEmpty() && !fitsFirst(first) && !fitsFirst(legal)) {
        given << QStringLiteral("first name ") + quoted(fileFirst);
        kept << quoted(legal.isEmpty() ? first : legal);
    }
    const QString preferred = preferredName.trimmed();
    const auto fitsPreferred = [&](const QString &name) {
        return !name.isEmpty()
            && Swimmers::fitsFileName(
                Characters::left(name, PreferredColumns).trimmed(), preferred, false);
    };
    if (!preferred.isEmpty() && !first.isEmpty() && !fitsPreferred(first) && !fitsPreferred(legal)) {
        given << QStringLiteral("preferred name ") + quoted(preferred);
        kept << quoted(first);
    }
    const QString fileInitial = parts.initial.trimmed();
    if (!fileInitial.isEmpty() && !initial.isEmpty()
        && fileInitial.compare(initial, Qt::CaseInsensitive) != 0) {
        given << QStringLiteral("middle initial ") + fileInitial;
        kept << initial;
    }
    if (birthday.isValid() && born.isValid() && born >= FirstBirthday && birthday != born) {
        given << QStringLiteral("birth date ") + Dates::shortDate(birthday);
        kept << Dates::shortDate(born);
    }
    if (given.isEmpty())
        return;
    const QString name = (legal.isEmpty() ? first : legal) + QLatin1Char(' ')
        + (initial.isEmpty() ? QString() : initial + QLatin1Char(' ')) + last;
    rs.result.namesKept << QStringLiteral("%1 (%2): the file gives %3; the meet kept %4.")
                               .arg(name, rs.clubCode.trimmed(),
                                   given.join(QStringLiteral(", ")),
                                   kept.join(QStringLiteral(", ")));
}

void SDIFile::readD0Entry()
{
    readD0Swimmer(false);
    ReadState &rs = *m_read;
    const SdiRecord &rec = *rs.rec;
    if (rs.eventKey < 1) {
        // A swimmer listed for relays only names no event.
        if (!rec.text(68, 4).isEmpty() || !rec.text(89, 8).isEmpty())
            ++rs.result.entriesWithoutEvent;
        if (Sdi::leadingValue(rec.stored(89, 8)) > 0) {
            AgeGroup group;
            group.setMinage(rs.lowest);
            group.setMaxage(rs.highest);
            const QString strokeName
                = rec.field(72, 1) == "H" ? QString() : stroke().getStrokeName(rec.number(72, 1));
            QString message = QStringLiteral("No such event: ") + rec.stored(12, 28)
                + QLatin1Char(' ') + group.AgeString() + rec.stored(68, 4) + QLatin1Char(' ')
                + strokeName;
            // The meet may hold the event under another number: the file's number says why
            // none was found.
            const int number = rec.number(73, 4);
            if (number > 0)
                message += QStringLiteral(" (event %1 in the file)").arg(number);
            rs.result.messages << message;
        }
        return;
    }
    // A blank name as the file's first swimmer names nobody: no entry without a swimmer.
    if (rs.swimmerKey <= 0)
        return;
    bool existed = false;
    enterSwim(rs.swimmerKey, rs.eventKey, rs.courseKey, rs.seedTime, &existed);
}

int SDIFile::enterSwim(int swimmerKey, int eventKey, int courseKey, float seedTime, bool *existed)
{
    ReadState &rs = *m_read;
    const qint64 pair = (qint64(swimmerKey) << 32) | quint32(eventKey);
    int entryKey = 0;
    int resultKey = 0;
    // A swimmer this import added holds only the entries this import made, which are known:
    // the table is asked only about swimmers that were in the meet before.
    if (const auto known = rs.entered.constFind(pair); known != rs.entered.constEnd()) {
        entryKey = known->first;
        resultKey = known->second;
    } else if (swimmerKey <= rs.lastKeyBefore) {
        Statement &find = db().prepare(QStringLiteral(
            "SELECT Entry.Entrykey, Results.ResultKey FROM Entry INNER JOIN Results ON "
            "Entry.Entrykey = Results.Entrykey WHERE Entry.SwimmerKey = ? AND Entry.EventKey = ? "
            "AND (Results.raceType = ? OR Results.raceType = ?) "
            "ORDER BY Entry.Entrykey, Results.ResultKey LIMIT 1"));
        find.bindAll({ swimmerKey, eventKey, racetype::TimedFinal, racetype::Prelim });
        if (find.step()) {
            entryKey = find.intValue(0);
            resultKey = find.intValue(1);
        }
        find.reset();
    }
    *existed = entryKey > 0;
    if (!*existed) {
        resultKey = entries().AddSwimmer(swimmerKey, eventKey, courseKey, seedTime, 0, 0);
        rs.entered.insert(pair, { entries().lastEntryKey(), resultKey });
        ++rs.result.entriesMade;
        return resultKey;
    }
    ++rs.result.entriesUpdated;
    // A file read again, or an entry sent twice, changes the seed of the entry already held.
    db().prepare(QStringLiteral("UPDATE Entry SET SeedTime = ?, SeedCourse = ? WHERE Entrykey = ?"))
        .run({ seedTime, courseKey, entryKey });
    db().prepare(
            QStringLiteral("UPDATE Results SET CourseKey = ? WHERE ResultKey = ? AND Result = ?"))
        .run({ courseKey, resultKey, NoTime });
    return resultKey;
}

void SDIFile::readE0Entry()
{
    ReadState &rs = *m_read;
    const SdiRecord &rec = *rs.rec;
    rs.relayFlag = true;
    QString base = rs.c2ShortName.isEmpty() ? rs.c1ShortName : rs.c2ShortName;
    if (base.trimmed().isEmpty())
        base = rs.clubCode;
    const QString letter = rec.storedName(12, 1);
    const QString teamName = base + QLatin1Char(' ') + letter;
    // The swimmer of the last D0 stays the one a D3 rewrites: a relay team is never renamed
    // by one.
    rs.previousName = teamName;

    const int number = rec.number(27, 4);
    if (rs.ownFile && number > 0 && eventRow(number))
        rs.eventKey = number;
    else
        rs.eventKey = findRelayEvnum(false, number);
    rs.relayTeamKey = relayTeamOf(
        Characters::left(base, FirstNameSize), letter, relaySex(rec), std::max(rs.eventKey, 0));
    rs.seedTime = Sdi::readTime(rec.text(46, 8));
    rs.courseKey = Sdi::readCourse(rec.stored(54, 1));
    rs.relayEntered = rs.eventKey >= 1;
    rs.relayExisted = false;
    rs.legsCleared = false;
    rs.relayEventKey = rs.eventKey;
    rs.relaySwum = false;
    if (rs.relayEntered) {
        rs.relayResultKey
            = enterSwim(rs.relayTeamKey, rs.eventKey, rs.courseKey, rs.seedTime, &rs.relayExisted);
        // A relay already swum keeps the legs it swam with: an entry file tells what a club
        // meant to swim, not who swam.
        rs.relaySwum = rs.relayExisted && entrySwum(rs.relayResultKey);
    } else {
        ++rs.result.entriesWithoutEvent;
    }
    rs.leg = 1;
    rs.legsNamed.clear();
}

bool SDIFile::entrySwum(int resultKey)
{
    return db()
        .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Results WHERE Entrykey = (SELECT "
                               "Entrykey FROM Results WHERE ResultKey = ?) AND ((Result > 0 AND "
                               "Result <> 10000 AND Scratch = 0) OR DQ <> 0 OR Place <> 0))"),
            { resultKey })
        .toBool();
}

QString SDIFile::relaySex(const SdiRecord &rec)
{
    // Other programs may write a mixed relay as the D0's "X"; it is stored as "N".
    const QString sex = rec.stored(21, 1);
    return sex == QLatin1String("X") ? QStringLiteral("N") : sex;
}

int SDIFile::relayTeamOf(
    const QString &name, const QString &letter, const QString &sex, int eventKey)
{
    ReadState &rs = *m_read;
    const SdiRecord &rec = *rs.rec;
    // The E0 gives its event's sex, not the team's: the meet that wrote the file may hold the
    // relay under a team of another sex (the desk's girls' and boys' teams in a mixed relay).
    // Of two such teams entered, the one that holds the swim the file gives.
    noteLegsHeld();
    QSet<int> &taken = rs.relaysTaken[eventKey];
    std::optional<QSet<int>> legs;
    // Of the teams entered, the one whose entry holds what the E0 gives: the legs its F0s
    // name, its swim's time, its seed; a relay listed without legs is the team that holds none.
    // Where nothing tells them apart, one no E0 of the file took, then the lower key.
    const auto fit = [&](int team) {
        if (!legs)
            legs = relayLegsNamed();
        const QSet<int> held = rs.legsHeld.value((qint64(team) << 32) | quint32(eventKey));
        int named = 0;
        for (int leg : std::as_const(*legs))
            named += held.contains(leg) ? 1 : 0;
        qsizetype after = rs.index + 1;
        while (after < rs.records->size() && rs.records->at(after).type() == "G0")
            ++after;
        const bool listedBare = after >= rs.records->size() || rs.records->at(after).type() != "F0";
        return 16 * named + (holdsRelayTime(team, eventKey) ? 8 : 0)
            + (holdsRelaySeed(team, eventKey) ? 4 : 0) + (listedBare && held.isEmpty() ? 2 : 0)
            + (taken.contains(team) ? 0 : 1);
    };
    // A club's girls' and boys' team of one letter may both swim a mixed relay: where its E0s
    // give two swims of the relay, each is a team of its own, of the sex its legs give where they
    // all give one (else the event's). A relay a file lists twice, in the same heat and lane
    // with the same times, is one: the team an earlier E0 of the club and letter took for that
    // swim, whichever teams of the letter the meet holds.
    const RelaySwim swim { QByteArray::number(rs.clubKey) + '|' + letter.toUtf8() + '|'
            + relaySwimColumns(rec),
        legsSexAfter(*rs.records, rs.index) };
    const bool twoTeams = sex == QLatin1String("N") && relayOfTwoTeams(rec);
    const QString teamSex = twoTeams && !swim.legsSex.isEmpty() ? swim.legsSex : sex;
    const auto teamEvent
        = [eventKey](int team) { return (qint64(team) << 32) | quint32(eventKey); };
    // A listing that names a swim (a seat or a time) already read is the team that took it. An
    // entry file's listings name none: one listed again as an earlier one (the same seed and
    // legs' sex) may be that team where the meet held its entry before, as it may be another
    // team of the letter entered alike; the entries weigh them (fit, a team not taken first
    // where nothing else tells them apart). Else two listings alike are two teams entered.
    // A listing without a swim that repeats one this file read before, by team, seed and legs,
    // is that listing's team: one relay listed twice, whether or not the meet held it before.
    const bool named = namesRelaySwim(rec);
    QByteArray listing;
    if (eventKey > 0 && !named)
        listing = relayListing(*rs.records, rs.index);
    if (!listing.isEmpty()) {
        listing.prepend(QByteArray::number(rs.clubKey) + '|');
        if (const int team = rs.relayListings.value(listing); team > 0)
            return team;
    }
    int again = 0;
    if (eventKey > 0) {
        for (int team : std::as_const(taken)) {
            if ((again == 0 || team < again)
                && !otherSwim(rs.relayTakenFor.value(teamEvent(team)), swim)
                && (named || rs.relaysHeldBefore.contains(teamEvent(team))))
                again = team;
        }
        if (again > 0 && named)
            return again;
    }
    QSet<int> others = taken;
    others.remove(again);
    int key = m_swimmers->findEventRelayTeam(letter, sex, eventKey, rs.clubKey, others, fit);
    if (twoTeams && key > 0 && eventKey > 0 && key != again && taken.contains(key)) {
        // The team an earlier E0 took for the relay's other swim or listing is not this one's,
        // though the meet held only that one.
        const int other = m_swimmers->findRelayTeam(letter, teamSex, rs.clubKey);
        if (other > 0 && !taken.contains(other)) {
            key = other;
        } else {
            const int age = rec.field(33, 2) == "OV" ? 0 : rec.number(33, 2);
            QString addedSex = teamSex;
            key = m_swimmers->insertSwimmer(name, {}, letter, {}, age, Dates::zeroDate(), addedSex,
                {}, rs.clubKey, { .attached = true, .relayTeam = true });
        }
    }
    if (key == 0) {
        const int age = rec.field(33, 2) == "OV" ? 0 : rec.number(33, 2);
        QString addedSex = teamSex;
        key = m_swimmers->addRelayTeam(name, letter, age, addedSex, rs.clubKey);
    }
    if (!listing.isEmpty())
        rs.relayListings.insert(listing, key);
    if (eventKey > 0 && !taken.contains(key)) {
        Statement &entered = db().prepare(
            QStringLiteral("SELECT 1 FROM Entry WHERE SwimmerKey = ? AND +EventKey = ? LIMIT 1"));
        entered.bindAll({ key, eventKey });
        if (entered.step())
            rs.relaysHeldBefore.insert(teamEvent(key));
        entered.reset();
        taken.insert(key);
        rs.relayTakenFor.insert(teamEvent(key), swim);
    }
    return key;
}

QByteArray SDIFile::relaySwimColumns(const SdiRecord &rec)
{
    // Seed time (46-53), prelim time (55-62), finals time (73-80), prelim and finals heat and
    // lane (82-89), as written.
    QByteArray columns;
    for (const auto &[first, width] :
        { std::pair { 46, 8 }, std::pair { 55, 8 }, std::pair { 73, 8 }, std::pair { 82, 8 } })
        columns += rec.field(first, width).trimmed().toByteArray() + '|';
    return columns;
}

bool SDIFile::namesRelaySwim(const SdiRecord &rec)
{
    bool seatOrTime = !rec.text(55, 8).isEmpty() || !rec.text(73, 8).isEmpty();
    for (int column = 82; column <= 88; column += 2)
        seatOrTime = seatOrTime || rec.number(column, 2) > 0;
    return seatOrTime;
}

bool SDIFile::otherSwim(const RelaySwim &one, const RelaySwim &other)
{
    return one.columns != other.columns
        || (!one.legsSex.isEmpty() && !other.legsSex.isEmpty() && one.legsSex != other.legsSex);
}

bool SDIFile::relayOfTwoTeams(const SdiRecord &e0)
{
    ReadState &rs = *m_read;
    if (!rs.relaysOfTwoTeams) {
        // The club's E0s by letter and event columns, with the swims they give.
        QHash<QByteArray, QList<RelaySwim>> swims;
        QSet<QByteArray> &two = rs.relaysOfTwoTeams.emplace();
        const QList<SdiRecord> &records = *rs.records;
        // A listing without a swim that repeats an earlier one with its legs (relayListing) is
        // that one again.
        QSet<QByteArray> listings;
        for (qsizetype i = rs.clubIndex; i < records.size(); ++i) {
            const SdiRecord &rec = records.at(i);
            const QByteArray type = rec.type();
            if (type == "Z0" || (type == "C1" && i > rs.clubIndex))
                break;
            if (type != "E0")
                continue;
            if (const QByteArray listing
                = namesRelaySwim(rec) ? QByteArray() : relayListing(records, i);
                !listing.isEmpty()) {
                if (listings.contains(listing))
                    continue;
                listings.insert(listing);
            }
            QList<RelaySwim> &listed = swims[relayOfE0(rec)];
            listed.append({ relaySwimColumns(rec), legsSexAfter(records, i) });
            // A relay listed twice where a listing names no swim is entered twice.
            if (listed.size() > 1 && !namesRelaySwim(rec))
                two.insert(relayOfE0(rec));
        }
        for (auto it = swims.constBegin(); it != swims.constEnd(); ++it) {
            for (const RelaySwim &swim : it.value()) {
                if (otherSwim(it.value().first(), swim)) {
                    two.insert(it.key());
                    break;
                }
            }
        }
    }
    return rs.relaysOfTwoTeams->contains(relayOfE0(e0));
}

QSet<int> SDIFile::relayLegsNamed()
{
    ReadState &rs = *m_read;
    const QList<SdiRecord> &records = *rs.records;
    QSet<int> legs;
    for (qsizetype i = rs.index + 1; i < records.size(); ++i) {
        const QByteArray type = records.at(i).type();
        if (type == "G0")
            continue;
        if (type != "F0")
            break;
        Swimmers::FileSwimmer leg = fileLeg(records.at(i), rs.resultsImport);
        leg.idShared = idShared(leg.id);
        if (const int key = m_swimmers->findClubSwimmer(leg, rs.clubKey))
            legs.insert(key);
    }
    return legs;
}

bool SDIFile::holdsRelaySeed(int team, int eventKey)
{
    const float seed = Sdi::readTime(m_read->rec->text(46, 8));
    Statement &held = db().prepare(QStringLiteral(
        "SELECT SeedTime FROM Entry WHERE SwimmerKey = ? AND +EventKey = ? ORDER BY Entrykey "
        "LIMIT 1"));
    held.bindAll({ team, eventKey });
    const bool same = held.step() && qAbs(float(held.doubleValue(0)) - seed) < 0.005f;
    held.reset();
    return same;
}

bool SDIFile::holdsRelayTime(int team, int eventKey)
{
    const SdiRecord &rec = *m_read->rec;
    const QString first = rec.text(55, 8);
    const float time = Sdi::readTime(first.isEmpty() ? rec.text(73, 8) : first);
    if (!Sdi::isSplit(time))
        return false;
    Statement &held = db().prepare(QStringLiteral(
        "SELECT Results.Result FROM Entry INNER JOIN Results ON Results.Entrykey = "
        "Entry.Entrykey WHERE Entry.SwimmerKey = ? AND +Entry.EventKey = ? AND Results.raceType "
        "IN (?, ?) ORDER BY Entry.Entrykey, Results.ResultKey LIMIT 1"));
    held.bindAll({ team, eventKey, racetype::TimedFinal, racetype::Prelim });
    const bool same = held.step() && qAbs(float(held.doubleValue(0)) - time) < 0.005f;
    held.reset();
    return same;
}

void SDIFile::readF0Record()
{
    ReadState &rs = *m_read;
    if (!rs.relayFlag || !rs.relayEntered || rs.relaySwum)
        return;
    // The legs of a relay entry read again replace the ones it holds.
    if (rs.relayExisted && !rs.legsCleared) {
        db().prepare(QStringLiteral("DELETE FROM RelayNames WHERE ResultKey = ?"))
            .run({ rs.relayResultKey });
        rs.legsCleared = true;
    }
    // A leg the meet lacks has the sex her F0 gives, else her relay event's.
    const EventRow *event = eventRow(rs.relayEventKey);
    const QString legSex = rs.rec->text(76, 1);
    const int key = legSwimmer(false, !legSex.isEmpty() ? legSex : event ? event->sex : QString());
    m_relayNames->addRelayKid(rs.relayResultKey, key, rs.leg);
    ++rs.leg;
}

int SDIFile::legSwimmer(bool results, QString sex)
{
    ReadState &rs = *m_read;
    const SdiRecord &rec = *rs.rec;
    const Sdi::SwimmerName name = Sdi::readSwimmerName(rec, 23);
    Swimmers::FileSwimmer leg = fileLeg(rec, results);
    leg.idShared = idShared(leg.id);
    // A leg is a swimmer of the relay's club, though a swimmer of another club holds her ID;
    // in the meet that wrote the file, the one who holds the leg where the file's names fit
    // namesakes alike. Of namesakes the F0s cannot tell apart (no ID), one the relay's earlier
    // F0 named swims no second leg of it; a file that names one swimmer in two of its F0s
    // still names her.
    const QSet<int> held
        = rs.legsHeld.value((qint64(rs.relayTeamKey) << 32) | quint32(rs.relayEventKey));
    int key = m_swimmers->findClubSwimmer(leg, rs.clubKey, rs.legsNamed, held);
    if (key <= 0 && !rs.legsNamed.isEmpty())
        key = m_swimmers->findClubSwimmer(leg, rs.clubKey, {}, held);
    // Names come before a seat, in a leg as in a D0: a swimmer whose names fit is not the leg's
    // only where the meet holds that place of the relay's swim for another swimmer of the club
    // whose names fit as well (a namesake, one renamed at the desk) and holds her no leg of the
    // team's swims of the relay, or holds her another leg of it that another F0 of the relay
    // names her in.
    const QByteArray ownNames = recordNames("F0", leg);
    if (results && key > 0 && !legSeatsOfF0().contains(key)
        && (!held.contains(key) || otherLegsNamed().contains(key))) {
        if (const int seat = legSeatHolder(true); seat > 0 && !takenElsewhere(seat, ownNames))
            key = seat;
    }
    // Her name, birth date, age and sex columns, as her D0s give them.
    const QByteArray nameKey = rec.field(23, 28).toByteArray() + rec.field(66, 11).toByteArray();
    // A leg whose columns are those of the club's D0s that took one swimmer is that swimmer's
    // where the meet holds the leg's place for her: the file names her alike in both, and her
    // D0s were weighed with her swims (a birth date corrected on another computer of the meet
    // sets her apart from a namesake of no birth date by names alone).
    if (results && key > 0 && !legSeatsOfF0().contains(key)) {
        const QSet<int> tookD0s = rs.d0ColumnsTook.value(nameKey);
        if (const int byD0s = tookD0s.size() == 1 ? *tookD0s.cbegin() : 0; byD0s > 0
            && legSeatsOfF0().contains(byD0s) && !rs.legsNamed.contains(byD0s)
            && !takenElsewhere(byD0s, ownNames))
            key = byD0s;
    }
    // Where no names fit (a swimmer renamed before her former names were kept), the one who
    // held the leg, where something of hers agrees and nothing contradicts.
    if (key <= 0 && results) {
        if (const int seat = legSeatHolder(false); seat > 0 && !takenElsewhere(seat, ownNames))
            key = seat;
    }
    // A swimmer the desk renamed, named by her old name where no place tells her: the one of
    // her birth date and sex of whom a name agrees.
    if (key <= 0)
        key = m_swimmers->bornAlike(leg, rs.clubKey, rs.lastKeyBefore, [&](int swimmer) {
            return rs.legsNamed.contains(swimmer) || takenElsewhere(swimmer, ownNames);
        });
    // Where her leg and every swim the file gives her are the meet's of one clubmate of her
    // last name, sex and age, she is that clubmate (a correction made on another computer).
    if (key <= 0 && results && Swimmers::seatsTell(fileKind())) {
        if (const int bySwims = swimsHolder(nameKey, leg, legSeatsOfF0());
            bySwims > 0 && !rs.legsNamed.contains(bySwims) && !takenElsewhere(bySwims, ownNames))
            key = bySwims;
    }
    if (key > 0) {
        rs.legsNamed.insert(key);
        rs.recordTook[key].insert(ownNames);
        return key;
    }
    // A leg the meet lacks: its age and birth date as the F0 gives them, else as a dated ID
    // gives them.
    QDate birthday = leg.birthday;
    if (!birthday.isValid()) {
        USSID ussid;
        if (USSID::isDated(leg.id, leg.firstName, leg.firstName))
            ussid.init(leg.id, m_meet->getDate());
        birthday = ussid.getBirthday();
    }
    int age = rec.number(74, 2);
    if (age == 0 && birthday >= FirstBirthday)
        age = qMax(0, EntryDesk::ageOn(birthday, m_meet->getDate()));
    key = m_swimmers->insertSwimmer(leg.firstName, name.initial, leg.lastName, leg.firstName, age,
        birthday, sex, leg.id, rs.clubKey, { .attached = true, .relayTeam = false });
    rs.legsNamed.insert(key);
    return key;
}

QSet<int> SDIFile::legSeatsOfF0()
{
    ReadState &rs = *m_read;
    QSet<int> seated;
    // A place in a relay's swim is a seat: only this meet's own results tell it.
    if (!Swimmers::seatsTell(fileKind()))
        return seated;
    const auto heldAt = [&](int resultKey, int order) {
        if (resultKey <= 0 || order <= 0)
            return;
        if (const int held = rs.legSeatsHeld.value((qint64(resultKey) << 32) | quint32(order));
            held > 0)
            seated.insert(held);
    };
    if (rs.eventHasFinals) {
        heldAt(rs.firstResultKey, legOrderOf(77));
        heldAt(rs.finalsResultKey, legOrderOf(79));
    } else {
        heldAt(rs.firstResultKey, legOrderOf(79) > 0 ? legOrderOf(79) : rs.leg);
    }
    return seated;
}

QSet<int> SDIFile::otherLegsNamed()
{
    ReadState &rs = *m_read;
    const QList<SdiRecord> &records = *rs.records;
    qsizetype first = rs.index;
    while (first > 0 && records.at(first - 1).type() != "E0")
        --first;
    QSet<int> named;
    for (qsizetype i = first; i < records.size(); ++i) {
        const QByteArray type = records.at(i).type();
        if (type == "G0" || i == rs.index)
            continue;
        if (type != "F0")
            break;
        Swimmers::FileSwimmer other = fileLeg(records.at(i), true);
        other.idShared = idShared(other.id);
        if (const int key = m_swimmers->findClubSwimmer(other, rs.clubKey); key > 0)
            named.insert(key);
    }
    return named;
}

int SDIFile::legSeatHolder(bool namesFound)
{
    ReadState &rs = *m_read;
    const SdiRecord &rec = *rs.rec;
    Swimmers::FileSwimmer leg = fileLeg(rec, true);
    leg.idShared = idShared(leg.id);
    // Where no names fit (the desk renamed her since the file was written), the swimmer who held
    // the leg of the F0's order in the relay swim the meet held before the file, unless the
    // record's sex, birth date or ID is not hers, or another F0 of the relay names her.
    QSet<int> seated = legSeatsOfF0();
    if (seated.isEmpty())
        return 0;
    seated -= otherLegsNamed();
    return m_swimmers->seatHolder(leg, rs.clubKey, seated, namesFound);
}

namespace {

// A field's bytes without the blanks around them, ASCII letters folded: IDs and names compared
// as a file gives them, one swimmer's records alike.
QByteArray foldedField(const SdiRecord &rec, int first, int width)
{
    return rec.field(first, width).trimmed().toByteArray().toLower();
}

} // namespace

bool SDIFile::idShared(const QString &id)
{
    ReadState &rs = *m_read;
    if (id.trimmed().isEmpty())
        return false;
    if (!rs.sharedIds) {
        QSet<QByteArray> &shared = rs.sharedIds.emplace();
        QHash<QByteArray, QByteArray> d0Names;
        QHash<QByteArray, QByteArray> f0Names;
        const QList<SdiRecord> &records = *rs.records;
        for (qsizetype i = rs.clubIndex; i < records.size(); ++i) {
            const SdiRecord &rec = records.at(i);
            const QByteArrayView type = rec.field(1, 2);
            if (type == "Z0" || (type == "C1" && i > rs.clubIndex))
                break;
            QByteArray held, name;
            QHash<QByteArray, QByteArray> *names = nullptr;
            if (type == "D0" && i + 1 < records.size() && records.at(i + 1).field(1, 2) == "D3") {
                held = foldedField(records.at(i + 1), 3, 14);
                name = foldedField(rec, 12, 28);
                names = &d0Names;
            } else if (type == "F0") {
                held = foldedField(rec, 93, 14);
                name = foldedField(rec, 23, 28);
                names = &f0Names;
            }
            if (!names || held.isEmpty())
                continue;
            if (const auto first = names->constFind(held); first == names->constEnd())
                names->insert(held, name);
            else if (*first != name)
                shared.insert(held);
        }
    }
    return rs.sharedIds->contains(CodePage::toWindows1252(id.trimmed()).toLower());
}

void SDIFile::noteLegsHeld()
{
    ReadState &rs = *m_read;
    // Only a meet that held swimmers before the file holds legs the file may name again; the
    // legs of the club's relay teams are read once per club (see swimHolders).
    if (rs.lastKeyBefore <= 0 || rs.legsHeldOf.contains(rs.clubKey))
        return;
    rs.legsHeldOf.insert(rs.clubKey);
    if (!db().tableExists(QStringLiteral("RelayNames")))
        return;
    Statement &legs = db().prepare(QStringLiteral(
        "SELECT Entry.SwimmerKey, Entry.EventKey, RelayNames.swimmerKey, RelayNames.ResultKey, "
        "RelayNames.\"Order\" FROM Swimmer CROSS JOIN Entry ON Entry.SwimmerKey = "
        "Swimmer.SwimmerKey INNER JOIN Results ON Results.Entrykey = Entry.Entrykey INNER JOIN "
        "RelayNames ON RelayNames.ResultKey = Results.ResultKey WHERE Swimmer.TeamKey = ?"));
    legs.bindAll({ rs.clubKey });
    while (legs.step()) {
        rs.legsHeld[(qint64(legs.intValue(0)) << 32) | quint32(legs.intValue(1))].insert(
            legs.intValue(2));
        rs.legSeatsHeld.insert(
            (qint64(legs.intValue(3)) << 32) | quint32(legs.intValue(4)), legs.intValue(2));
        rs.legSwimmersHeld.insert(legs.intValue(2));
    }
    legs.reset();
}

SdiImportResult SDIFile::rolledBack(const QString &name, int line, const DbError &error)
{
    m_read.reset();
    setDB(db(), m_printer);
    SdiImportResult failed;
    failed.refused = QStringLiteral("\"%1\" was not imported; the meet is as it was. The meet "
                                    "database failed at line %2: %3")
                         .arg(name)
                         .arg(line)
                         .arg(error.message());
    return failed;
}
