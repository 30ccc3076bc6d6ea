#include "entries/Entry.h"
#include "entries/Swimmers.h"
#include "entries/team.h"
#include "interchange/SDIFile.h"
#include "interchange/SdiText.h"
#include "interchange/TestEvents.h"
#include "meet/RelayNames.h"
#include "scoring/Scoring.h"
#include "support/TestMeetDb.h"

#include <QDir>
#include <QFileInfo>

namespace {

QList<QByteArray> recordsOf(const QByteArray &bytes)
{
    QList<QByteArray> out;
    for (qsizetype pos = 0; pos + 162 <= bytes.size(); pos += 162) {
        EXPECT_EQ(bytes.mid(pos + 160, 2), QByteArray("\r\n"));
        out << bytes.mid(pos, 160);
    }
    EXPECT_EQ(bytes.size() % 162, 0);
    return out;
}

QByteArray field(const QByteArray &record, int first, int width)
{
    return record.mid(first - 1, width);
}

QByteArray types(const QList<QByteArray> &records)
{
    QByteArray out;
    for (const QByteArray &record : records)
        out += record.left(2) + ' ';
    return out.trimmed();
}

} // namespace

// One club (LSC PC, code SSC) with Ann Harper, 9, and relay team "A"; events: 50 free girls
// 11-12 (key 1), 100 IM mixed open (2), 200 free relay girls 11-12 (3).
class SdiWriterTest : public TestMeetDb
{
protected:
    void SetUp() override
    {
        TestMeetDb::SetUp();
        m_free = event("1", "F", 11, 12, 50, 1);
        m_im = event("2", "N", 0, 99, 100, 5);
        m_relay = event("3", "F", 11, 12, 200, 6);
        team clubs;
        clubs.setDB(db());
        m_club = clubs.AddTeam("SSC", "Sea Swim Club", "Sea SC", "PC");
        clubs.setAddress("1 Pool Road", "", "Bay Town", "CA", "94000");
        clubs.setContact("", "Coach Carter", "555-9999", "", "");
        m_ann = swimmer("Ann", "B", "Harper", 9, QDate(2014, 3, 7), "F", "030714ANNBHARP");
        QString sex = "F";
        m_teamA = m_swimmers.AddSwimmer("Sea SC", "", "A", "", 0, QDate(1899, 12, 30), sex, "",
            m_club, { .attached = true, .relayTeam = true });
        m_entry.setDB(db());
    }

    int event(const QString &number, const QString &sex, int minage, int maxage, int distance,
        int strokeKey, bool final = false)
    {
        return addTestEvent(db(), number, sex, minage, maxage, distance, strokeKey, final);
    }

    int swimmer(const QString &first, const QString &initial, const QString &last, int age,
        const QDate &birthday, QString sex, const QString &id, int club = 0)
    {
        m_swimmers.setDB(db());
        return m_swimmers.AddSwimmer(first, initial, last, first, age, birthday, sex, id,
            club ? club : m_club, { .attached = true, .relayTeam = false });
    }

    void setResult(int resultKey, float result, bool dq = false, bool scratch = false)
    {
        db().exec("UPDATE Results SET Result = ?, DQ = ?, Scratch = ? WHERE ResultKey = ?",
            { result, dq, scratch, resultKey });
    }

    int addFinal(int resultKey, float result, int place, int heat, int lane)
    {
        db().exec("INSERT INTO Results (Entrykey, Result, Backup, raceType, Place, DQ, Scratch, "
                  "CourseKey) SELECT Entrykey, ?, 10000, 3, ?, 0, 0, 1 FROM Results "
                  "WHERE ResultKey = ?",
            { result, place, resultKey });
        const int key = int(db().lastInsertRowId());
        db().exec(
            "INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, ?, ?)", { key, heat, lane });
        return key;
    }

    void addSplits(int resultKey, const QList<float> &times)
    {
        for (int i = 0; i < times.size(); ++i)
            db().exec("INSERT INTO Splits (ResultKey, Time, Sequence) VALUES (?, ?, ?)",
                { resultKey, times.at(i), i + 1 });
    }

    // Splits by sequence number (their slot).
    void addSplitsAt(int resultKey, const QList<std::pair<int, float>> &splits)
    {
        for (const auto &[sequence, time] : splits)
            db().exec("INSERT INTO Splits (ResultKey, Time, Sequence) VALUES (?, ?, ?)",
                { resultKey, time, sequence });
    }

    QByteArray clubFile(SDIFile &sdi)
    {
        sdi.setDB(db());
        sdi.setSwimOrg(1);
        sdi.createFile(QDir(folder()).filePath("club"));
        sdi.writeHeader("Jane Contact", "5551212", false, {}, {}, {}, {}, {}, {});
        sdi.writeTeamHeader(m_club, {});
        sdi.writeTeamEntry(m_club);
        EXPECT_TRUE(sdi.writeEndSDI(false)) << sdi.lastError().toStdString();
        return readBytes(sdi.fileName());
    }

    QByteArray resultsFile(SDIFile &sdi, bool allowNT = false, int splitDistance = 50)
    {
        sdi.setDB(db());
        sdi.setAllowNTs(allowNT);
        sdi.setPrelimCourse(1);
        sdi.setFinalCourse(2);
        sdi.setSwimOrg(1);
        sdi.setSplitDist(splitDistance, "C");
        sdi.createFile(QDir(folder()).filePath("results.sd3"));
        sdi.writeHeader(
            "Jane Contact", "555-1212", true, "3", "1 Pool Road", "", "Bay Town", "CA", "94000");
        sdi.writeTeamHeader(m_club, {});
        sdi.writeTeamResults(m_club);
        EXPECT_TRUE(sdi.writeEndSDI(true)) << sdi.lastError().toStdString();
        return readBytes(sdi.fileName());
    }

    Swimmers m_swimmers;
    Entry m_entry;
    int m_free = 0, m_im = 0, m_relay = 0;
    int m_club = 0, m_ann = 0, m_teamA = 0;
};

TEST_F(SdiWriterTest, ClubEntryFileGolden)
{
    m_entry.AddSwimmer(m_ann, m_free, 1, 30.15f, 0, 0);
    m_entry.AddSwimmer(m_ann, m_im, 2, 120.0f, 0, 0);
    m_entry.AddSwimmer(m_teamA, m_relay, 1, 155.0f, 0, 0);
    SDIFile sdi;
    const QByteArray bytes = clubFile(sdi);
    EXPECT_TRUE(sdi.fileName().endsWith("/club.sd3"));

    const QByteArray today = QDate::currentDate().toString("MMddyyyy").toLatin1();
    const QByteArray expected = line(columns({ { 1, "A0" }, { 3, "1" }, { 4, "Ver. 3.0" },
                                    { 12, "01" }, { 44, "QVR Poolwick" }, { 74, "Jane Contact" },
                                    { 94, "000-5551212" }, { 106, today }, { 150, "6.6" } }))
        + line(columns({ { 1, "B1" }, { 3, "1" }, { 12, "Fixture Championship" },
            { 122, "06122026" }, { 130, "06142026" }, { 150, "Y" } }))
        + line(columns(
            { { 1, "C1" }, { 3, "1" }, { 12, "PCSSC" }, { 18, "Sea Swim Club" }, { 48, "Sea SC" },
                { 64, "1 Pool Road" }, { 108, "Bay Town" }, { 128, "CA" }, { 130, "94000" } }))
        + line(columns({ { 1, "C2" }, { 3, "1" }, { 12, "PCSSC" }, { 18, "Coach Carter" } }))
        + line(columns({ { 1, "D0" }, { 3, "1" }, { 12, "Harper, Ann B" }, { 52, "A" },
            { 56, "03072014" }, { 64, "9" }, { 66, "F" }, { 67, "F" }, { 68, "50" }, { 72, "1" },
            { 73, "1" }, { 77, "1112" }, { 89, "30.15" }, { 97, "Y" } }))
        + line(columns({ { 1, "D3" }, { 3, "030714ANNBHARP" }, { 17, "Ann" } }))
        // A mixed individual event is "X".
        + line(columns({ { 1, "D0" }, { 3, "1" }, { 12, "Harper, Ann B" }, { 52, "A" },
            { 56, "03072014" }, { 64, "9" }, { 66, "F" }, { 67, "X" }, { 68, "100" }, { 72, "5" },
            { 73, "2" }, { 77, "UNOV" }, { 89, "1:20.00" }, { 97, "L" } }))
        + line(columns(
            { { 1, "E0" }, { 3, "1" }, { 12, "A" }, { 13, "PCSSC" }, { 21, "F" }, { 22, "200" },
                { 26, "6" }, { 27, "3" }, { 31, "1112" }, { 46, "1:55.00" }, { 54, "Y" } }))
        + line(columns({ { 1, "Z0" }, { 3, "1" }, { 12, "01" }, { 14, "QVR Natra 6.6" } }));
    EXPECT_EQ(bytes, expected);
}

// A club entry file carries each relay's named legs after its E0, as F0 records; the club's
// relay teams come after its athletes, so a leg is a swimmer the file has already given with
// its D0 and D3, even where the relay team was added before its swimmers.
TEST_F(SdiWriterTest, ClubEntryFileCarriesTheRelayLegs)
{
    QList<int> kids;
    for (int i = 1; i <= 4; ++i)
        kids << swimmer(QString("Kid%1").arg(i), "", "Lane", 11, QDate(2014, 1, i), "F",
            QString("01%1").arg(i) + "14KIDLANE");
    m_entry.AddSwimmer(kids[1], m_free, 1, 31.0f, 0, 0);
    const int relay = m_entry.AddSwimmer(m_teamA, m_relay, 1, 155.0f, 0, 0);
    m_entry.AddSwimmer(kids[0], m_free, 1, 32.0f, 0, 0);
    RelayNames legs;
    legs.setDB(db());
    for (int leg : { 3, 1, 4, 2 })
        legs.addRelayKid(relay, kids[leg - 1], leg);

    SDIFile sdi;
    const QList<QByteArray> records = recordsOf(clubFile(sdi));
    ASSERT_EQ(types(records), "A0 B1 C1 C2 D0 D3 D0 D3 E0 F0 F0 F0 F0 Z0");
    EXPECT_EQ(field(records[4], 12, 10), "Lane, Kid1");
    EXPECT_EQ(field(records[6], 12, 10), "Lane, Kid2");
    for (int leg = 1; leg <= 4; ++leg) {
        SCOPED_TRACE(leg);
        const QByteArray order = QByteArray::number(leg);
        const QByteArray id = "01" + order + "14KIDLANE";
        EXPECT_EQ(records[8 + leg],
            columns({ { 1, "F0" }, { 3, "1" }, { 16, "PCSSC" }, { 22, "A" },
                { 23, "Lane, Kid" + order }, { 51, id.left(12) }, { 66, "010" + order + "2014" },
                { 74, "11" }, { 76, "F" }, { 77, order + "0" + order }, { 88, "Y" }, { 93, id } }));
    }
}

TEST_F(SdiWriterTest, FileNamesKeepTheirCase)
{
    const char *cases[][2] = {
        { "Club", "Club.sd3" },
        { "x.cl2", "x.cl2.sd3" },
        { "ENTRIES.SD3", "ENTRIES.SD3" },
        { "a.Sd3.bak", "a.Sd3.bak" },
    };
    SDIFile sdi;
    for (const auto &c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(sdi.createFile(QDir(folder()).filePath(c[0])), QDir(folder()).filePath(c[1]));
    }
}

TEST_F(SdiWriterTest, ClubWithoutLscAndBirthdayWithoutDate)
{
    db().exec("UPDATE Teams SET LSC = ''");
    const int noBirthday = swimmer("Bo", "", "Lee", 10, QDate(1899, 12, 30), "M", "");
    m_entry.AddSwimmer(noBirthday, m_free, 1, 0, 0, 0);
    SDIFile sdi;
    const QList<QByteArray> records = recordsOf(clubFile(sdi));
    ASSERT_EQ(types(records), "A0 B1 C1 C2 D0 D3 Z0");
    EXPECT_EQ(field(records[2], 12, 6), "ZZSSC ");
    EXPECT_EQ(field(records[4], 56, 8), "        ");
    EXPECT_EQ(field(records[4], 89, 8), "NT      ");

    // The caller's default LSC stands in for the club's.
    sdi.createFile(QDir(folder()).filePath("club"));
    sdi.writeTeamHeader(m_club, " SE ");
    EXPECT_EQ(field(recordsOf(sdi.pendingBytes())[0], 12, 6), "SESSC ");
}

TEST_F(SdiWriterTest, EventKeyTooWideRefusesTheFile)
{
    const QString path = QDir(folder()).filePath("club.sd3");
    ASSERT_TRUE(writeBytes(path, "old"));
    // A number that is no whole number leaves the key to stand for the event.
    db().exec(
        "UPDATE Events SET EventKey = 12345, EventNumber = '1A' WHERE EventKey = ?", { m_free });
    m_entry.AddSwimmer(m_ann, 12345, 1, 30.15f, 0, 0);
    SDIFile sdi;
    sdi.setDB(db());
    sdi.createFile(path);
    sdi.writeHeader({}, {}, false, {}, {}, {}, {}, {}, {});
    sdi.writeTeamHeader(m_club, {});
    EXPECT_THROW(sdi.writeTeamEntry(m_club), SdiWriteError);
    EXPECT_EQ(readBytes(path), QByteArray("old"));
}

TEST_F(SdiWriterTest, FailedWriteLeavesTheTarget)
{
    const QString path = QDir(folder()).filePath("club.sd3");
    ASSERT_TRUE(writeBytes(path, "old file"));
    m_entry.AddSwimmer(m_ann, m_free, 1, 30.15f, 0, 0);

    // A device that fails part-way: some bytes reach the temporary file, then an error.
    SDIFile sdi;
    QByteArray seen;
    sdi.setFileWriter([&seen](const QString &, const QByteArray &bytes, QString *error) {
        seen = bytes;
        *error = "No space left on device";
        return false;
    });
    sdi.setDB(db());
    sdi.createFile(path);
    sdi.writeHeader({}, {}, false, {}, {}, {}, {}, {}, {});
    sdi.writeTeamHeader(m_club, {});
    sdi.writeTeamEntry(m_club);
    EXPECT_FALSE(sdi.writeEndSDI(false));
    EXPECT_EQ(sdi.lastError(), "No space left on device");
    EXPECT_FALSE(seen.isEmpty());
    EXPECT_EQ(readBytes(path), QByteArray("old file"));

    // The real writer into a folder that cannot be written.
    SDIFile real;
    real.setDB(db());
    QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (!QFileInfo(folder()).isWritable()) {
        real.createFile(path);
        real.writeHeader({}, {}, false, {}, {}, {}, {}, {}, {});
        EXPECT_FALSE(real.writeEndSDI(false));
        EXPECT_FALSE(real.lastError().isEmpty());
    }
    QFile::setPermissions(
        folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(readBytes(path), QByteArray("old file"));
    EXPECT_EQ(QDir(folder()).entryList({ "*.sd3*" }, QDir::Files), QStringList { "club.sd3" });
}

// Which individual swims a results file holds, and their time columns.
TEST_F(SdiWriterTest, ResultsFileIndividuals)
{
    const int back = event("4", "F", 11, 12, 100, 2, true);
    const int dive = event("5", "F", 11, 12, 1, 8);
    const int fly = event("6", "F", 11, 12, 50, 4);
    const int breast = event("7", "F", 11, 12, 50, 3);

    const int timed = m_entry.AddSwimmer(m_ann, m_free, 1, 30.15f, 2, 4);
    setResult(timed, 31.2f);
    db().exec("UPDATE Entry SET Points = 5 WHERE Entrykey = (SELECT Entrykey FROM Results "
              "WHERE ResultKey = ?)",
        { timed });
    const int prelim = m_entry.AddSwimmer(m_ann, back, 1, 70.0f, 3, 6);
    setResult(prelim, 11.0f); // exactly 11.00: left out as a prelim
    addFinal(prelim, 11.0f, 3, 1, 5); // exactly 11.00: written as a final
    setResult(m_entry.AddSwimmer(m_ann, dive, 1, 0, 0, 0), 250.0f);
    setResult(m_entry.AddSwimmer(m_ann, fly, 1, 40.0f, 0, 0), 0.0f); // not swum yet
    setResult(m_entry.AddSwimmer(m_ann, breast, 1, 45.0f, 0, 0), 10000.0f); // NT

    SDIFile sdi;
    QList<QByteArray> records = recordsOf(resultsFile(sdi));
    ASSERT_EQ(types(records), "A0 B1 C1 C2 D0 D3 D0 D0 Z0");
    EXPECT_EQ(field(records[0], 12, 2), "02");
    EXPECT_EQ(field(records.last(), 12, 2), "02");
    EXPECT_EQ(field(records[1], 121, 1), "3");

    const QByteArray &free = records[4];
    EXPECT_EQ(field(free, 64, 2), "09");
    EXPECT_EQ(field(free, 97, 1), "Y");
    EXPECT_EQ(field(free, 98, 9), "         ");
    EXPECT_EQ(field(free, 116, 9), "31.20   Y");
    EXPECT_EQ(field(free, 125, 18), "    2 4       5   ");

    const QByteArray &backstroke = records[6];
    EXPECT_EQ(field(backstroke, 98, 9), "        Y");
    EXPECT_EQ(field(backstroke, 116, 9), "11.00   L");
    EXPECT_EQ(field(backstroke, 125, 14), "3 6 1 5    3  ");

    // Not swum yet: the swimmer and the event only.
    const QByteArray &notSwum = records[7];
    EXPECT_EQ(field(notSwum, 68, 5), "50  4");
    EXPECT_EQ(notSwum.mid(97), QByteArray(63, ' '));

    // With no-time swims allowed, the NT swim is written with "NT".
    SDIFile withNT;
    records = recordsOf(resultsFile(withNT, true));
    ASSERT_EQ(types(records), "A0 B1 C1 C2 D0 D3 D0 D0 D0 Z0");
    EXPECT_EQ(field(records[8], 116, 8), "NT      ");
}

TEST_F(SdiWriterTest, ResultsFileDisqualifiedAndScratched)
{
    struct Case
    {
        const char *what;
        bool dq, scratch;
        const char *column;
    };
    const Case cases[] = {
        { "dq", true, false, "DQ      " },
        { "scratched", false, true, "SCR     " },
        { "both: scratched wins", true, true, "SCR     " },
    };
    const int key = m_entry.AddSwimmer(m_ann, m_free, 1, 30.15f, 0, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setResult(key, 31.2f, c.dq, c.scratch);
        SDIFile sdi;
        const QList<QByteArray> records = recordsOf(resultsFile(sdi));
        ASSERT_EQ(records.size(), 7);
        EXPECT_EQ(field(records[4], 116, 8), QByteArray(c.column));
    }
}

// 23 splits of an individual swim: G0 1, 2 and 3 with 10, 10 and 3 slots, each saying 23;
// a split of 10.50 goes out like any other; the splits go out in the order they were taken.
// More splits than the 50 holds of the export's 50s, or of 25s: each G0 says the finest, 25.
TEST_F(SdiWriterTest, IndividualSplits)
{
    const int key = m_entry.AddSwimmer(m_ann, m_free, 1, 30.15f, 0, 0);
    setResult(key, 1500.0f);
    QList<float> times;
    for (int i = 0; i < 23; ++i)
        times << 30.0f + float(i % 3); // interval splits, not in order of time
    times[1] = 10.5f;
    addSplits(key, times);

    SDIFile sdi;
    const QList<QByteArray> records = recordsOf(resultsFile(sdi));
    ASSERT_EQ(types(records), "A0 B1 C1 C2 D0 D3 G0 G0 G0 Z0");
    for (int g = 0; g < 3; ++g) {
        SCOPED_TRACE(g);
        const QByteArray &g0 = records[6 + g];
        EXPECT_EQ(field(g0, 16, 28), QByteArray("Harper, Ann B").leftJustified(28));
        EXPECT_EQ(field(g0, 44, 12), "030714ANNBHA");
        EXPECT_EQ(field(g0, 56, 8), QByteArray::number(g + 1) + "2325  C");
        EXPECT_EQ(field(g0, 144, 1), "F");
        const int filled = g < 2 ? 10 : 3;
        for (int s = 0; s < 10; ++s) {
            const int n = g * 10 + s;
            const QByteArray time = field(g0, 64 + 8 * s, 8);
            if (s >= filled) {
                EXPECT_EQ(time, QByteArray(8, ' ')) << n;
            } else if (n == 1) {
                EXPECT_EQ(time, "10.50   ");
            } else {
                EXPECT_EQ(time, QByteArray::number(30 + n % 3) + ".00   ") << n;
            }
        }
    }
}

// Legs and their share of the relay's splits (25-yard splits of a 200: two a leg); a relay
// whose one named leg cannot carry its six splits carries them itself, after its E0; relays
// without a time are left out.
TEST_F(SdiWriterTest, RelayResults)
{
    QString sex = "F";
    const int teamB = m_swimmers.AddSwimmer("Sea SC", "", "-B", "", 0, QDate(1899, 12, 30), sex, "",
        m_club, { .attached = true, .relayTeam = true });
    const int teamC = m_swimmers.AddSwimmer("Sea SC", "", "C", "", 0, QDate(1899, 12, 30), sex, "",
        m_club, { .attached = true, .relayTeam = true });
    const int a = m_entry.AddSwimmer(m_teamA, m_relay, 1, 115.0f, 1, 3);
    setResult(a, 150.0f);
    const int b = m_entry.AddSwimmer(teamB, m_relay, 1, 116.0f, 0, 0);
    setResult(b, 112.0f);
    setResult(m_entry.AddSwimmer(teamC, m_relay, 1, 117.0f, 0, 0), 10000.0f); // no time: out
    RelayNames legs;
    legs.setDB(db());
    for (int i = 1; i <= 5; ++i) {
        const int kid = swimmer(QString("Kid%1").arg(i), "", "Lane", 11,
            i == 1 ? QDate(1899, 12, 30) : QDate(2014, 1, i), "F", i == 1 ? "020315KIDLANE" : "");
        legs.addRelayKid(a, kid, i);
    }
    addSplits(a, { 14, 28, 42, 56, 110, 124, 138, 150 });
    legs.addRelayKid(b, m_ann, 1);
    addSplits(b, { 20, 40, 60, 80, 100, 112 });

    SDIFile sdi;
    const QList<QByteArray> records = recordsOf(resultsFile(sdi, false, 25));
    ASSERT_EQ(types(records), "A0 B1 C1 C2 E0 F0 G0 F0 G0 F0 G0 F0 G0 F0 E0 G0 F0 Z0");
    const QByteArray &e0 = records[4];
    EXPECT_EQ(field(e0, 12, 9), "APCSSC 5 ");
    EXPECT_EQ(field(e0, 73, 9), "1:50.00 Y");
    EXPECT_EQ(field(records[14], 12, 1), "B"); // "-B": the dash dropped
    // The first leg: no stored birthday, taken from its ID.
    const QByteArray &first = records[5];
    EXPECT_EQ(field(first, 16, 7), "PCSSC A");
    EXPECT_EQ(field(first, 23, 28), QByteArray("Lane, Kid1").leftJustified(28));
    EXPECT_EQ(field(first, 51, 12), "020315KIDLAN");
    EXPECT_EQ(field(first, 66, 14), "0203201511F101");
    EXPECT_EQ(field(first, 88, 1), "Y");
    EXPECT_EQ(field(first, 93, 14), "020315KIDLANE ");
    for (int leg = 0; leg < 4; ++leg) {
        SCOPED_TRACE(leg);
        const QByteArray &g0 = records[6 + 2 * leg];
        EXPECT_EQ(field(g0, 57, 2), "2 ");
        EXPECT_EQ(field(g0, 144, 1), "P");
        const char *const shares[4]
            = { "14.00   28.00   ", "42.00   56.00   ", "1:10.00 1:24.00 ", "1:38.00 1:50.00 " };
        EXPECT_EQ(field(g0, 64, 16), QByteArray(shares[leg]));
        EXPECT_EQ(field(g0, 80, 8), QByteArray(8, ' '));
    }
    // The fifth leg: "A" for its order, and no splits.
    EXPECT_EQ(field(records[13], 77, 3), "A0A");
    EXPECT_EQ(field(records[13], 66, 8), "01052014");
    // Six splits, of which the only leg named holds two: all six in the relay's own G0.
    EXPECT_EQ(field(records[15], 16, 28), QByteArray(28, ' '));
    EXPECT_EQ(field(records[15], 57, 6), "6 25  ");
    EXPECT_EQ(
        field(records[15], 64, 56), "20.00   40.00   60.00   80.00   1:00.00 1:12.00         ");
}

// A split's sequence number is its G0 slot: one after a slot left blank keeps its own, for an
// individual swim (all its slots, up to the last split) and for a relay (each of the first four
// legs its share of the slots, a quarter of the distance in split distances, from the first
// slot of its own G0; a leg without a split no G0). Blanks first, in the middle and last; a
// 400 whose last legs have no splits, or whose last split stored is a short one after the
// eighth, still gives each leg its own two.
TEST_F(SdiWriterTest, SplitsGoBackIntoTheirOwnSlots)
{
    const int relay400 = event("4", "F", 11, 12, 400, 6);
    QList<int> kids;
    for (int i = 1; i <= 4; ++i)
        kids << swimmer(QString("Kid%1").arg(i), "", "Lane", 11, QDate(2014, 1, i), "F", "");
    // A G0 as "name|count|slot 1|slot 2|...", its slots up to its count (at most ten).
    auto g0 = [](const QByteArray &name, int count, const QList<QByteArray> &filled) {
        QByteArray out = name + '|' + QByteArray::number(count);
        for (int i = 0; i < qMin(count, 10); ++i)
            out += '|' + (i < filled.size() ? filled.at(i) : QByteArray());
        return out;
    };
    const QByteArray ann = "Harper, Ann B";
    const QList<std::pair<int, float>> eight = { { 1, 14.0f }, { 2, 28.0f }, { 3, 42.0f },
        { 4, 56.0f }, { 5, 110.0f }, { 6, 124.0f }, { 7, 138.0f }, { 8, 150.0f } };
    const struct
    {
        const char *what;
        int relayEvent; // 0: Ann's 50 free
        QList<std::pair<int, float>> splits;
        QList<QByteArray> g0s;
        int splitDistance = 50;
    } cases[] = {
        { "swim, first blank", 0, { { 2, 31.0f }, { 3, 46.0f }, { 4, 101.0f } },
            { g0(ann, 4, { "", "31.00", "46.00", "1:01.00" }) } },
        { "swim, middle blank", 0, { { 1, 15.0f }, { 2, 31.0f }, { 4, 101.0f } },
            { g0(ann, 4, { "15.00", "31.00", "", "1:01.00" }) } },
        { "swim, last blank", 0, { { 1, 15.0f }, { 2, 31.0f }, { 3, 46.0f } },
            { g0(ann, 3, { "15.00", "31.00", "46.00" }) } },
        { "swim, eleven slots, the tenth blank", 0, { { 1, 15.0f }, { 9, 55.0f }, { 11, 105.0f } },
            { g0(ann, 11, { "15.00", "", "", "", "", "", "", "", "55.00" }),
                g0(ann, 11, { "1:05.00" }) } },
        { "relay of 8, middle blank", m_relay,
            { { 1, 14.0f }, { 2, 28.0f }, { 3, 42.0f }, { 4, 56.0f }, { 6, 124.0f }, { 7, 138.0f },
                { 8, 150.0f } },
            { g0("Lane, Kid1", 2, { "14.00", "28.00" }), g0("Lane, Kid2", 2, { "42.00", "56.00" }),
                g0("Lane, Kid3", 2, { "", "1:24.00" }),
                g0("Lane, Kid4", 2, { "1:38.00", "1:50.00" }) },
            25 },
        { "relay of 8, last blank", m_relay,
            { { 1, 14.0f }, { 2, 28.0f }, { 3, 42.0f }, { 4, 56.0f }, { 5, 110.0f }, { 6, 124.0f },
                { 7, 138.0f } },
            { g0("Lane, Kid1", 2, { "14.00", "28.00" }), g0("Lane, Kid2", 2, { "42.00", "56.00" }),
                g0("Lane, Kid3", 2, { "1:10.00", "1:24.00" }), g0("Lane, Kid4", 2, { "1:38.00" }) },
            25 },
        { "relay of 4, first blank", m_relay, { { 2, 56.0f }, { 3, 124.0f }, { 4, 150.0f } },
            { g0("Lane, Kid2", 1, { "56.00" }), g0("Lane, Kid3", 1, { "1:24.00" }),
                g0("Lane, Kid4", 1, { "1:50.00" }) } },
        { "400 by 50s, the last split missing", relay400, eight.first(7),
            { g0("Lane, Kid1", 2, { "14.00", "28.00" }), g0("Lane, Kid2", 2, { "42.00", "56.00" }),
                g0("Lane, Kid3", 2, { "1:10.00", "1:24.00" }),
                g0("Lane, Kid4", 2, { "1:38.00" }) } },
        { "400 by 50s, the last two legs without splits", relay400, eight.first(4),
            { g0("Lane, Kid1", 2, { "14.00", "28.00" }),
                g0("Lane, Kid2", 2, { "42.00", "56.00" }) } },
        { "400 by 50s, a short split stored after the eighth", relay400,
            eight + QList<std::pair<int, float>> { { 9, 0.0f } },
            { g0("Lane, Kid1", 2, { "14.00", "28.00" }), g0("Lane, Kid2", 2, { "42.00", "56.00" }),
                g0("Lane, Kid3", 2, { "1:10.00", "1:24.00" }),
                g0("Lane, Kid4", 2, { "1:38.00", "1:50.00" }) } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *table : { "Splits", "RelayNames", "Seeding", "Results", "Entry" })
            db().exec(QStringLiteral("DELETE FROM %1").arg(table));
        int key = 0;
        if (c.relayEvent) {
            key = m_entry.AddSwimmer(m_teamA, c.relayEvent, 1, 155.0f, 0, 0);
            RelayNames legs;
            legs.setDB(db());
            for (int i = 0; i < kids.size(); ++i)
                legs.addRelayKid(key, kids.at(i), i + 1);
        } else {
            key = m_entry.AddSwimmer(m_ann, m_free, 1, 30.15f, 0, 0);
        }
        setResult(key, 150.0f);
        addSplitsAt(key, c.splits);

        SDIFile sdi;
        QList<QByteArray> got;
        for (const QByteArray &record : recordsOf(resultsFile(sdi, false, c.splitDistance))) {
            if (!record.startsWith("G0"))
                continue;
            const int count = field(record, 57, 2).trimmed().toInt();
            QList<QByteArray> filled;
            for (int i = 0; i < 10; ++i) {
                const QByteArray slot = field(record, 64 + 8 * i, 8).trimmed();
                if (i < count)
                    filled << slot;
                else
                    EXPECT_EQ(slot, QByteArray()) << "past the swim's slots";
            }
            got << g0(field(record, 16, 28).trimmed(), count, filled);
        }
        EXPECT_EQ(got, c.g0s);
    }
}

// A relay final goes out with its own legs and splits: one F0 per swimmer of either swim, with
// the leg swum in the prelim (column 77) and in the final (79), "0" for a swim not swum, and
// after it that swimmer's share of each swim's splits ("P", "F"). A relay with no legs
// carries its swims' splits itself, after its E0.
TEST_F(SdiWriterTest, RelayFinalHasItsOwnLegsAndSplits)
{
    const int relay400 = event("4", "F", 11, 12, 400, 6, true);
    QString sex = "F";
    const int teamB = m_swimmers.AddSwimmer("Sea SC", "", "B", "", 0, QDate(1899, 12, 30), sex, "",
        m_club, { .attached = true, .relayTeam = true });
    QList<int> kids;
    for (const char *name : { "One", "Two", "Three", "Four", "Five" })
        kids << swimmer(QString("Leg%1").arg(name), "", "Kid", 11, QDate(2014, 1, 1), "F", "");
    RelayNames legs;
    legs.setDB(db());
    auto swims = [&](int team, const QList<int> &prelimLegs, const QList<int> &finalLegs) {
        const int prelim = m_entry.AddSwimmer(team, relay400, 1, 250.0f, 1, 4);
        setResult(prelim, 248.0f);
        const int final = addFinal(prelim, 246.0f, 1, 1, 4);
        for (int i = 0; i < prelimLegs.size(); ++i)
            legs.addRelayKid(prelim, kids.at(prelimLegs.at(i)), i + 1);
        for (int i = 0; i < finalLegs.size(); ++i)
            legs.addRelayKid(final, kids.at(finalLegs.at(i)), i + 1);
        return std::make_pair(prelim, final);
    };
    // LegFive swims the final in LegFour's place; LegOne and LegTwo change legs; the final's
    // fourth split was not taken.
    const auto [prelimA, finalA] = swims(m_teamA, { 0, 1, 2, 3 }, { 1, 0, 2, 4 });
    addSplits(prelimA, { 30, 101, 132, 203, 234, 305, 336, 408 });
    addSplitsAt(finalA,
        { { 1, 29.5f }, { 2, 100 }, { 3, 131 }, { 5, 232 }, { 6, 303 }, { 7, 334 }, { 8, 406 } });
    const auto [prelimB, finalB] = swims(teamB, {}, {});
    addSplits(prelimB, { 31, 102 });
    addSplits(finalB, { 30, 100 });

    SDIFile sdi;
    QStringList got;
    for (const QByteArray &record : recordsOf(resultsFile(sdi))) {
        const QByteArray type = record.left(2);
        if (type == "E0") {
            got << "E0 " + field(record, 12, 1) + " " + field(record, 19, 2).trimmed();
        } else if (type == "F0") {
            got << "F0 " + field(record, 23, 28).trimmed() + " " + field(record, 77, 3);
        } else if (type == "G0") {
            QByteArrayList times;
            for (int i = 0; i < field(record, 57, 2).trimmed().toInt(); ++i)
                times << field(record, 64 + 8 * i, 8).trimmed();
            got << "G0 " + field(record, 144, 1) + " " + field(record, 16, 28).trimmed() + " "
                    + times.join(',');
        }
    }
    EXPECT_EQ(got,
        QStringList({ "E0 A 5", //
            "F0 Kid, LegOne 102", "G0 P Kid, LegOne 30.00,1:01.00", "G0 F Kid, LegOne 1:31.00,",
            "F0 Kid, LegTwo 201", "G0 P Kid, LegTwo 1:32.00,2:03.00",
            "G0 F Kid, LegTwo 29.50,1:00.00", //
            "F0 Kid, LegThree 303", "G0 P Kid, LegThree 2:34.00,3:05.00",
            "G0 F Kid, LegThree 2:32.00,3:03.00", //
            "F0 Kid, LegFour 400", "G0 P Kid, LegFour 3:36.00,4:08.00", //
            "F0 Kid, LegFive 004", "G0 F Kid, LegFive 3:34.00,4:06.00", //
            "E0 B 0", "G0 P  31.00,1:02.00", "G0 F  30.00,1:00.00" }));
}

TEST_F(SdiWriterTest, VerificationFile)
{
    team clubs;
    clubs.setDB(db());
    const int empty = clubs.AddTeam("AAA", "No Swimmers", "", "PC");
    (void)empty;
    const int other = clubs.AddTeam("ZZZ", "Other Club", "", "PC");
    swimmer("Ann", "B", "Harper", 9, QDate(2014, 3, 7), "F", "", other);
    // A club of relay teams alone has no athlete to verify.
    QString sex = "M";
    m_swimmers.AddSwimmer("Relays", "", "A", "", 0, QDate(1899, 12, 30), sex, "",
        clubs.AddTeam("RRR", "Relays Only", "", "PC"), { .attached = true, .relayTeam = true });
    SDIFile sdi;
    sdi.setDB(db());
    sdi.setSwimOrg(5);
    ASSERT_TRUE(sdi.writeUSSVerification(QDir(folder()).filePath("verify"), "Jane", "555-1212"));
    const QList<QByteArray> records = recordsOf(readBytes(sdi.fileName()));
    // The clubs without swimmers are left out, and so is relay team "A"; Ann of the second
    // club has the name columns of the D0 just before, and a D3 of her own (no ID): a reader
    // tells the two Anns apart by it.
    ASSERT_EQ(types(records), "A0 B1 C1 C2 D0 D3 C1 C2 D0 D3 Z0");
    for (const QByteArray &record : records.mid(0, records.size() - 1)) {
        if (!record.startsWith("D3")) {
            EXPECT_EQ(record.at(2), '1') << record.left(2).toStdString();
        }
    }
    EXPECT_EQ(field(records[2], 12, 6), "PCSSC ");
    EXPECT_EQ(field(records[4], 12, 28), QByteArray("Harper, Ann B").leftJustified(28));
    EXPECT_EQ(records[4].mid(66), QByteArray(94, ' '));
    EXPECT_EQ(field(records[6], 12, 6), "PCZZZ ");
    EXPECT_EQ(field(records[8], 12, 28), QByteArray("Harper, Ann B").leftJustified(28));
    EXPECT_EQ(records[9], columns({ { 1, "D3" }, { 17, "Ann" } }));
    EXPECT_EQ(records.last(), columns({ { 1, "Z0" }, { 12, "01" }, { 14, "QVR Natra 6.0" } }));
    EXPECT_EQ(field(records.first(), 12, 2), "01");
}

// D0 columns 73-76 and E0 columns 27-30 hold the event's number as the meet shows it, so that
// the file finds the same events when it is read back; the key only for a number that is no
// whole number of four digits.
TEST_F(SdiWriterTest, EventsGoOutWithTheirNumbers)
{
    const struct
    {
        const char *number;
        bool keyWritten;
    } cases[] = { { "12", false }, { "0040", false }, { " 7 ", false }, { "7B", true },
        { "12345", true }, { "", true }, { "0", true } };
    m_entry.AddSwimmer(m_ann, m_free, 1, 30.15f, 0, 0);
    m_entry.AddSwimmer(m_teamA, m_relay, 1, 155.0f, 0, 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        db().exec("UPDATE Events SET EventNumber = ? WHERE EventKey IN (?, ?)",
            { c.number, m_free, m_relay });
        SDIFile sdi;
        const QList<QByteArray> records = recordsOf(clubFile(sdi));
        ASSERT_EQ(types(records), "A0 B1 C1 C2 D0 D3 E0 Z0");
        const QByteArray number = QByteArray(c.number).trimmed();
        const QByteArray expected
            = c.keyWritten ? QByteArray::number(m_free) : QByteArray::number(number.toInt());
        EXPECT_EQ(field(records[4], 73, 4), expected.leftJustified(4));
        EXPECT_EQ(field(records[6], 27, 4),
            (c.keyWritten ? QByteArray::number(m_relay) : expected).leftJustified(4));
    }
}

// Places, heats, lanes and points of each kind of swim, and the columns they go into.
TEST_F(SdiWriterTest, PlacesHeatsLanesAndPointsOfEverySwim)
{
    const int back = event("4", "F", 11, 12, 100, 2, true);
    const int medley = event("5", "F", 11, 12, 200, 7, true);
    const int timed = m_entry.AddSwimmer(m_ann, m_free, 1, 30.15f, 2, 4);
    setResult(timed, 31.2f);
    const int prelim = m_entry.AddSwimmer(m_ann, back, 1, 70.0f, 3, 6);
    setResult(prelim, 71.0f);
    addFinal(prelim, 69.0f, 3, 1, 5);
    const int relayTimed = m_entry.AddSwimmer(m_teamA, m_relay, 1, 155.0f, 4, 2);
    setResult(relayTimed, 150.0f);
    const int relayPrelim = m_entry.AddSwimmer(m_teamA, medley, 1, 170.0f, 2, 7);
    setResult(relayPrelim, 165.0f);
    addFinal(relayPrelim, 160.0f, 2, 1, 4);
    db().exec("UPDATE Results SET Place = 9 WHERE ResultKey IN (?, ?)", { prelim, relayPrelim });
    db().exec("UPDATE Results SET Place = 6 WHERE ResultKey IN (?, ?)", { timed, relayTimed });
    db().exec("UPDATE Entry SET Points = 11.6");

    SDIFile sdi;
    const QList<QByteArray> records = recordsOf(resultsFile(sdi));
    ASSERT_EQ(types(records), "A0 B1 C1 C2 D0 D3 D0 E0 E0 Z0");
    const struct
    {
        const char *what;
        int record;
        int first;
        QByteArray columns;
    } cases[] = {
        // heats and lanes 125-132, places 133-138, points 139-142
        { "timed final", 4, 125, "    2 4    6  12  " },
        { "prelims and final", 6, 125, "3 6 1 5 9  3  12  " },
        // heats and lanes 82-89, places 90-95, points 96-99
        { "timed-final relay", 7, 82, "    4 2    6  12  " },
        { "relay with a final", 8, 82, "2 7 1 4 9  2  12  " },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(field(records[c.record], c.first, int(c.columns.size())), c.columns);
    }
}

// A prelims/finals event placed by the program's own placing (the prelims as their printout
// places them, then the final heats) before the file is written: each swimmer's prelim place
// goes into 133-135 and the final's heat, lane, time and place into 116-138. A disqualified
// finalist writes "DQ" and no place, a final not swum yet no time and no place, and an
// alternate (lane 11 of the final, not swum) nothing of a final at all.
TEST_F(SdiWriterTest, FinalsColumnsOfAPlacedEvent)
{
    const int back = event("4", "F", 11, 12, 100, 2, true);
    const struct
    {
        const char *last;
        float prelim;
        float final;
        bool dq;
        int finalLane;
        QByteArray columns; // 116-138
    } cases[] = {
        { "Winner", 70.0f, 69.0f, false, 4, "69.00   L1 1 1 4 1  1  " },
        { "Disqualified", 71.0f, 68.0f, true, 5, "DQ      L1 2 1 5 2     " },
        { "Second", 72.0f, 70.0f, false, 3, "70.00   L1 3 1 3 3  2  " },
        { "Notswum", 73.0f, 0.0f, false, 6, "        L1 4 1 6 4     " },
        { "Alternate", 74.0f, 0.0f, false, 11, "         1 5     5     " },
    };
    int lane = 0;
    for (const auto &c : cases) {
        const int kid = swimmer("Kim", "", QString::fromLatin1(c.last), 12, QDate(2014, 1, 1), "F",
            QStringLiteral("ID") + QString::fromLatin1(c.last));
        const int prelim = m_entry.AddSwimmer(kid, back, 1, 75.0f, 1, ++lane);
        setResult(prelim, c.prelim);
        const int final = addFinal(prelim, c.final, 0, 1, c.finalLane);
        setResult(final, c.final, c.dq);
    }
    Scoring scoring;
    scoring.setDB(db());
    scoring.setCurrentEvent(back);
    scoring.placeSingleLevel(false);
    scoring.doScoring(back, true);

    SDIFile sdi;
    const QList<QByteArray> records = recordsOf(resultsFile(sdi));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.last);
        QByteArray columns;
        for (const QByteArray &record : records) {
            if (record.startsWith("D0") && record.contains(c.last))
                columns = field(record, 116, 23);
        }
        EXPECT_EQ(columns, c.columns);
    }
}
