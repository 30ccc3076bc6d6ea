#include "entries/Entry.h"
#include "entries/Swimmer.h"
#include "entries/Swimmers.h"
#include "entries/team.h"
#include "foundation/SetupData.h"
#include "foundation/VbText.h"
#include "interchange/SDIFile.h"
#include "interchange/SdiText.h"
#include "interchange/TestEvents.h"
#include "meet/RelayNames.h"
#include "platform/db/Database.h"
#include "platform/paths/AppPaths.h"
#include "scoring/Scoring.h"
#include "support/MeetFixture.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

QString timeText(double packed)
{
    return Sdi::timeText(float(packed));
}

QString courseOf(int key)
{
    return Sdi::courseLetter(key);
}

// Copies the Events rows of one meet into another, keys and all; with newKeys, in reverse
// order under keys of the target's own, so that only their numbers tie them to the source.
void copyEvents(Database &from, Database &to, bool newKeys = false)
{
    Statement &rows = from.prepare(newKeys ? "SELECT * FROM Events ORDER BY EventKey DESC"
                                           : "SELECT * FROM Events ORDER BY EventKey");
    Transaction tx(to);
    while (rows.step()) {
        QStringList names;
        QStringList marks;
        QVariantList values;
        for (int c = 0; c < rows.columnCount(); ++c) {
            if (newKeys && rows.columnName(c).compare("EventKey", Qt::CaseInsensitive) == 0)
                continue;
            names << '"' + rows.columnName(c) + '"';
            marks << "?";
            values << rows.value(c);
        }
        to.exec("INSERT INTO Events (" + names.join(',') + ") VALUES (" + marks.join(',') + ")",
            values);
    }
    tx.commit();
}

// The fixture's relay teams are mixed ("N") and swim girls' and boys' relays alike; here a
// club's girls' and boys' relays are teams of their own, of their events' sex.
void relayTeamsBySex(Database &db)
{
    Transaction tx(db);
    db.exec("UPDATE Swimmer SET Sex = 'F' WHERE RelayTeam <> 0");
    db.exec("INSERT INTO Swimmer (Frname, Lname, Initial, LegalName, Sex, Birthday, AgeClass, "
            "ID, RelayTeam, Attached, TeamKey) SELECT Frname, Lname, Initial, LegalName, 'M', "
            "Birthday, AgeClass, ID, RelayTeam, Attached, TeamKey FROM Swimmer WHERE "
            "RelayTeam <> 0");
    db.exec("UPDATE Entry SET SwimmerKey = (SELECT boys.SwimmerKey FROM Swimmer boys JOIN "
            "Swimmer girls ON boys.TeamKey = girls.TeamKey AND boys.Lname = girls.Lname WHERE "
            "girls.SwimmerKey = Entry.SwimmerKey AND boys.Sex = 'M' AND boys.RelayTeam <> 0) "
            "WHERE SwimmerKey IN (SELECT SwimmerKey FROM Swimmer WHERE RelayTeam <> 0) AND "
            "EventKey IN (SELECT EventKey FROM Events WHERE Sex = 'M')");
    tx.commit();
}

// The legs of a relay swim in leg order, by name and ID.
QString legsOf(Database &db, int resultKey)
{
    Statement &legs = db.prepare(
        "SELECT Swimmer.Lname || ', ' || Swimmer.Frname || ' ' || Swimmer.ID FROM RelayNames "
        "INNER JOIN Swimmer ON Swimmer.SwimmerKey = RelayNames.swimmerKey WHERE "
        "RelayNames.ResultKey = ? ORDER BY RelayNames.\"Order\"");
    legs.bindAll({ resultKey });
    QStringList names;
    while (legs.step())
        names << legs.textValue(0);
    legs.reset();
    return "legs " + names.join(',');
}

// What an entry file carries of a meet, as sorted lines: clubs (code, LSC, name, address,
// coach), swimmers with entries (names, initial, sex, age, ID, attached, birthday as the
// file gives it), relay teams (club, letter, sex) and entries (event number, seed time,
// individual course, a relay's legs).
QStringList carried(Database &db, bool withEntries = true)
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
        const QString who = relayTeam ? club + " relay " + swimmer.LastName() + swimmer.sex()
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
        if (!withEntries)
            continue;
        Recordset entries = swimmer.getEntries();
        for (entries.moveFirst(); !entries.eof(); entries.moveNext()) {
            out << "entry " + who + "|" + entries.getText("EventNumber") + "|"
                    + timeText(entries.getSingle("SeedTime")) + "|"
                    + (relayTeam ? legsOf(db, entries.getInt("ResultKey"))
                                 : courseOf(entries.getInt("SeedCourse")));
        }
    }
    out.sort();
    return out;
}

// Each club's entry file, as written from the meet (the desk hands the writer the meet's
// default LSC).
QStringList clubEntryFiles(
    Database &db, const QList<int> &clubs, const QString &folder, const QString &defaultLsc = {})
{
    QStringList files;
    SDIFile writer;
    writer.setDB(db);
    writer.setSwimOrg(1);
    for (int club : clubs) {
        files << writer.createFile(QDir(folder).filePath(QString("club%1").arg(club)));
        writer.writeHeader("Contact", "555-1212", false, {}, {}, {}, {}, {}, {});
        writer.writeTeamHeader(club, defaultLsc);
        writer.writeTeamEntry(club);
        EXPECT_TRUE(writer.writeEndSDI(false)) << writer.lastError().toStdString();
    }
    return files;
}

// The results file of every club, as written from the meet (the export's course, its finals'
// where another is given, and the LSC it hands the writer, its default the meet's).
QString resultsFileOf(Database &db, const QList<int> &clubs, const QString &folder,
    int splitDistance = 50, int courseKey = 1, const QString &defaultLsc = {},
    int finalCourseKey = 0)
{
    SDIFile writer;
    writer.setDB(db);
    writer.setSwimOrg(1);
    writer.setAllowNTs(true);
    writer.setPrelimCourse(courseKey);
    if (finalCourseKey > 0)
        writer.setFinalCourse(finalCourseKey);
    writer.setSplitDist(splitDistance, "C");
    const QString path = writer.createFile(QDir(folder).filePath("results"));
    writer.writeHeader("Contact", "555-1212", true, "1", {}, {}, {}, {}, {});
    for (int club : clubs) {
        writer.writeTeamHeader(club, defaultLsc);
        writer.writeTeamResults(club);
    }
    EXPECT_TRUE(writer.writeEndSDI(true)) << writer.lastError().toStdString();
    return path;
}

void importEntries(Database &db, const QStringList &files)
{
    SDIFile reader;
    reader.setDB(db);
    for (const QString &path : files) {
        const SdiImportResult result = reader.readteamsd3(path);
        EXPECT_TRUE(result.imported) << result.refused.toStdString();
        EXPECT_TRUE(result.messages.isEmpty()) << result.messages.join('\n').toStdString();
    }
}

void importResults(Database &db, const QString &path)
{
    SDIFile reader;
    reader.setDB(db);
    const SdiImportResult result = reader.importResults(path, false);
    EXPECT_TRUE(result.imported) << result.refused.toStdString();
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
        relayTeamsBySex(*source);
        // Coaches, some clubs with none.
        source->exec("UPDATE Teams SET Coach = 'Coach ' || TeamKey WHERE TeamKey % 2 = 0");

        auto target = MeetFixture::createMeet(dir.filePath("target.sqlite"));
        copyEvents(*source, *target);

        importEntries(*target, clubEntryFiles(*source, contents.clubKeys, dir.path()));
        const QStringList expected = carried(*source);
        const QStringList got = carried(*target);
        EXPECT_GT(expected.size(), 100);
        EXPECT_EQ(got, expected);
        AppPaths::setCurrentFolder({});
    }
}

namespace {

// The swims a results file carries, as sorted lines: per swimmer (club, last name, ID) or
// relay team (club, letter, sex), event number and race type, the time (or "DQ"), the
// whole points, heat, lane and place; the splits the file carries (every time swum, however
// short) with their sequence numbers; the relay legs by name. Scratched swims and relays without a
// time are not written and not listed.
QStringList swimsCarried(Database &db)
{
    QStringList out;
    Statement &rows = db.prepare(
        "SELECT Results.ResultKey, Teams.TeamCode, Swimmer.Lname || CASE WHEN Swimmer.RelayTeam "
        "<> 0 THEN Swimmer.Sex ELSE '' END, Swimmer.ID, Swimmer.RelayTeam, "
        "(SELECT EventNumber FROM Events WHERE Events.EventKey = Entry.EventKey), "
        "Results.raceType, Results.Result, Results.DQ, Entry.Points, "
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
        // Points go into the file whole, a shared half to the even number.
        line += "|" + QString::number(roundHalfEven(rows.doubleValue(9))) + "|h"
            + rows.textValue(11) + "l" + rows.textValue(12) + "|p" + rows.textValue(10);
        found.append({ rows.intValue(0), line });
    }
    rows.reset();
    for (Row &row : found) {
        Statement &splits
            = db.prepare("SELECT Time, Sequence FROM Splits WHERE ResultKey = ? ORDER BY Sequence");
        splits.bindAll({ row.key });
        QStringList times;
        while (splits.step()) {
            const double t = splits.doubleValue(0);
            if (Sdi::isSplit(float(t)))
                times << splits.textValue(1) + ':' + QString::number(t, 'f', 2);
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
// events and nothing else, give the same swims, each in its own event: varsity, junior
// varsity and open events among them, with prelims and finals and as a relay.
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
    relayTeamsBySex(*source);
    ASSERT_EQ(contents.finalsEventKeys.size(), 2);
    const std::pair<int, int> openAges[]
        = { { contents.finalsEventKeys.at(0), 100 }, { contents.finalsEventKeys.at(1), 120 },
              { contents.eventKeys.first(), 110 }, { contents.relayEventKeys.first(), 120 } };
    for (const auto &[event, maxage] : openAges)
        source->exec(
            "UPDATE Events SET Minage = 0, Maxage = ? WHERE EventKey = ?", { maxage, event });
    MeetFixture::swim(*source, contents);
    // Places on the finals swims, points on every entry whose scoring swim (its final in an
    // event with finals, else its first swim) has a time: a swim without one holds none.
    source->exec("UPDATE Results SET Place = ResultKey % 8 + 1 WHERE raceType = 3");
    source->exec("UPDATE Entry SET Points = CASE WHEN EXISTS (SELECT 1 FROM Results INNER JOIN "
                 "Events ON Events.EventKey = Entry.EventKey WHERE Results.Entrykey = "
                 "Entry.Entrykey AND Results.raceType = CASE WHEN Events.Final <> 0 THEN 3 ELSE "
                 "1 END AND Results.DQ = 0 AND Results.Result > 0 AND Results.Result < 10000) "
                 "THEN EntryKey % 5 ELSE 0 END");
    // Splits that are swim times (no seconds part past 59.99).
    source->exec("UPDATE Splits SET Time = Sequence * 10 + 15");

    auto target = MeetFixture::createMeet(dir.filePath("target.sqlite"));
    copyEvents(*source, *target);

    importResults(*target, resultsFileOf(*source, contents.clubKeys, dir.path()));
    EXPECT_EQ(target->scalar("SELECT COUNT(*) FROM Events").toInt(), options.events)
        << "no event made anew";
    const QStringList expected = swimsCarried(*source);
    EXPECT_GT(expected.size(), 80);
    EXPECT_GT(target->scalar("SELECT COUNT(*) FROM Splits").toInt(), 0);
    EXPECT_GT(target->scalar("SELECT COUNT(*) FROM RelayNames").toInt(), 0);
    EXPECT_GT(target->scalar("SELECT COUNT(*) FROM Results WHERE raceType = 3").toInt(), 0);
    EXPECT_EQ(swimsCarried(*target).join('\n').toStdString(), expected.join('\n').toStdString());
    AppPaths::setCurrentFolder({});
}

namespace {

// Every entry and swim of a meet by swimmer and event: the entry's seed, course and points,
// each swim's race type, time, flags, course, place and heat and lane.
QStringList storedSwims(Database &db)
{
    QStringList out;
    Statement &rows = db.prepare(
        "SELECT Entry.SwimmerKey, Entry.EventKey, printf('%.2f', Entry.SeedTime), "
        "Entry.SeedCourse, printf('%.2f', Entry.Points), Results.raceType, printf('%.2f', "
        "Results.Result), Results.DQ <> 0, Results.Scratch <> 0, Results.CourseKey, "
        "Results.Place, (SELECT Heat || ' ' || Lane FROM Seeding WHERE Seeding.ResultKey = "
        "Results.ResultKey ORDER BY SeedKey LIMIT 1) FROM Entry LEFT JOIN Results ON "
        "Results.Entrykey = Entry.Entrykey ORDER BY Entry.SwimmerKey, Entry.EventKey, "
        "Results.ResultKey");
    while (rows.step()) {
        QStringList fields;
        for (int c = 0; c < 12; ++c)
            fields << (rows.isNull(c) ? QStringLiteral("-") : rows.textValue(c));
        out << fields.join(' ');
    }
    rows.reset();
    return out;
}

} // namespace

// The results file read back into the meet that wrote it changes nothing the meet holds, also
// what the file cannot carry: an entry's seed course (the file gives the meet's), points shared
// in a tie (the file gives whole points), a swim-off, the time of a disqualified swim and the no
// time of a scratched one (the file gives the code in place of the time).
TEST(SdiRoundTrip, ResultsFileIntoItsOwnMeetChangesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AppPaths::setCurrentFolder(dir.path());
    auto meet = MeetFixture::createMeet(dir.filePath("meet.sqlite"));
    MeetFixture::Options options;
    options.clubs = 2;
    options.swimmers = 20;
    options.events = 6;
    options.relayEvents = 1;
    options.individualEntries = 40;
    options.relayEntries = 4;
    const MeetFixture::Contents contents = MeetFixture::build(*meet, options);
    relayTeamsBySex(*meet);
    MeetFixture::swim(*meet, contents);
    meet->exec("UPDATE Entry SET Points = Entrykey % 5");
    meet->exec("UPDATE Splits SET Time = Sequence * 10 + 15");

    // Each case on a swum first swim of its own, of an individual event: `%1` is its key.
    const struct
    {
        const char *what;
        QString change;
    } cases[] = {
        { "seed course not the meet's",
            "UPDATE Entry SET SeedCourse = 3 WHERE Entrykey = (SELECT Entrykey FROM Results "
            "WHERE ResultKey = %1)" },
        { "disqualified with a time",
            "UPDATE Results SET Result = 30.8, DQ = 1 WHERE ResultKey = %1" },
        { "scratched", "UPDATE Results SET Result = 10000, Scratch = 1 WHERE ResultKey = %1" },
        { "points shared in a tie",
            "UPDATE Entry SET Points = 2.5 WHERE Entrykey = (SELECT Entrykey FROM Results WHERE "
            "ResultKey = %1)" },
        { "swim-off",
            "INSERT INTO Results (Entrykey, Result, Backup, Scratch, DQ, CourseKey, raceType, "
            "Place) SELECT Entrykey, 29.95, 10000, 0, 0, 1, 4, 1 FROM Results WHERE ResultKey = "
            "%1" },
    };
    Statement &swum = meet->prepare(
        "SELECT Results.ResultKey FROM Results JOIN Entry ON Entry.Entrykey = Results.Entrykey "
        "JOIN Swimmer ON Swimmer.SwimmerKey = Entry.SwimmerKey WHERE IFNULL(Swimmer.RelayTeam, 0) "
        "= 0 AND Results.raceType IN (1, 2) AND Results.Result > 11 AND Results.Result < 10000 "
        "AND Results.DQ = 0 ORDER BY Results.ResultKey");
    QList<int> keys;
    while (swum.step())
        keys << swum.intValue(0);
    swum.reset();
    ASSERT_GE(keys.size(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i)
        meet->exec(cases[i].change.arg(keys.at(i * 3)));

    QStringList entries;
    for (int i = 0; i < int(std::size(cases)); ++i)
        entries << meet->scalar("SELECT SwimmerKey || ' ' || EventKey FROM Entry JOIN Results ON "
                                "Results.Entrykey = Entry.Entrykey WHERE ResultKey = ?",
                           { keys.at(i * 3) })
                       .toString();
    const QStringList before = storedSwims(*meet);
    const QVariant splitsBefore = meet->scalar("SELECT COUNT(*) FROM Splits");
    importResults(*meet, resultsFileOf(*meet, contents.clubKeys, dir.path()));
    const QStringList after = storedSwims(*meet);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].what);
        const QRegularExpression key("^" + entries.at(i) + " ");
        const QStringList was = before.filter(key);
        ASSERT_FALSE(was.isEmpty());
        EXPECT_EQ(after.filter(key), was);
    }
    EXPECT_EQ(after, before);
    EXPECT_EQ(meet->scalar("SELECT COUNT(*) FROM Splits"), splitsBefore);
    AppPaths::setCurrentFolder({});
}

namespace {

// The relay rows of a meet: its relay teams, their entries, swims and legs.
QString relayRows(Database &db)
{
    const char *const relay = "Swimmer.SwimmerKey = Entry.SwimmerKey AND Swimmer.RelayTeam <> 0";
    return QString("teams %1 entries %2 swims %3 legs %4")
        .arg(db.scalar("SELECT COUNT(*) FROM Swimmer WHERE RelayTeam <> 0").toInt())
        .arg(db.scalar(QString("SELECT COUNT(*) FROM Entry JOIN Swimmer ON %1").arg(relay)).toInt())
        .arg(db.scalar(QString("SELECT COUNT(*) FROM Results JOIN Entry ON Entry.Entrykey = "
                               "Results.Entrykey JOIN Swimmer ON %1")
                           .arg(relay))
                 .toInt())
        .arg(db.scalar("SELECT COUNT(*) FROM RelayNames").toInt());
}

// Each relay swim of a meet: its team (name, letter, sex), event, time and legs.
QStringList relaySwims(Database &db)
{
    Statement &rows = db.prepare(
        "SELECT Results.ResultKey, Swimmer.Frname || ' ' || Swimmer.Lname || ' ' || Swimmer.Sex "
        "|| ' in ' || Events.EventNumber || ' ' || printf('%.2f', Results.Result) FROM Results "
        "JOIN Entry ON Entry.Entrykey = Results.Entrykey JOIN Swimmer ON Swimmer.SwimmerKey = "
        "Entry.SwimmerKey JOIN Events ON Events.EventKey = Entry.EventKey WHERE "
        "Swimmer.RelayTeam <> 0");
    QList<std::pair<int, QString>> swims;
    while (rows.step())
        swims.append({ rows.intValue(0), rows.textValue(1) });
    rows.reset();
    QStringList out;
    for (const auto &[key, swim] : swims)
        out << swim + " " + legsOf(db, key);
    out.sort();
    return out;
}

} // namespace

// The entry desk makes relay teams "F" or "M" (a club's girls' and boys' teams of one name and
// letter are two) and enters them in the relays of their sex and the mixed ones, and an import
// makes a mixed team that the desk may enter in a girls' relay; an E0 gives its event's sex, not
// its team's. The program's results file and club entry file, read twice into the meet that
// wrote them, bring every relay back to its own team (of two of one letter in one relay, the one
// holding the legs and time the file gives; one not swum keeps its NT and legs) and add nothing;
// read into a fresh meet, once and again, they make a team of each relay's sex and letter, and in
// a mixed relay one of each swim its E0s give (a girls' and a boys' "A" in one mixed relay are
// two E0s of other seats and times: two teams, each with its swim and legs), each of its event's
// sex unless its legs all give another.
TEST(SdiRoundTrip, RelayTeamsOfAnotherSexThanTheirEventComeBackToTheirRelays)
{
    struct Team
    {
        const char *name;
        const char *sex;
        QList<const char *> events; // by the event's sex: "F" girls', "M" boys', "N" mixed
        bool swum = true; // false: entered with its legs, no time (NT)
    };
    const struct
    {
        const char *what;
        QList<Team> teams;
    } cases[] = {
        { "girls' A in the mixed relay", { { "Sea Girls", "F", { "N" } } } },
        { "boys' A in the mixed relay", { { "Sea Boys", "M", { "N" } } } },
        { "girls' A and boys' A both in the mixed relay",
            { { "Sea Girls", "F", { "N" } }, { "Sea Boys", "M", { "N" } } } },
        { "mixed A in the girls' relay", { { "Sea SC", "N", { "F" } } } },
        { "mixed A in the boys' and the mixed relay", { { "Sea SC", "N", { "M", "N" } } } },
        { "girls' A and boys' A each in its own relay and both in the mixed one",
            { { "Sea Girls", "F", { "F", "N" } }, { "Sea Boys", "M", { "M", "N" } } } },
        { "mixed A in the girls' relay, girls' A in the mixed one",
            { { "Sea SC", "N", { "F" } }, { "Sea Girls", "F", { "N" } } } },
        { "girls' A and mixed A both in the girls' relay",
            { { "Sea Girls", "F", { "F" } }, { "Sea SC", "N", { "F" } } } },
        // The desk's girls' and boys' teams of one name: the results file gives only the boys'
        // swim, which the meet that wrote it holds under its own team.
        { "girls' A not swum and boys' A both in the mixed relay",
            { { "Sea SC", "F", { "N" }, false }, { "Sea SC", "M", { "N" } } } },
        { "girls' A and boys' A not swum both in the mixed relay",
            { { "Sea SC", "F", { "N" } }, { "Sea SC", "M", { "N" }, false } } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        AppPaths::setCurrentFolder(dir.path());
        auto source = MeetFixture::createMeet(dir.filePath("source.sqlite"));
        Database &db = *source;
        const QHash<QString, int> events { { "F", addTestEvent(db, "11", "F", 0, 99, 200, 6) },
            { "M", addTestEvent(db, "12", "M", 0, 99, 200, 6) },
            { "N", addTestEvent(db, "13", "N", 0, 99, 200, 6) } };
        team clubs;
        clubs.setDB(db);
        const int club = clubs.AddTeam("SSC", "Sea Swim Club", "Sea SC", "PC");
        Swimmers swimmers;
        swimmers.setDB(db);
        QList<int> kids;
        for (int k = 1; k <= 8; ++k) {
            QString sex = k <= 4 ? "F" : "M";
            kids << swimmers.AddSwimmer("Kid", "", QString("Leg%1").arg(k), "Kid", 11,
                QDate(2014, 1, k), sex, QString("0101%1KID").arg(13 + k), club,
                { .attached = true, .relayTeam = false });
        }
        Entry entry;
        entry.setDB(db);
        RelayNames legs;
        legs.setDB(db);
        // A fresh meet holds a team of each relay's sex, and a relay "A" of each event; of each
        // team entered in a mixed one. A results file gives the swims swum only.
        QHash<QString, int> relays, swum;
        int lane = 0;
        for (const Team &t : c.teams) {
            QString sex = t.sex;
            const int relayTeam = swimmers.AddSwimmer(t.name, "", "A", "", 0, QDate::currentDate(),
                sex, "", club, { .attached = true, .relayTeam = true });
            for (const char *eventSex : t.events) {
                ++lane;
                const int swim = entry.AddSwimmer(
                    relayTeam, events.value(eventSex), 1, 150.0f + float(lane), 1, lane);
                if (t.swum)
                    db.exec("UPDATE Results SET Result = ? WHERE ResultKey = ?",
                        { 140.0f + float(lane), swim });
                for (int leg = 1; leg <= 4; ++leg)
                    legs.addRelayKid(swim, kids.at((lane + leg) % kids.size()), leg);
                const bool mixed = eventSex == QLatin1String("N");
                relays[eventSex] = mixed ? relays.value(eventSex) + 1 : 1;
                if (t.swum)
                    swum[eventSex] = mixed ? swum.value(eventSex) + 1 : 1;
            }
        }
        const auto freshRows = [](const QHash<QString, int> &ofEvents) {
            int n = 0;
            for (const int swimsOfEvent : ofEvents)
                n += swimsOfEvent;
            return QString("teams %1 entries %1 swims %1 legs %2").arg(n).arg(4 * n);
        };
        const QString rows = relayRows(db);
        const QStringList swims = relaySwims(db);
        const struct
        {
            const char *what;
            std::function<void(Database &)> read;
            QString fresh; // the relay rows of a fresh meet it is read into
        } files[] = {
            { "results file",
                [path = resultsFileOf(db, { club }, dir.path())](
                    Database &meet) { importResults(meet, path); },
                freshRows(swum) },
            { "club entry file",
                [paths = clubEntryFiles(db, { club }, dir.path())](
                    Database &meet) { importEntries(meet, paths); },
                freshRows(relays) },
        };
        for (const auto &f : files) {
            SCOPED_TRACE(f.what);
            auto other = MeetFixture::createMeet(dir.filePath(QString("%1.sqlite").arg(f.what)));
            copyEvents(db, *other, true);
            for (int reading = 1; reading <= 2; ++reading) {
                SCOPED_TRACE(reading);
                f.read(db);
                EXPECT_EQ(relayRows(db).toStdString(), rows.toStdString());
                EXPECT_EQ(relaySwims(db).join('\n').toStdString(), swims.join('\n').toStdString());
                f.read(*other);
                EXPECT_EQ(relayRows(*other).toStdString(), f.fresh.toStdString());
                // A team of a mixed relay takes the sex its legs all give.
                EXPECT_EQ(other
                              ->scalar("SELECT COUNT(*) FROM Entry JOIN Swimmer ON "
                                       "Swimmer.SwimmerKey = Entry.SwimmerKey JOIN Events ON "
                                       "Events.EventKey = Entry.EventKey JOIN Results ON "
                                       "Results.Entrykey = Entry.Entrykey WHERE "
                                       "Swimmer.Sex <> Events.Sex AND NOT (Events.Sex = 'N' AND "
                                       "(SELECT group_concat(DISTINCT Leg.Sex) FROM RelayNames "
                                       "JOIN Swimmer Leg ON Leg.SwimmerKey = RelayNames.swimmerKey "
                                       "WHERE RelayNames.ResultKey = Results.ResultKey) = "
                                       "Swimmer.Sex)")
                              .toInt(),
                    0);
            }
        }
        AppPaths::setCurrentFolder({});
    }
}

// A prelims/finals 400 relay whose final has a leg who did not swim the prelim (LegFive in
// LegFour's place, LegOne and LegTwo changing legs), and splits in both swims, one of the
// final's not taken; a second relay with splits but no legs stored. Through the results file
// into a fresh meet, each swim comes back with its own legs and splits.
TEST(SdiRoundTrip, RelayFinalComesBackWithItsOwnLegsAndSplits)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AppPaths::setCurrentFolder(dir.path());
    auto source = MeetFixture::createMeet(dir.filePath("source.sqlite"));
    Database &db = *source;
    const int relay = addTestEvent(db, "9", "F", 11, 12, 400, 6, true);
    team clubs;
    clubs.setDB(db);
    const int club = clubs.AddTeam("SSC", "Sea Swim Club", "Sea SC", "PC");
    Swimmers swimmers;
    swimmers.setDB(db);
    QList<int> kids;
    for (const char *name : { "LegOne", "LegTwo", "LegThree", "LegFour", "LegFive" }) {
        QString sex = "F";
        kids << swimmers.AddSwimmer("Kid", "", name, "Kid", 11, QDate(2014, 1, kids.size() + 1),
            sex, QString("0101%1KID").arg(14 + kids.size()), club,
            { .attached = true, .relayTeam = false });
    }
    Entry entry;
    entry.setDB(db);
    RelayNames legs;
    legs.setDB(db);
    auto relaySwims = [&](const QString &letter, const QList<int> &prelimLegs,
                          const QList<int> &finalLegs, int missing) {
        QString sex = "F";
        const int team = swimmers.AddSwimmer("Sea SC", "", letter, "", 0, QDate(1899, 12, 30), sex,
            "", club, { .attached = true, .relayTeam = true });
        const int prelim = entry.AddSwimmer(team, relay, 1, 250.0f, 1, letter == "A" ? 4 : 5);
        db.exec("UPDATE Results SET Result = 248 WHERE ResultKey = ?", { prelim });
        db.exec("INSERT INTO Results (Entrykey, Result, Backup, raceType, Place, DQ, Scratch, "
                "CourseKey) SELECT Entrykey, 246, 10000, 3, 1, 0, 0, 1 FROM Results WHERE "
                "ResultKey = ?",
            { prelim });
        const int final = int(db.lastInsertRowId());
        db.exec("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, 1, ?)",
            { final, letter == "A" ? 4 : 5 });
        for (int i = 0; i < prelimLegs.size(); ++i)
            legs.addRelayKid(prelim, kids.at(prelimLegs.at(i)), i + 1);
        for (int i = 0; i < finalLegs.size(); ++i)
            legs.addRelayKid(final, kids.at(finalLegs.at(i)), i + 1);
        for (int s = 1; s <= 8; ++s) {
            db.exec("INSERT INTO Splits (ResultKey, Time, Sequence) VALUES (?, ?, ?)",
                { prelim, 100.0f * float(s) + 1.0f, s });
            if (s != missing)
                db.exec("INSERT INTO Splits (ResultKey, Time, Sequence) VALUES (?, ?, ?)",
                    { final, 100.0f * float(s) + 0.5f, s });
        }
    };
    relaySwims("A", { 0, 1, 2, 3 }, { 1, 0, 2, 4 }, 4);
    relaySwims("B", {}, {}, 8);

    auto fresh = MeetFixture::createMeet(dir.filePath("fresh.sqlite"));
    copyEvents(db, *fresh, true);
    importResults(*fresh, resultsFileOf(db, { club }, dir.path()));
    const QStringList expected = swimsCarried(db);
    ASSERT_EQ(expected.filter("LegFive").size(), 1);
    EXPECT_EQ(swimsCarried(*fresh).join('\n').toStdString(), expected.join('\n').toStdString());
    AppPaths::setCurrentFolder({});
}

// Every stored split of a relay travels through its results file into a fresh meet, and no
// leg's G0 holds another leg's split: splits finer than the export's distance (each leg a
// quarter of them), coarser legs than one split distance, and relays with some legs not named
// (their splits go out in the relay's own G0).
TEST(SdiRoundTrip, EverySplitOfARelayComesBack)
{
    const struct
    {
        const char *what;
        int distance;
        int legs; // named, from the first
        int splits; // of equal distances, the n-th at 15 n seconds
        int exportDistance;
    } cases[] = {
        { "200 by 25s exported by 50s", 200, 4, 8, 50 },
        { "400 by 50s exported by 100s", 400, 4, 8, 100 },
        { "two of four legs named", 200, 2, 4, 50 },
        { "three of four legs named, by 25s", 200, 3, 8, 50 },
        { "no leg named, by 25s", 200, 0, 8, 50 },
        // A leg of 25 holds no split of 50: the relay carries both itself.
        { "100 by 50s exported by 50s", 100, 4, 2, 50 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        AppPaths::setCurrentFolder(dir.path());
        auto source = MeetFixture::createMeet(dir.filePath("source.sqlite"));
        Database &db = *source;
        const int relay = addTestEvent(db, "9", "F", 11, 12, c.distance, 6);
        team clubs;
        clubs.setDB(db);
        const int club = clubs.AddTeam("SSC", "Sea Swim Club", "Sea SC", "PC");
        Swimmers swimmers;
        swimmers.setDB(db);
        QString sex = "F";
        const int teamA = swimmers.AddSwimmer("Sea SC", "", "A", "", 0, QDate(1899, 12, 30), sex,
            "", club, { .attached = true, .relayTeam = true });
        Entry entry;
        entry.setDB(db);
        const int swim = entry.AddSwimmer(teamA, relay, 1, 250.0f, 1, 4);
        db.exec("UPDATE Results SET Result = 248 WHERE ResultKey = ?", { swim });
        RelayNames legs;
        legs.setDB(db);
        for (int k = 1; k <= c.legs; ++k) {
            const int kid = swimmers.AddSwimmer("Kid", "", QString("Leg%1").arg(k), "Kid", 11,
                QDate(2014, 1, k), sex, QString("0101%1KID").arg(13 + k), club,
                { .attached = true, .relayTeam = false });
            legs.addRelayKid(swim, kid, k);
        }
        for (int n = 1; n <= c.splits; ++n)
            db.exec("INSERT INTO Splits (ResultKey, Time, Sequence) VALUES (?, ?, ?)",
                { swim, float(15 * n / 60 * 100 + 15 * n % 60), n });

        const QString path = resultsFileOf(db, { club }, dir.path(), c.exportDistance);
        // Each leg's G0 holds splits of its own quarter of the swim only.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        int leg = 0;
        for (const QByteArray &record : file.readAll().split('\n')) {
            if (record.startsWith("F0"))
                leg = record.mid(76, 1).toInt();
            else if (record.startsWith("E0"))
                leg = 0;
            if (!record.startsWith("G0") || leg == 0)
                continue;
            for (int slot = 0; slot < 10; ++slot) {
                const QString text = QString::fromLatin1(record.mid(63 + 8 * slot, 8)).trimmed();
                if (text.isEmpty())
                    continue;
                const int seconds
                    = qRound(Sdi::readTime(text)) / 100 * 60 + qRound(Sdi::readTime(text)) % 100;
                // Fewer splits than legs: no leg swims a whole split.
                if (c.splits < 4) {
                    ADD_FAILURE() << "leg " << leg << " carries " << text.toStdString();
                    continue;
                }
                EXPECT_EQ((seconds / 15 - 1) / (c.splits / 4) + 1, leg) << text.toStdString();
            }
        }
        auto fresh = MeetFixture::createMeet(dir.filePath("fresh.sqlite"));
        copyEvents(db, *fresh, true);
        importResults(*fresh, path);
        EXPECT_EQ(fresh->scalar("SELECT COUNT(*) FROM Splits").toInt(), c.splits);
        EXPECT_EQ(swimsCarried(*fresh).join('\n').toStdString(),
            swimsCarried(db).join('\n').toStdString());
        AppPaths::setCurrentFolder({});
    }
}

namespace {

// A generated meet: clubs with swimmers, girls' and boys' relays swum by their club's
// swimmers, prelims/finals and timed-final events whose numbers are not their keys, all swum
// with heats, lanes and splits (finals swims' too), and placed and scored by the program's
// own placing as the results printouts place them: the first swims, then each event at the
// single level (an event with finals by its two final heats of eight). Every third swimmer
// has a newer ID of letters and digits (which holds no birth date), every fourth no stored
// birthday (the dated IDs among them give theirs).
MeetFixture::Contents generatedMeet(Database &db, unsigned seed)
{
    MeetFixture::Options options;
    options.clubs = 4;
    options.swimmers = 48;
    options.events = 12;
    options.relayEvents = 4;
    options.individualEntries = 110;
    options.relayEntries = 16;
    options.keysAbove = 100;
    options.seed = seed;
    const MeetFixture::Contents contents = MeetFixture::build(db, options);
    relayTeamsBySex(db);
    MeetFixture::swim(db, contents);

    Transaction tx(db);
    db.exec("UPDATE Swimmer SET ID = substr(ID, 1, 6) || 'X' || printf('%07d', SwimmerKey) "
            "WHERE RelayTeam = 0 AND SwimmerKey % 3 = 0");
    db.exec("UPDATE Swimmer SET Birthday = ? WHERE RelayTeam = 0 AND SwimmerKey % 4 = 0",
        { QDate(1899, 12, 30) });
    db.exec("DELETE FROM RelayNames");
    Statement &relays = db.prepare(
        "SELECT Results.ResultKey, Swimmer.TeamKey FROM Results JOIN Entry ON Entry.Entrykey = "
        "Results.Entrykey JOIN Swimmer ON Swimmer.SwimmerKey = Entry.SwimmerKey WHERE "
        "Swimmer.RelayTeam <> 0");
    QList<std::pair<int, int>> relayClubs;
    while (relays.step())
        relayClubs.append({ relays.intValue(0), relays.intValue(1) });
    relays.reset();
    for (const auto &[resultKey, club] : relayClubs) {
        db.exec("INSERT INTO RelayNames (ResultKey, swimmerKey, \"Order\") SELECT ?, SwimmerKey, "
                "row_number() OVER (ORDER BY SwimmerKey) FROM (SELECT SwimmerKey FROM Swimmer "
                "WHERE TeamKey = ? AND RelayTeam = 0 ORDER BY SwimmerKey LIMIT 4 OFFSET ?)",
            { resultKey, club, resultKey % 5 });
    }
    SetupData setup;
    setup.setLanes(8);
    setup.setFinalheats(2);
    Scoring scoring;
    scoring.setDB(db);
    scoring.putIndividualScores({ 20, 17, 16, 15, 14, 13, 12, 11, 9, 7, 6, 5, 4, 3, 2, 1 }, 1);
    scoring.putRelayScores({ 40, 34, 32, 30, 28, 26, 24, 22 }, 1);
    for (int ev : contents.eventKeys) {
        scoring.setCurrentEvent(ev);
        scoring.placeSingleLevel(false);
        scoring.doScoring(ev, true);
    }
    // Splits that are swim times (no seconds part past 59.99), on finals swims as well.
    db.exec("UPDATE Splits SET Time = Sequence * 10 + 15");
    db.exec("INSERT INTO Splits (ResultKey, Time, Sequence) SELECT ResultKey, 20 + n, n FROM "
            "Results, (SELECT 1 AS n UNION SELECT 2) WHERE raceType = 3 AND ResultKey % 2 = 0");

    // Splits not taken: one of the four of every third swim, relays' too, first, in the
    // middle or last.
    db.exec("DELETE FROM Splits WHERE ResultKey % 3 = 0 AND Sequence = 1 + ResultKey / 3 % 4 "
            "AND ResultKey IN (SELECT ResultKey FROM Splits GROUP BY ResultKey HAVING "
            "COUNT(*) = 4)");
    tx.commit();
    return contents;
}

// The clubs and swimmers of a meet that a results file carries (not the relay teams: one
// whose swims have no time is not written).
QStringList clubsAndSwimmers(Database &db)
{
    QStringList lines = carried(db, false);
    lines.removeIf([](const QString &line) { return line.startsWith("relay team "); });
    return lines;
}

QString rowsOf(Database &db)
{
    QString counts;
    for (const char *table : { "Events", "Teams", "Swimmer", "Entry", "Results" })
        counts += QString("%1 %2 ").arg(table).arg(
            db.scalar(QString("SELECT COUNT(*) FROM %1").arg(table)).toInt());
    return counts;
}

} // namespace

// Over generated meets: the club entry files and the results file this program writes bring
// every row they carry back, into a fresh meet whose events have other keys (found by their
// numbers alone) and into the meet itself (which they change in nothing and add nothing to).
TEST(SdiRoundTrip, WrittenFilesReadBackWhole)
{
    for (unsigned seed : { 3u, 11u, 20261214u }) {
        SCOPED_TRACE(seed);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        AppPaths::setCurrentFolder(dir.path());
        auto source = MeetFixture::createMeet(dir.filePath("source.sqlite"));
        const MeetFixture::Contents contents = generatedMeet(*source, seed);
        const QStringList clubFiles = clubEntryFiles(*source, contents.clubKeys, dir.path());
        const QString resultsFile = resultsFileOf(*source, contents.clubKeys, dir.path());

        const QStringList entries = carried(*source);
        const QStringList swimmers = clubsAndSwimmers(*source);
        const QStringList swims = swimsCarried(*source);
        const QString rows = rowsOf(*source);
        ASSERT_GT(swims.filter("|p").size(), 100);
        // The placing gave the finals their places, and the prelims theirs.
        ASSERT_GT(
            source->scalar("SELECT COUNT(*) FROM Results WHERE raceType = 3 AND Place > 0").toInt(),
            10);
        ASSERT_GT(
            source->scalar("SELECT COUNT(*) FROM Results WHERE raceType = 2 AND Place > 0").toInt(),
            10);
        ASSERT_GT(swims.filter(QRegularExpression("\\|splits [0-9]")).size(), 10);
        ASSERT_GT(swims.filter(QRegularExpression("\\|legs [A-Z]")).size(), 10);
        ASSERT_GT(source
                      ->scalar("SELECT COUNT(*) FROM Swimmer WHERE RelayTeam = 0 AND "
                               "length(ID) = 14 AND substr(ID, 7, 1) = 'X'")
                      .toInt(),
            5);

        {
            SCOPED_TRACE("club entry files into a fresh meet");
            auto fresh = MeetFixture::createMeet(dir.filePath("entries.sqlite"));
            copyEvents(*source, *fresh, true);
            importEntries(*fresh, clubFiles);
            EXPECT_EQ(carried(*fresh).join('\n').toStdString(), entries.join('\n').toStdString());
        }
        {
            SCOPED_TRACE("results file into a fresh meet");
            auto fresh = MeetFixture::createMeet(dir.filePath("results.sqlite"));
            copyEvents(*source, *fresh, true);
            importResults(*fresh, resultsFile);
            EXPECT_EQ(clubsAndSwimmers(*fresh).join('\n').toStdString(),
                swimmers.join('\n').toStdString());
            EXPECT_EQ(
                swimsCarried(*fresh).join('\n').toStdString(), swims.join('\n').toStdString());
            EXPECT_EQ(fresh->scalar("SELECT COUNT(*) FROM Events").toInt(),
                source->scalar("SELECT COUNT(*) FROM Events").toInt());
        }
        {
            SCOPED_TRACE("club entry files into the meet itself");
            importEntries(*source, clubFiles);
            EXPECT_EQ(carried(*source).join('\n').toStdString(), entries.join('\n').toStdString());
            EXPECT_EQ(rowsOf(*source), rows);
        }
        {
            SCOPED_TRACE("results file into the meet itself");
            importResults(*source, resultsFile);
            EXPECT_EQ(
                swimsCarried(*source).join('\n').toStdString(), swims.join('\n').toStdString());
            EXPECT_EQ(clubsAndSwimmers(*source).join('\n').toStdString(),
                swimmers.join('\n').toStdString());
            EXPECT_EQ(rowsOf(*source), rows);
        }
        AppPaths::setCurrentFolder({});
    }
}

namespace {

// One club's meet: Ann Harper's swim of `distance` free (event "1") and relay A's of
// `relayDistance` (event "2", four legs named in order), both timed finals swum, no splits yet.
struct SplitsMeet
{
    int club = 0;
    int swim = 0; // Ann's
    int relaySwim = 0;
};

SplitsMeet splitsMeet(Database &db, int distance, int relayDistance, int relayLegs = 4)
{
    const int free = addTestEvent(db, "1", "F", 11, 12, distance, 1);
    const int relay = addTestEvent(db, "2", "F", 11, 12, relayDistance, 6);
    team clubs;
    clubs.setDB(db);
    SplitsMeet out;
    out.club = clubs.AddTeam("SSC", "Sea Swim Club", "Sea SC", "PC");
    Swimmers swimmers;
    swimmers.setDB(db);
    QString sex = "F";
    const int ann = swimmers.AddSwimmer("Ann", "", "Harper", "Ann", 12, QDate(2014, 3, 7), sex,
        "030714ANNHARP", out.club, { .attached = true, .relayTeam = false });
    const int teamA = swimmers.AddSwimmer("Sea SC", "", "A", "", 0, QDate(1899, 12, 30), sex, "",
        out.club, { .attached = true, .relayTeam = true });
    Entry entry;
    entry.setDB(db);
    out.swim = entry.AddSwimmer(ann, free, 1, 40.0f, 1, 4);
    out.relaySwim = entry.AddSwimmer(teamA, relay, 1, 250.0f, 1, 4);
    db.exec(
        "UPDATE Results SET Result = 235 WHERE ResultKey IN (?, ?)", { out.swim, out.relaySwim });
    RelayNames legs;
    legs.setDB(db);
    for (int k = 1; k <= relayLegs; ++k) {
        const int kid = swimmers.AddSwimmer("Kid", "", QString("Leg%1").arg(k), "Kid", 11,
            QDate(2014, 1, k), sex, QString("0101%1KID").arg(13 + k), out.club,
            { .attached = true, .relayTeam = false });
        legs.addRelayKid(out.relaySwim, kid, k);
    }
    return out;
}

void addSplits(Database &db, int resultKey, const QList<float> &times)
{
    for (int n = 1; n <= times.size(); ++n)
        db.exec("INSERT INTO Splits (ResultKey, Time, Sequence) VALUES (?, ?, ?)",
            { resultKey, times.at(n - 1), n });
}

// Each swim's splits, "sequence:time" in sequence order, by swimmer's last name (a relay team's
// letter) and event number: "Harper|1 1:10.40 2:22.10".
QStringList splitsBySwim(Database &db)
{
    Statement &rows = db.prepare(
        "SELECT Swimmer.Lname || '|' || Events.EventNumber, (SELECT group_concat(split, ' ') FROM "
        "(SELECT Sequence || ':' || printf('%.2f', Time) AS split FROM Splits WHERE "
        "Splits.ResultKey = Results.ResultKey ORDER BY Sequence)) FROM Results JOIN Entry ON "
        "Entry.Entrykey = Results.Entrykey JOIN Swimmer ON Swimmer.SwimmerKey = "
        "Entry.SwimmerKey JOIN Events ON Events.EventKey = Entry.EventKey");
    QStringList out;
    while (rows.step())
        out << (rows.textValue(0) + ' ' + rows.textValue(1)).trimmed();
    rows.reset();
    out.sort();
    return out;
}

// The records of a written file, 160 columns each.
QList<QByteArray> recordsOf(const QByteArray &bytes)
{
    QList<QByteArray> out;
    for (qsizetype at = 0; at + 160 <= bytes.size(); at += 162)
        out << bytes.mid(at, 160);
    return out;
}

} // namespace

// Splits of 11.00 or less are splits swum (a 25 of 10.40 in a 50 free, a relay's lead-off 25
// of 10.80): the results file carries them, and they come back, into the meet that wrote the
// file and into a fresh one. Read into the meet that holds them, a slot the file leaves blank
// (or gives no time in, as "NT") keeps the split held, and a slot with another time replaces
// it; a fresh meet has the file's splits alone.
TEST(SdiRoundTrip, ShortSplitsComeBackAndBlankSlotsKeepTheSplitsHeld)
{
    const QString ann = "Harper|1 1:10.40 2:22.10";
    const QString relay = "A|2 1:10.80 2:23.00 3:34.50 4:47.00 5:58.50 6:111.00 7:122.50 8:135.00";
    const struct
    {
        const char *what;
        int g0; // the file's n-th G0 whose slot is changed: 1 Ann's, 2 to 5 the legs'; 0 none
        int slot;
        QByteArray text;
        QStringList own; // the splits of the meet that wrote the file, after reading it
        QStringList fresh;
    } cases[] = {
        { "as written", 0, 0, "", { ann, relay }, { ann, relay } },
        { "Ann's first slot blank", 1, 1, "", { ann, relay }, { "Harper|1 2:22.10", relay } },
        { "the lead-off's first slot blank", 2, 1, "", { ann, relay },
            { ann, "A|2 2:23.00 3:34.50 4:47.00 5:58.50 6:111.00 7:122.50 8:135.00" } },
        { "Ann's first slot NT", 1, 1, "NT", { ann, relay }, { "Harper|1 2:22.10", relay } },
        { "Ann's second slot another time", 1, 2, "22.30", { "Harper|1 1:10.40 2:22.30", relay },
            { "Harper|1 1:10.40 2:22.30", relay } },
        { "the third leg's first slot another time", 4, 1, "58.70",
            { ann, "A|2 1:10.80 2:23.00 3:34.50 4:47.00 5:58.70 6:111.00 7:122.50 8:135.00" },
            { ann, "A|2 1:10.80 2:23.00 3:34.50 4:47.00 5:58.70 6:111.00 7:122.50 8:135.00" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        AppPaths::setCurrentFolder(dir.path());
        auto source = MeetFixture::createMeet(dir.filePath("source.sqlite"));
        Database &db = *source;
        const SplitsMeet meet = splitsMeet(db, 50, 200);
        addSplits(db, meet.swim, { 10.40f, 22.10f });
        addSplits(db, meet.relaySwim,
            { 10.80f, 23.00f, 34.50f, 47.00f, 58.50f, 111.00f, 122.50f, 135.00f });
        ASSERT_EQ(splitsBySwim(db), QStringList({ relay, ann }));

        QByteArray bytes = readBytes(resultsFileOf(db, { meet.club }, dir.path(), 25));
        QList<QByteArray> g0s;
        for (const QByteArray &record : recordsOf(bytes)) {
            if (record.startsWith("G0"))
                g0s << record;
        }
        ASSERT_EQ(g0s.size(), 5);
        EXPECT_EQ(g0s.at(0).mid(58, 21), "25  C10.40   22.10   ");
        EXPECT_EQ(g0s.at(1).mid(58, 21), "25  C10.80   23.00   ");
        if (c.g0 > 0) {
            int seen = 0;
            for (qsizetype at = 0; at + 160 <= bytes.size(); at += 162) {
                if (bytes.mid(at, 2) == "G0" && ++seen == c.g0)
                    bytes.replace(at + 63 + 8 * (c.slot - 1), 8, c.text.leftJustified(8, ' '));
            }
        }
        const QString path = dir.filePath("edited.sd3");
        ASSERT_TRUE(writeBytes(path, bytes));

        auto fresh = MeetFixture::createMeet(dir.filePath("fresh.sqlite"));
        copyEvents(db, *fresh, true);
        importResults(*fresh, path);
        QStringList expected = c.fresh;
        expected.sort();
        EXPECT_EQ(splitsBySwim(*fresh), expected) << "fresh meet";

        importResults(db, path);
        expected = c.own;
        expected.sort();
        EXPECT_EQ(splitsBySwim(db), expected) << "the meet that wrote it";
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Splits").toInt(), 10);
        AppPaths::setCurrentFolder({});
    }
}

// A swim's G0 records say a split distance the file can state: the export's where the swim
// holds that many of it, else the finer one its splits are at (the export's halved). A relay's
// legs each carry their own block of its slots only where the splits share out among them:
// splits finer than the export's that do not reach the fourth leg, a console's extra touch
// past the finish, or 50s of legs of 25 go out whole in the relay's own G0 after its E0. The
// file's records are decoded here from their columns (leg order 77; G0 count 57-58, distance
// 59-62, slots from 64); read into a fresh meet and into the meet that wrote it, every split
// comes back in its slot.
TEST(SdiRoundTrip, SplitsGoOutAtADistanceTheFileCanState)
{
    // The n-th split: 10.40 and 12 seconds more for each one after it.
    auto splitTime = [](int n) {
        const int cents = 1040 + 1200 * (n - 1);
        return float(cents / 6000 * 100) + float(cents % 6000) / 100.0f;
    };
    const QStringList relayLegs = { "F0 1", "F0 2", "F0 3", "F0 4" };
    const QStringList annAlone = { "D0", "D3" };
    const struct
    {
        const char *what;
        int distance; // of the swim with splits
        bool relay;
        int splits;
        int exportDistance;
        QStringList written; // the records after Ann's D0 and D3 (relay) or before the E0
        int legs = 4; // of the relay
    } cases[] = {
        { "200 relay by 25s and a console's extra touch, exported by 50s", 200, true, 9, 50,
            QStringList { "E0", "G0 25 9: 1 2 3 4 5 6 7 8 9" } + relayLegs },
        // The touch lies in the block of a fifth leg, which carries no G0.
        { "200 relay by 25s and a console's extra touch, a fifth swimmer named", 200, true, 9, 25,
            QStringList { "E0", "G0 25 9: 1 2 3 4 5 6 7 8 9" } + relayLegs + QStringList { "F0 A" },
            5 },
        { "200 relay by 25s, exported by 50s", 200, true, 8, 50,
            { "E0", "F0 1", "G0 25 2: 1 2", "F0 2", "G0 25 2: 3 4", "F0 3", "G0 25 2: 5 6", "F0 4",
                "G0 25 2: 7 8" } },
        { "200 relay by 25s, the last not taken", 200, true, 7, 50,
            { "E0", "F0 1", "G0 25 2: 1 2", "F0 2", "G0 25 2: 3 4", "F0 3", "G0 25 2: 5 6", "F0 4",
                "G0 25 2: 7 -" } },
        { "200 relay, six splits finer than the export's", 200, true, 6, 50,
            QStringList { "E0", "G0 25 6: 1 2 3 4 5 6" } + relayLegs },
        { "400 relay, nine splits exported by 100s", 400, true, 9, 100,
            QStringList { "E0", "G0 25 9: 1 2 3 4 5 6 7 8 9" } + relayLegs },
        { "400 relay by 50s, exported by 100s", 400, true, 8, 100,
            { "E0", "F0 1", "G0 50 2: 1 2", "F0 2", "G0 50 2: 3 4", "F0 3", "G0 50 2: 5 6", "F0 4",
                "G0 50 2: 7 8" } },
        { "100 relay by 50s", 100, true, 2, 50, QStringList { "E0", "G0 50 2: 1 2" } + relayLegs },
        { "50 free by 25s and a touch, exported by 50s", 50, false, 3, 50,
            { "D0", "D3", "G0 25 3: 1 2 3" } },
        { "100 free by 25s, exported by 50s", 100, false, 4, 50,
            { "D0", "D3", "G0 25 4: 1 2 3 4" } },
        { "100 free by 50s", 100, false, 2, 50, { "D0", "D3", "G0 50 2: 1 2" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        AppPaths::setCurrentFolder(dir.path());
        auto source = MeetFixture::createMeet(dir.filePath("source.sqlite"));
        Database &db = *source;
        const SplitsMeet meet
            = splitsMeet(db, c.relay ? 100 : c.distance, c.relay ? c.distance : 200, c.legs);
        QList<float> times;
        QHash<QByteArray, int> number; // of a split by its text
        QStringList back;
        for (int n = 1; n <= c.splits; ++n) {
            times << splitTime(n);
            number.insert(Sdi::timeText(splitTime(n)).toLatin1(), n);
            back << QString::number(n) + ':' + QString::number(splitTime(n), 'f', 2);
        }
        addSplits(db, c.relay ? meet.relaySwim : meet.swim, times);
        const QString swim = (c.relay ? "A|2 " : "Harper|1 ") + back.join(' ');
        ASSERT_TRUE(splitsBySwim(db).contains(swim));

        const QString path = resultsFileOf(db, { meet.club }, dir.path(), c.exportDistance);
        QStringList written;
        for (const QByteArray &record : recordsOf(readBytes(path))) {
            const QByteArray type = record.left(2);
            if (type == "F0") {
                written << "F0 " + record.mid(76, 1);
            } else if (type == "G0") {
                const int count = record.mid(56, 2).trimmed().toInt();
                const int sequence = record.mid(55, 1).toInt();
                QStringList filled;
                for (int i = 0; i < qMin(10, count - 10 * (sequence - 1)); ++i) {
                    const QByteArray text = record.mid(63 + 8 * i, 8).trimmed();
                    filled << (text.isEmpty() ? QString("-") : QString::number(number.value(text)));
                }
                written << QString("G0 %1 %2: %3")
                               .arg(QString(record.mid(58, 4).trimmed()))
                               .arg(count)
                               .arg(filled.join(' '));
            } else if (type == "D0" || type == "D3" || type == "E0") {
                written << type;
            }
        }
        const QStringList expected
            = c.relay ? annAlone + c.written : c.written + QStringList { "E0" } + relayLegs;
        EXPECT_EQ(written, expected);

        auto fresh = MeetFixture::createMeet(dir.filePath("fresh.sqlite"));
        copyEvents(db, *fresh, true);
        importResults(*fresh, path);
        EXPECT_TRUE(splitsBySwim(*fresh).contains(swim))
            << splitsBySwim(*fresh).join('\n').toStdString();
        EXPECT_EQ(fresh->scalar("SELECT COUNT(*) FROM Splits").toInt(), c.splits);
        importResults(db, path);
        EXPECT_TRUE(splitsBySwim(db).contains(swim)) << splitsBySwim(db).join('\n').toStdString();
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Splits").toInt(), c.splits);
        AppPaths::setCurrentFolder({});
    }
}

namespace {

// The rows a file may add to, as one line.
QString tableCounts(Database &db)
{
    QStringList counts;
    for (const char *table :
        { "Teams", "Swimmer", "Entry", "Results", "Seeding", "RelayNames", "Splits" })
        counts << QString("%1 %2").arg(table).arg(
            db.scalar(QString("SELECT COUNT(*) FROM %1").arg(table)).toInt());
    return counts.join(", ");
}

// Every swimmer and relay team of a meet with its club, as stored: names (case kept), initial,
// sex, ID and the birth date a file gives her.
QStringList swimmersStored(Database &db)
{
    Statement &rows = db.prepare("SELECT Swimmer.SwimmerKey, Teams.TeamCode || '/' || Teams.LSC, "
                                 "Swimmer.Frname, Swimmer.LegalName, Swimmer.Lname, "
                                 "Swimmer.Initial, Swimmer.Sex, Swimmer.ID FROM Swimmer JOIN "
                                 "Teams ON Teams.TeamKey = Swimmer.TeamKey");
    QList<std::pair<int, QString>> found;
    while (rows.step()) {
        QStringList fields;
        for (int c = 1; c < 8; ++c)
            fields << rows.textValue(c);
        found.append({ rows.intValue(0), fields.join('|') });
    }
    rows.reset();
    Swimmer swimmer;
    swimmer.setDB(db);
    QStringList out;
    for (const auto &[key, fields] : found) {
        swimmer.setSwimmerKey(key);
        out << fields + "|" + swimmer.fBirthday();
    }
    out.sort();
    return out;
}

// A meet as the desk makes one, in the meet's course: club ABC of the LSC given (none: typed
// without one), five girls named Lee without a stored birth date, their IDs given; the first
// four swim the 50 free (a timed final) and the 100 back (prelims and a final), and the club's
// relay "A" swims the 200 free relay (a timed final) and the 200 medley relay (prelims and a
// final), the last four girls its legs (the fifth swims relays only).
struct DeskMeet
{
    int club = 0;
    QList<int> kids;
    int relayTeam = 0;
};

DeskMeet deskMeet(Database &db, const QString &lsc, const QStringList &ids)
{
    const int course = db.scalar("SELECT CourseKey FROM Meet").toInt();
    const int free50 = addTestEvent(db, "1", "F", 0, 99, 50, 1);
    const int back100 = addTestEvent(db, "2", "F", 0, 99, 100, 2, true);
    const int freeRelay = addTestEvent(db, "3", "F", 0, 99, 200, 6);
    const int medleyRelay = addTestEvent(db, "4", "F", 0, 99, 200, 7, true);
    DeskMeet meet;
    team clubs;
    clubs.setDB(db);
    meet.club = clubs.AddTeam("ABC", "Abc Swim Club", "Abc SC", lsc);
    Swimmers swimmers;
    swimmers.setDB(db);
    const QStringList names { "Ann", "Bea", "Cai", "Dot", "Eve" };
    for (int k = 0; k < names.size(); ++k) {
        QString sex = "F";
        meet.kids << swimmers.AddSwimmer(names.at(k), "", "Lee", names.at(k), 6,
            QDate(1899, 12, 30), sex, ids.value(k), meet.club,
            { .attached = true, .relayTeam = false });
    }
    Entry entry;
    entry.setDB(db);
    RelayNames legs;
    legs.setDB(db);
    // A swim of the swimmer (or team) in the event, with a final when `final` > 0.
    auto swim = [&](int swimmer, int event, int lane, float time, float final) {
        const int first = entry.AddSwimmer(swimmer, event, course, time + 1.0f, 1, lane);
        db.exec("UPDATE Results SET Result = ?, CourseKey = ? WHERE ResultKey = ?",
            { time, course, first });
        QList<int> swims { first };
        if (final > 0) {
            db.exec("INSERT INTO Results (Entrykey, Result, Backup, raceType, Place, DQ, Scratch, "
                    "CourseKey) SELECT Entrykey, ?, 10000, 3, 1, 0, 0, ? FROM Results WHERE "
                    "ResultKey = ?",
                { final, course, first });
            swims << int(db.lastInsertRowId());
            db.exec("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, 1, ?)",
                { swims.last(), 9 - lane });
        }
        return swims;
    };
    for (int k = 0; k < 4; ++k) {
        swim(meet.kids.at(k), free50, k + 1, 40.0f + float(k), 0);
        swim(meet.kids.at(k), back100, k + 1, 130.0f + float(k), 125.0f + float(k));
    }
    QString sex = "F";
    meet.relayTeam = swimmers.AddSwimmer("Abc SC", "", "A", "", 0, QDate::currentDate(), sex, "",
        meet.club, { .attached = true, .relayTeam = true });
    for (const int key : swim(meet.relayTeam, freeRelay, 1, 230.0f, 0)
            + swim(meet.relayTeam, medleyRelay, 2, 250.0f, 245.0f)) {
        for (int leg = 1; leg <= 4; ++leg)
            legs.addRelayKid(key, meet.kids.at(leg), leg);
    }
    return meet;
}

SdiImportResult readResults(Database &db, const QString &path)
{
    SDIFile reader;
    reader.setDB(db);
    const SdiImportResult result = reader.importResults(path, false);
    EXPECT_TRUE(result.imported) << result.refused.toStdString();
    return result;
}

SdiImportResult readEntries(Database &db, const QString &path)
{
    SDIFile reader;
    reader.setDB(db);
    const SdiImportResult result = reader.readteamsd3(path);
    EXPECT_TRUE(result.imported) << result.refused.toStdString();
    return result;
}

} // namespace

// A club typed at the desk without an LSC is written "ZZ" (or the meet's default LSC) and its
// code, and its results file and club entry file, read twice into the meet that wrote them,
// bring it back to itself with every swimmer, entry, swim, leg and split as it was, and say so;
// read into a fresh meet they make the club once. A name typed in capitals stays as typed.
TEST(SdiRoundTrip, AClubTypedWithoutAnLscComesBackToItself)
{
    for (const QString &defaultLsc : { QString(), QString("NY") }) {
        for (const bool results : { true, false }) {
            SCOPED_TRACE(QString("default LSC \"%1\", %2")
                             .arg(defaultLsc, results ? "results file" : "club entry file")
                             .toStdString());
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            AppPaths::setCurrentFolder(dir.path());
            const QString path = dir.filePath("source.sqlite");
            auto source = MeetFixture::createMeet(path);
            const QString openBefore = SetupData().getDataPath();
            const auto reopen = qScopeGuard([&] { SetupData().setDataPath(openBefore); });
            ASSERT_TRUE(SetupData().setDataPath(path));
            ASSERT_TRUE(SetupData().setDefLSC(defaultLsc));
            Database &db = *source;
            const DeskMeet meet = deskMeet(db, {}, { "ANNLEE1", "", "CAILEE3" });
            // Saved at the desk as typed.
            db.exec("UPDATE Swimmer SET Frname = ?, LegalName = '', Lname = ? WHERE SwimmerKey "
                    "= ?",
                { QString::fromUtf8("JOSÉ"), QString::fromUtf8("MUÑOZ"), meet.kids.at(2) });
            const QString file = results
                ? resultsFileOf(db, { meet.club }, dir.path(), 50, 1, defaultLsc)
                : clubEntryFiles(db, { meet.club }, dir.path(), defaultLsc).first();
            const QByteArray c1 = readBytes(file).split('\n').value(2);
            ASSERT_TRUE(c1.startsWith("C1"));
            EXPECT_EQ(c1.mid(11, 6),
                (defaultLsc.isEmpty() ? QByteArray("ZZ") : defaultLsc.toLatin1()) + "ABC ");

            const QString counts = tableCounts(db);
            const QStringList swims = storedSwims(db);
            const QStringList swimmers = swimmersStored(db);
            auto fresh = MeetFixture::createMeet(dir.filePath("fresh.sqlite"));
            copyEvents(db, *fresh, true);
            QString freshCounts;
            for (int reading = 1; reading <= 2; ++reading) {
                SCOPED_TRACE(reading);
                const SdiImportResult read
                    = results ? readResults(db, file) : readEntries(db, file);
                EXPECT_EQ(tableCounts(db).toStdString(), counts.toStdString());
                EXPECT_EQ(storedSwims(db), swims);
                EXPECT_EQ(
                    swimmersStored(db).join('\n').toStdString(), swimmers.join('\n').toStdString());
                // What the file added: nothing.
                EXPECT_EQ(read.clubsAdded + read.swimmersAdded + read.entriesMade, 0);
                EXPECT_EQ(read.entriesUpdated, 10);
                EXPECT_EQ(read.summary().toStdString(),
                    QString("0 clubs and 0 swimmers added, 0 entries made, 10 entries already in "
                            "the meet (%1 updated).")
                        .arg(results ? "results" : "seed times")
                        .toStdString());

                results ? readResults(*fresh, file) : readEntries(*fresh, file);
                EXPECT_EQ(fresh->scalar("SELECT COUNT(*) FROM Teams").toInt(), 1);
                if (reading == 1)
                    freshCounts = tableCounts(*fresh);
                EXPECT_EQ(tableCounts(*fresh).toStdString(), freshCounts.toStdString());
            }
            AppPaths::setCurrentFolder({});
        }
    }
}

// A long- or short-course meet's swims, individual and relay, timed finals and prelims with
// finals, keep their course through the results file, into a fresh meet and into the meet that
// wrote it; also individual finals swum in another course than their prelims, as the export
// states (a relay's course is the meet's in the file).
TEST(SdiRoundTrip, SwimsKeepTheirCourseThroughTheResultsFile)
{
    for (const auto &[course, finalCourse] :
        { std::pair { 1, 1 }, std::pair { 2, 2 }, std::pair { 3, 3 }, std::pair { 3, 2 } }) {
        SCOPED_TRACE(
            QString("course %1, individual finals %2").arg(course).arg(finalCourse).toStdString());
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        AppPaths::setCurrentFolder(dir.path());
        auto source = MeetFixture::createMeet(dir.filePath("source.sqlite"), course);
        const DeskMeet meet = deskMeet(*source, "PC", {});
        source->exec("UPDATE Results SET CourseKey = ? WHERE raceType = 3 AND Entrykey IN (SELECT "
                     "Entrykey FROM Entry JOIN Swimmer ON Swimmer.SwimmerKey = Entry.SwimmerKey "
                     "WHERE IFNULL(Swimmer.RelayTeam, 0) = 0)",
            { finalCourse });
        const QString file
            = resultsFileOf(*source, { meet.club }, dir.path(), 50, course, {}, finalCourse);
        auto fresh = MeetFixture::createMeet(dir.filePath("fresh.sqlite"));
        copyEvents(*source, *fresh, true);
        for (Database *db : { source.get(), fresh.get() }) {
            readResults(*db, file);
            const QString courses = "SELECT DISTINCT Swimmer.RelayTeam <> 0, Results.raceType, "
                                    "Results.CourseKey FROM Results JOIN Entry ON "
                                    "Entry.Entrykey = Results.Entrykey JOIN Swimmer ON "
                                    "Swimmer.SwimmerKey = Entry.SwimmerKey ORDER BY 1, 2, 3";
            Statement &rows = db->prepare(courses);
            QStringList found;
            while (rows.step())
                found << QString("%1 %2 %3")
                             .arg(rows.intValue(0) ? "relay" : "individual")
                             .arg(rows.intValue(1))
                             .arg(rows.intValue(2));
            rows.reset();
            const QString c = QString::number(course);
            EXPECT_EQ(found,
                QStringList({ "individual 1 " + c, "individual 2 " + c,
                    "individual 3 " + QString::number(finalCourse), "relay 1 " + c, "relay 2 " + c,
                    "relay 3 " + c }))
                << (db == fresh.get() ? "fresh meet" : "the meet that wrote it");
        }
        AppPaths::setCurrentFolder({});
    }
}

// A dated ID's two-digit year names one century per swimmer, read against the meet's year
// (2026): her D0 and her F0 give one birth date, and a fresh meet stores it, also for a
// swimmer of relay legs only, who has no D0.
TEST(SdiRoundTrip, OneFileGivesOneBirthYearPerSwimmer)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AppPaths::setCurrentFolder(dir.path());
    auto source = MeetFixture::createMeet(dir.filePath("source.sqlite"));
    const QStringList ids { "030120ANN*LEE", "040100BEA*LEE", "050199CAI*LEE", "060127DOT*LEE",
        "070121EVE*LEE" };
    const QStringList born { "03012020", "04012000", "05011999", "06011927", "07012021" };
    const DeskMeet meet = deskMeet(*source, "PC", ids);
    const QString file = resultsFileOf(*source, { meet.club }, dir.path());
    QHash<QString, QSet<QByteArray>> written; // by first name: the D0s' and F0s' birth dates
    for (const QByteArray &line : readBytes(file).split('\n')) {
        if (line.startsWith("D0"))
            written[line.mid(16, 3)].insert(line.mid(55, 8));
        else if (line.startsWith("F0"))
            written[line.mid(27, 3)].insert(line.mid(65, 8));
    }
    auto fresh = MeetFixture::createMeet(dir.filePath("fresh.sqlite"));
    copyEvents(*source, *fresh, true);
    readResults(*fresh, file);
    Swimmer swimmer;
    swimmer.setDB(*fresh);
    for (int k = 0; k < ids.size(); ++k) {
        const QString first = ids.at(k).mid(6, 3);
        SCOPED_TRACE(first.toStdString());
        const QString name = first.left(1) + first.mid(1).toLower();
        EXPECT_EQ(written.value(name.toLatin1()), QSet<QByteArray>({ born.at(k).toLatin1() }));
        const int key
            = fresh->scalar("SELECT SwimmerKey FROM Swimmer WHERE Frname = ?", { name }).toInt();
        ASSERT_GT(key, 0);
        swimmer.setSwimmerKey(key);
        EXPECT_EQ(swimmer.fBirthday(), born.at(k));
    }
    AppPaths::setCurrentFolder({});
}
