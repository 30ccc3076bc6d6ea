/*
 * A table model that shows the lanes of a RaceResults as rows of nine columns and holds no cell
 * data itself: every read goes to RaceResults::cellValue. Typed text in the Result and Backup
 * columns goes through RaceResults::writeData. On a store, the row is repainted and edited is
 * emitted. On a refusal, the reason goes to the prompter's status bar with a beep and out through
 * said. The flag columns are flipped by toggle, which then resets the whole model. Views only
 * re-read the results after a dataChanged or after refresh resets the model.
 */
#include "mainwindow/ResultGrid.h"

#include "mainwindow/RaceResults.h"
#include "platform/prompts/Prompter.h"

#include <QColor>

#include <algorithm>

namespace {
// Fixed column count; the captions array in headerData and the row range in setData's dataChanged
// both depend on it.
constexpr int Columns = 9;
// The uncaptioned column whose text is painted red.
constexpr int WarningColumn = 7;
} // namespace

ResultGrid::ResultGrid(RaceResults &results, Prompter &prompter, QObject *parent)
    : QAbstractTableModel(parent)
    , m_results(results)
    , m_prompter(prompter)
{ }

int ResultGrid::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has children, and a negative lane count gives zero
    // rows.
    return parent.isValid() ? 0 : std::max(m_results.totalLanes(), 0);
}

int ResultGrid::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QVariant ResultGrid::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Display and edit roles give the same value, so an editor opens on the stored text.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_results.cellValue(index.row(), index.column());
    if (role == Qt::ForegroundRole && index.column() == WarningColumn)
        return QColor(Qt::red);
    return {};
}

QVariant ResultGrid::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Indexed by section; entry 7 is the empty caption of the warning column.
    static const char *const captions[Columns]
        = { "Ln", "Name", "Club", "Result", "DQ", "Scr", "Backup", "", "Unof" };
    // Vertical headers, other roles and out-of-range sections get an empty variant.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0
        || section >= Columns)
        return {};
    return QString::fromLatin1(captions[section]);
}

Qt::ItemFlags ResultGrid::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only Result (3) and Backup (6) take typed text; the DQ, Scr and Unof flags change only
    // through toggle.
    if (index.column() == 3 || index.column() == 6)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool ResultGrid::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const QString text = value.toString();
    // The outcome of the write decides whether the row is redrawn; every case except Stored
    // returns false and leaves the view as it was.
    switch (m_results.writeData(index.row(), index.column(), text)) {
    case RaceResults::Written::Ignored:
        return false;
    case RaceResults::Written::Refused:
        say(m_results.typedRefusal());
        return false;
    case RaceResults::Written::NoSwimmer:
        // Rows are zero-based and lanes one-based: row 0 is reported as "Lane 1".
        say(QStringLiteral("Lane %1 of heat %2 has no swimmer: the time was not taken")
                .arg(index.row() + 1)
                .arg(m_results.currentHeat()));
        return false;
    case RaceResults::Written::Stored:
        break;
    }
    // The whole row, columns 0 to 8, is reported changed, not just the edited cell, so the lane's
    // other cells are redrawn too.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), Columns - 1));
    emit edited();
    return true;
}

void ResultGrid::say(const QString &text)
{
    m_prompter.status(text, 2);
    m_prompter.beep();
    emit said(text);
}

bool ResultGrid::toggle(int row, int column)
{
    if (column != 4 && column != 5 && column != 8)
        return false;
    // A cell reading "X" is switched off; any other text, blank included, switches the flag on.
    const bool on = m_results.cellValue(row, column).toString() != QLatin1String("X");
    if (column == 4)
        m_results.setDQ(row, on);
    else if (column == 5)
        m_results.setScratch(row, on);
    else
        m_results.setUnoff(row, on);
    emit edited();
    // A full reset rather than a dataChanged, so every row is read again after the flag change.
    refresh();
    return true;
}

void ResultGrid::refresh()
{
    beginResetModel();
    endResetModel();
}
