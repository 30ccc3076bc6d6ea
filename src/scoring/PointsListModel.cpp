#include "scoring/PointsListModel.h"

#include <charconv>
#include <cmath>
#include <iterator>

PointsListModel::PointsListModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

void PointsListModel::setPoints(const QList<float> &points)
{
    beginResetModel();
    m_points = points;
    endResetModel();
}

int PointsListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_points.size()) + 1;
}

int PointsListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant PointsListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    if (index.row() >= m_points.size())
        return {};
    if (index.column() == 0)
        return index.row() + 1;
    // As text, in the fewest digits that read back as the stored value: the grid edits a row
    // in a plain text box, which keeps every digit typed, as in the empty row (a number would
    // get a spin box that cuts what is typed to two decimals).
    return pointsText(m_points.at(index.row()));
}

QString PointsListModel::pointsText(float points)
{
    char text[32];
    const auto end = std::to_chars(std::begin(text), std::end(text), points).ptr;
    return QString::fromLatin1(text, end - text);
}

QVariant PointsListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    return section == 0 ? QStringLiteral("Place") : QStringLiteral("Points");
}

Qt::ItemFlags PointsListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 1)
        f |= Qt::ItemIsEditable;
    return f;
}

bool PointsListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.column() != 1)
        return false;
    bool ok = false;
    const double typed = value.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(float(typed)))
        return false;
    const int row = index.row();
    if (row < m_points.size()) {
        m_points[row] = float(typed);
        emit dataChanged(this->index(row, 0), this->index(row, 1));
        return true;
    }
    // The new row: its place joins the list and a new empty row follows it.
    beginInsertRows({}, row + 1, row + 1);
    m_points.append(float(typed));
    endInsertRows();
    emit dataChanged(this->index(row, 0), this->index(row, 1));
    return true;
}

bool PointsListModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > m_points.size())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    m_points.remove(row, count);
    endRemoveRows();
    return true;
}
