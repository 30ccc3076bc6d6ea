#include "timing/OmegaWriter.h"

#include "foundation/Dates.h"
#include "foundation/times.h"

#include <QDate>
#include <QFile>

const QByteArray OmegaWriter::MessageStart = QByteArray("\x01\x02\x08"
                                                        "2");
const QByteArray OmegaWriter::DataMarker = QByteArray("\x01\x02\x08");

namespace {

// A numeric field of the console: blanks are passed over, digits read, the first other
// character ends it; no digits give 0.
int fieldNumber(const QByteArray &field)
{
    int value = 0;
    for (char c : field) {
        if (c == ' ')
            continue;
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}

constexpr qsizetype TimeFieldLength = 15; // lane, split (2), one character, time text (11)

} // namespace

OmegaWriter::OmegaWriter(const QString &raceFile)
    : m_path(raceFile)
{
    // Made when missing; opened again for each race written, so that no handle outlives a
    // write (a file deleted and made anew meanwhile takes the next race).
    QFile file(m_path);
    m_opened = file.open(QIODevice::ReadWrite);
    if (!m_opened)
        m_error = file.errorString();
}

bool OmegaWriter::putDataString(const QByteArray &text)
{
    m_writeFailed = false;
    bool arrival = false;
    qsizetype at = text.indexOf(MessageStart);
    while (at >= 0) {
        at += MessageStart.size();
        const QByteArray kind = text.mid(at, 2);
        if (kind == "S " || kind == "SM")
            at = startMessage(text, at);
        else if (kind == "I " || kind == "IM")
            at = intermediateMessage(text, at);
        else if (kind == "A " || kind == "AM")
            at = arrivalMessage(text, at, &arrival);
        at = text.indexOf(MessageStart, at);
    }
    if (arrival) {
        m_pending = false;
        writeRace();
    }
    return !m_writeFailed;
}

qsizetype OmegaWriter::startMessage(const QByteArray &text, qsizetype at)
{
    // Kind (2), lane flags (2), split count (2), event (3), heat (2).
    const qsizetype fieldsEnd = at + 11;
    if (text.size() < fieldsEnd)
        return text.size();
    const int n = fieldNumber(text.mid(at + 4, 2));
    const int event = fieldNumber(text.mid(at + 6, 3));
    const int heat = fieldNumber(text.mid(at + 9, 2));
    if (event != m_event || heat != m_heat) {
        if (m_pending)
            writeRace();
        m_event = event;
        m_heat = heat;
        m_splitCount = n;
        m_records = QList<OmegaRecord>(n);
    }
    // A start clears the race's times, also a repeated one of the same race.
    for (int k = 1; k <= m_records.size(); ++k) {
        OmegaRecord &record = m_records[k - 1];
        record = OmegaRecord();
        record.event = m_event;
        record.heat = m_heat;
        record.split = k;
    }
    if (!m_records.isEmpty())
        m_records.last().split = -1;
    m_pending = false;

    // The rest of the message: up to the first EOT, it and 9 characters, up to the next EOT.
    const qsizetype eot = text.indexOf('\x04', fieldsEnd);
    if (eot < 0 || eot + 10 > text.size())
        return text.size();
    const qsizetype last = text.indexOf('\x04', eot + 10);
    return last < 0 ? text.size() : last + 1;
}

qsizetype OmegaWriter::intermediateMessage(const QByteArray &text, qsizetype at)
{
    // Kind (2), lane flags (2), split count (2), event (3), heat (2), 3 more.
    if (text.size() < at + 14)
        return text.size();
    const int count = fieldNumber(text.mid(at + 4, 2));
    const qsizetype marker = text.indexOf(DataMarker, at + 14);
    if (marker < 0)
        return text.size();
    const qsizetype field = marker + DataMarker.size() + 2;
    // Only the records made by the start are ever written.
    m_splitCount = qMin<int>(count, int(m_records.size()));
    const int split = storeTime(text, field);
    return split < 0 ? text.size() : field + TimeFieldLength;
}

qsizetype OmegaWriter::arrivalMessage(const QByteArray &text, qsizetype at, bool *arrival)
{
    const qsizetype marker = text.indexOf(DataMarker, at + 2);
    if (marker < 0)
        return text.size();
    const qsizetype field = marker + DataMarker.size() + 2;
    const int split = storeTime(text, field);
    if (split < 0)
        return text.size();
    *arrival = true;
    if (split >= 1 && split <= m_splitCount)
        m_records[split - 1].arrival = -1;
    return field + TimeFieldLength;
}

int OmegaWriter::storeTime(const QByteArray &text, qsizetype at)
{
    if (text.size() < at + TimeFieldLength)
        return -1;
    const char laneChar = text[at];
    const int lane = laneChar >= '0' && laneChar <= '9' ? laneChar - '0' : 0;
    const int split = fieldNumber(text.mid(at + 1, 2));
    times time;
    time.setText(QString::fromLatin1(text.mid(at + 4, 11)));
    // Messages before any start, and split numbers outside the race, land nowhere.
    if (split >= 1 && split <= m_splitCount) {
        m_records[split - 1].times[lane] = time.getSingle();
        m_pending = true;
    }
    return split;
}

bool OmegaWriter::writeRace()
{
    const int n = qMin<int>(m_splitCount, int(m_records.size()));
    if (n <= 0)
        return true;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadWrite)) {
        m_error = file.errorString();
        m_writeFailed = true;
        return false;
    }
    const qint64 oldSize = file.size();
    const qint64 whole = oldSize / OmegaRecord::Size;
    int raceNumber = 1;
    if (whole > 0) {
        if (!file.seek((whole - 1) * OmegaRecord::Size)) {
            m_error = file.errorString();
            m_writeFailed = true;
            return false;
        }
        raceNumber = OmegaRecord::decode(file.read(OmegaRecord::Size)).raceNumber + 1;
    }
    const QByteArray date = OmegaRecord::dateField(Dates::shortDate(QDate::currentDate()));
    QByteArray bytes;
    for (int k = 0; k < n; ++k) {
        m_records[k].date = date;
        m_records[k].raceNumber = raceNumber;
        bytes.append(m_records[k].encode());
    }
    if (!file.seek(whole * OmegaRecord::Size) || file.write(bytes) != bytes.size()
        || !file.flush()) {
        m_error = file.errorString();
        file.resize(oldSize);
        m_writeFailed = true;
        return false;
    }
    return true;
}
