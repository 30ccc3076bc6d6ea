#pragma once

#include <QString>

class RESULTS;
class Recordset;
class clsPrinters;
class printPage;
class Statement;

// What the page-buffer printouts of RESULTS (psych sheets, programs, results) share: the page
// set-up and end of a print job, the opening of an event, its notes (comment and records),
// and the texts of a swimmer line. Columns count widths of the digit "9" right of the page
// column's left edge. Made for one printout call; reads only.
class ProgramPage
{
public:
    // Font kinds of a buffered line.
    enum Kind { Page = 0, Subhead = 1 };

    ProgramPage(RESULTS &results, clsPrinters &printer);

    // The page buffer prints on the wrapper, whose next page is firstPage; every page then
    // opens with the header block when the header is not empty.
    void setUp(const QString &header, const QString &subheader, int firstPage);
    // Lays out what is buffered and ends the print job.
    void end();

    void font(int kind);
    void put(const QString &text, int column);
    // Adds the text (when not empty) and closes the line.
    void endLine(const QString &text = QString(), int column = 0);
    void breakLine(const QString &text, int column);

    // Places the events cursor on the event, gives the time formatter its stroke key, and
    // ends a blank heading line; the next line is a heading line too.
    void openEvent(int eventKey);
    // The comment line (with an empty line after it) and the lines of the records that have a
    // time; the records become the current ones for recordMark.
    void eventNotes(int eventKey);
    // The mark of the first current record the time beats; " " when none.
    QString recordMark(float time) const;

    // "Frname Lname", or the initial and the last name when that is wider than 20 nines.
    QString nameText(const Recordset &row) const;
    QString nameText(const QString &first, const QString &last) const;
    // The club code, "un" in front for an unattached swimmer.
    static QString teamCodeText(const Recordset &row);
    QString timeText(float value);
    // The time of a line marked disqualified: "DQ" for this line only.
    QString dqTimeText(float value, bool dq);

    // The legs of a relay swim, two a line at column 6 ("A 12,  B 13," then "C 12,  D 14");
    // a relay of one or three legs still prints its last leg. Legs past the fourth are left
    // out.
    void relayLegLines(int resultKey);

    bool isRelay() const { return m_relay; }
    bool isDiving() const { return m_diving; }
    int eventKey() const { return m_eventKey; }

private:
    RESULTS &m_results;
    clsPrinters &m_printer;
    printPage &m_page;
    int m_eventKey = 0;
    bool m_relay = false;
    bool m_diving = false;
};
