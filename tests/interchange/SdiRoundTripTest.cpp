#include "entries/Swimmer.h"
#include "interchange/SDIFile.h"
#include "platform/db/Database.h"
#include "platform/paths/AppPaths.h"
#include "support/MeetFixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString timeText(double packed)
{
    return Sdi::timeText(float(packed));
}

QString courseOf(int key)
{
    return Sdi::courseLetter(key);
}

// Copies the Events rows of one meet into another, keys and all.
void copyEvents(Database &from, Database &to)
{
    Statement &rows = from.prepare("SELECT * FROM Events ORDER BY EventKey");
    Transaction tx(to);
    while (rows.step()) {
        QStringList names;
        QStringList marks;
        QVariantList values;
        for (int c = 0; c < rows.columnCount(); ++c) {
            names << '"' + rows.columnName(c) + '"';
            marks << "?";
            values << rows.value(c);
        }
        to.exec("INSERT INTO Events (" + names.join(',') + ") VALUES (" + marks.join(',') + ")",
            values);
    }
    tx.commit();
}

// What an entry file carries of a meet, as sorted lines: clubs (code, LSC, name, address,
// coach), swimmers with entries (names, initial, sex, age, ID, attached, birthday as the
// file gives it), relay teams (club, letter) and entries (event, seed time, individual
// course).
QStringList carried(Database &db)
{
    QStringList out;
    Statement &clubs = db.prepare(
        "SELECT TeamCode, LSC, TeamName, Address, Address2, TeamTown, TeamState, Zip, "
        "CASE WHEN Coach = '' OR Coach IS NULL THEN 'the coach' ELSE Coach END FROM Teams");
    while (clubs.step()) {
        QStringList f;
        for (int c = 0; c < 9; ++c)
            f << clubs.textValue(c);
        out << "club " + f.join('|');
    }
    Swimmer swimmer;
    swimmer.setDB(db);
    Statement &kids = db.prepare(
        "SELECT DISTINCT Swimmer.SwimmerKey, Teams.TeamCode, Swimmer.RelayTeam FROM (Swimmer "
        "INNER JOIN Entry ON Swimmer.SwimmerKey = Entry.SwimmerKey) INNER JOIN Teams ON "
        "Swimmer.TeamKey = Teams.TeamKey");
    QList<std::tuple<int, QString, bool>> keys;
    while (kids.step())
        keys << std::make_tuple(kids.intValue(0), kids.textValue(1), kids.intValue(2) != 0);
    for (const auto &[key, club, relayTeam] : keys) {
        swimmer.setSwimmerKey(key);
        const QString who = relayTeam ? club + " relay " + swimmer.LastName()
                                      : club + " " + swimmer.LastName() + ", " + swimmer.Nickname()
                + " " + swimmer.getInitial();
        if (!relayTeam) {
            QString birthday = swimmer.fBirthday();
            if (birthday.endsWith("1899"))
                birthday.clear();
            out << "swimmer " + who + "|" + swimmer.legalName() + "|" + swimmer.sex() + "|"
                    + QString::number(swimmer.getAge()) + "|" + swimmer.getID() + "|"
                    + (swimmer.isAttached() ? "A" : "U") + "|" + birthday;
        } else {
            out << "relay team " + who;
        }
        Recordset entries = swimmer.getEntries();
        for (entries.moveFirst(); !entries.eof(); entries.moveNext()) {
            out << "entry " + who + "|" + QString::number(entries.getInt("EventKey")) + "|"
                    + timeText(entries.getSingle("SeedTime")) + "|"
                    + (relayTeam ? QString() : courseOf(entries.getInt("SeedCourse")));
        }
    }
    out.sort();
    return out;
}

} // namespace

// Over generated meets: every club's entry file, written and imported into a meet with the
// same events and nothing else, brings back what the file format carries.
TEST(SdiRoundTrip, ClubEntryFilesBringBackTheMeet)
{
    for (unsigned seed : { 1u, 7u, 20260612u }) {
        SCOPED_TRACE(seed);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        AppPaths::setCurrentFolder(dir.path());
        auto source = MeetFixture::createMeet(dir.filePath("source.sqlite"));
        MeetFixture::Options options;
        options.clubs = 5;
        options.swimmers = 60;
        options.events = 14;
        options.relayEvents = 2;
        options.divingEvents = 1;
        options.individualEntries = 150;
        options.relayEntries = 10;
        options.seed = seed;
        const MeetFixture::Contents contents = MeetFixture::build(*source, options);
        // Coaches, some clubs with none.
        source->exec("UPDATE Teams SET Coach = 'Coach ' || TeamKey WHERE TeamKey % 2 = 0");

        auto target = MeetFixture::createMeet(dir.filePath("target.sqlite"));
        copyEvents(*source, *target);

        SDIFile writer;
        writer.setDB(*source);
        writer.setSwimOrg(1);
        QStringList files;
        for (int club : contents.clubKeys) {
            const QString path = writer.createFile(dir.filePath(QString("club%1").arg(club)));
            writer.writeHeader("Contact", "555-1212", false, {}, {}, {}, {}, {}, {});
            writer.writeTeamHeader(club, {});
            writer.writeTeamEntry(club);
            ASSERT_TRUE(writer.writeEndSDI(false)) << writer.lastError().toStdString();
            files << path;
        }

        SDIFile reader;
        reader.setDB(*target);
        for (const QString &path : files) {
            const SdiImportResult result = reader.readteamsd3(path);
            ASSERT_TRUE(result.imported) << result.refused.toStdString();
            EXPECT_TRUE(result.messages.isEmpty()) << result.messages.join('\n').toStdString();
        }
        const QStringList expected = carried(*source);
        const QStringList got = carried(*target);
        EXPECT_GT(expected.size(), 100);
        EXPECT_EQ(got, expected);
        AppPaths::setCurrentFolder({});
    }
}

namespace {

// The swims a results file carries, as sorted lines: per swimmer (club, last name, ID) or
// relay team (club, letter), event and race type, the time (or "DQ"), the points; for
// individual swims the points, heat and lane, for finals swims the place; the splits the
// file carries (those above 11.00, the others as 0); the relay legs by name. Scratched swims
// and relays without a time are not written and not listed; the writer puts no points,
// heats or lanes in a relay's record, and no place in a first swim's.
QStringList swimsCarried(Database &db)
{
    QStringList out;
    Statement &rows = db.prepare(
        "SELECT Results.ResultKey, Teams.TeamCode, Swimmer.Lname, Swimmer.ID, Swimmer.RelayTeam, "
        "Entry.EventKey, Results.raceType, Results.Result, Results.DQ, Entry.Points, "
        "Results.Place, Seeding.Heat, Seeding.Lane FROM Results INNER JOIN Entry ON "
        "Results.Entrykey = Entry.Entrykey INNER JOIN Swimmer ON Entry.SwimmerKey = "
        "Swimmer.SwimmerKey INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey LEFT JOIN "
        "Seeding ON Seeding.ResultKey = Results.ResultKey WHERE Results.Scratch = 0 AND NOT "
        "(Swimmer.RelayTeam <> 0 AND Results.Result = 10000) AND NOT (Results.raceType = 3 AND "
        "Seeding.ResultKey IS NULL)");
    struct Row
    {
        int key;
        QString line;
    };
    QList<Row> found;
    while (rows.step()) {
        const bool relay = rows.intValue(4) != 0;
        const int raceType = rows.intValue(6);
        const QString time = rows.intValue(8) != 0 ? QStringLiteral("DQ")
                                                   : QString::number(rows.doubleValue(7), 'f', 2);
        QString line = rows.textValue(1) + "|" + rows.textValue(2) + "|"
            + (relay ? QString() : rows.textValue(3)) + "|" + rows.textValue(5) + "|"
            + QString::number(raceType) + "|" + time;
        if (!relay)
            line += "|" + QString::number(qRound(rows.doubleValue(9))) + "|h" + rows.textValue(11)
                + "l" + rows.textValue(12);
        if (raceType == 3)
            line += "|p" + rows.textValue(10);
        found.append({ rows.intValue(0), line });
    }
    rows.reset();
    for (Row &row : found) {
        Statement &splits
            = db.prepare("SELECT Time FROM Splits WHERE ResultKey = ? ORDER BY Sequence");
        splits.bindAll({ row.key });
        QStringList times;
        while (splits.step()) {
            const double t = splits.doubleValue(0);
            times << QString::number(t > 11.0 ? t : 0.0, 'f', 2);
        }
        splits.reset();
        Statement &legs = db.prepare(
            "SELECT Swimmer.Lname FROM RelayNames INNER JOIN Swimmer ON Swimmer.SwimmerKey = "
            "RelayNames.swimmerKey WHERE RelayNames.ResultKey = ? ORDER BY RelayNames.\"Order\"");
        legs.bindAll({ row.key });
        QStringList names;
        while (legs.step())
            names << legs.textValue(0);
        legs.reset();
        out << row.line + "|splits " + times.join(',') + "|legs " + names.join(',');
    }
    out.sort();
    return out;
}

} // namespace

// A swum meet's results, written as one results file and imported into a meet with the same
// events and nothing else, give the same swims.
TEST(SdiRoundTrip, ResultsFileBringsBackTheSwims)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AppPaths::setCurrentFolder(dir.path());
    auto source = MeetFixture::createMeet(dir.filePath("source.sqlite"));
    MeetFixture::Options options;
    options.clubs = 3;
    options.swimmers = 40;
    options.events = 10;
    options.relayEvents = 2;
    options.individualEntries = 100;
    options.relayEntries = 8;
    const MeetFixture::Contents contents = MeetFixture::build(*source, options);
    MeetFixture::swim(*source, contents);
    // Places on the finals swims, points on every entry.
    source->exec("UPDATE Results SET Place = ResultKey % 8 + 1 WHERE raceType = 3");
    source->exec("UPDATE Entry SET Points = EntryKey % 5");
    // Splits that are swim times (no seconds part past 59.99).
    source->exec("UPDATE Splits SET Time = Sequence * 10 + 15");

    auto target = MeetFixture::createMeet(dir.filePath("target.sqlite"));
    copyEvents(*source, *target);

    SDIFile writer;
    writer.setDB(*source);
    writer.setSwimOrg(1);
    writer.setAllowNTs(true);
    writer.setPrelimCourse(1);
    writer.setFinalCourse(1);
    writer.setSplitDist(50, "C");
    const QString path = writer.createFile(dir.filePath("results"));
    writer.writeHeader("Contact", "555-1212", true, "1", {}, {}, {}, {}, {});
    for (int club : contents.clubKeys) {
        writer.writeTeamHeader(club, {});
        writer.writeTeamResults(club);
    }
    ASSERT_TRUE(writer.writeEndSDI(true)) << writer.lastError().toStdString();

    SDIFile reader;
    reader.setDB(*target);
    const SdiImportResult result = reader.importResults(path, false);
    ASSERT_TRUE(result.imported) << result.refused.toStdString();
    const QStringList expected = swimsCarried(*source);
    EXPECT_GT(expected.size(), 80);
    EXPECT_GT(target->scalar("SELECT COUNT(*) FROM Splits").toInt(), 0);
    EXPECT_GT(target->scalar("SELECT COUNT(*) FROM RelayNames").toInt(), 0);
    EXPECT_GT(target->scalar("SELECT COUNT(*) FROM Results WHERE raceType = 3").toInt(), 0);
    EXPECT_EQ(swimsCarried(*target).join('\n').toStdString(), expected.join('\n').toStdString());
    AppPaths::setCurrentFolder({});
}
