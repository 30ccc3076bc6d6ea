#include "foundation/AgeGroup.h"
#include "foundation/AgeGroupList.h"
#include "foundation/AgeListFile.h"

#include <QDir>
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

// What incr needs of a swimmer record, and nothing else.
struct FakeSwimmer
{
    QString s;
    int events = 0;
    int distance = 0;
    QString sex() const { return s; }
    int scratchedEntrycount() const { return events; }
    int scratchedDistanceCount() const { return distance; }
};
} // namespace

TEST(AgeGroup, Wording)
{
    struct Case
    {
        int minage;
        int maxage;
        const char *text;
    };
    const Case cases[] = {
        { 0, 99, "Senior" },
        { 0, 120, "Open" },
        { 0, 100, "Varsity" },
        { 0, 110, "JV" },
        { 0, 10, " 10&U" },
        { 9, 10, " 9- 10" },
        { 15, 99, " 15/O" },
        { 11, 100, " 11/O" },
        { 8, 8, "8 yr old" },
        { 0, 0, "0 yr old" },
        { 99, 99, "99 yr old" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const AgeGroup g = group(c.minage, c.maxage);
        EXPECT_EQ(g.AgeString(), QString::fromLatin1(c.text));
        // Every text reads back to its ages; "and over" above 99 reads back as 99.
        AgeGroup back = group(-1, -1);
        back.setAgeString(g.AgeString());
        EXPECT_EQ(back.minage(), c.minage);
        EXPECT_EQ(back.maxage(), c.minage > 0 && c.maxage > 99 ? 99 : c.maxage);
    }
}

TEST(AgeGroup, Parsing)
{
    struct Case
    {
        const char *text;
        int minage;
        int maxage;
    };
    const Case cases[] = {
        { "10&U", 0, 10 },
        { "10/U", 0, 10 },
        { "10 & U", 3, 4 }, // unchanged
        { "9-10", 9, 10 },
        { "15/O", 15, 99 },
        { "15/OVER", 15, 99 },
        { "8 yr old", 8, 8 },
        { "senior", 0, 99 },
        { " Open ", 0, 120 },
        { "varsity", 0, 100 },
        { "jv", 0, 110 },
        { "0, 8", 0, 8 },
        { "9 , 10", 9, 10 },
        { "10.5-12.5", 10, 12 },
        { "nonsense", 3, 4 },
        { "", 3, 4 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        AgeGroup g = group(3, 4);
        g.setAgeString(QString::fromLatin1(c.text));
        EXPECT_EQ(g.minage(), c.minage);
        EXPECT_EQ(g.maxage(), c.maxage);
    }
}

TEST(AgeGroup, SexWording)
{
    EXPECT_EQ(group(0, 18).SexString("F"), QStringLiteral("Girls"));
    EXPECT_EQ(group(0, 19).SexString("F"), QStringLiteral("Women"));
    EXPECT_EQ(group(0, 99).SexString("F"), QStringLiteral("Women"));
    EXPECT_EQ(group(9, 10).SexString("M"), QStringLiteral("Boys"));
    EXPECT_EQ(group(15, 99).SexString("M"), QStringLiteral("Men"));
    EXPECT_EQ(group(0, 10).SexString("N"), QStringLiteral("Swimmers"));
    EXPECT_EQ(group(0, 10).SexString("f"), QStringLiteral("f"));
    EXPECT_TRUE(group(0, 99).isSenior());
    EXPECT_FALSE(group(1, 99).isSenior());
}

TEST(AgeGroup, CountsBySexAndClear)
{
    AgeGroup g = group(9, 10);
    g.incr(FakeSwimmer { "F", 2, 1 });
    g.incr(FakeSwimmer { "F", 0, 0 });
    g.incr(FakeSwimmer { "N", 1, 0 });
    g.incr(FakeSwimmer { "", 5, 5 });
    g.incr(FakeSwimmer { "f", 5, 5 });
    EXPECT_EQ(g.getCount("F"), 2);
    EXPECT_EQ(g.getEventCount("F"), 2);
    EXPECT_EQ(g.getDistanceCount("F"), 1);
    EXPECT_EQ(g.getCount("M"), 0);
    EXPECT_EQ(g.getCount("N"), 1);
    EXPECT_EQ(g.getCount(""), 0);
    // A report that prints one club after another starts each club from zero.
    g.clear();
    EXPECT_EQ(g.getCount("F") + g.getEventCount("F") + g.getCount("N"), 0);
    EXPECT_EQ(g.AgeString(), QStringLiteral(" 9- 10"));
}

TEST(AgeGroupList, ReadsTheListFiles)
{
    QTemporaryDir dir;
    {
        QFile f(QDir(dir.path()).filePath(QStringLiteral("agegrps.dat")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // No age is below zero: lines with one are no groups.
        f.write("0,8\r\n9,10\nAge groups of the spring meet\n-1,8\n\n 11 , 12.5\n5,-3\n");
    }
    AgeGroupList list;
    list.init(dir.path());
    ASSERT_EQ(list.getIndivAges().size(), 3);
    EXPECT_EQ(list.getIndivAges()[0].AgeString(), QStringLiteral(" 8&U"));
    EXPECT_EQ(list.getIndivAges()[1].AgeString(), QStringLiteral(" 9- 10"));
    EXPECT_EQ(list.getIndivAges()[2].maxage(), 12);
    EXPECT_TRUE(list.getRelayAges().isEmpty());

    // A second init starts from empty lists.
    QTemporaryDir empty;
    list.init(empty.path());
    EXPECT_TRUE(list.getIndivAges().isEmpty());
}

// What a command says instead of an empty list: each list it needs that is missing, holds no
// group or cannot be read, by file and folder, and what a list holds; nothing when it has them.
TEST(AgeGroupList, SaysWhichListIsLacking)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    auto write = [&](const char *name, const QByteArray &bytes) {
        QFile f(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("agegrps.dat", "Age groups\r\n9-10\r\n"); // no line with a comma
    ASSERT_TRUE(folder.mkdir(QStringLiteral("relagegrps.dat"))); // not a file it can read
    AgeGroupList list;
    list.init(dir.path());
    struct Case
    {
        bool individual;
        bool relay;
        QStringList said;
    };
    const QString empty = folder.filePath(QStringLiteral("agegrps.dat"))
        + QStringLiteral(", the age groups of individual events, holds no age group.");
    const Case cases[] = {
        { true, false, { empty } },
        { false, true, { "relagegrps.dat", "No age group was read from it." } },
        { true, true, { empty, "relagegrps.dat" } },
        { false, false, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.said.join(QLatin1Char('|')).toStdString());
        const QString text = list.lacking(c.individual, c.relay);
        EXPECT_EQ(text.isEmpty(), c.said.isEmpty()) << text.toStdString();
        for (const QString &part : c.said)
            EXPECT_TRUE(text.contains(part)) << text.toStdString();
        if (!text.isEmpty())
            EXPECT_TRUE(text.contains(QStringLiteral("one age group a line, its lowest and its "
                                                     "highest age with a comma between them")));
    }

    // Missing files are named with the folder they belong in.
    QTemporaryDir none;
    list.init(none.path());
    EXPECT_TRUE(
        list.lacking(true, false)
            .startsWith(
                QStringLiteral(
                    "agegrps.dat, the age groups of individual events, is not in the meet's "
                    "folder ")
                + QDir::toNativeSeparators(none.path())));

    // The events editor's list (ages.dat) is written in the same form: a copy of it read as
    // agegrps.dat gives its groups.
    const QList<AgeGroup> groups = { group(0, 8), group(9, 10), group(15, 99) };
    write("agegrps.dat", AgeListFile::format(groups));
    list.init(dir.path());
    ASSERT_EQ(list.getIndivAges().size(), groups.size());
    for (qsizetype i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(list.getIndivAges()[i].minage(), groups[i].minage());
        EXPECT_EQ(list.getIndivAges()[i].maxage(), groups[i].maxage());
    }
    EXPECT_TRUE(list.lacking(true, false).isEmpty());
}
