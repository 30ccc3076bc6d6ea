/*
 * Lists the given file names and keeps the chosen one for getSelected; the Select button and a
 * double-click both go to selectit.
 */
#include "timing/dialogs/SelectStored.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

SelectStored::SelectStored(const QStringList &files, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SelectStored"));
    setWindowTitle(QStringLiteral("Select stored meet"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->addItems(files);
    m_select = new QPushButton(QStringLiteral("Select"), this);
    m_select->setObjectName(QStringLiteral("selectit"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Cancel"));
    // With auto-default off, Enter presses neither button.
    m_select->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    connect(m_select, &QPushButton::clicked, this, &SelectStored::selectit);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &SelectStored::selectit);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_select);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
}

void SelectStored::selectit()
{
    QListWidgetItem *item = m_list->currentItem();
    // The current item may be one that is no longer selected, so isSelected is checked as well;
    // otherwise the fixed name "CURRFILE" is returned.
    m_selected = item && item->isSelected() ? item->text() : QStringLiteral("CURRFILE");
    accept();
}
