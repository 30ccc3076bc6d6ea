/*
 * Pins down how raw bytes are split into 160-byte records and how fields inside one record are
 * written and read back. Each test builds bytes or an SdiRecord directly, calls one Sdi helper or
 * SdiRecord method, and compares the result with literal expectations. Most tests loop over a
 * table of cases under SCOPED_TRACE, so a failure names the case it came from. Columns count from
 * 1: put(1, 6, …) fills the record's first six bytes.
 */
#include "interchange/SdiRecord.h"
#include "interchange/SdiText.h"

#include <gtest/gtest.h>

TEST(SdiFraming, LinesBecomeRecords)
{
    // A line of exactly record length, placed after the Z0 record only to show that nothing past
    // Z0 is kept.
    const QByteArray full(160, 'x');
    // A record whose first two bytes, "D0", are its type, padded to the full 160 bytes.
    const QByteArray d0 = "D0" + QByteArray(158, 'a');
    // Each case holds the input bytes, how many records should come out, and the 1-based line
    // numbers expected in skippedLines.
    struct Case
    {
        const char *what;
        QByteArray bytes;
        int records;
        QList<int> skipped;
    };
    const Case cases[] = {
        // 160, 159 (inner, skipped), 200 (first 160), 150 (last, padded).
        { "CR LF",
            d0 + "\r\n" + QByteArray(159, 'b') + "\r\n" + QByteArray(200, 'c') + "\r\n"
                + QByteArray(150, 'd'),
            3, { 2 } },
        { "LF only",
            d0 + "\n" + QByteArray(159, 'b') + "\n" + QByteArray(200, 'c') + "\n"
                + QByteArray(150, 'd') + "\n",
            3, { 2 } },
        { "CR only",
            d0 + "\r" + QByteArray(159, 'b') + "\r" + QByteArray(200, 'c') + "\r"
                + QByteArray(150, 'd'),
            3, { 2 } },
        // Reading ends at the Z0; what follows is not read, not even reported.
        { "Z0 ends",
            d0 + "\r\n" + "Z0" + QByteArray(158, ' ') + "\r\n" + QByteArray(10, 'e') + "\r\n"
                + full,
            2, {} },
        { "empty", QByteArray(), 0, {} },
        // Empty lines are skipped without a word.
        { "blank lines", "\r\n\r\n" + d0 + "\r\n\r\n", 1, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Sdi::Lines lines = Sdi::splitRecords(c.bytes);
        // ASSERT rather than EXPECT, so a wrong count ends this case before the loop below walks
        // the records.
        ASSERT_EQ(lines.records.size(), c.records);
        EXPECT_EQ(lines.skippedLines, c.skipped);
        // Kept records are 160 bytes whether they were exact, cut or padded.
        for (const SdiRecord &record : lines.records)
            EXPECT_EQ(record.bytes().size(), 160);
    }

    const Sdi::Lines lines
        = Sdi::splitRecords(d0 + "\n" + QByteArray(200, 'c') + "\n" + QByteArray(150, 'd'));
    EXPECT_EQ(lines.records.at(0).type(), QByteArray("D0"));
    EXPECT_EQ(lines.records.at(1).bytes(), QByteArray(160, 'c'));
    // The final 150-byte line gains 10 blanks to reach 160.
    EXPECT_EQ(lines.records.at(2).bytes(), QByteArray(150, 'd') + QByteArray(10, ' '));
    EXPECT_EQ(lines.lineNumbers, (QList<int> { 1, 2, 3 }));
}

TEST(SdiFraming, TypeIsExact)
{
    EXPECT_EQ(SdiRecord("a0" + QByteArray(158, ' ')).type(), QByteArray("a0"));
    // The type is compared byte for byte, so "a0" never matches "A0", even in a record only two
    // bytes long.
    EXPECT_NE(SdiRecord(QByteArray("a0")).type(), QByteArray("A0"));
}

TEST(SdiFields, WrittenAndRead)
{
    // A default record still comes out 160 bytes long once a field is written.
    SdiRecord record;
    // A 35-character name keeps 30.
    record.put(18, 30, QStringLiteral("Abcdefghijklmnopqrstuvwxyz123456789"));
    EXPECT_EQ(record.stored(18, 30), QStringLiteral("Abcdefghijklmnopqrstuvwxyz1234"));
    // Index 48 lies beyond the 30-column field written above, so it keeps its blank.
    EXPECT_EQ(record.bytes().at(48), ' ');
    // "é" is the byte E9; a character the code page lacks is "?"; a line end is a blank.
    record.put(1, 6, QString::fromUtf8("Zoé\nŁ"));
    // The five characters fill six columns: Z, o, E9, a blank for the newline, "?" for Ł, then a
    // pad blank.
    EXPECT_EQ(record.bytes().left(6), QByteArray("Zo\xE9 ? "));
    EXPECT_EQ(record.text(1, 3), QString::fromUtf8("Zoé"));
    EXPECT_EQ(record.bytes().size(), 160);
    // line() appends CR LF to the 160 bytes, giving 162.
    EXPECT_EQ(record.line().right(2), QByteArray("\r\n"));
    EXPECT_EQ(record.line().size(), 162);
}

TEST(SdiFields, Numbers)
{
    struct Case
    {
        QByteArray field;
        int value;
    };
    const Case cases[] = {
        { "9 ", 9 },
        { "09", 9 },
        { " 9", 9 },
        { "  ", 0 },
        { "AB", 0 },
        { "12AB", 12 },
        { "-5", 0 },
        { "\xFF\x00", 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        SdiRecord record(columns({ { 64, c.field } }));
        // number reads leading digits and ignores blanks around them. "12AB" gives 12, while a
        // sign, letters, blanks or non-ASCII bytes give 0.
        EXPECT_EQ(record.number(64, c.field.size()), c.value);
    }
    // padNumber left-justifies and never cuts, so 12345 in width 4 stays five characters.
    // twoDigits zero-pads instead.
    EXPECT_EQ(Sdi::padNumber(9, 2), QStringLiteral("9 "));
    EXPECT_EQ(Sdi::twoDigits(9), QStringLiteral("09"));
    EXPECT_EQ(Sdi::padNumber(12345, 4), QStringLiteral("12345"));
    EXPECT_EQ(Sdi::padNumber(50, 4), QStringLiteral("50  "));
}

TEST(SdiFields, Times)
{
    struct Case
    {
        float packed;
        const char *text;
    };
    // The packed value is minutes times 100 plus seconds: 105.32 is 1 minute and 05.32 seconds. 0
    // and 10000 both print NT, 20000 prints DQ and 30000 prints SCR.
    const Case cases[] = {
        { 25.31f, "25.31" },
        { 105.32f, "1:05.32" },
        { 0.0f, "NT" },
        { 10000.0f, "NT" },
        { 20000.0f, "DQ" },
        { 30000.0f, "SCR" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        SdiRecord record;
        record.put(89, 8, Sdi::timeText(c.packed));
        // Left-justified in its 8 columns.
        EXPECT_EQ(record.stored(89, 8), QString::fromLatin1(c.text).leftJustified(8));
    }
    // An hour time is cut to 8.
    SdiRecord record;
    // 6203.45 is 62 minutes and 03.45 seconds, so 1:02:03.45, and the 8 columns keep "1:02:03.".
    record.put(89, 8, Sdi::timeText(6203.45f));
    EXPECT_EQ(record.stored(89, 8), QStringLiteral("1:02:03."));

    EXPECT_FLOAT_EQ(Sdi::readTime(QStringLiteral("1:05.32")), 105.32f);
    EXPECT_FLOAT_EQ(Sdi::readTime(QStringLiteral("25.31")), 25.31f);
    // An empty string reads as 0, but "NT" reads as 10000, so only NT comes back as its packed
    // value.
    EXPECT_FLOAT_EQ(Sdi::readTime(QString()), 0.0f);
    EXPECT_FLOAT_EQ(Sdi::readTime(QStringLiteral("NT")), 10000.0f);
}

TEST(SdiFields, CodesAndDates)
{
    // Letters as the program's course codes, digits as the federation publishes them.
    const std::pair<const char *, int> courses[] = {
        { "Y", 1 },
        { "L", 2 },
        { "S", 3 },
        { "1", 3 },
        { "2", 1 },
        { "3", 2 },
        { " ", 1 },
        { "y", 1 },
        { "X", 1 },
    };
    // Y, L and S give 1, 2 and 3, while the digits 1, 2 and 3 give 3, 1 and 2. A blank, "y" and
    // "X" all give 1.
    for (const auto &[letter, key] : courses) {
        SCOPED_TRACE(letter);
        EXPECT_EQ(Sdi::readCourse(QString::fromLatin1(letter)), key);
    }
    EXPECT_EQ(Sdi::courseLetter(2), QStringLiteral("L"));
    // Key 0 has no letter, so courseLetter returns an empty string.
    EXPECT_EQ(Sdi::courseLetter(0), QString());

    // A bare seven-digit number gains a "000-" prefix, while one that already has a hyphen is left
    // as is.
    EXPECT_EQ(Sdi::phoneText(QStringLiteral("5551212")), QStringLiteral("000-5551212"));
    EXPECT_EQ(Sdi::phoneText(QStringLiteral("555-1212")), QStringLiteral("555-1212"));

    // With no two-letter prefix and no trimmed second argument, "ZZ" is used. With "CA", the
    // result stops at six characters, so "ABCDE" loses its E.
    EXPECT_EQ(Sdi::teamCode({}, {}, QStringLiteral("ABC")), QStringLiteral("ZZABC"));
    EXPECT_EQ(
        Sdi::teamCode(QStringLiteral("CA"), {}, QStringLiteral("ABCDE")), QStringLiteral("CAABCD"));
    EXPECT_EQ(
        Sdi::teamCode({}, QStringLiteral(" PC "), QStringLiteral("SSC")), QStringLiteral("PCSSC"));

    // Dates are written month, day, year. readDate rejects an impossible day (February 30) and a
    // string one digit short.
    EXPECT_EQ(Sdi::dateText(QDate(2014, 3, 7)), QStringLiteral("03072014"));
    EXPECT_EQ(Sdi::readDate(QStringLiteral("03072014")), QDate(2014, 3, 7));
    EXPECT_FALSE(Sdi::readDate(QStringLiteral("02302014")).isValid());
    EXPECT_FALSE(Sdi::readDate(QStringLiteral("0307201")).isValid());

    // leadingValue skips leading blanks and stops at the first character that cannot continue a
    // number: ":" leaves 1, and "NT" gives 0.
    EXPECT_DOUBLE_EQ(Sdi::leadingValue(QStringLiteral("1:05.32 ")), 1.0);
    EXPECT_DOUBLE_EQ(Sdi::leadingValue(QStringLiteral("NT")), 0.0);
    EXPECT_DOUBLE_EQ(Sdi::leadingValue(QStringLiteral(" 25.31")), 25.31);
}

// Names as the 28 name columns hold them: a middle initial, and names the columns cut, all of
// the first name (after the comma, or with the comma) or all of it but its first letter.
TEST(SdiFields, SwimmerNames)
{
    const struct
    {
        const char *columns;
        const char *last, *first, *initial;
        bool cut;
        const char *cutFrom;
    } cases[] = {
        { "Smith, Amy", "Smith", "Amy", "", false, "" },
        { "Smith, J", "Smith", "", "J", false, "" },
        // A first name whose last word is one letter reads as an initial: the look-ups weigh
        // the columns as a whole too.
        { "Smith, Ann B", "Smith", "Ann", "B", false, "" },
        { "Featherstonehaugh-Li, Mary A", "Featherstonehaugh-Li", "Mary", "A", true, "Mary A" },
        { "Featherstonehaugh-Montgom, J", "Featherstonehaugh-Montgom", "J", "", true, "J" },
        { "Featherstonehaugh-Montgomer,", "Featherstonehaugh-Montgomer", "", "", true, "" },
        { "Featherstonehaugh-Montgomery", "Featherstonehaugh-Montgomery", "", "", true, "" },
        { "Smith Amy", "Smith Amy", "", "", false, "" },
    };
    // The first five name strings fill all 28 columns, and exactly those are flagged as cut. A cut
    // lone letter such as J stays the first name, not the initial. Without a comma, everything is
    // the last name.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.columns);
        SdiRecord record;
        record.put(23, 28, QString::fromLatin1(c.columns));
        const Sdi::SwimmerName name = Sdi::readSwimmerName(record, 23);
        EXPECT_EQ(name.last, QString::fromLatin1(c.last));
        EXPECT_EQ(name.first, QString::fromLatin1(c.first));
        EXPECT_EQ(name.initial, QString::fromLatin1(c.initial));
        EXPECT_EQ(name.firstCut, c.cut);
        EXPECT_EQ(name.cutFrom, QString::fromLatin1(c.cutFrom));
    }
}
