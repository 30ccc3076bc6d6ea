/*
 * Lists every event as its number, an F or T mark and its description, and each list item keeps
 * the event's key. Typing F or T on the selected item calls change, which sets Events.Final and,
 * in one transaction, retypes the event's results whose race type is below Final. On success the
 * item's text is rewritten. One Events cursor is shared by fill, entryText and change, so
 * entryText always describes whichever row that cursor is on.
 */
#include "meet/dialogs/EditPtoTF.h"

#include "foundation/VbText.h"
#include "foundation/racetype.h"
#include "meet/Events.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/prompts/Prompter.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Item data role that holds each item's EventKey.
constexpr int eventKeyRole = Qt::UserRole;
}

EditPtoTF::EditPtoTF(Database &db, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompter(prompter)
    , m_events(std::make_unique<Events>())
{
    setObjectName(QStringLiteral("EditPtoTF"));
    setWindowTitle(QStringLiteral("Change Events Prelims vs Timed Finals"));

    m_evlist = new QListWidget(this);
    m_evlist->setObjectName(QStringLiteral("evlist"));
    m_evlist->installEventFilter(this);
    auto *note = new QLabel(QStringLiteral("This method also changes all the race results."), this);
    note->setObjectName(QStringLiteral("Label2"));
    note->setStyleSheet(QStringLiteral("color: red;"));
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Cancel"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_evlist);
    layout->addWidget(note);
    layout->addWidget(close);
    resize(520, 420);

    // A failed fill is reported and leaves the list holding only the items added before the error.
    try {
        fill();
    } catch (const DbError &e) {
        m_prompter.message(QString::fromUtf8(e.what()));
    }
}

EditPtoTF::~EditPtoTF() = default;

// Reads the cursor's current row, so the caller must first position m_events on the event to be
// described.
QString EditPtoTF::entryText(bool final)
{
    return m_events->numberText() + (final ? QStringLiteral("- F -") : QStringLiteral("- T -"))
        + m_events->getEventString(0);
}

void EditPtoTF::fill()
{
    m_events->setDB(m_db);
    m_events->openTable();
    while (!m_events->eof()) {
        auto *item = new QListWidgetItem(entryText(m_events->final()), m_evlist);
        item->setData(eventKeyRole, m_events->eventkey());
        m_events->moveNext();
    }
}

bool EditPtoTF::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_evlist && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent *>(event)->text().toUpper();
        if (typed == QLatin1String("F") || typed == QLatin1String("T")) {
            change(typed == QLatin1String("F"));
            return true;
        }
        // Letters would otherwise move the selection to a matching entry; a stray key must
        // change nothing, the selected event included.
        if (!typed.isEmpty() && typed.at(0).isPrint())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Acts only on a current item that is also selected. On success the item text is rebuilt from the
// cursor, which setEventKey has left on the changed event.
void EditPtoTF::change(bool final)
{
    QListWidgetItem *item = m_evlist->currentItem();
    if (!item || !item->isSelected())
        return;
    const int eventKey = item->data(eventKeyRole).toInt();
    try {
        Transaction tx(m_db);
        m_events->setEventKey(eventKey);
        m_events->Edit();
        m_events->setFinal(final);
        m_events->update();
        // Only results below racetype::Final are retyped: to Prelim when the event becomes
        // prelim/final, to TimedFinal otherwise.
        m_db.exec(QStringLiteral("UPDATE Results SET raceType = ? WHERE raceType < ? AND "
                                 "Entrykey IN (SELECT Entrykey FROM Entry WHERE EventKey = ?)"),
            { final ? racetype::Prelim : racetype::TimedFinal, racetype::Final, eventKey });
        tx.commit();
        item->setText(entryText(final));
    } catch (const DbError &e) {
        m_prompter.message(QString::fromUtf8(e.what()));
        // After a failure the cursor is reopened for later calls. An error during the reopen is
        // swallowed, so the user sees only the first message.
        try {
            m_events->openTable();
        } catch (const DbError &) { }
    }
}
