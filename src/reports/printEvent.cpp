/*
 * Holds one report column's event, its bonus and other-course marks, and its width, which is
 * measured on the printer from the sample text.
 */
#include "reports/printEvent.h"

#include "meet/Events.h"
#include "print/clsPrinters.h"

void printEvent::setEvent(Events &events, clsPrinters &printer)
{
    clsEvent snapshot;
    snapshot.setEvent(events);
    setEvent(snapshot, printer);
}

void printEvent::setEvent(const clsEvent &event, clsPrinters &printer)
{
    // A new event clears both marks, and the width is measured again at once for the plain sample.
    m_event = event;
    m_printer = &printer;
    m_bonus = false;
    m_xCourse = false;
    width();
}

QString printEvent::sample() const
{
    QString text
        = m_event.Distance() > 500 ? QStringLiteral(" 19:99.99 ") : QStringLiteral(" 9:99.99 ");
    if (m_bonus)
        text += QLatin1Char('B');
    if (m_xCourse)
        text += QLatin1Char('L');
    return text;
}

int printEvent::width()
{
    if (m_printer)
        m_width = m_printer->textWidth(sample());
    return m_width;
}
