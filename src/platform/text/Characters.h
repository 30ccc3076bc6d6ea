#pragma once

#include <QString>

// Whole characters of text that is cut, stored or shown. A character outside the basic plane
// (an emoji) takes two UTF-16 units, a surrogate pair, that must stay together.
namespace Characters {

// The first `units` UTF-16 units of the text, one fewer when the cut would fall inside a
// surrogate pair: the character that does not fit is left out whole. The field sizes of the
// program count as QString::left does; this is their cut.
QString left(const QString &text, qsizetype units);

// The text with every surrogate that has no partner replaced by U+FFFD, each on its own, so
// a lone one never pairs with the character after it.
QString wellFormed(const QString &text);

// The text with every control character (C0, DEL, C1) shown as one blank; `keepLineEnds`
// keeps "\n", which the print engine reads as a line break.
QString blankControls(const QString &text, bool keepLineEnds = false);

} // namespace Characters
