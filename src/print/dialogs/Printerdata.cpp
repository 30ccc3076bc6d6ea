/*
 * A modal dialog edits the page printer's header, subhead and page fonts and left margin, and the
 * label printer's font, label type and offsets. setprinters copies the wrapper's three fonts into
 * m_fonts, but the lists are filled only on the first show. Choosing an entry in either printer
 * list makes that printer current and refills the matching font list. The paper tab shows one font
 * kind at a time: each kind switch saves the tab into the kind being left and shows the next one.
 * accept writes everything through the wrapper, Labels and SetupData, while reject puts back the
 * printer that was current at load.
 */
#include "print/dialogs/Printerdata.h"

#include "foundation/VbText.h"
#include "platform/printer/PrinterFonts.h"
#include "platform/printer/Printers.h"
#include "print/Labels.h"
#include "print/clsPrinters.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {
// These are the size choices; selectSize picks the first entry at or above a wanted size, so the
// gaps (13, 15 to 17) round up.
const QStringList kPageSizes { "6", "7", "8", "9", "10", "11", "12", "14", "18", "20", "24" };
const QStringList kLabelSizes { "8", "9", "10", "11", "12", "14", "18", "20", "24" };

// This sets the object name and hands the widget back, so creation and naming fit in one
// expression.
template<class W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel *samplePicture(QWidget *parent, const char *name)
{
    // A white box with black text and a frame, at least 220 by 60, where the chosen font is drawn
    // as a sample.
    auto *pict = named(new QLabel(parent), name);
    pict->setAutoFillBackground(true);
    QPalette pal = pict->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    pict->setPalette(pal);
    pict->setMinimumSize(220, 60);
    pict->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pict->setFrameShape(QFrame::Box);
    return pict;
}

// An override cursor for the length of a scope.
struct Hourglass
{
    // Restoring in the destructor removes the wait cursor on every exit path from the scope, early
    // returns included.
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
};
} // namespace

Printerdata::Printerdata(clsPrinters &printer, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Set Fonts for Printers"));
    setModal(true);

    m_tabs = named(new QTabWidget(this), "tbprinters");
    auto *paperTab = new QWidget(m_tabs);
    auto *labelTab = new QWidget(m_tabs);
    buildPaperTab(paperTab);
    buildLabelTab(labelTab);
    m_tabs->addTab(paperTab, QStringLiteral("Paper printer"));
    m_tabs->addTab(labelTab, QStringLiteral("Label printer"));

    auto *ok = named(new QPushButton(QStringLiteral("OK"), this), "OK");
    ok->setDefault(true);
    ok->setAutoDefault(true);
    auto *cancel = named(new QPushButton(QStringLiteral("Cancel"), this), "Cancel");
    connect(ok, &QPushButton::clicked, this, &Printerdata::accept);
    connect(cancel, &QPushButton::clicked, this, &Printerdata::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);

    // This only stores the wrapper and its fonts; the lists stay empty until showEvent runs load.
    setprinters(printer);
}

Printerdata::~Printerdata() = default;

void Printerdata::buildPaperTab(QWidget *tab)
{
    m_prlist = named(new QListWidget(tab), "prlist");
    m_prfonts = named(new QListWidget(tab), "prfonts");
    m_prfonts->setSortingEnabled(true);
    m_prfontsize = named(new QListWidget(tab), "prfontsize");
    m_prfontsize->setMaximumWidth(60);

    auto *each = new QGroupBox(QStringLiteral("Select font for each"), tab);
    m_opHeader = named(new QRadioButton(QStringLiteral("Header"), each), "opHeader");
    m_opSubhead = named(new QRadioButton(QStringLiteral("Subhead"), each), "opSubhead");
    m_opPage = named(new QRadioButton(QStringLiteral("Main page"), each), "opPage");
    m_bold = named(new QCheckBox(QStringLiteral("Bold"), each), "Bold");
    m_italic = named(new QCheckBox(QStringLiteral("Italic"), each), "Italic");
    auto *eachLayout = new QVBoxLayout(each);
    // The five controls stack in one column inside the group box, in the order shown.
    for (QWidget *w : { static_cast<QWidget *>(m_opHeader), static_cast<QWidget *>(m_opSubhead),
             static_cast<QWidget *>(m_opPage), static_cast<QWidget *>(m_bold),
             static_cast<QWidget *>(m_italic) })
        eachLayout->addWidget(w);

    // Read by nothing: the orientation is the printout's own choice.
    auto *orientation = new QGroupBox(QStringLiteral("Page Orientation"), tab);
    auto *vertical = named(new QRadioButton(QStringLiteral("Vertical"), orientation), "Vertical");
    auto *horizontal
        = named(new QRadioButton(QStringLiteral("Horizontal"), orientation), "Horizontal");
    vertical->setChecked(true);
    auto *orientationLayout = new QVBoxLayout(orientation);
    orientationLayout->addWidget(vertical);
    orientationLayout->addWidget(horizontal);

    m_prnPict = samplePicture(tab, "prnPict");
    m_txLmargin = named(new QLineEdit(tab), "txLmargin");

    auto *grid = new QGridLayout(tab);
    grid->addWidget(m_prlist, 0, 0, 1, 3);
    grid->addWidget(m_prfonts, 1, 0, 2, 1);
    grid->addWidget(m_prfontsize, 1, 1, 2, 1);
    grid->addWidget(each, 1, 2);
    grid->addWidget(orientation, 2, 2);
    grid->addWidget(m_prnPict, 3, 0, 1, 2);
    auto *margin = new QHBoxLayout;
    margin->addWidget(new QLabel(QStringLiteral("Left margin(in)"), tab));
    margin->addWidget(m_txLmargin);
    grid->addLayout(margin, 3, 2);

    connect(m_prlist, &QListWidget::currentItemChanged, this, [this] { pageEntryChosen(); });
    // Only the button being switched on acts, so one kind change makes one kindChosen call, not
    // one for each of the two buttons that toggle.
    connect(m_opHeader, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            kindChosen(HeaderKind);
    });
    connect(m_opSubhead, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            kindChosen(SubheadKind);
    });
    connect(m_opPage, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            kindChosen(PageKind);
    });
    connect(m_prfonts, &QListWidget::currentItemChanged, this, [this] { drawPageSample(); });
    connect(m_prfontsize, &QListWidget::currentItemChanged, this, [this] { drawPageSample(); });
    connect(m_bold, &QCheckBox::toggled, this, [this] { drawPageSample(); });
    connect(m_italic, &QCheckBox::toggled, this, [this] { drawPageSample(); });
}

void Printerdata::buildLabelTab(QWidget *tab)
{
    m_lblprinters = named(new QListWidget(tab), "lblprinters");
    m_lbfonts = named(new QListWidget(tab), "lbfonts");
    m_lbfonts->setSortingEnabled(true);
    m_lblfontsize = named(new QListWidget(tab), "lblfontsize");
    m_lblfontsize->setMaximumWidth(60);
    m_lblBold = named(new QCheckBox(QStringLiteral("Bold"), tab), "lblBold");
    m_lblItalic = named(new QCheckBox(QStringLiteral("Italic"), tab), "lblItalic");
    m_lblPict = samplePicture(tab, "lblPict");

    auto *type = new QGroupBox(QStringLiteral("Label type"), tab);
    m_op5160 = named(new QRadioButton(QStringLiteral("5160 (3 x 10)"), type), "op5160");
    m_op5161 = named(new QRadioButton(QStringLiteral("5161 (2 x 10)"), type), "op5161");
    auto *typeLayout = new QVBoxLayout(type);
    typeLayout->addWidget(m_op5160);
    typeLayout->addWidget(m_op5161);

    m_txX = named(new QLineEdit(tab), "txX");
    m_txX->setToolTip(QStringLiteral("Label x offset in inches"));
    m_txY = named(new QLineEdit(tab), "txY");
    m_txY->setToolTip(QStringLiteral("Label y ofset in inches"));

    auto *styles = new QVBoxLayout;
    styles->addWidget(m_lblBold);
    styles->addWidget(m_lblItalic);
    styles->addWidget(type);
    auto *offsets = new QGridLayout;
    offsets->addWidget(new QLabel(QStringLiteral("X offset"), tab), 0, 0);
    offsets->addWidget(m_txX, 0, 1);
    offsets->addWidget(new QLabel(QStringLiteral("Y offset"), tab), 1, 0);
    offsets->addWidget(m_txY, 1, 1);
    styles->addLayout(offsets);

    auto *grid = new QGridLayout(tab);
    grid->addWidget(m_lblprinters, 0, 0, 1, 3);
    grid->addWidget(m_lbfonts, 1, 0);
    grid->addWidget(m_lblfontsize, 1, 1);
    grid->addLayout(styles, 1, 2);
    grid->addWidget(m_lblPict, 2, 0, 1, 3);

    connect(m_lblprinters, &QListWidget::currentItemChanged, this, [this] { labelEntryChosen(); });
    connect(m_lbfonts, &QListWidget::currentItemChanged, this, [this] { drawLabelSample(); });
    connect(m_lblfontsize, &QListWidget::currentItemChanged, this, [this] { drawLabelSample(); });
    connect(m_lblBold, &QCheckBox::toggled, this, [this] { drawLabelSample(); });
    connect(m_lblItalic, &QCheckBox::toggled, this, [this] { drawLabelSample(); });
}

void Printerdata::setprinters(clsPrinters &printer)
{
    m_wrapper = &printer;
    m_fonts[HeaderKind] = printer.HeaderFont();
    m_fonts[SubheadKind] = printer.subHeadFont();
    m_fonts[PageKind] = printer.PageFont();
}

void Printerdata::showEvent(QShowEvent *event)
{
    // m_loaded keeps a second show from appending the printers and sizes to the lists again.
    if (!m_loaded) {
        m_loaded = true;
        load();
    }
    QDialog::showEvent(event);
}

QString Printerdata::entryText(const PrinterSurface &p)
{
    // This gives entries such as "Laser on LPT1: -- driver"; printerForEntry reads the device back
    // as the text before " on ".
    return p.deviceName() + QStringLiteral(" on ") + p.port() + QStringLiteral(" -- ")
        + p.driverName();
}

void Printerdata::load()
{
    Hourglass busy;
    // This is captured before the loop, because selecting an entry below fires pageEntryChosen or
    // labelEntryChosen, and each of those changes the current printer.
    m_openedWith = Printers::current();
    for (PrinterSurface *p : Printers::installed()) {
        auto *pageItem = new QListWidgetItem(entryText(*p), m_prlist);
        // Matching is by device name. setCurrentItem fires currentItemChanged, which makes that
        // printer current and fills its font list.
        if (m_wrapper && m_wrapper->pagePrinter()
            && p->deviceName() == m_wrapper->pagePrinter()->deviceName())
            m_prlist->setCurrentItem(pageItem);
        // Labels is created once, inside the first pass, after the page entry may already have
        // made a printer current.
        if (!m_labels) {
            m_labels = std::make_unique<Labels>();
            m_labelFont = m_labels->labelFont();
        }
        auto *labelItem = new QListWidgetItem(entryText(*p), m_lblprinters);
        if (p->deviceName() == m_labels->labelPrinter()->deviceName())
            m_lblprinters->setCurrentItem(labelItem);
    }
    // With no installed printers the loop never runs, yet the later steps need m_labels, so it is
    // made here.
    if (!m_labels) {
        m_labels = std::make_unique<Labels>();
        m_labelFont = m_labels->labelFont();
    }
    m_prfontsize->addItems(kPageSizes);
    m_lblfontsize->addItems(kLabelSizes);

    // None stops the first kindChosen from saving the still-empty tab into a font.
    m_kind = None;
    // setChecked(true) on a button that is already checked emits no toggled signal, so the header
    // font is shown directly in that case.
    if (m_opHeader->isChecked())
        kindChosen(HeaderKind);
    else
        m_opHeader->setChecked(true);
    showLabelFont(m_labels->labelFont());
    (m_settings.getLabelColumns() == 2 ? m_op5161 : m_op5160)->setChecked(true);
    // Without a wrapper the margin box shows 0.5.
    m_txLmargin->setText(m_wrapper ? Str(m_wrapper->getLeftMargin()) : Str(0.5f));
    m_txX->setText(Str(m_settings.getXoff()));
    m_txY->setText(Str(m_settings.getYoff()));
}

PrinterSurface *Printerdata::printerForEntry(const QListWidgetItem *item) const
{
    if (!item)
        return nullptr;
    const QString text = item->text();
    // For example, "Laser on LPT1: -- drv" gives "Laser". Text without " on " is used whole after
    // trimming.
    const qsizetype on = text.indexOf(QStringLiteral(" on "));
    const QString device = (on >= 0 ? text.left(on) : text).trimmed();
    return Printers::findByDevice(device);
}

void Printerdata::fillFonts(QListWidget *list, const PrinterSurface &p)
{
    const QStringList names = p.fontNames();
    // Only the counts are compared: a list of the same length is kept as it is, with its current
    // item, so the selection is not lost.
    if (list->count() == names.size())
        return;
    list->clear();
    list->addItems(names);
}

void Printerdata::pageEntryChosen()
{
    PrinterSurface *p = printerForEntry(m_prlist->currentItem());
    if (!p)
        return;
    Printers::setCurrent(p);
    m_pagePrinter = p;
    fillFonts(m_prfonts, *p);
}

void Printerdata::labelEntryChosen()
{
    PrinterSurface *p = printerForEntry(m_lblprinters->currentItem());
    if (!p)
        return;
    Printers::setCurrent(p);
    m_labelPrinter = p;
    fillFonts(m_lbfonts, *p);
}

QListWidgetItem *Printerdata::findExact(QListWidget *list, const QString &text)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text() == text)
            return list->item(i);
    }
    return nullptr;
}

void Printerdata::selectSize(QListWidget *sizes, double size)
{
    // An empty list has no row to pick. Otherwise, with the page sizes, 13 selects "14" and 30
    // runs past every entry and takes the last one, "24".
    if (sizes->count() == 0)
        return;
    for (int i = 0; i < sizes->count(); ++i) {
        if (Val(sizes->item(i)->text()) >= size) {
            sizes->setCurrentRow(i);
            return;
        }
    }
    sizes->setCurrentRow(sizes->count() - 1);
}

FontDescription Printerdata::fontFromPaperTab(const FontDescription &base) const
{
    // Without a selected name or size the font keeps its own: a font needs both.
    FontDescription f = base;
    if (m_prfonts->currentItem())
        f.name = m_prfonts->currentItem()->text();
    if (m_prfontsize->currentItem()) {
        // A size that reads as zero or less leaves the base size in place.
        const double size = Val(m_prfontsize->currentItem()->text());
        if (size > 0)
            f.size = size;
    }
    f.bold = m_bold->isChecked();
    f.italic = m_italic->isChecked();
    return f;
}

void Printerdata::kindChosen(Kind kind)
{
    // The tab still shows the kind being left. Example: going from header to subhead stores the
    // tab's name, size and style into m_fonts[HeaderKind] before the subhead font is shown.
    if (m_kind != None)
        m_fonts[m_kind] = fontFromPaperTab(m_fonts[m_kind]);
    m_kind = kind;
    showPageFont(m_fonts[kind]);
}

void Printerdata::showPageFont(const FontDescription &font)
{
    // A name missing from the font list returns early; the tab then keeps showing the previous
    // kind's font, style and size.
    QListWidgetItem *item = findExact(m_prfonts, font.name);
    if (!item)
        return;
    m_prfonts->setCurrentItem(item);
    m_bold->setChecked(font.bold);
    m_italic->setChecked(font.italic);
    // The size is floored first, so 10.5 selects "10" rather than rounding up to "11".
    selectSize(m_prfontsize, std::floor(font.size));
    drawPageSample();
}

void Printerdata::drawPageSample()
{
    if (m_kind == None || !m_prfonts->currentItem())
        return;
    const QString name = m_prfonts->currentItem()->text();
    // The paper sample uses a whole point size, while the label sample uses setPointSizeF with the
    // size it has just rounded.
    QFont f(PrinterFonts::familyFor(name));
    const double size = m_prfontsize->currentItem() ? Val(m_prfontsize->currentItem()->text()) : 0;
    if (size > 0)
        f.setPointSize(roundHalfEven(size));
    f.setBold(m_bold->isChecked());
    f.setItalic(m_italic->isChecked());
    m_prnPict->clear();
    m_prnPict->setFont(f);
    m_prnPict->setText(name);
}

void Printerdata::showLabelFont(const FontDescription &font)
{
    QListWidgetItem *item = findExact(m_lbfonts, font.name);
    if (!item)
        return;
    m_lbfonts->setCurrentItem(item);
    m_lblBold->setChecked(font.bold);
    m_lblItalic->setChecked(font.italic);
    selectSize(m_lblfontsize, font.size);
    drawLabelSample();
}

void Printerdata::drawLabelSample()
{
    if (!m_labels || !m_lbfonts->currentItem())
        return;
    // The sample starts from the held label font, so any field the tab does not set keeps its
    // value.
    FontDescription shown = m_labelFont;
    shown.name = m_lbfonts->currentItem()->text();
    const double size
        = m_lblfontsize->currentItem() ? Val(m_lblfontsize->currentItem()->text()) : 0;
    if (size > 0)
        shown.size = roundHalfEven(size);
    shown.bold = m_lblBold->isChecked();
    shown.italic = m_lblItalic->isChecked();
    QFont f(PrinterFonts::familyFor(shown.name));
    f.setPointSizeF(shown.size);
    f.setBold(shown.bold);
    f.setItalic(shown.italic);
    m_lblPict->clear();
    m_lblPict->setFont(f);
    m_lblPict->setText(shown.name);
    // Held until "OK": a label font tried here and cancelled must not reach the settings.
    m_labelFont = shown;
}

void Printerdata::accept()
{
    // Before load has run there is no Labels object, and without a wrapper there is nothing to
    // write to, so the dialog just closes.
    if (!m_wrapper || !m_labels) {
        QDialog::accept();
        return;
    }
    // kindChosen saves the tab only on a switch, so the kind now shown is folded in here before
    // its font is written.
    Kind kind = HeaderKind;
    if (m_opSubhead->isChecked())
        kind = SubheadKind;
    else if (m_opPage->isChecked())
        kind = PageKind;
    const FontDescription f = fontFromPaperTab(m_fonts[kind]);
    m_fonts[kind] = f;

    m_wrapper->setLeftMargin(float(Val(m_txLmargin->text())));
    m_wrapper->letHeaderFont(m_fonts[HeaderKind]);
    m_wrapper->letSubHeadFont(m_fonts[SubheadKind]);
    m_wrapper->letPageFont(m_fonts[PageKind]);
    // With no entry chosen the wrapper keeps its printer.
    m_wrapper->setPagePrinter(m_pagePrinter ? m_pagePrinter : m_wrapper->pagePrinter());
    m_wrapper->saveProfile();

    // The label font starts from the page font just edited. The label tab then overrides its name,
    // size, bold and italic when they are set.
    FontDescription label = f;
    if (m_lbfonts->currentItem())
        label.name = m_lbfonts->currentItem()->text();
    if (m_lblfontsize->currentItem())
        label.size = Val(m_lblfontsize->currentItem()->text());
    label.bold = m_lblBold->isChecked();
    label.italic = m_lblItalic->isChecked();
    // The 5161 type is written as 2 columns; anything else, 5160 included, is written as 3.
    m_settings.setLabelColumns(m_op5161->isChecked() ? 2 : 3);
    m_labels->setLabelFont(label);
    if (m_labelPrinter)
        m_labels->setLabelPrinter(m_labelPrinter);
    m_labels->saveProfile();
    m_settings.setXoff(float(Val(m_txX->text())));
    m_settings.setYoff(float(Val(m_txY->text())));
    // The label object hands the current printer back when it goes; it must go before the
    // page printer is made current for good, or a label printer also chosen as the page
    // printer would give way to the printer it found current when it was made.
    m_labels.reset();
    // This is the last setCurrent call, so the page printer stays current after the dialog closes.
    Printers::setCurrent(m_wrapper->pagePrinter());
    QDialog::accept();
}

void Printerdata::reject()
{
    // Labels is destroyed before the opening printer is restored, so any printer it hands back
    // when it goes is overwritten by the restore below.
    m_labels.reset();
    // This is null when load never ran, and then the current printer is left as it is.
    if (m_openedWith)
        Printers::setCurrent(m_openedWith);
    QDialog::reject();
}
