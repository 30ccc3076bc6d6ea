#pragma once

#include "platform/db/Database.h"

#include <QString>

#include <span>
#include <vector>

// Builds the tables of the meet database and adds fields to existing ones. Every table is
// made through it, so all of them share one set of conventions:
//  - createKey: INTEGER PRIMARY KEY AUTOINCREMENT, rows numbered 1, 2, 3 ..., a deleted key is
//    never handed out again;
//  - createText: VARCHAR(size) COLLATE NOCASE, empty text by default, longer text refused;
//  - createLong / createInteger / createSingle: default 0;
//  - createBoolean: -1/0, NOT NULL DEFAULT 0 (an unset flag reads false);
//  - createDateField / createCurrency: no default (NULL until written);
//  - makeIndex: one field, named after it (stored as "<Table>_<Field>", since SQLite's index
//    names are per database), primary and unique or neither. The primary index of the key
//    field is the rowid itself.
//
// For a new table: makeTable, the field and index operations in table order, addTable (one
// transaction: the table exists with all its indexes or not at all). For an existing table:
// openTable, then each field operation adds the column at once (ALTER TABLE ADD COLUMN; rows
// already there read the field's default) and each makeIndex creates the index at once.
// After addTable the object works on the table it made, as after openTable.
//
// Every operation but createSingle passes errors to the caller as DbError; createSingle
// ignores its own failures (a field that exists already, say) and leaves the table as it was.
class Indexer
{
public:
    void makeTable(Database &db, const QString &table);
    void openTable(Database &db, const QString &table);
    void addTable();
    void createKey(const QString &field);
    void createText(const QString &field, int size);
    void createDateField(const QString &field);
    void createCurrency(const QString &field);
    void makeIndex(const QString &field, bool primary);
    void createLong(const QString &field);
    void createInteger(const QString &field);
    void createSingle(const QString &field);
    void createBoolean(const QString &field);

    // The stored name of the index makeIndex gives a field of a table: "<Table>_<Field>".
    static QString indexName(const QString &table, const QString &field);

private:
    struct Field
    {
        QString name;
        QString definition;
        bool key = false;
    };
    struct Index
    {
        QString field;
        bool primary = false;
    };

    Database &database() const;
    void appendField(const QString &name, const QString &definition, bool key = false);
    void createIndex(const Index &index);

    Database *m_db = nullptr;
    QString m_table;
    bool m_existing = false; // false: a definition not yet in the database
    std::vector<Field> m_fields;
    std::vector<Index> m_indexes;
};

// A fixed list of names: a key numbered 1, 2, 3 ... and a name of at most nameSize characters,
// one row per name in the order given, so the n-th name gets key n. Table and rows are made in
// one transaction: a failure leaves no table behind.
void makeNameTable(Database &db, const QString &table, const QString &keyField,
    const QString &nameField, int nameSize, std::span<const char *const> names);
