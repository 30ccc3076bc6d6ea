/*
 * Shows the split times of one result, whose key is taken from the window for the given lane when
 * the dialog is built. A BoundTableModel binds those Splits rows to the grid in Sequence order.
 * Edits pass through the Time column's display and edit converters and are written by the model.
 * addSplit and clearSplits write to the database directly and then refresh the model, so the grid
 * always re-reads the rows.
 */
#include "mainwindow/dialogs/EditSplits.h"

#include "foundation/times.h"
#include "mainwindow/CommandRegistry.h"
#include "meet/splits.h"
#include "platform/db/BoundTableModel.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/prompts/Prompter.h"
#include "platform/prompts/ShowFailures.h"
#include "platform/widgets/ui/NamedControl.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <functional>

namespace {

// Time is stored as a float and shown through times formatting. Typed text that setTypedText
// cannot parse yields nullopt, and the model refuses it with "Illegal time". Sequence is
// read-only, so numbering changes only through addSplit.
QList<BoundTableModel::Column> splitColumns()
{
    BoundTableModel::Column time;
    time.field = QStringLiteral("Time");
    time.caption = QStringLiteral("Time");
    time.display = [](const QVariant &stored) -> QVariant {
        times t;
        t.setSingle(stored.toFloat());
        return t.getFormatted();
    };
    time.edit = [](const QVariant &typed) -> std::optional<QVariant> {
        times t;
        if (!t.setTypedText(typed.toString()))
            return std::nullopt;
        return QVariant(t.getSingle());
    };
    time.refusal = QStringLiteral("Illegal time");
    BoundTableModel::Column sequence;
    sequence.field = QStringLiteral("Sequence");
    sequence.caption = QStringLiteral("Sequence");
    sequence.readOnly = true;
    return { time, sequence };
}

} // namespace

EditSplits::EditSplits(
    Database &db, MainWindowHost &window, int lane, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompter(prompter)
    , m_resultKey(window.getResultKey(lane))
{
    setObjectName(QStringLiteral("EditSplits"));
    setWindowTitle(QStringLiteral("Edit splits"));
    m_splitGrid = new QTableView(this);
    m_splitGrid->setObjectName(QStringLiteral("splitGrid"));
    m_splitGrid->verticalHeader()->hide();
    // If building the model fails, m_model stays null and both buttons return early.
    guarded([&] {
        m_model = new BoundTableModel(m_db,
            QStringLiteral("SELECT SplitKey, Time, Sequence FROM Splits WHERE ResultKey = ? "
                           "ORDER BY Sequence"),
            QVariantList { m_resultKey }, splitColumns(), this);
        // Model write errors appear as exclamation messages through the prompter.
        m_model->setErrorHandler([this](const QString &what) {
            m_prompter.message(what, Prompter::OkOnly | Prompter::Exclamation);
        });
        m_splitGrid->setModel(m_model);
    });

    auto *add = namedControl<QPushButton>(this, "Add split", "AddSplit", "Add a split after the last one");
    auto *clear
        = namedControl<QPushButton>(this, "Clear splits", "ClearSplits", "Remove all splits for this swimmer");
    auto *close = namedControl<QPushButton>(this, "Close", "Close", "Close window");
    connect(add, &QPushButton::clicked, this, &EditSplits::addSplit);
    connect(clear, &QPushButton::clicked, this, &EditSplits::clearSplits);
    connect(close, &QPushButton::clicked, this, &EditSplits::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(clear);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_splitGrid, 1);
    layout->addLayout(buttons);
}

EditSplits::~EditSplits() = default;

void EditSplits::guarded(const std::function<void()> &body)
{
    showFailures(m_prompter, body);
}

void EditSplits::addSplit()
{
    // A result key of 0 or less means there is no swim in the lane, so no split is created.
    if (m_resultKey <= 0 || !m_model)
        return;
    guarded([this] {
        const int rows = m_model->rowCount();
        // Rows are ordered by Sequence, so the last row holds the highest number. With sequences
        // 1, 2, 3 the new split gets 4; with no rows it gets 1.
        const int last
            = rows > 0 ? m_model->storedValue(rows - 1, QStringLiteral("Sequence")).toInt() : 0;
        splits table;
        table.setDB(m_db);
        table.openTable();
        table.addSplit(m_resultKey, 0.0f, last + 1);
        m_model->refresh();
    });
}

void EditSplits::clearSplits()
{
    if (m_resultKey <= 0 || !m_model)
        return;
    guarded([this] {
        // Deletes without asking for confirmation. The refresh then empties the grid.
        m_db.exec(QStringLiteral("DELETE FROM Splits WHERE ResultKey = ?"), { m_resultKey });
        m_model->refresh();
    });
}
