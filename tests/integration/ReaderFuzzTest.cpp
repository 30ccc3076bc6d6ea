// Each reader of outside files fed a few hundred random inputs and cuts of a good file at
// random places (a fixed seed, so a failure repeats). Beyond not crashing (the sanitizer
// build, POOLWICK_SANITIZE=ON, checks memory and undefined behaviour on the same inputs), each
// reader must either take the input whole or refuse it and leave the meet as it was.

#include "entries/team.h"
#include "foundation/AgeGroupList.h"
#include "meet/records.h"
#include "platform/db/Database.h"
#include "platform/files/WholeFile.h"
#include "platform/profile/IniFile.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "scoring/Scoring.h"
#include "support/MeetFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// A repeatable stream of inputs: the same seed always gives the same sequence from mt19937, so a
// failing round can be reproduced.
class Inputs
{
public:
    // `good` is a file the reader takes; half the inputs are cuts of it (and of it with a byte
    // changed), the rest random bytes drawn mostly from the characters such files hold.
    Inputs(unsigned seed, QByteArray good)
        : m_gen(seed)
        , m_good(std::move(good))
    { }

    // Picks one of four kinds with equal odds: a cut of the good file, the good file with one byte
    // replaced, up to 599 characters from a set that holds no NUL, or up to 599 bytes of any
    // value.
    QByteArray next()
    {
        QByteArray bytes;
        switch (m_gen() % 4) {
        case 0:
            // The + 1 lets the cut run from empty to the whole file.
            bytes = m_good.left(qsizetype(m_gen() % (m_good.size() + 1)));
            break;
        case 1:
            bytes = m_good;
            // Keeps the modulo below from dividing by zero when the good file is empty.
            if (!bytes.isEmpty())
                bytes[qsizetype(m_gen() % bytes.size())] = char(m_gen() & 0xFF);
            break;
        case 2: {
            static const char text[] = "0123456789.,-+ =[]\r\nABCXYZabc;:'\"\t";
            const int n = int(m_gen() % 600);
            for (int i = 0; i < n; ++i)
                bytes += text[m_gen() % (sizeof text - 1)];
            break;
        }
        default: {
            const int n = int(m_gen() % 600);
            for (int i = 0; i < n; ++i)
                bytes += char(m_gen() & 0xFF);
            break;
        }
        }
        return bytes;
    }

private:
    std::mt19937 m_gen;
    QByteArray m_good;
};

// Each reader test runs this many inputs.
constexpr int Rounds = 200;

void put(const QString &path, const QByteArray &bytes)
{
    QString error;
    ASSERT_TRUE(WholeFile::write(path, bytes, &error)) << error.toStdString();
}

// Each test gets a fresh temporary directory and a new meet database in it, made by
// MeetFixture::createMeet. QTemporaryDir removes the directory when the fixture ends.
class ReaderFuzz : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = MeetFixture::createMeet(dir.filePath(QStringLiteral("meet.sqlite")));
    }
    // Reads the first value of a scalar query as an int.
    int count(const char *sql) { return db->scalar(QString::fromLatin1(sql)).toInt(); }

    QTemporaryDir dir;
    std::unique_ptr<Database> db;
};

TEST_F(ReaderFuzz, ClubList)
{
    // Two clubs of twelve lines each; the second club's name holds a byte above 0x7F, so the cuts
    // and changed bytes also reach text outside ASCII.
    Inputs inputs(12,
        "ABC\r\nClub A\r\nC\r\nCo\r\n5\r\nA1\r\nA2\r\nM\r\nT\r\nNY\r\n1\r\nNJ\r\n"
        "XYZ\r\nClub \x92X\r\nC\r\nCo\r\n5\r\nA1\r\nA2\r\nM\r\nT\r\nNY\r\n1\r\nNJ\r\n");
    team clubs;
    clubs.setDB(*db);
    ScriptedPrompter prompter;
    clubs.setPrompter(&prompter);
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(round);
        const QByteArray bytes = inputs.next();
        put(dir.filePath(QStringLiteral("teamlist.dat")), bytes);
        // Counted before each import, because earlier rounds may already have added clubs.
        const int before = count("SELECT COUNT(*) FROM Teams");
        const int added = clubs.importTeams(dir.path());
        ASSERT_GE(added, 0);
        // The Teams table grows by exactly the number importTeams reports, so a refused or partly
        // read file leaves no stray rows.
        EXPECT_EQ(count("SELECT COUNT(*) FROM Teams"), before + added);
        // Any input holding a NUL byte must add no club.
        if (bytes.contains('\0')) {
            EXPECT_EQ(added, 0);
        }
    }
}

TEST_F(ReaderFuzz, AgeGroupList)
{
    Inputs inputs(13, "0,8\r\n9,10\nAge groups\n\n 11 , 12.5\n15,99\n");
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(round);
        put(dir.filePath(QStringLiteral("agegrps.dat")), inputs.next());
        // A new list each round, so a bad file cannot inherit groups read from an earlier one.
        AgeGroupList list;
        list.init(dir.path());
        for (const AgeGroup &group : list.getIndivAges()) {
            // Only the bounds are checked: no group may come out with a negative age.
            EXPECT_GE(group.minage(), 0);
            EXPECT_GE(group.maxage(), 0);
        }
    }
}

TEST_F(ReaderFuzz, RecordsFile)
{
    // Written once: the settings file that names the two record kinds, while records.dat changes
    // every round.
    put(dir.filePath(QStringLiteral("rivo5.ini")), "[Meet]\r\nRecord1=Pool\r\nRecord2=Meet\r\n");
    Inputs inputs(14, "28.50 Jane Doe\r\n27.9 Meet Holder\r\n\r\n\r\n102.34 Joe\r\n");
    records recs;
    recs.setDB(*db);
    ScriptedPrompter prompter;
    const QString path = dir.filePath(QStringLiteral("records.dat"));
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(round);
        put(path, inputs.next());
        // A snapshot of every holder and time, compared below when the file is refused.
        const QString before
            = db->scalar(QStringLiteral("SELECT group_concat(Holder || ':' || RecordTime) "
                                        "FROM Records"))
                  .toString();
        // Cleared each round, so the count below covers only this import.
        prompter.messages.clear();
        if (recs.import(path, prompter)) {
            EXPECT_TRUE(prompter.messages.empty());
            // A taken file stores no time beyond the float range (about 3.4e38).
            EXPECT_EQ(count("SELECT COUNT(*) FROM Records WHERE abs(RecordTime) > 3.4e38"), 0);
        } else {
            // A refused file gives exactly one message and leaves the Records table as it was.
            EXPECT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(Holder || ':' || "
                                                "RecordTime) FROM Records"))
                          .toString(),
                before);
        }
    }
}

TEST_F(ReaderFuzz, SettingsFile)
{
    Inputs inputs(15, "[Meet]\r\nName=Spring Open\r\nLanes=8\r\n[Score]\r\nScores=9,7,6\r\n");
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(round);
        put(path, inputs.next());
        // Without clearing the cache, the read could return the previous round's file.
        IniFile::clearCache();
        const QString name = IniFile::read(
            path, QStringLiteral("Meet"), QStringLiteral("Name"), QStringLiteral("none"));
        // Whatever the bytes, the Name value must not carry a CR or an LF.
        EXPECT_FALSE(name.contains(QLatin1Char('\n')));
        EXPECT_FALSE(name.contains(QLatin1Char('\r')));
    }
}

TEST_F(ReaderFuzz, OlderScoreList)
{
    Inputs inputs(16, "[Score]\r\nScores=9,7,6,5,4,3,2,1\r\nRelayScores=18,14,12\r\n");
    Scoring scoring;
    scoring.setDB(*db);
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(round);
        put(dir.filePath(QStringLiteral("Rivo5.ini")), inputs.next());
        IniFile::clearCache();
        // Counted before each import, so a file refused part way through must still add nothing.
        const int before = count("SELECT COUNT(*) FROM Scoring");
        int added = 0;
        try {
            // A refusal may come as a std::runtime_error; added then stays 0.
            added = scoring.import(dir.path());
        } catch (const std::runtime_error &) {
            // Refused whole: nothing was added.
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM Scoring"), before + added);
        // No stored point value may lie beyond the float range.
        EXPECT_EQ(count("SELECT COUNT(*) FROM Scoring WHERE abs(Points) > 3.4e38"), 0);
    }
}

} // namespace
