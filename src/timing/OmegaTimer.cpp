#include "timing/OmegaTimer.h"

#include "foundation/Dates.h"
#include "foundation/VbText.h"

#include <QDir>

namespace {
constexpr qint64 BlockRecords = 512;
constexpr int Lanes = 10;

// The arrival flag of a raw record.
bool finishAt(const QByteArray &block, qint64 index)
{
    const qsizetype at = qsizetype(index * OmegaRecord::Size + 116);
    return quint8(block[at]) == 0xFF && quint8(block[at + 1]) == 0xFF;
}
} // namespace

// Opens the race file for one operation, unless an operation around it already has.
class OmegaTimer::Reading
{
public:
    explicit Reading(QFile &file)
        : m_file(file)
        , m_opened(!file.isOpen() && file.open(QIODevice::ReadOnly))
    { }
    ~Reading()
    {
        if (m_opened)
            m_file.close();
    }

private:
    QFile &m_file;
    bool m_opened;
};

OmegaTimer::OmegaTimer(const QString &folder)
    : m_file(QDir(folder).filePath(QStringLiteral("timer.dat")))
{
    // Made when missing (not in a read-only meet folder); read afterwards only for each
    // operation.
    if (!m_file.exists() && m_file.open(QIODevice::ReadWrite))
        m_file.close();
    Reading reading(m_file);
    moveForward(1);
}

qint64 OmegaTimer::recordCount() const
{
    return m_file.isOpen() ? m_file.size() / OmegaRecord::Size : 0;
}

QByteArray OmegaTimer::readBlock(qint64 first, qint64 count)
{
    const qint64 total = recordCount();
    if (first < 1 || first > total || count <= 0)
        return {};
    count = qMin(count, total - first + 1);
    if (!m_file.seek((first - 1) * OmegaRecord::Size))
        return {};
    QByteArray bytes = m_file.read(count * OmegaRecord::Size);
    // A short read gives the whole records it holds.
    bytes.truncate(bytes.size() - bytes.size() % OmegaRecord::Size);
    return bytes;
}

OmegaRecord OmegaTimer::readRecord(qint64 number)
{
    return OmegaRecord::decode(readBlock(number, 1));
}

void OmegaTimer::makeCurrent(qint64 number, const OmegaRecord &record)
{
    m_recordNumber = number;
    m_current = record;
    m_held = true;
    m_noHeat = ofNoHeat(record) ? number : 0;
}

void OmegaTimer::moveForward(qint64 start)
{
    if (start < 1)
        start = 1;
    for (qint64 first = start;; first += BlockRecords) {
        const QByteArray block = readBlock(first, BlockRecords);
        const qint64 count = block.size() / OmegaRecord::Size;
        if (count == 0)
            return;
        for (qint64 i = 0; i < count; ++i) {
            if (finishAt(block, i)) {
                makeCurrent(first + i, OmegaRecord::decode(block.mid(i * OmegaRecord::Size)));
                return;
            }
        }
    }
}

ConsoleRace OmegaTimer::consoleRace(const OmegaRecord &record)
{
    ConsoleRace race;
    race.event = record.event;
    race.heat = record.heat;
    race.writtenDate = record.writtenDate();
    race.writtenTime = record.writtenTime();
    for (int lane = 1; lane <= Lanes; ++lane)
        race.times.append(record.times[size_t(lane)]);
    return race;
}

std::optional<ConsoleRace> OmegaTimer::heldRace()
{
    if (!m_held)
        return std::nullopt;
    return consoleRace(m_current);
}

bool OmegaTimer::GetRace(int event, int heat)
{
    Reading reading(m_file);
    const qint64 total = recordCount();
    // Every finish of that event and heat: the file keeps the races of every round of the event
    // under the same numbers, and a race again with the times known by then.
    QList<QPair<qint64, OmegaRecord>> copies;
    // Every finish record's number and race, to find the race of no heat next to the one taken.
    QList<std::tuple<qint64, int, int>> finishes;
    for (qint64 first = 1; first <= total; first += BlockRecords) {
        const QByteArray block = readBlock(first, BlockRecords);
        const qint64 count = block.size() / OmegaRecord::Size;
        for (qint64 i = 0; i < count; ++i) {
            if (!finishAt(block, i))
                continue;
            const OmegaRecord candidate
                = OmegaRecord::decode(block.mid(i * OmegaRecord::Size, OmegaRecord::Size));
            finishes.append({ first + i, candidate.event, candidate.heat });
            // A race of no heat is no race asked for, whatever the numbers asked.
            if (candidate.event == event && candidate.heat == heat && !ofNoHeat(candidate))
                copies.append({ first + i, candidate });
        }
        if (count < BlockRecords)
            break;
    }
    // The newest copy of the round asked for.
    for (qsizetype at = copies.size() - 1; at >= 0; --at) {
        const OmegaRecord &record = copies.at(at).second;
        if (m_judge && m_judge(consoleRace(record)).kind != RoundVerdict::ThisRound)
            continue;
        makeCurrent(copies.at(at).first, record);
        m_noHeat = noHeatAfter(finishes, copies.at(at).first, event, heat);
        return true;
    }
    // The race held before is not the one asked for. The record number stays, as the place
    // from which the next step moves on.
    m_current = OmegaRecord();
    m_splits.clear();
    m_held = false;
    m_noHeat = noHeatAfter(finishes, 0, event, heat);
    return false;
}

qint64 OmegaTimer::noHeatAfter(
    const QList<std::tuple<qint64, int, int>> &finishes, qint64 taken, int event, int heat)
{
    // From the race taken: the race of no heat before any other race's finish. None taken: the
    // one between the heat before (the newest race of the event of a lower heat, else of an
    // event before) and any race of a later heat or event, where the arrivals of a heat whose
    // start was lost or damaged lie.
    auto before = [&](int e, int h) { return e < event || (e == event && h < heat); };
    qsizetype from = -1;
    for (qsizetype i = finishes.size() - 1; i >= 0 && from < 0; --i) {
        const auto &[number, e, h] = finishes.at(i);
        if (taken > 0 ? number == taken : (e == event && h < heat))
            from = i;
    }
    if (from < 0 && taken == 0) {
        for (qsizetype i = finishes.size() - 1; i >= 0 && from < 0; --i) {
            const auto &[number, e, h] = finishes.at(i);
            if ((e != 0 || h != 0) && before(e, h))
                from = i;
        }
    }
    if (from < 0 && taken > 0)
        return 0;
    for (qsizetype i = from + 1; i < finishes.size(); ++i) {
        const auto &[number, e, h] = finishes.at(i);
        if (e == 0 && h == 0)
            return number;
        if (taken > 0 ? !(e == event && h == heat) : !before(e, h))
            return 0;
    }
    return 0;
}

bool OmegaTimer::givesLane(int lane)
{
    return m_held && lane >= 0 && lane < OmegaRecord::Elements
        && m_current.times[size_t(lane)] != 0.0f;
}

float OmegaTimer::getTimes(int lane)
{
    return lane >= 0 && lane < OmegaRecord::Elements ? m_current.times[lane] : 0.0f;
}

float OmegaTimer::getBackup(int lane)
{
    return lane >= 0 && lane < OmegaRecord::Elements ? m_current.backups[lane] : 0.0f;
}

int OmegaTimer::GetNextRace()
{
    Reading reading(m_file);
    moveForward(m_recordNumber + 1);
    return 0;
}

int OmegaTimer::GetPreviousRace()
{
    Reading reading(m_file);
    if (m_recordNumber < 2)
        return 0;
    for (qint64 last = qMin(m_recordNumber - 1, recordCount()); last >= 1; last -= BlockRecords) {
        const qint64 first = qMax<qint64>(1, last - BlockRecords + 1);
        const QByteArray block = readBlock(first, last - first + 1);
        for (qint64 i = block.size() / OmegaRecord::Size - 1; i >= 0; --i) {
            if (finishAt(block, i)) {
                makeCurrent(first + i,
                    OmegaRecord::decode(block.mid(i * OmegaRecord::Size, OmegaRecord::Size)));
                return m_current.raceNumber;
            }
        }
    }
    moveForward(1);
    return m_current.raceNumber;
}

int OmegaTimer::GetRaceByNumber(int raceNumber)
{
    Reading reading(m_file);
    moveForward(raceNumber);
    return 0;
}

QList<float> OmegaTimer::getSplits(int lane)
{
    return lane >= 1 && lane <= m_splits.size() ? m_splits[lane - 1] : QList<float>();
}

void OmegaTimer::readSplits()
{
    Reading reading(m_file);
    m_splits = QList<QList<float>>(Lanes);
    // The race's records before the finish: positive split numbers, back to split 1.
    QList<OmegaRecord> before;
    // The file read now must still hold the finish read for the race: one deleted and made anew
    // meanwhile holds other races' records where it stood.
    if (m_current.isFinish() && m_recordNumber <= recordCount()
        && readRecord(m_recordNumber).encode() == m_current.encode()) {
        for (qint64 k = m_recordNumber - 1; k >= 1; --k) {
            const OmegaRecord record = readRecord(k);
            if (record.split <= 0)
                break;
            before.prepend(record);
            if (record.split == 1)
                break;
        }
    }
    for (const OmegaRecord &record : before) {
        for (int lane = 1; lane <= Lanes; ++lane)
            m_splits[lane - 1].append(record.times[lane]);
    }
}

QString OmegaTimer::getDateString()
{
    const QString text = QString::fromLatin1(m_current.date);
    const QDate date = Dates::parseDate(text.trimmed());
    return date.isValid() ? Dates::shortDate(date) : text;
}

QString OmegaTimer::getRaceString()
{
    return getDateString() + QStringLiteral(" Race#:") + Str(qint64(m_recordNumber))
        + QStringLiteral(" Event:") + Str(m_current.event) + QStringLiteral(" Heat:")
        + Str(m_current.heat);
}

QString OmegaTimer::getNextRaceString()
{
    GetNextRace();
    return getRaceString();
}

QString OmegaTimer::getPrevRaceString()
{
    GetPreviousRace();
    return getRaceString();
}
