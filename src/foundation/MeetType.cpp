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

// Table and rows in one transaction: a failure leaves no table behind.
void MeetType::createTable(Database &db)
{
    m_db = &db;
    Transaction tx(db);
    Indexer ix;
    ix.makeTable(db, QStringLiteral("MeetType"));
    ix.createKey(QStringLiteral("MeetTypeKey"));
    ix.createText(QStringLiteral("MeetTypeName"), 20);
    ix.makeIndex(QStringLiteral("MeetTypeKey"), true);
    ix.addTable();
    openTable();
    for (const char *name : { "AgeGroup", "Senior", "Varsity", "Junior Varsity", "Masters",
             "Special Olympics", "Open" }) {
        m_table.addNew();
        m_table.setValue(QStringLiteral("MeetTypeName"), QString::fromLatin1(name));
        m_table.update();
    }
    closeTable();
    tx.commit();
}
