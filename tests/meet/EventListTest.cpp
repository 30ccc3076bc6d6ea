/*
 * Tests the list of a meet's events that Events builds: the tab-separated text it puts on the
 * clipboard, the entries of eventList, the page it prints through clsPrinters, and a PDF of that
 * page read back with pdftotext. Before each test the fixture sets the meet's name and location
 * and installs one RecordingPrinter, and after each test it resets Printers. add() stores one
 * event and then renumbers it to Str of its key, so event numbers follow the keys. Printed lines
 * are checked by gathering the recorded texts that share one y and comparing each x with a tab
 * stop counted in widths of "n" from the 720 margin.
 */
#include "meet/Events.h"

#include "foundation/VbText.h"
#include "meet/Meet.h"
#include "platform/db/Database.h"
#include "platform/paths/AppPaths.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "print/clsPrinters.h"
#include "support/TestMeetDb.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Runs a command-line tool and returns its standard output. It returns "<failed>" when the tool
// does not finish within 30 seconds, does not exit normally or exits nonzero, so a later contains
// check fails instead of the test hanging.
QString runTool(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("<failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A meet named "Summer Open" at "Lakeside Pool" on 06/12/2026 (the location stored in the meet
// row only, as for every meet made in the program rather than read from a meet file), and a
// recording printer.
class EventListTest : public TestMeetDb
{
protected:
    void SetUp() override
    {
        TestMeetDb::SetUp();
        // Only the name and location are set here; the date that the heading checks is whatever
        // the fixture meet already holds.
        db().exec(
            "UPDATE Meet SET MeetName = ?, MeetLocation = ?", { "Summer Open", "Lakeside Pool" });
        auto recorder = std::make_unique<RecordingPrinter>();
        // paper is a non-owning pointer: the recorder's unique_ptr is moved into the list that
        // Printers::install takes, and the tests read recorded pages through paper.
        paper = recorder.get();
        std::vector<std::unique_ptr<PrinterSurface>> list;
        list.push_back(std::move(recorder));
        Printers::install(std::move(list), 0);
    }
    // Runs after every test, so the PDF printer that PdfOfTheList installs is reset here as well.
    void TearDown() override { Printers::reset(); }

    // One event as add() stores it. stroke and course are keys. slow and fast are cuts in a packed
    // minutes-and-seconds form: 105.32 lists as 1:05.32, 230.0 as 2:30.00, 35.5 as 35.50 and 0 as
    // NT.
    struct Spec
    {
        const char *sex;
        int minage;
        int maxage;
        int distance;
        int stroke;
        int course;
        float slow;
        float fast;
    };
    // The first update gives the row its key. Edit and a second update then set EventNumber to
    // Str(key), and Str's leading blank makes key 1 read " 1", which is why every line starts with
    // " 1 F" and not "1 F".
    int add(const Spec &s)
    {
        Events events;
        events.setDB(db());
        events.openTable();
        events.AddNew();
        events.setSex(QLatin1String(s.sex));
        events.setMinage(s.minage);
        events.setMaxage(s.maxage);
        events.setDistance(s.distance);
        events.setStrokeKey(s.stroke);
        events.setSeedCourseKey(s.course);
        events.setSlowcut(s.slow);
        events.setFastcut(s.fast);
        events.update();
        // Numbered as the events editor numbers an event: Str of its key.
        const int key = events.eventkey();
        events.Edit();
        events.setEventNumber(Str(key));
        events.update();
        return key;
    }
    // Events 1 to 3: girls senior 50 Y free with no cuts, boys 9-10 100 L back with cuts,
    // girls 11-12 200 S IM.
    void threeEvents()
    {
        add({ "F", 0, 99, 50, 1, 1, 0, 0 });
        add({ "M", 9, 10, 100, 2, 2, 105.32f, 35.5f });
        add({ "F", 11, 12, 200, 5, 3, 230.0f, 0 });
    }

    // Returns the page's non-empty texts drawn at exactly this y, in the order they were recorded.
    // Exact comparison works because the pieces of one printed line share the same y.
    std::vector<const RecordingPrinter::Text *> lineTexts(
        const RecordingPrinter::Page &page, double y)
    {
        std::vector<const RecordingPrinter::Text *> out;
        for (const RecordingPrinter::Text &t : page.texts) {
            if (t.y == y && !t.text.isEmpty())
                out.push_back(&t);
        }
        return out;
    }

    RecordingPrinter *paper = nullptr;
};

} // namespace

// Events are paired two to a line. The first event's fields run forward (number and sex, age,
// distance and course, stroke, slow cut, fast cut, each followed by a tab), and the second's run
// mirrored (fast, slow, stroke, distance, age, then sex and number) before CRLF. An odd last event
// ends its line without CRLF.
TEST_F(EventListTest, ClipboardTextMirrorsEverySecondEvent)
{
    threeEvents();
    Events events;
    events.setDB(db());
    const QString text = events.eventListText();
    EXPECT_EQ(text,
        QString(" 1 F\tSenior\t 50 Y\tFree\tNT\tNT\t"
                "35.50\t1:05.32\tBack\t 100 L\t 9- 10\tM  2\r\n"
                " 3 F\t 11- 12\t 200 S\tIM\t2:30.00\tNT\t"));
    // Three events make one full line and one half line, so exactly one line break appears.
    EXPECT_EQ(text.count("\r\n"), 1);

    // The clipboard gets the same text; without events it is emptied.
    events.toClipBoard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
    // With no events left, eventListText is empty and toClipBoard sets the clipboard to the empty
    // string.
    db().exec("DELETE FROM Events");
    EXPECT_EQ(events.eventListText(), "");
    events.toClipBoard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
}

// An event of a stroke the Strokes table does not know is left out of the list; the events
// cursor does not move; an event numbered apart from its key is listed by its number.
TEST_F(EventListTest, EventsWithoutStrokeRowAreLeftOutAndTheCursorStays)
{
    threeEvents();
    // Stroke key 9 has no Strokes row, so this event is the one left out. Its number is Str of its
    // key, which is what the check below looks for.
    const int unknown = add({ "F", 0, 99, 50, 9, 1, 0, 0 });
    const int numbered = add({ "M", 0, 99, 50, 1, 1, 0, 0 });
    // The stored number 13 now differs from the key, and the listing shows it as " 13 M".
    db().exec("UPDATE Events SET EventNumber = '13' WHERE EventKey = ?", { numbered });
    Events events;
    events.setDB(db());
    // The cursor is placed on event 2 before listing so the last check can show that listing does
    // not move it.
    events.setEventKey(2);
    const QList<Events::ListedEvent> list = events.eventList();
    // Four of the five events are listed: the three base events plus the renumbered one.
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list.at(3).numberSex, " 13 M");
    EXPECT_FALSE(events.eventListText().contains(Str(unknown) + " F\t"));
    EXPECT_EQ(events.eventkey(), 2);
}

TEST_F(EventListTest, PrintedListTwoEventsToALineAtTheTabStops)
{
    threeEvents();
    Events events;
    events.setDB(db());
    Meet meet;
    meet.setDB(db());
    meet.openTable();
    clsPrinters printer;
    events.setPrinter(printer);
    events.printEvents(meet);

    ASSERT_EQ(paper->documents().size(), 1u);
    ASSERT_EQ(paper->documents()[0].pages.size(), 1u);
    const RecordingPrinter::Page &page = paper->documents()[0].pages[0];
    // The heading: meet name, the stored location, the date in the short form.
    const QStringList strings = page.strings();
    ASSERT_GE(strings.size(), 3);
    EXPECT_EQ(strings.mid(0, 3), (QStringList { "Summer Open", "Lakeside Pool", "06/12/2026" }));

    const RecordingPrinter::Text *first = page.find(" 1 F");
    ASSERT_NE(first, nullptr);
    // " 1 F" carries Str's leading blank, so the line's first piece starts exactly at the 720
    // margin.
    EXPECT_EQ(first->x, 720); // Str's blank starts the line at the margin
    // The width of "n" is measured after setPageFont, and tab stop i lies at 720 + i·n. For
    // example, "Senior" at tab 6 sits six n-widths right of the margin.
    printer.setPageFont();
    const double n = paper->textWidth("n");
    auto at = [&](int tab) { return 720 + tab * n; };

    const auto line1 = lineTexts(page, first->y);
    QStringList texts1;
    std::vector<double> xs1;
    for (const auto *t : line1) {
        texts1 << t->text;
        xs1.push_back(t->x);
    }
    EXPECT_EQ(texts1,
        (QStringList { " 1 F", "Senior", " 50 Y", "Free", "NT", "NT", "35.50", "1:05.32", "Back",
            " 100 L", " 9- 10", "M  2" }));
    // One stop for each of the twelve pieces of a two-event line, in the same order as texts1.
    const int tabs1[] = { 0, 6, 12, 20, 32, 40, 50, 58, 65, 76, 82, 90 };
    ASSERT_EQ(xs1.size(), std::size(tabs1));
    for (size_t i = 0; i < xs1.size(); ++i) {
        SCOPED_TRACE(texts1.at(int(i)).toStdString());
        // A tolerance of 1.0 allows for rounding in the recorded positions.
        EXPECT_NEAR(xs1[i], at(tabs1[i]), 1.0);
    }

    const RecordingPrinter::Text *third = page.find(" 3 F");
    ASSERT_NE(third, nullptr);
    // Event 3 shares no line with events 1 and 2, so it starts the next line down, alone.
    EXPECT_GT(third->y, first->y);
    QStringList texts2;
    for (const auto *t : lineTexts(page, third->y))
        texts2 << t->text;
    // A lone event prints only its forward half: six pieces with no mirrored part.
    EXPECT_EQ(texts2, (QStringList { " 3 F", " 11- 12", " 200 S", "IM", "2:30.00", "NT" }));
}

// Without events the page holds the heading only.
TEST_F(EventListTest, NoEventsPrintsTheHeadingOnly)
{
    // No events are added, so only the meet heading reaches the page.
    Events events;
    events.setDB(db());
    Meet meet;
    meet.setDB(db());
    meet.openTable();
    clsPrinters printer;
    events.setPrinter(printer);
    events.printEvents(meet);
    ASSERT_EQ(paper->documents().size(), 1u);
    const RecordingPrinter::Page &page = paper->documents()[0].pages.at(0);
    QStringList shown;
    // Empty strings on the page are dropped before comparing, so only visible text is checked.
    for (const QString &s : page.strings()) {
        if (!s.isEmpty())
            shown << s;
    }
    EXPECT_EQ(shown, (QStringList { "Summer Open", "Lakeside Pool", "06/12/2026" }));
}

TEST_F(EventListTest, PdfOfTheList)
{
    // The check reads the PDF back as text with pdftotext, so the test is skipped where that tool
    // is absent.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext not installed";
    threeEvents();
    // The current folder points at the test's folder only while printing and is cleared once
    // lastFile has been read.
    AppPaths::setCurrentFolder(folder());
    ScriptedPrompter prompter;
    std::vector<std::unique_ptr<PrinterSurface>> list;
    auto pdf = std::make_unique<PdfPrinter>(&prompter);
    PdfPrinter *surface = pdf.get();
    list.push_back(std::move(pdf));
    Printers::install(std::move(list));
    {
        Events events;
        events.setDB(db());
        Meet meet;
        meet.setDB(db());
        meet.openTable();
        clsPrinters printer;
        events.setPrinter(printer);
        events.printEvents(meet);
    }
    const QString file = surface->lastFile();
    AppPaths::setCurrentFolder({});
    ASSERT_FALSE(file.isEmpty());
    // -layout keeps the printed columns in the text, and "-" sends it to standard output for
    // runTool to capture.
    const QString text = runTool("pdftotext", { "-layout", file, "-" });
    for (const char *expected :
        { "Summer Open", "Lakeside Pool", "06/12/2026", "Senior", "1:05.32", "2:30.00" }) {
        SCOPED_TRACE(expected);
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << text.toStdString();
    }
}
