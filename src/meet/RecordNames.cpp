/*
 * Keeps the meet's record names in table RecordNames through one lazily opened cursor. createTable
 * builds the table and its unique key index, openTable opens the cursor once, and moveFirst,
 * moveNext, recEOF and nameKey walk it. setDB and clearNames drop the cursor so that the next
 * openTable opens a fresh one.
 */
#include "meet/RecordNames.h"

#include "foundation/Indexer.h"
#include "platform/db/Database.h"
#include "platform/text/Characters.h"

namespace {
constexpr int NameSize = 40;
}

Database &RecordNames::db() const
{
    // Calling any table method before setDB or createTable ends here with a NoDatabase error.
    if (!m_db)
        throw DbError(DbError::NoDatabase, QStringLiteral("RecordNames: no meet database"));
    return *m_db;
}

void RecordNames::setDB(Database &database)
{
    m_db = &database;
    // Clearing m_open makes the next openTable open a cursor on the new database, not keep one on
    // the old.
    m_rs.close();
    m_open = false;
}

void RecordNames::createTable(Database &database)
{
    m_db = &database;
    Indexer ix;
    ix.makeTable(database, QStringLiteral("RecordNames"));
    ix.createKey(QStringLiteral("RNameKey"));
    ix.createText(QStringLiteral("RName"), NameSize);
    ix.addTable();
    // The unique index on RNameKey goes onto the table through a second Indexer, opened on the
    // table once addTable has made it.
    Indexer existing;
    existing.openTable(database, QStringLiteral("RecordNames"));
    existing.makeIndex(QStringLiteral("RNameKey"), true);
}

void RecordNames::openTable()
{
    if (m_open)
        return;
    m_rs = Recordset::openTable(db(), QStringLiteral("RecordNames"));
    m_open = true;
}

void RecordNames::clearNames()
{
    // The cursor is reopened afterwards so that it sees no deleted rows.
    m_rs.close();
    m_open = false;
    db().exec(QStringLiteral("DELETE FROM RecordNames"));
    openTable();
}

void RecordNames::addName(const QString &name)
{
    openTable();
    m_rs.addNew();
    // For example, a 50-character name is stored as its first 40 characters.
    m_rs.setValue(QStringLiteral("RName"), Characters::left(name, NameSize));
    m_rs.update();
}

void RecordNames::moveFirst()
{
    openTable();
    // moveFirst is called only when the table has a row.
    if (m_rs.recordCount() > 0)
        m_rs.moveFirst();
}

void RecordNames::moveNext()
{
    // This does not open the table, so moveFirst (which does) must come first.
    m_rs.moveNext();
}

bool RecordNames::recEOF() const
{
    // A cursor that was never opened or was closed reads as being at the end.
    return !m_rs.isOpen() || m_rs.eof();
}

int RecordNames::nameKey() const
{
    return m_rs.getInt(QStringLiteral("RNameKey"));
}
