// A change of the type of places in the place-and-score window ("Save and Close") is one
// decision with the places it stores: killed anywhere in it, or stopped by a full disk, the
// meet as the program holds it (and as it opens again) has the type its settings say and the
// places and points of that type, compared with the reference placing; pressing again places
// the meet at the type chosen.

#include "PlacesReference.h"

#include "entries/dialogs/SetupMeet.h"
#include "foundation/SetupData.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainMenuTree.h"
#include "mainwindow/MeetWorkspace.h"
#include "mainwindow/ui/BackupCommands.h"
#include "mainwindow/ui/PrintoutsCommands.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/paths/AppPaths.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "platform/profile/IniFile.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "print/clsPrinters.h"
#include "scoring/Scoring.h"
#include "scoring/dialogs/ScoreEvent.h"
#include "support/FullDisk.h"
#include "support/MeetFixture.h"
#include "support/MeetGenerator.h"
#include "support/ui/DeskAtWork.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace PR = PlacesReference;

namespace {

// A generated championship with its cuts (the slow cut at the middle seed, the fast cut at the
// first quarter), placed whole at two levels by seed, or at `level`. Its finals are written
// without the finals seeding, as a file or an older meet holds them: no record of their seats.
void buildPlacedMeet(
    const QString &path, unsigned seed, const QString &level = QStringLiteral("TwoLevel"))
{
    auto db = MeetFixture::createMeet(path);
    // The desk keeps its choices in the settings beside the meet.
    ASSERT_TRUE(SetupData().setDataPath(path));
    DeskAtWork desk(*db);
    const MeetGenerator::Meet meet = MeetGenerator::build(*db, seed, desk);
    for (const int e : meet.eventKeys) {
        const QVariant count = db->scalar(
            QStringLiteral("SELECT COUNT(*) FROM Entry WHERE EventKey = ? AND SeedTime < 10000"),
            { e });
        const QString nth
            = QStringLiteral("(SELECT SeedTime FROM Entry WHERE EventKey = ?1 AND "
                             "SeedTime < 10000 ORDER BY SeedTime LIMIT 1 OFFSET ?%1)");
        db->exec(QStringLiteral("UPDATE Events SET FastCut = %1, SlowCut = %2 WHERE EventKey = ?1")
                     .arg(nth.arg(2), nth.arg(3)),
            { e, count.toInt() / 4, count.toInt() / 2 });
    }
    SetupData setup;
    ASSERT_TRUE(setup.setDataPath(path));
    ASSERT_TRUE(setup.setLanes(meet.lanes));
    ASSERT_TRUE(setup.setFinalheats(meet.finalHeats));
    ASSERT_TRUE(setup.setMaxIndScore(0));
    ASSERT_TRUE(setup.setMaxRelayScore(0));
    ASSERT_TRUE(setup.putScoring({ { QStringLiteral("Level"), level },
        { QStringLiteral("Basis"), QStringLiteral("Seed") } }));
    Scoring scoring;
    scoring.setDB(*db);
    scoring.putIndividualScores({ 20, 17, 16, 15, 14, 13, 12, 11, 9, 7, 6, 5 }, 1);
    scoring.putRelayScores({ 40, 34, 32, 30, 28, 26, 24, 22 }, 1);
    scoring.rescoreEvents(meet.eventKeys);
}

// The type of places the meet's settings hold.
PR::Type settingsType()
{
    const SetupData setup;
    PR::Type type;
    const QString level = setup.getScoreLevel();
    type.level = level == QLatin1String("TwoLevel") ? PR::Level::Two
        : level == QLatin1String("ThreeLevel")      ? PR::Level::Three
                                                    : PR::Level::Single;
    type.byResults = setup.getScoreBase() == QLatin1String("Results");
    for (int g = 1; g <= 3; ++g)
        type.names << setup.getScoreGroupName(g);
    return type;
}

// Where the stored places of the timed finals, prelims and finals, and the entries' points,
// differ from the reference placing at the type (the first few).
QStringList disagreement(
    Database &db, const PR::Type &type, const std::function<void(PR::Facts &)> &asIf = {})
{
    PR::Facts facts = PR::Facts::read(db);
    if (asIf)
        asIf(facts);
    const PR::Expected expected = PR::compute(facts, type);
    QStringList out;
    auto places = db.prepareFresh(QStringLiteral(
        "SELECT ResultKey, IFNULL(Place, 0) FROM Results WHERE raceType IN (1, 2, 3)"));
    while (places->step() && out.size() < 5) {
        const int rk = places->intValue(0);
        if (places->intValue(1) != expected.place.value(rk))
            out << QStringLiteral("swim %1 place %2, reference %3")
                       .arg(rk)
                       .arg(places->intValue(1))
                       .arg(expected.place.value(rk));
    }
    auto points = db.prepareFresh(QStringLiteral("SELECT Entrykey, IFNULL(Points, 0) FROM Entry"));
    while (points->step() && out.size() < 10) {
        const int entry = points->intValue(0);
        if (float(points->doubleValue(1)) != expected.points.value(entry))
            out << QStringLiteral("entry %1 points %2, reference %3")
                       .arg(entry)
                       .arg(points->doubleValue(1))
                       .arg(double(expected.points.value(entry)));
    }
    return out;
}

// Save and Close of the place-and-score window at the level (radio button name).
void saveAndClose(Database &db, Prompter &prompter, const char *level)
{
    clsPrinters printer;
    ScoreEvent window(db, printer, prompter, {});
    auto *button = window.findChild<QRadioButton *>(QLatin1String(level));
    ASSERT_NE(button, nullptr) << level;
    button->click();
    window.findChild<QPushButton *>(QStringLiteral("Closit"))->click();
}

// A prompter that ends the process, as a kill would, when the status bar is told `at`.
class KillingPrompter : public ScriptedPrompter
{
public:
    explicit KillingPrompter(QString at)
        : m_at(std::move(at))
    { }
    void status(const QString &text, int panel = 1) override
    {
        if (text == m_at)
            raise(SIGKILL);
        ScriptedPrompter::status(text, panel);
    }

private:
    QString m_at;
};

class PlaceTypeChange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_openBefore = SetupData().getDataPath();
        Printers::reset();
    }
    void TearDown() override
    {
        SetupData().setDataPath(m_openBefore);
        AppPaths::setCurrentFolder({});
    }
    QString m_openBefore;
};

} // namespace

TEST_F(PlaceTypeChange, AKilledSaveAndCloseLeavesTheMeetWhollyAtOneType)
{
    struct Case
    {
        const char *name;
        QString killAt; // the status text at which the program dies
    };
    const Case cases[] = {
        { "after the settings were written",
            QStringLiteral("Placing the meet again at the new type of places") },
        { "after the first round was placed",
            QStringLiteral("Placing the meet again: 1 of %1 rounds") },
        { "after half the rounds", QStringLiteral("Placing the meet again: %2 of %1 rounds") },
        { "after the last round, before the commit",
            QStringLiteral("Placing the meet again: %1 of %1 rounds") },
        { "after the commit", QStringLiteral("The meet is placed at the new type of places") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        AppPaths::setCurrentFolder(dir.path());
        const QString path = dir.filePath(QStringLiteral("meet.sqlite"));
        buildPlacedMeet(path, 31);
        if (::testing::Test::HasFatalFailure())
            return;
        int rounds = 0;
        {
            auto db = Database::open(path);
            ASSERT_EQ(disagreement(*db, settingsType()), QStringList());
            Scoring scoring;
            scoring.setDB(*db);
            // The rounds Save and Close places again: every one that holds places or points.
            auto events = db->prepareFresh(QStringLiteral("SELECT EventKey FROM Events"));
            while (events->step()) {
                const Scoring::PlacedRounds placed = scoring.placedRounds(events->intValue(0));
                rounds += int(placed.firstSwims) + int(placed.finals);
            }
        }
        ASSERT_GT(rounds, 2);
        QString killAt = c.killAt;
        if (killAt.contains(QLatin1String("%2")))
            killAt = killAt.arg(rounds).arg(rounds / 2);
        else if (killAt.contains(QLatin1String("%1")))
            killAt = killAt.arg(rounds);

        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            KillingPrompter prompter(killAt);
            ScriptedForms forms;
            MeetWorkspace workspace(prompter, forms);
            workspace.open(path);
            saveAndClose(*workspace.database(), prompter, "ThreeLevel");
            _exit(1); // not killed: the step was never reached
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the program was not killed at " << killAt.toStdString();

        // The meet opened again: the settings say three levels, the places are three levels'.
        ScriptedPrompter prompter;
        ScriptedForms forms;
        MeetWorkspace workspace(prompter, forms);
        workspace.open(path);
        Database &db = *workspace.database();
        EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
        EXPECT_EQ(SetupData().getScoreLevel(), QStringLiteral("ThreeLevel"));
        EXPECT_EQ(disagreement(db, settingsType()), QStringList());
        // And back to two levels by the window: placed again.
        saveAndClose(db, prompter, "TwoLevel");
        EXPECT_EQ(SetupData().getScoreLevel(), QStringLiteral("TwoLevel"));
        EXPECT_EQ(disagreement(db, settingsType()), QStringList());
    }
}

TEST_F(PlaceTypeChange, SaveAndCloseOnAFullDiskChangesBothOrNeither)
{
    FullDisk disk;
    ASSERT_TRUE(disk.isValid());
    if (!disk.isOwnFileSystem())
        GTEST_SKIP() << "the meet database needs a disk of its own to fill (" << disk.kind() << ")";
    // The desk commits as it goes, and the log of so many commits would outgrow the small
    // disk: the meet is made elsewhere and its files copied in whole.
    QTemporaryDir made;
    ASSERT_TRUE(made.isValid());
    AppPaths::setCurrentFolder(made.path());
    buildPlacedMeet(made.filePath(QStringLiteral("meet.sqlite")), 13);
    if (::testing::Test::HasFatalFailure())
        return;
    for (const QString &name : QDir(made.path()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(made.filePath(name), disk.filePath(name))) << name.toStdString();
    const QString path = disk.filePath(QStringLiteral("meet.sqlite"));
    AppPaths::setCurrentFolder(disk.path());
    ASSERT_TRUE(SetupData().setDataPath(path));
    ScriptedPrompter prompter;
    ScriptedForms forms;
    auto workspace = std::make_unique<MeetWorkspace>(prompter, forms);
    workspace->open(path);
    int failures = 0;
    // More room each time, until Save and Close goes through: the disk fills at each step of it
    // in turn (the settings file, the record of the places' type, the placing, the commit).
    for (qint64 pages = 0; pages < 4096; pages = pages < 4 ? pages + 1 : pages * 3 / 2) {
        SCOPED_TRACE(QStringLiteral("%1 pages of room").arg(pages).toStdString());
        prompter.messages.clear();
        disk.fill(pages * 4096);
        saveAndClose(*workspace->database(), prompter, "ThreeLevel");
        disk.release();
        const bool saved = prompter.messages.empty();
        const PR::Type type = settingsType();
        EXPECT_EQ(type.level, saved ? PR::Level::Three : PR::Level::Two)
            << (saved ? "" : prompter.messages.back().text.toStdString());
        EXPECT_EQ(disagreement(*workspace->database(), type), QStringList());
        if (saved)
            break;
        ++failures;
        // Also as the meet opens again; then pressing again places it at three levels.
        workspace = std::make_unique<MeetWorkspace>(prompter, forms);
        workspace->open(path);
        EXPECT_EQ(disagreement(*workspace->database(), settingsType()), QStringList());
        saveAndClose(*workspace->database(), prompter, "ThreeLevel");
        EXPECT_EQ(settingsType().level, PR::Level::Three);
        EXPECT_EQ(disagreement(*workspace->database(), settingsType()), QStringList());
        saveAndClose(*workspace->database(), prompter, "TwoLevel");
        ASSERT_EQ(settingsType().level, PR::Level::Two);
    }
    EXPECT_GT(failures, 0) << "the disk never filled";
    EXPECT_EQ(settingsType().level, PR::Level::Three);
}

namespace {

// A window that shows nothing, for the commands run over the meet.
class NoWindow : public MainWindowHost
{
public:
    void createMeetDatabase(bool, const QString &) override { }
    void openMeetDatabase(const QString &) override { }
    void fillEventLists() override { }
    void fillTeamList() override { }
    void setStatus1(const QString &) override { }
    void setStatus2(const QString &) override { }
    QWidget *dialogParent() override { return nullptr; }
};

} // namespace

// A meet whose places were made at another type than its settings hold is placed at the
// settings' type as it opens, and says so. Where the disk is too full for that, the open says
// so as every full-disk failure is said and leaves the places as they were; the meet is placed
// at its type at the next chance once there is room: the next command over the meet (which,
// while the disk stays full, says it again and does not run), or the next placing.
TEST_F(PlaceTypeChange, AMeetIsPlacedAtItsTypeAtTheFirstChance)
{
    FullDisk disk;
    ASSERT_TRUE(disk.isValid());
    if (!disk.isOwnFileSystem())
        GTEST_SKIP() << "the meet database needs a disk of its own to fill (" << disk.kind() << ")";
    QTemporaryDir made;
    ASSERT_TRUE(made.isValid());
    AppPaths::setCurrentFolder(made.path());
    buildPlacedMeet(made.filePath(QStringLiteral("meet.sqlite")), 13);
    if (::testing::Test::HasFatalFailure())
        return;

    enum class Next { None, Command, Placing };
    struct Case
    {
        const char *name;
        bool folderMate; // the settings changed by a folder-mate's Save and Close, else by a
                         // change of type killed after its settings write
        bool fullAtOpen; // the meet opened with the least room it opens with, too little to
                         // place it
        Next next; // what places the meet once there is room
        bool fullAtNext; // the disk still full at the first command after the open
    };
    const Case cases[] = {
        { "a folder-mate's change of the shared settings", true, false, Next::None, false },
        { "a change killed after its settings write", false, false, Next::None, false },
        { "a full disk at open, then the next command", false, true, Next::Command, false },
        { "a full disk at open, then the next placing", false, true, Next::Placing, false },
        { "a full disk at open and at the next command", true, true, Next::Command, true },
    };
    // Said at the open and by every command that does not run: why the meet is as it is.
    const QString fullDisk = QStringLiteral(
        "The disk holding the meet is full: the meet's places are still of the type \"Two "
        "level, based on seed times\" and cannot be placed at its type \"Three level, based on "
        "seed times\" until there is room. Nothing was changed. Make zip backup copies the "
        "meet as it is.");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The meet at two levels, alone in its folder (on the small disk), with a copy of it in
        // the folder beside it: a folder-mate sharing its settings.
        for (const QString &name : QDir(disk.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(disk.filePath(name));
        for (const QString &name : QDir(made.path()).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(made.filePath(name), disk.filePath(name)))
                << name.toStdString();
        const QString path = disk.filePath(QStringLiteral("meet.sqlite"));
        AppPaths::setCurrentFolder(disk.path());
        ASSERT_TRUE(SetupData().setDataPath(path));
        ASSERT_EQ(settingsType().level, PR::Level::Two);
        {
            // Placed once in the program that records the type of every placing.
            auto db = Database::open(path);
            Scoring scoring;
            scoring.setDB(*db);
            QList<int> events;
            auto q = db->prepareFresh(QStringLiteral("SELECT EventKey FROM Events"));
            while (q->step())
                events << q->intValue(0);
            scoring.rescoreEvents(events);
            ASSERT_TRUE(scoring.placesMadeAt().has_value());
        }
        ScriptedPrompter prompter;
        ScriptedForms forms;
        if (c.folderMate) {
            const QString mate = disk.filePath(QStringLiteral("mate.sqlite"));
            ASSERT_TRUE(QFile::copy(path, mate));
            MeetWorkspace workspace(prompter, forms);
            workspace.open(mate);
            saveAndClose(*workspace.database(), prompter, "ThreeLevel");
        } else {
            ASSERT_TRUE(SetupData().putScoring(
                { { QStringLiteral("Level"), QStringLiteral("ThreeLevel") } }));
        }
        ASSERT_EQ(settingsType().level, PR::Level::Three);
        ASSERT_TRUE(SetupData().setDataPath(path));
        prompter.messages.clear();
        prompter.statusTexts.clear();

        MeetWorkspace workspace(prompter, forms);
        if (c.fullAtOpen) {
            for (qint64 pages = 1; !workspace.isOpen() && pages <= 256; ++pages) {
                disk.fill(pages * 4096);
                try {
                    workspace.open(path);
                } catch (const DbError &) {
                    disk.release();
                }
            }
            ASSERT_TRUE(workspace.isOpen());
        } else {
            workspace.open(path);
        }
        Database &db = *workspace.database();
        const QString placed = QStringLiteral("The meet is placed at its type of places");
        if (!c.fullAtOpen) {
            EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().text.toStdString();
            EXPECT_TRUE(prompter.statusTexts.contains(placed));
            EXPECT_EQ(disagreement(db, settingsType()), QStringList());
            continue;
        }
        ASSERT_EQ(prompter.messages.size(), 1u) << "the open placed the meet on a full disk";
        EXPECT_EQ(prompter.messages.front().text, fullDisk);
        EXPECT_FALSE(prompter.statusTexts.contains(placed));
        EXPECT_NE(disagreement(db, settingsType()), QStringList()) << "nothing was placed";
        prompter.messages.clear();

        CommandRegistry registry;
        declareMainWindowCommands(registry);
        registerBackupCommands(registry);
        QStringList seen = { QStringLiteral("(not run)") };
        registry.attach(
            QStringLiteral("mnuMeetMgr"),
            [&](CommandEnvironment &) { seen = disagreement(db, settingsType()); },
            CommandRegistry::Needs::OpenMeet);
        NoWindow window;
        CommandEnvironment env { prompter, workspace, window };
        if (c.fullAtNext) {
            registry.run(QStringLiteral("mnuMeetMgr"), env);
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.messages.front().text, fullDisk);
            EXPECT_EQ(seen, QStringList { QStringLiteral("(not run)") });
            prompter.messages.clear();
            // A backup to another disk copies the meet as it is, places of the old type and all.
            const QString zip = made.filePath(QStringLiteral("backup.zip"));
            QFile::remove(zip);
            prompter.fileNames.push_back(zip);
            registry.run(QStringLiteral("mnuMakZip"), env);
            EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().text.toStdString();
            EXPECT_TRUE(QFile::exists(zip));
            EXPECT_TRUE(prompter.statusTexts.last().startsWith(QStringLiteral("Zip backup saved")))
                << prompter.statusTexts.last().toStdString();
            EXPECT_NE(disagreement(db, settingsType()), QStringList()) << "the backup placed";
            prompter.messages.clear();
        }
        disk.release();
        if (c.next == Next::Command) {
            registry.run(QStringLiteral("mnuMeetMgr"), env);
            EXPECT_EQ(seen, QStringList()) << "the command read places of the old type";
            EXPECT_TRUE(prompter.statusTexts.contains(placed));
        } else {
            // A result changed in a placed round: its commit places the round again.
            db.exec(QStringLiteral("UPDATE Results SET DQ = -1 WHERE ResultKey = (SELECT "
                                   "ResultKey FROM Results WHERE Place = 1 AND raceType = 1 "
                                   "LIMIT 1)"));
        }
        EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().text.toStdString();
        EXPECT_EQ(disagreement(db, settingsType()), QStringList());
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT Level FROM PlacesMadeAt")).toString(),
            QStringLiteral("ThreeLevel"));
    }
}

namespace {

// A number typed in a box of the meet set-up (txIndMax, Lanes, ...), and OK pressed.
void typeInSetup(Database &db, Prompter &prompter, const QString &box, int value)
{
    SetupMeet dialog(db, prompter, OmegaHooks { [] {}, [] {} });
    dialog.findChild<QLineEdit *>(box)->setText(QString::number(value));
    dialog.show();
    dialog.findChild<QPushButton *>(QStringLiteral("OK"))->click();
}

// The individual team maximum typed in the meet set-up, and OK pressed.
void typeMaximum(Database &db, Prompter &prompter, int maximum)
{
    typeInSetup(db, prompter, QStringLiteral("txIndMax"), maximum);
}

// The places and points of a meet at the settings' type, maximums and lanes as the reference
// places it, empty when they agree; and whether the individual maximum `maximum` (the lane count
// `lanes`) moves any of them (so that a setting not heard shows).
QStringList againstSettings(Database &db)
{
    return disagreement(db, settingsType());
}
bool maximumMoves(Database &db, int maximum)
{
    return !disagreement(db, settingsType(), [maximum](PR::Facts &f) {
        f.maxInd = maximum;
    }).isEmpty();
}
bool lanesMove(Database &db, int lanes)
{
    return !disagreement(db, settingsType(), [lanes](PR::Facts &f) { f.lanes = lanes; }).isEmpty();
}

} // namespace

namespace {

// A setting of placing typed in a box of the meet set-up: what it is before (the settings'), the
// value typed, and whether that value moves any place or point of the meet (so that a setting
// not heard shows).
struct TypedSetting
{
    const char *box;
    std::function<int()> now;
    int typed;
    std::function<bool(Database &)> moves;
};

// A setting typed in the meet set-up is one decision with the places and points it makes: killed
// between the settings write and the commit, or changed by a folder-mate sharing the settings
// file, the meet is placed at the settings as it opens, or at the next command while it is
// open. A meet placed before its record held the setting heals the same way. `made` is the
// placed meet's folder.
void typedSettingIsOneDecision(const QString &made, const TypedSetting &setting)
{
    const QString placed = QStringLiteral("The meet is placed at its type of places");
    enum class Road {
        Killed,
        KilledOlderRecord,
        FolderMateAtOpen,
        FolderMateOlderRecord,
        FolderMateOlderRecordUnopened,
        FolderMateWhileOpen
    };
    const struct
    {
        const char *name;
        Road road;
    } cases[] = {
        { "killed between the settings write and the commit", Road::Killed },
        { "killed so in a meet whose record holds only the type", Road::KilledOlderRecord },
        { "a folder-mate's change, then the meet opened", Road::FolderMateAtOpen },
        { "so in a meet whose record held only the type when it was last opened",
            Road::FolderMateOlderRecord },
        // The settings changed under the record of an older version, before this one opened
        // the meet: the record does not say what the places were made at.
        { "so in a meet whose record holds only the type, not opened since",
            Road::FolderMateOlderRecordUnopened },
        { "a folder-mate's change while the meet is open, then a command",
            Road::FolderMateWhileOpen },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        for (const QString &name : QDir(made).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(QDir(made).filePath(name), dir.filePath(name)));
        const QString path = dir.filePath(QStringLiteral("meet.sqlite"));
        AppPaths::setCurrentFolder(dir.path());
        ASSERT_TRUE(SetupData().setDataPath(path));
        const int before = setting.now();
        ASSERT_NE(before, setting.typed);
        {
            auto db = Database::open(path);
            ASSERT_EQ(againstSettings(*db), QStringList());
            ASSERT_TRUE(setting.moves(*db)) << "the value typed would move nothing";
            if (c.road == Road::KilledOlderRecord || c.road == Road::FolderMateOlderRecord
                || c.road == Road::FolderMateOlderRecordUnopened) {
                // As an older version recorded it: the type alone.
                const QString level = db->scalar(QStringLiteral("SELECT Level FROM "
                                                                "PlacesMadeAt"))
                                          .toString();
                db->exec(QStringLiteral("DROP TABLE PlacesMadeAt"));
                db->exec(QStringLiteral("CREATE TABLE PlacesMadeAt (Level TEXT NOT NULL, Basis "
                                        "TEXT NOT NULL)"));
                db->exec(QStringLiteral("INSERT INTO PlacesMadeAt VALUES (?, 'Seed')"), { level });
            }
        }
        ScriptedPrompter prompter;
        ScriptedForms forms;
        std::unique_ptr<MeetWorkspace> open;
        if (c.road == Road::Killed || c.road == Road::KilledOlderRecord) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                MeetWorkspace workspace(prompter, forms);
                workspace.open(path);
                // Dies where the commit would place the changed rounds: after every write of OK.
                workspace.database()->keepDerivedRows(
                    { [](const QSet<int> &) { raise(SIGKILL); }, {} });
                typeInSetup(
                    *workspace.database(), prompter, QLatin1String(setting.box), setting.typed);
                _exit(1);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFSIGNALED(status)) << "OK placed nothing at its commit";
        } else {
            if (c.road == Road::FolderMateWhileOpen) {
                open = std::make_unique<MeetWorkspace>(prompter, forms);
                open->open(path);
            } else if (c.road == Road::FolderMateOlderRecord) {
                // Opened and closed again by this program before the folder-mate's change.
                MeetWorkspace once(prompter, forms);
                once.open(path);
            }
            const QString mate = dir.filePath(QStringLiteral("mate.sqlite"));
            ASSERT_TRUE(QFile::copy(path, mate));
            MeetWorkspace workspace(prompter, forms);
            workspace.open(mate);
            typeInSetup(*workspace.database(), prompter, QLatin1String(setting.box), setting.typed);
            EXPECT_EQ(againstSettings(*workspace.database()), QStringList());
        }
        ASSERT_EQ(setting.now(), setting.typed);
        prompter.statusTexts.clear();
        if (!open) {
            open = std::make_unique<MeetWorkspace>(prompter, forms);
            open->open(path);
            EXPECT_TRUE(prompter.statusTexts.contains(placed));
        } else {
            CommandRegistry registry;
            declareMainWindowCommands(registry);
            QStringList seen = { QStringLiteral("(not run)") };
            registry.attach(
                QStringLiteral("mnuMeetMgr"),
                [&](CommandEnvironment &) { seen = againstSettings(*open->database()); },
                CommandRegistry::Needs::OpenMeet);
            NoWindow window;
            CommandEnvironment env { prompter, *open, window };
            registry.run(QStringLiteral("mnuMeetMgr"), env);
            EXPECT_EQ(seen, QStringList()) << "the command read places of the setting before";
        }
        EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().text.toStdString();
        EXPECT_EQ(againstSettings(*open->database()), QStringList());
    }
}

} // namespace

// A team maximum changed in the meet set-up is one decision with the points it makes. Stopped
// by a full disk at any step of OK, the settings hold the maximum the places were made at
// (OK's "nothing was changed" is true) and the meet opens so; killed between the settings
// write and the commit, or changed by a folder-mate sharing the settings file, the meet is
// placed at the settings' maximum as it opens, or at the next command while it is open. A meet
// placed before its record held the maximums heals the same way.
TEST_F(PlaceTypeChange, ATeamMaximumIsOneDecisionWithThePointsItMakes)
{
    QTemporaryDir made;
    ASSERT_TRUE(made.isValid());
    AppPaths::setCurrentFolder(made.path());
    buildPlacedMeet(made.filePath(QStringLiteral("meet.sqlite")), 13);
    if (::testing::Test::HasFatalFailure())
        return;
    typedSettingIsOneDecision(made.path(),
        { "txIndMax", [] { return SetupData().getMaxIndScore(); }, 1,
            [](Database &db) { return maximumMoves(db, 1); } });
}

// The same for the pool's lanes, which place the final heats of finals seeded without a record
// of their seats (the slower final from the place after the lanes of the faster one): a lane
// count typed in the meet set-up places those finals again with it, on every road, with no
// Rescore after it.
TEST_F(PlaceTypeChange, TheLaneCountIsOneDecisionWithThePlacesItMakes)
{
    QTemporaryDir made;
    ASSERT_TRUE(made.isValid());
    AppPaths::setCurrentFolder(made.path());
    buildPlacedMeet(made.filePath(QStringLiteral("meet.sqlite")), 13, QStringLiteral("Single"));
    if (::testing::Test::HasFatalFailure())
        return;
    const int lanes = SetupData().getLanes() + 2;
    typedSettingIsOneDecision(made.path(),
        { "Lanes", [] { return SetupData().getLanes(); }, lanes,
            [lanes](Database &db) { return lanesMove(db, lanes); } });
}

// A "Programs and results" window left open while another program sharing the settings file
// changes a team maximum: its Print places the meet at the settings first, as every command
// does, so the press results print the team scores of the points placed at the maximum of the
// print, and the stored points are the reference's.
TEST_F(PlaceTypeChange, AProgramsAndResultsWindowLeftOpenPrintsAtTheSettingsOfItsPrint)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AppPaths::setCurrentFolder(dir.path());
    const QString path = dir.filePath(QStringLiteral("meet.sqlite"));
    buildPlacedMeet(path, 13);
    if (::testing::Test::HasFatalFailure())
        return;
    std::vector<std::unique_ptr<PrinterSurface>> printers;
    printers.push_back(std::make_unique<RecordingPrinter>());
    Printers::install(std::move(printers), 0);
    ScriptedPrompter prompter;
    ScriptedForms forms;
    MeetWorkspace workspace(prompter, forms);
    workspace.open(path);
    Database &db = *workspace.database();
    ASSERT_EQ(againstSettings(db), QStringList());
    ASSERT_TRUE(maximumMoves(db, 1));
    CommandRegistry registry;
    declareMainWindowCommands(registry);
    registerPrintoutsCommands(registry);
    NoWindow window;
    CommandEnvironment env { prompter, workspace, window };
    const QString file = dir.filePath(QStringLiteral("press.txt"));
    prompter.fileNames.push_back(file);
    bool printed = false;
    QTimer::singleShot(0, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog) {
            ADD_FAILURE() << "Programs and results opened no window";
            return;
        }
        const auto close = qScopeGuard([dialog] { dialog->close(); });
        // The window is open; the other program writes the maximum now.
        ASSERT_TRUE(SetupData().setMaxIndScore(1));
        dialog->findChild<QRadioButton *>(QStringLiteral("opPressFile"))->click();
        dialog->findChild<QCheckBox *>(QStringLiteral("ckRulebook"))->setChecked(true);
        dialog->findChild<QPushButton *>(QStringLiteral("Printit"))->click();
        printed = true;
    });
    registry.run(QStringLiteral("mnuPrintheat"), env);
    ASSERT_TRUE(printed);
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().text.toStdString();
    EXPECT_EQ(againstSettings(db), QStringList());

    // The team scores printed, by club, against the reference's totals at the new maximum.
    QFile press(file);
    ASSERT_TRUE(press.open(QIODevice::ReadOnly));
    QString scores;
    while (!press.atEnd() && !scores.startsWith(QStringLiteral("Team Scores:")))
        scores = QString::fromUtf8(press.readLine()).trimmed();
    ASSERT_TRUE(scores.startsWith(QStringLiteral("Team Scores:"))) << "no team scores printed";
    QHash<QString, QString> codeOf; // the name printed -> the club's code
    auto clubs = db.prepareFresh(QStringLiteral("SELECT TeamCode, TeamShort FROM Teams"));
    while (clubs->step())
        codeOf.insert(clubs->textValue(1).isEmpty() ? clubs->textValue(0) : clubs->textValue(1),
            clubs->textValue(0));
    const PR::Expected expected = PR::compute(PR::Facts::read(db), settingsType());
    static const QRegularExpression club(QStringLiteral("(?:\\d+|Tie)\\. ([^;]*),\\s*([-0-9.]+);"));
    int compared = 0;
    for (auto m = club.globalMatch(scores); m.hasNext(); ++compared) {
        const auto found = m.next();
        const QString code = codeOf.value(found.captured(1));
        EXPECT_NEAR(found.captured(2).toDouble(), expected.teamTotals[2].value(code), 0.01)
            << found.captured(0).toStdString();
    }
    EXPECT_EQ(compared, expected.teamTotals[2].size()) << scores.toStdString();
}

// The same change on a disk that fills at each step of OK in turn (the record, the copy of the
// settings, the settings write, the placing, the commit): a failed OK leaves the settings and
// the places at the maximum before, as the dialog shows them next, and says so; once there is
// room OK goes through.
TEST_F(PlaceTypeChange, ATeamMaximumChangedOnAFullDiskChangesBothOrNeither)
{
    FullDisk disk;
    ASSERT_TRUE(disk.isValid());
    if (!disk.isOwnFileSystem())
        GTEST_SKIP() << "the meet database needs a disk of its own to fill (" << disk.kind() << ")";
    QTemporaryDir made;
    ASSERT_TRUE(made.isValid());
    AppPaths::setCurrentFolder(made.path());
    buildPlacedMeet(made.filePath(QStringLiteral("meet.sqlite")), 13);
    if (::testing::Test::HasFatalFailure())
        return;
    for (const QString &name : QDir(made.path()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(made.filePath(name), disk.filePath(name))) << name.toStdString();
    const QString path = disk.filePath(QStringLiteral("meet.sqlite"));
    AppPaths::setCurrentFolder(disk.path());
    ASSERT_TRUE(SetupData().setDataPath(path));
    ScriptedPrompter prompter;
    ScriptedForms forms;
    auto workspace = std::make_unique<MeetWorkspace>(prompter, forms);
    workspace->open(path);
    ASSERT_TRUE(maximumMoves(*workspace->database(), 1));
    const QString fullDisk
        = QStringLiteral("The disk holding the meet is full; nothing was changed.");
    int failures = 0;
    int saidFull = 0;
    for (qint64 pages = 0; pages < 4096; pages = pages < 8 ? pages + 1 : pages * 3 / 2) {
        SCOPED_TRACE(QStringLiteral("%1 pages of room").arg(pages).toStdString());
        prompter.messages.clear();
        disk.fill(pages * 4096);
        typeMaximum(*workspace->database(), prompter, 1);
        disk.release();
        const bool saved = prompter.messages.empty();
        EXPECT_EQ(SetupData().getMaxIndScore(), saved ? 1 : 0)
            << (saved ? "" : prompter.messages.back().text.toStdString());
        EXPECT_EQ(againstSettings(*workspace->database()), QStringList());
        if (saved)
            break;
        ++failures;
        if (prompter.messages.back().text == fullDisk)
            ++saidFull;
        // Also as the meet opens again.
        workspace = std::make_unique<MeetWorkspace>(prompter, forms);
        workspace->open(path);
        EXPECT_EQ(againstSettings(*workspace->database()), QStringList());
    }
    EXPECT_GT(saidFull, 0) << "the disk never filled at the meet's own writes (" << failures
                           << " failures)";
    EXPECT_EQ(SetupData().getMaxIndScore(), 1);
    // Opened again, nothing moves.
    workspace = std::make_unique<MeetWorkspace>(prompter, forms);
    workspace->open(path);
    EXPECT_EQ(againstSettings(*workspace->database()), QStringList());
}

// Two programs of one user, each with a meet in its own folder, share the program-wide
// settings file, whose data path names the meet one of them opened last. The meet open here
// keeps its own settings: another program's meet opened (and placed at three levels) after it
// moves none of its places, at the next command or ever.
TEST_F(PlaceTypeChange, ASecondProgramOnAnotherMeetLeavesThisMeetsSettingsAlone)
{
    QTemporaryDir mine;
    QTemporaryDir theirs;
    ASSERT_TRUE(mine.isValid() && theirs.isValid());
    const QString myMeet = mine.filePath(QStringLiteral("meet.sqlite"));
    const QString theirMeet = theirs.filePath(QStringLiteral("meet.sqlite"));
    AppPaths::setCurrentFolder(theirs.path());
    buildPlacedMeet(theirMeet, 31);
    AppPaths::setCurrentFolder(mine.path());
    buildPlacedMeet(myMeet, 13);
    if (::testing::Test::HasFatalFailure())
        return;
    ScriptedPrompter prompter;
    ScriptedForms forms;
    MeetWorkspace workspace(prompter, forms);
    workspace.open(myMeet);
    const PR::Type myType = settingsType();
    ASSERT_EQ(myType.level, PR::Level::Two);
    ASSERT_EQ(againstSettings(*workspace.database()), QStringList());

    // The other program: its own process, with its own meet open and placed at three levels.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SetupData::setOpenMeet({});
        ScriptedPrompter theirPrompter;
        MeetWorkspace other(theirPrompter, forms);
        other.open(theirMeet);
        saveAndClose(*other.database(), theirPrompter, "ThreeLevel");
        _exit(SetupData().getScoreLevel() == QLatin1String("ThreeLevel") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other program failed";
    IniFile::clearCache();

    // The program-wide record names their meet now; this program's settings are still its own.
    EXPECT_EQ(SetupData().meetFile(), mine.filePath(QStringLiteral("rivo6.ini")));
    CommandRegistry registry;
    declareMainWindowCommands(registry);
    QStringList seen = { QStringLiteral("(not run)") };
    registry.attach(
        QStringLiteral("mnuMeetMgr"),
        [&](CommandEnvironment &) { seen = disagreement(*workspace.database(), myType); },
        CommandRegistry::Needs::OpenMeet);
    NoWindow window;
    CommandEnvironment env { prompter, workspace, window };
    registry.run(QStringLiteral("mnuMeetMgr"), env);
    EXPECT_EQ(seen, QStringList()) << "the command placed this meet at the other meet's type";
    EXPECT_EQ(settingsType().level, PR::Level::Two);
    EXPECT_EQ(
        workspace.database()->scalar(QStringLiteral("SELECT Level FROM PlacesMadeAt")).toString(),
        QStringLiteral("TwoLevel"));
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().text.toStdString();
}
