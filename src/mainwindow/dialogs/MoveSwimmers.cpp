/*
 * Lets the user reorder one heat's lanes. setHeat keeps the given heat in m_heat and a working
 * copy in m_working. The arrows swap neighbours in the working copy and rebuild the list. save
 * copies the working order back into m_heat and renumbers its lanes. Cancel leaves m_heat exactly
 * as it was given, and isChanged stays false.
 */
#include "mainwindow/dialogs/MoveSwimmers.h"

#include "foundation/VbText.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

MoveSwimmers::MoveSwimmers(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MoveSwimmers"));
    setWindowTitle(QStringLiteral("Move Swimmers in Heat"));
    m_swList = new QListWidget(this);
    m_swList->setObjectName(QStringLiteral("swList"));
    m_upDown = new QWidget(this);
    m_upDown->setObjectName(QStringLiteral("UpDown1"));
    // The arrows start disabled and are enabled by clicking a line. Rebuilding the list does not
    // disable them again.
    m_upDown->setEnabled(false);
    auto *up = new QToolButton(m_upDown);
    up->setObjectName(QStringLiteral("up"));
    up->setArrowType(Qt::UpArrow);
    auto *down = new QToolButton(m_upDown);
    down->setObjectName(QStringLiteral("down"));
    down->setArrowType(Qt::DownArrow);
    auto *arrows = new QVBoxLayout(m_upDown);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->addWidget(up);
    arrows->addWidget(down);
    auto *saveButton = new QPushButton(QStringLiteral("Save"), this);
    saveButton->setObjectName(QStringLiteral("Save"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));

    connect(m_swList, &QListWidget::itemClicked, this, [this] { m_upDown->setEnabled(true); });
    connect(up, &QToolButton::clicked, this, &MoveSwimmers::moveUp);
    connect(down, &QToolButton::clicked, this, &MoveSwimmers::moveDown);
    connect(saveButton, &QPushButton::clicked, this, &MoveSwimmers::save);
    connect(cancel, &QPushButton::clicked, this, &MoveSwimmers::reject);

    auto *row = new QHBoxLayout;
    row->addWidget(m_swList, 1);
    row->addWidget(m_upDown);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row, 1);
    layout->addLayout(buttons);
}

void MoveSwimmers::setHeat(const HeatList &heat)
{
    m_heat = heat;
    m_working = heat;
    m_changed = false;
    showList();
}

void MoveSwimmers::showList()
{
    m_swList->clear();
    for (int i = 0; i < m_working.size(); ++i) {
        const KidRace &kid = m_working[i];
        // Each line shows its 1-based position, followed by the name when there is one, so an
        // empty lane shows only its number.
        QString line = Str(i + 1);
        if (!kid.Name().isEmpty())
            line += QLatin1Char(' ') + kid.Name();
        auto *item = new QListWidgetItem(line);
        item->setData(Qt::UserRole, kid.resultKey());
        m_swList->addItem(item);
    }
    // After each rebuild no row is current, so every further move needs a fresh click. swapWith
    // returns at once when no item is current.
    m_swList->setCurrentRow(-1);
}

void MoveSwimmers::swapWith(int offset)
{
    const int row = m_swList->currentRow();
    if (!m_swList->currentItem() || row < 0)
        return;
    const int other = row + offset;
    // A move past the first or last line is ignored.
    if (other < 0 || other >= m_working.size())
        return;
    m_working.swapItemsAt(row, other);
    showList();
}

void MoveSwimmers::moveUp()
{
    swapWith(-1);
}

void MoveSwimmers::moveDown()
{
    swapWith(1);
}

void MoveSwimmers::save()
{
    // For example, a working order B, A, C gives B lane 1, A lane 2 and C lane 3. The dialog is
    // marked changed even when the order was never altered.
    m_heat = m_working;
    for (int i = 0; i < m_heat.size(); ++i)
        m_heat[i].setLane(i + 1);
    m_changed = true;
    accept();
}
