// The IST driver over result files in the meet's "ist" folder.
#include "timing/ISTTimer.h"

#include "platform/prompts/ScriptedPrompter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

class ISTFixture : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(data.isValid()); }
    void put(const QString &name, const QByteArray &text)
    {
        QDir(data.path()).mkpath(QStringLiteral("ist"));
        QFile file(QDir(data.path()).filePath(QStringLiteral("ist/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QTemporaryDir data;
};

} // namespace

TEST_F(ISTFixture, FolderIsMadeWithoutChangingTheWorkingDirectory)
{
    const QString before = QDir::currentPath();
    ISTTimer driver(data.path());
    EXPECT_TRUE(QDir(data.path()).exists(QStringLiteral("ist")));
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_TRUE(driver.prefix().isEmpty());
    EXPECT_FALSE(driver.GetRace(5, 2));
    EXPECT_EQ(driver.getTimerName(), QStringLiteral("IST Timing"));
    EXPECT_FALSE(driver.usesPorts());
}

TEST_F(ISTFixture, NamesAreMatchedByTheirStructure)
{
    const struct
    {
        const char *name;
        bool match;
    } cases[] = {
        { "ABC-005-02F1.gen", true },
        { "ABC-005-02F.gen", true },
        { "abc-005-02f9.GEN", true },
        { "ABC-005-02.gen", false },
        { "ABC-005-03F1.gen", false },
        { "ABD-005-02F1.gen", false },
        { "ABC-05-02F1.gen", false },
        { "ABC-005-02F1.txt", false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ISTTimer::matches(QString::fromLatin1(c.name), "ABC", 5, 2), c.match);
    }
    // A prefix is never a pattern.
    EXPECT_FALSE(ISTTimer::matches("ABC-005-02F1.gen", "*", 5, 2));
    EXPECT_TRUE(ISTTimer::matches("-005-02F1.gen", "", 5, 2));
}

TEST_F(ISTFixture, RaceIsReadFromItsFile)
{
    put("ABC-001-01F1.gen", "x;y;1\r\n1;30.00;\r\n");
    put("ABC-005-02F1.gen", "x;y;3\r\n1;30.10;65.32;100.00;99.98\r\n2;31;66;101;\r\n");
    put("ZZZ-005-02F1.gen", "x;y;1\r\n1;10.00;\r\n");
    ISTTimer driver(data.path());
    EXPECT_EQ(driver.prefix(), QStringLiteral("ABC"));
    ASSERT_TRUE(driver.GetRace(5, 2));
    EXPECT_EQ(driver.getEventNumber(), 5);
    EXPECT_EQ(driver.getHeatNumber(), 2);
    EXPECT_EQ(driver.getRaceNumber(), 1);
    const QList<float> splits = driver.getSplits(1);
    ASSERT_EQ(splits.size(), 3);
    EXPECT_FLOAT_EQ(splits[0], 30.10f);
    EXPECT_FLOAT_EQ(splits[1], 105.32f);
    EXPECT_FLOAT_EQ(splits[2], 140.0f);
    EXPECT_FLOAT_EQ(driver.getTimes(1), 140.0f); // the third split
    EXPECT_FLOAT_EQ(driver.getBackup(1), 139.98f);
    EXPECT_FLOAT_EQ(driver.getTimes(2), 141.0f);
    EXPECT_EQ(driver.getBackup(2), 0.0f);
    EXPECT_TRUE(driver.getSplits(3).isEmpty());

    // Another race clears every lane first: no backup, no lane 2 there.
    ASSERT_TRUE(driver.GetRace(1, 1));
    EXPECT_FLOAT_EQ(driver.getTimes(1), 30.0f);
    EXPECT_EQ(driver.getBackup(1), 0.0f);
    EXPECT_EQ(driver.getTimes(2), 0.0f);
    EXPECT_TRUE(driver.getSplits(2).isEmpty());

    // Stepping is not served: the race stays.
    driver.GetNextRace();
    driver.GetRaceByNumber(3);
    EXPECT_FLOAT_EQ(driver.getTimes(1), 30.0f);

    // Not found: no race is held, so that the one before is not saved in its place.
    EXPECT_TRUE(driver.holdsRace());
    EXPECT_FALSE(driver.GetRace(9, 9));
    EXPECT_FALSE(driver.holdsRace());
    EXPECT_EQ(driver.getEventNumber(), 0);
    EXPECT_EQ(driver.getTimes(1), 0.0f);
    EXPECT_TRUE(driver.getSplits(1).isEmpty());
}

// File contents at the edges: (text, lane 1 time, backup, splits of lane 1, time of lane 10).
// Each is read by a driver made when the files were there, and by one made before the meet's
// first file was written (the timing window opened before the first race): the folder is looked
// at at every Get Race, so the files are found all the same. Made with the folder empty, the
// driver looked for names beginning with "-" and found no race ever after.
TEST_F(ISTFixture, FileContentsAtTheEdges)
{
    QByteArray eleven = "x;y;1\n";
    for (int lane = 1; lane <= 11; ++lane)
        eleven += QByteArray::number(lane) + ";" + QByteArray::number(20 + lane) + ";\n";
    const struct
    {
        const char *name;
        QByteArray text;
        bool found;
        float time;
        float backup;
        int splits;
        float lane10;
    } cases[] = {
        { "no splits", "x;y;0\n1;45.5\n", true, 0, 45.5f, 0, 0 },
        { "eleven lane lines", eleven, true, 21, 0, 1, 30 },
        { "no backup field", "x;y;1\n1;30\n", true, 30, 0, 1, 0 },
        { "trailing empty lines", "x;y;1\r\n1;30;31\r\n\r\n\r\n", true, 30, 31, 1, 0 },
        { "no line end after a last line with every field", "x;y;1\n1;30;31", true, 30, 31, 1, 0 },
        { "no line end after an empty backup", "x;y;1\r\n1;30;", true, 30, 0, 1, 0 },
        { "blanks and a sign around the numbers", "x;y;1\n 1 ; +30.50 ;31. \n", true, 30.5f, 31, 1,
            0 },
        // Not a whole race: no race held.
        { "a time with text after its number", "x;y;1\n1;30.5s;31\n", false, 0, 0, 0, 0 },
        { "no line end after a last line without its backup field", "x;y;1\n1;30", false, 0, 0, 0,
            0 },
        { "count larger than the fields", "x;y;2147483647\n1;30;31\n", false, 0, 0, 0, 0 },
        { "negative count", "x;y;-4\n1;30;31\n", false, 0, 0, 0, 0 },
        { "no count", "x\n1;30;31\n", false, 0, 0, 0, 0 },
        { "no lane line", "x;y;1\n", false, 0, 0, 0, 0 },
        { "empty file", "", false, 0, 0, 0, 0 },
        { "line ends only", "\n", false, 0, 0, 0, 0 },
    };
    for (const auto &c : cases) {
        for (const bool madeFirst : { false, true }) {
            SCOPED_TRACE(
                std::string(c.name) + (madeFirst ? ", driver made before the first file" : ""));
            QDir(data.path()).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(data.path()));
            std::optional<ISTTimer> driver;
            if (madeFirst) {
                driver.emplace(data.path());
                EXPECT_FALSE(driver->GetRace(7, 1));
            }
            put("ABC-007-01F.gen", "x;y;1\n1;7.00;\n");
            put("ABC-007-02F.gen", c.text);
            if (!madeFirst)
                driver.emplace(data.path());
            // Every row is tried, so that a failure shows all the rows it strikes.
            const bool first = driver->GetRace(7, 1);
            EXPECT_TRUE(first);
            if (!first)
                continue;
            EXPECT_EQ(driver->GetRace(7, 2), c.found);
            EXPECT_FLOAT_EQ(driver->getTimes(1), c.time);
            EXPECT_FLOAT_EQ(driver->getBackup(1), c.backup);
            EXPECT_EQ(driver->getSplits(1).size(), c.splits);
            EXPECT_FLOAT_EQ(driver->getTimes(10), c.lane10);
        }
    }
}

// A lane line holding a number that is no swim's time (too long for a float, negative, of 100
// minutes and more) is no whole race: the file is refused naming that lane, and no lane is read.
// Read as none, the time stored NT over the swimmer's time without a word.
TEST_F(ISTFixture, LinesWithImpossibleTimesAreRefused)
{
    const QByteArray forty(40, '9');
    const struct
    {
        const char *name;
        QByteArray line;
    } cases[] = {
        { "forty-digit split", "1;30;" + forty + ";31" },
        { "forty-digit final time", "1;30;" + forty },
        { "forty-digit backup", "1;30;31;" + forty },
        { "100 minutes", "1;30;6000;31" },
        { "negative", "1;30;-31;31" },
        { "negative backup", "1;30;31;-0.01" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ISTTimer driver(data.path());
        ASSERT_TRUE(driver.readResultText(QStringLiteral("x;y;2\n1;28;58;58.5\n2;29.5;59.99;\n")));
        const QString damaged = QString::fromLatin1("x;y;2\n" + c.line + "\n2;29.5;59.99;60.01\n");
        EXPECT_FALSE(driver.readResultText(damaged));
        EXPECT_TRUE(ISTTimer::damage(damaged).startsWith(QStringLiteral("lane 1 ")))
            << ISTTimer::damage(damaged).toStdString();
        // Nothing of the damaged file is taken: what was read before stays.
        EXPECT_FLOAT_EQ(driver.getTimes(1), 58.0f);
        EXPECT_EQ(driver.getBackup(2), 0.0f);
    }
}

TEST_F(ISTFixture, OversizedOrUnreadableFilesAreNoRace)
{
    put("ABC-007-01F.gen", "x;y;1\n1;7.00;\n");
    put("ABC-007-02F.gen", "x;y;1\n" + QByteArray(ISTTimer::MaxFileBytes, ';'));
    ASSERT_TRUE(QDir(data.path()).mkpath(QStringLiteral("ist/ABC-007-03F.gen")));
    ScriptedPrompter prompter;
    ISTTimer driver(data.path(), &prompter);
    ASSERT_TRUE(driver.GetRace(7, 1));
    EXPECT_FALSE(driver.GetRace(7, 2));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains(QStringLiteral("ABC-007-02F.gen")));
    EXPECT_FALSE(driver.GetRace(7, 3)); // a folder of that name: no file, no message
    EXPECT_FALSE(driver.holdsRace());
    EXPECT_EQ(prompter.messages.size(), 1u);
}

// A result file that is not a whole race (garbage, or a race cut while it was written, whose
// last time would read short: 30.0 for 30.08) is refused with a message naming the file, and no
// race is held, so that nothing is offered to save. The race read before is gone too.
TEST_F(ISTFixture, FileThatIsNoWholeRaceIsRefusedNamingIt)
{
    const QByteArray whole = "x;y;2\r\n1;15.02;30.08;30.10\r\n2;15.50;31.00;31.02\r\n";
    QRandomGenerator random(62);
    QByteArray garbage;
    for (int i = 0; i < 600; ++i)
        garbage.append(char(random.bounded(256)));
    const struct
    {
        const char *name;
        QByteArray text;
    } cases[] = {
        { "cut in the last time", whole.left(whole.size() - 10) },
        { "cut before the backup's separator", whole.left(whole.indexOf("31.02") - 1) },
        { "cut in a lane line's splits", whole.left(whole.indexOf("2;15.50") + 6) + "\r\n" },
        { "garbage", garbage },
        { "garbage lines", "x;y;2\r\nlane one;fast;slow;\r\n" },
        { "text", "Race results will appear here.\r\n" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(data.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(data.path()));
        put("ABC-007-01F.gen", "x;y;1\n1;7.00;\n");
        put("ABC-007-02F9.gen", c.text);
        ScriptedPrompter prompter;
        ISTTimer driver(data.path(), &prompter);
        ASSERT_TRUE(driver.GetRace(7, 1));
        EXPECT_FALSE(driver.GetRace(7, 2));
        EXPECT_FALSE(driver.holdsRace());
        for (int lane = 1; lane <= 10; ++lane)
            EXPECT_EQ(driver.getTimes(lane), 0.0f) << lane;
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_TRUE(prompter.messages[0].text.contains(QStringLiteral("ABC-007-02F9.gen")))
            << prompter.messages[0].text.toStdString();
        // The whole file is read.
        put("ABC-007-02F9.gen", whole);
        ASSERT_TRUE(driver.GetRace(7, 2));
        EXPECT_FLOAT_EQ(driver.getTimes(1), 30.08f);
        EXPECT_FLOAT_EQ(driver.getBackup(2), 31.02f);
        EXPECT_EQ(prompter.messages.size(), 1u);
    }
}

// A time field that is not a number of seconds refuses the file, naming it and the lane: a time
// in minutes read as its leading number gave 1.00 to every swimmer of the heat, and a field with
// letters its leading number or none, and a negative time or one of 100 minutes, which is no
// swim's, as none (NT). Each time field of each lane (a split, the final time, the backup) is
// filled in turn. The status line's word names the file too; the whole file is read.
TEST_F(ISTFixture, ATimeFieldThatIsNotSecondsRefusesTheFileNamingTheLane)
{
    const QList<QByteArray> lanes = { "1;15.02;30.08;30.10", "2;15.50;31.00;31.02" };
    const char *fillings[] = { "1:01.19", "abc", "30.08x", "30,08", "1e2", "30.0.8", "--30",
        "-29.30", "6000.00", "6000" };
    for (int lane = 1; lane <= 2; ++lane) {
        for (int field = 1; field <= 3; ++field) {
            for (const char *filling : fillings) {
                SCOPED_TRACE("lane " + std::to_string(lane) + ", field " + std::to_string(field)
                    + ": " + filling);
                QList<QByteArray> lines = lanes;
                QList<QByteArray> fields = lines[lane - 1].split(';');
                fields[field] = filling;
                lines[lane - 1] = fields.join(';');
                QDir(data.path()).removeRecursively();
                ASSERT_TRUE(QDir().mkpath(data.path()));
                put("ABC-007-01F.gen", "x;y;1\n1;7.00;\n");
                put("ABC-007-02F1.gen", "x;y;2\r\n" + lines.join("\r\n") + "\r\n");
                ScriptedPrompter prompter;
                ISTTimer driver(data.path(), &prompter);
                ASSERT_TRUE(driver.GetRace(7, 1));
                EXPECT_TRUE(driver.refusedText().isEmpty());
                EXPECT_FALSE(driver.GetRace(7, 2));
                EXPECT_FALSE(driver.holdsRace());
                EXPECT_EQ(driver.getTimes(1), 0.0f);
                EXPECT_EQ(driver.getTimes(2), 0.0f);
                EXPECT_EQ(prompter.messages.size(), 1u);
                const QString said
                    = prompter.messages.empty() ? QString() : prompter.messages[0].text;
                EXPECT_TRUE(said.contains(QStringLiteral("ABC-007-02F1.gen"))
                    && said.contains(QStringLiteral("lane %1 ").arg(lane)))
                    << said.toStdString();
                EXPECT_TRUE(driver.refusedText().contains(QStringLiteral("ABC-007-02F1.gen")))
                    << driver.refusedText().toStdString();

                put("ABC-007-02F1.gen", "x;y;2\r\n" + lanes.join("\r\n") + "\r\n");
                ASSERT_TRUE(driver.GetRace(7, 2));
                EXPECT_TRUE(driver.refusedText().isEmpty());
                EXPECT_FLOAT_EQ(driver.getTimes(2), 31.0f);
            }
        }
    }
}

// A file cut at any place and then written again whole after the cut: read up to the line ends,
// the lines after the cut stood one lane early, lane 2's swimmer taking lane 1's time. Each line
// names its lane, so such a file is refused, naming the lane whose line does not hold; where
// the cut leaves the first line's count whole, the lanes are all read as they stand. The first
// line holds numbers only, as a lane line does: read as lane 2, it would give a time of 2.00.
TEST_F(ISTFixture, AFileCutAndWrittenAgainNeverShiftsALane)
{
    const QByteArray whole = "7;2;2\r\n1;15.02;30.08;30.10\r\n2;15.50;31.00;31.02\r\n"
                             "3;15.70;31.40;31.41\r\n";
    const float finals[] = { 30.08f, 31.0f, 31.4f };
    for (qsizetype at = 1; at < whole.size(); ++at) {
        SCOPED_TRACE("cut after " + std::to_string(at) + " of " + std::to_string(whole.size())
            + " bytes, then the whole file");
        QDir(data.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(data.path()));
        put("ABC-007-02F1.gen", whole.left(at) + whole);
        ScriptedPrompter prompter;
        ISTTimer driver(data.path(), &prompter);
        driver.setSwimmerLanes({ 1, 2, 3 });
        const bool read = driver.GetRace(7, 2);
        // A cut in the first line may leave its count whole (its first two fields are not
        // read); a cut after it always leaves a lane line that does not hold.
        if (at > whole.indexOf('\n')) {
            EXPECT_FALSE(read);
        }
        if (!read) {
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_TRUE(prompter.messages[0].text.contains(QStringLiteral("ABC-007-02F1.gen")));
            for (int lane = 1; lane <= 10; ++lane)
                EXPECT_EQ(driver.getTimes(lane), 0.0f) << lane;
            continue;
        }
        EXPECT_TRUE(prompter.messages.empty());
        for (int lane = 1; lane <= 3; ++lane)
            EXPECT_FLOAT_EQ(driver.getTimes(lane), finals[lane - 1]) << lane;
    }
}

// A file of a heat whose swimmers swim in lanes 1, 2, 4 and 6, cut at every place: at each line
// end (a file cut while it was written), between CR and LF, and inside every line. It is a
// race only when it has a line for every swimmer's lane, the last one whole (ended, or with
// every field): a file cut at the line end before lane 6's line read lane 6 as no time, and one
// cut inside a final time read it short. A file may leave out the empty lanes after the last
// swimmer's (here 5 and 6, with swimmers in 1, 2 and 4 only), which the race then does not give.
TEST_F(ISTFixture, AFileCutAtAnyLineEndOrInsideALineIsNoRaceOfItsHeat)
{
    const QByteArray whole = "x;y;2\r\n1;15.02;30.08;30.10\r\n2;15.50;31.00;31.02\r\n3;;;\r\n"
                             "4;14.90;29.95;29.97\r\n5;;;\r\n6;16.01;32.44;\r\n";
    const struct
    {
        const char *heat;
        QList<int> swimmers;
    } heats[]
        = { { "swimmers in 1, 2, 4, 6", { 1, 2, 4, 6 } }, { "swimmers in 1, 2, 4", { 1, 2, 4 } } };
    for (const auto &h : heats) {
        for (qsizetype at = 1; at <= whole.size(); ++at) {
            const QByteArray text = whole.left(at);
            SCOPED_TRACE(std::string(h.heat) + ", the first " + std::to_string(at) + " of "
                + std::to_string(whole.size()) + " bytes");
            // Lines ended: each one after the first is a lane. A last lane line without its
            // end is one when it has every field: its final time is followed by a separator.
            const bool lineEnd = text.endsWith('\n') || text.endsWith('\r');
            const bool lastWhole = !lineEnd && text.contains('\n')
                && text.mid(text.lastIndexOf('\n') + 1).count(';') >= 3;
            const int lanes = int(text.count('\r')) - 1 + (lastWhole ? 1 : 0);
            const bool race = (lineEnd || lastWhole) && lanes >= h.swimmers.last();
            QDir(data.path()).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(data.path()));
            put("ABC-007-02F1.gen", text);
            ScriptedPrompter prompter;
            ISTTimer driver(data.path(), &prompter);
            driver.setSwimmerLanes(h.swimmers);
            EXPECT_EQ(driver.GetRace(7, 2), race);
            EXPECT_EQ(driver.holdsRace(), race);
            EXPECT_EQ(prompter.messages.size(), race ? 0u : 1u);
            if (!race) {
                EXPECT_TRUE(!prompter.messages.empty()
                    && prompter.messages[0].text.contains(QStringLiteral("ABC-007-02F1.gen")));
                for (int lane = 1; lane <= 10; ++lane)
                    EXPECT_EQ(driver.getTimes(lane), 0.0f) << lane;
                continue;
            }
            // No final time is read short.
            const float finals[] = { 30.08f, 31.0f, 0, 29.95f, 0, 32.44f };
            for (int lane = 1; lane <= 10; ++lane) {
                EXPECT_EQ(driver.givesLane(lane), lane <= lanes) << lane;
                EXPECT_FLOAT_EQ(driver.getTimes(lane), lane <= lanes ? finals[lane - 1] : 0.0f)
                    << lane;
            }
        }
    }
}

TEST_F(ISTFixture, FuzzedContentsAreRead)
{
    QRandomGenerator random(122);
    const QByteArray alphabet = "0123456789;.;\n\r -:x";
    put("ABC-001-01F.gen", "x");
    ISTTimer driver(data.path());
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 500) {
        QByteArray text;
        for (int n = random.bounded(300); n > 0; --n)
            text.append(random.bounded(4) == 0 ? char(random.bounded(256))
                                               : alphabet[random.bounded(int(alphabet.size()))]);
        const bool read = driver.readResultText(QString::fromLatin1(text));
        for (int lane = 0; lane <= 11 && read; ++lane) {
            driver.getTimes(lane);
            ASSERT_LE(driver.getSplits(lane).size(), text.size());
        }
    }
}
