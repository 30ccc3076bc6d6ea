#pragma once

#include <QString>

class Events;

// One event held in memory, detached from any cursor; never written back. What EventNumber
// holds depends on who filled it: setEvent puts the event key there, Meet::loadEvents the
// numeric value of the printed label.
class clsEvent
{
public:
    // Fills every field but final from the current row of the cursor; the age wording is
    // formed before the short sex wording, so the latter follows this row's highest age.
    void setEvent(Events &events);

    int EventNumber() const { return m_eventNumber; }
    void setEventNumber(int value) { m_eventNumber = value; }
    int strokeKey() const { return m_strokeKey; }
    void setStrokeKey(int value) { m_strokeKey = value; }
    int Distance() const { return m_distance; }
    void setDistance(int value) { m_distance = value; }
    int minage() const { return m_minage; }
    void setMinage(int value) { m_minage = value; }
    int maxage() const { return m_maxage; }
    void setMaxage(int value) { m_maxage = value; }
    bool isSenior() const { return m_isSenior; }
    void setIsSenior(bool value) { m_isSenior = value; }
    QString sex() const { return m_sex; }
    void setSex(const QString &value) { m_sex = value; }
    bool isOver() const { return m_isOver; }
    void setIsOver(bool value) { m_isOver = value; }
    float slowcut() const { return m_slowcut; }
    void setSlowcut(float value) { m_slowcut = value; }
    float fastcut() const { return m_fastcut; }
    void setFastcut(float value) { m_fastcut = value; }
    QString AgeString() const { return m_ageString; }
    void setAgeString(const QString &value) { m_ageString = value; }
    QString SexString() const { return m_sexString; }
    void setSexString(const QString &value) { m_sexString = value; }
    bool final() const { return m_final; }
    void setFinal(bool value) { m_final = value; }
    // The stroke name of strokeKey ("" outside 1 to 8).
    QString stroke() const;

private:
    int m_eventNumber = 0;
    int m_strokeKey = 0;
    int m_distance = 0;
    int m_minage = 0;
    int m_maxage = 0;
    bool m_isSenior = false;
    QString m_sex;
    bool m_isOver = false;
    float m_slowcut = 0;
    float m_fastcut = 0;
    QString m_ageString;
    QString m_sexString;
    bool m_final = false;
};
