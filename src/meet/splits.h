#pragma once

#include "platform/db/Recordset.h"

#include <QList>

class Database;

// The split times of a result (table Splits). Times are packed swim times (minutes x 100 +
// seconds). Saving a lane's splits is removeSplits followed by one addSplit per split,
// numbered 1, 2, 3 ... A split's sequence number is its place in the swim, the split at that
// many split distances: a swim read from an interchange file lacks those its file left blank,
// so its numbers may skip.
class splits
{
public:
    void setDB(Database &db);
    void createTable(Database &db);
    // Opens the table cursor that addSplit writes through.
    void openTable();
    void removeSplits(int resultKey);
    void addSplit(int resultKey, float time, int sequence);
    // The result's split times in ascending order of time (not of sequence).
    QList<float> getSplits(int resultKey);

private:
    Database &db() const;

    Database *m_db = nullptr;
    Recordset m_rs;
    QList<float> m_last;
};
