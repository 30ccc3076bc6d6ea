#pragma once

#include <QString>

// The tally of one club in the swims-per-club report. getSwimCount gives the number of
// swimmers and getEventCount the number of swims, whatever the names suggest.
class clubswims
{
public:
    void init(const QString &club) { m_club = club; }
    QString getClub() const { return m_club; }
    void incEvent() { ++m_swims; }
    void incSwimmer() { ++m_swimmers; }
    int getSwimCount() const { return m_swimmers; }
    int getEventCount() const { return m_swims; }

private:
    int m_swimmers = 0;
    int m_swims = 0;
    QString m_club;
};
