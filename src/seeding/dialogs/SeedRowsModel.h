#pragma once

#include "foundation/DTimes.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

class Database;

// The shape the seeding dialogs' grids share: rows read into memory when shown, one fixed
// caption a column, and the meet the grid writes its flags and numbers back to at once. A
// grid says how it reads, shows and writes its rows.
template<class Row>
class SeedRowsModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_captions.size());
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0
            || section >= m_captions.size())
            return {};
        return m_captions.at(section);
    }

protected:
    SeedRowsModel(Database &db, QStringList captions, QObject *parent)
        : QAbstractTableModel(parent)
        , m_db(db)
        , m_captions(std::move(captions))
    { }

public:
    // The stroke of the event whose rows the grid shows next: a diving event's seeds and
    // results show as points.
    void setStrokeKey(int strokeKey) { m_strokeKey = strokeKey; }

protected:
    // A seed or result as the grids show it.
    QString timeText(const QVariant &value) const
    {
        return DTimes::formatted(value.toFloat(), m_strokeKey);
    }

    Database &m_db;
    QList<Row> m_rows;

private:
    QStringList m_captions;
    int m_strokeKey = 0;
};
