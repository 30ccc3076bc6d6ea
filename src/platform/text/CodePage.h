#pragma once

#include <QByteArray>
#include <QString>

// Windows code page 1252, the code page of files written by other programs and by the older
// version. Table-based, so the result never depends on which converters the Qt build carries.
//
// The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) read as the
// control characters of the same number, as Windows reads them, and write back as those
// bytes: every byte string survives fromWindows1252 then toWindows1252 unchanged.
namespace CodePage {

QString fromWindows1252(const QByteArray &bytes);

// A character the code page cannot hold becomes one "?" (one per character, not per UTF-16
// unit). Control characters, line ends among them, are written as they are.
QByteArray toWindows1252(const QString &text);

// Text a user or another program may have saved either way: UTF-8 when the whole of it is
// valid UTF-8 (a leading byte-order mark is dropped), else Windows-1252. A file cut inside a
// UTF-8 sequence is not valid UTF-8.
QString decodeOutsideText(QByteArray bytes);

} // namespace CodePage
