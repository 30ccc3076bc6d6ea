#pragma once

#include "platform/db/Recordset.h"

#include <QString>

class Database;

// The fixed stroke keys: 1 free, 2 back, 3 breast, 4 fly, 5 IM, 6 free relay, 7 medley relay,
// 8 diving. Also creates the Strokes lookup table (keys 1 to 8) of a new meet database, which
// event queries join to show strokeName.
class stroke
{
public:
    // The database must outlive this object.
    void setDB(Database &db);
    // Creates and fills table Strokes; engine errors (the table exists, a read-only file)
    // reach the caller as DbError and leave no partial table behind.
    void createTable(Database &db);
    void openTable();

    bool isRelay(int strokeKey) const;
    // By the first two letters of the upper-cased text; "FREE RELAY" is the one "FR" text
    // that gives 6. Anything unknown, also the empty text, gives 1.
    int getStrokeKey(const QString &text) const;
    // "" for a key outside 1..8.
    QString getStrokeName(int key) const;
    QString getCanadianStrokeName(int key) const;
    // Event codes 1..22 of the older data files: returns the stroke key and writes the
    // distance (codes 5-7 depend on whether the course text is exactly "YDS"). Any other
    // code returns 0 and leaves distance unchanged.
    int getStrokeDist(int eventCode, int &distance, const QString &courseText) const;

    int getFree() const { return 1; }
    int getBack() const { return 2; }
    int getBreast() const { return 3; }
    int getFly() const { return 4; }
    int getIM() const { return 5; }
    int getFreeRelay() const { return 6; }
    int getMedrelay() const { return 7; }
    int getDiving() const { return 8; }

private:
    Database *m_db = nullptr;
    Recordset m_table;
};
