#include "ProgramsFixture.h"

#include "platform/files/WholeFile.h"
#include "printouts/PressScores.h"
#include "scoring/Scoring.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>

namespace {

class PressResults : public ProgramsFixture
{
protected:
    int clubWithPoints(const QString &code, float points, const QString &shortName = {})
    {
        const int team = addTeam(code);
        db->exec(QStringLiteral("UPDATE Teams SET TeamShort = ? WHERE TeamKey = ?"),
            { shortName, team });
        const int s = addSwimmer(QStringLiteral("P"), code, team);
        db->exec(QStringLiteral("UPDATE Swimmer SET Attached = -1 WHERE SwimmerKey = ?"), { s });
        const int r = enter(s, scoreEvent, 0, 1, 1, 60);
        db->exec(QStringLiteral("UPDATE Entry SET Points = ? WHERE Entrykey = ?"),
            { points, entryOf(r) });
        return team;
    }
    void setDq(int resultKey)
    {
        db->exec(QStringLiteral("UPDATE Results SET DQ = -1 WHERE ResultKey = ?"), { resultKey });
    }
    // The place a placing stored for the swim.
    int place(int resultKey, int place)
    {
        db->exec(QStringLiteral("UPDATE Results SET Place = ? WHERE ResultKey = ?"),
            { place, resultKey });
        return resultKey;
    }
    // The texts of the printed pages, one string per printed line.
    QStringList paperLines() const
    {
        QStringList out;
        for (const RecordingPrinter::Page &page : paper->allPages()) {
            QString line;
            double y = -1;
            for (const RecordingPrinter::Text &t : page.texts) {
                if (t.y != y && !line.isEmpty()) {
                    out << line;
                    line.clear();
                }
                y = t.y;
                line += t.text;
            }
            if (!line.isEmpty())
                out << line;
        }
        out.removeAll(QString());
        return out;
    }

    int scoreEvent = 0;
};

ScoreKid team(const QString &name, float sum)
{
    ScoreKid k;
    k.setShortName(name);
    k.setSum(sum);
    return k;
}

} // namespace

// Equal totals read " Tie"; the first club is compared with 0.
TEST_F(PressResults, ClubScorePlaces)
{
    EXPECT_EQ(pressClubScores({ team("A", 120), team("B", 95), team("C", 95), team("D", 40) }),
        (QStringList { QStringLiteral(" 1. A, 120;"), QStringLiteral(" 2. B, 95;"),
            QStringLiteral(" Tie. C, 95;"), QStringLiteral(" 4. D, 40;") }));
    EXPECT_EQ(pressClubScores({ team("A", 0) }), QStringList { QStringLiteral(" Tie. A, 0;") });
    // Totals of shared points that print alike (49/3 + 25/3 and 20 + 14/3) tie.
    EXPECT_EQ(pressClubScores(
                  { team("A", 49.0f / 3.0f + 25.0f / 3.0f), team("B", 20.0f + 14.0f / 3.0f) }),
        (QStringList { QStringLiteral(" 1. A, 24.66667;"), QStringLiteral(" Tie. B, 24.66667;") }));
}

// Nine clubs: seven on the first printed line, two on the next; all nine on line 4 of the
// file.
TEST_F(PressResults, NineClubsOnPaperAndInTheFile)
{
    scoreEvent = addEvent();
    for (int i = 0; i < 9; ++i)
        clubWithPoints(QStringLiteral("C%1").arg(i), float(90 - i));
    results.printPressResults(*printer, {}, QStringLiteral("Open"), QStringLiteral("Day 1"));
    QStringList expected { QStringLiteral("Open"), QStringLiteral("Day 1") };
    QString first = QStringLiteral("Team Scores: ");
    for (int i = 0; i < 7; ++i)
        first += QStringLiteral("%1. C%2,%3;").arg(Str(i + 1)).arg(i).arg(Str(90 - i));
    expected << first << QStringLiteral(" 8. C7, 83; 9. C8, 82;");
    EXPECT_EQ(paperLines(), expected);
    const QStringList file = results.pressResultLines({}, QStringLiteral("Open"), {});
    ASSERT_EQ(file.size(), 4);
    EXPECT_TRUE(file.at(3).endsWith(QStringLiteral(" 9. C8, 82;"))) << file.at(3);
    EXPECT_TRUE(file.at(3).startsWith(QStringLiteral("Team Scores:  1. C0, 90;"))) << file.at(3);
}

// Each swim with the place the placing stored, at most the lane count of them: two tied for
// second print 2 and 2, the next 4, and the swim-off swims list nobody again; a disqualified
// swim holds no place and follows the placed ones with "DQ", within the lane count; an
// unattached swimmer's club is "UN", a club without a short name shows its code; two places a
// printed line.
TEST_F(PressResults, PlacesOfAnEvent)
{
    SetupData().setLanes(4);
    db->exec(QStringLiteral("UPDATE Teams SET TeamShort = 'Abc' WHERE TeamKey = ?"), { club });
    const int event = addEvent();
    const int other = addTeam(QStringLiteral("XYZ"));
    const int x = addSwimmer(QStringLiteral("Xia"), QStringLiteral("X"), other);
    db->exec(QStringLiteral("UPDATE Swimmer SET Attached = -1 WHERE SwimmerKey = ?"), { x });
    place(enter(swimmer(QStringLiteral("Ann"), QStringLiteral("A")), event, 0, 1, 1, 30), 1);
    const int bea = place(
        enter(swimmer(QStringLiteral("Bea"), QStringLiteral("B"), 12, false), event, 0, 1, 2, 31),
        2);
    const int xia = place(enter(x, event, 0, 1, 3, 31), 2);
    place(addSwim(entryOf(bea), 4, 30.5f, 1, 1), 1);
    place(addSwim(entryOf(xia), 4, 30.6f, 1, 2), 2);
    setDq(enter(swimmer(QStringLiteral("Dee"), QStringLiteral("D")), event, 0, 1, 4, 29));
    place(enter(swimmer(QStringLiteral("Eve"), QStringLiteral("E")), event, 0, 1, 5, 32), 4);
    place(enter(swimmer(QStringLiteral("Fay"), QStringLiteral("F")), event, 0, 1, 6, 33), 5);
    results.printPressResults(*printer, { event }, {}, {});
    headingOf(event);
    Events events;
    events.setDB(*db);
    events.setEventKey(event);
    events.getEventString(0);
    const QString name = events.getEventName() + QStringLiteral(": ");
    EXPECT_EQ(paperLines(),
        (QStringList { QStringLiteral("Team Scores: "), name,
            QStringLiteral(" 1. Ann A, Abc, 30.00;  2. Bea B, UN, 31.00; "),
            QStringLiteral(" 2. Xia X, XYZ, 31.00;  4. Eve E, Abc, 32.00; ") }));
    EXPECT_EQ(results.pressResultLines({ event }, {}, {}).at(4),
        name
            + QStringLiteral(" 1. Ann A, Abc, 30.00;  2. Bea B, UN, 31.00;  2. Xia X, XYZ, 31.00; "
                             " 4. Eve E, Abc, 32.00; "));

    SetupData().setLanes(6);
    const QString six = results.pressResultLines({ event }, {}, {}).at(4);
    EXPECT_TRUE(six.endsWith(QStringLiteral(" 5. Fay F, Abc, 33.00; Dee D, Abc, DQ; ")))
        << six.toStdString();
}

// A disqualified swim is listed after the placed swims with "DQ" and no number, on paper and
// in the file, whether its flag or "DQ" typed as its time disqualifies it, in a timed final and
// in a final; the places are those the placing (Save times) stored.
TEST_F(PressResults, ADisqualifiedSwimIsListedWithoutAPlace)
{
    const struct
    {
        const char *name;
        bool finals;
        bool flag; // disqualified by its flag, else by the code typed as its time
    } cases[] = {
        { "timed final, the flag", false, true },
        { "timed final, \"DQ\" typed", false, false },
        { "final, the flag", true, true },
        { "final, \"DQ\" typed", true, false },
    };
    const struct
    {
        const char *first;
        const char *last;
        float time;
        bool dq;
    } swims[] = { { "Ann", "Abel", 30, false }, { "Bea", "Bell", 31, false },
        { "Cat", "Cole", 32, false }, { "Dee", "Dunn", 29.5f, true },
        { "Eve", "Egan", 33, false } };
    SetupData().setFinalheats(1);
    Scoring scoring;
    scoring.setDB(*db);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int event = addEvent(1, c.finals);
        setFinalHeats(event, 1);
        int lane = 0;
        for (const auto &swim : swims) {
            const int first = enter(swimmer(QLatin1String(swim.first), QLatin1String(swim.last)),
                event, 0, 1, ++lane, c.finals ? 40.0f : swim.time);
            const int counted = c.finals ? addSwim(entryOf(first), 3, swim.time, 1, lane) : first;
            if (swim.dq)
                db->exec(c.flag ? QStringLiteral("UPDATE Results SET DQ = -1 WHERE ResultKey = ?")
                                : QStringLiteral("UPDATE Results SET Result = 20000 "
                                                 "WHERE ResultKey = ?"),
                    { counted });
        }
        scoring.doScoring(event, true);
        Events events;
        events.setDB(*db);
        events.setEventKey(event);
        events.getEventString(0);
        const QString name = events.getEventName() + QStringLiteral(": ");

        paper->clear();
        results.printPressResults(*printer, { event }, {}, {});
        EXPECT_EQ(paperLines(),
            (QStringList { QStringLiteral("Team Scores: "), name,
                QStringLiteral(" 1. Ann Abel, ABC, 30.00;  2. Bea Bell, ABC, 31.00; "),
                QStringLiteral(" 3. Cat Cole, ABC, 32.00;  4. Eve Egan, ABC, 33.00; "),
                QStringLiteral("Dee Dunn, ABC, DQ; ") }));
        EXPECT_EQ(results.pressResultLines({ event }, {}, {}).value(4),
            name
                + QStringLiteral(" 1. Ann Abel, ABC, 30.00;  2. Bea Bell, ABC, 31.00; "
                                 " 3. Cat Cole, ABC, 32.00;  4. Eve Egan, ABC, 33.00; "
                                 "Dee Dunn, ABC, DQ; "));
    }
}

// A relay on paper: its legs' short names in brackets, one place a line; in the file the
// names with ages in parentheses. Finals: the places the placing stored, the slower final's
// after the lanes of the faster one; a disqualified final follows them with "DQ" and no place.
TEST_F(PressResults, RelaysAndFinals)
{
    const int relay = addEvent(6);
    const int r
        = place(enter(swimmer(QStringLiteral("ABC"), QStringLiteral("A")), relay, 0, 1, 1, 200), 1);
    addLegs(r,
        { swimmer(QStringLiteral("Ann"), QStringLiteral("L"), 12),
            swimmer(QStringLiteral("Bea"), QStringLiteral("M"), 11),
            swimmer(QStringLiteral("Cai"), QStringLiteral("N"), 10),
            swimmer(QStringLiteral("Dot"), QStringLiteral("O"), 13),
            // An alternate, who swam no leg.
            swimmer(QStringLiteral("Eve"), QStringLiteral("P"), 12) });
    const int finals = addEvent(1, true);
    const int p = enter(swimmer(QStringLiteral("Fin"), QStringLiteral("Dq")), finals, 0, 1, 1, 30);
    setDq(addSwim(entryOf(p), 3, 29, 2, 4));
    const int q = enter(swimmer(QStringLiteral("Fin"), QStringLiteral("Ok")), finals, 0, 1, 2, 31);
    place(addSwim(entryOf(q), 3, 29.5f, 2, 5), 1);
    const int s
        = enter(swimmer(QStringLiteral("Fin"), QStringLiteral("Slow")), finals, 0, 1, 3, 32);
    place(addSwim(entryOf(s), 3, 29.8f, 1, 4), 7);

    results.printPressResults(*printer, { relay, finals }, {}, {});
    const QStringList paperText = paperLines();
    EXPECT_TRUE(paperText.contains(QStringLiteral(" 1. ABC, 2:00.00 [A L, B M, C N, D O]; ")))
        << paperText.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(
        paperText.contains(QStringLiteral(" 1. Fin Ok, ABC, 29.50;  7. Fin Slow, ABC, 29.80; ")))
        << paperText.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(paperText.contains(QStringLiteral("Fin Dq, ABC, DQ; ")))
        << paperText.join(QLatin1Char('|')).toStdString();
    const QStringList file = results.pressResultLines({ relay, finals }, {}, {});
    EXPECT_TRUE(file.at(4).endsWith(
        QStringLiteral(" 1. ABC, 2:00.00 (Ann L 12, Bea M 11, Cai N 10, Dot O 13); ")))
        << file.at(4).toStdString();
}

// The file: header, subheader, an empty line, the club line and one line per event (empty for
// an event without results), UTF-8 with CR LF. A file that cannot be written is reported and
// the file already there stays as it was.
TEST_F(PressResults, FileBytesAndAFailedWrite)
{
    const int empty = addEvent();
    const int event = addEvent();
    place(enter(swimmer(QStringLiteral("Zoë"), QStringLiteral("Å")), event, 0, 1, 1, 30), 1);
    const QString path = dir.filePath(QStringLiteral("press.txt"));
    QString error;
    ASSERT_TRUE(results.printPressResultsToFile(
        path, { empty, event }, QStringLiteral("Öpen"), QStringLiteral("Sub"), &error));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    Events events;
    events.setDB(*db);
    events.setEventKey(event);
    events.getEventString(0);
    const QByteArray expected = QStringLiteral("Öpen\r\nSub\r\n\r\nTeam Scores: \r\n\r\n").toUtf8()
        + (events.getEventName() + QStringLiteral(":  1. Zoë Å, ABC, 30.00; \r\n")).toUtf8();
    EXPECT_EQ(bytes, expected);

    const QString blocked = dir.filePath(QStringLiteral("no-such-folder/press.txt"));
    EXPECT_FALSE(results.printPressResultsToFile(blocked, { event }, {}, {}, &error));
    EXPECT_FALSE(error.isEmpty());
    QDir(dir.path()).mkdir(QStringLiteral("locked"));
    const QString kept = dir.filePath(QStringLiteral("locked/press.txt"));
    ASSERT_TRUE(WholeFile::write(kept, "old", nullptr));
    QFile::setPermissions(
        dir.filePath(QStringLiteral("locked")), QFile::ReadOwner | QFile::ExeOwner);
    const bool wrote = results.printPressResultsToFile(kept, { event }, {}, {}, &error);
    QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!wrote) {
        QFile old(kept);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("old"));
    }

    // A full disk: the file written before keeps every byte.
    FullDisk disk;
    ASSERT_TRUE(disk.isValid());
    SCOPED_TRACE(disk.kind());
    const QString onDisk = disk.filePath(QStringLiteral("press.txt"));
    ASSERT_TRUE(results.printPressResultsToFile(
        onDisk, { empty, event }, QStringLiteral("Öpen"), QStringLiteral("Sub"), &error));
    error.clear();
    EXPECT_FALSE(disk.whileFull([&] {
        return results.printPressResultsToFile(
            onDisk, { event }, QStringLiteral("Later"), {}, &error);
    }));
    EXPECT_FALSE(error.isEmpty());
    QFile full(onDisk);
    ASSERT_TRUE(full.open(QIODevice::ReadOnly));
    EXPECT_EQ(full.readAll(), expected);
}
