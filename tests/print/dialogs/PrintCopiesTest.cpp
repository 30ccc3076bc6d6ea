#include "print/PrintFixture.h"

#include "print/dialogs/PrintCopies.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

class PrintCopiesTest : public PrintFixture
{
protected:
    QLineEdit *box(PrintCopies &d) { return d.findChild<QLineEdit *>("txCopies"); }
    QToolButton *arrow(PrintCopies &d, const char *which)
    {
        return d.findChild<QWidget *>("UpDown1")->findChild<QToolButton *>(which);
    }
    QCheckBox *check(PrintCopies &d, const char *name) { return d.findChild<QCheckBox *>(name); }
    void press(PrintCopies &d, const char *name) { d.findChild<QPushButton *>(name)->click(); }
};

} // namespace

// The caption "Number of copies to print" fits the title bar whole: the window is as wide as
// the caption and the title bar's icon and buttons (at least 100 pixels of them).
TEST_F(PrintCopiesTest, TheWindowIsWideEnoughForItsCaption)
{
    PrintCopies d;
    d.show();
    QCoreApplication::processEvents();
    EXPECT_GE(d.width(), d.fontMetrics().horizontalAdvance(d.windowTitle()) + 100);
}

TEST_F(PrintCopiesTest, OpensWithStoredOrDefaultAnswers)
{
    {
        PrintCopies d;
        EXPECT_EQ(d.windowTitle(), "Number of copies to print");
        EXPECT_EQ(box(d)->text(), " 1");
        EXPECT_FALSE(check(d, "ckSplits")->isChecked());
        EXPECT_FALSE(check(d, "ckByAgegrp")->isChecked());
        EXPECT_TRUE(d.isCancelled());
    }
    put("Meet", "Copies", "3");
    put("Meet", "ByAge", "TRUE");
    put("Meet", "Splits", "True"); // only exactly "TRUE" reads as true
    PrintCopies d;
    EXPECT_EQ(box(d)->text(), " 3");
    EXPECT_EQ(d.copies(), 3);
    EXPECT_TRUE(check(d, "ckByAgegrp")->isChecked());
    EXPECT_FALSE(check(d, "ckSplits")->isChecked());
}

TEST_F(PrintCopiesTest, ArrowsStopAtZeroAndNinetyNine)
{
    PrintCopies d;
    arrow(d, "down")->click();
    EXPECT_EQ(box(d)->text(), " 0");
    arrow(d, "down")->click();
    EXPECT_EQ(box(d)->text(), " 0");
    EXPECT_EQ(d.copies(), 0);
    arrow(d, "up")->click();
    arrow(d, "up")->click();
    EXPECT_EQ(box(d)->text(), " 2");
    EXPECT_EQ(d.copies(), 2);
    box(d)->setText("98");
    arrow(d, "up")->click();
    arrow(d, "up")->click();
    EXPECT_EQ(box(d)->text(), " 99");
    EXPECT_EQ(d.copies(), 99);
}

// A number typed, or stored by an earlier version, beyond 0 to 99 is taken as the nearest of
// the two, shown, answered and stored so: 13,611 copies are never printed, now or by a later
// Save times.
TEST_F(PrintCopiesTest, CopiesAreKeptFromZeroToNinetyNine)
{
    const struct
    {
        const char *typed;
        int copies;
    } cases[]
        = { { "-3", 0 }, { "7", 7 }, { "99", 99 }, { "100", 99 }, { "13611", 99 }, { "many", 0 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        PrintCopies d;
        box(d)->setText(c.typed);
        press(d, "Pritit");
        EXPECT_FALSE(d.isCancelled());
        EXPECT_EQ(d.copies(), c.copies);
        EXPECT_EQ(get("Meet", "Copies").trimmed(), QString::number(c.copies));
    }
    put("Meet", "Copies", "13611");
    PrintCopies d;
    EXPECT_EQ(d.copies(), 99);
    EXPECT_EQ(box(d)->text(), " 99");
}

TEST_F(PrintCopiesTest, PrintStoresTheAnswers)
{
    PrintCopies d;
    box(d)->setText("4");
    check(d, "ckByAgegrp")->setChecked(true);
    check(d, "ckSplits")->setChecked(true);
    press(d, "Pritit");
    EXPECT_FALSE(d.isCancelled());
    EXPECT_EQ(d.copies(), 4);
    EXPECT_TRUE(d.byAgeGroup());
    EXPECT_TRUE(d.dosplits());
    EXPECT_EQ(get("Meet", "Copies"), "4");
    EXPECT_EQ(get("Meet", "ByAge"), "TRUE");
    EXPECT_EQ(get("Meet", "Splits"), "TRUE");
    EXPECT_FALSE(d.isVisible());
}

// "No printing" stores nothing, and the answers read afterwards are the stored settings.
TEST_F(PrintCopiesTest, NoPrintingStoresNothing)
{
    put("Meet", "Copies", " 2");
    QFile file(SetupData().meetFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    PrintCopies d;
    d.show();
    arrow(d, "up")->click();
    box(d)->setText("9");
    check(d, "ckByAgegrp")->setChecked(true);
    check(d, "ckSplits")->setChecked(true);
    press(d, "Cancel");
    EXPECT_TRUE(d.isCancelled());
    EXPECT_EQ(d.copies(), 2);
    EXPECT_FALSE(d.byAgeGroup());
    EXPECT_FALSE(d.dosplits());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}
