#pragma once

#include <QString>

// One age group: the lowest and highest age, and counts of swimmers by sex for the club entry
// report. minage 0 means no lower bound; with minage 0, maxage 99, 100, 110 and 120 stand
// for senior, varsity, junior varsity and open; with minage above 0 a maxage of 99 or more
// means "and over".
class AgeGroup
{
public:
    static constexpr int Senior_Max = 99;

    int minage() const { return m_minage; }
    void setMinage(int age) { m_minage = age; }
    int maxage() const { return m_maxage; }
    void setMaxage(int age) { m_maxage = age; }

    bool isSenior() const { return m_minage == 0 && m_maxage == Senior_Max; }

    // Counts a swimmer positioned on its record: uses its sex(), scratchedEntrycount() and
    // scratchedDistanceCount(). A sex other than "F", "M" or "N" counts nothing.
    template<class SwimmerRecord>
    void incr(const SwimmerRecord &swimmer)
    {
        incr(swimmer.sex(), swimmer.scratchedEntrycount(), swimmer.scratchedDistanceCount());
    }
    void incr(const QString &sex, int scratchedEntries, int scratchedDistance);

    // Counts of "F", "M" or "N"; 0 for any other text.
    int getCount(const QString &sex) const;
    int getEventCount(const QString &sex) const;
    int getDistanceCount(const QString &sex) const;

    // "Senior", "Open", "Varsity", "JV", " 10&U", " 9- 10", " 15/O", "8 yr old".
    QString AgeString() const;
    // "Girls"/"Women", "Boys"/"Men" (by maxage 18 or less), "Swimmers" for "N"; any other
    // text, compared case-sensitively, comes back unchanged.
    QString SexString(const QString &sex) const;
    // Reads a group text ("10&U", "9-10", "15/O", "8 yr old", "Senior", "0,8"). A text that
    // matches no form leaves both ages as they were and returns false.
    bool setAgeString(const QString &text);
    // Sets the counts back to 0 (the ages stay), so that a report object that prints several
    // clubs counts each club's swimmers on their own.
    void clear();

private:
    static int sexIndex(const QString &sex);
    int m_minage = 0;
    int m_maxage = 0;
    int m_count[3] = { 0, 0, 0 };
    int m_events[3] = { 0, 0, 0 };
    int m_distance[3] = { 0, 0, 0 };
};
