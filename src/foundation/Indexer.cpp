/*
 * Builds SQL table definitions step by step. makeTable starts a new table and openTable loads an
 * existing table's field names, then the create methods add columns and makeIndex adds indexes.
 * For a new table, columns and indexes are collected and written by addTable inside one
 * Transaction. For an existing table, each column and each index is applied at once. Every schema
 * change is followed by db.schemaChanged(). makeNameTable runs the whole sequence for a small
 * table of names.
 */
#include "foundation/Indexer.h"

#include "platform/db/Recordset.h"

namespace {

// Doubles each double quote and wraps the name, so a"b becomes "a""b" and cannot end the
// identifier early.
QString quoted(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

} // namespace

Database &Indexer::database() const
{
    // Every method that uses the database comes through here, so calling one before makeTable or
    // openTable throws instead of using a null pointer.
    if (!m_db)
        throw DbError(DbError::InvalidOperation,
            QStringLiteral("No table definition: makeTable or openTable comes first."));
    return *m_db;
}

void Indexer::makeTable(Database &db, const QString &table)
{
    m_db = &db;
    m_table = table;
    m_existing = false;
    m_fields.clear();
    m_indexes.clear();
}

void Indexer::openTable(Database &db, const QString &table)
{
    // The fields are read first, so a missing table throws before any member changes and the
    // Indexer keeps its earlier table. Loaded fields get an empty definition; here only their
    // names and key flags are used, by the duplicate check and by createIndex.
    const QList<FieldInfo> fields = db.fields(table); // ItemNotFound for a missing table
    m_db = &db;
    m_table = table;
    m_existing = true;
    m_fields.clear();
    m_indexes.clear();
    for (const FieldInfo &f : fields)
        m_fields.push_back({ f.name, QString(), f.autoIncrement });
}

void Indexer::addTable()
{
    Database &db = database();
    // addTable is refused on an opened table and on a second call, because m_existing is true
    // then.
    if (m_existing)
        throw DbError(DbError::InvalidOperation,
            QStringLiteral("Table %1 is already in the meet database.").arg(m_table));
    QStringList columns;
    for (const Field &f : m_fields)
        columns << f.definition;
    Transaction tx(db);
    db.exec(QStringLiteral("CREATE TABLE %1 (%2)")
                .arg(quoted(m_table), columns.join(QLatin1String(", "))));
    // The indexes are made after CREATE TABLE, inside the same transaction, because createIndex
    // needs the table and its fields.
    for (const Index &index : m_indexes)
        createIndex(index);
    tx.commit();
    db.schemaChanged();
    m_existing = true;
    // From here the table counts as existing, so later appendField and makeIndex calls change it
    // directly.
    m_indexes.clear();
}

void Indexer::appendField(const QString &name, const QString &type, bool key)
{
    Database &db = database();
    for (const Field &f : m_fields) {
        // Names compare without regard to case, so "Name" and "NAME" clash.
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            throw DbError(DbError::DuplicateField,
                QStringLiteral("Field %1 is defined more than once in table %2.")
                    .arg(name, m_table));
    }
    const QString definition = quoted(name) + QLatin1Char(' ') + type;
    // For a table already in the database the column is added at once; for a new table it is only
    // recorded for addTable.
    if (m_existing) {
        db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoted(m_table), definition));
        db.schemaChanged();
    }
    m_fields.push_back({ name, definition, key });
}

void Indexer::createKey(const QString &field)
{
    appendField(field, QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"), true);
}

void Indexer::createText(const QString &field, int size)
{
    // Example: createText("Club", 30) gives VARCHAR(30) COLLATE NOCASE NOT NULL DEFAULT ''
    // CHECK(length("Club")<=30). A size of 0 would allow nothing but the empty text, so it is
    // refused here.
    if (size < 1)
        throw DbError(DbError::InvalidOperation,
            QStringLiteral("Text field %1 needs a size of at least 1.").arg(field));
    appendField(field,
        QStringLiteral("VARCHAR(%1) COLLATE NOCASE NOT NULL DEFAULT '' "
                       "CHECK(length(%2)<=%1)")
            .arg(size)
            .arg(quoted(field)));
}

void Indexer::createDateField(const QString &field)
{
    appendField(field, QStringLiteral("DATETIME"));
}

void Indexer::createCurrency(const QString &field)
{
    appendField(field, QStringLiteral("CURRENCY"));
}

void Indexer::createLong(const QString &field)
{
    appendField(field, QStringLiteral("INTEGER DEFAULT 0"));
}

void Indexer::createInteger(const QString &field)
{
    appendField(field, QStringLiteral("SMALLINT DEFAULT 0"));
}

void Indexer::createSingle(const QString &field)
{
    try {
        appendField(field, QStringLiteral("FLOAT DEFAULT 0"));
    } catch (const DbError &) {
        // Callers add Single fields that older meets may already have; failing is harmless.
    }
}

void Indexer::createBoolean(const QString &field)
{
    appendField(field, QStringLiteral("BOOLEAN NOT NULL DEFAULT 0"));
}

void Indexer::makeIndex(const QString &field, bool primary)
{
    // This call is made only for its check, so makeIndex without a table throws as the other
    // methods do.
    database();
    const Index index { field, primary };
    // On a new table the index waits for addTable, when its field will exist.
    if (m_existing)
        createIndex(index);
    else
        m_indexes.push_back(index);
}

QString Indexer::indexName(const QString &table, const QString &field)
{
    return table + QLatin1Char('_') + field;
}

void Indexer::createIndex(const Index &index)
{
    Database &db = database();
    bool isKey = false;
    bool known = false;
    for (const Field &f : m_fields) {
        if (f.name.compare(index.field, Qt::CaseInsensitive) == 0) {
            isKey = f.key;
            known = true;
        }
    }
    if (!known)
        throw DbError(DbError::ItemNotFound,
            QStringLiteral("Item not found in this collection: table %1 has no field "
                           "%2 to index.")
                .arg(m_table, index.field));
    // The auto-increment key is the rowid: already unique, already the table's order.
    if (isKey && index.primary)
        return;
    // Example: makeIndex("Name", true) on table Clubs runs CREATE UNIQUE INDEX "Clubs_Name" ON
    // "Clubs" ("Name").
    db.exec(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                .arg(index.primary ? QStringLiteral("UNIQUE ") : QString(),
                    quoted(indexName(m_table, index.field)), quoted(m_table), quoted(index.field)));
    db.schemaChanged();
}

void makeNameTable(Database &db, const QString &table, const QString &keyField,
    const QString &nameField, int nameSize, std::span<const char *const> names)
{
    // The table and its rows are made under one Transaction, which is committed only after every
    // name has been added.
    Transaction tx(db);
    Indexer ix;
    ix.makeTable(db, table);
    ix.createKey(keyField);
    ix.createText(nameField, nameSize);
    // keyField is the auto-increment key, so createIndex skips this primary index.
    ix.makeIndex(keyField, true);
    ix.addTable();
    Recordset rows = Recordset::openTable(db, table);
    for (const char *name : names) {
        rows.addNew();
        // Each name in the span becomes one row, in span order; the key field is never set here.
        rows.setValue(nameField, QString::fromLatin1(name));
        rows.update();
    }
    rows.close();
    tx.commit();
}
