#pragma once

#include "platform/db/Database.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// A cursor over a table or a query of the meet database, with the meaning the program's
// table classes expect of it:
//  - a table cursor (openTable) walks the table in stored (insertion, rising key) order, or in
//    the order of the index chosen with setIndex; seek positions it on the first row whose
//    index field equals a value and sets noMatch() when none does;
//  - a query cursor (openQuery) holds the rows of a SELECT with joins, grouping and ordering;
//    findFirst/findNext position it by a condition; clone gives a second, independent
//    position on the same rows;
//  - addNew/edit, setValue, update write the current row; on a query cursor each changed
//    column is written to its base table, by that table's key, which the query must select;
//  - after update() the row just written is the "last modified" row (moveToLastModified).
// Copies of a Recordset share one cursor (as object references do); clone() does not.
// Reading a field that does not exist throws DbError(ItemNotFound).
class Recordset
{
public:
    Recordset();   // closed; every operation but isOpen() throws
    static Recordset openTable(Database &db, const QString &table);
    static Recordset openQuery(Database &db, const QString &sql, const QVariantList &values = {});

    bool isOpen() const;
    void close();
    Recordset clone() const;

    // Position.
    bool eof() const;
    bool bof() const;
    bool noMatch() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    int recordCount() const;
    int absolutePosition() const;   // 0-based; -1 at BOF/EOF

    // Table cursors: index by the name of its field (matched without regard to case); an
    // empty name returns to stored order. seek() is "=" on that index's field.
    void setIndex(const QString &indexName);
    bool seek(const QVariant &value);

    // Query and table cursors: positions on the first/next row where field = value (text
    // compared without regard to case) or where the predicate holds. Sets noMatch().
    bool findFirst(const QString &field, const QVariant &value);
    bool findNext(const QString &field, const QVariant &value);
    bool findFirst(const std::function<bool(const Recordset &)> &predicate);
    bool findNext(const std::function<bool(const Recordset &)> &predicate);

    // Fields of the current row (names matched without regard to case).
    bool hasField(const QString &field) const;
    QStringList fieldNames() const;
    QVariant value(const QString &field) const;   // null QVariant for NULL
    int getInt(const QString &field) const;       // 0 for NULL
    QString getText(const QString &field) const;  // "" for NULL
    float getSingle(const QString &field) const;  // 0 for NULL
    bool getBool(const QString &field) const;     // false for NULL
    QDateTime getDate(const QString &field) const; // invalid for NULL
    double getCurrency(const QString &field) const;
    void setValue(const QString &field, const QVariant &value);

    // Editing the current row.
    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    void deleteCurrent();        // the cursor then has no current row until it moves
    bool editing() const;
    void moveToLastModified();
    qint64 lastModifiedKey() const; // key (rowid) of the row last added or updated

private:
    struct Impl;
    explicit Recordset(std::shared_ptr<Impl> impl);
    std::shared_ptr<Impl> d;
};
