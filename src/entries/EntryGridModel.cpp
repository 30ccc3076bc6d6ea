/*
 * Shows one swimmer's first swims through BoundTableModel, which runs GridSql for the swimmer's
 * key and binds the columns gridColumns builds, with their display and edit conversions. data,
 * flags and setData take over three kinds of column and pass the rest to the base. Time is
 * formatted and read through DTimes by the row's stroke. Bonus and Scr are check boxes over values
 * stored as 0 or not 0. Err is worked out from the shared DeskEvents and shows a mark only after
 * setLoaded(true).
 */
#include "entries/EntryGridModel.h"

#include "entries/EntryDesk.h"
#include "foundation/DTimes.h"

#include <QColor>
#include <QFont>

namespace {

// The value a seed that reads 0 is stored as; DeskEvents treats 10000 as no time, above every slow
// cut.
constexpr float NoTime = 10000.0f;

// The first swims of the swimmer's entries; the keys of Entry and Results are selected so
// that an edited cell is written to its row.
const char *const GridSql
    = "SELECT Entry.EventKey, Entry.SwimmerKey, Events.Distance, Strokes.strokeName, "
      "Entry.SeedTime, Entry.Bonus, Results.Scratch, Results.raceType, Entry.SeedCourse, "
      "Entry.Entrykey, Results.ResultKey, Events.EventNumber, Events.StrokeKey "
      "FROM (Course INNER JOIN ((Entry INNER JOIN Events ON Entry.EventKey = Events.EventKey) "
      "INNER JOIN Results ON Entry.Entrykey = Results.Entrykey) "
      "ON Course.CourseKey = Entry.SeedCourse) "
      "INNER JOIN Strokes ON Events.StrokeKey = Strokes.strokeKey "
      "WHERE Entry.SwimmerKey = ? AND (Results.raceType = 1 OR Results.raceType = 2) "
      "ORDER BY Entry.EventKey";

// Indexed by course key minus 1: key 1 is "yds", 2 "lcm", 3 "scm".
const char *const CourseNames[] = { "yds", "lcm", "scm" };

// The list's order must match the Col enum, since data, flags and setData tell columns apart by
// those values; the err column binds no field.
QList<BoundTableModel::Column> gridColumns()
{
    auto column = [](const char *field, const char *caption, bool readOnly) {
        BoundTableModel::Column c;
        c.field = QLatin1String(field);
        c.caption = QLatin1String(caption);
        c.readOnly = readOnly;
        return c;
    };
    // Shown and read by the model, as a time or, in a diving event, as points.
    BoundTableModel::Column time = column("SeedTime", "Time", false);
    BoundTableModel::Column seedCourse = column("SeedCourse", "Course", false);
    // A stored 2 shows "lcm"; a key outside 1 to 3, such as 0, shows an empty text.
    seedCourse.display = [](const QVariant &stored) -> QVariant {
        const int key = stored.toInt();
        return key >= 1 && key <= 3 ? QString::fromLatin1(CourseNames[key - 1]) : QString();
    };
    // Takes a course name in any case or its key as a digit: "LCM" and "2" both give 2; anything
    // else, such as "4" or "lc", gives no value.
    seedCourse.edit = [](const QVariant &typed) -> std::optional<QVariant> {
        const QString text = typed.toString().trimmed();
        for (int key = 1; key <= 3; ++key) {
            if (text.compare(QLatin1String(CourseNames[key - 1]), Qt::CaseInsensitive) == 0
                || text == QString::number(key))
                return QVariant(key);
        }
        return std::nullopt;
    };
    // The event as the meet numbers it, which is what the desk's event number box takes.
    BoundTableModel::Column number = column("EventNumber", "Ev", true);
    number.display = [](const QVariant &stored) -> QVariant { return stored.toString().trimmed(); };
    return { number, column("Distance", "Dist", true), column("strokeName", "Stroke", true), time,
        seedCourse, column("Bonus", "Bonues", false), column("Scratch", "Scr", false),
        column("", "err", true) };
}

bool isCheckColumn(int column)
{
    return column == EntryGridModel::Bonus || column == EntryGridModel::Scr;
}

} // namespace

EntryGridModel::EntryGridModel(
    Database &db, int swimmerKey, const EntryDesk::DeskEvents &events, QObject *parent)
    : BoundTableModel(db, QString::fromLatin1(GridSql), { swimmerKey }, gridColumns(), parent)
    , m_events(events)
{ }

// Repaints only the err column, and only when the state flips; with no rows there is no range to
// report.
void EntryGridModel::setLoaded(bool loaded)
{
    if (m_loaded == loaded)
        return;
    m_loaded = loaded;
    if (rowCount() > 0)
        emit dataChanged(index(0, Err), index(rowCount() - 1, Err));
}

int EntryGridModel::eventKey(int row) const
{
    return storedValue(row, QStringLiteral("EventKey")).toInt();
}

// In row order, which the query's ORDER BY makes event key order.
QList<int> EntryGridModel::eventKeys() const
{
    QList<int> keys;
    for (int row = 0; row < rowCount(); ++row)
        keys << eventKey(row);
    return keys;
}

int EntryGridModel::strokeKey(int row) const
{
    return storedValue(row, QStringLiteral("StrokeKey")).toInt();
}

QVariant EntryGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int column = index.column();
    // The edit role gives the same text as the display, so an editor opens on the shown time and
    // hands that text back to setData to be read.
    if (column == Time && (role == Qt::DisplayRole || role == Qt::EditRole)) {
        return DTimes::formatted(
            storedValue(index.row(), QStringLiteral("SeedTime")).toFloat(), strokeKey(index.row()));
    }
    // Check columns carry only their state: a stored 0 is unchecked, anything else checked. Other
    // roles return nothing, so no number is drawn beside the box.
    if (isCheckColumn(column)) {
        if (role == Qt::CheckStateRole)
            return BoundTableModel::data(index, Qt::EditRole).toInt() != 0 ? Qt::Checked
                                                                           : Qt::Unchecked;
        return {};
    }
    // Red and bold for every row, but the "?" needs the grid loaded and the seed outside a cut; a
    // seed of 10000 against a set slow cut gives "?".
    if (column == Err) {
        switch (role) {
        case Qt::DisplayRole: {
            if (!m_loaded)
                return QStringLiteral(" ");
            const float seed = storedValue(index.row(), QStringLiteral("SeedTime")).toFloat();
            return m_events.outsideCuts(eventKey(index.row()), seed) ? QStringLiteral("?")
                                                                     : QStringLiteral(" ");
        }
        case Qt::ForegroundRole:
            return QColor(255, 0, 0);
        case Qt::FontRole: {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        default:
            return {};
        }
    }
    return BoundTableModel::data(index, role);
}

// Check cells are enabled and checkable but not editable, so they change by toggling, not by
// typing.
Qt::ItemFlags EntryGridModel::flags(const QModelIndex &index) const
{
    if (index.isValid() && isCheckColumn(index.column()))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    return BoundTableModel::flags(index);
}

bool EntryGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (index.isValid() && isCheckColumn(index.column())) {
        // A check cell takes only a check state: Qt::Checked is stored as true, every other value
        // as false.
        if (role != Qt::CheckStateRole)
            return false;
        const bool checked = value.toInt() == Qt::Checked;
        if (!BoundTableModel::setData(index, checked, Qt::EditRole))
            return false;
        // Reported for the check state role so the view redraws the box from the new stored value.
        emit dataChanged(index, index, { Qt::CheckStateRole });
        return true;
    }
    // As the seed time box reads it; nothing typed, or a value that reads 0, is no time.
    if (index.isValid() && index.column() == Time && role == Qt::EditRole) {
        float seed = 0;
        QString refusal;
        // A text DTimes refuses goes to refuse with its reason, and nothing is stored.
        if (!DTimes::readTyped(value.toString(), strokeKey(index.row()), &seed, &refusal)) {
            refuse(refusal);
            return false;
        }
        // Clearing the cell stores 10000, which the Time column then shows as no time.
        return store(index, seed == 0 ? NoTime : seed);
    }
    return BoundTableModel::setData(index, value, role);
}
