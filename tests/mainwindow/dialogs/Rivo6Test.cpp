#include "mainwindow/ui/Rivo6.h"

#include "entries/dialogs/SetupMeet.h"
#include "foundation/Profile.h"
#include "foundation/SetupData.h"
#include "interchange/SDIFile.h"
#include "interchange/SdiText.h"
#include "mainwindow/MainMenuTable.h"
#include "mainwindow/MeetContext.h"
#include "mainwindow/WindowTestSupport.h"
#include "mainwindow/dialogs/CreateMeetSupport.h"
#include "meet/Events.h"
#include "meet/Sessions.h"
#include "meet/dialogs/CreateMeet.h"
#include "platform/db/Database.h"
#include "platform/paths/AppPaths.h"
#include "platform/printer/Printers.h"
#include "platform/profile/IniFile.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "platform/serial/SerialPort.h"
#include "print/clsPrinters.h"
#include "scoring/PointsListModel.h"
#include "support/MeetFixture.h"
#include "support/OtherProgram.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <set>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void putFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// One row of the window's menus as a user sees them: the captions of the menus that hold it,
// its caption, its objectName, its action.
struct ShownRow
{
    QString menu;
    QString caption;
    QString name;
    QAction *action;
};

// Walks the menu bar in the order the menus show, recording separators by the row before them.
void walkMenu(const QList<QAction *> &actions, const QStringList &path, std::vector<ShownRow> &rows,
    std::vector<std::pair<QString, QString>> &separators)
{
    const QString menu = path.join(", ");
    QString previous;
    for (QAction *action : actions) {
        if (action->isSeparator()) {
            separators.emplace_back(menu, previous);
            continue;
        }
        rows.push_back({ menu, action->text(), action->objectName(), action });
        previous = action->text();
        if (QMenu *sub = action->menu())
            walkMenu(sub->actions(), path + QStringList { action->text() }, rows, separators);
    }
}

QStringList listTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

class Rivo6Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Start-up reads the meet to reopen and the lane count from the settings files of
        // the program data folder, which the whole test program shares.
        forgetMeetToReopen();
    }

    std::unique_ptr<Rivo6> startWindow() { return std::make_unique<Rivo6>(prompter, forms); }

    template<typename T>
    static T *control(QWidget &window, const char *name)
    {
        T *widget = window.findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    static QString status1(Rivo6 &window) { return control<QLabel>(window, "Meet Name")->text(); }
    static QString statusMessage(Rivo6 &window)
    {
        return control<QLabel>(window, "status")->text();
    }

    void createThroughDialog(Rivo6 &window, const QString &path, const QString &title)
    {
        createMeetThroughDialog(window, prompter, path, title);
    }

    // An empty meet database, made without a window; it leaves no meet open.
    static void buildMeet(const QString &path, const QString &name)
    {
        ScriptedPrompter quiet;
        ScriptedForms noForms;
        MeetWorkspace builder(quiet, noForms);
        ASSERT_TRUE(builder.createMeetDatabase(path, [&](Meet &meet) {
            meet.CreateMeet();
            meet.setMeetname(name);
            meet.update();
        }));
    }

    // Four events; session "Morning" holds events 1 and 2, "Evening" events 3 and 4.
    static void addEventsAndSessions(const QString &path)
    {
        auto db = Database::open(path);
        Events events;
        events.setDB(*db);
        events.openTable();
        for (int i = 1; i <= 4; ++i) {
            events.AddNew();
            events.setEventNumber(QString::number(i));
            events.setDistance(50 * i);
            events.setStrokeKey(1);
            events.setSex(i % 2 ? "F" : "M");
            events.setMinage(0);
            events.setMaxage(99);
            events.update();
        }
        Sessions sessions;
        sessions.setDB(*db);
        sessions.openTable();
        const int morning = sessions.add("Morning", 2, "N", 1);
        sessions.addEventToSession(1, morning);
        sessions.addEventToSession(2, morning);
        const int evening = sessions.add("Evening", 4, "N", 1);
        sessions.addEventToSession(3, evening);
        sessions.addEventToSession(4, evening);
    }

    QTemporaryDir meets;
    ScriptedPrompter prompter;
    ScriptedForms forms;
};

} // namespace

TEST_F(Rivo6Test, WithoutADataPathTheWindowHasNoMeetAndMarkersFromTheLaneCount)
{
    struct Case
    {
        const char *lanes; // as stored in the meet settings; nullptr: key missing
        int shown;
    };
    const Case cases[] = { { nullptr, 6 }, { " 0", 6 }, { " 8", 8 }, { " 10", 10 }, { " 4", 4 },
        { " 12", 10 } }; // the design has ten markers
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lanes ? c.lanes : "missing");
        SetUp();
        if (c.lanes)
            SetupData().putProfile("Meet", "Lanes", c.lanes);
        auto window = startWindow();
        EXPECT_FALSE(window->workspace().isOpen());
        EXPECT_TRUE(status1(*window).isEmpty());
        for (const char *list : { "lsEvents", "lsSessions", "lsTeams", "rsSessions" })
            EXPECT_EQ(control<QListWidget>(*window, list)->count(), 0) << list;
        for (int i = 0; i < 10; ++i) {
            auto *marker = control<QLabel>(
                *window, QStringLiteral("LaneImage(%1)").arg(i).toLatin1().constData());
            EXPECT_EQ(!marker->isHidden(), i < c.shown) << "lane " << i + 1;
            EXPECT_EQ(marker->toolTip(), "Drag to move swimmers");
        }
    }
}

TEST_F(Rivo6Test, ShellCarriesTheMenusToolbarAndTabs)
{
    auto window = startWindow();
    EXPECT_EQ(window->windowTitle(), "QVR Poolwick 6.6");
    auto *tabs = control<QTabWidget>(*window, "SSTab1");
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), "Events");
    EXPECT_EQ(tabs->tabText(1), "Swimmers");
    EXPECT_EQ(tabs->tabText(2), "Results");
    // The folder button opens a meet that exists; "Open new meet" read as making one.
    EXPECT_EQ(control<QToolButton>(*window, "tbOpen")->toolTip(), "Open meet database");

    // The built commands are enabled; the Results menu shows only on the Results tab.
    for (const char *name : { "mnuCreate", "mnuopen", "mnuCreateData", "mnuExit" })
        EXPECT_TRUE(control<QAction>(*window, name)->isEnabled()) << name;
    EXPECT_FALSE(control<QAction>(*window, "mnuAddSwimoff")->isVisible());
    EXPECT_FALSE(control<QAction>(*window, "mnuMoveSwimmers")->isVisible());
    QAction *results = control<QMenu>(*window, "mnuResults")->menuAction();
    QAction *eventResults = control<QAction>(*window, "mnuPrResults");
    EXPECT_FALSE(results->isVisible());
    tabs->setCurrentIndex(2);
    EXPECT_TRUE(results->isVisible());
    EXPECT_TRUE(eventResults->isVisible());
    tabs->setCurrentIndex(0);
    EXPECT_FALSE(results->isVisible());
    EXPECT_FALSE(eventResults->isVisible());
}

// The menus look as they always have (captions, order, objectNames, separators); only the
// entries and buttons with a command behind them are enabled, so nothing that does nothing
// looks usable (the entries and seeding buttons of the toolbar were enabled and dead).
TEST_F(Rivo6Test, MenusAndToolbarShowTheDesignsTreeWithOnlyBuiltCommandsEnabled)
{
    auto window = startWindow();
    std::vector<ShownRow> rows;
    std::vector<std::pair<QString, QString>> separators;
    walkMenu(window->menuBar()->actions(), {}, rows, separators);

    ASSERT_EQ(rows.size(), std::size(MainMenuTable::rows));
    for (size_t i = 0; i < rows.size(); ++i) {
        const MainMenuTable::Row &expected = MainMenuTable::rows[i];
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(rows[i].name, QLatin1String(expected.name));
        EXPECT_EQ(rows[i].caption, QString::fromUtf8(expected.caption));
        EXPECT_EQ(rows[i].menu, QString::fromUtf8(expected.menu));
    }
    ASSERT_EQ(separators.size(), std::size(MainMenuTable::separatorsAfter));
    for (size_t i = 0; i < separators.size(); ++i) {
        SCOPED_TRACE(MainMenuTable::separatorsAfter[i].caption);
        EXPECT_EQ(separators[i].first, QString::fromUtf8(MainMenuTable::separatorsAfter[i].menu));
        EXPECT_EQ(
            separators[i].second, QString::fromUtf8(MainMenuTable::separatorsAfter[i].caption));
    }

    // Every enabled entry runs a command; every disabled one has none.
    const CommandRegistry &commands = window->commands();
    std::set<QString> names;
    QStringList enabled;
    for (const ShownRow &row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        EXPECT_TRUE(names.insert(row.name).second) << "objectName used twice";
        const CommandRegistry::Command *command = commands.find(row.name);
        ASSERT_NE(command, nullptr);
        // A hidden action also reads as disabled.
        if (row.action->menu()) {
            EXPECT_EQ(row.action->isEnabled(), row.action->isVisible());
            continue;
        }
        EXPECT_EQ(commands.isEnabled(*command), bool(command->handler));
        EXPECT_EQ(row.action->isEnabled(), commands.isEnabled(*command) && row.action->isVisible());
        if (commands.isEnabled(*command))
            enabled << row.name;
    }
    EXPECT_EQ(enabled,
        (QStringList { "mnuCreate", "mnuDefSession", "mnuopen", "mnuImport", "mnuImportSDIResults",
            "mnuImportSDIResultAsEntry", "mnuRecDat", "mnuUssver", "mnuExpresults", "mnuCreateData",
            "mnuAddEvents", "mnuChgevents", "mnuMakZip", "mnuMixed", "mnuZP", "mnuZSCP", "mnuExit",
            "mnuEnterKids", "mnuEventPrice", "mnuImportSDI", "mnuImportAll", "mnuByevent",
            "mnuscratch", "mnuSeedPrelims", "mnuSeedCombined", "mnuSeedDual", "mnuSeedFinals",
            "mnuSdSemis", "mnuFinalFromSemi", "mnuPrResults", "mnuPrintheat", "mnuScratchSheets",
            "mnuTimelint", "mnuAwardlabels", "mnuLblTeams", "mnuAddress", "mnuSeedCards",
            "mnuReminderlabels", "mnupaper", "mnuclip", "mnuprintClubs", "mnuclubClip",
            "mnuPhoneList", "mnuOveretd", "mnuJobs", "mnuMeetMgr", "mnuSurcharge", "mnuresbyteam",
            "mnuReminders", "mnuSwmrRelays", "mnuPrEvent", "mnuLblHeat", "mnuMoveSwimmers",
            "mnuAddSwimmer", "mnuAddNewSwim", "mnuSwimoff", "mnuAddSwimoff", "mnuClearSwimoff",
            "mnuInserHeat", "mnuDeleteheat", "mnuSplitUp", "mnuEditSplits", "mnuScoreit",
            "mnuScoreMeet", "mnuScoreClass", "mnuWebpages", "mnuSetMeet", "mnuRecordNames",
            "mnuMeetRecords", "mnuComments", "mnuSetPrinter", "mnuBrowseHelp", "mnuAbout" }));

    auto *toolbar = control<QWidget>(*window, "Toolbar1");
    const QList<QToolButton *> buttons
        = toolbar->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly);
    QStringList buttonNames;
    for (QToolButton *button : buttons) {
        if (!button->objectName().startsWith("qt_"))
            buttonNames << button->objectName();
    }
    EXPECT_EQ(buttonNames, (QStringList { "tbOpen", "btEntries", "btSeed", "Webpages" }));
    for (const MainMenuTable::Button &expected : MainMenuTable::toolbar) {
        SCOPED_TRACE(expected.name);
        auto *button = control<QToolButton>(*window, expected.name);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(names.insert(button->objectName()).second) << "objectName used twice";
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(expected.tooltip));
        EXPECT_EQ(button->isEnabled(), control<QAction>(*window, expected.runs)->isEnabled());
    }
    EXPECT_TRUE(control<QToolButton>(*window, "tbOpen")->isEnabled());
    EXPECT_TRUE(control<QToolButton>(*window, "btEntries")->isEnabled());
    EXPECT_TRUE(control<QToolButton>(*window, "btSeed")->isEnabled());

    EXPECT_TRUE(control<QAction>(*window, "mnuSwimoff")->isCheckable());
}

TEST_F(Rivo6Test, CreatedMeetBecomesTheOpenMeetAndIsReopenedAtTheNextStart)
{
    const QString path = QDir(meets.path()).filePath("Spring Open.sqlite");
    {
        auto window = startWindow();
        createThroughDialog(*window, path, "Spring Open 2026");
        EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().text.toStdString();
        EXPECT_EQ(window->workspace().path(), path);
        EXPECT_EQ(status1(*window), "Spring Open 2026");
        EXPECT_EQ(SetupData().getDataPath(), path);
        EXPECT_EQ(AppPaths::currentFolder(), QDir::cleanPath(meets.path()));
        EXPECT_EQ(prompter.busyDepth, 0);
    }
    {
        auto db = Database::open(path);
        Recordset meet = Recordset::openTable(*db, "Meet");
        ASSERT_FALSE(meet.eof());
        EXPECT_FLOAT_EQ(meet.getSingle("Version"), 6.6f);
        EXPECT_EQ(meet.getText("MeetName"), "Spring Open 2026");
        EXPECT_EQ(meet.getText("MeetLocation"), "Lakeside Pool");
        EXPECT_EQ(meet.getText("Sanction"), "S-77");
        EXPECT_EQ(meet.getInt("CourseKey"), 2);
        EXPECT_EQ(meet.getDate("MeetDate").date(), QDate(2026, 6, 14));
        EXPECT_EQ(meet.getDate("MeetEndDate").date(), QDate(2026, 6, 15));
        for (const char *table :
            { "Swimmer", "Entry", "Teams", "Results", "Splits", "Seeding", "RelayNames", "Strokes",
                "Course", "Events", "Sessions", "Scoring", "Meet", "MeetType", "Combined" })
            EXPECT_TRUE(db->tableExists(table)) << table;
    }
    AppPaths::setCurrentFolder({});
    auto restarted = startWindow();
    EXPECT_EQ(restarted->workspace().path(), path);
    EXPECT_EQ(status1(*restarted), "Spring Open 2026");
}

namespace {

// Takes the file the save box proposes, whatever was queued.
class ProposalTaker : public ScriptedPrompter
{
public:
    QString saveFileName(
        const QString &title, const QString &filter, const QString &initialPath) override
    {
        ScriptedPrompter::saveFileName(title, filter, initialPath);
        return initialPath;
    }
};

} // namespace

// A meet's name is cut only where it would grow too long for the meet's files: the longest
// name the new-meet dialog proposes must still give a meet, in the folder and file proposed,
// from a meets folder of a short path (where the file system's name length binds) and of a
// long one (where the database engine's path length does).
TEST_F(Rivo6Test, TheLongestProposedNameStillMakesTheMeet)
{
    // A path of a dozen bytes, and one of some 180.
    QTemporaryDir shortFolder(QDir::tempPath() + "/m-XXXXXX");
    ASSERT_TRUE(shortFolder.isValid());
    const QString deep = QDir(meets.path()).filePath(QString(150, QLatin1Char('d')));
    // The meets folder is a setting of the program-wide file the test program shares.
    const QString sharedFile = QDir(AppPaths::programDataDir()).filePath(SetupData::SharedFileName);
    const QByteArray sharedBefore = fileBytes(sharedFile);
    Profile shared;
    shared.setFilename(sharedFile);
    for (const QString &folder : { shortFolder.path(), deep }) {
        SCOPED_TRACE(folder.size());
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(shared.putProfile("Meets", "Path", folder));
        ProposalTaker taker;
        auto window = std::make_unique<Rivo6>(taker, forms);

        createMeetThroughDialog(*window, taker, "the proposal", QString(600, QLatin1Char('x')));

        ASSERT_EQ(taker.initialPaths.size(), 1);
        const QString proposed = taker.initialPaths[0];
        EXPECT_TRUE(taker.messages.empty()) << taker.messages.front().text.toStdString();
        EXPECT_EQ(window->workspace().path(), proposed);
        EXPECT_TRUE(QFileInfo(proposed).isFile());
        EXPECT_EQ(QFileInfo(proposed).absolutePath(),
            QDir(folder).filePath(QFileInfo(proposed).completeBaseName()));
        window.reset();
        forgetMeetToReopen();
    }
    QFile::remove(sharedFile);
    if (!sharedBefore.isEmpty())
        putFile(sharedFile, sharedBefore);
}

TEST_F(Rivo6Test, OpeningAMeetRecordsItAndListsTheFirstSessionsEvents)
{
    const QString path = QDir(meets.path()).filePath("Open Me.sqlite");
    buildMeet(path, "County Sprint");
    addEventsAndSessions(path);
    SetUp(); // building it recorded the meet; this start must begin without one

    auto window = startWindow();
    ASSERT_FALSE(window->workspace().isOpen());
    // The lane markers follow the lane count of the meet opened, not the one at start-up.
    {
        SetupData meetSettings;
        meetSettings.setDataPath(path);
        meetSettings.setLanes(8);
    }
    prompter.fileNames.push_back(path);
    control<QToolButton>(*window, "tbOpen")->click();

    EXPECT_EQ(window->workspace().path(), path);
    EXPECT_EQ(status1(*window), "County Sprint");
    EXPECT_EQ(SetupData().getDataRootPath(), QDir::cleanPath(meets.path()) + "/");
    EXPECT_EQ(SetupData().getDataPath(), path);
    auto *sessions = control<QListWidget>(*window, "lsSessions");
    EXPECT_EQ(listTexts(sessions), (QStringList { "Morning", "Evening" }));
    EXPECT_EQ(sessions->currentRow(), 0);
    auto *events = control<QListWidget>(*window, "lsEvents");
    ASSERT_EQ(events->count(), 2) << listTexts(events).join('|').toStdString();
    EXPECT_EQ(events->item(0)->data(Qt::UserRole).toInt(), 1);
    EXPECT_EQ(events->item(1)->data(Qt::UserRole).toInt(), 2);
    EXPECT_EQ(control<QListWidget>(*window, "rsSessions")->currentRow(), 0);
    EXPECT_EQ(control<QListWidget>(*window, "lsResEvents")->count(), 2);
    EXPECT_FALSE(control<QLabel>(*window, "LaneImage(7)")->isHidden());
    EXPECT_TRUE(control<QLabel>(*window, "LaneImage(8)")->isHidden());

    // Choosing the other session lists its events.
    sessions->setCurrentRow(1);
    ASSERT_EQ(events->count(), 2);
    EXPECT_EQ(events->item(0)->data(Qt::UserRole).toInt(), 3);
}

TEST_F(Rivo6Test, CreatingOverAnExistingMeetAnsweredNoChangesNothing)
{
    const QString path = QDir(meets.path()).filePath("Kept.sqlite");
    auto window = startWindow();
    createThroughDialog(*window, path, "Kept meet");
    ASSERT_EQ(window->workspace().path(), path);
    window->workspace().close(); // let the file settle so its bytes can be compared
    window->openMeetDatabase(path);
    const QByteArray before = fileBytes(path);
    ASSERT_FALSE(before.isEmpty());

    prompter.answers = { Prompter::No };
    createThroughDialog(*window, path, "Replacement");
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains("Kept.sqlite"));
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(status1(*window), "Kept meet");
    EXPECT_EQ(window->workspace().path(), path);
}

TEST_F(Rivo6Test, AMeetWhoseFolderIsGoneLeavesTheWindowWithoutAMeet)
{
    SetupData().setDataPath(QDir(meets.path()).filePath("gone/Old.sqlite"));
    auto window = startWindow();
    EXPECT_FALSE(window->workspace().isOpen());
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(AppPaths::currentFolder(), AppPaths::programDataDir());
}

TEST_F(Rivo6Test, ExitQuestionAnsweredNoKeepsTheWindowAndClosesTheOthers)
{
    auto window = startWindow();
    window->show();
    // A modeless window of another command (the "Score meet" dialog, say) and a window of
    // its own; both go whatever the answer.
    QWidget child(window.get(), Qt::Dialog);
    child.show();
    QWidget other;
    other.show();
    prompter.answers = { Prompter::No };
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(child.isVisible());
    EXPECT_FALSE(other.isVisible());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "Do you want to exit from Poolwick 6.6 ?");
    EXPECT_EQ(prompter.messages[0].title, "Exit selected");
    EXPECT_EQ(prompter.messages[0].style & 7, int(Prompter::YesNo));

    prompter.answers = { Prompter::Yes };
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(Rivo6Test, ExitEndsAtOnceWithoutAsking)
{
    auto window = startWindow();
    int exits = 0;
    window->setExitHandler([&] { ++exits; });
    control<QAction>(*window, "mnuExit")->trigger();
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(Rivo6Test, WithoutSessionsTheEventListShowsEveryEvent)
{
    const QString path = QDir(meets.path()).filePath("No Sessions.sqlite");
    buildMeet(path, "No sessions");
    {
        auto db = Database::open(path);
        Events events;
        events.setDB(*db);
        events.openTable();
        for (int i = 1; i <= 3; ++i) {
            events.AddNew();
            events.setEventNumber(QString::number(i));
            events.setDistance(100);
            events.setStrokeKey(2);
            events.setSex("N");
            events.setMaxage(99);
            events.update();
        }
    }
    auto window = startWindow();
    window->openMeetDatabase(path);
    EXPECT_EQ(control<QListWidget>(*window, "lsEvents")->count(), 3);
    EXPECT_EQ(control<QListWidget>(*window, "lsSessions")->count(), 0);
}

// A file that is no meet database (another program's, say) must not become the meet to
// reopen, nor be written to, and the meet open before stays open.
TEST_F(Rivo6Test, OpeningAFileThatIsNoMeetDatabaseChangesNothing)
{
    const QString good = QDir(meets.path()).filePath("Good.sqlite");
    const QString foreign = QDir(meets.path()).filePath("Foreign.sqlite");
    auto window = startWindow();
    createThroughDialog(*window, good, "Good meet");
    ASSERT_EQ(window->workspace().path(), good);
    {
        QFile file(foreign);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\x00\x01\x00\x00Standard Jet DB", 19).repeated(64));
    }
    const QByteArray foreignBytes = fileBytes(foreign);

    prompter.fileNames.push_back(foreign);
    control<QAction>(*window, "mnuopen")->trigger();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains("Foreign.sqlite"));
    EXPECT_EQ(window->workspace().path(), good);
    EXPECT_EQ(status1(*window), "Good meet");
    EXPECT_EQ(SetupData().getDataPath(), good);
    EXPECT_EQ(fileBytes(foreign), foreignBytes);
    EXPECT_FALSE(QFile::exists(foreign + "-wal"));
}

// Two results desks on one meet: the second window's "Open" is refused with one message that
// says where the meet is open, and its own meet stays open; once the other program is gone,
// killed or not, the meet opens.
TEST_F(Rivo6Test, AMeetOpenInAnotherProgramIsNotOpenedHere)
{
    const QString mine = QDir(meets.path()).filePath("Mine.sqlite");
    const QString theirs = QDir(meets.path()).filePath("Theirs.sqlite");
    auto window = startWindow();
    createThroughDialog(*window, theirs, "Their meet");
    createThroughDialog(*window, mine, "My meet");
    ASSERT_EQ(window->workspace().path(), mine);

    OtherProgram other(theirs);
    ASSERT_TRUE(other.ready());
    prompter.messages.clear();
    prompter.fileNames.push_back(theirs);
    control<QAction>(*window, "mnuopen")->trigger();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
        QDir::toNativeSeparators(theirs)
            + " is open in another Poolwick window; close it there first.");
    EXPECT_EQ(window->workspace().path(), mine);
    EXPECT_EQ(status1(*window), "My meet");

    // A window started while the other program holds the meet it would reopen starts without
    // a meet and says why on the status bar, with no box to answer.
    window.reset();
    ASSERT_TRUE(SetupData().setDataPath(theirs));
    prompter.messages.clear();
    window = startWindow();
    EXPECT_FALSE(window->workspace().isOpen());
    EXPECT_EQ(status1(*window), QString());
    EXPECT_EQ(statusMessage(*window),
        QDir::toNativeSeparators(theirs)
            + " is open in another Poolwick window; close it there first.");
    EXPECT_TRUE(prompter.messages.empty());

    other.kill();
    prompter.fileNames.push_back(theirs);
    control<QAction>(*window, "mnuopen")->trigger();
    EXPECT_EQ(window->workspace().path(), theirs);
    EXPECT_EQ(status1(*window), "Their meet");
    EXPECT_EQ(statusMessage(*window), QString()) << "the message belonged to no meet";
}

TEST_F(Rivo6Test, AMissingMeetFileIsReportedAndTheOpenMeetStays)
{
    const QString path = QDir(meets.path()).filePath("Open.sqlite");
    auto window = startWindow();
    createThroughDialog(*window, path, "Open meet");
    ASSERT_EQ(window->workspace().path(), path);

    window->createMeetDatabase(true, {});
    EXPECT_TRUE(prompter.messages.empty()) << "a cancelled choice says nothing";

    const QString missing = QDir(meets.path()).filePath("Spring.rv6");
    window->createMeetDatabase(true, missing);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "Can't find Rivo6 file: " + missing + " to read in");
    EXPECT_EQ(window->workspace().path(), path);
    EXPECT_EQ(status1(*window), "Open meet");
    EXPECT_FALSE(QFile::exists(QDir(meets.path()).filePath("Spring.sqlite")));
}

// The lists of one meet must not survive into the next: an entry of the Results tab's event
// list carries an event key of the meet it came from, which names another event, or none, in
// the meet opened since.
TEST_F(Rivo6Test, OpeningAnotherMeetLeavesNothingListedFromTheMeetBefore)
{
    const QString withSessions = QDir(meets.path()).filePath("Sessions.sqlite");
    buildMeet(withSessions, "With sessions");
    addEventsAndSessions(withSessions);
    const QString plain = QDir(meets.path()).filePath("Plain.sqlite");
    buildMeet(plain, "Without sessions");

    auto window = startWindow();
    window->openMeetDatabase(withSessions);
    ASSERT_EQ(control<QListWidget>(*window, "lsResEvents")->count(), 2);

    window->openMeetDatabase(plain);
    EXPECT_EQ(status1(*window), "Without sessions");
    for (const char *list : { "lsEvents", "lsSessions", "rsSessions", "lsResEvents", "lsTeams" })
        EXPECT_EQ(control<QListWidget>(*window, list)->count(), 0) << list;
}

namespace {

// Hidden files of a meet build that did not finish.
QStringList buildLeftovers(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.removeIf([](const QString &name) { return !name.contains(QLatin1String(".building")); });
    return names;
}

const QByteArray springHyv = "Spring Open;06/14/2026;;;YDS;Lakeside\r\n"
                             "1;F;F;I;0;10;50;1;45.00;;\r\n"
                             "2;P;M;R;0;0;200;5;;\r\n";

} // namespace

TEST_F(Rivo6Test, CreatingFromAnEventFileBuildsOpensAndListsTheMeet)
{
    auto window = startWindow();
    const QString file = QDir(meets.path()).filePath("Spring.hyv");
    putFile(file, springHyv);
    prompter.fileNames.push_back(file);
    control<QAction>(*window, "mnuCreate")->trigger();

    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().text.toStdString();
    ASSERT_FALSE(prompter.filters.isEmpty());
    EXPECT_EQ(prompter.filters.last(), "Rivo5 files (*.rv6 *.hyx *.hyv)");
    const QString path = QDir(meets.path()).filePath("Spring.sqlite");
    EXPECT_EQ(window->workspace().path(), path);
    EXPECT_EQ(SetupData().getDataPath(), path);
    EXPECT_EQ(status1(*window), "Spring Open");
    EXPECT_EQ(listTexts(control<QListWidget>(*window, "lsSessions")), QStringList { "all" });
    EXPECT_EQ(control<QListWidget>(*window, "lsEvents")->count(), 2);
    EXPECT_EQ(control<QListWidget>(*window, "lsResEvents")->count(), 2);
    EXPECT_EQ(prompter.busyDepth, 0);
    // The meet's own set-up file is left beside the event file.
    EXPECT_TRUE(QFile::exists(QDir(meets.path()).filePath("Spring Open.rv6")));
}

TEST_F(Rivo6Test, ACancelledRefusedOrDamagedMeetFileLeavesTheOpenMeetAsItWas)
{
    const QString open = QDir(meets.path()).filePath("Sessions.sqlite");
    buildMeet(open, "With sessions");
    addEventsAndSessions(open);
    auto window = startWindow();
    window->openMeetDatabase(open);
    const char *const lists[] = { "lsSessions", "lsEvents", "rsSessions", "lsResEvents" };
    auto snapshot = [&] {
        QStringList all { window->workspace().path(), status1(*window) };
        for (const char *list : lists)
            all << listTexts(control<QListWidget>(*window, list));
        return all;
    };
    const QStringList before = snapshot();
    ASSERT_EQ(before.size(), 2 + 2 + 2 + 2 + 2);

    prompter.fileNames.push_back(QString());
    control<QAction>(*window, "mnuCreate")->trigger();
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(snapshot(), before);

    const QString bad = QDir(meets.path()).filePath("Bad.hyv");
    putFile(
        bad, "Bad meet;06/14/2026;;;YDS;Pool\r\n1;F;F;I;0;10;50;1;;\r\n2;F;m;I;0;10;50;1;;\r\n");
    prompter.fileNames.push_back(bad);
    control<QAction>(*window, "mnuCreate")->trigger();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "File format error");
    EXPECT_TRUE(prompter.messages[0].text.startsWith("Illegal sex\n\nLine 3 of "));
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(QFile::exists(QDir(meets.path()).filePath("Bad.sqlite")));
    EXPECT_FALSE(QFile::exists(QDir(meets.path()).filePath("Bad meet.rv6")));
    EXPECT_EQ(buildLeftovers(meets.path()), QStringList());

    // Truncated and damaged files: each is either the new open meet, whole, or leaves the meet
    // open before and no trace of itself.
    QRandomGenerator random(14122026);
    QList<QByteArray> variants;
    for (qsizetype n = 0; n < springHyv.size(); n += 4)
        variants.append(springHyv.left(n));
    for (int i = 0; i < 30; ++i) {
        QByteArray damaged = springHyv;
        for (int k = 0; k < 3; ++k)
            damaged[random.bounded(int(damaged.size()))] = char(random.bounded(256));
        variants.append(damaged);
    }
    int made = 0;
    for (int v = 0; v < variants.size(); ++v) {
        SCOPED_TRACE(v);
        const QString previous = window->workspace().path();
        const QString file = QDir(meets.path()).filePath(QStringLiteral("v%1.hyv").arg(v));
        const QString database = QDir(meets.path()).filePath(QStringLiteral("v%1.sqlite").arg(v));
        putFile(file, variants[v]);
        prompter.fileNames.push_back(file);
        control<QAction>(*window, "mnuCreate")->trigger();
        if (window->workspace().path() == database) {
            ++made;
            EXPECT_EQ(
                listTexts(control<QListWidget>(*window, "lsSessions")), QStringList { "all" });
        } else {
            EXPECT_EQ(window->workspace().path(), previous);
            EXPECT_FALSE(QFile::exists(database));
        }
        EXPECT_EQ(buildLeftovers(meets.path()), QStringList());
        EXPECT_EQ(prompter.busyDepth, 0);
    }
    EXPECT_GT(made, 0);
    EXPECT_LT(made, variants.size());
}

// Start-up with the Omega console as the timing system starts its capture on Timer1 at
// 5000 ms; with any other system the timer stays stopped until the set-up dialog starts it.
TEST_F(Rivo6Test, StartUpWithOmegaStartsTheCaptureTimer)
{
    const QString path = QDir(meets.path()).filePath("Timed.sqlite");
    buildMeet(path, "Timed meet");
    for (const char *system : { "COLORADO", "OMEGA" }) {
        SCOPED_TRACE(system);
        {
            SetupData meetSettings;
            ASSERT_TRUE(meetSettings.setDataPath(path));
            ASSERT_TRUE(meetSettings.setTimingSystem(QLatin1String(system)));
        }
        auto window = startWindow();
        ASSERT_EQ(window->workspace().path(), path);
        auto *timer = window->findChild<QTimer *>("Timer1");
        ASSERT_NE(timer, nullptr);
        const bool omega = QLatin1String(system) == QLatin1String("OMEGA");
        EXPECT_EQ(timer->isActive(), omega);
        if (omega) {
            EXPECT_EQ(timer->interval(), 5000);
        }
        window->stopOmega();
        EXPECT_FALSE(timer->isActive());
        EXPECT_EQ(timer->interval(), 10000);
    }
}

// A meet timed by Omega is heard whenever it is open, as at start-up: opening it starts the
// capture also after a meet of another timing system stopped it (it stayed off until the set-up
// dialog was opened), and so does creating a meet in a folder whose settings name Omega.
TEST_F(Rivo6Test, OpeningOrCreatingAMeetTimedByOmegaStartsItsCapture)
{
    const QDir root(meets.path());
    ASSERT_TRUE(root.mkpath("colorado") && root.mkpath("omega") && root.mkpath("new"));
    const QString colorado = root.filePath("colorado/C.sqlite");
    const QString omega = root.filePath("omega/O.sqlite");
    buildMeet(colorado, "Colorado meet");
    buildMeet(omega, "Omega meet");
    for (const auto &[folder, system] : { std::pair { "colorado", "COLORADO" },
             std::pair { "omega", "OMEGA" }, std::pair { "new", "OMEGA" } })
        IniFile::write(root.filePath(QLatin1String(folder) + "/rivo6.ini"), "Timing", "System",
            QLatin1String(system));
    {
        SetupData settings;
        ASSERT_TRUE(settings.setDataPath(colorado));
    }
    auto window = startWindow();
    auto *timer = window->findChild<QTimer *>("Timer1");
    EXPECT_FALSE(timer->isActive());
    for (const QString &path : { omega, colorado, omega, colorado }) {
        SCOPED_TRACE(path.toStdString());
        window->openMeetDatabase(path);
        ASSERT_EQ(window->workspace().path(), path);
        const bool heard = path == omega;
        EXPECT_EQ(timer->isActive(), heard);
        if (heard) {
            EXPECT_EQ(timer->interval(), 5000);
        }
    }
    const QString file = root.filePath("new/Spring.hyv");
    putFile(file, springHyv);
    prompter.fileNames.push_back(file);
    control<QAction>(*window, "mnuCreate")->trigger();
    ASSERT_EQ(window->workspace().path(), root.filePath("new/Spring.sqlite"));
    EXPECT_TRUE(timer->isActive());
    window->stopOmega();
}

// The Omega capture on a port that cannot be opened says so once and stops Timer1; the port
// is never read.
TEST_F(Rivo6Test, OmegaCaptureOnAPortInUseStopsTheTimer)
{
    const QString path = QDir(meets.path()).filePath("Busy.sqlite");
    buildMeet(path, "Busy meet");
    {
        SetupData meetSettings;
        ASSERT_TRUE(meetSettings.setDataPath(path));
        ASSERT_TRUE(meetSettings.setTimingSystem("OMEGA"));
    }
    IniFile::write(QDir(AppPaths::programDataDir()).filePath("Natra6.ini"), "Ports", "COM1",
        QDir(meets.path()).filePath("no-such-device"));
    auto window = startWindow();
    auto *timer = window->findChild<QTimer *>("Timer1");
    ASSERT_TRUE(timer->isActive());
    timer->setInterval(10);
    QElapsedTimer clock;
    clock.start();
    while (timer->isActive() && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(timer->isActive());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "Serial port is already in use");
    EXPECT_FALSE(window->findChild<SerialPort *>("Com")->isOpen());
    IniFile::write(QDir(AppPaths::programDataDir()).filePath("Natra6.ini"), "Ports", "COM1", "");
}

// The set-up commands show their dialogs over the open meet; the set-up dialog reaches the
// window's Omega capture: OK with another system stops Timer1.
TEST_F(Rivo6Test, MeetSetupCommandsShowTheirDialogs)
{
    const QString path = QDir(meets.path()).filePath("Setup.sqlite");
    buildMeet(path, "Setup meet");
    {
        SetupData meetSettings;
        ASSERT_TRUE(meetSettings.setDataPath(path));
        ASSERT_TRUE(meetSettings.setTimingSystem("OMEGA"));
    }
    auto window = startWindow();
    ASSERT_TRUE(window->workspace().isOpen());
    auto *timer = window->findChild<QTimer *>("Timer1");
    ASSERT_TRUE(timer->isActive());

    for (const char *command : { "mnuEventPrice", "mnuChgevents" }) {
        SCOPED_TRACE(command);
        QString shown;
        QTimer::singleShot(0, window.get(), [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                shown = modal->windowTitle();
                modal->close();
            }
        });
        control<QAction>(*window, command)->trigger();
        EXPECT_FALSE(shown.isEmpty());
    }

    QTimer::singleShot(0, window.get(), [&] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        EXPECT_EQ(modal->windowTitle(), "Set up meet data");
        modal->findChild<QRadioButton *>("opColorado")->click();
        modal->findChild<QPushButton *>("OK")->click();
        if (modal->isVisible())
            modal->close();
    });
    control<QAction>(*window, "mnuSetMeet")->trigger();
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(SetupData().getTimingSystem(), "COLORADO");
}

// A points list changed in Setup > Meet parameters places the meet again, and the status bar
// says so after the window has shown the meet's name again, which clears it.
TEST_F(Rivo6Test, APointsListChangedInTheSetUpSaysWhatItPlacedAgain)
{
    const QString path = QDir(meets.path()).filePath("Points.sqlite");
    buildMeet(path, "Points meet");
    int event = 0;
    {
        auto db = Database::open(path);
        MeetFixture::Options options;
        options.relayEvents = 0;
        options.divingEvents = 0;
        const MeetFixture::Contents contents = MeetFixture::build(*db, options);
        MeetFixture::swim(*db, contents);
        event = contents.eventKeys.first();
    }
    // Status texts reach the window's status bar as the program wires them.
    struct RoutedPrompter : ScriptedPrompter
    {
        void status(const QString &text, int panel) override
        {
            ScriptedPrompter::status(text, panel);
            if (window)
                panel == 2 ? window->setStatus2(text) : window->setStatus1(text);
        }
        Rivo6 *window = nullptr;
    } routed;
    auto window = std::make_unique<Rivo6>(routed, forms);
    routed.window = window.get();
    ASSERT_TRUE(window->workspace().isOpen());
    MeetContext &meet = *window->workspace().context();
    Database &db = *window->workspace().database();
    meet.scoring.putIndividualScores({ 10, 8, 6 }, 1);
    db.exec("UPDATE Events SET ScoreNameKey = 2 WHERE EventKey <> ?", { event });
    meet.scoring.doScoring(event, true);
    ASSERT_TRUE(meet.scoring.placedRounds(event).any());
    const QString number = db.scalar("SELECT EventNumber FROM Events WHERE EventKey = ?", { event })
                               .toString()
                               .trimmed();

    QTimer::singleShot(0, window.get(), [&] {
        auto *setup = qobject_cast<SetupMeet *>(QApplication::activeModalWidget());
        ASSERT_NE(setup, nullptr);
        ASSERT_TRUE(setup->scoreModel()->setData(setup->scoreModel()->index(0, 1), "12"));
        setup->findChild<QPushButton *>("OK")->click();
        if (setup->isVisible())
            setup->close();
    });
    control<QAction>(*window, "mnuSetMeet")->trigger();
    EXPECT_TRUE(routed.messages.empty());
    EXPECT_EQ(
        statusMessage(*window).toStdString(), ("Event " + number + " placed again").toStdString());
    EXPECT_EQ(db.scalar("SELECT MAX(Points) FROM Entry WHERE EventKey = ?", { event }).toInt(), 12);
}

// A meet made from a set-up file takes the name typed in Setup > Meet parameters for good:
// the meet row, the status bar, the name of the next printout's PDF and the results file all
// carry it, none the set-up file's name.
TEST_F(Rivo6Test, AMeetFromASetupFileTakesTheNameTypedInMeetParameters)
{
    Printers::reset(); // the built-in PDF printer, into the meet's printouts folder
    const QString file = QDir(meets.path()).filePath("Spring.rv6");
    putFile(file,
        "[Meet]\r\nName=Set-up Name\r\nDate=06/14/2026\r\nSeedCourse=YDS\r\nEventCount=1\r\n"
        "[Event 1]\r\nName=1\r\nSex=F\r\nDistance=100\r\nStroke=Free\r\n");
    auto window = startWindow();
    prompter.fileNames.push_back(file);
    control<QAction>(*window, "mnuCreate")->trigger();
    ASSERT_EQ(status1(*window), "Set-up Name");

    QTimer::singleShot(0, window.get(), [&] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        modal->findChild<QLineEdit *>("Meetname")->setText("Renamed Open");
        modal->findChild<QPushButton *>("OK")->click();
        if (modal->isVisible())
            modal->close();
    });
    control<QAction>(*window, "mnuSetMeet")->trigger();
    EXPECT_TRUE(prompter.messages.empty());
    Database &db = *window->workspace().database();
    EXPECT_EQ(db.scalar("SELECT MeetName FROM Meet").toString(), "Renamed Open");
    EXPECT_EQ(status1(*window), "Renamed Open");

    control<QAction>(*window, "mnupaper")->trigger();
    const QStringList pdfs = QDir(QDir(meets.path()).filePath("printouts"))
                                 .entryList({ QStringLiteral("*.pdf") }, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(pdfs.front().startsWith("Renamed Open - to paper ")) << pdfs.front().toStdString();

    SDIFile sdi;
    sdi.setDB(db);
    sdi.setSwimOrg(1);
    sdi.createFile(QDir(meets.path()).filePath("results"));
    sdi.writeHeader("Jane Contact", "555-1212", true, "3", {}, {}, {}, {}, {});
    ASSERT_TRUE(sdi.writeEndSDI(true)) << sdi.lastError().toStdString();
    const QByteArray written = fileBytes(sdi.fileName());
    const qsizetype b1 = written.indexOf("\nB1");
    ASSERT_GE(b1, 0);
    EXPECT_EQ(written.mid(b1 + 12, 12), "Renamed Open");
}

// "QVR Natra57 Meet results": the meet file and the older data beside it become the new open
// meet; older data the import refuses (an entry chain that comes back to its first record)
// leaves no new meet, and the meet open before stays open.
TEST_F(Rivo6Test, OlderMeetResultsBecomeANewMeetOrNothing)
{
    const QString open = QDir(meets.path()).filePath("Sessions.sqlite");
    buildMeet(open, "With sessions");
    auto window = startWindow();
    window->openMeetDatabase(open);

    const QByteArray meetFile
        = "[Meet]\r\nName=Old Meet\r\nSeedCourse=YDS\r\nDate=06/14/2026\r\nEventCount=1\r\n"
          "Numsessions=0\r\n[Event 1]\r\nName=1\r\nSex=F\r\n"
          "Distance=100\r\nStroke=Free\r\nMinage=0\r\nMaxage=12\r\n";
    // One swimmer, whose entry chain starts at entry record 1; that record's next-entry number
    // (the last two bytes) is `next`.
    auto putOlderMeet = [&](const QString &root, int next) {
        putFile(QDir(meets.path()).filePath(root + ".rv6"), meetFile);
        QByteArray swimmer(76, '\0');
        swimmer.replace(0, 20, QByteArray("Ann").leftJustified(20));
        swimmer.replace(20, 30, QByteArray("Harper").leftJustified(30));
        swimmer.replace(54, 2, "F ");
        swimmer.replace(64, 6, QByteArray("SEA").leftJustified(6));
        swimmer[74] = 1;
        QByteArray entry(51, '\0');
        entry[0] = 1;
        entry[49] = char(next);
        putFile(QDir(meets.path()).filePath(root.left(4) + "swmr.rc5"), swimmer);
        putFile(QDir(meets.path()).filePath(root.left(4) + "entr.rc5"), entry);
    };

    putOlderMeet("Loop", 1);
    prompter.fileNames.push_back(QDir(meets.path()).filePath("Loop.rv6"));
    control<QAction>(*window, "mnuImport")->trigger();
    EXPECT_EQ(prompter.filters.last(), "Rivo 5 files (*.rv6)");
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains("come back to record 1"))
        << prompter.messages[0].text.toStdString();
    EXPECT_EQ(window->workspace().path(), open);
    EXPECT_FALSE(QFile::exists(QDir(meets.path()).filePath("Loop.sqlite")));
    EXPECT_EQ(buildLeftovers(meets.path()), QStringList());

    putOlderMeet("Good", 0);
    prompter.fileNames.push_back(QDir(meets.path()).filePath("Good.rv6"));
    control<QAction>(*window, "mnuImport")->trigger();
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(window->workspace().path(), QDir(meets.path()).filePath("Good.sqlite"));
    Database &db = *window->workspace().database();
    EXPECT_EQ(db.scalar("SELECT Frname || ' ' || Lname FROM Swimmer").toString(), "Ann Harper");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Entry WHERE EventKey = 1").toInt(), 1);
    EXPECT_EQ(prompter.busyDepth, 0);
}

// "Show help in browser" hands the user guide to the window's URL opener as a file URL: the
// page the program ships, or the program data folder's own copy when there is one.
TEST_F(Rivo6Test, HelpOpensTheShippedPageAsAFileUrl)
{
    auto window = startWindow();
    QList<QUrl> opened;
    window->setUrlOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    const QString page = QDir(AppPaths::programDataDir()).filePath("Help/index.htm");
    ASSERT_FALSE(QFile::exists(page));
    const QString shipped = AppPaths::shippedFile("Help/index.htm");
    ASSERT_TRUE(QFileInfo(shipped).isFile()) << qPrintable(shipped);

    control<QAction>(*window, "mnuBrowseHelp")->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(shipped));
    EXPECT_TRUE(prompter.messages.empty());

    ASSERT_TRUE(QDir().mkpath(QFileInfo(page).absolutePath()));
    putFile(page, "<html><body>Help</body></html>");
    control<QAction>(*window, "mnuBrowseHelp")->trigger();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[1].isLocalFile());
    EXPECT_EQ(opened[1], QUrl::fromLocalFile(page));
    EXPECT_TRUE(prompter.messages.empty());
    QDir(QFileInfo(page).absolutePath()).removeRecursively();
}

// Without a browser to start, the program's own opener (the desktop's URL handler) fails:
// the search path holds no launcher or browser and BROWSER is unset, as on a bare machine
// (and the offscreen platform has no URL handler at all). The command then says so and names
// the guide's file instead of doing nothing.
TEST_F(Rivo6Test, HelpWithoutABrowserNamesTheGuidesFile)
{
    QTemporaryDir emptyBin;
    ASSERT_TRUE(emptyBin.isValid());
    const QByteArray path = qgetenv("PATH");
    const QByteArray browser = qgetenv("BROWSER");
    const bool hadBrowser = qEnvironmentVariableIsSet("BROWSER");
    qputenv("PATH", QFile::encodeName(emptyBin.path()));
    qunsetenv("BROWSER");
    auto window = startWindow();

    control<QAction>(*window, "mnuBrowseHelp")->trigger();

    qputenv("PATH", path);
    if (hadBrowser)
        qputenv("BROWSER", browser);
    ASSERT_EQ(prompter.messages.size(), 1u);
    const QString shipped = AppPaths::shippedFile("Help/index.htm");
    EXPECT_TRUE(prompter.messages[0].text.startsWith("No web browser could be started"))
        << prompter.messages[0].text.toStdString();
    EXPECT_TRUE(prompter.messages[0].text.contains("\n" + QDir::toNativeSeparators(shipped) + "\n"))
        << prompter.messages[0].text.toStdString();
}

namespace {

// What a command may change in the open meet: its tables and the rows this connection wrote.
QStringList meetState(Database &db)
{
    QStringList state { QString::number(sqlite3_total_changes64(db.handle())) };
    Statement &tables = db.prepare("SELECT name FROM sqlite_master ORDER BY name");
    while (tables.step())
        state << tables.textValue(0);
    tables.reset();
    return state;
}

} // namespace

// A cancelled file chooser ends these commands with the meet, its lists and its database as
// they were; each chooser shows its own filter.
TEST_F(Rivo6Test, CancelledFileChoosersChangeNothing)
{
    const QString open = QDir(meets.path()).filePath("Sessions.sqlite");
    buildMeet(open, "With sessions");
    addEventsAndSessions(open);
    auto window = startWindow();
    window->openMeetDatabase(open);
    const char *const lists[]
        = { "lsSessions", "lsEvents", "rsSessions", "lsResEvents", "lsTeams" };
    auto snapshot = [&] {
        QStringList all { window->workspace().path(), status1(*window) };
        for (const char *list : lists)
            all << listTexts(control<QListWidget>(*window, list)).join('|');
        all << meetState(*window->workspace().database());
        return all;
    };
    const QStringList before = snapshot();

    const struct
    {
        const char *command;
        const char *filter;
    } cases[] = {
        { "mnuCreate", "Rivo5 files (*.rv6 *.hyx *.hyv)" },
        { "mnuImport", "Rivo 5 files (*.rv6)" },
        { "mnuImportSDIResultAsEntry", "SDI files (*.sd3 *.cl2)" },
        { "mnuRecDat", "Records (*.dat)" },
        { "mnuImportSDI", "Entry files (*.sd3 *.cl2);;All files (*)" },
        { "mnuImportAll", "Entry files (*.sd3 *.cl2);;All files (*)" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        prompter.filters.clear();
        prompter.fileNames.push_back(QString());
        control<QAction>(*window, c.command)->trigger();
        EXPECT_EQ(prompter.filters, QStringList { c.filter });
        EXPECT_TRUE(prompter.fileNames.empty());
        EXPECT_TRUE(prompter.messages.empty());
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(prompter.busyDepth, 0);
    }
}

// "SDI Result file" cancelled still adds a session "All" and refills the lists; twice gives
// two, each linking every event of the meet by its own key. The keys have a gap (an event
// deleted) and the Events tab shows a session, so counting 1 to N would miss event 5, link
// the deleted 2, or stop at the shown session's events.
TEST_F(Rivo6Test, CancelledResultsImportTwiceAddsTwoSessionsAllOfEveryEvent)
{
    const QString open = QDir(meets.path()).filePath("Gaps.sqlite");
    buildMeet(open, "With gaps");
    addEventsAndSessions(open);
    {
        auto db = Database::open(open);
        db->exec("DELETE FROM EvSessions WHERE EventKey = 2");
        db->exec("DELETE FROM Events WHERE EventKey = 2");
        Events events;
        events.setDB(*db);
        events.openTable();
        events.AddNew();
        events.setEventNumber("5");
        events.setDistance(400);
        events.setStrokeKey(1);
        events.setSex("F");
        events.setMaxage(99);
        events.update();
        ASSERT_EQ(events.eventkey(), 5);
    }
    auto window = startWindow();
    window->openMeetDatabase(open);
    auto *sessions = control<QListWidget>(*window, "lsSessions");
    ASSERT_EQ(sessions->currentRow(), 0); // "Morning": event 1 alone now

    for (int run = 0; run < 2; ++run) {
        prompter.fileNames.push_back(QString());
        control<QAction>(*window, "mnuImportSDIResults")->trigger();
    }
    EXPECT_EQ(prompter.filters, QStringList(2, "SDI files (*.sd3 *.cl2)"));
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(listTexts(sessions), (QStringList { "Morning", "Evening", "All", "All" }));
    EXPECT_EQ(listTexts(control<QListWidget>(*window, "rsSessions")),
        (QStringList { "Morning", "Evening", "All", "All" }));
    Database &db = *window->workspace().database();
    Statement &linked = db.prepare(
        "SELECT Sessions.SessionKey, group_concat(EvSessions.EventKey) FROM Sessions JOIN "
        "(SELECT * FROM EvSessions ORDER BY EventKey) AS EvSessions ON EvSessions.SessionKey = "
        "Sessions.SessionKey WHERE Sessions.SessionName = 'All' GROUP BY Sessions.SessionKey "
        "ORDER BY Sessions.SessionKey");
    QStringList all;
    while (linked.step())
        all << linked.textValue(1);
    linked.reset();
    EXPECT_EQ(all, (QStringList { "1,3,4,5", "1,3,4,5" }));

    sessions->setCurrentRow(3);
    EXPECT_EQ(control<QListWidget>(*window, "lsEvents")->count(), 4);
}

// What the window keeps across meets takes the meet opened in place of the one before: after
// meet B replaces meet A, a results import writes the meet's address into B's settings, a
// printer choice goes there too, and the Omega capture A started stops, as B is timed without
// it. A's settings file stays byte for byte as it was.
TEST_F(Rivo6Test, AfterAnotherMeetIsOpenedTheCommandsUseItsSettings)
{
    const QDir root(meets.path());
    ASSERT_TRUE(root.mkpath("a") && root.mkpath("b"));
    const QString meetA = root.filePath("a/A.sqlite");
    const QString meetB = root.filePath("b/B.sqlite");
    buildMeet(meetA, "Meet A");
    buildMeet(meetB, "Meet B");
    {
        SetupData settings;
        ASSERT_TRUE(settings.setDataPath(meetA));
        ASSERT_TRUE(settings.setAdd1("A Road"));
        ASSERT_TRUE(settings.setTimingSystem("OMEGA"));
    }
    const QString settingsFileA = root.filePath("a/rivo6.ini");
    const QByteArray settingsA = fileBytes(settingsFileA);
    ASSERT_FALSE(settingsA.isEmpty());

    auto window = startWindow();
    ASSERT_EQ(window->workspace().path(), meetA);
    auto *timer = window->findChild<QTimer *>("Timer1");
    ASSERT_TRUE(timer->isActive());
    window->printer(); // made while meet A is open
    window->openMeetDatabase(meetB);
    ASSERT_EQ(window->workspace().path(), meetB);
    EXPECT_FALSE(timer->isActive());

    const QString results = root.filePath("results.sd3");
    putFile(results,
        line(columns({ { 1, "A0" } }))
            + line(columns({ { 1, "B1" }, { 12, "Summer Open" }, { 42, "1 Pool Road" } }))
            + line(columns({ { 1, "C1" }, { 12, "PCSSC" } })) + line(columns({ { 1, "Z0" } })));
    prompter.fileNames.push_back(results);
    control<QAction>(*window, "mnuImportSDIResults")->trigger();
    EXPECT_TRUE(prompter.messages.empty());
    window->printer().setLeftMargin(0.75f);

    EXPECT_EQ(fileBytes(settingsFileA), settingsA);
    const SetupData settingsB;
    EXPECT_EQ(settingsB.meetFile(), root.filePath("b/rivo6.ini"));
    EXPECT_EQ(settingsB.getAdd1(), "1 Pool Road");
    EXPECT_FLOAT_EQ(settingsB.leftMargin(), 0.75f);
}
