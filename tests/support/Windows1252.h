#pragma once

#include <QByteArray>
#include <QString>

// The Windows-1252 code page as the checks read and foresee a file's text, from a table of
// their own, apart from the program's: bytes 0x80-0x9F as the code page has them (five of
// them unassigned), the rest as Latin-1. A letter the code page lacks is written "?".
namespace Windows1252 {

QByteArray encode(const QString &text);
QString decode(const QByteArray &bytes);
// The text as a file carries it: written and read again.
QString carried(const QString &text);

} // namespace Windows1252
