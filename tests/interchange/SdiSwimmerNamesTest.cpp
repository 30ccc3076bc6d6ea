#include "entries/Entry.h"
#include "entries/Swimmer.h"
#include "entries/Swimmers.h"
#include "entries/team.h"
#include "interchange/SDIFile.h"
#include "interchange/SdiTestMeet.h"
#include "interchange/SdiText.h"
#include "interchange/TestEvents.h"
#include "meet/RelayNames.h"
#include "support/MeetFixture.h"

#include <QDir>

// How the imports find the swimmers a file names: names as other programs and this one write
// them (a middle initial, a first name cut by the name columns, a preferred name), swimmers of
// one name, and a D3 after the wrong D0.

namespace {

// A swim of the meet's 50 free (addEvents), or its 100 free, its time both the seed and the
// timed final's time: the entries import and the results import read the same bytes alike.
QByteArray d0(const QByteArray &name, const QByteArray &birth, const QByteArray &time,
    const QByteArray &distance = "50", const QByteArray &sex = "F")
{
    return columns({ { 1, "D0" }, { 3, "1" }, { 12, name }, { 52, "A" }, { 56, birth },
        { 64, "11" }, { 66, sex }, { 67, "F" }, { 68, distance }, { 72, "1" }, { 77, "1112" },
        { 89, time }, { 97, "Y" }, { 116, time }, { 124, "Y" } });
}

// The D0 with the age columns given.
QByteArray aged(QByteArray d0, const QByteArray &age)
{
    return d0.replace(63, 2, age);
}

QByteArray d3(const QByteArray &id, const QByteArray &preferred)
{
    return columns({ { 1, "D3" }, { 3, id }, { 17, preferred } });
}

// Relay "A" in the meet's 200 free relay.
const QByteArray E0 = columns({ { 1, "E0" }, { 3, "1" }, { 12, "A" }, { 13, "PCSSC" }, { 21, "F" },
    { 22, "200" }, { 26, "6" }, { 31, "1112" }, { 46, "2:00.00" }, { 54, "Y" }, { 73, "2:00.00" },
    { 81, "Y" } });

QByteArray f0(const QByteArray &name, const QByteArray &id, const QByteArray &birth = "",
    const QByteArray &sex = "F")
{
    return columns({ { 1, "F0" }, { 3, "1" }, { 16, "PCSSC" }, { 23, name }, { 66, birth },
        { 76, sex }, { 93, id } });
}

// The splits of the swim before it: 25s of a 50.
const QByteArray G0 = columns({ { 1, "G0" }, { 3, "1" }, { 16, "Lee, Amy" }, { 56, "1" },
    { 57, "2" }, { 59, "25" }, { 63, "C" }, { 64, "14.50" }, { 72, "30.00" }, { 144, "F" } });

const QByteArray A0
    = columns({ { 1, "A0" }, { 3, "1" }, { 4, "Ver. 3.0" }, { 12, "02" }, { 44, "Other Maker" } });
const QByteArray C1 = columns(
    { { 1, "C1" }, { 3, "1" }, { 12, "PCSSC" }, { 18, "Sea Swim Club" }, { 48, "Sea SC" } });
const QByteArray Z0 = columns({ { 1, "Z0" }, { 3, "1" }, { 12, "02" } });
// A second club of the file, after the first one's swimmers.
const QByteArray RiverC1 = columns(
    { { 1, "C1" }, { 3, "1" }, { 12, "PCRSC" }, { 18, "River Swim Club" }, { 48, "River SC" } });

QByteArray file(QList<QByteArray> records)
{
    records.prepend(C1);
    records.prepend(A0);
    records.append(Z0);
    QByteArray out;
    for (const QByteArray &record : records)
        out += line(record);
    return out;
}

// Every swimmer (no relay team) of a meet in key order: first, legal name, initial, ID, the
// seed times of its entries, and "leg" when it swims a relay leg.
QString swimmersOf(Database &db)
{
    return db
        .scalar("SELECT group_concat(line, ',') FROM (SELECT Frname || '/' || LegalName || '/' "
                "|| Initial || '/' || ID || '/' || IFNULL((SELECT group_concat(DISTINCT "
                "printf('%.2f', SeedTime)) FROM Entry WHERE Entry.SwimmerKey = "
                "Swimmer.SwimmerKey), '') || '/' || CASE WHEN EXISTS (SELECT 1 FROM RelayNames "
                "WHERE RelayNames.swimmerKey = Swimmer.SwimmerKey) THEN 'leg' ELSE '' END AS "
                "line FROM Swimmer WHERE RelayTeam = 0 ORDER BY SwimmerKey)")
        .toString();
}

// The swimmers of a meet as the program's files carry them, as sorted lines: name and initial,
// legal name, ID, age, birth date (as a file gives it), the seeds of their entries and the
// relay legs they swim (relay letter and leg).
QStringList swimmersCarried(Database &db)
{
    Statement &rows = db.prepare(
        "SELECT SwimmerKey, IFNULL((SELECT group_concat(DISTINCT printf('%.2f', SeedTime)) FROM "
        "Entry WHERE Entry.SwimmerKey = Swimmer.SwimmerKey), ''), IFNULL((SELECT "
        "group_concat(DISTINCT Team.Lname || RelayNames.\"Order\") FROM RelayNames JOIN Results "
        "ON Results.ResultKey = RelayNames.ResultKey JOIN Entry ON Entry.Entrykey = "
        "Results.Entrykey JOIN Swimmer Team ON Team.SwimmerKey = Entry.SwimmerKey WHERE "
        "RelayNames.swimmerKey = Swimmer.SwimmerKey), '') FROM Swimmer WHERE RelayTeam = 0");
    QList<std::tuple<int, QString, QString>> found;
    while (rows.step())
        found.append({ rows.intValue(0), rows.textValue(1), rows.textValue(2) });
    rows.reset();
    Swimmer swimmer;
    swimmer.setDB(db);
    QStringList lines;
    for (const auto &[key, seeds, legs] : found) {
        swimmer.setSwimmerKey(key);
        QString birthday = swimmer.fBirthday();
        if (birthday.endsWith("1899"))
            birthday.clear();
        lines << swimmer.LastName() + ", " + swimmer.Nickname() + " " + swimmer.getInitial() + "|"
                + swimmer.legalName() + "|" + swimmer.getID() + "|"
                + QString::number(swimmer.getAge()) + "|" + birthday + "|seeds " + seeds + "|legs "
                + legs;
    }
    lines.sort();
    return lines;
}

// The rows a file may add to: swimmers (relay teams too), entries, swims and relay legs.
QString counts(Database &db)
{
    return db
        .scalar("SELECT (SELECT COUNT(*) FROM Swimmer) || ' swimmers, ' || (SELECT COUNT(*) FROM "
                "Entry) || ' entries, ' || (SELECT COUNT(*) FROM Results) || ' swims, ' || "
                "(SELECT COUNT(*) FROM RelayNames) || ' legs'")
        .toString();
}

// The meet's events: a girls' 50 free (key 1), 200 free relay (key 2) and 100 free (key 3),
// 11-12.
void addEvents(Database &db)
{
    addTestEvent(db, "1", "F", 11, 12, 50, 1);
    addTestEvent(db, "2", "F", 11, 12, 200, 6);
    addTestEvent(db, "3", "F", 11, 12, 100, 1);
}

} // namespace

class SdiSwimmerNamesTest : public SdiTestMeet
{
protected:
    void SetUp() override
    {
        SdiTestMeet::SetUp();
        addEvents(db());
    }

    SdiImportResult import(const QByteArray &bytes, bool results, bool asEntries = false)
    {
        const QString path = QDir(folder()).filePath("names.sd3");
        EXPECT_TRUE(writeBytes(path, bytes));
        return results ? m_sdi.importResults(path, asEntries) : m_sdi.readteamsd3(path);
    }
};

// Each file read three times by the entries import and by the results import: every swimmer
// once, with its own names, ID, swims and relay leg, the swimmers the meet held before first
// (who keep their names where the file's begin them, and no legal name where they had none);
// the second and third readings add no swimmer, entry, swim or leg.
TEST_F(SdiSwimmerNamesTest, TheSwimmersAFileNamesAreFoundAsItNamesThem)
{
    struct Typed
    {
        QString first, last, id; // a swimmer the meet held before the file
        bool otherClub = false; // of a club the file does not name
        QString legal = {}; // where it is not her first name
        QString initial = {};
        QString sex = "F";
    };
    struct Case
    {
        const char *what;
        QList<QByteArray> records;
        QString swimmers; // as swimmersOf lists them
        QList<Typed> typed = {};
    };
    const Case cases[] = {
        { "middle initials on D0 and F0, also after two first names",
            { d0("Lee, Sofia B", "03072014", "30.00"), d3("030714SOFBLEE", ""),
                d0("Park-Ito, Kai M", "05052014", "31.00"), d3("050514KAIMPARK", ""),
                d0("Hope, Mary Ann C", "", "32.00"), E0, f0("Lee, Sofia B", "030714SOFBLEE"),
                f0("Park-Ito, Kai M", "050514KAIMPARK") },
            "Sofia/Sofia/B/030714SOFBLEE/30.00/leg,Kai/Kai/M/050514KAIMPARK/31.00/leg,"
            "Mary Ann//C//32.00/" },
        { "a first name cut by the name columns",
            { d0("Featherstonehaugh-Smith, Chr", "03072014", "33.00"), d3("030714CHRFEAT", ""), E0,
                f0("Featherstonehaugh-Smith, Chr", "030714CHRFEAT") },
            "Christopher///030714CHRFEAT/33.00/leg",
            { { "Christopher", "Featherstonehaugh-Smith", "030714CHRFEAT" } } },
        { "a preferred name that is another swimmer's first name",
            { d0("Smith, Katherine", "", "41.99"), d3("010214KATASMIT", "Kate"),
                d0("Smith, Kate", "", "44.50"), d3("010214KATBSMIT", "Kate"), E0,
                f0("Smith, Katherine", "010214KATASMIT"), f0("Smith, Kate", "010214KATBSMIT") },
            "Kate/Katherine//010214KATASMIT/41.99/leg,Kate/Kate//010214KATBSMIT/44.50/leg" },
        { "a preferred name that is the first name of a swimmer of another last name",
            { d0("Smith, Katherine", "", "41.99"), d3("010214KATASMIT", "Kate"),
                d0("Jones, Kate", "", "44.50") },
            "Kate/Katherine//010214KATASMIT/41.99/,Kate////44.50/" },
        { "swimmers of one name and two IDs",
            { d0("Lee, Amy", "", "30.00"), d3("010114AMYXLEE", ""), d0("Lee, Amy", "", "31.00"),
                d3("020215AMYXLEE", ""), E0, f0("Lee, Amy", "020215AMYXLEE") },
            "Amy/Amy//010114AMYXLEE/30.00/,Amy/Amy//020215AMYXLEE/31.00/leg" },
        { "swimmers of one name and two birth dates",
            { d0("Lee, Amy", "01012014", "30.00"), d0("Lee, Amy", "02022015", "31.00") },
            "Amy////30.00/,Amy////31.00/" },
        // Another program's file lists a swimmer once in an event: the age columns alone tell
        // these two apart.
        { "swimmers of one name and two ages in one event",
            { aged(d0("Lee, Amy", "", "30.00"), "10"), aged(d0("Lee, Amy", "", "35.00"), "12"),
                aged(d0("Lee, Amy", "", "1:10.00", "100"), "12") },
            "Amy////30.00/,Amy////35.00,110.00/" },
        // Nor are they one in two events, and the F0's age gives the leg to the one it names.
        { "swimmers of one name and two ages in two events and a relay",
            { aged(d0("Lee, Amy", "", "30.00"), "10"),
                aged(d0("Lee, Amy", "", "1:10.00", "100"), "16"), E0,
                f0("Lee, Amy", "").replace(73, 2, "16") },
            "Amy////30.00/,Amy////110.00/leg" },
        // A birth date the meet lacks does not make the namesake of another age hers.
        { "a namesake of no birth date and one born on a given day, two ages apart",
            { aged(d0("Lee, Amy", "", "30.00"), "16"),
                aged(d0("Lee, Amy", "01012014", "1:10.00", "100"), "11") },
            "Amy////30.00/,Amy////110.00/" },
        // The file gives Amy's ID to Zoe, born on another day than Amy's ID says: Zoe is
        // another swimmer, and Amy keeps her names and gets no swim of Zoe's.
        { "an ID its holder's birth date parts from another name",
            { d0("Lee, Zoe", "02022015", "30.00"), d3("010114AMYXLEE", "Zoe") },
            "Amy///010114AMYXLEE//,Zoe/Zoe//010114AMYXLEE/30.00/",
            { { "Amy", "Lee", "010114AMYXLEE" } } },
        { "a misplaced D3 whose swimmer has another last name",
            { d0("Harper, Ann", "", "30.00"), d3("030714TOMXBROW", "Tom"),
                d0("Brown, Tom", "", "31.00") },
            "Ann////30.00/,Tom////31.00/" },
        { "a misplaced D3 whose swimmer is read after it",
            { d0("Miller, Jackson A", "", "31.20"), d3("030714JACAMILL", "Jacob"),
                d0("Miller, Jacob A", "", "30.15") },
            "Jackson//A//31.20/,Jacob//A//30.15/" },
        // Christopher's file gives an ID and a birth date his sister typed at the desk lacks.
        { "a cut name beside a sister it only begins",
            { d0("Featherstonehaugh-Smith, Chr", "03072014", "33.00"),
                d3("030714CHRFEAT", "Christopher") },
            "Christina/////,Christopher/Christopher//030714CHRFEAT/33.00/",
            { { "Christina", "Featherstonehaugh-Smith", "" } } },
        { "a legal name cut, and a preferred name the cut also begins",
            { d0("Featherstonehaugh-Smith, Kat", "", "33.00"), d3("", "Kate") },
            "Kate/Katherine///33.00/",
            { { "Kate", "Featherstonehaugh-Smith", "", false, "Katherine" } } },
        { "a first name cut at its blank",
            { d0("Featherstonehaugh-Lim, Mary ", "", "34.00"), d3("", "Mary Ann") },
            "Mary Ann////34.00/", { { "Mary Ann", "Featherstonehaugh-Lim", "" } } },
        { "a first name cut one letter after its blank",
            { d0("Featherstonehaugh-Li, Mary A", "", "34.00"), d3("MARYANNLI", "Mary Ann") },
            "Mary Ann///MARYANNLI/34.00/",
            { { "Mary Ann", "Featherstonehaugh-Li", "MARYANNLI" } } },
        { "a last name cut by the name columns",
            { d0("Featherstonehaugh-Whittingha", "", "34.00"), d3("", "Ann") }, "Ann////34.00/",
            { { "Ann", "Featherstonehaugh-Whittingham", "" } } },
        { "a letter the code page lacks, and an ID that fills its columns",
            { d0("Ng, ?ucja", "", "35.00"), d3("NGLUCJA1234567", "?ucja"), E0,
                f0("NG, ?UCJA", "NGLUCJA1234567") },
            QString::fromUtf8("Łucja///NGLUCJA123456789/35.00/leg"),
            { { QString::fromUtf8("Łucja"), "Ng", "NGLUCJA123456789" } } },
        // Her D3 gives the lone letter after the comma as her first name: no initial.
        { "a first name of one letter",
            { d0("MacLeod, K", "", "30.00"), d3("", "K"), E0, f0("MacLeod, K", "") },
            "K/K///30.00/leg" },
        // Without a D3 the file gives no ID; it gives the birth date Ava's dated ID begins with.
        { "a name cut to its last name, the birth date her dated ID gives",
            { d0("Featherstonehaugh-Montgomery", "12242008", "33.00") },
            "Ava///122408AVA*FEAT/33.00/",
            { { "Ava", "Featherstonehaugh-Montgomeryss", "122408AVA*FEAT" } } },
        // Legs alike in their name columns; the girl's F0 gives her birth date.
        { "relay legs told apart by their sex",
            { E0, f0("Lee, Sam", "", "01012014", "F"), f0("Lee, Sam", "", "", "M") },
            "Sam/Sam////leg,Sam/Sam////leg" },
        // Without a D3 the file has no place for an ID: its name names the one who holds one,
        // not namesakes told apart by an initial.
        { "a D0 without a D3 of the name of a swimmer with an ID, beside namesakes",
            { d0("Garcia, Anna", "", "32.94") },
            "Anna///013013OBPEPDIZ/32.94/,Anna//D///,Anna//V///",
            { { "Anna", "Garcia", "013013OBPEPDIZ" }, { "Anna", "Garcia", "", false, {}, "D" },
                { "Anna", "Garcia", "", false, {}, "V" } } },
        // Written without a first name, her initial reaches the last column.
        { "no first name, the initial in the last column",
            { d0("Featherstonehaugh-Whitti,  H", "", "30.00"), d3("", ""), E0,
                f0("Featherstonehaugh-Whitti,  H", "") },
            "//H//30.00/leg" },
        { "a relay leg without a first name, the initial in the last column",
            { E0, f0("Featherstonehaugh-Whitti,  H", "") }, "//H///leg" },
        { "a relay leg whose first name the columns cut to its first letter",
            { E0, f0("Featherstonehaugh-Montgom, J", "") }, "J/J////leg" },
        { "a relay leg in accented capitals", { E0, f0("MU\xD1OZ, JOS\xC9", "") },
            QString::fromUtf8("José/////leg"),
            { { QString::fromUtf8("José"), QString::fromUtf8("Muñoz"), "" } } },
        { "a relay leg found by its ID, named by an initial",
            { E0, f0("SMITH, K", "010214KATASMIT") }, "Kate///010214KATASMIT//leg",
            { { "Kate", "Smith", "010214KATASMIT" } } },
        // One swimmer entered for two clubs: each club's relay has its own.
        { "a relay leg whose ID a swimmer of another club holds too",
            { E0, f0("Lee, Amy", "010114AMYXLEE") },
            "Amy///010114AMYXLEE//,Amy///010114AMYXLEE//leg",
            { { "Amy", "Lee", "010114AMYXLEE", true }, { "Amy", "Lee", "010114AMYXLEE" } } },
        { "a preferred name that is a swimmer's typed without an ID",
            { d0("Smith, Katherine", "", "41.99"), d3("010214KATASMIT", "Kate") },
            "Kate/Katherine//010214KATASMIT/41.99/", { { "Kate", "Smith", "" } } },
        { "a preferred name the legal name begins",
            { d0("Turner, William", "", "40.00"), d3("011211WILLTURN", "Will") },
            "Will/William//011211WILLTURN/40.00/" },
        { "a preferred name the legal name begins, without an ID, on a relay leg",
            { d0("Turner, William", "", "40.00"), d3("", "Will"), E0, f0("Turner, Will", "") },
            "Will/William///40.00/leg" },
        { "a preferred name its columns cut",
            { d0("Turner, Maximilian-Josef", "", "40.00"), d3("", "Maximilian-Jose") },
            "Maximilian-Josef////40.00/", { { "Maximilian-Josef", "Turner", "" } } },
        { "namesakes, one with an ID, one without",
            { d0("Lee, Amy", "", "31.00"), d3("", "Amy"), d0("Lee, Amy", "", "30.00"),
                d3("010114AMYXLEE", "Amy") },
            "Amy///010114AMYXLEE/30.00/,Amy////31.00/",
            { { "Amy", "Lee", "010114AMYXLEE" }, { "Amy", "Lee", "" } } },
        { "namesakes born the same day, one with an ID",
            { d0("Lee, Amy", "01012014", "30.00"), d3("010114AMYXLEE", "Amy"),
                d0("Lee, Amy", "01012014", "31.00"), d3("", "Amy") },
            "Amy/Amy//010114AMYXLEE/30.00/,Amy/Amy///31.00/" },
        { "namesakes, the one without an ID written first",
            { d0("Lee, Amy", "", "31.00"), d3("", "Amy"), d0("Lee, Amy", "01012014", "30.00"),
                d3("010114AMYXLEE", "Amy") },
            "Amy/Amy///31.00/,Amy/Amy//010114AMYXLEE/30.00/" },
        { "namesakes without IDs or birth dates",
            { d0("Lee, Amy", "", "31.00"), d3("", "Amy"), d0("Lee, Amy", "", "30.00"),
                d3("", "Amy") },
            "Amy/Amy///31.00/,Amy/Amy///30.00/" },
        { "one swimmer's D0s, each with her D3, as some programs write them",
            { d0("Lee, Amy", "01012014", "30.00"), d3("", "Amy"),
                d0("Lee, Amy", "01012014", "30.00"), d3("", "Amy") },
            "Amy/Amy///30.00/" },
        { "swims listed event by event, a D3 after each D0, neither ID nor birth date",
            { d0("Lee, Amy", "", "30.00"), d3("", "Amy"), d0("Park, Ivy", "", "31.00"),
                d3("", "Ivy"), d0("Lee, Amy", "", "1:10.00", "100"), d3("", "Amy") },
            "Amy/Amy///30.00,110.00/,Ivy/Ivy///31.00/" },
        { "a second D3 with another ID",
            { d0("Lee, Amy", "", "30.00"), d3("010114AMYXLEE", ""), d3("020215AMYXLEE", "") },
            "Amy/Amy//010114AMYXLEE/30.00/" },
        // A D3 belongs to the D0 right before it: one that another record parts from her later
        // D0 (a split's G0, a leg's F0 without its relay) is a damaged file's.
        { "another ID after her later D0 and a split's G0",
            { d0("Lee, Amy", "", "30.00"), d3("010114AMYXLEE", "Amy"), d0("Lee, Amy", "", "30.00"),
                G0, d3("020215BEAXLEE", "Bea") },
            "Amy/Amy//010114AMYXLEE/30.00/" },
        { "another ID after her later D0 and a leg's F0",
            { d0("Lee, Amy", "", "30.00"), d3("010114AMYXLEE", "Amy"), d0("Lee, Amy", "", "30.00"),
                f0("Lee, Amy", "010114AMYXLEE"), d3("020215BEAXLEE", "Bea") },
            "Amy/Amy//010114AMYXLEE/30.00/" },
        { "a stray D3 with another swimmer's ID",
            { d0("Harper, Ann", "", "30.00"), d3("030714TOMXBROW", ""),
                d0("Brown, Tom", "", "31.00"), d3("030714TOMXBROW", "Tom") },
            "Tom///030714TOMXBROW/31.00/,Ann/Ann//030714TOMXBROW/30.00/",
            { { "Tom", "Brown", "030714TOMXBROW" } } },
        // The desk mended his name after the file was written; the club holds his ID once. The
        // name the desk saved stays: the file's D3 gives no first name he lacks.
        { "a first name mended at the desk",
            { d0("Smyth, Jon A", "", "30.00"), d3("061210JONASMYT", "Jon"),
                d0("Smyth, Jon A", "", "1:10.00", "100"), E0,
                f0("Smyth, Jon A", "061210JONASMYT") },
            "John//A/061210JONASMYT/30.00,110.00/leg",
            { { "John", "Smyth", "061210JONASMYT", false, {}, "A" } } },
        { "a last name mended at the desk",
            { d0("Smyth, Jon A", "", "30.00"), d3("061210JONASMYT", "Jon"),
                d0("Smyth, Jon A", "", "1:10.00", "100"), E0,
                f0("Smyth, Jon A", "061210JONASMYT") },
            "Jon//A/061210JONASMYT/30.00,110.00/leg",
            { { "Jon", "Smith", "061210JONASMYT", false, {}, "A" } } },
        // The desk mended both her names after the file was written; her ID holds no date.
        { "a first and a last name mended at the desk",
            { d0("Smyth, Jon A", "", "30.00"), d3("SMYTHJONA001", "Jon"),
                d0("Smyth, Jon A", "", "1:10.00", "100"), E0, f0("Smyth, Jon A", "SMYTHJONA001") },
            "John//A/SMYTHJONA001/30.00,110.00/leg",
            { { "John", "Smith", "SMYTHJONA001", false, {}, "A" } } },
        // Another program's file gives her cut name and a birth date; the meet holds neither her
        // ID nor a birth date: a blank date fits any.
        { "a name cut to its last name and a birth date, the meet's swimmer of neither",
            { d0("Featherstonehaugh-Montgomery", "12242008", "33.00") }, "Ava////33.00/",
            { { "Ava", "Featherstonehaugh-Montgomeryss", "" } } },
        { "a last name mended at the desk, a D3 after each of her D0s",
            { d0("Smyth, Jon A", "", "30.00"), d3("061210JONASMYT", "Jon"),
                d0("Smyth, Jon A", "", "1:10.00", "100"), d3("061210JONASMYT", "Jon") },
            "Jon//A/061210JONASMYT/30.00,110.00/",
            { { "Jon", "Smith", "061210JONASMYT", false, {}, "A" } } },
        { "a last name mended at the desk, her D3 giving the name she goes by",
            { d0("Cole, Maria Isabel", "", "30.00"), d3("051908MARICOLE", "Mia") },
            "Mia/Maria Isabel//051908MARICOLE/30.00/",
            { { "Mia", "Cule", "051908MARICOLE", false, "Maria Isabel" } } },
        // Twins whose ID the desk typed for one of them: the file names both.
        { "twins of one ID, the meet holding the one written second",
            { d0("Miller, Jackson A", "", "31.20"), d3("030714JACAMILL", "Jackson"),
                d0("Miller, Jacob A", "", "30.15"), d3("030714JACAMILL", "Jacob") },
            "Jacob//A/030714JACAMILL/30.15/,Jackson/Jackson/A/030714JACAMILL/31.20/",
            { { "Jacob", "Miller", "030714JACAMILL", false, {}, "A" } } },
        // Another program lists swims event by event; the middle initial alone tells the two
        // apart, and James H swims the relay.
        { "namesakes told apart by a middle initial, swims listed event by event",
            { d0("Lee, James C", "", "35.50"), d0("Lee, James H", "", "36.00"),
                d0("Lee, James C", "", "1:10.00", "100"), d0("Lee, James H", "", "1:09.00", "100"),
                E0, f0("Lee, James H", "") },
            "James//C//35.50,110.00/,James//H//36.00,109.00/leg",
            { { "James", "Lee", "", false, {}, "C" }, { "James", "Lee", "", false, {}, "H" } } },
        { "namesakes told apart by a middle initial, swims listed event by event, a fresh meet",
            { d0("Lee, James C", "", "35.50"), d0("Lee, James H", "", "36.00"),
                d0("Lee, James C", "", "1:10.00", "100"), d0("Lee, James H", "", "1:09.00", "100"),
                E0, f0("Lee, James H", "") },
            "James//C//35.50,110.00/,James//H//36.00,109.00/leg" },
        // Without D3 records a fresh meet takes James C for the James without an initial read
        // before him; James H of the same event is another swimmer.
        { "namesakes told apart by a middle initial in one event, after the name without one",
            { d0("Lee, James", "01012014", "1:10.00", "100"), d0("Lee, James C", "", "35.50"),
                d0("Lee, James H", "", "36.00") },
            "James////110.00,35.50/,James//H//36.00/" },
        // The same listing with a D3 once, after each one's first D0: one gives no birth date,
        // her namesake written next gives hers, so the two 100s are two swimmers' swims.
        { "namesakes listed event by event, a D3 after each one's first D0, one born on a date",
            { d0("Ng, Mary", "", "35.00"), d3("010111MARXNG", ""),
                d0("Ng, Mary", "02022011", "36.00"), d3("020211MARYNG", ""),
                d0("Ng, Mary", "", "1:10.00", "100"),
                d0("Ng, Mary", "02022011", "1:09.00", "100") },
            "Mary///010111MARXNG/35.00,110.00/,Mary///020211MARYNG/36.00,109.00/",
            { { "Mary", "Ng", "010111MARXNG" }, { "Mary", "Ng", "020211MARYNG" } } },
        // Her D3 once, after her first D0; a namesake's leg with an ID comes after her D0s, and
        // its name (no first name) fits the columns better than hers: a second reading gives
        // her later D0 to her, who holds its entry, as the first did.
        { "a name cut to its last name, a D3 after her first D0, a namesake's leg after",
            { d0("Featherstonehaugh-Whittingha", "", "34.00"), d3("", "Ann"),
                d0("Park, Ivy", "", "31.00"), d3("", "Ivy"),
                d0("Featherstonehaugh-Whittingha", "", "1:10.00", "100"), E0,
                f0("Featherstonehaugh-Whittingha", "FEATHWHITT01") },
            "Ann/Ann///34.00,110.00/,Ivy/Ivy///31.00/,///FEATHWHITT01//leg" },
        // A girl and a boy alike in the name and birth date columns, each with her D3 once,
        // after her first D0; the desk mended his last name since: his later D0 is his by its
        // columns, his sex among them.
        { "a renamed swimmer's later D0 beside a swimmer of the other sex alike in the columns",
            { d0("Featherstonehaugh-Montgomery", "", "34.00"), d3("091912LOUAFEAT", "Lou Ann"),
                d0("Featherstonehaugh-Montgomery", "", "40.00", "50", "M"),
                d3("120617JOSEFAAT", "Jose"), d0("Park, Ivy", "", "31.00"), d3("", "Ivy"),
                d0("Featherstonehaugh-Montgomery", "", "1:28.00", "100", "M") },
            "Lou Ann///091912LOUAFEAT/34.00/,Jose///120617JOSEFAAT/40.00,128.00/,Ivy/Ivy///31.00/",
            { { "Lou Ann", "Featherstonehaugh-Montgomery", "091912LOUAFEAT" },
                { "Jose", "Faatherstonehaugh-Montgomery", "120617JOSEFAAT", false, {}, {},
                    "M" } } },
        { "a relay leg whose ID only a swimmer of another club holds",
            { E0, f0("Lee, Amy", "010114AMYXLEE") },
            "Amy///010114AMYXLEE//,Amy/Amy//010114AMYXLEE//leg",
            { { "Amy", "Lee", "010114AMYXLEE", true } } },
        { "a relay leg whose ID a swimmer of the file's other club holds",
            { d0("Lee, Amy", "", "30.00"), d3("010114AMYXLEE", ""), RiverC1, E0,
                f0("Lee, Amy", "010114AMYXLEE") },
            "Amy/Amy//010114AMYXLEE/30.00/,Amy/Amy//010114AMYXLEE//leg" },
    };
    for (const bool results : { false, true }) {
        SCOPED_TRACE(results ? "results import" : "entries import");
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            for (const char *table :
                { "Teams", "Swimmer", "Entry", "Results", "Seeding", "RelayNames" })
                db().exec(QStringLiteral("DELETE FROM %1").arg(table));
            if (!c.typed.isEmpty()) {
                team clubs;
                clubs.setDB(db());
                const int club = clubs.AddTeam("SSC", "Sea Swim Club", "Sea SC", "PC");
                const int otherClub = clubs.AddTeam("RSC", "River Swim Club", "River SC", "PC");
                Swimmers swimmers;
                swimmers.setDB(db());
                for (const Typed &t : c.typed) {
                    QString sex = t.sex;
                    swimmers.insertSwimmer(t.first, t.initial, t.last, t.legal, 11,
                        QDate(1899, 12, 30), sex, t.id, t.otherClub ? otherClub : club,
                        { .attached = true, .relayTeam = false });
                }
            }
            const QByteArray bytes = file(c.records);
            QString firstCounts;
            for (int reading = 1; reading <= 3; ++reading) {
                SCOPED_TRACE(reading);
                const SdiImportResult result = import(bytes, results);
                ASSERT_TRUE(result.imported) << result.refused.toStdString();
                EXPECT_EQ(swimmersOf(db()).toStdString(), c.swimmers.toStdString());
                // What a file's D3 renames or fills is no former value.
                EXPECT_EQ(count("SELECT COUNT(*) FROM SwimmerFormer"), 0);
                if (reading == 1)
                    firstCounts = counts(db());
                EXPECT_EQ(counts(db()), firstCounts);
            }
        }
    }
}

// The desk mended his last name after the results file was written; the club holds his ID
// once. Another program lists swims event by event and writes a swimmer's D3 once, after his
// first D0, so his later D0 stands apart from it: its name and birth date columns are those of
// the D0 his D3 took, and he is that swimmer. Each import, read three times, holds him once,
// with both swims.
TEST_F(SdiSwimmerNamesTest, ARenamedSwimmersLaterD0ListedEventByEventIsHim)
{
    team clubs;
    clubs.setDB(db());
    const int club = clubs.AddTeam("SSC", "Sea Swim Club", "Sea SC", "PC");
    const QByteArray bytes = file({ d0("Smyth, Jon A", "06122010", "30.00"),
        d3("061210JONASMYT", "Jon"), d0("Park, Ivy", "", "31.00"), d3("", "Ivy"),
        d0("Smyth, Jon A", "06122010", "1:10.00", "100") });
    for (const bool results : { false, true }) {
        SCOPED_TRACE(results ? "results import" : "entries import");
        for (const char *table : { "Swimmer", "Entry", "Results", "Seeding", "RelayNames" })
            db().exec(QStringLiteral("DELETE FROM %1").arg(table));
        Swimmers swimmers;
        swimmers.setDB(db());
        QString sex = "F";
        swimmers.insertSwimmer("Jon", "A", "Smith", {}, 11, QDate(2010, 6, 12), sex,
            "061210JONASMYT", club, { .attached = true, .relayTeam = false });
        for (int reading = 1; reading <= 3; ++reading) {
            SCOPED_TRACE(reading);
            const SdiImportResult result = import(bytes, results);
            ASSERT_TRUE(result.imported) << result.refused.toStdString();
            EXPECT_EQ(swimmersOf(db()).toStdString(),
                "Jon//A/061210JONASMYT/30.00,110.00/,Ivy/Ivy///31.00/");
            EXPECT_EQ(counts(db()).toStdString(), "2 swimmers, 3 entries, 3 swims, 0 legs");
        }
    }
}

// A D0 is a swimmer's own swim. One whose event is a relay (a damaged file: a relay's event
// columns, or the maker's own event key of a relay) enters her in no event, adds none and
// leaves her a swimmer: each file read three times by either import holds her once, with her
// other swims.
TEST_F(SdiSwimmerNamesTest, AD0OfARelayEventLeavesHerASwimmer)
{
    auto relayD0 = [](const QByteArray &name, const QByteArray &distance) {
        return columns({ { 1, "D0" }, { 3, "1" }, { 12, name }, { 52, "A" }, { 64, "11" },
            { 66, "F" }, { 67, "F" }, { 68, distance }, { 72, "6" }, { 77, "1112" },
            { 89, "2:00.00" }, { 97, "Y" }, { 116, "2:00.00" }, { 124, "Y" } });
    };
    // Key 2 is the meet's relay: the maker's own number in the 50 free's D0.
    QByteArray ownKeyOfTheRelay = d0("Lee, Amy", "", "30.00");
    ownKeyOfTheRelay.replace(72, 1, "2");
    const QByteArray ownA0
        = columns({ { 1, "A0" }, { 3, "1" }, { 12, "02" }, { 44, "QVR Poolwick" }, { 64, "QVR" } });
    const struct
    {
        const char *what;
        QByteArray a0;
        QList<QByteArray> records;
        QString swimmers; // as swimmersOf lists them
    } cases[] = {
        { "the meet's relay after her 50 free", A0,
            { d0("Lee, Amy", "", "30.00"), d3("010114AMYXLEE", ""), relayD0("Lee, Amy", "200") },
            "Amy/Amy//010114AMYXLEE/30.00/" },
        { "a relay the meet lacks, her only swim", A0,
            { relayD0("Harper, Ann", "400"), d3("030714ANNXHARP", "") },
            "Ann/Ann//030714ANNXHARP//" },
        { "the maker's own key of the relay", ownA0, { ownKeyOfTheRelay }, "Amy/////" },
    };
    for (const bool results : { false, true }) {
        SCOPED_TRACE(results ? "results import" : "entries import");
        for (const auto &c : cases) {
            SCOPED_TRACE(c.what);
            for (const char *table :
                { "Teams", "Swimmer", "Entry", "Results", "Seeding", "RelayNames" })
                db().exec(QStringLiteral("DELETE FROM %1").arg(table));
            QByteArray bytes = line(c.a0) + line(C1);
            for (const QByteArray &record : c.records)
                bytes += line(record);
            bytes += line(Z0);
            for (int reading = 1; reading <= 3; ++reading) {
                SCOPED_TRACE(reading);
                const SdiImportResult result = import(bytes, results);
                ASSERT_TRUE(result.imported) << result.refused.toStdString();
                EXPECT_EQ(swimmersOf(db()).toStdString(), c.swimmers.toStdString());
                // What a file's D3 renames or fills is no former value.
                EXPECT_EQ(count("SELECT COUNT(*) FROM SwimmerFormer"), 0);
                EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer WHERE RelayTeam <> 0"), 0);
                EXPECT_EQ(count("SELECT COUNT(*) FROM Events"), 3);
            }
        }
    }
}

// A leg the F0's name columns give alike for two swimmers of the club, read into the meet that
// wrote it, by either import and again, stays with the one who holds it, and nobody is added: a
// file written before the F0 carried the middle initial names "Lee, James" where the club holds
// James C and James H; the 28 columns cut Felix's last name of 29 letters to his sister's of
// 28, who has a birth date.
TEST_F(SdiSwimmerNamesTest, ALegNamedAlikeForTwoStaysWithTheSwimmerWhoHoldsIt)
{
    struct Named
    {
        QString first, last, initial;
        QDate birthday = QDate(1899, 12, 30);
    };
    const struct
    {
        const char *what;
        Named holder, other;
        QByteArray f0;
    } cases[] = {
        { "a leg named without its initial", { "James", "Lee", "H" }, { "James", "Lee", "C" },
            f0("Lee, James", "") },
        { "a leg whose last name the columns cut to another's",
            { "Felix", "Wolfeschlegelsteinhausenberge", {} },
            { "Felix", "Wolfeschlegelsteinhausenberg", {}, QDate(2013, 11, 13) },
            f0("Wolfeschlegelsteinhausenberg", "") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *table :
            { "Teams", "Swimmer", "Entry", "Results", "Seeding", "RelayNames" })
            db().exec(QStringLiteral("DELETE FROM %1").arg(table));
        team clubs;
        clubs.setDB(db());
        const int club = clubs.AddTeam("SSC", "Sea Swim Club", "Sea SC", "PC");
        Swimmers swimmers;
        swimmers.setDB(db());
        QString sex = "F";
        // The other one first: the lower key.
        swimmers.insertSwimmer(c.other.first, c.other.initial, c.other.last, {}, 11,
            c.other.birthday, sex, {}, club, { .attached = true, .relayTeam = false });
        const int holder = swimmers.insertSwimmer(c.holder.first, c.holder.initial, c.holder.last,
            {}, 11, c.holder.birthday, sex, {}, club, { .attached = true, .relayTeam = false });
        const int team = swimmers.insertSwimmer("Sea SC", {}, "A", {}, 0, QDate(1899, 12, 30), sex,
            {}, club, { .attached = true, .relayTeam = true });
        Entry entries;
        entries.setDB(db());
        const int swim = entries.AddSwimmer(team, 2, 1, 120.0f, 1, 4);
        db().exec("UPDATE Results SET Result = 120.0 WHERE ResultKey = ?", { swim });
        RelayNames legs;
        legs.setDB(db());
        legs.addRelayKid(swim, holder, 1);

        const QByteArray bytes = file({ E0, c.f0 });
        for (const bool results : { false, true }) {
            SCOPED_TRACE(results ? "results import" : "entries import");
            for (int reading = 1; reading <= 2; ++reading) {
                SCOPED_TRACE(reading);
                const SdiImportResult result = import(bytes, results);
                ASSERT_TRUE(result.imported) << result.refused.toStdString();
                EXPECT_EQ(
                    db().scalar("SELECT group_concat(swimmerKey) FROM RelayNames").toInt(), holder);
                EXPECT_EQ(counts(db()), "3 swimmers, 1 entries, 1 swims, 1 legs");
            }
        }
    }
}

// Beatrix Bakker (born 2013-05-01) swam leg 1 of the club's relay A, Ivy Park leg 2; she was
// renamed from Bea Baker since. Another program's results file of the relay (no IDs, her old
// name) read twice: the leg the meet holds in that order is hers, so nobody is added and the
// legs stay; where the club holds a Bea Baker who swims no leg of the relay, the leg is hers by
// her names, unless the desk's rename was kept (then the names fit both, and the leg held
// decides); where the F0's sex or birth date is not hers, or another F0 of the relay names her,
// the leg is another swimmer's.
TEST_F(SdiSwimmerNamesTest, ALegTheDeskRenamedIsFoundByItsPlaceInTheRelay)
{
    const struct
    {
        const char *what;
        QList<QByteArray> legs;
        QString swimmers; // first/last, by key
        QString legOrder; // last name of each leg, in order
        // The birth date of a Bea Baker of the club who swims no leg (1899-12-30: none; invalid:
        // the club holds none).
        QDate namesake = {};
        // The desk renamed Bea Baker Beatrix Bakker, her former names kept (else the meet holds
        // her so from before they were).
        bool renamedAtTheDesk = false;
    } cases[] = {
        { "her old name with her birth date",
            { f0("Baker, Bea", "", "05012013"), f0("Park, Ivy", "") },
            "Beatrix/Bakker, Ivy/Park, Sea SC/A", "Bakker, Park" },
        { "her old name without a birth date", { f0("Baker, Bea", ""), f0("Park, Ivy", "") },
            "Beatrix/Bakker, Ivy/Park, Sea SC/A", "Bakker, Park" },
        // A swimmer the reading adds is given no leg of the swum relay: the leg stays hers.
        { "another sex", { f0("Baker, Bea", "", "", "M"), f0("Park, Ivy", "") },
            "Beatrix/Bakker, Ivy/Park, Sea SC/A, Bea/Baker", "Bakker, Park" },
        { "another birth date", { f0("Baker, Bea", "", "02022015"), f0("Park, Ivy", "") },
            "Beatrix/Bakker, Ivy/Park, Sea SC/A, Bea/Baker", "Bakker, Park" },
        { "another leg names her", { f0("Baker, Bea", ""), f0("Bakker, Beatrix", "") },
            "Beatrix/Bakker, Ivy/Park, Sea SC/A, Bea/Baker", "Baker, Bakker" },
        // A record whose names are exactly a swimmer's of the club is hers before a seat names
        // anybody else; where the desk's rename is kept, the names fit both, and the leg held
        // decides.
        // A namesake who holds nothing of the meet (no entry, no leg) is as one a reading added:
        // the swum relay's leg stays with the swimmer who held it.
        { "her old name where a namesake of it swims no leg",
            { f0("Baker, Bea", ""), f0("Park, Ivy", "") },
            "Beatrix/Bakker, Ivy/Park, Sea SC/A, Bea/Baker", "Bakker, Park", QDate(1899, 12, 30) },
        { "her old name, kept, where a namesake of it swims no leg",
            { f0("Baker, Bea", ""), f0("Park, Ivy", "") },
            "Beatrix/Bakker, Ivy/Park, Sea SC/A, Bea/Baker", "Bakker, Park", QDate(1899, 12, 30),
            true },
        { "a namesake of her old name of the F0's birth date who swims no leg",
            { f0("Baker, Bea", "", "02022015"), f0("Park, Ivy", "") },
            "Beatrix/Bakker, Ivy/Park, Sea SC/A, Bea/Baker", "Bakker, Park", QDate(2015, 2, 2) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *table :
            { "Teams", "Swimmer", "Entry", "Results", "Seeding", "RelayNames" })
            db().exec(QStringLiteral("DELETE FROM %1").arg(table));
        team clubs;
        clubs.setDB(db());
        const int club = clubs.AddTeam("SSC", "Sea Swim Club", "Sea SC", "PC");
        Swimmers swimmers;
        swimmers.setDB(db());
        QString sex = "F";
        const int bea = swimmers.insertSwimmer(c.renamedAtTheDesk ? "Bea" : "Beatrix", {},
            c.renamedAtTheDesk ? "Baker" : "Bakker", {}, 11, QDate(2013, 5, 1), sex, {}, club,
            { .attached = true, .relayTeam = false });
        if (c.renamedAtTheDesk)
            db().exec("UPDATE Swimmer SET Frname = 'Beatrix', Lname = 'Bakker' WHERE SwimmerKey = ?",
                { bea });
        const int ivy = swimmers.insertSwimmer("Ivy", {}, "Park", {}, 11, QDate(1899, 12, 30), sex,
            {}, club, { .attached = true, .relayTeam = false });
        const int relay = swimmers.insertSwimmer("Sea SC", {}, "A", {}, 0, QDate(1899, 12, 30), sex,
            {}, club, { .attached = true, .relayTeam = true });
        if (c.namesake.isValid())
            swimmers.insertSwimmer("Bea", {}, "Baker", {}, 11, c.namesake, sex, {}, club,
                { .attached = true, .relayTeam = false });
        Entry entries;
        entries.setDB(db());
        const int swim = entries.AddSwimmer(relay, 2, 1, 120.0f, 1, 4);
        db().exec("UPDATE Results SET Result = 120.0 WHERE ResultKey = ?", { swim });
        RelayNames legs;
        legs.setDB(db());
        legs.addRelayKid(swim, bea, 1);
        legs.addRelayKid(swim, ivy, 2);

        QList<QByteArray> records { E0 };
        records += c.legs;
        const QByteArray bytes = file(records);
        for (int reading = 1; reading <= 2; ++reading) {
            SCOPED_TRACE(reading);
            const SdiImportResult result = import(bytes, true);
            ASSERT_TRUE(result.imported) << result.refused.toStdString();
            EXPECT_EQ(db().scalar("SELECT group_concat(Frname || '/' || Lname, ', ') FROM (SELECT "
                                  "* FROM Swimmer ORDER BY SwimmerKey)")
                          .toString()
                          .toStdString(),
                c.swimmers.toStdString());
            EXPECT_EQ(db().scalar("SELECT group_concat(Lname, ', ') FROM (SELECT Swimmer.Lname "
                                  "FROM RelayNames JOIN Swimmer ON Swimmer.SwimmerKey = "
                                  "RelayNames.swimmerKey ORDER BY RelayNames.\"Order\")")
                          .toString()
                          .toStdString(),
                c.legOrder.toStdString());
        }
    }
}

// Two Zoe Smith of one club, no birth date, told apart by their IDs alone, swim legs 1 and 2 of
// one relay: a file without IDs names both legs alike, and by either import, read twice, each
// leg goes to a swimmer of her own, nobody added.
TEST_F(SdiSwimmerNamesTest, NamesakesSwimmingOneRelayKeepALegEach)
{
    team clubs;
    clubs.setDB(db());
    const int club = clubs.AddTeam("SSC", "Sea Swim Club", "Sea SC", "PC");
    Swimmers swimmers;
    swimmers.setDB(db());
    QString sex = "F";
    QList<int> zoes;
    for (const char *id : { "121809SMDLNNVF", "121809ZABCNTDY" })
        zoes << swimmers.insertSwimmer("Zoe", "X", "Smith", {}, 16, QDate(1899, 12, 30), sex, id,
            club, { .attached = true, .relayTeam = false });
    const int team = swimmers.insertSwimmer("Sea SC", {}, "A", {}, 0, QDate(1899, 12, 30), sex, {},
        club, { .attached = true, .relayTeam = true });
    Entry entries;
    entries.setDB(db());
    const int swim = entries.AddSwimmer(team, 2, 1, 120.0f, 1, 4);
    db().exec("UPDATE Results SET Result = 120.0 WHERE ResultKey = ?", { swim });
    RelayNames legs;
    legs.setDB(db());
    legs.addRelayKid(swim, zoes.at(0), 1);
    legs.addRelayKid(swim, zoes.at(1), 2);
    const QByteArray bytes = file({ E0, f0("Smith, Zoe X", "").replace(76, 1, "1"),
        f0("Smith, Zoe X", "").replace(76, 1, "2") });
    for (const bool results : { false, true }) {
        SCOPED_TRACE(results ? "results import" : "entries import");
        for (int reading = 1; reading <= 2; ++reading) {
            SCOPED_TRACE(reading);
            const SdiImportResult result = import(bytes, results);
            ASSERT_TRUE(result.imported) << result.refused.toStdString();
            EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT swimmerKey) FROM RelayNames").toInt(), 2);
            EXPECT_EQ(counts(db()), "3 swimmers, 1 entries, 1 swims, 2 legs");
        }
    }
}

// The program's own club entry file and results file of a club whose swimmers share names and
// IDs (Katherine who goes by Kate beside another Kate, two Amy Lee, twins of one ID, namesakes
// with and without IDs and birth dates), whose names the 28 columns cut (at a two-word first
// name's blank, one letter after it, in Christopher beside his sister Christina), with letters
// the code page lacks or holds, and relay-only legs: read into a fresh meet with the same
// events and into the meet itself, twice each, each file brings back every swimmer once, with
// her names, ID, age, birth date, entries and legs; so does the same file as another program
// writes it, in capitals.
TEST_F(SdiSwimmerNamesTest, TheProgramsOwnFilesBringBackSwimmersOfOneName)
{
    const int free = 1;
    const int relay = 2;
    team clubs;
    clubs.setDB(db());
    const int club = clubs.AddTeam("SSC", "Sea Swim Club", "Sea SC", "PC");
    Swimmers swimmers;
    swimmers.setDB(db());
    Entry entries;
    entries.setDB(db());
    RelayNames legs;
    legs.setDB(db());
    struct Kid
    {
        const char *first, *initial, *last, *legal;
        int age;
        QDate birthday;
        const char *sex, *id;
        float seed; // 0: relays only
    };
    const QDate none(1899, 12, 30);
    const Kid kids[] = {
        { "Kate", "", "Smith", "Katherine", 12, QDate(2014, 1, 2), "F", "010214KATSMIT", 41.99f },
        { "Kate", "", "Smith", "", 12, QDate(2014, 6, 6), "F", "060614KATSMIT", 44.50f },
        { "Amy", "", "Lee", "", 12, none, "F", "010114AMYXLEE", 30.00f },
        { "Amy", "", "Lee", "", 11, none, "F", "020215AMYXLEE", 31.00f },
        { "Jacob", "A", "Miller", "", 12, none, "M", "030714JACAMILL", 30.15f },
        { "Jackson", "A", "Miller", "", 12, none, "M", "030714JACAMILL", 31.20f },
        { "Christopher", "", "Fitzgerald-Nguyen", "", 12, QDate(2014, 5, 5), "M", "050514CHRXFITZ",
            33.00f },
        { "Sofia", "B", "Lee", "", 12, none, "F", "030714SOFBLEE", 32.00f },
        { "Olive", "", "Quinn", "", 13, QDate(2013, 5, 1), "F", "OQ13X5LK7PZ2MM", 0 },
        // Names the 28 columns cut: at the blank of a two-word first name, one letter after it,
        // in a first name beside a sister's it begins; letters the code page lacks or holds.
        { "Mary Ann", "", "Featherstonehaugh-Lim", "", 12, none, "F", "", 34.00f },
        { "Mary Ann", "B", "Featherstonehaugh-Li", "", 12, none, "F", "MARYANNLI", 34.50f },
        { "Christopher", "", "Featherstonehaugh-Smith", "", 12, QDate(2014, 3, 7), "M",
            "030714CHRFEAT", 35.00f },
        { "Christina", "", "Featherstonehaugh-Smith", "", 12, none, "F", "", 35.50f },
        { "Łucja", "", "Ng", "", 12, none, "F", "NGLUCJA1", 36.00f },
        { "José", "", "Muñoz", "", 12, none, "M", "", 36.50f },
        // Namesakes, one with an ID and a birth date, one with neither; two with neither.
        { "Ann", "", "Park", "", 12, QDate(2014, 2, 2), "F", "020214ANNPARK", 37.00f },
        { "Ann", "", "Park", "", 12, none, "F", "", 37.50f },
        { "Bea", "", "Park", "", 12, none, "F", "", 38.00f },
        { "Bea", "", "Park", "", 12, none, "F", "", 38.50f },
        { "Alexandra", "", "Featherstonehaugh-Nguyen", "", 12, none, "F", "", 0 },
        // A last name the 28 columns cut, comma and first name with it.
        { "Ann", "", "Featherstonehaugh-Whittingham", "", 12, none, "F", "", 39.00f },
        // Without IDs, found by what the columns hold of them and their birth dates: a first
        // name of one letter, a first name whose last word is one letter, a name the columns
        // cut after the last name's comma.
        { "K", "", "MacLeod", "", 12, QDate(2014, 4, 4), "F", "", 40.00f },
        { "Ann B", "", "Smith", "", 12, QDate(2014, 8, 8), "F", "", 0 },
        { "Emma", "", "Wolfeschlegelsteinhausenber", "", 12, QDate(2013, 9, 9), "F", "", 40.50f },
        // Namesakes told apart only by the middle initial, each the leg of another relay.
        { "James", "C", "Lee", "", 12, none, "M", "", 41.00f },
        { "James", "H", "Lee", "", 12, none, "M", "", 41.50f },
    };
    QList<int> keys;
    for (const Kid &k : kids) {
        QString sex = k.sex;
        keys << swimmers.insertSwimmer(k.first, k.initial, k.last, k.legal, k.age, k.birthday, sex,
            k.id, club, { .attached = true, .relayTeam = false });
        if (k.seed > 0)
            entries.AddSwimmer(keys.last(), free, 1, k.seed, 1, keys.size() % 8 + 1);
    }
    for (const auto &[letter, team] : { std::pair { "A", QList<int> { 0, 1, 6, 8 } },
             std::pair { "B", QList<int> { 4, 5, 2, 3 } },
             std::pair { "C", QList<int> { 9, 19, 13, 12 } },
             std::pair { "D", QList<int> { 21, 22, 23, 25 } },
             std::pair { "E", QList<int> { 10, 24 } } }) {
        QString sex = "F";
        const int relayTeam = swimmers.insertSwimmer("Sea SC", {}, letter, {}, 0, none, sex, {},
            club, { .attached = true, .relayTeam = true });
        // Each relay in a lane of its own: a lane of a heat holds one swim.
        const int lane = letter[0] - 'A' + 1;
        const int swim = entries.AddSwimmer(relayTeam, relay, 1, 120.0f, 1, lane);
        for (int leg = 0; leg < team.size(); ++leg)
            legs.addRelayKid(swim, keys.at(team.at(leg)), leg + 1);
    }
    db().exec("UPDATE Results SET Result = (SELECT SeedTime FROM Entry WHERE Entry.Entrykey = "
              "Results.Entrykey)");

    // The names and relay legs of James C and James H Lee.
    const auto namesakes = [](const QStringList &lines) {
        QStringList out;
        for (const QString &line : lines) {
            if (line.startsWith("Lee, James "))
                out << line.left(12) + line.mid(line.lastIndexOf('|'));
        }
        return out;
    };

    // Both files written before any is read, and the same files as another program writes them.
    QString paths[2];
    for (const bool results : { false, true }) {
        SDIFile writer;
        writer.setDB(db());
        writer.setSwimOrg(1);
        writer.setPrelimCourse(1);
        const QString path
            = writer.createFile(QDir(folder()).filePath(results ? "results" : "club"));
        writer.writeHeader("Contact", "555-1212", results, {}, {}, {}, {}, {}, {});
        writer.writeTeamHeader(club, {});
        if (results)
            writer.writeTeamResults(club);
        else
            writer.writeTeamEntry(club);
        ASSERT_TRUE(writer.writeEndSDI(results)) << writer.lastError().toStdString();
        paths[results] = path;
        // Another program writes names in capitals, and a preferred name only where it is not
        // the first name the D0 gives.
        QByteArray bytes = readBytes(path);
        QByteArray d0First;
        for (qsizetype at = 0; at + 160 <= bytes.size(); at += 162) {
            const QByteArray type = bytes.mid(at, 2);
            const int names = type == "D0" ? 11 : type == "F0" ? 22 : -1;
            for (int i = 0; names >= 0 && i < 28; ++i) {
                char &c = bytes[at + names + i];
                const uchar u = uchar(c);
                if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7))
                    c = char(u - 0x20);
            }
            if (type == "D0")
                d0First = bytes.mid(at + 11, 28).split(',').value(1).trimmed();
            if (type == "D3" && bytes.mid(at + 16, 15).trimmed().toUpper() == d0First)
                bytes.replace(at + 16, 15, QByteArray(15, ' '));
        }
        ASSERT_TRUE(writeBytes(path + ".other.sd3", bytes));
    }
    // The desk mends a last name after the files went out: the club holds her ID once. It
    // renames Christopher, who goes by Kit now, and Amy, who goes by Amelia: the names it saved
    // stay, and the names the files give fill no legal name they left blank.
    db().exec("UPDATE Swimmer SET Lname = 'Leigh' WHERE SwimmerKey = ?", { keys.at(7) });
    db().exec("UPDATE Swimmer SET Frname = 'Kit' WHERE SwimmerKey = ?", { keys.at(6) });
    db().exec("UPDATE Swimmer SET Frname = 'Amelia' WHERE SwimmerKey = ?", { keys.at(2) });
    const QStringList expected = swimmersCarried(db());
    ASSERT_EQ(expected.size(), 26);
    const QString expectedCounts = counts(db());

    for (const bool other : { false, true }) {
        for (const bool results : { false, true }) {
            SCOPED_TRACE(results ? "results file" : "club entry file");
            const QString path = paths[results];
            const QString otherPath = path + ".other.sd3";
            SCOPED_TRACE(other ? "another program's file" : "the program's own file");
            // The program's own file brings every swimmer back to the meet that wrote it as she
            // is; a fresh meet learns a cut name or a letter the code page lacks as the file
            // holds it. Each reading of either file into either meet comes back the same, nobody
            // added: as many swimmers, entries, swims and legs as the meet holds.
            const auto fresh = MeetFixture::createMeet(QDir(folder()).filePath(
                QStringLiteral("fresh-%1-%2.sqlite").arg(results).arg(other)));
            addEvents(*fresh);
            QHash<Database *, QStringList> before;
            for (Database *meet : { fresh.get(), &db(), fresh.get(), &db() }) {
                SCOPED_TRACE(meet == &db() ? "into the meet itself" : "into a fresh meet");
                SDIFile reader;
                reader.setDB(*meet);
                const QString read = other ? otherPath : path;
                const SdiImportResult done
                    = results ? reader.importResults(read, false) : reader.readteamsd3(read);
                ASSERT_TRUE(done.imported) << done.refused.toStdString();
                const QStringList carried = swimmersCarried(*meet);
                if (meet == &db() && !before.contains(meet)) {
                    EXPECT_EQ(carried.join('\n').toStdString(), expected.join('\n').toStdString());
                }
                EXPECT_EQ(carried.size(), expected.size());
                EXPECT_EQ(counts(*meet), expectedCounts);
                // In either meet the namesakes told apart by the initial swim their own legs.
                EXPECT_EQ(namesakes(carried), namesakes(expected));
                if (before.contains(meet)) {
                    EXPECT_EQ(carried.join('\n').toStdString(),
                        before.value(meet).join('\n').toStdString());
                }
                before.insert(meet, carried);
            }
        }
    }
}

namespace {

// A swim of two namesakes' events as another program lists them, with the heat and lane the
// meet that holds the swims seeded it in: the 50 free (a timed final: its time, finals heat and
// lane), or the 100 back (prelims and a final).
QByteArray heldD0(const QByteArray &time, int lane)
{
    return columns({ { 1, "D0" }, { 3, "1" }, { 12, "Lee, Mary" }, { 52, "A" }, { 64, "11" },
        { 66, "F" }, { 67, "F" }, { 68, "50" }, { 72, "1" }, { 73, "1" }, { 77, "1112" },
        { 89, time }, { 97, "Y" }, { 116, time }, { 124, "Y" }, { 129, "1" },
        { 131, QByteArray::number(lane) } });
}

QByteArray heldFinalD0(
    const QByteArray &prelim, int prelimLane, const QByteArray &final, int finalLane)
{
    return columns({ { 1, "D0" }, { 3, "1" }, { 12, "Lee, Mary" }, { 52, "A" }, { 64, "11" },
        { 66, "F" }, { 67, "F" }, { 68, "100" }, { 72, "2" }, { 73, "4" }, { 77, "1112" },
        { 89, prelim }, { 97, "Y" }, { 98, prelim }, { 106, "Y" }, { 116, final }, { 124, "Y" },
        { 125, "1" }, { 127, QByteArray::number(prelimLane) }, { 129, "1" },
        { 131, QByteArray::number(finalLane) } });
}

// Each swim of the meet by swimmer: ID, event, race type, time, heat and lane.
QString swimsOf(Database &db)
{
    return db
        .scalar("SELECT group_concat(line, ', ') FROM (SELECT IFNULL(Swimmer.ID, '') || '/' || "
                "Entry.EventKey || '/' || Results.raceType || '/' || printf('%.2f', "
                "Results.Result) || '/' || Seeding.Heat || '/' || Seeding.Lane AS line FROM "
                "Results JOIN Entry ON Entry.Entrykey = Results.Entrykey JOIN Swimmer ON "
                "Swimmer.SwimmerKey = Entry.SwimmerKey JOIN Seeding ON Seeding.ResultKey = "
                "Results.ResultKey ORDER BY Swimmer.SwimmerKey, Entry.EventKey, "
                "Results.raceType)")
        .toString();
}

} // namespace

// Namesakes the name and birth date columns cannot tell apart, one with an ID (of no date)
// and one without, as another program lists their swims event by event: a D3 after each one's
// first D0 only, or none. Read three times into the meet that holds the swims, each keeps her
// own times, finals, heats and lanes: the meet holds each swim in a heat and lane, and the
// file's D0 goes to the namesake it fits there.
TEST_F(SdiSwimmerNamesTest, NamesakesListedEventByEventKeepTheirOwnSwims)
{
    addTestEvent(db(), "4", "F", 11, 12, 100, 2, true);
    const struct
    {
        const char *what;
        QList<QByteArray> records;
    } cases[] = {
        { "a D3 after each one's first D0",
            { heldD0("35.00", 3), d3("LEEMARYX1234", "Mary"), heldD0("36.00", 4), d3("", "Mary"),
                heldFinalD0("2:45.00", 3, "2:44.50", 5),
                heldFinalD0("2:46.00", 4, "2:47.00", 2) } },
        { "a D3 after each one's first D0, the one without an ID first",
            { heldD0("36.00", 4), d3("", "Mary"), heldD0("35.00", 3), d3("LEEMARYX1234", "Mary"),
                heldFinalD0("2:46.00", 4, "2:47.00", 2),
                heldFinalD0("2:45.00", 3, "2:44.50", 5) } },
        { "no D3",
            { heldD0("35.00", 3), heldD0("36.00", 4), heldFinalD0("2:45.00", 3, "2:44.50", 5),
                heldFinalD0("2:46.00", 4, "2:47.00", 2) } },
        { "no D3, the one without an ID first",
            { heldD0("36.00", 4), heldD0("35.00", 3), heldFinalD0("2:46.00", 4, "2:47.00", 2),
                heldFinalD0("2:45.00", 3, "2:44.50", 5) } },
    };
    const QString swims = "LEEMARYX1234/1/1/35.00/1/3, LEEMARYX1234/4/2/245.00/1/3, "
                          "LEEMARYX1234/4/3/244.50/1/5, /1/1/36.00/1/4, /4/2/246.00/1/4, "
                          "/4/3/247.00/1/2";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *table : { "Teams", "Swimmer", "Entry", "Results", "Seeding" })
            db().exec(QStringLiteral("DELETE FROM %1").arg(table));
        team clubs;
        clubs.setDB(db());
        const int club = clubs.AddTeam("SSC", "Sea Swim Club", "Sea SC", "PC");
        Swimmers swimmers;
        swimmers.setDB(db());
        Entry entry;
        entry.setDB(db());
        const struct
        {
            QString id;
            int lane;
            float time, prelim, final;
            int finalLane;
        } held[] = { { "LEEMARYX1234", 3, 35.0f, 245.0f, 244.5f, 5 },
            { "", 4, 36.0f, 246.0f, 247.0f, 2 } };
        for (const auto &h : held) {
            QString sex = "F";
            const int mary = swimmers.insertSwimmer("Mary", {}, "Lee", {}, 11, QDate(1899, 12, 30),
                sex, h.id, club, { .attached = true, .relayTeam = false });
            const int free = entry.AddSwimmer(mary, 1, 1, h.time, 1, h.lane);
            db().exec("UPDATE Results SET Result = ? WHERE ResultKey = ?", { h.time, free });
            const int prelim = entry.AddSwimmer(mary, 4, 1, h.prelim, 1, h.lane);
            db().exec("UPDATE Results SET Result = ? WHERE ResultKey = ?", { h.prelim, prelim });
            db().exec("INSERT INTO Results (Entrykey, Result, Backup, raceType, Place, DQ, "
                      "Scratch, CourseKey) SELECT Entrykey, ?, 10000, 3, 0, 0, 0, 1 FROM Results "
                      "WHERE ResultKey = ?",
                { h.final, prelim });
            db().exec("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, 1, ?)",
                { int(db().lastInsertRowId()), h.finalLane });
        }
        ASSERT_EQ(swimsOf(db()).toStdString(), swims.toStdString());
        const QString before = counts(db());
        for (int reading = 1; reading <= 3; ++reading) {
            SCOPED_TRACE(reading);
            const SdiImportResult result = import(file(c.records), true);
            ASSERT_TRUE(result.imported) << result.refused.toStdString();
            EXPECT_EQ(swimsOf(db()).toStdString(), swims.toStdString());
            EXPECT_EQ(counts(db()), before);
        }
    }
}

// The same namesakes in their club's entry file, which gives no heat or lane: the one with an
// ID entered in the 50 free, the one without in the 100 back, listed event by event with a D3
// after each one's first D0, after the first D0 of the one with an ID only, or with none, one
// right after the other or another swimmer's D0 between them. Read three times
// into the meet that holds the entries, each keeps her own entry and seed: the file's D0 goes to
// the namesake the meet holds the entry of its event for, and no entry is added.
TEST_F(SdiSwimmerNamesTest, NamesakesOfAnEntryFileKeepTheirOwnEntries)
{
    addTestEvent(db(), "4", "F", 11, 12, 100, 2, true);
    auto entryD0 = [](const QByteArray &seed, const QByteArray &event, const QByteArray &distance,
                       const QByteArray &stroke, const QByteArray &name = "Lee, Mary") {
        return columns({ { 1, "D0" }, { 3, "1" }, { 12, name }, { 52, "A" }, { 64, "11" },
            { 66, "F" }, { 67, "F" }, { 68, distance }, { 72, stroke }, { 73, event },
            { 77, "1112" }, { 89, seed }, { 97, "Y" } });
    };
    const QByteArray free50 = entryD0("35.00", "1", "50", "1");
    const QByteArray back100 = entryD0("1:20.00", "4", "100", "2");
    const QByteArray ava = entryD0("36.00", "1", "50", "1", "Ng, Ava");
    const struct
    {
        const char *what;
        QList<QByteArray> records;
    } cases[] = {
        { "a D3 after each one's first D0",
            { free50, d3("LEEMARYX1234", "Mary"), back100, d3("", "Mary") } },
        { "a D3 after each one's first D0, the one without an ID first",
            { back100, d3("", "Mary"), free50, d3("LEEMARYX1234", "Mary") } },
        { "no D3, another swimmer's D0 between them", { free50, ava, back100 } },
        { "no D3, the one without an ID first, another swimmer's D0 between them",
            { back100, ava, free50 } },
        { "no D3, one right after the other", { free50, back100 } },
        { "no D3, the one without an ID first, one right after the other", { back100, free50 } },
        { "a D3 after the first D0 of the one with an ID only, another swimmer's D0 between them",
            { free50, d3("LEEMARYX1234", "Mary"), ava, back100 } },
        { "a D3 after the first D0 of the one with an ID only, one right after the other",
            { free50, d3("LEEMARYX1234", "Mary"), back100 } },
    };
    const QString entries = "LEEMARYX1234/1/35.00, /4/120.00, /1/36.00";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *table : { "Teams", "Swimmer", "Entry", "Results", "Seeding" })
            db().exec(QStringLiteral("DELETE FROM %1").arg(table));
        team clubs;
        clubs.setDB(db());
        const int club = clubs.AddTeam("SSC", "Sea Swim Club", "Sea SC", "PC");
        Swimmers swimmers;
        swimmers.setDB(db());
        Entry entry;
        entry.setDB(db());
        for (const auto &[first, last, id, event, seed] :
            { std::tuple { "Mary", "Lee", QString("LEEMARYX1234"), 1, 35.0f },
                std::tuple { "Mary", "Lee", QString(), 4, 120.0f },
                std::tuple { "Ava", "Ng", QString(), 1, 36.0f } }) {
            QString sex = "F";
            const int kid = swimmers.insertSwimmer(first, {}, last, {}, 11, QDate(1899, 12, 30),
                sex, id, club, { .attached = true, .relayTeam = false });
            entry.AddSwimmer(kid, event, 1, seed, 0, 0);
        }
        auto entriesOf = [this] {
            return db()
                .scalar("SELECT group_concat(line, ', ') FROM (SELECT IFNULL(Swimmer.ID, '') || "
                        "'/' || Entry.EventKey || '/' || printf('%.2f', Entry.SeedTime) AS line "
                        "FROM Entry JOIN Swimmer ON Swimmer.SwimmerKey = Entry.SwimmerKey ORDER "
                        "BY Swimmer.SwimmerKey, Entry.EventKey)")
                .toString()
                .toStdString();
        };
        ASSERT_EQ(entriesOf(), entries.toStdString());
        const QString before = counts(db());
        for (int reading = 1; reading <= 3; ++reading) {
            SCOPED_TRACE(reading);
            const SdiImportResult result = import(file(c.records), false);
            ASSERT_TRUE(result.imported) << result.refused.toStdString();
            EXPECT_EQ(entriesOf(), entries.toStdString());
            EXPECT_EQ(counts(db()), before);
        }
    }
}

namespace {

// Bea Baker's 50 free as a results file gives it: her old name, the birth date and sex
// columns given, the timed final's heat 1 and the lane given, in the course given.
QByteArray seatedD0(const QByteArray &birth, const QByteArray &sex, int lane,
    const QByteArray &course, const QByteArray &name = "Baker, Bea")
{
    return columns({ { 1, "D0" }, { 3, "1" }, { 12, name }, { 52, "A" }, { 56, birth },
        { 64, "11" }, { 66, sex }, { 67, "F" }, { 68, "50" }, { 72, "1" }, { 73, "1" },
        { 77, "1112" }, { 89, "31.80" }, { 97, course }, { 116, "31.80" }, { 124, course },
        { 129, "1" }, { 131, QByteArray::number(lane) } });
}

} // namespace

// Bea Baker swam the 50 free in heat 1, lane 4; the desk renamed her Beatrix Bakker since. The
// meet's own results file written before the rename (her D3 after her D0) and another
// program's listing of the swims (no D3: no ID, her old name) read into the meet, twice, in
// each course: the names the desk saved stay, and the swim is found by the seat the meet holds
// for her, with or without an ID, so nobody is added. Where the record's sex, birth date or ID
// is not hers, or the seat is another club's swimmer's, the record is another swimmer's.
TEST_F(SdiSwimmerNamesTest, ASwimmerTheDeskRenamedKeepsHerNamesAndIsFoundByHerSeat)
{
    const QString held = "Beatrix//Bakker, Ivy//Park, Tia//Reed";
    const QString heldSwims = "Bakker/31.80/1/4, Park/32.00/1/3, Reed/33.00/1/5";
    const struct
    {
        const char *what;
        const char *id; // hers
        QList<QByteArray> records; // after the club's C1
        QString swimmers; // first/legal/last, by key
        QString swims; // last name/time/heat/lane, by key
    } cases[] = {
        { "her own results file, her D3 with her ID", "BEABAKER0001",
            { seatedD0("05012013", "F", 4, "Y"), d3("BEABAKER0001", "Bea") }, held, heldSwims },
        { "another program's listing", "BEABAKER0001", { seatedD0("05012013", "F", 4, "Y") }, held,
            heldSwims },
        { "another program's listing without her birth date", "", { seatedD0("", "F", 4, "Y") },
            held, heldSwims },
        // Listed event by event, her first D0 is a scratched swim of the 100 free, of no seat:
        // the seat her next D0 gives finds her.
        { "another program's listing, a scratched swim of no seat first", "",
            { d0("Baker, Bea", "", "1:10.00", "100").replace(115, 8, "SCR     "),
                seatedD0("", "F", 4, "Y") },
            held, "Bakker/31.80/1/4, Bakker/30000.00/0/0, Park/32.00/1/3, Reed/33.00/1/5" },
        // Told from her, the listing's swimmer is another, and her swim (its lane and time) is
        // not copied to him.
        { "her seat, another sex", "", { seatedD0("", "M", 4, "Y") }, held + ", Bea//Baker",
            heldSwims },
        { "her seat, another birth date", "", { seatedD0("02022015", "F", 4, "Y") },
            held + ", Bea//Baker", heldSwims },
        { "her seat, another ID", "BEABAKER0001",
            { seatedD0("05012013", "F", 4, "Y"), d3("BEABAKER0002", "Bea") },
            held + ", Bea/Bea/Baker", heldSwims },
        { "another club's swimmer's seat", "", { seatedD0("", "F", 5, "Y") }, held + ", Bea//Baker",
            heldSwims + ", Baker/31.80/1/5" },
    };
    for (const QByteArray course : { "Y", "S", "L" }) {
        SCOPED_TRACE(course.constData());
        for (const auto &c : cases) {
            SCOPED_TRACE(c.what);
            for (const char *table : { "Teams", "Swimmer", "Entry", "Results", "Seeding" })
                db().exec(QStringLiteral("DELETE FROM %1").arg(table));
            team clubs;
            clubs.setDB(db());
            const int club = clubs.AddTeam("SSC", "Sea Swim Club", "Sea SC", "PC");
            const int river = clubs.AddTeam("RSC", "River Swim Club", "River SC", "PC");
            Swimmers swimmers;
            swimmers.setDB(db());
            Entry entry;
            entry.setDB(db());
            for (const auto &[first, last, id, birthday, lane, time, ofClub] :
                { std::tuple {
                      "Beatrix", "Bakker", QString(c.id), QDate(2013, 5, 1), 4, 31.8f, club },
                    std::tuple { "Ivy", "Park", QString(), QDate(1899, 12, 30), 3, 32.0f, club },
                    std::tuple {
                        "Tia", "Reed", QString(), QDate(1899, 12, 30), 5, 33.0f, river } }) {
                QString sex = "F";
                const int kid = swimmers.insertSwimmer(first, {}, last, {}, 11, birthday, sex, id,
                    ofClub, { .attached = true, .relayTeam = false });
                const int swim = entry.AddSwimmer(kid, 1, 1, time, 1, lane);
                db().exec("UPDATE Results SET Result = ? WHERE ResultKey = ?", { time, swim });
            }
            const auto names = [this] {
                return db()
                    .scalar("SELECT group_concat(Frname || '/' || LegalName || '/' || Lname, "
                            "', ') FROM (SELECT * FROM Swimmer ORDER BY SwimmerKey)")
                    .toString()
                    .toStdString();
            };
            const auto swims = [this] {
                return db()
                    .scalar("SELECT group_concat(line, ', ') FROM (SELECT Swimmer.Lname || '/' "
                            "|| printf('%.2f', Results.Result) || '/' || Seeding.Heat || '/' || "
                            "Seeding.Lane AS line FROM Results JOIN Entry ON Entry.Entrykey = "
                            "Results.Entrykey JOIN Swimmer ON Swimmer.SwimmerKey = "
                            "Entry.SwimmerKey JOIN Seeding ON Seeding.ResultKey = "
                            "Results.ResultKey ORDER BY Swimmer.SwimmerKey)")
                    .toString()
                    .toStdString();
            };
            ASSERT_EQ(names(), held.toStdString());
            QList<QByteArray> records = c.records;
            for (QByteArray &record : records) {
                if (record.startsWith("D0")) {
                    record.replace(96, 1, course);
                    record.replace(123, 1, course);
                }
            }
            for (int reading = 1; reading <= 2; ++reading) {
                SCOPED_TRACE(reading);
                const SdiImportResult result = import(file(records), true);
                ASSERT_TRUE(result.imported) << result.refused.toStdString();
                EXPECT_EQ(names(), c.swimmers.toStdString());
                EXPECT_EQ(swims(), c.swims.toStdString());
            }
        }
    }
}

// Hannah Garcia swam the 50 free in heat 1, lane 4, and the desk renamed her Hennah since; the
// club holds another Hannah Garcia, not entered in it. Another program's listing of the swim
// (her old name, no ID) read twice: the swim stays Hennah's, and Hannah gets no entry.
TEST_F(SdiSwimmerNamesTest, ASeatFindsTheRenamedSwimmerBeforeANamesakeOfHerOldName)
{
    team clubs;
    clubs.setDB(db());
    const int club = clubs.AddTeam("SSC", "Sea Swim Club", "Sea SC", "PC");
    Swimmers swimmers;
    swimmers.setDB(db());
    QString sex = "F";
    const int hennah = swimmers.insertSwimmer("Hennah", {}, "Garcia", {}, 11, QDate(1899, 12, 30),
        sex, {}, club, { .attached = true, .relayTeam = false });
    swimmers.insertSwimmer("Hannah", {}, "Garcia", {}, 11, QDate(1899, 12, 30), sex, {}, club,
        { .attached = true, .relayTeam = false });
    Entry entry;
    entry.setDB(db());
    const int swim = entry.AddSwimmer(hennah, 1, 1, 31.8f, 1, 4);
    db().exec("UPDATE Results SET Result = 31.8 WHERE ResultKey = ?", { swim });
    const QByteArray bytes = file({ seatedD0("", "F", 4, "Y", "Garcia, Hannah") });
    for (int reading = 1; reading <= 2; ++reading) {
        SCOPED_TRACE(reading);
        const SdiImportResult result = import(bytes, true);
        ASSERT_TRUE(result.imported) << result.refused.toStdString();
        EXPECT_EQ(db().scalar("SELECT group_concat(SwimmerKey) FROM Entry").toInt(), hennah);
        EXPECT_EQ(counts(db()), "2 swimmers, 1 entries, 1 swims, 0 legs");
    }
}

// Two Amy Lee of one club without an ID or a birth date, aged 12 (written first) and 10, both
// entered in the 50 free: another program's file of their entries or swims, in either order,
// gives each D0 to the namesake of its age, read twice by either import; nobody is added.
TEST_F(SdiSwimmerNamesTest, NamesakesOfTwoAgesKeepTheirOwnSwims)
{
    const QByteArray ten = aged(d0("Lee, Amy", "", "30.50"), "10");
    const QByteArray twelve = aged(d0("Lee, Amy", "", "35.50"), "12");
    const std::string entered = "12/35.50, 10/30.50";
    for (const bool results : { false, true }) {
        SCOPED_TRACE(results ? "results import" : "entries import");
        for (const auto &records : { QList<QByteArray> { ten, twelve }, { twelve, ten } }) {
            SCOPED_TRACE(records.first() == ten ? "the ten-year-old first" : "the twelve first");
            for (const char *table : { "Teams", "Swimmer", "Entry", "Results", "Seeding" })
                db().exec(QStringLiteral("DELETE FROM %1").arg(table));
            team clubs;
            clubs.setDB(db());
            const int club = clubs.AddTeam("SSC", "Sea Swim Club", "Sea SC", "PC");
            Swimmers swimmers;
            swimmers.setDB(db());
            Entry entry;
            entry.setDB(db());
            for (const auto &[age, seed] : { std::pair { 12, 35.0f }, std::pair { 10, 30.0f } }) {
                QString sex = "F";
                const int amy = swimmers.insertSwimmer("Amy", {}, "Lee", {}, age,
                    QDate(1899, 12, 30), sex, {}, club, { .attached = true, .relayTeam = false });
                entry.AddSwimmer(amy, 1, 1, seed, 0, 0);
            }
            for (int reading = 1; reading <= 2; ++reading) {
                SCOPED_TRACE(reading);
                const SdiImportResult result = import(file(records), results);
                ASSERT_TRUE(result.imported) << result.refused.toStdString();
                // The entries import seeds the entries, the results import times their swims.
                EXPECT_EQ(db().scalar(QStringLiteral(
                                          "SELECT group_concat(line, ', ') FROM (SELECT "
                                          "Swimmer.AgeClass || '/' || printf('%.2f', %1) AS line "
                                          "FROM Entry JOIN Results ON Results.Entrykey = "
                                          "Entry.Entrykey JOIN Swimmer ON Swimmer.SwimmerKey = "
                                          "Entry.SwimmerKey ORDER BY Swimmer.SwimmerKey)")
                                          .arg(results ? "Results.Result" : "Entry.SeedTime"))
                              .toString()
                              .toStdString(),
                    entered);
                EXPECT_EQ(counts(db()), "2 swimmers, 2 entries, 2 swims, 0 legs");
            }
        }
    }
}

namespace {

// A swim of the 50 free (a timed final) as a file lists it: its name, birth date, age and sex
// columns, its time, and heat 1 and the lane given (none where 0).
QByteArray swimD0(const QByteArray &name, const QByteArray &birth, const QByteArray &age,
    const QByteArray &time, int lane, const QByteArray &sex = "F")
{
    return columns({ { 1, "D0" }, { 3, "1" }, { 12, name }, { 52, "A" }, { 56, birth }, { 64, age },
        { 66, sex }, { 67, "F" }, { 68, "50" }, { 72, "1" }, { 73, "1" }, { 77, "1112" },
        { 89, time }, { 97, "Y" }, { 116, time }, { 124, "Y" }, { 129, lane > 0 ? "1" : "" },
        { 131, lane > 0 ? QByteArray::number(lane) : "" } });
}

// A relay leg as a results file lists it: its name, age, ID and birth date, and its leg.
QByteArray legF0(const QByteArray &name, const QByteArray &age, const QByteArray &id,
    const QByteArray &birth, int order)
{
    return columns({ { 1, "F0" }, { 3, "1" }, { 16, "PCSSC" }, { 23, name }, { 66, birth },
        { 74, age }, { 76, "F" }, { 77, QByteArray::number(order) },
        { 79, QByteArray::number(order) }, { 93, id } });
}

} // namespace

// What finds a file's swimmer beside her names, each case read twice: a seat names a swimmer
// only in this meet's own results read as results, and only where something of hers agrees
// besides it and nothing contradicts; a place in a relay's swim alike; an age tells a swimmer
// apart only from a namesake; an ID the desk corrected stays hers; a swimmer the desk renamed is
// found by her birth date, sex and a name; of namesakes, one renamed, the seat decides; and a
// namesake whose dated ID gives another birth date is not the file's swimmer.
TEST_F(SdiSwimmerNamesTest, ASwimmerIsFoundByWhatAgreesBesideHerNames)
{
    struct Held
    {
        const char *first, *last;
        int age;
        QDate birthday; // 1899-12-30: none
        const char *id;
        int lane; // her timed final of the 50 free in heat 1 (0: an entry of no seat; -1: none)
        float time;
        int leg = 0; // she swims this leg of relay A's swim (0: none)
        const char *sex = "F";
        // What the desk replaced since the files were written: her first name, her ID (empty:
        // none); her swim scratched; her middle initial.
        const char *firstBefore = "";
        const char *idBefore = "";
        bool scratched = false;
        const char *initial = "";
        const char *sexBefore = ""; // her sex before the desk corrected it (empty: the same)
        bool disqualified = false; // her swim in her lane disqualified
    };
    const QDate none(1899, 12, 30);
    enum Reading { Entries, Results, ResultsAsEntries };
    const struct
    {
        const char *what;
        QList<Held> held;
        Reading reading;
        QList<QByteArray> records;
        // first (legal, where another) last/ID after each reading, by key (relay teams left out)
        QString swimmers;
        QString swims; // last/first/time/heat/lane of each swim of the 50 free, by key
        QString legs = {}; // first name of each leg, in order
    } cases[] = {
        { "a stranger in a clubmate's lane", { { "Cleo", "Cruz-Diaz", 15, none, "", 1, 33.9f } },
            Results, { swimD0("Smith, Nora", "03142016", "10", "36.10", 1) },
            "Cleo Cruz-Diaz/, Nora Smith/", "Cruz-Diaz/Cleo/33.90/1/1, Smith/Nora/36.10/1/1" },
        { "a stranger in a clubmate's lane, giving no age or birth date",
            { { "Cleo", "Cruz-Diaz", 15, none, "", 1, 33.9f } }, Results,
            { swimD0("Smith, Nora", "", "  ", "36.10", 1) }, "Cleo Cruz-Diaz/, Nora Smith/",
            "Cruz-Diaz/Cleo/33.90/1/1, Smith/Nora/36.10/1/1" },
        { "another meet's results read as entries, a stranger in a swimmer's seat",
            { { "Mary", "O'Brien", 11, none, "", 3, 31.5f } }, ResultsAsEntries,
            { swimD0("Park, Zoe", "", "11", "33.20", 3) }, "Mary O'Brien/, Zoe Park/",
            "O'Brien/Mary/31.50/1/3, Park/Zoe/10000.00/0/0" },
        { "a renamed swimmer's seat in results read as entries",
            { { "Beatrix", "Bakker", 11, QDate(2013, 5, 1), "", 3, 31.5f } }, ResultsAsEntries,
            { swimD0("Baker, Bea", "", "11", "33.20", 3) }, "Beatrix Bakker/, Bea Baker/",
            "Bakker/Beatrix/31.50/1/3, Baker/Bea/10000.00/0/0" },
        { "a renamed swimmer's seat, her first name agreeing",
            { { "Beatrix", "Bakker", 11, QDate(2013, 5, 1), "", 3, 31.5f } }, Results,
            { swimD0("Baker, Bea", "", "11", "33.20", 3) }, "Beatrix Bakker/",
            "Bakker/Beatrix/33.20/1/3" },
        { "a seat, her age alone agreeing",
            { { "Beatrix", "Bakker", 11, none, "", 3, 31.5f } }, Results,
            { swimD0("Olsen, Una", "", "11", "33.20", 3) }, "Beatrix Bakker/, Una Olsen/",
            "Bakker/Beatrix/31.50/1/3, Olsen/Una/33.20/1/3" },
        { "a deck entry of the clubmate's age in her lane",
            { { "Cleo", "Cruz-Diaz", 15, none, "", 1, 33.9f } }, Results,
            { swimD0("Smith, Nora", "", "15", "36.10", 1) }, "Cleo Cruz-Diaz/, Nora Smith/",
            "Cruz-Diaz/Cleo/33.90/1/1, Smith/Nora/36.10/1/1" },
        // A results file seeded otherwise than the meet (re-seeded on the computer that ran the
        // session): a swimmer found by her names takes her swim to the file's lane, and the one
        // who holds that lane here keeps hers, also where her first name and age are the record's
        // (names before a seat).
        { "a results file seeded otherwise, a clubmate of her age in the file's lane",
            { { "Mia", "Cole", 12, none, "", 3, 36.0f }, { "Emma", "Lee", 12, none, "", 5, 35.1f } },
            Results, { swimD0("Cole, Mia", "", "12", "36.40", 5) }, "Mia Cole/, Emma Lee/",
            "Cole/Mia/36.40/1/5, Lee/Emma/35.10/1/5" },
        { "a results file seeded otherwise, a clubmate of her first name and age in the file's "
          "lane",
            { { "Mia", "Cole", 12, none, "", 3, 36.0f }, { "Mia", "Lee", 12, none, "", 5, 35.1f } },
            Results, { swimD0("Cole, Mia", "", "12", "36.40", 5) }, "Mia Cole/, Mia Lee/",
            "Cole/Mia/36.40/1/5, Lee/Mia/35.10/1/5" },
        { "a results file seeded otherwise, namesakes told apart by the initial",
            { { "James", "Lee", 12, none, "", 3, 36.0f, 0, "M", "", "", false, "C" },
                { "James", "Lee", 12, none, "", 5, 35.1f, 0, "M", "", "", false, "H" } },
            Results,
            { swimD0("Lee, James C", "", "12", "35.90", 5, "M"),
                swimD0("Lee, James H", "", "12", "36.20", 3, "M") },
            "James Lee/, James Lee/", "Lee/James/35.90/1/5, Lee/James/36.20/1/3" },
        // Nora, a deck entry in the lane of Cleo, scratched, swam 33.95 as the director
        // corrected it: the meet's own results file written before gives the lane's time to
        // Cleo, whose scratch stays; another meet's results read as entries leave it too. So
        // with a deck entry of Cleo's first name: the seat does not name her before Cleo's
        // whole names do.
        { "a scratch taken by a deck entry, the older results file",
            { { "Cleo", "Cruz", 15, none, "", 0, 0, 0, "F", "", "", true },
                { "Nora", "Smith", 15, none, "", 1, 33.95f } },
            Results, { swimD0("Cruz, Cleo", "", "15", "33.90", 1) }, "Cleo Cruz/, Nora Smith/",
            "Cruz/Cleo/10000.00/0/0/SCR, Smith/Nora/33.95/1/1" },
        { "a scratch taken by a deck entry of her first name, the older results file",
            { { "Cleo", "Cruz", 15, none, "", 0, 0, 0, "F", "", "", true },
                { "Cleo", "Smith", 15, none, "", 1, 33.95f } },
            Results, { swimD0("Cruz, Cleo", "", "15", "33.90", 1) }, "Cleo Cruz/, Cleo Smith/",
            "Cruz/Cleo/10000.00/0/0/SCR, Smith/Cleo/33.95/1/1" },
        { "a scratch taken by a deck entry, another meet's results as entries",
            { { "Cleo", "Cruz", 15, none, "", 0, 0, 0, "F", "", "", true },
                { "Nora", "Smith", 15, none, "", 1, 33.95f } },
            ResultsAsEntries, { swimD0("Cruz, Cleo", "", "15", "34.90", 2) },
            "Cleo Cruz/, Nora Smith/", "Cruz/Cleo/10000.00/0/0/SCR, Smith/Nora/33.95/1/1" },
        { "a seat, her first name agreeing and her age not",
            { { "Beatrix", "Bakker", 11, none, "", 3, 31.5f } }, Results,
            { swimD0("Baker, Bea", "", "14", "33.20", 3) }, "Beatrix Bakker/, Bea Baker/",
            "Bakker/Beatrix/31.50/1/3, Baker/Bea/33.20/1/3" },
        { "her age typed at the desk, another in her club's file",
            { { "Amy", "Lee", 10, none, "", 0, 0 } }, Entries,
            { swimD0("Lee, Amy", "", "11", "30.50", 0) }, "Amy Lee/", "Lee/Amy/10000.00/0/0" },
        { "namesakes of two ages, a file of a third",
            { { "Amy", "Lee", 10, none, "", 0, 0 }, { "Amy", "Lee", 12, none, "", 0, 0 } }, Entries,
            { swimD0("Lee, Amy", "", "11", "30.50", 0) }, "Amy Lee/, Amy Lee/, Amy Lee/",
            "Lee/Amy/10000.00/0/0, Lee/Amy/10000.00/0/0, Lee/Amy/10000.00/0/0" },
        { "an ID the desk corrected",
            { { "Noa", "Kim", 12, QDate(2014, 3, 7), "030714NOAAKIM", 2, 30.0f } }, Results,
            { swimD0("Kim, Noa", "03072014", "12", "30.40", 2), d3("030714NOA*KIM*", "") },
            "Noa Kim/030714NOAAKIM", "Kim/Noa/30.40/1/2" },
        { "an ID the desk corrected, her club's older entry file",
            { { "Noa", "Kim", 12, QDate(2014, 3, 7), "030714NOAAKIM", 0, 0 } }, Entries,
            { swimD0("Kim, Noa", "03072014", "12", "30.40", 0), d3("030714NOA*KIM*", "") },
            "Noa Kim/030714NOAAKIM", "Kim/Noa/10000.00/0/0" },
        { "an ID the desk corrected, her relay leg's name cut to her last name",
            { { "Isla", "Featherstonehaugh-Montgomer", 11, QDate(2014, 3, 3), "030314ISLAFEAU", 0,
                  0, 2 },
                { "Ivy", "Park", 11, none, "", 0, 0, 1 } },
            Results,
            { E0, legF0("Park, Ivy", "11", "", "", 1),
                legF0("Featherstonehaugh-Montgomer,", "11", "030314ISLAFEAT", "03032014", 2) },
            "Isla Featherstonehaugh-Montgomer/030314ISLAFEAU, Ivy Park/", "", "Ivy, Isla" },
        { "another ID where the meet holds no birth date",
            { { "Noa", "Kim", 12, none, "NOAKIMSWIM01", 2, 30.0f } }, Results,
            { swimD0("Kim, Noa", "03072014", "12", "30.40", 2), d3("030714NOA*KIM*", "") },
            "Noa Kim/NOAKIMSWIM01, Noa Kim/030714NOA*KIM*",
            "Kim/Noa/30.00/1/2, Kim/Noa/30.40/1/2" },
        { "a club's older entry file after a rename",
            { { "Adele", "Abbott", 12, QDate(2013, 1, 2), "", 0, 0, 0, "F", "Ada" } }, Entries,
            { swimD0("Abbott, Ada", "01022013", "12", "30.50", 0) }, "Adele Abbott/",
            "Abbott/Adele/10000.00/0/0" },
        { "the results file after a rename, her seat given",
            { { "Adele", "Abbott", 12, QDate(2013, 1, 2), "", 4, 30.0f, 0, "F", "Ada" } }, Results,
            { swimD0("Abbott, Ada", "01022013", "12", "30.50", 4) }, "Adele Abbott/",
            "Abbott/Adele/30.50/1/4" },
        // The writer's D0 and D3 give a first name ending in a lone letter alike ("Jon Z"): it
        // is no legal name of hers where the desk renamed her since.
        { "a club's older entry file after a rename, a first name of a last lone letter",
            { { "Jun Z", "Abbott", 12, QDate(2013, 1, 2), "", 0, 0, 0, "F", "Jon Z" } }, Entries,
            { swimD0("Abbott, Jon Z", "01022013", "12", "30.50", 0), d3("", "Jon Z") },
            "Jun Z Abbott/", "Abbott/Jun Z/10000.00/0/0" },
        // Renamed without an ID or a birth date (Ada to Adele, James H to Jim), the club's older
        // entry file (an entry of a swum event) and another meet's results read as entries name
        // her by her former name.
        { "a rename without an ID or birth date, her club's older entry file",
            { { "Adele", "Abbott", 12, none, "", 4, 30.0f, 0, "F", "Ada" } }, Entries,
            { swimD0("Abbott, Ada", "", "12", "30.50", 0) }, "Adele Abbott/",
            "Abbott/Adele/30.00/1/4" },
        { "a rename without an ID or birth date, another meet's results as entries",
            { { "Jim", "Lee", 12, none, "", 3, 31.5f, 0, "M", "James", "", false, "H" } },
            ResultsAsEntries, { swimD0("Lee, James H", "", "12", "33.20", 2, "M") }, "Jim Lee/",
            "Lee/Jim/31.50/1/3" },
        // Twins of one birth date and sex, no ID: a first name that is not hers (nor one she
        // held) is another swimmer, whatever else agrees.
        { "twins, the one not yet in the meet in her club's late file",
            { { "Mia", "Moss", 12, QDate(2014, 3, 7), "", 0, 0 } }, Entries,
            { swimD0("Moss, Lia", "03072014", "12", "30.50", 0) }, "Mia Moss/, Lia Moss/",
            "Moss/Mia/10000.00/0/0, Moss/Lia/10000.00/0/0" },
        { "twins, the one not yet in the meet named in a relay leg",
            { { "Mia", "Moss", 12, QDate(2014, 3, 7), "", 0, 0 } }, Results,
            { E0, legF0("Moss, Lia", "12", "", "03072014", 1) }, "Mia Moss/, Lia Moss/",
            "Moss/Mia/10000.00/0/0", "Lia" },
        // An ID the desk corrected, kept as a former one: her older files' ID names her.
        { "her ID's birth-date digits corrected at the desk, her club's older entry file",
            { { "Noa", "Kim", 12, QDate(2014, 3, 7), "030714NOA*KIM*", 4, 30.0f, 0, "F", "",
                "030814NOA*KIM*" } },
            Entries, { swimD0("Kim, Noa", "03072014", "12", "30.40", 0), d3("030814NOA*KIM*", "") },
            "Noa Kim/030714NOA*KIM*", "Kim/Noa/30.00/1/4" },
        { "her ID corrected at the desk, no birth date, her club's older entry file",
            { { "Noa", "Kim", 12, none, "030714NOA*KIM*", 4, 30.0f, 0, "F", "",
                "030714NOA*KIN*" } },
            Entries, { swimD0("Kim, Noa", "03072014", "12", "30.40", 0), d3("030714NOA*KIN*", "") },
            "Noa Kim/030714NOA*KIM*", "Kim/Noa/30.00/1/4" },
        { "her ID corrected at the desk, no birth date, the older results file's relay leg",
            { { "Noa", "Kim", 12, none, "030714NOA*KIM*", 0, 0, 1, "F", "", "030714NOA*KIN*" } },
            Results, { E0, legF0("Kim, Noa", "12", "030714NOA*KIN*", "", 1) },
            "Noa Kim/030714NOA*KIM*", "", "Noa" },
        // A boy of 15 whose record carries a girl's ID (her sex, names and age all another):
        // the ID is no agreement, and he keeps his entry.
        { "a record carrying another's ID, her sex, names and age all another",
            { { "Amy", "Lee", 12, none, "030714AMY*LEE*", 0, 0 } }, Entries,
            { swimD0("Lee, Tom", "", "15", "29.00", 0, "M"), d3("030714AMY*LEE*", "") },
            "Amy Lee/030714AMY*LEE*, Tom Lee/030714AMY*LEE*",
            "Lee/Amy/10000.00/0/0, Lee/Tom/10000.00/0/0" },
        { "a rename, a twin of her birth date and name",
            { { "Adele", "Abbott", 12, QDate(2013, 1, 2), "", 0, 0 },
                { "Eve", "Abbott", 12, QDate(2013, 1, 2), "", 0, 0 } },
            Entries, { swimD0("Abbott, Ada", "01022013", "12", "30.50", 0) },
            "Adele Abbott/, Eve Abbott/, Ada Abbott/",
            "Abbott/Adele/10000.00/0/0, Abbott/Eve/10000.00/0/0, Abbott/Ada/10000.00/0/0" },
        { "a rename, another record naming her",
            { { "Adele", "Abbott", 12, QDate(2013, 1, 2), "", 0, 0 } }, Entries,
            { swimD0("Abbott, Ada", "01022013", "12", "30.50", 0),
                swimD0("Abbott, Adele", "01022013", "12", "31.50", 0) },
            "Adele Abbott/, Ada Abbott/", "Abbott/Adele/10000.00/0/0, Abbott/Ada/10000.00/0/0" },
        { "a rename, another sex", { { "Adele", "Abbott", 12, QDate(2013, 1, 2), "", 0, 0 } },
            Entries, { swimD0("Abbott, Ada", "01022013", "12", "30.50", 0, "M") },
            "Adele Abbott/, Ada Abbott/", "Abbott/Adele/10000.00/0/0, Abbott/Ada/10000.00/0/0" },
        { "namesakes in one event, one renamed at the desk",
            { { "Noa", "Kim", 12, none, "", 3, 119.1f },
                { "Nora", "Kim", 12, none, "", 4, 121.4f, 0, "F", "Noa" } },
            Results,
            { swimD0("Kim, Noa", "", "12", "1:19.10", 3),
                swimD0("Kim, Noa", "", "12", "1:21.40", 4) },
            "Noa Kim/, Nora Kim/", "Kim/Noa/119.10/1/3, Kim/Nora/121.40/1/4" },
        // Namesakes the file cannot tell apart, one swum in a heat and lane and one scratched
        // without a seat: the swim of no seat listed next is the scratched one's.
        { "namesakes in one event, a swim of no seat after the other's",
            { { "Noa", "Kim", 12, none, "", 3, 119.1f }, { "Noa", "Kim", 12, none, "", 0, 0 } },
            Results,
            { swimD0("Kim, Noa", "", "12", "1:19.10", 3), swimD0("Kim, Noa", "", "12", "SCR", 0) },
            "Noa Kim/, Noa Kim/", "Kim/Noa/119.10/1/3, Kim/Noa/10000.00/0/0/SCR" },
        { "a renamed swimmer's swim of no seat, a namesake of her old name not entered",
            { { "Mia", "Lee", 12, none, "LEEAMY000001", 0, 0, 0, "F", "Amy" },
                { "Amy", "Lee", 12, none, "LEEAMY000002", -1, 0 } },
            Results, { swimD0("Lee, Amy", "", "12", "31.00", 0) },
            "Mia Lee/LEEAMY000001, Amy Lee/LEEAMY000002", "Lee/Mia/31.00/0/0" },
        { "a swim of no seat, namesakes both entered",
            { { "Mia", "Lee", 12, none, "LEEAMY000001", 0, 0 },
                { "Amy", "Lee", 12, none, "LEEAMY000002", 0, 0 } },
            Results, { swimD0("Lee, Amy", "", "12", "31.00", 0) },
            "Mia Lee/LEEAMY000001, Amy Lee/LEEAMY000002",
            "Lee/Mia/10000.00/0/0, Lee/Amy/31.00/0/0" },
        { "a namesake whose dated ID gives another birth date",
            { { "Amy", "Lee", 8, none, "010518AMY*LEE*", -1, 0 } }, Entries,
            { swimD0("Lee, Amy", "07102013", "12", "31.00", 0) },
            "Amy Lee/010518AMY*LEE*, Amy Lee/", "Lee/Amy/10000.00/0/0" },
        { "a relay substitute in the leg the desk gave to a clubmate",
            { { "Ava", "Ng", 11, QDate(2014, 3, 3), "030314AVA*NG", 0, 0, 2 },
                { "Ivy", "Park", 11, none, "", 0, 0, 1 } },
            Results,
            { E0, legF0("Park, Ivy", "11", "", "", 1), legF0("Park, Zoe", "9", "", "", 2) },
            "Ava Ng/030314AVA*NG, Ivy Park/, Zoe Park/", "", "Ivy, Ava" },
        { "a relay substitute of the clubmate's last name and another age",
            { { "Ava", "Ng", 11, QDate(2014, 3, 3), "030314AVA*NG", 0, 0, 2 },
                { "Ivy", "Park", 11, none, "", 0, 0, 1 } },
            Results, { E0, legF0("Park, Ivy", "11", "", "", 1), legF0("Ng, Zoe", "9", "", "", 2) },
            "Ava Ng/030314AVA*NG, Ivy Park/, Zoe Ng/", "", "Ivy, Ava" },
        { "a relay substitute of the clubmate's age",
            { { "Ava", "Ng", 11, QDate(2014, 3, 3), "030314AVA*NG", 0, 0, 2 },
                { "Ivy", "Park", 11, none, "", 0, 0, 1 } },
            Results,
            { E0, legF0("Park, Ivy", "11", "", "", 1), legF0("Park, Zoe", "11", "", "", 2) },
            "Ava Ng/030314AVA*NG, Ivy Park/, Zoe Park/", "", "Ivy, Ava" },
        { "a relay substitute giving no age",
            { { "Ava", "Ng", 11, QDate(2014, 3, 3), "030314AVA*NG", 0, 0, 2 },
                { "Ivy", "Park", 11, none, "", 0, 0, 1 } },
            Results, { E0, legF0("Park, Ivy", "11", "", "", 1), legF0("Park, Zoe", "", "", "", 2) },
            "Ava Ng/030314AVA*NG, Ivy Park/, Zoe Park/", "", "Ivy, Ava" },
        { "a leg the desk renamed, her first name and age agreeing",
            { { "Ava", "Ng", 11, none, "", 0, 0, 2 }, { "Ivy", "Park", 11, none, "", 0, 0, 1 } },
            Results,
            { E0, legF0("Park, Ivy", "11", "", "", 1), legF0("Nguyen, Ava", "11", "", "", 2) },
            "Ava Ng/, Ivy Park/", "", "Ivy, Ava" },
        // An age a year from hers agrees, in a file as at the desk; further off it sets apart
        // only a namesake.
        { "a year on in his club's late file, a namesake four years off",
            { { "Eli", "Evans", 15, none, "", 0, 0, 0, "M" },
                { "Eli", "Evans", 11, none, "", -1, 0, 0, "M" } },
            Entries, { swimD0("Evans, Eli", "", "16", "30.50", 0, "M") }, "Eli Evans/, Eli Evans/",
            "Evans/Eli/10000.00/0/0" },
        { "the one swimmer of his names, his club's file four years on",
            { { "Sam", "Ortiz", 12, none, "", 0, 0, 0, "M" } }, Entries,
            { swimD0("Ortiz, Sam", "", "16", "30.50", 0, "M") }, "Sam Ortiz/",
            "Ortiz/Sam/10000.00/0/0" },
        // Corrections made on another computer of the meet, which no former value here tells:
        // the results file written there after its desk renamed a swimmer, or corrected her
        // birth date or her ID's birth-date digits.
        { "renamed on another computer, every swim of hers the meet's for her",
            { { "Ada", "Abbott", 12, none, "", 2, 30.0f }, { "Eve", "Abbott", 12, none, "", 4, 31.0f } },
            Results, { swimD0("Abbott, Adele", "", "12", "30.00", 2) }, "Ada Abbott/, Eve Abbott/",
            "Abbott/Ada/30.00/1/2, Abbott/Eve/31.00/1/4" },
        { "renamed on another computer, another meet's results as entries of hers",
            { { "Ada", "Abbott", 12, none, "", 2, 30.0f } }, ResultsAsEntries,
            { swimD0("Abbott, Adele", "", "12", "30.00", 2) }, "Ada Abbott/",
            "Abbott/Ada/30.00/1/2" },
        { "renamed on another computer, her relay leg",
            { { "Ava", "Ng", 11, none, "", 0, 0, 2 }, { "Ivy", "Park", 11, none, "", 0, 0, 1 } },
            Results, { E0, legF0("Park, Ivy", "11", "", "", 1), legF0("Ng, Eva", "11", "", "", 2) },
            "Ava Ng/, Ivy Park/", "", "Ivy, Ava" },
        // A leg's place alone names no twin (her last name and birth date, another first name)
        // and no clubmate whose last name only begins hers: a relay swims substitutes.
        { "a relay substitute, her twin",
            { { "Ava", "Ng", 11, QDate(2014, 3, 3), "030314AVA*NG", 0, 0, 2 },
                { "Ivy", "Park", 11, none, "", 0, 0, 1 } },
            Results,
            { E0, legF0("Park, Ivy", "11", "", "", 1), legF0("Ng, Zoe", "11", "", "03032014", 2) },
            "Ava Ng/030314AVA*NG, Ivy Park/, Zoe Ng/", "", "Ivy, Ava" },
        { "a relay substitute whose last name the clubmate's only begins",
            { { "Ava", "Ng", 11, none, "", 0, 0, 2 }, { "Ivy", "Park", 11, none, "", 0, 0, 1 } },
            Results,
            { E0, legF0("Park, Ivy", "11", "", "", 1), legF0("Nguyen, Zoe", "11", "", "", 2) },
            "Ava Ng/, Ivy Park/, Zoe Nguyen/", "", "Ivy, Ava" },
        // Twins of one name and age, each with an ID: each one's swims are those from the D3
        // that begins her, so a letter of an ID corrected on another computer is found by her
        // swims, her twin's aside.
        { "twins, a letter of one's ID corrected on another computer",
            { { "Anna", "Nguyen", 10, none, "071515ANN*NGUY", 2, 30.0f },
                { "Anna", "Nguyen", 10, none, "071515ZYXKVZK*", 3, 31.0f } },
            Results,
            { swimD0("Nguyen, Anna", "", "10", "30.00", 2), d3("071515BNN*NGUY", "Anna"),
                swimD0("Nguyen, Anna", "", "10", "31.00", 3), d3("071515ZYXKVZK*", "Anna") },
            "Anna Nguyen/071515ANN*NGUY, Anna Nguyen/071515ZYXKVZK*",
            "Nguyen/Anna/30.00/1/2, Nguyen/Anna/31.00/1/3" },
        // The record of the corrected ID is weighed with the swim it gives, wherever it is
        // weighed: it does not name the twin without an ID, whom the other computer renamed.
        { "twins, a letter of one's ID corrected, the other renamed, on another computer",
            { { "Owen", "Nguyen", 15, none, "052811OWEVNGUY", 2, 30.0f, 0, "M", "", "", false,
                  "V" },
                { "Owen", "Nguyen", 15, none, "", 4, 31.0f, 0, "M", "", "", false, "V" } },
            Results,
            { swimD0("Nguyen, Owen V", "", "15", "30.00", 2, "M"), d3("052811OWEVNGUZ", "Owen"),
                swimD0("Nguyen, Uwen V", "", "15", "31.00", 4, "M"), d3("", "Uwen") },
            "Owen Nguyen/052811OWEVNGUY, Owen Nguyen/",
            "Nguyen/Owen/30.00/1/2, Nguyen/Owen/31.00/1/4" },
        // A disqualification, or a swim of no time, in her seat is hers where the meet holds it
        // so for her.
        { "her birth date corrected on another computer, disqualified in her lane",
            { { "Jose", "Munoz", 7, QDate(2019, 6, 9), "", 4, 47.6f, 0, "M", "", "", false, "", "",
                true } },
            Results, { swimD0("Munoz, Jose", "06082019", "7", "DQ", 4, "M") }, "Jose Munoz/",
            "Munoz/Jose/47.60/1/4" },
        { "a letter of her ID corrected on another computer, no time in her lane",
            { { "Chloe", "Nguyen", 14, none, "062511NVEPLKZC", 2, 10000.0f } }, Results,
            { swimD0("Nguyen, Chloe", "", "14", "NT", 2), d3("062511NVEQLKZC", "Chloe") },
            "Chloe Nguyen/062511NVEPLKZC", "Nguyen/Chloe/10000.00/1/2" },
        // Of twins, the one of an ID a letter of which was corrected on another computer holds
        // the file's entry, the one without an ID does not: nothing tells the record, which is
        // added, and neither twin is given the other's entries.
        { "twins, a letter of the ID corrected on another computer, her twin without one",
            { { "Ruby", "MacLeod", 16, none, "010710RUBPMACL", 0, 0 },
                { "Ruby", "MacLeod", 16, none, "", -1, 0 } },
            Entries,
            { swimD0("MacLeod, Ruby", "", "16", "30.50", 0), d3("010710RUBQMACL", "Ruby") },
            "Ruby MacLeod/010710RUBPMACL, Ruby MacLeod/, Ruby MacLeod/010710RUBQMACL",
            "MacLeod/Ruby/10000.00/0/0, MacLeod/Ruby/10000.00/0/0" },
        { "her birth date corrected on another computer, no ID",
            { { "Ivy", "Park", 12, QDate(2014, 3, 7), "", 3, 31.0f } }, Results,
            { swimD0("Park, Ivy", "03062014", "12", "31.00", 3) }, "Ivy Park/",
            "Park/Ivy/31.00/1/3" },
        { "her birth date corrected on another computer, her ID and names agreeing",
            { { "Ivy", "Park", 12, QDate(2014, 3, 7), "030714IVY*PARK", 0, 0 } }, Entries,
            { swimD0("Park, Ivy", "03062014", "12", "31.00", 0), d3("030714IVY*PARK", "") },
            "Ivy Park/030714IVY*PARK", "Park/Ivy/10000.00/0/0" },
        { "her ID's birth-date digits corrected on another computer",
            { { "Noa", "Kim", 12, none, "030714NOA*KIM*", 0, 0 } }, Entries,
            { swimD0("Kim, Noa", "03082014", "12", "30.40", 0), d3("030814NOA*KIM*", "") },
            "Noa Kim/030714NOA*KIM*", "Kim/Noa/10000.00/0/0" },
        // Where the swims do not tell, she is added, with no swim of another swimmer's.
        { "renamed on another computer, a swim the meet holds for another",
            { { "Ada", "Abbott", 12, none, "", 2, 30.0f } }, Results,
            { swimD0("Abbott, Adele", "", "12", "30.10", 2) }, "Ada Abbott/, Adele Abbott/",
            "Abbott/Ada/30.00/1/2, Abbott/Adele/30.10/1/2" },
        { "a clubmate's swim under another last name",
            { { "Ada", "Abbott", 12, none, "", 2, 30.0f } }, Results,
            { swimD0("Lee, Adele", "", "12", "30.00", 2) }, "Ada Abbott/, Adele Lee/",
            "Abbott/Ada/30.00/1/2" },
        { "a seat, her last name and age agreeing, another first name",
            { { "Beatrix", "Bakker", 11, none, "", 3, 31.5f } }, Results,
            { swimD0("Bakker, Una", "", "11", "33.20", 3) }, "Beatrix Bakker/, Una Bakker/",
            "Bakker/Beatrix/31.50/1/3, Bakker/Una/33.20/1/3" },
        // What the desk corrected weighs as evidence and no more.
        { "her sex corrected at the desk, her club's older entry file",
            { { "Alex", "Lee", 12, none, "", 0, 0, 0, "F", "", "", false, "", "M" } }, Entries,
            { swimD0("Lee, Alex", "", "12", "30.40", 0, "M") }, "Alex Lee/",
            "Lee/Alex/10000.00/0/0" },
        { "a twin's ID typed in her sister's row and corrected, the twin's late file",
            { { "Mia", "Moss", 12, QDate(2013, 1, 2), "010213MIA*MOSS", 0, 0, 0, "F", "",
                "010213LIA*MOSS" } },
            Entries, { swimD0("Moss, Lia", "01022013", "12", "30.50", 0), d3("010213LIA*MOSS", "") },
            "Mia Moss/010213MIA*MOSS, Lia Moss/010213LIA*MOSS",
            "Moss/Mia/10000.00/0/0, Moss/Lia/10000.00/0/0" },
        { "renamed, then a new swimmer of her old name, the older results file's seat",
            { { "Eva", "Ng", 11, none, "", 3, 31.0f, 0, "F", "Ava" },
                { "Ava", "Ng", 11, none, "", 5, 32.0f } },
            Results, { swimD0("Ng, Ava", "", "11", "31.00", 3) }, "Eva Ng/, Ava Ng/",
            "Ng/Eva/31.00/1/3, Ng/Ava/32.00/1/5" },
        { "renamed, then a new swimmer of her old name, both entered, a swim of no seat",
            { { "Eva", "Ng", 11, none, "", 0, 0, 0, "F", "Ava" }, { "Ava", "Ng", 11, none, "", 0, 0 } },
            Results, { swimD0("Ng, Ava", "", "11", "30.50", 0) }, "Eva Ng/, Ava Ng/",
            "Ng/Eva/10000.00/0/0, Ng/Ava/30.50/0/0" },
        { "renamed at the desk, a swimmer of the other sex of her old names",
            { { "Adele", "Abbott", 12, none, "", 0, 0, 0, "F", "Ada" } }, Entries,
            { swimD0("Abbott, Ada", "", "12", "30.50", 0, "M") }, "Adele Abbott/, Ada Abbott/",
            "Abbott/Adele/10000.00/0/0, Abbott/Ada/10000.00/0/0" },
        { "an ID on a record of another sex and names, of her age",
            { { "Amy", "Lee", 12, none, "030714AMY*LEE*", 0, 0 } }, Entries,
            { swimD0("Lee, Tom", "", "12", "29.00", 0, "M"), d3("030714AMY*LEE*", "") },
            "Amy Lee/030714AMY*LEE*, Tom Lee/030714AMY*LEE*",
            "Lee/Amy/10000.00/0/0, Lee/Tom/10000.00/0/0" },
        // A scratch weighs as the lane does: kept where another swimmer holds the lane, the
        // file's swim where nobody here holds it.
        { "a desk scratch, the file's swim in her own lane nobody holds",
            { { "Cleo", "Cruz", 15, none, "", 1, 0, 0, "F", "", "", true } }, Results,
            { swimD0("Cruz, Cleo", "", "15", "33.90", 1) }, "Cleo Cruz/", "Cruz/Cleo/33.90/1/1" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *table :
            { "Teams", "Swimmer", "Entry", "Results", "Seeding", "RelayNames" })
            db().exec(QStringLiteral("DELETE FROM %1").arg(table));
        team clubs;
        clubs.setDB(db());
        const int club = clubs.AddTeam("SSC", "Sea Swim Club", "Sea SC", "PC");
        Swimmers swimmers;
        swimmers.setDB(db());
        Entry entry;
        entry.setDB(db());
        RelayNames legs;
        legs.setDB(db());
        int relaySwim = 0;
        for (const Held &h : c.held) {
            QString sex = *h.sexBefore ? h.sexBefore : h.sex;
            const QString first = *h.firstBefore ? h.firstBefore : h.first;
            const QString id = *h.idBefore ? h.idBefore : h.id;
            const int kid = swimmers.insertSwimmer(first, h.initial, h.last, {}, h.age, h.birthday,
                sex, id, club, { .attached = true, .relayTeam = false });
            // The desk's change, kept by the meet as a write to her row.
            db().exec("UPDATE Swimmer SET Frname = ?, ID = ?, Sex = ? WHERE SwimmerKey = ?",
                { QString(h.first), QString(h.id), QString(h.sex), kid });
            if (h.leg > 0) {
                if (relaySwim == 0) {
                    QString teamSex = "F";
                    const int team = swimmers.insertSwimmer("Sea SC", {}, "A", {}, 0, none, teamSex,
                        {}, club, { .attached = true, .relayTeam = true });
                    relaySwim = entry.AddSwimmer(team, 2, 1, 120.0f, 1, 4);
                    db().exec(
                        "UPDATE Results SET Result = 120.0 WHERE ResultKey = ?", { relaySwim });
                }
                legs.addRelayKid(relaySwim, kid, h.leg);
                continue;
            }
            if (h.lane < 0)
                continue;
            const int swim = entry.AddSwimmer(
                kid, 1, 1, h.lane > 0 ? h.time : 10000.0f, h.lane > 0 ? 1 : 0, h.lane);
            if (h.lane > 0)
                db().exec("UPDATE Results SET Result = ? WHERE ResultKey = ?", { h.time, swim });
            if (h.scratched)
                db().exec("UPDATE Results SET Scratch = -1 WHERE ResultKey = ?", { swim });
            if (h.disqualified)
                db().exec("UPDATE Results SET DQ = -1 WHERE ResultKey = ?", { swim });
        }
        const QByteArray bytes = file(c.records);
        // The desk's changes are kept as former values; a file's reading makes none.
        const int formers = count("SELECT COUNT(*) FROM SwimmerFormer");
        for (int reading = 1; reading <= 2; ++reading) {
            SCOPED_TRACE(reading);
            const SdiImportResult result
                = import(bytes, c.reading != Entries, c.reading == ResultsAsEntries);
            ASSERT_TRUE(result.imported) << result.refused.toStdString();
            EXPECT_EQ(count("SELECT COUNT(*) FROM SwimmerFormer"), formers);
            // A legal name, where she holds one other than her first name, in brackets after it.
            EXPECT_EQ(db().scalar("SELECT group_concat(Frname || IFNULL(' (' || "
                                  "NULLIF(NULLIF(LegalName, ''), Frname) || ')', '') || ' ' || "
                                  "Lname || '/' || ID, ', ') FROM (SELECT * FROM Swimmer WHERE "
                                  "RelayTeam = 0 ORDER BY SwimmerKey)")
                          .toString()
                          .toStdString(),
                c.swimmers.toStdString());
            EXPECT_EQ(db().scalar("SELECT group_concat(line, ', ') FROM (SELECT Swimmer.Lname || "
                                  "'/' || Swimmer.Frname || '/' || printf('%.2f', "
                                  "Results.Result) || '/' || IFNULL(Seeding.Heat, 0) || '/' || "
                                  "IFNULL(Seeding.Lane, 0) || CASE WHEN Results.Scratch <> 0 THEN "
                                  "'/SCR' ELSE '' END AS line FROM Results JOIN Entry ON "
                                  "Entry.Entrykey = Results.Entrykey JOIN Swimmer ON "
                                  "Swimmer.SwimmerKey = Entry.SwimmerKey LEFT JOIN Seeding ON "
                                  "Seeding.ResultKey = Results.ResultKey WHERE Entry.EventKey = "
                                  "1 ORDER BY Swimmer.SwimmerKey, Results.ResultKey)")
                          .toString()
                          .toStdString(),
                c.swims.toStdString());
            EXPECT_EQ(db().scalar("SELECT group_concat(Frname, ', ') FROM (SELECT "
                                  "Swimmer.Frname FROM RelayNames JOIN Swimmer ON "
                                  "Swimmer.SwimmerKey = RelayNames.swimmerKey ORDER BY "
                                  "RelayNames.\"Order\")")
                          .toString()
                          .toStdString(),
                c.legs.toStdString());
        }
    }
}

// Twins Ruby Van Dyke of one age swim the 50 free, the one with an ID and no birth date in
// lane 2, the other born 2008-12-23 in lane 3, who also swam leg 2 of relay A. Another computer
// of the meet corrected her birth date to 2008-12-22: its results file, read twice, gives her D0
// and her leg that date. Her D0 is hers by her swim; the leg, of her D0's very columns, stays
// hers though the names fit the twin of no birth date better.
TEST_F(SdiSwimmerNamesTest, ALegOfABirthDateCorrectedElsewhereStaysWithHerNotHerTwin)
{
    team clubs;
    clubs.setDB(db());
    const int club = clubs.AddTeam("SSC", "Sea Swim Club", "Sea SC", "PC");
    Swimmers swimmers;
    swimmers.setDB(db());
    QString sex = "F";
    const int withId = swimmers.insertSwimmer("Ruby", {}, "Van Dyke", {}, 17, QDate(1899, 12, 30),
        sex, "081208NIPZCIJ*", club, { .attached = true, .relayTeam = false });
    const int born = swimmers.insertSwimmer("Ruby", {}, "Van Dyke", {}, 17, QDate(2008, 12, 23),
        sex, {}, club, { .attached = true, .relayTeam = false });
    const int team = swimmers.insertSwimmer("Sea SC", {}, "A", {}, 0, QDate(1899, 12, 30), sex, {},
        club, { .attached = true, .relayTeam = true });
    Entry entries;
    entries.setDB(db());
    for (const auto &[kid, lane, time] :
        { std::tuple { withId, 2, 30.5 }, std::tuple { born, 3, 31.1 } }) {
        const int swim = entries.AddSwimmer(kid, 1, 1, float(time), 1, lane);
        db().exec("UPDATE Results SET Result = ? WHERE ResultKey = ?", { time, swim });
    }
    const int relay = entries.AddSwimmer(team, 2, 1, 120.0f, 1, 4);
    db().exec("UPDATE Results SET Result = 120.0 WHERE ResultKey = ?", { relay });
    RelayNames legs;
    legs.setDB(db());
    legs.addRelayKid(relay, born, 2);
    const QByteArray bytes = file({ swimD0("Van Dyke, Ruby", "", "17", "30.50", 2),
        d3("081208NIPZCIJ*", "Ruby"), swimD0("Van Dyke, Ruby", "12222008", "17", "31.10", 3), E0,
        legF0("Van Dyke, Ruby", "17", "", "12222008", 2) });
    for (int reading = 1; reading <= 2; ++reading) {
        SCOPED_TRACE(reading);
        const SdiImportResult result = import(bytes, true);
        ASSERT_TRUE(result.imported) << result.refused.toStdString();
        EXPECT_EQ(db().scalar("SELECT group_concat(swimmerKey) FROM RelayNames").toInt(), born);
        EXPECT_EQ(db().scalar("SELECT group_concat(Entry.SwimmerKey) FROM (SELECT * FROM Entry "
                              "WHERE EventKey = 1 ORDER BY Entrykey) AS Entry")
                      .toString(),
            QStringLiteral("%1,%2").arg(withId).arg(born));
        EXPECT_EQ(counts(db()), "3 swimmers, 3 entries, 3 swims, 1 legs");
    }
}

// An age the desk typed (no birth date) may be another than her club's file gives: a birthday
// between, the desk's own mend. Where nothing else of the club or the file bears her names, the
// file's Amy Lee aged 11, in her D0 and in a relay's leg, is the desk's Amy Lee aged 10, read
// twice by either import. An age her birth date gives holds; and where the file itself gives
// her names at two ages, the ages tell its two apart, and neither is the meet's of a third.
// Another club's swimmers of her names at two ages say nothing of hers: she is the file's Amy
// Lee aged 11 still, and the other club's two are added.
TEST_F(SdiSwimmerNamesTest, AnAgeTheDeskTypedSetsApartOnlyNamesakes)
{
    const auto leg = [](const QByteArray &age) {
        return f0("Lee, Amy", "").replace(73, 2, age);
    };
    struct Case
    {
        const char *name;
        QDate birthday; // of the meet's Amy Lee, aged 10
        QList<QByteArray> records;
        const char *counts; // after each reading
    };
    const Case cases[] = {
        { "the file's age another, in her D0 and her leg", QDate(1899, 12, 30),
            { aged(d0("Lee, Amy", "", "30.50"), "11"), E0, leg("11") },
            "2 swimmers, 2 entries, 2 swims, 1 legs" },
        { "an age her birth date gives", QDate(2020, 1, 1),
            { aged(d0("Lee, Amy", "", "30.50"), "11") }, "2 swimmers, 2 entries, 2 swims, 0 legs" },
        { "the file's Amy Lee at two ages, neither a year from hers", QDate(1899, 12, 30),
            { aged(d0("Lee, Amy", "", "30.50"), "12"),
                aged(d0("Lee, Amy", "", "1:10.00", "100"), "16") },
            "3 swimmers, 3 entries, 3 swims, 0 legs" },
        { "the file's Amy Lee at two ages, one a year from hers", QDate(1899, 12, 30),
            { aged(d0("Lee, Amy", "", "30.50"), "11"),
                aged(d0("Lee, Amy", "", "1:10.00", "100"), "16") },
            "2 swimmers, 2 entries, 2 swims, 0 legs" },
        { "another club's Amy Lee at two other ages", QDate(1899, 12, 30),
            { aged(d0("Lee, Amy", "", "30.50"), "11"), RiverC1,
                aged(d0("Lee, Amy", "", "1:10.00", "100"), "14"),
                aged(d0("Lee, Amy", "", "1:12.00", "100"), "16") },
            "3 swimmers, 3 entries, 3 swims, 0 legs" },
    };
    for (const Case &c : cases) {
        for (const bool results : { false, true }) {
            SCOPED_TRACE(std::string(c.name) + (results ? ", results import" : ", entries import"));
            for (const char *table : { "Teams", "Swimmer", "Entry", "Results", "Seeding", "RelayNames" })
                db().exec(QStringLiteral("DELETE FROM %1").arg(table));
            team clubs;
            clubs.setDB(db());
            const int club = clubs.AddTeam("SSC", "Sea Swim Club", "Sea SC", "PC");
            Swimmers swimmers;
            swimmers.setDB(db());
            QString sex = "F";
            const int amy = swimmers.insertSwimmer("Amy", {}, "Lee", {}, 10, c.birthday, sex, {},
                club, { .attached = true, .relayTeam = false });
            Entry entry;
            entry.setDB(db());
            entry.AddSwimmer(amy, 1, 1, 30.0f, 0, 0);
            for (int reading = 1; reading <= 2; ++reading) {
                SCOPED_TRACE(reading);
                const SdiImportResult result = import(file(c.records), results);
                ASSERT_TRUE(result.imported) << result.refused.toStdString();
                // The relay team is a swimmer row of its own.
                EXPECT_EQ(counts(db()), c.counts);
            }
        }
    }
}

// A swimmer the desk renamed is found by the ID the file gives her in another record, each case
// read twice. Two Mary Lee of one club, each with an ID, the one entered in the 50 free and the
// 100 back renamed Mery at the desk: their club's older entry file, listed event by event with a
// D3 after each one's first D0 only, gives Mery's 100 back (no D3) by the name, age and sex
// columns both first D0s gave; of the two the IDs name, the one the meet holds the entry for is
// hers. Eva Ng, renamed from Ava, entered in the 50 free and swimming leg 2 of relay A: another
// program's results without D3 records list her 50 free of no seat by her old name and give her
// ID only in her leg's F0 of the same columns. Nobody is added and every entry stays; where the
// F0 of her ID gives another age, the D0 is not tied to it.
TEST_F(SdiSwimmerNamesTest, ARenamedSwimmerIsFoundByTheIdTheFileGivesHerElsewhere)
{
    addTestEvent(db(), "4", "F", 11, 12, 100, 2, true);
    auto entryD0 = [](const QByteArray &seed, const QByteArray &event, const QByteArray &distance,
                       const QByteArray &stroke, const QByteArray &name = "Lee, Mary") {
        return columns({ { 1, "D0" }, { 3, "1" }, { 12, name }, { 52, "A" }, { 64, "11" },
            { 66, "F" }, { 67, "F" }, { 68, distance }, { 72, stroke }, { 73, event },
            { 77, "1112" }, { 89, seed }, { 97, "Y" } });
    };
    struct Held
    {
        const char *first, *last, *id;
        QList<std::pair<int, float>> entries; // event, seed (no seat)
        int leg = 0; // of relay A's swim (0: none)
    };
    const struct
    {
        const char *what;
        QList<Held> held;
        bool results;
        QList<QByteArray> records;
        QString swimmers; // first last/ID, by key (relay teams left out)
        QString entries; // first/event/seed, by swimmer and event
    } cases[] = {
        { "a D3 after each one's first D0, another swimmer's D0 between",
            { { "Mery", "Lee", "LEEMARY00001", { { 1, 35.0f }, { 4, 120.0f } } },
                { "Mary", "Lee", "LEEMARY00002", { { 3, 115.0f } } },
                { "Ava", "Ng", "", { { 3, 110.0f } } } },
            false,
            { entryD0("35.00", "1", "50", "1"), d3("LEEMARY00001", "Mary"),
                entryD0("1:15.00", "3", "100", "1"), d3("LEEMARY00002", "Mary"),
                entryD0("1:10.00", "3", "100", "1", "Ng, Ava"),
                entryD0("1:20.00", "4", "100", "2") },
            "Mery Lee/LEEMARY00001, Mary Lee/LEEMARY00002, Ava Ng/",
            "Mery/1/35.00, Mery/4/120.00, Mary/3/115.00, Ava/3/110.00" },
        { "a D3 after each one's first D0, one right after the other",
            { { "Mery", "Lee", "LEEMARY00001", { { 1, 35.0f }, { 4, 120.0f } } },
                { "Mary", "Lee", "LEEMARY00002", { { 3, 115.0f } } } },
            false,
            { entryD0("35.00", "1", "50", "1"), d3("LEEMARY00001", "Mary"),
                entryD0("1:15.00", "3", "100", "1"), d3("LEEMARY00002", "Mary"),
                entryD0("1:20.00", "4", "100", "2") },
            "Mery Lee/LEEMARY00001, Mary Lee/LEEMARY00002",
            "Mery/1/35.00, Mery/4/120.00, Mary/3/115.00" },
        { "no D3, her ID in her relay leg",
            { { "Eva", "Ng", "NGAVA0000001", { { 1, 36.0f } }, 2 }, { "Ivy", "Park", "", {}, 1 } },
            true,
            { swimD0("Ng, Ava", "", "11", "36.00", 0), E0, legF0("Park, Ivy", "11", "", "", 1),
                legF0("Ng, Ava", "11", "NGAVA0000001", "", 2) },
            "Eva Ng/NGAVA0000001, Ivy Park/", "Eva/1/36.00" },
        { "no D3, her ID in a relay leg of another age",
            { { "Eva", "Ng", "NGAVA0000001", { { 1, 36.0f } }, 2 }, { "Ivy", "Park", "", {}, 1 } },
            true,
            { swimD0("Ng, Ava", "", "11", "36.00", 0), E0, legF0("Park, Ivy", "11", "", "", 1),
                legF0("Ng, Ava", "12", "NGAVA0000001", "", 2) },
            "Eva Ng/NGAVA0000001, Ivy Park/, Ava Ng/", "Eva/1/36.00, Ava/1/36.00" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *table :
            { "Teams", "Swimmer", "Entry", "Results", "Seeding", "RelayNames" })
            db().exec(QStringLiteral("DELETE FROM %1").arg(table));
        team clubs;
        clubs.setDB(db());
        const int club = clubs.AddTeam("SSC", "Sea Swim Club", "Sea SC", "PC");
        Swimmers swimmers;
        swimmers.setDB(db());
        Entry entry;
        entry.setDB(db());
        RelayNames legs;
        legs.setDB(db());
        int relaySwim = 0;
        for (const Held &h : c.held) {
            QString sex = "F";
            const int kid = swimmers.insertSwimmer(h.first, {}, h.last, {}, 11, QDate(1899, 12, 30),
                sex, h.id, club, { .attached = true, .relayTeam = false });
            for (const auto &[event, seed] : h.entries)
                entry.AddSwimmer(kid, event, 1, seed, 0, 0);
            if (h.leg > 0) {
                if (relaySwim == 0) {
                    QString teamSex = "F";
                    const int team
                        = swimmers.insertSwimmer("Sea SC", {}, "A", {}, 0, QDate(1899, 12, 30),
                            teamSex, {}, club, { .attached = true, .relayTeam = true });
                    relaySwim = entry.AddSwimmer(team, 2, 1, 120.0f, 1, 4);
                    db().exec(
                        "UPDATE Results SET Result = 120.0 WHERE ResultKey = ?", { relaySwim });
                }
                legs.addRelayKid(relaySwim, kid, h.leg);
            }
        }
        const QByteArray bytes = file(c.records);
        for (int reading = 1; reading <= 2; ++reading) {
            SCOPED_TRACE(reading);
            const SdiImportResult result = import(bytes, c.results);
            ASSERT_TRUE(result.imported) << result.refused.toStdString();
            EXPECT_EQ(db().scalar("SELECT group_concat(Frname || ' ' || Lname || '/' || ID, ', ') "
                                  "FROM (SELECT * FROM Swimmer WHERE RelayTeam = 0 ORDER BY "
                                  "SwimmerKey)")
                          .toString()
                          .toStdString(),
                c.swimmers.toStdString());
            EXPECT_EQ(db().scalar("SELECT group_concat(line, ', ') FROM (SELECT Swimmer.Frname "
                                  "|| '/' || Entry.EventKey || '/' || printf('%.2f', "
                                  "Entry.SeedTime) AS line FROM Entry JOIN Swimmer ON "
                                  "Swimmer.SwimmerKey = Entry.SwimmerKey WHERE "
                                  "Swimmer.RelayTeam = 0 ORDER BY Swimmer.SwimmerKey, "
                                  "Entry.EventKey)")
                          .toString()
                          .toStdString(),
                c.entries.toStdString());
            EXPECT_EQ(db().scalar("SELECT group_concat(Frname, ', ') FROM (SELECT "
                                  "Swimmer.Frname FROM RelayNames JOIN Swimmer ON "
                                  "Swimmer.SwimmerKey = RelayNames.swimmerKey ORDER BY "
                                  "RelayNames.\"Order\")")
                          .toString()
                          .toStdString(),
                c.held.size() > 1 && c.held.at(1).leg > 0 ? "Ivy, Eva" : "");
        }
    }
}
