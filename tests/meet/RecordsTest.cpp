#include "support/TestMeetDb.h"

#include "meet/records.h"
#include "platform/prompts/ScriptedPrompter.h"

#include <QFile>

namespace {
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

class RecordsTest : public TestMeetDb
{
protected:
    void SetUp() override
    {
        TestMeetDb::SetUp();
        m_records.setDB(db());
    }

    void addName(const QString &name)
    {
        db().exec("INSERT INTO RecordNames (RName) VALUES (?)", { name });
    }
    void addRecord(int nameKey, int eventKey, const QString &holder, float time)
    {
        db().exec("INSERT INTO Records (RNameKey, EventKey, Holder, RecordTime) "
                  "VALUES (?, ?, ?, ?)",
            { nameKey, eventKey, holder, time });
    }
    // What the meet holds, for comparing before and after a refused import.
    QString snapshot()
    {
        QString text;
        Recordset rs = Recordset::openQuery(db(),
            "SELECT RecordNames.RNameKey, RName, EventKey, Holder, RecordTime FROM "
            "RecordNames LEFT JOIN Records ON Records.RNameKey = RecordNames.RNameKey "
            "ORDER BY RecordNames.RNameKey, Records.recordKey");
        for (; !rs.eof(); rs.moveNext())
            text += QStringLiteral("%1|%2|%3|%4|%5\n")
                        .arg(rs.getInt("RNameKey"))
                        .arg(rs.getText("RName"))
                        .arg(rs.getInt("EventKey"))
                        .arg(rs.getText("Holder"))
                        .arg(rs.getSingle("RecordTime"));
        return text;
    }

    records m_records;
    ScriptedPrompter m_prompter;
};

TEST_F(RecordsTest, SetDbMadeTheTablesOfAMeetWithoutThem)
{
    EXPECT_TRUE(db().tableExists("RecordNames"));
    EXPECT_TRUE(db().tableExists("Records"));
    records again;
    again.setDB(db()); // tables present: nothing happens
    EXPECT_EQ(count("SELECT COUNT(*) FROM Records"), 0);
}

TEST_F(RecordsTest, MarksByPositionAndWhatATimeEarns)
{
    for (const char *name : { "Pool", "Meet", "Club", "State", "National", "World" })
        addName(name);
    const float times[] = { 50.0f, 58.0f, 0.0f, 57.5f, 55.0f, 60.0f };
    for (int i = 0; i < 6; ++i)
        addRecord(i + 1, 4, QStringLiteral("Holder %1").arg(i + 1), times[i]);
    addRecord(1, 5, "Other event", 99.0f);

    const QList<RecordHolder> list = m_records.getRecords(4);
    ASSERT_EQ(list.size(), 6);
    const char *marks[] = { "*", "+", "|", "!", "#", "#" };
    const char *names[] = { "Pool", "Meet", "Club", "State", "National", "World" };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].getName(), QString::fromLatin1(marks[i]) + names[i]);
        EXPECT_EQ(list[i].getHolder(), QStringLiteral("Holder %1").arg(i + 1));
    }

    const struct
    {
        float time;
        const char *mark;
    } cases[] = {
        { 61.0f, " " }, // beats nothing
        { 60.0f, " " }, // equal is no record
        { 59.99f, "#" }, // only the sixth
        { 57.9f, "+" },
        { 57.49f, "+" }, // beats the fourth too: the first in list order marks
        { 49.0f, "*" },
        { 0.0f, "*" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(m_records.getThisRecChar(c.time), QString::fromLatin1(c.mark));
    }
    // A record of time 0 never marks, and an event without records marks nothing.
    m_records.getRecords(9);
    EXPECT_EQ(m_records.getThisRecChar(1.0f), " ");
    EXPECT_EQ(records::getRecChar(0), "#");
    EXPECT_EQ(records::getRecChar(6), "#");
    EXPECT_EQ(records::getRecChar(3), "|");
}

TEST_F(RecordsTest, ImportReplacesNamesAndRecords)
{
    addName("Old");
    addRecord(1, 1, "Old holder", 70.0f);
    // Written where the older program ran, whose file names ignore case.
    writeFile(folder() + "/Rivo5.INI",
        "[Meet]\nRecord1=Pool Record\nRecord2=Meet Record\nRecord3=\nRecord4=Club\n");
    // Saved again by a newer editor: UTF-8 with its byte-order mark. The third line of an
    // event is Record3's, which has no name: it is left out, and the fourth stays Club's.
    writeFile(folder() + "/records.dat",
        "\xEF\xBB\xBF"
        "28.5 Zo\xC3\xAB Q Public\r\n102.34\r\n99.99 No Name\r\n101.5  Two  Words \r\n" // event 1
        "1:05.32 Colon Time\n\n"); // event 2, 2 lines
    ASSERT_TRUE(m_records.import(folder() + "/records.dat", m_prompter));
    EXPECT_TRUE(m_prompter.messages.empty());

    // Three names (Record3 is empty), with new keys after the old one.
    Recordset names = Recordset::openQuery(db(), "SELECT * FROM RecordNames ORDER BY RNameKey");
    QStringList nameTexts;
    for (; !names.eof(); names.moveNext())
        nameTexts << names.getText("RName");
    EXPECT_EQ(nameTexts, (QStringList { "Pool Record", "Meet Record", "Club" }));
    EXPECT_GT(count("SELECT MIN(RNameKey) FROM RecordNames"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Records WHERE Holder = 'Old holder'"), 0);

    const QList<RecordHolder> first = m_records.getRecords(1);
    ASSERT_EQ(first.size(), 3);
    EXPECT_EQ(first[0].getName(), "*Pool Record");
    EXPECT_FLOAT_EQ(first[0].getTime(), 28.5f);
    EXPECT_EQ(first[0].getHolder(), QString::fromUtf8("Zo\xC3\xAB Q Public"));
    EXPECT_EQ(first[1].getName(), "+Meet Record");
    EXPECT_FLOAT_EQ(first[1].getTime(), 102.34f);
    EXPECT_EQ(first[1].getHolder(), "");
    EXPECT_EQ(first[2].getName(), "|Club");
    EXPECT_FLOAT_EQ(first[2].getTime(), 101.5f);
    EXPECT_EQ(first[2].getHolder(), "Two  Words");

    const QList<RecordHolder> second = m_records.getRecords(2);
    ASSERT_EQ(second.size(), 2);
    EXPECT_FLOAT_EQ(second[0].getTime(), 1.0f); // minutes:seconds keeps only the minutes
    EXPECT_EQ(second[0].getHolder(), "Colon Time");
    EXPECT_FLOAT_EQ(second[1].getTime(), 0.0f); // the empty line
    EXPECT_EQ(second[1].getHolder(), "");

    // The older version's own files are in code page 1252.
    writeFile(folder() + "/old.dat",
        "31.2 Ren\xE9"
        "e \x96 Club\n");
    ASSERT_TRUE(m_records.import(folder() + "/old.dat", m_prompter));
    EXPECT_EQ(m_records.getRecords(1).first().getHolder(),
        QString::fromUtf8("Ren\xC3\xA9"
                          "e \xE2\x80\x93 Club"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Records"), 1);
}

TEST_F(RecordsTest, RefusedImportLeavesTheRecordsAndSaysWhy)
{
    addName("Pool Record");
    addRecord(1, 1, "Kept", 30.0f);
    const QString before = snapshot();
    writeFile(folder() + "/rivo5.ini", "[Meet]\nRecord1=Pool\n");
    writeFile(folder() + "/good-names-bad-line.dat", "28.5 Jane\nJones 29.1\n");
    writeFile(folder() + "/empty.dat", "");
    writeFile(folder() + "/binary.dat", QByteArray("28.5 A\n\0\x01\x02", 9));
    // Forty digits are past a float: stored, the time would be infinity, a record every
    // result beats.
    writeFile(folder() + "/huge-time.dat", "28.5 Jane\n" + QByteArray(40, '9') + " Joe\n");
    QTemporaryDir noNames;
    writeFile(noNames.filePath("records.dat"), "28.5 Jane\n");

    const struct
    {
        QString path;
        const char *why;
    } cases[] = {
        { folder() + "/missing.dat", "was not found" },
        { folder() + "/good-names-bad-line.dat", "Line 2" },
        { folder() + "/empty.dat", "holds no records" },
        { folder() + "/binary.dat", "binary" },
        { folder() + "/huge-time.dat", "Line 2" },
        { noNames.filePath("records.dat"), "rivo5.ini" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        m_prompter.messages.clear();
        EXPECT_FALSE(m_records.import(c.path, m_prompter));
        ASSERT_EQ(m_prompter.messages.size(), 1u);
        EXPECT_TRUE(m_prompter.messages[0].text.contains(QString::fromLatin1(c.why)))
            << m_prompter.messages[0].text.toStdString();
        EXPECT_TRUE(m_prompter.messages[0].text.contains("unchanged"));
        EXPECT_EQ(snapshot(), before);
    }
}

// The older program read a line up to a carriage return, with or without a line feed after
// it; a file whose lines end in a carriage return alone must not read as one long line
// whose holder swallows the records after it.
TEST_F(RecordsTest, EveryKindOfLineEndEndsALine)
{
    writeFile(folder() + "/rivo5.ini", "[Meet]\nRecord1=Pool\nRecord2=Meet\n");
    const struct
    {
        const char *name;
        QByteArray bytes;
    } files[] = {
        { "cr", "28.5 Ann Lee\r102.34 Bo Ng\r" },
        { "crlf", "28.5 Ann Lee\r\n102.34 Bo Ng\r\n" },
        { "lf", "28.5 Ann Lee\n102.34 Bo Ng" },
    };
    for (const auto &f : files) {
        SCOPED_TRACE(f.name);
        const QString path = folder() + "/" + f.name + ".dat";
        writeFile(path, f.bytes);
        ASSERT_TRUE(m_records.import(path, m_prompter));
        const QList<RecordHolder> list = m_records.getRecords(1);
        ASSERT_EQ(list.size(), 2);
        EXPECT_FLOAT_EQ(list[0].getTime(), 28.5f);
        EXPECT_EQ(list[0].getHolder(), "Ann Lee");
        EXPECT_FLOAT_EQ(list[1].getTime(), 102.34f);
        EXPECT_EQ(list[1].getHolder(), "Bo Ng");
        EXPECT_EQ(count("SELECT COUNT(*) FROM Records"), 2);
    }
}

// A diving record is a score: the dives above it take its mark, the dives below it and the
// result codes (no score, disqualified, scratched) none. With records of 220.00 and 250.00,
// of ten dives only the four above 220.00 are marked.
TEST_F(RecordsTest, AHigherScoreBeatsADivingRecord)
{
    addName("Pool");
    addName("Meet");
    const int diving = addEvent(8);
    addRecord(1, diving, "Pool holder", 250.0f);
    addRecord(2, diving, "Meet holder", 220.0f);
    m_records.getRecords(diving);
    const struct
    {
        float score;
        const char *mark;
    } cases[] = {
        { 295.35f, "*" },
        { 250.5f, "*" },
        { 250.0f, "+" },
        { 221.0f, "+" },
        { 220.0f, " " },
        { 219.99f, " " },
        { 180.0f, " " },
        { 0.0f, " " },
        { 10000.0f, " " },
        { 20000.0f, " " },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(m_records.getThisRecChar(c.score), QString::fromLatin1(c.mark));
    }
    // The next event's records are swum times again.
    const int free = addEvent(1);
    addRecord(1, free, "Swimmer", 30.0f);
    m_records.getRecords(free);
    EXPECT_EQ(m_records.getThisRecChar(29.0f), "*");
    EXPECT_EQ(m_records.getThisRecChar(31.0f), " ");
}
