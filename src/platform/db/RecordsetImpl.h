#pragma once

// The state of a cursor, shared by the files of the cursor kinds: Recordset.cpp (what both
// kinds do: moving, finding, reading and the public operations), TableCursor.cpp (a table's
// key list, its rows and their writes) and QueryCursor.cpp (a query's rows and writes to their
// base tables). Not part of the layer's interface.

#include "platform/db/DbInternal.h"
#include "platform/db/Recordset.h"

#include <QHash>
#include <QVariant>

#include <memory>
#include <vector>

namespace DbDetail {

// The rows of a query cursor, shared by its clones so that an edit made through one is seen
// through the others. Deleted rows stay in place, flagged, so positions in clones hold. The
// values are held row after row in one array, as the statement gave them; a value is made a
// QVariant of its field's kind only when it is read (most callers read a few fields of each
// row), and text read once is kept converted.
struct QueryRows
{
    std::shared_ptr<const QueryShape> shape;
    int width = 0;
    std::vector<StoredCell> cells;
    std::string bytes; // the text of the cells
    std::vector<QVariant> converted; // values read already, written, or converted when stored
    std::vector<char> deleted;
    int live = 0;

    const std::vector<QueryColumn> &columns() const { return shape->columns; }
    int columnIndex(const QString &name) const { return shape->columnIndex(name); }
    int rowCount() const { return int(deleted.size()); }
    StoredCell &cell(int row, int column) { return cells[size_t(row) * size_t(width) + column]; }
    QVariant value(int row, int column)
    {
        StoredCell &c = cell(row, column);
        switch (c.type) {
        case StoredCell::Converted:
            return converted[c.index];
        case StoredCell::Text: {
            QVariant v = readStored(c, shape->columns[column].field.kind, bytes);
            setValue(row, column, v);
            return v;
        }
        default:
            return readStored(c, shape->columns[column].field.kind, bytes);
        }
    }
    void setValue(int row, int column, QVariant v)
    {
        StoredCell &c = cell(row, column);
        if (c.type == StoredCell::Converted) {
            converted[c.index] = std::move(v);
            return;
        }
        c.type = StoredCell::Converted;
        c.index = converted.size();
        converted.push_back(std::move(v));
    }
};

// A value held in storage form (as bound to SQLite) read back as the field's kind.
QVariant typedFromStorage(const FieldInfo &f, const QVariant &stored);
// A number from a value as a find compares it (bool -1/0, text only when it is a number).
bool toNumber(const QVariant &v, double &out);
// field = value as a find compares them: text without regard to case, a Single as a float
// (so a time typed as 105.32 finds the stored single), numbers by value.
bool matches(const FieldInfo &f, const QVariant &stored, const QVariant &wanted);
[[noreturn]] void noCurrentRecord();

} // namespace DbDetail

struct Recordset::Impl
{
    enum Mode { Viewing, Adding, Editing };

    Database *db = nullptr;
    bool isTable = false;

    // Table cursor: the keys in the current order; the current row is read when first asked.
    std::shared_ptr<const DbDetail::TableLayout> layout;
    std::vector<qint64> keys;
    QHash<qint64, int> posOf;
    bool posOfValid = false;
    bool keysStale = false;
    const DbDetail::TableChanges *counter = nullptr;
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
    std::shared_ptr<DbDetail::QueryRows> q;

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

    // Callers name the fields of a row in the same order row after row; see fieldIndex.
    mutable int hint = 0;

    // The statement of the previous write, for the common case of rows written alike.
    Statement *lastWrite = nullptr;
    bool lastWriteInsert = false;
    std::vector<quint64> lastWriteMask;

    // ---- shape (Recordset.cpp)
    int width() const { return isTable ? int(layout->fields.size()) : int(q->columns().size()); }
    const FieldInfo &fieldAt(int i) const
    {
        return isTable ? layout->fields[i] : q->columns()[i].field;
    }
    int count() const { return isTable ? int(keys.size()) : int(q->rowCount()); }
    bool live(int p) const { return p >= 0 && p < count() && (isTable || !q->deleted[p]); }
    bool empty() const { return isTable ? keys.empty() : q->live == 0; }
    bool hasCurrent();
    void settle();
    int fieldIndex(const QString &name) const;
    QVariant current(int i);

    // ---- movement (Recordset.cpp)
    void leaveEdit() { mode = Viewing; }
    void first();
    void last();
    void next();
    void previous();
    bool find(int from, int field, const QVariant &value);
    template<typename Pred>
    bool findIf(int from, Pred pred);

    // ---- writing (Recordset.cpp)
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
    void runWrite(Statement &stmt);

    // ---- table cursor (TableCursor.cpp)
    void attach();
    void detachTo(qint64 key);
    qint64 currentKey();
    bool changedElsewhere() const;
    void markSeen();
    void loadKeys();
    void refresh();
    int positionOf(qint64 key);
    const std::vector<QVariant> &currentRow();
    Statement &writeStatement(bool insert);
    Statement &findWriteStatement(bool insert);
    void updateTable();
    void deleteTableRow();

    // ---- query cursor (QueryCursor.cpp)
    int keyColumnOf(const QString &table, const DbDetail::TableLayout &l) const;
    void updateQuery();
    void addQueryRow(QString table);
    void deleteQueryRow();
};

// Every public operation but isOpen() needs an open cursor.
namespace DbDetail {
[[noreturn]] void closedCursor();
}

#define CHECK_OPEN()                                                                               \
    do {                                                                                           \
        if (!d || !d->db)                                                                          \
            DbDetail::closedCursor();                                                              \
    } while (false)
