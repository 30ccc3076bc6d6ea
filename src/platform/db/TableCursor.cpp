// Table cursors: the key list in stored or index order, the current row read by its key,
// and the statements that write rows.

#include "platform/db/RecordsetImpl.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>

using namespace DbDetail;

// Gives a detached cursor its place in the key list.
void Recordset::Impl::attach()
{
    // settle() runs before the detached check, so a cursor that is not detached still passes
    // through it and then returns unchanged.
    settle();
    if (!detached)
        return;
    // The key list is brought up to date first, so the position found matches the table as it is
    // now and not as it was when the seek ran.
    refresh();
    int p = positionOf(detachedKey);
    // A miss can mean the list was taken before the row existed, so the list is read afresh once;
    // if the key is still absent, because the row was deleted since the seek, the cursor lands at
    // count(), past the end.
    if (p < 0) {
        loadKeys();
        p = positionOf(detachedKey);
    }
    detached = false;
    currentDeleted = false;
    pos = p >= 0 ? p : count();
}

// A detached cursor holds only the row's key and no position, so a seek need not load the key
// list; attach() turns the key into a position when one is needed.
void Recordset::Impl::detachTo(qint64 key)
{
    firstPending = false;
    currentDeleted = false;
    detached = true;
    detachedKey = key;
}

qint64 Recordset::Impl::currentKey()
{
    if (!hasCurrent())
        noCurrentRecord();
    // While detached, pos means nothing and the key comes from the seek.
    return detached ? detachedKey : keys[pos];
}

// ---- table cursor bookkeeping
// Whether the key list may be out of date: rows came or went, or (in index order) a row
// may have changed its place.
bool Recordset::Impl::changedElsewhere() const
{
    // A change in row count affects either order. Update counts matter only in index order,
    // because in stored order an update never moves a rowid. A change of the connection's epoch
    // always counts.
    return counter->rows != seenRows || (orderField >= 0 && counter->updates != seenUpdates)
        || DbAccess::epoch(*db) != seenEpoch;
}

void Recordset::Impl::markSeen()
{
    // Called after every load and every write by this cursor, whose changes are already applied to
    // keys, so they do not later read as changes made elsewhere.
    seenRows = counter->rows;
    seenUpdates = counter->updates;
    seenEpoch = DbAccess::epoch(*db);
}

void Recordset::Impl::loadKeys()
{
    // The current row's key is kept so the cursor stays on the same row after the reload even if
    // its position changes; -1 stands for none.
    qint64 current = -1;
    if (!detached && pos >= 0 && pos < int(keys.size()))
        current = keys[pos];
    const bool wasDeleted = currentDeleted;
    // The list cache lives on the layout, one list per ordering with -1 for stored order, so other
    // cursors of the same table and order can take a list this one read.
    TableLayout::KeyList &last = layout->keyLists[orderField];
    const bool unchangedHere = last.rows == counter->rows
        && (orderField < 0 || last.updates == counter->updates)
        && last.epoch == DbAccess::epoch(*db);
    // The file's version is asked only when the list may be taken, so a cursor that reloads
    // after its own writes pays nothing; a list read without it is taken no earlier than the
    // next load. It is read before the keys: a change committed elsewhere in between makes the
    // list look older than it is, never newer.
    const qint64 version = unchangedHere ? DbAccess::dataVersion(*db) : -1;
    // The cached list is reused only when the counters and epoch match and its recorded data
    // version is real (not -1) and equal to the file's; a list stored with version -1 is never
    // taken.
    if (unchangedHere && last.dataVersion >= 0 && last.dataVersion == version) {
        keys = last.keys;
    } else {
        // For an index on field Name this builds SELECT rowid FROM <table> ORDER BY <Name>, rowid;
        // the trailing rowid breaks ties so equal values keep the same order on every load.
        QString sql = QStringLiteral("SELECT rowid FROM %1 ORDER BY ").arg(quoted(layout->name));
        if (orderField >= 0)
            sql += layout->quotedNames[orderField] + QLatin1String(", ");
        sql += QLatin1String("rowid");
        Statement &stmt = db->prepare(sql);
        keys.clear();
        while (stmt.step())
            keys.push_back(stmt.int64Value(0));
        stmt.reset();
        last.keys = keys;
        last.rows = counter->rows;
        last.updates = counter->updates;
        last.epoch = DbAccess::epoch(*db);
        last.dataVersion = version;
    }
    // The key-to-position map belongs to the old list; positionOf rebuilds it when first asked.
    posOfValid = false;
    keysStale = false;
    markSeen();
    // If the remembered row is still present it keeps its deleted flag. Otherwise pos stays a
    // number and is only clamped, so the cursor lands on whatever row moved into its place.
    if (current >= 0) {
        const int p = positionOf(current);
        if (p >= 0) {
            pos = p;
            currentDeleted = wasDeleted;
            return;
        }
    }
    // For example, pos 7 in a list that now holds 5 keys becomes 5, one past the last row.
    if (pos > int(keys.size()))
        pos = int(keys.size());
}

void Recordset::Impl::refresh()
{
    // Only table cursors keep a key list; query cursors never reload here.
    if (isTable && (keysStale || changedElsewhere()))
        loadKeys();
}

int Recordset::Impl::positionOf(qint64 key)
{
    // In stored order the list is sorted by rowid, so a binary search finds the key: with keys {3,
    // 8, 12}, key 8 gives 1 and key 9 gives -1.
    if (orderField < 0) {
        const auto it = std::lower_bound(keys.begin(), keys.end(), key);
        return (it != keys.end() && *it == key) ? int(it - keys.begin()) : -1;
    }
    // In index order the list is not sorted by key. A hash map from key to position is built once
    // per list and reused until loadKeys or a delete clears posOfValid.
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
const std::vector<QVariant> &Recordset::Impl::currentRow()
{
    const qint64 key = currentKey();
    // The kept row is reused only while the key, the table's row and update counters and the epoch
    // all match, so any write to the table, by this cursor or another, forces a fresh read.
    if (rowKey == key && rowSeenRows == counter->rows && rowSeenUpdates == counter->updates
        && rowEpoch == DbAccess::epoch(*db))
        return row;
    // The whole-row select is prepared once per layout and shared by its cursors. Its columns
    // follow field order, so column i is read as fields[i].
    if (!layout->selectRow) {
        layout->selectRow = &db->prepare(
            QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?1")
                .arg(layout->quotedNames.join(QLatin1Char(',')), quoted(layout->name)));
    }
    Statement &stmt = *layout->selectRow;
    stmt.reset();
    stmt.bind(1, key);
    // No row for a key taken from the list means the row was deleted after the list was read.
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

Statement &Recordset::Impl::writeStatement(bool insert)
{
    // Consecutive writes of the same kind with the same dirty set reuse the last statement without
    // building the cache probe.
    if (lastWrite && lastWriteInsert == insert && lastWriteMask == dirty)
        return *lastWrite;
    Statement &stmt = findWriteStatement(insert);
    lastWrite = &stmt;
    lastWriteInsert = insert;
    lastWriteMask = dirty;
    return stmt;
}

Statement &Recordset::Impl::findWriteStatement(bool insert)
{
    // The dirty mask's words are viewed as raw bytes, 8 per element, without a copy, and serve as
    // the cache key for this set of changed fields.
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
        // Parameters are numbered by the position of the changed field among the changed fields:
        // dirty fields 1 and 3 give names [f1, f3] and parameters ?1, ?2.
        values << QStringLiteral("?%1").arg(names.size());
    }
    QString sql;
    // An insert with no changed field leaves every column to the table's defaults.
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
        // The rowid is the parameter after the last field: two changed fields a and b give SET
        // a=?1,b=?2 WHERE rowid=?3.
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?%3")
                  .arg(quoted(layout->name), sets.join(QLatin1Char(',')))
                  .arg(names.size() + 1);
    }
    Statement &stmt = db->prepare(sql);
    // The probe only borrows the mask's memory, so the key stored in the cache is a deep copy.
    cache.insert(QByteArray(probe.constData(), probe.size()), &stmt);
    return stmt;
}

void Recordset::Impl::updateTable()
{
    // Whether the list was already out of date is taken before the write. The write moves the
    // counters, and markSeen below would otherwise hide an outside change.
    const bool before = keysStale || changedElsewhere();
    Statement &stmt = writeStatement(mode == Adding);
    sqlite3_stmt *h = stmt.handle();
    // A reset keeps earlier bindings; every parameter the statement uses is bound again below.
    sqlite3_reset(h);
    int n = 0;
    for (int i = 0; i < width(); ++i) {
        // Binding order matches the numbering in findWriteStatement: the n-th changed field is ?n.
        if (isDirty(i))
            bindStorage(h, ++n, pending[i]);
    }
    if (mode == Adding) {
        runWrite(stmt);
        lastKey = sqlite3_last_insert_rowid(db->handle());
        // The new key is appended in place only when the list was current, the order is stored
        // order, and the new rowid sorts after every key. Otherwise the list is marked stale,
        // which keeps it sorted for positionOf's binary search.
        if (before || orderField >= 0 || (!keys.empty() && lastKey <= keys.back())) {
            keysStale = true;
        } else {
            keys.push_back(lastKey);
        }
    } else {
        // An edit that changed nothing writes nothing and leaves the list as it is.
        if (!anyDirty()) {
            lastKey = editKey;
            mode = Viewing;
            return;
        }
        bindStorage(h, n + 1, editKey);
        runWrite(stmt);
        // Zero changed rows means the row being edited was deleted under the edit.
        if (sqlite3_changes(db->handle()) == 0)
            throw DbError(DbError::NoCurrentRecord,
                QStringLiteral("The record being edited in %1 has been deleted.")
                    .arg(layout->name));
        lastKey = editKey;
        // An update can move a row only in index order, and only when the ordering field itself
        // changed.
        if (before || (orderField >= 0 && isDirty(orderField)))
            keysStale = true;
        // The kept row no longer matches any key, so currentRow reads the written values back.
        rowKey = -1;
    }
    markSeen();
    mode = Viewing;
}

void Recordset::Impl::deleteTableRow()
{
    // Taken before the delete for the same reason as in updateTable.
    const bool before = changedElsewhere();
    Statement &stmt
        = db->prepare(QStringLiteral("DELETE FROM %1 WHERE rowid=?1").arg(quoted(layout->name)));
    // The row at the cursor is deleted and its key removed, so pos now names the following row;
    // currentDeleted records that the current row is gone rather than that the cursor moved.
    stmt.run({ keys[pos] });
    keys.erase(keys.begin() + pos);
    posOfValid = false;
    if (before)
        keysStale = true;
    markSeen();
    currentDeleted = true;
}

Recordset Recordset::openTable(Database &db, const QString &table)
{
    auto impl = std::make_shared<Impl>();
    impl->db = &db;
    impl->isTable = true;
    impl->layout = DbAccess::layout(db, table);
    impl->counter = DbAccess::changeCounter(db, impl->layout->name);
    // A new cursor has no key list; it is loaded on first use.
    impl->keysStale = true;
    impl->firstPending = true;
    return Recordset(impl);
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
    // The name is tried in turn as an index name, as a field that has an index, and as the key
    // field's name or the word primarykey. All three are compared in folded form.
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
    // Only a change of order makes the list stale. The cursor's position state is cleared either
    // way.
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
    // Seek searches the ordering field, or the key field in stored order.
    const int field = d->orderField >= 0 ? d->orderField : l.keyField;
    if (field < 0)
        throw DbError(DbError::NoCurrentIndex,
            QStringLiteral("Seek on table %1 needs an index; none is set.").arg(l.name));
    QVariant stored;
    qint64 key = 0;
    try {
        stored = toStorage(l.fields[field], value);
    } catch (const DbError &e) {
        // A text too long for the field cannot equal any stored value, so it counts as no match
        // instead of an error.
        if (e.code() != DbError::FieldTooSmall)
            throw;
        key = -1;
    }
    if (key == 0) {
        // IS also matches NULL. With duplicate values, ORDER BY field, rowid picks the row that
        // comes first in this order.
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
