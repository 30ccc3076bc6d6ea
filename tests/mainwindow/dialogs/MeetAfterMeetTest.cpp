#include "mainwindow/ui/Rivo6.h"

#include "mainwindow/MeetContext.h"
#include "mainwindow/WindowTestSupport.h"
#include "platform/db/Database.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "support/MeetFixture.h"
#include "support/SdiLine.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int Swimmers = 8;
constexpr int Strokes = 4;

// One club's entry file: eight swimmers, each with an ID and in every event of the meets built
// below, 32 first swims.
QByteArray clubEntries()
{
    QByteArray file = sdiLine({ { 1, "A0" } })
        + sdiLine({ { 1, "C1" }, { 12, "PCSSC" }, { 18, "Seaside Swim Club" } });
    for (int s = 1; s <= Swimmers; ++s) {
        const QByteArray name = "Swimmer, Ann" + QByteArray(1, char('A' + s - 1));
        for (int stroke = 1; stroke <= Strokes; ++stroke) {
            const QByteArray seed = QByteArray::number(30 + s + stroke * 0.37, 'f', 2);
            file += sdiLine({ { 1, "D0" }, { 12, name }, { 56, "03042014" }, { 64, "12" },
                { 66, "F" }, { 67, "F" }, { 68, "  50" }, { 72, QByteArray::number(stroke) },
                { 73, "   " + QByteArray::number(stroke) }, { 77, "UNOV" }, { 89, seed },
                { 97, "Y" } });
        }
        file += sdiLine({ { 1, "D3" }, { 3, "03041400ANNS" + QByteArray::number(s) } });
    }
    return file + sdiLine({ { 1, "Z0" } });
}

// The four 50s of every meet built here, with prelims and finals or as timed finals, and
// points for the first eight places: two such meets count the same writes to their events,
// whichever kind they are. A meet with a club already in it holds that club's three swimmers
// first, so the clubs and swimmers an import adds get other keys than in a meet without.
void buildMeet(const QString &path, bool finals, bool clubAlready)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    auto db = MeetFixture::createMeet(path);
    for (int stroke = 1; stroke <= Strokes; ++stroke)
        db->exec(QStringLiteral("INSERT INTO Events (EventNumber, Sex, Distance, strokeKey, "
                                "Minage, Maxage, Final, Scoring) VALUES (?, 'F', 50, ?, 0, 99, ?, "
                                "-1)"),
            { QString::number(stroke), stroke, finals });
    db->exec(QStringLiteral("INSERT INTO Scoring (Place, ScoreType, Points, ScoreNameKey) VALUES "
                            "(1, 1, 9, 1), (2, 1, 7, 1), (3, 1, 6, 1), (4, 1, 5, 1), (5, 1, 4, 1), "
                            "(6, 1, 3, 1), (7, 1, 2, 1), (8, 1, 1, 1)"));
    if (clubAlready) {
        db->exec(QStringLiteral("INSERT INTO Teams (TeamCode, TeamName, LSC) VALUES ('HOME', "
                                "'Home Club', 'PC')"));
        for (const char *first : { "Bea", "Cleo", "Dora" })
            db->exec(QStringLiteral("INSERT INTO Swimmer (Frname, Lname, Sex, TeamKey, ID) "
                                    "VALUES (?, 'Home', 'F', 1, ?)"),
                { QString::fromLatin1(first), QStringLiteral("0304140") + QLatin1String(first) });
    }
}

} // namespace

// The main window keeps what it read of one meet (the interchange reader and its companions,
// the statements, table layouts and key lists of each connection, the seeding's working
// tables) from command to command. A meet opened after another in the same window gives what
// the same meet gives in a window that never held another.
class MeetAfterMeet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        forgetMeetToReopen();
        ASSERT_TRUE(dir.isValid());
        std::vector<std::unique_ptr<PrinterSurface>> printers;
        printers.push_back(std::make_unique<RecordingPrinter>());
        Printers::install(std::move(printers), 0);
        QFile file(entryFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(clubEntries());
    }

    void TearDown() override
    {
        Printers::reset();
        AppPaths::setCurrentFolder({});
    }

    // The meet's day in the window, as a director walks it: the club's entry file through
    // "Import entry file", every event (read through the window's event cursor) seeded afresh,
    // swum, then placed and scored.
    void walkMeet(Rivo6 &window, const QString &path)
    {
        window.openMeetDatabase(path);
        ASSERT_TRUE(window.workspace().isOpen());
        prompter.fileNames.push_back(entryFile);
        window.findChild<QAction *>(QStringLiteral("mnuImportSDI"))->trigger();
        ASSERT_TRUE(prompter.fileNames.empty());
        MeetContext &meet = *window.workspace().context();
        QList<std::pair<int, bool>> events;
        for (meet.events.openTable(); !meet.events.eof(); meet.events.moveNext())
            events.append({ meet.events.eventkey(), meet.events.final() });
        for (const auto &[key, finals] : events)
            meet.seeding.reseedEvent(key, { .circle = finals });
        meet.database().exec(QStringLiteral("UPDATE Results SET Result = 30 + (ResultKey * 7) % 13 "
                                            "+ (ResultKey % 5) / 10.0"));
        for (const auto &[key, finals] : events)
            meet.scoring.doScoring(key, true);
    }

    // What each kept reading left in the open meet, one text per cache.
    QStringList heldBy(Rivo6 &window)
    {
        MeetContext &meet = *window.workspace().context();
        Database &db = meet.database();
        const struct
        {
            const char *cache;
            const char *sql;
        } reads[] = {
            { "race type kept per event",
                "SELECT group_concat(raceType) FROM (SELECT raceType FROM Results "
                "ORDER BY ResultKey)" },
            { "swimmers' look-ups of the import",
                "SELECT group_concat(Entry.SwimmerKey || '/' || IFNULL(Swimmer.ID, '') || '/' || "
                "Swimmer.TeamKey) FROM (SELECT * FROM Entry ORDER BY Entrykey) AS Entry "
                "INNER JOIN Swimmer ON Swimmer.SwimmerKey = Entry.SwimmerKey" },
            { "seeding's working tables",
                "SELECT group_concat(Heat || '/' || Lane) FROM (SELECT Heat, Lane FROM Seeding "
                "ORDER BY ResultKey)" },
            { "places of the placing's statements",
                "SELECT group_concat(Place) FROM (SELECT Place FROM Results ORDER BY ResultKey)" },
            { "points of the placing's statements",
                "SELECT group_concat(Points) FROM (SELECT Points FROM Entry ORDER BY Entrykey)" },
        };
        QStringList held { QStringLiteral("events through the window's cursor:") };
        for (meet.events.openTable(); !meet.events.eof(); meet.events.moveNext())
            held.first() += QStringLiteral(" %1/%2")
                                .arg(meet.events.eventkey())
                                .arg(int(meet.events.final()));
        for (const auto &read : reads)
            held << QString::fromLatin1(read.cache) + QStringLiteral(": ")
                    + db.scalar(QString::fromLatin1(read.sql)).toString();
        QString scores = QStringLiteral("club scores:");
        for (const ScoreKid &club : meet.scoring.TeamScore(0, 100, 32767))
            scores
                += QLatin1Char(' ') + club.team() + QLatin1Char('=') + QString::number(club.sum());
        return held << scores;
    }

    QTemporaryDir dir;
    const QString entryFile = dir.filePath(QStringLiteral("club.cl2"));
    ScriptedPrompter prompter;
    ScriptedForms forms;
};

// Meet A (prelims and finals, a club already in) and then meet B (timed finals), built alike,
// walked one after the other in one window; B holds what the same meet holds after a fresh
// start, and its club scores.
TEST_F(MeetAfterMeet, TheMeetOpenedSecondGivesWhatAFreshStartGives)
{
    const QString meetA = dir.filePath(QStringLiteral("a/meet.sqlite"));
    const QString meetB = dir.filePath(QStringLiteral("b/meet.sqlite"));
    const QString fresh = dir.filePath(QStringLiteral("fresh/meet.sqlite"));
    buildMeet(meetA, true, true);
    buildMeet(meetB, false, false);
    buildMeet(fresh, false, false);

    QStringList afterAnother;
    {
        Rivo6 window(prompter, forms);
        walkMeet(window, meetA);
        walkMeet(window, meetB);
        afterAnother = heldBy(window);
    }
    QStringList freshStart;
    {
        Rivo6 window(prompter, forms);
        walkMeet(window, fresh);
        freshStart = heldBy(window);
    }
    ASSERT_EQ(afterAnother.size(), freshStart.size());
    for (qsizetype i = 0; i < afterAnother.size(); ++i)
        EXPECT_EQ(afterAnother[i].toStdString(), freshStart[i].toStdString());
    EXPECT_TRUE(freshStart[1].endsWith(
        QStringLiteral("1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1")))
        << freshStart[1].toStdString();
    EXPECT_EQ(freshStart.last().toStdString(), "club scores: SSC=148");
    EXPECT_TRUE(prompter.messages.empty());
}
