#include "meet/dialogs/CreateMeet.h"

#include "foundation/SetupData.h"
#include "platform/prompts/ScriptedPrompter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Keeps the folder and name the save box was opened with, which ScriptedPrompter drops.
class SaveBoxPrompter : public ScriptedPrompter
{
public:
    QString saveFileName(
        const QString &title, const QString &filter, const QString &initialPath) override
    {
        saveBoxPaths << initialPath;
        return ScriptedPrompter::saveFileName(title, filter, initialPath);
    }
    QStringList saveBoxPaths;
};

class CreateMeetTest : public ::testing::Test
{
protected:
    template<typename T = QLineEdit>
    T *control(const char *name)
    {
        T *widget = dialog.findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void type(const char *name, const QString &text) { control(name)->setText(text); }
    void press(const char *name) { control<QPushButton>(name)->click(); }
    QString statusText() { return control<QStatusBar>("status")->currentMessage(); }

    // Runs one modal opening; body acts on the open dialog and must close it.
    int runOpening(const std::function<void()> &body)
    {
        QTimer::singleShot(0, &dialog, [&] {
            body();
            if (dialog.isVisible())
                dialog.reject();
        });
        return dialog.exec();
    }

    SaveBoxPrompter prompter;
    CreateMeet dialog { prompter };
};

} // namespace

TEST_F(CreateMeetTest, SaveChecksEachEntryAndKeepsTheLastMessage)
{
    const char *const noLocation = "No location: the meet location is missing";
    struct Case
    {
        const char *start;
        const char *end;
        const char *location;
        bool accepted;
        int beeps;
        const char *message;
    };
    const Case cases[] = {
        { "06-14-2026", "06-15-2026", "Pool", true, 0, "" },
        { "06-14-2026", "06-14-2026", "Pool", true, 0, "" },
        // A meet cannot end before it starts.
        { "06-14-2026", "06-01-2026", "Pool", false, 1, "The end date is before the start date" },
        { "6/14/26", "2026-06-15", "Pool", true, 0, "" },
        { "13-14-2026", "06-15-2026", "Pool", false, 1, "Illegal start date" },
        { "06-14-2026", "June", "Pool", false, 1, "Illegal end date" },
        { "06-14-2026", "06-15-2026", "   ", false, 1, noLocation },
        { "06-14-2026", "06-01-2026", "", false, 2, noLocation },
        { "02-30-2026", "06-15-2026", "", false, 2, noLocation },
        { "x", "y", "", false, 3, noLocation },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 '%3'").arg(c.start, c.end, c.location).toStdString());
        prompter.beeps = 0;
        prompter.fileNames.push_back("/meets/spring.sqlite");
        const int result = runOpening([&] {
            type("txMeetname", "Spring Open");
            press("pickfile");
            type("txDate", c.start);
            type("txEnddate", c.end);
            type("txLocation", c.location);
            press("OK");
            EXPECT_EQ(statusText(), QLatin1String(c.message));
        });
        EXPECT_EQ(result == QDialog::Accepted, c.accepted);
        EXPECT_EQ(prompter.beeps, c.beeps);
    }
}

TEST_F(CreateMeetTest, SaveHandsOverTheEntries)
{
    prompter.fileNames.push_back("/meets/Spring Open.sqlite");
    const int result = runOpening([&] {
        type("txMeetname", " Spring Open ");
        type("txLocation", " Lakeside Pool ");
        type("txDate", "06-14-2026");
        type("txEnddate", "06-16-2026");
        type("txSanction", "  S-123  ");
        control<QRadioButton>("opPrelims")->click();
        control<QRadioButton>("opCourse(2)")->click();
        press("pickfile");
        EXPECT_EQ(control("txfilename")->text(), "/meets/Spring Open.sqlite");
        press("OK");
    });
    ASSERT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog.getFilename(), "/meets/Spring Open.sqlite");
    EXPECT_EQ(dialog.getTitle(), " Spring Open ");
    EXPECT_EQ(dialog.getLocation(), " Lakeside Pool ");
    EXPECT_EQ(dialog.getSanction(), "S-123");
    EXPECT_EQ(dialog.getStartDate(), QDate(2026, 6, 14));
    EXPECT_EQ(dialog.getEnddate(), QDate(2026, 6, 16));
    EXPECT_EQ(dialog.getCourseKey(), 3);
    EXPECT_TRUE(dialog.getFinals());
}

// The proposal is the meet's name as typed, in a folder of the same name: changed only where a
// file system refuses it (separators and the characters shared folders and USB sticks refuse,
// dots and blanks at either end) and cut only where the name would grow too long for a file
// name, by whole characters. (That the longest name proposed still makes a meet is the main
// window's test.)
TEST_F(CreateMeetTest, FileChoiceNeedsATitleAndProposesTheWholeName)
{
    const QDir meets(SetupData().getMeetsPath());
    const QString swimmer = QString::fromUtf8("\U0001F3CA"); // two UTF-16 units, four bytes
    struct Case
    {
        const char *what;
        QString title;
        QString proposed; // empty: a leading part of the title, cut
    };
    const Case cases[] = {
        { "forty characters", "Sierra Championships Long Course Finals!",
            "Sierra Championships Long Course Finals!" },
        { "separators", "U/12 \\ 13-14 Open", "U-12 - 13-14 Open" },
        { "refused by shared folders", "Finals: A*B? \"C\" <D>|E", "Finals- A-B- -C- -D--E" },
        { "control characters", "Spring\tOpen\n", "Spring-Open-" },
        { "dots and blanks at the ends", " ..Hidden Meet. . ", "Hidden Meet" },
        { "nothing left", " ../ ", "-" },
        { "only dots", "...", "Meet" },
        { "too long", QString(600, QLatin1Char('x')), {} },
        { "too long, two bytes a character", QString(600, QChar(0xE9)), {} },
        { "too long, characters of two units", swimmer.repeated(300), {} },
    };
    runOpening([&] {
        press("pickfile");
        EXPECT_EQ(statusText(), "Must enter meet name first");
        EXPECT_TRUE(prompter.saveBoxPaths.isEmpty());

        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            prompter.saveBoxPaths.clear();
            type("txMeetname", c.title);
            press("pickfile");
            ASSERT_EQ(prompter.saveBoxPaths.size(), 1);
            const QFileInfo proposal(prompter.saveBoxPaths[0]);
            const QString base = proposal.completeBaseName();
            EXPECT_EQ(proposal.absoluteFilePath(), meets.filePath(base + "/" + base + ".sqlite"));
            if (!c.proposed.isEmpty()) {
                EXPECT_EQ(base, c.proposed);
            } else {
                EXPECT_TRUE(c.title.startsWith(base));
                EXPECT_FALSE(base.back().isHighSurrogate()) << "a character cut in two";
                // Far longer than any title a meet has: cut for the file system only.
                EXPECT_GE(QFile::encodeName(base).size(), 150) << base.size();
            }
            // The save box opened in the folder it proposes; a cancel takes it away again.
            EXPECT_FALSE(meets.exists(base));
        }
    });
    EXPECT_EQ(prompter.beeps, 1);
}

// Save without a file makes no meet; the user is told so instead of believing it exists, and
// the dialog stays open with everything typed so a file can still be chosen.
TEST_F(CreateMeetTest, CancelledSaveBoxLeavesNoFileAndSaveSaysNoMeetWasCreated)
{
    prompter.fileNames.push_back("/meets/first.sqlite");
    const int result = runOpening([&] {
        type("txMeetname", "Meet");
        type("txLocation", "Pool");
        type("txSanction", "S-1");
        control<QRadioButton>("opPrelims")->click();
        press("pickfile");
        press("pickfile"); // cancelled: no queued name
        EXPECT_TRUE(control("txfilename")->text().isEmpty());
        press("OK");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(control("txMeetname")->text(), "Meet");
        EXPECT_EQ(control("txLocation")->text(), "Pool");
        EXPECT_EQ(control("txSanction")->text(), "S-1");
        EXPECT_TRUE(control<QRadioButton>("opPrelims")->isChecked());
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(dialog.getFilename().isEmpty());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
        "No file was chosen for the meet database, so no meet was created.");

    // With a file chosen, Save says nothing.
    prompter.messages.clear();
    prompter.fileNames.push_back("/meets/second.sqlite");
    runOpening([&] {
        type("txMeetname", "Meet");
        type("txLocation", "Pool");
        press("pickfile");
        press("OK");
    });
    EXPECT_EQ(dialog.getFilename(), "/meets/second.sqlite");
    EXPECT_TRUE(prompter.messages.empty());
}

// A meet's settings live in its folder: each new meet is proposed a folder of its own, and a
// folder that holds another meet already is taken only when the user agrees to share it.
TEST_F(CreateMeetTest, ProposesAFolderPerMeetAndAsksBeforeSharingOne)
{
    const QDir meets(SetupData().getMeetsPath());
    const QString proposed = meets.filePath("Spring Open/Spring Open.sqlite");
    QTemporaryDir shared;
    ASSERT_TRUE(shared.isValid());
    QFile other(QDir(shared.path()).filePath("winter.sqlite"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    const QString intoShared = QDir(shared.path()).filePath("spring.sqlite");

    struct Case
    {
        const char *name;
        QString chosen; // empty: the save box is cancelled
        int answer; // to the sharing question, when one is asked
        bool asked;
        QString handedOver;
        bool folderKept;
    };
    const Case cases[] = {
        { "proposal taken", proposed, 0, false, proposed, true },
        { "box cancelled", {}, 0, false, {}, false },
        { "shared, yes", intoShared, Prompter::Yes, true, intoShared, false },
        { "shared, no", intoShared, Prompter::No, true, {}, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prompter.saveBoxPaths.clear();
        prompter.messages.clear();
        if (!c.chosen.isEmpty())
            prompter.fileNames.push_back(c.chosen);
        if (c.asked)
            prompter.answers.push_back(c.answer);
        const int result = runOpening([&] {
            type("txMeetname", "Spring Open");
            type("txLocation", "Pool");
            press("pickfile");
            EXPECT_EQ(control("txfilename")->text(), c.handedOver);
            if (!c.handedOver.isEmpty())
                press("OK");
        });
        ASSERT_EQ(prompter.saveBoxPaths.size(), 1);
        EXPECT_EQ(prompter.saveBoxPaths[0], proposed);
        EXPECT_EQ(result == QDialog::Accepted, !c.handedOver.isEmpty());
        EXPECT_EQ(dialog.getFilename(), c.handedOver);
        ASSERT_EQ(prompter.messages.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_TRUE(prompter.messages[0].text.contains("winter.sqlite"))
                << prompter.messages[0].text.toStdString();
        }
        // The meet's folder is left for the new database only when it goes there.
        EXPECT_EQ(meets.exists("Spring Open"), c.folderKept);
        meets.rmdir("Spring Open");
    }
}

// A message stays only while its cause does: fixing the entry it is about clears it.
TEST_F(CreateMeetTest, StatusMessageClearsOnceItsCauseIsFixed)
{
    struct Case
    {
        const char *field; // typed into before Save
        const char *bad;
        const char *message;
        const char *stillBad; // typed on, the entry is still wrong
        const char *fixed;
    };
    const Case cases[] = {
        { "txDate", "13-14-2026", "Illegal start date", "x", "06-14-2026" },
        { "txEnddate", "June", "Illegal end date", "x", "06-15-2026" },
        { "txEnddate", "06-01-2026", "The end date is before the start date", "x", "06-14-2026" },
        { "txLocation", "", "No location: the meet location is missing", " ", "Pool" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        runOpening([&] {
            type("txMeetname", "Meet");
            type("txLocation", "Pool");
            type("txDate", "06-14-2026");
            type("txEnddate", "06-15-2026");
            type(c.field, c.bad);
            press("OK");
            EXPECT_EQ(statusText(), QLatin1String(c.message));
            QTest::keyClicks(control(c.field), c.stillBad);
            EXPECT_EQ(statusText(), QLatin1String(c.message));
            control(c.field)->clear();
            QTest::keyClicks(control(c.field), c.fixed);
            EXPECT_EQ(statusText(), QString());
        });
    }

    runOpening([&] {
        press("pickfile");
        EXPECT_EQ(statusText(), "Must enter meet name first");
        QTest::keyClicks(control("txMeetname"), "Meet");
        EXPECT_EQ(statusText(), QString());
    });
}

// A file chosen in one opening must never come back from the next, nor from a cancel.
TEST_F(CreateMeetTest, EveryOpeningStartsAfresh)
{
    prompter.fileNames.push_back("/meets/first.sqlite");
    runOpening([&] {
        type("txMeetname", "Meet");
        type("txLocation", "Pool");
        control<QRadioButton>("opPrelims")->click();
        control<QRadioButton>("opCourse(1)")->click();
        press("pickfile");
        press("cancel");
    });
    EXPECT_TRUE(dialog.getFilename().isEmpty());

    const QString today = QDate::currentDate().toString("MM-dd-yyyy");
    const int result = runOpening([&] {
        EXPECT_TRUE(control("txMeetname")->text().isEmpty());
        EXPECT_TRUE(control("txfilename")->text().isEmpty());
        EXPECT_EQ(control("txDate")->text(), today);
        EXPECT_EQ(control("txEnddate")->text(), today);
        EXPECT_TRUE(control<QRadioButton>("optimedFinals")->isChecked());
        EXPECT_TRUE(control<QRadioButton>("opCourse(0)")->isChecked());
        type("txLocation", "Pool");
        press("OK");
    });
    // Without a file Save keeps the dialog open; the earlier opening's file is not handed back.
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(dialog.getFilename().isEmpty());
    EXPECT_EQ(dialog.getCourseKey(), 1);
    EXPECT_FALSE(dialog.getFinals());
    EXPECT_EQ(dialog.getStartDate(), QDate::currentDate());
}
