/*
 * Reads and writes the Splits rows of a result in the meet database. createTable builds the table
 * and its indexes. addSplit appends rows through a table cursor that it opens on first use.
 * removeSplits deletes by result key, and getSplits reads the times through a cached prepared
 * statement, keeping a copy of the list.
 */
#include "meet/splits.h"

#include "foundation/Indexer.h"
#include "platform/db/Database.h"

Database &splits::db() const
{
    // Throws rather than dereferencing when neither setDB nor createTable has run.
    if (!m_db)
        throw DbError(DbError::NoDatabase, QStringLiteral("splits: no meet database"));
    return *m_db;
}

void splits::setDB(Database &database)
{
    m_db = &database;
    // Closing the cursor makes the next addSplit reopen it on the new database instead of writing
    // through a cursor of the old one.
    m_rs.close();
}

void splits::createTable(Database &database)
{
    m_db = &database;
    Indexer ix;
    ix.makeTable(database, QStringLiteral("Splits"));
    ix.createKey(QStringLiteral("SplitKey"));
    ix.makeIndex(QStringLiteral("SplitKey"), true);
    ix.createLong(QStringLiteral("ResultKey"));
    ix.makeIndex(QStringLiteral("ResultKey"), false);
    ix.createSingle(QStringLiteral("Time"));
    ix.createInteger(QStringLiteral("Sequence"));
    ix.makeIndex(QStringLiteral("Sequence"), false);
    ix.addTable();
}

void splits::openTable()
{
    m_rs = Recordset::openTable(db(), QStringLiteral("Splits"));
}

void splits::removeSplits(int resultKey)
{
    db().exec(QStringLiteral("DELETE FROM Splits WHERE ResultKey = ?"), { resultKey });
}

void splits::addSplit(int resultKey, float time, int sequence)
{
    if (!m_rs.isOpen())
        openTable();
    m_rs.addNew();
    m_rs.setValue(QStringLiteral("ResultKey"), resultKey);
    m_rs.setValue(QStringLiteral("Time"), time);
    m_rs.setValue(QStringLiteral("Sequence"), sequence);
    m_rs.update();
}

QList<float> splits::getSplits(int resultKey)
{
    m_last.clear();
    Statement &st
        = db().prepare(QStringLiteral("SELECT Splits.Time FROM Splits WHERE Splits.ResultKey = ? "
                                      "ORDER BY Splits.Time, Splits.SplitKey"));
    st.bind(1, resultKey);
    while (st.step())
        m_last.append(float(st.doubleValue(0)));
    // Resetting ends the statement's walk so prepare can hand the same statement out again instead
    // of preparing another.
    st.reset();
    return m_last;
}
