#pragma once

#include "platform/db/Recordset.h"

class Database;

// The kinds of meet, rows of table MeetType with keys 1 to 7: "AgeGroup", "Senior",
// "Varsity", "Junior Varsity", "Masters", "Special Olympics", "Open".
class MeetType
{
public:
    void setDB(Database &db);
    // Creates and fills table MeetType; engine errors reach the caller as DbError.
    void createTable(Database &db);
    void openTable();
    void closeTable();

private:
    Database *m_db = nullptr;
    Recordset m_table;
};
