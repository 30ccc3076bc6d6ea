/*
 * Wraps one prepared SQLite statement for its whole life and finalizes it on destruction. The SQL
 * is sorted once, when the statement is built, into schema change, rollback or plain, and into
 * write or not. step() uses that sorting: the first step of a write may run in a transaction of
 * its own. When a statement runs to its end, the connection is reconciled and told of schema
 * changes. Errors go to Database::fail. value() types each column by a QueryShape, which
 * DbAccess::shape builds from the column declarations and caches on the statement until SQLite
 * re-prepares it.
 */
#include "platform/db/Database.h"
#include "platform/db/DbInternal.h"

#include <sqlite3.h>

#include <limits>

using namespace DbDetail;

namespace {

// Only the first word after blanks decides the kind: "  drop table X" is SchemaSql, and "rollback
// to s" is RollbackSql.
enum SqlKind { PlainSql = 0, SchemaSql = 1, RollbackSql = 2 };

int sqlKind(const char *sql)
{
    if (!sql)
        return PlainSql;
    while (*sql == ' ' || *sql == '\n' || *sql == '\t' || *sql == '\r')
        ++sql;
    if (qstrnicmp(sql, "CREATE", 6) == 0 || qstrnicmp(sql, "ALTER", 5) == 0
        || qstrnicmp(sql, "DROP", 4) == 0)
        return SchemaSql;
    if (qstrnicmp(sql, "ROLLBACK", 8) == 0)
        return RollbackSql;
    return PlainSql;
}

// As with sqlKind, only the first word decides.
bool writesRows(const char *sql)
{
    if (!sql)
        return false;
    while (*sql == ' ' || *sql == '\n' || *sql == '\t' || *sql == '\r')
        ++sql;
    return qstrnicmp(sql, "INSERT", 6) == 0 || qstrnicmp(sql, "UPDATE", 6) == 0
        || qstrnicmp(sql, "DELETE", 6) == 0 || qstrnicmp(sql, "REPLACE", 7) == 0;
}

} // namespace

Statement::Statement(Database &db, sqlite3_stmt *stmt)
    : m_db(db)
    , m_stmt(stmt)
    , m_sqlKind(sqlKind(sqlite3_sql(stmt)))
    , m_writes(writesRows(sqlite3_sql(stmt)))
{ }

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

Statement &Statement::bind(int index, const QVariant &value)
{
    // A bind after a step resets the statement first, so a new run needs no explicit reset.
    // sqlite3_reset keeps the other parameters' bindings.
    if (m_done)
        reset();
    bindStorage(m_stmt, index, value);
    return *this;
}

Statement &Statement::bind(const char *name, const QVariant &value)
{
    const int index = sqlite3_bind_parameter_index(m_stmt, name);
    // SQLite returns index 0 for a name the statement lacks. The name must carry its prefix, as in
    // ":name".
    if (index == 0)
        throw DbError(DbError::ItemNotFound,
            QStringLiteral("The statement has no parameter %1.").arg(QLatin1String(name)));
    return bind(index, value);
}

Statement &Statement::bindAll(const QVariantList &values)
{
    if (m_done)
        reset();
    for (int i = 0; i < values.size(); ++i)
        bindStorage(m_stmt, i + 1, values[i]);
    return *this;
}

bool Statement::step()
{
    // A write gives no rows: its one step is the whole statement.
    if (!m_done && m_writes && m_db.writesInOwnTransaction()) {
        Transaction tx(m_db);
        const bool row = stepOnce();
        tx.commit();
        return row;
    }
    return stepOnce();
}

bool Statement::stepOnce()
{
    // Set before stepping, so that even a failed step makes the next bind reset the statement.
    m_done = true;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        DbAccess::reconcile(m_db);
        // A rollback or schema change can remove rows without a write the cursors would see.
        if (m_sqlKind != PlainSql)
            m_db.schemaChanged();
        return false;
    }
    // The error text of a step is only complete after the reset.
    sqlite3_reset(m_stmt);
    // fail() ends this path; nothing is returned after it.
    m_db.fail(sqlite3_extended_errcode(m_db.handle()), QString::fromUtf8(sqlite3_sql(m_stmt)));
}

int Statement::run(const QVariantList &values)
{
    // The reset comes first, so a statement left part-way through its rows starts over.
    // sqlite3_changes gives the row count of the connection's most recent completed write. The
    // final reset keeps the statement from staying in use.
    reset();
    bindAll(values);
    while (step()) { }
    const int changed = sqlite3_changes(m_db.handle());
    reset();
    return changed;
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    m_done = false;
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QString Statement::columnTable(int column) const
{
    return QString::fromUtf8(sqlite3_column_table_name(m_stmt, column));
}

QString Statement::columnOrigin(int column) const
{
    return QString::fromUtf8(sqlite3_column_origin_name(m_stmt, column));
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QVariant Statement::value(int column) const
{
    // The declared kinds come from the query's shape, read once per preparation of the SQL:
    // a grid that reads every value of its rows does not parse a declared type per value.
    const std::shared_ptr<const QueryShape> shape = DbAccess::shape(*this);
    // A column index outside the shape is read with FieldKind::Other.
    const FieldKind kind = column >= 0 && size_t(column) < shape->columns.size()
        ? shape->columns[size_t(column)].field.kind
        : FieldKind::Other;
    return readColumn(m_stmt, column, kind);
}

int Statement::intValue(int column) const
{
    // A REAL, or an integer outside the int range, goes to intNumber together with the column
    // name.
    if (sqlite3_column_type(m_stmt, column) == SQLITE_FLOAT)
        return intNumber(sqlite3_column_double(m_stmt, column), columnName(column));
    const qint64 v = sqlite3_column_int64(m_stmt, column);
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
        return int(v);
    return intNumber(v, columnName(column));
}

qint64 Statement::int64Value(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double Statement::doubleValue(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

QString Statement::textValue(int column) const
{
    // NULL reads as an empty but non-null QString.
    if (sqlite3_column_type(m_stmt, column) == SQLITE_NULL)
        return QString(QLatin1String(""));
    return columnText(m_stmt, column);
}

QByteArrayView Statement::textBytes(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    // A NULL column gives a null pointer, and so an empty view.
    if (!text)
        return {};
    return QByteArrayView(text, sqlite3_column_bytes(m_stmt, column));
}

std::shared_ptr<const QueryShape> DbAccess::shape(const Statement &stmt)
{
    sqlite3_stmt *h = stmt.m_stmt;
    // This counter rises each time SQLite re-prepares the statement, for example after a schema
    // change. A cached shape built under an older count is rebuilt, since its columns may have
    // changed.
    const int preparation = sqlite3_stmt_status(h, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (stmt.m_shape && stmt.m_shapePreparation == preparation)
        return stmt.m_shape;
    auto shape = std::make_shared<QueryShape>();
    const int n = sqlite3_column_count(h);
    shape->columns.reserve(size_t(n));
    for (int c = 0; c < n; ++c) {
        const char *decl = sqlite3_column_decltype(h, c);
        QueryColumn col;
        col.field = parseDeclaredType(QString::fromUtf8(sqlite3_column_name(h, c)),
            decl ? QString::fromUtf8(decl) : QString());
        col.table = QString::fromUtf8(sqlite3_column_table_name(h, c));
        col.origin = QString::fromUtf8(sqlite3_column_origin_name(h, c));
        // A name two columns share reads the first of them, however it is spelt.
        if (!shape->exact.contains(col.field.name))
            shape->exact.insert(col.field.name, c);
        const QString folded = fold(col.field.name);
        if (!shape->folded.contains(folded))
            shape->folded.insert(folded, c);
        else
            shape->uniqueNames = false;
        // "Table.Field" tells apart two columns of one name from different tables.
        if (!col.table.isEmpty()) {
            // The qualifier is the base table's name and the origin column, not the query's alias
            // or the result column name. A key already taken, even by a plain column name, is left
            // as it is.
            const QString qualified = fold(col.table + QLatin1Char('.') + col.origin);
            if (!shape->folded.contains(qualified))
                shape->folded.insert(qualified, c);
        }
        shape->columns.push_back(std::move(col));
    }
    // m_shape and m_shapePreparation are mutable, which lets const readers such as value() fill
    // the cache.
    stmt.m_shape = shape;
    stmt.m_shapePreparation = preparation;
    return shape;
}
