#pragma once

#include "foundation/SetupData.h"
#include "print/FontDescription.h"

#include <QDialog>

#include <memory>

class clsPrinters;
class Labels;
class PrinterSurface;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;
class QTabWidget;

// "Set Fonts for Printers": the page printer with its header, subhead and page fonts and left
// margin, and the label printer with its font, label type and offsets. Edits copies of the
// wrapper's fonts and hands them back on "OK", which writes the settings of both printers.
//
// "Cancel" changes nothing: no setting is written (the label font chosen on the label tab
// included) and the printer that was current when the dialog opened is current again.
class Printerdata : public QDialog
{
    Q_OBJECT
public:
    // Edits the fonts of the given wrapper (setprinters); the wrapper must outlive the dialog.
    explicit Printerdata(clsPrinters &printer, QWidget *parent = nullptr);
    ~Printerdata() override;

    // Holds the wrapper and copies its three fonts. Call before showing.
    void setprinters(clsPrinters &printer);

    // The label font as the label tab shows it now (what "OK" would write).
    FontDescription labelFontShown() const { return m_labelFont; }

public slots:
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum Kind { None = -1, HeaderKind = 0, SubheadKind = 1, PageKind = 2 };

    void buildPaperTab(QWidget *tab);
    void buildLabelTab(QWidget *tab);
    void load();
    static QString entryText(const PrinterSurface &p);
    PrinterSurface *printerForEntry(const QListWidgetItem *item) const;
    void pageEntryChosen();
    void labelEntryChosen();
    void fillFonts(QListWidget *list, const PrinterSurface &p);
    void kindChosen(Kind kind);
    FontDescription fontFromPaperTab(const FontDescription &base) const;
    void showPageFont(const FontDescription &font);
    void drawPageSample();
    void showLabelFont(const FontDescription &font);
    void drawLabelSample();
    static void selectSize(QListWidget *sizes, double size);
    static QListWidgetItem *findExact(QListWidget *list, const QString &text);

    clsPrinters *m_wrapper = nullptr;
    SetupData m_settings;
    std::unique_ptr<Labels> m_labels;
    PrinterSurface *m_openedWith = nullptr;
    PrinterSurface *m_pagePrinter = nullptr;
    PrinterSurface *m_labelPrinter = nullptr;
    FontDescription m_fonts[3];
    FontDescription m_labelFont;
    Kind m_kind = None;
    bool m_loaded = false;

    QTabWidget *m_tabs = nullptr;
    QListWidget *m_prlist = nullptr;
    QListWidget *m_prfonts = nullptr;
    QListWidget *m_prfontsize = nullptr;
    QRadioButton *m_opHeader = nullptr;
    QRadioButton *m_opSubhead = nullptr;
    QRadioButton *m_opPage = nullptr;
    QCheckBox *m_bold = nullptr;
    QCheckBox *m_italic = nullptr;
    QLabel *m_prnPict = nullptr;
    QLineEdit *m_txLmargin = nullptr;
    QListWidget *m_lblprinters = nullptr;
    QListWidget *m_lbfonts = nullptr;
    QListWidget *m_lblfontsize = nullptr;
    QCheckBox *m_lblBold = nullptr;
    QCheckBox *m_lblItalic = nullptr;
    QLabel *m_lblPict = nullptr;
    QRadioButton *m_op5160 = nullptr;
    QRadioButton *m_op5161 = nullptr;
    QLineEdit *m_txX = nullptr;
    QLineEdit *m_txY = nullptr;
};
