// The Omega capture (writer of the race file and the capture on a serial line) and the Omega
// driver that reads the race file back.
#include "support/ConsoleSimulator.h"
#include "timing/ConsoleReplies.h"

#include "foundation/Dates.h"
#include "foundation/SetupData.h"
#include "platform/paths/AppPaths.h"
#include "platform/profile/IniFile.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "platform/serial/SerialPort.h"
#include "timing/OmegaCapture.h"
#include "timing/OmegaRecord.h"
#include "timing/OmegaTimer.h"
#include "timing/OmegaWriter.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <tuple>

namespace {

// Start n=4, event 12, heat 3; two intermediates; arrivals of lanes 1-8 at split 4.
QByteArray oneRace()
{
    QByteArray text = omegaStart(4, 12, 3);
    text += omegaIntermediate('1', 1, "28.10");
    text += omegaIntermediate('2', 2, "59.20");
    for (char lane = '1'; lane <= '8'; ++lane)
        text += omegaArrival(lane, 4, QByteArray("1:05.3") + char(lane));
    return text;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<OmegaRecord> records(const QString &path)
{
    const QByteArray bytes = readAll(path);
    QList<OmegaRecord> list;
    for (qsizetype at = 0; at + OmegaRecord::Size <= bytes.size(); at += OmegaRecord::Size)
        list << OmegaRecord::decode(bytes.mid(at, OmegaRecord::Size));
    return list;
}

class OmegaFiles : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString raceFile() const { return dir.filePath(QStringLiteral("timer.dat")); }
    QTemporaryDir dir;
};

} // namespace

// The fixture race, handed over at once: 4 records of 118 bytes, read here byte by byte. The
// bytes after the date hold the time of day it was written (zero bytes in older files).
TEST_F(OmegaFiles, OneHandOverWritesOneRaceByteExact)
{
    OmegaWriter writer(raceFile());
    ASSERT_TRUE(writer.isOpen());
    const QDateTime written(QDate(2026, 12, 13), QTime(9, 5, 7));
    writer.setClock([&] { return written; });
    ASSERT_TRUE(writer.putDataString(oneRace()));
    const QByteArray bytes = readAll(raceFile());
    ASSERT_EQ(bytes.size(), 4 * 118);
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        const QByteArray r = bytes.mid((k - 1) * 118, 118);
        EXPECT_EQ(r.left(10), QByteArray("12/13/2026"));
        EXPECT_EQ(r.mid(10, 10), QByteArray("09:05:07\0\0", 10));
        EXPECT_EQ(qFromLittleEndian<qint16>(r.constData() + 20), 12);
        EXPECT_EQ(qFromLittleEndian<qint16>(r.constData() + 22), 3);
        EXPECT_EQ(qFromLittleEndian<qint16>(r.constData() + 24), 1);
        EXPECT_EQ(qFromLittleEndian<qint16>(r.constData() + 114), k == 4 ? -1 : k);
        EXPECT_EQ(qFromLittleEndian<qint16>(r.constData() + 116), k == 4 ? -1 : 0);
        EXPECT_EQ(r.mid(70, 44), QByteArray(44, '\0')); // backups
    }
    // Lane 3 of the finish: float(1:05.33) at element 3, little-endian.
    const float expected = 105.33f;
    quint32 bits;
    std::memcpy(&bits, &expected, 4);
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 3 * 118 + 26 + 4 * 3), bits);
    const QList<OmegaRecord> race = records(raceFile());
    EXPECT_EQ(race[0].times[1], 28.10f);
    EXPECT_EQ(race[1].times[2], 59.20f);
    EXPECT_EQ(race[3].times[8], 105.38f);
    EXPECT_EQ(race[3].times[0], 0.0f);
    EXPECT_EQ(race[3].times[9], 0.0f);
}

// Hand-overs as they can come: what is written after each, as (records, last race number).
TEST_F(OmegaFiles, HandOversAndWhatTheyWrite)
{
    const struct
    {
        const char *name;
        QList<QByteArray> handOvers;
        int records;
        int lastRace;
    } cases[] = {
        { "arrivals over two hand-overs",
            { omegaStart(4, 12, 3) + omegaArrival('1', 4, "1:00.00")
                    + omegaArrival('2', 4, "1:01.00"),
                omegaArrival('3', 4, "1:02.00") },
            8, 2 },
        { "repeated start clears, writes nothing",
            { omegaStart(4, 12, 3) + omegaIntermediate('1', 1, "28.1"),
                omegaStart(4, 12, 3) + omegaStart(2, 13, 1) },
            0, 0 },
        { "intermediates alone wait for another start",
            { omegaStart(4, 12, 3) + omegaIntermediate('1', 1, "28.1"), {} }, 0, 0 },
        { "another start writes the waiting race",
            { omegaStart(4, 12, 3) + omegaIntermediate('1', 1, "28.1"), omegaStart(2, 13, 1) }, 4,
            1 },
        { "text before the first start and unknown kinds",
            { "noise" + OmegaWriter::MessageStart + "X 12345" + omegaStart(2, 7, 1)
                + OmegaWriter::MessageStart + "ZZ" + omegaArrival('1', 2, "30.00", 2, 7, 1) },
            2, 1 },
        // The capture begun during a race: its messages name it.
        { "messages before any start make the race they name",
            { omegaArrival('1', 1, "30.00") + omegaIntermediate('1', 1, "9") }, 4, 1 },
        // Arrivals whose header is the kind, two flag characters and the data marker name no
        // race: they are the current race's. Before, they were dropped, and the race with them.
        { "arrivals naming no race",
            { omegaStart(1, 1, 1) + omegaBareArrival('1', 1, "30.01")
                + omegaBareArrival('2', 1, "30.02") + omegaBareArrival('3', 1, "30.03") },
            1, 1 },
        { "arrivals naming no race over two hand-overs",
            { omegaStart(4, 12, 3) + omegaIntermediate('1', 1, "28.1")
                    + omegaBareArrival('1', 4, "1:00.00"),
                omegaBareArrival('2', 4, "1:01.00") },
            8, 2 },
        { "arrivals naming no race before any start land nowhere",
            { omegaBareArrival('1', 1, "30.01") + omegaBareArrival('2', 1, "30.02") }, 0, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(raceFile());
        OmegaWriter writer(raceFile());
        for (const QByteArray &text : c.handOvers)
            ASSERT_TRUE(writer.putDataString(text));
        const QList<OmegaRecord> written = records(raceFile());
        ASSERT_EQ(written.size(), c.records);
        if (c.records > 0) {
            EXPECT_EQ(written.last().raceNumber, c.lastRace);
        }
    }
}

TEST_F(OmegaFiles, SecondCopyHoldsEveryTimeAndIntermediatesOnlyFillTheirRace)
{
    OmegaWriter writer(raceFile());
    ASSERT_TRUE(writer.putDataString(omegaStart(4, 12, 3) + omegaArrival('1', 4, "1:00.00")));
    ASSERT_TRUE(
        writer.putDataString(omegaArrival('2', 4, "1:01.00") + omegaArrival('3', 5, "1:02.00")
            + omegaArrival('4', 0, "1:03.00") + omegaArrival('x', 4, "1:04.00")));
    const QList<OmegaRecord> written = records(raceFile());
    ASSERT_EQ(written.size(), 8);
    EXPECT_EQ(written[3].times[1], 100.0f);
    EXPECT_EQ(written[3].times[2], 0.0f);
    EXPECT_EQ(written[7].times[1], 100.0f);
    EXPECT_EQ(written[7].times[2], 101.0f);
    // Split 5 of a race of 4 and split 0 land nowhere; a lane that is no digit is lane 0.
    for (int lane : { 3, 4 }) {
        EXPECT_EQ(written[7].times[lane], 0.0f) << lane;
    }
    EXPECT_EQ(written[7].times[0], 104.0f);
    EXPECT_EQ(written[4].raceNumber, 2);
    EXPECT_EQ(written[4].split, 1);
    EXPECT_EQ(written[7].split, -1);
}

// Messages cut anywhere are skipped: every prefix of a race parses without harm, and the
// file only ever holds whole records of 118 bytes.
TEST_F(OmegaFiles, CutMessagesAreSkipped)
{
    const QByteArray race = oneRace();
    for (int cut = 0; cut <= race.size(); ++cut) {
        QFile::remove(raceFile());
        OmegaWriter writer(raceFile());
        ASSERT_TRUE(writer.putDataString(race.left(cut)));
        const qint64 size = QFileInfo(raceFile()).size();
        ASSERT_TRUE(size == 0 || size == 4 * 118) << cut;
    }
}

TEST_F(OmegaFiles, FuzzedPiecesKeepTheFileWhole)
{
    QRandomGenerator random(103);
    const QByteArray good
        = oneRace() + omegaStart(3, 14, 2) + omegaArrival('5', 3, "2:00.01", 3, 14, 2);
    QElapsedTimer clock;
    clock.start();
    OmegaWriter writer(raceFile());
    while (clock.elapsed() < 700) {
        QByteArray piece;
        const int parts = random.bounded(6);
        for (int i = 0; i < parts; ++i) {
            if (random.bounded(3) == 0) {
                for (int n = random.bounded(40); n > 0; --n)
                    piece.append(char(random.bounded(256)));
            } else {
                const int from = random.bounded(int(good.size()));
                piece += good.mid(from, random.bounded(int(good.size()) - from + 1));
            }
        }
        writer.putDataString(piece);
        ASSERT_EQ(QFileInfo(raceFile()).size() % 118, 0);
    }
}

namespace {

// The messages of one heat of event 4 as the console sends them: its start (two splits), the
// intermediates of lanes 1-3 and the arrivals of lanes 1-6, each with where its last field
// ends (the bytes a message needs to be read), counted from the heat's first byte. Lane l of
// heat h turns in 28.5l + h and arrives in 1:0h.l3, so that no time of one heat is another's.
struct OmegaHeat
{
    struct Message
    {
        QByteArray bytes;
        qsizetype fieldsEnd; // from the message's first byte
        int lane; // 0 for the start
        int split;
        float time;
    };
    int heat;
    QList<Message> messages;

    explicit OmegaHeat(int h, Arrivals layout = Arrivals::Named)
        : heat(h)
    {
        messages.append({ omegaStart(2, 4, h), 4 + 11, 0, 0, 0 });
        for (int lane = 1; lane <= 3; ++lane) {
            const QByteArray time = QByteArray::number(28.5 + 0.01 * lane + h, 'f', 2);
            messages.append({ omegaIntermediate(char('0' + lane), 1, time.constData(), 2, 4, h), 38,
                lane, 1, float(time.toDouble()) });
        }
        for (int lane = 1; lane <= 6; ++lane) {
            const QByteArray time
                = "1:0" + QByteArray::number(h) + "." + QByteArray::number(lane) + "3";
            // As the times class reads m:ss.hh: minutes x 100 + seconds, in double.
            const bool named = layout == Arrivals::Named;
            messages.append({ named ? omegaArrival(char('0' + lane), 2, time.constData(), 2, 4, h)
                                    : omegaBareArrival(char('0' + lane), 2, time.constData()),
                named ? 38 : 28, lane, 2, float(100.0 + time.mid(2).toDouble()) });
        }
    }
    QByteArray bytes() const
    {
        QByteArray text;
        for (const Message &m : messages)
            text += m.bytes;
        return text;
    }
};

// A record as the reference expects it: event, heat, split number, arrival flag, lane times.
struct ExpectedRecord
{
    int heat;
    int split;
    int arrival;
    std::array<float, OmegaRecord::Elements> times {};
};

// The records the writer must append for a heat of which the first `cut` bytes came (all of it
// for -1): every message whose fields came whole, nothing of the message cut. Empty when the
// heat's start is cut or no arrival came whole (an arrival writes the race; a start of another
// heat writes it when `laterStart` and a time came).
QList<ExpectedRecord> expectedRace(const OmegaHeat &heat, qsizetype cut, bool laterStart)
{
    ExpectedRecord split1 { heat.heat, 1, 0, {} };
    ExpectedRecord finish { heat.heat, -1, 0, {} };
    bool started = false;
    bool timed = false;
    bool arrived = false;
    qsizetype at = 0;
    for (const OmegaHeat::Message &m : heat.messages) {
        const bool whole = cut < 0 || at + m.fieldsEnd <= cut;
        at += m.bytes.size();
        if (!whole)
            break;
        if (m.lane == 0) {
            started = true;
            continue;
        }
        timed = true;
        (m.split == 1 ? split1 : finish).times[size_t(m.lane)] = m.time;
        if (m.split == 2) {
            finish.arrival = -1;
            arrived = true;
        }
    }
    if (!started || !(arrived || (laterStart && timed)))
        return {};
    return { split1, finish };
}

} // namespace

// One hand-over (the line fell quiet once): heat 1 cut after every byte, then heat 2's whole
// race, noise, or nothing. A cut message ends where the next begins: heat 1 is written with
// what came whole and nothing else, heat 2 is written whole under its own numbers, and no time
// is one the console did not send (a cut after the "2" of a time then noise is no 2.00). Before,
// an arrival cut short took heat 2's start as its data marker: heat 2's times were written
// into heat 1 and heat 2 never was.
TEST_F(OmegaFiles, ACutMessageEndsWhereTheNextBegins)
{
    for (const auto &layout : arrivalLayouts) {
        SCOPED_TRACE(layout.name);
        const OmegaHeat heat1(1, layout.layout);
        const OmegaHeat heat2(2, layout.layout);
        const QByteArray noise("\xff\xfe\x04 line noise \x17", 16);
        const QByteArray first = heat1.bytes();
        const struct
        {
            const char *name;
            QByteArray after;
            bool heat2;
        } followers[] = {
            { "heat 2's race", heat2.bytes(), true },
            { "noise", noise, false },
            { "nothing", {}, false },
        };
        for (const auto &f : followers) {
            for (qsizetype cut = 0; cut <= first.size(); ++cut) {
                SCOPED_TRACE("heat 1 cut after " + std::to_string(cut) + " of "
                    + std::to_string(first.size()) + " bytes, then " + f.name);
                QFile::remove(raceFile());
                OmegaWriter writer(raceFile());
                ASSERT_TRUE(writer.putDataString(first.left(cut) + f.after));
                QList<ExpectedRecord> want = expectedRace(heat1, cut, f.heat2);
                if (f.heat2)
                    want += expectedRace(heat2, -1, false);
                const QList<OmegaRecord> got = records(raceFile());
                // Every row is tried, so that a failure shows all the cuts it strikes.
                EXPECT_EQ(got.size(), want.size());
                for (qsizetype r = 0; r < qMin(got.size(), want.size()); ++r) {
                    SCOPED_TRACE("record " + std::to_string(r + 1));
                    EXPECT_EQ(got[r].event, 4);
                    EXPECT_EQ(got[r].heat, want[r].heat);
                    EXPECT_EQ(got[r].split, want[r].split);
                    EXPECT_EQ(got[r].arrival, want[r].arrival);
                    for (int lane = 0; lane < OmegaRecord::Elements; ++lane) {
                        EXPECT_EQ(got[r].times[size_t(lane)], want[r].times[size_t(lane)])
                            << "lane " << lane;
                    }
                }
            }
        }
    }
}

// Heat 1 read whole, then heat 2 whose start is damaged on the line, never sent, or cut by a
// cable pulled during it (the rest of the start lost, the race's other messages heard after the
// cable is back, in the same hand-over or in one of their own), then heat 3 whole. Every
// intermediate and arrival names its event and heat: each record of the race file holds only
// times the messages of its own event and heat sent, and Get Race finds each heat with its own
// times and splits. Before, heat 2's messages went into heat 1's race, which was written again
// under heat 1's numbers with heat 2's times (the copy Get Race for heat 1 found), and heat 2
// was never written. Plain arrivals name no race: they are the race's whose intermediates named
// it after heat 1 was over; where heat 2 sent no intermediates nothing names it, and its
// arrivals (their lanes finished in heat 1) are no heat's: heat 2 is not found, and no race of
// the event holds them.
TEST_F(OmegaFiles, ARaceIsTheRaceItsMessagesName)
{
    for (const auto &layout : arrivalLayouts) {
        SCOPED_TRACE(layout.name);
        const OmegaHeat heats[] = { OmegaHeat(1, layout.layout), OmegaHeat(2, layout.layout),
            OmegaHeat(3, layout.layout) };
        const QByteArray start2 = heats[1].messages.first().bytes;
        const QByteArray rest2 = heats[1].bytes().mid(start2.size());
        QByteArray arrivals2; // heat 2's messages without its intermediates
        for (const OmegaHeat::Message &m : heats[1].messages) {
            if (m.split == 2)
                arrivals2 += m.bytes;
        }
        struct Row
        {
            std::string name;
            QList<QByteArray> heat2; // heat 2's hand-overs
            bool intermediates = true; // heat 2's intermediates were sent
        };
        QList<Row> rows;
        // A byte of the start's kind, split count, event or heat changed on the line.
        for (const qsizetype at : { 4, 8, 10, 14 }) {
            QByteArray damaged = start2;
            damaged[at] = '\xb2';
            rows.append(Row { "start damaged at byte " + std::to_string(at), { damaged + rest2 } });
        }
        rows.append(Row { "no start", { rest2 } });
        // A race whose intermediates were not heard either: its arrivals alone name it.
        rows.append(Row { "no start, arrivals only", { arrivals2 }, false });
        rows.append(Row { "start damaged, arrivals only",
            { QByteArray(start2).replace(14, 1, "\xb2") + arrivals2 }, false });
        // Cut where its fields are not whole yet; the cut start alone is the hand-over of a line
        // that fell quiet, the rest coming once the cable is back.
        for (qsizetype cut = 1; cut < heats[1].messages.first().fieldsEnd; ++cut) {
            rows.append(Row { "cable pulled after " + std::to_string(cut) + " bytes of the start",
                { start2.left(cut), rest2 } });
            rows.append(Row {
                "cable pulled after " + std::to_string(cut) + " bytes of the start, one hand-over",
                { start2.left(cut) + rest2 } });
        }
        rows.append(Row { "whole", { heats[1].bytes() } });
        // The time a message of heat h sent for lane l at split k (split 2 the finish), 0 if none.
        auto sent = [&](int heat, int lane, int split) {
            for (const OmegaHeat::Message &m : heats[heat - 1].messages) {
                if (m.lane == lane && m.split == split)
                    return m.time;
            }
            return 0.0f;
        };
        for (const Row &row : rows) {
            SCOPED_TRACE(row.name);
            // Heat 2's arrivals are no heat's where nothing names their race.
            const bool noHeat = layout.layout == Arrivals::Plain && !row.intermediates;
            QFile::remove(raceFile());
            {
                OmegaWriter writer(raceFile());
                ASSERT_TRUE(writer.putDataString(heats[0].bytes()));
                for (const QByteArray &text : row.heat2)
                    ASSERT_TRUE(writer.putDataString(text));
                ASSERT_TRUE(writer.putDataString(heats[2].bytes()));
            }
            // Each record against the messages of the event and heat it is filed under.
            const QList<OmegaRecord> written = records(raceFile());
            for (qsizetype r = 0; r < written.size(); ++r) {
                const OmegaRecord &record = written[r];
                SCOPED_TRACE(
                    "record " + std::to_string(r + 1) + ", heat " + std::to_string(record.heat));
                if (noHeat && record.event == 0 && record.heat == 0) {
                    for (int lane = 1; lane <= 6; ++lane) {
                        EXPECT_EQ(
                            record.times[size_t(lane)], record.isFinish() ? sent(2, lane, 2) : 0.0f)
                            << "lane " << lane;
                    }
                    continue;
                }
                EXPECT_EQ(record.event, 4);
                EXPECT_TRUE(record.heat >= 1 && record.heat <= 3);
                if (record.heat < 1 || record.heat > 3)
                    continue;
                for (int lane = 1; lane < OmegaRecord::Elements; ++lane) {
                    const float time = record.times[size_t(lane)];
                    EXPECT_TRUE(time == 0.0f
                        || time == sent(record.heat, lane, record.split == -1 ? 2 : record.split))
                        << "lane " << lane << " holds " << time;
                }
            }
            OmegaTimer driver(dir.path());
            for (int heat = 1; heat <= 3; ++heat) {
                SCOPED_TRACE("Get Race for heat " + std::to_string(heat));
                // Every row is tried, so that a failure shows all the rows it strikes.
                const bool found = driver.GetRace(4, heat);
                EXPECT_EQ(found, heat != 2 || !noHeat);
                if (!found)
                    continue;
                EXPECT_EQ(driver.getHeatNumber(), heat);
                driver.readSplits();
                for (int lane = 1; lane <= 8; ++lane) {
                    EXPECT_EQ(driver.getTimes(lane), sent(heat, lane, 2)) << "lane " << lane;
                    const bool split = heat != 2 || row.intermediates;
                    EXPECT_EQ(
                        driver.getSplits(lane), QList<float> { split ? sent(heat, lane, 1) : 0 })
                        << "lane " << lane;
                }
            }
        }
    }
}

namespace {

// One message the console sent: its bytes and, but for a start, the race it sends a time of
// (lane, split, time), as the reference files it.
struct SentMessage
{
    QByteArray bytes;
    int event = 4;
    int heat = 0;
    int lane = 0; // 0 for a start
    int split = 0;
    float time = 0;
    bool arrival = false;
};

// Messages of event `event` heat `heat`, a race of two splits: lane l turns in 28.5l + h + e/100
// and arrives in 1:0h.l3 + e/100 (event 4 as OmegaHeat), so that no time of one race is another's.
struct RaceMessages
{
    int event;
    int heat;
    Arrivals layout;

    SentMessage start() const { return { omegaStart(2, event, heat), event, heat }; }
    SentMessage intermediate(int lane) const
    {
        const QByteArray time
            = QByteArray::number(28.5 + 0.01 * lane + heat + 0.01 * (event - 4), 'f', 2);
        return { omegaIntermediate(char('0' + lane), 1, time.constData(), 2, event, heat), event,
            heat, lane, 1, float(time.toDouble()) };
    }
    SentMessage arrival(int lane) const
    {
        const double seconds = heat + 0.1 * lane + 0.03 + 0.01 * (event - 4);
        const QByteArray time = "1:" + QByteArray::number(seconds, 'f', 2).rightJustified(5, '0');
        const QByteArray bytes = layout == Arrivals::Named
            ? omegaArrival(char('0' + lane), 2, time.constData(), 2, event, heat)
            : omegaBareArrival(char('0' + lane), 2, time.constData());
        return { bytes, event, heat, lane, 2, float(100.0 + seconds), true };
    }
};

} // namespace

// A race returned to keeps what it holds. Heat 2's intermediates, then one stray message of
// another race (a race sent again after a correction, a digit damaged into another), then heat
// 2's arrivals; and heat 2's late message after heat 3 started, between heat 3's intermediates
// and its arrivals. Handed over at once, message by message, and cut in two at every message.
// The reference files each message under its race (a plain arrival under the race
// swum): the last copy of each race in the file holds every time sent for it up to its
// last hand-over with an arrival of it, no record holds a time of another race, and Get Race
// with readSplits gives each race its own finishes and splits. Before, the stray message wrote
// heat 2 as a race of splits only and began it afresh for its arrivals: the copy Get Race found
// held splits of 0; a late message of heat 2 emptied heat 3's race of its intermediates.
TEST_F(OmegaFiles, ARaceReturnedToKeepsWhatItHolds)
{
    struct Sequence
    {
        std::string name;
        QList<SentMessage> messages;
    };
    for (const auto &layout : arrivalLayouts) {
        SCOPED_TRACE(layout.name);
        const RaceMessages heat2 { 4, 2, layout.layout };
        const RaceMessages heat3 { 4, 3, layout.layout };
        // Strays name their race, whatever the layout of arrivals (one naming none is the
        // current race's).
        const RaceMessages sentAgain { 5, 9, Arrivals::Named };
        const RaceMessages digitDamaged { 4, 7, Arrivals::Named };
        QList<Sequence> sequences;
        const struct
        {
            const char *name;
            SentMessage message;
        } strays[] = {
            { "an intermediate of a race sent again", sentAgain.intermediate(4) },
            { "an arrival of a race sent again", sentAgain.arrival(4) },
            { "an intermediate whose heat digit was damaged", digitDamaged.intermediate(2) },
        };
        for (const auto &stray : strays) {
            QList<SentMessage> messages { heat2.start() };
            for (int lane = 1; lane <= 3; ++lane)
                messages << heat2.intermediate(lane);
            messages << stray.message;
            for (int lane = 1; lane <= 6; ++lane)
                messages << heat2.arrival(lane);
            sequences.append({ std::string("a stray message between heat 2's intermediates and "
                                           "arrivals: ")
                    + stray.name,
                messages });
        }
        {
            // Lane 6 of heat 2 is late: its arrival (or, where arrivals name no race, its
            // intermediate, which does) comes after heat 3 started.
            QList<SentMessage> messages { heat2.start() };
            for (int lane = 1; lane <= 3; ++lane)
                messages << heat2.intermediate(lane);
            for (int lane = 1; lane <= 5; ++lane)
                messages << heat2.arrival(lane);
            messages << heat3.start();
            for (int lane = 1; lane <= 3; ++lane)
                messages << heat3.intermediate(lane);
            messages << (layout.layout == Arrivals::Named
                    ? RaceMessages { 4, 2, Arrivals::Named }.arrival(6)
                    : heat2.intermediate(6));
            for (int lane = 1; lane <= 6; ++lane)
                messages << heat3.arrival(lane);
            sequences.append({ "heat 2's late message after heat 3 started", messages });
        }

        for (const Sequence &sequence : sequences) {
            SCOPED_TRACE(sequence.name);
            const qsizetype count = sequence.messages.size();
            // Hand-overs as lists of message counts: all at once, one by one, cut in two.
            QList<QList<qsizetype>> splits { { count } };
            splits.append(QList<qsizetype>(count, 1));
            for (qsizetype cut = 1; cut < count; ++cut)
                splits.append({ cut, count - cut });
            for (const QList<qsizetype> &split : splits) {
                std::string how;
                for (qsizetype n : split)
                    how += std::to_string(n) + " ";
                SCOPED_TRACE("hand-overs of " + how + "messages");
                QFile::remove(raceFile());
                // The reference: each race's times sent up to its last hand-over with an
                // arrival, by (split, lane).
                using Key = QPair<int, int>;
                QMap<Key, QMap<QPair<int, int>, float>> sentFor;
                QMap<Key, QMap<QPair<int, int>, float>> expected;
                {
                    OmegaWriter writer(raceFile());
                    qsizetype at = 0;
                    for (const qsizetype n : split) {
                        QByteArray text;
                        QSet<Key> arrived;
                        for (qsizetype i = at; i < at + n; ++i) {
                            const SentMessage &m = sequence.messages.at(i);
                            text += m.bytes;
                            if (m.lane == 0)
                                continue;
                            sentFor[{ m.event, m.heat }][{ m.split, m.lane }] = m.time;
                            if (m.arrival)
                                arrived.insert({ m.event, m.heat });
                        }
                        at += n;
                        ASSERT_TRUE(writer.putDataString(text));
                        for (const Key &race : std::as_const(arrived))
                            expected[race] = sentFor.value(race);
                    }
                }
                auto sent = [&](const Key &race, int split, int lane) {
                    return sentFor.value(race).value({ split, lane }, 0.0f);
                };
                // No record holds a time not sent for its race.
                const QList<OmegaRecord> written = records(raceFile());
                QSet<Key> finished;
                for (qsizetype r = 0; r < written.size(); ++r) {
                    const OmegaRecord &record = written[r];
                    const Key race { record.event, record.heat };
                    SCOPED_TRACE("record " + std::to_string(r + 1) + ", event "
                        + std::to_string(record.event) + " heat " + std::to_string(record.heat));
                    if (record.isFinish())
                        finished.insert(race);
                    for (int lane = 1; lane <= 8; ++lane) {
                        const float time = record.times[size_t(lane)];
                        EXPECT_TRUE(time == 0.0f
                            || time == sent(race, record.split == -1 ? 2 : record.split, lane))
                            << "lane " << lane << " holds " << time;
                    }
                }
                EXPECT_EQ(finished, QSet<Key>(expected.keyBegin(), expected.keyEnd()));
                // Get Race gives each race every time the reference holds for it.
                OmegaTimer driver(dir.path());
                for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
                    SCOPED_TRACE("Get Race for event " + std::to_string(it.key().first) + " heat "
                        + std::to_string(it.key().second));
                    const bool found = driver.GetRace(it.key().first, it.key().second);
                    EXPECT_TRUE(found);
                    if (!found)
                        continue;
                    driver.readSplits();
                    for (int lane = 1; lane <= 8; ++lane) {
                        EXPECT_EQ(driver.getTimes(lane), it->value({ 2, lane }, 0.0f))
                            << "lane " << lane;
                        EXPECT_EQ(
                            driver.getSplits(lane), QList<float> { it->value({ 1, lane }, 0.0f) })
                            << "lane " << lane;
                    }
                }
            }
        }
    }
}

// An intermediate is no finish. Event 5 heat 9, a race of one split, written with its
// arrivals; later an intermediate of event 2 heat 2's first split whose digits were damaged
// into 5 and 9, and eight races more, which push event 5 heat 9 out of the writer's memory.
// Before, the intermediate took lane 3's finish and the race was written again so: Get Race
// gave lane 3 the split 30.11 for its 31.00.
TEST_F(OmegaFiles, AnIntermediateLeavesAFinishTheRaceHolds)
{
    QFile::remove(raceFile());
    {
        OmegaWriter writer(raceFile());
        QByteArray text = omegaStart(1, 5, 9);
        for (int lane = 1; lane <= 4; ++lane)
            text += omegaArrival(char('0' + lane), 1, "31.00", 1, 5, 9);
        ASSERT_TRUE(writer.putDataString(text));
        text = omegaStart(2, 2, 2) + omegaIntermediate('1', 1, "29.10", 2, 2, 2)
            + omegaIntermediate('3', 1, "30.11", 2, 5, 9) + omegaArrival('1', 2, "1:01.10", 2, 2, 2);
        ASSERT_TRUE(writer.putDataString(text));
        for (int heat = 1; heat <= 8; ++heat) {
            ASSERT_TRUE(writer.putDataString(omegaStart(1, 7, heat)
                + omegaArrival('1', 1, "40.00", 1, 7, heat)));
        }
    }
    OmegaTimer driver(dir.path());
    ASSERT_TRUE(driver.GetRace(5, 9));
    for (int lane = 1; lane <= 4; ++lane)
        EXPECT_EQ(driver.getTimes(lane), 31.0f) << "lane " << lane;
}

// A start lost: heat 1 started and took no time (a cable pulled after its start, put back
// during heat 2's start), then heat 2's intermediates, which name it, and its arrivals, which
// name no race. Heat 2 is the race swum: its arrivals are its own. Before, they were written
// under heat 1's numbers and heat 2 was never written. A stray message of a race not begun
// right after a start leaves the race of that start current at its next message.
TEST_F(OmegaFiles, AfterALostStartTheRaceItsMessagesNameIsSwum)
{
    const struct
    {
        const char *name;
        QByteArray text;
        int heat; // the race the plain arrivals are
    } cases[] = {
        { "heat 2's start lost",
            omegaStart(2, 4, 1) + omegaIntermediate('1', 1, "30.11", 2, 4, 2)
                + omegaIntermediate('2', 1, "30.22", 2, 4, 2),
            2 },
        { "a stray of a race not begun right after heat 1's start",
            omegaStart(2, 4, 1) + omegaIntermediate('3', 1, "30.33", 2, 5, 9)
                + omegaIntermediate('1', 1, "30.11", 2, 4, 1)
                + omegaIntermediate('2', 1, "30.22", 2, 4, 1),
            1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(raceFile());
        {
            OmegaWriter writer(raceFile());
            ASSERT_TRUE(writer.putDataString(c.text + omegaBareArrival('1', 2, "1:02.11")
                + omegaBareArrival('2', 2, "1:02.22")));
        }
        OmegaTimer driver(dir.path());
        ASSERT_TRUE(driver.GetRace(4, c.heat));
        driver.readSplits();
        EXPECT_EQ(driver.getTimes(1), 102.11f);
        EXPECT_EQ(driver.getTimes(2), 102.22f);
        EXPECT_EQ(driver.getSplits(1), QList<float> { 30.11f });
        EXPECT_EQ(driver.getSplits(2), QList<float> { 30.22f });
        EXPECT_FALSE(driver.GetRace(4, 3 - c.heat)) << "the other heat holds the finishes";
    }
}

namespace {

// A message of a race sent, and the race the reference files it under: its own numbers for a
// start and a named message; for an arrival that names no race, the race whose lane it is as the
// row tells it, or NoHeat where the messages cannot tell whose it is.
struct Filed
{
    QByteArray bytes;
    QPair<int, int> race; // event, heat
    int lane = 0; // 0 for a start
    int split = 0;
    float time = 0;
    bool arrival = false;
};

const QPair<int, int> NoHeat { 0, 0 };

// Event `event` heat `heat` of `n` splits (1: a 50, no intermediates): lane l turns in
// 28 + h + l/10 + e/100 and arrives in 30 + n x 10 + h + l/10 + e/100 (below 60 seconds), so that
// no time of one race is another's.
struct Swum
{
    int event;
    int heat;
    int n = 1;

    Filed start() const { return { omegaStart(n, event, heat), { event, heat } }; }
    // Its start with a byte of the heat number changed on the line.
    Filed damagedStart() const
    {
        QByteArray bytes = omegaStart(n, event, heat);
        bytes[14] = '\xb2';
        return { bytes, { event, heat } };
    }
    float finish(int lane) const
    {
        return float(30 + n * 10 + heat) + 0.1f * float(lane) + 0.01f * float(event);
    }
    Filed intermediate(int lane) const
    {
        const QByteArray time = QByteArray::number(28 + heat + 0.1 * lane + 0.01 * event, 'f', 2);
        return { omegaIntermediate(char('0' + lane), 1, time.constData(), n, event, heat),
            { event, heat }, lane, 1, float(time.toDouble()) };
    }
    // An arrival that names no race, the race `owner` as the reference files it.
    Filed plain(int lane, QPair<int, int> owner) const
    {
        const QByteArray time = QByteArray::number(finish(lane), 'f', 2);
        return { omegaBareArrival(char('0' + lane), n, time.constData()), owner, lane, n,
            float(time.toDouble()), true };
    }
    Filed plain(int lane) const { return plain(lane, { event, heat }); }
    // An arrival that names its race (a stray of a race sent again, whatever the layout).
    Filed named(int lane) const
    {
        const QByteArray time = QByteArray::number(finish(lane), 'f', 2);
        return { omegaArrival(char('0' + lane), n, time.constData(), n, event, heat),
            { event, heat }, lane, n, float(time.toDouble()), true };
    }
    // The whole race: start, intermediates and arrivals of those lanes.
    QList<Filed> whole(const QList<int> &lanes) const
    {
        QList<Filed> messages { start() };
        if (n > 1) {
            for (int lane : lanes)
                messages << intermediate(lane);
        }
        for (int lane : lanes)
            messages << plain(lane);
        return messages;
    }
};

// Every way of cutting `count` messages into hand-overs (as counts), for up to 11 messages; for
// more, all at once, one by one and cut in two or three at every message.
QList<QList<qsizetype>> handOverCuts(qsizetype count)
{
    QList<QList<qsizetype>> cuts;
    if (count <= 11) {
        for (quint32 mask = 0; mask < (1u << (count - 1)); ++mask) {
            QList<qsizetype> cut;
            qsizetype run = 1;
            for (qsizetype i = 1; i < count; ++i) {
                if (mask & (1u << (i - 1))) {
                    cut << run;
                    run = 1;
                } else {
                    ++run;
                }
            }
            cut << run;
            cuts << cut;
        }
        return cuts;
    }
    cuts << QList<qsizetype> { count } << QList<qsizetype>(count, 1);
    for (qsizetype a = 1; a < count; ++a) {
        cuts << QList<qsizetype> { a, count - a };
        for (qsizetype b = a + 1; b < count; ++b)
            cuts << QList<qsizetype> { a, b - a, count - b };
    }
    return cuts;
}

} // namespace

// Arrivals that name no race are the started race's; where the messages cannot tell whose they
// are, the race file keeps them as no heat's (event 0, heat 0). Races of one split (a 50, no
// intermediates) and of two; before them event 1 heat 1 and another event's race of the same
// heat number as heat 2 (event 2 heat 2) are swum whole. Each row's messages after those are cut
// into hand-overs every way. The reference files every arrival as the row says: Get Race gives
// each race the finishes filed under it, and no other; no record holds a time not sent for its
// race; the races of no heat hold exactly the arrivals filed as no heat's; and a race with
// none filed under it is not found, or found as it stood before (no copy of it is written anew).
// Before: (a) a stray message after heat 2's start took heat 2's arrivals under its own numbers,
// and Get Race heat 2 gave another race; (b) a late or stray message after heat 2's first finish
// took its later arrivals (heat 2's times over heat 1's); (c) after a lost start, the next race's
// first message in the hand-over of the race before's last finish left the race before current,
// and the next race's arrivals went over it (cut in two hand-overs, they did not); (d) after a
// damaged or lost start of a 50, heat 2's finishes became heat 1's newest copy.
TEST_F(OmegaFiles, ArrivalsNamingNoRaceAreTheStartedRacesOrNoHeats)
{
    const Swum heat1 { 1, 1 };
    const Swum heat2 { 1, 2 };
    const Swum heat3 { 1, 3 };
    const Swum otherEvent { 2, 2 };
    const Swum stray39 { 3, 9 };
    const Swum stray29 { 2, 9 };
    const Swum heat1Of100 { 1, 1, 2 };
    const Swum heat2Of100 { 1, 2, 2 };
    const Swum stray39Of100 { 3, 9, 2 };
    struct Row
    {
        std::string name;
        QList<Filed> before; // handed over first, as a piece
        QList<Filed> cut; // cut into hand-overs every way
    };
    QList<Row> rows;
    const QList<Filed> swumBefore = heat1.whole({ 1, 2, 3 }) + otherEvent.whole({ 1, 2, 3 });
    // (a) A stray message after heat 2's start: heat 2's arrivals are its own, on the stray's
    // lane too.
    const struct
    {
        const char *name;
        Filed message;
    } strays[] = {
        { "an intermediate of event 3 heat 9", stray39Of100.intermediate(2) },
        { "an intermediate of event 2 heat 9", Swum { 2, 9, 2 }.intermediate(2) },
        { "an arrival naming event 3 heat 9", stray39.named(2) },
        { "an arrival naming event 2 heat 9", stray29.named(4) },
    };
    for (const auto &stray : strays) {
        rows.append(
            { std::string("a 50: heat 2 started, then ") + stray.name + ", then heat 2's arrivals",
                swumBefore,
                { heat2.start(), stray.message, heat2.plain(1), heat2.plain(2), heat2.plain(3) } });
        rows.append({ std::string("a 50: heat 2's first finish, then ") + stray.name
                + ", then its other arrivals",
            swumBefore,
            { heat2.start(), heat2.plain(2), stray.message, heat2.plain(1), heat2.plain(3) } });
    }
    // (b) A late message of heat 1 after heat 2's first finish: heat 2's later arrivals are its
    // own, and heat 1 keeps its times.
    rows.append({ "a 50: heat 2's first finish, then heat 1's late arrival naming it", swumBefore,
        { heat2.start(), heat2.plain(1), heat1.named(3), heat2.plain(2), heat2.plain(3) } });
    rows.append({ "a 100: heat 2's first finish, then a stray intermediate, then its others",
        heat1Of100.whole({ 1, 2, 3 }),
        { heat2Of100.start(), heat2Of100.intermediate(1), heat2Of100.intermediate(2),
            heat2Of100.plain(1), stray39Of100.intermediate(2), heat2Of100.plain(2) } });
    // Heat 1's lane 3 arrives late, naming its race, after heat 2 started, a stray came and
    // another event's heat 2 was swum: heat 1 keeps every time and split it holds.
    rows.append({ "a 100: heat 1's late arrival after heat 2's start and a stray",
        QList<Filed> { heat1Of100.start(), heat1Of100.intermediate(1), heat1Of100.intermediate(2),
            heat1Of100.intermediate(3), heat1Of100.plain(1), heat1Of100.plain(2) }
            + otherEvent.whole({ 1, 2 }),
        { heat2Of100.start(), heat2Of100.intermediate(1), stray39Of100.intermediate(3),
            heat1Of100.named(3), heat2Of100.plain(1) } });
    // (c) A lost start: heat 2's named messages come after heat 1's last finish, in its
    // hand-over or in another.
    {
        QList<Filed> messages { heat1Of100.plain(1), heat1Of100.plain(2), heat1Of100.plain(3),
            heat2Of100.intermediate(1), heat2Of100.intermediate(2), heat2Of100.plain(1),
            heat2Of100.plain(2) };
        rows.append({ "a 100: heat 2's start lost after heat 1's finishes",
            { heat1Of100.start(), heat1Of100.intermediate(1), heat1Of100.intermediate(2),
                heat1Of100.intermediate(3) },
            messages });
    }
    // After a 50, a 100 whose start was lost: the lanes its intermediates name are its own; a
    // lane that finished in the 50 and passed no intermediate of the 100 cannot be told.
    rows.append({ "a 50, then a 100 whose start was lost", {},
        heat1.whole({ 1, 2 })
            + QList<Filed> {
                heat2Of100.intermediate(1), heat2Of100.plain(1), heat2Of100.plain(2, NoHeat) } });
    // A 100 whose start and intermediates were lost, after a 50: its finishes are of a split
    // the 50 does not have, in any lane.
    rows.append({ "a 50, then a 100 whose start and intermediates were lost", heat1.whole({ 1, 2 }),
        { heat2Of100.plain(1, NoHeat), heat2Of100.plain(3, NoHeat), heat3.start(),
            heat3.plain(1) } });
    // (d) A damaged or lost start of a 50: its arrivals are no heat's; heat 3 after it is read.
    rows.append({ "a 50: heat 2's start damaged", swumBefore,
        QList<Filed> { heat2.damagedStart(), heat2.plain(1, NoHeat), heat2.plain(2, NoHeat),
            heat2.plain(3, NoHeat) }
            + heat3.whole({ 1, 2 }) });
    rows.append({ "a 50: heat 2's start lost", swumBefore,
        QList<Filed> { heat2.plain(1, NoHeat), heat2.plain(2, NoHeat), heat2.plain(3, NoHeat) }
            + heat3.whole({ 1, 2 }) });
    rows.append({ "a 50: heat 2's start cut by a pulled cable", swumBefore,
        QList<Filed> { Filed { omegaStart(1, 1, 2).left(12), { 1, 2 } }, heat2.plain(1, NoHeat),
            heat2.plain(2, NoHeat) }
            + heat3.whole({ 1 }) });
    // Two starts lost in a row: a lane finishing again begins another race of no heat.
    rows.append({ "a 50: heats 2 and 3 lost", heat1.whole({ 1, 2, 3 }),
        { heat2.plain(1, NoHeat), heat2.plain(2, NoHeat), heat3.plain(1, NoHeat),
            heat3.plain(2, NoHeat) } });

    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The reference: each race's finishes and splits by lane, and the arrivals of no heat.
        using Key = QPair<int, int>;
        QMap<Key, QMap<QPair<int, int>, float>> filed; // race -> (split, lane) -> time
        QSet<Key> arrivedCut; // races that take an arrival in the part cut
        QSet<QPair<int, float>> noHeat;
        for (const QList<Filed> *part : { &row.before, &row.cut }) {
            for (const Filed &m : *part) {
                if (m.lane == 0)
                    continue;
                if (m.race == NoHeat) {
                    noHeat.insert({ m.lane, m.time });
                    continue;
                }
                filed[m.race][{ m.split, m.lane }] = m.time;
                if (m.arrival && part == &row.cut)
                    arrivedCut.insert(m.race);
            }
        }
        QSet<Key> arrivedBefore;
        for (const Filed &m : row.before) {
            if (m.arrival)
                arrivedBefore.insert(m.race);
        }
        const qsizetype count = row.cut.size();
        for (const QList<qsizetype> &split : handOverCuts(count)) {
            std::string how;
            for (qsizetype n : split)
                how += std::to_string(n) + " ";
            SCOPED_TRACE("hand-overs of " + how + "messages");
            QFile::remove(raceFile());
            {
                OmegaWriter writer(raceFile());
                QByteArray text;
                for (const Filed &m : row.before)
                    text += m.bytes;
                if (!text.isEmpty())
                    ASSERT_TRUE(writer.putDataString(text));
                qsizetype at = 0;
                for (const qsizetype n : split) {
                    text.clear();
                    for (qsizetype i = at; i < at + n; ++i)
                        text += row.cut.at(i).bytes;
                    at += n;
                    ASSERT_TRUE(writer.putDataString(text));
                }
            }
            // No record holds a time not filed under its race; the races of no heat hold every
            // arrival filed so, and no other.
            QSet<QPair<int, float>> writtenNoHeat;
            for (const OmegaRecord &record : records(raceFile())) {
                const Key race { record.event, record.heat };
                for (int lane = 0; lane < OmegaRecord::Elements; ++lane) {
                    const float time = record.times[size_t(lane)];
                    if (time == 0.0f)
                        continue;
                    if (race == NoHeat) {
                        EXPECT_TRUE(record.isFinish());
                        writtenNoHeat.insert({ lane, time });
                        continue;
                    }
                    bool sent = false;
                    for (auto it = filed.value(race).cbegin(); it != filed.value(race).cend();
                         ++it) {
                        sent = sent || (it.key().second == lane && it.value() == time);
                    }
                    EXPECT_TRUE(sent) << "event " << race.first << " heat " << race.second
                                      << " lane " << lane << " holds " << time;
                }
            }
            EXPECT_EQ(writtenNoHeat, noHeat);
            // Get Race gives each race its finishes and splits as filed, and a race of no heat to
            // none, not even to numbers 0 and 0.
            OmegaTimer driver(dir.path());
            EXPECT_FALSE(driver.GetRace(0, 0));
            for (auto it = filed.cbegin(); it != filed.cend(); ++it) {
                const Key race = it.key();
                SCOPED_TRACE("Get Race for event " + std::to_string(race.first) + " heat "
                    + std::to_string(race.second));
                const bool arrived = arrivedCut.contains(race) || arrivedBefore.contains(race);
                const bool found = driver.GetRace(race.first, race.second);
                EXPECT_EQ(found, arrived);
                if (!found || !arrived)
                    continue;
                driver.readSplits();
                const int n = driver.getSplits(1).size() + 1;
                for (int lane = 1; lane <= 8; ++lane) {
                    EXPECT_EQ(driver.getTimes(lane), it->value({ n, lane }, 0.0f))
                        << "lane " << lane;
                    if (n > 1 && arrivedCut.contains(race)) {
                        EXPECT_EQ(
                            driver.getSplits(lane), QList<float> { it->value({ 1, lane }, 0.0f) })
                            << "lane " << lane;
                    }
                }
            }
        }
    }
}

// Fields that hold what they must not, in a message whose bytes all came: the message is
// skipped, and the race holds no time of it. An arrival's header is read for the numbers it
// holds: one whose heat is letters where its event is the current race's is laid out otherwise
// and is the current race's (as every plain arrival is); one whose event names another
// race while its heat is letters names no race whole, and is skipped.
TEST_F(OmegaFiles, AFieldThatIsNotWhatItMustBeSkipsItsMessage)
{
    const struct
    {
        const char *name;
        QByteArray message;
        bool stored; // lane 3's 28.54 is the current race's
    } cases[] = {
        { "a time of letters", omegaArrival('3', 1, "abcd", 1, 4, 1), false },
        { "a time with a letter after its digits", omegaArrival('3', 1, "2x", 1, 4, 1), false },
        { "a time of two numbers", omegaArrival('3', 1, "2 8.54", 1, 4, 1), false },
        { "a split number of letters",
            OmegaWriter::MessageStart + "A FF0100401abc" + OmegaWriter::DataMarker + "xy3a1 "
                + QByteArray("28.54").rightJustified(11, ' '),
            false },
        { "an intermediate's heat of letters",
            OmegaWriter::MessageStart + "I FF01004x1abc" + OmegaWriter::DataMarker + "xy301 "
                + QByteArray("28.54").rightJustified(11, ' '),
            false },
        { "an arrival's heat of letters, its event the race's",
            OmegaWriter::MessageStart + "A FF01004x1abc" + OmegaWriter::DataMarker + "xy301 "
                + QByteArray("28.54").rightJustified(11, ' '),
            true },
        { "an arrival's heat of letters, its event another",
            OmegaWriter::MessageStart + "A FF01005x1abc" + OmegaWriter::DataMarker + "xy301 "
                + QByteArray("28.54").rightJustified(11, ' '),
            false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(raceFile());
        OmegaWriter writer(raceFile());
        ASSERT_TRUE(writer.putDataString(
            omegaStart(1, 4, 1) + omegaArrival('1', 1, "28.10", 1, 4, 1) + c.message));
        const QList<OmegaRecord> got = records(raceFile());
        ASSERT_EQ(got.size(), 1);
        EXPECT_EQ(got[0].heat, 1);
        EXPECT_EQ(got[0].times[1], 28.10f);
        EXPECT_EQ(got[0].times[3], c.stored ? 28.54f : 0.0f);
    }
    // A start whose numbers are not numbers makes no race: the arrival after it makes the race
    // it names.
    QFile::remove(raceFile());
    OmegaWriter writer(raceFile());
    ASSERT_TRUE(writer.putDataString(
        OmegaWriter::MessageStart + "S FF0x004" + "01" + omegaArrival('1', 1, "28.10", 1, 4, 1)));
    const QList<OmegaRecord> got = records(raceFile());
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].event, 4);
    EXPECT_EQ(got[0].heat, 1);
    EXPECT_EQ(got[0].times[1], 28.10f);
}

// A race file that cannot take the race: the write fails and no part of a record is left.
TEST_F(OmegaFiles, FailingWriteLeavesWholeRecordsOnly)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    OmegaWriter full(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full.isOpen());
    EXPECT_FALSE(full.putDataString(oneRace()));
    EXPECT_FALSE(full.errorText().isEmpty());
    // Only hand-overs that write anything fail.
    EXPECT_TRUE(full.putDataString(omegaStart(4, 1, 1)));
}

// ---- The capture on a serial line ----------------------------------------------------------

namespace {

class OmegaCaptureTest : public OmegaFiles
{
protected:
    void SetUp() override
    {
        OmegaFiles::SetUp();
        ASSERT_TRUE(console.ok());
        capture.start(dir.path());
    }

    // The console sends bytes; they have reached the port before the next tick.
    void sends(const QByteArray &bytes)
    {
        const qint64 waiting = com.bytesWaiting();
        console.send(bytes);
        ASSERT_TRUE(com.waitForBytes(waiting + bytes.size(), 10000));
    }
    QString logFile() const { return dir.filePath(QStringLiteral("omegat.dat")); }

    ConsoleSimulator console;
    SerialPort com;
    ScriptedPrompter prompter;
    OmegaCapture capture { prompter };
};

} // namespace

TEST_F(OmegaCaptureTest, TicksLogEveryPieceAndHandOverWhenQuiet)
{
    ASSERT_TRUE(capture.tick(com)); // opens the port
    EXPECT_TRUE(com.isOpen());
    EXPECT_EQ(com.settings(), QStringLiteral("9600,E,7,1"));
    const QByteArray race = oneRace();
    sends(race.left(100));
    ASSERT_TRUE(capture.tick(com));
    sends(race.mid(100));
    ASSERT_TRUE(capture.tick(com));
    EXPECT_EQ(readAll(logFile()), race.left(100) + "\r\n" + race.mid(100) + "\r\n");
    EXPECT_EQ(QFileInfo(raceFile()).size(), 0); // not quiet yet
    ASSERT_TRUE(capture.tick(com));
    EXPECT_EQ(QFileInfo(raceFile()).size(), 4 * 118);
    EXPECT_TRUE(capture.collected().isEmpty());
    EXPECT_TRUE(prompter.messages.empty());
}

// A console that never pauses: the collected text is handed over at its bound, the message
// begun last waiting for the next hand-over.
TEST_F(OmegaCaptureTest, NeverQuietLineIsHandedOverAtTheBound)
{
    ASSERT_TRUE(capture.tick(com));
    const QByteArray race = oneRace();
    QByteArray stream;
    while (stream.size() < 3 * OmegaCapture::MaxPending)
        stream += race;
    for (qsizetype at = 0; at < stream.size(); at += 4096) {
        sends(stream.mid(at, 4096));
        ASSERT_TRUE(capture.tick(com));
        ASSERT_LT(capture.collected().size(), OmegaCapture::MaxPending);
    }
    ASSERT_TRUE(capture.tick(com));
    ASSERT_TRUE(capture.tick(com));
    // Every copy of the race was written whole, none lost at a bound: one race per hand-over.
    const QList<OmegaRecord> written = records(raceFile());
    ASSERT_GE(written.size(), 8);
    EXPECT_EQ(written.size() % 4, 0);
    EXPECT_EQ(written.last().times[8], 105.38f);
}

TEST_F(OmegaCaptureTest, PortThatCannotOpenStopsUntilStartedAgain)
{
    const QString ini = QDir(AppPaths::programDataDir()).filePath(QStringLiteral("Natra6.ini"));
    IniFile::write(ini, QStringLiteral("Ports"), QStringLiteral("COM1"),
        dir.filePath(QStringLiteral("no-such-device")));
    EXPECT_FALSE(capture.tick(com));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Serial port is already in use"));
    EXPECT_FALSE(capture.isRunning());
    EXPECT_FALSE(capture.tick(com)); // stays off, quietly
    EXPECT_EQ(prompter.messages.size(), 1u);

    // Started again, the port is tried again.
    IniFile::write(ini, QStringLiteral("Ports"), QStringLiteral("COM1"), console.slaveName());
    capture.start(dir.path());
    EXPECT_TRUE(capture.tick(com));
    EXPECT_TRUE(com.isOpen());

    // A port closed under the capture is opened again before it is read.
    com.close();
    console.send(oneRace());
    EXPECT_TRUE(capture.tick(com));
    EXPECT_TRUE(com.isOpen());
}

TEST_F(OmegaCaptureTest, RaceFileThatCannotBeWrittenIsReportedOnceAndStops)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    ASSERT_TRUE(QFile::remove(raceFile())); // made by the start in SetUp
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), raceFile()));
    capture.start(dir.path());
    ASSERT_TRUE(capture.tick(com));
    sends(oneRace());
    ASSERT_TRUE(capture.tick(com));
    EXPECT_FALSE(capture.tick(com)); // the hand-over fails
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains(QStringLiteral("timer.dat")));
    sends(oneRace());
    EXPECT_FALSE(capture.tick(com));
    EXPECT_EQ(prompter.messages.size(), 1u);
}

// A race heard just before every stop and restart of the capture, read by a tick (a line of
// the log) or still waiting on the port: heat 1's start and lane 1's arrival. Stopping (another
// timing system, a meet of another, the program's end) hands it to the race file it was heard
// for, and so does a start on another meet's race file (File > Open, File > New), after which
// what the console sends at once (heat 2) reaches the new file, though the port is opened
// afresh at the next tick. A start on the same race file (the set-up dialog opened, the meet
// opened again) keeps it, and lane 2's arrival sent after completes heat 1. Before, every stop
// and start dropped the text collected, and a first tick dropped what its port held.
TEST_F(OmegaCaptureTest, WhatWasHeardReachesTheRaceFileAcrossStopAndStart)
{
    enum class Then { Stop, OtherFile, SameFile };
    const struct
    {
        const char *name;
        Then then;
    } transitions[] = {
        { "stopped", Then::Stop },
        { "started on another meet's race file", Then::OtherFile },
        { "started on the same race file", Then::SameFile },
    };
    const QByteArray before = omegaStart(1, 4, 1) + omegaArrival('1', 1, "1:01.13", 1, 4, 1);
    const QByteArray lane2 = omegaArrival('2', 1, "1:01.23", 1, 4, 1);
    const QByteArray heat2 = omegaStart(1, 4, 2) + omegaArrival('1', 1, "1:02.13", 1, 4, 2);
    // Race file records as (heat, lane 1, lane 2).
    using Race = std::tuple<int, float, float>;
    auto races = [](const QString &file) {
        QList<Race> list;
        for (const OmegaRecord &r : records(file))
            list << Race { r.heat, r.times[1], r.times[2] };
        return list;
    };
    // Ticks until the line is quiet and what came is handed over.
    auto tickUntilQuiet = [&] {
        ASSERT_TRUE(capture.tick(com));
        for (int i = 0; i < 3 && !capture.collected().isEmpty(); ++i)
            ASSERT_TRUE(capture.tick(com));
        ASSERT_TRUE(capture.collected().isEmpty());
    };
    for (const auto &t : transitions) {
        for (const bool ticked : { true, false }) {
            SCOPED_TRACE(std::string(t.name) + ", the race "
                + (ticked ? "read by a tick" : "waiting on the port"));
            capture.stop(&com);
            com.close();
            ASSERT_TRUE(QFile::remove(raceFile()));
            QFile::remove(logFile());
            capture.start(dir.path(), &com);
            ASSERT_TRUE(capture.tick(com)); // opens the port
            ASSERT_TRUE(com.isOpen());
            sends(before);
            if (ticked) {
                ASSERT_TRUE(capture.tick(com));
                ASSERT_EQ(capture.collected(), before);
            }
            ASSERT_EQ(QFileInfo(raceFile()).size(), 0);

            QTemporaryDir other;
            const QString otherRaceFile = QDir(other.path()).filePath(QStringLiteral("timer.dat"));
            switch (t.then) {
            case Then::Stop:
                capture.stop(&com);
                com.close();
                EXPECT_FALSE(capture.isRunning());
                EXPECT_EQ(races(raceFile()), (QList<Race> { { 1, 101.13f, 0.0f } }));
                break;
            case Then::OtherFile:
                capture.start(other.path(), &com);
                EXPECT_EQ(races(raceFile()), (QList<Race> { { 1, 101.13f, 0.0f } }));
                sends(heat2);
                tickUntilQuiet();
                EXPECT_EQ(races(otherRaceFile), (QList<Race> { { 2, 102.13f, 0.0f } }));
                EXPECT_EQ(readAll(QDir(other.path()).filePath(QStringLiteral("omegat.dat"))),
                    heat2 + "\r\n");
                break;
            case Then::SameFile:
                capture.start(dir.path(), &com);
                sends(lane2 + heat2);
                tickUntilQuiet();
                EXPECT_EQ(races(raceFile()),
                    (QList<Race> { { 1, 101.13f, 101.23f }, { 2, 102.13f, 0.0f } }));
                break;
            }
            EXPECT_TRUE(readAll(logFile()).startsWith(before));
            EXPECT_EQ(readAll(logFile()).count(before), 1);
            EXPECT_TRUE(prompter.messages.empty());
            capture.stop(&com);
            com.close();
        }
    }
}

// The race file deleted and made anew while the capture runs and the driver is open (the day's
// races cleared by hand): the capture writes its next race into the new file, and the driver's
// next Get Race reads the new file, also one another hand wrote, not the one deleted.
TEST_F(OmegaCaptureTest, ARaceFileMadeAnewIsTheOneWrittenAndRead)
{
    ASSERT_TRUE(capture.tick(com));
    OmegaTimer driver(dir.path());
    // The console sends a race, and the line falls quiet: it is handed over.
    auto race = [&](int heat, const char *time) {
        sends(omegaStart(1, 5, heat) + omegaArrival('1', 1, time, 1, 5, heat));
        ASSERT_TRUE(capture.tick(com));
        ASSERT_TRUE(capture.tick(com));
        ASSERT_TRUE(capture.collected().isEmpty());
    };
    race(1, "31.00");
    ASSERT_TRUE(driver.GetRace(5, 1));
    EXPECT_EQ(driver.getTimes(1), 31.0f);

    ASSERT_TRUE(QFile::remove(raceFile()));
    race(2, "32.00");
    const QList<OmegaRecord> written = records(raceFile());
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written[0].heat, 2);
    EXPECT_EQ(written[0].raceNumber, 1);
    ASSERT_TRUE(driver.GetRace(5, 2));
    EXPECT_EQ(driver.getTimes(1), 32.0f);
    EXPECT_FALSE(driver.GetRace(5, 1));

    ASSERT_TRUE(QFile::remove(raceFile()));
    {
        OmegaWriter elsewhere(raceFile());
        ASSERT_TRUE(
            elsewhere.putDataString(omegaStart(1, 5, 3) + omegaArrival('1', 1, "33.00", 1, 5, 3)));
    }
    ASSERT_TRUE(driver.GetRace(5, 3));
    EXPECT_EQ(driver.getTimes(1), 33.0f);
    EXPECT_FALSE(driver.GetRace(5, 2));
}

// ---- The driver ----------------------------------------------------------------------------

namespace {

class OmegaDriverTest : public OmegaFiles
{
protected:
    // Writes hand-overs through the capture's own writer.
    void write(const QList<QByteArray> &handOvers)
    {
        OmegaWriter writer(raceFile());
        for (const QByteArray &text : handOvers)
            ASSERT_TRUE(writer.putDataString(text));
    }
    // Race 12/3 in two copies (records 1-4, 5-8), then a one-split race 14/1 (record 9).
    void twoCopiesAndOneSplit()
    {
        write({ omegaStart(4, 12, 3) + omegaIntermediate('1', 1, "28.10")
                + omegaIntermediate('1', 2, "58.00") + omegaIntermediate('1', 3, "1:28.00")
                + omegaArrival('1', 4, "1:59.00"),
            omegaArrival('2', 4, "2:00.00"),
            omegaStart(1, 14, 1) + omegaArrival('3', 1, "30.00", 1, 14, 1) });
    }
};

} // namespace

TEST_F(OmegaDriverTest, EmptyFileIsHarmless)
{
    OmegaTimer driver(dir.path());
    EXPECT_TRUE(QFile::exists(raceFile()));
    EXPECT_EQ(driver.getTimerName(), QStringLiteral("Omega"));
    EXPECT_FALSE(driver.usesPorts());
    EXPECT_EQ(driver.getEventNumber(), 0);
    EXPECT_EQ(driver.getTimes(1), 0.0f);
    EXPECT_FALSE(driver.GetRace(12, 3));
    EXPECT_EQ(driver.GetRaceByNumber(0), 0);
    EXPECT_EQ(driver.GetNextRace(), 0);
    EXPECT_EQ(driver.GetPreviousRace(), 0);
    driver.readSplits();
    EXPECT_TRUE(driver.getSplits(1).isEmpty());
    EXPECT_EQ(driver.getTimes(1), 0.0f);
}

TEST_F(OmegaDriverTest, SteppingVisitsEveryFinishRecordInOrder)
{
    twoCopiesAndOneSplit();
    OmegaTimer driver(dir.path());
    EXPECT_EQ(driver.getRaceNumber(), 4); // the first finish record
    EXPECT_EQ(driver.getTimes(1), 159.0f);
    EXPECT_EQ(driver.getTimes(2), 0.0f);
    EXPECT_EQ(driver.GetPreviousRace(), 1); // stays on the first finish record
    EXPECT_EQ(driver.getRaceNumber(), 4);
    driver.GetNextRace();
    EXPECT_EQ(driver.getRaceNumber(), 8);
    EXPECT_EQ(driver.getTimes(2), 200.0f); // the second copy holds every time
    driver.GetNextRace();
    EXPECT_EQ(driver.getRaceNumber(), 9);
    EXPECT_EQ(driver.getEventNumber(), 14);
    driver.GetNextRace(); // past the last finish record: the race stays
    EXPECT_EQ(driver.getRaceNumber(), 9);
    EXPECT_EQ(driver.GetPreviousRace(), 2);
    EXPECT_EQ(driver.getRaceNumber(), 8);

    const struct
    {
        int asked;
        int reached;
    } byNumber[] = { { 0, 4 }, { -5, 4 }, { 1, 4 }, { 5, 8 }, { 9, 9 }, { 10, 9 } };
    for (const auto &c : byNumber) {
        SCOPED_TRACE(c.asked);
        driver.GetRaceByNumber(c.asked);
        EXPECT_EQ(driver.getRaceNumber(), c.reached);
    }
}

TEST_F(OmegaDriverTest, GetRaceFindsTheLastCopyOfItsRace)
{
    twoCopiesAndOneSplit();
    OmegaTimer driver(dir.path());
    driver.GetRaceByNumber(9);
    EXPECT_TRUE(driver.GetRace(12, 3));
    EXPECT_EQ(driver.getRaceNumber(), 8);
    EXPECT_EQ(driver.getHeatNumber(), 3);
    EXPECT_FALSE(driver.GetRace(12, 4));
    EXPECT_EQ(driver.getRaceNumber(), 8);
    // Nothing held, nothing for the round judge.
    EXPECT_FALSE(driver.heldRace());
    EXPECT_TRUE(driver.GetRace(14, 1));
    EXPECT_EQ(driver.getRaceNumber(), 9);
    // A race stepped to is judged on what Get Race's judge reads: its numbers, lanes and moment.
    driver.GetPreviousRace();
    const std::optional<ConsoleRace> held = driver.heldRace();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->event, driver.getEventNumber());
    EXPECT_EQ(held->heat, driver.getHeatNumber());
    ASSERT_EQ(held->times.size(), 10);
    for (int lane = 1; lane <= 10; ++lane)
        EXPECT_EQ(held->times[lane - 1], driver.getTimes(lane)) << lane;
    ASSERT_TRUE(held->writtenDate.isValid());
    EXPECT_EQ(Dates::shortDate(held->writtenDate), driver.getDateString());
}

TEST_F(OmegaDriverTest, SplitsAndTexts)
{
    twoCopiesAndOneSplit();
    OmegaTimer driver(dir.path());
    driver.readSplits();
    EXPECT_EQ(driver.getSplits(1), (QList<float> { 28.10f, 58.0f, 128.0f }));
    EXPECT_EQ(driver.getSplits(2), (QList<float> { 0.0f, 0.0f, 0.0f }));
    EXPECT_EQ(driver.getTimes(1), 159.0f); // the finish stays current
    const QString date = Dates::shortDate(QDate::currentDate());
    EXPECT_EQ(driver.getDateString(), date);
    EXPECT_EQ(driver.getRaceString(), date + QStringLiteral(" Race#: 4 Event: 12 Heat: 3"));
    EXPECT_EQ(driver.getNextRaceString(), date + QStringLiteral(" Race#: 8 Event: 12 Heat: 3"));
    driver.GetRaceByNumber(9); // one split: the finish record alone
    driver.readSplits();
    for (int lane = 1; lane <= 10; ++lane) {
        EXPECT_TRUE(driver.getSplits(lane).isEmpty()) << lane;
    }
    EXPECT_EQ(driver.getTimes(3), 30.0f);
}

// The splits saved with a race are read from the race file at the save, after its finish was
// read: they are the intermediates of that race only. The file deleted and made anew in
// between (the day's races cleared by hand, the capture writing on) holds other races where
// the race held stood; none of their times pass for its splits.
TEST_F(OmegaDriverTest, SplitsSavedAreThoseOfTheRaceHeld)
{
    const QByteArray race12 = omegaStart(4, 12, 3) + omegaIntermediate('1', 1, "28.10")
        + omegaIntermediate('1', 2, "58.00") + omegaIntermediate('1', 3, "1:28.00")
        + omegaArrival('1', 4, "1:59.00");
    const struct
    {
        const char *name;
        QList<QByteArray> madeAnew; // empty: the file is left as it is
        QList<float> lane1;
    } cases[] = {
        { "the file as it was", {}, { 28.10f, 58.0f, 128.0f } },
        { "made anew with another race where it stood",
            { omegaStart(4, 14, 1) + omegaIntermediate('1', 1, "31.00", 4, 14, 1)
                + omegaIntermediate('1', 2, "1:02.00", 4, 14, 1)
                + omegaIntermediate('1', 3, "1:33.00", 4, 14, 1)
                + omegaArrival('1', 4, "2:04.00", 4, 14, 1) },
            {} },
        { "made anew, shorter", { omegaStart(1, 14, 1) + omegaArrival('1', 1, "30.00", 1, 14, 1) },
            {} },
        { "made anew with the same race again", { race12 }, { 28.10f, 58.0f, 128.0f } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(!QFile::exists(raceFile()) || QFile::remove(raceFile()));
        write({ race12 });
        OmegaTimer driver(dir.path());
        ASSERT_TRUE(driver.GetRace(12, 3));
        ASSERT_EQ(driver.getRaceNumber(), 4);
        if (!c.madeAnew.isEmpty()) {
            ASSERT_TRUE(QFile::remove(raceFile()));
            write(c.madeAnew);
        }
        driver.readSplits();
        EXPECT_EQ(driver.getSplits(1), c.lane1);
        EXPECT_EQ(driver.getTimes(1), 159.0f);
        EXPECT_EQ(driver.getEventNumber(), 12);
    }
}

// Races the capture appends while the driver is open are reached by moving forward.
TEST_F(OmegaDriverTest, RacesAppendedMeanwhileAreReached)
{
    OmegaWriter writer(raceFile());
    OmegaTimer driver(dir.path());
    ASSERT_TRUE(writer.putDataString(omegaStart(2, 5, 1) + omegaArrival('1', 2, "31.00", 2, 5, 1)));
    driver.GetNextRace();
    EXPECT_EQ(driver.getRaceNumber(), 2);
    EXPECT_EQ(driver.getTimes(1), 31.0f);
}

// A file of 10,000 races: finding and stepping answer at once (a loose bound; the benchmark
// omega_race_file measures it).
TEST_F(OmegaDriverTest, LargeRaceFileIsWalked)
{
    QByteArray bytes;
    for (int race = 1; race <= 10000; ++race) {
        OmegaRecord record;
        record.event = race % 300;
        record.heat = race / 300 + 1;
        record.raceNumber = race;
        record.split = -1;
        record.arrival = -1;
        record.times[1] = float(race);
        bytes += record.encode();
    }
    QFile file(raceFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    OmegaTimer driver(dir.path());
    ASSERT_TRUE(driver.GetRace(299, 1));
    EXPECT_EQ(driver.getTimes(1), 299.0f);
    driver.GetRaceByNumber(10000);
    for (int i = 0; i < 100; ++i)
        driver.GetPreviousRace();
    EXPECT_EQ(driver.getRaceNumber(), 9900);
}
