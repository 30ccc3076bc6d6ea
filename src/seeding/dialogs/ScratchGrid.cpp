/*
 * Keeps a read-only table and a list of Results keys in step row for row, so a click on row n
 * writes through key n. The "Scr" cell holds the flag twice: as UserRole data, which scratchAt
 * reads, and as a check state that the view draws. Each write goes to the database before the cell
 * changes, so after a DbError the shown flag still matches the stored one and failed carries the
 * message.
 */
#include "seeding/dialogs/ScratchGrid.h"

#include "platform/db/DbError.h"
#include "seeding/Scratching.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

ScratchGrid::ScratchGrid(
    Database &db, const QString &objectName, const QStringList &captions, QWidget *parent)
    : QObject(parent)
    , m_db(db)
{
    // The view is parented to the dialog widget, so the dialog's layout holds it; the model
    // belongs to this object.
    m_view = new QTableView(parent);
    m_view->setObjectName(objectName);
    m_model = new QStandardItemModel(0, captions.size(), this);
    m_model->setHorizontalHeaderLabels(captions);
    m_view->setModel(m_model);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->verticalHeader()->hide();
    connect(m_view, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && index.column() == ScrColumn)
            toggle(index.row());
    });
}

void ScratchGrid::setRows(const QList<Row> &rows)
{
    m_model->removeRows(0, m_model->rowCount());
    m_keys.clear();
    for (const Row &row : rows) {
        QList<QStandardItem *> items;
        for (const QVariant &field : row.fields) {
            auto *item = new QStandardItem;
            item->setData(field, Qt::DisplayRole);
            items << item;
        }
        // An empty item closes each row so showFlag finds an item at ScrColumn; that holds only
        // when a Row carries exactly four fields.
        items << new QStandardItem;
        m_model->appendRow(items);
        m_keys << row.resultKey;
        showFlag(m_model->rowCount() - 1, row.scratch);
    }
}

int ScratchGrid::rowCount() const
{
    return m_model->rowCount();
}

bool ScratchGrid::scratchAt(int row) const
{
    return m_model->item(row, ScrColumn)->data(Qt::UserRole).toBool();
}

void ScratchGrid::showFlag(int row, bool scratch)
{
    QStandardItem *item = m_model->item(row, ScrColumn);
    item->setData(scratch, Qt::UserRole);
    item->setData(scratch ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

void ScratchGrid::toggle(int row)
{
    // Rows outside the key list, such as -1, are ignored.
    if (row < 0 || row >= m_keys.size())
        return;
    const bool scratch = !scratchAt(row);
    try {
        Scratching::setScratch(m_db, m_keys[row], scratch);
    } catch (const DbError &e) {
        emit failed(e.message());
        return;
    }
    showFlag(row, scratch);
}

void ScratchGrid::setAll(bool scratch)
{
    try {
        // All keys go out in one call; if it throws, no row's shown flag changes.
        Scratching::setScratchAll(m_db, m_keys, scratch);
    } catch (const DbError &e) {
        emit failed(e.message());
        return;
    }
    for (int row = 0; row < m_keys.size(); ++row)
        showFlag(row, scratch);
}
