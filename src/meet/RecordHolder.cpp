/*
 * Holds one record's marked name, holder and packed time, and turns the time into text through
 * times.
 */
#include "meet/RecordHolder.h"

#include "foundation/times.h"

void RecordHolder::init(const QString &markedName, const QString &holder, float time)
{
    m_name = markedName;
    m_holder = holder;
    m_time = time;
}

QString RecordHolder::getTimeString() const
{
    times t;
    t.setSingle(m_time);
    return t.getFormatted();
}
