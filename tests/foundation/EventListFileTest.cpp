#include "foundation/EventListFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The leading decimal number of a line, blanks and tabs skipped wherever they stand.
TEST(EventListFile, LineValues)
{
    struct Case
    {
        const char *line;
        double value;
    };
    const Case cases[] = {
        { "12", 12 },
        { "", 0 },
        { "x7", 0 },
        { "1 2", 12 },
        { "1e2", 100 },
        { " 3\t", 3 },
        { "\t-4.5 free", -4.5 },
        { ".5", 0.5 },
        { "7.", 7 },
        { "12abc", 12 },
        { "1e", 1 }, // an exponent without digits is no exponent
        { "+", 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_DOUBLE_EQ(EventListFile::lineValue(QString::fromLatin1(c.line)), c.value);
    }
}

// Keys are rounded halves to even; a value no key can be names no event.
TEST(EventListFile, EventKeys)
{
    EXPECT_EQ(EventListFile::eventKey(2.5), 2);
    EXPECT_EQ(EventListFile::eventKey(3.5), 4);
    EXPECT_EQ(EventListFile::eventKey(40000), 40000); // keys are not cut to 16 bits
    EXPECT_EQ(EventListFile::eventKey(-3), 0);
    EXPECT_EQ(EventListFile::eventKey(1e12), 0);
}

TEST(EventListFile, ReadsEveryLineInFileOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("events.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBF"
               "3\r\n1\r\n\r\n2\r\n2\n");
    file.close();
    QList<double> values;
    QString error;
    ASSERT_TRUE(EventListFile::read(path, &values, &error));
    EXPECT_EQ(values, (QList<double> { 3, 1, 0, 2, 2 }));
}

// A file above the bound is refused before it is read, with a message naming it; the list
// read before is kept.
TEST(EventListFile, RefusesTooLargeAndMissingFiles)
{
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.txt"));
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(int(EventListFile::maxBytes) + 1, '1'));
    file.close();
    for (const QString &path : { big, dir.filePath(QStringLiteral("none.txt")), dir.path() }) {
        SCOPED_TRACE(path.toStdString());
        QList<double> values { 7 };
        QString error;
        EXPECT_FALSE(EventListFile::read(path, &values, &error));
        EXPECT_EQ(values, QList<double> { 7 });
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
    }
}
