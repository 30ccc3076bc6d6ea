#include "mainwindow/ui/EntryCommands.h"

#include "entries/EntryDeskOutput.h"
#include "entries/dialogs/EnterKids.h"
#include "entries/team.h"
#include "foundation/SetupData.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainMenuTree.h"
#include "mainwindow/MeetWorkspace.h"
#include "mainwindow/WindowTestSupport.h"
#include "platform/db/Database.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "print/clsPrinters.h"
#include "support/MeetFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using Window = QuietWindow;

QList<QByteArray> fileRecords(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A built meet with a club NY/ABC among its clubs, two recording printers installed.
class EntryCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        path = m_dir.filePath("meet.sqlite");
        m_db = MeetFixture::createMeet(path);
        MeetFixture::Options options;
        options.clubs = 3;
        options.swimmers = 12;
        meet = MeetFixture::build(*m_db, options);
        team clubs;
        clubs.setDB(*m_db);
        club = clubs.AddTeam("ABC", "Abc Aquatics", "Abc", "NY");
        m_db->exec("UPDATE Swimmer SET TeamKey = ? WHERE TeamKey = ?", { club, meet.clubKeys[0] });
        auto paper = std::make_unique<RecordingPrinter>();
        recorder = paper.get();
        std::vector<std::unique_ptr<PrinterSurface>> list;
        list.push_back(std::move(paper));
        Printers::install(std::move(list), 0);
    }
    void TearDown() override { Printers::reset(); }

    QTemporaryDir m_dir;
    QString path;
    std::unique_ptr<Database> m_db;
    MeetFixture::Contents meet;
    int club = 0;
    RecordingPrinter *recorder = nullptr;
    ScriptedPrompter prompter;
};

} // namespace

// The club's entries file goes through the interchange writer: an entries file from its first
// record to its last, put into place whole; a file that cannot be written is reported and
// leaves nothing behind.
TEST_F(EntryCommandsTest, TeamFileIsAnEntriesFileWrittenWholeOrNotAtAll)
{
    const std::unique_ptr<EntryDeskOutput> output = makeEntryDeskOutput(prompter);
    clsPrinters printer;
    EntryDeskOutput::TeamFile file;
    file.path = m_dir.filePath("NYABC.sd3");
    file.clubKey = club;
    file.contact = "Jane Roe";
    file.phone = "555-0100";
    file.defaultLsc = "OH";
    QString error;
    ASSERT_TRUE(output->writeTeamFile(*m_db, printer, file, &error)) << error.toStdString();
    EXPECT_EQ(prompter.status1, "Entry file saved as " + file.path);
    const QList<QByteArray> lines = fileRecords(file.path);
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(lines.first().startsWith("A01"));
    EXPECT_EQ(lines.first().mid(11, 2), "01");
    EXPECT_TRUE(lines.first().contains("Jane Roe"));
    EXPECT_TRUE(lines.last().startsWith("Z0"));
    EXPECT_EQ(lines.last().mid(11, 2), "01");
    bool clubRecord = false;
    int entries = 0;
    for (const QByteArray &line : lines) {
        EXPECT_EQ(line.size(), 161) << line.constData(); // 160 characters and CR
        if (line.startsWith("C1"))
            clubRecord = line.mid(11, 5) == "NYABC";
        if (line.startsWith("D0") || line.startsWith("E0"))
            ++entries;
    }
    EXPECT_TRUE(clubRecord);
    EXPECT_GT(entries, 0);

    file.path = m_dir.filePath("no such folder/NYABC.sd3");
    prompter.status1.clear();
    EXPECT_FALSE(output->writeTeamFile(*m_db, printer, file, &error));
    EXPECT_TRUE(prompter.status1.isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(file.path));
    EXPECT_TRUE(QDir(m_dir.path()).entryList({ "*.tmp*", ".*sd3*" }, QDir::Files).isEmpty());
}

TEST_F(EntryCommandsTest, TeamEntryIsOneReportOnTheWindowsPrinter)
{
    const std::unique_ptr<EntryDeskOutput> output = makeEntryDeskOutput(prompter);
    clsPrinters printer;
    output->printTeamEntry(*m_db, printer, club);
    output->printTeamEntry(*m_db, printer, meet.clubKeys[1]);
    ASSERT_EQ(recorder->documents().size(), 2u);
    EXPECT_TRUE(recorder->documents()[0].pages.at(0).strings().join(' ').contains("Abc Aquatics"));
    EXPECT_TRUE(printer.isLandscape());
    EXPECT_EQ(prompter.busyDepth, 0);
}

// The menu entry and its toolbar button open the desk on the open meet and refill the
// window's club list when it closes.
TEST_F(EntryCommandsTest, EnterKidsOpensTheDeskAndRefillsTheClubList)
{
    ScriptedForms forms;
    MeetWorkspace workspace(prompter, forms);
    Window window;
    CommandEnvironment env { prompter, workspace, window };
    CommandRegistry registry;
    declareMainWindowCommands(registry);
    registerEntryCommands(registry);
    EXPECT_TRUE(registry.isEnabled(*registry.find("mnuEnterKids")));
    EXPECT_TRUE(registry.isEnabled(*registry.find("btEntries")));

    m_db.reset();
    workspace.open(path);
    ASSERT_TRUE(workspace.isOpen());
    int desks = 0;
    auto closeDesk = [&desks] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *desk = qobject_cast<EnterKids *>(w); desk && desk->isVisible()) {
                ++desks;
                desk->findChild<QPushButton *>("Closit")->click();
            }
        }
    };
    QTimer::singleShot(0, closeDesk);
    EXPECT_TRUE(registry.run("mnuEnterKids", env));
    QTimer::singleShot(0, closeDesk);
    EXPECT_TRUE(registry.run("btEntries", env));
    EXPECT_EQ(desks, 2);
    EXPECT_EQ(window.teamListFills, 2);
    EXPECT_TRUE(prompter.messages.empty());
    workspace.close();
}
