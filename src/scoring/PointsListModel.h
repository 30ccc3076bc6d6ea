#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

// The grid of a points list: row n shows Place n + 1 and the points for that place. A last,
// empty row takes a new place: points typed into it are appended. Points typed over an
// existing row replace that place's points, kept as typed (to a float's precision, as the
// empty row keeps them); removeRows takes places out. Place is read-only, and a Points text
// that is not a number is refused (the cell keeps its value).
class PointsListModel : public QAbstractTableModel
{
public:
    explicit PointsListModel(QObject *parent = nullptr);

    const QList<float> &points() const { return m_points; }
    // Points as a row shows them: the fewest digits that read back as the value ("58.66667",
    // "0.5", "20").
    static QString pointsText(float points);
    void setPoints(const QList<float> &points);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

private:
    QList<float> m_points;
};
