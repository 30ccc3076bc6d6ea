#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

struct sqlite3_stmt;
class Database;
namespace DbDetail {
struct QueryShape;
}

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
    QVariant value(int column) const; // typed by the column's declared kind
    int intValue(int column) const;
    qint64 int64Value(int column) const;
    double doubleValue(int column) const;
    QString textValue(int column) const;
    // The column's text as the file holds it (UTF-8; empty for NULL), without making a QString
    // of it. Valid until the statement steps again or is reset.
    QByteArrayView textBytes(int column) const;

    sqlite3_stmt *handle() const { return m_stmt; }

private:
    friend class Database;
    friend struct DbAccess;
    Database &m_db;
    sqlite3_stmt *m_stmt;
    bool m_done = false;
    int m_sqlKind = 0; // schema change or rollback: the connection's caches must know
    bool m_writes = false; // INSERT, UPDATE, DELETE or REPLACE
    bool stepOnce();
    quint64 m_handedOut = 0; // when prepare() last gave it out, to pick one to take back
    // The result columns as query cursors and value() read them, built once per preparation
    // of the SQL.
    mutable std::shared_ptr<const DbDetail::QueryShape> m_shape;
    mutable int m_shapePreparation = -1;
};
