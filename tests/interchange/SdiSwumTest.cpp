#include "interchange/SDIFile.h"
#include "interchange/SdiTestMeet.h"
#include "interchange/SdiText.h"
#include "interchange/TestEvents.h"

#include <QDir>
#include <QFile>
#include <QHash>

// What a reading leaves as it was: an entry file, or results read as entries, rewrite nothing
// of a swim that holds a result; no reading gives a second swimmer a swim the meet holds; a
// relay listed again is the team that took it.

namespace {

const QByteArray A0
    = columns({ { 1, "A0" }, { 3, "1" }, { 4, "Ver. 3.0" }, { 12, "02" }, { 44, "Other Maker" } });
const QByteArray C1 = columns(
    { { 1, "C1" }, { 3, "1" }, { 12, "PCSSC" }, { 18, "Sea Swim Club" }, { 48, "Sea SC" } });
const QByteArray Z0 = columns({ { 1, "Z0" }, { 3, "1" }, { 12, "02" } });

// A swim of the meet's girls' 50 free (event 1, 11-12), timed final: seed, time, heat, lane.
QByteArray d0(const QByteArray &name, const QByteArray &time, const QByteArray &heat = "",
    const QByteArray &lane = "", const QByteArray &birth = "03072014")
{
    return columns({ { 1, "D0" }, { 3, "1" }, { 12, name }, { 52, "A" }, { 56, birth },
        { 64, "11" }, { 66, "F" }, { 67, "F" }, { 68, "50" }, { 72, "1" }, { 73, "1" },
        { 77, "1112" }, { 89, "40.00" }, { 97, "Y" }, { 116, time }, { 124, "Y" }, { 129, heat },
        { 131, lane } });
}

// A swim of the meet's mixed 200 free relay (event 2), timed final: letter "A", seed, time,
// heat and lane (blank in an entry file).
QByteArray e0(const QByteArray &seed, const QByteArray &time = "", const QByteArray &heat = "",
    const QByteArray &lane = "")
{
    return columns({ { 1, "E0" }, { 3, "1" }, { 12, "A" }, { 13, "PCSSC" }, { 21, "N" },
        { 22, "200" }, { 26, "6" }, { 27, "2" }, { 31, "1112" }, { 46, seed }, { 54, "Y" },
        { 73, time }, { 81, time.isEmpty() ? "" : "Y" }, { 86, heat }, { 88, lane } });
}

QByteArray f0(const QByteArray &name, const QByteArray &sex, const QByteArray &leg = "")
{
    return columns({ { 1, "F0" }, { 3, "1" }, { 16, "PCSSC" }, { 23, name }, { 66, "03072014" },
        { 74, "11" }, { 76, sex }, { 79, leg } });
}

// Four legs of one sex, named by a prefix ("Girl" gives "Girl1, Kim" to "Girl4, Kim").
QList<QByteArray> legs(const QByteArray &prefix, const QByteArray &sex, bool ordered = false)
{
    QList<QByteArray> out;
    for (int i = 1; i <= 4; ++i)
        out << f0(prefix + QByteArray::number(i) + ", Kim", sex,
            ordered ? QByteArray::number(i) : QByteArray());
    return out;
}

// Splits of the swim before it: 25s of a 50.
const QByteArray G0 = columns({ { 1, "G0" }, { 3, "1" }, { 16, "Ruiz, Mary" }, { 56, "1" },
    { 57, "2" }, { 59, "25" }, { 63, "C" }, { 64, "15.10" }, { 72, "31.20" }, { 144, "F" } });

QByteArray file(const QList<QByteArray> &records)
{
    QByteArray out;
    for (const QByteArray &record : { A0, C1 })
        out += line(record);
    for (const QByteArray &record : records)
        out += line(record);
    return out + line(Z0);
}

} // namespace

class SdiSwumTest : public SdiTestMeet
{
protected:
    void SetUp() override
    {
        SdiTestMeet::SetUp();
        addTestEvent(db(), "1", "F", 11, 12, 50, 1);
        addTestEvent(db(), "2", "N", 11, 12, 200, 6);
    }

    SdiImportResult entryFile(const QByteArray &bytes)
    {
        const QString path = QDir(folder()).filePath("club.sd3");
        EXPECT_TRUE(writeBytes(path, bytes));
        return m_sdi.readteamsd3(path);
    }
    SdiImportResult results(const QByteArray &bytes, bool asEntries = false)
    {
        const QString path = QDir(folder()).filePath("results.sd3");
        EXPECT_TRUE(writeBytes(path, bytes));
        return m_sdi.importResults(path, asEntries);
    }

    // Every entry of the meet, in key order: swimmer (a relay team by letter and sex), seed,
    // and each swim's time, heat and lane, its splits and its legs in order.
    QString meet()
    {
        return db()
            .scalar(
                "SELECT group_concat(line, ' | ') FROM (SELECT CASE WHEN Swimmer.RelayTeam <> 0 "
                "THEN Swimmer.Lname || Swimmer.Sex ELSE Swimmer.Lname || ', ' || Swimmer.Frname "
                "END || ' seed ' || printf('%.2f', Entry.SeedTime) || IFNULL((SELECT "
                "group_concat(swim, ' ') FROM (SELECT ' swim ' || printf('%.2f', Results.Result) "
                "|| ' ' || IFNULL(Seeding.Heat, 0) || '/' || IFNULL(Seeding.Lane, 0) || "
                "IFNULL(' splits ' || (SELECT group_concat(printf('%.2f', Time), ',') FROM "
                "(SELECT Time FROM Splits WHERE Splits.ResultKey = Results.ResultKey ORDER BY "
                "Sequence)), '') || IFNULL(' legs ' || (SELECT group_concat(Lname, ',') FROM "
                "(SELECT Leg.Lname FROM RelayNames INNER JOIN Swimmer Leg ON Leg.SwimmerKey = "
                "RelayNames.swimmerKey WHERE RelayNames.ResultKey = Results.ResultKey ORDER BY "
                "RelayNames.\"Order\")), '') AS swim FROM Results LEFT JOIN Seeding ON "
                "Seeding.ResultKey = Results.ResultKey WHERE Results.Entrykey = Entry.Entrykey "
                "ORDER BY Results.ResultKey)), '') AS line FROM Entry INNER JOIN Swimmer ON "
                "Swimmer.SwimmerKey = Entry.SwimmerKey ORDER BY Entry.Entrykey)")
            .toString();
    }

    // Swims of one round held by two swimmers in one heat and lane with one time.
    int copies()
    {
        return count("SELECT COUNT(*) FROM Results A INNER JOIN Entry EA ON EA.Entrykey = "
                     "A.Entrykey INNER JOIN Seeding SA ON SA.ResultKey = A.ResultKey INNER JOIN "
                     "Results B ON B.ResultKey > A.ResultKey AND B.raceType = A.raceType AND "
                     "B.Result = A.Result INNER JOIN Entry EB ON EB.Entrykey = B.Entrykey AND "
                     "EB.EventKey = EA.EventKey AND EB.SwimmerKey <> EA.SwimmerKey INNER JOIN "
                     "Seeding SB ON SB.ResultKey = B.ResultKey AND SB.Heat = SA.Heat AND "
                     "SB.Lane = SA.Lane WHERE SA.Heat > 0 AND SA.Lane > 0 AND A.Result < 10000");
    }
};

// A club's girls' "A" swam the mixed relay (2:33.20, heat 6, lane 10) and its boys' "A", entered
// with legs of its own, did not. A results file that lists the girls' swim twice gives both
// listings to the girls' team, whichever team of the letter the file's meet or this one holds
// first; the boys' team keeps its entry and legs, and no swim is held twice.
TEST_F(SdiSwumTest, ARelayListedTwiceIsTheTeamThatTookIt)
{
    const struct
    {
        const char *what;
        bool boysFirst; // the boys' team is the club's first team of the letter
    } cases[] = { { "the girls' team first", false }, { "the boys' team first", true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *table :
            { "Teams", "Swimmer", "Entry", "Results", "Seeding", "Splits", "RelayNames" })
            db().exec(QString("DELETE FROM %1").arg(table));
        const QList<QByteArray> girls = QList<QByteArray> { e0("2:40.00") } + legs("Girl", "F");
        const QList<QByteArray> boys = QList<QByteArray> { e0("2:45.00") } + legs("Boy", "M");
        ASSERT_TRUE(entryFile(file(c.boysFirst ? boys + girls : girls + boys)).imported);
        const QList<QByteArray> swum
            = QList<QByteArray> { e0("2:40.00", "2:33.20", " 6", "10") } + legs("Girl", "F", true);
        ASSERT_TRUE(results(file(swum)).imported);
        const QString once = meet();
        ASSERT_TRUE(once.contains("AF seed 240.00 swim 233.20 6/10 legs Girl1,Girl2,Girl3,Girl4"))
            << once.toStdString();
        const SdiImportResult twice = results(file(swum + swum));
        ASSERT_TRUE(twice.imported);
        EXPECT_EQ(twice.summary().toStdString(),
            "0 clubs and 0 swimmers added, 0 entries made, 2 entries already in the meet "
            "(results updated).");
        EXPECT_EQ(meet().toStdString(), once.toStdString());
        EXPECT_EQ(copies(), 0);
    }
}

// A club's entry file enters a mixed relay's two teams of a letter, one with legs and one
// without, each with a seed of its own or both with one seed. Read into an empty meet, each
// listing is a team and an entry of its own (a listing names no swim, so none is one read
// before). Read again, in the same order or another (the club's file as another program lists
// it), each listing takes the team whose entry holds its seed, the one listed without legs the
// team that holds none, not the lower key: nothing changes, and legs the file names anew
// replace the ones the team held.
TEST_F(SdiSwumTest, AnEntryFileReadAgainKeepsEachTeamsSeedAndLegs)
{
    const struct
    {
        const char *what;
        bool bareFirst[2]; // the relay listed without legs comes first, in each reading
        QByteArray legsSeed, bareSeed;
        QByteArray secondLegs = "Girl"; // the legs the second reading names
    } cases[] = {
        { "with legs first, then without legs first", { false, true }, "2:40.00", "2:45.00" },
        { "without legs first, then with legs first", { true, false }, "2:40.00", "2:45.00" },
        { "with legs first both times", { false, false }, "2:40.00", "2:45.00" },
        { "the faster without legs, listed first the second time", { false, true }, "2:45.00",
            "2:40.00" },
        { "one seed, with legs first, then without legs first", { false, true }, "2:40.00",
            "2:40.00" },
        { "one seed, without legs first both times", { true, true }, "2:40.00", "2:40.00" },
        { "one seed, other legs the second time, listed after the one without", { false, true },
            "2:40.00", "2:40.00", "Boy" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *table :
            { "Teams", "Swimmer", "Entry", "Results", "Seeding", "Splits", "RelayNames" })
            db().exec(QString("DELETE FROM %1").arg(table));
        const QList<QByteArray> bare { e0(c.bareSeed) };
        QString once;
        for (int reading = 0; reading < 2; ++reading) {
            SCOPED_TRACE(reading + 1);
            const QByteArray named = reading == 0 ? QByteArray("Girl") : c.secondLegs;
            const QList<QByteArray> withLegs
                = QList<QByteArray> { e0(c.legsSeed) } + legs(named, named == "Girl" ? "F" : "M");
            ASSERT_TRUE(
                entryFile(file(c.bareFirst[reading] ? bare + withLegs : withLegs + bare)).imported);
            if (reading == 0) {
                once = meet();
                // Each listing an entry of its own, the legs all on one.
                EXPECT_EQ(count("SELECT COUNT(DISTINCT ResultKey) FROM RelayNames"), 1);
            }
            // The listing with legs takes the team that held them: its legs are the file's.
            EXPECT_EQ(meet().toStdString(),
                QString(once).replace("Girl", QString::fromLatin1(named)).toStdString());
            EXPECT_EQ(count("SELECT COUNT(*) FROM Entry"), 2);
            EXPECT_EQ(count("SELECT COUNT(*) FROM RelayNames"), 4);
            EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer WHERE RelayTeam <> 0"), 2);
        }
    }
}

// A club's entry file that lists its mixed relay's girls' and boys' "A" twice (both, then both
// again; each right after itself; with a seed each or one seed; beside a team listed without
// legs; the girls' team alone), read into an empty meet, enters each team once, with its own seed
// and legs, as the file listing each once does: a listing that repeats one read before by team,
// seed and legs is that entry. Two listings of one seed without legs stay two entries: nothing
// tells them from the girls' and the boys' "A" entered alike. Read again, nothing changes.
TEST_F(SdiSwumTest, AClubFileListingItsRelayTwiceEntersItOnce)
{
    const QList<QByteArray> girls = QList<QByteArray> { e0("2:40.00") } + legs("Girl", "F");
    const QList<QByteArray> boys = QList<QByteArray> { e0("2:45.00") } + legs("Boy", "M");
    const QList<QByteArray> boysOfOneSeed = QList<QByteArray> { e0("2:40.00") } + legs("Boy", "M");
    const QList<QByteArray> bare { e0("2:40.00") };
    const struct
    {
        const char *what;
        QList<QByteArray> once, twice;
        int legs;
        int teams = 2;
    } cases[] = {
        { "both, then both again", girls + boys, girls + boys + girls + boys, 8 },
        { "each right after itself", girls + boys, girls + girls + boys + boys, 8 },
        { "one seed, both, then both again", girls + boysOfOneSeed,
            girls + boysOfOneSeed + girls + boysOfOneSeed, 8 },
        { "one seed, one without legs, the one with legs listed again", bare + girls,
            bare + girls + girls, 4 },
        { "the girls' team alone", girls, girls + girls, 4, 1 },
        { "one seed, both without legs", bare + bare, bare + bare, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto empty = [this] {
            for (const char *table :
                { "Teams", "Swimmer", "Entry", "Results", "Seeding", "Splits", "RelayNames" })
                db().exec(QString("DELETE FROM %1").arg(table));
        };
        empty();
        ASSERT_TRUE(entryFile(file(c.once)).imported);
        const QString once = meet();
        empty();
        for (int reading = 1; reading <= 2; ++reading) {
            SCOPED_TRACE(reading);
            ASSERT_TRUE(entryFile(file(c.twice)).imported);
            EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer WHERE RelayTeam <> 0"), c.teams);
            EXPECT_EQ(count("SELECT COUNT(*) FROM Entry"), c.teams);
            EXPECT_EQ(count("SELECT COUNT(*) FROM RelayNames"), c.legs);
            EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer WHERE RelayTeam = 0"), c.legs);
            EXPECT_EQ(meet().toStdString(), once.toStdString());
        }
    }
}

// An entry file read after a swim changes nothing of what was swum: a relay's time, its legs
// and its splits stay as they were, though the file names other legs (the club's older file,
// of the names before the desk renamed its swimmers), also where its seed is the time the relay
// swam (an entry seeded with it); a relay not swum takes the file's legs.
TEST_F(SdiSwumTest, AnEntryFileRewritesNoSwumRelay)
{
    const QByteArray relaySplits = columns({ { 1, "G0" }, { 3, "1" }, { 16, "Girl1, Kim" },
        { 56, "1" }, { 57, "1" }, { 59, "50" }, { 63, "C" }, { 64, "38.10" }, { 144, "F" } });
    for (const QByteArray seed : { "2:38.00", "2:33.20" }) {
        SCOPED_TRACE(seed == "2:38.00" ? "a seed of its own" : "the swum time as its seed");
        for (const char *table :
            { "Teams", "Swimmer", "Entry", "Results", "Seeding", "Splits", "RelayNames" })
            db().exec(QString("DELETE FROM %1").arg(table));
        const QList<QByteArray> entered = QList<QByteArray> { e0("2:40.00") } + legs("Girl", "F");
        ASSERT_TRUE(entryFile(file(entered)).imported);
        QList<QByteArray> swum
            = QList<QByteArray> { e0("2:40.00", "2:33.20", " 6", "10") } + legs("Girl", "F", true);
        swum.insert(2, relaySplits);
        ASSERT_TRUE(results(file(swum)).imported);
        const QString held = meet();
        ASSERT_TRUE(held.contains("splits 38.10 legs Girl1,Girl2,Girl3,Girl4"))
            << held.toStdString();

        const QList<QByteArray> older = QList<QByteArray> { e0(seed) } + legs("Old", "F");
        const SdiImportResult read = entryFile(file(older));
        ASSERT_TRUE(read.imported);
        QString expected = held;
        // The entry's seed is the file's.
        expected.replace("seed 240.00",
            QString::asprintf("seed %.2f", seed == "2:38.00" ? 238.0 : 233.2));
        EXPECT_EQ(meet().toStdString(), expected.toStdString());

        // Not swum, the relay's legs are the file's.
        db().exec("UPDATE Results SET Result = 10000");
        db().exec("DELETE FROM Splits");
        ASSERT_TRUE(entryFile(file(older)).imported);
        EXPECT_TRUE(meet().contains("legs Old1,Old2,Old3,Old4")) << meet().toStdString();
    }
}

// Results read as entries seed an entry not yet swum, and leave one that was swum as it was:
// its time, heat and lane, its splits and its seed.
TEST_F(SdiSwumTest, ResultsAsEntriesRewriteNoSwum)
{
    ASSERT_TRUE(
        results(file({ d0("Ruiz, Mary", "31.20", " 1", " 3"), G0, d0("Cruz, Cleo", "", "", "") }))
            .imported);
    const QString held = meet();
    ASSERT_EQ(held,
        "Ruiz, Mary seed 40.00 swim 31.20 1/3 splits 15.10,31.20 | Cruz, Cleo seed 40.00 swim "
        "0.00 0/0");
    db().exec("UPDATE Results SET Result = 10000 WHERE Result = 0");
    const SdiImportResult read = results(
        file({ d0("Ruiz, Mary", "29.90", " 2", " 4"), d0("Cruz, Cleo", "33.00", " 2", " 5") }),
        true);
    ASSERT_TRUE(read.imported);
    EXPECT_EQ(meet(),
        "Ruiz, Mary seed 40.00 swim 31.20 1/3 splits 15.10,31.20 | Cruz, Cleo seed 33.00 swim "
        "10000.00 0/0");
    EXPECT_TRUE(read.summary().contains("1 entry already swum kept as swum"))
        << read.summary().toStdString();
}

// Another meet's results read as entries into a meet seeded but not yet swum: each entry the
// meet seeded keeps its heat and lane (a relay its legs too), and only its seed time is the
// file's (the faster of its times); one not seeded is seeded afresh, a scratched one stays
// scratched in its seat. The summary says how many seats were kept; read again, the same.
TEST_F(SdiSwumTest, ResultsAsEntriesKeepTheSeatsOfASeededMeet)
{
    QList<QByteArray> entries { d0("Ruiz, Mary", ""), d0("Cruz, Cleo", ""),
        d0("Abbott, Ada", "", "", "", "05052014"), e0("2:40.00") };
    ASSERT_TRUE(entryFile(file(entries + legs("Old", "F"))).imported);
    // Seeded: Mary 1/2, Ada 1/3 (then scratched), the relay 1/4; Cleo left out of the heats.
    db().exec("UPDATE Seeding SET Heat = 1, Lane = CASE (SELECT Swimmer.Lname FROM Results "
              "JOIN Entry ON Entry.Entrykey = Results.Entrykey JOIN Swimmer ON "
              "Swimmer.SwimmerKey = Entry.SwimmerKey WHERE Results.ResultKey = "
              "Seeding.ResultKey) WHEN 'Ruiz' THEN 2 WHEN 'Abbott' THEN 3 WHEN 'A' THEN 4 ELSE "
              "0 END");
    db().exec("UPDATE Seeding SET Heat = 0 WHERE Lane = 0");
    db().exec("UPDATE Results SET Scratch = -1 WHERE Entrykey IN (SELECT Entrykey FROM Entry "
              "JOIN Swimmer ON Swimmer.SwimmerKey = Entry.SwimmerKey WHERE Lname = 'Abbott')");
    ASSERT_EQ(meet().toStdString(),
        "Ruiz, Mary seed 40.00 swim 10000.00 1/2 | Cruz, Cleo seed 40.00 swim 10000.00 0/0 | "
        "Abbott, Ada seed 40.00 swim 10000.00 1/3 | AN seed 240.00 swim 10000.00 1/4 legs "
        "Old1,Old2,Old3,Old4");
    QList<QByteArray> swum { d0("Ruiz, Mary", "29.90", " 2", " 4"),
        d0("Cruz, Cleo", "33.00", " 2", " 5"), d0("Abbott, Ada", "31.00", " 2", " 6", "05052014"),
        e0("2:35.00", "2:30.00", " 3", " 1") };
    const QByteArray other = file(swum + legs("New", "F"));
    for (int reading = 1; reading <= 2; ++reading) {
        SCOPED_TRACE(reading);
        const SdiImportResult read = results(other, true);
        ASSERT_TRUE(read.imported);
        EXPECT_EQ(meet().toStdString(),
            "Ruiz, Mary seed 29.90 swim 10000.00 1/2 | Abbott, Ada seed 40.00 swim 10000.00 1/3 "
            "| AN seed 230.00 swim 10000.00 1/4 legs Old1,Old2,Old3,Old4 | Cruz, Cleo seed "
            "33.00 swim 10000.00 0/0");
        EXPECT_EQ(read.summary().toStdString(),
            "0 clubs and 0 swimmers added, 0 entries made, 3 entries already in the meet (seed "
            "times updated), 1 scratched entry kept scratched, 2 seeded entries kept their heats "
            "and lanes.");
        EXPECT_EQ(copies(), 0);
    }
}

// A results file's record in a heat and lane where another swimmer holds the record's time is
// that swimmer's swim: it is not copied to the one its names found. Another time in the lane
// is a swim of its own. Changing a swim the meet held is said.
TEST_F(SdiSwumTest, NoReadingCopiesASwim)
{
    ASSERT_TRUE(results(file({ d0("Ruiz, Mary", "31.20", " 1", " 3") })).imported);
    const struct
    {
        const char *what;
        QByteArray record;
        const char *meet;
        const char *said;
    } cases[] = {
        { "another swimmer, the time held", d0("Abbott, Ada", "31.20", " 1", " 3", "05052014"),
            "Ruiz, Mary seed 40.00 swim 31.20 1/3",
            "1 swim another swimmer holds in its heat and lane not copied." },
        { "another swimmer, another time", d0("Abbott, Ada", "32.50", " 1", " 3", "05052014"),
            "Ruiz, Mary seed 40.00 swim 31.20 1/3 | Abbott, Ada seed 40.00 swim 32.50 1/3",
            "1 entry made." },
        { "the swimmer, another time", d0("Ruiz, Mary", "33.90", " 1", " 3"),
            "Ruiz, Mary seed 40.00 swim 33.90 1/3 | Abbott, Ada seed 40.00 swim 32.50 1/3",
            "1 entry already in the meet (results updated), 1 swim the meet held changed." },
        { "the swimmer, the time held", d0("Ruiz, Mary", "33.90", " 1", " 3"),
            "Ruiz, Mary seed 40.00 swim 33.90 1/3 | Abbott, Ada seed 40.00 swim 32.50 1/3",
            "1 entry already in the meet (results updated)." },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const SdiImportResult read = results(file({ c.record }));
        ASSERT_TRUE(read.imported);
        EXPECT_EQ(meet().toStdString(), c.meet);
        EXPECT_TRUE(read.summary().endsWith(c.said)) << read.summary().toStdString();
        EXPECT_EQ(copies(), 0);
    }
}

// A finalist scratched after her final time was saved, the first alternate typed into her lane:
// the results file writes her final as the layout writes a scratch ("SCR"), not as swum, and read
// into a new meet she stays scratched and the alternate holds the lane with her time.
TEST_F(SdiSwumTest, AScratchedFinalIsWrittenAsAScratch)
{
    // The 50 free with prelims (seats 125-128) and finals (129-132).
    auto swim = [](const QByteArray &name, const QByteArray &prelim, const QByteArray &lane,
                    const QByteArray &final, const QByteArray &finalLane) {
        return columns({ { 1, "D0" }, { 3, "1" }, { 12, name }, { 52, "A" }, { 56, "03072014" },
            { 64, "11" }, { 66, "F" }, { 67, "F" }, { 68, "50" }, { 72, "1" }, { 73, "1" },
            { 77, "1112" }, { 89, "40.00" }, { 97, "Y" }, { 98, prelim }, { 106, "Y" },
            { 116, final }, { 124, final.isEmpty() ? "" : "Y" }, { 125, " 1" }, { 127, lane },
            { 129, final.isEmpty() ? "" : " 1" }, { 131, finalLane } });
    };
    ASSERT_TRUE(results(file({ swim("Ruiz, Mary", "31.00", " 3", "30.50", " 4"),
                            swim("Cruz, Cleo", "31.50", " 4", "", "") }))
                    .imported);
    db().exec("UPDATE Results SET Scratch = -1 WHERE raceType = 3");
    db().exec("INSERT INTO Results (Entrykey, Result, Backup, Scratch, DQ, CourseKey, raceType, "
              "Place) SELECT Entrykey, 31.1, 10000, 0, 0, 1, 3, 0 FROM Entry JOIN Swimmer ON "
              "Swimmer.SwimmerKey = Entry.SwimmerKey WHERE Lname = 'Cruz'");
    db().exec("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, 1, 4)",
        { db().lastInsertRowId() });
    const int club = count("SELECT TeamKey FROM Teams");
    SDIFile writer;
    writer.setDB(db());
    writer.setSwimOrg(1);
    writer.setPrelimCourse(1);
    writer.setFinalCourse(1);
    const QString path = writer.createFile(QDir(folder()).filePath("scratched-final"));
    writer.writeHeader("Contact", "555-1212", true, {}, {}, {}, {}, {}, {});
    writer.writeTeamHeader(club, {});
    writer.writeTeamResults(club);
    ASSERT_TRUE(writer.writeEndSDI(true)) << writer.lastError().toStdString();
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QHash<QByteArray, QByteArray> finals; // D0 name -> columns 116-123
    for (const QByteArray &line : written.readAll().split('\n'))
        if (line.startsWith("D0"))
            finals.insert(line.mid(11, 28).trimmed(), line.mid(115, 8).trimmed());
    EXPECT_EQ(finals.value("Ruiz, Mary"), "SCR");
    EXPECT_EQ(finals.value("Cruz, Cleo"), "31.10");

    const auto fresh = MeetFixture::createMeet(QDir(folder()).filePath("fresh-final.sqlite"));
    addTestEvent(*fresh, "1", "F", 11, 12, 50, 1);
    SDIFile reader;
    reader.setDB(*fresh);
    ASSERT_TRUE(reader.importResults(path, false).imported);
    EXPECT_EQ(fresh
                  ->scalar("SELECT group_concat(Lname || ' ' || CASE WHEN Scratch <> 0 THEN "
                           "'SCR' ELSE printf('%.2f', Result) END || ' ' || Heat || '/' || Lane, "
                           "', ') FROM "
                           "(SELECT * FROM Results JOIN Entry ON Entry.Entrykey = "
                           "Results.Entrykey JOIN Swimmer ON Swimmer.SwimmerKey = "
                           "Entry.SwimmerKey JOIN Seeding ON Seeding.ResultKey = "
                           "Results.ResultKey WHERE raceType = 3 ORDER BY Lname)")
                  .toString()
                  .toStdString(),
        "Cruz 31.10 1/4, Ruiz SCR 1/4");
}

// A relay leg the desk holds without a first name, by her last name and middle initial, comes
// back from the program's own entry file and then its results file into a fresh meet as she is:
// her initial stays her initial, not her first name, also where it reaches the last column.
TEST_F(SdiSwumTest, ALegWithoutAFirstNameKeepsHerInitial)
{
    const auto legsOf = [](Database &meet) {
        return meet
            .scalar("SELECT group_concat(Lname || '/' || Frname || '/' || Initial, ',') FROM "
                    "(SELECT Swimmer.* FROM RelayNames INNER JOIN Swimmer ON Swimmer.SwimmerKey "
                    "= RelayNames.swimmerKey ORDER BY RelayNames.\"Order\")")
            .toString()
            .toStdString();
    };
    for (const QByteArray last : { "Lee", "Featherstonehaugh-Whitti" }) {
        SCOPED_TRACE(last.constData());
        for (const char *table :
            { "Teams", "Swimmer", "Entry", "Results", "Seeding", "Splits", "RelayNames" })
            db().exec(QString("DELETE FROM %1").arg(table));
        ASSERT_TRUE(entryFile(file({ e0("2:40.00"), f0(last + ",  H", "F"), f0("Lim, Ann", "F") }))
                        .imported);
        const std::string legs = last.toStdString() + "//H,Lim/Ann/";
        ASSERT_EQ(legsOf(db()), legs);
        db().exec("UPDATE Results SET Result = 233.2");
        db().exec("UPDATE Seeding SET Heat = 1, Lane = 4");
        const int club = count("SELECT TeamKey FROM Teams");
        const auto fresh = MeetFixture::createMeet(QDir(folder()).filePath(
            QStringLiteral("fresh-%1.sqlite").arg(QString::fromLatin1(last))));
        addTestEvent(*fresh, "1", "F", 11, 12, 50, 1);
        addTestEvent(*fresh, "2", "N", 11, 12, 200, 6);
        for (const bool results : { false, true }) {
            SCOPED_TRACE(results ? "results file" : "club entry file");
            SDIFile writer;
            writer.setDB(db());
            writer.setSwimOrg(1);
            writer.setPrelimCourse(1);
            const QString path
                = writer.createFile(QDir(folder()).filePath(results ? "out-results" : "out-club"));
            writer.writeHeader("Contact", "555-1212", results, {}, {}, {}, {}, {}, {});
            writer.writeTeamHeader(club, {});
            if (results)
                writer.writeTeamResults(club);
            else
                writer.writeTeamEntry(club);
            ASSERT_TRUE(writer.writeEndSDI(results)) << writer.lastError().toStdString();
            SDIFile reader;
            reader.setDB(*fresh);
            const SdiImportResult read
                = results ? reader.importResults(path, false) : reader.readteamsd3(path);
            ASSERT_TRUE(read.imported) << read.refused.toStdString();
            EXPECT_EQ(legsOf(*fresh), legs);
        }
    }
}

// A scratch weighs as its lane does, in every round. Mary swam the prelim of the 50 free and
// made the final (heat 1, lane 4); the director scratched her final. Where the first alternate
// was typed into her lane, the older results file (written before the scratch) leaves her final
// scratched and the alternate's swim as it is, and writes her prelim; where nobody holds the
// lane, the file's final is hers (the computer that ran the final swam her there).
TEST_F(SdiSwumTest, AFinalistsScratchIsKeptWhereAnotherHoldsHerLane)
{
    // A prelims/finals swim: prelim time, heat and lane (98, 125-128), final time, heat and lane
    // (116, 129-132).
    const auto swum = [](const QByteArray &name, const QByteArray &prelim,
                          const QByteArray &prelimLane, const QByteArray &final,
                          const QByteArray &finalLane) {
        return columns({ { 1, "D0" }, { 3, "1" }, { 12, name }, { 52, "A" }, { 56, "03072014" },
            { 64, "11" }, { 66, "F" }, { 67, "F" }, { 68, "50" }, { 72, "1" }, { 73, "1" },
            { 77, "1112" }, { 89, "40.00" }, { 97, "Y" }, { 98, prelim }, { 106, "Y" },
            { 116, final }, { 124, final.isEmpty() ? "" : "Y" }, { 125, " 1" },
            { 127, prelimLane }, { 129, final.isEmpty() ? "" : " 1" }, { 131, finalLane } });
    };
    const QByteArray older = file({ swum("Ruiz, Mary", "30.00", " 4", "29.80", " 4"),
        swum("Lee, Zoe", "31.00", " 5", "", "") });
    const struct
    {
        const char *what;
        bool alternate; // Zoe typed into Mary's final lane, and swum
        const char *meet;
    } cases[] = {
        { "the alternate in her lane", true,
            "Ruiz, Mary seed 40.00 swim 30.00 1/4  swim 10000.00 1/4 | Lee, Zoe seed 40.00 swim "
            "31.00 1/5  swim 30.40 1/4" },
        { "nobody in her lane", false,
            "Ruiz, Mary seed 40.00 swim 30.00 1/4  swim 29.80 1/4 | Lee, Zoe seed 40.00 swim "
            "31.00 1/5" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *table : { "Teams", "Swimmer", "Entry", "Results", "Seeding" })
            db().exec(QStringLiteral("DELETE FROM %1").arg(table));
        ASSERT_TRUE(results(older).imported);
        // The director scratches Mary's final; the alternate swims her lane.
        db().exec("UPDATE Results SET Scratch = -1, Result = 10000 WHERE raceType = 3");
        if (c.alternate) {
            const int entry = count("SELECT Entry.Entrykey FROM Entry JOIN Swimmer ON "
                                    "Swimmer.SwimmerKey = Entry.SwimmerKey WHERE Lname = 'Lee'");
            db().exec("INSERT INTO Results (Entrykey, Result, Backup, Scratch, DQ, CourseKey, "
                      "raceType, Place) VALUES (?, 30.40, 30.40, 0, 0, 1, 3, 0)",
                { entry });
            db().exec("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, 1, 4)",
                { count("SELECT MAX(ResultKey) FROM Results") });
        }
        for (int reading = 1; reading <= 2; ++reading) {
            SCOPED_TRACE(reading);
            const SdiImportResult read = results(older);
            ASSERT_TRUE(read.imported);
            EXPECT_EQ(meet().toStdString(), c.meet);
            EXPECT_EQ(count("SELECT COUNT(*) FROM Results WHERE Scratch <> 0"), c.alternate ? 1 : 0);
            EXPECT_EQ(copies(), 0);
        }
    }
}
