/*
 * Drives the meet-entry desk (`EnterKids`) through its widgets and checks what lands in the meet
 * database, the prompter and the output sink. Each test builds a fresh meet file in a temporary
 * folder and seeds clubs, events, swimmers and entries through the program's own table classes. It
 * then opens the desk with a scripted prompter and a fake output, and finds controls by object
 * name to type, click, trigger or pick. The desk must be opened after the seeding it should see,
 * and `open()` may be called again to rebuild it. Prompter answers are queued before the click
 * that asks for them.
 */
#include "entries/dialogs/EnterKids.h"

#include "entries/Entry.h"
#include "entries/EntryDeskOutput.h"
#include "entries/EntryGridModel.h"
#include "entries/Swimmers.h"
#include "entries/dialogs/AddTeam.h"
#include "entries/dialogs/ChangeTeam.h"
#include "entries/team.h"
#include "foundation/SetupData.h"
#include "foundation/VbText.h"
#include "meet/Events.h"
#include "platform/db/Database.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "print/clsPrinters.h"
#include "support/DivingScores.h"
#include "support/FullDisk.h"
#include "support/MeetFixture.h"
#include "support/UnreadableTimes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Records what the File menu hands to the report and the writer.
class FakeOutput : public EntryDeskOutput
{
public:
    // Only the club key is recorded, in call order, so "Print all" can be checked against the
    // listed club order.
    void printTeamEntry(Database &, clsPrinters &, int clubKey) override { printed << clubKey; }
    // The file is recorded before the outcome is decided, so a failed write still shows up in
    // `files`.
    bool writeTeamFile(Database &, clsPrinters &, const TeamFile &file, QString *error) override
    {
        files.push_back(file);
        // An empty `failWith` means the write succeeds. Any other text is handed back through
        // `error` as the failure reason.
        if (failWith.isEmpty())
            return true;
        *error = failWith;
        return false;
    }
    QList<int> printed;
    std::vector<TeamFile> files;
    QString failWith;
};

// The save dialog's proposed path is part of what the desk shows.
class DeskPrompter : public ScriptedPrompter
{
public:
    // Records the path the desk proposes, then defers to the scripted prompter. Whatever file name
    // the test queued (or none, which acts as a cancel) decides the answer.
    QString saveFileName(
        const QString &title, const QString &filter, const QString &initialPath) override
    {
        proposed << initialPath;
        return ScriptedPrompter::saveFileName(title, filter, initialPath);
    }
    QStringList proposed;
};

// The defaults describe a girls' 9-10 event of 50 with stroke key 1, without cuts. Tests override
// only the fields they vary, using designated initialisers.
struct EventSpec
{
    QString sex = QStringLiteral("F");
    int minage = 9;
    int maxage = 10;
    int stroke = 1;
    int distance = 50;
    // A zero cut sets no limit on the time. The number-entry test gives one event a slow cut of 40
    // and another a fast cut of 30.
    float slowcut = 0;
    float fastcut = 0;
    const char *number = nullptr; // the number shown; none: the key, as a meet built by hand
};

// A meet in long-course metres on 14 June 2010 in a folder of its own, recorded as the
// current meet so its settings file lives beside it; club ABC (LSC NY).
class EnterKidsTest : public ::testing::Test
{
protected:
    // `setDataPath` must follow `createMeet`, because the settings are tied to the meet file's
    // path. The fixture club is added last, so it is the club every desk sees first.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The meet file lives inside `m_dir`, so it is deleted together with the folder when the
        // fixture ends.
        path = m_dir.filePath(QStringLiteral("meet.sqlite"));
        m_db = MeetFixture::createMeet(path, 2, QDate(2010, 6, 14));
        ASSERT_TRUE(settings.setDataPath(path));
        club = addClub(QStringLiteral("ABC"), QStringLiteral("NY"));
    }

    Database &db() { return *m_db; }
    // Returns the first column of the first row as an int. It serves for `COUNT(*)` queries and
    // for any single-value lookup.
    int count(const QString &sql, const QVariantList &values = {})
    {
        return m_db->scalar(sql, values).toInt();
    }
    // `setContact` is called on the same `team` object right after `AddTeam`, and the file-export
    // test reads that contact and phone back from the `TeamFile` the desk builds.
    int addClub(const QString &code, const QString &lsc)
    {
        team clubs;
        clubs.setDB(db());
        const int key = clubs.AddTeam(code, code + QStringLiteral(" Swim Club"), {}, lsc);
        clubs.setContact(QStringLiteral("Jane Roe"), {}, QStringLiteral("555-0100"), {}, {});
        return key;
    }
    // Creates the event through `Events`, then writes its shown number directly with SQL. With no
    // `number` given, the event shows its own key as its number, so typing the key enters it.
    int addEvent(const EventSpec &spec)
    {
        Events events;
        events.setDB(db());
        events.openTable();
        // The setters only fill the new row. `update()` stores it, and only after that does
        // `eventkey()` return the new key.
        events.AddNew();
        events.setStrokeKey(spec.stroke);
        events.setDistance(spec.distance);
        events.setMinage(spec.minage);
        events.setMaxage(spec.maxage);
        events.setSex(spec.sex);
        events.setSeedCourseKey(1);
        events.setSlowcut(spec.slowcut);
        events.setFastcut(spec.fastcut);
        events.update();
        const int key = events.eventkey();
        // `Str(key)` may carry padding, which is why callers trim it before comparing it with the
        // status text.
        db().exec(QStringLiteral("UPDATE Events SET EventNumber = ? WHERE EventKey = ?"),
            { spec.number ? QString::fromLatin1(spec.number) : Str(key), key });
        return key;
    }
    // A zero `clubKey` falls back to the fixture club. The age is stored as given, and a zero
    // stands for a swimmer without an age.
    int addSwimmer(const QString &first, const QString &sex = QStringLiteral("F"), int age = 10,
        int clubKey = 0)
    {
        Swimmers swimmers;
        swimmers.setDB(db());
        QString s = sex;
        return swimmers.AddSwimmer(first, {}, QStringLiteral("Smith"), first, age, QDate(), s, {},
            clubKey ? clubKey : club, { true, false });
    }

    // Replaces any desk already open, destroying the old one. Tests that change the meet after
    // opening call this again, so the new form reads the current data.
    void open() { desk = std::make_unique<EnterKids>(db(), printer, prompter, output); }
    // Looks a widget up by object name and type. A miss records a non-fatal failure naming the
    // widget, and the null pointer is still returned.
    template<typename T = QLineEdit>
    T *control(const char *name)
    {
        T *widget = desk->findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void type(const char *name, const QString &text) { control(name)->setText(text); }
    QString text(const char *name) { return control(name)->text(); }
    void click(const char *name) { control<QPushButton>(name)->click(); }
    void trigger(const char *name) { control<QAction>(name)->trigger(); }
    QString status() { return control<QStatusBar>("status")->currentMessage(); }
    // Collects the display text of every row of the named list, top to bottom.
    QStringList listed(const char *name)
    {
        QStringList texts;
        auto *list = control<QListWidget>(name);
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    // Reads the event keys stored under `Qt::UserRole` in the eligible-events list, which is how
    // tests compare that list without parsing its text.
    QList<int> listedKeys()
    {
        QList<int> keys;
        auto *list = control<QListWidget>("lsEvents");
        for (int i = 0; i < list->count(); ++i)
            keys << list->item(i)->data(Qt::UserRole).toInt();
        return keys;
    }
    // Selects the row whose `UserRole` data equals `key`, which fires the list's current-row
    // handling just as a user click would. If no row matches, the test fails and the selection
    // stays as it was.
    void pick(const char *list, int key)
    {
        auto *widget = control<QListWidget>(list);
        for (int i = 0; i < widget->count(); ++i) {
            if (widget->item(i)->data(Qt::UserRole).toInt() == key) {
                widget->setCurrentRow(i);
                return;
            }
        }
        ADD_FAILURE() << "no entry with key " << key << " in " << list;
    }
    void pickClub(int key = 0) { pick("lsTeams", key ? key : club); }
    // The field name is pasted into the SQL text, so only column names written in the tests are
    // passed here.
    QVariant swimmerField(int key, const char *field)
    {
        return db().scalar(
            QStringLiteral("SELECT %1 FROM Swimmer WHERE SwimmerKey = ?").arg(field), { key });
    }

    // `m_dir` is declared first and so is destroyed last, after the database and the desk that use
    // files inside it.
    QTemporaryDir m_dir;
    QString path;
    std::unique_ptr<Database> m_db;
    SetupData settings;
    DeskPrompter prompter;
    FakeOutput output;
    clsPrinters printer;
    int club = 0;
    std::unique_ptr<EnterKids> desk;
};

} // namespace

// The form as it opens: its captions and tips, and what is enabled before a club is picked.
TEST_F(EnterKidsTest, OpensWithItsControlsInTheStartState)
{
    // A stored SwimOrg profile value must select "NCAA" among the nine organisations in the combo
    // box, as checked further down.
    settings.putProfile("Meet", "SwimOrg", " 3");
    open();
    EXPECT_EQ(desk->windowTitle(), "Enter kids in meet");
    // Each row gives a button's object name, caption, tooltip and whether it starts enabled.
    // Before a club is picked, the buttons that need a swimmer or a club (add, save, delete,
    // change team, show events) are disabled.
    const struct
    {
        const char *name, *caption, *tip;
        bool enabled;
    } buttons[] = {
        { "NewTeam", "New/Edit team info", "Click to enter new team initials and info", true },
        { "AddNew", "Add this swmr", "Add new kid to this team", false },
        { "saveChanges", "Save swimmer changes", "Saves any swimmer name,age, sex, etc. changes",
            false },
        { "btNewKid", "New kid", "Click to clear fields and add new swimmer", true },
        { "DeleteSwimmer", "Delete", "Delete swimmer and all events", false },
        { "btChgTeam", "Change team", "Click t change a swimmer's team", false },
        { "CalcUSS", "Calc USS ID", "Calc ID from legal name and birthday", true },
        { "Closit", "Close", "Close this entry panel", true },
        { "EnterTime", "Enter", "Enter event number and time and click here", true },
        { "Deletevent", "Delete event", "Delete selected entry", true },
        { "showEvents", "Show events",
            "Fill list box with legal events for already entered swimmer", false },
    };
    // `SCOPED_TRACE` tags every failure in the loop with the button name, and `ASSERT_NE` stops
    // before a missing button is dereferenced.
    for (const auto &b : buttons) {
        SCOPED_TRACE(b.name);
        auto *button = control<QPushButton>(b.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), b.caption);
        EXPECT_EQ(button->toolTip(), b.tip);
        EXPECT_EQ(button->isEnabled(), b.enabled);
    }
    const struct
    {
        const char *name, *caption;
    } menus[] = { { "mnuEntry", "Print team entry" }, { "mnuPrintall", "Print all team entries" },
        { "mnuSaveSDI", "Save team as SDI file" }, { "mnuClose", "Close" }, { "mnuPrint", "File" },
        { "mnuOptions", "Options" }, { "mnuAllowUSS", "Allow swim up choices (non-USS)" } };
    for (const auto &m : menus)
        EXPECT_EQ(control<QAction>(m.name)->text(), m.caption) << m.name;

    // Each help line sends the user to a button by its caption: that button must be there.
    auto *tabs = control<QTabWidget>("SSTab1");
    // There are three help tabs, and `named[tab]` lists, in order, the quoted button captions each
    // tab's text must contain.
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(2), "Entering events");
    QStringList captions;
    for (const QPushButton *button : desk->findChildren<QPushButton *>())
        captions << button->text();
    const QStringList named[] = { { "New/Edit team info" }, { "Add this swmr" }, { "New kid" } };
    // Captures the text between each pair of double quotes. For example, `Click "New kid" to
    // clear` yields `New kid`.
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
    for (int tab = 0; tab < tabs->count(); ++tab) {
        SCOPED_TRACE(tabs->tabText(tab).toStdString());
        QStringList buttonsNamed;
        // Each tab page is read as a `QLabel` holding the help text. Every quoted caption it names
        // must match some push button anywhere on the form.
        const QString help = qobject_cast<QLabel *>(tabs->widget(tab))->text();
        for (auto it = quoted.globalMatch(help); it.hasNext();)
            buttonsNamed << it.next().captured(1);
        EXPECT_EQ(buttonsNamed, named[tab]) << help.toStdString();
        for (const QString &caption : buttonsNamed)
            EXPECT_TRUE(captions.contains(caption)) << caption.toStdString();
    }

    EXPECT_TRUE(control<QRadioButton>("opIndiv")->isChecked());
    EXPECT_TRUE(control<QRadioButton>("FSex")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("Attached")->isChecked());
    EXPECT_TRUE(text("txBirthday").isEmpty());
    EXPECT_FALSE(control("txBirthday")->isHidden());
    EXPECT_EQ(control<QComboBox>("cbSwimOrg")->count(), 9);
    // The combo box starts on the organisation taken from the profile value set at the top of the
    // test.
    EXPECT_EQ(control<QComboBox>("cbSwimOrg")->currentText(), "NCAA");
    // AllowSwimup is TRUE unless set: the menu entry ran once and shows the swim-up boxes.
    EXPECT_TRUE(control<QAction>("mnuAllowUSS")->isChecked());
    EXPECT_FALSE(control<QGroupBox>("frSwimup")->isHidden());
    EXPECT_TRUE(control<QCheckBox>("ckRequire")->isHidden());
    // Turning the menu entry off hides the swim-up frame again and writes false to the settings,
    // so the choice persists beyond this desk.
    trigger("mnuAllowUSS");
    EXPECT_TRUE(control<QGroupBox>("frSwimup")->isHidden());
    EXPECT_FALSE(settings.getSwimup());
    EXPECT_EQ(listed("lsTeams"), QStringList({ "ABC" }));
    // The nickname box takes at most 25 characters, and the initial box exactly one.
    EXPECT_EQ(control("txNickname")->maxLength(), 25);
    EXPECT_EQ(control("txInit")->maxLength(), 1);
}

TEST_F(EnterKidsTest, AddsAndSavesSwimmers)
{
    open();
    pickClub();
    EXPECT_TRUE(control<QPushButton>("AddNew")->isEnabled());

    // Names typed in capitals are stored capitalised as "John" and "Smith". The list shows first
    // name, last name and age.
    type("txNickname", "JOHN");
    type("txLastName", "SMITH");
    type("txAge", "10");
    click("AddNew");
    const int john = desk->swimmerKey();
    ASSERT_GT(john, 0);
    EXPECT_EQ(swimmerField(john, "Frname").toString(), "John");
    EXPECT_EQ(swimmerField(john, "Lname").toString(), "Smith");
    EXPECT_EQ(swimmerField(john, "AgeClass").toInt(), 10);
    EXPECT_EQ(listed("lsKids"), QStringList({ "John Smith 10" }));
    EXPECT_EQ(text("txNickname"), "John"); // the stored swimmer is shown
    EXPECT_EQ(prompter.beeps, 0);

    // Saving with the name typed in capitals asks first; No saves nothing, Yes stores it as
    // typed. A swimmer without entries is stored as relay-only.
    type("txNickname", "JOHN");
    // The queued No answers the confirmation the save raises when the name's case differs from the
    // stored one.
    prompter.answers.push_back(Prompter::No);
    click("saveChanges");
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "Do you REALLY want to change\nJohn Smith\nto JOHN Smith");
    EXPECT_EQ(prompter.messages[0].title, "Change swimmer name?");
    // The low three bits of `style` hold the button set, which must be Yes/No.
    EXPECT_EQ(prompter.messages[0].style & 7, Prompter::YesNo);
    EXPECT_EQ(swimmerField(john, "Frname").toString(), "John");
    // After the No, RelayOnly is still zero. Only a completed save marks a swimmer without entries
    // as relay-only.
    EXPECT_EQ(swimmerField(john, "RelayOnly").toInt(), 0);
    prompter.answers.push_back(Prompter::Yes);
    click("saveChanges");
    EXPECT_EQ(swimmerField(john, "Frname").toString(), "JOHN");
    EXPECT_NE(swimmerField(john, "RelayOnly").toInt(), 0);
    EXPECT_TRUE(control<QCheckBox>("ckRelayonly")->isChecked());

    // An age without names: two beeps, the last message stays, nothing is added.
    click("btNewKid");
    EXPECT_EQ(desk->swimmerKey(), 0);
    type("txAge", "10");
    click("AddNew");
    // One beep for each missing name field. The status bar keeps the last complaint, "No last
    // name".
    EXPECT_EQ(prompter.beeps, 2);
    EXPECT_EQ(status(), "No last name");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer"), 1);

    // A picked swimmer is "Already added".
    pick("lsKids", john);
    click("AddNew");
    EXPECT_EQ(status(), "Already added");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer"), 1);

    // A name the club has picks that swimmer.
    click("btNewKid");
    // Lower-case names that match a swimmer of this club, with the same age, pick the existing
    // row. No new row is added.
    type("txNickname", "john");
    type("txLastName", "smith");
    type("txAge", "10");
    click("AddNew");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer"), 1);
    EXPECT_EQ(desk->swimmerKey(), john);
}

// A desk save that changes a swimmer's names, ID and birth date is one change. The program
// killed after each write of the save leaves the meet, opened again, holding her wholly as she
// was or wholly as saved (with the former values that go with it); on a disk that fills after
// the save's first write, what the box says is what happened: nothing changed, or all saved.
TEST_F(EnterKidsTest, ASaveOfNamesAndBirthDateIsOneChange)
{
    // Gives the swimmer a birthday and ID first, so the save below changes every one of her name,
    // ID and birth date fields.
    const int kid = addSwimmer("Ann");
    db().exec("UPDATE Swimmer SET Birthday = ?, ID = ? WHERE SwimmerKey = ?",
        { QDate(2000, 6, 15), "061500ANNSMIT", kid });
    const QString original = m_dir.filePath("original.sqlite");
    // `original` is a snapshot that each killed run and the full-disk run start from.
    db().backupTo(original);
    // Her row and her former values as one text.
    auto whole = [kid](const QString &meet) {
        auto opened = Database::open(meet);
        return opened
            ->scalar("SELECT Frname || '|' || Lname || '|' || ID || '|' || substr(Birthday, 1, "
                     "10) || '|' || IFNULL((SELECT group_concat(Frname || Lname || ID || "
                     "IFNULL(substr(Birthday, 1, 10), ''), ';') FROM SwimmerFormer WHERE "
                     "SwimmerKey = ?), '') FROM Swimmer WHERE SwimmerKey = ?",
                { kid, kid })
            .toString();
    };
    const QString before = whole(original);
    // The desk as the director works it on the meet at `meet`: Ann Smith becomes Anne Smyth,
    // her ID and birth date corrected; `written` hears each write of the save done.
    struct Heard
    {
        std::function<void()> written;
        bool saving = false;
    };
    // Opens the meet, hooks statement tracing, then runs a full desk save: pick the first club and
    // swimmer, retype the names and ID, enter the birth date with the calculated age ticked, and
    // click save. The queued Yes answers the name-change confirmation.
    auto save = [&](const QString &meet, DeskPrompter &asked, const std::function<void()> &written) {
        auto opened = Database::open(meet);
        Heard heard { written };
        // `SQLITE_TRACE_PROFILE` fires when each statement finishes. The callback reports only
        // statements that sqlite3 does not mark read-only, and only while `saving` is set, so the
        // desk's reads and set-up are never counted.
        sqlite3_trace_v2(
            opened->handle(), SQLITE_TRACE_PROFILE,
            [](unsigned, void *context, void *statement, void *) {
                auto *heard = static_cast<Heard *>(context);
                if (heard->saving && !sqlite3_stmt_readonly(static_cast<sqlite3_stmt *>(statement)))
                    heard->written();
                return 0;
            },
            &heard);
        asked.answers.push_back(Prompter::Yes);
        EnterKids form(*opened, printer, asked, output);
        form.findChild<QListWidget *>("lsTeams")->setCurrentRow(0);
        auto *kids = form.findChild<QListWidget *>("lsKids");
        kids->setCurrentRow(0);
        form.findChild<QLineEdit *>("txNickname")->setText("Anne");
        form.findChild<QLineEdit *>("txLastName")->setText("Smyth");
        form.findChild<QLineEdit *>("txIDNumber")->setText("061400ANNESMY");
        auto *calc = form.findChild<QCheckBox *>("CalcAge");
        // The calculated-age box is ticked only if it is not already ticked, because a click
        // toggles it.
        if (!calc->isChecked())
            calc->click();
        form.findChild<QLineEdit *>("txBirthday")->setText("06/14/2000");
        // Emitting `editingFinished` makes the desk recompute the age from the birth date, just as
        // leaving the box would.
        emit form.findChild<QLineEdit *>("txBirthday")->editingFinished();
        heard.saving = true;
        form.findChild<QPushButton *>("saveChanges")->click();
        heard.saving = false;
        // The trace is removed before `heard` goes out of scope, so the callback cannot touch a
        // dead local after the lambda returns.
        sqlite3_trace_v2(opened->handle(), 0, nullptr, nullptr);
    };

    QString saved;
    QStringList killed;
    // Run `kill` dies right after the save's `kill`-th write. The first run with fewer writes than
    // `kill` finishes normally, sets `saved` and ends the loop. For example, a save of five writes
    // produces five killed copies and saves on run six.
    for (int kill = 1; kill <= 40 && saved.isEmpty(); ++kill) {
        const QString meet = m_dir.filePath(QStringLiteral("kill%1.sqlite").arg(kill));
        ASSERT_TRUE(QFile::copy(original, meet));
        // The child runs the save on its own copy of the meet, so a `SIGKILL` at any write takes
        // only the child down. The parent then reopens the file as a fresh program would.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int writes = 0;
            DeskPrompter asked;
            save(meet, asked, [&] {
                if (++writes == kill)
                    ::raise(SIGKILL);
            });
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A signalled child was killed mid-save, so its copy must match `before`. A child that
        // exited normally completed the save.
        if (WIFSIGNALED(status))
            killed << whole(meet);
        else
            saved = whole(meet);
    }
    ASSERT_FALSE(saved.isEmpty()) << "the save was killed at every write";
    EXPECT_TRUE(saved.startsWith("Anne|Smyth|061400ANNESMY|2000-06-14|")) << saved.toStdString();
    // At least one run must have died after a write. Otherwise the check of killed copies would
    // prove nothing.
    ASSERT_FALSE(killed.isEmpty());
    for (const QString &state : std::as_const(killed))
        EXPECT_EQ(state.toStdString(), before.toStdString()) << "killed after a write of the save";

    FullDisk disk;
    ASSERT_TRUE(disk.isValid());
    if (!disk.isOwnFileSystem())
        GTEST_SKIP() << "a full disk of its own needs root (a tmpfs)";
    const QString onDisk = disk.filePath("meet.sqlite");
    ASSERT_TRUE(QFile::copy(original, onDisk));
    DeskPrompter asked;
    bool filled = false;
    // The disk is filled right after the save's first write, so every later write of the save
    // meets a full disk.
    save(onDisk, asked, [&] {
        if (!filled) {
            filled = true;
            disk.fill();
        }
    });
    disk.release();
    ASSERT_TRUE(filled);
    const QString after = whole(onDisk);
    // The first message is always the name-change confirmation. A second one means the desk
    // reported a failure, and then the meet must be unchanged. Otherwise the save must have
    // completed exactly as in the unkilled run.
    const bool said = asked.messages.size() > 1;
    if (said) {
        EXPECT_EQ(asked.messages.back().text,
            "The disk holding the meet is full; nothing was changed.");
        EXPECT_EQ(after.toStdString(), before.toStdString());
    } else {
        EXPECT_EQ(after.toStdString(), saved.toStdString());
    }
}

// A swimmer without an age (0 stored, as from a file that gave a school class) shows none in
// the club's list and in the age box, and keeps none when her other changes are saved.
TEST_F(EnterKidsTest, ASwimmerWithoutAnAgeShowsNone)
{
    // Age 0 is stored as "no age". The list and the age box must show no number for her, while an
    // aged swimmer still shows "11".
    const int none = addSwimmer("Ann", "F", 0);
    const int aged = addSwimmer("Bea", "F", 11);
    open();
    pickClub();
    EXPECT_EQ(listed("lsKids"), QStringList({ "Ann Smith", "Bea Smith 11" }));
    for (const auto &[key, box] : { std::pair { none, "" }, std::pair { aged, "11" } }) {
        SCOPED_TRACE(box);
        pick("lsKids", key);
        EXPECT_EQ(text("txAge"), box);
    }
    pick("lsKids", none);
    // Saving a change to another field must leave AgeClass at 0, not turn the empty age box into
    // some other value.
    type("txLegalname", "Anna");
    click("saveChanges");
    EXPECT_EQ(swimmerField(none, "LegalName").toString(), "Anna");
    EXPECT_EQ(swimmerField(none, "AgeClass").toInt(), 0);
    EXPECT_EQ(listed("lsKids"), QStringList({ "Ann Smith", "Bea Smith 11" }));
}

TEST_F(EnterKidsTest, RelayTeamsAreAddedAndSeeTheRelaysOfTheirSex)
{
    // A girls' freestyle event and a boys' relay are added only so that the list can be seen to
    // leave them out.
    const int girlsFree = addEvent({});
    const int girlsRelay = addEvent({ .stroke = 6, .distance = 200 });
    const int boysRelay = addEvent({ .sex = "M", .minage = 15, .maxage = 18, .stroke = 7 });
    const int mixedRelay = addEvent({ .sex = "N", .minage = 0, .maxage = 99, .stroke = 6 });
    open();
    pickClub();
    // Relay mode hides the last-name and age boxes. The team name goes in the nickname box and its
    // letter in the initial box.
    control<QRadioButton>("opRelay")->click();
    EXPECT_TRUE(control("txLastName")->isHidden());
    EXPECT_TRUE(control("txAge")->isHidden());
    type("txNickname", "Tigers");
    type("txInit", "A");
    click("AddNew");
    EXPECT_EQ(listed("lsKids"), QStringList({ "Tigers A" }));
    const int tigers = desk->swimmerKey();
    ASSERT_GT(tigers, 0);
    EXPECT_EQ(swimmerField(tigers, "Frname").toString(), "Tigers");
    // The team letter is stored as the last name, the age is 0, RelayTeam is set, and the birthday
    // is stamped with today's date.
    EXPECT_EQ(swimmerField(tigers, "Lname").toString(), "A");
    EXPECT_EQ(swimmerField(tigers, "AgeClass").toInt(), 0);
    EXPECT_NE(swimmerField(tigers, "RelayTeam").toInt(), 0);
    EXPECT_EQ(swimmerField(tigers, "Birthday").toDateTime().date(), QDate::currentDate());
    // A girls' team swims the girls' and the mixed relays, of any age.
    EXPECT_EQ(listedKeys(), QList<int>({ girlsRelay, mixedRelay }));
    (void)girlsFree;
    (void)boysRelay;

    // Back in individual mode the roster holds no relay team.
    control<QRadioButton>("opIndiv")->click();
    // Switching back to individual mode clears the roster of relay teams and the selection with
    // it, leaving `swimmerKey` at 0.
    EXPECT_TRUE(listed("lsKids").isEmpty());
    EXPECT_EQ(desk->swimmerKey(), 0);
}

// The desk adds what is typed: namesakes told apart by their middle initial, their sex, their
// ID or their birth date, and a club's girls' and boys' relay teams of one name and letter, are
// rows of their own, each listed with the events it may swim; what was typed before is picked
// again, not added twice (a box left blank tells nothing, nor do the sex buttons the director
// did not set for this swimmer: they keep the last swimmer's choice).
TEST_F(EnterKidsTest, TheDeskAddsWhatIsTyped)
{
    // All three relays are open to ages 0-99, so only sex decides which of them each team may
    // swim.
    const int girlsRelay = addEvent({ .minage = 0, .maxage = 99, .stroke = 6, .distance = 200 });
    const int boysRelay
        = addEvent({ .sex = "M", .minage = 0, .maxage = 99, .stroke = 7, .distance = 200 });
    const int mixedRelay
        = addEvent({ .sex = "N", .minage = 0, .maxage = 99, .stroke = 6, .distance = 200 });
    open();
    pickClub();
    const struct
    {
        const char *what;
        bool relay;
        const char *first, *initial, *last, *sex;
        // This indexes `keys`, the swimmer keys collected one per earlier step. For example, step
        // 2 has `sameAs` 1 and must get the key step 1 made.
        int sameAs; // the row of an earlier step it picks again; -1: a row of its own
        QList<int> events; // listed for it (relay teams)
        const char *birthday = "";
        const char *id = "";
        bool sexSet = true; // the director clicks the sex button (else left as it was)
    } steps[] = {
        { "James C Lee", false, "James", "C", "Lee", "M", -1, {} },
        { "James H Lee", false, "James", "H", "Lee", "M", -1, {} },
        { "James H Lee again", false, "JAMES", "h", "LEE", "M", 1, {} },
        { "girls' A", true, "Sea SC", nullptr, "A", "F", -1, { girlsRelay, mixedRelay } },
        { "boys' A", true, "Sea SC", nullptr, "A", "M", -1, { boysRelay, mixedRelay } },
        { "girls' A again", true, "Sea SC", nullptr, "A", "F", 3, { girlsRelay, mixedRelay } },
        { "Alex Lee, a girl", false, "Alex", "", "Lee", "F", -1, {} },
        { "Noah Kim, a boy", false, "Noah", "", "Kim", "M", -1, {} },
        { "Alex Lee typed again, the buttons left at the boy's", false, "Alex", "", "Lee", "F", 6,
            {}, "", "", false },
        { "Alex Lee, a boy", false, "Alex", "", "Lee", "M", -1, {} },
        { "Alex Lee, a girl again", false, "Alex", "", "Lee", "F", 6, {} },
        { "Noa Kim with an ID and a birth date", false, "Noa", "", "Kim", "F", -1, {}, "03/07/2014",
            "030714NOA*KIM*" },
        { "Noa Kim, another ID and birth date", false, "Noa", "", "Kim", "F", -1, {}, "05/05/2013",
            "050513NOA*KIM*" },
        { "Noa Kim, her ID alone", false, "Noa", "", "Kim", "F", 12, {}, "", "050513noa*kim*" },
        { "Noa Kim, her birth date alone", false, "Noa", "", "Kim", "F", 11, {}, "03/07/2014" },
        { "Noa Kim, another birth date alone", false, "Noa", "", "Kim", "F", -1, {}, "09/09/2012" },
    };
    QList<int> keys;
    // Each step starts from "New kid" in the step's mode. For individual swimmers it fills the
    // name, initial, age 12, birth date and ID boxes, with blanks where the step gives none. Relay
    // teams fill only the name and letter.
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        control<QRadioButton>(step.relay ? "opRelay" : "opIndiv")->click();
        click("btNewKid");
        type("txNickname", step.first);
        if (step.relay) {
            type("txInit", step.last);
        } else {
            type("txInit", step.initial);
            type("txLastName", step.last);
            type("txAge", "12");
            type("txBirthday", step.birthday);
            type("txIDNumber", step.id);
        }
        if (step.sexSet)
            control<QRadioButton>(step.sex[0] == 'F' ? "FSex" : "Msex")->click();
        click("AddNew");
        const int key = desk->swimmerKey();
        ASSERT_GT(key, 0);
        if (step.sameAs >= 0)
            EXPECT_EQ(key, keys.at(step.sameAs));
        else
            EXPECT_FALSE(keys.contains(key));
        keys << key;
        EXPECT_EQ(swimmerField(key, "Sex").toString(), step.sex);
        if (!step.relay)
            EXPECT_EQ(swimmerField(key, "Initial").toString(), QString(step.initial).toUpper());
        else
            EXPECT_EQ(listedKeys(), step.events);
    }
    // Eight individual rows: steps 0, 1, 6, 7, 9, 11, 12 and 15. Two relay rows: steps 3 and 4.
    // Every other step picked one of these again.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer WHERE RelayTeam = 0"), 8);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer WHERE RelayTeam <> 0"), 2);
    // A mixed team (an import's) swims every relay.
    db().exec("UPDATE Swimmer SET Sex = 'N' WHERE SwimmerKey = ?", { keys.at(4) });
    control<QRadioButton>("opRelay")->click();
    pick("lsKids", keys.at(4));
    click("showEvents");
    EXPECT_EQ(listedKeys(), QList<int>({ girlsRelay, boysRelay, mixedRelay }));
}

// A club holds Sam Ortiz, 16, without a birth date or ID. "Sam Ortiz" typed at the desk is he
// where nothing typed contradicts him (his age; a birth date that makes him 16 on the meet date;
// an age where he holds none); an age or a birth date typed that contradicts his adds a namesake,
// as a file's record of them would. The next event typed goes to the swimmer the desk picked.
TEST_F(EnterKidsTest, AnAgeOrBirthDateThatContradictsHisAddsANamesake)
{
    // Every case gets a club of its own, holding one Sam Ortiz with the held age. A new namesake
    // then shows up as a second row in that club's count.
    db().exec("UPDATE Meet SET MeetDate = ?", { QDate(2026, 6, 12) });
    const int free = addEvent({ .sex = "M", .minage = 0, .maxage = 99 });
    const struct
    {
        const char *what;
        int heldAge;
        const char *age, *birthday; // the age typed, or the birthday with "Calc age" ticked
        bool same;
    } cases[] = {
        { "aged 12", 16, "12", "", false },
        { "born in 2014", 16, "", "03/07/2014", false },
        { "aged 16", 16, "16", "", true },
        { "born in 2010, 16 on the meet date", 16, "", "03/07/2010", true },
        { "aged 12 where he holds no age", 0, "12", "", true },
        // An age a year on is a birthday or an age-up date between: it agrees, as in a file.
        { "aged 17, a year on", 16, "17", "", true },
        { "aged 15, a year before", 16, "15", "", true },
        { "aged 14", 16, "14", "", false },
    };
    QList<int> clubs, sams;
    for (const auto &c : cases) {
        clubs << addClub(QString("C%1").arg(clubs.size()), "NY");
        Swimmers swimmers;
        swimmers.setDB(db());
        QString sex = "M";
        sams << swimmers.AddSwimmer(
            "Sam", {}, "Ortiz", {}, c.heldAge, QDate(), sex, {}, clubs.last(), { true, false });
    }
    open();
    for (qsizetype i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(c.what);
        pickClub(clubs.at(i));
        click("btNewKid");
        type("txNickname", "Sam");
        type("txLastName", "Ortiz");
        // When a birthday is given, the case ticks "Calc age" and finishes editing, so the age is
        // derived from the meet date. It unticks the box after the add, so the next case types its
        // age by hand.
        const bool born = *c.birthday != 0;
        if (born) {
            control<QCheckBox>("CalcAge")->click();
            type("txBirthday", c.birthday);
            emit control("txBirthday")->editingFinished();
        } else {
            type("txAge", c.age);
        }
        control<QRadioButton>("Msex")->click();
        click("AddNew");
        if (born)
            control<QCheckBox>("CalcAge")->click();
        const int key = desk->swimmerKey();
        ASSERT_GT(key, 0);
        EXPECT_EQ(key == sams.at(i), c.same);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer WHERE TeamKey = ?", { clubs.at(i) }),
            c.same ? 1 : 2);
        // A namesake gets the age typed or derived. The birth date in the second case makes him 12
        // on the meet date.
        if (!c.same)
            EXPECT_EQ(swimmerField(key, "AgeClass").toInt(), born ? 12 : QString(c.age).toInt());

        type("txEvnum", Str(free));
        type("txTime", "1:05.00");
        click("EnterTime");
        EXPECT_EQ(status(), "Entered in event " + Str(free).trimmed());
        // With exactly one entry in the club, `group_concat` gives a single key, which must be the
        // swimmer just picked or added. Two entries would give a comma-joined list that `toInt`
        // does not read as that key.
        EXPECT_EQ(db().scalar("SELECT group_concat(SwimmerKey) FROM Entry WHERE SwimmerKey IN "
                              "(SELECT SwimmerKey FROM Swimmer WHERE TeamKey = ?)",
                          { clubs.at(i) })
                      .toInt(),
            key);
    }
    EXPECT_EQ(prompter.beeps, 0);
}

TEST_F(EnterKidsTest, FederationIdIsCalculatedOrItsMissingPartsNamed)
{
    open();
    const struct
    {
        const char *legal, *initial, *last, *birthday, *id;
        // Alternates the text and title of each message, in the order shown. An empty list means
        // no message at all.
        QStringList messages; // text, title, ...
    } cases[] = {
        { "Al", "", "O'Brien", "03/07/1990", "030790AL**OBRI",
            { "Probably needs an initial", "Initial required" } },
        { "Elizabeth", "M", "Li", "11/23/2001", "112301ELIMLI**", {} },
        { "", "M", "Li", "11/23/2001", "unchanged",
            { "No legal first name", "First name required" } },
        { "Ann", "M", " ", "11/23/2001", "unchanged", { "No last name", "Last name required" } },
        { "Ann", "M", "Li", "23 Nov", "unchanged", { "No birthday", "" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        prompter.messages.clear();
        type("txLegalname", c.legal);
        type("txInit", c.initial);
        type("txLastName", c.last);
        type("txBirthday", c.birthday);
        type("txIDNumber", "unchanged");
        click("CalcUSS");
        EXPECT_EQ(text("txIDNumber"), c.id);
        QStringList shown;
        for (const auto &m : prompter.messages)
            shown << m.text << m.title;
        EXPECT_EQ(shown, c.messages);
    }
}

TEST_F(EnterKidsTest, AgeFromTheBirthdayAndTheStoredSwimUpLevel)
{
    // The same birth date is tried on two meet days. On the day before the birthday she is 9, and
    // on the birthday itself she is 10. The age text carries a leading space.
    for (const auto &[meetDay, age] : { std::pair { 14, " 9" }, std::pair { 15, " 10" } }) {
        SCOPED_TRACE(meetDay);
        db().exec("UPDATE Meet SET MeetDate = ?", { QDate(2010, 6, meetDay) });
        // The desk is rebuilt after each meet-date change, so it reads the current meet date.
        open();
        control<QCheckBox>("CalcAge")->click();
        EXPECT_TRUE(control("txBirthday")->isEnabled());
        EXPECT_FALSE(control("txAge")->isEnabled());
        type("txBirthday", "06/15/2000");
        emit control("txBirthday")->editingFinished();
        EXPECT_EQ(text("txAge"), age);
    }

    const int kid = addSwimmer("Ann");
    // A stored SwimUp of 2 must tick both the swim-up and the require boxes when she is picked.
    db().exec("UPDATE Swimmer SET SwimUp = 2, Birthday = ? WHERE SwimmerKey = ?",
        { QDate(2000, 6, 15), kid });
    const int other = addSwimmer("Bea");
    open();
    pickClub();
    pick("lsKids", other);
    EXPECT_FALSE(control<QCheckBox>("ckSwimup")->isChecked());
    pick("lsKids", kid);
    EXPECT_TRUE(control<QCheckBox>("ckSwimup")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("ckRequire")->isChecked());
    EXPECT_EQ(text("txBirthday"), "06/15/2000");
    // Bea has no birthday: the box does not keep Ann's.
    pick("lsKids", other);
    EXPECT_EQ(text("txBirthday"), "");
    EXPECT_EQ(swimmerField(kid, "SwimUp").toInt(), 2);
}

// A 10-year-old girl in each mode of the list; the swim-up boxes store her level.
TEST_F(EnterKidsTest, EligibleEventsFollowTheSwimUpBoxes)
{
    // Ann is a 10-year-old girl. The boys' event, the girls' 11-12 event, the stroke-6 event and
    // the backstroke she is already entered in are all kept out of her list in the plain mode.
    const int free9 = addEvent({});
    const int back9 = addEvent({ .stroke = 2 });
    addEvent({ .sex = "M" });
    const int mixed9 = addEvent({ .sex = "N" });
    const int girls11 = addEvent({ .minage = 11, .maxage = 12 });
    addEvent({ .stroke = 6 });
    const int kid = addSwimmer("Ann");
    Entry entry;
    entry.setDB(db());
    entry.AddSwimmer(kid, back9, 2, 40.0f, 0, 0);
    open();
    // The menu entry is toggled twice, so it ends on, with the swim-up boxes shown.
    trigger("mnuAllowUSS"); // off
    trigger("mnuAllowUSS"); // on again
    pickClub();
    pick("lsKids", kid);
    // Picking a swimmer leaves the event list empty until "Show events" is clicked.
    EXPECT_TRUE(listed("lsEvents").isEmpty());
    click("showEvents");
    EXPECT_EQ(listedKeys(), QList<int>({ free9, mixed9 }));
    EXPECT_EQ(listed("lsEvents").first(), Str(free9) + " Girls   9- 10  50 Y Free");

    // Ticking swim-up stores level 1 and lists her own 9-10 free together with the 11-12 event.
    // Ticking require as well stores 2 and lists only the 11-12 event.
    control<QCheckBox>("ckSwimup")->click();
    EXPECT_EQ(listedKeys(), QList<int>({ free9, girls11 }));
    EXPECT_EQ(swimmerField(kid, "SwimUp").toInt(), 1);
    EXPECT_FALSE(control<QCheckBox>("ckRequire")->isHidden());
    control<QCheckBox>("ckRequire")->click();
    EXPECT_EQ(listedKeys(), QList<int>({ girls11 }));
    EXPECT_EQ(swimmerField(kid, "SwimUp").toInt(), 2);
    // Unchecking stores nothing.
    control<QCheckBox>("ckRequire")->click();
    EXPECT_EQ(swimmerField(kid, "SwimUp").toInt(), 2);
}

TEST_F(EnterKidsTest, EntersByNumberOnlyWhatPassesTheChecks)
{
    const int free = addEvent({});
    const int boys = addEvent({ .sex = "M" });
    const int mixed = addEvent({ .sex = "N" });
    const int slow = addEvent({ .slowcut = 40.0f });
    const int fast = addEvent({ .fastcut = 30.0f });
    const int last = addEvent({ .stroke = 3 });
    const int kid = addSwimmer("Ann");
    db().exec("UPDATE Swimmer SET RelayOnly = ? WHERE SwimmerKey = ?", { true, kid });
    open();
    pickClub();
    pick("lsKids", kid);
    EXPECT_TRUE(control<QCheckBox>("ckRelayonly")->isChecked());

    // The cases run in order against one swimmer, so earlier entries stay in place. A refused case
    // must beep once, leave the entry count unchanged, and show its reason in the status bar.
    const struct
    {
        QString evnum;
        const char *time;
        const char *refused; // nullptr: entered
        float seed;
    } cases[] = {
        { "0", "50.00", "Illegal event number", 0 },
        { "-1", "50.00", "Illegal event number", 0 },
        { "x", "50.00", "Illegal event number", 0 },
        { Str(last + 1), "50.00", "Illegal event number", 0 },
        { Str(boys), "50.00", "Wrong sex", 0 },
        { Str(slow), "45.00", "Time too slow", 0 },
        { Str(fast), "25.00", "Time too fast", 0 },
        { Str(mixed), "", nullptr, 10000.0f },
        { Str(free), "75.5", "Illegal time", 0 },
        { Str(free), "", nullptr, 10000.0f },
        { Str(last), "1:15.5", nullptr, 115.5f },
        { Str(fast), "31", nullptr, 31.0f },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.evnum.toStdString() + " " + c.time);
        control<QStatusBar>("status")->clearMessage();
        const int before = count("SELECT COUNT(*) FROM Entry");
        const int beeps = prompter.beeps;
        type("txEvnum", c.evnum);
        type("txTime", c.time);
        click("EnterTime");
        if (c.refused) {
            EXPECT_EQ(status(), c.refused);
            EXPECT_EQ(prompter.beeps, beeps + 1);
            EXPECT_EQ(count("SELECT COUNT(*) FROM Entry"), before);
        } else {
            EXPECT_EQ(status(), "Entered in event " + c.evnum.trimmed());
            ASSERT_EQ(count("SELECT COUNT(*) FROM Entry"), before + 1);
            // The event number typed is the key here, because `addEvent` numbered these events by
            // key.
            const int eventKey = ValInt(c.evnum);
            EXPECT_FLOAT_EQ(db().scalar("SELECT SeedTime FROM Entry WHERE SwimmerKey = ? AND "
                                        "EventKey = ?",
                                    { kid, eventKey })
                                .toFloat(),
                c.seed);
            // Every entry made at the desk gets a seed course of 2.
            EXPECT_EQ(db().scalar("SELECT SeedCourse FROM Entry WHERE EventKey = ?", { eventKey })
                          .toInt(),
                2);
            EXPECT_EQ(text("txEvnum"), c.evnum); // the boxes keep their text
        }
    }
    // Entering made her more than a relay swimmer.
    EXPECT_EQ(swimmerField(kid, "RelayOnly").toInt(), 0);
    EXPECT_FALSE(control<QCheckBox>("ckRelayonly")->isChecked());
    // The grid was re-read: every entry shows, "err" blank until the swimmer is shown again.
    EXPECT_EQ(desk->gridModel()->rowCount(), 4);
    EXPECT_EQ(desk->gridModel()->data(desk->gridModel()->index(0, EntryGridModel::Err)), " ");
}

// A meet read from a file numbers its events apart from their keys: the desk takes the number
// the meet shows, never makes one entry twice, and refuses a time it cannot read.
TEST_F(EnterKidsTest, EntersByTheShownNumberOnceAndOnlyReadableTimes)
{
    // These events are numbered 18, 14 and 1 while their keys run 1, 2 and 3. Typing "3" is then a
    // key that no event shows as its number.
    const int e18 = addEvent({ .number = "18" });
    const int e14 = addEvent({ .stroke = 2, .number = "14" });
    const int e1 = addEvent({ .stroke = 3, .number = "1" });
    ASSERT_EQ(e18, 1);
    const int kid = addSwimmer("Ann");
    open();
    pickClub();
    pick("lsKids", kid);
    click("showEvents");
    ASSERT_EQ(listedKeys(), QList<int>({ e18, e14, e1 }));
    EXPECT_EQ(listed("lsEvents").at(1), " 14 Girls   9- 10  50 Y Back");

    const struct
    {
        const char *evnum;
        const char *time;
        const char *refused; // nullptr: entered in the event
        int eventKey;
        float seed;
    } cases[] = {
        { "14", "2:21.30", nullptr, e14, 221.3f },
        { "1", "", nullptr, e1, 10000.0f },
        { "3", "30.00", "Illegal event number", 0, 0 }, // a key, but no event's number
        { "14", "1:10.00", "Already entered in this event", e14, 221.3f },
        { "18", "22130", "Illegal time", e18, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.evnum) + " " + c.time);
        control<QStatusBar>("status")->clearMessage();
        const int before = count("SELECT COUNT(*) FROM Entry");
        type("txEvnum", c.evnum);
        type("txTime", c.time);
        click("EnterTime");
        EXPECT_EQ(status(),
            c.refused ? QString::fromLatin1(c.refused)
                      : "Entered in event " + QLatin1String(c.evnum));
        EXPECT_EQ(count("SELECT COUNT(*) FROM Entry"), before + (c.refused ? 0 : 1));
        if (c.eventKey > 0 && c.seed > 0) {
            EXPECT_FLOAT_EQ(
                db().scalar("SELECT SeedTime FROM Entry WHERE EventKey = ?", { c.eventKey })
                    .toFloat(),
                c.seed);
        }
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Entry WHERE EventKey = ?", { e18 }), 0);
    EntryGridModel *grid = desk->gridModel();
    // The grid holds the two entries in the order made and shows each event by its shown number
    // and its time as typed.
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->data(grid->index(0, EntryGridModel::Ev)), "14");
    EXPECT_EQ(grid->data(grid->index(0, EntryGridModel::Time)), "2:21.30");
    EXPECT_EQ(grid->data(grid->index(1, EntryGridModel::Ev)), "1");

    // The list was drawn before the entries by number and still offers event 14.
    auto *events = control<QListWidget>("lsEvents");
    control<QStatusBar>("status")->clearMessage();
    // The event list was filled before the entries by number, so it still offers event 14.
    // Double-clicking it must be refused, while double-clicking event 18 enters it and leaves the
    // list empty.
    events->setCurrentRow(1);
    emit events->itemDoubleClicked(events->item(1));
    EXPECT_EQ(status(), "Already entered in this event");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Entry WHERE EventKey = ?", { e14 }), 1);
    control<QStatusBar>("status")->clearMessage();
    events->setCurrentRow(0);
    emit events->itemDoubleClicked(events->item(0));
    EXPECT_EQ(status(), "Entered in event 18");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Entry WHERE EventKey = ?", { e18 }), 1);
    EXPECT_EQ(listedKeys(), QList<int>());
}

// A time is read whole or refused, in the time box and in the grid's time cells alike: read as
// far as it goes, "2:6x.1" would enter 2:06.00 and seed the swimmer first.
TEST_F(EnterKidsTest, RefusesATimeThatIsNotWhollyATime)
{
    const int free = addEvent({});
    const int kid = addSwimmer("Ann");
    open();
    pickClub();
    pick("lsKids", kid);
    const auto seedTime
        = [&] { return db().scalar("SELECT SeedTime FROM Entry WHERE SwimmerKey = ?", { kid }); };

    type("txEvnum", Str(free));
    // `UnreadableTimes` comes from the test support. Every one of these texts must be refused
    // whole, with a beep and no entry.
    for (const char *typed : UnreadableTimes) {
        SCOPED_TRACE(typed);
        control<QStatusBar>("status")->clearMessage();
        const int beeps = prompter.beeps;
        type("txTime", QString::fromLatin1(typed));
        click("EnterTime");
        EXPECT_EQ(status(), "Illegal time");
        EXPECT_EQ(prompter.beeps, beeps + 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Entry"), 0);
    }
    type("txTime", "1:05.32");
    click("EnterTime");
    ASSERT_EQ(count("SELECT COUNT(*) FROM Entry"), 1);

    // The same texts are tried in the grid's time cell of the entry made with "1:05.32". `setData`
    // must return false and leave both the stored 105.32 and the shown "1:05.32" as they were.
    QAbstractItemModel *grid = control<QTableView>("entryGrid")->model();
    const QModelIndex time = grid->index(0, EntryGridModel::Time);
    for (const char *typed : UnreadableTimes) {
        SCOPED_TRACE(typed);
        control<QStatusBar>("status")->clearMessage();
        const int beeps = prompter.beeps;
        EXPECT_FALSE(grid->setData(time, QString::fromLatin1(typed)));
        EXPECT_EQ(status(), "Illegal time");
        EXPECT_EQ(prompter.beeps, beeps + 1);
        EXPECT_FLOAT_EQ(seedTime().toFloat(), 105.32f);
        EXPECT_EQ(grid->data(time).toString(), "1:05.32");
    }
    // Refusals use only the status bar and a beep, never a message box.
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_TRUE(grid->setData(time, "59.5"));
    EXPECT_FLOAT_EQ(seedTime().toFloat(), 59.5f);
}

// In a diving event the time box and the grid's time cell take a score as points and show it
// so; what is no score is refused with what a score may be.
TEST_F(EnterKidsTest, ADiversScoreIsReadAsPointsInTheBoxAndTheGrid)
{
    // `EventSpec` fields other than the stroke keep their defaults. Stroke 8 is the event this
    // test treats as diving.
    EventSpec spec;
    spec.stroke = 8;
    const int diving = addEvent(spec);
    const int kid = addSwimmer("Ann");
    open();
    pickClub();
    pick("lsKids", kid);
    const auto seed = [&] {
        return db().scalar("SELECT SeedTime FROM Entry WHERE SwimmerKey = ?", { kid }).toFloat();
    };
    type("txEvnum", Str(diving));
    // Each typed score is tried against an empty Entry table, so an earlier accepted score cannot
    // turn a later one into "Already entered". A taken score is stored as its points.
    for (const TypedScore &score : TypedScores) {
        SCOPED_TRACE(score.text);
        db().exec("DELETE FROM Entry");
        control<QStatusBar>("status")->clearMessage();
        type("txTime", QString::fromLatin1(score.text));
        click("EnterTime");
        EXPECT_EQ(status(),
            score.taken ? "Entered in event " + Str(diving).trimmed() : DivingScoreRefusal);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Entry"), score.taken ? 1 : 0);
        if (score.taken)
            EXPECT_FLOAT_EQ(seed(), score.points);
    }

    type("txTime", "100");
    click("EnterTime");
    // Picking the swimmer again reloads the grid, so the cell shows the 100-point entry as
    // "100.00".
    pick("lsKids", kid); // shows the grid loaded
    QAbstractItemModel *grid = control<QTableView>("entryGrid")->model();
    const QModelIndex time = grid->index(0, EntryGridModel::Time);
    EXPECT_EQ(grid->data(time).toString(), "100.00");
    for (const TypedScore &score : TypedScores) {
        SCOPED_TRACE(score.text);
        control<QStatusBar>("status")->clearMessage();
        const float before = seed();
        const QString shown = grid->data(time).toString();
        // An accepted score shows its `shown` text and leaves the status bar empty. A refused one
        // keeps the previous seed and cell text and shows `DivingScoreRefusal`.
        EXPECT_EQ(grid->setData(time, QString::fromLatin1(score.text)), score.taken);
        EXPECT_EQ(status(), score.taken ? "" : DivingScoreRefusal);
        EXPECT_FLOAT_EQ(seed(), score.taken ? score.points : before);
        EXPECT_EQ(
            grid->data(time).toString(), score.taken ? QString::fromLatin1(score.shown) : shown);
    }
}

// The time box shows the longest time a swim takes whole.
TEST_F(EnterKidsTest, TimeBoxShowsATenMinuteTimeWhole)
{
    open();
    // The desk is shown so the time box has real geometry and font metrics.
    desk->show();
    auto *box = control("txTime");
    box->setText("10:59.99");
    box->setCursorPosition(0);
    // Where the text ends is the cursor's x at position 0 plus the width of the text. It must fall
    // inside the box's contents, or the time would be clipped.
    const int textEnd = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x()
        + box->fontMetrics().horizontalAdvance(QStringLiteral("10:59.99"));
    EXPECT_LE(textEnd, box->contentsRect().right()) << box->width();
}

TEST_F(EnterKidsTest, DoubleClickEntersAndDeleteEventRemoves)
{
    const int free = addEvent({});
    const int slow = addEvent({ .stroke = 2, .slowcut = 40.0f });
    const int kid = addSwimmer("Ann");
    open();
    pickClub();
    pick("lsKids", kid);
    click("showEvents");
    ASSERT_EQ(listedKeys(), QList<int>({ free, slow }));
    auto *events = control<QListWidget>("lsEvents");
    events->setCurrentRow(1);
    // A double-click enters her in the chosen event with no time. That creates one row each in
    // Entry, Results and Seeding, and removes the event from the list.
    emit events->itemDoubleClicked(events->item(1));

    ASSERT_EQ(count("SELECT COUNT(*) FROM Entry WHERE SwimmerKey = ?", { kid }), 1);
    EXPECT_FLOAT_EQ(db().scalar("SELECT SeedTime FROM Entry").toFloat(), 10000.0f);
    EXPECT_EQ(db().scalar("SELECT SeedCourse FROM Entry").toInt(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Results"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Seeding"), 1);
    EXPECT_EQ(listedKeys(), QList<int>({ free }));
    EntryGridModel *grid = desk->gridModel();
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->eventKey(0), slow);
    // The stored 10000 seed shows as "NT", and this entry's "err" cell shows "?".
    EXPECT_EQ(grid->data(grid->index(0, EntryGridModel::Time)), "NT");
    EXPECT_EQ(grid->data(grid->index(0, EntryGridModel::Err)), "?");
    EXPECT_FALSE(control<QTableView>("entryGrid")->isHidden());

    // "Delete event" acts on the grid's current row, so a cell of the entry's row is selected
    // first.
    control<QTableView>("entryGrid")->setCurrentIndex(grid->index(0, EntryGridModel::Time));
    click("Deletevent");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Entry"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Results"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Seeding"), 0);
    EXPECT_EQ(desk->gridModel()->rowCount(), 0);
}

// "Delete event" asks before it takes an entry that was swum or placed with its results,
// places and points, as deleting a swimmer asks; an entry not swum yet (no time, scratched)
// goes at once, as it always did.
TEST_F(EnterKidsTest, DeleteEventAsksBeforeTakingASwumEntry)
{
    const int event = addEvent({ .number = "7" });
    const struct
    {
        const char *swim;
        const char *results; // SET clause of its Results row
        double points;
        bool asks;
    } cases[] = {
        { "no time", "Result = 10000", 0, false },
        { "scratched", "Result = 30000, Scratch = -1", 0, false },
        { "a time", "Result = 31.5", 0, true },
        { "disqualified", "Result = 20000, DQ = -1", 0, true },
        { "placed", "Result = 10000, Place = 2", 0, true },
        { "holding points", "Result = 10000", 16, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.swim);
        // All swimmers are deleted so each case starts with a single Ann. The desk is rebuilt
        // after seeding so it shows her new entry.
        db().exec("DELETE FROM Swimmer");
        const int kid = addSwimmer("Ann");
        Entry entry;
        entry.setDB(db());
        entry.AddSwimmer(kid, event, 2, 40.0f, 0, 0);
        db().exec(QStringLiteral("UPDATE Results SET %1").arg(QLatin1String(c.results)));
        db().exec("UPDATE Entry SET Points = ?", { c.points });
        open();
        pickClub();
        pick("lsKids", kid);
        control<QTableView>("entryGrid")
            ->setCurrentIndex(desk->gridModel()->index(0, EntryGridModel::Time));
        prompter.messages.clear();
        // A No is queued for every case. When the desk asks, the No keeps the entry and a second
        // click with Yes deletes it. When it does not ask, the unused No is dropped, so it cannot
        // answer a later prompt.
        prompter.answers.push_back(Prompter::No);
        click("Deletevent");
        if (c.asks) {
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.messages[0].text,
                "Are you sure you want to delete Ann Smith from event 7 with the results swum?");
            EXPECT_EQ(prompter.messages[0].title, "Delete Event");
            EXPECT_EQ(count("SELECT COUNT(*) FROM Entry"), 1);
            prompter.answers.push_back(Prompter::Yes);
            click("Deletevent");
        } else {
            EXPECT_TRUE(prompter.messages.empty());
            prompter.answers.clear();
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM Entry"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Results"), 0);
    }
}

TEST_F(EnterKidsTest, DeletingASwimmerAsksAndTakesItsEntries)
{
    const int free = addEvent({});
    const int kid = addSwimmer("Ann");
    const int keep = addSwimmer("Bea");
    Entry entry;
    entry.setDB(db());
    entry.AddSwimmer(kid, free, 2, 40.0f, 0, 0);
    entry.AddSwimmer(keep, free, 2, 41.0f, 0, 0);
    open();
    pickClub();
    pick("lsKids", kid);
    // The first click is answered No and must keep both swimmers. The second click has no answer
    // queued, and the swimmer must then be gone.
    prompter.answers.push_back(Prompter::No);
    click("DeleteSwimmer");
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(
        prompter.messages[0].text, "Are you sure you want to delete Ann Smith and all her events?");
    EXPECT_EQ(prompter.messages[0].title, "Delete Swimmer");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer"), 2);

    click("DeleteSwimmer");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer WHERE SwimmerKey = ?", { kid }), 0);
    // Only her own Entry, Results and Seeding rows go. Bea's entry is left in each table.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Entry"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Results"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Seeding"), 1);
    EXPECT_EQ(listed("lsKids"), QStringList({ "Bea Smith 10" }));
}

TEST_F(EnterKidsTest, FileMenuPrintsAndExportsTheClubs)
{
    // XYZ has no LSC of its own, and the default LSC set here is what the written file carries.
    const int xyz = addClub(QStringLiteral("XYZ"), {});
    const int lmn = addClub(QStringLiteral("LMN"), QStringLiteral("PV"));
    ASSERT_TRUE(settings.setDefLSC("OH"));
    open();
    EXPECT_EQ(listed("lsTeams"), QStringList({ "ABC", "LMN", "XYZ" }));
    // With no club picked, printing and saving do nothing: nothing is printed and no file name is
    // asked for.
    trigger("mnuEntry"); // no club picked
    trigger("mnuSaveSDI");
    EXPECT_TRUE(output.printed.isEmpty());
    EXPECT_TRUE(prompter.proposed.isEmpty());

    pickClub();
    trigger("mnuEntry");
    EXPECT_EQ(output.printed, QList<int>({ club }));
    output.printed.clear();
    // "Print all" prints every club in the list's alphabetical order, whatever club is picked.
    trigger("mnuPrintall");
    EXPECT_EQ(output.printed, QList<int>({ club, lmn, xyz }));

    // Cancelled: nothing written, the normal pointer back.
    trigger("mnuSaveSDI");
    ASSERT_EQ(prompter.proposed.size(), 1);
    // The proposed name is the club's LSC followed by its code, with ".sd3", inside the meet's
    // folder.
    EXPECT_EQ(prompter.proposed[0], QDir(m_dir.path()).filePath("NYABC.sd3"));
    EXPECT_TRUE(output.files.empty());
    // No file name was queued, which cancels the dialog. The busy pointer must have been shown
    // once and restored.
    EXPECT_EQ(prompter.busyDepth, 0);
    EXPECT_EQ(prompter.maxBusyDepth, 1);

    // Organisation index 1 reaches the written file as `swimOrg` 2. The contact and phone are
    // those stored by `addClub`.
    control<QComboBox>("cbSwimOrg")->setCurrentIndex(1);
    const QString chosen = m_dir.filePath("out.sd3");
    prompter.fileNames.push_back(chosen);
    trigger("mnuSaveSDI");
    ASSERT_EQ(output.files.size(), 1u);
    EXPECT_EQ(output.files[0].path, chosen);
    EXPECT_EQ(output.files[0].clubKey, club);
    EXPECT_EQ(output.files[0].swimOrg, 2);
    EXPECT_EQ(output.files[0].contact, "Jane Roe");
    EXPECT_EQ(output.files[0].phone, "555-0100");
    EXPECT_EQ(output.files[0].defaultLsc, "OH");
    EXPECT_TRUE(prompter.messages.empty());

    // A failed write shows its error text in one message, and the busy pointer is still restored.
    output.failWith = QStringLiteral("No space left on device");
    prompter.fileNames.push_back(chosen);
    trigger("mnuSaveSDI");
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains("No space left on device"));
    EXPECT_EQ(prompter.busyDepth, 0);
}

// "New/Edit team info" picks the club just added whatever the case typed; "Change team"
// moves the picked swimmer with its entries.
TEST_F(EnterKidsTest, ClubDialogsFromTheDesk)
{
    const int free = addEvent({});
    const int kid = addSwimmer("Ann");
    Entry entry;
    entry.setDB(db());
    entry.AddSwimmer(kid, free, 2, 40.0f, 0, 0);
    open();
    // The dialog is modal, so `click("NewTeam")` does not return until it closes. The zero-delay
    // timer runs inside the dialog's event loop, fills in a lower-case code and LSC, adds the team
    // and closes the dialog.
    QTimer::singleShot(0, desk.get(), [this] {
        auto *dialog = desk->findChild<AddTeam *>();
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit *>("txTeamCode")->setText("def");
        dialog->findChild<QComboBox *>("lscList")->setCurrentText("ny");
        dialog->findChild<QPushButton *>("AddTeam")->click();
        dialog->findChild<QPushButton *>("Cancel")->click();
    });
    click("NewTeam");
    // The new club is listed upper-cased as "DEF" and picked, even though "def" was typed.
    EXPECT_EQ(listed("lsTeams"), QStringList({ "ABC", "DEF" }));
    ASSERT_NE(control<QListWidget>("lsTeams")->currentItem(), nullptr);
    EXPECT_EQ(control<QListWidget>("lsTeams")->currentItem()->text(), "DEF");
    const int def = control<QListWidget>("lsTeams")->currentItem()->data(Qt::UserRole).toInt();

    pickClub();
    pick("lsKids", kid);
    // The same timer trick drives "Change team": it checks the swimmer shown in the dialog, picks
    // the new club by key and confirms.
    QTimer::singleShot(0, desk.get(), [this, def] {
        auto *dialog = desk->findChild<ChangeTeam *>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->findChild<QLabel *>("lbKidname")->text(), "Ann Smith 10");
        auto *teams = dialog->findChild<QListWidget *>("lsTeams");
        for (int i = 0; i < teams->count(); ++i) {
            if (teams->item(i)->data(Qt::UserRole).toInt() == def)
                teams->setCurrentRow(i);
        }
        dialog->findChild<QPushButton *>("btChange")->click();
    });
    click("btChgTeam");
    EXPECT_EQ(swimmerField(kid, "TeamKey").toInt(), def);
    // She moves with her entry, so listing the new club shows her.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Entry WHERE SwimmerKey = ?", { kid }), 1);
    pickClub(def);
    EXPECT_EQ(listed("lsKids"), QStringList({ "Ann Smith 10" }));
}
