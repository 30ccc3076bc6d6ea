/*
 * Checks the scratch-sheet dialog: which choices enable Print, how many documents each choice
 * prints, the per-club sheet headers, the layout of the session check-in sheet, and that diving
 * seeds print as points. The fixture adds three clubs and a Friday session of five events; each
 * test adds its own swimmers and entries through the EntryReportsDb helpers. open builds and shows
 * a new dialog and looks up its controls by object name, so every case starts from freshly opened
 * lists and boxes. Choices are made with mouse clicks on list rows and on Print, and the output is
 * read from the recording printer through paper and texts.
 */
#include "../EntryReportsDb.h"

#include "foundation/VbText.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "print/clsPrinters.h"
#include "reports/clsEntries.h"
#include "reports/dialogs/printScratchSheets.h"
#include "support/DivingScores.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// Three clubs (codes out of key order), a session "Friday" with a relay, a diving event and
// two individual events, and a session "Saturday".
class ScratchSheets : public EntryReportsDb
{
protected:
    void SetUp() override
    {
        EntryReportsDb::SetUp();
        // The clubs are added CCC, AAA, BBB, so clubC is created first; a list or print in code
        // order still shows AAA, BBB, CCC.
        clubC = addClub(QStringLiteral("CCC"));
        clubA = addClub(QStringLiteral("AAA"));
        clubB = addClub(QStringLiteral("BBB"));
        e1 = addEvent({ .distance = 50 });
        e2 = addEvent({ .distance = 100 });
        e3 = addEvent({ .distance = 200 });
        // Diving is stroke 8 with distance 1; the relay is stroke 6.
        diving = addEvent({ .distance = 1, .stroke = 8 });
        relay = addEvent({ .distance = 200, .stroke = 6 });
        friday = addSession(QStringLiteral("Friday"), { e1, e2, e3, diving, relay });
        // Adds an empty second session, so the session list has two rows.
        addSession(QStringLiteral("Saturday"), {});
    }

    void open()
    {
        // Each call replaces the previous dialog, so the cached control pointers below always
        // belong to the new one.
        dialog = std::make_unique<printScratchSheets>(*db, printer, prompter);
        // The dialog is shown because the tests check visibility and click its widgets.
        dialog->show();
        lsSessions = dialog->findChild<QListWidget *>("lsSessions");
        lsTeams = dialog->findChild<QListWidget *>("lsTeams");
        txMessage = dialog->findChild<QPlainTextEdit *>("txMessage");
        ckPrintAll = dialog->findChild<QCheckBox *>("ckPrintAll");
        ckCheckin = dialog->findChild<QCheckBox *>("ckCheckin");
        ckByteam = dialog->findChild<QCheckBox *>("ckByteam");
        Printit = dialog->findChild<QPushButton *>("Printit");
        // The assertion stops the test at once if any control is missing, Closit included.
        ASSERT_TRUE(lsSessions && lsTeams && txMessage && ckPrintAll && ckCheckin && ckByteam
            && Printit && dialog->findChild<QPushButton *>("Closit"));
    }
    // Scrolls first so the row's rectangle lies inside the viewport, then clicks its centre as a
    // user would, so the dialog reacts as it does to a real click.
    void click(QListWidget *list, int row)
    {
        QListWidgetItem *item = list->item(row);
        list->scrollToItem(item);
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }

    int clubA = 0, clubB = 0, clubC = 0;
    int e1 = 0, e2 = 0, e3 = 0, diving = 0, relay = 0, friday = 0;
    clsPrinters printer;
    ScriptedPrompter prompter;
    std::unique_ptr<printScratchSheets> dialog;
    QListWidget *lsSessions = nullptr;
    QListWidget *lsTeams = nullptr;
    QPlainTextEdit *txMessage = nullptr;
    QCheckBox *ckPrintAll = nullptr;
    QCheckBox *ckCheckin = nullptr;
    QCheckBox *ckByteam = nullptr;
    QPushButton *Printit = nullptr;
};

} // namespace

// The lists as they open, and what enables "Print".
TEST_F(ScratchSheets, ListsAndEnabling)
{
    open();
    ASSERT_EQ(lsSessions->count(), 2);
    EXPECT_EQ(lsSessions->item(0)->text(), QStringLiteral("Friday"));
    // Each row shows the name and carries the key in Qt::UserRole.
    EXPECT_EQ(lsSessions->item(0)->data(Qt::UserRole).toInt(), friday);
    ASSERT_EQ(lsTeams->count(), 3);
    // Clubs are listed in code order: AAA first, and row 2 is CCC, the club added first.
    EXPECT_EQ(lsTeams->item(0)->text(), QStringLiteral("AAA"));
    EXPECT_EQ(lsTeams->item(2)->data(Qt::UserRole).toInt(), clubC);
    // With no session chosen and no check-in, both Print and the club list start disabled.
    EXPECT_FALSE(Printit->isEnabled());
    EXPECT_FALSE(lsTeams->isEnabled());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Print scratch sheets"));
    // Check-in alone enables Print and hides the club list. Unticking it shows the list again, and
    // Print stays on.
    ckCheckin->click();
    EXPECT_TRUE(Printit->isEnabled());
    EXPECT_FALSE(lsTeams->isVisible());
    ckCheckin->click();
    EXPECT_TRUE(lsTeams->isVisible());
    EXPECT_TRUE(Printit->isEnabled());
}

// What "Print" prints for each choice of session, club and boxes.
TEST_F(ScratchSheets, WhatPrintPrints)
{
    // Each row gives the choices made after a fresh open and the number of documents Print must
    // produce. Without a session nothing prints, even for check-in. With a session: one chosen
    // club prints one sheet, all teams prints one per club (3), and check-in with all teams prints
    // the single check-in sheet.
    const struct
    {
        const char *name;
        bool session;
        int club; // row of lsTeams, -1 none
        bool all;
        bool checkin;
        size_t jobs;
    } cases[] = {
        { "check-in without a session", false, -1, false, true, 0 },
        { "session without a club", true, -1, false, false, 0 },
        { "one club", true, 1, false, false, 1 },
        { "check-in and all teams", true, -1, true, true, 1 },
        { "all teams", true, -1, true, false, 3 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        paper->clear();
        open();
        if (c.session)
            click(lsSessions, 0);
        if (c.club >= 0)
            click(lsTeams, c.club);
        ckPrintAll->setChecked(c.all);
        if (c.checkin)
            ckCheckin->click();
        // Print is forced on so that the print handler itself decides what to print, even where
        // the dialog would keep the button disabled.
        Printit->setEnabled(true);
        QTest::mouseClick(Printit, Qt::LeftButton);
        EXPECT_EQ(paper->documents().size(), c.jobs);
        // Only the check-in sheet is checked for its first text, the session name.
        if (c.checkin && c.jobs == 1) {
            EXPECT_EQ(texts().first(), QStringLiteral("Friday"));
        }
    }
}

// "Print all teams" prints every club in code order, each with the same message and session.
TEST_F(ScratchSheets, AllTeamsInCodeOrder)
{
    open();
    click(lsSessions, 0);
    txMessage->setPlainText(QStringLiteral("Scratches due at 5"));
    ckPrintAll->setChecked(true);
    QTest::mouseClick(Printit, Qt::LeftButton);
    // One document per club.
    ASSERT_EQ(paper->documents().size(), 3u);
    const char *codes[] = { "AAA", "BBB", "CCC" };
    // Documents come in code order. Each is headed by the club line, then the scratch-sheet title
    // with the session, then the message, which was typed once.
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QStringList t = texts(i);
        EXPECT_EQ(t.mid(0, 3),
            QStringList({ QStringLiteral("Harbor Swim Club - ") + QLatin1String(codes[i]),
                "Scratch sheet for Friday", "Scratches due at 5" }));
    }
}

// The check-in sheet: an empty first line, one line per swimmer with the tick blank and name
// at tab 0, the club at 30 and each event's number and seed time 15 tabs apart; relays and
// scratched entries left out, diving in, "(NT)" without a seed; swimmers by sex, then key.
TEST_F(ScratchSheets, CheckinSheet)
{
    // The diving event's number is not its key.
    db->exec("UPDATE Events SET EventNumber = '9D' WHERE EventKey = ?", { diving });
    // Zoe is added before Ann, so when the sheet is not grouped by club she comes first among the
    // female swimmers.
    const int zoe
        = addSwimmer(clubB, { .first = QStringLiteral("Zoe"), .last = QStringLiteral("Young") });
    const int ann
        = addSwimmer(clubA, { .first = QStringLiteral("Ann"), .last = QStringLiteral("Harper") });
    const int bob = addSwimmer(clubA,
        { .first = QStringLiteral("Bob"),
            .last = QStringLiteral("Adams"),
            .sex = QStringLiteral("M") });
    // Gina's only entry is scratched, so she must not appear at all.
    const int gone
        = addSwimmer(clubA, { .first = QStringLiteral("Gina"), .last = QStringLiteral("Gone") });
    // A relay-team swimmer, whose relay entry is left off the sheet.
    const int team = addSwimmer(
        clubA, { .first = QStringLiteral("AAA"), .last = QStringLiteral("A"), .relayTeam = true });
    // Ann has four entries: a timed one, one at 10000 and a diving one at 0 (both print as
    // "(NT)"), and a scratched one that is dropped.
    enter(ann, e1, { .time = 30.5f });
    enter(ann, e2, { .time = 10000 });
    enter(ann, diving, { .time = 0 });
    enter(ann, e3, { .time = 150.0f, .scratch = true });
    enter(zoe, e1, { .time = 31.0f });
    // 105 seconds prints as "(1:05.00)".
    enter(bob, e2, { .time = 105.0f });
    enter(gone, e1, { .scratch = true });
    enter(team, relay, { .time = 200.0f });

    // Without grouping, the order is the females by key (Zoe, then Ann), then Bob; grouped by
    // club, it is AAA's Ann and Bob, then BBB's Zoe.
    for (bool byTeam : { false, true }) {
        SCOPED_TRACE(byTeam);
        paper->clear();
        open();
        click(lsSessions, 0);
        ckCheckin->click();
        ckByteam->setChecked(byTeam);
        QTest::mouseClick(Printit, Qt::LeftButton);
        ASSERT_EQ(paper->documents().size(), 1u);
        const QStringList t = texts();
        // The swimmer lines start right after the meet title "Summer Open".
        const qsizetype start = t.indexOf(QStringLiteral("Summer Open")) + 1;
        const QStringList zoeLine = { "____Young, Zoe (12)", "BBB", Str(e1), "(31.00)" };
        const QStringList annLine
            = { "____Harper, Ann (12)", "AAA", Str(e1), "(30.50)", Str(e2), "(NT)", " 9D", "(NT)" };
        const QStringList bobLine = { "____Adams, Bob (12)", "AAA", Str(e2), "(1:05.00)" };
        QStringList expected = byTeam ? annLine + bobLine + zoeLine : zoeLine + annLine + bobLine;
        EXPECT_EQ(t.mid(start, expected.size()), expected);
        EXPECT_FALSE(t.contains(Str(relay)));
        EXPECT_FALSE(t.join(' ').contains(QStringLiteral("Gone")));

        // Positions: tabs are widths of "9" from the left margin; the first line is empty.
        const RecordingPrinter::Page &page = paper->documents()[0].pages.front();
        const RecordingPrinter::Text *name = page.find(QStringLiteral("____Harper, Ann (12)"));
        const RecordingPrinter::Text *meet = page.find(QStringLiteral("Summer Open"));
        ASSERT_TRUE(name && meet);
        // The page font is set first, so "9" is measured in the font the sheet prints in.
        printer.setPageFont();
        const double n9 = printer.textWidth(QStringLiteral("9"));
        // The club stands 30 widths right of the name, the first event number at 37 and its seed
        // at 40, and each further event 15 more: 52, then 67.
        const struct
        {
            QString text;
            int tab;
        } stops[] = { { QStringLiteral("AAA"), 30 }, { Str(e1), 37 },
            { QStringLiteral("(30.50)"), 40 }, { Str(e2), 52 }, { QStringLiteral(" 9D"), 67 } };
        for (const auto &stop : stops) {
            SCOPED_TRACE(stop.tab);
            const RecordingPrinter::Text *hit = nullptr;
            // Only texts on Ann's line count, since other lines also show "AAA" and Str(e1).
            for (const RecordingPrinter::Text &x : page.texts)
                if (x.text == stop.text && std::abs(x.y - name->y) < 1)
                    hit = &x;
            ASSERT_NE(hit, nullptr);
            // Allows 2 units either way around the tab position.
            EXPECT_NEAR(hit->x - name->x, n9 * stop.tab, 2.0);
        }
        // An empty line stands between the header block and the first swimmer.
        const RecordingPrinter::Text *first = page.find(t.at(start));
        const RecordingPrinter::Text *second
            = page.find(byTeam ? bobLine.first() : annLine.first());
        ASSERT_TRUE(first && second);
        // pitch is the step between two swimmer lines; the first swimmer must stand more than two
        // such steps below the meet title.
        const double pitch = second->y - first->y;
        EXPECT_GT(first->y - meet->y, 2 * pitch);
    }
}

// A diving event's seeds print as points on every sheet of a club: its entry report, its
// scratch sheet and the session's check-in sheet.
TEST_F(ScratchSheets, DivingSeedsPrintAsPoints)
{
    // Adds one diver per shown score, each entered in the diving event with the score as its seed
    // time.
    for (const ShownScore &seed : DivingSeeds)
        enter(
            addSwimmer(clubA, { .last = QStringLiteral("Diver") }), diving, { .time = seed.value });
    // Opens a fresh dialog and picks Friday, then either ticks check-in or picks club row 0, AAA,
    // which is clubA, where the divers swim.
    const auto press = [&](bool checkin) {
        open();
        click(lsSessions, 0);
        if (checkin)
            ckCheckin->click();
        else
            click(lsTeams, 0);
        QTest::mouseClick(Printit, Qt::LeftButton);
    };
    const struct
    {
        const char *sheet;
        std::function<void()> print;
    } sheets[] = {
        { "club entry report",
            [&] {
                // Prints the club entry report for clubA directly through clsEntries, bypassing
                // the dialog.
                clsEntries report;
                report.setDB(*db);
                report.printEntry(printer, clubA, 0, QString());
            } },
        { "scratch sheet", [&] { press(false); } },
        { "check-in sheet", [&] { press(true); } },
    };
    for (const auto &sheet : sheets) {
        SCOPED_TRACE(sheet.sheet);
        paper->clear();
        sheet.print();
        // Joins all printed texts, so each expected score string is searched across the whole
        // output.
        const QString printed = texts().join(QLatin1Char('|'));
        for (const ShownScore &seed : DivingSeeds)
            EXPECT_TRUE(printed.contains(QLatin1String(seed.shown))) << printed;
        EXPECT_FALSE(showsATime(printed)) << printed;
    }
}
