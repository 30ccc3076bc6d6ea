/*
 * Implements the navigation, find, read and write operations that table and query cursors share,
 * plus the DbDetail conversions between stored and typed values. Each public Recordset method
 * checks that the cursor is open and forwards to its shared Impl. The Impl keeps the position,
 * edit mode, pending values and a dirty bitmask, and branches on isTable for table- or
 * query-specific work. A value set by the caller passes through toStorage, waits in storage form
 * in pending, and is read back through typedFromStorage; matches and toNumber compare values using
 * the older engine's rule that True is -1. A write runs from edit or addNew until update, and
 * cancelUpdate or any move ends it.
 */
#include "platform/db/RecordsetImpl.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>

using namespace DbDetail;

namespace DbDetail {

// Null stays an invalid QVariant for every kind but Text. There it goes through toString and comes
// back as a string variant.
QVariant typedFromStorage(const FieldInfo &f, const QVariant &stored)
{
    if (stored.isNull() && f.kind != FieldKind::Text)
        return {};
    switch (f.kind) {
    case FieldKind::Long:
    case FieldKind::Integer: {
        // A value that fits an int comes back as int, and a wider one stays qint64: 42 becomes
        // int, 3000000000 stays qint64.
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
        // Any nonzero stored value reads as true, so both -1 and 1 give true.
        return stored.toLongLong() != 0;
    case FieldKind::Date:
        // Text that is not in exactly this format yields an invalid QDateTime.
        return QDateTime::fromString(stored.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case FieldKind::Currency:
        // Stored 123450 reads as 12.345.
        return double(stored.toLongLong()) / 10000.0;
    case FieldKind::Other:
        break;
    }
    return stored;
}

// A bool maps to -1 or 0. Text is trimmed before parsing, so " 12 " gives 12. The result is false
// when no conversion works.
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

bool matches(const FieldInfo &f, const QVariant &stored, const QVariant &wanted)
{
    // A textual wanted value counts as a value even when null, so only a non-text null wanted
    // value matches a null stored value.
    const bool wantedNull = wanted.isNull() && !isTextual(wanted);
    if (wantedNull || stored.isNull())
        return wantedNull && stored.isNull();
    switch (f.kind) {
    case FieldKind::Text:
        return stored.toString().compare(wanted.toString(), Qt::CaseInsensitive) == 0;
    // wanted is rounded to float first, because the stored value is a float: the double 0.1
    // matches a stored 0.1f.
    case FieldKind::Single: {
        double w;
        return toNumber(wanted, w) && stored.toFloat() == static_cast<float>(w);
    }
    case FieldKind::Date: {
        try {
            // wanted goes through the same storage round trip as a written value, so text or a
            // QDateTime is compared at whole seconds. A value that toStorage rejects matches
            // nothing.
            return stored.toDateTime() == typedFromStorage(f, toStorage(f, wanted)).toDateTime();
        } catch (const DbError &) {
            return false;
        }
    }
    case FieldKind::Boolean: {
        double w;
        // Stored true compares as -1, so wanted true, -1 or "-1" match; wanted 1 does not.
        return toNumber(wanted, w) && (stored.toBool() ? -1.0 : 0.0) == w;
    }
    case FieldKind::Long:
    case FieldKind::Integer:
    case FieldKind::Currency: {
        double s, w;
        // Comparing as doubles lets int, qint64 and numeric text meet: stored 5 matches wanted "5"
        // or 5.0.
        return toNumber(stored, s) && toNumber(wanted, w) && s == w;
    }
    case FieldKind::Other:
        break;
    }
    // For other kinds, text on either side compares as strings without case, then both sides are
    // tried as numbers, then QVariant equality decides.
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

void closedCursor()
{
    throw DbError(DbError::InvalidOperation, QStringLiteral("The cursor is not open."));
}

} // namespace DbDetail

// ---------------------------------------------------------------------------------------------
// What both kinds of cursor do

bool Recordset::Impl::hasCurrent()
{
    // settle runs first, so a deferred move to the first row takes effect before the test. A
    // detached cursor counts as having a current row.
    settle();
    return detached || (!currentDeleted && live(pos));
}

// firstPending defers the initial refresh and move to row 0 until the cursor is first asked about
// its position.
void Recordset::Impl::settle()
{
    if (!firstPending)
        return;
    firstPending = false;
    refresh();
    currentDeleted = false;
    pos = 0;
}

// Callers name the fields of a row in the same order row after row, so the search starts
// after the field found last and compares exact spelling first; a bulk add then finds each
// field at the first comparison, with no hashing.
int Recordset::Impl::fieldIndex(const QString &name) const
{
    // The scan would find whichever column of a shared name comes first after the hint.
    const int n = isTable || q->shape->uniqueNames ? width() : 0;
    const qsizetype length = name.size();
    // When n is zero, the hinted scan is skipped and the name lookup below decides.
    for (int k = 0, i = hint; k < n; ++k, i = (i + 1 == n ? 0 : i + 1)) {
        const QString &candidate = fieldAt(i).name;
        if (candidate.size() == length
            && std::memcmp(candidate.constData(), name.constData(), size_t(length) * sizeof(QChar))
                == 0) {
            // The hint moves past the found field and wraps: with width 3, finding field 2 sets
            // the hint to 0.
            hint = i + 1 == n ? 0 : i + 1;
            return i;
        }
    }
    // The fallback lookup ignores case and leaves the hint as it was.
    const int i = isTable ? layout->fieldIndex(name) : q->columnIndex(name);
    if (i < 0)
        throw DbError(DbError::ItemNotFound,
            QStringLiteral("Item not found in this collection: there is no field "
                           "%1 in %2.")
                .arg(name, isTable ? layout->name : QStringLiteral("the query")));
    return i;
}

QVariant Recordset::Impl::current(int i)
{
    // dirty is an array of 64-bit words, one bit per field: field 70 is bit 6 of word 1. An
    // unchanged field reads its default while adding, and the stored row otherwise.
    if (mode != Viewing && (dirty[i / 64] >> (i % 64)) & 1)
        return typedFromStorage(fieldAt(i), pending[i]);
    if (mode == Adding)
        return defaultFor(fieldAt(i));
    if (isTable)
        return currentRow()[i];
    // Unlike a table cursor, a query cursor checks its current row here.
    if (!hasCurrent())
        noCurrentRecord();
    return q->value(pos, i);
}

void Recordset::Impl::first()
{
    // Deleted query rows are skipped, so pos ends on the first live row, or equals count() (eof)
    // when there is none.
    leaveEdit();
    detached = false;
    firstPending = false;
    refresh();
    currentDeleted = false;
    pos = 0;
    while (pos < count() && !live(pos))
        ++pos;
}

void Recordset::Impl::last()
{
    leaveEdit();
    detached = false;
    firstPending = false;
    refresh();
    currentDeleted = false;
    // When no row is live, pos ends at -1 (bof).
    pos = count() - 1;
    while (pos >= 0 && !live(pos))
        --pos;
}

void Recordset::Impl::next()
{
    leaveEdit();
    attach();
    refresh();
    // pos is clamped because refresh may have shortened the rows.
    pos = std::min(pos, count());
    if (currentDeleted && isTable) {
        // The deleted key is gone from the list: pos already names the row after it.
        currentDeleted = false;
    } else {
        currentDeleted = false;
        if (pos < count())
            ++pos;
    }
    // Deleted rows are skipped, and pos never passes count(), which eof reads as past the end.
    while (pos < count() && !live(pos))
        ++pos;
    if (pos > count())
        pos = count();
}

void Recordset::Impl::previous()
{
    leaveEdit();
    attach();
    refresh();
    pos = std::min(pos, count());
    currentDeleted = false;
    // From -1 the cursor stays at bof; otherwise it steps back and then skips deleted rows.
    if (pos >= 0)
        --pos;
    while (pos >= 0 && !live(pos))
        --pos;
}

// Live rows are scanned from `from` (a negative value counts as 0). On failure pos is set to
// count(), which reads as eof, and noMatch is set; each move clears a detached or deferred
// position first.
template<typename Pred>
bool Recordset::Impl::findIf(int from, Pred pred)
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

bool Recordset::Impl::find(int from, int field, const QVariant &value)
{
    return findIf(from, [&](Recordset::Impl &self, int p) {
        // pos is set to the candidate row so that current() reads that row.
        self.pos = p;
        return matches(self.fieldAt(field), self.current(field), value);
    });
}

void Recordset::Impl::runWrite(Statement &stmt)
{
    // When writesInOwnTransaction says so, the write runs again inside a Transaction; commit is
    // reached only if that write returns.
    if (DbAccess::writesInOwnTransaction(*db)) {
        Transaction tx(*db);
        runWrite(stmt);
        tx.commit();
        return;
    }
    sqlite3_stmt *h = stmt.handle();
    const int rc = sqlite3_step(h);
    // Any result other than SQLITE_DONE is an error. The statement is reset before fail reports
    // the extended code, so the statement can be used again.
    if (rc != SQLITE_DONE) {
        sqlite3_reset(h);
        DbAccess::fail(*db, sqlite3_extended_errcode(db->handle()),
            QStringLiteral("writing a row of %1").arg(layout ? layout->name : QString()));
    }
    sqlite3_reset(h);
}

// ---------------------------------------------------------------------------------------------
// The public operations

Recordset::Recordset() = default;

Recordset::Recordset(std::shared_ptr<Impl> impl)
    : d(std::move(impl))
{ }

bool Recordset::isOpen() const
{
    // close() clears db, so a closed cursor is one without a database, as is a default-made one.
    return d && d->db;
}

void Recordset::close()
{
    if (!d)
        return;
    // Clones hold their own pointers to the rows and layout, so they stay usable after this cursor
    // closes.
    d->db = nullptr;
    d->keys.clear();
    d->q.reset();
    d->layout.reset();
}

Recordset Recordset::clone() const
{
    CHECK_OPEN();
    // A clone copies the position and cached state into a new Impl and shares the query rows and
    // layout. Edit mode, pending values, lastKey, lastRow, noMatch and the field hint start
    // afresh.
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
    // A detached cursor sits on a row by key, so it is neither eof nor bof.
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
    // A table counts its keys; a query counts live rows only.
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
    // The position counts only live rows before pos: with rows 0 to 3 and row 1 deleted, pos 3
    // reports 2.
    int p = 0;
    for (int i = 0; i < d->pos; ++i)
        p += d->q->deleted[i] ? 0 : 1;
    return p;
}

bool Recordset::findFirst(const QString &field, const QVariant &value)
{
    CHECK_OPEN();
    return d->find(0, d->fieldIndex(field), value);
}

bool Recordset::findFirst(const std::function<bool(const Recordset &)> &predicate)
{
    CHECK_OPEN();
    return d->findIf(0, [&](Impl &self, int p) {
        self.pos = p;
        return predicate(*this);
    });
}

bool Recordset::findNext(const QString &field, const QVariant &value)
{
    CHECK_OPEN();
    const int i = d->fieldIndex(field);
    // attach comes first so that pos names a row index before the search starts after it.
    d->attach();
    return d->find(d->pos + 1, i, value);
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
    // Unlike value(), an absent field gives false here instead of throwing.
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
    // Null gives 0 and a bool gives -1 or 0. Floating values and qint64 go through intNumber.
    // Other types try toNumber first, so the text " 7 " gives 7.
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return 0;
    case QMetaType::Int:
        return v.toInt();
    case QMetaType::Bool:
        return v.toBool() ? -1 : 0;
    case QMetaType::Float:
    case QMetaType::Double:
        return intNumber(v.toDouble(), field);
    case QMetaType::LongLong:
        return intNumber(v.toLongLong(), field);
    default: {
        double n = 0;
        if (toNumber(v, n))
            return intNumber(n, field);
        return v.toInt();
    }
    }
}

QString Recordset::getText(const QString &field) const
{
    const QVariant v = value(field);
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        // Null reads as an empty string. A float is shown to 7 significant digits, so 0.1f reads
        // "0.1".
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
    // Text is true when it is "True" in any case or a nonzero number: "-1" is true, "false" and
    // "0" are not.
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
    // A value that is not a date takes the same storage round trip a written date would; one that
    // cannot be converted gives an invalid QDateTime.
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
    // A currency field already reads as a double divided by 10000; null or non-numeric values give
    // 0.
    return v.isNull() || !toNumber(v, n) ? 0.0 : n;
}

void Recordset::setValue(const QString &field, const QVariant &value)
{
    CHECK_OPEN();
    if (d->mode == Impl::Viewing)
        throw DbError(DbError::UpdateWithoutEdit,
            QStringLiteral("Field %1 was written without addNew or edit.").arg(field));
    const int i = d->fieldIndex(field);
    // The value is converted to storage form now, so a value that toStorage rejects fails at
    // setValue rather than at update.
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
    // A query refreshes before the check. The table key or the query row index is recorded, so
    // update writes the row the edit began on.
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
    // Any edit is dropped first. attach and refresh then make the current-row check use fresh
    // data.
    d->leaveEdit();
    d->attach();
    d->refresh();
    if (!d->hasCurrent())
        noCurrentRecord();
    if (d->isTable)
        d->deleteTableRow();
    else
        d->deleteQueryRow();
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
    // A query cursor returns to lastRow and fails when there is none or that row was deleted. A
    // table cursor detaches to lastKey, where a key of 0 or less means nothing was written.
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
