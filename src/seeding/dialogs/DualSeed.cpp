/*
 * Seeds one event of a dual meet from a chosen session and shows its seeded, unscratched swims in
 * an editable grid. The first session is selected when the dialog opens, and a click on an event
 * sets m_eventKey. That key loads the grid through DualSeedModel and enables Seed; every action
 * returns at once while m_eventKey is 0. Seed saves the home team and the odd or even home lanes
 * to setup, then hands them with the lane count and order to DualSeeding. A click on a flag cell
 * in the grid writes that flag to the database at once. Print puts out the event's heat sheet and
 * its first-swim timer sheets, each press as its own job.
 */
#include "seeding/dialogs/DualSeed.h"

#include "foundation/times.h"
#include "meet/dialogs/SessionLists.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/printer/Printers.h"
#include "platform/prompts/Prompter.h"
#include "platform/prompts/ShowFailures.h"
#include "platform/widgets/ui/NamedControl.h"
#include "seeding/DualSeeding.h"
#include "seeding/HeatFill.h"
#include "seeding/dialogs/SeedRowsModel.h"
#include "seeding/dialogs/SeedingDialogParts.h"

#include <QAbstractTableModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

// The event's seeded, unscratched swims by heat and lane: Frname, Lname, Club, Seed, Ht, Ln,
// Scr, Unof. The two flags flip with a click and are written at once.
struct DualSeedRow
{
    // Identifies the row in Results when its Scratch flag is toggled.
    int resultKey = 0;
    // Identifies the row in Entry when its Unofficial flag is toggled.
    int entryKey = 0;
    // Indexed by Column, in the order of the first eight columns of the query.
    QVariant values[8];
};

class DualSeedModel : public SeedRowsModel<DualSeedRow>
{
public:
    // The enum order matches the SELECT list through Unofficial, so one index serves both the
    // query columns and the model columns; Columns is 8.
    enum Column { Frname, Lname, Club, Seed, Ht, Ln, Scr, Unof, Columns };

    DualSeedModel(Database &db, QObject *parent)
        : SeedRowsModel(db,
            { QStringLiteral("Frname"), QStringLiteral("Lname"), QStringLiteral("Club"),
                QStringLiteral("Seed"), QStringLiteral("Ht"), QStringLiteral("Ln"),
                QStringLiteral("Scr"), QStringLiteral("Unof") },
            parent)
    { }

    void load(int eventKey)
    {
        beginResetModel();
        m_rows.clear();
        // SeedKey breaks ties within a heat and lane, so rows sharing a lane keep a stable order
        // between loads.
        auto stmt = m_db.prepareFresh(QStringLiteral(
            "SELECT Swimmer.Frname, Swimmer.Lname, Teams.TeamCode, Entry.SeedTime, Seeding.Heat, "
            "Seeding.Lane, Results.Scratch, Entry.Unofficial, Results.ResultKey, Entry.Entrykey "
            "FROM ((Events INNER JOIN ((Seeding INNER JOIN Results ON Seeding.ResultKey = "
            "Results.ResultKey) INNER JOIN Entry ON Results.Entrykey = Entry.Entrykey) ON "
            "Events.EventKey = Entry.EventKey) INNER JOIN Swimmer ON Entry.SwimmerKey = "
            "Swimmer.SwimmerKey) INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey "
            "WHERE Events.EventKey = ? AND Results.Scratch = 0 "
            "ORDER BY Seeding.Heat, Seeding.Lane, Seeding.SeedKey"));
        stmt->bind(1, eventKey);
        while (stmt->step()) {
            DualSeedRow row;
            for (int c = 0; c < Columns; ++c)
                row.values[c] = stmt->value(c);
            // Scratch and Unofficial are stored as bools, which data and toggle read with toBool.
            row.values[Scr] = stmt->intValue(Scr) != 0;
            row.values[Unof] = stmt->intValue(Unof) != 0;
            // Columns 8 and 9 of the query are ResultKey and Entrykey, kept off the grid.
            row.resultKey = stmt->intValue(8);
            row.entryKey = stmt->intValue(9);
            m_rows.append(row);
        }
        endResetModel();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        const QVariant &value = m_rows.at(index.row()).values[index.column()];
        const bool flag = index.column() == Scr || index.column() == Unof;
        // The flag columns show only a check box, with no text in any role.
        if (flag)
            return role == Qt::CheckStateRole ? (value.toBool() ? Qt::Checked : Qt::Unchecked)
                                              : QVariant();
        if (role != Qt::DisplayRole)
            return {};
        // Seed times are formatted by timeText; the stroke key is set before each load.
        if (index.column() == Seed)
            return timeText(value);
        return value;
    }

    void toggle(const QModelIndex &index)
    {
        // Only the two flag columns respond to a click.
        if (!index.isValid() || (index.column() != Scr && index.column() != Unof))
            return;
        DualSeedRow &row = m_rows[index.row()];
        // The new value is the opposite of the one shown.
        const bool on = !row.values[index.column()].toBool();
        if (index.column() == Scr)
            m_db.exec(QStringLiteral("UPDATE Results SET Scratch = ? WHERE ResultKey = ?"),
                { on, row.resultKey });
        else
            m_db.exec(QStringLiteral("UPDATE Entry SET Unofficial = ? WHERE Entrykey = ?"),
                { on, row.entryKey });
        // The cell changes only after the update has run. A row scratched here stays in the grid
        // until the next load, which leaves scratched swims out.
        row.values[index.column()] = on;
        emit dataChanged(index, index);
    }
};

DualSeed::DualSeed(Database &db, Prompter &prompter, clsPrinters &printer, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompter(prompter)
    , m_printer(printer)
{
    setWindowTitle(QStringLiteral("Dual meet seeding"));
    setObjectName(QStringLiteral("DualSeed"));
    setModal(true);

    const SeedingDialogParts::Lists lists = SeedingDialogParts::makeLists(this);
    m_lsSessions = lists.sessions;
    m_lsEvents = lists.events;
    m_lbStatus = new QLabel(this);
    m_lbStatus->setObjectName(QStringLiteral("lbStatus"));
    auto *homeLabel = new QLabel(QStringLiteral("Home team"), this);
    homeLabel->setObjectName(QStringLiteral("H"));
    m_txHometeam = new QLineEdit(this);
    m_txHometeam->setObjectName(QStringLiteral("txHometeam"));
    auto *frame = new QGroupBox(QStringLiteral("Home lanes"), this);
    m_opOdd = new QRadioButton(QStringLiteral("Odd"), frame);
    m_opOdd->setObjectName(QStringLiteral("opOdd"));
    m_opEven = new QRadioButton(QStringLiteral("Even"), frame);
    m_opEven->setObjectName(QStringLiteral("opEven"));
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_opOdd);
    frameLayout->addWidget(m_opEven);
    m_seedit = namedControl<QPushButton>(this, "Seed", "Seedit");
    // Stays disabled until an event is chosen.
    m_seedit->setEnabled(false);
    auto *combine = namedControl<QPushButton>(this, "Combine later heats", "combine");
    combine->setToolTip(QStringLiteral("Combine heats regardess of lane assignments"));
    auto *printit = namedControl<QPushButton>(this, "Print", "Printit");
    auto *prTimers = namedControl<QPushButton>(this, "Timers sheets", "prTimers");
    auto *closit = namedControl<QPushButton>(this, "Close", "closit");

    m_model = new DualSeedModel(m_db, this);
    m_seedGrid = SeedingDialogParts::makeGrid(this, m_model, "seedGrid");

    auto *options = new QVBoxLayout;
    options->addWidget(homeLabel);
    options->addWidget(m_txHometeam);
    options->addWidget(frame);
    options->addWidget(m_seedit);
    options->addWidget(combine);
    options->addWidget(printit);
    options->addWidget(prTimers);
    options->addStretch();
    options->addWidget(closit);
    SeedingDialogParts::layOut(this, lists, options, m_lbStatus, m_seedGrid);

    connect(m_lsSessions, &QListWidget::itemClicked, this, &DualSeed::sessionChosen);
    connect(m_lsEvents, &QListWidget::itemClicked, this, &DualSeed::eventChosen);
    connect(m_seedit, &QPushButton::clicked, this, &DualSeed::seedIt);
    connect(combine, &QPushButton::clicked, this, &DualSeed::combineIt);
    connect(printit, &QPushButton::clicked, this, &DualSeed::printIt);
    connect(prTimers, &QPushButton::clicked, this, &DualSeed::printTimers);
    connect(closit, &QPushButton::clicked, this, &QDialog::close);
    // A click on any cell goes to toggle, which ignores every column but the two flag columns.
    connect(m_seedGrid, &QTableView::clicked, this,
        [this](const QModelIndex &index) { guarded([&] { m_model->toggle(index); }); });

    guarded([this] {
        SeedingDialogParts::openModels(
            m_db, m_prompter, m_sessions, m_seeding, m_events, m_lsSessions);
    });
    // The home team and home lanes start from the values saved by the last seeding.
    m_txHometeam->setText(m_setup.getHomeTeam());
    (m_setup.isHomeOdd() ? m_opOdd : m_opEven)->setChecked(true);
    // The first session's events are listed as soon as the dialog opens.
    if (m_lsSessions->count() > 0) {
        m_lsSessions->setCurrentRow(0);
        sessionChosen();
    }
}

DualSeed::~DualSeed() = default;

void DualSeed::guarded(const std::function<void()> &body)
{
    showFailures(m_prompter, body);
}

void DualSeed::sessionChosen()
{
    QListWidgetItem *item = m_lsSessions->currentItem();
    if (!item)
        return;
    guarded(
        [&] { SessionLists::fillEvents(m_events, item->data(Qt::UserRole).toInt(), m_lsEvents); });
}

void DualSeed::eventChosen()
{
    QListWidgetItem *item = m_lsEvents->currentItem();
    // A click that deselects the event changes nothing.
    if (!item || !item->isSelected())
        return;
    m_seedit->setEnabled(true);
    m_eventKey = item->data(Qt::UserRole).toInt();
    guarded([&] {
        m_events.getEvent(m_eventKey);
        m_lbStatus->setText(m_events.geteventstringNoTabs());
        // The stroke key is set before the load so the Seed column formats for this event.
        m_model->setStrokeKey(m_events.strokeKey());
        m_model->load(m_eventKey);
    });
}

// Builds the lane order from setup for the given lane count. If setup's order does not list each
// lane once, the default order is used and the status line says so.
QList<int> DualSeed::laneOrder(int lanes) const
{
    bool usedDefault = false;
    const QList<int> order = HeatFill::laneOrderFor(m_setup.getLaneOrder(), lanes, &usedDefault);
    if (usedDefault)
        m_prompter.status(QStringLiteral("The lane order does not list every lane from 1 to %1 "
                                         "once; seeded with the lane order%2.")
                              .arg(QString::number(lanes), Seeding::defaultSeedOrder(lanes)),
            2);
    return order;
}

void DualSeed::showSeeding()
{
    m_model->load(m_eventKey);
}

void DualSeed::seedIt()
{
    if (m_eventKey == 0)
        return;
    // The lane count is at least 1, even if setup holds 0 or less.
    const int lanes = std::max(m_setup.getLanes(), 1);
    // With no home team, nothing is seeded; the grid is only reloaded.
    if (m_txHometeam->text().trimmed().isEmpty()) {
        m_prompter.message(QStringLiteral("Must declare a home team"), Prompter::OkOnly);
        guarded([this] { showSeeding(); });
        return;
    }
    guarded([&] {
        // Saved before seeding, so the values stay in setup even when DualSeeding refuses.
        m_setup.setHomeTeam(m_txHometeam->text());
        m_setup.setHomeOdd(m_opOdd->isChecked());
        // A non-empty return is the reason seeding was refused. The grid is reloaded in either
        // case.
        const QString refusal = DualSeeding::seed(
            m_db, m_eventKey, m_txHometeam->text(), m_opOdd->isChecked(), lanes, laneOrder(lanes));
        if (!refusal.isEmpty())
            m_prompter.message(refusal, Prompter::OkOnly | Prompter::Exclamation);
        showSeeding();
    });
}

void DualSeed::combineIt()
{
    if (m_eventKey == 0)
        return;
    guarded([&] {
        const int lanes = std::max(m_setup.getLanes(), 1);
        // Reseeds the later heats together under the same lane count and order as Seed.
        DualSeeding::combineLaterHeats(m_db, m_eventKey, lanes, laneOrder(lanes));
        showSeeding();
    });
}

void DualSeed::printIt()
{
    if (m_eventKey == 0)
        return;
    // One press, one job, out before the window closes.
    const PrintJob press({}, PrintJob::OwnFile);
    // Prints the event's heat sheet with default tab stops.
    guarded([&] { m_seeding.printSeeding(m_eventKey, m_printer); });
}

void DualSeed::printTimers()
{
    if (m_eventKey == 0)
        return;
    // Held for the whole method, covering the print job as well.
    BusyPointer busy(m_prompter);
    const PrintJob press({}, PrintJob::OwnFile);
    // Only first swims are printed from this dialog.
    guarded([&] { m_seeding.printTimers(m_eventKey, Seeding::TimerRound::FirstSwims, m_printer); });
}
