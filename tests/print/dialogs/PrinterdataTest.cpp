#include "print/PrintFixture.h"

#include "print/clsPrinters.h"
#include "print/dialogs/Printerdata.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

QByteArray settingsBytes()
{
    QFile file(SetupData().meetFile());
    if (!file.open(QIODevice::ReadOnly))
        return "<no file>";
    return file.readAll();
}

class PrinterdataTest : public PrintFixture
{
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        const QStringList fonts { "Arial", "Courier New", "Times New Roman" };
        paper->setFontNames(fonts);
        labeller->setFontNames(fonts);
    }

    template<class W>
    W *control(Printerdata &d, const char *name)
    {
        W *w = d.findChild<W *>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString selected(Printerdata &d, const char *list)
    {
        QListWidgetItem *item = control<QListWidget>(d, list)->currentItem();
        return item ? item->text() : QStringLiteral("<none>");
    }
    void choose(Printerdata &d, const char *list, const QString &text)
    {
        auto *w = control<QListWidget>(d, list);
        const auto items = w->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << list << " " << text.toStdString();
        w->setCurrentItem(items[0]);
    }
    void press(Printerdata &d, const char *name) { control<QPushButton>(d, name)->click(); }
};

} // namespace

// Loading shows the wrapper's header font, the label font and the stored label settings.
TEST_F(PrinterdataTest, LoadingShowsTheCurrentChoices)
{
    put("Printer", "HeaderFont", "Times New Roman, 10.5,True,False");
    put("Labels", "Printername", "Labeller");
    put("Labels", "Driver", "zebra");
    put("Labels", "Font", "Courier New, 10,False,True");
    put("Labels", "Type", "5160");
    put("Labels", "Xoffset", " .1");
    clsPrinters pr;
    Printerdata d(pr);
    d.show();
    EXPECT_EQ(d.windowTitle(), "Set Fonts for Printers");
    EXPECT_EQ(selected(d, "prlist"), "Office on LPT1: -- winspool");
    EXPECT_EQ(selected(d, "lblprinters"), "Labeller on USB1: -- zebra");
    EXPECT_TRUE(control<QRadioButton>(d, "opHeader")->isChecked());
    EXPECT_EQ(selected(d, "prfonts"), "Times New Roman");
    EXPECT_EQ(selected(d, "prfontsize"), "10"); // 10.5 shows as 10
    EXPECT_TRUE(control<QCheckBox>(d, "Bold")->isChecked());
    EXPECT_EQ(selected(d, "lbfonts"), "Courier New");
    EXPECT_EQ(selected(d, "lblfontsize"), "10");
    EXPECT_TRUE(control<QCheckBox>(d, "lblItalic")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(d, "op5160")->isChecked());
    EXPECT_EQ(control<QLineEdit>(d, "txLmargin")->text(), " .5");
    EXPECT_EQ(control<QLineEdit>(d, "txX")->text(), " .1");
    EXPECT_EQ(control<QLineEdit>(d, "txY")->text(), " 0");
    EXPECT_EQ(control<QLineEdit>(d, "txY")->toolTip(), "Label y ofset in inches");
    d.reject();
}

// "OK" writes the page printer, the three fonts (under both key sets), the margin, and the
// label printer, font, type and offsets. A size changed before switching from "Header" to
// "Subhead" stays with the header.
TEST_F(PrinterdataTest, OkWritesTheKeys)
{
    put("Labels", "Font", "Arial, 10,False,False");
    clsPrinters pr;
    {
        Printerdata d(pr);
        d.show();
        choose(d, "prlist", "Labeller on USB1: -- zebra");
        choose(d, "prfontsize", "14");
        control<QRadioButton>(d, "opSubhead")->setChecked(true);
        choose(d, "prfonts", "Courier New");
        control<QCheckBox>(d, "Italic")->setChecked(true);
        control<QLineEdit>(d, "txLmargin")->setText("0.75");
        choose(d, "lblprinters", "Office on LPT1: -- winspool");
        control<QRadioButton>(d, "op5160")->setChecked(true);
        control<QCheckBox>(d, "lblBold")->setChecked(true);
        choose(d, "lblfontsize", "12");
        control<QLineEdit>(d, "txX")->setText("0.2");
        control<QLineEdit>(d, "txY")->setText("-0.1");
        press(d, "OK");
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    struct Key
    {
        const char *section;
        const char *key;
        const char *value;
    };
    const Key keys[] = {
        { "Printer", "Printername", "Labeller" },
        { "Printer", "Driver", "zebra" },
        { "Printer", "Port", "USB1:" },
        { "Printer", "HeaderFont", "Arial, 14,False,False" },
        { "Printer", "SubheadFont", "Courier New, 10,False,True" },
        { "Printer", "PageFont", "Arial, 10,False,False" },
        { "Printer", "Header", "Arial, 14,False,False" },
        { "Printer", "Subhead", "Courier New, 10,False,True" },
        { "Printer", "Page", "Arial, 10,False,False" },
        { "Printer", "LeftMargin", ".75" },
        { "Labels", "Printername", "Office" },
        { "Labels", "Driver", "winspool" },
        { "Labels", "Port", "LPT1:" },
        { "Labels", "Font", "Arial, 12,True,False" },
        { "Labels", "Type", "5160" },
        { "Labels", "Xoffset", ".2" },
        { "Labels", "Yoffset", "-.1" },
    };
    for (const Key &k : keys) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(k.section, k.key));
        EXPECT_EQ(get(k.section, k.key), k.value);
    }
    EXPECT_EQ(Printers::current(), labeller); // the chosen page printer
    EXPECT_EQ(pr.HeaderFont().size, 14);
}

// One printer chosen for both pages and labels stays current after "OK", also when another
// printer was current when the dialog opened.
TEST_F(PrinterdataTest, PrinterChosenForPagesAndLabelsStaysCurrent)
{
    clsPrinters pr;
    {
        Printerdata d(pr);
        d.show();
        choose(d, "prlist", "Labeller on USB1: -- zebra");
        choose(d, "lblprinters", "Labeller on USB1: -- zebra");
        press(d, "OK");
    }
    EXPECT_EQ(pr.pagePrinter(), labeller);
    EXPECT_EQ(Printers::current(), labeller);
    pr.lPrintcr("report");
    pr.endDoc();
    EXPECT_EQ(labeller->documents().size(), 1u);
    EXPECT_TRUE(paper->documents().empty());
}

// A label font of size 10 shown and "OK" pressed without touching the label tab writes the
// same font back.
TEST_F(PrinterdataTest, UntouchedLabelTabWritesTheSameFont)
{
    put("Labels", "Font", "Times New Roman, 10,True,False");
    clsPrinters pr;
    Printerdata d(pr);
    d.show();
    press(d, "OK");
    EXPECT_EQ(get("Labels", "Font"), "Times New Roman, 10,True,False");
    EXPECT_EQ(get("Labels", "Type"), "5161");
}

// "Cancel" writes nothing, not even a label font tried on the label tab, leaves the wrapper
// as it was and gives the printer current at opening back.
TEST_F(PrinterdataTest, CancelLeavesSettingsByteIdentical)
{
    put("Printer", "HeaderFont", "Arial, 12,False,False");
    put("Labels", "Printername", "Labeller");
    put("Labels", "Driver", "zebra");
    put("Labels", "Font", "Arial, 10,False,False");
    const QByteArray before = settingsBytes();
    clsPrinters pr;
    const FontDescription header = pr.HeaderFont();
    {
        Printerdata d(pr);
        d.show();
        choose(d, "prfontsize", "20");
        control<QRadioButton>(d, "opSubhead")->setChecked(true);
        control<QCheckBox>(d, "lblBold")->setChecked(true);
        EXPECT_TRUE(d.labelFontShown().bold);
        control<QRadioButton>(d, "op5160")->setChecked(true);
        choose(d, "prlist", "Labeller on USB1: -- zebra");
        press(d, "Cancel");
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    EXPECT_EQ(settingsBytes(), before);
    EXPECT_EQ(pr.HeaderFont(), header);
    EXPECT_EQ(Printers::current(), paper);
}

// An entry is looked up by the device name before its first " on ": a printer whose name
// holds " on " is not found, and choosing it changes nothing.
TEST_F(PrinterdataTest, DeviceNameWithOnIsNotFound)
{
    std::vector<std::unique_ptr<PrinterSurface>> list;
    list.push_back(std::make_unique<RecordingPrinter>("Office", "winspool", "LPT1:"));
    list.push_back(std::make_unique<RecordingPrinter>("HP on desk", "hpcups", "USB2:"));
    auto *office = list[0].get();
    Printers::install(std::move(list), 0);
    clsPrinters pr;
    Printerdata d(pr);
    d.show();
    choose(d, "prlist", "HP on desk on USB2: -- hpcups");
    EXPECT_EQ(Printers::current(), office);
    press(d, "OK");
    EXPECT_EQ(get("Printer", "Printername"), "Office");
}
