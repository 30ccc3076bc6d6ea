#include "PrintFixture.h"

#include "platform/prompts/ScriptedForms.h"
#include "print/clsPrinters.h"

#include <QtMath>

#include <functional>

using clsPrintersTest = PrintFixture;

// The first page of a job carries no number; later pages get "Page n" at the top right in the
// page font, whatever font the report was using when the break came.
TEST_F(clsPrintersTest, ThreePageJobNumbersPagesTwoAndThree)
{
    put("Printer", "PageFont", "Times New Roman, 9,False,False");
    put("Printer", "HeaderFont", "Arial, 16,True,False");
    clsPrinters pr;
    pr.setHeaderFont();
    for (int page = 1; page <= 3; ++page) {
        pr.lPrintcr(QStringLiteral("Report line %1").arg(page));
        if (page < 3)
            pr.newPage();
    }
    pr.endDoc();

    ASSERT_EQ(paper->documents().size(), 1u);
    const auto &pages = paper->documents()[0].pages;
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].strings(), QStringList { "Report line 1" });
    for (int n = 2; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const auto &page = pages[size_t(n - 1)];
        ASSERT_GE(page.texts.size(), 2u);
        const auto &number = page.texts[0];
        EXPECT_EQ(number.text, QStringLiteral("Page %1").arg(n));
        EXPECT_EQ(number.y, 0);
        EXPECT_EQ(number.font.name, "Times New Roman");
        EXPECT_EQ(number.font.size, 9);
        EXPECT_NEAR(number.x, qRound(paper->pageWidth()) - qRound(number.width) - 1000, 0.001);
        // The report's own font comes back for its text, at the left margin.
        const auto &body = page.texts[1];
        EXPECT_EQ(body.text, QStringLiteral("Report line %1").arg(n));
        EXPECT_EQ(body.font.name, "Arial");
        EXPECT_TRUE(body.font.bold);
        EXPECT_EQ(body.x, 720);
    }
    EXPECT_FALSE(pr.isPagePending());
}

// A pending page is started by the next text, which then stands at the left margin even
// though a tab had moved X before it.
TEST_F(clsPrintersTest, TextAfterPendingPageStartsAtLeftMargin)
{
    clsPrinters pr;
    pr.lPrintcr("first");
    pr.newPage();
    pr.Tabbit(20);
    pr.lPrint("second");
    const auto &pages = paper->openDocument().pages;
    ASSERT_EQ(pages.size(), 2u);
    const auto *second = pages[1].find("second");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->x, 720);
    EXPECT_GT(second->y, 0); // under the page number
}

// A name with control characters prints them as blanks, on its one line, and measures as it
// prints; a line end of the printout's own still breaks the line.
TEST_F(clsPrintersTest, ControlCharactersOfANamePrintAsBlanks)
{
    clsPrinters pr;
    const QString name = QString::fromUtf8("Kim\tLee\r\x1B[2J\xC2\x85O");
    const QString shown = QStringLiteral("Kim Lee  [2J O");
    EXPECT_EQ(pr.textWidth(name), pr.textWidth(shown));
    pr.lPrintcr(name);
    pr.lPrintcr(QStringLiteral("one\ntwo"));
    const auto &page = paper->openDocument().pages.at(0);
    ASSERT_NE(page.find(shown), nullptr);
    const auto *one = page.find(QStringLiteral("one"));
    const auto *two = page.find(QStringLiteral("two"));
    ASSERT_TRUE(one && two);
    EXPECT_GT(two->y, one->y);
    EXPECT_GT(one->y, page.find(shown)->y);
}

// newLine and HLine do not start a pending page: they still draw on the old one.
TEST_F(clsPrintersTest, NewLineAndRuleWhilePendingStayOnOldPage)
{
    clsPrinters pr;
    pr.lPrintcr("a");
    pr.newPage();
    pr.newLine();
    pr.HLine();
    EXPECT_EQ(paper->openDocument().pages.size(), 1u);
    EXPECT_EQ(paper->openDocument().pages[0].lines.size(), 1u);
    pr.Centerit("b");
    EXPECT_EQ(paper->openDocument().pages.size(), 2u);
}

TEST_F(clsPrintersTest, CenteritCentresOnPageWidthAndLeavesXForOverWideText)
{
    clsPrinters pr;
    pr.setPageFont();
    pr.Centerit("Results");
    const auto &t = paper->openDocument().pages[0].texts[0];
    EXPECT_NEAR(t.x, (paper->pageWidth() - qRound(t.width)) / 2.0, 0.001);

    QString wide;
    while (pr.textWidth(wide) < pr.width())
        wide += QStringLiteral("Wide text ");
    pr.setX(300);
    pr.Centerit(wide);
    const auto &w = paper->openDocument().pages[0].texts[1];
    EXPECT_EQ(w.x, 720 + 300);
}

// Every printout starts on its own first page: after one that ended with endDoc (and a
// page break made pending after it), after one that ended early (its document ended by the
// print job, not by the wrapper), or after a page number given to the next printout.
TEST_F(clsPrintersTest, EachPrintoutStartsOnItsOwnFirstPage)
{
    const struct
    {
        const char *name;
        std::function<void(clsPrinters &)> between;
        QString secondPage;
    } cases[] = {
        { "ended, a break pending",
            [](clsPrinters &pr) {
                pr.endDoc();
                pr.newPage();
            },
            QStringLiteral("Page 2") },
        { "ended early", [this](clsPrinters &) { paper->endDoc(); }, QStringLiteral("Page 2") },
        { "numbered by the caller",
            [](clsPrinters &pr) {
                pr.endDoc();
                pr.setPageNum(7);
            },
            QStringLiteral("Page 8") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        paper->clear();
        clsPrinters pr;
        pr.lPrintcr("one page 1");
        for (int page = 2; page <= 3; ++page) {
            pr.newPage();
            pr.lPrintcr(QStringLiteral("one page %1").arg(page));
        }
        pr.newPage(); // the last footer's break
        c.between(pr);
        pr.lPrintcr("two page 1");
        pr.newPage();
        pr.lPrintcr("two page 2");
        pr.endDoc();

        ASSERT_EQ(paper->documents().size(), 2u);
        EXPECT_EQ(paper->documents()[0].pages.size(), 3u);
        const auto &second = paper->documents()[1].pages;
        ASSERT_EQ(second.size(), 2u);
        EXPECT_EQ(second[0].strings(), QStringList { "two page 1" });
        EXPECT_EQ(second[1].strings(), (QStringList { c.secondPage, "two page 2" }));
    }
}

// A printout's page is its own: the orientation and font one printout put on the printer do
// not carry into the next, which sets neither, however the first ended.
TEST_F(clsPrintersTest, APrintoutsOrientationAndFontAreItsOwn)
{
    const struct
    {
        const char *name;
        std::function<void(clsPrinters &)> first;
    } cases[] = {
        { "ended with endDoc",
            [](clsPrinters &pr) {
                pr.lPrintcr("first");
                pr.endDoc();
            } },
        { "ended by its print job",
            [](clsPrinters &pr) {
                const PrintJob job(QStringLiteral("Entry report"));
                pr.lPrintcr("first");
            } },
        { "printed nothing", [](clsPrinters &pr) { pr.endDoc(); } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        paper->clear();
        clsPrinters pr;
        pr.setLandscape();
        pr.setFont({ QStringLiteral("Courier New"), 14, true, false });
        c.first(pr);
        EXPECT_FALSE(pr.isLandscape());
        pr.lPrintcr("second");
        pr.endDoc();
        const auto &second = paper->documents().back().pages.at(0);
        EXPECT_EQ(second.orientation, 1);
        ASSERT_NE(second.find("second"), nullptr);
        EXPECT_EQ(second.find("second")->font, PrinterFont());
    }
}

TEST_F(clsPrintersTest, PageNumberZeroAndNegative)
{
    clsPrinters pr;
    pr.setPageNum(0);
    pr.lPrintcr("x");
    pr.newPage();
    pr.lPrintcr("y");
    EXPECT_EQ(paper->openDocument().pages[1].strings(), (QStringList { "Page 1", "y" }));

    pr.setPageNum(-1);
    pr.newPage();
    pr.lPrintcr("z");
    EXPECT_EQ(paper->openDocument().pages[2].strings(), QStringList { "z" });
    EXPECT_EQ(pr.getPageNum(), -1);
}

// The room test counts lines of "X" left below Y: with 7 lines left a one-line test passes,
// with 6 it fails and makes a page pending, while lPrintcr's own text still goes on the page.
TEST_F(clsPrintersTest, RoomTestLeavesSixLines)
{
    clsPrinters pr;
    pr.setPageFont();
    const int line = pr.textHeight("X");
    pr.setY(pr.height() - 7 * line);
    EXPECT_TRUE(pr.testPage(1));
    EXPECT_FALSE(pr.isPagePending());
    pr.setY(pr.height() - 6 * line);
    pr.lPrintcr("last on page");
    EXPECT_TRUE(pr.isPagePending());
    EXPECT_EQ(paper->openDocument().pages.size(), 1u);
    pr.lPrintcr("next page");
    EXPECT_EQ(paper->openDocument().pages.size(), 2u);
}

TEST_F(clsPrintersTest, PositionsAreMeasuredFromTheLeftMargin)
{
    put("Printer", "LeftMargin", " .75");
    clsPrinters pr;
    EXPECT_FLOAT_EQ(pr.getLeftMargin(), 0.75f);
    pr.setX(100);
    EXPECT_EQ(paper->currentX(), 1080 + 100);
    EXPECT_EQ(pr.X(), 100);
    pr.setXinch(1.0f);
    EXPECT_EQ(paper->currentX(), 1440 + 1080);
    pr.setPageFont();
    pr.Tabbit(10);
    EXPECT_NEAR(paper->currentX(), 1080 + 10 * paper->textWidth("n"), 1e-9);
    pr.setYInch(2.0f);
    pr.vBar();
    const auto &bar = paper->openDocument().pages[0].lines.back();
    EXPECT_EQ(bar.y1, 2880);
    EXPECT_EQ(bar.y2, 2880 + pr.textHeight("X"));
    EXPECT_NEAR(paper->currentX(), 1080 + 10 * paper->textWidth("n") + 5, 1e-9);
    EXPECT_EQ(pr.Y(), 2880);
}

// With no "Printer" section: the current printer, a half-inch margin, and the printer's own
// font at 10 points for all three fonts.
TEST_F(clsPrintersTest, DefaultsWithoutSettings)
{
    clsPrinters pr;
    EXPECT_EQ(pr.pagePrinter(), paper);
    EXPECT_FLOAT_EQ(pr.getLeftMargin(), 0.5f);
    const FontDescription expected { QStringLiteral("Arial"), 10.0, false, false };
    EXPECT_EQ(pr.HeaderFont(), expected);
    EXPECT_EQ(pr.subHeadFont(), expected);
    EXPECT_EQ(pr.PageFont(), expected);
}

// The printer named in the settings becomes current when device and driver both match; one
// that is not installed leaves the current printer in use.
TEST_F(clsPrintersTest, ChoosesTheSettingsPrinterByDeviceAndDriver)
{
    struct Case
    {
        const char *device;
        const char *driver;
        bool labellerChosen;
    };
    const Case cases[] = {
        { "Labeller", "zebra", true },
        { "Labeller", "ZEBRA", false }, // case counts
        { "Labeller", "winspool", false },
        { "Nowhere", "zebra", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.device + QStringLiteral("/") + c.driver);
        Printers::setCurrent(paper);
        put("Printer", "Printername", c.device);
        put("Printer", "Driver", c.driver);
        clsPrinters pr;
        EXPECT_EQ(pr.pagePrinter(), c.labellerChosen ? labeller : paper);
        EXPECT_EQ(Printers::current(), pr.pagePrinter());
    }
}

TEST_F(clsPrintersTest, SettingsWrittenByFontsPrinterAndMargin)
{
    clsPrinters pr;
    pr.letHeaderFont({ QStringLiteral("Times New Roman"), 14, true, false });
    EXPECT_EQ(get("Printer", "Header"), "Times New Roman, 14,True,False");
    EXPECT_EQ(get("Printer", "HeaderFont"), "<missing>");

    pr.setPagePrinter(labeller);
    EXPECT_EQ(Printers::current(), labeller);
    EXPECT_EQ(get("Printer", "Printername"), "Labeller");
    EXPECT_EQ(get("Printer", "Driver"), "zebra");
    EXPECT_EQ(get("Printer", "Port"), "USB1:");

    pr.letPageFont({ QStringLiteral("Courier New"), 10.5, false, true });
    pr.saveProfile();
    EXPECT_EQ(get("Printer", "HeaderFont"), "Times New Roman, 14,True,False");
    EXPECT_EQ(get("Printer", "SubheadFont"), "Arial, 10,False,False");
    EXPECT_EQ(get("Printer", "PageFont"), "Courier New, 10.5,False,True");

    pr.setLeftMargin(0.25f);
    EXPECT_EQ(get("Printer", "LeftMargin"), ".25"); // stored " .25", read back trimmed

    // A new wrapper reads back what was saved.
    clsPrinters again;
    EXPECT_EQ(again.pagePrinter(), labeller);
    EXPECT_EQ(
        again.PageFont(), (FontDescription { QStringLiteral("Courier New"), 10.5, false, true }));
    EXPECT_FLOAT_EQ(again.getLeftMargin(), 0.25f);
}

TEST(FontText, ReadsPageFontTexts)
{
    struct Case
    {
        const char *text;
        FontDescription expected;
    };
    const Case cases[] = {
        { "Arial, 10,True,False", { "Arial", 10, true, false } },
        { "Times New Roman,12.5,0,-1", { "Times New Roman", 12.5, false, true } },
        // Missing fields repeat the last one read.
        { "Arial,12", { "Arial", 12, true, true } },
        { "Arial,12,0", { "Arial", 12, false, false } },
        // A name alone cannot give flags: Arial at 10, nothing set.
        { "Courier", { "Arial", 10, false, false } },
        { "Courier New,11,Yes,False", { "Arial", 10, false, false } },
        // A flag taken before the failure stays.
        { "Courier New,11,True,Maybe", { "Arial", 10, true, false } },
        // No size or a size of 0 gives 10; a blank name takes the printer's font.
        { "Arial,abc,0,0", { "Arial", 10, false, false } },
        { "Arial,-4,0,0", { "Arial", 10, false, false } },
        { " ,8,0,0", { "Printer Font", 8, false, false } },
        { "Arial,9.123456,0,0", { "Arial", 9.1235, false, false } },
        { "", { "Arial", 10, false, false } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const FontDescription f = FontText::readPageFont(c.text, "Printer Font");
        EXPECT_EQ(f.name, c.expected.name);
        EXPECT_DOUBLE_EQ(f.size, c.expected.size);
        EXPECT_EQ(f.bold, c.expected.bold);
        EXPECT_EQ(f.italic, c.expected.italic);
    }
}

TEST(FontText, WritesAndCutsFields)
{
    EXPECT_EQ(FontText::format({ "  Arial ", 10, true, false }), "Arial, 10,True,False");
    EXPECT_EQ(FontText::format({ "Arial", 10.25, false, true }), "Arial, 10.25,False,True");
    QString text = "a,b,c";
    EXPECT_EQ(clsPrinters::get_token(text), "a");
    EXPECT_EQ(text, "b,c");
    QString last = "rest";
    EXPECT_EQ(clsPrinters::get_token(last), "rest");
    EXPECT_EQ(last, "rest");
}

// The printer and font dialog is a form: the wrapper opens it through the forms it was made
// with, on itself; a wrapper made without forms opens nothing.
TEST_F(clsPrintersTest, SetFontsOpensTheDialogThroughTheForms)
{
    ScriptedForms forms;
    clsPrinters *shownFor = nullptr;
    forms.onPrinterFonts = [&](clsPrinters &printer) { shownFor = &printer; };
    clsPrinters pr(&forms);
    pr.setFonts();
    EXPECT_EQ(forms.shown, QStringList { "Set Fonts for Printers" });
    EXPECT_EQ(shownFor, &pr);

    clsPrinters alone;
    EXPECT_NO_THROW(alone.setFonts());
}
