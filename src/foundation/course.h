#pragma once

#include "platform/db/Recordset.h"

#include <QString>

class Database;

// Course keys: 1 yards, 2 long-course metres, 3 short-course metres. Also creates the Course
// lookup table of a new meet database (rows "YD", "LCM", "SCM"; written once, never read).
class course
{
public:
    void setDB(Database &db);
    // Creates and fills table Course; the cursor stays open in this object. Engine errors
    // reach the caller as DbError.
    void createTable(Database &db);

    // "YDS", "LCM", "SCM"; "" for any other key.
    QString getCourseString(int key) const;
    // "Y", "L", "S"; "" for any other key.
    QString getShortCourseString(int key) const;
    // Exact, case-sensitive: "YDS"/"Y"/"1" -> 1, "LCM"/"L"/"2" -> 2, "SCM"/"S"/"3" -> 3,
    // anything else 1.
    int getKey(const QString &text) const;

private:
    Database *m_db = nullptr;
    Recordset m_table;
};
