#include "interchange/SDIFile.h"
#include "interchange/SdiTestMeet.h"
#include "interchange/SdiText.h"
#include "interchange/TestEvents.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompts/ScriptedPrompter.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

struct D0
{
    QByteArray name = "Harper, Ann B";
    QByteArray sex = "F";
    QByteArray eventSex = "F";
    QByteArray distance = "50";
    QByteArray stroke = "1";
    QByteArray number = "";
    QByteArray ages = "1112";
    QByteArray seed = "30.15";
    QByteArray course = "Y";
    QByteArray birth = "03072014";
    QByteArray age = "11";
    QByteArray attach = "A";
};

QByteArray d0(const D0 &d)
{
    return columns({ { 1, "D0" }, { 3, "1" }, { 12, d.name }, { 52, d.attach }, { 56, d.birth },
        { 64, d.age }, { 66, d.sex }, { 67, d.eventSex }, { 68, d.distance }, { 72, d.stroke },
        { 73, d.number }, { 77, d.ages }, { 89, d.seed }, { 97, d.course } });
}

QByteArray e0(const QByteArray &letter, const QByteArray &sex, const QByteArray &distance,
    const QByteArray &stroke, const QByteArray &ages, const QByteArray &seed = "1:55.00",
    const QByteArray &number = "")
{
    return columns(
        { { 1, "E0" }, { 3, "1" }, { 12, letter }, { 13, "PCSSC" }, { 21, sex }, { 22, distance },
            { 26, stroke }, { 27, number }, { 31, ages }, { 46, seed }, { 54, "Y" } });
}

QByteArray f0(const QByteArray &name, const QByteArray &id, const QByteArray &sex = "")
{
    return columns(
        { { 1, "F0" }, { 3, "1" }, { 16, "PCSSC" }, { 23, name }, { 76, sex }, { 93, id } });
}

const QByteArray A0 = columns({ { 1, "A0" }, { 3, "1" }, { 4, "Ver. 3.0" }, { 12, "01" },
    { 44, "Other Maker" }, { 74, "Jane Contact" }, { 94, "555-1212" } });
const QByteArray C1
    = columns({ { 1, "C1" }, { 3, "1" }, { 12, "PCSSC" }, { 18, "Sea Swim Club" }, { 48, "Sea SC" },
        { 64, "1 Pool Road" }, { 108, "Bay Town" }, { 128, "CA" }, { 130, "94000" } });
const QByteArray C2 = columns(
    { { 1, "C2" }, { 3, "1" }, { 12, "PCSSC" }, { 18, "Coach Carter" }, { 48, "555-9999" } });
const QByteArray Z0 = columns({ { 1, "Z0" }, { 3, "1" }, { 12, "01" } });

QByteArray file(const QList<QByteArray> &records)
{
    QByteArray out;
    for (const QByteArray &record : records)
        out += line(record);
    return out;
}

} // namespace

class SdiImportTest : public SdiTestMeet
{
protected:
    int event(const QString &number, const QString &sex, int minage, int maxage, int distance,
        int strokeKey, bool final = false)
    {
        return addTestEvent(db(), number, sex, minage, maxage, distance, strokeKey, final);
    }

    SdiImportResult import(const QByteArray &bytes, const QString &name = "club.sd3")
    {
        const QString path = QDir(folder()).filePath(name);
        EXPECT_TRUE(writeBytes(path, bytes));
        return m_sdi.readteamsd3(path);
    }

    QByteArray errorLog() { return readBytes(QDir(folder()).filePath("error.log")); }

    // Everything the import writes, to compare the meet before and after.
    QString snapshot()
    {
        return rowCounts({ "Teams", "Swimmer", "Entry", "Results", "Seeding", "RelayNames" });
    }
};

// Each D0 is followed by a D3 that carries only an ID, so the legal first name read from the
// D0 reaches the swimmer.
TEST_F(SdiImportTest, NamesOfTheD0)
{
    event("1", "F", 11, 12, 50, 1);
    struct Case
    {
        const char *name;
        const char *first, *legal, *last, *initial;
    };
    const Case cases[] = {
        { "Harper, Ann B", "Ann", "Ann", "Harper", "B" },
        { "Hall, B", "", "", "Hall", "B" },
        { "Hill", "", "", "Hill", "" },
        { "Hope, Ann Lee", "Ann Lee", "Ann Lee", "Hope", "" },
    };
    QList<QByteArray> records { A0, C1, C2 };
    for (const Case &c : cases) {
        D0 record;
        record.name = c.name;
        records << d0(record)
                << columns({ { 1, "D3" }, { 3, "ID" + QByteArray::number(records.size()) } });
    }
    records << Z0;
    const SdiImportResult result = import(file(records));
    ASSERT_TRUE(result.imported) << result.refused.toStdString();

    Statement &all
        = db().prepare("SELECT Frname, LegalName, Lname, Initial FROM Swimmer ORDER BY SwimmerKey");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(all.step());
        EXPECT_EQ(all.textValue(0), QString::fromLatin1(c.first));
        EXPECT_EQ(all.textValue(1), QString::fromLatin1(c.legal));
        EXPECT_EQ(all.textValue(2), QString::fromLatin1(c.last));
        EXPECT_EQ(all.textValue(3), QString::fromLatin1(c.initial));
    }
    EXPECT_FALSE(all.step());
    all.reset();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Entry"), 4);
}

// The club, its address and contact, the swimmer's fields, and the entry with its first swim
// and an unseeded Seeding row.
TEST_F(SdiImportTest, ClubSwimmerAndEntry)
{
    const int ev = event("1", "F", 11, 12, 50, 1);
    D0 a;
    a.course = "1"; // the federation's digit for short-course metres
    const SdiImportResult result = import(file({ A0, C1, C2, d0(a), Z0 }));
    ASSERT_TRUE(result.imported);
    EXPECT_TRUE(result.messages.isEmpty());
    EXPECT_EQ(m_prompter.status1, QStringLiteral("SSC"));

    Statement &club = db().prepare("SELECT TeamCode, LSC, TeamName, TeamShort, Address, "
                                   "Mailtown, TeamState, Zip, Coach, Phone, Contact FROM Teams");
    ASSERT_TRUE(club.step());
    EXPECT_EQ(club.textValue(0), "SSC");
    EXPECT_EQ(club.textValue(1), "PC");
    EXPECT_EQ(club.textValue(2), "Sea Swim Club");
    EXPECT_EQ(club.textValue(3), "Sea SC");
    EXPECT_EQ(club.textValue(4), "1 Pool Road");
    EXPECT_EQ(club.textValue(5), "Bay Town");
    EXPECT_EQ(club.textValue(6), "CA");
    EXPECT_EQ(club.textValue(7), "94000");
    EXPECT_EQ(club.textValue(8), "Coach Carter");
    EXPECT_EQ(club.textValue(9), "555-9999");
    EXPECT_EQ(club.textValue(10).trimmed(), "Jane Contact");
    club.reset();

    Statement &kid
        = db().prepare("SELECT Sex, AgeClass, Attached, substr(Birthday, 1, 10) FROM Swimmer");
    ASSERT_TRUE(kid.step());
    EXPECT_EQ(kid.textValue(0), "F");
    EXPECT_EQ(kid.intValue(1), 11);
    EXPECT_EQ(kid.intValue(2), -1);
    EXPECT_EQ(kid.textValue(3), "2014-03-07");
    kid.reset();

    Statement &entry = db().prepare("SELECT Entry.EventKey, Entry.SeedTime, Entry.SeedCourse, "
                                    "Results.raceType, Results.CourseKey, Seeding.Heat, "
                                    "Seeding.Lane FROM (Entry INNER JOIN Results ON "
                                    "Entry.Entrykey = Results.Entrykey) INNER JOIN Seeding ON "
                                    "Results.ResultKey = Seeding.ResultKey");
    ASSERT_TRUE(entry.step());
    EXPECT_EQ(entry.intValue(0), ev);
    EXPECT_FLOAT_EQ(float(entry.doubleValue(1)), 30.15f);
    EXPECT_EQ(entry.intValue(2), 3);
    EXPECT_EQ(entry.intValue(3), 1);
    EXPECT_EQ(entry.intValue(4), 3);
    EXPECT_EQ(entry.intValue(5), 0);
    EXPECT_EQ(entry.intValue(6), 0);
    EXPECT_FALSE(entry.step());
    entry.reset();
}

// A club's contact, coach and phone as its C1 and C2 and the file's A0 give them, read by either
// import into a meet that holds the club (contact Ann, coach Bob, phone, fax and e-mail) or
// lacks it: a blank column, and "the coach" this program writes for a club without one, leave
// what the club holds; a results file's A0 contact (file code "02") is its sender's, taken only
// by a club the file adds; an entry file's A0 contact is its club's. No file has a column for a
// fax or an e-mail, which stay.
TEST_F(SdiImportTest, AClubKeepsWhatItsFilesLeaveBlank)
{
    auto a0 = [](const QByteArray &code, const QByteArray &contact, const QByteArray &phone) {
        return columns({ { 1, "A0" }, { 3, "1" }, { 4, "Ver. 3.0" }, { 12, code },
            { 44, "QVR Poolwick" }, { 74, contact }, { 94, phone } });
    };
    auto c2 = [](const QByteArray &coach, const QByteArray &phone) {
        return columns({ { 1, "C2" }, { 3, "1" }, { 12, "PCSSC" }, { 18, coach }, { 48, phone } });
    };
    const struct
    {
        const char *what;
        bool held; // the meet holds the club before the file
        QString contactHeld, coachHeld;
        QByteArray a0, c2;
        QString stored; // contact/coach/phone/fax/e-mail after the file
    } cases[] = {
        { "its own entry file, as this program writes it", true, "Ann", "Bob",
            a0("01", "Ann", "555-0101"), c2("Bob", ""), "Ann/Bob/555-0101/555-0102/ann@sea" },
        { "the meet's results file", true, "Ann", "Bob", a0("02", "the coach", "000-000-0000"),
            c2("Bob", ""), "Ann/Bob/555-0101/555-0102/ann@sea" },
        { "the meet's results file, the club without a coach", true, "Ann", "",
            a0("02", "the coach", "000-000-0000"), c2("the coach", ""),
            "Ann//555-0101/555-0102/ann@sea" },
        { "another program's entry file", true, "Ann", "Bob", a0("01", "Jane Contact", "555-1212"),
            c2("Coach Carter", "555-9999"), "Jane Contact/Coach Carter/555-9999/555-0102/ann@sea" },
        { "another program's results file", true, "Ann", "Bob", a0("02", "Meet Office", "555-1212"),
            c2("Coach Carter", "555-9999"), "Ann/Coach Carter/555-9999/555-0102/ann@sea" },
        { "an entry file with blank columns", true, "Ann", "Bob", a0("01", "", ""), c2("", ""),
            "Ann/Bob/555-0101/555-0102/ann@sea" },
        // Its A0 cuts the contact to 20 columns, its C2 writes "?" for the letter.
        { "its own entry file, a contact the columns cut, a coach's letter the code page lacks",
            true, "Annabel Featherstonehaugh", QString::fromUtf8("Bob Łukasz"),
            a0("01", "Annabel Featherstone", "555-0101"), c2("Bob ?ukasz", ""),
            QString::fromUtf8("Annabel Featherstonehaugh/Bob Łukasz/555-0101/555-0102/ann@sea") },
        { "a results file adding the club", false, "", "", a0("02", "Meet Office", "555-1212"),
            c2("Coach Carter", "555-9999"), "Meet Office/Coach Carter/555-9999//" },
        { "an entry file adding the club", false, "", "", a0("01", "Jane Contact", "555-1212"),
            c2("Coach Carter", ""), "Jane Contact/Coach Carter///" },
    };
    event("1", "F", 11, 12, 50, 1);
    const QByteArray z0 = columns({ { 1, "Z0" }, { 3, "1" }, { 12, "01" } });
    for (const bool results : { false, true }) {
        SCOPED_TRACE(results ? "results import" : "entries import");
        for (const auto &c : cases) {
            SCOPED_TRACE(c.what);
            db().exec("DELETE FROM Teams");
            if (c.held)
                db().exec("INSERT INTO Teams (TeamCode, TeamName, TeamShort, LSC, Contact, Coach, "
                          "Phone, Fax, Email) VALUES ('SSC', 'Sea Swim Club', 'Sea SC', 'PC', "
                          "?, ?, '555-0101', '555-0102', 'ann@sea')",
                    { c.contactHeld, c.coachHeld });
            const QString path = QDir(folder()).filePath("club.sd3");
            ASSERT_TRUE(writeBytes(path, file({ c.a0, C1, c.c2, d0({}), z0 })));
            const SdiImportResult result
                = results ? m_sdi.importResults(path, false) : m_sdi.readteamsd3(path);
            ASSERT_TRUE(result.imported) << result.refused.toStdString();
            EXPECT_EQ(db().scalar("SELECT group_concat(TRIM(IFNULL(Contact, '')) || '/' || "
                                  "IFNULL(Coach, '') || '/' || IFNULL(Phone, '') || '/' || "
                                  "IFNULL(Fax, '') || '/' || IFNULL(Email, ''), ',') FROM Teams")
                          .toString(),
                c.stored);
        }
    }
}

TEST_F(SdiImportTest, ClubCodeFromSixColumnsAndColumn150)
{
    QByteArray c1 = C1;
    c1.replace(11, 6, "CAABCD");
    c1[149] = 'E';
    ASSERT_TRUE(import(file({ A0, c1, Z0 })).imported);
    EXPECT_EQ(db().scalar("SELECT TeamCode || '/' || LSC FROM Teams").toString(), "ABCDE/CA");
}

// A club the meet holds without an LSC is the one a file's club of its code means, whatever LSC
// the file states (the results export's LSC box need not hold the meet's default), unless the
// meet holds a club of that code and that LSC; a club of another LSC only is another club. The
// entries and the results import alike.
TEST_F(SdiImportTest, AClubWithoutAnLscIsFoundWhateverLscTheFileStates)
{
    const struct
    {
        const char *what;
        QList<std::pair<const char *, const char *>> held; // code and LSC of the meet's clubs
        QByteArray lsc; // C1 columns 12-13
        const char *club; // code/LSC of the swimmer's club after the file
        int clubs;
        const char *heldName = "Sea Swim Club"; // of the meet's clubs (the C1's name)
    } cases[] = {
        { "another LSC than the meet's default", { { "SSC", "" } }, "NY", "SSC/", 1 },
        { "the filler ZZ", { { "SSC", "" } }, "ZZ", "SSC/", 1 },
        { "no LSC", { { "SSC", "" } }, "  ", "SSC/", 1 },
        { "a club of that LSC beside it", { { "SSC", "" }, { "SSC", "NY" } }, "NY", "SSC/NY", 2 },
        { "a club of another LSC only", { { "SSC", "PC" } }, "NY", "SSC/NY", 2 },
        { "the name in other letter case", { { "SSC", "" } }, "NY", "SSC/", 1, "SEA SWIM CLUB" },
        { "a held club without a name", { { "SSC", "" } }, "NY", "SSC/", 1, "" },
        // A visiting club of another LSC with the code of the meet's club: its own club, and its
        // swimmers score for it.
        { "another club's name", { { "SSC", "" } }, "NY", "SSC/NY", 2, "Seaside Swim" },
    };
    event("1", "F", 11, 12, 50, 1);
    for (const bool results : { false, true }) {
        SCOPED_TRACE(results ? "results import" : "entries import");
        for (const auto &c : cases) {
            SCOPED_TRACE(c.what);
            for (const char *table : { "Teams", "Swimmer", "Entry", "Results", "Seeding" })
                db().exec(QString("DELETE FROM %1").arg(table));
            for (const auto &[code, lsc] : c.held)
                db().exec("INSERT INTO Teams (TeamCode, TeamName, LSC) VALUES (?, ?, ?)",
                    { code, c.heldName, lsc });
            QByteArray c1 = C1;
            c1.replace(11, 2, c.lsc);
            const QString path = QDir(folder()).filePath("club.sd3");
            ASSERT_TRUE(writeBytes(path, file({ A0, c1, C2, d0({}), Z0 })));
            const SdiImportResult result
                = results ? m_sdi.importResults(path, false) : m_sdi.readteamsd3(path);
            ASSERT_TRUE(result.imported) << result.refused.toStdString();
            EXPECT_EQ(db().scalar("SELECT group_concat(Teams.TeamCode || '/' || IFNULL(Teams.LSC, "
                                  "'')) FROM Swimmer INNER JOIN Teams ON Teams.TeamKey = "
                                  "Swimmer.TeamKey")
                          .toString(),
                c.club);
            EXPECT_EQ(count("SELECT COUNT(*) FROM Teams"), c.clubs);
            EXPECT_EQ(result.clubsAdded, c.clubs - int(c.held.size()));
        }
    }
}

// Two D0 records with one name: one swimmer, two entries; the D3 after them gives the ID,
// the preferred first name, and keeps the file's first name as the legal one.
TEST_F(SdiImportTest, OneSwimmerTwoEntriesAndD3)
{
    event("1", "F", 11, 12, 50, 1);
    event("2", "F", 11, 12, 100, 2);
    D0 first, second;
    second.distance = "100";
    second.stroke = "2";
    second.seed = "1:20.00";
    const QByteArray d3 = columns({ { 1, "D3" }, { 3, "030714ANNBHARP" }, { 17, "Annie" } });
    ASSERT_TRUE(import(file({ A0, C1, C2, d0(first), d0(second), d3, Z0 })).imported);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Entry"), 2);
    EXPECT_EQ(db().scalar("SELECT Frname || '/' || LegalName || '/' || ID FROM Swimmer").toString(),
        "Annie/Ann/030714ANNBHARP");
}

// Events the meet lacks: one error.log line each; a message only for an individual entry
// that has a seed time.
TEST_F(SdiImportTest, MissingEvents)
{
    D0 timed; // 11-12 50 free, which the meet lacks
    D0 noTime;
    noTime.name = "Lee, Bo";
    noTime.seed = "NT";
    D0 relayOnly;
    relayOnly.name = "Park, Cy";
    relayOnly.distance = "";
    relayOnly.stroke = "";
    relayOnly.ages = "";
    relayOnly.seed = "";
    const SdiImportResult result
        = import(file({ A0, C1, C2, d0(timed), d0(noTime), d0(relayOnly), Z0 }));
    ASSERT_TRUE(result.imported);
    EXPECT_EQ(errorLog(), QByteArray(" 11 - 12  50 Free\r\n 11 - 12  50 Free\r\n 0 - 0  0 \r\n"));
    ASSERT_EQ(result.messages.size(), 1);
    // The name and distance columns as they stand, the age group's wording, the stroke name.
    EXPECT_EQ(result.messages.at(0),
        "No such event: " + QString("Harper, Ann B").leftJustified(28) + " " + " 11- 12" + "50  "
            + " " + "Free");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Entry"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer WHERE RelayOnly <> 0"), 1);
    EXPECT_EQ(db().scalar("SELECT Lname FROM Swimmer WHERE RelayOnly <> 0").toString(), "Park");
}

// The event number ties an entry to the meet's event of that number; a blank one takes the
// first matching event in table order; "X" and "UNOV" find the mixed open event.
TEST_F(SdiImportTest, EventSearch)
{
    event("14", "F", 11, 12, 50, 1);
    const int second = event("15", "F", 11, 12, 50, 1);
    const int mixed = event("16", "N", 0, 99, 100, 5);
    struct Case
    {
        const char *what;
        D0 record;
        int eventKey; // 0: no entry
    };
    D0 numbered12, blank, mixedOpen, numbered15;
    numbered12.number = "12";
    numbered15.number = "15";
    mixedOpen.eventSex = "X";
    mixedOpen.ages = "UNOV";
    mixedOpen.distance = "100";
    mixedOpen.stroke = "5";
    const Case cases[] = {
        { "12 against the meet's 14", numbered12, 0 },
        { "blank number", blank, 1 },
        { "15", numbered15, second },
        { "X with UNOV", mixedOpen, mixed },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db().exec("DELETE FROM Entry");
        ASSERT_TRUE(import(file({ A0, C1, d0(c.record), Z0 })).imported);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Entry"), c.eventKey ? 1 : 0);
        if (c.eventKey) {
            EXPECT_EQ(count("SELECT EventKey FROM Entry"), c.eventKey);
        }
    }
}

// Among events alike in sex, distance, stroke and highest age: the first in table order of the
// lowest age and number, else the first of the number whatever its lowest age; a blank number
// takes the first of the lowest age, else the first whose number reads as 0; then the same
// event with open ages. A code without an upper age ("OV") also finds varsity, junior varsity
// and open events and an "and over" group stored above 99, a senior event first.
TEST_F(SdiImportTest, EventSearchAmongEventsAlike)
{
    const int seven11 = event("7", "F", 11, 12, 50, 1);
    const int eight9 = event("8", "F", 9, 12, 50, 1);
    const int eight11 = event("8", "F", 11, 12, 50, 1);
    event("8", "F", 11, 12, 50, 1); // a second alike, never found
    const int lettered10 = event("X", "F", 10, 12, 50, 1);
    const int nineOpen = event("9", "F", 0, 99, 50, 1);
    const int varsity = event("10", "F", 0, 100, 50, 1);
    const int juniorVarsity = event("11", "F", 0, 110, 50, 1);
    const int open = event("12", "F", 0, 120, 50, 1);
    const int thirteenAndOver = event("13", "F", 13, 100, 50, 1);
    struct Case
    {
        const char *number;
        const char *ages;
        int eventKey; // 0: no entry
    };
    const Case cases[] = {
        { "8", "1112", eight11 },
        { "8", "1012", eight9 },
        { "7", "0912", seven11 },
        { "", "1112", seven11 },
        { "", "1012", lettered10 },
        { "", "0812", lettered10 },
        { "9", "1112", nineOpen },
        { "5", "1112", 0 },
        { "", "UNOV", nineOpen },
        { "9", "UNOV", nineOpen },
        { "10", "UNOV", varsity },
        { "11", "UNOV", juniorVarsity },
        { "12", "UNOV", open },
        { "13", "13OV", thirteenAndOver },
        { "12", "1112", open },
        { "14", "UNOV", 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + c.ages);
        db().exec("DELETE FROM Entry");
        D0 record;
        record.number = c.number;
        record.ages = c.ages;
        ASSERT_TRUE(import(file({ A0, C1, d0(record), Z0 })).imported);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Entry"), c.eventKey ? 1 : 0);
        if (c.eventKey) {
            EXPECT_EQ(count("SELECT EventKey FROM Entry"), c.eventKey);
        }
    }
}

// Relay teams are named after the club's short name and their letter; legs found by neither
// ID nor name are added to the club.
TEST_F(SdiImportTest, RelayTeamsAndLegs)
{
    const int free = event("20", "F", 11, 12, 200, 6);
    const int medley = event("21", "F", 11, 12, 200, 7);
    const int mixed = event("22", "N", 0, 99, 200, 6);
    const SdiImportResult result = import(file({ A0, C1, C2, e0("A", "F", "200", "6", "1112"),
        f0("Harper, Ann B", "030714ANNBHARP"), f0("Lee, Bo", ""),
        e0("B", "F", "200", "6", "1112", "2:05.00"), e0("B", "F", "200", "7", "1112", "2:15.00"),
        e0("A", "X", "200", "6", "UNOV"), f0("Ng, Leo", "", "M"), Z0 }));
    ASSERT_TRUE(result.imported) << result.refused.toStdString();
    EXPECT_TRUE(result.messages.isEmpty());

    // The mixed "A" is a team of its own beside the girls' "A".
    EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer WHERE RelayTeam <> 0"), 3);
    EXPECT_EQ(db().scalar("SELECT group_concat(Frname || ' ' || Lname || ' ' || Sex, ',') FROM "
                          "Swimmer WHERE RelayTeam <> 0 ORDER BY SwimmerKey")
                  .toString(),
        "Sea SC A F,Sea SC B F,Sea SC A N");
    const int teamB = count("SELECT SwimmerKey FROM Swimmer WHERE RelayTeam <> 0 AND Lname = 'B'");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Entry WHERE SwimmerKey = ?", { teamB }), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Entry WHERE EventKey = ?", { medley }), 1);
    // The mixed relay's "X" finds the event stored as "N".
    EXPECT_EQ(count("SELECT COUNT(*) FROM Entry WHERE EventKey = ?", { mixed }), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Entry WHERE EventKey = ?", { free }), 2);

    // Legs added as swimmers of the club, numbered by their order, of the sex their F0 gives,
    // else their relay's: a mixed relay's leg is a boy or a girl.
    EXPECT_EQ(
        db().scalar("SELECT group_concat(Swimmer.Lname || ':' || RelayNames.\"Order\" || ':' || "
                    "Swimmer.Sex, ',') FROM RelayNames INNER JOIN Swimmer ON "
                    "RelayNames.SwimmerKey = Swimmer.SwimmerKey ORDER BY RelayNames.relayNameKey")
            .toString(),
        "Harper:1:F,Lee:2:F,Ng:1:M");
    EXPECT_EQ(db().scalar("SELECT Initial || '/' || ID || '/' || substr(Birthday, 1, 10) FROM "
                          "Swimmer WHERE Lname = 'Harper'")
                  .toString(),
        "B/030714ANNBHARP/2014-03-07");
}

// A second import of the same file changes seeds and legs, not the number of entries.
TEST_F(SdiImportTest, SameFileTwiceKeepsOneImport)
{
    event("1", "F", 11, 12, 50, 1);
    event("20", "F", 11, 12, 200, 6);
    D0 swim;
    D0 sentTwice = swim;
    sentTwice.seed = "30.99";
    // A new swimmer whose entry comes twice in one file: one entry, the later seed.
    const QByteArray bytes = file({ A0, C1, C2, d0(sentTwice), d0(swim),
        e0("A", "F", "200", "6", "1112"), f0("Harper, Ann B", ""), f0("Lee, Bo", ""), Z0 });
    ASSERT_TRUE(import(bytes).imported);
    const QString once = snapshot();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Entry"), 2);
    ASSERT_TRUE(import(bytes).imported);
    EXPECT_EQ(snapshot(), once);

    EXPECT_FLOAT_EQ(float(db().scalar("SELECT MIN(SeedTime) FROM Entry").toDouble()), 30.15f);

    swim.seed = "29.00";
    swim.course = "L";
    ASSERT_TRUE(
        import(file({ A0, C1, d0(swim), e0("A", "F", "200", "6", "1112"), f0("Park, Cy", ""), Z0 }))
            .imported);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Entry"), 2);
    EXPECT_EQ(db().scalar("SELECT SeedCourse FROM Entry INNER JOIN Swimmer ON "
                          "Entry.SwimmerKey = Swimmer.SwimmerKey WHERE RelayTeam = 0")
                  .toInt(),
        2);
    EXPECT_EQ(db().scalar("SELECT group_concat(Swimmer.Lname) FROM RelayNames INNER JOIN Swimmer "
                          "ON RelayNames.SwimmerKey = Swimmer.SwimmerKey")
                  .toString(),
        "Park");
}

// All or nothing: each case leaves the meet as it was and says why.
TEST_F(SdiImportTest, RefusedFilesLeaveTheMeetAsItWas)
{
    event("1", "F", 11, 12, 50, 1);
    ASSERT_TRUE(import(file({ A0, C1, d0(D0()), Z0 }), "first.sd3").imported);
    const QString before = snapshot();

    // A swimmer before the file's first club.
    SdiImportResult result = import(file({ A0, d0(D0()), C1, Z0 }), "early.sd3");
    EXPECT_FALSE(result.imported);
    EXPECT_TRUE(result.refused.contains("early.sd3"));
    EXPECT_TRUE(result.refused.contains("line 2"));
    EXPECT_EQ(snapshot(), before);

    // A database failure at record 500.
    QList<QByteArray> records { A0, C1 };
    for (int i = 3; i < 500; ++i) {
        D0 swimmer;
        swimmer.name = "Kid" + QByteArray::number(i) + ", Amy";
        records << d0(swimmer);
    }
    D0 failing;
    failing.name = "Fail, Amy";
    records << d0(failing) << Z0;
    db().exec("CREATE TRIGGER refuse BEFORE INSERT ON Swimmer WHEN NEW.Lname = 'Fail' "
              "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
    result = import(file(records), "big.sd3");
    db().exec("DROP TRIGGER refuse");
    EXPECT_FALSE(result.imported);
    EXPECT_TRUE(result.refused.contains("line 500")) << result.refused.toStdString();
    EXPECT_TRUE(result.refused.contains("the meet is as it was"));
    EXPECT_FALSE(result.refused.contains("refused by the test"))
        << "the engine's text is not shown";
    EXPECT_EQ(snapshot(), before);

    // Larger than 64 MiB.
    const QString huge = QDir(folder()).filePath("huge.sd3");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(65 * 1024 * 1024));
    }
    result = m_sdi.readteamsd3(huge);
    EXPECT_FALSE(result.imported);
    EXPECT_FALSE(result.refused.isEmpty());
    EXPECT_EQ(snapshot(), before);

    // The object is fit for the next file.
    D0 next;
    next.name = "Next, Amy";
    EXPECT_TRUE(import(file({ A0, C1, d0(next), Z0 }), "next.sd3").imported);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Entry"), 2);
}

TEST_F(SdiImportTest, ShortLinesAndLogFailuresAreReported)
{
    // error.log cannot be opened: a folder of that name.
    ASSERT_TRUE(QDir(folder()).mkdir("error.log"));
    const SdiImportResult result = import(file({ A0, C1, QByteArray(100, 'x'), d0(D0()), Z0 }));
    EXPECT_TRUE(result.imported);
    ASSERT_EQ(result.notes.size(), 2);
    EXPECT_TRUE(result.notes.at(0).contains("error.log"));
    EXPECT_TRUE(result.notes.at(1).contains(": 3.")) << result.notes.at(1).toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer"), 1);
}

// The previous name is forgotten at each club: a swimmer of the next club with the name of
// the last swimmer of the club before is a swimmer of the next club.
TEST_F(SdiImportTest, PreviousNameEndsWithTheClub)
{
    event("1", "F", 11, 12, 50, 1);
    QByteArray other = C1;
    other.replace(11, 6, "PCOTH ");
    ASSERT_TRUE(import(file({ A0, C1, d0(D0()), other, d0(D0()), Z0 })).imported);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT TeamKey) FROM Swimmer"), 2);
}

// Random and cut files never crash the reader and never leave half a file behind.
TEST_F(SdiImportTest, FuzzedFilesNeverCrash)
{
    event("1", "F", 11, 12, 50, 1);
    event("20", "F", 11, 12, 200, 6);
    const QByteArray good = file(
        { A0, C1, C2, d0(D0()), e0("A", "F", "200", "6", "1112"), f0("Harper, Ann B", ""), Z0 });
    quint32 state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        QByteArray bytes = good.left(int(next() % (good.size() + 1)));
        for (int i = 0, n = int(next() % 40); i < n && !bytes.isEmpty(); ++i)
            bytes[int(next() % bytes.size())] = char(next() & 0xFF);
        if (round % 5 == 0) {
            bytes.resize(int(next() % 2000));
            for (char &c : bytes)
                c = char(next() & 0xFF);
        }
        const SdiImportResult result = import(bytes, "fuzz.sd3");
        EXPECT_TRUE(result.imported || !result.refused.isEmpty());
    }
}

// A club's girls' and boys' relays of one letter are two teams, each entered in its own
// events, and a second reading finds both again.
TEST_F(SdiImportTest, RelayTeamsAreToldApartBySex)
{
    const int girls = event("20", "F", 11, 12, 200, 6);
    const int boys = event("21", "M", 11, 12, 200, 6);
    const QByteArray bytes = file({ A0, C1, e0("A", "F", "200", "6", "1112", "2:05.00", "20"),
        e0("A", "M", "200", "6", "1112", "2:01.00", "21"),
        e0("A", "F", "200", "6", "1112", "2:04.00", "20"), Z0 });
    for (int reading = 1; reading <= 2; ++reading) {
        SCOPED_TRACE(reading);
        ASSERT_TRUE(import(bytes).imported);
        EXPECT_EQ(db().scalar("SELECT group_concat(Swimmer.Lname || Swimmer.Sex || ':' || "
                              "Entry.EventKey, ',') FROM Entry INNER JOIN Swimmer ON "
                              "Swimmer.SwimmerKey = Entry.SwimmerKey ORDER BY Entry.Entrykey")
                      .toString(),
            QString("AF:%1,AM:%2").arg(girls).arg(boys));
        EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer WHERE RelayTeam <> 0"), 2);
    }
}

// A leg the file adds gets a birth date and an age only from an ID of the dated form.
TEST_F(SdiImportTest, LegBirthDatesOnlyFromDatedIds)
{
    event("20", "F", 11, 12, 200, 6);
    const struct
    {
        const char *name;
        const char *id;
        const char *birthday;
    } cases[] = {
        { "Hill, Amy", "030714AMYQHILL", "2014-03-07" },
        { "Hill, Bea", "03071412AB34CD", "1899-12-30" }, // the newer form
        { "Hill, Al", "030714AL*QHILL", "2014-03-07" },
        { "Hill, Cat", "030714AMYQHILX", "1899-12-30" }, // another swimmer's letters
    };
    QList<QByteArray> records = { A0, C1, e0("A", "F", "200", "6", "1112", "2:05.00", "20") };
    for (const auto &c : cases)
        records << f0(c.name, c.id);
    records << Z0;
    ASSERT_TRUE(import(file(records)).imported);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(db().scalar("SELECT substr(Birthday, 1, 10) FROM Swimmer WHERE Frname = ?",
                          { QString(c.name).section(", ", 1) })
                      .toString(),
            c.birthday);
    }
}

// A swimmer a D3 renamed (its preferred first name stored, the D0's kept as legal name) is
// found again by the next import of the file: by the D3's ID, or, without one, by the legal
// name. Read twice, each file holds one swimmer with one entry.
TEST_F(SdiImportTest, ASwimmerRenamedByItsD3IsFoundAgain)
{
    event("1", "F", 11, 12, 50, 1);
    struct Case
    {
        const char *what;
        QByteArray id;
        QByteArray preferred;
        QString stored;
    };
    const Case cases[] = {
        { "ID and preferred name", "030714ANNBHARP", "Annie", "Annie/Ann/030714ANNBHARP" },
        { "preferred name without an ID", "", "Annie", "Annie/Ann/" },
        { "ID alone", "030714ANNBHARP", "", "Ann/Ann/030714ANNBHARP" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *table : { "Teams", "Swimmer", "Entry", "Results", "Seeding" })
            db().exec(QStringLiteral("DELETE FROM %1").arg(table));
        const QByteArray d3 = columns({ { 1, "D3" }, { 3, c.id }, { 17, c.preferred } });
        const QByteArray bytes = file({ A0, C1, d0(D0()), d3, Z0 });
        for (int reading = 1; reading <= 2; ++reading) {
            SCOPED_TRACE(reading);
            ASSERT_TRUE(import(bytes).imported);
            EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer"), 1);
            EXPECT_EQ(count("SELECT COUNT(*) FROM Entry"), 1);
            EXPECT_EQ(db().scalar("SELECT Frname || '/' || LegalName || '/' || ID FROM Swimmer")
                          .toString(),
                c.stored);
        }
    }
}

// A D3 after a relay's records follows no D0 of its own: the relay team keeps its name and gets
// no ID, and so does the swimmer of the last D0.
TEST_F(SdiImportTest, AD3AfterARelayLeavesTheRelayTeamAlone)
{
    event("1", "F", 11, 12, 50, 1);
    event("20", "F", 11, 12, 200, 6);
    const QByteArray d3 = columns({ { 1, "D3" }, { 3, "030714ANNBHARP" }, { 17, "Annie" } });
    ASSERT_TRUE(import(
        file({ A0, C1, C2, d0(D0()), e0("A", "F", "200", "6", "1112"), f0("Lee, Bo", ""), d3, Z0 }))
                    .imported);
    EXPECT_EQ(db().scalar("SELECT Frname || '/' || LegalName || '/' || ID FROM Swimmer WHERE "
                          "RelayTeam <> 0")
                  .toString(),
        "Sea SC//");
    EXPECT_EQ(db().scalar("SELECT Frname || '/' || LegalName || '/' || ID FROM Swimmer WHERE "
                          "Lname = 'Harper'")
                  .toString(),
        "Ann//");
}

// What each file did, as the import counts it: what it stored, apart from the entries it found
// in the meet already and seeded again; a file read again adds nothing.
TEST_F(SdiImportTest, TheImportCountsWhatItDid)
{
    event("1", "F", 11, 12, 50, 1);
    event("20", "F", 11, 12, 200, 6);
    D0 lee;
    lee.name = "Lee, Bo";
    D0 noEvent = lee;
    noEvent.distance = "400";
    D0 relayOnly;
    relayOnly.name = "Park, Cy";
    relayOnly.distance = "";
    relayOnly.seed = "";
    struct Case
    {
        const char *what;
        QByteArray bytes;
        int clubs, swimmers, entries, updated, withoutEvent;
        QString summary;
    };
    const Case cases[] = {
        { "a new club",
            file({ A0, C1, d0(D0()), d0(lee), d0(noEvent), d0(relayOnly),
                e0("A", "F", "200", "6", "1112"), e0("B", "F", "100", "6", "1112"), Z0 }),
            1, 3, 3, 0, 2,
            "1 club and 3 swimmers added, 3 entries made, 2 entries found no event." },
        { "the same file again",
            file({ A0, C1, d0(D0()), d0(lee), d0(noEvent), d0(relayOnly),
                e0("A", "F", "200", "6", "1112"), e0("B", "F", "100", "6", "1112"), Z0 }),
            0, 0, 0, 3, 2,
            "0 clubs and 0 swimmers added, 0 entries made, 3 entries already in the meet (seed "
            "times updated), 2 entries found no event." },
        { "a relay sent twice",
            file(
                { A0, C1, e0("C", "F", "200", "6", "1112"), e0("C", "F", "200", "6", "1112"), Z0 }),
            0, 0, 1, 1, 0,
            "0 clubs and 0 swimmers added, 1 entry made, 1 entry already in the meet (seed times "
            "updated)." },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const SdiImportResult result = import(c.bytes);
        ASSERT_TRUE(result.imported) << result.refused.toStdString();
        EXPECT_EQ(result.clubsAdded, c.clubs);
        EXPECT_EQ(result.swimmersAdded, c.swimmers);
        EXPECT_EQ(result.entriesMade, c.entries);
        EXPECT_EQ(result.entriesUpdated, c.updated);
        EXPECT_EQ(result.entriesWithoutEvent, c.withoutEvent);
        EXPECT_EQ(result.summary(), c.summary);
    }
    EXPECT_TRUE(m_prompter.messages.empty());
}

// When not one entry of a file finds an event, the user says whether the clubs and swimmers
// it added stay: No takes back the whole file, Yes keeps it.
TEST_F(SdiImportTest, AFileWhoseEntriesFindNoEventAsksBeforeItIsKept)
{
    event("1", "F", 11, 12, 50, 1);
    D0 noEvent;
    noEvent.distance = "400";
    const QByteArray bytes = file({ A0, C1, d0(noEvent), e0("A", "F", "200", "6", "1112"), Z0 });
    const QString before = snapshot();

    m_prompter.answers.push_back(Prompter::No);
    SdiImportResult result = import(bytes);
    EXPECT_FALSE(result.imported);
    EXPECT_TRUE(result.refused.isEmpty());
    EXPECT_EQ(result.messages.size(), 1);
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(m_prompter.messages.size(), 1u);
    EXPECT_EQ(m_prompter.messages.at(0).text,
        "Not one entry of \"club.sd3\" found an event of the meet. Keep the 1 club and 1 swimmer "
        "the file added?");

    m_prompter.answers.push_back(Prompter::Yes);
    result = import(bytes);
    EXPECT_TRUE(result.imported);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Teams"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer WHERE RelayTeam = 0"), 1);

    // Read again it adds nothing, so nothing is asked.
    EXPECT_TRUE(import(bytes).imported);
    EXPECT_EQ(m_prompter.messages.size(), 2u);
}

// "Import all files" is one command: one commit after the last file, each file in a savepoint
// of its own. A file that fails part-way and one whose additions the user declines are taken
// back alone, with the events they lack; the files around them stay, and error.log lists the
// kept files' missing events only once the command has committed.
TEST_F(SdiImportTest, AllFilesAreOneCommandInWhichAFileIsTakenBackAlone)
{
    event("1", "F", 11, 12, 50, 1);
    const auto club = [](const QByteArray &code) {
        QByteArray c1 = C1;
        c1.replace(11, 6, "PC" + code + " ");
        return c1;
    };
    const auto swimmer = [](const QByteArray &name, const QByteArray &distance) {
        D0 d;
        d.name = name;
        d.distance = distance;
        return d0(d);
    };
    struct File
    {
        const char *name;
        QByteArray bytes;
        bool kept;
    };
    const File files[] = {
        { "a.sd3",
            file({ A0, club("AAA"), swimmer("Ames, Ann", "50"), swimmer("Ames, Ann", "200"), Z0 }),
            true },
        // Fails at its second swimmer, after its first one's event was found missing.
        { "b.sd3",
            file({ A0, club("BBB"), swimmer("Bell, Bo", "400"), swimmer("Fail, Amy", "50"), Z0 }),
            false },
        // Not one entry finds an event; the user declines to keep its club and swimmer.
        { "c.sd3", file({ A0, club("CCC"), swimmer("Cole, Cy", "800"), Z0 }), false },
        { "d.sd3", file({ A0, club("DDD"), swimmer("Dorn, Di", "50"), Z0 }), true },
    };
    QStringList paths;
    for (const File &f : files) {
        paths << QDir(folder()).filePath(f.name);
        ASSERT_TRUE(writeBytes(paths.last(), f.bytes));
    }
    db().exec("CREATE TRIGGER refuse BEFORE INSERT ON Swimmer WHEN NEW.Lname = 'Fail' "
              "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
    int commits = 0;
    sqlite3_commit_hook(
        db().handle(),
        [](void *counter) {
            ++*static_cast<int *>(counter);
            return 0;
        },
        &commits);
    m_prompter.answers.push_back(Prompter::No);

    QStringList started;
    QList<SdiImportResult> read;
    const QList<SDIFile::FileRead> kept = m_sdi.readEntryFiles(
        paths, [&](const QString &path) { started << QFileInfo(path).fileName(); },
        [&](const QString &, const SdiImportResult &result) {
            read << result;
            EXPECT_EQ(commits, 0);
            EXPECT_TRUE(errorLog().isEmpty());
        });
    sqlite3_commit_hook(db().handle(), nullptr, nullptr);

    EXPECT_EQ(commits, 1);
    EXPECT_EQ(started, (QStringList { "a.sd3", "b.sd3", "c.sd3", "d.sd3" }));
    ASSERT_EQ(read.size(), 4);
    QStringList keptNames;
    for (const SDIFile::FileRead &f : kept)
        keptNames << QFileInfo(f.path).fileName();
    EXPECT_EQ(keptNames, (QStringList { "a.sd3", "d.sd3" }));
    for (qsizetype i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(files[i].name);
        EXPECT_EQ(read.at(i).imported, files[i].kept);
    }
    EXPECT_TRUE(read.at(1).refused.contains("b.sd3"));
    EXPECT_TRUE(read.at(1).refused.contains("line 4")) << read.at(1).refused.toStdString();
    EXPECT_TRUE(read.at(2).refused.isEmpty());
    ASSERT_EQ(m_prompter.messages.size(), 1u);
    EXPECT_TRUE(m_prompter.messages.at(0).text.contains("c.sd3"));

    EXPECT_EQ(db().scalar("SELECT group_concat(TeamCode) FROM (SELECT TeamCode FROM Teams "
                          "ORDER BY TeamKey)")
                  .toString(),
        "AAA,DDD");
    EXPECT_EQ(db().scalar("SELECT group_concat(Lname) FROM (SELECT Lname FROM Swimmer "
                          "ORDER BY SwimmerKey)")
                  .toString(),
        "Ames,Dorn");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Entry"), 2);
    EXPECT_EQ(errorLog(), QByteArray(" 11 - 12  200 Free\r\n"));
}

// "Import all files" reads the meet's swimmers once for the whole command: a later file finds
// by ID a swimmer an earlier file added and then named by its D3, and a file taken back leaves
// nothing a later file could find. The first file reads the IDs before its D3, so what the D3
// sets must be followed in memory; the taken-back file added Bo Bell with his ID. A relay's leg
// is a swimmer of the relay's club: another club's holder of her ID is not her.
TEST_F(SdiImportTest, TheFilesOfOneCommandFindEachOthersSwimmers)
{
    event("1", "F", 11, 12, 50, 1);
    event("20", "F", 11, 12, 200, 6);
    const auto club = [](const QByteArray &code) {
        QByteArray c1 = C1;
        c1.replace(11, 6, "PC" + code + " ");
        return c1;
    };
    const auto swimmer = [](const QByteArray &name) {
        D0 d;
        d.name = name;
        return d0(d);
    };
    const auto d3 = [](const QByteArray &id) { return columns({ { 1, "D3" }, { 3, id } }); };
    const auto relay
        = [](const QByteArray &name, const QByteArray &id, const QByteArray &letter = "A") {
              return QList<QByteArray> { e0(letter, "F", "200", "6", "1112"), f0(name, id) };
          };
    const QByteArray ann = "030714ANNBHARP";
    const QByteArray bo = "020214BOBELL";
    const QByteArray files[] = {
        file(QList<QByteArray> { A0, club("AAA") } + relay("Lee, Cy", "010114CYLEE")
            + QList<QByteArray> { swimmer("Harper, Ann B"), d3(ann), Z0 }),
        file(QList<QByteArray> { A0, club("BBB") } + relay("Harper, Ann B", ann)
            + QList<QByteArray> { club("AAA") } + relay("Harper, Ann B", ann, "B")
            + QList<QByteArray> { Z0 }),
        file({ A0, club("CCC"), swimmer("Bell, Bo"), d3(bo), swimmer("Fail, Amy"), Z0 }),
        file(QList<QByteArray> { A0, club("CCC") } + relay("Bell, Bo", bo)
            + QList<QByteArray> { Z0 }),
    };
    QStringList paths;
    for (int i = 0; i < 4; ++i) {
        paths << QDir(folder()).filePath(QString("%1.sd3").arg(QChar('a' + i)));
        ASSERT_TRUE(writeBytes(paths.last(), files[i]));
    }
    db().exec("CREATE TRIGGER refuse BEFORE INSERT ON Swimmer WHEN NEW.Lname = 'Fail' "
              "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
    const QList<SDIFile::FileRead> kept = m_sdi.readEntryFiles(paths, {}, {});
    ASSERT_EQ(kept.size(), 3);

    // Each relay's leg with the club of the relay and the club of the leg's swimmer.
    EXPECT_EQ(db().scalar("SELECT group_concat(leg, ',') FROM (SELECT Club.TeamCode || ':' || "
                          "Swimmer.Lname || '/' || Teams.TeamCode AS leg FROM RelayNames JOIN "
                          "Swimmer ON Swimmer.SwimmerKey = RelayNames.swimmerKey JOIN Teams ON "
                          "Teams.TeamKey = Swimmer.TeamKey JOIN Results ON Results.ResultKey = "
                          "RelayNames.ResultKey JOIN Entry ON Entry.Entrykey = Results.Entrykey "
                          "JOIN Swimmer Team ON Team.SwimmerKey = Entry.SwimmerKey JOIN Teams "
                          "Club ON Club.TeamKey = Team.TeamKey ORDER BY RelayNames.ResultKey)")
                  .toString()
                  .toStdString(),
        "AAA:Lee/AAA,BBB:Harper/BBB,AAA:Harper/AAA,CCC:Bell/CCC");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer WHERE Lname = 'Harper'"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer WHERE Lname = 'Bell'"), 1);
}

namespace {

// Twins born the same day, Jacob A and Jackson A Miller: the program's ID rule gives both the
// ID below.
const QByteArray TwinsId = "030714JACAMILL";

D0 twin(const QByteArray &first, const QByteArray &seed)
{
    D0 record;
    record.name = "Miller, " + first + " A";
    record.sex = "M";
    record.eventSex = "M";
    record.seed = seed;
    return record;
}

QByteArray d3(const QByteArray &id, const QByteArray &preferred)
{
    return columns({ { 1, "D3" }, { 3, id }, { 17, preferred } });
}

} // namespace

// One ID never makes one swimmer of two: each twin keeps his names, his own seed and his own
// relay leg, read once and read again; a D3 without a preferred name gives the ID alone.
TEST_F(SdiImportTest, TwinsWithOneIdStayTwoSwimmers)
{
    event("1", "M", 11, 12, 50, 1);
    event("20", "M", 11, 12, 200, 6);
    for (const QByteArray &preferred : { QByteArray("given"), QByteArray() }) {
        SCOPED_TRACE(preferred.constData());
        for (const char *table :
            { "Teams", "Swimmer", "Entry", "Results", "Seeding", "RelayNames" })
            db().exec(QStringLiteral("DELETE FROM %1").arg(table));
        const auto named
            = [&](const QByteArray &first) { return preferred.isEmpty() ? QByteArray() : first; };
        const QByteArray bytes = file({ A0, C1, C2, d0(twin("Jacob", "30.15")),
            d3(TwinsId, named("Jacob")), d0(twin("Jackson", "31.20")),
            d3(TwinsId, named("Jackson")), e0("A", "M", "200", "6", "1112"),
            f0("Miller, Jacob A", TwinsId), f0("Miller, Jackson A", TwinsId), Z0 });
        for (int reading = 1; reading <= 2; ++reading) {
            SCOPED_TRACE(reading);
            ASSERT_TRUE(import(bytes).imported);
            EXPECT_EQ(db().scalar("SELECT group_concat(Frname || '/' || LegalName || '/' || ID || "
                                  "'/' || printf('%.2f', SeedTime), ',') FROM (SELECT * FROM "
                                  "Swimmer INNER JOIN Entry ON Entry.SwimmerKey = "
                                  "Swimmer.SwimmerKey WHERE RelayTeam = 0 ORDER BY "
                                  "Swimmer.SwimmerKey)")
                          .toString(),
                "Jacob/Jacob/030714JACAMILL/30.15,Jackson/Jackson/030714JACAMILL/31.20");
            EXPECT_EQ(db().scalar("SELECT group_concat(Swimmer.Frname || ':' || "
                                  "RelayNames.\"Order\", ',') FROM RelayNames INNER JOIN Swimmer "
                                  "ON RelayNames.SwimmerKey = Swimmer.SwimmerKey")
                          .toString(),
                "Jacob:1,Jackson:2");
            EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer"), 3);
        }
    }
}

// A D3 that stands after another swimmer's D0 (a damaged file), or after a club record, renames
// and gives an ID to nobody: every swimmer keeps the names and ID it had.
TEST_F(SdiImportTest, AMisplacedD3TurnsNoSwimmerIntoAnother)
{
    event("1", "M", 11, 12, 50, 1);
    event("2", "F", 11, 12, 50, 1);
    const QByteArray twins = file({ A0, C1, d0(twin("Jacob", "30.15")), d3(TwinsId, "Jacob"),
        d0(twin("Jackson", "31.20")), d3(TwinsId, "Jackson"), Z0 });
    QByteArray otherClub = C1;
    otherClub.replace(11, 6, "PCOTHR");
    struct Case
    {
        const char *what;
        QByteArray before; // a file read first
        QByteArray damaged;
        QString swimmers; // Frname/LegalName/ID of every swimmer, by key
    };
    const Case cases[] = {
        { "Jacob's D3 after Jackson's D0", {},
            file({ A0, C1, d0(twin("Jacob", "30.15")), d0(twin("Jackson", "31.20")),
                d3(TwinsId, "Jacob"), Z0 }),
            "Jacob//,Jackson//" },
        { "Jackson's D3 after Jacob's D0, the twins known", twins,
            file({ A0, C1, d0(twin("Jacob", "30.15")), d3(TwinsId, "Jackson"),
                d0(twin("Jackson", "31.20")), Z0 }),
            "Jacob/Jacob/030714JACAMILL,Jackson/Jackson/030714JACAMILL" },
        { "a D3 after the next club's C1", {},
            file({ A0, C1, d0(D0()), otherClub, d3("030714ANNBHARP", "Annie"), Z0 }), "Ann//" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *table : { "Teams", "Swimmer", "Entry", "Results", "Seeding" })
            db().exec(QStringLiteral("DELETE FROM %1").arg(table));
        if (!c.before.isEmpty()) {
            ASSERT_TRUE(import(c.before).imported);
        }
        ASSERT_TRUE(import(c.damaged).imported);
        EXPECT_EQ(db().scalar("SELECT group_concat(Frname || '/' || LegalName || '/' || ID, ',') "
                              "FROM (SELECT * FROM Swimmer ORDER BY SwimmerKey)")
                      .toString(),
            c.swimmers);
    }
}

// Control characters in the names a file gives (a tab, an escape, a bell) are blanks in the
// meet, as the writer blanks them; names keep no blank at either end.
TEST_F(SdiImportTest, NamesKeepNoControlCharacters)
{
    event("1", "F", 11, 12, 50, 1);
    event("20", "F", 11, 12, 200, 6);
    QByteArray c1 = C1;
    c1.replace(17, 13, "Sea\tSwim Club");
    c1.replace(47, 7, "Sea\x01SC\x1b");
    QByteArray c2 = C2;
    c2.replace(17, 12, "Coach\aCarter");
    D0 ann;
    ann.name = "\x7fHarper, Ann B\x1b";
    const QByteArray bytes = file({ A0, c1, c2, d0(ann), d3("030714ANNBHARP", "\tAnnie"),
        e0("A", "F", "200", "6", "1112"), f0("Lee, Bo\x07", ""), Z0 });
    for (int reading = 1; reading <= 2; ++reading) {
        SCOPED_TRACE(reading);
        ASSERT_TRUE(import(bytes).imported);
        EXPECT_EQ(db().scalar("SELECT TeamName || '/' || TeamShort || '/' || Coach FROM Teams")
                      .toString(),
            "Sea Swim Club/Sea SC/Coach Carter");
        EXPECT_EQ(db().scalar("SELECT group_concat(Frname || '/' || LegalName || '/' || Lname "
                              "|| '/' || Initial, ',') FROM (SELECT * FROM Swimmer ORDER BY "
                              "SwimmerKey)")
                      .toString(),
            "Annie/Ann/Harper/B,Sea SC//A/,Bo/Bo/Lee/");
    }
}

// The age of a D0: its number; a school class or nothing gives none (0), unless the birth date
// gives the age on the meet date.
TEST_F(SdiImportTest, TheAgeOfASwimmerFromTheFile)
{
    event("1", "F", 0, 99, 50, 1);
    db().exec("UPDATE Meet SET MeetDate = ?", { QDate(2026, 6, 12) });
    m_sdi.setDB(db());
    struct Case
    {
        QByteArray name, age, birth;
        int stored;
    };
    const Case cases[] = {
        { "Aged, Ann", "11", "", 11 },
        { "Class, Bea", "JR", "", 0 },
        { "Blank, Cy", "", "", 0 },
        { "Born, Di", "SR", "03152004", 22 },
        { "Late, Eve", "", "07012015", 10 },
        { "Both, Flo", "12", "03152004", 12 },
        { "Later, Gil", "", "07012030", 0 },
    };
    QList<QByteArray> records { A0, C1 };
    for (const Case &c : cases) {
        D0 record;
        record.name = c.name;
        record.age = c.age;
        record.birth = c.birth;
        record.ages = "UNOV";
        records << d0(record);
    }
    ASSERT_TRUE(import(file(records << Z0)).imported);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.constData());
        EXPECT_EQ(count("SELECT AgeClass FROM Swimmer WHERE Lname = ?",
                      { QString::fromLatin1(c.name.left(c.name.indexOf(','))) }),
            c.stored);
    }
}

// A diver's seed is points in columns 89-96: "281.35" is no time of 2:81.35 (which a time
// reads as no time), in either import, with "H" in the stroke column or the "8" this program
// writes; and the club entry file writes it back as points. The club files of earlier versions
// wrote the points in the form of a time ("2:45.50", "2:81.35"): they still read as the points.
TEST_F(SdiImportTest, ADiversSeedIsPoints)
{
    const int diving = event("1", "F", 11, 12, 1, 8);
    const struct
    {
        QByteArray seed;
        float stored;
        QByteArray written = {}; // when not the seed as read
    } seeds[] = { { "281.35", 281.35f }, { "199.60", 199.6f }, { "265.75", 265.75f },
        { "NT", 10000.0f }, { "2:45.50", 245.5f, "245.50" }, { "2:81.35", 281.35f, "281.35" } };
    for (const auto &s : seeds) {
        for (const QByteArray stroke : { "H", "8" }) {
            for (bool results : { false, true }) {
                SCOPED_TRACE(s.seed.toStdString() + " stroke " + stroke.toStdString()
                    + (results ? " results import" : " entries import"));
                for (const char *table : { "Swimmer", "Entry", "Results", "Seeding" })
                    db().exec(QStringLiteral("DELETE FROM %1").arg(table));
                D0 record;
                record.distance = "1";
                record.stroke = stroke;
                record.seed = s.seed;
                const QString path = QDir(folder()).filePath("diver.sd3");
                ASSERT_TRUE(writeBytes(path, file({ A0, C1, C2, d0(record), Z0 })));
                ASSERT_TRUE(results ? m_sdi.importResults(path, false).imported
                                    : m_sdi.readteamsd3(path).imported);
                EXPECT_FLOAT_EQ(
                    float(db().scalar("SELECT SeedTime FROM Entry WHERE EventKey = ?", { diving })
                              .toDouble()),
                    s.stored);
            }
        }
        SDIFile writer;
        writer.setDB(db());
        writer.setSwimOrg(1);
        writer.createFile(QDir(folder()).filePath("club"));
        writer.writeHeader("Jane Contact", "5551212", false, {}, {}, {}, {}, {}, {});
        const int club = int(db().scalar("SELECT TeamKey FROM Teams").toInt());
        writer.writeTeamHeader(club, {});
        writer.writeTeamEntry(club);
        ASSERT_TRUE(writer.writeEndSDI(false));
        const QByteArray written = readBytes(writer.fileName());
        const qsizetype at = written.indexOf("\r\nD0") + 2;
        EXPECT_EQ(written.mid(at + 71, 1), "8");
        EXPECT_EQ(
            written.mid(at + 88, 8), (s.written.isEmpty() ? s.seed : s.written).leftJustified(8));
    }
}
