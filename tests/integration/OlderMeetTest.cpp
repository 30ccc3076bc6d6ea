// A meet database an older version left behind (entered and seeded, without the fields and the
// table later versions added), opened through the workspace as the Open command does: it is
// brought up to date once, and then takes new swimmers, entries and events and seeds and prints
// like a new meet.

#include "Scenario.h"

#include "mainwindow/MeetWorkspace.h"
#include "platform/printer/Printers.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "print/clsPrinters.h"
#include "support/MeetFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Scenario;

namespace {

constexpr int Lanes = 6;

void dropField(Database &db, const QString &table, const QString &field)
{
    const QString index = db.indexFor(table, field);
    if (!index.isEmpty())
        db.execScript(QStringLiteral("DROP INDEX \"%1\";").arg(index));
    db.execScript(QStringLiteral("ALTER TABLE \"%1\" DROP COLUMN \"%2\";").arg(table, field));
    db.schemaChanged();
}

QString schemaOf(Database &db)
{
    QStringList out;
    auto stmt = db.prepareFresh(
        QStringLiteral("SELECT name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY name"));
    while (stmt->step())
        out << stmt->textValue(0) + QLatin1Char('=') + stmt->textValue(1);
    return out.join(QLatin1Char('\n'));
}

class OlderMeet : public ::testing::Test
{
protected:
    // A seeded meet with keys past 40,000, then stripped back to the layout before version
    // 6.53: no Meet.Version, Entry.Unofficial, Events.HeatsAtNight and ScoreNameKey,
    // Swimmer.SwimUp, Scoring.ScoreNameKey, and no ScoreNames table.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Old Meet.sqlite"));
        auto db = MeetFixture::createMeet(path);
        ASSERT_TRUE(SetupData().setDataPath(path));
        ASSERT_TRUE(SetupData().setLanes(Lanes));
        MeetFixture::Options options;
        options.swimmers = 80; // enough girls for five heats of a new event
        options.individualEntries = 200;
        options.keysAbove = 40000;
        meet = MeetFixture::build(*db, options);
        {
            Seeding seeding;
            seeding.setDB(*db);
            Events events;
            events.setDB(*db);
            events.openTable();
            for (int event : meet.eventKeys)
                seedLikeTheSeedCommand(seeding, events, event);
        }
        dropField(*db, QStringLiteral("Entry"), QStringLiteral("Unofficial"));
        dropField(*db, QStringLiteral("Events"), QStringLiteral("HeatsAtNight"));
        dropField(*db, QStringLiteral("Events"), QStringLiteral("ScoreNameKey"));
        dropField(*db, QStringLiteral("Swimmer"), QStringLiteral("SwimUp"));
        dropField(*db, QStringLiteral("Scoring"), QStringLiteral("ScoreNameKey"));
        db->execScript(QStringLiteral("DROP TABLE ScoreNames;"));
        dropField(*db, QStringLiteral("Meet"), QStringLiteral("Version"));
        entriesBefore = count(*db, QStringLiteral("SELECT COUNT(*) FROM Entry"));
        for (int event : meet.eventKeys)
            seatingBefore[event] = seatingOf(*db, event);

        auto recorder = std::make_unique<RecordingPrinter>();
        paper = recorder.get();
        std::vector<std::unique_ptr<PrinterSurface>> list;
        list.push_back(std::move(recorder));
        Printers::install(std::move(list), 0);
    }
    void TearDown() override
    {
        workspace.close();
        Printers::reset();
    }

    Database &db() { return *workspace.database(); }
    MeetContext &m() { return *workspace.context(); }

    QTemporaryDir dir;
    QString path;
    MeetFixture::Contents meet;
    int entriesBefore = 0;
    QMap<int, EventSeating> seatingBefore;
    ScriptedPrompter prompter;
    ScriptedForms forms;
    MeetWorkspace workspace { prompter, forms };
    RecordingPrinter *paper = nullptr;
};

} // namespace

TEST_F(OlderMeet, OpensUpgradedOnceThenTakesEntriesAndSeeds)
{
    workspace.open(path);
    ASSERT_TRUE(workspace.isOpen());
    EXPECT_FLOAT_EQ(db().scalar(QStringLiteral("SELECT Version FROM Meet")).toFloat(), 6.57f);
    for (const auto &[table, field] : { std::pair { "Entry", "Unofficial" },
             std::pair { "Events", "HeatsAtNight" }, std::pair { "Events", "ScoreNameKey" },
             std::pair { "Swimmer", "SwimUp" }, std::pair { "Scoring", "ScoreNameKey" } }) {
        EXPECT_TRUE(db().fieldExists(QString::fromLatin1(table), QString::fromLatin1(field)))
            << table << '.' << field;
    }
    ASSERT_TRUE(db().tableExists(QStringLiteral("ScoreNames")));
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM ScoreNames")), 1);
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM Events WHERE ScoreNameKey = 1")),
        meet.eventKeys.size());
    // Nothing entered or seeded before is lost on the way.
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM Entry")), entriesBefore);
    for (int event : meet.eventKeys)
        EXPECT_EQ(seatingOf(db(), event), seatingBefore.value(event)) << event;

    // Opened again (the next start), nothing more changes.
    const QString upgraded = schemaOf(db());
    workspace.close();
    workspace.open(path);
    EXPECT_EQ(schemaOf(db()), upgraded);
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM ScoreNames")), 1);

    // A late swimmer of an existing club with the swim-up level that came with the upgrade,
    // entered in an existing event and in a new event swum at finals with two heats at night.
    QString sex = QStringLiteral("F");
    const int zoe = m().swimmers.AddSwimmer(QStringLiteral("Zoë"), QString(),
        QStringLiteral("O'Brien"), QString(), 12, QDate(2014, 5, 2), sex, QString(),
        meet.clubKeys.first(), { .attached = true });
    ASSERT_GT(zoe, 40000);
    m().swimmers.setSwimup(2);
    EXPECT_EQ(m().swimmers.getSwimup(), 2);

    m().events.AddNew();
    m().events.setEventNumber(QStringLiteral("99"));
    m().events.setStrokeKey(4);
    m().events.setDistance(50);
    m().events.setMinage(0);
    m().events.setMaxage(99);
    m().events.setSex(QStringLiteral("F"));
    m().events.setSeedCourseKey(1);
    m().events.setFinal(false);
    m().events.setScoring(true);
    m().events.setTimeTrial(false);
    m().events.update();
    const int newEvent = m().events.eventkey();
    ASSERT_GT(newEvent, 40000);
    db().exec(
        QStringLiteral("UPDATE Events SET HeatsAtNight = 2 WHERE EventKey = ?"), { newEvent });

    int oldEvent = 0;
    for (int event : meet.eventKeys) {
        if (!meet.relayEventKeys.contains(event) && !meet.finalsEventKeys.contains(event)
            && count(db(), QStringLiteral("SELECT Sex = 'F' FROM Events WHERE EventKey = ?"),
                { event })) {
            oldEvent = event;
            break;
        }
    }
    ASSERT_GT(oldEvent, 0);
    m().entry.AddSwimmer(zoe, oldEvent, 1, MeetFixture::packTime(29.5), 0, 0);
    // Five heats of six lanes in the new event: the last two swim at finals.
    QList<int> newEntrants { zoe };
    for (int key : meet.swimmerKeys) {
        if (newEntrants.size() == 5 * Lanes)
            break;
        if (count(db(), QStringLiteral("SELECT Sex = 'F' FROM Swimmer WHERE SwimmerKey = ?"),
                { key }))
            newEntrants << key;
    }
    ASSERT_EQ(newEntrants.size(), 5 * Lanes);
    for (int i = 0; i < newEntrants.size(); ++i)
        m().entry.AddSwimmer(newEntrants.at(i), newEvent, 1, MeetFixture::packTime(30.0 + i), 0, 0);
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM Entry")),
        entriesBefore + 1 + newEntrants.size());

    // Seeded and printed with the main window's own Seeding object.
    const QList<int> toSeed = { oldEvent, newEvent };
    clsPrinters printer;
    for (int event : toSeed) {
        SCOPED_TRACE(event);
        seedLikeTheSeedCommand(m().seeding, m().events, event);
        EXPECT_EQ(seatingFaults(db(), event, Lanes), QStringList());
        paper->clear();
        m().seeding.printSeeding(event, printer);
        const QStringList texts = printedTexts(*paper);
        EXPECT_EQ(texts.count(QStringLiteral("Zoë O'Brien")), 1);
        // An event from before the upgrade has no heats at night.
        EXPECT_EQ(texts.count(QStringLiteral("Swum at Finals")), event == newEvent ? 1 : 0);
        if (event == newEvent) {
            const qsizetype mark = texts.indexOf(QStringLiteral("Swum at Finals"));
            ASSERT_GE(mark, 0);
            EXPECT_EQ(texts.value(mark + 1), QStringLiteral("Heat 4"));
        }
    }
    // The cursor of the Events tab reads the upgraded fields.
    m().swimEvent1.getEvent(oldEvent, SwimEvent::EPrelim);
    int rows = 0;
    bool sawZoe = false;
    for (; !m().swimEvent1.eof(); m().swimEvent1.moveNext()) {
        ++rows;
        sawZoe = sawZoe || m().swimEvent1.getSwimmerKey() == zoe;
    }
    EXPECT_TRUE(sawZoe);
    EXPECT_EQ(rows,
        count(db(), QStringLiteral("SELECT COUNT(*) FROM Entry WHERE EventKey = ?"), { oldEvent }));
    EXPECT_EQ(seatingOf(db(), meet.eventKeys.last()), seatingBefore.value(meet.eventKeys.last()));
}

// The upgrade fails half-way (the engine refuses the meet row's new version, as a full disk
// would): the open command fails, the meet open before stays open and recorded as the current
// meet, and the older database is left to be upgraded whole at the next opening.
TEST_F(OlderMeet, AFailedUpgradeKeepsThePreviousMeetOpen)
{
    const QString other = dir.filePath(QStringLiteral("Current.sqlite"));
    ASSERT_TRUE(workspace.createMeetDatabase(other, [](Meet &meet) {
        meet.CreateMeet();
        meet.setMeetname(QStringLiteral("Current meet"));
        meet.setMeetDate(QDate(2026, 8, 1));
        meet.setCoursekey(1);
        meet.update();
    }));
    {
        auto old = Database::open(path);
        old->execScript(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Meet "
                                       "WHEN NEW.Version > 6.56 "
                                       "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); "
                                       "END;"));
    }
    EXPECT_THROW(workspace.open(path), DbError);
    EXPECT_EQ(workspace.path(), other);
    EXPECT_EQ(SetupData().getDataPath(), other);
    ASSERT_TRUE(workspace.isOpen());
    EXPECT_EQ(m().meet.Meetname(), QStringLiteral("Current meet"));
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM Entry")), 0);

    {
        auto old = Database::open(path);
        EXPECT_EQ(
            old->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        old->execScript(QStringLiteral("DROP TRIGGER refuse;"));
    }
    workspace.open(path);
    EXPECT_FLOAT_EQ(db().scalar(QStringLiteral("SELECT Version FROM Meet")).toFloat(), 6.57f);
    EXPECT_TRUE(db().tableExists(QStringLiteral("ScoreNames")));
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM ScoreNames")), 1);
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM Events WHERE ScoreNameKey = 1")),
        meet.eventKeys.size());
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM Entry")), entriesBefore);
}
