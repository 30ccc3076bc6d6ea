#pragma once

#include <QString>

// One record of an event as the printouts show it: the marked name (mark character followed
// by the record's name), the holder and the time (packed swim time; 0 means no record).
class RecordHolder
{
public:
    void init(const QString &markedName, const QString &holder, float time);
    QString getName() const { return m_name; }
    QString getHolder() const { return m_holder; }
    float getTime() const { return m_time; }
    // The time in the swim time's text form.
    QString getTimeString() const;

private:
    QString m_name;
    QString m_holder;
    float m_time = 0;
};
