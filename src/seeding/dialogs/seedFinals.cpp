/*
 * Dialog that seeds one later round of an event (semifinals, finals, or finals from semifinals)
 * and shows that round in an editable grid. Choosing a session fills the event list with only the
 * events that have finals. Choosing an event reads the round's rows into LaterRoundModel.
 * Seed/Print asks Seeding to place the round, reloads the grid, and then prints and writes files
 * as the check boxes ask. Grid edits go straight to the database: heat and lane to the Seeding
 * row, the scratch mark to the Results row. m_eventKey links the chosen event to the scoreboard
 * button.
 */
#include "seeding/dialogs/seedFinals.h"

#include "foundation/VbText.h"
#include "foundation/times.h"
#include "meet/dialogs/SessionLists.h"
#include "platform/db/Database.h"
#include "platform/printer/Printers.h"
#include "platform/prompts/Prompter.h"
#include "platform/prompts/ShowFailures.h"
#include "platform/widgets/ui/NamedControl.h"
#include "print/clsPrinters.h"
#include "seeding/dialogs/SeedRowsModel.h"
#include "seeding/dialogs/SeedingDialogParts.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// The round's rows for the grid, read into memory when shown: Frname, Lname, Club and Prelim
// locked; Scr toggled by a click and written to Results.Scratch, Ht and Ln typed and written to
// the swim's Seeding row at once.
struct LaterRoundRow
{
    // Key of the swim's Results row; toggleScratch writes the Scratch mark under it.
    int resultKey = 0;
    // Key of the swim's Seeding row; setData writes Heat and Lane under it.
    int seedKey = 0;
    // Indexed by LaterRoundModel::Column, from Frname (0) to Ln (6).
    QVariant values[7];
};

class LaterRoundModel : public SeedRowsModel<LaterRoundRow>
{
public:
    enum Column { Frname, Lname, Club, Prelim, Scr, Ht, Ln, Columns };

    LaterRoundModel(Database &db, QObject *parent)
        : SeedRowsModel(db,
            { QStringLiteral("Frname"), QStringLiteral("Lname"), QStringLiteral("Club"),
                QStringLiteral("Prelim"), QStringLiteral("Scr"), QStringLiteral("Ht"),
                QStringLiteral("Ln") },
            parent)
    { }

    void load(Recordset rows)
    {
        // The reset brackets the whole refill, so attached views drop indexes into the old rows.
        beginResetModel();
        m_rows.clear();
        // A closed recordset gives an empty grid instead of a read. The loop advances its own copy
        // of the recordset.
        for (; rows.isOpen() && !rows.eof(); rows.moveNext()) {
            LaterRoundRow row;
            row.resultKey = rows.getInt(QStringLiteral("ResultKey"));
            row.seedKey = rows.getInt(QStringLiteral("SeedKey"));
            row.values[Frname] = rows.getText(QStringLiteral("Frname"));
            row.values[Lname] = rows.getText(QStringLiteral("Lname"));
            row.values[Club] = rows.getText(QStringLiteral("TeamCode"));
            row.values[Prelim] = rows.getSingle(QStringLiteral("PrelimSeed"));
            // The mark is kept as -1 or 0, the same values toggleScratch writes; data tests it
            // only for non-zero.
            row.values[Scr] = rows.getBool(QStringLiteral("Scratch")) ? -1 : 0;
            row.values[Ht] = rows.getInt(QStringLiteral("Heat"));
            row.values[Ln] = rows.getInt(QStringLiteral("Lane"));
            m_rows.append(row);
        }
        endResetModel();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        const QVariant &value = m_rows.at(index.row()).values[index.column()];
        // The Scr column shows only a check box: its check state comes from the value, and the
        // display test below gives it no text.
        if (role == Qt::CheckStateRole && index.column() == Scr)
            return value.toInt() != 0 ? Qt::Checked : Qt::Unchecked;
        // EditRole returns the raw value, so an editor starts from the stored number: lane 12
        // edits as 12, not as "Alt".
        if (role == Qt::EditRole)
            return value;
        if (role != Qt::DisplayRole || index.column() == Scr)
            return {};
        if (index.column() == Prelim)
            return timeText(value);
        // Lanes 11 to 15 read "Alt": lane 13 shows "Alt", while lanes 10 and 16 show their
        // numbers.
        if (index.column() == Ln && value.toInt() >= 11 && value.toInt() <= 15)
            return QStringLiteral("Alt");
        return value;
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        // Only Ht and Ln accept typing. Scr changes through the dialog's click handler, because
        // setData refuses that column.
        if (index.column() == Ht || index.column() == Ln)
            f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole
            || (index.column() != Ht && index.column() != Ln))
            return false;
        bool ok = false;
        // The text is trimmed and must parse whole as an integer: " 4 " gives 4, while "4a" or an
        // empty cell is refused and nothing is written.
        const int number = value.toString().trimmed().toInt(&ok);
        if (!ok)
            return false;
        LaterRoundRow &row = m_rows[index.row()];
        // The database is written before the cached value. If exec throws, the row keeps its old
        // number and no dataChanged is sent.
        m_db.exec(index.column() == Ht
                ? QStringLiteral("UPDATE Seeding SET Heat = ? WHERE SeedKey = ?")
                : QStringLiteral("UPDATE Seeding SET Lane = ? WHERE SeedKey = ?"),
            { number, row.seedKey });
        row.values[index.column()] = number;
        emit dataChanged(index, index);
        return true;
    }

    void toggleScratch(int r)
    {
        if (r < 0 || r >= m_rows.size())
            return;
        LaterRoundRow &row = m_rows[r];
        // The mark turns on when it is 0 and off otherwise: -1 becomes 0, and 0 becomes -1.
        const bool on = row.values[Scr].toInt() == 0;
        m_db.exec(QStringLiteral("UPDATE Results SET Scratch = ? WHERE ResultKey = ?"),
            { on, row.resultKey });
        row.values[Scr] = on ? -1 : 0;
        emit dataChanged(index(r, Scr), index(r, Scr));
    }
};

namespace {

// Finals falls out of the switch to the default caption, as does any value outside the three
// cases.
QString captionOf(Seeding::LaterRound round)
{
    switch (round) {
    case Seeding::LaterRound::Semifinals:
        return QStringLiteral("Seed Semifinals");
    case Seeding::LaterRound::FinalsFromSemis:
        return QStringLiteral("Seed finals from semifinals");
    case Seeding::LaterRound::Finals:
        break;
    }
    return QStringLiteral("Seed Finals");
}

} // namespace

seedFinals::seedFinals(Seeding::LaterRound round, Database &db, Prompter &prompter,
    clsPrinters &printer, ProgramPrinter printProgram, QWidget *parent)
    : QDialog(parent)
    , m_round(round)
    , m_db(db)
    , m_prompter(prompter)
    , m_printer(printer)
    , m_printProgram(std::move(printProgram))
{
    setWindowTitle(captionOf(round));
    setObjectName(round == Seeding::LaterRound::Finals ? QStringLiteral("seedFinals")
            : round == Seeding::LaterRound::Semifinals ? QStringLiteral("SeedSemis")
                                                       : QStringLiteral("SeedFinalfromSemi"));
    setModal(true);

    const SeedingDialogParts::Lists lists = SeedingDialogParts::makeLists(this);
    m_lsSessions = lists.sessions;
    m_lsEvents = lists.events;
    m_lbStatus = new QLabel(QStringLiteral(" "), this);
    m_lbStatus->setObjectName(QStringLiteral("lbStatus"));
    auto *seedit = namedControl<QPushButton>(this, "Seed/Print", "Seedit");
    m_ckPrintsheets = namedControl<QCheckBox>(this, "Print seeding", "ckPrintsheets");
    m_ckTimerSheets = namedControl<QCheckBox>(this, "Print timers sheets", "ckTimerSheets");
    auto *scbd = namedControl<QPushButton>(this, "Scoreboard file...", "Scbd");
    scbd->setToolTip(QStringLiteral("Write file for Colorado scoreboard"));
    m_ckScoreFiles = namedControl<QCheckBox>(this, "Save scorebd files", "ckScoreFiles");
    auto *closit = namedControl<QPushButton>(this, "Close", "Closit");

    m_model = new LaterRoundModel(m_db, this);
    // Double click, F2 or any key starts an editor. The model's flags still limit editing to Ht
    // and Ln.
    m_seedGrid = SeedingDialogParts::makeGrid(this, m_model, "seedGrid",
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
            | QAbstractItemView::AnyKeyPressed);

    auto *options = new QVBoxLayout;
    options->addWidget(seedit);
    options->addWidget(m_ckPrintsheets);
    options->addWidget(m_ckTimerSheets);
    options->addWidget(scbd);
    options->addWidget(m_ckScoreFiles);
    options->addStretch();
    options->addWidget(closit);
    SeedingDialogParts::layOut(this, lists, options, m_lbStatus, m_seedGrid);

    connect(m_lsSessions, &QListWidget::itemClicked, this, &seedFinals::sessionChosen);
    connect(m_lsEvents, &QListWidget::itemClicked, this, &seedFinals::eventChosen);
    connect(seedit, &QPushButton::clicked, this, &seedFinals::seedIt);
    connect(scbd, &QPushButton::clicked, this, &seedFinals::scoreboardFile);
    connect(closit, &QPushButton::clicked, this, &QDialog::close);
    // A click on the Scr column flips the mark. It runs through guarded, so a database error does
    // not leave the slot as an exception.
    connect(m_seedGrid, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == LaterRoundModel::Scr)
            guarded([&] { m_model->toggleScratch(index.row()); });
    });

    // The models open only after the session list exists, because openModels fills it. If opening
    // fails or finds no sessions, the count check below shows the hint.
    guarded([this] {
        SeedingDialogParts::openModels(
            m_db, m_prompter, m_sessions, m_seeding, m_events, m_lsSessions);
    });
    if (m_lsSessions->count() == 0)
        m_lbStatus->setText(QStringLiteral("First define 1 or more sessions"));
    // An empty stored folder makes scoreboardPath fall back to the current folder.
    m_scoreboardFolder = m_setup.getScoreboardPath();
}

seedFinals::~seedFinals() = default;

void seedFinals::guarded(const std::function<void()> &body)
{
    showFailures(m_prompter, body);
}

void seedFinals::sessionChosen()
{
    QListWidgetItem *item = m_lsSessions->currentItem();
    if (!item)
        return;
    guarded([&] {
        // The session key is stored in each item's UserRole.
        SessionLists::fillEvents(m_events, item->data(Qt::UserRole).toInt(), m_lsEvents);
        // Only events with finals have a later round.
        for (int i = m_lsEvents->count() - 1; i >= 0; --i) {
            const int key = m_lsEvents->item(i)->data(Qt::UserRole).toInt();
            if (m_db.scalar(QStringLiteral("SELECT Final FROM Events WHERE EventKey = ?"), { key })
                    .toInt()
                == 0)
                delete m_lsEvents->takeItem(i);
        }
    });
}

void seedFinals::eventChosen()
{
    QListWidgetItem *item = m_lsEvents->currentItem();
    if (!item)
        return;
    guarded([&] {
        // m_eventKey is set first, so the scoreboard button targets this event even if the load
        // below fails.
        m_eventKey = item->data(Qt::UserRole).toInt();
        m_events.getEvent(m_eventKey);
        m_lbStatus->setText(m_events.geteventstringNoTabs());
        m_model->setStrokeKey(m_events.strokeKey());
        m_model->load(m_seeding.laterRoundSeeding(m_eventKey, m_round, false));
    });
}

void seedFinals::seedIt()
{
    QListWidgetItem *item = m_lsEvents->currentItem();
    if (!item)
        return;
    // The event is read from the list's current item, not from the last eventChosen call, so the
    // highlighted event is the one seeded.
    m_eventKey = item->data(Qt::UserRole).toInt();
    const int eventKey = m_eventKey;
    // Semifinals use the semifinal heat count; both finals rounds use the finals heat count.
    const int heats = m_round == Seeding::LaterRound::Semifinals ? m_setup.getSemiHeats()
                                                                 : m_setup.Finalheats();
    // With no final heats every swimmer would land among the alternates: a meet director who
    // has not set the number yet is asked before anything is seeded.
    if (m_round != Seeding::LaterRound::Semifinals && heats == 0
        && m_prompter.message(QStringLiteral("Number of heats in finals is 0 (Setup > Meet "
                                             "parameters), so every finalist would be an "
                                             "alternate. Seed anyway?"),
               Prompter::YesNo | Prompter::Question)
            != Prompter::Yes)
        return;
    QString failure;
    {
        // The busy pointer is scoped to this block, so it is gone before any message box appears.
        BusyPointer busy(m_prompter);
        failure = SeedingDialogParts::failureOf(
            [&] { m_seeding.seedLaterRound(eventKey, m_round, heats); });
    }
    // On failure the method returns before reloading, printing or writing files, so no output
    // shows a round that was not placed.
    if (!failure.isNull()) {
        m_prompter.message(QStringLiteral("The round could not be seeded: %1\nIts seeding is as "
                                          "it was.")
                               .arg(failure),
            Prompter::OkOnly | Prompter::Critical);
        return;
    }
    // What one press prints is one job, out before the next press and not at the close.
    const PrintJob press({}, PrintJob::OwnFile);
    guarded([&] {
        m_events.getEvent(eventKey);
        m_model->setStrokeKey(m_events.strokeKey());
        // The grid is reloaded from the new seeding before anything is printed or written.
        m_model->load(m_seeding.laterRoundSeeding(eventKey, m_round));
        // The program prints only when the box is checked and the caller supplied a printer
        // function.
        if (m_ckPrintsheets->isChecked() && m_printProgram) {
            m_events.setEventKey(eventKey);
            m_printProgram(eventKey, m_events.getEventString(0));
        }
        // saveScoreboardFile checks its own box, so this call writes nothing when "Save scorebd
        // files" is off.
        saveScoreboardFile(eventKey);
        if (m_ckTimerSheets->isChecked())
            m_seeding.printTimers(eventKey,
                m_round == Seeding::LaterRound::Semifinals ? Seeding::TimerRound::Semifinals
                                                           : Seeding::TimerRound::Finals,
                m_printer);
    });
}

QString seedFinals::scoreboardPath(int eventKey) const
{
    return SeedingDialogParts::scoreboardPath(m_scoreboardFolder, eventKey);
}

void seedFinals::saveScoreboardFile(int eventKey)
{
    if (m_ckScoreFiles->isChecked())
        m_seeding.writeLaterRoundSeedFile(eventKey, m_round, scoreboardPath(eventKey));
}

void seedFinals::scoreboardFile()
{
    // The suggested name uses the kept folder and m_eventKey, which is 0 until an event is chosen.
    const QString chosen = m_prompter.saveFileName(QStringLiteral("Save scoreboard file"),
        QStringLiteral("Scoreboard files (*.scb)"), scoreboardPath(m_eventKey));
    if (chosen.isEmpty())
        return;
    guarded([&] {
        // The folder is kept before the file is written, so it stays for later seeding even if the
        // write then throws.
        SeedingDialogParts::keepScoreboardFolder(m_setup, m_scoreboardFolder, chosen);
        // Before an event is chosen there is no round to write: only the folder is kept.
        if (m_eventKey > 0)
            m_seeding.writeLaterRoundSeedFile(m_eventKey, m_round, scoreboardPath(m_eventKey));
    });
}
