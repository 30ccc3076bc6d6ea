#include "platform/text/CodePage.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

using namespace CodePage;

// The block where the code page differs from Latin-1, written out from the code page's chart
// rather than from the converter's table, so a slip in either shows.
TEST(CodePage, EveryByteOfTheHighBlockReadsAsTheChartSays)
{
    const char16_t chart[32] = {
        u'€', 0x0081, u'‚', u'ƒ', u'„', u'…', u'†', u'‡', //
        u'ˆ', u'‰', u'Š', u'‹', u'Œ', 0x008D, u'Ž', 0x008F, //
        0x0090, u'‘', u'’', u'“', u'”', u'•', u'–', u'—', //
        u'˜', u'™', u'š', u'›', u'œ', 0x009D, u'ž', u'Ÿ', //
    };
    for (int i = 0; i < 32; ++i) {
        const char byte = char(0x80 + i);
        SCOPED_TRACE(0x80 + i);
        const QString text = fromWindows1252(QByteArray(1, byte));
        ASSERT_EQ(text.size(), 1);
        EXPECT_EQ(text.at(0).unicode(), chart[i]);
        EXPECT_EQ(toWindows1252(text), QByteArray(1, byte));
    }
}

// The five undefined bytes must survive a read and a write, or a file passed through the
// program would change bytes it never meant to touch.
TEST(CodePage, EveryByteSurvivesAReadAndAWrite)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = fromWindows1252(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(toWindows1252(text), all);
    for (int b = 0; b < 256; ++b) {
        if (b < 0x80 || b >= 0xA0) {
            EXPECT_EQ(text.at(b).unicode(), b) << "Latin-1 byte " << b;
        }
    }

    // Where the Qt build carries a converter of its own, both must agree on every byte.
    QStringDecoder system("windows-1252");
    if (system.isValid()) {
        EXPECT_EQ(text, system.decode(all));
    }
}

TEST(CodePage, WritesWhatTheCodePageHoldsAndAQuestionMarkForTheRest)
{
    struct Case
    {
        const char *utf8;
        QByteArray expected;
    };
    const Case cases[] = {
        { "é", "\xE9" }, { "€", "\x80" }, { "Müller – “Pool”", "M\xFCller \x96 \x93Pool\x94" },
        { "Łódź",
            "?\xF3"
            "d?" },
        { "🏊", "?" }, // one character outside the BMP: one "?", not two
        { "a\tb\r\nc", "a\tb\r\nc" }, // line ends and tabs pass as they are
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(toWindows1252(QString::fromUtf8(c.utf8)), c.expected);
    }
}

TEST(CodePage, OutsideTextIsUtf8WhenValidElseWindows1252)
{
    struct Case
    {
        const char *why;
        QByteArray bytes;
        QString expected;
    };
    const Case cases[] = {
        { "plain ASCII", "Pool A", QStringLiteral("Pool A") },
        { "UTF-8", "M\xC3\xBCnchen", QString::fromUtf8("München") },
        { "UTF-8 with its byte-order mark", "\xEF\xBB\xBFM\xC3\xBCnchen",
            QString::fromUtf8("München") },
        { "Windows-1252", "M\xFCnchen \x80", QString::fromUtf8("München €") },
        // The mark is dropped before the code page is decided, never read as "ï»¿".
        { "mark then Windows-1252", "\xEF\xBB\xBF\x93Pool\x94", QString::fromUtf8("“Pool”") },
        // A last byte that opens a UTF-8 sequence is a Windows-1252 letter, not a cut sequence.
        { "ends in a lead byte", "Caf\xE9", QString::fromUtf8("Café") },
        { "mark only", "\xEF\xBB\xBF", QString() },
        { "empty", QByteArray(), QString() },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(decodeOutsideText(c.bytes), c.expected);
    }
}
