#pragma once

#include "platform/db/DbError.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;
class Database;
namespace DbDetail {
struct QueryShape;
}

// Field kinds of the meet database. The declared SQL type of each column records its kind,
// so a table opened later reads its values back with the right C++ type.
enum class FieldKind {
    Long,     // INTEGER: 32-bit key or number
    Integer,  // SMALLINT: a small number; still held in an int by our code
    Single,   // FLOAT: single precision, stored as the float's exact value
    Text,     // VARCHAR(n) COLLATE NOCASE, size enforced by the engine
    Boolean,  // BOOLEAN: -1 true, 0 false, NOT NULL DEFAULT 0
    Date,     // DATETIME: text "YYYY-MM-DD HH:MM:SS"; NULL when never set
    Currency, // CURRENCY: integer ten-thousandths
    Other
};

struct FieldInfo
{
    QString name;
    FieldKind kind = FieldKind::Other;
    int size = 0;            // characters, for Text
    bool autoIncrement = false;
};

// A prepared statement owned by the connection's cache. Values are always bound, never
// joined into SQL text. Reset happens on bind of the first parameter after a run, so a
// statement can be reused straight away. It is in use from its first step() until it has run
// to its end or is reset; Database::prepare hands out no statement while it is in use.
class Statement
{
public:
    Statement(Database &db, sqlite3_stmt *stmt);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Binds by position (1-based) or by name (":name"). A null QVariant binds NULL; bool
    // binds -1/0; float and double bind REAL; QDate/QDateTime bind the date text.
    Statement &bind(int index, const QVariant &value);
    Statement &bind(const char *name, const QVariant &value);
    Statement &bindAll(const QVariantList &values);

    // Steps once; true while a row is available.
    bool step();
    // Resets, binds the values, runs to completion; returns the number of rows changed.
    int run(const QVariantList &values = {});
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    // The base table and column a result column comes from (empty for expressions).
    QString columnTable(int column) const;
    QString columnOrigin(int column) const;
    bool isNull(int column) const;
    QVariant value(int column) const;   // typed by the column's declared kind
    int intValue(int column) const;
    qint64 int64Value(int column) const;
    double doubleValue(int column) const;
    QString textValue(int column) const;

    sqlite3_stmt *handle() const { return m_stmt; }

private:
    friend class Database;
    friend struct DbAccess;
    Database &m_db;
    sqlite3_stmt *m_stmt;
    bool m_done = false;
    int m_sqlKind = 0;   // schema change or rollback: the connection's caches must know
    quint64 m_handedOut = 0; // when prepare() last gave it out, to pick one to take back
    // The result columns as query cursors read them, built once per preparation of the SQL.
    std::shared_ptr<const DbDetail::QueryShape> m_shape;
    int m_shapePreparation = -1;
};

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

    QString path() const { return m_path; }
    sqlite3 *handle() const { return m_db; }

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

    qint64 lastInsertRowId() const;
    bool inTransaction() const;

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

private:
    friend class Transaction;
    friend class Statement;
    friend struct DbAccess;
    Database(sqlite3 *db, const QString &path);
    [[noreturn]] void fail(int rc, const QString &context) const;

    struct Cache;
    sqlite3 *m_db = nullptr;
    QString m_path;
    int m_depth = 0;
    // An existing file not yet in WAL mode is switched at its first write transaction, so a
    // file that is only looked at (another program's database, refused as no meet) is left
    // byte-identical.
    bool m_walPending = false;
    std::unique_ptr<Cache> m_cache;
};

// RAII transaction guard. The outermost guard begins a transaction; inner guards join it
// through savepoints, so an inner failure rolls back only its own work. Leaving the scope
// without commit() rolls back.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Database &m_db;
    int m_level;
    bool m_done = false;
};
