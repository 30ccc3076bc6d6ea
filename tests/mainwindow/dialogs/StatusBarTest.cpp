#include "mainwindow/ui/Rivo6.h"
#include "mainwindow/ui/StatusPanel.h"

#include "foundation/SetupData.h"
#include "mainwindow/WindowTestSupport.h"
#include "meet/Events.h"
#include "meet/Meet.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "scoring/Scoring.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The program's prompter hands every status text to the window (main); so does this one.
class WindowPrompter : public ScriptedPrompter
{
public:
    void status(const QString &text, int panel) override
    {
        ScriptedPrompter::status(text, panel);
        if (window)
            panel == 2 ? window->setStatus2(text) : window->setStatus1(text);
    }

    Rivo6 *window = nullptr;
};

QByteArray record(std::initializer_list<std::pair<int, QByteArray>> fields)
{
    QByteArray out(160, ' ');
    for (const auto &[first, bytes] : fields)
        out.replace(first - 1, bytes.size(), bytes);
    return out + "\r\n";
}

// A club with one swimmer entered in the girls' 11-12 50 yard free (distance as given).
void writeEntryFile(const QString &path, const QByteArray &club, const QByteArray &distance)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(record({ { 1, "A0" } }) + record({ { 1, "C1" }, { 12, club }, { 18, "A Club" } })
        + record({ { 1, "D0" }, { 12, "Harper, Ann" }, { 56, "03072014" }, { 64, "11" },
            { 66, "F" }, { 67, "F" }, { 68, distance }, { 72, "1" }, { 77, "1112" },
            { 89, "30.15" }, { 97, "Y" } })
        + record({ { 1, "Z0" } }));
}

} // namespace

// The status bar shows the meet's name and one message: each message replaces the one before
// (an import's summary does not stay for the rest of the run), and one too long for the bar
// is shown with its middle left out and whole in its tooltip.
TEST(StatusBarTest, AMessageReplacesTheLastAndIsShownWhole)
{
    forgetMeetToReopen();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sierra.sqlite"));
    {
        ScriptedPrompter quiet;
        ScriptedForms noForms;
        MeetWorkspace builder(quiet, noForms);
        ASSERT_TRUE(builder.createMeetDatabase(path, [](Meet &meet) {
            meet.CreateMeet();
            meet.setMeetname(QStringLiteral("Sierra Championship"));
            meet.update();
        }));
    }
    {
        auto db = Database::open(path);
        Events events;
        events.setDB(*db);
        events.openTable();
        events.AddNew();
        events.setEventNumber(QStringLiteral("1"));
        events.setSex(QStringLiteral("F"));
        events.setMinage(11);
        events.setMaxage(12);
        events.setDistance(50);
        events.setStrokeKey(1);
        events.setSeedCourseKey(1);
        events.update();
    }
    const QString kept = dir.filePath(QStringLiteral("kept.cl2"));
    const QString declined = dir.filePath(QStringLiteral("declined.cl2"));
    writeEntryFile(kept, "PCSSC", "50");
    writeEntryFile(declined, "PCNEW", "400"); // no such event: the import asks to keep it

    WindowPrompter prompter;
    ScriptedForms forms;
    Rivo6 window(prompter, forms);
    prompter.window = &window;
    window.openMeetDatabase(path);
    window.show();
    QApplication::processEvents();
    auto *meetName = window.findChild<StatusPanel *>(QStringLiteral("Meet Name"));
    auto *message = window.findChild<StatusPanel *>(QStringLiteral("status"));
    ASSERT_TRUE(meetName && message);

    // Closes the list of entries without an event that a declined file shows.
    auto closeModal = [] {
        QTimer::singleShot(0, [] {
            if (QWidget *shown = QApplication::activeModalWidget())
                shown->close();
        });
    };
    const QString longPath = QStringLiteral(
        "/home/director/poolwick/meets/Sierra Championship/printouts/Sierra Championship "
        "Heat sheets 2026-06-14 09.30.12.pdf");
    const struct
    {
        const char *what;
        std::function<void()> act;
        QString shown;
        bool tooLong = false;
    } steps[] = {
        { "an entry file kept",
            [&] {
                prompter.fileNames.push_back(kept);
                window.findChild<QAction *>(QStringLiteral("mnuImportSDI"))->trigger();
            },
            QStringLiteral("kept.cl2: 1 club and 1 swimmer added, 1 entry made.") },
        { "a long message", [&] { tellSavedAs(prompter, QStringLiteral("Printout"), longPath); },
            QStringLiteral("Printout saved as ") + longPath, true },
        { "a results file read, its name long",
            [&] {
                prompter.status(QStringLiteral("Sierra Championship results of the second day "
                                               "2026-06-14.sd3: 0 clubs and 0 swimmers added, 0 "
                                               "entries made, 32 entries already in the meet "
                                               "(results updated)."),
                    1);
            },
            QStringLiteral("Sierra Championship results of the second day 2026-06-14.sd3: 0 clubs "
                           "and 0 swimmers added, 0 entries made, 32 entries already in the meet "
                           "(results updated)."),
            true },
        { "a short message in the other panel",
            [&] { prompter.status(QStringLiteral("Illegal time"), 2); },
            QStringLiteral("Illegal time") },
        { "an entry file not kept",
            [&] {
                prompter.fileNames.push_back(declined);
                prompter.answers.push_back(Prompter::No);
                closeModal();
                window.findChild<QAction *>(QStringLiteral("mnuImportSDI"))->trigger();
            },
            QStringLiteral("\"declined.cl2\" was not kept: nothing of it is in the meet.") },
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        QApplication::processEvents();
        EXPECT_EQ(message->text(), step.shown);
        EXPECT_EQ(meetName->text(), QStringLiteral("Sierra Championship"));
        // Whole on the bar, or with its middle left out and whole in the tooltip.
        EXPECT_LE(message->geometry().right(), window.statusBar()->width());
        const QString shown = message->shownText();
        EXPECT_EQ(shown != step.shown, step.tooLong) << shown.toStdString();
        if (shown == step.shown) {
            EXPECT_TRUE(message->toolTip().isEmpty());
        } else {
            const QStringList ends = shown.split(QChar(0x2026));
            ASSERT_EQ(ends.size(), 2) << shown.toStdString();
            EXPECT_TRUE(step.shown.startsWith(ends[0]) && step.shown.endsWith(ends[1]));
            // Whole words are left out, never a part of one ("32 entr…eet").
            EXPECT_TRUE(ends[0].endsWith(QLatin1Char(' ')) && ends[1].startsWith(QLatin1Char(' ')))
                << shown.toStdString();
            EXPECT_EQ(message->toolTip(), step.shown);
        }
    }
    // Nothing of the file not kept is on screen: its club, shown while it was read, neither.
    EXPECT_TRUE(prompter.statusTexts.contains(QStringLiteral("NEW")));
    EXPECT_EQ(prompter.messages.size(), 1u) << "only the question to keep the file";
    QListWidget *clubs = window.findChild<QListWidget *>(QStringLiteral("lsTeams"));
    for (int i = 0; i < clubs->count(); ++i)
        EXPECT_FALSE(clubs->item(i)->text().contains(QLatin1String("NEW")));
    EXPECT_EQ(clubs->count(), 1);
}

// A meet whose places were made at another type than its settings hold (here two levels, the
// settings the single level) is placed at its type as it opens, and the bar says so after the
// meet's name is shown, until the next message.
TEST(StatusBarTest, TheMeetPlacedAtItsTypeIsSaidAfterItOpens)
{
    forgetMeetToReopen();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tahoe.sqlite"));
    {
        ScriptedPrompter quiet;
        ScriptedForms noForms;
        MeetWorkspace builder(quiet, noForms);
        ASSERT_TRUE(builder.createMeetDatabase(path, [](Meet &meet) {
            meet.CreateMeet();
            meet.setMeetname(QStringLiteral("Tahoe Invitational"));
            meet.update();
        }));
        ASSERT_TRUE(SetupData().setDataPath(path));
        ASSERT_TRUE(SetupData().putScoreLevel(QStringLiteral("Single")));
        Scoring scoring;
        scoring.setDB(*builder.database());
        Scoring::PlaceType two;
        two.level = QStringLiteral("TwoLevel");
        Transaction tx(*builder.database());
        scoring.recordPlaceType(two);
        tx.commit();
    }
    // Opened by the window below, not as it starts.
    forgetMeetToReopen();
    WindowPrompter prompter;
    ScriptedForms forms;
    Rivo6 window(prompter, forms);
    prompter.window = &window;
    window.openMeetDatabase(path);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.findChild<StatusPanel *>(QStringLiteral("Meet Name"))->text(),
        QStringLiteral("Tahoe Invitational"));
    EXPECT_EQ(window.findChild<StatusPanel *>(QStringLiteral("status"))->text(),
        QStringLiteral("The meet is placed at its type of places"));
    EXPECT_TRUE(prompter.messages.empty());
}
