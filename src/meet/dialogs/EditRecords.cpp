/*
 * Builds the records dialog: a session list, an event list, a read-only grid of record names, and
 * a grid of the chosen event's records. Choosing a session fills the event list. Choosing an event
 * inserts any missing record rows in a transaction, sets the shared stroke key and reloads the
 * time grid. The dialog owns the stroke key as a shared_ptr, and both the time column's display
 * lambda and RecordTimes hold it, so a new event's stroke changes how times are shown and parsed
 * without rebuilding the columns. Each slot runs through guarded, which shows any DbError through
 * the prompter.
 */
#include "meet/dialogs/EditRecords.h"

#include "foundation/DTimes.h"
#include "foundation/racetype.h"
#include "platform/db/BoundTableModel.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/prompts/Prompter.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

namespace {

const QString namesQuery
    = QStringLiteral("SELECT RecordNames.RNameKey, RecordNames.RName FROM RecordNames "
                     "ORDER BY RecordNames.RNameKey;");

// The chosen event's records; Records.recordKey is selected so that edits reach the row.
const QString recordsQuery = QStringLiteral(
    "SELECT Records.recordKey, Records.EventKey, RecordNames.RName, Records.Holder, "
    "Records.RecordTime "
    "FROM RecordNames INNER JOIN Records ON RecordNames.RNameKey = Records.RNameKey "
    "WHERE Records.EventKey = ? ORDER BY Records.recordKey;");

// The names grid only displays the names; its single column cannot be edited.
QList<BoundTableModel::Column> nameColumns()
{
    BoundTableModel::Column name;
    name.field = QStringLiteral("RName");
    name.caption = QStringLiteral("Record names");
    name.readOnly = true;
    return { name };
}

// strokeKey is the chosen event's stroke, by which a record reads as a time or as points.
QList<BoundTableModel::Column> recordColumns(std::shared_ptr<const int> strokeKey)
{
    BoundTableModel::Column name;
    name.field = QStringLiteral("RName");
    name.caption = QStringLiteral("Name");
    name.readOnly = true;
    BoundTableModel::Column holder;
    holder.field = QStringLiteral("Holder");
    holder.caption = QStringLiteral("Holder");
    BoundTableModel::Column time;
    time.field = QStringLiteral("RecordTime");
    time.caption = QStringLiteral("Time");
    // The lambda reads *strokeKey each time a cell is shown, so after eventChosen changes the
    // stroke, the same column formats with the new one. The stored value is narrowed to float
    // before formatting.
    time.display = [strokeKey](const QVariant &stored) -> QVariant {
        DTimes shown;
        shown.setStrokeKey(*strokeKey);
        shown.setSingle(float(stored.toDouble()));
        return shown.getFormatted();
    };
    return { name, holder, time };
}

// Index of the time column among the model's columns as recordColumns builds them: name 0, holder
// 1, time 2.
constexpr int TimeColumn = 2;

// The records of the chosen event, whose time column shows and reads what is typed as a time
// or, for a diving event, as a score. A record of 0 is none, which marks no swim.
class RecordTimes : public BoundTableModel
{
public:
    RecordTimes(Database &db, std::shared_ptr<const int> strokeKey, QObject *parent)
        : BoundTableModel(db, recordsQuery, recordColumns(strokeKey), parent)
        , m_strokeKey(std::move(strokeKey))
    { }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // Other columns, roles and invalid indexes go to the base class unchanged.
        if (!index.isValid() || index.column() != TimeColumn || role != Qt::EditRole)
            return BoundTableModel::setData(index, value, role);
        float record = 0;
        QString refusal;
        // The text is parsed with the current event's stroke. On failure, the parser's reason goes
        // to refuse and nothing is stored.
        if (!DTimes::readTypedStandard(value.toString(), *m_strokeKey, &record, &refusal)) {
            refuse(refusal);
            return false;
        }
        // The parsed float is stored, widened to double, not the typed text.
        return store(index, double(record));
    }

private:
    std::shared_ptr<const int> m_strokeKey;
};

} // namespace

EditRecords::EditRecords(Database &db, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompter(prompter)
    , m_lsSessions(new QListWidget(this))
    , m_lsEvents(new QListWidget(this))
{
    setObjectName(QStringLiteral("EditRecords"));
    setWindowTitle(QStringLiteral("Edit meet records"));
    setModal(true);
    m_lsSessions->setObjectName(QStringLiteral("lsSessions"));
    m_lsEvents->setObjectName(QStringLiteral("lsEvents"));

    m_nameModel = new BoundTableModel(db, namesQuery, nameColumns(), this);
    m_namegrid = new QTableView(this);
    m_namegrid->setObjectName(QStringLiteral("namegrid"));
    m_namegrid->setModel(m_nameModel);
    m_namegrid->horizontalHeader()->setStretchLastSection(true);

    // No event is chosen yet: the query of key 0 lists nothing.
    m_timeModel = new RecordTimes(db, m_strokeKey, this);
    m_timeModel->setQuery(recordsQuery, { 0 });
    // Reports errors from edits that go through the base class, such as a typed holder.
    m_timeModel->setErrorHandler([this](const QString &text) { m_prompter.message(text); });
    m_timeGrid = new QTableView(this);
    m_timeGrid->setObjectName(QStringLiteral("timeGrid"));
    m_timeGrid->setModel(m_timeModel);
    m_timeGrid->horizontalHeader()->setStretchLastSection(true);

    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Closit"));
    close->setAutoDefault(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Sessions"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Events"), this), 0, 1);
    grid->addWidget(m_lsSessions, 1, 0);
    grid->addWidget(m_lsEvents, 1, 1);
    grid->addWidget(m_namegrid, 1, 2);
    grid->addWidget(m_timeGrid, 2, 0, 1, 3);
    grid->addWidget(close, 3, 2, Qt::AlignRight);
    resize(720, 480);

    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // sessionChosen receives the new current item, which is null when the list loses its current
    // item.
    connect(m_lsSessions, &QListWidget::currentItemChanged, this,
        [this](QListWidgetItem *item) { guarded([&] { sessionChosen(item); }); });
    // The signal's arguments are ignored; eventChosen reads the current item itself.
    connect(m_lsEvents, &QListWidget::currentItemChanged, this,
        [this] { guarded([this] { eventChosen(); }); });

    // The events table is opened before the sessions are listed. If this throws, the dialog still
    // opens with whatever sessions were listed.
    guarded([&] {
        m_sessions.setDB(db);
        m_events.setDB(db);
        m_events.openTable();
        m_sessions.openTable();
        while (m_sessions.hasMoreElements()) {
            auto *item = new QListWidgetItem(m_sessions.SessionName(), m_lsSessions);
            item->setData(Qt::UserRole, m_sessions.sessionKey());
            m_sessions.nextSession();
        }
    });
}

EditRecords::~EditRecords() = default;

template<class F>
void EditRecords::guarded(F &&work)
{
    try {
        work();
    } catch (const DbError &e) {
        m_prompter.message(e.message());
    }
}

void EditRecords::sessionChosen(QListWidgetItem *item)
{
    // The blocker stops clear() from emitting currentItemChanged, which would run eventChosen
    // while the list is being emptied. Resetting the query to key 0 empties the time grid until an
    // event is chosen.
    const QSignalBlocker blocker(m_lsEvents);
    m_lsEvents->clear();
    m_timeModel->setQuery(recordsQuery, { 0 });
    if (!item)
        return;
    // TimedFinal lists every event linked to the session, whatever its kind, as in
    // SessionLists::fillEvents.
    m_events.getSession(item->data(Qt::UserRole).toInt(), racetype::TimedFinal);
    for (; !m_events.eof(); m_events.moveNext()) {
        auto *entry = new QListWidgetItem(m_events.getShortEventString(), m_lsEvents);
        entry->setData(Qt::UserRole, m_events.eventkey());
    }
}

void EditRecords::eventChosen()
{
    QListWidgetItem *item = m_lsEvents->currentItem();
    if (!item)
        return;
    const int eventKey = item->data(Qt::UserRole).toInt();
    // Every record name the event has no row for gets one, under that name's key, so the
    // grid offers every name whatever keys the names carry (an import gives new ones).
    Transaction tx(m_db);
    // Binds eventKey, an empty holder, 0.0 and eventKey again. Example: names with keys 1, 2 and
    // 5, and an event that already has rows for 1 and 5, get one new row for key 2. Choosing the
    // event again inserts nothing, so repeated choices never duplicate rows.
    m_db.exec(QStringLiteral("INSERT INTO Records (RNameKey, EventKey, Holder, RecordTime) "
                             "SELECT RNameKey, ?, ?, ? FROM RecordNames WHERE RNameKey NOT IN "
                             "(SELECT RNameKey FROM Records WHERE EventKey = ?) "
                             "ORDER BY RNameKey"),
        { eventKey, QStringLiteral(""), 0.0, eventKey });
    // If exec throws, commit is skipped and the exception reaches guarded, so the stroke and the
    // grid stay as they were.
    tx.commit();
    // Moves m_events to this event so that strokeKey returns its stroke.
    m_events.setEventKey(eventKey);
    *m_strokeKey = m_events.strokeKey();
    // The stroke is set before the query, so the reloaded rows are shown and parsed with it.
    m_timeModel->setQuery(recordsQuery, { eventKey });
}
