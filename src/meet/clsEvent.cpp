/*
 * Copies one event row from an Events cursor into clsEvent's fields and looks up its stroke name.
 */
#include "meet/clsEvent.h"

#include "foundation/stroke.h"
#include "meet/Events.h"

void clsEvent::setEvent(Events &events)
{
    m_eventNumber = events.eventkey();
    m_strokeKey = events.strokeKey();
    m_distance = events.Distance();
    m_minage = events.minage();
    m_maxage = events.maxage();
    m_isSenior = events.isSenior();
    m_sex = events.sex();
    m_isOver = events.isOver();
    m_slowcut = events.slowcut();
    m_fastcut = events.fastcut();
    m_ageString = events.AgeString();
    m_sexString = events.shortSexString();
}

QString clsEvent::stroke() const
{
    // The global qualifier reaches the stroke type, which the member function stroke would
    // otherwise hide.
    return ::stroke().getStrokeName(m_strokeKey);
}
