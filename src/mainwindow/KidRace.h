#pragma once

#include <QList>
#include <QString>

// One lane of one heat held by the results entry (RaceResults). A new KidRace is an empty
// lane: texts empty, numbers 0, flags false. Keys are int, so a meet past key 32767 works.
//
// Times are packed swim times (minutes x 100 + seconds), the codes 10000 NT, 20000 DQ,
// 30000 scratch, or diving points. A Time that is not above 0 reads as NT (10000): a lane
// whose swim was never given a time shows and saves as NT.
class KidRace
{
public:
    int kidKey() const { return m_kidKey; }
    void setKidKey(int key) { m_kidKey = key; }
    const QString &Name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    const QString &club() const { return m_club; }
    void setClub(const QString &club) { m_club = club; }
    float Time() const { return m_time > 0 ? m_time : 10000.0f; }
    void setTime(float time) { m_time = time; }
    float BACKUP() const { return m_backup; }
    void setBACKUP(float backup) { m_backup = backup; }
    bool DQ() const { return m_dq; }
    void setDQ(bool dq) { m_dq = dq; }
    bool SCRATCH() const { return m_scratch; }
    void setSCRATCH(bool scratch) { m_scratch = scratch; }
    int heat() const { return m_heat; }
    void setHeat(int heat) { m_heat = heat; }
    int lane() const { return m_lane; }
    void setLane(int lane) { m_lane = lane; }
    int resultKey() const { return m_resultKey; }
    void setResultKey(int key) { m_resultKey = key; }
    bool Unoff() const { return m_unoff; }
    void setUnoff(bool unoff) { m_unoff = unoff; }
    const QList<float> &splits() const { return m_splits; }
    void setSplits(const QList<float> &splits) { m_splits = splits; }
    int place() const { return m_place; }
    void setPlace(int place) { m_place = place; }
    int JudgesDecision() const { return m_judgesDecision; }
    void setJudgesDecision(int decision) { m_judgesDecision = decision; }

    // A time or backup was put on the lane since it was loaded (typed, from the console or
    // corrected) and has not been saved yet.
    bool timeEntered() const { return m_entered; }
    void setTimeEntered(bool entered) { m_entered = entered; }
    // "NT" was typed as the lane's time since it was loaded: no time on purpose, as a typed
    // DQ or SCR is a code on purpose, so the save does not count the swimmer as missing one.
    bool noTimeTyped() const { return m_noTimeTyped; }
    void setNoTimeTyped(bool typed) { m_noTimeTyped = typed; }

private:
    int m_kidKey = 0;
    QString m_name;
    QString m_club;
    float m_time = 0;
    float m_backup = 0;
    bool m_dq = false;
    bool m_scratch = false;
    int m_heat = 0;
    int m_lane = 0;
    int m_resultKey = 0;
    bool m_unoff = false;
    QList<float> m_splits;
    int m_place = 0;
    int m_judgesDecision = 0;
    bool m_entered = false;
    bool m_noTimeTyped = false;
};

// The lanes of one heat: position p (1-based) is lane p, at list index p - 1.
using HeatList = QList<KidRace>;
