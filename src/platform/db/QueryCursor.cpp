// Query cursors: the rows of a SELECT held in memory, and writes through them to the base
// tables of their columns by each table's key.

#include "platform/db/RecordsetImpl.h"

#include <sqlite3.h>

using namespace DbDetail;

// The column that holds the key of `table` in this query, or -1.
int Recordset::Impl::keyColumnOf(const QString &table, const TableLayout &l) const
{
    // A table without a key field can be matched by no column.
    if (l.keyField < 0)
        return -1;
    const QString key = l.fields[l.keyField].name;
    // Both the base table and the column's origin name are compared without case. The first
    // matching column wins, so a query that selects the key twice uses its leftmost copy.
    for (int c = 0; c < int(q->columns().size()); ++c) {
        const QueryColumn &col = q->columns()[c];
        if (col.table.compare(table, Qt::CaseInsensitive) == 0
            && col.origin.compare(key, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

// Writes changed columns back to each base table, one UPDATE per table. The target row is found by
// binding that table's selected key value as rowid, and the cached query rows are then brought up
// to date.
void Recordset::Impl::updateQuery()
{
    // Changed columns by base table, in the order they first appear.
    QStringList tables;
    for (int c = 0; c < width(); ++c) {
        if (!isDirty(c))
            continue;
        const QueryColumn &col = q->columns()[c];
        // A column with no base table is computed by the query, so a changed value has nowhere to
        // go. The update is refused before anything is written.
        if (col.table.isEmpty())
            throw DbError(DbError::NotUpdatable,
                QStringLiteral("Field %1 of this query is calculated and cannot be "
                               "changed.")
                    .arg(col.field.name));
        // Case-insensitive de-duplication keeps the first spelling seen: changed columns from
        // Swimmers, events and SWIMMERS give the list Swimmers, events.
        bool known = false;
        for (const QString &t : std::as_const(tables))
            known = known || t.compare(col.table, Qt::CaseInsensitive) == 0;
        if (!known)
            tables << col.table;
    }
    // An added row may carry values for one table only. An add that changed no column leaves the
    // list empty, so value(0) yields an empty name, which addQueryRow resolves.
    if (mode == Adding) {
        if (tables.size() > 1)
            throw DbError(DbError::NotUpdatable,
                QStringLiteral("A new row of this query can only be written to one "
                               "table; it changes %1.")
                    .arg(tables.join(QLatin1String(", "))));
        addQueryRow(tables.value(0));
        mode = Viewing;
        return;
    }
    // editRow was fixed by edit(), so the row written is the one the edit began on.
    const int rowIndex = editRow;
    bool first = true;
    for (const QString &table : std::as_const(tables)) {
        const auto l = DbAccess::layout(*db, table);
        const int keyColumn = keyColumnOf(table, *l);
        // Tables earlier in the list have already been written when a later table without a
        // selected key stops the loop with this error.
        if (keyColumn < 0)
            throw DbError(DbError::NotUpdatable,
                QStringLiteral("Cannot write to table %1 through this query: the "
                               "query does not select its key field%2.")
                    .arg(l->name,
                        l->keyField >= 0 ? QLatin1Char(' ') + l->fields[l->keyField].name
                                         : QString()));
        const QVariant key = q->value(rowIndex, keyColumn);
        // A null key means this query row shows no row of the table, so there is nothing to
        // update.
        if (key.isNull())
            throw DbError(DbError::NotUpdatable,
                QStringLiteral("Cannot write to table %1 through this query: this "
                               "row has no %1 row.")
                    .arg(l->name));
        QStringList sets;
        QVariantList values;
        std::vector<int> written;
        for (int c = 0; c < width(); ++c) {
            const QueryColumn &col = q->columns()[c];
            if (!isDirty(c) || col.table.compare(table, Qt::CaseInsensitive) != 0)
                continue;
            // Placeholders are numbered in SET order, and the key takes the next number: two
            // changed columns give "a"=?1,"b"=?2 and WHERE rowid=?3.
            sets << quoted(col.origin) + QStringLiteral("=?%1").arg(sets.size() + 1);
            values << pending[c];
            written.push_back(c);
        }
        values << key;
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?%3")
                                .arg(quoted(l->name), sets.join(QLatin1Char(',')))
                                .arg(values.size());
        Statement &stmt = db->prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            bindStorage(stmt.handle(), i + 1, values[i]);
        runWrite(stmt);
        // lastKey takes the key of the first table written, so lastModifiedKey reports it even
        // when several tables changed.
        if (first) {
            lastKey = key.toLongLong();
            first = false;
        }
        // Every row of the query that shows this table row shows the new values.
        for (int r = 0; r < int(q->rowCount()); ++r) {
            // A join can repeat one table row across several query rows. Every cached row whose
            // key matches the written key is updated, compared by the key field's kind.
            if (!matches(q->columns()[keyColumn].field, q->value(r, keyColumn), key))
                continue;
            for (int c : written) {
                // The same base column may be selected more than once. Each copy with the same
                // table and origin gets the new value, turned from storage form into that column's
                // typed form.
                for (int o = 0; o < int(q->columns().size()); ++o) {
                    const QueryColumn &other = q->columns()[o];
                    if (other.table.compare(table, Qt::CaseInsensitive) == 0
                        && other.origin.compare(q->columns()[c].origin, Qt::CaseInsensitive) == 0)
                        q->setValue(r, o, typedFromStorage(other.field, pending[c]));
                }
            }
        }
    }
    // lastRow lets moveToLastModified return to this query row.
    lastRow = rowIndex;
    mode = Viewing;
}

void Recordset::Impl::addQueryRow(QString table)
{
    // An add that set no field still inserts a row, into the first table any column reads.
    if (table.isEmpty()) {
        // Nothing written: the row goes to the table the query reads, when there is one.
        for (const QueryColumn &col : q->columns()) {
            if (!col.table.isEmpty()) {
                table = col.table;
                break;
            }
        }
        if (table.isEmpty())
            throw DbError(DbError::NotUpdatable,
                QStringLiteral("This query reads no table; rows cannot be added."));
    }
    const auto l = DbAccess::layout(*db, table);
    QStringList names;
    QStringList marks;
    QVariantList values;
    // Only changed columns are named, so every other column takes the table's default. With none
    // changed, the statement becomes INSERT ... DEFAULT VALUES.
    for (int c = 0; c < width(); ++c) {
        if (!isDirty(c))
            continue;
        names << quoted(q->columns()[c].origin);
        values << pending[c];
        marks << QStringLiteral("?%1").arg(values.size());
    }
    const QString sql = names.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(l->name))
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(quoted(l->name), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    Statement &stmt = db->prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        bindStorage(stmt.handle(), i + 1, values[i]);
    runWrite(stmt);
    // The rowid of the new row, read from this connection right after the insert, keys the
    // read-back below.
    lastKey = sqlite3_last_insert_rowid(db->handle());

    // The new row joins the cursor at its end, with what the table now holds.
    std::vector<QVariant> added(width());
    QStringList origins;
    std::vector<int> fromTable;
    for (int c = 0; c < width(); ++c) {
        if (q->columns()[c].table.compare(table, Qt::CaseInsensitive) == 0) {
            origins << quoted(q->columns()[c].origin);
            fromTable.push_back(c);
        }
    }
    // The row is read back from the table rather than copied from pending, so defaults and a
    // generated key reach the cursor. Columns of other tables stay null, and so does every cell if
    // the read finds no row.
    if (!origins.isEmpty()) {
        Statement &read = db->prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?1")
                                          .arg(origins.join(QLatin1Char(',')), quoted(l->name)));
        read.bind(1, lastKey);
        if (read.step()) {
            for (int i = 0; i < int(fromTable.size()); ++i)
                added[fromTable[i]]
                    = readColumn(read.handle(), i, q->columns()[fromTable[i]].field.kind);
        }
        // The prepared statement is reset so it can be used again.
        read.reset();
    }
    // The deleted flag is pushed first because rowCount() grows with it. cells is then resized to
    // rowCount × width, so the new row's cells exist before setValue fills them.
    q->deleted.push_back(0);
    const int row = q->rowCount() - 1;
    q->cells.resize(size_t(q->rowCount()) * size_t(width()));
    for (int c = 0; c < width(); ++c)
        q->setValue(row, c, std::move(added[c]));
    // live counts rows that are not deleted; recordCount of a query reports it.
    ++q->live;
    lastRow = int(q->rowCount()) - 1;
}

void Recordset::Impl::deleteQueryRow()
{
    // A query row is deleted from the one table it reads (or whose key it selects, when it
    // reads several and only one key is there).
    QStringList tables;
    for (const QueryColumn &col : q->columns()) {
        if (col.table.isEmpty())
            continue;
        bool known = false;
        for (const QString &t : std::as_const(tables))
            known = known || t.compare(col.table, Qt::CaseInsensitive) == 0;
        if (!known)
            tables << col.table;
    }
    QString target;
    int keyColumn = -1;
    // Only tables whose key the query selects are candidates, and tables without a selected key
    // are skipped. A second candidate is ambiguous, so the delete is refused. For example, a join
    // of Swimmers and Teams that selects only the Swimmers key deletes from Swimmers.
    for (const QString &t : std::as_const(tables)) {
        const auto l = DbAccess::layout(*db, t);
        const int k = keyColumnOf(t, *l);
        if (k < 0)
            continue;
        if (!target.isEmpty())
            throw DbError(DbError::NotUpdatable,
                QStringLiteral("This query joins several tables; delete the row from "
                               "its table instead."));
        target = l->name;
        keyColumn = k;
    }
    if (target.isEmpty())
        throw DbError(DbError::NotUpdatable,
            QStringLiteral("Cannot delete this query row: the query does not select a "
                           "table's key field."));
    // The cached row is only flagged, not removed, so the indexes of the other rows stay valid.
    db->exec(QStringLiteral("DELETE FROM %1 WHERE rowid=?1").arg(quoted(target)),
        { q->value(pos, keyColumn) });
    q->deleted[pos] = 1;
    --q->live;
    // The cursor now sits on a deleted row: hasCurrent is false until the next move.
    currentDeleted = true;
}

Recordset Recordset::openQuery(Database &db, const QString &sql, const QVariantList &values)
{
    auto impl = std::make_shared<Impl>();
    impl->db = &db;
    auto rows = std::make_shared<QueryRows>();
    // The statement is stepped once before its shape is read; `more` records whether that step
    // produced a row.
    Statement &stmt = db.prepare(sql);
    stmt.bindAll(values);
    // Any failure while reading resets the statement before rethrowing, so the prepared statement
    // the database holds is ready for its next use.
    try {
        bool more = stmt.step();
        rows->shape = DbAccess::shape(stmt);
        const int n = int(rows->shape->columns.size());
        rows->width = n;
        // The kinds are copied out once so the row loop does not go through the shape for each
        // cell.
        std::vector<FieldKind> kinds(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c)
            kinds[c] = rows->shape->columns[c].field.kind;
        for (; more; more = stmt.step()) {
            const size_t start = rows->cells.size();
            rows->cells.resize(start + size_t(n));
            for (int c = 0; c < n; ++c)
                storeColumn(stmt.handle(), c, kinds[c], rows->cells[start + size_t(c)], rows->bytes,
                    rows->converted);
            rows->deleted.push_back(0);
        }
    } catch (...) {
        stmt.reset();
        throw;
    }
    stmt.reset();
    rows->live = rows->rowCount();
    // pos starts on the first row, or at -1 when the query returned no rows.
    impl->pos = rows->live == 0 ? -1 : 0;
    impl->q = rows;
    return Recordset(impl);
}
