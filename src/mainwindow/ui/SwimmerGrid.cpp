/*
 * Table model over one swimmer's SwimmerTimes rows: event, distance and stroke, then three time
 * columns that take typed times while editing is on. Typed times are kept in m_pending by row and
 * column until writeRow writes that row in one transaction and copies the values into m_rows. Rows
 * are written only while the open meet has the connection id they were read under; forget drops
 * rows and pending edits unwritten.
 */
#include "mainwindow/ui/SwimmerGrid.h"

#include "foundation/DTimes.h"
#include "mainwindow/MeetContext.h"
#include "platform/db/Database.h"
#include "platform/prompts/Prompter.h"

#include <QColor>

namespace {
// Columns 0 to 2 are read-only event number, distance and stroke; the time columns from kSeed on
// are the editable ones.
constexpr int kSeed = 3;
constexpr int kResult = 4;
constexpr int kFinal = 5;

QString stored(float value)
{
    // Seven significant digits, about what a float holds: 123.456789f shows as 123.4568.
    return QString::number(double(value), 'g', 7);
}
} // namespace

SwimmerGrid::SwimmerGrid(
    Prompter &prompter, std::function<MeetContext *()> openMeet, QObject *parent)
    : QAbstractTableModel(parent)
    , m_prompter(prompter)
    , m_openMeet(std::move(openMeet))
{ }

void SwimmerGrid::fill(Database *db, int swimmerKey, SwimmerTimes::Show show)
{
    // Pending edits are keyed by row index into the present rows, so they are written before the
    // rows are replaced.
    writeAll();
    beginResetModel();
    m_meet = db ? db->connectionId() : 0;
    m_show = show;
    m_rows = db ? SwimmerTimes::rows(*db, swimmerKey, show) : QList<SwimmerTimes::Row> {};
    m_pending.clear();
    endResetModel();
}

void SwimmerGrid::setEditing(bool on)
{
    m_editing = on;
    // Repaints the time columns so that their colour and editable state follow the switch; with no
    // rows there is no range to signal.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, kSeed), index(m_rows.size() - 1, kFinal));
}

int SwimmerGrid::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SwimmerGrid::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 6;
}

bool SwimmerGrid::hasField(int row, int column) const
{
    // The seed time always exists; a result or final cell exists only when its key is nonzero.
    const SwimmerTimes::Row &r = m_rows[row];
    if (column == kResult)
        return r.resultKey != 0;
    if (column == kFinal)
        return r.finalKey != 0;
    return true;
}

QVariant SwimmerGrid::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const int column = index.column();
    if (role == Qt::BackgroundRole && column >= kSeed)
        return QColor(m_editing ? Qt::yellow : Qt::white);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const SwimmerTimes::Row &r = m_rows[index.row()];
    const auto pending = m_pending.value(index.row());
    switch (column) {
    case 0:
        return r.eventNumber;
    case 1:
        return r.distance;
    case 2:
        return r.strokeName;
    case kSeed:
        // A pending typed value is shown in place of the stored one until it is written or
        // dropped.
        return SwimmerTimes::seedText(pending.value(kSeed, r.seedTime));
    case kResult:
        return r.resultKey ? stored(pending.value(kResult, r.result)) : QString();
    case kFinal:
        return r.finalKey ? stored(pending.value(kFinal, r.final)) : QString();
    default:
        return {};
    }
}

QVariant SwimmerGrid::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char *const captions[] = { "#", "Dist", "Stroke", "Seed", "Result", "Final" };
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 6)
        return QString::fromLatin1(captions[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags SwimmerGrid::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // setData goes through this same rule, so a cell cannot be edited outside editing mode or
    // where the row has no such field.
    if (index.isValid() && m_editing && index.column() >= kSeed
        && hasField(index.row(), index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool SwimmerGrid::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString text = value.toString();
    float time = 0;
    QString refusal;
    // Text is read against the row's stroke; when it is refused, the user is told why, and
    // returning false leaves the cell as it was.
    if (!DTimes::readTyped(text, m_rows[index.row()].strokeKey, &time, &refusal)) {
        m_prompter.message(refusal, Prompter::Exclamation);
        return false;
    }
    // Only recorded here; nothing reaches the database until writeRow.
    m_pending[index.row()][index.column()] = time;
    emit dataChanged(index, index);
    return true;
}

bool SwimmerGrid::writeRow(int row)
{
    // Taken out before the checks: when no meet is open or another meet is, the typed values are
    // dropped and true is returned.
    const auto pending = m_pending.take(row);
    MeetContext *meet = m_openMeet();
    if (pending.isEmpty() || !meet || meet->database().connectionId() != m_meet || row < 0
        || row >= m_rows.size())
        return true;
    Database &db = meet->database();
    SwimmerTimes::Row &r = m_rows[row];
    try {
        // Before the transaction: a box in the middle of it would hold the meet locked.
        if (meet->scoring.placedRounds(r.eventKey).any())
            meet->scoring.tellOfPlanWithoutPoints(r.eventKey);
        // Changes go to a copy, so m_rows keeps the old values unless the commit succeeds.
        SwimmerTimes::Row written = r;
        Transaction transaction(db);
        for (auto it = pending.begin(); it != pending.end(); ++it) {
            if (it.key() == kSeed) {
                SwimmerTimes::writeSeedTime(db, r.entryKey, it.value());
                written.seedTime = it.value();
            } else if (it.key() == kResult) {
                SwimmerTimes::writeResult(db, r.resultKey, it.value());
                written.result = it.value();
            } else if (it.key() == kFinal) {
                SwimmerTimes::writeResult(db, r.finalKey, it.value());
                written.final = it.value();
            }
        }
        // Its commit places the rounds that hold places again (the meet's KeptPlaces), so the
        // stored places and points follow the times as they are now (a time typed for a swim
        // without one, "DQ" typed for a placed swim), at every level.
        transaction.commit();
        r = written;
    } catch (const DbError &e) {
        // What was typed stays pending, to be written again or given up by the user.
        m_pending.insert(row, pending);
        m_prompter.message(e.message(), Prompter::Critical);
        emit dataChanged(index(row, kSeed), index(row, kFinal));
        return false;
    }
    emit dataChanged(index(row, kSeed), index(row, kFinal));
    return true;
}

bool SwimmerGrid::writeAll()
{
    const QList<int> rows = m_pending.keys();
    bool written = true;
    for (int row : rows)
        written = writeRow(row) && written;
    return written;
}

void SwimmerGrid::forget()
{
    beginResetModel();
    m_meet = 0;
    m_rows.clear();
    m_pending.clear();
    endResetModel();
}
