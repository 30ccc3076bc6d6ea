/*
 * Builds a meet folder in the older version's binary layouts and checks how OlderMeet imports it
 * into a fresh meet database. The record builders write each field at a fixed byte offset, and the
 * fixture keeps the records as lists that tests or tables of cases may change before writeFiles
 * turns them into files. import then reads the meet file and runs the import inside one
 * transaction. The tests compare the rows written, the refusal messages of spoiled files and the
 * behaviour on empty, cut and randomly damaged files.
 */
#include "interchange/OlderMeet.h"
#include "interchange/QtPrinting.h"
#include "meet/Meet.h"
#include "platform/db/Database.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "support/MeetFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

// The older version's files are built here from their record layouts (little-endian 16-bit
// Integers, IEEE Singles, Windows-1252 texts padded with blanks), independently of the reader.
namespace {

// Writes the low byte first, then the next byte; bits above 16 are dropped, so 300 goes in as
// 0x2C, 0x01.
void putInteger(QByteArray &record, int offset, int value)
{
    record[offset] = char(value & 0xff);
    record[offset + 1] = char((value >> 8) & 0xff);
}

// Copies the float's bit pattern and lays its four bytes down lowest first, so 1.0f (bits
// 0x3F800000) becomes 00 00 80 3F.
void putSingle(QByteArray &record, int offset, float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i)
        record[offset + i] = char((bits >> (8 * i)) & 0xff);
}

// Pads with blanks or cuts to exactly width bytes, so the record keeps its size; an empty text
// gives width blanks.
void putText(QByteArray &record, int offset, int width, const QByteArray &text)
{
    record.replace(offset, width, text.leftJustified(width, ' ', true));
}

// One swimmer record together with its extension record; the swimmer's place in the list is its
// 1-based record number, which entries and relay legs refer to.
struct Swimmer
{
    QByteArray first, last;
    int age = 12;
    QByteArray sex = "F";
    // The tests expect 140307 to read as 2014-03-07, and 0 or a negative value to read as
    // 1980-01-01.
    float birthday = 140307; // yymmdd
    QByteArray team = "SEA";
    // Record number of the swimmer's first entry; 0 means no entries.
    int firstEntry = 0;
    QByteArray legal; // extension record
    QByteArray id;
};

// A 76-byte record starting zeroed; bytes 60-63 and 70-73 are filled with blanks.
QByteArray swimmerRecord(const Swimmer &s)
{
    QByteArray r(76, '\0');
    putText(r, 0, 20, s.first);
    putText(r, 20, 30, s.last);
    putInteger(r, 50, 1);
    putInteger(r, 52, s.age);
    putText(r, 54, 2, s.sex);
    putSingle(r, 56, s.birthday);
    putText(r, 60, 4, "");
    putText(r, 64, 6, s.team);
    putText(r, 70, 4, "");
    putInteger(r, 74, s.firstEntry);
    return r;
}

// A 34-byte blank-filled record, written in the same order as the swimmer records so that the nth
// extension belongs to the nth swimmer.
QByteArray extensionRecord(const Swimmer &s)
{
    QByteArray r(34, ' ');
    putText(r, 0, 20, s.legal);
    putText(r, 20, 14, s.id);
    return r;
}

// Single fields default to 0; the import test expects a seed of 0 to come back as 10000.
struct EntryRec
{
    int event = 1;
    // A finals time of 0 gives no finals swim; a nonzero one gives a finals swim only in an event
    // with finals.
    float seed = 0, result = 0, backup = 0, final = 0, backupFinal = 0;
    // split is the 1-based record number of the entry's first split; 0 means none.
    int relay = 0, split = 0;
    int escratch = 0, fscratch = 0;
    char course = 'Y';
    // Stored times 100, so 250 reads back as 2.5 points.
    int points = 0; // x 100
    int eheat = 0, elane = 0, rdq = 0, fdq = 0, fheat = 0, flane = 0;
    // Record number of the swimmer's next entry; 0 ends the chain.
    int next = 0;
};

// 51 zeroed bytes; bytes 22-29, 36 and 38-40 stay zero. Each one-byte field keeps only the low
// byte of its int.
QByteArray entryRecord(const EntryRec &e)
{
    QByteArray r(51, '\0');
    putInteger(r, 0, e.event);
    putSingle(r, 2, e.seed);
    putSingle(r, 6, e.result);
    putSingle(r, 10, e.backup);
    putSingle(r, 14, e.final);
    putSingle(r, 18, e.backupFinal);
    putInteger(r, 30, e.relay);
    putInteger(r, 32, e.split);
    r[34] = char(e.escratch);
    r[35] = char(e.fscratch);
    r[37] = e.course;
    putInteger(r, 41, e.points);
    r[43] = char(e.eheat);
    r[44] = char(e.elane);
    r[45] = char(e.rdq);
    r[46] = char(e.fdq);
    r[47] = char(e.fheat);
    r[48] = char(e.flane);
    putInteger(r, 49, e.next);
    return r;
}

// The swim code tells which swim of the entry a split belongs to; next links to the following
// split record, 0 ending the chain.
QByteArray splitRecord(float time, int swim, int next)
{
    QByteArray r(8, '\0');
    putSingle(r, 0, time);
    putInteger(r, 4, swim);
    putInteger(r, 6, next);
    return r;
}

// The first two bytes stay zero; the four legs are swimmer record numbers, with 0 for no leg.
QByteArray relayRecord(int a, int b, int c, int d)
{
    QByteArray r(10, '\0');
    putInteger(r, 2, a);
    putInteger(r, 4, b);
    putInteger(r, 6, c);
    putInteger(r, 8, d);
    return r;
}

// Three events: 1 100 free without finals, 2 200 free with finals, 3 a 200 medley relay.
const QByteArray MeetFile = "[Meet]\r\nName=Old Meet\r\nSeedCourse=YDS\r\nMeetType=AgeGroup\r\n"
                            "Date=06/14/2026\r\nEventCount=3\r\nNumsessions=0\r\n"
                            "[Event 1]\r\nName=1\r\nSex=F\r\nDistance=100\r\nStroke=Free\r\n"
                            "Minage=0\r\nMaxage=12\r\nFinals=false\r\n"
                            "[Event 2]\r\nName=2\r\nSex=F\r\nDistance=200\r\nStroke=Free\r\n"
                            "Minage=0\r\nMaxage=12\r\nFinals=true\r\n"
                            "[Event 3]\r\nName=3\r\nSex=F\r\nDistance=200\r\n"
                            "Stroke=Medley Relay\r\nMinage=0\r\nMaxage=12\r\nFinals=false\r\n";

// False when the file cannot be opened or fewer bytes are written than given.
bool put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

} // namespace

class OlderMeetTest : public ::testing::Test
{
public: // the tables of cases spoil the files through these
    // Also called again by the tables of cases: a fresh meet database in the same folder.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Each call takes a new file name, so the tables of cases never reuse a database that an
        // earlier case wrote to.
        m_db = MeetFixture::createMeet(m_dir.filePath(QString("meet%1.sqlite").arg(m_builds++)));
        // A meet built from a meet file has no meet row before the file is read.
        m_db->exec("DELETE FROM Meet");
        // Cat's team "NEW" is missing from teamlist.dat and her first entry is 0, so she has no
        // entries.
        m_swimmers = { { "Ann", "Harper", 12, "F", 140307, "SEA", 1, "", "ANNHARP1B2X3" },
            { "Bea", "Hope", 11, "F", 150101, "SEA", 2, "Bea C", "BEAHOPE" },
            { "Sea", "A", 0, "F", 0, "SEA", 4, "", "" },
            { "Cat", "Hall", 12, "F", -5, "NEW", 0, "", "" } };
        m_entries = {
            // Ann: event 1 (no finals, so its finals time makes no finals swim), then entry 3.
            { .event = 1,
                .seed = 0,
                .result = 65.5f,
                .backup = 65.25f,
                .final = 64.0f,
                .course = 'L',
                .points = 250,
                .eheat = 1,
                .elane = 4,
                .next = 3 },
            // Bea: event 2 with a finals time of 0: no finals swim.
            { .event = 2, .seed = 130.0f, .result = 131.0f, .eheat = 2, .elane = 3 },
            // Ann in event 2: both swims, one split chain of codes 2, 3, 2, 3.
            { .event = 2,
                .seed = 129.0f,
                .result = 128.5f,
                .final = 127.75f,
                .split = 1,
                .course = 'S',
                .eheat = 1,
                .elane = 5,
                .fdq = 1,
                .fheat = 1,
                .flane = 4 },
            // The relay team's entry.
            { .event = 3, .seed = 230.0f, .result = 229.0f, .relay = 1, .eheat = 1, .elane = 2 },
        };
        // One chain 1→2→3→4→0 whose codes alternate 2, 3; the import must split it between the two
        // swims of entry 3.
        m_splits = { splitRecord(30.25f, 2, 2), splitRecord(29.75f, 3, 3), splitRecord(61.5f, 2, 4),
            splitRecord(60.5f, 3, 0) };
        m_relays = { relayRecord(5, 9, 0, 0) };
        // Legs 5 and 9 name swimmer records: the file needs that many.
        while (m_swimmers.size() < 9)
            m_swimmers.append(
                { "Leg", QByteArray::number(m_swimmers.size() + 1), 12, "F", 0, "SEA", 0, "", "" });
    }

    // Writes every file from the current lists, so whatever a case spoiled lands on disk; any
    // failed write stops the test through ASSERT_TRUE.
    void writeFiles()
    {
        QByteArray swmr, extn, entr, splt, rela;
        for (const Swimmer &s : m_swimmers) {
            swmr += swimmerRecord(s);
            extn += extensionRecord(s);
        }
        for (const EntryRec &e : m_entries)
            entr += entryRecord(e);
        for (const QByteArray &s : m_splits)
            splt += s;
        for (const QByteArray &r : m_relays)
            rela += r;
        ASSERT_TRUE(put(path("oldmeet.rv6"), MeetFile));
        ASSERT_TRUE(put(path("oldmswmr.rc5"), swmr));
        ASSERT_TRUE(put(path("oldmextn.rc5"), extn));
        // The older version's folders hold names in any case.
        ASSERT_TRUE(put(path("OLDMENTR.RC5"), entr));
        ASSERT_TRUE(put(path("oldmsplt.rc5"), splt));
        ASSERT_TRUE(put(path("oldmrela.rc5"), rela));
        // Twelve lines a club: code, name, contact, coach, phone, address ... state.
        ASSERT_TRUE(put(path("teamlist.dat"),
            "SEA\r\nSea Swim Club\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nCA\r\n"));
    }

    // Reads the meet file and imports the older data, as one build of the new meet; the
    // exception, if any, is left to the caller.
    void import()
    {
        // When importMeet or readMeet throws, commit is never reached; the refusal test expects no
        // rows to remain in that case.
        Transaction tx(*m_db);
        Meet meet;
        meet.setDB(*m_db);
        meet.readMeet(path("oldmeet.rv6"));
        OlderMeet older(&m_prompter);
        older.importMeet(meet);
        tx.commit();
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString text(const QString &sql) { return m_db->scalar(sql).toString(); }
    int count(const QString &sql) { return m_db->scalar(sql).toInt(); }
    // Joins each row's first columns with blanks, so the tests can compare whole rows as single
    // strings.
    QStringList rows(const QString &sql, int columns)
    {
        QStringList out;
        Statement &st = m_db->prepare(sql);
        while (st.step()) {
            QStringList f;
            for (int c = 0; c < columns; ++c) {
                // Whole Singles read without their ".0".
                QString text = st.textValue(c);
                // Only a trailing ".0" is cut: "65.0" becomes "65", while "65.25" and "10000" stay
                // as they are.
                if (text.endsWith(QLatin1String(".0")))
                    text.chop(2);
                f << text;
            }
            out << f.join(' ');
        }
        st.reset();
        return out;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
    ScriptedPrompter m_prompter;
    QList<Swimmer> m_swimmers;
    QList<EntryRec> m_entries;
    QList<QByteArray> m_splits;
    QList<QByteArray> m_relays;
    bool m_dropEntries = false;
    int m_builds = 0;
};

TEST_F(OlderMeetTest, SwimmersAndTheirClubs)
{
    writeFiles();
    ASSERT_NO_THROW(import());
    EXPECT_EQ(rows("SELECT SwimmerKey, Frname, LegalName, Lname, Initial, ID, Sex, AgeClass, "
                   "substr(Birthday, 1, 10), Attached, RelayOnly, RelayTeam FROM Swimmer "
                   "WHERE SwimmerKey <= 4 ORDER BY SwimmerKey",
                  12),
        QStringList({ "1 Ann Ann Harper B ANNHARP1B2X3 F 12 2014-03-07 -1 0 0",
            "2 Bea Bea C Hope C BEAHOPE F 11 2015-01-01 -1 0 0",
            "3 Sea Sea A   F 0 1980-01-01 -1 0 -1", "4 Cat Cat Hall   F 12 1980-01-01 -1 -1 0" }));
    // "NEW" is not in teamlist.dat: a club of its code alone.
    EXPECT_EQ(rows("SELECT TeamCode, TeamName FROM Teams ORDER BY TeamKey", 2),
        QStringList({ "SEA Sea Swim Club", "NEW " }));
    // Nine, because SetUp pads the list to nine swimmers so that relay leg 9 exists.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer"), 9);
}

TEST_F(OlderMeetTest, EntriesSwimsSplitsAndLegs)
{
    writeFiles();
    ASSERT_NO_THROW(import());
    // Entries come out in swimmer-chain order (Ann's 1 then 3, then Bea's 2); EventIndex keeps the
    // older record number.
    EXPECT_EQ(rows("SELECT Entry.SwimmerKey, Entry.EventKey, Entry.EventIndex, Entry.SeedTime, "
                   "Entry.Points, Entry.SeedCourse FROM Entry ORDER BY Entrykey",
                  6),
        QStringList({ "1 1 1 10000 2.5 1", "1 2 3 129 0 1", "2 2 2 130 0 1", "3 3 4 230 0 1" }));
    // The expected rows pair course Y, L and S with keys 1, 2 and 3, and fdq 1 with DQ -1.
    EXPECT_EQ(rows("SELECT Results.Entrykey, raceType, Result, Backup, Scratch, DQ, CourseKey, "
                   "IFNULL(Heat, '-'), IFNULL(Lane, '-') FROM Results LEFT JOIN Seeding ON "
                   "Seeding.ResultKey = Results.ResultKey ORDER BY Results.ResultKey",
                  9),
        QStringList({ "1 1 65.5 65.25 0 0 2 1 4", "2 2 128.5 10000 0 0 3 1 5",
            "2 3 127.75 10000 0 -1 3 1 4", "3 2 131 10000 0 0 1 2 3", "4 1 229 10000 0 0 1 1 2" }));
    // One chain of codes 2, 3, 2, 3: each swim numbers its own splits.
    EXPECT_EQ(rows("SELECT ResultKey, Sequence, Time FROM Splits ORDER BY ResultKey, Sequence", 3),
        QStringList({ "2 1 30.25", "2 2 61.5", "3 1 29.75", "3 2 60.5" }));
    // Empty legs are still written, as swimmer 0 in orders 3 and 4.
    EXPECT_EQ(rows("SELECT ResultKey, swimmerKey, \"Order\" FROM RelayNames ORDER BY \"Order\"", 3),
        QStringList({ "5 5 1", "5 9 2", "5 0 3", "5 0 4" }));
}

// Each of these refuses the whole import: nothing of the older data is written.
TEST_F(OlderMeetTest, RefusedFilesLeaveNothing)
{
    struct Case
    {
        const char *what;
        std::function<void(OlderMeetTest &)> spoil;
        const char *named;
    };
    const Case cases[] = {
        { "an entry chain that comes back", [](OlderMeetTest &t) { t.m_entries[2].next = 1; },
            "come back to record 1" },
        { "a split chain that comes back",
            [](OlderMeetTest &t) { t.m_splits[3] = splitRecord(60.5f, 3, 1); }, "record 1" },
        { "an entry number past the file", [](OlderMeetTest &t) { t.m_swimmers[0].firstEntry = 9; },
            "record 9" },
        { "a leg past the swimmer file",
            [](OlderMeetTest &t) { t.m_relays[0] = relayRecord(5, 40, 0, 0); }, "record 40" },
        { "a split number past the file", [](OlderMeetTest &t) { t.m_entries[2].split = 7; },
            "record 7" },
        { "an event the meet lacks", [](OlderMeetTest &t) { t.m_entries[1].event = 4; },
            "event 4" },
        { "no entry file", [](OlderMeetTest &t) { t.m_dropEntries = true; }, "oldmentr.rc5" },
    };
    // Each case resets the database and reruns SetUp to restore the unspoiled records before
    // spoiling them.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        m_db.reset();
        SetUp();
        c.spoil(*this);
        writeFiles();
        // Removing the uppercase name after writing leaves every other file in place, so only the
        // missing entry file can cause the refusal.
        if (m_dropEntries)
            QFile::remove(path("OLDMENTR.RC5"));
        try {
            import();
            ADD_FAILURE() << "imported";
        } catch (const OlderDataError &e) {
            EXPECT_TRUE(e.message().contains(c.named)) << e.message().toStdString();
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Entry"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Meet"), 0);
        // Cleared here because SetUp does not reset this flag.
        m_dropEntries = false;
    }
}

TEST_F(OlderMeetTest, EmptyFilesGiveNoSwimmers)
{
    m_swimmers.clear();
    m_entries.clear();
    writeFiles();
    ASSERT_NO_THROW(import());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Events"), 3);
}

TEST_F(OlderMeetTest, RandomAndCutFilesNeverBreakTheImport)
{
    writeFiles();
    const QStringList names
        = { "oldmswmr.rc5", "oldmextn.rc5", "OLDMENTR.RC5", "oldmsplt.rc5", "oldmrela.rc5" };
    QMap<QString, QByteArray> good;
    for (const QString &name : names) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        good[name] = f.readAll();
    }
    // A fixed start value makes every round repeatable.
    quint32 seed = 4711;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // Drops the low eight bits, which vary least in this kind of step.
        return seed >> 8;
    };
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        m_db.reset();
        SetUp();
        for (const QString &name : names) {
            // Keeps a prefix of random length from 0 up to the whole file, then overwrites up to
            // six random bytes with random values.
            QByteArray bytes = good[name].left(int(next() % (good[name].size() + 1)));
            for (int k = 0; k < 6 && !bytes.isEmpty(); ++k)
                bytes[int(next() % bytes.size())] = char(next() & 0xff);
            ASSERT_TRUE(put(path(name), bytes));
        }
        // Only these two refusals are tolerated; any other exception escapes and fails the test.
        try {
            import();
        } catch (const OlderDataError &) {
        } catch (const DbError &) { }
    }
}
