/*
 * Builds the "Scratch by event" window. Clicking a session fills the event list, and clicking an
 * event fills a ScratchGrid with that event's entries. The grid writes each Scratch flip to the
 * database itself; the dialog only fills it and shows read errors, and the grid's write errors, as
 * critical messages. The event list stays empty until a session is clicked.
 */
#include "seeding/dialogs/EventScratch.h"

#include "meet/dialogs/SessionLists.h"
#include "platform/db/DbError.h"
#include "platform/prompts/Prompter.h"
#include "seeding/Scratching.h"
#include "seeding/dialogs/ScratchGrid.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

EventScratch::EventScratch(Database &db, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Scratch by event"));
    setModal(true);
    m_lsSessions = new QListWidget(this);
    m_lsSessions->setObjectName(QStringLiteral("lsSessions"));
    m_lsEvents = new QListWidget(this);
    m_lsEvents->setObjectName(QStringLiteral("lsEvents"));
    // Of the five captions, the first four take the fields built in eventChosen; the fifth, "Scr",
    // is the grid's ScrColumn (index 4), the only column whose clicks do anything.
    m_grid = new ScratchGrid(db, QStringLiteral("evGrid"),
        { QStringLiteral("Frname"), QStringLiteral("Lname"), QStringLiteral("Team"),
            QStringLiteral("Seed"), QStringLiteral("Scr") },
        this);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Closit"));

    auto *left = new QVBoxLayout;
    left->addWidget(m_lsSessions, 1);
    left->addWidget(m_lsEvents, 3);
    auto *right = new QVBoxLayout;
    right->addWidget(m_grid->view(), 1);
    right->addWidget(close, 0, Qt::AlignRight);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 2);
    layout->addLayout(right, 3);
    resize(720, 420);

    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_lsSessions, &QListWidget::itemClicked, this, &EventScratch::sessionChosen);
    connect(m_lsEvents, &QListWidget::itemClicked, this, &EventScratch::eventChosen);
    // The grid reports a failed write through a signal because the write starts from a view click,
    // with no caller to catch it.
    connect(m_grid, &ScratchGrid::failed, this,
        [this](const QString &message) { m_prompter.message(message, Prompter::Critical); });

    m_sessions.setDB(db);
    m_events.setDB(db);
    SessionLists::fillSessions(m_sessions, m_lsSessions);
}

EventScratch::~EventScratch() = default;

void EventScratch::sessionChosen()
{
    QListWidgetItem *session = m_lsSessions->currentItem();
    if (!session)
        return;
    // Both lists are emptied before the reload, so the grid of the last session's event can't stay
    // up and take clicks; if fillEvents throws, both stay empty.
    m_lsEvents->clear();
    m_grid->clear();
    try {
        SessionLists::fillEvents(m_events, session->data(Qt::UserRole).toInt(), m_lsEvents);
    } catch (const DbError &e) {
        m_prompter.message(e.message(), Prompter::Critical);
    }
}

void EventScratch::eventChosen()
{
    QListWidgetItem *event = m_lsEvents->currentItem();
    if (!event)
        return;
    try {
        QList<ScratchGrid::Row> rows;
        for (const Scratching::EntryRow &entry :
            Scratching::eventEntries(m_db, event->data(Qt::UserRole).toInt())) {
            // The fields are first name, last name, team code and the seed text for the entry's
            // stroke; resultKey is the row a click in "Scr" writes.
            rows.append({ { entry.frname, entry.lname, entry.teamCode,
                              Scratching::seedText(entry.seedTime, entry.strokeKey) },
                entry.resultKey, entry.scratch });
        }
        m_grid->setRows(rows);
    } catch (const DbError &e) {
        m_prompter.message(e.message(), Prompter::Critical);
    }
}
