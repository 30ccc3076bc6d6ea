#include "support/TestMeetDb.h"

#include "entries/team.h"

#include "platform/prompts/ScriptedPrompter.h"

#include <QDir>
#include <QFile>

namespace {

class TeamTest : public TestMeetDb
{
protected:
    void SetUp() override
    {
        TestMeetDb::SetUp();
        clubs.setDB(db());
        clubs.openTable();
    }
    int clubCount() { return count(QStringLiteral("SELECT COUNT(*) FROM Teams")); }

    team clubs;
};

TEST_F(TeamTest, LookupTrimsAndIgnoresCase)
{
    const int abc = clubs.AddTeam(QStringLiteral("abc"), QStringLiteral("Alpha"), {}, {});
    clubs.AddTeam(QStringLiteral("XYZ"), QStringLiteral("Xylo"), {}, {});
    EXPECT_EQ(clubs.getTeamKey(QStringLiteral("  abc ")), abc);
    EXPECT_EQ(clubs.teamcode(), QStringLiteral("ABC"));
    EXPECT_EQ(clubs.getTeamName(QStringLiteral("Abc")), QStringLiteral("Alpha"));
    EXPECT_EQ(clubs.getTeamKey(QStringLiteral("QQQ")), 0);
    EXPECT_EQ(clubs.getTeamName(QStringLiteral("QQQ")), QString());
}

// Pressing "Add team" twice, or reading a club's file again, must not duplicate the club,
// whatever case or blanks the LSC comes with; another LSC is another club.
TEST_F(TeamTest, AddTeamComparesNormalisedLsc)
{
    const int first = clubs.AddTeam(QStringLiteral("SWM"), QStringLiteral("Swimmers"),
        QStringLiteral("Swim"), QStringLiteral("ny"));
    EXPECT_EQ(clubs.lsc(), QStringLiteral("NY"));
    const struct
    {
        const char *code, *lsc;
        bool same;
    } cases[] = { { "SWM", "NY", true }, { "swm", "ny", true }, { " SWM ", " ny ", true },
        { "SWM", "NYX", true }, { "SWM", "NJ", false } };
    int other = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.code, c.lsc).toStdString());
        const int key = clubs.AddTeam(QString::fromLatin1(c.code), QStringLiteral("Swimmers"), {},
            QString::fromLatin1(c.lsc));
        if (c.same) {
            EXPECT_EQ(key, first);
        } else {
            EXPECT_NE(key, first);
            other = key;
        }
    }
    EXPECT_EQ(clubCount(), 2);
    // The club of the other LSC is found again, not added a third time.
    EXPECT_EQ(clubs.AddTeam(QStringLiteral("SWM"), {}, {}, QStringLiteral("nj")), other);
    EXPECT_EQ(clubCount(), 2);
    // The plain lookup still finds the first club with the code.
    EXPECT_EQ(clubs.getTeamKey(QStringLiteral("swm")), first);
}

TEST_F(TeamTest, AddTeamCutsNamesAndUppercasesCode)
{
    const QString name40 = QString(40, u'n');
    const QString short25 = QString(25, u's');
    clubs.AddTeam(QStringLiteral("low"), name40, short25, QStringLiteral("ma"));
    EXPECT_EQ(clubs.teamcode(), QStringLiteral("LOW"));
    EXPECT_EQ(clubs.Teamname(), QString(35, u'n'));
    EXPECT_EQ(clubs.shortName(), QString(20, u's'));
    EXPECT_EQ(clubs.coachName(), QStringLiteral("the coach"));
}

TEST_F(TeamTest, GetAddTeamKeyAddsOnce)
{
    const int key = clubs.getAddTeamKey(QStringLiteral("NEW"));
    EXPECT_GT(key, 0);
    EXPECT_EQ(clubs.Teamname(), QString());
    EXPECT_EQ(clubs.getAddTeamKey(QStringLiteral("new")), key);
    EXPECT_EQ(clubCount(), 1);
    // The older version's files pad codes with blanks: each swimmer of such a club must find
    // the club its first swimmer added.
    const int padded = clubs.getAddTeamKey(QStringLiteral("Old   "));
    EXPECT_EQ(clubs.teamcode(), QStringLiteral("Old"));
    EXPECT_EQ(clubs.getAddTeamKey(QStringLiteral("Old   ")), padded);
    EXPECT_EQ(clubs.getAddTeamKey(QStringLiteral(" OLD")), padded);
    EXPECT_EQ(clubCount(), 2);
}

// A code longer than the field is stored cut; adding the same club again must find it.
TEST_F(TeamTest, AddTeamTwiceWithALongCodeAddsOnce)
{
    const QString code = QStringLiteral("abcdefghijkl");
    const int key = clubs.AddTeam(code, QStringLiteral("Long"), {}, QStringLiteral("NE"));
    EXPECT_EQ(clubs.teamcode(), QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(clubs.AddTeam(code, QStringLiteral("Long"), {}, QStringLiteral("NE")), key);
    EXPECT_EQ(clubCount(), 1);
}

// The entry desk and the club dialog each keep a club list; a club one of them adds must be
// found, and deletable, through the other, whose cursor opened before the club existed.
TEST_F(TeamTest, ClubAddedThroughAnotherObjectIsFound)
{
    clubs.AddTeam(QStringLiteral("AAA"), QStringLiteral("Ay"), {}, {});
    team dialog;
    dialog.setDB(db());
    dialog.openTable();
    const int added = dialog.AddTeam(QStringLiteral("NEW"), QStringLiteral("Newcomers"), {}, {});

    EXPECT_EQ(clubs.getTeamKey(QStringLiteral("new")), added);
    EXPECT_EQ(clubs.teamkey(), added);
    EXPECT_EQ(clubs.getTeamName(QStringLiteral("NEW")), QStringLiteral("Newcomers"));
    EXPECT_EQ(clubs.getAddTeamKey(QStringLiteral("NEW")), added);
    EXPECT_EQ(clubCount(), 2);

    const int another = dialog.AddTeam(QStringLiteral("ZZZ"), {}, {}, {});
    clubs.DeleteTeam(another);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM Teams WHERE TeamKey = ?"), { another }), 0);
}

// A club just added is current: the details written next go to its row, and the cursor walks
// on from it in code order, though it is not reopened at every insert.
TEST_F(TeamTest, AddedClubTakesItsDetailsAndItsPlaceInCodeOrder)
{
    const int zzz = clubs.AddTeam(QStringLiteral("ZZZ"), QStringLiteral("Zed"), {}, {});
    clubs.setAddress(QStringLiteral("1 Pool Rd"), {}, QStringLiteral("Zedtown"),
        QStringLiteral(" ny "), QStringLiteral("10001"));
    const int bbb = clubs.AddTeam(QStringLiteral("BBB"), QStringLiteral("Bee"), {}, {});
    clubs.setContact(QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("555"), {},
        QStringLiteral("b@example.org"));
    clubs.setTeamTown(QStringLiteral("Beeville"), QStringLiteral("NJ"));
    EXPECT_EQ(clubs.teamkey(), bbb);
    const int abc = clubs.AddTeam(QStringLiteral("ABC"), QStringLiteral("Ay"), {}, {});
    clubs.setShortName(QStringLiteral("A"));
    EXPECT_EQ(clubs.Teamname(), QStringLiteral("Ay"));
    clubs.moveNext();
    ASSERT_FALSE(clubs.tmEOF());
    EXPECT_EQ(clubs.teamkey(), bbb);

    clubs.moveFirst();
    QList<int> order;
    for (; !clubs.tmEOF(); clubs.moveNext())
        order << clubs.teamkey();
    EXPECT_EQ(order, QList<int>({ abc, bbb, zzz }));

    clubs.setTeamkey(zzz);
    EXPECT_EQ(clubs.add1(), QStringLiteral("1 Pool Rd"));
    EXPECT_EQ(clubs.mailTown(), QStringLiteral("Zedtown"));
    EXPECT_EQ(clubs.teamState(), QStringLiteral("ny"));
    EXPECT_EQ(clubs.contact(), QString());
    clubs.setTeamkey(bbb);
    EXPECT_EQ(clubs.contact(), QStringLiteral("Ann"));
    EXPECT_EQ(clubs.coachName(), QStringLiteral("Bob"));
    EXPECT_EQ(clubs.teamTown(), QStringLiteral("Beeville"));
    EXPECT_EQ(clubs.mailTown(), QString());
    clubs.setTeamkey(abc);
    EXPECT_EQ(clubs.shortName(), QStringLiteral("A"));
}

// Club names and codes come from visiting clubs' files: quotes must be stored and found as
// typed, never change the SQL.
TEST_F(TeamTest, QuotesInCodesAndNames)
{
    const int key = clubs.AddTeam(
        QStringLiteral("O'K\"C"), QStringLiteral("O'Keefe \"Sharks\""), {}, QStringLiteral("NE"));
    EXPECT_EQ(clubs.getTeamKey(QStringLiteral("o'k\"c")), key);
    EXPECT_EQ(clubs.Teamname(), QStringLiteral("O'Keefe \"Sharks\""));
}

// SQLite's NOCASE folds ASCII letters only; a code with accented letters is still one club
// whatever case it is typed in, so "Add team" or a swimmer's club code never duplicates it.
TEST_F(TeamTest, AccentedCodesAreFoundWithoutRegardToCase)
{
    const int ecole
        = clubs.AddTeam(QStringLiteral("école"), QStringLiteral("École"), {}, QStringLiteral("QC"));
    EXPECT_EQ(clubs.teamcode(), QStringLiteral("ÉCOLE"));
    EXPECT_EQ(clubs.getTeamKey(QStringLiteral(" École ")), ecole);
    EXPECT_EQ(clubs.getTeamName(QStringLiteral("école")), QStringLiteral("École"));
    EXPECT_EQ(clubs.getAddTeamKey(QStringLiteral("école")), ecole);
    EXPECT_EQ(clubs.AddTeam(QStringLiteral("ÉCOLE"), {}, {}, QStringLiteral("qc")), ecole);
    EXPECT_EQ(clubCount(), 1);
    EXPECT_EQ(clubs.getTeamKey(QStringLiteral("ECOLE")), 0);
    EXPECT_NE(clubs.AddTeam(QStringLiteral("école"), {}, {}, QStringLiteral("ON")), ecole);
    EXPECT_EQ(clubs.getTeamKey(QStringLiteral("ÉCOLE")), ecole);
}

TEST_F(TeamTest, SettersStoreAndWalkInCodeOrder)
{
    clubs.AddTeam(QStringLiteral("BBB"), QStringLiteral("Bee"), {}, {});
    const int a = clubs.AddTeam(QStringLiteral("AAA"), QStringLiteral("Ay"), {}, {});
    clubs.setTeamkey(a);
    clubs.setAddress(QStringLiteral("1 Main"), QStringLiteral("Suite 2"), QStringLiteral("Troy"),
        QStringLiteral(" ny "), QStringLiteral("12180"));
    clubs.setContact(QStringLiteral("Pat"), QString(30, u'c'), QStringLiteral("555"),
        QStringLiteral("556"), QStringLiteral("a@b.c"));
    clubs.setLsc(QStringLiteral("pvx"));

    clubs.moveFirst();
    ASSERT_FALSE(clubs.tmEOF());
    EXPECT_EQ(clubs.teamkey(), a);
    EXPECT_EQ(clubs.mailTown(), QStringLiteral("Troy"));
    EXPECT_EQ(clubs.teamTown(), QStringLiteral("Troy"));
    EXPECT_EQ(clubs.mailState(), QStringLiteral("ny"));
    EXPECT_EQ(clubs.teamState(), QStringLiteral("ny"));
    EXPECT_EQ(clubs.coachName(), QString(25, u'c'));
    EXPECT_EQ(clubs.lsc(), QStringLiteral("PV"));
    clubs.moveNext();
    EXPECT_EQ(clubs.teamcode(), QStringLiteral("BBB"));
    clubs.moveNext();
    EXPECT_TRUE(clubs.tmEOF());

    clubs.DeleteTeam(a);
    EXPECT_EQ(clubCount(), 1);
}

TEST_F(TeamTest, ImportTeamsReadsTwelveLinesPerClub)
{
    QFile file(folder() + QStringLiteral("/teamlist.dat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Two whole clubs and a third cut short, which is dropped.
    file.write(
        "abcdefghijkl\r\n Club One \r\nContact\r\nCoach\r\n555\r\nA1\r\nA2\r\nMailT\r\n"
        "TeamT\r\nNY\r\n12345\r\nNJx\r\n"
        "TWO\r\nClub \x92Two\x92\r\nC2\r\nCo2\r\n556\r\nB1\r\nB2\r\nM2\r\nT2\r\nMA\r\n02134\r\n"
        " ct\r\n"
        "THREE\r\nClub Three\r\n");
    file.close();
    team importer;
    importer.setDB(db());
    ScriptedPrompter prompter;
    importer.setPrompter(&prompter);
    EXPECT_EQ(importer.importTeams(folder()), 2);
    // The user learns that the file was cut short and which club is missing.
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages.front().text.contains(QStringLiteral("\"THREE\"")));
    clubs.moveFirst();
    ASSERT_FALSE(clubs.tmEOF());
    // Codes order without regard to case; the import keeps the case of the file.
    EXPECT_EQ(clubs.teamcode(), QStringLiteral("abcdefghij"));
    EXPECT_EQ(clubs.Teamname(), QStringLiteral("Club One"));
    EXPECT_EQ(clubs.teamState(), QStringLiteral("NJ"));
    clubs.moveNext();
    EXPECT_EQ(clubs.teamcode(), QStringLiteral("TWO"));
    // Written in the Windows code page by the older version.
    EXPECT_EQ(clubs.Teamname(), QStringLiteral("Club \u2019Two\u2019"));
    EXPECT_EQ(clubs.teamState(), QStringLiteral(" c"));
    EXPECT_EQ(clubCount(), 2);

    team none;
    none.setDB(db());
    EXPECT_EQ(none.importTeams(folder() + QStringLiteral("/missing")), 0);

    // A data folder copied from the older version's system may name the list in capitals.
    // Blank lines after the last whole club are no club cut short.
    ASSERT_TRUE(file.rename(folder() + QStringLiteral("/TEAMLIST.DAT")));
    ASSERT_TRUE(file.resize(file.size() - 19));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("\r\n \r\n");
    file.close();
    prompter.messages.clear();
    EXPECT_EQ(importer.importTeams(folder()), 2);
    EXPECT_TRUE(prompter.messages.empty());
    db().exec(QStringLiteral("DELETE FROM Teams WHERE TeamKey > 2"));

    // A file far larger than any club list is not read: whole clubs at its start add nothing.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("BIG\r\nBig\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
    file.write(QByteArray(5 * 1024 * 1024, 'x'));
    file.close();
    EXPECT_EQ(importer.importTeams(folder()), 0);
    EXPECT_EQ(clubCount(), 2);
    EXPECT_EQ(prompter.messages.size(), 1u);
}

// A club list that is there but cannot be read is a failure the user must learn of, not a
// missing list that adds nothing in silence.
TEST_F(TeamTest, ImportTeamsReportsAListItCannotRead)
{
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("teamlist.dat")));
    team importer;
    importer.setDB(db());
    ScriptedPrompter prompter;
    importer.setPrompter(&prompter);
    EXPECT_EQ(importer.importTeams(folder()), 0);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages.front().text.contains(QStringLiteral("teamlist.dat")));
    EXPECT_EQ(clubCount(), 0);
}

} // namespace
