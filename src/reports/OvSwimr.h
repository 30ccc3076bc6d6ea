#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One swimmer entered in more individual events than the limit: "Lname, Frname", the club
// code, the age and the keys of the counted entries' events, in the order found, with the
// printed numbers of those events beside them.
class OvSwimr
{
public:
    void init(const QString &name, const QString &club, int age)
    {
        m_name = name;
        m_club = club;
        m_age = age;
        m_events.clear();
        m_numbers.clear();
    }
    void setEvents(const QList<int> &events) { m_events = events; }
    QList<int> getEvents() const { return m_events; }
    void setNumbers(const QStringList &numbers) { m_numbers = numbers; } // as stored
    QStringList getNumbers() const { return m_numbers; }
    int count() const { return int(m_events.size()); }
    QString getName() const { return m_name; }
    QString getClub() const { return m_club; }
    int getAge() const { return m_age; }

private:
    QString m_name;
    QString m_club;
    int m_age = 0;
    QList<int> m_events;
    QStringList m_numbers;
};
