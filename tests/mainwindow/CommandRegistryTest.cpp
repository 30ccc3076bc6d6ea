/*
 * Tests for the registry of main-window commands. One test checks that declareMainWindowCommands
 * lays out menus, entries, separators and toolbar buttons exactly as MainMenuTable lists them. The
 * other tests check the rules for running a command: it is enabled and runs only once a handler is
 * attached, a command that needs a meet refuses to run without one, a thrown failure becomes a
 * Critical message, and mistakes made while declaring or attaching throw std::logic_error. Each
 * test builds its own registry and a CommandEnvironment made of a scripted prompter, a workspace
 * and a window that shows nothing.
 */
#include "mainwindow/CommandRegistry.h"

#include "mainwindow/MainMenuTable.h"
#include "mainwindow/MainMenuTree.h"
#include "mainwindow/MeetWorkspace.h"
#include "mainwindow/WindowTestSupport.h"
#include "meet/Meet.h"
#include "platform/db/DbError.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "print/clsPrinters.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace {

using Kind = CommandRegistry::Kind;
using Needs = CommandRegistry::Needs;

using NoWindow = QuietWindow;

// Gives the command's menu path as one string joined by comma and space, the form in which the
// table's menu column is written.
QString menuOf(const CommandRegistry &registry, const CommandRegistry::Command &command)
{
    return registry.menuPath(command.name).join(QStringLiteral(", "));
}

} // namespace

// The declared tree is the design's, row for row: menu, caption and objectName in order, and
// each separator after the row the design names.
TEST(CommandRegistryTest, TheMainWindowTreeIsTheDesignsMenusInOrder)
{
    CommandRegistry registry;
    declareMainWindowCommands(registry);

    // The three lists keep declaration order, so position i is compared with row i of the matching
    // table.
    std::vector<const CommandRegistry::Command *> rows;
    std::vector<std::pair<QString, QString>> separators;
    std::vector<const CommandRegistry::Command *> buttons;
    for (const CommandRegistry::Command &command : registry.commands()) {
        // Tool buttons are left out of the menu rows and checked against the toolbar table.
        if (command.kind == Kind::ToolButton) {
            buttons.push_back(&command);
        } else if (command.kind == Kind::Separator) {
            // The row the separator follows is the last one of its own menu before it.
            const CommandRegistry::Command *before = nullptr;
            // Scans from the start up to this separator and keeps the last non-separator of the
            // same menu. For File holding Open, Save and then a separator, the separator counts as
            // following Save.
            for (const CommandRegistry::Command &other : registry.commands()) {
                if (&other == &command)
                    break;
                if (other.kind != Kind::Separator && other.menu == command.menu)
                    before = &other;
            }
            // A separator that comes first in its menu has no row before it, and that fails the
            // test.
            ASSERT_NE(before, nullptr) << "a separator opens its menu";
            separators.emplace_back(menuOf(registry, *before), before->caption);
        } else {
            rows.push_back(&command);
        }
    }

    // Sizes are checked first with ASSERT so the indexed loop below cannot run past either list.
    ASSERT_EQ(rows.size(), std::size(MainMenuTable::rows));
    for (size_t i = 0; i < rows.size(); ++i) {
        const MainMenuTable::Row &expected = MainMenuTable::rows[i];
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(rows[i]->name, QLatin1String(expected.name));
        EXPECT_EQ(rows[i]->caption, QString::fromUtf8(expected.caption));
        EXPECT_EQ(menuOf(registry, *rows[i]), QString::fromUtf8(expected.menu));
    }

    ASSERT_EQ(separators.size(), std::size(MainMenuTable::separatorsAfter));
    for (size_t i = 0; i < separators.size(); ++i) {
        const MainMenuTable::Row &expected = MainMenuTable::separatorsAfter[i];
        SCOPED_TRACE(expected.caption);
        EXPECT_EQ(separators[i].first, QString::fromUtf8(expected.menu));
        EXPECT_EQ(separators[i].second, QString::fromUtf8(expected.caption));
    }

    // For buttons, the caption holds the tooltip and runs names the command the button triggers.
    ASSERT_EQ(buttons.size(), std::size(MainMenuTable::toolbar));
    for (size_t i = 0; i < buttons.size(); ++i) {
        const MainMenuTable::Button &expected = MainMenuTable::toolbar[i];
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(buttons[i]->name, QLatin1String(expected.name));
        EXPECT_EQ(buttons[i]->caption, QString::fromUtf8(expected.tooltip));
        EXPECT_EQ(buttons[i]->runs, QLatin1String(expected.runs));
    }

    // Every named command must be unique across menus, entries and buttons; commands with an empty
    // name are skipped.
    std::set<QString> names;
    for (const CommandRegistry::Command &command : registry.commands()) {
        if (!command.name.isEmpty()) {
            EXPECT_TRUE(names.insert(command.name).second) << command.name.toStdString();
        }
    }

    // Where the design shows a row only on a tab, or never.
    EXPECT_EQ(registry.find("mnuResults")->tab, CommandRegistry::Tab::Results);
    EXPECT_EQ(registry.find("mnuPrResults")->tab, CommandRegistry::Tab::Results);
    EXPECT_TRUE(registry.find("mnuMoveSwimmers")->hidden);
    EXPECT_TRUE(registry.find("mnuAddSwimoff")->hidden);
    EXPECT_TRUE(registry.find("mnuSwimoff")->checkable);
}

// Nothing is attached yet: no entry and no toolbar button is enabled, and running one does
// nothing. A menu is always enabled; an attached entry and the buttons that run it are.
TEST(CommandRegistryTest, OnlyARowWithAHandlerIsEnabledAndRuns)
{
    CommandRegistry registry;
    declareMainWindowCommands(registry);
    ScriptedPrompter prompter;
    ScriptedForms forms;
    MeetWorkspace workspace(prompter, forms);
    NoWindow window;
    CommandEnvironment env { prompter, workspace, window };

    for (const CommandRegistry::Command &command : registry.commands()) {
        if (command.kind == Kind::Separator)
            continue;
        SCOPED_TRACE(command.name.toStdString());
        // Before any attach, only menus count as enabled.
        EXPECT_EQ(registry.isEnabled(command), command.kind == Kind::Menu);
        if (command.kind != Kind::Menu) {
            // run returns false for a command with no handler.
            EXPECT_FALSE(registry.run(command.name, env));
        }
    }

    int opened = 0;
    // Attaching mnuopen also enables tbOpen, the button that runs it, while btEntries stays
    // disabled. The count of 2 shows that the menu entry and the button both reach the same
    // handler.
    registry.attach(QStringLiteral("mnuopen"), [&](CommandEnvironment &) { ++opened; });
    EXPECT_TRUE(registry.isEnabled(*registry.find("mnuopen")));
    EXPECT_TRUE(registry.isEnabled(*registry.find("tbOpen")));
    EXPECT_FALSE(registry.isEnabled(*registry.find("btEntries")));
    EXPECT_TRUE(registry.run(QStringLiteral("mnuopen"), env));
    EXPECT_TRUE(registry.run(QStringLiteral("tbOpen"), env));
    EXPECT_EQ(opened, 2);
    // A command that succeeds shows no message.
    EXPECT_TRUE(prompter.messages.empty());
}

TEST(CommandRegistryTest, ACommandNeedingAMeetTellsTheUserWhenNoneIsOpen)
{
    CommandRegistry registry;
    registry.addMenu({}, QStringLiteral("mnuScore"), QStringLiteral("Score"));
    registry.addEntry(
        QStringLiteral("mnuScore"), QStringLiteral("mnuScoreit"), QStringLiteral("Score event"));
    int runs = 0;
    // Needs::OpenMeet makes run check for an open meet before it calls the handler.
    registry.attach(
        QStringLiteral("mnuScoreit"), [&](CommandEnvironment &) { ++runs; }, Needs::OpenMeet);
    ScriptedPrompter prompter;
    ScriptedForms forms;
    MeetWorkspace workspace(prompter, forms);
    NoWindow window;
    CommandEnvironment env { prompter, workspace, window };

    // The entry is still enabled with no meet open; the check happens only at run time. There run
    // returns true but the handler never runs and the user gets one message.
    EXPECT_TRUE(registry.isEnabled(*registry.find("mnuScoreit")));
    EXPECT_TRUE(registry.run(QStringLiteral("mnuScoreit"), env));
    EXPECT_EQ(runs, 0);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
        "No meet is open. Open a meet database or create a new one first.");
}

// A failure of a command stops at the command: the user sees the engine's or the library's
// message and the caller (the event loop) gets nothing thrown.
TEST(CommandRegistryTest, AFailingCommandIsReportedAndGoesNoFurther)
{
    // Each case pairs a thrower with the text the user should see.
    struct Case
    {
        const char *what;
        std::function<void()> fail;
        const char *shown;
    };
    const Case cases[] = {
        { "database error",
            [] { throw DbError(DbError::ItemNotFound, QStringLiteral("no table Meet")); },
            "no table Meet" },
        { "other failure", [] { throw std::runtime_error("disk full"); }, "disk full" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CommandRegistry registry;
        registry.addMenu({}, QStringLiteral("mnufile"), QStringLiteral("&File"));
        registry.addEntry(
            QStringLiteral("mnufile"), QStringLiteral("mnuMixed"), QStringLiteral("Mixed case"));
        // c is captured by reference; the cases array outlives every registry built in this loop.
        registry.attach(QStringLiteral("mnuMixed"), [&c](CommandEnvironment &) { c.fail(); });
        ScriptedPrompter prompter;
        ScriptedForms forms;
        MeetWorkspace workspace(prompter, forms);
        NoWindow window;
        CommandEnvironment env { prompter, workspace, window };

        // run still returns true when the handler throws, and nothing escapes to the caller.
        EXPECT_NO_THROW(EXPECT_TRUE(registry.run(QStringLiteral("mnuMixed"), env)));
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].text, c.shown);
        // The message has to carry the Critical style bit.
        EXPECT_EQ(prompter.messages[0].style & Prompter::Critical, int(Prompter::Critical));
    }
}

// A subsystem that attaches to a name the tree does not have, or twice, or a tree row declared
// twice, stops the program at start-up instead of leaving a dead or doubled command.
TEST(CommandRegistryTest, AMistakeInDeclaringOrAttachingThrows)
{
    // The handler itself is valid, so each case fails only because of its own mistake.
    const CommandRegistry::Handler handler = [](CommandEnvironment &) {};
    struct Case
    {
        const char *what;
        std::function<void(CommandRegistry &)> mistake;
    };
    const Case cases[] = {
        { "unknown entry", [&](CommandRegistry &r) { r.attach("mnuNothing", handler); } },
        { "attached twice",
            [&](CommandRegistry &r) {
                r.attach("mnuopen", handler);
                // Only the second attach to the same name has to throw.
                r.attach("mnuopen", handler);
            } },
        { "attached to a menu", [&](CommandRegistry &r) { r.attach("mnufile", handler); } },
        { "attached to a button", [&](CommandRegistry &r) { r.attach("tbOpen", handler); } },
        { "empty handler", [](CommandRegistry &r) { r.attach("mnuopen", {}); } },
        { "name declared twice",
            [](CommandRegistry &r) { r.addEntry("mnufile", "mnuopen", "x"); } },
        { "entry in no menu", [](CommandRegistry &r) { r.addEntry("mnuNone", "mnuNew", "x"); } },
        { "entry in an entry", [](CommandRegistry &r) { r.addEntry("mnuopen", "mnuNew", "x"); } },
        { "separator in no menu", [](CommandRegistry &r) { r.addSeparator({}); } },
        { "button running nothing",
            [](CommandRegistry &r) { r.addToolButton("tbNew", "x", "open", "mnuNothing"); } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CommandRegistry registry;
        // Every case gets a fresh registry with the full tree, so names such as mnuopen and
        // mnufile exist and one case's partial change does not reach the next.
        declareMainWindowCommands(registry);
        EXPECT_THROW(c.mistake(registry), std::logic_error);
    }
}

// Everything one command prints is one job: on the built-in "PDF file" printer one file in
// the meet's printouts folder, named after the meet and the command, holding every document
// (here a two-page heat sheet and a timer sheet); on an installed printer (the recorder) one
// job per document, as before.
TEST(CommandRegistryTest, ACommandsPrintoutsAreOnePdfOrOneJobPerDocument)
{
    // pdfinfo is used to count the PDF's pages, so the test is skipped without it.
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
        GTEST_SKIP() << "pdfinfo not installed";
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    ScriptedForms forms;
    MeetWorkspace workspace(prompter, forms);
    // The meet name set here is the start of the printout's file name.
    ASSERT_TRUE(workspace.createMeetDatabase(dir.filePath("spring.sqlite"), [](Meet &meet) {
        meet.CreateMeet();
        meet.setMeetname(QStringLiteral("Spring Open"));
        meet.update();
    }));
    NoWindow window;
    CommandEnvironment env { prompter, workspace, window };
    CommandRegistry registry;
    registry.addMenu({}, QStringLiteral("mnuPrint"), QStringLiteral("&Print"));
    registry.addEntry(QStringLiteral("mnuPrint"), QStringLiteral("mnuSeed"),
        QStringLiteral("&Seed prelims and timed finals..."));
    // Prints two documents. The first has two pages because of newPage; the second has one. On the
    // PDF printer that gives one file of 3 pages.
    registry.attach(QStringLiteral("mnuSeed"), [](CommandEnvironment &) {
        clsPrinters printer;
        printer.setHeader(QStringLiteral("Event 1 -- heat sheet"));
        printer.lPrintcr(QStringLiteral("Heat 1"));
        printer.newPage();
        printer.lPrintcr(QStringLiteral("Heat 2"));
        printer.endDoc();
        printer.setHeader(QStringLiteral("Event 1 -- timer sheet"));
        printer.lPrintcr(QStringLiteral("Lane 4"));
        printer.endDoc();
    });

    std::vector<std::unique_ptr<PrinterSurface>> printers;
    printers.push_back(std::make_unique<RecordingPrinter>());
    printers.push_back(std::make_unique<PdfPrinter>(&prompter));
    // Raw pointers are taken before ownership of the printers moves into Printers.
    auto *recorder = static_cast<RecordingPrinter *>(printers[0].get());
    auto *pdf = static_cast<PdfPrinter *>(printers[1].get());
    // Index 1 makes the PDF printer the current one for the first run.
    Printers::install(std::move(printers), 1);

    registry.run(QStringLiteral("mnuSeed"), env);
    // Hidden files are listed too, so any extra file in the folder would count.
    const QStringList files
        = QDir(dir.filePath("printouts")).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(files.size(), 1) << files.join(", ").toStdString();
    // The name joins the meet name and the entry caption, with the caption's ampersand and
    // trailing dots gone; the rest of the name is not checked.
    EXPECT_TRUE(files[0].startsWith("Spring Open - Seed prelims and timed finals 2"))
        << files[0].toStdString();
    EXPECT_EQ(pdf->lastFile(), dir.filePath("printouts/" + files[0]));
    EXPECT_EQ(prompter.status1, "Printout saved as " + pdf->lastFile());
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), { pdf->lastFile() });
    ASSERT_TRUE(info.waitForFinished(30000));
    // Three pages shows that both documents went into the one file.
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+3\\n")));

    // On the recorder each endDoc becomes its own job, so one run gives two documents.
    Printers::setCurrent(recorder);
    registry.run(QStringLiteral("mnuSeed"), env);
    ASSERT_EQ(recorder->documents().size(), 2u);
    EXPECT_EQ(recorder->documents()[0].pages.size(), 2u);
    EXPECT_EQ(recorder->documents()[1].title, "Event 1 -- timer sheet");
    // The printouts folder still holds just the first PDF, so the recorder run wrote no file.
    EXPECT_EQ(QDir(dir.filePath("printouts")).entryList(QDir::Files).size(), 1);
    // Resetting keeps these printers from reaching later tests.
    Printers::reset();
}
