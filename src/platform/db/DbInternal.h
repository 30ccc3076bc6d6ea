#pragma once

// Shared by the files of the database layer only; not part of the layer's interface.

#include "platform/db/Database.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace DbDetail {

// Rows inserted or deleted, and rows updated, in one table since the connection opened.
struct TableChanges
{
    qint64 rows = 0;
    qint64 updates = 0;
};

// Names compare without regard to case everywhere in the layer (as they did in the older
// engine); the folded form is the key of every name lookup.
inline QString fold(const QString &name)
{
    return name.toCaseFolded();
}

// ---- SQL text (Dialect.cpp)

// A quoted SQL identifier. Names come from the program's code, never from the user, but a
// quote inside one must still not end the identifier.
QString quoted(const QString &name);
// The statement as SQLite reads it: the older engine's True is -1 and DISTINCTROW is dropped,
// outside strings, quoted names and comments.
QString jetSql(const QString &sql);

// ---- Functions the queries call (SqlFunctions.cpp)

// Registers Val, UCase, LCase, Mid, Len and the First/Last aggregates on a connection.
void registerFunctions(sqlite3 *db);

// ---- Values (Values.cpp)

// The kind and size a declared column type records ("VARCHAR(12)" is Text of 12).
FieldInfo parseDeclaredType(const QString &name, const QString &declared);

// Converts a value for storage in a column of the given kind (bool to -1/0, dates to text,
// currency to ten-thousandths, single to the float's exact value). Throws DbError on a value
// the column cannot hold (text over the size, text that is no number for a number column).
QVariant toStorage(const FieldInfo &field, const QVariant &value);
// Binds an already converted value.
void bindStorage(sqlite3_stmt *stmt, int index, const QVariant &stored);
// Reads column `column` of the current row of `stmt` as a value of the given kind.
QVariant readColumn(sqlite3_stmt *stmt, int column, FieldKind kind);

// A column value kept as the statement gave it, so that a row is copied without building a
// QVariant (and a QString) per column: numbers as they are, text as its UTF-8 bytes in a byte
// store beside the cells. readStored turns it into exactly what readColumn gives. A value that
// has no such plain form for its kind (a blob, a float in a whole-number field) is read with
// readColumn when stored, so any error it raises comes at the same moment as before, and is
// kept converted.
struct StoredCell
{
    enum Type : quint8 { Null, Integer, Real, Text, Converted };
    Type type = Null;
    quint32 size = 0; // Text: its bytes
    union {
        qint64 integer = 0;
        double real;
        size_t index; // Text: offset in the byte store; Converted: index of the value
    };
};

// Stores column `column` of the current row of `stmt`, read as `kind`, in `cell`; its text
// goes to `bytes` and a value converted at once to `converted`.
void storeColumn(sqlite3_stmt *stmt, int column, FieldKind kind, StoredCell &cell,
    std::string &bytes, std::vector<QVariant> &converted);
// The value of a stored cell (not Converted) as readColumn gives it for `kind`.
QVariant readStored(const StoredCell &cell, FieldKind kind, const std::string &bytes);

// The value a new row holds in a field before it is written.
QVariant defaultFor(const FieldInfo &field);
// A number rounded half to even to a whole number, or to an int. A number outside the range
// throws DbError(NumericOverflow) naming `field`: never an undefined conversion.
qint64 wholeNumber(double number, const QString &field);
int intNumber(double number, const QString &field);
int intNumber(qint64 number, const QString &field);
// Whether a value is text (a string, bytes or a character) rather than a number or a date.
bool isTextual(const QVariant &v);
// Column `column` of the current row as text (UTF-8 in the file), a leading byte-order mark
// kept as the character U+FEFF it stands for.
QString columnText(sqlite3_stmt *stmt, int column);
QString storedText(const char *text, int size);
// SQLite drops a leading byte-order mark from UTF-16 text it is given (bind_text16,
// result_text16); such text goes to it as UTF-8, which it keeps as it is.
inline bool startsWithByteOrderMark(const QString &s)
{
    return !s.isEmpty() && s.front() == QChar(0xFEFF);
}

// ---- Table layouts (TableLayout.cpp)

// The layout of one table as the cursors use it: fields in column order, the rowid alias,
// the indexes by the field they cover, and the statements that write rows, prepared once per
// set of changed columns so that a bulk add does no per-row schema work.
struct TableLayout
{
    QString name;
    QList<FieldInfo> fields;
    QStringList quotedNames;
    QHash<QString, int> exact; // field name as declared -> column
    QHash<QString, int> folded; // folded field name -> column
    int keyField = -1; // the INTEGER PRIMARY KEY column (the rowid), or -1
    // folded field name -> SQL index name; the key field maps to "" (the rowid is its index).
    QHash<QString, QString> indexByField;
    // folded SQL index name -> folded field name.
    QHash<QString, QString> fieldByIndex;

    // Owned by the connection's statement cache; keyed by the bit set of written columns.
    mutable QHash<QByteArray, Statement *> inserts;
    mutable QHash<QByteArray, Statement *> updates;
    mutable Statement *selectRow = nullptr;
    mutable Statement *deleteRow = nullptr;

    // The key list read last in each order (by order field; -1 is stored order), with what the
    // table had seen then: a cursor that finds the table unchanged since (no row written on
    // this connection, no rollback, nothing committed by another connection) takes the list
    // instead of reading it again, as a cursor holding it would go on using it.
    struct KeyList
    {
        std::vector<qint64> keys;
        qint64 rows = -1;
        qint64 updates = -1;
        quint64 epoch = 0;
        qint64 dataVersion = -1;
    };
    mutable QHash<int, KeyList> keyLists;

    int fieldIndex(const QString &field) const
    {
        const auto it = exact.constFind(field);
        if (it != exact.constEnd())
            return it.value();
        return folded.value(fold(field), -1);
    }
};

// Reads the layout of a table from the schema; throws DbError(ItemNotFound) when there is no
// such table. DbAccess::layout keeps the result until the schema changes.
std::shared_ptr<TableLayout> loadLayout(Database &db, const QString &table);

// ---- Query cursors (Statement.cpp builds the shape)

// A result column of a query: its name, the base table and column it reads (empty for an
// expression) and the kind its declared type gives.
struct QueryColumn
{
    FieldInfo field;
    QString table;
    QString origin;
};

// The result columns of a prepared query with their name lookups, built once per preparation
// and shared by every cursor opened on it.
struct QueryShape
{
    std::vector<QueryColumn> columns;
    QHash<QString, int> exact; // column name as the query gives it -> column
    QHash<QString, int> folded; // folded name, and folded "table.origin" -> first such column
    bool uniqueNames = true; // no two columns share a name (compared without regard to case)

    int columnIndex(const QString &name) const
    {
        const auto it = exact.constFind(name);
        if (it != exact.constEnd())
            return it.value();
        return folded.value(fold(name), -1);
    }
};

} // namespace DbDetail

// The cursors' access to the connection's private caches.
struct DbAccess
{
    // The layout of a table; throws DbError(ItemNotFound) when there is no such table.
    static std::shared_ptr<const DbDetail::TableLayout> layout(Database &db, const QString &table);
    [[noreturn]] static void fail(const Database &db, int rc, const QString &context)
    {
        db.fail(rc, context);
    }
    // Counters that rise with every row written to the table (by any statement of this
    // connection). Cursors compare them to tell whether their key list and row are still
    // current. The pointer stays valid as long as the connection.
    static const DbDetail::TableChanges *changeCounter(Database &db, const QString &table);
    // Whether a write about to run begins a transaction of its own (Database::keepDerivedRows).
    static bool writesInOwnTransaction(const Database &db) { return db.writesInOwnTransaction(); }
    // After a statement ran: notices rows removed without the update hook's knowledge.
    static void reconcile(Database &db);
    // Rises on every rollback: rows a cursor saw may have gone without a write being seen.
    static quint64 epoch(const Database &db);
    // Changes when another connection has committed a change to the file (SQLite's
    // data_version); this connection's own writes leave it alone.
    static qint64 dataVersion(Database &db);
    // The result columns of a statement that has been stepped at least once since it was
    // bound (so that a schema change has re-prepared it already).
    static std::shared_ptr<const DbDetail::QueryShape> shape(const Statement &stmt);
};
