/*
 * A dialog that edits the per-event comments and the shared comment label through a Comments
 * object. Choosing a session fills the event list with its timed-final events. Choosing an event
 * first stores any comment edited for the previous event, then shows the new event's comment.
 * Three flags tie the steps together: m_haveEvent marks that an event is shown, and
 * m_commentEdited and m_labelEdited mark typing in the two boxes. A box is stored on focus-out, on
 * Set comment, on a change of session or event, and on close, but only when its flag is set.
 */
#include "meet/dialogs/EditComments.h"

#include "foundation/racetype.h"
#include "meet/Comments.h"
#include "platform/db/Database.h"
#include "platform/prompts/ui/QtPrompter.h"
#include "platform/widgets/ui/LengthLimit.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {
// The dialog's slots are the command boundary: an engine error is shown through the
// prompter, never thrown on into the event loop.
template<class F>
void guarded(QWidget *parent, F &&work)
{
    try {
        work();
    } catch (const DbError &error) {
        // Only DbError is caught; the message box gets a prompter of its own, parented to the
        // dialog.
        QtPrompter prompter(parent);
        prompter.message(error.message(), Prompter::OkOnly | Prompter::Exclamation,
            QStringLiteral("Edit comments"));
    }
}
} // namespace

EditComments::EditComments(Database &db, Comments &comments, QWidget *parent)
    : QDialog(parent)
    , m_comments(comments)
    , lsSessions(new QListWidget(this))
    , lsEvents(new QListWidget(this))
    , txComment(new QLineEdit(this))
    , Setit(new QPushButton(QStringLiteral("Set comment"), this))
    , txCommentLabel(new QLineEdit(this))
    , Closit(new QPushButton(QStringLiteral("Close"), this))
{
    setWindowTitle(QStringLiteral("Edit comments"));
    setModal(true);
    lsSessions->setObjectName(QStringLiteral("lsSessions"));
    lsEvents->setObjectName(QStringLiteral("lsEvents"));
    txComment->setObjectName(QStringLiteral("txComment"));
    Setit->setObjectName(QStringLiteral("Setit"));
    txCommentLabel->setObjectName(QStringLiteral("txCommentLabel"));
    Closit->setObjectName(QStringLiteral("Closit"));
    limitLength(txComment, 80);
    limitLength(txCommentLabel, 50);
    Setit->setAutoDefault(false);
    Closit->setAutoDefault(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Sessions"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Events"), this), 0, 1);
    grid->addWidget(lsSessions, 1, 0);
    grid->addWidget(lsEvents, 1, 1);
    grid->addWidget(
        new QLabel(QStringLiteral("Comment to print with this event"), this), 2, 0, 1, 2);
    grid->addWidget(txComment, 3, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Comment label for every event"), this), 4, 0, 1, 2);
    grid->addWidget(txCommentLabel, 5, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Setit);
    buttons->addStretch();
    buttons->addWidget(Closit);
    grid->addLayout(buttons, 6, 0, 1, 2);
    resize(620, 420);

    txComment->installEventFilter(this);
    txCommentLabel->installEventFilter(this);
    // textEdited fires for typing but not for setText, so loading a comment into the box does not
    // mark it edited.
    connect(txComment, &QLineEdit::textEdited, this, [this] { m_commentEdited = true; });
    connect(txCommentLabel, &QLineEdit::textEdited, this, [this] { m_labelEdited = true; });
    // "Set comment" does nothing but take the focus; leaving the box stores the comment.
    connect(Setit, &QPushButton::clicked, this, [this] {
        // Taking the focus fires the comment box's focus-out, which stores the comment and clears
        // the flag, so the explicit store that follows returns at once.
        Setit->setFocus();
        guarded(this, [this] { storeComment(); });
    });
    connect(Closit, &QPushButton::clicked, this, &QDialog::accept);
    connect(lsSessions, &QListWidget::currentItemChanged, this,
        [this](QListWidgetItem *item) { guarded(this, [&] { sessionChosen(item); }); });
    connect(lsEvents, &QListWidget::currentItemChanged, this,
        [this] { guarded(this, [this] { eventChosen(); }); });

    m_sessions.setDB(db);
    m_sessions.openTable();
    m_events.setDB(db);
    m_events.openTable();
    loadSessions();
    txCommentLabel->setText(comments.getCommentLabel());
    m_labelEdited = false;
}

void EditComments::loadSessions()
{
    lsSessions->clear();
    lsEvents->clear();
    // Reopening the table starts the cursor at the first session again.
    m_sessions.openTable();
    while (m_sessions.hasMoreElements()) {
        auto *item = new QListWidgetItem(m_sessions.SessionName(), lsSessions);
        item->setData(Qt::UserRole, m_sessions.sessionKey());
        m_sessions.nextSession();
    }
}

void EditComments::sessionChosen(QListWidgetItem *item)
{
    if (!item)
        return;
    storeComment();
    // Blocking lsEvents' signals keeps the clear and refill from calling eventChosen, so no event
    // is shown until one is picked.
    const QSignalBlocker blocker(lsEvents);
    lsEvents->clear();
    txComment->clear();
    m_haveEvent = false;
    // Only the session's timed-final events are listed, each item carrying its event key.
    m_events.getSession(item->data(Qt::UserRole).toInt(), racetype::TimedFinal);
    for (; !m_events.eof(); m_events.moveNext()) {
        auto *entry = new QListWidgetItem(m_events.getShortEventString(), lsEvents);
        entry->setData(Qt::UserRole, m_events.eventkey());
    }
}

void EditComments::eventChosen()
{
    QListWidgetItem *item = lsEvents->currentItem();
    if (!item)
        return;
    // The comment typed for the previous event is stored before the next one is shown.
    storeComment();
    txComment->setText(m_comments.getComment(item->data(Qt::UserRole).toInt()));
    m_haveEvent = true;
    // The box now holds this event's stored comment, so nothing is pending.
    m_commentEdited = false;
}

void EditComments::storeComment()
{
    // Nothing typed, or no event chosen yet: no comment row is this box's, and writing one
    // would change another event's comment.
    if (!m_haveEvent || !m_commentEdited)
        return;
    m_comments.setComment(txComment->text());
    m_commentEdited = false;
}

void EditComments::storeLabel()
{
    if (!m_labelEdited)
        return;
    m_comments.setCommentLabel(txCommentLabel->text());
    m_labelEdited = false;
}

bool EditComments::eventFilter(QObject *watched, QEvent *event)
{
    // Focus-out of either box stores it; focus-in on the label box selects from index 1, so for a
    // label "Notes" the selection covers "otes".
    if (event->type() == QEvent::FocusOut) {
        if (watched == txComment)
            guarded(this, [this] { storeComment(); });
        else if (watched == txCommentLabel)
            guarded(this, [this] { storeLabel(); });
    } else if (event->type() == QEvent::FocusIn && watched == txCommentLabel) {
        // From the second character to the end, as the label box always selected. The
        // selection is set after the focus change, which would otherwise replace it.
        QTimer::singleShot(0, txCommentLabel,
            [this] { txCommentLabel->setSelection(1, txCommentLabel->text().length()); });
    }
    // The event is still passed on, so the boxes handle focus as usual.
    return QDialog::eventFilter(watched, event);
}

void EditComments::done(int result)
{
    // Close, Esc and the window's close button all pass through done, so pending edits are stored;
    // a database error is shown and the dialog still closes.
    guarded(this, [this] {
        storeComment();
        storeLabel();
    });
    QDialog::done(result);
}
