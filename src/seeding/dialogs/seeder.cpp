/*
 * Dialog that seeds prelims and timed finals, for one event or for every event of a session, and
 * shows an event's seed order from tmpSeed in a read-only grid. Choosing a session fills the event
 * list. Choosing an event checks "Selected event" and shows that event's stored order through
 * Seeding::showSeedOrder and SeedOrderModel::reload. Seed/Print reseeds the events under one
 * transaction with the dialog's options. Only for events whose seeding was committed does it print
 * seed sheets, write scoreboard files and print timer sheets. The printer and print page are made
 * on first use and kept; m_currentEvent is the event the grid shows and the scoreboard button
 * writes.
 */
#include "seeding/dialogs/seeder.h"

#include "foundation/VbText.h"
#include "foundation/times.h"
#include "meet/dialogs/SessionLists.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/printer/Printers.h"
#include "platform/prompts/Prompter.h"
#include "platform/prompts/ShowFailures.h"
#include "platform/widgets/ui/NamedControl.h"
#include "platform/widgets/ui/UpDownArrows.h"
#include "print/clsPrinters.h"
#include "seeding/dialogs/SeedRowsModel.h"
#include "seeding/dialogs/SeedingDialogParts.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// The seed order in tmpSeed (insertion order, fastest first): first name, last name, club,
// seed time, heat, lane and the "Scr" mark. Read into memory when shown; the mark is written
// back to its tmpSeed row at once.
struct SeedOrderRow
{
    // tmpSeed's rowid for this row; toggleScratch uses it to find the row.
    qint64 rowId = 0;
    // Columns in the query's order after rowid: first name, last name, club, seed time, heat,
    // lane, and Scratch at index 6.
    QVariant values[7];
};

class SeedOrderModel : public SeedRowsModel<SeedOrderRow>
{
public:
    static constexpr int ScratchColumn = 6;

    explicit SeedOrderModel(Database &db, QObject *parent)
        : SeedRowsModel(db,
            { QStringLiteral("Frname"), QStringLiteral("Lname"), QStringLiteral("Club"),
                QStringLiteral("Seed"), QStringLiteral("Ht"), QStringLiteral("Ln"),
                QStringLiteral("Scr") },
            parent)
    { }

    void reload()
    {
        beginResetModel();
        m_rows.clear();
        // Rows are read in rowid order, which is the order they went into tmpSeed.
        Statement &rows = m_db.prepare(
            QStringLiteral("SELECT rowid, Frname, Lname, TeamCode, seedTime, Heat, Lane, Scratch "
                           "FROM tmpSeed ORDER BY rowid"));
        while (rows.step()) {
            SeedOrderRow row;
            row.rowId = rows.int64Value(0);
            // Column 0 is the rowid, so value(c + 1) maps grid columns 0 to 6 onto query columns 1
            // to 7.
            for (int c = 0; c < 7; ++c)
                row.values[c] = rows.value(c + 1);
            m_rows.append(row);
        }
        // The prepared statement is reset after the read.
        rows.reset();
        endResetModel();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only DisplayRole is answered, and makeGrid's default NoEditTriggers keeps this grid
        // read-only.
        if (!index.isValid() || role != Qt::DisplayRole)
            return {};
        const QVariant &value = m_rows.at(index.row()).values[index.column()];
        // Column 3 holds the seed time and is shown through timeText.
        if (index.column() == 3)
            return timeText(value);
        // A non-zero mark shows "X"; 0 shows an empty cell.
        if (index.column() == ScratchColumn)
            return value.toInt() != 0 ? QStringLiteral("X") : QString();
        return value;
    }

    // Flips the row's mark in tmpSeed only.
    void toggleScratch(int row)
    {
        if (row < 0 || row >= m_rows.size())
            return;
        SeedOrderRow &r = m_rows[row];
        // The mark turns on from 0 and off from any other value; it is stored back as -1 or 0.
        const bool on = r.values[ScratchColumn].toInt() == 0;
        m_db.prepare(QStringLiteral("UPDATE tmpSeed SET Scratch = ? WHERE rowid = ?"))
            .run({ on, r.rowId });
        r.values[ScratchColumn] = on ? -1 : 0;
        emit dataChanged(index(row, ScratchColumn), index(row, ScratchColumn));
    }
};

seeder::seeder(Database &db, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Seed prelims and timed finals"));
    setModal(true);

    const SeedingDialogParts::Lists lists = SeedingDialogParts::makeLists(this);
    m_lsSessions = lists.sessions;
    m_lsEvents = lists.events;
    // Extended selection lets Reprint cover several events at once. Seeding one event, and
    // deleting, use only the current item.
    m_lsEvents->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto *seedFrame = new QGroupBox(QStringLiteral("Seed"), this);
    seedFrame->setObjectName(QStringLiteral("Frame1"));
    m_opSession = new QRadioButton(QStringLiteral("Entire session"), seedFrame);
    m_opSession->setObjectName(QStringLiteral("opSession"));
    // Entire session is the starting choice, so Seed/Print covers the whole list until an event is
    // clicked.
    m_opSession->setChecked(true);
    m_opEvent = new QRadioButton(QStringLiteral("Selected event"), seedFrame);
    m_opEvent->setObjectName(QStringLiteral("opEvent"));
    auto *seedLayout = new QVBoxLayout(seedFrame);
    seedLayout->addWidget(m_opSession);
    seedLayout->addWidget(m_opEvent);

    auto *seedit = namedControl<QPushButton>(this, "Seed/Print", "Seedit");
    m_ftoslow = namedControl<QCheckBox>(this, "Fastest to slowest", "ftoslow");
    m_ckLimit = namedControl<QCheckBox>(this, "Limit heats to max", "ckLimit");
    m_ckLimit->setToolTip(QStringLiteral("Only works for timed finals"));
    m_txLimit = new QLineEdit(QStringLiteral("0"), this);
    m_txLimit->setObjectName(QStringLiteral("txLimit"));
    // The limit box stays disabled, holding "0", until "Limit heats to max" is checked.
    m_txLimit->setEnabled(false);
    m_txLimit->setToolTip(QStringLiteral("Leave as 0 for heats to seed"));

    auto *printFrame = new QGroupBox(QStringLiteral("Print"), this);
    printFrame->setObjectName(QStringLiteral("Frame2"));
    m_ckSeeding = namedControl<QCheckBox>(printFrame, "Seeding", "ckSeeding");
    auto *copiesLabel = new QLabel(QStringLiteral("Copies"), printFrame);
    copiesLabel->setObjectName(QStringLiteral("Label1"));
    m_txCopies = new QLineEdit(QStringLiteral("1"), printFrame);
    m_txCopies->setObjectName(QStringLiteral("txCopies"));
    const UpDownArrows upDown = makeUpDownArrows(printFrame);
    m_ckTimerSheets = namedControl<QCheckBox>(printFrame, "Timer's sheets", "ckTimerSheets");
    // Enabled with the timer sheets; no printout of this dialog depends on it.
    m_ckTwoPerpage = namedControl<QCheckBox>(printFrame, "2 per page", "ckTwoPerpage");
    m_ckTwoPerpage->setEnabled(false);
    auto *printLayout = new QGridLayout(printFrame);
    printLayout->addWidget(m_ckSeeding, 0, 0, 1, 3);
    printLayout->addWidget(copiesLabel, 1, 0);
    printLayout->addWidget(m_txCopies, 1, 1);
    printLayout->addWidget(upDown.box, 1, 2);
    printLayout->addWidget(m_ckTimerSheets, 2, 0, 1, 3);
    printLayout->addWidget(m_ckTwoPerpage, 3, 0, 1, 3);

    m_ckScoreBoard = namedControl<QCheckBox>(this, "Save Scorebd files", "ckScoreBoard");
    m_ckScoreBoard->setToolTip(QStringLiteral("Save all scoreboard files whenever you seed"));
    auto *scbd = namedControl<QPushButton>(this, "Scorebd file", "Scbd");
    scbd->setToolTip(QStringLiteral(
        "Save the seeding file for the scoreboard; the folder is kept for later seeding"));
    auto *delSeed = namedControl<QPushButton>(this, "Delete", "delSeed");
    delSeed->setToolTip(QStringLiteral("Delete previous seeding"));
    auto *reprint = namedControl<QPushButton>(this, "Reprint existing seeding", "reprint");
    reprint->setToolTip(QStringLiteral("Print seeding after revising it in Results"));
    auto *closit = namedControl<QPushButton>(this, "Close", "Closit");

    m_model = new SeedOrderModel(m_db, this);
    m_seedGrid = SeedingDialogParts::makeGrid(this, m_model, "seedGrid");
    m_lbStatus = new QLabel(this);
    m_lbStatus->setObjectName(QStringLiteral("lbStatus"));

    auto *options = new QVBoxLayout;
    options->addWidget(seedFrame);
    options->addWidget(seedit);
    options->addWidget(m_ftoslow);
    options->addWidget(m_ckLimit);
    options->addWidget(m_txLimit);
    options->addWidget(printFrame);
    options->addWidget(m_ckScoreBoard);
    options->addWidget(scbd);
    options->addWidget(delSeed);
    options->addWidget(reprint);
    options->addStretch();
    options->addWidget(closit);
    SeedingDialogParts::layOut(this, lists, options, m_lbStatus, m_seedGrid);

    connect(m_lsSessions, &QListWidget::itemClicked, this, &seeder::sessionChosen);
    connect(m_lsEvents, &QListWidget::itemClicked, this, &seeder::eventChosen);
    // Choosing Entire session clears the event selection, so Delete and Reprint find no selected
    // event afterward.
    connect(m_opSession, &QRadioButton::clicked, m_lsEvents, &QListWidget::clearSelection);
    connect(seedit, &QPushButton::clicked, this, &seeder::seedIt);
    connect(reprint, &QPushButton::clicked, this, &seeder::reprintIt);
    connect(delSeed, &QPushButton::clicked, this, &seeder::deleteSeeding);
    connect(scbd, &QPushButton::clicked, this, &seeder::scoreboardFile);
    connect(upDown.up, &QToolButton::clicked, this, &seeder::copiesUp);
    connect(upDown.down, &QToolButton::clicked, this, &seeder::copiesDown);
    connect(closit, &QPushButton::clicked, this, &QDialog::close);
    // Unchecking puts the text back to "0", so options() passes a heat limit of 0 again.
    connect(m_ckLimit, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            m_txLimit->setText(QStringLiteral("0"));
        m_txLimit->setEnabled(on);
    });
    // The "2 per page" box follows the timer sheets box; it starts disabled to match the unchecked
    // state.
    connect(m_ckTimerSheets, &QCheckBox::toggled, m_ckTwoPerpage, &QCheckBox::setEnabled);
    connect(m_seedGrid, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == SeedOrderModel::ScratchColumn)
            guarded([&] { m_model->toggleScratch(index.row()); });
    });

    guarded([this] {
        SeedingDialogParts::openModels(
            m_db, m_prompter, m_sessions, m_seeding, m_events, m_lsSessions);
    });
    if (m_lsSessions->count() == 0)
        m_lbStatus->setText(QStringLiteral("You must first define 1 or more sessions"));
    m_scoreboardFolder = m_setup.getScoreboardPath();
}

seeder::~seeder() = default;

void seeder::guarded(const std::function<void()> &body)
{
    showFailures(m_prompter, body);
}

clsPrinters &seeder::printer()
{
    // The printer is made on the first print and kept for later presses.
    if (!m_printer)
        m_printer = std::make_unique<clsPrinters>();
    return *m_printer;
}

Seeding::SeedOptions seeder::options()
{
    Seeding::SeedOptions options;
    // circle reads the final flag of whichever event m_events holds. seedOneEvent loads the event
    // it seeds just before calling this.
    options.circle = m_events.final();
    options.fastestFirst = m_ftoslow->isChecked();
    // When the limit box is unchecked its text is "0", so heatLimit is 0.
    options.heatLimit = ValInt(m_txLimit->text());
    return options;
}

void seeder::sessionChosen()
{
    QListWidgetItem *item = m_lsSessions->currentItem();
    if (!item)
        return;
    // Picking a session switches back to seeding the entire session.
    m_opSession->setChecked(true);
    guarded(
        [&] { SessionLists::fillEvents(m_events, item->data(Qt::UserRole).toInt(), m_lsEvents); });
}

void seeder::eventChosen()
{
    // Selected event is checked even when the click deselects the item; the method then returns
    // without showing anything.
    m_opEvent->setChecked(true);
    QListWidgetItem *item = m_lsEvents->currentItem();
    if (!item || !item->isSelected())
        return;
    guarded([&] { showEvent(item->data(Qt::UserRole).toInt()); });
}

// The event becomes the current one and its seed order is shown as stored.
void seeder::showEvent(int eventKey)
{
    m_currentEvent = eventKey;
    m_events.getEvent(eventKey);
    m_lbStatus->setText(m_events.geteventstringNoTabs());
    m_seeding.showSeedOrder(eventKey);
    m_model->setStrokeKey(m_events.strokeKey());
    m_model->reload();
}

// Unlike showEvent, this reseeds the event with the current options before reloading the grid.
void seeder::seedOneEvent(int eventKey)
{
    m_currentEvent = eventKey;
    m_events.getEvent(eventKey);
    m_lbStatus->setText(m_events.geteventstringNoTabs());
    // getEvent comes first, so options() takes this event's final flag.
    m_seeding.reseedEvent(eventKey, options());
    m_model->setStrokeKey(m_events.strokeKey());
    m_model->reload();
}

void seeder::printCopies(int eventKey)
{
    // The print page is made on first use and shared by every later print.
    if (!m_page)
        m_page = std::make_unique<printPage>();
    m_seeding.printSeedSheets(*m_page, printer(), eventKey, ValInt(m_txCopies->text()));
}

void seeder::seedIt()
{
    QList<int> rows;
    // Entire session covers every row in the list, whether it is selected or not.
    if (m_opSession->isChecked()) {
        for (int i = 0; i < m_lsEvents->count(); ++i)
            rows << i;
    } else if (m_lsEvents->currentItem() && m_lsEvents->currentItem()->isSelected()) {
        rows << m_lsEvents->currentRow();
    }
    // The busy pointer lasts for the whole method, through printing as well as seeding.
    BusyPointer busy(m_prompter);
    // What one press prints is one job, out before the next press and not at the close.
    const PrintJob press({}, PrintJob::OwnFile);
    // The events are seeded in one transaction, each in a savepoint of its own: one commit for
    // the command, and an event that fails is rolled back alone. Sheets and scoreboard files
    // are made only once the seeding is committed, so none shows a seeding that was not kept.
    QList<int> seeded;
    const QString failure = SeedingDialogParts::failureOf([&] {
        Transaction tx(m_db);
        for (int row : std::as_const(rows)) {
            QListWidgetItem *item = m_lsEvents->item(row);
            // The list follows the seeding, so the event being seeded is the highlighted one.
            m_lsEvents->setCurrentItem(item);
            const int eventKey = item->data(Qt::UserRole).toInt();
            const QString eventFailure
                = SeedingDialogParts::failureOf([&] { seedOneEvent(eventKey); });
            if (!eventFailure.isNull()) {
                m_prompter.message(QStringLiteral("Event %1 could not be seeded: %2\nIts seeding "
                                                  "is as it was, and the events after it in the "
                                                  "list were not seeded.")
                                       .arg(item->text().simplified(), eventFailure),
                    Prompter::OkOnly | Prompter::Critical);
                // The first failed event stops the loop. Events seeded before it stay in seeded.
                break;
            }
            seeded << eventKey;
        }
        // The commit runs even after a break, so the events before the failed one keep their new
        // seeding.
        tx.commit();
    });
    if (!failure.isNull()) {
        m_prompter.message(QStringLiteral("The seeding could not be saved: %1\nEvery event's "
                                          "seeding is as it was.")
                               .arg(failure),
            Prompter::OkOnly | Prompter::Critical);
        // Nothing is printed or written after a failed save. The grid is reloaded from the stored
        // order of the event it showed.
        seeded.clear();
        if (m_currentEvent > 0)
            guarded([&] { showEvent(m_currentEvent); });
    }
    // Each event's printing runs in its own guarded call, so a failure for one event does not stop
    // the rest.
    for (int eventKey : std::as_const(seeded)) {
        guarded([&] {
            if (m_ckSeeding->isChecked())
                printCopies(eventKey);
            saveScoreboardFile(eventKey);
        });
    }
    // Timer sheets come after every heat sheet, one job per event, in list order.
    if (m_ckTimerSheets->isChecked()) {
        // For example, seeding events 3 and 5 prints heat sheets 3 and 5, then timer sheets 3 and
        // 5.
        for (int eventKey : std::as_const(seeded))
            guarded([&] { printTimerSheets(eventKey); });
    }
}

void seeder::reprintIt()
{
    // Reprint covers every selected event, whichever radio button is checked, and prints the
    // stored seeding without reseeding.
    const PrintJob press({}, PrintJob::OwnFile);
    // One guarded call wraps the whole loop, so the first failure stops the events after it.
    guarded([this] {
        for (int i = 0; i < m_lsEvents->count(); ++i) {
            QListWidgetItem *item = m_lsEvents->item(i);
            if (!item->isSelected())
                continue;
            const int eventKey = item->data(Qt::UserRole).toInt();
            printCopies(eventKey);
            if (m_ckTimerSheets->isChecked())
                printTimerSheets(eventKey);
        }
    });
}

void seeder::deleteSeeding()
{
    QListWidgetItem *item = m_lsEvents->currentItem();
    // Only the current item is deleted, and only while it is selected.
    if (!item || !item->isSelected())
        return;
    guarded([&] {
        // The seeding table is opened before the delete. The grid is not reloaded afterward.
        m_seeding.openTable();
        m_seeding.deleteSeeding(item->data(Qt::UserRole).toInt());
    });
}

QString seeder::scoreboardPath(int eventKey) const
{
    return SeedingDialogParts::scoreboardPath(m_scoreboardFolder, eventKey);
}

void seeder::scoreboardFile()
{
    const QString chosen = m_prompter.saveFileName(QStringLiteral("Save scoreboard file"),
        QStringLiteral("Scoreboard files (*.scb)"), scoreboardPath(m_currentEvent));
    if (chosen.isEmpty())
        return;
    guarded([&] {
        // The folder is kept only when writeSeedFile reports success, so a failed write leaves the
        // old folder.
        if (!m_seeding.writeSeedFile(m_currentEvent, chosen))
            return;
        SeedingDialogParts::keepScoreboardFolder(m_setup, m_scoreboardFolder, chosen);
    });
}

void seeder::saveScoreboardFile(int eventKey)
{
    if (m_ckScoreBoard->isChecked())
        m_seeding.writeSeedFile(eventKey, scoreboardPath(eventKey));
}

void seeder::printSeeding(int eventKey)
{
    if (!m_page)
        m_page = std::make_unique<printPage>();
    // The seed sheet is added to the shared page with the kept printer.
    m_seeding.addSeedSheet(*m_page, printer(), eventKey, true);
}

void seeder::printTimerSheets(int eventKey)
{
    // These timer sheets are always the first-swim kind, whichever seeding produced them.
    m_seeding.printTimers(eventKey, Seeding::TimerRound::FirstSwims, printer());
}

void seeder::copiesUp()
{
    // The copy count is parsed with ValInt, raised by one and written back as text.
    m_txCopies->setText(Str(ValInt(m_txCopies->text()) + 1));
}

void seeder::copiesDown()
{
    // The count never drops below 1: "1" stays 1 and "0" becomes 1.
    m_txCopies->setText(Str(std::max(ValInt(m_txCopies->text()) - 1, 1)));
}
