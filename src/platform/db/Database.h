#pragma once

#include "platform/db/DbError.h"
#include "platform/db/FieldInfo.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

class MeetFileLock;
struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

// One open meet database file (SQLite, WAL mode). Not thread-safe: the program uses it
// from the GUI thread only. Owns its prepared statements.
class Database
{
public:
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens an existing meet database. A file that is not an SQLite database (a Jet file,
    // say) throws DbError(NotADatabase) with a clear message and is left byte-identical.
    static std::unique_ptr<Database> open(const QString &path);
    // Creates a new, empty meet database; fails when the file exists.
    static std::unique_ptr<Database> create(const QString &path);
    // The longest full path, in bytes of its encoded form, that the engine opens a database
    // file at: much shorter than the file system's limit.
    static int longestPath();

    QString path() const { return m_path; }
    sqlite3 *handle() const { return m_db; }
    // A number no other connection of the process has had or will have, unlike the
    // connection's address, which a connection opened after this one is closed may be given.
    quint64 connectionId() const { return m_connectionId; }

    // Keeps the claim on the meet file (taken before the file was opened) for as long as the
    // connection, and from now on refuses every write once the path no longer names that file:
    // a commit is rolled back and throws DbError(MeetFileMoved).
    void holdFile(std::shared_ptr<MeetFileLock> file);
    // The claim held; null when none was given. Another connection on the same file shares it.
    const MeetFileLock *file() const { return m_file.get(); }
    std::shared_ptr<MeetFileLock> fileClaim() const { return m_file; }
    // Throws DbError(MeetFileMoved) when the path no longer names the file held; a command
    // that writes calls it before it begins, so it does no work that cannot be kept.
    void checkFileInPlace() const;

    // A statement from the connection's cache (prepared once per SQL text), reset, with no
    // value bound (a parameter left unbound is NULL, never a value of an earlier use). While
    // the cached statement of a text is in use (stepped and neither finished nor reset: an
    // outer loop over its rows), a nested use of the same text gets another statement of its
    // own, so the outer walk goes on undisturbed. The reference stays valid as long as the
    // connection. A caller that stops walking before the end resets the statement.
    Statement &prepare(const QString &sql);
    // A statement owned by the caller, outside the cache.
    std::unique_ptr<Statement> prepareFresh(const QString &sql);

    // Runs a statement that returns no rows; returns the number of rows changed.
    int exec(const QString &sql, const QVariantList &values = {});
    // The first column of the first row, or a null QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    // Runs a script of several statements without parameters (schema work only).
    void execScript(const QString &sql);

    // Writes a consistent copy of the whole database to a new file at path, rows committed
    // into the write-ahead log included, through SQLite's online backup; this connection stays
    // open and usable. Refused while a transaction is open on this connection (its changes
    // are not committed yet). An existing file at path is refused and left alone. Throws
    // DbError; a copy that failed part-way is removed.
    void backupTo(const QString &path) const;

    qint64 lastInsertRowId() const;
    bool inTransaction() const;
    // What tableStamp gives: the connection it was taken on and a count on that connection.
    struct TableStamp
    {
        quint64 connection = 0; // 0: taken outside a Transaction guard
        quint64 count = 0;
        bool isNull() const { return connection == 0; }
        friend bool operator==(const TableStamp &, const TableStamp &) = default;
    };
    // While a Transaction guard is open: a stamp that changes whenever rows of the table may
    // have changed since it was taken (a row written through this connection, a rollback of
    // any kind: a savepoint's, the engine's own after a full disk or an I/O error, a refused
    // commit; a schema change); no other connection can commit while the guard holds the
    // file. A command may keep a few values read from the table while the stamp stays the
    // same. Null outside a guard; for a guard begun later a stamp never matches one taken in
    // an earlier one, and a stamp of one connection never matches another's, so an object
    // that outlives its meet never takes what it kept for the next meet's.
    TableStamp tableStamp(const QString &table);

    bool tableExists(const QString &table) const;
    bool fieldExists(const QString &table, const QString &field) const;
    // Fields of a table in column order; throws ItemNotFound for a missing table.
    QList<FieldInfo> fields(const QString &table) const;
    // The SQL index name behind an index named after its field (names are per table here as
    // they were in the older engine; SQLite's are per database). Empty when none exists.
    QString indexFor(const QString &table, const QString &field) const;

    // Invalidates cached table layouts after a schema change (Indexer calls it).
    void schemaChanged();

    // Transaction depth, used by Transaction.
    int transactionDepth() const { return m_depth; }

    // Rows kept in step with the rows they are worked out from, in the transaction that
    // changes those. SQL names a changed input by calling pw_input_changed(key) (from TEMP
    // triggers the keeper makes); the outermost commit of a transaction in which keys were
    // named calls beforeCommit with them, before COMMIT and inside the transaction (a throw
    // rolls the whole transaction back), and `committed` with the same keys once the COMMIT
    // went through. A write (INSERT, UPDATE, DELETE, REPLACE) made outside any transaction
    // runs in one of its own, so it too commits with what follows from it. A rollback of the
    // whole transaction forgets the keys; a savepoint rolled back may leave a key of a change
    // undone, whose rows are then worked out again unchanged. An empty keeper keeps none.
    struct DerivedRows
    {
        std::function<void(const QSet<int> &keys)> beforeCommit;
        std::function<void(const QSet<int> &keys)> committed;
    };
    void keepDerivedRows(DerivedRows keeper);

private:
    friend class Transaction;
    friend class Statement;
    friend struct DbAccess;
    Database(sqlite3 *db, const QString &path);
    [[noreturn]] void fail(int rc, const QString &context) const;
    // Whatever is kept of what was read (table layouts, the cursors' key lists and rows, the
    // values kept by tableStamp) is read again when next asked for.
    void forgetWhatWasRead();
    static void rollbackHook(void *arg);
    static void inputChanged(sqlite3_context *ctx, int argc, sqlite3_value **argv);
    // Whether a write statement about to run must begin a transaction of its own: a keeper is
    // set and no transaction is open.
    bool writesInOwnTransaction() const;
    // Run by the outermost commit before its COMMIT: the keeper's work on the keys named.
    void beforeCommit();
    void afterCommit();

    DerivedRows m_keeper;
    QSet<int> m_changedInputs;
    QSet<int> m_committedInputs;

    struct Cache;
    sqlite3 *m_db = nullptr;
    quint64 m_connectionId = 0;
    QString m_path;
    int m_depth = 0;
    quint64 m_transactions = 0; // outer Transaction guards begun
    // An existing file not yet in WAL mode is switched at its first write transaction, so a
    // file that is only looked at (another program's database, refused as no meet) is left
    // byte-identical.
    bool m_walPending = false;
    std::unique_ptr<Cache> m_cache;
    std::shared_ptr<MeetFileLock> m_file;
};
