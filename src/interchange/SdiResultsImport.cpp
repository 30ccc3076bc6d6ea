// The reading side of SDIFile for results files: a meet's results brought into the open meet,
// as results or as entries.

#include "interchange/SDIFile.h"
#include "interchange/SdiReadState.h"

#include "entries/Entry.h"
#include "entries/Swimmers.h"
#include "foundation/SetupData.h"
#include "meet/Meet.h"
#include "meet/RelayNames.h"
#include "platform/db/Database.h"
#include "platform/files/WholeFile.h"
#include "platform/prompts/Prompter.h"
#include "platform/text/Characters.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Field size of table Swimmer that the file's columns can exceed.
constexpr int FirstNameSize = 25;
// Split times of one G0 record.
constexpr int SplitsPerRecord = 10;

// The entries' results-import bracket, ended however the import ends.
class ResultsImportScope
{
public:
    explicit ResultsImportScope(Entry &entry)
        : m_entry(entry)
    {
        m_entry.beginResultsImport();
    }
    ~ResultsImportScope() { m_entry.endResultsImport(); }
    ResultsImportScope(const ResultsImportScope &) = delete;
    ResultsImportScope &operator=(const ResultsImportScope &) = delete;

private:
    Entry &m_entry;
};

// The columns that name a result's event: event sex, distance, stroke, number and ages (D0
// columns 67-80, E0 columns 21-34), with the record type. Every record of one event carries
// the same.
QByteArray eventColumns(const SdiRecord &rec)
{
    const int first = rec.type() == "E0" ? 21 : 67;
    return rec.type() + rec.bytes().mid(first - 1, 14);
}

// The events of a results file that have prelims and finals: those of which some result
// carries a prelim and a finals time. Known before any swim is stored, so an event's first
// swims are prelims however the file orders its results.
QSet<QByteArray> eventsWithFinals(const Sdi::Lines &lines)
{
    QSet<QByteArray> events;
    for (const SdiRecord &rec : lines.records) {
        const QByteArray type = rec.type();
        if (type == "Z0")
            break;
        const bool both = type == "D0"
            ? !rec.text(98, 8).isEmpty() && !rec.text(116, 8).isEmpty()
            : type == "E0" && !rec.text(55, 8).isEmpty() && !rec.text(73, 8).isEmpty();
        if (both)
            events.insert(eventColumns(rec));
    }
    return events;
}

// The splits of the G0 at `index` and of the G0 records that continue it.
struct G0Splits
{
    QString code; // column 144
    int count = 0; // columns 57-58
    int distance = 0; // columns 59-62
    // Each split with its slot, blank slots left out.
    QList<std::pair<int, float>> splits;
    int highestSlot = 0; // of a split
    qsizetype last = 0; // index of the last record taken
};

G0Splits readG0At(const QList<SdiRecord> &records, qsizetype index)
{
    G0Splits out;
    const SdiRecord *rec = &records.at(index);
    out.code = rec->stored(144, 1);
    out.count = rec->number(57, 2);
    out.distance = rec->number(59, 4);
    out.last = index;
    int slot = 1;
    for (int taken = 0; taken < out.count; ++taken) {
        if (slot > SplitsPerRecord) {
            // The splits go on in the next record when it is a G0 of the same swim; any other
            // record ends them and is read for itself. A relay leg's "F" G0 after its "P" ones
            // holds another swim's splits, though the count of the "P" ones (another program's,
            // the whole swim's splits) asks for more.
            const qsizetype next = out.last + 1;
            if (next >= records.size() || records.at(next).type() != "G0"
                || records.at(next).stored(144, 1) != out.code)
                break;
            out.last = next;
            rec = &records.at(next);
            slot = 1;
        }
        // A blank slot holds no split (a split not taken), but keeps its place: the splits
        // after it stay at their own distance. So does a slot that reads as no time.
        const QString split = rec->stored(64 + 8 * (slot - 1), 8);
        const float time = split.trimmed().isEmpty() ? 0.0f : Sdi::readTime(split);
        if (Sdi::isSplit(time)) {
            out.splits.append({ taken + 1, time });
            out.highestSlot = taken + 1;
        }
        ++slot;
    }
    return out;
}

// The slots of each leg of the relay whose E0 is at `index`, by prelims/finals code, from the
// G0 records of its legs (those after its F0 records; a G0 right after the E0 is the relay's
// own). A leg is a quarter of the distance: its slots are that in the G0's split distance, and
// at least as many as any leg's G0 fills, so that no leg's splits reach the next leg's.
QHash<QString, int> legBlocksOf(const QList<SdiRecord> &records, qsizetype index, int distance)
{
    QHash<QString, int> blocks;
    const int legDistance = distance % 4 == 0 ? distance / 4 : 0;
    bool afterLeg = false;
    for (qsizetype i = index + 1; i < records.size(); ++i) {
        const QByteArray type = records.at(i).type();
        if (type == "F0") {
            afterLeg = true;
        } else if (type == "G0") {
            const G0Splits g0 = readG0At(records, i);
            i = g0.last;
            if (!afterLeg)
                continue;
            int block = g0.highestSlot;
            if (legDistance > 0 && g0.distance > 0 && legDistance % g0.distance == 0)
                block = qMax(block, legDistance / g0.distance);
            blocks[g0.code] = qMax(blocks.value(g0.code), block);
        } else {
            break;
        }
    }
    return blocks;
}

} // namespace

SdiImportResult SDIFile::importResults(
    const QString &path, bool asEntries, const std::function<void()> &inTransaction)
{
    entries();
    SdiImportResult result;
    const QString name = QFileInfo(path).fileName();
    const WholeFile::ReadResult file = WholeFile::read(path, MaxFileBytes);
    if (!file.ok()) {
        result.refused = WholeFile::describe(file, QStringLiteral("The results file"), path);
        if (file.status == WholeFile::ReadStatus::TooLarge)
            result.refused += QStringLiteral(" A results file holds at most 64 MiB; nothing of "
                                             "it was imported.");
        return result;
    }
    const Sdi::Lines lines = Sdi::splitRecords(file.bytes);
    result.refused = recordBeforeClub(path, lines);
    if (!result.refused.isEmpty())
        return result;

    m_read = std::make_unique<ReadState>();
    ReadState &rs = *m_read;
    rs.resultsImport = true;
    rs.asEntries = asEntries;
    rs.result.results = !asEntries;
    // As entries the meet's events keep their kind.
    if (!asEntries)
        rs.finalsEvents = eventsWithFinals(lines);
    try {
        Transaction tx(db());
        loadEvents();
        const ResultsImportScope entryScope(entries());
        const SwimmerLookupScope lookups(*m_swimmers);
        noteKeysBefore();
        for (qsizetype i = 0; i < lines.records.size(); ++i) {
            rs.rec = &lines.records.at(i);
            rs.next = i + 1 < lines.records.size() ? &lines.records.at(i + 1) : nullptr;
            rs.line = lines.lineNumbers.at(i);
            const QByteArray type = rs.rec->type();
            rs.records = &lines.records;
            rs.index = i;
            if (type == "A0") {
                readA0Record();
            } else if (type == "B1") {
                readB1Record();
            } else if (type == "C1") {
                readC1Record();
            } else if (type == "C2") {
                readC2Record();
            } else if (type == "D3") {
                readD3Record();
            } else if (type == "D0") {
                readD0Result();
            } else if (type == "E0") {
                readE0Result();
            } else if (type == "F0") {
                if (rs.relayFlag)
                    readF0Result();
            } else if (type == "G0") {
                if (!asEntries)
                    storeSplits(readG0Splits(lines, &i));
            } else if (type == "Z0") {
                break;
            }
        }
        countAdded();
        rs.result.swimsChanged = entries().swimsChanged();
        if (inTransaction)
            inTransaction();
        tx.commit();
    } catch (const DbError &e) {
        return rolledBack(name, rs.line, e);
    }

    result = std::move(rs.result);
    result.imported = true;
    // The settings file is no part of the transaction: it is written once the file is in.
    if (rs.haveB1) {
        const bool written = m_settings->setAdd1(rs.add1) && m_settings->setAdd2(rs.add2)
            && m_settings->setTown(rs.town) && m_settings->setState(rs.state)
            && m_settings->setZip(rs.zip) && m_settings->setCountry(rs.country);
        if (!written)
            result.notes << QStringLiteral("The meet's address could not be saved in the meet "
                                           "settings: %1")
                                .arg(m_settings->lastError());
    }
    if (!lines.skippedLines.isEmpty()) {
        QStringList numbers;
        for (int i = 0; i < lines.skippedLines.size() && i < 20; ++i)
            numbers << QString::number(lines.skippedLines.at(i));
        if (lines.skippedLines.size() > 20)
            numbers << QStringLiteral("and %1 more").arg(lines.skippedLines.size() - 20);
        result.notes << QStringLiteral("Lines of \"%1\" shorter than a record (160 characters) "
                                       "were skipped: %2.")
                            .arg(name, numbers.join(QStringLiteral(", ")));
    }
    m_read.reset();
    return result;
}

void SDIFile::readB1Record()
{
    ReadState &rs = *m_read;
    const SdiRecord &rec = *rs.rec;
    rs.relayFlag = false;
    // Another meet's results seed this meet: its name, dates, course and address stay.
    if (rs.asEntries)
        return;
    m_meet->setMeetname(rec.text(12, 30));
    rs.haveB1 = true;
    rs.add1 = rec.text(42, 22);
    rs.add2 = rec.text(64, 22);
    rs.town = rec.stored(86, 20);
    rs.state = rec.stored(106, 2);
    rs.zip = rec.stored(108, 10);
    rs.country = rec.stored(118, 3);
    QDate start = Sdi::readDate(rec.stored(122, 8));
    if (!start.isValid())
        start = Meet::zeroDate();
    QDate end = Sdi::readDate(rec.stored(130, 8));
    if (!end.isValid())
        end = start;
    m_meet->setMeetDate(start);
    m_meet->setEndDate(end);
    m_meet->setCoursekey(Sdi::readCourse(rec.stored(150, 1)));
}

void SDIFile::readD0Result()
{
    readD0Swimmer(true);
    ReadState &rs = *m_read;
    const SdiRecord &rec = *rs.rec;
    rs.g0PrelimLeg = 0;
    rs.g0FinalLeg = 0;
    // A swimmer's results follow one another: the status line changes once per swimmer.
    if (m_prompter) {
        const QString shown = rs.firstName + QLatin1Char(' ') + rs.lastName;
        if (shown != rs.statusShown) {
            m_prompter->status(shown, 2);
            rs.statusShown = shown;
        }
    }
    if (rs.eventKey < 1) {
        // A swimmer listed for relays only names no event.
        if (!rec.text(68, 4).isEmpty() || !rec.text(89, 8).isEmpty())
            ++rs.result.entriesWithoutEvent;
        return;
    }
    // A blank name as the file's first swimmer names nobody.
    if (rs.swimmerKey <= 0)
        return;
    const int courseKey
        = Sdi::readCourse(rec.text(106, 1).isEmpty() ? rec.stored(124, 1) : rec.stored(106, 1));
    if (rs.finalsEvents.contains(eventColumns(rec)))
        entries().setEventFinals(rs.eventKey);
    // A final swum in another course than the prelim has its own letter (124).
    const int finalsCourseKey
        = rec.text(124, 1).isEmpty() ? courseKey : Sdi::readCourse(rec.stored(124, 1));
    rs.firstResultKey = entries().addSwimmerResult(rs.swimmerKey, rs.eventKey, courseKey,
        rec.stored(1, SdiRecord::Width), rs.finalsResultKey, rs.asEntries, finalsCourseKey);
    rs.eventHasFinals = entries().lastEventHasFinals();
    // The swims this record gives start their slots afresh, also one an earlier record of the
    // file wrote.
    rs.slotsCovered.remove(rs.firstResultKey);
    rs.slotsCovered.remove(rs.finalsResultKey);
    countResult();
}

void SDIFile::countResult()
{
    SdiImportResult &result = m_read->result;
    switch (entries().lastKept()) {
    case Entry::Kept::Swum:
        ++result.swumKept;
        break;
    case Entry::Kept::HeldByAnother:
        ++result.heldByAnother;
        break;
    case Entry::Kept::Scratched:
        ++result.scratchKept;
        break;
    case Entry::Kept::Seat:
        ++result.entriesUpdated;
        m_read->seatsKept.insert(entries().lastEntryKey());
        result.seatsKept = int(m_read->seatsKept.size());
        break;
    case Entry::Kept::Nothing:
        ++(entries().lastResultHeld() ? result.entriesUpdated : result.entriesMade);
        break;
    }
}

void SDIFile::readE0Result()
{
    ReadState &rs = *m_read;
    const SdiRecord &rec = *rs.rec;
    rs.relayFlag = true;
    rs.g0PrelimLeg = 0;
    rs.g0FinalLeg = 0;
    rs.legBlocks = legBlocksOf(*rs.records, rs.index, rec.number(22, 4));
    QString base = rs.c2ShortName.isEmpty() ? rs.c1ShortName : rs.c2ShortName;
    if (base.trimmed().isEmpty())
        base = rs.clubCode;
    const QString letter = rec.storedName(12, 1);
    rs.relayEventKey = findRelayEvnum(true, rec.number(27, 4));
    rs.relayTeamKey = relayTeamOf(Characters::left(base, FirstNameSize), letter, relaySex(rec),
        std::max(rs.relayEventKey, 0));
    // Legs and splits that follow a relay without an event belong to no swim.
    rs.firstResultKey = 0;
    rs.finalsResultKey = 0;
    rs.relayKept = false;
    if (rs.relayEventKey > 0 && rs.relayTeamKey > 0) {
        if (rs.finalsEvents.contains(eventColumns(rec)))
            entries().setEventFinals(rs.relayEventKey);
        // The course of the first swim (column 63), else of the final or timed-final swim
        // (column 81), as a D0 gives it in columns 106 and 124; a final swum in another course
        // than the prelim has its own letter (81).
        const int courseKey
            = Sdi::readCourse(rec.text(63, 1).isEmpty() ? rec.stored(81, 1) : rec.stored(63, 1));
        const int finalsCourseKey
            = rec.text(81, 1).isEmpty() ? courseKey : Sdi::readCourse(rec.stored(81, 1));
        noteRelaySwumBefore();
        rs.firstResultKey = entries().addRelayResult(rs.relayTeamKey, rs.relayEventKey, courseKey,
            rec.stored(1, SdiRecord::Width), rs.finalsResultKey, rs.asEntries, finalsCourseKey);
        countResult();
        rs.relayKept = entries().lastKept() != Entry::Kept::Nothing;
        rs.eventHasFinals = entries().lastEventHasFinals();
        rs.slotsCovered.remove(rs.firstResultKey);
        rs.slotsCovered.remove(rs.finalsResultKey);
    } else {
        ++rs.result.entriesWithoutEvent;
    }
    rs.leg = 1;
    rs.legsNamed.clear();
    rs.prelimAlternate = 5;
    rs.finalAlternate = 5;
}

void SDIFile::readF0Result()
{
    ReadState &rs = *m_read;
    const SdiRecord &rec = *rs.rec;
    // The legs of a relay whose swim the meet keeps as it was are its own: none is added.
    if (rs.firstResultKey == 0 && rs.relayKept)
        return;
    const int key = legSwimmer(true, rec.stored(76, 1));
    rs.g0PrelimLeg = 0;
    rs.g0FinalLeg = 0;
    if (key == 0 || rs.firstResultKey == 0)
        return;
    const int prelimLeg = legOrderOf(77);
    const int finalLeg = legOrderOf(79);
    if (rec.stored(77, 1) == QLatin1String("A"))
        ++rs.prelimAlternate;
    if (rec.stored(79, 1) == QLatin1String("A"))
        ++rs.finalAlternate;
    // No reading moves a swum relay leg to a swimmer it adds: the leg stays with the swimmer
    // who held it, unless the file names her in another leg. A swimmer who holds nothing of the
    // meet (no entry, no leg) is as one a reading added, so a file read again leaves the leg
    // too.
    const auto addLeg = [&](int resultKey, int order) {
        int swimmer = key;
        const int held = rs.legSeatsHeld.value((qint64(resultKey) << 32) | quint32(order));
        if (held > 0 && held != key && rs.relaySwumBefore.contains(resultKey)
            && !rs.legsNamed.contains(held) && (key > rs.lastKeyBefore || holdsNothing(key))
            && !otherLegsNamed().contains(held))
            swimmer = held;
        m_relayNames->addRelayKid(resultKey, swimmer, order);
    };
    if (rs.eventHasFinals) {
        if (prelimLeg > 0) {
            addLeg(rs.firstResultKey, prelimLeg);
            rs.leg = prelimLeg;
        }
        ++rs.leg;
        if (finalLeg > 0) {
            rs.leg = finalLeg;
            if (rs.finalsResultKey > 0)
                addLeg(rs.finalsResultKey, finalLeg);
        }
        rs.g0PrelimLeg = prelimLeg;
        rs.g0FinalLeg = finalLeg;
    } else {
        // A timed final without leg orders takes its legs in file order.
        if (finalLeg > 0)
            rs.leg = finalLeg;
        addLeg(rs.firstResultKey, rs.leg);
        rs.g0PrelimLeg = rs.leg;
        rs.g0FinalLeg = rs.leg;
        ++rs.leg;
    }
}

bool SDIFile::holdsNothing(int swimmerKey)
{
    // The legs of the relay swim being read are gone from the table: those held before the
    // file count.
    if (m_read->legSwimmersHeld.contains(swimmerKey))
        return false;
    Statement &holds = db().prepare(QStringLiteral(
        "SELECT EXISTS (SELECT 1 FROM Entry WHERE Entry.SwimmerKey = ?1) OR EXISTS (SELECT 1 "
        "FROM RelayNames WHERE RelayNames.swimmerKey = ?1)"));
    holds.bindAll({ swimmerKey });
    const bool something = holds.step() && holds.intValue(0) != 0;
    holds.reset();
    return !something;
}

void SDIFile::noteRelaySwumBefore()
{
    ReadState &rs = *m_read;
    rs.relaySwumBefore.clear();
    // A team the file added holds no swim of the meet's.
    if (rs.lastKeyBefore <= 0 || rs.relayTeamKey > rs.lastKeyBefore)
        return;
    Statement &swum = db().prepare(QStringLiteral(
        "SELECT Results.ResultKey FROM Entry INNER JOIN Results ON Results.Entrykey = "
        "Entry.Entrykey WHERE Entry.SwimmerKey = ? AND +Entry.EventKey = ? AND ((Results.Result "
        "> 0 AND Results.Result < ?) OR Results.DQ <> 0)"));
    swum.bindAll({ rs.relayTeamKey, rs.relayEventKey, 10000.0 });
    while (swum.step())
        rs.relaySwumBefore.insert(swum.intValue(0));
    swum.reset();
}

int SDIFile::legOrderOf(int column) const
{
    const ReadState &rs = *m_read;
    const SdiRecord &rec = *rs.rec;
    // "A" for a leg order is an alternate: a leg after the first four, as this program writes
    // a relay's fifth and later legs.
    if (rec.stored(column, 1) == QLatin1String("A"))
        return column == 77 ? rs.prelimAlternate : rs.finalAlternate;
    return rec.number(column, 1);
}

QString SDIFile::readG0Splits(const Sdi::Lines &lines, qsizetype *index)
{
    ReadState &rs = *m_read;
    G0Splits g0 = readG0At(lines.records, *index);
    *index = g0.last;
    rs.rec = &lines.records.at(g0.last);
    rs.line = lines.lineNumbers.at(g0.last);
    rs.splitList = std::move(g0.splits);
    rs.splitSlots = g0.count;
    return g0.code;
}

void SDIFile::storeSplits(const QString &code)
{
    ReadState &rs = *m_read;
    int target = 0;
    if (code == QLatin1String("P"))
        target = rs.firstResultKey;
    else if (code == QLatin1String("F"))
        target = rs.eventHasFinals ? rs.finalsResultKey : rs.firstResultKey;
    if (target == 0)
        return;
    // A relay leg's G0 holds that leg's block of the relay's slots, the legs before it
    // holding as many each; other G0 records of a swim number on from the slots before them.
    const int leg = code == QLatin1String("P") ? rs.g0PrelimLeg : rs.g0FinalLeg;
    const int block = rs.legBlocks.value(code);
    int &covered = rs.slotsCovered[target];
    const int first = leg > 0 ? (leg - 1) * block : covered;

    // The splits the swim holds already by slot, as the writer numbers them (a sequence that
    // does not follow the one before it takes the next slot): the meet's own where the file is
    // read into the meet that wrote it, or those of an earlier G0. A split the file gives
    // replaces the time held in its slot; a slot the file leaves blank keeps it. A split added
    // in a slot between held ones has a sequence number between theirs, so no held split
    // changes its slot.
    Database &d = db();
    Statement &held = d.prepare(QStringLiteral(
        "SELECT SplitKey, Sequence FROM Splits WHERE ResultKey = ? ORDER BY Sequence, SplitKey"));
    held.bindAll({ target });
    QHash<int, qint64> heldInSlot;
    int slotOfHeld = 0;
    while (held.step()) {
        slotOfHeld = qMax(held.intValue(1), slotOfHeld + 1);
        heldInSlot.insert(slotOfHeld, held.int64Value(0));
    }
    held.reset();
    Statement &replace = d.prepare(QStringLiteral("UPDATE Splits SET Time = ? WHERE SplitKey = ?"));
    Statement &add = d.prepare(
        QStringLiteral("INSERT INTO Splits (ResultKey, Time, Sequence) VALUES (?, ?, ?)"));
    for (const auto &[slot, time] : rs.splitList) {
        const auto inSlot = heldInSlot.constFind(first + slot);
        if (inSlot != heldInSlot.constEnd())
            replace.run({ time, *inSlot });
        else
            add.run({ target, time, first + slot });
    }
    covered = qMax(covered, first + (leg > 0 ? block : rs.splitSlots));
}
