#include "SeedingDb.h"

#include "foundation/VbText.h"
#include "meet/Events.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "print/clsPrinters.h"
#include "print/printPage.h"
#include "seeding/CombinedSheets.h"

#include <QFile>
#include <QRegularExpression>

#include <functional>

namespace {

// Every text drawn on the page, in order, without the empty ones and the page number.
QStringList textsOf(const RecordingPrinter::Page &page)
{
    static const QRegularExpression pageNumber(QStringLiteral("^Page \\d+$"));
    QStringList out;
    for (const RecordingPrinter::Text &t : page.texts) {
        if (!t.text.isEmpty() && !pageNumber.match(t.text).hasMatch())
            out << t.text;
    }
    return out;
}

QStringList allTexts(const RecordingPrinter &printer)
{
    QStringList out;
    for (const RecordingPrinter::Page &page : printer.allPages())
        out << textsOf(page);
    return out;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SeedingSheets : public SeedingDb
{
protected:
    // Three fonts told apart by their size, so a text drawn in the wrong kind shows.
    static void distinctFonts(clsPrinters &printer)
    {
        printer.letHeaderFont({ QStringLiteral("Arial"), 14, true, false });
        printer.letSubHeadFont({ QStringLiteral("Arial"), 12, true, false });
        printer.letPageFont({ QStringLiteral("Arial"), 9, false, false });
    }

    void SetUp() override
    {
        SeedingDb::SetUp();
        auto recorder = std::make_unique<RecordingPrinter>();
        paper = recorder.get();
        std::vector<std::unique_ptr<PrinterSurface>> list;
        list.push_back(std::move(recorder));
        Printers::install(std::move(list), 0);
    }
    void TearDown() override { Printers::reset(); }

    QString headingOf(int eventKey)
    {
        Events events;
        events.setDB(*db);
        events.setEventKey(eventKey);
        return events.getEventString(0);
    }

    RecordingPrinter *paper = nullptr;
};

} // namespace

// A timed final of five heats with two swum at night marks heat 4 "Swum at Finals", once; the
// same event with finals has no such mark.
TEST_F(SeedingSheets, HeatSheetMarksTheHeatsSwumAtFinals)
{
    for (bool finals : { false, true }) {
        SCOPED_TRACE(finals);
        paper->clear();
        const int event = addEvent(finals, 2);
        for (int i = 0; i < 28; ++i)
            addSwimmerEntry(event, 30.0f + i);
        seeding->getEvent(event, {});
        clsPrinters printer;
        seeding->printSeeding(event, printer);

        ASSERT_EQ(paper->documents().size(), 1u);
        const QStringList texts = allTexts(*paper);
        EXPECT_EQ(texts.first(),
            QStringLiteral("Event ") + Str(event) + QStringLiteral(" -- ") + headingOf(event));
        EXPECT_EQ(texts.count(QStringLiteral("Swum at Finals")), finals ? 0 : 1);
        if (!finals) {
            const qsizetype mark = texts.indexOf(QStringLiteral("Swum at Finals"));
            EXPECT_EQ(texts.at(mark + 1), QStringLiteral("Heat 4"));
        }
        for (int heat = 1; heat <= 5; ++heat)
            EXPECT_EQ(texts.count(QStringLiteral("Heat") + Str(heat)), 1);
    }
}

// The swimmer line: lane, name, club, seed time, "B" for a bonus entry and the course letter
// of a seed time in another course, left to right; swims not seeded yet print first, under
// no heading.
TEST_F(SeedingSheets, HeatSheetSwimmerLines)
{
    const int event = addEvent();
    addSwimmerEntry(event, 105.32f);
    addSwimmerEntry(event, 31.0f, 2, true);
    seeding->getEvent(event, {});
    addSwimmerEntry(event, 10000.0f); // entered after seeding: heat 0, lane 0

    clsPrinters printer;
    distinctFonts(printer);
    seeding->printSeeding(event, printer);
    const QStringList texts = allTexts(*paper);
    EXPECT_LT(texts.indexOf(QStringLiteral("Ann S03")), texts.indexOf(QStringLiteral("Heat 1")));
    // Heading blocks in the subhead font, swimmer lines in the page font.
    const std::vector<RecordingPrinter::Page> drawn = paper->allPages();
    const RecordingPrinter::Page &first = drawn.front();
    ASSERT_NE(first.find(QStringLiteral("Heat 1")), nullptr);
    ASSERT_NE(first.find(QStringLiteral("Ann S01")), nullptr);
    EXPECT_EQ(first.find(QStringLiteral("Heat 1"))->font.size, 12);
    EXPECT_EQ(first.find(QStringLiteral("Ann S01"))->font.size, 9);
    EXPECT_TRUE(texts.contains(QStringLiteral("NT")));
    EXPECT_TRUE(texts.contains(QStringLiteral("1:05.32")));

    const std::vector<RecordingPrinter::Page> pages = paper->allPages();
    const RecordingPrinter::Page &page = pages.front();
    const RecordingPrinter::Text *name = page.find(QStringLiteral("Ann S02"));
    ASSERT_NE(name, nullptr);
    auto onLine = [&](const QString &text) -> const RecordingPrinter::Text * {
        for (const RecordingPrinter::Text &t : page.texts) {
            if (t.text == text && qAbs(t.y - name->y) < 1)
                return &t;
        }
        return nullptr;
    };
    const RecordingPrinter::Text *lane = onLine(QStringLiteral(" 4"));
    const RecordingPrinter::Text *club = onLine(QStringLiteral("CLB"));
    const RecordingPrinter::Text *time = onLine(QStringLiteral("31.00"));
    const RecordingPrinter::Text *bonus = onLine(QStringLiteral("B"));
    const RecordingPrinter::Text *letter = onLine(QStringLiteral("L"));
    ASSERT_TRUE(lane && club && time && bonus && letter);
    EXPECT_LT(lane->x, name->x);
    EXPECT_LT(name->x, club->x);
    EXPECT_LT(club->x, time->x);
    EXPECT_LT(time->x, bonus->x);
    EXPECT_LT(bonus->x, letter->x);
    // Tab stops count widths of "9" in the page font from the left margin (0.5 inch).
    printer.setPageFont();
    const double nine = printer.textWidth(QStringLiteral("9"));
    const struct
    {
        const RecordingPrinter::Text *text;
        int tab;
    } stops[]
        = { { lane, 1 }, { name, 4 }, { club, 20 }, { time, 27 }, { bonus, 36 }, { letter, 37 } };
    for (const auto &stop : stops) {
        SCOPED_TRACE(stop.tab);
        EXPECT_NEAR(stop.text->x, 720 + nine * stop.tab, 1.0);
    }
    // The yards swimmer's line has no course letter.
    const RecordingPrinter::Text *yards = page.find(QStringLiteral("Ann S01"));
    ASSERT_NE(yards, nullptr);
    for (const RecordingPrinter::Text &t : page.texts) {
        if (qAbs(t.y - yards->y) < 1) {
            EXPECT_TRUE(t.text != QStringLiteral("Y") && t.text != QStringLiteral("B"));
        }
    }
}

// A diving event's seeds are points on every sheet that prints them, never times ("2:60.00").
TEST_F(SeedingSheets, DivingSeedsPrintAsPoints)
{
    const int event = addEvent();
    db->exec(QStringLiteral("UPDATE Events SET strokeKey = 8 WHERE EventKey = ?"), { event });
    addSwimmerEntry(event, 260.0f);
    addSwimmerEntry(event, 245.5f);
    seeding->getEvent(event, {});

    const struct
    {
        const char *sheet;
        std::function<void(clsPrinters &)> print;
    } sheets[] = {
        { "heat sheet", [&](clsPrinters &p) { seeding->printSeeding(event, p); } },
        { "seed dialog's heat sheet",
            [&](clsPrinters &p) {
                printPage page;
                seeding->printSeedSheets(page, p, event, 1);
            } },
        { "combined heat sheet",
            [&](clsPrinters &p) {
                printPage page;
                CombinedSheets::printHeatSheet(*db, *seeding, page, p, { event }, { event });
            } },
        { "timer sheets",
            [&](clsPrinters &p) {
                seeding->printTimers(event, Seeding::TimerRound::FirstSwims, p);
            } },
        { "combined timer sheets",
            [&](clsPrinters &p) {
                CombinedSheets::printTimerSheets(*db, *seeding, p, { event });
            } },
    };
    for (const auto &sheet : sheets) {
        SCOPED_TRACE(sheet.sheet);
        paper->clear();
        clsPrinters printer;
        sheet.print(printer);
        const QStringList texts = allTexts(*paper);
        EXPECT_TRUE(texts.contains(QStringLiteral("260.00")));
        EXPECT_TRUE(texts.contains(QStringLiteral("245.50")));
    }
}

// One page per lane with its title; a lane with swimmers in heats 1 and 4 prints lines for
// heats 2 and 3 between them and nothing after heat 4; a seed time of 0 is left off, "NT"
// kept.
TEST_F(SeedingSheets, TimerSheets)
{
    const int event = addEvent();
    const Swim h1 = addSwimmerEntry(event, 30.0f);
    const Swim h4 = addSwimmerEntry(event, 10000.0f);
    const Swim zero = addSwimmerEntry(event, 0.0f);
    const Swim other = addSwimmerEntry(event, 31.0f);
    auto seat = [&](const Swim &s, int heat, int lane) {
        db->exec(QStringLiteral("UPDATE Seeding SET Heat = ?, Lane = ? WHERE ResultKey = ?"),
            { heat, lane, s.resultKey });
    };
    seat(h1, 1, 2);
    seat(h4, 4, 2);
    seat(zero, 2, 2);
    seat(other, 1, 5);

    clsPrinters printer;
    distinctFonts(printer);
    seeding->printTimers(event, Seeding::TimerRound::FirstSwims, printer);
    ASSERT_EQ(paper->documents().size(), 1u);
    const auto &pages = paper->documents().front().pages;
    ASSERT_EQ(pages.size(), 6u);
    const QString heading = headingOf(event);
    for (int lane = 1; lane <= 6; ++lane) {
        SCOPED_TRACE(lane);
        const QString title = QStringLiteral("Lane ") + Str(lane) + QStringLiteral(" -- Event ")
            + Str(event) + QStringLiteral(" -- ") + heading;
        EXPECT_EQ(textsOf(pages[lane - 1]).first(), title);
        // Two inches down the page, centred.
        const RecordingPrinter::Text *drawn = pages[lane - 1].find(title);
        ASSERT_NE(drawn, nullptr);
        EXPECT_NEAR(drawn->y, 2880, 1);
        EXPECT_NEAR(drawn->x + drawn->width / 2, paper->pageWidth() / 2.0, 1);
        EXPECT_EQ(drawn->font.size, 14);
    }
    const QString rule = QStringLiteral("_______________   _____________  _____________");
    EXPECT_EQ(textsOf(pages[1]).mid(1),
        (QStringList {
            " 1 Ann S01", "CLB", "30.00", rule, " 2", " 3", " 4 Ann S02", "CLB", "NT", rule }));
    EXPECT_EQ(textsOf(pages[0]).size(), 1);
    for (const QString &entry : { QStringLiteral(" 1 Ann S01"), QStringLiteral(" 2") }) {
        ASSERT_NE(pages[1].find(entry), nullptr);
        EXPECT_EQ(pages[1].find(entry)->font.size, 9);
    }

    // Club, time and write-in rule at tabs 25, 32 and 42: widths of "n" in the page font.
    printer.setPageFont();
    const double n = printer.textWidth(QStringLiteral("n"));
    const RecordingPrinter::Page &lane2 = pages[1];
    const struct
    {
        QString text;
        int tab;
    } stops[] = { { "CLB", 25 }, { "30.00", 32 }, { rule, 42 } };
    for (const auto &stop : stops) {
        SCOPED_TRACE(stop.text.toStdString());
        const RecordingPrinter::Text *t = lane2.find(stop.text);
        ASSERT_NE(t, nullptr);
        // The wrapper measures "n" unrounded; textWidth gives it rounded.
        EXPECT_NEAR(t->x, 720 + n * stop.tab, 0.5 * stop.tab + 1);
    }
}

// A timed final seeded with a heat limit: the swimmers left outside it (heat 0 and below, with
// a lane) swim in no heat, so a lane's timer sheet lists only the heats swum, with the gap
// heat between them.
TEST_F(SeedingSheets, TimerSheetsLeaveOutSwimmersOutsideTheHeatLimit)
{
    const int event = addEvent();
    const Swim h1 = addSwimmerEntry(event, 30.0f);
    const Swim h3 = addSwimmerEntry(event, 29.0f);
    const Swim out0 = addSwimmerEntry(event, 40.0f);
    const Swim outMinus = addSwimmerEntry(event, 45.0f);
    const struct
    {
        Swim swim;
        int heat;
    } seats[] = { { h1, 1 }, { h3, 3 }, { out0, 0 }, { outMinus, -1 } };
    for (const auto &seat : seats) {
        db->exec(QStringLiteral("UPDATE Seeding SET Heat = ?, Lane = 3 WHERE ResultKey = ?"),
            { seat.heat, seat.swim.resultKey });
    }

    clsPrinters printer;
    seeding->printTimers(event, Seeding::TimerRound::FirstSwims, printer);
    const auto &pages = paper->documents().front().pages;
    ASSERT_EQ(pages.size(), 6u);
    const QString rule = QStringLiteral("_______________   _____________  _____________");
    EXPECT_EQ(textsOf(pages[2]).mid(1),
        (QStringList {
            " 1 Ann S01", "CLB", "30.00", rule, " 2", " 3 Ann S02", "CLB", "29.00", rule }));
}

// Finals timer sheets show the final's heat with the first swim's result.
TEST_F(SeedingSheets, FinalsTimerSheetsShowThePrelimResult)
{
    const int event = addEvent(true);
    const Swim prelim = addSwimmerEntry(event, 30.0f);
    db->exec(QStringLiteral("UPDATE Results SET Result = 29.5 WHERE ResultKey = ?"),
        { prelim.resultKey });
    db->exec(
        QStringLiteral("INSERT INTO Results (Entrykey, Result, Backup, Scratch, DQ, CourseKey, "
                       "raceType, PrelimSeed) VALUES (?, 0, 0, 0, 0, 1, 3, 29.5)"),
        { prelim.entryKey });
    seeding->addSeed(int(db->lastInsertRowId()), 1, 4);

    clsPrinters printer;
    seeding->printTimers(event, Seeding::TimerRound::Finals, printer);
    const auto &pages = paper->documents().front().pages;
    ASSERT_EQ(pages.size(), 6u);
    const QStringList lane4 = textsOf(pages[3]);
    EXPECT_TRUE(lane4.first().startsWith(QStringLiteral("Lane  4 -- Final ")));
    EXPECT_EQ(lane4.mid(1, 3), (QStringList { " 1 Ann S01", "CLB", "29.50" }));

    // Semifinals: the semifinal swims (race type 6) in their lanes, the final's rows not.
    db->exec(
        QStringLiteral("INSERT INTO Results (Entrykey, Result, Backup, Scratch, DQ, CourseKey, "
                       "raceType, PrelimSeed) VALUES (?, 0, 0, 0, 0, 1, 6, 29.5)"),
        { prelim.entryKey });
    seeding->addSeed(int(db->lastInsertRowId()), 2, 5);
    paper->clear();
    seeding->printTimers(event, Seeding::TimerRound::Semifinals, printer);
    const auto &semiPages = paper->documents().front().pages;
    ASSERT_EQ(semiPages.size(), 6u);
    EXPECT_EQ(textsOf(semiPages[3]).size(), 1);
    EXPECT_EQ(
        textsOf(semiPages[4]).mid(1, 4), (QStringList { " 1", " 2 Ann S01", "CLB", "29.50" }));
}

// The scoreboard file of a seeded event, end to end: 8 swimmers in 6 lanes make heat 1 of
// three (made up) and heat 2 of five.
TEST_F(SeedingSheets, ScoreboardFileOfASeededEvent)
{
    const int event = addEvent();
    for (int i = 0; i < 8; ++i)
        addSwimmerEntry(event, 30.0f + i);
    seeding->getEvent(event, {});
    const QString path = dir.filePath(Seeding::scoreboardFileName(event));
    ASSERT_TRUE(seeding->writeSeedFile(event, path));

    auto line
        = [](const char *name) { return QByteArray(name).leftJustified(22, ' ') + "CLB\r\n"; };
    QByteArray expected = QByteArray::number(event) + ' ' + headingOf(event).toLatin1() + "\r\n";
    expected += "\r\n" + line("S08, Ann") + line("S06, Ann") + line("S07, Ann");
    expected += QByteArray("\r\n").repeated(6);
    expected += line("S05, Ann") + line("S03, Ann") + line("S01, Ann") + line("S02, Ann")
        + line("S04, Ann");
    EXPECT_EQ(readFile(path), expected);

    // From the caller's rows: the same file, and the rows are left on their first row.
    Recordset rows = seeding->getScoreBoardSeeding(event);
    rows.moveLast();
    const QString second = dir.filePath(QStringLiteral("from-rows.scb"));
    ASSERT_TRUE(seeding->writeSeedFileFromRec(rows, event, second));
    EXPECT_EQ(readFile(second), expected);
    EXPECT_EQ(rows.absolutePosition(), 0);
}

TEST_F(SeedingSheets, ScoreboardFileThatCannotBeWrittenIsReported)
{
    const int event = addEvent();
    addSwimmerEntry(event, 30.0f);
    const QString path = dir.filePath(QStringLiteral("no-such-folder/E001.scb"));
    EXPECT_FALSE(seeding->writeSeedFile(event, path));
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages.front().text.contains(path));

    // An event without swims writes line 1 only.
    const int empty = addEvent();
    const QString emptyPath = dir.filePath(Seeding::scoreboardFileName(empty));
    ASSERT_TRUE(seeding->writeSeedFile(empty, emptyPath));
    EXPECT_EQ(readFile(emptyPath),
        QByteArray::number(empty) + ' ' + headingOf(empty).toLatin1() + "\r\n");
}
