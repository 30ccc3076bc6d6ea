#include "mainwindow/ui/Rivo6.h"

#include "foundation/SetupData.h"
#include "foundation/racetype.h"
#include "mainwindow/RaceResults.h"
#include "mainwindow/WindowTestSupport.h"
#include "mainwindow/ui/ResultsTab.h"
#include "meet/Sessions.h"
#include "platform/db/Database.h"
#include "platform/paths/AppPaths.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "print/clsPrinters.h"
#include "scoring/Scoring.h"
#include "support/MeetFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Closes every modal window that comes up while it runs, as a user pressing Cancel would,
// after noting its caption; or presses a named button of the next one instead. Polls, so it
// also reaches windows shown by a nested event loop.
class ModalCloser
{
public:
    ModalCloser()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start();
    }

    // Starts a new entry: nothing seen, and `press` (an objectName; empty for none) is clicked
    // in the first window that has it.
    void begin(const QString &press)
    {
        seen.clear();
        m_press = press;
        m_current = nullptr;
    }

    QStringList seen; // captions of the modal windows, in the order they came up

private:
    void tick()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            m_current = nullptr;
            return;
        }
        if (modal != m_current) {
            m_current = modal;
            m_attempts = 0;
            seen << modal->windowTitle();
            if (!m_press.isEmpty()) {
                if (auto *button = modal->findChild<QAbstractButton *>(m_press)) {
                    m_press.clear();
                    button->click();
                    return;
                }
            }
        }
        // A window that does not go on a reject or close is hidden, which ends its exec.
        if (++m_attempts > 5) {
            modal->hide();
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
    }

    QTimer m_timer;
    QString m_press;
    QPointer<QWidget> m_current;
    int m_attempts = 0;
};

// What an entry reaches when chosen.
enum class Target {
    Window, // a modal window with this caption (closed again, or a named button pressed)
    Modeless, // a window with this caption stays open beside the main window (closed after)
    Chooser, // a file chooser with this filter, cancelled
    Printout, // a document holding this text reaches the printer
    Clipboard, // the clipboard holds this text
    Form, // the form with this caption is opened through Forms
    Exit, // the exit handler runs
    Url, // the URL opener gets the help page
    Effect, // only what the row's check says
};

// When an entry is shown.
enum class Shown {
    Always,
    ResultsTab, // only while the Results tab is chosen
    WithSwimoff, // on the Results tab while "Swimoff" carries its check mark
    Never,
};

struct Row
{
    const char *name; // objectName of the menu entry or toolbar button
    Target target;
    const char *expected; // the caption, filter or text of the target; unused for Exit, Url, Effect
    Shown shown = Shown::Always;
    // Target::Window: the button pressed in the window instead of closing it.
    const char *press = nullptr;
    // Whether the meet (its tables and the window's lists) may change.
    bool changes = false;
    // Set up before the entry runs, and further effects checked after it.
    std::function<void()> prepare = {};
    std::function<void()> check = {};
};

// A list as gtest prints it readably.
std::vector<std::string> plain(const QStringList &list)
{
    std::vector<std::string> texts;
    for (const QString &text : list)
        texts.push_back(text.toStdString());
    return texts;
}

// The window's lists as shown.
QStringList listTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

// A meet with sessions, seeded events and results, open in the main window: every menu entry
// and toolbar button is chosen in turn, as a user would, and must be usable, reach its window
// or effect, and leave the meet whole.
class WholeProgramWalk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        forgetMeetToReopen();
        const QDir home(AppPaths::programDataDir());
        ASSERT_TRUE(home.mkpath(QStringLiteral("Help")));
        helpPage = home.filePath(QStringLiteral("Help/index.htm"));
        QFile page(helpPage);
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html><body>Help</body></html>");
        page.close();

        auto recorder = std::make_unique<RecordingPrinter>();
        paper = recorder.get();
        std::vector<std::unique_ptr<PrinterSurface>> printers;
        printers.push_back(std::move(recorder));
        Printers::install(std::move(printers), 0);

        path = dir.filePath(QStringLiteral("walk.sqlite"));
        buildMeet();
        window = std::make_unique<Rivo6>(prompter, forms);
        window->openMeetDatabase(path);
        ASSERT_TRUE(window->workspace().isOpen());
        SetupData setup;
        setup.setLanes(8);
        setup.setTotalLanes(8);
        window->setExitHandler([this] { ++exits; });
        forms.onEditRecordNames = [this](Database &db) { formDatabase = &db; };
        forms.onEditRecords = [this](Database &db) { formDatabase = &db; };
        forms.onPrinterFonts = [this](clsPrinters &printer) { fontsOf = &printer; };
        window->setUrlOpener([this](const QUrl &url) {
            urls << url;
            return true;
        });
        window->show();
    }

    void TearDown() override
    {
        window.reset();
        Printers::reset();
        QFile::remove(helpPage);
        AppPaths::setCurrentFolder({});
    }

    // Clubs, swimmers, individual and relay events (some with finals) with entries, seeded and
    // swum, in two sessions; besides: upper-case names, an entry that never swam, a finalist
    // scratched from his prelim swim, and a swim-off in the timed final the Results tab shows.
    void buildMeet()
    {
        auto db = MeetFixture::createMeet(path);
        MeetFixture::Options options;
        options.clubs = 3;
        options.swimmers = 24;
        options.events = 6;
        options.relayEvents = 1;
        options.individualEntries = 50;
        options.relayEntries = 4;
        options.finalsEvery = 2;
        contents = MeetFixture::build(*db, options);
        MeetFixture::swim(*db, contents, 1);
        // Points by place, as a director sets them before the meet: the placings then have
        // nothing to tell of.
        Scoring scoring;
        scoring.setDB(*db);
        scoring.putIndividualScores({ 9, 7, 6, 5, 4, 3, 2, 1 }, 1);
        scoring.putRelayScores({ 18, 14, 12, 10, 8, 6, 4, 2 }, 1);
        for (int key : contents.eventKeys) {
            if (!contents.finalsEventKeys.contains(key) && !contents.relayEventKeys.contains(key)) {
                resultsEvent = key;
                break;
            }
        }
        ASSERT_GT(resultsEvent, 0);

        Sessions sessions;
        sessions.setDB(*db);
        sessions.openTable();
        const int half = int(contents.eventKeys.size() / 2);
        const int morning = sessions.add(QStringLiteral("Morning"), half, QStringLiteral("N"), 1);
        const int evening = sessions.add(
            QStringLiteral("Evening"), int(contents.eventKeys.size()), QStringLiteral("N"), 1);
        for (int i = 0; i < contents.eventKeys.size(); ++i)
            sessions.addEventToSession(contents.eventKeys.at(i), i < half ? morning : evening);

        auto insert = [&](const QString &sql, const QVariantList &values) {
            db->exec(sql, values);
            return int(db->lastInsertRowId());
        };
        const QString swimmer = QStringLiteral("INSERT INTO Swimmer (Frname, Lname, Sex, "
                                               "TeamKey) VALUES (?, ?, 'M', ?)");
        mcdonald = insert(swimmer,
            { QStringLiteral("ANGUS"), QStringLiteral("MCDONALD"), contents.clubKeys.first() });
        oneil = insert(swimmer,
            { QStringLiteral("PAT"), QStringLiteral("O'NEIL"), contents.clubKeys.first() });
        neverSwum = insert(QStringLiteral("INSERT INTO Entry (SwimmerKey, EventKey, SeedTime, "
                                          "SeedCourse) VALUES (?, ?, 100, 1)"),
            { mcdonald, contents.eventKeys.first() });
        scratchedFinalist
            = db->scalar(QStringLiteral("SELECT Entrykey FROM Results WHERE raceType = 3 "
                                        "ORDER BY ResultKey LIMIT 1"))
                  .toInt();
        ASSERT_GT(scratchedFinalist, 0);
        db->exec(QStringLiteral("UPDATE Results SET Scratch = -1 WHERE Entrykey = ? AND "
                                "raceType <> 3"),
            { scratchedFinalist });
        const int swimoffEntry
            = db->scalar(QStringLiteral("SELECT Entrykey FROM Entry WHERE EventKey = ? "
                                        "ORDER BY Entrykey LIMIT 1"),
                    { resultsEvent })
                  .toInt();
        const int swimoff = insert(QStringLiteral("INSERT INTO Results (Entrykey, Result, Backup, "
                                                  "Scratch, DQ, CourseKey, raceType) VALUES (?, "
                                                  "10000, 0, 0, 0, 1, ?)"),
            { swimoffEntry, racetype::SwimOff });
        insert(QStringLiteral("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, 1, 1)"),
            { swimoff });
    }

    Database &db() { return *window->workspace().database(); }
    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        return db().scalar(sql, values);
    }

    template<typename T>
    T *control(const QString &name)
    {
        T *widget = window->findChild<T *>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }

    // A session and a club written behind the window's back: a command that refills the
    // lists shows them. No session when `session` is empty.
    void addBehindTheLists(const QString &session, const QString &club)
    {
        if (!session.isEmpty())
            db().exec(
                QStringLiteral("INSERT INTO Sessions (SessionName, RaceTypeKey) VALUES (?, 1)"),
                { session });
        db().exec(
            QStringLiteral("INSERT INTO Teams (TeamCode, TeamName) VALUES (?, ?)"), { club, club });
    }
    bool listed(const char *session, const char *club)
    {
        const QStringList clubs = listTexts(control<QListWidget>(QStringLiteral("lsTeams")));
        if (!session)
            return clubs.contains(QLatin1String(club));
        return clubs.contains(QLatin1String(club))
            && listTexts(control<QListWidget>(QStringLiteral("lsSessions")))
                   .contains(QLatin1String(session))
            && listTexts(control<QListWidget>(QStringLiteral("rsSessions")))
                   .contains(QLatin1String(session));
    }

    // Chooses an event on the Results tab as a user does: its session, then the event.
    void chooseResultEvent(int eventKey)
    {
        auto *sessions = control<QListWidget>(QStringLiteral("rsSessions"));
        auto *events = control<QListWidget>(QStringLiteral("lsResEvents"));
        for (int s = 0; s < sessions->count(); ++s) {
            sessions->setCurrentRow(s);
            for (int e = 0; e < events->count(); ++e) {
                if (events->item(e)->data(Qt::UserRole).toInt() == eventKey) {
                    events->setCurrentRow(e);
                    window->resultsTab().loadEvent();
                    return;
                }
            }
        }
        FAIL() << "event " << eventKey << " is not listed on the Results tab";
    }

    // Everything a command that should change nothing might change: the open meet, its
    // lists, and the rows of its tables.
    QStringList meetState()
    {
        QStringList state { window->workspace().path(),
            control<QWidget>(QStringLiteral("Meet Name"))->property("text").toString() };
        for (const char *list :
            { "lsSessions", "lsEvents", "lsTeams", "rsSessions", "lsResEvents" })
            state << listTexts(control<QListWidget>(QLatin1String(list)));
        for (const char *table : { "Sessions", "EvSessions", "Events", "Swimmer", "Teams", "Entry",
                 "Results", "Seeding", "Splits", "RelayNames", "Scoring", "Records" }) {
            if (db().tableExists(QLatin1String(table)))
                state << QStringLiteral("%1 %2").arg(QLatin1String(table),
                    scalar(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table))
                        .toString());
        }
        // The rows a cancelled command might still write: names, points and seeds, results,
        // heats and lanes.
        for (const char *rows :
            { "SELECT SwimmerKey || ' ' || Frname || ' ' || Lname AS r FROM Swimmer "
              "ORDER BY SwimmerKey",
                "SELECT Entrykey || ' ' || Points || ' ' || SeedTime AS r FROM Entry "
                "ORDER BY Entrykey",
                "SELECT ResultKey || ' ' || Result || ' ' || Scratch || ' ' || DQ || ' ' || "
                "raceType AS r FROM Results ORDER BY ResultKey",
                "SELECT ResultKey || ' ' || Heat || ' ' || Lane AS r FROM Seeding "
                "ORDER BY SeedKey" })
            state << scalar(QStringLiteral("SELECT group_concat(r, ',') FROM (")
                + QLatin1String(rows) + QLatin1Char(')'))
                         .toString();
        return state;
    }

    // Whether the entry and every menu holding it are visible.
    bool shown(const CommandRegistry::Command &command)
    {
        if (command.kind == CommandRegistry::Kind::ToolButton)
            return control<QToolButton>(command.name)->isVisible();
        if (!control<QAction>(command.name)->isVisible())
            return false;
        for (QString menu = command.menu; !menu.isEmpty();) {
            if (!control<QMenu>(menu)->menuAction()->isVisible())
                return false;
            menu = window->commands().find(menu)->menu;
        }
        return true;
    }

    // The text of every page of the documents printed since the first `from`.
    QStringList printedSince(size_t from)
    {
        QStringList texts;
        for (size_t d = from; d < paper->documents().size(); ++d) {
            for (const RecordingPrinter::Page &page : paper->documents()[d].pages)
                texts << page.strings();
        }
        return texts;
    }

    std::vector<Row> rows();
    void walk(const Row &row, ModalCloser &closer);

    QTemporaryDir dir;
    QString path;
    QString helpPage;
    MeetFixture::Contents contents;
    // A timed final with results: the event the Results menu's entries work on.
    int resultsEvent = 0;
    int mcdonald = 0;
    int oneil = 0;
    int neverSwum = 0;
    int scratchedFinalist = 0;
    RecordingPrinter *paper = nullptr;
    ScriptedPrompter prompter;
    ScriptedForms forms;
    std::unique_ptr<Rivo6> window;
    int exits = 0;
    // What the forms were handed.
    Database *formDatabase = nullptr;
    clsPrinters *fontsOf = nullptr;
    QList<QUrl> urls;
    // The heats the Results tab held before the entry, for the rows that change them.
    int heatsBefore = 0;
    size_t documentsBefore = 0;
    // The captions of the default buttons of the modeless windows the entry opened.
    QStringList defaultButtons;
};

std::vector<Row> WholeProgramWalk::rows()
{
    const auto heatsNow = [this] { return window->GetRace()->maxHeats(); };
    const auto sessionsAll = [this] {
        // Every event of the meet, by its own key, in a new session "All", listed on both tabs.
        const int all = scalar(QStringLiteral("SELECT max(SessionKey) FROM Sessions")).toInt();
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT SessionName FROM Sessions WHERE SessionKey = ?"), { all })
                .toString(),
            "All");
        EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(EventKey, ',') FROM (SELECT "
                                        "EventKey FROM EvSessions WHERE SessionKey = ? ORDER BY "
                                        "EventKey)"),
                      { all })
                      .toString(),
            scalar(QStringLiteral("SELECT group_concat(EventKey, ',') FROM (SELECT EventKey "
                                  "FROM Events ORDER BY EventKey)"))
                .toString());
        for (const char *list : { "lsSessions", "rsSessions" })
            EXPECT_EQ(plain(listTexts(control<QListWidget>(QLatin1String(list)))),
                plain({ "Morning", "Evening", "Late", "All" }))
                << list;
    };
    const auto setPoints = [this] { db().exec(QStringLiteral("UPDATE Entry SET Points = 9")); };
    const auto points = [this](int entryKey) {
        return scalar(QStringLiteral("SELECT Points FROM Entry WHERE Entrykey = ?"), { entryKey })
            .toDouble();
    };
    const auto entryWith = [this](const char *condition) {
        return scalar(QStringLiteral("SELECT Entrykey FROM Entry WHERE ") + QLatin1String(condition)
            + QStringLiteral(" ORDER BY Entrykey LIMIT 1"))
            .toInt();
    };

    return {
        // File
        { "mnuCreate", Target::Chooser, "Rivo5 files (*.rv6 *.hyx *.hyv)" },
        { "mnuDefSession", Target::Window, "Set meet sessions", Shown::Always, nullptr, true,
            [this] { addBehindTheLists(QStringLiteral("Late"), QStringLiteral("LT1")); },
            [this] { EXPECT_TRUE(listed("Late", "LT1")); } },
        { "mnuopen", Target::Chooser, "Meet database (*.sqlite)" },
        { "mnuImport", Target::Chooser, "Rivo 5 files (*.rv6)" },
        // A cancelled results import still adds its session of every event.
        { "mnuImportSDIResults", Target::Chooser, "SDI files (*.sd3 *.cl2)", Shown::Always, nullptr,
            true, {}, sessionsAll },
        { "mnuImportSDIResultAsEntry", Target::Chooser, "SDI files (*.sd3 *.cl2)", Shown::Always,
            nullptr, true,
            [this] { addBehindTheLists(QStringLiteral("Later"), QStringLiteral("LT2")); },
            [this] { EXPECT_TRUE(listed("Later", "LT2")); } },
        { "mnuRecDat", Target::Chooser, "Records (*.dat)" },
        { "mnuUssver", Target::Window, "Export USS verification file" },
        { "mnuExpresults", Target::Window, "Export Results SD3 File" },
        { "mnuCreateData", Target::Window, "Create new meet database" },
        { "mnuAddEvents", Target::Window, "Add and Edit Meet events" },
        { "mnuChgevents", Target::Window, "Change Events Prelims vs Timed Finals" },
        { "mnuMakZip", Target::Chooser, "Zip files (*.zip)" },
        { "mnuMixed", Target::Effect, nullptr, Shown::Always, nullptr, true, {},
            [this] {
                EXPECT_EQ(scalar(QStringLiteral("SELECT Frname || ' ' || Lname FROM Swimmer "
                                                "WHERE SwimmerKey = ?"),
                              { mcdonald })
                              .toString(),
                    "Angus McDonald");
                EXPECT_EQ(scalar(QStringLiteral("SELECT Frname || ' ' || Lname FROM Swimmer "
                                                "WHERE SwimmerKey = ?"),
                              { oneil })
                              .toString(),
                    "Pat O'Neil");
                EXPECT_TRUE(prompter.statusTexts.contains("Converting names"));
                EXPECT_EQ(prompter.status2, "Done converting");
            } },
        // Every entry that swam loses its points; one that never swam keeps them.
        { "mnuZP", Target::Effect, nullptr, Shown::Always, nullptr, true, setPoints,
            [this, points] {
                EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Entry WHERE Points <> 0 "
                                                "AND Entrykey IN (SELECT Entrykey FROM "
                                                "Results)"))
                              .toInt(),
                    0);
                EXPECT_EQ(points(neverSwum), 9.0);
            } },
        // Only entries with a scratched swim lose their points, also when a later round of
        // theirs was not scratched.
        { "mnuZSCP", Target::Effect, nullptr, Shown::Always, nullptr, true, setPoints,
            [this, points, entryWith] {
                EXPECT_EQ(points(scratchedFinalist), 0.0);
                const int swum = entryWith("Entrykey IN (SELECT Entrykey FROM Results) AND "
                                           "Entrykey NOT IN (SELECT Entrykey FROM Results WHERE "
                                           "Scratch <> 0)");
                ASSERT_GT(swum, 0);
                EXPECT_EQ(points(swum), 9.0);
                EXPECT_EQ(points(neverSwum), 9.0);
            } },
        { "mnuExit", Target::Exit, nullptr },
        // Entries
        { "mnuEnterKids", Target::Window, "Enter kids in meet", Shown::Always, nullptr, true,
            [this] { addBehindTheLists({}, QStringLiteral("LT3")); },
            [this] { EXPECT_TRUE(listed(nullptr, "LT3")); } },
        { "mnuEventPrice", Target::Window, "Set event prices" },
        { "mnuImportSDI", Target::Chooser, "Entry files (*.sd3 *.cl2);;All files (*)" },
        { "mnuImportAll", Target::Chooser, "Entry files (*.sd3 *.cl2);;All files (*)" },
        // Seed
        { "mnuByevent", Target::Window, "Scratch by event" },
        { "mnuscratch", Target::Window, "Scratch swimmers by team" },
        { "mnuSeedPrelims", Target::Window, "Seed prelims and timed finals" },
        { "mnuSeedCombined", Target::Window, "Combine heats" },
        { "mnuSeedDual", Target::Window, "Dual meet seeding" },
        { "mnuSeedFinals", Target::Window, "Seed Finals" },
        { "mnuSdSemis", Target::Window, "Seed Semifinals" },
        { "mnuFinalFromSemi", Target::Window, "Seed finals from semifinals" },
        // Print
        // The printed results place and score the event again (its entries' points).
        { "mnuPrResults", Target::Window, "Number of copies to print", Shown::ResultsTab, "Pritit",
            true, {}, [this] { EXPECT_FALSE(printedSince(documentsBefore).isEmpty()); } },
        { "mnuPrintheat", Target::Window, "Print Heat Sheets and Finals" },
        { "mnuScratchSheets", Target::Window, "Print scratch sheets" },
        { "mnuTimelint", Target::Window, "Compute time line" },
        // Enter prints the labels.
        { "mnuAwardlabels", Target::Modeless, "Place and Score Event", Shown::Always, nullptr,
            false, {}, [this] { EXPECT_EQ(plain(defaultButtons), plain({ "Print labels" })); } },
        { "mnuLblTeams", Target::Printout, "Club 1 Aquatics" },
        { "mnuAddress", Target::Printout, "Town 1, NY 10000" },
        { "mnuSeedCards", Target::Window, "Print seed card labels" },
        { "mnuReminderlabels", Target::Window, "Print reminders" },
        { "mnupaper", Target::Printout, "Fixture Championship" },
        { "mnuclip", Target::Clipboard, " 50 Y\tFree" },
        { "mnuprintClubs", Target::Printout, "Participating Clubs" },
        { "mnuclubClip", Target::Clipboard, "C001\tClub 1 Aquatics\tTown 1, NY" },
        { "mnuPhoneList", Target::Printout, "Club 1 Aquatics" },
        { "mnuOveretd", Target::Window, "Check for overentered swimmers" },
        { "mnuJobs", Target::Window, "Print swimmers and event counts per session" },
        { "mnuMeetMgr", Target::Printout, "Meet Managers Report" },
        { "mnuSurcharge", Target::Window, "Surcharge report" },
        { "mnuresbyteam", Target::Window, "Print results by team" },
        { "mnuReminders", Target::Window, "Print reminders" },
        { "mnuSwmrRelays", Target::Printout, "Swimmers Entered in Relays" },
        // Results, on a timed final
        // The printed results place and score the event again (its entries' points).
        { "mnuPrEvent", Target::Window, "Number of copies to print", Shown::ResultsTab, "Pritit",
            true, {}, [this] { EXPECT_FALSE(printedSince(documentsBefore).isEmpty()); } },
        { "mnuLblHeat", Target::Printout, "C001 -- Heat 1", Shown::ResultsTab },
        { "mnuMoveSwimmers", Target::Window, "Move Swimmers in Heat", Shown::Never },
        { "mnuAddSwimmer", Target::Window, "Add swimmer to event", Shown::ResultsTab },
        { "mnuAddNewSwim", Target::Modeless, "Add new swimmer", Shown::ResultsTab },
        { "mnuInserHeat", Target::Effect, nullptr, Shown::ResultsTab, nullptr, true, {},
            [this, heatsNow] { EXPECT_EQ(heatsNow(), heatsBefore + 1); } },
        { "mnuDeleteheat", Target::Effect, nullptr, Shown::ResultsTab, nullptr, true, {},
            [this, heatsNow] { EXPECT_EQ(heatsNow(), heatsBefore - 1); } },
        // Saves the heats at once.
        { "mnuSplitUp", Target::Effect, nullptr, Shown::ResultsTab, nullptr, true, {},
            [this, heatsNow] { EXPECT_EQ(heatsNow(), heatsBefore + 1); } },
        { "mnuEditSplits", Target::Window, "Edit splits", Shown::ResultsTab },
        { "mnuSwimoff", Target::Effect, nullptr, Shown::ResultsTab, nullptr, false,
            [this] {
                EXPECT_FALSE(control<QAction>(QStringLiteral("mnuAddSwimoff"))->isVisible());
            },
            [this] {
                EXPECT_TRUE(control<QAction>(QStringLiteral("mnuSwimoff"))->isChecked());
                EXPECT_TRUE(control<QAction>(QStringLiteral("mnuAddSwimoff"))->isVisible());
            } },
        { "mnuAddSwimoff", Target::Window, "Add swimoff swimmer", Shown::WithSwimoff },
        { "mnuClearSwimoff", Target::Effect, nullptr, Shown::ResultsTab, nullptr, true, {},
            [this] {
                EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Results INNER JOIN Entry "
                                                "ON Results.Entrykey = Entry.Entrykey WHERE "
                                                "Entry.EventKey = ? AND Results.raceType = ?"),
                              { resultsEvent, racetype::SwimOff })
                              .toInt(),
                    0);
            } },
        // Score, Web
        { "mnuScoreit", Target::Window, "Place and Score Event" },
        { "mnuScoreMeet", Target::Modeless, "Score Meet" },
        { "mnuScoreClass", Target::Window, "Enter Final Heats and Score types" },
        { "mnuWebpages", Target::Window, "Export to Webpage" },
        // Setup, Help
        { "mnuSetMeet", Target::Window, "Set up meet data" },
        { "mnuRecordNames", Target::Form, "Edit record names", Shown::Always, nullptr, false, {},
            [this] { EXPECT_EQ(formDatabase, &db()); } },
        { "mnuMeetRecords", Target::Form, "Edit meet records", Shown::Always, nullptr, false, {},
            [this] { EXPECT_EQ(formDatabase, &db()); } },
        { "mnuComments", Target::Form, "Edit comments" },
        // The window's one printer wrapper, the one every printout uses.
        { "mnuSetPrinter", Target::Form, "Set Fonts for Printers", Shown::Always, nullptr, false,
            {}, [this] { EXPECT_EQ(fontsOf, &window->printer()); } },
        { "mnuBrowseHelp", Target::Url, nullptr },
        { "mnuAbout", Target::Window, "About QVR Poolwick 6.6" },
        // Toolbar
        { "tbOpen", Target::Chooser, "Meet database (*.sqlite)" },
        { "btEntries", Target::Window, "Enter kids in meet", Shown::Always, nullptr, true,
            [this] { addBehindTheLists({}, QStringLiteral("LT4")); },
            [this] { EXPECT_TRUE(listed(nullptr, "LT4")); } },
        { "btSeed", Target::Window, "Seed prelims and timed finals" },
        { "Webpages", Target::Window, "Export to Webpage" },
    };
}

void WholeProgramWalk::walk(const Row &row, ModalCloser &closer)
{
    const CommandRegistry::Command *command = window->commands().find(row.name);
    ASSERT_NE(command, nullptr);
    const bool button = command->kind == CommandRegistry::Kind::ToolButton;

    // The tab the entry belongs to.
    auto *tabs = control<QTabWidget>(QStringLiteral("SSTab1"));
    const bool resultsTab = row.shown != Shown::Always;
    if (resultsTab) {
        tabs->setCurrentIndex(0);
        if (row.shown == Shown::ResultsTab) {
            EXPECT_FALSE(shown(*command)) << "shown off the Results tab";
        }
        tabs->setCurrentIndex(2);
        // Commands that refill the lists leave no event chosen; a user chooses it again.
        QListWidgetItem *event = control<QListWidget>(QStringLiteral("lsResEvents"))->currentItem();
        if (!event || event->data(Qt::UserRole).toInt() != resultsEvent)
            chooseResultEvent(resultsEvent);
    } else {
        tabs->setCurrentIndex(0);
    }

    EXPECT_TRUE(window->commands().isEnabled(*command));
    EXPECT_EQ(shown(*command), row.shown != Shown::Never);
    if (button) {
        EXPECT_TRUE(control<QToolButton>(row.name)->isEnabled());
    } else if (row.shown != Shown::Never) {
        EXPECT_TRUE(control<QAction>(row.name)->isEnabled());
    }

    if (row.prepare)
        row.prepare();
    const QStringList stateBefore = meetState();
    const size_t messages = prompter.messages.size();
    const qsizetype filters = prompter.filters.size();
    const qsizetype formsShown = forms.shown.size();
    const int exitsBefore = exits;
    formDatabase = nullptr;
    fontsOf = nullptr;
    const qsizetype urlsBefore = urls.size();
    documentsBefore = paper->documents().size();
    heatsBefore = window->GetRace()->maxHeats();
    QGuiApplication::clipboard()->clear();
    QSet<QWidget *> windowsBefore;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            windowsBefore.insert(w);
    }

    closer.begin(QLatin1String(row.press));
    if (button)
        control<QToolButton>(row.name)->click();
    else
        control<QAction>(row.name)->trigger();
    QApplication::processEvents();

    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a modal window stayed open";
    QStringList modeless;
    defaultButtons.clear();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !windowsBefore.contains(w)) {
            modeless << w->windowTitle();
            // It leaves the main window usable.
            EXPECT_EQ(w->windowModality(), Qt::NonModal) << w->windowTitle().toStdString();
            for (QPushButton *b : w->findChildren<QPushButton *>()) {
                if (b->isDefault())
                    defaultButtons << b->text();
            }
            w->close();
        }
    }
    QApplication::processEvents();

    const QStringList expected
        = row.expected ? QStringList { QString::fromUtf8(row.expected) } : QStringList();
    const auto expect
        = [&](Target target) { return plain(row.target == target ? expected : QStringList()); };
    EXPECT_EQ(plain(closer.seen), expect(Target::Window));
    EXPECT_EQ(plain(modeless), expect(Target::Modeless));
    EXPECT_EQ(plain(prompter.filters.mid(filters)), expect(Target::Chooser));
    EXPECT_EQ(plain(forms.shown.mid(formsShown)), expect(Target::Form));
    EXPECT_EQ(exits - exitsBefore, row.target == Target::Exit ? 1 : 0);
    if (row.target == Target::Url) {
        ASSERT_EQ(urls.size(), urlsBefore + 1);
        EXPECT_EQ(urls.last().toString().toStdString(),
            QUrl::fromLocalFile(helpPage).toString().toStdString());
    } else {
        EXPECT_EQ(urls.size(), urlsBefore);
    }
    const QStringList printed = printedSince(documentsBefore);
    if (row.target == Target::Printout) {
        EXPECT_TRUE(printed.contains(QString::fromUtf8(row.expected)))
            << printed.join('|').toStdString();
    } else if (!row.press) {
        EXPECT_TRUE(printed.isEmpty()) << printed.join('|').toStdString();
    }
    if (row.target == Target::Clipboard) {
        const QString text = QGuiApplication::clipboard()->text();
        EXPECT_TRUE(text.contains(QString::fromUtf8(row.expected))) << text.toStdString();
    }

    // No error, nothing left busy, the meet still open and, unless the entry changes it, as it
    // was.
    for (size_t i = messages; i < prompter.messages.size(); ++i)
        ADD_FAILURE() << "message: " << prompter.messages[i].text.toStdString();
    EXPECT_EQ(prompter.busyDepth, 0);
    EXPECT_EQ(window->workspace().path(), path);
    if (!row.changes) {
        const QStringList stateAfter = meetState();
        for (qsizetype i = 0; i < std::max(stateAfter.size(), stateBefore.size()); ++i) {
            if (stateAfter.value(i) != stateBefore.value(i))
                ADD_FAILURE() << "changed:\n"
                              << stateBefore.value(i).toStdString() << "\n"
                              << stateAfter.value(i).toStdString();
        }
    }
    if (row.check)
        row.check();
}

TEST_F(WholeProgramWalk, EveryMenuEntryAndButtonReachesItsTarget)
{
    const std::vector<Row> table = rows();

    // The table holds every entry and button of the window once, and nothing else.
    std::map<QString, int> inTable;
    for (const Row &row : table)
        ++inTable[QLatin1String(row.name)];
    std::set<QString> inWindow;
    for (const CommandRegistry::Command &command : window->commands().commands()) {
        if (command.kind == CommandRegistry::Kind::Entry
            || command.kind == CommandRegistry::Kind::ToolButton) {
            inWindow.insert(command.name);
            EXPECT_EQ(inTable[command.name], 1) << command.name.toStdString();
        }
    }
    for (const auto &[name, count] : inTable)
        EXPECT_TRUE(inWindow.count(name)) << name.toStdString() << " is no entry of the window";

    control<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(2);
    chooseResultEvent(resultsEvent);
    ASSERT_EQ(window->currentEventKey(), resultsEvent);
    ASSERT_GT(window->GetRace()->maxHeats(), 0);

    ModalCloser closer;
    for (const Row &row : table) {
        SCOPED_TRACE(row.name);
        walk(row, closer);
    }

    EXPECT_EQ(scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
}

// Before any meet is opened every entry and button either does its work (the choosers, the
// new-meet window, exit, about, help) or says that a meet is needed; none fails or leaves a
// meet open.
TEST_F(WholeProgramWalk, WithoutAMeetEveryEntryRunsOrAsksForOne)
{
    window.reset();
    QFile::remove(QDir(AppPaths::programDataDir()).filePath(SetupData::ProgramFileName));
    AppPaths::setCurrentFolder({});
    window = std::make_unique<Rivo6>(prompter, forms);
    ASSERT_FALSE(window->workspace().isOpen());
    window->setExitHandler([this] { ++exits; });
    window->setUrlOpener([this](const QUrl &url) {
        urls << url;
        return true;
    });
    window->show();

    const QString needsMeet
        = QStringLiteral("No meet is open. Open a meet database or create a new one first.");
    auto *tabs = control<QTabWidget>(QStringLiteral("SSTab1"));
    ModalCloser closer;
    for (const Row &row : rows()) {
        SCOPED_TRACE(row.name);
        const CommandRegistry::Command *command = window->commands().find(row.name);
        ASSERT_NE(command, nullptr);
        tabs->setCurrentIndex(row.shown == Shown::Always ? 0 : 2);
        const size_t messages = prompter.messages.size();
        const size_t documents = paper->documents().size();
        closer.begin({});
        if (command->kind == CommandRegistry::Kind::ToolButton)
            control<QToolButton>(row.name)->click();
        else
            control<QAction>(row.name)->trigger();
        QApplication::processEvents();
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w != window.get() && w->isVisible()) {
                ADD_FAILURE() << "window left open: " << w->windowTitle().toStdString();
                w->close();
            }
        }
        for (size_t i = messages; i < prompter.messages.size(); ++i)
            EXPECT_EQ(prompter.messages[i].text.toStdString(), needsMeet.toStdString());
        EXPECT_EQ(paper->documents().size(), documents);
        EXPECT_EQ(prompter.busyDepth, 0);
        EXPECT_FALSE(window->workspace().isOpen());
    }
}
