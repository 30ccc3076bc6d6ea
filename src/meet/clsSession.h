#pragma once

#include <QString>

// One session listed while a meet file is turned into sessions. lastEvent is the key of the
// session's last event in a meet whose events carry the keys 1, 2, 3 ... in file order.
class clsSession
{
public:
    QString SessionName() const { return m_name; }
    void setSessionName(const QString &name) { m_name = name; }
    int lastEvent() const { return m_lastEvent; }
    void setLastEvent(int value) { m_lastEvent = value; }
    // Stored upper-cased and trimmed of blanks.
    void setSex(const QString &sex) { m_sex = sex.trimmed().toUpper(); }
    QString sex() const { return m_sex; }
    int rtype() const { return m_rtype; }
    // Sets all four unchanged.
    void makeEvent(const QString &name, int lastEvent, const QString &sex, int raceType)
    {
        m_name = name;
        m_lastEvent = lastEvent;
        m_sex = sex;
        m_rtype = raceType;
    }

private:
    QString m_name;
    int m_lastEvent = 0;
    QString m_sex;
    int m_rtype = 0;
};
