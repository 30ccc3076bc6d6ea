#include "support/TestMeetDb.h"

#include "entries/Swimmers.h"
#include "entries/team.h"
#include "foundation/SetupData.h"

namespace {

const QDate NoBirthday(1899, 12, 30);

class SwimmersTest : public TestMeetDb
{
protected:
    void SetUp() override
    {
        TestMeetDb::SetUp();
        team clubs;
        clubs.setDB(db());
        clubA = clubs.AddTeam(QStringLiteral("AAA"), QStringLiteral("Alpha"), {}, {});
        clubB = clubs.AddTeam(QStringLiteral("BBB"), QStringLiteral("Beta"), {}, {});
        swimmers.setDB(db());
    }
    int add(const QString &first, const QString &last, int club, QString sex = QStringLiteral("F"),
        const QString &id = {}, bool relay = false, int age = 12)
    {
        return swimmers.AddSwimmer(first, QString(), last, QString(), age, NoBirthday, sex, id,
            club, { .attached = true, .relayTeam = relay });
    }
    QString stored(int key, const char *field)
    {
        return db()
            .scalar(QStringLiteral("SELECT %1 FROM Swimmer WHERE SwimmerKey = ?")
                        .arg(QString::fromLatin1(field)),
                { key })
            .toString();
    }

    Swimmers swimmers;
    int clubA = 0, clubB = 0;
};

TEST(NameRules, CapitaliseOnlyNamesTypedInCapitals)
{
    const struct
    {
        const char *in, *first, *last;
    } cases[] = {
        { "MARY ANN", "Mary Ann", "Mary ann" },
        { "O'BRIEN", "O'brien", "O'Brien" },
        { "MCDONALD", "Mcdonald", "McDonald" },
        { "MACDONALD", "Macdonald", "MacDonald" },
        { "MACK", "Mack", "MacK" },
        { "SMITH-JONES", "Smith-jones", "Smith-Jones" },
        { "o'brien", "o'brien", "o'brien" },
        { "Mary", "Mary", "Mary" },
        { "M", "M", "M" },
        { "MARY ", "Mary ", "Mary " },
        { "", "", "" },
        { "O'", "O'", "O'" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Swimmers::firstRule(QString::fromLatin1(c.in)), QString::fromLatin1(c.first));
        EXPECT_EQ(Swimmers::lastRule(QString::fromLatin1(c.in)), QString::fromLatin1(c.last));
    }
}

TEST_F(SwimmersTest, AddSwimmerStoresCapitalisedNamesAndFindsTheSameSwimmer)
{
    const int mary = add(QStringLiteral("MARY"), QStringLiteral("O'BRIEN"), clubA);
    EXPECT_EQ(stored(mary, "Frname"), QStringLiteral("Mary"));
    EXPECT_EQ(stored(mary, "Lname"), QStringLiteral("O'Brien"));
    // The same names in the same club are the same swimmer, whatever else differs.
    EXPECT_EQ(add(QStringLiteral("mary"), QStringLiteral("o'brien"), clubA, QStringLiteral("M"),
                  QStringLiteral("X"), false, 15),
        mary);
    EXPECT_EQ(stored(mary, "Sex"), QStringLiteral("F"));
    EXPECT_NE(add(QStringLiteral("MARY"), QStringLiteral("O'BRIEN"), clubB), mary);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Swimmer")), 2);
}

// A name typed in capitals is stored capitalised; the next file with the same name in
// capitals must find that swimmer, accented letters included.
TEST_F(SwimmersTest, AccentedNamesAreFoundWithoutRegardToCase)
{
    const int jose
        = add(QStringLiteral("JOSÉ"), QStringLiteral("NÚÑEZ"), clubA, QStringLiteral("M"));
    EXPECT_EQ(stored(jose, "Frname"), QStringLiteral("José"));
    EXPECT_EQ(stored(jose, "Lname"), QStringLiteral("Núñez"));
    EXPECT_EQ(
        add(QStringLiteral("JOSÉ"), QStringLiteral("NÚÑEZ"), clubA, QStringLiteral("M")), jose);
    EXPECT_EQ(swimmers.findSwimmer(QStringLiteral("josé"), QStringLiteral("núñez"), clubA), jose);
    EXPECT_EQ(swimmers.findSwimmer(QStringLiteral("JOSÉ"), QStringLiteral("NÚÑEZ"), clubB), 0);
    EXPECT_EQ(swimmers.findSwimmer(QStringLiteral("JOSÉ"), QStringLiteral("NUNEZ"), clubA), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Swimmer")), 1);
}

// Names from visiting clubs' files may hold quotes; they are stored and found as typed.
TEST_F(SwimmersTest, QuotesInNamesAndIds)
{
    const int key = add(QStringLiteral("Jo \"JJ\""), QStringLiteral("D'Arcy"), clubA,
        QStringLiteral("F"), QStringLiteral("01\"02'03"));
    EXPECT_EQ(stored(key, "Frname"), QStringLiteral("Jo \"JJ\""));
    EXPECT_EQ(
        swimmers.findSwimmer(QStringLiteral("JO \"jj\""), QStringLiteral("d'arcy"), clubA), key);
    EXPECT_EQ(swimmers.findSwimmerbyID(QStringLiteral("01\"02'03")), key);
    EXPECT_EQ(swimmers.findSwimmer(QStringLiteral("Jo"), QStringLiteral("D'Arcy"), clubA), 0);
    EXPECT_EQ(
        swimmers.findSwimmer(QStringLiteral("Jo \"JJ\""), QStringLiteral("D'Arcy"), clubB), 0);
}

TEST_F(SwimmersTest, FindByIdIgnoresCaseAndBlankIds)
{
    const int key = add(QStringLiteral("Ann"), QStringLiteral("Lee"), clubA, QStringLiteral("F"),
        QStringLiteral("abc123"));
    EXPECT_EQ(swimmers.findSwimmerbyID(QStringLiteral("ABC123")), key);
    EXPECT_EQ(swimmers.findSwimmerbyID(QStringLiteral("   ")), 0);
    EXPECT_EQ(swimmers.findSwimmerbyID(QString()), 0);
}

TEST_F(SwimmersTest, BlankSexTakesTheDefaultSex)
{
    QString sex = QStringLiteral("  ");
    const int a = swimmers.AddSwimmer(QStringLiteral("Pat"), {}, QStringLiteral("Doe"), {}, 10,
        NoBirthday, sex, {}, clubA, { .attached = true });
    EXPECT_EQ(sex, QStringLiteral("M"));
    EXPECT_EQ(stored(a, "Sex"), QStringLiteral("M"));

    SetupData settings;
    ASSERT_TRUE(settings.setDefSex(QStringLiteral("F")));
    QString none;
    const int b = swimmers.AddSwimmer(QStringLiteral("Sam"), {}, QStringLiteral("Doe"), {}, 10,
        NoBirthday, none, {}, clubA, { .attached = true });
    EXPECT_EQ(stored(b, "Sex"), QStringLiteral("F"));
    EXPECT_EQ(none, QStringLiteral("F"));
}

TEST_F(SwimmersTest, RostersTellSwimmersFromRelayTeams)
{
    const int zed = add(QStringLiteral("Zoe"), QStringLiteral("Zed"), clubA, QStringLiteral("F"));
    const int abe = add(QStringLiteral("Abe"), QStringLiteral("Able"), clubA, QStringLiteral("M"));
    add(QStringLiteral("Other"), QStringLiteral("Club"), clubB);
    const int relayB = add(
        QStringLiteral("Alpha"), QStringLiteral("B"), clubA, QStringLiteral("F"), {}, true, 0);
    const int relayA = add(
        QStringLiteral("Alpha"), QStringLiteral("A"), clubA, QStringLiteral("F"), {}, true, 0);

    auto walk = [this] {
        QList<int> keys;
        QStringList names;
        for (; !swimmers.eof(); swimmers.moveNext()) {
            keys << swimmers.getSwimmerKey();
            names << swimmers.getName();
        }
        return std::make_pair(keys, names);
    };
    swimmers.getSwimmersOnTeam(clubA, QString());
    auto [all, allNames] = walk();
    EXPECT_EQ(all, (QList<int> { abe, zed }));
    EXPECT_EQ(
        allNames, (QStringList { QStringLiteral("Abe Able 12"), QStringLiteral("Zoe Zed 12") }));
    swimmers.getSwimmersOnTeam(clubA, QStringLiteral("F"));
    EXPECT_EQ(walk().first, QList<int> { zed });
    swimmers.getRelays(clubA);
    auto [relays, relayNames] = walk();
    EXPECT_EQ(relays, (QList<int> { relayA, relayB }));
    EXPECT_EQ(relayNames.first(), QStringLiteral("Alpha A"));

    // The roster row is editable through the cursor setSwimmerKey returns.
    swimmers.getSwimmersOnTeam(clubA, QString());
    Recordset row = swimmers.setSwimmerKey(zed);
    ASSERT_FALSE(row.noMatch());
    row.edit();
    row.setValue(QStringLiteral("Frname"), QStringLiteral("Zoey"));
    row.update();
    EXPECT_EQ(stored(zed, "Frname"), QStringLiteral("Zoey"));

    swimmers.DeleteSwimmer(zed);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM Swimmer WHERE SwimmerKey = ?"), { zed }), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Teams")), 2);
}

TEST_F(SwimmersTest, TableSwimmerFlagsAndLegalId)
{
    const int key = add(QStringLiteral("Ann"), QStringLiteral("Lee"), clubA);
    EXPECT_EQ(swimmers.getSwimup(), 0);
    swimmers.setSwimup(2);
    swimmers.setRelayOnly(true);
    EXPECT_EQ(swimmers.getSwimup(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Swimmer WHERE RelayOnly = -1 AND "
                                   "SwimmerKey = ?"),
                  { key }),
        1);

    swimmers.setLegalID(
        key, QStringLiteral("ANNIE"), QStringLiteral("ANNA MARIE"), QStringLiteral("id9"));
    EXPECT_EQ(stored(key, "Frname"), QStringLiteral("Annie"));
    EXPECT_EQ(stored(key, "LegalName"), QStringLiteral("Anna Marie"));
    EXPECT_EQ(stored(key, "ID"), QStringLiteral("id9"));
    swimmers.setLegalID(key + 100, QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Swimmer WHERE Frname = 'X'")), 0);
}

TEST_F(SwimmersTest, Update657AddsSwimUpOnceAndOlderRowsReadZero)
{
    add(QStringLiteral("Old"), QStringLiteral("Row"), clubA);
    db().execScript(QStringLiteral("ALTER TABLE Swimmer DROP COLUMN SwimUp"));
    db().schemaChanged();
    swimmers.update657();
    swimmers.update657();
    EXPECT_TRUE(db().fieldExists(QStringLiteral("Swimmer"), QStringLiteral("SwimUp")));
    swimmers.setTbSwimmerKey(
        swimmers.findSwimmer(QStringLiteral("Old"), QStringLiteral("Row"), clubA));
    EXPECT_EQ(swimmers.getSwimup(), 0);
}

} // namespace
