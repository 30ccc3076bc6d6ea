#pragma once

#include "foundation/SetupData.h"
#include "print/FontDescription.h"
#include "print/PrinterChoice.h"

#include <QStringList>

class PrinterSurface;

// Prints labels of a few lines each on the label printer of the meet settings (section
// "Labels"), chosen apart from the page printer. Continuous stock on a printer that takes
// the tractor feed (paper bin 8) gets one label a page; otherwise labels go on sheets, type
// 5160 (3 across, 10 down) or 5161 (2 across, 10 down), at fixed inch positions shifted by
// the user's X and Y offsets.
//
// Making the object makes the label printer the current printer. endDoc gives the current
// printer back to the one that was current before (the page printer), so the next report
// goes to paper; a later printLabel on the same object takes the label printer again and
// goes on at the label place reached. Destroying the object does the same as endDoc's
// hand-back for a job left unended.
//
// The tractor feed is the labels' own as well: the printer's paper bin goes back to what it
// was at endDoc and when the object goes, and to the tractor again with the next label, so a
// printer that serves both pages and labels feeds reports from paper.
//
// The page is the labels' own: every label is printed upright (portrait, as the sheets are
// laid out) in the label font, whatever the printout before left on the printer. A sheet never
// loses a label: one that would reach below the printable page (a short page, a large Y
// offset) starts the next sheet, in its first column, rather than print off the paper.
class Labels
{
public:
    Labels();
    ~Labels();
    Labels(const Labels &) = delete;
    Labels &operator=(const Labels &) = delete;

    void printLabel(const QStringList &lines);
    void endDoc();

    FontDescription labelFont() const { return m_font; }
    // Held and written to "Font" at once; printers pick it up in objects made afterwards.
    void setLabelFont(const FontDescription &font);
    PrinterSurface *labelPrinter() const { return m_labelPrinter; }
    // Held and written to "Printername", "Driver" and "Port"; not made current.
    void setLabelPrinter(PrinterSurface *printer);
    void saveProfile();

    // False on continuous stock.
    bool isSheetMode() const { return m_sheetMode; }

private:
    void takePrinter();
    // The printer taken and set for a label: portrait, the tractor feed, the label font.
    PrinterSurface &takePage();
    void startSheet(PrinterSurface &p);
    void giveBackPrinter();
    void takeTractor();
    void giveBackBin();
    int labelX();

    SetupData m_settings;
    PrinterSurface *m_labelPrinter = nullptr;
    PrinterSurface *m_previous = nullptr;
    PrinterSurface *m_binPrinter = nullptr; // the printer set to the tractor feed, if any
    int m_binBefore = 0; // its bin before that
    FontDescription m_font;
    PrinterChoice m_choice; // as read at creation, then as last set
    bool m_sheetMode = false;
    int m_rowCount = 0;
    bool m_firstColumnNext = true;
    int m_nextColumn = 1;
    int m_columns = 2;
    int m_top = 0; // twips
    int m_labelX = 0; // twips
    double m_nextY = 0; // twips: Y of the next label on a sheet
    float m_xOffset = 0.0f; // inches
    float m_yOffset = 0.0f; // inches
};
