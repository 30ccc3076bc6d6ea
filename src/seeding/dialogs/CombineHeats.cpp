/*
 * Lets the user pick events from a session's list into a group list, then seed that group as one
 * set of heats through Seeding, either pooled or by alternating sexes, with an option to go
 * fastest to slowest. A click on a session fills the event list, and ">>" copies the selected
 * events into the group. Seed reads the group's keys, seeds them, and stores those keys as
 * m_shownGroup. The grid is then refilled from combinedSeeding, and scoreboard files are written
 * when that box is ticked. Print uses m_shownGroup for the heats and the current group list for
 * the event headings and timer sheets.
 */
#include "seeding/dialogs/CombineHeats.h"

#include "foundation/DTimes.h"
#include "foundation/SetupData.h"
#include "foundation/VbText.h"
#include "meet/dialogs/SessionLists.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/paths/AppPaths.h"
#include "platform/printer/Printers.h"
#include "platform/prompts/Prompter.h"
#include "platform/prompts/ShowFailures.h"
#include "platform/widgets/ui/NamedControl.h"
#include "print/clsPrinters.h"
#include "seeding/CombinedSheets.h"
#include "seeding/dialogs/SeedingDialogParts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

CombineHeats::CombineHeats(Database &db, Prompter &prompter, clsPrinters &printer, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompter(prompter)
    , m_printer(printer)
{
    setWindowTitle(QStringLiteral("Combine heats"));
    setObjectName(QStringLiteral("CombineHeats"));
    setModal(true);

    const SeedingDialogParts::Lists lists = SeedingDialogParts::makeLists(this);
    m_lsSessions = lists.sessions;
    m_lsEvents = lists.events;
    // Extended selection lets one ">>" press move several events into the group.
    m_lsEvents->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *pick = namedControl<QPushButton>(this, ">>", "pickEvent");
    m_lsSeeds = new QListWidget(this);
    m_lsSeeds->setObjectName(QStringLiteral("lsSeeds"));
    auto *clearit = namedControl<QPushButton>(this, "Clear", "Clearit");
    auto *style = new QGroupBox(QStringLiteral("Seeding style"), this);
    m_opCombined = new QRadioButton(QStringLiteral("Combined"), style);
    m_opCombined->setObjectName(QStringLiteral("opCombined"));
    m_opCombined->setChecked(true);
    m_opAlterSex = new QRadioButton(QStringLiteral("Alternating sexes"), style);
    m_opAlterSex->setObjectName(QStringLiteral("opAlterSex"));
    m_fastSlow = namedControl<QCheckBox>(style, "Fastest to slowest", "FastSlow");
    auto *styleLayout = new QVBoxLayout(style);
    styleLayout->addWidget(m_opCombined);
    styleLayout->addWidget(m_opAlterSex);
    styleLayout->addWidget(m_fastSlow);
    auto *seedit = namedControl<QPushButton>(this, "Seed", "Seedit");
    auto *printit = namedControl<QPushButton>(this, "Print seeding", "Printit");
    auto *copiesLabel = new QLabel(QStringLiteral("Copies"), this);
    copiesLabel->setObjectName(QStringLiteral("Label1"));
    m_txCopies = new QLineEdit(QStringLiteral("1"), this);
    m_txCopies->setObjectName(QStringLiteral("txCopies"));
    m_ckTimers = namedControl<QCheckBox>(this, "Print timer's sheets", "ckTimers");
    m_ckScoreBoard = namedControl<QCheckBox>(this, "Save scorecd files", "ckScoreBoard");
    auto *closit = namedControl<QPushButton>(this, "Close", "Closit");
    m_lbStatus = new QLabel(this);
    m_lbStatus->setObjectName(QStringLiteral("lbStatus"));

    // Six columns, filled by the six texts each row appends in showCombinedSeeding.
    m_model = new QStandardItemModel(0, 6, this);
    m_model->setHorizontalHeaderLabels(
        { QStringLiteral("First"), QStringLiteral("Last"), QStringLiteral("Club"),
            QStringLiteral("Seed"), QStringLiteral("Heat"), QStringLiteral("Lane") });
    m_grid = SeedingDialogParts::makeGrid(this, m_model, "CseedGrid");

    auto *middle = new QVBoxLayout;
    middle->addWidget(pick);
    middle->addWidget(m_lsSeeds, 1);
    middle->addWidget(clearit);
    auto *options = new QVBoxLayout;
    options->addWidget(style);
    options->addWidget(seedit);
    options->addWidget(printit);
    options->addWidget(copiesLabel);
    options->addWidget(m_txCopies);
    options->addWidget(m_ckTimers);
    options->addWidget(m_ckScoreBoard);
    options->addStretch();
    options->addWidget(closit);
    // The group list stands between the lists and the options.
    SeedingDialogParts::layOut(this, lists, options, m_lbStatus, m_grid)
        ->insertLayout(1, middle, 2);

    connect(m_lsSessions, &QListWidget::itemClicked, this, &CombineHeats::sessionChosen);
    connect(pick, &QPushButton::clicked, this, &CombineHeats::pickEvents);
    // Clear empties only the group list. m_shownGroup keeps the last seeding, so Print still
    // prints its heats, but with no event headings and no timer sheets, because listed is then
    // empty.
    connect(clearit, &QPushButton::clicked, m_lsSeeds, &QListWidget::clear);
    connect(seedit, &QPushButton::clicked, this, &CombineHeats::seedIt);
    connect(printit, &QPushButton::clicked, this, &CombineHeats::printIt);
    connect(closit, &QPushButton::clicked, this, &QDialog::close);

    guarded([this] {
        SeedingDialogParts::openModels(
            m_db, m_prompter, m_sessions, m_seeding, m_events, m_lsSessions);
    });
    // Seeding needs sessions to pick events from.
    if (m_lsSessions->count() == 0)
        m_lbStatus->setText(QStringLiteral("First define 1 or more sessions"));
    // Read once per dialog. An empty path falls back to the current folder when the files are
    // written.
    m_scoreboardFolder = SetupData().getScoreboardPath();
}

CombineHeats::~CombineHeats() = default;

void CombineHeats::guarded(const std::function<void()> &body)
{
    showFailures(m_prompter, body);
}

// Each item carries its event key in Qt::UserRole, copied along from the event list by clone().
QList<int> CombineHeats::groupKeys() const
{
    QList<int> keys;
    for (int i = 0; i < m_lsSeeds->count(); ++i)
        keys << m_lsSeeds->item(i)->data(Qt::UserRole).toInt();
    return keys;
}

void CombineHeats::sessionChosen()
{
    QListWidgetItem *item = m_lsSessions->currentItem();
    if (!item)
        return;
    guarded(
        [&] { SessionLists::fillEvents(m_events, item->data(Qt::UserRole).toInt(), m_lsEvents); });
}

void CombineHeats::pickEvents()
{
    for (int i = 0; i < m_lsEvents->count(); ++i) {
        QListWidgetItem *item = m_lsEvents->item(i);
        // No check for duplicates: the same event picked twice is added twice.
        if (item->isSelected())
            m_lsSeeds->addItem(item->clone());
    }
}

void CombineHeats::seedIt()
{
    const QList<int> keys = groupKeys();
    const bool combined = m_opCombined->isChecked();
    // A pooled seeding needs at least two events, while alternating sexes works with one. For
    // example, a group of one event returns here only when Combined is checked.
    if (combined ? keys.size() < 2 : keys.isEmpty())
        return;
    guarded([&] {
        QStringList moved;
        {
            // The busy pointer is scoped to the seeding call and is gone before the grid refresh
            // and any message.
            BusyPointer busy(m_prompter);
            if (combined)
                m_seeding.seedCombined(keys, m_fastSlow->isChecked());
            else
                moved = m_seeding.seedAlternatingSexes(keys, m_fastSlow->isChecked());
        }
        // The grid and Print follow this group until the next seeding, even if the list is edited
        // in between.
        m_shownGroup = keys;
        showCombinedSeeding();
        if (!moved.isEmpty())
            m_prompter.message(QStringLiteral("These swimmers are neither F nor M and their lane "
                                              "is now taken by the group; they are in no heat:\n")
                    + moved.join(QLatin1Char('\n')),
                Prompter::OkOnly | Prompter::Exclamation);
    });
}

void CombineHeats::showCombinedSeeding()
{
    m_model->removeRows(0, m_model->rowCount());
    QHash<int, int> strokeKeys; // by event key
    // Each event of the group is loaded once for its stroke key, so every row's seed is formatted
    // for its own event.
    for (int key : std::as_const(m_shownGroup)) {
        m_events.getEvent(key);
        strokeKeys.insert(key, m_events.strokeKey());
    }
    for (Recordset rows = m_seeding.combinedSeeding(m_shownGroup); !rows.eof(); rows.moveNext()) {
        const QString seed = DTimes::formatted(rows.getSingle(QStringLiteral("SeedTime")),
            strokeKeys.value(rows.getInt(QStringLiteral("EventKey"))));
        QList<QStandardItem *> items;
        for (const QString &text : { rows.getText(QStringLiteral("Frname")),
                 rows.getText(QStringLiteral("Lname")), rows.getText(QStringLiteral("TeamCode")),
                 seed, QString::number(rows.getInt(QStringLiteral("Heat"))),
                 QString::number(rows.getInt(QStringLiteral("Lane"))) })
            items << new QStandardItem(text);
        m_model->appendRow(items);
    }
    // The scoreboard files are rewritten on every refresh while the box is ticked, into the folder
    // read at construction.
    if (m_ckScoreBoard->isChecked()) {
        const QString folder = m_scoreboardFolder.isEmpty() ? AppPaths::inCurrentFolder(QString())
                                                            : m_scoreboardFolder;
        m_seeding.writeCombinedSeedFiles(m_shownGroup, folder);
    }
}

void CombineHeats::printIt()
{
    // Before a seeding there are no shown rows: nothing to print.
    if (m_shownGroup.isEmpty())
        return;
    // The copies text is rounded to the nearest whole number. A count of 0 or below prints no heat
    // sheet, but timer sheets still print when ticked.
    const int copies = int(std::nearbyint(Val(m_txCopies->text())));
    // One press, one job, out before the window closes.
    const PrintJob press({}, PrintJob::OwnFile);
    guarded([&] {
        // The headings and timer sheets follow the group list as it stands now, which may differ
        // from the seeded group shown in the grid.
        const QList<int> listed = groupKeys();
        for (int copy = 1; copy <= copies; ++copy)
            CombinedSheets::printHeatSheet(
                m_db, m_seeding, m_page, m_printer, listed, m_shownGroup);
        if (m_ckTimers->isChecked())
            CombinedSheets::printTimerSheets(m_db, m_seeding, m_printer, listed);
    });
}
