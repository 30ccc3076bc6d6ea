/*
 * Builds the dialog that lists every club's code with its key and, on Change, sets the swimmer's
 * team key to the picked club inside one transaction. The Change button is off until a row is
 * current, and the dialog accepts only when the write and its commit both returned. Opening the
 * tables and filling the list run under deskGuarded, so a database failure shows through the
 * prompter; the list then stays empty or partly filled and the dialog stays usable for Cancel.
 */
#include "entries/dialogs/ChangeTeam.h"

#include "entries/Swimmer.h"
#include "entries/dialogs/DeskGuard.h"
#include "entries/team.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

ChangeTeam::ChangeTeam(
    Database &db, Prompter &prompter, int swimmerKey, const QString &swimmerText, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompter(prompter)
    , m_team(std::make_unique<team>())
    , m_swimmer(std::make_unique<Swimmer>())
{
    setObjectName(QStringLiteral("ChangeTeam"));
    setWindowTitle(QStringLiteral("Select new team to move swimmer to"));

    auto *kid = new QLabel(swimmerText, this);
    kid->setObjectName(QStringLiteral("lbKidname"));
    m_teams = new QListWidget(this);
    m_teams->setObjectName(QStringLiteral("lsTeams"));
    m_change = new QPushButton(QStringLiteral("Change"), this);
    m_change->setObjectName(QStringLiteral("btChange"));
    // Off until a club is current; the currentRowChanged handler below turns it on for any row at
    // or above 0.
    m_change->setEnabled(false);
    m_change->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btCancel"));
    cancel->setAutoDefault(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Move"), this), 0, 0);
    grid->addWidget(kid, 0, 1);
    grid->addWidget(m_teams, 1, 0, 1, 2);
    grid->addWidget(m_change, 2, 0);
    grid->addWidget(cancel, 2, 1);

    connect(m_teams, &QListWidget::currentRowChanged, this,
        [this](int row) { m_change->setEnabled(row >= 0); });
    connect(m_change, &QPushButton::clicked, this, &ChangeTeam::change);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The swimmer object is positioned on swimmerKey once, here; change() writes through that
    // position, so a failure here leaves change() writing through an unpositioned object.
    deskGuarded(m_prompter, [this, &db, swimmerKey] {
        m_team->setDB(db);
        m_team->openTable();
        m_swimmer->setDB(db);
        m_swimmer->openTable();
        m_swimmer->setSwimmerKey(swimmerKey);
        // Blocks currentRowChanged while the items go in, so filling the list never turns Change
        // on before the user picks a row.
        const QSignalBlocker block(m_teams);
        m_team->moveFirst();
        while (!m_team->tmEOF()) {
            auto *item = new QListWidgetItem(m_team->teamcode(), m_teams);
            // The club key rides in Qt::UserRole; change() reads it back from the current item
            // instead of matching the shown code.
            item->setData(Qt::UserRole, m_team->teamkey());
            m_team->moveNext();
        }
    });
}

ChangeTeam::~ChangeTeam() = default;

void ChangeTeam::change()
{
    QListWidgetItem *item = m_teams->currentItem();
    if (!item)
        return;
    // Stays false when setTeamKey or commit throws, so the dialog stays open with the error shown.
    bool moved = false;
    deskGuarded(m_prompter, [this, item, &moved] {
        Transaction tx(m_db);
        m_swimmer->setTeamKey(item->data(Qt::UserRole).toInt());
        tx.commit();
        moved = true;
    });
    if (moved)
        accept();
}
