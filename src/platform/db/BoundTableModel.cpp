/*
 * Copies every row of a query into memory on each refresh, and serves cells and headers from that
 * copy. An edit runs setData, then the column's edit converter, then store. store walks the query
 * cursor to the row, writes the field, and rereads the whole row from the cursor. A converter's
 * refusal goes to the refusal handler (else the error handler); a database failure goes to the
 * error handler.
 */
#include "platform/db/BoundTableModel.h"

#include "platform/db/DbError.h"

#include <utility>

BoundTableModel::BoundTableModel(
    Database &db, const QString &sql, const QList<Column> &columns, QObject *parent)
    : BoundTableModel(db, sql, {}, columns, parent)
{ }

BoundTableModel::BoundTableModel(Database &db, const QString &sql, const QVariantList &values,
    const QList<Column> &columns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_db(db)
    , m_sql(sql)
    , m_values(values)
    , m_columns(columns)
{
    refresh();
}

void BoundTableModel::refresh()
{
    beginResetModel();
    m_rows.clear();
    m_cursor = Recordset::openQuery(m_db, m_sql, m_values);
    m_fields = m_cursor.fieldNames();
    if (m_cursor.recordCount() > 0)
        m_cursor.moveFirst();
    while (!m_cursor.eof()) {
        QVariantList row;
        row.reserve(m_fields.size());
        // Every field of the query is kept, not only the shown columns, so storedValue can reach
        // keys and hidden fields.
        for (const QString &field : std::as_const(m_fields))
            row << m_cursor.value(field);
        m_rows << row;
        m_cursor.moveNext();
    }
    endResetModel();
}

void BoundTableModel::setQuery(const QString &sql, const QVariantList &values)
{
    m_sql = sql;
    m_values = values;
    refresh();
}

QVariant BoundTableModel::storedValue(int row, const QString &field) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        // Field names match regardless of case; the first matching field wins.
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return m_rows.at(row).at(i);
    }
    return {};
}

int BoundTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int BoundTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant BoundTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const Column &column = m_columns.at(index.column());
    const QVariant stored = storedValue(index.row(), column.field);
    // EditRole gets the converted value too, so an editor starts from the shown text rather than
    // the stored one.
    return column.display ? column.display(stored) : stored;
}

QVariant BoundTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal && section >= 0 && section < m_columns.size())
        return m_columns.at(section).caption;
    return {};
}

Qt::ItemFlags BoundTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!m_columns.at(index.column()).readOnly)
        f |= Qt::ItemIsEditable;
    return f;
}

// Walks from the first row, costing row steps per edit; it relies on the cursor rows being in the
// same order as m_rows, as read at the last refresh.
void BoundTableModel::moveTo(int row)
{
    m_cursor.moveFirst();
    for (int i = 0; i < row; ++i)
        m_cursor.moveNext();
}

bool BoundTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= m_rows.size())
        return false;
    const Column &column = m_columns.at(index.column());
    if (column.readOnly)
        return false;
    QVariant toStore = value;
    if (column.edit) {
        const std::optional<QVariant> converted = column.edit(value);
        if (!converted) {
            // A column captioned Time with no refusal text, refusing "abc", reports: "abc" is not
            // a value the column Time can take.
            refuse(!column.refusal.isEmpty()
                    ? column.refusal
                    : QStringLiteral("\"%1\" is not a value the column %2 can take.")
                          .arg(value.toString(), column.caption));
            return false;
        }
        toStore = *converted;
    }
    return store(index, toStore);
}

void BoundTableModel::refuse(const QString &why)
{
    if (m_onRefusal)
        m_onRefusal(why);
    else if (m_onError)
        m_onError(why);
}

bool BoundTableModel::store(const QModelIndex &index, const QVariant &toStore)
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return false;
    const Column &column = m_columns.at(index.column());
    try {
        moveTo(index.row());
        m_cursor.edit();
        m_cursor.setValue(column.field, toStore);
        m_cursor.update();
        // The cached row is reread from the cursor so it holds what the database stored, including
        // any conversion it made, not what was typed.
        QVariantList &row = m_rows[index.row()];
        for (qsizetype i = 0; i < m_fields.size(); ++i)
            row[i] = m_cursor.value(m_fields.at(i));
    } catch (const DbError &e) {
        // Cancels the pending edit so the cursor is not left in edit mode for the next store.
        if (m_cursor.editing())
            m_cursor.cancelUpdate();
        if (m_onError)
            m_onError(QString::fromUtf8(e.what()));
        return false;
    }
    // Every field of the row was reread, so any column may have changed; the whole row is
    // announced.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}
