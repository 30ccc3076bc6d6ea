#include "support/TestMeetDb.h"

#include "entries/Swimmers.h"
#include "entries/team.h"
#include "foundation/SetupData.h"

#include <cstring>
#include <functional>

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
    // The same names in the same club are the same swimmer, though an ID is typed where she
    // holds none; nothing of her changes. An age a year on (a birthday, an age-up date between)
    // is she; one further off is a namesake of her club.
    EXPECT_EQ(add(QStringLiteral("mary"), QStringLiteral("o'brien"), clubA, QStringLiteral("F"),
                  QStringLiteral("X"), false, 12),
        mary);
    EXPECT_EQ(stored(mary, "AgeClass"), QStringLiteral("12"));
    EXPECT_EQ(stored(mary, "ID"), QString());
    EXPECT_EQ(add(QStringLiteral("Mary"), QStringLiteral("O'Brien"), clubA, QStringLiteral("F"),
                  QString(), false, 13),
        mary);
    EXPECT_EQ(add(QStringLiteral("Mary"), QStringLiteral("O'Brien"), clubA, QStringLiteral("F"),
                  QString(), false, 11),
        mary);
    EXPECT_EQ(stored(mary, "AgeClass"), QStringLiteral("12"));
    const int older = add(QStringLiteral("mary"), QStringLiteral("o'brien"), clubA,
        QStringLiteral("F"), QString(), false, 15);
    EXPECT_NE(older, mary);
    EXPECT_EQ(stored(older, "AgeClass"), QStringLiteral("15"));
    EXPECT_NE(add(QStringLiteral("MARY"), QStringLiteral("O'BRIEN"), clubB), mary);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Swimmer")), 3);
}

// Namesakes of a club typed at the desk are told apart by what both give otherwise: the middle
// initial, the sex, the ID (its case aside), the birth date, the age where the two do not both
// give a birth date. A box left blank on either side tells nothing.
TEST_F(SwimmersTest, AddSwimmerTellsNamesakesApartByInitialSexIdAndBirthDate)
{
    QString girl = QStringLiteral("F");
    const int alex = swimmers.AddSwimmer(QStringLiteral("Alex"), QString(), QStringLiteral("Lee"),
        QString(), 12, QDate(2014, 3, 7), girl, QStringLiteral("030714ALEXLEE"), clubA,
        { .attached = true });
    const struct
    {
        const char *what, *initial, *sex, *id;
        QDate birthday;
        bool same;
        int age = 12;
    } cases[] = {
        { "her again", "", "F", "030714ALEXLEE", QDate(2014, 3, 7), true },
        { "her ID in small letters, no birth date", "", "F", "030714alexlee", NoBirthday, true },
        { "neither ID nor birth date", "", "F", "", QDate(), true },
        { "an initial where she has none", "B", "F", "", NoBirthday, true },
        { "no age", "", "F", "", QDate(), true, 0 },
        { "a boy", "", "M", "", NoBirthday, false },
        { "another ID", "", "F", "050513ALEXLEE", NoBirthday, false },
        { "another birth date", "", "F", "", QDate(2013, 5, 5), false },
        { "an age a year on, which her birth date does not give", "", "F", "", QDate(), false,
            13 },
        { "an age further off", "", "F", "", QDate(), false, 14 },
        { "another age beside her birth date, which speaks for it", "", "F", "", QDate(2014, 3, 7),
            true, 13 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString sex = QString::fromLatin1(c.sex);
        const int key = swimmers.AddSwimmer(QStringLiteral("ALEX"), QString::fromLatin1(c.initial),
            QStringLiteral("LEE"), QString(), c.age, c.birthday, sex, QString::fromLatin1(c.id),
            clubA, { .attached = true });
        EXPECT_EQ(key == alex, c.same);
        if (!c.same)
            db().exec(QStringLiteral("DELETE FROM Swimmer WHERE SwimmerKey = ?"), { key });
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Swimmer")), 1);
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

// What a change to a swimmer's row replaced is kept with her as a former value, whoever writes
// the row (the desk, a maintenance command, any statement): a first, last or legal name, a
// middle initial, an ID or a birth date that held something and changed more than its case. A
// relay team's are not kept; a swimmer deleted takes hers with her.
TEST_F(SwimmersTest, AChangeToASwimmersRowKeepsWhatItReplaced)
{
    const QString formers = QStringLiteral(
        "SELECT group_concat(Frname || '/' || Lname || '/' || LegalName || '/' || Initial || '/' "
        "|| ID || '/' || IFNULL(substr(Birthday, 1, 10), '') || '/' || IFNULL(Sex, ''), ', ') "
        "FROM (SELECT * FROM SwimmerFormer ORDER BY FormerKey)");
    const struct
    {
        const char *what;
        const char *change; // an UPDATE of the swimmer (?1 her key)
        const char *kept; // the former values kept
    } cases[] = {
        { "first name", "UPDATE Swimmer SET Frname = 'Adele' WHERE SwimmerKey = ?1",
            "Ada//////" },
        { "last and legal names, the ID", "UPDATE Swimmer SET Lname = 'Abbot', LegalName = "
                                         "'Adelaide', ID = '010213ADEAABBO' WHERE SwimmerKey = ?1",
            "/Abbott/Ada//010213ADA*ABBO//" },
        { "the initial and the birth date", "UPDATE Swimmer SET Initial = 'K', Birthday = "
                                            "'2013-01-03 00:00:00' WHERE SwimmerKey = ?1",
            "///J//2013-01-02/" },
        { "only the case", "UPDATE Swimmer SET Frname = 'ADA', Lname = 'ABBOTT' WHERE SwimmerKey = ?1",
            "" },
        { "a blank filled", "UPDATE Swimmer SET Initial = 'J' WHERE SwimmerKey = ?1", "" },
        { "the age and the flags", "UPDATE Swimmer SET AgeClass = 13, RelayOnly = -1 WHERE "
                                   "SwimmerKey = ?1",
            "" },
        { "the sex", "UPDATE Swimmer SET Sex = 'M' WHERE SwimmerKey = ?1", "//////F" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        db().exec(QStringLiteral("DELETE FROM Swimmer"));
        QString sex = QStringLiteral("F");
        const int key = swimmers.insertSwimmer(QStringLiteral("Ada"),
            QString::fromLatin1(strcmp(c.what, "a blank filled") == 0 ? "" : "J"),
            QStringLiteral("Abbott"), QStringLiteral("Ada"), 12, QDate(2013, 1, 2), sex,
            QStringLiteral("010213ADA*ABBO"), clubA, { .attached = true, .relayTeam = false });
        db().exec(QString::fromLatin1(c.change), { key });
        EXPECT_EQ(db().scalar(formers).toString().toStdString(), c.kept);
    }
    // A relay team renamed keeps nothing; a swimmer deleted takes hers with her.
    const int team = add(QStringLiteral("Alpha"), QStringLiteral("A"), clubA, "F", {}, true);
    db().exec(QStringLiteral("UPDATE Swimmer SET Lname = 'B' WHERE SwimmerKey = ?"), { team });
    db().exec(QStringLiteral("DELETE FROM Swimmer WHERE SwimmerKey <> ?"), { team });
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SwimmerFormer")).toInt(), 0);
}

} // namespace

// During an import the look-ups answer from memory; they must answer as the table does, also
// after the import's own writes: findSwimmer folds the case of ASCII letters only, the file
// look-ups every letter's; an ID (where the names do not contradict it) before a first name
// before a legal name before the lowest key, a cut first name fitting the names it begins, names
// refused by another ID or birth date, a D3's names told from its D0's swimmer's (a nickname
// the ID's holder bears is hers), relay teams kept apart, and texts memory cannot vouch for (a
// lone surrogate stored as U+FFFD, a club with a value that is not text). Each look-up is made
// through an object in an import and through one that asks the table.
TEST_F(SwimmersTest, ImportLookupsAnswerAsTheTableDoes)
{
    const auto insertRow = [this](const QString &first, const QString &last, const QString &legal,
                               const QString &id, int club) {
        db().exec(QStringLiteral("INSERT INTO Swimmer (Frname, Lname, LegalName, ID, Sex, TeamKey) "
                                 "VALUES (?, ?, ?, ?, 'F', ?)"),
            { first, last, legal, id, club });
        return int(db().lastInsertRowId());
    };
    const int ann = add(QStringLiteral("Ann"), QStringLiteral("Lee"), clubA, QStringLiteral("F"),
        QStringLiteral("ID1"));
    const int ann2
        = insertRow(QStringLiteral("ANN"), QStringLiteral("lee"), {}, QStringLiteral("ID2"), clubA);
    const int bo = add(QStringLiteral("Robert"), QStringLiteral("Hill"), clubA);
    swimmers.setLegalID(
        bo, QStringLiteral("Bobby"), QStringLiteral("Robert"), QStringLiteral("ID3"));
    // Sam is Samuel by his legal name; a later Samuel by his first name comes first.
    const int sam = insertRow(
        QStringLiteral("Sam"), QStringLiteral("Ray"), QStringLiteral("Samuel"), {}, clubA);
    const int samuel = insertRow(QStringLiteral("Samuel"), QStringLiteral("Ray"), {}, {}, clubA);
    db().exec(QStringLiteral("UPDATE Swimmer SET Birthday = ? WHERE SwimmerKey = ?"),
        { QDate(2014, 3, 7), samuel });
    const int jose = add(QStringLiteral("José"), QStringLiteral("Núñez"), clubA);
    QString female = QStringLiteral("F");
    const int relayA
        = swimmers.addRelayTeam(QStringLiteral("Alpha"), QStringLiteral("A"), 0, female, clubA);
    const int odd = add(QStringLiteral("Ann") + QChar(0xD800), QStringLiteral("Lee"), clubA);
    // Bytes that are no UTF-8 (read back as U+FFFD), and a NUL, which ends the engine's
    // comparison of the rest.
    db().exec(QStringLiteral("INSERT INTO Swimmer (Frname, Lname, Sex, TeamKey) "
                             "VALUES (CAST(X'416E6EFF' AS TEXT), 'Bytes', 'F', ?)"),
        { clubA });
    const int nul
        = add(QStringLiteral("Jo") + QChar(0) + QStringLiteral("a"), QStringLiteral("Nul"), clubA);
    // Club B holds a first name stored as bytes, which equal no text: its look-ups go to the
    // table.
    db().exec(QStringLiteral("INSERT INTO Swimmer (Frname, Lname, Sex, TeamKey) "
                             "VALUES (CAST('Beth' AS BLOB), 'Lee', 'F', ?)"),
        { clubB });
    const int beth = add(QStringLiteral("Beth"), QStringLiteral("Lee"), clubB);
    // Twins who share an ID; namesakes told apart by a middle initial; names as the 28 name
    // columns hold them: a lone letter, a first name whose last word is one letter, and a long
    // last name that leaves no room for the first name.
    insertRow(QStringLiteral("Eve"), QStringLiteral("Park"), {}, "ID4", clubA);
    const int ivy = insertRow(QStringLiteral("Ivy"), QStringLiteral("Park"), {}, "ID4", clubA);
    const int jamesC = insertRow(QStringLiteral("James"), QStringLiteral("Lee"), {}, {}, clubA);
    db().exec(QStringLiteral("UPDATE Swimmer SET Initial = 'C' WHERE SwimmerKey = ?"), { jamesC });
    const int k = insertRow(QStringLiteral("K"), QStringLiteral("MacLeod"), {}, {}, clubA);
    const int annB = insertRow(QStringLiteral("Ann B"), QStringLiteral("Smith"), {}, {}, clubA);
    const QString longLast = QStringLiteral("Wolfeschlegelsteinhausenber");
    const int emma = insertRow(QStringLiteral("Emma"), longLast, {}, {}, clubA);
    insertRow(QStringLiteral("Max"), longLast, {}, {}, clubA);
    db().exec(QStringLiteral("UPDATE Swimmer SET Birthday = ? WHERE SwimmerKey = ?"),
        { QDate(2013, 5, 1), emma });

    struct Case
    {
        const char *what;
        std::function<int(Swimmers &)> lookUp;
    };
    const auto club
        = [](const QString &id, const QString &first, const QString &last, int c,
              const QString &preferred = {}, bool cut = false, const QDate &birthday = {}) {
              return [=](Swimmers &s) {
                  return s.findClubSwimmer({ id, first, last, preferred, cut, birthday, {} }, c);
              };
          };
    const auto asFile = [](const Swimmers::FileSwimmer &file, int c) {
        return [=](Swimmers &s) { return s.findClubSwimmer(file, c); };
    };
    // A D0's first and last name followed by a D3's ID and preferred name.
    const auto other = [c = clubA](const QString &id, const QString &first, const QString &last,
                           const QString &preferred) {
        return [=](Swimmers &s) {
            return int(s.namesOtherSwimmer({ id, first, last, preferred, false, {}, {} }, c));
        };
    };
    const auto named = [](const QString &first, const QString &last, int c) {
        return [=](Swimmers &s) { return s.findSwimmer(first, last, c); };
    };
    const auto relay = [](const QString &letter, const QString &sex, int c) {
        return [=](Swimmers &s) { return s.findRelayTeam(letter, sex, c); };
    };
    const QList<Case> cases {
        { "ID, case folded", club(QStringLiteral(" id1 "), {}, {}, clubA) },
        { "ID held once, names contradict", club(QStringLiteral("ID1"), "Bo", "Lee", clubA) },
        { "ID and preferred name",
            club(QStringLiteral("ID3"), "Rob", "Hill", clubA, QStringLiteral("Bobby")) },
        { "ID before names", club(QStringLiteral("ID2"), "Ann", "Lee", clubA) },
        { "names, lowest key", club({}, QStringLiteral("ann"), QStringLiteral("LEE"), clubA) },
        { "legal name", club({}, QStringLiteral("robert"), QStringLiteral("Hill"), clubA) },
        { "first name", club({}, QStringLiteral("Bobby"), QStringLiteral("Hill"), clubA) },
        { "first before legal", club({}, QStringLiteral("Samuel"), QStringLiteral("Ray"), clubA) },
        { "accents not folded", club({}, QStringLiteral("JOSÉ"), QStringLiteral("Núñez"), clubA) },
        { "relay teams apart", club({}, QStringLiteral("Alpha"), QStringLiteral("A"), clubA) },
        { "lone surrogate",
            club({}, QStringLiteral("Ann") + QChar(0xDC00), QStringLiteral("Lee"), clubA) },
        { "other club", club({}, QStringLiteral("Ann"), QStringLiteral("Lee"), clubB) },
        { "club with bytes", club({}, QStringLiteral("beth"), QStringLiteral("Lee"), clubB) },
        { "find", named(QStringLiteral("SAM"), QStringLiteral("ray"), clubA) },
        { "find accented", named(QStringLiteral("JOSÉ"), QStringLiteral("NÚÑEZ"), clubA) },
        { "find a relay team", named(QStringLiteral("alpha"), QStringLiteral("a"), clubA) },
        { "find replacement",
            named(QStringLiteral("Ann") + QChar(0xFFFD), QStringLiteral("Lee"), clubA) },
        { "find with bytes", named(QStringLiteral("Beth"), QStringLiteral("Lee"), clubB) },
        { "no UTF-8", club({}, QStringLiteral("Ann") + QChar(0xFFFD), "Bytes", clubA) },
        { "NUL", named(QStringLiteral("Jo") + QChar(0) + QStringLiteral("b"), "Nul", clubA) },
        { "relay", relay(QStringLiteral("a"), QStringLiteral("f"), clubA) },
        { "relay of a sex", relay(QStringLiteral("A"), QStringLiteral("M"), clubA) },
        { "new swimmer", club({}, QStringLiteral("Cy"), QStringLiteral("Lee"), clubA) },
        { "renamed ID", club(QStringLiteral("ID9"), {}, {}, clubA) },
        { "relay B", relay(QStringLiteral("B"), QStringLiteral("F"), clubA) },
        { "names another by ID", other(QStringLiteral("ID2"), "Annabel", "LEE", "ann") },
        { "names another", other({}, "Sammy", "Ray", "Sam") },
        { "names the D0's swimmer", other({}, "Samuel", "Ray", "Sam") },
        { "ID and a cut name", club(QStringLiteral("ID3"), "Rob", "Hill", clubA, {}, true) },
        { "a cut name", club({}, QStringLiteral("ROB"), QStringLiteral("Hill"), clubA, {}, true) },
        { "names of another ID", club(QStringLiteral("ID7"), "Ann", "Lee", clubA) },
        { "names of another birth date",
            club({}, "Samuel", "Ray", clubA, {}, false, QDate(2015, 1, 1)) },
        { "names of the birth date",
            club({}, "Samuel", "Ray", clubA, {}, false, QDate(2014, 3, 7)) },
        // Her sole holder, though the desk changed both her names since the file was written.
        { "ID held once, every name another's",
            club(QStringLiteral("ID3"), "Tom", "Brown", clubA) },
        { "ID held once, given to another name too",
            asFile({ "ID3", "Bobbie", "Hill", {}, false, {}, {}, false, {}, {}, true }, clubA) },
        { "twins of one ID, names contradict", club(QStringLiteral("ID4"), "Amy", "Park", clubA) },
        { "twins of one ID, by name", club(QStringLiteral("ID4"), "Ivy", "Park", clubA) },
        { "another middle initial",
            asFile({ {}, "James", "Lee", {}, false, {}, {}, false, "H", "Lee, James H" }, clubA) },
        { "the middle initial",
            asFile({ {}, "James", "Lee", {}, false, {}, {}, false, "C", "Lee, James C" }, clubA) },
        { "a lone letter",
            asFile({ {}, {}, "MacLeod", {}, false, {}, {}, false, "K", "MacLeod, K" }, clubA) },
        { "a first name whose last word is one letter",
            asFile({ {}, "Ann", "Smith", {}, false, {}, {}, false, "B", "Smith, Ann B" }, clubA) },
        { "a name cut to its last name, with her birth date",
            asFile({ {}, {}, longLast, {}, true, QDate(2013, 5, 1), {}, false, {}, longLast + "," },
                clubA) },
    };
    Swimmers table;
    table.setDB(db());
    const auto answers = [&](Swimmers &s) {
        QList<int> keys;
        for (const Case &c : cases)
            keys << c.lookUp(s);
        return keys;
    };
    const auto compare = [&](const QList<int> &expected) {
        const QList<int> fromMemory = answers(swimmers);
        const QList<int> fromTable = answers(table);
        for (qsizetype i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases.at(i).what);
            EXPECT_EQ(fromMemory.at(i), fromTable.at(i));
            EXPECT_EQ(fromMemory.at(i), expected.at(i));
        }
    };

    swimmers.beginImportLookups();
    compare({ ann, ann, bo, ann2, ann, bo, bo, samuel, jose, 0, odd, 0, 11, sam, jose, relayA, odd,
        beth, 9, nul, relayA, 0, 0, 0, 0, 0, 0, 0, bo, bo, 0, sam, samuel, bo, 0, 0, ivy, 0, jamesC,
        k, annB, emma });

    // The import's own writes: a new swimmer, Ann renamed (her first name now her legal one,
    // so ANN of the same name comes first), Bobby made a relay team, a second relay team, James
    // H beside James C.
    const int cy = add(QStringLiteral("Cy"), QStringLiteral("Lee"), clubA);
    QString male = QStringLiteral("M");
    const int jamesH = swimmers.insertSwimmer(QStringLiteral("James"), QStringLiteral("H"),
        QStringLiteral("Lee"), {}, 12, NoBirthday, male, {}, clubA,
        { .attached = true, .relayTeam = false });
    swimmers.setLegalID(ann, QStringLiteral("Annie"), QStringLiteral("Ann"), QStringLiteral("ID9"));
    swimmers.setTbSwimmerKey(bo);
    swimmers.setRelayTeam();
    const int relayB
        = swimmers.addRelayTeam(QStringLiteral("Alpha"), QStringLiteral("B"), 0, female, clubA);
    compare({ 0, 0, 0, ann2, ann2, 0, 0, samuel, jose, 0, odd, 0, 11, sam, jose, relayA, odd, beth,
        9, nul, relayA, 0, cy, ann, relayB, 0, 0, 0, 0, 0, 0, sam, samuel, 0, 0, 0, ivy, jamesH,
        jamesC, k, annB, emma });

    // Deleted, ANN leaves Ann to be found by her legal name.
    swimmers.DeleteSwimmer(ann2);
    const Swimmers::FileSwimmer annLee { {}, "Ann", "Lee", {}, false, {}, {} };
    EXPECT_EQ(swimmers.findClubSwimmer(annLee, clubA), ann);
    EXPECT_EQ(table.findClubSwimmer(annLee, clubA), ann);
    swimmers.endImportLookups();
}
