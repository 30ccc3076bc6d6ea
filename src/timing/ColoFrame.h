#pragma once

#include <QByteArray>
#include <QString>

// The Colorado console's frame: two length bytes (N, the whole frame, low byte first), the
// payload, and a two-byte checksum (0xFFFF minus the 16-bit sum of the bytes before it, low
// byte first). Commands and replies share it. A reply whose checksum does not add up is
// refused: line noise that happens to start with a length in bounds makes no frame.
namespace ColoFrame {

// The frame of a command payload ("W" gives 05 00 57 A3 FF).
QByteArray make(const QByteArray &payload);
// The checksum of the bytes before it: 0xFFFF minus their sum, modulo 65536.
quint16 checksum(const QByteArray &bytes);

// Frames longer than this are refused: the longest reply (a split reply of 10 lanes of 100
// splits) is about 4 kB.
constexpr int MaxFrameLength = 4096;

// Collects one reply frame from bytes as they arrive, in pieces of any size.
class Reader
{
public:
    enum class State { NeedMore, Done, Rejected };

    // Takes bytes from the front of `bytes` up to the end of the frame and removes them; what
    // lies past the frame stays in `bytes`.
    State feed(QByteArray &bytes);
    State state() const { return m_state; }
    // After Done: the payload (empty for a frame of 4 bytes or less).
    QByteArray payload() const { return m_payload; }
    // After Rejected: why.
    QString reason() const { return m_reason; }
    // Bytes still needed to finish the frame (2 before its length is known).
    int missing() const;

private:
    QByteArray m_buffer;
    QByteArray m_payload;
    QString m_reason;
    int m_length = -1;
    quint8 m_lengthBytes[2] = {};
    State m_state = State::NeedMore;
};

} // namespace ColoFrame
