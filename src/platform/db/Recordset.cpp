#include "platform/db/Recordset.h"
#include "platform/db/DbInternal.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace DbDetail;

namespace {

using Column = QueryColumn;

// The rows of a query cursor, shared by its clones so that an edit made through one is seen
// through the others. Deleted rows stay in place, flagged, so positions in clones hold. The
// values are held row after row in one array.
struct QueryRows
{
    std::shared_ptr<const QueryShape> shape;
    int width = 0;
    std::vector<QVariant> cells;
    std::vector<char> deleted;
    int live = 0;

    const std::vector<Column> &columns() const { return shape->columns; }
    int columnIndex(const QString &name) const { return shape->columnIndex(name); }
    int rowCount() const { return int(deleted.size()); }
    QVariant &cell(int row, int column) { return cells[size_t(row) * size_t(width) + column]; }
};

// A value held in storage form (as bound to SQLite) read back as the field's kind.
QVariant typedFromStorage(const FieldInfo &f, const QVariant &stored)
{
    if (stored.isNull() && f.kind != FieldKind::Text)
        return {};
    switch (f.kind) {
    case FieldKind::Long:
    case FieldKind::Integer: {
        const qint64 v = stored.toLongLong();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return int(v);
        return v;
    }
    case FieldKind::Single:
        return stored.toFloat();
    case FieldKind::Text:
        return stored.toString();
    case FieldKind::Boolean:
        return stored.toLongLong() != 0;
    case FieldKind::Date:
        return QDateTime::fromString(stored.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case FieldKind::Currency:
        return double(stored.toLongLong()) / 10000.0;
    case FieldKind::Other:
        break;
    }
    return stored;
}

bool isTextual(const QVariant &v)
{
    const int id = v.typeId();
    return id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
}

bool toNumber(const QVariant &v, double &out)
{
    if (v.typeId() == QMetaType::Bool) {
        out = v.toBool() ? -1.0 : 0.0;
        return true;
    }
    bool ok = false;
    out = isTextual(v) ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    return ok;
}

// field = value as a find compares them: text without regard to case, a Single as a float
// (so a time typed as 105.32 finds the stored single), numbers by value.
bool matches(const FieldInfo &f, const QVariant &stored, const QVariant &wanted)
{
    const bool wantedNull = wanted.isNull() && !isTextual(wanted);
    if (wantedNull || stored.isNull())
        return wantedNull && stored.isNull();
    switch (f.kind) {
    case FieldKind::Text:
        return stored.toString().compare(wanted.toString(), Qt::CaseInsensitive) == 0;
    case FieldKind::Single: {
        double w;
        return toNumber(wanted, w) && stored.toFloat() == static_cast<float>(w);
    }
    case FieldKind::Date: {
        try {
            return stored.toDateTime() == typedFromStorage(f, toStorage(f, wanted)).toDateTime();
        } catch (const DbError &) {
            return false;
        }
    }
    case FieldKind::Boolean: {
        double w;
        return toNumber(wanted, w) && (stored.toBool() ? -1.0 : 0.0) == w;
    }
    case FieldKind::Long:
    case FieldKind::Integer:
    case FieldKind::Currency: {
        double s, w;
        return toNumber(stored, s) && toNumber(wanted, w) && s == w;
    }
    case FieldKind::Other:
        break;
    }
    if (isTextual(stored) || isTextual(wanted))
        return stored.toString().compare(wanted.toString(), Qt::CaseInsensitive) == 0;
    double s, w;
    if (toNumber(stored, s) && toNumber(wanted, w))
        return s == w;
    return stored == wanted;
}

[[noreturn]] void noCurrentRecord()
{
    throw DbError(DbError::NoCurrentRecord, QStringLiteral("No current record."));
}

} // namespace

struct Recordset::Impl
{
    enum Mode { Viewing, Adding, Editing };

    Database *db = nullptr;
    bool isTable = false;

    // Table cursor: the keys in the current order; the current row is read when first asked.
    std::shared_ptr<const TableLayout> layout;
    std::vector<qint64> keys;
    QHash<qint64, int> posOf;
    bool posOfValid = false;
    bool keysStale = false;
    const TableChanges *counter = nullptr;
    qint64 seenRows = 0;
    qint64 seenUpdates = 0;
    quint64 seenEpoch = 0;
    int orderField = -1; // -1: stored order
    std::vector<QVariant> row;
    qint64 rowKey = -1;
    qint64 rowSeenRows = -1;
    qint64 rowSeenUpdates = -1;
    quint64 rowEpoch = 0;

    // Query cursor.
    std::shared_ptr<QueryRows> q;

    // Position. A table cursor positioned by seek (or on the last modified row) knows its row
    // by key only ("detached"): reading and writing it needs no key list, so a run of seeks
    // and adds costs no reload of the list. Moving from it finds its place in the list. After
    // open or setIndex the cursor is on the first row, found when first needed.
    int pos = -1;
    bool detached = false;
    qint64 detachedKey = -1;
    bool firstPending = false;
    bool noMatch = false;
    bool currentDeleted = false;
    Mode mode = Viewing;
    std::vector<QVariant> pending; // storage form, per field or column
    std::vector<quint64> dirty; // bit set of written fields
    qint64 editKey = -1;
    int editRow = -1;
    qint64 lastKey = 0;
    int lastRow = -1;

    // ---- shape
    int width() const { return isTable ? int(layout->fields.size()) : int(q->columns().size()); }
    const FieldInfo &fieldAt(int i) const
    {
        return isTable ? layout->fields[i] : q->columns()[i].field;
    }
    int count() const { return isTable ? int(keys.size()) : int(q->rowCount()); }
    bool live(int p) const { return p >= 0 && p < count() && (isTable || !q->deleted[p]); }
    bool empty() const { return isTable ? keys.empty() : q->live == 0; }
    bool hasCurrent()
    {
        settle();
        return detached || (!currentDeleted && live(pos));
    }

    void settle()
    {
        if (!firstPending)
            return;
        firstPending = false;
        refresh();
        currentDeleted = false;
        pos = 0;
    }

    // Gives a detached cursor its place in the key list.
    void attach()
    {
        settle();
        if (!detached)
            return;
        refresh();
        int p = positionOf(detachedKey);
        if (p < 0) {
            loadKeys();
            p = positionOf(detachedKey);
        }
        detached = false;
        currentDeleted = false;
        pos = p >= 0 ? p : count();
    }

    void detachTo(qint64 key)
    {
        firstPending = false;
        currentDeleted = false;
        detached = true;
        detachedKey = key;
    }

    qint64 currentKey()
    {
        if (!hasCurrent())
            noCurrentRecord();
        return detached ? detachedKey : keys[pos];
    }

    // Callers name the fields of a row in the same order row after row, so the search starts
    // after the field found last and compares exact spelling first; a bulk add then finds
    // each field at the first comparison, with no hashing.
    mutable int hint = 0;

    int fieldIndex(const QString &name) const
    {
        // The scan would find whichever column of a shared name comes first after the hint.
        const int n = isTable || q->shape->uniqueNames ? width() : 0;
        const qsizetype length = name.size();
        for (int k = 0, i = hint; k < n; ++k, i = (i + 1 == n ? 0 : i + 1)) {
            const QString &candidate = fieldAt(i).name;
            if (candidate.size() == length
                && std::memcmp(
                       candidate.constData(), name.constData(), size_t(length) * sizeof(QChar))
                    == 0) {
                hint = i + 1 == n ? 0 : i + 1;
                return i;
            }
        }
        const int i = isTable ? layout->fieldIndex(name) : q->columnIndex(name);
        if (i < 0)
            throw DbError(DbError::ItemNotFound,
                QStringLiteral("Item not found in this collection: there is no field "
                               "%1 in %2.")
                    .arg(name, isTable ? layout->name : QStringLiteral("the query")));
        return i;
    }

    // ---- table cursor bookkeeping
    // Whether the key list may be out of date: rows came or went, or (in index order) a row
    // may have changed its place.
    bool changedElsewhere() const
    {
        return counter->rows != seenRows || (orderField >= 0 && counter->updates != seenUpdates)
            || DbAccess::epoch(*db) != seenEpoch;
    }
    void markSeen()
    {
        seenRows = counter->rows;
        seenUpdates = counter->updates;
        seenEpoch = DbAccess::epoch(*db);
    }

    void loadKeys()
    {
        qint64 current = -1;
        if (!detached && pos >= 0 && pos < int(keys.size()))
            current = keys[pos];
        const bool wasDeleted = currentDeleted;
        QString sql = QStringLiteral("SELECT rowid FROM %1 ORDER BY ").arg(quoted(layout->name));
        if (orderField >= 0)
            sql += layout->quotedNames[orderField] + QLatin1String(", ");
        sql += QLatin1String("rowid");
        Statement &stmt = db->prepare(sql);
        keys.clear();
        while (stmt.step())
            keys.push_back(stmt.int64Value(0));
        stmt.reset();
        posOfValid = false;
        keysStale = false;
        markSeen();
        if (current >= 0) {
            const int p = positionOf(current);
            if (p >= 0) {
                pos = p;
                currentDeleted = wasDeleted;
                return;
            }
        }
        if (pos > int(keys.size()))
            pos = int(keys.size());
    }

    void refresh()
    {
        if (isTable && (keysStale || changedElsewhere()))
            loadKeys();
    }

    int positionOf(qint64 key)
    {
        if (orderField < 0) {
            const auto it = std::lower_bound(keys.begin(), keys.end(), key);
            return (it != keys.end() && *it == key) ? int(it - keys.begin()) : -1;
        }
        if (!posOfValid) {
            posOf.clear();
            posOf.reserve(qsizetype(keys.size()));
            for (int i = 0; i < int(keys.size()); ++i)
                posOf.insert(keys[i], i);
            posOfValid = true;
        }
        return posOf.value(key, -1);
    }

    // The values of the current table row, read once per row and write.
    const std::vector<QVariant> &currentRow()
    {
        const qint64 key = currentKey();
        if (rowKey == key && rowSeenRows == counter->rows && rowSeenUpdates == counter->updates
            && rowEpoch == DbAccess::epoch(*db))
            return row;
        if (!layout->selectRow) {
            layout->selectRow = &db->prepare(
                QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?1")
                    .arg(layout->quotedNames.join(QLatin1Char(',')), quoted(layout->name)));
        }
        Statement &stmt = *layout->selectRow;
        stmt.reset();
        stmt.bind(1, key);
        if (!stmt.step()) {
            stmt.reset();
            throw DbError(DbError::NoCurrentRecord,
                QStringLiteral("The current record of %1 has been deleted.").arg(layout->name));
        }
        const int n = width();
        row.resize(n);
        for (int i = 0; i < n; ++i)
            row[i] = readColumn(stmt.handle(), i, layout->fields[i].kind);
        stmt.reset();
        rowKey = key;
        rowSeenRows = counter->rows;
        rowSeenUpdates = counter->updates;
        rowEpoch = DbAccess::epoch(*db);
        return row;
    }

    QVariant current(int i)
    {
        if (mode != Viewing && (dirty[i / 64] >> (i % 64)) & 1)
            return typedFromStorage(fieldAt(i), pending[i]);
        if (mode == Adding)
            return defaultFor(fieldAt(i));
        if (isTable)
            return currentRow()[i];
        if (!hasCurrent())
            noCurrentRecord();
        return q->cell(pos, i);
    }

    // ---- movement
    void leaveEdit() { mode = Viewing; }

    void first()
    {
        leaveEdit();
        detached = false;
        firstPending = false;
        refresh();
        currentDeleted = false;
        pos = 0;
        while (pos < count() && !live(pos))
            ++pos;
    }
    void last()
    {
        leaveEdit();
        detached = false;
        firstPending = false;
        refresh();
        currentDeleted = false;
        pos = count() - 1;
        while (pos >= 0 && !live(pos))
            --pos;
    }
    void next()
    {
        leaveEdit();
        attach();
        refresh();
        pos = std::min(pos, count());
        if (currentDeleted && isTable) {
            // The deleted key is gone from the list: pos already names the row after it.
            currentDeleted = false;
        } else {
            currentDeleted = false;
            if (pos < count())
                ++pos;
        }
        while (pos < count() && !live(pos))
            ++pos;
        if (pos > count())
            pos = count();
    }
    void previous()
    {
        leaveEdit();
        attach();
        refresh();
        pos = std::min(pos, count());
        currentDeleted = false;
        if (pos >= 0)
            --pos;
        while (pos >= 0 && !live(pos))
            --pos;
    }

    bool find(int from, int field, const QVariant &value)
    {
        return findIf(from, [&](Recordset::Impl &self, int p) {
            self.pos = p;
            return matches(self.fieldAt(field), self.current(field), value);
        });
    }

    template<typename Pred>
    bool findIf(int from, Pred pred)
    {
        leaveEdit();
        detached = false;
        firstPending = false;
        refresh();
        currentDeleted = false;
        for (int p = qMax(0, from); p < count(); ++p) {
            if (!live(p))
                continue;
            if (pred(*this, p)) {
                pos = p;
                noMatch = false;
                return true;
            }
        }
        pos = count();
        noMatch = true;
        return false;
    }

    // ---- writing
    void startWrite(Mode m)
    {
        mode = m;
        const int n = width();
        pending.assign(n, QVariant());
        dirty.assign((n + 63) / 64, 0);
    }
    bool anyDirty() const
    {
        for (quint64 w : dirty) {
            if (w)
                return true;
        }
        return false;
    }
    bool isDirty(int i) const { return (dirty[i / 64] >> (i % 64)) & 1; }

    // The statement of the previous write, for the common case of rows written alike.
    Statement *lastWrite = nullptr;
    bool lastWriteInsert = false;
    std::vector<quint64> lastWriteMask;

    Statement &writeStatement(bool insert)
    {
        if (lastWrite && lastWriteInsert == insert && lastWriteMask == dirty)
            return *lastWrite;
        Statement &stmt = findWriteStatement(insert);
        lastWrite = &stmt;
        lastWriteInsert = insert;
        lastWriteMask = dirty;
        return stmt;
    }

    Statement &findWriteStatement(bool insert)
    {
        const QByteArray probe = QByteArray::fromRawData(
            reinterpret_cast<const char *>(dirty.data()), qsizetype(dirty.size() * 8));
        auto &cache = insert ? layout->inserts : layout->updates;
        const auto it = cache.constFind(probe);
        if (it != cache.constEnd())
            return *it.value();
        QStringList names;
        QStringList values;
        for (int i = 0; i < width(); ++i) {
            if (!isDirty(i))
                continue;
            names << layout->quotedNames[i];
            values << QStringLiteral("?%1").arg(names.size());
        }
        QString sql;
        if (insert && names.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(layout->name));
        } else if (insert) {
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoted(layout->name), names.join(QLatin1Char(',')),
                          values.join(QLatin1Char(',')));
        } else {
            QStringList sets;
            for (int i = 0; i < names.size(); ++i)
                sets << names[i] + QLatin1Char('=') + values[i];
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?%3")
                      .arg(quoted(layout->name), sets.join(QLatin1Char(',')))
                      .arg(names.size() + 1);
        }
        Statement &stmt = db->prepare(sql);
        cache.insert(QByteArray(probe.constData(), probe.size()), &stmt);
        return stmt;
    }

    void runWrite(Statement &stmt)
    {
        sqlite3_stmt *h = stmt.handle();
        const int rc = sqlite3_step(h);
        if (rc != SQLITE_DONE) {
            sqlite3_reset(h);
            DbAccess::fail(*db, sqlite3_extended_errcode(db->handle()),
                QStringLiteral("writing a row of %1").arg(layout ? layout->name : QString()));
        }
        sqlite3_reset(h);
    }

    void updateTable()
    {
        const bool before = keysStale || changedElsewhere();
        Statement &stmt = writeStatement(mode == Adding);
        sqlite3_stmt *h = stmt.handle();
        sqlite3_reset(h);
        int n = 0;
        for (int i = 0; i < width(); ++i) {
            if (isDirty(i))
                bindStorage(h, ++n, pending[i]);
        }
        if (mode == Adding) {
            runWrite(stmt);
            lastKey = sqlite3_last_insert_rowid(db->handle());
            if (before || orderField >= 0 || (!keys.empty() && lastKey <= keys.back())) {
                keysStale = true;
            } else {
                keys.push_back(lastKey);
            }
        } else {
            if (!anyDirty()) {
                lastKey = editKey;
                mode = Viewing;
                return;
            }
            bindStorage(h, n + 1, editKey);
            runWrite(stmt);
            if (sqlite3_changes(db->handle()) == 0)
                throw DbError(DbError::NoCurrentRecord,
                    QStringLiteral("The record being edited in %1 has been deleted.")
                        .arg(layout->name));
            lastKey = editKey;
            if (before || (orderField >= 0 && isDirty(orderField)))
                keysStale = true;
            rowKey = -1;
        }
        markSeen();
        mode = Viewing;
    }

    // The column that holds the key of `table` in this query, or -1.
    int keyColumnOf(const QString &table, const TableLayout &l) const
    {
        if (l.keyField < 0)
            return -1;
        const QString key = l.fields[l.keyField].name;
        for (int c = 0; c < int(q->columns().size()); ++c) {
            const Column &col = q->columns()[c];
            if (col.table.compare(table, Qt::CaseInsensitive) == 0
                && col.origin.compare(key, Qt::CaseInsensitive) == 0)
                return c;
        }
        return -1;
    }

    void updateQuery()
    {
        // Changed columns by base table, in the order they first appear.
        QStringList tables;
        for (int c = 0; c < width(); ++c) {
            if (!isDirty(c))
                continue;
            const Column &col = q->columns()[c];
            if (col.table.isEmpty())
                throw DbError(DbError::NotUpdatable,
                    QStringLiteral("Field %1 of this query is calculated and cannot be "
                                   "changed.")
                        .arg(col.field.name));
            bool known = false;
            for (const QString &t : std::as_const(tables))
                known = known || t.compare(col.table, Qt::CaseInsensitive) == 0;
            if (!known)
                tables << col.table;
        }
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
        const int rowIndex = editRow;
        bool first = true;
        for (const QString &table : std::as_const(tables)) {
            const auto l = DbAccess::layout(*db, table);
            const int keyColumn = keyColumnOf(table, *l);
            if (keyColumn < 0)
                throw DbError(DbError::NotUpdatable,
                    QStringLiteral("Cannot write to table %1 through this query: the "
                                   "query does not select its key field%2.")
                        .arg(l->name,
                            l->keyField >= 0 ? QLatin1Char(' ') + l->fields[l->keyField].name
                                             : QString()));
            const QVariant key = q->cell(rowIndex, keyColumn);
            if (key.isNull())
                throw DbError(DbError::NotUpdatable,
                    QStringLiteral("Cannot write to table %1 through this query: this "
                                   "row has no %1 row.")
                        .arg(l->name));
            QStringList sets;
            QVariantList values;
            std::vector<int> written;
            for (int c = 0; c < width(); ++c) {
                const Column &col = q->columns()[c];
                if (!isDirty(c) || col.table.compare(table, Qt::CaseInsensitive) != 0)
                    continue;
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
            if (first) {
                lastKey = key.toLongLong();
                first = false;
            }
            // Every row of the query that shows this table row shows the new values.
            for (int r = 0; r < int(q->rowCount()); ++r) {
                if (!matches(q->columns()[keyColumn].field, q->cell(r, keyColumn), key))
                    continue;
                for (int c : written) {
                    for (int o = 0; o < int(q->columns().size()); ++o) {
                        const Column &other = q->columns()[o];
                        if (other.table.compare(table, Qt::CaseInsensitive) == 0
                            && other.origin.compare(q->columns()[c].origin, Qt::CaseInsensitive)
                                == 0)
                            q->cell(r, o) = typedFromStorage(other.field, pending[c]);
                    }
                }
            }
        }
        lastRow = rowIndex;
        mode = Viewing;
    }

    void addQueryRow(QString table)
    {
        if (table.isEmpty()) {
            // Nothing written: the row goes to the table the query reads, when there is one.
            for (const Column &col : q->columns()) {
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
        if (!origins.isEmpty()) {
            Statement &read
                = db->prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?1")
                                  .arg(origins.join(QLatin1Char(',')), quoted(l->name)));
            read.bind(1, lastKey);
            if (read.step()) {
                for (int i = 0; i < int(fromTable.size()); ++i)
                    added[fromTable[i]]
                        = readColumn(read.handle(), i, q->columns()[fromTable[i]].field.kind);
            }
            read.reset();
        }
        for (QVariant &v : added)
            q->cells.push_back(std::move(v));
        q->deleted.push_back(0);
        ++q->live;
        lastRow = int(q->rowCount()) - 1;
    }
};

// ---------------------------------------------------------------------------------------------

Recordset::Recordset() = default;

Recordset::Recordset(std::shared_ptr<Impl> impl)
    : d(std::move(impl))
{ }

namespace {

[[noreturn]] void closedCursor()
{
    throw DbError(DbError::InvalidOperation, QStringLiteral("The cursor is not open."));
}

} // namespace

#define CHECK_OPEN()                                                                               \
    do {                                                                                           \
        if (!d || !d->db)                                                                          \
            closedCursor();                                                                        \
    } while (false)

Recordset Recordset::openTable(Database &db, const QString &table)
{
    auto impl = std::make_shared<Impl>();
    impl->db = &db;
    impl->isTable = true;
    impl->layout = DbAccess::layout(db, table);
    impl->counter = DbAccess::changeCounter(db, impl->layout->name);
    impl->keysStale = true;
    impl->firstPending = true;
    return Recordset(impl);
}

Recordset Recordset::openQuery(Database &db, const QString &sql, const QVariantList &values)
{
    auto impl = std::make_shared<Impl>();
    impl->db = &db;
    auto rows = std::make_shared<QueryRows>();
    Statement &stmt = db.prepare(sql);
    stmt.bindAll(values);
    try {
        bool more = stmt.step();
        rows->shape = DbAccess::shape(stmt);
        const int n = int(rows->shape->columns.size());
        rows->width = n;
        std::vector<FieldKind> kinds(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c)
            kinds[c] = rows->shape->columns[c].field.kind;
        for (; more; more = stmt.step()) {
            for (int c = 0; c < n; ++c)
                rows->cells.push_back(readColumn(stmt.handle(), c, kinds[c]));
            rows->deleted.push_back(0);
        }
    } catch (...) {
        stmt.reset();
        throw;
    }
    stmt.reset();
    rows->live = rows->rowCount();
    impl->pos = rows->live == 0 ? -1 : 0;
    impl->q = rows;
    return Recordset(impl);
}

bool Recordset::isOpen() const
{
    return d && d->db;
}

void Recordset::close()
{
    if (!d)
        return;
    d->db = nullptr;
    d->keys.clear();
    d->q.reset();
    d->layout.reset();
}

Recordset Recordset::clone() const
{
    CHECK_OPEN();
    auto impl = std::make_shared<Impl>();
    impl->db = d->db;
    impl->isTable = d->isTable;
    impl->layout = d->layout;
    impl->keys = d->keys;
    impl->keysStale = d->keysStale;
    impl->counter = d->counter;
    impl->seenRows = d->seenRows;
    impl->seenUpdates = d->seenUpdates;
    impl->seenEpoch = d->seenEpoch;
    impl->orderField = d->orderField;
    impl->q = d->q;
    impl->pos = d->pos;
    impl->detached = d->detached;
    impl->detachedKey = d->detachedKey;
    impl->firstPending = d->firstPending;
    impl->currentDeleted = d->currentDeleted;
    return Recordset(impl);
}

bool Recordset::eof() const
{
    CHECK_OPEN();
    d->settle();
    if (d->detached)
        return false;
    d->refresh();
    return d->empty() || d->pos >= d->count();
}

bool Recordset::bof() const
{
    CHECK_OPEN();
    d->settle();
    if (d->detached)
        return false;
    d->refresh();
    return d->empty() || d->pos < 0;
}

bool Recordset::noMatch() const
{
    CHECK_OPEN();
    return d->noMatch;
}

void Recordset::moveFirst()
{
    CHECK_OPEN();
    d->first();
}

void Recordset::moveLast()
{
    CHECK_OPEN();
    d->last();
}

void Recordset::moveNext()
{
    CHECK_OPEN();
    d->next();
}

void Recordset::movePrevious()
{
    CHECK_OPEN();
    d->previous();
}

int Recordset::recordCount() const
{
    CHECK_OPEN();
    d->refresh();
    return d->isTable ? d->count() : d->q->live;
}

int Recordset::absolutePosition() const
{
    CHECK_OPEN();
    d->attach();
    d->refresh();
    if (!d->hasCurrent())
        return -1;
    if (d->isTable)
        return d->pos;
    int p = 0;
    for (int i = 0; i < d->pos; ++i)
        p += d->q->deleted[i] ? 0 : 1;
    return p;
}

void Recordset::setIndex(const QString &indexName)
{
    CHECK_OPEN();
    if (!d->isTable)
        throw DbError(DbError::InvalidOperation,
            QStringLiteral("A query cursor has no index; use findFirst."));
    d->leaveEdit();
    const TableLayout &l = *d->layout;
    int field = -1;
    if (!indexName.isEmpty()) {
        const QString name = fold(indexName);
        QString covered = l.fieldByIndex.value(name);
        if (covered.isEmpty() && l.indexByField.contains(name))
            covered = name;
        if (covered.isEmpty() && l.keyField >= 0
            && (name == fold(l.fields[l.keyField].name) || name == QLatin1String("primarykey")))
            covered = fold(l.fields[l.keyField].name);
        if (covered.isEmpty())
            throw DbError(DbError::ItemNotFound,
                QStringLiteral("Item not found in this collection: table %1 has no "
                               "index %2.")
                    .arg(l.name, indexName));
        field = l.folded.value(covered, -1);
        // The key's own order is the stored order.
        if (field == l.keyField)
            field = -1;
    }
    if (field != d->orderField) {
        d->orderField = field;
        d->keysStale = true;
    }
    d->detached = false;
    d->currentDeleted = false;
    d->firstPending = true;
}

bool Recordset::seek(const QVariant &value)
{
    CHECK_OPEN();
    if (!d->isTable)
        throw DbError(DbError::InvalidOperation,
            QStringLiteral("A query cursor cannot seek; use findFirst."));
    d->leaveEdit();
    const TableLayout &l = *d->layout;
    const int field = d->orderField >= 0 ? d->orderField : l.keyField;
    if (field < 0)
        throw DbError(DbError::NoCurrentIndex,
            QStringLiteral("Seek on table %1 needs an index; none is set.").arg(l.name));
    QVariant stored;
    qint64 key = 0;
    try {
        stored = toStorage(l.fields[field], value);
    } catch (const DbError &e) {
        if (e.code() != DbError::FieldTooSmall)
            throw;
        key = -1;
    }
    if (key == 0) {
        Statement &stmt = d->db->prepare(
            QStringLiteral("SELECT rowid FROM %1 WHERE %2 IS ?1 ORDER BY %2, rowid LIMIT 1")
                .arg(quoted(l.name), l.quotedNames[field]));
        bindStorage(stmt.handle(), 1, stored);
        key = stmt.step() ? stmt.int64Value(0) : -1;
        stmt.reset();
    }
    d->noMatch = key < 0;
    if (key >= 0) {
        d->detachTo(key);
    } else {
        // Past the end, without loading the key list to learn where the end is.
        d->detached = false;
        d->firstPending = false;
        d->currentDeleted = false;
        d->pos = std::numeric_limits<int>::max() / 2;
    }
    return key >= 0;
}

bool Recordset::findFirst(const QString &field, const QVariant &value)
{
    CHECK_OPEN();
    return d->find(0, d->fieldIndex(field), value);
}

bool Recordset::findNext(const QString &field, const QVariant &value)
{
    CHECK_OPEN();
    const int i = d->fieldIndex(field);
    d->attach();
    return d->find(d->pos + 1, i, value);
}

bool Recordset::findFirst(const std::function<bool(const Recordset &)> &predicate)
{
    CHECK_OPEN();
    return d->findIf(0, [&](Impl &self, int p) {
        self.pos = p;
        return predicate(*this);
    });
}

bool Recordset::findNext(const std::function<bool(const Recordset &)> &predicate)
{
    CHECK_OPEN();
    d->attach();
    return d->findIf(d->pos + 1, [&](Impl &self, int p) {
        self.pos = p;
        return predicate(*this);
    });
}

bool Recordset::hasField(const QString &field) const
{
    CHECK_OPEN();
    return (d->isTable ? d->layout->fieldIndex(field) : d->q->columnIndex(field)) >= 0;
}

QStringList Recordset::fieldNames() const
{
    CHECK_OPEN();
    QStringList names;
    for (int i = 0; i < d->width(); ++i)
        names << d->fieldAt(i).name;
    return names;
}

QVariant Recordset::value(const QString &field) const
{
    CHECK_OPEN();
    return d->current(d->fieldIndex(field));
}

int Recordset::getInt(const QString &field) const
{
    const QVariant v = value(field);
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return 0;
    case QMetaType::Int:
        return v.toInt();
    case QMetaType::Bool:
        return v.toBool() ? -1 : 0;
    case QMetaType::Float:
    case QMetaType::Double:
        return int(std::nearbyint(v.toDouble()));
    default: {
        double n = 0;
        if (toNumber(v, n))
            return int(std::nearbyint(n));
        return v.toInt();
    }
    }
}

QString Recordset::getText(const QString &field) const
{
    const QVariant v = value(field);
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return QString(QLatin1String(""));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Float:
        return QString::number(double(v.toFloat()), 'g', 7);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return v.toString();
    }
}

float Recordset::getSingle(const QString &field) const
{
    const QVariant v = value(field);
    if (v.isNull())
        return 0.0f;
    double n = 0;
    return toNumber(v, n) ? static_cast<float>(n) : 0.0f;
}

bool Recordset::getBool(const QString &field) const
{
    const QVariant v = value(field);
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (isTextual(v))
        return v.toString().trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
            || v.toString().trimmed().toDouble() != 0;
    return v.toDouble() != 0;
}

QDateTime Recordset::getDate(const QString &field) const
{
    const QVariant v = value(field);
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    FieldInfo f;
    f.name = field;
    f.kind = FieldKind::Date;
    try {
        return typedFromStorage(f, toStorage(f, v)).toDateTime();
    } catch (const DbError &) {
        return {};
    }
}

double Recordset::getCurrency(const QString &field) const
{
    const QVariant v = value(field);
    double n = 0;
    return v.isNull() || !toNumber(v, n) ? 0.0 : n;
}

void Recordset::setValue(const QString &field, const QVariant &value)
{
    CHECK_OPEN();
    if (d->mode == Impl::Viewing)
        throw DbError(DbError::UpdateWithoutEdit,
            QStringLiteral("Field %1 was written without addNew or edit.").arg(field));
    const int i = d->fieldIndex(field);
    d->pending[i] = toStorage(d->fieldAt(i), value);
    d->dirty[i / 64] |= quint64(1) << (i % 64);
}

void Recordset::addNew()
{
    CHECK_OPEN();
    d->startWrite(Impl::Adding);
}

void Recordset::edit()
{
    CHECK_OPEN();
    if (!d->isTable)
        d->refresh();
    if (!d->hasCurrent())
        noCurrentRecord();
    if (d->isTable) {
        d->currentRow(); // fails now, not at update, when the row has gone
        d->editKey = d->currentKey();
    } else {
        d->editRow = d->pos;
    }
    d->startWrite(Impl::Editing);
}

void Recordset::update()
{
    CHECK_OPEN();
    if (d->mode == Impl::Viewing)
        throw DbError(DbError::UpdateWithoutEdit, QStringLiteral("Update without addNew or edit."));
    // A failed update leaves the edit open (as the older engine did) so the caller can mend a
    // value or cancel; the database holds nothing of it.
    if (d->isTable)
        d->updateTable();
    else
        d->updateQuery();
}

void Recordset::cancelUpdate()
{
    CHECK_OPEN();
    d->leaveEdit();
}

void Recordset::deleteCurrent()
{
    CHECK_OPEN();
    d->leaveEdit();
    d->attach();
    d->refresh();
    if (!d->hasCurrent())
        noCurrentRecord();
    if (d->isTable) {
        const bool before = d->changedElsewhere();
        Statement &stmt = d->db->prepare(
            QStringLiteral("DELETE FROM %1 WHERE rowid=?1").arg(quoted(d->layout->name)));
        stmt.run({ d->keys[d->pos] });
        d->keys.erase(d->keys.begin() + d->pos);
        d->posOfValid = false;
        if (before)
            d->keysStale = true;
        d->markSeen();
        d->currentDeleted = true;
        return;
    }
    // A query row is deleted from the one table it reads (or whose key it selects, when it
    // reads several and only one key is there).
    QStringList tables;
    for (const Column &col : d->q->columns()) {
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
    for (const QString &t : std::as_const(tables)) {
        const auto l = DbAccess::layout(*d->db, t);
        const int k = d->keyColumnOf(t, *l);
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
    d->db->exec(QStringLiteral("DELETE FROM %1 WHERE rowid=?1").arg(quoted(target)),
        { d->q->cell(d->pos, keyColumn) });
    d->q->deleted[d->pos] = 1;
    --d->q->live;
    d->currentDeleted = true;
}

bool Recordset::editing() const
{
    CHECK_OPEN();
    return d->mode != Impl::Viewing;
}

void Recordset::moveToLastModified()
{
    CHECK_OPEN();
    d->leaveEdit();
    d->currentDeleted = false;
    if (!d->isTable) {
        if (d->lastRow < 0 || !d->live(d->lastRow))
            noCurrentRecord();
        d->pos = d->lastRow;
        return;
    }
    if (d->lastKey <= 0)
        noCurrentRecord();
    d->detachTo(d->lastKey);
}

qint64 Recordset::lastModifiedKey() const
{
    CHECK_OPEN();
    return d->lastKey;
}
