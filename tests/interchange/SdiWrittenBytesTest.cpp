#include "entries/Entry.h"
#include "entries/Swimmers.h"
#include "entries/team.h"
#include "interchange/SDIFile.h"
#include "interchange/SdiText.h"
#include "interchange/TestEvents.h"
#include "meet/RelayNames.h"
#include "support/TestMeetDb.h"

#include <QDate>
#include <QDir>

// The files the writer makes of one small meet that holds every kind of swim a file carries,
// byte for byte as they were written when the writer still read the meet swim by swim (one
// query per swimmer, per swim's seeding, final, splits and legs): the files it writes from a
// club's rows read all at once must not differ in one byte. The golden files are in
// golden/; only the date of the A0 record (columns 106-113) is today's. Their relay records are
// as the writer gives each leg its share of the slots by the relay's distance and the split
// distance (a quarter of the slots, with the distance they make, where the stored splits are
// finer and reach the fourth leg), a relay whose named legs cannot carry all its splits its own
// G0 after the E0 (six 25s of a 200 exported by 50s do not reach the fourth leg), and a relay
// final its own legs and splits. A diver's seed goes out as points ("200.00"). A split of 11.00
// or less goes out like any other, and an individual swim's G0 says the finer split distance
// its splits are at where the swim holds more of them than of the export's (Ann's two in a 50,
// Cal's twelve in a 500: 25).
//
// The meet: three clubs (one without swimmers, one without an LSC), athletes with a birthday,
// with none but a dated ID, with none at all, with a legal name, unattached, without an age,
// two of the same name in two clubs, one athlete whose first entry is in a relay event;
// relay teams with a letter, with none, with a "-" before it; timed finals, prelims with
// finals (a final swum, one disqualified, an alternate's lane, a heat 0 row, a swim-off),
// diving, a mixed event, an event numbered "7A"; results disqualified, scratched, no time,
// 0; splits with a gap, a repeated and a 0 sequence, one of 11.00 or less, more than ten;
// relays of four and of five legs, a leg from another club, a swim with two seeding rows.
class SdiWrittenBytesTest : public TestMeetDb
{
protected:
    void SetUp() override
    {
        TestMeetDb::SetUp();
        m_swimmers.setDB(db());
        m_entry.setDB(db());
        m_legs.setDB(db());
        Transaction tx(db());
        buildMeet();
        tx.commit();
    }

    int event(const QString &number, const QString &sex, int minage, int maxage, int distance,
        int strokeKey, bool final)
    {
        return addTestEvent(db(), number, sex, minage, maxage, distance, strokeKey, final);
    }

    int athlete(int club, const QString &first, const QString &initial, const QString &last,
        const QString &legal, int age, const QDate &birthday, QString sex, const QString &id,
        bool attached = true)
    {
        return m_swimmers.AddSwimmer(first, initial, last, legal, age, birthday, sex, id, club,
            { .attached = attached, .relayTeam = false });
    }

    int relayTeam(int club, const QString &name, const QString &letter, QString sex)
    {
        return m_swimmers.AddSwimmer(name, "", letter, "", 0, QDate(1899, 12, 30), sex, "", club,
            { .attached = true, .relayTeam = true });
    }

    // The swim's result, place, entry points and flags.
    void swum(int resultKey, float result, int place = 0, float points = 0, bool dq = false,
        bool scratch = false)
    {
        db().exec("UPDATE Results SET Result = ?, Place = ?, DQ = ?, Scratch = ? WHERE "
                  "ResultKey = ?",
            { result, place, dq, scratch, resultKey });
        db().exec("UPDATE Entry SET Points = ? WHERE Entrykey = (SELECT Entrykey FROM Results "
                  "WHERE ResultKey = ?)",
            { points, resultKey });
    }

    // A later swim of the first swim's entry (race type 3 final, 4 swim-off) in that heat
    // and lane.
    int laterSwim(
        int resultKey, int raceType, float result, int place, int heat, int lane, bool dq = false)
    {
        db().exec("INSERT INTO Results (Entrykey, Result, Backup, raceType, Place, DQ, Scratch, "
                  "CourseKey) SELECT Entrykey, ?, 10000, ?, ?, ?, 0, 1 FROM Results "
                  "WHERE ResultKey = ?",
            { result, raceType, place, dq, resultKey });
        const int key = int(db().lastInsertRowId());
        seed(key, heat, lane);
        return key;
    }

    void seed(int resultKey, int heat, int lane)
    {
        db().exec("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, ?, ?)",
            { resultKey, heat, lane });
    }

    // Splits as (sequence, time).
    void splitsOf(int resultKey, const QList<std::pair<int, float>> &splits)
    {
        for (const auto &[sequence, time] : splits)
            db().exec("INSERT INTO Splits (ResultKey, Time, Sequence) VALUES (?, ?, ?)",
                { resultKey, time, sequence });
    }

    QList<std::pair<int, float>> evenSplits(int count, float each)
    {
        QList<std::pair<int, float>> out;
        for (int i = 1; i <= count; ++i)
            out.append({ i, each * float(i) });
        return out;
    }

    void legsOf(int resultKey, const QList<int> &swimmers)
    {
        for (int i = 0; i < swimmers.size(); ++i)
            m_legs.addRelayKid(resultKey, swimmers.at(i), i + 1);
    }

    void buildMeet()
    {
        const QDate none(1899, 12, 30);
        const int free50 = event("1", "F", 11, 12, 50, 1, false);
        const int back100 = event("2", "M", 0, 99, 100, 2, true);
        const int im200 = event("3", "N", 0, 99, 200, 5, false);
        const int freeRelay = event("4", "F", 11, 12, 200, 6, false);
        const int medleyRelay = event("5", "M", 13, 14, 200, 7, true);
        const int diving = event("6", "F", 0, 99, 1, 8, false);
        const int fly100 = event("7A", "F", 13, 14, 100, 4, true);
        const int free500 = event("8", "M", 9, 10, 500, 1, false);

        team clubs;
        clubs.setDB(db());
        m_clubs << clubs.AddTeam("SSC", "Sea Swim Club", "Sea SC", "PC");
        clubs.setAddress("1 Pool Road", "Suite 2", "Bay Town", "CA", "94000");
        clubs.setContact("", "Coach Carter", "555-9999", "", "");
        m_clubs << clubs.AddTeam("NBA", "North Bay Aquatics", "NB Aq", "");
        clubs.setContact("", "Coach Nash", "", "", "");
        m_clubs << clubs.AddTeam("EMP", "Empty Club", "Empty", "PC");
        const int sea = m_clubs[0];
        const int bay = m_clubs[1];

        const int ann
            = athlete(sea, "Ann", "B", "Harper", "", 12, QDate(2014, 3, 7), "F", "030714ANNBHARP");
        const int bea = athlete(sea, "Bea", "", "Cole", "", 11, none, "F", "051214BEACOLE");
        const int cal = athlete(sea, "Cal", "", "Dunn", "", 14, QDate(2012, 1, 2), "M", "", false);
        const int dee = athlete(
            sea, "Dee", "", "O'Brien", "Deirdre", 13, QDate(2013, 5, 6), "F", "050613DEIRDREO");
        const int eve = athlete(sea, "Eve", "", "Fox", "", 0, none, "F", "");
        db().exec("UPDATE Swimmer SET Birthday = NULL WHERE SwimmerKey = ?", { eve });
        const int gus
            = athlete(sea, "Gus", "", "Hale", "", 10, QDate(2016, 2, 2), "M", "020216GUSHALE");
        const int ivy = athlete(sea, "Ivy", "", "Jones", "", 12, QDate(2014, 8, 8), "F", "");
        const int teamA = relayTeam(sea, "Sea SC", "A", "F");
        const int teamNone = relayTeam(sea, "Sea SC", "", "F");
        const int teamB = relayTeam(sea, "Sea SC", "B", "M");
        const int teamC = relayTeam(sea, "Sea SC", "-C", "M");
        const int teamNt = relayTeam(sea, "Sea SC", "D", "F");

        const int gus2
            = athlete(bay, "Gus", "", "Hale", "", 11, QDate(2015, 7, 7), "M", "070715GUSHALE");
        const int hal
            = athlete(bay, "Hal", "", "Ives", "", 9, QDate(2017, 1, 1), "M", "010117HALIVES");
        const int bayA = relayTeam(bay, "NB Aq", "A", "M");

        // Ann: a timed final placed and scored, a mixed event with a result of 0, a prelim
        // and its final.
        int r = m_entry.AddSwimmer(ann, free50, 1, 30.15f, 1, 4);
        swum(r, 29.5f, 1, 20);
        splitsOf(r, { { 1, 15.0f }, { 2, 29.5f } });
        swum(m_entry.AddSwimmer(ann, im200, 2, 120.0f, 0, 0), 0);
        r = m_entry.AddSwimmer(ann, fly100, 1, 65.0f, 2, 3);
        swum(r, 64.2f, 2, 0);
        splitsOf(r, { { 1, 31.0f }, { 2, 64.2f } });
        const int annFinal = laterSwim(r, 3, 63.9f, 1, 1, 4);
        splitsOf(annFinal, { { 1, 30.8f }, { 2, 63.9f } });
        db().exec("UPDATE Entry SET Points = 16 WHERE Entrykey = (SELECT Entrykey FROM Results "
                  "WHERE ResultKey = ?)",
            { r });

        // Bea: disqualified; diving, which a results file leaves out.
        swum(m_entry.AddSwimmer(bea, free50, 1, 31.0f, 1, 5), 31.2f, 0, 0, true);
        swum(m_entry.AddSwimmer(bea, diving, 1, 200.0f, 1, 1), 250.0f, 1, 20);

        // Cal: a prelim whose only later swims are an alternate's lane and a swim-off; a long
        // swim with a gap and a touch-pad fault in its splits.
        r = m_entry.AddSwimmer(cal, back100, 3, 70.0f, 1, 5);
        swum(r, 68.5f, 9, 0);
        laterSwim(r, 3, 10000.0f, 0, 2, 11);
        laterSwim(r, 4, 68.2f, 1, 1, 4);
        r = m_entry.AddSwimmer(cal, free500, 1, 600.0f, 1, 3);
        swum(r, 590.0f, 1, 20);
        QList<std::pair<int, float>> calSplits = evenSplits(12, 49.0f);
        calSplits.removeAt(6);
        calSplits[2].second = 10.5f;
        splitsOf(r, calSplits);

        // Dee: a no-time prelim; a prelim whose first later row is heat 0 and whose final was
        // disqualified.
        swum(m_entry.AddSwimmer(dee, back100, 1, 10000.0f, 0, 0), 10000.0f);
        r = m_entry.AddSwimmer(dee, fly100, 2, 66.0f, 1, 2);
        swum(r, 65.5f, 3, 0);
        laterSwim(r, 3, 10000.0f, 0, 0, 0);
        laterSwim(r, 3, 66.1f, 0, 1, 3, true);

        // Eve: scratched; a no-time seed and swim.
        swum(m_entry.AddSwimmer(eve, free50, 1, 32.0f, 2, 1), 33.0f, 0, 0, false, true);
        swum(m_entry.AddSwimmer(eve, im200, 1, 10000.0f, 0, 0), 10000.0f);

        // Gus: splits with a repeated and a 0 sequence.
        r = m_entry.AddSwimmer(gus, free500, 1, 620.0f, 1, 2);
        swum(r, 615.0f, 2, 17);
        splitsOf(r, { { 1, 70.0f }, { 1, 71.0f }, { 0, 140.0f }, { 5, 350.0f } });

        // Ivy's first entry is in a relay event: her entries are written as a relay team's.
        swum(m_entry.AddSwimmer(ivy, freeRelay, 1, 150.0f, 2, 2), 149.0f, 0, 0);
        swum(m_entry.AddSwimmer(ivy, free500, 1, 700.0f, 2, 4), 690.0f, 3, 0);

        // Relays: five legs and eight splits; no letter, disqualified, six splits; a prelim
        // and its final with a leg of two; scratched; no time.
        r = m_entry.AddSwimmer(teamA, freeRelay, 1, 155.0f, 1, 3);
        swum(r, 150.0f, 1, 40);
        legsOf(r, { ann, bea, dee, eve, ivy });
        splitsOf(r, evenSplits(8, 18.75f));
        r = m_entry.AddSwimmer(teamNone, freeRelay, 1, 160.0f, 1, 4);
        swum(r, 158.0f, 0, 0, true);
        legsOf(r, { eve, dee, bea, ann });
        splitsOf(r, evenSplits(6, 26.0f));
        r = m_entry.AddSwimmer(teamB, medleyRelay, 1, 141.0f, 1, 4);
        swum(r, 140.0f, 3, 0);
        legsOf(r, { cal, gus });
        splitsOf(r, evenSplits(4, 35.0f));
        const int relayFinal = laterSwim(r, 3, 138.0f, 2, 1, 5);
        splitsOf(relayFinal, evenSplits(4, 34.5f));
        db().exec("UPDATE Entry SET Points = 34 WHERE Entrykey = (SELECT Entrykey FROM Results "
                  "WHERE ResultKey = ?)",
            { r });
        swum(m_entry.AddSwimmer(teamC, medleyRelay, 1, 146.0f, 2, 4), 145.0f, 0, 0, false, true);
        swum(m_entry.AddSwimmer(teamNt, freeRelay, 1, 170.0f, 2, 5), 10000.0f);

        // The other club: Gus Hale again, whose final has splits only; diving only; a relay
        // with a leg from the first club and two seeding rows.
        r = m_entry.AddSwimmer(gus2, back100, 1, 71.0f, 2, 4);
        swum(r, 71.0f, 4, 0);
        splitsOf(laterSwim(r, 3, 70.5f, 3, 1, 2), { { 1, 34.0f }, { 2, 70.5f } });
        swum(m_entry.AddSwimmer(hal, diving, 1, 180.0f, 1, 2), 190.0f, 2, 17);
        r = m_entry.AddSwimmer(bayA, medleyRelay, 1, 150.0f, 2, 6);
        seed(r, 9, 9);
        swum(r, 149.5f, 4, 0);
        legsOf(r, { gus2, cal, hal });
    }

    // The bytes of one file, with the A0's date (today's) put back as golden files hold it.
    QByteArray undated(const QByteArray &bytes)
    {
        QByteArray out = bytes;
        const QByteArray today = QDate::currentDate().toString("MMddyyyy").toLatin1();
        EXPECT_EQ(out.mid(105, 8), today);
        out.replace(105, 8, "00000000");
        return out;
    }

    QList<int> m_clubs;
    Swimmers m_swimmers;
    Entry m_entry;
    RelayNames m_legs;
};

namespace {

QByteArray golden(const QString &name)
{
    return readBytes(QDir(QStringLiteral(POOLWICK_WRITER_GOLDEN)).filePath(name));
}

// Equal bytes; else the first record that differs, both ways.
void expectSameRecords(const QByteArray &written, const QByteArray &expected)
{
    if (written == expected)
        return;
    const qsizetype records = qMax(written.size(), expected.size()) / 162 + 1;
    for (qsizetype i = 0; i < records; ++i) {
        const QByteArray got = written.mid(i * 162, 160);
        const QByteArray want = expected.mid(i * 162, 160);
        if (got != want || written.mid(i * 162 + 160, 2) != expected.mid(i * 162 + 160, 2)) {
            ADD_FAILURE() << "record " << i + 1 << " differs:\n  written  [" << got.toStdString()
                          << "]\n  expected [" << want.toStdString() << "]";
            return;
        }
    }
}

} // namespace

TEST_F(SdiWrittenBytesTest, ClubEntryFiles)
{
    for (int i = 0; i < m_clubs.size(); ++i) {
        SCOPED_TRACE(i);
        SDIFile sdi;
        sdi.setDB(db());
        sdi.setSwimOrg(1);
        sdi.createFile(QDir(folder()).filePath(QString("club%1").arg(i)));
        sdi.writeHeader("Jane Contact", "5551212", false, {}, {}, {}, {}, {}, {});
        sdi.writeTeamHeader(m_clubs[i], {});
        sdi.writeTeamEntry(m_clubs[i]);
        ASSERT_TRUE(sdi.writeEndSDI(false)) << sdi.lastError().toStdString();
        const QByteArray written = undated(readBytes(sdi.fileName()));
        expectSameRecords(written, golden(QString("club%1.sd3").arg(i)));
    }
}

// Two results files: without no-time swims, prelims in yards and finals in long course, 50
// cumulative; with them, short course both, 25 interval. The second is written by the object
// that wrote the first, as the export dialog's object writes one file after another.
TEST_F(SdiWrittenBytesTest, ResultsFiles)
{
    SDIFile sdi;
    sdi.setDB(db());
    const struct
    {
        bool allowNT;
        int prelimCourse, finalCourse;
        int splitDistance;
        const char *splitCode;
        const char *name;
    } cases[] = {
        { false, 1, 2, 50, "C", "results-a.sd3" },
        { true, 3, 3, 25, "I", "results-b.sd3" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sdi.setAllowNTs(c.allowNT);
        sdi.setPrelimCourse(c.prelimCourse);
        sdi.setFinalCourse(c.finalCourse);
        sdi.setSwimOrg(1);
        sdi.setSplitDist(c.splitDistance, c.splitCode);
        sdi.createFile(QDir(folder()).filePath(c.name));
        sdi.writeHeader(
            "Jane Contact", "555-1212", true, "3", "1 Pool Road", "", "Bay Town", "CA", "94000");
        for (int club : m_clubs) {
            sdi.writeTeamHeader(club, {});
            sdi.writeTeamResults(club);
        }
        ASSERT_TRUE(sdi.writeEndSDI(true)) << sdi.lastError().toStdString();
        const QByteArray written = undated(readBytes(sdi.fileName()));
        expectSameRecords(written, golden(c.name));
    }
}

TEST_F(SdiWrittenBytesTest, VerificationFile)
{
    SDIFile sdi;
    sdi.setDB(db());
    ASSERT_TRUE(sdi.writeUSSVerification(QDir(folder()).filePath("verify"), "Jane", "555-1212"));
    const QByteArray written = undated(readBytes(sdi.fileName()));
    expectSameRecords(written, golden("verify.sd3"));
}
