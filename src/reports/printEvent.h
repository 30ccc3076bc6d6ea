#pragma once

#include "meet/clsEvent.h"

#include <QString>

class Events;
class clsPrinters;

// One event column of a club entry report: the event it shows, the marks its swimmers'
// entries set, and its printed width. The width is the width of the widest text a cell may
// hold (the sample), measured in the font on the printer when asked, so headings and cells
// printed in the page font use page-font widths.
class printEvent
{
public:
    // The cursor stands on the column's event row; the printer (not owned) must outlive the
    // column.
    void setEvent(Events &events, clsPrinters &printer);
    // The same from a snapshot taken before (the report reads every event once).
    void setEvent(const clsEvent &event, clsPrinters &printer);

    void setBonus(bool flag) { m_bonus = flag; }
    void setXCourse(bool flag) { m_xCourse = flag; }
    bool bonus() const { return m_bonus; }
    bool xCourse() const { return m_xCourse; }

    // The event key of the column; entries are matched to the column by it.
    int evnum() const { return m_event.EventNumber(); }
    // Twips, in the printer's current font.
    int width();
    const clsEvent &getEvent() const { return m_event; }
    // " 9:99.99 " up to 500, " 19:99.99 " above; then "B" for a bonus and "L" for another
    // course.
    QString sample() const;

private:
    clsEvent m_event;
    clsPrinters *m_printer = nullptr;
    bool m_bonus = false;
    bool m_xCourse = false;
    int m_width = 0;
};
