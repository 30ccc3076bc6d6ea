#pragma once

#include "platform/db/Recordset.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class Database;

// A grid bound to the meet database: a table model over the rows of a query, with a caption
// per column, read-only columns and converters between the stored and the shown value.
//
// An edited cell is written at once to its base table through the query cursor (the query
// must select the key of every table it lets the user edit). A value the column cannot take
// (the edit converter refuses it, or the database layer does) is refused: the cell keeps its
// value and the failure goes to the error handler, so a dialog can show it.
//
// The rows are read when the model is made and again on refresh(); edits of other code are
// seen only after refresh().
class BoundTableModel : public QAbstractTableModel
{
public:
    struct Column
    {
        QString field; // the field of the query
        QString caption;
        bool readOnly = false;
        // Stored value -> shown value; none shows the stored value.
        std::function<QVariant(const QVariant &)> display;
        // Typed value -> value to store; an empty optional refuses the value. None stores the
        // typed value as it is, for the database layer to convert.
        std::function<std::optional<QVariant>(const QVariant &)> edit;
        // What the user is told when edit refuses a typed value; empty gives a sentence that
        // names the value and the column.
        QString refusal;
    };

    BoundTableModel(
        Database &db, const QString &sql, const QList<Column> &columns, QObject *parent = nullptr);
    // A query with parameters: the values are bound to them on every read.
    BoundTableModel(Database &db, const QString &sql, const QVariantList &values,
        const QList<Column> &columns, QObject *parent = nullptr);

    // Reads the rows again.
    void refresh();
    // Reads the rows of another query, its values bound (the columns stay).
    void setQuery(const QString &sql, const QVariantList &values = {});
    // Told what failed when a typed value is refused; the default ignores it.
    void setErrorHandler(std::function<void(const QString &)> handler)
    {
        m_onError = std::move(handler);
    }
    // Told instead of the error handler when a column's edit converter refuses what was typed
    // (the database layer's failures still go to the error handler).
    void setRefusalHandler(std::function<void(const QString &)> handler)
    {
        m_onRefusal = std::move(handler);
    }
    // The stored value of a field of a row (any field of the query, shown or not).
    QVariant storedValue(int row, const QString &field) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

protected:
    // Writes a value, already converted, to the cell's field: what setData does once the
    // column's edit converter has taken the typed value. False when the database refuses it.
    bool store(const QModelIndex &index, const QVariant &value);
    // Tells the refusal handler (else the error handler) why a typed value was refused.
    void refuse(const QString &why);

private:
    void moveTo(int row);

    Database &m_db;
    QString m_sql;
    QVariantList m_values;
    QList<Column> m_columns;
    QStringList m_fields; // every field of the query
    QList<QVariantList> m_rows; // stored values, in the order of m_fields
    Recordset m_cursor;
    std::function<void(const QString &)> m_onError;
    std::function<void(const QString &)> m_onRefusal;
};
