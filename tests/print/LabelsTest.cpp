#include "PrintFixture.h"

#include "print/Labels.h"
#include "print/clsPrinters.h"

using LabelsTest = PrintFixture;

namespace {
QStringList labelLines(int n)
{
    return { QStringLiteral("Label %1").arg(n), QStringLiteral("Club"), QStringLiteral("Town") };
}

void useLabeller(const char *type)
{
    SetupData s;
    s.putProfile("Labels", "Printername", "Labeller");
    s.putProfile("Labels", "Driver", "zebra");
    s.putProfile("Labels", "Type", type);
    s.setXoff(0.1f);
    s.setYoff(0.2f);
}

int twips(double inches)
{
    return qRound(inches * 1440.0);
}
} // namespace

// Type 5160: three across, rows an inch apart, a new sheet after 30 labels.
TEST_F(LabelsTest, Sheet5160Positions)
{
    useLabeller("5160");
    Labels labels;
    EXPECT_TRUE(labels.isSheetMode());
    for (int n = 1; n <= 31; ++n)
        labels.printLabel(labelLines(n));
    labels.endDoc();

    ASSERT_EQ(labeller->documents().size(), 1u);
    const auto &pages = labeller->documents()[0].pages;
    ASSERT_EQ(pages.size(), 2u);
    const int top = twips(0.2 + 0.55);
    struct Case
    {
        int label;
        size_t page;
        double xInches;
        int row;
    };
    const Case cases[] = {
        { 1, 0, 0.25, 0 },
        { 2, 0, 3.0, 0 },
        { 3, 0, 5.75, 0 },
        { 4, 0, 0.25, 1 },
        { 30, 0, 5.75, 9 },
        { 31, 1, 0.25, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const auto *t = pages[c.page].find(QStringLiteral("Label %1").arg(c.label));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->x, twips(0.1 + c.xInches));
        EXPECT_EQ(t->y, c.row * 1440 + top);
    }
    // The lines of a label stand one "X" apart.
    const auto &p0 = pages[0];
    EXPECT_NEAR(p0.texts[1].y - p0.texts[0].y, labeller->textHeight("X"), 1e-9);
}

// Type 5161: two across, a new sheet after 20 labels. Any type but 5161 gives three columns.
TEST_F(LabelsTest, Sheet5161PositionsAndOtherTypes)
{
    useLabeller("5161");
    {
        Labels labels;
        for (int n = 1; n <= 21; ++n)
            labels.printLabel(labelLines(n));
        labels.endDoc();
    }
    const auto &pages = labeller->documents()[0].pages;
    ASSERT_EQ(pages.size(), 2u);
    const int top = twips(0.75);
    const auto *second = pages[0].find("Label 2");
    EXPECT_EQ(second->x, twips(0.1 + 4.25));
    EXPECT_EQ(second->y, top);
    const auto *third = pages[0].find("Label 3");
    EXPECT_EQ(third->x, twips(0.35));
    EXPECT_EQ(third->y, top + 1440);
    const auto *first = pages[1].find("Label 21");
    EXPECT_EQ(first->x, twips(0.35));
    EXPECT_EQ(first->y, top);

    for (const char *type : { "5160", "1234" }) {
        SCOPED_TRACE(type);
        labeller->clear();
        useLabeller(type);
        Labels labels;
        labels.printLabel(labelLines(1));
        labels.printLabel(labelLines(2));
        labels.endDoc();
        EXPECT_EQ(labeller->documents()[0].pages[0].find("Label 2")->x, twips(0.1 + 3.0));
    }
}

// A label with more lines than an inch holds runs into the label below; the next label still
// starts on its own row.
TEST_F(LabelsTest, LongLabelDoesNotShiftTheNextRow)
{
    useLabeller("5161");
    Labels labels;
    QStringList tall;
    for (int i = 0; i < 12; ++i)
        tall << QStringLiteral("tall %1").arg(i);
    labels.printLabel(tall);
    labels.printLabel(labelLines(2));
    labels.printLabel(labelLines(3));
    const auto &page = labeller->openDocument().pages[0];
    EXPECT_EQ(page.find("Label 3")->y, twips(0.75) + 1440);
}

// A sheet never loses a label: on a page shorter than ten rows, the row that would reach below
// the page starts the next sheet in its first column. Labels are printed upright whatever a
// printout before left the printer turned to.
TEST_F(LabelsTest, ARowThatWouldRunOffThePageGoesOnTheNextSheet)
{
    useLabeller("5161");
    labeller->setPortraitSize(QSizeF(11440, 8000)); // five rows of labels from 0.75 inch
    labeller->setOrientation(2);
    Labels labels;
    for (int n = 1; n <= 25; ++n)
        labels.printLabel(labelLines(n));
    labels.endDoc();
    ASSERT_EQ(labeller->documents().size(), 1u);
    const auto &pages = labeller->documents()[0].pages;
    ASSERT_EQ(pages.size(), 3u);
    const double lineHeight = labeller->textHeight(QStringLiteral("X"));
    int printed = 0;
    for (const auto &page : pages) {
        EXPECT_EQ(page.orientation, 1);
        for (const auto &t : page.texts) {
            EXPECT_LE(t.y + lineHeight, 8000.0) << t.text;
            printed += t.text.startsWith(QLatin1String("Label ")) ? 1 : 0;
        }
    }
    EXPECT_EQ(printed, 25);
    EXPECT_EQ(pages[0].strings().count("Club"), 10);
    const auto *eleventh = pages[1].find("Label 11");
    ASSERT_TRUE(eleventh);
    EXPECT_EQ(eleventh->x, twips(0.1 + 0.25));
    EXPECT_EQ(eleventh->y, twips(0.2 + 0.55));
    EXPECT_EQ(labeller->orientation(), 1);
}

// A printer that takes the tractor feed prints continuous stock: one label a page.
TEST_F(LabelsTest, TractorStockGivesOneLabelAPage)
{
    labeller->setPaperBins({ 1, 8 });
    useLabeller("5160");
    Labels labels;
    EXPECT_FALSE(labels.isSheetMode());
    for (int n = 1; n <= 5; ++n)
        labels.printLabel(labelLines(n));
    labels.endDoc();
    const auto &pages = labeller->documents()[0].pages;
    // Each label ends with a new page; the one after the fifth is never begun, so no blank
    // label is fed out at the end of the job.
    ASSERT_EQ(pages.size(), 5u);
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const auto &page = pages[size_t(n - 1)];
        EXPECT_EQ(page.paperBin, 8);
        EXPECT_EQ(page.strings(), labelLines(n));
        EXPECT_EQ(page.texts[0].y, n == 1 ? twips(0.75) : 0);
    }
}

// After a label job the page printer is current again, so the next report goes to paper; the
// same label object can go on with labels at the place it reached.
TEST_F(LabelsTest, PagePrinterIsCurrentAgainAfterALabelJob)
{
    useLabeller("5160");
    clsPrinters pr;
    Labels labels;
    EXPECT_EQ(Printers::current(), labeller);
    labels.printLabel(labelLines(1));
    labels.endDoc();
    EXPECT_EQ(Printers::current(), paper);

    pr.lPrintcr("report");
    pr.endDoc();
    EXPECT_EQ(paper->documents().size(), 1u);

    labels.printLabel(labelLines(2));
    labels.endDoc();
    ASSERT_EQ(labeller->documents().size(), 2u);
    // The next place of the sheet: second column of the first row.
    const auto *second = labeller->documents()[1].pages[0].find("Label 2");
    EXPECT_EQ(second->x, twips(0.1 + 3.0));
    EXPECT_EQ(second->y, twips(0.2 + 0.55));
    EXPECT_EQ(Printers::current(), paper);
}

// One printer with a tractor feed for both labels and pages: the tractor is taken for the
// labels only, so the report after a label job is fed from the paper bin again.
TEST_F(LabelsTest, PagesAfterLabelsOnTheSamePrinterComeFromThePaperBin)
{
    paper->setPaperBins({ 1, 8 });
    clsPrinters pr;
    {
        Labels labels;
        EXPECT_FALSE(labels.isSheetMode());
        labels.printLabel(labelLines(1));
        labels.endDoc();
        pr.lPrintcr("report");
        pr.endDoc();
        labels.printLabel(labelLines(2));
        labels.endDoc();
    }
    ASSERT_EQ(paper->documents().size(), 3u);
    EXPECT_EQ(paper->documents()[0].pages[0].paperBin, 8);
    EXPECT_EQ(paper->documents()[1].pages[0].paperBin, 1);
    EXPECT_EQ(paper->documents()[2].pages[0].paperBin, 8);
    EXPECT_EQ(paper->paperBin(), 1);
}

TEST_F(LabelsTest, LabelFontSettings)
{
    struct Case
    {
        const char *text;
        FontDescription expected;
    };
    const Case cases[] = {
        { "Arial,9", { "Arial", 9, true, true } },
        { "Times New Roman, 10,True,False", { "Times New Roman", 10, true, false } },
        { "Courier New,11.6,Yes,0", { "Courier New", 12, false, false } },
        { "Courier New,0,0,0", { "Courier New", 10, false, false } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        put("Labels", "Font", c.text);
        Labels labels;
        EXPECT_EQ(labels.labelFont(), c.expected);
        labels.endDoc();
    }

    // With no key: the printer's font at 10 points, plain. A saved bold font reads back bold.
    {
        QFile::remove(SetupData().meetFile());
        IniFile::clearCache();
        paper->setFont(PrinterFont {}); // the label objects above left their font on it
        Labels labels;
        EXPECT_EQ(labels.labelFont(), (FontDescription { "Arial", 10, false, false }));
        labels.setLabelFont({ "Arial", 12, true, false });
        EXPECT_EQ(get("Labels", "Font"), "Arial, 12,True,False");
    }
    Labels again;
    EXPECT_EQ(again.labelFont(), (FontDescription { "Arial", 12, true, false }));
    EXPECT_TRUE(Printers::current()->font().bold);
}
