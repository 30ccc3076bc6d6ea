#pragma once

#include <QString>

// One line of a score list: a team (code, short name) or a swimmer (names, key, age, team)
// with a points total. A new line has empty texts and zeros.
class ScoreKid
{
public:
    int age() const { return m_age; }
    void setAge(int value) { m_age = value; }
    QString team() const { return m_team; }
    void setTeam(const QString &value) { m_team = value; }
    int key() const { return m_key; }
    void setKey(int value) { m_key = value; }
    void addSum(float points) { m_sum += points; }
    float sum() const { return m_sum; }
    void setSum(float value) { m_sum = value; }
    QString Lname() const { return m_lname; }
    void setLname(const QString &value) { m_lname = value; }
    QString Frname() const { return m_frname; }
    void setFrname(const QString &value) { m_frname = value; }
    QString shortName() const { return m_shortName; }
    void setShortName(const QString &value) { m_shortName = value; }

private:
    QString m_frname;
    QString m_lname;
    float m_sum = 0.0f;
    int m_key = 0;
    QString m_team;
    int m_age = 0;
    QString m_shortName;
};
