#include "PrintFixture.h"

#include "print/clsPrinters.h"
#include "print/printPage.h"

#include <QtMath>

using printPageTest = PrintFixture;

namespace {
const QString kFooter = QStringLiteral("QVR Poolwick 6.6");

int countOf(const RecordingPrinter::Page &page, const QString &prefix)
{
    int n = 0;
    for (const auto &t : page.texts)
        n += t.text.startsWith(prefix) ? 1 : 0;
    return n;
}
} // namespace

// A printout that ended early (its job ended its document, its lines still buffered) leaves
// nothing to the next one: that starts on a page 1 of its own with its own lines only.
TEST_F(printPageTest, APrintoutAfterOneThatEndedEarlyStartsClean)
{
    clsPrinters pr;
    printPage pp;
    pp.setPrinter(pr);
    pp.setColumns(1);
    pp.lPrintcr(QStringLiteral("first printout"), 0);
    pp.newPage(false); // a page laid out and a page break made pending, then a failure
    pp.lPrintcr(QStringLiteral("left behind"), 0);
    paper->endDoc();

    pp.setPrinter(pr);
    pp.lPrintcr(QStringLiteral("second printout"), 0);
    pp.endDoc();
    ASSERT_EQ(paper->documents().size(), 2u);
    const auto &pages = paper->documents()[1].pages;
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].strings(), (QStringList { "second printout", kFooter }));
}

// A printout shorter than a column: one page with the header block, the lines in the first
// column, the footer banner near the bottom, and no further page.
TEST_F(printPageTest, ShortPrintoutMakesOnePage)
{
    put("Printer", "HeaderFont", "Arial, 14,True,False");
    put("Printer", "SubHeadFont", "Arial, 12,False,True");
    clsPrinters pr;
    printPage pp;
    pp.setPrinter(pr);
    pp.setColumns(1);
    pp.setHeader("Spring Invitational", "Heat sheet");
    for (int i = 1; i <= 5; ++i) {
        pp.lPrint(QStringLiteral("Line %1").arg(i), 0);
        pp.lPrintcr(QStringLiteral("right"), 30);
    }
    pp.endDoc();

    ASSERT_EQ(paper->documents().size(), 1u);
    const auto &pages = paper->documents()[0].pages;
    ASSERT_EQ(pages.size(), 1u);
    const auto &page = pages[0];
    const QStringList texts = page.strings();
    ASSERT_GE(texts.size(), 3);
    EXPECT_EQ(texts[0], "Spring Invitational");
    EXPECT_EQ(texts[1], "Heat sheet");
    EXPECT_EQ(texts.last(), kFooter);
    EXPECT_EQ(countOf(page, "Line "), 5);

    const auto *head = page.find("Spring Invitational");
    EXPECT_EQ(head->y, 0);
    EXPECT_EQ(head->font.size, 14);
    EXPECT_TRUE(head->font.bold);
    EXPECT_NEAR(head->x, (paper->pageWidth() - qRound(head->width)) / 2.0, 0.001);
    ASSERT_EQ(page.lines.size(), 1u); // the rule under the header block
    EXPECT_EQ(page.lines[0].x2, paper->pageWidth());

    // Runs stand at their tab, counted in widths of "9", right of the left margin.
    const auto *first = page.find("Line 1");
    EXPECT_EQ(first->x, 720);
    EXPECT_GT(first->y, page.lines[0].y1);
    const auto &right = page.texts[3];
    EXPECT_EQ(right.text, "right");
    EXPECT_EQ(right.x, 720 + 30 * qRound(paper->textWidth("9")));

    const auto *footer = page.find(kFooter);
    EXPECT_EQ(footer->x, 720);
    EXPECT_EQ(footer->y, qRound(paper->pageHeight()) - 5 * qRound(paper->textHeight("QVR")));
}

// Two columns: the second starts four inches right of the first, at the Y where the header
// block ended; the buffer flushes into as many pages as it needs, each with its header.
TEST_F(printPageTest, TwoColumnsStartUnderTheHeaderBlock)
{
    clsPrinters pr;
    printPage pp;
    pp.setPrinter(pr);
    pp.setHeader("Psych sheet", "Event 1");
    const int count = 300;
    for (int i = 1; i <= count; ++i)
        pp.lPrintcr(QStringLiteral("Swimmer %1").arg(i), 2);
    pp.endDoc();

    ASSERT_EQ(paper->documents().size(), 1u);
    const auto &pages = paper->documents()[0].pages;
    ASSERT_GE(pages.size(), 2u);
    int printed = 0;
    for (size_t n = 0; n < pages.size(); ++n) {
        SCOPED_TRACE(n);
        const auto &page = pages[n];
        ASSERT_EQ(page.lines.size(), 1u);
        const double ruleY = page.lines[0].y1;
        EXPECT_EQ(countOf(page, "Psych sheet"), 1);
        EXPECT_EQ(countOf(page, kFooter), 1);
        EXPECT_EQ(countOf(page, "Page "), n == 0 ? 0 : 1);
        double firstColumnTop = -1;
        double secondColumnTop = -1;
        for (const auto &t : page.texts) {
            if (!t.text.startsWith("Swimmer "))
                continue;
            ++printed;
            const double tab = 720 + 2 * qRound(paper->textWidth("9"));
            if (t.x == tab) {
                if (firstColumnTop < 0)
                    firstColumnTop = t.y;
            } else {
                EXPECT_EQ(t.x, tab + 4 * 1440);
                if (secondColumnTop < 0)
                    secondColumnTop = t.y;
            }
        }
        EXPECT_GT(firstColumnTop, ruleY);
        if (n + 1 < pages.size()) {
            // Full pages use both columns, which start at the same Y under the header.
            EXPECT_NEAR(secondColumnTop, firstColumnTop, 0.5); // through inches in a float
        }
    }
    EXPECT_EQ(printed, count);
    // Lines come out in order.
    QStringList order;
    for (const auto &page : pages)
        for (const auto &t : page.texts)
            if (t.text.startsWith("Swimmer "))
                order << t.text;
    EXPECT_EQ(order.first(), "Swimmer 1");
    EXPECT_EQ(order.last(), QStringLiteral("Swimmer %1").arg(count));
}

// A run of kind 2 prints in the header font; the next run of the same line is back in the
// page font unless setFont is called again.
TEST_F(printPageTest, RunKindsPickTheirFonts)
{
    put("Printer", "HeaderFont", "Times New Roman, 16,True,False");
    put("Printer", "PageFont", "Courier New, 9,False,False");
    clsPrinters pr;
    printPage pp;
    pp.setPrinter(pr);
    pp.setFont(pr, 2);
    pp.lPrint("Event 3", 0);
    pp.lPrintcr("Girls 100 Free", 20);
    pp.endDoc();
    const auto &page = paper->documents()[0].pages[0];
    EXPECT_EQ(page.find("Event 3")->font.name, "Times New Roman");
    EXPECT_EQ(page.find("Girls 100 Free")->font.name, "Courier New");
}

// Flushing ends whatever the lines measure. A header block that leaves no room for any line:
// the flush stops after a page that took no line instead of turning out empty pages for ever.
// Lines taller than the page (a huge heading font): each page still takes a line.
TEST_F(printPageTest, LinesThatCanNeverFitDoNotHangTheFlush)
{
    struct Case
    {
        const char *name;
        const char *headerFont;
        const char *head;
        bool linesPrinted;
    };
    const Case cases[] = {
        { "deep header block", "Arial, 40,True,False", "Huge head", false },
        { "lines taller than the page", "Arial, 300,True,False", "", true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        paper->clear();
        paper->setPortraitSize(QSizeF(11440, 2400)); // a strip of paper under two inches
        put("Printer", "HeaderFont", c.headerFont);
        clsPrinters pr;
        printPage pp;
        pp.setPrinter(pr);
        pp.setColumns(1);
        pp.setHeader(c.head, "Subhead");
        for (int i = 0; i < 20; ++i) {
            pp.setFont(pr, 2);
            pp.lPrintcr(QStringLiteral("line %1").arg(i), 0);
        }
        pp.endDoc();
        EXPECT_EQ(pp.bufferedLines(), 0);
        ASSERT_EQ(paper->documents().size(), 1u);
        const auto &pages = paper->documents()[0].pages;
        EXPECT_LT(pages.size(), 100u); // ends, with a bounded number of pages
        int lines = 0;
        for (const auto &page : pages)
            lines += countOf(page, "line ");
        EXPECT_EQ(lines, c.linesPrinted ? 20 : 0);
    }
}

// Without a header block every page takes its lines from the top: a one-column printout of
// several pages prints every line, in order, and the first column of later pages is used.
TEST_F(printPageTest, HeaderlessPagesStartAtTheTop)
{
    for (int columns : { 1, 2 }) {
        SCOPED_TRACE(columns);
        paper->clear();
        clsPrinters pr;
        printPage pp;
        pp.setPrinter(pr);
        pp.setColumns(columns);
        const int count = 250;
        for (int i = 1; i <= count; ++i)
            pp.lPrintcr(QStringLiteral("Result %1").arg(i), 0);
        pp.endDoc();
        const auto &pages = paper->documents()[0].pages;
        ASSERT_GE(pages.size(), 2u);
        QStringList order;
        for (size_t n = 0; n < pages.size(); ++n) {
            double top = 1e9;
            for (const auto &t : pages[n].texts) {
                if (!t.text.startsWith("Result "))
                    continue;
                order << t.text;
                if (t.x == 720)
                    top = std::min(top, t.y);
            }
            if (n + 1 < pages.size()) {
                EXPECT_LT(top, 1440) << "page " << n + 1; // first column near the top
            }
        }
        ASSERT_EQ(order.size(), count);
        for (int i = 1; i <= count; ++i)
            ASSERT_EQ(order[i - 1], QStringLiteral("Result %1").arg(i));
    }
}

// Lines that measure less than a column in the fill test (lines without runs) wait: a layout
// made while adding lines prints only the header block and the footer on that page.
TEST_F(printPageTest, LayoutWhileAddingWaitsForAFullColumn)
{
    clsPrinters pr;
    printPage pp;
    pp.setPrinter(pr);
    pp.setColumns(1);
    pp.setHeader("Head", "Sub");
    pp.lPrintcr("tall first line", 0);
    // Empty lines count the last run's height in the buffered height but measure 0 in the
    // fill test.
    while (paper->documentOpen() == false)
        pp.lPrintcr(QString(), 0);
    const auto &pages = paper->openDocument().pages;
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].strings(), (QStringList { "Head", "Sub", kFooter }));
    EXPECT_GT(pp.bufferedLines(), 0);
    pp.endDoc();
    EXPECT_NE(paper->documents()[0].pages[1].find("tall first line"), nullptr);
}

TEST_F(printPageTest, TabTextWidthCountsNines)
{
    put("Printer", "PageFont", "Courier New, 10,False,False");
    clsPrinters pr;
    pr.setPageFont();
    printPage pp;
    pp.setPrinter(pr);
    EXPECT_FLOAT_EQ(pp.tabTextWidth("ABCDE"), 5.0f); // monospaced
}

// The results table hands the page number on before any printout may have given the buffer a
// printer; that must read as no page, not crash.
TEST(printPageWithoutPrinter, PageNumberIsZero)
{
    printPage page;
    EXPECT_EQ(page.getPageNum(), 0);
}
