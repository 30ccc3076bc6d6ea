/*
 * Creates the MeetType name table through makeNameTable, and opens or closes it as a Recordset
 * over the database given by setDB or createTable.
 */
#include "foundation/MeetType.h"
#include "foundation/Indexer.h"
#include "platform/db/Database.h"

void MeetType::setDB(Database &db)
{
    m_db = &db;
}

void MeetType::openTable()
{
    m_table = Recordset::openTable(*m_db, QStringLiteral("MeetType"));
}

void MeetType::closeTable()
{
    if (m_table.isOpen())
        m_table.close();
}

void MeetType::createTable(Database &db)
{
    // Remembered here so that openTable can follow without a separate setDB.
    m_db = &db;
    static const char *const names[] = { "AgeGroup", "Senior", "Varsity", "Junior Varsity",
        "Masters", "Special Olympics", "Open" };
    makeNameTable(db, QStringLiteral("MeetType"), QStringLiteral("MeetTypeKey"),
        QStringLiteral("MeetTypeName"), 20, names);
    closeTable();
}
