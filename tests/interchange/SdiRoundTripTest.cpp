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
