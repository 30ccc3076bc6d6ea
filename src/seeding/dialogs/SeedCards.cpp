/*
 * Builds the "Print seed card labels" window. Clicking a session fills the multi-select event
 * list, and "Entire session" selects or deselects every event listed. The Canadian option shows or
 * hides the X and Y offset fields. Print collects the keys of the selected events in list order
 * and passes them, with the style and both offsets, to SeedCardPrinter while a busy pointer and a
 * print job are held.
 */
#include "seeding/dialogs/SeedCards.h"

#include "meet/dialogs/SessionLists.h"
#include "platform/db/DbError.h"
#include "platform/printer/Printers.h"
#include "platform/prompts/Prompter.h"
#include "seeding/SeedCardPrinter.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

SeedCards::SeedCards(Database &db, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Print seed card labels"));
    setModal(true);
    m_lsSessions = new QListWidget(this);
    m_lsSessions->setObjectName(QStringLiteral("lsSessions"));
    m_lsEvents = new QListWidget(this);
    m_lsEvents->setObjectName(QStringLiteral("lsEvents"));
    // Extended selection lets several events be picked with shift or ctrl; printIt reads the
    // selection, not the current item.
    m_lsEvents->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_ckSession = new QCheckBox(QStringLiteral("Entire session"), this);
    m_ckSession->setObjectName(QStringLiteral("ckSession"));

    auto *style = new QGroupBox(QStringLiteral("Style"), this);
    m_opUnseed = new QRadioButton(QStringLiteral("Unseeded"), style);
    m_opUnseed->setObjectName(QStringLiteral("opUnseed"));
    m_opUnseed->setChecked(true);
    m_opPreseed = new QRadioButton(QStringLiteral("Preseeded"), style);
    m_opPreseed->setObjectName(QStringLiteral("opPreseed"));
    auto *styleLayout = new QVBoxLayout(style);
    styleLayout->addWidget(m_opUnseed);
    styleLayout->addWidget(m_opPreseed);

    m_ckCanada = new QCheckBox(QStringLiteral("Canadian seed cards"), this);
    m_ckCanada->setObjectName(QStringLiteral("ckCanada"));
    m_txXoff = new QLineEdit(QStringLiteral("0"), this);
    m_txXoff->setObjectName(QStringLiteral("txXoff"));
    m_txYoff = new QLineEdit(QStringLiteral("0"), this);
    m_txYoff->setObjectName(QStringLiteral("txYoff"));
    m_lbXoff = new QLabel(QStringLiteral("X offset"), this);
    m_lbYoff = new QLabel(QStringLiteral("Y offset"), this);
    // The offset fields and their labels start hidden; canadaToggled then keeps them in step with
    // the Canadian box.
    for (QWidget *w : std::initializer_list<QWidget *> { m_txXoff, m_txYoff, m_lbXoff, m_lbYoff })
        w->setVisible(false);

    m_printit = new QPushButton(QStringLiteral("Print labels"), this);
    m_printit->setObjectName(QStringLiteral("Printit"));
    // The first click on an event enables Print, and nothing in this dialog disables it again.
    m_printit->setEnabled(false);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Closit"));

    auto *offsets = new QGridLayout;
    offsets->addWidget(m_lbXoff, 0, 0);
    offsets->addWidget(m_txXoff, 0, 1);
    offsets->addWidget(m_lbYoff, 1, 0);
    offsets->addWidget(m_txYoff, 1, 1);
    auto *left = new QVBoxLayout;
    left->addWidget(m_lsSessions, 1);
    left->addWidget(m_lsEvents, 3);
    left->addWidget(m_ckSession);
    auto *right = new QVBoxLayout;
    right->addWidget(style);
    right->addWidget(m_ckCanada);
    right->addLayout(offsets);
    right->addStretch();
    right->addWidget(m_printit);
    right->addWidget(close);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 2);
    layout->addLayout(right, 1);

    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_lsSessions, &QListWidget::itemClicked, this, &SeedCards::sessionChosen);
    connect(m_lsEvents, &QListWidget::itemClicked, this, [this] { m_printit->setEnabled(true); });
    // This reacts to clicked, so the selection changes only on a user's click and not when the
    // box's state is set by code.
    connect(m_ckSession, &QCheckBox::clicked, this, &SeedCards::entireSession);
    connect(m_ckCanada, &QCheckBox::toggled, this, &SeedCards::canadaToggled);
    connect(m_printit, &QPushButton::clicked, this, &SeedCards::printIt);

    m_events.setDB(db);
    m_sessions.setDB(db);
    SessionLists::fillSessions(m_sessions, m_lsSessions);
}

SeedCards::~SeedCards() = default;

void SeedCards::sessionChosen()
{
    QListWidgetItem *session = m_lsSessions->currentItem();
    if (!session)
        return;
    // Clearing the events also drops their selection, so a new session starts with none picked.
    m_lsEvents->clear();
    try {
        SessionLists::fillEvents(m_events, session->data(Qt::UserRole).toInt(), m_lsEvents);
    } catch (const DbError &e) {
        m_prompter.message(e.message(), Prompter::Critical);
    }
}

void SeedCards::entireSession(bool checked)
{
    // Only the events listed now are affected; events loaded by a later session click start
    // unselected.
    for (int i = 0; i < m_lsEvents->count(); ++i)
        m_lsEvents->item(i)->setSelected(checked);
}

void SeedCards::canadaToggled(bool checked)
{
    for (QWidget *w : std::initializer_list<QWidget *> { m_txXoff, m_txYoff, m_lbXoff, m_lbYoff })
        w->setVisible(checked);
}

void SeedCards::printIt()
{
    QList<int> eventKeys;
    // Keys are collected in list order, not in the order they were clicked.
    for (int i = 0; i < m_lsEvents->count(); ++i) {
        if (m_lsEvents->item(i)->isSelected())
            eventKeys << m_lsEvents->item(i)->data(Qt::UserRole).toInt();
    }
    // Because press is declared after busy, it is destroyed first, so the print job finishes while
    // the busy pointer still shows.
    BusyPointer busy(m_prompter);
    // One press, one job, out before the window closes.
    const PrintJob press({}, PrintJob::OwnFile);
    try {
        // Both offsets are read from their fields even when Canadian cards are off and the fields
        // are hidden, so the last values typed there are still passed.
        SeedCardPrinter(m_db).print(eventKeys, m_opPreseed->isChecked(), m_ckCanada->isChecked(),
            SeedCardPrinter::offsetTwips(m_txXoff->text()),
            SeedCardPrinter::offsetTwips(m_txYoff->text()));
    } catch (const DbError &e) {
        m_prompter.message(e.message(), Prompter::Critical);
    }
}
