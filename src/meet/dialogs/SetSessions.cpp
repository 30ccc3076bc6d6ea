/*
 * Dialog with three lists: all events, the events linked to the chosen session, and the session
 * names. Each button writes its change through Sessions at once. The Sessions and Events members
 * get the database in the constructor and are reused by every slot. Events serves both as a cursor
 * for filling the lists and as a lookup of one event's short text. Every slot runs through
 * guarded, so a DbError becomes a prompter message. Copying events into a session removes them
 * from the left list, and "Show all events again" reloads it.
 */
#include "meet/dialogs/SetSessions.h"

#include "foundation/racetype.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/prompts/Prompter.h"
#include "platform/widgets/ui/FitToContent.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QVBoxLayout>

namespace {

// What a session name holds.
constexpr int NameSize = 25;

// Every button has auto-default off, so Enter in the name box clicks none of them. The tooltip is
// optional.
QPushButton *button(
    QWidget *parent, const char *name, const char *caption, const char *tip = nullptr)
{
    auto *b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    if (tip)
        b->setToolTip(QString::fromUtf8(tip));
    return b;
}

} // namespace

SetSessions::SetSessions(Database &db, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_prompter(prompter)
    , m_lsEvents(new QListWidget(this))
    , m_lsEventsInSession(new QListWidget(this))
    , m_lsSessions(new QListWidget(this))
    , m_txSessionName(new QLineEdit(this))
    , m_opPrelims(new QRadioButton(QStringLiteral("Prelims/TF"), this))
    , m_opFinals(new QRadioButton(QStringLiteral("Finals"), this))
{
    setObjectName(QStringLiteral("SetSessions"));
    setWindowTitle(QStringLiteral("Set meet sessions"));
    setModal(true);
    m_lsEvents->setObjectName(QStringLiteral("lsEvents"));
    // Extended selection lets several events be copied in one click, with Ctrl or Shift.
    m_lsEvents->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lsEventsInSession->setObjectName(QStringLiteral("lsEventsInSession"));
    m_lsSessions->setObjectName(QStringLiteral("lsSessions"));
    m_txSessionName->setObjectName(QStringLiteral("txSessionName"));
    m_opPrelims->setObjectName(QStringLiteral("opPrelims"));
    m_opFinals->setObjectName(QStringLiteral("opFinals"));
    // Prelims is the starting choice, so Add and "Clear all sessions" use the timed-final kind
    // unless Finals is chosen.
    m_opPrelims->setChecked(true);

    QPushButton *copyButton
        = button(this, "CopyIn", ">>", "Selectg events for session- pick session name first");
    QPushButton *edit = button(this, "Editses", "Edit", "Change highlighted name");
    QPushButton *add = button(this, "AddSession", "Add", "Add session name");
    QPushButton *clearAll
        = button(this, "ClearSessions", "Clear all sessions", "Clear all events in this session");
    m_clearEvents = button(
        this, "ClearEvents", "Clear events in session", "Clear all events in this session");
    // Enabled by the first chosen session and never disabled again.
    m_clearEvents->setEnabled(false);
    QPushButton *showAll = button(this, "Showall", "Show all events again");
    QPushButton *close = button(this, "Closit", "Close", "Close window");

    auto *raceType = new QGroupBox(QStringLiteral("Race type"), this);
    auto *raceLayout = new QVBoxLayout(raceType);
    raceLayout->addWidget(m_opPrelims);
    raceLayout->addWidget(m_opFinals);

    auto *label1 = new QLabel(QStringLiteral("Session names"), this);
    label1->setObjectName(QStringLiteral("Label1"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Select events for session"), this), 0, 0);
    grid->addWidget(m_lsEvents, 1, 0, 6, 1);
    grid->addWidget(
        new QLabel(QStringLiteral("Hold down Ctrl key to select non-adjacent events"), this), 7, 0);
    grid->addWidget(copyButton, 3, 1);
    grid->addWidget(m_lsEventsInSession, 1, 2, 6, 1);
    grid->addWidget(m_clearEvents, 7, 2);
    grid->addWidget(label1, 0, 3);
    grid->addWidget(m_txSessionName, 1, 3);
    grid->addWidget(m_lsSessions, 2, 3, 3, 1);
    auto *nameButtons = new QVBoxLayout;
    nameButtons->addWidget(edit);
    nameButtons->addWidget(add);
    nameButtons->addWidget(clearAll);
    nameButtons->addStretch();
    grid->addLayout(nameButtons, 1, 4, 4, 1);
    grid->addWidget(raceType, 5, 3);
    grid->addWidget(showAll, 6, 3);
    grid->addWidget(close, 7, 4);
    resize(900, 460);

    // Clicking the item that is already current emits only itemClicked, so both signals are needed
    // to reload its events and name. Choosing a new item can emit both, and then sessionChosen
    // simply rebuilds the same list twice.
    connect(m_lsSessions, &QListWidget::itemClicked, this,
        [this](QListWidgetItem *item) { guarded([&] { sessionChosen(item); }); });
    connect(m_lsSessions, &QListWidget::currentItemChanged, this,
        [this](QListWidgetItem *item) { guarded([&] { sessionChosen(item); }); });
    connect(add, &QPushButton::clicked, this, [this] { guarded([this] { addSession(); }); });
    connect(copyButton, &QPushButton::clicked, this, [this] { guarded([this] { copyIn(); }); });
    connect(
        m_clearEvents, &QPushButton::clicked, this, [this] { guarded([this] { clearEvents(); }); });
    connect(
        clearAll, &QPushButton::clicked, this, [this] { guarded([this] { clearSessions(); }); });
    connect(edit, &QPushButton::clicked, this, [this] { guarded([this] { editSession(); }); });
    connect(showAll, &QPushButton::clicked, this, [this] { guarded([this] { fillEvents(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // The database is set before either list is filled. An error leaves the lists as far as they
    // were filled.
    guarded([&] {
        m_sessions.setDB(db);
        m_events.setDB(db);
        fillSessions();
        fillEvents();
    });
}

SetSessions::~SetSessions() = default;

template<class F>
void SetSessions::guarded(F &&work)
{
    try {
        work();
    } catch (const DbError &e) {
        m_prompter.message(e.message());
    }
}

void SetSessions::fillSessions()
{
    // The blocker keeps clear() and the refill from emitting currentItemChanged, so sessionChosen
    // does not run for items being removed or added.
    const QSignalBlocker blocker(m_lsSessions);
    m_lsSessions->clear();
    m_sessions.openTable();
    while (m_sessions.hasMoreElements()) {
        auto *item = new QListWidgetItem(m_sessions.SessionName(), m_lsSessions);
        item->setData(Qt::UserRole, m_sessions.sessionKey());
        m_sessions.nextSession();
    }
}

void SetSessions::fillEvents()
{
    m_lsEvents->clear();
    m_events.openTable();
    // Rewinds the cursor so each call lists every event from the first one.
    m_events.moveFirst();
    for (; !m_events.eof(); m_events.moveNext()) {
        auto *item = new QListWidgetItem(m_events.getShortEventString(), m_lsEvents);
        item->setData(Qt::UserRole, m_events.eventkey());
    }
    // Both event columns hold these texts.
    fitListWidth(m_lsEvents);
    // The in-session list gets the same minimum width, because it shows the same texts.
    m_lsEventsInSession->setMinimumWidth(m_lsEvents->minimumWidth());
}

// The current item can remain after it is deselected. Only an item that is both current and
// selected counts as the session; otherwise this returns null.
QListWidgetItem *SetSessions::selectedSession() const
{
    QListWidgetItem *item = m_lsSessions->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

void SetSessions::sessionChosen(QListWidgetItem *item)
{
    // The list is cleared even when no item is given.
    m_lsEventsInSession->clear();
    if (!item)
        return;
    // Every linked event, whatever the session's kind.
    m_events.getSession(item->data(Qt::UserRole).toInt(), racetype::TimedFinal);
    for (; !m_events.eof(); m_events.moveNext()) {
        auto *entry = new QListWidgetItem(m_events.getShortEventString(), m_lsEventsInSession);
        entry->setData(Qt::UserRole, m_events.eventkey());
    }
    m_clearEvents->setEnabled(true);
    // Puts the session's name in the box, ready for Edit.
    m_txSessionName->setText(item->text());
}

void SetSessions::addSession()
{
    const QString typed = m_txSessionName->text();
    if (typed.trimmed().isEmpty())
        return;
    // Kept as typed, leading blanks included, cut to what the table holds.
    const QString name = typed.left(NameSize);
    const int kind = m_opPrelims->isChecked() ? racetype::TimedFinal : racetype::Final;
    // The new session's key is returned and stored in the item, so later copies, clears and
    // renames can find it.
    const int key = m_sessions.add(name, 0, QStringLiteral("N"), kind);
    // Any currentItemChanged emitted by the insertion does not reach sessionChosen.
    const QSignalBlocker blocker(m_lsSessions);
    auto *item = new QListWidgetItem(name, m_lsSessions);
    item->setData(Qt::UserRole, key);
    m_txSessionName->clear();
}

void SetSessions::copyIn()
{
    QListWidgetItem *session = selectedSession();
    if (!session) {
        // The message tells an empty session list apart from one with no session selected.
        m_prompter.message(m_lsSessions->count() == 0
                ? QStringLiteral(
                    "Add at least one session name and select it before selecting events")
                : QStringLiteral("You must select a session first"),
            Prompter::OkOnly);
        return;
    }
    const int sessionKey = session->data(Qt::UserRole).toInt();
    // Keys already shown for the session, so each event is listed once.
    QSet<int> listed;
    for (int i = 0; i < m_lsEventsInSession->count(); ++i)
        listed.insert(m_lsEventsInSession->item(i)->data(Qt::UserRole).toInt());
    for (int row = 0; row < m_lsEvents->count(); ++row) {
        QListWidgetItem *item = m_lsEvents->item(row);
        if (!item->isSelected())
            continue;
        const int eventKey = item->data(Qt::UserRole).toInt();
        // Moves m_events to this event, so getShortEventString below returns its text.
        m_events.setEventKey(eventKey);
        m_sessions.addEventToSession(eventKey, sessionKey);
        // A link already present stays one link, and the event is listed once.
        if (listed.contains(eventKey))
            continue;
        listed.insert(eventKey);
        auto *entry = new QListWidgetItem(m_events.getShortEventString(), m_lsEventsInSession);
        entry->setData(Qt::UserRole, eventKey);
    }
    // Removes every selected event, including ones already in the session. It works backwards so
    // that takeItem does not shift rows still to be visited: with rows 1 and 3 selected, row 3
    // goes first and row 1 stays valid.
    for (int row = m_lsEvents->count() - 1; row >= 0; --row) {
        if (m_lsEvents->item(row)->isSelected())
            delete m_lsEvents->takeItem(row);
    }
}

void SetSessions::clearEvents()
{
    // With no selected session nothing is written, but the shown list is still cleared.
    if (QListWidgetItem *session = selectedSession())
        m_sessions.clearEventsInSession(session->data(Qt::UserRole).toInt());
    m_lsEventsInSession->clear();
}

void SetSessions::clearSessions()
{
    // The race kind passed follows the radio buttons. The session list is then emptied with
    // signals blocked.
    m_sessions.ClearSessions(m_opPrelims->isChecked() ? racetype::TimedFinal : racetype::Final);
    const QSignalBlocker blocker(m_lsSessions);
    m_lsSessions->clear();
}

void SetSessions::editSession()
{
    QListWidgetItem *session = selectedSession();
    if (!session)
        return;
    // The rename is cut to NameSize, so the list shows exactly the name that is written.
    const QString name = m_txSessionName->text().left(NameSize);
    // The name is written before the item's text changes, so a DbError leaves the list unchanged.
    m_sessions.ChangeSessionName(session->data(Qt::UserRole).toInt(), name);
    session->setText(name);
}
