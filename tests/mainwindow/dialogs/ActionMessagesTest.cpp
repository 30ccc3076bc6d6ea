/*
 * Checks that commands and dialogs across the program show the user text that matches what they
 * did, all against one test meet. The fixture builds a 200 free numbered 14, a relay and a diving
 * event in one session, writes the meet's settings, and points the current folder at the meet.
 * Each table row runs its own scenario through a lambda that returns what the user would see, and
 * the loop compares it under a trace naming the row. All rows share the fixture's prompter,
 * printer and database, so a later row sees what earlier rows stored.
 */
#include "entries/EntryDeskOutput.h"
#include "entries/Swimmers.h"
#include "entries/dialogs/EnterKids.h"
#include "entries/team.h"
#include "foundation/SetupData.h"
#include "interchange/SDIFile.h"
#include "interchange/SdiText.h"
#include "interchange/dialogs/ExportResults.h"
#include "interchange/dialogs/SdiCommands.h"
#include "mainwindow/WindowTestSupport.h"
#include "meet/RecordNames.h"
#include "meet/Sessions.h"
#include "meet/dialogs/EditMeetEvents.h"
#include "meet/dialogs/EditRecords.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "print/clsPrinters.h"
#include "printouts/dialogs/printSheets.h"
#include "scoring/dialogs/ScoreWholemeet.h"
#include "support/TestMeetDb.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>

#include <functional>
#include <tuple>

namespace {

// An entry-desk output that prints nothing and reports every team file as written, so the entry
// desk runs without a printer or files.
class NoDeskOutput : public EntryDeskOutput
{
public:
    void printTeamEntry(Database &, clsPrinters &, int) override { }
    bool writeTeamFile(Database &, clsPrinters &, const TeamFile &, QString *) override
    {
        return true;
    }
};

// Finds a control by object name anywhere under the window; the expectation names a missing
// control in the failure output.
template<typename T>
T *control(QWidget &window, const char *name)
{
    T *widget = window.findChild<T *>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Selects the row whose item carries `key` as its user-role data; with no match the current row
// stays, and with several the last one wins.
void choose(QListWidget *list, int key)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->data(Qt::UserRole).toInt() == key)
            list->setCurrentRow(i);
    }
}

// The first and last records of an entry file, given as column-and-text pairs.
const QByteArray A0 = columns({ { 1, "A0" }, { 12, "01" } });
const QByteArray Z0 = columns({ { 1, "Z0" } });

// A club record: for example, code "NUM" gives club code "PCNUM" and name "NUM Swim Club".
QByteArray c1(const QByteArray &code)
{
    return columns({ { 1, "C1" }, { 12, "PC" + code }, { 18, code + " Swim Club" } });
}

// A senior women's 200 free entry; `number` is the file's event number (blank: none).
QByteArray d0(const QByteArray &name, const QByteArray &number)
{
    return columns(
        { { 1, "D0" }, { 12, name }, { 64, "15" }, { 66, "F" }, { 67, "F" }, { 68, "200" },
            { 72, "1" }, { 73, number }, { 77, "UNOV" }, { 89, "2:10.00" }, { 97, "Y" } });
}

// A relay entry record for the relay lettered `letter`, with a 1:55.00 seed.
QByteArray e0(const QByteArray &letter)
{
    return columns({ { 1, "E0" }, { 12, letter }, { 21, "F" }, { 22, "200" }, { 26, "6" },
        { 31, "UNOV" }, { 46, "1:55.00" }, { 54, "Y" } });
}

// The meet of the table: the senior women's 200 free numbered 14 and a 200 free relay in
// session "Day", a diving event, and the meet's settings file beside it.
class ActionMessages : public TestMeetDb
{
protected:
    // The reopen files are removed before setDataPath writes this meet's settings. The current
    // folder is then set to the meet's folder, where the save and web-page rows expect their
    // paths.
    void SetUp() override
    {
        TestMeetDb::SetUp();
        forgetMeetToReopen();
        ASSERT_TRUE(SetupData().setDataPath(db().path()));
        AppPaths::setCurrentFolder(folder());
        free = addEvent(1, false, QStringLiteral("F"), false, 200, 99);
        // With the free numbered 14, a file entry naming event 12 cannot match it, and the entry
        // desk reaches the event by typing 14.
        db().exec(
            QStringLiteral("UPDATE Events SET EventNumber = '14' WHERE EventKey = ?"), { free });
        relay = addEvent(6, false, QStringLiteral("F"), false, 200, 99);
        diving = addEvent(8);
        Sessions sessions;
        sessions.setDB(db());
        const int day = sessions.add(QStringLiteral("Day"), 0, QStringLiteral("N"), 1);
        // All three events join the one session, which the records grid reaches as row 0 of its
        // session list.
        for (int key : { free, relay, diving })
            sessions.addEventToSession(key, day);
    }
    // Clears the current folder so the next test does not start in this meet's folder.
    void TearDown() override { AppPaths::setCurrentFolder({}); }

    // The entry file written into a folder of its own under the meet's folder.
    QString entryFile(const QString &sub, const QString &name, const QList<QByteArray> &records)
    {
        // Each record goes through line() before the records are joined. A failed write is
        // recorded, but the path is still returned.
        QDir(folder()).mkpath(sub);
        QByteArray bytes;
        for (const QByteArray &record : records)
            bytes += line(record);
        const QString path = QDir(QDir(folder()).filePath(sub)).filePath(name);
        EXPECT_TRUE(writeBytes(path, bytes));
        return path;
    }

    // Collects statuses, messages and offered paths; file names queued in fileNames answer the
    // commands' file dialogs.
    ScriptedPrompter prompter;
    clsPrinters printer;
    int free = 0;
    int relay = 0;
    int diving = 0;
};

} // namespace

// What a command tells the user is what happened, in the case that showed it telling
// something else.
TEST_F(ActionMessages, EachCommandSaysWhatHappened)
{
    // Each `seen` runs only inside the loop below, so rows run in table order against the same
    // database.
    const struct
    {
        const char *what;
        std::function<QString()> seen;
        QString expected;
    } rows[] = {
        { "the records grid shows times as times and diving records as points",
            [&] {
                // The inserts below use name keys 1 and 2 for the two names added here.
                RecordNames names;
                names.setDB(db());
                names.addName(QStringLiteral("Meet"));
                names.addName(QStringLiteral("Pool"));
                // A free time of 100.5 should show as 1:00.50 and 58.0 as 58.00, while the diving
                // record of 245.5 is points and shows as 245.50.
                for (const auto &[event, name, time] : { std::tuple { free, 1, 100.5 },
                         { free, 2, 58.0 }, { diving, 1, 245.5 }, { diving, 2, 0.0 } })
                    db().exec(QStringLiteral("INSERT INTO Records (RNameKey, EventKey, Holder, "
                                             "RecordTime) VALUES (?, ?, 'Ann Lee', ?)"),
                        { name, event, time });
                EditRecords dialog(db(), prompter);
                // Choosing the session fills the event list that `choose` searches.
                control<QListWidget>(dialog, "lsSessions")->setCurrentRow(0);
                QStringList shown;
                for (int event : { free, diving }) {
                    choose(control<QListWidget>(dialog, "lsEvents"), event);
                    QAbstractItemModel *grid = control<QTableView>(dialog, "timeGrid")->model();
                    shown << grid->index(0, 2).data().toString();
                    // Only the free's second record is read; the diving row's second record is
                    // never shown.
                    if (event == free)
                        shown << grid->index(1, 2).data().toString();
                }
                return shown.join(QLatin1Char(' '));
            },
            QStringLiteral("1:00.50 58.00 245.50") },
        { "an entry whose event the meet numbers otherwise names the file's number",
            [&] {
                SDIFile sdi;
                sdi.setDB(db());
                // The entry names event 12, which the meet numbers 14, so the first message
                // reports it. The swimmer's name is padded to 28 characters. value(0) gives an
                // empty string if no message came.
                return sdi
                    .readteamsd3(entryFile(QStringLiteral("numbered"), QStringLiteral("n.sd3"),
                        { A0, c1("NUM"), d0("Harper, Ann", "12"), Z0 }))
                    .messages.value(0);
            },
            QStringLiteral("No such event: %1 Senior200  Free (event 12 in the file)")
                .arg(QStringLiteral("Harper, Ann").leftJustified(28)) },
        { "a file read again counts what it stored, not the relays already there",
            [&] {
                // The second reading finds the club, swimmer and both entries (individual and
                // relay) already stored. It therefore reports zeros, with 2 entries already in the
                // meet.
                const QString path = entryFile(QStringLiteral("again"), QStringLiteral("a.sd3"),
                    { A0, c1("SSC"), d0("Lee, Bo", ""), e0("A"), Z0 });
                SDIFile sdi;
                for (int reading = 0; reading < 2; ++reading) {
                    // Each import asks for one file name, so the path is queued once per reading.
                    prompter.fileNames.push_back(path);
                    SdiCommands::importEntryFile(sdi, db(), nullptr, prompter, {});
                }
                return prompter.status2;
            },
            QStringLiteral("a.sd3: 0 clubs and 0 swimmers added, 0 entries made, 2 entries "
                           "already in the meet (seed times updated).") },
        { "Import all files reports what the whole command did",
            [&] {
                // Only the first file is picked. The expected "2 of 2 files" shows the command
                // also read the .cl2 file in the same folder.
                const QString first = entryFile(QStringLiteral("all"), QStringLiteral("a.sd3"),
                    { A0, c1("AAA"), d0("Ash, Amy", ""), Z0 });
                entryFile(QStringLiteral("all"), QStringLiteral("b.cl2"),
                    { A0, c1("BBB"), d0("Birch, Bea", ""), Z0 });
                SDIFile sdi;
                prompter.fileNames.push_back(first);
                SdiCommands::importAllFiles(sdi, db(), nullptr, prompter, {});
                return prompter.status2;
            },
            QStringLiteral("2 of 2 files imported: 2 clubs and 2 swimmers added, 2 entries "
                           "made.") },
        { "Save as Rv6 meet file says what it wrote where, in names a file system takes",
            [&] {
                // In the expected names, the escape, tab and bell characters become '-'. The .rv4
                // name is the first eight of those characters, "-Spring-".
                db().exec(QStringLiteral("UPDATE Meet SET MeetName = ?"),
                    { QStringLiteral("\x1bSpring\tOpen\a") });
                EditMeetEvents dialog(db(), prompter);
                control<QAction>(dialog, "mnusave")->trigger();
                return prompter.status1;
            },
            QStringLiteral("Meet file saved as %1 and %2")
                .arg(QDir(folder()).filePath(QStringLiteral("-Spring-Open-.rv6")),
                    QDir(folder()).filePath(QStringLiteral("-Spring-.rv4"))) },
        { "Print with every event asked for and no session chosen names what is missing",
            [&] {
                // printAll is checked and no session is chosen. The last message is the result, or
                // an empty string if there was none.
                printSheets dialog(db(), printer, prompter);
                control<QCheckBox>(dialog, "printAll")->setChecked(true);
                control<QPushButton>(dialog, "Printit")->click();
                return prompter.messages.empty() ? QString() : prompter.messages.back().text;
            },
            QStringLiteral("No session is chosen. Choose the session whose events are to "
                           "print, or read an event list with \"From file\".") },
        { "the export dialog shows the sanction typed when the meet was made",
            [&] {
                // The sanction is stored straight into the Meet table; the dialog must show it on
                // opening.
                db().exec(QStringLiteral("UPDATE Meet SET Sanction = 'NE-26-014'"));
                SDIFile sdi;
                ExportResults dialog(db(), sdi, printer, prompter);
                return control<QLineEdit>(dialog, "txSanction")->text();
            },
            QStringLiteral("NE-26-014") },
        { "the score web page is offered in the meet's folder",
            [&] {
                ScoreWholemeet window(db(), printer, prompter);
                window.webPage();
                // The last path offered to a save prompt decides the folder. With none offered,
                // value() gives an empty path.
                return QFileInfo(prompter.initialPaths.value(prompter.initialPaths.size() - 1))
                    .absolutePath();
            },
            QDir(folder()).absolutePath() },
        { "the entry desk replaces \"Illegal time\" with the entry it stored next",
            [&] {
                team clubs;
                clubs.setDB(db());
                // A 15-year-old girl of a new club, so she can enter the senior women's free
                // numbered 14.
                const int club = clubs.AddTeam(QStringLiteral("DSK"), {}, {}, {});
                Swimmers swimmers;
                swimmers.setDB(db());
                QString sex = QStringLiteral("F");
                const int kid = swimmers.AddSwimmer(QStringLiteral("Cy"), {}, QStringLiteral("Ray"),
                    {}, 15, QDate(), sex, {}, club, { true, false });
                NoDeskOutput output;
                EnterKids desk(db(), printer, prompter, output);
                choose(control<QListWidget>(desk, "lsTeams"), club);
                choose(control<QListWidget>(desk, "lsKids"), kid);
                control<QLineEdit>(desk, "txEvnum")->setText(QStringLiteral("14"));
                QStringList shown;
                // The first time is refused with "Illegal time". The second must replace that
                // status message, not add to it.
                for (const char *time : { "75.5", "2:10.00" }) {
                    control<QLineEdit>(desk, "txTime")->setText(QLatin1String(time));
                    control<QPushButton>(desk, "EnterTime")->click();
                    shown << control<QStatusBar>(desk, "status")->currentMessage();
                }
                return shown.join(QLatin1String(" / "));
            },
            QStringLiteral("Illegal time / Entered in event 14") },
    };
    // SCOPED_TRACE attaches the row's description to any failure inside the iteration.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.seen(), row.expected);
    }
}
