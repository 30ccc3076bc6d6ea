/*
 * Builds the "Scratch swimmers by team" window. A session and a club, narrowed by sex and by
 * individual or relay, fill the swimmer list; a swimmer fills the ScratchGrid with his swims in
 * that session. The chosen session's key is kept in m_sessionKey and used by every later query.
 * Reads run through guarded, which shows any DbError as a critical message; the grid's own writes
 * report through its failed signal.
 */
#include "seeding/dialogs/Scratcher.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/prompts/Prompter.h"
#include "seeding/Scratching.h"
#include "seeding/dialogs/ScratchGrid.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
QRadioButton *makeOption(const QString &caption, const char *name, QWidget *parent)
{
    auto *option = new QRadioButton(caption, parent);
    option->setObjectName(QLatin1String(name));
    return option;
}
} // namespace

Scratcher::Scratcher(Database &db, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Scratch swimmers by team"));
    setModal(true);
    m_lsSessions = new QListWidget(this);
    m_lsSessions->setObjectName(QStringLiteral("lsSessions"));
    m_lsTeams = new QListWidget(this);
    m_lsTeams->setObjectName(QStringLiteral("lsTeams"));
    m_lsKids = new QListWidget(this);
    m_lsKids->setObjectName(QStringLiteral("lsKids"));

    auto *sexBox = new QGroupBox(this);
    m_opF = makeOption(QStringLiteral("F"), "opF", sexBox);
    m_opM = makeOption(QStringLiteral("M"), "opM", sexBox);
    m_both = makeOption(QStringLiteral("Both"), "Both", sexBox);
    // With "Both" checked at start, sexLetter gives "N" until F or M is picked.
    m_both->setChecked(true);
    auto *sexLayout = new QHBoxLayout(sexBox);
    sexLayout->addWidget(m_opF);
    sexLayout->addWidget(m_opM);
    sexLayout->addWidget(m_both);

    auto *kindBox = new QGroupBox(QStringLiteral("Swim type"), this);
    m_opIndiv = makeOption(QStringLiteral("Individual"), "opIndiv", kindBox);
    m_opRelay = makeOption(QStringLiteral("Relay"), "opRelay", kindBox);
    m_opIndiv->setChecked(true);
    auto *kindLayout = new QHBoxLayout(kindBox);
    kindLayout->addWidget(m_opIndiv);
    kindLayout->addWidget(m_opRelay);

    m_grid = new ScratchGrid(db, QStringLiteral("eventGrid"),
        { QStringLiteral("Eventkey"), QStringLiteral("Dist"), QStringLiteral("Stroke"),
            QStringLiteral("Seed"), QStringLiteral("Scr") },
        this);
    m_scratchAll = new QCheckBox(QStringLiteral("Scratch all in this session"), this);
    m_scratchAll->setObjectName(QStringLiteral("ScratchAll"));
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Closit"));

    auto *left = new QVBoxLayout;
    left->addWidget(m_lsSessions, 1);
    left->addWidget(m_lsTeams, 2);
    auto *middle = new QVBoxLayout;
    middle->addWidget(sexBox);
    middle->addWidget(kindBox);
    middle->addWidget(m_lsKids, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(m_grid->view(), 1);
    right->addWidget(m_scratchAll);
    right->addWidget(close, 0, Qt::AlignRight);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(middle, 2);
    layout->addLayout(right, 3);
    resize(820, 460);

    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Sessions react to currentRowChanged rather than to clicks, so the setCurrentRow(0) at the
    // end of the constructor also sets m_sessionKey.
    connect(m_lsSessions, &QListWidget::currentRowChanged, this, &Scratcher::sessionChosen);
    connect(m_lsTeams, &QListWidget::itemClicked, this, &Scratcher::clubOrKindChosen);
    connect(m_opIndiv, &QRadioButton::clicked, this, &Scratcher::clubOrKindChosen);
    connect(m_opRelay, &QRadioButton::clicked, this, &Scratcher::clubOrKindChosen);
    // The sex options only refill the swimmer list and leave the grid as it is.
    for (QRadioButton *sex : { m_opF, m_opM, m_both })
        connect(sex, &QRadioButton::clicked, this, [this] { guarded([this] { fillKids(); }); });
    connect(m_lsKids, &QListWidget::itemClicked, this, &Scratcher::swimmerChosen);
    connect(m_scratchAll, &QCheckBox::clicked, this, &Scratcher::scratchAll);
    connect(m_grid, &ScratchGrid::failed, this,
        [this](const QString &message) { m_prompter.message(message, Prompter::Critical); });

    m_sessions.setDB(db);
    m_sessions.openTable();
    {
        // The blocker stops sessionChosen from running while sessions are added, so it first runs
        // at setCurrentRow below, once the team list is filled.
        const QSignalBlocker block(m_lsSessions);
        while (m_sessions.hasMoreElements()) {
            auto *item = new QListWidgetItem(m_sessions.SessionName(), m_lsSessions);
            item->setData(Qt::UserRole, m_sessions.sessionKey());
            m_sessions.nextSession();
        }
    }
    Statement &clubs
        = db.prepare(QStringLiteral("SELECT TeamKey, TeamCode FROM Teams ORDER BY TeamCode"));
    while (clubs.step()) {
        // Teams are listed by code, and each item keeps its TeamKey for fillKids.
        auto *item = new QListWidgetItem(clubs.textValue(1), m_lsTeams);
        item->setData(Qt::UserRole, clubs.intValue(0));
    }
    // Selecting the first session runs sessionChosen; since no club is chosen yet, it only records
    // the key.
    if (m_lsSessions->count() > 0)
        m_lsSessions->setCurrentRow(0);
}

Scratcher::~Scratcher() = default;

void Scratcher::guarded(const std::function<void()> &body)
{
    try {
        body();
    } catch (const DbError &e) {
        m_prompter.message(e.message(), Prompter::Critical);
    }
}

// Returns "F" or "M" for those options and "N" otherwise, which is what clubSwimmers gets when
// "Both" is checked.
QString Scratcher::sexLetter() const
{
    if (m_opF->isChecked())
        return QStringLiteral("F");
    if (m_opM->isChecked())
        return QStringLiteral("M");
    return QStringLiteral("N");
}

void Scratcher::sessionChosen()
{
    QListWidgetItem *session = m_lsSessions->currentItem();
    if (!session)
        return;
    m_sessionKey = session->data(Qt::UserRole).toInt();
    // The lists are refreshed only if a club is already chosen; clubOrKindChosen then also clears
    // the grid, so no swims of the earlier session stay listed.
    if (m_lsTeams->currentItem())
        clubOrKindChosen();
}

void Scratcher::clubOrKindChosen()
{
    guarded([this] {
        if (m_lsTeams->currentItem())
            fillKids();
        // The clear runs after fillKids inside the same guard, so if fillKids throws, the grid
        // keeps its rows.
        m_grid->clear();
    });
}

void Scratcher::fillKids()
{
    // The list is emptied before the club check, so with no club chosen it stays empty.
    m_lsKids->clear();
    QListWidgetItem *club = m_lsTeams->currentItem();
    if (!club)
        return;
    for (const Scratching::Kid &kid : Scratching::clubSwimmers(m_db, m_sessionKey,
             club->data(Qt::UserRole).toInt(), sexLetter(), m_opRelay->isChecked())) {
        auto *item = new QListWidgetItem(kid.display, m_lsKids);
        item->setData(Qt::UserRole, kid.swimmerKey);
    }
}

void Scratcher::swimmerChosen()
{
    QListWidgetItem *kid = m_lsKids->currentItem();
    if (!kid)
        return;
    // The lambda takes kid by reference; guarded runs it before returning, while the item still
    // exists.
    guarded([&] {
        QList<ScratchGrid::Row> rows;
        for (const Scratching::SwimRow &swim :
            Scratching::swimmerSwims(m_db, m_sessionKey, kid->data(Qt::UserRole).toInt())) {
            rows.append({ { swim.eventKey, swim.distance, swim.strokeName,
                              Scratching::seedText(swim.seedTime, swim.strokeKey) },
                swim.resultKey, swim.scratch });
        }
        m_grid->setRows(rows);
    });
}

void Scratcher::scratchAll()
{
    // The box's state after the click decides: checking scratches every listed swim, unchecking
    // clears them all. An empty grid changes nothing on screen.
    m_grid->setAll(m_scratchAll->isChecked());
}
