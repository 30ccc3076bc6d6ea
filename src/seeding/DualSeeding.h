#pragma once

#include <QList>
#include <QString>

class Database;

// One swimmer while two heats of a dual meet are merged: the swimmer key and seed time the
// merge sorts by; the name, heat and lane are kept for whoever shows the record.
class SeedKid
{
public:
    void init(int swimmerKey, float seedTime)
    {
        m_key = swimmerKey;
        m_time = seedTime;
    }
    int getKey() const { return m_key; }
    float getTime() const { return m_time; }
    QString Kname;
    int heat = 0;
    int lane = 0;
    // The Seeding row the record came from, so a swimmer with two swims of the event moves
    // the right one.
    int seedKey = 0;

private:
    int m_key = 0;
    float m_time = 0;
};

// Seeding of one event of a dual meet: the home club's swimmers in the lanes of one parity,
// every other club's in the other, each side fastest first from heat 1 on in the order of the
// lane order; "Combine later heats" then merges short neighbouring heats by seed time.
// The rows are the event's unscratched swims (any race type) with a Seeding row and a club
// row. Each operation is one transaction.
namespace DualSeeding {

// The first position (1-based, not above `lanes`) after `position` whose lane has the parity;
// lanes + 1 when there is none.
int nextLaneOfParity(const QList<int> &laneOrder, int lanes, int position, bool odd);

// Every unscratched swim of the event without a Seeding row gets one at heat 0, lane 0.
void makeSeeding(Database &db, int eventKey);

// Seeds the event: makeSeeding, then the home side (club code `homeCode`, compared trimmed and
// without regard to case) into the lanes of parity `homeOdd`, the others into the other parity.
// A side with swimmers whose parity has no lane among the lane order's first `lanes` positions
// cannot be seeded: nothing is changed and the returned text says why (empty on success).
QString seed(Database &db, int eventKey, const QString &homeCode, bool homeOdd, int lanes,
    const QList<int> &laneOrder);

// Merges heat h with heat h+1 when heat h is not full and both fit into one heat, for h from 1
// up, by the counts taken before the pass.
void combineLaterHeats(Database &db, int eventKey, int lanes, const QList<int> &laneOrder);

} // namespace DualSeeding
