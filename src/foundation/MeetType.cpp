#include "foundation/MeetType.h"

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
