#pragma once

#include "platform/db/Recordset.h"

#include <QString>

class Database;

// A cursor over the record names (table RecordNames), shared by all events.
class RecordNames
{
public:
    void setDB(Database &db);
    void createTable(Database &db);
    // Opens the table cursor once per object.
    void openTable();
    void clearNames();
    void addName(const QString &name); // cut to 40 characters
    void moveFirst();
    void moveNext();
    bool recEOF() const;
    int nameKey() const;

private:
    Database &db() const;

    Database *m_db = nullptr;
    Recordset m_rs;
    bool m_open = false;
};
