/*
 * Tests AgeListFile against files in a temporary folder: write turns each group into one line of
 * two padded ages, and read gives them back with a status of Missing, Read or Failed. Read accepts
 * every form the age parser knows and passes over lines it does not recognise. The last test
 * checks that setAgeString reports whether it recognised the text and leaves the ages as they were
 * when it did not.
 */
#include "foundation/AgeListFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

AgeGroup group(int minage, int maxage)
{
    AgeGroup g;
    g.setMinage(minage);
    g.setMaxage(maxage);
    return g;
}

// A failed ASSERT_TRUE here returns only from this helper, so the calling test goes on.
void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(AgeListFileTest, WritesEachGroupAsItsTwoAgesAndReadsThemBack)
{
    QTemporaryDir dir;
    const AgeListFile file(dir.filePath("ages.dat"));
    QList<AgeGroup> groups;
    // A path with no file yet reads as Missing.
    EXPECT_EQ(file.read(&groups), AgeListFile::Status::Missing);

    ASSERT_TRUE(file.write({ group(11, 12), group(0, 99), group(15, 99) }));
    QFile written(file.path());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Each group is its two ages padded with spaces around a comma, ended by CRLF: 0 and 99 become
    // " 0 ,  99 ".
    EXPECT_EQ(written.readAll(), QByteArray(" 11 ,  12 \r\n 0 ,  99 \r\n 15 ,  99 \r\n"));

    ASSERT_EQ(file.read(&groups), AgeListFile::Status::Read);
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].minage(), 11);
    EXPECT_EQ(groups[0].maxage(), 12);
    EXPECT_TRUE(groups[1].isSenior());
    EXPECT_EQ(groups[2].minage(), 15);
}

// Any form the age parser reads is taken; a line it does not recognise (an empty line among
// them) is passed over instead of repeating the group before it.
TEST(AgeListFileTest, ReadsEveryParserFormAndPassesOverUnknownLines)
{
    QTemporaryDir dir;
    const AgeListFile file(dir.filePath("ages.dat"));
    writeRaw(file.path(), "10&U\n\nnonsense\r\n9-10\r\n15/O\r\nSenior");
    QList<AgeGroup> groups;
    ASSERT_EQ(file.read(&groups), AgeListFile::Status::Read);
    // Six lines give four groups: the empty line and "nonsense" are skipped, and "Senior" counts
    // without a line end.
    ASSERT_EQ(groups.size(), 4);
    EXPECT_EQ(groups[0].maxage(), 10);
    EXPECT_EQ(groups[1].minage(), 9);
    EXPECT_EQ(groups[2].maxage(), 99);
    EXPECT_TRUE(groups[3].isSenior());
}

TEST(AgeListFileTest, AFileThatCannotBeReadIsReportedAsFailed)
{
    QTemporaryDir dir;
    const AgeListFile folder(dir.path()); // a folder in place of the file
    QList<AgeGroup> groups;
    QString error;
    EXPECT_EQ(folder.read(&groups, &error), AgeListFile::Status::Failed);
    EXPECT_FALSE(error.isEmpty());

    const AgeListFile large(dir.filePath("ages.dat"));
    // One byte over MaxBytes is enough to fail, and the list comes back empty.
    writeRaw(large.path(), QByteArray(AgeListFile::MaxBytes + 1, '1'));
    EXPECT_EQ(large.read(&groups, &error), AgeListFile::Status::Failed);
    EXPECT_TRUE(groups.isEmpty());
}

TEST(AgeListFileTest, TheParserTellsWhetherItRecognisedTheText)
{
    struct Case
    {
        const char *text;
        bool recognised;
    };
    // A lone number such as "12" is no form the parser knows.
    const Case cases[]
        = { { "10&U", true }, { "11-12", true }, { "Senior", true }, { "8 yr old", true },
              { "13, 99", true }, { "", false }, { "juniors", false }, { "12", false } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        AgeGroup g = group(3, 4);
        EXPECT_EQ(g.setAgeString(QString::fromLatin1(c.text)), c.recognised);
        // When the text is not recognised, the earlier ages 3 and 4 must still be there.
        if (!c.recognised) {
            EXPECT_EQ(g.minage(), 3);
            EXPECT_EQ(g.maxage(), 4);
        }
    }
}
