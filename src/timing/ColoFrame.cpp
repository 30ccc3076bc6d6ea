/*
 * Builds and reads the Colorado console's frames. make prefixes a payload with the whole frame's
 * length and appends the checksum of everything before it. Reader::feed consumes arriving pieces:
 * first the two length bytes, then the rest of the frame. It refuses lengths below 4 or above
 * MaxFrameLength, and frames whose check bytes differ. Once Done or Rejected, feed returns that
 * state and takes no more bytes.
 */
#include "timing/ColoFrame.h"

namespace ColoFrame {

QByteArray make(const QByteArray &payload)
{
    // The length counts its own two bytes and the two check bytes: "W" gives 5, framed 05 00 57,
    // then 0xFFFF minus 0x5C, 0xFFA3, as A3 FF.
    const int n = int(payload.size()) + 4;
    QByteArray frame;
    frame.reserve(n);
    frame.append(char(n % 256));
    frame.append(char((n / 256) % 256));
    frame.append(payload);
    const quint16 c = checksum(frame);
    frame.append(char(c & 0xFF));
    frame.append(char((c >> 8) & 0xFF));
    return frame;
}

quint16 checksum(const QByteArray &bytes)
{
    // Starting at -1 and masking yields 0xFFFF minus the sum, modulo 65536.
    qint32 c = -1;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        c -= quint8(bytes[i]);
    return quint16(c & 0xFFFF);
}

Reader::State Reader::feed(QByteArray &bytes)
{
    if (m_state != State::NeedMore)
        return m_state;
    if (m_length < 0) {
        const qsizetype take = qMin<qsizetype>(2 - m_buffer.size(), bytes.size());
        m_buffer.append(bytes.left(take));
        bytes.remove(0, take);
        if (m_buffer.size() < 2)
            return m_state;
        m_lengthBytes[0] = quint8(m_buffer[0]);
        m_lengthBytes[1] = quint8(m_buffer[1]);
        m_length = m_lengthBytes[0] + 256 * m_lengthBytes[1];
        m_buffer.clear();
        if (m_length < 4) {
            m_reason = QStringLiteral("frame length %1 below 4").arg(m_length);
            return m_state = State::Rejected;
        }
        if (m_length > MaxFrameLength) {
            m_reason = QStringLiteral("frame length %1 above %2").arg(m_length).arg(MaxFrameLength);
            return m_state = State::Rejected;
        }
    }
    const qsizetype take = qMin<qsizetype>(missing(), bytes.size());
    m_buffer.append(bytes.left(take));
    bytes.remove(0, take);
    if (missing() > 0)
        return m_state;
    // The last two bytes are the check bytes, low byte first.
    const QByteArray payload = m_buffer.left(m_buffer.size() - 2);
    const quint16 sent = quint8(m_buffer[m_buffer.size() - 2])
        | quint16(quint8(m_buffer[m_buffer.size() - 1]) << 8);
    // The length bytes are cleared from the buffer but are part of the checksum, so they are put
    // back in front.
    QByteArray summed;
    summed.append(char(m_lengthBytes[0]));
    summed.append(char(m_lengthBytes[1]));
    summed.append(payload);
    m_buffer.clear();
    if (sent != checksum(summed)) {
        m_reason = QStringLiteral("check bytes %1, not %2 as the frame adds up")
                       .arg(sent, 4, 16, QLatin1Char('0'))
                       .arg(checksum(summed), 4, 16, QLatin1Char('0'));
        return m_state = State::Rejected;
    }
    m_payload = payload;
    return m_state = State::Done;
}

int Reader::missing() const
{
    if (m_length < 0)
        return 2 - int(m_buffer.size());
    // Length 5 leaves 3 bytes after the length: one payload byte and two check bytes.
    return m_length - 2 - int(m_buffer.size());
}

} // namespace ColoFrame
