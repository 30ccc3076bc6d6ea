/*
 * Converts text to and from Windows-1252 one character at a time. encode passes ASCII and
 * U+00A0–U+00FF through as their own byte, looks the rest up in the 0x80–0x9F table, and writes
 * '?' otherwise. decode reverses this. carried shows what survives both.
 */
#include "support/Windows1252.h"

namespace Windows1252 {

namespace {

// 0x80-0x9F; 0 where the code page assigns nothing.
constexpr char16_t High[32] = { 0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
    0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
    0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178 };

} // namespace

QByteArray encode(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += char(u);
            continue;
        }
        // A character the table lacks (for example 'ł') stays '?'. '€' (U+20AC) matches index 0
        // and becomes byte 0x80.
        char byte = '?';
        for (int i = 0; i < 32; ++i)
            if (High[i] != 0 && High[i] == u)
                byte = char(0x80 + i);
        out += byte;
    }
    return out;
}

QString decode(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        const unsigned char u = static_cast<unsigned char>(b);
        if (u >= 0x80 && u < 0xA0)
            out += High[u - 0x80] ? QChar(High[u - 0x80]) : QChar(u'?');
        else
            out += QChar(char16_t(u));
    }
    return out;
}

QString carried(const QString &text)
{
    // Returns the text as a file in this code page would give it back.
    return decode(encode(text));
}

} // namespace Windows1252
