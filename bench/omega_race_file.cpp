// Times the program's path of the Omega console's race list over an Omega race file of 10,000
// races of four records each: OmegaTimer opened on the file, GetRace finding the last race by
// event and heat, GetPreviousRace stepping back through every race to the first, readSplits,
// and GetNextRace stepping forward through every race to the last again. Its baseline does the
// same walk with the same reads bare: the same blocks of the file at the same offsets, read
// with pread into one buffer and scanned the same way, each race's finish record (and the
// splits' records) decoded as the driver decodes them. Best of five rounds each, alternating.
// Last line: "ratio: X" (driver walk / bare walk).

#include "timing/OmegaRecord.h"
#include "timing/OmegaTimer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Races = 10000;

constexpr qsizetype Block = 512; // records the driver reads at a time

// The file read bare: each read straight into one buffer, at the offsets the driver reads.
class BareFile
{
public:
    explicit BareFile(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    { }
    ~BareFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    qsizetype records() const
    {
        struct stat st = {};
        return ::fstat(m_fd, &st) == 0 ? qsizetype(st.st_size / OmegaRecord::Size) : 0;
    }
    // Records first .. first + count - 1 (from 0), as many as there are; their number.
    qsizetype read(qsizetype first, qsizetype count)
    {
        m_buffer.resize(size_t(count * OmegaRecord::Size));
        const ssize_t n
            = ::pread(m_fd, m_buffer.data(), m_buffer.size(), first * OmegaRecord::Size);
        return n > 0 ? qsizetype(n / OmegaRecord::Size) : 0;
    }
    bool finishAt(qsizetype i) const
    {
        const size_t at = size_t(i * OmegaRecord::Size + 116);
        return quint8(m_buffer[at]) == 0xFF && quint8(m_buffer[at + 1]) == 0xFF;
    }
    OmegaRecord decode(qsizetype i) const
    {
        return OmegaRecord::decode(
            QByteArray::fromRawData(m_buffer.data() + i * OmegaRecord::Size, OmegaRecord::Size));
    }

private:
    int m_fd;
    std::vector<char> m_buffer;
};

struct Walk
{
    bool found = false;
    int steps = 0;
    int lastRecord = 0; // from 1
    double checksum = 0;
};

Walk driverWalk(const QString &folder, int event, int heat)
{
    Walk w;
    OmegaTimer driver(folder);
    w.found = driver.GetRace(event, heat);
    for (int i = 1; i < Races; ++i, ++w.steps)
        driver.GetPreviousRace();
    driver.readSplits();
    w.checksum += driver.getSplits(1).size();
    for (int i = 1; i < Races; ++i, ++w.steps)
        w.checksum += driver.GetNextRace();
    w.lastRecord = driver.getRaceNumber(); // the record number
    return w;
}

Walk bareWalk(const QString &path, int event, int heat)
{
    Walk w;
    BareFile file(path);
    // The search: every block from the start, the last finish of the event and heat.
    qsizetype at = -1;
    OmegaRecord current;
    for (qsizetype first = 0;; first += Block) {
        const qsizetype count = file.read(first, Block);
        for (qsizetype i = 0; i < count; ++i) {
            if (!file.finishAt(i))
                continue;
            const OmegaRecord candidate = file.decode(i);
            if (candidate.event == event && candidate.heat == heat) {
                at = first + i;
                current = candidate;
            }
        }
        if (count < Block)
            break;
    }
    w.found = at >= 0;
    // Back through every race: the block before the current record, read backwards.
    for (int step = 1; step < Races; ++step, ++w.steps) {
        bool moved = false;
        for (qsizetype last = std::min(at - 1, file.records() - 1); last >= 0 && !moved;
             last -= Block) {
            const qsizetype first = std::max<qsizetype>(0, last - Block + 1);
            const qsizetype count = file.read(first, last - first + 1);
            for (qsizetype i = count - 1; i >= 0; --i) {
                if (file.finishAt(i)) {
                    at = first + i;
                    current = file.decode(i);
                    moved = true;
                    break;
                }
            }
        }
    }
    // The splits: the race's records before its finish, one read each, back to split 1.
    for (qsizetype r = at - 1; r >= 0; --r) {
        if (file.read(r, 1) == 0)
            break;
        const OmegaRecord record = file.decode(0);
        if (record.split <= 0)
            break;
        w.checksum += 1;
        if (record.split == 1)
            break;
    }
    // Forward through every race: the block after the current record.
    for (int step = 1; step < Races; ++step, ++w.steps) {
        bool moved = false;
        for (qsizetype first = at + 1; !moved; first += Block) {
            const qsizetype count = file.read(first, Block);
            if (count == 0)
                break;
            for (qsizetype i = 0; i < count; ++i) {
                if (file.finishAt(i)) {
                    at = first + i;
                    current = file.decode(i);
                    moved = true;
                    break;
                }
            }
        }
    }
    w.lastRecord = int(at + 1);
    return w;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QByteArray bytes;
    for (int race = 1; race <= Races; ++race) {
        for (int split = 1; split <= 4; ++split) {
            OmegaRecord record;
            record.event = race % 400 + 1;
            record.heat = race / 400 + 1;
            record.raceNumber = race;
            record.split = split == 4 ? -1 : split;
            record.arrival = split == 4 ? -1 : 0;
            record.times[1] = float(race % 100) + split;
            bytes += record.encode();
        }
    }
    const QString path = dir.filePath(QStringLiteral("timer.dat"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return 1;
    file.close();

    const int event = Races % 400 + 1;
    const int heat = Races / 400 + 1;
    double driverMs = 1e300, bareMs = 1e300;
    Walk driver, bare;
    QElapsedTimer timer;
    for (int round = 0; round < 5; ++round) {
        timer.start();
        driver = driverWalk(dir.path(), event, heat);
        driverMs = std::min(driverMs, timer.nsecsElapsed() / 1e6);
        timer.restart();
        bare = bareWalk(path, event, heat);
        bareMs = std::min(bareMs, timer.nsecsElapsed() / 1e6);
    }
    std::printf("driver: found %d, %d steps, ended on record %d, in %.1f ms\n", int(driver.found),
        driver.steps, driver.lastRecord, driverMs);
    std::printf("bare: found %d, %d steps, ended on record %d, in %.1f ms\n", int(bare.found),
        bare.steps, bare.lastRecord, bareMs);
    std::printf("ratio: %.2f\n", driverMs / bareMs);
    return 0;
}
