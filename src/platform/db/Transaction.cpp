#include "platform/db/Transaction.h"
#include "platform/db/Database.h"

Transaction::Transaction(Database &db)
    : m_db(db)
    , m_level(db.m_depth)
{
    if (m_level == 0)
        m_db.checkFileInPlace();
    if (m_level == 0 && m_db.m_walPending) {
        m_db.m_walPending = false;
        try {
            m_db.scalar(QStringLiteral("PRAGMA journal_mode=WAL"));
        } catch (const DbError &) {
            // A folder that refuses the WAL files: the meet goes on with a rollback journal,
            // which keeps each transaction whole just the same.
        }
    }
    if (m_level == 0) {
        m_db.exec(QStringLiteral("BEGIN IMMEDIATE"));
        ++m_db.m_transactions;
    } else
        m_db.exec(QStringLiteral("SAVEPOINT pw_%1").arg(m_level));
    ++m_db.m_depth;
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    --m_db.m_depth;
    try {
        if (m_level == 0) {
            // SQLite rolls a transaction back by itself after some errors (a full disk).
            if (m_db.inTransaction())
                m_db.exec(QStringLiteral("ROLLBACK"));
        } else if (m_db.inTransaction()) {
            m_db.exec(QStringLiteral("ROLLBACK TO pw_%1").arg(m_level));
            m_db.exec(QStringLiteral("RELEASE pw_%1").arg(m_level));
        }
    } catch (const DbError &) {
        // Nothing more can be done while unwinding; SQLite has dropped the work anyway.
    }
    // However the work ended (the statements above, or the engine on its own before them: a
    // full disk, an I/O error, a refused commit), rows read inside it may be gone or back.
    m_db.forgetWhatWasRead();
}

void Transaction::commit()
{
    if (m_done)
        return;
    if (m_level == 0) {
        m_db.beforeCommit();
        m_db.exec(QStringLiteral("COMMIT"));
    } else {
        m_db.exec(QStringLiteral("RELEASE pw_%1").arg(m_level));
    }
    m_done = true;
    --m_db.m_depth;
    if (m_level == 0)
        m_db.afterCommit();
}
