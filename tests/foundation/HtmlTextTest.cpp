#include "foundation/HtmlText.h"
#include "foundation/Dates.h"

#include <gtest/gtest.h>

namespace {

TEST(HtmlTextTest, MeetTextIsEscapedAndWrittenInTheCodePage)
{
    EXPECT_EQ(HtmlText::escape("<script>x</script> & O'Brien \"Q\""),
        "&lt;script&gt;x&lt;/script&gt; &amp; O&#39;Brien &quot;Q&quot;");
    // Control characters of a name (a line end, an escape, a C1 control) show as blanks, so a
    // preformatted column still counts one character each.
    EXPECT_EQ(
        HtmlText::escape(QString::fromUtf8("Kim\r\nLee\x1B[1m\xC2\x85<")), "Kim  Lee [1m &lt;");
    const struct
    {
        const char *utf8;
        QByteArray bytes;
    } cases[] = {
        { "plain", "plain" },
        { "Caf\xC3\xA9", "Caf\xE9" },
        { "\xE2\x82\xAC 5", "\x80 5" }, // the euro sign is in the code page
        { "\xD0\x96", "&#1046;" }, // Cyrillic is not
        { "\xF0\x9F\x8F\x8A", "&#127946;" }, // one reference for a character beyond 16 bits
        // Runs of other characters between ASCII, references longer than all that went before.
        { "Zo\xC3\xAB \xD0\x96\xD0\xB0\xE2\x82\xAC & \xF0\x9F\x98\x80!",
            "Zo\xEB &#1046;&#1072;\x80 & &#128512;!" },
        { "\xD0\x96\xD0\x96\xD0\x96\xD0\x96", "&#1046;&#1046;&#1046;&#1046;" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(HtmlText::toPageBytes(QString::fromUtf8(c.utf8)), c.bytes);
    }
}

TEST(HtmlTextTest, PreformattedColumnsCountTheTextAsShown)
{
    HtmlText::PreLine line;
    line.text("A&B").column(6).raw("x");
    EXPECT_EQ(line.result(), "A&amp;B  x");
    HtmlText::PreLine full;
    full.raw("12345").column(6).raw("x").column(6).raw("y");
    // Exactly n - 1 characters: the text follows at once; n or more: a new line.
    EXPECT_EQ(full.result(), "12345x\r\n     y");
    // Text handed over as Latin-1 (a name read as the file holds it) reads as the same text.
    HtmlText::PreLine latin;
    latin.text(QLatin1String("A&B")).column(6).text(QLatin1String("Caf\xE9")).raw("|");
    EXPECT_EQ(latin.result(), "A&amp;B  Caf\xE9|");
    HtmlText::PreLine numbers;
    numbers.number(7).raw(" ").number(-42).raw(" ").number(0).column(12).raw("|");
    EXPECT_EQ(numbers.result(), "7 -42 0    |");
    EXPECT_EQ(HtmlText::hexColour(255), "FF0000");
}

TEST(HtmlTextTest, DateForms)
{
    EXPECT_EQ(Dates::shortDate(QDate(2026, 6, 14)), "06/14/2026");
    EXPECT_EQ(Dates::longDate(QDate(2026, 6, 14)), "Sunday, June 14, 2026");
}

} // namespace
