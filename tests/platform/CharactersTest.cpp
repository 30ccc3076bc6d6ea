/*
 * Checks three text helpers on UTF-16 strings. The first cuts text to a number of code units
 * without splitting a surrogate pair, the second replaces lone surrogates with the replacement
 * character, and the third turns control characters into blanks. Each table case is traced by
 * name, so a failing case is identified.
 */
#include "platform/text/Characters.h"

#include <gtest/gtest.h>

namespace {

// Two UTF-16 code units; High and Low below are its two halves, as the last wellFormed case shows.
const QString Swimmer = QString::fromUtf8("\xF0\x9F\x8F\x8A"); // U+1F3CA, a surrogate pair
const QChar High = QChar(0xD83C);
const QChar Low = QChar(0xDFCA);
const QChar Replacement = QChar::ReplacementCharacter;

TEST(CharactersTest, CutsKeepSurrogatePairsWhole)
{
    const struct
    {
        const char *name;
        QString text;
        qsizetype units;
        QString cut;
    } cases[] = {
        { "pair across the limit is left out", "Ann" + Swimmer, 4, "Ann" },
        { "pair within the limit stays", "Ann" + Swimmer, 5, "Ann" + Swimmer },
        { "pair before the limit stays", Swimmer + "Ann", 3, Swimmer + "A" },
        { "only a pair, limit one", Swimmer, 1, "" },
        { "plain text", "Breaststroke", 6, "Breast" },
        { "shorter than the limit", "Kim", 10, "Kim" },
        { "limit zero", "Kim", 0, "" },
        { "negative limit", "Kim", -1, "" },
        // A lone high surrogate before a plain letter is no pair: the cut stays where it is.
        { "lone high surrogate at the limit", QString("Ab") + High + "c", 3, QString("Ab") + High },
    };
    // A cut that would end between the halves of a pair drops the high half too: "Ann" plus the
    // pair is five units, so a limit of 4 gives "Ann", and a limit of zero or less gives an empty
    // string.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Characters::left(c.text, c.units), c.cut);
    }
}

TEST(CharactersTest, LoneSurrogatesBecomeReplacementCharacters)
{
    const struct
    {
        const char *name;
        QString text;
        QString formed;
    } cases[] = {
        { "pair kept", "a" + Swimmer + "b", "a" + Swimmer + "b" },
        // The letter after a lone high surrogate is kept, not paired with it.
        { "lone high before a letter", QString("a") + High + "b",
            QString("a") + Replacement + "b" },
        { "lone high at the end", QString("a") + High, QString("a") + Replacement },
        { "lone low", QString(Low) + "b", QString(Replacement) + "b" },
        { "low then high", QString(Low) + High, QString(Replacement) + Replacement },
        { "two highs then a low", QString(High) + High + Low, QString(Replacement) + Swimmer },
    };
    // A low surrogate completes a pair only right after a high one, so in "two highs then a low"
    // the first high is lone and the second pairs with the low.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Characters::wellFormed(c.text), c.formed);
    }
    // A null string stays null rather than becoming an empty one.
    EXPECT_TRUE(Characters::wellFormed(QString()).isNull());
}

TEST(CharactersTest, ControlCharactersShowAsBlanks)
{
    const QString name = QString::fromUtf8("Kim\tLee\r\n\x1B[2J\x7F\xC2\x85"
                                           "O\xC3\xA9");
    // Each control character becomes one blank: the tab gives the blank between the two names, the
    // carriage return, line feed and escape give the next three, and the last two control
    // characters give two more.
    EXPECT_EQ(Characters::blankControls(name), QString::fromUtf8("Kim Lee   [2J  O\xC3\xA9"));
    // With the second argument true, line feeds are kept and every other control character is
    // still blanked.
    EXPECT_EQ(
        Characters::blankControls(name, true), QString::fromUtf8("Kim Lee \n [2J  O\xC3\xA9"));
}

} // namespace
