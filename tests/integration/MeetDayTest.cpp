// A meet day from an empty folder, through the model objects the main window's commands use:
// the workspace builds and opens the meet, clubs and swimmers come in through the entry desk's
// classes, entries through Entry, every event is seeded as the seed command does, the heat
// sheets print and the scoreboard files are written; then the meet is closed and opened again.

#include "Scenario.h"

#include "entries/Swimmer.h"
#include "foundation/HtmlText.h"
#include "interchange/SDIFile.h"
#include "mainwindow/MeetWorkspace.h"
#include "mainwindow/RaceResults.h"
#include "platform/paths/AppPaths.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printers.h"
#include "platform/profile/IniFile.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "print/Labels.h"
#include "print/clsPrinters.h"
#include "printouts/ResultsByTeam.h"
#include "printouts/WebExport.h"
#include "scoring/EventPlacing.h"
#include "support/MeetFixture.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace Scenario;

namespace {

const QDate NoBirthday(1899, 12, 30);

// One swimmer of the meet as the test enters it and expects to find it printed.
struct Person
{
    QString first; // as typed at the entry desk
    QString last;
    QString printedName; // "Frname Lname" as stored
    QString sex;
    int club = 0; // index into the clubs
    int key = 0;
};

class MeetDay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = QDir(dir.path()).filePath(QStringLiteral("Harbour Open.sqlite"));
    }
    void TearDown() override
    {
        workspace.close();
        Printers::reset();
        AppPaths::setCurrentFolder({});
    }

    MeetContext &m() { return *workspace.context(); }
    Database &db() { return *workspace.database(); }

    // A yards meet of four events (a timed final, a prelim event with finals, a relay and a
    // one-swimmer event), three clubs, and swimmers whose names hold an apostrophe, accented
    // letters, or were typed in capitals. Seed times come in three courses; Zoë's is short-course
    // metres, one girl has none, one entry is a bonus entry and one is scratched.
    void buildMeet()
    {
        ASSERT_TRUE(workspace.createMeetDatabase(path,
            [](Meet &meet) {
                meet.CreateMeet();
                meet.setMeetDate(QDate(2026, 7, 11));
                meet.setEndDate(QDate(2026, 7, 12));
                meet.setMeetname(QStringLiteral("Harbour Open"));
                meet.setLocation(QStringLiteral("St. Mary's Pool"));
                meet.setCoursekey(1);
                meet.setFINALS(true);
                meet.setSanction(QStringLiteral("HO-26"));
                meet.update();
            }))
            << (prompter.messages.empty() ? std::string()
                                          : prompter.messages.back().text.toStdString());
        ASSERT_EQ(workspace.path(), path);
        SetupData setup;
        ASSERT_TRUE(setup.setLanes(8));
        ASSERT_TRUE(setup.setLaneOrder(QStringLiteral("4,5,3,6,2,7,1,8")));

        const struct
        {
            const char *code, *name, *lsc;
        } clubs[] = { { "SEAL", "Harbour Seals", "NE" }, { "OBR", "O'Brien's Otters", "NE" },
            { "ZUR", "Zürich Schwimmclub", "AD" } };
        for (const auto &c : clubs) {
            clubKeys << m().teams.AddTeam(QString::fromUtf8(c.code), QString::fromUtf8(c.name),
                QString::fromUtf8(c.code), QString::fromUtf8(c.lsc));
            ASSERT_GT(clubKeys.last(), 0);
        }

        const char *const girls[][3] = { { "Zoë", "Lefèvre", "Zoë Lefèvre" },
            { "Mary", "O'Brien", "Mary O'Brien" }, { "SIOBHAN", "O'BRIEN", "Siobhan O'Brien" },
            { "Ana", "Núñez", "Ana Núñez" }, { "Chloé", "D'Arcy", "Chloé D'Arcy" },
            { "Ella", "McDonald", "Ella McDonald" }, { "Ruby", "Smith-Jones", "Ruby Smith-Jones" },
            { "Grace", "Nguyen", "Grace Nguyen" }, { "Ava", "Lee", "Ava Lee" },
            { "Isla", "Brown", "Isla Brown" }, { "Maya", "Perez", "Maya Perez" },
            { "Nora", "Quinn", "Nora Quinn" } };
        const char *const boys[][3] = { { "SEAN", "O'BRIEN", "Sean O'Brien" },
            { "José", "García", "José García" }, { "Liam", "Walker", "Liam Walker" },
            { "Noah", "Young", "Noah Young" }, { "Owen", "King", "Owen King" },
            { "Leo", "Wright", "Leo Wright" }, { "Jack", "Scott", "Jack Scott" },
            { "Ryan", "Hill", "Ryan Hill" }, { "Adam", "Green", "Adam Green" },
            { "Henry", "Adams", "Henry Adams" }, { "Ethan", "Baker", "Ethan Baker" },
            { "Mason", "Nelson", "Mason Nelson" }, { "Lucas", "Allen", "Lucas Allen" },
            { "Jacob", "Harris", "Jacob Harris" }, { "Samuel", "Clark", "Samuel Clark" },
            { "Daniel", "Lewis", "Daniel Lewis" }, { "Logan", "Moore", "Logan Moore" },
            { "Elijah", "White", "Elijah White" }, { "Oliver", "Martin", "Oliver Martin" } };
        int n = 0;
        for (const auto &g : girls)
            people << Person { QString::fromUtf8(g[0]), QString::fromUtf8(g[1]),
                QString::fromUtf8(g[2]), QStringLiteral("F"), n++ % 3 };
        for (const auto &b : boys)
            people << Person { QString::fromUtf8(b[0]), QString::fromUtf8(b[1]),
                QString::fromUtf8(b[2]), QStringLiteral("M"), n++ % 3 };
        for (Person &p : people) {
            QString sex = p.sex;
            p.key = m().swimmers.AddSwimmer(p.first, QString(), p.last, QString(), 12,
                QDate(2014, 3, 1), sex, QString(), clubKeys.at(p.club), { .attached = true });
            ASSERT_GT(p.key, 0) << p.printedName;
        }
        // Typed again as the club's file spells it: the swimmer found, not a second one.
        QString sex = QStringLiteral("F");
        EXPECT_EQ(m().swimmers.AddSwimmer(QStringLiteral("ZOË"), QString(),
                      QStringLiteral("LEFÈVRE"), QString(), 12, QDate(2014, 3, 1), sex, QString(),
                      clubKeys.at(people.first().club), { .attached = true }),
            people.first().key);

        for (int c = 0; c < clubKeys.size(); ++c) {
            for (const char *letter : { "A", "B" }) {
                if (c == 2 && QByteArray(letter) == "B")
                    continue; // five relay teams
                QString relaySex = QStringLiteral("N");
                const QString clubName = QString::fromUtf8(clubs[c].name);
                const int key = m().swimmers.AddSwimmer(clubName, QString(),
                    QString::fromLatin1(letter), QString(), 0, NoBirthday, relaySex, QString(),
                    clubKeys.at(c), { .attached = true, .relayTeam = true });
                ASSERT_GT(key, 0);
                relays << Person { clubName, QString::fromLatin1(letter),
                    clubName + QLatin1Char(' ') + QString::fromLatin1(letter), QStringLiteral("N"),
                    c, key };
            }
        }

        auto addEvent = [&](const char *number, int strokeKey, int distance, const char *eventSex,
                            bool finals) {
            m().events.AddNew();
            m().events.setEventNumber(QString::fromLatin1(number));
            m().events.setStrokeKey(strokeKey);
            m().events.setDistance(distance);
            m().events.setMinage(11);
            m().events.setMaxage(12);
            m().events.setSex(QString::fromLatin1(eventSex));
            m().events.setSeedCourseKey(1);
            m().events.setFinal(finals);
            m().events.setScoring(true);
            m().events.setTimeTrial(false);
            m().events.update();
            return m().events.eventkey();
        };
        freeEvent = addEvent("1", 1, 50, "F", false);
        backEvent = addEvent("2", 2, 100, "M", true);
        relayEvent = addEvent("3", 6, 200, "N", false);
        imEvent = addEvent("4A", 5, 100, "F", false);
        eventKeys = { freeEvent, backEvent, relayEvent, imEvent };

        // Girls' 50 free: the meet's course, long-course and short-course metres, one NT.
        for (int i = 0; i < 12; ++i) {
            int course = 1;
            float seed = MeetFixture::packTime(29.0 + i * 0.73);
            if (i == 0) {
                course = 3; // Zoë
                seed = MeetFixture::packTime(31.05);
            } else if (i == 4) {
                course = 2;
                seed = MeetFixture::packTime(33.4);
            } else if (i == 9) {
                seed = 10000.0f;
            }
            entered[freeEvent] << people.at(i).key;
            firstSwim[{ people.at(i).key, freeEvent }]
                = m().entry.AddSwimmer(people.at(i).key, freeEvent, course, seed, 0, 0);
        }
        // Boys' 100 back with finals: 19 prelim swims make three heats of eight lanes.
        for (int i = 0; i < 19; ++i) {
            const Person &p = people.at(12 + i);
            entered[backEvent] << p.key;
            firstSwim[{ p.key, backEvent }] = m().entry.AddSwimmer(
                p.key, backEvent, i % 5 == 3 ? 2 : 1, MeetFixture::packTime(65.0 + i * 1.1), 0, 0);
        }
        for (int i = 0; i < relays.size(); ++i) {
            entered[relayEvent] << relays.at(i).key;
            firstSwim[{ relays.at(i).key, relayEvent }] = m().entry.AddSwimmer(
                relays.at(i).key, relayEvent, 1, MeetFixture::packTime(130.0 + i * 2.5), 0, 0);
        }
        entered[imEvent] << people.at(3).key;
        firstSwim[{ people.at(3).key, imEvent }]
            = m().entry.AddSwimmer(people.at(3).key, imEvent, 1, MeetFixture::packTime(80.5), 0, 0);

        // Bonus and scratch are marked in the entry desk's grid, which writes through its
        // query to Entry and Results.
        markInEntryGrid(people.at(7).key, freeEvent, QStringLiteral("Bonus"));
        markInEntryGrid(people.at(5).key, freeEvent, QStringLiteral("Scratch"));
        bonusName = people.at(7).printedName;
        scratchedName = people.at(5).printedName;
        scratchedSwim = firstSwim.value({ people.at(5).key, freeEvent });
    }

    void markInEntryGrid(int swimmerKey, int eventKey, const QString &field)
    {
        Recordset grid = Recordset::openQuery(db(),
            QStringLiteral(
                "SELECT Entry.Entrykey, Results.ResultKey, Entry.EventKey, Entry.SwimmerKey, "
                "Events.Distance, Strokes.strokeName, Entry.SeedTime, Entry.Bonus, "
                "Results.Scratch, Results.raceType, Entry.SeedCourse "
                "FROM (Course INNER JOIN ((Entry INNER JOIN Events ON Entry.EventKey = "
                "Events.EventKey) INNER JOIN Results ON Entry.Entrykey = Results.Entrykey) ON "
                "Course.CourseKey = Entry.SeedCourse) INNER JOIN Strokes ON Events.StrokeKey = "
                "Strokes.strokeKey WHERE Entry.SwimmerKey = ? AND (Results.raceType = 1 OR "
                "Results.raceType = 2) ORDER BY Entry.EventKey"),
            { swimmerKey });
        ASSERT_TRUE(grid.findFirst(QStringLiteral("EventKey"), eventKey)) << field;
        grid.edit();
        grid.setValue(field, true);
        grid.update();
    }

    // Seeds every event as "Seed/Print" does with "Entire session", printing each heat sheet
    // and writing each scoreboard file into the scoreboard folder.
    void seedPrintAndWrite(clsPrinters &printer)
    {
        Seeding seeding;
        seeding.setPrompter(&prompter);
        seeding.setDB(db());
        Events events;
        events.setDB(db());
        events.openTable();
        const QString folder = SetupData().getScoreboardPath();
        for (int event : eventKeys) {
            SCOPED_TRACE(event);
            seedLikeTheSeedCommand(seeding, events, event);
            seeding.printSeeding(event, printer);
            const QString file = QDir(folder).filePath(Seeding::scoreboardFileName(event));
            EXPECT_TRUE(seeding.writeSeedFile(event, file));
            scoreboardFiles[event] = file;
        }
    }

    // Everything a user typed, as the tables hold it.
    QStringList contents()
    {
        QStringList out;
        auto rows = [&](const QString &sql) {
            auto stmt = db().prepareFresh(sql);
            while (stmt->step()) {
                QStringList fields;
                for (int c = 0; c < stmt->columnCount(); ++c)
                    fields << stmt->value(c).toString();
                out << fields.join(QLatin1Char('|'));
            }
        };
        rows(QStringLiteral("SELECT TeamKey, TeamCode, TeamName, LSC FROM Teams ORDER BY TeamKey"));
        rows(QStringLiteral("SELECT SwimmerKey, Frname, Lname, Sex, TeamKey, RelayTeam FROM "
                            "Swimmer ORDER BY SwimmerKey"));
        rows(QStringLiteral("SELECT Entrykey, SwimmerKey, EventKey, SeedTime, SeedCourse, Bonus "
                            "FROM Entry ORDER BY Entrykey"));
        rows(QStringLiteral("SELECT ResultKey, Entrykey, raceType, Scratch, Result FROM Results "
                            "ORDER BY ResultKey"));
        rows(QStringLiteral("SELECT SeedKey, ResultKey, Heat, Lane FROM Seeding ORDER BY SeedKey"));
        rows(QStringLiteral("SELECT EventKey, EventNumber, Final FROM Events ORDER BY EventKey"));
        return out;
    }

    // What the Results tab is given for one lane: a time (0: none typed) and the DQ mark.
    struct Typed
    {
        float time = 0;
        bool dq = false;
    };
    // Types one round of the event heat by heat into the Results tab's heats (the lanes that
    // hold a swim, `typed` given the lane and the swim's key) and saves them as "Save times"
    // does.
    void typeRound(int eventKey, SwimEvent::Mode mode, bool finals, bool swimOff,
        const std::function<Typed(int lane, int resultKey)> &typed)
    {
        SwimEvent cursor;
        cursor.setDB(db());
        cursor.getEvent(eventKey, mode);
        RaceResults race;
        race.setDB(db());
        race.setSwmrEvents(cursor);
        for (int heat = 1; heat <= race.maxHeats(); ++heat) {
            race.setHeat(heat);
            for (int lane = 1; lane <= race.totalLanes(); ++lane) {
                const int key = race.getResultKey(lane);
                if (key <= 0)
                    continue;
                const Typed t = typed(lane, key);
                if (t.time > 0)
                    race.SaveTimes(lane, t.time, 0, {});
                if (t.dq)
                    race.setDQ(lane - 1, true);
            }
        }
        race.saveAllTimes(finals, swimOff);
    }

    // The meet built and seeded, printing on a recorder installed as the only printer, with
    // the score plan's individual points; nullptr when building it failed.
    RecordingPrinter *seededMeet(const QList<float> &points)
    {
        buildMeet();
        if (HasFatalFailure())
            return nullptr;
        RecordingPrinter *paper = installRecorder();
        clsPrinters printer;
        seedPrintAndWrite(printer);
        m().scoring.putIndividualScores(points, 1);
        return paper;
    }

    RecordingPrinter *installRecorder()
    {
        auto recorder = std::make_unique<RecordingPrinter>();
        RecordingPrinter *paper = recorder.get();
        std::vector<std::unique_ptr<PrinterSurface>> list;
        list.push_back(std::move(recorder));
        Printers::install(std::move(list), 0);
        return paper;
    }

    // The D0 records of every club's results file, written as the results export writes it.
    QList<QByteArray> resultsFileD0s()
    {
        SDIFile writer;
        writer.setDB(db());
        writer.setSwimOrg(1);
        writer.setPrelimCourse(1);
        writer.setFinalCourse(1);
        writer.setSplitDist(50, QStringLiteral("C"));
        writer.createFile(QDir(dir.path()).filePath(QStringLiteral("results")));
        writer.writeHeader(QStringLiteral("Contact"), QStringLiteral("555-1212"), true,
            QStringLiteral("1"), {}, {}, {}, {}, {});
        for (int club : clubKeys) {
            writer.writeTeamHeader(club, {});
            writer.writeTeamResults(club);
        }
        EXPECT_TRUE(writer.writeEndSDI(true)) << writer.lastError().toStdString();
        resultsFile = writer.fileName();
        const QByteArray bytes = fileBytes(writer.fileName());
        QList<QByteArray> out;
        for (qsizetype at = 0; at + 160 <= bytes.size(); at += 162) {
            if (bytes.mid(at, 2) == "D0")
                out << bytes.mid(at, 160);
        }
        return out;
    }
    // Heat and lane of a swim as a results file writes them ("1 4 ").
    QByteArray heatLane(int resultKey)
    {
        auto stmt = db().prepareFresh(
            QStringLiteral("SELECT Heat, Lane FROM Seeding WHERE ResultKey = ?"));
        stmt->bindAll({ resultKey });
        if (!stmt->step())
            return {};
        return QByteArray::number(stmt->intValue(0)).leftJustified(2)
            + QByteArray::number(stmt->intValue(1)).leftJustified(2);
    }

    QTemporaryDir dir;
    QString path;
    ScriptedPrompter prompter;
    ScriptedForms forms;
    MeetWorkspace workspace { prompter, forms };
    QList<int> clubKeys;
    QList<Person> people;
    QList<Person> relays;
    int freeEvent = 0, backEvent = 0, relayEvent = 0, imEvent = 0;
    QList<int> eventKeys;
    QMap<int, QList<int>> entered; // event -> swimmer keys
    QMap<QPair<int, int>, int> firstSwim; // (swimmer, event) -> result key
    QString bonusName;
    QString scratchedName;
    int scratchedSwim = 0;
    QMap<int, QString> scoreboardFiles;
    QString resultsFile; // the one resultsFileD0s wrote last
};

QString nameOf(const QList<Person> &people, int key)
{
    for (const Person &p : people) {
        if (p.key == key)
            return p.printedName;
    }
    return {};
}

} // namespace

TEST_F(MeetDay, FromAnEmptyFolderToSeededHeatsThatSurviveReopening)
{
    buildMeet();
    if (HasFatalFailure())
        return;

    // The meet's settings file lies beside its database and holds what was set for it.
    const QString settingsFile
        = QDir(dir.path()).filePath(QString::fromLatin1(SetupData::MeetFileName));
    EXPECT_EQ(SetupData().meetFile(), settingsFile);
    EXPECT_TRUE(fileBytes(settingsFile).contains("Lanes"));
    EXPECT_EQ(SetupData().getDataPath(), path);

    // Each entry has its first swim of the right race type, not yet seeded.
    for (auto it = firstSwim.begin(); it != firstSwim.end(); ++it) {
        const int raceType = count(db(),
            QStringLiteral("SELECT raceType FROM Results WHERE ResultKey = ?"), { it.value() });
        EXPECT_EQ(raceType, it.key().second == backEvent ? 2 : 1) << it.value();
    }
    EXPECT_EQ(
        count(db(), QStringLiteral("SELECT COUNT(*) FROM Entry WHERE Bonus = -1 AND EventKey = ?"),
            { freeEvent }),
        1);
    // Stored as the program stores every flag: -1.
    EXPECT_EQ(
        count(db(),
            QStringLiteral("SELECT COUNT(*) FROM Results WHERE ResultKey = ? AND Scratch = -1"),
            { scratchedSwim }),
        1);

    auto recorder = std::make_unique<RecordingPrinter>();
    RecordingPrinter *paper = recorder.get();
    std::vector<std::unique_ptr<PrinterSurface>> list;
    list.push_back(std::move(recorder));
    Printers::install(std::move(list), 0);
    clsPrinters printer;
    seedPrintAndWrite(printer);
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().text.toStdString();

    for (int event : eventKeys) {
        SCOPED_TRACE(event);
        EXPECT_EQ(seatingFaults(db(), event, 8), QStringList());
    }
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM Seeding WHERE ResultKey = ?"),
                  { scratchedSwim }),
        0);
    // 19 prelim swims in eight lanes: three heats.
    EXPECT_EQ(count(db(),
                  QStringLiteral("SELECT MAX(Seeding.Heat) FROM (Results INNER JOIN Entry ON "
                                 "Entry.Entrykey = Results.Entrykey) INNER JOIN Seeding ON "
                                 "Seeding.ResultKey = Results.ResultKey WHERE Entry.EventKey = ?"),
                  { backEvent }),
        3);

    // One heat sheet per event, listing every swimmer seeded in it and nobody else of the meet.
    ASSERT_EQ(paper->documents().size(), size_t(eventKeys.size()));
    for (int i = 0; i < eventKeys.size(); ++i) {
        const int event = eventKeys.at(i);
        SCOPED_TRACE(event);
        QStringList texts;
        for (const RecordingPrinter::Page &page : paper->documents().at(size_t(i)).pages) {
            for (const RecordingPrinter::Text &t : page.texts)
                texts << t.text;
        }
        for (const Person &p : people + relays) {
            const bool seeded
                = entered.value(event).contains(p.key) && p.printedName != scratchedName;
            EXPECT_EQ(texts.count(p.printedName), seeded ? 1 : 0) << p.printedName;
        }
        if (event == freeEvent) {
            EXPECT_EQ(texts.count(QStringLiteral("B")), 1) << "the bonus entry";
            EXPECT_EQ(texts.count(QStringLiteral("S")), 1) << "Zoë's short-course time";
            EXPECT_EQ(texts.count(QStringLiteral("L")), 1) << "the long-course time";
            EXPECT_EQ(texts.count(QStringLiteral("NT")), 1);
            EXPECT_EQ(texts.count(QStringLiteral("Heat 1")), 1);
            EXPECT_EQ(texts.count(QStringLiteral("Heat 2")), 1);
        }
    }

    // Scoreboard files: line 1, ten lines per heat, the last heat up to its last swimmer.
    for (int event : eventKeys) {
        SCOPED_TRACE(event);
        const QList<QByteArray> lines = scoreboardLines(scoreboardFiles.value(event));
        EXPECT_EQ(lines.size(), expectedScoreboardLines(db(), event));
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.first().startsWith(QByteArray::number(event) + ' '))
            << lines.first().toStdString();
        for (const QByteArray &line : lines.mid(1)) {
            if (!line.isEmpty()) {
                EXPECT_GE(line.size(), 23) << line.toStdString(); // club code from column 23
            }
        }
    }
    // The scoreboard takes Windows-1252 bytes.
    EXPECT_TRUE(fileBytes(scoreboardFiles.value(freeEvent)).contains("Lef\xe8vre, Zo\xeb"));

    // The Events tab's seeding list shows the heats and lanes the tables hold.
    {
        SwimEvent &list = m().swimEvent1;
        list.getEvent(backEvent, SwimEvent::ESeeding);
        const EventSeating seating = seatingOf(db(), backEvent);
        int rows = 0;
        for (; !list.eof(); list.moveNext()) {
            const QList<Seat> seats = seating.value(list.getResultKey());
            ASSERT_EQ(seats.size(), 1) << list.getResultKey();
            EXPECT_EQ(list.getHeat(), seats.first().heat);
            EXPECT_EQ(list.getLane(), seats.first().lane);
            EXPECT_EQ(list.getName(), nameOf(people, list.getSwimmerKey()));
            ++rows;
        }
        EXPECT_EQ(rows, 19);

        // The list itself, filled as the Events tab fills it: one line per step, an empty
        // line where a new heat begins, every seeded swimmer once.
        list.getEvent(backEvent, SwimEvent::ESeeding);
        QStringList lines;
        for (int guard = 0; !list.eof() && guard < 100; ++guard) {
            lines << list.getEvString();
            list.moveNext();
        }
        EXPECT_EQ(lines.size(), 19 + 2);
        EXPECT_EQ(lines.count(QString()), 2);
        for (int key : entered.value(backEvent)) {
            const QString name = nameOf(people, key);
            EXPECT_EQ(lines.filter(name).size(), 1) << name;
        }
    }

    // Closed and opened again, the meet holds exactly what it held, and the entry desk's
    // classes find what was entered.
    const QStringList before = contents();
    workspace.close();
    workspace.open(path);
    ASSERT_TRUE(workspace.isOpen());
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(m().meet.Meetname(), QStringLiteral("Harbour Open"));
    EXPECT_EQ(m().teams.getTeamKey(QStringLiteral("obr")), clubKeys.at(1));
    const Person &zoe = people.first();
    EXPECT_EQ(m().swimmers.findSwimmer(zoe.first, zoe.last, clubKeys.at(zoe.club)), zoe.key);
    EXPECT_EQ(m().swimmers.findSwimmer(QStringLiteral("Sean"), QStringLiteral("O'Brien"),
                  clubKeys.at(people.at(12).club)),
        people.at(12).key);
    for (int event : eventKeys)
        EXPECT_EQ(seatingFaults(db(), event, 8), QStringList()) << event;

    // Once the meet is closed its database file alone holds everything: a copy of just that
    // file (the director's backup on a stick) opens with the same contents.
    workspace.close();
    const QString copy = QDir(dir.path()).filePath(QStringLiteral("backup/Harbour Open.sqlite"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("backup")));
    ASSERT_TRUE(QFile::copy(path, copy));
    workspace.open(copy);
    EXPECT_EQ(contents(), before);
}

namespace {

bool havePdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

} // namespace

// With no printer installed the program prints to "PDF file": the heat sheet of a small meet
// lands in printouts/ beside the meet database, and its text holds every swimmer's name.
TEST_F(MeetDay, HeatSheetOnThePdfPrinterLandsBesideTheMeet)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    buildMeet();
    if (HasFatalFailure())
        return;
    // The main window points files named without a folder at the open meet's folder.
    AppPaths::setCurrentFolder(QFileInfo(path).absolutePath());
    Printers::reset();
    Printers::setPrompter(&prompter);
    PrinterSurface *current = Printers::current();
    ASSERT_EQ(current->deviceName(), PdfPrinter::deviceNameText());
    auto *pdf = dynamic_cast<PdfPrinter *>(current);
    ASSERT_NE(pdf, nullptr);

    clsPrinters printer;
    Seeding seeding;
    seeding.setPrompter(&prompter);
    seeding.setDB(db());
    Events events;
    events.setDB(db());
    events.openTable();
    seedLikeTheSeedCommand(seeding, events, freeEvent);
    seeding.printSeeding(freeEvent, printer);
    Printers::setPrompter(nullptr);

    const QString file = pdf->lastFile();
    ASSERT_FALSE(file.isEmpty()) << (prompter.messages.empty()
            ? std::string()
            : prompter.messages.back().text.toStdString());
    EXPECT_EQ(
        QFileInfo(file).absolutePath(), QDir(dir.path()).filePath(QStringLiteral("printouts")));
    EXPECT_EQ(QDir(dir.path() + QStringLiteral("/printouts")).entryList(QDir::Files | QDir::Hidden),
        QStringList { QFileInfo(file).fileName() });

    QProcess tool;
    tool.start(
        QStringLiteral("pdftotext"), { QStringLiteral("-layout"), file, QStringLiteral("-") });
    ASSERT_TRUE(tool.waitForFinished(30000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(tool.readAllStandardOutput());
    for (int key : entered.value(freeEvent)) {
        const QString name = nameOf(people, key);
        SCOPED_TRACE(name);
        EXPECT_EQ(text.contains(name), name != scratchedName) << text.toStdString();
    }
    EXPECT_TRUE(text.contains(QStringLiteral("Heat 2")));
}

// After seeding, the entry desk goes on: a swimmer scratched in the grid, an entry deleted, a
// swimmer moved to another club, a late entry and a swimmer deleted with all her swims. The
// stored seeding printed again shows each change at once, no row is left pointing at a swim
// that is gone, and seeding again places everyone left.
TEST_F(MeetDay, EntryDeskChangesAfterSeedingReachTheSheets)
{
    buildMeet();
    if (HasFatalFailure())
        return;
    auto recorder = std::make_unique<RecordingPrinter>();
    RecordingPrinter *paper = recorder.get();
    std::vector<std::unique_ptr<PrinterSurface>> list;
    list.push_back(std::move(recorder));
    Printers::install(std::move(list), 0);
    clsPrinters printer;
    seedPrintAndWrite(printer);

    const Person &mary = people.at(1); // seeded in the 50 free
    const Person &grace = people.at(7); // the bonus entry
    const Person &ava = people.at(8);
    const Person &jose = people.at(13); // in the 100 back
    markInEntryGrid(mary.key, freeEvent, QStringLiteral("Scratch"));
    m().entry.deleteEntry(grace.key, freeEvent);
    Swimmer swimmer;
    swimmer.setDB(db());
    swimmer.setSwimmerKey(ava.key);
    swimmer.setTeamKey(clubKeys.at(2));
    swimmer.setSwimmerKey(jose.key);
    swimmer.deleteEvents();
    m().swimmers.DeleteSwimmer(jose.key);
    QString sex = QStringLiteral("F");
    const int late
        = m().swimmers.AddSwimmer(QStringLiteral("Chloë"), QString(), QStringLiteral("Brontë"),
            QString(), 12, QDate(2014, 1, 9), sex, QString(), clubKeys.at(0), { .attached = true });
    m().entry.AddSwimmer(late, freeEvent, 1, MeetFixture::packTime(30.9), 0, 0);

    EXPECT_EQ(count(db(),
                  QStringLiteral("SELECT COUNT(*) FROM Seeding WHERE ResultKey NOT IN "
                                 "(SELECT ResultKey FROM Results)")),
        0);
    EXPECT_EQ(count(db(),
                  QStringLiteral("SELECT COUNT(*) FROM Results WHERE Entrykey NOT IN "
                                 "(SELECT Entrykey FROM Entry)")),
        0);
    EXPECT_EQ(count(db(),
                  QStringLiteral("SELECT COUNT(*) FROM Entry WHERE SwimmerKey NOT IN "
                                 "(SELECT SwimmerKey FROM Swimmer)")),
        0);

    // "Reprint existing seeding": the stored heats, with the late entry unseeded on top.
    paper->clear();
    Seeding seeding;
    seeding.setDB(db());
    seeding.printSeeding(freeEvent, printer);
    QStringList texts = printedTexts(*paper);
    EXPECT_EQ(texts.count(mary.printedName), 0);
    EXPECT_EQ(texts.count(grace.printedName), 0);
    EXPECT_EQ(texts.count(QStringLiteral("B")), 0) << "the bonus entry is gone";
    const qsizetype lateAt = texts.indexOf(QStringLiteral("Chloë Brontë"));
    ASSERT_GE(lateAt, 0);
    EXPECT_LT(lateAt, texts.indexOf(QStringLiteral("Heat 1")));
    const qsizetype avaAt = texts.indexOf(ava.printedName);
    ASSERT_GE(avaAt, 0);
    EXPECT_EQ(texts.value(avaAt + 1), QStringLiteral("ZUR"));

    Events events;
    events.setDB(db());
    events.openTable();
    for (int event : eventKeys) {
        SCOPED_TRACE(event);
        seedLikeTheSeedCommand(seeding, events, event);
        EXPECT_EQ(seatingFaults(db(), event, 8), QStringList());
        const QString file = scoreboardFiles.value(event);
        ASSERT_TRUE(seeding.writeSeedFile(event, file));
        EXPECT_EQ(scoreboardLines(file).size(), expectedScoreboardLines(db(), event));
    }
    EXPECT_EQ(seatingOf(db(), backEvent).size(), 18);
    paper->clear();
    seeding.printSeeding(freeEvent, printer);
    texts = printedTexts(*paper);
    EXPECT_GT(
        texts.indexOf(QStringLiteral("Chloë Brontë")), texts.indexOf(QStringLiteral("Heat 1")));
    EXPECT_EQ(texts.count(mary.printedName), 0);
    EXPECT_FALSE(fileBytes(scoreboardFiles.value(backEvent)).contains("Garc"));
}

// Two meets, one after the other in the same program: each is seeded by the main window's own
// Seeding object with the lane count and scoreboard folder of the meet open at the time, and
// coming back to the first finds its settings as they were.
TEST_F(MeetDay, SwitchingMeetsSeedsEachWithItsOwnSettings)
{
    buildMeet();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("winter")));
    const QString winter = QDir(dir.path()).filePath(QStringLiteral("winter/Winter Cup.sqlite"));
    ASSERT_TRUE(workspace.createMeetDatabase(winter, [](Meet &meet) {
        meet.CreateMeet();
        meet.setMeetDate(QDate(2026, 12, 5));
        meet.setEndDate(QDate(2026, 12, 5));
        meet.setMeetname(QStringLiteral("Winter Cup"));
        meet.setLocation(QStringLiteral("Town Pool"));
        meet.setCoursekey(3);
        meet.setFINALS(false);
        meet.setSanction(QString());
        meet.update();
    }));
    EXPECT_EQ(SetupData().getLanes(), 6) << "the first meet's lane count leaked";
    EXPECT_EQ(QDir(SetupData().getScoreboardPath()), QDir(QFileInfo(winter).absolutePath()));

    const int club = m().teams.AddTeam(QStringLiteral("FROST"), QStringLiteral("Frost Swim Club"),
        QStringLiteral("Frost"), QStringLiteral("NE"));
    m().events.AddNew();
    m().events.setEventNumber(QStringLiteral("1"));
    m().events.setStrokeKey(1);
    m().events.setDistance(100);
    m().events.setMinage(0);
    m().events.setMaxage(99);
    m().events.setSex(QStringLiteral("F"));
    m().events.setSeedCourseKey(3);
    m().events.setFinal(false);
    m().events.setScoring(true);
    m().events.setTimeTrial(false);
    m().events.update();
    const int winterEvent = m().events.eventkey();
    for (int i = 0; i < 14; ++i) {
        QString sex = QStringLiteral("F");
        const int key = m().swimmers.AddSwimmer(QStringLiteral("Skater"), QString(),
            QStringLiteral("Number %1").arg(i + 1), QString(), 15, QDate(2011, 2, 2), sex,
            QString(), club, { .attached = true });
        m().entry.AddSwimmer(key, winterEvent, 3, MeetFixture::packTime(62.0 + i), 0, 0);
    }
    Events events;
    events.setDB(db());
    events.openTable();
    seedLikeTheSeedCommand(m().seeding, events, winterEvent);
    EXPECT_EQ(seatingFaults(db(), winterEvent, 6), QStringList());
    EXPECT_EQ(count(db(), QStringLiteral("SELECT MAX(Lane) FROM Seeding")), 6);
    EXPECT_EQ(count(db(), QStringLiteral("SELECT MAX(Heat) FROM Seeding")), 3);

    workspace.open(path);
    EXPECT_EQ(SetupData().getLanes(), 8);
    Events summer;
    summer.setDB(db());
    summer.openTable();
    seedLikeTheSeedCommand(m().seeding, summer, freeEvent);
    EXPECT_EQ(seatingFaults(db(), freeEvent, 8), QStringList());
    EXPECT_EQ(count(db(),
                  QStringLiteral("SELECT MAX(Seeding.Lane) FROM (Results INNER JOIN Entry ON "
                                 "Entry.Entrykey = Results.Entrykey) INNER JOIN Seeding ON "
                                 "Seeding.ResultKey = Results.ResultKey WHERE Entry.EventKey = ?"),
                  { freeEvent }),
        8);
}

// The print run of a meet day: the seed dialog's printer wrapper prints a heat sheet, lane
// labels of its swimmers go to the label printer, and the next heat sheet goes to the page
// printer again, from paper. Run with a label printer of its own, and with one printer that
// serves both, labels on its tractor feed.
TEST_F(MeetDay, HeatSheetsAndLabelsShareThePrinters)
{
    buildMeet();
    if (HasFatalFailure())
        return;
    for (const bool onePrinter : { false, true }) {
        SCOPED_TRACE(onePrinter ? "one printer with a tractor feed" : "a label printer");
        auto office = std::make_unique<RecordingPrinter>(
            QStringLiteral("Office"), QStringLiteral("winspool"), QStringLiteral("LPT1:"));
        auto labeller = std::make_unique<RecordingPrinter>(
            QStringLiteral("Labeller"), QStringLiteral("zebra"), QStringLiteral("USB1:"));
        if (onePrinter)
            office->setPaperBins({ 1, 8 });
        RecordingPrinter *paper = office.get();
        RecordingPrinter *labels = onePrinter ? office.get() : labeller.get();
        std::vector<std::unique_ptr<PrinterSurface>> list;
        list.push_back(std::move(labeller));
        list.push_back(std::move(office));
        Printers::install(std::move(list), 0); // the label printer is current at start
        SetupData setup;
        setup.putProfile(
            QStringLiteral("Printer"), QStringLiteral("Printername"), QStringLiteral("Office"));
        setup.putProfile(
            QStringLiteral("Printer"), QStringLiteral("Driver"), QStringLiteral("winspool"));
        setup.putProfile(
            QStringLiteral("Labels"), QStringLiteral("Printername"), labels->deviceName());
        setup.putProfile(QStringLiteral("Labels"), QStringLiteral("Driver"), labels->driverName());

        Seeding seeding;
        seeding.setDB(db());
        Events events;
        events.setDB(db());
        events.openTable();
        clsPrinters printer; // made when the dialog first prints, kept while it is open
        seedLikeTheSeedCommand(seeding, events, freeEvent);
        seeding.printSeeding(freeEvent, printer);
        {
            Labels lane;
            for (int key : entered.value(freeEvent)) {
                const QString name = nameOf(people, key);
                if (name != scratchedName)
                    lane.printLabel({ name, QStringLiteral("50 Free") });
            }
            lane.endDoc();
        }
        seedLikeTheSeedCommand(seeding, events, backEvent);
        seeding.printSeeding(backEvent, printer);

        const std::vector<RecordingPrinter::Document> &docs = paper->documents();
        const size_t labelDocs = onePrinter ? 1 : 0;
        ASSERT_EQ(docs.size(), 2 + labelDocs);
        const RecordingPrinter::Document &first = docs.front();
        const RecordingPrinter::Document &second = docs.back();
        for (const RecordingPrinter::Document *sheet : { &first, &second }) {
            for (const RecordingPrinter::Page &page : sheet->pages)
                EXPECT_EQ(page.paperBin, 1) << "a heat sheet fed from the tractor";
        }
        QStringList secondTexts;
        for (const RecordingPrinter::Page &page : second.pages)
            secondTexts << page.strings();
        EXPECT_TRUE(secondTexts.contains(QStringLiteral("Sean O'Brien")));
        EXPECT_FALSE(secondTexts.contains(QStringLiteral("50 Free")));

        ASSERT_EQ(labels->documents().size(), onePrinter ? 3u : 1u);
        const RecordingPrinter::Document &labelDoc = labels->documents().at(onePrinter ? 1 : 0);
        QStringList labelTexts;
        for (const RecordingPrinter::Page &page : labelDoc.pages) {
            labelTexts << page.strings();
            if (onePrinter) {
                EXPECT_EQ(page.paperBin, 8);
            }
        }
        EXPECT_EQ(labelTexts.count(QStringLiteral("50 Free")), 11);
        EXPECT_TRUE(labelTexts.contains(QStringLiteral("Zoë Lefèvre")));
        Printers::reset();
    }
}

// The recording printer stands in for the real ones in every other test, so a heat sheet of
// many pages must break into the same pages on "PDF file" as on it.
TEST(MeetDayPrinting, PdfAndRecordedHeatSheetsHaveTheSamePages)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() || !havePdfToText())
        GTEST_SKIP() << "pdfinfo/pdftotext (poppler-utils) are not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Big.sqlite"));
    auto db = MeetFixture::createMeet(path);
    ASSERT_TRUE(SetupData().setDataPath(path));
    ASSERT_TRUE(SetupData().setLanes(8));
    MeetFixture::Options options;
    options.swimmers = 400;
    options.events = 2;
    options.relayEvents = 0;
    options.finalsEvery = 0;
    options.individualEntries = 400; // every swimmer in the one event of his or her sex
    options.relayEntries = 0;
    const MeetFixture::Contents meet = MeetFixture::build(*db, options);
    const int event = meet.eventKeys.first();
    Seeding seeding;
    seeding.setDB(*db);
    Events events;
    events.setDB(*db);
    events.openTable();
    seedLikeTheSeedCommand(seeding, events, event);

    auto recorder = std::make_unique<RecordingPrinter>();
    RecordingPrinter *paper = recorder.get();
    std::vector<std::unique_ptr<PrinterSurface>> list;
    list.push_back(std::move(recorder));
    Printers::install(std::move(list), 0);
    {
        clsPrinters printer;
        seeding.printSeeding(event, printer);
    }
    ASSERT_EQ(paper->documents().size(), 1u);
    const size_t recordedPages = paper->documents().front().pages.size();
    ASSERT_GT(recordedPages, 1u);
    // The last line of each page, to be found in the PDF (the recorder goes with the next
    // install).
    QStringList lastLines;
    for (const RecordingPrinter::Page &page : paper->documents().front().pages) {
        for (auto t = page.texts.rbegin(); t != page.texts.rend(); ++t) {
            if (!t->text.trimmed().isEmpty()) {
                lastLines << t->text.trimmed();
                break;
            }
        }
    }
    paper = nullptr;

    AppPaths::setCurrentFolder(dir.path());
    ScriptedPrompter prompter;
    auto pdfOwned = std::make_unique<PdfPrinter>(&prompter);
    PdfPrinter *pdf = pdfOwned.get();
    list.clear();
    list.push_back(std::move(pdfOwned));
    Printers::install(std::move(list), 0);
    {
        clsPrinters printer;
        seeding.printSeeding(event, printer);
    }
    const QString file = pdf->lastFile();
    Printers::reset();
    AppPaths::setCurrentFolder({});
    ASSERT_FALSE(file.isEmpty());

    QProcess info;
    info.start(QStringLiteral("pdfinfo"), { file });
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
    const QRegularExpressionMatch pages
        = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(infoText);
    ASSERT_TRUE(pages.hasMatch()) << infoText.toStdString();
    EXPECT_EQ(pages.captured(1).toInt(), int(recordedPages));

    QProcess text;
    text.start(QStringLiteral("pdftotext"), { file, QStringLiteral("-") });
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString pdfText = QString::fromUtf8(text.readAllStandardOutput());
    ASSERT_EQ(lastLines.size(), qsizetype(recordedPages));
    for (const QString &line : lastLines)
        EXPECT_TRUE(pdfText.contains(line)) << line;
}

namespace {

QByteArray columns(const QByteArray &record, int first, int width)
{
    return record.mid(first - 1, width);
}

QByteArray placeColumns(int place)
{
    return (place > 0 ? QByteArray::number(place) : QByteArray()).leftJustified(3);
}

} // namespace

// The boys' 100 back run to its final as the Results tab runs it: the prelim times saved and
// placed by their printout (one swimmer disqualified), the final seeded in one heat of eight
// with alternates in lanes 11 to 15, its times saved (one finalist disqualified, one without
// a time) and placed by the finals printout. The results file then carries each swimmer's
// prelim place in 133-135 and each finalist's heat, lane and final place in 129-138; the
// disqualified and untimed finals have no place, and an alternate, or a swimmer who did not
// make the final, carries nothing of a final.
TEST_F(MeetDay, AFinalRunThroughTheResultsTabReachesTheResultsFile)
{
    buildMeet();
    if (HasFatalFailure())
        return;
    installRecorder();
    clsPrinters printer;
    seedPrintAndWrite(printer);
    ASSERT_TRUE(SetupData().setFinalheats(1));
    m().scoring.putIndividualScores({ 20, 17, 16, 15, 14, 13, 12, 11 }, 1);

    // Prelims: the n-th swim met swims 40 + n/4 seconds; the first is disqualified.
    QList<int> prelimOrder; // the prelim swims by time, the disqualified one first
    typeRound(backEvent, SwimEvent::ESeeding, false, false, [&](int, int key) {
        prelimOrder << key;
        return Typed { 40.0f + 0.25f * float(prelimOrder.size()), prelimOrder.size() == 1 };
    });
    ASSERT_EQ(prelimOrder.size(), 19);
    m().scoring.printPrelimResults(backEvent, 1, false, false);

    m().seeding.seedLaterRound(backEvent, Seeding::LaterRound::Finals, 1);
    ASSERT_EQ(count(db(),
                  QStringLiteral("SELECT COUNT(*) FROM (Results INNER JOIN Entry ON "
                                 "Entry.Entrykey = Results.Entrykey) INNER JOIN Seeding ON "
                                 "Seeding.ResultKey = Results.ResultKey WHERE Entry.EventKey = ? "
                                 "AND Results.raceType = 3 AND Seeding.Lane > 10"),
                  { backEvent }),
        5)
        << "five alternates";

    // Finals: lane n swims 38 + n/2 seconds; lane 2 is disqualified, lane 8 has no time.
    QMap<int, int> finalLane; // final swim -> lane
    typeRound(backEvent, SwimEvent::FSeeding, true, false, [&](int lane, int key) {
        finalLane[key] = lane;
        return Typed { lane == 8 ? 0.0f : 38.0f + 0.5f * float(lane), lane == 2 };
    });
    ASSERT_EQ(finalLane.size(), 8);
    m().scoring.printFinalResults(backEvent, 1, false);
    const QMap<int, int> finalPlace { { 1, 1 }, { 2, 0 }, { 3, 2 }, { 4, 3 }, { 5, 4 }, { 6, 5 },
        { 7, 6 }, { 8, 0 } };

    const QList<QByteArray> records = resultsFileD0s();
    int finalists = 0;
    for (qsizetype i = 0; i < prelimOrder.size(); ++i) {
        const int prelim = prelimOrder.at(i);
        SCOPED_TRACE(prelim);
        const QByteArray prelimSeat = heatLane(prelim);
        QByteArray record;
        for (const QByteArray &r : records) {
            if (columns(r, 68, 5) == "100 2" && columns(r, 125, 4) == prelimSeat)
                record = r;
        }
        ASSERT_FALSE(record.isEmpty());
        const int finalSwim = count(db(),
            QStringLiteral("SELECT MAX(ResultKey) FROM Results WHERE raceType = 3 AND Entrykey "
                           "= (SELECT Entrykey FROM Results WHERE ResultKey = ?)"),
            { prelim });
        QByteArray expected = prelimSeat;
        if (finalLane.contains(finalSwim)) {
            ++finalists;
            expected += "1 " + QByteArray::number(finalLane.value(finalSwim)).leftJustified(2)
                + placeColumns(int(i)) + placeColumns(finalPlace.value(finalLane.value(finalSwim)));
        } else {
            expected += "    " + placeColumns(int(i)) + "   ";
            EXPECT_EQ(columns(record, 116, 9), QByteArray(9, ' ')) << "no final time";
        }
        EXPECT_EQ(columns(record, 125, 14), expected);
    }
    EXPECT_EQ(finalists, 8);
}

// A tie for first swum off, as the Results tab runs it: the girls' 50 free saved and placed by
// its printout, a swim-off of the two tied swimmers created, swum and saved. A swim-off decides
// only who swims a later round: the two keep their shared place and points, and every printout
// and file that lists the event's results lists each swimmer once with the place the placing
// stored (1 and a tie for the two, 3 for the next): the final results (the swim-off shown under
// "Swimoff" with its own places), the results by team, the web page and the results file.
TEST_F(MeetDay, ASwimoffLeavesTheTieInEveryList)
{
    RecordingPrinter *paper = seededMeet({ 20, 17, 16, 15, 14, 13, 12, 11 });
    if (HasFatalFailure())
        return;
    clsPrinters printer;

    // The first two swims met tie at 26.50; the others swim 27, 28, ...
    QList<int> swims;
    typeRound(freeEvent, SwimEvent::ESeeding, false, false, [&](int, int key) {
        swims << key;
        return Typed { swims.size() <= 2 ? 26.50f : 25.0f + float(swims.size()) };
    });
    ASSERT_GE(swims.size(), 5);
    m().scoring.printPrelimResults(freeEvent, 1, false, false);

    // "Create swimoff" for the two, then their swim-off swum and saved.
    for (int i = 0; i < 2; ++i) {
        const int entry = count(db(),
            QStringLiteral("SELECT Entrykey FROM Results WHERE ResultKey = ?"), { swims.at(i) });
        const int swimOff = m().results.addRecord(4, entry, 26.50f, 1);
        m().seeding.addSeed(swimOff, 1, 4 + i);
    }
    typeRound(freeEvent, SwimEvent::ESwimOff, false, true,
        [&](int lane, int) { return Typed { lane == 4 ? 26.40f : 26.20f }; });
    m().scoring.printSwimoff(freeEvent, 1);

    auto nameOfSwim = [&](int resultKey) {
        auto stmt = db().prepareFresh(
            QStringLiteral("SELECT Swimmer.Frname || ' ' || Swimmer.Lname FROM Swimmer JOIN "
                           "Entry ON Entry.SwimmerKey = Swimmer.SwimmerKey JOIN Results ON "
                           "Results.Entrykey = Entry.Entrykey WHERE Results.ResultKey = ?"));
        stmt->bindAll({ resultKey });
        return stmt->step() ? stmt->textValue(0) : QString();
    };
    const QString first = nameOfSwim(swims.at(0));
    const QString second = nameOfSwim(swims.at(1));
    const QString third = nameOfSwim(swims.at(2));
    const int places[] = { 1, 1, 3 };
    const double points[] = { 18.5, 18.5, 16 };
    for (int i : { 0, 1, 2 }) {
        EXPECT_EQ(count(db(), QStringLiteral("SELECT Place FROM Results WHERE ResultKey = ?"),
                      { swims.at(i) }),
            places[i]);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT Entry.Points FROM Entry JOIN Results ON "
                                             "Results.Entrykey = Entry.Entrykey WHERE "
                                             "Results.ResultKey = ?"),
                          { swims.at(i) })
                      .toDouble(),
            points[i]);
    }

    {
        SCOPED_TRACE("final results");
        paper->clear();
        m().results.printResults(printer, { freeEvent }, {}, {}, 1, false);
        const QStringList texts = printedTexts(*paper);
        const qsizetype swimoff = texts.indexOf(QStringLiteral("Swimoff"));
        ASSERT_GT(swimoff, 0);
        const QStringList event = texts.mid(0, swimoff);
        const QStringList off = texts.mid(swimoff);
        // Each line: place, record mark, name, age, club, time.
        auto placeOf = [](const QStringList &lines, const QString &name) {
            const qsizetype at = lines.indexOf(name);
            return at >= 2 ? lines.at(at - 2) : QString();
        };
        EXPECT_EQ(event.count(first), 1);
        EXPECT_EQ(event.count(second), 1);
        // The tied two: the one listed first shows the place, the other "Tie".
        const bool firstListedFirst = event.indexOf(first) < event.indexOf(second);
        EXPECT_EQ(
            placeOf(event, first), firstListedFirst ? QStringLiteral(" 1") : QStringLiteral("Tie"));
        EXPECT_EQ(placeOf(event, second),
            firstListedFirst ? QStringLiteral("Tie") : QStringLiteral(" 1"));
        EXPECT_EQ(placeOf(event, third), QStringLiteral(" 3"));
        EXPECT_EQ(placeOf(off, second), QStringLiteral(" 1"));
        EXPECT_EQ(placeOf(off, first), QStringLiteral(" 2"));
        EXPECT_EQ(off.count(third), 0);
    }
    {
        SCOPED_TRACE("results by team");
        paper->clear();
        QStringList codes;
        for (const char *code : { "SEAL", "OBR", "ZUR" })
            codes << QString::fromLatin1(code);
        ResultsByTeam::print(db(), printer, codes);
        const QStringList texts = printedTexts(*paper);
        // Each swimmer: the name line, then the event, the time, the seed and the place.
        for (const auto &[name, place] :
            { std::pair { first, " 1" }, std::pair { second, " 1" }, std::pair { third, " 3" } }) {
            const qsizetype at = texts.indexOf(name + QStringLiteral(" 12"));
            ASSERT_GE(at, 0) << name;
            EXPECT_EQ(texts.value(at + 4), QLatin1String(place)) << name;
        }
    }
    {
        SCOPED_TRACE("web page");
        WebExport web;
        web.setDB(db());
        const QStringList lines
            = QString::fromLatin1(web.resultPage(freeEvent)).split(QStringLiteral("\r\n"));
        QStringList places;
        for (const QString &name : { first, second, third }) {
            const QStringList found = lines.filter(HtmlText::escape(name));
            ASSERT_EQ(found.size(), 1) << name << lines.join('\n');
            places << found.first().section(QLatin1Char(' '), 0, 0);
        }
        // The tied two show 1 and "Tie", in the order they are listed.
        QStringList tied = places.mid(0, 2);
        tied.sort();
        EXPECT_EQ(tied, (QStringList { "1", "Tie" }));
        EXPECT_EQ(places.value(2), QStringLiteral("3"));
    }
    {
        SCOPED_TRACE("results file");
        const QList<QByteArray> records = resultsFileD0s();
        for (const auto &[swim, place] : { std::pair { swims.at(0), "1  " },
                 std::pair { swims.at(1), "1  " }, std::pair { swims.at(2), "3  " } }) {
            QList<QByteArray> found;
            for (const QByteArray &r : records) {
                if (columns(r, 68, 5) == "50  1" && columns(r, 129, 4) == heatLane(swim))
                    found << r;
            }
            ASSERT_EQ(found.size(), 1) << swim;
            EXPECT_EQ(columns(found.first(), 136, 3), QByteArray(place)) << swim;
        }
    }
}

// The boys' 100 back in two final heats of four lanes, as the Results tab runs it. Two
// swimmers tie for the last final place in the prelims and swim it off, the swimmer whose
// rows came second winning: the prelims keep the two tied eighth, and the finals seeding puts
// him in the final and the loser first alternate. In the faster final
// one swimmer is disqualified without a time; the slower final swims faster than the faster
// one. Whichever command places the final, it stores 1 to 3 for the faster final and 5 to 8
// for the slower one (its places follow the faster final's lanes), and every list shows those
// places and no number for the disqualified swim: the finals printout of Save times, the final
// results, the web page, the results by team, the press results and the results file; the
// results file read into a fresh meet gives the same places there.
TEST_F(MeetDay, TwoFinalHeatsWithADisqualificationShowOnePlaceInEveryList)
{
    RecordingPrinter *paper = seededMeet({ 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1 });
    if (HasFatalFailure())
        return;
    clsPrinters printer;

    // Prelims: the n-th swim met is the n-th fastest, but the ninth ties the eighth.
    QList<int> prelimOrder;
    typeRound(backEvent, SwimEvent::ESeeding, false, false, [&](int, int key) {
        prelimOrder << key;
        const qsizetype n = prelimOrder.size() == 9 ? 8 : prelimOrder.size();
        return Typed { 40.0f + 0.25f * float(n) };
    });
    ASSERT_EQ(prelimOrder.size(), 19);
    m().scoring.printPrelimResults(backEvent, 1, false, false);
    const int su = prelimOrder.at(7);
    const int poon = prelimOrder.at(8);
    auto placeOfSwim = [&](int resultKey) {
        return count(
            db(), QStringLiteral("SELECT Place FROM Results WHERE ResultKey = ?"), { resultKey });
    };
    ASSERT_EQ(placeOfSwim(su), 8);
    ASSERT_EQ(placeOfSwim(poon), 8);

    // The swim-off, Poon 34.10, Su 34.90.
    auto entryOf = [&](int resultKey) {
        return count(db(), QStringLiteral("SELECT Entrykey FROM Results WHERE ResultKey = ?"),
            { resultKey });
    };
    QMap<int, float> swimOffTime;
    for (const auto &[swim, time] : { std::pair { su, 34.90f }, std::pair { poon, 34.10f } }) {
        const int swimOff = m().results.addRecord(4, entryOf(swim), 42.00f, 1);
        m().seeding.addSeed(swimOff, 1, 4 + int(swimOffTime.size()));
        swimOffTime.insert(swimOff, time);
    }
    typeRound(backEvent, SwimEvent::ESwimOff, false, true,
        [&](int, int key) { return Typed { swimOffTime.value(key) }; });
    m().scoring.printSwimoff(backEvent, 1);
    EXPECT_EQ(placeOfSwim(poon), 8);
    EXPECT_EQ(placeOfSwim(su), 8);

    // Finals: two heats of four lanes, alternates after them.
    SetupData setup;
    ASSERT_TRUE(setup.setLanes(4));
    ASSERT_TRUE(setup.setLaneOrder(QStringLiteral("2,3,1,4")));
    ASSERT_TRUE(setup.setFinalheats(2));
    m().seeding.seedLaterRound(backEvent, Seeding::LaterRound::Finals, 2);
    auto finalOf = [&](int prelim) {
        return count(db(),
            QStringLiteral("SELECT ResultKey FROM Results WHERE raceType = 3 AND Entrykey = ?"),
            { entryOf(prelim) });
    };
    auto seatOf = [&](int resultKey) {
        auto stmt = db().prepareFresh(
            QStringLiteral("SELECT Heat, Lane FROM Seeding WHERE ResultKey = ?"));
        stmt->bindAll({ resultKey });
        return stmt->step() ? std::pair { stmt->intValue(0), stmt->intValue(1) }
                            : std::pair { 0, 0 };
    };
    EXPECT_EQ(seatOf(finalOf(poon)).first, 1) << "the swim-off's winner swims the final";
    EXPECT_EQ(seatOf(finalOf(su)), (std::pair { 2, 11 })) << "its loser is first alternate";

    // Lane n of the faster final swims 38 + n/2, lane 3 disqualified without a time; lane n of
    // the slower one 37 + n/2.
    QMap<int, int> expected; // final swim -> place
    typeRound(backEvent, SwimEvent::FSeeding, true, false, [&](int, int key) {
        const auto [heat, lane] = seatOf(key);
        if (lane > 10)
            return Typed {};
        if (heat == 2) {
            expected.insert(key, lane == 3 ? 0 : (lane == 4 ? 3 : lane));
            return lane == 3 ? Typed { 0, true } : Typed { 38.0f + 0.5f * float(lane) };
        }
        expected.insert(key, 4 + lane);
        return Typed { 37.0f + 0.5f * float(lane) };
    });
    ASSERT_EQ(expected.size(), 8);
    auto nameOfSwim = [&](Database &in, int resultKey) {
        auto stmt = in.prepareFresh(
            QStringLiteral("SELECT Swimmer.Frname || ' ' || Swimmer.Lname FROM Swimmer JOIN "
                           "Entry ON Entry.SwimmerKey = Swimmer.SwimmerKey JOIN Results ON "
                           "Results.Entrykey = Entry.Entrykey WHERE Results.ResultKey = ?"));
        stmt->bindAll({ resultKey });
        return stmt->step() ? stmt->textValue(0) : QString();
    };
    const QString suName = nameOfSwim(db(), su);
    QMap<QString, QString> places; // finalist -> the place every list shows ("" for none)
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        places.insert(
            nameOfSwim(db(), it.key()), it.value() > 0 ? QString::number(it.value()) : QString());

    static const QRegularExpression placeText(QStringLiteral("^\\s*(\\d+|Tie)\\s*$"));
    auto asPlace = [](const QString &text) {
        return placeText.match(text).hasMatch() ? text.trimmed() : QString();
    };
    // The text printed at the left of the name on its line (the Save-times printout prints
    // nothing else there).
    auto leftOfName = [&](const QString &name) {
        for (const RecordingPrinter::Page &page : paper->allPages()) {
            for (const RecordingPrinter::Text &t : page.texts) {
                if (t.text != name)
                    continue;
                for (const RecordingPrinter::Text &u : page.texts) {
                    if (u.y == t.y && u.x < t.x)
                        return asPlace(u.text);
                }
                return QString();
            }
        }
        return QStringLiteral("not printed");
    };
    // Every list of the meet in `in`, against `places`.
    auto checkLists = [&](Database &in, bool withSavePrintout) {
        if (withSavePrintout) {
            SCOPED_TRACE("finals printout of Save times");
            paper->clear();
            m().scoring.printFinalResults(backEvent, 1, false);
            for (auto it = places.cbegin(); it != places.cend(); ++it)
                EXPECT_EQ(leftOfName(it.key()), it.value()) << it.key();
        }
        {
            SCOPED_TRACE("final results");
            paper->clear();
            RESULTS results;
            results.setDB(in);
            results.printResults(printer, { backEvent }, {}, {}, 1, false);
            QStringList texts = printedTexts(*paper);
            texts = texts.mid(0, texts.indexOf(QStringLiteral("Prelims")));
            // Each line: place (none without one), record mark, name, ...
            for (auto it = places.cbegin(); it != places.cend(); ++it) {
                const qsizetype at = texts.indexOf(it.key());
                ASSERT_GE(at, 2) << it.key();
                EXPECT_EQ(asPlace(texts.at(at - 2)), it.value()) << it.key();
            }
        }
        {
            SCOPED_TRACE("web page");
            WebExport web;
            web.setDB(in);
            const QStringList lines
                = QString::fromLatin1(web.resultPage(backEvent)).split(QStringLiteral("\r\n"));
            for (auto it = places.cbegin(); it != places.cend(); ++it) {
                const QStringList found = lines.filter(HtmlText::escape(it.key()));
                ASSERT_FALSE(found.isEmpty()) << it.key();
                EXPECT_EQ(asPlace(found.first().section(QLatin1Char(' '), 0, 0)), it.value())
                    << it.key();
            }
        }
        {
            SCOPED_TRACE("results by team");
            paper->clear();
            ResultsByTeam::print(in, printer,
                { QStringLiteral("SEAL"), QStringLiteral("OBR"), QStringLiteral("ZUR") });
            const QStringList texts = printedTexts(*paper);
            // The name line, then event, prelim time, final time or "DQ", seed, place.
            for (auto it = places.cbegin(); it != places.cend(); ++it) {
                const qsizetype at = texts.indexOf(it.key() + QStringLiteral(" 12"));
                ASSERT_GE(at, 0) << it.key();
                EXPECT_EQ(asPlace(texts.value(at + 5)), it.value()) << it.key();
            }
            const qsizetype loser = texts.indexOf(suName + QStringLiteral(" 12"));
            ASSERT_GE(loser, 0);
            EXPECT_EQ(texts.value(loser + 4), QStringLiteral(" 8")) << "the swim-off's loser";
        }
    };

    EventPlacing window;
    window.setDB(db(), m().scoring);
    const struct
    {
        const char *name;
        std::function<void()> place;
    } commands[] = {
        { "Save times, the finals printed",
            [&] { m().scoring.printFinalResults(backEvent, 1, false); } },
        { "Save times, printing cancelled", [&] { m().scoring.doScoring(backEvent, true); } },
        { "Rescore entire meet", [&] { m().scoring.rescoreEvents(eventKeys); } },
        { "Place and score event", [&] { window.placeSingle(backEvent); } },
    };
    for (const auto &command : commands) {
        SCOPED_TRACE(command.name);
        db().exec(QStringLiteral("UPDATE Results SET Place = 99 WHERE raceType = 3"));
        command.place();
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            EXPECT_EQ(placeOfSwim(it.key()), it.value())
                << nameOfSwim(db(), it.key()).toStdString();
        checkLists(db(), true);
        {
            SCOPED_TRACE("press results");
            const QString line = m().results.pressResultLines({ backEvent }, {}, {}).value(4);
            for (auto it = places.cbegin(); it != places.cend(); ++it) {
                const QRegularExpression at(
                    QStringLiteral("(\\d+)\\. %1,").arg(QRegularExpression::escape(it.key())));
                const QRegularExpressionMatch listed = at.match(line);
                // Four lanes: the first four swims with a place, 1, 2, 3 and 5.
                EXPECT_EQ(listed.hasMatch() ? listed.captured(1) : QString(),
                    it.value().toInt() > 0 && it.value().toInt() <= 5 ? it.value() : QString())
                    << it.key() << " in " << line;
            }
        }
        {
            SCOPED_TRACE("results file");
            const QList<QByteArray> records = resultsFileD0s();
            for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
                QList<QByteArray> found;
                for (const QByteArray &r : records) {
                    if (columns(r, 68, 5) == "100 2" && columns(r, 129, 4) == heatLane(it.key()))
                        found << r;
                }
                ASSERT_EQ(found.size(), 1) << it.key();
                EXPECT_EQ(columns(found.first(), 136, 3), placeColumns(it.value())) << it.key();
            }
        }
    }

    // The results file read into a fresh meet with the same event.
    ASSERT_FALSE(resultsFile.isEmpty());
    auto fresh = MeetFixture::createMeet(QDir(dir.path()).filePath(QStringLiteral("fresh.sqlite")));
    {
        auto event = db().prepareFresh(QStringLiteral("SELECT * FROM Events WHERE EventKey = ?"));
        event->bindAll({ backEvent });
        ASSERT_TRUE(event->step());
        QStringList names;
        QVariantList values;
        for (int c = 0; c < event->columnCount(); ++c) {
            names << event->columnName(c);
            values << event->value(c);
        }
        fresh->exec(QStringLiteral("INSERT INTO Events (%1) VALUES (%2)")
                        .arg(names.join(QLatin1Char(',')),
                            QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(','))),
            values);
    }
    SDIFile reader;
    reader.setDB(*fresh);
    const SdiImportResult imported = reader.importResults(resultsFile, false);
    ASSERT_TRUE(imported.imported) << imported.refused.toStdString();
    checkLists(*fresh, false);
}
