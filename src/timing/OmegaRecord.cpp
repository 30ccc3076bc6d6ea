/*
 * Converts OmegaRecord to and from its 118-byte little-endian form, with each field at a fixed
 * offset through small int16 and float helpers. The 10-byte date and clock fields are built by
 * dateField and clockField, filled by setWritten and parsed back by writtenDate and writtenTime.
 */
#include "timing/OmegaRecord.h"

#include "foundation/Dates.h"

#include <QtEndian>

#include <cstring>

namespace {

void putInt16(QByteArray &bytes, int offset, int value)
{
    qToLittleEndian<qint16>(qint16(value), bytes.data() + offset);
}

int getInt16(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<qint16>(bytes.constData() + offset);
}

void putFloat(QByteArray &bytes, int offset, float value)
{
    quint32 bits;
    // The float's bit pattern is copied into an integer so it can be byte-swapped without
    // reinterpreting the pointer.
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian<quint32>(bits, bytes.data() + offset);
}

float getFloat(const QByteArray &bytes, int offset)
{
    const quint32 bits = qFromLittleEndian<quint32>(bytes.constData() + offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

QByteArray OmegaRecord::encode() const
{
    QByteArray bytes(Size, '\0');
    // dateField is applied again so the copy always has exactly 10 bytes, even if date was
    // assigned a shorter or longer value.
    std::memcpy(bytes.data(), dateField(QString::fromLatin1(date)).constData(), 10);
    std::memcpy(bytes.data() + 10, clock.leftJustified(10, '\0', true).constData(), 10);
    putInt16(bytes, 20, event);
    putInt16(bytes, 22, heat);
    putInt16(bytes, 24, raceNumber);
    for (int i = 0; i < Elements; ++i) {
        // Element i sits at 26 + 4i, so element 10 is at 66 and the last time ends at 69, where
        // the backups begin.
        putFloat(bytes, 26 + 4 * i, times[i]);
        putFloat(bytes, 70 + 4 * i, backups[i]);
    }
    putInt16(bytes, 114, split);
    putInt16(bytes, 116, arrival);
    return bytes;
}

OmegaRecord OmegaRecord::decode(const QByteArray &source)
{
    QByteArray bytes = source.left(Size);
    // Pads a short source with zeros up to Size, so every offset read below lies inside the array.
    bytes.append(QByteArray(Size - bytes.size(), '\0'));
    OmegaRecord record;
    record.date = bytes.left(10);
    record.clock = bytes.mid(10, 10);
    record.event = getInt16(bytes, 20);
    record.heat = getInt16(bytes, 22);
    record.raceNumber = getInt16(bytes, 24);
    for (int i = 0; i < Elements; ++i) {
        record.times[i] = getFloat(bytes, 26 + 4 * i);
        record.backups[i] = getFloat(bytes, 70 + 4 * i);
    }
    record.split = getInt16(bytes, 114);
    record.arrival = getInt16(bytes, 116);
    return record;
}

QByteArray OmegaRecord::dateField(const QString &text)
{
    QByteArray field = text.toLatin1().left(10);
    field.append(QByteArray(10 - field.size(), ' '));
    return field;
}

QByteArray OmegaRecord::clockField(const QTime &time)
{
    // "HH:mm:ss" gives 8 characters, and the two zero bytes fill the field to 10.
    return time.isValid()
        ? time.toString(QStringLiteral("HH:mm:ss")).toLatin1().leftJustified(10, '\0')
        : QByteArray(10, '\0');
}

void OmegaRecord::setWritten(const QDateTime &moment)
{
    date = dateField(Dates::shortDate(moment.date()));
    clock = clockField(moment.time());
}

QDate OmegaRecord::writtenDate() const
{
    return Dates::parseDate(QString::fromLatin1(date).trimmed());
}

QTime OmegaRecord::writtenTime() const
{
    // Text is cut at the first zero byte, so an all-zero field reads as empty and parses to an
    // invalid time.
    const qsizetype end = clock.indexOf('\0');
    return QTime::fromString(
        QString::fromLatin1(end < 0 ? clock : clock.left(end)), QStringLiteral("HH:mm:ss"));
}
